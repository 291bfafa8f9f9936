#pragma once

#include <cstdint>

// A one-shot delay on the program's clock: Restart sets the moment, Due
// answers once when it has come. A window polls it from a short timer.
class TDelayedRefresh {
public:
  // Due answers true once Delay milliseconds from now have passed.
  void Restart(int DelayMs);
  void Stop() { fPending = false; }
  bool Pending() const { return fPending; }
  // True once when the moment has come (the delay then stops).
  bool Due();

private:
  std::uint64_t fAt = 0;
  bool fPending = false;
};
