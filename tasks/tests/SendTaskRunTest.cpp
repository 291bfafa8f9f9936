/*
 * Runs whole sending tasks against a local SMTP server and checks what was delivered, what the
 * task row says afterwards and what each row of the send list holds. AddTask() writes a send list
 * and a task over it, Run() sends one batch through a new TSendTaskRun, and the small readers then
 * locate the row and fetch its fields. The task row carries the progress from one run to the next,
 * so a test calls Run() repeatedly to play the scheduler's turns. The active task, the cancel flag
 * and the sending limits are shared state, and Run() checks that the first two are reset each
 * time.
 */
#include <QDir>
#include <QFileInfo>

#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RecordWrites.h"
#include "tasks/BatchRunDecision.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskRun.h"
#include "tasks/SendTaskStart.h"
#include "tasks/SendTaskStates.h"
#include "tasks/delivery/tests/BatchFixture.h"
#include "tasks/tests/SendTaskRows.h"
#include "testsupport/mail/MailTestServers.h"

namespace qvt::test {
namespace {

// Dates are counted in days, so a minute is 1/1440 of one.
constexpr double kMinute = 1.0 / 1440;

// The recipients of each message the server took, in order.
QStringList Deliveries(const PythonSmtpServer& Server) {
  QStringList out;
  for (const QString& line : Server.Journal())
    if (line.startsWith("MAIL ")) out << line.section(' ', 3);
  return out;
}

// A database in a temporary folder with a sending task over a send list of
// its own, run through the sending module against aiosmtpd on loopback with
// the clock fixed.
class SendTaskRunTest : public BatchTest {
protected:
  void SetUp() override {
    BatchTest::SetUp();
    services.activeTask = 0;
    // Starts each test without an open send list, since AddTask() creates its own.
    CloseSendListTable(*dm, 1, true);
  }

  // A new send list with these (email, status) rows and a scheduled task
  // over it, due now; the list is closed afterwards, as the run finds it.
  int AddTask(const QList<QPair<QString, int>>& Rows, const std::function<void(TLORNEXTable&)>& More = {}) {
    // listPath is replaced by each call, so ListStatuses() reads the list of the task added last,
    // whichever task is being checked.
    listPath = CreateOrLoadSendMailTable(*dm, 1, QString(), true);
    EXPECT_FALSE(listPath.isEmpty());
    for (const auto& r : Rows) AddRecipient(r.first, r.second);
    CloseSendListTable(*dm, 1, false);
    const int index = AppendSendTask(*dm, "Spring", 100, MakeTextXMessage("Spring news", "Hello all", "", false),
                                     listPath, int(Rows.size()));
    // The changes in More come after the standard fields, so a test can override anything that
    // AppendSendTask() wrote.
    EditRecord(*dm->tblSendTasks, [&](TLORNEXTable& t) {
      t.FieldByName("IsSchedTask")->SetAsBoolean(true);
      if (More) More(t);
    });
    return index;
  }
  QList<QPair<QString, int>> Pending(int Count, const QString& Prefix = "r") {
    QList<QPair<QString, int>> rows;
    for (int i = 1; i <= Count; ++i) rows << qMakePair(QString("%1%2@example.net").arg(Prefix).arg(i), 0);
    return rows;
  }

  bool Run(int Index, const PythonSmtpServer& Server) {
    // Each run gets a new object, so nothing carries over except through the tables and the shared
    // services.
    TSendTaskRun run(*dm, *mail, batchServices);
    profile = Profile(4, Server.Port());
    // Points the task at the test server in place of the profile stored under its number.
    run.TaskProfile = [this](TSendingProfile& P) { P = profile; };
    run.BeforeDelivery = [this](TBatchDelivery& B) { captions << B.TaskCaption; };
    const bool result = run.SendBatchMessageTask(Index, false);
    // These three must hold after every run, whether it succeeds, fails or is cancelled; otherwise
    // the next task could not start or would stop at once.
    EXPECT_EQ(services.activeTask, 0) << "the active task is reset";
    EXPECT_EQ(SendCancelFlag(), scGoOn) << "the send-cancel flag is reset";
    EXPECT_FALSE(dm->tblSendList_Send->Active()) << "the send list is closed";
    return result;
  }
  // Locates the row on every read, because a run or another helper may have moved the table.
  TLORNEXTable& Task(int Index) {
    EXPECT_TRUE(LocateSendTask(*dm, Index));
    return *dm->tblSendTasks;
  }
  int Field(int Index, const char* Name) { return Task(Index).FieldByName(Name)->AsInteger(); }
  TDateTime NextSend(int Index) { return DateTimeField(Task(Index), "NextSend"); }
  QString LastError(int Index) { return Task(Index).FieldByName("LastError")->AsString(); }
  QMap<QString, int> ListStatuses() {
    // The list is opened just for this read and closed again, so that the next run finds it
    // closed.
    EXPECT_FALSE(CreateOrLoadSendMailTable(*dm, 1, listPath, true).isEmpty());
    const QMap<QString, int> s = Statuses();
    CloseSendListTable(*dm, 1, false);
    return s;
  }

  QString listPath;
  TSendingProfile profile;
  QStringList captions;
};

TEST_F(SendTaskRunTest, ATaskRunsOverSeveralBatchesWithFrequencyOnAndOff) {
  PythonSmtpServer server({});
  int delivered = 0;
  // Frequency 60 lets the next batch start by itself after an hour; 0 leaves the task paused until
  // someone starts it. The server is shared by both rounds, which is why delivered grows to 5 and
  // then 10.
  for (int frequency : {60, 0}) {
    SCOPED_TRACE(frequency);
    captions.clear();
    const int index = AddTask(Pending(5, QString("f%1-").arg(frequency)), [&](TLORNEXTable& t) {
      t.FieldByName("SendCountPerBatch")->SetAsInteger(2);
      t.FieldByName("Frequency")->SetAsInteger(frequency);
    });
    // Five recipients in batches of 2 make three batches of 2, 2 and 1. The first two runs return
    // false because recipients remain. The run is called directly, so neither the NextSend an hour
    // ahead nor the paused status keeps the next batch from going out.
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE(run);
      EXPECT_FALSE(Run(index, server));
      EXPECT_EQ(Field(index, "RecipientSent"), 2 * run);
      EXPECT_EQ(Field(index, "RecipientSentSuccess"), 2 * run);
      EXPECT_EQ(Field(index, "RemainingInBatch"), 0);
      EXPECT_EQ(LastError(index), QString());
      if (frequency > 0) {
        EXPECT_EQ(Field(index, "Status"), tsActive);
        EXPECT_NEAR(NextSend(index), Now() + 60 * kMinute, 1e-9);
      } else {
        EXPECT_EQ(Field(index, "Status"), tsPaused);
        EXPECT_EQ(NextSend(index), kNextSendBatchDone);
      }
    }
    // The third run sends the last recipient and returns true, as the task is complete.
    EXPECT_TRUE(Run(index, server));
    EXPECT_EQ(Field(index, "Status"), tsCompleted);
    EXPECT_EQ(NextSend(index), kNextSendFinished);
    EXPECT_EQ(Field(index, "RecipientSent"), 5);
    EXPECT_EQ(Field(index, "RecipientSentSuccess"), 5);
    EXPECT_EQ(captions, QStringList({"Processing Scheduled Sending Task (Batch 1 of 3)\r\n",
                                     "Processing Scheduled Sending Task (Batch 2 of 3)\r\n",
                                     "Processing Scheduled Sending Task (Batch 3 of 3)\r\n"}));
    // The last two changes of the active task are setting it to this task and clearing it again.
    EXPECT_EQ(services.activeTasksSet.mid(services.activeTasksSet.size() - 2), QList<int>({index, 0}));
    delivered += 5;
    EXPECT_EQ(server.Messages().size(), delivered);
    const QMap<QString, int> statuses = ListStatuses();
    EXPECT_EQ(statuses.values(), QList<int>(5, ssDelivered));
    // The run named its sending log and wrote it in the database's SendLogs.
    const QString logFile = Task(index).FieldByName("SendLogFile")->AsString();
    // The file name comes from the fixed clock, so it can be compared in full.
    EXPECT_EQ(logFile, QDir(Folder()).filePath("SendLogs/Mail_Sent_2026-12-16_10-00.txt"));
    EXPECT_TRUE(QFileInfo::exists(logFile));
  }
}

TEST_F(SendTaskRunTest, APeriodLimitCutsTheBatchAndTheNextRunSendsOnlyTheBatchsRest) {
  PythonSmtpServer server({});
  // The batch size of 4 is larger than the 3 that the limit allows, so the limit ends the first
  // run with 4 - 3 = 1 recipient of the batch left.
  const int index = AddTask(Pending(6), [](TLORNEXTable& t) { t.FieldByName("SendCountPerBatch")->SetAsInteger(4); });
  SendingLimits().Count.CountRestrictionEnabled = true;
  SendingLimits().Count.CountRestrictionMaxRecipients = 3;
  SendingLimits().Count.CountRestrictionPerMinutes = 60;
  EXPECT_FALSE(Run(index, server));
  EXPECT_EQ(server.Messages().size(), 3) << "no one beyond the limit";
  EXPECT_EQ(Field(index, "RemainingInBatch"), 1);
  EXPECT_EQ(Field(index, "Status"), tsActive);
  // A batch cut short by the limit stays due now. It is not marked as done, so the rest goes out
  // as soon as the limit allows.
  EXPECT_EQ(NextSend(index), kNextSendDueNow);
  // Still within the period: nothing more is sent, and the task waits its turn.
  EXPECT_FALSE(Run(index, server));
  EXPECT_EQ(server.Messages().size(), 3);
  EXPECT_EQ(Field(index, "RemainingInBatch"), 1);
  EXPECT_EQ(NextSend(index), kNextSendDueNow);
  // A new period: the batch's rest of 1, then a fresh batch.
  SendingLimits() = TSendingLimitState{};
  // Just one message goes out although the batch size is 4: the batch's rest is used up first, and
  // only then does the task pause as after a full batch.
  EXPECT_FALSE(Run(index, server));
  EXPECT_EQ(server.Messages().size(), 4);
  EXPECT_EQ(Field(index, "RemainingInBatch"), 0);
  EXPECT_EQ(Field(index, "Status"), tsPaused);
  EXPECT_EQ(NextSend(index), kNextSendBatchDone);
  // The fresh batch has room for 4, but only 2 recipients are left, which completes the task.
  EXPECT_TRUE(Run(index, server));
  EXPECT_EQ(server.Messages().size(), 6);
  EXPECT_EQ(Field(index, "Status"), tsCompleted);
}

TEST_F(SendTaskRunTest, ARecurringTaskStartsOverAfterCompletionLeavingSkippedPausedAndRemovedRows) {
  PythonSmtpServer server({});
  const int index = AddTask({{"a@example.net", ssPending},
                             {"b@example.net", ssPending},
                             {"skipped@example.net", ssSkipped},
                             {"paused@example.net", ssPaused},
                             {"removed@example.net", ssRemoved}},
                            [](TLORNEXTable& t) {
                              // The counts match the rows: 5 less 2 skipped or removed and 1
                              // paused leaves the 2 recipients that are sent to.
                              t.FieldByName("AutoResendDays")->SetAsInteger(7);
                              t.FieldByName("SkippedCount")->SetAsInteger(2);
                              t.FieldByName("PausedCount")->SetAsInteger(1);
                            });
  EXPECT_TRUE(Run(index, server));
  EXPECT_EQ(server.Messages().size(), 2);
  EXPECT_EQ(Field(index, "Status"), tsActive);
  // Completion of a recurring task sets it active again 7 days on, with its sent counters back at
  // 0.
  EXPECT_NEAR(NextSend(index), Now() + 7, 1e-9);
  EXPECT_EQ(Field(index, "RecipientSent"), 0);
  EXPECT_EQ(Field(index, "RecipientSentSuccess"), 0);
  EXPECT_EQ(Field(index, "SendAttempts"), 1);
  // Only the two delivered rows return to pending. If the others did too, the next round would
  // send to people who had been taken out.
  const QMap<QString, int> expected{{"a@example.net", ssPending},
                                    {"b@example.net", ssPending},
                                    {"skipped@example.net", ssSkipped},
                                    {"paused@example.net", ssPaused},
                                    {"removed@example.net", ssRemoved}};
  EXPECT_EQ(ListStatuses(), expected);
}

TEST_F(SendTaskRunTest, ACreateFromTaskBuildsItsListAtTheFirstRunAndGetsItsSendingLogRowThen) {
  PythonSmtpServer server({});
  for (const char* e : {"m1@example.net", "m2@example.net", "m3@example.net"}) AddMemberWith(e);
  // The marker in SendTableFile stands for a list that is yet to be built. With no group named
  // after the colon it takes in every member, and -1 says that the total is not known yet.
  const int index = AddTask({}, [](TLORNEXTable& t) {
    t.FieldByName("SendTableFile")->SetAsString("CREATE-FROM:");
    t.FieldByName("RecipientTotal")->SetAsInteger(-1);
    t.FieldByName("DisplayRecipients")->SetAsString("All members");
  });
  const int logRows = dm->tblSendLog->RecordCount();
  EXPECT_TRUE(Run(index, server));
  EXPECT_EQ(server.Messages().size(), 3);
  // After the run the marker has been replaced by the name of a real list file, and the total is
  // known.
  const QString file = Task(index).FieldByName("SendTableFile")->AsString();
  EXPECT_FALSE(file.contains("CREATE-FROM:"));
  EXPECT_TRUE(QFileInfo::exists(QDir(Folder()).filePath(file))) << file.toStdString();
  EXPECT_EQ(Field(index, "RecipientTotal"), 3);
  EXPECT_EQ(Field(index, "Status"), tsCompleted);
  TLORNEXTable& log = *dm->tblSendLog;
  // The sending log gets its row only now, when the number of recipients is known; Last() goes to
  // that new row.
  ASSERT_EQ(log.RecordCount(), logRows + 1);
  log.Last();
  EXPECT_EQ(log.FieldByName("Recipients")->AsString(), "ALL GROUPS");
  EXPECT_EQ(log.FieldByName("RecipientCount")->AsInteger(), 3);
  EXPECT_EQ(log.FieldByName("Subject")->AsString(), "Spring news");

  // A list that comes out empty: true, the task stays as the scheduler left it.
  ASSERT_GT(CreateGroup(*dm, false, "Nobody yet", TGroupProperties{}), 0);
  const int empty = AddTask({}, [&](TLORNEXTable& t) {
    t.FieldByName("SendTableFile")->SetAsString("CREATE-FROM:Nobody yet");
  });
  EXPECT_TRUE(Run(empty, server));
  EXPECT_EQ(server.Messages().size(), 3);
  EXPECT_EQ(LastError(empty), "No recipients for message");
  EXPECT_EQ(Field(empty, "RecipientTotal"), 0);

  // Groups that do not exist: an error, never every member.
  const int unknown = AddTask({}, [](TLORNEXTable& t) { t.FieldByName("SendTableFile")->SetAsString("CREATE-FROM:Gone"); });
  EXPECT_FALSE(Run(unknown, server));
  EXPECT_EQ(server.Messages().size(), 3);
  // The marker is still in place, so no list has been built and the attempt is merely counted.
  EXPECT_TRUE(Task(unknown).FieldByName("SendTableFile")->AsString().contains("CREATE-FROM:"));
  EXPECT_EQ(Field(unknown, "SendAttempts"), 1);
  EXPECT_EQ(LastError(unknown), "Unable to build the recipient list");
}

TEST_F(SendTaskRunTest, CancelOrPauseDuringARunKeepTheCountsAndARestartSendsOnlyTheRest) {
  PythonSmtpServer server({});
  struct Case {
    int flag, status;
    TDateTime nextSend;
    const char* error;
  };
  int total = 0;
  // The two ways to stop differ in the status and in the mark left in NextSend: a cancelled task
  // keeps the due mark, a paused one gets the mark for paused.
  for (const Case& c : {Case{scAbort, tsCancelled, kNextSendDueNow, "Sending was cancelled"},
                        Case{scPause, tsPaused, kNextSendPaused, "Sending was paused"}}) {
    SCOPED_TRACE(c.error);
    const int index = AddTask(Pending(5, QString("c%1-").arg(c.flag)));
    const int before = total;
    // The user presses Cancel or Pause once two messages have arrived.
    batchServices.SendCancel = [&] {
      // The flag is set only while it still says go on, and only after two messages of this round
      // have arrived; before leaves out those of the earlier round.
      if (SendCancelFlag() == scGoOn && server.Messages().size() >= before + 2) SetSendCancelFlag(c.flag);
      return SendCancelFlag();
    };
    EXPECT_FALSE(Run(index, server));
    // The hook must go before the restart: the flag is reset by then and two messages have already
    // arrived, so it would stop the second run as well. It also refers to variables of this pass
    // of the loop.
    batchServices = TaskBatchServices();
    const int sent = int(server.Messages().size()) - before;
    // The exact number depends on how far delivery has got when the flag is seen, so only the
    // range from 2 to 4 is certain. The success count must still match what the server received.
    EXPECT_GE(sent, 2);
    EXPECT_LT(sent, 5);
    EXPECT_EQ(Field(index, "Status"), c.status);
    EXPECT_EQ(NextSend(index), c.nextSend);
    EXPECT_EQ(LastError(index), c.error);
    EXPECT_EQ(Field(index, "RecipientSentSuccess"), sent);
    // Started again by the user: only the rest goes out, each once.
    ASSERT_TRUE(StartSendingTask(*dm, index, false, false, true));
    EXPECT_TRUE(Run(index, server));
    // The server's count runs on over both rounds: 5 after the first and 10 after the second.
    total = before + 5;
    EXPECT_EQ(server.Messages().size(), total);
    EXPECT_EQ(Field(index, "Status"), tsCompleted);
    EXPECT_EQ(ListStatuses().values(), QList<int>(5, ssDelivered));
  }
}

TEST_F(SendTaskRunTest, RowsLeftAttemptedByARunThatDiedAreReportedUnknownOnceAndNotSentAgain) {
  PythonSmtpServer server({});
  // The counters of the run that died never reached the task row.
  const int index = AddTask({{"died@example.net", ssSending}, {"sent@example.net", ssDelivered},
                             {"b@example.net", ssPending}, {"c@example.net", ssPending}},
                            [](TLORNEXTable& t) { t.FieldByName("Status")->SetAsInteger(tsActive); });
  EXPECT_TRUE(Run(index, server));
  EXPECT_EQ(Deliveries(server), QStringList({"b@example.net", "c@example.net"}));
  // The row was marked as being sent when the run ended, so whether its message arrived can't be
  // known. Sending it again could deliver it twice.
  EXPECT_EQ(ListStatuses().value("died@example.net"), ssUnknown);
  // The counts are taken from the list, since the task row never got them: 4 sent is the unknown
  // one, the one delivered earlier and the two of this run. The unknown one counts as the failure,
  // which leaves 3 successes.
  EXPECT_EQ(Field(index, "RecipientSent"), 4);
  EXPECT_EQ(Field(index, "RecipientSentSuccess"), 3);
  EXPECT_EQ(Field(index, "RecipientSentFailure"), 1);
  EXPECT_EQ(Field(index, "Status"), tsCompleted);
  const QString logFile = Task(index).FieldByName("SendLogFile")->AsString();
  QFile f(logFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_EQ(text.count("died@example.net: UNKNOWN at "), 1) << text.toStdString();

  // Started again by the user: the one without a known outcome goes out.
  ASSERT_TRUE(StartSendingTask(*dm, index, false, false, true));
  EXPECT_TRUE(Run(index, server));
  // The address comes third and just once: the first run left it out, and only the restart sent
  // it.
  EXPECT_EQ(Deliveries(server), QStringList({"b@example.net", "c@example.net", "died@example.net"}));
  EXPECT_EQ(ListStatuses().value("died@example.net"), ssDelivered);
}

TEST_F(SendTaskRunTest, ARunWithEveryRecipientTakenAlreadyEndsOnTheListsResults) {
  PythonSmtpServer server({});
  // A run died after the last message went out: nothing is pending.
  const int index = AddTask({{"a@example.net", ssDelivered}, {"b@example.net", ssSending}});
  // Nothing goes out, yet the run returns true: one delivered row is enough to complete the task,
  // with the unknown row counted as the failure.
  EXPECT_TRUE(Run(index, server));
  EXPECT_TRUE(Deliveries(server).isEmpty());
  EXPECT_EQ(Field(index, "Status"), tsCompleted);
  EXPECT_EQ(Field(index, "RecipientSent"), 2);
  EXPECT_EQ(Field(index, "RecipientSentSuccess"), 1);
  EXPECT_EQ(Field(index, "RecipientSentFailure"), 1);

  // With none delivered it ends in error, as a delivery to none would.
  const int none = AddTask({{"x@example.net", ssSending}});
  EXPECT_FALSE(Run(none, server));
  EXPECT_EQ(Field(none, "Status"), tsError);
  EXPECT_EQ(LastError(none), "No recipients remaining");
  EXPECT_TRUE(Deliveries(server).isEmpty());
}

TEST_F(SendTaskRunTest, ARunInWhichEveryRecipientFailsEndsInErrorWithTheLastSendingError) {
  PythonSmtpServer server({});
  // The server refuses both addresses with an SMTP 550 reply, and that text has to reach the
  // task's LastError.
  const int index = AddTask({{"reject1@example.net", 0}, {"reject2@example.net", 0}});
  EXPECT_FALSE(Run(index, server));
  EXPECT_EQ(Field(index, "Status"), tsError);
  // A run in which everyone fails is finished for good; it is not put off for another attempt.
  EXPECT_EQ(NextSend(index), kNextSendFinished);
  EXPECT_TRUE(LastError(index).contains("550")) << LastError(index).toStdString();
  EXPECT_EQ(Field(index, "RecipientSentFailure"), 2);
}

TEST_F(SendTaskRunTest, ARunThatRaisesOrCannotLoadItsListNeverStaysSending) {
  PythonSmtpServer server({});
  // Inside the run: the task ends in error with the reason.
  const int empty = AddTask({});
  EXPECT_FALSE(Run(empty, server));
  // An empty list is an error at once, unlike the list file missing below, which is worth another
  // attempt.
  EXPECT_EQ(Field(empty, "Status"), tsError);
  EXPECT_EQ(LastError(empty), "Recipient list is empty");

  // The list cannot be loaded: tried again later, in error after the attempts.
  const int missing = AddTask(Pending(2));
  ASSERT_TRUE(QFile::remove(listPath));
  for (int attempt = 1; attempt <= 3; ++attempt) {
    EXPECT_FALSE(Run(missing, server));
    EXPECT_EQ(Field(missing, "Status"), tsActive);
    EXPECT_EQ(Field(missing, "SendAttempts"), attempt);
    // The wait grows with the attempts: 5, 10 and 15 minutes. The task stays active all the while,
    // so the scheduler will come back to it.
    EXPECT_NEAR(NextSend(missing), Now() + 5 * attempt * kMinute, 1e-9);
    EXPECT_EQ(LastError(missing), "Unable to load recipient list");
  }
  // The fourth failure is one more than the attempts allowed, and the task ends in error.
  EXPECT_FALSE(Run(missing, server));
  EXPECT_EQ(Field(missing, "Status"), tsError);

  // Another task is being sent: nothing happens.
  const int other = AddTask(Pending(1));
  services.activeTask = 99;
  // Run() can't be used here, because it expects the active task to be 0 afterwards.
  TSendTaskRun run(*dm, *mail, batchServices);
  EXPECT_FALSE(run.SendBatchMessageTask(other, true));
  // The refused run must leave the other task's number alone; clearing it would let a second
  // sending start beside the first.
  EXPECT_EQ(services.activeTask, 99);
  EXPECT_TRUE(messages.contains("A sending task is already being delivered."));
  EXPECT_EQ(Field(other, "Status"), tsPending);
  EXPECT_EQ(server.Messages().size(), 0);
}

TEST_F(SendTaskRunTest, SendingAgainCountsTheAttemptAndCanSwitchTheProfile) {
  const int index = AddTask(Pending(1));
  TSendTaskRun run(*dm, *mail, batchServices);
  // DoSetToSendAgain() takes no task number and works on the row on which the table stands.
  ASSERT_TRUE(LocateSendTask(*dm, index));
  // With true the attempt is counted, and 12 becomes the profile for the next one.
  run.DoSetToSendAgain(true, 12, Now() + 5 * kMinute);
  EXPECT_EQ(Field(index, "SendMethod"), 12);
  EXPECT_EQ(Field(index, "SendAttempts"), 1);
  EXPECT_EQ(Field(index, "Status"), tsActive);
  EXPECT_TRUE(LogHas("Next attempt will be via 12"));
  // With false and -1 only the time moves: the profile stays at 12 and the attempts stay at 1.
  run.DoSetToSendAgain(false, -1, Now() + 10 * kMinute);
  EXPECT_EQ(Field(index, "SendMethod"), 12);
  EXPECT_EQ(Field(index, "SendAttempts"), 1);
  EXPECT_NEAR(NextSend(index), Now() + 10 * kMinute, 1e-9);
}

TEST_F(SendTaskRunTest, StartingATaskRefusesWhatCannotStart) {
  // Both of the task's 2 recipients are marked as sent, so there is nothing left to start.
  const int done = AddTask(Pending(2), [](TLORNEXTable& t) {
    t.FieldByName("Status")->SetAsInteger(tsCompleted);
    t.FieldByName("RecipientSent")->SetAsInteger(2);
    t.FieldByName("RecipientSentSuccess")->SetAsInteger(2);
  });
  EXPECT_FALSE(StartSendingTask(*dm, 4711, false, false, true));
  EXPECT_TRUE(messages.contains("The sending task (4711) could not be found"));
  EXPECT_FALSE(StartSendingTask(*dm, done, false, false, true));
  EXPECT_TRUE(messages.contains("The selected task has already been sent to all recipients."));
  // Asked to resend, the user answers No (the test's answer).
  EXPECT_FALSE(StartSendingTask(*dm, done, false, true, true));
  services.activeTask = done;
  // The same call as before now fails for another reason: the task is the active one, and the
  // message says so.
  EXPECT_FALSE(StartSendingTask(*dm, done, false, true, true));
  EXPECT_TRUE(messages.contains("The selected task is already sending"));
  services.activeTask = 0;
  const int cancelled = AddTask(Pending(2), [](TLORNEXTable& t) {
    t.FieldByName("Status")->SetAsInteger(tsCancelled);
    t.FieldByName("SendCountPerBatch")->SetAsInteger(50);
    t.FieldByName("RemainingInBatch")->SetAsInteger(20);
  });
  // Starting a cancelled task makes it due now and counts an attempt. It also clears the batch
  // settings, 50 a batch with 20 remaining, so everyone left is sent to in one go.
  ASSERT_TRUE(StartSendingTask(*dm, cancelled, true, false, true));
  EXPECT_EQ(Field(cancelled, "Status"), tsActive);
  EXPECT_EQ(NextSend(cancelled), kNextSendDueNow);
  EXPECT_TRUE(Task(cancelled).FieldByName("UpdateRecips")->AsBoolean());
  EXPECT_EQ(Field(cancelled, "SendAttempts"), 1);
  EXPECT_EQ(Field(cancelled, "RemainingInBatch"), 0);
  EXPECT_EQ(Field(cancelled, "SendCountPerBatch"), 0);
}

TEST_F(SendTaskRunTest, AForwardedMessageNamesTheListSoThatItIsNeverForwardedAgain) {
  PythonSmtpServer server({});
  // The list's name in the headers is made from this one: lower case, with a hyphen for the blank,
  // which gives "chess-club".
  dm->DatabaseProperties.DatabaseName = "Chess Club";
  // Message type 2 is a member's message passed on to the list. The second task keeps the type of
  // an administrator's message and must not get these headers.
  const int forwarded = AddTask(Pending(1), [](TLORNEXTable& t) { t.FieldByName("MessageType")->SetAsInteger(2); });
  Run(forwarded, server);
  const int plain = AddTask(Pending(1, "p"));
  Run(plain, server);
  // Both messages are needed before they are indexed, and they lie in the order in which the two
  // runs sent them.
  ASSERT_EQ(server.Messages().size(), 2);
  const QByteArray first = server.Messages()[0], second = server.Messages()[1];
  EXPECT_TRUE(first.contains("List-Id: <chess-club>")) << first.toStdString();
  EXPECT_TRUE(first.contains("X-Loop: <chess-club>"));
  EXPECT_TRUE(first.contains("Precedence: list"));
  EXPECT_FALSE(second.contains("List-Id:")) << second.toStdString();
}

}  // namespace
}  // namespace qvt::test
