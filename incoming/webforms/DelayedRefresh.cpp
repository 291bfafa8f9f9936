/*
 * Keeps one deadline in GetTickCount milliseconds; Restart overwrites a pending one.
 */
#include "incoming/webforms/DelayedRefresh.h"

#include "platform/Clock.h"

void TDelayedRefresh::Restart(int DelayMs) {
  // The clamp keeps a negative delay from wrapping to a huge unsigned one.
  fAt = GetTickCount() + static_cast<std::uint64_t>(DelayMs > 0 ? DelayMs : 0);
  fPending = true;
}

bool TDelayedRefresh::Due() {
  if (!fPending || GetTickCount() < fAt) return false;
  fPending = false;
  return true;
}
