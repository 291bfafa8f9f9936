/*
 * Checks the three texts made from one TOutboxCounts: the label, the longer hint and the status
 * text. The tests fill in the counts by hand and need no running program. The expected strings
 * contain grouped numbers, so the fixture fixes the locale around them.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "mainwindow/OutboxSummary.h"

namespace {

class OutboxSummaryTest : public ::testing::Test {
protected:
  // Numbers such as "1,200" are grouped by the default locale, which would otherwise differ from
  // machine to machine.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  // The default locale belongs to the process, so it is put back for the tests that follow.
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(OutboxSummaryTest, TheLabelNamesTheMostPressingStateFirst) {
  struct Case {
    const char* name;
    TOutboxCounts counts;
    QString label;
  };
  auto counts = [](int active, int paused, int cancelled, int errors, qint64 sent, qint64 total, QString next = {}) {
    TOutboxCounts c;
    c.Active = active;
    c.Paused = paused;
    c.Cancelled = cancelled;
    c.Errors = errors;
    c.RecipientsSent = sent;
    c.RecipientsTotal = total;
    c.NextDeliveryText = next;
    return c;
  };
  // The percentage (400 of 1000 is 40%) shows with two active tasks but not with one, though the
  // counts are the same.
  const Case cases[] = {
      {"nothing", counts(0, 0, 0, 0, 0, 0), "0"},
      {"two active with progress", counts(2, 1, 0, 0, 400, 1000), "2 Active (40%)"},
      {"one active", counts(1, 3, 0, 0, 400, 1000), "1 Active"},
      {"paused only", counts(0, 3, 2, 0, 0, 0), "3 Paused"},
      {"cancelled only", counts(0, 0, 2, 0, 0, 0), "2 Cancelled"},
      {"errors alone", counts(0, 0, 0, 4, 0, 0), "4 in Error"},
      {"active and errors", counts(1, 0, 0, 1, 0, 0, "Next delivery today at 10:00"),
       "1 Active, 1 in Error.  Next delivery today at 10:00"},
      {"thousands", counts(1200, 0, 0, 0, 0, 0), "1,200 Active"},
  };
  for (const Case& c : cases) EXPECT_EQ(OutboxLabelText(c.counts), c.label) << c.name;
  // Picked by position: 5 is "errors alone" and 1 "two active with progress", so a new row belongs
  // at the end.
  EXPECT_TRUE(OutboxLabelIsError(cases[5].counts));
  EXPECT_FALSE(OutboxLabelIsError(cases[1].counts));
}

TEST_F(OutboxSummaryTest, TheHintListsTheCountsProgressAndTheNextDelivery) {
  TOutboxCounts c;
  c.Active = 2;
  c.Paused = 1;
  c.Errors = 1;
  c.RecipientsSent = 1500;
  c.RecipientsTotal = 3000;
  c.NextDeliveryText = "Next delivery coming up...";
  c.NextIsAutomated = true;
  // The line break at the end is dropped in the expected hint.
  c.Reason = "Reason: Max delivery count reached\r\n";
  EXPECT_EQ(OutboxHintText(c),
            "2 Active Tasks\r\n   Total Progress: 50% (1,500 of 3,000)\r\n\r\n1 Paused Tasks\r\n1 Tasks in Error\r\n"
            "Next delivery coming up... (Automated)\r\nReason: Max delivery count reached");
  TOutboxCounts none;
  EXPECT_EQ(OutboxHintText(none), "0 Active Tasks\r\n\r\nNo messages awaiting delivery");
}

TEST_F(OutboxSummaryTest, TheStatusTextIsKeptOnlyWithMoreThanOnePart) {
  TOutboxCounts c;
  c.Paused = 2;
  c.Cancelled = 1;
  EXPECT_EQ(OutboxStatusText(c), "Paused: 2, Cancelled: 1");
  c.Cancelled = 0;
  // "Paused: 2" alone would be a single part, so the text is empty.
  EXPECT_EQ(OutboxStatusText(c), "");
  c.Active = 1;
  c.RecipientsSent = 10;
  c.RecipientsTotal = 40;
  c.SecondsRemaining = 120;
  EXPECT_TRUE(OutboxStatusText(c).startsWith("Total Progress: 25%, Time Remaining: ")) << OutboxStatusText(c).toStdString();
  // About 463 days; without the time only the progress is left, again a single part.
  c.SecondsRemaining = 40000000;  // a year or more is not shown
  EXPECT_EQ(OutboxStatusText(c), "");
}

}  // namespace
