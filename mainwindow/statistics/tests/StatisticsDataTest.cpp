/*
 * Checks the rows and lists read back from the member database for the statistics view against
 * events recorded on known days. Joins and counted events go through the normal recording routines
 * under a settable clock, FlushPendingStatistics writes them out, and the loaders then read them
 * by group and time scale. Every loader call therefore has to come after a flush or a helper that
 * leaves its rows stored.
 */
#include <gtest/gtest.h>

#include "mainwindow/statistics/StatisticsData.h"
#include "memberdb/GroupStatistics.h"
#include "memberdb/tests/StatisticsDaysFixture.h"

namespace {

using qvt::test::StatisticsDaysTest;

// Rows written by the membership routines on days around day 0 (1 June 2026).
class StatisticsData : public StatisticsDaysTest {
protected:
  void Fill() {
    news = AddGroup("News");
    JoinOn(-70, news, 2);  // 23 March
    JoinOn(-40, news, 3);  // 22 April
    JoinOn(-10, news, 2);  // 22 May
    JoinOn(-9, news, 1);   // 23 May
    JoinOn(0, news, 1);
    FlushPendingStatistics(*dm);
  }
  int news = 0;
};

TEST_F(StatisticsData, ActivityRowsPerPeriodOfTheScale) {
  Fill();
  struct Case {
    int Scale;
    std::vector<qint64> Subscribes;
  };
  // The nine joins fall on five days: 2, 3, 2, 1 and 1. By month, May joins its two days into 2 +
  // 1 = 3. By quarter, March stands alone with 2 and April to June give 3 + 2 + 1 + 1 = 7.
  for (const Case& c : {Case{0, {2, 3, 2, 1, 1}}, Case{2, {2, 3, 3, 1}}, Case{3, {2, 7}}, Case{4, {9}}}) {
    SCOPED_TRACE(c.Scale);
    const std::vector<TActivityGridRow> rows = LoadActivityGridRows(*dm, news, c.Scale);
    std::vector<qint64> subscribes;
    for (const TActivityGridRow& r : rows) subscribes.push_back(r.Subscribes);
    EXPECT_EQ(subscribes, c.Subscribes);
  }
  const std::vector<TActivityGridRow> days = LoadActivityGridRows(*dm, news, 0);
  ASSERT_EQ(days.size(), 5u);
  EXPECT_EQ(days.front().Date, Day(-70));
  EXPECT_EQ(days.back().Date, Day(0));
  EXPECT_EQ(days[1].Month, 202604);
  EXPECT_EQ(days[1].Quarter, 202602);
  EXPECT_EQ(days.front().Quarter, 202601);
  EXPECT_EQ(days.front().Year, 2026);
  EXPECT_EQ(days[1].Movement, 3);
  // The month of May keeps its largest member total.
  const std::vector<TActivityGridRow> months = LoadActivityGridRows(*dm, news, 2);
  ASSERT_EQ(months.size(), 4u);
  EXPECT_EQ(months[2].Members, std::max(days[2].Members, days[3].Members));
  EXPECT_GT(months[2].Members, 0);
  // The whole list counts the same subscribes; the sending rows are apart.
  qint64 list = 0;
  for (const TActivityGridRow& r : LoadActivityGridRows(*dm, -1, 4)) list += r.Subscribes;
  EXPECT_EQ(list, 9);
  EXPECT_TRUE(LoadActivityGridRows(*dm, -99, 1).empty());
}

TEST_F(StatisticsData, SendingRowsOfTheSendingGroup) {
  clock->Set(Noon(-3));
  RecordStatisticsEvent(*dm, 1, 25, 0);
  RecordStatisticsEvent(*dm, 9, 2, 0);
  // Flushed before the clock moves on, so the counts of day -3 and day 0 come back as two rows,
  // oldest first.
  FlushPendingStatistics(*dm);
  clock->Set(Noon(0));
  RecordStatisticsEvent(*dm, 2, 4, 0);
  FlushPendingStatistics(*dm);
  const std::vector<TActivityGridRow> rows = LoadActivityGridRows(*dm, StatsSendingGroup, 0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Subscribes, 25);
  EXPECT_EQ(rows[0].Bounces, 2);
  EXPECT_EQ(rows[1].Unsubscribes, 4);
}

TEST_F(StatisticsData, FirstStatisticsDate) {
  EXPECT_EQ(ReadFirstStatsDate(*dm), 0);
  Fill();
  EXPECT_EQ(ReadFirstStatsDate(*dm), Day(-70));
}

TEST_F(StatisticsData, LiveGroupsLargestFirst) {
  // Created in the order A, B, C but expected as C, A, B (5, 3, 1), so neither name nor creation
  // order can pass.
  const int a = AddGroup("A"), b = AddGroup("B"), c = AddGroup("C");
  JoinOn(-2, a, 3);
  JoinOn(-2, b, 1);
  JoinOn(-2, c, 5);
  const std::vector<std::pair<QString, int>> groups = ActiveGroupsByMemberCount(*dm);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0], std::make_pair(QString("C"), c));
  EXPECT_EQ(groups[1], std::make_pair(QString("A"), a));
  EXPECT_EQ(groups[2], std::make_pair(QString("B"), b));
}

}  // namespace
