/*
 * Checks the arithmetic of UPDATE statements on nullable 32-bit integer columns, comparing whole
 * tables of expected values with what is read back. Every case starts with Fill, which empties the
 * table and stores the same four rows, so cases do not build on each other. Execute then runs the
 * statement through its own query, and Rows reads the result through the fixture's open table
 * after a refresh. One test covers single-table statements and the order of the index on A; the
 * other covers rows that a join reaches several times.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

using TValue = std::optional<std::int32_t>;  // nothing: NULL

constexpr std::int32_t kMax = 2147483647;
// Written as a subtraction because the literal 2147483648 does not fit a 32-bit int.
constexpr std::int32_t kMin = -kMax - 1;

// SET values that add an integer constant to an integer column or subtract
// one: each row gets the value the evaluator gives, wrapping to 32 bits,
// NULL from a NULL column, every column read as the row was before the
// statement, and the index on the changed column follows.
class SqlUpdateStepTest : public TableTest {
protected:
  // The ID is not stored here: it is the row's position plus one, both in kRows and in the
  // expected lists.
  struct TRow {
    TValue A, B;
  };
  // The rows pair an ordinary number with NULL, the largest value, which wraps when something is
  // added, the smallest, which wraps when something is subtracted, and a NULL in A beside a number
  // in B.
  const std::vector<TRow> kRows = {{5, std::nullopt}, {kMax, 1}, {kMin, -7}, {std::nullopt, 3}};

  void SetUp() override {
    TableTest::SetUp();
    // The result is not kept, since no test here starts a transaction; the table and the queries
    // name the database instead.
    Database();
    fTable = NewTable(QStringLiteral("Steps"));
    fTable->SetDatabaseName(QStringLiteral("TestDB"));
    fTable->FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
    fTable->FieldDefs().Add(QStringLiteral("A"), ftInteger);
    fTable->FieldDefs().Add(QStringLiteral("B"), ftInteger);
    fTable->IndexDefs().Add(QString(), QStringLiteral("ID"), ixPrimary | ixUnique);
    fTable->IndexDefs().Add(QStringLiteral("ByA"), QStringLiteral("A"), 0);
    fTable->CreateTable();
    fTable->Open();
  }
  void TearDown() override {
    fTable.reset();
    TableTest::TearDown();
  }

  void Fill() {
    Execute(QStringLiteral("DELETE FROM Steps"));
    // The records were deleted by a query, not through this table, so it has to be refreshed
    // before rows are appended to it.
    fTable->Refresh();
    int id = 0;
    for (const TRow& row : kRows) {
      fTable->Append();
      fTable->FieldByName(QStringLiteral("ID"))->SetAsInteger(++id);
      // A column without a value is never assigned, which is how the new record comes to hold NULL
      // there.
      if (row.A) fTable->FieldByName(QStringLiteral("A"))->SetAsInteger(*row.A);
      if (row.B) fTable->FieldByName(QStringLiteral("B"))->SetAsInteger(*row.B);
      fTable->Post();
    }
  }
  void Execute(const QString& sql) {
    TLORNEXQuery query;
    query.SetDatabaseName(QStringLiteral("TestDB"));
    query.SetSQLText(sql);
    query.ExecSQL();
  }
  // NULL has to be asked for first: AsInteger returns a plain int, which could not tell it from a
  // number.
  static TValue ValueOf(TField* field) {
    return field->IsNull() ? TValue() : TValue(field->AsInteger());
  }
  // (A, B) of every record in the order of the index.
  std::vector<std::pair<TValue, TValue>> Rows(const QString& index) {
    fTable->SetIndexName(index);
    fTable->Refresh();
    std::vector<std::pair<TValue, TValue>> rows;
    for (fTable->First(); !fTable->Eof(); fTable->Next())
      rows.emplace_back(ValueOf(fTable->FieldByName(QStringLiteral("A"))),
                        ValueOf(fTable->FieldByName(QStringLiteral("B"))));
    return rows;
  }

  std::unique_ptr<TLORNEXTable> fTable;
};

TEST_F(SqlUpdateStepTest, EachRowGetsTheEvaluatorsValue) {
  const TValue null;
  struct TCase {
    const char* sql;
    std::vector<TRow> expected;  // by ID
  };
  // Wrapping goes both ways: kMax + 1 gives kMin, and kMin - 3 gives kMax - 2. In 10 - A the
  // column is subtracted, so kMin gives kMin + 10. In the case that sets both columns, row 2
  // starts as (kMax, 1): A becomes 1 + 1 = 2, while B becomes kMin from the old kMax, not 3 from
  // the new A.
  const TCase cases[] = {
      {"UPDATE Steps SET A = A + 1", {{6, null}, {kMin, 1}, {kMin + 1, -7}, {null, 3}}},
      {"UPDATE Steps SET A = 2 + A", {{7, null}, {kMin + 1, 1}, {kMin + 2, -7}, {null, 3}}},
      {"UPDATE Steps SET A = A - 3", {{2, null}, {kMax - 3, 1}, {kMax - 2, -7}, {null, 3}}},
      {"UPDATE Steps SET A = 10 - A", {{5, null}, {10 - kMax, 1}, {kMin + 10, -7}, {null, 3}}},
      {"UPDATE Steps SET A = B + 1", {{null, null}, {2, 1}, {-6, -7}, {4, 3}}},
      {"UPDATE Steps SET A = B + 1, B = A + 1", {{null, 6}, {2, kMin}, {-6, kMin + 1}, {4, null}}},
      {"UPDATE Steps SET B = B - 1 WHERE ID >= 3", {{5, null}, {kMax, 1}, {kMin, -8}, {null, 2}}},
      {"UPDATE Steps SET A = (A + 1) + 0", {{6, null}, {kMin, 1}, {kMin + 1, -7}, {null, 3}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.sql);
    Fill();
    Execute(QString::fromUtf8(c.sql));
    std::vector<std::pair<TValue, TValue>> expected;
    // Turned into pairs because TRow has no comparison of its own.
    for (const TRow& row : c.expected) expected.emplace_back(row.A, row.B);
    EXPECT_EQ(Rows(QString()), expected);
    // The index on A holds the new values: its order is theirs.
    std::vector<std::pair<TValue, TValue>> byA = expected;
    // An empty optional is less than any value, so NULL is expected at the front of the index.
    std::stable_sort(byA.begin(), byA.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::pair<TValue, TValue>> read = Rows(QStringLiteral("ByA"));
    // Only the keys are compared, so the order of records with equal values of A is left open.
    std::vector<TValue> keys, expectedKeys;
    for (const auto& row : read) keys.push_back(row.first);
    for (const auto& row : byA) expectedKeys.push_back(row.first);
    EXPECT_EQ(keys, expectedKeys);
  }
}

// If every combination read the row as it was before the statement, ID 1 would end at 6 however
// often it is matched; the expected 8 needs each change to start from the last.
TEST_F(SqlUpdateStepTest, AJoinedRowChangedOncePerCombinationBuildsOnItsLastChange) {
  // Each combination that names a row of the changed table reads that row as
  // the combination before left it.
  std::unique_ptr<TLORNEXTable> twice = NewTable(QStringLiteral("Twice"));
  twice->SetDatabaseName(QStringLiteral("TestDB"));
  twice->FieldDefs().Add(QStringLiteral("StepID"), ftInteger, 0, true);
  twice->CreateTable();
  twice->Open();
  // ID 1 is matched three times, ID 2 twice, ID 3 once and ID 4 not at all. There is no unique
  // index on StepID, so the repeats are accepted.
  for (int id : {1, 3, 1, 1, 2, 2}) {
    twice->Append();
    twice->FieldByName(QStringLiteral("StepID"))->SetAsInteger(id);
    twice->Post();
  }
  const TValue null;
  const struct {
    const char* sql;
    // With A + 1, ID 1 goes 5, 6, 7, 8, and ID 2 goes from kMax to kMin to kMin + 1, wrapping on
    // its first change. With B - 3, ID 2 goes 1, -2, -5 and ID 3 goes from -7 to -10. ID 4 has no
    // partner and keeps its row.
    std::vector<TRow> expected;  // by ID
  } cases[] = {
      {"UPDATE Steps SET A = A + 1 FROM Steps INNER JOIN Twice ON Steps.ID = Twice.StepID",
       {{8, null}, {kMin + 1, 1}, {kMin + 1, -7}, {null, 3}}},
      {"UPDATE Steps SET B = B - 3 FROM Steps INNER JOIN Twice ON Steps.ID = Twice.StepID",
       {{5, null}, {kMax, -5}, {kMin, -10}, {null, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    // Only Steps is filled again; no statement changes Twice, so its rows serve both cases.
    Fill();
    Execute(QString::fromUtf8(c.sql));
    std::vector<std::pair<TValue, TValue>> expected;
    for (const TRow& row : c.expected) expected.emplace_back(row.A, row.B);
    EXPECT_EQ(Rows(QString()), expected);
  }
}

}  // namespace
}  // namespace qvt::test
