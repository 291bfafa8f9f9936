#include "tasks/BatchRunDecision.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "foundation/NumberRoutines.h"
#include "tasks/SendTaskStates.h"

namespace {

constexpr double kMinutesPerDay = 1440;

QString TrueFalse(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

QString NextSendText(TDateTime NextSend) {
  if (IsNextSendMark(NextSend)) return QString::number(NextSendMark(NextSend));
  return DateTimeToQDateTime(NextSend).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

}  // namespace

TBatchRunCap BatchRunCap(int LeftToSend, int PeriodRemaining, int FixedRecipients, int RemainingInBatch,
                         int SendCountPerBatch) {
  TBatchRunCap c;
  int limit = PeriodRemaining;
  if (limit < 0) {
    c.NoneAllowed = true;
    limit = 0;
  } else if (limit > 0 && FixedRecipients > 0) {
    // Every message carries the fixed addresses besides its list recipient.
    if (FixedRecipients < limit) limit -= FixedRecipients;
    else c.NoneAllowed = true;
  }
  c.Limit = limit;
  c.BatchRest = RemainingInBatch >= 1 ? RemainingInBatch : std::max(0, SendCountPerBatch);
  int cap = 0;
  if (c.BatchRest > 0 && (limit == 0 || c.BatchRest < limit)) {
    cap = c.BatchRest;
  } else {
    cap = limit;
    c.CappedByLimit = limit > 0 && LeftToSend > limit;
  }
  // With nothing known to be left the cap still holds (0 would mean all).
  c.Count = LeftToSend >= 1 && (cap == 0 || LeftToSend <= cap) ? LeftToSend : cap;
  if (c.NoneAllowed) {
    c.Count = 0;
    c.CappedByLimit = false;
  }
  return c;
}

int LeftToSend(int RecipientTotalExSkipped, int RecipientSent, int SendListRows) {
  if (RecipientTotalExSkipped == RecipientSent) return SendListRows;
  return RecipientTotalExSkipped - RecipientSent;
}

TDateTime GetContinueNextSend(bool Fifo, int& Counter) {
  if (Counter < 1 || Counter > 100) Counter = 1;
  if (Fifo) return kNextSendDueNow;
  return kNextSendDueNow + Counter++;
}

int& RoundRobinCounter() {
  static int counter = 1;
  return counter;
}

TBatchProgressTexts BatchProgressTexts(int MessageType, bool IsSchedTask, const QString& TaskName,
                                       int RecipientTotal, int SendCountPerBatch, int RecipientSent) {
  TBatchProgressTexts t;
  if (MessageType == 2) {
    t.Caption = QStringLiteral("Sending Member's Message");
  } else if (IsSchedTask) {
    t.TaskName = TaskName;
    t.Caption = QStringLiteral("Processing Scheduled Sending Task\r\n");
    if (SendCountPerBatch > 0) {
      const qint64 batches = qint64(std::trunc(double(RecipientTotal) / SendCountPerBatch + 0.99));
      if (batches >= 2)
        t.Caption = QStringLiteral("Processing Scheduled Sending Task (Batch %1 of %2)\r\n")
                        .arg(IntToStrSep(RecipientSent / SendCountPerBatch + 1), IntToStrSep(batches));
    }
  } else {
    t.Caption = QStringLiteral("Processing Sending Task");
  }
  return t;
}

QString SendLogFileOfRun(const QString& DatabaseFolder, const QString& Stored, TDateTime RunStart) {
  const QString folder = QDir(DatabaseFolder).filePath(QStringLiteral("SendLogs"));
  QString stored = Stored.trimmed();
  stored.replace(u'\\', u'/');
  if (!stored.isEmpty()) {
    const QFileInfo info(stored);
    if (info.isAbsolute() && info.dir().exists()) return stored;
    const QString name = info.fileName();
    if (!name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral(".."))
      return folder + QLatin1Char('/') + name;
  }
  return folder + QStringLiteral("/Mail_Sent_") +
         DateTimeToQDateTime(RunStart).toString(QStringLiteral("yyyy-MM-dd_hh-mm")) + QStringLiteral(".txt");
}

TTaskRunCounts CountsAfterRun(const TTaskRunCounts& Before, int BatchRest, int Attempted, int Delivered, int Failed) {
  TTaskRunCounts c = Before;
  c.RecipientSent += Attempted;
  c.RecipientSentSuccess += Delivered;
  c.RecipientSentFailure += Failed;
  c.RemainingInBatch = std::max(0, BatchRest - Attempted);
  return c;
}

TBatchRunOutcome DecideAfterBatchRun(const TBatchRunInputs& In, const std::function<bool()>& ResetUnsentLeavesRecipients,
                                     int& Counter) {
  TBatchRunOutcome o;
  o.SendAttempts = In.SendAttempts;
  o.KeepNextSend = true;
  const bool forwardOrMember = In.MessageType == 1 || In.MessageType == 2;
  const bool allSent = In.Counts.RecipientSent >= In.RecipientTotalExSkipped;
  if (In.DeliveryFailed) {
    o.End = TBatchRunEnd::Failed;
    o.Status = tsError;
    o.LastError = In.TaskError.trimmed();
    return o;
  }
  if (In.SendCancel == 2) {
    o.End = TBatchRunEnd::Cancelled;
    o.Status = tsCancelled;
    o.LastError = QStringLiteral("Sending was cancelled");
    o.Log << QStringLiteral("Send cancelled");
    return o;
  }
  if (In.SendCancel == 1) {
    o.End = TBatchRunEnd::Paused;
    o.Status = tsPaused;
    o.NextSend = kNextSendPaused;
    o.KeepNextSend = false;
    o.LastError = QStringLiteral("Sending was paused");
    o.Log << QStringLiteral("Send paused");
    return o;
  }
  if (allSent) {
    o.Log << QStringLiteral("Send Attempts: %1").arg(In.SendAttempts);
    if (In.InternalServer && In.SendAttempts < In.InternalMaxSendAttempts && ResetUnsentLeavesRecipients &&
        ResetUnsentLeavesRecipients()) {
      o.End = TBatchRunEnd::SendAgain;
      o.Log << QStringLiteral("Will re-attempt SMTP Server send: %1").arg(In.SendAttempts)
            << QStringLiteral("Restarting send");
      o.Status = tsActive;
      o.NextSend = In.Now + std::max(1, In.ResendDelayMinutes) / kMinutesPerDay;
      o.KeepNextSend = false;
      o.SendAttempts = In.SendAttempts + 1;
      o.LastError = QString();
      // The named profile takes over for the last re-attempt only: the ones
      // before it stay with the internal server.
      if (In.ProfileForLastSendAttempt > 0 && o.SendAttempts == In.InternalMaxSendAttempts) {
        o.SendMethod = In.ProfileForLastSendAttempt;
        o.Log << QStringLiteral("Next attempt will be via %1").arg(In.ProfileForLastSendAttempt);
      }
      return o;
    }
    o.RecipientSent = In.RecipientTotalExSkipped;
    o.NextSend = kNextSendFinished;
    o.KeepNextSend = false;
    const bool noneThisRun = !In.InternalServer && In.Attempted > 0 && In.Delivered == 0;
    if (noneThisRun || In.Counts.RecipientSentSuccess == 0) {
      o.End = TBatchRunEnd::NothingDelivered;
      o.Status = tsError;
      o.LastError = In.TaskError.trimmed();
    } else {
      o.End = TBatchRunEnd::Completed;
      o.Status = tsCompleted;
      o.LastError = QString();
      o.Result = true;
      o.Recur = In.RecipientTotalExSkipped >= In.Counts.RecipientSentSuccess && In.AutoResendDays > 0;
    }
    o.Log << QStringLiteral("Sending completed");
    const bool summaries = In.DisplaySendingSummary != 0 || !In.EmailSendingSummary.trimmed().isEmpty();
    if (summaries && !forwardOrMember && (In.IsSchedTask || In.Attempted > 0)) {
      o.ShowSummary = true;
      o.SummaryDelivered = In.IsSchedTask ? In.Counts.RecipientSentSuccess > 0 : In.Delivered > 0;
    }
    return o;
  }
  o.End = TBatchRunEnd::MoreToSend;
  o.Log << QStringLiteral("Still more to send (%1/%2/%3/%4)")
               .arg(TrueFalse(In.CappedByLimit), TrueFalse(In.LimitReached))
               .arg(In.BatchRest)
               .arg(In.Frequency);
  o.Status = tsActive;
  o.KeepNextSend = false;
  // A run cut by the period (its count, or a no-sending time that began)
  // goes on when the period allows, batched or not.
  if (In.CappedByLimit || In.LimitReached) {
    o.NextSend = GetContinueNextSend(In.Fifo, Counter);
  } else if (In.Frequency > 0) {
    o.NextSend = In.Now + In.Frequency / kMinutesPerDay;
  } else {
    o.NextSend = kNextSendBatchDone;
    o.Status = tsPaused;
  }
  o.LastError = QString();
  o.Log << QStringLiteral("Next Send: ") + NextSendText(o.NextSend);
  return o;
}
