/*
 * Edits the rules that block addresses, along three paths. Plain controls reach the model through
 * StoreValues, the country and text lists are edited directly in the model, and the
 * blocked-address table is changed through services. UpdateSummaries writes the lists and the
 * table's summary into text fields. UpdateEnabled then reads the address summary back from its
 * field, so the summaries must be refreshed first.
 */
#include "gui/dialogs/options/fraOptionsBlocking.h"

#include "dialogs/options/MailProcessingValues.h"
#include "dialogs/options/OptionsModel.h"
#include "dialogs/EntryListRules.h"
#include "foundation/StringListRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/CountryList.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/dialogs/options/OptionsPageControls.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "ui_fraOptionsBlocking.h"

namespace {

const QString kCheckNow = QStringLiteral(
    "You have changed your exceptions list. Do you want QVT to check your mailing list now to ensure these "
    "exceptions do not exist?");

}  // namespace

TfraOptionsBlocking::TfraOptionsBlocking(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsBlocking>()) {
  ui->setupUi(this);
  const TOptionsWindowServices& s = Context.Services;
  // The handler calls its service without a test, so it is connected only when OfferWhenAvailable
  // returns true. The summary service is required too, since the click refreshes the summary.
  if (OfferWhenAvailable(ui->btnEditBlockedAddresses, s.EditBlockedAddresses && s.BlockedAddressesSummary,
                         QStringLiteral("blocked-address list of an open mailing list")))
    connect(ui->btnEditBlockedAddresses, &QPushButton::clicked, this, [this] {
      this->Context().Services.EditBlockedAddresses();
      UpdateSummaries();
      UpdateEnabled();
    });
  OfferWhenAvailable(ui->btnSelectAutoImport, bool(s.BrowseForBlockingFile), QStringLiteral("import file dialog"));
  connect(ui->btnSelectAutoImport, &QPushButton::clicked, this, &TfraOptionsBlocking::btnSelectAutoImportClick);
  connect(ui->btnEditCountryBlock, &QPushButton::clicked, this, [this] {
    // A reference into the model: the selection changes the stored list itself, and StoreValues
    // does not copy it again.
    QStringList& countries = this->Context().Model.Values().Blocking.BlockedCountries;
    if (SelectBlockedCountries(this, countries)) UpdateSummaries();
  });
  connect(ui->btnEditBlockedText, &QPushButton::clicked, this, &TfraOptionsBlocking::btnEditBlockedTextClick);
  connect(ui->chkAutoImportBlocking, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
}

TfraOptionsBlocking::~TfraOptionsBlocking() = default;

void TfraOptionsBlocking::ShowValues() {
  const TBlockingPageValues& v = Context().Model.Values().Blocking;
  ui->cmbUnsubscriberBlocking_->setCurrentIndex(v.UnsubscriberBlocking);
  ui->chkBlockInvalidTlds->setChecked(v.BlockInvalidTlds);
  ui->chkBlockUndeliverables->setChecked(v.BlockUndeliverables);
  ui->chkAutoImportBlocking->setChecked(v.AutoImport);
  ui->edtAutoImportFile->setText(v.AutoImportFile);
  ui->cmbBlockedAddressAcknowledgement->setCurrentIndex(v.BlockedAckMode);
  UpdateSummaries();
  UpdateEnabled();
  // Visibility of the options group hangs on another page's switch, so it is set at each display
  // as well as when that switch changes.
  OtherSwitchChanged();
}

void TfraOptionsBlocking::StoreValues() {
  TBlockingPageValues& v = Context().Model.Values().Blocking;
  // A combo without a selection reports -1, which is stored as 0; an index of 2 stays 2.
  v.UnsubscriberBlocking = std::max(ui->cmbUnsubscriberBlocking_->currentIndex(), 0);
  v.BlockInvalidTlds = ui->chkBlockInvalidTlds->isChecked();
  v.BlockUndeliverables = ui->chkBlockUndeliverables->isChecked();
  v.AutoImport = ui->chkAutoImportBlocking->isChecked();
  v.AutoImportFile = ui->edtAutoImportFile->text();
  v.BlockedAckMode = std::max(ui->cmbBlockedAddressAcknowledgement->currentIndex(), 0);
}

void TfraOptionsBlocking::OtherSwitchChanged() {
  // The switch is read from the model, not from the other page's box, so that page has to store
  // its values before this runs. The automatic messages page does so before it emits
  // SwitchChanged.
  ui->grpBlockingOptions->setVisible(Context().Model.Values().AutoEmails.Message(TAutoMessage::SubscribeAck));
}

void TfraOptionsBlocking::UpdateSummaries() {
  const TOptionsWindowServices& s = Context().Services;
  const TBlockingPageValues& v = Context().Model.Values().Blocking;
  // Without the service the field is emptied, and UpdateEnabled then takes it that there are no
  // blocked addresses.
  ui->edtBlockedAddresses->setText(s.BlockedAddressesSummary ? s.BlockedAddressesSummary() : QString());
  ui->edtCountryBlock->setText(JoinList(v.BlockedCountries, QStringLiteral(", ")));
  ui->edtBlockedText->setText(JoinList(v.BlockedTexts, QStringLiteral(",")));
}

void TfraOptionsBlocking::UpdateEnabled() {
  // An empty summary field stands for an empty table here; the import box and the file controls
  // follow from that and from the box's own state.
  const TAutoImportEnabling e =
      AutoImportEnablingOf(!ui->edtBlockedAddresses->text().isEmpty(), ui->chkAutoImportBlocking->isChecked());
  ui->chkAutoImportBlocking->setEnabled(e.Box);
  ui->lblAutoImportFile->setEnabled(e.File);
  ui->edtAutoImportFile->setEnabled(e.File);
  ui->btnSelectAutoImport->setEnabled(e.File && bool(Context().Services.BrowseForBlockingFile));
}

void TfraOptionsBlocking::btnEditBlockedTextClick() {
  // The editor works on the model's own list, so an accepted change is already stored when the
  // summary is refreshed.
  QStringList& texts = Context().Model.Values().Blocking.BlockedTexts;
  if (!EditEntryList(this, QStringLiteral("Edit Invalid Address Text"), elfLowerCase, texts,
                     QStringLiteral("Note: Add each word on a new line"),
                     QStringLiteral("Block any addresses that contain the following text:")))
    return;
  UpdateSummaries();
  // With no texts left there is nothing to look for, so the question is skipped.
  if (texts.isEmpty() || !Context().Services.FindBlockedAddresses) return;
  if (ShowUserMessage(TMessageKind::Question, kCheckNow, TMessageButtons::YesNo, this) == TMessageAnswer::Yes)
    Context().Services.FindBlockedAddresses(texts);
}

void TfraOptionsBlocking::btnSelectAutoImportClick() {
  const TOptionsWindowServices& s = Context().Services;
  // Carries the field's present path into the file dialog and the chosen path out of it; a
  // cancelled dialog or an empty path changes nothing on the page.
  QString file = ui->edtAutoImportFile->text();
  if (!s.BrowseForBlockingFile || !s.BrowseForBlockingFile(file) || file.isEmpty()) return;
  ui->edtAutoImportFile->setText(file);
  // Done for each file picked, before the question, so it also happens when the user then answers
  // No.
  if (s.ClearLastBlockingImport) s.ClearLastBlockingImport();
  if (ShowUserMessage(TMessageKind::Information, QStringLiteral("Do you want to import blocked addresses from this file now?"),
                      TMessageButtons::YesNo, this) == TMessageAnswer::Yes &&
      s.ImportBlockingFile) {
    s.ImportBlockingFile(file);
    // The import may have changed the blocked addresses. If the table was empty before, the new
    // summary is what lets UpdateEnabled offer the import box.
    UpdateSummaries();
    UpdateEnabled();
  }
}
