/*
 * Decides whether a message gets an automatic answer and sends it. On first use the active rules
 * are read and their texts pooled, so QuickTest can dismiss most messages without looking at
 * single rules. A message that passes must also get past Refusal; then the rules are tried in
 * order until SendAutoResponse succeeds for one. That method applies the full conditions, checks
 * when the sender was last answered, and either calls the web form processor or queues a reply
 * through AnswerStandard.
 */
#include "incoming/retrieval/AutoResponderMatcher.h"

#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "foundation/IniFile.h"
#include "incoming/AutoReplyGuard.h"
#include "incoming/MimeMessage.h"
#include "incoming/retrieval/AutoResponderReply.h"
#include "incoming/retrieval/AutoResponderRule.h"
#include "incoming/retrieval/MessageState.h"
#include "memberdb/GroupMembership.h"
#include "tasks/automated/AutomatedMessageQueue.h"

namespace {

const QString kTag = QStringLiteral("IsAutoResponderMessage");

// Empty texts must stay out: every string contains the empty string, so one of them in the list
// would make QuickTest match every message.
void AddSorted(QStringList& List, const QString& Text) {
  if (Text.isEmpty() || List.contains(Text, Qt::CaseInsensitive)) return;
  List << Text;
  List.sort(Qt::CaseInsensitive);
}

}  // namespace

// The period is read from fSettings because Settings has already been moved from; this needs
// fSettings to be declared before fAnswered.
TAutoResponderMatcher::TAutoResponderMatcher(QString RulesFile, QString ResponderFolder, TRetrievalSettings Settings,
                                             QString AnsweredFile)
    : fRulesFile(std::move(RulesFile)),
      fResponderFolder(std::move(ResponderFolder)),
      fSettings(std::move(Settings)),
      fAnswered(std::move(AnsweredFile), fSettings.AutoResponderPeriodDays) {}

void TAutoResponderMatcher::LoadResponderRules(const TMessageState& State) {
  // Set before the file is read, so a file that fails to load is not read again for each message.
  // The lists built for the first message serve the later ones.
  fBuilt = true;
  fNames.clear();
  fSubjects.clear();
  fBodies.clear();
  fRecipients.clear();
  fRecipientOnly = false;
  try {
    TMemIniFile ini(fRulesFile);
    // In own-account mode the single rule named in the message state is the only candidate;
    // otherwise each section of the file is one.
    const QStringList candidates =
        State.ResponderMode == kResponderOwnAccount ? QStringList{State.ResponderRuleName} : ini.ReadSections();
    for (const QString& section : candidates) {
      TAutoResponderRule rule;
      rule.LoadFromIni(ini, section);
      if (!rule.Active || rule.DefaultToAccount != State.ResponderMode) continue;
      // Account 0 in a rule stands for any account. A rule bound to account 3 is left out for a
      // message of account 5, while a rule with 0 stays in.
      if (State.ResponderMode == kResponderListAccounts && rule.RuleReceivedFromAccount != 0 &&
          rule.RuleReceivedFromAccount != State.Account.ID)
        continue;
      fNames << section;
      if (!rule.RuleRecipientAddress.isEmpty()) {
        AddSorted(fRecipients, rule.RuleRecipientAddress);
        // Remembers that some rule depends on no text, so QuickTest may let a message through on
        // its recipient alone.
        if (rule.RuleSubjectText.isEmpty() && rule.RuleBodyText.isEmpty()) fRecipientOnly = true;
      }
      AddSorted(fSubjects, rule.RuleSubjectText);
      AddSorted(fBodies, rule.RuleBodyText);
    }
  } catch (const std::exception& E) {
    // Rules gathered before the error stay in the lists and are used.
    AddToDebugLog(QStringLiteral("LoadResponderRules"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
  }
}

// A coarse test over the texts of all rules together. It can pass a message that no single rule
// accepts, for instance one with the subject of one rule and the recipient of another;
// SendAutoResponse settles that.
bool TAutoResponderMatcher::QuickTest(const TMessageState& State) const {
  for (const QString& s : fSubjects)
    if (State.Subject.contains(s, Qt::CaseInsensitive)) {
      AddToDebugLog(kTag, QStringLiteral("Matches Subject: ") + s);
      return true;
    }
  const QString body = State.BodyLines.join(u'\n');
  for (const QString& b : fBodies)
    if (body.contains(b, Qt::CaseInsensitive)) {
      AddToDebugLog(kTag, QStringLiteral("Matches Body: ") + b);
      return true;
    }
  return fRecipientOnly && fRecipients.contains(State.FirstRecipient, Qt::CaseInsensitive);
}

// Returns the reason for not answering, or an empty string when an answer may go out. Refusing the
// program's own addresses keeps it from answering itself in a loop.
QString TAutoResponderMatcher::Refusal(const TMessageState& State) const {
  if (State.Mime) {
    const QString why = AutomaticReplyRefusal(*State.Mime);
    if (!why.isEmpty()) return why;
  }
  const QString email = State.Sender.Email.trimmed();
  if (email.isEmpty() || !IsSmtpAddressValid(State.Sender)) return QStringLiteral("the sender has no valid address");
  for (const QString& own : fSettings.OwnAddresses)
    if (own.trimmed().compare(email, Qt::CaseInsensitive) == 0)
      return QStringLiteral("the sender is one of the program's own addresses");
  return QString();
}

bool TAutoResponderMatcher::IsAutoResponderMessage(const TMessageState& State) {
  AddToDebugLog(kTag, QStringLiteral("Start for ") + State.Sender.Email);
  bool result = false;
  try {
    if (!fBuilt) LoadResponderRules(State);
    if (!QuickTest(State)) {
      AddToDebugLog(kTag, QStringLiteral("Possible Match=False"));
      return false;
    }
    const QString refusal = Refusal(State);
    if (!refusal.isEmpty()) {
      AddToDebugLog(kTag, QStringLiteral("Not answered: ") + refusal);
      return false;
    }
    // Stops at the first rule that sends, so a message gets at most one automatic answer. A rule
    // that does not match, has answered this sender recently or fails to send returns false, and
    // the next one is tried.
    for (const QString& section : fNames)
      if (SendAutoResponse(section, State)) {
        result = true;
        break;
      }
  } catch (const std::exception& E) {
    AddToDebugLog(kTag, QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
    result = false;
  }
  AddToDebugLog(kTag, QStringLiteral("End, result: ") + (result ? QStringLiteral("True") : QStringLiteral("False")));
  return result;
}

// Without an open database the sender counts as being in no group. Both group conditions of a rule
// use this result, one of them negated.
bool TAutoResponderMatcher::SenderInGroups(const TMessageState& State, const QString& Groups) const {
  TdmML* dm = RetrievalServices().Database();
  if (!dm) {
    AddToDebugLog(kTag, QStringLiteral("No open database for the group condition"));
    return false;
  }
  return IsAddressInGroups(*dm, State.Sender, Groups);
}

// Each condition that is filled in must hold; an empty one is skipped. Returns true only when an
// answer was handed on.
bool TAutoResponderMatcher::SendAutoResponse(const QString& Section, const TMessageState& State) {
  const QString tag = QStringLiteral("SendAutoResponse");
  TAutoResponderRule rule;
  // The rule is loaded again by its section name, since the matcher keeps only names and texts,
  // and must still be active.
  if (!LoadAutoResponderRule(rule, fRulesFile, Section, false) || !rule.Active) return false;
  if (rule.RuleReceivedFromAccount >= 1 && rule.DefaultToAccount == 0 && State.ResponderRuleName.isEmpty() &&
      State.Account.ID != rule.RuleReceivedFromAccount)
    return false;
  if (!rule.RuleRecipientAddress.isEmpty() &&
      State.FirstRecipient.trimmed().compare(rule.RuleRecipientAddress, Qt::CaseInsensitive) != 0)
    return false;
  if (!rule.RuleSubjectText.isEmpty() && !State.Subject.contains(rule.RuleSubjectText, Qt::CaseInsensitive))
    return false;
  if (!rule.RuleBodyText.isEmpty() && !State.BodyLines.join(u'\n').contains(rule.RuleBodyText, Qt::CaseInsensitive))
    return false;
  if (!rule.RuleExistsInGroup.isEmpty() && !SenderInGroups(State, rule.RuleExistsInGroup)) return false;
  if (!rule.RuleNotExistsInGroup.isEmpty() && SenderInGroups(State, rule.RuleNotExistsInGroup)) return false;
  AddToDebugLog(tag, QStringLiteral("Message to %1 matches responder rule: %2").arg(State.Sender.Email, rule.DisplayName));
  // One time serves both the check and the record, so the period runs from the moment of the
  // decision.
  const TDateTime now = CurrentDateTime();
  if (fAnswered.AnsweredRecently(Section, State.Sender.Email, now)) {
    AddToDebugLog(tag, QStringLiteral("Already answered within the period: ") + State.Sender.Email);
    return false;
  }
  QString messageFile = State.MessageFile;
  if (!QFileInfo::exists(messageFile)) {
    // The folder and the file name are joined without a separator, so fResponderFolder has to end
    // with one. If the file is not there either, the original path is kept.
    const QString fallback = fResponderFolder + ExtractFileName(messageFile);
    if (!ExtractFileName(messageFile).isEmpty() && QFileInfo::exists(fallback)) messageFile = fallback;
  }
  bool result = false;
  if (rule.WebFormEmail) {
    TWebFormSubmission s;
    s.Schema = rule.WebFormSchema;
    s.BodyLines = State.BodyLines;
    s.MessageFile = messageFile;
    s.Sender = GetSmtpAddressText(rule.Sender);
    s.CcAddress = GetSmtpAddressText(rule.CcAddress);
    s.Reference = rule.DisplayName;
    s.Description = QStringLiteral("Automatic Response to ") + State.Sender.Email;
    s.ReplyMessageFile = rule.MessageFile;
    s.SendOptIn = fSettings.AutoRespondersSendOptIn;
    s.SendAcknowledgement = fSettings.AutoRespondersSendAcknowledgement;
    s.SenderAddress = State.Sender.Email;
    s.MessageDate = State.MessageDate;
    result = CallWebFormProcessor(s);
  } else {
    result = AnswerStandard(rule, Section, State, messageFile);
  }
  // Recorded only after success, so a failed attempt does not block the next one. If saving fails,
  // the result stays true, because the answer has already gone out.
  if (result && !fAnswered.Record(Section, State.Sender.Email, now))
    AddToDebugLog(tag, QStringLiteral("Error: the answered senders could not be saved"));
  AddToDebugLog(tag, QStringLiteral("SendMessage Result: ") + (result ? QStringLiteral("True") : QStringLiteral("False")));
  return result;
}

// The reply comes first, and if it cannot be queued, neither the subscription nor the follow-ups
// happen. A failed subscription is only logged: the sender has a reply by then, and the follow-ups
// are still scheduled.
bool TAutoResponderMatcher::AnswerStandard(const TAutoResponderRule& Rule, const QString& Section,
                                           const TMessageState& State, const QString& MessageFile) {
  Q_UNUSED(Section);
  if (!QueueAutoResponderReply(Rule, State.Sender, State.MessageDate)) return false;
  if (!Rule.Group.isEmpty()) {
    // The address found for processing takes precedence over the sender for the subscription,
    // while the reply and the follow-ups go to the sender.
    const TSmtpAddress who = IsSmtpAddressAssigned(State.ProcessAddress) ? State.ProcessAddress : State.Sender;
    if (!RetrievalServices().SubscribeToGroup(who.Email, who.Name, Rule.Group, State.Sender.Email, MessageFile,
                                              fSettings.AutoRespondersSendOptIn,
                                              fSettings.AutoRespondersSendAcknowledgement))
      AddToDebugLog(QStringLiteral("SendAutoResponse"), QStringLiteral("Not subscribed to ") + Rule.Group);
  }
  ScheduleAutoResponderFollowUps(Rule, State.Sender, fResponderFolder);
  return true;
}
