#include <gtest/gtest.h>

#include <QLocale>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "testsupport/FixedClock.h"

namespace {

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return EncodeDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Tuesday 15 December 2026, 12:00.
const QDateTime kNow(QDate(2026, 12, 15), QTime(12, 0));

}  // namespace

TEST(DateConversion, KnownDayNumbersAndFractions) {
  EXPECT_EQ(EncodeDateTime(QDate(1899, 12, 30)), 0.0);
  EXPECT_EQ(EncodeDateTime(QDate(2025, 1, 1)), 45658.0);
  EXPECT_EQ(At(1899, 12, 30, 12), 0.5);
  EXPECT_EQ(At(1899, 12, 29, 6), -1.25);
  EXPECT_EQ(DateOfDateTime(-1.25), QDate(1899, 12, 29));
  EXPECT_EQ(TimeOfDateTime(-1.25), QTime(6, 0));
  EXPECT_EQ(TimeOfDateTime(45658.75), QTime(18, 0));
}

TEST(DateConversion, QDateTimeRoundTripKeepsMilliseconds) {
  const QDateTime dt(QDate(2026, 7, 4), QTime(23, 59, 59, 999));
  EXPECT_EQ(DateTimeToQDateTime(QDateTimeToDateTime(dt)), dt);
  // A value a hair below midnight rounds to the next day, not to 24:00.
  EXPECT_EQ(DateTimeToQDateTime(45659.0 - 1e-12), QDateTime(QDate(2025, 1, 2), QTime(0, 0)));
  EXPECT_EQ(QDateTimeToDateTime(QDateTime()), 0.0);
  EXPECT_FALSE(DateTimeToQDateTime(std::numeric_limits<double>::infinity()).isValid());
  // A UTC time is taken as the same instant in local time.
  const QDateTime utc = dt.toUTC();
  EXPECT_EQ(QDateTimeToDateTime(utc), QDateTimeToDateTime(dt));
}

TEST(PeriodKeys, YearMonthQuarterWeekAndMonthDay) {
  EXPECT_EQ(GetYearMonth(At(2026, 12, 15)), 202612);
  EXPECT_EQ(GetYearQuarter(At(2026, 12, 15)), 202604);
  EXPECT_EQ(GetYearQuarter(At(2026, 4, 1)), 202602);
  EXPECT_EQ(GetYearWeek(At(2027, 1, 1)), 202653);  // a Friday in ISO week 53 of 2026
  EXPECT_EQ(GetYearWeek(At(2026, 12, 28)), 202653);
  EXPECT_EQ(GetYearWeek(At(2024, 12, 30)), 202501);
  EXPECT_EQ(GetMonthDay(At(2026, 12, 13)), 1213);
  EXPECT_EQ(GetMonthDay(0), 0);
  EXPECT_EQ(GetYear(At(2026, 12, 13)), 2026);
  qvt::test::ScopedFixedClock clock(kNow);
  EXPECT_EQ(GetCurrentMonth(), 12);
  EXPECT_EQ(GetCurrentYear(), 2026);
}

TEST(PeriodKeys, DisplayTexts) {
  EXPECT_EQ(FormatYearMonth(202601), "Jan 2026");
  EXPECT_EQ(FormatYearMonth(202612), "Dec 2026");
  EXPECT_EQ(FormatYearMonth(202613), "13 2026");
  EXPECT_EQ(FormatYearQuarter(202603), "Q3 2026");
}

TEST(PeriodTexts, Days) {
  const std::pair<int, const char*> cases[] = {{0, "0 year"},   {60, "2 months"}, {14, "2 weeks"},
                                               {10, "10 days"}, {730, "2 years"}, {360, "12 months"},
                                               {1, "1 day"},    {7, "1 week"},    {30, "1 month"}};
  for (const auto& [days, text] : cases) EXPECT_EQ(DaysToPeriodText(days), text) << days;
}

TEST(PeriodTexts, Minutes) {
  const std::pair<int, const char*> cases[] = {
      {1440, "day"},      {43200, "1 months"}, {90, "90 minutes"}, {120, "2 hours"}, {60, "hour"},
      {1, "minute"},      {10080, "1 weeks"},  {2880, "2 days"},   {86400, "2 months"},
      {20160, "2 weeks"}, {1500, "25 hours"}};
  for (const auto& [minutes, text] : cases) EXPECT_EQ(MinutesToPeriodText(minutes), text) << minutes;
}

TEST(FriendlyText, RelativeToTheClocksToday) {
  qvt::test::ScopedFixedClock clock(kNow);
  const QString t1030 = QLocale().toString(QTime(10, 30), QLocale::ShortFormat);
  const TDateTime today1030 = At(2026, 12, 15, 10, 30);
  EXPECT_EQ(DateTimeToFriendlyText(false, true, today1030), "at " + t1030);
  EXPECT_EQ(DateTimeToFriendlyText(true, true, today1030), "at " + t1030 + " today");
  EXPECT_EQ(DateTimeToFriendlyText(true, false, today1030), t1030 + " today");
  EXPECT_EQ(DateTimeToFriendlyText(false, true, At(2026, 12, 15)), "today");
  EXPECT_EQ(DateTimeToFriendlyText(false, true, At(2026, 12, 16, 10, 30)), "at " + t1030 + " tomorrow");
  EXPECT_EQ(DateTimeToFriendlyText(false, true, At(2026, 12, 14)), "yesterday");
  const QString ahead = QLocale().toString(QDate(2026, 12, 18), ShortDateFormat());
  EXPECT_EQ(DateTimeToFriendlyText(false, true, At(2026, 12, 18, 10, 30)), "on " + ahead);
  EXPECT_EQ(DateTimeToFriendlyText(false, true, At(2026, 12, 18)), ahead);
}

TEST(IsoText, WritesTwelveHourClockAndReadsBothForms) {
  EXPECT_EQ(DateToIsoText(At(2026, 3, 5, 15, 4)), "2026-03-05");
  EXPECT_EQ(DateTimeToIsoText(At(2026, 3, 5, 15, 4, 5)), "2026-03-05 03:04:05 pm");
  EXPECT_EQ(DateTimeToIsoText(At(2026, 3, 5)), "2026-03-05 12:00:00 am");
  EXPECT_EQ(DateTimeToIsoText(At(2026, 3, 5, 12)), "2026-03-05 12:00:00 pm");
  for (const TDateTime v : {At(2026, 3, 5, 15, 4, 5), At(2026, 3, 5), At(2026, 3, 5, 12, 0, 1), At(1999, 12, 31, 23, 59, 59)})
    EXPECT_EQ(IsoTextToDateTime(DateTimeToIsoText(v)), v) << DateTimeToIsoText(v).toStdString();
  EXPECT_EQ(IsoTextToDateTime("2026-03-05"), At(2026, 3, 5));
  EXPECT_EQ(IsoTextToDateTime("2026-03-05 17:30:00"), At(2026, 3, 5, 17, 30));
}

TEST(IsoText, RejectsOtherText) {
  for (const char* bad : {"", "05/03/2026", "2026-02-30", "2026-03-05 13:00:00 pm", "2026-03-05 25:00", "x"}) {
    EXPECT_THROW(IsoTextToDateTime(bad), EError) << bad;
    EXPECT_EQ(IsoTextToDateTimeDef(bad, 7.5), 7.5) << bad;
  }
}

TEST(Schedule, WindowPassingMidnightUsesThePreviousDaysMask) {
  const TDateTime start = At(1899, 12, 30, 22) , end = At(1899, 12, 30, 6);
  const TDateTime tuesday0200 = At(2026, 12, 15, 2);
  EXPECT_TRUE(IsInSchedule("1000000", tuesday0200, start, end));   // Monday's night
  EXPECT_FALSE(IsInSchedule("0111111", tuesday0200, start, end));
  EXPECT_FALSE(IsInSchedule("1111111", At(2026, 12, 15, 12), start, end));
  EXPECT_TRUE(IsInSchedule("0100000", At(2026, 12, 15, 23), start, end));
  EXPECT_TRUE(IsInSchedule("0100000", At(2026, 12, 15, 22), start, end));
  EXPECT_TRUE(IsInSchedule("1000000", At(2026, 12, 15, 6), start, end));
}

TEST(Schedule, PlainWindowAndMaskLength) {
  const TDateTime start = At(2000, 1, 1, 9), end = 0.75;  // only the times of day count
  const TDateTime sunday = At(2026, 12, 20, 9);
  EXPECT_TRUE(IsInSchedule("0000001", sunday, start, end));
  EXPECT_FALSE(IsInSchedule("1111110", sunday, start, end));
  EXPECT_TRUE(IsInSchedule("", sunday, start, end));
  EXPECT_TRUE(IsInSchedule("000000", sunday, start, end));  // not seven characters: every day
  EXPECT_FALSE(IsInSchedule("", At(2026, 12, 20, 18, 0, 1), start, end));
  EXPECT_TRUE(IsInSchedule("", At(2026, 12, 20, 18), start, end));
  EXPECT_FALSE(IsInSchedule("", At(2026, 12, 20, 8, 59, 59), start, end));
  // Equal start and end: that one instant only.
  EXPECT_TRUE(IsInSchedule("", At(2026, 12, 20, 9), start, start));
  EXPECT_FALSE(IsInSchedule("", At(2026, 12, 20, 9, 0, 1), start, start));
}

TEST(RelativeDate, UnitsSignsAndBadSpecs) {
  const TDateTime base = At(2026, 1, 31, 8, 15);
  EXPECT_EQ(ApplyRelativeDate("+3d", base), At(2026, 2, 3, 8, 15));
  EXPECT_EQ(ApplyRelativeDate("x2d", base), At(2026, 1, 29, 8, 15));
  EXPECT_EQ(ApplyRelativeDate("-1W", base), At(2026, 1, 24, 8, 15));
  EXPECT_EQ(ApplyRelativeDate("+20h", base), At(2026, 2, 1, 4, 15));
  EXPECT_EQ(ApplyRelativeDate("+1m", base), At(2026, 2, 28, 8, 15));  // month end kept
  EXPECT_EQ(ApplyRelativeDate("-1y", At(2024, 2, 29)), At(2023, 2, 28));
  EXPECT_EQ(ApplyRelativeDate("+12m", base), At(2027, 1, 31, 8, 15));
  for (const char* bad : {"", "+2q", "+d", "d", "+1.5d", "+abcd"}) EXPECT_EQ(ApplyRelativeDate(bad, base), base) << bad;
}

TEST(DateOrNow, FallsBackToFallbackThenClock) {
  qvt::test::ScopedFixedClock clock(kNow);
  EXPECT_EQ(DateOrNow(0, 0), QDateTimeToDateTime(kNow));
  EXPECT_EQ(DateOrNow(0, 5.5), 5.5);
  EXPECT_EQ(DateOrNow(3.25, 5.5), 3.25);
  EXPECT_EQ(DateOnlyOrNow(0, 0), At(2026, 12, 15));
  EXPECT_EQ(DateOnlyOrNow(3.25, 0), 3.0);
  EXPECT_EQ(CurrentDate(), At(2026, 12, 15));
}

TEST(ShortDate, YearAlwaysInFourDigits) {
  EXPECT_TRUE(ShortDateFormat().contains("yyyy")) << ShortDateFormat().toStdString();
  EXPECT_FALSE(ShortDateFormat().contains("yyyyy"));
  EXPECT_TRUE(DateToShortText(At(2005, 6, 7)).contains("2005"));
  EXPECT_EQ(QLocale().toDate(DateToShortText(At(1975, 6, 7)), ShortDateFormat()), QDate(1975, 6, 7));
}

TEST(StyledText, FixedFormsAndCleanup) {
  const TDateTime v = At(2026, 3, 5, 14, 7, 9);
  EXPECT_EQ(DateTimeToStyledText(5, 0, " ", v, false), "2026-03-05");
  EXPECT_EQ(DateTimeToStyledText(6, 0, "_", v, true), "2026-03-05_14-07-09");
  EXPECT_EQ(DateTimeToStyledText(6, 0, "_", v, false), "2026-03-05_14-07");
  EXPECT_EQ(DateTimeToStyledText(12, 0, "", v, false), "5");
  EXPECT_EQ(DateTimeToStyledText(14, 0, "", v, false), "3");
  EXPECT_EQ(DateTimeToStyledText(15, 0, "", v, false), "2026");
  EXPECT_EQ(DateTimeToStyledText(11, 0, "", v, false), QLocale().dayName(4));
  EXPECT_EQ(DateTimeToStyledText(13, 0, "", v, false), QLocale().monthName(3));
  EXPECT_EQ(DateTimeToStyledText(99, 0, "", v, false), "");
  const QString stamp = DateTimeToStyledText(2, 2, "-", v, true);
  EXPECT_FALSE(stamp.contains(':') || stamp.contains('/') || stamp.contains('\\')) << stamp.toStdString();
  EXPECT_FALSE(stamp.contains("AM", Qt::CaseInsensitive) || stamp.contains("PM", Qt::CaseInsensitive));
  const QString dashed = DateTimeToStyledText(10, 1, "", v, true);
  EXPECT_FALSE(dashed.contains(':'));
  EXPECT_TRUE(dashed.contains("07-09")) << dashed.toStdString();
}
