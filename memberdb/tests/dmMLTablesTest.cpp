/*
 * Checks how TdmML handles the list's tables as a group: opening, flushing, closing and repairing
 * them in a fixed order, and turning each table's own progress into one overall percentage. It
 * also covers the repair of a damaged table on opening and the engine settings the databases need.
 * Several tests harm the files on disk first, so no open TdmML may hold them at that moment.
 */
#include <QFile>

#include "foundation/Exceptions.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/TableProgress.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/MemberDbFixture.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

using qvt::test::MemberDbTest;

// A table's percentage is scaled to its share and added to the shares before it, then rounded.
// tblMain therefore ends at 19, and tblGroups at half of its own work stands at 20. The bar
// reaches 100 only when tblDBLog_Legacy is complete.
TEST(TableProgress, EachTableAdvancesTheBarWithinItsShareOf515) {
  struct Case {
    const char* Component;
    int PercentDone;
    int Expected;
  } cases[] = {
      {"tblMain", 0, 0},           {"tblMain", 50, 10},           {"tblMain", 100, 19},
      {"tblGroups", 50, 20},       {"tblHistory", 50, 55},        {"tblAssignedCustomFields", 100, 99},
      {"tblDBLog_Legacy", 50, 99}, {"tblDBLog_Legacy", 100, 100}, {"tblBlockedAddresses", 0, 99},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TableProgressPercent(c.Component, c.PercentDone), c.Expected) << c.Component << " " << c.PercentDone;
}

// The file name is matched without regard to case, and one that has no display name is returned
// unchanged.
TEST(TableProgress, DisplayNamesOfTheListTables) {
  EXPECT_EQ(TableDisplayName("qvt_main.dat"), "Members Table");
  EXPECT_EQ(TableDisplayName("QVT_CUST.DAT"), "Additional Fields Table");
  EXPECT_EQ(TableDisplayName("qvt_clnk.dat"), "Custom Fields Table");
  EXPECT_EQ(TableDisplayName("qvt_log.dat"), "qvt_log.dat");
}

class dmMLTablesTest : public MemberDbTest {
protected:
  void SetUp() override {
    MemberDbTest::SetUp();
    CreateOrUpgradeTables(Folder(), QString(), true, false, false, {}, true);
    progress.clear();
  }
};

TEST_F(dmMLTablesTest, OpenAndCloseAllTablesReachTheSixteenComponents) {
  TdmML dm;
  dm.SetDatabaseFolder(Folder());
  ASSERT_EQ(dm.AllTables().size(), 16u);
  dm.OpenAllTables();
  for (TLORNEXTable* table : dm.AllTables()) EXPECT_TRUE(table->Active()) << table->Name().toStdString();
  // This component is not among the sixteen, so the pass leaves it closed.
  EXPECT_FALSE(dm.tblLinks_Display->Active());
  dm.FlushAllTables();
  dm.CloseAllTables();
  for (TLORNEXTable* table : dm.AllTables()) EXPECT_FALSE(table->Active()) << table->Name().toStdString();
}

// The pass stops at the first failing table and raises the error again with the action number in
// front. It does not close what it had opened, so the caller is left with some tables open and has
// to deal with them.
TEST_F(dmMLTablesTest, AFailureIsRaisedAgainWithTheActionNumber) {
  QFile::remove(Folder() + "/qvt_link.dat");
  TdmML dm;
  dm.SetDatabaseFolder(Folder());
  try {
    dm.OpenAllTables();
    FAIL() << "opened without the membership table";
  } catch (const EError& e) {
    EXPECT_TRUE(e.MessageText().startsWith("Error on action (1): ")) << e.Message();
  }
  EXPECT_TRUE(dm.tblMain->Active());
  EXPECT_TRUE(dm.tblGroups->Active());
  EXPECT_FALSE(dm.tblSendTasks->Active());  // the tables after the failing one stay untouched
}

TEST_F(dmMLTablesTest, CancellingARepairPassLeavesTheRemainingTablesUntouched) {
  TdmML dm;
  dm.SetDatabaseFolder(Folder());
  MainWindowServices().ShowProgress = [this](const QString&, const QString& text, int, int, bool, bool) {
    progress << text;
    cancelled = true;  // the user presses Cancel during the first table
    return false;
  };
  // Repair looks at the cancel between tables: the Members table is the only one that reports
  // progress, and no other is started.
  dm.RepairAllTables();
  ASSERT_FALSE(progress.isEmpty());
  for (const QString& line : progress) EXPECT_TRUE(line.startsWith("Repairing Members Table: ")) << line.toStdString();
}

TEST_F(dmMLTablesTest, ADamagedTableIsRepairedOnceAndOpened) {
  {
    TdmML dm;
    dm.SetDatabaseFolder(Folder());
    dm.tblGroups->Open();
    for (int i = 0; i < 30; ++i) {
      dm.tblGroups->Append();
      dm.tblGroups->FieldByName("Group")->SetAsString(QStringLiteral("Group %1").arg(i));
      dm.tblGroups->Post();
    }
  }
  QFile index(Folder() + "/qvt_grps.idx");
  ASSERT_TRUE(index.open(QIODevice::ReadWrite));
  // Overwrites bytes 4096 to 8191 of the index and leaves the data file alone, so the repair can
  // rebuild the index and all 30 rows come back.
  ASSERT_TRUE(index.seek(4096));
  ASSERT_EQ(index.write(QByteArray(4096, char(0x5a))), 4096);
  index.close();
  int hidden = 0;
  MainWindowServices().HideProgress = [&](bool) { ++hidden; };
  TdmML dm;
  dm.SetDatabaseFolder(Folder());
  dm.OpenTableRepairing(*dm.tblGroups);
  EXPECT_TRUE(dm.tblGroups->Active());
  EXPECT_EQ(dm.tblGroups->RecordCount(), 30);
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.first(), "Repairing Table|Repairing qvt_grps.dat|0/100");
  EXPECT_EQ(hidden, 1);
}

// A missing file raises an error that is not in the list of damage codes. It goes straight to the
// caller, and no repair progress appears.
TEST_F(dmMLTablesTest, AnErrorThatIsNoDamageIsNotRepaired) {
  QFile::remove(Folder() + "/qvt_grps.dat");
  TdmML dm;
  dm.SetDatabaseFolder(Folder());
  EXPECT_THROW(dm.OpenTableRepairing(*dm.tblGroups), std::exception);
  EXPECT_TRUE(progress.isEmpty());
}

// The cancel is already set when the pass begins, yet all tables are opened. Stopping halfway
// would leave the program with only some of them.
TEST_F(dmMLTablesTest, CancellingOtherActionsDoesNotStopThePass) {
  TdmML dm;
  dm.SetDatabaseFolder(Folder());
  cancelled = true;
  dm.ForAllTables(TdmML::taOpen, false);
  for (TLORNEXTable* table : dm.AllTables()) EXPECT_TRUE(table->Active()) << table->Name().toStdString();
}

// The bar takes the middle of the table's share, whatever percentage is passed: 55 for history and
// 10 for members. The percentage goes into the text, and only for the rebuilding step, so the 70
// of "Copying" is not shown.
TEST_F(dmMLTablesTest, UpgradeProgressShowsTheTablesMidpointAndARebuildingPercentage) {
  TdmML dm;
  dm.MLTableUpgradeProgress(dm.tblHistory.get(), "Rebuilding indexes", 40);
  dm.MLTableUpgradeProgress(dm.tblMain.get(), "Copying", 70);
  EXPECT_EQ(progress, QStringList({"Updating Database|Updating History Table: Rebuilding indexes - 40%|55/100",
                                   "Updating Database|Updating Members Table: Copying|10/100"}));
}

TEST_F(MemberDbTest, TheEngineIsSetUpForTheProgramsDatabases) {
  // The engine is shared, so its settings are made before any table is created or opened. The lock
  // file name, for example, takes effect when a table is opened below.
  TdmML::SetUpEngine();
  EXPECT_EQ(GetEngine()->LockFileName(), "qvt_lock.lck");
  EXPECT_TRUE(GetEngine()->LargeFileSupport());
  EXPECT_EQ(GetEngine()->Extension(TLORNEXEngine::exDataTemp), ".dtm");
  EXPECT_EQ(GetEngine()->Extension(TLORNEXEngine::exIndexTemp), ".itm");
  EXPECT_EQ(GetEngine()->Extension(TLORNEXEngine::exBlobTemp), ".btm");
  EXPECT_EQ(GetEngine()->MaxTableDataBufferSize(), TdmML::kTableCacheBytes);
  CreateOrUpgradeTables(Folder(), QString(), true, false, false, {0}, true);
  TdmML dm;
  dm.SetDatabaseFolder(Folder());
  dm.tblMain->Open();
  EXPECT_TRUE(QFile::exists(Folder() + "/qvt_lock.lck"));
}

TEST(dmML, DamagedFileCodesAreTheOnesRepairedOnOpen) {
  // The codes are matched one by one and not as a range: 8961 counts as damage, but its neighbour
  // 8960 does not.
  for (const int code : {8711, 8961, 8962, 8963, 8965, 9217, 9218, 9998, 10023, 10029})
    EXPECT_TRUE(TdmML::IsDamagedTableError(code)) << code;
  for (const int code : {9729, 10498, 11013, 8960}) EXPECT_FALSE(TdmML::IsDamagedTableError(code)) << code;
}

}  // namespace
