#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// The states of a sending task row: its Status codes, the NextSend marks
// and the rules that move a task from one state to the next. The rules are
// plain (no table): SendTaskRecord.h applies their answer to the row.

// Status codes.
enum TSendTaskStatus : int {
  tsPending = 0,    // created, never started
  tsActive = 1,     // started, waits for its next batch or is sending
  tsCompleted = 5,
  tsCancelled = 7,
  tsError = 9,
  tsPaused = 11,
  tsArchived = 13,
};

// NextSend marks: small values that lie before any real date.
inline constexpr int kNextSendDueNow = 123;           // due now, first in line
inline constexpr int kNextSendRoundRobinFirst = 124;  // due now, in round-robin order
inline constexpr int kNextSendRoundRobinLast = 223;
inline constexpr int kNextSendFinished = 15;    // no further sending
inline constexpr int kNextSendBatchDone = 17;   // waits until the user restarts it
inline constexpr int kNextSendOutboxPause = 19; // paused in the Outbox until the user starts it
inline constexpr int kNextSendPaused = 21;      // paused by the user or a pause request

// The whole part of a NextSend value, which is what marks are compared by.
int NextSendMark(TDateTime NextSend);
// The value is one of the marks (15, 17, 19, 21, 123 to 223), not a date.
bool IsNextSendMark(TDateTime NextSend);
// The next delivery time a row's Status and NextSend give: 0 (nothing due)
// for Status 5, 7, 9, 11 and 13 and for an empty Status (HasStatus false),
// 0 for the marks 15, 17 and 19, else NextSend.
TDateTime NextDeliveryTime(bool HasStatus, int Status, TDateTime NextSend);
// A row a run marked as started (RunStarted) that holds no outcome since:
// the run ended between the mark and the record of what it sent.
bool StartedWithoutOutcome(int Status, const QString& LastError);

// The columns of a task row that its state transitions change.
struct TSendTaskState {
  int Status = tsPending;
  TDateTime NextSend = 0;
  int SendAttempts = 0;
  QString LastError;
  TDateTime SendingStartDate = 0;
  TDateTime SendingLastDate = 0;
  bool UpdateRecips = false;
};

// What happens to a task.
enum class TSendTaskEvent {
  CreatedNow,           // created for sending now
  Scheduled,            // created as scheduled / the schedule is saved
  Prepared,             // the scheduler found it due and prepares it (not started)
  RunStarted,           // the prepared run starts
  ConfirmationDeclined, // the user declined the confirmation of an automated action
  RunCutByLimit,        // run ended with more to send, cut by a limit
  BatchDone,            // run ended with its batch done
  RetryScheduled,       // all sent, the internal server re-attempts
  Delivered,            // all sent, delivered
  NothingDelivered,     // all sent, nothing delivered
  RunFailed,            // the whole batch failed, or an error
  CancelRequested,      // cancel requested during the run
  PauseRequested,       // pause requested during the run
  Delayed,              // recipient list not loaded or no connection: try again later
  Paused,               // PauseCurrentSendingTask
  Started,              // StartSendingTask
  RecurringRestart,     // a completed recurring task starts over
  Archived,
  Unarchived,
};

// What an event needs besides the state.
struct TSendTaskEventArgs {
  TDateTime Now = 0;
  bool IsActiveTask = false;      // the task is the active sending task
  QString Reason;                 // LastError of pauses, delays and errors ('' keeps it)
  TDateTime NextSend = 0;         // Scheduled: the date or 123; RunCutByLimit: 123 or 124..223
  bool SentSomething = false;     // Scheduled: something was sent already
  bool PauseInOutbox = false;     // Scheduled: "Pause in Outbox until I start it"
  int FrequencyMinutes = 0;       // BatchDone: the task's Frequency
  int DelayMinutes = 0;           // RetryScheduled: the re-attempt delay
  int AutoResendDays = 0;         // RecurringRestart
  int MaxSendAttempts = 3;        // Delayed: the setting MaxSendAttempts
  int ResendDelayMinutes = 5;     // Delayed: MinutesDelayBetweenAutomatedResendAttempts
  bool RecipientsRemain = false;  // Unarchived: skipped or paused recipients remain
  bool ClearUpdateFlag = false;   // RunStarted, Prepared: clear UpdateRecips
};

// The answer of the rules to one event.
struct TSendTaskTransition {
  bool Allowed = false;           // false: the event does not apply in this state
  TSendTaskState State;           // the new state (the old one when not allowed)
  bool ResetRecipients = false;   // the recipients become pending again
  bool SetSendCancel = false;     // the running batch is to stop at its next recipient
};

// The transition rules of a sending task.
class TSendTaskStateRules {
public:
  // The new state of a task in State to which Event happens.
  static TSendTaskTransition Apply(const TSendTaskState& State, TSendTaskEvent Event,
                                   const TSendTaskEventArgs& Args);
};
