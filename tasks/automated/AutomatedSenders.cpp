/*
 * Builds the automated messages for member events such as welcomes, acknowledgements,
 * confirmations, reminders and greetings. The senders fill a TQueuedMessage through shared
 * helpers, choose a template, and hand it to SendMessageFromFile or, for the two information
 * replies, to SendMessageNoFile. Where a template or setting shows that a message is not wanted,
 * several of them return true, so true does not prove that something was queued. Welcomes and
 * reminders additionally queue follow-ups from a schedule file. SendReminderMessage depends on the
 * current member and group records, so the order of its lookups matters.
 */
#include "tasks/automated/AutomatedSenders.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/EventCounts.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/GroupReports.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/Reminders.h"
#include "memberdb/dmML.h"
#include "foundation/LanguageCodes.h"
#include "messages/automated/AckTemplateFiles.h"
#include "tasks/automated/AutomatedMessageQueue.h"
#include "messages/automated/AutomatedMessageServices.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The message of a kind with the recipient's values filled in.
TQueuedMessage Base(const QString& TaskPrefix, const QString& FileName, const TSmtpAddress& Recipient) {
  TQueuedMessage m;
  m.TaskName = TaskPrefix + GetSmtpAddressEmail(Recipient);
  m.FileName = FileName;
  m.Recipient = Recipient;
  return m;
}

// An acknowledgement of a request: its outcome and processing summary.
TQueuedMessage Acknowledgement(const QString& TaskPrefix, const QString& FileName, const TSmtpAddress& Recipient,
                               bool Success, const QString& Result, const QString& ResultInEnglish, TDateTime Date,
                               const QStringList& ExtraFields, const QString& Language, const TQVTAddress& Member) {
  // The history code stays 0 here. A caller that sets none gets no history item and no sending log
  // entry for a queued message, though failures are still recorded.
  TQueuedMessage m = Base(TaskPrefix, FileName, Recipient);
  m.Success = Success;
  m.Result = Result;
  m.ResultInEnglish = ResultInEnglish;
  m.Date = Date;
  m.ExtraFields = ExtraFields;
  m.Language = Language;
  m.Member = Member;
  return m;
}

// From and profile of the named group: its reply address and its profile,
// else none and the automated messages' profile.
void UseGroupSender(TQueuedMessage& M, const QString& GroupName) {
  // Set first, so that the early return and a failed lookup both leave a usable profile.
  M.ProfileID = kAutomatedRoleProfileID;
  TdmML* dm = AutomatedMessageServices().Database();
  if (!dm || GroupName.trimmed().isEmpty()) return;
  try {
    M.From = GetGroupReplyAddress(*dm, GroupName.trimmed());
    M.ProfileID = GetGroupSendingProfileID(*dm, GroupName.trimmed(), kAutomatedRoleProfileID);
  } catch (const std::exception& e) {
    // A failed lookup is only logged; the message still goes out with whatever sender values were
    // set by then.
    AddToDebugLog(QStringLiteral("GroupSender"), QStringLiteral("Error: ") + ExceptionMessage(e));
  }
}

// A failure notice goes to Recipient only while the day's allowance lasts:
// the sender of a request can be forged.
bool NoticeAllowed(bool Success, const TSmtpAddress& Recipient) {
  // Success is tested first, so that confirmations of successful requests use up none of the
  // allowance.
  if (Success) return true;
  TdmML* dm = AutomatedMessageServices().Database();
  // Without an open database there is no folder to keep the count in, and the notice is allowed.
  return !dm || TakeNoticeAllowance(dm->DatabaseFolder(), GetSmtpAddressEmail(Recipient));
}

// Gives the address that receives copies of failure notices. An empty result, for a success or
// when none is set, means no copy.
QString FailureCopy(bool Success) {
  return Success ? QString() : AutomatedMessageServices().Settings().Automated.AcknowledgementFailureEmail.trimmed();
}

// Shared by the subscribe and unsubscribe confirmations, which differ in task name, template and
// history code.
bool SendDoubleOptRequest(const QString& TaskPrefix, int HistoryCode, const QString& FileName,
                          const TSmtpAddress& Recipient, const TQVTAddress& Member, bool Interactive, bool Reminder,
                          const QString& RequestTag, TDateTime Date, const QString& GroupName, const QStringList& ExtraFields,
                          const QString& Language) {
  // No template means that no confirmation is wanted, which is not a failure.
  if (FileName.isEmpty()) return true;
  TQueuedMessage m = Base(TaskPrefix, FileName, Recipient);
  UseGroupSender(m, GroupName);
  m.Member = Member;
  m.Interactive = Interactive;
  m.SubjectPrefix = Reminder ? QStringLiteral("REMINDER: ") : QString();
  // The tag goes into the subject and, as the result text, to the template's result fields. A tag
  // "A1" ends the subject with "  (QVT-ID:A1)", after the template's own subject.
  m.SubjectSuffix = QStringLiteral("  (QVT-ID:%1)").arg(RequestTag);
  m.Result = m.ResultInEnglish = RequestTag;
  m.Date = Date;
  m.GroupName = GroupName;
  m.ExtraFields = ExtraFields;
  m.Language = Language;
  m.HistoryCode = HistoryCode;
  m.HistoryDetail = GroupName;
  return SendMessageFromFile(m);
}

// The follow-ups of a welcome or reminder.
bool QueueFollowUps(const QString& SkdFile, const TQueuedMessage& Message) {
  if (SkdFile.isEmpty()) return true;
  TScheduledMessages s;
  s.Message = Message;
  s.Message.Success = true;
  // Copies belong to the first message and are not repeated with the follow-ups.
  s.Message.CcList.clear();
  s.Folder = GetGroupMessagesFolder(false);
  s.AllowResend = true;
  s.RequireMembership = false;
  return ProcessScheduledMessagesFile(SkdFile, s);
}

void AppendLine(const QString& FileName, const QString& Line, const QString& Header) {
  // Must be tested before the file is opened, because opening it for appending creates it and the
  // header would then never be written.
  const bool fresh = !SafeFileExists(FileName);
  QFile file(FileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
    AddToDebugLog(QStringLiteral("SendReminderMessage"), QStringLiteral("Cannot write ") + FileName);
    return;
  }
  // Header and line are collected and written in one call, so a new file gets both together.
  QByteArray bytes;
  if (fresh && !Header.isEmpty()) bytes += Header.toUtf8() + '\n';
  bytes += Line.toUtf8() + '\n';
  // Flushing here brings a write error to light while it can still be logged. It is not raised, so
  // that a full disk does not stop the reminder itself.
  if (file.write(bytes) != bytes.size() || !file.flush())
    AddToDebugLog(QStringLiteral("SendReminderMessage"), QStringLiteral("Cannot write ") + FileName);
}

void LogReminder(TdmML& DM, const QString& Text, const QString& CsvGroup, const QString& Email) {
  // Logging is optional; when it is off, neither file is created.
  if (!AutomatedMessageServices().Settings().ReminderLogging) return;
  const QString folder = IncludeTrailingSlash(DM.DatabaseFolder());
  const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
  AppendLine(folder + QStringLiteral("Reminders.txt"), today + QStringLiteral(": ") + Text, QString());
  // The three values are filled in by one call, so a "%1" inside a group name is kept as text and
  // not replaced by a later value.
  AppendLine(folder + QStringLiteral("Reminders.csv"), QStringLiteral("%1,%2,%3").arg(today, CsvGroup, Email),
             QStringLiteral("Date,Group,Email"));
}

// The member's last reminder: now, one more sent; for GroupID 0 or more on
// its membership of the group too.
void MarkReminderSent(TdmML& DM, int MemberID, int GroupID) {
  // The update works on the current member record, and queueing the messages may have moved it, so
  // the member is located again first.
  if (!LocateMemberID(DM, MemberID, true)) throw EError(QStringLiteral("MemberID lookup failure"));
  SetCurrentMemberLastReminder(DM, GroupID, true, 0, true);
}

}  // namespace

bool SendWelcomeMessage(const TSmtpAddress& Recipient, const QString& GroupName, const TQVTAddress& Member,
                        TDateTime Date, const QStringList& ExtraFields, const QString& Language) {
  // The task name starts with the group, so a group "News" gives "News Welcome Message to " and
  // the address.
  TQueuedMessage m = Base(GroupName + QStringLiteral(" Welcome Message to "), GetWelcomeMessageFileOfGroup(GroupName),
                          Recipient);
  UseGroupSender(m, GroupName);
  m.Member = Member;
  m.Date = Date;
  m.ExtraFields = ExtraFields;
  m.Language = Language;
  m.GroupName = GroupName;
  m.HistoryCode = 3003;
  m.HistoryDetail = GroupName;
  // A group without a welcome file passes this step as successful and can still have follow-ups.
  bool ok = m.FileName.isEmpty() || SendMessageFromFile(m);
  // The call stands to the left of && so that the follow-ups are queued even when the welcome
  // itself failed. The result is true only if both went well.
  ok = QueueFollowUps(GetDelayedWelcomeFileOfGroup(GroupName), m) && ok;
  return ok;
}

bool SendSubscribeAcknowledgement(const TSmtpAddress& Recipient, bool Success, const QString& Result,
                                  const QString& ResultInEnglish, TDateTime Date, const QString& GroupName,
                                  const QStringList& ExtraFields, const QString& Language, const TQVTAddress& Member) {
  const QString file = GetSubscribeAckFileOfGroup(GroupName);
  if (file.isEmpty()) return true;
  // Asked after the template check, so that a group without an acknowledgement does not use up the
  // recipient's allowance. A notice held back still returns true, since the request itself was
  // handled.
  if (!NoticeAllowed(Success, Recipient)) return true;
  TQueuedMessage m = Acknowledgement(QStringLiteral("Subscribe Acknowledgement to "), file, Recipient, Success, Result,
                                     ResultInEnglish, Date, ExtraFields, Language, Member);
  UseGroupSender(m, GroupName);
  m.GroupName = GroupName;
  m.HistoryCode = 3004;
  m.HistoryDetail = GroupName;
  // The copy address is filled for failed requests only; Queue drops it if it is the recipient's
  // own.
  m.CcList = FailureCopy(Success);
  return SendMessageFromFile(m);
}

bool SendUnsubscribeAcknowledgement(const TSmtpAddress& Recipient, bool Success, const QString& Result,
                                    const QString& ResultInEnglish, TDateTime Date, const QString& GroupName,
                                    const QStringList& ExtraFields, const QString& Language,
                                    const TQVTAddress& Member) {
  const QString file = GetUnsubscribeAckFileOfGroup(GroupName);
  if (file.isEmpty()) return true;
  if (!NoticeAllowed(Success, Recipient)) return true;
  TQueuedMessage m = Acknowledgement(QStringLiteral("Unsubscribe Acknowledgement to "), file, Recipient, Success,
                                     Result, ResultInEnglish, Date, ExtraFields, Language, Member);
  // No history code is set, unlike for the subscribe acknowledgement, so Queue writes neither
  // history nor a sending log entry when this goes out.
  UseGroupSender(m, GroupName);
  m.GroupName = GroupName;
  m.CcList = FailureCopy(Success);
  return SendMessageFromFile(m);
}

bool SendEmailUpdateAcknowledgement(const TSmtpAddress& Recipient, const TSmtpAddress& OtherAddress, bool Success,
                                    TDateTime Date, const QStringList& ExtraFields, const QString& Language,
                                    const TQVTAddress& Member, const QString& ResultInEnglish, const QString& Result) {
  // The setting is looked at before the allowance, which is therefore not touched while these
  // acknowledgements are off.
  if (!AutomatedMessageServices().Settings().Automated.ModifyAcknowledgement) return true;
  if (!NoticeAllowed(Success, Recipient)) return true;
  TQueuedMessage m = Acknowledgement(QStringLiteral("Email Update Acknowledgement to "), GetModifyMessageFile(),
                                     Recipient, Success, Result, ResultInEnglish, Date, ExtraFields, Language, Member);
  // No group is involved in an address change, so the message keeps the default profile and no
  // sender address of its own.
  m.HistoryCode = 3005;
  QStringList copies;
  if (!FailureCopy(Success).isEmpty()) copies << FailureCopy(Success);
  // The other address of the change gets a copy, whether the update succeeded or not, so both
  // addresses hear of it. CcList wants one address per line, hence the line feed in the join.
  if (!GetSmtpAddressEmail(OtherAddress).trimmed().isEmpty()) copies << GetSmtpAddressText(OtherAddress);
  m.CcList = copies.join(QLatin1Char('\n'));
  return SendMessageFromFile(m);
}

bool SendVacationAcknowledgement(const TSmtpAddress& Recipient, bool Success, const QString& Result,
                                 const QString& ResultInEnglish, TDateTime Date, const QStringList& ExtraFields,
                                 const QString& Language, const TQVTAddress& Member) {
  // Has no allowance check, no failure copy and no history code; just the outcome and the texts
  // vary.
  const TQueuedMessage m = Acknowledgement(QStringLiteral("Vacation Acknowledgement to "), GetVacationModeMessageFile(),
                                           Recipient, Success, Result, ResultInEnglish, Date, ExtraFields, Language,
                                           Member);
  return SendMessageFromFile(m);
}

bool SendSendingFailureAdvisory(const TSmtpAddress& Recipient, const QString& Result, const QString& ResultInEnglish) {
  // This message always reports a failure, so it always counts against the recipient's allowance.
  if (!NoticeAllowed(false, Recipient)) return true;
  TQueuedMessage m = Base(QStringLiteral("Sending Failure Advisory to "), GetUnforwardableMessageFile(), Recipient);
  m.Success = false;
  m.Result = Result;
  m.ResultInEnglish = ResultInEnglish;
  m.CcList = FailureCopy(false);
  return SendMessageFromFile(m);
}

bool SendSubscribeDoubleOptInRequest(const QString& FileName, const TSmtpAddress& Recipient, const TQVTAddress& Member,
                                     bool Interactive, bool Reminder, const QString& RequestTag, TDateTime Date,
                                     const QString& GroupName, const QStringList& ExtraFields,
                                     const QString& Language) {
  // 7000 is the history code for a subscribe confirmation; its unsubscribe counterpart below uses
  // 7001.
  return SendDoubleOptRequest(QStringLiteral("Subscribe Double Opt-in Confirmation to "), 7000, FileName, Recipient,
                              Member, Interactive, Reminder, RequestTag, Date, GroupName, ExtraFields, Language);
}

bool SendUnsubscribeDoubleOptInRequest(const QString& FileName, const TSmtpAddress& Recipient,
                                       const TQVTAddress& Member, bool Interactive, bool Reminder, const QString& RequestTag,
                                       TDateTime Date, const QString& GroupName, const QStringList& ExtraFields,
                                       const QString& Language) {
  return SendDoubleOptRequest(QStringLiteral("Unsubscribe Double Opt-in Confirmation to "), 7001, FileName, Recipient,
                              Member, Interactive, Reminder, RequestTag, Date, GroupName, ExtraFields, Language);
}

// Throws when the member cannot be found, and returns quietly when no reminder is due: invalid
// address, unknown group, no reminder file, or default reminders switched off. In those cases the
// member is not marked as reminded.
void SendReminderMessage(int MemberID, int GroupID) {
  TdmML* dm = AutomatedMessageServices().Database();
  if (!dm || !LocateMemberID(*dm, MemberID, true)) throw EError(QStringLiteral("MemberID lookup failure"));
  // Address, member record and language are all read from the record just located, so they must be
  // taken before anything moves the table.
  const TSmtpAddress recipient = GetCurrentMemberAddress(*dm);
  if (!IsValidAutomatedRecipient(recipient)) return;
  const QString email = GetSmtpAddressEmail(recipient);

  TQueuedMessage m = Base(QStringLiteral("Reminder Message to "), QString(), recipient);
  m.Member = GetCurrentMemberAddressRecord(*dm);
  m.Language = LanguageCodeToName(dm->tblMain->FieldByName("Language")->AsString());
  m.Date = CurrentDateTime();
  m.HistoryCode = 3011;
  QString followUps;
  // A GroupID of 0 or more asks for that group's reminder, a negative one for the default
  // reminder.
  if (GroupID >= 0) {
    // Makes the group current, which the file lookup on the next line relies on.
    if (!LocateGroupByID(*dm, GroupID, false)) return;
    m.FileName = GetReminderFileOfCurrentGroup();
    if (m.FileName.isEmpty()) return;
    const QString group = GetGroupName(*dm->tblGroups, GroupID, false);
    LogReminder(*dm, QStringLiteral("\"%1\" reminder sent to %2").arg(group, email), group, email);
    UseGroupSender(m, group);
    m.GroupName = group;
    m.HistoryDetail = group;
    followUps = GetGroupDelayedReminderFileName(GroupID, false);
  } else {
    // Tested before the log line is written, so a reminder that is switched off leaves no trace in
    // the log files.
    if (!AutomatedMessageServices().Settings().Automated.SendReminderForUnassignedGroups) return;
    LogReminder(*dm, QStringLiteral("Default reminder sent to %1").arg(email), QStringLiteral("<DEFAULT>"), email);
    m.FileName = GetDefaultReminderMessageFile();
    followUps = GetDefaultDelayedReminderFile();
  }
  // The results of both calls are not used: the follow-ups are queued and the member is marked
  // whatever they return. Failures show in the history items Queue writes.
  SendMessageFromFile(m);
  QueueFollowUps(followUps, m);
  // Any negative group ID is passed on as -1, which leaves the group membership alone.
  MarkReminderSent(*dm, MemberID, GroupID >= 0 ? GroupID : -1);
}

bool SendBirthdayGreeting(const TSmtpAddress& Recipient, const TQVTAddress& Member, const QString& Language,
                          TDateTime Date, const QStringList& ExtraFields) {
  // If the template's name contains "Birthday.qvt", Queue marks the task as time-sensitive.
  TQueuedMessage m = Base(QStringLiteral("Birthday Greeting to "), GetBirthdayMessageFile(), Recipient);
  m.Member = Member;
  m.Language = Language;
  // The date given here is what the template's date field shows; the installed hook passes the
  // member's birthday.
  m.Date = Date;
  m.ExtraFields = ExtraFields;
  m.HistoryCode = 3008;
  return SendMessageFromFile(m);
}

bool SendGroupInformation(const TSmtpAddress& Recipient, const QString& Groups) {
  TdmML* dm = AutomatedMessageServices().Database();
  const QString email = GetSmtpAddressEmail(Recipient);
  // An administrator of the groups gets the subject of a processed command, with the group names
  // in it; others get a general one.
  const QString subject = AutomatedMessageServices().IsRemoteAdminAddress(email, Groups)
                              ? QStringLiteral("Quorvant Processing Success: GroupInfo ") + Groups
                              : QStringLiteral("Your Group Information Request");
  TQueuedMessage m = Base(QStringLiteral("Group Information Advisory to "), QString(), Recipient);
  try {
    // Without a database, or when the report fails, the reply is still sent with an empty result.
    m.Result = dm ? GetGroupInfoText(*dm, Groups, true) : QString();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SendGroupInformation"), QStringLiteral("Error: ") + ExceptionMessage(e));
  }
  m.HistoryCode = 3000;
  m.HistoryDetail = Groups;
  m.GroupName = Groups;
  // The body is just the result field, so the report enters as a merged value and not as template
  // text. The in-place mode also means that the history item is written without a sending log
  // entry.
  return SendMessageNoFile(MakeTextXMessage(subject, QStringLiteral("%Result%"), QString(), false), m);
}

bool SendSubscriptionInformation(const TSmtpAddress& Recipient, const QString& Groups) {
  TQueuedMessage m = Base(QStringLiteral("Subscription Information Advisory to "), QString(), Recipient);
  // The services supply the finished text, and it reaches the body through the result field as in
  // the group reply.
  m.Result = AutomatedMessageServices().SubscriptionInformationText(GetSmtpAddressEmail(Recipient), Groups);
  m.HistoryCode = 3001;
  m.HistoryDetail = Groups;
  m.GroupName = Groups;
  return SendMessageNoFile(
      MakeTextXMessage(QStringLiteral("Your Subscription Information Request"), QStringLiteral("%Result%"), QString(),
                       false),
      m);
}
