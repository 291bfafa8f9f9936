/*
 * Tests the optimise run at two levels. The first tests pass PerformSelectedOptimizationTasks a
 * recorder in place of the real steps and compare the list of calls, which fixes the order, the
 * choice of steps and the stop at the first false. The later tests use the real steps on a
 * temporary database and look at the rows, files and open tables that result. Services that belong
 * to other parts of the program are replaced by hooks, or left unset to see how a step copes
 * without them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/time.h>

#include "memberdb/DatabaseCopy.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/maintenance/DatabaseMaintenance.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "memberdb/maintenance/OptimizationTasks.h"
#include "memberdb/maintenance/tests/MaintenanceFixture.h"

namespace {

using qvt::test::MaintenanceTest;

// Records the steps called; the step named FailAt answers false.
class TRecordingSteps : public TOptimizationSteps {
public:
  QStringList Calls;
  // Holds a bare step name without its months, such as "Logs". While it is empty no step fails.
  QString FailAt;

  void SetLastOptimizeDate(TDateTime) override { Calls << "Date"; }
  void DeleteEngineBackupFiles() override { Calls << "BackupFiles"; }
  bool DeleteOldSendingTasks(int m) override { return Step("Tasks", m); }
  bool DeleteOldSendingLogs(int m) override { return Step("Logs", m); }
  bool DeleteOldStatistics(int m) override { return Step("Statistics", m); }
  bool DeleteOldErrors(int m) override { return Step("Errors", m); }
  bool ArchiveHistory(int m) override { return Step("Archive", m); }
  bool CheckForOrphanedMembers() override { return Step("Orphans", -1); }
  bool CheckTblLinksForOrphans() override { return Step("LinkOrphans", -1); }
  bool UpdateTableCounts(bool u) override { return Step(u ? "Counts+Members" : "Counts", -1); }
  // Records both flags as 1 or 0, and always succeeds whatever FailAt says.
  bool OptimizeDatabase(bool r, bool o) override {
    Calls << QStringLiteral("Optimize(%1,%2)").arg(r).arg(o);
    return true;
  }
  void DeleteOldTemporaryFolders() override { Calls << "TempFolders"; }
  void ClearLegacyCustomFields() override { Calls << "CustOld"; }
  void DeleteUpgradeBackup() override { Calls << "UpgradeBackup"; }
  void BeepIfEnabled() override { Calls << "Beep"; }

private:
  // Months of zero or more are added in brackets, as in "Tasks(3)"; -1 marks a step that has no
  // age limit and gives the bare name. The call is recorded before the answer is worked out, so a
  // failing step appears in the list too.
  bool Step(const QString& Name, int Months) {
    Calls << (Months >= 0 ? QStringLiteral("%1(%2)").arg(Name).arg(Months) : Name);
    // The second test covers the two names of the count step: with FailAt "Counts+Members", a
    // plain "Counts" call fails as well, because the text starts with "Counts+".
    return Name != FailAt && !FailAt.startsWith(Name + "+");
  }
};

// Switches on the tasks that are off by default, except UpdateUserGroupCounts, so the count step
// is recorded as plain "Counts". The months keep their defaults, which is where the 3, 36 and 12
// in the expected lists come from.
TOptimizeSettings AllOn() {
  TOptimizeSettings s;
  s.Statistics = s.Errors = s.DBLogs = s.UpdateCounts = true;
  return s;
}

// The second argument, false here, makes the run manual. The orphan checks must come before the
// counts, and the repack must come after all the deletions.
TEST(PerformSelectedOptimizationTasks, ManualRunsEveryTaskInOrder) {
  TRecordingSteps steps;
  EXPECT_TRUE(PerformSelectedOptimizationTasks(AllOn(), false, true, steps));
  EXPECT_EQ(steps.Calls, (QStringList{"Date", "BackupFiles", "Tasks(3)", "Logs(36)", "Statistics(36)", "Errors(12)",
                                      "Archive(36)", "Orphans", "LinkOrphans", "Counts", "Optimize(1,1)", "TempFolders",
                                      "CustOld", "UpgradeBackup", "Beep"}));
}

// Apart from the steps in its name, the automatic run also leaves out the clean-up of the old
// custom fields. The extra setting turns the count step into its variant that includes the
// members.
TEST(PerformSelectedOptimizationTasks, AnAutomaticRunLeavesOutOrphansBackupsAndUpgradeFiles) {
  TRecordingSteps steps;
  TOptimizeSettings s = AllOn();
  s.UpdateUserGroupCounts = true;
  EXPECT_TRUE(PerformSelectedOptimizationTasks(s, true, true, steps));
  EXPECT_EQ(steps.Calls, (QStringList{"Date", "Tasks(3)", "Logs(36)", "Statistics(36)", "Errors(12)", "Archive(36)",
                                      "Counts+Members", "Optimize(1,1)", "TempFolders", "Beep"}));
}

// Each case makes one step answer false and expects the run to return false, with the beep as the
// only call after it. That rules out the repack and the clean-up steps too, not just the remaining
// deletions.
TEST(PerformSelectedOptimizationTasks, TheFirstFalseSkipsEveryLaterStep) {
  struct Case {
    QString FailAt;
    QString LastCalled;
  } cases[] = {{"Tasks", "Tasks(3)"},   {"Logs", "Logs(36)"},  {"Statistics", "Statistics(36)"},
               {"Errors", "Errors(12)"}, {"Archive", "Archive(36)"}, {"Orphans", "Orphans"},
               {"LinkOrphans", "LinkOrphans"}, {"Counts", "Counts"}};
  for (const Case& c : cases) {
    TRecordingSteps steps;
    steps.FailAt = c.FailAt;
    EXPECT_FALSE(PerformSelectedOptimizationTasks(AllOn(), false, true, steps)) << c.FailAt.toStdString();
    // The slice below starts two entries from the end, so the list must hold at least two.
    ASSERT_GE(steps.Calls.size(), 2);
    // The date was set first; nothing but the beep follows the failing step.
    EXPECT_EQ(steps.Calls.first(), "Date");
    EXPECT_EQ(steps.Calls.mid(steps.Calls.size() - 2), (QStringList{c.LastCalled, "Beep"})) << c.FailAt.toStdString();
  }
}

// Tasks that are switched off do not turn the result false. Repair is still on by default, which
// gives "Optimize(1,0)", and the clean-up of the custom fields runs although no setting asks for
// it.
TEST(PerformSelectedOptimizationTasks, UncheckedTasksCountAsDone) {
  TOptimizeSettings s;
  s.SendingTasks = s.SendingLogs = s.Optimize = s.CheckForOldTempFiles = false;
  TRecordingSteps steps;
  EXPECT_TRUE(PerformSelectedOptimizationTasks(s, false, false, steps));
  EXPECT_EQ(steps.Calls, (QStringList{"Date", "Optimize(1,0)", "CustOld", "Beep"}));
}

class DatabaseOptimizationStepsTest : public MaintenanceTest {
protected:
  // Builds the real steps on the test database. The callback stores the date in the fixture, so
  // the steps must not outlive the test.
  TDatabaseOptimizationSteps Steps(const QString& TempFolder = {}) {
    TOptimizeEnvironment env;
    env.SetLastOptimizeDate = [this](TDateTime d) { lastDate = d; };
    env.TempFolder = TempFolder;
    return TDatabaseOptimizationSteps(*dm, env);
  }
  TDateTime lastDate = 0;
};

// Progress is refused only under the caption of the statistics step, so that step stops before its
// first deletion. The error and history rows are also past their limits of 360 and 1080 days;
// finding them still there shows that the later steps did not run. The date is set before any of
// this, so it changes even in a cancelled run.
TEST_F(DatabaseOptimizationStepsTest, CancellingTheStatisticsLeavesTheRestUndoneButTheDateIsSet) {
  for (double days : {900.0, 800.0}) AddDated(*dm->tblStats, DaysAgo(days));
  AddDated(*dm->tblErrors, DaysAgo(900));
  AddHistory(DaysAgo(2000), "a@example.com", 2005, QString());
  MainWindowServices().ShowProgress = [](const QString& Caption, const QString&, int, int, bool, bool) {
    return Caption != "Deleting Statistics";
  };
  TOptimizeSettings s = AllOn();
  // Both sending steps are switched off so that the statistics step is the first one that can stop
  // the run.
  s.SendingTasks = s.SendingLogs = false;
  TDatabaseOptimizationSteps steps = Steps();
  EXPECT_FALSE(PerformSelectedOptimizationTasks(s, true, false, steps));
  EXPECT_DOUBLE_EQ(lastDate, QDateTimeToDateTime(kNow));
  EXPECT_EQ(Rows(*dm->tblStats), 2);
  EXPECT_EQ(Rows(*dm->tblErrors), 1);
  EXPECT_EQ(Rows(*dm->tblHistory), 1);
}

// Without its service the step for old sending tasks logs a line and answers true, so the run
// carries on. The statistics row of 2000 days, well past the limit of 1080, proves that the next
// step was reached.
TEST_F(DatabaseOptimizationStepsTest, WithoutTheSendingTaskServiceTheOldTasksStayAndTheRestRuns) {
  AddDated(*dm->tblStats, DaysAgo(2000));
  TOptimizeSettings s = AllOn();
  s.SendingLogs = false;  // needs the sending-log file service, which this test leaves out
  TDatabaseOptimizationSteps steps = Steps();
  EXPECT_TRUE(PerformSelectedOptimizationTasks(s, true, false, steps));
  EXPECT_EQ(Rows(*dm->tblStats), 0);
  EXPECT_EQ(log.filter("Old sending tasks kept").size(), 1) << log.join("\n").toStdString();
}

TEST_F(DatabaseOptimizationStepsTest, ManualCleanUpOfBackupFilesLegacyCustomFieldsAndTheUpgradeBackup) {
  const QString db = DbFolder();
  // Two files match in both name and ending and must go. The other two match in only one of them,
  // "qvt_main.dat.keep" by its beginning and "other.DBK" by its ending, and must stay.
  for (const char* name : {"qvt_main.DBK", "qvt_hist.IUP", "qvt_main.dat.keep", "other.DBK"}) WriteFile(db + name);
  const int a = AddMember("a@example.com");
  ASSERT_TRUE(LocateMemberRecord(*dm, a));
  dm->tblMain->Edit();
  SetTextField(*dm->tblMain, "CustomFields", "legacy values");
  dm->tblMain->Post();
  WriteFile(db + "qvt_cust.old");
  // A copy of a database in "UpgradeBackup/".
  const QString backup = db + "UpgradeBackup/";
  ASSERT_TRUE(QDir().mkpath(backup));
  CreateOrUpgradeTables(backup, QString(), true, false, false, {}, true);
  ASSERT_TRUE(QFile::exists(backup + "qvt_main.dat"));

  TDatabaseOptimizationSteps steps = Steps();
  steps.DeleteEngineBackupFiles();
  EXPECT_FALSE(QFile::exists(db + "qvt_main.DBK"));
  EXPECT_FALSE(QFile::exists(db + "qvt_hist.IUP"));
  EXPECT_TRUE(QFile::exists(db + "qvt_main.dat.keep"));
  EXPECT_TRUE(QFile::exists(db + "other.DBK"));

  steps.ClearLegacyCustomFields();
  EXPECT_FALSE(QFile::exists(db + "qvt_cust.old"));
  ASSERT_TRUE(LocateMemberRecord(*dm, a));
  EXPECT_EQ(dm->tblMain->FieldByName("CustomFields")->AsString(), "");

  // The backup holds files with the same names as the live tables, so the test also checks that
  // the live member table survives.
  steps.DeleteUpgradeBackup();
  EXPECT_FALSE(QFile::exists(backup + "qvt_main.dat"));
  EXPECT_TRUE(QFile::exists(db + "qvt_main.dat"));
}

// Only the folder "old" may be handed over. The link points to a folder that is just as old but
// lies outside the temporary folder; following it would pass on a folder that does not belong to
// this clean-up.
TEST_F(DatabaseOptimizationStepsTest, OldTemporaryFoldersAreHandedToTheRetrievalCleanUpWithoutFollowingLinks) {
  const QString temp = DbFolder() + "tmp/";
  const QString outside = DbFolder() + "outside/";
  for (const QString& f : {temp + "old", temp + "new", outside + "target"}) ASSERT_TRUE(QDir().mkpath(f));
  ASSERT_TRUE(QFile::link(outside + "target", temp + "link"));
  const QDateTime old = DateTimeToQDateTime(QDateTimeToDateTime(kNow) - 400);
  for (const QString& f : {temp + "old", outside + "target"}) {
    // Sets the access and modification times of the folder to 400 days before the fixed clock.
    struct timeval times[2] = {{old.toSecsSinceEpoch(), 0}, {old.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(utimes(f.toUtf8().constData(), times), 0);
  }
  QStringList handed;
  SetTemporaryAttachmentsCleanupHook([&](const QString& Folder) {
    handed << QFileInfo(Folder).fileName();
    return true;
  });
  Steps(temp).DeleteOldTemporaryFolders();
  // The hook refers to a local variable of this test, so it is removed before that variable goes
  // away.
  SetTemporaryAttachmentsCleanupHook({});
  EXPECT_EQ(handed, QStringList{"old"});
}

TEST_F(DatabaseOptimizationStepsTest, RepairAndRepackReopenEveryTableEvenWhenTheyFail) {
  // Another user of the folder holds the members table open.
  TLORNEXTable other;
  other.SetDatabaseName(Folder());
  other.SetTableName("qvt_main.dat");
  other.Open();
  EXPECT_FALSE(OptimizeDatabase(*dm, true, true));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("An error was encountered while optimizing your database: "))
      << messages[0].toStdString();
  // After the failed run each table must be open again, since the rest of the program goes on
  // using the same data module.
  for (TLORNEXTable* t : dm->AllTables()) EXPECT_TRUE(t->Active()) << t->TableName().toStdString();

  // Once the other user is gone, the same call must succeed without a message, and the member
  // added in between must still be there afterwards.
  other.Close();
  messages.clear();
  AddMember("a@example.com");
  EXPECT_TRUE(OptimizeDatabase(*dm, true, true));
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  for (TLORNEXTable* t : dm->AllTables()) EXPECT_TRUE(t->Active()) << t->TableName().toStdString();
  EXPECT_EQ(Rows(*dm->tblMain), 1);
}

}  // namespace
