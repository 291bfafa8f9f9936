#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "mainwindow/AutomatedActionConfirmation.h"
#include "mainwindow/OutboxSummary.h"

// The run-time state of the scheduler.
struct TMainTimersState {
  TAutomatedActionConfirmation Confirmation;
  bool DialogOpen = false;
  bool UserStartedNow = false;
  TDateTime LastMailCheck = 0;
  TOutboxCounts Counts;
  QString FilterPriorToDialogDisplay;
  bool FilteredPriorToDialogDisplay = false;
};
