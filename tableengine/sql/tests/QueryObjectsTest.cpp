#include <string>

#include "tableengine/sql/PlanText.h"
#include "tableengine/sql/tests/SqlTestSupport.h"

namespace qvt::test {
namespace {

TEST_F(SqlTest, NewQueryHasTheDocumentedDefaults) {
  TQueryStatement& statement = NewStatement();
  const TDataQuery& q = statement.Query();
  EXPECT_EQ(q.MaxRowCount, -1);
  EXPECT_EQ(q.TopCount, -1);
  EXPECT_EQ(q.IndexPageSize, 4096u);
  EXPECT_EQ(q.BlobBlockSize, 512u);
  EXPECT_EQ(q.UserMajorVersion, 1);
  EXPECT_EQ(q.UserMinorVersion, 0);
  EXPECT_EQ(q.LastAutoInc, -1);
  EXPECT_EQ(q.Delimiter, ',');
  EXPECT_EQ(q.DateFormat, "yyyy-mm-dd");
  EXPECT_EQ(q.TimeFormat, "hh:mm:ss.zzz ampm");
  EXPECT_EQ(q.DecimalSeparator, '.');
  EXPECT_TRUE(q.SpaceChars.none());
  EXPECT_TRUE(q.IncludeChars.none());
  EXPECT_EQ(TDataQuery::GetStatementKindName(skCreateIndex), "CREATE INDEX");
  EXPECT_EQ(TDataQuery::GetStatementKindName(skRestore), "RESTORE");
  EXPECT_EQ(TDataQuery::GetStatementKindName(99), "UNKNOWN");
}

TEST(PlanText, WrapsLongLinesAtTheLastBreakBeforeColumn80) {
  const std::string words =
      "Result set will be ordered by the following column(s) using a case-insensitive temporary index: a, b";
  const std::string wrapped = WrapPlanText(words, 80);
  EXPECT_EQ(wrapped,
            "Result set will be ordered by the following column(s) using a case-insensitive \r\ntemporary index: a, b");
  // Never inside quoted text, even when the quote runs past column 80.
  const std::string quoted = "The expression: name = '" + std::string(40, 'x') + " " + std::string(40, 'y') + "' AND b";
  const std::string lines = WrapPlanText(quoted, 80);
  EXPECT_EQ(lines, "The expression: name = \r\n'" + std::string(40, 'x') + " " + std::string(40, 'y') + "' \r\nAND b");
  // An existing line break ends a line; a short text stays as it is.
  EXPECT_EQ(WrapPlanText("a\r\nb", 80), "a\r\nb");
  EXPECT_EQ(WrapPlanText("short", 80), "short");
}

TEST_F(SqlTest, PlanLineLongerThan80ArrivesAsOneEntryOfSeveralLines) {
  TQueryStatement& statement = NewStatement();
  statement.Query().AddPlanLine(std::string(50, 'a') + " " + std::string(50, 'b'));
  ASSERT_EQ(statement.PlanLines.size(), 1u);
  EXPECT_EQ(statement.PlanLines[0], std::string(50, 'a') + " \r\n" + std::string(50, 'b'));
}

TEST_F(SqlTest, ReferencedTablesOfConditions) {
  struct TCase {
    std::string Where;
    std::string Names;
    bool Mixed;
  };
  const TCase cases[] = {
      {"t1.a = t2.b", "t1;t2", false},
      {"t1.a + t2.b > 0", "t1;t2", true},
      {"t1.a = 5", "t1", false},
      {"t2.b IN (SELECT x FROM u)", "", true},
      {"UPPER(t1.a) = t1.c", "t1", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Where);
    TDataQuery& q = Parsed("SELECT * FROM t1, t2 WHERE " + c.Where).Query();
    std::string names;
    EXPECT_EQ(q.GetReferencedTables(q.WhereCondition, names), c.Mixed);
    if (!c.Mixed) {
      EXPECT_EQ(names, c.Names);
    }
  }
  TDataQuery& q = Parsed("SELECT * FROM t1, t2 WHERE t1.a = t2.b AND t1.c = 1").Query();
  EXPECT_TRUE(q.HasCrossTableComparison(q.WhereCondition));
  EXPECT_FALSE(q.HasCrossTableComparison(q.WhereCondition->Right));
}

TEST(TableReferences, MergeReportsWhetherTheListsDiffer) {
  std::string merged;
  EXPECT_FALSE(MergeTableReferences("a;b", "b", merged));
  EXPECT_EQ(merged, "a;b");
  EXPECT_TRUE(MergeTableReferences("a;b", "c", merged));
  EXPECT_FALSE(MergeTableReferences("A", "a", merged));
  EXPECT_EQ(merged, "A");
  EXPECT_TRUE(MergeTableReferences("a", "b", merged));
  EXPECT_EQ(merged, "a;b");
  EXPECT_FALSE(MergeTableReferences("", "b", merged));
  EXPECT_EQ(merged, "b");
  EXPECT_FALSE(MergeTableReferences("b", "a;b", merged));
  EXPECT_EQ(merged, "a;b");
  EXPECT_FALSE(MergeTableReferences("b;a", "a;B", merged));
}

}  // namespace
}  // namespace qvt::test
