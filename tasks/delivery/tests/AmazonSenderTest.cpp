/*
 * Runs the Amazon SES sender against a test endpoint and compares what arrived there with the
 * sender's own counts, statuses, log and questions. A sending test calls InitializeRecipients,
 * InitializeMessage and Start in that order; Start returns when the run has ended, so results are
 * read straight after it. Recipients come either from a list in the call or from the send list,
 * which also keeps a status per recipient. Sent() gathers the messages of all senders within a
 * test, so later checks use offsets or differences.
 */
#include <gtest/gtest.h>

#include "foundation/Exceptions.h"
#include "sending/ListHeaders.h"
#include "sending/ses/SendDelayHook.h"
#include "tasks/delivery/tests/SesSenderFixture.h"

using namespace qvt::test;

namespace {

const TXMessage kText = MakeTextXMessage("Monthly news", "Hello all,\nthe news.", "", false);

// Numbered from 1, so the last address tells how many were made: Addresses(12) ends in m12.
QStringList Addresses(int Count, const QString& Prefix = "m") {
  QStringList out;
  for (int i = 1; i <= Count; ++i) out << QString("%1%2@example.net").arg(Prefix).arg(i);
  return out;
}

// Counts "@" signs, which is right only while no display name holds one.
int AddressCount(const QString& Header) { return Header.isEmpty() ? 0 : int(Header.count('@')); }

}  // namespace

TEST_F(SesSenderTest, TheSendFieldFallsBackToToAndThePerMessageCountIsCapped) {
  const struct {
    const char* Name;
    // The field codes are 0 for To, 1 for Cc and 2 for Bcc.
    int Field, Count;
    QStringList To, Cc, Bcc;
    int PerMessage, Cap;
    // Cc falls back to To when there is no fixed To, and Bcc when the message has a single address
    // in all. A cap of 50 lowers 80 to 50, but a cap of 1 leaves 80 as it is.
    int WantField, WantPer;
  } cases[] = {
      {"Bcc, one recipient, no fixed To", 2, 1, {}, {}, {}, 5, 50, 0, 5},
      {"Bcc, several recipients", 2, 3, {}, {}, {}, 5, 50, 2, 5},
      {"Bcc, one recipient with a fixed To", 2, 1, {"list@example.net"}, {}, {}, 5, 50, 2, 5},
      {"Cc without a fixed To", 1, 4, {}, {}, {}, 5, 50, 0, 5},
      {"Cc with a fixed To", 1, 4, {"list@example.net"}, {}, {}, 5, 50, 1, 5},
      {"one address in all", 2, 1, {}, {}, {}, 5, 1, 0, 5},
      {"one recipient a message", 2, 4, {"list@example.net"}, {}, {}, 1, 50, 0, 1},
      {"request above the setting", 2, 200, {}, {}, {}, 80, 50, 2, 50},
      {"setting of 1 leaves the request", 2, 200, {}, {}, {}, 80, 1, 2, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SendingLimits().AmazonSmtpMaxRecipPerMessage = c.Cap;
    auto s = MakeSender(false);
    s->InitializeRecipients(false, Addresses(c.Count), c.To, c.Cc, c.Bcc, 0, 0, c.Field, c.PerMessage);
    EXPECT_EQ(s->SendField(), c.WantField);
    EXPECT_EQ(s->RecipientsPerMessage(), c.WantPer);
    EXPECT_EQ(s->RecipientCount(), c.Count);
  }
}

TEST_F(SesSenderTest, RecipientsAreSplitIntoMessagesByThePerMessageCountInTheSendField) {
  auto s = MakeSender(false);
  s->InitializeRecipients(false, Addresses(12), {"List <list@example.net>"}, {}, {}, 0, 0, 2, 5);
  s->InitializeMessage(kText, {}, false);
  QStringList lines;
  s->OnAddLine = [&](const QString& Caption) {
    lines << Caption;
    return int(lines.size() - 1);
  };
  s->Start();
  EXPECT_FALSE(s->Failed());
  EXPECT_EQ(s->TotalMessages(), 3);
  EXPECT_EQ(s->SuccessCount(), 12);
  EXPECT_EQ(s->TakenCount(), 12);
  EXPECT_EQ(lines, QStringList({"Message #1", "Message #2", "Message #3"}));
  const QList<QJsonObject> sent = Sent();
  ASSERT_EQ(sent.size(), 3);
  const int wanted[] = {5, 5, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Header(sent[i], "To"), "List <list@example.net>");
    EXPECT_EQ(AddressCount(Header(sent[i], "Bcc")), wanted[i]);
    EXPECT_EQ(Header(sent[i], "Subject"), "Monthly news");
    EXPECT_EQ(PlainText(sent[i]), "Hello all,\r\nthe news.");
  }
  // The last address must be in the last message, which shows that the split drops nobody at the
  // end.
  EXPECT_TRUE(Header(sent[2], "Bcc").contains("m12@example.net"));

  auto cc = MakeSender(false);
  cc->InitializeRecipients(false, Addresses(2, "c"), {"list@example.net"}, {}, {}, 0, 0, 1, 5);
  cc->InitializeMessage(MakeTextXMessage("Empty", "", "", false), {}, false);
  cc->Start();
  const QList<QJsonObject> more = Sent();
  // The three messages of the first sender are still counted.
  ASSERT_EQ(more.size(), 4);
  EXPECT_EQ(Header(more[3], "Cc"), "c1@example.net, c2@example.net");
  // An empty body arrives as three spaces.
  EXPECT_EQ(PlainText(more[3]), "   ");
}

TEST_F(SesSenderTest, FromTheSendListAtMostTheMaximumIsTakenAndAFailureIsCountedWhileTheRunGoesOn) {
  for (int i = 1; i <= 20; ++i) AddRecipient(QString("r%1@example.net").arg(i));
  endpoint->Configure({{"refuse", QJsonArray{"r3@example.net"}}});
  Prepare(kText);
  auto s = MakeSender(true);
  s->InitializeRecipients(true, {}, {}, {}, {}, 10, 0, 2, 1);
  s->InitializeMessage(kText, {}, false);
  s->Start();
  EXPECT_FALSE(s->Failed());
  // The refused recipient uses up one of the ten places: r1 to r10 are taken, nine succeed, and
  // r11 is not drawn in to fill the gap.
  EXPECT_EQ(s->TakenCount(), 10);
  EXPECT_EQ(s->SuccessCount(), 9);
  EXPECT_EQ(s->FailureCount(), 1);
  const QMap<QString, int> statuses = Statuses();
  for (int i = 1; i <= 20; ++i) {
    const QString a = QString("r%1@example.net").arg(i);
    // Status 5 is sent, 2 failed and 0 not yet tried.
    EXPECT_EQ(statuses.value(a), i == 3 ? 2 : i <= 10 ? 5 : 0) << a.toStdString();
  }
  EXPECT_EQ(Sent().size(), 9);
  EXPECT_TRUE(mail->LastError().contains("Address blacklisted: r3@example.net")) << mail->LastError().toStdString();
  EXPECT_TRUE(LogText().contains("Major Sending Error for r3@example.net: Address blacklisted: r3@example.net"));
}

TEST_F(SesSenderTest, APersonalizedRunSendsEachRecipientItsOwnSubjectAndBody) {
  AddRecipient("ann@example.net", 0, "FIRSTNAME=Ann\nCITY=Oslo", "Ann Aa");
  AddRecipient("bob@example.net", 0, "FIRSTNAME=Bob\nCITY=Rome", "Bob Bb");
  // Starts with the sent status, so the run must pass it over.
  AddRecipient("done@example.net", 5, "FIRSTNAME=Done\nCITY=Nowhere");
  const TXMessage message = MakeTextXMessage("News for %FirstName%", "Dear %FirstName% of %City%,", "", false);
  Prepare(message, true, {"%FirstName%", "%City%"});
  auto s = MakeSender(true);
  // Ten a message are asked for in Bcc, yet a personalized run sends one message per recipient,
  // addressed in To.
  s->InitializeRecipients(true, {}, {}, {}, {}, 0, 0, 2, 10);
  s->InitializeMessage(message, {}, true);
  s->Start();
  EXPECT_FALSE(s->Failed());
  const QList<QJsonObject> sent = Sent();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(Header(sent[0], "Subject"), "News for Ann");
  EXPECT_EQ(Header(sent[0], "To"), "Ann Aa <ann@example.net>");
  EXPECT_EQ(PlainText(sent[0]), "Dear Ann of Oslo,");
  EXPECT_EQ(Header(sent[1], "Subject"), "News for Bob");
  EXPECT_EQ(PlainText(sent[1]), "Dear Bob of Rome,");
  EXPECT_EQ(Statuses(), (QMap<QString, int>{{"ann@example.net", 5}, {"bob@example.net", 5}, {"done@example.net", 5}}));
}

TEST_F(SesSenderTest, ForwardedMailCarriesTheListHeadersInEveryMessage) {
  auto s = MakeSender(false);
  // Three recipients at two a message give two messages, so the headers are checked on a later
  // message too.
  s->InitializeRecipients(false, Addresses(3), {}, {}, {}, 0, 0, 2, 2);
  s->InitializeMessage(kText, {}, false);
  // The appended line holds a line break followed by a Bcc header; the checks below expect no such
  // recipient in any message.
  s->SetExtraHeaderLines(ForwardedMessageHeaderLines("Book Club") << "Broken line\r\nBcc: evil@example.net");
  s->Start();
  EXPECT_FALSE(s->Failed());
  const QList<QJsonObject> sent = Sent();
  ASSERT_EQ(sent.size(), 2);
  for (const QJsonObject& m : sent) {
    EXPECT_EQ(Header(m, "List-Id"), ListIdOf("Book Club"));
    EXPECT_FALSE(Header(m, ListLoopHeaderLine("Book Club").section(':', 0, 0)).isEmpty());
    EXPECT_FALSE(Header(m, "Bcc").contains("evil@example.net"));
    EXPECT_EQ(Header(m, "Subject"), "Monthly news");
  }
}

TEST_F(SesSenderTest, ARefusedAttachmentTypeStopsTheSendBeforeAnything) {
  auto s = MakeSender(false);
  s->InitializeRecipients(false, Addresses(2), {}, {}, {}, 0, 0, 0, 1);
  try {
    // The accepted type comes first, so the error must name the second file; its capital letters
    // do not get it through.
    s->InitializeMessage(kText, {"/tmp/notes.pdf", "/tmp/Setup.EXE"}, false);
    FAIL() << "no error";
  } catch (const EError& e) {
    EXPECT_EQ(ExceptionMessage(e), "Cannot attach file, /tmp/Setup.EXE: This file type is not supported by Amazon SES.");
  }
  // The error comes from InitializeMessage, before Start, so the endpoint has seen no request.
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(SesSenderTest, PauseAndAbortAskAndStopTheRunAtTheNextMessage) {
  for (const bool pause : {true, false}) {
    SCOPED_TRACE(pause ? "pause" : "abort");
    // Both rounds share one fixture, so the flag and the questions of the first are cleared for
    // the second.
    SetSendCancelFlag(0);
    questions.clear();
    const int before = int(Sent().size());
    auto s = MakeSender(false);
    s->InitializeRecipients(false, Addresses(5), {}, {}, {}, 0, 0, 0, 1);
    s->InitializeMessage(kText, {}, false);
    int progress = 0;
    s->OnProgress = [&](const TAmazonSenderProgress&) {
      // The first report comes before any message, so the third follows the second message and the
      // run stops with two sent.
      if (++progress == 3) {
        answer = TMessageAnswer::No;
        s->StopRequested(pause);  // declined: the run goes on
        answer = TMessageAnswer::Yes;
        s->StopRequested(pause);
        s->StopRequested(pause);  // already requested: nothing asked
      }
    };
    s->Start();
    EXPECT_TRUE(s->Failed());
    EXPECT_EQ(int(Sent().size()) - before, 2);
    // The flag is 1 for pause and 2 for abort.
    EXPECT_EQ(SendCancelFlag(), pause ? 1 : 2);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].startsWith(pause ? "Are you sure you want to pause delivery?"
                                              : "Are you sure you want to cancel delivery?"));
  }
}

TEST_F(SesSenderTest, TheWaitWindowShowsOnlyForWaitsAboveThreeAndAHalfSeconds) {
  SendingLimits().Amazon.RecipientsPerSecond = 0;  // treated as 1: 1000 ms a recipient
  QList<std::uint32_t> slept;
  // Moves the test's clock instead of waiting, and notes each wait for the checks.
  AmazonSesPacing().Sleep = [&](std::uint32_t Ms) {
    slept << Ms;
    Advance(Ms);
  };
  QList<int> windows;
  int windowAnswer = 1;
  SetDelaySendingOfNextMessageHook([&](QWidget*, int Seconds, bool AllowSkip) {
    EXPECT_FALSE(AllowSkip);
    windows << Seconds;
    Advance(qint64(Seconds) * 1000);
    // 1 lets the run go on, 2 aborts it.
    return windowAnswer;
  });
  // Three recipients a message: 3000 ms between messages, slept without a window.
  auto three = MakeSender(false);
  three->InitializeRecipients(false, Addresses(6), {}, {}, {}, 0, 0, 2, 3);
  three->InitializeMessage(kText, {}, false);
  three->Start();
  EXPECT_TRUE(windows.isEmpty());
  // Six recipients make two messages, so there is one wait, between them.
  EXPECT_EQ(slept, QList<std::uint32_t>({3000}));
  // Five a message: 5000 ms, shown for 4 whole seconds, the rest slept.
  AmazonSesPacing().Deadline = 0;
  slept.clear();
  auto five = MakeSender(false);
  five->InitializeRecipients(false, Addresses(10), {}, {}, {}, 0, 0, 2, 5);
  five->InitializeMessage(kText, {}, false);
  five->Start();
  // 5000 ms is above the threshold: the window takes 4000 and 1000 are left to sleep.
  EXPECT_EQ(windows, QList<int>({4}));
  EXPECT_EQ(slept, QList<std::uint32_t>({1000}));
  EXPECT_FALSE(five->Failed());
  // The window's Abort acts as the Abort button.
  AmazonSesPacing().Deadline = 0;
  windowAnswer = 2;
  questions.clear();
  const int before = int(Sent().size());
  auto aborted = MakeSender(false);
  aborted->InitializeRecipients(false, Addresses(10), {}, {}, {}, 0, 0, 2, 5);
  aborted->InitializeMessage(kText, {}, false);
  aborted->Start();
  // The first message is out before the wait, and the abort keeps the second back.
  EXPECT_EQ(int(Sent().size()) - before, 1);
  EXPECT_TRUE(aborted->Failed());
  EXPECT_EQ(SendCancelFlag(), 2);
  EXPECT_EQ(questions, QStringList({"Are you sure you want to cancel delivery?"}));
  // The hook refers to local variables by reference and must be gone before they are.
  SetDelaySendingOfNextMessageHook({});
}

TEST_F(SesSenderTest, ProgressTextsFollowTheCounts) {
  auto s = MakeSender(false);
  s->InitializeRecipients(false, Addresses(3), {}, {}, {}, 0, 0, 0, 1);
  s->InitializeMessage(kText, {}, false);
  QList<TAmazonSenderProgress> seenProgress;
  s->OnProgress = [&](const TAmazonSenderProgress& P) { seenProgress << P; };
  s->Start();
  // One report at the start and one after each of the three messages.
  ASSERT_EQ(seenProgress.size(), 4);
  EXPECT_EQ(seenProgress[0].SendCount, "0% (0 of 3)");
  // Blank rather than 0% while nothing has been tried.
  EXPECT_EQ(seenProgress[0].SuccessRate, "");
  EXPECT_EQ(seenProgress[1].SendCount, "33% (1 of 3)");
  EXPECT_EQ(seenProgress[3].SendCount, "100% (3 of 3)");
  EXPECT_EQ(seenProgress[3].Position, 100);
  EXPECT_EQ(seenProgress[3].SuccessRate, "100%");
  EXPECT_EQ(seenProgress[3].Task, "Sending Emails to 3 recipients");
  EXPECT_EQ(seenProgress[3].Subject, "Monthly news");
}

TEST_F(SesSenderTest, NoRecipientsFailsTheRunWithItsMessage) {
  auto s = MakeSender(false, 2);
  s->InitializeRecipients(false, {}, {}, {}, {}, 0, 0, 0, 1);
  s->InitializeMessage(kText, {}, false);
  s->Start();
  EXPECT_TRUE(s->Failed());
  // An empty list is an error of the run, not a success with nothing to do; the stored error and
  // the text shown to the user differ.
  EXPECT_EQ(mail->LastError(), "No message recipients");
  EXPECT_EQ(questions, QStringList({"SENDING ERROR: no recipients specified for message"}));
}
