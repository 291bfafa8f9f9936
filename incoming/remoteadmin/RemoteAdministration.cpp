#include "incoming/remoteadmin/RemoteAdministration.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/LogSecrets.h"
#include "foundation/MailRoutines.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/XMessage.h"
#include "incoming/MimeMessage.h"
#include "incoming/classify/CommandParser.h"
#include "incoming/remoteadmin/RemoteAdminAddresses.h"
#include "incoming/retrieval/MessageState.h"
#include "memberdb/EventCounts.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupReports.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberEvents.h"
#include "memberdb/MemberGroupChanges.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/SendRights.h"
#include "memberdb/dmML.h"
#include "tasks/automated/AutomatedMessageQueue.h"

namespace {

const QString kTag = QStringLiteral("PerformRemoteAdminCommand");
const QString kBreak = QStringLiteral("\r\n");
constexpr int kRemoteImportSource = 112;
constexpr int kRemoteGroupChangeSource = 118;
constexpr int kHistorySuccess = 1006;
constexpr int kHistoryFailure = -117;
// Command messages are remembered this long; an older one is refused.
constexpr double kCommandRetentionDays = 30;
// Wrong passwords from one sender in a day after which it gets no answers.
constexpr int kMaxWrongPasswordsPerDay = 3;
const QString kCommandEvent = QStringLiteral("command");
const QString kWrongPasswordEvent = QStringLiteral("wrong-password");

void Log(const QString& Text) { AddToDebugLog(kTag, Text); }

QString NotAvailable(const char* Service) {
  return QStringLiteral("%1 is not available in this version of the program").arg(QLatin1String(Service));
}

// A group list as the replies tell it.
QString GroupsText(const QString& Groups) {
  const QString g = Groups.trimmed();
  if (IsAllGroupsName(g, true)) return QStringLiteral("all groups");
  return (g.contains(u',') ? QStringLiteral("the groups, ") : QStringLiteral("the group, ")) + g;
}

// The message subject without the command word, the group and the password word.
QString ForwardedSubject(const QString& Subject) {
  static const QRegularExpression password(QStringLiteral("(PW:|PASSWORD:)[^ ]*"),
                                           QRegularExpression::CaseInsensitiveOption);
  QString s = Subject;
  s.remove(password);
  QStringList words = s.split(u' ', Qt::SkipEmptyParts);
  words = words.mid(2);
  return words.join(u' ').trimmed();
}

// One command from its checks to its reply.
class TCommandRun {
public:
  TCommandRun(TRemoteAdminProgram& Program, TdmML& DM, const TRemoteAdminRequest& R)
      : fProgram(Program), fDM(DM), fR(R), fSettings(Program.Settings()),
        fWord(GetRemoteAdminCommandName(R.Number)), fSender(CleanEmailAddress(R.ProcessAddress.Email)),
        fParameter(R.Parameter.trimmed()), fTarget(CleanEmailAddress(R.Address)) {}

  TRemoteAdminResult Run();

private:
  bool Checked();
  bool Execute();
  // Why a command of a message is refused without any answer: the message
  // ran before, its date is outside the remembered days, or the sender
  // guessed the password too often today. '' when it may run.
  QString Unanswered(TEventCounts& Events, TDateTime Now) const;
  // The message's Message-ID, else a digest of what it says.
  QString MessageKey() const;
  bool Fail(const QString& Text) {
    fLastError = Text;
    return false;
  }
  bool Refuse(const QString& Reply) {
    fOwnReply = Reply;
    return false;
  }
  QString Description() const;
  QString SuccessText() const;
  TSmtpAddress TargetAddress() const { return MakeSmtpAddressFromEmail(fTarget, fSettings.FixNameCasing); }
  bool TargetIsMember() { return !fTarget.isEmpty() && LocateMemberByEmail(fDM, TargetAddress(), 2, true); }
  QString NotFound() const { return QStringLiteral("%1 was not found in the mailing list").arg(fTarget); }
  void WriteHistory(bool Success);
  bool SendReply(bool Success, const QString& Description, const QString& Reply);

  TRemoteAdminProgram& fProgram;
  TdmML& fDM;
  const TRemoteAdminRequest& fR;
  TRemoteAdminSettings fSettings;
  QString fWord, fSender, fParameter, fTarget;
  QString fOwnReply, fLastError;
  int fCount = 0;
  QString fBackupAddress, fStatus, fFieldText;
  bool fNoReply = false;
  bool fWrongPassword = false;
};

QString TCommandRun::MessageKey() const {
  const TMessageState& m = *fR.Message;
  const QString id = m.Mime ? m.Mime->Header(QStringLiteral("Message-ID")).trimmed() : QString();
  if (!id.isEmpty()) return id;
  QCryptographicHash digest(QCryptographicHash::Sha256);
  for (const QString& part : {m.Sender.Email, m.Subject, QString::number(m.MessageDate, 'f', 6), m.BodyLines.join(u'\n')})
    digest.addData((part + QChar(0)).toUtf8());
  return QStringLiteral("digest:") + QString::fromLatin1(digest.result().toHex());
}

QString TCommandRun::Unanswered(TEventCounts& Events, TDateTime Now) const {
  if (Events.Count(kWrongPasswordEvent, fSender, Now, 1) >= kMaxWrongPasswordsPerDay)
    return QStringLiteral("%1 gave a wrong password too often today").arg(fSender);
  if (fR.Message->MessageDate < Now - kCommandRetentionDays || fR.Message->MessageDate > Now + 1)
    return QStringLiteral("the date of the command message lies outside the last %1 days").arg(kCommandRetentionDays);
  if (Events.Count(kCommandEvent, MessageKey(), Now, kCommandRetentionDays) > 0)
    return QStringLiteral("the command message was processed before (%1)").arg(MessageKey());
  return QString();
}

QString TCommandRun::Description() const {
  // Blanks join only the parts given: the description is also the reply's subject.
  QString d = fWord;
  const bool byAddress = fR.Number == 14 || fR.Number == 15;
  if (!byAddress && !fParameter.isEmpty()) d += u' ' + fParameter;
  if ((byAddress || fR.Number == 16 || fR.Number == 17) && !fTarget.isEmpty()) d += u' ' + fTarget;
  return d;
}

QString TCommandRun::SuccessText() const {
  const QString groups = GroupsText(fParameter);
  const QString body = fR.BodyLines.join(kBreak);
  const auto addresses = [&](const char* Done) {
    return (fCount == 1 ? QStringLiteral("Success: %1 address was %2") : QStringLiteral("Success: %1 addresses were %2"))
               .arg(fCount)
               .arg(QLatin1String(Done)) +
           kBreak + QStringLiteral("Addresses:") + kBreak + body;
  };
  switch (fR.Number) {
    case 2: return addresses("subscribed");
    case 3: return addresses("unsubscribed");
    case 4: return addresses("processed as undeliverable");
    case 5: return QStringLiteral("Success: Created %1").arg(groups);
    case 6: return QStringLiteral("Success: Locked %1").arg(groups);
    case 7: return QStringLiteral("Success: Unlocked %1").arg(groups);
    case 8: return QStringLiteral("Success: Enabled member sending to %1").arg(groups);
    case 9: return QStringLiteral("Success: Disabled member sending to %1").arg(groups);
    case 10: return fStatus;
    case 11:
      return fBackupAddress.isEmpty() ? QStringLiteral("Success: Backed up the database to file")
                                      : QStringLiteral("Success: Backed up database and sent to %1").arg(fBackupAddress);
    case 12:
    case 13: return QStringLiteral("Success: Sent message to %1").arg(GroupsText(fParameter.section(u' ', 0, 0)));
    case 14: return QStringLiteral("Success: Enabled sending rights for the member, %1").arg(fTarget);
    case 15: return QStringLiteral("Success: Disabled sending rights for the member, %1").arg(fTarget);
    case 16: return QStringLiteral("Success: Added %1 as a permitted Admin address for %2").arg(fTarget, groups);
    case 17: return QStringLiteral("Success: Removed %1 as a permitted Admin address for %2").arg(fTarget, groups);
    case 18: return QStringLiteral("Success: Set field of member, %1: %2").arg(fTarget, fFieldText);
    case 19: return QStringLiteral("Success: Deleted pending messages of member, %1").arg(fTarget);
    case 20:
      return (fCount == 1 ? QStringLiteral("Success: 1 command line was processed")
                          : QStringLiteral("Success: %1 command lines were processed").arg(fCount)) +
             kBreak + QStringLiteral("Script:") + kBreak + body;
    case 21: return QStringLiteral("Success: Response recorded for member, %1").arg(fTarget);
    case 22: return QStringLiteral("Success: Read recorded for member, %1").arg(fTarget);
    case 23: return QStringLiteral("Success: Set group membership of %1 to %2").arg(fTarget, groups);
    case 24: return QStringLiteral("Success: Added %1 to %2").arg(fTarget, groups);
    case 25: return QStringLiteral("Success: Removed %1 from %2").arg(fTarget, groups);
    default: return QString();
  }
}

// The password, the sender's permission and the arguments.
bool TCommandRun::Checked() {
  const int n = fR.Number;
  if (!fR.FromAdministrator) {
    const QString set = fSettings.Commands.RemoteAdminCommandsPassword.trimmed();
    const QString given = fR.Password.trimmed();
    // Without a password anybody could forge a permitted sender.
    if (set.isEmpty())
      return Refuse(QStringLiteral(
          "ERROR: Remote Admin Commands are refused until the administrator of the mailing list sets a password for them"));
    if (given.isEmpty())
      return Refuse(QStringLiteral("ERROR: Remote Admin Commands require a password to be specified in the format, "
                                   "Password:MyPassword (where MyPassword is the password specified by the "
                                   "administrator)"));
    if (!SameRemoteAdminPassword(given, set)) {
      fWrongPassword = true;
      return Refuse(QStringLiteral("ERROR: The password given is not the correct password for Remote Admin Commands"));
    }
    const TRemoteAdminAddresses permitted(fDM, fSettings.Addresses, fSettings.Commands.RemoteAdminCommandsAdminGroup,
                                          true);
    if (n == 4) {
      if (!permitted.IsPermittedForAnyGroup(fSender))
        return Refuse(QStringLiteral("ERROR: %1 is not an address that is permitted to send Remote Admin Commands")
                          .arg(fSender));
    } else if (n == 5 || n == 20) {
      if (!permitted.IsPermittedForAllGroups(fSender))
        return Refuse(
            QStringLiteral("ERROR: %1 is not an address that is permitted to create groups using Remote Admin Commands")
                .arg(fSender));
    } else {
      const QString groups = (n == 12 || n == 13) ? fParameter.section(u' ', 0, 0) : fParameter;
      if (!permitted.IsAdminForGroup(fSender, groups))
        return Refuse(IsAllGroupsName(groups, true)
                          ? QStringLiteral("ERROR: %1 is not an address that is permitted to send Remote Admin "
                                           "Commands for All Groups")
                                .arg(fSender)
                          : QStringLiteral("ERROR: %1 is not an address that is permitted to send Remote Admin "
                                           "Commands for the group, %2")
                                .arg(fSender, groups));
    }
  }
  if (n >= 14 && n <= 19 && fTarget.isEmpty())
    return Refuse(QStringLiteral("ERROR: This command requires you to specify an email address (e.g. %1 ")
                      .arg(fWord) +
                  QStringLiteral("member@example.com)"));
  const QString group = (n == 12 || n == 13) ? fParameter.section(u' ', 0, 0) : fParameter;
  const bool needsGroup = n == 2 || (n >= 5 && n <= 9) || n == 12 || n == 13;
  if (needsGroup && group.isEmpty())
    return Refuse((n == 12 || n == 13)
                      ? QStringLiteral("ERROR: This command requires you to specify a group (e.g. %1 Group_Name "
                                       "Subject of Message)")
                            .arg(fWord)
                      : QStringLiteral("ERROR: This command requires you to specify a group (e.g. %1 Group_Name)")
                            .arg(fWord));
  const bool singleGroup = (n >= 1 && n <= 3) || (n >= 6 && n <= 9) || n == 12 || n == 13 || n == 16 || n == 17;
  if (singleGroup && !group.isEmpty() && !group.contains(u',') && !IsAllGroupsName(group, true) &&
      !SupportedGroup(fDM, group))
    return Refuse(QStringLiteral("ERROR: \"%1\" is not a group of this mailing list").arg(group));
  if ((n >= 2 && n <= 4) || n == 20) {
    bool any = false;
    for (const QString& l : fR.BodyLines) any = any || !l.trimmed().isEmpty();
    if (!any) return Refuse(QStringLiteral("ERROR: You have not specified any addresses to process in the message body"));
  }
  return true;
}

bool TCommandRun::Execute() {
  const int n = fR.Number;
  const TSmtpAddress sender = fR.ProcessAddress;
  QString error, report;
  switch (n) {
    case 1:
      if (!fProgram.ExportMailingList(IsAllGroupsName(fParameter, true) ? QString() : fParameter, sender, error))
        return Fail(error);
      fNoReply = true;
      return true;
    case 2:
    case 3:
    case 4: {
      if (fR.FromAdministrator) return Fail(QStringLiteral("Unsupported command in XScript!"));
      const int action = n == 2 ? 1 : n == 3 ? -1 : 9;
      QStringList lines;
      for (const QString& l : fR.BodyLines)
        if (!l.trimmed().isEmpty()) lines << l.trimmed();
      return fProgram.ProcessAddressLines(action, fParameter, lines, sender, fR.Silent, fCount, error) || Fail(error);
    }
    case 5: {
      // A group of the list that exists already is not created again: that counts as a failure.
      QStringList lines;
      bool all = true;
      for (const QString& piece : fParameter.split(u',')) {
        const QString name = piece.trimmed();
        if (name.isEmpty()) continue;
        if (GroupExists(fDM, name, false)) {
          lines << QStringLiteral("ERROR: Unable to create the group, %1: Group, %1, already exists").arg(name);
          all = false;
          continue;
        }
        all = RemoteCreateGroups(fDM, name, report) && all;
        lines << report;
      }
      return all || Refuse(lines.join(kBreak));
    }
    case 6:
    case 7:
      if (RemoteSetGroupsLocked(fDM, fParameter, n == 6, report)) return true;
      return Refuse(report.startsWith(QLatin1String("ERROR: ")) ? report : QStringLiteral("ERROR: ") + report);
    case 8:
    case 9:
      if (RemoteSetGroupsMemberSending(fDM, fParameter, n == 8, report)) return true;
      return Refuse(report.startsWith(QLatin1String("ERROR: ")) ? report : QStringLiteral("ERROR: ") + report);
    case 10:
      if (!fProgram.StatusReport(fStatus, error)) return Fail(error);
      return true;
    case 11:
      if (!fProgram.BackUpMailingList(fBackupAddress, error)) return Fail(error);
      fNoReply = !fBackupAddress.isEmpty() && SameEmailAddress(fBackupAddress, fSender);
      return true;
    case 12:
    case 13: {
      if (!fR.Message) return Fail(QStringLiteral("Cannot get message details"));
      const QString subject = ForwardedSubject(fR.Message->Subject);
      if (subject.isEmpty())
        return Fail(QStringLiteral("This command requires you to specify a group (e.g. %1 Group_Name Subject of Message)")
                        .arg(fWord));
      return fProgram.ForwardToGroup(*fR.Message, fParameter.section(u' ', 0, 0), subject,
                                     n == 12 ? QStringLiteral("D") : QStringLiteral("S"), error) ||
             Fail(error);
    }
    case 14:
    case 15:
      if (!TargetIsMember()) return Fail(NotFound());
      return SetSendRightsOfAddress(fDM, TargetAddress(), n == 14) || Fail(LastAddressChangeError());
    case 16: {
      QStringList list = fSettings.Addresses;
      if (!AddRemoteAdminAddress(fDM, list, fTarget, fParameter, -1, error)) {
        Log(QStringLiteral("Error: ") + error);
        return Refuse(QStringLiteral(
            "ERROR: The command could not be processed. You may have specified an invalid group"));
      }
      return fProgram.SetPermittedAddresses(list, error) || Fail(error);
    }
    case 17: {
      QStringList list = fSettings.Addresses;
      const bool removed = RemoveRemoteAdminAddress(fDM, list, fTarget, fParameter, error);
      if (list != fSettings.Addresses && !fProgram.SetPermittedAddresses(list, report)) return Fail(report);
      return removed || Refuse(error);
    }
    case 18: {
      if (!fParameter.contains(u'='))
        return Refuse(QStringLiteral("ERROR: The command could not be processed. This command needs to be in the "
                                     "format: SetMemberField EMAIL_ADDRESS FIELD=NEW_VALUE"));
      const QString name = fParameter.section(u'=', 0, 0).trimmed();
      const QString value = fParameter.section(u'=', 1).trimmed();
      const QString field = GetMainFieldNameFromDisplayName(name);
      if (name.isEmpty() || !IsKnownFieldName(fDM, field))
        return Refuse(QStringLiteral("ERROR: The command could not be processed. You have not specified a valid field"));
      if (!TargetIsMember()) return Fail(NotFound());
      fFieldText = name + u'=' + value;
      return UpdateFieldOfAddress(fDM, TargetAddress(), field, value) || Fail(LastAddressChangeError());
    }
    case 19:
      if (!TargetIsMember())
        return Refuse(QStringLiteral("ERROR: The command could not be processed. The member could not be found"));
      return fProgram.DeleteMessagesOfMember(TargetAddress(), error) || Fail(error);
    case 20: {
      if (fR.FromAdministrator) return Fail(QStringLiteral("Aargh, Inception!"));
      QStringList lines;
      for (const QString& l : fR.BodyLines)
        if (!l.trimmed().isEmpty()) lines << l.trimmed();
      fCount = int(lines.size());
      return fProgram.RunScript(lines, error) || Fail(error);
    }
    case 21:
    case 22:
      if (!TargetIsMember()) return Fail(NotFound());
      if (n == 21) return RecordMemberResponse(fDM, TargetAddress(), fParameter, 0, &error) || Fail(error);
      return RecordReadReceipt(fDM, TargetAddress(), fParameter, 0, 0) || Fail(NotFound());
    case 23:
    case 24:
    case 25: {
      if (!TargetIsMember()) return Fail(NotFound());
      const int mode = n == 23 ? gcSetExactly : n == 24 ? gcAdd : gcRemove;
      const bool removedList = n == 24 || fSettings.AddGroupChangesToRemovedList;
      // The administrator's change reaches locked groups too.
      return ChangeCurrentMemberGroups(fDM, mode, fParameter, MakeTildeTag(kRemoteGroupChangeSource, fSender), false,
                                       true, 0, true, QString(), removedList) ||
             Fail(QStringLiteral("The group membership could not be changed"));
    }
    default:
      return Fail(QStringLiteral("Unknown command"));
  }
}

void TCommandRun::WriteHistory(bool Success) {
  try {
    THistoryDataTable history(*fDM.tblHistory);
    const TSmtpAddress sender = MakeSmtpAddressFromEmail(fSender, false);
    const int member = GetMemberIDOfAddress(fDM, sender);
    const int code = Success ? kHistorySuccess : kHistoryFailure;
    const QString detail =
        Success ? fParameter : fParameter + u'~' + (fLastError.isEmpty() ? fOwnReply : fLastError);
    if (member >= 0) AddToHistoryEx(history, member, sender, code, detail, fR.Number, 0, 0);
    else AddToHistory(history, sender, code, detail, fR.Number, 0, 0);
  } catch (const std::exception& e) {
    Log(QStringLiteral("Error: ") + ExceptionMessage(e));
  }
}

bool TCommandRun::SendReply(bool Success, const QString& Description, const QString& Reply) {
  const TSmtpAddress to = MakeSmtpAddressFromEmail(fSender, false);
  TQueuedMessage m;
  m.TaskName = QStringLiteral("Remote Admin Command acknowledgement to ") + fSender;
  m.Recipient = to;
  m.Result = QStringLiteral("Processed remote admin command: \"%1\"").arg(Description) + kBreak + kBreak + Reply;
  m.CcList = fSettings.Commands.RemoteAdminCommandsCcAddress.trimmed();
  const QString subject =
      (Success ? QStringLiteral("Quorvant Processing Success: ") : QStringLiteral("Quorvant Processing ERROR: ")) +
      Description;
  return SendMessageNoFile(MakeTextXMessage(subject, QStringLiteral("%Result%"), QString(), false), m);
}

TRemoteAdminResult TCommandRun::Run() {
  TRemoteAdminResult out;
  out.Description = Description();
  TEventCounts events(TEventCounts::FileNameInFolder(fDM.DatabaseFolder()));
  const TDateTime now = CurrentDateTime();
  // The limits guard against mail from anyone: they hold for commands of a message.
  const bool fromMail = !fR.FromAdministrator && fR.Message;
  if (fromMail) {
    const QString refusal = Unanswered(events, now);
    if (!refusal.isEmpty()) {
      // A guessing sender was logged once when it reached the limit; its further tries are details.
      const bool guessing = events.Count(kWrongPasswordEvent, fSender, now, 1) >= kMaxWrongPasswordsPerDay;
      AddToDebugLog(kTag, QStringLiteral("Refused, no reply: ") + refusal, !guessing);
      out.Reply = QStringLiteral("ERROR: ") + refusal;
      out.Handled = true;
      return out;
    }
    events.Add(kCommandEvent, MessageKey(), now);
  }
  bool ok = false;
  try {
    ok = Checked() && Execute();
  } catch (const std::exception& e) {
    fLastError = ExceptionMessage(e);
    ok = false;
  }
  if (fromMail && fWrongPassword) {
    events.Add(kWrongPasswordEvent, fSender, now);
    if (events.Count(kWrongPasswordEvent, fSender, now, 1) == kMaxWrongPasswordsPerDay)
      Log(QStringLiteral("Error: %1 wrong passwords from %2 today; its commands get no answer until tomorrow")
              .arg(kMaxWrongPasswordsPerDay)
              .arg(fSender));
  }
  if (ok) out.Reply = SuccessText();
  else if (!fOwnReply.isEmpty()) out.Reply = fOwnReply;
  else if (!fLastError.isEmpty()) out.Reply = QStringLiteral("ERROR: ") + fLastError;
  else out.Reply = QStringLiteral("ERROR: The command could not be processed");
  if (ok && out.Reply.isEmpty()) out.Reply = QStringLiteral("Success: The command was processed successfully");
  out.Success = ok;
  Log(QStringLiteral("%1: %2").arg(out.Description, out.Reply));
  if (fR.FromAdministrator) return out;
  WriteHistory(ok);
  out.Handled = true;
  if (ok && fNoReply) return out;
  if (!fR.MayAnswer) {
    Log(QStringLiteral("No reply: the message must not be answered automatically"));
    return out;
  }
  if (fromMail && !ok && !TakeNoticeAllowance(fDM.DatabaseFolder(), fSender)) return out;
  out.Answered = SendReply(ok, out.Description, out.Reply);
  if (!out.Answered) Log(QStringLiteral("Error: the reply could not be queued"));
  return out;
}

TRemoteAdminProgram* gProgram = nullptr;
TServiceHook<int(TdmML&, const TRemoteAdminAddressLines&)> gAddressImport("SetRemoteAdminAddressImportHook",
                                                                          "the import of remote address lines");
TServiceHook<int(TdmML&, const QStringList&)> gScript("SetRemoteAdminScriptHook", "the remote command script");

}  // namespace

bool TRemoteAdminProgram::ExportMailingList(const QString&, const TSmtpAddress&, QString& Error) {
  Error = NotAvailable("The export of the mailing list");
  return false;
}
bool TRemoteAdminProgram::ProcessAddressLines(int Action, const QString& Group, const QStringList& Lines,
                                              const TSmtpAddress& Sender, bool Silent, int& Count, QString& Error) {
  TdmML* dm = gAddressImport.Provided() ? Database() : nullptr;
  if (!dm) {
    Error = NotAvailable("The processing of addresses");
    return false;
  }
  TRemoteAdminAddressLines l;
  l.Action = Action;
  l.Group = Group;
  l.Lines = Lines;
  l.ProgressCaption = QStringLiteral("Processing Addresses in Remote Command");
  l.SourceTag = MakeTildeTag(kRemoteImportSource, CleanEmailAddress(Sender.Email));
  l.Acknowledge = !Silent;
  Count = gAddressImport(*dm, l);
  if (Count >= 0) return true;
  Count = 0;
  Error = QStringLiteral("The addresses could not be processed");
  return false;
}
bool TRemoteAdminProgram::StatusReport(QString&, QString& Error) {
  Error = NotAvailable("The status report");
  return false;
}
bool TRemoteAdminProgram::BackUpMailingList(QString&, QString& Error) {
  Error = NotAvailable("The backup of the mailing list");
  return false;
}
bool TRemoteAdminProgram::ForwardToGroup(const TMessageState&, const QString&, const QString&, const QString&,
                                         QString& Error) {
  Error = NotAvailable("The forwarding of messages to a group");
  return false;
}
bool TRemoteAdminProgram::DeleteMessagesOfMember(const TSmtpAddress& Member, QString& Error) {
  TdmML* dm = Database();
  if (!dm) {
    Error = QStringLiteral("No database is open");
    return false;
  }
  if (DeletePendingTasksOfAddress(*dm, Member)) return true;
  Error = QStringLiteral("The member could not be found");
  return false;
}
bool TRemoteAdminProgram::RunScript(const QStringList& Lines, QString& Error) {
  TdmML* dm = gScript.Provided() ? Database() : nullptr;
  if (!dm) {
    Error = NotAvailable("The command script");
    return false;
  }
  if (gScript(*dm, Lines) >= 0) return true;
  Error = QStringLiteral("The command script could not be processed");
  return false;
}

void SetRemoteAdminAddressImportHook(std::function<int(TdmML&, const TRemoteAdminAddressLines&)> Hook) {
  gAddressImport.Set(std::move(Hook));
}
void SetRemoteAdminScriptHook(std::function<int(TdmML&, const QStringList&)> Hook) { gScript.Set(std::move(Hook)); }

bool SameRemoteAdminPassword(const QString& Given, const QString& Set) {
  const QByteArray a = Given.toUtf8(), b = Set.toUtf8();
  const qsizetype n = std::max(a.size(), b.size());
  unsigned diff = unsigned(a.size() ^ b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? uchar(a[i]) : 0, y = i < b.size() ? uchar(b[i]) : 0;
    diff |= unsigned(x ^ y);
  }
  return diff == 0 && !Set.isEmpty();
}

TRemoteAdminResult RunRemoteAdminCommand(TRemoteAdminProgram& Program, const TRemoteAdminRequest& Request) {
  const bool allowed = Request.FromAdministrator || Program.Settings().Commands.AllowRemoteAdminCommands;
  if (!allowed || GetRemoteAdminCommandName(Request.Number).isEmpty()) {
    Log(QStringLiteral("Remote Admin Commands are not allowed"));
    return {};
  }
  TdmML* dm = Program.Database();
  if (!dm) {
    Log(QStringLiteral("Error: no database is open"));
    return {};
  }
  AddLogSecret(Program.Settings().Commands.RemoteAdminCommandsPassword);
  TCommandRun run(Program, *dm, Request);
  return run.Run();
}

void InstallRemoteAdminServices(TRemoteAdminProgram* Program) {
  gProgram = Program;
  if (!Program) {
    SetRemoteAdminCommandHook({});
    return;
  }
  SetRemoteAdminCommandHook([](const TRemoteAdminRequest& R) {
    if (!gProgram) return false;
    const TRemoteAdminResult r = RunRemoteAdminCommand(*gProgram, R);
    return r.Success || r.Handled;
  });
}
