/*
 * Tests how auto-responder rules are stored, matched against a message and answered. Rules are
 * written to the rules file by a helper, a message state stands for the received mail, and the
 * matcher under test queues replies as tasks. The queue and the file of answered senders last for
 * a whole test, so the replies returned by the helper Answer add up from call to call. Many
 * expectations therefore read as "still 1", meaning that nothing new was queued.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "incoming/AutoReplyGuard.h"
#include "incoming/MimeMessage.h"
#include "incoming/retrieval/AutoResponderMatcher.h"
#include "incoming/retrieval/AutoResponderRule.h"
#include "incoming/retrieval/MessageState.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "incoming/retrieval/tests/RetrievalTestSupport.h"
#include "memberdb/GroupMembership.h"

using namespace qvt::test;

namespace {

class AutoResponderTest : public AutomatedMessagesTest {
protected:
  void SetUp() override {
    AutomatedMessagesTest::SetUp();
    retrieval.dm = dm.get();
    // The services keep a plain pointer to this member, which is why TearDown resets it before the
    // fixture goes away.
    SetRetrievalServices(&retrieval);
    rulesFile = RespondingRulesFileName();
    responder = IncludeTrailingSlash(GetSettingsFolder()) + "Responder/";
    QDir().mkpath(responder);
    state.Account.ID = 11;
    state.ResponderMode = kResponderListAccounts;
    state.Sender = MakeSmtpAddress("ann@example.org", "Ann Lee", false);
    state.ProcessAddress = state.Sender;
    state.FirstRecipient = "info@example.net";
    state.MessageDate = Now();
  }
  void TearDown() override {
    SetRetrievalServices(nullptr);
    AutomatedMessagesTest::TearDown();
  }
  // Writes a rule with a reply message of its own; Set fills the conditions.
  void Rule(const QString& section, const std::function<void(TAutoResponderRule&)>& set, bool withMessage = true) {
    TAutoResponderRule r;
    // Defaults of a rule that can answer: active, with a message file and for the list accounts.
    // Text conditions are left for the caller to set.
    r.Active = true;
    r.DisplayName = "Rule " + section;
    r.DefaultToAccount = 0;
    if (withMessage) {
      r.MessageFile = responder + section + ".xmsg";
      WriteMessage(r.MessageFile, "Reply of " + section, "Thank you for writing.", false);
    }
    set(r);
    TMemIniFile ini(rulesFile);
    r.SaveToIni(ini, section);
  }
  // Answers the message in a fresh run; the replies queued.
  QStringList Answer(const QString& subject, const QString& body = "Hello.") {
    state.Subject = subject;
    state.BodyLines = body.split('\n');
    // The matcher is new at each call, but the answered file is the same one, so earlier replies
    // to a sender still count.
    TAutoResponderMatcher matcher(rulesFile, responder, retrieval.settings, answered);
    const bool answeredNow = matcher.IsAutoResponderMessage(state);
    QStringList replies;
    for (const auto& t : Tasks()) replies << t.Subject;
    // The return value must agree with the queue: true exactly when the number of tasks has grown
    // since the last call.
    EXPECT_EQ(answeredNow, replies.size() > before) << subject.toStdString();
    before = int(replies.size());
    return replies;
  }

  TTestRetrievalServices retrieval;
  QString rulesFile, responder;
  // Evaluated while the fixture is constructed, before SetUp, so Folder() must already work at
  // that point.
  QString answered = IncludeTrailingSlash(Folder()) + "answered.txt";
  TMessageState state;
  int before = 0;
};

}  // namespace

TEST_F(AutoResponderTest, ARuleIsStoredAndReadBackAndCountsOnlyWhenComplete) {
  Rule("Task_1", [](TAutoResponderRule& r) {
    r.RuleSubjectText = "price list";
    r.RuleRecipientAddress = "info@example.net";
    r.RuleExistsInGroup = "Customers";
    r.RuleReceivedFromAccount = 11;
    r.Group = "Prospects";
    r.Sender = MakeSmtpAddress("sales@example.net", "Sales", false);
    r.CcAddress = MakeSmtpAddressFromEmail("copy@example.net", false);
  });
  // Tasks 2 and 3 are saved as active although each lacks a part. Reading them back must give
  // inactive rules.
  Rule("Task_2", [](TAutoResponderRule& r) { r.DefaultToAccount = 1; }, true);  // no text condition
  Rule("Task_3", [](TAutoResponderRule& r) { r.RuleSubjectText = "x"; }, false);  // no message file
  Rule("Task_4", [](TAutoResponderRule& r) {
    r.RuleBodyText = "help";
    r.DefaultToAccount = 2;
    r.Account.Clear();
    r.Account.Name = "Own box";
  });
  Rule("Task_5", [](TAutoResponderRule& r) {
    r.RuleBodyText = "help";
    r.DefaultToAccount = 1;
  });
  TAutoResponderRule back;
  ASSERT_TRUE(LoadAutoResponderRule(back, rulesFile, "Task_1", false));
  EXPECT_TRUE(back.Active);
  EXPECT_EQ(back.RuleSubjectText, "price list");
  EXPECT_EQ(back.RuleRecipientAddress, "info@example.net");
  EXPECT_EQ(back.RuleExistsInGroup, "Customers");
  EXPECT_EQ(back.RuleReceivedFromAccount, 11);
  EXPECT_EQ(back.Group, "Prospects");
  EXPECT_EQ(back.Sender.Email, "sales@example.net");
  EXPECT_EQ(back.Sender.Name, "Sales");
  EXPECT_EQ(back.CcAddress.Email, "copy@example.net");
  ASSERT_TRUE(LoadAutoResponderRule(back, rulesFile, "Task_2", false));
  EXPECT_FALSE(back.Active);
  ASSERT_TRUE(LoadAutoResponderRule(back, rulesFile, "Task_3", false));
  EXPECT_FALSE(back.Active);
  TMemIniFile ini(rulesFile);
  EXPECT_EQ(ini.ReadString("Task_1", "DisplayImage", ""), "145");

  // Tasks 2 and 3 are incomplete and left out. The other three have DefaultToAccount 0, 1 and 2,
  // which gives one rule for each of the three counts.
  const TAutoResponderRuleCounts counts = GetAutoResponderRuleList(rulesFile);
  EXPECT_EQ(counts.ListCount, 1);
  EXPECT_EQ(counts.AutoResponderCount, 1);
  EXPECT_EQ(counts.OwnAccountCount, 1);
  EXPECT_EQ(counts.OwnAccountSections, QStringList({"Task_4"}));
  QString name;
  TRetrievalAccount account;
  GetAutoResponderRuleAccount(rulesFile, "Task_4", name, account);
  EXPECT_EQ(name, "Rule Task_4");
  EXPECT_EQ(account.Name, "Own box");
}

TEST_F(AutoResponderTest, AllConditionsOfARuleMustHoldAndTheQuickTestAloneNeverAnswers) {
  Rule("Task_1", [](TAutoResponderRule& r) {
    r.RuleSubjectText = "Price List";
    r.RuleRecipientAddress = "sales@example.net";
  });
  // The subject fits but the recipient does not, so one matching condition is not enough. The next
  // call changes the recipient, and both texts then match in spite of their different case.
  EXPECT_TRUE(Answer("send the price list please").isEmpty());  // sent to info@
  state.FirstRecipient = "SALES@example.net";
  EXPECT_EQ(Answer("send the PRICE LIST please"), QStringList({"Reply of Task_1"}));
}

TEST_F(AutoResponderTest, TheFirstRuleInFileOrderAnswers) {
  Rule("Task_1", [](TAutoResponderRule& r) { r.RuleSubjectText = "price"; });
  Rule("Task_2", [](TAutoResponderRule& r) { r.RuleBodyText = "catalogue"; });
  // Both rules fit this message; the single reply shows that matching stops once a rule has
  // answered.
  EXPECT_EQ(Answer("price", "the catalogue too"), QStringList({"Reply of Task_1"}));
}

TEST_F(AutoResponderTest, ARuleWhoseReplyCannotBeQueuedLetsTheNextAnswer) {
  Rule("Task_1", [](TAutoResponderRule& r) {
    r.RuleSubjectText = "price";
    // Replaces the message file written by the helper. The rule still matches, but its reply
    // cannot be built, so the search must go on to Task_2.
    r.MessageFile = "/nonexistent/quorvant/reply.xmsg";
  });
  Rule("Task_2", [](TAutoResponderRule& r) { r.RuleSubjectText = "price"; });
  EXPECT_EQ(Answer("price"), QStringList({"Reply of Task_2"}));
}

TEST_F(AutoResponderTest, RecipientOnlyRulesAreFoundThroughTheRecipientList) {
  Rule("Task_1", [](TAutoResponderRule& r) { r.RuleRecipientAddress = "info@example.net"; });
  Rule("Task_2", [](TAutoResponderRule& r) {
    r.RuleRecipientAddress = "sales@example.net";
    r.RuleSubjectText = "quote";
  });
  EXPECT_EQ(Answer("anything"), QStringList({"Reply of Task_1"}));
  // The subject rule is not found through its recipient alone.
  state.FirstRecipient = "sales@example.net";
  // A new sender rules out the other reason for silence: Ann has already had a reply. The size
  // stays 1 because Task_2 also needs its subject.
  state.Sender = MakeSmtpAddressFromEmail("bob@example.org", false);
  EXPECT_EQ(Answer("anything").size(), 1);
}

TEST_F(AutoResponderTest, InactiveAndOtherAccountRulesDoNotAnswer) {
  Rule("Task_1", [](TAutoResponderRule& r) {
    r.RuleSubjectText = "price";
    r.Active = false;
  });
  Rule("Task_2", [](TAutoResponderRule& r) {
    r.RuleSubjectText = "price";
    r.RuleReceivedFromAccount = 99;
  });
  Rule("Task_3", [](TAutoResponderRule& r) {
    r.RuleSubjectText = "price";
    r.DefaultToAccount = 1;  // the shared account's rule
  });
  // The message comes from account 11 in list mode: Task_1 is inactive, Task_2 wants account 99
  // and Task_3 belongs to the shared account.
  EXPECT_TRUE(Answer("price").isEmpty());
  state.Account.ID = 99;
  EXPECT_EQ(Answer("price"), QStringList({"Reply of Task_2"}));
  state.ResponderMode = kResponderSharedAccount;
  state.Sender = MakeSmtpAddressFromEmail("bob@example.org", false);
  // The list still starts with the reply of Task_2, so the new one is looked for at its end.
  EXPECT_EQ(Answer("price").last(), "Reply of Task_3");
}

TEST_F(AutoResponderTest, GroupConditions) {
  const int customers = Group("Customers");
  const int blocked = Group("Blocked");
  // Ann is in Customers alone, Bob in Customers and Blocked, and Carl has no member record. The
  // rule demands the first group and excludes the second, so Ann is the one who gets a reply.
  const int ann = AddMemberWith("ann@example.org");
  AddUserToGroup(*dm, true, ann, customers, 0, QString(), false, false, false, QString(), true, true);
  const int bob = AddMemberWith("bob@example.org");
  AddUserToGroup(*dm, true, bob, customers, 0, QString(), false, false, false, QString(), true, true);
  AddUserToGroup(*dm, true, bob, blocked, 0, QString(), false, false, false, QString(), true, true);
  Rule("Task_1", [](TAutoResponderRule& r) {
    r.RuleSubjectText = "price";
    r.RuleExistsInGroup = "Customers";
    r.RuleNotExistsInGroup = "Blocked";
  });
  EXPECT_EQ(Answer("price").size(), 1);  // Ann
  state.Sender = MakeSmtpAddressFromEmail("bob@example.org", false);
  // One is Ann's earlier reply; a second entry would mean that Bob had been answered.
  EXPECT_EQ(Answer("price").size(), 1);  // in both groups: not answered
  state.Sender = MakeSmtpAddressFromEmail("carl@example.org", false);
  EXPECT_EQ(Answer("price").size(), 1);  // no member
}

TEST_F(AutoResponderTest, AutomaticListAndDaemonMailIsNotAnswered) {
  // The rule fits every message below by its subject, so silence can come only from the checks on
  // automatic mail.
  Rule("Task_1", [](TAutoResponderRule& r) { r.RuleSubjectText = "price"; });
  const char* const headers[] = {
      "From: Ann <ann@example.org>\r\nAuto-Submitted: auto-replied\r\nSubject: price\r\n\r\nx\r\n",
      "From: Ann <ann@example.org>\r\nList-Id: <news.example.org>\r\nSubject: price\r\n\r\nx\r\n",
      "From: Ann <ann@example.org>\r\nPrecedence: bulk\r\nSubject: price\r\n\r\nx\r\n",
      "From: MAILER-DAEMON@example.org\r\nSubject: price\r\n\r\nx\r\n",
      "From: Ann <ann@example.org>\r\nReturn-Path: <>\r\nSubject: price\r\n\r\nx\r\n",
  };
  for (const char* raw : headers) {
    const TMimeMessage mime = ParseMimeMessage(raw);
    state.Sender = mime.From;
    // The state borrows the parsed message, which ends with this loop pass; the pointer is
    // therefore cleared after the loop.
    state.Mime = &mime;
    EXPECT_TRUE(Answer("price").isEmpty()) << raw;
  }
  state.Mime = nullptr;
  // Nor the program's own addresses.
  retrieval.settings.OwnAddresses = {"Lists@Example.net"};
  // Differs from the configured own address in case, which must not matter.
  state.Sender = MakeSmtpAddressFromEmail("lists@example.net", false);
  EXPECT_TRUE(Answer("price").isEmpty());
}

TEST_F(AutoResponderTest, OneReplyPerSenderAndRuleWithinThePeriodAndTheReplyIsMarked) {
  Rule("Task_1", [](TAutoResponderRule& r) { r.RuleSubjectText = "price"; });
  EXPECT_EQ(Answer("price").size(), 1);
  // The subject differs but sender and rule are the same, so the total stays 1. Bob then raises it
  // to 2, since the period is kept per sender.
  EXPECT_EQ(Answer("price again").size(), 1);  // the same sender within 7 days
  state.Sender = MakeSmtpAddressFromEmail("bob@example.org", false);
  EXPECT_EQ(Answer("price").size(), 2);
  // After the period the first sender is answered again.
  clock.Set(QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
  state.Sender = MakeSmtpAddressFromEmail("ann@example.org", false);
  // Ann's second reply: 1 for Ann, 1 for Bob and 1 after the clock has moved on.
  EXPECT_EQ(Answer("price").size(), 3);
  const auto tasks = Tasks();
  ASSERT_FALSE(tasks.empty());
  // The task name is more than a label: IsAutomatedReplyTask recognises a reply by it, and the
  // header line below depends on that.
  EXPECT_EQ(tasks[0].TaskName, "Automatic Response to ann@example.org");
  EXPECT_TRUE(tasks[0].To.contains("ann@example.org"));
  // The sending of such a task carries "Auto-Submitted: auto-replied".
  EXPECT_TRUE(IsAutomatedReplyTask(tasks[0].TaskName));
  EXPECT_EQ(AutoSubmittedHeaderLine(IsAutomatedReplyTask(tasks[0].TaskName)), "Auto-Submitted: auto-replied");
  bool history = false;
  for (const auto& h : History()) history = history || h.Code == 3009;
  EXPECT_TRUE(history);
}

TEST_F(AutoResponderTest, AWebFormRuleWithoutTheProcessorAnswersNothing) {
  Rule("Task_1", [](TAutoResponderRule& r) {
    r.RuleSubjectText = "form";
    r.WebFormEmail = true;
  });
  // The rule matches and has a reply message, yet no ordinary reply may be sent in place of the
  // missing form processor.
  EXPECT_TRUE(Answer("form submission").isEmpty());
  int calls = 0;
  SetWebFormProcessorHook([&](const TWebFormSubmission& S) {
    ++calls;
    EXPECT_EQ(S.Description, "Automatic Response to ann@example.org");
    return true;
  });
  // Answer is not used here because it expects a new task for each success, and this hook reports
  // success without queuing one.
  TAutoResponderMatcher matcher(rulesFile, responder, retrieval.settings, answered);
  state.Subject = "form submission";
  EXPECT_TRUE(matcher.IsAutoResponderMessage(state));
  EXPECT_EQ(calls, 1);
  // The hook outlives the test and its function refers to the local counter, so it must be removed
  // before returning.
  SetWebFormProcessorHook({});
}
