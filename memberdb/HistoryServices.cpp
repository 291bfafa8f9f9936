#include "memberdb/HistoryServices.h"

#include "foundation/ListOptions.h"

namespace {

THistoryServices DefaultServices;
THistoryServices* InstalledServices = nullptr;

}  // namespace

const TBlockingOptions& THistoryServices::BlockingOptions() const {
  static const TBlockingOptions Defaults;
  return Defaults;
}

void SetHistoryServices(THistoryServices* Services) { InstalledServices = Services; }

THistoryServices& HistoryServices() { return InstalledServices ? *InstalledServices : DefaultServices; }
