#include "memberdb/HistoryServices.h"

#include "foundation/ServiceRegistry.h"

#include "foundation/ListOptions.h"

namespace {

THistoryServices DefaultServices;
THistoryServices* InstalledServices = nullptr;
TServiceHookEntry gState("SetHistoryServices", "the settings and lookups of the history routines");

}  // namespace

const TBlockingOptions& THistoryServices::BlockingOptions() const {
  static const TBlockingOptions Defaults;
  return Defaults;
}

void SetHistoryServices(THistoryServices* Services) {
  InstalledServices = Services;
  gState.SetInstalled(Services != nullptr);
}

THistoryServices& HistoryServices() {
  if (InstalledServices) return *InstalledServices;
  gState.ReportMissing();
  return DefaultServices;
}
