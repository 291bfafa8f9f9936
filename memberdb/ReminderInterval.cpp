#include "memberdb/ReminderInterval.h"

#include <cmath>

namespace {
constexpr int kWeeksBase = 10000;
}

int EffectiveReminderFrequency(int Frequency) { return Frequency < 1 ? 12 : Frequency; }

TDateTime ShiftByReminderInterval(TDateTime Base, int Frequency, int Direction) {
  const int frequency = EffectiveReminderFrequency(Frequency);
  if (frequency > kWeeksBase) return Base + Direction * (7.0 * frequency - 7.0 * kWeeksBase);
  const double day = std::floor(Base);
  const QDate moved = DateOfDateTime(day).addMonths(Direction * frequency);
  if (!moved.isValid()) return Base;
  return EncodeDateTime(moved) + (Base - day);
}
