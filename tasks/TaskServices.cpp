/*
 * Gives callers the installed settings object, or a built-in default while there is none. Only the
 * pointer is kept, so an installed object must outlive its use or be replaced with nullptr first.
 */
#include "tasks/TaskServices.h"

#include "foundation/ServiceRegistry.h"

namespace {

TTaskServices DefaultServices;
TTaskServices* InstalledServices = nullptr;
TServiceHookEntry gState("SetTaskServices", "the settings and main-window state of the sending tasks");

}  // namespace

void SetTaskServices(TTaskServices* Services) {
  InstalledServices = Services;
  gState.SetInstalled(Services != nullptr);
}

TTaskServices& TaskServices() {
  if (InstalledServices) return *InstalledServices;
  gState.ReportMissing();
  return DefaultServices;
}
