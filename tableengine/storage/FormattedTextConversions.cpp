/*
 * Converts dates, times, timestamps and numbers between their stored binary form and text in the
 * caller's formats. The buffer functions work in place: they copy the input out, then overwrite
 * the same buffer with the result. Reading text goes from ReadFormat, which reduces a format to
 * part letters and one separator, through NextPiece, which cuts the text to match, to the
 * encoders. The Try functions report failure as false; the Parse functions built on them turn it
 * into a conversion error. The process formats are read on the way, so their values affect the
 * results.
 */
#include "tableengine/storage/FormattedTextConversions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "tableengine/storage/DateTimeFormat.h"
#include "tableengine/storage/EngineConvertError.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FormatSettings.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/SqlTextForms.h"

namespace {

// With the closing zero a text takes up to 256 bytes, so a buffer that receives text needs that
// much room even if its value has only 4 or 8.
constexpr std::size_t kMaxText = 255;
constexpr std::int32_t kLastDayNumber = 3652059;  // 9999-12-31

std::string ReadBufferText(const std::uint8_t* buffer) {
  // The search covers one byte more than the longest text, so a terminator right after 255
  // characters is still found. Without any, the text is taken as 255 long.
  const void* end = std::memchr(buffer, 0, kMaxText + 1);
  std::size_t length = end ? std::size_t(static_cast<const std::uint8_t*>(end) - buffer) : kMaxText;
  return std::string(reinterpret_cast<const char*>(buffer), std::min(length, kMaxText));
}

void WriteBufferText(std::uint8_t* buffer, const std::string& text) {
  std::size_t length = std::min(text.size(), kMaxText);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = 0;
}

bool IsTemporal(std::uint8_t type) { return type == dtDate || type == dtTime || type == dtTimestamp; }

// Dates and times are stored as 4-byte integers, timestamps as an 8-byte double of milliseconds.
void WriteTemporal(std::uint8_t* buffer, std::uint8_t type, double value) {
  switch (type) {
    case dtDate: WriteUInt32LE(buffer, static_cast<std::uint32_t>(DateTimeToDayNumber(value))); break;
    case dtTime: WriteUInt32LE(buffer, static_cast<std::uint32_t>(DateTimeToTimeMSecs(value))); break;
    default: WriteDoubleLE(buffer, DateTimeToTimestamp(value)); break;
  }
}

// The date-time value of a stored date, time or timestamp; false when it lies outside years 1-9999.
bool ReadTemporal(const std::uint8_t* buffer, std::uint8_t type, double& value) {
  if (type == dtDate) {
    auto day = static_cast<std::int32_t>(ReadUInt32LE(buffer));
    if (day < 1 || day > kLastDayNumber) return false;
    value = DayNumberToDateTime(day);
    return true;
  }
  if (type == dtTime) {
    auto msecs = static_cast<std::int32_t>(ReadUInt32LE(buffer));
    // The last valid time is one millisecond before midnight; a full day is refused.
    if (msecs < 0 || msecs >= kMSecsPerDay) return false;
    // A time on 0001-01-01, whose date-time value is negative: the fraction counts backwards.
    value = DayNumberToDateTime(1) - TimeMSecsToDateTime(msecs);
    return true;
  }
  double stamp = ReadDoubleLE(buffer);
  // The finite test is needed because NaN would pass both range comparisons. The bounds run from
  // the start of day 1 up to, but not including, the midnight after the last day.
  if (!std::isfinite(stamp) || stamp < double(kMSecsPerDay) ||
      stamp >= (double(kLastDayNumber) + 1) * kMSecsPerDay)
    return false;
  value = TimestampToDateTime(stamp);
  return true;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string TrimBlanks(const std::string& text) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Removes the first occurrence of the two-letter marker, ignoring case; false when absent.
bool RemoveMarker(std::string& piece, const char* marker) {
  for (std::size_t i = 0; i + 1 < piece.size(); ++i)
    if (Upper(piece[i]) == marker[0] && Upper(piece[i + 1]) == marker[1]) {
      piece.erase(i, 2);
      // Trimming drops the blank before the marker: "05 PM" becomes "05", which then reads as a
      // number.
      piece = TrimBlanks(piece);
      return true;
    }
  return false;
}

// Cuts the next piece off rest: at the separator, else (when allowed) at the first ".", else all of it.
std::string NextPiece(std::string& rest, char separator, bool cutAtDot) {
  // A separator of 0 means that the format had none, so no search is made for it.
  std::size_t at = separator ? rest.find(separator) : std::string::npos;
  if (at == std::string::npos && cutAtDot) at = rest.find('.');
  std::string piece;
  if (at == std::string::npos) {
    piece = rest;
    rest.clear();
  } else {
    piece = rest.substr(0, at);
    // The separator goes too, so the next call starts at the first character of the following
    // piece.
    rest.erase(0, at + 1);
  }
  return piece;
}

// What ReadFormat keeps of a format: "hh:mm AMPM" gives the letters HM, the separator ":" and
// TwelveHour set.
struct TFormatParts {
  std::string Letters;  // the part letters in order, upper case
  char Separator = 0;
  bool TwelveHour = false;
};

// Each run of one counting letter becomes one part, up to maxParts of them, so "yyyy-mm-dd" gives
// YMD. How often a letter is repeated does not matter to the reader.
TFormatParts ReadFormat(const std::string& format, const char* counting, std::size_t maxParts, bool clock) {
  TFormatParts parts;
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = Upper(format[i]);
    // Tested before the counting letters; otherwise the M of AM or PM would count as a minutes
    // part.
    if (clock && (c == 'A' || c == 'P') && i + 1 < format.size() && Upper(format[i + 1]) == 'M') {
      parts.TwelveHour = true;
      ++i;
      continue;
    }
    if (c == ' ') continue;
    if (std::strchr(counting, c)) {
      if ((parts.Letters.empty() || parts.Letters.back() != c) && parts.Letters.size() < maxParts)
        parts.Letters += c;
    } else if (!parts.Separator) {
      // Only the first separator is kept. A "." before the milliseconds needs no record, since
      // TryParseTime lets NextPiece cut there as well.
      parts.Separator = format[i];
    }
  }
  return parts;
}

// Pieces are assigned in the order of the format's letters: "03/04/2024" is 3 April with
// dd/mm/yyyy and March 4 with mm/dd/yyyy.
bool TryParseDate(const std::string& text, const std::string& format, double& result) {
  TFormatParts parts = ReadFormat(format, "DMY", 3, false);
  std::string rest = text;
  std::int32_t day = 0, month = 0, year = 0;
  std::size_t yearLength = 0;
  for (char letter : parts.Letters) {
    std::string piece = NextPiece(rest, parts.Separator, false);
    std::int32_t value;
    if (!TryTextToInt32(piece, value)) return false;
    if (letter == 'D') day = value;
    else if (letter == 'M') month = value;
    else {
      year = value;
      // The typed characters count, not the value: "24" is expanded to a full year, while "0024"
      // stays the year 24.
      yearLength = piece.size();
    }
  }
  if (yearLength <= 2)
    year = ExpandTwoDigitYear(year, CurrentYear(), ProcessFormatSettings().TwoDigitYearCenturyWindow);
  return TryEncodeDate(year, month, day, result);
}

bool TryParseTime(const std::string& text, const std::string& format, double& result) {
  TFormatParts parts = ReadFormat(format, "HMSZ", 4, true);
  std::string rest = text;
  std::int32_t values[4] = {0, 0, 0, 0};  // hour, minute, second, millisecond
  bool afternoon = false;
  for (char letter : parts.Letters) {
    // For "10:20:30.250" the first two cuts fall at ":", the third finds none and cuts at the ".",
    // which leaves "250" as the milliseconds.
    std::string piece = NextPiece(rest, parts.Separator, true);
    if (parts.TwelveHour) {
      // The marker may stand in any piece and must go before the number is read.
      if (!RemoveMarker(piece, "AM") && RemoveMarker(piece, "PM")) afternoon = true;
    }
    std::int32_t value;
    if (!TryTextToInt32(piece, value)) return false;
    // The position of the letter in HMSZ is the index in values, so parts missing from the format
    // stay 0.
    values[std::strchr("HMSZ", letter) - "HMSZ"] = value;
  }
  if (parts.TwelveHour) {
    // In twelve-hour counting 12 comes before 1: 12:05 AM becomes hour 0, 12:05 PM stays 12 and
    // 1:05 PM becomes 13.
    if (values[0] == 12 && !afternoon) values[0] = 0;
    else if (values[0] != 12 && afternoon) values[0] += 12;
  }
  return TryEncodeTime(values[0], values[1], values[2], values[3], result);
}

bool TryParseDateTime(const std::string& text, const std::string& dateFormat, const std::string& timeFormat,
                      double& result) {
  // Only the first blank splits, so the time part may hold further ones: "2024-05-01 01:05 PM"
  // gives "2024-05-01" and "01:05 PM".
  auto blank = text.find(' ');
  double date = 0, time = 0;
  if (blank == std::string::npos || blank == 0 || blank + 1 >= text.size() || dateFormat.empty() ||
      timeFormat.empty() || !TryParseDate(text.substr(0, blank), dateFormat, date) ||
      !TryParseTime(text.substr(blank + 1), timeFormat, time))
    return false;
  // For negative dates the fraction still measures time after midnight but is subtracted: date -2
  // with time 0.25 is -2.25, not -1.75.
  result = date >= 0 ? date + time : date - time;
  return true;
}

// The process formats with "/" and ":" standing for themselves and the
// AM/PM marker the reader knows, so that a value written with the caller's
// formats reads back with the same formats whatever the locale.
TEngineFormatSettings FormatsAsWritten() {
  TEngineFormatSettings settings = ProcessFormatSettings();
  settings.DateSeparator = '/';
  settings.TimeSeparator = ':';
  settings.TimeAMString = "AM";
  settings.TimePMString = "PM";
  return settings;
}

std::string WithDecimalChar(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

}  // namespace

int CurrentYear() {
  int year, month, day;
  DecodeDate(LocalNow(), year, month, day);
  return year;
}

// The window starts at base. For 2024 and a window of 50 it is 1974, so 80 gives 1980, while 30
// gives 1930, which lies before base and moves on to 2030. With a window of 0 the century of
// currentYear is used as it is.
int ExpandTwoDigitYear(int twoDigits, int currentYear, int window) {
  int base = currentYear - window;
  int year = base / 100 * 100 + twoDigits;
  if (window != 0 && year < base) year += 100;
  return year;
}

double ParseDateWithFormat(const std::string& text, const std::string& dateFormat) {
  double result = 0;
  if (!TryParseDate(text, dateFormat, result)) RaiseConvertError("'%s' is not a valid date", text);
  return result;
}

double ParseTimeWithFormat(const std::string& text, const std::string& timeFormat) {
  double result = 0;
  if (!TryParseTime(text, timeFormat, result)) RaiseConvertError("'%s' is not a valid time", text);
  return result;
}

double ParseDateTimeWithFormats(const std::string& text, const std::string& dateFormat,
                                const std::string& timeFormat) {
  double result = 0;
  if (!TryParseDateTime(text, dateFormat, timeFormat, result))
    RaiseConvertError("'%s' is not a valid date and time", text);
  return result;
}

bool FormattedTextToDateTime(std::uint8_t* buffer, std::uint8_t type, const std::string& dateFormat,
                             const std::string& timeFormat) {
  // Other types leave the buffer untouched and count as success, so a caller can pass every field
  // through here.
  if (!IsTemporal(type)) return true;
  const std::string text = ReadBufferText(buffer);
  double value = 0;
  bool ok = type == dtDate   ? TryParseDate(text, dateFormat, value)
            : type == dtTime ? TryParseTime(text, timeFormat, value)
                             : TryParseDateTime(text, dateFormat, timeFormat, value);
  // The text is already copied, so the buffer can be overwritten. After a failure it holds the
  // encoding of 0.0 instead of leftover text.
  WriteTemporal(buffer, type, ok ? value : 0.0);
  return ok;
}

bool DateTimeToFormattedText(std::uint8_t* buffer, std::uint8_t type, const std::string& dateFormat,
                             const std::string& timeFormat) {
  if (!IsTemporal(type)) return true;
  double value = 0;
  if (!ReadTemporal(buffer, type, value)) {
    // An unreadable value leaves an empty text, so the binary bytes are never taken for
    // characters.
    WriteBufferText(buffer, std::string());
    return false;
  }
  const TEngineFormatSettings settings = FormatsAsWritten();
  std::string text;
  if (type == dtDate) text = FormatDateTime(dateFormat, value, settings);
  else if (type == dtTime) text = FormatDateTime(timeFormat, value, settings);
  else text = FormatDateTime(dateFormat + " " + timeFormat, value, settings);
  WriteBufferText(buffer, text);
  return true;
}

bool FormattedTextToNumber(std::uint8_t* buffer, std::uint8_t type, std::uint8_t scale, char decimalChar) {
  if (type != dtFloat && type != dtBCD) return true;
  const char separator = ProcessFormatSettings().DecimalSeparator;
  // The number readers are given the process separator, so the caller's character is changed to it
  // first: with "," from the caller and "." in the process formats, "1,5" is read as "1.5".
  const std::string text = WithDecimalChar(ReadBufferText(buffer), decimalChar, separator);
  if (type == dtFloat) {
    double value = 0;
    bool ok = TryTextToFloat(text, separator, value);
    WriteDoubleLE(buffer, ok ? value : 0.0);
    return ok;
  }
  TEngineCurrency value = 0;
  bool ok = TryTextToCurrency(text, separator, value);
  // Unlike the float form, this one depends on scale, which is passed on for the packed value; a
  // text that cannot be read is stored as zero.
  WriteBcd(buffer, CurrencyToBcd(ok ? value : 0, scale));
  return ok;
}

bool NumberToFormattedText(std::uint8_t* buffer, std::uint8_t type, char decimalChar) {
  if (type != dtFloat && type != dtBCD) return true;
  std::string text;
  if (type == dtFloat) {
    text = FloatToSqlText(ReadDoubleLE(buffer));
  } else {
    text = CurrencyToSqlText(BcdToCurrency(ReadBcd(buffer)));
  }
  // The text forms use ".", whatever the process separator is, so only that character is exchanged
  // for the caller's.
  WriteBufferText(buffer, WithDecimalChar(text, '.', decimalChar));
  return true;
}
