/*
 * Keeps one replaceable factory for the progress window and asks it for a new window on request.
 */
#include "sending/batch/BatchProgressWindow.h"

#include "foundation/ServiceRegistry.h"

namespace {
TServiceHook<std::unique_ptr<IBatchProgressWindow>()>& Hook() {
  static TServiceHook<std::unique_ptr<IBatchProgressWindow>()> hook{"SetBatchProgressWindowHook",
                                                                    "the sending progress window"};
  return hook;
}
// Touches the hook during static initialization, so it exists from program start and not just from
// its first use.
[[maybe_unused]] const bool gRegistered = (Hook(), true);
}  // namespace

void SetBatchProgressWindowHook(std::function<std::unique_ptr<IBatchProgressWindow>()> Function) {
  Hook().Set(std::move(Function));
}

std::unique_ptr<IBatchProgressWindow> CreateBatchProgressWindow() {
  return Hook().Provided() ? Hook()() : nullptr;
}
