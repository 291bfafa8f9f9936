#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <stdlib.h>
#include <vector>

#include "platform/AtomicFile.h"
#include "testsupport/TempDir.h"

namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesContentAndKeepsOrSetsTheMode) {
  qvt::test::TempDir dir;
  const std::string file = dir.file("a.cfg");
  const QString name = QString::fromStdString(file);
  ASSERT_TRUE(WriteFileAtomically(name, "first", false));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteFileAtomically(name, "second", false));
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("second"));
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteFileAtomically(name, "secret", true));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AtomicFile, FailureLeavesNothingBehind) {
  qvt::test::TempDir dir;
  EXPECT_FALSE(WriteFileAtomically(QString::fromStdString(dir.file("missing/x")), "x", false));
  // A folder in the way: the rename fails and the temporary file is removed.
  fs::create_directories(dir.path() / "busy" / "inner");
  EXPECT_FALSE(WriteFileAtomically(QString::fromStdString(dir.file("busy")), "x", false));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

namespace {

void Write(const std::string& File, const QByteArray& Data) { ASSERT_TRUE(WriteFileAtomically(QString::fromStdString(File), Data, false)); }

QByteArray Read(const std::string& File) {
  QFile f(QString::fromStdString(File));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

}  // namespace

// Within a folder's file system and, through a memory file system, across
// two: a free name is taken, a taken one never replaced.
TEST(AtomicFile, MoveNeverReplaces) {
  qvt::test::TempDir dir;
  std::vector<std::string> targets{dir.file("in")};
  std::string shm = "/dev/shm/qvt-test-XXXXXX";
  const bool otherDevice = ::mkdtemp(shm.data()) != nullptr;
  if (otherDevice) targets.push_back(shm);
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    fs::create_directories(target);
    const QString source = QString::fromStdString(dir.file("new.txt"));
    const QString dest = QString::fromStdString(target + "/a.txt");
    Write(dir.file("new.txt"), "new");
    Write(target + "/a.txt", "old");
    EXPECT_EQ(MoveFileNoReplace(source, dest), TNoReplaceMove::Exists);
    EXPECT_EQ(Read(target + "/a.txt"), "old");
    EXPECT_EQ(Read(dir.file("new.txt")), "new");
    const QString free = QString::fromStdString(target + "/b.txt");
    EXPECT_EQ(MoveFileNoReplace(source, free), TNoReplaceMove::Moved);
    EXPECT_EQ(Read(target + "/b.txt"), "new");
    EXPECT_FALSE(fs::exists(dir.file("new.txt")));
    EXPECT_EQ(MoveFileNoReplace(source, QString::fromStdString(target + "/c.txt")), TNoReplaceMove::Failed);
    // Nothing but the two files: no copy left under a temporary name.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 2);
  }
  if (otherDevice) fs::remove_all(shm);
}
