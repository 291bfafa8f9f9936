/*
 * Runs SQL text through the whole path of prepare, execute and read back, and compares the rows
 * with expected text in which columns are joined by "|" and a missing value reads NULL. The
 * fixture builds three small tables before each test. Its helpers stack on one another: Make
 * prepares, Execute runs and reads, and Select, Multiset and Change are short forms of the two.
 * Refusals are caught while a statement is prepared, so those tests never execute it. The tests
 * after the data changes mark alter the tables and then check them with a second statement.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tableengine/sql/tests/MemoryResultLimit.h"
#include "tableengine/sql/tests/SqlTestSupport.h"

namespace qvt::test {
namespace {

using TRows = std::vector<std::string>;

// A table t (id, region, amount, price) and a table n (x) of small numbers,
// filled through the cursor; statements run and their result read back.
class SqlResultTest : public SqlTest {
protected:
  // Tables n and empty share one layout of a single integer column. Both start with no rows, and a
  // test that needs values puts them in with Fill, so "empty" is only empty until then.
  void SetUp() override {
    SqlTest::SetUp();
    fPrivate = Folder() + "/private";
    std::filesystem::create_directory(fPrivate);
    // Results that outgrow the memory limit go to this folder. It is kept apart from the database
    // folder so that a test can list it and find nothing but result files.
    fSession->SetPrivateDirectory(fPrivate);
    TTableSpec t;
    t.Fields = Numbered({Field("id", dtInteger), Field("region", dtString, 10), Field("amount", dtInteger),
                         Field("price", dtFloat)});
    t.Add(Index("ById", {1}, true));
    Create("t", t);
    AddRowsOfT();
    TTableSpec n;
    n.Fields = Numbered({Field("x", dtInteger)});
    Create("n", n);
    Create("empty", n);
  }

  // Expected values across the tests rest on these rows. The amounts present are 10, 20, 30 and 5,
  // which sum to 65, and the prices present are 1.5, 2.5, 4.0 and 0.5, which sum to 8.5. Row 3 has
  // no price and row 4 no amount, so both columns have a NULL to skip.
  void AddRowsOfT() {
    AddT(1, "north", 10, 1.5);
    AddT(2, "south", 20, 2.5);
    AddT(3, "north", 30, std::nullopt);
    AddT(4, "east", std::nullopt, 4.0);
    AddT(5, "south", 5, 0.5);
  }
  // Back to the rows of SetUp.
  void RestoreRowsOfT() {
    // The count is checked, so the caller must still have exactly five rows in t. A case that
    // inserts or deletes rows would fail here and not in its own comparison.
    EXPECT_EQ(Change("DELETE FROM t"), 5);
    AddRowsOfT();
  }

  // A value passed as nullopt is never set after InitRecord, and the field then reads back as
  // NULL.
  void AddT(int id, const std::string& region, std::optional<int> amount, std::optional<double> price) {
    TDataCursor* cursor = Open("t");
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->InitRecord(record.data());
    SetInt(*cursor, record, 1, id);
    SetText(*cursor, record, 2, region);
    if (amount) SetInt(*cursor, record, 3, *amount);
    if (price) {
      // The float field takes its value as eight little-endian bytes, so the double is written to
      // a buffer first.
      std::uint8_t bytes[8];
      WriteDoubleLE(bytes, *price);
      cursor->SetFieldValue(4, record.data(), bytes);
    }
    cursor->AppendRecord(record.data());
    delete cursor;
  }

  // Appends to whatever the table already holds; a second Fill of the same table adds to the
  // first. An element without a value becomes a NULL row.
  void Fill(const std::string& table, const std::vector<std::optional<int>>& values) {
    TDataCursor* cursor = Open(table);
    for (const auto& value : values) {
      std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
      cursor->InitRecord(record.data());
      if (value) SetInt(*cursor, record, 1, *value);
      cursor->AppendRecord(record.data());
    }
    delete cursor;
  }

  // The live request and the row limit are set ahead of Prepare because preparing already settles
  // the kind of result: tests read ResultIsLive from a statement that was never executed. The
  // reference stays usable for the rest of the test, and callers do not free it.
  TQueryStatement& Make(const std::string& sql, bool live = false, std::int32_t maxRows = -1) {
    TQueryStatement& statement = NewStatement();
    statement.RequestLive = live;
    statement.SetMaxRowCount(maxRows);
    statement.Prepare(sql);
    return statement;
  }

  // A statement that hands out no cursor gives the single row "<no result>", which keeps it apart
  // from a result with zero rows. The flag completed gets what Execute returned, which is false
  // when a progress event stopped the run.
  TRows Execute(TQueryStatement& statement, bool* completed = nullptr) {
    TDataCursor* result = nullptr;
    std::string plan;
    const bool done = statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
    if (completed) *completed = done;
    return result ? Read(*result) : TRows{"<no result>"};
  }
  // Keeps the order in which the statement delivered its rows. Use it where order is part of the
  // expectation, and Multiset where it is not.
  TRows Select(const std::string& sql, bool live = false) { return Execute(Make(sql, live)); }
  // Rows are sorted as text and not as numbers, so "20" comes before "7" and digits before "NULL".
  // Expected lists must be written in that order.
  static TRows Sorted(TRows rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  TRows Multiset(const std::string& sql) { return Sorted(Select(sql)); }

  // Reads the names from the prepared query without executing it. Columns flagged HiddenAggregate
  // are left out, since they are not part of what the caller selected.
  std::vector<std::string> Names(const std::string& sql) {
    TQueryStatement& statement = Make(sql);
    std::vector<std::string> names;
    for (const auto& column : statement.Query().ResultFields)
      if (!column->HiddenAggregate) names.push_back(column->OutputName);
    return names;
  }

  // Covers Prepare only. An error that appears during execution has to be caught around Execute or
  // Change instead.
  TRaisedError Refused(const std::string& sql) {
    return CatchError([&] { Make(sql); });
  }
  struct TRefusal {
    const char* Sql;
    const char* Message;
  };
  // Each statement is refused while it is prepared, with the message.
  template <std::size_t N>
  void ExpectRefused(const TRefusal (&cases)[N]) {
    for (const TRefusal& c : cases) {
      const TRaisedError error = Refused(c.Sql);
      EXPECT_EQ(error.Code, 11949) << c.Sql;
      EXPECT_EQ(error.Message, c.Message) << c.Sql;
    }
  }

  // Returns the statement's own count of affected rows; the rows from Execute are dropped. The
  // count need not equal the number of distinct rows changed, as the join update further down
  // shows.
  std::int32_t Change(const std::string& sql, bool* completed = nullptr) {
    TQueryStatement& statement = Make(sql);
    Execute(statement, completed);
    return statement.RowsAffected;
  }

  std::string fPrivate;
};

TEST_F(SqlResultTest, ResultColumnsAreNamedAndClashesNumbered) {
  EXPECT_EQ(Names("SELECT COUNT(*), SUM(price * amount) FROM t"),
            (std::vector<std::string>{"Count Of *", "Sum Of Expr"}));
  EXPECT_EQ(Names("SELECT price * amount, price * 2 FROM t"), (std::vector<std::string>{"Expression", "Expression_1"}));
  EXPECT_EQ(Names("SELECT id AS RecordID, region AS RecordHash, SUM(amount), AVG(amount) FROM t GROUP BY id, region"),
            (std::vector<std::string>{"RecordID_1", "RecordHash_1", "Sum Of amount", "Average Of amount"}));
  // The alias is 1 + 64 + 1 = 66 characters long. Names are cut to their last 60, so the leading
  // "A" and five of the b's are lost while the final "z" stays. The second column clashes with the
  // first, and its suffix "_1" has to fit within the same 60 characters, at positions 58 and 59.
  const std::string longAlias = "A" + std::string(64, 'b') + "z";
  const std::vector<std::string> clipped = Names("SELECT id AS " + longAlias + ", amount AS " + longAlias + " FROM t");
  ASSERT_EQ(clipped.size(), 2u);
  EXPECT_EQ(clipped[0], longAlias.substr(longAlias.size() - 60));
  EXPECT_EQ(clipped[1].size(), 60u);
  EXPECT_EQ(clipped[1].substr(58), "_1");
  EXPECT_EQ(Names("SELECT * FROM t, n"), (std::vector<std::string>{"id", "region", "amount", "price", "x"}));
  EXPECT_EQ(Names("SELECT n.*, t.id FROM t, n"), (std::vector<std::string>{"x", "id"}));
  // Result columns carry their types into the result table.
  TQueryStatement& statement = Make("SELECT '' AS e, AVG(amount), COUNT(*) FROM t");
  TDataCursor* result = nullptr;
  std::string plan;
  statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
  ASSERT_NE(result, nullptr);
  // An empty string constant still gets a string column, of length 512. The average of an integer
  // column is a large integer, and a count is a plain integer.
  EXPECT_EQ(result->GetFieldDesc(1).DataType(), dtString);
  EXPECT_EQ(result->GetFieldDesc(1).Length(), 512);
  EXPECT_EQ(result->GetFieldDesc(2).DataType(), dtLargeInt);
  EXPECT_EQ(result->GetFieldDesc(3).DataType(), dtInteger);
}

TEST_F(SqlResultTest, AggregatesOverEmptySetsAndNulls) {
  // A set without rows gives 0 for a count and NULL for the other aggregates. NULLs are skipped:
  // COUNT(amount) is 4 while COUNT(*) is 5, and AVG(price) is 8.5 / 4 = 2.125, not 8.5 / 5.
  struct TCase {
    const char* Sql;
    TRows Rows;
  } cases[] = {
      {"SELECT COUNT(*) FROM t WHERE amount > 1000", {"0"}},
      {"SELECT COUNT(*) FROM empty", {"0"}},
      {"SELECT SUM(x), MIN(x), MAX(x), AVG(x), COUNT(x) FROM empty", {"NULL|NULL|NULL|NULL|0"}},
      {"SELECT COUNT(amount), COUNT(*), SUM(amount), MIN(amount), MAX(amount) FROM t", {"4|5|65|5|30"}},
      {"SELECT MIN(price), MAX(price) FROM t WHERE id = 3", {"NULL|NULL"}},
      {"SELECT 'x', SUM(amount) FROM t", {"x|65"}},
      {"SELECT AVG(price) FROM t", {"2.125"}},
      {"SELECT AVG(amount) FROM t WHERE id < 3", {"15"}},
      {"SELECT SUM(amount) + 1, COUNT(*) * 2 FROM t", {"66|10"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Select(c.Sql), c.Rows) << c.Sql;
  // All values present are negative and the first row is NULL. A maximum that started from 0, or
  // that took the NULL for 0, would give 0 here and not -2.
  Fill("n", {std::nullopt, -5, -2});
  EXPECT_EQ(Select("SELECT MAX(x), MIN(x), SUM(x) FROM n"), (TRows{"-2|-5|-7"}));
}

TEST_F(SqlResultTest, AverageTruncatesAndStdDevIsTheSampleDeviation) {
  // The average of an integer column stays an integer: (1 + 2) / 2 = 1.5 is cut to 1.
  Fill("n", {1, 2});
  EXPECT_EQ(Select("SELECT AVG(x) FROM n"), (TRows{"1"}));
  // The eight values sum to 40, so the mean is 5, and the squared distances from it sum to 32.
  // Divided by 8 - 1 = 7 this gives the sample deviation; dividing by 8 would give exactly 2 and
  // fail the check.
  Fill("empty", {2, 4, 4, 4, 5, 5, 7, 9});
  TQueryStatement& statement = Make("SELECT STDDEV(x) FROM empty");
  TDataCursor* result = nullptr;
  std::string plan;
  statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
  // The raw double is read from the record because the comparison needs a tolerance, which the
  // text form from Read cannot offer.
  std::vector<std::uint8_t> record = result->NewRecordBuffer();
  result->SetToBegin();
  ASSERT_EQ(result->GetNextRecord(record.data()), 0);
  std::uint8_t value[8];
  ASSERT_TRUE(result->GetFieldValue(1, record.data(), value));
  EXPECT_NEAR(ReadDoubleLE(value), std::sqrt(32.0 / 7.0), 1e-12);
  // With a single row the divisor n - 1 would be 0. The expected answer is 0, neither an error nor
  // NULL.
  EXPECT_EQ(Select("SELECT STDDEV(x) FROM n WHERE x = 1"), (TRows{"0"}));
}

TEST_F(SqlResultTest, GroupingHavingAndRunningSums) {
  // The groups arrive in order of region without an ORDER BY, and Select keeps that order, so
  // these checks depend on it. The east group has only a NULL amount, hence a NULL sum beside a
  // count of 1.
  EXPECT_EQ(Select("SELECT region, SUM(amount), COUNT(*) FROM t GROUP BY region"),
            (TRows{"east|NULL|1", "north|40|2", "south|25|2"}));
  EXPECT_EQ(Select("SELECT region, COUNT(*) FROM t GROUP BY region HAVING COUNT(*) > 1"),
            (TRows{"north|2", "south|2"}));
  // The east group has a NULL sum, so the first half of the condition does not hold for it, and it
  // is kept through the second half alone.
  EXPECT_EQ(Select("SELECT region, SUM(amount) FROM t GROUP BY region HAVING SUM(amount) > 30 OR region = 'east'"),
            (TRows{"east|NULL", "north|40"}));
  // The running sum carries on from group to group: NULL for east, then 40 for north, then 40 + 25
  // = 65 for south.
  EXPECT_EQ(Select("SELECT region, RUNSUM(amount) FROM t GROUP BY region"),
            (TRows{"east|NULL", "north|40", "south|65"}));
  EXPECT_EQ(Select("SELECT region, SUM(amount) FROM t GROUP BY region ORDER BY 2 DESC"),
            (TRows{"north|40", "south|25", "east|NULL"}));
  EXPECT_EQ(Select("SELECT DISTINCT region FROM t GROUP BY region"), (TRows{"east", "north", "south"}));
}

TEST_F(SqlResultTest, GroupingErrorsAndTheirMessages) {
  // Messages are compared in full, so a change of wording in the engine shows up here. Each
  // statement breaks one rule and is otherwise well formed.
  const TRefusal cases[] = {
      {"SELECT region, SUM(amount) FROM t",
       "Invalid use of aggregate function(s), the necessary GROUP BY clause is missing in SELECT SQL statement"},
      {"SELECT SUM(amount) FROM t HAVING SUM(amount) > 1",
       "A GROUP BY clause must exist in order to use the HAVING clause in SELECT SQL statement"},
      {"SELECT SUM(amount) + id FROM t GROUP BY id",
       "Invalid use of non-aggregated column in expression in SELECT SQL statement"},
      {"SELECT SUM(MAX(amount)) FROM t", "Invalid nesting of aggregate functions in SELECT SQL statement"},
      {"SELECT region FROM t GROUP BY region HAVING SUM(amount) > 100",
       "Expression in HAVING clause not found in source columns in SELECT SQL statement"},
      {"SELECT id FROM t ORDER BY nothere", "Expected column name but instead found nothere in SELECT SQL statement"},
      {"SELECT id FROM t ORDER BY 3", "Expected column number but instead found 3 in SELECT SQL statement"},
      {"SELECT id FROM t WHERE id IN (SELECT id, amount FROM t)",
       "The number of columns in an IN sub-query cannot be more than 1 in SELECT SQL statement"},
      {"SELECT id, region FROM t UNION SELECT x FROM n",
       "The number of columns in queries involved in a UNION, INTERSECT, or EXCEPT operation must match in SELECT "
       "SQL statement"},
  };
  ExpectRefused(cases);
}

TEST_F(SqlResultTest, TopAfterOrderByAndDistinctWithARowLimit) {
  Fill("n", {5, 1, 3, 1});
  // TOP counts rows after sorting. The stored order is 5, 1, 3, 1, so a cut made before the sort
  // would leave 5 and 1 in place of the two smallest values.
  EXPECT_EQ(Select("SELECT x FROM n ORDER BY x TOP 2"), (TRows{"1", "1"}));
  EXPECT_EQ(Select("SELECT x FROM n ORDER BY x DESC TOP 2"), (TRows{"5", "3"}));
  EXPECT_EQ(Select("SELECT x FROM n TOP 3").size(), 3u);
  Fill("empty", {1, 1, 1, 2});
  // The row limit counts rows before duplicates are dropped. The first three rows are 1, 1, 1,
  // which leave one distinct row; without the limit the 2 is reached as well, as the next check
  // shows.
  EXPECT_EQ(Execute(Make("SELECT DISTINCT x FROM empty", false, 3)), (TRows{"1"}));
  EXPECT_EQ(Multiset("SELECT DISTINCT x FROM empty"), (TRows{"1", "2"}));
  EXPECT_EQ(Select("SELECT DISTINCT region FROM t WHERE id < 4 ORDER BY region"), (TRows{"north", "south"}));
}

TEST_F(SqlResultTest, EverySetOperationWithAndWithoutAll) {
  // The two sides hold different numbers of each value: 1 twice against once, 3 three times
  // against twice. INTERSECT ALL keeps the smaller number of each, so one 1 and two 3s, and EXCEPT
  // ALL keeps the difference, so one 1, one 2 and one 3. With equal numbers the ALL forms could
  // not be told from the plain ones by these rows.
  Fill("n", {1, 1, 2, 3, 3, 3});
  Fill("empty", {1, 3, 3, 4});
  struct TCase {
    const char* Operation;
    TRows Rows;
  } cases[] = {
      {"UNION", {"1", "2", "3", "4"}},
      {"UNION ALL", {"1", "1", "1", "2", "3", "3", "3", "3", "3", "4"}},
      {"INTERSECT", {"1", "3"}},
      {"INTERSECT ALL", {"1", "3", "3"}},
      {"EXCEPT", {"2"}},
      {"EXCEPT ALL", {"1", "2", "3"}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Multiset(std::string("SELECT x FROM n ") + c.Operation + " SELECT x FROM empty"), c.Rows)
        << c.Operation;
  // Three members in a row: the first two leave 1 and 3, and the third holds 3, 4 and 5, so only 3
  // remains.
  EXPECT_EQ(Multiset("SELECT x FROM n INTERSECT SELECT x FROM empty INTERSECT SELECT id FROM t WHERE id > 2"),
            (TRows{"3"}));
  // A member's 16-bit values are converted to the first query's type.
  EXPECT_EQ(Multiset("SELECT id FROM t WHERE id < 3 UNION SELECT CAST(x AS SMALLINT) FROM empty"),
            (TRows{"1", "2", "3", "4"}));
}

TEST_F(SqlResultTest, InAndNotInSubQueries) {
  // An empty sub-query selects no row with IN and every row with NOT IN.
  EXPECT_EQ(Multiset("SELECT id FROM t WHERE id IN (SELECT x FROM empty)"), TRows{});
  EXPECT_EQ(Multiset("SELECT id FROM t WHERE id NOT IN (SELECT x FROM empty)"), (TRows{"1", "2", "3", "4", "5"}));
  Fill("n", {2, 4, 9});
  EXPECT_EQ(Multiset("SELECT id FROM t WHERE id IN (SELECT x FROM n)"), (TRows{"2", "4"}));
  EXPECT_EQ(Multiset("SELECT id FROM t WHERE id NOT IN (SELECT x FROM n) AND id > 1"), (TRows{"3", "5"}));
  // A float column is looked up among integers. Price 4.0 equals 4 and selects row 4, while 2.5
  // must not match 2.
  EXPECT_EQ(Multiset("SELECT id FROM t WHERE price IN (SELECT x FROM n)"), (TRows{"4"}));
  // NULL is in no result.
  EXPECT_EQ(Multiset("SELECT id FROM t WHERE amount IN (SELECT amount FROM t)"), (TRows{"1", "2", "3", "5"}));
}

TEST_F(SqlResultTest, NullComparisonsWithAndWithoutAnIndex) {
  // Tables ki and kp hold the same rows, and only ki has an index on k. Whichever way the engine
  // finds the rows, the answers must agree.
  TTableSpec indexed;
  indexed.Fields = Numbered({Field("k", dtInteger)});
  indexed.Add(Index("ByK", {1}));
  Create("ki", indexed);
  TTableSpec plain;
  plain.Fields = Numbered({Field("k", dtInteger)});
  Create("kp", plain);
  Fill("ki", {std::nullopt, 1, 4});
  Fill("kp", {std::nullopt, 1, 4});
  // No amount in t equals 1 or 4, so the one expected pair comes from the second half of the
  // condition: row 4, whose amount is NULL, with k = 4. The NULL in k is there to catch a lookup
  // that would pair it with the NULL amount.
  const TRows seek = Multiset("SELECT t.id, ki.k FROM t, ki WHERE t.amount = ki.k OR t.amount IS NULL AND ki.k = 4");
  const TRows scan = Multiset("SELECT t.id, kp.k FROM t, kp WHERE t.amount = kp.k OR t.amount IS NULL AND kp.k = 4");
  EXPECT_EQ(seek, scan);
  EXPECT_EQ(Multiset("SELECT t.id FROM t INNER JOIN ki ON t.amount = ki.k"),
            Multiset("SELECT t.id FROM t INNER JOIN kp ON t.amount = kp.k"));
  EXPECT_EQ(Multiset("SELECT id FROM t WHERE amount IS NULL"), (TRows{"4"}));
  // Both forms must treat the row with a NULL amount alike; the check compares them with each
  // other and does not fix what that treatment is.
  EXPECT_EQ(Multiset("SELECT id FROM t WHERE amount <> 10"), Multiset("SELECT id FROM t WHERE NOT (amount = 10)"));
}

TEST_F(SqlResultTest, LiveAndCannedResults) {
  // The order asked for is that of the unique index on id. Ordering by region, which has no index,
  // makes the result canned, as the first case of the loop below shows.
  TQueryStatement& live = Make("SELECT * FROM t WHERE amount >= 10 ORDER BY id", true);
  EXPECT_TRUE(live.Query().ResultIsLive);
  TDataCursor* result = nullptr;
  std::string plan;
  live.Execute(result, 0, plan, false, nullptr, 0, nullptr);
  ASSERT_NE(result, nullptr);
  // A live result is no copy: the cursor handed out is the source table's own. Its rows are still
  // limited to those the WHERE clause selects, and RowsAffected counts these three.
  EXPECT_EQ(result, live.Query().FirstSourceTable()->Cursor);
  EXPECT_EQ(Read(*result), (TRows{"1|north|10|1.5", "2|south|20|2.5", "3|north|30|NULL"}));
  EXPECT_EQ(live.RowsAffected, 3);
  // A live result was requested for each of these, yet they get a canned one. Asking for it is a
  // wish the query may not be able to meet, so callers must look at ResultIsLive.
  for (const char* canned : {"SELECT * FROM t ORDER BY region", "SELECT DISTINCT * FROM t", "SELECT * FROM t TOP 1",
                             "SELECT * FROM t, n", "SELECT id * 2 FROM t"})
    EXPECT_FALSE(Make(canned, true).Query().ResultIsLive) << canned;
  EXPECT_TRUE(Make("SELECT id, region FROM t", true).Query().ResultIsLive);
  EXPECT_EQ(Select("SELECT region, id FROM t WHERE id = 2", true), (TRows{"south|2"}));
  // A prepared canned SELECT executed twice gives its rows once.
  TQueryStatement& canned = Make("SELECT region FROM t WHERE id > 3");
  EXPECT_EQ(Execute(canned), (TRows{"east", "south"}));
  EXPECT_EQ(Execute(canned), (TRows{"east", "south"}));
}

TEST_F(SqlResultTest, TemporaryResultTablesAreUniqueAndDeletedWithTheResult) {
  // Lock files are skipped, since they are no part of a result table and may outlast it.
  auto files = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fPrivate))
      if (entry.path().extension() != ".lck") names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  // The same listing for files kept in memory, again without lock files. It takes the folder as
  // text because the last check runs after the statement that owned the folder is gone.
  auto memoryFiles = [&](const std::string& folder) {
    std::vector<std::string> names;
    fEngine.ListFiles(true, folder + "*", names, true);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return name.size() > 4 && name.substr(name.size() - 4) == ".lck"; }),
                names.end());
    return names;
  };
  // Small results lie in memory files that no database lists; beyond the
  // limit they lie in the private folder.
  for (const bool spilled : {false, true}) {
    SCOPED_TRACE(spilled ? "spilled" : "in memory");
    // A limit of -1 lies below the size of any result, even one with no rows, so everything
    // spills. The other bound is 1048576 bytes, far more than these rows take. The limit applies
    // while this object exists.
    const TMemoryResultLimit limit(spilled ? -1 : std::int64_t(1) << 20);
    std::string folder;
    {
      // Local statements, not ones from Make, because the check after the block needs them
      // destroyed at its closing brace.
      TQueryStatement first(fDatabase);
      first.Prepare("SELECT region FROM t");
      TQueryStatement second(fDatabase);
      second.Prepare("SELECT region FROM t");
      const std::string a = first.Query().ResultTableName;
      const std::string b = second.Query().ResultTableName;
      // Both statements are prepared and neither has run yet, so the names must already differ at
      // this point.
      EXPECT_NE(a, b);
      EXPECT_GE(a.size(), 20u);
      EXPECT_EQ(a.rfind("qvtresult", 0), 0u) << a;
      EXPECT_EQ(Execute(first).size(), 5u);
      EXPECT_EQ(first.Query().ResultInMemory, !spilled);
      // Copied now, as the query and its database object go away with the statement.
      folder = first.Query().ResultDatabase->Folder();
      if (spilled) {
        EXPECT_FALSE(files().empty());
        for (const std::string& name : files()) EXPECT_EQ(name.rfind("qvtresult", 0), 0u) << name;
      } else {
        EXPECT_EQ(files(), std::vector<std::string>{});
        // Only the first statement was executed, yet both have their pair of files: 2 statements
        // with 2 files each.
        EXPECT_EQ(memoryFiles(folder).size(), 4u);  // a data and an index file of each
        // Opens the database of memory tables through the session, as a user would, to show that
        // the result tables are not listed among its tables.
        TDataDirectory* memory = fSession->OpenDataDirectory("Memory", std::string(), false, false);
        std::vector<std::string> tables;
        memory->GetTableNames(tables);
        fSession->CloseDataDirectory(memory);
        EXPECT_EQ(tables, std::vector<std::string>{});
      }
      EXPECT_FALSE(FileExists(a + ".dat"));  // not in the database folder
    }
    EXPECT_EQ(files(), std::vector<std::string>{});
    EXPECT_EQ(memoryFiles(folder), std::vector<std::string>{});
  }
}

// Each statement gives the same rows, read forwards and backwards, from a
// result in memory files as from one spilled to the private folder.
TEST_F(SqlResultTest, ResultsInMemoryAndSpilledToTheFolderAreTheSame) {
  TTableSpec m;
  // One memo and one plain BLOB column, so that the comparison also covers values kept outside the
  // record. The rows hold a short text, no text, and one of 3000 characters.
  m.Fields = Numbered({Field("id", dtInteger), Field("notes", dtBlob, 0, stMemo), Field("data", dtBlob)});
  Create("m", m);
  const std::string big(3000, 'q');
  EXPECT_EQ(Change("INSERT INTO m (id, notes, data) VALUES (1, 'hello', NULL)"), 1);
  EXPECT_EQ(Change("INSERT INTO m (id, notes, data) VALUES (2, NULL, NULL)"), 1);
  EXPECT_EQ(Change("INSERT INTO m (id, notes, data) VALUES (3, '" + big + "', NULL)"), 1);
  Fill("n", {3, 1, std::nullopt, 2, 3});
  // The row counts are given as well as compared, so that two results that are wrong in the same
  // way still fail. In the outer join, n holds 3, 1, NULL, 2, 3: ids 1 and 2 match once, 3 matches
  // twice, and 4 and 5 appear unmatched, which makes 6 rows. The case with 0 rows shows that an
  // empty result spills too.
  struct TCase {
    const char* Sql;
    std::size_t Rows;
  } cases[] = {
      {"SELECT * FROM t ORDER BY region DESC, id", 5},
      {"SELECT DISTINCT region FROM t ORDER BY region", 3},
      {"SELECT region, COUNT(*), SUM(amount), AVG(price) FROM t GROUP BY region", 3},
      {"SELECT COUNT(*), MIN(amount), MAX(price) FROM t WHERE id > 100", 1},
      {"SELECT t.id, n.x FROM t INNER JOIN n ON t.id = n.x ORDER BY t.id, n.x", 4},
      {"SELECT t.id, n.x FROM t LEFT OUTER JOIN n ON t.id = n.x ORDER BY t.id", 6},
      {"SELECT * FROM t WHERE id > 100", 0},
      {"SELECT x FROM n ORDER BY x", 5},
      {"SELECT id, notes, data FROM m ORDER BY id DESC", 3},
      {"SELECT id, notes || '!' FROM m WHERE notes IS NOT NULL", 2},
      {"SELECT region FROM t UNION SELECT region FROM t WHERE id < 3", 3},
      {"SELECT id * 2, price FROM t TOP 2", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sql);
    TRows results[2];
    for (const bool spilled : {false, true}) {
      const TMemoryResultLimit limit(spilled ? -1 : std::int64_t(1) << 20);
      // Prepared and executed while the limit is in force; each storage kind gets a statement of
      // its own.
      TQueryStatement& statement = Make(c.Sql);
      // Twice: a second execution of the prepared statement gives its rows once.
      for (int run = 0; run < 2; ++run) {
        TDataCursor* result = nullptr;
        std::string plan;
        ASSERT_TRUE(statement.Execute(result, 0, plan, false, nullptr, 0, nullptr));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(statement.Query().ResultInMemory, !spilled);
        const TRows rows = Read(*result);
        EXPECT_EQ(rows.size(), c.Rows);
        // The rows read backwards are expected in the same order as those read forwards, so the
        // two lists can be compared directly.
        EXPECT_EQ(Read(*result, true), rows);
        EXPECT_EQ(result->GetRecordCount(), std::int32_t(c.Rows));
        EXPECT_EQ(statement.RowsAffected, std::int32_t(c.Rows));
        // The flag serves as the index: 0 for the result in memory, 1 for the spilled one.
        results[spilled] = rows;
      }
    }
    EXPECT_EQ(results[0], results[1]);
  }
  // A result just over the limit is spilled, one at the limit is not.
  TQueryStatement& sized = Make("SELECT x FROM n");
  TDataCursor* result = nullptr;
  std::string plan;
  sized.Execute(result, 0, plan, false, nullptr, 0, nullptr);
  const std::int64_t bytes = std::int64_t(result->GetRecordSize()) * 5;
  // Table n has five rows, so the result takes five times the record size. A bound of exactly that
  // keeps it in memory, and one byte less makes it spill.
  for (const std::int64_t bound : {bytes, bytes - 1}) {
    const TMemoryResultLimit limit(bound);
    TQueryStatement& statement = Make("SELECT x FROM n");
    EXPECT_EQ(Execute(statement).size(), 5u);
    EXPECT_EQ(statement.Query().ResultInMemory, bound == bytes) << bound;
  }
}

TEST_F(SqlResultTest, AResultThatCannotBeSpilledFailsAndTheStatementRunsAgainInMemory) {
  // The folder named here does not exist, so creating the result's files in it must fail.
  fSession->SetPrivateDirectory(Folder() + "/missing");
  TQueryStatement& statement = Make("SELECT id, region FROM t ORDER BY id");
  {
    // The limit ends with this block. The same statement can then run again below, with a result
    // that fits in memory.
    const TMemoryResultLimit limit(-1);
    TDataCursor* result = nullptr;
    std::string plan;
    EXPECT_TRUE(CatchError([&] { statement.Execute(result, 0, plan, false, nullptr, 0, nullptr); }).Raised);
    // The failed move leaves the result marked as in memory. If the flag had changed before the
    // files existed, the next execution would look for them in the missing folder.
    EXPECT_TRUE(statement.Query().ResultInMemory);
  }
  EXPECT_EQ(Execute(statement), (TRows{"1|north", "2|south", "3|north", "4|east", "5|south"}));
  // The engine reports the missing folder and does not create it.
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/missing"));
}

TEST_F(SqlResultTest, AStoppedGroupedSelectHandsOutNoResult) {
  // The steps make progress events frequent enough for the stop to fall between the few rows of t.
  fSession->SetProgressSteps(100);
  TQueryStatement& statement = Make("SELECT region, AVG(amount) FROM t GROUP BY region");
  // The event stops the run once progress reaches 40 percent, which is after 2 of the 5 rows.
  // Groups built from part of the rows would carry wrong averages, so no cursor is handed out at
  // all.
  statement.SetQueryProgressEvent([](std::uint16_t percent, bool& abort) { abort = percent >= 40; });
  bool completed = true;
  EXPECT_EQ(Execute(statement, &completed), (TRows{"<no result>"}));
  EXPECT_FALSE(completed);
  // Stopping a plain SELECT keeps the rows produced so far.
  TQueryStatement& plain = Make("SELECT id FROM t");
  plain.SetQueryProgressEvent([](std::uint16_t percent, bool& abort) { abort = percent >= 40; });
  const TRows rows = Execute(plain, &completed);
  EXPECT_FALSE(completed);
  // Two of five rows are 40 percent, so the run ends with ids 1 and 2. In a plain SELECT each
  // finished row is right by itself and can be kept.
  EXPECT_EQ(rows, (TRows{"1", "2"}));
}

TEST_F(SqlResultTest, MemoColumnsIntoTablesAndTheLastIdentity) {
  TTableSpec m;
  m.Fields = Numbered({Field("id", dtInteger, 0, stAutoInc), Field("notes", dtBlob, 0, stMemo)});
  Create("m", m);
  // The id is left out and the table numbers the rows itself, so the next insert gets 2, the value
  // @@IDENTITY then reports.
  EXPECT_EQ(Change("INSERT INTO m (notes) VALUES ('hello')"), 1);
  EXPECT_EQ(Change("INSERT INTO m (notes) VALUES (NULL)"), 1);
  EXPECT_EQ(Select("SELECT @@IDENTITY"), (TRows{"2"}));
  EXPECT_EQ(Multiset("SELECT id, notes FROM m"), (TRows{"1|[hello]", "2|NULL"}));
  // An UPDATE to NULL empties the BLOB, which the table keeps as no value.
  EXPECT_EQ(Change("UPDATE m SET notes = NULL WHERE id = 1"), 1);
  EXPECT_EQ(Multiset("SELECT id, notes FROM m"), (TRows{"1|NULL", "2|NULL"}));
  EXPECT_EQ(Change("UPDATE m SET notes = 'again' WHERE id = 2"), 1);
  EXPECT_EQ(Multiset("SELECT notes FROM m WHERE id = 2"), (TRows{"[again]"}));
  // INTO keeps its table in the database after the statement is freed.
  {
    // A local statement again: the table must still exist after the closing brace, unlike an
    // unnamed result, which is deleted with its statement.
    TQueryStatement into(fDatabase);
    into.Prepare("SELECT id, region INTO kept FROM t WHERE id < 3");
    EXPECT_EQ(Execute(into), (TRows{"1|north", "2|south"}));
  }
  EXPECT_TRUE(FileExists("kept.dat"));
  EXPECT_EQ(Multiset("SELECT * FROM kept"), (TRows{"1|north", "2|south"}));
}

TEST_F(SqlResultTest, SelectIntoWritesOnlyIntoItsOwnDatabase) {
  namespace fs = std::filesystem;
  // A second database inside the folder, so that only the check stands in the way.
  const fs::path other = fs::path(Folder()) / "other";
  // The folder really exists and gets a table file, so a write into it could succeed. Without it,
  // a target there might fail merely because the folder is missing.
  fs::create_directory(other);
  fs::copy_file(fs::path(Folder()) / "t.dat", other / "t.dat");
  // Each target, then the table to read back and its data file (none in memory).
  struct TAccepted {
    std::string Target, Table, File;
  };
  // What counts is where the path ends up, not how it is written. "other/../back" passes through
  // the other folder but ends in the database folder, and backslashes separate folders just as
  // slashes do. The memory target has no data file, so its File is empty and that check is
  // skipped.
  const TAccepted accepted[] = {
      {"plain", "plain", "plain.dat"},
      {"\"./here\"", "here", "here.dat"},
      {"\"" + Folder() + "/absolute\"", "absolute", "absolute.dat"},
      {"\"other/../back\"", "back", "back.dat"},
      {"\"" + Folder() + "\\other\\..\\backslashed\"", "backslashed", "backslashed.dat"},
      {"\"\\Memory\\copy\"", "\"\\Memory\\copy\"", ""},
  };
  for (const TAccepted& c : accepted) {
    {
      // Destroyed before the table is read back, so the rows come from the table that was kept and
      // not from the statement's own result.
      TQueryStatement into(fDatabase);
      into.Prepare("SELECT id, region INTO " + c.Target + " FROM t WHERE id < 3");
      EXPECT_EQ(Execute(into), (TRows{"1|north", "2|south"})) << c.Target;
    }
    if (!c.File.empty()) {
      EXPECT_TRUE(FileExists(c.File)) << c.Target;
    }
    EXPECT_EQ(Multiset("SELECT * FROM " + c.Table), (TRows{"1|north", "2|south"})) << c.Target;
  }

  // These name a place above the folder, beside it or below it, with both kinds of separator,
  // quoted and unquoted, relative and absolute. A subfolder counts as outside too.
  const std::string outside[] = {
      "\"../out\"",
      "\"..\\out\"",
      "\"other/out\"",
      "other\\out",
      "\"" + other.string() + "/out\"",
      "\"" + Folder() + "/other/../../out\"",
      "\"/out\"",
  };
  const fs::path parent = fs::path(Folder()).parent_path();
  for (const std::string& target : outside) {
    // Refused already while preparing, before any file is made. The code differs from that of the
    // other refusals and the message is matched only in part, so ExpectRefused does not fit here.
    const TRaisedError error = Refused("SELECT id INTO " + target + " FROM t");
    EXPECT_EQ(error.Code, 11950) << target;
    EXPECT_NE(error.Message.find("lies outside the database folder"), std::string::npos) << target << error.Message;
  }
  EXPECT_FALSE(fs::exists(other / "out.dat"));
  EXPECT_FALSE(fs::exists(parent / "out.dat"));
  EXPECT_FALSE(fs::exists(fs::path("/out.dat")));
  // A refused target must not fall back to its bare file name in the database folder either.
  EXPECT_FALSE(FileExists("out.dat"));
}

TEST_F(SqlResultTest, OuterJoinRowsWithoutMatchHaveNullColumns) {
  Fill("n", {1, 3});
  EXPECT_EQ(Multiset("SELECT t.id, n.x FROM t LEFT OUTER JOIN n ON t.id = n.x"),
            (TRows{"1|1", "2|NULL", "3|3", "4|NULL", "5|NULL"}));
  // The unmatched rows 2, 4 and 5 share the NULL in n.x and form one group of three.
  EXPECT_EQ(Multiset("SELECT n.x, COUNT(*) FROM t LEFT OUTER JOIN n ON t.id = n.x GROUP BY n.x"),
            (TRows{"1|1", "3|1", "NULL|3"}));
}

TEST_F(SqlResultTest, AFailedGroupedSelectLeavesNoRowsInItsResult) {
  TQueryStatement& statement = Make("SELECT region, SUM(price) FROM t WHERE price * ? > 0 GROUP BY region");
  // The parameter record holds one mark byte followed by the eight bytes of the double, 9 in all.
  // The descriptor must have its stored size computed and its offset set before Execute gets it.
  std::uint8_t record[9] = {};
  TFieldDescriptor factor = Field("f", dtFloat);
  factor.ComputeStoredSize();
  factor.SetOffset(0);
  auto run = [&](double value) {
    record[0] = 1;
    WriteDoubleLE(record + 1, value);
    TDataCursor* result = nullptr;
    std::string plan;
    statement.Execute(result, 1, plan, false, record, sizeof record, &factor);
    return result;
  };
  TDataCursor* result = run(2.0);
  ASSERT_NE(result, nullptr);
  // With factor 2 every row that has a price passes. Row 3 has none, so north sums to 1.5 alone,
  // and south to 2.5 + 0.5 = 3.
  EXPECT_EQ(Read(*result), (TRows{"east|4", "north|1.5", "south|3"}));
  // 1.5 times 1e308 still fits in a double, but 2.5 times 1e308 does not, so the run fails when at
  // least one row has a valid product.
  EXPECT_ANY_THROW(run(1e308));
  // Read through the cursor of the first run, which refers to the statement's result table.
  // Neither the rows of the earlier run nor a part of the failed one may remain in it.
  EXPECT_EQ(Read(*result), TRows{});
}

// ---- data changes

TEST_F(SqlResultTest, InsertSelectFromItselfCopiesEachRowOnce) {
  EXPECT_EQ(Change("INSERT INTO n (x) VALUES (7)"), 1);
  EXPECT_EQ(Change("INSERT INTO n VALUES (8)"), 1);
  EXPECT_EQ(Change("INSERT INTO n SELECT amount FROM t WHERE amount > 10"), 2);
  // The source is the table being filled. The copy must stop at the four rows present when it
  // began; one that also met its own new rows would not end.
  EXPECT_EQ(Change("INSERT INTO n SELECT * FROM n"), 4);
  EXPECT_EQ(Multiset("SELECT x FROM n"), (TRows{"20", "20", "30", "30", "7", "7", "8", "8"}));
  // A unique key the copy repeats stops it before any row is kept.
  EXPECT_EQ(CatchError([&] { Change("INSERT INTO t SELECT * FROM t"); }).Code, 9729);
  EXPECT_EQ(Select("SELECT COUNT(*) FROM t"), (TRows{"5"}));
}

TEST_F(SqlResultTest, UpdateChangesEachRowOnce) {
  // The update changes the column of the unique index. Were the rows found by walking that index,
  // a row moved from 1 to 11 would turn up again further on and be raised twice.
  EXPECT_EQ(Change("UPDATE t SET id = id + 10"), 5);
  EXPECT_EQ(Multiset("SELECT id FROM t"), (TRows{"11", "12", "13", "14", "15"}));
  EXPECT_EQ(Change("UPDATE t SET amount = amount + 1, region = 'west' WHERE region = 'south'"), 2);
  EXPECT_EQ(Multiset("SELECT id, region, amount FROM t WHERE region = 'west'"), (TRows{"12|west|21", "15|west|6"}));
  // Rows 12 and 13 go, with amounts 21 and 30. Row 11 has exactly 10 and row 14 has NULL, so both
  // stay.
  EXPECT_EQ(Change("DELETE FROM t WHERE amount > 10"), 2);
  EXPECT_EQ(Multiset("SELECT id FROM t"), (TRows{"11", "14", "15"}));
  Fill("n", {11, 99});
  EXPECT_EQ(Change("UPDATE t SET amount = 0 WHERE id IN (SELECT x FROM n)"), 1);
  // Table n holds 11 and 99, so ids 14 and 15 are missing from it and are deleted. The product
  // makes the sub-query return an expression and not a bare column.
  EXPECT_EQ(Change("DELETE FROM t WHERE id NOT IN (SELECT x * 1 FROM n)"), 2);
  EXPECT_EQ(Select("SELECT id, amount FROM t"), (TRows{"11|0"}));
  EXPECT_EQ(Change("DELETE FROM t"), 1);
  EXPECT_EQ(Select("SELECT COUNT(*) FROM t"), (TRows{"0"}));
}

// A row whose SET moves it out of what the WHERE clause selects (the rows
// the filter holds or the key range walked) is changed once, as is one whose
// SET leaves the selecting columns alone; in the caller's transaction too.
TEST_F(SqlResultTest, UpdateRowsThatLeaveOrKeepTheirSelection) {
  // The cases with id show the danger best: id * 10 for id >= 3 turns 3 into 30, which still
  // satisfies the condition, and a second visit would make it 300. In the first case the amounts
  // 10, 20 and 5 leave the selection as they change, and no remaining row may be skipped because
  // of that.
  struct TCase {
    const char* Sql;
    std::int32_t Affected;
    TRows Rows;  // id|region|amount, by id
  } cases[] = {
      {"UPDATE t SET amount = amount + 100 WHERE amount < 25", 3,
       {"1|north|110", "2|south|120", "3|north|30", "4|east|NULL", "5|south|105"}},
      {"UPDATE t SET region = 'west' WHERE amount < 25", 3,
       {"1|west|10", "2|west|20", "3|north|30", "4|east|NULL", "5|west|5"}},
      {"UPDATE t SET region = 'x', amount = 1 WHERE region = 'north' AND amount > 5", 2,
       {"1|x|1", "2|south|20", "3|x|1", "4|east|NULL", "5|south|5"}},
      {"UPDATE t SET id = id + 10 WHERE id BETWEEN 2 AND 4", 3,
       {"1|north|10", "5|south|5", "12|south|20", "13|north|30", "14|east|NULL"}},
      {"UPDATE t SET id = id * 10 WHERE id >= 3", 3,
       {"1|north|10", "2|south|20", "30|north|30", "40|east|NULL", "50|south|5"}},
  };
  for (bool outer : {false, true}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.Sql) + (outer ? " (in a transaction)" : ""));
      // Done before the transaction starts, so each case begins with the five committed rows. No
      // case changes the number of rows, which the restore relies on.
      RestoreRowsOfT();
      if (outer) fDatabase->StartTransaction();
      EXPECT_EQ(Change(c.Sql), c.Affected);
      if (outer) fDatabase->Commit(false, true);
      EXPECT_EQ(Select("SELECT id, region, amount FROM t ORDER BY id, region"), c.Rows);
    }
  }
}

// Each SET value is stored as its column's type: converted when its own
// type differs, NULL as NULL, whether the statement runs in a transaction or not.
TEST_F(SqlResultTest, UpdateStoresEachValueAsItsColumnsType) {
  // In the second case a float result goes into an integer column: 1.5 * 4 is stored as 6, and row
  // 3, which has no price, gets NULL. The third goes the other way, from integer to float. The
  // fourth sets two columns of different types in one statement.
  struct TCase {
    const char* Sql;
    TRows Rows;  // id|amount|price, by id
  } cases[] = {
      {"UPDATE t SET amount = amount * 3", {"1|30|1.5", "2|60|2.5", "3|90|NULL", "4|NULL|4", "5|15|0.5"}},
      {"UPDATE t SET amount = price * 4", {"1|6|1.5", "2|10|2.5", "3|NULL|NULL", "4|16|4", "5|2|0.5"}},
      {"UPDATE t SET price = amount + 1", {"1|10|11", "2|20|21", "3|30|31", "4|NULL|NULL", "5|5|6"}},
      {"UPDATE t SET price = price / 2, amount = id", {"1|1|0.75", "2|2|1.25", "3|3|NULL", "4|4|2", "5|5|0.25"}},
      {"UPDATE t SET amount = NULL WHERE id < 3", {"1|NULL|1.5", "2|NULL|2.5", "3|30|NULL", "4|NULL|4", "5|5|0.5"}},
  };
  for (bool outer : {false, true}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.Sql) + (outer ? " (in a transaction)" : ""));
      RestoreRowsOfT();
      if (outer) fDatabase->StartTransaction();
      Change(c.Sql);
      if (outer) fDatabase->Commit(false, true);
      EXPECT_EQ(Select("SELECT id, amount, price FROM t ORDER BY id"), c.Rows);
    }
  }
}

TEST_F(SqlResultTest, UpdateFromAJoinTakesTheLastMatchingRow) {
  TTableSpec s;
  s.Fields = Numbered({Field("tid", dtInteger), Field("y", dtInteger)});
  Create("s", s);
  TDataCursor* cursor = Open("s");
  // Id 1 has two partners, 100 and then 200, and id 3 has one.
  for (auto [tid, y] : {std::pair{1, 100}, std::pair{1, 200}, std::pair{3, 300}}) {
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->InitRecord(record.data());
    SetInt(*cursor, record, 1, tid);
    SetInt(*cursor, record, 2, y);
    cursor->AppendRecord(record.data());
  }
  delete cursor;
  // The count is of joined rows: two for id 1 and one for id 3. Row 1 is written twice and ends
  // with 200, so only two rows of t really differ.
  EXPECT_EQ(Change("UPDATE t SET amount = s.y FROM t INNER JOIN s ON t.id = s.tid"), 3);
  EXPECT_EQ(Multiset("SELECT id, amount FROM t WHERE id IN (SELECT tid FROM s)"), (TRows{"1|200", "3|300"}));
  // Here a row counts once however many partners it has, because it can only be deleted once: 2,
  // not 3.
  EXPECT_EQ(Change("DELETE FROM t INNER JOIN s ON t.id = s.tid"), 2);
  EXPECT_EQ(Multiset("SELECT id FROM t"), (TRows{"2", "4", "5"}));
}

TEST_F(SqlResultTest, AStoppedUpdateKeepsTheRowsOfItsLastIntermediateCommit) {
  std::vector<std::optional<int>> values;
  for (int i = 1; i <= 250; ++i) values.push_back(i);
  Fill("n", values);
  fSession->SetProgressSteps(100);
  TQueryStatement& statement = Make("UPDATE n SET x = x + 1000 COMMIT INTERVAL 100");
  // The stop comes at 60 percent, about row 150 of 250, which lies between the commits at 100 and
  // 200. The rows changed since the commit at 100 are undone, and RowsAffected reports just the
  // 100 that stay.
  statement.SetQueryProgressEvent([](std::uint16_t percent, bool& abort) { abort = percent >= 60; });
  bool completed = true;
  Execute(statement, &completed);
  EXPECT_FALSE(completed);
  EXPECT_EQ(statement.RowsAffected, 100);
  EXPECT_EQ(Select("SELECT COUNT(*) FROM n WHERE x > 1000"), (TRows{"100"}));
  EXPECT_EQ(Select("SELECT COUNT(*) FROM n"), (TRows{"250"}));
  // Run to the end, every row changes once more.
  TQueryStatement& whole = Make("UPDATE n SET x = x + 1 COMMIT INTERVAL 100");
  Execute(whole, &completed);
  EXPECT_TRUE(completed);
  EXPECT_EQ(whole.RowsAffected, 250);
  // The numbers 1 to 250 sum to 31375. The stopped run added 1000 to 100 rows and this one added 1
  // to all 250, which gives 31375 + 100000 + 250 = 131625.
  EXPECT_EQ(Select("SELECT SUM(x) FROM n"), (TRows{std::to_string(250 * 251 / 2 + 100 * 1000 + 250)}));
}

TEST_F(SqlResultTest, DataChangeErrors) {
  const TRefusal cases[] = {
      {"INSERT INTO t (id, region) VALUES (1)",
       "The number of columns must match match the number of values in INSERT SQL statement"},
      {"INSERT INTO t VALUES (1, 'a')",
       "The number of columns must match match the number of values in INSERT SQL statement"},
      {"INSERT INTO t (x.id) VALUES (1)",
       "Only columns from the table being updated can be assigned a value in INSERT SQL statement"},
      {"UPDATE t SET * = 1", "Expected column name but instead found * in UPDATE SQL statement"},
      {"UPDATE t SET n.x = 1 FROM t, n",
       "Only columns from the table being updated can be assigned a value in UPDATE SQL statement"},
  };
  ExpectRefused(cases);
  // A failing UPDATE inside an outside transaction leaves its rows to it.
  fDatabase->StartTransaction();
  // Moving row 2 to id 3 meets the row that has it already, and the unique index refuses it. The
  // statement did not start the transaction, so it must not end it: it is still open afterwards,
  // and the caller's Rollback brings back the old rows.
  const TRaisedError failed = CatchError([&] { Change("UPDATE t SET id = 3 WHERE id > 1"); });
  EXPECT_EQ(failed.Code, 9729);
  EXPECT_TRUE(fDatabase->InTransaction());
  fDatabase->Rollback();
  EXPECT_EQ(Multiset("SELECT id FROM t"), (TRows{"1", "2", "3", "4", "5"}));
}

// A TEXTSEARCH answers alike when the table's cursor filters by it through
// the full-text index and when each candidate row is checked: as part of a
// condition over two tables, on the target of an outer join and in a live
// result.
TEST_F(SqlResultTest, TextSearchGivesTheSameRowsFilteredAndCheckedPerRow) {
  Change("CREATE TABLE docs (id INTEGER, title VARCHAR(40), body MEMO, TEXT INDEX (title, body))");
  Change("INSERT INTO docs VALUES (1, 'Green hills', 'the sea is calm')");
  Change("INSERT INTO docs VALUES (2, 'Blue sea', 'grey rocks by the sea, the sea')");
  Change("INSERT INTO docs VALUES (3, 'Red sky', NULL)");
  // These values match the three document ids, so the joins below reach each document once.
  Fill("n", {1, 2, 3});
  // Several words must all occur in the same document, in any order and case: "SKY red" finds "Red
  // sky", but calm and rocks stand in different documents and find none. A star matches the rest
  // of a word, as in "gr*" for grey or Green. "the" occurs in two bodies and is still expected to
  // find nothing, and all ways of searching must agree on that.
  struct TCase {
    const char* Search;
    const char* Column;
    TRows Ids;
  } cases[] = {
      {"sea", "body", {"1", "2"}}, {"sea", "title", {"2"}},   {"gr*", "body", {"2"}},
      {"gr*", "title", {"1"}},     {"SKY red", "title", {"3"}}, {"calm rocks", "body", {}},
      {"the", "body", {}},         {"x*", "body", {}},
  };
  // The outer join delivers a row for each value of n, with NULL where the search fails. Those
  // rows are removed so that the ids can be compared with the other forms.
  const auto matched = [](TRows rows) {
    rows.erase(std::remove(rows.begin(), rows.end(), "NULL"), rows.end());
    return Sorted(rows);
  };
  for (const TCase& c : cases) {
    const std::string search = std::string("TEXTSEARCH('") + c.Search + "' IN docs." + c.Column + ")";
    SCOPED_TRACE(search);
    // Makes sure that this form really is answered through the index. Without it, the comparison
    // could pass while every form checked row by row.
    EXPECT_NE(Plan(Make("SELECT id FROM docs WHERE " + search)).find("is OPTIMIZED"), std::string::npos);
    EXPECT_EQ(Multiset("SELECT id FROM docs WHERE " + search), c.Ids);
    // No n.x exceeds 10, so the added half changes no answer. It ties the search to a second
    // table, and the condition can then only be decided for a pair of rows.
    EXPECT_EQ(Multiset("SELECT docs.id FROM docs, n WHERE n.x = docs.id AND (" + search + " OR n.x > 10)"), c.Ids);
    EXPECT_EQ(matched(Select("SELECT docs.id FROM n LEFT OUTER JOIN docs ON n.x = docs.id AND " + search)), c.Ids);
    // RecordID keeps the condition from the cursor: the live result checks it per record.
    TQueryStatement& live = Make("SELECT id FROM docs WHERE " + search + " OR RecordID = 0", true);
    EXPECT_TRUE(live.Query().ResultIsLive);
    EXPECT_EQ(Sorted(Execute(live)), c.Ids);
  }
  // Body 1 has "sea" once and body 2 twice, so only document 2 exceeds 1. Body 3 is NULL and gives
  // no match.
  EXPECT_EQ(Multiset("SELECT n.x, docs.id FROM n LEFT OUTER JOIN docs ON n.x = docs.id "
                     "AND TEXTOCCURS('sea' IN docs.body) > 1"),
            (TRows{"1|NULL", "2|2", "3|NULL"}));
}

}  // namespace
}  // namespace qvt::test
