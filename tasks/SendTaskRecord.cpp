#include "tasks/SendTaskRecord.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "sending/SendingGuards.h"
#include "tasks/TaskServices.h"

namespace {

int IntField(TLORNEXTable& Row, const char* Name) { return Row.FieldByName(Name)->AsInteger(); }

// The sending method of a row's profile and whether the row is an SMS task,
// by its SendMethod and MessageType as GetTaskSendingProfile resolves them.
int RowSendingMethod(TdmML& DM, TLORNEXTable& Row, bool& IsSms) {
  TSendingProfile profile;
  if (&Row == DM.tblSendTasks.get()) {
    IsSms = IsCurrentTaskSMS(DM);
    GetTaskSendingProfile(DM, profile);
  } else {
    const int method = IntField(Row, "SendMethod"), type = IntField(Row, "MessageType");
    IsSms = method == kSmsProfileID;
    const int role = type == tmtMemberForward      ? kForwardingRoleProfileID
                     : type == tmtAutomatedMessage ? kAutomatedRoleProfileID
                                                   : kAdminRoleProfileID;
    SendingProfiles().ProfileByID(method >= 0 && method <= 5 && !IsSms ? role : method, role, profile);
  }
  return profile.GetSendingMethod();
}

bool IsActiveTask(TLORNEXTable& Row) {
  const int active = TaskServices().ActiveSendingTaskID();
  return active != 0 && active == IntField(Row, "Index");
}

void WriteSendTaskState(TLORNEXTable& Row, const TSendTaskState& State) {
  Row.FieldByName("Status")->SetAsInteger(State.Status);
  SetDateTimeField(Row, "NextSend", State.NextSend);
  Row.FieldByName("SendAttempts")->SetAsInteger(State.SendAttempts);
  SetTextField(Row, "LastError", State.LastError);
  SetDateTimeField(Row, "SendingStartDate", State.SendingStartDate);
  SetDateTimeField(Row, "SendingLastDate", State.SendingLastDate);
  Row.FieldByName("UpdateRecips")->SetAsBoolean(State.UpdateRecips);
}

QString TrimTrailingLineBreaks(QString Text) {
  while (Text.endsWith(u'\r') || Text.endsWith(u'\n')) Text.chop(1);
  return Text;
}

}  // namespace

QString GetSendTaskDefaultName(TdmML& DM) {
  TLORNEXTable& t = *DM.tblSendTasks;
  const QString date = DateToShortText(DateTimeField(t, "TaskCreateDate"));
  const bool recurring = IntField(t, "AutoResendDays") >= 1;
  if (IsCurrentTaskSMS(DM)) return QStringLiteral("SMS on %1").arg(date);
  switch (IntField(t, "MessageType")) {
    case tmtAdminMessage:
      return (recurring ? QStringLiteral("Admin message on %1 (Recurring)") : QStringLiteral("Admin message on %1"))
          .arg(date);
    case tmtAdminForward: return QStringLiteral("Admin forward on %1").arg(date);
    case tmtMemberForward: return QStringLiteral("Member message on %1").arg(date);
    case tmtAutomatedMessage:
      return (recurring ? QStringLiteral("Automated message on %1 (Recurring)")
                        : QStringLiteral("Automated message on %1"))
          .arg(date);
    default: return QString();
  }
}

int GetNextSendTaskID(TdmML& DM) { return DM.tblSendTasks->GetLastAutoIncValue() + 1; }

bool LocateSendTask(TdmML& DM, int Index) {
  if (Index < 0) return false;
  TLORNEXTable& t = *DM.tblSendTasks;
  try {
    if (!t.IsEmpty() && IntField(t, "Index") == Index) return true;
    if (!t.Locate(QStringLiteral("Index"), Index, 0) && t.Filtered()) {
      t.SetFiltered(false);
      t.Locate(QStringLiteral("Index"), Index, 0);
    }
    return !t.IsEmpty() && IntField(t, "Index") == Index;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("LocateSendTask"), "Error: " + ExceptionMessage(e));
    return false;
  }
}

void CheckSendTaskExists(TdmML& DM, int Index) {
  if (!LocateSendTask(DM, Index)) throw EError(QStringLiteral("Task ID not found"));
}

TDateTime NextSendingForCurrentSendTask(TdmML& DM, bool& WaitingForLimits) {
  try {
    TLORNEXTable& t = *DM.tblSendTasks;
    TField* status = t.FieldByName("Status");
    TDateTime next = NextDeliveryTime(!status->IsNull(), status->AsInteger(), DateTimeField(t, "NextSend"));
    if (next <= 0) return 0;
    bool sms = false;
    const int method = RowSendingMethod(DM, t, sms);
    if (ExceededMaximumSendingCountForPeriod(method)) {
      next = GetRestrictedPeriodEnd(true, method);
      WaitingForLimits = true;
    }
    return next;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("NextSendingForCurrentSendTask"), "Error: " + ExceptionMessage(e));
    return 0;
  }
}

TSendTaskState ReadSendTaskState(TLORNEXTable& Row) {
  TSendTaskState s;
  s.Status = IntField(Row, "Status");
  s.NextSend = DateTimeField(Row, "NextSend");
  s.SendAttempts = IntField(Row, "SendAttempts");
  s.LastError = Row.FieldByName("LastError")->AsString();
  s.SendingStartDate = DateTimeField(Row, "SendingStartDate");
  s.SendingLastDate = DateTimeField(Row, "SendingLastDate");
  s.UpdateRecips = Row.FieldByName("UpdateRecips")->AsBoolean();
  return s;
}

bool ApplySendTaskEvent(TdmML& DM, TSendTaskEvent Event, TSendTaskEventArgs Args) {
  TLORNEXTable& t = *DM.tblSendTasks;
  if (Args.Now == 0) Args.Now = CurrentDateTime();
  Args.IsActiveTask = Args.IsActiveTask || IsActiveTask(t);
  const TSendTaskTransition move = TSendTaskStateRules::Apply(ReadSendTaskState(t), Event, Args);
  if (!move.Allowed) return false;
  if (move.SetSendCancel) SetSendCancelFlag(scPause);
  EditRecord(t, [&](TLORNEXTable& Row) { WriteSendTaskState(Row, move.State); });
  return true;
}

void SetCurrentTaskSendingState(TdmML& DM, bool Started, bool ClearUpdateFlag) {
  TSendTaskEventArgs args;
  args.ClearUpdateFlag = ClearUpdateFlag;
  ApplySendTaskEvent(DM, Started ? TSendTaskEvent::RunStarted : TSendTaskEvent::Prepared, args);
}

void PauseCurrentSendingTask(TdmML& DM, const QString& Reason) {
  TSendTaskEventArgs args;
  args.Reason = Reason;
  ApplySendTaskEvent(DM, TSendTaskEvent::Paused, args);
}

void DelayCurrentSendingTask(TdmML& DM, const QString& Reason) {
  try {
    TSendTaskEventArgs args;
    args.Reason = Reason;
    args.MaxSendAttempts = TaskServices().MaxSendAttempts();
    args.ResendDelayMinutes = TaskServices().MinutesDelayBetweenAutomatedResendAttempts();
    ApplySendTaskEvent(DM, TSendTaskEvent::Delayed, args);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("DelayCurrentSendingTask"), "ERROR setting resend: " + ExceptionMessage(e));
  }
}

QString GetTaskLastSentText(TLORNEXTable& Row, bool Plain) {
  const TDateTime last = DateTimeField(Row, "SendingLastDate");
  if (last <= 0) return QString();
  const QString text = DateTimeToFriendlyText(true, false, last);
  return Plain ? text : "since " + text;
}

QString GetSendTaskStatusText(TdmML& DM, TLORNEXTable& Row) {
  const int status = IntField(Row, "Status");
  switch (status) {
    case tsCompleted:
    case tsArchived: return "Completed " + GetTaskLastSentText(Row, true);
    case tsCancelled: return "Cancelled " + GetTaskLastSentText(Row, true);
    case tsError: {
      const QString error = TrimTrailingLineBreaks(Row.FieldByName("LastError")->AsString());
      return error.isEmpty() ? QStringLiteral("Error encountered") : "Error: " + error;
    }
    case tsPaused: return "Paused " + GetTaskLastSentText(Row, false);
    case tsPending:
    case tsActive: break;
    default: return QString();
  }
  const TDateTime now = CurrentDateTime(), next = DateTimeField(Row, "NextSend");
  if (!IsNextSendMark(next) && next > now) return "Scheduled for " + DateTimeToFriendlyText(true, false, next);
  if (IsSendingPaused())
    return QStringLiteral("Paused until %1").arg(DateTimeToFriendlyText(true, false, GetSendingPauseEnd()));
  bool sms = false;
  const int method = RowSendingMethod(DM, Row, sms);
  if (!sms && next >= kNextSendDueNow && next <= now && ExceededMaximumSendingCountForPeriod(method)) {
    const QString end = GetSendingResumeText(method, QString());
    return end.isEmpty() ? QStringLiteral("Waiting... (ISP Limits)") : QStringLiteral("Waiting until %1 (ISP Limits)").arg(end);
  }
  const int active = TaskServices().ActiveSendingTaskID();
  if (active != 0 && active != IntField(Row, "Index")) return QStringLiteral("Waiting until sending completes");
  if (TaskServices().WaitingForInactivity()) return QStringLiteral("Waiting for Inactivity");
  return status == tsPending ? QStringLiteral("Pending") : QStringLiteral("Active");
}
