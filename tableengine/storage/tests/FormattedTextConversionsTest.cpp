/*
 * Checks the conversions between text and the engine's dates, times, timestamps and numbers under
 * formats given by the caller. The parsing functions return a date-time value or raise an error
 * with a message. The buffer functions work in place, replacing text with the stored value or the
 * value with text in the same bytes, and report failure by returning false. Two-digit years and
 * decimal characters also depend on process-wide settings, which tests change through a guard that
 * puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tableengine/storage/DateTimeFormat.h"
#include "tableengine/storage/EngineConvertError.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FormatSettings.h"
#include "tableengine/storage/FormattedTextConversions.h"

namespace {

// Builds the expected value without going through the parser under test. An impossible date fails
// the calling test.
double Date(int y, int m, int d) {
  double value = 0;
  EXPECT_TRUE(TryEncodeDate(y, m, d, value));
  return value;
}

// For example, 13:15 is (13 * 60 + 15) * 60 * 1000 = 47700000.
std::int32_t MSecs(int h, int n, int s, int ms) { return ((h * 60 + n) * 60 + s) * 1000 + ms; }

struct TBuffer {
  std::uint8_t Bytes[256] = {};
  // The extra byte copies the terminating zero, so a text may have at most 255 characters.
  explicit TBuffer(const std::string& text) { std::memcpy(Bytes, text.c_str(), text.size() + 1); }
  TBuffer() = default;
  std::string Text() const { return reinterpret_cast<const char*>(Bytes); }
};

// Sets the process-wide decimal separator and two-digit-year window for one test.
class ScopedFormats {
public:
  // The settings are saved in the initializer list, before the body changes them; the destructor
  // writes the whole set back, even when an ASSERT leaves the test early.
  ScopedFormats(char decimalSeparator, int window) : fSaved(ProcessFormatSettings()) {
    ProcessFormatSettings().DecimalSeparator = decimalSeparator;
    ProcessFormatSettings().TwoDigitYearCenturyWindow = window;
  }
  ~ScopedFormats() { ProcessFormatSettings() = fSaved; }

private:
  TEngineFormatSettings fSaved;
};

std::string ConvertMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const EEngineConvertError& e) {
    return e.Message();
  }
  return "no error";
}

}  // namespace

TEST(FormattedTextConversions, DatesReadInTheFormatsOrder) {
  EXPECT_EQ(ParseDateWithFormat("31/12/2007", "dd/mm/yyyy"), Date(2007, 12, 31));
  EXPECT_EQ(ParseDateWithFormat("12-31-2007", "mm-dd-yyyy"), Date(2007, 12, 31));
  EXPECT_EQ(ParseDateWithFormat("2007.1.5", "yyyy.m.d"), Date(2007, 1, 5));
  // The format alone decides the order: 31 is refused as a month, and the parts are not swapped to
  // make a date of them.
  EXPECT_EQ(ConvertMessage([] { ParseDateWithFormat("31/12/2007", "mm/dd/yyyy"); }),
            "'31/12/2007' is not a valid date");
  EXPECT_EQ(ConvertMessage([] { ParseDateWithFormat("31/xx/2007", "dd/mm/yyyy"); }),
            "'31/xx/2007' is not a valid date");
}

TEST(FormattedTextConversions, TwoDigitYearsFollowTheWindow) {
  // The window starts 50 years before the given year, at 1957, and spans a century: 57 becomes
  // 1957, while 56 falls before the start and becomes 2056. A window of 0 keeps the given year's
  // century, so 99 becomes 2099.
  EXPECT_EQ(ExpandTwoDigitYear(7, 2007, 50), 2007);
  EXPECT_EQ(ExpandTwoDigitYear(99, 2007, 50), 1999);
  EXPECT_EQ(ExpandTwoDigitYear(57, 2007, 50), 1957);
  EXPECT_EQ(ExpandTwoDigitYear(56, 2007, 50), 2056);
  EXPECT_EQ(ExpandTwoDigitYear(99, 2007, 0), 2099);
  {
    ScopedFormats formats('.', 0);
    // Taken from the clock, because the parser expands years relative to the current one.
    int century = CurrentYear() / 100 * 100;
    EXPECT_EQ(ParseDateWithFormat("1/2/99", "d/m/yy"), Date(century + 99, 2, 1));
    // A year written with four digits is taken as it stands.
    EXPECT_EQ(ParseDateWithFormat("1/2/0099", "d/m/yyyy"), Date(99, 2, 1));
  }
  ScopedFormats formats('.', 50);
  // Last year lies inside a 50-year window whatever the current year is, so its two digits must
  // expand back to it, even across a century change.
  int year = CurrentYear() - 1;
  char text[16];
  std::snprintf(text, sizeof text, "1/2/%02d", year % 100);
  EXPECT_EQ(ParseDateWithFormat(text, "d/m/yy"), Date(year, 2, 1));
}

TEST(FormattedTextConversions, TimesReadWithClockAndParts) {
  struct Case {
    const char* text;
    const char* format;
    std::int32_t msecs;
  };
  // At 12 the clock marker decides between hour 0 and hour 12. The digits after the point are a
  // count of milliseconds, so .45 is 45 and not 450. Reading takes mm after the hours as minutes;
  // with hh:nn:ss the 20 lands in the seconds.
  const Case cases[] = {
      {"12:30 AM", "hh:mm am/pm", MSecs(0, 30, 0, 0)},
      {"12:30 PM", "hh:mm am/pm", MSecs(12, 30, 0, 0)},
      {"01:15 pm", "hh:mm am/pm", MSecs(13, 15, 0, 0)},
      {"09:05:07 AM", "hh:mm:ss AMPM", MSecs(9, 5, 7, 0)},
      {"10:20:30.45", "hh:mm:ss.zzz", MSecs(10, 20, 30, 45)},
      {"10:20:30", "hh:nn:ss", MSecs(10, 0, 20, 0)},
      {"23.59", "hh.mm", MSecs(23, 59, 0, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateTimeToTimeMSecs(ParseTimeWithFormat(c.text, c.format)), c.msecs) << c.text << " " << c.format;
  EXPECT_EQ(ConvertMessage([] { ParseTimeWithFormat("25:00", "hh:mm"); }), "'25:00' is not a valid time");
  // A PM in the text is accepted only when the format has a place for it.
  EXPECT_EQ(ConvertMessage([] { ParseTimeWithFormat("12:30 PM", "hh:mm"); }), "'12:30 PM' is not a valid time");
}

TEST(FormattedTextConversions, TimestampsNeedABlankAndBothFormats) {
  double value = ParseDateTimeWithFormats("31/12/2007 10:30", "dd/mm/yyyy", "hh:mm");
  // Day and time of day are compared apart, which avoids comparing fractions of a double.
  EXPECT_EQ(DateTimeToDayNumber(value), DateTimeToDayNumber(Date(2007, 12, 31)));
  EXPECT_EQ(DateTimeToTimeMSecs(value), MSecs(10, 30, 0, 0));
  EXPECT_EQ(ConvertMessage([] { ParseDateTimeWithFormats("31/12/2007", "dd/mm/yyyy", "hh:mm"); }),
            "'31/12/2007' is not a valid date and time");
  EXPECT_EQ(ConvertMessage([] { ParseDateTimeWithFormats("31/12/2007 10:30", "dd/mm/yyyy", ""); }),
            "'31/12/2007 10:30' is not a valid date and time");
}

TEST(FormattedTextConversions, BufferDatesAndTimesBothWays) {
  // A date is stored as a 4-byte day number and a time as 4 bytes of milliseconds since midnight;
  // a timestamp is a double. Each block turns text into the value and then writes the value back
  // in another format.
  TBuffer date("31/12/2007");
  ASSERT_TRUE(FormattedTextToDateTime(date.Bytes, dtDate, "dd/mm/yyyy", "hh:mm"));
  EXPECT_EQ(std::int32_t(ReadUInt32LE(date.Bytes)), DateTimeToDayNumber(Date(2007, 12, 31)));
  ASSERT_TRUE(DateTimeToFormattedText(date.Bytes, dtDate, "mm-dd-yy", "hh:mm"));
  EXPECT_EQ(date.Text(), "12-31-07");

  TBuffer time("01:15 pm");
  ASSERT_TRUE(FormattedTextToDateTime(time.Bytes, dtTime, "dd/mm/yyyy", "hh:mm am/pm"));
  EXPECT_EQ(std::int32_t(ReadUInt32LE(time.Bytes)), MSecs(13, 15, 0, 0));
  // The marker switches the hours to the 12-hour clock, so 13:15 is written as 01:15, and its
  // lower case carries over to the output.
  ASSERT_TRUE(DateTimeToFormattedText(time.Bytes, dtTime, "", "hh:nn:ss.zzz am/pm"));
  EXPECT_EQ(time.Text(), "01:15:00.000 pm");

  TBuffer stamp("2007-12-31 23:59:58");
  ASSERT_TRUE(FormattedTextToDateTime(stamp.Bytes, dtTimestamp, "yyyy-mm-dd", "hh:mm:ss"));
  ASSERT_TRUE(DateTimeToFormattedText(stamp.Bytes, dtTimestamp, "d mmm yyyy", "h:nn:ss"));
  EXPECT_EQ(stamp.Text(), "31 Dec 2007 23:59:58");

  // A timestamp text without a blank does not read, even as a valid date; the
  // value of date-time 0 is left.
  TBuffer bad("2007-12-31");
  EXPECT_FALSE(FormattedTextToDateTime(bad.Bytes, dtTimestamp, "yyyy-mm-dd", "hh:mm"));
  EXPECT_EQ(ReadDoubleLE(bad.Bytes), DateTimeToTimestamp(0.0));
  TBuffer badDate("x");
  EXPECT_FALSE(FormattedTextToDateTime(badDate.Bytes, dtDate, "dd/mm/yyyy", "hh:mm"));
  // A text that fails still overwrites the buffer, here with the day number of date-time 0.
  EXPECT_EQ(std::int32_t(ReadUInt32LE(badDate.Bytes)), kDayNumberOfDateTimeZero);

  TBuffer outOfRange;
  // Day number 0 is out of range: the call fails and leaves an empty text.
  WriteUInt32LE(outOfRange.Bytes, 0);
  EXPECT_FALSE(DateTimeToFormattedText(outOfRange.Bytes, dtDate, "dd/mm/yyyy", "hh:mm"));
  EXPECT_EQ(outOfRange.Text(), "");

  // A type that is neither date, time nor timestamp counts as success and leaves the buffer alone.
  TBuffer other("keep");
  EXPECT_TRUE(FormattedTextToDateTime(other.Bytes, dtString, "dd/mm/yyyy", "hh:mm"));
  EXPECT_EQ(other.Text(), "keep");
}

TEST(FormattedTextConversions, FormatNotation) {
  // The time is added as a fraction of a day: 14:05:09.007 is 50709007 of 86400000 milliseconds.
  double value = Date(2001, 2, 3) + (((14 * 60 + 5) * 60 + 9) * 1000 + 7) / 86400000.0;
  struct Case {
    const char* format;
    const char* text;
  };
  // The letter m depends on its place: month in d/m/yy, minutes after an hour. Quoted text is
  // copied without its quotes, and a clock marker turns hour 14 into 2.
  const Case cases[] = {
      {"d/m/yy", "3-2-01"},  // "/" is the settings' date separator
      {"dddd dd mmmm yyyy", "Saturday 03 February 2001"},
      {"ddd hh:mm:ss.zzz", "Sat 14:05:09.007"},
      {"h:mm a/p", "2:05 p"},
      {"hh:nn AMPM", "02:05 PM"},
      {"'at' h \"o'clock\"", "at 14 o'clock"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, value), c.text) << c.format;
}

TEST(FormattedTextConversions, NumbersWithTheDecimalCharacter) {
  // Runs under both process separators to show that the character passed in decides, not the
  // setting.
  for (char platform : {'.', ','}) {
    ScopedFormats formats(platform, 50);
    TBuffer number("1,5");
    ASSERT_TRUE(FormattedTextToNumber(number.Bytes, dtFloat, 0, ','));
    EXPECT_EQ(ReadDoubleLE(number.Bytes), 1.5) << platform;
    ASSERT_TRUE(NumberToFormattedText(number.Bytes, dtFloat, ','));
    EXPECT_EQ(number.Text(), "1,5");

    TBuffer bcd("-12;3456");
    // Two decimals are kept and the rest is cut, not rounded: -12;3456 becomes -12.34, which as a
    // currency scaled by 10000 is -123400.
    ASSERT_TRUE(FormattedTextToNumber(bcd.Bytes, dtBCD, 2, ';'));
    EXPECT_EQ(BcdToCurrency(ReadBcd(bcd.Bytes)), -123400);
    ASSERT_TRUE(NumberToFormattedText(bcd.Bytes, dtBCD, ';'));
    EXPECT_EQ(bcd.Text(), "-12;34");
  }
  // A number that does not read gives false and leaves a stored zero in place of the text.
  TBuffer bad("1.5.5");
  EXPECT_FALSE(FormattedTextToNumber(bad.Bytes, dtFloat, 0, '.'));
  EXPECT_EQ(ReadDoubleLE(bad.Bytes), 0.0);
  TBuffer badBcd("abc");
  EXPECT_FALSE(FormattedTextToNumber(badBcd.Bytes, dtBCD, 2, '.'));
  EXPECT_EQ(BcdToCurrency(ReadBcd(badBcd.Bytes)), 0);
  TBuffer other("7");
  EXPECT_TRUE(FormattedTextToNumber(other.Bytes, dtInteger, 0, ','));
  EXPECT_EQ(other.Text(), "7");
}
