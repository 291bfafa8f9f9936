#pragma once

#include <QString>

#include "incoming/retrieval/AutoResponderRule.h"

// What the rule wizard's pages hold.
struct TAutoResponderForm {
  int AccountIndex = 0;  // DefaultToAccount
  TRetrievalAccount OwnAccount;
  bool WebForm = false;
  QString WebFormSchema;
  bool AddressTicked = false;
  QString Address;
  bool SubjectTicked = false;
  QString Subject;
  bool BodyTicked = false;
  QString Body;
  bool ExistTicked = false;
  QString ExistGroups;
  bool NotExistTicked = false;
  QString NotExistGroups;
  bool FromAccountTicked = false;
  int FromAccountID = 0;
  QString RuleName;
  QString MessageFile;
  bool AddToGroupTicked = false;
  QString Group;
  bool ReplyTicked = false;
  QString ReplyAddress;
  bool CcTicked = false;
  QString CcAddress;
};

// The form of a stored rule: each text ticks its box when not empty.
TAutoResponderForm AutoResponderFormOf(const TAutoResponderRule& Rule);
// The rule of the form: each condition only when ticked (active rule).
TAutoResponderRule AutoResponderRuleOf(const TAutoResponderForm& Form);
// The name a rule without one gets on the last page ('' when no condition
// names it): by subject, else body text, else recipient.
QString DefaultAutoResponderRuleName(const TAutoResponderForm& Form);
// '' when the conditions page can be left, else the message.
QString AutoResponderConditionsProblem(const TAutoResponderForm& Form);
// The caption of the rule's delayed-message list.
QString DelayedMessagesTitle(const QString& RuleName);

// The rule's delayed-message task file (".skd" beside its message file).
QString DelayedMessagesFileOf(const QString& MessageFile);
// A free message file name in the "Responder" folder made from Section.
QString NewResponderMessageFile(const QString& Section);
// The rule the wizard opens with for Section: a new one (an own account from
// FirstListAccount with the Inbox and without POP user and password), the
// stored one (a missing message file replaced by a free name, its stale
// ".skd" deleted) or a clone of SourceSection (message and ".skd" copied to
// a new name). False (after an error box) when the file could not be read or
// a copy failed.
bool PrepareAutoResponderRule(const QString& RulesFile, const QString& Section, const QString& SourceSection,
                              bool IsNew, const TRetrievalAccount& FirstListAccount, TAutoResponderRule& Rule);
// Writes the rule into Section; False after "An error was encountered
// saving your task settings.".
bool SaveAutoResponderRule(const QString& RulesFile, const QString& Section, const TAutoResponderRule& Rule);
