#include "tasks/SendTaskRun.h"

#include "tasks/StaggerWait.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "memberdb/DatabaseInformation.h"
#include "memberdb/GroupStatistics.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "messages/ImageReferences.h"
#include "sending/ListHeaders.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfile.h"
#include "sending/batch/BatchDelivery.h"
#include "sending/batch/SendListCommit.h"
#include "sending/mailsend/dmMailSend.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/BatchRunDecision.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendListChecks.h"
#include "tasks/SendListResets.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskStates.h"
#include "sending/SendingGuards.h"
#include "tasks/TaskServices.h"

namespace {

constexpr int kMethodInternalServer = 5;

TLORNEXTable& Tasks(TdmML& DM) { return *DM.tblSendTasks; }
int Int(TdmML& DM, const char* Name) { return Tasks(DM).FieldByName(Name)->AsInteger(); }
QString Text(TdmML& DM, const char* Name) { return Tasks(DM).FieldByName(Name)->AsString(); }
bool Bool(TdmML& DM, const char* Name) { return Tasks(DM).FieldByName(Name)->AsBoolean(); }

QStringList List(TdmML& DM, const char* Name) { return GetCurrentTaskList(DM, Name); }

// Runs its action when the scope ends, however it ends.
class TOnExit {
public:
  explicit TOnExit(std::function<void()> Action) : fAction(std::move(Action)) {}
  ~TOnExit() {
    try {
      fAction();
    } catch (const std::exception& E) {
      AddToDebugLog(QStringLiteral("SendBatchMessageTask"), QStringLiteral("Error: ") + ExceptionMessage(E));
    }
  }
  TOnExit(const TOnExit&) = delete;
  TOnExit& operator=(const TOnExit&) = delete;

private:
  std::function<void()> fAction;
};

QString SendListPath(TdmML& DM, const QString& File) {
  if (QFileInfo(File).isRelative()) return AddTrailingBackslash(DM.DatabaseFolder()) + File;
  return File;
}

// The task's counters become what its send list holds.
void SetCountsFromList(TdmML& DM, const TSendListCounts& Counts) {
  EditRecord(Tasks(DM), [&](TLORNEXTable& Row) {
    Row.FieldByName("RecipientSent")->SetAsInteger(Counts.Sent);
    Row.FieldByName("RecipientSentSuccess")->SetAsInteger(Counts.Delivered);
    Row.FieldByName("RecipientSentFailure")->SetAsInteger(Counts.Failed);
  });
}

QString NowText() { return QLocale().toString(DateTimeToQDateTime(CurrentDateTime()), QLocale::ShortFormat); }

// The task's display name for messages: ", " and the name in quotes, or ''.
QString QuotedTaskName(TdmML& DM) {
  const QString name = GetCurrentTaskDisplayName(DM, 0);
  return name.isEmpty() ? QString() : QStringLiteral(", \"%1\"").arg(name);
}

void SetTaskError(TdmML& DM, int TaskIndex, const QString& Error) {
  try {
    if (!LocateSendTask(DM, TaskIndex)) return;
    EditRecord(Tasks(DM), [&](TLORNEXTable& Row) {
      Row.FieldByName("Status")->SetAsInteger(tsError);
      SetTextField(Row, "LastError", Error.trimmed());
    });
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("DoSendBatchMessageTask"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
}

}  // namespace

TSendTaskRun::TSendTaskRun(TdmML& DM, TdmMailSend& MailSend, TBatchServices Services)
    : fDM(DM), fMail(MailSend), fServices(std::move(Services)) {}

void TSendTaskRun::Log(const QString& Text) const { AddToDebugLog(QStringLiteral("SendBatchMessageTask"), Text); }

void TSendTaskRun::ProfileOfTask(TSendingProfile& Profile) {
  if (TaskProfile) TaskProfile(Profile);
  else GetTaskSendingProfile(fDM, Profile);
}

bool TSendTaskRun::SendBatchMessageTask(int TaskIndex, bool ShowMessages) {
  Log(QStringLiteral("Start (sending=%1)").arg(TaskIndex));
  const int active = TaskServices().ActiveSendingTaskID();
  if (active > 0) {
    Log(QStringLiteral("Sending task active: %1").arg(active));
    if (ShowMessages) ShowUserMessage(TMessageKind::Warning, QStringLiteral("A sending task is already being delivered."));
    return false;
  }
  bool activeSet = false;
  SetSkipAllStaggering(false);  // "Skip All Delays" holds for one run
  // Every way out: the progress texts, the send list, the active task and
  // the send-cancel flag, so no task stays "sending" after the run.
  TOnExit end([&] {
    fTaskCaption.clear();
    fTaskName.clear();
    CloseSendListTable(fDM, 1, false);
    Log(QStringLiteral("RESETTING active task"));
    if (activeSet) TaskServices().SetActiveSendingTaskID(0);
    SetSendCancelFlag(scGoOn);
    Log(QStringLiteral("End"));
  });
  try {
    if (!LocateSendTask(fDM, TaskIndex)) {
      if (ShowMessages)
        ShowUserMessage(TMessageKind::Error, QStringLiteral("Sending Task not found: %1").arg(TaskIndex));
      return false;
    }
    TSendingProfile profile;
    ProfileOfTask(profile);
    if (!profile.IsValid()) {
      // Tried again later (the profile may be mended), in error after the attempts.
      Log(QStringLiteral("Invalid sending profile: %1").arg(profile.ID));
      DelayCurrentSendingTask(fDM, QStringLiteral("The sending profile of the task is not valid"));
      return false;
    }
    Log(QStringLiteral("setting active task: %1").arg(TaskIndex));
    TaskServices().SetActiveSendingTaskID(TaskIndex);
    activeSet = true;
    const QString table = Text(fDM, "SendTableFile").trimmed();
    if (IsCreateFromRecipients(table)) {
      const int count = BuildRecipientListForCurrentSendingTask(1, ShowMessages);
      if (count < 0 && LocateSendTask(fDM, TaskIndex))
        DelayCurrentSendingTask(fDM, QStringLiteral("Unable to build the recipient list"));
      if (count < 1) return count == 0;
      CheckSendTaskExists(fDM, TaskIndex);
    } else {
      const QString path = table.isEmpty() ? QString() : SendListPath(fDM, table);
      Log(QStringLiteral("CreateOrLoadSendMailTable: ") + path);
      fSendListPath = path.isEmpty() || !QFileInfo::exists(path) ? QString() : CreateOrLoadSendMailTable(fDM, 1, path, true);
      if (fSendListPath.isEmpty()) {
        Log(QStringLiteral("Error encountered"));
        if (LocateSendTask(fDM, TaskIndex))
          DelayCurrentSendingTask(fDM, QStringLiteral("Unable to load recipient list"));
        return false;
      }
    }
    const TBatchProgressTexts texts =
        BatchProgressTexts(Int(fDM, "MessageType"), Bool(fDM, "IsSchedTask"), Text(fDM, "TaskName"),
                           Int(fDM, "RecipientTotal"), Int(fDM, "SendCountPerBatch"), Int(fDM, "RecipientSent"));
    fTaskName = texts.TaskName;
    fTaskCaption = texts.Caption;
    return DoSendBatchMessageTask(TaskIndex, ShowMessages);
  } catch (const std::exception& E) {
    // Outside the run itself (the list could not be built or opened): the
    // task is tried again later and stops at the attempt limit.
    Log(QStringLiteral("Error: ") + ExceptionMessage(E));
    if (LocateSendTask(fDM, TaskIndex)) DelayCurrentSendingTask(fDM, ExceptionMessage(E));
    return false;
  }
}

void TSendTaskRun::CheckSendList(bool Stops, const QString& Path) {
  CloseSendListTable(fDM, 1, false);
  if (Stops) CheckCurrentSendListForStopConditions(fDM, 1, false);
  else CheckCurrentSendListForUnsubscribers(fDM, 1, false);
  if (CreateOrLoadSendMailTable(fDM, 1, Path, true).isEmpty()) throw EError(QStringLiteral("Unable to load recipient list"));
}

QStringList TSendTaskRun::ResolveAttemptedRecipients() {
  // A run that ended between a message's going out and its answer's being
  // recorded left its rows attempted: they may have been delivered, so their
  // outcome is unknown, and they are not sent again unless the user asks.
  TLORNEXTable& list = GetSendListTable(fDM, 1);
  QStringList resolved;
  const TDateTime now = CurrentDateTime();
  TSendListCommit commit(list);
  for (list.First(); !list.Eof(); list.Next()) {
    if (list.FieldByName("SendStatus")->AsInteger() != ssSending) continue;
    EditRecord(list, [&](TLORNEXTable& Row) {
      Row.FieldByName("SendStatus")->SetAsInteger(ssUnknown);
      Row.FieldByName("BatchID")->SetAsInteger(0);
      SetDateTimeField(Row, "Date", now);
    });
    resolved << list.FieldByName("Email")->AsString();
  }
  commit.End();
  if (!resolved.isEmpty())
    Log(QStringLiteral("Recipients an earlier run left without a known outcome: %1").arg(resolved.size()));
  return resolved;
}

bool TSendTaskRun::DoSendBatchMessageTask(int TaskIndex, bool ShowMessages) {
  const QString tag = QStringLiteral("DoSendBatchMessageTask");
  TLORNEXTable& list = GetSendListTable(fDM, 1);
  AddToDebugLog(tag, QStringLiteral("Start: %1 (%2)").arg(TaskIndex).arg(list.TableName()));
  if (TaskIndex < 0) return false;
  bool result = false;
  try {
    Tasks(fDM).SetFiltered(false);
    SetSendCancelFlag(scGoOn);
    CheckSendTaskExists(fDM, TaskIndex);
    TSendingProfile profile;
    ProfileOfTask(profile);
    const int method = profile.GetSendingMethod();
    if (!fMail.CheckInternetConnection(method, false)) {
      if (ShowMessages)
        ShowUserMessage(TMessageKind::Error, QStringLiteral("Your message cannot be sent at this time.\r\n\r\nYou do "
                                                            "not appear to be connected to the Internet"));
      DelayCurrentSendingTask(fDM, QStringLiteral("Not connected to the Internet"));
      AddToDebugLog(tag, QStringLiteral("End"));
      return false;
    }
    const QString path = fSendListPath;
    const TDateTime now = CurrentDateTime();
    const double checkDays = TaskServices().CheckStopConditionsFrequency();
    if (now > DateTimeField(Tasks(fDM), "LastCheckedUnsubscribed") + checkDays) CheckSendList(false, path);
    if (now > DateTimeField(Tasks(fDM), "LastCheckedStopConditions") + checkDays &&
        !Text(fDM, "StopConditions").trimmed().isEmpty())
      CheckSendList(true, path);
    CheckSendTaskExists(fDM, TaskIndex);

    const bool restart = Bool(fDM, "UpdateRecips");
    const int messageType = Int(fDM, "MessageType");
    const bool forwardOrMember = messageType == 1 || messageType == 2;
    const bool administrator = messageType == 0 || messageType == 1;
    SetCurrentTaskSendingState(fDM, true, true);

    if (CountSendListRows(list).Rows == 0) throw EError(QStringLiteral("Recipient list is empty"));
    const QStringList unknown = ResolveAttemptedRecipients();
    if (restart && !ResetUnsentRecipientsOfCurrentSendingTask(fDM, 1))
      throw EError(QStringLiteral("There are no recipients remaining for delivery"));
    // The counters come from the list, so a run that died before writing
    // them leaves nothing wrong behind.
    const TSendListCounts start = CountSendListRows(list);
    const int rows = start.Rows;
    SetCountsFromList(fDM, start);

    const QStringList attachments = List(fDM, "Attachments");
    const QStringList fields = List(fDM, "PersonalizedFields");
    const QStringList defaults = List(fDM, "PersonalizedFieldsDefaults");
    const QStringList to = List(fDM, "SendCustomToRecip"), cc = List(fDM, "SendCustomCCRecip"),
                      bcc = List(fDM, "SendCustomBCCRecip");
    const QString dateFormat = Text(fDM, "PersonalizedDateFormat"),
                  currentYear = Text(fDM, "PersonalizedDateCurrentYear");
    const bool personalized = Bool(fDM, "IsPersonalized");

    int perMessage = forwardOrMember ? TaskServices().MessageRecipientCount() : Int(fDM, "SendRecipPerMessage");
    if (personalized) perMessage = 1;
    const TSmtpAddress override = GetCurrentTaskSender(fDM);
    if (!override.Email.isEmpty()) profile.Outlook_OverrideSenderAddress = true;

    int totalExSkipped = Int(fDM, "RecipientTotalExSkipped");
    if (totalExSkipped < 0) totalExSkipped = rows;
    const int left = LeftToSend(totalExSkipped, Int(fDM, "RecipientSent"), rows);

    const TSmtpAddress sender = override.Email.isEmpty() ? profile.SenderAddress : override;
    AddToDebugLog(tag, QStringLiteral("Sender: ") + GetSmtpAddressText(sender));
    fMail.SetLastError(QString());
    TXMessage message = GetCurrentTaskMessage(fDM);
    AddToDebugLog(tag, QStringLiteral("SendBody:\r\n") + message.Body);
    if (message.IsHTML)
      message.Body = PrepareBodyForSending(message.Body, true, TaskServices().UseOutlookTextureBackgrounds());
    AddToDebugLog(tag, QStringLiteral("SendBody (Add CID):\r\n") + message.Body);

    TBatchDelivery batch(fMail, fDM, fServices);
    batch.TaskName = fTaskName;
    batch.TaskCaption = fTaskCaption;
    const double speed = GetCurrentTaskSendingSpeed(fDM);
    batch.AverageMsPerRecipient = speed * 1000;

    const QString logFile = SendLogFileOfRun(fDM.DatabaseFolder(), Text(fDM, "SendLogFile"), now);
    if (logFile != Text(fDM, "SendLogFile"))
      EditRecord(Tasks(fDM), [&](TLORNEXTable& Row) { SetTextField(Row, "SendLogFile", logFile); });
    if (!fMail.LogSendingParameters(left, to, method, profile.ProfileName, logFile, sender, currentYear, dateFormat,
                                    defaults, fields, personalized, attachments, message, bcc, cc)) {
      fMail.SetSendLogFile(QString());
      AddToDebugLog(tag, QStringLiteral("Declined: a missing attachment"));
      return false;
    }
    for (const QString& email : unknown) {
      fMail.AddToSendLog(QStringLiteral("%1: UNKNOWN at %2 (an earlier run ended before the server's answer was "
                                        "recorded; not sent again)")
                             .arg(email, NowText()));
      fMail.WriteSendLogCsv(email, QStringLiteral("Unknown"), QStringLiteral("No answer recorded"));
    }

    const int periodRemaining =
        ExceededMaximumSendingCountForPeriod(method) ? -1 : RecipientsRemainingForCurrentSendingPeriod(method);
    const TBatchRunCap cap = BatchRunCap(left, periodRemaining, int(to.size() + cc.size() + bcc.size()),
                                         Int(fDM, "RemainingInBatch"), Int(fDM, "SendCountPerBatch"));
    AddToDebugLog(tag, QStringLiteral("Counts: Left to Send: %1 / Remaining In Batch: %2 / ISP Max: %3")
                           .arg(left)
                           .arg(cap.BatchRest)
                           .arg(cap.Limit));

    if (administrator && Int(fDM, "RecipientSent") == 0) {
      try {
        fDM.DatabaseProperties.LastMessageSentDate = now;
        WriteDatabaseInformation(fDM.DatabaseFolder(), fDM.DatabaseProperties, GetSettingsFolder());
      } catch (const std::exception& E) {
        AddToDebugLog(tag, QStringLiteral("Error saving LastMessageSentDate: ") + ExceptionMessage(E));
      }
    }

    bool failed = false;
    if (cap.NoneAllowed) {
      AddToDebugLog(tag, QStringLiteral("The sending period allows no recipients now"));
      batch.LimitReached = true;
    } else if (start.Pending == 0) {
      // An earlier run took every recipient: the task ends on its results
      // (in error, as a delivery would, when none was delivered).
      AddToDebugLog(tag, QStringLiteral("No pending recipients left"));
      fMail.SetLastError(QStringLiteral("No recipients remaining"));
    } else {
      if (BeforeDelivery) BeforeDelivery(batch);
      // Forwarded mail names the list, so that no copy of it is forwarded again.
      struct THeaders {
        TdmMailSend& Mail;
        ~THeaders() { Mail.SetExtraHeaderLines({}); }
      } headers{fMail};
      if (forwardOrMember) fMail.SetExtraHeaderLines(ForwardedMessageHeaderLines(fDM.DatabaseProperties.DatabaseName));
      failed = !batch.Batch_SendMessages(cap.Count, profile, ShowMessages ? 1 : 0, perMessage);
    }
    RecordStatisticsEvent(fDM, administrator ? 1 : 2, batch.SentCount, CurrentDateTime());
    AddToDebugLog(tag, QStringLiteral("Task Success (%1/%2/%3): %4")
                           .arg(batch.AttemptedCount)
                           .arg(batch.SentCount)
                           .arg(batch.FailedCount)
                           .arg(failed ? QStringLiteral("False") : QStringLiteral("True")));

    CheckSendTaskExists(fDM, TaskIndex);
    TTaskRunCounts before;
    before.RecipientSent = Int(fDM, "RecipientSent");
    before.RecipientSentSuccess = Int(fDM, "RecipientSentSuccess");
    before.RecipientSentFailure = Int(fDM, "RecipientSentFailure");
    TTaskRunCounts counts =
        CountsAfterRun(before, cap.BatchRest, batch.AttemptedCount, batch.SentCount, batch.FailedCount);
    const TSendListCounts after = CountSendListRows(list);
    counts.RecipientSent = after.Sent;
    counts.RecipientSentSuccess = after.Delivered;
    counts.RecipientSentFailure = after.Failed;
    const double measured = batch.AverageMsPerRecipient > 0 ? batch.AverageMsPerRecipient / 1000 : speed;
    EditRecord(Tasks(fDM), [&](TLORNEXTable& Row) {
      Row.FieldByName("RecipientSent")->SetAsInteger(counts.RecipientSent);
      Row.FieldByName("RecipientSentSuccess")->SetAsInteger(counts.RecipientSentSuccess);
      Row.FieldByName("RecipientSentFailure")->SetAsInteger(counts.RecipientSentFailure);
      Row.FieldByName("RemainingInBatch")->SetAsInteger(counts.RemainingInBatch);
      SetDateTimeField(Row, "SendingLastDate", CurrentDateTime());
      Row.FieldByName("SendingSpeed")->SetAsFloat(measured);
    });
    AddToDebugLog(tag, QStringLiteral("Task Counts: %1/%2/%3")
                           .arg(counts.RecipientSent)
                           .arg(counts.RecipientSentSuccess)
                           .arg(counts.RecipientSentFailure));
    CheckSendTaskExists(fDM, TaskIndex);

    TBatchRunInputs in;
    in.Attempted = batch.AttemptedCount;
    in.Delivered = batch.SentCount;
    in.Failed = batch.FailedCount;
    in.DeliveryFailed = failed;
    in.SendCancel = SendCancelFlag();
    in.LimitReached = batch.LimitReached;
    in.CappedByLimit = cap.CappedByLimit;
    in.BatchRest = cap.BatchRest;
    in.TaskError = batch.TaskError().trimmed().isEmpty() ? batch.LastError() : batch.TaskError();
    in.Counts = counts;
    in.RecipientTotalExSkipped = totalExSkipped;
    in.SendAttempts = Int(fDM, "SendAttempts");
    in.Frequency = Int(fDM, "Frequency");
    in.AutoResendDays = Int(fDM, "AutoResendDays");
    in.MessageType = messageType;
    in.IsSchedTask = Bool(fDM, "IsSchedTask");
    in.InternalServer = method == kMethodInternalServer;
    in.InternalMaxSendAttempts = profile.InternalServerSettings.MaxSendAttempts;
    in.ProfileForLastSendAttempt = profile.InternalServerSettings.ProfileForLastSendAttempt;
    in.ResendDelayMinutes = TaskServices().MinutesDelayBetweenAutomatedResendAttempts();
    in.Fifo = TaskServices().SendTasksFIFO();
    in.DisplaySendingSummary = TaskServices().DisplaySendingSummary();
    in.EmailSendingSummary = TaskServices().EmailSendingSummary();
    in.Now = CurrentDateTime();
    const TBatchRunOutcome o = DecideAfterBatchRun(
        in, [&] { return ResetUnsentRecipientsOfCurrentSendingTask(fDM, 1); }, RoundRobinCounter());
    for (const QString& line : o.Log) AddToDebugLog(tag, line);
    CheckSendTaskExists(fDM, TaskIndex);
    if (o.End == TBatchRunEnd::SendAgain) {
      DoSetToSendAgain(true, o.SendMethod, o.NextSend);
    } else {
      EditRecord(Tasks(fDM), [&](TLORNEXTable& Row) {
        Row.FieldByName("Status")->SetAsInteger(o.Status);
        if (!o.KeepNextSend) SetDateTimeField(Row, "NextSend", o.NextSend);
        if (o.LastError) SetTextField(Row, "LastError", *o.LastError);
        if (o.RecipientSent) Row.FieldByName("RecipientSent")->SetAsInteger(*o.RecipientSent);
      });
    }
    result = o.Result;
    if (o.ShowSummary) {
      const bool sched = Bool(fDM, "IsSchedTask");
      fMail.ShowSendingSummary(sched ? Text(fDM, "TaskName") : QString(), Text(fDM, "Subject"),
                               DateTimeToText(DateTimeField(Tasks(fDM), "TaskCreateDate")),
                               Text(fDM, "DisplayRecipients"), profile.ProfileName, method,
                               Int(fDM, "RecipientSent"), Int(fDM, "RecipientSentSuccess"), logFile, sched,
                               o.SummaryDelivered, TaskIndex);
    }
    if (o.Recur && LocateSendTask(fDM, TaskIndex)) {
      CloseSendListTable(fDM, 1, false);
      ResetAllRecipientsOfCurrentSendingTask(fDM, in.AutoResendDays);
    }
  } catch (const std::exception& E) {
    const QString error = ExceptionMessage(E);
    AddToDebugLog(tag, QStringLiteral("Error: ") + error);
    if (ShowMessages && LocateSendTask(fDM, TaskIndex))
      ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered processing your sending task%1: "
                                                          "\r\n\r\n")
                                                   .arg(QuotedTaskName(fDM)) +
                                               error);
    SetTaskError(fDM, TaskIndex, error);
    result = false;
  }
  fMail.SetSendLogFile(QString());
  AddToDebugLog(tag, QStringLiteral("Freeing resources"));
  AddToDebugLog(tag, QStringLiteral("End"));
  return result;
}

void TSendTaskRun::DoSetToSendAgain(bool CountAttempt, int ProfileID, TDateTime NextSend) {
  const QString tag = QStringLiteral("DoSetToSendAgain");
  AddToDebugLog(tag, QStringLiteral("Restarting send"));
  try {
    EditRecord(Tasks(fDM), [&](TLORNEXTable& Row) {
      SetDateTimeField(Row, "NextSend", NextSend);
      if (CountAttempt) Row.FieldByName("SendAttempts")->SetAsInteger(Row.FieldByName("SendAttempts")->AsInteger() + 1);
      Row.FieldByName("Status")->SetAsInteger(tsActive);
      SetTextField(Row, "LastError", QString());
      if (ProfileID >= 0) {
        AddToDebugLog(tag, QStringLiteral("Next attempt will be via %1").arg(ProfileID));
        Row.FieldByName("SendMethod")->SetAsInteger(ProfileID);
      }
    });
  } catch (const std::exception& E) {
    AddToDebugLog(tag, QStringLiteral("ERROR: ") + ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered setting your sending task to resend."));
  }
}
