#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// A date-time written by a format of the kind stored in message settings
// ("dddd, mmmm d, yyyy"), letters in any case: d, dd (day), ddd, dddd (day
// name), ddddd (short date), dddddd (long date), m, mm (month, or minutes
// right after an hour), mmm, mmmm (month name), yy, yyyy (year), h, hh, n,
// nn, s, ss, z, zzz (time parts), t, tt (short, long time), c (short date
// and, unless midnight, long time), am/pm, a/p, ampm (12-hour clock), "/"
// and ":" (the locale's separators); text in double or single quotes is
// written as it is, any other character too. Names come from the locale.
QString FormatDateTimeText(const QString& Format, TDateTime Value);
