#pragma once

#include <cstdint>
#include <string>

#include "tableengine/storage/EngineTypes.h"

// The engine's fixed, locale-independent text forms of dates, times,
// timestamps, booleans, reals and currency amounts. Dates and times are
// date-time values (days since 1899-12-30, time of day as the fraction).

// "yyyy-mm-dd", each part padded with zeros.
std::string DateToSqlText(double value);
// "hh:mm", then ":ss" when the seconds or milliseconds are not 0, then ".mmm"
// when the milliseconds are not 0; on a 12-hour clock with " AM" or " PM".
std::string TimeToSqlText(bool twentyFourHours, double value);
// The date text, a blank and the time text.
std::string TimestampToSqlText(bool twentyFourHours, double value);
// "True" or "False".
std::string BooleanToSqlText(bool value);
// General float text of up to 15 significant digits with "." as separator.
std::string FloatToSqlText(double value);
// Currency text (up to four decimals, no trailing zeros) with "." as separator.
std::string CurrencyToSqlText(TEngineCurrency value);

// Parsers; each raises EEngineConvertError naming the text on failure.
double SqlTextToDate(const std::string& text);
// Accepts "h:mm", "h:mm:ss" and "h:mm:ss.f" (the digits after "." read as a
// whole number of milliseconds) with an optional AM or PM.
double SqlTextToTime(const std::string& text);
double SqlTextToTimestamp(const std::string& text);
bool SqlTextToBoolean(const std::string& text);
// Reads "." and the process-wide decimal separator as the separator.
double SqlTextToFloat(const std::string& text);
TEngineCurrency SqlTextToCurrency(const std::string& text);

// Number readers of the platform's conversions: leading blanks, an optional
// sign and decimal digits, nothing after them; false on overflow.
bool TryTextToInt64(const std::string& text, std::int64_t& result);
bool TryTextToInt32(const std::string& text, std::int32_t& result);
// A real number with the given decimal separator and an optional exponent,
// blanks allowed around it.
bool TryTextToFloat(const std::string& text, char decimalSeparator, double& result);
// The same read as a currency value rounded to four decimals.
bool TryTextToCurrency(const std::string& text, char decimalSeparator, TEngineCurrency& result);
