/*
 * Converts dates, times, numbers and booleans to their SQL text and back. The Try functions report
 * bad text by returning false, and the SqlTextTo functions turn that into an EEngineConvertError
 * that quotes the text. Float and currency texts share one splitter, which reduces them to
 * significant digits and a power of ten, so that each target type does its own rounding and range
 * check. Dates and times are doubles, with the day in the whole part and the time in the fraction.
 */
#include "tableengine/storage/SqlTextForms.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "tableengine/storage/EngineConvertError.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/FormatSettings.h"

// Puts the text in place of the first %s only and always throws, so callers need no result after
// it.
void RaiseConvertError(const std::string& messageTemplate, const std::string& text) {
  std::string message = messageTemplate;
  auto at = message.find("%s");
  if (at != std::string::npos) message.replace(at, 2, text);
  throw EEngineConvertError(message);
}

namespace {

std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

std::string TrimBlanks(const std::string& text) {
  auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Changes ASCII letters only and keeps the length, so a position found in the result is also valid
// in the original text.
std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits a real-number text into its significant digits and the power of ten
// they are multiplied by.
bool SplitRealText(const std::string& text, char decimalSeparator, bool& negative,
                   std::string& digits, std::int64_t& power) {
  // The value is digits times ten to the power: "-12.50e3" gives negative, the digits 1250 and the
  // power -2 + 3 = 1, that is -12500.
  std::string s = TrimBlanks(text);
  std::size_t i = 0;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  digits.clear();
  power = 0;
  bool anyDigit = false;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    digits += s[i];
    anyDigit = true;
  }
  if (i < s.size() && s[i] == decimalSeparator) {
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      digits += s[i];
      // Each decimal joins the digits as if it were whole, and the power takes that back.
      --power;
      anyDigit = true;
    }
  }
  if (!anyDigit) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    if (i == s.size() || !IsDigit(s[i])) return false;
    // The exponent stops growing once it reaches 100000, so a long run of digits cannot overflow
    // it; the remaining digits are still read, so the text counts as well formed.
    std::int64_t exponent = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i)
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    power += expNegative ? -exponent : exponent;
  }
  if (i != s.size()) return false;
  // Without leading zeros the number of digits tells the size of the value, which the currency
  // conversion relies on. A zero leaves digits empty.
  auto nonZero = digits.find_first_not_of('0');
  digits = nonZero == std::string::npos ? std::string() : digits.substr(nonZero);
  return true;
}

}  // namespace

// Accepts leading blanks and one sign, but no trailing blanks. The result is left alone on
// failure.
bool TryTextToInt64(const std::string& text, std::int64_t& result) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  unsigned __int128 magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    magnitude = magnitude * 10 + unsigned(text[i] - '0');
    // Lets the magnitude reach 2^63, one more than the largest positive value, because the lowest
    // negative number needs it; the check after the loop refuses it without a minus sign. Testing
    // at every digit also keeps the 128-bit value from overflowing.
    if (magnitude > (unsigned __int128)(std::numeric_limits<std::int64_t>::max()) + 1) return false;
  }
  if (!negative && magnitude > (unsigned __int128)std::numeric_limits<std::int64_t>::max()) return false;
  result = negative ? std::int64_t(-(__int128)magnitude) : std::int64_t(magnitude);
  return true;
}

bool TryTextToInt32(const std::string& text, std::int32_t& result) {
  std::int64_t value;
  if (!TryTextToInt64(text, value) || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return false;
  result = std::int32_t(value);
  return true;
}

bool TryTextToFloat(const std::string& text, char decimalSeparator, double& result) {
  bool negative;
  std::string digits;
  std::int64_t power;
  if (!SplitRealText(text, decimalSeparator, negative, digits, power)) return false;
  // Only zeros were given; the sign is kept, so "-0" gives -0.0.
  if (digits.empty()) {
    result = negative ? -0.0 : 0.0;
    return true;
  }
  // Rebuilt without a decimal separator, so that from_chars can read it whatever separator the
  // text used: 1250 and 1 become "1250e1".
  std::string normal = digits + "e" + std::to_string(power);
  double value = 0;
  auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (error != std::errc() || end != normal.data() + normal.size() || std::isinf(value)) return false;
  result = negative ? -value : value;
  return true;
}

// The amount is counted in ten-thousandths, and halves round away from zero because the sign is
// applied last. "1.23456" gives the digits 123456 and the power -5, so n = 6 - 5 + 4 = 5; the
// first five digits make 12345 and the next one, 6, rounds them to 12346, that is 1.2346.
bool TryTextToCurrency(const std::string& text, char decimalSeparator, TEngineCurrency& result) {
  bool negative;
  std::string digits;
  std::int64_t power;
  if (!SplitRealText(text, decimalSeparator, negative, digits, power)) return false;
  // Whole ten-thousandths are the first n digits; the next one rounds.
  std::int64_t n = std::int64_t(digits.size()) + power + 4;
  // A nonzero amount with more than 19 digits cannot fit in 64 bits. Stopping here also bounds the
  // loop below, whatever the exponent was.
  if (n > 19) return false;
  unsigned __int128 units = 0;
  for (std::int64_t i = 0; i < n; ++i)
    units = units * 10 + unsigned(i < std::int64_t(digits.size()) ? digits[i] - '0' : 0);
  // With n = 0 the first digit alone decides, so 0.00005 becomes one unit; below 0 the amount is
  // too small to round up and stays 0.
  if (n >= 0 && n < std::int64_t(digits.size()) && digits[n] >= '5') ++units;
  // The negative side reaches one unit further than the positive one.
  unsigned __int128 limit = (unsigned __int128)std::numeric_limits<std::int64_t>::max() + (negative ? 1 : 0);
  if (units > limit) return false;
  result = negative ? TEngineCurrency(-(__int128)units) : TEngineCurrency(units);
  return true;
}

std::string DateToSqlText(double value) {
  int year, month, day;
  DecodeDate(value, year, month, day);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  return buffer;
}

std::string TimeToSqlText(bool twentyFourHours, double value) {
  int hour, minute, second, msec;
  DecodeTime(value, hour, minute, second, msec);
  std::string suffix;
  if (!twentyFourHours) {
    suffix = hour >= 12 ? " PM" : " AM";
    // The 12-hour clock has no hour 0: 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 01 PM.
    if (hour >= 12) hour -= 12;
    if (hour == 0) hour = 12;
  }
  std::string text = TwoDigits(hour) + ":" + TwoDigits(minute);
  // Milliseconds bring the seconds along even when these are 0, as in "09:05:00.250", because
  // TryTimeParts looks for milliseconds only after seconds.
  if (second != 0 || msec != 0) text += ":" + TwoDigits(second);
  if (msec != 0) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, ".%03d", msec);
    text += buffer;
  }
  return text + suffix;
}

std::string TimestampToSqlText(bool twentyFourHours, double value) {
  return DateToSqlText(value) + " " + TimeToSqlText(twentyFourHours, value);
}

std::string BooleanToSqlText(bool value) { return value ? "True" : "False"; }

std::string FloatToSqlText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Also drops the sign of a negative zero.
  if (value == 0) return "0";
  constexpr int kPrecision = 15;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", kPrecision - 1, value);
  std::string s = buffer;
  bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  auto ePos = s.find('e');
  // Taken from the formatted text, so it already reflects a rounding that carried into another
  // digit.
  int exponent = std::stoi(s.substr(ePos + 1));
  std::string digits = s.substr(0, 1) + s.substr(2, ePos - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text;
  // Large and very small values take the exponent form: 1e15 becomes "1E15" and 0.0000025 becomes
  // "2.5E-6".
  if (exponent >= kPrecision || std::fabs(value) < 0.00001) {
    text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += "E" + std::to_string(exponent);
  } else if (exponent >= 0) {
    std::string whole = digits.substr(0, std::min<std::size_t>(digits.size(), exponent + 1));
    // Puts back zeros that were trimmed from the whole part: 1500 has the digits 15 and the
    // exponent 3, so two zeros are added.
    whole.append(exponent + 1 - whole.size(), '0');
    text = whole;
    if (digits.size() > std::size_t(exponent + 1)) text += "." + digits.substr(exponent + 1);
  } else {
    // For 0.00125 the exponent is -3, so two zeros stand between the point and 125.
    text = "0." + std::string(-exponent - 1, '0') + digits;
  }
  return negative ? "-" + text : text;
}

std::string CurrencyToSqlText(TEngineCurrency value) {
  bool negative = value < 0;
  // Negated in 128 bits, because the lowest 64-bit value has no positive counterpart in 64 bits.
  unsigned __int128 magnitude = negative ? (unsigned __int128)(-(__int128)value) : value;
  std::uint64_t whole = std::uint64_t(magnitude / 10000);
  int fraction = int(magnitude % 10000);
  std::string text = std::to_string(whole);
  // A fraction that is not 0 has a digit for the trimming to stop at: 12500 leaves 2500 and gives
  // "1.25".
  if (fraction != 0) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04d", fraction);
    std::string decimals = buffer;
    while (decimals.back() == '0') decimals.pop_back();
    text += "." + decimals;
  }
  return negative ? "-" + text : text;
}

namespace {

// Expects year, month and day in this order. A text that begins with a minus sign has an empty
// year and fails.
bool TryDateParts(const std::string& text, double& result) {
  auto first = text.find('-');
  if (first == std::string::npos) return false;
  auto second = text.find('-', first + 1);
  if (second == std::string::npos) return false;
  std::int32_t year, month, day;
  if (!TryTextToInt32(text.substr(0, first), year) ||
      !TryTextToInt32(text.substr(first + 1, second - first - 1), month) ||
      !TryTextToInt32(text.substr(second + 1), day))
    return false;
  return TryEncodeDate(year, month, day, result);
}

bool TryTimeParts(const std::string& original, double& result) {
  std::string text = original;
  std::string upper = UpperAscii(text);
  int clock = 0;  // 0 24-hour, 1 morning, 2 afternoon
  // The mark is found in either case and cut out wherever it stands; the trimming below removes
  // the blank it leaves.
  if (auto at = upper.find("AM"); at != std::string::npos) {
    text.erase(at, 2);
    clock = 1;
  } else if (auto pm = upper.find("PM"); pm != std::string::npos) {
    text.erase(pm, 2);
    clock = 2;
  }
  text = TrimBlanks(text);
  auto first = text.find(':');
  if (first == std::string::npos) return false;
  std::int32_t hour, minute, second = 0, msec = 0;
  if (!TryTextToInt32(text.substr(0, first), hour)) return false;
  std::string rest = text.substr(first + 1);
  auto colon = rest.find(':');
  if (colon == std::string::npos) {
    if (!TryTextToInt32(rest, minute)) return false;
  } else {
    if (!TryTextToInt32(rest.substr(0, colon), minute)) return false;
    std::string seconds = rest.substr(colon + 1);
    auto dot = seconds.find('.');
    if (dot == std::string::npos) {
      if (!TryTextToInt32(seconds, second)) return false;
    } else if (!TryTextToInt32(seconds.substr(0, dot), second) ||
               !TryTextToInt32(seconds.substr(dot + 1), msec)) {
      return false;
    }
  }
  // 12 AM is hour 0 and 12 PM stays 12, while 3 PM becomes 15.
  if (clock == 1 && hour == 12) hour = 0;
  if (clock == 2 && hour != 12) hour += 12;
  return TryEncodeTime(hour, minute, second, msec, result);
}

}  // namespace

double SqlTextToDate(const std::string& text) {
  double result;
  if (!TryDateParts(text, result)) RaiseConvertError("'%s' is not a valid date", text);
  return result;
}

double SqlTextToTime(const std::string& text) {
  double result;
  if (!TryTimeParts(text, result)) RaiseConvertError("'%s' is not a valid time", text);
  return result;
}

double SqlTextToTimestamp(const std::string& text) {
  // Whichever part the text lacks stays 0, so a time alone falls on day 0.
  double date = 0, time = 0;
  bool ok;
  if (auto blank = text.find(' '); blank != std::string::npos)
    ok = TryDateParts(text.substr(0, blank), date) && TryTimeParts(text.substr(blank + 1), time);
  else if (text.find(':') != std::string::npos)
    ok = TryTimeParts(text, time);
  else
    ok = TryDateParts(text, date);
  if (!ok) RaiseConvertError("'%s' is not a valid date and time", text);
  // Before day 0 the time is subtracted, so that the whole part remains the day: -2 with 0.25
  // gives -2.25, where adding would give -1.75 and so day -1.
  return date >= 0 ? date + time : date - time;
}

// The whole text must match, in any case of letters; blanks around it are not removed.
bool SqlTextToBoolean(const std::string& text) {
  std::string upper = UpperAscii(text);
  if (upper == "TRUE") return true;
  if (upper == "FALSE") return false;
  RaiseConvertError("'%s' is not a valid boolean", text);
}

namespace {

// A point is thus accepted under any process setting: where the separator is a comma, "1.5" is
// parsed as "1,5", and "1,5" itself is valid too. Error messages still quote the text as it was
// given.
std::string DotsToSeparator(std::string text, char separator) {
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

}  // namespace

double SqlTextToFloat(const std::string& text) {
  char separator = ProcessFormatSettings().DecimalSeparator;
  double result;
  if (!TryTextToFloat(DotsToSeparator(text, separator), separator, result))
    RaiseConvertError("'%s' is not a valid floating point value", text);
  return result;
}

TEngineCurrency SqlTextToCurrency(const std::string& text) {
  char separator = ProcessFormatSettings().DecimalSeparator;
  TEngineCurrency result;
  if (!TryTextToCurrency(DotsToSeparator(text, separator), separator, result))
    RaiseConvertError("'%s' is not a valid floating point value", text);
  return result;
}
