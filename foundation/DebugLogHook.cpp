#include "foundation/DebugLogHook.h"

namespace {
TDebugLogHook& Hook() {
  static TDebugLogHook hook;
  return hook;
}
TDebugLogEntryHook& EntryHook() {
  static TDebugLogEntryHook hook;
  return hook;
}
}  // namespace

void SetDebugLogHook(TDebugLogHook Hook) { ::Hook() = std::move(Hook); }

void SetDebugLogEntryHook(TDebugLogEntryHook Hook) { ::EntryHook() = std::move(Hook); }

void AddToDebugLog(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text, true); }

void AddToDebugLog(const QString& Tag, const QString& Text, bool Important) {
  if (EntryHook()) EntryHook()(Tag, Text, Important);
  if (Important && Hook()) Hook()(Tag, Text);
}
