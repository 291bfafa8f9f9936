#pragma once

#include <cstdint>

// Calendar routines over date-time values (days since 1899-12-30).

// 1 for Monday ... 7 for Sunday.
int IsoDayOfWeek(double date);
// Days since 1 January of the date's year, plus 1.
int DayOfYear(double date);
// The Monday of the week holding 4 January of the year.
double IsoWeekOneStart(int year);
// The ISO week (1-53) of the date, counted in its ISO week-year.
int IsoWeekNumber(double date);

// A count of milliseconds split into years of 365 days, days, hours,
// minutes, seconds and milliseconds; each gives its part of the remainder
// left by the larger units.
std::int64_t YearsFromMSecs(std::int64_t msecs);
std::int64_t DaysFromMSecs(std::int64_t msecs);
std::int64_t HoursFromMSecs(std::int64_t msecs);
std::int64_t MinutesFromMSecs(std::int64_t msecs);
std::int64_t SecondsFromMSecs(std::int64_t msecs);
std::int64_t MSecsFromMSecs(std::int64_t msecs);
