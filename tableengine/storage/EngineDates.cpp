#include "tableengine/storage/EngineDates.h"

#include <cmath>

#include "tableengine/storage/EngineDateTime.h"

namespace {

constexpr std::int64_t kMSecsPerYear = 31536000000;

double FirstOfJanuary(int year) {
  double date = 0;
  TryEncodeDate(year, 1, 1, date);
  return date;
}

}  // namespace

int IsoDayOfWeek(double date) {
  std::int64_t days = std::int64_t(std::trunc(date));
  // Day 0, 1899-12-30, was a Saturday.
  return int(((days % 7) + 7 + 5) % 7) + 1;
}

int DayOfYear(double date) {
  int year, month, day;
  DecodeDate(date, year, month, day);
  return int(std::trunc(date) - FirstOfJanuary(year)) + 1;
}

double IsoWeekOneStart(int year) {
  double first = FirstOfJanuary(year);
  double monday = first + (8 - IsoDayOfWeek(first)) % 7;
  return monday - first <= 3 ? monday : monday - 7;
}

int IsoWeekNumber(double date) {
  int year, month, day;
  DecodeDate(date, year, month, day);
  double d = std::trunc(date);
  double start;
  if (year < 9999 && d >= IsoWeekOneStart(year + 1))
    start = IsoWeekOneStart(year + 1);
  else if (d >= IsoWeekOneStart(year) || year == 1)
    start = IsoWeekOneStart(year);
  else
    start = IsoWeekOneStart(year - 1);
  std::uint16_t count = std::uint16_t(std::int64_t(d - start) + 1);
  return (count + 6) / 7;
}

std::int64_t YearsFromMSecs(std::int64_t msecs) { return msecs / kMSecsPerYear; }
std::int64_t DaysFromMSecs(std::int64_t msecs) { return msecs % kMSecsPerYear / kMSecsPerDay; }
std::int64_t HoursFromMSecs(std::int64_t msecs) { return msecs % kMSecsPerDay / 3600000; }
std::int64_t MinutesFromMSecs(std::int64_t msecs) { return msecs % 3600000 / 60000; }
std::int64_t SecondsFromMSecs(std::int64_t msecs) { return msecs % 60000 / 1000; }
std::int64_t MSecsFromMSecs(std::int64_t msecs) { return msecs % 1000; }
