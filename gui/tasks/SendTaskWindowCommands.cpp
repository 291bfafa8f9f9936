// The commands of the sending-task window. Each positions tblSendTasks on
// the window's task first.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QUrl>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "gui/memberdb/dlgGroupSelectMultiple.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/dialogs/dlgEditText.h"
#include "gui/sending/SendingProfileCombo.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "gui/controls/RichEditRoutines.h"
#include "messages/editor/LogMessageViewerHooks.h"
#include "gui/messages/fraEditor.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/RecipientListModel.h"
#include "tasks/SendListExport.h"
#include "tasks/SendListFills.h"
#include "tasks/SendTaskEditing.h"
#include "tasks/SendTaskMaintenance.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskStart.h"
#include "tasks/SendingReportOutput.h"
#include "tasks/TaskServices.h"
#include "gui/tasks/dlgSendTaskBatchProcess.h"
#include "gui/tasks/SaveRecipientsDialog.h"
#include "gui/tasks/dlgSendTaskProperties.h"

namespace {

int TaskInt(TdmML& DM, const char* Field) { return DM.tblSendTasks->FieldByName(QLatin1String(Field))->AsInteger(); }

// An address typed by the user: one line, no NUL, and a valid syntax.
bool AcceptableAddress(const QString& Text) {
  if (Text.contains(QLatin1Char('\r')) || Text.contains(QLatin1Char('\n')) || Text.contains(QChar(0))) return false;
  const TSmtpAddress address = MakeSmtpAddressFromEmail(Text.trimmed(), false);
  return !address.Email.isEmpty() && IsValidEmailAddressSyntax(address.Email);
}

// Edits the current row of Table by Fill; an error is logged under Routine
// and gives false.
bool WriteRow(TLORNEXTable& Table, const char* Routine, const std::function<void(TLORNEXTable&)>& Fill) {
  try {
    EditRecord(Table, Fill);
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(QLatin1String(Routine), QStringLiteral("Error: ") + ExceptionMessage(E));
    return false;
  }
}

void InvalidAddress(QWidget* Owner) {
  ShowUserMessage(TMessageKind::Error, QStringLiteral("You have not specified a valid email address."),
                  TMessageButtons::OK, Owner);
}

}  // namespace

void TdlgSendTaskProperties::ConnectCommands() {
  const auto on = [this](const char* Name, auto Slot) {
    connect(Action(QLatin1String(Name)), &QAction::triggered, this, Slot);
  };
  on("actSendNowHeader", [this] { SendNowHeader(); });
  on("actSendNow", [this] { SendNow(false, false); });
  on("actSendToAll", [this] { SendNow(true, false); });
  on("actRestartSending", [this] { SendNow(false, true); });
  on("actPauseSending", [this] { PauseSending(); });
  on("actDeleteTask", [this] { DeleteTask(); });
  on("actClose", [this] { reject(); });
  on("actPrevious", [this] { MoveTask(false); });
  on("actNext", [this] { MoveTask(true); });
  on("actEditMessage", [this] {
    TdmML* db = DB();
    if (db && PositionTask() && EditTaskMessage(*db)) LoadTask();
  });
  on("actSendReportLaunch", [this] { SendingReport(0); });
  on("actSendReportEmail", [this] { SendingReport(1); });
  on("actSendReportSave", [this] { SendingReport(2); });
  on("actSendReportSettings", [this] {
    if (SendingReportSettingsHook.Provided()) SendingReportSettingsHook(this);
    else ShowUserMessage(TMessageKind::Information, QStringLiteral("Sending reports are not available."),
                         TMessageButtons::OK, this);
  });
  on("actPDFProperties", [this] { EditReportProperties(); });
  on("actHelp", [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index49.htm")); });
  on("actShowSendingReport", [this] {
    if (fPages.contains(stpReport)) ShowPage(stpReport);
  });
  on("actForwardLog", [this] { EmailLogFile(this, fLogFile, QStringLiteral("Log for task of %1").arg(fCreateDateText)); });
  on("actSendLogToSupport", [this] { SendSupportRequest(this, fLogFile); });
  on("actSaveMessage", [this] {
    if (fraEditor && fMessageLoaded) fraEditor->SaveToFile();
  });
  on("actPrintMessage", [this] {
    if (CurrentPage() == stpMessage && fraEditor && fMessageLoaded) fraEditor->PrintWithSetup(true);
  });
  on("actPrintChart", [this] { PrintChart(); });
  on("actPrintRecipients", [this] { PrintRecipients(); });
  on("actPrintLog", [this] { PrintLog(); });
  on("actSaveLog", [this] { SaveLog(); });
  on("actAddRecipients", [this] { AddRecipients(); });
  on("actBatchProcessAddresses", [this] { BatchProcessAddresses(); });
  on("actMarkSent", [this] { MarkSelected(raSent); });
  on("actMarkUnsent", [this] { MarkSelected(raUnsent); });
  on("actMarkUndeliverable", [this] { MarkSelected(raUndeliverable); });
  on("actMarkRead", [this] { MarkSelected(raReadMessage); });
  on("actMarkResponded", [this] { MarkSelected(raResponse); });
  on("actMarkPaused", [this] { MarkSelected(raPaused); });
  on("actMarkUnsubscribed", [this] { MarkSelected(raUnsubscribe); });
  on("actSelectAll", [this] {
    if (CurrentPage() == stpRecipients) grdRecipients->selectAll();
    else if (CurrentPage() == stpLog) redLogFile->selectAll();
  });
  on("actCopyToClipboard", [this] {
    if (CurrentPage() == stpRecipients) CopyRecipientsToClipboard();
    else if (CurrentPage() == stpLog) redLogFile->copy();
  });
  on("actEditCurrentRecipient", [this] { EditCurrentRecipient(); });
  on("actMemberProperties", [this] { ViewCurrentRecipientMember(); });
  on("actExportRecipients", [this] { ExportRecipients(); });
  on("actRefreshRecipientStatus", [this] {
    if (!fStatus || !PositionTask()) return;
    fStatus->RefreshCounts(true);
    if (fRecipientModel) fRecipientModel->Refresh();
    UpdateRecipientLabels();
  });
  for (const char* name : {"actPropertiesTab", "actMessageTab", "actRecipientsTab", "actLogTab"}) {
    QAction* view = Action(QLatin1String(name));
    connect(view, &QAction::triggered, this, [this, view] {
      ShowPage(view->data().toInt());
      UpdateToolbars();
    });
  }
  for (QAction* a : {Action(QStringLiteral("actMarkSent")), Action(QStringLiteral("actMarkUnsent")),
                     Action(QStringLiteral("actMarkUndeliverable")), Action(QStringLiteral("actMarkRead")),
                     Action(QStringLiteral("actMarkResponded")), Action(QStringLiteral("actMarkPaused")),
                     Action(QStringLiteral("actMarkUnsubscribed")), Action(QStringLiteral("actCopyToClipboard"))})
    grdRecipients->addAction(a);
  grdRecipients->addAction(Action(QStringLiteral("actRefreshRecipientStatus")));
  connect(btnRenameTask, &QPushButton::clicked, this, [this] { RenameTask(); });
  connect(btnEditSched, &QPushButton::clicked, this, [this] {
    TdmML* db = DB();
    if (db && PositionTask() && EditTaskSchedule(*db)) LoadTask();
  });
  connect(btnSendingProfile, &QPushButton::clicked, this, [this] {
    const int id = GetSelectedSendingProfileIDInCombo(cmbSendingProfile);
    if (id <= 0) return;
    SendingProfiles().EditProfile(id);
    AddSendingProfilesToCombo(SendingProfiles(), cmbSendingProfile, true, -1);
  });
  connect(cmbSendingProfile, qOverload<int>(&QComboBox::activated), this, [this] { ChangeProfile(); });
  connect(btnShowRecipients, &QPushButton::clicked, this, [this] { ChangeTableLessRecipients(); });
  connect(btnUpdateCounts1, &QPushButton::clicked, this, [this] { UpdateCounts(); });
  connect(btnUpdateCounts2, &QPushButton::clicked, this, [this] { UpdateCounts(); });
  connect(btnToggleChart, &QPushButton::clicked, this, [this] { ToggleChart(); });
  connect(edtFindLog, &QLineEdit::returnPressed, this, [this] { FindInLog(); });
  connect(edtFindLog, &QLineEdit::textChanged, this, [this] { fSearchFromStart = true; });
  connect(btnFindLog, &QPushButton::clicked, this, [this] { FindInLog(); });
  connect(cmbReportPage, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    if (CurrentPage() == stpReport) PaintReportPage();
  });
  edtMessageSender->installEventFilter(this);
  connect(cmbRecipientView, qOverload<int>(&QComboBox::activated), this, [this](int View) { ChangeRecipientView(View); });
  connect(cbxRecipientsFilter, &QListWidget::itemChanged, this, [this] { ApplyRecipientFilter(); });
  connect(edtFindRecipients, &QLineEdit::returnPressed, this, [this] { ApplyRecipientFilter(); });
  connect(edtFindRecipients, &QLineEdit::textChanged, this, [this](const QString& Text) {
    if (Text.isEmpty()) ApplyRecipientFilter();
  });
}

bool TdlgSendTaskProperties::SendNowHeader() {
  TdmML* db = DB();
  if (!db || !PositionTask()) return false;
  const int total = TaskInt(*db, "RecipientTotalExSkipped");
  if (total >= 0 && TaskInt(*db, "RecipientSentSuccess") >= total) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("This message task has already been sent to all its recipients."),
                    TMessageButtons::OK, this);
    return false;
  }
  return SendNow(false, false);
}

bool TdlgSendTaskProperties::SendNow(bool ClearBatchSize, bool AllowResend) {
  TdmML* db = DB();
  if (!db || !PositionTask()) return false;
  SaveCounts();
  PositionTask();
  const bool started = StartCurrentSendingTask(*db, ClearBatchSize, AllowResend, true);
  if (started && fServices.CommenceTimer) fServices.CommenceTimer();
  accept();
  return started;
}

bool TdlgSendTaskProperties::PauseSending() {
  TdmML* db = DB();
  if (!db || !PositionTask()) return false;
  PauseCurrentSendingTask(*db, QString());
  LoadTask();
  return true;
}

bool TdlgSendTaskProperties::DeleteTask() {
  TdmML* db = DB();
  if (!fGrid || !db || !PositionTask()) return false;
  const int status = TaskInt(*db, "Status");
  if (status != 5 && status != 13 &&
      ShowUserMessage(TMessageKind::Question, QStringLiteral("Are you sure you want to delete the current sending task?"),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return false;
  // The list is closed before its files go.
  CloseTask();
  if (!PositionTask()) return false;
  if (fGrid->BeforeDelete) fGrid->BeforeDelete();
  const bool bulk = db->BulkOperation;
  db->BulkOperation = true;
  bool deleted = false;
  try {
    deleted = DeleteCurrentSendingTask(*db, true, true);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("actDeleteTaskExecute"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  db->BulkOperation = bulk;
  if (fGrid->AfterDelete) fGrid->AfterDelete();
  if (!deleted)
    ShowUserMessage(TMessageKind::Information, QStringLiteral("The task could not be deleted."), TMessageButtons::OK,
                    this);
  accept();
  return deleted;
}

bool TdlgSendTaskProperties::MoveTask(bool Forward) {
  if (!fGrid || !fGrid->Move) return false;
  SaveCounts();
  for (;;) {
    const int next = fGrid->Move(Forward);
    if (next < 0) break;
    // The task being sent is passed over.
    if (next == TaskServices().ActiveSendingTaskID()) continue;
    fTaskID = next;
    if (!LoadTask()) break;
    return true;
  }
  reject();
  return false;
}

bool TdlgSendTaskProperties::RenameTask() {
  TdmML* db = DB();
  if (!db || !PositionTask()) return false;
  QString name = db->tblSendTasks->FieldByName("TaskName")->AsString();
  if (name.isEmpty()) name = GetSendTaskDefaultName(*db);
  if (!EditTextCompact(QStringLiteral("Task Name"), QStringLiteral("Specify a display name for the task"), name))
    return false;
  // One line, as long as the task writers keep a name.
  name = name.simplified().left(50);
  if (!PositionTask() || !WriteRow(*db->tblSendTasks, "btnRenameTaskClick", [&](TLORNEXTable& t) {
        t.FieldByName("TaskName")->SetAsString(name);
      })) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered updating the task name"),
                    TMessageButtons::OK, this);
    return false;
  }
  LoadTask();
  return true;
}

bool TdlgSendTaskProperties::ChangeProfile() {
  TdmML* db = DB();
  if (!db || !PositionTask()) return false;
  CheckNewSendingProfileInCombo(cmbSendingProfile);
  const int id = GetSelectedSendingProfileIDInCombo(cmbSendingProfile);
  bool changed = false;
  if (id > 0 && id != TaskInt(*db, "SendMethod")) {
    changed = WriteRow(*db->tblSendTasks, "cmbSendingProfileChange",
                       [&](TLORNEXTable&) { SetTaskSendingProfileID(*db, id); });
  }
  LoadProperties();
  return changed;
}

bool TdlgSendTaskProperties::ChangeSender() {
  TdmML* db = DB();
  if (!db || !PositionTask()) return false;
  const QString old = GetSmtpAddressText(GetCurrentTaskSenderAddress(*db));
  QString text = old;
  if (!EditTextCompact(QStringLiteral("Sender"), QStringLiteral("Specify the sender/reply address for this task:"),
                       text))
    return false;
  text = text.trimmed();
  if (text.isEmpty() || text == old) return false;
  if (!AcceptableAddress(text)) {
    InvalidAddress(this);
    return false;
  }
  if (!PositionTask() || !WriteRow(*db->tblSendTasks, "edtMessageSenderDblClick", [&](TLORNEXTable&) {
        SetTaskSenderOverride(*db, MakeSmtpAddressFromEmail(text, false));
      }))
    return false;
  LoadProperties();
  return true;
}

bool TdlgSendTaskProperties::UpdateCounts() {
  if (fActiveTable) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("Recipient counts cannot be updated while sending for this task is in progress."),
                    TMessageButtons::OK, this);
    return false;
  }
  if (!PositionTask() || !fHasRecipientTable) return false;
  if (!fRecipientsLoaded) LoadRecipients(true);
  else fStatus->RefreshCounts(false);
  if (!fRecipientsLoaded) return false;
  SaveCounts();
  if (fRecipientModel) fRecipientModel->Refresh();
  UpdateRecipientLabels();
  LoadProperties();
  return true;
}

bool TdlgSendTaskProperties::AddRecipients() {
  TdmML* db = DB();
  if (!db || !fStatus || !fRecipientsLoaded || fActiveTable || !PositionTask()) return false;
  AddToDebugLog(QStringLiteral("actAddRecipientsExecute"), QStringLiteral("Table: ") + fStatus->List().Name());
  if (db->tblSendTasks->FieldByName("IsPersonalized")->AsBoolean() &&
      ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("The message of this sending tasks contains personalization fields.  These fields "
                                     "may not be specified for your added recipients.\n\nAre you sure you want to "
                                     "continue?"),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return false;
  const bool sms = IsCurrentTaskSMS(*db);
  QStringList lines;
  if (!EditEntryList(this, QStringLiteral("Add Recipients"), 256, lines, QString(),
                     sms ? QStringLiteral("Specify phone numbers to add to the current sending task:")
                         : QStringLiteral("Specify e-mail addresses to add to the current sending task:")))
    return false;
  if (lines.isEmpty()) return false;
  TSendListFillOptions options;
  options.ShowErrors = true;
  options.Kind = sms ? rkSms : rkEmail;
  bool added = false;
  try {
    added = AddToSendListFromStrings(*db, 0, lines, false, options);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("actAddRecipientsExecute"), QStringLiteral("Error: ") + ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(E), TMessageButtons::OK, this);
  }
  PositionTask();
  fStatus->UpdateRecipientsTabCounts(false, false);
  fRecipientModel->Refresh();
  UpdateRecipientLabels();
  fPropertiesLoaded = false;
  return added;
}

bool TdlgSendTaskProperties::BatchProcessAddresses() {
  if (!fStatus || !fRecipientsLoaded || fActiveTable || !PositionTask()) return false;
  AddToDebugLog(QStringLiteral("actBatchProcessAddressesExecute"), QStringLiteral("Table: ") + fStatus->List().Name());
  if (!::BatchProcessAddresses(this, *fStatus, false)) return false;
  PositionTask();
  fStatus->UpdateRecipientsTabCounts(false, false);
  SaveCounts();
  fRecipientModel->Refresh();
  UpdateRecipientLabels();
  fPropertiesLoaded = false;
  return true;
}

QList<TBookmark> TdlgSendTaskProperties::SelectedRecipients() const {
  QList<TBookmark> marks;
  if (!fStatus || !grdRecipients->selectionModel()) return marks;
  QList<int> rows;
  for (const QModelIndex& i : grdRecipients->selectionModel()->selectedRows()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  TLORNEXGridDataSet positions(fStatus->List());
  for (int row : rows) {
    positions.SetRecNo(row);
    marks << fStatus->List().GetBookmark();
  }
  return marks;
}

bool TdlgSendTaskProperties::MarkSelected(int RecipientAction) {
  if (!fStatus || !fRecipientsLoaded || !PositionTask()) return false;
  const QList<TBookmark> selection = SelectedRecipients();
  if (selection.isEmpty()) return false;
  const bool done = fStatus->SetSendStatusOfSelectedAddresses(RecipientAction, selection, false);
  fRecipientModel->Refresh();
  UpdateRecipientLabels();
  UpdateToolbars();
  fPropertiesLoaded = false;
  return done;
}

bool TdlgSendTaskProperties::ViewCurrentRecipientMember() {
  if (!fStatus || !fRecipientsLoaded || !fServices.ShowMember) return false;
  const QList<TBookmark> selection = SelectedRecipients();
  if (selection.isEmpty()) return false;
  TLORNEXTable& list = fStatus->List();
  list.GotoBookmark(selection.last());
  const QString address = list.FieldByName("Email")->AsString();
  AddToDebugLog(QStringLiteral("actMemberPropertiesExecute"), QStringLiteral("Table: ") + list.Name());
  if (address.isEmpty()) return false;
  fServices.ShowMember(address, this);
  return true;
}

bool TdlgSendTaskProperties::EditCurrentRecipient() {
  if (!fStatus || !fRecipientsLoaded || fActiveTable || !PositionTask()) return false;
  const QList<TBookmark> selection = SelectedRecipients();
  if (selection.isEmpty()) return false;
  TLORNEXTable& list = fStatus->List();
  list.GotoBookmark(selection.last());
  TSmtpAddress address;
  address.Name = list.FieldByName("FullName")->AsString();
  address.Email = list.FieldByName("Email")->AsString();
  QString text = GetSmtpAddressText(address);
  if (!EditTextCompact(QStringLiteral("Edit Recipient"), QStringLiteral("Update email address of recipient"), text))
    return false;
  if (!AcceptableAddress(text)) {
    InvalidAddress(this);
    return false;
  }
  const TSmtpAddress changed = MakeSmtpAddressFromEmail(text.trimmed(), false);
  list.GotoBookmark(selection.last());
  if (!WriteRow(list, "actEditCurrentRecipientExecute", [&](TLORNEXTable& t) {
        t.FieldByName("Email")->SetAsString(changed.Email);
        t.FieldByName("FullName")->SetAsString(changed.Name);
      }))
    return false;
  fRecipientModel->Refresh();
  return true;
}

bool TdlgSendTaskProperties::ExportRecipients() {
  TdmML* db = DB();
  if (!db || !fStatus || !fRecipientsLoaded || !PositionTask()) return false;
  TRecipientStatusFlags flags;
  flags.TaskSending = fActiveTable;
  // Result statuses read as such only while their lists are known.
  flags.ShowResults = (fStatus->UndeliverableKnown() || fStatus->UndeliverableMarkedByHand()) &&
                      (fStatus->ResponsesKnown() || fStatus->ResponseMarkedByHand());
  // The window is disabled while the chosen file is written.
  const bool wasEnabled = isEnabled();
  const TSaveRecipientsDialog ask = [this](QWidget* Parent, QString& FileName, int& Kind) {
    const bool chosen = fServices.SaveRecipientsDialog ? fServices.SaveRecipientsDialog(Parent, FileName, Kind)
                                                       : ShowSaveRecipientsDialog(Parent, FileName, Kind);
    if (chosen) setEnabled(false);
    return chosen;
  };
  const bool saved = SaveCurrentSendTaskRecipientsToFile(*db, fStatus->Which(), this, ask, flags);
  setEnabled(wasEnabled);
  fRecipientModel->Refresh();
  return saved;
}

void TdlgSendTaskProperties::CopyRecipientsToClipboard() {
  if (!fStatus) return;
  const QList<TBookmark> selection = SelectedRecipients();
  QStringList lines;
  TLORNEXTable& list = fStatus->List();
  for (const TBookmark& mark : selection) {
    if (!list.BookmarkValid(mark)) continue;
    list.GotoBookmark(mark);
    const QString name = list.FieldByName("FullName")->AsString();
    lines << (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + QLatin1Char('<') +
                 list.FieldByName("Email")->AsString() + QLatin1Char('>');
  }
  if (!lines.isEmpty()) QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

bool TdlgSendTaskProperties::ChangeTableLessRecipients() {
  TdmML* db = DB();
  if (!db || !PositionTask() || TaskInt(*db, "Status") == 13) return false;
  if (TaskInt(*db, "MessageType") != 3) {
    const QString stored = db->tblSendTasks->FieldByName("SendTableFile")->AsString();
    if (!IsCreateFromRecipients(stored)) return false;
    // The groups the list is built from when sending starts.
    bool exclude = false;
    QString groups = ParseCreateFromRecipients(stored, exclude);
    if (!ShowGroupSelectMultipleDialog(*db, this, groups, exclude,
                                       QStringLiteral("Select the Groups the message will be sent to:")))
      return false;
    const TCreateFromChange change =
        ChangeCreateFromRecipients(stored, groups, exclude, db->DatabaseProperties.DBRecords);
    if (!change.Changed) return false;
    if (!PositionTask() || !WriteRow(*db->tblSendTasks, "btnShowRecipientsClick", [&](TLORNEXTable& t) {
          t.FieldByName("SendTableFile")->SetAsString(change.SendTableFile);
          t.FieldByName("DisplayRecipients")->SetAsString(change.DisplayRecipients);
          t.FieldByName("RecipientTotal")->SetAsInteger(change.RecipientTotal);
        }))
      return false;
    LoadTask();
    return true;
  }
  QString text = db->tblSendTasks->FieldByName("SendCustomToRecip")->AsString();
  text.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  text = text.trimmed();
  if (!EditTextCompact(QStringLiteral("Message Recipient"), QStringLiteral("The recipient for the current task:"), text))
    return false;
  if (text.trimmed().isEmpty() || !AcceptableAddress(text)) {
    InvalidAddress(this);
    return false;
  }
  if (!PositionTask() || !WriteRow(*db->tblSendTasks, "btnShowRecipientsClick", [&](TLORNEXTable& t) {
        t.FieldByName("SendCustomToRecip")->SetAsString(text.trimmed());
      }))
    return false;
  LoadTask();
  return true;
}

bool TdlgSendTaskProperties::SaveLog() {
  if (!fLogLoaded) LoadLog();
  if (!fLogLoaded) return false;
  QString file;
  SaveRichEditToFile(redLogFile, QStringLiteral("Save Log to File"), QStringLiteral("Log.txt"), file);
  return !file.isEmpty();
}

bool TdlgSendTaskProperties::SendingReport(int Kind) {
  TdmML* db = DB();
  if (!db || !PositionTask()) return false;
  const QString table = db->tblSendTasks->FieldByName("SendTableFile")->AsString();
  const QString refusal = SendingReportRefusal(fActiveTable, table);
  if (!refusal.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, refusal, TMessageButtons::OK, this);
    return false;
  }
  if (!SendingReportOutputHook.Provided()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Sending reports are not available."),
                    TMessageButtons::OK, this);
    return false;
  }
  const QString logs = db->DatabaseFolder() + QStringLiteral("/SendLogs");
  QString path;
  if (Kind == 2) {
    const QString suggested = logs + QStringLiteral("/Sending Report.pdf");
    if (fServices.AskReportFile) {
      path = fServices.AskReportFile(this, suggested);
    } else {
      QFileDialog dialog(this, QStringLiteral("Save Report"), logs, QStringLiteral("Adobe Acrobat (*.pdf)"));
      dialog.setObjectName(QStringLiteral("dlgSaveReport"));
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setDefaultSuffix(QStringLiteral("pdf"));
      dialog.selectFile(suggested);
      if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().first();
    }
    if (path.isEmpty()) return false;
  } else {
    if (!QDir().mkpath(logs)) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Directory not created: ") + logs, TMessageButtons::OK, this);
      return false;
    }
    path = SendingReportPath(fLogFile, logs, CurrentDateTime());
    if (path.isEmpty()) return false;
  }
  if (!fRecipientsLoaded && fHasRecipientTable) LoadRecipients(true);
  else if (fStatus) fStatus->RefreshCounts(false);
  PositionTask();
  TSendingReportRequest request;
  request.Window = this;
  request.FileName = path;
  ReportInformation(request.Title, request.Subject, request.Author);
  const bool written = SendingReportOutputHook(request);
  if (written) {
    if (Kind == 0) {
      const bool opened = fServices.OpenFile ? fServices.OpenFile(path)
                                             : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
      if (!opened) AddToDebugLog(QStringLiteral("actSendReportLaunchExecute"), QStringLiteral("Not opened: ") + path);
    } else if (Kind == 1) {
      if (!fServices.EmailFile || !fServices.EmailFile(path, QStringLiteral("Sending Report: ") + request.Title))
        AddToDebugLog(QStringLiteral("actEmailSendingReportExecute"), QStringLiteral("Not sent: ") + path);
    }
  }
  // The report changed the list's filter.
  if (CurrentPage() == stpRecipients) LoadRecipients(false);
  else fRecipientsLoaded = false;
  return written;
}

void TdlgSendTaskProperties::ReportInformation(QString& Title, QString& Subject, QString& Author) {
  TdmML* db = DB();
  Title.clear();
  if (db && PositionTask()) {
    Title = db->tblSendTasks->FieldByName("TaskName")->AsString();
    if (Title.isEmpty()) Title = GetSendTaskDefaultName(*db);
  }
  Subject = edtSubject->text();
  Author = fReportInfoEdited ? fReportAuthor : edtMessageSender->text();
}

bool TdlgSendTaskProperties::EditReportProperties() {
  if (!DB() || !PositionTask()) return false;
  if (!SendingReportPropertiesHook.Provided()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Sending reports are not available."),
                    TMessageButtons::OK, this);
    return false;
  }
  QString title, subject, author;
  ReportInformation(title, subject, author);
  if (!SendingReportPropertiesHook(this, title, author, subject)) return false;
  fReportAuthor = author;
  fReportInfoEdited = true;
  return true;
}

void TdlgSendTaskProperties::PaintReportPage() {
  if (CurrentPage() != stpReport || fActiveTable) return;
  if (!SendingReportOutputHook.Provided()) {
    lblReportNote->setText(QStringLiteral("Sending reports are not available."));
    return;
  }
  if (!fRecipientsLoaded && fHasRecipientTable) LoadRecipients(false);
  else if (fStatus) fStatus->RefreshCounts(false);
  const QString page = cmbReportPage->currentText();
  const int statusClass = page == QLatin1String("Respondents")     ? rcResponded
                          : page == QLatin1String("Unsubscribers") ? rcUnsubscribed
                          : page == QLatin1String("Bounces")       ? rcUndeliverable
                                                                   : -1;
  UpdateRecipientsListFilterEx(statusClass, true);
  TSendingReportRequest request;
  request.Window = this;
  request.Page = page;
  request.PaintArea = pnlReport;
  lblReportNote->clear();
  SendingReportOutputHook(request);
  pnlReport->update();
  fRecipientsLoaded = false;
}
