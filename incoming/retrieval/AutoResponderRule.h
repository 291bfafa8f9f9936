#pragma once

#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"
#include "incoming/RetrievalAccount.h"

class TCustomIniFile;

// The file of the rules in the settings folder.
inline constexpr const char* kRespondingRulesFile = "RespondingRules.ddt";

// One auto-responder rule: a section of "RespondingRules.ddt".
struct TAutoResponderRule {
  bool Active = false;  // in force; on loading only with a MessageFile and a text condition
  QString DisplayName;
  QString RuleRecipientAddress;  // the message was sent to this address
  QString RuleSubjectText;  // the subject contains this, ignoring case
  QString RuleBodyText;  // the body contains this, ignoring case
  QString RuleExistsInGroup;  // the sender belongs to one of these groups
  QString RuleNotExistsInGroup;  // the sender belongs to none of these
  int RuleReceivedFromAccount = 0;  // the ordinary account the message came from (0 any)
  bool WebFormEmail = false;
  QString WebFormSchema;
  QString Group;  // the sender is added to it after the reply
  QString MessageFile;  // the reply message file
  int DefaultToAccount = 1;  // 0 the list accounts, 1 the shared account, 2 Account
  TRetrievalAccount Account;
  TSmtpAddress Sender;  // reply address; empty: the automated profile's sender
  TSmtpAddress CcAddress;  // copy of every response

  // Reads the rule of Section; an empty section gives an inactive rule.
  void LoadFromIni(TCustomIniFile& Ini, const QString& Section);
  // Writes the rule into Section and updates the file.
  void SaveToIni(TCustomIniFile& Ini, const QString& Section) const;
  // A text condition is set.
  bool HasTextCondition() const;
};

// The rules file in the settings folder.
QString RespondingRulesFileName();
// Reads one rule of FileName; on an error false, the rule inactive and with
// ShowErrors "An error was encountered loading your task settings.".
bool LoadAutoResponderRule(TAutoResponderRule& Rule, const QString& FileName, const QString& Section,
                           bool ShowErrors);

// The active rules counted by the accounts they read, and the sections of
// those with an account of their own.
struct TAutoResponderRuleCounts {
  int ListCount = 0;
  int AutoResponderCount = 0;
  int OwnAccountCount = 0;
  QStringList OwnAccountSections;
};
// Reads every section of the rules file; errors are swallowed.
TAutoResponderRuleCounts GetAutoResponderRuleList(const QString& FileName);
// The rule's name and own account (a cleared account when it cannot be read).
void GetAutoResponderRuleAccount(const QString& FileName, const QString& Section, QString& DisplayName,
                                 TRetrievalAccount& Account);
