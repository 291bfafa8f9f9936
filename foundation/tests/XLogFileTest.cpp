#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "foundation/Exceptions.h"
#include "foundation/XLogFile.h"
#include "foundation/tests/TempFolderTest.h"
#include "platform/Clock.h"

namespace {

class XLogFileTest : public TempFolderTest {
protected:
  void SetUp() override { SetClock(&clock); }
  void TearDown() override { SetClock(nullptr); }
  static int Lines(const QString& path) { return QFile::exists(path) ? int(Read(path).count('\n')) : 0; }

  TFixedClock clock{QDateTime(QDate(2024, 5, 1), QTime(10, 0))};
};

TEST_F(XLogFileTest, FlushesAfterFrequencyPlusOneLines) {
  TXLogFile log;
  log.SetFilename(Path("debug.txt"));
  log.SetFlushFrequency(30);
  for (int i = 1; i <= 30; ++i) log.Log(QString("line %1").arg(i));
  EXPECT_TRUE(log.Active());
  EXPECT_EQ(Lines(Path("debug.txt")), 0);  // still buffered
  log.Log("line 31");
  EXPECT_EQ(Lines(Path("debug.txt")), 31);
  log.Log("line 32");
  EXPECT_EQ(Lines(Path("debug.txt")), 31);
  log.Close();
  EXPECT_EQ(Lines(Path("debug.txt")), 32);
  EXPECT_TRUE(Read(Path("debug.txt")).startsWith("line 1\nline 2\n"));
}

TEST_F(XLogFileTest, UnbufferedModeWritesEachLineAtOnceAndAppends) {
  Write("log.txt", "old\n");
  TXLogFile log;
  log.SetFilename(Path("log.txt"));
  log.SetFlushFrequency(0);
  log.Log("one");
  EXPECT_EQ(Read(Path("log.txt")), "old\none\n");
  log.LogTagged("Tag", "two");
  log.LogTagged("", "three");
  EXPECT_EQ(Read(Path("log.txt")), "old\none\n[Tag] two\nthree\n");
}

TEST_F(XLogFileTest, UnbufferedModeFollowsTheFileWhenRemovedOrWrittenElsewhere) {
  TXLogFile log;
  log.SetFilename(Path("log.txt"));
  log.SetFlushFrequency(0);
  log.Log("one");
  ASSERT_TRUE(QFile::remove(Path("log.txt")));
  log.Log("two");
  EXPECT_EQ(Read(Path("log.txt")), "two\n");
  QFile other(Path("log.txt"));
  ASSERT_TRUE(other.open(QIODevice::Append));
  ASSERT_EQ(other.write("other\n"), 6);
  other.close();
  log.Log("three");
  EXPECT_EQ(Read(Path("log.txt")), "two\nother\nthree\n");
  // Replaced by a file of the same name.
  ASSERT_TRUE(QFile::remove(Path("log.txt")));
  Write("log.txt", "new file\n");
  log.Log("four");
  EXPECT_EQ(Read(Path("log.txt")), "new file\nfour\n");
}

TEST_F(XLogFileTest, RotatesPastSizeLimitToDatedUniqueName) {
  const QString line(100, 'x');
  TXLogFile log;
  log.SetFilename(Path("sending.txt"));
  log.SetFlushFrequency(4);
  log.SetMaxLogSize(1);
  for (int i = 0; i < 10; ++i) log.Log(line);  // 11 x 101 bytes would pass 1024
  // Flushes after lines 5 and 10: 505 bytes, then 1010, both under the limit.
  EXPECT_FALSE(QFile::exists(Path("sending-2024-05-01.txt")));
  for (int i = 0; i < 5; ++i) log.Log(line);  // flush at 15 lines: 1515 bytes
  EXPECT_EQ(Lines(Path("sending-2024-05-01.txt")), 15);
  EXPECT_FALSE(QFile::exists(Path("sending.txt")));
  log.Log("next");
  log.Close();
  EXPECT_EQ(Read(Path("sending.txt")), "next\n");

  // A second rotation on the same day takes the numbered name.
  Write("sending.txt", QByteArray(2000, 'y'));
  log.SetFlushFrequency(0);
  log.Log("after");
  EXPECT_TRUE(QFile::exists(Path("sending-2024-05-01_1.txt")));
  EXPECT_EQ(Read(Path("sending.txt")), "after\n");
  EXPECT_EQ(Lines(Path("sending-2024-05-01.txt")), 15);
}

TEST_F(XLogFileTest, OnLogChangesOrDropsLines) {
  TXLogFile log;
  log.SetFilename(Path("l.txt"));
  log.SetFlushFrequency(0);
  log.OnLog = [](TXLogFile*, QString& text, bool& add) {
    if (text == "secret") add = false;
    text = text.toUpper();
  };
  log.Log("keep");
  log.Log("secret");
  EXPECT_EQ(Read(Path("l.txt")), "KEEP\n");
}

// Several lines at once come out as the same lines one by one would, in
// either mode, each passing OnLog and taking its prefix.
TEST_F(XLogFileTest, LinesTogetherEqualLinesOneByOne) {
  const QStringList lines{"one", "secret", "", "four"};
  for (int frequency : {0, 2}) {
    SCOPED_TRACE(frequency);
    QString files[2];
    for (bool together : {false, true}) {
      const QString name = QString("l%1%2.txt").arg(frequency).arg(together);
      TXLogFile log;
      log.SetFilename(Path(name));
      log.SetFlushFrequency(frequency);
      log.SetAppendSeconds(true);
      log.OnLog = [](TXLogFile*, QString& text, bool& add) { add = text != "secret"; };
      if (together)
        log.LogLines(lines);
      else
        for (const QString& line : lines) log.Log(line);
      log.Log("last");
      log.Close();
      files[together] = Read(Path(name));
    }
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[0], "0: one\n0: \n0: four\n0: last\n");
  }
}

TEST_F(XLogFileTest, PrefixesDateThenSeconds) {
  TXLogFile log;
  log.SetFilename(Path("p.txt"));
  log.SetFlushFrequency(0);
  log.SetAppendDate(true);
  log.SetAppendSeconds(true);
  log.Log("msg");
  const QString text = QString::fromUtf8(Read(Path("p.txt")));
  EXPECT_TRUE(QRegularExpression("^.*2024.*: 0: msg\n$").match(text).hasMatch()) << text.toStdString();
}

TEST_F(XLogFileTest, SeparatorAndHeaderShapes) {
  TXLogFile log;
  log.SetFilename(Path("h.txt"));
  log.SetFlushFrequency(0);
  log.LogHeader("Title", false);
  const QByteArray stars(87, '*');
  EXPECT_EQ(Read(Path("h.txt")), "\n" + stars + "\n\nTitle\n\n" + stars + "\n\n");
}

TEST_F(XLogFileTest, ErrorsRaiseOnlyWithExceptionOnError) {
  TXLogFile quiet;
  quiet.Log("nothing");  // empty name: no file, no error
  EXPECT_NO_THROW(quiet.Clear());
  EXPECT_NO_THROW(quiet.SetActive(true));
  EXPECT_FALSE(quiet.Active());

  TXLogFile strict;
  strict.SetExceptionOnError(true);
  EXPECT_THROW(strict.SetActive(true), EError);  // "Log filename is not specified"
  strict.SetFilename(Path("missing.txt"));
  try {
    strict.Clear();
    FAIL() << "Clear of a missing file should raise";
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Error clearing the log file");
  }
  strict.SetFilename(Path("no/such/folder/x.txt"));
  try {
    strict.Open(Path("no/such/folder/x.txt"), false);
    FAIL() << "opening in a missing folder should raise";
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Error creating log file");
  }
  EXPECT_NO_THROW(strict.Log("swallowed"));
}

TEST_F(XLogFileTest, EnablingMakesFolderAndDisablingCloses) {
  TXLogFile log;
  log.SetFilename(Path("sub/dir/e.txt"));
  log.SetEnabled(true);
  EXPECT_TRUE(QDir(Path("sub/dir")).exists());
  log.Log("a");
  EXPECT_TRUE(log.Active());
  log.SetEnabled(false);
  EXPECT_FALSE(log.Active());
  EXPECT_EQ(Read(Path("sub/dir/e.txt")), "a\n");
  log.Log("dropped");
  EXPECT_EQ(Read(Path("sub/dir/e.txt")), "a\n");
}

TEST_F(XLogFileTest, OverwriteTruncatesAndClearDeletes) {
  Write("o.txt", "old\n");
  TXLogFile log;
  log.Open(Path("o.txt"), true);
  log.Log("new");
  log.Close();
  EXPECT_EQ(Read(Path("o.txt")), "new\n");
  log.Clear();
  EXPECT_FALSE(QFile::exists(Path("o.txt")));
}

}  // namespace
