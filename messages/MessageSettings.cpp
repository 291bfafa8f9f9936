#include "messages/MessageSettings.h"

#include "foundation/DebugLogHook.h"

namespace {

std::function<TMessageSettings()>& Hook() {
  static std::function<TMessageSettings()> hook;
  return hook;
}

}  // namespace

void SetMessageSettingsHook(std::function<TMessageSettings()> NewHook) { Hook() = std::move(NewHook); }

bool MessageSettingsInstalled() { return bool(Hook()); }

TMessageSettings MessageSettings() {
  if (Hook()) return Hook()();
  static bool logged = false;
  if (!logged) {
    logged = true;
    AddToDebugLog(QStringLiteral("MessageSettings"),
                  QStringLiteral("No program settings installed: the message code uses the default settings"));
  }
  return TMessageSettings{};
}
