#include "foundation/DebugLogHook.h"

#include "foundation/LogSecrets.h"
#include "foundation/ServiceRegistry.h"

namespace {
TDebugLogHook& Hook() {
  static TDebugLogHook hook;
  return hook;
}
TDebugLogEntryHook& EntryHook() {
  static TDebugLogEntryHook hook;
  return hook;
}
TDebugLogWritesHook& WritesHook() {
  static TDebugLogWritesHook hook;
  return hook;
}
// The program's debug log is a service of the main window. Without it the
// entries go nowhere; there is no log to name the missing service in.
TServiceHookEntry gEntryHookState("SetDebugLogEntryHook", "the debug log");
}  // namespace

void SetDebugLogListenerForTests(TDebugLogHook Hook) { ::Hook() = std::move(Hook); }

void SetDebugLogEntryHook(TDebugLogEntryHook Hook) {
  gEntryHookState.SetInstalled(bool(Hook));
  ::EntryHook() = std::move(Hook);
}

void AddToDebugLog(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text, true); }

void AddToDebugLog(const QString& Tag, const QString& Text, bool Important) {
  if (!EntryHook() && !(Important && Hook())) return;
  // No receiver ever sees a secret.
  const QString masked = MaskLogSecrets(Text);
  if (EntryHook()) EntryHook()(Tag, masked, Important);
  if (Important && Hook()) Hook()(Tag, masked);
}

void SetDebugLogWritesHook(TDebugLogWritesHook Hook) { WritesHook() = std::move(Hook); }

bool DebugLogWrites(bool Important) {
  if (Important && Hook()) return true;
  if (!EntryHook()) return false;
  return !WritesHook() || WritesHook()(Important);
}
