#include "mainwindow/TimerRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double TimeOfDay(TDateTime Value) { return Value - std::floor(Value); }

}  // namespace

TMailTimerArm ArmMailTimer(bool AutoChecking, int Frequency, int SecondsToNextCheck, int SecondsToDailyRun) {
  TMailTimerArm arm;
  if (AutoChecking) {
    arm.IntervalMs = Frequency == kFrequencyTenSeconds
                         ? 10000
                         : int(std::clamp<qint64>(qint64(SecondsToNextCheck) * 1000, kMinMailTimerMs,
                                                  std::numeric_limits<int>::max()));
    arm.Tag = kMailTimerCheck;
    arm.Enabled = true;
  }
  const qint64 dailyMs = qint64(SecondsToDailyRun) * 1000;
  if (!arm.Enabled || dailyMs < arm.IntervalMs || SecondsToDailyRun == 1) {
    arm.IntervalMs = int(std::clamp<qint64>(dailyMs, kMinMailTimerMs, std::numeric_limits<int>::max()));
    arm.Tag = kMailTimerDailyRun;
    arm.Enabled = true;
  }
  return arm;
}

int SecondsToNextMailCheck(TDateTime LastCheck, int FrequencyMinutes, TDateTime Now) {
  const double s = std::round((LastCheck + FrequencyMinutes / 1440.0 - Now) * 86400.0);
  if (s <= 0) return 1;
  return int(std::min<double>(s, std::numeric_limits<int>::max() / 1000));
}

int SendTimerInterval(qint64 Delta) {
  if (Delta == 0) return 100;
  if (Delta < 0) return 0;
  if (Delta > 2147483) return std::numeric_limits<int>::max();
  return int(Delta * 1000);
}

bool KeepMachineAwake(qint64 Delta, int PreventSleepMinutes, int ActiveTaskID) {
  return Delta > 0 && Delta < qint64(PreventSleepMinutes) * 60 && ActiveTaskID > 0;
}

int ActivityPauseIntervalMs(int PauseSeconds) { return std::max(PauseSeconds * 1000, 1000); }
int IgnoreHoursIntervalMs(int Current) { return std::max(Current, 30000); }
int BusyMailIntervalMs(int Current) { return std::max(Current, 2000); }
int BusySendIntervalMs(int Current) { return std::clamp(Current, 500, 60000); }

bool InIgnoreWindow(TDateTime From, TDateTime To, TDateTime Now) {
  const double f = TimeOfDay(From), t = TimeOfDay(To), n = TimeOfDay(Now);
  if (f < t) return f < n && n < t;
  return n > f || n < t;
}

bool MachineMaySend(int MachineSendingRights, TSendKind Kind) {
  if (Kind == TSendKind::UserStarted) return true;
  if (MachineSendingRights == 0) return true;
  if (MachineSendingRights == kNoSendingRights) return false;
  return Kind == TSendKind::Scheduled;
}
