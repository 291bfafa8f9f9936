#pragma once

#include <cstdint>

// A delay measured on the program's clock (platform/Clock.h): restarted by
// each change, due once its interval has passed since the last restart.
class TClockDelay {
public:
  explicit TClockDelay(std::uint64_t IntervalMs) : fInterval(IntervalMs) {}
  void Restart();
  void Stop() { fRunning = false; }
  bool Running() const { return fRunning; }
  // True once, when the interval has passed; the delay stops then.
  bool Fire();

private:
  std::uint64_t fInterval;
  std::uint64_t fStart = 0;
  bool fRunning = false;
};
