/*
 * Connects the dialog hooks of the member database to the real dialog windows, so that code below
 * the GUI can ask for a folder, a name or a password. Installing sets five hooks whose lambdas
 * open a dialog over the active window and pass its answer back through reference parameters.
 * Uninstalling clears the same five, and the installed list is read from the program's hook
 * registry.
 */
#include "gui/memberdb/DatabaseDialogServices.h"

#include <QApplication>

#include "foundation/DebugLogHook.h"
#include "foundation/ServiceRegistry.h"
#include "gui/memberdb/dlgAskPassword.h"
#include "gui/memberdb/dlgDatabaseCreate.h"
#include "gui/memberdb/dlgDatabasePassword.h"
#include "gui/memberdb/dlgOpenDB.h"
#include "memberdb/DatabaseDialogHooks.h"
#include "memberdb/LegacyImportHooks.h"
#include "memberdb/dmML.h"

namespace {

// These must equal the names under which the hooks are registered; a hook whose name differs is
// left out of the installed list.
const QStringList kDialogHooks = {"SetAskNewDatabaseHook", "SetAskNewPasswordHook", "SetAskPasswordHook",
                                  "SetChooseDatabaseFolderHook", "SetChooseLegacyDatabaseFolderHook"};

}  // namespace

void InstallDatabaseDialogServices(std::function<TdmML*()> Module) {
  SetChooseDatabaseFolderHook([Module](const QString& Caption, const QString& Hint, bool AllowNewFolder, QString& Folder) {
    // Module is asked at each opening, so the chooser sees the data module of that moment. Without
    // one it gets an empty recent list and no open database.
    TdmML* dm = Module ? Module() : nullptr;
    return ShowOpenDBDialog(QApplication::activeWindow(), Caption, false, Folder, AllowNewFolder, Hint,
                            dm && dm->DatabaseOpen, dm ? dm->RecentDatabases.Items() : QStringList());
  });
  SetChooseLegacyDatabaseFolderHook([Module](const QString& Caption, const QString& Hint, QString& Folder) {
    TdmML* dm = Module ? Module() : nullptr;
    // The same chooser in legacy mode, where creating a new folder is not offered.
    return ShowOpenDBDialog(QApplication::activeWindow(), Caption, true, Folder, false, Hint, dm && dm->DatabaseOpen,
                            dm ? dm->RecentDatabases.Items() : QStringList());
  });
  SetAskNewDatabaseHook([](QString& Folder, QString& Name, QString& Password) {
    return ShowDatabaseCreateDialog(QApplication::activeWindow(), Folder, Name, Password);
  });
  SetAskPasswordHook(
      [](QString& Password, int Mode) { return ShowAskPasswordDialog(QApplication::activeWindow(), Password, Mode); });
  SetAskNewPasswordHook([](const QString& Current, QString& NewPassword) {
    return ShowDatabasePasswordDialog(QApplication::activeWindow(), Current, NewPassword);
  });
  // Logged last because the list comes from the registry and shows what was really set.
  AddToDebugLog(QStringLiteral("InstallDatabaseDialogServices"),
                QStringLiteral("Installed: ") + InstalledDatabaseDialogServices().join(QStringLiteral(", ")));
}

void UninstallDatabaseDialogServices() {
  // An empty function clears the hook and releases the Module callback that the lambda had
  // captured.
  SetChooseDatabaseFolderHook({});
  SetChooseLegacyDatabaseFolderHook({});
  SetAskNewDatabaseHook({});
  SetAskPasswordHook({});
  SetAskNewPasswordHook({});
}

QStringList InstalledDatabaseDialogServices() {
  QStringList names;
  for (const TServiceHookState& hook : ProgramServiceHooks())
    if (hook.Installed && kDialogHooks.contains(hook.Name)) names << hook.Name;
  return names;
}
