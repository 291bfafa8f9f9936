#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "dialogs/CachedDoubleStringList.h"
#include "foundation/TextFiles.h"
#include "testsupport/TempDir.h"

namespace {

class CachedDoubleStringListTest : public ::testing::Test {
protected:
  QString Folder() const { return QString::fromStdString(fDir.path().string()); }
  QString FileText() const { return ReadTextFile(Folder() + "/~ImgeDim.che"); }
  qvt::test::TempDir fDir;
};

TEST_F(CachedDoubleStringListTest, MemoryLimitDropsTheOldestPairWhileTheFileStillAnswers) {
  TCachedDoubleStringList cache;
  cache.SetCacheDirectory("  " + Folder() + "  ");
  EXPECT_EQ(cache.CacheDirectory(), Folder() + "/");
  cache.MemoryCacheCount = 2;
  EXPECT_TRUE(cache.Store("First", "1"));
  EXPECT_TRUE(cache.Store("Second", "2"));
  EXPECT_TRUE(cache.Store("Third", "3"));
  EXPECT_EQ(cache.Count(), 2);
  EXPECT_EQ(cache.Lookup("FIRST"), "1");  // from the file
  EXPECT_EQ(cache.Lookup("third"), "3");
  // Without the file only memory answers: the first pair is gone from it.
  ASSERT_TRUE(QFile::remove(Folder() + "/~ImgeDim.che"));
  EXPECT_EQ(cache.Lookup("First"), "");
  EXPECT_EQ(cache.Lookup("Second"), "2");
  EXPECT_EQ(cache.Lookup("Third"), "3");
}

TEST_F(CachedDoubleStringListTest, EmptyValueRemovesThePairAndStillWritesTheFile) {
  TCachedDoubleStringList cache;
  cache.SetCacheDirectory(Folder());
  cache.Store("Kept", "value");
  cache.Store("kept", "");
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(cache.Lookup("Kept"), "");
  cache.Store("Unknown", "");
  EXPECT_EQ(cache.Count(), 0);
  const QString text = FileText();
  EXPECT_TRUE(text.contains("[Dimensions_Cache]")) << text.toStdString();
  EXPECT_TRUE(text.contains("Unknown=\n")) << text.toStdString();
  EXPECT_FALSE(text.contains("=value")) << text.toStdString();
}

TEST_F(CachedDoubleStringListTest, WithoutADirectoryPairsLiveInMemoryWithoutLimit) {
  TCachedDoubleStringList cache;
  cache.MemoryCacheCount = 1;
  cache.Store("a@example.com", " (Removed 1/2/2026)");
  cache.Store("b@example.com", "two");
  cache.Store("A@EXAMPLE.COM", "replaced");
  EXPECT_EQ(cache.Count(), 2);
  EXPECT_EQ(cache.Lookup("a@Example.com"), "replaced");
  EXPECT_EQ(cache.Lookup("b@example.com"), "two");
  EXPECT_TRUE(QDir(Folder()).isEmpty());
}

TEST_F(CachedDoubleStringListTest, AFileThatCannotBeWrittenIsReported) {
  TCachedDoubleStringList cache;
  cache.SetCacheDirectory(Folder() + "/missing/deeper");
  EXPECT_FALSE(cache.Store("Key", "value"));
  EXPECT_EQ(cache.Lookup("Key"), "value");
}

}  // namespace
