#include "platform/Clock.h"

namespace {
const TSystemClock gSystemClock;
const TClock* gClock = nullptr;
}  // namespace

const TClock& GetClock() { return gClock ? *gClock : gSystemClock; }

void SetClock(const TClock* clock) { gClock = clock; }
