/*
 * Checks the rules behind the sending-task grid as plain functions, with no table, window or grid
 * involved. Each test builds a small value struct, passes it to a rule and compares the returned
 * text, number or flag with a literal. For the commands, Selection() makes the input and States()
 * packs each resulting state into a two-character code, so one table row covers enabling and
 * visibility at once. The remaining tests cover the hint text, CSV export, the pause answer, sort
 * order and status images, and share no state.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "tasks/SendTaskStatusImages.h"
#include "tasks/SendTasksGridCommands.h"
#include "tasks/SendTasksGridRules.h"

namespace {

// "E" enabled, "-" disabled, then "V" visible, "H" hidden or "." unchanged.
QMap<QString, QString> States(const TSendTasksSelection& S) {
  QMap<QString, QString> m;
  // Visible can be unset, which means the rule leaves visibility alone. It is therefore tested for
  // a value before it is read, and an unset one gives "." instead of "H".
  for (const TSendTasksCommandState& c : SendTasksCommandRules(S))
    m[c.Name] = QString(c.Enabled ? "E" : "-") + (c.Visible ? (*c.Visible ? "V" : "H") : ".");
  return m;
}

// Fills in only what nearly every case needs. The batch, limit, SMS and message type fields keep
// the struct's defaults, so a test that depends on one sets it afterwards.
TSendTasksSelection Selection(int View, int Count, int Status = 0) {
  TSendTasksSelection s;
  s.View = View;
  s.Count = Count;
  s.Status = Status;
  return s;
}

TEST(SendTasksGridCommandsTest, TheEnablingTableForOneTaskAndSeveralInEachView) {
  struct TCase {
    const char* Name;
    TSendTasksSelection S;
    const char* Action;
    const char* Expected;
  };
  TSendTasksSelection batches = Selection(stvOutbox, 1, 0);
  // With 50 recipients per batch and 10 already sent, this one selection serves two rows: the
  // batch size makes actSendTaskToAll visible, and the sent recipients enable actRestartTask.
  batches.SendCountPerBatch = 50;
  batches.RecipientSent = 10;
  TSendTasksSelection limited = Selection(stvOutbox, 3);
  limited.LimitsSet = true;
  // Differs from the limited outbox selection in its view, to show that set limits alone do not
  // make actSendWithoutISPLImits visible.
  TSendTasksSelection automatedLimited = Selection(stvAutomated, 1, 1);
  automatedLimited.LimitsSet = true;
  const TCase cases[] = {
      {"one waiting task", Selection(stvOutbox, 1, 0), "actSendTaskNow", "E."},
      {"one completed task", Selection(stvCompleted, 1, 5), "actSendTaskNow", "-."},
      {"one archived task", Selection(stvArchived, 1, 13), "actSendTaskNow", "-."},
      {"several completed", Selection(stvCompleted, 2, 5), "actSendTaskNow", "E."},
      {"several archived", Selection(stvArchived, 2, 13), "actSendTaskNow", "-."},
      {"none", Selection(stvOutbox, 0), "actSendTaskNow", "-."},
      {"one without batches", Selection(stvOutbox, 1, 0), "actSendTaskToAll", "EH"},
      {"one in batches", batches, "actSendTaskToAll", "EV"},
      {"one completed in batches", [] {
         // The lambda is called on the spot, because Selection() has no parameter for the batch
         // size and the table needs a finished value.
         TSendTasksSelection s = Selection(stvCompleted, 1, 5);
         s.SendCountPerBatch = 5;
         return s;
       }(), "actSendTaskToAll", "EV"},
      {"several in the outbox", Selection(stvOutbox, 2), "actSendTaskToAll", "EV"},
      {"several automated", Selection(stvAutomated, 2), "actSendTaskToAll", "EH"},
      {"several archived", Selection(stvArchived, 2), "actSendTaskToAll", "-H"},
      {"one not yet sent", Selection(stvOutbox, 1, 0), "actRestartTask", "-."},
      {"one partly sent", batches, "actRestartTask", "E."},
      {"several", Selection(stvCompleted, 2, 5), "actRestartTask", "E."},
      {"one sending", Selection(stvOutbox, 1, 1), "actPauseTask", "E."},
      {"one paused", Selection(stvOutbox, 1, 11), "actPauseTask", "-."},
      {"several outbox", Selection(stvOutbox, 2), "actPauseTask", "E."},
      {"several automated", Selection(stvAutomated, 2), "actPauseTask", "-."},
      {"one automated sending", Selection(stvAutomated, 1, 1), "actPauseTask", "E."},
      {"no limits", Selection(stvOutbox, 1, 0), "actSendWithoutISPLImits", "EH"},
      {"limits, several", limited, "actSendWithoutISPLImits", "EV"},
      {"limits, automated view", automatedLimited, "actSendWithoutISPLImits", "EH"},
      {"one", Selection(stvArchived, 1, 13), "actDeleteTask", "E."},
      {"none", Selection(stvArchived, 0), "actDeleteTask", "-."},
      {"none", Selection(stvOutbox, 0), "actExportSendingTasks", "-."},
      {"several", Selection(stvCompleted, 4, 5), "actExportSendingTasks", "E."},
      {"outbox", Selection(stvOutbox, 1), "actArchiveTask", "EV"},
      {"archived", Selection(stvArchived, 1, 13), "actArchiveTask", "EH"},
      {"outbox", Selection(stvOutbox, 1), "actUnarchiveTask", "EH"},
      {"archived", Selection(stvArchived, 1, 13), "actUnarchiveTask", "EV"},
  };
  // value() gives an empty string for a command the rules do not return. No expected code is
  // empty, so a missing or renamed command fails here too.
  for (const TCase& c : cases) EXPECT_EQ(States(c.S).value(c.Action), c.Expected) << c.Name << " " << c.Action;
}

// One selection is changed step by step, so each expectation depends on the assignments before it.
// The order of the lines matters.
TEST(SendTasksGridCommandsTest, EditScheduleAndReuseMessageFollowTheCurrentTask) {
  TSendTasksSelection s = Selection(stvOutbox, 1, 0);
  EXPECT_EQ(States(s)["actEditTaskSchedule"], "-H");
  s.ScheduledLater = true;
  EXPECT_EQ(States(s)["actEditTaskSchedule"], "EV");
  s.ScheduledLater = false;
  s.SendCountPerBatch = 100;
  EXPECT_EQ(States(s)["actEditTaskSchedule"], "EV");
  s.IsSms = true;  // batches alone do not count for SMS
  EXPECT_EQ(States(s)["actEditTaskSchedule"], "-H");
  EXPECT_EQ(States(s)["actResendMessage"], "-.");
  s.IsSms = false;
  s.MessageType = 1;  // not an administrator message
  s.ScheduledLater = true;
  EXPECT_EQ(States(s)["actEditTaskSchedule"], "-H");
  EXPECT_EQ(States(s)["actResendMessage"], "E.");
  // The message type still allows reuse here, so only the empty selection can disable the command.
  s.Count = 0;
  EXPECT_EQ(States(s)["actResendMessage"], "-.");
}

TSendTasksHintValues Values() {
  TSendTasksHintValues v;
  // Longer than the hint allows. The expected line keeps the first 37 characters and adds three
  // dots, 40 in all.
  v.TaskName = "Spring news for all of our members and their friends";
  v.Subject = "Spring";
  v.Recipients = "Mailing List";
  v.Progress = "25% (100 of 400)";
  v.Percent = 25;
  v.Status = "Waiting";
  v.Success = "100%";
  v.Speed = "120 Recip/Hour";
  v.Remaining = "2 hours";
  v.Date = "12/17/2026 10:30 AM";
  v.Profile = "Office";
  v.Method = "SMTP Server";
  v.SmtpHost = "mail.example.com";
  v.CustomSender = true;
  v.Sender = "Ann <ann@example.com>";
  return v;
}

TEST(SendTasksGridCommandsTest, TheHintLines) {
  EXPECT_EQ(SendTasksHintText(Values()),
            "Task: Spring news for all of our members an...\nTo: Mailing List\nProgress: 25% (100 of 400)\nStatus: "
            "Waiting\n\nSuccess: 100%\nSpeed: 120 Recip/Hour\nRemaining: 2 hours\n\nDate: 12/17/2026 10:30 AM\n"
            "Profile: Office\nMethod: SMTP Server\nServer: mail.example.com\nSender: Ann <ann@example.com>");
  // Automated: the subject, no progress nor statistics.
  TSendTasksHintValues a = Values();
  a.MessageType = 3;
  // Sender still holds its text. The flag alone decides whether the line appears.
  a.CustomSender = false;
  a.SmtpHost.clear();
  EXPECT_EQ(SendTasksHintText(a), "Automated: Spring\nTo: Mailing List\nStatus: Waiting\n\nDate: 12/17/2026 10:30 AM\n"
                                  "Profile: Office\nMethod: SMTP Server");
  // Finished tasks leave out the progress; empty values leave out their lines; SMS has no method.
  TSendTasksHintValues sms = Values();
  sms.IsSms = true;
  // Only the progress line depends on this value. Speed still appears, and its group keeps a
  // single blank line on either side although its neighbours are gone.
  sms.Percent = 100;
  sms.Success.clear();
  sms.Remaining.clear();
  sms.SmtpHost.clear();
  sms.CustomSender = false;
  sms.TaskName = "Short";
  EXPECT_EQ(SendTasksHintText(sms), "SMS: Short\nTo: Mailing List\nStatus: Waiting\n\nSpeed: 120 Recip/Hour\n\n"
                                    "Date: 12/17/2026 10:30 AM\nProfile: Office");
  TSendTasksHintValues kinds = Values();
  const QPair<int, QString> types[] = {{1, "Admin Email: "}, {2, "Member Email: "}, {0, "Task: "}};
  for (const auto& t : types) {
    kinds.MessageType = t.first;
    EXPECT_TRUE(SendTasksHintText(kinds).startsWith(t.second)) << t.first;
  }
  TSendTasksHintValues outlook = Values();
  // The host has to be empty here, so that the account is the only server detail left to show. The
  // line break after the account in the search text proves that another line follows it.
  outlook.SmtpHost.clear();
  outlook.OutlookAccount = "ann@example.com";
  EXPECT_TRUE(SendTasksHintText(outlook).contains("\nAccount: ann@example.com\n"));
}

TEST(SendTasksGridCommandsTest, CsvFieldsAreQuotedWhenTheyHoldBlanksCommasQuotesOrControls) {
  // An empty field becomes nothing between two commas, not a pair of quotes.
  EXPECT_EQ(SendTasksCsvLine({"plain", "", "12"}), "plain,,12");
  // Inner quotes are doubled, and line breaks and tabs stay as they are inside the quotes.
  EXPECT_EQ(SendTasksCsvLine({"two words", "a,b", "say \"hi\"", "line\r\nbreak", QString("tab\there")}),
            "\"two words\",\"a,b\",\"say \"\"hi\"\"\",\"line\r\nbreak\",\"tab\there\"");
  // The zero character is appended as a QChar because a C string literal would end at it.
  EXPECT_EQ(SendTasksCsvLine({QString("nul") + QChar(0)}), QString("\"nul") + QChar(0) + "\"");
}

TEST(SendTasksGridCommandsTest, PauseAllUntilOffersTheMinutesLeftAndRefusesBadAnswers) {
  EXPECT_EQ(PauseAllPrefillMinutes(0), 60);
  EXPECT_EQ(PauseAllPrefillMinutes(-3), 60);
  EXPECT_EQ(PauseAllPrefillMinutes(17), 17);
  // Zero is a valid answer, which is why the result is an optional: a refused answer has no value
  // at all and cannot be mistaken for 0.
  EXPECT_EQ(PauseAllAnswerMinutes("0"), std::optional<int>(0));
  EXPECT_EQ(PauseAllAnswerMinutes(" 45 "), std::optional<int>(45));
  for (const char* bad : {"-1", "abc", "", "1.5", "10 minutes"})
    EXPECT_FALSE(PauseAllAnswerMinutes(bad).has_value()) << bad;
}

TEST(SendTasksGridCommandsTest, RowKeysSortNumbersByValueAndTextsIgnoringCase) {
  // Compared as text, "10" would come before "9". The pair is checked both ways round.
  EXPECT_TRUE(SendTasksKeyLess(QVariant(9), QVariant(10)));
  EXPECT_FALSE(SendTasksKeyLess(QVariant(10), QVariant(9)));
  EXPECT_TRUE(SendTasksKeyLess(QVariant(46000.25), QVariant(46000.5)));
  // By character code "B" comes before "a", so this holds only when case is ignored.
  EXPECT_TRUE(SendTasksKeyLess(QVariant(QString("apple")), QVariant(QString("Banana"))));
  // Keys that differ only in case count as equal, and a less-than used for sorting must be false
  // for equal keys.
  EXPECT_FALSE(SendTasksKeyLess(QVariant(QString("Apple")), QVariant(QString("apple"))));
  // An empty key sorts before any number tested here.
  EXPECT_TRUE(SendTasksKeyLess(QVariant(), QVariant(1)));
  EXPECT_FALSE(SendTasksKeyLess(QVariant(1), QVariant()));
}

TEST(SendTasksGridCommandsTest, StatusImagesPerStatusAndMedium) {
  // The order matches the expected lists below. Statuses 0 and 13 share an image, and each SMS
  // index is the email index plus 6: status 5 gives 2 and 8.
  const int statuses[] = {0, 13, 1, 5, 7, 9, 11};
  QList<int> email, sms;
  for (int status : statuses) {
    email << SendTaskStatusImageIndex(status, false);
    sms << SendTaskStatusImageIndex(status, true);
  }
  EXPECT_EQ(email, QList<int>({0, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(sms, QList<int>({6, 6, 7, 8, 9, 10, 11}));
  for (int other : {2, 3, 4, 6, 8, 10, 12, 14, -1}) EXPECT_EQ(SendTaskStatusImageIndex(other, false), -1) << other;
  // The -1 returned for an unknown status yields a null image, as does an index equal to the
  // count, the first one past the end.
  EXPECT_TRUE(SendTaskStatusImage(-1).isNull());
  EXPECT_TRUE(SendTaskStatusImage(kSendTaskStatusImageCount).isNull());
}

}  // namespace
