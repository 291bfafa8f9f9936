#include "dialogs/options/OptionsChecks.h"

#include "dialogs/options/OptionsModel.h"
#include "foundation/MailRoutines.h"
#include "foundation/SmtpAddress.h"
#include "incoming/RetrievalAccounts.h"

namespace {

using TAnswer = TMessageAnswer;

bool Always(TAnswer) { return true; }
bool UnlessYes(TAnswer A) { return A != TAnswer::Yes; }
bool OnYes(TAnswer A) { return A == TAnswer::Yes; }

QString Fixed(const char* Text) { return QString::fromUtf8(Text); }
std::function<QString(const TOptionsModel&)> Says(const char* Text) {
  return [Text](const TOptionsModel&) { return Fixed(Text); };
}

bool NoDaySelected(const QString& Days) { return !Days.contains(QLatin1Char('1')); }

const TRetrievalAccounts* Accounts(const TOptionsModel& M) {
  return M.Services().RetrievalAccounts();
}

std::vector<TOptionsCheck> BuildChecks() {
  std::vector<TOptionsCheck> c;
  // 1. The group prompt rule corrects the combos and goes on.
  c.push_back({1, [](TOptionsModel& M) { return M.CheckInvalidGroupPrompt(true); }, nullptr});
  // 2. A changed recipient count arms the To-address warning again; above 99 it asks.
  c.push_back({2,
               [](TOptionsModel& M) {
                 TSendingPageValues& s = M.Values().Sending;
                 if (s.RecipientsPerMessage == M.Loaded().Delivery.MessageRecipientCount) return false;
                 s.DontShowToAddressWarning = false;
                 return s.RecipientsPerMessage > 99;
               },
               [](const TOptionsModel& M) {
                 return QStringLiteral(
                            "You have specified that each message is to have %1 recipients.  Some mail systems may "
                            "not process a message with more than %2 recipients.  A value of %3 is recommended.  "
                            "Would you like to modify this now?")
                     .arg(M.Values().Sending.RecipientsPerMessage)
                     .arg(100)
                     .arg(49);
               },
               TMessageKind::Information, TMessageButtons::YesNo, false, OnYes, TOptionsPage::Sending, true,
               [](TOptionsModel& M, TAnswer A) {
                 if (A == TAnswer::Yes) M.Values().Sending.RecipientsPerMessage = 49;
               }});
  // 3. A time restriction needs a day.
  c.push_back({3,
               [](TOptionsModel& M) {
                 const TISPLimitsPageValues& l = M.Values().ISPLimits;
                 return l.TimeRestrictionEnabled && NoDaySelected(l.TimeRestrictionDays);
               },
               Says("You have not specified any days for your sending restriction to apply"), TMessageKind::Error,
               TMessageButtons::OK, false, Always, TOptionsPage::ISPLimits});
  // 4. Multiple recipients without a valid To address.
  c.push_back({4,
               [](TOptionsModel& M) {
                 const TSendingPageValues& s = M.Values().Sending;
                 return s.ToAddressEnabled && !IsSmtpAddressValid(s.ToAddress) &&
                        M.Loaded().GeneralSending.SendField != 0;
               },
               Says("You have specified that each message should have multiple recipients, but have not specified "
                    "a To address for your messages (which make the messages look more professional). Do you want "
                    "to do this now?"),
               TMessageKind::Question, TMessageButtons::YesNo, true, OnYes, TOptionsPage::Sending});
  // 5. The failure copy address.
  c.push_back({5,
               [](TOptionsModel& M) {
                 const TAutoEmailsPageValues& a = M.Values().AutoEmails;
                 return a.CopyFailures && !M.Services().FailureCopyAddressValid(a.FailureAddress);
               },
               [](const TOptionsModel& M) {
                 return QStringLiteral(
                            "The address that you specified, %1, to copy erroneous acknowledgements to does not "
                            "appear to be valid. Are you sure you want to use it?")
                     .arg(M.Values().AutoEmails.FailureAddress);
               },
               TMessageKind::Question, TMessageButtons::YesNo, false, [](TAnswer A) { return A == TAnswer::No; },
               TOptionsPage::AutoEmails});
  // 6. Moderation of new members needs "Don't allow members to send until accepted".
  c.push_back({6,
               [](TOptionsModel& M) {
                 const TMemberSendingPageValues& m = M.Values().MemberSending;
                 return m.Moderation == 1 && !m.DefaultNoMemberSending;
               },
               Says("As you have elected to confirm sending by members without sending rights, the option, \"Do "
                    "not allow members to send until accepted,\" has been enabled."),
               TMessageKind::Information, TMessageButtons::OKCancel, false,
               [](TAnswer A) { return A == TAnswer::Cancel; }, TOptionsPage::MemberSending, false,
               [](TOptionsModel& M, TAnswer A) {
                 if (A == TAnswer::OK) M.Values().MemberSending.DefaultNoMemberSending = true;
               }});
  // 7. The default group must exist (the check tells why).
  c.push_back({7,
               [](TOptionsModel& M) {
                 return !M.Services().CheckGroupText(M.Values().Groups.DefaultGroup, false, false);
               },
               nullptr, TMessageKind::Information, TMessageButtons::OK, false, Always, TOptionsPage::Groups});
  // 8. An SMTP profile without a host: the editor is offered; OK goes on.
  c.push_back({8, [](TOptionsModel& M) { return M.Services().AdminProfileLacksSmtpHost(); },
               Says("You have not specified a SMTP Server for delivery of your messages (via SMTP). Do you want to "
                    "do this now?"),
               TMessageKind::Warning, TMessageButtons::YesNo, false, nullptr, TOptionsPage::Sending, false,
               [](TOptionsModel& M, TAnswer A) {
                 if (A == TAnswer::Yes) M.Services().EditAdminProfile();
               }});
  // 9. Automatic checking without an active retrieval account.
  c.push_back({9,
               [](TOptionsModel& M) {
                 const TRetrievalAccounts* a = Accounts(M);
                 return M.Values().EmailProcessing.AutoChecking && (!a || a->EnabledCount() == 0);
               },
               Says("You do not have any active retrieval accounts.  Quorvant will not process any mailing list "
                    "messages. Are you sure you want to continue?"),
               TMessageKind::Question, TMessageButtons::YesNo, false, UnlessYes, TOptionsPage::EmailProcessing, true,
               [](TOptionsModel& M, TAnswer A) {
                 if (A == TAnswer::Yes) M.Values().EmailProcessing.AutoChecking = false;
               }});
  // 10. The default retrieval account, when none is enabled, must be complete.
  c.push_back({10,
               [](TOptionsModel& M) {
                 const TRetrievalAccounts* a = Accounts(M);
                 if (!a || a->Count() == 0) return false;
                 const TRetrievalAccount first = a->GetFirstEnabled();
                 return !first.Enabled && !first.IsComplete();
               },
               Says("You have not specified the POP mail server for your default mailing list message retrieval "
                    "account."),
               TMessageKind::Error, TMessageButtons::OK, false, Always, TOptionsPage::EmailProcessing});
  // 11. Member sending: its own account complete, permitted addresses, the permitted group.
  c.push_back({11,
               [](TOptionsModel& M) {
                 const TMemberSendingPageValues& m = M.Values().MemberSending;
                 const TRetrievalAccounts* a = Accounts(M);
                 return m.AllowMemberSending && m.OwnAccount && a && !a->MemberSendingAccount.IsComplete();
               },
               Says("You have not specified the details of your POP mail server to allow QVT to retrieve your "
                    "members' messages."),
               TMessageKind::Error, TMessageButtons::OK, false, Always, TOptionsPage::MemberSending});
  c.push_back({11,
               [](TOptionsModel& M) {
                 const TMemberSendingPageValues& m = M.Values().MemberSending;
                 return m.AllowMemberSending && m.ForwardingRights == 3 && m.ForwardingAddresses.trimmed().isEmpty();
               },
               Says("You have not specified any permitted addresses or domains for forwarding of messages."),
               TMessageKind::Error, TMessageButtons::OK, false, Always, TOptionsPage::MemberSending});
  c.push_back({11,
               [](TOptionsModel& M) {
                 TMemberSendingPageValues& m = M.Values().MemberSending;
                 return m.AllowMemberSending && m.ForwardingRights == 4 &&
                        !M.Services().CheckGroupText(m.PermittedGroup, false, true);
               },
               nullptr, TMessageKind::Information, TMessageButtons::OK, false, Always, TOptionsPage::MemberSending});
  // 12. E-mail backup needs an address.
  c.push_back({12,
               [](TOptionsModel& M) {
                 const TDatabasePageValues& d = M.Values().Database;
                 return d.BackUpToEmail && !IsEmailLike(d.BackUpEmail);
               },
               Says("You have not specified a valid destination e-mail address for delivery of your back up files"),
               TMessageKind::Error, TMessageButtons::OK, false, Always, TOptionsPage::Database});
  // 13. Forwarding every message of a list account's source.
  c.push_back({13,
               [](TOptionsModel& M) {
                 const TMemberSendingPageValues& m = M.Values().MemberSending;
                 const TRetrievalAccounts* a = Accounts(M);
                 if (!m.AllowMemberSending || m.MemberMessageDetermination != 0 || !a) return false;
                 return !m.OwnAccount || a->HasSameSource(a->MemberSendingAccount);
               },
               [](const TOptionsModel& M) {
                 const TRetrievalAccounts* a = Accounts(M);
                 return QStringLiteral(
                            "You have chosen to forward all members messages using the account \"%1\".  However "
                            "this is the same as one of your mailing list retrieval accounts.  This would cause all "
                            "Subscribe and Unsubscribe messages to be forwarded to your mailing list.  Select a new "
                            "account!")
                     .arg(a ? a->MemberSendingAccount.GetName() : QString());
               },
               TMessageKind::Error, TMessageButtons::OK, false, Always, TOptionsPage::MemberSending});
  // 14. The member-sending default group.
  c.push_back({14,
               [](TOptionsModel& M) {
                 TMemberSendingPageValues& m = M.Values().MemberSending;
                 return m.DefaultGroupEnabled && !M.Services().CheckGroupText(m.DefaultGroup, true, true);
               },
               nullptr, TMessageKind::Information, TMessageButtons::OK, false, Always, TOptionsPage::MemberSending});
  // 15. An e-mail software must be chosen; it applies at once.
  c.push_back({15, [](TOptionsModel& M) { return M.Values().Other.EmailSoftware < 0; },
               Says("No Email Software selected!"), TMessageKind::Error, TMessageButtons::OK, false, Always,
               TOptionsPage::OtherOptions, false, nullptr, true});
  c.push_back({15,
               [](TOptionsModel& M) {
                 M.Services().SetEmailSoftware(M.Values().Other.EmailSoftware);
                 return false;
               },
               nullptr});
  // 16 .. 18. Member rules switched off are told.
  c.push_back({16,
               [](TOptionsModel& M) {
                 return !M.Values().Database.AllowEntriesWithoutEmail && !M.Loaded().Database.OnlyInsertEmailEntries;
               },
               Says("You have disabled the option that permits members without an email address.\r\n\r\nNote: This "
                    "change will NOT affect existing mailing list members.  You may want to perform a search for "
                    "members without an email address and remove them."),
               TMessageKind::Information});
  c.push_back({17,
               [](TOptionsModel& M) {
                 return !M.Values().Database.AllowDuplicates && M.Loaded().Database.AllowDuplicateEmailAddresses;
               },
               Says("You have disabled the option that permits members with duplicate email addresses.\r\n\r\nNote: "
                    "This change will NOT affect existing mailing list members.  You may want to expunge the "
                    "duplicates by exporting your mailing list to a file and then importing it into a new "
                    "database."),
               TMessageKind::Information});
  c.push_back({18,
               [](TOptionsModel& M) {
                 const TDatabasePageValues& d = M.Values().Database;
                 const bool sendToDuplicates = d.AllowDuplicates && !d.OnlySendOnceToDuplicates;
                 return !sendToDuplicates && M.Loaded().Database.SendToDuplicateEmailAddresses;
               },
               Says("You will need to restart Quorvant for your changes to duplicate sending to take effect!"),
               TMessageKind::Information});
  return c;
}

}  // namespace

const std::vector<TOptionsCheck>& OptionsChecks() {
  static const std::vector<TOptionsCheck> checks = BuildChecks();
  return checks;
}

TOptionsCheckOutcome TOptionsModel::RunChecks() {
  TOptionsCheckOutcome outcome;
  for (const TOptionsCheck& check : OptionsChecks()) {
    if (!check.Applies(*this)) continue;
    const QString text = check.Text ? check.Text(*this) : QString();
    if (check.ReportAsFailure) {
      outcome.Failure = text;
      outcome.Page = check.Page;
      outcome.ShowPage = check.ShowPage;
      return outcome;
    }
    TMessageAnswer answer = TMessageAnswer::OK;
    if (check.DontShowAgain)
      answer = fServices.AskDontShowAgain(QStringLiteral("To Address Warning"), text,
                                          fValues.Sending.DontShowToAddressWarning);
    else if (!text.isEmpty())
      answer = ShowUserMessage(check.Kind, text, check.Buttons);
    if (check.Correction) check.Correction(*this, answer);
    if (check.Stops && check.Stops(answer)) {
      outcome.Page = check.Page;
      outcome.ShowPage = check.ShowPage;
      return outcome;
    }
  }
  outcome.Passed = true;
  return outcome;
}
