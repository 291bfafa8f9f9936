/*
 * Refreshes the record, unique-address and group counts kept in DatabaseProperties, along with the
 * flag that marks a database as new, and on request goes on to the group statistics.
 */
#include "foundation/DebugLogHook.h"
#include "memberdb/GroupStatistics.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

void TdmML::UpdateCachedRecordCounts(bool RefreshGroupStatistics) {
  if (!DatabaseOpen || !tblMain->Active()) return;
  const int rows = tblMain->GetPhysicalRecordCount();
  int unique = rows;
  if (rows > 0) {
    const int distinct =
        PerformSQLCount(QStringLiteral("SELECT DISTINCT UPPER(%1) FROM %2").arg(SqlName("Email"), SqlTableName(*tblMain)));
    if (distinct >= 0) unique = distinct;
  }
  DatabaseProperties.DBRecords = rows;
  DatabaseProperties.UniqueRecords = unique;
  if (tblGroups && tblGroups->Active()) {
    const int groups = PerformSQLCount(QStringLiteral("SELECT %1 FROM %2 WHERE %3=FALSE")
                                           .arg(SqlName("Index"), SqlTableName(*tblGroups), SqlName("GroupDeleted")));
    // With a negative count, or no open groups table, Groups keeps its former value.
    if (groups >= 0) DatabaseProperties.Groups = groups;
  }
  // A new database stays new while it holds nothing but its example member.
  if (rows > (DatabaseProperties.ContainsExampleEntry ? 1 : 0))
    DatabaseProperties.NewDatabase = false;
  else if (rows == 0)
    DatabaseProperties.NewDatabase = true;
  AddToDebugLog(QStringLiteral("UpdateCachedRecordCounts"),
                QStringLiteral("DBRecords=%1, UniqueRecords=%2, Groups=%3").arg(rows).arg(unique).arg(DatabaseProperties.Groups), false);
  if (RefreshGroupStatistics) TouchTodayStatistics(*this);
}
