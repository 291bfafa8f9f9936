/*
 * Limits how often pending messages are pumped by remembering the tick of the last pump.
 */
#include "dialogs/PumpThrottle.h"

#include "platform/Clock.h"

bool TPumpThrottle::Due() {
  const std::uint64_t now = GetTickCount();
  // A pump at 1000 blocks until 3500 inclusive, and 3501 is due. The now >= fTick test keeps the
  // unsigned subtraction from wrapping when the clock reads lower than before.
  if (fHaveTick && now >= fTick && now - fTick <= kIntervalMs) return false;
  fHaveTick = true;
  fTick = now;
  return true;
}

void TPumpThrottle::Record() {
  fHaveTick = true;
  fTick = GetTickCount();
}
