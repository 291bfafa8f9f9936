/*
 * Turns a prepared message into a posted sending task. Most entry points adjust a TQueuedMessage
 * and hand it to Queue, which checks the recipient, loads and personalizes the text, posts the row
 * and then records history. SendMessageNoFile_ALT goes to WriteTaskRow directly and so skips the
 * personalization and the records. ProcessScheduledMessagesFile calls Queue once per usable
 * section and feeds the first task ID back in, so that the later messages join the same task. The
 * database and settings come from the shared automated-message services.
 */
#include "tasks/automated/AutomatedMessageQueue.h"

#include <QLocale>
#include <QRegularExpression>

#include <memory>

#include "foundation/AsciiCase.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/AddressValidation.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "messages/DelayedMessages.h"
#include "messages/MessageFile.h"
#include "messages/MessageIniFile.h"
#include "messages/PersonalizationTemplate.h"
#include "messages/RandomField.h"
#include "messages/RecipientFieldValues.h"
#include "messages/automated/AutomatedMessageServices.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskWriters.h"

namespace {

constexpr int kAutomatedMessageType = 3;
constexpr int kAutomatedSendLogType = 4;

// Throws instead of returning null, so callers use it inside their try block and turn a closed
// list into an ordinary False result.
TdmML& OpenDatabase() {
  TdmML* dm = AutomatedMessageServices().Database();
  if (!dm || !dm->tblSendTasks) throw EError(QStringLiteral("No mailing list is open"));
  return *dm;
}

// The history item for the recipient; nothing without an open database.
void AddRecipientHistory(const TSmtpAddress& Recipient, int Code, const QString& Detail, TDateTime Date,
                         int DetailID = 0, int MessageID = 0) {
  TdmML* dm = AutomatedMessageServices().Database();
  // Returning quietly matters to the catch blocks that call this: the error they handle may be the
  // one OpenDatabase threw because no list is open.
  if (!dm || !dm->tblHistory) return;
  AddToMemberHistory(*dm, Recipient, Code, Detail, Date, DetailID, MessageID);
}

QString BareEmail(const QString& Entry) {
  // Takes what lies between the first "<" and the last ">", so "Name <x>" gives "x". Without a
  // proper pair of brackets the whole entry counts as the address.
  const qsizetype open = Entry.indexOf(u'<');
  const qsizetype close = Entry.lastIndexOf(u'>');
  return (open >= 0 && close > open ? Entry.mid(open + 1, close - open - 1) : Entry).trimmed();
}

// The copy lines without empty ones and without the recipient's own address.
QStringList CopyList(const QString& CcList, const QString& RecipientEmail) {
  QStringList list;
  // Splitting on runs of CR and LF accepts either line ending and drops blank lines in between.
  for (const QString& line : CcList.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
    const QString entry = line.trimmed();
    // The comparison uses the bare address and ignores case, while the list keeps the entry with
    // its display name. Entries that repeat one another are kept.
    if (entry.isEmpty() || SameText(BareEmail(entry), RecipientEmail)) continue;
    list << entry;
  }
  return list;
}

// A birthday template is recognized by its file name, a backup mail by its subject prefix. The
// second test also works for in-place messages, because SendMessageNoFile puts the whole subject
// into SubjectPrefix.
bool IsTimeSensitive(const TQueuedMessage& M) {
  return (!M.InPlace && M.FileName.contains(QStringLiteral("Birthday.qvt"), Qt::CaseInsensitive)) ||
         M.SubjectPrefix.contains(QStringLiteral("Back up of mailing list"), Qt::CaseInsensitive);
}

// Appends, fills and posts the automated task row.
int WriteTaskRow(TdmML& DM, const TQueuedMessage& M, const TXMessage& Message, int ProfileID,
                 const QStringList& Attachments, const QStringList& To, const QStringList& Cc, bool TimeSensitive) {
  TLORNEXTable& t = *DM.tblSendTasks;
  // The new row stays in edit state while the three or four groups of fields are set. If one of
  // them throws, the row is cancelled before the error goes on, so that the shared table is not
  // left with a half-filled record.
  t.Append();
  try {
    SetSendTaskGeneralFields(DM, M.TaskName, M.TaskID, kAutomatedMessageType, ProfileID, M.From,
                             TimeSensitive ? tcSendNowTimeSensitive : tcSendNow, QString());
    SetSendTaskMessageFields(DM, Message, &Attachments, M.DeleteAttachments, false, QString(), false, nullptr,
                             nullptr, QString(), QString());
    const QStringList none;
    SetSendTaskRecipientFields(DM, 1, GetSmtpAddressText(M.Recipient), &To, &Cc, &none, -1, QString());
    // With ScheduleDate at 0 this is skipped, and the resend days, member check and stop
    // conditions in M then have no effect. The history text goes into the row for code 3010 only,
    // the one ProcessScheduledMessagesFile sets.
    if (M.ScheduleDate > 0)
      SetSendTaskScheduleFields(DM, M.AutoResendDays, M.CheckUserID, M.CheckUserGroup, M.ScheduleDate,
                                M.StopConditions, M.HistoryCode == 3010 ? M.HistoryDetail : QString());
  } catch (...) {
    t.Cancel();
    throw;
  }
  // A TaskID of 0 asks for a new ID; a positive one makes the row join that task. The ID returned
  // is what callers pass back in for the next message.
  return PostNewSendTask(DM, M.TaskID);
}

// Runs the numbered steps in order and stops at the first that fails, so one attempt gets one
// refusal item. For example, an address that is on the never-send list and is also invalid is
// recorded as 6001, not 6004.
bool Queue(const TQueuedMessage& M, int* TaskID) {
  const QString tag = QStringLiteral("_SendMessageFromFile");
  const QString email = GetSmtpAddressEmail(M.Recipient).trimmed().toLower();
  const TAutomatedMessageSettings settings = AutomatedMessageServices().Settings();

  // 1. The never-send list.
  if (IsEmailInList(email, settings.NeverSendDomains_Automated)) {
    AddToDebugLog(tag, QStringLiteral("Address in never send list: ") + email);
    // Refusal is the default: without Interactive there is nobody to ask, and only an explicit Yes
    // lets the message through. An answer of No is recorded in the history just like an automatic
    // refusal.
    bool send = false;
    if (M.Interactive)
      send = ShowUserMessage(TMessageKind::Question,
                             QStringLiteral("The address, %1, is listed in your Never Send list. Are you sure you "
                                            "want to send this message?")
                                 .arg(email),
                             TMessageButtons::YesNo) == TMessageAnswer::Yes;
    if (!send) {
      AddRecipientHistory(M.Recipient, 6001, QStringLiteral("Address in never send list"), 0);
      return false;
    }
  }
  // 2.
  const bool timeSensitive = IsTimeSensitive(M);
  AddToDebugLog(tag, QStringLiteral("Task: ") + M.TaskName);
  // 3. The template.
  if (!M.InPlace && !SafeFileExists(M.FileName)) {
    // An empty file name means that no template is set for this kind of message, so it gives False
    // without a history item or a dialog. A name whose file is missing is reported.
    if (!M.FileName.isEmpty()) {
      AddRecipientHistory(M.Recipient, -114, M.FileName, 0);
      if (M.Interactive)
        ShowUserMessage(TMessageKind::Error,
                        QStringLiteral("Sending of an automated e-mail to %1 failed because the following message "
                                       "file could not be found:")
                                .arg(GetSmtpAddressText(M.Recipient)) +
                            QStringLiteral("\n\n") + M.FileName);
    }
    return false;
  }
  // 4. The address.
  if (!IsValidAutomatedRecipient(M.Recipient)) {
    AddRecipientHistory(M.Recipient, 6004, QString(), 0);
    if (M.Interactive)
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("Sending of an automated e-mail to %1 failed because the e-mail address does not "
                                     "appear to be valid.")
                          .arg(GetSmtpAddressText(M.Recipient)));
    return false;
  }

  // From here on, exceptions from the database, the template or the merge end in the handler
  // below, which logs them, writes history -100 and returns False.
  try {
    TdmML& dm = OpenDatabase();
    // 5. The message.
    TXMessage message;
    QStringList attachments;
    QString dateFormat = settings.PersonalizationCustomDateFormat;
    QString currentYear = settings.PersonalizationCustomDateCurrentYearText;
    QString prefix = M.SubjectPrefix, suffix = M.SubjectSuffix;
    if (M.InPlace) {
      // Prefix and suffix together are the complete subject here. They are cleared next because
      // step 7 puts them around the subject again: a prefix "Hello" would otherwise come out as
      // "HelloHello".
      message = MakeXMessage(prefix + suffix, M.Body, M.PlainBody, M.IsHTML, QString(), false);
      prefix.clear();
      suffix.clear();
    } else {
      bool customizedPlain = false;
      QString basePath;
      if (!LoadMessageFromFile(M.FileName, message, customizedPlain, basePath, &attachments, dateFormat, currentYear,
                               true, true)) {
        AddToDebugLog(tag, QStringLiteral("Message file not loaded or inactive: ") + M.FileName);
        // An inactive template counts as switched off, so it leaves a debug log line but no
        // history item.
        return false;
      }
    }
    message.CharSet = AutomatedMessageServices().CheckCharSetValid(message.CharSet);

    // 6. Profile, sender and signature.
    ResetRandomFieldValue();
    TSendingProfile profile;
    SendingProfiles().ProfileByID(M.ProfileID, kAutomatedRoleProfileID, profile);
    // This changes the sender seen by the personalization and, through it, the merged text. The
    // task row is given M.From and M.ProfileID separately, so changes to the local profile do not
    // reach it.
    if (!GetSmtpAddressEmail(M.From).trimmed().isEmpty()) profile.SenderAddress = M.From;
    TSendingSignature signature;
    if (profile.Signature > 0) SendingProfiles().GetSignature(profile.Signature, signature, false);
    const TSmtpAddress sender = profile.SenderAddress;

    // 7. Personalization: each text as what it is.
    const QStringList* extra = M.ExtraFields.isEmpty() ? nullptr : &M.ExtraFields;
    const bool memberFields = settings.AlwaysReadPersonalizationFieldsFromDB;
    // Binds everything that stays the same for this recipient, so that the calls below differ only
    // in the text, its target and the signature. Target tells the merge whether it fills a
    // subject, HTML, plain text or a file path.
    const auto personalize = [&](const QString& Text, TMergeTarget Target, const QString& Signature) {
      QString result;
      PersonalizeForAddress(Text, Target, M.Recipient, M.Member, M.Language, M.Success, M.Result, M.ResultInEnglish,
                            M.GroupName, M.Date, extra, sender, Signature, dateFormat, currentYear, memberFields,
                            result);
      return result;
    };
    const QString plainSignature = signature.GetText(false, false, QString(), 0);
    const QString htmlSignature = signature.GetText(true, false, QString(), 0);
    // The prefix and suffix are joined on before the merge, so placeholders in them are filled as
    // well. The subject must be finished here because the HTML title below is taken from it.
    message.Subject = personalize(prefix + message.Subject + suffix, TMergeTarget::Subject, plainSignature);
    const QString body = message.Body;
    message.Body = message.IsHTML ? personalize(body, TMergeTarget::Html, htmlSignature)
                                  : personalize(body, TMergeTarget::PlainText, plainSignature);
    message.PlainTextBody = personalize(message.PlainTextBody, TMergeTarget::PlainText, plainSignature);
    if (message.IsHTML) {
      // After the merge, so that the subject's text is never merged again.
      static const QRegularExpression emptyTitle(QStringLiteral("<TITLE>\\s*</TITLE>"),
                                                 QRegularExpression::CaseInsensitiveOption);
      message.Body.replace(emptyTitle,
                           QStringLiteral("<TITLE>") + EscapeHtmlText(message.Subject) + QStringLiteral("</TITLE>"));
    }

    // 8. Recipients and attachments.
    const QStringList to{GetSmtpAddressText(M.Recipient)};
    const QStringList cc = CopyList(M.CcList, email);
    // An extra attachment that does not exist is left out without an error, and the message still
    // goes.
    if (!M.AttachmentFile.isEmpty() && SafeFileExists(M.AttachmentFile)) attachments << M.AttachmentFile;
    // A placeholder needs a percent sign on both sides. "Offer %Date%.pdf" has two and starts the
    // merge, "100%.pdf" has one and does not. Once one name qualifies, the whole list goes through
    // the merge.
    bool anyField = false;
    for (const QString& a : attachments) anyField = anyField || a.count(u'%') >= 2;
    if (anyField)
      for (QString& a : attachments) a = personalize(a, TMergeTarget::FilePath, QString());

    // 9. The task row.
    const int id = WriteTaskRow(dm, M, message, M.ProfileID, attachments, to, cc, timeSensitive);
    // The ID is handed out as soon as the row is posted, before the history and log are written.
    if (TaskID) *TaskID = id;

    // 10. History and the sending log.
    if (M.HistoryCode >= 1) {
      // A scheduled message is recorded under its due time, not under the time of queueing.
      const TDateTime when = M.ScheduleDate > 0 ? M.ScheduleDate : CurrentDateTime();
      int messageID = 0;
      if (M.LogToSendLog && settings.Automated.LogAutomatedMessages && dm.tblSendLog) {
        const TSendLogMessage logged{message.Subject, message.Body, message.PlainTextBody, message.IsHTML};
        // The log entry must come first, because its ID goes into the history item as a link. It
        // stays 0 when nothing was logged, and a negative result is also turned into 0.
        messageID = std::max(0, dm.AddToSendLog(false, kAutomatedSendLogType, M.From, to.first(), QString(), 1,
                                                logged, false, QString(), when, &attachments, QString()));
      }
      int detailID = 1;
      // The detail ID is the group's ID, or 0 without a group or when the name is not found. Code
      // 6000 keeps the fixed value 1.
      if (M.HistoryCode != 6000)
        detailID = M.GroupName.isEmpty() ? 0
                                         : std::max(0, GetGroupID(*dm.tblGroups, M.GroupName, false, true, false));
      AddRecipientHistory(M.Recipient, M.HistoryCode, M.HistoryDetail, when, detailID, messageID);
    }
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    AddRecipientHistory(M.Recipient, -100, ExceptionMessage(e), 0);
    return false;
  }
}

}  // namespace

bool IsValidAutomatedRecipient(const TSmtpAddress& Recipient) {
  // A blank address is refused before the settings are read or a validator is built.
  if (GetSmtpAddressEmail(Recipient).trimmed().isEmpty()) return false;
  const TAutomatedMessageSettings settings = AutomatedMessageServices().Settings();
  return TAddressValidation(AutomatedMessageServices().Database(), settings.AddressRules)
      .CheckEmailAddress(Recipient, false, QString(), QString());
}

bool DoSendMessageFromFile(const TQueuedMessage& Message, int* TaskID) { return Queue(Message, TaskID); }

// The argument is a copy, so the resets below do not touch the caller's message, which the senders
// use again for the follow-ups. They also keep schedule values left in that message from reaching
// the task row.
bool SendMessageFromFile(TQueuedMessage Message) {
  AddToDebugLog(QStringLiteral("SendMessageFromFile"),
                QStringLiteral("Start: File: ") + Message.FileName + QStringLiteral(" (") + Message.TaskName +
                    QStringLiteral(")"));
  Message.LogToSendLog = true;
  Message.ScheduleDate = 0;
  Message.CheckUserID = 0;
  Message.CheckUserGroup = 0;
  Message.TaskID = 0;
  Message.StopConditions = TStopDeliveryConditions{};
  Message.AutoResendDays = 0;
  Message.InPlace = false;
  return Queue(Message, nullptr);
}

bool SendMessageNoFile(const TXMessage& Message, TQueuedMessage Arguments) {
  Arguments.InPlace = true;
  // Queue builds an in-place subject from prefix plus suffix, so the whole subject travels as the
  // prefix. A prefix or suffix the caller had set is replaced.
  Arguments.SubjectPrefix = Message.Subject;
  Arguments.SubjectSuffix.clear();
  Arguments.Body = Message.Body;
  Arguments.PlainBody = Message.PlainTextBody;
  Arguments.IsHTML = Message.IsHTML;
  Arguments.Success = true;
  Arguments.Interactive = false;
  Arguments.LogToSendLog = false;
  // A date of 0 also makes WriteTaskRow skip the member check and resend fields, which is why
  // those need no reset here.
  Arguments.ScheduleDate = 0;
  Arguments.TaskID = 0;
  return Queue(Arguments, nullptr);
}

bool SendMessageNoFile_ALT(const QString& TaskName, const TXMessage& Message, const TSmtpAddress& Recipient,
                           int ProfileID, const TSmtpAddress& Sender, const QStringList& Attachments,
                           bool DeleteAttachments, const QStringList& ExtraRecipients, const QString& CcList) {
  const QString tag = QStringLiteral("SendMessageNoFile_ALT");
  AddToDebugLog(tag, QStringLiteral("Task: ") + TaskName);
  // Declared outside the try block so that the handler records its history item for the address
  // really used, which may be the replacement.
  TSmtpAddress recipient = Recipient;
  if (!IsValidAutomatedRecipient(recipient) && !ExtraRecipients.isEmpty())
    SetSmtpAddressText(recipient, ExtraRecipients.first());
  try {
    if (!IsValidAutomatedRecipient(recipient)) {
      AddRecipientHistory(recipient, 6004, QString(), 0);
      return false;
    }
    TdmML& dm = OpenDatabase();
    // Carries just the values WriteTaskRow reads. The schedule date stays 0, so the task is due at
    // once.
    TQueuedMessage m;
    m.TaskName = TaskName;
    m.Recipient = recipient;
    m.From = Sender;
    m.DeleteAttachments = DeleteAttachments;
    QStringList to{GetSmtpAddressText(recipient)};
    // Starts at 1 because the first entry serves as the replacement for an invalid Recipient. With
    // an invalid Recipient and the extras B, C and D, the list becomes B, C, D and B does not
    // appear twice.
    for (qsizetype i = 1; i < ExtraRecipients.size(); ++i)
      if (!ExtraRecipients[i].trimmed().isEmpty()) to << ExtraRecipients[i].trimmed();
    TXMessage message = Message;
    message.CharSet = AutomatedMessageServices().CheckCharSetValid(message.CharSet);
    WriteTaskRow(dm, m, message, ProfileID, Attachments, to, CopyList(CcList, GetSmtpAddressEmail(recipient)), false);
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    AddRecipientHistory(recipient, -100, ExceptionMessage(e), 0);
    return false;
  }
}

bool ProcessScheduledMessagesFile(const QString& FileName, const TScheduledMessages& Schedule) {
  const QString tag = QStringLiteral("ProcessScheduledMessagesFile");
  const TQueuedMessage& base = Schedule.Message;
  // A missing file or an unusable address means there is nothing to queue, which counts as success
  // and leaves no history item.
  if (!SafeFileExists(FileName) || !IsValidAutomatedRecipient(base.Recipient)) return true;
  try {
    TdmML& dm = OpenDatabase();
    QStringList sections;
    if (!Schedule.OnlySection.isEmpty())
      sections << Schedule.OnlySection;
    else
      sections = OpenMessageIniFile(FileName)->ReadSections();

    int groupID = base.GroupName.isEmpty() ? 0 : std::max(0, GetGroupID(*dm.tblGroups, base.GroupName, false, true, false));
    const int memberID = std::max(0, GetMemberIDOfAddress(dm, base.Recipient));
    // A missing membership does not stop the messages. They are still queued, but with 0 as the
    // group to check.
    if (Schedule.RequireMembership && (memberID == 0 || (groupID > 0 && !LocateMemberGroupLink(dm, memberID, groupID))))
      groupID = 0;

    QString listName;
    TStopDeliveryConditions stop;
    TDateTime lastUsed = 0;
    bool delayGeneration = false;
    int profile = 0;
    LoadDelayedMessageTaskSettings(FileName, listName, stop, false, lastUsed, delayGeneration, profile);
    const QString historyName = listName.isEmpty() ? QStringLiteral("Delayed Message") : listName;

    // taskID stays 0 until the first message is posted, and queued counts successes for the
    // numbering below.
    int taskID = 0, queued = 0;
    // Read once, so that all delays count from the same moment however long the loop takes.
    const TDateTime now = CurrentDateTime();
    for (const QString& section : sections) {
      // Declared inside the loop so that a section starts from these defaults and not from the
      // values of the section before.
      int delayHours = 1, resendDays = 0;
      QString messageFile;
      if (SameText(section, QStringLiteral("Global_Settings"))) continue;
      if (!LoadDelayedMessageTask(FileName, section, delayHours, false, messageFile, resendDays)) continue;
      // When the stored path does not exist, the same file name is tried in the schedule's folder.
      // If it is missing there too, Queue records the failure.
      if (!SafeFileExists(messageFile))
        messageFile = IncludeTrailingSlash(Schedule.Folder) + ExtractFileName(messageFile);
      // Dates count in days, so hours are divided by 24: a delay of 36 hours adds 1.5 days. The
      // divisor must stay a floating-point number, or the part of a day would be lost.
      const TDateTime when = Schedule.FixedDate > 0 ? Schedule.FixedDate : now + delayHours / 24.0;
      TQueuedMessage m = base;
      m.TaskName = QStringLiteral("Scheduled message to ") + GetSmtpAddressEmail(base.Recipient);
      m.FileName = messageFile;
      m.Interactive = false;
      m.HistoryCode = 3010;
      // The first message has the plain name and later ones a number: "Delayed Message", then
      // "Delayed Message 2". Sections that fail to queue use up no number.
      m.HistoryDetail = queued == 0 ? historyName : historyName + u' ' + QLocale().toString(queued + 1);
      m.LogToSendLog = true;
      m.ScheduleDate = when;
      m.CheckUserID = memberID;
      m.CheckUserGroup = groupID;
      m.TaskID = taskID;
      m.StopConditions = stop;
      m.AutoResendDays = Schedule.AllowResend ? resendDays : 0;
      m.InPlace = false;
      // The merged date is the due time, because the text is personalized now but read after
      // delivery.
      m.Date = when;
      int id = 0;
      // A message that fails has been recorded by Queue already; the loop goes on and the final
      // result stays true. If the first one fails, taskID is still 0 and the next message starts
      // the new task.
      if (Queue(m, &id)) {
        if (taskID < 1) taskID = id;
        ++queued;
      }
    }
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    AddRecipientHistory(base.Recipient, -107, ExceptionMessage(e), 0);
    return false;
  }
}
