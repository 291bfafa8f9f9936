#include "foundation/ControlBeep.h"

#include "foundation/ServiceRegistry.h"

namespace {
TServiceHook<void()> gBeepHook{"SetControlBeepHook", "the desktop beep"};
}  // namespace

void ControlBeep() {
  if (gBeepHook.Provided()) gBeepHook();
}

void SetControlBeepHook(std::function<void()> Hook) { gBeepHook.Set(std::move(Hook)); }
