#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// The locale's general date-time form, in which settings files and the
// registry store date-times: the short date (with a four-digit year), then the
// long time (without time zone) unless the time is midnight.
QString DateTimeToText(TDateTime Value);
// S read in the locale's general form (the time optional), Default for an
// empty or unreadable text or a date after day 111,000 (27 November 2203).
TDateTime StrToDateTimeDefault(const QString& S, TDateTime Default);
