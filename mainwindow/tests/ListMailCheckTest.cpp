/*
 * Tests the window's mail check, CheckForNewEntries, from the accounts file to the steps after the
 * retrieval. A local Dovecot server holds mailboxes of known sizes, and a hook supplies
 * PopRetrieval as the retrieval window, so that a fetch leaves a RetrievalCall to compare. Further
 * hooks stand in for the responder rules, the retrieval tasks and the watched folders. StartWith
 * has to run before a test touches the window or the database, because it writes the accounts and
 * then starts the program over them. The clock is fixed, which allows exact comparison of times.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QTimer>

#include "foundation/DateRoutines.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/XCoolTrayIcon.h"
#include "incoming/Pop3Client.h"
#include "incoming/RetrievalAccounts.h"
#include "mainwindow/CheckDriverHooks.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/WindowCommandServices.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FixedClock.h"
#include "testsupport/mail/DovecotServer.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace {

const QDateTime kNow(QDate(2026, 5, 4), QTime(9, 30));

// What the check handed to the retrieval of one account, and what the
// retrieval found in the account's mailbox.
struct RetrievalCall {
  // PopRetrieval and the expected rows in the first test fill these fields by position, so a
  // change to their order has to be made in both places.
  QString account;
  bool isList, forward, withResponders;
  int kind;
  QString progress;
  bool background;
  int messages;  // -1: the account was not fetched over POP3
};

// The retrieval as the incoming-mail layer will provide it, reduced to
// logging in with the POP3 client and counting the mailbox.
class PopRetrieval : public TRetrievalWindow {
public:
  PopRetrieval(const TAccountRetrieval& Request, QList<RetrievalCall>& Calls, int CancelAt)
      : fRequest(Request), fCalls(Calls), fCancelAt(CancelAt) {}
  // Both ways of running do the whole job before they return. If the check used both for one
  // account, the account would be recorded twice and the size checks would show it.
  void Start() override { Run(); }
  void ShowModal() override { Run(); }
  void ShowWindow() override {}

private:
  void Run() {
    int count = -1;
    // Keeps -1 for an account of another type, for which no connection is made.
    if (fRequest.Account.GetAccountType() == kPopAccount) {
      TPop3Client client;
      client.SetTimeOut(10000);
      client.Connect(fRequest.Account.Pop);
      qint64 size = 0;
      // Asks the server for the number and total size and takes no message away, so the mailboxes
      // stay as they are for later checks and tests.
      client.Stat(count, size);
      client.Quit();
    }
    const TAccountRetrieval& r = fRequest;
    fCalls.append({r.Account.GetName(), r.IsListAccount, r.ForwardMembersMessages, r.WithAutoResponders, r.Kind,
                   r.ProgressText, r.InBackground, count});
    // Comes after the call is recorded: with a limit of 2 the second account is still listed, and
    // the third must not be. A limit of 0 matches nothing, since the list has at least one entry
    // by now.
    if (int(fCalls.size()) == fCancelAt) MainWindow::SetOperationCancelled(true);
  }
  TAccountRetrieval fRequest;
  // Refers to the fixture's list, so the records remain after the check has dropped the retrieval
  // object.
  QList<RetrievalCall>& fCalls;
  int fCancelAt;
};

class ListMailCheckTest : public MainWindowTest {
protected:
  // Runs once for the whole suite, so all tests share one server. The authority comes first
  // because the server is built from it, and TearDownTestSuite deletes the two in reverse order.
  static void SetUpTestSuite() {
    authority = new qvt::test::TestCertificateAuthority();
    server = new DovecotServer(*authority);
    // Mailbox n holds n messages, so each call shows whose mailbox it read.
    for (int n = 1; n <= 5; ++n) {
      const QString user = QStringLiteral("box%1").arg(n);
      server->AddUser(user, "pw-" + user);
      for (int m = 1; m <= n; ++m)
        server->AddMessage(user, m, QStringLiteral("Subject: %1\r\n\r\nbody\r\n").arg(m).toUtf8());
    }
  }
  static void TearDownTestSuite() {
    delete server;
    delete authority;
  }
  void SetUp() override {
    MainWindowTest::SetUp();
    // The hook reads cancelAt when a retrieval is created, so a test can set it after SetUp and
    // change it between two checks.
    SetRetrievalWindowHook([this](const TAccountRetrieval& Request, QWidget*) {
      return std::make_unique<PopRetrieval>(Request, calls, cancelAt);
    });
  }
  // The hooks live outside the fixture and refer to it or to locals of a test, so they are cleared
  // before the window is taken down and cannot reach the next test.
  void TearDown() override {
    SetRetrievalWindowHook({});
    SetAutoResponderRuleListHook({});
    SetProcessOutlookFolderHook({});
    SetWatchedFolderHook({});
    MainWindowTest::TearDown();
  }
  // Box picks the mailbox and so the number of messages to expect. With 0 the account gets no
  // server settings, as the test of an account without a server needs.
  static TRetrievalAccount PopAccount(const QString& Name, int Box, bool Enabled = true) {
    TRetrievalAccount a;
    a.Clear();
    a.AccountType = kPopAccount;
    a.SetName(Name);
    a.Enabled = Enabled;
    if (Box > 0) {
      const QString user = QStringLiteral("box%1").arg(Box);
      a.Pop = MakePopSettings("127.0.0.1", user, "pw-" + user, 0, server->PlainPort());
    }
    return a;
  }
  // Writes the accounts into "Accounts.ini" and starts the window over them.
  void StartWith(TRetrievalAccounts& Accounts) {
    // The accounts file must be in place before Start, as the window is to find it there. A failed
    // ASSERT leaves just this helper and not the calling test.
    ReturningUser();
    ASSERT_TRUE(Accounts.SaveToFile(Path(Settings("Accounts.ini"))));
    Start();
    ASSERT_TRUE(dm->DatabaseOpen());
    InstallWindowCommandServices(*window);
    // Sets the waiting time after user activity to zero and applies it, so that the check is not
    // put off because the window was just in use.
    window->Settings().Records().MailCheck.SecondsToPauseAfterActivity = 0;
    window->ResetActivityPause();
  }
  // Members may send to their groups; the active rules by the accounts they read.
  void MembersMaySendWithRules(int OnListAccounts, int OnResponderAccount) {
    window->Settings().Records().MemberSending.AllowMemberSending = true;
    // The two numbers are captured by value, because the hook is called long after this function
    // has returned.
    SetAutoResponderRuleListHook([=] {
      TAutoResponderRuleList rules;
      rules.OnListAccounts = OnListAccounts;
      rules.OnResponderAccount = OnResponderAccount;
      return rules;
    });
  }
  // An account that is not fetched over POP3, so tests using it do not need the mail server.
  static TRetrievalAccounts OneOutlookAccount() {
    TRetrievalAccounts accounts;
    TRetrievalAccount outlook;
    outlook.Clear();
    outlook.AccountType = kOutlookAccount;
    accounts.Add(outlook);
    return accounts;
  }
  // A sending task due tomorrow, so the send timer has something to arm for.
  void AddTaskDueTomorrow() {
    TLORNEXTable& t = *dm->MemberDatabase()->tblSendTasks;
    AppendAndPost(t, [&] {
      t.FieldByName("TaskName")->SetAsString("Newsletter");
      t.FieldByName("MessageType")->SetAsInteger(0);
      t.FieldByName("Status")->SetAsInteger(1);
      // One day is added to the fixed time, giving 5 May 2026 at 9:30: the task is pending but
      // cannot fall due during the test.
      SetDateTimeField(t, "NextSend", QDateTimeToDateTime(kNow) + 1);
    });
  }
  QTimer* Timer(const char* Name) { return window->findChild<QTimer*>(Name); }

  static qvt::test::TestCertificateAuthority* authority;
  static DovecotServer* server;
  // Created with the fixture, before SetUp starts anything, so the window sees the fixed time from
  // the beginning.
  qvt::test::ScopedFixedClock clock{kNow};
  QList<RetrievalCall> calls;
  int cancelAt = 0;  // the call after which the user cancels; 0 never
};

qvt::test::TestCertificateAuthority* ListMailCheckTest::authority = nullptr;
DovecotServer* ListMailCheckTest::server = nullptr;

TEST_F(ListMailCheckTest, EveryAccountIsFetchedInOrderWithItsSwitchesAndCountedProgress) {
  ASSERT_TRUE(server->Started()) << server->StartError().toStdString();
  TRetrievalAccounts accounts;
  accounts.Add(PopAccount("First", 1));
  // A disabled account in the middle: it must neither be fetched nor take a number, so the total
  // is three list accounts plus the two special ones, 5 and not 6.
  accounts.Add(PopAccount("Off", 2, false));
  accounts.Add(PopAccount("Second", 2));
  accounts.Add(PopAccount("Third", 3));
  accounts.MemberSendingAccount = PopAccount("Members", 4);
  accounts.AutoRespondersAccount = PopAccount("Responders", 5);
  StartWith(accounts);
  // No rule reads the list accounts, so they run without responders; one rule reads the responder
  // account, which is the reason for fetching it.
  MembersMaySendWithRules(0, 1);
  ASSERT_TRUE(window->CheckForNewEntries());
  // The last number is the mailbox size and shows that the right login was used. Members' messages
  // are forwarded from their own account here, so the list accounts have that switch off.
  const QList<RetrievalCall> expected = {
      {"First", true, false, false, 0, "1 of 5", false, 1},
      {"Second", true, false, false, 0, "2 of 5", false, 2},
      {"Third", true, false, false, 0, "3 of 5", false, 3},
      {"Members", false, true, false, 0, "4 of 5", false, 4},
      {"Responders", false, false, true, 1, "5 of 5", false, 5},
  };
  // Stops the test on a wrong number of calls, as the loop below indexes both lists together.
  ASSERT_EQ(calls.size(), expected.size()) << server->LogText().toStdString();
  for (int i = 0; i < expected.size(); ++i) {
    const RetrievalCall& c = calls[i];
    const RetrievalCall& e = expected[i];
    EXPECT_EQ(c.account, e.account) << i;
    EXPECT_EQ(c.isList, e.isList) << i;
    EXPECT_EQ(c.forward, e.forward) << i;
    EXPECT_EQ(c.withResponders, e.withResponders) << i;
    EXPECT_EQ(c.kind, e.kind) << i;
    EXPECT_EQ(c.progress, e.progress) << i;
    EXPECT_EQ(c.background, e.background) << i;
    EXPECT_EQ(c.messages, e.messages) << i;
  }
  EXPECT_FALSE(log.filter("CheckForNewEntries: Commence (5)").isEmpty());
}

TEST_F(ListMailCheckTest, ListAccountsForwardWithoutAForwardingAccountAndOneAccountShowsNoProgress) {
  ASSERT_TRUE(server->Started()) << server->StartError().toStdString();
  TRetrievalAccounts accounts;
  accounts.Add(PopAccount("Only", 1));
  // Without a separate account for members' messages, the list account has to take over the
  // forwarding. The two rules on list accounts switch its responders on as well.
  accounts.SetMemberSendingEnabled(false);
  StartWith(accounts);
  MembersMaySendWithRules(2, 0);
  ASSERT_TRUE(window->CheckForNewEntries());
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].forward);
  EXPECT_TRUE(calls[0].withResponders);
  EXPECT_EQ(calls[0].progress, "");
}

TEST_F(ListMailCheckTest, ACancelSkipsTheRestAndTheEndStepStillRuns) {
  ASSERT_TRUE(server->Started()) << server->StartError().toStdString();
  TRetrievalAccounts accounts;
  for (int n = 1; n <= 3; ++n) accounts.Add(PopAccount(QStringLiteral("Account %1").arg(n), n));
  StartWith(accounts);
  AddTaskDueTomorrow();
  QStringList folders;
  SetWatchedFolderHook([&](const QString& Folder, int) {
    folders << Folder;
    return true;
  });
  int tasks = 0;
  // Counts the call and reports success, since the count is above 0 after the increment.
  SetProcessOutlookFolderHook([&](const TRetrievalTaskRun&) { return ++tasks > 0; });
  Write(Settings("RetrievalTasks.ddt"), "[Task]\nActive=True\nSelectedRetrievalFields=1111\n");
  window->Settings().Records().Database.AutoImportFromFolder = Path("import");
  window->Settings().Records().Delivery.AutoSendFromFolder = Path("send");
  // An old value for the last check and stopped timers give the end step something to change: the
  // new time and the running timers can then come from this check alone.
  window->SetLastMailCheck(0);
  cancelAt = 2;
  window->DisableTimers();
  // A cancelled check still returns true, so the return value does not tell whether all accounts
  // were read.
  ASSERT_TRUE(window->CheckForNewEntries());
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[1].account, "Account 2");
  EXPECT_EQ(tasks, 0);
  EXPECT_TRUE(folders.isEmpty());
  EXPECT_DOUBLE_EQ(window->LastMailCheck(), QDateTimeToDateTime(kNow));
  EXPECT_TRUE(Timer("tmrGetEntries")->isActive());
  EXPECT_TRUE(Timer("tmrSchedSend")->isActive());
  EXPECT_FALSE(window->DialogOpen());

  // Without a cancel the tasks run, then the import folder, then the send folder.
  calls.clear();
  cancelAt = 0;
  // Also shows that the cancel does not carry over: the check has to start with the cancelled
  // state cleared, or the three accounts would not all be fetched.
  ASSERT_TRUE(window->CheckForNewEntries());
  EXPECT_EQ(calls.size(), 3);
  EXPECT_EQ(tasks, 1);
  EXPECT_EQ(folders, (QStringList{Path("import"), Path("send")}));
}

TEST_F(ListMailCheckTest, APopAccountWithoutServerAsksWhetherToGoOn) {
  ASSERT_TRUE(server->Started()) << server->StartError().toStdString();
  TRetrievalAccounts accounts;
  accounts.Add(PopAccount("First", 1));
  accounts.Add(PopAccount("No server", 0));
  accounts.Add(PopAccount("Third", 3));
  StartWith(accounts);
  struct Case {
    TMessageAnswer answer;
    QStringList fetched;
  };
  // The question comes up when the second account is reached, so "First" has been fetched either
  // way. Yes goes on to "Third", and No ends the retrieval there.
  for (const Case& c : {Case{TMessageAnswer::Yes, {"First", "Third"}}, Case{TMessageAnswer::No, {"First"}}}) {
    calls.clear();
    MessageRecorder boxes(c.answer);
    ASSERT_TRUE(window->CheckForNewEntries());
    QStringList fetched;
    for (const RetrievalCall& call : calls) fetched << call.account;
    EXPECT_EQ(fetched, c.fetched);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("You have specified a POP retrieval account, but have not specified the "
                                          "POP server settings."));
    EXPECT_TRUE(boxes.texts[0].endsWith("Continue processing remaining accounts?"));
  }
}

TEST_F(ListMailCheckTest, WithoutAnEnabledAccountTheCheckSaysSoAndLeavesTheTimersOff) {
  TRetrievalAccounts accounts;
  accounts.Add(PopAccount("Off", 1, false));
  StartWith(accounts);
  // With a task pending, a send timer that stays off says something about the check and not about
  // an empty task list.
  AddTaskDueTomorrow();
  TSettingsRecords& r = window->Settings().Records();
  r.MailCheck.AutoChecking = true;
  // The conversion to int drops the time and keeps the day.
  r.Flags.LastDailyTaskProcessing = int(QDateTimeToDateTime(kNow));  // the day's run is done
  window->SetLastMailCheck(QDateTimeToDateTime(kNow) - 1);
  window->CommenceTimer(false, false);
  MessageRecorder boxes;
  // Calls the timer's handler directly, so the test does not have to wait for an interval to pass.
  window->tmrGetEntriesTimer();
  EXPECT_EQ(boxes.texts, QStringList{"You have not specified a mailing list message retrieval account.  You can do "
                                     "this under File > Options, Email Processing."});
  EXPECT_FALSE(Timer("tmrGetEntries")->isActive());
  EXPECT_FALSE(Timer("tmrSchedSend")->isActive());
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ListMailCheckTest, AMissingRetrievalEndsTheCheckAsIfCancelled) {
  TRetrievalAccounts accounts;
  accounts.Add(PopAccount("First", 1));
  accounts.Add(PopAccount("Second", 2));
  StartWith(accounts);
  // Takes away the retrieval that SetUp had installed.
  SetRetrievalWindowHook({});
  int folders = 0;
  SetWatchedFolderHook([&](const QString&, int) { return ++folders > 0; });
  // With a folder set, a count of 0 means that the import was skipped, not that there was nothing
  // to import.
  window->Settings().Records().Database.AutoImportFromFolder = Path("import");
  {
    MessageRecorder boxes;
    ASSERT_TRUE(window->CheckForNewEntries());
    EXPECT_TRUE(boxes.texts.isEmpty()) << "the timer's check tells no one";
  }
  EXPECT_EQ(folders, 0);
  EXPECT_TRUE(Timer("tmrGetEntries")->isActive());
  EXPECT_EQ(log.filter("the retrieval of an account's messages").size(), 1);
  MessageRecorder boxes;
  // The argument marks a check the user asked for, which has to report the missing retrieval; the
  // check above, without it, stays silent and leaves one line in the log.
  ASSERT_TRUE(window->CheckForNewEntries(true));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains("not available"));
}

TEST_F(ListMailCheckTest, RetrievalTasksSkipInactiveAndShortOnesAndAFileWithoutActiveTasksIsReadOnce) {
  TRetrievalAccounts accounts = OneOutlookAccount();
  StartWith(accounts);
  ASSERT_EQ(window->EmailSoftware(), 1);
  QList<TRetrievalTaskRun> runs;
  SetProcessOutlookFolderHook([&](const TRetrievalTaskRun& Run) {
    runs << Run;
    return true;
  });
  // Three tasks, of which one can run: "Idle" is inactive, and "Short" has two of the four digits
  // that the choices need.
  Write(Settings("RetrievalTasks.ddt"),
        "[Bounces]\nActive=True\nSelectedRetrievalFields=1010\nProcessFolder=Inbox\nMoveProcessed=Done\n"
        "Action=3\nGroup=Sports\nBounceType=2\nAfterMessageProcessing=1\nWebFormSchema=Schema\n"
        "[Idle]\nActive=False\nSelectedRetrievalFields=1111\n"
        "[Short]\nActive=True\nSelectedRetrievalFields=10\n");
  window->Settings().Records().Flags.RetrievalTasksSendOptIn = true;
  ASSERT_TRUE(window->CheckForNewEntries());
  ASSERT_EQ(runs.size(), 1);
  const TRetrievalTaskRun& r = runs[0];
  EXPECT_TRUE(r.Folder.IsInbox());
  EXPECT_EQ(r.MoveProcessed, StrToOutlookFolder("Done").ToString());
  // The digits 1010 become the four choices in order, a 1 being true.
  EXPECT_EQ(QList<bool>({r.Choices[0], r.Choices[1], r.Choices[2], r.Choices[3]}),
            QList<bool>({true, false, true, false}));
  EXPECT_EQ(r.Action, 3);
  EXPECT_EQ(r.Group, "Sports");
  EXPECT_EQ(r.BounceType, 2);
  EXPECT_EQ(r.AfterMessageProcessing, 1);
  EXPECT_TRUE(r.SendOptIn);
  EXPECT_FALSE(r.SendAcknowledgement);
  EXPECT_EQ(r.WebFormSchema, "Schema");
  // The total of 2 fits the active tasks "Bounces" and "Short", although the second is then passed
  // over; the inactive one is not counted.
  EXPECT_EQ(r.ProgressCaption, "Processing Automated Retrieval Task 1 of 2");
  EXPECT_EQ(r.Title, "Processing Retrieval Tasks");

  // No active task: the file is not read again until the settings are loaded.
  runs.clear();
  Write(Settings("RetrievalTasks.ddt"), "[Idle]\nActive=False\nSelectedRetrievalFields=1111\n");
  ASSERT_TRUE(window->CheckForNewEntries());
  // Now the file has an active task, but the check before found none and remembered that, so this
  // one is missed until LoadSettings runs.
  Write(Settings("RetrievalTasks.ddt"), "[Again]\nActive=True\nSelectedRetrievalFields=1111\n");
  ASSERT_TRUE(window->CheckForNewEntries());
  EXPECT_TRUE(runs.isEmpty());
  QString mode;
  window->LoadSettings(mode);
  ASSERT_TRUE(window->CheckForNewEntries());
  EXPECT_EQ(runs.size(), 1);
}

TEST_F(ListMailCheckTest, InTheTrayTheRetrievalRunsInTheBackgroundAndTheIconCyclesMeanwhile) {
  TRetrievalAccounts accounts = OneOutlookAccount();
  StartWith(accounts);
  // Does its checks inside Start, while the window's check is still in progress, because the
  // background state and the cycling icon exist just for that time. Results go through pointers to
  // the test's locals.
  struct BackgroundRetrieval : TRetrievalWindow {
    Tfrmmain* window;
    bool *started, *cycled, *shown;
    void Start() override {
      *started = true;
      auto* tray = window->findChild<TXCoolTrayIcon*>("TrayIcon");
      *cycled = window->RetrievingInBackground() && tray && tray->CycleIcons();
      // The user opens the window from the tray meanwhile.
      window->findChild<QMenu*>("popTray")->actions().at(0)->trigger();
    }
    // Left empty on purpose for the test: if the check took the modal way, started would stay
    // false and the test would fail.
    void ShowModal() override {}
    void ShowWindow() override { *shown = true; }
  };
  bool started = false, cycled = false, shown = false;
  SetRetrievalWindowHook([&](const TAccountRetrieval&, QWidget*) {
    auto r = std::make_unique<BackgroundRetrieval>();
    r->window = window.get();
    r->started = &started;
    r->cycled = &cycled;
    r->shown = &shown;
    return r;
  });
  // Has to come before the check, which chooses the background way because the window is in the
  // tray.
  window->SendToSystemTray(true);
  ASSERT_TRUE(window->CheckForNewEntries());
  EXPECT_TRUE(started);
  EXPECT_TRUE(cycled);
  EXPECT_TRUE(shown);
  // Both the background state and the icon's cycling have to end with the check.
  EXPECT_FALSE(window->RetrievingInBackground());
  EXPECT_FALSE(window->findChild<TXCoolTrayIcon*>("TrayIcon")->CycleIcons());
}

}  // namespace
