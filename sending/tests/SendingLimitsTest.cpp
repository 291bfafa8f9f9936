#include <gtest/gtest.h>

#include "foundation/DateRoutines.h"
#include "foundation/IniFile.h"
#include "sending/SendingLimits.h"
#include "testsupport/FixedClock.h"
#include "testsupport/TempDir.h"

namespace {

// Monday 14 December 2026 at a time of day, or a later day of that week.
QDateTime At(int day, int h, int m, int s = 0, int ms = 0) { return QDateTime(QDate(2026, 12, 14 + day), QTime(h, m, s, ms)); }
constexpr int Mon = 0, Tue = 1;

TDateTime Value(const QDateTime& dt) { return QDateTimeToDateTime(dt); }

class SendingLimitsTest : public ::testing::Test {
protected:
  void SetUp() override { SendingLimits() = TSendingLimitState(); }
  void TearDown() override { SendingLimits() = TSendingLimitState(); }

  static void CountLimit(int maximum, int minutes, const QDateTime& start, int count, bool strict = false) {
    TSendingCountRestriction& c = SendingLimits().Count;
    c.CountRestrictionEnabled = true;
    c.CountRestrictionMaxRecipients = maximum;
    c.CountRestrictionPerMinutes = minutes;
    c.CountRestrictionPeriodStart = Value(start);
    c.CountRestrictionSentCountForPeriod = count;
    c.CountRestrictionStrictLimiting = strict;
  }
  static void Block(int fromH, int toH, const QString& mask, bool allowAutomated = false) {
    TTimeRestriction& t = SendingLimits().Time;
    t.Enabled = true;
    t.StartTime = fromH / 24.0;
    t.EndTime = toH / 24.0;
    t.DayMask = mask;
    t.AllowAutomated = allowAutomated;
  }

  qvt::test::ScopedFixedClock clock{At(Mon, 12, 0)};
};

}  // namespace

TEST_F(SendingLimitsTest, CountLimitAtPeriodBoundaries) {
  struct Case {
    const char* what;
    QDateTime start;
    int minutes;
    int count;
    QDateTime now;
    int method;
    bool exceeded;
  };
  const Case cases[] = {
      {"full, inside", At(Mon, 10, 0), 60, 250, At(Mon, 10, 30), 4, true},
      {"one short", At(Mon, 10, 0), 60, 249, At(Mon, 10, 30), 4, false},
      {"last millisecond of the hour", At(Mon, 10, 0), 60, 250, At(Mon, 10, 59, 59, 999), 4, true},
      {"top of the next hour", At(Mon, 10, 0), 60, 250, At(Mon, 11, 0), 4, false},
      {"before midnight", At(Mon, 23, 30), 30, 250, At(Mon, 23, 59, 59, 999), 4, true},
      {"midnight ends the period", At(Mon, 23, 30), 30, 250, At(Tue, 0, 0), 4, false},
      {"period across midnight", At(Mon, 23, 0), 120, 250, At(Tue, 0, 30), 4, true},
      {"a whole day from midnight", At(Mon, 0, 0), 1440, 250, At(Tue, 0, 0), 4, false},
      {"SMS is never limited", At(Mon, 10, 0), 60, 250, At(Mon, 10, 30), 2, false},
      {"own server unbound by default", At(Mon, 10, 0), 60, 250, At(Mon, 10, 30), 5, false},
      {"test sender is bound", At(Mon, 10, 0), 60, 250, At(Mon, 10, 30), 8, true},
  };
  for (const Case& c : cases) {
    CountLimit(250, c.minutes, c.start, c.count);
    clock.Set(c.now);
    EXPECT_EQ(ExceededMaximumSendingCountForPeriod(c.method), c.exceeded) << c.what;
    EXPECT_EQ(IsSendingBlockedNow(c.method), c.exceeded) << c.what;
  }
  SendingLimits().SmtpServerBoundByISPLimits = true;
  CountLimit(250, 60, At(Mon, 10, 0), 250);
  clock.Set(At(Mon, 10, 30));
  EXPECT_TRUE(ExceededMaximumSendingCountForPeriod(5));
  SendingLimits().SendWithoutLimits = true;
  EXPECT_FALSE(ExceededMaximumSendingCountForPeriod(5));
}

TEST_F(SendingLimitsTest, CountingAtTheEndOfAPeriodStartsTheNextOne) {
  CountLimit(250, 60, At(Mon, 10, 0), 250);
  clock.Set(At(Mon, 10, 59, 59, 999));
  int remaining = 1;
  EXPECT_FALSE(IncrementSendingCountForCurrentRestrictedPeriod(4, 1, &remaining));
  EXPECT_EQ(remaining, -1);
  EXPECT_EQ(RecipientsRemainingForCurrentSendingPeriod(4), 0);

  CountLimit(250, 60, At(Mon, 10, 0), 250);
  clock.Set(At(Mon, 11, 0));
  EXPECT_TRUE(IncrementSendingCountForCurrentRestrictedPeriod(4, 1, &remaining));
  EXPECT_EQ(remaining, 249);
  EXPECT_EQ(SendingLimits().Count.CountRestrictionSentCountForPeriod, 1);
  EXPECT_EQ(DateTimeToQDateTime(SendingLimits().Count.CountRestrictionPeriodStart), At(Mon, 11, 0));
  EXPECT_DOUBLE_EQ(GetRestrictedPeriodEnd(false, 4), Value(At(Mon, 12, 0)));
}

TEST_F(SendingLimitsTest, StrictLimitingRestartsThePeriodWhenTheLimitIsReached) {
  CountLimit(10, 60, At(Mon, 10, 0), 9, true);
  clock.Set(At(Mon, 10, 20));
  EXPECT_FALSE(IncrementSendingCountForCurrentRestrictedPeriod(4, 1));
  EXPECT_EQ(DateTimeToQDateTime(SendingLimits().Count.CountRestrictionPeriodStart), At(Mon, 10, 20));
  clock.Set(At(Mon, 11, 19, 59));
  EXPECT_TRUE(ExceededMaximumSendingCountForPeriod(4));
  clock.Set(At(Mon, 11, 20));
  EXPECT_FALSE(ExceededMaximumSendingCountForPeriod(4));

  CountLimit(10, 60, At(Mon, 10, 0), 5, false);
  clock.Set(At(Mon, 10, 20));
  EXPECT_FALSE(IncrementSendingCountForCurrentRestrictedPeriod(4, 5));
  EXPECT_EQ(DateTimeToQDateTime(SendingLimits().Count.CountRestrictionPeriodStart), At(Mon, 10, 0));
}

TEST_F(SendingLimitsTest, ServiceDailyLimit) {
  TAmazonLimits& a = SendingLimits().Amazon;
  a.RecipientsPerDay = 1000;
  a.PeriodStart = Value(At(Mon, 8, 0));
  a.PeriodSentCount = 1000;
  clock.Set(At(Mon, 12, 0));
  EXPECT_FALSE(ExceededMaximumSendingCountForPeriod(6));
  EXPECT_EQ(RecipientsRemainingForCurrentSendingPeriod(6), 0);
  a.PeriodSentCount = 1001;
  EXPECT_TRUE(ExceededMaximumSendingCountForPeriod(6));
  SendingLimits().SendWithoutLimits = true;
  EXPECT_TRUE(ExceededMaximumSendingCountForPeriod(6));
  clock.Set(At(Tue, 8, 0));
  EXPECT_FALSE(ExceededMaximumSendingCountForPeriod(6));
  EXPECT_FALSE(ExceededMaximumSendingCountForPeriod(4));
}

TEST_F(SendingLimitsTest, ServiceSendsAdvanceTheCountLimitCounterEvenWhenItIsOff) {
  TSendingLimitState& s = SendingLimits();
  s.Count.CountRestrictionEnabled = false;
  s.Count.CountRestrictionMaxRecipients = 250;
  s.Count.CountRestrictionPeriodStart = Value(At(Mon, 11, 30));
  s.Amazon.RecipientsPerDay = 1000;
  s.Amazon.PeriodStart = Value(At(Mon, 8, 0));
  s.Amazon.PeriodSentCount = 900;
  int remaining = 0;
  EXPECT_TRUE(IncrementSendingCountForCurrentRestrictedPeriod(6, 40, &remaining));
  EXPECT_EQ(s.Count.CountRestrictionSentCountForPeriod, 40);
  EXPECT_EQ(s.Amazon.PeriodSentCount, 940);
  EXPECT_EQ(remaining, 60);
  s.Amazon.RecipientsPerDay = 100000;
  EXPECT_FALSE(IncrementSendingCountForCurrentRestrictedPeriod(6, 220, &remaining));
  EXPECT_EQ(remaining, -10);  // the count limit's 250 is the smaller now
  // A method other than the service is not counted while the count limit is off.
  EXPECT_TRUE(IncrementSendingCountForCurrentRestrictedPeriod(4, 10, &remaining));
  EXPECT_EQ(s.Count.CountRestrictionSentCountForPeriod, 260);
}

TEST_F(SendingLimitsTest, BlockedTimeOnADayMaskThatPassesMidnight) {
  Block(22, 6, "1000000");  // Monday only
  struct Case {
    QDateTime now;
    bool blocked;
  };
  const Case cases[] = {
      {At(Mon, 21, 59, 59), false}, {At(Mon, 22, 0), true},   {At(Mon, 23, 59, 59, 999), true},
      {At(Tue, 0, 0), true},        {At(Tue, 5, 59), true},   {At(Tue, 6, 0), true},
      {At(Tue, 6, 0, 1), false},    {At(Tue, 22, 30), false}, {At(Mon, 1, 0), false},
      {At(Mon, 12, 0), false},
  };
  for (const Case& c : cases) {
    clock.Set(c.now);
    EXPECT_EQ(IsInBlockedSendingTime(4, false), c.blocked) << c.now.toString().toStdString();
  }
  clock.Set(At(Mon, 23, 0));
  EXPECT_FALSE(IsInBlockedSendingTime(2, false));
  EXPECT_TRUE(IsInBlockedSendingTime(4, true));
  SendingLimits().Time.AllowAutomated = true;
  EXPECT_FALSE(IsInBlockedSendingTime(4, true));
  EXPECT_TRUE(IsSendingBlockedNow(4));
  SendingLimits().SendWithoutLimits = true;
  EXPECT_FALSE(IsInBlockedSendingTime(4, false));
}

TEST_F(SendingLimitsTest, NextTimeWindowAndResumeText) {
  Block(22, 6, "1111111");
  clock.Set(At(Tue, 5, 0));
  EXPECT_EQ(DateTimeToQDateTime(GetNextTimeWindowStart()), At(Tue, 6, 0));
  clock.Set(At(Tue, 6, 0));
  EXPECT_EQ(DateTimeToQDateTime(GetNextTimeWindowStart()), At(Tue + 1, 6, 0));
  clock.Set(At(Mon, 23, 0));
  EXPECT_EQ(DateTimeToQDateTime(GetNextTimeWindowStart()), At(Tue, 6, 0));
  EXPECT_EQ(GetSendingResumeText(4, "now"), DateTimeToFriendlyText(true, false, Value(At(Tue, 6, 0))));
  SendingLimits().Time.Enabled = false;
  EXPECT_EQ(GetSendingResumeText(4, "now"), "now");
  CountLimit(10, 60, At(Mon, 22, 30), 10);
  EXPECT_EQ(GetSendingResumeText(4, "now"), DateTimeToFriendlyText(true, false, Value(At(Mon, 23, 30))));
}

TEST_F(SendingLimitsTest, RestrictionAndStatusText) {
  EXPECT_FALSE(IsSendingRestricted(0, false));
  Block(22, 6, "1111111", true);
  EXPECT_TRUE(IsSendingRestricted(4, false));
  EXPECT_FALSE(IsSendingRestricted(4, true));
  EXPECT_FALSE(IsSendingRestricted(2, false));
  clock.Set(At(Mon, 12, 0));
  EXPECT_EQ(GetSendingLimitStatusText(false), "\r\nSending Status: Enabled");
  clock.Set(At(Mon, 23, 0));
  EXPECT_EQ(GetSendingLimitStatusText(false),
            "\r\nSending Status: Admin messages disabled until " +
                DateTimeToFriendlyText(true, false, Value(At(Tue, 6, 0))));
  SendingLimits().Time.Enabled = false;
  CountLimit(250, 60, At(Mon, 22, 30), 100);
  const QString text = GetSendingLimitStatusText(true);
  EXPECT_TRUE(text.startsWith("\r\nAmazon Limit Remaining: 1000 of 1000\r\nSending Limit Period: ")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("\r\nSending Limit Remaining: 150 of 250")) << text.toStdString();
  clock.Set(At(Tue, 0, 0));
  EXPECT_EQ(GetSendingLimitStatusText(false), "\r\nSending Limit Remaining: 250 of 250");
}

TEST_F(SendingLimitsTest, ThroughputTexts) {
  TTimeRestriction off;
  TTimeRestriction weekdayNights;
  weekdayNights.Enabled = true;
  weekdayNights.StartTime = 22 / 24.0;
  weekdayNights.EndTime = 6 / 24.0;
  weekdayNights.DayMask = "1111100";
  TSendingCountRestriction noCount;
  TSendingCountRestriction perHour{true, 5, 60, false, 0, 0};
  TSendingCountRestriction perTwoHours{true, 10, 120, false, 0, 0};
  struct Case {
    TSendingCountRestriction count;
    TTimeRestriction time;
    bool all;
    const char* text;
  };
  const Case cases[] = {
      {noCount, off, true, "24 hours/day"},
      {noCount, weekdayNights, true, "16-24 hours/day, 128 hours/week"},
      {noCount, weekdayNights, false, "128 hours/week"},
      {perHour, off, true, "5/hour; 120/day"},
      {perHour, weekdayNights, true, "5/hour; 80-120/day; 640/week"},
      {perHour, weekdayNights, false, "5/hour"},
      {perTwoHours, weekdayNights, false, "80-120/day"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSendingThroughputText(c.count, c.time, c.all), c.text);
}

TEST_F(SendingLimitsTest, Estimates) {
  TTimeRestriction off;
  TSendingCountRestriction oneASecond{true, 60, 1, false, 0, 0};
  TSendingCountRestriction noCount;
  EXPECT_EQ(GetEstimatedSendingSeconds(5, 5, 4, off, oneASecond, 2), 0);
  EXPECT_EQ(GetEstimatedSendingSeconds(0, 100, 4, off, oneASecond, 0.5), 100);
  EXPECT_EQ(GetEstimatedSendingSeconds(0, 100, 4, off, oneASecond, 2), 200);
  EXPECT_EQ(GetEstimatedSendingSeconds(0, 100, 2, off, oneASecond, 0.5), 50);
  TTimeRestriction nights;
  nights.Enabled = true;
  nights.StartTime = 22 / 24.0;
  nights.EndTime = 6 / 24.0;
  EXPECT_EQ(GetEstimatedSendingSeconds(0, 100000, 4, nights, noCount, 1), 150000);
  EXPECT_EQ(GetEstimatedSendingSeconds(0, 1000, 4, nights, noCount, 1), 1000);
  SendingLimits().Amazon.RecipientsPerDay = 1000;
  EXPECT_EQ(GetEstimatedSendingSeconds(0, 10, 6, off, noCount, 1), 864);
  EXPECT_EQ(GetEstimatedSendingTimeText(0, 10, 4, 6), "1 minute");
  EXPECT_EQ(GetEstimatedSendingTimeText(0, 0, 4, 6), "");
}

TEST_F(SendingLimitsTest, SettingsRoundTripAndUnreadableTimes) {
  qvt::test::TempDir dir;
  const QString file = QString::fromStdString(dir.file("Settings.ini"));
  CountLimit(100, 30, At(Mon, 10, 15, 30), 42, true);
  Block(21, 7, "0011000", true);
  SendingLimits().Amazon = TAmazonLimits{14, 50000, 77, Value(At(Mon, 9, 0))};
  SendingLimits().SmtpServerBoundByISPLimits = true;
  {
    TMemIniFile ini(file);
    SaveSendingLimitSettings(ini);
    ini.UpdateFile();
  }
  SendingLimits() = TSendingLimitState();
  {
    TMemIniFile ini(file);
    LoadSendingLimitSettings(ini, false);
  }
  const TSendingLimitState& s = SendingLimits();
  EXPECT_TRUE(s.Count.CountRestrictionEnabled);
  EXPECT_EQ(s.Count.CountRestrictionMaxRecipients, 100);
  EXPECT_EQ(s.Count.CountRestrictionPerMinutes, 30);
  EXPECT_TRUE(s.Count.CountRestrictionStrictLimiting);
  EXPECT_EQ(s.Count.CountRestrictionSentCountForPeriod, 42);
  EXPECT_EQ(DateTimeToQDateTime(s.Count.CountRestrictionPeriodStart), At(Mon, 10, 15, 30));
  EXPECT_TRUE(s.Time.Enabled);
  EXPECT_EQ(TimeOfDateTime(s.Time.StartTime), QTime(21, 0));
  EXPECT_EQ(TimeOfDateTime(s.Time.EndTime), QTime(7, 0));
  EXPECT_EQ(s.Time.DayMask, "0011000");
  EXPECT_TRUE(s.Time.AllowAutomated);
  EXPECT_EQ(s.Amazon.RecipientsPerSecond, 14);
  EXPECT_EQ(s.Amazon.RecipientsPerDay, 50000);
  EXPECT_EQ(s.Amazon.PeriodSentCount, 77);
  EXPECT_EQ(DateTimeToQDateTime(s.Amazon.PeriodStart), At(Mon, 9, 0));
  EXPECT_TRUE(s.SmtpServerBoundByISPLimits);

  // The settings window writes both period starts as ISO text.
  {
    TMemIniFile ini(file);
    ini.WriteString("SendingRestrictions", "AmazonPeriodStart", DateTimeToIsoText(Value(At(Mon, 8, 30))));
    LoadSendingLimitSettings(ini, false);
  }
  EXPECT_EQ(DateTimeToQDateTime(s.Amazon.PeriodStart), At(Mon, 8, 30));

  {
    TMemIniFile ini(file);
    ini.WriteString("SendingRestrictions", "TimeRestrictionEndTime", "late");
    LoadSendingLimitSettings(ini, true);
  }
  EXPECT_FALSE(s.Time.Enabled);
  EXPECT_EQ(TimeOfDateTime(s.Time.StartTime), QTime(6, 0));
  EXPECT_EQ(TimeOfDateTime(s.Time.EndTime), QTime(18, 0));
  EXPECT_EQ(s.Count.CountRestrictionPeriodStart, 0);
  EXPECT_EQ(s.Count.CountRestrictionSentCountForPeriod, 0);
  EXPECT_EQ(s.Amazon.PeriodStart, 0);
}
