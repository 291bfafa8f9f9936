/*
 * Checks that deleting a record releases its lock, both for SQL deletes under different lock
 * protocols and transactions and for a cursor that locked the record first. After each delete the
 * fixture's own open table appends two records and edits the first, which would fail if a reused
 * slot were still locked.
 */
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <vector>

#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

// A record deleted through SQL or a cursor leaves no lock on its slot: the
// records appended into reused slots afterwards can be edited.
class DeletedRecordLocksTest : public TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    // The database is opened first because the table and the queries find it by the name TestDB.
    fDatabase = Database();
    auto links = NewTable(QStringLiteral("Links"));
    links->SetDatabaseName(QStringLiteral("TestDB"));
    links->FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
    links->FieldDefs().Add(QStringLiteral("Name"), ftString, 40);
    links->FieldDefs().Add(QStringLiteral("Grp"), ftInteger);
    links->IndexDefs().Add(QString(), QStringLiteral("ID"), ixPrimary | ixUnique);
    links->CreateTable();
    fTable = std::move(links);
    fTable->Open();
    for (int id = 1; id <= 3; ++id) AppendMember(*fTable, id, QStringLiteral("Row%1").arg(id), 1);
  }
  void TearDown() override {
    // The table is freed before the base class tears down what it was opened on.
    fTable.reset();
    TableTest::TearDown();
  }

  void Run(const QString& sql) {
    TLORNEXQuery query;
    query.SetDatabaseName(QStringLiteral("TestDB"));
    query.SetSQLText(sql);
    query.ExecSQL();
    query.Close();
  }

  // Appends the records id and id + 1, then edits and posts the first.
  void AppendTwoAndEditFirst(int id) {
    // The delete went through another query or cursor, so the table is refreshed before it
    // appends.
    fTable->Refresh();
    AppendMember(*fTable, id, QStringLiteral("New%1").arg(id), 2);
    AppendMember(*fTable, id + 1, QStringLiteral("New%1").arg(id + 1), 2);
    // A failed ASSERT leaves only this method, so a caller with more steps must test
    // HasFatalFailure itself.
    ASSERT_TRUE(fTable->Locate(QStringLiteral("ID"), id, 0));
    fTable->Edit();
    fTable->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Edited"));
    fTable->Post();
    ASSERT_TRUE(fTable->Locate(QStringLiteral("ID"), id, 0));
    EXPECT_EQ(Text(*fTable, "Name"), QStringLiteral("Edited"));
  }

  TLORNEXDatabase* fDatabase = nullptr;
  std::unique_ptr<TLORNEXTable> fTable;
};

TEST_F(DeletedRecordLocksTest, SqlDeleteLeavesNoRecordLocked) {
  struct Case {
    const char* name;
    const char* sql;
    bool optimistic;
    bool outerTransaction;
  };
  // The first three cases each delete a different starting row. The last one then finds the six
  // rows appended since: 10, 11, 20, 21, 30 and 31.
  const Case cases[] = {
      {"one row", "DELETE FROM Links WHERE ID = 2", false, false},
      {"optimistic protocol", "DELETE FROM Links WHERE ID = 1", true, false},
      {"caller's transaction", "DELETE FROM Links WHERE ID = 3", false, true},
      {"every row", "DELETE FROM Links", false, false},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetDefaultSession()->SetLockProtocol(c.optimistic ? lpOptimistic : lpPessimistic);
    if (c.outerTransaction) fDatabase->StartTransaction();
    Run(QString::fromLatin1(c.sql));
    // The commit comes before the append, so the edit runs outside the transaction that deleted
    // the row.
    if (c.outerTransaction) fDatabase->Commit(false);
    AppendTwoAndEditFirst(id);
    if (HasFatalFailure()) return;
    // Steps of 10 keep the two new IDs of each case clear of earlier ones, as ID is the unique
    // primary key.
    id += 10;
  }
  GetDefaultSession()->SetLockProtocol(lpPessimistic);
}

TEST_F(DeletedRecordLocksTest, CursorDeleteAfterEditStartReleasesTheLock) {
  TDataCursor* cursor = OpenCursor(fDatabase->Core(), "Links");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  // Passing true takes the lock, which the next check confirms; otherwise the delete would have
  // nothing to release.
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  ASSERT_TRUE(cursor->IsRecordLocked());
  cursor->DeleteRecord(record.data());
  // The table is asked by record number, so the answer does not depend on where the cursor stands
  // after the delete.
  EXPECT_FALSE(cursor->Table()->IsRecordLocked(ReadUInt32LE(record.data() + 1)));
  delete cursor;
  AppendTwoAndEditFirst(10);
}

}  // namespace
}  // namespace qvt::test
