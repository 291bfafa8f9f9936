/*
 * Checks how the values of one sending task turn into the numbered rows of a property list and
 * into the slices of a pie and a bar chart. The tests start from Started(), a task in
 * mid-delivery, either as it stands or with a few fields changed. RowMap() then gives the texts by
 * row number for one of three forms. The expected texts hold grouped numbers and dates, so the
 * fixture fixes both the default locale and the clock.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <functional>
#include <map>

#include "foundation/DateRoutines.h"
#include "sending/DurationText.h"
#include "tasks/SendTaskPropertyRows.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {
namespace {

// A started administrator task of 1,200 recipients, 200 of them skipped or paused.
TSendTaskPropertyValues Started() {
  TSendTaskPropertyValues v;
  v.TaskID = 42;
  v.TaskName = "Spring news";
  v.DefaultName = "Admin message on 12/16/2026";
  v.Subject = "Hello";
  v.TaskCreateDate = QDateTimeToDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
  v.DisplayRecipients = "Group A";
  // The derived figures below rest on these counts: 1,200 less 100 skipped and 100 paused leaves
  // 1,000 to send to. Of these, 500 are sent (450 successes and 50 failures) and 500 are pending.
  v.RecipientTotal = 1200;
  v.SkippedCount = 100;
  v.PausedCount = 100;
  v.RecipientSent = 500;
  v.RecipientSentSuccess = 450;
  v.RecipientSentFailure = 50;
  // Bounced, responding and unsubscribed recipients are counted within the 450 successes, so the
  // pie shows 450 - 20 - 30 - 10 = 390 as delivered.
  v.BouncedCount = 20;
  v.ResponseCount = 30;
  v.UnsubscribedCount = 10;
  v.ProfileName = "Office";
  v.SenderText = "Ann <ann@example.com>";
  v.LimitText = "Not limited";
  v.StatusText = "Active";
  v.Status = 1;
  // The sending time row is 500 sent times 2 seconds, which is 1,000 seconds. The speed row is
  // 3,600 / 2 = 1,800 recipients an hour. A zero in either field means that the value is unknown.
  v.SecondsPerRecipient = 2;
  v.SendingSpeed = 2;
  v.TimeRemainingText = "about 17 minutes";
  v.HTMLFormat = true;
  v.Body = "<p>Hi</p>";
  v.PlainTextBody = "Hi";
  v.Attachments = "/tmp/a.pdf";
  v.CharSet = "utf-8";
  return v;
}

// The map sorts by row number, so the order in which the rows came is lost, and of two rows with
// the same number the later one would win. The order test therefore reads the list itself.
std::map<int, QString> RowMap(const TSendTaskPropertyValues& V, const TSendTaskPropertyForm& F) {
  std::map<int, QString> m;
  for (const TSendTaskPropertyRow& r : SendTaskPropertyRows(V, F)) m[r.Number] = r.Text;
  return m;
}

// The first flag adds the ID and the counts to some rows, the second drops the percentages and
// most of the digit grouping, and the third adds rows 25 to 29 with the message's format and
// content.
const TSendTaskPropertyForm kDetailed{true, false, true};
const TSendTaskPropertyForm kPanel{false, false, false};
const TSendTaskPropertyForm kPlain{false, true, true};

class SendTaskPropertyRowsTest : public ::testing::Test {
protected:
  // The default locale belongs to the whole process. US English makes 1200 print as "1,200" on
  // every machine, and TearDown() puts the system's locale back for the tests that follow.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
  ScopedFixedClock clock{QDateTime(QDate(2026, 12, 16), QTime(10, 0))};
};

TEST_F(SendTaskPropertyRowsTest, RowsComeInTheirOrderAndEveryRowInEachForm) {
  // The rows come in display order, not by number: 99, the short creation date, follows 3, while 7
  // to 10 come after 24.
  const QList<int> order = {0, 1, 3, 99, 4, 2, 5, 6, 11, 14, 15, 16, 12, 13, 17, 18, 20, 19, 21, 22, 23, 24, 9, 10, 7, 8};
  QList<int> got;
  for (const TSendTaskPropertyRow& r : SendTaskPropertyRows(Started(), kPanel)) got << r.Number;
  EXPECT_EQ(got, order);
  got.clear();
  for (const TSendTaskPropertyRow& r : SendTaskPropertyRows(Started(), kDetailed)) got << r.Number;
  // The third flag appends its five rows at the end and leaves the order before them unchanged.
  EXPECT_EQ(got, order + QList<int>({25, 26, 27, 28, 29}));
  for (int i = 0; i < kSendTaskPropertyRowCount; ++i) EXPECT_FALSE(SendTaskPropertyCaption(i).isEmpty()) << i;
  EXPECT_EQ(SendTaskPropertyCaption(13), "Progress");
  EXPECT_EQ(SendTaskPropertyCaption(29), "CharSet");
}

TEST_F(SendTaskPropertyRowsTest, AStartedTaskInTheThreeForms) {
  const TSendTaskPropertyValues v = Started();
  // This text and the next come from the program's own formatters, so the test checks which value
  // and which options a row uses, not the wording of dates and durations.
  const QString created = DateTimeToFriendlyText(true, false, v.TaskCreateDate);
  const QString sendingTime = SecondsToDurationText(1000, false, true);
  // row: detailed, panel, plain
  const std::map<int, std::array<QString, 3>> expected = {
      {0, {"Spring news (ID: 42)", "Spring news", "Spring news"}},
      {1, {"Hello", "Hello", "Hello"}},
      {2, {"Message by Administrator", "Message by Administrator", "Message by Administrator"}},
      {3, {created, created, created}},
      {4, {"42", "42", "42"}},
      {5, {"Group A (1,200)", "Group A", "Group A"}},
      {6, {"1,200", "1,200", "1200"}},
      {7, {"Office", "Office", "Office"}},
      {8, {"Ann <ann@example.com>", "Ann <ann@example.com>", "Ann <ann@example.com>"}},
      {9, {"Not limited", "Not limited", "Not limited"}},
      {10, {"Individual deliveries", "Individual deliveries", "Individual deliveries"}},
      {11, {"Active", "Active", "Active"}},
      {12, {"500 of 1,000", "500 of 1,000", "500"}},
      {13, {"50%  (500 of 1,000)", "50%", "50%"}},
      {14, {sendingTime, sendingTime, sendingTime}},
      {15, {"about 17 minutes", "about 17 minutes", "about 17 minutes"}},
      {16, {"1,800 Recip/Hour", "1,800 Recip/Hour", "1,800 Recip/Hour"}},
      {17, {"450", "450", "450"}},
      {18, {"30 (3%)", "30 (3%)", "30"}},
      {19, {"10 (1%)", "10 (1%)", "10"}},
      {20, {"20 (2%)", "20 (2%)", "20"}},
      {21, {"50 (5%)", "50 (5%)", "50"}},
      {22, {"100 (8%)", "100 (8%)", "100"}},
      {23, {"100 (8%)", "100 (8%)", "100"}},
      {24, {"86%  (Successfully Sent: 450, Failed: 50, Bounced: 20)", "86%", "86%"}},
      {25, {"HTML", "", "HTML"}},
      {26, {"<p>Hi</p>", "", "<p>Hi</p>"}},
      {27, {"Hi", "", "Hi"}},
      {28, {"/tmp/a.pdf", "", "/tmp/a.pdf"}},
      {29, {"utf-8", "", "utf-8"}},
  };
  const TSendTaskPropertyForm forms[3] = {kDetailed, kPanel, kPlain};
  for (int f = 0; f < 3; ++f) {
    const std::map<int, QString> rows = RowMap(v, forms[f]);
    for (const auto& [row, texts] : expected) {
      const auto it = rows.find(row);
      // Form 1 is kPanel, which has no message rows. The empty strings in the middle column of the
      // table are therefore never compared.
      if (f == 1 && row >= 25) {
        EXPECT_EQ(it, rows.end()) << row;
        continue;
      }
      // Ends the test before the end iterator could be dereferenced.
      ASSERT_NE(it, rows.end()) << "form " << f << " row " << row;
      EXPECT_EQ(it->second, texts[size_t(f)]) << "form " << f << " row " << row;
    }
    // Row 99 is not in the table because its text is the same in all three forms.
    EXPECT_EQ(rows.at(99), DateToShortText(v.TaskCreateDate));
  }
}

// One change to the values of Started() and the text then expected in a single row.
struct TRowCase {
  const char* Name;
  std::function<void(TSendTaskPropertyValues&)> Change;
  TSendTaskPropertyForm Form;
  int Row;
  QString Expected;
};

TEST_F(SendTaskPropertyRowsTest, TypesStatusesBatchesFrequenciesAndEdgeCases) {
  using V = TSendTaskPropertyValues;
  // A total of -1 means unknown: progress then gives "1,500 sent" instead of a percentage. The
  // time remaining is shown for statuses 0, 1, 9 and 11, but is "-" for 5 and 7. With 999
  // successes and 1 failure the rate is 99.9%, and it must show as 99%, since 100% would hide the
  // failure. A batch size without a Frequency means that each batch is started by hand. Message
  // type 2 never gets the "(Recurring)" suffix, even with AutoResendDays set.
  const QList<TRowCase> cases = {
      {"unnamed task", [](V& v) { v.TaskName.clear(); }, kPanel, 0, "Admin message on 12/16/2026"},
      {"SMS", [](V& v) { v.IsSMS = true; }, kPanel, 2, "SMS by Administrator"},
      {"recurring admin", [](V& v) { v.AutoResendDays = 7; }, kPanel, 2, "Message by Administrator (Recurring)"},
      {"forward", [](V& v) { v.MessageType = 1; }, kPanel, 2, "Message Forwarded by Administrator"},
      {"member's", [](V& v) { v.MessageType = 2; v.AutoResendDays = 7; }, kPanel, 2, "Member's Message"},
      {"automated", [](V& v) { v.MessageType = 3; }, kPanel, 2, "Automated Processing Message"},
      {"automated recurring", [](V& v) { v.MessageType = 3; v.AutoResendDays = 1; }, kPanel, 2,
       "Automated Processing Message (Recurring)"},
      {"automated single", [](V& v) { v.MessageType = 3; }, kPanel, 9, "Single delivery"},
      {"automated resend", [](V& v) { v.MessageType = 3; v.AutoResendDays = 7; }, kPanel, 9,
       "Resend every " + DaysToPeriodText(7)},
      {"batches", [](V& v) { v.SendCountPerBatch = 1000; v.Frequency = 60; }, kPanel, 9,
       "1,000 recipients every " + MinutesToPeriodText(60)},
      {"batches plain", [](V& v) { v.SendCountPerBatch = 1000; v.Frequency = 60; }, kPlain, 9,
       "1000 recipients every " + MinutesToPeriodText(60)},
      {"manual batches", [](V& v) { v.SendCountPerBatch = 100; }, kPanel, 9, "100 recipients (manual start)"},
      {"limited", [](V& v) { v.LimitText = "Limited to 250 per hour"; }, kPanel, 9, "Limited to 250 per hour"},
      {"To field", [](V& v) { v.SendRecipPerMessage = 49; v.SendField = 0; }, kPanel, 10,
       "49 Recip. per message (\"To\" Field)"},
      {"Cc field", [](V& v) { v.SendRecipPerMessage = 49; v.SendField = 1; }, kPanel, 10,
       "49 Recip. per message (\"Cc\" Field)"},
      {"Bcc field", [](V& v) { v.SendRecipPerMessage = 49; v.SendField = 2; }, kPanel, 10, "49 Recip. per message"},
      {"single recipient per message", [](V& v) { v.RecipientTotal = 1; v.SendRecipPerMessage = 49; }, kPanel, 10,
       "Individual deliveries"},
      {"single recipient address", [](V& v) { v.RecipientTotal = 1; v.DisplayRecipients = "ann@example.com"; },
       kDetailed, 5, "ann@example.com"},
      {"single recipient name", [](V& v) { v.RecipientTotal = 1; v.DisplayRecipients = "Ann"; }, kDetailed, 5,
       "Ann (1)"},
      {"single recipient sending time", [](V& v) { v.RecipientTotal = 1; }, kPanel, 14, "-"},
      {"single recipient time remaining", [](V& v) { v.RecipientTotal = 1; }, kPanel, 15, "-"},
      {"nothing sent yet: sending time", [](V& v) { v.RecipientSent = 0; }, kPanel, 14, "-"},
      {"unknown speed: sending time", [](V& v) { v.SecondsPerRecipient = 0; }, kPanel, 14, "-"},
      {"unknown speed", [](V& v) { v.SendingSpeed = 0; }, kPanel, 16, "Unknown"},
      {"pending: remaining", [](V& v) { v.Status = 0; }, kPanel, 15, "about 17 minutes"},
      {"error: remaining", [](V& v) { v.Status = 9; }, kPanel, 15, "about 17 minutes"},
      {"paused: remaining", [](V& v) { v.Status = 11; }, kPanel, 15, "about 17 minutes"},
      {"completed: remaining", [](V& v) { v.Status = 5; }, kPanel, 15, "-"},
      {"cancelled: remaining", [](V& v) { v.Status = 7; }, kPanel, 15, "-"},
      {"unknown total, nothing sent", [](V& v) { v.RecipientTotal = -1; v.RecipientSent = 0; }, kDetailed, 13, "0%"},
      {"unknown total, sending", [](V& v) { v.RecipientTotal = -1; v.RecipientSent = 1500; }, kDetailed, 13,
       "1,500 sent"},
      {"unknown total recipients", [](V& v) { v.RecipientTotal = -1; }, kDetailed, 5, "Group A"},
      {"no sends: success rate", [](V& v) { v.RecipientSentSuccess = v.RecipientSentFailure = 0; }, kDetailed, 24, ""},
      {"no bounces: success rate", [](V& v) { v.BouncedCount = 0; }, kDetailed, 24,
       "90%  (Successfully Sent: 450, Failed: 50)"},
      {"all delivered avoids 100", [](V& v) { v.RecipientSentSuccess = 999; v.RecipientSentFailure = 1; v.BouncedCount = 0; },
       kPanel, 24, "99%"},
      {"zero count has no percentage", [](V& v) { v.ResponseCount = 0; }, kPanel, 18, "0"},
      {"plain text", [](V& v) { v.HTMLFormat = false; }, kDetailed, 25, "Plain Text"},
  };
  for (const TRowCase& c : cases) {
    // Each case gets fresh values, so the changes don't add up from one case to the next.
    TSendTaskPropertyValues v = Started();
    c.Change(v);
    const std::map<int, QString> rows = RowMap(v, c.Form);
    // A missing row ends the test with the case's name; without this check rows.at() would throw.
    ASSERT_TRUE(rows.count(c.Row)) << c.Name;
    EXPECT_EQ(rows.at(c.Row), c.Expected) << c.Name;
  }
}

// Flattens each slice to "caption=value #colour", so that one list comparison covers order,
// captions, values and colours.
QStringList Captions(const QList<TProgressSlice>& S) {
  QStringList c;
  for (const TProgressSlice& s : S) c << QStringLiteral("%1=%2 %3").arg(s.Caption).arg(s.Value).arg(s.Colour.name());
  return c;
}

TEST_F(SendTaskPropertyRowsTest, PieAndBarSlicesWithTheirColoursAndMarks) {
  // The pie accounts for every recipient once: 500 + 390 + 30 + 50 + 20 + 10 + 100 + 100 = 1,200.
  // With the flags off, four captions carry an asterisk; Pending, Delivered, Failed and Paused
  // have none in either case.
  EXPECT_EQ(Captions(ProgressPieSlices(Started(), {})),
            QStringList({"Pending=500 #c0c0c0", "Delivered=390 #008000", "Responded *=30 #0000ff", "Failed=50 #ff0000",
                         "Returned *=20 #ff8c00", "Unsubscribed *=10 #404040", "Skipped *=100 #800000",
                         "Paused=100 #008080"}));
  EXPECT_EQ(Captions(ProgressPieSlices(Started(), {true, true, true, true})),
            QStringList({"Pending=500 #c0c0c0", "Delivered=390 #008000", "Responded=30 #0000ff", "Failed=50 #ff0000",
                         "Returned=20 #ff8c00", "Unsubscribed=10 #404040", "Skipped=100 #800000", "Paused=100 #008080"}));
  // The bar leaves skipped and paused recipients out, hence 1,000. Its Delivered is 450 - 20 =
  // 430: unlike in the pie, responses and unsubscribes stay included, so the bars overlap.
  EXPECT_EQ(Captions(ProgressBarSlices(Started(), {})),
            QStringList({"Recipients=1000 #808080", "Sent=500 #ff8c00", "Delivered *=430 #008000", "Responded *=30 #0000ff"}));
  TSendTaskPropertyValues none = Started();
  none.RecipientSent = none.RecipientSentSuccess = none.RecipientSentFailure = 0;
  none.BouncedCount = none.ResponseCount = none.UnsubscribedCount = none.SkippedCount = none.PausedCount = 0;
  // Slices with a zero value are left out of the pie.
  EXPECT_EQ(Captions(ProgressPieSlices(none, {})), QStringList({"Pending=1200 #c0c0c0"}));
  // The bar keeps Sent and Delivered at zero and drops only Responded.
  EXPECT_EQ(Captions(ProgressBarSlices(none, {true, true, true, true})),
            QStringList({"Recipients=1200 #808080", "Sent=0 #ff8c00", "Delivered=0 #008000"}));
  none.RecipientTotal = 0;
  // With no recipients at all one Pending slice of 0 remains, in a darker grey, so the pie is
  // never without a slice.
  EXPECT_EQ(Captions(ProgressPieSlices(none, {})), QStringList({"Pending=0 #808080"}));
}

}  // namespace
}  // namespace qvt::test
