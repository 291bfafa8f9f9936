/*
 * Checks the fixed text forms in which SQL writes and reads dates, times, timestamps, booleans,
 * floats, currency and integers. Most tests are tables of values and texts, often taken in both
 * directions. Text that cannot be read must raise EEngineConvertError, whose message quotes the
 * whole input, except that the integer readers return false. The forms must not follow the
 * process's format settings, which one test changes and puts back.
 */
#include <gtest/gtest.h>

#include "tableengine/storage/EngineConvertError.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/FormatSettings.h"
#include "tableengine/storage/SqlTextForms.h"

namespace {

double Date(int y, int m, int d) {
  double value = 0;
  EXPECT_TRUE(TryEncodeDate(y, m, d, value));
  return value;
}

double Time(int h, int n, int s, int ms) {
  double value = 0;
  EXPECT_TRUE(TryEncodeTime(h, n, s, ms, value));
  return value;
}

// Times are doubles, so they are compared as whole milliseconds to keep rounding in the last bits
// out of the result.
std::int32_t MSecs(double value) { return DateTimeToTimeMSecs(value); }

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. Exceptions of
// other types pass through and fail the test.
std::string ConvertMessage(void (*action)()) {
  try {
    action();
  } catch (const EEngineConvertError& e) {
    return e.Message();
  }
  return "no error";
}

// Writing pads the year to four digits and month and day to two; reading accepts short parts and
// takes the year as it stands, so "33" is the year 33 and not one of a later century.
TEST(SqlTextForms, DatesArePaddedYearMonthDay) {
  EXPECT_EQ(DateToSqlText(Date(2001, 2, 3)), "2001-02-03");
  EXPECT_EQ(DateToSqlText(Date(33, 12, 1)), "0033-12-01");
  EXPECT_EQ(SqlTextToDate("2001-02-03"), Date(2001, 2, 3));
  EXPECT_EQ(SqlTextToDate("33-1-9"), Date(33, 1, 9));
}

TEST(SqlTextForms, InvalidDatesNameTheText) {
  EXPECT_EQ(ConvertMessage([] { SqlTextToDate("2001-02-30"); }), "'2001-02-30' is not a valid date");
  EXPECT_EQ(ConvertMessage([] { SqlTextToDate("2001-02"); }), "'2001-02' is not a valid date");
  EXPECT_EQ(ConvertMessage([] { SqlTextToDate("2001-x-01"); }), "'2001-x-01' is not a valid date");
}

TEST(SqlTextForms, TimesWriteSecondsAndMillisecondsWhenNotZero) {
  struct Case {
    bool twentyFour;
    int h, n, s, ms;
    const char* text;
  };
  // Seconds are left out only when seconds and milliseconds are both zero: 9:05:00.500 needs its
  // "00" to carry the fraction. On the twelve-hour clock hour 0 is written as 12 AM, hour 12 as 12
  // PM and hour 23 as 23 - 12 = 11 PM.
  const Case cases[] = {
      {true, 9, 5, 0, 0, "09:05"},
      {true, 9, 5, 7, 40, "09:05:07.040"},
      {true, 9, 5, 0, 500, "09:05:00.500"},
      {true, 9, 5, 7, 0, "09:05:07"},
      {true, 23, 59, 59, 999, "23:59:59.999"},
      {false, 0, 30, 0, 0, "12:30 AM"},
      {false, 12, 30, 0, 0, "12:30 PM"},
      {false, 23, 15, 0, 0, "11:15 PM"},
      {false, 1, 2, 3, 4, "01:02:03.004 AM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TimeToSqlText(c.twentyFour, Time(c.h, c.n, c.s, c.ms)), c.text);
    // Every text written reads back as the same time.
    EXPECT_EQ(MSecs(SqlTextToTime(c.text)), MSecs(Time(c.h, c.n, c.s, c.ms)));
  }
}

TEST(SqlTextForms, TimesReadTwelveHourClocksAndBareMilliseconds) {
  struct Case {
    const char* text;
    int h, n, s, ms;
  };
  const Case cases[] = {
      {"12:30 am", 0, 30, 0, 0},      {"12:30 PM", 12, 30, 0, 0}, {"1:15 pm", 13, 15, 0, 0},
      {"1:02:03.4", 1, 2, 3, 4},       // the digits after "." are whole milliseconds
      {"09:05:07.40", 9, 5, 7, 40},    // the older form without padding
      {"09:05:07.040", 9, 5, 7, 40},
      {" 7:08 ", 7, 8, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MSecs(SqlTextToTime(c.text)), MSecs(Time(c.h, c.n, c.s, c.ms)));
  }
  // In turn: no text, no minutes, an hour past 23, a minute past 59, milliseconds past 999, and no
  // digits.
  for (const char* bad : {"", "12", "25:00", "10:60", "10:00:00.1000", "ab:cd"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(SqlTextToTime(bad), EEngineConvertError);
  }
  EXPECT_EQ(ConvertMessage([] { SqlTextToTime("25:00"); }), "'25:00' is not a valid time");
}

// Either part may stand alone: a time alone has no day part and a date alone is midnight. In
// "2001-02-03 10" the second part is no time without minutes, and the message names the whole text
// rather than that part.
TEST(SqlTextForms, TimestampsJoinDateAndTime) {
  EXPECT_EQ(SqlTextToTimestamp("2001-02-03 10:00"), Date(2001, 2, 3) + Time(10, 0, 0, 0));
  EXPECT_EQ(SqlTextToTimestamp("10:00"), Time(10, 0, 0, 0));
  EXPECT_EQ(SqlTextToTimestamp("2001-02-03"), Date(2001, 2, 3));
  EXPECT_EQ(TimestampToSqlText(true, Date(2001, 2, 3) + Time(10, 0, 1, 2)), "2001-02-03 10:00:01.002");
  EXPECT_EQ(TimestampToSqlText(false, Date(2001, 2, 3) + Time(15, 0, 0, 0)), "2001-02-03 03:00 PM");
  EXPECT_EQ(ConvertMessage([] { SqlTextToTimestamp("2001-02-03 10"); }),
            "'2001-02-03 10' is not a valid date and time");
}

TEST(SqlTextForms, BooleansIgnoreCase) {
  EXPECT_EQ(BooleanToSqlText(true), "True");
  EXPECT_EQ(BooleanToSqlText(false), "False");
  EXPECT_TRUE(SqlTextToBoolean("tRuE"));
  EXPECT_FALSE(SqlTextToBoolean("FALSE"));
  EXPECT_EQ(ConvertMessage([] { SqlTextToBoolean("yes"); }), "'yes' is not a valid boolean");
}

TEST(SqlTextForms, FloatsUseGeneralFormWithAPoint) {
  struct Case {
    double value;
    const char* text;
  };
  // The limit is 15 significant digits: 123456789012345 has just 15 and is written out, while 1e15
  // would need 16 and takes an exponent. Among small values 0.00001 is still written out and
  // 1.5e-7 is not.
  const Case cases[] = {
      {1.5, "1.5"},        {-2.25, "-2.25"},     {100, "100"},
      {0, "0"},            {0.1, "0.1"},         {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},      {1.5e-7, "1.5E-7"},   {0.00001, "0.00001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FloatToSqlText(c.value), c.text);
    EXPECT_DOUBLE_EQ(SqlTextToFloat(c.text), c.value);
  }
  EXPECT_EQ(FloatToSqlText(1.0 / 3), "0.333333333333333");  // 15 significant digits
  EXPECT_EQ(FloatToSqlText(2.0 / 3 * 1e20), "6.66666666666667E19");
  EXPECT_THROW(SqlTextToFloat("1.5x"), EEngineConvertError);
  EXPECT_THROW(SqlTextToFloat(""), EEngineConvertError);
}

TEST(SqlTextForms, ACommaSeparatorLeavesTheTextFormsAlone) {
  // The settings are shared by the whole process, so they must be put back for later tests. Keep
  // to EXPECT in between, because a failed ASSERT would return before the last line.
  TEngineFormatSettings saved = ProcessFormatSettings();
  ProcessFormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(SqlTextToFloat("1.5"), 1.5);
  EXPECT_EQ(FloatToSqlText(1.5), "1.5");
  EXPECT_EQ(SqlTextToCurrency("2.75"), 27500);
  EXPECT_EQ(CurrencyToSqlText(27500), "2.75");
  ProcessFormatSettings() = saved;
}

// Currency is a 64-bit count of ten-thousandths, so 1.2345 is 12345 and 5 is 0.0005. The largest
// text is therefore INT64_MAX with the point moved four places, and one more in the last decimal
// must raise instead of wrapping round.
TEST(SqlTextForms, CurrencyHasUpToFourDecimals) {
  EXPECT_EQ(CurrencyToSqlText(12345), "1.2345");
  EXPECT_EQ(CurrencyToSqlText(-15000), "-1.5");
  EXPECT_EQ(CurrencyToSqlText(1000000), "100");
  EXPECT_EQ(CurrencyToSqlText(5), "0.0005");
  EXPECT_EQ(SqlTextToCurrency("1.2345"), 12345);
  // This is -0.5 of the smallest unit, and the half goes away from zero.
  EXPECT_EQ(SqlTextToCurrency("-0.00005"), -1);  // rounded on the fifth decimal
  EXPECT_EQ(SqlTextToCurrency("0.1"), 1000);
  EXPECT_EQ(SqlTextToCurrency("922337203685477.5807"), INT64_MAX);
  EXPECT_THROW(SqlTextToCurrency("922337203685477.5808"), EEngineConvertError);
  EXPECT_THROW(SqlTextToCurrency("abc"), EEngineConvertError);
}

// A leading blank is accepted and a trailing one is not. INT64_MIN must be readable although its
// digits without the sign exceed INT64_MAX.
TEST(SqlTextForms, IntegersReadLikeThePlatform) {
  std::int64_t value;
  EXPECT_TRUE(TryTextToInt64(" -42", value));
  EXPECT_EQ(value, -42);
  EXPECT_TRUE(TryTextToInt64("-9223372036854775808", value));
  EXPECT_EQ(value, INT64_MIN);
  EXPECT_FALSE(TryTextToInt64("9223372036854775808", value));
  EXPECT_FALSE(TryTextToInt64("12 ", value));
  EXPECT_FALSE(TryTextToInt64("-", value));
  std::int32_t small;
  // One more than INT32_MAX is refused, not cut to 32 bits.
  EXPECT_FALSE(TryTextToInt32("2147483648", small));
}

}  // namespace
