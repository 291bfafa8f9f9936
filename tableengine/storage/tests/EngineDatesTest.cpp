/*
 * Pins down the calendar helpers at their edges: ISO weeks around New Year, weekdays, day of year,
 * millisecond counts and values outside the calendar. Most dates are built with the Date helper,
 * which yields a day count with the time of day as its fraction, so adding 0.75 means 18:00. The
 * zero of that scale is 1899-12-30, which is also what an invalid value decodes to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineDates.h"

namespace {

// EXPECT_TRUE is not fatal, so a date that fails to encode marks the running test as failed and
// the test still goes on with the returned number.
double Date(int y, int m, int d) {
  double value = 0;
  EXPECT_TRUE(TryEncodeDate(y, m, d, value));
  return value;
}

TEST(EngineDates, IsoWeeksAtYearEnds) {
  struct Case {
    int y, m, d;
    int week;
  };
  const Case cases[] = {
      {2021, 1, 1, 53},   {2021, 1, 3, 53},  {2021, 1, 4, 1},   {2020, 12, 31, 53},
      {2019, 12, 30, 1},  // belongs to week 1 of 2020
      {2018, 12, 31, 1},  {2018, 1, 1, 1},   {2016, 1, 3, 53},  {2015, 12, 31, 53},
      {2024, 12, 29, 52}, {2024, 12, 30, 1}, {2026, 12, 15, 51}, {2027, 1, 1, 53},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y * 10000 + c.m * 100 + c.d);
    // The added 0.75 checks that the time of day does not shift the week.
    EXPECT_EQ(IsoWeekNumber(Date(c.y, c.m, c.d) + 0.75), c.week);
  }
  EXPECT_EQ(IsoWeekOneStart(2021), Date(2021, 1, 4));
  EXPECT_EQ(IsoWeekOneStart(2020), Date(2019, 12, 30));
  EXPECT_EQ(IsoWeekOneStart(2026), Date(2025, 12, 29));
}

TEST(EngineDates, WeekdaysAndDaysOfYear) {
  EXPECT_EQ(IsoDayOfWeek(0), 6);                    // 1899-12-30 was a Saturday
  EXPECT_EQ(IsoDayOfWeek(Date(2021, 1, 4)), 1);     // Monday
  EXPECT_EQ(IsoDayOfWeek(Date(2021, 1, 3)), 7);     // Sunday
  EXPECT_EQ(IsoDayOfWeek(Date(1899, 12, 25)), 1);   // before the scale
  EXPECT_EQ(DayOfYear(Date(2021, 1, 1)), 1);
  EXPECT_EQ(DayOfYear(Date(2020, 12, 31) + 0.5), 366);
}

TEST(EngineDates, MillisecondCountsSplitIntoUnits) {
  EXPECT_EQ(YearsFromMSecs(31536000000), 1);
  EXPECT_EQ(DaysFromMSecs(31536000000), 0);
  // A year here is a flat 365 days: 365 * 86400000 = 31536000000. Each unit is what remains after
  // the larger ones, so this sum must give back 2, 3, 4, 5, 6 and 7.
  std::int64_t ms = 2 * 31536000000 + 3 * 86400000LL + 4 * 3600000 + 5 * 60000 + 6 * 1000 + 7;
  EXPECT_EQ(YearsFromMSecs(ms), 2);
  EXPECT_EQ(DaysFromMSecs(ms), 3);
  EXPECT_EQ(HoursFromMSecs(ms), 4);
  EXPECT_EQ(MinutesFromMSecs(ms), 5);
  EXPECT_EQ(SecondsFromMSecs(ms), 6);
  EXPECT_EQ(MSecsFromMSecs(ms), 7);
}

}  // namespace

TEST(EngineDates, ValuesOutsideTheCalendarSplitAsItsZero) {
  // The last two values are the first whole days past either end: 2958465 is 9999-12-31 and
  // -693593 is 0001-01-01.
  for (double value : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e18, 2958466.0, -693594.0}) {
    EXPECT_FALSE(IsValidDateTime(value)) << value;
    // The time parts start at 1, so a decoder that left them untouched would fail the comparison
    // with zeros.
    int year = 0, month = 0, day = 0, hour = 1, minute = 1, second = 1, msec = 1;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    EXPECT_EQ(std::vector<int>({year, month, day, hour, minute, second, msec}),
              std::vector<int>({1899, 12, 30, 0, 0, 0, 0}))
        << value;
    EXPECT_EQ(DateTimeToDayNumber(value), kDayNumberOfDateTimeZero);
  }
  for (double value : {0.0, 2958465.999, -693593.999, 46001.25}) EXPECT_TRUE(IsValidDateTime(value)) << value;
}
