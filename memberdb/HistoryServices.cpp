#include "memberdb/HistoryServices.h"

#include "foundation/DebugLogHook.h"
#include "foundation/ListOptions.h"

namespace {

THistoryServices DefaultServices;
THistoryServices* InstalledServices = nullptr;
TRemovalRecordWindowHook RemovalRecordWindow;
bool RemovalRecordWindowMissingLogged = false;

}  // namespace

const TBlockingOptions& THistoryServices::BlockingOptions() const {
  static const TBlockingOptions Defaults;
  return Defaults;
}

void SetHistoryServices(THistoryServices* Services) { InstalledServices = Services; }

THistoryServices& HistoryServices() { return InstalledServices ? *InstalledServices : DefaultServices; }

void THistoryServices::ShowRemovalRecordWindow(const QString& Title, const QStringList& Lines) {
  if (RemovalRecordWindow) {
    RemovalRecordWindow(Title, Lines);
  } else if (!RemovalRecordWindowMissingLogged) {
    RemovalRecordWindowMissingLogged = true;
    AddToDebugLog(QStringLiteral("ShowRemovalRecordWindow"), QStringLiteral("No removal-record window installed"));
  }
}

void SetRemovalRecordWindowHook(TRemovalRecordWindowHook Hook) { RemovalRecordWindow = std::move(Hook); }

bool RemovalRecordWindowHookInstalled() { return static_cast<bool>(RemovalRecordWindow); }
