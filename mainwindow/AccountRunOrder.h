#pragma once

#include <QList>
#include <QString>

#include "incoming/RetrievalAccount.h"

class TRetrievalAccounts;
struct TAutoResponderRuleList;

// Which part of a list-mail check an account run belongs to.
enum class TAccountRunStage { ListAccount, MemberForwarding, AutoResponder, RuleAccount };

// One account of a list-mail check with the switches it is fetched with.
struct TAccountRun {
  TAccountRunStage Stage = TAccountRunStage::ListAccount;
  TRetrievalAccount Account;
  bool IsListAccount = false;
  bool ForwardMembersMessages = false;
  bool WithAutoResponders = false;
  int Kind = 0;
  QString RuleText;
  QString RuleName;
};

// The accounts of one check in their order: the enabled list accounts, the
// member-forwarding account when members may send and it is enabled (else
// the list accounts forward), the auto-responder account when rules use it,
// then each rule that has an account of its own. The list accounts also run
// the auto-responders when rules use them.
class TAccountRunOrder {
public:
  TAccountRunOrder(const TRetrievalAccounts& Accounts, bool AllowMemberSending, const TAutoResponderRuleList& Rules);

  const QList<TAccountRun>& Runs() const { return fRuns; }
  // The number of enabled list accounts.
  int ListAccountCount() const { return fListAccounts; }
  bool ForwardFromOwnAccount() const { return fOwnForwarding; }
  int Total() const { return int(fRuns.size()); }
  // "n of m" for the Counter-th run (from 1); '' when the check has one run.
  QString ProgressText(int Counter) const;

private:
  QList<TAccountRun> fRuns;
  int fListAccounts = 0;
  bool fOwnForwarding = false;
};
