/*
 * Holds the process-wide choice of history services and the removal-record window hook. Callers
 * ask HistoryServices() anew and get the installed object, or the built-in defaults after the gap
 * has been reported.
 */
#include "memberdb/HistoryServices.h"

#include "foundation/DebugLogHook.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/ListOptions.h"

namespace {

THistoryServices DefaultServices;
THistoryServices* InstalledServices = nullptr;
TServiceHookEntry gState("SetHistoryServices", "the settings and lookups of the history routines");
TRemovalRecordWindowHook RemovalRecordWindow;
bool RemovalRecordWindowMissingLogged = false;

}  // namespace

const TBlockingOptions& THistoryServices::BlockingOptions() const {
  // A function-local static, so the returned reference stays valid after the call.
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

void THistoryServices::ShowRemovalRecordWindow(const QString& Title, const QStringList& Lines) {
  if (RemovalRecordWindow) {
    RemovalRecordWindow(Title, Lines);
  } else if (!RemovalRecordWindowMissingLogged) {
    // Set once and never cleared, so a missing window is logged a single time per run, even if a
    // hook is installed and removed later.
    RemovalRecordWindowMissingLogged = true;
    AddToDebugLog(QStringLiteral("ShowRemovalRecordWindow"), QStringLiteral("No removal-record window installed"));
  }
}

void SetRemovalRecordWindowHook(TRemovalRecordWindowHook Hook) { RemovalRecordWindow = std::move(Hook); }

bool RemovalRecordWindowHookInstalled() { return static_cast<bool>(RemovalRecordWindow); }
