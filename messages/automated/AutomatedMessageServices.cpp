/*
 * Keeps one pointer to the installed services and answers with a built-in default object while
 * none is set, so callers always get a usable reference.
 */
#include "messages/automated/AutomatedMessageServices.h"

#include <QCoreApplication>

#include "foundation/FolderRoutines.h"
#include "foundation/ProgramDataFiles.h"
#include "foundation/ServiceRegistry.h"

namespace {

TAutomatedMessageServices gDefaultServices;
TAutomatedMessageServices* gInstalled = nullptr;
TServiceHookEntry gState("SetAutomatedMessageServices", "the settings and database of the automated messages");

}  // namespace

QString TAutomatedMessageServices::ProgramFolder() { return ProgramDataFolderOf(QStringLiteral("Localize.txt")); }

void SetAutomatedMessageServices(TAutomatedMessageServices* Services) {
  gInstalled = Services;
  gState.SetInstalled(Services != nullptr);
}

TAutomatedMessageServices& AutomatedMessageServices() {
  // Looked up at each call, so an installation or removal takes effect at once; each call without
  // installed services goes through ReportMissing.
  if (gInstalled) return *gInstalled;
  gState.ReportMissing();
  return gDefaultServices;
}
