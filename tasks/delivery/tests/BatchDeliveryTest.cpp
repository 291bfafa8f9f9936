#include <QRegularExpression>

#include "foundation/Exceptions.h"

#include "sending/SendingHooks.h"
#include "sending/batch/BatchGrouping.h"
#include "tasks/SendListResets.h"
#include "tasks/delivery/tests/BatchFixture.h"
#include "testsupport/mail/MailTestServers.h"

namespace qvt::test {
namespace {

const TXMessage kText = MakeTextXMessage("Batch news", "Hello all", "", false);

// The recipients of each message the server took, in order.
QStringList Deliveries(const PythonSmtpServer& Server) {
  QStringList out;
  for (const QString& line : Server.Journal())
    if (line.startsWith("MAIL ")) out << line.section(' ', 3);
  return out;
}

class BatchDeliveryTest : public BatchTest {};

TEST_F(BatchDeliveryTest, RefusedAndDeferredRecipientsFailWithTheServersTextAndTheOthersAreSent) {
  PythonSmtpServer server({});
  for (const char* e : {"a@example.net", "reject1@example.net", "b@example.net", "defer1@example.net", "c@example.net"})
    AddRecipient(e);
  Prepare(kText);
  TSendingProfile p = Profile(4, server.Port());
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 1)) << batch->TaskError().toStdString();

  const QMap<QString, int> expected{{"a@example.net", 5}, {"reject1@example.net", 2}, {"b@example.net", 5},
                                    {"defer1@example.net", 2}, {"c@example.net", 5}};
  EXPECT_EQ(Statuses(), expected);
  for (int mark : Marks()) EXPECT_EQ(mark, 0);
  EXPECT_EQ(batch->AttemptedCount, 5);
  EXPECT_EQ(batch->SentCount, 3);
  EXPECT_EQ(batch->FailedCount, 2);
  EXPECT_EQ(Deliveries(server), QStringList({"a@example.net", "b@example.net", "c@example.net"}));
  const QString text = LogText();
  EXPECT_TRUE(text.contains(QRegularExpression("reject1@example.net: FAILURE at .*\\(.*550 5.1.1 Recipient refused")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("defer1@example.net: FAILURE at .*\\(.*451 4.3.0 Recipient deferred")));
  EXPECT_TRUE(text.contains("a@example.net: SUCCESS at "));
  EXPECT_TRUE(text.contains("Send to 5 recipients has been completed"));
  // An unattended batch shows none of its failures.
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// Pipelined, each message's reply is read behind the next message's
// commands; the results stay those of one message at a time: a refused
// recipient, a message refused at its end and a 421 that closes the
// connection mid-batch fail only their own recipient, the rest are sent
// once each (the recipient after the 421 over a new connection), and the
// sending log reads the same.
TEST_F(BatchDeliveryTest, PipelinedRepliesGiveEachRecipientItsOwnOutcomeAsOneByOneDoes) {
  const QStringList recipients{"a@example.net",       "reject1@example.net", "b@example.net",
                               "refusedata1@example.net", "c@example.net", "closing1@example.net",
                               "d@example.net",       "e@example.net"};
  const QMap<QString, int> expected{{"a@example.net", 5},       {"reject1@example.net", 2},
                                    {"b@example.net", 5},       {"refusedata1@example.net", 2},
                                    {"c@example.net", 5},       {"closing1@example.net", 2},
                                    {"d@example.net", 5},       {"e@example.net", 5}};
  QStringList logs[2];
  for (bool pipelining : {false, true}) {
    SCOPED_TRACE(pipelining ? "pipelined" : "one by one");
    PythonSmtpServer::TOptions options;
    options.Pipelining = pipelining;
    PythonSmtpServer server(options);
    TLORNEXTable& t = List();
    for (t.First(); !t.Eof();) t.Delete();
    QFile::remove(LogFile());
    for (const QString& e : recipients) AddRecipient(e);
    Prepare(kText);
    TSendingProfile p = Profile(4, server.Port());
    ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 1)) << batch->TaskError().toStdString();
    EXPECT_EQ(Statuses(), expected);
    EXPECT_EQ(batch->SentCount, 5);
    EXPECT_EQ(batch->FailedCount, 3);
    EXPECT_EQ(Deliveries(server), QStringList({"a@example.net", "b@example.net", "c@example.net", "d@example.net",
                                               "e@example.net"}));
    EXPECT_EQ(server.Sessions().size(), 2);
    const QString text = LogText();
    EXPECT_TRUE(text.contains(QRegularExpression("reject1@example.net: FAILURE at .*550 5.1.1 Recipient refused")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("refusedata1@example.net: FAILURE at .*554 5.6.0 Message refused")));
    EXPECT_TRUE(text.contains(QRegularExpression("closing1@example.net: FAILURE at .*421 4.3.2 Service closing")));
    EXPECT_TRUE(text.contains("e@example.net: SUCCESS at "));
    static const QRegularExpression kept("(Adding Recipient|SEND |CONNECTION LOST).*");
    for (const QString& line : text.split('\n'))
      if (const QRegularExpressionMatch m = kept.match(line); m.hasMatch()) logs[pipelining] << m.captured(0);
  }
  EXPECT_EQ(logs[1], logs[0]);
  EXPECT_EQ(logs[0].filter("SEND OK").size(), 5);
}

// The test sender writes each message of the batch to its file and marks
// its recipient delivered.
TEST_F(BatchDeliveryTest, ABatchThroughTheTestSenderDeliversEachRecipient) {
  settings.Delivery.TestMessagesPerSec = 1000;
  for (const char* e : {"a@example.net", "b@example.net"}) AddRecipient(e);
  Prepare(kText);
  TSendingProfile p = Profile(8);
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 1)) << batch->TaskError().toStdString();
  EXPECT_EQ(Statuses(), (QMap<QString, int>{{"a@example.net", 5}, {"b@example.net", 5}}));
  EXPECT_EQ(batch->SentCount, 2);
}

TEST_F(BatchDeliveryTest, ARefusedMainRecipientFailsItsMessageEvenWhenTheCcIsAccepted) {
  PythonSmtpServer server({});
  AddRecipient("reject2@example.net");
  AddRecipient("d@example.net");
  Prepare(kText, false, {}, {"copy@example.net"});
  TSendingProfile p = Profile(4, server.Port());
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 1, 1));
  EXPECT_EQ(messages.filter("550 5.1.1 Recipient refused").size(), 1) << messages.join("\n").toStdString();
  EXPECT_EQ(Statuses().value("reject2@example.net"), 2);
  EXPECT_EQ(Statuses().value("d@example.net"), 5);
  EXPECT_EQ(Deliveries(server), QStringList({"d@example.net copy@example.net"}));
  EXPECT_TRUE(LogText().contains(QRegularExpression("reject2@example.net: FAILURE at .*550")));
}

TEST_F(BatchDeliveryTest, SeveralRecipientsPerMessageAreGroupedAndARefusedMessageFailsEachOfThem) {
  PythonSmtpServer server({});
  const QStringList all{"r1@example.net", "r2@example.net", "r3@example.net", "reject4@example.net",
                        "r5@example.net", "r6@example.net", "r7@example.net"};
  for (const QString& e : all) AddRecipient(e);
  Prepare(kText);
  TSendingProfile p = Profile(4, server.Port());
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 3));
  // Bcc by default: 3, 3 and 1 recipients; the second message's main
  // recipient is refused, so the whole message fails.
  EXPECT_EQ(Deliveries(server), QStringList({"r1@example.net r2@example.net r3@example.net", "r7@example.net"}));
  const QMap<QString, int> expected{{"r1@example.net", 5}, {"r2@example.net", 5}, {"r3@example.net", 5},
                                    {"reject4@example.net", 2}, {"r5@example.net", 2}, {"r6@example.net", 2},
                                    {"r7@example.net", 5}};
  EXPECT_EQ(Statuses(), expected);
  for (int mark : Marks()) EXPECT_EQ(mark, 0);
  EXPECT_EQ(batch->SentCount, 4);
  EXPECT_EQ(batch->FailedCount, 3);
}

TEST_F(BatchDeliveryTest, APersonalizedBatchSendsEachRecipientItsOwnValuesOneMessageEach) {
  PythonSmtpServer server({});
  AddRecipient("ann@example.net", 0, "FIRSTNAME=Ann\nCITY=Oslo");
  AddRecipient("bob@example.net", 0, "FIRSTNAME=Bob\nCITY=Rome");
  AddRecipient("cy@example.net", 0, "FIRSTNAME=Cy\nCITY=Lima");
  Prepare(MakeTextXMessage("News for %FirstName%", "Dear %FirstName% of %City%,", "", false), true,
          {"%FirstName%", "%City%"});
  TSendingProfile p = Profile(4, server.Port());
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 10));
  EXPECT_EQ(Deliveries(server), QStringList({"ann@example.net", "bob@example.net", "cy@example.net"}));
  const QList<QByteArray> messages = server.Messages();
  ASSERT_EQ(messages.size(), 3);
  const QList<QPair<QByteArray, QByteArray>> wanted{
      {"Subject: News for Ann", "Dear Ann of Oslo,"}, {"Subject: News for Bob", "Dear Bob of Rome,"},
      {"Subject: News for Cy", "Dear Cy of Lima,"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(messages[i].contains(wanted[i].first)) << messages[i].toStdString();
    EXPECT_TRUE(messages[i].contains(wanted[i].second)) << messages[i].toStdString();
  }
}

TEST_F(BatchDeliveryTest, SendCountAndThePeriodLimitCapTheBatchWithNoOneExtra) {
  PythonSmtpServer server({});
  for (int i = 1; i <= 8; ++i) AddRecipient(QString("m%1@example.net").arg(i));
  Prepare(kText);
  TSendingProfile p = Profile(4, server.Port());
  ASSERT_TRUE(batch->Batch_SendMessages(5, p, 0, 1));
  EXPECT_EQ(batch->SentCount, 5);
  EXPECT_FALSE(batch->LimitReached);
  EXPECT_EQ(Statuses().values().count(0), 3);

  // A period that allows two more recipients, three to a message: one message of two.
  SendingLimits().Count.CountRestrictionEnabled = true;
  SendingLimits().Count.CountRestrictionMaxRecipients = 7;
  SendingLimits().Count.CountRestrictionPerMinutes = 60;
  SendingLimits().Count.CountRestrictionPeriodStart = CurrentDateTime();
  SendingLimits().Count.CountRestrictionSentCountForPeriod = 5;
  Prepare(kText);
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 3));
  EXPECT_EQ(batch->AttemptedCount, 2);
  EXPECT_TRUE(batch->LimitReached);
  EXPECT_EQ(Statuses().values().count(0), 1);
  EXPECT_EQ(Deliveries(server).last(), "m6@example.net m7@example.net");
  EXPECT_EQ(SendingLimits().Count.CountRestrictionSentCountForPeriod, 7);

  // The period is used up: nothing is taken, and the last recipient waits
  // for a later batch rather than counting as the end of the list.
  Prepare(kText);
  EXPECT_TRUE(batch->Batch_SendMessages(0, p, 0, 3));
  EXPECT_TRUE(batch->LimitReached);
  EXPECT_EQ(batch->AttemptedCount, 0);
  EXPECT_EQ(batch->TaskError(), "");
  EXPECT_EQ(Statuses().values().count(0), 1);
}

TEST_F(BatchDeliveryTest, RowsLeftByEarlierBatchesAreNotSentAgain) {
  PythonSmtpServer server({});
  AddRecipient("was1@example.net", 1);
  AddRecipient("was2@example.net", 2);
  AddRecipient("was5@example.net", 5);
  AddRecipient("was10@example.net", 10);
  AddRecipient("new@example.net", 0);
  Prepare(kText);
  TSendingProfile p = Profile(4, server.Port());
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 1));
  EXPECT_EQ(Deliveries(server), QStringList({"new@example.net"}));
  EXPECT_EQ(Statuses().value("was1@example.net"), 1);
  EXPECT_EQ(Statuses().value("was10@example.net"), 10);

  // Nothing pending: the batch takes up no one.
  Prepare(kText);
  EXPECT_FALSE(batch->Batch_SendMessages(0, p, 0, 1));
  EXPECT_EQ(batch->TaskError(), "No recipients remaining");
}

TEST_F(BatchDeliveryTest, CancelFromTheProgressWindowStopsBeforeTheNextRecipientAndTheNextRunSendsTheRest) {
  PythonSmtpServer server({});
  for (int i = 1; i <= 5; ++i) AddRecipient(QString("c%1@example.net").arg(i));
  int shown = 0;
  MainWindowServices().ShowProgress = [&](const QString&, const QString& Text, int, int, bool, bool) {
    // The third recipient's progress: the user clicks Abort.
    return !Text.contains("Sending e-mail to ") || ++shown != 3;
  };
  Prepare(kText);
  TSendingProfile p = Profile(4, server.Port());
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 1));
  EXPECT_EQ(batch->SentCount, 2);
  EXPECT_EQ(SendCancelFlag(), 2);
  EXPECT_EQ(Statuses().values(), QList<int>({5, 5, 0, 0, 0}));
  EXPECT_TRUE(LogHas("Sending Cancelled: 2"));

  MainWindowServices().ShowProgress = {};
  int sentCount = 0;
  EXPECT_TRUE(MarkAllAttemptedAsUnsent(*dm, 1, sentCount, false));
  EXPECT_EQ(sentCount, 2);
  Prepare(kText);
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 1));
  EXPECT_EQ(Deliveries(server), QStringList({"c1@example.net", "c2@example.net", "c3@example.net", "c4@example.net",
                                             "c5@example.net"}));
}

TEST_F(BatchDeliveryTest, PauseWhileWaitingForTheNextMessageLeavesItsRecipientsPendingForTheNextRun) {
  PythonSmtpServer server({});
  for (int i = 1; i <= 6; ++i) AddRecipient(QString("p%1@example.net").arg(i));
  settings.Delivery.StaggerDelay = 1;
  int waits = 0;
  batchServices.DelaySendingOfNextMessage = [&](int Seconds) {
    EXPECT_EQ(Seconds, 1);
    return ++waits == 1 ? 111 : 0;  // Pause in the stagger window
  };
  MakeBatch();
  Prepare(kText);
  TSendingProfile p = Profile(4, server.Port());
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 2));
  EXPECT_EQ(SendCancelFlag(), 1);
  // Never sent, so not of unknown outcome: pending, out of their message.
  EXPECT_EQ(Statuses().values(), QList<int>({5, 5, 0, 0, 0, 0}));
  EXPECT_EQ(Marks().values(), QList<int>(6, 0));
  EXPECT_EQ(batch->AttemptedCount, 2);
  EXPECT_EQ(Deliveries(server), QStringList({"p1@example.net p2@example.net"}));

  int sentCount = 0;
  EXPECT_TRUE(MarkAllAttemptedAsUnsent(*dm, 1, sentCount, false));
  EXPECT_EQ(sentCount, 2);
  Prepare(kText);
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 2));
  EXPECT_EQ(Deliveries(server), QStringList({"p1@example.net p2@example.net", "p3@example.net p4@example.net",
                                             "p5@example.net p6@example.net"}));
  EXPECT_EQ(Statuses().values(), QList<int>({5, 5, 5, 5, 5, 5}));
}

TEST_F(BatchDeliveryTest, AStallingServerTimesOutCountsTheTimeOutAndTheBatchGoesOn) {
  PythonSmtpServer server({});
  AddRecipient("stall1@example.net");
  AddRecipient("after@example.net");
  Prepare(kText);
  TSendingProfile p = Profile(4, server.Port(), 1);
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 1));
  EXPECT_EQ(Statuses().value("stall1@example.net"), 2);
  EXPECT_EQ(Statuses().value("after@example.net"), 5);
  EXPECT_TRUE(LogText().contains(QRegularExpression("stall1@example.net: FAILURE at .*connection timed out")));
  // The success after it resets the run of time-outs.
  EXPECT_EQ(batch->ConsecutiveTimeouts, 0);
  EXPECT_EQ(batch->FailedCount, 1);
}

TEST_F(BatchDeliveryTest, TwentyOneTimeOutsInARowWarnOnceABatchAndASuccessResetsTheCount) {
  for (int i = 0; i < 50; ++i) AddRecipient(QString("t%1@example.net").arg(i));
  Prepare(kText);
  batch->Batch_ResetVars();
  List().First();
  const QString timeout = "500 Timed out waiting for the server (connection timed out)";
  const auto warnings = [&] {
    return int(messages.filter("consecutive timeouts").size());
  };
  for (int i = 0; i < 20; ++i, List().Next()) batch->SetCurrentRecipientSendFailed(1, timeout);
  EXPECT_EQ(warnings(), 0);
  batch->SetCurrentRecipientSendSucceeded(1);
  List().Next();
  EXPECT_EQ(batch->ConsecutiveTimeouts, 0);
  // Other failures neither count nor reset.
  batch->SetCurrentRecipientSendFailed(1, "550 refused");
  List().Next();
  for (int i = 0; i < 20; ++i, List().Next()) batch->SetCurrentRecipientSendFailed(1, timeout);
  EXPECT_EQ(warnings(), 0);
  batch->SetCurrentRecipientSendFailed(1, "Connection Closed Gracefully. (10004)");
  List().Next();
  EXPECT_EQ(warnings(), 1);
  EXPECT_TRUE(messages.filter("more than 20 consecutive timeouts").size() == 1);
  for (int i = 0; i < 3; ++i, List().Next()) batch->SetCurrentRecipientSendFailed(1, timeout);
  EXPECT_EQ(warnings(), 1);
  EXPECT_TRUE(LogText().contains("21 consecutive timeouts encountered!!!"));
}

TEST_F(BatchDeliveryTest, AnHtmlMessageThroughTheDefaultMailSoftwareCancelsTheBatch) {
  for (const char* e : {"h1@example.net", "h2@example.net"}) AddRecipient(e);
  Prepare(MakeXMessage("Html", "<p>Hi</p>", "Hi", true, "", false));
  TSendingProfile p = Profile(1);
  ASSERT_TRUE(batch->Batch_SendMessages(0, p, 0, 1));
  EXPECT_EQ(Statuses().values(), QList<int>({2, 0}));
  EXPECT_EQ(SendCancelFlag(), 2);
  EXPECT_TRUE(LogText().contains("Check Sending Format failed - SendCancelled"));
  EXPECT_TRUE(LogText().contains("Cancelled - Sending Format does not support HTML"));
}

TEST_F(BatchDeliveryTest, NoSenderFailsTheBatchAndNoConnectionEndsItUntouched) {
  AddRecipient("x@example.net");
  Prepare(kText);
  mail->Sender = TSmtpAddress{"", "not an address"};
  TSendingProfile p = Profile(4, FreeLoopbackPort());
  EXPECT_FALSE(batch->Batch_SendMessages(0, p, 2, 1));
  EXPECT_EQ(batch->TaskError(), "No reply address");
  EXPECT_EQ(messages.filter("You have not specified your sender (reply) address.").size(), 1);

  // The user declines to go on without a connection: nothing is sent or marked.
  Prepare(kText);
  online = false;
  messages.clear();
  EXPECT_TRUE(batch->Batch_SendMessages(0, p, 2, 1));
  EXPECT_EQ(messages.filter("You do not appear to be connected to the Internet.").size(), 1);
  EXPECT_EQ(batch->AttemptedCount, 0);
  EXPECT_EQ(Statuses().value("x@example.net"), 0);
}

TEST_F(BatchDeliveryTest, EveryListRoutineRefusesTheEditingCopy) {
  AddRecipient("x@example.net");
  List().First();
  QStringList names;
  const QList<QPair<QString, std::function<void()>>> calls{
      {"SetCurrentRecipientSendAttempted", [&] { batch->SetCurrentRecipientSendAttempted(0, 5); }},
      {"SetCurrentRecipientSendSucceeded", [&] { batch->SetCurrentRecipientSendSucceeded(0); }},
      {"SetCurrentRecipientSendFailed", [&] { batch->SetCurrentRecipientSendFailed(2, "x"); }},
      {"SetRecipientSendSuccessOrFailure", [&] { batch->SetRecipientSendSuccessOrFailure(0, 5, "", true, -1, ""); }},
      {"PositionAtEmailorRecordID", [&] { batch->PositionAtEmailorRecordID(0, "x@example.net", -1); }},
      {"tblSendList_FlushBuffers", [&] { batch->tblSendList_FlushBuffers(0); }},
  };
  for (const auto& [name, call] : calls) {
    try {
      call();
      ADD_FAILURE() << name.toStdString() << " did not raise";
    } catch (const EError& e) {
      EXPECT_EQ(e.MessageText(), name + ": Invalid Sending Table");
    }
  }
  QStringList fields;
  EXPECT_FALSE(batch->GetPersonalizationFieldsForRecipient(0, "x@example.net", fields, -1));
  EXPECT_EQ(Statuses().value("x@example.net"), 0);
}

TEST_F(BatchDeliveryTest, MarksFindTheirRowsByMarkAddressOrRecordNumber) {
  AddRecipient("Ann <ann@example.net>", 0, "FIRSTNAME=Ann");
  AddRecipient("bob@example.net");
  AddRecipient("cy@example.net");
  List().First();
  batch->SetCurrentRecipientSendAttempted(1, 4242);
  List().Next();
  batch->SetCurrentRecipientSendAttempted(1, 4242);
  EXPECT_EQ(Marks().value("bob@example.net"), 4242);
  EXPECT_EQ(batch->SetRecipientSendSuccessOrFailure(1, 4242, "", true, -1, ""), 2);
  EXPECT_EQ(Marks().value("bob@example.net"), 0);
  EXPECT_EQ(batch->SetRecipientSendSuccessOrFailure(1, 0, "down", false, -1, "Cy <CY@example.net>"), 1);
  EXPECT_EQ(Statuses().value("cy@example.net"), 2);
  EXPECT_EQ(batch->SetRecipientSendSuccessOrFailure(1, 0, "down", false, -1, "nobody@example.net"), 0);

  QStringList fields;
  EXPECT_TRUE(batch->GetPersonalizationFieldsForRecipient(1, "ANN <ann@example.net>", fields, -1));
  EXPECT_EQ(fields, QStringList({"FIRSTNAME=Ann"}));
  EXPECT_FALSE(batch->PositionAtEmailorRecordID(1, "ann@example.net", 2));
  EXPECT_TRUE(batch->PositionAtEmailorRecordID(1, "bob@example.net", 2));
}

TEST(BatchMarks, MarksStayInTheirRanges) {
  struct Case {
    bool open;
    int recNo, random, expected;
  } cases[] = {{true, 5, 1, 501}, {true, 5, 98, 598}, {true, 5, 0, 501}, {true, 5, 99, 598},
               {false, 5, 1, 3}, {false, 0, 2147483647, 2147483637}, {false, 0, 1000, 1000}};
  for (const Case& c : cases) EXPECT_EQ(BatchIDFor(c.open, c.recNo, c.random), c.expected) << c.recNo << " " << c.random;
}

TEST_F(BatchDeliveryTest, NewMarksOfAnOpenListFollowTheRecordNumber) {
  for (int i = 0; i < 4; ++i) AddRecipient(QString("n%1@example.net").arg(i));
  List().First();
  List().Next();
  const int recNo = List().RecNo();
  for (int i = 0; i < 50; ++i) {
    const int mark = batch->NewBatchID();
    EXPECT_GE(mark, recNo * 100 + 1);
    EXPECT_LE(mark, recNo * 100 + 98);
  }
}

TEST_F(BatchDeliveryTest, TheListIsFlushedOnEveryWayOutOfTheBatch) {
  const QString flushed = "tblSendList_FlushBuffers: Table: ";
  PythonSmtpServer server({});
  const auto run = [&](TSendingProfile p) {
    log.clear();
    Prepare(kText);
    batch->Batch_SendMessages(0, p, 0, 1);
    return LogHas(flushed);
  };
  AddRecipient("f1@example.net");
  AddRecipient("f2@example.net");
  // Completed.
  EXPECT_TRUE(run(Profile(4, server.Port())));
  // No recipients left.
  EXPECT_TRUE(run(Profile(4, server.Port())));
  EXPECT_EQ(batch->TaskError(), "No recipients remaining");
  // The server cannot be reached: nothing marked, the error kept for the task.
  AddRecipient("f3@example.net");
  EXPECT_TRUE(run(Profile(4, FreeLoopbackPort())));
  EXPECT_TRUE(batch->TaskError().startsWith("Unable to connect to your SMTP Server: ")) << batch->TaskError().toStdString();
  EXPECT_EQ(Statuses().value("f3@example.net"), 0);
  EXPECT_TRUE(messages.filter("An error was encountered sending your e-mail: ").size() == 1);
  // Cancelled at once.
  MainWindowServices().ShowProgress = [](const QString& Caption, const QString&, int, int, bool, bool) {
    return Caption != "Message Sending Progress";
  };
  EXPECT_TRUE(run(Profile(4, server.Port())));
  EXPECT_EQ(Statuses().value("f3@example.net"), 0);
}

TEST_F(BatchDeliveryTest, TheMeasuredTimeASmoothedAverageAlsoStoredForTheMethod) {
  qint64 tick = 10000;
  batchServices.TickCount = [&] { return tick; };
  MakeBatch();
  double stored = 1.0;
  SetAverageDeliveryTimeHook([&](int Method) { return Method == 4 ? stored : 0.0; });
  SetStoreDeliveryTimeHook([&](int Method, double Seconds) {
    if (Method == 4) stored = Seconds;
  });
  batch->ResetSendingTimes();
  tick += 1000;
  EXPECT_DOUBLE_EQ(batch->MeasureSecondsPerRecipient(2, 4), 0.5);
  EXPECT_DOUBLE_EQ(stored, (0.5 + 30 * 1.0) / 31);
  tick += 3100;
  // The next sample (3100 ms for one) joins the average: (3100 + 30 x 500) / 31 ms.
  EXPECT_DOUBLE_EQ(batch->MeasureSecondsPerRecipient(3, 4), (3100.0 + 30 * 500) / 31 / 1000);
  EXPECT_EQ(batch->GetElapsedSeconds(), 4);
  SetAverageDeliveryTimeHook({});
  SetStoreDeliveryTimeHook({});
}

TEST(BatchGroupingRules, GroupingCapsAndFields) {
  // Personalized and the internal server: one a message.
  EXPECT_EQ(TBatchGrouping(10, 0, 100, true, 4, 50, -1).RecipientsPerMessage(), 1);
  EXPECT_EQ(TBatchGrouping(10, 0, 100, false, 5, 50, -1).RecipientsPerMessage(), 1);
  EXPECT_EQ(TBatchGrouping(80, 0, 100, false, 7, 50, -1).RecipientsPerMessage(), 50);
  EXPECT_EQ(TBatchGrouping(0, 0, 100, false, 4, 50, -1).RecipientsPerMessage(), 1);
  EXPECT_EQ(TBatchGrouping(3, 0, 100, false, 4, 50, -1).FieldFor(0), 0);
  EXPECT_EQ(TBatchGrouping(3, 0, 100, false, 4, 50, -1).FieldFor(7), 2);
  EXPECT_EQ(TBatchGrouping(1, 0, 100, false, 4, 50, -1).FieldFor(2), 0);

  // 7 recipients, 3 a message: full at 3 and 6, one left over.
  TBatchGrouping g(3, 0, 7, false, 4, 50, -1);
  QList<bool> full;
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(g.CanTake());
    full << g.Take();
    if (full.last()) g.MessageSent();
  }
  EXPECT_EQ(full, QList<bool>({false, false, true, false, false, true, false}));
  EXPECT_TRUE(g.HasPartialMessage());

  // The cap closes the message at the last recipient allowed.
  TBatchGrouping capped(3, 5, 100, false, 4, 50, 4);
  EXPECT_EQ(capped.Cap(), 4);
  EXPECT_EQ(capped.Total(), 5);
  QList<bool> ends;
  while (capped.CanTake()) {
    ends << capped.Take();
    if (ends.last()) capped.MessageSent();
  }
  EXPECT_EQ(ends, QList<bool>({false, false, true, true}));
  EXPECT_TRUE(capped.PeriodCapReached());
  EXPECT_FALSE(TBatchGrouping(3, 4, 100, false, 4, 50, 9).PeriodCapReached());
}

}  // namespace
}  // namespace qvt::test
