#pragma once

#include <QWidget>
#include <functional>

#include "foundation/DateRoutines.h"
#include "memberdb/maintenance/OptimizationTasks.h"

class TdmML;

// What the optimise routines need of the program.
struct TOptimizeHost {
  std::function<TdmML*()> Module;              // the data module of the open database; null when none
  std::function<void()> SaveEntries;           // writes the program's settings before the dialog reads them
  std::function<TDateTime()> LastOptimizeDate; // [MessageChecking] AutomatedDBOptimizeLastOptimizeDate
  std::function<QWidget*()> Parent;            // the window the dialog shows over
  TOptimizeEnvironment Environment;
};

// Stores the host and installs the properties window's "Optimize Now..." hook.
void InstallOptimizeServices(TOptimizeHost Host);

namespace Optimize {
// Saves the settings and shows the dialog in manual mode; OK runs the tasks.
void ShowOptimizeDatabaseDialog();
// Shows the dialog in automatic mode; OK only stores the settings.
void ShowAutomaticOptimizeSettings();
// Saves the settings, loads the automatic ones and runs them (the daily
// run); false without an open database or when the settings did not load.
bool OptimizeDatabaseAutomatically();
}  // namespace Optimize
