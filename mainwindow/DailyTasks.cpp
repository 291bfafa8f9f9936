#include "mainwindow/DailyTasks.h"

#include <cmath>
#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "mainwindow/SettingsRecords.h"

namespace {
const QString kTag = QStringLiteral("PerformDailyTasks");
constexpr int kMaxBirthdayDays = 7;
}  // namespace

int TDailyTasks::BirthdayWindowStart(int LastBirthdayDeliveryDate, int LastDailyTaskProcessing, int Today) {
  const int from = LastBirthdayDeliveryDate != 0 ? LastBirthdayDeliveryDate : LastDailyTaskProcessing;
  return from < Today - kMaxBirthdayDays ? Today - kMaxBirthdayDays : from;
}

// Runs one step; a step answering False (or throwing) is logged as an
// error and the run goes on.
template <class TStep>
void TDailyTasks::RunStep(const QString& Name, TStep Step) {
  try {
    if (!Step()) AddToDebugLog(kTag, QStringLiteral("Error: %1 failed or is not available").arg(Name));
  } catch (const std::exception& e) {
    AddToDebugLog(kTag, QStringLiteral("Error: %1: %2").arg(Name, ExceptionMessage(e)));
  }
}

bool TDailyTasks::PerformDailyTasks(bool Closing, bool Force) {
  AddToDebugLog(kTag, QStringLiteral("Start"));
  const TDateTime now = CurrentDateTime();
  const int today = int(std::floor(now));
  TProgramFlags& flags = fRecords.Flags;
  if (!Force && flags.LastDailyTaskProcessing >= today) {
    AddToDebugLog(kTag, QStringLiteral("Already done today"));
    return false;
  }
  // The stamps move first: nothing below can make a later run repeat the day.
  const int from = BirthdayWindowStart(flags.LastBirthdayDeliveryDate, flags.LastDailyTaskProcessing, today);
  flags.LastBirthdayDeliveryDate = today;
  flags.LastDailyTaskProcessing = today;
  AddToDebugLog(kTag, QStringLiteral("Set LastDailyTaskProcessingDate: ") + DateToIsoText(today));
  if (!fRecords.Database.DisableStatistics)
    RunStep(QStringLiteral("the group information refresh"), [&] {
      fSteps.RefreshGroupInformationCache();
      return true;
    });

  RunStep(QStringLiteral("the birthday greetings"), [&] {
    if (from + 1 <= today && fSteps.SendBirthdayGreetings(from + 1, today)) fSteps.SetAutomatedMessagesQueued();
    return true;
  });
  RunStep(QStringLiteral("the reminder messages"), [&] {
    fSteps.SendReminderMessages();
    return true;
  });
  RunStep(QStringLiteral("the old double opt-in requests"), [&] { return fSteps.ProcessOldDoubleOptRequests(); });
  RunStep(QStringLiteral("the expired vacations"), [&] { return fSteps.ProcessExpiredVacations(); });
  if (!Closing) {
    const TAutomatedOutlookSyncSettings& sync = fRecords.OutlookSync;
    if (sync.AutomatedOutlookSyncEnabled && now - sync.LastSyncDate > 0.5 &&
        fSteps.ConfirmAutomatedAction(QStringLiteral("Quorvant is attempting to synchronize contacts with Outlook.")))
      RunStep(QStringLiteral("the mail-client synchronization"), [&] { return fSteps.RunOutlookSync(2); });
    const QString blocking = fRecords.Blocking.AutoImportBlockingFilename.trimmed();
    if (!blocking.isEmpty())
      RunStep(QStringLiteral("the blocked-address file import"), [&] { return fSteps.AutoImportBlockingFile(blocking); });
    const TAutoOptimizeSettings& optimize = fRecords.AutoOptimize;
    const int days = optimize.AutomatedDBOptimizeFrequency < 1 ? 1 : optimize.AutomatedDBOptimizeFrequency;
    if (optimize.AutomatedDBOptimizeEnabled && now - optimize.AutomatedDBOptimizeLastOptimizeDate > days &&
        fSteps.ConfirmAutomatedAction(QStringLiteral("Quorvant is attempting to optimize your database.")))
      RunStep(QStringLiteral("the automatic optimisation"), [&] { return fSteps.OptimizeDatabaseAutomatically(); });
  }
  if (fRecords.BackUp.AutomaticBackUp == 2)
    RunStep(QStringLiteral("the daily backup"), [&] {
      const bool done = fSteps.BackUpMailingList();
      if (fRecords.BackUp.BackUpToEmail) fSteps.SetAutomatedMessagesQueued();
      return done;
    });
  if (!Closing)
    RunStep(QStringLiteral("the grid refresh"), [&] {
      fSteps.RefreshGrids();
      return true;
    });
  AddToDebugLog(kTag, QStringLiteral("End"));
  return true;
}
