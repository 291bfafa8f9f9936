/*
 * Builds the list tables in the fixture's empty folder with CreateOrUpgradeTables and compares
 * what lies on disk with the schema from ListTables(). The results are read back as plain files,
 * as tables opened through a new data module, or as the progress lines the fixture recorded. The
 * expected layout comes from the schema itself and so follows a change to it, while the
 * auto-increment values and progress lines are literals that must be adjusted by hand.
 */
#include <QFileInfo>

#include "memberdb/ListTableCreation.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/MemberDbFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

using qvt::test::MemberDbTest;

class ListTableCreationTest : public MemberDbTest {
protected:
  // Opens every list table through the data module and checks its header.
  void ExpectLayout() {
    // The tables below get only the database name MLDB and no folder, so the folder has to be set
    // through the data module first.
    TdmML dm;
    dm.SetDatabaseFolder(Folder());
    for (const TListTableSpec& spec : ListTables()) {
      SCOPED_TRACE(spec.FileName);
      TLORNEXTable table;
      table.SetDatabaseName("MLDB");
      table.SetTableName(spec.FileName);
      ASSERT_TRUE(table.Exists());
      table.Open();
      EXPECT_EQ(table.GetUserMajorVersion(), spec.UserMajorVersion);
      // A failed count ends the helper here, because the loop uses the table's own count to index
      // spec.Fields and could run past its end.
      ASSERT_EQ(table.FieldCount(), int(spec.Fields.size()));
      for (int i = 0; i < table.FieldCount(); ++i) EXPECT_EQ(table.Field(i)->FieldName(), spec.Fields[i].Name);
    }
  }
};

TEST_F(ListTableCreationTest, AnEmptyFolderGetsEveryTableWithItsVersionAndInitialAutoIncrement) {
  CreateOrUpgradeTables(Folder(), QString(), true, false, false, {}, true);
  for (const TListTableSpec& spec : ListTables())
    EXPECT_TRUE(QFileInfo::exists(Folder() + "/" + spec.FileName)) << spec.FileName;
  ExpectLayout();
  TdmML dm;
  dm.SetDatabaseFolder(Folder());
  dm.OpenAllTables();
  EXPECT_EQ(dm.tblMain->GetLastAutoIncValue(), 15000);
  EXPECT_EQ(dm.tblPending->GetLastAutoIncValue(), 15000);
  EXPECT_EQ(dm.tblGroups->GetLastAutoIncValue(), 10);
  EXPECT_EQ(dm.tblCustomFieldList->GetLastAutoIncValue(), 10);
  EXPECT_EQ(dm.tblHistory->GetLastAutoIncValue(), 0);
}

TEST_F(ListTableCreationTest, RunningAgainKeepsTheLayoutTheRecordsAndTheAutoIncrementValue) {
  CreateOrUpgradeTables(Folder(), QString(), true, false, false, {}, true);
  {
    TdmML dm;
    dm.SetDatabaseFolder(Folder());
    dm.tblMain->Open();
    for (const char* email : {"a@example.org", "b@example.org"}) {
      dm.tblMain->Append();
      dm.tblMain->FieldByName("Email")->SetAsString(email);
      dm.tblMain->Post();
    }
  }
  // The second run works on a folder that already holds two members, with other flags than the
  // first.
  CreateOrUpgradeTables(Folder(), QString(), true, true, true, {}, false);
  ExpectLayout();
  TdmML dm;
  dm.SetDatabaseFolder(Folder());
  dm.tblMain->Open();
  // Two posts after the initial 15000 give 15002, so a run that reset the counter to its initial
  // value would show up here.
  EXPECT_EQ(dm.tblMain->GetLastAutoIncValue(), 15002);
  EXPECT_EQ(dm.tblMain->RecordCount(), 2);
  dm.tblMain->First();
  EXPECT_EQ(dm.tblMain->FieldByName("Index")->AsInteger(), 15001);  // the first member gets an ID above 15000
  EXPECT_EQ(dm.tblMain->FieldByName("Email")->AsString(), "a@example.org");
}

TEST_F(ListTableCreationTest, ASelectionBuildsOnlyItsTablesWhileTheProgressPassesEveryLabel) {
  CreateOrUpgradeTables(Folder(), QString(), false, true, false, {0}, true);
  for (const TListTableSpec& spec : ListTables())
    EXPECT_EQ(QFileInfo::exists(Folder() + "/" + spec.FileName), spec.Number == 0) << spec.FileName;
  // One line per table is reported although only table 0 is built. The thirteen lines end at
  // position 14, and the sixth still stands at 6, so one position is passed over after it.
  ASSERT_EQ(progress.size(), 13);
  EXPECT_EQ(progress.first(), "Upgrading Database|Updating table: History|1/27");
  EXPECT_EQ(progress[5], "Upgrading Database|Updating table: Members|6/27");
  EXPECT_EQ(progress.last(), "Upgrading Database|Updating table: Blocked Addresses|14/27");
}

}  // namespace
