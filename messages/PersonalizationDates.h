#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/TodayText.h"

// Dates in personalized texts: offsets such as "+7d" on date placeholders,
// date fields and "TODAY" texts, the message's date format with its text for
// the current year, and the eight-character date code.

// The offset of a date placeholder, date value field or "TODAY" text: sign,
// whole number and unit letter (h, d, w, m, y), lower-cased; '' when there is
// none or it is malformed.
QString ExtractDateOffset(const QString& Placeholder);
// Placeholder without every occurrence of its offset (any case).
QString RemoveDateOffset(const QString& Placeholder);
// Value (now when below 1), moved by Offset unless Value is negative, in
// Format; the default form (short date, and long time unless midnight) for an
// empty Format, a negative Value or a format that fails. When the date falls
// in the current year and CurrentYearText is set, that text replaces
// "yyyy" (else "yy") in Format, "-" meaning nothing. The result is trimmed.
QString FormatPersonalizationDate(const QString& Format, const QString& CurrentYearText, const QString& Offset,
                                  TDateTime Value);
// The date code of Value (now when below 1) moved by Offset: four two-digit
// upper-case hexadecimal numbers, a check value of the day and then the year,
// month and day. Raises EError "Unexpected date code: " when the code is not
// eight characters long.
QString MakeDateCode(const QString& Offset, TDateTime Value);
