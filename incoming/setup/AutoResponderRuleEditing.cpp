#include "incoming/setup/AutoResponderRuleEditing.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/FileNames.h"
#include "foundation/IniFile.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "messages/automated/AckTemplateFiles.h"

namespace {
constexpr int kTitleLength = 30;
const QString kDelayedExtension = QStringLiteral(".skd");
const QString kMessageExtension = QStringLiteral(".qvt");

QString Ticked(bool On, const QString& Text) { return On ? Text.trimmed() : QString(); }

bool CopyFileTo(const QString& From, const QString& To) {
  QFile::remove(To);
  return QFile::copy(From, To);
}
}  // namespace

TAutoResponderForm AutoResponderFormOf(const TAutoResponderRule& Rule) {
  TAutoResponderForm f;
  f.AccountIndex = qBound(0, Rule.DefaultToAccount, 2);
  f.OwnAccount = Rule.Account;
  f.WebForm = Rule.WebFormEmail;
  f.WebFormSchema = Rule.WebFormSchema;
  f.Address = Rule.RuleRecipientAddress;
  f.AddressTicked = !f.Address.isEmpty();
  f.Subject = Rule.RuleSubjectText;
  f.SubjectTicked = !f.Subject.isEmpty();
  f.Body = Rule.RuleBodyText;
  f.BodyTicked = !f.Body.isEmpty();
  f.ExistGroups = Rule.RuleExistsInGroup;
  f.ExistTicked = !f.ExistGroups.isEmpty();
  f.NotExistGroups = Rule.RuleNotExistsInGroup;
  f.NotExistTicked = !f.NotExistGroups.isEmpty();
  f.FromAccountID = Rule.RuleReceivedFromAccount;
  f.FromAccountTicked = f.FromAccountID > 0;
  f.RuleName = Rule.DisplayName;
  f.MessageFile = Rule.MessageFile;
  f.Group = Rule.Group;
  f.AddToGroupTicked = !f.Group.isEmpty();
  f.ReplyAddress = GetSmtpAddressText(Rule.Sender);
  f.ReplyTicked = !f.ReplyAddress.isEmpty();
  f.CcAddress = GetSmtpAddressText(Rule.CcAddress);
  f.CcTicked = !f.CcAddress.isEmpty();
  return f;
}

TAutoResponderRule AutoResponderRuleOf(const TAutoResponderForm& Form) {
  TAutoResponderRule r;
  r.Active = true;
  r.DefaultToAccount = Form.AccountIndex;
  r.Account = Form.OwnAccount;
  r.WebFormEmail = Form.WebForm;
  r.WebFormSchema = Form.WebForm ? Form.WebFormSchema : QString();
  r.RuleRecipientAddress = Ticked(Form.AddressTicked, Form.Address);
  r.RuleSubjectText = Ticked(Form.SubjectTicked, Form.Subject);
  r.RuleBodyText = Ticked(Form.BodyTicked, Form.Body);
  r.RuleExistsInGroup = Ticked(Form.ExistTicked, Form.ExistGroups);
  r.RuleNotExistsInGroup = Ticked(Form.NotExistTicked, Form.NotExistGroups);
  r.RuleReceivedFromAccount = Form.FromAccountTicked && Form.AccountIndex == 0 ? Form.FromAccountID : 0;
  r.DisplayName = Form.RuleName.trimmed();
  r.MessageFile = Form.MessageFile;
  r.Group = Form.WebForm ? QString() : Ticked(Form.AddToGroupTicked, Form.Group);
  if (Form.ReplyTicked) SetSmtpAddressText(r.Sender, Form.ReplyAddress.trimmed());
  if (Form.CcTicked) SetSmtpAddressText(r.CcAddress, Form.CcAddress.trimmed());
  return r;
}

QString DefaultAutoResponderRuleName(const TAutoResponderForm& Form) {
  if (Form.SubjectTicked && !Form.Subject.trimmed().isEmpty())
    return QStringLiteral("Messages with subject, \"%1\"").arg(Form.Subject.trimmed());
  if (Form.BodyTicked && !Form.Body.trimmed().isEmpty())
    return QStringLiteral("Messages containing text, \"%1\"").arg(Form.Body.trimmed());
  if (Form.AddressTicked && !Form.Address.trimmed().isEmpty())
    return QStringLiteral("Messages sent to %1").arg(Form.Address.trimmed());
  return QString();
}

QString AutoResponderConditionsProblem(const TAutoResponderForm& Form) {
  if (Ticked(Form.AddressTicked, Form.Address).isEmpty() && Ticked(Form.SubjectTicked, Form.Subject).isEmpty() &&
      Ticked(Form.BodyTicked, Form.Body).isEmpty())
    return QStringLiteral("You have not specified the rules for when this auto-responder should be processed.");
  const QString exist = Ticked(Form.ExistTicked, Form.ExistGroups);
  if (!exist.isEmpty() && exist.compare(Ticked(Form.NotExistTicked, Form.NotExistGroups), Qt::CaseInsensitive) == 0)
    return QStringLiteral("You have specified the same group that the sender must belong AND must not belong to.");
  return QString();
}

QString DelayedMessagesTitle(const QString& RuleName) {
  const QString name = RuleName.trimmed();
  if (name.isEmpty()) return QStringLiteral("Delayed Message for Auto Responder");
  const QString shortName = name.size() > kTitleLength ? name.left(kTitleLength - 3) + QStringLiteral("...") : name;
  return QStringLiteral("Delayed Message for ") + shortName;
}

QString DelayedMessagesFileOf(const QString& MessageFile) {
  const QFileInfo info(MessageFile);
  return info.path() + u'/' + info.completeBaseName() + kDelayedExtension;
}

QString NewResponderMessageFile(const QString& Section) {
  QString base = MakeValidFileName(Section, true, 0);
  if (base.isEmpty() || base.startsWith(u'.')) base = QStringLiteral("Rule");
  const QString folder = GetResponderFolder(true);
  // A message name is free only when its delayed-message file is free too.
  for (int n = 1; n <= 10000; ++n) {
    const QString name = folder + (n == 1 ? base : QStringLiteral("%1_%2").arg(base).arg(n)) + kMessageExtension;
    if (!QFileInfo::exists(name) && !QFileInfo::exists(DelayedMessagesFileOf(name))) return name;
  }
  return QString();
}

bool PrepareAutoResponderRule(const QString& RulesFile, const QString& Section, const QString& SourceSection,
                              bool IsNew, const TRetrievalAccount& FirstListAccount, TAutoResponderRule& Rule) {
  Rule = TAutoResponderRule();
  if (IsNew && SourceSection.isEmpty()) {
    Rule.DefaultToAccount = 0;
    Rule.MessageFile = NewResponderMessageFile(Section);
    Rule.Account = FirstListAccount;
    Rule.Account.OutlookFolder.Init(QStringLiteral("Inbox"));
    Rule.Account.Pop.Username.clear();
    Rule.Account.Pop.Password.clear();
    return true;
  }
  if (!LoadAutoResponderRule(Rule, RulesFile, IsNew ? SourceSection : Section, true)) return false;
  if (!IsNew) {
    if (!QFileInfo::exists(Rule.MessageFile)) {
      Rule.MessageFile = NewResponderMessageFile(Section);
      QFile::remove(DelayedMessagesFileOf(Rule.MessageFile));
    }
    return true;
  }
  const QString source = Rule.MessageFile;
  Rule.MessageFile = NewResponderMessageFile(SourceSection);
  if (QFileInfo::exists(source)) {
    bool copied = CopyFileTo(source, Rule.MessageFile);
    const QString delayed = DelayedMessagesFileOf(source);
    if (copied && QFileInfo::exists(delayed)) copied = CopyFileTo(delayed, DelayedMessagesFileOf(Rule.MessageFile));
    if (!copied) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered copying the rule's message files."));
      return false;
    }
  }
  return true;
}

bool SaveAutoResponderRule(const QString& RulesFile, const QString& Section, const TAutoResponderRule& Rule) {
  try {
    TMemIniFile ini(RulesFile);
    Rule.SaveToIni(ini, Section);
    return true;
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered saving your task settings."));
    return false;
  }
}
