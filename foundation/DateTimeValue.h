#pragma once

#include <QDateTime>
#include <QString>

// A local date-time as days since 1899-12-30 with the time of day as the
// fraction; the form date-times take between the program's parts.
using TDateTime = double;

// Value as a local QDateTime (to the millisecond); negative values count days
// before 1899-12-30 with the fraction still a time after midnight.
QDateTime DateTimeToQDateTime(TDateTime Value);
// Dt as a TDateTime (its local date and time); 0 for an invalid Dt.
TDateTime QDateTimeToDateTime(const QDateTime& Dt);
// The locale's general date-time form: the short date (with a four-digit
// year), then the long time unless the time is midnight.
QString DateTimeToText(TDateTime Value);
// S read in the locale's general form (the time optional), Default for an
// empty or unreadable text or a date after day 111,000 (27 November 2203).
TDateTime StrToDateTimeDefault(const QString& S, TDateTime Default);
