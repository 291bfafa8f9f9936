/*
 * Delivers the due automated tasks in groups, keeping the marks on disk ahead of what goes out.
 * Each pass opens a unit of work that records the outcomes of the group sent before, then checks
 * and marks the next tasks; it is committed before SendGroup sends them. Between sending and the
 * next unit the outcomes exist in memory alone, as TPendingSend entries. Once recorded, a sent
 * task is deleted or given a new date, and a failed one is delayed. The checking, recording and
 * finishing routines work on the current row of the task table, so the task has to be located
 * before them.
 */
#include "mainwindow/AutomatedSending.h"

#include <QList>
#include <QStringList>

#include <utility>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/SmtpAddress.h"
#include "foundation/StopDeliveryConditions.h"
#include "foundation/TextRoutines.h"
#include "foundation/UserMessages.h"
#include "mainwindow/AutomationHooks.h"
#include "mainwindow/MailClientOutbox.h"
#include "mainwindow/SendingModule.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupStatistics.h"
#include "memberdb/CustomFields.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "incoming/AutoReplyGuard.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfile.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskStates.h"

namespace {

constexpr int kMethodOutlook = 3;
constexpr int kMethodSmtp = 4;
constexpr int kPopBeforeSmtp = 2;
constexpr int kStatsAutomatedSent = 3;
constexpr int kDetailLength = 60;
// The due tasks checked, marked and recorded in one unit of work each way:
// a crash leaves at most these marked as sending without a known outcome,
// and the commit's cost is shared by them.
constexpr int kTasksPerUnit = 50;
const QString kNoOutcomeRecorded =
    QStringLiteral("An earlier run ended before the server's answer was recorded; not sent again");

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

TLORNEXTable& Tasks(TdmML& DM) { return *DM.tblSendTasks; }

QString Text(TdmML& DM, const char* Name) { return Tasks(DM).FieldByName(Name)->AsString(); }
int Int(TdmML& DM, const char* Name) { return Tasks(DM).FieldByName(Name)->AsInteger(); }

QStringList List(TdmML& DM, const char* Name) { return GetCurrentTaskList(DM, Name); }

// The member of the task: CheckUserID, else the member with the address.
int TaskMemberID(TdmML& DM, const QString& Recipient) {
  // A stored ID is returned without a test that the member exists; RemovedByStopConditions has
  // made that test before it calls this. Zero means that no member was found.
  const int id = Int(DM, "CheckUserID");
  if (id > 0) return id;
  if (Recipient.isEmpty()) return 0;
  if (!LocateLookupMemberByEmail(DM, MakeSmtpAddressFromEmail(Recipient, false), elmEmailOnly, true)) return 0;
  return DM.tblMain_LookUp->FieldByName("Index")->AsInteger();
}

// A unit of work over the member database, unless one is open already;
// rolled back when not committed.
class TAutomatedUnit {
public:
  // Inside a transaction that is already open the unit neither commits nor rolls back; whoever
  // opened it decides.
  explicit TAutomatedUnit(TdmML& DM) : fDM(DM), fOwn(!DM.InTransaction()) {
    if (fOwn) fDM.StartTransaction();
  }
  ~TAutomatedUnit() {
    if (!fOwn) return;
    // A destructor must not raise, least of all while another exception is unwinding, so a failed
    // rollback is logged.
    try {
      fDM.RollbackTransaction();
    } catch (const std::exception& E) {
      Log(QStringLiteral("SendAutomatedMessages"), QStringLiteral("Error: ") + ExceptionMessage(E));
    }
  }
  TAutomatedUnit(const TAutomatedUnit&) = delete;
  TAutomatedUnit& operator=(const TAutomatedUnit&) = delete;
  void Commit() {
    if (!fOwn) return;
    // Cleared first, so that the destructor attempts no rollback once a commit has been tried.
    fOwn = false;
    fDM.CommitTransaction();
  }

private:
  TdmML& fDM;
  bool fOwn;
};

}  // namespace

// One message on its way from the sending mark to the recorded outcome. It holds its own copies of
// profile and message, so the sending needs no table row; Index finds the row again for the
// recording.
struct TAutomatedSender::TPendingSend {
  int Index = 0;
  TSendingProfile Profile;
  TAutomatedMessage Message;
  TDateTime Started = 0, Finished = 0;
  bool Ok = false;
  QString Error;
};

int AutomatedResendDays(int AutoResendDays, int FrequencyMinutes) {
  // A non-zero AutoResendDays wins. Otherwise the minutes are cut to whole days: 2880 gives 2,
  // while 1439 gives 0, which FinishTask takes as no resend and so deletes the sent task.
  return AutoResendDays != 0 ? AutoResendDays : FrequencyMinutes / 1440;
}

TAutomatedSender::TAutomatedSender(TdmML& DM, TSendingModule& Module) : fDM(DM), fModule(Module) {}

TAutomatedSender::~TAutomatedSender() { SMTPDisconnect(); }

void TAutomatedSender::ProfileOfTask(TSendingProfile& Profile) {
  // A TaskProfile callback, when set, takes the place of the lookup from the task's row.
  if (TaskProfile) TaskProfile(Profile);
  else GetTaskSendingProfile(fDM, Profile);
}

void TAutomatedSender::SendAutomatedMessages(bool TimeSensitiveOnly) {
  const QString tag = QStringLiteral("SendAutomatedMessages");
  Log(tag, QStringLiteral("Start"));
  // Zeroed before the early exits, so a run that does nothing reports zeros and not the figures of
  // the run before.
  fSent = fFailed = fRemoved = 0;
  if (ActiveTaskID > 0) {
    Log(tag, QStringLiteral("Sending Task active: %1").arg(ActiveTaskID));
    return;
  }
  TLORNEXTable& t = Tasks(fDM);
  // The due rows in NextSend order, taken at the start: a row handled in the
  // run (delayed, reset, paused) is not met again in the same run.
  QList<int> due;
  try {
    const TDateTime now = CurrentDateTime();
    t.SetFilter(QStringLiteral("\"MessageType\"<>0"));
    t.SetFiltered(true);
    t.SetIndexName(QStringLiteral("ByNextSend"));
    Log(tag, QStringLiteral("tblSendTasks.Filter ") + t.Filter());
    for (t.First(); !t.Eof(); t.Next())
      if (DateTimeField(t, "NextSend") <= now) due << t.FieldByName("Index")->AsInteger();
    // The run finds its rows by Index: through the index, where an active
    // filter would make each search read the table from its start.
    t.SetFiltered(false);
  } catch (const std::exception& E) {
    Log(tag, QStringLiteral("Error: ") + ExceptionMessage(E));
    return;
  }
  // The table is left showing the automated rows, as the run found it.
  struct TRefilter {
    // Works on each exit from here on, the one for an empty list included; an error is logged
    // because a destructor must not raise.
    TLORNEXTable& Table;
    ~TRefilter() {
      try {
        Table.SetFiltered(true);
      } catch (const std::exception& E) {
        Log(QStringLiteral("SendAutomatedMessages"), QStringLiteral("Error: ") + ExceptionMessage(E));
      }
    }
  } refilter{t};
  if (due.isEmpty()) return;
  TRunState run;
  run.TimeSensitiveOnly = TimeSensitiveOnly;
  // Connection and consent are settled once for the whole run. Neither a missing connection nor a
  // refusal ends it here, since CheckDueTask still has to apply the stop conditions and then delay
  // or pause each task.
  run.Online = fModule.InternetConnected(AutomatedMethod);
  run.Refused = Confirm && !Confirm(QStringLiteral("Quorvant is attempting to commence delivery of your automated messages"));
  bool completed = true;
  QList<TPendingSend> sent;  // sent, their outcomes not recorded yet
  try {
    int i = 0;
    while (i < due.size()) {
      // The outcomes of the group sent last and the checks and sending
      // marks of the next group go to disk in one unit of work, committed
      // before any message of the next group goes out. A forward to a
      // group runs its own batch, alone, after the group.
      QList<TPendingSend> group;
      int forward = 0;
      bool stop = false;
      {
        TAutomatedUnit unit(fDM);
        RecordOutcomes(sent);
        while (i < due.size() && group.size() < kTasksPerUnit) {
          const int index = due[i];
          const TDueCheck check = CheckDueTask(index, run, i, due.size());
          ++i;
          // Stop ends the gathering, yet the messages already gathered in this group carry their
          // marks and still go out before the run ends.
          if (check == TDueCheck::Stop) {
            stop = true;
            break;
          }
          if (check == TDueCheck::Skip) continue;
          const int type = Int(fDM, "MessageType");
          // Types 1 and 2 are forwards; type 3 is a single message built from its row.
          if (type == 1 || type == 2) {
            forward = index;
            break;
          }
          if (type != 3) continue;
          group << PrepareAutomatedMessage(index);
          // A limit of the sending period is counted as each message goes
          // out: with one binding, a group holds a single message.
          if (PeriodRecipientsRemaining(group.last().Profile.GetSendingMethod()) >= 0) break;
        }
        // The outcomes are dropped from memory only after the commit. If something in the unit
        // raises, they are rolled back along with the new marks but are still in sent, and the
        // handler below records them.
        unit.Commit();
        sent.clear();
      }
      SendGroup(group);
      // Reached just when SendGroup returns normally. When it raises, it has dealt with its own
      // group and sent is still empty, so nothing is recorded twice.
      sent = group;
      if (forward > 0 && LocateSendTask(fDM, forward)) {
        RecordGroup(sent);
        sent.clear();
        fModule.ClearLastError();
        const bool ok = ForwardMembersMessageToGroup();
        if (LocateSendTask(fDM, forward)) FinishTask(ok);
      }
      if (stop) {
        completed = false;
        break;
      }
    }
    RecordGroup(sent);
  } catch (const std::exception& E) {
    Log(tag, QStringLiteral("Error: ") + ExceptionMessage(E));
    // What went out is still recorded.
    try {
      RecordGroup(sent);
    } catch (const std::exception& F) {
      Log(tag, QStringLiteral("Error: ") + ExceptionMessage(F));
    }
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was encountered delivering your automated messages: \r\n") +
                        ExceptionMessage(E));
    completed = true;
  }
  SMTPDisconnect();
  if (fUsedOutlook && TriggerSendReceiveAfterOLE) MailClientSendAndReceive();
  Log(tag, QStringLiteral("Freeing resources"));
  if (completed) Log(tag, QStringLiteral("End"));
}

TAutomatedSender::TDueCheck TAutomatedSender::CheckDueTask(int Index, const TRunState& Run, int Position,
                                                            int Count) {
  // The row may be gone by now: RemoveTask also deletes other rows with the same TaskID, and those
  // can stand later in the list.
  if (!LocateSendTask(fDM, Index)) return TDueCheck::Skip;
  TLORNEXTable& t = Tasks(fDM);
  if (Int(fDM, "MessageType") == 3 && StartedWithoutOutcome(Int(fDM, "Status"), Text(fDM, "LastError"))) {
    // An earlier run marked it and ended before recording its message: it
    // may have gone out, so it is not sent again unless the user resends it.
    Log(QStringLiteral("SendAutomatedMessages"), QStringLiteral("No outcome recorded: %1").arg(Index));
    EditRecord(t, [](TLORNEXTable& Row) {
      Row.FieldByName("Status")->SetAsInteger(tsError);
      SetTextField(Row, "LastError", kNoOutcomeRecorded);
    });
    return TDueCheck::Skip;
  }
  TSendingProfile profile;
  ProfileOfTask(profile);
  // A limit that is used up ends the run for the tasks after this one as well; they are left as
  // they are.
  if (ExceededMaximumSendingCountForPeriod(profile.GetSendingMethod())) return TDueCheck::Stop;
  bool waiting = false;
  const TDateTime next = NextSendingForCurrentSendTask(fDM, waiting);
  if (next == 0) return TDueCheck::Skip;
  if (Run.TimeSensitiveOnly && !t.FieldByName("TimeSensitive")->AsBoolean()) return TDueCheck::Skip;
  // The NextSend order of the list is what lets a date still ahead end the run instead of skipping
  // one task.
  if (next > CurrentDateTime()) return TDueCheck::Stop;
  // True from Progress cancels the run. It is asked before the sending mark is set, so the task at
  // hand stays unmarked.
  if (Progress && Progress(QStringLiteral("Sending ") + GetCurrentTaskDisplayName(fDM, 0), Position, Count))
    return TDueCheck::Stop;
  // For a task without recipients, value(0) yields an empty string where an index would fail.
  const QStringList to = List(fDM, "SendCustomToRecip");
  if (RemovedByStopConditions(to.value(0))) return TDueCheck::Skip;
  // Comes after the stop conditions, so that a task they end is removed rather than paused.
  if (Run.Refused) {
    PauseCurrentSendingTask(fDM, QString());
    return TDueCheck::Skip;
  }
  // This mark is what a later run finds if the present one ends before the outcome is recorded.
  // Everything that skips a task without touching its row therefore comes earlier, and the offline
  // branch below puts a delay with its reason in place at once.
  SetCurrentTaskSendingState(fDM, true, false);
  if (!Run.Online) {
    DelayCurrentSendingTask(fDM, QStringLiteral("Not connected to the Internet"));
    return TDueCheck::Skip;
  }
  return TDueCheck::Send;
}

void TAutomatedSender::FinishTask(bool Ok) {
  const int days = AutomatedResendDays(Int(fDM, "AutoResendDays"), Int(fDM, "Frequency"));
  if (!Ok) return;  // the failure's record stands; the sending closed the connection
  if (days > 0) {
    Log(QStringLiteral("SendAutomatedMessages"), QStringLiteral("Auto Resend after Days: %1").arg(days));
    // Counts from now and not from the old NextSend: with 7 days, a task due on Monday but
    // finished on Wednesday is due again the next Wednesday.
    const TDateTime again = CurrentDateTime() + days;
    EditRecord(Tasks(fDM), [&](TLORNEXTable& Row) {
      Row.FieldByName("RecipientSent")->SetAsInteger(0);
      Row.FieldByName("RecipientSentSuccess")->SetAsInteger(0);
      Row.FieldByName("RecipientSentFailure")->SetAsInteger(0);
      Row.FieldByName("Status")->SetAsInteger(tsActive);
      SetTextField(Row, "LastError", QString());  // its outcome is recorded
      SetDateTimeField(Row, "NextSend", again);
    });
  } else {
    Tasks(fDM).Delete();
  }
}

// Tests the current task for a lost group link, a missing member, a joined stop group, a matching
// field value and recent activity, in that order. The first that applies removes the task under
// its own history code, and true tells the caller not to go on with the row.
bool TAutomatedSender::RemovedByStopConditions(const QString& Recipient) {
  const QString tag = QStringLiteral("SendAutomatedMessages");
  const QString subject = Text(fDM, "Subject");
  const int checkUser = Int(fDM, "CheckUserID");
  const int checkGroup = Int(fDM, "CheckUserGroup");
  // A member who is gone counts as unknown, whatever group the task watches.
  const bool memberKnown = checkUser > 0 && LocateLookupMemberID(fDM, checkUser, true);
  if (checkUser > 0 && memberKnown && checkGroup > 0 && !LocateMemberGroupLink(fDM, checkUser, checkGroup)) {
    RemoveTask(checkUser, Recipient, 6009, subject, checkGroup);
    return true;
  }
  if (checkUser > 0 && !memberKnown) {
    RemoveTask(checkUser, Recipient, 6010, subject, 0);
    return true;
  }
  TStopDeliveryConditions stop;
  const QString stored = Text(fDM, "StopConditions");
  if (!stored.trimmed().isEmpty()) {
    ParseStopDeliveryConditions(stored, stop);
    Log(tag, QStringLiteral("SendingStopConditions: ") + stored);
  } else {
    // Without stored conditions, PersonalizedFields names the stop groups and
    // PersonalizedFieldsDefaults holds one pair: "Status=Paid" gives the field Status and the
    // value Paid. A pair without an equals sign, or with nothing before it, sets no field
    // condition.
    stop.StopGroup = Text(fDM, "PersonalizedFields").trimmed();
    const QString pair = Text(fDM, "PersonalizedFieldsDefaults");
    const int eq = pair.indexOf(QLatin1Char('='));
    if (eq > 0) {
      stop.StopField = pair.left(eq).trimmed();
      stop.StopValue = pair.mid(eq + 1);
    }
    Log(tag, QStringLiteral("SendingStopConditions2: ") + StopDeliveryConditionsToText(stop));
  }
  const int member = TaskMemberID(fDM, Recipient);
  // The conditions below ask about a member, so a recipient without a member record meets none of
  // them and the task stays.
  if (member <= 0) return false;
  if (!stop.StopGroup.isEmpty()) {
    Log(tag, QStringLiteral("SendingStopConditions-IfJoinsGroup: ") + stop.StopGroup);
    // One match is enough. "A, B" is tried as A and then B, with blanks trimmed and empty parts
    // passed over.
    for (const QString& group : stop.StopGroup.split(QLatin1Char(','))) {
      if (!group.trimmed().isEmpty() && LocateTblLinksUserIDGroup(fDM, member, group.trimmed())) {
        RemoveTask(member, Recipient, 6011, subject, 0);
        return true;
      }
    }
  }
  if (!stop.StopField.isEmpty()) {
    Log(tag, QStringLiteral("SendingStopConditions-FieldIsSet: ") + stop.StopField);
    QString value;
    // Case and outer blanks do not count, so " yes " matches "YES", and an empty StopValue matches
    // a field that is empty.
    if (GetMemberCustomFieldByName(fDM, member, stop.StopField, value, false) &&
        value.trimmed().toUpper() == stop.StopValue.trimmed().toUpper()) {
      RemoveTask(member, Recipient, 6012, stop.StopField + QLatin1Char('=') + stop.StopValue, 0);
      return true;
    }
  }
  if (stop.StopDays > 0) {
    Log(tag, QStringLiteral("SendingStopConditions-RecentActivityDays: %1").arg(stop.StopDays));
    if (LocateLookupMemberID(fDM, member, true)) {
      const TDateTime last = DateTimeField(*fDM.tblMain_LookUp, "LastActivity");
      // A LastActivity of zero never counts as recent. With StopDays 3, activity 2.5 days ago
      // removes the task and activity 3.5 days ago does not.
      if (last > 0 && last >= CurrentDateTime() - stop.StopDays) {
        RemoveTask(member, Recipient, 6024, QString(), stop.StopDays);
        return true;
      }
    }
  }
  return false;
}

void TAutomatedSender::RemoveTask(int MemberID, const QString& Recipient, int Code, const QString& Detail,
                                  int DetailID) {
  THistoryDataTable history(*fDM.tblHistory);
  const TSmtpAddress address = MakeSmtpAddressFromEmail(Recipient, false);
  try {
    // Read before the delete, after which the table no longer stands on this row.
    const int taskID = Int(fDM, "TaskID");
    TLORNEXTable& t = Tasks(fDM);
    t.Delete();
    // Rows of the same task ID (copies of one task) go with it.
    for (t.First(); !t.Eof();) {
      // Next is called just when nothing was deleted, as the loop relies on Delete leaving the
      // table on the following row; moving on as well would step over one. A TaskID of zero or
      // below matches no copies, and rows of MessageType 0 are kept.
      if (taskID > 0 && t.FieldByName("TaskID")->AsInteger() == taskID && t.FieldByName("MessageType")->AsInteger() != 0)
        t.Delete();
      else t.Next();
    }
    // Counts one removal however many copies went with it.
    ++fRemoved;
    AddToHistoryEx(history, MemberID, address, Code, Detail.isEmpty() ? QString() : TruncateText(Detail, kDetailLength, true),
                   DetailID, 0, 0);
  } catch (const std::exception& E) {
    Log(QStringLiteral("SendAutomatedMessages"), QStringLiteral("Error: ") + ExceptionMessage(E));
    // The error is not passed on. RemovedByStopConditions still returns true, so the task is not
    // sent in this run.
    AddToHistoryEx(history, MemberID, address, -109, QStringLiteral("Unexpected error"), 0, 0, 0);
  }
}

// Copies what the sending needs out of the current row, which must still be the row of Index, so
// that SendGroup can work through the messages without the table.
TAutomatedSender::TPendingSend TAutomatedSender::PrepareAutomatedMessage(int Index) {
  TPendingSend p;
  p.Index = Index;
  p.Message.To = List(fDM, "SendCustomToRecip");
  p.Message.Cc = List(fDM, "SendCustomCCRecip");
  p.Message.Bcc = List(fDM, "SendCustomBCCRecip");
  p.Message.Attachments = List(fDM, "Attachments");
  p.Message.ExtraHeaders << AutoSubmittedHeaderLine(IsAutomatedReplyTask(Text(fDM, "TaskName")));
  ProfileOfTask(p.Profile);
  p.Message.Message = GetCurrentTaskMessage(fDM);
  p.Message.Sender = GetCurrentTaskSender(fDM);
  // A task without a sender of its own goes out under the address of its profile.
  if (!IsSmtpAddressAssigned(p.Message.Sender)) p.Message.Sender = p.Profile.GetSenderAddress();
  return p;
}

void TAutomatedSender::SendGroup(QList<TPendingSend>& Group) {
  // Counts the messages whose SendMessage has returned, so in the handler Group[sent] is the one
  // in hand. If the third of five raises, sent is 2: two are recorded, the third keeps its mark
  // and the last two are released.
  int sent = 0;
  // A message over the kept connection may have its server reply read with
  // the next one's (pipelining); the outcomes come in the order sent, to the
  // messages still without one, and all are in before the group ends.
  QList<TPendingSend*> late;
  bool lateFailure = false;
  struct TTake {
    TSendingModule& Module;
    // The callback captures locals of this method by reference, so it must be taken from the
    // module before they go.
    ~TTake() { Module.SetLateOutcomes(nullptr); }
  } take{fModule};
  fModule.SetLateOutcomes([&](bool Sent, const QString& Error) {
    if (late.isEmpty()) return;
    TPendingSend& p = *late.takeFirst();
    p.Ok = Sent;
    p.Error = Error;
    p.Finished = CurrentDateTime();
    lateFailure = lateFailure || !Sent;
  });
  try {
    for (TPendingSend& p : Group) {
      // Cleared so that LastError below can speak of this message alone.
      fModule.ClearLastError();
      if (p.Profile.GetSendingMethod() == kMethodOutlook) fUsedOutlook = true;
      SMTPConnect(p.Profile);
      p.Started = CurrentDateTime();
      p.Ok = fModule.SendMessage(p.Profile, p.Message);
      if (!p.Ok) p.Error = fModule.LastError();
      p.Finished = CurrentDateTime();
      // Ok is provisional while the server's reply is outstanding; the callback overwrites it
      // later. The pointer leads into Group, so the list must not be resized while late has
      // entries.
      if (p.Ok && fModule.OutcomeDue()) late << &p;
      ++sent;
      // A failure that arrived late is treated like one of the message at hand: the connection is
      // dropped and the next message opens a new one. The exchange clears the flag as it is
      // tested.
      if (!p.Ok || std::exchange(lateFailure, false)) SMTPDisconnect();
    }
    fModule.FlushOutcomes();
  } catch (...) {
    // Has to come before the resize, since late points into Group, and before the recording, which
    // needs the final outcomes.
    fModule.FlushOutcomes();
    // What went out is still recorded; the message in hand when the send
    // raised stays marked (it may have gone out), those after it are due again.
    const QList<TPendingSend> after = Group.mid(sent + 1);
    Group.resize(sent);
    RecordGroup(Group);
    Group.clear();
    ReleaseUnsent(after);
    throw;
  }
}

// These were marked but never handed to the module. LastError is one of the two values
// StartedWithoutOutcome judges by, and emptying it keeps the next run from taking them for
// messages that may have gone out.
void TAutomatedSender::ReleaseUnsent(const QList<TPendingSend>& Unsent) {
  if (Unsent.isEmpty()) return;
  TAutomatedUnit unit(fDM);
  for (const TPendingSend& p : Unsent)
    if (LocateSendTask(fDM, p.Index))
      EditRecord(Tasks(fDM), [](TLORNEXTable& Row) { SetTextField(Row, "LastError", QString()); });
  unit.Commit();
}

// RecordOutcomes opens no unit itself, so the main loop can join it with the marks of the next
// group. This wraps it for the places where the outcomes are committed on their own.
void TAutomatedSender::RecordGroup(const QList<TPendingSend>& Group) {
  if (Group.isEmpty()) return;
  TAutomatedUnit unit(fDM);
  RecordOutcomes(Group);
  unit.Commit();
}

void TAutomatedSender::RecordOutcomes(const QList<TPendingSend>& Group) {
  for (const TPendingSend& p : Group) {
    // A row deleted in the meantime is passed over; its message gets no history entry and is not
    // counted.
    if (!LocateSendTask(fDM, p.Index)) continue;
    RecordAutomatedMessage(p);
    // Located again because FinishTask edits or deletes whatever row is current.
    if (LocateSendTask(fDM, p.Index)) FinishTask(p.Ok);
  }
}

void TAutomatedSender::RecordAutomatedMessage(const TPendingSend& Sent) {
  const QString tag = QStringLiteral("_SendAutomatedMessage");
  const bool ok = Sent.Ok;
  const TSmtpAddress recipient = MakeSmtpAddressFromEmail(Sent.Message.To.value(0), false);
  const int member = Int(fDM, "CheckUserID");
  THistoryDataTable history(*fDM.tblHistory);
  TLORNEXTable& t = Tasks(fDM);
  EditRecord(t, [&](TLORNEXTable& Row) {
    Row.FieldByName("RecipientSent")->SetAsInteger(1);
    Row.FieldByName("RecipientSentSuccess")->SetAsInteger(ok ? 1 : 0);
    Row.FieldByName("RecipientSentFailure")->SetAsInteger(ok ? 0 : 1);
    if (!ok) Row.FieldByName("Status")->SetAsInteger(tsError);
    SetDateTimeField(Row, "SendingStartDate", Sent.Started);
    SetDateTimeField(Row, "SendingLastDate", Sent.Finished);
  });
  if (ok) {
    Log(tag, QStringLiteral("Message Sent"));
    ++fSent;
    const QString historyText = Text(fDM, "SchedMsgHistoryText");
    // A text of four characters or fewer writes no history entry; the message still counts in the
    // statistics.
    if (historyText.size() > 4) AddToHistoryEx(history, member, recipient, 3010, historyText, 0, 0, 0);
    // Dated by the end of the sending, since the recording may come a whole group later.
    RecordStatisticsEvent(fDM, kStatsAutomatedSent, 1, Sent.Finished);
  } else {
    Log(tag, QStringLiteral("Message Failed"));
    ++fFailed;
    AddToHistoryEx(history, member, recipient, 6001, TruncateText(Sent.Error, kDetailLength, true), 0, 0, 0);
    // A reason always replaces the run's mark, so the delayed task is tried again.
    DelayCurrentSendingTask(fDM, Sent.Error.trimmed().isEmpty() ? QStringLiteral("Message Failed") : Sent.Error);
  }
}

bool TAutomatedSender::ForwardMembersMessageToGroup() {
  try {
    SMTPDisconnect();
    TSendingProfile profile;
    ProfileOfTask(profile);
    if (profile.GetSendingMethod() == kMethodOutlook) fUsedOutlook = true;
    const int index = Int(fDM, "Index");
    const bool ok = SendBatchMessageTask(index, false);
    // The delay is written here just when no batch sender is installed; a failure of an installed
    // one adds nothing to the row at this point.
    if (!ok && !SendBatchMessageTaskInstalled() && LocateSendTask(fDM, index))
      DelayCurrentSendingTask(fDM, QStringLiteral("The batch sending of a task is not available."));
    return ok;
  } catch (const std::exception& E) {
    Log(QStringLiteral("ForwardMembersMessageToGroup"), QStringLiteral("Error: ") + ExceptionMessage(E));
    return false;
  }
}

void TAutomatedSender::SMTPConnect(TSendingProfile& Profile) {
  try {
    // Successive messages of one profile share the connection. Zero stands for no profile, so a
    // profile whose ID is 0 is never taken as connected.
    if (fConnectedProfile != 0 && Profile.ID == fConnectedProfile) return;
    SMTPDisconnect();
    const int method = Profile.GetSendingMethod();
    // The POP login has to precede the SMTP connection, because servers using this scheme accept
    // mail only after it.
    if (method == kMethodSmtp && Profile.SmtpSettings.Authentication == kPopBeforeSmtp &&
        !fModule.PopBeforeSmtp(Profile))
      throw EError(QStringLiteral("Unable to authenticate sending via POP"));
    if (Profile.UsesSmtpConnection()) {
      if (!fModule.Connect(Profile)) throw EError(fModule.LastError());
      fConnected = true;
    }
    // Set for methods without an SMTP connection too; fConnected alone tells whether there is
    // something to close.
    fConnectedProfile = Profile.ID;
  } catch (const std::exception& E) {
    // A failed connection is logged and not raised, leaving the outcome to the SendMessage that
    // follows. fConnectedProfile stays 0, so the next message tries to connect again.
    Log(QStringLiteral("_SMTPConnect"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
}

void TAutomatedSender::SMTPDisconnect() {
  try {
    if (fConnected) fModule.Disconnect();
  } catch (const std::exception& E) {
    Log(QStringLiteral("_SMTPDisconnect"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  // Cleared even when closing raised, so that a broken connection is not used again. The
  // destructor calls this too, which is why the error stops here.
  fConnected = false;
  fConnectedProfile = 0;
}
