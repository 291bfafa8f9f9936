#include <string>
#include <vector>

#include "tableengine/sql/tests/SqlTestSupport.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/IndexFile.h"

namespace qvt::test {
namespace {

// Definition and utility statements run through prepared statements on a
// folder database.
class SqlDefinitionTest : public SqlTest {
protected:
  // Prepares, executes and frees the statement (which closes its tables);
  // the rows affected.
  std::int32_t Run(const std::string& sql) {
    auto owned = std::make_unique<TQueryStatement>(fDatabase);
    TQueryStatement& statement = *owned;
    statement.SetLogEvent([this](const std::string& line) { fLog.push_back(line); });
    statement.SetStepProgressEvent([this](const std::string& step, std::uint16_t) { fSteps.push_back(step); });
    statement.SetProgressEvent([this](std::uint16_t percent) { fPercents.push_back(percent); });
    statement.Prepare(sql);
    TDataCursor* result = nullptr;
    std::string plan;
    statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
    EXPECT_EQ(result, nullptr);
    return statement.RowsAffected;
  }
  TRaisedError RunError(const std::string& sql) {
    return CatchError([&] { Run(sql); });
  }

  // The field names of the table in field order, each with its number.
  std::vector<std::string> Fields(const std::string& table) {
    TDataCursor* cursor = Open(table);
    std::vector<std::string> names;
    for (int n = 1; n <= cursor->GetFieldCount(); ++n)
      names.push_back(cursor->GetFieldDesc(n).Name() + ":" + std::to_string(cursor->GetFieldDesc(n).FieldNumber()));
    delete cursor;
    return names;
  }
  // The field's values in the order of the index ("" primary, "*" physical).
  std::vector<std::int32_t> Column(const std::string& table, int field, const std::string& index = {}) {
    TDataCursor* cursor = Open(table);
    if (index == "*")
      cursor->SetActiveIndex(TDataCursor::kPhysicalOrder);
    else if (!index.empty())
      cursor->SetIndexName(index);
    std::vector<std::int32_t> values = Ints(*cursor, field);
    delete cursor;
    return values;
  }
  bool TableExists(const std::string& name) { return fDatabase->TableExists(name, false); }

  // t (a INTEGER, b CHAR(10)) with rows (1,'one') (2,'two') (3,'three').
  void MakeTable() {
    Run("CREATE TABLE t (a INTEGER, b CHAR(10))");
    Run("INSERT INTO t VALUES (1, 'one')");
    Run("INSERT INTO t VALUES (2, 'two')");
    Run("INSERT INTO t VALUES (3, 'three')");
  }

  std::vector<std::string> fLog;
  std::vector<std::string> fSteps;
  std::vector<std::uint16_t> fPercents;
};

TEST_F(SqlDefinitionTest, CreateTableIfNotExistsRunsTwiceAndPlainCreateRefusesAnExistingTable) {
  const std::string create =
      "CREATE TABLE IF NOT EXISTS \"\\Memory\\tmp\" (\"Date\" DATE, \"Email\" CHAR(40), \"Detail\" MEMO)";
  EXPECT_EQ(RunError(create).Code, 0);
  EXPECT_EQ(RunError(create).Code, 0);
  EXPECT_EQ(RunError("INSERT INTO \"\\Memory\\tmp\" (Email) VALUES ('a@b.c')").Code, 0);
  EXPECT_EQ(RunError(create).Code, 0);
  // The second and third runs left the table and its row alone.
  TQueryStatement& count = Prepared("SELECT COUNT(*) FROM \"\\Memory\\tmp\"");
  TDataCursor* result = nullptr;
  std::string plan;
  count.Execute(result, 0, plan, false, nullptr, 0, nullptr);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetRecordCount(), 1);

  EXPECT_EQ(RunError("CREATE TABLE IF NOT EXISTS u (a INTEGER)").Code, 0);
  EXPECT_EQ(RunError("CREATE TABLE IF NOT EXISTS u (a INTEGER)").Code, 0);
  EXPECT_EQ(RunError("CREATE TABLE u (a INTEGER)").Code, 13060);
  EXPECT_EQ(Fields("u"), (std::vector<std::string>{"a:1"}));
}

TEST_F(SqlDefinitionTest, CreateTableBuildsFieldsPrimaryAndSecondaryIndexes) {
  Run("CREATE TABLE d (a INTEGER)");
  TDataCursor* plain = Open("d");
  EXPECT_TRUE(plain->HasRecordIDPrimaryIndex());
  delete plain;

  Run("CREATE TABLE k (a INTEGER, b CHAR(8) DESCRIPTION 'the b' NOT NULL UNIQUE DEFAULT 'x', n DECIMAL(12,3), "
      "PRIMARY KEY (a DESC, b) TEXT INDEX (b) DESCRIPTION 'keyed' USER MAJOR VERSION 3 LAST AUTOINC 7)");
  TDataCursor* cursor = Open("k");
  // The PRIMARY KEY clause is the primary index; the column's UNIQUE a
  // secondary index named after it.
  const TIndexDescriptor& primary = cursor->GetIndexDescriptor(0);
  EXPECT_FALSE(cursor->HasRecordIDPrimaryIndex());
  EXPECT_EQ(primary.KeyField(1), 1);
  EXPECT_EQ(primary.KeyField(2), 2);
  EXPECT_TRUE(primary.Descending(1));
  EXPECT_FALSE(primary.Descending(2));
  EXPECT_TRUE(primary.AnyDescending());
  ASSERT_EQ(cursor->GetSecondaryIndexCount(), 1);
  EXPECT_EQ(cursor->GetIndexDescriptor(1).Name(), "b");
  EXPECT_TRUE(cursor->GetIndexDescriptor(1).Unique());
  EXPECT_EQ(cursor->GetIndexDescriptor(1).KeyField(1), 2);
  EXPECT_EQ(cursor->GetIndexDescriptor(TDataCursor::kTextIndexSlot).KeyField(1), 2);
  const TFieldDescriptor& b = cursor->GetFieldDesc(2);
  EXPECT_EQ(b.Length(), 8);
  EXPECT_TRUE(b.Required());
  EXPECT_EQ(b.DefaultValue(), "x");
  EXPECT_EQ(b.Description(), "the b");
  EXPECT_EQ(cursor->GetFieldDesc(3).DataType(), dtBCD);
  EXPECT_EQ(cursor->GetFieldDesc(3).Scale(), 3);
  EXPECT_EQ(cursor->GetDescription(), "keyed");
  EXPECT_EQ(cursor->GetUserMajorVersion(), 3);
  EXPECT_EQ(cursor->GetLastAutoIncValue(), 7);
  delete cursor;

  Run("CREATE TABLE p (a INTEGER, b CHAR(4), PRIMARY KEY (a DESC, b))");
  // Without a PRIMARY KEY clause the first UNIQUE column is the primary index.
  Run("CREATE TABLE q (a INTEGER, b CHAR(4) UNIQUE)");
  cursor = Open("q");
  EXPECT_EQ(cursor->GetIndexDescriptor(0).KeyField(1), 2);
  EXPECT_EQ(cursor->GetSecondaryIndexCount(), 0);
  delete cursor;
  Run("INSERT INTO p VALUES (1, 'x')");
  Run("INSERT INTO p VALUES (3, 'x')");
  Run("INSERT INTO p VALUES (2, 'x')");
  EXPECT_EQ(Column("p", 1), (std::vector<std::int32_t>{3, 2, 1}));

  // RecordID in an index clause is the record's RecordID.
  Run("CREATE TABLE r (a INTEGER, UNIQUE PRIMARY KEY (RecordID))");
  cursor = Open("r");
  EXPECT_EQ(cursor->GetIndexDescriptor(0).KeyField(1), -1);
  delete cursor;
  const TRaisedError unknown = RunError("CREATE TABLE x (a INTEGER, PRIMARY KEY (z))");
  EXPECT_EQ(unknown.Code, 11949);
  EXPECT_EQ(unknown.Message, "Expected column name but instead found z in CREATE TABLE SQL statement");
  EXPECT_EQ(unknown.Column, 41);
  EXPECT_FALSE(TableExists("x"));
}

TEST_F(SqlDefinitionTest, CreateAndDropIndexWithTheirExistenceTests) {
  MakeTable();
  Run("INSERT INTO t VALUES (2, 'Two')");
  EXPECT_EQ(RunError("CREATE UNIQUE INDEX ByA ON t (a)").Code, 9729);
  Run("CREATE NOCASE INDEX ByB ON t (b DESC)");
  TDataCursor* cursor = Open("t");
  ASSERT_TRUE(cursor->IndexNameExists("ByB"));
  EXPECT_TRUE(cursor->GetIndexDescriptor(1).CaseInsensitive());
  EXPECT_TRUE(cursor->GetIndexDescriptor(1).Descending(1));
  EXPECT_FALSE(cursor->IndexNameExists("ByA"));
  delete cursor;
  EXPECT_FALSE(fPercents.empty());
  EXPECT_EQ(RunError("CREATE INDEX IF NOT EXISTS ByB ON t (a)").Code, 0);
  EXPECT_EQ(RunError("CREATE INDEX IF NOT EXISTS ByB ON t (a)").Code, 0);
  EXPECT_EQ(RunError("CREATE INDEX ByB ON t (a)").Code, 10027);
  EXPECT_EQ(RunError("CREATE INDEX Bad ON t (nope)").Message,
            "Expected column name but instead found nope in CREATE INDEX SQL statement");
  EXPECT_EQ(Column("t", 1, "ByB"), (std::vector<std::int32_t>{2, 2, 3, 1}));  // two/Two, three, one

  Run("DROP INDEX t.ByB");
  EXPECT_EQ(RunError("DROP INDEX t.ByB").Code, 10022);
  EXPECT_EQ(RunError("DROP INDEX IF EXISTS t.ByB").Code, 0);
  EXPECT_EQ(RunError("DROP INDEX t.ByB IF EXISTS").Code, 0);
  EXPECT_EQ(RunError("DROP INDEX t").Code, 11950);
  // The default primary index stays as it is.
  EXPECT_EQ(RunError("DROP INDEX t.PRIMARY IF EXISTS").Code, 0);

  Run("CREATE TABLE k (a INTEGER, PRIMARY KEY (a))");
  Run("DROP INDEX k.PRIMARY");
  cursor = Open("k");
  EXPECT_TRUE(cursor->HasRecordIDPrimaryIndex());
  delete cursor;
}

TEST_F(SqlDefinitionTest, AlterTableAddsRedefinesAndDropsColumns) {
  MakeTable();
  Run("ALTER TABLE t ADD c INTEGER AT 1");
  // c comes first, and the old values stay with their fields.
  EXPECT_EQ(Fields("t"), (std::vector<std::string>{"c:1", "a:2", "b:3"}));
  EXPECT_EQ(Column("t", 2), (std::vector<std::int32_t>{1, 2, 3}));
  Run("ALTER TABLE t ADD d INTEGER AT 99");
  EXPECT_EQ(Fields("t"), (std::vector<std::string>{"c:1", "a:2", "b:3", "d:4"}));

  const TRaisedError duplicate = RunError("ALTER TABLE t ADD c INTEGER");
  EXPECT_EQ(duplicate.Code, 11949);
  EXPECT_EQ(duplicate.Message, "Duplicate c column not allowed in ALTER TABLE SQL statement");
  EXPECT_EQ(duplicate.Column, 19);
  const TRaisedError missing = RunError("ALTER TABLE t DROP x");
  EXPECT_EQ(missing.Message, "Expected column name but instead found x in ALTER TABLE SQL statement");
  EXPECT_EQ(missing.Column, 20);

  // Clauses that all do nothing leave the table's files untouched, run twice.
  const std::string data = ReadBytes(fDir.file("t.dat"));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(RunError("ALTER TABLE t ADD IF NOT EXISTS c INTEGER, DROP IF EXISTS x, REDEFINE IF EXISTS y CHAR(2)")
                  .Code,
              0);
    EXPECT_EQ(RunError("ALTER TABLE IF EXISTS gone ADD z INTEGER").Code, 0);
  }
  EXPECT_EQ(ReadBytes(fDir.file("t.dat")), data);

  Run("ALTER TABLE t REDEFINE a n VARCHAR(20) DESCRIPTION 'renamed', DROP d");
  EXPECT_EQ(Fields("t"), (std::vector<std::string>{"c:1", "n:2", "b:3"}));
  TDataCursor* cursor = Open("t");
  EXPECT_EQ(cursor->GetFieldDesc(2).DataType(), dtString);
  EXPECT_EQ(cursor->GetFieldDesc(2).Description(), "renamed");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetText(*cursor, record.data(), 2), "1");
  delete cursor;

  // An option alone restructures the table even with no column clause.
  Run("ALTER TABLE t USER MAJOR VERSION 2 NOBACKUP");
  cursor = Open("t");
  EXPECT_EQ(cursor->GetUserMajorVersion(), 2);
  delete cursor;
}

TEST_F(SqlDefinitionTest, AlterTablePrimaryKeyClauses) {
  Run("CREATE TABLE t (a INTEGER, b INTEGER, PRIMARY KEY (a))");
  const TRaisedError add = RunError("ALTER TABLE t ADD PRIMARY KEY (b)");
  EXPECT_EQ(add.Code, 11949);
  EXPECT_EQ(add.Message, "Cannot REDEFINE an existing primary index using the ADD keyword in ALTER TABLE SQL statement");
  EXPECT_EQ(add.Column, 19);
  Run("ALTER TABLE t DROP PRIMARY KEY, ADD PRIMARY KEY (b)");
  TDataCursor* cursor = Open("t");
  EXPECT_EQ(cursor->GetIndexDescriptor(0).KeyField(1), 2);
  delete cursor;
  Run("ALTER TABLE t REDEFINE PRIMARY KEY (a, b)");
  cursor = Open("t");
  EXPECT_EQ(cursor->GetIndexDescriptor(0).KeyField(2), 2);
  delete cursor;
  Run("ALTER TABLE t DROP PRIMARY KEY");
  cursor = Open("t");
  EXPECT_TRUE(cursor->HasRecordIDPrimaryIndex());
  delete cursor;
}

TEST_F(SqlDefinitionTest, EmptyOptimizeRenameAndDropTable) {
  MakeTable();
  EXPECT_EQ(Run("EMPTY TABLE t"), 3);
  EXPECT_EQ(Run("EMPTY TABLE t"), 0);
  EXPECT_EQ(Run("EMPTY TABLE IF EXISTS gone"), 0);
  EXPECT_NE(RunError("EMPTY TABLE gone").Code, 0);

  Run("INSERT INTO t VALUES (5, 'five')");
  Run("INSERT INTO t VALUES (4, 'four')");
  Run("CREATE INDEX ByA ON t (a)");
  fPercents.clear();
  EXPECT_EQ(Run("OPTIMIZE TABLE t ON ByA"), 2);
  EXPECT_FALSE(fPercents.empty());
  EXPECT_EQ(Column("t", 1, "*"), (std::vector<std::int32_t>{4, 5}));  // physical order follows ByA now
  EXPECT_TRUE(FileExists("t.dbk"));
  EXPECT_EQ(Run("OPTIMIZE TABLE IF EXISTS gone NOBACKUP"), 0);

  Run("RENAME TABLE t TO u");
  EXPECT_FALSE(TableExists("t"));
  EXPECT_EQ(Column("u", 1, "*"), (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(RunError("RENAME TABLE IF EXISTS t TO v").Code, 0);
  EXPECT_NE(RunError("RENAME TABLE t TO v").Code, 0);

  EXPECT_EQ(RunError("DROP TABLE IF EXISTS u").Code, 0);
  EXPECT_FALSE(TableExists("u"));
  EXPECT_EQ(RunError("DROP TABLE IF EXISTS u").Code, 0);
  EXPECT_NE(RunError("DROP TABLE u").Code, 0);
}

TEST_F(SqlDefinitionTest, VerifyReportsDamageRepairMendsItAndUpgradeLogs) {
  MakeTable();
  Run("CREATE UNIQUE INDEX ByA ON t (a)");
  EXPECT_EQ(RunError("VERIFY TABLE t").Code, 0);
  EXPECT_TRUE(Logged(fLog, "Verification of table t started at "));
  EXPECT_FALSE(fSteps.empty());

  TDataCursor* cursor = Open("t");
  const std::int64_t firstPage = cursor->Table()->IndexFile().FirstBufferOffset();
  delete cursor;
  std::string index = ReadBytes(fDir.file("t.idx"));
  ASSERT_GT(index.size(), static_cast<std::size_t>(firstPage));
  std::fill(index.begin() + firstPage, index.end(), '\xEE');
  WriteBytes(fDir.file("t.idx"), index);

  fLog.clear();
  const TRaisedError damaged = RunError("VERIFY TABLE t");
  EXPECT_EQ(damaged.Code, 11950);
  EXPECT_EQ(damaged.Message, "Verification of table t found damage");
  EXPECT_TRUE(Logged(fLog, "Indexes do not match record data and are invalid"));
  EXPECT_EQ(ReadBytes(fDir.file("t.idx")), index);

  // A forced rebuild of damaged indexes reports them as found and fixed.
  fLog.clear();
  fSteps.clear();
  EXPECT_EQ(RunError("REPAIR TABLE t FORCEINDEXREBUILD").Code, 0);
  EXPECT_TRUE(Logged(fLog, "Indexes do not match record data and are invalid, starting to fix indexes"));
  EXPECT_TRUE(Logged(fLog, "Invalid indexes fixed"));
  EXPECT_TRUE(Logged(fLog, "Repair of table t completed at "));
  EXPECT_TRUE(Logged(fSteps, "Repairing indexes"));
  EXPECT_EQ(RunError("VERIFY TABLE t").Code, 0);
  // Forced on sound indexes it rebuilds them and reports no finding.
  fLog.clear();
  fSteps.clear();
  EXPECT_EQ(RunError("REPAIR TABLE t FORCEINDEXREBUILD").Code, 0);
  EXPECT_FALSE(Logged(fLog, "Indexes do not match"));
  EXPECT_FALSE(Logged(fLog, "Invalid indexes fixed"));
  EXPECT_TRUE(Logged(fSteps, "Rebuilding indexes"));
  EXPECT_EQ(RunError("VERIFY TABLE t").Code, 0);
  EXPECT_EQ(Column("t", 1, "ByA"), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(RunError("VERIFY TABLE IF EXISTS gone").Code, 0);

  fLog.clear();
  EXPECT_EQ(RunError("UPGRADE TABLE t").Code, 0);
  EXPECT_TRUE(Logged(fLog, "t is already at the highest table version"));
}

TEST_F(SqlDefinitionTest, TransactionStatements) {
  MakeTable();
  Run("START TRANSACTION WITH t");
  EXPECT_EQ(RunError("START TRANSACTION").Message,
            "Transaction already in progress for " + Folder() + " database");
  Run("INSERT INTO t VALUES (4, 'four')");
  Run("ROLLBACK WORK");
  EXPECT_EQ(Column("t", 1), (std::vector<std::int32_t>{1, 2, 3}));
  Run("START TRANSACTION");
  Run("DELETE FROM t WHERE a = 1");
  Run("COMMIT WORK FLUSH");
  EXPECT_EQ(Column("t", 1), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(RunError("COMMIT").Message, "No transaction in progress for " + Folder() + " database");
  EXPECT_EQ(RunError("ROLLBACK").Code, 11950);
}

TEST_F(SqlDefinitionTest, ExportAndImportDelimitedText) {
  MakeTable();
  const std::string file = fDir.file("out.txt");
  EXPECT_EQ(Run("EXPORT TABLE t TO \"" + file + "\" DELIMITER #9 WITH HEADERS COLUMNS (b, a)"), 3);
  const std::string text = ReadBytes(file);
  EXPECT_NE(text.find("\"one\"\t1\r\n\"two\"\t2\r\n\"three\"\t3"), std::string::npos) << text;
  EXPECT_EQ(RunError("EXPORT TABLE t TO \"" + file + "\" COLUMNS (nope)").Code, 9985);

  Run("CREATE TABLE u (a INTEGER, b CHAR(10))");
  EXPECT_EQ(Run("IMPORT TABLE u EXCLUSIVE FROM \"" + file + "\" DELIMITER #9 WITH HEADERS"), 3);
  EXPECT_EQ(Column("u", 1), (std::vector<std::int32_t>{1, 2, 3}));
  // Without headers the COLUMNS list maps the file's columns; the last line
  // may lack its line end.
  WriteBytes(file, "7,'seven'\r\n8,\"ei\"\"ght\"");
  EXPECT_EQ(Run("IMPORT TABLE u FROM \"" + file + "\" COLUMNS (a, b)"), 2);
  EXPECT_EQ(Column("u", 1), (std::vector<std::int32_t>{1, 2, 3, 7, 8}));
  // An unknown header is refused before any record is added.
  WriteBytes(file, "a,nope\r\n9,x\r\n");
  EXPECT_EQ(RunError("IMPORT TABLE u FROM \"" + file + "\" WITH HEADERS").Code, 9985);
  EXPECT_EQ(Column("u", 1).size(), 5u);
  EXPECT_EQ(Run("IMPORT TABLE IF EXISTS gone FROM \"" + file + "\""), 0);
  EXPECT_EQ(Run("EXPORT TABLE IF EXISTS gone TO \"" + file + "\""), 0);
}

}  // namespace
}  // namespace qvt::test
