#pragma once

#include <cstdint>

// When the progress dialog processes pending window messages: the throttled
// pump at most every 2,500 ms, the immediate pump always. Times come from
// the program's clock.
class TPumpThrottle {
public:
  static constexpr std::uint64_t kIntervalMs = 2500;
  // Forgets the last pump: the next throttled pump is due.
  void Reset() { fHaveTick = false; }
  // True, recording the tick, when no pump ran in the last kIntervalMs.
  bool Due();
  // Records a pump now.
  void Record();

private:
  bool fHaveTick = false;
  std::uint64_t fTick = 0;
};
