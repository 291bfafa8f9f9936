/*
 * Tests the daily statistics rows, the sums over recent days and the trend and hint shown for a
 * group. Within a transaction the events are gathered in pending counters, one set for the group
 * and one for the whole list, and written as rows at commit. A row is found by day and group, with
 * -1 as the group of the whole list.
 */
#include <cmath>

#include "memberdb/GroupInformationCache.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

class GroupStatisticsTest : public MemberListTest {
protected:
  // "subscribes/unsubscribes/bounces/deletes/movement/dbtotal/uniquetotal" of today's row of the group.
  QString TodayRow(int group) {
    TLORNEXTable& s = *dm->tblStats;
    s.SetFiltered(false);
    // A missing row gives none, so it can't be mistaken for a row of zeros.
    if (!s.Locate("Date;Group", QVariantList{DateOfDateTime(CurrentDate()), group}, 0)) return "none";
    QStringList values;
    for (const char* f : {"Subscribes", "Unsubscribes", "Bounces", "Deletes", "Movement", "DBRecordTotal",
                          "UniqueRecordTotal"})
      values << s.FieldByName(f)->AsString();
    return values.join('/');
  }
};

TEST(StatisticsDay, OutOfRangeDatesCountAsToday) {
  // Accepted dates are cut down to their day: 29700.25 becomes 29700 and today - 10.5 becomes
  // today - 11. The values 29699.5 and 110001 and days to come are replaced by today.
  const TDateTime today = CurrentDate();
  struct Case {
    TDateTime Date, Day;
  } cases[] = {{0, today},          {today + 0.75, today}, {29699.5, today}, {29700.25, 29700},
               {110001, today},     {today + 3, today},    {today - 10.5, today - 11}};
  for (const Case& c : cases) EXPECT_EQ(StatisticsDay(c.Date), c.Day) << c.Date;
}

TEST_F(GroupStatisticsTest, RowsAreWrittenAtCommitInsideATransaction) {
  const int g = AddGroup("Five");
  const int m1 = AddMember("1@example.com"), m2 = AddMember("2@example.com"), m3 = AddMember("3@example.com");
  dm->StartTransaction();
  for (int m : {m1, m2, m3}) ASSERT_EQ(AddUserToGroup(*dm, true, m, g, 0, "", false, true, false, "", true, true), 0);
  EXPECT_EQ(PendingGroupStatistics().Group, g);
  EXPECT_EQ(PendingGroupStatistics().Counters.Subscribes, 3);
  EXPECT_EQ(PendingGroupStatistics().Counters.Movement, 3);
  EXPECT_EQ(PendingListStatistics().Counters.Subscribes, 3);
  EXPECT_EQ(dm->tblStats->RecordCount(), 0);
  dm->CommitTransaction();
  EXPECT_EQ(TodayRow(-1), "3/0/0/0/3/3/3");
  EXPECT_EQ(TodayRow(g), "3/0/0/0/3/3/3");
  // A negative Day means that nothing is waiting to be written.
  EXPECT_LT(PendingGroupStatistics().Day, 0);

  RecordGroupStatisticsEvent(*dm, -1, g, true, 0);
  RecordGroupStatisticsEvent(*dm, 1, g, false, 0);
  // Dated five days ahead, this event lands in today's row. The three events together add one
  // subscribe, one unsubscribe and one delete, so Movement goes 3 + 1 - 1 - 1 = 2.
  RecordGroupStatisticsEvent(*dm, -9, g, true, CurrentDate() + 5);
  EXPECT_EQ(TodayRow(g).section('/', 0, 4), "4/1/0/1/2");
}

TEST_F(GroupStatisticsTest, SendingRowsAndSums) {
  RecordStatisticsEvent(*dm, 1, 5, 0);
  RecordStatisticsEvent(*dm, 3, 2, 0);
  EXPECT_EQ(TodayRow(StatsSendingGroup), "5/0/0/0/2/7/5");
  RecordGroupStatisticsEvent(*dm, 1, -1, true, 0);
  RecordGroupStatisticsEvent(*dm, 1, -1, true, CurrentDate() - 3);
  RecordGroupStatisticsEvent(*dm, 1, -1, true, CurrentDate() - 9);
  // The events lie 0, 3 and 9 days back, so seven days catch two, one day catches one and thirty
  // catch three. The empty name leaves out the 5 stored under the sending group.
  EXPECT_EQ(SumStatsOfLastDays(*dm, "", 7).Subscribes, 2);
  EXPECT_EQ(SumStatsOfLastDays(*dm, "", 1).Subscribes, 1);
  EXPECT_EQ(SumStatsOfLastDays(*dm, "", 30).Subscribes, 3);
  EXPECT_EQ(SumStatsOfLastDays(*dm, "_Send_Stats_", 7).Subscribes, 5);
  EXPECT_FALSE(dm->tblStats->Filtered());
}

TEST_F(GroupStatisticsTest, TrendAndDisplayInformation) {
  struct Case {
    // Movement is judged against size: with 5000 members, 60 gives 159 and 20 gives 123, and
    // losses of 51 and 3 give 160 and 124. In a small group the share alone does not decide: with
    // 100 members, 10 still gives 123 and 11 gives 159.
    int Members, Movement, Trend;
  } cases[] = {{5000, 60, 159}, {5000, 20, 123}, {5000, 0, 9999}, {5000, -51, 160}, {5000, -3, 124},
               {100, 10, 123},   {100, 11, 159}};
  for (const Case& c : cases) {
    TGroupDisplayInfo info;
    info.MemberCount = c.Members;
    info.Recent.Movement = c.Movement;
    EXPECT_EQ(GetGroupTrend(info), c.Trend) << c.Members << " " << c.Movement;
  }
  TQvtGroupInformationCache cache;
  const TGroupDisplayInfo missing = GetGroupDisplayInfo(*dm, cache, "Nowhere");
  EXPECT_EQ(missing.MemberCount, 0);
  EXPECT_EQ(missing.Glyph, 161);
  // A group that does not exist is cached as well, under its name with a leading underscore.
  EXPECT_EQ(cache.ReadInteger("Glyph", "_Nowhere", -999), 161);

  const int g = AddGroup("Hint");
  ASSERT_EQ(AddUserToGroup(*dm, true, AddMember("h@example.com"), g, 0, "", false, true, false, "", true, true), 0);
  const TGroupDisplayInfo live = GetGroupDisplayInfo(*dm, cache, "Hint");
  EXPECT_EQ(live.MemberCount, 1);
  EXPECT_EQ(live.Glyph, 95);
  EXPECT_EQ(live.Recent.Subscribes, 1);
  EXPECT_EQ(GetGroupHintText(*dm, cache, "Hint"),
            "Group: Hint\r\nMembership: 1\r\nLast Seven Days:\r\n     Subscribes: 1\r\n     Unsubscribes: 0\r\n"
            "     Movement: +1");
}

}  // namespace
}  // namespace qvt::test
