#pragma once

#include <QString>
#include <QStringList>

#include "incoming/retrieval/AnsweredSenders.h"
#include "incoming/retrieval/RetrievalServices.h"

struct TAutoResponderRule;
struct TMessageState;

// The auto-responder rules of one retrieval run: the rule cache built once
// from the rules file, the quick test and the try of each rule.
class TAutoResponderMatcher {
public:
  TAutoResponderMatcher(QString RulesFile, QString ResponderFolder, TRetrievalSettings Settings,
                        QString AnsweredFile);

  // Builds the cache for the run's responder mode, rule name and account.
  void LoadResponderRules(const TMessageState& State);
  // Answers the message by the first rule that matches and whose reply was
  // queued. Never raises.
  bool IsAutoResponderMessage(const TMessageState& State);
  // One rule's test and answer.
  bool SendAutoResponse(const QString& Section, const TMessageState& State);

  const QStringList& RuleNames() const { return fNames; }

private:
  bool QuickTest(const TMessageState& State) const;
  // Why the message must not be answered by any rule; '' when it may.
  QString Refusal(const TMessageState& State) const;
  bool SenderInGroups(const TMessageState& State, const QString& Groups) const;
  bool AnswerStandard(const TAutoResponderRule& Rule, const QString& Section, const TMessageState& State,
                      const QString& MessageFile);

  QString fRulesFile;
  QString fResponderFolder;  // the "Responder" folder, with trailing "/"
  TRetrievalSettings fSettings;
  TAnsweredSenders fAnswered;
  bool fBuilt = false;
  QStringList fNames;  // kept rule sections, in file order
  QStringList fSubjects, fBodies, fRecipients;  // sorted, no duplicates
  bool fRecipientOnly = false;  // some rule has only a recipient condition
};
