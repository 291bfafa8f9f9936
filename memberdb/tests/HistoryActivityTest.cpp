/*
 * Checks how one history event advances a member's activity and response counters.
 * AdvanceMemberCounters changes the counters passed to it and returns flags that tell what the
 * event counted as. The tests fill the counters by hand, with dates as days and fractions of a
 * day, and pass the read-receipt method as the last argument.
 */
#include <gtest/gtest.h>

#include "memberdb/HistoryActivity.h"

namespace {

constexpr TDateTime kDay = 46000;  // a day in 2025
constexpr TDateTime kMinute = 1.0 / 1440;

TEST(HistoryActivity, EventsWithinTheHourCountOnce) {
  TMemberCounters c;
  c.ActivityCount = 5;
  c.LastActivity = kDay;
  AdvanceMemberCounters(c, 9001, kDay + 30 * kMinute, 1);
  EXPECT_EQ(c.ActivityCount, 5);
  EXPECT_EQ(c.LastActivity, kDay);  // the hour runs from the event that counted
  // This is 61 minutes after the last counted event. Had the uncounted one at 30 minutes moved
  // LastActivity, it would be just 31 minutes later and would not count.
  AdvanceMemberCounters(c, 9001, kDay + 61 * kMinute, 1);
  EXPECT_EQ(c.ActivityCount, 6);
  EXPECT_EQ(c.LastActivity, kDay + 61 * kMinute);
  // An event dated before the last activity counts only outside the hour too.
  AdvanceMemberCounters(c, 5006, kDay + 10 * kMinute, 1);
  EXPECT_EQ(c.ActivityCount, 6);
  // LastActivity now stands at 61 minutes, so -10 is 71 minutes away and counts, while 10 was just
  // 51 away.
  AdvanceMemberCounters(c, 5006, kDay - 10 * kMinute, 1);
  EXPECT_EQ(c.ActivityCount, 7);
}

TEST(HistoryActivity, AMemberWithoutLastActivityAlwaysCounts) {
  TMemberCounters c;
  AdvanceMemberCounters(c, 12001, kDay, 1);
  EXPECT_EQ(c.ActivityCount, 1);
  EXPECT_EQ(c.LastActivity, kDay);
}

TEST(HistoryActivity, OnlyTheActivityCodesCount) {
  for (int code : {3000, 3001, 5006, 8000, 8003, 8004, 8005, 9001, 9006, 10002, 10006, 10007, 11002, 12000, 12001,
                   14000, 14006, 14007, 14008, 14009, 14010})
    EXPECT_TRUE(IsActivityHistoryCode(code)) << code;
  for (int code : {1000, 1009, 2000, 6005, 9013, 11008, 14001, 14005, 14011, 14012}) {
    TMemberCounters c;
    EXPECT_FALSE(AdvanceMemberCounters(c, code, kDay, 3).Changed()) << code;
    EXPECT_EQ(c.ActivityCount, 0) << code;
  }
  EXPECT_EQ(ActivityHistoryCodes().size(), 21u);
}

TEST(HistoryActivity, AReadReceiptIsAResponseOnlyUnderMethodThreeAfterANewerAdminMessage) {
  // The last click was two days back. An administrator message one day old is newer and makes the
  // receipt a response under method 3; one three days old does not. Activity counts in all four
  // cases.
  struct {
    int Method;
    TDateTime AdminSent;
    bool Response;
  } cases[] = {{3, kDay - 1, true}, {1, kDay - 1, false}, {2, kDay - 1, false}, {3, kDay - 3, false}};
  for (const auto& k : cases) {
    TMemberCounters c;
    c.LastClick = kDay - 2;
    c.AdminSentDate = k.AdminSent;
    const TCounterAdvance a = AdvanceMemberCounters(c, 8000, kDay, k.Method);
    EXPECT_EQ(a.Response, k.Response) << k.Method;
    EXPECT_EQ(c.ClickCount, k.Response ? 1 : 0) << k.Method;
    EXPECT_EQ(c.LastClick, k.Response ? kDay : kDay - 2) << k.Method;
    EXPECT_EQ(c.ActivityCount, 1) << k.Method;
    EXPECT_FALSE(a.ResponseRow);
  }
}

TEST(HistoryActivity, ATelephoneCallAfterANewerAdminMessageIsAFirstResponse) {
  TMemberCounters c;
  c.LastClick = kDay - 5;
  c.AdminSentDate = kDay - 1;
  const TCounterAdvance a = AdvanceMemberCounters(c, 14006, kDay, 1);
  EXPECT_TRUE(a.Activity);
  EXPECT_TRUE(a.Response);
  EXPECT_TRUE(a.FirstResponse);
  EXPECT_TRUE(a.ResponseRow);
  EXPECT_EQ(c.ClickCount, 1);
  EXPECT_EQ(c.ActivityCount, 1);

  // Without a newer administrator message it is activity only.
  TMemberCounters older;
  older.LastClick = kDay - 1;
  older.AdminSentDate = kDay - 5;
  const TCounterAdvance b = AdvanceMemberCounters(older, 14006, kDay, 1);
  EXPECT_FALSE(b.Response);
  EXPECT_FALSE(b.ResponseRow);
  EXPECT_EQ(older.ClickCount, 0);
  EXPECT_EQ(older.ActivityCount, 1);
}

TEST(HistoryActivity, JoiningInResponseAlwaysCountsAndIsFirstOnlyAfterANewerMessage) {
  TMemberCounters c;
  c.LastClick = kDay - 1;
  c.AdminSentDate = kDay - 5;
  const TCounterAdvance a = AdvanceMemberCounters(c, 8004, kDay, 0);
  EXPECT_TRUE(a.Response);
  EXPECT_FALSE(a.FirstResponse);
  EXPECT_EQ(c.ClickCount, 1);
  // This message is later than the response at kDay, so the next response is a first one. The
  // response before it counted without being first, because the last click was newer than the
  // message.
  c.AdminSentDate = kDay + 0.5;
  EXPECT_TRUE(AdvanceMemberCounters(c, 8003, kDay + 1, 0).FirstResponse);
  EXPECT_EQ(c.ClickCount, 2);
  EXPECT_EQ(c.LastClick, kDay + 1);
}

}  // namespace
