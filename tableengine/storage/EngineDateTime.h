#pragma once

#include <cstdint>

// The platform's date-time value is a double counting days since 1899-12-30
// with the time of day as its fraction; for days before that date the
// fraction is still the time of day, taken as its absolute value.

constexpr std::int32_t kDayNumberOfDateTimeZero = 693594;  // day number of 1899-12-30
constexpr std::int32_t kMSecsPerDay = 86400000;

// True for a finite date-time value within the years 1 to 9999. The routines
// below read any other value (NaN, infinities, far dates) as 1899-12-30 0:00.
bool IsValidDateTime(double value);
// Builds the date-time of a civil date (years 1-9999); false when impossible.
bool TryEncodeDate(int year, int month, int day, double& result);
// The civil date of a date-time value.
void DecodeDate(double value, int& year, int& month, int& day);
// Builds the fraction of a time of day; false when a part is out of range.
bool TryEncodeTime(int hour, int minute, int second, int msec, double& result);
// The time of day of a date-time value, to the millisecond.
void DecodeTime(double value, int& hour, int& minute, int& second, int& msec);
// True for a leap year of the civil calendar.
bool IsLeapYear(int year);

// The stored day number (0001-01-01 is day 1) of a date-time value.
std::int32_t DateTimeToDayNumber(double value);
// The date-time value of a stored day number (time 0).
double DayNumberToDateTime(std::int32_t dayNumber);
// Milliseconds since midnight of a date-time value, 0 to 86,399,999.
std::int32_t DateTimeToTimeMSecs(double value);
// The date-time fraction of a count of milliseconds since midnight.
double TimeMSecsToDateTime(std::int32_t msecs);
// The stored timestamp: day number x 86,400,000 + milliseconds of the day.
double DateTimeToTimestamp(double value);
// The date-time value of a stored timestamp.
double TimestampToDateTime(double timestamp);
