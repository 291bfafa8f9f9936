#include "mainwindow/utilities/DatabaseActions.h"

#include <QAction>

#include "foundation/DebugLogHook.h"
#include "foundation/ServiceRegistry.h"

const QStringList& DatabaseActionNames() {
  static const QStringList names = {"actImportFromFile", "actImportFromBackup",    "actExportToFile", "actBackup",
                                    "actExportToOutlook", "actExportOutlookFolder", "actDBProperties", "actPrintDB"};
  return names;
}

void UpdateDatabaseActions(const std::function<QAction*(const QString& Name)>& Action, bool Open) {
  for (const QString& name : DatabaseActionNames()) {
    if (QAction* action = Action(name)) action->setEnabled(Open);
    else AddToDebugLog(QStringLiteral("UpdateDatabaseActions"), QStringLiteral("No action ") + name);
  }
}

namespace {
TServiceHook<void(bool)> gWindowActions("SetMainWindowDatabaseActionsHook", "the main window's database actions");
}

void SetMainWindowDatabaseActionsHook(std::function<void(bool)> Hook) { gWindowActions.Set(std::move(Hook)); }
void MainWindowDatabaseActions(bool Open) {
  if (gWindowActions.Provided()) gWindowActions(Open);
}
