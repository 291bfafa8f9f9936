#include "foundation/DebugLogHook.h"

namespace {
TDebugLogHook& Hook() {
  static TDebugLogHook hook;
  return hook;
}
}  // namespace

void SetDebugLogHook(TDebugLogHook Hook) { ::Hook() = std::move(Hook); }

void AddToDebugLog(const QString& Tag, const QString& Text) {
  if (Hook()) Hook()(Tag, Text);
}
