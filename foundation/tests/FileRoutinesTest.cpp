/*
 * Checks the file operations against real files: copying, moving, deleting, times and sizes, a log
 * that rotates, and the small helpers for overwriting, drops and command lines. Most tests write a
 * file, call one routine and then read the disk back, so both the returned result and what is left
 * behind are tested. Failing calls matter as much as successful ones, since a failed copy or move
 * must leave the existing files as they were. Where the result depends on the current time, a
 * scoped clock is fixed at kNow; where a routine would show a message, a MessageRecorder collects
 * the text and supplies the answer.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <atomic>
#include <thread>

#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/tests/MessageRecorder.h"
#include "testsupport/FixedClock.h"
#include "foundation/tests/TempFolderTest.h"

namespace {

using FileTest = TempFolderTest;

// Noon on a fixed day, so that dated file names and the fallback date can be compared exactly.
const QDateTime kNow(QDate(2026, 12, 15), QTime(12, 0));

}  // namespace

TEST_F(FileTest, VerifiedCopyReplacesTheDestinationWhole) {
  // The 17 extra bytes keep the size from being a multiple of a usual buffer size, so the copy has
  // to handle a short last part. The varying bytes let the comparison notice parts that are lost
  // or misplaced.
  QByteArray data(3 * 1024 * 1024 + 17, '\0');
  for (qsizetype i = 0; i < data.size(); ++i) data[i] = char(i * 31);
  const QString src = Write("src.bin", data), dest = Write("dest.bin", "old contents");
  const QDateTime stamp(QDate(2020, 5, 6), QTime(7, 8, 10));
  {
    // The inner scope closes the file before the copy starts, so the time set here is not
    // disturbed by a later close.
    QFile f(src);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  EXPECT_TRUE(CopyFileChecked(src, dest, true));
  EXPECT_EQ(Read(dest), data);
  EXPECT_EQ(QFileInfo(dest).lastModified(), stamp);

  // The destination already holds good data here. A copy that emptied it before finding the source
  // missing would fail the next check.
  EXPECT_FALSE(CopyFileChecked(Path("missing"), dest, true));
  EXPECT_EQ(Read(dest), data);  // untouched by a failed copy
  EXPECT_FALSE(CopyFileChecked(src, Path("no/such/folder/x"), false));
}

// Every file that appears in the destination folder while a private file is
// copied there is watched; none may ever be open to other users. The umask
// lets the folder make files open to everyone unless the copy says otherwise.
TEST_F(FileTest, ACopyOfAPrivateFileIsNeverOpenToOthers) {
  MakeDir("out");
  const QString src = Write("secret.bin", QByteArray(4 * 1024 * 1024, 's'));
  const std::string folder = Path("out").toStdString();
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // Creation and writing are watched for files built in place, and IN_MOVED_TO for a file that
  // gets its name by a rename.
  ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO), 0);
  std::atomic<int> seen{0}, open{0};
  // Blocks in read so that it looks at each new name as soon as it appears;
  // the file "end" made after the copy ends the watch.
  std::thread watcher([&] {
    // Events are read as structures straight from this buffer, so it needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (bool end = false; !end;) {
      const ssize_t n = read(watch, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Events vary in length: a fixed header is followed by len bytes of padded name. The step
        // is taken before the name is examined, so that each continue below still moves on.
        at += ssize_t(sizeof(inotify_event) + event->len);
        if (event->len == 0) continue;
        // Only the outer loop ends; events left in the same buffer are still looked at.
        if (std::string(event->name) == "end") {
          end = true;
          continue;
        }
        // A name may be gone again by the time it is looked up, for example after a rename. Such a
        // miss is simply not counted, and the later check that seen is above 0 keeps the test from
        // passing on misses alone.
        struct stat st;
        if (stat((folder + "/" + event->name).c_str(), &st) == 0) {
          ++seen;
          // The mask 077 covers the group and other bits, so mode 0600 passes and 0644 counts as
          // open.
          if (st.st_mode & 077) ++open;
        }
      }
    }
  });
  // Several copies: a moment in which a copy were open would be seen by one.
  const mode_t mask = umask(0);
  bool copied = true;
  for (int i = 0; i < 12; ++i)
    copied = CopyFileChecked(src, Path(QStringLiteral("out/secret%1.bin").arg(i)), true) && copied;
  umask(mask);
  // This has to come before join, because the watcher blocks in read until the name end appears.
  Write("out/end");
  watcher.join();
  close(watch);
  EXPECT_TRUE(copied);
  EXPECT_GT(seen, 0) << "the watcher saw the copy being made";
  EXPECT_EQ(open, 0);
  struct stat st;
  ASSERT_EQ(stat(Path("out/secret0.bin").toStdString().c_str(), &st), 0);
  // With a umask of 0 nothing else narrows the mode, so 0600 must come from the copy itself.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileTest, MoveDeletesTheSourceOnlyAfterACompleteCopy) {
  const QString src = Write("a.txt", "alpha");
  EXPECT_TRUE(MoveFileChecked(src, Path("b.txt"), true));
  EXPECT_FALSE(QFileInfo::exists(src));
  EXPECT_EQ(Read(Path("b.txt")), "alpha");

  const QString kept = Write("c.txt", "gamma");
  // The target folder does not exist, so the copy fails and the source must survive with its
  // contents.
  EXPECT_FALSE(MoveFileChecked(kept, Path("nowhere/c.txt"), true));
  EXPECT_EQ(Read(kept), "gamma");

  // A read-only source still moves (the flag is cleared to delete it).
  const QString ro = Write("ro.txt", "ro");
  ASSERT_TRUE(QFile::setPermissions(ro, QFileDevice::ReadOwner));
  EXPECT_TRUE(IsFileReadOnly(ro));
  EXPECT_TRUE(MoveFileChecked(ro, Path("ro2.txt"), true));
  EXPECT_FALSE(QFileInfo::exists(ro));
}

TEST_F(FileTest, CopyFolderFilesByMaskSkippingExisting) {
  QDir().mkpath(Path("from/sub"));
  QDir().mkpath(Path("to"));
  Write("from/a.txt", "a");
  Write("from/.b.txt", "b");
  Write("from/c.doc", "c");
  Write("from/sub/d.txt", "d");
  Write("to/a.txt", "keep");
  // The fourth argument skips files that already exist, so to/a.txt keeps its text. Hidden files
  // that match the mask are copied, subfolders are not entered. The second call passes false and
  // replaces a.txt.
  EXPECT_TRUE(CopyFolderFiles(Path("from"), Path("to"), "*.txt", true, false));
  EXPECT_EQ(Read(Path("to/a.txt")), "keep");
  EXPECT_EQ(Read(Path("to/.b.txt")), "b");
  EXPECT_FALSE(QFileInfo::exists(Path("to/c.doc")));
  EXPECT_FALSE(QFileInfo::exists(Path("to/sub")));
  EXPECT_TRUE(CopyFolderFiles(Path("from"), Path("to"), "*.*", false, false));
  EXPECT_EQ(Read(Path("to/a.txt")), "a");
  EXPECT_EQ(Read(Path("to/c.doc")), "c");

  MessageRecorder messages;
  EXPECT_FALSE(CopyFolderFiles(Path("none"), Path("to"), "*.*", false, true));
  EXPECT_FALSE(CopyFolderFiles(Path("from"), Path("missing"), "*.*", false, true));
  // Each failing call gives one message. In the second, three files could fail, so the copying
  // stops at the first. Only the folder part of its text is compared, which leaves open which file
  // came first.
  ASSERT_EQ(messages.texts.size(), 2);
  EXPECT_EQ(messages.texts[0], "Error processing folder, " + Path("none"));
  EXPECT_TRUE(messages.texts[1].startsWith("Error copying file, " + Path("from") + "/")) << messages.texts[1].toStdString();
}

TEST_F(FileTest, TempCopyNamesAreReservedExclusively) {
  const QString first = GetTempCopyName("/some/where/report.pdf");
  const QString second = GetTempCopyName("/other/report.pdf");
  ASSERT_FALSE(first.isEmpty());
  EXPECT_TRUE(first.startsWith(GetTempFolder()));
  EXPECT_EQ(QFileInfo(first).fileName(), "report.pdf");
  // The first call leaves an empty place as a real file, so the same base name from another folder
  // has to become report_2.pdf.
  EXPECT_EQ(QFileInfo(second).fileName(), "report_2.pdf");
  EXPECT_TRUE(QFileInfo(first).isFile());
  EXPECT_EQ(QFileInfo(first).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
  // A leftover report.pdf would give the next run in the same temporary folder report_2.pdf as its
  // first name.
  QFile::remove(first);
  QFile::remove(second);
}

TEST_F(FileTest, SizesAndTimes) {
  const QString f = Write("s.bin", QByteArray(5000, 'x'));
  EXPECT_EQ(GetFileSize64(f), 5000);
  // Whole kilobytes, rounded down: 5000 / 1024 is 4.88, which gives 4.
  EXPECT_EQ(GetFileSizeKB(f), 4);
  EXPECT_EQ(GetFileSize64(Path("missing")), 0);
  EXPECT_EQ(GetFileSize64(Path()), 0);

  const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 7, 500));
  {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  quint32 size = 0;
  // Both start at -1, a value the checks below would refuse, so the call must really set them.
  TDateTime created = -1, modified = -1;
  ASSERT_TRUE(GetFileTimes(f, size, created, modified));
  EXPECT_EQ(size, 5000u);
  // The time is cut down to an even second: 7.5 becomes 6.
  EXPECT_EQ(modified, EncodeDateTime(QDate(2021, 3, 4), QTime(5, 6, 6)));  // two-second steps
  EXPECT_GT(created, 0);
  EXPECT_EQ(GetFileDate(f, false), modified);
  EXPECT_EQ(GetFileDate(Path("missing"), true), 0);
  EXPECT_FALSE(GetFileTimes(Path("missing"), size, created, modified));

  EXPECT_EQ(FileTimeToLocalDateTime(QDateTime()), 0);
  // Dates before 1980 give 0, the same as an invalid date. From 1980 on only the rounding applies,
  // so 59 seconds become 58.
  EXPECT_EQ(FileTimeToLocalDateTime(QDateTime(QDate(1979, 12, 31), QTime(12, 0))), 0);
  EXPECT_EQ(FileTimeToLocalDateTime(QDateTime(QDate(1999, 1, 2), QTime(3, 4, 59))),
            EncodeDateTime(QDate(1999, 1, 2), QTime(3, 4, 58)));
}

TEST(FileDates, PackedDosDates) {
  qvt::test::ScopedFixedClock clock(kNow);
  // The packed form holds, from the top, years since 1980, month, day, hour, minute and half the
  // seconds. Here the year field is 46 and the lowest field is 15, which stands for 30 seconds.
  const qint32 packed = qint32((quint32(2026 - 1980) << 25) | (12u << 21) | (15u << 16) | (10u << 11) | (20u << 5) | 15u);
  EXPECT_EQ(FileDateToDateTimeOrNow(packed), EncodeDateTime(QDate(2026, 12, 15), QTime(10, 20, 30)));
  EXPECT_EQ(FileDateToDateTimeOrNow(0), QDateTimeToDateTime(kNow));  // month 0
}

TEST_F(FileTest, ReadOnlyFlagSaveAndDelete) {
  const QString f = Write("r.txt", "x");
  EXPECT_FALSE(IsFileReadOnly(f));
  ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::ReadOwner));
  EXPECT_TRUE(IsFileReadOnly(f));
  EXPECT_TRUE(ClearReadOnlyFlag(f));
  EXPECT_FALSE(IsFileReadOnly(f));
  EXPECT_FALSE(ClearReadOnlyFlag(Path("missing")));

  EXPECT_TRUE(SaveStringToFile(f, QString::fromUtf8("Grüße\nzwei")));
  // Text is stored as UTF-8 without a byte order mark. The literal is split because the e would
  // otherwise be read as another hex digit of \x9f.
  EXPECT_EQ(Read(f), QByteArray("Gr\xc3\xbc\xc3\x9f" "e\nzwei"));
  EXPECT_FALSE(SaveStringToFile(Path("no/such/x.txt"), "x"));

  // Deleting succeeds when there is nothing to delete, so an empty or missing name counts as done.
  EXPECT_TRUE(SafeDeleteFile(""));
  EXPECT_TRUE(SafeDeleteFile(Path("missing")));
  EXPECT_TRUE(SafeDeleteFile(f));
  EXPECT_FALSE(QFileInfo::exists(f));
  EXPECT_TRUE(FileExistsNonEmptyName(Write("e.txt", "")));
  EXPECT_FALSE(FileExistsNonEmptyName(""));
  EXPECT_EQ(GetFullPath(""), "");
  // Folder a was not created, so the .. is resolved in the text and not on the disk.
  EXPECT_EQ(GetFullPath(Path("a/../e.txt")), Path("e.txt"));
}

TEST_F(FileTest, DeleteFilesByMaskLeavesOthers) {
  Write("one.tmp", "");
  Write("two.TMP", "");
  Write("keep.txt", "");
  EXPECT_TRUE(DeleteFilesByMask(Path(), "*.tmp"));
  EXPECT_FALSE(QFileInfo::exists(Path("one.tmp")));
  EXPECT_FALSE(QFileInfo::exists(Path("two.TMP")));
  EXPECT_TRUE(QFileInfo::exists(Path("keep.txt")));
  // An empty folder or mask is a caller's error and throws, whereas a folder that does not exist
  // only returns false.
  EXPECT_THROW(DeleteFilesByMask("", "*.tmp"), EError);
  EXPECT_THROW(DeleteFilesByMask(Path(), ""), EError);
  EXPECT_FALSE(DeleteFilesByMask(Path("missing"), "*.*"));
}

TEST_F(FileTest, AppendLineRotatesAFileOverItsLimit) {
  qvt::test::ScopedFixedClock clock(kNow);
  const QString log = Path("send.log");
  // The arguments after the line are: start afresh, limit in megabytes, name for the rotated file,
  // and header. The header goes in only when the file begins, so the second call does not repeat
  // it.
  ASSERT_TRUE(AppendLineToFile(log, "first", false, 3, "", "Header"));
  ASSERT_TRUE(AppendLineToFile(log, "second", false, 3, "", "Header"));
  EXPECT_EQ(Read(log), "Header\nfirst\nsecond\n");

  // ASSERT in a lambda leaves only the lambda, not the test. The file closes on return, before the
  // next append looks at its size.
  const auto grow = [&](qint64 size) {
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(size));
  };
  grow(4 * 1024 * 1024);
  ASSERT_TRUE(AppendLineToFile(log, "third", false, 3, "", "Header"));
  EXPECT_EQ(Read(log), "Header\nthird\n");
  // Without a given name the full file takes the day from the fixed clock. It keeps its full size,
  // so the new line went only into the fresh file.
  EXPECT_EQ(QFileInfo(Path("send-2026-12-15.log")).size(), 4 * 1024 * 1024);

  grow(4 * 1024 * 1024);
  ASSERT_TRUE(AppendLineToFile(log, "fourth", false, 3, "", ""));
  EXPECT_EQ(Read(log), "fourth\n");
  // The dated name was already taken by the first rotation, so the second gets _2 and neither old
  // log is lost.
  EXPECT_TRUE(QFileInfo::exists(Path("send-2026-12-15_2.log")));

  // Limits above 10 MB count as 10 MB; 0 never rotates.
  grow(10 * 1024 * 1024 + 1);
  ASSERT_TRUE(AppendLineToFile(log, "fifth", false, 500, "old.log", ""));
  EXPECT_EQ(Read(log), "fifth\n");
  EXPECT_TRUE(QFileInfo::exists(Path("old.log")));
  grow(4 * 1024 * 1024);
  ASSERT_TRUE(AppendLineToFile(log, "sixth", false, 0, "", ""));
  // The six bytes are sixth and its line end, added to the old 4 MB.
  EXPECT_EQ(QFileInfo(log).size(), 4 * 1024 * 1024 + 6);

  ASSERT_TRUE(AppendLineToFile(log, "fresh", true, 0, "", "H"));
  EXPECT_EQ(Read(log), "H\nfresh\n");
  EXPECT_FALSE(AppendLineToFile(Path("no/such/x.log"), "x", false, 0, "", ""));
}

TEST_F(FileTest, ConfirmOverwriteAsksOnlyForExistingFiles) {
  MessageRecorder no(TMessageAnswer::No);
  EXPECT_TRUE(ConfirmOverwrite(Path("new.txt")));
  EXPECT_TRUE(no.texts.isEmpty());
  const QString f = Write("there.txt", "");
  EXPECT_FALSE(ConfirmOverwrite(f));
  ASSERT_EQ(no.texts.size(), 1);
  EXPECT_EQ(no.texts[0], "Are you sure you want to overwrite the file, " + f + "?");
  // This recorder is made while the first still exists, and its answer is the one that counts from
  // here on.
  MessageRecorder yes(TMessageAnswer::Yes);
  EXPECT_TRUE(ConfirmOverwrite(f));
}

TEST(DroppedFiles, FirstLocalFileOnly) {
  QMimeData data;
  data.setUrls({QUrl("https://example.invalid/x"), QUrl::fromLocalFile("/tmp/one.txt"),
                QUrl::fromLocalFile("/tmp/two.txt"), QUrl::fromLocalFile("/tmp/three.txt")});
  QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  event.setAccepted(false);
  // The old entry must vanish: the list is replaced, not extended. The web address is passed over,
  // so the first local file is the second URL.
  QStringList list{"stale"};
  GetDroppedFiles(&event, list);
  EXPECT_EQ(list, QStringList({"/tmp/one.txt"}));
  EXPECT_TRUE(event.isAccepted());
}

TEST(CommandLine, MatchesTheFirstArgumentsIgnoringCase) {
  const QStringList args = QCoreApplication::arguments();
  // A test program started without arguments has nothing to match, so this half is then left out.
  if (args.size() > 1) {
    EXPECT_TRUE(HasCommandLineParam(args[1].toUpper()));
  }
  EXPECT_FALSE(HasCommandLineParam("/no-such-switch"));
  EXPECT_FALSE(HasCommandLineParam(args[0]));  // the program itself is not an argument
}
