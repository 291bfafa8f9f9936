#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// The time of the user's last action, so automatic work (mail checks,
// scheduled sends) can wait a pause after it. Ticks come from the program's
// clock (platform/Clock.h).
class TActivityRecord {
public:
  // PauseSeconds gives SecondsToPauseAfterActivity at each use.
  explicit TActivityRecord(std::function<int()> PauseSeconds);

  // Notes now as the time of the last action with the action's two-letter
  // code, logged at the low level as "Action: " and the code.
  void SetLastUsageTime(const QString& Code);
  // Now lies strictly between the last action and the end of its pause
  // (never with a pause of 0 seconds).
  bool IsWithinActivityPause() const;
  // Ends the pause at once.
  void ResetActivityPause();

  QString LastCode() const { return fLastCode; }

private:
  std::function<int()> fPauseSeconds;
  std::int64_t fLastTick = 0;
  QString fLastCode;
};
