#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

struct TSettingsRecords;

// The work the daily run hands out; the program's implementation reaches the
// member database, the window and the services of later subsystems. A step
// answering False failed or its service is missing.
class TDailyTaskSteps {
public:
  virtual ~TDailyTaskSteps() = default;
  virtual void RefreshGroupInformationCache() = 0;
  // True when at least one greeting was due.
  virtual bool SendBirthdayGreetings(TDateTime FromDate, TDateTime ToDate) = 0;
  virtual void SendReminderMessages() = 0;
  virtual bool ProcessOldDoubleOptRequests() = 0;
  virtual bool ProcessExpiredVacations() = 0;
  virtual bool ConfirmAutomatedAction(const QString& Text) = 0;
  virtual bool RunOutlookSync(int Kind) = 0;
  virtual bool AutoImportBlockingFile(const QString& FileName) = 0;
  virtual bool OptimizeDatabaseAutomatically() = 0;
  // BackUpMailingList(False, True, False).
  virtual bool BackUpMailingList() = 0;
  virtual void SetAutomatedMessagesQueued() = 0;
  // The sending-tasks grid and the history grids, where they are shown.
  virtual void RefreshGrids() = 0;
};

// The day's housekeeping, once a day at the configured time, once more in
// short at closing while the day's run is still due, and on demand (Force).
// The day stamps in the settings move before the work, so a failing step
// never makes a later run repeat the day's greetings; each step's failure or
// exception is logged as an error and the steps after it still run.
class TDailyTasks {
public:
  TDailyTasks(TSettingsRecords& Records, TDailyTaskSteps& Steps) : fRecords(Records), fSteps(Steps) {}
  TDailyTasks(const TDailyTasks&) = delete;
  TDailyTasks& operator=(const TDailyTasks&) = delete;

  // Closing leaves out the synchronization, the blocked-list import, the
  // optimisation and the grid refresh. False when the run was not due.
  bool PerformDailyTasks(bool Closing, bool Force);

  // The window of birthdays of a run on Today: the day after the last
  // delivery (or the last run) to Today, at most the last 7 days. The first
  // day of the window is the returned From plus 1.
  static int BirthdayWindowStart(int LastBirthdayDeliveryDate, int LastDailyTaskProcessing, int Today);

private:
  template <class TStep>
  void RunStep(const QString& Name, TStep Step);

  TSettingsRecords& fRecords;
  TDailyTaskSteps& fSteps;
};
