/*
 * Shows and stores the "Other" values of the options model, and lets some controls act as soon as
 * they are changed. ShowValues sets fShowing while it fills the widgets, so that the combo
 * handlers can tell filling from a user's choice. Handlers with an immediate effect also wait
 * until the context reports that loading is done. Work outside the page goes through optional
 * services, which are tested before use or whose buttons are disabled when they are absent.
 */
#include "gui/dialogs/options/fraOptionsOther.h"

#include "gui/dialogs/options/dlgOptions.h"

#include "dialogs/DialogHost.h"
#include "dialogs/options/OptionsModel.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "gui/memberdb/GroupTree.h"
#include "outlook/OutlookRoutines.h"
#include "ui_fraOptionsOther.h"

namespace {

const QString kReadReceiptInformation = QStringLiteral(
    "READ RECEIPT INFORMATION:\r\n\r\nRead Receipts are not supported by all e-mail software (particularly web "
    "based e-mail systems) and some e-mail software requires users to confirm the delivery of read receipts.  "
    "\r\n\r\nFor this reason we recommend that this option be used with caution and that you be aware that many "
    "members who read your messages will not be registered as having done so.");
// Position in cmbResponseMethod, counted from 0, at which the group combo becomes usable.
constexpr int kSpecificGroups = 2;

Qt::CheckState CheckStateOf(TReadReceiptState State) {
  switch (State) {
    case TReadReceiptState::Checked: return Qt::Checked;
    case TReadReceiptState::Grayed: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
  }
}

}  // namespace

TfraOptionsOther::TfraOptionsOther(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsOther>()) {
  ui->setupUi(this);
  QStringList codes;
  FillEmailSoftwareList(codes, true, true);
  // Entry 1 gets the Outlook version name if code 1 was the software when the options were loaded,
  // otherwise its general name. The code is kept as item data, so neither label nor position
  // matters when it is looked up.
  const bool outlookNow = Context.Model.Loaded().Flags.EmailSoftware == 1;
  for (const QString& code : codes) {
    const int c = code.toInt();
    ui->cmbEmailSoftware->addItem(c == 1 && outlookNow ? GetOutlookVersionName() : GetEmailSoftwareName(quint8(c)), c);
  }
  ui->cmbResponseGroup->SetCheckboxes(true);
  const TOptionsWindowServices& s = Context.Services;
  for (auto [button, service] : {std::pair{ui->btnEmailSoftwareWizard, bool(s.SetUpWizard)},
                                 std::pair{ui->btnHomePageOptions, bool(s.ShowHomePageSettings)}}) {
    button->setEnabled(service);
    if (!service) button->setToolTip(QStringLiteral("Not available yet"));
  }
  // The connections follow the filling of the list, because adding the first item to an empty
  // combo already changes its current index and would call the handler.
  connect(ui->cmbEmailSoftware, &QComboBox::currentIndexChanged, this, &TfraOptionsOther::cmbEmailSoftwareChange);
  connect(ui->chkShowGlyphs, &QCheckBox::clicked, this, &TfraOptionsOther::chkShowGlyphsClick);
  connect(ui->chkRequestReadReceipts, &QCheckBox::clicked, this, &TfraOptionsOther::chkRequestReadReceiptsClick);
  connect(ui->cmbResponseMethod, &QComboBox::currentIndexChanged, this, &TfraOptionsOther::cmbResponseMethodChange);
  connect(ui->chkSMSSending_, &QCheckBox::clicked, this, &TfraOptionsOther::chkSMSSendingClick);
  connect(ui->btnEmailSoftwareWizard, &QPushButton::clicked, this, &TfraOptionsOther::btnEmailSoftwareWizardClick);
  // This lambda and the SMS one call their service without a test. They rely on UpdateEnabled to
  // keep the button disabled while the service is absent, and the home page button relies in the
  // same way on the loop above.
  connect(ui->btnOutlookOptions, &QPushButton::clicked, this, [this] { this->Context().Services.ShowOutlookOptions(); });
  connect(ui->btnHomePageOptions, &QPushButton::clicked, this,
          [this] { this->Context().Services.ShowHomePageSettings(); });
  connect(ui->btnSMSSettings, &QPushButton::clicked, this, [this] { this->Context().Services.ShowSmsOptions(); });
  connect(ui->lblProcessResponse, &QLabel::linkActivated, this, [] {
    DialogHostServices::ShowHelpTopic(QStringLiteral("Remote_Administration_Commands.htm#RAC_List"));
  });
}

// Defaulted here, where the Ui class is complete, because unique_ptr must be able to delete it.
TfraOptionsOther::~TfraOptionsOther() = default;

int TfraOptionsOther::SelectedSoftware() const {
  return ui->cmbEmailSoftware->currentIndex() < 0 ? -1 : ui->cmbEmailSoftware->currentData().toInt();
}

// A code that is not in the list selects the last entry. With an empty list the index becomes -1,
// which clears the selection and makes SelectedSoftware return -1.
void TfraOptionsOther::SelectSoftware(int Code) {
  const int index = ui->cmbEmailSoftware->findData(Code);
  ui->cmbEmailSoftware->setCurrentIndex(index >= 0 ? index : ui->cmbEmailSoftware->count() - 1);
}

void TfraOptionsOther::ShowValues() {
  // Setting the combos below emits currentIndexChanged. Without this flag, showing the page would
  // call SetEmailSoftware and could fill the groups a second time.
  fShowing = true;
  const TOtherPageValues& o = Context().Model.Values().Other;
  SelectSoftware(o.EmailSoftware);
  ui->cmbUISkin->setCurrentIndex(o.UIStyle);
  ui->chkCloseToTray->setChecked(o.CloseToTray);
  ui->chkConfirmSingleUserDeletion->setChecked(o.ConfirmSingleUserDeletion);
  ui->chkShowGlyphs->setChecked(o.ShowGlyphs);
  ui->chkAlwaysStartInHome->setChecked(o.AlwaysStartInHome);
  // The third state is offered just when the stored value is grayed. Otherwise a user's clicks go
  // between checked and unchecked and cannot produce a grayed value.
  ui->chkRequestReadReceipts->setTristate(o.ReadReceipts == TReadReceiptState::Grayed);
  ui->chkRequestReadReceipts->setCheckState(CheckStateOf(o.ReadReceipts));
  // Keeps the index within the range 0 to 3, so a stored 7 shows entry 3 and a stored -1 shows
  // entry 0.
  ui->cmbResponseMethod->setCurrentIndex(std::clamp(o.ResponseMethod, 0, 3));
  // The group tree is built here just for the method that uses it; for the others
  // cmbResponseMethodChange fills it on demand. The refill puts back the text it found in the
  // combo, so the model's groups have to be set after it.
  if (o.ResponseMethod == kSpecificGroups) RefillGroupCombos();
  ui->cmbResponseGroup->SetText(o.ResponseGroups);
  ui->chkSMSSending_->setChecked(o.SMSSending);
  UpdateEnabled();
  fShowing = false;
}

// A combo without a selection reports -1, which is stored as 0 for the style and the response
// method. The software code is stored as SelectedSoftware returns it, so there -1 stays -1.
void TfraOptionsOther::StoreValues() {
  TOtherPageValues& o = Context().Model.Values().Other;
  o.EmailSoftware = SelectedSoftware();
  o.UIStyle = std::max(ui->cmbUISkin->currentIndex(), 0);
  o.CloseToTray = ui->chkCloseToTray->isChecked();
  o.ConfirmSingleUserDeletion = ui->chkConfirmSingleUserDeletion->isChecked();
  o.ShowGlyphs = ui->chkShowGlyphs->isChecked();
  o.AlwaysStartInHome = ui->chkAlwaysStartInHome->isChecked();
  switch (ui->chkRequestReadReceipts->checkState()) {
    case Qt::Checked: o.ReadReceipts = TReadReceiptState::Checked; break;
    case Qt::PartiallyChecked: o.ReadReceipts = TReadReceiptState::Grayed; break;
    default: o.ReadReceipts = TReadReceiptState::Unchecked; break;
  }
  o.ResponseMethod = std::max(ui->cmbResponseMethod->currentIndex(), 0);
  o.ResponseGroups = ui->cmbResponseGroup->Text();
  o.SMSSending = ui->chkSMSSending_->isChecked();
}

// Takes the groups from the main window's tree if that has entries, otherwise from the database.
// With neither, the items stay as they are. The text is saved first and set again last, so the
// user's choice outlasts the rebuilding of the items.
void TfraOptionsOther::RefillGroupCombos() {
  const QString text = ui->cmbResponseGroup->Text();
  TXjvCheckTreeView* main = Context().Services.MainGroupTree ? Context().Services.MainGroupTree() : nullptr;
  if (main && main->topLevelItemCount() > 0)
    InitGroupsTreeCombo(*ui->cmbResponseGroup, *main, false, true);
  else if (TdmML* db = Context().Services.Database ? Context().Services.Database() : nullptr)
    InitGroupsTreeComboFromTable(*db, *ui->cmbResponseGroup, false, true);
  ui->cmbResponseGroup->SetText(text);
}

QList<TXjvCheckTreeViewComboBox*> TfraOptionsOther::GroupCombos() const { return {ui->cmbResponseGroup}; }

// Reads the widgets and not the model, so it has to run after each change to the software, the
// response method or the SMS box.
void TfraOptionsOther::UpdateEnabled() {
  ui->btnOutlookOptions->setEnabled(SelectedSoftware() == 1 && bool(Context().Services.ShowOutlookOptions));
  const bool groups = ui->cmbResponseMethod->currentIndex() == kSpecificGroups;
  ui->lblResponseGroup->setEnabled(groups);
  ui->cmbResponseGroup->setEnabled(groups);
  ui->btnSMSSettings->setEnabled(ui->chkSMSSending_->isChecked() && bool(Context().Services.ShowSmsOptions));
}

// The enabling follows every change, including those made by ShowValues. The software itself is
// switched just for a user's choice after loading, and the model value is set before the service
// is called.
void TfraOptionsOther::cmbEmailSoftwareChange() {
  UpdateEnabled();
  if (fShowing || !Context().Loaded() || SelectedSoftware() < 0) return;
  Context().Model.Values().Other.EmailSoftware = SelectedSoftware();
  Context().Model.Services().SetEmailSoftware(SelectedSoftware());
}

// The model is updated before SwitchChanged is emitted, so listeners read the new state. The
// service takes the opposite sense: a checked box passes false for "disabled".
void TfraOptionsOther::chkShowGlyphsClick() {
  if (!Context().Loaded()) return;
  Context().Model.Values().Other.ShowGlyphs = ui->chkShowGlyphs->isChecked();
  emit SwitchChanged();
  if (Context().Services.SetButtonGlyphsDisabled)
    Context().Services.SetButtonGlyphsDisabled(!ui->chkShowGlyphs->isChecked());
}

// The notice appears when the box becomes checked and read receipts were off in the loaded
// options. Someone who already used them can clear and check the box again without seeing it.
void TfraOptionsOther::chkRequestReadReceiptsClick() {
  if (!Context().Loaded()) return;
  if (ui->chkRequestReadReceipts->checkState() == Qt::Checked && !Context().Model.Loaded().Tracking.ReadReceipt)
    ShowUserMessage(TMessageKind::Information, kReadReceiptInformation, TMessageButtons::OK, this);
}

void TfraOptionsOther::cmbResponseMethodChange() {
  UpdateEnabled();
  if (fShowing) return;
  // Filled once, when the specific groups are first chosen.
  if (ui->cmbResponseMethod->currentIndex() == kSpecificGroups && ui->cmbResponseGroup->GetItems().isEmpty())
    RefillGroupCombos();
}

// Checking the box opens the SMS settings, and a false result takes the check back. setChecked
// does not emit clicked, so this method is not entered again and UpdateEnabled has to be called a
// second time for the settings button.
void TfraOptionsOther::chkSMSSendingClick() {
  UpdateEnabled();
  if (!Context().Loaded() || !ui->chkSMSSending_->isChecked() || !Context().Services.ShowSmsOptions) return;
  if (!Context().Services.ShowSmsOptions()) ui->chkSMSSending_->setChecked(false);
  UpdateEnabled();
}

void TfraOptionsOther::btnEmailSoftwareWizardClick() {
  if (!Context().Services.SetUpWizard) return;
  Context().Services.SetUpWizard();
  // The wizard's recipients per message and "To" address, taken over by the
  // model, are shown on the sending page, whose OK stores what it shows.
  if (auto* options = qobject_cast<TdlgOptions*>(window()))
    if (TOptionsPageWidget* sending = options->Page(TOptionsPage::Sending)) sending->ShowValues();
  // The wizard may have chosen another software.
  if (Context().Services.CurrentEmailSoftware) {
    // The flag lets the combo follow the wizard's choice without passing it to SetEmailSoftware
    // again. The handler returns early because of it, so the model value is set by hand below.
    fShowing = true;
    SelectSoftware(Context().Services.CurrentEmailSoftware());
    fShowing = false;
    Context().Model.Values().Other.EmailSoftware = SelectedSoftware();
  }
}
