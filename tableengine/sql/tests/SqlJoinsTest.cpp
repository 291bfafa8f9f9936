/*
 * Checks how SQL joins are planned and what rows they return, by preparing a statement, looking
 * into the query tree it builds and then comparing the executed rows as text. Preparing sorts
 * conditions into the join's own Condition, WhereCondition or ScanCondition, and the tests pin
 * both that choice and its result. Tables b and c hold the same rows, but only b has an index on
 * aid, so running one join against each compares a seek with a scan. Later tests cover IN
 * sub-queries and LASTAUTOINC, which bring further tables into a statement outside its FROM
 * clause.
 */
#include <string>
#include <vector>

#include "tableengine/sql/Join.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/sql/tests/SqlTestSupport.h"
#include "tableengine/storage/ExpTokenTree.h"

namespace qvt::test {
namespace {

// The equality moves whole from the WHERE clause into the join, so WhereCondition ends up null.
// Neither 2:two nor b's 4:w has a partner, so an inner join shows neither.
TEST_F(SqlJoinTest, CommaFromWithEqualityBecomesAnInnerJoin) {
  TQueryStatement& statement = Prepared("SELECT * FROM a, b WHERE a.id = b.aid");
  TDataQuery& q = statement.Query();
  EXPECT_EQ(q.WhereCondition, nullptr);
  TSourceTable* a = q.FirstSourceTable();
  ASSERT_EQ(a->TableName, "a");
  ASSERT_EQ(a->Joins.size(), 1u);
  EXPECT_EQ(a->Joins[0]->JoinKind, jkInner);
  EXPECT_EQ(a->Joins[0]->ToTable->TableName, "b");
  EXPECT_EQ(ExpTokenToText(a->Joins[0]->Condition), "a.id = b.aid");
  EXPECT_EQ(Rows(statement), (TRows{"1:one 1:x", "1:one 1:y", "3:three 3:z"}));
  const std::string plan = PlanEntries(statement);
  // The text is matched literally, with its mix of \n and \r\n, so a change to the plan's line
  // endings fails here as well as a change to its wording.
  EXPECT_NE(plan.find("Join Ordering\n-------------\n\nThe driver table is the a table (a)\r\n\r\nThe a table (a) is "
                      "joined to the b table (b) with the INNER JOIN expression:\r\n\r\na.id = b.aid\n"),
            std::string::npos)
      << plan;
}

TEST_F(SqlJoinTest, IndexSeekGivesTheRowsAScanGives) {
  TQueryStatement& seek = Prepared("SELECT * FROM a, b WHERE a.id = b.aid");
  TQueryStatement& scan = Prepared("SELECT * FROM a, c WHERE a.id = c.aid");
  TExpToken* inner = nullptr;
  TExpToken* outer = nullptr;
  std::uint8_t slot = 0;
  // FindSeekIndex reports through its result whether a seek is possible and hands back the slot of
  // the index. The later calls reuse the same three variables, but just their result is looked at.
  EXPECT_TRUE(seek.Query().FirstSourceTable()->Joins[0]->FindSeekIndex(inner, outer, slot));
  EXPECT_EQ(slot, 1);
  EXPECT_FALSE(scan.Query().FirstSourceTable()->Joins[0]->FindSeekIndex(inner, outer, slot));
  EXPECT_EQ(Rows(seek), Rows(scan));
  // Backwards too, and a second execution gives the same rows.
  EXPECT_EQ(Rows(seek), (TRows{"1:one 1:x", "1:one 1:y", "3:three 3:z"}));
  // A comparison that is not a plain equality is checked on every record.
  TQueryStatement& other = Prepared("SELECT * FROM a INNER JOIN b ON a.id < b.aid");
  EXPECT_FALSE(other.Query().FirstSourceTable()->Joins[0]->FindSeekIndex(inner, outer, slot));
  // Traced over b's aids 3, 1, 1, 4 in record order: 1 is below 3 and 4, 2 is below 3 and 4, and 3
  // is below 4 alone, which gives five rows.
  EXPECT_EQ(Rows(other), (TRows{"1:one 3:z", "1:one 4:w", "2:two 3:z", "2:two 4:w", "3:three 4:w"}));
}

TEST_F(SqlJoinTest, AnEqualityInsideAnAndSeeksAndTheRestOfTheConditionStillDecides) {
  // b is indexed on aid, c holds the same rows without an index.
  // The terms beside the equality compare both tables, so they stay in
  // the join's condition.
  for (const char* condition : {"a.id = {t}.aid AND {t}.val > a.name", "{t}.val <> a.name AND a.id = {t}.aid",
                                "(a.id = {t}.aid AND {t}.val > a.name) AND a.name <> 'three'",
                                "a.id = {t}.aid AND ({t}.val = 'y' OR {t}.aid > a.id - 1)"}) {
    SCOPED_TRACE(condition);
    const auto statement = [&](const std::string& table) {
      std::string text = condition;
      // Replaces each {t} by the table name. The search restarts at the beginning each time, which
      // ends because neither b nor c contains the placeholder.
      for (std::size_t at; (at = text.find("{t}")) != std::string::npos;) text.replace(at, 3, table);
      return "SELECT * FROM a INNER JOIN " + table + " ON " + text;
    };
    TQueryStatement& seek = Prepared(statement("b"));
    TQueryStatement& scan = Prepared(statement("c"));
    // Level 1 here means that the index narrows the records while the remaining terms are still
    // tested; the same join to c has no index to use and gets 0.
    EXPECT_EQ(seek.Query().FirstSourceTable()->Joins[0]->SeekOptimizeLevel(), 1);
    EXPECT_EQ(scan.Query().FirstSourceTable()->Joins[0]->SeekOptimizeLevel(), 0);
    const TRows seekRows = Rows(seek);
    EXPECT_EQ(seekRows, Rows(scan));
    // Two empty results would compare equal, so this keeps the comparison with the scan
    // meaningful. The first condition, for example, keeps x and y for 1:one and z for 3:three.
    EXPECT_FALSE(seekRows.empty());
    EXPECT_NE(PlanEntries(seek).find("is PARTIALLY-OPTIMIZED"), std::string::npos);
  }
  // An update through such a join changes exactly the rows whose whole
  // condition holds.
  Plan(Prepared("UPDATE a SET name = b.val FROM a INNER JOIN b ON a.id = b.aid AND b.val > a.name || 'x'"));
  // For id 1 both x and y sort above 'onex', and y, the later record of b, is the value that
  // remains. For id 3, z sorts above 'threex'. Id 2 has no partner in b and keeps its name.
  EXPECT_EQ(Rows(Prepared("SELECT * FROM a")), (TRows{"1:y", "2:two", "3:z"}));
}

TEST_F(SqlJoinTest, SeeksByTurnsByIndexesOfOtherKeyLayoutsFindEveryRecordOfTheValue) {
  // d: unique indexes on (aid, val) and on (aid, val descending), keys
  // without the record number, and one on aid alone, keys with it; the
  // texts reach the lowest and highest. Each pads its bounds its own way.
  TTableSpec spec;
  spec.Fields = Numbered({Field("aid", dtInteger), Field("val", dtString, 20)});
  spec.Add(Index("ByAidVal", {1, 2}, true));
  spec.Add(Index("ByAid", {1}));
  // The flags go by key field: aid ascending, val descending. Within one aid this index therefore
  // runs opposite to ByAidVal.
  spec.Add(Index("ByAidValDown", {1, 2}, true, {false, true}));
  Create("d", spec);
  TDataCursor* cursor = Open("d");
  // The position in this list is the record number the cases below expect, counted from 1: aid 1
  // stands at 2, 3 and 5, aid 2 at 1 and 7.
  const std::vector<std::pair<int, std::string>> rows = {
      {2, "a"}, {1, std::string(20, 'z')}, {1, "\x01"}, {3, "m"}, {1, std::string(20, '\xFF')}, {0, "q"}, {2, "zz"}};
  for (const auto& [number, value] : rows) AppendInt(*cursor, number, &value);
  delete cursor;
  TQueryStatement& statement = Prepared("SELECT * FROM a, d WHERE a.id = d.aid");
  Plan(statement);
  TSourceTable* d = statement.Query().FirstSourceTable()->Joins[0]->ToTable;
  ASSERT_EQ(d->TableName, "d");
  // The records are expected in ascending number whichever index found them, although the two val
  // orders run against each other. Value 4 has no record, yet its seek must succeed with an empty
  // list. Value 1 comes back at the end to show that the seeks in between left nothing behind.
  const std::vector<std::pair<int, std::vector<std::uint32_t>>> cases = {
      {1, {2, 3, 5}}, {2, {1, 7}}, {0, {6}}, {3, {4}}, {4, {}}, {1, {2, 3, 5}}};
  for (const auto& [value, records] : cases)
    for (std::uint8_t slot : {3, 1, 2, 2, 3, 1}) {
      // The bound holds aid alone, as a four-byte little-endian integer, even for the indexes
      // whose key goes on with val. The slot order 3, 1, 2, 2, 3, 1 covers both a change of index
      // and two seeks in a row on the same one.
      TExpToken bound;
      bound.DataType = dtInteger;
      bound.SetDataSize(4);
      WriteUInt32LE(bound.Value, static_cast<std::uint32_t>(value));
      ASSERT_TRUE(d->SeekKeyPrefix(slot, 1, bound));
      // Each seek has to replace the list of the one before; if it added to it, the repeated slot
      // 2 would show every record twice.
      EXPECT_EQ(d->SeekRecords, records) << "value " << value << " slot " << int(slot);
    }
  d->EndSeek();
}

TEST_F(SqlJoinTest, RightOuterJoinRunsAsLeftOuterJoinFromTheOtherSide) {
  TQueryStatement& right = Prepared("SELECT * FROM a RIGHT OUTER JOIN b ON a.id = b.aid");
  TDataQuery& q = right.Query();
  TSourceTable* driver = q.FirstSourceTable();
  ASSERT_EQ(driver->TableName, "b");
  ASSERT_EQ(driver->Joins.size(), 1u);
  EXPECT_EQ(driver->Joins[0]->JoinKind, jkLeftOuter);
  EXPECT_EQ(driver->Joins[0]->ToTable->TableName, "a");
  // The sides of the condition are swapped along with the tables, so the new driver b stands on
  // the left.
  EXPECT_EQ(ExpTokenToText(driver->Joins[0]->Condition), "b.aid = a.id");
  // Rows come in b's record order because b drives, but the columns keep the order of the FROM
  // clause, a before b. The dash stands for the side without a match.
  EXPECT_EQ(Rows(right), (TRows{"3:three 3:z", "1:one 1:x", "1:one 1:y", "- 4:w"}));
  TQueryStatement& left = Prepared("SELECT * FROM b LEFT OUTER JOIN a ON b.aid = a.id");
  EXPECT_EQ(Rows(left), (TRows{"3:z 3:three", "1:x 1:one", "1:y 1:one", "4:w -"}));

  // The refusal comes from preparing, so no row has been touched. Column 49, counted from 1, is
  // the b after JOIN.
  const TRaisedError refused =
      CatchError([&] { Prepared("UPDATE a SET name = 'q' FROM a RIGHT OUTER JOIN b ON a.id = b.aid"); });
  EXPECT_EQ(refused.Code, 11949);
  EXPECT_EQ(refused.Message, "b table cannot be the target of a RIGHT OUTER JOIN in UPDATE SQL statement");
  EXPECT_EQ(refused.Line, 1);
  EXPECT_EQ(refused.Column, 49);
}

TEST_F(SqlJoinTest, LeftOuterJoinKeepsRowsWithoutMatch) {
  EXPECT_EQ(Rows(Prepared("SELECT * FROM a LEFT OUTER JOIN b ON a.id = b.aid")),
            (TRows{"1:one 1:x", "1:one 1:y", "2:two -", "3:three 3:z"}));
  // The single-table part of an outer join's condition stays in the join.
  TQueryStatement& outer = Prepared("SELECT * FROM a LEFT OUTER JOIN b ON a.id = b.aid AND b.val = 'y'");
  // Moved to the WHERE clause, b.val = 'y' would drop the rows of a without a match. Kept in the
  // join, it merely makes 3:three unmatched, since its partner 3:z fails the test.
  EXPECT_EQ(outer.Query().WhereCondition, nullptr);
  EXPECT_EQ(Rows(outer), (TRows{"1:one 1:y", "2:two -", "3:three -"}));
  // Of an inner join it moves to the WHERE clause.
  TQueryStatement& inner = Prepared("SELECT * FROM a INNER JOIN b ON a.id = b.aid AND b.val = 'y'");
  EXPECT_EQ(ExpTokenToText(inner.Query().WhereCondition), "b.val = 'y'");
  EXPECT_EQ(ExpTokenToText(inner.Query().FirstSourceTable()->Joins[0]->Condition), "a.id = b.aid");
  EXPECT_EQ(Rows(inner), (TRows{"1:one 1:y"}));
  // A WHERE condition on the outer join's target is checked on each
  // combination, the NULL ones included.
  TQueryStatement& nulls = Prepared("SELECT * FROM a LEFT OUTER JOIN b ON a.id = b.aid WHERE b.val IS NULL");
  EXPECT_EQ(Rows(nulls), (TRows{"2:two -"}));
}

// A table joined from the NULL side of an outer join has nothing to match:
// it shows no row either, whatever its join condition makes of NULL.
TEST_F(SqlJoinTest, TablesJoinedBelowAnUnmatchedOuterJoinShowNoRow) {
  // In the second case c.aid = 4 holds for 4:w whatever b contains, so testing the condition for
  // 2:two would give "2:two - 4:w". The expected "2:two - -" shows that the join to c is not tried
  // below a missing b.
  const struct {
    const char* sql;
    TRows rows;
  } cases[] = {
      {"SELECT * FROM a LEFT OUTER JOIN b ON a.id = b.aid LEFT OUTER JOIN c ON b.aid = c.aid",
       {"1:one 1:x 1:x", "1:one 1:x 1:y", "1:one 1:y 1:x", "1:one 1:y 1:y", "2:two - -", "3:three 3:z 3:z"}},
      {"SELECT * FROM a LEFT OUTER JOIN b ON a.id = b.aid LEFT OUTER JOIN c ON b.val < c.val OR c.aid = 4",
       {"1:one 1:x 3:z", "1:one 1:x 1:y", "1:one 1:x 4:w", "1:one 1:y 3:z", "1:one 1:y 4:w", "2:two - -",
        "3:three 3:z 4:w"}},
  };
  for (const auto& c : cases) {
    TQueryStatement& statement = Prepared(c.sql);
    EXPECT_EQ(Rows(statement), c.rows) << c.sql;
    // The second run of the same prepared statement would show any match state left over from the
    // first.
    EXPECT_EQ(Rows(statement), c.rows) << "again: " << c.sql;
  }
}

TEST_F(SqlJoinTest, CrossTableConditionsThatAreNoJoinAreScanned) {
  TQueryStatement& either = Prepared("SELECT * FROM a, b WHERE a.id = 2 OR b.val = 'w'");
  EXPECT_NE(either.Query().ScanCondition, nullptr);
  // a.id = 2 pairs with all four rows of b, and b.val = 'w' adds the pairs with ids 1 and 3; the
  // pair of 2 and w meets both terms but counts once.
  EXPECT_EQ(Rows(either).size(), 4u + 2u);
  TQueryStatement& shifted = Prepared("SELECT * FROM a, b WHERE a.id = b.aid - 1");
  EXPECT_NE(shifted.Query().ScanCondition, nullptr);
  EXPECT_EQ(Rows(shifted), (TRows{"2:two 3:z", "3:three 4:w"}));
  TQueryStatement& outer = Prepared("SELECT * FROM a LEFT OUTER JOIN b ON a.id = b.aid WHERE a.id = b.aid");
  // The WHERE equality repeats the join condition but must stay a separate check after the outer
  // join, as it is what removes the NULL row of 2:two.
  EXPECT_NE(outer.Query().ScanCondition, nullptr);
  EXPECT_EQ(Rows(outer), (TRows{"1:one 1:x", "1:one 1:y", "3:three 3:z"}));
}

TEST_F(SqlJoinTest, JoinClauseErrors) {
  TRaisedError error = CatchError([&] { Prepared("SELECT * FROM a JOIN b ON 1 = 1"); });
  EXPECT_EQ(error.Code, 11949);
  EXPECT_EQ(error.Message, "JOIN clause expression for table b is invalid in SELECT SQL statement");
  // Table c is in the statement but joined later, so the condition of the join to b cannot refer
  // to it yet.
  error = CatchError([&] { Prepared("SELECT * FROM a JOIN b ON b.aid = c.aid JOIN c ON a.id = c.aid"); });
  EXPECT_EQ(error.Message, "Table correlation name c in JOIN clause expression is invalid in SELECT SQL statement");
  error = CatchError([&] { Prepared("SELECT * FROM a WHERE nothere = 1"); });
  EXPECT_EQ(error.Code, 11949);
  EXPECT_EQ(error.Message, "Expected column name but instead found nothere in SELECT SQL statement");
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

TEST_F(SqlJoinTest, InSubQueryIsPreparedAndCheckedPerRow) {
  TQueryStatement& statement = Prepared("SELECT * FROM a WHERE a.id = 1 AND a.id IN (SELECT aid FROM b)");
  TDataQuery& q = statement.Query();
  ASSERT_EQ(q.ChildQueries.size(), 1u);
  TDataQuery& sub = *q.ChildQueries[0];
  ASSERT_EQ(sub.SourceTables.size(), 1u);
  // The statement has only been prepared at this point, so the sub-query's table is already open
  // and its result type known before any row is read.
  EXPECT_NE(sub.SourceTables[0]->Cursor, nullptr);
  EXPECT_EQ(sub.ResultFields[0]->Expression->DataType, dtInteger);
  // The sub-query condition is checked per row; the plain part stays a
  // condition of a.
  ASSERT_NE(q.ScanCondition, nullptr);
  // The IN test is the whole scan condition: the AND was split, and its plain term went to
  // WhereCondition.
  EXPECT_EQ(q.ScanCondition->Code, opInSelect);
  EXPECT_EQ(ExpTokenToText(q.WhereCondition), "a.id = 1");
  const TRaisedError unknown =
      CatchError([&] { Prepared("SELECT * FROM a WHERE a.id IN (SELECT nothere FROM b)"); });
  EXPECT_EQ(unknown.Code, 11949);
  EXPECT_EQ(unknown.Message, "Expected column name but instead found nothere in SELECT SQL statement");
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

TEST_F(SqlJoinTest, LastAutoIncReadsTheNamedTable) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("n", dtInteger, 0, stAutoInc), Field("tag", dtString, 10)});
  Create("counter", spec);
  TDataCursor* cursor = Open("counter");
  for (int i = 0; i < 4; ++i) {
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->InitRecord(record.data());
    // The record is appended with n left as InitRecord set it, so the table numbers the four
    // records itself, 1 to 4. LASTAUTOINC then gives 4, which selects 4:w from b.
    cursor->AppendRecord(record.data());
  }
  delete cursor;
  TQueryStatement& statement = Prepared("SELECT * FROM b WHERE aid = LASTAUTOINC('counter')");
  // The table named in the string is kept in a list of its own, FunctionTables, and is in place
  // once the statement is prepared.
  ASSERT_EQ(statement.Query().FunctionTables.size(), 1u);
  EXPECT_EQ(Rows(statement), (TRows{"4:w"}));
}

}  // namespace
}  // namespace qvt::test
