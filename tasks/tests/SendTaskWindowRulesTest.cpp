/*
 * Pins down the rules behind the sending task window through plain function calls. Inputs describe
 * a task row, a window mode or a log name; the results say which pages and actions are offered,
 * which message refuses them and where a report is written. The disk matters to the recipient
 * table test and the report path test, and each works in its own QTemporaryDir, which removes its
 * files on destruction.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include "foundation/DateRoutines.h"
#include "tasks/SendTaskWindowRules.h"

namespace {

TEST(SendTaskWindowRulesTest, TheRecipientTableTestFollowsTheKindOfTaskAndTheArchive) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile kept(dir.filePath("kept.dat"));
  // Puts a real kept.dat in the folder for the archived rows (status 13). No list.dat is created,
  // so the rows that expect true for it show that a task that is not archived needs no file on
  // disk.
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly) && kept.write("x") == 1);
  kept.close();
  struct Case {
    int Type, Status;
    const char* File;
    bool Expected;
  } cases[] = {
      {0, 0, "list.dat", true},                  // an ordinary task
      {2, 5, "list.dat", true},                  // a completed member message
      {3, 0, "list.dat", false},                 // automated: no table of its own
      {0, 0, "", false},                         // no table named
      {0, 0, "CREATE-FROM:Group A", false},      // built when sending starts
      {0, 0, "CREATE-FROM:NOT Group A", false},  // the same, all except
      {0, 13, "kept.dat", true},                 // archived, the table kept
      {0, 13, "gone.dat", false},                // archived, the table deleted
      {0, 13, "/elsewhere/kept.dat", true},      // only the name counts, in the database folder
      {0, 13, "/elsewhere/gone.dat", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendTaskHasRecipientTable(c.Type, c.Status, c.File, dir.path()), c.Expected) << c.File << " " << c.Status;
}

TEST(SendTaskWindowRulesTest, ModesOfferOnlyTheirPages) {
  EXPECT_EQ(SendTaskWindowPages(stwFull, true), QList<int>({0, 1, 2, 3, 4}));
  // The flag decides page 2 in full mode only: the recipients mode offers it with false as well,
  // and the log mode omits it with true.
  EXPECT_EQ(SendTaskWindowPages(stwFull, false), QList<int>({0, 1, 3, 4}));
  EXPECT_EQ(SendTaskWindowPages(stwActiveRecipients, false), QList<int>({2}));
  EXPECT_EQ(SendTaskWindowPages(stwLogOnly, true), QList<int>({3}));
}

TEST(SendTaskWindowRulesTest, TheTaskActionsFollowTheRow) {
  // A row with work left: 5 sent, 4 of them successfully, out of 10. Every case below changes a
  // fresh copy of it, so a different value here shifts what those cases mean.
  TSendTaskActionInput waiting;
  waiting.Status = 0;
  waiting.RecipientTotalExSkipped = 10;
  waiting.RecipientSentSuccess = 4;
  waiting.RecipientSent = 5;
  TSendTaskActionState s = SendTaskWindowActions(waiting);
  EXPECT_TRUE(s.SendNowHeaderVisible && s.SendNowHeaderEnabled && s.SendNowEnabled);
  EXPECT_TRUE(s.RestartVisible && s.RestartEnabled);
  EXPECT_FALSE(s.SendToAllVisible || s.SendToAllEnabled);
  EXPECT_TRUE(s.PauseVisible && s.PauseEnabled);
  EXPECT_TRUE(s.EditSettingsEnabled && s.ReportEnabled);
  EXPECT_FALSE(s.DeleteVisible || s.PriorVisible || s.NextVisible || s.NavigateGroupVisible);
  EXPECT_TRUE(s.ActionsGroupVisible);

  // Each case checks only the flags it names. A total of -1 keeps sending enabled although 4 is
  // not below -1, so an unknown total needs its own branch beside the comparison of counts; with
  // 10 of 10 sent successfully, sending is disabled.
  struct Case {
    const char* Name;
    std::function<void(TSendTaskActionInput&)> Change;
    std::function<bool(const TSendTaskActionState&)> Holds;
  } cases[] = {
      {"sent to everyone", [](auto& i) { i.RecipientSentSuccess = 10; }, [](auto& s) { return !s.SendNowEnabled; }},
      {"total unknown", [](auto& i) { i.RecipientTotalExSkipped = -1; }, [](auto& s) { return s.SendNowEnabled; }},
      {"archived", [](auto& i) { i.Status = 13; },
       [](auto& s) { return !s.SendNowHeaderEnabled && !s.PauseEnabled && !s.EditSettingsEnabled; }},
      {"completed", [](auto& i) { i.Status = 5; }, [](auto& s) { return !s.EditSettingsEnabled && !s.PauseEnabled; }},
      {"active", [](auto& i) { i.Status = 1; }, [](auto& s) { return s.PauseEnabled; }},
      {"paused", [](auto& i) { i.Status = 11; }, [](auto& s) { return !s.PauseEnabled && s.SendNowHeaderEnabled; }},
      {"member message", [](auto& i) { i.MessageType = 2; }, [](auto& s) { return !s.EditSettingsEnabled; }},
      {"automated", [](auto& i) { i.MessageType = 3; }, [](auto& s) { return !s.RestartVisible; }},
      {"nothing sent", [](auto& i) { i.RecipientSent = 0; }, [](auto& s) { return s.RestartVisible && !s.RestartEnabled; }},
      {"batches", [](auto& i) { i.SendCountPerBatch = 50; }, [](auto& s) { return s.SendToAllVisible && s.SendToAllEnabled; }},
      {"sending copy", [](auto& i) { i.ActiveTable = true; },
       [](auto& s) { return !s.SendNowHeaderVisible && !s.PauseVisible && !s.ReportEnabled && !s.ActionsGroupVisible; }},
      {"grid in the middle", [](auto& i) { i.HasGrid = true; },
       [](auto& s) {
         return s.DeleteVisible && s.PriorVisible && s.PriorEnabled && s.NextEnabled && s.NavigateGroupVisible;
       }},
      {"grid on its first row", [](auto& i) { i.HasGrid = i.GridFirst = true; },
       [](auto& s) { return !s.PriorEnabled && s.NextEnabled; }},
      {"grid on its last row", [](auto& i) { i.HasGrid = i.GridLast = true; },
       [](auto& s) { return s.PriorEnabled && !s.NextEnabled; }},
      {"sending copy from the grid", [](auto& i) { i.HasGrid = i.ActiveTable = true; },
       [](auto& s) { return s.ActionsGroupVisible && s.DeleteVisible; }},
  };
  for (const Case& c : cases) {
    TSendTaskActionInput in = waiting;
    c.Change(in);
    EXPECT_TRUE(c.Holds(SendTaskWindowActions(in))) << c.Name;
  }
}

TEST(SendTaskWindowRulesTest, PagesAreRefusedWithThePartsMessages) {
  EXPECT_EQ(SendTaskPageRefusal(stpRecipients, stwFull, true, true),
            "The recipient list for this task has not yet been generated. It will be available when sending starts.");
  // The log page turns on the fourth argument: in full mode false refuses it and true admits it,
  // while the log-only mode opens it even with false.
  EXPECT_EQ(SendTaskPageRefusal(stpLog, stwFull, false, false), "The sending log for this sending task is not available.");
  EXPECT_EQ(SendTaskPageRefusal(stpLog, stwLogOnly, false, false), "");
  EXPECT_EQ(SendTaskPageRefusal(stpLog, stwFull, false, true), "");
  EXPECT_EQ(SendTaskPageRefusal(stpRecipients, stwFull, false, false), "");
  EXPECT_EQ(SendTaskPageRefusal(stpMessage, stwFull, true, false), "");
}

TEST(SendTaskWindowRulesTest, SendingReportsAreRefusedForTheSendingCopyAndTableLessTasks) {
  // The sending copy is refused although list.dat alone would be accepted, as the last check
  // shows.
  EXPECT_EQ(SendingReportRefusal(true, "list.dat"), "Sending reports are not available while sending the task.");
  EXPECT_EQ(SendingReportRefusal(false, "CREATE-FROM:Group A"),
            "Sending reports are not available for this task until sending starts");
  EXPECT_EQ(SendingReportRefusal(false, " "), "Sending reports are not available for this type of task");
  EXPECT_EQ(SendingReportRefusal(false, "list.dat"), "");
}

TEST(SendTaskWindowRulesTest, TheReportPathIsDatedUniqueAndInsideTheSendLogsFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString logs = dir.filePath("SendLogs");
  ASSERT_TRUE(QDir().mkpath(logs));
  // A fixed moment makes the file name predictable; minute 5 and second 9 also show the padding to
  // two digits, 10-05-09.
  const TDateTime at = QDateTimeToDateTime(QDateTime(QDate(2026, 12, 16), QTime(10, 5, 9)));
  EXPECT_EQ(SendingReportPath("", logs, at), logs + "/Sending Log_2026-12-16_10-05-09.pdf");
  EXPECT_EQ(SendingReportPath(logs + "/Task 7.log", logs, at), logs + "/Task 7_2026-12-16_10-05-09.pdf");
  // A log stored elsewhere gives its name only.
  EXPECT_EQ(SendingReportPath("/var/other/Task 7.log", logs, at), logs + "/Task 7_2026-12-16_10-05-09.pdf");
  // Backslashes must count as folder separators on each platform. Splitting at slashes alone would
  // leave the drive and folder in the name instead of just Task 8.
  EXPECT_EQ(SendingReportPath("C:\\Logs\\Task 8.txt", logs, at), logs + "/Task 8_2026-12-16_10-05-09.pdf");
  // An existing report is never the answer.
  const QString first = SendingReportPath("", logs, at);
  QFile taken(first);
  // The file has to exist on disk before the next call, as the same log name and time would
  // otherwise give the same path.
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly) && taken.write("%PDF") == 4);
  taken.close();
  const QString second = SendingReportPath("", logs, at);
  EXPECT_NE(second, first);
  EXPECT_FALSE(QFileInfo::exists(second));
  // The exact new name is left open; it must be free, end in .pdf and stay directly in the logs
  // folder.
  EXPECT_EQ(QFileInfo(second).path(), logs);
  EXPECT_TRUE(second.endsWith(".pdf"));
}

TEST(SendTaskWindowRulesTest, TitlesHeaderCountAndChartHints) {
  EXPECT_EQ(SendTaskWindowTitle(""), "Task Properties");
  EXPECT_EQ(SendTaskWindowTitle("Spring"), "Task Properties: Spring");
  // The count shows from 1 upward, but a single recipient shown by address hides it: 1 with Group
  // A is shown, 1 with an address is not. 0 and -1 hide it even for a group.
  EXPECT_TRUE(ShowHeaderRecipientCount(2, "ann@example.com"));
  EXPECT_TRUE(ShowHeaderRecipientCount(1, "Group A"));
  EXPECT_FALSE(ShowHeaderRecipientCount(1, "ann@example.com"));
  EXPECT_FALSE(ShowHeaderRecipientCount(0, "Group A"));
  EXPECT_FALSE(ShowHeaderRecipientCount(-1, "Group A"));
  EXPECT_TRUE(ProgressPieHint(false).startsWith("CHART DETAILS:\n\nPending: Recipients awaiting delivery\n"));
  EXPECT_TRUE(ProgressPieHint(false).contains("undeliverable\nUnsubscribed: "));
  EXPECT_TRUE(ProgressPieHint(true).endsWith("\n\nNOTE: Counts are not up-to-date. Click \"Update Counts\" to refresh"));
  EXPECT_FALSE(ProgressBarHint(false).contains("NOTE"));
  EXPECT_TRUE(ProgressBarHint(true).contains("Responded: Recipients that have responded to your message\n\nNOTE"));
}

}  // namespace
