#include "tasks/SendTaskMaintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MainWindowServices.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/TaskServices.h"

namespace {

const QString kDeleteTag = QStringLiteral("DeleteCurrentSendingTask");

TServiceHook<void()> gArchivedNode{"SetShowArchivedTasksNodeHook", "the main window's archived tasks node"};

QString Field(TdmML& DM, const char* Name) { return DM.tblSendTasks->FieldByName(Name)->AsString().trimmed(); }

bool IsCurrentTaskActive(TdmML& DM) {
  const int active = TaskServices().ActiveSendingTaskID();
  return active != 0 && active == DM.tblSendTasks->FieldByName("Index")->AsInteger();
}

QString Canonical(const QString& Folder) { return QDir(Folder).canonicalPath(); }

// The file a stored name or path gives inside Folder; '' when it lies
// elsewhere. With RelativeByName a relative path stands for its name in
// Folder, as the sending run resolves its logs.
QString ConfinedFile(const QString& Stored, const QString& Folder, bool RelativeByName = false) {
  QString s = Stored;
  s.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QFileInfo info(s);
  const QString name = info.fileName();
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) return QString();
  const QString folder = Canonical(Folder);
  if (folder.isEmpty()) return QString();
  if (!s.contains(QLatin1Char('/')) || (RelativeByName && info.isRelative())) return folder + QLatin1Char('/') + name;
  if (!info.isAbsolute() || Canonical(info.absolutePath()) != folder) return QString();
  return folder + QLatin1Char('/') + name;
}

void CloseEditingCopyOf(TdmML& DM, const QString& Path) {
  TLORNEXTable& list = GetSendListTable(DM, 0);
  if (list.Active() && QFileInfo(list.Name()).fileName() == QFileInfo(Path).fileName()) CloseSendListTable(DM, 0, false);
}

void DeleteSendListFiles(TdmML& DM, bool ShowErrors) {
  const QString stored = Field(DM, "SendTableFile");
  if (stored.isEmpty() || IsCreateFromRecipients(stored)) return;
  const QString path = ConfinedFile(stored, DM.DatabaseFolder());
  if (path.isEmpty()) {
    AddToDebugLog(kDeleteTag, QStringLiteral("Left outside the database folder: ") + stored);
    return;
  }
  CloseEditingCopyOf(DM, path);
  const QFileInfo info(path);
  const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
  for (const QString& file : {path, stem + QStringLiteral(".idx"), stem + QStringLiteral(".blb")}) {
    if (!QFileInfo::exists(file) || QFile::remove(file)) continue;
    AddToDebugLog(kDeleteTag, QStringLiteral("Unable to delete: ") + file);
    if (ShowErrors)
      ShowUserMessage(TMessageKind::Warning, QStringLiteral("An error was encountered deleting the file, %1.").arg(file));
  }
}

void DeleteLogFiles(TdmML& DM) {
  const QString stored = Field(DM, "SendLogFile");
  if (stored.isEmpty()) return;
  const QString folder = QDir(DM.DatabaseFolder()).filePath(QStringLiteral("SendLogs"));
  const QString path = ConfinedFile(stored, folder, true);
  const QFileInfo info(path);
  // The mask is the log's own name: a name holding wildcards would reach other files.
  static const QRegularExpression wildcards(QStringLiteral("[*?\\[\\]]"));
  if (path.isEmpty() || info.completeBaseName().contains(wildcards)) {
    AddToDebugLog(kDeleteTag, QStringLiteral("Log left in place: ") + stored);
    return;
  }
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  try {
    DeleteFilesByMask(info.absolutePath(), info.completeBaseName() + QLatin1Char('*') + suffix);
  } catch (const std::exception& e) {
    AddToDebugLog(kDeleteTag, QStringLiteral("Error: ") + ExceptionMessage(e));
  }
}

void DeleteAttachmentFiles(TdmML& DM) {
  if (!DM.tblSendTasks->FieldByName("DeleteAttachments")->AsBoolean()) return;
  QSet<QString> folders;
  for (QString file : GetCurrentTaskList(DM, "Attachments")) {
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    AddToDebugLog(kDeleteTag, QStringLiteral("Flag: ") + file);
    folders.insert(QFileInfo(file).absolutePath());
  }
  // Only the program's own temporary attachment folders go, with their files.
  for (const QString& folder : folders)
    if (!DeleteTemporaryAttachmentsFolder(folder)) AddToDebugLog(kDeleteTag, QStringLiteral("Left in place: ") + folder);
}

}  // namespace

bool ArchiveDeletesSendList(int KeepMaxCount, int RecipientTotal) {
  return KeepMaxCount == 1 || (KeepMaxCount != 0 && KeepMaxCount < RecipientTotal);
}

bool IsOldSendingTaskToDelete(TDateTime CreateDate, bool BodyEmpty, int Status, TDateTime CutOff) {
  if (CreateDate == 0 && BodyEmpty) return true;
  return CreateDate < CutOff && (Status == tsCompleted || Status == tsArchived || Status == tsError);
}

void DeleteSendingTaskFiles(TdmML& DM, bool ShowErrors, bool SendList, bool Logs, bool Attachments) {
  if (SendList) DeleteSendListFiles(DM, ShowErrors);
  try {
    if (Logs) DeleteLogFiles(DM);
    if (Attachments) DeleteAttachmentFiles(DM);
  } catch (const std::exception& e) {
    AddToDebugLog(kDeleteTag, QStringLiteral("Error: ") + ExceptionMessage(e));
  }
}

bool DeleteCurrentSendingTask(TdmML& DM, bool ShowMessage, bool CheckActive) {
  if (CheckActive && IsCurrentTaskActive(DM)) {
    if (ShowMessage)
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("The selected task is currently sending. You must cancel it from the sending "
                                     "progress window before it can be deleted."));
    return false;
  }
  DeleteSendingTaskFiles(DM, true, true, true, true);
  DM.tblSendTasks->Delete();
  return true;
}

bool DeleteSendingTask(TdmML& DM, int TaskIndex, bool ShowMessages) {
  TLORNEXTable& t = *DM.tblSendTasks;
  const bool filtered = t.Filtered();
  const auto restore = qScopeGuard([&] {
    try {
      if (t.Filtered() != filtered) t.SetFiltered(filtered);
    } catch (const std::exception&) {
    }
  });
  try {
    const bool found = TaskIndex < 0 ? !t.IsEmpty() : LocateSendTask(DM, TaskIndex);
    if (!found) throw EError(QStringLiteral("The sending task (%1) could not be found").arg(TaskIndex));
    return DeleteCurrentSendingTask(DM, ShowMessages, false);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("DeleteSendingTask"), QStringLiteral("Error: ") + ExceptionMessage(e));
    if (ShowMessages)
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("An error was encountered deleting your message: ") + ExceptionMessage(e));
    return false;
  }
}

bool DeleteOldSendingTasks(TdmML& DM, int Months) {
  bool cancelled = false;
  try {
    MainWindow::SetOperationCancelled(false);
    const TDateTime cutOff = CurrentDateTime() - Months * 30.0;
    TLORNEXTable& t = *DM.tblSendTasks;
    t.SetFiltered(false);
    // The tasks by Index first: a deletion moves the cursor, the list stays.
    QList<int> tasks;
    for (t.First(); !t.Eof(); t.Next()) tasks << t.FieldByName("Index")->AsInteger();
    const int count = int(tasks.size());
    for (int n = 1; n <= count; ++n) {
      if (!MainWindow::ShowProgress(QStringLiteral("Deleting Sending Tasks"),
                                    QStringLiteral("Deleting old sending task %1").arg(n), n, count, false, true)) {
        cancelled = true;
        break;
      }
      if (!LocateSendTask(DM, tasks[n - 1])) continue;
      if (IsOldSendingTaskToDelete(DateTimeField(t, "TaskCreateDate"), t.FieldByName("Body")->AsString().isEmpty(),
                                   t.FieldByName("Status")->AsInteger(), cutOff))
        DeleteCurrentSendingTask(DM, false, false);
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("DeleteOldSendingTasks"), QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered deleting your old sending tasks: ") + ExceptionMessage(e));
  }
  MainWindow::HideProgress(false);
  return !cancelled;
}

bool ArchiveCurrentSendingTask(TdmML& DM, bool ShowMessage, int KeepMaxCount) {
  if (IsCurrentTaskActive(DM)) {
    if (ShowMessage)
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("The selected task is currently sending. You must cancel it from the sending "
                                     "progress window before it can be archived."));
    return false;
  }
  const int total = DM.tblSendTasks->FieldByName("RecipientTotal")->AsInteger();
  if (ArchiveDeletesSendList(KeepMaxCount, total)) DeleteSendingTaskFiles(DM, ShowMessage, true, false, false);
  if (!ApplySendTaskEvent(DM, TSendTaskEvent::Archived, {})) return false;
  ShowArchivedTasksNode();
  return true;
}

bool UnarchiveCurrentSendingTask(TdmML& DM) {
  if (IsCurrentTaskActive(DM)) throw EError(QStringLiteral("The selected task is currently sending."));
  TLORNEXTable& t = *DM.tblSendTasks;
  const QString list = Field(DM, "SendTableFile");
  if (t.FieldByName("MessageType")->AsInteger() != tmtAutomatedMessage && !list.isEmpty() &&
      !IsCreateFromRecipients(list)) {
    const QString path = ConfinedFile(list, DM.DatabaseFolder());
    if (path.isEmpty() || !QFileInfo::exists(path)) {
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("Your task cannot be un-archived because the recipient list no longer exists!"));
      return false;
    }
  }
  TSendTaskEventArgs args;
  const int total = t.FieldByName("RecipientTotal")->AsInteger();
  args.RecipientsRemain = t.FieldByName("RecipientTotalExSkipped")->AsInteger() < total;
  return ApplySendTaskEvent(DM, TSendTaskEvent::Unarchived, args);
}

bool HasArchivedTasks(TdmML& DM) {
  try {
    TLORNEXTable& t = *DM.tblSendTasks;
    if (!t.Active()) return false;
    if (t.Locate(QStringLiteral("Status"), tsArchived, 0)) return true;
    if (!t.Filtered()) return false;
    t.SetFiltered(false);
    return t.Locate(QStringLiteral("Status"), tsArchived, 0);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("HasArchivedTasks"), QStringLiteral("Error: ") + ExceptionMessage(e));
    return false;
  }
}

void SetShowArchivedTasksNodeHook(std::function<void()> Hook) { gArchivedNode.Set(std::move(Hook)); }

void ShowArchivedTasksNode() {
  if (gArchivedNode.Provided()) gArchivedNode();
}
