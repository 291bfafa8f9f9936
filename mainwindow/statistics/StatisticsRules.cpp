/*
 * Holds the decisions of the statistics view as functions without widgets or stored state: numbers
 * and flags go in, and texts, states, SQL or series come out. Time scales 0 to 4 mean date, week,
 * month, quarter and year throughout. StatisticsActionStates builds on the page names and period
 * tests, the export functions share the column-name tests at the top, and the membership functions
 * all depend on the entry order set by MembershipDisplayEntries.
 */
#include "mainwindow/statistics/StatisticsRules.h"

#include <cmath>

#include "foundation/FileNames.h"
#include "foundation/NumberRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "memberdb/GroupNames.h"
#include "memberdb/SqlText.h"

namespace {

// This is a range test, so it depends on the order of the page numbers: a page placed between
// these two becomes a time series as well.
bool IsTimeSeriesPage(int Page) { return Page >= spActivity && Page <= spSending; }

// The part of a column name or field that names it: "dxGrpActivityMonth" and
// "Month" both give "Month".
bool Names(const QString& Column, const QString& Field, const QString& Key) {
  return Field == Key || (!Column.isEmpty() && Column.endsWith(Key) && Column.startsWith(QLatin1String("dxGrp")));
}

// The member total appears under its grid column name or under the name of the MAX column in the
// query, so both are tested.
bool IsMembersColumn(const QString& Column, const QString& Field) {
  return Column.endsWith(QLatin1String("DBRecordTotal")) || Field == QLatin1String("Max Of DBRecordTotal");
}

// The activity and sending value columns, by name suffix.
const QStringList& ActivityColumns() {
  static const QStringList names = {"Subscribes", "Unsubscribes", "BounceRemovals", "Deletions", "DBRecordTotal",
                                    "Movement"};
  return names;
}
const QStringList& SendingColumns() {
  static const QStringList names = {"AdminMessages", "MemberMessages", "Automated", "Bounces", "Responses"};
  return names;
}

QString CountWithShare(const QString& Count, qint64 Part, qint64 Whole) {
  // Whole must not be zero; the callers check that. Halves go to the even number: 1 of 8 is 12.5
  // and shows 12%, 3 of 8 is 37.5 and shows 38%.
  const qint64 p = RoundHalfEven(double(Part) / double(Whole) * 100.0);
  return QStringLiteral("%1 (%2%)").arg(Count).arg(p);
}

}  // namespace

TDateTime StatsPeriodStart(TDateTime End, int Scale) { return End - GetStatsChartsDays(Scale); }

// Moves by half a period, so consecutive charts overlap: with 30 days, one step is 15 and half of
// the old chart stays in view.
TDateTime MoveStatsPeriodEnd(TDateTime End, int Scale, bool Forward) {
  const int half = GetStatsChartsDays(Scale) / 2;
  return Forward ? End + half : End - half;
}

// Keeps a step forward from ending in the future.
TDateTime StatsPeriodEndUpTo(TDateTime End, TDateTime Now) { return End > Now ? Now : End; }

bool StatsPreviousEnabled(TDateTime End, int Scale, TDateTime FirstStatsDate) {
  return StatsPeriodStart(End, Scale) > FirstStatsDate;
}

// Compares with the start of today, so a period ending today has no next one. With Now at 45000.6,
// an End of 45000 gives false and 44999 gives true.
bool StatsNextEnabled(TDateTime End, TDateTime Now) { return std::floor(Now) > End; }

// The first name is the grid's and the second the graph's. An empty name says that the page has
// none, and StatisticsActionStates relies on this to hide the matching commands.
TStatsPageNames StatsPageNames(int Page) {
  switch (Page) {
    case spGroups: return {"Group List", "Membership Graph", "Groups"};
    case spGroupCloud: return {"Group Cloud", QString(), "Group Cloud"};
    case spActivity: return {"Activity Detail", "Activity Graph", "Activity"};
    case spMembership: return {QString(), "Membership Graph", "Membership"};
    case spSending: return {"Sending Detail", "Sending Graph", "Sending"};
    case spMemberDetail: return {QString(), "Member Detail Graph", "Member Analysis"};
    default: return {};
  }
}

// Only collects the wanted states by action name; applying them is up to the caller.
TStatsActionChanges StatisticsActionStates(const TStatsCommandState& S) {
  TStatsActionChanges c;
  const int p = S.Page;
  const TStatsChartFlags& f = S.Flags;
  const TStatsPageNames names = StatsPageNames(p);
  const bool graph = !names.Graph.isEmpty();
  const bool series = IsTimeSeriesPage(p);
  c["actStatisticsPrevious"].Enabled = series && StatsPreviousEnabled(S.PeriodEnd, f.TimeScale, S.FirstStatsDate);
  c["actStatisticsNext"].Enabled = series && StatsNextEnabled(S.PeriodEnd, S.Now);
  c["actShowBounces"].Visible = p == spActivity || p == spSending;
  // One action serves two pages with separate flags. On other pages it is hidden, so it does not
  // matter that the sending flag is used there.
  c["actShowBounces"].Checked = p == spActivity ? f.ShowBounces : f.ShowSendBounces;
  c["actShowDeletes"].Visible = p == spActivity;
  c["actShowDeletes"].Checked = f.ShowAdminDeletes;
  c["actShowResponses"].Visible = p == spSending;
  c["actShowResponses"].Checked = f.ShowSendResponses;
  // Member analysis uses the time scale only when the chosen field is a date.
  c["actTimeScale"].Enabled = series || (p == spMemberDetail && S.MemberDetailDateField);
  // With several groups in one chart the style is fixed, as MembershipLineStyle returns 0 for
  // those entries, so there is nothing to choose.
  c["actChartStyle"].Enabled = p == spMembership ? !IsMultiGroupMembershipEntry(S.MembershipEntry) : graph;
  c["actStackColumns"].Enabled = p == spActivity || p == spSending;
  c["actStackColumns"].Checked = f.StackColumns;
  // On the member page only the entries from 6 on, the bar heading and its choices, have labels to
  // rotate; a pie has no axis.
  c["actRotateLabels"].Enabled = p == spMemberDetail ? S.MemberDetailType > 5 : graph;
  c["actRotateLabels"].Checked = f.VerticalLabels;
  c["actShowLegend"].Enabled = graph && p != spMemberDetail;
  c["actShowLegend"].Checked = f.ShowLegends;
  c["actStatisticsGroupColumns"].Enabled = p == spGroups;
  c["actStatisticsHideEmpty"].Enabled = p == spGroups;
  const auto named = [&c](const char* Action, const QString& Format, const QString& Name) {
    TStatsActionChange& a = c[QLatin1String(Action)];
    a.Caption = Format.arg(Name);
    // On the group cloud page the grid command reads "Save Group Cloud to File..." and the graph
    // command, with no name, disappears.
    a.Visible = !Name.isEmpty();
  };
  named("actExportStatisticsGraph", QStringLiteral("Save %1 to File..."), names.Graph);
  named("actExportStatisticsGrid", QStringLiteral("Save %1 to File..."), names.Grid);
  named("actPrintStatisticsGraph", QStringLiteral("Print %1..."), names.Graph);
  named("actPrintStatisticsGrid", QStringLiteral("Print %1..."), names.Grid);
  return c;
}

TStatsToggleTarget BouncesToggleTarget(int Page) {
  if (Page == spActivity)
    return {"StatsChartsShowBounces", "actShowBounces", "srsBounceRemovals", "dxGrpActivityBounceRemovals"};
  // Every page other than spActivity gets the sending target, so callers should ask only on the
  // two pages that show bounces.
  return {"StatsChartsShowSendBounces", "actShowBounces", "srsSendBounces", "dxGrpSendingBounces"};
}

TStatsToggleTarget DeletesToggleTarget() {
  return {"StatsChartsShowAdminDeletes", "actShowDeletes", "srsDeletes", "dxGrpActivityDeletions"};
}

TStatsToggleTarget ResponsesToggleTarget() {
  return {"StatsChartsShowSendResponses", "actShowResponses", "srsSendResponses", "dxGrpSendingResponses"};
}

// Returns a reference so that the caller can flip the flag in place. The names must match those in
// the toggle targets above; one that matches none of the three tests yields ShowSendResponses.
bool& StatsToggleFlag(TStatsChartFlags& Flags, const QString& Setting) {
  if (Setting == QLatin1String("StatsChartsShowBounces")) return Flags.ShowBounces;
  if (Setting == QLatin1String("StatsChartsShowAdminDeletes")) return Flags.ShowAdminDeletes;
  if (Setting == QLatin1String("StatsChartsShowSendBounces")) return Flags.ShowSendBounces;
  return Flags.ShowSendResponses;
}

QString StatsMembersText(qint64 Members) { return Members == -1 ? QString() : IntToStrSep(Members); }

// A row whose members are unknown (-1) has no share to show.
QString StatsCountText(qint64 Count, qint64 Members) {
  const QString count = IntToStrSep(Count);
  // A zero count gets no share, and the test for positive members also prevents a division by
  // zero. For 10 of 200 members the share is 5%.
  return Count != 0 && Members > 0 ? CountWithShare(count, Count, Members) : count;
}

QString StatsMovementText(qint64 Movement, qint64 Members) {
  const QString movement = IntToStrSigned(Movement);
  // The share is of the members before the change: 110 members after a gain of 10 makes 10 of 100,
  // or 10%. If all members are new, before is 0 and no share is shown.
  const qint64 before = Members - Movement;
  return Movement != 0 && Members > 0 && before > 0 ? CountWithShare(movement, Movement, before) : movement;
}

// Image 123 marks a gain and 124 a loss; -1 means no image.
int StatsMovementImage(qint64 Movement) { return Movement > 0 ? 123 : Movement < 0 ? 124 : -1; }

// Of the period columns only the one for the current scale is exported. Weeks use the date column,
// which StatsExportCaption then heads "Week", so the Week field itself is always dropped.
bool StatsExportColumnWanted(int Page, int Scale, const QString& Column, const QString& Field) {
  if (Field == QLatin1String("Week")) return false;
  if (Names(Column, Field, QStringLiteral("Date"))) return Scale == 0 || Scale == 1;
  if (Names(Column, Field, QStringLiteral("Month"))) return Scale == 2;
  if (Names(Column, Field, QStringLiteral("Quarter"))) return Scale == 3;
  if (Names(Column, Field, QStringLiteral("Year"))) return Scale == 4;
  if (IsMembersColumn(Column, Field)) return Page != spSending;
  return true;
}

QString StatsExportCaption(int Page, int Scale, const QString& Column, const QString& Field,
                           const QString& GridCaption) {
  const bool date = Names(Column, Field, QStringLiteral("Date")) || Field == QLatin1String("Week");
  if (Scale == 1 && date) return QStringLiteral("Week");
  const QString prefix = Page == spSending ? QStringLiteral("dxGrpSending") : QStringLiteral("dxGrpActivity");
  for (const QString& name : Page == spSending ? SendingColumns() : ActivityColumns())
    if (Column == prefix + name) return GridCaption;
  return GridCaption.isEmpty() ? Field : GridCaption;
}

QString StatsExportCellText(const QString& Column, const QString& Field, const QString& Text) {
  // -1 stands for an unknown total and becomes an empty cell, as it does in StatsMembersText.
  if (IsMembersColumn(Column, Field)) return Text.trimmed() == QLatin1String("-1") ? QString() : Text;
  bool ok = false;
  const int number = Text.trimmed().toInt(&ok);
  // Months and quarters arrive as numbers and are made readable. Zero, or text that is not a whole
  // number, passes through unchanged.
  if (ok && number != 0 && Names(Column, Field, QStringLiteral("Month"))) return FormatYearMonth(number);
  if (ok && number != 0 && Names(Column, Field, QStringLiteral("Quarter"))) return FormatYearQuarter(number);
  return Text;
}

QString StatsPeriodField(int Scale) {
  static const char* const kFields[] = {"Date", "Week", "Month", "Quarter", "Year"};
  // A scale outside 0 to 4 falls back to the week, which also keeps the index inside the table.
  return QLatin1String(kFields[Scale >= 0 && Scale <= 4 ? Scale : 1]);
}

// One row per period: the counters are summed, but DBRecordTotal is already a running total, so
// its maximum is taken. TableName goes in as given, without SqlName, so it must be ready for use
// in SQL.
QString StatsActivityGridSQL(const QString& TableName, int GroupID, int Scale) {
  return QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, SUM(%7), SUM(%8), SUM(%9), SUM(%10), SUM(%11), MAX(%12) FROM %13 ")
             .arg(SqlName("Index"), SqlName("Date"), SqlName("Week"), SqlName("Month"), SqlName("Quarter"),
                  SqlName("Year"), SqlName("Subscribes"), SqlName("Unsubscribes"), SqlName("Bounces"))
             .arg(SqlName("Deletes"), SqlName("Movement"), SqlName("DBRecordTotal"), TableName) +
         QStringLiteral("WHERE (%1=%2) ").arg(SqlName("Group")).arg(GroupID) +
         QStringLiteral("GROUP BY %1 ORDER BY %2").arg(SqlName(StatsPeriodField(Scale)), SqlName("Date"));
}

// Entries 0 to 6 are fixed, with 5 a blank line and 6 a heading, so groups start at 7. The
// functions below use these numbers directly and must change along with the list.
QStringList MembershipDisplayEntries(const QStringList& GroupNames) {
  QStringList entries = {"All Groups Combined", "Top 10 Groups", "Top 30 Groups", "Bottom 10 Groups",
                         "Bottom 30 Groups",    " ",             "Specific Group"};
  for (const QString& name : GroupNames) entries << QStringLiteral("     ") + name;
  return entries;
}

// The blank line, the heading and no selection all show entry 0, all groups combined.
int MembershipEntryShown(int Entry) { return Entry == 5 || Entry == 6 || Entry < 0 ? 0 : Entry; }

bool IsMultiGroupMembershipEntry(int Entry) { return Entry >= 1 && Entry <= 4; }

int MembershipLineStyle(int Entry, int Style) {
  return IsMultiGroupMembershipEntry(MembershipEntryShown(Entry)) ? 0 : Style;
}

QString MembershipEntryGroup(int Entry, const QString& EntryText) {
  // Fixed entries name no group. For the others the indent added by MembershipDisplayEntries is
  // taken off again, so the name can be compared with the group list.
  if (Entry <= 6) return QString();
  qsizetype i = 0;
  while (i < EntryText.size() && EntryText.at(i) == u' ') ++i;
  return EntryText.mid(i);
}

std::vector<TMembershipSeries> MembershipSeries(int Entry, const QString& EntryText,
                                                const std::vector<std::pair<QString, int>>& GroupsByCount) {
  std::vector<TMembershipSeries> series;
  const int entry = MembershipEntryShown(Entry);
  if (entry == 0) {
    // The ID -1 stands for all groups together.
    series.push_back({QStringLiteral("ALL GROUPS"), -1});
  } else if (IsMultiGroupMembershipEntry(entry)) {
    const size_t limit = entry == 1 || entry == 3 ? 10 : 30;
    const bool fromTop = entry <= 2;
    const size_t n = GroupsByCount.size();
    for (size_t i = 0; i < n && series.size() < limit; ++i) {
      // GroupsByCount must be sorted with the largest group first. For the bottom 10 of 40 groups
      // the loop takes indexes 39 down to 30; with fewer groups than the limit it takes them all.
      const auto& g = GroupsByCount[fromTop ? i : n - 1 - i];
      series.push_back({g.first, g.second});
    }
  } else {
    const QString name = MembershipEntryGroup(entry, EntryText);
    // Stays 0 when no group has this name; case is ignored, and if several match, the last one
    // counts.
    int id = 0;
    for (const auto& g : GroupsByCount)
      if (g.first.compare(name, Qt::CaseInsensitive) == 0) id = g.second;
    series.push_back({name, id});
  }
  return series;
}

QString ActivityChartTitle(const QString& GroupName) {
  return IsAllGroupsName(GroupName, true) ? QStringLiteral("Activity for All Groups")
                                          : QStringLiteral("Group Activity for ") + GroupName;
}

QString MembershipChartTitle(const QString& EntryText) {
  // Trimming removes the indent of group entries, so "     Chess" gives "Membership of Chess by
  // Date".
  const QString text = EntryText.trimmed();
  return text.isEmpty() ? QStringLiteral("Group Subscription by Date")
                        : QStringLiteral("Membership of %1 by Date").arg(text);
}

QString GroupReportTitle(const QString& GroupName, const QString& DatabaseName) {
  return GroupName.isEmpty() ? DatabaseName + QStringLiteral(" - Report") : GroupName + QStringLiteral(" - Group Report");
}

// The group's name comes from the database: it is made a plain base name
// before it meets the folder.
QString GroupReportFileName(const QString& Folder, const QString& GroupName, TDateTime Now) {
  QString base = MakeValidFileName(GroupName.isEmpty() ? QStringLiteral("List") : GroupName, false, 0);
  // Separators go first, so dots that stood behind one are caught by the loop that follows: "/.x"
  // turns into ".x" and then "x". The name can therefore neither leave the folder nor start with a
  // dot.
  base.remove(u'/').remove(u'\\');
  while (base.startsWith(u'.')) base.remove(0, 1);
  // A name made up only of dots, separators or spaces has nothing left by now and would give a
  // file without a base name.
  if (base.trimmed().isEmpty()) base = QStringLiteral("List");
  return MakeDatedFileName(Folder + base + QStringLiteral(".pdf"), QStringLiteral("_"), Now);
}
