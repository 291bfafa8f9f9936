#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QImage>
#include <QLineSeries>
#include <QPieSeries>
#include <QValueAxis>

#include "foundation/DateRoutines.h"
#include "gui/memberdb/StatsCharts.h"
#include "memberdb/StatsChartData.h"
#include "memberdb/tests/StatisticsDaysFixture.h"

namespace qvt::test {
namespace {

// The charts over statistics rows of real membership changes.
class StatsChartsTest : public StatisticsDaysTest {
protected:
  void SetUp() override {
    StatisticsDaysTest::SetUp();
    group = AddGroup("Chess");
  }
  void JoinOn(int Offset, int Count) { StatisticsDaysTest::JoinOn(Offset, group, Count); }
  static QStringList Points(const TMembershipChartData& D) {
    QStringList list;
    for (const TChartPoint& p : D.Points) list << QStringLiteral("%1=%2").arg(p.Label).arg(p.Value);
    return list;
  }

  int group = -1;
};

TEST(StatsChartRules, ZeroRunsAreCutToOneRowAfterActivity) {
  struct Case {
    std::vector<int> Values;
    std::vector<int> Kept;
  } cases[] = {
      {{0, 0, 5, 0, 0, 0, 3, 0}, {2, 3, 6, 7}},
      {{0, 0, 0}, {}},
      {{4, 4, 4}, {0, 1, 2}},
      {{1, 0, 0, 2, 0}, {0, 1, 3, 4}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZeroRunRows(int(c.Values.size()), [&](int i) { return c.Values[size_t(i)] != 0; }), c.Kept);
}

TEST(StatsChartRules, LabelsCaptionsAndColours) {
  const auto Day = [](int Offset) { return EncodeDateTime(QDate(2026, 6, 1).addDays(Offset)); };
  EXPECT_EQ(FormatStatsPeriodLabel(2, 202612, 0), "Dec 2026");
  EXPECT_EQ(FormatStatsPeriodLabel(3, 202603, 0), "Q3 2026");
  EXPECT_EQ(FormatStatsPeriodLabel(4, 2026, 0), "2026");
  EXPECT_EQ(FormatStatsPeriodLabel(0, 0, Day(0)), DateToShortText(Day(0)));
  EXPECT_EQ(FormatStatsPeriodLabel(1, 202623, Day(0)), DateToShortText(Day(0)));
  EXPECT_EQ(GetStatsPeriodCaption(3, "Per "), "Per Quarter");
  EXPECT_EQ(ChartColorCount(), 102);
  EXPECT_EQ(GetChartColor(0), QColor(0xC7, 0x15, 0x85));  // medium violet red
  EXPECT_EQ(GetChartColor(3), QColor(0x41, 0x69, 0xE1));  // royal blue
  EXPECT_EQ(GetChartColor(102), GetChartColor(0));
}

TEST(StatsChartRules, PieSliceLimitAndOtherSlice) {
  std::vector<std::pair<QString, int>> ten;
  for (int i = 0; i < 10; ++i) ten.emplace_back(QStringLiteral("G%1").arg(i), 100 - i);
  // Five slices of ten groups: the walk ends at the sixth, with no "Other Groups".
  std::vector<TPieSlice> five = GroupsPieSlices(ten, 2000, false, 5);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(five[4].Name, "G4");
  EXPECT_EQ(five[4].Color, GetChartColor(4));
  // All groups fit: the rest of the member rows become "Other Groups".
  std::vector<TPieSlice> all = GroupsPieSlices(ten, 2000, false, 20);
  ASSERT_EQ(all.size(), 11u);
  EXPECT_EQ(all.back().Name, "Other Groups");
  EXPECT_EQ(all.back().Value, 2000 - 955);
  // Small groups (3% of 1000 rows: 30 or fewer) gather without a limit; empty groups are skipped.
  std::vector<std::pair<QString, int>> mixed = {{"Big", 500}, {"Mid", 200}, {"Tiny", 20}, {"Wee", 10}, {"None", 0}};
  std::vector<TPieSlice> grouped = GroupsPieSlices(mixed, 1000, true, 0);
  ASSERT_EQ(grouped.size(), 3u);
  EXPECT_EQ(grouped[2], (TPieSlice{"Other Groups", 30, GetChartColor(2)}));
  // No small-group rule for a list of 50 rows or fewer.
  EXPECT_EQ(GroupsPieSlices({{"A", 2}, {"B", 1}}, 3, true, 0).size(), 2u);
}

TEST_F(StatsChartsTest, MembershipLineHasOnePointPerPeriod) {
  JoinOn(-20, 2);
  JoinOn(-13, 1);
  JoinOn(-6, 3);
  JoinOn(0, 1);
  // Days: the list's totals on each day with a row.
  TMembershipChartData days = BuildMembershipChartData(*dm, -1, 0, false, Day(-30), Day(0) + 0.9, false, Day(0));
  EXPECT_EQ(Points(days), (QStringList{DateToShortText(Day(-20)) + "=2", DateToShortText(Day(-13)) + "=3",
                                       DateToShortText(Day(-6)) + "=6", DateToShortText(Day(0)) + "=7"}));
  EXPECT_FALSE(days.ManualAxis);
  // The group's line reads a year before the start too.
  TMembershipChartData group = BuildMembershipChartData(*dm, this->group, 0, false, Day(-5), Day(0) + 0.9, false, Day(0));
  EXPECT_EQ(group.Points.size(), 4u);
  EXPECT_EQ(group.Points.back().Value, 7);
  // Months: one point per month, the average of its rows.
  TMembershipChartData months = BuildMembershipChartData(*dm, -1, 2, false, Day(-30), Day(0) + 0.9, false, Day(0));
  EXPECT_EQ(Points(months), (QStringList{"May 2026=4", "Jun 2026=7"}));
  // Summed per period.
  TMembershipChartData sums = BuildMembershipChartData(*dm, -1, 2, true, Day(-30), Day(0) + 0.9, false, Day(0));
  EXPECT_EQ(Points(sums), (QStringList{"May 2026=11", "Jun 2026=7"}));
}

TEST_F(StatsChartsTest, FewListRowsAreAskedForOnceMoreFurtherBack) {
  JoinOn(-14, 1);
  JoinOn(-12, 1);
  JoinOn(-2, 1);
  // From day -5 only one row; the retry from -5 - 2*5 = -15 takes all three.
  TMembershipChartData list = BuildMembershipChartData(*dm, -1, 0, false, Day(-5), Day(0), false, Day(0));
  EXPECT_EQ(list.Points.size(), 3u);
  EXPECT_EQ(list.Points.front().Label, DateToShortText(Day(-14)));
}

TEST_F(StatsChartsTest, WithoutRowsTheLineIsFlat) {
  dm->UpdateCachedRecordCounts(false);
  AddMember("loose@example.com");
  dm->UpdateCachedRecordCounts(false);
  // Up to today: the current member count at both ends.
  TMembershipChartData now = BuildMembershipChartData(*dm, -1, 0, false, Day(-30), Day(0), false, Day(0));
  EXPECT_TRUE(now.ManualAxis);
  EXPECT_EQ(Points(now), (QStringList{DateToShortText(Day(-30)) + "=1", DateToShortText(Day(0)) + "=1"}));
  // A period that ended before today: one zero point at its start.
  TMembershipChartData past = BuildMembershipChartData(*dm, -1, 0, false, Day(-60), Day(-40), false, Day(0));
  EXPECT_EQ(Points(past), (QStringList{DateToShortText(Day(-60)) + "=0"}));
}

TEST_F(StatsChartsTest, ActivityBarsTreatMovementOnlyPeriodsAsZeroRows) {
  JoinOn(-10, 2);
  clock->Set(Noon(-8));
  RecordGroupStatisticsEvent(*dm, -9, -1, true, 0);  // a deletion: no subscribe, unsubscribe or bounce
  clock->Set(Noon(-7));
  RecordGroupStatisticsEvent(*dm, -123, -1, true, 0);
  JoinOn(-3, 1);
  clock->Set(Noon(-3));
  RecordGroupStatisticsEvent(*dm, -1, -1, true, 0);
  TActivityChartData a = BuildActivityChartData(*dm, -1, 0, Day(-20), Day(0), Day(0));
  EXPECT_EQ(a.Labels, (QStringList{DateToShortText(Day(-10)), DateToShortText(Day(-8)), DateToShortText(Day(-3))}));
  ASSERT_EQ(a.Values.size(), 3u);
  EXPECT_EQ(a.Values[0][0], 2);
  EXPECT_EQ(a.Values[1][0], 0);
  EXPECT_EQ(a.Values[2][0], 1);
  EXPECT_EQ(a.Values[2][1], 1);
  // No rows at all: one zero period labelled today.
  TActivityChartData none = BuildActivityChartData(*dm, -1, 0, Day(-100), Day(-50), Day(0));
  EXPECT_EQ(none.Labels, QStringList{DateToShortText(Day(0))});
  EXPECT_EQ(none.Values.size(), 1u);
}

TEST_F(StatsChartsTest, ChartsAreFilledAndSavedAsPng) {
  JoinOn(-9, 2);
  JoinOn(-2, 3);
  auto* chart = new QChart;
  QChartView view(chart);
  view.resize(640, 400);
  auto* line = new QLineSeries(chart);
  FillMembershipChart(*dm, -1, *chart, *line, 0, false, Day(-20), Day(0) + 0.9, false, 0);
  ASSERT_EQ(line->count(), 2);
  EXPECT_EQ(line->at(1).y(), 5);
  // The value axis counts in whole steps from MinY, up past the largest value.
  const auto wholeTicks = [&](int MinY) {
    QList<QAbstractAxis*> axes = chart->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    auto* y = qobject_cast<QValueAxis*>(axes.first());
    ASSERT_TRUE(y);
    EXPECT_EQ(y->min(), MinY);
    EXPECT_GE(y->max(), 5);
    EXPECT_EQ(y->tickType(), QValueAxis::TicksDynamic);
    EXPECT_GE(y->tickInterval(), 1);
    EXPECT_EQ(y->tickInterval(), std::round(y->tickInterval()));
    const double steps = (y->max() - y->min()) / y->tickInterval();
    EXPECT_EQ(steps, std::round(steps));
    EXPECT_LE(steps, 10);
  };
  wholeTicks(0);
  FillMembershipChart(*dm, -1, *chart, *line, 0, false, Day(-20), Day(0) + 0.9, false, 2);
  wholeTicks(2);
  auto* bars = new QBarSeries(chart);
  auto* subs = new QBarSet("Subscribes");
  auto* unsubs = new QBarSet("Unsubscribes");
  bars->append(QList<QBarSet*>{subs, unsubs});
  FillActivityChart(*dm, -1, *chart, *bars, {subs, unsubs}, 0, Day(-20), Day(0) + 0.9, 0);
  EXPECT_EQ(subs->count(), 2);
  EXPECT_EQ(subs->at(1), 3);

  auto* pieChart = new QChart;
  QChartView pieView(pieChart);
  auto* pie = new QPieSeries(pieChart);
  dm->UpdateCachedRecordCounts(false);
  FillGroupsPie(*dm, *pieChart, *pie, false, 5, 1);
  ASSERT_GE(pie->count(), 1);
  EXPECT_EQ(pie->slices().first()->value(), 5);

  const QString file = QDir(Folder()).filePath("chart.png");
  chart->legend()->hide();
  ASSERT_TRUE(SaveChartAsImage(view, true, file));
  EXPECT_FALSE(chart->legend()->isVisible());  // restored
  QImage image(file);
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(image.width(), 100);
}

}  // namespace
}  // namespace qvt::test
