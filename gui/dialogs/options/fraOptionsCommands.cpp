/*
 * Edits the words, addresses and switches of mailing list commands. A table describes the word
 * lists, and one shared lambda opens the editor for any of them. Those lists are changed directly
 * in the model, so StoreValues copies only the two addresses and the two switches. A cleared
 * summary field is the mark that tells UpdateListSummaries(false) what to refill.
 */
#include "gui/dialogs/options/fraOptionsCommands.h"

#include "dialogs/options/OptionsModel.h"
#include "dialogs/EntryListRules.h"
#include "foundation/StringListRoutines.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/dialogs/options/OptionsPageControls.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "ui_fraOptionsCommands.h"

namespace {

const QString kWordNote = QStringLiteral("Note: Add each word on a new line");

// One word list of the page: its editor's texts and where its summary is.
struct TWordList {
  // Points to a member of the values type, not to a list; the list itself is found in the model at
  // the time of the click.
  QStringList TCommandsPageValues::*List;
  QLineEdit* Ui::TfraOptionsCommands::*Summary;  // null: no summary
  const char* Caption;
  // The elf flags for the entries, combined with | and passed on to EditEntryList.
  int Flags;
  const char* Heading;
};

// The constructor picks rows by position, 0 to 3, so moving a row would make a button open another
// list.
const TWordList kLists[] = {
    {&TCommandsPageValues::SubscribeWords, &Ui::TfraOptionsCommands::edtShowSubSyns, "Edit Subscribe Synonyms",
     elfUpperCase | elfBlanksToUnderscore,
     "Specify the words that add an address to the mailing list:"},
    {&TCommandsPageValues::UnsubscribeWords, &Ui::TfraOptionsCommands::edtShowUnsubSyns, "Edit Unsubscribe Synonyms",
     elfUpperCase | elfBlanksToUnderscore, "Specify the words that remove an address from the mailing list:"},
    {&TCommandsPageValues::ModifyWords, &Ui::TfraOptionsCommands::edtShowModSyns, "Edit Modify Synonyms", elfUpperCase,
     "Specify the words that update an address in the mailing list:"},
    {&TCommandsPageValues::IgnoredWords, nullptr, "Edit Ignore Words", elfLowerCase,
     "Specify any words to ignore when processing mailing list commands (e.g. Please or Now):"},
};

}  // namespace

TfraOptionsCommands::TfraOptionsCommands(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsCommands>()) {
  ui->setupUi(this);
  const auto edit = [this](const TWordList& L) {
    QStringList& list = this->Context().Model.Values().Commands.*L.List;
    // Clearing the field marks it for the refill below. That refill runs whether the editor was
    // accepted or cancelled, which is why the editor's result is not needed.
    if (L.Summary) (ui.get()->*L.Summary)->clear();
    EditEntryList(this, QString::fromLatin1(L.Caption), L.Flags, list, kWordNote, QString::fromLatin1(L.Heading));
    UpdateListSummaries(false);
  };
  connect(ui->btnEditSubSyns, &QPushButton::clicked, this, [edit] { edit(kLists[0]); });
  connect(ui->btnEditUnsubSyns, &QPushButton::clicked, this, [edit] { edit(kLists[1]); });
  connect(ui->btnEditModSyns, &QPushButton::clicked, this, [edit] { edit(kLists[2]); });
  connect(ui->lblEditIgnoreWords, &QLabel::linkActivated, this, [edit] { edit(kLists[3]); });
  // The handler calls the service untested, so it is connected only when the service is on offer.
  if (OfferWhenAvailable(ui->btnRemoteAdmin, bool(Context.Services.EditRemoteAdminSettings),
                         QStringLiteral("remote administration window")))
    connect(ui->btnRemoteAdmin, &QPushButton::clicked, this,
            [this] { this->Context().Services.EditRemoteAdminSettings(); });
}

TfraOptionsCommands::~TfraOptionsCommands() = default;

void TfraOptionsCommands::ShowValues() {
  const TCommandsPageValues& v = Context().Model.Values().Commands;
  // All fields are rewritten, because they may still hold text from an earlier display.
  UpdateListSummaries(true);
  ui->edtSubscribeAddress->setText(v.AddAddress);
  ui->edtUnsubscribeAddress->setText(v.RemoveAddress);
  ui->chkAllowSubInfo->setChecked(v.AllowSubInfo);
  ui->chkAllowGroupInfo->setChecked(v.AllowGroupInfo);
}

void TfraOptionsCommands::StoreValues() {
  TCommandsPageValues& v = Context().Model.Values().Commands;
  v.AddAddress = ui->edtSubscribeAddress->text();
  v.RemoveAddress = ui->edtUnsubscribeAddress->text();
  v.AllowSubInfo = ui->chkAllowSubInfo->isChecked();
  v.AllowGroupInfo = ui->chkAllowGroupInfo->isChecked();
}

void TfraOptionsCommands::UpdateListSummaries(bool All) {
  const TCommandsPageValues& v = Context().Model.Values().Commands;
  for (const TWordList& l : kLists) {
    if (!l.Summary) continue;
    QLineEdit* summary = ui.get()->*l.Summary;
    // After an edit of the subscribe words to ADD and JOIN, only their cleared field is empty and
    // becomes "ADD,JOIN", while fields with text are left alone. An empty list gives an empty
    // field, which is simply set again on the next call.
    if (All || summary->text().isEmpty()) summary->setText(JoinList(v.*l.List, QStringLiteral(",")));
  }
}
