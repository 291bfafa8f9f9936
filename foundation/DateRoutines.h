#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// A date-time as passed between subsystems: days since 30 December 1899, the
// time of day as the fraction. Before that day the whole part counts back and
// the fraction still counts forward from midnight (-1.25 is 29 Dec 1899 06:00).
using TDateTime = double;

// Local QDateTime of a date-time value; invalid for a value out of range.
QDateTime DateTimeToQDateTime(TDateTime value);
// The date-time value of dt in local time (to the millisecond); 0 for an
// invalid dt.
TDateTime QDateTimeToDateTime(const QDateTime& dt);
// The date-time value of a calendar date and a time of day (an invalid time
// counts as midnight); 0 for an invalid date.
TDateTime EncodeDateTime(const QDate& date, const QTime& time = QTime(0, 0));
// The calendar date of a value (its whole part); invalid when out of range.
QDate DateOfDateTime(TDateTime value);
// The time of day of a value (its fraction), to the millisecond.
QTime TimeOfDateTime(TDateTime value);

// Now, from the program's clock (platform/Clock.h).
TDateTime CurrentDateTime();
// Today at midnight, from the program's clock.
TDateTime CurrentDate();

// Month (1-12) / year of now.
int GetCurrentMonth();
int GetCurrentYear();
// The year of a date.
int GetYear(TDateTime date);
// Month * 100 + day; 0 for a date below 1.
int GetMonthDay(TDateTime date);
// Year * 100 + month.
int GetYearMonth(TDateTime date);
// Year * 100 + quarter (1-4).
int GetYearQuarter(TDateTime date);
// ISO-8601 week-numbering year * 100 + ISO week number.
int GetYearWeek(TDateTime date);

// A year-and-month key (202612) as "Dec 2026"; an unknown month number is
// written as the number, a blank and the year.
QString FormatYearMonth(int yearMonth);
// A year-and-quarter key (202603) as "Q3 2026".
QString FormatYearQuarter(int yearQuarter);
// A number of days as "2 weeks", "1 month", "10 days", "2 years" ...
QString DaysToPeriodText(int days);
// A number of minutes as "90 minutes", "2 hours", "day", "3 weeks" ...
QString MinutesToPeriodText(int minutes);
// The user's short date format (QDate format text) with the year always in
// four digits, so that a date written with it reads back the same.
QString ShortDateFormat();
// A date in ShortDateFormat.
QString DateToShortText(TDateTime date);

// "at 10:30 today", "tomorrow", "on <date>" ... relative to the clock's today.
QString DateTimeToFriendlyText(bool sayToday, bool withPrepositions, TDateTime value);

// "yyyy-mm-dd", independent of the user's locale.
QString DateToIsoText(TDateTime date);
// "yyyy-mm-dd hh:mm:ss am" (12-hour clock), independent of the user's locale.
QString DateTimeToIsoText(TDateTime value);
// Reads either form above (the time part optional, also on a 24-hour clock);
// raises EError for any other text.
TDateTime IsoTextToDateTime(const QString& s);
// IsoTextToDateTime, defaultValue for an empty or unreadable text.
TDateTime IsoTextToDateTimeDef(const QString& s, TDateTime defaultValue);

// Whether value lies on a day included by dayMask (7 characters Monday to
// Sunday, "0" excludes; any other length includes every day) and within the
// daily window from startTime to endTime (only their times of day count; a
// window may pass midnight).
bool IsInSchedule(const QString& dayMask, TDateTime value, TDateTime startTime, TDateTime endTime);
// Base moved by a relative offset such as "+3d" or "-1m" (units h, d,
// w, m, y); an empty or unreadable offset gives base.
TDateTime ApplyRelativeDate(const QString& offset, TDateTime base);
// Value when it is 1 or more, else fallback when that is, else now.
TDateTime DateOrNow(TDateTime value, TDateTime fallback);
// The date part of DateOrNow.
TDateTime DateOnlyOrNow(TDateTime value, TDateTime fallback);
// Value in one of the styles 1-6 and 10-15 (short/long date with or without
// the time, ISO-like, parts); cleanup 1 turns ":", "\" and "/" into "-",
// cleanup 2 removes them (and both drop the am/pm marker).
QString DateTimeToStyledText(int style, int cleanup, const QString& separator, TDateTime value,
                             bool longTime);
