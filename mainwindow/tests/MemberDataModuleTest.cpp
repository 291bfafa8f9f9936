/*
 * Checks how command line words become database switches: letter case doesn't matter, but the
 * position of a word and, for the folder switch, the content of the folder do.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "foundation/TextFiles.h"
#include "mainwindow/MemberDataModule.h"
#include "memberdb/DatabaseOpenHooks.h"
#include "testsupport/TempDir.h"

namespace {

TEST(DatabaseSwitchesFromParams, EachSwitchInItsPlaces) {
  qvt::test::TempDir dir;
  const QString list = QString::fromStdString(dir.file("list"));
  QDir().mkpath(list);
  // The folder counts as a database through the presence of this file; its content is just a
  // placeholder.
  ASSERT_TRUE(WriteTextFile(list + "/qvt_main.dat", "x"));
  const QString empty = QString::fromStdString(dir.file("empty"));

  TDatabaseSwitches s = DatabaseSwitchesFromParams({"QvtDesk", "/repair", "/Optimize", "/REBUILD", "/share",
                                                    "/OwnSettings"});
  EXPECT_TRUE(s.Repair && s.Optimize && s.Rebuild && s.Share && s.OwnSettings);
  EXPECT_FALSE(s.CheckDB);
  EXPECT_TRUE(s.DatabaseFolder.isEmpty());

  // The check switch is accepted as third word after the program name and ignored as fourth.
  EXPECT_TRUE(DatabaseSwitchesFromParams({"QvtDesk", "a", "b", "/CHECKDB"}).CheckDB);
  EXPECT_FALSE(DatabaseSwitchesFromParams({"QvtDesk", "a", "b", "c", "/CHECKDB"}).CheckDB);
  EXPECT_EQ(DatabaseSwitchesFromParams({"QvtDesk", "/C", "/db:" + list}).DatabaseFolder, list);
  // The folder switch is likewise ignored in fourth place, even though this folder does hold a
  // database.
  EXPECT_TRUE(DatabaseSwitchesFromParams({"QvtDesk", "a", "b", "c", "/DB:" + list}).DatabaseFolder.isEmpty());
  // A folder without a database names none.
  EXPECT_TRUE(DatabaseSwitchesFromParams({"QvtDesk", "/DB:" + empty}).DatabaseFolder.isEmpty());
  const TDatabaseSwitches none = DatabaseSwitchesFromParams({"QvtDesk"});
  EXPECT_FALSE(none.Repair || none.Optimize || none.Rebuild || none.Share || none.OwnSettings || none.CheckDB);
}

}  // namespace
