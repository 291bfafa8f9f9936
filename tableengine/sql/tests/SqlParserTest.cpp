#include <functional>
#include <string>
#include <vector>

#include "tableengine/sql/SourceTable.h"
#include "tableengine/sql/tests/SqlTestSupport.h"

namespace qvt::test {
namespace {

struct TStatementCase {
  std::string Sql;
  std::function<void(const TDataQuery&, const TQueryStatement&)> Check;
};

TEST_F(SqlTest, ParsesStatementsIntoTheirObjects) {
  const std::vector<TStatementCase> cases = {
      {"SELECT a b FROM t",
       [](const TDataQuery& q, const TQueryStatement&) {
         ASSERT_EQ(q.ResultFields.size(), 1u);
         EXPECT_EQ(q.ResultFields[0]->OutputName, "b");
         EXPECT_FALSE(q.ResultFields[0]->NameDerived);
         EXPECT_EQ(q.ResultFields[0]->SourceColumn, "a");
         EXPECT_EQ(q.SourceTables[0]->CorrelationName, "t");
       }},
      {"SELECT a FROM t x",
       [](const TDataQuery& q, const TQueryStatement&) {
         EXPECT_EQ(q.SourceTables[0]->TableName, "t");
         EXPECT_EQ(q.SourceTables[0]->CorrelationName, "x");
         EXPECT_EQ(q.ResultFields[0]->OutputName, "a");
         EXPECT_TRUE(q.ResultFields[0]->NameDerived);
       }},
      {"SELECT a FROM t WHERE a = 1",
       [](const TDataQuery& q, const TQueryStatement&) {
         EXPECT_EQ(q.SourceTables[0]->CorrelationName, "t");
         EXPECT_TRUE(q.HasWhere);
         ASSERT_NE(q.WhereCondition, nullptr);
       }},
      {"SELECT a FROM t [where]",
       [](const TDataQuery& q, const TQueryStatement&) { EXPECT_EQ(q.SourceTables[0]->CorrelationName, "where"); }},
      {"SELECT a FROM t \"my alias\"",
       [](const TDataQuery& q, const TQueryStatement&) {
         EXPECT_EQ(q.SourceTables[0]->CorrelationName, "my alias");
       }},
      {"select A from T order by A desc",
       [](const TDataQuery& q, const TQueryStatement& s) {
         EXPECT_EQ(s.Kind, skSelect);
         ASSERT_EQ(q.OrderByFields.size(), 1u);
         EXPECT_TRUE(q.HasOrderBy);
         EXPECT_EQ(q.OrderByFields[0]->ColumnName, "A");
         EXPECT_TRUE(q.OrderByFields[0]->Descending);
       }},
      {"SELECT a, b FROM t ORDER BY 2 NOCASE TOP 10",
       [](const TDataQuery& q, const TQueryStatement&) {
         EXPECT_EQ(q.TopCount, 10);
         EXPECT_TRUE(q.OrderByNoCase);
         EXPECT_EQ(q.OrderByFields[0]->ColumnNumber, 2);
         EXPECT_EQ(q.OrderByFields[0]->ItemText, "2");
       }},
      {"SELECT a FROM t WHERE a IN (SELECT x FROM u)",
       [](const TDataQuery& q, const TQueryStatement&) {
         ASSERT_EQ(q.ChildQueries.size(), 1u);
         const TDataQuery& sub = *q.ChildQueries[0];
         EXPECT_EQ(sub.Nesting, qnInSubQuery);
         EXPECT_EQ(sub.ParentQuery, &q);
         EXPECT_TRUE(sub.HasOrderBy);
         EXPECT_TRUE(sub.ImplicitOrderBy);
         ASSERT_EQ(sub.OrderByFields.size(), 1u);
         EXPECT_EQ(sub.OrderByFields[0]->ColumnNumber, 1);
         EXPECT_EQ(sub.OrderByFields[0]->ItemText, "1");
         EXPECT_EQ(sub.StatementText, "SELECT x FROM u");
         EXPECT_EQ(q.StatementText, "SELECT a FROM t WHERE a IN (SELECT x FROM u)");
       }},
      {"SELECT a FROM t WHERE a IN (SELECT x FROM u ORDER BY x DESC)",
       [](const TDataQuery& q, const TQueryStatement&) {
         const TDataQuery& sub = *q.ChildQueries[0];
         EXPECT_FALSE(sub.ImplicitOrderBy);
         EXPECT_EQ(sub.OrderByFields[0]->ColumnName, "x");
         EXPECT_TRUE(sub.OrderByFields[0]->Descending);
       }},
      {"UPDATE m SET a=1 FROM m LEFT OUTER JOIN l ON (m.x = l.y)",
       [](const TDataQuery& q, const TQueryStatement& s) {
         EXPECT_EQ(s.Kind, skUpdate);
         ASSERT_EQ(q.SourceTables.size(), 2u);
         EXPECT_EQ(q.SourceTables[1]->TableName, "l");
         ASSERT_EQ(q.JoinExpressions.size(), 1u);
         EXPECT_EQ(q.JoinExpressions[0]->JoinKind, jkLeftOuter);
         EXPECT_EQ(q.JoinExpressions[0]->JoinedTable, q.SourceTables[1].get());
         EXPECT_TRUE(q.MultipleTables);
         ASSERT_EQ(q.UpdateFields.size(), 1u);
         EXPECT_EQ(q.UpdateFields[0]->ColumnName, "a");
         EXPECT_EQ(q.UpdateValues[0]->ValueText, "1");
       }},
      {"UPDATE m M2 SET a=1 FROM m M2 INNER JOIN l ON M2.x = l.y WHERE l.z > 3 COMMIT INTERVAL 100 FLUSH",
       [](const TDataQuery& q, const TQueryStatement&) {
         EXPECT_EQ(q.SourceTables.size(), 2u);
         EXPECT_EQ(q.JoinExpressions[0]->JoinKind, jkInner);
         EXPECT_EQ(q.CommitInterval, 100);
         EXPECT_TRUE(q.CommitIntervalGiven);
         EXPECT_TRUE(q.CommitFlush);
       }},
      {"INSERT INTO t SELECT a FROM u",
       [](const TDataQuery& q, const TQueryStatement& s) {
         EXPECT_EQ(s.Kind, skInsert);
         ASSERT_EQ(q.UpdateFields.size(), 1u);
         EXPECT_EQ(q.UpdateFields[0]->ColumnName, "*");
         ASSERT_EQ(q.ChildQueries.size(), 1u);
         EXPECT_EQ(q.ChildQueries[0]->Nesting, qnInsertSource);
         EXPECT_EQ(q.ChildQueries[0]->SourceTables[0]->TableName, "u");
       }},
      {"INSERT INTO t (a, b) VALUES (1, ?)",
       [](const TDataQuery& q, const TQueryStatement& s) {
         EXPECT_EQ(q.UpdateFields.size(), 2u);
         EXPECT_EQ(q.UpdateValues.size(), 2u);
         EXPECT_EQ(s.Params().size(), 1u);
       }},
      {"INSERT INTO t (SELECT a FROM u)",
       [](const TDataQuery& q, const TQueryStatement&) {
         EXPECT_EQ(q.UpdateFields[0]->ColumnName, "*");
         EXPECT_EQ(q.ChildQueries.size(), 1u);
       }},
      {"SELECT a FROM (t LEFT JOIN u ON t.x = u.y)",
       [](const TDataQuery& q, const TQueryStatement&) { EXPECT_EQ(q.SourceTables.size(), 2u); }},
      {"SELECT a FROM t;", [](const TDataQuery& q, const TQueryStatement&) { EXPECT_EQ(q.SourceTables.size(), 1u); }},
      {"SELECT * FROM \"\\Memory\\temp\"",
       [](const TDataQuery& q, const TQueryStatement&) {
         EXPECT_EQ(q.SourceTables[0]->DatabaseName, "Memory");
         EXPECT_EQ(q.SourceTables[0]->TableName, "temp");
         EXPECT_EQ(q.ResultFields[0]->SourceColumn, "*");
         EXPECT_EQ(q.ResultFields[0]->OutputName, "");
       }},
      {"SELECT a FROM \"/data/members.dat\"",
       [](const TDataQuery& q, const TQueryStatement&) {
         EXPECT_EQ(q.SourceTables[0]->DatabaseName, "/data");
         EXPECT_EQ(q.SourceTables[0]->TableName, "members");
       }},
      {"SELECT a FROM \"/members\"",
       [](const TDataQuery& q, const TQueryStatement&) {
         EXPECT_EQ(q.SourceTables[0]->DatabaseName, "/") << "the root folder, not the current one";
         EXPECT_EQ(q.SourceTables[0]->TableName, "members");
       }},
      {"SELECT a FROM \"members.old\"",
       [](const TDataQuery& q, const TQueryStatement&) { EXPECT_EQ(q.SourceTables[0]->TableName, "members.old"); }},
      {"DELETE FROM t WHERE a IN (SELECT x FROM u)",
       [](const TDataQuery& q, const TQueryStatement& s) {
         EXPECT_EQ(s.Kind, skDelete);
         EXPECT_EQ(q.ChildQueries.size(), 1u);
       }},
      {"SELECT a FROM t UNION ALL SELECT b FROM u EXCEPT SELECT c FROM v ORDER BY 1",
       [](const TDataQuery& q, const TQueryStatement&) {
         ASSERT_EQ(q.SetQueries.size(), 2u);
         EXPECT_EQ(q.SetQueries[0]->SetOperation, soUnionAll);
         EXPECT_EQ(q.SetQueries[1]->SetOperation, soExcept);
         EXPECT_TRUE(q.HasOrderBy);
         EXPECT_FALSE(q.SetQueries[0]->HasOrderBy);
       }},
      {"SELECT DISTINCT a, COUNT(*) AS n, UPPER(b) FROM t GROUP BY a HAVING COUNT(*) > 1 LOCALE CODE 0 "
       "ENCRYPTED WITH 'x' NOJOINOPTIMIZE JOINOPTIMIZECOSTS",
       [](const TDataQuery& q, const TQueryStatement&) {
         EXPECT_TRUE(q.Distinct);
         EXPECT_TRUE(q.HasAggregates);
         EXPECT_TRUE(q.HasCalculatedColumns);
         EXPECT_TRUE(q.ResultFields[1]->ContainsAggregate);
         EXPECT_FALSE(q.ResultFields[1]->Calculated);
         EXPECT_EQ(q.ResultFields[1]->OutputName, "n");
         EXPECT_TRUE(q.ResultFields[2]->Calculated);
         EXPECT_EQ(q.ResultFields[2]->ExpressionText, "UPPER(b)");
         EXPECT_TRUE(q.HasGroupBy);
         EXPECT_EQ(q.GroupByFields[0]->ColumnName, "a");
         EXPECT_TRUE(q.HasHaving);
         EXPECT_TRUE(q.LocaleGiven);
         EXPECT_TRUE(q.Encrypted);
         EXPECT_EQ(q.Password, "x");
         EXPECT_TRUE(q.NoJoinOptimize);
         EXPECT_TRUE(q.JoinOptimizeCosts);
       }},
      {"SELECT a INTO \"\\Memory\\result\" FROM t",
       [](const TDataQuery& q, const TQueryStatement&) { EXPECT_EQ(q.TableName, "\\Memory\\result"); }},
      {"SELECT @@IDENTITY", [](const TDataQuery& q, const TQueryStatement&) { EXPECT_TRUE(q.SelectIdentity); }},
      {"SELECT a FROM db\\t", [](const TDataQuery& q, const TQueryStatement&) {
         EXPECT_EQ(q.SourceTables[0]->DatabaseName, "db");
         EXPECT_EQ(q.SourceTables[0]->TableName, "t");
       }},
  };
  for (const TStatementCase& c : cases) {
    SCOPED_TRACE(c.Sql);
    TQueryStatement* statement = nullptr;
    const TRaisedError error = CatchError([&] { statement = &Parsed(c.Sql); });
    ASSERT_EQ(error.Code, 0) << error.Text;
    c.Check(statement->Query(), *statement);
  }
}

struct TErrorCase {
  std::string Sql;
  std::string Message;
  std::int32_t Line;
  std::int32_t Column;
};

TEST_F(SqlTest, ReportsParseErrorsWithTheirPosition) {
  const std::vector<TErrorCase> cases = {
      {"SELECT a FROM t ORDER BY a UNION SELECT b FROM u",
       "Expected end of statement but instead found UNION in SELECT SQL statement", 1, 28},
      {"SELECT a FROM t garbage junk", "Expected end of statement but instead found junk in SELECT SQL statement", 1,
       25},
      {"UPDATE t SET a = 1 COMMIT", "Missing INTERVAL and/or FLUSH in UPDATE SQL statement", 1, 26},
      {"UPDATE m M2 SET a=1 FROM m M3",
       "Expected UPDATE table correlation name but instead found M3 in UPDATE SQL statement", 1, 28},
      {"UPDATE m SET a=1 FROM n", "Expected UPDATE table name but instead found n in UPDATE SQL statement", 1, 23},
      {"SELECT a FROM (t LEFT JOIN u ON t.x = u.y", "Missing ) in SELECT SQL statement", 1, 42},
      {"SELECT a FROM t, t", "Duplicate table or table correlation name t in SELECT SQL statement", 1, 15},
      {"SELECT a FROM t x JOIN u X ON x.a = X.b",
       "Duplicate table or table correlation name X in SELECT SQL statement", 1, 15},
      {"FOO",
       "Expected SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, DROP, RENAME, EMPTY, OPTIMIZE, EXPORT, IMPORT, "
       "VERIFY, REPAIR, UPGRADE, START, ROLLBACK, or COMMIT but instead found FOO in SQL statement",
       1, 1},
      {"CREATE VIEW v", "Expected TABLE, INDEX, UNIQUE, or NOCASE but instead found VIEW in SQL statement", 1, 8},
      {"DROP x", "Expected TABLE or INDEX but instead found x in SQL statement", 1, 6},
      {"START WORK", "Expected TRANSACTION but instead found WORK in SQL statement", 1, 7},
      {"EMPTY t", "Expected TABLE but instead found t in SQL statement", 1, 7},
      {"(UPDATE t SET a = 1)", "Expected SELECT but instead found UPDATE in SQL statement", 1, 2},
      {"SELECT a t", "Missing FROM in SELECT SQL statement", 1, 11},
      {"SELECT @x", "Expected IDENTITY but instead found x in SELECT SQL statement", 1, 9},
      {"SELECT a FROM t x FULL JOIN u ON x.a = u.b", "Invalid expression FULL found  in SELECT SQL statement", 1, 19},
      {"SELECT a FROM t GROUP a", "Expected BY but instead found a in SELECT SQL statement", 1, 23},
      {"SELECT a FROM t TOP x", "Expected Integer but instead found x in SELECT SQL statement", 1, 21},
      {"SELECT a FROM t LOCALE CODE x", "Expected locale code but instead found x in SELECT SQL statement", 1, 29},
      {"SELECT a FROM t ENCRYPTED 'x'", "Expected WITH but instead found x in SELECT SQL statement", 1, 27},
      {"SELECT a FROM t JOIN u x.a = u.b", "Expected ON but instead found . in SELECT SQL statement", 1, 25},
      {"SELECT a FROM t INNER u", "Expected JOIN but instead found u in SELECT SQL statement", 1, 23},
      {"SELECT a FROM", "Missing table name in SELECT SQL statement", 1, 14},
      {"SELECT a FROM t AS 5", "Expected table correlation name but instead found 5 in SELECT SQL statement", 1, 20},
      {"INSERT t VALUES (1)", "Expected INTO but instead found t in INSERT SQL statement", 1, 8},
      {"INSERT INTO t (a) 5", "Expected VALUES or SELECT but instead found 5 in INSERT SQL statement", 1, 19},
      {"UPDATE t a = 1", "Expected SET but instead found = in UPDATE SQL statement", 1, 12},
      {"UPDATE t SET a 1", "Expected = but instead found 1 in UPDATE SQL statement", 1, 16},
      {"DELETE t", "Expected FROM but instead found t in DELETE SQL statement", 1, 8},
      {"SELECT ? FROM t", "Invalid expression ? found  in SELECT SQL statement", 1, 8},
      {"SELECT a FROM t WHERE a IN (SELECT b INTO y FROM u)", "Invalid expression INTO found  in SELECT SQL statement", 1,
       38},
      {"SELECT a AS 5 FROM t", "Expected column name but instead found 5 in SELECT SQL statement", 1, 13},
      {"SELECT a FROM t ORDER BY 0", "Expected column number but instead found 0 in SELECT SQL statement", 1, 26},
      // A literal or name left open names its missing closing character at its start.
      {"SELECT a FROM t WHERE b = 'abc", "Expected ' but instead found 'abc in SELECT SQL statement", 1, 27},
      {"SELECT a FROM t WHERE b = 'ab''c\nAND c = 1", "Expected ' but instead found 'ab''c in SELECT SQL statement", 1,
       27},
      {"SELECT a FROM t\nWHERE b = [ab", "Expected ] but instead found [ab in SELECT SQL statement", 2, 11},
      // A call of a function that does not exist names it, wherever it stands.
      {"SELECT NOSUCHFN(a) FROM t", "Unknown function NOSUCHFN in SELECT SQL statement", 1, 8},
      {"SELECT a, 1 + Frobnicate (2, a) AS x FROM t", "Unknown function Frobnicate in SELECT SQL statement", 1, 15},
      {"SELECT a FROM t WHERE lowr(a) = 'x'", "Unknown function lowr in SELECT SQL statement", 1, 23},
      {"UPDATE t SET a = NoSuch() WHERE b = 1", "Unknown function NoSuch in UPDATE SQL statement", 1, 18},
  };
  for (const TErrorCase& c : cases) {
    SCOPED_TRACE(c.Sql);
    const TRaisedError error = CatchError([&] { NewStatement().Parse(c.Sql); });
    EXPECT_EQ(error.Code, 11949);
    EXPECT_EQ(error.Message, c.Message);
    EXPECT_EQ(error.Line, c.Line);
    EXPECT_EQ(error.Column, c.Column);
  }
}

TEST_F(SqlTest, ErrorPositionsCountInTheCallersWholeText) {
  // The statement starts on line 10, column 5 of a script.
  const TRaisedError error = CatchError([&] { NewStatement().Parse("SELECT a\r\nFROM t\nWHERE a = ) ", 10, 5); });
  EXPECT_EQ(error.Code, 11949);
  EXPECT_EQ(error.Line, 12);
  EXPECT_EQ(error.Column, 11);
  EXPECT_EQ(error.Text,
            "LORNEX Engine Error # 11949 SQL parsing error - Expected expression but instead found ) in SELECT SQL "
            "statement at line 12, column 11");
  const TRaisedError first = CatchError([&] { NewStatement().Parse("SELECT a FROM t junk x", 10, 5); });
  EXPECT_EQ(first.Line, 10);
  EXPECT_EQ(first.Column, 26);  // x is the 22nd character of a line starting at column 5
}

TEST_F(SqlTest, RefusesStatementsBeyondTheFixedLimits) {
  std::string columns = "c1";
  for (int i = 2; i <= 1025; ++i) columns += ", c" + std::to_string(i);
  TRaisedError error = CatchError([&] { NewStatement().Parse("SELECT " + columns + " FROM t"); });
  EXPECT_EQ(error.Code, 11949);
  EXPECT_EQ(error.Message, "Too many result columns (at most 1024) in SELECT SQL statement");
  // 1024 columns are fine.
  columns = columns.substr(0, columns.rfind(','));
  EXPECT_EQ(CatchError([&] { NewStatement().Parse("SELECT " + columns + " FROM t"); }).Code, 0);

  std::string order = "a";
  for (int i = 2; i <= 129; ++i) order += ", a";
  error = CatchError([&] { NewStatement().Parse("SELECT a FROM t ORDER BY " + order); });
  EXPECT_EQ(error.Message, "Too many ORDER BY columns (at most 128) in SELECT SQL statement");
  error = CatchError([&] { NewStatement().Parse("SELECT a FROM t GROUP BY " + order); });
  EXPECT_EQ(error.Message, "Too many GROUP BY columns (at most 128) in SELECT SQL statement");
  error = CatchError([&] { NewStatement().Parse("SELECT a FROM t ORDER BY 1025"); });
  EXPECT_EQ(error.Message, "Expected column number but instead found 1025 in SELECT SQL statement");
  error = CatchError([&] { NewStatement().Parse("SELECT a FROM t TOP 99999999999"); });
  EXPECT_EQ(error.Message, "Expected Integer but instead found 99999999999 in SELECT SQL statement");
}

}  // namespace
}  // namespace qvt::test
