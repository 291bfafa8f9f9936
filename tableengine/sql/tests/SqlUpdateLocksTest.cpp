#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/tests/TableTestSupport.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"

namespace qvt::test {
namespace {

// An UPDATE of many rows locks its table's whole record range in place of a
// lock per row, until its transaction ends; a record that another process
// holds makes it keep to a lock per row.
class SqlUpdateLocksTest : public TableTest {
protected:
  static constexpr int kRows = 1200;
  static constexpr int kChanged = 1000;  // the rows of IDs 1 to 1000, records 1 to 1000

  void SetUp() override {
    TableTest::SetUp();
    GetDefaultSession()->SetLockProtocol(lpPessimistic);
    fDatabase = Database();
    fTable = NewTable(QStringLiteral("Links"));
    fTable->SetDatabaseName(QStringLiteral("TestDB"));
    fTable->FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
    fTable->FieldDefs().Add(QStringLiteral("Name"), ftString, 40);
    fTable->FieldDefs().Add(QStringLiteral("Grp"), ftInteger);
    fTable->IndexDefs().Add(QString(), QStringLiteral("ID"), ixPrimary | ixUnique);
    fTable->CreateTable();
    fTable->Open();
    for (int id = 1; id <= kRows; ++id) AppendMember(*fTable, id, QStringLiteral("Row%1").arg(id), 1);
  }
  void TearDown() override {
    fTable.reset();
    TableTest::TearDown();
  }

  void SetGroup(int group) {
    TLORNEXQuery query;
    query.SetDatabaseName(QStringLiteral("TestDB"));
    query.SetSQLText(QStringLiteral("UPDATE Links SET Grp = %1 WHERE ID <= %2").arg(group).arg(kChanged));
    query.ExecSQL();
    query.Close();
  }
  // Whether another process could not lock record 1150, which the updates
  // leave alone, at the first progress report of an update (before any of
  // its rows bar 1% of them were changed) and after it.
  struct TRangeSeen {
    bool First = false;
    bool After = false;
  };
  TRangeSeen UpdateSeesRange(const QString& condition) {
    std::optional<bool> first;
    Execute(QStringLiteral("UPDATE Links SET Grp = Grp + 1 ") + condition, [&] {
      if (!first) first = Held(1150);
    });
    return {first.value_or(false), Held(1150)};
  }
  void Execute(const QString& sql, const std::function<void()>& onProgress = {}) {
    TLORNEXQuery query;
    query.SetDatabaseName(QStringLiteral("TestDB"));
    query.SetSQLText(sql);
    query.OnQueryProgress = [&](TComponent*, std::uint16_t, bool&) {
      if (onProgress) onProgress();
    };
    query.ExecSQL();
    query.Close();
  }
  int RowsOfGroup(int group) {
    fTable->Refresh();
    int count = 0;
    for (fTable->First(); !fTable->Eof(); fTable->Next())
      if (fTable->FieldByName(QStringLiteral("Grp"))->AsInteger() == group) ++count;
    return count;
  }
  // Whether another process could not lock record n now.
  bool Held(std::uint32_t n) const { return IsByteLocked(fDir.file("Links.dat"), ByteOf(n)); }
  static std::int64_t ByteOf(std::uint32_t n) { return GetEngine()->Core().RecordLockBase - n; }

  TLORNEXDatabase* fDatabase = nullptr;
  std::unique_ptr<TLORNEXTable> fTable;
};

TEST_F(SqlUpdateLocksTest, UpdateInATransactionHoldsEveryRecordOfTheTableUntilItEnds) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    const int group = commit ? 7 : 8;
    fDatabase->StartTransaction();
    SetGroup(group);
    for (std::uint32_t n : {1u, 500u, 1000u, 1100u, 5000u}) EXPECT_TRUE(Held(n)) << n;
    if (commit)
      fDatabase->Commit(false);
    else
      fDatabase->Rollback();
    for (std::uint32_t n : {1u, 500u, 1000u, 1100u, 5000u}) EXPECT_FALSE(Held(n)) << n;
    EXPECT_EQ(RowsOfGroup(group), commit ? kChanged : 0);
  }
}

TEST_F(SqlUpdateLocksTest, RecordOfAnotherProcessLeavesTheUpdateALockPerRow) {
  const int other = ::open(fDir.file("Links.dat").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = ByteOf(1100);
  lock.l_len = 1;
  ASSERT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
  fDatabase->StartTransaction();
  SetGroup(9);
  EXPECT_TRUE(Held(1000));
  EXPECT_FALSE(Held(1001)) << "a record the update did not change";
  fDatabase->Commit(false);
  EXPECT_FALSE(Held(1000));
  EXPECT_EQ(RowsOfGroup(9), kChanged);
  ::close(other);
}

TEST_F(SqlUpdateLocksTest, UpdateThatKnowsItsManyRowsTakesTheRangeAtItsFirstRow) {
  struct TCase {
    const char* condition;
    bool first;  // the range held at the first progress report
    bool after;  // and after the update
  };
  const TCase cases[] = {
      {"WHERE ID <= 1000", true, true},
      {"", true, true},
      {"WHERE ID <= 300", false, false},  // too few to take the range
      // Filters count exactly the rows they pass.
      {"WHERE ID <= 1000 AND Name = 'Row5'", false, false},
      {"WHERE ID <= 1000 AND UPPER(Name) <> 'X'", true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.condition);
    fDatabase->StartTransaction();
    const TRangeSeen seen = UpdateSeesRange(QString::fromLatin1(c.condition));
    EXPECT_EQ(seen.First, c.first);
    EXPECT_EQ(seen.After, c.after);
    fDatabase->Rollback();
    EXPECT_FALSE(Held(1150));
  }
}

TEST_F(SqlUpdateLocksTest, ExpectationOfAnUpdateEndsWithIt) {
  fDatabase->StartTransaction();
  // The second update's rows are held from the first: it locks no byte, and
  // the record the delete locks after it is locked on its own.
  EXPECT_FALSE(UpdateSeesRange(QStringLiteral("WHERE ID <= 300")).After);
  EXPECT_FALSE(UpdateSeesRange(QStringLiteral("WHERE ID <= 300")).After);
  Execute(QStringLiteral("DELETE FROM Links WHERE ID = 1100"));
  EXPECT_TRUE(Held(1100));
  EXPECT_FALSE(Held(1150));
  fDatabase->Commit(false);
  EXPECT_FALSE(Held(1100));
}

}  // namespace
}  // namespace qvt::test
