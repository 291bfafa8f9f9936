#pragma once

#include <QtGlobal>

#include "foundation/DateRoutines.h"

// The arithmetic of the main window's timers: how the mail-check timer and
// the send timer are armed, the intervals a refused tick re-arms itself for,
// the keep-awake rule and which sending this computer does. Plain values
// only; the window applies them to its QTimers.

// Tag of tmrGetEntries: what its next tick does.
inline constexpr int kMailTimerCheck = 1;
inline constexpr int kMailTimerDailyRun = 2;
// AutoCheckingFrequency meaning a fixed ten-second interval.
inline constexpr int kFrequencyTenSeconds = 696;
// The shortest interval of the mail-check timer.
inline constexpr int kMinMailTimerMs = 333;

// How tmrGetEntries is armed.
struct TMailTimerArm {
  bool Enabled = false;
  int IntervalMs = 0;
  int Tag = 0;
};

// The mail check (when AutoChecking) and the daily run share one timer; the
// daily run wins when the timer is otherwise off, when it is due first or
// when it is due at once (SecondsToDailyRun 1).
TMailTimerArm ArmMailTimer(bool AutoChecking, int Frequency, int SecondsToNextCheck, int SecondsToDailyRun);

// Seconds (at least 1) until the next list-mail check after LastCheck.
int SecondsToNextMailCheck(TDateTime LastCheck, int FrequencyMinutes, TDateTime Now);

// The send timer's interval for a GetNextSendDelta result: 100 ms when due
// now, 0 (timer off) when none is scheduled, else the seconds in ms capped
// at the largest interval a timer takes.
int SendTimerInterval(qint64 Delta);

// The machine is kept awake while a task is active and the next delivery is
// closer than PreventSleepMinutes (0: never).
bool KeepMachineAwake(qint64 Delta, int PreventSleepMinutes, int ActiveTaskID);

// A tick within the activity pause or during a delivery re-arms for this.
int ActivityPauseIntervalMs(int PauseSeconds);
// A mail-check tick inside the ignore hours: at least 30 s.
int IgnoreHoursIntervalMs(int Current);
// A tick that finds the window busy: the check at least 2 s, the send tick
// 0.5 s to 60 s.
int BusyMailIntervalMs(int Current);
int BusySendIntervalMs(int Current);

// Time (fraction of the day) lies in the daily window From..To: strictly
// between them when From < To, else after From or before To (the window
// wraps past midnight).
bool InIgnoreWindow(TDateTime From, TDateTime To, TDateTime Now);

// The kinds of sending that [Sending] MachineSendingRights decides.
enum class TSendKind { Automated, Scheduled, UserStarted };
inline constexpr int kNoSendingRights = -2;
// 0 sends everything; -2 only what the user starts at once; any other value
// sending tasks but no automated messages.
bool MachineMaySend(int MachineSendingRights, TSendKind Kind);
