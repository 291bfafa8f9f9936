/*
 * Turns the retrieval accounts and auto-responder rules into the ordered list of runs for one mail
 * check. The constructor does all the work, and the other methods read its result. Forwarding is
 * decided before the list accounts are added, because it sets a switch on each of their runs.
 */
#include "mainwindow/AccountRunOrder.h"

#include "incoming/RetrievalAccounts.h"
#include "mainwindow/CheckDriverHooks.h"

TAccountRunOrder::TAccountRunOrder(const TRetrievalAccounts& Accounts, bool AllowMemberSending,
                                   const TAutoResponderRuleList& Rules) {
  bool forwardOnListAccounts = false;
  if (AllowMemberSending) {
    // Just one side forwards: either the account meant for it gets a run of its own, or every list
    // account does it.
    if (Accounts.MemberSendingAccount.Enabled) fOwnForwarding = true;
    else forwardOnListAccounts = true;
  }
  const bool withResponders = Rules.OnListAccounts > 0;
  for (int i = 0; i < Accounts.Count(); ++i) {
    if (!Accounts.IsEnabled(i)) continue;
    TAccountRun run;
    // Each run holds its own copy of the account.
    run.Account = Accounts.GetAccount(i);
    run.IsListAccount = true;
    run.ForwardMembersMessages = forwardOnListAccounts;
    run.WithAutoResponders = withResponders;
    fRuns.append(run);
    // Counts enabled accounts only; a disabled one has already been skipped.
    ++fListAccounts;
  }
  if (fListAccounts == 0) {
    // Without a list account nothing runs (the check says so).
    fRuns.clear();
    return;
  }
  if (fOwnForwarding) {
    TAccountRun run;
    run.Stage = TAccountRunStage::MemberForwarding;
    run.Account = Accounts.MemberSendingAccount;
    run.ForwardMembersMessages = true;
    fRuns.append(run);
  }
  if (Rules.OnResponderAccount > 0) {
    TAccountRun run;
    run.Stage = TAccountRunStage::AutoResponder;
    run.Account = Accounts.AutoRespondersAccount;
    run.WithAutoResponders = true;
    run.Kind = 1;
    fRuns.append(run);
  }
  for (const TAutoResponderRuleEntry& rule : Rules.OwnAccounts) {
    TAccountRun run;
    run.Stage = TAccountRunStage::RuleAccount;
    run.Account = rule.Account;
    run.WithAutoResponders = true;
    run.Kind = 2;
    run.RuleText = rule.Line;
    run.RuleName = rule.Name;
    fRuns.append(run);
  }
}

QString TAccountRunOrder::ProgressText(int Counter) const {
  if (Total() == 1) return QString();
  return QStringLiteral("%1 of %2").arg(Counter).arg(Total());
}
