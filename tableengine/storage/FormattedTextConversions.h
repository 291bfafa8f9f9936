#pragma once

#include <cstdint>
#include <string>

// Conversions for text import and export in the user's date, time and
// decimal formats. A buffer holds a zero-ended text (at most 255 characters,
// the buffer at least 256 bytes) or a value in its type's layout; each
// conversion works in place and returns false when the value does not
// convert. Types they do not handle leave the buffer alone and give true.

// Reads the text as a dtDate, dtTime or dtTimestamp with the formats; a text
// that does not read leaves the value of date-time 0.
bool FormattedTextToDateTime(std::uint8_t* buffer, std::uint8_t type, const std::string& dateFormat,
                             const std::string& timeFormat);
// Writes a dtDate, dtTime or dtTimestamp value as text with the formats (a
// timestamp as date, a blank and time); an empty text when it cannot be written.
// "/" and ":" are written as they stand and "ampm" as AM or PM, so the text
// reads back with the same formats.
bool DateTimeToFormattedText(std::uint8_t* buffer, std::uint8_t type, const std::string& dateFormat,
                             const std::string& timeFormat);
// Reads the text as a dtFloat, or as a dtBCD of the scale, with the decimal
// character; failure leaves 0.0 or a zero BCD of the scale.
bool FormattedTextToNumber(std::uint8_t* buffer, std::uint8_t type, std::uint8_t scale, char decimalChar);
// Writes a dtFloat or dtBCD value as text with the decimal character.
bool NumberToFormattedText(std::uint8_t* buffer, std::uint8_t type, char decimalChar);

// Reads a date whose day, month and year stand in the format's order; raises
// EEngineConvertError "'%s' is not a valid date" on failure.
double ParseDateWithFormat(const std::string& text, const std::string& dateFormat);
// Reads a time whose hour, minute, second and millisecond stand in the
// format's order, with AM/PM when the format has a marker; raises
// "'%s' is not a valid time" on failure.
double ParseTimeWithFormat(const std::string& text, const std::string& timeFormat);
// Reads "date time" (cut at the first blank) with the two formats; raises
// "'%s' is not a valid date and time" on failure.
double ParseDateTimeWithFormats(const std::string& text, const std::string& dateFormat,
                                const std::string& timeFormat);
// The year of the machine's local date.
int CurrentYear();
// A year of one or two digits placed by the two-digit-year window (0 means
// none: the century of the current year).
int ExpandTwoDigitYear(int twoDigits, int currentYear, int window);
