#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "mainwindow/DebugLog.h"
#include "testsupport/FixedClock.h"
#include "testsupport/TempDir.h"

namespace {

const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0, 0));

class DebugLogTest : public ::testing::Test {
protected:
  QString Folder() const { return QString::fromStdString(fDir.path().string()) + "/Debug/"; }
  static QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
  }

  qvt::test::TempDir fDir;
  qvt::test::ScopedFixedClock fClock{kStart};
};

TEST_F(DebugLogTest, AnEntryLeadsWithTheWholeSecondsSinceTheLogWasMade) {
  TDebugLog log;
  log.SetDebugFolder(Folder());
  log.SetEnabled(true);
  fClock.Set(kStart.addMSecs(12'400));
  log.AddToDebugLog("FormShow", "Start", true);
  log.Flush();
  EXPECT_EQ(Read(Folder() + "Debuglog.txt"), "12: [FormShow] Start\n");
}

TEST_F(DebugLogTest, DetailEntriesNeedDeepLogging) {
  TDebugLog log;
  log.SetDebugFolder(Folder());
  log.SetEnabled(true);
  log.AddToDebugLog("X", "y", false);
  log.Flush();
  EXPECT_EQ(Read(Folder() + "Debuglog.txt"), "<missing>");
  log.SetDeepLogging(true);
  log.AddToDebugLog("X", "y", false);
  EXPECT_EQ(Read(Folder() + "Debuglog.txt"), "0: [X] y\n");  // deep logging flushes every line
}

TEST_F(DebugLogTest, ADisabledLogWritesNothing) {
  TDebugLog log;
  log.SetDebugFolder(Folder());
  log.AddToDebugLog("X", "y", true);
  log.Flush();
  EXPECT_FALSE(QFileInfo::exists(Folder() + "Debuglog.txt"));
}

TEST_F(DebugLogTest, TheDirectLogLeadsWithTheTickCountAndHasNoColon) {
  TDebugLog log;
  log.SetDebugFolder(Folder());
  log.SetDirectDebug(true);
  fClock.Set(kStart.addSecs(12));
  log.AddToDebugLog("FormShow", "Start", true);
  const QString tick = QString::number(kStart.addSecs(12).toMSecsSinceEpoch());
  EXPECT_EQ(Read(Folder() + "DirectDebugLog.txt"), tick + " [FormShow] Start\n");
}

TEST_F(DebugLogTest, BothFilesAreReadableByTheUserOnly) {
  TDebugLog log;
  log.SetDebugFolder(Folder());
  log.SetEnabled(true);
  log.SetDeepLogging(true);
  log.AddToDebugLog("T", "normal", true);
  log.SetDirectDebug(true);
  log.AddToDebugLog("T", "direct", true);
  const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  for (const QString name : {"Debuglog.txt", "DirectDebugLog.txt"}) {
    const QFileInfo info(Folder() + name);
    ASSERT_TRUE(info.exists()) << name.toStdString();
    EXPECT_EQ(info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner) << name.toStdString();
  }
}

TEST_F(DebugLogTest, TheInstalledLogReceivesTheProgramsEntriesWithTheirImportance) {
  {
    TDebugLog log;
    log.SetDebugFolder(Folder());
    log.SetEnabled(true);
    log.SetDeepLogging(false);
    log.Install();
    AddToDebugLog("Caller", "detail", false);
    AddToDebugLog("Caller", "shown");
    log.Flush();
    EXPECT_EQ(Read(Folder() + "Debuglog.txt"), "0: [Caller] shown\n");
  }
  AddToDebugLog("Caller", "after");  // the hook went with the log
  EXPECT_EQ(Read(Folder() + "Debuglog.txt"), "0: [Caller] shown\n");
}

// What DebugLogWrites answers follows what the installed log would write.
TEST_F(DebugLogTest, TheInstalledLogSaysWhetherItWritesAnEntry) {
  EXPECT_FALSE(DebugLogWrites(true));  // no log installed
  {
    TDebugLog log;
    log.SetDebugFolder(Folder());
    log.Install();
    EXPECT_FALSE(DebugLogWrites(true));  // disabled
    log.SetEnabled(true);
    EXPECT_TRUE(DebugLogWrites(true));
    EXPECT_FALSE(DebugLogWrites(false));
    log.SetDeepLogging(true);
    EXPECT_TRUE(DebugLogWrites(false));
    log.SetEnabled(false);
    log.SetDirectDebug(true);
    EXPECT_TRUE(DebugLogWrites(true));
  }
  EXPECT_FALSE(DebugLogWrites(true));
  // A listener of the important entries reads them whatever the log does.
  SetDebugLogHook([](const QString&, const QString&) {});
  EXPECT_TRUE(DebugLogWrites(true));
  EXPECT_FALSE(DebugLogWrites(false));
  SetDebugLogHook({});
}

}  // namespace
