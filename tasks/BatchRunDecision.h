#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "foundation/DateRoutines.h"

// The plain rules of one batch run of a sending task: how many recipients
// the run may take, the progress texts, the counts after the run and the
// task's next state. No table: the task runner (SendTaskRun.h) gathers the
// inputs and applies the answers.

// ---- How many the run may take ----

struct TBatchRunCap {
  // The most recipients to hand to the delivery; 0 means no maximum (and
  // nothing at all with NoneAllowed).
  int Count = 0;
  // The period limit (not the batch) set the count and more remain.
  bool CappedByLimit = false;
  // The batch's rest at the start of the run (RemainingInBatch, or a fresh
  // SendCountPerBatch when it was used up; 0 when not sent in batches).
  int BatchRest = 0;
  // The period allows no one now: the run delivers nothing.
  bool NoneAllowed = false;
  // The limit after the fixed To, Cc and Bcc addresses were taken off (0: none).
  int Limit = 0;
};

// LeftToSend: the recipients still to send; PeriodRemaining: the recipients
// the sending period still allows (0 no limit, below 0 none left);
// FixedRecipients: the task's fixed To, Cc and Bcc addresses, which every
// message carries besides its list recipient.
TBatchRunCap BatchRunCap(int LeftToSend, int PeriodRemaining, int FixedRecipients, int RemainingInBatch,
                         int SendCountPerBatch);

// The recipients still to send, from the task's counters.
int LeftToSend(int RecipientTotalExSkipped, int RecipientSent, int SendListRows);

// ---- The continuing tasks' turn ----

// The NextSend mark of a task that goes on at once: 123 with FIFO, else the
// round-robin marks 124 to 223 in turn. Counter is the program's, kept in
// 1 to 100.
TDateTime GetContinueNextSend(bool Fifo, int& Counter);
// The program's counter, for the run.
int& RoundRobinCounter();

// ---- Progress texts ----

struct TBatchProgressTexts {
  QString TaskName;
  QString Caption;
};
TBatchProgressTexts BatchProgressTexts(int MessageType, bool IsSchedTask, const QString& TaskName,
                                       int RecipientTotal, int SendCountPerBatch, int RecipientSent);

// ---- The sending log of a run ----

// The sending log the run writes: the stored path when its folder exists;
// a stored name whose folder is gone lies in SendLogs of the database
// folder under its own base name; with none stored, "Mail_Sent_" + the
// run's start as "yyyy-MM-dd_hh-mm" + ".txt" there.
QString SendLogFileOfRun(const QString& DatabaseFolder, const QString& Stored, TDateTime RunStart);

// ---- After the run ----

// The task row's counters.
struct TTaskRunCounts {
  int RecipientSent = 0;
  int RecipientSentSuccess = 0;
  int RecipientSentFailure = 0;
  int RemainingInBatch = 0;
};
// The counters plus this run's results.
TTaskRunCounts CountsAfterRun(const TTaskRunCounts& Before, int BatchRest, int Attempted, int Delivered, int Failed);

struct TBatchRunInputs {
  // This run.
  int Attempted = 0, Delivered = 0, Failed = 0;
  bool DeliveryFailed = false;  // the delivery reported false
  int SendCancel = 0;           // the flag once the delivery returned: 1 pause, 2 cancel
  bool LimitReached = false;    // the delivery stopped at the period's limit
  bool CappedByLimit = false;
  int BatchRest = 0;
  QString TaskError;            // the delivery's error text (the last sending error)
  // The task (counts as posted after this run).
  TTaskRunCounts Counts;
  int RecipientTotalExSkipped = 0;
  int SendAttempts = 0;
  int Frequency = 0;            // minutes between batches
  int AutoResendDays = 0;
  int MessageType = 0;
  bool IsSchedTask = false;
  // The profile.
  bool InternalServer = false;
  int InternalMaxSendAttempts = 0;  // re-attempts of the internal server
  int ProfileForLastSendAttempt = 0;
  // Settings.
  int ResendDelayMinutes = 5;
  bool Fifo = true;
  int DisplaySendingSummary = 2;
  QString EmailSendingSummary;
  TDateTime Now = 0;
};

// What becomes of the task.
enum class TBatchRunEnd { Failed, Cancelled, Paused, SendAgain, Completed, NothingDelivered, MoreToSend };

struct TBatchRunOutcome {
  TBatchRunEnd End = TBatchRunEnd::Failed;
  int Status = 0;
  TDateTime NextSend = 0;          // written unless KeepNextSend
  bool KeepNextSend = false;
  std::optional<QString> LastError;  // written when set
  int SendAttempts = 0;
  int SendMethod = -1;             // the profile of the next attempt (-1 unchanged)
  std::optional<int> RecipientSent;  // all sent: the total, so the task reads as done
  bool Result = false;             // the task completed with deliveries
  bool Recur = false;              // start over in AutoResendDays days
  bool ShowSummary = false;
  bool SummaryDelivered = false;
  QStringList Log;                 // the run's log lines, in order
};

// The decision after a run, in this order: the delivery failed, cancel,
// pause, all sent (re-attempts of the internal server, completion), more to
// send. ResetUnsentLeavesRecipients is asked only when the internal server
// may re-attempt: it resets the unsent recipients and tells whether any
// remain. Counter is the round-robin counter.
TBatchRunOutcome DecideAfterBatchRun(const TBatchRunInputs& In, const std::function<bool()>& ResetUnsentLeavesRecipients,
                                     int& Counter);
