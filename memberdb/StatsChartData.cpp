/*
 * Turns statistics rows and group member counts into plain data for a line, a bar and a pie chart.
 * The two statistics builders share one path: a query reads the rows in date order, the rows are
 * folded into periods, runs of zero periods are thinned out, and what is left gets its labels. The
 * folding relies on that date order. The pie takes its counts from tblGroups_Display instead and
 * has its own rule for small groups.
 */
#include "memberdb/PendingGroupCounters.h"
#include "memberdb/StatsChartData.h"

#include <QDateTime>

#include <cmath>

#include "foundation/DebugLogHook.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "memberdb/ListQuery.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The named web colours, in the table's order.
constexpr unsigned kChartColors[] = {
    0xC71585, 0x90EE90, 0xFF1493, 0x4169E1, 0xCD853F, 0xAFEEEE, 0xDAA520, 0x6495ED, 0xFF7F50, 0x3CB371, 0xBA55D3,
    0xF0E68C, 0x20B2AA, 0xFA8072, 0x9370DB, 0xBDB76B, 0x87CEEB, 0xDC143C, 0x66CDAA, 0xFFA07A, 0x8FBC8F, 0xDDA0DD,
    0x5F9EA0, 0xF4A460, 0x7B68EE, 0x9ACD32, 0xDB7093, 0x48D1CC, 0xD2691E, 0x778899, 0xFFB6C1, 0x2E8B57, 0xFF6347,
    0x6A5ACD, 0xEEE8AA, 0x00CED1, 0xB22222, 0x32CD32, 0xDA70D6, 0x4682B4, 0xFFD700, 0x8B4513, 0x00FA9A, 0xE9967A,
    0x483D8B, 0xADFF2F, 0xC0C0C0, 0x1E90FF, 0xFF8C00, 0x8A2BE2, 0x7FFFD4, 0xA0522D, 0x00BFFF, 0xFF69B4, 0x556B2F,
    0xB0C4DE, 0xFF4500, 0x40E0D0, 0x9932CC, 0xF5DEB3, 0x228B22, 0xE6E6FA, 0x8B0000, 0x7CFC00, 0x9400D3, 0xFFE4B5,
    0x008B8B, 0xBC8F8F, 0x191970, 0xFFDAB9, 0x006400, 0xD8BFD8, 0x800000, 0x98FB98, 0x4B0082, 0xFFEFD5, 0x008080,
    0xCD5C5C, 0x000080, 0xFFFACD, 0x808000, 0xEE82EE, 0xA52A2A, 0x00FF7F, 0x800080, 0xFAFAD2, 0x2F4F4F, 0xF08080,
    0x0000CD, 0xFFE4C4, 0x6B8E23, 0xFF00FF, 0x8B008B, 0x7FFF00, 0x708090, 0xFFEBCD, 0x696969, 0xB8860B, 0x87CEFA,
    0xFFDEAD, 0x808080, 0xD3D3D3};
// Holds the table at 102 entries, so a colour added or lost stops the build. GetChartColor starts
// over after the last one: 102 gives entry 0 again, 105 entry 3.
static_assert(sizeof(kChartColors) / sizeof(kChartColors[0]) == 102);

TDateTime FieldDate(const QVariant& Value) {
  // A null date becomes 0, the same value an unset TStatsChartRow has.
  if (Value.isNull()) return 0;
  if (Value.typeId() == QMetaType::QDate) return EncodeDateTime(Value.toDate());
  return QDateTimeToDateTime(Value.toDateTime());
}

// Rows of Group between From and To, in date order, with the period field
// and the given value fields; false when the statement failed.
bool ReadStatsRows(TdmML& DM, int Group, int PeriodKind, const QStringList& Fields, const QString& KnownField,
                   TDateTime From, TDateTime To, std::vector<TStatsChartRow>& Rows) {
  // Emptied first, because BuildMembershipChartData may read twice into the same vector. An
  // exception halfway leaves the rows read so far in it, so the result must be checked before Rows
  // is used.
  Rows.clear();
  QStringList values;
  for (const QString& f : Fields) values << SqlName(f);
  // A total of -1 means that none was recorded for the day; such rows would pull down a sum or an
  // average. Without a KnownField the test is left out.
  const QString known = KnownField.isEmpty() ? QString() : QStringLiteral("(%1>-1) and ").arg(SqlName(KnownField));
  // Both bounds are cut to whole days and both are inclusive, so a From with a time of 10:00 still
  // takes in the row of that day.
  const QString sql =
      QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5(%1>=%6) and (%1<=%7) and (%8=%9) ORDER BY %1")
          .arg(SqlName("Date"), SqlName(GetStatsPeriodFieldName(PeriodKind)), values.join(", "),
               DM.SqlTableName(*DM.tblStats), known, DateToSQLStr(true, std::floor(From)),
               DateToSQLStr(true, std::floor(To)), SqlName("Group"))
          .arg(Group);
  bool ok = false;
  try {
    if (DM.PerformSQLOpen(sql, false, QString(), QString(), 0)) {
      TLORNEXQuery& q = DM.qryOtherOpen->Query();
      q.First();
      while (!q.Eof()) {
        TStatsChartRow row;
        row.Date = FieldDate(q.Field(0)->AsVariant());
        row.Period = q.Field(1)->AsInteger();
        // Columns 0 and 1 are the date and the period, so value i stands in column 2 + i. A row
        // has room for five values; slots without a field stay 0.
        for (int i = 0; i < int(Fields.size()) && i < 5; ++i) row.Values[size_t(i)] = q.Field(2 + i)->AsInteger();
        Rows.push_back(row);
        q.Next();
      }
      ok = true;
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ReadStatsRows"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
  // Reached after success, a refused statement and a caught exception alike, so the shared query
  // is not left open for the next user.
  DM.PerformSQLClose();
  return ok;
}

QString RowLabel(int PeriodKind, const TStatsChartRow& Row) {
  // The day label is made from the date alone, so no period number is passed for it.
  return FormatStatsPeriodLabel(PeriodKind, PeriodKind == 0 ? 0 : Row.Period, Row.Date);
}

}  // namespace

QString FormatStatsPeriodLabel(int PeriodKind, int Number, TDateTime Date) {
  switch (PeriodKind) {
    case 2: return FormatYearMonth(Number);
    case 3: return FormatYearQuarter(Number);
    case 4: return QString::number(Number);
    // Days and weeks both land here. For a week the date is that of its first row read, which need
    // not be the first day of the week.
    default: return DateToShortText(Date);
  }
}

QString GetStatsPeriodCaption(int PeriodKind, const QString& Prefix) {
  static const char* const kNames[] = {"Day", "Week", "Month", "Quarter", "Year"};
  // A kind outside 0 to 4 is captioned as "Week".
  return Prefix + QLatin1String(kNames[PeriodKind >= 0 && PeriodKind <= 4 ? PeriodKind : 1]);
}

int ChartColorCount() { return int(sizeof(kChartColors) / sizeof(kChartColors[0])); }

QColor GetChartColor(int n) { return QColor::fromRgb(kChartColors[size_t(std::max(n, 0) % ChartColorCount())]); }

std::vector<TStatsChartRow> GroupStatsRowsByPeriod(const std::vector<TStatsChartRow>& Rows, int PeriodKind,
                                                   bool SumPerPeriod) {
  // The three vectors run in parallel, one entry per period. A row is compared only with the last
  // period, so rows out of date order would split one period into several entries.
  std::vector<TStatsChartRow> result;
  std::vector<int> counts;
  std::vector<std::array<double, 5>> sums;
  for (const TStatsChartRow& row : Rows) {
    const int key = PeriodKind == 0 ? int(std::floor(row.Date)) : row.Period;
    // The 0 for an empty result is only a filler; the test for emptiness below decides, so a real
    // key of 0 still opens a period.
    const int keyOfLast = result.empty() ? 0 : (PeriodKind == 0 ? int(std::floor(result.back().Date)) : result.back().Period);
    if (result.empty() || key != keyOfLast) {
      result.push_back(row);
      counts.push_back(0);
      sums.push_back({});
    }
    ++counts.back();
    for (size_t i = 0; i < 5; ++i) sums.back()[i] += row.Values[i];
  }
  // Averages divide by the rows found, not by the days of the period, and round halves away from
  // zero: rows of 10 and 11 give 21 as a sum and 11 as an average.
  for (size_t r = 0; r < result.size(); ++r)
    for (size_t i = 0; i < 5; ++i)
      result[r].Values[i] = int(SumPerPeriod ? sums[r][i] : std::lround(sums[r][i] / counts[r]));
  return result;
}

TMembershipChartData BuildMembershipChartData(TdmML& DM, int GroupID, int PeriodKind, bool SumPerPeriod,
                                              TDateTime FromDate, TDateTime ToDate, bool UniqueOnly, TDateTime Today) {
  TMembershipChartData data;
  const QString total = UniqueOnly ? QStringLiteral("UniqueRecordTotal") : QStringLiteral("DBRecordTotal");
  // Groups, and -99 too, are read from 365 days before FromDate, and the rows of that extra year
  // stay among the points.
  const TDateTime start = GroupID == -1 ? FromDate : FromDate - 365;
  std::vector<TStatsChartRow> rows;
  if (!ReadStatsRows(DM, GroupID, PeriodKind, {total}, total, start, ToDate, rows)) {
    data.Failed = true;
    return data;
  }
  std::vector<TStatsChartRow> periods = GroupStatsRowsByPeriod(rows, PeriodKind, SumPerPeriod);
  // Periods are counted after the folding. A range of 90 days by quarter cannot give more than
  // four, so it is read again from 180 days before FromDate; the second result replaces the first.
  if (GroupID == -1 && periods.size() <= 4) {
    const double span = std::floor(ToDate - FromDate);
    if (!ReadStatsRows(DM, GroupID, PeriodKind, {total}, total, FromDate - 2 * span, ToDate, rows)) {
      data.Failed = true;
      return data;
    }
    periods = GroupStatsRowsByPeriod(rows, PeriodKind, SumPerPeriod);
  }
  // Totals of 0, 0, 5, 0, 0, 7 keep rows 2, 3 and 5: the line starts at the first real total and
  // shows each drop to zero once.
  for (int i : ZeroRunRows(int(periods.size()), [&](int r) { return periods[size_t(r)].Values[0] != 0; }))
    data.Points.push_back({RowLabel(PeriodKind, periods[size_t(i)]), double(periods[size_t(i)].Values[0])});
  // Also reached when rows were found but all their totals are zero. A range that ended before
  // today gives a single zero point; one reaching today or later gives a level line at the current
  // count, which stays 0 for -99.
  if (data.Points.empty()) {
    data.ManualAxis = true;
    if (ToDate < std::floor(Today)) {
      data.Points.push_back({DateToShortText(FromDate), 0});
    } else {
      int count = 0;
      if (GroupID == -1) count = UniqueOnly ? DM.DatabaseProperties.UniqueRecords : DM.DatabaseProperties.DBRecords;
      else if (GroupID > 0) count = GetGroupMemberCount(DM, GroupID, false);
      data.Points.push_back({DateToShortText(FromDate), double(count)});
      data.Points.push_back({DateToShortText(ToDate), double(count)});
    }
  }
  return data;
}

TActivityChartData BuildActivityChartData(TdmML& DM, int GroupID, int PeriodKind, TDateTime FromDate,
                                          TDateTime ToDate, TDateTime Today) {
  TActivityChartData data;
  std::vector<TStatsChartRow> rows;
  if (!ReadStatsRows(DM, GroupID, PeriodKind,
                     {QStringLiteral("Subscribes"), QStringLiteral("Unsubscribes"), QStringLiteral("Bounces"),
                      QStringLiteral("Deletes"), QStringLiteral("Movement")},
                     QString(), FromDate, ToDate, rows)) {
    data.Failed = true;
    return data;
  }
  // Events are added up whatever the period: 2 and 3 subscribes on two days of a week show as 5.
  const std::vector<TStatsChartRow> periods = GroupStatsRowsByPeriod(rows, PeriodKind, true);
  const auto counts = [&](int r) {
    const auto& v = periods[size_t(r)].Values;
    // Deletes and movement do not make a period count. One with nothing but 4 deletes is a zero
    // row and disappears if it comes before the first counting period.
    return v[0] + v[1] + v[2] != 0;
  };
  for (int i : ZeroRunRows(int(periods.size()), counts)) {
    const TStatsChartRow& p = periods[size_t(i)];
    data.Labels << RowLabel(PeriodKind, p);
    data.Values.push_back({double(p.Values[0]), double(p.Values[1]), double(p.Values[2]), double(p.Values[3]),
                           double(p.Values[4])});
  }
  // Tests the periods, not the labels: when rows exist but all were dropped as zero rows, both
  // lists stay empty.
  if (periods.empty()) {
    data.Labels << DateToShortText(Today);
    data.Values.push_back({});
  }
  return data;
}

std::vector<TPieSlice> GroupsPieSlices(const std::vector<std::pair<QString, int>>& Groups, int MemberRows,
                                       bool GroupSmallGroups, int MaxGroups) {
  std::vector<TPieSlice> slices;
  // With 200 member rows the limit is 6, so a group of 6 is gathered and one of 7 gets a slice. A
  // limit of 0 gathers nothing, since counts of 0 or less are skipped before the comparison.
  const int small = GroupSmallGroups && MemberRows > 50 ? int(std::lround(MemberRows * 0.03)) : 0;
  // "remaining" is the member rows not covered by a slice, small groups included; "others" adds up
  // the small groups alone.
  int remaining = MemberRows, others = 0;
  bool walkEnded = false;
  for (const auto& [name, count] : Groups) {
    if (count <= 0) continue;
    if (count <= small) {
      others += count;
      continue;
    }
    // Reached only by a group above the small limit. Once the slices are full it ends the walk,
    // and then no "Other Groups" slice is added.
    if (MaxGroups > 0 && int(slices.size()) >= MaxGroups) {
      walkEnded = true;
      break;
    }
    slices.push_back({name, count, GetChartColor(int(slices.size()))});
    remaining -= count;
  }
  const QString other = QStringLiteral("Other Groups");
  if (!walkEnded) {
    // With 200 rows and groups of 100, 60 and 5, a limit of 10 slices makes "Other Groups" 40, the
    // rows left over; without a limit it is 5, the small group alone.
    if (MaxGroups >= 1 && remaining >= 1) slices.push_back({other, remaining, GetChartColor(int(slices.size()))});
    else if (others > 0) slices.push_back({other, others, GetChartColor(int(slices.size()))});
  }
  return slices;
}

std::vector<TPieSlice> BuildGroupsPieSlices(TdmML& DM, bool GroupSmallGroups, int MaxGroups) {
  std::vector<std::pair<QString, int>> groups;
  try {
    // Comes before the walk because MemberCount is read from the table's rows.
    WritePendingGroupCounters(DM);
    TLORNEXTable& g = *DM.tblGroups_Display;
    if (!g.Active()) g.Open();
    // Filter, index and position stay on the shared table afterwards, so other users of it have to
    // set their own, as FilterGroupList does.
    g.SetFilter(QStringLiteral("%1=False").arg(SqlName("GroupDeleted")));
    g.SetFiltered(true);
    g.SetIndexName(QStringLiteral("ByMemberCount"));
    g.First();
    while (!g.Eof()) {
      groups.emplace_back(g.FieldByName("Group")->AsString(), g.FieldByName("MemberCount")->AsInteger());
      g.Next();
    }
  } catch (const std::exception& e) {
    // The caller is not told of the failure: groups read before it still become slices.
    AddToDebugLog(QStringLiteral("FillGroupsPie"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
  return GroupsPieSlices(groups, DM.DatabaseProperties.DBRecords, GroupSmallGroups, MaxGroups);
}
