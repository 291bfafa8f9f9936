/*
 * Reads the statistics view's figures from the member database: the grid rows of a group, the
 * earliest statistics date and the active groups. A failed grid query raises to the caller, while
 * the other two functions log the error and return what they have.
 */
#include "mainwindow/statistics/StatisticsData.h"

#include <QDateTime>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "mainwindow/statistics/StatisticsRules.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/ListQuery.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Null becomes 0, the value for no date; a pure date and a date with time are converted by
// different routes.
TDateTime DateValue(const QVariant& Value) {
  if (Value.isNull()) return 0;
  if (Value.typeId() == QMetaType::QDate) return EncodeDateTime(Value.toDate());
  return QDateTimeToDateTime(Value.toDateTime());
}

}  // namespace

std::vector<TActivityGridRow> LoadActivityGridRows(TdmML& DM, int GroupID, int Scale) {
  std::vector<TActivityGridRow> rows;
  TListQuery query(DM.DBML.get(), QStringLiteral("qryActivity"));
  query.SetSQL(StatsActivityGridSQL(DM.SqlTableName(*DM.tblStats), GroupID, Scale));
  query.Open();
  TLORNEXQuery& q = query.Query();
  for (q.First(); !q.Eof(); q.Next()) {
    TActivityGridRow r;
    // Fields are read by position, so this order must match the columns StatsActivityGridSQL
    // selects.
    r.Index = q.Field(0)->AsInteger();
    r.Date = DateValue(q.Field(1)->AsVariant());
    r.Week = q.Field(2)->AsInteger();
    r.Month = q.Field(3)->AsInteger();
    r.Quarter = q.Field(4)->AsInteger();
    r.Year = q.Field(5)->AsInteger();
    r.Subscribes = q.Field(6)->AsInteger();
    r.Unsubscribes = q.Field(7)->AsInteger();
    r.Bounces = q.Field(8)->AsInteger();
    r.Deletes = q.Field(9)->AsInteger();
    r.Movement = q.Field(10)->AsInteger();
    // A null total becomes -1, which keeps "not known" apart from a real count of 0.
    r.Members = q.Field(11)->AsVariant().isNull() ? -1 : q.Field(11)->AsInteger();
    rows.push_back(r);
  }
  query.Close();
  return rows;
}

TDateTime ReadFirstStatsDate(TdmML& DM) {
  try {
    TLORNEXTable& stats = *DM.tblStats;
    if (!stats.Active()) stats.Open();
    // With the filter off and the date index set, First lands on the earliest of all rows.
    stats.SetFiltered(false);
    stats.SetIndexName(QStringLiteral("ByDate"));
    stats.First();
    if (stats.Eof()) return 0;
    return DateValue(stats.FieldByName("Date")->AsVariant());
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ReadFirstStatsDate"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    return 0;
  }
}

std::vector<std::pair<QString, int>> ActiveGroupsByMemberCount(TdmML& DM) {
  std::vector<std::pair<QString, int>> groups;
  try {
    FilterGroupsTableToActive(DM, true);
    TLORNEXTable& g = *DM.tblGroups;
    for (g.First(); !g.Eof(); g.Next())
      groups.emplace_back(g.FieldByName("Group")->AsString(), g.FieldByName("Index")->AsInteger());
  } catch (const std::exception& e) {
    // Groups gathered before the error are still returned.
    AddToDebugLog(QStringLiteral("ActiveGroupsByMemberCount"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
  return groups;
}
