#include "incoming/retrieval/AutoResponderRule.h"

#include "foundation/DebugLogHook.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"

namespace {

TSmtpAddress AddressOf(const QString& Text) {
  TSmtpAddress a;
  SetSmtpAddressText(a, Text);
  return a;
}

}  // namespace

void TAutoResponderRule::LoadFromIni(TCustomIniFile& Ini, const QString& Section) {
  *this = TAutoResponderRule();
  if (Section.isEmpty()) return;
  Active = ReadIniBool(Ini, Section, QStringLiteral("Active"), false);
  DisplayName = ReadIniString(Ini, Section, QStringLiteral("DisplayName"), QString());
  RuleRecipientAddress = ReadIniString(Ini, Section, QStringLiteral("RuleRecipientAddress"), QString()).trimmed();
  RuleSubjectText = ReadIniString(Ini, Section, QStringLiteral("RuleSubjectText"), QString());
  RuleBodyText = ReadIniString(Ini, Section, QStringLiteral("RuleBodyText"), QString());
  RuleExistsInGroup = ReadIniString(Ini, Section, QStringLiteral("RuleExistsInGroup"), QString());
  RuleNotExistsInGroup = ReadIniString(Ini, Section, QStringLiteral("RuleNotExistsInGroup"), QString());
  RuleReceivedFromAccount = ReadIniInteger(Ini, Section, QStringLiteral("RuleReceivedFromAccount"), 0);
  WebFormEmail = ReadIniBool(Ini, Section, QStringLiteral("WebFormEmail"), false);
  WebFormSchema = ReadIniString(Ini, Section, QStringLiteral("WebFormSchema"), QString());
  Group = ReadIniString(Ini, Section, QStringLiteral("Group"), QString());
  MessageFile = ReadIniString(Ini, Section, QStringLiteral("MessageFile"), QString());
  DefaultToAccount = ReadIniInteger(Ini, Section, QStringLiteral("DefaultToAccount"), 1);
  Account.LoadFromIni(Ini, Section, QStringLiteral("Account_"));
  Sender = AddressOf(ReadIniString(Ini, Section, QStringLiteral("Sender"), QString()));
  CcAddress = AddressOf(ReadIniString(Ini, Section, QStringLiteral("CcAddress"), QString()));
  Active = Active && !MessageFile.isEmpty() && HasTextCondition();
}

void TAutoResponderRule::SaveToIni(TCustomIniFile& Ini, const QString& Section) const {
  WriteIniBool(Ini, Section, QStringLiteral("Active"), Active);
  Ini.WriteString(Section, QStringLiteral("MessageFile"), MessageFile);
  Ini.WriteString(Section, QStringLiteral("RuleRecipientAddress"), RuleRecipientAddress);
  Ini.WriteString(Section, QStringLiteral("RuleSubjectText"), RuleSubjectText);
  Ini.WriteString(Section, QStringLiteral("RuleBodyText"), RuleBodyText);
  Ini.WriteString(Section, QStringLiteral("RuleExistsInGroup"), RuleExistsInGroup);
  Ini.WriteString(Section, QStringLiteral("RuleNotExistsInGroup"), RuleNotExistsInGroup);
  WriteIniInteger(Ini, Section, QStringLiteral("RuleReceivedFromAccount"), RuleReceivedFromAccount);
  WriteIniBool(Ini, Section, QStringLiteral("WebFormEmail"), WebFormEmail);
  Ini.WriteString(Section, QStringLiteral("WebFormSchema"), WebFormSchema);
  Ini.WriteString(Section, QStringLiteral("Group"), Group);
  Ini.WriteString(Section, QStringLiteral("Sender"), GetSmtpAddressText(Sender));
  Ini.WriteString(Section, QStringLiteral("CcAddress"), GetSmtpAddressText(CcAddress));
  Ini.WriteString(Section, QStringLiteral("DisplayName"), DisplayName);
  WriteIniInteger(Ini, Section, QStringLiteral("DisplayImage"), 145);
  WriteIniInteger(Ini, Section, QStringLiteral("DefaultToAccount"), DefaultToAccount);
  TRetrievalAccount account = Account;
  account.SaveToIni(Ini, Section, QStringLiteral("Account_"));
  Ini.UpdateFile();
}

bool TAutoResponderRule::HasTextCondition() const {
  return !RuleRecipientAddress.trimmed().isEmpty() || !RuleSubjectText.isEmpty() || !RuleBodyText.isEmpty();
}

QString RespondingRulesFileName() { return SettingsFolderPath(QString::fromLatin1(kRespondingRulesFile)); }

bool LoadAutoResponderRule(TAutoResponderRule& Rule, const QString& FileName, const QString& Section,
                           bool ShowErrors) {
  try {
    TMemIniFile ini(FileName);
    Rule.LoadFromIni(ini, Section);
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("LoadAutoResponderRule"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
    Rule = TAutoResponderRule();
    if (ShowErrors)
      ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered loading your task settings."));
    return false;
  }
}

TAutoResponderRuleCounts GetAutoResponderRuleList(const QString& FileName) {
  TAutoResponderRuleCounts counts;
  try {
    TMemIniFile ini(FileName);
    for (const QString& section : ini.ReadSections()) {
      TAutoResponderRule rule;
      rule.LoadFromIni(ini, section);
      if (!rule.Active) continue;
      switch (rule.DefaultToAccount) {
        case 0: ++counts.ListCount; break;
        case 1: ++counts.AutoResponderCount; break;
        case 2:
          ++counts.OwnAccountCount;
          counts.OwnAccountSections << section;
          break;
      }
    }
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("GetAutoResponderRuleList"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
  }
  return counts;
}

void GetAutoResponderRuleAccount(const QString& FileName, const QString& Section, QString& DisplayName,
                                 TRetrievalAccount& Account) {
  TAutoResponderRule rule;
  if (!LoadAutoResponderRule(rule, FileName, Section, false)) {
    DisplayName.clear();
    Account = TRetrievalAccount();
    Account.Clear();
    return;
  }
  DisplayName = rule.DisplayName;
  Account = rule.Account;
}
