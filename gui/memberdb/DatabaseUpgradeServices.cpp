/*
 * Links the database upgrade and its banner to the hooks that opening a database uses, and clears
 * them again.
 */
#include "gui/memberdb/DatabaseUpgradeServices.h"

#include "gui/memberdb/dlgUpgradeBanner.h"
#include "memberdb/DatabaseUpgrade.h"
#include "memberdb/DatabaseUpgradeHooks.h"

void InstallDatabaseUpgradeServices(std::function<TUpgradeSettings()> Settings,
                                    std::function<bool()> MainWindowVisible) {
  SetUpgradeDatabaseHook([Settings](TdmML& Module, const QString& Folder, int Version, bool CheckTables) {
    // Settings is asked when an upgrade runs, not at installation, so settings loaded in between
    // are used.
    return UpgradeDatabase(Module, Folder, Version, CheckTables, Settings ? Settings() : TUpgradeSettings{});
  });
  SetUpgradeBannerHooks([MainWindowVisible] { ShowUpgradeBannerWindow(MainWindowVisible); },
                        [] { HideUpgradeBannerWindow(); });
}

void UninstallDatabaseUpgradeServices() {
  SetUpgradeDatabaseHook({});
  SetUpgradeBannerHooks({}, {});
}
