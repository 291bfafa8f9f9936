/*
 * Runs an options page whose boxes switch automatic messages on and off and whose buttons open the
 * editors of those messages. One table ties a message to its box, buttons and editor names; the
 * constructor, ShowValues, StoreValues and UpdateEnabled all loop over it. ShowValues copies the
 * model's values into the controls and StoreValues copies them back. A click on a message box
 * stores at once and then emits SwitchChanged. Enabling is worked out from the boxes as they stand
 * on screen.
 */
#include "gui/dialogs/options/fraOptionsAutoEmails.h"

#include <QMenu>

#include "dialogs/options/MailProcessingValues.h"
#include "dialogs/options/OptionsModel.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/options/OptionsPageControls.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "gui/incoming/dlgTaskListEdit.h"
#include "memberdb/GroupRecords.h"
#include "messages/automated/AckStrings.h"
#include "ui_fraOptionsAutoEmails.h"

namespace {

const QString kMessageEditorWindow = QStringLiteral("automated message editor");
const QString kResponderWarning = QStringLiteral(
    "ADVANCED OPTION WARNING\r\n\r\nAuto-Responding is an advanced function that automatically replies to common "
    "messages (e.g. form submission messages from your web site).  You do NOT need to use this function for replying "
    "to mailing list messages (subscribes and unsubscribes) as it is handled under the Acknowledgement tab of "
    "Options.\r\n\r\nDo you want to continue?");

// One automatic message: its box and its buttons with their editors.
struct TMessageRow {
  TAutoMessage Message;
  // These are pointers to members of the generated form class, not to widgets, so the table can be
  // built before a form exists; ui.get()->*row.Box picks the widget of one page.
  QCheckBox* Ui::TfraOptionsAutoEmails::*Box;
  QPushButton* Ui::TfraOptionsAutoEmails::*Edit;
  // The name handed to the EditAutomaticMessage service to say which message to edit.
  const char* Editor;
  QPushButton* Ui::TfraOptionsAutoEmails::*Delayed;  // null: none
  // Null together with Delayed; it is read only where Delayed is set, so a row must fill both or
  // neither.
  const char* DelayedEditor;
};

using U = Ui::TfraOptionsAutoEmails;
// A new row is wired, shown, stored and enabled by the loops without further code. The order of
// the rows carries no meaning, because each row is handled by itself.
const TMessageRow kRows[] = {
    {TAutoMessage::Welcome, &U::chkWelcomeMessage, &U::btnEditWelcome, "EditWelcomeMessage", &U::btnDelayedWelcome,
     "EditDelayedWelcomeMessages"},
    {TAutoMessage::Birthday, &U::chkBirthday, &U::btnEditBirthday, "EditBirthdayMessage", nullptr, nullptr},
    {TAutoMessage::Reminder, &U::chkReminderMessage, &U::btnEditReminder, "EditReminderMessage",
     &U::btnDelayedReminder, "EditDelayedReminderMessages"},
    {TAutoMessage::SubscribeAck, &U::chkSubscribeAck, &U::btnEditSubscribeAck, "EditSubscribeAcknowledgement",
     nullptr, nullptr},
    {TAutoMessage::UnsubscribeAck, &U::chkUnsubscribeAck, &U::btnEditUnsubscribeAck,
     "EditUnsubscribeAcknowledgement", nullptr, nullptr},
    {TAutoMessage::ModifyAck, &U::chkModifyAck, &U::btnEditModifyAck, "EditModifyAcknowledgement", nullptr, nullptr},
    {TAutoMessage::VacationAck, &U::chkVacationAck, &U::btnEditVacationAck, "EditVacationAcknowledgement", nullptr,
     nullptr},
};

}  // namespace

TfraOptionsAutoEmails::TfraOptionsAutoEmails(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsAutoEmails>()) {
  ui->setupUi(this);
  const bool editors = bool(Context.Services.EditAutomaticMessage);
  // The parameter Context hides the base class's Context() in this constructor, so the lambdas
  // write this->Context().
  const auto open = [this](const char* Editor) {
    if (this->Context().Services.EditAutomaticMessage)
      this->Context().Services.EditAutomaticMessage(QString::fromLatin1(Editor));
  };
  for (const TMessageRow& row : kRows) {
    QCheckBox* box = ui.get()->*row.Box;
    QPushButton* edit = ui.get()->*row.Edit;
    OfferWhenAvailable(edit, editors, kMessageEditorWindow);
    // The row is captured by copy; it holds just an enum value and pointers, so the copy stays
    // valid after the loop.
    connect(edit, &QPushButton::clicked, this, [open, row] { open(row.Editor); });
    if (row.Delayed) {
      OfferWhenAvailable(ui.get()->*row.Delayed, editors, kMessageEditorWindow);
      connect(ui.get()->*row.Delayed, &QPushButton::clicked, this, [open, row] { open(row.DelayedEditor); });
    }
    // The clicked signal comes from the user and not from setChecked, so ShowValues stores
    // nothing. Values are stored before SwitchChanged is emitted, because a listener that reads
    // the model would otherwise see the old switch.
    connect(box, &QCheckBox::clicked, this, [this, box, open, row] {
      UpdateEnabled();
      StoreValues();
      emit SwitchChanged();
      // Ticking the birthday box on a loaded page stores, signals and then opens
      // "EditBirthdayMessage"; unticking it only stores and signals.
      if (this->Context().Loaded() && box->isChecked()) open(row.Editor);
    });
  }
  ui->cmbAckLanguage_->addItems(AckLanguageNames());
  // Typing an address ticks the box and emptying the field unticks it. The textEdited signal is
  // not sent by setText, so filling the field from the model leaves the box alone.
  connect(ui->edtCCAckFailures, &QLineEdit::textEdited, this,
          [this](const QString& Text) { ui->chkCCAckFailures->setChecked(!Text.isEmpty()); });
  OfferWhenAvailable(ui->lblEditGroupMessages, bool(Context.Services.EditGroupMessages) && bool(Context.Services.Database),
                     QStringLiteral("group editor"));
  connect(ui->lblEditGroupMessages, &QLabel::linkActivated, this, &TfraOptionsAutoEmails::lblEditGroupMessagesClick);
  connect(ui->btnAutoResponding, &QPushButton::clicked, this, &TfraOptionsAutoEmails::btnAutoRespondingClick);
}

TfraOptionsAutoEmails::~TfraOptionsAutoEmails() = default;

void TfraOptionsAutoEmails::ShowValues() {
  const TAutoEmailsPageValues& v = Context().Model.Values().AutoEmails;
  for (const TMessageRow& row : kRows) (ui.get()->*row.Box)->setChecked(v.Message(row.Message));
  // An empty language, or one the combo does not list, leaves the combo's current entry in place.
  if (!v.AckLanguage.isEmpty()) {
    const int index = ui->cmbAckLanguage_->findText(v.AckLanguage);
    if (index >= 0) ui->cmbAckLanguage_->setCurrentIndex(index);
  }
  ui->edtCCAckFailures->setText(v.FailureAddress);
  ui->chkCCAckFailures->setChecked(v.CopyFailures);
  UpdateEnabled();
}

void TfraOptionsAutoEmails::StoreValues() {
  TAutoEmailsPageValues& v = Context().Model.Values().AutoEmails;
  for (const TMessageRow& row : kRows) v.Message(row.Message) = (ui.get()->*row.Box)->isChecked();
  v.AckLanguage = ui->cmbAckLanguage_->currentText();
  v.CopyFailures = ui->chkCCAckFailures->isChecked();
  v.FailureAddress = ui->edtCCAckFailures->text();
}

void TfraOptionsAutoEmails::UpdateEnabled() {
  const bool editors = bool(Context().Services.EditAutomaticMessage);
  // A scratch value set that holds the states of the boxes, so the rule below judges what is on
  // screen and the model stays untouched.
  TAutoEmailsPageValues shown;
  for (const TMessageRow& row : kRows) {
    const bool on = (ui.get()->*row.Box)->isChecked();
    shown.Message(row.Message) = on;
    (ui.get()->*row.Edit)->setEnabled(editors && on);
    if (row.Delayed) (ui.get()->*row.Delayed)->setEnabled(editors && on);
  }
  // The second argument is taken from the model's Loaded() values, not from the Values() that the
  // pages edit.
  const bool ack = AckControlsEnabled(shown, Context().Model.Loaded().MemberSending.CanSendWarningMessage());
  for (QWidget* w : std::initializer_list<QWidget*>{ui->lblAckLanguage, ui->cmbAckLanguage_, ui->chkCCAckFailures,
                                                    ui->edtCCAckFailures})
    w->setEnabled(ack);
}

// Builds the menu anew on each click, so it lists the groups the database has at that moment.
void TfraOptionsAutoEmails::lblEditGroupMessagesClick() {
  const TOptionsWindowServices& s = Context().Services;
  TdmML* db = s.Database ? s.Database() : nullptr;
  if (!db || !s.EditGroupMessages) return;
  QMenu menu(this);
  for (const QString& group : GetGroupNameList(*db, false)) {
    QAction* action = menu.addAction(group);
    // The group is copied because the loop variable ends with each pass. The services are captured
    // by reference, which holds because exec below returns only after the menu has closed.
    connect(action, &QAction::triggered, this, [&s, group] { s.EditGroupMessages(group); });
  }
  menu.exec(ui->lblEditGroupMessages->mapToGlobal(ui->lblEditGroupMessages->rect().bottomLeft()));
}

void TfraOptionsAutoEmails::btnAutoRespondingClick() {
  TAutoEmailsPageValues& v = Context().Model.Values().AutoEmails;
  // Answering No leaves the flag unset, so the next click asks again; after one Yes the question
  // is skipped for as long as the model keeps the flag.
  if (!v.ShownAutoResponderWarning) {
    if (ShowUserMessage(TMessageKind::Question, kResponderWarning, TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
      return;
    v.ShownAutoResponderWarning = true;
  }
  // The rules are named by a file in the settings folder and are no part of the page's values, so
  // StoreValues has nothing to do with them.
  EditTaskList(TTaskListKind::ResponderRules, SettingsFolderPath(QStringLiteral("RespondingRules.ddt")), QString(),
               QString(), QString(), QString(), this);
}
