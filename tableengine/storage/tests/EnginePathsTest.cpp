/*
 * Exercises the helpers that cut, replace and join parts of file names and paths. Slash and
 * backslash both count as delimiters throughout, whatever the platform, and extensions are
 * compared without regard to case.
 */
#include <gtest/gtest.h>

#include "tableengine/storage/EnginePaths.h"

namespace {

TEST(EnginePaths, ExtensionsAreCutOrReplacedWithoutRegardToCase) {
  EXPECT_EQ(RemoveExtension("members.dat", ""), "members");
  EXPECT_EQ(RemoveExtension("members.DAT", ".dat"), "members");
  EXPECT_EQ(RemoveExtension("members.idx", ".dat"), "members.idx");
  EXPECT_EQ(RemoveExtension("db.v2/members", ""), "db.v2/members");  // no dot after the last delimiter
  EXPECT_EQ(RemoveExtension("db.v2\\members", ""), "db.v2\\members");
  EXPECT_EQ(RemoveExtension("noext", ""), "noext");

  // Outer blanks are trimmed, the old extension is cut if it is there, then the new one is
  // appended. Another extension stays, so "members.old" becomes "members.old.idx".
  EXPECT_EQ(BuildTableFileName(" members.DAT ", ".dat", ".idx"), "members.idx");
  EXPECT_EQ(BuildTableFileName("members", ".dat", ".idx"), "members.idx");
  EXPECT_EQ(BuildTableFileName("members.old", ".dat", ".idx"), "members.old.idx");
  EXPECT_EQ(BuildTableFileNameFromPath("/data/list\\members.dat", ".dat", ".blb"), "members.blb");
}

TEST(EnginePaths, DelimitersAreAddedAndRemoved) {
  EXPECT_EQ(AddTrailingDelimiter(" /data "), "/data/");
  EXPECT_EQ(AddTrailingDelimiter("/data\\"), "/data\\");
  EXPECT_EQ(AddTrailingDelimiter(""), "");
  // The first two calls drop a single delimiter; the PathDelimiters variants below drop the whole
  // run.
  EXPECT_EQ(RemoveTrailingDelimiter("/data//"), "/data/");
  EXPECT_EQ(RemoveLeadingDelimiter("\\/data"), "/data");
  EXPECT_EQ(RemoveTrailingPathDelimiters("/data/\\/"), "/data");
  EXPECT_EQ(RemoveLeadingPathDelimiters("//\\data/"), "data/");
  EXPECT_EQ(StripPathDelimiters("\\/data/x/"), "data/x");
  // Backslashes come out as slashes, and existing slashes stay.
  EXPECT_EQ(SlashesToBackslashes("a\\b/c"), "a/b/c");
  EXPECT_TRUE(IsPathName("a/b"));
  EXPECT_TRUE(IsPathName("a\\b"));
  EXPECT_FALSE(IsPathName("members"));
  EXPECT_TRUE(IsMemoryDatabaseName("\\memory\\"));
  EXPECT_TRUE(IsMemoryDatabaseName("MEMORY"));
  // The whole name has to match, apart from case and outer delimiters; a path that ends in it does
  // not count.
  EXPECT_FALSE(IsMemoryDatabaseName("/data/memory"));
}

}  // namespace
