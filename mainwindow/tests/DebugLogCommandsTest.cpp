/*
 * Runs the commands behind the debug-logging items against a real log file in a temporary folder.
 * The fixture points the log at that folder and swaps the message box and the desktop opener for
 * hooks that record what was asked or opened, so a test sets `answer`, calls a command and then
 * inspects the records, the log's flags and the file. The clock stands still, so entries carry the
 * time 0. Entries are flushed before the file is read back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "mainwindow/DebugLog.h"
#include "mainwindow/DebugLogCommands.h"
#include "testsupport/FixedClock.h"
#include "testsupport/TempDir.h"

namespace {

// The debug-logging items on a log of the test's own folder, the file read back.
class DebugLogCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    log.SetDebugFolder(Folder());
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      questions << Text;
      return answer;
    });
    SetDesktopOpenerHook([this](const QUrl& Url) {
      opened << Url;
      return true;
    });
  }
  // Both hooks capture this fixture, so they are emptied before it is destroyed; otherwise a later
  // message would call into a dead object.
  void TearDown() override {
    SetUserMessageHook({});
    SetDesktopOpenerHook({});
  }
  // The trailing slash matters: File() and Old() append their names directly to it.
  QString Folder() const { return QString::fromStdString(dir.path().string()) + "/Debug/"; }
  QString File() const { return Folder() + "Debuglog.txt"; }
  QString Old() const { return Folder() + "Debuglog_OLD.txt"; }
  // A file that cannot be opened reads as "<missing>", which keeps an absent file apart from an
  // empty one.
  static QString Read(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
  }
  // Returns void because ASSERT_TRUE needs it; a failed write ends this helper but not the calling
  // test.
  static void Write(const QString& Path, const QByteArray& Text) {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(Text) == Text.size());
  }

  qvt::test::TempDir dir;
  // Declared before the log, so time is already fixed when the log notes its start and entries
  // begin with "0:".
  qvt::test::ScopedFixedClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
  TDebugLog log;
  TMessageAnswer answer = TMessageAnswer::Yes;
  QStringList questions;
  QList<QUrl> opened;
};

TEST_F(DebugLogCommandsTest, EnablingAsksWhileOffAndNoLeavesEverythingAsItWas) {
  answer = TMessageAnswer::No;
  // Deep logging is on while the command is passed false. Had it applied its arguments before
  // asking, the flag would read false after the refusal.
  log.SetDeepLogging(true);
  EXPECT_FALSE(EnableDebugLogging(log, false, false, nullptr));
  EXPECT_EQ(questions, QStringList{"Are you sure you want to enable Debug Logging?"});
  EXPECT_FALSE(log.Enabled());
  EXPECT_TRUE(log.DeepLogging());
  EXPECT_EQ(Read(File()), "<missing>");
}

TEST_F(DebugLogCommandsTest, EnablingWritesTheHeaderAndTheDirectLoggingState) {
  struct Case {
    bool deep, directShown;
    const char* line;
  };
  // Either flag alone makes the line say True. In the third case the line says True although deep
  // logging stays off, so the second flag is reported without being copied into the log's deep
  // setting.
  for (const Case c : {Case{false, false, "[Debug Log] Direct Logging: False"},
                       Case{true, false, "[Debug Log] Direct Logging: True"},
                       Case{false, true, "[Debug Log] Direct Logging: True"}}) {
    // Every case starts over: the question appears only while the log is off, and a leftover file
    // would spoil the counts.
    questions.clear();
    QFile::remove(File());
    log.SetEnabled(false);
    EXPECT_TRUE(EnableDebugLogging(log, c.deep, c.directShown, nullptr));
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(log.DeepLogging(), c.deep);
    // Switched on already: no question.
    EXPECT_TRUE(EnableDebugLogging(log, c.deep, c.directShown, nullptr));
    EXPECT_EQ(questions.size(), 1);
    log.Flush();
    const QString text = Read(File());
    // The command ran twice, so the state line appears twice. Each run also writes two header
    // lines starting with "***", which makes four, and the first of them precedes the first state
    // line.
    EXPECT_EQ(text.count(c.line), 2) << text.toStdString();
    EXPECT_EQ(text.count("0: ***"), 4) << text.toStdString();
    EXPECT_TRUE(text.indexOf("0: ***") < text.indexOf(c.line)) << text.toStdString();
  }
}

TEST_F(DebugLogCommandsTest, ACommentIsWrittenUnderItsTagAndAnEmptyOneIsNot) {
  log.SetEnabled(true);
  AddDebugLogComment(log, "");
  AddDebugLogComment(log, "before the import");
  log.Flush();
  // The whole file is compared, so a line left by the empty comment would show up ahead of this
  // one.
  EXPECT_EQ(Read(File()), "0: [User Comment] before the import\n");
}

TEST_F(DebugLogCommandsTest, ShowingTheFileOpensItsFolderOrSaysItIsMissing) {
  try {
    ShowDebugLogFile(log);
    ADD_FAILURE() << "no error for a missing file";
  } catch (const EError& E) {
    EXPECT_EQ(E.MessageText(), "Debug log file not found: " + File());
  }
  EXPECT_TRUE(opened.isEmpty());
  Write(File(), "0: [X] y\n");
  ShowDebugLogFile(log);
  // The folder is opened, not the file itself.
  EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(Folder())});
}

TEST_F(DebugLogCommandsTest, ResetMovesTheFileAsideAndRestoresTheLogsState) {
  // Without a file nothing changes on disk.
  log.SetEnabled(false);
  ResetDebugLogFile(log);
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList());
  EXPECT_FALSE(log.Enabled());

  Write(File(), "0: [Old] current\n");
  // With both files present, the current one has to replace the older copy rather than fail on it.
  Write(Old(), "0: [Older] replaced\n");
  log.SetEnabled(true);
  ResetDebugLogFile(log);
  EXPECT_EQ(Read(Old()), "0: [Old] current\n");
  EXPECT_TRUE(log.Enabled());
  log.Flush();
  // Two "***" lines are one header, so the fresh file was started once and holds none of the moved
  // text's headers.
  EXPECT_EQ(Read(File()).count("0: ***"), 2) << Read(File()).toStdString();

  // A file that cannot be moved aside is an error, and the log is on again.
  log.SetEnabled(false);
  Write(File(), "0: [Y] z\n");
  QFile::remove(Old());
  ASSERT_TRUE(QDir().mkpath(Old()));  // a folder in the way
  // A folder with a file in it can neither be deleted like a file nor be replaced by a rename, so
  // the move fails whatever rights the test runs with.
  QFile blocker(Old() + "/keep");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  log.SetEnabled(true);
  EXPECT_THROW(ResetDebugLogFile(log), EError);
  EXPECT_TRUE(log.Enabled());
}

}  // namespace
