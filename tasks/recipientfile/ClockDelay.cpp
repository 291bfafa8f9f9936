/*
 * Restart notes the current tick; Fire compares against it and then stops the delay.
 */
#include "tasks/recipientfile/ClockDelay.h"

#include "platform/Clock.h"

void TClockDelay::Restart() {
  fStart = GetTickCount();
  fRunning = true;
}

bool TClockDelay::Fire() {
  if (!fRunning || GetTickCount() - fStart < fInterval) return false;
  fRunning = false;
  return true;
}
