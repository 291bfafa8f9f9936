/*
 * Holds a sending run back between two messages, either in silent one-second steps or with a
 * countdown dialog. TStaggerDecision only picks the next step, while RunStaggerWait carries it out
 * through the given services, so the rules stay free of windows and timers. The skip-all flag is
 * shared by all waits and lasts until SetSkipAllStaggering clears it.
 */
#include "tasks/StaggerWait.h"

#include <QEventLoop>
#include <QTimer>

#include "foundation/DebugLogHook.h"
#include "foundation/ServiceRegistry.h"
#include "tasks/SendRunWindowServices.h"
#include "sending/SendingGuards.h"

namespace {
bool gSkipAll = false;
const QString kTag = QStringLiteral("DelaySendingOfNextMessage");
TServiceHook<int(QWidget*, int, bool)> gDialog{"SetStaggerDialogHook", "the stagger countdown dialog"};

void WaitWithEvents(int Ms) {
  // The nested loop keeps timers and window events running, so other code of the program can run
  // before this returns.
  QEventLoop loop;
  QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
  loop.exec();
}
}  // namespace

void SetStaggerDialogHook(TStaggerDialogHook Hook) { gDialog.Set(std::move(Hook)); }

TStaggerDecision::TAction TStaggerDecision::Start(bool SkipAll, bool MinimizedOrInTray, bool ProgressOff) {
  if (fRemaining <= 0 || (fAllowSkip && SkipAll)) return TAction::GoOn;
  if (MinimizedOrInTray || ProgressOff || fRemaining <= 2) return TAction::QuietSecond;
  return TAction::Dialog;
}

// Counts the second just waited. Starting from 3 with the window minimized throughout, three quiet
// seconds pass and the run goes on; if the window is back after the first, the dialog gets the 2
// left.
TStaggerDecision::TAction TStaggerDecision::AfterQuietSecond(bool MinimizedOrInTray) {
  --fRemaining;
  if (fRemaining <= 0) return TAction::GoOn;
  return MinimizedOrInTray ? TAction::QuietSecond : TAction::Dialog;
}

bool SkipAllStaggering() { return gSkipAll; }
void SetSkipAllStaggering(bool Value) { gSkipAll = Value; }

int RunStaggerWait(QWidget* Owner, int Seconds, bool AllowSkip, const TStaggerWaitServices& S) {
  TStaggerDecision decision(Seconds, AllowSkip);
  // An empty state function counts as false. Wait and ShowDialog have no such check, and calling
  // an empty std::function throws, so both must be set.
  const auto minimized = [&] { return S.IsMinimizedOrInTray && S.IsMinimizedOrInTray(); };
  if (Seconds > 0 && AllowSkip && gSkipAll) AddToDebugLog(kTag, QStringLiteral("FSkipAllStaggering is TRUE"));
  TStaggerDecision::TAction action = decision.Start(gSkipAll, minimized(), S.ProgressOff && S.ProgressOff());
  if (action == TStaggerDecision::TAction::GoOn) return kStaggerGoOn;
  AddToDebugLog(kTag, QStringLiteral("Stagger Delay: %1").arg(Seconds));
  while (action == TStaggerDecision::TAction::QuietSecond) {
    // Waiting one second at a time lets an abort or pause take effect within about a second, not
    // after the whole delay.
    S.Wait(1000);
    // The progress window's Pause and Abort answer during the wait.
    if (SendCancelFlag() == scAbort) return kStaggerAbort;
    if (SendCancelFlag() == scPause) return kStaggerPause;
    action = decision.AfterQuietSecond(minimized());
  }
  if (action == TStaggerDecision::TAction::GoOn) return kStaggerGoOn;
  int result = S.ShowDialog(Owner, decision.Remaining(), AllowSkip);
  AddToDebugLog(kTag, QStringLiteral("Result: %1").arg(result));
  // Skip-all is remembered for later waits and handed back as a plain go-on, so callers need no
  // case for it.
  if (result == kStaggerSkipAll) {
    gSkipAll = true;
    AddToDebugLog(kTag, QStringLiteral("SET SkipAllStaggering to TRUE"));
    result = kStaggerGoOn;
  }
  return result;
}

TStaggerWaitServices ProgramStaggerWaitServices() {
  TStaggerWaitServices s;
  s.IsMinimizedOrInTray = [] { return SendRunWindow::IsMinimizedOrInTray(); };
  // Bit 0 alone decides; other bits of the value are ignored.
  s.ProgressOff = [] { return (SendRunWindow::DisableSendProgress() & 1) != 0; };
  s.Wait = WaitWithEvents;
  s.ShowDialog = [](QWidget* Owner, int Seconds, bool AllowSkip) {
    if (gDialog.Provided()) return gDialog(Owner, Seconds, AllowSkip);
    WaitWithEvents(Seconds * 1000);
    return kStaggerGoOn;
  };
  return s;
}

int StaggerDelaySendingOfNextMessage(QWidget* Owner, int Seconds, bool AllowSkip) {
  return RunStaggerWait(Owner, Seconds, AllowSkip, ProgramStaggerWaitServices());
}
