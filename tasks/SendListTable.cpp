#include "tasks/SendListTable.h"

#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/SqlText.h"
#include "memberdb/TableMaintenance.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXFieldDefs.h"
#include "tableengine/sql/LORNEXIndexDefs.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/TaskServices.h"

namespace {

const QString kTag = QStringLiteral("CreateOrLoadSendMailTable");

QString TablePath(TLORNEXTable& Table) { return AddTrailingBackslash(Table.DatabaseName()) + Table.TableName(); }

void CreateList(TdmML& DM, TLORNEXTable& Table) {
  CreateSendTableFieldAndIndexDefs(DM, &Table == DM.tblSendList_Send.get() ? 1 : 0);
  CreateOrAlterTable(Table, kSendListUserVersion, QString(), false, -1, true);
}

// The old status codes of a list below version 1501: 6 undeliverable, 9 failed.
void ConvertOldStatusCodes(TdmML& DM, TLORNEXTable& Table) {
  const QString path = SqlName(TablePath(Table));
  for (const auto& [to, from] : {std::pair{4, 6}, std::pair{2, 9}}) {
    const QString sql = "UPDATE " + path + QStringLiteral(" SET SendStatus=%1 WHERE SendStatus=%2").arg(to).arg(from);
    if (DM.ExecuteSQLQuery(sql, &Table, 0, QString(), QString(), false) != TSqlResult::Done)
      throw EError(QStringLiteral("The send list's status codes could not be converted"));
  }
}

void OpenList(TdmML& DM, int Which, TLORNEXTable& Table) {
  const std::uint16_t version = Table.GetUserMajorVersion();
  if (version < kSendListUserVersion) UpgradeSendListTable(DM, Which);
  try {
    Table.Open();
  } catch (const std::exception& e) {
    if (!ExceptionMessage(e).contains(QLatin1String("'BatchID'"))) throw;
    UpgradeSendListTable(DM, Which);
    Table.Open();
  }
  if (version < kSendListNewStatusVersion) ConvertOldStatusCodes(DM, Table);
}

}  // namespace

TLORNEXTable& GetSendListTable(TdmML& DM, int Which) { return Which == 1 ? *DM.tblSendList_Send : *DM.tblSendList_Edit; }

QString SendListSqlName(TdmML& DM, int Which) { return SqlName(TablePath(GetSendListTable(DM, Which))); }

void LogSendListTable(const QString& Routine, TdmML& DM, int Which) {
  AddToDebugLog(Routine, "Table: " + GetSendListTable(DM, Which).Name());
}

void CreateSendTableFieldAndIndexDefs(TdmML& DM, int Which) {
  TLORNEXTable& t = GetSendListTable(DM, Which);
  TLORNEXFieldDefs& fields = t.FieldDefs();
  TLORNEXIndexDefs& indexes = t.IndexDefs();
  fields.Clear();
  indexes.Clear();
  fields.Add(QStringLiteral("Index"), ftAutoInc);
  fields.Add(QStringLiteral("Email"), ftString, 80);
  fields.Add(QStringLiteral("FullName"), ftString, 50);
  fields.Add(QStringLiteral("PersonalizedFields"), ftMemo);
  fields.Add(QStringLiteral("SendStatus"), ftInteger);
  fields.Add(QStringLiteral("BatchID"), ftInteger);
  fields.Add(QStringLiteral("UserID"), ftInteger);
  fields.Add(QStringLiteral("Date"), ftDateTime);
  const TIndexCompression compression = DM.CompressIndexes ? icFull : icNone;
  const bool duplicates =
      TaskServices().AllowDuplicateEmailAddresses() && TaskServices().SendToDuplicateEmailAddresses();
  indexes.Add(QString(), QStringLiteral("Index"), ixPrimary | ixUnique, QString(), compression);
  indexes.Add(QStringLiteral("ByEmail"), QStringLiteral("Email"),
              duplicates ? TIndexOptions(ixCaseInsensitive) : TIndexOptions(ixUnique | ixCaseInsensitive), QString(),
              compression);
  indexes.Add(QStringLiteral("ByBatchID"), QStringLiteral("BatchID"), 0, QString(), compression);
  indexes.Add(QStringLiteral("BySendStatus"), QStringLiteral("SendStatus"), 0, QString(), compression);
  indexes.Add(QStringLiteral("ByUserID"), QStringLiteral("UserID"), 0, QString(), compression);
}

QString CreateOrLoadSendMailTable(TdmML& DM, int Which, const QString& FilePath, bool Exclusive) {
  LogSendListTable(kTag, DM, Which);
  TLORNEXTable& t = GetSendListTable(DM, Which);
  const bool generated = FilePath.isEmpty();
  const bool isNew = generated || !QFileInfo::exists(FilePath);
  QString path = generated ? MakeUniqueFileName(AddTrailingBackslash(DM.DatabaseFolder()) + kSendListTemplateName,
                                                QStringLiteral("_"), 0)
                           : FilePath;
  try {
    t.Close();
    t.SetIndexFieldNames(QString());
    t.SetIndexName(QString());
    t.SetExclusive(Exclusive);
    t.SetTableName(path);
    if (isNew) {
      bool created = true;
      try {
        CreateList(DM, t);
      } catch (const std::exception& e) {
        AddToDebugLog(kTag, "Create table: " + ExceptionMessage(e));
        // A generated name another copy took meanwhile is left to it: the
        // list gets the next free name. A name the caller gave is replaced.
        if (generated) {
          path = MakeUniqueFileName(path, QStringLiteral("_"), 0);
          t.SetTableName(path);
        } else {
          try {
            t.DeleteTable();
          } catch (...) {
          }
        }
        try {
          CreateList(DM, t);
        } catch (...) {
          created = false;
          AddToDebugLog(kTag, QStringLiteral("Create table: False"));
          throw;
        }
      }
      if (created) AddToDebugLog(kTag, QStringLiteral("Create table: True"));
    }
    OpenList(DM, Which, t);
    t.SetFiltered(false);
    return path;
  } catch (const std::exception& e) {
    const QString message = ExceptionMessage(e);
    if (!message.contains(QLatin1String("Missing table name")) && isNew)
      ShowUserMessage(TMessageKind::Warning, "An error was encountered creating your temporary tables: " + message);
    else
      AddToDebugLog(kTag, message + ": " + path + " - " + t.TableName());
    return QString();
  }
}

void CloseSendListTable(TdmML& DM, int Which, bool DeleteFiles) {
  TLORNEXTable& t = GetSendListTable(DM, Which);
  try {
    t.Close();
    if (DeleteFiles && t.Exists()) t.DeleteTable();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("CloseSendListTable"), "Error: " + ExceptionMessage(e));
  }
}

void UpgradeSendListTable(TdmML& DM, int Which) {
  const QString tag = QStringLiteral("UpgradeSendListTable");
  AddToDebugLog(tag, QStringLiteral("_UpdateSendTableToCurrent (SLOW)"));
  TLORNEXTable& t = GetSendListTable(DM, Which);
  try {
    t.Close();
    UpgradeTable(t, {});
    CreateSendTableFieldAndIndexDefs(DM, Which);
    CreateOrAlterTable(t, kSendListUserVersion, QString(), false, -1, false);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Warning, "An error was encountered updating your database: " + ExceptionMessage(e));
    throw;
  }
}

bool ClearSendListTable(TdmML& DM, int Which, bool ShowErrors) {
  const QString tag = QStringLiteral("ClearSendListTable");
  LogSendListTable(tag, DM, Which);
  TLORNEXTable& t = GetSendListTable(DM, Which);
  try {
    t.EmptyTable();
    return t.IsEmpty();
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Empty table: " + ExceptionMessage(e));
  }
  QString error;
  try {
    SetQueryAbort(false);
    const QString sql = "DELETE FROM " + SqlName(TablePath(t));
    if (DM.ExecuteSQLQuery(sql, &t, 0, QString(), QString(), false) != TSqlResult::Done)
      throw EError(QStringLiteral("Execsql Error"));
    if (!t.IsEmpty()) throw EError(QStringLiteral("Table not empty!"));
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
  }
  MainWindow::HideStatusProgress();
  bool empty = false;
  try {
    empty = t.Active() && t.IsEmpty();
  } catch (...) {
  }
  if (!empty && ShowErrors && !error.isEmpty())
    ShowUserMessage(TMessageKind::Error, "An error was encountered clearing your sending list: " + error);
  return empty;
}
