#include <QFileInfo>

#include "memberdb/ListTable.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/MemberDbFixture.h"
#include "tableengine/cursor/DataCursor.h"

namespace {

using qvt::test::MemberDbTest;

class ListTableCreationTest : public MemberDbTest {
protected:
  // Opens every list table through the data module and checks its header.
  void ExpectLayout() {
    TdmML dm;
    dm.SetDatabaseFolder(Folder());
    for (const TListTableSpec& spec : ListTables()) {
      SCOPED_TRACE(spec.FileName);
      TListTable table(dm.DBML.get(), "t", spec.FileName);
      ASSERT_TRUE(table.Exists());
      table.Open();
      EXPECT_EQ(table.GetUserMajorVersion(), spec.UserMajorVersion);
      EXPECT_EQ(table.Cursor()->GetFieldCount(), spec.Fields.size());
      EXPECT_EQ(table.Cursor()->GetFieldDesc(2).Name(), spec.Fields[1].Name);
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

TEST_F(ListTableCreationTest, RunningAgainKeepsTheLayoutAndTheAutoIncrementValues) {
  CreateOrUpgradeTables(Folder(), QString(), true, false, false, {}, true);
  {
    TdmML dm;
    dm.SetDatabaseFolder(Folder());
    dm.tblMain->SetExclusive(true);
    dm.tblMain->Open();
    dm.tblMain->Cursor()->SetLastAutoIncValue(15042);
  }
  CreateOrUpgradeTables(Folder(), QString(), true, true, true, {}, false);
  ExpectLayout();
  TdmML dm;
  dm.SetDatabaseFolder(Folder());
  dm.tblMain->Open();
  EXPECT_EQ(dm.tblMain->GetLastAutoIncValue(), 15042);
}

TEST_F(ListTableCreationTest, ASelectionBuildsOnlyItsTablesWhileTheProgressPassesEveryLabel) {
  CreateOrUpgradeTables(Folder(), QString(), false, true, false, {0}, true);
  for (const TListTableSpec& spec : ListTables())
    EXPECT_EQ(QFileInfo::exists(Folder() + "/" + spec.FileName), spec.Number == 0) << spec.FileName;
  ASSERT_EQ(progress.size(), 13);
  EXPECT_EQ(progress.first(), "Upgrading Database|Updating table: History|1/27");
  EXPECT_EQ(progress[5], "Upgrading Database|Updating table: Members|6/27");
  EXPECT_EQ(progress.last(), "Upgrading Database|Updating table: Blocked Addresses|14/27");
}

}  // namespace
