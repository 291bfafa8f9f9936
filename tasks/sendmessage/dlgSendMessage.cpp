/*
 * Runs the window in which a bulk message is written, addressed and stored as a sending task. The
 * first show fills the profile list and the addresses; later changes of profile or recipients go
 * through ProfileChanged, which settles sender, recipients per message and address rows from the
 * shared address and count fields. A send passes through btnSendClick: address check, recount,
 * confirmation, then SaveMessage, directly or by way of ScheduledSend. The choice of recipients
 * lives in the program-wide recipients dialog, whose pointer is fetched again where it is needed
 * and tested for null. fTotal must be current before the count per message is used.
 */
#include "tasks/sendmessage/dlgSendMessage.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "memberdb/dmML.h"
#include "messages/editor/fraEditor.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfileCombo.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListTable.h"
#include "tasks/RecipientTexts.h"
#include "tasks/SendRecipientsDialogs.h"
#include "tasks/SendRecipientsHost.h"
#include "tasks/dlgSendRecipients.h"
#include "tasks/dlgSendScheduled.h"
#include "tasks/sendmessage/SendMessageRules.h"
#include "tasks/sendmessage/SendMessageSave.h"

namespace {

// The typed-text handler in the constructor skips this text, so it is not taken for an address.
const QString kMessageRecipients = QStringLiteral("Message Recipients");
const QString kToWarning = QStringLiteral(
    "To Address Warning\n\nYou are sending your message with multiple hidden recipients, but have not specified a To "
    "address (which make the messages look more professional).  Would you like to specify one now?");

// Fills the To or Cc row. When the recipients go into that header, the row shows their caption and
// is disabled; otherwise it is open for typing and shows Address.
void ShowAddressRow(QComboBox* Combo, bool Recipients, const TSmtpAddress& Address, const QString& Caption) {
  // Clearing the row or setting its text would emit editTextChanged, and the constructor's handler
  // would store the empty text as the address. Address refers to that very field, so it would be
  // lost before it is shown.
  Combo->blockSignals(true);
  Combo->clear();
  if (Recipients) {
    Combo->addItem(Caption);
    Combo->setEnabled(false);
  } else {
    Combo->setEnabled(true);
    Combo->setEditText(GetSmtpAddressText(Address));
  }
  Combo->blockSignals(false);
}

}  // namespace

// Builds and wires the controls but leaves profiles and addresses to showEvent. The profile signal
// is connected before the list is filled, so filling it can already run ProfileChanged.
TdlgSendMessage::TdlgSendMessage(TdmML& DM, const TSendMessageSettings& Settings, QWidget* Owner)
    : QDialog(Owner), fDM(DM), fSettings(Settings), fRecipientsPerMessage(Settings.MessageRecipientCount) {
  setObjectName(QStringLiteral("dlgSendMessage"));
  setWindowTitle(QStringLiteral("Message"));
  resize(820, 640);
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  top->addLayout(grid);
  const auto label = [this](const QString& Text) { return new QLabel(Text, this); };
  const auto combo = [this](const char* Name) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(Name));
    c->setEditable(true);
    return c;
  };
  cmbSendProfile = new QComboBox(this);
  cmbSendProfile->setObjectName(QStringLiteral("cmbSendProfile"));
  lblSender = new QLabel(this);
  lblSender->setObjectName(QStringLiteral("lblSender"));
  grid->addWidget(label(QStringLiteral("Profile:")), 0, 0);
  grid->addWidget(cmbSendProfile, 0, 1);
  grid->addWidget(lblSender, 0, 2);
  btnRecipients = new QPushButton(QStringLiteral("Recipients..."), this);
  btnRecipients->setObjectName(QStringLiteral("btnRecipients"));
  lblRecipients = new QLabel(this);
  lblRecipients->setObjectName(QStringLiteral("lblRecipients"));
  grid->addWidget(btnRecipients, 1, 0);
  grid->addWidget(lblRecipients, 1, 1, 1, 2);
  cmbTo = combo("cmbTo");
  cmbCc = combo("cmbCc");
  cmbBcc = combo("cmbBcc");
  cmbBcc->setEditable(false);
  grid->addWidget(label(QStringLiteral("To:")), 2, 0);
  grid->addWidget(cmbTo, 2, 1, 1, 2);
  grid->addWidget(label(QStringLiteral("Cc:")), 3, 0);
  grid->addWidget(cmbCc, 3, 1, 1, 2);
  grid->addWidget(label(QStringLiteral("Bcc:")), 4, 0);
  grid->addWidget(cmbBcc, 4, 1, 1, 2);
  edtSubject = new QLineEdit(this);
  edtSubject->setObjectName(QStringLiteral("edtSubject"));
  grid->addWidget(label(QStringLiteral("Subject:")), 5, 0);
  grid->addWidget(edtSubject, 5, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  fraEditor = new TfraEditor(this);
  fraEditor->setObjectName(QStringLiteral("fraEditor"));
  top->addWidget(fraEditor, 1);
  auto* buttons = new QHBoxLayout;
  top->addLayout(buttons);
  btnSendTest = new QPushButton(QStringLiteral("Send Test..."), this);
  btnSendTest->setObjectName(QStringLiteral("btnSendTest"));
  btnSendLater = new QPushButton(QStringLiteral("Send Later..."), this);
  btnSendLater->setObjectName(QStringLiteral("btnSendLater"));
  btnSend = new QPushButton(QStringLiteral("Send"), this);
  btnSend->setObjectName(QStringLiteral("btnSend"));
  btnSend->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(btnSendTest);
  buttons->addWidget(btnSendLater);
  buttons->addWidget(btnSend);
  stbStatus = new QStatusBar(this);
  stbStatus->setObjectName(QStringLiteral("stbStatus"));
  stbStatus->setSizeGripEnabled(false);
  lblStatusRecipients = new QLabel(this);
  lblStatusRecipients->setObjectName(QStringLiteral("lblStatusRecipients"));
  lblStatusSize = new QLabel(this);
  lblStatusSize->setObjectName(QStringLiteral("lblStatusSize"));
  lblStatusFormat = new QLabel(this);
  lblStatusFormat->setObjectName(QStringLiteral("lblStatusFormat"));
  stbStatus->addWidget(lblStatusRecipients, 1);
  stbStatus->addWidget(lblStatusSize);
  stbStatus->addWidget(lblStatusFormat);
  top->addWidget(stbStatus);
  fStatusTimer = new QTimer(this);
  fStatusTimer->setSingleShot(true);
  // A change in the editor starts the single-shot timer again, so the size is worked out once,
  // 1.75 seconds after the last change, and not at every keystroke. A new format or attachment
  // updates it at once.
  fStatusTimer->setInterval(1750);
  connect(fStatusTimer, &QTimer::timeout, this, [this] { UpdateSizeStatus(); });

  TfraEditor::TEvents events;
  events.OnChange = [this](QObject*) { fStatusTimer->start(); };
  events.OnHTMLModeChange = [this](QObject*, bool) { UpdateSizeStatus(); };
  events.OnUpdateHeading = [this](QObject*) { UpdateHeading(); };
  events.OnAttachmentsChanged = [this](QObject*) { UpdateSizeStatus(); };
  events.OnSend = [this](QObject*, int Mode) { btnSendClick(Mode); };
  events.OnClose = [this](QObject*, int Result) {
    // Goes through reject, so CanClose still gets to ask about unsaved changes. Other results
    // leave the window open.
    if (Result == 2) reject();
  };
  // An ID of 0 or less is reported as an empty profile text and counts as the default, as does the
  // profile that holds the admin role.
  events.OnGetProfile = [this](QObject*, QString& Profile, QString& Sender, bool& IsDefault) {
    const int id = CurrentProfileID();
    Profile = id > 0 ? QString::number(id) : QString();
    Sender = GetSmtpAddressText(CurrentSender());
    IsDefault = id <= 0 || id == SendingProfiles().GetProfileID(kAdminRole);
  };
  fraEditor->InitializeEditor(1, edtSubject, events, 3);

  connect(cmbSendProfile, &QComboBox::currentIndexChanged, this, [this] { ProfileChanged(); });
  connect(btnRecipients, &QPushButton::clicked, this, [this] { btnRecipientsClick(); });
  connect(btnSend, &QPushButton::clicked, this, [this] { btnSendClick(0); });
  connect(btnSendLater, &QPushButton::clicked, this, [this] { btnSendClick(1); });
  connect(btnSendTest, &QPushButton::clicked, this, [this] { btnSendClick(2); });
  connect(edtSubject, &QLineEdit::textChanged, this, [this] { UpdateHeading(); });
  // Copies typed text straight into the address field, which the inner lambda holds by reference.
  // A disabled row shows the recipients' caption, which is not an address, so it is skipped. This
  // step does not report bad input; ReadAddressRows does that on sending.
  const auto typed = [](QComboBox* Combo, TSmtpAddress& Address) {
    connect(Combo, &QComboBox::editTextChanged, Combo, [Combo, &Address](const QString& Text) {
      if (Combo->isEnabled() && Text != kMessageRecipients) SetSmtpAddressText(Address, Text.trimmed());
    });
  };
  typed(cmbTo, fDisplayedTo);
  typed(cmbCc, fCc);
}

TdlgSendMessage::~TdlgSendMessage() = default;

// Any mode but 0 locks the address rows and the recipients button. Mode 0 unlocks all of them,
// including a row that shows the caption, until UpdateAddressRows sets the rows again.
void TdlgSendMessage::SetEditMode(int Mode) {
  fEditMode = Mode;
  for (QComboBox* c : {cmbTo, cmbCc, cmbBcc}) c->setEnabled(Mode == 0);
  btnRecipients->setEnabled(Mode == 0);
}

// Falls back to the admin role's profile while the combo has no selection, as before the first
// show.
int TdlgSendMessage::CurrentProfileID() const {
  const int id = GetSelectedSendingProfileIDInCombo(cmbSendProfile);
  return id > 0 ? id : SendingProfiles().GetProfileID(kAdminRole);
}

int TdlgSendMessage::CurrentMethod() const {
  TSendingProfile p;
  SendingProfiles().ProfileByID(CurrentProfileID(), kAdminRoleProfileID, p);
  return p.SendingMethod;
}

// The sender chosen in the recipients dialog comes first, then the group sender, which counts only
// while the recipients come from selected groups. An empty result means that no sender replaces
// the profile's own; ProfileChanged and ConfirmSending then show the profile's address.
TSmtpAddress TdlgSendMessage::CurrentSender() const {
  if (!IsSmtpAddressEmpty(fSenderOverride)) return fSenderOverride;
  TdlgSendRecipients* r = dlgSendRecipients();
  if (r && r->GetRecipientSource() == rsSelectedGroups && !IsSmtpAddressEmpty(fGroupSender)) return fGroupSender;
  return TSmtpAddress();
}

// Brings the window in line with the chosen profile. The order matters: the senders are cleared
// before CurrentSender is asked, and the count per message is set before the address rows, because
// the header that takes the recipients depends on it.
void TdlgSendMessage::ProfileChanged() {
  TSendingProfile p;
  SendingProfiles().ProfileByID(CurrentProfileID(), kAdminRoleProfileID, p);
  if (!p.CanSetCustomSender(true)) {
    ClearSmtpAddress(fSenderOverride);
    ClearSmtpAddress(fGroupSender);
  }
  // One recipient a message also moves the recipients into the To row, whatever the SendField
  // setting says.
  if (p.SendingMethod == kMethodInternalServer) fRecipientsPerMessage = 1;
  const TSmtpAddress sender = CurrentSender();
  lblSender->setText(QStringLiteral("Sender: ") +
                     GetSmtpAddressText(IsSmtpAddressEmpty(sender) ? p.GetSenderAddress() : sender));
  UpdateAddressRows();
  // Passes the known total, so a change of profile does not count the recipients again.
  UpdateRecipientStatus(fTotal);
  UpdateHeading();
}

// Tells which header takes the recipients: 0 To, 1 Cc, 2 Bcc. It works from the configured count,
// not the effective one: with 49 a message, SendField "2" and an ordinary method the answer is 2,
// even if three recipients will end up with a message each. The leading :: reaches the free
// function that this method's name hides.
int TdlgSendMessage::MessageSendingField() {
  return ::MessageSendingField(fRecipientsPerMessage, CurrentMethod(), fSettings.SendField);
}

// Depends on fTotal, so the answer can change with a recount. With a setting of 49 and a threshold
// of 30, a total of 30 gives 1 and a total of 31 gives 49.
int TdlgSendMessage::GetRecipientCountPerMessage() {
  return ::GetRecipientCountPerMessage(fRecipientsPerMessage, CurrentMethod(), fSettings.AmazonSmtpMaxRecipPerMessage,
                                       fTotal, fSettings.AutoIndividualizeMaxRecipientCount);
}

QString TdlgSendMessage::GetRecipientsText() {
  TdlgSendRecipients* r = dlgSendRecipients();
  return r ? r->GetRecipientsCaption(false) : QString();
}

// Redraws the three rows from the stored addresses. The Bcc row is for display only: it shows the
// caption, the stored Bcc address or both joined by a comma, and has no handler that would need
// its signals blocked.
void TdlgSendMessage::UpdateAddressRows() {
  const int field = MessageSendingField();
  const QString caption = GetRecipientsText();
  ShowAddressRow(cmbTo, field == 0, fDisplayedTo, caption);
  ShowAddressRow(cmbCc, field == 1, fCc, caption);
  cmbBcc->clear();
  if (field == 2)
    cmbBcc->addItem(IsSmtpAddressEmpty(fBcc) ? caption : caption + QStringLiteral(", ") + GetSmtpAddressText(fBcc));
  else if (!IsSmtpAddressEmpty(fBcc))
    cmbBcc->addItem(GetSmtpAddressText(fBcc));
  cmbBcc->setEnabled(false);
  lblRecipients->setText(caption);
  // ShowAddressRow may just have enabled To or Cc, so a locked window must be locked again. Mode 0
  // is left out because it would open the row that holds the caption.
  if (fEditMode) SetEditMode(fEditMode);
}

// A negative Count asks the recipients dialog, and the total becomes 0 if there is none. A given
// Count replaces the total but leaves fEstimated as the last recount set it.
void TdlgSendMessage::UpdateRecipientStatus(int Count) {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (Count < 0) {
    fTotal = 0;
    fEstimated = false;
    if (r) r->CalculateRecipientCount(fTotal, fEstimated);
  } else {
    fTotal = Count;
  }
  lblStatusRecipients->setText(RecipientStatusText(fTotal, GetRecipientCountPerMessage(), fEstimated));
}

void TdlgSendMessage::UpdateSizeStatus() {
  lblStatusSize->setText(MessageSizeText(fraEditor->GetMessageSizeEstimate(), fraEditor->AttachmentStatus()));
  lblStatusFormat->setText(fraEditor->HTMLMode() ? QStringLiteral("  Format: HTML")
                                                 : QStringLiteral("  Format: Plain Text"));
}

void TdlgSendMessage::UpdateHeading() {
  setWindowTitle(MessageHeading(edtSubject->text().trimmed(), {}));
}

void TdlgSendMessage::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // The set-up below runs on the first show only; hiding and showing the window again must not
  // wipe addresses already entered.
  if (fShown) return;
  fShown = true;
  fRecipientsPerMessage = fSettings.MessageRecipientCount;
  AddSendingProfilesToCombo(SendingProfiles(), cmbSendProfile, false, 2);
  SetSelectedSendingProfileIDInCombo(cmbSendProfile, kAdminRoleProfileID);
  fDisplayedTo = fSettings.DefaultToAddress;
  ClearSmtpAddress(fCc);
  ClearSmtpAddress(fBcc);
  TdlgSendRecipients* r = dlgSendRecipients();
  // With no custom list present, a new message opened from a member view with a bound grid starts
  // with the selected groups as its recipients.
  if (r && fEditMode == 0 && r->CustomList().isEmpty() && IsMemberView(SendRecipientsHost().ViewMode()) &&
      SendRecipientsHost().GridBound())
    r->SetRecipientSource(rsSelectedGroups);
  // Needed even though filling the combo may have run it: choosing an entry that is already
  // current emits no signal, and the addresses were set after the fill.
  ProfileChanged();
  UpdateRecipientStatus(-1);
  UpdateSizeStatus();
  // Comes after the set-up, so that filling the window does not count as an edit and closing an
  // untouched message asks nothing.
  fraEditor->SetModified(false);
  edtSubject->setFocus();
}

// Hands the current addresses to the recipients dialog and takes back what it leaves in the
// structure, whatever Execute returns. An address counts as enabled on the way in when it is not
// empty, and is emptied on the way out when it comes back disabled.
void TdlgSendMessage::btnRecipientsClick() {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r || fEditMode) return;
  TSendRecipientAddresses a;
  a.ToEnabled = !IsSmtpAddressEmpty(fDisplayedTo);
  a.To = fDisplayedTo;
  a.CcEnabled = !IsSmtpAddressEmpty(fCc);
  a.Cc = fCc;
  a.BccEnabled = !IsSmtpAddressEmpty(fBcc);
  a.Bcc = fBcc;
  a.SenderEnabled = !IsSmtpAddressEmpty(fSenderOverride);
  a.Sender = fSenderOverride;
  r->Execute(a);
  fDisplayedTo = a.ToEnabled ? a.To : TSmtpAddress();
  fCc = a.CcEnabled ? a.Cc : TSmtpAddress();
  fBcc = a.BccEnabled ? a.Bcc : TSmtpAddress();
  if (a.SenderEnabled && !IsSmtpAddressEmpty(a.Sender)) {
    fSenderOverride = a.Sender;
    ClearSmtpAddress(fGroupSender);
  } else {
    ClearSmtpAddress(fSenderOverride);
  }
  if (r->GetRecipientSource() == rsSelectedGroups) ClearSmtpAddress(fGroupSender);
  // May drop the sender just chosen if the profile allows no custom one. It still works with the
  // old total, so the recount follows.
  ProfileChanged();
  UpdateRecipientStatus(-1);
}

// Checks and stores what stands in the To and Cc rows, skipping the one that shows the recipients'
// caption. The first bad address is reported and stops the send; an empty row passes and empties
// its field.
bool TdlgSendMessage::ReadAddressRows() {
  const int field = MessageSendingField();
  QString error;
  TSmtpAddress a;
  if (field != 0) {
    if (!CheckHeaderAddress(QStringLiteral("To"), cmbTo->currentText(), a, error)) {
      ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
      return false;
    }
    fDisplayedTo = a;
  }
  if (field != 1) {
    if (!CheckHeaderAddress(QStringLiteral("Cc"), cmbCc->currentText(), a, error)) {
      ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
      return false;
    }
    fCc = a;
  }
  // Bcc and sender come from the recipients dialog, not from a row, so their stored text is
  // checked and the parsed result is not needed.
  for (const auto& [row, address] : {std::pair{QStringLiteral("Bcc"), fBcc}, std::pair{QStringLiteral("sender"),
                                                                                         fSenderOverride}}) {
    if (!CheckHeaderAddress(row, GetSmtpAddressText(address), a, error)) {
      ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
      return false;
    }
  }
  return true;
}

bool TdlgSendMessage::CheckBeforeSend() {
  if (!ReadAddressRows()) return false;
  // Must follow ReadAddressRows, which has just stored the typed To address. No goes on without
  // one; Cancel and Yes both stop here.
  if (MessageSendingField() != 0 && IsSmtpAddressEmpty(fDisplayedTo) && fEditMode == 0 &&
      !fSettings.DontShowToAddressWarning) {
    const TMessageAnswer a = ShowUserMessage(TMessageKind::Warning, kToWarning, TMessageButtons::YesNoCancel, this);
    if (a == TMessageAnswer::Cancel) return false;
    if (a == TMessageAnswer::Yes) {
      // The address is typed into the To row, then Send is pressed again.
      cmbTo->setFocus();
      return false;
    }
  }
  return fraEditor->CanSendMessage();
}

bool TdlgSendMessage::ConfirmSending() {
  if (!fSettings.AdminSendingConfirmationMessage.isEmpty()) {
    TSendingProfile p;
    SendingProfiles().ProfileByID(CurrentProfileID(), kAdminRoleProfileID, p);
    const TSmtpAddress sender = IsSmtpAddressEmpty(CurrentSender()) ? p.GetSenderAddress() : CurrentSender();
    QString text = fSettings.AdminSendingConfirmationMessage;
    // A bar in the configured text stands for a line break, so "Check the list|Send now?" is shown
    // as two lines.
    text.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    const QString confirm = QStringLiteral("Sending To: ") + GetRecipientsText() + QStringLiteral("\r\nCount: ") +
                            QString::number(fTotal) + QStringLiteral("\r\nSender: ") + GetSmtpAddressText(sender) +
                            QStringLiteral("\r\n\r\n") + text;
    if (ShowUserMessage(TMessageKind::Question, confirm, TMessageButtons::OKCancel, this) != TMessageAnswer::OK)
      return false;
  }
  const int cap = fSettings.AmazonSmtpMaxRecipPerMessage;
  // For this method the effective count may still exceed the cap, so the user is asked here. With
  // a cap of 20, a setting of 49 and 100 recipients, Yes lowers fRecipientsPerMessage to 20, which
  // SaveMessage then stores. A cap of 1 or less is no cap.
  if (CurrentMethod() == kMethodAmazonSmtp && cap > 1 && GetRecipientCountPerMessage() > cap) {
    if (ShowUserMessage(TMessageKind::Question,
                        QStringLiteral("You have exceeded the maximum Amazom recipient count per message. It will be "
                                       "adjusted to %1")
                            .arg(cap),
                        TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
      return false;
    fRecipientsPerMessage = cap;
  }
  return true;
}

// Gathers the message and the recipients and lets SaveMessageToSendTasks write them. The callbacks
// let that routine count, build or discard the list at the moment it needs to, while the window
// keeps its status line in step.
bool TdlgSendMessage::SaveMessage(int Kind, bool BuildLater, const QString& GroupFilter, TSendMessageSaved& Saved) {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r) return false;
  const int field = MessageSendingField();
  TSendMessageRecipients rec;
  // When the recipients themselves stand in To, a separate To address has no place and is left
  // out.
  if (field != 0 && !IsSmtpAddressEmpty(fDisplayedTo)) rec.To << GetSmtpAddressText(fDisplayedTo);
  if (!IsSmtpAddressEmpty(fCc)) rec.Cc << GetSmtpAddressText(fCc);
  if (!IsSmtpAddressEmpty(fBcc)) rec.Bcc << GetSmtpAddressText(fBcc);
  const QString charSet = fraEditor->GetCharSet();
  AddToDebugLog(QStringLiteral("SaveMessageToSendTasks"), QStringLiteral("CharSet: ") + charSet);
  if (fSettings.AlwaysSpecifyCharSet && charSet.isEmpty() && fraEditor->HTMLMode() &&
      ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("The character set for your message could not be determined. Are you sure you "
                                     "want to send it?"),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return false;
  TSendMessageContent c;
  c.SendLogFile = SendMessageLogFileName(fDM.DatabaseFolder(), CurrentDateTime());
  c.Message = fraEditor->MakeMessageForSending();
  // The HTML body has to exist first, and the list must be brought up to date from it before the
  // attachments and their size are read. Plain text passes an empty body.
  fraEditor->UpdateAttachmentList(c.Message.IsHTML ? c.Message.Body : QString());
  c.Attachments = fraEditor->TrueAttachments();
  c.AttachmentsSize = fraEditor->AttachmentsSize();
  c.CustomizedPlainText = fraEditor->HasCustomPlainTextBody();
  c.HTMLBasePath = fraEditor->GetHTMLBasePath();
  c.Personalized = fraEditor->Personalized();
  c.Fields = fraEditor->UsedFields;
  c.FieldDefaults = fraEditor->FieldDefaults;
  c.CurrentYear = fraEditor->DateCurrentYear;
  c.DateFormat = fraEditor->DateFormat;
  c.ProfileID = CurrentProfileID();
  c.Method = CurrentMethod();
  c.Sender = CurrentSender();
  rec.Caption = GetRecipientsText();
  rec.GroupFilter = GroupFilter;
  rec.SelectedGroups = r->GetSelectedGroups();
  rec.RecipientsPerMessage = fRecipientsPerMessage;
  rec.AmazonCap = fSettings.AmazonSmtpMaxRecipPerMessage;
  rec.AutoIndividualizeMax = fSettings.AutoIndividualizeMaxRecipientCount;
  rec.Total = [this] {
    UpdateRecipientStatus(-1);
    return fTotal;
  };
  const bool personalized = c.Personalized;
  const QStringList fields = c.Fields;
  // A negative count goes back to the caller and leaves the status alone. Otherwise the status
  // shows the rows really in the list table, which may differ from the count made earlier.
  rec.BuildList = [this, r, personalized, fields](int LogIndex) {
    const int count = r->BuildRecipientList(personalized, fields, fSettings.SendEmailsOrder, LogIndex, 0);
    if (count >= 0) UpdateRecipientStatus(GetSendListTable(fDM, 0).RecordCount());
    return count;
  };
  rec.IncrementGroupSentCounts = [r] { r->IncrementGroupSentCounts(); };
  rec.DiscardList = [this] { ClearSendListTable(fDM, 0, false); };
  rec.SendListFile = QFileInfo(GetSendListTable(fDM, 0).TableName()).fileName();
  Saved = SaveMessageToSendTasks(fDM, Kind, BuildLater, c, rec);
  // The results are kept only on success, so after a failed first attempt SaveResult still says 0
  // and the window can try again.
  if (Saved.Saved) {
    fSaveResult = Saved.SaveResult;
    fSavedTaskIndex = Saved.TaskIndex;
  }
  return Saved.Saved;
}

// The scheduling dialog comes before the first write, so cancelling it leaves no task behind.
// Building the list later is offered only if the recipients dialog can do so; the group filter is
// passed along for that case.
bool TdlgSendMessage::ScheduledSend() {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r) return false;
  TdlgSendScheduled d(fDM, this);
  d.SetMode(0);
  d.EnableBuildListOption(r->CanBuildRecipientsLater());
  if (d.exec() != QDialog::Accepted) return false;
  TSendMessageSaved saved;
  if (!SaveMessage(2, d.BuildListWhenSending(), r->GetGroupFilterText(), saved)) return false;
  if (!d.SaveToTask()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error saving schedule settings"), TMessageButtons::OK, this);
    return false;
  }
  return true;
}

// The common path of the buttons and the editor's send command. A test copy needs valid addresses
// too, but it skips the recount and the confirmation, stores no task and leaves the window open.
void TdlgSendMessage::btnSendClick(int Mode) {
  if (!CheckBeforeSend()) return;
  if (Mode == 2) {
    QStringList recipients;
    if (MessageSendingField() != 0 && !IsSmtpAddressEmpty(fDisplayedTo)) recipients << GetSmtpAddressText(fDisplayedTo);
    if (!IsSmtpAddressEmpty(fCc)) recipients << GetSmtpAddressText(fCc);
    if (!IsSmtpAddressEmpty(fBcc)) recipients << GetSmtpAddressText(fBcc);
    fraEditor->SendTestMessage(GetRecipientCountPerMessage(), recipients);
    return;
  }
  // The confirmation shows the total and compares the count per message with the cap, so both must
  // rest on a fresh count.
  UpdateRecipientStatus(-1);
  if (!ConfirmSending()) return;
  if (TdlgSendRecipients* r = dlgSendRecipients()) r->CheckSourceFileChanged();
  // Keeps a second click from starting another save. The scheduling dialog is a window of its own
  // and stays usable. The window is enabled again before the result is tested, so a failed send
  // can be repeated.
  setEnabled(false);
  bool ok = false;
  if (Mode == 1) {
    ok = ScheduledSend();
  } else {
    TSendMessageSaved saved;
    ok = SaveMessage(0, false, QString(), saved);
  }
  setEnabled(true);
  if (!ok) return;
  fraEditor->SetModified(false);
  fSaved = true;
  accept();
}

// Asks only about unsaved edits of a message that was not stored as a task. Yes saves it through
// the editor, No drops the edits, and Cancel keeps the window open.
bool TdlgSendMessage::CanClose() {
  if (!fraEditor->Modified() || fSaved) return true;
  const TMessageAnswer a =
      ShowUserMessage(TMessageKind::Question, QStringLiteral("Do you want to save changes?"),
                      TMessageButtons::YesNoCancel, this);
  if (a == TMessageAnswer::Cancel) return false;
  if (a == TMessageAnswer::Yes) fraEditor->SaveMessage(true);
  return true;
}

void TdlgSendMessage::reject() {
  if (CanClose()) QDialog::reject();
}

// Does not call QDialog::closeEvent, which would go through reject and ask the same question
// twice.
void TdlgSendMessage::closeEvent(QCloseEvent* Event) {
  if (CanClose()) Event->accept();
  else Event->ignore();
}
