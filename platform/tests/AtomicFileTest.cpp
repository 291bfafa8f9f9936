#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>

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
