#include "tableengine/storage/EngineDateTime.h"

#include <cmath>

namespace {

// Days from 0001-01-01 (day 1) for a civil date; proleptic calendar.
std::int64_t DaysFromCivil(int year, int month, int day) {
  std::int64_t y = year - (month <= 2 ? 1 : 0);
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  std::int64_t mp = (month + 9) % 12;
  std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the offset of 1970-01-01 from 0000-03-01; 719162 that of 1970-01-01 from 0001-01-01.
  return era * 146097 + doe - 719468 + 719162 + 1;
}

void CivilFromDays(std::int64_t dayNumber, int& year, int& month, int& day) {
  std::int64_t z = dayNumber - 1 - 719162 + 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(y + (month <= 2 ? 1 : 0));
}

const int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Bounds of the calendar's date-time values: days before 1899-12-30 count
// down with the time as a positive fraction, so 0001-01-01 reaches to
// -693593.999...; the end is the day after 9999-12-31.
constexpr double kBeforeFirstDateTime = -693594.0;
constexpr double kEndDateTime = 2958466.0;

// Day part and milliseconds of the day, a rounding up to midnight carried
// into the next day for dates from 1899-12-30 on. A value outside the
// calendar splits as 0, so that no conversion of it is undefined.
void SplitDateTime(double value, std::int64_t& days, std::int64_t& msecs) {
  if (!IsValidDateTime(value)) value = 0;
  double whole = std::trunc(value);
  days = static_cast<std::int64_t>(whole);
  msecs = std::llround(std::fabs(value - whole) * kMSecsPerDay);
  if (msecs >= kMSecsPerDay) {
    if (value >= 0) {
      ++days;
      msecs -= kMSecsPerDay;
    } else {
      msecs = kMSecsPerDay - 1;
    }
  }
}

}  // namespace

bool IsValidDateTime(double value) {
  return std::isfinite(value) && value > kBeforeFirstDateTime && value < kEndDateTime;
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool TryEncodeDate(int year, int month, int day, double& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  int last = kDaysInMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  if (day > last) return false;
  result = double(DaysFromCivil(year, month, day) - kDayNumberOfDateTimeZero);
  return true;
}

void DecodeDate(double value, int& year, int& month, int& day) {
  std::int64_t days, msecs;
  SplitDateTime(value, days, msecs);
  CivilFromDays(days + kDayNumberOfDateTimeZero, year, month, day);
}

bool TryEncodeTime(int hour, int minute, int second, int msec, double& result) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec > 999)
    return false;
  result = double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMSecsPerDay;
  return true;
}

void DecodeTime(double value, int& hour, int& minute, int& second, int& msec) {
  std::int64_t days, msecs;
  SplitDateTime(value, days, msecs);
  msec = int(msecs % 1000);
  msecs /= 1000;
  second = int(msecs % 60);
  msecs /= 60;
  minute = int(msecs % 60);
  hour = int(msecs / 60);
}

std::int32_t DateTimeToDayNumber(double value) {
  std::int64_t days, msecs;
  SplitDateTime(value, days, msecs);
  return static_cast<std::int32_t>(days + kDayNumberOfDateTimeZero);
}

double DayNumberToDateTime(std::int32_t dayNumber) {
  return double(std::int64_t(dayNumber) - kDayNumberOfDateTimeZero);
}

std::int32_t DateTimeToTimeMSecs(double value) {
  std::int64_t days, msecs;
  SplitDateTime(value, days, msecs);
  return static_cast<std::int32_t>(msecs);
}

double TimeMSecsToDateTime(std::int32_t msecs) { return double(msecs) / kMSecsPerDay; }

double DateTimeToTimestamp(double value) {
  std::int64_t days, msecs;
  SplitDateTime(value, days, msecs);
  return double(days + kDayNumberOfDateTimeZero) * kMSecsPerDay + double(msecs);
}

double TimestampToDateTime(double timestamp) {
  double dayNumber = std::floor(timestamp / kMSecsPerDay);
  double msecs = timestamp - dayNumber * kMSecsPerDay;
  double days = dayNumber - kDayNumberOfDateTimeZero;
  double fraction = msecs / kMSecsPerDay;
  return days >= 0 ? days + fraction : days - fraction;
}
