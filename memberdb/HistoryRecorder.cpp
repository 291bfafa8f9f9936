/*
 * Writes history rows and keeps a member's counters in step with them. The general, group and
 * message functions choose codes and details and end in AddToHistoryEx, which appends the row and
 * logs failures instead of passing them on. AddMemberHistoryItem also advances the member's
 * counters, which can add a response row and a statistics event. History is a side record here, so
 * a caller's work goes on when a row cannot be stored.
 */
#include "memberdb/HistoryRecorder.h"

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/TextRoutines.h"
#include "foundation/TextSplitting.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/HistoryServices.h"

namespace {

constexpr const char* LogTag = "AddToHistoryEx";
constexpr int FirstResponseEvent = 11;
constexpr int ResponseReceived = 8003;

void LogFailure(const char* Tag, const std::exception& e) {
  AddToDebugLog(Tag, "ERROR: " + QString::fromUtf8(e.what()));
}

// Whether an event of the code can change a member's counters: it does so
// on counters where every condition of a change holds.
bool MayChangeCounters(int Code) {
  TMemberCounters counters;
  counters.AdminSentDate = 2;  // a newer administrator message than the last response
  // The probe event is dated 3, after the message date 2, and uses response method 3. The answer
  // only saves reading the member record for codes without effect; AddMemberHistoryItem decides
  // again with the real counters and method.
  const TCounterAdvance advance = AdvanceMemberCounters(counters, Code, 3, 3);
  return advance.Changed() || advance.ResponseRow;
}

int GroupIDOfName(const QString& Name) { return HistoryServices().GroupID(Name.trimmed()); }

}  // namespace

THistoryRow MakeHistoryRow(int UserID, const TSmtpAddress& Address, int HistoryCode, const QString& Detail,
                           int DetailID, int MessageID, TDateTime Date) {
  THistoryRow row;
  row.Date = DateOrNow(Date, 0);
  row.UserID = UserID;
  row.Email = GetSmtpAddressEmail(Address);
  row.HistoryCode = HistoryCode;
  // These two codes are interchangeable on input: the e-mail decides which is stored, so
  // hcOtherCustomerHistory without an address becomes hcOtherHistory. Other codes are kept.
  if (HistoryCode == hcOtherHistory || HistoryCode == hcOtherCustomerHistory)
    row.HistoryCode = row.Email.isEmpty() ? hcOtherHistory : hcOtherCustomerHistory;
  row.Detail = Detail;
  row.DetailID = DetailID;
  row.MessageID = MessageID;
  return row;
}

void AddToHistoryEx(THistoryTable& Table, int UserID, const TSmtpAddress& Address, int HistoryCode,
                    const QString& Detail, int DetailID, int MessageID, TDateTime Date) {
  try {
    // A closed table, code 0 or disabled history means no row and no log entry. Negative codes
    // pass, as AddMemberForwardHistory needs for -115.
    if (!Table.IsOpen() || HistoryCode == 0 || HistoryServices().HistoryDisabled()) return;
    const THistoryRow row = MakeHistoryRow(UserID, Address, HistoryCode, Detail, DetailID, MessageID, Date);
    AddToDebugLog(LogTag, QString("%1 (%2): %3, %4")
                              .arg(row.Email, QString::number(UserID), QString::number(row.HistoryCode), Detail));
    if (HistoryServices().DeepLogging())
      AddToDebugLog(LogTag, GetHistoryItemText(Address, row.HistoryCode, Detail, true, MessageID, DetailID));
    Table.AppendRow(row);
  } catch (const std::exception& e) {
    LogFailure(LogTag, e);
  }
}

void AddToHistory(THistoryTable& Table, const TSmtpAddress& Address, int HistoryCode, const QString& Detail,
                  int DetailID, int MessageID, TDateTime Date) {
  AddToHistoryEx(Table, 0, Address, HistoryCode, Detail, DetailID, MessageID, Date);
}

void AddToGeneralHistory(THistoryTable& Table, int HistoryCode, const QString& Detail, int DetailID, int MessageID,
                         TDateTime Date) {
  AddToHistoryEx(Table, 0, EmptySmtpAddress(), HistoryCode, Detail, DetailID, MessageID, Date);
}

void AddMemberHistoryItem(THistoryTable& Table, TMemberCounterRecord& Member, int UserID, const TSmtpAddress& Address,
                          TDateTime Date, int HistoryCode, const QString& Detail, int DetailID, int MessageID,
                          bool InEdit) {
  // The row comes first and its failure is contained, so the counters advance even when no row was
  // stored, for instance with history disabled.
  AddToHistoryEx(Table, UserID, Address, HistoryCode, Detail, DetailID, MessageID, Date);
  if (!MayChangeCounters(HistoryCode)) return;
  bool editing = false;
  try {
    const TDateTime when = DateOrNow(Date, 0);
    TMemberCounters counters = Member.ReadCounters();
    // Taken before AdvanceMemberCounters updates the counters in place, so the response row names
    // the administrator message stored before this event.
    const int adminMessage = counters.AdminSentMsgID;
    const TCounterAdvance advance =
        AdvanceMemberCounters(counters, HistoryCode, when, HistoryServices().ResponseMethod());
    // Tested apart from Changed, because a response row can be due when no counter changes.
    if (advance.ResponseRow)
      AddToHistoryEx(Table, UserID, Address, ResponseReceived, QString(), 0, adminMessage, when);
    if (!advance.Changed()) return;
    // Without InEdit the caller already holds the record in edit mode: the values are only written
    // into it, and the caller's own post stores them.
    if (InEdit) {
      Member.Edit();
      // Set only once Edit has succeeded, so the handler cancels an edit opened here and never the
      // caller's.
      editing = true;
    }
    Member.WriteCounters(counters);
    if (InEdit) Member.Post();
    // The record is posted by now, so a failure in the statistics call must not lead to a Cancel.
    editing = false;
    if (advance.FirstResponse) HistoryServices().RecordStatisticsEvent(FirstResponseEvent, 1, when);
  } catch (const std::exception& e) {
    if (editing) {
      // A failing Cancel is swallowed so that the first error is the one logged.
      try {
        Member.Cancel();
      } catch (const std::exception&) {
      }
    }
    LogFailure("AddMemberHistoryItem", e);
  }
}

void AddGroupHistoryItem(THistoryTable& Table, int GroupID, int HistoryCode, const QString& Detail,
                         const TSmtpAddress& Address, int MessageID, TDateTime Date) {
  // The group ID is stored as the row's DetailID, and an ID of 0 or less writes nothing.
  if (GroupID > 0) AddToHistoryEx(Table, 0, Address, HistoryCode, Detail, GroupID, MessageID, Date);
}

void AddToGroupsHistory(THistoryTable& Table, const QString& Groups, int HistoryCode, const QString& Detail,
                        const TSmtpAddress& Address, int MessageID, TDateTime Date) {
  // AddToHistoryEx handles its own errors, so this catches a failed split or group lookup; the
  // groups after that point get no row.
  try {
    QStringList names;
    SplitToList(names, Groups, ',', false, false, true);
    for (const QString& name : names)
      AddGroupHistoryItem(Table, GroupIDOfName(name), HistoryCode, Detail, Address, MessageID, Date);
  } catch (const std::exception& e) {
    LogFailure("AddToGroupsHistory", e);
  }
}

void AddMessageSentHistory(THistoryTable& Table, const QString& Detail, const QString& Groups, int DetailID,
                           int MessageID, bool IsCampaign) {
  AddToGeneralHistory(Table, IsCampaign ? 6003 : 6000, Detail, DetailID, MessageID, 0);
  // A campaign to "News,Staff" gives one 6003 row and a 6002 row for each group known; other
  // messages use 6000 and 6020.
  AddToGroupsHistory(Table, Groups, IsCampaign ? 6002 : 6020, QString(), EmptySmtpAddress(), MessageID, 0);
}

void AddMemberForwardHistory(THistoryTable& Table, int Count, const QString& Groups, const QString& Subject,
                             const TSmtpAddress& Address) {
  if (Count < 0) {
    AddToHistory(Table, Address, -115, "Unexpected error", 0, 0, 0);
  } else if (Count == 0) {
    // DetailID holds the group's ID only when a single group is named; a list with a comma gets
    // -1.
    const int group = Groups.contains(',') ? -1 : GroupIDOfName(Groups);
    AddToHistory(Table, Address, 5003, MakeHistoryDetail(Groups, Subject), group, 0, 0);
  } else {
    // Here DetailID is the recipient count: 25 recipients in "News,Staff" give a 5004 row with 25,
    // then a 5008 row per known group whose detail starts with the sender's address.
    AddToHistory(Table, Address, 5004, MakeHistoryDetail(Groups, Subject), Count, 0, 0);
    AddToGroupsHistory(Table, Groups, 5008, MakeHistoryDetail(GetSmtpAddressEmail(Address), Subject), Address, 0, 0);
  }
}

QString MakeHistoryDetail(const QString& Prefix, const QString& Text) {
  // Only Text is shortened; the prefix stays whole, so a long group list can make the detail
  // exceed 60 characters.
  return Prefix + "~" + TruncateText(Text, 60, true);
}
