#include <string>
#include <vector>

#include "tableengine/sql/tests/SqlTestSupport.h"

namespace qvt::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

// The plan entries with their word-wrapping undone.
std::vector<std::string> Entries(const TQueryStatement& statement) {
  std::vector<std::string> entries;
  for (std::string entry : statement.PlanLines) {
    for (std::size_t at; (at = entry.find("\r\n")) != std::string::npos;) entry.erase(at, 2);
    entries.push_back(entry);
  }
  return entries;
}

// The entry that follows the expression's text in the WHERE section.
std::string FormOf(const TQueryStatement& statement, const std::string& expression) {
  const std::vector<std::string> entries = Entries(statement);
  for (std::size_t i = 2; i + 2 < entries.size(); ++i)
    if (entries[i] == expression && entries[i - 2] == "The expression:") return entries[i + 2];
  return "(no expression " + expression + ")";
}

TEST_F(SqlJoinTest, PlanOfASingleTableCondition) {
  TQueryStatement& statement = Prepared("SELECT * FROM a WHERE id = 2  ");
  const std::vector<std::string> lines = Lines(Plan(statement));
  const std::string equals(80, '=');
  const std::vector<std::string> expected = {
      equals,
      "SQL statement (Executed with 1.00 Build 1)",
      equals,
      "",
      "SELECT * FROM a WHERE id = 2",
      "",
      "Tables Involved",
      "---------------",
      "",
      "a (a) table opened shared, has 3 rows",
      "",
      "WHERE Clause Execution",
      "----------------------",
      "",
      "The expression:",
      "",
      "id = 2",
      "",
      "is UN-OPTIMIZED and will be applied to each candidate row in the a table (a) as ",
      "the result set is generated",
      "",
      equals,
  };
  ASSERT_EQ(lines.size(), expected.size() + 2);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
  EXPECT_EQ(lines[expected.size()].rfind(">>>>> 1 rows affected in ", 0), 0u);
  EXPECT_EQ(lines[expected.size()].substr(lines[expected.size()].size() - 8), " seconds");
  EXPECT_EQ(lines.back(), equals);

  // Without the request the text is empty; a second execution adds its plan
  // to the entries of the first.
  TDataCursor* result = nullptr;
  std::string text = "left over";
  statement.Execute(result, 0, text, false, nullptr, 0, nullptr);
  EXPECT_EQ(text, "");
  const std::size_t entries = statement.PlanLines.size();
  const std::string again = Plan(statement);
  EXPECT_GT(statement.PlanLines.size(), entries);
  EXPECT_EQ(Lines(again).size(), 2 * lines.size());
}

TEST_F(SqlJoinTest, PlanOfAnOuterJoinTargetsCondition) {
  TQueryStatement& statement = Prepared("SELECT * FROM a LEFT OUTER JOIN b ON a.id = b.aid WHERE b.val = 'x'");
  const std::string plan = Plan(statement);
  EXPECT_NE(plan.find("b.val = 'x'\r\n\r\nwill be applied to each candidate row in the result set as the result set is "
                      "\r\ngenerated due to the b table (b) being the target of an OUTER join"),
            std::string::npos)
      << plan;
  EXPECT_NE(plan.find("Costs ARE NOT being taken into account when executing this join"), std::string::npos);
}

TEST_F(SqlJoinTest, NoJoinOptimizeKeepsTheDeclaredOrder) {
  const std::string plan = Plan(Prepared("SELECT * FROM a, b WHERE a.id = b.aid NOJOINOPTIMIZE"));
  EXPECT_NE(plan.find("The joins have not been attempted to be optimized due to the inclusion of the \r\n"
                      "NOJOINOPTIMIZE clause"),
            std::string::npos)
      << plan;
  EXPECT_EQ(plan.find("Optimizer will attempt"), std::string::npos);
}

TEST_F(SqlJoinTest, SmallerIndexedTableBecomesTheDriver) {
  MakeTable("big", "id", "name", true, {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}});
  MakeTable("small", "bid", "tag", true, {{4, "x"}, {2, "y"}});
  TQueryStatement& statement = Prepared("SELECT * FROM big, small WHERE big.id = small.bid");
  const std::string plan = Plan(statement);
  EXPECT_NE(plan.find("Optimized Join Ordering\r\n-----------------------\r\n\r\nThe driver table is the small table "
                      "(small)\r\n\r\nThe small table (small) is joined to the big table (big) with the INNER JOIN "
                      "\r\nexpression:\r\n\r\nsmall.bid = big.id"),
            std::string::npos)
      << plan;
  EXPECT_EQ(statement.Query().FirstSourceTable()->TableName, "small");
  EXPECT_EQ(Rows(statement), (TRows{"4:d 4:x", "2:b 2:y"}));
  // Without an index on the larger table the order stays.
  MakeTable("plain", "id", "name", false, {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}});
  TQueryStatement& kept = Prepared("SELECT * FROM plain, small WHERE plain.id = small.bid");
  EXPECT_NE(Plan(kept).find("The joins are already in optimal order and cannot be optimized any further"),
            std::string::npos);
  EXPECT_EQ(kept.Query().FirstSourceTable()->TableName, "plain");
}

TEST_F(SqlJoinTest, ScanConditionOfAnUpdateIsInThePlanListEvenUnasked) {
  TQueryStatement& statement =
      Prepared("UPDATE a SET name = 'q' FROM a INNER JOIN b ON a.id = b.aid WHERE a.id = 1 OR b.val = 'w'");
  TDataCursor* result = nullptr;
  std::string text;
  statement.Execute(result, 0, text, false, nullptr, 0, nullptr);
  EXPECT_EQ(text, "");
  const std::string entries = PlanEntries(statement);
  EXPECT_NE(entries.find("Scan Expression Execution\n-------------------------\n\nThe expression:\n\na.id = 1 OR "
                         "b.val = 'w'\n"),
            std::string::npos)
      << entries;
}

// Cost of an index condition: count x key length and 40% more without
// key compression.
std::int64_t IndexCost(std::int64_t count, std::int64_t keyLength) {
  return count * keyLength + static_cast<std::int64_t>(static_cast<double>(count * keyLength) * 0.4);
}

TEST_F(SqlJoinTest, IndexedConditionFiltersTheTableBeforeAnyJoins) {
  TQueryStatement& statement = Prepared("SELECT * FROM b WHERE aid = 1");
  EXPECT_EQ(Rows(statement), (TRows{"1:x", "1:y"}));
  TDataCursor& cursor = *statement.Query().FirstSourceTable()->Cursor;
  cursor.SetActiveIndex(1);
  const std::int64_t key = cursor.ActiveIndexInfo().KeyLength;
  cursor.SetActiveIndex(TDataCursor::kPhysicalOrder);
  EXPECT_EQ(FormOf(statement, "aid = 1"),
            "is OPTIMIZED, covers 2 rows or index keys, costs " + std::to_string(IndexCost(2, key)) +
                " bytes, and will be applied to the b table (b) before any joins");
  EXPECT_EQ(cursor.GetRecordCount(), 2);
  // The same condition on the copy without index is checked on each row.
  TQueryStatement& scan = Prepared("SELECT * FROM c WHERE aid = 1");
  EXPECT_EQ(Rows(scan), (TRows{"1:x", "1:y"}));
  EXPECT_EQ(FormOf(scan, "aid = 1"),
            "is UN-OPTIMIZED and will be applied to each candidate row in the c table (c) as the result set is "
            "generated");
}

TEST_F(SqlJoinTest, WhereConditionsGiveTheSameRowsThroughIndexesAndRecordByRecord) {
  struct TCase {
    std::string Where;
    std::string Level;  // of the condition on the indexed table
    TRows Rows;
  };
  const std::vector<TCase> cases = {
      {"aid = 1", "OPTIMIZED", {"1:x", "1:y"}},
      {"aid > 1", "OPTIMIZED", {"3:z", "4:w"}},
      {"aid <> 3", "OPTIMIZED", {"1:x", "1:y", "4:w"}},
      {"aid IN (1, 4)", "OPTIMIZED", {"1:x", "1:y", "4:w"}},
      {"aid BETWEEN 2 AND 4", "OPTIMIZED", {"3:z", "4:w"}},
      {"NOT (aid = 1)", "PARTIALLY-OPTIMIZED", {"3:z", "4:w"}},
      {"aid = 1 OR aid = 4", "OPTIMIZED", {"1:x", "1:y", "4:w"}},
      {"aid >= 1 AND val = 'y'", "PARTIALLY-OPTIMIZED", {"1:y"}},
      {"aid IS NULL", "OPTIMIZED", {}},
      {"aid = 1 OR val = 'w'", "UN-OPTIMIZED", {"1:x", "1:y", "4:w"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Where);
    TQueryStatement& indexed = Prepared("SELECT * FROM b WHERE " + c.Where);
    TQueryStatement& scanned = Prepared("SELECT * FROM c WHERE " + c.Where);
    EXPECT_EQ(Rows(indexed), c.Rows);
    EXPECT_EQ(Rows(scanned), c.Rows);
    const std::string form = FormOf(indexed, ExpTokenToText(indexed.Query().WhereCondition));
    EXPECT_EQ(form.rfind("is " + c.Level, 0) == 0 || form.rfind("has been rewritten and is " + c.Level, 0) == 0,
              true)
        << form;
  }
}

TEST_F(SqlJoinTest, FilteredInnerTableIsReachedByIndexSeek) {
  // b.val = 'x' filters b; the seek on b.aid finds only what the filter shows.
  TQueryStatement& statement = Prepared("SELECT * FROM a, b WHERE a.id = b.aid AND b.val = 'x'");
  EXPECT_EQ(Rows(statement), (TRows{"1:one 1:x"}));
  EXPECT_EQ(FormOf(statement, "b.val = 'x'").rfind("is UN-OPTIMIZED, covers ", 0), 0u);
  EXPECT_NE(FormOf(statement, "b.val = 'x'").find(" and will be applied to the b table (b) before any joins"),
            std::string::npos);
  EXPECT_EQ(FormOf(statement, "a.id = b.aid"), "is OPTIMIZED");
  TQueryStatement& scan = Prepared("SELECT * FROM a, c WHERE a.id = c.aid AND c.val = 'x'");
  EXPECT_EQ(Rows(scan), (TRows{"1:one 1:x"}));
}

TEST_F(SqlJoinTest, UnoptimisedConditionCostlierThanTheFiltersIsCheckedPerRow) {
  TQueryStatement& statement = Prepared("SELECT * FROM a, b WHERE b.aid = 1 AND a.name = 'one'");
  EXPECT_EQ(Rows(statement), (TRows{"1:one 1:x", "1:one 1:y"}));
  EXPECT_EQ(FormOf(statement, "b.aid = 1").rfind("is OPTIMIZED, covers 2 rows", 0), 0u);
  EXPECT_EQ(FormOf(statement, "a.name = 'one'"),
            "is UN-OPTIMIZED and will be applied to each candidate row in the a table (a) as the result set is "
            "generated");
  // The indexed condition is written before the join ordering, the other after it.
  const std::string plan = PlanEntries(statement);
  const std::size_t where = plan.find("WHERE Clause Execution");
  EXPECT_LT(plan.find("b.aid = 1", where), plan.find("Join Ordering"));
  EXPECT_GT(plan.find("a.name = 'one'", where), plan.find("Join Ordering"));
}

TEST_F(SqlJoinTest, ChangesThroughAFilteredTarget) {
  TQueryStatement& update = Prepared("UPDATE b SET aid = 5, val = 'u' WHERE aid = 1");
  Plan(update);
  EXPECT_EQ(update.Query().RowsAffected, 2);
  EXPECT_EQ(Rows(Prepared("SELECT * FROM c WHERE aid = 1")), (TRows{"1:x", "1:y"}));
  EXPECT_EQ(Rows(Prepared("SELECT * FROM b WHERE aid >= 4")), (TRows{"5:u", "5:u", "4:w"}));
  TQueryStatement& remove = Prepared("DELETE FROM b WHERE aid = 5");
  Plan(remove);
  EXPECT_EQ(remove.Query().RowsAffected, 2);
  EXPECT_EQ(Rows(Prepared("SELECT * FROM b")), (TRows{"3:z", "4:w"}));
}

}  // namespace
}  // namespace qvt::test
