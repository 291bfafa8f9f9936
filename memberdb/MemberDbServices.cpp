#include "memberdb/MemberDbServices.h"

#include "foundation/ServiceRegistry.h"

namespace {

TMemberDbServices DefaultServices;
TMemberDbServices* InstalledServices = nullptr;
TServiceHookEntry gState("SetMemberDbServices", "the settings and window services of the group routines");

}  // namespace

void SetMemberDbServices(TMemberDbServices* Services) {
  InstalledServices = Services;
  gState.SetInstalled(Services != nullptr);
}

TMemberDbServices& MemberDbServices() {
  if (InstalledServices) return *InstalledServices;
  gState.ReportMissing();
  return DefaultServices;
}
