/*
 * Runs the automated sender on task rows in the program's database, with an SMTP server on
 * loopback taking the mail. AddTask, AddMember and AddGroup lay down the rows, Run or RunWith
 * makes one pass with a fresh TAutomatedSender, and the tests then compare the server's journal,
 * the remaining task rows and the members' history. Two modules derived from the test module look
 * at the database or throw while a message is in hand, and the last two tests go through the
 * program's own module. Time stands at kNow until a test moves the clock.
 */
#include <gtest/gtest.h>

#include <iterator>

#include <QLocale>
#include <QRegularExpression>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/StopDeliveryConditions.h"
#include "foundation/tests/MessageRecorder.h"
#include "mainwindow/AutomatedSending.h"
#include "mainwindow/MailSendSendingModule.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/SmtpTestSendingModule.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RecordWrites.h"
#include "platform/InternetState.h"
#include "sending/mailsend/dmMailSend.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskStates.h"
#include "testsupport/FixedClock.h"
#include "testsupport/mail/MailTestServers.h"

namespace {

using qvt::test::PythonSmtpServer;

// Task times are counted from this moment and the fixture's clock starts at it, so the results do
// not depend on the day the tests are run.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));

struct TaskSpec {
  QString to;
  // Counted in days: -0.01 is 14.4 minutes ago, so a task is due unless the test says otherwise,
  // and 1 is this time tomorrow.
  double inDays = -0.01;  // NextSend from now
  // Index of the member the task depends on. Tasks that leave it and checkGroup at 0 are sent
  // without a member row having to exist.
  int checkUser = 0;
  int checkGroup = 0;
  TStopDeliveryConditions stop{};
  int autoResendDays = 0;
  int frequency = 0;
  bool timeSensitive = false;
  int type = 3;
  QString historyText{};
};

// Real task rows in the program's database, sent by the automated sender
// through the test sending module to an SMTP server on loopback.
class AutomatedSendingTest : public MainWindowTest {
protected:
  // The base fixture comes first, then the program is started, and only with its database open is
  // the server created. The profile needs the server's address and port, so it is filled in last.
  void SetUp() override {
    MainWindowTest::SetUp();
    ReturningUser();
    Start();
    ASSERT_TRUE(dm->DatabaseOpen());
    server = std::make_unique<PythonSmtpServer>(PythonSmtpServer::TOptions{});
    profile.ID = 77;
    profile.SendingMethod = 4;
    profile.SmtpSettings.Host = server->Address();
    profile.SmtpSettings.Port = server->Port();
    profile.SenderAddress = TSmtpAddress{"List", "list@example.org"};
  }
  void TearDown() override {
    server.reset();
    MainWindowTest::TearDown();
  }
  TdmML& DB() { return *dm->MemberDatabase(); }
  TLORNEXTable& Tasks() { return *DB().tblSendTasks; }

  // Posts one task row and returns its Index. NextSend is counted from kNow and not from the
  // fixture's clock, so a task added after the clock was moved still gets a time relative to kNow.
  int AddTask(const TaskSpec& s) {
    TLORNEXTable& t = Tasks();
    t.SetFiltered(false);
    AppendAndPost(t, [&] {
      t.FieldByName("TaskName")->SetAsString("Welcome to " + s.to);
      t.FieldByName("Subject")->SetAsString("Welcome " + s.to);
      t.FieldByName("Body")->SetAsString("Hello " + s.to);
      t.FieldByName("MessageType")->SetAsInteger(s.type);
      t.FieldByName("Status")->SetAsInteger(0);
      SetDateTimeField(t, "NextSend", QDateTimeToDateTime(kNow) + s.inDays);
      t.FieldByName("SendCustomToRecip")->SetAsString(s.to);
      t.FieldByName("CheckUserID")->SetAsInteger(s.checkUser);
      t.FieldByName("CheckUserGroup")->SetAsInteger(s.checkGroup);
      t.FieldByName("StopConditions")->SetAsString(StopDeliveryConditionsToText(s.stop));
      t.FieldByName("AutoResendDays")->SetAsInteger(s.autoResendDays);
      t.FieldByName("Frequency")->SetAsInteger(s.frequency);
      t.FieldByName("TimeSensitive")->SetAsBoolean(s.timeSensitive);
      t.FieldByName("SchedMsgHistoryText")->SetAsString(s.historyText);
    });
    // Index is not written here but read back after the post, which is why TaskID needs a second
    // edit. With TaskID equal to its own Index a task is no other task's copy until a test makes
    // it one.
    const int index = t.FieldByName("Index")->AsInteger();
    EditRecord(t, [&](TLORNEXTable& Row) { Row.FieldByName("TaskID")->SetAsInteger(index); });
    return index;
  }
  // Adds a member who is in no group and returns the row's Index. A LastActivity of 0 leaves that
  // field unset.
  int AddMember(const QString& Email, TDateTime LastActivity = 0) {
    TLORNEXTable& m = *DB().tblMain;
    m.SetFiltered(false);
    m.Append();
    m.FieldByName("Email")->SetAsString(Email);
    m.FieldByName("GroupMembership")->SetAsInteger(0);
    m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    if (LastActivity > 0) SetDateTimeField(m, "LastActivity", LastActivity);
    m.Post();
    return m.FieldByName("Index")->AsInteger();
  }
  int AddGroup(const QString& Name) { return CreateGroup(DB(), false, Name, TGroupProperties{}); }
  // A failed ASSERT in this helper returns from the helper only; the test itself carries on, with
  // the failure recorded.
  void Join(int Member, int Group) {
    ASSERT_EQ(AddUserToGroup(DB(), true, Member, Group, 0, QString(), false, false, false, QString(), true, true), 0);
  }
  void Run(bool TimeSensitiveOnly = false, std::function<bool(const QString&)> Confirm = {}) {
    RunWith(module, TimeSensitiveOnly, std::move(Confirm));
  }
  // Each call builds a new sender, so between two runs only the database, the module, the server
  // and the clock carry anything over.
  void RunWith(TSendingModule& Module, bool TimeSensitiveOnly = false,
               std::function<bool(const QString&)> Confirm = {}) {
    TAutomatedSender sender(DB(), Module);
    // Overwrites whatever profile the sender passes in, which keeps the test mail on the loopback
    // server.
    sender.TaskProfile = [this](TSendingProfile& P) { P = profile; };
    // Left empty, no question is asked and the run goes ahead; a function that returns false stops
    // the delivery.
    sender.Confirm = std::move(Confirm);
    sender.SendAutomatedMessages(TimeSensitiveOnly);
  }
  // On success this also makes the task the current row. The tests rely on that: they read fields
  // from Tasks() right after it, so another lookup must not be put in between.
  bool TaskExists(int Index) { return LocateSendTask(DB(), Index); }
  // The recipients of the messages the server received, in order.
  QStringList Received() {
    QStringList to;
    // Words are counted from 0, so section 3 is the fourth word of a MAIL line and whatever
    // follows it.
    for (const QString& line : server->Journal())
      if (line.startsWith("MAIL ")) to << line.section(' ', 3);
    return to;
  }
  // Reads the history with the filter off and keeps the codes of one member in table order. This
  // moves the history table's current row but not that of the task table.
  QList<int> HistoryCodes(int UserID) {
    QList<int> codes;
    TLORNEXTable& h = *DB().tblHistory;
    h.SetFiltered(false);
    for (h.First(); !h.Eof(); h.Next())
      if (h.FieldByName("UserID")->AsInteger() == UserID) codes << h.FieldByName("HistoryCode")->AsInteger();
    return codes;
  }

  // Declared first among the fields, so the time is fixed before the others are built and released
  // after they are gone.
  qvt::test::ScopedFixedClock clock{kNow};
  std::unique_ptr<PythonSmtpServer> server;
  SmtpTestSendingModule module;
  TSendingProfile profile;
};

TEST_F(AutomatedSendingTest, DueTasksGoOutInNextSendOrderOverOneConnection) {
  const int member = AddMember("a@example.com");
  // The tasks are added in the order a, b, c, but their times are -0.3, -0.2 for c and -0.1 for b,
  // so the expected order a, c, b cannot come from the order of the rows. Only this task names a
  // member, whose history is checked at the end.
  const int a = AddTask({.to = "a@example.com", .inDays = -0.3, .checkUser = member, .historyText = "Welcome sent"});
  const int b = AddTask({.to = "b@example.com", .inDays = -0.1});
  const int c = AddTask({.to = "c@example.com", .inDays = -0.2});
  const int later = AddTask({.to = "later@example.com", .inDays = 1});
  Run();
  EXPECT_EQ(Received(), (QStringList{"a@example.com", "c@example.com", "b@example.com"}));
  EXPECT_EQ(module.connections, 1);
  EXPECT_EQ(server->Sessions().size(), 1) << server->Sessions().join("\n").toStdString();
  EXPECT_FALSE(TaskExists(a));
  EXPECT_FALSE(TaskExists(b));
  EXPECT_FALSE(TaskExists(c));
  EXPECT_TRUE(TaskExists(later));
  EXPECT_TRUE(HistoryCodes(member).contains(3010));
}

TEST_F(AutomatedSendingTest, EachAutomatedMessageIsMarkedAutoSubmittedAndAnAcknowledgementAsAReply) {
  AddTask({.to = "a@example.com", .inDays = -0.02});
  const int ack = AddTask({.to = "b@example.com", .inDays = -0.01});
  ASSERT_TRUE(LocateSendTask(DB(), ack));
  EditRecord(Tasks(), [](TLORNEXTable& Row) {
    Row.FieldByName("TaskName")->SetAsString("Subscribe Acknowledgement to b@example.com");
  });
  Run();
  ASSERT_EQ(module.extraHeaders.size(), 2);
  EXPECT_EQ(module.extraHeaders[0], QStringList{"Auto-Submitted: auto-generated"});
  EXPECT_EQ(module.extraHeaders[1], QStringList{"Auto-Submitted: auto-replied"});
}

TEST_F(AutomatedSendingTest, EachStopConditionRemovesItsTaskWithItsHistoryCode) {
  const int group = AddGroup("News");
  const int stopGroup = AddGroup("Customers");
  // This member joins neither group, while the next one joins both. Being in News is therefore no
  // reason to stop the second one, and the stop group Customers has to be what does.
  const int outside = AddMember("outside@example.com");
  const int joined = AddMember("joined@example.com");
  Join(joined, group);
  Join(joined, stopGroup);
  const int fielded = AddMember("field@example.com");
  // The custom field is written to the current member, so the member has to be located first.
  ASSERT_TRUE(LocateMemberID(DB(), fielded, true));
  CreateCustomField(DB(), "Status", 0, QString());
  // The stop value is done, while the field holds it in capitals with spaces around it: the
  // comparison has to ignore both.
  SetCurrentMemberCustomField(DB(), "Status", "  DONE  ");
  // Active 10 days ago, which falls within the 30 stop days set below.
  const int active = AddMember("active@example.com", QDateTimeToDateTime(kNow) - 10);
  struct Case {
    const char* name;
    TaskSpec task;
    int member;
    int code;
  };
  TStopDeliveryConditions joins, field, activity;
  joins.StopGroup = "Customers";
  field.StopField = "Status";
  field.StopValue = "done";
  activity.StopDays = 30;
  // The last two cases name no member in checkUser, so the sender has to find the member through
  // the task's address. 9999 is an index no member has here.
  const Case cases[] = {
      {"a deleted member", {.to = "gone@example.com", .checkUser = 9999, .checkGroup = group}, 9999, 6010},
      {"not in the task's group", {.to = "outside@example.com", .checkUser = outside, .checkGroup = group}, outside,
       6009},
      {"joined a stop group", {.to = "joined@example.com", .checkUser = joined, .stop = joins}, joined, 6011},
      {"a field has the stop value", {.to = "field@example.com", .stop = field}, fielded, 6012},
      {"active within the days", {.to = "active@example.com", .stop = activity}, active, 6024},
  };
  for (const Case& c : cases) {
    // Each case has a run of its own, so a wrong result can be told by the case's name and no
    // earlier task is left to disturb it.
    const int task = AddTask(c.task);
    Run();
    EXPECT_FALSE(TaskExists(task)) << c.name;
    EXPECT_TRUE(HistoryCodes(c.member).contains(c.code)) << c.name;
  }
  EXPECT_TRUE(Received().isEmpty());
}

TEST_F(AutomatedSendingTest, ARefusedRecipientDelaysItsTaskAndTheRunGoesOn) {
  // The refusal comes from the server, which answers this address with a 550 reply. The refused
  // task is also the earlier of the two, so the second shows that the run continues.
  const int member = AddMember("reject@example.com");
  const int refused = AddTask({.to = "reject@example.com", .inDays = -0.2, .checkUser = member});
  const int next = AddTask({.to = "next@example.com", .inDays = -0.1});
  Run();
  EXPECT_EQ(Received(), QStringList{"next@example.com"});
  ASSERT_TRUE(TaskExists(refused));
  // These reads use the row that TaskExists(refused) has just made current. One attempt is
  // counted, the next one lies in the future and the server's reply is kept as the error.
  EXPECT_EQ(Tasks().FieldByName("SendAttempts")->AsInteger(), 1);
  EXPECT_GT(DateTimeField(Tasks(), "NextSend"), QDateTimeToDateTime(kNow));
  EXPECT_TRUE(Tasks().FieldByName("LastError")->AsString().startsWith("550")) << Tasks().FieldByName("LastError")->AsString().toStdString();
  EXPECT_TRUE(HistoryCodes(member).contains(6001));
  EXPECT_FALSE(TaskExists(next));
}

TEST_F(AutomatedSendingTest, ResendDaysComeFromTheTaskOrItsFrequency) {
  // Frequency is in minutes: 10080 / 60 / 24 gives 7 days. The task with 3 resend days has the
  // same frequency, and there the 3 wins; with neither set, the task is removed once it has been
  // sent.
  const int weekly = AddTask({.to = "weekly@example.com", .frequency = 10080});
  const int once = AddTask({.to = "once@example.com"});
  const int days = AddTask({.to = "days@example.com", .autoResendDays = 3, .frequency = 10080});
  Run();
  EXPECT_EQ(Received().size(), 3);
  ASSERT_TRUE(TaskExists(weekly));
  // The tolerance is in days as well: 1e-6 of a day is just under a tenth of a second, which
  // allows for rounding in the stored time.
  EXPECT_NEAR(DateTimeField(Tasks(), "NextSend"), QDateTimeToDateTime(kNow) + 7, 1e-6);
  EXPECT_EQ(Tasks().FieldByName("RecipientSent")->AsInteger(), 0);
  ASSERT_TRUE(TaskExists(days));
  EXPECT_NEAR(DateTimeField(Tasks(), "NextSend"), QDateTimeToDateTime(kNow) + 3, 1e-6);
  EXPECT_FALSE(TaskExists(once));
  EXPECT_EQ(AutomatedResendDays(0, 10080), 7);
  EXPECT_EQ(AutomatedResendDays(0, 0), 0);
}

TEST_F(AutomatedSendingTest, AtClosingOnlyTimeSensitiveTasksAreSent) {
  // Both tasks are due, so only the flag can explain why one of them stays.
  const int urgent = AddTask({.to = "urgent@example.com", .timeSensitive = true});
  const int normal = AddTask({.to = "normal@example.com"});
  Run(true);
  EXPECT_EQ(Received(), QStringList{"urgent@example.com"});
  EXPECT_FALSE(TaskExists(urgent));
  EXPECT_TRUE(TaskExists(normal));
}

TEST_F(AutomatedSendingTest, NoToTheConfirmationPausesEveryDueTask) {
  const int first = AddTask({.to = "first@example.com"});
  const int second = AddTask({.to = "second@example.com"});
  QStringList asked;
  Run(false, [&](const QString& Text) {
    asked << Text;
    return false;
  });
  // The question is put once for the whole run and not once per task, although two tasks are due.
  EXPECT_EQ(asked, QStringList{"Quorvant is attempting to commence delivery of your automated messages"});
  EXPECT_TRUE(Received().isEmpty());
  for (int task : {first, second}) {
    ASSERT_TRUE(TaskExists(task));
    EXPECT_EQ(Tasks().FieldByName("Status")->AsInteger(), 11);
  }
}

TEST_F(AutomatedSendingTest, WithoutTheInternetTasksAreDelayedAndWithoutAModuleNothingIsClaimedSent) {
  // First half: the test module reports no connection, so the task is kept, given an error text
  // and moved to a later time.
  module.online = false;
  const int task = AddTask({.to = "offline@example.com"});
  Run();
  ASSERT_TRUE(TaskExists(task));
  EXPECT_EQ(Tasks().FieldByName("LastError")->AsString(), "Not connected to the Internet");
  EXPECT_GT(DateTimeField(Tasks(), "NextSend"), QDateTimeToDateTime(kNow));
  // The default module fails each send and the task is delayed, not left due.
  // A program start earlier in this process installs the real one.
  SetSendingModule(nullptr);
  // The first run delayed the task past kNow, so the clock goes on by a day to make it due again.
  clock.Set(kNow.addDays(1));
  TAutomatedSender sender(DB(), SendingModule());
  sender.TaskProfile = [this](TSendingProfile& P) { P = profile; };
  // Reports a connection, so that this run gets as far as the missing module instead of stopping
  // at the Internet check. The provider is global and is cleared right after the run.
  SetInternetStateProvider([] { return TInternetState{true, isfLan}; });
  sender.SendAutomatedMessages(false);
  SetInternetStateProvider({});
  ASSERT_TRUE(TaskExists(task));
  EXPECT_EQ(Tasks().FieldByName("LastError")->AsString(), "The sending module is not available.");
  EXPECT_GT(DateTimeField(Tasks(), "NextSend"), QDateTimeToDateTime(kNow.addDays(1)));
  // A failed send must not be counted as sent.
  EXPECT_EQ(sender.Sent(), 0);
}

// The test module, noting at each message whether a unit of work is open
// and the state the database holds of each task watched.
class WatchingSendingModule : public SmtpTestSendingModule {
public:
  // Takes its snapshot before the base class sends, so the states are those in the database while
  // the server has yet to hear of the message. DM must be set before the run, because it is used
  // without a check.
  bool SendMessage(TSendingProfile& Profile, const TAutomatedMessage& Message) override {
    QStringList seen{QStringLiteral("open unit: ") + (DM->InTransaction() ? "yes" : "no")};
    for (int task : watched) {
      // Locating a task moves the current row of the same task table the sender works on.
      if (!LocateSendTask(*DM, task)) {
        seen << "gone";
        continue;
      }
      const TLORNEXTable& t = *DM->tblSendTasks;
      seen << QStringLiteral("status %1 sent %2")
                  .arg(t.FieldByName("Status")->AsInteger())
                  .arg(t.FieldByName("RecipientSent")->AsInteger());
    }
    states << seen;
    return SmtpTestSendingModule::SendMessage(Profile, Message);
  }
  TdmML* DM = nullptr;
  QList<int> watched;
  QList<QStringList> states;  // at each message
};

TEST_F(AutomatedSendingTest, AGroupOfTasksIsMarkedSendingAndCommittedBeforeItsFirstMessageAndRecordedAfterIt) {
  WatchingSendingModule watching;
  watching.DM = &DB();
  // With two resend days the tasks are still there after the run, so their final state can be
  // read.
  for (const char* to : {"a@example.com", "b@example.com", "c@example.com"})
    watching.watched << AddTask({.to = to, .autoResendDays = 2});
  RunWith(watching);
  const QString marked = QStringLiteral("status %1 sent 0").arg(tsActive);
  // Each snapshot holds four texts: one for the unit of work and one for each of the three tasks.
  // Even at the third message the first two tasks still show nothing sent, so the results are
  // written after the last message of the group.
  ASSERT_EQ(watching.states.size(), 3);
  // Every message finds no unit open and all three tasks marked, none recorded yet.
  for (const QStringList& seen : watching.states)
    EXPECT_EQ(seen, (QStringList{"open unit: no", marked, marked, marked})) << seen.join(", ").toStdString();
  // Afterwards each is reset for its resend days, its counts cleared again.
  for (int task : watching.watched) {
    ASSERT_TRUE(TaskExists(task));
    // The status is tsActive both while a task is marked and after it is reset, so it is NextSend,
    // now beyond tomorrow, that proves the reset.
    EXPECT_EQ(Tasks().FieldByName("Status")->AsInteger(), tsActive);
    EXPECT_GT(DateTimeField(Tasks(), "NextSend"), QDateTimeToDateTime(kNow) + 1);
  }
  EXPECT_EQ(Received(), (QStringList{"a@example.com", "b@example.com", "c@example.com"}));
}

// The test module, raising while it has the message to one recipient in
// hand: the run ends there as a crash would, the marks committed.
class RaisingSendingModule : public SmtpTestSendingModule {
public:
  bool SendMessage(TSendingProfile& Profile, const TAutomatedMessage& Message) override {
    // Throws before the base class is called, so the server never sees this message. value(0)
    // gives an empty string when there are no recipients, where indexing would be out of range.
    if (Message.To.value(0) == raiseAt) throw EError(QStringLiteral("The process ends here"));
    return SmtpTestSendingModule::SendMessage(Profile, Message);
  }
  QString raiseAt;
};

TEST_F(AutomatedSendingTest, AMessageInHandWhenARunEndsIsNotSentAgainAndThoseAfterItAre) {
  const int a = AddTask({.to = "a@example.com", .inDays = -0.3});
  const int b = AddTask({.to = "b@example.com", .inDays = -0.2});
  const int c = AddTask({.to = "c@example.com", .inDays = -0.1});
  RaisingSendingModule raising;
  raising.raiseAt = "b@example.com";
  {
    // The exception does not reach the test; it shows up as a single warning, which the recorder
    // picks up. The recorder lives only for this block, so the next run is not recorded.
    MessageRecorder messages;
    RunWith(raising);
    ASSERT_EQ(messages.kinds, QList<TMessageKind>{TMessageKind::Warning});
  }
  // The next run sends what never went out, and not what may have.
  Run();
  // The second run cannot know whether b reached the server, so it does not risk a second copy and
  // marks the task as an error. The first run never got to c, which was still waiting, so it goes
  // out now.
  EXPECT_EQ(Received(), (QStringList{"a@example.com", "c@example.com"}));
  EXPECT_FALSE(TaskExists(a));
  EXPECT_FALSE(TaskExists(c));
  ASSERT_TRUE(TaskExists(b));
  EXPECT_EQ(Tasks().FieldByName("Status")->AsInteger(), tsError);
  EXPECT_EQ(Tasks().FieldByName("LastError")->AsString(),
            "An earlier run ended before the server's answer was recorded; not sent again");
  // A task sent and reset for its resend days is due again then, not taken for one left by a run.
  const int again = AddTask({.to = "again@example.com", .autoResendDays = 2});
  // Sent at kNow and reset to two days later, the task is due again when the clock stands at three
  // days, so its address appears twice. In both runs b stays unsent.
  Run();
  clock.Set(kNow.addDays(3));
  Run();
  EXPECT_EQ(Received(), (QStringList{"a@example.com", "c@example.com", "again@example.com", "again@example.com"}));
  ASSERT_TRUE(TaskExists(again));
  EXPECT_EQ(Tasks().FieldByName("Status")->AsInteger(), tsActive);
}

TEST_F(AutomatedSendingTest, ARemovedTaskTakesItsAutomatedCopiesNotABatchTaskOfItsIDAndTheTableStaysFiltered) {
  const int group = AddGroup("News");
  const int outside = AddMember("outside@example.com");
  // The member is not in News, so the run removes this task instead of sending it.
  const int removed = AddTask({.to = "outside@example.com", .checkUser = outside, .checkGroup = group});
  // This task and the two after it lie three days ahead. The run has no reason of their own to
  // touch them, so one that disappears can only have gone along with the removed task.
  const int copy = AddTask({.to = "outside@example.com", .inDays = 3});
  const int batch = AddTask({.to = "list@example.com", .inDays = 3, .type = 0});
  const int other = AddTask({.to = "other@example.com", .inDays = 3});
  // Both rows get the removed task's TaskID and differ in their message type, 3 for the copy and 0
  // for the batch task. The fourth task keeps its own ID.
  for (int index : {copy, batch}) {
    ASSERT_TRUE(TaskExists(index));
    EditRecord(Tasks(), [&](TLORNEXTable& Row) { Row.FieldByName("TaskID")->SetAsInteger(removed); });
  }
  Run();
  // The run leaves the task table showing the automated rows, as it found them.
  EXPECT_TRUE(Tasks().Filtered());
  // Filtered() is checked before this line because the filter would hide the batch task from the
  // lookups that follow.
  Tasks().SetFiltered(false);
  EXPECT_FALSE(TaskExists(removed));
  EXPECT_FALSE(TaskExists(copy));
  EXPECT_TRUE(TaskExists(batch));
  EXPECT_TRUE(TaskExists(other));
  EXPECT_TRUE(HistoryCodes(outside).contains(6009));
  EXPECT_TRUE(Received().isEmpty());
}

TEST_F(AutomatedSendingTest, ThroughTheProgramsSendingModuleDueTasksGoOutOverOneConnection) {
  TMailSendServices services;
  services.Settings = [] {
    // The server is on loopback, so the module must not make a connection to the Internet a
    // condition for sending.
    TMailSendSettings s;
    s.CheckForInternetConnection = false;
    return s;
  };
  // The sending module reaches this object through a lambda that holds a reference, so it has to
  // be declared first and outlive the module.
  TdmMailSend mail(services);
  TMailSendSendingModule programs([&mail] { return &mail; });
  profile.SmtpSettings = MakeSmtpSettings(server->Address(), 0, QString(), QString(), 0, server->Port(), 20, 1);
  const int a = AddTask({.to = "a@example.com", .inDays = -0.2});
  const int b = AddTask({.to = "b@example.com", .inDays = -0.1});
  RunWith(programs);
  EXPECT_EQ(Received(), (QStringList{"a@example.com", "b@example.com"}));
  EXPECT_EQ(server->Sessions().size(), 1) << server->Sessions().join("\n").toStdString();
  EXPECT_FALSE(TaskExists(a));
  EXPECT_FALSE(TaskExists(b));
  // Without its module every call fails and says why.
  TMailSendSendingModule none([] { return nullptr; });
  EXPECT_FALSE(none.Connect(profile));
  EXPECT_EQ(none.LastError(), "The sending module is not available.");
}

// Pipelined, each message's reply comes with the next one's: a refused
// recipient, a message refused at its end and a 421 that closes the
// connection still fail only their own tasks, with the server's words, and
// the others go out once each. After each failure the connection is closed
// as one by one: four sessions.
TEST_F(AutomatedSendingTest, ThroughTheProgramsModulePipelinedOutcomesReachTheirOwnTasks) {
  PythonSmtpServer::TOptions options;
  options.Pipelining = true;
  // The new server is built before the assignment destroys the one from SetUp, and the profile
  // still holds the old server's address and port. The settings are therefore made again below,
  // before the run.
  server = std::make_unique<PythonSmtpServer>(options);
  TMailSendServices services;
  services.Settings = [] {
    TMailSendSettings s;
    s.CheckForInternetConnection = false;
    return s;
  };
  TdmMailSend mail(services);
  TMailSendSendingModule programs([&mail] { return &mail; });
  profile.SmtpSettings = MakeSmtpSettings(server->Address(), 0, QString(), QString(), 0, server->Port(), 20, 1);
  // Sent and failing addresses alternate, so an outcome recorded for the neighbouring task would
  // show up as a wrong row.
  const struct {
    const char* to;
    const char* error;  // '' for sent
  } cases[] = {{"a@example.com", ""},
               {"reject@example.com", "550 5.1.1 Recipient refused"},
               {"b@example.com", ""},
               {"refusedata@example.com", "554 5.6.0 Message refused"},
               {"c@example.com", ""},
               {"closing@example.com", "421 4.3.2 Service closing"},
               {"d@example.com", ""}};
  QList<int> tasks;
  // The times run from -0.5 to -0.44 days in steps of 0.01, so the seven tasks are due and go out
  // in the order of the table. Which reply arrives with which message depends on that order.
  for (int i = 0; i < int(std::size(cases)); ++i) tasks << AddTask({.to = cases[i].to, .inDays = -0.5 + i * 0.01});
  RunWith(programs);
  EXPECT_EQ(Received(), (QStringList{"a@example.com", "b@example.com", "c@example.com", "d@example.com"}));
  // One session at the start and a new one after each of the three failures: 1 + 3 = 4.
  EXPECT_EQ(server->Sessions().size(), 4) << server->Sessions().join("\n").toStdString();
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].to);
    const bool sent = QString(cases[i].error).isEmpty();
    // A sent task is gone and a failed one remains. For a failed one the lookup also makes its row
    // current, which the LastError check below needs.
    ASSERT_EQ(TaskExists(tasks[i]), !sent);
    if (!sent) {
      EXPECT_EQ(Tasks().FieldByName("LastError")->AsString(), cases[i].error);
    }
  }
}

}  // namespace
