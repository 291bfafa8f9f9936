#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "memberdb/maintenance/DatabaseMaintenance.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "memberdb/maintenance/tests/MaintenanceFixture.h"
#include "sending/mailsend/SendLogFiles.h"

namespace {

// The maintenance of the member database deleting old sending history with
// the sending module's log-file deleter installed.
class SendLogMaintenanceTest : public qvt::test::MaintenanceTest {
protected:
  void SetUp() override {
    MaintenanceTest::SetUp();
    SetDeleteSendLogFilesHook(&DeleteSendLogFiles);
  }
  void TearDown() override {
    SetDeleteSendLogFilesHook({});
    MaintenanceTest::TearDown();
  }
};

TEST_F(SendLogMaintenanceTest, OldSendingHistoryGoesWithItsLogFilesWhetherOrNotTheyExist) {
  const QString logs = DbFolder() + "SendLogs/";
  ASSERT_TRUE(QDir().mkpath(logs));
  WriteFile(logs + "old1.txt");
  WriteFile(logs + "old1.csv");
  WriteFile(logs + "new.txt");
  const QString outside = DbFolder() + "elsewhere.txt";
  WriteFile(outside);
  AddSendLog(DaysAgo(400), logs + "old1.txt");
  AddSendLog(DaysAgo(390), logs + "missing.txt");  // its file is gone already
  AddSendLog(DaysAgo(380), outside);                // stored path outside the folder
  AddSendLog(DaysAgo(10), logs + "new.txt");
  AddSendLog(DaysAgo(500), logs + "after-newer.txt");  // after the first newer row: the walk ends before it

  EXPECT_TRUE(DeleteOldSendingLogs(*dm, 12));
  EXPECT_EQ(AgesOf(*dm->tblSendLog), (QList<int>{500, 10}));
  EXPECT_FALSE(QFile::exists(logs + "old1.txt"));
  EXPECT_FALSE(QFile::exists(logs + "old1.csv"));
  EXPECT_TRUE(QFile::exists(logs + "new.txt"));
  EXPECT_TRUE(QFile::exists(outside));
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  EXPECT_TRUE(progress.contains("Deleting Sending Logs|Deleting old sending log file: " + logs + "old1.txt|0/5"));

  EXPECT_TRUE(DeleteOldSendingLogs(*dm, 0));  // Months 0: every row
  EXPECT_EQ(Rows(*dm->tblSendLog), 0);
  EXPECT_FALSE(QFile::exists(logs + "new.txt"));
}

}  // namespace
