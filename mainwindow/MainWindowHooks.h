#pragma once

#include <QString>

#include <functional>

// Work of the main window that later subsystems carry out. Each hook is
// installed by the subsystem that owns the work; an empty hook does nothing
// (or answers as noted).
struct TMainWindowHooks {
  // The daily tasks; Closing for the shortened run at closing.
  std::function<void(bool Closing, bool Manual)> PerformDailyTasks;
  // Sends the queued automated messages; Closing when the program ends.
  std::function<void(bool Closing)> SendAutomatedMessages;
  // Saves and loads the member grid's column layout ("GridLayouts.ddt").
  std::function<void()> SaveGridPositions;
  std::function<void()> ReadGridColumnData;
  // Checks for list mail; true when the check ran (it re-armed the timers).
  std::function<bool()> CheckForNewEntries;
  // Carries out a set of start-up or handed-over arguments.
  std::function<void(const QString& Param1, const QString& Param2, const QString& Param3)> ProcessParams;
  // Asks to save the member panel's pending edits.
  std::function<void()> ConfirmPendingMemberChanges;
  // The setup wizard, and the scheduled update check (once per run).
  std::function<void()> SetUpWizard;
  std::function<void(bool Manual)> CheckForUpdates;
  // Starts the sending task at once on this computer; true when it started
  // (empty: the start command says that it is not available).
  std::function<bool(int TaskID)> StartSendingTask;
  // A sending task is archived: the "Archived Tasks" node shows (empty: hidden).
  std::function<bool()> HasArchivedTasks;
  // The settings were loaded (at the first show, and after a database with
  // its own settings was opened): the settings folder is the one in force.
  std::function<void()> SettingsLoaded;
};

// The program's hooks.
TMainWindowHooks& MainWindowHooks();
