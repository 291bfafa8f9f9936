/*
 * Fills a TEngineFormatSettings from ICU locale data. SystemLocaleFormatSettings turns the numeric
 * identifier into an ICU locale name, and FormatSettingsOfLocale starts from EngineDefaults and
 * overwrites it section by section: numbers, currency, dates, times. The helpers that fetch text
 * return UTF-8, or an empty string on failure, and KeepIfGiven leaves the default in place for an
 * empty one. A section that cannot be opened therefore costs only its own fields, and the caller
 * gets usable settings without any error report.
 */
#include "tableengine/storage/LocaleFormats.h"

#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <cstring>
#include <string_view>

namespace {

std::string ToUtf8(const UChar* text, int32_t length) {
  if (length <= 0) return {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strToUTF8(nullptr, 0, &needed, text, length, &status);
  std::string out(std::size_t(needed), '\0');
  // The measuring call reports an overflow because it has no buffer, and ICU functions do nothing
  // once the status holds a failure, so it is cleared before the real conversion.
  status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), needed, nullptr, text, length, &status);
  return U_SUCCESS(status) ? out : std::string();
}

std::string NumberSymbol(const UNumberFormat* format, UNumberFormatSymbol symbol) {
  UChar buffer[64];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = unum_getSymbol(format, symbol, buffer, 64, &status);
  return U_SUCCESS(status) ? ToUtf8(buffer, std::min(length, 64)) : std::string();
}

std::string DateSymbol(const UDateFormat* format, UDateFormatSymbolType type, int32_t index) {
  UChar buffer[128];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = udat_getSymbols(format, type, index, buffer, 128, &status);
  return U_SUCCESS(status) ? ToUtf8(buffer, std::min(length, 128)) : std::string();
}

std::string Pattern(const UDateFormat* format) {
  UChar buffer[256];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = udat_toPattern(format, false, buffer, 256, &status);
  return U_SUCCESS(status) ? ToUtf8(buffer, std::min(length, 256)) : std::string();
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Rewrites a date pattern of the locale data with the letters the engine
// reads: d/dd, ddd/dddd for week days, M to MMMM, yy or yyyy, g for the era.
std::string ToEngineDatePattern(const std::string& pattern) {
  // Works on runs of one letter: "EEEE, d 'de' MMMM y" becomes "dddd, d 'de' MMMM yyyy". Quoted
  // text is copied with its quotes, so its letters are not taken for fields.
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    if (c == '\'') {
      std::size_t end = pattern.find('\'', i + 1);
      // A quote that is not closed takes the rest of the pattern.
      if (end == std::string::npos) end = pattern.size() - 1;
      out.append(pattern, i, end - i + 1);
      i = end + 1;
      continue;
    }
    if (!IsAsciiLetter(c)) {
      out += c;
      ++i;
      continue;
    }
    std::size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    switch (c) {
      case 'y':
      case 'u':
      case 'Y':
        // Only a run of exactly two is a short year; a single y stands for the full year in locale
        // data.
        out += n == 2 ? "yy" : "yyyy";
        break;
      case 'M':
      case 'L':
        out.append(std::min<std::size_t>(n, 4), 'M');
        break;
      case 'd':
        out.append(std::min<std::size_t>(n, 2), 'd');
        break;
      case 'E':
      case 'c':
      case 'e':
        out += n >= 4 ? "dddd" : "ddd";
        break;
      case 'G':
        out += 'g';
        break;
      default:
        out.append(n, c);
    }
    i += n;
  }
  return out;
}

// The first run of characters between two fields of a pattern, without spaces.
std::string FirstSeparator(const std::string& pattern, std::size_t from = 0) {
  // Skips the first field, then takes everything up to the next letter or quote. "d. M. y" yields
  // ". ", trimmed to "."; a run of spaces alone yields an empty string, which keeps the caller's
  // default.
  std::size_t start = from;
  while (start < pattern.size() && IsAsciiLetter(pattern[start])) ++start;
  std::size_t end = start;
  while (end < pattern.size() && !IsAsciiLetter(pattern[end]) && pattern[end] != '\'') ++end;
  std::string separator = pattern.substr(start, end - start);
  std::size_t first = separator.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return separator.substr(first, separator.find_last_not_of(' ') - first + 1);
}

// One of the numbered currency forms of the locale, found by formatting 1.1
// (or -1.1) with "$" as the symbol and matching the result against the forms.
int CurrencyFormCode(const char* locale, double value, const char* const* forms, int count) {
  UErrorCode status = U_ZERO_ERROR;
  // Latin digits keep the formatted text in ASCII; native digits would end in the return of 0
  // below.
  std::string latn = std::string(locale) + "@numbers=latn";
  UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, latn.c_str(), nullptr, &status);
  if (U_FAILURE(status)) return 0;
  const UChar dollar[] = u"$", dot[] = u".", minus[] = u"-";
  // ICU skips these calls by itself after a failure, so the one status check after formatting
  // covers them all.
  unum_setSymbol(format, UNUM_CURRENCY_SYMBOL, dollar, 1, &status);
  unum_setSymbol(format, UNUM_MONETARY_SEPARATOR_SYMBOL, dot, 1, &status);
  unum_setSymbol(format, UNUM_DECIMAL_SEPARATOR_SYMBOL, dot, 1, &status);
  unum_setSymbol(format, UNUM_MINUS_SIGN_SYMBOL, minus, 1, &status);
  unum_setAttribute(format, UNUM_GROUPING_USED, 0);
  // Exactly one fraction digit gives "1.1" for every currency, where its own setting might give
  // "1.10" or "1".
  unum_setAttribute(format, UNUM_MIN_FRACTION_DIGITS, 1);
  unum_setAttribute(format, UNUM_MAX_FRACTION_DIGITS, 1);
  UChar buffer[64];
  int32_t length = unum_formatDouble(format, value, buffer, 64, nullptr, &status);
  unum_close(format);
  if (U_FAILURE(status)) return 0;
  std::string text;
  for (int32_t i = 0; i < std::min(length, 64); ++i) {
    UChar ch = buffer[i];
    if (ch == 0x200E || ch == 0x200F || ch == 0x061C) continue;  // direction marks
    if (ch == 0x00A0 || ch == 0x202F) ch = u' ';
    if (ch > 0x7F) return 0;
    text += char(ch);
  }
  // The index of the matching form is the code: "-1.1 $" gives 8 among the negative forms. No
  // match gives 0, the same as the first form.
  for (int i = 0; i < count; ++i)
    if (text == forms[i]) return i;
  return 0;
}

// The position in each array is the code kept in the settings, so the order must not change, and
// the counts 4 and 16 passed by FormatSettingsOfLocale must follow the array sizes.
const char* const kPositiveForms[] = {"$1.1", "1.1$", "$ 1.1", "1.1 $"};
const char* const kNegativeForms[] = {"($1.1)", "-$1.1",  "$-1.1",  "$1.1-",  "(1.1$)", "-1.1$",
                                      "1.1-$",  "1.1$-",  "-1.1 $", "-$ 1.1", "1.1 $-", "$ 1.1-",
                                      "$ -1.1", "1.1- $", "($ 1.1)", "(1.1 $)"};

TEngineFormatSettings EngineDefaults() {
  TEngineFormatSettings s;
  s.CurrencyString = "$";
  s.ThousandSeparator = ',';
  s.DecimalSeparator = '.';
  s.CurrencyDecimals = 2;
  s.DateSeparator = '/';
  s.ShortDateFormat = "M/d/yyyy";
  s.LongDateFormat = "dddd, MMMM dd, yyyy";
  s.TimeSeparator = ':';
  s.TimeAMString = "AM";
  s.TimePMString = "PM";
  // Gives "h:mm AMPM"; the long format below is "h:mm:ss AMPM".
  s.ShortTimeFormat = ComposeTimeFormat(false, true, false);
  s.LongTimeFormat = ComposeTimeFormat(false, true, true);
  return s;
}

void KeepIfGiven(std::string& field, std::string value) {
  if (!value.empty()) field = std::move(value);
}

// Separators are single characters: a space of any width stands as " ", and
// another character beyond ASCII leaves the default.
void KeepIfGiven(char& field, const std::string& value) {
  // Sizes are in UTF-8 bytes, so a separator such as U+2019 has three, matches neither branch and
  // changes nothing.
  if (value == "\xC2\xA0" || value == "\xE2\x80\xAF" || value == " ")
    field = ' ';
  else if (value.size() == 1)
    field = value[0];
}

TEngineFormatSettings FormatSettingsOfLocale(const char* locale) {
  TEngineFormatSettings s = EngineDefaults();
  UErrorCode status = U_ZERO_ERROR;
  if (UNumberFormat* number = unum_open(UNUM_DECIMAL, nullptr, 0, locale, nullptr, &status); U_SUCCESS(status)) {
    KeepIfGiven(s.ThousandSeparator, NumberSymbol(number, UNUM_GROUPING_SEPARATOR_SYMBOL));
    KeepIfGiven(s.DecimalSeparator, NumberSymbol(number, UNUM_DECIMAL_SEPARATOR_SYMBOL));
    unum_close(number);
  }
  // Cleared so that a failure in one section does not make the next ones fail too.
  status = U_ZERO_ERROR;
  if (UNumberFormat* currency = unum_open(UNUM_CURRENCY, nullptr, 0, locale, nullptr, &status); U_SUCCESS(status)) {
    KeepIfGiven(s.CurrencyString, NumberSymbol(currency, UNUM_CURRENCY_SYMBOL));
    int32_t decimals = unum_getAttribute(currency, UNUM_MAX_FRACTION_DIGITS);
    // A count outside 0 to 9 leaves the default of 2.
    if (decimals >= 0 && decimals <= 9) s.CurrencyDecimals = decimals;
    unum_close(currency);
  }
  s.CurrencyFormat = CurrencyFormCode(locale, 1.1, kPositiveForms, 4);
  s.NegCurrFormat = CurrencyFormCode(locale, -1.1, kNegativeForms, 16);

  status = U_ZERO_ERROR;
  // ICU takes the time style first and the date style second, so UDAT_NONE in front gives a
  // pattern of the date alone; the time section below swaps them.
  if (UDateFormat* date = udat_open(UDAT_NONE, UDAT_SHORT, locale, nullptr, 0, nullptr, 0, &status); U_SUCCESS(status)) {
    std::string pattern = Pattern(date);
    KeepIfGiven(s.DateSeparator, FirstSeparator(pattern));
    KeepIfGiven(s.ShortDateFormat, ToEngineDatePattern(pattern));
    udat_close(date);
  }
  status = U_ZERO_ERROR;
  if (UDateFormat* date = udat_open(UDAT_NONE, UDAT_FULL, locale, nullptr, 0, nullptr, 0, &status); U_SUCCESS(status)) {
    KeepIfGiven(s.LongDateFormat, ToEngineDatePattern(Pattern(date)));
    for (int i = 0; i < 12; ++i) {
      KeepIfGiven(s.ShortMonthNames[i], DateSymbol(date, UDAT_SHORT_MONTHS, i));
      KeepIfGiven(s.LongMonthNames[i], DateSymbol(date, UDAT_MONTHS, i));
    }
    for (int i = 0; i < 7; ++i) {  // index 1 is Sunday
      KeepIfGiven(s.ShortDayNames[i], DateSymbol(date, UDAT_SHORT_WEEKDAYS, i + 1));
      KeepIfGiven(s.LongDayNames[i], DateSymbol(date, UDAT_WEEKDAYS, i + 1));
    }
    KeepIfGiven(s.TimeAMString, DateSymbol(date, UDAT_AM_PMS, 0));
    KeepIfGiven(s.TimePMString, DateSymbol(date, UDAT_AM_PMS, 1));
    udat_close(date);
  }
  status = U_ZERO_ERROR;
  if (UDateFormat* time = udat_open(UDAT_SHORT, UDAT_NONE, locale, nullptr, 0, nullptr, 0, &status); U_SUCCESS(status)) {
    std::string pattern = Pattern(time);
    // h and K count twelve hours, H and k twenty-four. "HH:mm" gives "hh:mm" and "hh:mm:ss"; "h:mm
    // a" gives "h:mm AMPM" and "h:mm:ss AMPM". Without an hour letter the default formats stay.
    std::size_t hour = pattern.find_first_of("hHkK");
    if (hour != std::string::npos) {
      std::size_t n = 1;
      while (hour + n < pattern.size() && pattern[hour + n] == pattern[hour]) ++n;
      bool twelveHour = pattern[hour] == 'h' || pattern[hour] == 'K';
      // Searching from the hour passes over an AM/PM mark that stands before it in some locales.
      KeepIfGiven(s.TimeSeparator, FirstSeparator(pattern, hour));
      s.ShortTimeFormat = ComposeTimeFormat(n >= 2, twelveHour, false);
      s.LongTimeFormat = ComposeTimeFormat(n >= 2, twelveHour, true);
    }
    udat_close(time);
  }
  return s;
}

}  // namespace

std::string ComposeTimeFormat(bool leadingZero, bool twelveHour, bool withSeconds) {
  return std::string(leadingZero ? "hh" : "h") + (withSeconds ? ":mm:ss" : ":mm") + (twelveHour ? " AMPM" : "");
}

TEngineFormatSettings AnsiStandardFormatSettings() { return TEngineFormatSettings(); }

TEngineFormatSettings SystemLocaleFormatSettings(std::uint32_t localeId) {
  char name[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = uloc_getLocaleForLCID(localeId, name, sizeof name, &status);
  // A name that fills the whole buffer has no terminating zero, which ICU reports only as a
  // warning, so the length is tested as well as the status.
  if (U_FAILURE(status) || length <= 0 || length >= int32_t(sizeof name)) return EngineDefaults();
  return FormatSettingsOfLocale(name);
}
