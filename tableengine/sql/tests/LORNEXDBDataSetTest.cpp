/*
 * Checks how long a dataset holds on to its database and what happens when either side lets go. A
 * dataset records named uses of its database, connects at the first one and disconnects at the
 * last. While one is held, the database name cannot be changed to another, and closing the
 * database closes the datasets on it.
 */
#include <gtest/gtest.h>

#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

TEST_F(TableTest, TheDatabaseIsHeldWhileTheDatasetNeedsIt) {
  // Without this the session could keep the database after its last use, and the lookups that
  // expect nullptr would fail.
  GetDefaultSession()->SetKeepConnections(false);
  auto table = CreateMembers();
  EXPECT_EQ(GetDefaultSession()->FindDatabase(FolderName()), nullptr);
  table->Open();
  TLORNEXDatabase* database = GetDefaultSession()->FindDatabase(FolderName());
  ASSERT_NE(database, nullptr);
  EXPECT_EQ(table->Database(), database);
  EXPECT_EQ(database->DataSetCount(), 1);
  EXPECT_EQ(DatabaseErrorOf([&] { table->SetDatabaseName(QStringLiteral("Other")); }),
            "Cannot perform this operation on an open dataset");
  table->SetDatabaseName(FolderName());  // the same name: nothing happens
  table->Close();
  EXPECT_EQ(table->Database(), nullptr);
  EXPECT_EQ(GetDefaultSession()->FindDatabase(FolderName()), nullptr);
}

// SetDatabaseUse returns whether the use was held before the call. Setting duTableOperation twice
// gives false and then true, and one release is enough to end it. The database counts this dataset
// once, however many uses it holds, so adding duFieldList leaves UseCount unchanged.
TEST_F(TableTest, UsesAreCountedOnceEachAndReleasedAtTheLast) {
  auto table = NewTable();
  EXPECT_FALSE(table->SetDatabaseUse(duTableOperation, true));
  TLORNEXDatabase* database = table->Database();
  ASSERT_NE(database, nullptr);
  const int uses = database->UseCount();
  EXPECT_TRUE(table->SetDatabaseUse(duTableOperation, true));
  EXPECT_FALSE(table->SetDatabaseUse(duFieldList, true));
  EXPECT_EQ(database->UseCount(), uses);
  EXPECT_EQ(database->DataSetCount(), 1);
  EXPECT_FALSE(table->SetDatabaseUse(duIndexList, false));  // not held: nothing
  EXPECT_EQ(DatabaseErrorOf([&] { table->SetDatabaseName(QStringLiteral("Other")); }),
            "Cannot perform this operation on an open database");
  EXPECT_TRUE(table->SetDatabaseUse(duTableOperation, false));
  EXPECT_EQ(table->Database(), database);
  EXPECT_TRUE(table->SetDatabaseUse(duFieldList, false));
  EXPECT_EQ(table->Database(), nullptr);
  EXPECT_EQ(database->DataSetCount(), 0);
  EXPECT_EQ(database->UseCount(), uses - 1);
}

TEST_F(TableTest, AnUnknownSessionConnectsNothing) {
  auto table = NewTable();
  table->SetSessionName(QStringLiteral("Nobody"));
  EXPECT_EQ(DatabaseErrorOf([&] { table->SetDatabaseUse(duOpen, true); }), "Session name 'Nobody' is not valid");
  // The failed connection must not leave duOpen recorded, or the dataset would count as holding a
  // database it never got.
  EXPECT_EQ(table->DatabaseUses(), 0);
}

TEST_F(TableTest, ADisconnectingDatabaseClosesItsDatasets) {
  // An explicit Close of the database must close both tables whether or not the session keeps
  // connections. Each round uses its own table name, so the second creates a new table.
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    GetDefaultSession()->SetKeepConnections(keep);
    auto table = CreateMembers(keep ? QStringLiteral("Kept") : QStringLiteral("Dropped"));
    table->Open();
    auto other = NewTable(table->TableName());
    other->Open();
    table->Database()->Close();
    EXPECT_FALSE(table->Active());
    EXPECT_FALSE(other->Active());
    EXPECT_EQ(table->DatabaseUses(), 0);
  }
}

}  // namespace
}  // namespace qvt::test
