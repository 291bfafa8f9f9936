#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "foundation/DateRoutines.h"

class TdmML;

// What the statistics charts show, computed from the statistics table
// ("qvt_stat.dat") without any chart widget: the points of the membership
// line, the bars of the activity chart and the slices of the groups pie.

// Period kinds: 0 day, 1 week, 2 month, 3 quarter, 4 year.
// The label of a period: day and week the date in the short date format,
// month "Dec 2026", quarter "Q3 2026", year "2026". Number is the period's
// key of the statistics row (year * 100 + month, ...).
QString FormatStatsPeriodLabel(int PeriodKind, int Number, TDateTime Date);
// Prefix followed by "Day", "Week", "Month", "Quarter" or "Year".
QString GetStatsPeriodCaption(int PeriodKind, const QString& Prefix);
// Colour n of the chart colour table (n mod its size; negative as 0).
QColor GetChartColor(int n);
int ChartColorCount();

// One statistics row as the charts read it.
struct TStatsChartRow {
  TDateTime Date = 0;
  int Period = 0;  // the period field's value
  std::array<int, 5> Values{};  // membership: [0] only; activity: Subscribes, Unsubscribes, Bounces, Deletes, Movement
};

// The rule of leading and repeated zero rows: rows before the first row that
// counts are dropped, and after a row that counts only the first row that
// does not count is kept. Counts(i) tells whether row i counts.
template <class TCounts>
std::vector<int> ZeroRunRows(int RowCount, TCounts Counts) {
  std::vector<int> kept;
  bool seen = false, zeroKept = false;
  for (int i = 0; i < RowCount; ++i) {
    if (Counts(i)) {
      kept.push_back(i);
      seen = true;
      zeroKept = false;
    } else if (seen && !zeroKept) {
      kept.push_back(i);
      zeroKept = true;
    }
  }
  return kept;
}

// Rows of one group summed (or averaged) per period, in date order; each
// period keeps the date of its first row.
std::vector<TStatsChartRow> GroupStatsRowsByPeriod(const std::vector<TStatsChartRow>& Rows, int PeriodKind,
                                                   bool SumPerPeriod);

struct TChartPoint {
  QString Label;
  double Value = 0;
  bool operator==(const TChartPoint&) const = default;
};

// The membership line: the points, and, when no row gave a point, the flat
// stand-in with the axis fixed from 0 to 100 (ManualAxis).
struct TMembershipChartData {
  std::vector<TChartPoint> Points;
  bool ManualAxis = false;
  bool Failed = false;  // a statement failed: the chart keeps what it shows
};

// GroupID -1 the whole list, -99 the sending figures, else a group. Reads
// the rows whose total is known between the start (FromDate, for a group a
// year earlier; for the list asked once more from twice the span back when
// 4 rows or fewer came) and ToDate. Today is passed in for the flat line.
TMembershipChartData BuildMembershipChartData(TdmML& DM, int GroupID, int PeriodKind, bool SumPerPeriod,
                                              TDateTime FromDate, TDateTime ToDate, bool UniqueOnly, TDateTime Today);

// The activity bars: a label and five values per period (Subscribes,
// Unsubscribes, Bounces, Deletes, Movement); a period without subscribes,
// unsubscribes or bounces counts as a zero row. No rows at all: one period
// labelled Today with zeros.
struct TActivityChartData {
  QStringList Labels;
  std::vector<std::array<double, 5>> Values;
  bool Failed = false;
};
TActivityChartData BuildActivityChartData(TdmML& DM, int GroupID, int PeriodKind, TDateTime FromDate,
                                          TDateTime ToDate, TDateTime Today);

struct TPieSlice {
  QString Name;
  int Value = 0;
  QColor Color;
  bool operator==(const TPieSlice&) const = default;
};
// One slice per live group with members, largest first, up to MaxGroups
// slices (0 or less: no limit); groups of at most 3% of the member rows are
// gathered in "Other Groups" with GroupSmallGroups on a list of more than
// 50 rows. Moves tblGroups_Display.
std::vector<TPieSlice> BuildGroupsPieSlices(TdmML& DM, bool GroupSmallGroups, int MaxGroups);
// The slice rule over member counts in descending order (for tests and the
// routine above).
std::vector<TPieSlice> GroupsPieSlices(const std::vector<std::pair<QString, int>>& Groups, int MemberRows,
                                       bool GroupSmallGroups, int MaxGroups);
