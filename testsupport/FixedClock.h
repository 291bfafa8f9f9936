#pragma once

#include <QDateTime>

#include "platform/Clock.h"

namespace qvt::test {

// Fixes the program's clock at a local date and time for the life of the
// object, then restores the system clock.
class ScopedFixedClock {
public:
  explicit ScopedFixedClock(const QDateTime& now) : fClock(now) { SetClock(&fClock); }
  ~ScopedFixedClock() { SetClock(nullptr); }
  ScopedFixedClock(const ScopedFixedClock&) = delete;
  ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;

  void Set(const QDateTime& now) { fClock.Set(now); }

private:
  TFixedClock fClock;
};

}  // namespace qvt::test
