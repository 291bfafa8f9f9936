#pragma once

#include <functional>

class QWidget;

// The stagger wait between two messages of a run: a few quiet seconds while
// the main window is minimized, the progress display is off or the delay is
// short, else (or for the seconds left once the window is back) the
// countdown dialog. Results: 1 go on, 2 abort the run, 111 pause it.

inline constexpr int kStaggerGoOn = 1;
inline constexpr int kStaggerAbort = 2;
inline constexpr int kStaggerSkipAll = 8;
inline constexpr int kStaggerPause = 111;

// The decision, one step at a time.
class TStaggerDecision {
public:
  enum class TAction { GoOn, QuietSecond, Dialog };
  TStaggerDecision(int Seconds, bool AllowSkip) : fRemaining(Seconds), fAllowSkip(AllowSkip) {}
  // The first step. SkipAll: the run's skip-all flag.
  TAction Start(bool SkipAll, bool MinimizedOrInTray, bool ProgressOff);
  // The step after one quiet second has passed.
  TAction AfterQuietSecond(bool MinimizedOrInTray);
  int Remaining() const { return fRemaining; }

private:
  int fRemaining;
  bool fAllowSkip;
};

// The run's skip-all flag: once set ("Skip All Delays"), every later wait
// of the run that allows skipping returns at once. A run starts with it clear.
bool SkipAllStaggering();
void SetSkipAllStaggering(bool Value);

struct TStaggerWaitServices {
  std::function<bool()> IsMinimizedOrInTray;
  std::function<bool()> ProgressOff;    // the progress display is switched off
  // Waits Ms milliseconds with events processed (the program's: a timer in
  // a local event loop).
  std::function<void(int Ms)> Wait;
  // The countdown dialog's result (the program's: TdlgStagger, through
  // the stagger dialog hook), Owner raised after it.
  std::function<int(QWidget* Owner, int Seconds, bool AllowSkip)> ShowDialog;
};

// The countdown dialog of the gui wing (TdlgStagger over Owner, raised
// after it). Without one the wait reports the missing service and waits
// the seconds left quietly, then goes on.
using TStaggerDialogHook = std::function<int(QWidget* Owner, int Seconds, bool AllowSkip)>;
void SetStaggerDialogHook(TStaggerDialogHook Hook);

// The wait with the given services.
int RunStaggerWait(QWidget* Owner, int Seconds, bool AllowSkip, const TStaggerWaitServices& Services);
// The program's services: the main window's state, a timer wait and the
// dialog of the hook.
TStaggerWaitServices ProgramStaggerWaitServices();
// DelaySendingOfNextMessage of the sending tasks: RunStaggerWait with the
// program's services.
int StaggerDelaySendingOfNextMessage(QWidget* Owner, int Seconds, bool AllowSkip);
