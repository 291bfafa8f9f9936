/*
 * Measures how long ago the last user action was, in clock ticks, and compares it with a pause
 * length asked afresh at each use.
 */
#include "mainwindow/ActivityRecord.h"

#include "foundation/DebugLogHook.h"
#include "platform/Clock.h"

namespace {

std::int64_t Now() { return static_cast<std::int64_t>(GetTickCount()); }

}  // namespace

TActivityRecord::TActivityRecord(std::function<int()> PauseSeconds)
    : fPauseSeconds(std::move(PauseSeconds)), fLastTick(Now()) {
  ResetActivityPause();
}

void TActivityRecord::SetLastUsageTime(const QString& Code) {
  fLastTick = Now();
  fLastCode = Code;
  AddToDebugLog(QStringLiteral("SetLastUsageTime"), QStringLiteral("Action: ") + Code, false);
}

bool TActivityRecord::IsWithinActivityPause() const {
  const std::int64_t pause = fPauseSeconds ? fPauseSeconds() : 0;
  if (pause == 0) return false;
  const std::int64_t now = Now();
  return now > fLastTick && now < fLastTick + pause * 1000;
}

void TActivityRecord::ResetActivityPause() {
  const std::int64_t pause = fPauseSeconds ? fPauseSeconds() : 0;
  // Two pauses back lies outside the window: with 5 seconds, the last tick is 10000 before now and
  // the pause ended 5000 ago.
  fLastTick = Now() - 2 * pause * 1000;
}
