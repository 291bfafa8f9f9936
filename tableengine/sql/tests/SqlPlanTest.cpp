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

}  // namespace
}  // namespace qvt::test
