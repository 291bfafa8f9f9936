/*
 * Decides whether a fetched message is meant for a group, finds the destination groups, checks the
 * sender's rights and either forwards the message or refuses it. The retrieval pipeline enters
 * through the two handlers installed at the end, which fetch the database and settings afresh for
 * each call. ForwardMailMessage then runs one TForwarding per message, whose checks go from
 * automatic mail over group and rights to the administrator's question. A refusal is written to
 * the history before the optional warning to the sender, and a true result means that the message
 * was forwarded or the warning was sent.
 */
#include "incoming/membersmail/MembersMessages.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/ServiceRegistry.h"
#include "incoming/AutoReplyGuard.h"
#include "incoming/MimeMessage.h"
#include "incoming/retrieval/MessageState.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/SendRights.h"
#include "memberdb/dmML.h"
#include "messages/automated/AckStrings.h"
#include "tasks/automated/AutomatedSenders.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

TServiceHook<std::optional<bool>(TMemberMessageConfirmation&)> gConfirmation(
    "SetMemberMessageConfirmationHook", "the forwarding confirmation of members' messages");

// History codes of refused member messages.
constexpr int kUnknownGroup = 5000;
constexpr int kDeclined = 5001;
constexpr int kGroupBlocks = 5002;
constexpr int kInsufficientRights = 5005;
constexpr int kNoGroup = 5009;

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

QString GroupPhrase(const QString& Groups) {
  return IsAllGroupsName(Groups.trimmed(), true) ? QStringLiteral("the mailing list")
                                                 : QStringLiteral("the group, ") + Groups.trimmed();
}

// The text between the first "[" and the next "]"; Found when "[" occurs and
// the first "]" lies after the first character.
QString BracketedGroup(const QString& Subject, bool& Found) {
  const qsizetype open = Subject.indexOf(u'[');
  const qsizetype close = Subject.indexOf(u']');
  // A "]" at position 0 does not count, so "] odd [Sales" is not found.
  Found = open >= 0 && close > 0;
  if (!Found) return QString();
  // Searched again from behind the "[", since the first "]" may stand before it: in "a] [Sales] x"
  // the first is at 1, but the group ends at 9, giving "Sales". Without a later "]" the result is
  // empty although Found is true, so callers must check both.
  const qsizetype end = Subject.indexOf(u']', open + 1);
  return end < 0 ? QString() : Subject.mid(open + 1, end - open - 1).trimmed();
}

// Handles a single message. It keeps references to the database, state and settings, and fOptions
// points into the settings, so all of them must outlive the object.
class TForwarding {
public:
  TForwarding(TdmML& DM, TMessageState& State, const TMembersMessageSettings& Settings)
      : fDM(DM), fState(State), fSettings(Settings), fOptions(Settings.Forwarding.Options) {}
  bool Run();

private:
  void History(int Code, const QString& Groups, int DetailID = 0);
  bool Warn(const QString& Name, const QString& Groups);
  // The history entry is written even when warnings are switched off. The result is that of Warn,
  // so a refused message counts as handled only if its warning went out.
  bool Refuse(int Code, const QString& Warning, const QString& Groups, int DetailID = 0) {
    History(Code, Groups, DetailID);
    return Warn(Warning, Groups);
  }
  TXMessage Message() const;

  TdmML& fDM;
  TMessageState& fState;
  const TMembersMessageSettings& fSettings;
  const TMemberSendingOptions& fOptions;
  const QString fTag = QStringLiteral("ForwardMailMessage");
};

TXMessage TForwarding::Message() const {
  TXMessage m;
  m.Subject = fState.Subject;
  // A message flagged as HTML but without HTML lines goes out as plain text, so Body is not left
  // empty while PlainTextBody has the content.
  m.IsHTML = fState.IsHtml && !fState.HtmlBodyLines.isEmpty();
  m.PlainTextBody = fState.BodyLines.join(kCrLf);
  m.Body = m.IsHTML ? fState.HtmlBodyLines.join(kCrLf) : m.PlainTextBody;
  m.CharSet = fState.CharSet;
  return m;
}

// Errors are logged and swallowed here, so a failed history entry does not keep Refuse from
// sending the warning.
void TForwarding::History(int Code, const QString& Groups, int DetailID) {
  try {
    THistoryDataTable history(*fDM.tblHistory);
    const int member = GetMemberIDOfAddress(fDM, fState.Sender);
    // Group and subject share one field, as in "Closed~[Closed] Hi". The subject is the received
    // one, cut to 60 characters, even if the administrator edited it in the confirmation.
    const QString detail = Groups + u'~' + fState.Subject.left(60);
    if (member >= 0) AddToHistoryEx(history, member, fState.Sender, Code, detail, DetailID, 0, 0);
    else AddToHistory(history, fState.Sender, Code, detail, DetailID, 0, 0);
  } catch (const std::exception& e) {
    Log(fTag, QStringLiteral("Error: ") + ExceptionMessage(e));
  }
}

bool TForwarding::Warn(const QString& Name, const QString& Groups) {
  if (!fOptions.CanSendWarningMessage()) return false;
  // Answering automatic mail could start two programs replying to each other. Without parsed
  // headers (Mime is null) this check is skipped.
  if (fState.Mime && !MayAnswerAutomatically(*fState.Mime)) {
    Log(fTag, QStringLiteral("No warning: the message must not be answered automatically"));
    return false;
  }
  // One time for both texts, so the localized and the English version cannot differ in it.
  const TDateTime now = CurrentDateTime();
  const bool sent = SendSendingFailureAdvisory(fState.Sender, GetLocalizedAckString(Name, fState.Sender, Groups, now),
                                               GetEnglishAckString(Name, fState.Sender, Groups, now));
  Log(fTag, QStringLiteral("Warning %1: %2").arg(Name, sent ? QStringLiteral("sent") : QStringLiteral("failed")));
  return sent;
}

// The order of the checks matters: nothing is asked or changed for automatic mail or for unknown
// and blocked groups, and the sender gains rights only after a Yes. Each early return ends the
// message's handling here.
bool TForwarding::Run() {
  Log(fTag, QStringLiteral("Start.  Sender=%1, Subject=%2").arg(fState.Sender.Email, fState.Subject));
  const QString listName = fSettings.Forwarding.ListName;
  if (fState.Mime) {
    // Never forward what a program sent by itself, nor the list's own mail.
    const QString refusal = AutomaticReplyRefusal(*fState.Mime);
    QStringList loops;
    // HasOwnLoopHeader gets the headers as "Name: value" lines, so they are rebuilt from the
    // parsed pairs.
    for (const TMimeHeader& h : fState.Mime->Headers) loops << h.Name + QStringLiteral(": ") + QString::fromUtf8(h.Value);
    if (!refusal.isEmpty() || HasOwnLoopHeader(loops, listName)) {
      // Neither history nor warning here: any answer to such mail might feed the loop.
      Log(fTag, QStringLiteral("Not forwarded: ") + (refusal.isEmpty() ? QStringLiteral("the list's own message") : refusal));
      return false;
    }
  }
  QString groups, given;
  if (!GetDestGroupForMembersMessage(fDM, fState, fSettings, groups, given)) {
    if (!given.isEmpty()) return Refuse(kUnknownGroup, QStringLiteral("MEMBER_MESSAGE_GROUP_UNKNOWN"), given);
    return Refuse(kNoGroup, QStringLiteral("MEMBER_MESSAGE_GROUP_UNSPECIFIED"), given);
  }
  Log(fTag, QStringLiteral("Recipient Group: ") + groups);
  if (!IsAllGroupsName(groups, true)) {
    // Copied before groups is handed to GroupPermitsUserSending, so the refusals quote the text
    // found above whatever the call leaves in groups.
    const QString named = groups;
    switch (GroupPermitsUserSending(fDM, groups)) {
      case 0: return Refuse(kUnknownGroup, QStringLiteral("MEMBER_MESSAGE_GROUP_UNKNOWN"), named);
      // The history detail ID can hold one group, so the first name of the list is looked up: for
      // "Sales,Closed" that is Sales.
      case 1: return Refuse(kGroupBlocks, QStringLiteral("MEMBER_MESSAGE_GROUP_BLOCKED"), named,
                            GetGroupID(*fDM.tblGroups, named.section(u',', 0, 0).trimmed(), false, true, false));
      default: break;
    }
  }
  bool canSend = MemberCanSend(fDM, fState.Sender, groups);
  const int moderation = fOptions.MemberSendingModeration;
  // With 1 only senders without rights lead to a question, with 2 every sender does. Any other
  // value asks nothing, and a sender without rights is refused further down.
  const bool ask = (moderation == 1 && !canSend) || moderation == 2;
  TXMessage message = Message();
  QStringList attachments = fState.Attachments;
  if (ask) {
    const bool member = GetMemberIDOfAddress(fDM, fState.Sender) >= 0;
    const QString who = fState.Sender.Name.trimmed().isEmpty()
                            ? fState.Sender.Email
                            : QStringLiteral("%1 (%2)").arg(fState.Sender.Name.trimmed(), fState.Sender.Email);
    const QString to = GroupPhrase(groups);
    TMemberMessageConfirmation c;
    c.Heading = QStringLiteral("All Recipients of ") + GroupPhrase(groups);
    // An unknown sender is tested first, because a Yes then also subscribes the address; the last
    // two texts are for members with and without rights.
    c.Question = !member ? QStringLiteral("An UNKNOWN user, %1, has submitted the following message to %2. Do you want "
                                          "to add the user to your mailing list and enable sending rights?")
                               .arg(who, to)
                 : canSend ? QStringLiteral("The user, %1, has submitted the following message. Do you want to "
                                            "forward it to %2?")
                                 .arg(who, to)
                           : QStringLiteral("A member, %1, WITHOUT SENDING RIGHTS has submitted the following message "
                                            "to %2. Do you want to enable sending for this member?")
                                 .arg(who, to);
    c.Message = message;
    c.Attachments = attachments;
    std::optional<bool> answer;
    if (fState.Attended) answer = ConfirmMemberMessage(c);
    // Tests whether there is an answer at all, not whether it was Yes, and must come before the
    // value is read. It is empty for an unattended check as well as without a confirmation window.
    if (!answer) {
      // Nobody to ask: the message waits on the server for an attended check.
      Log(fTag, QStringLiteral("Needs moderation, kept for an attended mail check"));
      return false;
    }
    if (!*answer) return Refuse(kDeclined, QStringLiteral("MEMBER_MESSAGE_ADMIN_BLOCKED"), groups);
    // The window may have changed the message, so its copy replaces ours from here on.
    message = c.Message;
    attachments = c.Attachments;
    if (!canSend) {
      if (!member) {
        // All groups together are no group to subscribe to, so the sender joins the default group
        // instead.
        const QString target = IsAllGroupsName(groups, true) ? GetDefaultGroupName(fDM) : groups;
        // Calling an unset std::function would throw, hence the test before the call.
        if (!fSettings.SubscribeSender || !fSettings.SubscribeSender(fState.Sender, target)) {
          Log(fTag, QStringLiteral("Error: the sender could not be subscribed"));
          return false;
        }
      }
      if (!SetSendRightsOfAddress(fDM, fState.Sender, true)) {
        Log(fTag, QStringLiteral("Error: ") + LastAddressChangeError());
        return false;
      }
      // Without this the accepted message would still be refused below.
      canSend = true;
    }
  }
  if (!canSend) return Refuse(kInsufficientRights, QStringLiteral("MEMBER_MESSAGE_INSUFFICIENT_RIGHTS"), groups);
  Log(fTag, QStringLiteral("Forward it (%1)").arg(message.CharSet));
  const bool ok = ForwardMessageToGroup(fDM, fSettings.Forwarding, groups, message, &attachments, true, fState.Sender,
                                        true, fOptions.ForwardedMessageSenderEmailOption,
                                        fOptions.ForwardedMessageSenderNameOption);
  Log(fTag, QStringLiteral("End.  Result: ") + (ok ? QStringLiteral("True") : QStringLiteral("False")));
  return ok;
}

TMembersMessageProgram* gProgram = nullptr;

}  // namespace

void SetMemberMessageConfirmationHook(TMemberMessageConfirmationHook Hook) { gConfirmation.Set(std::move(Hook)); }

std::optional<bool> ConfirmMemberMessage(TMemberMessageConfirmation& C) {
  if (!gConfirmation.Provided()) return std::nullopt;
  return gConfirmation(C);
}

QString GetGroupsFromToRecipients(TdmML& DM, const QStringList& ToList) {
  const QString tag = QStringLiteral("GetGroupsFromToRecipients");
  QStringList groups;
  for (qsizetype i = 0; i < ToList.size(); ++i) {
    const QString email = CleanEmailAddress(ToList[i]);
    QString user = email.section(u'@', 0, 0);
    user.remove(u'\r');
    user.remove(u'\n');
    user = user.trimmed();
    Log(tag, QStringLiteral("Check Username (%1) of Email (%2)").arg(user, email));
    // The name for all groups counts only in the first address, where it replaces any other group.
    // In a later one it is skipped: "sales@" followed by "all@" gives Sales.
    if (IsAllGroupsName(user, false)) {
      if (i == 0) return user;
      continue;
    }
    if (user.isEmpty() || !SupportedGroup(DM, user)) continue;
    // The group's own spelling of its name.
    const QString name = GetGroupName(*DM.tblGroups, GetGroupID(*DM.tblGroups, user, false, true, false), true);
    // Two addresses that lead to the same group add it once.
    if (!name.isEmpty() && !groups.contains(name, Qt::CaseInsensitive)) groups << name;
  }
  return groups.join(u',');
}

bool IsMembersMessage(TdmML& DM, const TMessageState& State, const TMembersMessageSettings& Settings) {
  const QString tag = QStringLiteral("IsMembersMessage");
  Log(tag, QStringLiteral("Start"));
  bool result = true;
  switch (Settings.Forwarding.Options.MemberMessageDetermination) {
    case 1:
      Log(tag, QStringLiteral("Check Subject: ") + State.Subject);
      // The same position test as in BracketedGroup, without looking at the text between. "[] Hi"
      // is therefore a member message, but finds no group and is refused with kNoGroup.
      result = State.Subject.contains(u'[') && State.Subject.indexOf(u']') > 0;
      break;
    case 2: result = !GetGroupsFromToRecipients(DM, State.ToList).isEmpty(); break;
    default: Log(tag, QStringLiteral("Forward all messages")); break;
  }
  Log(tag, QStringLiteral("result: ") + (result ? QStringLiteral("True") : QStringLiteral("False")));
  return result;
}

// Both outputs are cleared first, so nothing from an earlier call survives. Found with empty
// Groups is a valid result and means all recipients, so callers must go by the return value.
bool GetDestGroupForMembersMessage(TdmML& DM, const TMessageState& State, const TMembersMessageSettings& Settings,
                                   QString& Groups, QString& GivenText) {
  const QString tag = QStringLiteral("GetDestGroupForMembersMessage");
  const TMemberSendingOptions& o = Settings.Forwarding.Options;
  bool found = false;
  Groups.clear();
  GivenText.clear();
  switch (o.ForwardingGroup) {
    case 3: found = true; break;
    case 1:
      Groups = GetGroupsFromToRecipients(DM, State.ToList);
      // The default group steps in when no To address names a group.
      if (Groups.isEmpty()) Groups = o.MemberSendingDefaultGroup.trimmed();
      found = !Groups.isEmpty();
      break;
    case 2: {
      const int member = GetMemberIDOfAddress(DM, State.Sender);
      // The sender's own groups are the destination; an unknown sender has none, so nothing is
      // found.
      if (member >= 0) Groups = GetMemberGroupNames(DM, member);
      found = !Groups.isEmpty();
      break;
    }
    default:
      Groups = BracketedGroup(State.Subject, found);
      GivenText = Groups;
      found = found && !Groups.isEmpty();
      break;
  }
  // Needs both the program's sub-group setting and the member-sending option. An empty list or the
  // name for all groups is left alone, as it already covers the sub-groups.
  if (found && !Groups.isEmpty() && !IsAllGroupsName(Groups, true) && Settings.Forwarding.AllowSubGroups &&
      o.AlsoSendToSubGroups) {
    Log(tag, QStringLiteral("Looking for sub-groups of: ") + Groups);
    Groups = ExpandGroupListWithSubGroups(DM, Groups);
  }
  Log(tag, QStringLiteral("Group: %1 (%2)").arg(Groups, found ? QStringLiteral("True") : QStringLiteral("False")));
  return found;
}

bool ForwardMailMessage(TdmML& DM, TMessageState& State, const TMembersMessageSettings& Settings) {
  // Exceptions stop here and turn into "not handled", so one failing message does not break the
  // caller.
  try {
    TForwarding f(DM, State, Settings);
    return f.Run();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ForwardMailMessage"), QStringLiteral("Error: ") + ExceptionMessage(e));
    return false;
  }
}

// Program must stay alive until this is called again with another program or nullptr, because only
// the pointer is kept.
void InstallMembersMessageServices(TMembersMessageProgram* Program) {
  gProgram = Program;
  if (!Program) {
    SetMembersMessageHook({});
    return;
  }
  TMembersMessageHandler h;
  // The handlers capture nothing and read gProgram at each call, so they follow a later change of
  // the program.
  h.IsMembersMessage = [](TMessageState& State) {
    TdmML* dm = gProgram ? gProgram->Database() : nullptr;
    return dm && IsMembersMessage(*dm, State, gProgram->Settings());
  };
  h.ForwardMailMessage = [](TMessageState& State) {
    TdmML* dm = gProgram ? gProgram->Database() : nullptr;
    if (!dm) {
      AddToDebugLog(QStringLiteral("ForwardMailMessage"), QStringLiteral("Error: no database is open"));
      return false;
    }
    // The settings are a temporary that lives until this call returns, which is long enough for
    // the references TForwarding keeps.
    return ForwardMailMessage(*dm, State, gProgram->Settings());
  };
  SetMembersMessageHook(std::move(h));
}
