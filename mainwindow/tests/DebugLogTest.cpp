/*
 * Checks the debug log itself: which entries it writes, how a line looks in the normal and in the
 * direct file, who may read the files, and that secrets are masked. Entries arrive either through
 * the log object or through the global AddToDebugLog, which reaches a log once Install has been
 * called and until that log is destroyed. Tests build their own log under a fixed clock, switch
 * its flags, add entries and compare the file's text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/LogSecrets.h"
#include "mainwindow/DebugLog.h"
#include "testsupport/FixedClock.h"
#include "testsupport/TempDir.h"

namespace {

// Shared by the fixture and the tests, so expected times can be computed from the same start.
const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0, 0));

class DebugLogTest : public ::testing::Test {
protected:
  QString Folder() const { return QString::fromStdString(fDir.path().string()) + "/Debug/"; }
  static QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
  }

  qvt::test::TempDir fDir;
  // Being a fixture member, the clock is in force before a test body constructs its log, which
  // fixes the log's start at kStart.
  qvt::test::ScopedFixedClock fClock{kStart};
};

TEST_F(DebugLogTest, AnEntryLeadsWithTheWholeSecondsSinceTheLogWasMade) {
  TDebugLog log;
  log.SetDebugFolder(Folder());
  log.SetEnabled(true);
  // 12,400 ms after the log was made gives the prefix 12; the remaining 400 ms do not appear.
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
  // The rejected entry does not even create the file. It is not held back either: after deep
  // logging is switched on, the file contains just the second entry.
  EXPECT_EQ(Read(Folder() + "Debuglog.txt"), "<missing>");
  log.SetDeepLogging(true);
  log.AddToDebugLog("X", "y", false);
  EXPECT_EQ(Read(Folder() + "Debuglog.txt"), "0: [X] y\n");  // deep logging flushes every line
}

TEST_F(DebugLogTest, ADisabledLogWritesNothing) {
  TDebugLog log;
  log.SetDebugFolder(Folder());
  // SetEnabled is never called here, so this also fixes that a new log starts switched off, even
  // for important entries.
  log.AddToDebugLog("X", "y", true);
  log.Flush();
  EXPECT_FALSE(QFileInfo::exists(Folder() + "Debuglog.txt"));
}

TEST_F(DebugLogTest, TheDirectLogLeadsWithTheTickCountAndHasNoColon) {
  TDebugLog log;
  log.SetDebugFolder(Folder());
  // The normal log stays disabled, so the direct log works by itself. It is read without a Flush,
  // so its line must reach the file at once.
  log.SetDirectDebug(true);
  fClock.Set(kStart.addSecs(12));
  log.AddToDebugLog("FormShow", "Start", true);
  // The prefix is the clock's absolute time in milliseconds, not the 12 seconds elapsed since the
  // log was made.
  const QString tick = QString::number(kStart.addSecs(12).toMSecsSinceEpoch());
  EXPECT_EQ(Read(Folder() + "DirectDebugLog.txt"), tick + " [FormShow] Start\n");
}

TEST_F(DebugLogTest, BothFilesAreReadableByTheUserOnly) {
  TDebugLog log;
  log.SetDebugFolder(Folder());
  log.SetEnabled(true);
  log.SetDeepLogging(true);
  log.AddToDebugLog("T", "normal", true);
  // Switched on between the two entries: the first one creates the normal file, the second one the
  // direct file.
  log.SetDirectDebug(true);
  log.AddToDebugLog("T", "direct", true);
  const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  for (const QString name : {"Debuglog.txt", "DirectDebugLog.txt"}) {
    const QFileInfo info(Folder() + name);
    ASSERT_TRUE(info.exists()) << name.toStdString();
    // Qt also reports what the current user may do, as separate ReadUser and WriteUser bits. They
    // are masked out, so what remains must be exactly owner read and write, and a group or other
    // bit fails the test.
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
    // The importance is left out here and defaults to true, which is why this entry is written
    // without deep logging.
    AddToDebugLog("Caller", "shown");
    log.Flush();
    EXPECT_EQ(Read(Folder() + "Debuglog.txt"), "0: [Caller] shown\n");
  }
  // The log was destroyed at the end of the block above, so this call must find no hook instead of
  // a pointer to a dead log.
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
    // With the normal log off again, the direct log alone is enough for a yes.
    log.SetEnabled(false);
    log.SetDirectDebug(true);
    EXPECT_TRUE(DebugLogWrites(true));
  }
  EXPECT_FALSE(DebugLogWrites(true));
  // A listener of the important entries reads them whatever the log does.
  SetDebugLogListenerForTests([](const QString&, const QString&) {});
  // No log is installed at this point, so the yes comes from the listener, which counts for
  // important entries and not for detail ones.
  EXPECT_TRUE(DebugLogWrites(true));
  EXPECT_FALSE(DebugLogWrites(false));
  SetDebugLogListenerForTests({});
}

// Each kind of secret, written through each way into the log, reaches
// neither file nor the listener; the text around it stays.
TEST_F(DebugLogTest, NoSecretReachesAFileOrTheListenerOnAnyPath) {
  // This value has to be registered because its text below, "box with popSecret-77", has no
  // keyword next to it that would give it away. The other kinds are recognised by their
  // surroundings.
  AddLogSecret("popSecret-77");  // a password the program opened or logs in with
  // In each row `kind` doubles as the entry's tag, `secret` must vanish from `text`, and `kept`
  // must survive. Where `kept` ends right before the secret, as in "PW:", it also fixes where
  // masking begins.
  const struct {
    const char* kind;
    QString text, secret, kept;
  } kinds[] = {
      {"command password", "Command Line: LockGroup Club PW:Hunter-22 now", "Hunter-22", "LockGroup Club PW:"},
      {"command password word", "Subject: SetGroups a@b.example Password:Hunter-23", "Hunter-23", "SetGroups"},
      {"registered password", "Login failed for box with popSecret-77", "popSecret-77", "Login failed"},
      {"POP command", "SENT: PASS popSecret-88", "popSecret-88", "SENT: PASS"},
      {"SMTP credentials", "SENT: AUTH PLAIN AGDmkfZaA1RyRQK=", "AGDmkfZaA1RyRQK=", "AUTH PLAIN"},
      {"confirmation token", "Subject: Re: Please confirm  (QVT-ID:15001-0123456789abcdef0123456789abcdef)",
       "0123456789abcdef0123456789abcdef", "QVT-ID:15001-"},
      {"member tag", "QVTHeaderEmail: UID42.T0a1b2c3d4e5f6a7b", "0a1b2c3d4e5f6a7b", "UID42"},
  };
  QString heard;
  SetDebugLogListenerForTests([&](const QString& Tag, const QString& Text) { heard += Tag + ' ' + Text + '\n'; });
  // Three paths go through the installed hook, as important, detail and direct entries; "writer"
  // calls the log object itself. Each path has its own folder, so one path's file cannot hide a
  // failure of another.
  const QStringList paths = {"important", "detail", "direct", "writer"};
  for (const QString& path : paths) {
    TDebugLog log;
    log.SetDebugFolder(Folder() + path + "/");
    log.SetEnabled(true);
    // Detail entries are written only under deep logging; without it the file would lack the kept
    // text.
    log.SetDeepLogging(path == "detail");
    log.SetDirectDebug(path == "direct");
    log.Install();
    for (const auto& k : kinds) {
      // Bypasses the global function, so this path passes only if the log object masks as well.
      if (path == "writer") log.AddToDebugLog(k.kind, k.text, true);
      else AddToDebugLog(k.kind, k.text, path != "detail");
    }
    log.Flush();
    const QString file = Read(Folder() + path + "/" + (path == "direct" ? "DirectDebugLog.txt" : "Debuglog.txt"));
    for (const auto& k : kinds) {
      SCOPED_TRACE(path.toStdString() + ": " + k.kind);
      EXPECT_TRUE(file.contains(k.kept)) << file.toStdString();
      EXPECT_FALSE(file.contains(k.secret)) << file.toStdString();
    }
  }
  // The listener refers to the local `heard` and the registered secret is shared by the process,
  // so both are cleared before the test ends.
  SetDebugLogListenerForTests({});
  ClearLogSecrets();
  // Proves that the listener heard something; with an empty text the checks below would pass
  // without meaning.
  EXPECT_TRUE(heard.contains("QVT-ID:15001-"));
  for (const auto& k : kinds) EXPECT_FALSE(heard.contains(k.secret)) << k.kind;
}

}  // namespace
