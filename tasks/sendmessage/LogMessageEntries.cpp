#include "tasks/sendmessage/LogMessageEntries.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "memberdb/SendHistoryAccessors.h"
#include "sending/mailsend/SendLogFiles.h"
#include "tableengine/sql/DataSet.h"

namespace {

const QString kLogEntriesTag = QStringLiteral("dlgViewLogMessage.DeleteCurrentEntry");

QString Text(TDataSet& T, const char* Name) { return T.FieldByName(QLatin1String(Name))->AsString(); }
int Number(TDataSet& T, const char* Name) { return T.FieldByName(QLatin1String(Name))->AsInteger(); }
TDateTime Date(TDataSet& T) {
  const QVariant v = T.FieldByName(QStringLiteral("Date"))->AsVariant();
  return v.isNull() ? 0 : QDateTimeToDateTime(v.toDateTime());
}
bool HasRecord(TDataSet& T) { return T.Active() && !T.IsEmpty(); }

}  // namespace

bool ReadSendLogEntry(TDataSet& Table, TSendLogEntry& Entry) {
  if (!HasRecord(Table)) return false;
  Entry = TSendLogEntry{};
  Entry.Index = Number(Table, "Index");
  Entry.Date = Date(Table);
  Entry.Recipients = Text(Table, "Recipients");
  Entry.RecipientString = Text(Table, "RecipientString");
  Entry.RecipientCount = Number(Table, "RecipientCount");
  Entry.SenderEmail = Text(Table, "SenderEmail");
  Entry.SenderName = Text(Table, "SenderName");
  Entry.Subject = Text(Table, "Subject");
  Entry.Body = Text(Table, "Body");
  Entry.HTMLFormat = Table.FieldByName(QStringLiteral("HTMLFormat"))->AsBoolean();
  Entry.HTMLBasePath = Text(Table, "HTMLBasePath");
  Entry.Attachments = Text(Table, "Attachments");
  Entry.SendLogFile = Text(Table, "SendLogFile");
  Entry.TaskType = Number(Table, "ExtraInt");
  return true;
}

bool ReadUnknownMessageEntry(TDataSet& Table, TUnknownMessageEntry& Entry) {
  if (!HasRecord(Table)) return false;
  Entry = TUnknownMessageEntry{};
  Entry.Index = Number(Table, "Index");
  Entry.Date = Date(Table);
  Entry.Action = Number(Table, "Action");
  Entry.Email = Text(Table, "Email");
  Entry.FullName = Text(Table, "FullName");
  Entry.Group = Text(Table, "Group");
  Entry.Details = Text(Table, "Details");
  Entry.CustomFields = Text(Table, "CustomFields");
  return true;
}

int CurrentEntryAction(TDataSet& Table) { return HasRecord(Table) ? Number(Table, "Action") : 0; }

QString SendLogsFolderOf(const QString& DatabaseFolder) {
  return IncludeTrailingSlash(DatabaseFolder) + QStringLiteral("SendLogs/");
}

QString ResolveViewerLogFile(const QString& DatabaseFolder, const QString& SendLogFile) {
  if (SendLogFile.trimmed().isEmpty()) return {};
  const QString file = LocateSendLogFile(DatabaseFolder, SendLogFile);
  return QFileInfo(file).isFile() ? QFileInfo(file).absoluteFilePath() : QString();
}

void DeleteLogMessageEntry(TDataSet& Table, int Kind, const QString& DatabaseFolder, const QString& PartsRoot) {
  if (!HasRecord(Table)) throw EError(QStringLiteral("No current entry"));
  if (Kind == lmkSendLog) {
    const QString stored = Text(Table, "SendLogFile");
    if (!stored.trimmed().isEmpty()) {
      const QString file = LocateSendLogFile(DatabaseFolder, stored);
      const QString folder = SendLogsFolderOf(DatabaseFolder);
      if (!QFileInfo::exists(file))
        AddToDebugLog(kLogEntriesTag, QStringLiteral("Log file not found: ") + file);
      else if (!IsFileInsideFolder(file, folder))
        AddToDebugLog(kLogEntriesTag, QStringLiteral("Left outside the send-log folder: ") + file);
      else if (!DeleteSendLogFiles(file, folder))
        throw EError(QStringLiteral("The sending log could not be deleted: ") + file);
    }
  } else if (Kind == lmkUnknownMessage) {
    for (const QString& path : SavedFileListPaths(Text(Table, "CustomFields"))) {
      if (!IsSavedMessagePart(path, PartsRoot)) {
        AddToDebugLog(kLogEntriesTag, QStringLiteral("Left outside the saved-message folder: ") + path);
        continue;
      }
      if (!QFile::remove(path)) throw EError(QStringLiteral("The file could not be deleted: ") + path);
    }
  }
  Table.Delete();
}
