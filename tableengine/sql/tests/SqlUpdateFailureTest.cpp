/*
 * Runs UPDATE statements on a small table with a unique secondary index and checks the records
 * that come back through each of its three indexes. Statements go through a separate query object,
 * while the fixture's open table does the reading, so Rows refreshes it before each pass. The
 * first test drives one failing statement through three transaction settings on the same table,
 * each needing the rows of the one before put back. The second rolls back several successful
 * statements and reads again after reopening.
 */
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

// An UPDATE whose row fails half-way: in the caller's transaction the rows
// changed before it stay changed and the failing row is left as it was; on
// its own the statement leaves nothing changed. The transaction's rollback
// puts back every record and index entry either way.
class SqlUpdateFailureTest : public TableTest {
protected:
  // Codes 30 and 31 follow one another: adding 1 to every code meets 31
  // at the third row.
  static constexpr int kCodes[] = {10, 20, 30, 31, 50, 60};

  void SetUp() override {
    TableTest::SetUp();
    fDatabase = Database();
    fTable = NewTable(QStringLiteral("Codes"));
    fTable->SetDatabaseName(QStringLiteral("TestDB"));
    fTable->FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
    fTable->FieldDefs().Add(QStringLiteral("Code"), ftInteger);
    fTable->FieldDefs().Add(QStringLiteral("Name"), ftString, 20);
    fTable->IndexDefs().Add(QString(), QStringLiteral("ID"), ixPrimary | ixUnique);
    fTable->IndexDefs().Add(QStringLiteral("ByCode"), QStringLiteral("Code"), ixUnique);
    fTable->IndexDefs().Add(QStringLiteral("ByName"), QStringLiteral("Name"), 0);
    fTable->CreateTable();
    fTable->Open();
    int id = 0;
    for (int code : kCodes) {
      fTable->Append();
      fTable->FieldByName(QStringLiteral("ID"))->SetAsInteger(++id);
      fTable->FieldByName(QStringLiteral("Code"))->SetAsInteger(code);
      fTable->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("N%1").arg(code));
      fTable->Post();
    }
  }
  void TearDown() override {
    // The table goes first, before the base fixture takes down what it was opened on.
    fTable.reset();
    TableTest::TearDown();
  }

  void Execute(const QString& sql) {
    TLORNEXQuery query;
    query.SetDatabaseName(QStringLiteral("TestDB"));
    query.SetSQLText(sql);
    query.ExecSQL();
  }
  // (ID, Code) of every record in the order of the index.
  std::vector<std::pair<int, int>> Rows(const QString& index) {
    fTable->SetIndexName(index);
    fTable->Refresh();
    std::vector<std::pair<int, int>> rows;
    for (fTable->First(); !fTable->Eof(); fTable->Next())
      rows.emplace_back(fTable->FieldByName(QStringLiteral("ID"))->AsInteger(),
                        fTable->FieldByName(QStringLiteral("Code"))->AsInteger());
    return rows;
  }
  // Takes the codes in ID order, so that entry 0 belongs to ID 1, and reads the table three times,
  // once per index. An entry that was lost, doubled or left at an old code shows up in one of the
  // passes even when the records themselves are right.
  void ExpectRows(const std::vector<int>& codes) {
    std::vector<std::pair<int, int>> byId;
    for (std::size_t i = 0; i < codes.size(); ++i) byId.emplace_back(static_cast<int>(i + 1), codes[i]);
    EXPECT_EQ(Rows(QString()), byId);
    std::vector<std::pair<int, int>> byCode = byId;
    // The unique index allows no two equal codes, so this order has no ties.
    std::sort(byCode.begin(), byCode.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(Rows(QStringLiteral("ByCode")), byCode);
    // Names are not part of the expectation, and a changed name moves its row: 'XN10' sorts after
    // 'N60'. Sorting by ID afterwards checks that ByName leads to each record exactly once,
    // whatever the order.
    std::vector<std::pair<int, int>> byName = Rows(QStringLiteral("ByName"));
    std::sort(byName.begin(), byName.end());
    EXPECT_EQ(byName, byId);
  }

  TLORNEXDatabase* fDatabase = nullptr;
  std::unique_ptr<TLORNEXTable> fTable;
};

TEST_F(SqlUpdateFailureTest, ARowRefusedByAUniqueIndexLeavesWhatTheStatementDidBefore) {
  const std::vector<int> original(std::begin(kCodes), std::end(kCodes));
  // ID 1 goes from 10 to 11 and ID 2 from 20 to 21; ID 3 would go from 30 to 31, which ID 4 still
  // holds, so it and the rows after it keep their codes.
  const std::vector<int> firstTwo = {11, 21, 30, 31, 50, 60};
  struct TCase {
    const char* Name;
    bool Transaction;
    bool Commit;
    // Read while the transaction, if there is one, is still open; AfterEnd is read once it is
    // committed or rolled back.
    std::vector<int> AfterFailure;
    std::vector<int> AfterEnd;
  };
  const TCase cases[] = {
      {"alone", false, false, original, original},
      {"committed", true, true, firstTwo, firstTwo},
      {"rolled back", true, false, firstTwo, original},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Transaction) fDatabase->StartTransaction();
    // ID 5 is in the condition but comes after the refused row, so its code staying 50 shows that
    // the statement stopped there. Setting Name as well brings a second index into what has to be
    // undone.
    EXPECT_ANY_THROW(Execute(QStringLiteral("UPDATE Codes SET Code = Code + 1, Name = 'X' || Name WHERE ID <= 5")));
    {
      // The inner block ends this trace before the next one begins, so a mismatch names just one
      // of the two moments.
      SCOPED_TRACE("after the failure");
      ExpectRows(c.AfterFailure);
    }
    if (c.Transaction) {
      if (c.Commit)
        fDatabase->Commit(false);
      else
        fDatabase->Rollback();
    }
    SCOPED_TRACE("after the end");
    ExpectRows(c.AfterEnd);
    // Put back for the next case, and the table takes changes again.
    Execute(QStringLiteral("UPDATE Codes SET Code = 10, Name = 'N10' WHERE ID = 1"));
    // IDs 1 and 2 are the rows the failed statement can have changed. After a commit this turns 11
    // and 21 back into 10 and 20; in the other cases it writes the values already there.
    Execute(QStringLiteral("UPDATE Codes SET Code = 20, Name = 'N20' WHERE ID = 2"));
    ExpectRows(original);
  }
}

TEST_F(SqlUpdateFailureTest, ATransactionRolledBackAfterManyUpdatesRestoresEveryRecordAndIndex) {
  fDatabase->StartTransaction();
  // Each round builds on the one before: 10 becomes 110, 210, then 310. The codes span only 50, so
  // a step of 100 cannot meet a code still in use part-way through a statement.
  for (int round = 1; round <= 3; ++round) Execute(QStringLiteral("UPDATE Codes SET Code = Code + 100"));
  ExpectRows({310, 320, 330, 331, 350, 360});
  fDatabase->Rollback();
  ExpectRows(std::vector<int>(std::begin(kCodes), std::end(kCodes)));
  // Reading again after a reopen shows that the restored state does not depend on what the open
  // table held.
  fTable->Close();
  fTable->Open();
  ExpectRows(std::vector<int>(std::begin(kCodes), std::end(kCodes)));
}

}  // namespace
}  // namespace qvt::test
