/*
 * Checks the rules around one run of a sending task: how many recipients it may take, which texts
 * and log file it uses, and what becomes of the task afterwards. BatchRunCap sets the count and
 * the rest of the batch, CountsAfterRun adds the run's result to the counters, and
 * DecideAfterBatchRun turns those into an end, a status and a next send. BatchOf and Decide build
 * a standard run on a fixed clock, which the decision tests then alter field by field.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>

#include "tasks/BatchRunDecision.h"
#include "tasks/SendTaskStates.h"

namespace qvt::test {
namespace {

// 16 Dec 2026 10:00 (made at first use: the conversion's own constants are
// set up during static initialisation too).
TDateTime Ten() { return QDateTimeToDateTime(QDateTime(QDate(2026, 12, 16), QTime(10, 0))); }
// A TDateTime counts in days, so a minute is 1/1440 and 60 * kMinute is 1/24.
constexpr double kMinute = 1.0 / 1440;

// The count is the smallest of what is left, the rest of the batch and the period limit less the
// fixed copies. A period or batch size of 0 sets no bound, while a period of -1 allows nothing.
TEST(BatchRunCapTest, TheBatchAndThePeriodLimitCapTheRunWithNoOneExtra) {
  struct Case {
    const char* name;
    int left, period, fixed, remainingInBatch, perBatch;
    int count, batchRest;
    bool capped, none;
  };
  // With 2500 left, a limit of 300 and 2 fixed copies, 300 - 2 = 298 may go. With a limit of 2 the
  // same sum gives 0, which must mean "none allowed" and not "no limit".
  const Case cases[] = {
      {"batch of 1,000 from 2,500", 2500, 0, 0, 0, 1000, 1000, 1000, false, false},
      {"last batch of 500", 500, 0, 0, 0, 1000, 500, 1000, false, false},
      {"no batching, no limit: all", 2500, 0, 0, 0, 0, 2500, 0, false, false},
      {"limit 300, no batching", 2500, 300, 0, 0, 0, 300, 0, true, false},
      {"batch of 1,000 cut by a limit of 300", 2500, 300, 0, 0, 1000, 300, 1000, true, false},
      {"rest of 700 in the next period", 2200, 1000, 0, 700, 1000, 700, 700, false, false},
      {"batch rest equal to the limit", 2200, 700, 0, 700, 1000, 700, 700, true, false},
      {"limit above what is left", 200, 300, 0, 0, 0, 200, 0, false, false},
      {"fixed copies take their share of the limit", 2500, 300, 2, 0, 0, 298, 0, true, false},
      {"period used up", 2500, -1, 0, 0, 1000, 0, 1000, false, true},
      {"fixed copies alone use the limit up", 2500, 2, 2, 0, 0, 0, 0, false, true},
      {"nothing known to be left still honours the batch", 0, 0, 0, 0, 1000, 1000, 1000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TBatchRunCap cap = BatchRunCap(c.left, c.period, c.fixed, c.remainingInBatch, c.perBatch);
    EXPECT_EQ(cap.Count, c.count);
    // The batch rest is not lowered by the period limit: 300 sent from a batch of 1000 still
    // reports 1000, so a cut run can be told from a finished batch.
    EXPECT_EQ(cap.BatchRest, c.batchRest);
    EXPECT_EQ(cap.CappedByLimit, c.capped);
    EXPECT_EQ(cap.NoneAllowed, c.none);
  }
  EXPECT_EQ(LeftToSend(2500, 1000, 2500), 1500);
  EXPECT_EQ(LeftToSend(2500, 2500, 2600), 2600);  // equal counts: the list's rows
}

// In round robin the mark is 123 plus a counter that runs from 1 to 100, giving 124 to 223. A
// counter of 0 counts as out of range and starts at 1.
TEST(ContinueNextSendTest, FifoKeepsTheFirstMarkAndRoundRobinWrapsAfter223) {
  int counter = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetContinueNextSend(true, counter), kNextSendDueNow);
  counter = 0;
  EXPECT_EQ(GetContinueNextSend(false, counter), 124);
  EXPECT_EQ(GetContinueNextSend(false, counter), 125);
  EXPECT_EQ(GetContinueNextSend(false, counter), 126);
  // Calls 4 to 99 are thrown away so that the next one is the hundredth: 123 + 100 = 223.
  for (int i = 4; i < 100; ++i) GetContinueNextSend(false, counter);
  EXPECT_EQ(GetContinueNextSend(false, counter), 223);
  EXPECT_EQ(GetContinueNextSend(false, counter), 124);
  counter = 250;  // out of range: starts again
  EXPECT_EQ(GetContinueNextSend(false, counter), 124);
}

// The batch number is sent / batch size + 1, and the number of batches is rounded up: 2500 in
// batches of 1000 makes 3.
TEST(BatchProgressTextsTest, ScheduledBatchesAreCountedAndOtherTasksHaveTheirCaption) {
  for (int sent : {0, 1000, 2000}) {
    const TBatchProgressTexts t = BatchProgressTexts(0, true, "Spring", 2500, 1000, sent);
    EXPECT_EQ(t.TaskName, "Spring");
    EXPECT_EQ(t.Caption, QString("Processing Scheduled Sending Task (Batch %1 of 3)\r\n").arg(sent / 1000 + 1));
  }
  EXPECT_EQ(BatchProgressTexts(0, true, "Big", 25000, 1000, 12000).Caption,
            QString("Processing Scheduled Sending Task (Batch 13 of 25)\r\n"));
  // One batch that holds everybody gets no "Batch 1 of 1", and a batch size of 0 must not reach
  // the division.
  EXPECT_EQ(BatchProgressTexts(0, true, "One", 1000, 1000, 0).Caption, "Processing Scheduled Sending Task\r\n");
  EXPECT_EQ(BatchProgressTexts(0, true, "None", 1000, 0, 0).Caption, "Processing Scheduled Sending Task\r\n");
  const TBatchProgressTexts member = BatchProgressTexts(2, true, "Forward", 10, 0, 0);
  EXPECT_TRUE(member.TaskName.isEmpty());
  EXPECT_EQ(member.Caption, "Sending Member's Message");
  EXPECT_EQ(BatchProgressTexts(0, false, "Now", 10, 0, 0).Caption, "Processing Sending Task");
}

TEST(SendLogFileOfRunTest, TheStoredLogOrANewNameInTheDatabasesSendLogs) {
  const QString db = QDir::tempPath() + "/db";
  // A new name carries the run's start down to the minute, with no colon, which Windows forbids in
  // file names.
  EXPECT_EQ(SendLogFileOfRun(db, QString(), Ten()), db + "/SendLogs/Mail_Sent_2026-12-16_10-00.txt");
  const QString stored = QDir::tempPath() + "/Mail_Sent_x.txt";
  EXPECT_EQ(SendLogFileOfRun(db, stored, Ten()), stored);
  // A path of another machine keeps only its own base name.
  EXPECT_EQ(SendLogFileOfRun(db, "C:\\Old\\SendLogs\\Mail_Sent_old.txt", Ten()), db + "/SendLogs/Mail_Sent_old.txt");
  // The folder part, ".." included, is dropped before the name is joined to the database's own
  // folder.
  EXPECT_EQ(SendLogFileOfRun(db, "/gone/away/../Mail_Sent_y.txt", Ten()), db + "/SendLogs/Mail_Sent_y.txt");
}

// A run of a task of 2,500 with batches of 1,000 that went well.
TBatchRunInputs BatchOf(int SentBefore, int Attempted, int Delivered) {
  TBatchRunInputs in;
  in.Attempted = Attempted;
  in.Delivered = Delivered;
  in.Failed = Attempted - Delivered;
  in.BatchRest = 1000;
  // The counters before the run start from SentBefore, so BatchOf(2000, 500, 500) ends at 2500,
  // the full total set below.
  in.Counts = CountsAfterRun({SentBefore, SentBefore, 0, 0}, 1000, Attempted, Delivered, Attempted - Delivered);
  in.RecipientTotalExSkipped = 2500;
  in.Frequency = 60;
  in.IsSchedTask = true;
  in.Now = Ten();
  return in;
}

// Starts the round robin counter afresh for each call; tests that look at the counter call
// DecideAfterBatchRun themselves.
TBatchRunOutcome Decide(const TBatchRunInputs& In, bool UnsentRemain = true) {
  int counter = 1;
  return DecideAfterBatchRun(In, [&] { return UnsentRemain; }, counter);
}

TEST(DecideAfterBatchRunTest, ThreeBatchesWithAndWithoutFrequency) {
  TBatchRunOutcome o = Decide(BatchOf(0, 1000, 1000));
  EXPECT_EQ(o.End, TBatchRunEnd::MoreToSend);
  EXPECT_EQ(o.Status, tsActive);
  // The tolerance is in days too: 1e-9 is about 0.09 milliseconds, enough for rounding.
  EXPECT_NEAR(o.NextSend, Ten() + 60 * kMinute, 1e-9);
  EXPECT_EQ(o.LastError, QString());
  EXPECT_FALSE(o.Result);
  EXPECT_EQ(BatchOf(0, 1000, 1000).Counts.RemainingInBatch, 0);

  TBatchRunInputs second = BatchOf(1000, 1000, 1000);
  // Without a frequency there is no time to go on at, so the task pauses with the mark for a
  // finished batch.
  second.Frequency = 0;
  o = Decide(second);
  EXPECT_EQ(o.Status, tsPaused);
  EXPECT_EQ(o.NextSend, kNextSendBatchDone);

  // 2000 + 500 reaches the total of 2500, so the frequency of 60 no longer matters.
  o = Decide(BatchOf(2000, 500, 500));
  EXPECT_EQ(o.End, TBatchRunEnd::Completed);
  EXPECT_EQ(o.Status, tsCompleted);
  EXPECT_EQ(o.NextSend, kNextSendFinished);
  EXPECT_EQ(o.RecipientSent, 2500);
  EXPECT_TRUE(o.Result);
  EXPECT_FALSE(o.Recur);
}

TEST(DecideAfterBatchRunTest, ARunCutByThePeriodGoesOnAtOnceInItsTurn) {
  TBatchRunInputs in = BatchOf(0, 300, 300);
  // Only 300 of the batch's 1000 went out, so the wait of 60 minutes between batches does not
  // apply yet.
  in.CappedByLimit = true;
  EXPECT_EQ(Decide(in).NextSend, kNextSendDueNow);
  in.Fifo = false;
  int counter = 5;
  // Counter 5 gives 123 + 5 = 128 and moves on to 6. No callback is needed on this path.
  EXPECT_EQ(DecideAfterBatchRun(in, {}, counter).NextSend, 128);
  EXPECT_EQ(counter, 6);
  // A no-sending time that began stops the delivery too, batched or not.
  in = BatchOf(0, 20, 20);
  in.LimitReached = true;
  in.BatchRest = 0;
  EXPECT_EQ(Decide(in).NextSend, kNextSendDueNow);
  EXPECT_EQ(Decide(in).Status, tsActive);
}

// These three outcomes win over completion. The same inputs are reused, so each step must clear or
// replace the flag of the one before.
TEST(DecideAfterBatchRunTest, FailureCancelAndPauseComeFirst) {
  TBatchRunInputs in = BatchOf(2000, 500, 500);  // would complete
  in.DeliveryFailed = true;
  in.TaskError = "  Unable to connect  \r\n";
  TBatchRunOutcome o = Decide(in);
  EXPECT_EQ(o.Status, tsError);
  EXPECT_EQ(o.LastError, "Unable to connect");
  EXPECT_TRUE(o.KeepNextSend);
  in.DeliveryFailed = false;
  // TaskError is still filled from the step above, yet the text of the cancellation is what gets
  // stored.
  in.SendCancel = 2;
  o = Decide(in);
  EXPECT_EQ(o.Status, tsCancelled);
  EXPECT_EQ(o.LastError, "Sending was cancelled");
  EXPECT_FALSE(o.RecipientSent.has_value());  // the counts of the run stay as posted
  in.SendCancel = 1;
  o = Decide(in);
  EXPECT_EQ(o.Status, tsPaused);
  EXPECT_EQ(o.NextSend, kNextSendPaused);
  EXPECT_EQ(o.LastError, "Sending was paused");
}

// All 2500 attempts failed, so nothing remains to send, but the run must not pass for a completed
// one.
TEST(DecideAfterBatchRunTest, EveryRecipientFailingEndsInErrorWithTheLastSendingError) {
  TBatchRunInputs in = BatchOf(0, 2500, 0);
  in.TaskError = "550 5.1.1 Recipient refused";
  const TBatchRunOutcome o = Decide(in);
  EXPECT_EQ(o.End, TBatchRunEnd::NothingDelivered);
  EXPECT_EQ(o.Status, tsError);
  EXPECT_EQ(o.NextSend, kNextSendFinished);
  EXPECT_EQ(o.LastError, "550 5.1.1 Recipient refused");
  EXPECT_FALSE(o.Result);
}

// The run leaves 100 failures (500 attempted, 400 delivered). They are tried again while
// SendAttempts is below the maximum of 2.
TEST(DecideAfterBatchRunTest, TheInternalServerReattemptsUpToItsLimitAndSwitchesForTheLastOne) {
  TBatchRunInputs in = BatchOf(2000, 500, 400);
  in.InternalServer = true;
  in.InternalMaxSendAttempts = 2;
  in.ResendDelayMinutes = 5;
  in.ProfileForLastSendAttempt = 12;
  bool asked = false;
  int counter = 1;
  // Clears asked before each call, so that it tells whether this very decision looked for unsent
  // recipients.
  auto decide = [&](int Attempts) {
    in.SendAttempts = Attempts;
    asked = false;
    return DecideAfterBatchRun(in, [&] { asked = true; return true; }, counter);
  };
  TBatchRunOutcome o = decide(0);
  EXPECT_TRUE(asked);
  EXPECT_EQ(o.End, TBatchRunEnd::SendAgain);
  EXPECT_EQ(o.Status, tsActive);
  EXPECT_NEAR(o.NextSend, Ten() + 5 * kMinute, 1e-9);
  EXPECT_EQ(o.SendAttempts, 1);
  EXPECT_EQ(o.SendMethod, -1);  // the internal server again
  // Attempt 1 becomes 2, which equals the maximum, so this is the last one and takes profile 12.
  o = decide(1);
  EXPECT_EQ(o.End, TBatchRunEnd::SendAgain);
  EXPECT_EQ(o.SendAttempts, 2);
  EXPECT_EQ(o.SendMethod, 12);  // the last re-attempt goes through the named profile
  // At the maximum the decision is made without asking the callback, even though it would answer
  // that recipients remain.
  o = decide(2);
  EXPECT_FALSE(asked);
  EXPECT_EQ(o.End, TBatchRunEnd::Completed);
  EXPECT_EQ(o.Status, tsCompleted);
  // Nothing left to re-attempt after the reset: the task completes.
  in.SendAttempts = 0;
  // Same inputs as decide(0); the callback's answer alone turns SendAgain into Completed.
  EXPECT_EQ(DecideAfterBatchRun(in, [] { return false; }, counter).End, TBatchRunEnd::Completed);
}

TEST(DecideAfterBatchRunTest, ARecurringTaskStartsOverAndTheSummaryFollowsTheSettings) {
  TBatchRunInputs in = BatchOf(2000, 500, 500);
  in.AutoResendDays = 7;
  in.DisplaySendingSummary = 0;
  TBatchRunOutcome o = Decide(in);
  EXPECT_TRUE(o.Recur);
  EXPECT_FALSE(o.ShowSummary);
  // An address for the summary is enough to have it made, even with its display switched off.
  in.EmailSendingSummary = "owner@example.org";
  o = Decide(in);
  EXPECT_TRUE(o.ShowSummary);
  EXPECT_TRUE(o.SummaryDelivered);
  in.MessageType = 2;  // members' messages get none
  EXPECT_FALSE(Decide(in).ShowSummary);
}

}  // namespace
}  // namespace qvt::test
