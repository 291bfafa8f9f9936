#include "gui/memberdb/OptimizeServices.h"

#include "foundation/DebugLogHook.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "gui/memberdb/DatabasePropertiesHooks.h"
#include "memberdb/dmML.h"
#include "gui/memberdb/dlgOptimizeDatabase.h"

namespace {

TOptimizeHost gHost;

TdmML* OpenModule() {
  TdmML* dm = gHost.Module ? gHost.Module() : nullptr;
  return dm && dm->DatabaseOpen ? dm : nullptr;
}

TOptimizeDialogContext Context(TdmML* DM) {
  TOptimizeDialogContext c;
  c.SettingsFile = GetSettingsIniFilename();
  c.DatabaseFolder = DM ? DM->DatabaseFolder() : QString();
  c.LastOptimizeDate = gHost.LastOptimizeDate ? gHost.LastOptimizeDate() : 0;
  if (DM)
    c.RunTasks = [DM](const TOptimizeSettings& Settings, bool DeleteUpgradeFiles) {
      TDatabaseOptimizationSteps steps(*DM, gHost.Environment);
      PerformSelectedOptimizationTasks(Settings, false, DeleteUpgradeFiles, steps);
    };
  return c;
}

void ShowDialog(bool Automatic) {
  TdmML* dm = OpenModule();
  if (!Automatic && !dm) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Open a mailing list database first."));
    return;
  }
  if (!Automatic && gHost.SaveEntries) gHost.SaveEntries();
  TdlgOptimizeDatabase dialog(Automatic, Context(dm), gHost.Parent ? gHost.Parent() : nullptr);
  if (!dialog.LoadSettings()) return;
  dialog.exec();
}

}  // namespace

void InstallOptimizeServices(TOptimizeHost Host) {
  gHost = std::move(Host);
  SetOptimizeDatabaseDialogHook([] { Optimize::ShowOptimizeDatabaseDialog(); });
}

namespace Optimize {

void ShowOptimizeDatabaseDialog() { ShowDialog(false); }

void ShowAutomaticOptimizeSettings() { ShowDialog(true); }

bool OptimizeDatabaseAutomatically() {
  TdmML* dm = OpenModule();
  if (!dm) {
    AddToDebugLog(QStringLiteral("OptimizeDatabaseAutomatically"), QStringLiteral("No database open"));
    return false;
  }
  if (gHost.SaveEntries) gHost.SaveEntries();
  TdlgOptimizeDatabase dialog(true, Context(dm), nullptr);
  if (!dialog.LoadSettings()) return false;
  TDatabaseOptimizationSteps steps(*dm, gHost.Environment);
  return PerformSelectedOptimizationTasks(dialog.Settings(), true, false, steps);
}

}  // namespace Optimize
