#include "mainwindow/MailClientSyncProgramServices.h"

#include <QPointer>

#include "foundation/DebugLogHook.h"
#include "foundation/SettingsFolder.h"
#include "gui/dialogs/dlgProcessingErrors.h"
#include "gui/outlook/dlgOutlookSyncConfirmActions.h"
#include "gui/outlook/dlgOutlookSyncWizard.h"
#include "mainwindow/DailyTaskHooks.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "memberdb/ListCommands.h"
#include "outlook/sync/ContactSyncActions.h"
#include "outlook/sync/OutlookSyncRun.h"

namespace {

QPointer<Tfrmmain> gWindow;

enum TSyncRunKind : int { rkWizard = 0, rkQuick = 1, rkAutomatic = 2 };

bool RunSync(int Kind) {
  TMailingListDataModule* module = dmML();
  if (!gWindow || !module || !module->DatabaseOpen() || !module->MemberDatabase()) {
    AddToDebugLog(QStringLiteral("RunOutlookSync"), QStringLiteral("No database is open"));
    return false;
  }
  TdmML& dm = *module->MemberDatabase();
  TSettingsRecords& r = gWindow->Settings().Records();
  TListCommandSettings commands;
  commands.Subscribe = SubscribeSettingsOf(r, Kind != rkAutomatic);
  commands.AddFailedUnsubscribesToRemovedList = r.Flags.AddFailedUnsubscribesToRemovedList;
  commands.AckManualEntries = r.Automated.AckManualEntries;
  commands.DoubleOptInManualEntries = r.OptIn.DoubleOptInManualEntries;
  TListCommands lists(dm, commands);
  TContactSyncSettings sync;
  sync.Validation = AddressValidationSettingsOf(r);
  sync.AddGroupChangesToRemovedList = r.Database.AddGroupChangesToRemovedList;
  TContactSyncActions actions(dm, lists, sync);
  TOutlookSyncEnvironment env;
  env.LastSyncDate = r.OutlookSync.LastSyncDate;
  env.AlwaysShowProcessingFailures = r.Flags.AlwaysShowProcessingFailures;
  env.ShowProcessingSummary = [](const QString& Heading, QStringList& Failures) {
    ShowProcessingSummary(Heading, Failures, false, true);
  };
  TOutlookSyncRunContext context{dm, actions, env, r.OutlookSync.LastSyncDate};
  const QString ini = GetSettingsIniFilename();
  TOutlookSyncSchedule schedule{r.OutlookSync.AutomatedOutlookSyncEnabled,
                                r.OutlookSync.AutomatedOutlookSyncAllowDeletion};
  const auto wizard = [&] {
    const bool result = RunOutlookSyncWizard(context, ini, schedule, gWindow);
    r.OutlookSync.AutomatedOutlookSyncEnabled = schedule.AutomatedOutlookSyncEnabled;
    r.OutlookSync.AutomatedOutlookSyncAllowDeletion = schedule.AutomatedOutlookSyncAllowDeletion;
    return result;
  };
  switch (Kind) {
    case rkWizard: return wizard();
    case rkQuick: return RunOutlookSyncQuick(context, ini, wizard);
    case rkAutomatic:
      return RunAutomaticOutlookSync(context, ini, r.OutlookSync.AutomatedOutlookSyncEnabled,
                                     r.OutlookSync.AutomatedOutlookSyncAllowDeletion);
  }
  AddToDebugLog(QStringLiteral("RunOutlookSync"), QStringLiteral("Unknown kind %1").arg(Kind));
  return false;
}

}  // namespace

void InstallMailClientSyncProgramServices(Tfrmmain& Window) {
  gWindow = &Window;
  InstallOutlookSyncWindowServices(&Window, [&Window] { return !Window.SafeMode(); });
  SetOutlookSyncHook(&RunSync);
  SetMailClientSyncHook(&RunSync);
}
