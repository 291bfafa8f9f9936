#pragma once

#include <functional>
#include <vector>

#include "tasks/SendTaskStates.h"

namespace qvt::test {

// The transitions of a task's state table, each with the state it starts
// from, the event and what the rules answer; the plain rules and the real
// rows are both driven through them.
inline constexpr TDateTime kCaseNow = 46372.5;  // 16 Dec 2026 12:00
inline constexpr double kMinute = 1.0 / 1440;

inline TSendTaskState State(int Status, TDateTime NextSend = kNextSendDueNow, int Attempts = 0) {
  TSendTaskState s;
  s.Status = Status;
  s.NextSend = NextSend;
  s.SendAttempts = Attempts;
  s.LastError = "old reason";
  return s;
}

struct TransitionCase {
  const char* name;
  TSendTaskState from;
  TSendTaskEvent event;
  TSendTaskEventArgs args;
  bool allowed;
  int status;
  TDateTime nextSend;
  int attempts;
  QString lastError;
};

inline TSendTaskEventArgs Args(std::function<void(TSendTaskEventArgs&)> set = {}) {
  TSendTaskEventArgs a;
  a.Now = kCaseNow;
  if (set) set(a);
  return a;
}

inline std::vector<TransitionCase> Cases() {
  const QString unknown = "Unknown error encountered";
  return {
      {"created now", State(tsError, 46000), TSendTaskEvent::CreatedNow, Args(), true, 0, 123, 0, "old reason"},
      {"scheduled for a date", State(0), TSendTaskEvent::Scheduled, Args([](auto& a) { a.NextSend = kCaseNow + 2; }),
       true, 0, kCaseNow + 2, 0, "old reason"},
      {"scheduled after something was sent", State(1), TSendTaskEvent::Scheduled,
       Args([](auto& a) { a.SentSomething = true; }), true, 1, 123, 0, "old reason"},
      {"scheduled to pause in the Outbox", State(0), TSendTaskEvent::Scheduled,
       Args([](auto& a) { a.PauseInOutbox = true; }), true, 11, 19, 0, "old reason"},
      {"a completed task keeps its schedule", State(5, 15), TSendTaskEvent::Scheduled, Args(), false, 5, 15, 0,
       "old reason"},
      {"an archived task keeps its schedule", State(13, 15), TSendTaskEvent::Scheduled, Args(), false, 13, 15, 0,
       "old reason"},
      {"prepared from pending", State(0), TSendTaskEvent::Prepared, Args(), true, 9, 123, 0, unknown},
      {"prepared from active", State(1), TSendTaskEvent::Prepared, Args(), true, 9, 123, 0, unknown},
      {"a paused task is not prepared", State(11, 21), TSendTaskEvent::Prepared, Args(), false, 11, 21, 0,
       "old reason"},
      {"the prepared run starts", State(9), TSendTaskEvent::RunStarted, Args(), true, 1, 123, 0, unknown},
      {"confirmation declined", State(1), TSendTaskEvent::ConfirmationDeclined, Args(), true, 11, 21, 0, "old reason"},
      {"cut by a limit, round robin", State(1), TSendTaskEvent::RunCutByLimit,
       Args([](auto& a) { a.NextSend = 150; }), true, 1, 150, 0, "old reason"},
      {"cut by a limit, a date is no mark", State(1), TSendTaskEvent::RunCutByLimit,
       Args([](auto& a) { a.NextSend = kCaseNow; }), true, 1, 123, 0, "old reason"},
      {"batch done with a frequency", State(1), TSendTaskEvent::BatchDone,
       Args([](auto& a) { a.FrequencyMinutes = 30; }), true, 1, kCaseNow + 30 * kMinute, 0, "old reason"},
      {"batch done without a frequency", State(1), TSendTaskEvent::BatchDone, Args(), true, 11, 17, 0, "old reason"},
      {"re-attempt by the internal server", State(1, 123, 2), TSendTaskEvent::RetryScheduled,
       Args([](auto& a) { a.DelayMinutes = 10; }), true, 1, kCaseNow + 10 * kMinute, 3, "old reason"},
      {"delivered", State(1), TSendTaskEvent::Delivered, Args(), true, 5, 15, 0, "old reason"},
      {"nothing delivered", State(1), TSendTaskEvent::NothingDelivered, Args(), true, 9, 15, 0, "old reason"},
      {"the batch failed", State(1), TSendTaskEvent::RunFailed, Args([](auto& a) { a.Reason = "No server"; }), true, 9,
       123, 0, "No server"},
      {"a pending task cannot fail a run", State(0), TSendTaskEvent::RunFailed, Args(), false, 0, 123, 0,
       "old reason"},
      {"cancelled", State(1), TSendTaskEvent::CancelRequested, Args(), true, 7, 123, 0, "Sending was cancelled"},
      {"pause requested", State(1), TSendTaskEvent::PauseRequested, Args(), true, 11, 21, 0, "Sending was paused"},
      {"delayed", State(1, 123, 0), TSendTaskEvent::Delayed, Args([](auto& a) { a.Reason = "  No list \r\n"; }),
       true, 1, kCaseNow + 5 * kMinute, 1, "No list"},
      {"paused by the user", State(1), TSendTaskEvent::Paused, Args([](auto& a) { a.Reason = "Held"; }), true, 11, 21,
       0, "Held"},
      {"paused without a reason keeps it", State(0), TSendTaskEvent::Paused, Args(), true, 11, 21, 0, "old reason"},
      {"started from an error", State(9, 15), TSendTaskEvent::Started, Args(), true, 1, 123, 0, "old reason"},
      {"a recurring task starts over", State(5, 15), TSendTaskEvent::RecurringRestart,
       Args([](auto& a) { a.AutoResendDays = 7; }), true, 1, kCaseNow + 7, 0, "old reason"},
      {"only a completed task recurs", State(1), TSendTaskEvent::RecurringRestart, Args(), false, 1, 123, 0,
       "old reason"},
      {"archived", State(5, 15), TSendTaskEvent::Archived, Args(), true, 13, 15, 0, "old reason"},
      {"the active task is not archived", State(1), TSendTaskEvent::Archived,
       Args([](auto& a) { a.IsActiveTask = true; }), false, 1, 123, 0, "old reason"},
      {"un-archived with skipped recipients", State(13, 15), TSendTaskEvent::Unarchived,
       Args([](auto& a) { a.RecipientsRemain = true; }), true, 1, 15, 0, "old reason"},
      {"un-archived without", State(13, 15), TSendTaskEvent::Unarchived, Args(), true, 5, 15, 0, "old reason"},
  };
}

}  // namespace qvt::test
