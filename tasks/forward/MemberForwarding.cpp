/*
 * Turns a received message into a new sending task addressed to a group. ForwardMessageToGroup
 * works out the sender to show, frames a member's message with header and footer, adjusts the
 * subject and then writes one row to the task table; the delivery itself happens elsewhere. The
 * sender's address and name each follow an option, which is either a single letter or a text with
 * fields such as %Group%. The forwarding profile supplies whatever the group or the option leaves
 * open. Ordinary errors end in the log and a false result.
 */
#include "tasks/forward/MemberForwarding.h"

#include <QRegularExpression>

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/NameRoutines.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberLookups.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "messages/PersonalizationTemplate.h"
#include "messages/RecipientFieldValues.h"
#include "messages/automated/AutomatedMessageServices.h"
#include "sending/ListHeaders.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendTaskWriters.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kMethodInternalServer = 5;  // the program's own SMTP server

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

// Normalizes one-letter options, so " d " becomes "D". Longer texts are addresses or name
// templates and keep their case.
QString Upper1(const QString& Option) {
  const QString o = Option.trimmed();
  return o.size() == 1 ? o.toUpper() : o;
}

QString ReplaceIgnoringCase(QString Text, const QString& Field, const QString& Value) {
  Text.replace(Field, Value, Qt::CaseInsensitive);
  return Text;
}

// The profile is looked up again on each call, so nothing here holds an outdated copy.
TSendingProfile ForwardingProfile() {
  TSendingProfile p;
  SendingProfiles().GetProfile(kForwardingRole, p);
  return p;
}

// A failed lookup is logged and treated like an unknown member: the result is empty and
// ForwardedSenderName falls back to "Member".
QString MemberNameOf(TdmML& DM, const QString& Email) {
  try {
    if (LocateLookupMemberByEmail(DM, TSmtpAddress{QString(), Email}, 2, true))
      return DM.tblMain_LookUp->FieldByName(QStringLiteral("FullName"))->AsString().trimmed();
  } catch (const std::exception& e) {
    Log(QStringLiteral("ForwardedSenderName"), QStringLiteral("Error: ") + ExceptionMessage(e));
  }
  return QString();
}

// Text personalized for the sending member: its own values and the groups.
QString ForMember(const QString& Text, bool Html, const TSmtpAddress& Sender, const QString& Groups,
                  const QString& Signature) {
  QString out;
  // The sending member is also passed as the addressee, so fields in the header and footer take
  // the sender's values here, once, and not those of the people who later receive the message.
  PersonalizeForAddress(Text, Html ? TMergeTarget::Html : TMergeTarget::PlainText, Sender, TQVTAddress{}, QString(),
                        true, QString(), QString(), Groups, CurrentDateTime(), nullptr, Sender, Signature, QString(),
                        QString(), true, out);
  return out;
}

}  // namespace

// "D", also used for an empty option, takes the group's reply address, "S" the member's own, and
// other text is used as the address itself. A result without "@" is replaced by the forwarding
// profile's address at the end.
QString EmailForForwardedMessage(TdmML& DM, const QString& Option, const QString& MemberEmail, const QString& Groups) {
  const QString tag = QStringLiteral("EmailForForwardedMessage");
  const QString option = Upper1(Option.isEmpty() ? QStringLiteral("D") : Option);
  Log(tag, QStringLiteral("Start, Sending Option: ") + option);
  QString result;
  if (option == u"D") {
    try {
      result = GetGroupReplyAddress(DM, Groups.trimmed()).Email;
    } catch (const std::exception& e) {
      Log(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    }
    // Because the default is put in before the %Group% step, a profile address that starts with
    // %Group% is expanded as well.
    if (!result.contains(u'@')) result = ForwardingProfile().GetSenderAddress().Email;
  } else if (option == u"S") {
    result = MemberEmail.trimmed();
  } else {
    result = option;
  }
  bool replaced = false;
  if (result.startsWith(QLatin1String("%Group%"), Qt::CaseInsensitive)) {
    QString groups = Groups.trimmed();
    if (IsAllGroupsName(groups, true)) groups = QStringLiteral("All_Groups");
    groups.replace(u' ', u'_');
    // The 7 characters of "%Group%" are replaced by the group name with underscores for blanks:
    // "%Group%-list@..." for "Ski Club" becomes "Ski_Club-list@...".
    result = groups + result.mid(7);
    replaced = true;
  }
  // A group name can make the address invalid; the default then stands in.
  if (replaced && result.contains(u'@') && !IsValidEmailAddressSyntax(result)) {
    Log(tag, QStringLiteral("Invalid address after the group name was put in, default used: ") + result);
    // An empty result makes the check below put in the profile's address.
    result.clear();
  }
  if (!result.contains(u'@')) result = ForwardingProfile().GetSenderAddress().Email;
  Log(tag, QStringLiteral("End, result: ") + result);
  return result;
}

// An empty option or "G" gives the group's name plus "Mailing List", "D" the name that belongs to
// the default address and "S" the member's name as passed. Other text is a template: "%FirstName%
// via %Group%" for Ann Smith and the group Skiers gives "Ann via Skiers".
QString ForwardedSenderName(TdmML& DM, const TSmtpAddress& Sender, const QString& Option, const QString& MemberName,
                            const QString& Groups) {
  const QString option = Upper1(Option);
  const QString groups = Groups.trimmed();
  if (option.isEmpty() || option == u"G") {
    QString name = IsAllGroupsName(groups, true) ? QStringLiteral("Mailing List") : groups + QStringLiteral(" Mailing List");
    // Just the first letter changes: "ski club" gives "Ski club Mailing List".
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name;
  }
  if (option == u"D") {
    const TSmtpAddress reply = GetGroupReplyAddress(DM, groups);
    // The same "@" test as in EmailForForwardedMessage, so that with "D" for both options the name
    // and the address come from the same source. The name may be empty.
    if (reply.Email.contains(u'@')) return reply.Name;
    return ForwardingProfile().GetSenderAddress().Name;
  }
  if (option == u"S") return MemberName;
  QString name = ReplaceIgnoringCase(option, QStringLiteral("%Group%"),
                                     IsAllGroupsName(groups, true) ? QStringLiteral("Mailing List") : groups);
  static const QRegularExpression nameField(QStringLiteral("%(FullName|FirstName|LastName)%"),
                                            QRegularExpression::CaseInsensitiveOption);
  // The member's name is needed for these fields alone, so the database is not searched for other
  // templates.
  if (name.contains(nameField)) {
    QString member = MemberName.trimmed();
    if (member.isEmpty()) member = MemberNameOf(DM, Sender.Email);
    if (member.isEmpty()) member = QStringLiteral("Member");
    QString first, last;
    SplitFullName(member, first, last, false);
    // If the split yields nothing, the whole name serves as the first name and %FirstName% is not
    // left blank.
    if (first.isEmpty() && last.isEmpty()) first = member;
    name = ReplaceIgnoringCase(name, QStringLiteral("%FullName%"), member);
    name = ReplaceIgnoringCase(name, QStringLiteral("%FirstName%"), first);
    name = ReplaceIgnoringCase(name, QStringLiteral("%LastName%"), last);
  }
  return name;
}

// Sender.Name doubles as the member's name. When it is empty, a template with name fields looks
// the name up by address, while "S" returns it empty.
TSmtpAddress GetForwardedSender(TdmML& DM, const TSmtpAddress& Sender, const QString& Groups,
                                const QString& AddressOption, const QString& NameOption) {
  return TSmtpAddress{ForwardedSenderName(DM, Sender, NameOption, Sender.Name, Groups),
                      EmailForForwardedMessage(DM, AddressOption, Sender.Email, Groups)};
}

// Option 1 leaves the subject alone, 0 puts the group's tag in front and 2 takes a tag away. An
// existing tag is removed first in either case, so that replies do not pile up tags: with option 0
// and group Skiers, "Re: [Skiers] Trip" becomes "[Skiers] Re:  Trip".
QString ForwardMessageToGroup_Subject(const QString& Subject, const QString& Groups, int Option,
                                      bool AlsoSendToSubGroups) {
  const QString tag = QStringLiteral("ForwardMessageToGroup_Subject");
  Log(tag, QStringLiteral("ForwardGroupInSubject: ") + QString::number(Option));
  if (Option == 1) return Subject;
  const bool all = IsAllGroupsName(Groups.trimmed(), true);
  const QString prefix = all ? QStringLiteral("[All]") : u'[' + Groups.trimmed() + u']';
  Log(tag, QStringLiteral("Prefix: ") + prefix);
  QString s = Subject;
  // Several groups may have been written with or without a blank after the comma, so both "[A,B]"
  // and "[A, B]" are recognized.
  QString spaced = prefix;
  spaced.replace(QStringLiteral(","), QStringLiteral(", "));
  if (s.contains(prefix, Qt::CaseInsensitive)) {
    s.remove(prefix, Qt::CaseInsensitive);
  } else if (s.contains(spaced, Qt::CaseInsensitive)) {
    s.remove(spaced, Qt::CaseInsensitive);
  } else if (Option == 2 && (Groups.contains(u',') || AlsoSendToSubGroups)) {
    // With several groups or subgroups the tag may name a different group than the one forwarded
    // to, so whatever stands in leading brackets goes: "[Ski] Trip" becomes " Trip".
    const QString lead = s.trimmed();
    const qsizetype close = lead.indexOf(u']');
    if (lead.startsWith(u'[') && close > 0) s = lead.mid(close + 1);
  }
  // Messages to all groups lose an old "[All]" but get no new one.
  if (Option == 0 && !all) s = prefix + u' ' + s;
  Log(tag, QStringLiteral("End: ") + s);
  return s;
}

// Returns true once the new task is posted. A std::exception from any step is logged and gives
// false, so callers need no handler for those.
bool ForwardMessageToGroup(TdmML& DM, const TForwardingSettings& S, const QString& Groups, const TXMessage& Message,
                           const QStringList* Attachments, bool DeleteAttachments, const TSmtpAddress& Sender,
                           bool IsMemberMessage, const QString& AddressOption, const QString& NameOption) {
  const QString tag = QStringLiteral("ForwardMessageToGroup");
  const QString groups = Groups.trimmed();
  Log(tag, QStringLiteral("Forwarding to recipients of group: ") + groups);
  // Two flags are needed from here on. IsMemberMessage tells how the message came in and decides
  // on the framing; member turns false for an administrator and decides on the task type and on
  // personalizing.
  bool member = IsMemberMessage;
  bool keepAttachments = true;
  bool writing = false;
  try {
    if (member) {
      const bool admin = (S.IsAdminForGroup && S.IsAdminForGroup(Sender.Email, groups)) || SendingProfiles().IsOwnSenderAddress(Sender);
      Log(tag, QStringLiteral("Is Admin? ") + (admin ? QStringLiteral("True") : QStringLiteral("False")));
      // Administrators keep their attachments even when the options drop those of members.
      // Messages that are not from members keep them too.
      keepAttachments = S.Options.ForwardAttachments || admin;
      if (admin) member = false;
    }
    const TSmtpAddress shown = GetForwardedSender(DM, Sender, groups, AddressOption, NameOption);
    Log(tag, QStringLiteral("Read Profiles"));
    const TSendingProfile profile = ForwardingProfile();
    // The forwarding profile's signature fills %Signature% of the header and footer.
    QString signature;
    TSendingSignature profileSignature;
    // Signature 0 or less means the profile has none. The text is fetched in the format of the
    // message, HTML or plain.
    if (profile.Signature > 0 && SendingProfiles().GetSignature(profile.Signature, profileSignature, false))
      signature = profileSignature.GetText(Message.IsHTML, false, QString(), 0);
    Log(tag, QStringLiteral("Intialize"));
    QStringList to;
    const QString defaultTo = S.DefaultToAddress.trimmed();
    // The common To address is used just when one message carries several recipients and the
    // method is not the internal server. In other cases the list stays empty.
    if (defaultTo.contains(u'@') && IsValidEmailAddressSyntax(defaultTo) && profile.GetSendingMethod() != kMethodInternalServer && S.MessageRecipientCount > 1)
      to << defaultTo;

    // Works on a copy, so the caller's message is unchanged when this returns.
    TXMessage m = Message;
    if (IsMemberMessage) {
      // Member messages, and those of an administrator writing as a member, keep the list's framing.
      const bool html = m.IsHTML;
      const auto header = [&](bool Html) {
        return S.Options.AddMembersMessageHeader
                   ? ForMember(S.Options.GetHeaderText(Html, false), Html, Sender, groups, signature)
                   : QString();
      };
      const auto footer = [&](bool Html) {
        return S.Options.AddMembersMessageFooter
                   ? ForMember(S.Options.GetFooterText(Html, true), Html, Sender, groups, signature)
                   : QString();
      };
      // A blank line separates the header from the text. The footer is attached directly, so a gap
      // before it has to come from the footer text itself.
      const auto framed = [&](const QString& Text) {
        const QString h = header(false);
        return (h.isEmpty() ? QString() : h + kCrLf + kCrLf) + Text + footer(false);
      };
      if (html) {
        const QString h = header(true), f = footer(true);
        if (!h.isEmpty()) m.Body = InsertAtHtmlBodyStart(m.Body, h + QStringLiteral("<BR><BR>"));
        if (!f.isEmpty()) m.Body = InsertAtHtmlBodyEnd(m.Body, f);
        // An empty plain text part stays empty; framing it would produce a part with a header and
        // footer but no message.
        if (!m.PlainTextBody.isEmpty()) m.PlainTextBody = framed(m.PlainTextBody);
      } else {
        m.Body = framed(m.Body);
        // For a plain message both parts must say the same, so the framed body replaces any
        // earlier plain text.
        m.PlainTextBody = m.Body;
      }
      m.Subject = ForwardMessageToGroup_Subject(m.Subject, groups, S.Options.ForwardGroupInSubject,
                                                S.Options.AlsoSendToSubGroups);
    }
    QStringList fields;
    bool personalized = false;
    // Fields are not looked for in a member's message, so a "%FirstName%" typed by a member does
    // not mark the task as personalized. For the others the scan comes after the framing and so
    // covers the final subject and both bodies.
    if (!member) {
      GetPersonalizationFieldsUsedInMessage(fields, m.Subject + kCrLf + m.Body + kCrLf + m.PlainTextBody, false,
                                            nullptr, false);
      personalized = !fields.isEmpty();
    }
    m.CharSet = AutomatedMessageServices().CheckCharSetValid(m.CharSet);
    Log(tag, QStringLiteral("Sending message of subject: ") + m.Subject);
    Log(tag, QStringLiteral("Sender: ") + GetSmtpAddressText(shown));
    // Attachments may be null, which counts as none.
    const QStringList attachments = keepAttachments && Attachments ? *Attachments : QStringList();
    Log(QStringLiteral("ForwardOutlookMessage"), keepAttachments ? QStringLiteral("Attachments: ") +
                                                                       QString::number(attachments.size())
                                                                 : QStringLiteral("Ignore Attachments"));
    const QString target = IsAllGroupsName(groups, true) ? QStringLiteral("mailing list") : groups;
    const QString name = (IsMemberMessage && member ? QStringLiteral("member's message to ")
                                                    : QStringLiteral("Admin message to ")) +
                         target;
    // From here on an error concerns the task row. The handler below reads this flag to record
    // such failures of member messages in the history, while earlier ones go to the log alone.
    writing = true;
    TLORNEXTable& t = *DM.tblSendTasks;
    t.Append();
    try {
      SetSendTaskGeneralFields(DM, name, 0, member ? tmtMemberForward : tmtAdminForward, kForwardingRoleProfileID,
                               shown, tcSendNow, QString());
      // Deletion is requested only if the attachments are part of the task; files left out of it
      // are not handed over for deletion.
      SetSendTaskMessageFields(DM, m, &attachments, DeleteAttachments && keepAttachments, false, QString(), personalized,
                               personalized ? &fields : nullptr, nullptr, QString(), QString());
      const QStringList none;
      // No recipients are listed here. The row carries an entry naming the group from which they
      // are to be created, and an empty name in it stands for all groups.
      SetSendTaskRecipientFields(DM, -1, IsAllGroupsName(groups, true) ? QStringLiteral("All Groups") : groups, &to,
                                 &none, &none, -1,
                                 MakeCreateFromRecipients(IsAllGroupsName(groups, true) ? QString() : groups, false));
    } catch (...) {
      // The appended row has to be dropped before leaving, or the shared table would stay in the
      // middle of an insert. The error then goes on to the outer handler.
      t.Cancel();
      throw;
    }
    PostNewSendTask(DM);
    Log(tag, QStringLiteral("End, result: True"));
    return true;
  } catch (const std::exception& e) {
    const QString msg = ExceptionMessage(e);
    if (writing && IsMemberMessage) {
      Log(tag, QStringLiteral("Error(1): ") + msg);
      // Writing to the history can fail as well. Catching that here keeps the function's promise
      // to return false instead of throwing.
      try {
        THistoryDataTable history(*DM.tblHistory);
        AddToGeneralHistory(history, -100, msg, 0, 0, 0);
      } catch (const std::exception& e2) {
        Log(tag, QStringLiteral("Error: ") + ExceptionMessage(e2));
      }
    } else {
      Log(tag, QStringLiteral("Error(2): ") + msg);
    }
    Log(tag, QStringLiteral("End, result: False"));
    return false;
  }
}
