/*
 * Checks the calculation rules behind the statistics pages with plain values, without a window or
 * a database. Periods are TDateTime numbers counted in days, so most expectations are simple
 * differences from one fixed noon. State builds the input for the action rules, and two tests
 * change single fields of it to see which action reacts. The remaining tests feed literal
 * arguments to the text, export, SQL, membership, title and file name functions. Expected texts
 * depend on the default locale, which the fixture sets before each test.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "foundation/DateRoutines.h"
#include "mainwindow/statistics/StatisticsRules.h"

namespace {

// Noon and midnight of the same day. The half day between them matters where a rule compares whole
// days with exact times.
const TDateTime kNoon = EncodeDateTime(QDate(2026, 6, 1), QTime(12, 0));
const TDateTime kDay = EncodeDateTime(QDate(2026, 6, 1));

// Expected texts such as "12,345" and "Dec 2026" hold only under an English (United States)
// default locale. QLocale's default is shared by the whole process, so TearDown puts the system
// locale back for whatever runs next.
class StatisticsRules : public ::testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(StatisticsRules, PeriodLengthAndHalfMovesPerTimeScale) {
  // Days is the length of the period at a time scale, Move the distance of one step. A step is
  // half the length, cut to whole days: 1825 / 2 = 912.5 gives 912.
  struct Case {
    int Scale, Days, Move;
  };
  for (const Case& c : {Case{0, 30, 15}, Case{1, 182, 91}, Case{2, 730, 365}, Case{3, 1825, 912}, Case{4, 7300, 3650}}) {
    SCOPED_TRACE(c.Scale);
    EXPECT_DOUBLE_EQ(kNoon - StatsPeriodStart(kNoon, c.Scale), c.Days);
    const TDateTime back = MoveStatsPeriodEnd(kNoon, c.Scale, false);
    EXPECT_DOUBLE_EQ(kNoon - back, c.Move);
    // A step back followed by a step forward must land on the same end, so both directions have to
    // use the same rounded distance.
    EXPECT_DOUBLE_EQ(MoveStatsPeriodEnd(back, c.Scale, true), kNoon);
  }
}

TEST_F(StatisticsRules, FutureEndIsPulledBackToNow) {
  // One weekly step forward from now ends 91 days in the future and is cut to now. An end in the
  // past passes through unchanged.
  const TDateTime ahead = MoveStatsPeriodEnd(kNoon, 1, true);
  EXPECT_DOUBLE_EQ(StatsPeriodEndUpTo(ahead, kNoon), kNoon);
  const TDateTime back = MoveStatsPeriodEnd(kNoon, 1, false);
  EXPECT_DOUBLE_EQ(StatsPeriodEndUpTo(back, kNoon), back);
}

TEST_F(StatisticsRules, NextWaitsForAMoveBackAndPreviousForTheFirstStatisticsDay) {
  // A period ending now: next is off until the end lies before today.
  EXPECT_FALSE(StatsNextEnabled(kNoon, kNoon));
  // The end now lies 91 days back, so there is room to move forward.
  EXPECT_TRUE(StatsNextEnabled(MoveStatsPeriodEnd(kNoon, 1, false), kNoon));
  EXPECT_FALSE(StatsNextEnabled(kDay, kNoon));  // today's whole day is not after itself
  EXPECT_TRUE(StatsNextEnabled(kDay - 1, kNoon));
  // Weekly: the start lies 182 days back.
  EXPECT_TRUE(StatsPreviousEnabled(kNoon, 1, kDay - 200));
  // The weekly period starts at kDay - 181.5. A first statistics day of kDay - 181.4 is later than
  // that, so there is nothing earlier to show.
  EXPECT_FALSE(StatsPreviousEnabled(kNoon, 1, kDay - 182 + 0.5 + 0.1));
  // A start exactly on the first date also turns Previous off: the start must be strictly later.
  EXPECT_FALSE(StatsPreviousEnabled(kNoon, 1, kNoon - 182));
  // No first date read: enabled while the start is after 30 December 1899.
  EXPECT_TRUE(StatsPreviousEnabled(kNoon, 4, 0));
  // 7300 - 7300 = 0, which is the zero date itself and so not after it.
  EXPECT_FALSE(StatsPreviousEnabled(7300, 4, 0));
}

// Input for the action rules with room on both sides: the end lies 91 days back and the first
// statistics day 1000 days back. Previous and Next then depend on the page alone. Fields not set
// here keep their defaults.
TStatsCommandState State(int Page) {
  TStatsCommandState s;
  s.Page = Page;
  s.PeriodEnd = MoveStatsPeriodEnd(kNoon, 1, false);
  s.FirstStatsDate = kDay - 1000;
  s.Now = kNoon;
  return s;
}

TEST_F(StatisticsRules, ActionStatesPerPage) {
  // One row for each page. An empty Graph or Grid text means that the print action is hidden on
  // that page.
  struct Case {
    int Page;
    bool Period, Bounces, Deletes, Responses, TimeScale, Style, Stack, Rotate, Legend, GroupCommands;
    const char *Graph, *Grid;
  };
  const Case cases[] = {
      {0, false, false, false, false, false, true, false, true, true, true, "Print Membership Graph...", "Print Group List..."},
      {1, false, false, false, false, false, false, false, false, false, false, "", "Print Group Cloud..."},
      {2, true, true, true, false, true, true, true, true, true, false, "Print Activity Graph...", "Print Activity Detail..."},
      {3, true, false, false, false, true, true, false, true, true, false, "Print Membership Graph...", ""},
      {4, true, true, false, true, true, true, true, true, true, false, "Print Sending Graph...", "Print Sending Detail..."},
      {5, false, false, false, false, false, true, false, false, false, false, "Print Member Detail Graph...", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Page);
    const TStatsActionChanges a = StatisticsActionStates(State(c.Page));
    // The dereferences rely on the rules having filled in that property for the action on every
    // page, including those where the answer is false.
    EXPECT_EQ(*a["actStatisticsPrevious"].Enabled, c.Period);
    EXPECT_EQ(*a["actStatisticsNext"].Enabled, c.Period);
    EXPECT_EQ(*a["actShowBounces"].Visible, c.Bounces);
    EXPECT_EQ(*a["actShowDeletes"].Visible, c.Deletes);
    EXPECT_EQ(*a["actShowResponses"].Visible, c.Responses);
    EXPECT_EQ(*a["actTimeScale"].Enabled, c.TimeScale);
    EXPECT_EQ(*a["actChartStyle"].Enabled, c.Style);
    EXPECT_EQ(*a["actStackColumns"].Enabled, c.Stack);
    EXPECT_EQ(*a["actRotateLabels"].Enabled, c.Rotate);
    EXPECT_EQ(*a["actShowLegend"].Enabled, c.Legend);
    EXPECT_EQ(*a["actStatisticsGroupColumns"].Enabled, c.GroupCommands);
    EXPECT_EQ(*a["actStatisticsHideEmpty"].Enabled, c.GroupCommands);
    EXPECT_EQ(*a["actPrintStatisticsGraph"].Visible, QString(c.Graph) != "");
    // The caption is compared only where the action is visible; for a hidden one the table has no
    // text to compare with.
    if (QString(c.Graph) != "") {
      EXPECT_EQ(*a["actPrintStatisticsGraph"].Caption, c.Graph);
    }
    EXPECT_EQ(*a["actPrintStatisticsGrid"].Visible, QString(c.Grid) != "");
    if (QString(c.Grid) != "") {
      EXPECT_EQ(*a["actPrintStatisticsGrid"].Caption, c.Grid);
    }
  }
  // The export captions name the same chart or grid as the print captions of that page.
  EXPECT_EQ(*StatisticsActionStates(State(2))["actExportStatisticsGrid"].Caption, "Save Activity Detail to File...");
  EXPECT_EQ(*StatisticsActionStates(State(4))["actExportStatisticsGraph"].Caption, "Save Sending Graph to File...");
}

TEST_F(StatisticsRules, CheckMarksFollowTheSettingsOfThePage) {
  TStatsCommandState s = State(2);
  // The two bounce settings get opposite values, so a page that read the wrong one would show the
  // wrong check mark: page 2 follows ShowBounces, page 4 ShowSendBounces.
  s.Flags.ShowBounces = false;
  s.Flags.ShowSendBounces = true;
  s.Flags.ShowAdminDeletes = false;
  s.Flags.StackColumns = true;
  EXPECT_FALSE(*StatisticsActionStates(s)["actShowBounces"].Checked);
  EXPECT_FALSE(*StatisticsActionStates(s)["actShowDeletes"].Checked);
  EXPECT_TRUE(*StatisticsActionStates(s)["actStackColumns"].Checked);
  s.Page = 4;
  EXPECT_TRUE(*StatisticsActionStates(s)["actShowBounces"].Checked);
  // The multi-group membership entries keep the style fixed.
  s.Page = 3;
  for (int entry = 0; entry < 9; ++entry) {
    s.MembershipEntry = entry;
    EXPECT_EQ(*StatisticsActionStates(s)["actChartStyle"].Enabled, entry < 1 || entry > 4) << entry;
  }
  // Member analysis: time scale with a date field, rotation with a bar display.
  s.Page = 5;
  // With the defaults both actions are off on page 5, as the table in ActionStatesPerPage expects.
  // These two fields turn them on.
  s.MemberDetailDateField = true;
  s.MemberDetailType = 6;
  EXPECT_TRUE(*StatisticsActionStates(s)["actTimeScale"].Enabled);
  EXPECT_TRUE(*StatisticsActionStates(s)["actRotateLabels"].Enabled);
}

TEST_F(StatisticsRules, ActivityCellTexts) {
  // -1 stands for an unknown member count and gives an empty cell, not a number.
  EXPECT_EQ(StatsMembersText(-1), "");
  EXPECT_EQ(StatsMembersText(12345), "12,345");
  EXPECT_EQ(StatsCountText(12, 400), "12 (3%)");
  EXPECT_EQ(StatsCountText(1500, 10000), "1,500 (15%)");
  // Without members there is nothing to divide by, so the count stands alone. A count of 0 gets no
  // share either.
  EXPECT_EQ(StatsCountText(5, 0), "5");
  EXPECT_EQ(StatsCountText(0, 200), "0");
  EXPECT_EQ(StatsCountText(5, -1), "5");  // members unknown
  // Halves go to the even neighbour: 1/40 = 2.5%, 3/40 = 7.5%.
  EXPECT_EQ(StatsCountText(1, 40), "1 (2%)");
  EXPECT_EQ(StatsCountText(3, 40), "3 (8%)");
  EXPECT_EQ(StatsMovementText(-5, 100), "-5 (-5%)");
  // The share is taken of the members before the movement: 110 - 10 = 100, so 10 is 10%. Taken of
  // the 110 after it, the result would be 9%.
  EXPECT_EQ(StatsMovementText(10, 110), "+10 (10%)");
  EXPECT_EQ(StatsMovementText(0, 110), "+0");
  EXPECT_EQ(StatsMovementText(-5, -1), "-5");
  EXPECT_EQ(StatsMovementText(10, 10), "+10");  // no members before
  EXPECT_EQ(StatsMovementImage(3), 123);
  EXPECT_EQ(StatsMovementImage(-3), 124);
  // No movement has no picture, which is -1.
  EXPECT_EQ(StatsMovementImage(0), -1);
}

TEST_F(StatisticsRules, ExportColumnsPerTimeScaleAndPage) {
  // Column (grid name or '' for a field), field, and the scales it is written at.
  struct Case {
    // Column is empty where only the field name decides. Scales lists the time scales at which the
    // column must be written; an empty list means at none.
    const char *Column, *Field;
    int Page;
    QList<int> Scales;
  };
  const Case cases[] = {
      {"dxGrpActivityDate", "Date", 2, {0, 1}},
      {"", "Date", 4, {0, 1}},
      {"", "Week", 2, {}},
      {"dxGrpActivityMonth", "Month", 2, {2}},
      {"dxGrpSendingQuarter", "Quarter", 4, {3}},
      {"", "Year", 2, {4}},
      {"dxGrpActivityDBRecordTotal", "Max Of DBRecordTotal", 2, {0, 1, 2, 3, 4}},
      {"", "Max Of DBRecordTotal", 4, {}},
      {"dxGrpSendingAdminMessages", "Sum Of Subscribes", 4, {0, 1, 2, 3, 4}},
      {"", "Index", 2, {0, 1, 2, 3, 4}},
  };
  // Each case is tried at all five scales, so a column written at a scale missing from its list
  // fails as well.
  for (const Case& c : cases)
    for (int scale = 0; scale <= 4; ++scale)
      EXPECT_EQ(StatsExportColumnWanted(c.Page, scale, c.Column, c.Field), c.Scales.contains(scale))
          << c.Column << "/" << c.Field << " scale " << scale;
}

TEST_F(StatisticsRules, ExportCaptionsAndCellTexts) {
  // The last argument is the caption the grid shows. Where it is empty, as in the next line, the
  // field name is used.
  EXPECT_EQ(StatsExportCaption(2, 1, "dxGrpActivityDate", "Date", "Week"), "Week");
  EXPECT_EQ(StatsExportCaption(2, 1, "", "Week", ""), "Week");
  EXPECT_EQ(StatsExportCaption(2, 0, "dxGrpActivityDate", "Date", "Date"), "Date");
  EXPECT_EQ(StatsExportCaption(2, 2, "dxGrpActivityBounceRemovals", "Sum Of Bounces", "Bounce Removals"),
            "Bounce Removals");
  EXPECT_EQ(StatsExportCaption(2, 2, "dxGrpActivityDBRecordTotal", "Max Of DBRecordTotal", "Members"), "Members");
  EXPECT_EQ(StatsExportCaption(4, 3, "dxGrpSendingBounces", "Sum Of Bounces", "Undeliverables"), "Undeliverables");
  EXPECT_EQ(StatsExportCaption(4, 3, "", "Sum Of Deletes", ""), "Sum Of Deletes");
  // -1 is blanked only for the member total. In an ordinary sum such as Subscribes it is a real
  // value and stays.
  EXPECT_EQ(StatsExportCellText("dxGrpActivityDBRecordTotal", "Max Of DBRecordTotal", "-1"), "");
  EXPECT_EQ(StatsExportCellText("", "Max Of DBRecordTotal", "250"), "250");
  // Months and quarters are stored as year * 100 + number: 202612 is month 12 of 2026 and 202603
  // is quarter 3. The 0 below holds no period and is passed on as it is.
  EXPECT_EQ(StatsExportCellText("dxGrpActivityMonth", "Month", "202612"), "Dec 2026");
  EXPECT_EQ(StatsExportCellText("", "Quarter", "202603"), "Q3 2026");
  EXPECT_EQ(StatsExportCellText("", "Quarter", "0"), "0");
  EXPECT_EQ(StatsExportCellText("", "Sum Of Subscribes", "-1"), "-1");
}

TEST_F(StatisticsRules, ActivityQueryGroupsByThePeriodOfTheScale) {
  // Counts are summed over the period, but the member total takes MAX, because adding up one total
  // per day would count the same members again. Ordering by date keeps the periods in time order.
  const QString sql = StatsActivityGridSQL("\"db/qvt_stat.dat\"", 7, 2);
  EXPECT_EQ(sql,
            "SELECT \"Index\", \"Date\", \"Week\", \"Month\", \"Quarter\", \"Year\", SUM(\"Subscribes\"), "
            "SUM(\"Unsubscribes\"), SUM(\"Bounces\"), SUM(\"Deletes\"), SUM(\"Movement\"), MAX(\"DBRecordTotal\") "
            "FROM \"db/qvt_stat.dat\" WHERE (\"Group\"=7) GROUP BY \"Month\" ORDER BY \"Date\"");
  // The negative group numbers go into the condition like ordinary ones; scales 0 and 4 group by
  // day and by year.
  EXPECT_TRUE(StatsActivityGridSQL("t", -99, 0).contains("GROUP BY \"Date\""));
  EXPECT_TRUE(StatsActivityGridSQL("t", -1, 4).contains("WHERE (\"Group\"=-1) GROUP BY \"Year\""));
}

TEST_F(StatisticsRules, MembershipSeriesPerEntry) {
  std::vector<std::pair<QString, int>> groups;
  // G1 to G35 with the numbers 101 to 135, given in ranking order with the top group first.
  for (int i = 1; i <= 35; ++i) groups.emplace_back(QString("G%1").arg(i), 100 + i);
  const auto titles = [](const std::vector<TMembershipSeries>& s) {
    QStringList t;
    for (const auto& x : s) t << x.Title;
    return t;
  };
  EXPECT_EQ(MembershipSeries(0, "All Groups Combined", groups), (std::vector<TMembershipSeries>{{"ALL GROUPS", -1}}));
  const auto top10 = MembershipSeries(1, "Top 10 Groups", groups);
  ASSERT_EQ(top10.size(), 10u);
  EXPECT_EQ(top10.front(), (TMembershipSeries{"G1", 101}));
  EXPECT_EQ(top10.back().Title, "G10");
  EXPECT_EQ(MembershipSeries(2, "Top 30 Groups", groups).size(), 30u);
  const auto bottom10 = MembershipSeries(3, "Bottom 10 Groups", groups);
  ASSERT_EQ(bottom10.size(), 10u);
  // The bottom entries start from the end of the list, so the last group comes first: G35 down to
  // G26.
  EXPECT_EQ(titles(bottom10).first(), "G35");
  EXPECT_EQ(titles(bottom10).last(), "G26");
  // Thirty groups counted back from G35 end at 35 - 30 + 1 = 6.
  EXPECT_EQ(MembershipSeries(4, "Bottom 30 Groups", groups).back().Title, "G6");
  // Fewer groups than the entry asks for.
  const std::vector<std::pair<QString, int>> few = {{"A", 4}, {"B", 9}, {"C", 2}};
  // The given order is kept. Sorting by the numbers 4, 9 and 2 would give another result.
  EXPECT_EQ(titles(MembershipSeries(2, "", few)), QStringList({"A", "B", "C"}));
  EXPECT_EQ(titles(MembershipSeries(3, "", few)), QStringList({"C", "B", "A"}));
  // The blank and "Specific Group" entries fall back to the first.
  for (int entry : {5, 6}) {
    EXPECT_EQ(MembershipEntryShown(entry), 0);
    EXPECT_EQ(MembershipSeries(entry, " ", few), (std::vector<TMembershipSeries>{{"ALL GROUPS", -1}}));
  }
  // A single group by its entry.
  EXPECT_EQ(MembershipSeries(8, "     B", few), (std::vector<TMembershipSeries>{{"B", 9}}));
  EXPECT_EQ(MembershipEntryGroup(8, "     B Side"), "B Side");
  EXPECT_EQ(MembershipEntryGroup(3, "Bottom 10 Groups"), "");
  const QStringList entries = MembershipDisplayEntries({"A", "B"});
  // Seven fixed entries come first, at 0 to 6, then one for each group, so 7 + 2 = 9 and the first
  // group stands at 7.
  EXPECT_EQ(entries.size(), 9);
  EXPECT_EQ(entries.at(6), "Specific Group");
  EXPECT_EQ(entries.at(7), "     A");
}

TEST_F(StatisticsRules, SeveralMembershipLinesStayFlat) {
  // Entries 1 to 4 can draw several lines and get style 0 whatever is set; the others pass the
  // style through.
  for (int entry = 0; entry < 9; ++entry)
    for (int style = 0; style <= 2; ++style)
      EXPECT_EQ(MembershipLineStyle(entry, style), entry >= 1 && entry <= 4 ? 0 : style) << entry << "/" << style;
}

TEST_F(StatisticsRules, ChartTitles) {
  // Both spellings of the combined entry give the same title, without the word "Group" in front.
  EXPECT_EQ(ActivityChartTitle("All Groups"), "Activity for All Groups");
  EXPECT_EQ(ActivityChartTitle("all_groups"), "Activity for All Groups");
  EXPECT_EQ(ActivityChartTitle("News"), "Group Activity for News");
  EXPECT_EQ(MembershipChartTitle("     News "), "Membership of News by Date");
  EXPECT_EQ(MembershipChartTitle("Top 10 Groups"), "Membership of Top 10 Groups by Date");
  EXPECT_EQ(MembershipChartTitle(" "), "Group Subscription by Date");
}

TEST_F(StatisticsRules, ToggleTargetsPerPage) {
  // A target ties together the setting, the action, the chart series and the grid column that one
  // toggle changes.
  EXPECT_EQ(BouncesToggleTarget(2), (TStatsToggleTarget{"StatsChartsShowBounces", "actShowBounces", "srsBounceRemovals",
                                                        "dxGrpActivityBounceRemovals"}));
  // Only page 2 has a bounce target of its own; the other pages get the one of the sending page.
  for (int page : {0, 1, 3, 4, 5})
    EXPECT_EQ(BouncesToggleTarget(page), (TStatsToggleTarget{"StatsChartsShowSendBounces", "actShowBounces",
                                                             "srsSendBounces", "dxGrpSendingBounces"}));
  EXPECT_EQ(DeletesToggleTarget().Column, "dxGrpActivityDeletions");
  EXPECT_EQ(ResponsesToggleTarget().Series, "srsSendResponses");
  TStatsChartFlags flags;
  // StatsToggleFlag finds the flag by its setting name and returns a reference, so the assignment
  // changes flags itself. The other bounce flag must keep its value.
  StatsToggleFlag(flags, BouncesToggleTarget(4).Setting) = false;
  EXPECT_FALSE(flags.ShowSendBounces);
  EXPECT_TRUE(flags.ShowBounces);
}

TEST_F(StatisticsRules, ReportTitleAndFileName) {
  EXPECT_EQ(GroupReportTitle("News", "Club"), "News - Group Report");
  // Without a group the title falls back to the list's name, and the file name below to the word
  // "List".
  EXPECT_EQ(GroupReportTitle("", "Club"), "Club - Report");
  // Hour, minute and second below ten show that the file name pads them to two digits.
  const TDateTime at = EncodeDateTime(QDate(2026, 6, 1), QTime(9, 5, 7));
  EXPECT_EQ(GroupReportFileName("/tmp/qvt-none/", "News", at), "/tmp/qvt-none/News_2026-06-01_09-05-07.pdf");
  EXPECT_EQ(GroupReportFileName("/tmp/qvt-none/", "", at), "/tmp/qvt-none/List_2026-06-01_09-05-07.pdf");
  // A group name never leaves the folder.
  for (const char* name : {"../../etc/passwd", "a/b\\c", ".."}) {
    const QString file = GroupReportFileName("/tmp/qvt-none/", name, at);
    EXPECT_TRUE(file.startsWith("/tmp/qvt-none/")) << file.toStdString();
    // The folder "/tmp/qvt-none/" is 14 characters long, so mid(14) is the file name alone, where
    // no further slash may appear.
    EXPECT_FALSE(file.mid(14).contains('/')) << file.toStdString();
    EXPECT_FALSE(file.contains("..")) << file.toStdString();
  }
}

}  // namespace
