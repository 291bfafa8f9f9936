/*
 * Checks the home page on two levels. The plain tests hand records to the rule functions for
 * layout, figures, chart commands and selection wording, and compare what comes back. The fixture
 * tests start the program window, put groups, members and statistics events into its database, and
 * read the page's labels, charts, actions and settings. They change the window's live settings
 * records, so a direct change needs a refresh through UpdateHomePage or a view change before the
 * page is read, while commands run from the action list or a menu are expected to update settings
 * and page themselves.
 */
#include <QAbstractAxis>
#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>

#include "mainwindow/ActionList.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/HomePageRules.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StatisticsServices.h"
#include "mainwindow/tests/MemberWindowFixture.h"
#include "memberdb/GroupStatistics.h"

namespace {

TEST(HomePageRules, LayoutClampsAndSpacing) {
  THomePageLayoutInput in;
  // Values outside their range: a spacing of 0 comes back as 7, and the percentages 5 and 95 are
  // pulled to 10 and 90.
  in.Spacing = 0;
  in.LeftPanelWidth = 5;
  in.TopPanelHeight = 95;
  in.TopPanelWidth = 800;
  in.BottomPanelWidth = 800;
  in.PageHeight = 600;
  in.HeadingWidth = 100;
  in.MovementCaptionBottom = 150;
  THomePageLayout L = ComputeHomePageLayout(in);
  EXPECT_EQ(L.Spacing, 7);
  EXPECT_EQ(L.LeftPanelWidth, 10);
  EXPECT_EQ(L.TopPanelHeight, 90);
  // The borders follow from the corrected spacing, not from the 0 passed in: 5 * 7 = 35 and 7 + 4
  // = 11. With a spacing of 4 further down, the same sums give 20 and 8.
  EXPECT_EQ(L.BaseBorder, 35);
  EXPECT_EQ(L.TopLeftBorder, 11);
  EXPECT_EQ(L.PanelBorder, 7);
  // 10% of 800 is below the heading and two borders.
  EXPECT_EQ(L.LabelAreaWidth, 100 + 22);
  EXPECT_EQ(L.PieWidth, 800 - 122);
  // 90% of the page height of 600, using the clamped percentage; the raw 95 would give 570.
  EXPECT_EQ(L.TopPanelPixels, 540);
  EXPECT_EQ(L.SendingPanelWidth, 720);  // (100 - 10)% of the bottom panel
  EXPECT_TRUE(L.BottomVisible && L.BottomSplitterVisible && L.TopRightVisible);
  EXPECT_FALSE(L.TopSplitterVisible);
  EXPECT_EQ(L.ActivityRightMargin, 35);
  EXPECT_EQ(L.PieBottomMargin, 35);

  // The same input with both percentages out of range at their other ends. Fields not set again
  // keep their values, so the panel is still 800 wide and the heading 100.
  in.LeftPanelWidth = 95;
  in.TopPanelHeight = 5;
  in.Spacing = 4;
  L = ComputeHomePageLayout(in);
  EXPECT_EQ(L.LeftPanelWidth, 90);
  EXPECT_EQ(L.TopPanelHeight, 10);
  // 90% of 800 is now well above the heading with its two borders, so the percentage decides the
  // width and not the minimum.
  EXPECT_EQ(L.LabelAreaWidth, 720);
  EXPECT_EQ(L.BaseBorder, 20);
  // The top panel is at least the "Movement:" caption and three borders high.
  EXPECT_EQ(L.TopPanelPixels, 150 + 3 * 8);

  // Statistics off: no bar chart, no bottom panel, whatever the show settings.
  in.DisableStatistics = true;
  // The clamped 10% for the top panel no longer counts: without a bottom panel the top one gets
  // the whole page height of 600.
  L = ComputeHomePageLayout(in);
  EXPECT_FALSE(L.BottomVisible || L.BottomLeftVisible || L.BottomRightVisible || L.BottomSplitterVisible);
  EXPECT_TRUE(L.TopSplitterVisible);
  EXPECT_EQ(L.TopPanelPixels, 600);
  EXPECT_EQ(L.PieBottomMargin, L.PieTopMargin);
  // Only the sending chart: it takes the whole width.
  in.DisableStatistics = false;
  // Statistics have to be on again before this step, or the bottom panel would stay hidden and its
  // widths would show nothing about the activity setting.
  in.ShowActivity = false;
  L = ComputeHomePageLayout(in);
  EXPECT_EQ(L.SendingPanelWidth, 800);
  EXPECT_EQ(L.SendingLeftMargin, 0);
}

TEST(HomePageRules, HeadingsFiguresAndStatusReport) {
  EXPECT_EQ(HomePageActivityHeading(1), "Activity Today");
  EXPECT_EQ(HomePageActivityHeading(7), "Last Seven Days");
  EXPECT_EQ(HomePageActivityHeading(14), "Last 14 Days");
  // The membership counters: a movement of 5 is shown with its plus sign, the 9 subscribes without
  // one.
  TStatsCounters list{5, 9, 4, 0, 2};
  // Sending counts travel in the same counter type as membership counts, so the field names do not
  // say what they hold here.
  TStatsCounters sending;
  sending.Subscribes = 3;   // administrator messages
  sending.Unsubscribes = 2;  // member messages
  sending.Movement = 4;      // automated messages
  sending.Bounces = 1;       // undeliverable reports
  const THomePageFigures f = HomePageFigures(list, sending);
  EXPECT_EQ(f.AdminSent, "3");
  EXPECT_EQ(f.MemberSent, "2");
  EXPECT_EQ(f.Automated, "4");
  // The 6 fits 3 administrator messages, 2 member messages and 1 undeliverable report; adding up
  // all four counters would give 10.
  EXPECT_EQ(f.TotalSent, "6");
  EXPECT_EQ(f.Movement, "+5");
  EXPECT_EQ(f.Subscribes, "9");
  bool empty = false;
  // The first argument separates the two calls: 0 gives the empty text, while 1 gives the count
  // text although the number shown is 0. The flag is still true from the first call, so the check
  // after the second one proves that the function also writes false.
  EXPECT_EQ(HomePageMembershipText(0, 0, 3, empty), "EMPTY DATABASE");
  EXPECT_TRUE(empty);
  EXPECT_EQ(HomePageMembershipText(1, 0, 3, empty), QStringLiteral("0 in 3 Groups"));
  EXPECT_FALSE(empty);
  THomePageStatus s;
  s.DatabaseName = "Club";
  s.Figures = f;
  // The report is checked by line position, so a line added or dropped above one of these moves
  // it. QStringList::value gives an empty string past the end, so a report that is too short fails
  // the comparison without an invalid access.
  const QStringList lines = HomePageStatusText(s).split("\r\n");
  EXPECT_EQ(lines.value(0), "QUORVANT STATUS:");
  EXPECT_EQ(lines.value(2), "Active Database: Club");
  EXPECT_EQ(lines.value(9), "LAST SEVEN DAYS:");
  EXPECT_EQ(lines.value(16), "Member: 2");
  EXPECT_EQ(lines.last(), "Automated Messages: 4");
  // A closing line break would also leave an empty last element after the split.
  EXPECT_FALSE(HomePageStatusText(s).endsWith("\r\n"));
}

TEST(HomePageRules, ChartCommandsAndTheStyleTheyStore) {
  TActionChanges c = HomePageChartActionStates(true, false);
  // The fallback given to value_or is the opposite of the expected value throughout this test, so
  // a command whose state was left unset fails just like one with the wrong state.
  EXPECT_EQ(c["actShowBounces"].Visible.value_or(true), false);
  EXPECT_EQ(c["actShowResponses"].Visible.value_or(true), false);
  EXPECT_EQ(c["actTimeScale"].Enabled.value_or(false), true);
  EXPECT_EQ(c["actChartStyle"].Visible.value_or(false), true);
  EXPECT_EQ(c["actStackColumns"].Enabled.value_or(true), false);
  EXPECT_EQ(c["actRotateLabels"].Checked.value_or(false), true);
  EXPECT_EQ(c["actShowLegend"].Checked.value_or(true), false);
  EXPECT_EQ(HomePageChartActionStates(false, true)["actShowLegend"].Checked.value_or(false), true);

  // Which charts show, the style chosen, and where it goes.
  struct Case {
    bool Activity, Sending, Groups;
    // The bar and pie styles expected in the settings after the choice, then the style expected to
    // be marked as current.
    int Bars, Pie, Checked;
  };
  // Style 2 is chosen over a bar style of 0 and a pie style of 1. Either bar chart takes the 2
  // into the bar style, and the groups chart takes it into the pie style. The current style is the
  // bar style when a bar chart shows: the third row ends with bars 2 and pie 1, and 2 is marked.
  // Without a bar chart the pie style is used, so the last row, where nothing changed, marks 1.
  for (const Case& k : std::initializer_list<Case>{{true, true, true, 2, 2, 2},
                                                    {false, false, true, 0, 2, 2},  // only the pie
                                                    {true, false, false, 2, 1, 2},  // one bar chart
                                                    {false, true, true, 2, 2, 2},
                                                    {false, false, false, 0, 1, 1}}) {
    TChartSettings charts;
    charts.HomePageShowActivityGraph = k.Activity;
    charts.HomePageShowSendingGraph = k.Sending;
    charts.HomePageShowGroupsGraph = k.Groups;
    TStatsChartSettings stats;
    stats.StatsChartsStyle = 0;
    stats.StatsChartsPieStyle = 1;
    SetHomePageChartStyle(charts, stats, 2);
    EXPECT_EQ(stats.StatsChartsStyle, k.Bars) << k.Activity << k.Sending << k.Groups;
    EXPECT_EQ(stats.StatsChartsPieStyle, k.Pie) << k.Activity << k.Sending << k.Groups;
    EXPECT_EQ(HomePageCheckedChartStyle(charts, stats), k.Checked) << k.Activity << k.Sending << k.Groups;
  }
}

// The second argument picks the wording: for checked groups 1 gives their number and 2 their names
// where the list is short enough, and 0 is a brief title. The third picks the capitals: 0 as in a
// heading, 1 for the first word, 2 for none. Group names keep their own capitals.
TEST(HomePageRules, SelectionDescriptions) {
  // One state is changed step by step, so an expectation depends on the fields set above it and
  // the steps cannot be reordered freely.
  TSelectionState s;
  s.Mode = 4;
  s.CheckedGroups = {"Chess", "Go", "Bridge"};
  EXPECT_EQ(SelectionDescription(s, 2, 0), "Members of the Groups: Chess, Go, Bridge");
  EXPECT_EQ(SelectionDescription(s, 1, 0), "Members of 3 Selected Groups");
  EXPECT_EQ(SelectionDescription(s, 0, 0), "Chess, Go, Bridge");
  EXPECT_EQ(SelectionDescription(s, 2, 1), "Members of the groups: Chess, Go, Bridge");
  EXPECT_EQ(SelectionDescription(s, 1, 2), "members of 3 selected groups");
  // Three groups plus these eight make 11, too many to name, so the wordings that listed names
  // before now fall back to the number.
  for (int i = 0; i < 8; ++i) s.CheckedGroups << QStringLiteral("G%1").arg(i);
  EXPECT_EQ(SelectionDescription(s, 2, 0), "Members of 11 Selected Groups");
  EXPECT_EQ(SelectionDescription(s, 0, 0), "11 Groups");
  s.CheckedGroups = {"Chess"};
  EXPECT_EQ(SelectionDescription(s, 1, 0), "Members of \"Chess\"");
  EXPECT_EQ(SelectionDescription(s, 2, 0), "Members of the Group, \"Chess\"");
  // Turns the checked groups from the ones included into the ones left out.
  s.ShowMembersOfGroups = false;
  EXPECT_EQ(SelectionDescription(s, 0, 0), "All Groups Except \"Chess\"");
  EXPECT_EQ(SelectionDescription(s, 2, 0), "All Groups Except Members of \"Chess\"");
  s.CheckedGroups = {"Chess", "Go"};
  EXPECT_EQ(SelectionDescription(s, 0, 0), "All Mailing List Except \"Chess, Go\"");
  EXPECT_EQ(SelectionDescription(s, 1, 0), "All Groups Except Members of 2 Selected Groups");
  s.Mode = 5;
  // The trailing blank in the last step must not reach the text: the three parts are joined as
  // "City is Oslo" right before the closing bracket.
  s.SearchSteps = {"City", "is", "Oslo "};
  EXPECT_EQ(SelectionDescription(s, 0, 0), "Searched Member Selection");
  EXPECT_EQ(SelectionDescription(s, 2, 0), "Members from the Current Search (City is Oslo)");
  EXPECT_EQ(SelectionDescription(s, 1, 0), "Members from the Current Search");
  // The groups and search steps are still filled in, but the mode alone decides which of them the
  // text uses.
  s.Mode = 6;
  EXPECT_EQ(SelectionDescription(s, 1, 0), "Members from the Custom Filter");
  s.Mode = 3;
  EXPECT_EQ(SelectionDescription(s, 0, 0), "All Groups");
  EXPECT_EQ(SelectionDescription(s, 2, 2), "all mailing list members");
}

class HomePageTest : public MemberGridTest {
protected:
  // A missing label yields a marker text, so the comparison fails with a readable message and no
  // null pointer is followed.
  QString Text(const char* Name) {
    auto* label = window->findChild<QLabel*>(QLatin1String(Name));
    return label ? label->text() : QStringLiteral("<no label>");
  }
};

TEST_F(HomePageTest, TheHomeViewSummarisesTheListWithItsChartsAndFigures) {
  StartProgramWindow();
  TdmML& db = DB();
  ASSERT_TRUE(db.EmptyTable(*db.tblLinks, QString(), false));
  ASSERT_TRUE(db.EmptyTable(*db.tblMain, QString(), false));
  // The tables were emptied directly, so the cached record counts are refreshed before the page is
  // drawn from the database.
  db.UpdateCachedRecordCounts(false);
  window->GoToMode(0);
  UpdateHomePage(*window, true);
  EXPECT_EQ(Text("lblMembership"), "EMPTY DATABASE");
  EXPECT_TRUE(window->findChild<QLabel*>("lblMembership")->styleSheet().contains("red"));

  const int chess = AddGroup("Chess"), go = AddGroup("Go");
  // Four members join Chess and two join Go, so both groups have members and the pie can have at
  // least two slices.
  for (int i = 0; i < 6; ++i) Join(AddMember(QStringLiteral("m%1@example.com").arg(i)), i < 4 ? chess : go);
  // Records joins 30, 23, 16, 9 and 2 days back; of these, the last falls within the seven days
  // the page sums up. The leave recorded next is the 1 expected in the unsubscribe label.
  for (int d = 30; d >= 1; d -= 7) RecordGroupStatisticsEvent(db, 1, chess, true, CurrentDate() - d);
  RecordGroupStatisticsEvent(db, -1, chess, true, CurrentDate() - 2);
  // The first number is the kind of event and the second its count: kinds 1, 2 and 3 come back as
  // the administrator, member and automated figures. The total of 6 fits 3 + 2 plus the one event
  // of kind 9.
  RecordStatisticsEvent(db, 1, 3, 0);
  RecordStatisticsEvent(db, 2, 2, 0);
  RecordStatisticsEvent(db, 3, 4, 0);
  RecordStatisticsEvent(db, 9, 1, 0);
  // UpdateHomePage is not called here: leaving the home view and coming back has to refresh the
  // page. The wait then runs the event loop, so that queued updates get their turn before the
  // labels are read.
  window->GoToMode(3);
  window->GoToMode(0);
  QTest::qWait(50);
  EXPECT_EQ(Text("lblDBName"), db.DatabaseProperties.DatabaseName);
  EXPECT_EQ(Text("lblFolder"), db.DatabaseProperties.GetDatabaseFolder());
  // The groups table was not emptied at the start, so the number of groups is taken from the
  // database and only a lower limit of two is fixed.
  EXPECT_EQ(Text("lblMembership"), QStringLiteral("6 in %1 Groups").arg(db.DatabaseProperties.Groups));
  EXPECT_GE(db.DatabaseProperties.Groups, 2);
  EXPECT_EQ(Text("lblLast7Days"), "Last Seven Days");
  EXPECT_EQ(Text("lblunsubs"), "1");
  EXPECT_EQ(Text("lblAdminSent"), "3");
  EXPECT_EQ(Text("lblMemberSent"), "2");
  EXPECT_EQ(Text("lblAutomated"), "4");
  EXPECT_EQ(Text("lblTotalSent"), "6");
  EXPECT_EQ(Text("lblLastMessage"), "None Sent");
  THomePage& home = *HomePageOf(*window);
  EXPECT_GE(home.srsGroupPie->count(), 2);
  ASSERT_FALSE(home.srsMainActivity->barSets().isEmpty());
  EXPECT_GE(home.srsMainActivity->barSets().first()->count(), 1);
  ASSERT_TRUE(window->grab().toImage().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-home-page.png"), "PNG"));

  QString status = GetHomePageStatusText(*window);
  // The line breaks on both sides make sure that this is a whole line of the report.
  EXPECT_TRUE(status.contains("\r\nAdmin Sent: 3\r\n"));

  // Fourteen days, and the settings' clamps written back.
  TChartSettings& charts = window->Settings().Records().Charts;
  charts.MainChartRecentActivityDays = 14;
  charts.HomePageLeftPanelWidth = 5;
  UpdateHomePage(*window, true);
  EXPECT_EQ(Text("lblLast7Days"), "Last 14 Days");
  // The page corrects the setting itself, not just its own layout, so a later reader of the record
  // finds the clamped 10.
  EXPECT_EQ(charts.HomePageLeftPanelWidth, 10);
  status = GetHomePageStatusText(*window);
  EXPECT_TRUE(status.contains("LAST SEVEN DAYS:"));
  // Statistics off hides the bottom.
  window->Settings().Records().Database.DisableStatistics = true;
  UpdateHomePage(*window, false);
  EXPECT_FALSE(home.pnlInfoBottom->isVisible());
}

TEST_F(HomePageTest, TheRibbonsChartCommandsChangeTheHomePage) {
  StartProgramWindow([](Tfrmmain& W) { InstallStatisticsServices(W); });
  // A reference to the live records, so the checks below see what the commands store. The values
  // set next fix a known start, because the legend and label commands toggle.
  TSettingsRecords& r = window->Settings().Records();
  r.Charts.HomePageGroupsShowLegend = false;
  r.StatsCharts.StatsChartsVerticalLabels = false;
  r.Charts.MainChartTimeScale = 1;
  const int chess = AddGroup("Chess");
  for (int i = 0; i < 3; ++i) Join(AddMember(QStringLiteral("r%1@example.com").arg(i)), chess);
  window->GoToMode(0);
  UpdateHomePage(*window, true);
  THomePage& home = *HomePageOf(*window);
  TActionList& actions = window->ActionList();
  const auto action = [&](const char* Name) { return actions.Action(QLatin1String(Name)); };
  // Gives null when the menu has no item with that caption, so the caller has to check before it
  // triggers the result.
  const auto menuItem = [&](const char* Menu, const char* Caption) -> QAction* {
    for (QAction* a : window->Ribbon().Menu(QLatin1String(Menu))->actions())
      if (a->text() == QLatin1String(Caption)) return a;
    return nullptr;
  };
  EXPECT_FALSE(action("actShowBounces")->isVisible());
  EXPECT_TRUE(action("actTimeScale")->isEnabled());
  EXPECT_TRUE(action("actChartStyle")->isEnabled());
  EXPECT_FALSE(action("actStackColumns")->isEnabled());
  EXPECT_TRUE(action("actShowLegend")->isEnabled());
  EXPECT_FALSE(action("actShowLegend")->isChecked());
  EXPECT_TRUE(window->findChild<QAction*>("tbiTimeWeeks")->isChecked());

  actions.Execute("actShowLegend");
  EXPECT_TRUE(r.Charts.HomePageGroupsShowLegend);
  EXPECT_TRUE(action("actShowLegend")->isChecked());
  EXPECT_TRUE(home.chtGroupPie->chart()->legend()->isVisible());
  ASSERT_FALSE(home.srsGroupPie->slices().isEmpty());
  // The legend names the groups once it shows, so the labels on the slices have to go.
  for (QPieSlice* slice : home.srsGroupPie->slices()) EXPECT_FALSE(slice->isLabelVisible());

  actions.Execute("actRotateLabels");
  EXPECT_TRUE(r.StatsCharts.StatsChartsVerticalLabels);
  EXPECT_TRUE(action("actRotateLabels")->isChecked());
  const QList<QAbstractAxis*> axes = home.chtMainActivity->chart()->axes(Qt::Horizontal);
  ASSERT_FALSE(axes.isEmpty());
  EXPECT_EQ(axes.first()->labelsAngle(), -90);

  ASSERT_NE(menuItem("popTimeScale", "Monthly"), nullptr);
  menuItem("popTimeScale", "Monthly")->trigger();
  EXPECT_EQ(r.Charts.MainChartTimeScale, 2);
  EXPECT_TRUE(window->findChild<QAction*>("tbiTimeMonths")->isChecked());
  EXPECT_FALSE(window->findChild<QAction*>("tbiTimeWeeks")->isChecked());

  // "3D" with only the groups chart shown changes the pie's style alone.
  r.Charts.HomePageShowActivityGraph = false;
  r.Charts.HomePageShowSendingGraph = false;
  // Both styles start at 0, so a change in either can be told from the one that must stay.
  r.StatsCharts.StatsChartsStyle = 0;
  r.StatsCharts.StatsChartsPieStyle = 0;
  ASSERT_NE(menuItem("popChartStyle", "3D"), nullptr);
  menuItem("popChartStyle", "3D")->trigger();
  EXPECT_EQ(r.StatsCharts.StatsChartsPieStyle, 1);
  EXPECT_EQ(r.StatsCharts.StatsChartsStyle, 0);
  EXPECT_TRUE(window->findChild<QAction*>("tbiChart3D")->isChecked());
  EXPECT_TRUE(home.chtGroupPie->chart()->isDropShadowEnabled());

  // In another view the home settings stay.
  window->GoToMode(3);
  actions.Execute("actShowLegend");
  EXPECT_TRUE(r.Charts.HomePageGroupsShowLegend);
  // The home time scale must keep the 2 from "Monthly". Likewise the legend setting would have
  // turned false if the command before had toggled it here.
  menuItem("popTimeScale", "Annually")->trigger();
  EXPECT_EQ(r.Charts.MainChartTimeScale, 2);
}

}  // namespace
