/*
 * Pins down the texts and filter expressions that the sending-task views show or pass to the table
 * engine. The rules take the view number, field values and current time as arguments, so every
 * case is a literal input with its expected string and no database is opened. Many cases are edge
 * values such as -1, 0 or non-numeric text, each of which has its own wording. A last, separate
 * group checks which pages the sending-task window offers in each mode.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "foundation/DateRoutines.h"
#include "tasks/SendTasksGridRules.h"

namespace {

class SendTasksGridRulesTest : public ::testing::Test {
protected:
  // The expected texts contain US thousands separators, as in "12,345". The default locale belongs
  // to the whole process, so it is set before each test and not left to the machine's settings.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST_F(SendTasksGridRulesTest, TheViewFiltersNameTheirFieldsAndStatuses) {
  const TDateTime now = EncodeDateTime(QDate(2026, 12, 17), QTime(10, 30));
  EXPECT_EQ(SendTasksViewFilter(stvCompleted, now), "(\"Status\"=5)");
  EXPECT_EQ(SendTasksViewFilter(stvAutomated, now), "(\"MessageType\" in (2,3))");
  EXPECT_EQ(SendTasksViewFilter(stvArchived, now), "(\"Status\"=13)");
  // Types 2 and 3 enter the outbox only once NextSend has been reached, while types 0 and 1 need
  // no date. The outer parentheses matter: without them the two status conditions would bind to
  // the second half of the OR only.
  EXPECT_EQ(SendTasksViewFilter(stvOutbox, now),
            "((\"MessageType\" in (0, 1)) OR  ((\"MessageType\" in (2,3)) AND (\"NextSend\" <= '2026-12-17 10:30:00 "
            "am'))) AND (\"Status\"<>5) AND (\"Status\"<>13)");
  // A number that is none of the four views gives an empty filter.
  EXPECT_EQ(SendTasksViewFilter(3, now), "");
}

TEST_F(SendTasksGridRulesTest, TheTextFilterIsOneQuotedLiteral) {
  // An optional holding an empty string means there is nothing to filter by. An optional without a
  // value, as further down, means the text was refused.
  EXPECT_EQ(SendTasksTextFilter(""), std::optional<QString>(QString()));
  // The result starts with AND because it is meant to follow another condition. The quote is
  // doubled and the asterisk goes inside the literal, the same for all three fields.
  EXPECT_EQ(SendTasksTextFilter("o'brien"),
            std::optional<QString>(" AND ( TEXTSEARCH('o''brien*' IN \"Subject\") OR TEXTSEARCH('o''brien*' IN "
                                   "\"PlainTextBody\") OR TEXTSEARCH('o''brien*' IN \"DisplayRecipients\"))"));
  // The parentheses and OR typed here stay part of the searched text, because the quote before
  // them is doubled and so does not end the literal.
  EXPECT_EQ(SendTasksTextFilter("x') OR (1=1"),
            std::optional<QString>(" AND ( TEXTSEARCH('x'') OR (1=1*' IN \"Subject\") OR TEXTSEARCH('x'') OR "
                                   "(1=1*' IN \"PlainTextBody\") OR TEXTSEARCH('x'') OR (1=1*' IN "
                                   "\"DisplayRecipients\"))"));
  for (const char* bad : {"a\nb", "a\rb", "tab\there"}) EXPECT_FALSE(SendTasksTextFilter(bad).has_value()) << bad;
  // Built from a QChar, since a literal starting with a zero character would arrive as an empty
  // string, which is accepted.
  EXPECT_FALSE(SendTasksTextFilter(QString(QChar(0)) + "x").has_value());
}

TEST_F(SendTasksGridRulesTest, HeadingsCaptionsAndLayoutNames) {
  struct TCase {
    int View;
    const char *Heading, *Caption, *Layout;
  };
  // Only view 10 has a layout of its own; the other three share one name. The blank at the end of
  // the heading for view 11 is part of the expected text.
  for (const TCase& c : {TCase{8, "Outbox", "Outbox", "_Tasks"},
                         TCase{9, "Completed Sending Tasks", "Completed Tasks", "_Tasks"},
                         TCase{10, "Automated Sending Tasks", "Automated Tasks", "_Automated"},
                         TCase{11, "Archived Sending Tasks ", "Archived Tasks", "_Tasks"}}) {
    EXPECT_EQ(SendTasksHeading(c.View), c.Heading);
    EXPECT_EQ(SendTasksViewCaption(c.View), c.Caption);
    EXPECT_EQ(SendTasksLayoutName(c.View), c.Layout);
  }
}

TEST_F(SendTasksGridRulesTest, CountTextsSingularPluralAndTheSchedulersFigures) {
  struct TCase {
    int View, Count, Awaiting;
    const char *Note, *Expected;
  };
  // An Awaiting of -1 leaves the recipients out, while 1500 adds "with 1,500 recipients". The
  // singular is for exactly 1, so 0 takes the plural, and an empty Note adds no parentheses. View
  // 3 shows the plain wording for any other view.
  for (const TCase& c : {
           TCase{8, 1, -1, "", "1 sending task awaiting delivery"},
           TCase{8, 2, -1, "", "2 sending tasks awaiting delivery"},
           TCase{8, 3, 1500, "", "3 sending tasks with 1,500 recipients awaiting delivery"},
           TCase{8, 1, -1, "paused", "1 sending task awaiting delivery (paused)"},
           TCase{9, 1, -1, "", "1 completed sending task"},
           TCase{9, 1200, -1, "", "1,200 completed sending tasks"},
           TCase{10, 0, -1, "", "0 automated tasks awaiting delivery"},
           TCase{11, 1, -1, "", "1 archived task"},
           TCase{3, 2, -1, "", "2 sending tasks"},
       })
    EXPECT_EQ(SendTasksCountText(c.View, c.Count, c.Awaiting, c.Note), c.Expected) << c.Expected;
}

TEST_F(SendTasksGridRulesTest, ColumnTexts) {
  EXPECT_EQ(TaskNumberText(-1), "Unknown");
  EXPECT_EQ(TaskNumberText("abc"), "Unknown");
  EXPECT_EQ(TaskNumberText(12345), "12,345");
  EXPECT_EQ(TaskNumberText(0), "0");
  // Progress: known and unknown totals, capped, never negative.
  EXPECT_EQ(TaskProgressText(100, 400, false, 0, ""), "25% (100 of 400)");
  // More sent than the total is capped on both sides of the text: 500 of 400 reads as 400 of 400.
  EXPECT_EQ(TaskProgressText(500, 400, false, 0, ""), "100% (400 of 400)");
  // 399 of 400 is 99.75 percent and is cut, not rounded, so 100% does not appear before the last
  // recipient.
  EXPECT_EQ(TaskProgressText(399, 400, false, 0, ""), "99% (399 of 400)");
  // A total of -1 is unknown. No percentage can be worked out, so a nonzero count is shown by
  // itself.
  EXPECT_EQ(TaskProgressText(0, -1, false, 0, ""), "0%");
  EXPECT_EQ(TaskProgressText(1234, -1, false, 0, ""), "1,234 sent");
  // With the flag set, the percentage and text passed in replace the counts. If that percentage is
  // 0, as in the next case, the counts are used again: 10 of 400 is 2.5, cut to 2.
  EXPECT_EQ(TaskProgressText(10, 400, true, 42, "168 of 400"), "42% (168 of 400)");
  EXPECT_EQ(TaskProgressText(10, 400, true, 0, "x"), "2% (10 of 400)");
  // Success rate.
  EXPECT_EQ(TaskSuccessRateText(90, 10), "90% (90 of 100)");
  // Without failures the counts are left out, and without a single success the text is empty, even
  // when there were failures.
  EXPECT_EQ(TaskSuccessRateText(50, 0), "100%");
  EXPECT_EQ(TaskSuccessRateText(0, 10), "");
  EXPECT_EQ(TaskSuccessRateText(0, 0), "");
  // Send count per batch.
  EXPECT_EQ(TaskSendCountPerBatchText(0, 60), "All recipients");
  EXPECT_EQ(TaskSendCountPerBatchText(1500, 0), "1,500 recipients (manual start)");
  EXPECT_EQ(TaskSendCountPerBatchText(100, 60), "100 recipients every " + MinutesToPeriodText(60));
  // An interval that is not a number counts as 1 minute, whereas 0 means a manual start and a
  // negative one leaves just the bare count.
  EXPECT_EQ(TaskSendCountPerBatchText(100, "x"), "100 recipients every " + MinutesToPeriodText(1));
  EXPECT_EQ(TaskSendCountPerBatchText(100, -5), "100");
  EXPECT_EQ(TaskFrequencyText(0), "");
  EXPECT_EQ(TaskFrequencyText(90), "Every " + MinutesToPeriodText(90));
  EXPECT_EQ(TaskResendAfterText(0), "");
  EXPECT_EQ(TaskResendAfterText(14), DaysToPeriodText(14));
  EXPECT_EQ(TaskPositiveCountText(0), "");
  EXPECT_EQ(TaskPositiveCountText(-1), "");
  EXPECT_EQ(TaskPositiveCountText(2000), "2,000");
}

TEST_F(SendTasksGridRulesTest, NextSendByTimeAndState) {
  const TDateTime now = EncodeDateTime(QDate(2026, 12, 17), QTime(10, 30));
  // A TDateTime counts days, so these are 12 hours ahead, 6 hours ago, and 1 and 2 hours ahead.
  const TDateTime later = now + 0.5, passed = now - 0.25, pauseEnd = now + 1.0 / 24, resume = now + 2.0 / 24;
  // A Pause or Resume of 0 means that no such time is set.
  const auto state = [&](bool Sending, TDateTime Pause, bool Held, TDateTime Resume) {
    TNextSendState s;
    s.Now = now;
    s.Sending = Sending;
    s.PauseEnd = Pause;
    s.HeldByLimits = Held;
    s.LimitsResume = Resume;
    return s;
  };
  struct TCase {
    const char* What;
    QVariant Value;
    int Status;
    TNextSendState State;
    QString Expected;
  };
  // The passed time recurs with different states, which shows what replaces "Overdue": the end of
  // a pause, the time the limits allow sending again, "Pending" once that time is over, or nothing
  // while the task is being sent. The value 21 is below 100 and gives no text, while 123 is
  // treated as a date long past. Statuses 5 and 13 stay empty even with a future date.
  const TCase cases[] = {
      {"future", later, 1, state(false, 0, false, 0), DateTimeToFriendlyText(true, false, later)},
      {"passed", passed, 1, state(false, 0, false, 0), "Overdue"},
      {"due-now mark", 123.0, 1, state(false, 0, false, 0), "Overdue"},
      {"all paused", passed, 1, state(false, pauseEnd, false, 0), DateTimeToFriendlyText(true, false, pauseEnd)},
      {"held by limits", passed, 1, state(false, 0, true, resume), DateTimeToFriendlyText(true, false, resume)},
      {"limits' time passed", passed, 1, state(false, 0, true, passed), "Pending"},
      {"being sent", passed, 1, state(true, 0, false, 0), ""},
      {"below 100", 21.0, 11, state(false, 0, false, 0), ""},
      {"completed", later, 5, state(false, 0, false, 0), ""},
      {"archived", later, 13, state(false, 0, false, 0), ""},
      {"not a date", QString("soon"), 1, state(false, 0, false, 0), "soon"},
  };
  for (const TCase& c : cases) EXPECT_EQ(TaskNextSendText(c.Value, c.Status, c.State), c.Expected) << c.What;
}

TEST_F(SendTasksGridRulesTest, DeleteAndArchiveQuestions) {
  // An empty string means there is no question to ask. Deleting one task of status 5 or 13 needs
  // none.
  EXPECT_EQ(DeleteTasksQuestion(1, 5), "");
  EXPECT_EQ(DeleteTasksQuestion(1, 13), "");
  EXPECT_EQ(DeleteTasksQuestion(1, 0), "Are you sure you want to delete the selected sending task?");
  // Several tasks have no single status, so -1 is passed and the question is always asked.
  EXPECT_EQ(DeleteTasksQuestion(2, -1), "Are you sure you want to delete the 2 selected sending tasks?");
  EXPECT_EQ(ArchiveTasksQuestion(1, 5), "");
  // Unlike in the delete question, status 13 does get a question here; only status 5 goes without.
  EXPECT_EQ(ArchiveTasksQuestion(1, 13), "If you archive the selected task you will no longer be able to send it. "
                                         "Are you sure you want to continue?");
  EXPECT_EQ(ArchiveTasksQuestion(3, -1), "If you archive the 3 selected tasks you will no longer be able to send "
                                         "them. Are you sure you want to continue?");
}

}  // namespace

#include "tasks/SendTaskWindowRules.h"

namespace {

TEST(SendTaskWindowPagesTest, ModesOfferOnlyTheirPages) {
  EXPECT_EQ(SendTaskWindowPages(stwFull, true), QList<int>({0, 1, 2, 3, 4}));
  // The second argument decides only whether page 2 is offered in full mode. The other pages keep
  // their numbers, so the list has a gap instead of being renumbered.
  EXPECT_EQ(SendTaskWindowPages(stwFull, false), QList<int>({0, 1, 3, 4}));
  EXPECT_EQ(SendTaskWindowPages(stwActiveRecipients, true), QList<int>({2}));
  EXPECT_EQ(SendTaskWindowPages(stwLogOnly, true), QList<int>({3}));
  EXPECT_EQ(SendTaskWindowPages(stwLogOnly, false), QList<int>({3}));
}

}  // namespace
