#include "memberdb/MemberFilters.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/DatabaseStateChecksum.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/ListQuery.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/SqlText.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kMarkerRestart = 2147483447;  // 7FFFFF37

int MarkerStep() { return QRandomGenerator::global()->bounded(1, 100); }

// The group-ID text as a clean comma list of integers; '' when an item is
// not one, so that no other text can reach the statement.
QString CleanGroupIDs(const QString& GroupIDs) {
  QStringList ids;
  for (const QString& item : GroupIDs.split(u',')) {
    bool ok = false;
    const int id = item.trimmed().toInt(&ok);
    if (!ok) return QString();
    ids << QString::number(id);
  }
  return ids.join(u',');
}

// The largest value of a marker field of the member table, read through a
// query of its own so that the module's result sets stay as they are.
qint64 LargestMarker(TdmML& DM, const QString& MarkerField) {
  TListQuery query(DM.DBML.get(), QStringLiteral("qryLargestMarker"));
  query.SetSQL(QStringLiteral("SELECT MAX(%1) FROM %2").arg(SqlName(MarkerField), DM.SqlTableName(*DM.tblMain)));
  query.Open();
  const QVariant value = query.Query().Field(0)->AsVariant();
  query.Close();
  return value.isNull() ? 0 : value.toLongLong();
}

// A marker above every one in use: the counter's next, or a step above the
// largest in the table. The counter follows it.
int MarkerAbove(qint64 Largest) {
  int marker = NextFilterMarker();
  if (marker <= Largest) {
    if (Largest > kMarkerRestart) Largest = 0;
    marker = int(Largest) + MarkerStep();
    CurrentSearchFilterValue() = marker;
  }
  return marker;
}

}  // namespace

int& CurrentSearchFilterValue() {
  static int value = 4;
  return value;
}

int NextFilterMarker() {
  int& counter = CurrentSearchFilterValue();
  if (counter > kMarkerRestart || counter < 0) counter = 1;
  counter += MarkerStep();
  return counter;
}

int NextFilterMarkerAbove(TdmML& DM, const QString& MarkerField) {
  return MarkerAbove(LargestMarker(DM, MarkerField));
}

QString& GroupSelectionCacheChecksum() {
  static QString checksum;
  return checksum;
}

int GetContactsMatchingGroup(TdmML& DM, const QString& GroupIDs, TSqlResult* Outcome) {
  const QString tag = QStringLiteral("GetContactsMatchingGroup");
  TSqlResult result = TSqlResult::Failed;
  int marker = -1;
  // Within a caller's transaction the marking is part of it; otherwise it
  // has its own, which also keeps other copies from choosing a marker
  // between the read of the largest one and the UPDATE.
  const bool ownTransaction = !DM.InTransaction();
  try {
    const QString ids = CleanGroupIDs(GroupIDs);
    if (ids.isEmpty()) throw EError(QStringLiteral("Invalid group list: ") + GroupIDs);
    if (ownTransaction) DM.StartTransaction();
    marker = NextFilterMarkerAbove(DM, QStringLiteral("GroupHit"));
    const QString main = DM.SqlTableName(*DM.tblMain);
    const QString sql =
        QStringLiteral(
            "UPDATE %1 M2 set %2=%3 FROM %4 LEFT OUTER JOIN %5 L2 ON (M2.\"Index\" = L2.\"UserID\") WHERE "
            "(L2.\"GroupID\" IN (%6))")
            .arg(main, SqlName("GroupHit"))
            .arg(marker)
            .arg(main, DM.SqlTableName(*DM.tblLinks), ids);
    result = DM.ExecuteSQLQuery(sql, nullptr, 1, QString(), QString(), false);
    if (result == TSqlResult::Done) {
      if (ownTransaction) DM.CommitTransaction();
      GroupSelectionCache() = {ids, marker, DM.DatabaseFolder()};
      GroupSelectionCacheChecksum() = GetDatabaseStateChecksum(DM);
    } else {
      if (ownTransaction) DM.RollbackTransaction();
      if (result == TSqlResult::Cancelled)
        AddToDebugLog(tag, QStringLiteral("Marking cancelled"));
      else
        throw EError(QStringLiteral("SQL Error"));
      marker = -1;
    }
  } catch (const std::exception& e) {
    if (ownTransaction) DM.RollbackTransaction();
    AddToDebugLog(tag, "Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error,
                    "An error was encountered filtering your database by the specified group(s): " +
                        ExceptionMessage(e));
    result = TSqlResult::Failed;
    marker = -1;
  }
  MainWindow::HideStatusProgress();
  if (Outcome) *Outcome = result;
  return marker;
}

int CachedGroupSelectionMarker(TdmML& DM, const QString& GroupIDs) {
  TGroupNameCache& cache = GroupSelectionCache();
  const QString checksum = GetDatabaseStateChecksum(DM);
  if (cache.GroupID > 0 && cache.Name == CleanGroupIDs(GroupIDs) && cache.DatabaseFolder == DM.DatabaseFolder() &&
      !checksum.isEmpty() && checksum == GroupSelectionCacheChecksum())
    return cache.GroupID;
  cache.Clear();
  GroupSelectionCacheChecksum().clear();
  return -1;
}

void SetMainFiltered(TdmML& DM, bool Value) {
  if (DM.tblMain->Filtered() != Value) DM.tblMain->SetFiltered(Value);
}

void FilterTblMainByGroups(TdmML& DM, const QString& Groups, bool Exclude, bool ShowError) {
  const QString tag = QStringLiteral("FilterTblMainByGroups");
  AddToDebugLog(tag, "Group: " + Groups);
  if (IsAllGroupsName(Groups, true)) {
    SetMainFiltered(DM, false);
    AddToDebugLog(tag, QStringLiteral("Clear Filter for ALL"));
    return;
  }
  const QString ids = GetGroupIDList(DM, Groups, ShowError, false, false);
  if (ids.isEmpty() || ids == QLatin1String("-1")) {
    AddToDebugLog(tag, "No groups of the names: " + Groups);
    return;
  }
  const int marker = GetContactsMatchingGroup(DM, ids);
  if (marker == -1) {
    AddToDebugLog(tag, QStringLiteral("ERROR: iNewFilterVal=-1"));
    return;
  }
  TLORNEXTable& main = *DM.tblMain;
  main.Refresh();
  const QString filter = QString(Exclude ? QStringLiteral("%1<>%2") : QStringLiteral("%1=%2"))
                             .arg(SqlName("GroupHit"))
                             .arg(marker);
  main.SetFilter(filter);
  AddToDebugLog(tag, "Set Filter=" + filter);
  SetMainFiltered(DM, true);
  LogFilterOptimization(main);
  AddToDebugLog(tag, "RecordCount=" + QString::number(main.RecordCount()));
}

QString DescribeGroupSelection(const QString& Groups, bool Exclude) {
  if (IsAllGroupsName(Groups, true)) return QStringLiteral("All Groups");
  const bool several = Groups.contains(u',');
  if (Exclude)
    return several ? QStringLiteral("All Groups Except: %1").arg(Groups)
                   : QStringLiteral("All Groups Except \"%1\"").arg(Groups);
  return several ? QStringLiteral("Groups: %1").arg(Groups) : Groups;
}

void LogFilterOptimization(TLORNEXTable& Table) {
  if (!Table.Active() || !Table.Filtered()) return;
  static const char* const kLevels[] = {"Filter is NOT optimized (", "Filter is partially optimized (",
                                        "Filter is fully optimized ("};
  const int level = std::clamp(Table.GetFilterOptimizeLevel(), 0, 2);
  AddToDebugLog("Testing " + Table.Name() + " Filter", QLatin1String(kLevels[level]) + Table.Filter() + ")");
}

bool& ChecksHoldDuplicateSearch() {
  static bool value = false;
  return value;
}

namespace {

// Runs one check-mark statement over the member table.
bool RunCheckStatement(TdmML& DM, const QString& Sql) {
  try {
    if (DM.ExecuteSQLQuery(Sql, DM.tblMain.get(), 1, QString(), QString(), false) != TSqlResult::Done)
      throw EError(QStringLiteral("SQL Error"));
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("CheckMembers"), "Error: " + ExceptionMessage(e));
    return false;
  }
}

// The filter text of tblMain while a filter is in force, else ''.
QString FilterInForce(TdmML& DM) { return DM.tblMain->Filtered() ? DM.tblMain->Filter() : QString(); }

}  // namespace

bool UncheckMembers(TdmML& DM, bool OutsideFilterOnly) {
  ChecksHoldDuplicateSearch() = false;
  QString sql = QStringLiteral("UPDATE %1 SET %2=False").arg(DM.SqlTableName(*DM.tblMain), SqlName("Tagged"));
  if (OutsideFilterOnly) {
    const QString filter = FilterInForce(DM);
    if (filter.isEmpty()) return true;
    sql += QStringLiteral(" WHERE (%1) = False").arg(filter);
  }
  return RunCheckStatement(DM, sql);
}

bool CheckMembers(TdmML& DM, bool InFilterOnly) {
  ChecksHoldDuplicateSearch() = false;
  QString sql = QStringLiteral("UPDATE %1 SET %2=True").arg(DM.SqlTableName(*DM.tblMain), SqlName("Tagged"));
  if (InFilterOnly)
    if (const QString filter = FilterInForce(DM); !filter.isEmpty()) sql += QStringLiteral(" WHERE (%1)").arg(filter);
  return RunCheckStatement(DM, sql);
}

bool ToggleMemberChecks(TdmML& DM) {
  ChecksHoldDuplicateSearch() = false;
  const QString tagged = SqlName("Tagged");
  // A member never checked holds no value; it is unchecked and becomes checked.
  return RunCheckStatement(DM, QStringLiteral("UPDATE %1 SET %2=If(%2=True THEN False ELSE True)")
                                   .arg(DM.SqlTableName(*DM.tblMain), tagged));
}

bool GetAddressesOfDomain(TdmML& DM, const QString& Address, QStringList& List) {
  List.clear();
  const QString domain = GetEmailDomain(Address, true, true).trimmed();
  if (domain.isEmpty()) return false;
  TLORNEXTable& lookup = *DM.tblMain_LookUp;
  const TFilterOptions oldOptions = lookup.FilterOptions();
  try {
    // The field holds at most its declared size; the walk compares whole domains.
    const int size = lookup.FieldByName(QStringLiteral("Domain"))->Size();
    const QString stored = size > 0 ? domain.left(size) : domain;
    lookup.SetFiltered(false);
    lookup.SetFilterOptions(foCaseInsensitive);
    lookup.SetFilter(QStringLiteral("%1=%2").arg(SqlName("Domain"), SqlText(stored)));
    lookup.SetFiltered(true);
    LogFilterOptimization(lookup);
    const QString wanted = domain.toUpper();
    for (lookup.First(); !lookup.Eof(); lookup.Next()) {
      const QString email = lookup.FieldByName(QStringLiteral("Email"))->AsString();
      if (GetEmailDomain(email, true, false).trimmed().toUpper() == wanted) List << email;
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GetAddressesOfDomain"), "Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered retrieving addresses for the domain, %1.").arg(Address));
    List.clear();
  }
  try {
    lookup.SetFiltered(false);
    lookup.SetFilterOptions(oldOptions);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GetAddressesOfDomain"), "Error: " + ExceptionMessage(e));
  }
  return !List.isEmpty();
}

QString TextSearchOfMembers(TdmML& DM, const QString& Text, int MaxCount) {
  QStringList ids;
  if (Text.isEmpty()) return QString();
  try {
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE TEXTSEARCH(%3 IN %4)")
                            .arg(SqlName("Index"), DM.SqlTableName(*DM.tblMain), SqlText(Text + u'*'),
                                 SqlName("Email"));
    if (DM.PerformSQLOpen(sql, true, QString(), QString(), 0)) {
      TLORNEXQuery& rows = DM.qryOtherOpen->Query();
      for (rows.First(); !rows.Eof() && ids.size() < MaxCount; rows.Next()) ids << rows.Field(0)->AsString();
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TextSearchOfMembers"), "Error: " + ExceptionMessage(e));
  }
  DM.PerformSQLClose();
  return ids.join(u',');
}
