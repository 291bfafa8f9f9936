#include "gui/tasks/sendmessage/dlgSendMessage.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/sending/SendingProfileCombo.h"
#include "memberdb/GroupRecords.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "messages/PreviewRules.h"
#include "messages/editor/EditorCommandBarHook.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"
#include "sending/AmazonSes.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"
#include "tableengine/sql/LORNEXTable.h"
#include "gui/tasks/AddressListCombo.h"
#include "tasks/RecipientFileDialogHooks.h"
#include "tasks/RecipientTexts.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "tasks/SendRecipientsHost.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "gui/tasks/dlgSendScheduled.h"
#include "tasks/sendmessage/SendMessageHooks.h"
#include "tasks/sendmessage/SendMessageRules.h"
#include "tasks/sendmessage/SendMessageSave.h"
#include "gui/tasks/sendmessage/SendWindowParts.h"

namespace {

const QString kMessageRecipients = QStringLiteral("Message Recipients");
const QString kToWarning = QStringLiteral(
    "To Address Warning\n\nYou are sending your message with multiple hidden recipients, but have not specified a To "
    "address (which make the messages look more professional).  Would you like to specify one now?");

const QString kCcAddressList = QStringLiteral("CcAddresses.ddt");

// A row that shows the recipients' caption, or the address with the
// entries of its list file (ListFile '' none).
void ShowAddressRow(QComboBox* Combo, bool Recipients, const TSmtpAddress& Address, const QString& Caption,
                    const QString& ListFile) {
  Combo->blockSignals(true);
  Combo->clear();
  if (Recipients) {
    Combo->addItem(Caption);
    Combo->setEnabled(false);
  } else {
    Combo->setEnabled(true);
    if (!ListFile.isEmpty()) FillAddressListCombo(*Combo, ListFile, Address);
    Combo->setEditText(GetSmtpAddressText(Address));
  }
  Combo->blockSignals(false);
}

}  // namespace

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
  btnProfile = new QPushButton(QStringLiteral("Profile..."), this);
  btnProfile->setObjectName(QStringLiteral("btnProfile"));
  btnFile = new QPushButton(QStringLiteral("File"), this);
  btnFile->setObjectName(QStringLiteral("btnFile"));
  auto* fileMenu = new QMenu(btnFile);
  fileMenu->setObjectName(QStringLiteral("mnuFile"));
  actOtherSendingOptions = fileMenu->addAction(QStringLiteral("Other Sending Options..."));
  actOtherSendingOptions->setObjectName(QStringLiteral("actOtherSendingOptions"));
  actProgramOptions = fileMenu->addAction(QStringLiteral("Options..."));
  actProgramOptions->setObjectName(QStringLiteral("actProgramOptions"));
  fileMenu->addSeparator();
  actCloseWindow = fileMenu->addAction(QStringLiteral("Close"));
  actCloseWindow->setObjectName(QStringLiteral("actCloseWindow"));
  btnFile->setMenu(fileMenu);
  auto* profileRow = new QHBoxLayout;
  profileRow->addWidget(cmbSendProfile, 1);
  profileRow->addWidget(btnProfile);
  grid->addWidget(btnFile, 0, 3);
  lblProfile = label(QStringLiteral("Profile:"));
  lblProfile->setObjectName(QStringLiteral("lblProfile"));
  grid->addWidget(lblProfile, 0, 0);
  grid->addLayout(profileRow, 0, 1);
  grid->addWidget(lblSender, 0, 2);
  btnRecipients = new QPushButton(QStringLiteral("Recipients..."), this);
  btnRecipients->setObjectName(QStringLiteral("btnRecipients"));
  lblRecipients = new QLabel(this);
  lblRecipients->setObjectName(QStringLiteral("lblRecipients"));
  grid->addWidget(btnRecipients, 1, 0);
  grid->addWidget(lblRecipients, 1, 1, 1, 3);
  cmbTo = combo("cmbTo");
  cmbCc = combo("cmbCc");
  cmbBcc = combo("cmbBcc");
  cmbBcc->setEditable(false);
  grid->addWidget(label(QStringLiteral("To:")), 2, 0);
  grid->addWidget(cmbTo, 2, 1, 1, 3);
  lblCc = label(QStringLiteral("Cc:"));
  lblCc->setObjectName(QStringLiteral("lblCc"));
  grid->addWidget(lblCc, 3, 0);
  grid->addWidget(cmbCc, 3, 1, 1, 3);
  grid->addWidget(label(QStringLiteral("Bcc:")), 4, 0);
  grid->addWidget(cmbBcc, 4, 1, 1, 3);
  edtSubject = new QLineEdit(this);
  edtSubject->setObjectName(QStringLiteral("edtSubject"));
  grid->addWidget(label(QStringLiteral("Subject:")), 5, 0);
  grid->addWidget(edtSubject, 5, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  fraEditor = new TfraEditor(this);
  fraEditor->setObjectName(QStringLiteral("fraEditor"));
  top->addWidget(fraEditor, 1);
  auto* buttons = new QHBoxLayout;
  top->addLayout(buttons);
  // The editor's link, line and table commands (each works in HTML mode only).
  btnInsert = new QPushButton(QStringLiteral("Insert"), this);
  btnInsert->setObjectName(QStringLiteral("btnInsert"));
  btnInsert->setAutoDefault(false);
  auto* insertMenu = new QMenu(btnInsert);
  insertMenu->setObjectName(QStringLiteral("mnuInsert"));
  for (const char* name : {"actInsertLink", "actLineCustom", "actNewTable", "actTableProperties"})
    if (QAction* action = fraEditor->findChild<QAction*>(QLatin1String(name))) insertMenu->addAction(action);
  btnInsert->setMenu(insertMenu);
  buttons->addWidget(btnInsert);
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
  fStatusTimer->setInterval(1750);
  connect(fStatusTimer, &QTimer::timeout, this, [this] { UpdateSizeStatus(); });
  fSubjectTimer = new QTimer(this);
  fSubjectTimer->setSingleShot(true);
  fSubjectTimer->setInterval(500);
  connect(fSubjectTimer, &QTimer::timeout, this, [this] { UpdateHeading(); });
  setAcceptDrops(true);

  TfraEditor::TEvents events;
  events.OnChange = [this](QObject*) { fStatusTimer->start(); };
  events.OnHTMLModeChange = [this](QObject*, bool) { UpdateSizeStatus(); };
  events.OnUpdateHeading = [this](QObject*) { UpdateHeading(); };
  events.OnAttachmentsChanged = [this](QObject*) {
    fraEditor->GetTrueAttachmentsList();
    UpdateSizeStatus();
  };
  events.OnSend = [this](QObject*, int Mode) { btnSendClick(Mode); };
  events.OnClose = [this](QObject*, int Result) {
    if (Result == 1 && fEditMode == 1) {
      if (SaveEditedTask()) accept();
    } else {
      reject();
    }
  };
  events.OnPreview = [this](QObject*) { ShowPreview(false); };
  events.OnOpenFile = [this](QObject*, const QString& FileName) { EditorFileOpened(FileName); };
  events.OnConfirmPersonalization = [this](QObject*, bool& Allow) {
    Allow = EditorAllowUseOfPersonalizationFields();
  };
  events.OnGetFieldGroups = [this](QObject*, quint8& FieldGroups, QStringList& Fields) {
    // An edited task's list was built with its own fields.
    if (fEditMode == 1) {
      FieldGroups = 17;
      Fields = GetCurrentTaskList(fDM, "PersonalizedFields");
    } else {
      FieldGroups = 3;
    }
  };
  events.OnSetSender = [this](QObject*, const QString& ProfileID, const QString& SenderAddress) {
    const int id = ProfileID.toInt();
    if (id <= 0 || SenderAddress.trimmed().isEmpty()) return;
    SetSelectedSendingProfileIDInCombo(cmbSendProfile, id);
    TSmtpAddress a;
    SetSmtpAddressText(a, SenderAddress.trimmed());
    fSenderOverride = a;
    ClearSmtpAddress(fGroupSender);
    ProfileChanged();
  };
  events.OnGetProfile = [this](QObject*, QString& Profile, QString& Sender, bool& IsDefault) {
    const int id = CurrentProfileID();
    Profile = id > 0 ? QString::number(id) : QString();
    Sender = GetSmtpAddressText(CurrentSender());
    IsDefault = id <= 0 || id == SendingProfiles().GetProfileID(kAdminRole);
  };
  fraEditor->InitializeEditor(1, edtSubject, events, 3);
  SetupAttachments(false);
  // The editor's command bar over the rows; without it the File and Insert buttons stand in.
  TEditorCommandBarOptions bar;
  bar.FileItems = {actOtherSendingOptions, actProgramOptions, actCloseWindow};
  if (QWidget* commands = CreateEditorCommandBar(*fraEditor, this, bar)) {
    top->insertWidget(0, commands);
    btnFile->hide();
    btnInsert->hide();
    btnInsert->menu()->setObjectName(QString());
    btnFile->menu()->setObjectName(QString());
  }
  fraEditor->AddHostControl(edtSubject);

  connect(cmbSendProfile, &QComboBox::currentIndexChanged, this, [this] { ProfileChanged(); });
  connect(btnRecipients, &QPushButton::clicked, this, [this] { btnRecipientsClick(); });
  connect(btnSend, &QPushButton::clicked, this, [this] { btnSendClick(0); });
  connect(btnSendLater, &QPushButton::clicked, this, [this] { btnSendClick(1); });
  connect(btnSendTest, &QPushButton::clicked, this, [this] { btnSendClick(2); });
  connect(btnProfile, &QPushButton::clicked, this, [this] {
    const int id = CurrentProfileID();
    if (!SendingProfiles().EditProfile(id)) return;
    const QSignalBlocker block(cmbSendProfile);
    AddSendingProfilesToCombo(SendingProfiles(), cmbSendProfile, false, 2);
    SetSelectedSendingProfileIDInCombo(cmbSendProfile, id);
    ProfileChanged();
  });
  connect(actOtherSendingOptions, &QAction::triggered, this, [this] {
    if (ShowOtherSendingOptions(this, kOtherOptionsEditorTabOnly)) AfterOptionsChanged();
  });
  connect(actProgramOptions, &QAction::triggered, this, [this] {
    if (ShowProgramOptions(this)) AfterOptionsChanged();
  });
  connect(actCloseWindow, &QAction::triggered, this, [this] { reject(); });
  auto* sendKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
  connect(sendKey, &QShortcut::activated, this, [this] { btnSendClick(fSettings.OneClickSending ? 0 : 1); });
  auto* previewKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_P), this);
  connect(previewKey, &QShortcut::activated, this, [this] { ShowPreview(false); });
  connect(edtSubject, &QLineEdit::textChanged, this, [this] {
    // While typing, the heading follows the last keystroke.
    if (edtSubject->hasFocus()) fSubjectTimer->start();
    else UpdateHeading();
  });
  const auto typed = [](QComboBox* Combo, TSmtpAddress& Address) {
    connect(Combo, &QComboBox::editTextChanged, Combo, [Combo, &Address](const QString& Text) {
      if (!Combo->isEnabled() || Text == kMessageRecipients || Text == kAddressComboEdit) return;
      if (Text == kAddressComboNone) ClearSmtpAddress(Address);
      else SetSmtpAddressText(Address, Text.trimmed());
    });
  };
  typed(cmbTo, fDisplayedTo);
  typed(cmbCc, fCc);
  ConnectAddressListEditing(this, *cmbTo, kToAddressList);
  ConnectAddressListEditing(this, *cmbCc, kCcAddressList);
}

void TdlgSendMessage::SetupAttachments(bool FromOutside) {
  // The SES methods refuse some files; the editor rebuilds its list and size on every change.
  fraEditor->AttachmentFrame()->Setup(
      QString(), false, [this](QObject*, const QString& Text) { fraEditor->NotifyAttachmentsChanged(Text); },
      [this](QObject*, const QString& Entry, bool& Accept) {
        const int method = CurrentMethod();
        if (method == kMethodAmazonApi || method == kMethodAmazonSmtp)
          Accept = IsAttachmentAllowedByAmazon(Entry, true);
      },
      true, FromOutside);
}

TdlgSendMessage::~TdlgSendMessage() = default;

void TdlgSendMessage::SetEditMode(int Mode) {
  fEditMode = Mode == 1 ? 1 : 0;
  const bool editing = fEditMode == 1;
  for (QComboBox* c : {cmbTo, cmbCc, cmbBcc}) c->setEnabled(!editing);
  btnRecipients->setEnabled(!editing);
  // The task keeps its schedule and list: Send saves its message.
  fraEditor->SetSaveCloseMode(editing);
  btnSend->setText(editing ? QStringLiteral("Save") : QStringLiteral("Send"));
  btnSendLater->setVisible(!editing);
  btnSendTest->setVisible(true);
}

void TdlgSendMessage::SetStartText(const QString& Text) { fStartText = Text; }

void TdlgSendMessage::StoreSettings() {
  if (fSettings.Store) fSettings.Store(fSettings);
}

int TdlgSendMessage::CurrentProfileID() const {
  return ChosenSendingProfileID(GetSelectedSendingProfileIDInCombo(cmbSendProfile));
}

int TdlgSendMessage::CurrentMethod() const { return SendingMethodOfProfile(CurrentProfileID()); }

TSmtpAddress TdlgSendMessage::CurrentSender() const {
  if (!IsSmtpAddressEmpty(fSenderOverride)) return fSenderOverride;
  TdlgSendRecipients* r = dlgSendRecipients();
  if (fEditMode == 0 && r && r->GetRecipientSource() == rsSelectedGroups && !IsSmtpAddressEmpty(fGroupSender))
    return fGroupSender;
  return TSmtpAddress();
}

void TdlgSendMessage::InternalServerCheck(bool Ask) {
  if (!ApplySingleRecipientRule(CurrentMethod(), fRecipientsPerMessage, Ask, this)) return;
  fSettings.MessageRecipientCount = 1;
  StoreSettings();
}

void TdlgSendMessage::ApplyProfileSignature(bool Replace) {
  TSendingProfile p;
  SendingProfiles().ProfileByID(CurrentProfileID(), kAdminRoleProfileID, p);
  TSendingSignature signature;
  if (p.Signature <= 0 || !SendingProfiles().GetSignature(p.Signature, signature, false)) return;
  if (signature.PlainSignature.isEmpty() && signature.HTMLSignature.isEmpty()) return;
  // Only a message that holds nothing but the last profile's signature takes the new one.
  if (Replace && (fSignatureID == 0 || fSignatureID == signature.ID || fraEditor->Modified())) return;
  fraEditor->InsertSignature(signature, true);
  fSignatureID = signature.ID;
}

void TdlgSendMessage::ResetFromSettings() {
  fRecipientsPerMessage = fSettings.MessageRecipientCount;
  {
    const QSignalBlocker block(cmbSendProfile);
    AddSendingProfilesToCombo(SendingProfiles(), cmbSendProfile, false, 2);
    SetSelectedSendingProfileIDInCombo(cmbSendProfile, kAdminRoleProfileID);
  }
  fDisplayedTo = fSettings.DefaultToAddress;
  ClearSmtpAddress(fCc);
  ClearSmtpAddress(fBcc);
}

void TdlgSendMessage::AfterOptionsChanged() {
  if (fSettings.Reload) {
    const TSendMessageSettings old = fSettings;
    fSettings = old.Reload();
    fSettings.Store = old.Store;
    fSettings.Reload = old.Reload;
    fSettings.BeepIfEnabled = old.BeepIfEnabled;
  }
  ResetFromSettings();
  InternalServerCheck(true);
  ProfileChanged();
  UpdateRecipientStatus(-1);
}

void TdlgSendMessage::TakeGroupSelection() {
  int profile = 0;
  if (!SingleGroupSender(fDM, fGroupSender, profile)) return;
  const QSignalBlocker block(cmbSendProfile);
  SetSelectedSendingProfileIDInCombo(cmbSendProfile, profile);
}

void TdlgSendMessage::ProfileChanged() {
  TSendingProfile p;
  SendingProfiles().ProfileByID(CurrentProfileID(), kAdminRoleProfileID, p);
  if (!p.CanSetCustomSender(true)) {
    ClearSmtpAddress(fSenderOverride);
    ClearSmtpAddress(fGroupSender);
  }
  InternalServerCheck(false);
  ApplyProfileSignature(true);
  const TSmtpAddress sender = CurrentSender();
  lblSender->setText(QStringLiteral("Sender: ") +
                     GetSmtpAddressText(IsSmtpAddressEmpty(sender) ? p.GetSenderAddress() : sender));
  UpdateAddressRows();
  UpdateRecipientStatus(fTotal);
  UpdateHeading();
}

int TdlgSendMessage::MessageSendingField() {
  return ::MessageSendingField(fRecipientsPerMessage, CurrentMethod(), fSettings.SendField);
}

int TdlgSendMessage::GetRecipientCountPerMessage() {
  return ::GetRecipientCountPerMessage(fRecipientsPerMessage, CurrentMethod(), fSettings.AmazonSmtpMaxRecipPerMessage,
                                       fTotal, fSettings.AutoIndividualizeMaxRecipientCount);
}

QString TdlgSendMessage::GetRecipientsText() {
  if (fEditMode == 1) return fDisplayRecipients;
  TdlgSendRecipients* r = dlgSendRecipients();
  return r ? DescribeSendRecipients(fDM, *r, fTotal) : QString();
}

void TdlgSendMessage::UpdateAddressRows() {
  const int field = MessageSendingField();
  const QString caption = GetRecipientsText();
  ShowAddressRow(cmbTo, field == 0, fDisplayedTo, caption, kToAddressList);
  ShowAddressRow(cmbCc, field == 1, fCc, caption, kCcAddressList);
  const bool ccShown = field == 1 || !IsSmtpAddressEmpty(fCc);
  lblCc->setVisible(ccShown);
  cmbCc->setVisible(ccShown);
  cmbBcc->clear();
  if (field == 2)
    cmbBcc->addItem(IsSmtpAddressEmpty(fBcc) ? caption : caption + QStringLiteral(", ") + GetSmtpAddressText(fBcc));
  else if (!IsSmtpAddressEmpty(fBcc))
    cmbBcc->addItem(GetSmtpAddressText(fBcc));
  cmbBcc->setEnabled(false);
  lblRecipients->setText(caption);
  if (fEditMode) SetEditMode(fEditMode);
}

void TdlgSendMessage::UpdateRecipientStatus(int Count) {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (Count < 0 && fEditMode == 1) {
    // The edited task keeps its stored total.
  } else if (Count < 0) {
    fTotal = 0;
    fEstimated = false;
    if (r) r->CalculateRecipientCount(fTotal, fEstimated);
  } else {
    fTotal = Count;
  }
  lblStatusRecipients->setText(RecipientStatusText(fTotal, GetRecipientCountPerMessage(), fEstimated));
  const bool profileRow = cmbSendProfile->count() > 2 || !IsSmtpAddressEmpty(CurrentSender());
  for (QWidget* w : std::initializer_list<QWidget*>{lblProfile, cmbSendProfile, btnProfile, lblSender})
    w->setVisible(profileRow);
}

void TdlgSendMessage::UpdateSizeStatus() {
  lblStatusSize->setText(MessageSizeText(fraEditor->GetMessageSizeEstimate(), fraEditor->AttachmentStatus()));
  lblStatusFormat->setText(fraEditor->HTMLMode() ? QStringLiteral("  Format: HTML")
                                                 : QStringLiteral("  Format: Plain Text"));
}

void TdlgSendMessage::UpdateHeading() {
  QStringList parts;
  const int method = CurrentMethod();
  if (method >= 4 && method <= 7) parts << fraEditor->GetCharSet();
  if (fraEditor->IsSourceCached()) parts << QStringLiteral("Loaded HTML");
  else if (!fSettings.HtmlSourceCodePreservation) parts << QStringLiteral("Custom HTML");
  setWindowTitle(MessageHeading(edtSubject->text().trimmed(), parts));
}

void TdlgSendMessage::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (fShown) return;
  fShown = true;
  ResetFromSettings();
  TdlgSendRecipients* r = dlgSendRecipients();
  if (r && !r->CustomList().isEmpty()) {
    r->SetRecipientSource(rsCustomList);
  } else if (r && !LoadedRecipientFileName().isEmpty()) {
    r->SetRecipientSource(rsFile);
  } else if (r && fEditMode == 0 && IsMemberView(SendRecipientsHost().ViewMode()) &&
             SendRecipientsHost().GridBound()) {
    r->SetRecipientSource(rsSelectedGroups);
    TakeGroupSelection();
  }
  InternalServerCheck(true);
  ProfileChanged();
  UpdateRecipientStatus(-1);
  if (fStartText.isEmpty() && fEditMode == 0) {
    fraEditor->SetHTMLMode(fSettings.MessageFormatHTML, false);
    ApplyProfileSignature(false);
  }
  // The editor loads a task, a log row or a file once its control exists.
  if (!fStartText.isEmpty()) {
    if (fraEditor->IsEditorReady()) RunStartText(fStartText);
    else fraEditor->PendingHostCommand = fStartText;
  }
  UpdateSizeStatus();
  fraEditor->SetModified(false);
  edtSubject->setFocus();
}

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
  ProfileChanged();
  UpdateRecipientStatus(-1);
}

bool TdlgSendMessage::ReadAddressRows() {
  const int field = MessageSendingField();
  QString error;
  TSmtpAddress a;
  if (field != 0) {
    if (!CheckHeaderAddress(QStringLiteral("To"), AddressListComboText(*cmbTo), a, error)) {
      ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
      return false;
    }
    fDisplayedTo = a;
  }
  if (field != 1 && !cmbCc->isHidden()) {
    if (!CheckHeaderAddress(QStringLiteral("Cc"), AddressListComboText(*cmbCc), a, error)) {
      ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
      return false;
    }
    fCc = a;
  }
  for (const auto& [row, address] : {std::pair{QStringLiteral("Bcc"), fBcc}, std::pair{QStringLiteral("sender"),
                                                                                         fSenderOverride}}) {
    if (!CheckHeaderAddress(row, GetSmtpAddressText(address), a, error)) {
      ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
      return false;
    }
  }
  return true;
}

bool TdlgSendMessage::AskDisplayedToAddress() {
  TSmtpAddress chosen;
  if (!AskAddressForCombo(this, *cmbTo, kToAddressList, kDisplayedToPrompt,
                          DisplayedToStart(fSettings.DefaultToAddress), chosen))
    return false;
  fDisplayedTo = chosen;
  fSettings.DefaultToAddress = chosen;
  StoreSettings();
  return true;
}

bool TdlgSendMessage::CheckBeforeSend() {
  if (!ReadAddressRows()) return false;
  if (MessageSendingField() != 0 && IsSmtpAddressEmpty(fDisplayedTo) && fEditMode == 0 &&
      !fSettings.DontShowToAddressWarning) {
    const TMessageAnswer a = ShowUserMessage(TMessageKind::Warning, kToWarning, TMessageButtons::YesNoCancel, this);
    if (a == TMessageAnswer::Cancel) return false;
    if (a == TMessageAnswer::Yes && !AskDisplayedToAddress()) return false;
  }
  if (!fraEditor->CanSendMessage()) return false;
  // A fixed sender (no personalization fields) becomes the profiles' default sender.
  if (!IsSmtpAddressEmpty(fSenderOverride) && !HasPersonalizationFields(GetSmtpAddressText(fSenderOverride)))
    SendingProfiles().DefaultEmailAddress = fSenderOverride;
  return true;
}

bool TdlgSendMessage::ShowPreview(bool Confirm) {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r) return false;
  // A typed field makes the message personalized, one per recipient (the user agreeing):
  // it previews recipient by recipient with their values.
  if (!fraEditor->CheckPersonalization(true)) return false;
  const int perMessage = GetRecipientCountPerMessage();
  if (fEditMode == 0 && perMessage == 1) r->SortMembersForSending(fSettings.SendEmailsOrder);
  r->CheckSourceFileChanged();
  UpdateRecipientStatus(-1);
  TPreviewModes modes;
  modes.CanNavigate = fEditMode == 0 && perMessage == 1;
  modes.ConfirmMode = Confirm;
  const QString caption = QStringLiteral("%1 (%2 Recipients per message)").arg(GetRecipientsText()).arg(perMessage);
  const TXMessage message = fraEditor->MakeMessageForSending();
  return fraEditor->PreviewMessage(modes, message, perMessage, fTotal, caption,
                                   modes.CanNavigate ? &r->PreviewRecipients() : nullptr);
}

bool TdlgSendMessage::ConfirmSending() {
  if (!fSettings.AdminSendingConfirmationMessage.isEmpty()) {
    TSendingProfile p;
    SendingProfiles().ProfileByID(CurrentProfileID(), kAdminRoleProfileID, p);
    const TSmtpAddress sender = IsSmtpAddressEmpty(CurrentSender()) ? p.GetSenderAddress() : CurrentSender();
    const QString confirm =
        SendingConfirmationText(fSettings.AdminSendingConfirmationMessage, GetRecipientsText(), fTotal, sender);
    if (ShowUserMessage(TMessageKind::Question, confirm, TMessageButtons::OKCancel, this) != TMessageAnswer::OK)
      return false;
  }
  const int cap = fSettings.AmazonSmtpMaxRecipPerMessage;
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

bool TdlgSendMessage::SaveMessage(int Kind, bool BuildLater, const QString& GroupFilter, TSendMessageSaved& Saved) {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r) return false;
  const int field = MessageSendingField();
  TSendMessageRecipients rec;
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
  rec.BuildList = [this, r, personalized, fields](int LogIndex) {
    const int count = r->BuildRecipientList(personalized, fields, fSettings.SendEmailsOrder, LogIndex, 0);
    if (count >= 0) UpdateRecipientStatus(GetSendListTable(fDM, 0).RecordCount());
    return count;
  };
  rec.IncrementGroupSentCounts = [r] { r->IncrementGroupSentCounts(); };
  rec.DiscardList = [this] { ClearSendListTable(fDM, 0, false); };
  rec.Beep = fSettings.BeepIfEnabled;
  // An edited task keeps its list; no edit copy is open then.
  if (Kind != kSaveEditedTask) rec.SendListFile = QFileInfo(GetSendListTable(fDM, 0).TableName()).fileName();
  Saved = SaveMessageToSendTasks(fDM, Kind, BuildLater, c, rec);
  if (Saved.Saved) {
    fSaveResult = Saved.SaveResult;
    fSavedTaskIndex = Saved.TaskIndex;
  }
  return Saved.Saved;
}

bool TdlgSendMessage::ScheduledSend() {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r) return false;
  TdlgSendScheduled d(fDM, this);
  d.SetMode(0);
  d.EnableBuildListOption(r->CanBuildRecipientsLater());
  const int source = r->GetRecipientSource();
  const bool orderShown = source == rsAllMembers || source == rsSelectedGroups || source == rsCheckedMembers;
  d.cmbSendOrder->setCurrentIndex(fSettings.SendEmailsOrder);
  d.cmbSendOrder->setEnabled(orderShown);
  const int answer = d.exec();
  if (orderShown && d.cmbSendOrder->currentIndex() >= 0) {
    fSettings.SendEmailsOrder = d.cmbSendOrder->currentIndex();
    StoreSettings();
  }
  if (answer != QDialog::Accepted) return false;
  TSendMessageSaved saved;
  if (!SaveMessage(2, d.BuildListWhenSending(), r->GetGroupFilterText(), saved)) return false;
  if (!d.SaveToTask()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error saving schedule settings"), TMessageButtons::OK, this);
    return false;
  }
  return true;
}

bool TdlgSendMessage::SaveEditedTask() {
  if (!CheckBeforeSend()) return false;
  TSendMessageSaved saved;
  if (!SaveMessage(kSaveEditedTask, false, QString(), saved)) return false;
  fraEditor->SetModified(false);
  fSaved = true;
  return true;
}

void TdlgSendMessage::btnSendClick(int Mode) {
  if (fEditMode == 1 && Mode != 2) {
    if (SaveEditedTask()) accept();
    return;
  }
  if (!CheckBeforeSend()) return;
  if (Mode == 2) {
    QStringList recipients;
    if (MessageSendingField() != 0 && !IsSmtpAddressEmpty(fDisplayedTo)) recipients << GetSmtpAddressText(fDisplayedTo);
    if (!IsSmtpAddressEmpty(fCc)) recipients << GetSmtpAddressText(fCc);
    if (!IsSmtpAddressEmpty(fBcc)) recipients << GetSmtpAddressText(fBcc);
    fraEditor->SendTestMessage(GetRecipientCountPerMessage(), recipients);
    return;
  }
  UpdateRecipientStatus(-1);
  if (fSettings.ShowPreviewBeforeSending && !ShowPreview(true)) return;
  if (!ConfirmSending()) return;
  if (TdlgSendRecipients* r = dlgSendRecipients()) r->CheckSourceFileChanged();
  InternalServerCheck(false);
  setEnabled(false);
  StartSendingLimitPeriods(CurrentMethod(), CurrentDateTime());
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

bool TdlgSendMessage::CanClose() {
  if (!fraEditor->Modified() || fSaved) return true;
  const TMessageAnswer a =
      ShowUserMessage(TMessageKind::Question, QStringLiteral("Do you want to save changes?"),
                      TMessageButtons::YesNoCancel, this);
  if (a == TMessageAnswer::Cancel) return false;
  if (a == TMessageAnswer::Yes) {
    if (fEditMode == 1) return SaveEditedTask();
    fraEditor->SaveMessage(true);
  }
  return true;
}

void TdlgSendMessage::reject() {
  if (CanClose()) QDialog::reject();
}

void TdlgSendMessage::closeEvent(QCloseEvent* Event) {
  if (CanClose()) Event->accept();
  else Event->ignore();
}

void TdlgSendMessage::keyReleaseEvent(QKeyEvent* Event) {
  if (!fraEditor->HostKeyUp(Event)) QDialog::keyReleaseEvent(Event);
}
