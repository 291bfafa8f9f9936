#include "gui/sending/sms/dlgSendSMS.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/TextFiles.h"
#include "foundation/TextRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/controls/MenuRoutines.h"
#include "gui/sending/sms/SmsComposer.h"
#include "gui/sending/sms/SmsTestSend.h"
#include "memberdb/HistoryFieldValues.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "messages/RecipientFieldValues.h"
#include "messages/SpellChecker.h"
#include "messages/SpellParser.h"
#include "messages/editor/EditorHooks.h"
#include "gui/messages/LiveSpelling.h"
#include "gui/messages/dlgPreview.h"
#include "gui/messages/frmSpellCheck.h"
#include "gui/messages/frmSpellOptions.h"
#include "gui/messages/personalization/PersonalizationFieldsMenu.h"
#include "messages/editor/personalization/PersonalizationMenu.h"
#include "gui/messages/personalization/dlgConditionalText.h"
#include "gui/messages/personalization/dlgPersonalizationOptions.h"
#include "platform/Clock.h"
#include "sending/SendingProfiles.h"
#include "sending/sms/SmsComposerTexts.h"
#include "sending/sms/SmsHostSettings.h"
#include "sending/sms/SmsText.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientCount.h"
#include "tasks/RecipientFileDialogHooks.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "tasks/SendRecipientsHost.h"
#include "tasks/SendTaskRecord.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "tasks/sendmessage/SmsTaskSave.h"

namespace {

const QString kComposerTag = QStringLiteral("dlgSendSMS");
const QString kRecipientFiles = QStringLiteral("*.csv;*.xls;*.xlsx;*.xlsm;*.xlsb;*.xltx;*.xltm;*.mdb;*.odt;*.adt;*.xscript");
const QString kOpenFilter = QStringLiteral(
    "Text Files (*.txt)|*.txt|Recipient Lists (*.csv;*.xls;*.xlsx;*.xlsm;*.xlsb;*.xltx;*.xltm;*.mdb;*.odt;*.adt;*.xscript)|"
    "*.csv;*.xls;*.xlsx;*.xlsm;*.xlsb;*.xltx;*.xltm;*.mdb;*.odt;*.adt;*.xscript|All Files (*.*)|*.*");
const QString kSaveFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
constexpr int kStatusPollMs = 50;   // how often the status delay is looked at
constexpr int kRecentItems = 10;    // earlier SMS texts offered under "Open Recent"
constexpr int kSmsLogMethod = 2;    // the sending-log rows of SMS

QAction* NewAction(QObject* Parent, const char* Name, const QString& Caption) {
  auto* a = new QAction(Caption, Parent);
  a->setObjectName(QLatin1String(Name));
  return a;
}

int MaxLength() { return SmsHostSettings().MaxLength > 0 ? SmsHostSettings().MaxLength : 160; }

TSmsRecipientKind KindOfSource(int Source) {
  return Source == rsFile || Source == rsCustomList ? TSmsRecipientKind::Numbers : TSmsRecipientKind::Members;
}

}  // namespace

TdlgSendSMS::TdlgSendSMS(TdmML& DM, const TSmsComposerSettings& Settings, QWidget* Owner)
    : QDialog(Owner), fDM(DM), fSettings(Settings) {
  setObjectName(QStringLiteral("dlgSendSMS"));
  setAcceptDrops(true);
  fDateFormat = Settings.DateFormat;
  fCurrentYear = Settings.CurrentYear;
  BuildForm();
  BuildSpelling();
  fTmrStatus = new QTimer(this);
  fTmrStatus->setInterval(kStatusPollMs);
  connect(fTmrStatus, &QTimer::timeout, this, [this] {
    if (fStatusDelay.Fire()) {
      fTmrStatus->stop();
      UpdateStatus();
    }
  });
  UpdateTitle();
}

TdlgSendSMS::~TdlgSendSMS() = default;

void TdlgSendSMS::BuildForm() {
  auto* main = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("mnuMain"));
  main->setMenuBar(bar);

  actSendNow = NewAction(this, "actSendNow", QStringLiteral("Send SMS"));
  actSendScheduled = NewAction(this, "actSendScheduled", QStringLiteral("Scheduled SMS Sending..."));
  actSendTest = NewAction(this, "actSendTest", QStringLiteral("Send Test SMS"));
  actSendToTestRecipient = NewAction(this, "actSendToTestRecipient", QStringLiteral("Send to Test Recipient..."));
  actPreview = NewAction(this, "actPreview", QStringLiteral("Preview"));
  actSaveChanges = NewAction(this, "actSaveChanges", QStringLiteral("Save Changes"));
  actCancel = NewAction(this, "actCancel", QStringLiteral("Cancel"));
  actOpen = NewAction(this, "actOpen", QStringLiteral("Open..."));
  actOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  actSave = NewAction(this, "actSave", QStringLiteral("Save"));
  actSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  actSaveAs = NewAction(this, "actSaveAs", QStringLiteral("Save As..."));
  actPrint = NewAction(this, "actPrint", QStringLiteral("Print..."));
  actCustomText = NewAction(this, "actCustomText", QStringLiteral("Custom Text"));
  actPersonalizeOptions = NewAction(this, "actPersonalizeOptions", QStringLiteral("Options"));
  actHelp = NewAction(this, "actHelp", QStringLiteral("Help"));
  actSendingOptions = NewAction(this, "actSendingOptions", QStringLiteral("Sending Options..."));
  for (QAction* a : {actOpen, actSave}) a->setShortcutContext(Qt::WindowShortcut);
  addAction(actOpen);
  addAction(actSave);

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  file->addAction(actOpen);
  mnuOpenRecent = file->addMenu(QStringLiteral("Open Recent"));
  mnuOpenRecent->setObjectName(QStringLiteral("mnuOpenRecent"));
  file->addAction(actSave);
  file->addAction(actSaveAs);
  file->addSeparator();
  file->addAction(actSendToTestRecipient);
  file->addAction(actPrint);
  file->addSeparator();
  file->addAction(actSendingOptions);
  QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
  tools->setObjectName(QStringLiteral("mnuTools"));

  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QStringLiteral("tbrMain"));
  toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnSend = new QToolButton(toolbar);
  btnSend->setObjectName(QStringLiteral("btnSend"));
  btnSend->setText(QStringLiteral("Send SMS"));
  mnuSend = new QMenu(btnSend);
  mnuSend->setObjectName(QStringLiteral("mnuSend"));
  mnuSend->addAction(actSendNow);
  mnuSend->addAction(actSendScheduled);
  mnuSend->addAction(actSendTest);
  btnSend->setMenu(mnuSend);
  // With one-click sending the button sends; otherwise it only opens its menu.
  btnSend->setPopupMode(fSettings.OneClickSending ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
  toolbar->addWidget(btnSend);
  toolbar->addAction(actSaveChanges);
  toolbar->addAction(actCancel);
  toolbar->addAction(actPreview);
  toolbar->addSeparator();
  auto* personalize = new QToolButton(toolbar);
  personalize->setObjectName(QStringLiteral("btnPersonalize"));
  personalize->setText(QStringLiteral("Personalize"));
  mnuPersonalize = new QMenu(personalize);
  mnuPersonalize->setObjectName(QStringLiteral("mnuPersonalize"));
  personalize->setMenu(mnuPersonalize);
  personalize->setPopupMode(QToolButton::InstantPopup);
  toolbar->addWidget(personalize);
  toolbar->addAction(actCustomText);
  toolbar->addAction(actPersonalizeOptions);
  toolbar->addSeparator();
  toolbar->addAction(actHelp);
  main->addWidget(toolbar);

  auto* toRow = new QHBoxLayout;
  btnTo = new QPushButton(QStringLiteral("To..."), this);
  btnTo->setObjectName(QStringLiteral("btnTo"));
  edtTo = new QLineEdit(this);
  edtTo->setObjectName(QStringLiteral("edtTo"));
  edtTo->setReadOnly(true);
  toRow->addWidget(btnTo);
  toRow->addWidget(edtTo, 1);
  main->addLayout(toRow);
  memMessage = new QPlainTextEdit(this);
  memMessage->setObjectName(QStringLiteral("memMessage"));
  memMessage->setTabChangesFocus(true);
  main->addWidget(memMessage, 1);
  stbStatus = new QStatusBar(this);
  stbStatus->setObjectName(QStringLiteral("stbStatus"));
  stbStatus->setSizeGripEnabled(false);
  lblStatusRecipients = new QLabel(stbStatus);
  lblStatusRecipients->setObjectName(QStringLiteral("lblStatusRecipients"));
  lblStatusCharacters = new QLabel(stbStatus);
  lblStatusCharacters->setObjectName(QStringLiteral("lblStatusCharacters"));
  stbStatus->addWidget(lblStatusRecipients, 1);
  stbStatus->addPermanentWidget(lblStatusCharacters);
  main->addWidget(stbStatus);
  resize(560, 380);

  connect(btnSend, &QToolButton::clicked, this, [this] {
    if (fSettings.OneClickSending) SendClick(false);
  });
  connect(actSendNow, &QAction::triggered, this, [this] { SendClick(false); });
  connect(actSendScheduled, &QAction::triggered, this, [this] { SendClick(true); });
  connect(actSendTest, &QAction::triggered, this, &TdlgSendSMS::SendTestClick);
  connect(actSendToTestRecipient, &QAction::triggered, this, &TdlgSendSMS::SendTestClick);
  connect(actPreview, &QAction::triggered, this, [this] { ShowPreview(false); });
  connect(actSaveChanges, &QAction::triggered, this, &TdlgSendSMS::SaveChangesClick);
  connect(actCancel, &QAction::triggered, this, &TdlgSendSMS::reject);
  connect(actOpen, &QAction::triggered, this, &TdlgSendSMS::OpenClick);
  connect(actSave, &QAction::triggered, this, &TdlgSendSMS::SaveClick);
  connect(actSaveAs, &QAction::triggered, this, &TdlgSendSMS::SaveAsClick);
  connect(actPrint, &QAction::triggered, this, &TdlgSendSMS::PrintClick);
  connect(mnuOpenRecent, &QMenu::aboutToShow, this, &TdlgSendSMS::FillRecentMenu);
  connect(mnuPersonalize, &QMenu::aboutToShow, this, &TdlgSendSMS::FillPersonalizeMenu);
  connect(actCustomText, &QAction::triggered, this, [this] {
    QString block;
    PromptForConditionalText(this, pfgCommon | pfgMember, {}, block);
    if (!block.isEmpty()) InsertText(block);
  });
  connect(actPersonalizeOptions, &QAction::triggered, this,
          [this] { ShowPersonalizationSettings(this, MessageText(), true); });
  connect(actHelp, &QAction::triggered, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("SMS.htm#Sending")); });
  connect(actSendingOptions, &QAction::triggered, this, &TdlgSendSMS::SendingOptionsClick);
  connect(btnTo, &QPushButton::clicked, this, &TdlgSendSMS::ToClick);
  connect(memMessage, &QPlainTextEdit::textChanged, this, &TdlgSendSMS::TextChanged);

  tools->addAction(actSendingOptions);
  tools->addSeparator();
  actSaveChanges->setVisible(false);
  actCancel->setVisible(false);
}

void TdlgSendSMS::BuildSpelling() {
  fSpell = new TSpellChecker(this);
  fSpell->setObjectName(QStringLiteral("AddictSpell"));
  fSpell->AddCustomIgnore(std::make_unique<TSpellCheckIgnorePersonalizationField>());
  new TLiveSpellHighlighter(memMessage->document(), fSpell);
  new TLiveCorrector(memMessage, fSpell);
  actCheckSpelling = NewAction(this, "actCheckSpelling", QStringLiteral("Spelling"));
  actLiveSpellCheck = NewAction(this, "actLiveSpellCheck", QStringLiteral("Live Spell Checking"));
  actLiveSpellCheck->setCheckable(true);
  actAutoCorrectText = NewAction(this, "actAutoCorrectText", QStringLiteral("Auto-Correct Text"));
  actAutoCorrectText->setCheckable(true);
  actSpellingOptions = NewAction(this, "actSpellingOptions", QStringLiteral("Spelling Options..."));
  const auto syncChecks = [this] {
    actLiveSpellCheck->setChecked(fSpell->LiveSpelling());
    actAutoCorrectText->setChecked(fSpell->LiveCorrect());
  };
  connect(fSpell, &TSpellChecker::LiveOptionsChanged, this, syncChecks);
  connect(actCheckSpelling, &QAction::triggered, this, [this] {
    bool stopped = false;
    if (CheckSpelling(stopped) && !stopped)
      ShowUserMessage(TMessageKind::Information, QStringLiteral("The spelling check is complete."),
                      TMessageButtons::OK, this);
  });
  connect(actLiveSpellCheck, &QAction::triggered, this, [this](bool On) { fSpell->SetLiveSpelling(On); });
  connect(actAutoCorrectText, &QAction::triggered, this, [this](bool On) { fSpell->SetLiveCorrect(On); });
  connect(actSpellingOptions, &QAction::triggered, this, [this] { TfrmSpellOptions::Execute(*fSpell, this); });
  QMenu* tools = findChild<QMenu*>(QStringLiteral("mnuTools"));
  tools->addAction(actCheckSpelling);
  tools->addAction(actLiveSpellCheck);
  tools->addAction(actAutoCorrectText);
  tools->addAction(actSpellingOptions);
  syncChecks();
}

TdmMailSend* TdlgSendSMS::MailSend() const {
  return fSettings.MailSend ? fSettings.MailSend() : EditorMailSend();
}

QString TdlgSendSMS::MessageText() const { return SmsMessageText(memMessage->toPlainText()); }

void TdlgSendSMS::SetText(const QString& Text) {
  memMessage->setPlainText(Text);
  fModified = false;
}

void TdlgSendSMS::SetNumbers(const QStringList& Numbers) {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r || Numbers.isEmpty()) return;
  r->SetCustomList(Numbers);
  r->SetRecipientSource(rsCustomList);
}

void TdlgSendSMS::InsertText(const QString& Text) {
  memMessage->insertPlainText(Text);
  memMessage->setFocus();
}

bool TdlgSendSMS::LoadFromCurrentTask() {
  try {
    TLORNEXTable& t = *fDM.tblSendTasks;
    if (!t.Active() || t.IsEmpty()) throw EError(QStringLiteral("Task ID not found"));
    fEditMode = true;
    memMessage->setPlainText(t.FieldByName(QStringLiteral("Body"))->AsString());
    fStart = DateTimeField(t, "NextSend");
    fHasStart = true;
    fDateFormat = t.FieldByName(QStringLiteral("PersonalizedDateFormat"))->AsString();
    fCurrentYear = t.FieldByName(QStringLiteral("PersonalizedDateCurrentYear"))->AsString();
    fDisplayRecipients = t.FieldByName(QStringLiteral("DisplayRecipients"))->AsString();
    fCount = t.FieldByName(QStringLiteral("RecipientTotal"))->AsInteger();
    fTaskFields = GetCurrentTaskList(fDM, "PersonalizedFields");
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered loading your message task: \r\n") + ExceptionMessage(E),
                    TMessageButtons::OK, this);
    return false;
  }
  fModified = false;
  btnSend->setVisible(false);
  actSaveChanges->setVisible(true);
  actCancel->setVisible(true);
  btnTo->setEnabled(false);
  edtTo->setText(fDisplayRecipients);
  UpdateStatus();
  return true;
}

void TdlgSendSMS::UpdateRecipients() {
  if (fEditMode) return;
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r) return;
  r->CalculateRecipientCount(fCount, fEstimated);
  edtTo->setText(r->GetRecipientsCaption(false));
  UpdateStatus();
}

void TdlgSendSMS::UpdateTitle() { setWindowTitle(SmsWindowTitle(MessageText())); }

void TdlgSendSMS::UpdateStatus() {
  TdlgSendRecipients* r = dlgSendRecipients();
  const TSmsRecipientKind kind =
      fEditMode || !r ? TSmsRecipientKind::Numbers : KindOfSource(r->GetRecipientSource());
  lblStatusRecipients->setText(SmsRecipientStatusText(fCount, fEstimated, kind));
  lblStatusCharacters->setText(SmsCharactersText(MessageText(), MaxLength()));
  UpdateTitle();
}

void TdlgSendSMS::TextChanged() {
  fModified = true;
  UpdateTitle();
  // The status follows the text once typing pauses.
  fStatusDelay.Restart();
  fTmrStatus->start();
}

void TdlgSendSMS::RecomputeFields() {
  fFields.clear();
  GetPersonalizationFieldsUsedInMessage(fFields, MessageText(), false, nullptr, false);
  fPersonalized = !fFields.isEmpty();
}

bool TdlgSendSMS::ValidateText() {
  RecomputeFields();
  return ValidateSmsText(MessageText(), fPersonalized, MaxLength());
}

bool TdlgSendSMS::CheckSpelling(bool& Stopped) {
  Stopped = TfrmSpellCheck::Execute(*fSpell, memMessage->document(), this) == TSpellCheckResult::Cancelled;
  return true;
}

bool TdlgSendSMS::ConfirmSending() {
  if (fSettings.CheckSpellingBeforeSending) {
    bool stopped = false;
    CheckSpelling(stopped);
    if (stopped &&
        ShowUserMessage(TMessageKind::Question,
                        QStringLiteral("The spelling check was stopped before it finished. Do you want to send anyway?"),
                        TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
      return false;
  }
  return true;
}

void TdlgSendSMS::SendClick(bool Scheduled) {
  AddToDebugLog(kComposerTag, QStringLiteral("SendClick"));
  if (!ValidateText() || !ConfirmSending()) return;
  if (fSettings.ShowPreviewBeforeSending && !ShowPreview(true)) return;
  const QString confirmation = fSettings.AdminSendingConfirmationMessage.trimmed();
  if (!confirmation.isEmpty()) {
    QString text = confirmation;
    text.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    if (ShowUserMessage(TMessageKind::Question,
                        QStringLiteral("Sending To: %1\r\nCount: %2\r\n\r\n%3").arg(edtTo->text()).arg(fCount).arg(text),
                        TMessageButtons::OKCancel, this) != TMessageAnswer::OK)
      return;
  }
  fModified = false;
  if (Scheduled) {
    TDateTime start = fHasStart ? fStart : CurrentDateTime();
    if (!EditSmsSettings(this, false, true, start)) return;
    fStart = start;
    fHasStart = true;
  }
  if (QueueSms()) accept();
}

bool TdlgSendSMS::QueueSms() {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r) return false;
  TSmsTaskMessage m;
  m.Text = MessageText();
  m.Personalized = fPersonalized;
  m.Fields = fFields;
  m.DateFormat = fDateFormat;
  m.CurrentYear = fCurrentYear;
  m.HasStart = fHasStart;
  m.Start = fStart;
  TSmsQueueRecipients q;
  q.Caption = r->GetRecipientsCaption(false);
  q.SelectedGroups = r->GetSelectedGroups();
  q.Count = fCount;
  const int order = fSettings.SendSMSOrder;
  q.BuildList = [r, m, order](int LogIndex) { return r->BuildRecipientList(m.Personalized, m.Fields, order, LogIndex); };
  q.DiscardList = [this] { ClearSendListTable(fDM, 0, false); };
  q.Beep = fSettings.BeepIfEnabled;
  q.SendListFile = QFileInfo(GetSendListTable(fDM, 0).TableName()).fileName();
  TSendingProfile admin;
  SendingProfiles().ProfileByID(SendingProfiles().AdminProfileID, 0, admin);
  fTaskIndex = QueueSmsTask(fDM, m, q, admin.GetSenderAddress(), CurrentDateTime());
  fQueued = fTaskIndex > 0;
  return fQueued;
}

bool TdlgSendSMS::SaveSMSTaskSettings(bool NewRow) {
  TSmsTaskMessage m;
  m.Text = MessageText();
  RecomputeFields();
  m.Personalized = fPersonalized;
  m.Fields = fFields;
  m.DateFormat = fDateFormat;
  m.CurrentYear = fCurrentYear;
  m.HasStart = fHasStart;
  m.Start = fStart;
  return ::SaveSmsTaskSettings(fDM, NewRow, m, QString(), fCount, edtTo->text(),
                               QFileInfo(GetSendListTable(fDM, 0).TableName()).fileName());
}

void TdlgSendSMS::SaveChangesClick() {
  if (!fEditMode || !ValidateText() || !ConfirmSending()) return;
  if (!SaveSMSTaskSettings(false)) return;
  fModified = false;
  fQueued = true;
  accept();
}

bool TdlgSendSMS::ShowPreview(bool Confirm) {
  RecomputeFields();
  if (fCount == 0) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("You have not specified any recipients for this message."),
                    TMessageButtons::OK, this);
    return false;
  }
  const TSmsHostSettings& host = SmsHostSettings();
  TSendingProfile profile;
  profile.InitSmsProfile();
  SendingProfiles().ProfileByID(kSmsProfileID, kSmsProfileID, profile);
  TSendingSignature signature;
  SendingProfiles().GetSignature(profile.Signature, signature, false);
  const QString sender = host.Sender.isEmpty() ? QStringLiteral("\"Default SMS Account\"") : host.Sender;
  TPreviewModes modes;
  modes.CanNavigate = !fEditMode;
  modes.ConfirmMode = Confirm;
  TdlgPreview dialog(this);
  TdlgSendRecipients* r = dlgSendRecipients();
  if (r && !fEditMode) dialog.SetRecipients(&r->PreviewRecipients());
  const QString text = MessageText();
  dialog.LoadMessage(pkSms, QStringLiteral("Preview SMS Message"), edtTo->text(), fCount, TSmtpAddress(), signature,
                     sender, MakeTextXMessage(QString(), text, QString(), false), fPersonalized && !fEditMode, fFields,
                     {}, fDateFormat, fCurrentYear, modes);
  dialog.SetSmsLimit(MaxLength(), [](const QString& T) { return CountSmsCharacters(T); });
  TSmsPreviewStatistics s;
  s.TaskName = SmsTaskName(text);
  s.Characters = CountSmsCharacters(text);
  s.Recipients = fCount;
  s.Personalized = fPersonalized;
  s.RecipientsPerPost = host.RecipientsPerPost;
  dialog.SetStatisticsLines(SmsPreviewStatisticsLines(s));
  dialog.setWindowTitle(QStringLiteral("Preview SMS Message"));
  return dialog.exec() == QDialog::Accepted;
}

void TdlgSendSMS::SendTestClick() {
  if (!ValidateText()) return;
  TdmMailSend* mail = MailSend();
  if (!mail) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Test sending is not available."), TMessageButtons::OK, this);
    return;
  }
  SendTestSms(this, *mail, MessageText(), QString());
}

void TdlgSendSMS::ToClick() {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (fEditMode || !r) return;
  r->ExecuteRecipientsOnly();
  UpdateRecipients();
}

void TdlgSendSMS::SendingOptionsClick() {
  TDateTime start = fHasStart ? fStart : CurrentDateTime();
  if (!EditSmsSettings(this, true, true, start)) return;
  fStart = start;
  fHasStart = true;
  UpdateStatus();
}

void TdlgSendSMS::OpenFile(const QString& FileName) {
  if (FileExtInList(FileName, kRecipientFiles)) {
    if (fEditMode) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Recipients of an active message cannot be modified."),
                      TMessageButtons::OK, this);
      return;
    }
    TdlgSendRecipients* r = dlgSendRecipients();
    if (r && OpenRecipientFileDialog(FileName) && !LoadedRecipientFileName().isEmpty()) {
      r->SetRecipientSource(rsFile);
      UpdateRecipients();
    }
    return;
  }
  bool ok = false;
  const QStringList lines = ReadTextLines(FileName, &ok);
  if (!ok) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The file could not be opened: ") + FileName,
                    TMessageButtons::OK, this);
    return;
  }
  memMessage->setPlainText(lines.join(QLatin1Char('\n')));
  fFileName = FileName;
  fModified = false;
  UpdateStatus();
}

bool TdlgSendSMS::SaveToFile(const QString& FileName) {
  if (!WriteTextFile(FileName, memMessage->toPlainText())) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The file could not be saved: ") + FileName,
                    TMessageButtons::OK, this);
    return false;
  }
  fFileName = FileName;
  fModified = false;
  return true;
}

void TdlgSendSMS::OpenClick() {
  const QString file = SelectFileToOpen(QStringLiteral("Open"), kOpenFilter, fFileName, QString());
  if (!file.isEmpty()) OpenFile(file);
}

void TdlgSendSMS::SaveClick() {
  if (fFileName.isEmpty()) SaveAsClick();
  else SaveToFile(fFileName);
}

void TdlgSendSMS::SaveAsClick() {
  const QString file = SelectFileToSave(QStringLiteral("Save As"), kSaveFilter, true, QFileInfo(fFileName).path(),
                                        QFileInfo(fFileName).fileName(), QString());
  if (!file.isEmpty()) SaveToFile(file);
}

void TdlgSendSMS::PrintClick() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) memMessage->print(&printer);
}

void TdlgSendSMS::FillRecentMenu() {
  mnuOpenRecent->clear();
  try {
    TLORNEXTable& log = *fDM.tblSendLog;
    log.Refresh();
    int added = 0;
    for (log.Last(); !log.Bof() && added < kRecentItems; log.Prior()) {
      if (log.FieldByName(QStringLiteral("ExtraInt"))->AsInteger() != kSmsLogMethod) continue;
      const QString subject = log.FieldByName(QStringLiteral("Subject"))->AsString();
      const QString body = log.FieldByName(QStringLiteral("Body"))->AsString();
      const QString caption = SmsTaskName(body.isEmpty() ? subject : body);
      QAction* a = mnuOpenRecent->addAction(TruncateText(caption.isEmpty() ? QStringLiteral("(empty)") : caption, 50, true));
      connect(a, &QAction::triggered, this, [this, body, subject] {
        if (body.isEmpty() && subject.isEmpty()) {
          QApplication::beep();
          return;
        }
        memMessage->setPlainText(body.isEmpty() ? subject : body);
      });
      ++added;
    }
  } catch (const std::exception& E) {
    AddToDebugLog(kComposerTag, QStringLiteral("Recent SMS texts: ") + ExceptionMessage(E));
  }
  mnuOpenRecent->setEnabled(true);
}

void TdlgSendSMS::FillPersonalizeMenu() {
  quint8 groups = pfgCommon | pfgMember;
  QStringList list;
  if (fEditMode) {
    groups = pfgCommon | pfgAvailable;
    list = fTaskFields;
  }
  BuildPersonalizationFieldsMenu(
      mnuPersonalize, groups, list, false, true, [this](QAction* Item) { InsertText(Item->statusTip()); },
      [this](QAction* Item) {
        QString text;
        if (MenuItemTag(Item) == kPersonalizeConditionalTextTag)
          PromptForConditionalText(this, pfgCommon | pfgMember, {}, text);
        if (!text.isEmpty()) InsertText(text);
      });
}

void TdlgSendSMS::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (fShown) return;
  fShown = true;
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!fEditMode && r && r->GetRecipientSource() != rsCustomList) {
    // The members selected in a member view of the main window, else everyone.
    const TSendRecipientsHost& host = SendRecipientsHost();
    const int mode = host.ViewMode();
    if (mode >= 4 && mode <= 6 && host.GridBound()) r->SetRecipientSource(rsSelectedGroups);
  }
  UpdateRecipients();
  UpdateStatus();
  fModified = false;
  memMessage->setFocus();
}

bool TdlgSendSMS::CanClose() {
  if (!fModified || fQueued) return true;
  const TMessageAnswer a = ShowUserMessage(TMessageKind::Question, QStringLiteral("Do you want to save changes?"),
                                           TMessageButtons::YesNoCancel, this);
  if (a == TMessageAnswer::Cancel) return false;
  if (a == TMessageAnswer::Yes) {
    if (fEditMode) {
      SaveChangesClick();
      return fQueued;
    }
    SaveClick();
    return !fModified;
  }
  return true;
}

void TdlgSendSMS::reject() {
  if (CanClose()) QDialog::reject();
}

void TdlgSendSMS::closeEvent(QCloseEvent* Event) {
  if (result() == QDialog::Accepted || CanClose()) Event->accept();
  else Event->ignore();
}

void TdlgSendSMS::dragEnterEvent(QDragEnterEvent* Event) {
  if (Event->mimeData()->hasUrls()) Event->acceptProposedAction();
}

void TdlgSendSMS::dropEvent(QDropEvent* Event) {
  for (const QUrl& url : Event->mimeData()->urls()) {
    const QString file = url.toLocalFile();
    if (file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) && !fEditMode) {
      OpenFile(file);
      Event->acceptProposedAction();
      return;
    }
  }
}
