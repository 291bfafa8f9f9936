#include "memberdb/AutomationSettings.h"

#include "foundation/ServiceRegistry.h"

namespace {
TAutomationSettings gDefaults;
TAutomationSettings* gInstalled = nullptr;
TServiceHookEntry gState("SetAutomationSettings", "the settings of the birthday, reminder and vacation routines");
}  // namespace

void SetAutomationSettings(TAutomationSettings* Settings) {
  gInstalled = Settings;
  gState.SetInstalled(Settings != nullptr);
}

TAutomationSettings& AutomationSettings() {
  if (gInstalled) return *gInstalled;
  gState.ReportMissing();
  return gDefaults;
}
