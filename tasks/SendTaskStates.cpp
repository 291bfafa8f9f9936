#include "tasks/SendTaskStates.h"

#include <cmath>

namespace {

constexpr double kMinutesPerDay = 1440;
const QString kUnknownError = QStringLiteral("Unknown error encountered");

bool In(int Status, std::initializer_list<int> States) {
  for (int s : States)
    if (s == Status) return true;
  return false;
}

void SetReason(TSendTaskState& State, const QString& Reason) {
  if (!Reason.isEmpty()) State.LastError = Reason;
}

}  // namespace

int NextSendMark(TDateTime NextSend) { return int(std::trunc(NextSend)); }

bool IsNextSendMark(TDateTime NextSend) {
  const int mark = NextSendMark(NextSend);
  return mark == kNextSendFinished || mark == kNextSendBatchDone || mark == kNextSendOutboxPause ||
         mark == kNextSendPaused || (mark >= kNextSendDueNow && mark <= kNextSendRoundRobinLast);
}

bool StartedWithoutOutcome(int Status, const QString& LastError) {
  return Status == tsActive && LastError == kUnknownError;
}

TDateTime NextDeliveryTime(bool HasStatus, int Status, TDateTime NextSend) {
  if (!HasStatus || In(Status, {tsCompleted, tsCancelled, tsError, tsPaused, tsArchived})) return 0;
  const int mark = NextSendMark(NextSend);
  if (mark == kNextSendFinished || mark == kNextSendBatchDone || mark == kNextSendOutboxPause) return 0;
  return NextSend;
}

TSendTaskTransition TSendTaskStateRules::Apply(const TSendTaskState& State, TSendTaskEvent Event,
                                               const TSendTaskEventArgs& Args) {
  TSendTaskTransition t;
  t.State = State;
  TSendTaskState& s = t.State;
  const int from = State.Status;
  auto allow = [&](bool Condition) {
    t.Allowed = Condition;
    return Condition;
  };
  switch (Event) {
    case TSendTaskEvent::CreatedNow:
      allow(true);
      s.Status = tsPending;
      s.NextSend = kNextSendDueNow;
      break;
    case TSendTaskEvent::Scheduled:
      if (!allow(!In(from, {tsCompleted, tsArchived}))) break;
      if (Args.PauseInOutbox) {
        s.Status = tsPaused;
        s.NextSend = kNextSendOutboxPause;
      } else {
        s.Status = Args.SentSomething ? tsActive : tsPending;
        s.NextSend = Args.NextSend > 0 ? Args.NextSend : kNextSendDueNow;
      }
      break;
    case TSendTaskEvent::Prepared:
      if (!allow(In(from, {tsPending, tsActive}))) break;
      s.Status = tsError;
      s.LastError = kUnknownError;  // a run that dies leaves this reason
      if (Args.ClearUpdateFlag) s.UpdateRecips = false;
      break;
    case TSendTaskEvent::RunStarted:
      if (!allow(In(from, {tsPending, tsActive, tsError}))) break;
      s.Status = tsActive;
      s.LastError = kUnknownError;
      if (s.SendingStartDate < 1) s.SendingStartDate = s.SendingLastDate = Args.Now;
      if (Args.ClearUpdateFlag) s.UpdateRecips = false;
      break;
    case TSendTaskEvent::ConfirmationDeclined:
      if (!allow(In(from, {tsPending, tsActive}))) break;
      s.Status = tsPaused;
      s.NextSend = kNextSendPaused;
      break;
    case TSendTaskEvent::RunCutByLimit:
      if (!allow(from == tsActive)) break;
      s.NextSend = NextSendMark(Args.NextSend) >= kNextSendDueNow && NextSendMark(Args.NextSend) <= kNextSendRoundRobinLast
                       ? Args.NextSend
                       : kNextSendDueNow;
      break;
    case TSendTaskEvent::BatchDone:
      if (!allow(from == tsActive)) break;
      if (Args.FrequencyMinutes > 0) {
        s.NextSend = Args.Now + Args.FrequencyMinutes / kMinutesPerDay;
      } else {
        s.Status = tsPaused;
        s.NextSend = kNextSendBatchDone;
      }
      break;
    case TSendTaskEvent::RetryScheduled:
      if (!allow(from == tsActive)) break;
      s.NextSend = Args.Now + Args.DelayMinutes / kMinutesPerDay;
      ++s.SendAttempts;
      break;
    case TSendTaskEvent::Delivered:
      if (!allow(from == tsActive)) break;
      s.Status = tsCompleted;
      s.NextSend = kNextSendFinished;
      break;
    case TSendTaskEvent::NothingDelivered:
      if (!allow(from == tsActive)) break;
      s.Status = tsError;
      s.NextSend = kNextSendFinished;
      break;
    case TSendTaskEvent::RunFailed:
      if (!allow(from == tsActive)) break;
      s.Status = tsError;
      SetReason(s, Args.Reason);
      break;
    case TSendTaskEvent::CancelRequested:
      if (!allow(from == tsActive)) break;
      s.Status = tsCancelled;
      s.LastError = QStringLiteral("Sending was cancelled");
      break;
    case TSendTaskEvent::PauseRequested:
      if (!allow(from == tsActive)) break;
      s.Status = tsPaused;
      s.NextSend = kNextSendPaused;
      s.LastError = QStringLiteral("Sending was paused");
      break;
    case TSendTaskEvent::Delayed:
      // A prepared run stands at 9 until it starts, so the delay applies there too.
      if (!allow(In(from, {tsPending, tsActive, tsError}))) break;
      ++s.SendAttempts;
      if (s.SendAttempts > Args.MaxSendAttempts) {
        s.Status = tsError;
      } else {
        s.Status = tsActive;
        s.NextSend = Args.Now + double(Args.ResendDelayMinutes) * s.SendAttempts / kMinutesPerDay;
      }
      SetReason(s, Args.Reason.trimmed());
      break;
    case TSendTaskEvent::Paused:
      // The active task is stopped by its run at the next recipient as well.
      allow(true);
      t.SetSendCancel = Args.IsActiveTask;
      SetReason(s, Args.Reason);
      s.Status = tsPaused;
      s.NextSend = kNextSendPaused;
      break;
    case TSendTaskEvent::Started:
      allow(true);
      s.Status = tsActive;
      s.NextSend = kNextSendDueNow;
      break;
    case TSendTaskEvent::RecurringRestart:
      if (!allow(from == tsCompleted)) break;
      s.Status = tsActive;
      s.NextSend = Args.Now + Args.AutoResendDays;
      t.ResetRecipients = true;
      break;
    case TSendTaskEvent::Archived:
      if (!allow(!Args.IsActiveTask)) break;
      s.Status = tsArchived;
      break;
    case TSendTaskEvent::Unarchived:
      if (!allow(from == tsArchived)) break;
      s.Status = Args.RecipientsRemain ? tsActive : tsCompleted;
      break;
  }
  if (!t.Allowed) t.State = State;
  return t;
}
