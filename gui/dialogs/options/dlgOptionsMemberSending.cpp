/*
 * Edits how members' messages are forwarded: sender, subject, moderation, added header and footer,
 * and the warning message. ShowValues copies the page's values into the controls, and btnOKClick
 * copies them back into the same object after the sender choices pass their check, so Cancel
 * leaves it untouched. The HTML forms of header and footer have no control here; they wait in
 * fHeaderHtml and fFooterHtml between the text editor and OK. UpdateExample and UpdateEnabled keep
 * the dependent controls in step. The services are optional callbacks, and each is tested before
 * it is called.
 */
#include "gui/dialogs/options/dlgOptionsMemberSending.h"

#include "dialogs/DialogHost.h"
#include "dialogs/options/MemberSendingPageRules.h"
#include "dialogs/options/OptionsValues.h"
#include "foundation/UserMessages.h"
#include "gui/sending/profiles/SignatureWindows.h"
#include "incoming/RetrievalAccounts.h"
#include "messages/automated/AckTemplateFiles.h"
#include "sending/SendingProfiles.h"
#include "tasks/forward/MemberForwarding.h"
#include "ui_dlgOptionsMemberSending.h"

namespace {

// The two values of UnknownMessageAction with which the warning message may be switched on; other
// values make chkSendWarningMessageClick refuse.
constexpr int kRemoveUnknown = 1, kMoveUnknown = 2;
// Keeps the low seven bits of the moderation value before it becomes a combo index: 0x81 gives 1,
// where the unmasked 129 would be clamped to 2.
constexpr int kModerationBits = 0x7F;

const QString kSameAccount = QStringLiteral(
    "Warning messages cannot be sent when using the same account for member's messages and mailing list retrieval.");
const QString kKeepsUnknown = QStringLiteral(
    "Warning messages cannot be sent unless you enable the account option to delete or move unknown messages.");

// The field names contain percent signs themselves, so they are inserted as arguments; the text
// ends up listing %Email%, %FullName% and %Date%.
QString FieldsNote() {
  return QStringLiteral("(You can use personalization fields such as %1, %2 and %3)")
      .arg(QStringLiteral("%Email%"), QStringLiteral("%FullName%"), QStringLiteral("%Date%"));
}

// Splitting an empty string would give a list with one empty line, so an empty memo is handled
// apart and gives an empty list. A trailing line break does count: "a" followed by a break gives
// two lines, the second empty.
QStringList LinesOf(const QPlainTextEdit* Memo) {
  const QString text = Memo->toPlainText();
  return text.isEmpty() ? QStringList() : text.split(u'\n');
}

}  // namespace

TdlgOptionsMemberSending::TdlgOptionsMemberSending(TMemberSendingPageValues& Values,
                                                   TMemberSendingDialogServices Services, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgOptionsMemberSending>()), fValues(Values),
      fServices(std::move(Services)) {
  ui->setupUi(this);
  setWindowTitle(QStringLiteral("Advanced Member Sending Options"));
  ui->btnOK->setDefault(true);
  if (!fServices.EditUnforwardableMessage) ui->btnEditWarningMessage->setToolTip(QStringLiteral("Not available yet"));
  // These signals also fire while ShowValues fills the controls, so UpdateExample may run several
  // times before the window opens and must cope with half-filled fields.
  for (QComboBox* combo : {ui->cmbSenderAddress, ui->cmbSenderName})
    connect(combo, &QComboBox::currentIndexChanged, this, &TdlgOptionsMemberSending::UpdateExample);
  for (QLineEdit* edit : {ui->edtSenderAddress, ui->edtSenderName})
    connect(edit, &QLineEdit::textChanged, this, &TdlgOptionsMemberSending::UpdateExample);
  for (QCheckBox* box : {ui->chkAddMembersMessageHeader, ui->chkAddMembersMessageFooter})
    connect(box, &QCheckBox::toggled, this, &TdlgOptionsMemberSending::UpdateEnabled);
  // Uses clicked, not toggled: only the user's own click may start the account checks, not the
  // setChecked calls in ShowValues and in the refusal.
  connect(ui->chkSendWarningMessage, &QCheckBox::clicked, this, &TdlgOptionsMemberSending::chkSendWarningMessageClick);
  connect(ui->btnEditWarningMessage, &QPushButton::clicked, this, [this] {
    if (fServices.EditUnforwardableMessage) fServices.EditUnforwardableMessage();
  });
  connect(ui->btnEditHeader, &QPushButton::clicked, this, &TdlgOptionsMemberSending::btnEditHeaderClick);
  connect(ui->btnEditFooter, &QPushButton::clicked, this, &TdlgOptionsMemberSending::btnEditFooterClick);
  connect(ui->btnOK, &QPushButton::clicked, this, &TdlgOptionsMemberSending::btnOKClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index23.htm#AdvancedSendingRights")); });
  ShowValues();
}

TdlgOptionsMemberSending::~TdlgOptionsMemberSending() = default;

void TdlgOptionsMemberSending::ShowValues() {
  const TMemberSendingOptions& a = fValues.Advanced;
  TSendingProfiles* profiles = fServices.SendingProfiles ? fServices.SendingProfiles() : nullptr;
  if (profiles) {
    TSendingProfile forwarding;
    profiles->GetProfile(kForwardingRole, forwarding);
    // Whether the forwarding profile permits a custom sender decides if the sender controls can be
    // used. Without a profiles object the member keeps the value it had.
    fSenderEnabled = forwarding.CanSetCustomSender(true);
  }
  // When a custom sender is not permitted, the stored options are passed over and both choices
  // come from "D". The controls are then disabled, but btnOKClick still reads them, so it stores
  // what is shown here.
  const TSenderChoices c = fSenderEnabled ? SenderChoicesOf(a.ForwardedMessageSenderEmailOption,
                                                            a.ForwardedMessageSenderNameOption)
                                          : SenderChoicesOf(QStringLiteral("D"), QStringLiteral("D"));
  // The enumerator's number serves as the combo index, here and in Choices, so the entries of both
  // sender combos must stay in the order of their enums.
  ui->cmbSenderAddress->setCurrentIndex(static_cast<int>(c.Address));
  ui->edtSenderAddress->setText(c.CustomAddress);
  ui->cmbSenderName->setCurrentIndex(static_cast<int>(c.Name));
  ui->edtSenderName->setText(c.CustomName);
  for (QWidget* w : std::initializer_list<QWidget*>{ui->lblSenderAddress, ui->cmbSenderAddress, ui->edtSenderAddress,
                                                    ui->lblSenderName, ui->cmbSenderName, ui->edtSenderName,
                                                    ui->lblSenderExampleCaption, ui->lblSenderExample})
    w->setEnabled(fSenderEnabled);
  ui->chkForwardAttachments->setChecked(a.ForwardAttachments);
  // A stored number beyond the last choice shows as the last one: 7 becomes 2.
  ui->cmbForwardSubject->setCurrentIndex(std::clamp(int(a.ForwardGroupInSubject), 0, 2));
  // Masked first, then clamped: 0x85 gives 5 and so selects entry 2.
  ui->cmbMemberSendingModeration->setCurrentIndex(std::clamp(fValues.Moderation & kModerationBits, 0, 2));
  ui->chkAddMembersMessageHeader->setChecked(a.AddMembersMessageHeader);
  ui->memMembersMessageHeader_Plain->setPlainText(a.HeaderText.join(u'\n'));
  fHeaderHtml = a.HeaderHtml;
  ui->chkAddMembersMessageFooter->setChecked(a.AddMembersMessageFooter);
  ui->memMembersMessageFooter_Plain->setPlainText(a.FooterText.join(u'\n'));
  fFooterHtml = a.FooterHtml;
  // Works on a copy, because the answer must use the page's current AllowMemberSending without
  // writing it into the stored options.
  TMemberSendingOptions warning = a;
  warning.AllowMemberSending = fValues.AllowMemberSending;
  ui->chkSendWarningMessage->setChecked(warning.CanSendWarningMessage());
  // Both updates are called outright, since controls whose value did not change while being filled
  // have sent no signal.
  UpdateEnabled();
  UpdateExample();
  // From here on a click on the warning box counts as the user's and is checked.
  fShown = true;
}

// A combo without a selection has index -1 and is read as the first choice. The custom texts are
// returned even when another choice is selected and their fields are hidden.
TSenderChoices TdlgOptionsMemberSending::Choices() const {
  TSenderChoices c;
  c.Address = static_cast<TSenderAddressChoice>(std::max(ui->cmbSenderAddress->currentIndex(), 0));
  c.CustomAddress = ui->edtSenderAddress->text();
  c.Name = static_cast<TSenderNameChoice>(std::max(ui->cmbSenderName->currentIndex(), 0));
  c.CustomName = ui->edtSenderName->text();
  return c;
}

void TdlgOptionsMemberSending::UpdateEnabled() {
  const bool header = ui->chkAddMembersMessageHeader->isChecked();
  ui->memMembersMessageHeader_Plain->setEnabled(header);
  ui->btnEditHeader->setEnabled(header);
  const bool footer = ui->chkAddMembersMessageFooter->isChecked();
  ui->memMembersMessageFooter_Plain->setEnabled(footer);
  ui->btnEditFooter->setEnabled(footer);
  // The box has no toggled connection for this button, so code that changes the box must call
  // UpdateEnabled itself, as chkSendWarningMessageClick does at its end.
  ui->btnEditWarningMessage->setEnabled(ui->chkSendWarningMessage->isChecked() &&
                                        bool(fServices.EditUnforwardableMessage));
}

void TdlgOptionsMemberSending::UpdateExample() {
  const bool customAddress = ui->cmbSenderAddress->currentIndex() == static_cast<int>(TSenderAddressChoice::Custom);
  const bool customName = ui->cmbSenderName->currentIndex() == static_cast<int>(TSenderNameChoice::Custom);
  ui->edtSenderAddress->setVisible(customAddress);
  ui->edtSenderName->setVisible(customName);
  TSendingProfiles* profiles = fServices.SendingProfiles ? fServices.SendingProfiles() : nullptr;
  // An empty custom address is filled from the automated profile's sender. As textChanged leads
  // here too, clearing the field while Custom is selected brings the suggestion back at once.
  if (customAddress && ui->edtSenderAddress->text().isEmpty() && profiles) {
    const QString prefill = CustomAddressPrefill(profiles->GetSenderAddress(kAutomatedRole).Email);
    if (!prefill.isEmpty()) {
      // Blocks textChanged, which would otherwise call this method again from within itself; the
      // example below is built from the new text anyway.
      const QSignalBlocker block(ui->edtSenderAddress);
      ui->edtSenderAddress->setText(prefill);
    }
  }
  if (customName && ui->edtSenderName->text().isEmpty()) {
    const QSignalBlocker block(ui->edtSenderName);
    ui->edtSenderName->setText(CustomNamePrefill());
  }
  TdmML* db = fServices.Database ? fServices.Database() : nullptr;
  // Stays empty without a database, and SenderExampleText is then called with no function to work
  // out the sender. With one, the lambda applies the current choices to an example member and
  // group.
  TForwardedSenderOf sender;
  if (db)
    sender = [db](const QString& Address, const QString& Name) {
      return GetForwardedSender(*db, SenderExampleMember(), SenderExampleGroup(), Address, Name);
    };
  ui->lblSenderExample->setText(SenderExampleText(Choices(), sender));
}

// Switching the box on is allowed only if the member sending account exists, is enabled, has a
// source of its own and removes or moves unknown messages. The first failed condition picks the
// message: a disabled account gives kSameAccount, and an enabled separate one with action 0 gives
// kKeepsUnknown. Switching the box off skips the checks.
void TdlgOptionsMemberSending::chkSendWarningMessageClick() {
  if (fShown && ui->chkSendWarningMessage->isChecked()) {
    const TRetrievalAccounts* accounts = fServices.RetrievalAccounts ? fServices.RetrievalAccounts() : nullptr;
    QString refusal;
    if (!accounts || !accounts->MemberSendingAccount.Enabled || accounts->HasSameSource(accounts->MemberSendingAccount))
      refusal = kSameAccount;
    else if (accounts->MemberSendingAccount.UnknownMessageAction != kRemoveUnknown &&
             accounts->MemberSendingAccount.UnknownMessageAction != kMoveUnknown)
      refusal = kKeepsUnknown;
    if (!refusal.isEmpty()) {
      ShowUserMessage(TMessageKind::Warning, refusal, TMessageButtons::OK, this);
      // setChecked does not emit clicked, so taking the tick back does not start this handler
      // again.
      ui->chkSendWarningMessage->setChecked(false);
    } else if (fServices.EditUnforwardableMessage) {
      // An accepted tick opens the message's editor straight away, so the user sees the text that
      // will be sent.
      fServices.EditUnforwardableMessage();
    }
  }
  UpdateEnabled();
}

void TdlgOptionsMemberSending::btnEditHeaderClick() {
  QStringList plain = LinesOf(ui->memMembersMessageHeader_Plain);
  // The editor gets the memo's lines and fHeaderHtml together; when it returns false the method
  // stops and the memo keeps its text.
  if (!EditPlainAndHtmlText(QStringLiteral("Edit Header for Member's Messages"),
                            QStringLiteral("Specify the text added to the top of members' messages  ") + FieldsNote(),
                            plain, fHeaderHtml, this))
    return;
  ui->memMembersMessageHeader_Plain->setPlainText(plain.join(u'\n'));
  // Passing true asks whether the two texts by themselves justify the flag; if not, the box is
  // unticked, which through toggled also disables the memo and its button. The box is never ticked
  // here.
  if (!StoredTextFlag(true, plain.join(u'\n'), fHeaderHtml.join(u'\n')))
    ui->chkAddMembersMessageHeader->setChecked(false);
}

// Works as btnEditHeaderClick does, with the footer's memo, fFooterHtml and box.
void TdlgOptionsMemberSending::btnEditFooterClick() {
  QStringList plain = LinesOf(ui->memMembersMessageFooter_Plain);
  if (!EditPlainAndHtmlText(QStringLiteral("Edit Footer for Member's Messages"),
                            QStringLiteral("Specify the text added to the bottom of members' messages  ") + FieldsNote(),
                            plain, fFooterHtml, this))
    return;
  ui->memMembersMessageFooter_Plain->setPlainText(plain.join(u'\n'));
  if (!StoredTextFlag(true, plain.join(u'\n'), fFooterHtml.join(u'\n')))
    ui->chkAddMembersMessageFooter->setChecked(false);
}

void TdlgOptionsMemberSending::btnOKClick() {
  const TSenderChoices c = Choices();
  // Checked before the first assignment, so a refused choice leaves fValues as it was and the
  // window open for correction.
  const QString failure = SenderChoicesFailure(c);
  if (!failure.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, failure, TMessageButtons::OK, this);
    return;
  }
  TMemberSendingOptions& a = fValues.Advanced;
  a.ForwardedMessageSenderEmailOption = SenderAddressOptionOf(c);
  a.ForwardedMessageSenderNameOption = SenderNameOptionOf(c);
  fValues.Moderation = std::max(ui->cmbMemberSendingModeration->currentIndex(), 0);
  a.ForwardAttachments = ui->chkForwardAttachments->isChecked();
  // The lower bound comes before the cast: without it an index of -1 would be stored as 255.
  a.ForwardGroupInSubject = quint8(std::max(ui->cmbForwardSubject->currentIndex(), 0));
  a.SendWarningMessage = ui->chkSendWarningMessage->isChecked();
  a.HeaderText = LinesOf(ui->memMembersMessageHeader_Plain);
  a.HeaderHtml = fHeaderHtml;
  // Computed after the texts are assigned because it reads them from there; a ticked box alone
  // does not decide the stored flag. The footer follows the same order.
  a.AddMembersMessageHeader = StoredTextFlag(ui->chkAddMembersMessageHeader->isChecked(), a.HeaderText.join(u'\n'),
                                             a.HeaderHtml.join(u'\n'));
  a.FooterText = LinesOf(ui->memMembersMessageFooter_Plain);
  a.FooterHtml = fFooterHtml;
  a.AddMembersMessageFooter = StoredTextFlag(ui->chkAddMembersMessageFooter->isChecked(), a.FooterText.join(u'\n'),
                                             a.FooterHtml.join(u'\n'));
  accept();
}
