/*
 * Checks how a database folder is found, described and remembered, using plain text files in a
 * temporary directory and no table engine. The information tests write qvt_info.ddt through the
 * code or by hand and read it back, since the stored keys matter as much as the returned
 * properties. The recent list is tested in memory first, then through a save and load.
 */
#include <gtest/gtest.h>

#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/TextFiles.h"
#include "memberdb/DatabaseInformation.h"
#include "memberdb/RecentDatabases.h"
#include "testsupport/TempDir.h"

namespace {

// Ends in a slash because the tests append file names directly. Only the path is returned, so Dir
// must outlive its use.
QString PathOf(const qvt::test::TempDir& Dir) { return QString::fromStdString(Dir.path().string()) + "/"; }

TEST(ResolveDatabaseFolder, DefaultFormsNameTheUserDataFolder) {
  const QString Default = GetProductUserFolder() + "DB/";
  // Blank input, either kind of slash, the percent form, letter case and outer spaces all lead to
  // the same default folder.
  for (const char* Path : {"", "DB", "%DB%", " %db% ", "/DB/", "\\DB\\", "  "})
    EXPECT_EQ(ResolveDatabaseFolder(QString::fromLatin1(Path)), Default) << Path;
  EXPECT_EQ(ResolveDatabaseFolder("/srv/lists/club"), "/srv/lists/club/");
  // A name that merely begins with DB is an ordinary path, and a closing slash already there is
  // not doubled.
  EXPECT_EQ(ResolveDatabaseFolder("/srv/lists/DBX/"), "/srv/lists/DBX/");
  // The colon is dropped from the list name, so "My: List" becomes the folder "My List".
  EXPECT_EQ(DefaultDatabasePath("My: List"), GetProductUserFolder() + "My List/");
}

TEST(DatabaseInformation, MissingFileReadsAsNewDatabaseWithDefaults) {
  qvt::test::TempDir Dir;
  TDatabaseProperties P = ReadDatabaseInformation(PathOf(Dir), QString());
  EXPECT_EQ(P.DatabaseName, "My Mailing List");
  EXPECT_TRUE(P.NewDatabase);
  EXPECT_EQ(P.DBRecords, 0);
  EXPECT_GT(P.CreateDate, 0);
  EXPECT_EQ(P.LastMessageSentDate, 0);
  // The argument is used when no name is stored. That it still applies on this second read shows
  // that the first read stored no name.
  EXPECT_EQ(ReadDatabaseInformation(PathOf(Dir), "Club").DatabaseName, "Club");
}

TEST(DatabaseInformation, SavesCountEditsKeepCreateDateAndMaximum) {
  qvt::test::TempDir Dir;
  const QString Folder = PathOf(Dir);
  TDatabaseProperties P;
  P.DatabaseName = "Club";
  P.DBRecords = 50;
  P.UniqueRecords = 40;
  P.Groups = 3;
  P.HideNoGroupsWarning = true;
  P.ContainsExampleEntry = true;
  WriteDatabaseInformation(Folder, P, "/cfg/");
  // Read between the two writes, so the later comparison shows that the second write kept the date
  // of the first.
  const QString Created = TMemIniFile(Folder + "qvt_info.ddt").ReadString("Information", "CreateDate", "");
  P.DBRecords = 20;
  WriteDatabaseInformation(Folder, P, "/cfg/");

  TMemIniFile Ini(Folder + "qvt_info.ddt");
  EXPECT_EQ(Ini.ReadString("Information", "EditCount", ""), "2");
  EXPECT_EQ(Ini.ReadString("Information", "CreateDate", ""), Created);
  // The second write lowers the records from 50 to 20; the maximum keeps the larger value while
  // DBRecords follows the current one.
  EXPECT_EQ(Ini.ReadString("Information", "DBRecordsMax", ""), "50");
  EXPECT_EQ(Ini.ReadString("Information", "DBRecords", ""), "20");
  EXPECT_EQ(Ini.ReadString("Information", "DBVersion", ""), "1802");
  EXPECT_EQ(Ini.ReadString("Information", "SettingsPath", ""), "/cfg/");

  // "Other" is only a fallback, and the stored name "Club" wins over it.
  const TDatabaseProperties R = ReadDatabaseInformation(Folder, "Other");
  EXPECT_EQ(R.DatabaseName, "Club");
  EXPECT_EQ(R.DBRecords, 20);
  EXPECT_EQ(R.UniqueRecords, 40);
  EXPECT_EQ(R.Groups, 3);
  EXPECT_FALSE(R.NewDatabase);
  EXPECT_TRUE(R.HideNoGroupsWarning);
  EXPECT_TRUE(R.ContainsExampleEntry);  // read back from the key it is written to
  EXPECT_EQ(ReadDatabaseName(Folder), "Club");
}

TEST(DatabaseInformation, ExampleFlagFallsBackToTheOlderKey) {
  qvt::test::TempDir Dir;
  const QString Folder = PathOf(Dir);
  ASSERT_TRUE(WriteTextFile(Folder + "qvt_info.ddt",
                            "[Information]\nDBRecords=5\nUniqueRecords=0\nDBContainsExampleRecords=Yes\n"));
  const TDatabaseProperties P = ReadDatabaseInformation(Folder, QString());
  EXPECT_TRUE(P.ContainsExampleEntry);
  EXPECT_TRUE(P.NewDatabase);  // zero unique records
  ASSERT_TRUE(WriteTextFile(Folder + "qvt_info.ddt",
                            "[Information]\nContainsExampleEntry=False\nDBContainsExampleRecords=True\n"));
  // The newer key decides as soon as it is present, even with False against a True in the older
  // one. The older key counts only when the newer is absent, as in the first file, where "Yes" is
  // read as true.
  EXPECT_FALSE(ReadDatabaseInformation(Folder, QString()).ContainsExampleEntry);
}

TEST(RecentDatabases, MostRecentFirstEachOnceAtMostTen) {
  TRecentDatabases Recent;
  // An empty path is ignored and takes no place in the list.
  Recent.Add("");
  EXPECT_TRUE(Recent.Items().isEmpty());
  for (int I = 0; I < 12; ++I) Recent.Add(QStringLiteral("/db/%1/").arg(I));
  // After twelve additions the list runs from 11 down to 2, with 0 and 1 pushed out. Adding 5
  // again moves it to the front, giving 5, 11, 10 and so on, still ten entries.
  Recent.Add("/db/5/");
  ASSERT_EQ(Recent.Items().size(), TRecentDatabases::MaxEntries);
  EXPECT_EQ(Recent.Items().front(), "/db/5/");
  EXPECT_EQ(Recent.Items().count("/db/5/"), 1);
  EXPECT_EQ(Recent.Items()[1], "/db/11/");
  EXPECT_FALSE(Recent.Items().contains("/db/1/"));
}

TEST(RecentDatabases, SaveLoadAndInvalidEntries) {
  qvt::test::TempDir Dir;
  const QString Root = PathOf(Dir);
  // A one-byte file of this name is enough to make Root count as valid; its content is not
  // examined here.
  ASSERT_TRUE(WriteTextFile(Root + "qvt_main.dat", "x"));
  TRecentDatabases Recent;
  Recent.Add(Root + "gone/");
  Recent.Add(Root);
  Recent.Add(Root + "gone2/");
  ASSERT_TRUE(Recent.Save(Root + "Recent.txt"));

  TRecentDatabases Loaded;
  Loaded.Load(Root + "Recent.txt");
  EXPECT_EQ(Loaded.Items(), Recent.Items());
  // The loaded order is gone2, Root, gone. Loading keeps the dead entries, so FirstValid has to
  // skip gone2, and RemoveInvalid later drops both.
  EXPECT_EQ(Loaded.FirstValid(), Root);
  Loaded.RemoveInvalid();
  EXPECT_EQ(Loaded.Items(), QStringList{Root});
  // Save does not create the missing folder but reports the failure by returning false.
  EXPECT_FALSE(Recent.Save(Root + "missing/Recent.txt"));
}

}  // namespace
