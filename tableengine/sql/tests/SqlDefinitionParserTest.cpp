#include <functional>
#include <string>
#include <vector>

#include "tableengine/sql/tests/SqlTestSupport.h"

namespace qvt::test {
namespace {

struct TDefinitionCase {
  std::string Sql;
  std::function<void(const TDataQuery&)> Check;
};

TEST_F(SqlTest, ParsesDefinitionStatementsIntoTheirObjects) {
  const std::vector<TDefinitionCase> cases = {
      {"CREATE TABLE IF NOT EXISTS \"\\Memory\\tmp\" (\"Date\" DATE, \"Email\" CHAR(40), \"Detail\" MEMO);",
       [](const TDataQuery& q) {
         EXPECT_EQ(q.Kind, skCreateTable);
         EXPECT_TRUE(q.IfNotExists);
         EXPECT_EQ(q.TableName, "\\Memory\\tmp");
         ASSERT_EQ(q.CreateFields.size(), 3u);
         EXPECT_EQ(q.CreateFields[0]->ColumnName, "Date");
         EXPECT_EQ(q.CreateFields[0]->DataType, dtDate);
         EXPECT_EQ(q.CreateFields[1]->DataType, dtString);
         EXPECT_EQ(q.CreateFields[1]->SubType, stFixedChar);
         EXPECT_EQ(q.CreateFields[1]->Size, 40);
         EXPECT_EQ(q.CreateFields[2]->DataType, dtBlob);
         EXPECT_EQ(q.CreateFields[2]->SubType, stMemo);
       }},
      {"CREATE TABLE t (a INTEGER, b CHAR(10) DESCRIPTION 'x')",
       [](const TDataQuery& q) {
         EXPECT_TRUE(q.CreateFields[1]->DescriptionGiven);
         EXPECT_EQ(q.CreateFields[1]->Description, "x");
         EXPECT_FALSE(q.DescriptionGiven);
       }},
      {"CREATE TABLE t (a INTEGER, b CHAR(10), DESCRIPTION 'x')",
       [](const TDataQuery& q) {
         ASSERT_EQ(q.CreateFields.size(), 2u);
         EXPECT_FALSE(q.CreateFields[1]->DescriptionGiven);
         EXPECT_TRUE(q.DescriptionGiven);
         EXPECT_EQ(q.Description, "x");
       }},
      {"CREATE TABLE t (a INTEGER PRIMARY KEY, b VARCHAR(5) NOT NULL UNIQUE DEFAULT 'z' CHARCASE UPPER, "
       "n DECIMAL(10,2) MIN -5 MAX 99.5, g INT IDENTITY, w WIDECHAR(256), u GUID, m MONEY, x LARGEINT)",
       [](const TDataQuery& q) {
         ASSERT_EQ(q.CreateIndexes.size(), 2u);
         EXPECT_EQ(q.CreateIndexes[0]->IndexName, "");
         EXPECT_EQ(q.CreateIndexes[0]->Fields[0]->ColumnName, "a");
         EXPECT_EQ(q.CreateIndexes[1]->IndexName, "b");
         EXPECT_TRUE(q.CreateIndexes[1]->Unique);
         const TCreateField& b = *q.CreateFields[1];
         EXPECT_EQ(b.SubType, 0);
         EXPECT_TRUE(b.Required);
         EXPECT_TRUE(b.NullabilityGiven);
         EXPECT_EQ(b.DefaultValue, "z");
         EXPECT_EQ(b.CharCase, 2);
         const TCreateField& n = *q.CreateFields[2];
         EXPECT_EQ(n.DataType, dtBCD);
         EXPECT_EQ(n.Scale, 2);
         EXPECT_EQ(n.MinimumValue, "-5");
         EXPECT_EQ(n.MaximumValue, "99.5");
         EXPECT_EQ(q.CreateFields[3]->SubType, stAutoInc);
         EXPECT_EQ(q.CreateFields[4]->SubType, stWideChar);
         EXPECT_EQ(q.CreateFields[4]->Size, 256);
         EXPECT_EQ(q.CreateFields[5]->SubType, stGuid);
         EXPECT_EQ(q.CreateFields[6]->SubType, stCurrency);
         EXPECT_EQ(q.CreateFields[7]->DataType, dtLargeInt);
       }},
      {"CREATE TABLE t (a INTEGER, b CHAR(3), CONSTRAINT pk UNIQUE NOCASE PRIMARY KEY (a DESC, b) COMPRESS FULL "
       "TEXT INDEX (b) STOP WORDS 'the a' + 'an' SPACE CHARS #9 + ',' DESCRIPTION 'people' INDEX PAGE SIZE 8192 "
       "BLOB BLOCK SIZE 1024 LOCALE CODE 0 ENCRYPTED WITH 'pw' USER MAJOR VERSION 2 USER MINOR VERSION 1 "
       "LAST AUTOINC 100)",
       [](const TDataQuery& q) {
         ASSERT_EQ(q.CreateIndexes.size(), 1u);
         const TCreateIndex& key = *q.CreateIndexes[0];
         EXPECT_TRUE(key.Unique);
         EXPECT_TRUE(key.NoCase);
         EXPECT_EQ(key.Compression, 3);
         ASSERT_EQ(key.Fields.size(), 2u);
         EXPECT_TRUE(key.Fields[0]->Descending);
         EXPECT_FALSE(key.Fields[1]->Descending);
         EXPECT_EQ(key.Line, 1u);
         EXPECT_EQ(key.Column, 39u);
         ASSERT_TRUE(q.TextIndex);
         EXPECT_EQ(q.TextIndex->Fields[0]->ColumnName, "b");
         EXPECT_EQ(q.StopWords, (std::vector<std::string>{"the", "aan"}));
         EXPECT_TRUE(q.SpaceCharsGiven);
         EXPECT_TRUE(q.SpaceChars.test('\t'));
         EXPECT_TRUE(q.SpaceChars.test(','));
         EXPECT_EQ(q.SpaceChars.count(), 2u);
         EXPECT_EQ(q.Description, "people");
         EXPECT_EQ(q.IndexPageSize, 8192u);
         EXPECT_EQ(q.BlobBlockSize, 1024u);
         EXPECT_TRUE(q.LocaleGiven);
         EXPECT_TRUE(q.Encrypted);
         EXPECT_EQ(q.Password, "pw");
         EXPECT_EQ(q.UserMajorVersion, 2);
         EXPECT_EQ(q.UserMinorVersion, 1);
         EXPECT_EQ(q.LastAutoInc, 100);
         EXPECT_TRUE(q.LastAutoIncGiven);
       }},
      {"CREATE NOCASE INDEX idx ON t (d DESC)",
       [](const TDataQuery& q) {
         EXPECT_EQ(q.Kind, skCreateIndex);
         EXPECT_TRUE(q.IndexNoCase);
         ASSERT_EQ(q.CreateIndexes.size(), 1u);
         EXPECT_TRUE(q.CreateIndexes[0]->NoCase);
         EXPECT_EQ(q.CreateIndexes[0]->IndexName, "idx");
         EXPECT_TRUE(q.CreateIndexes[0]->Fields[0]->Descending);
         EXPECT_EQ(q.TableName, "t");
       }},
      {"CREATE UNIQUE NOCASE INDEX IF NOT EXISTS [my idx] ON t (a, b ASC) COMPRESS DUPBYTE",
       [](const TDataQuery& q) {
         EXPECT_TRUE(q.IndexUnique);
         EXPECT_TRUE(q.IndexNoCase);
         EXPECT_TRUE(q.IfNotExists);
         EXPECT_EQ(q.CreateIndexes[0]->IndexName, "my idx");
         EXPECT_EQ(q.CreateIndexes[0]->Compression, 1);
       }},
      {"ALTER TABLE t REDEFINE a b VARCHAR(20)",
       [](const TDataQuery& q) {
         ASSERT_EQ(q.CreateFields.size(), 1u);
         const TCreateField& f = *q.CreateFields[0];
         EXPECT_TRUE(f.RedefineColumn);
         EXPECT_EQ(f.ColumnName, "a");
         EXPECT_EQ(f.NewColumnName, "b");
         EXPECT_EQ(f.DataType, dtString);
         EXPECT_EQ(f.Size, 20);
       }},
      {"ALTER TABLE t REDEFINE a DESCRIPTION 'x'",
       [](const TDataQuery& q) {
         const TCreateField& f = *q.CreateFields[0];
         EXPECT_EQ(f.NewColumnName, "");
         EXPECT_EQ(f.DataType, 0);
         EXPECT_EQ(f.Description, "x");
       }},
      {"ALTER TABLE t DROP a, ADD c INTEGER AT 2",
       [](const TDataQuery& q) {
         ASSERT_EQ(q.CreateFields.size(), 2u);
         EXPECT_TRUE(q.CreateFields[0]->DropColumn);
         EXPECT_TRUE(q.CreateFields[1]->AddColumn);
         EXPECT_EQ(q.CreateFields[1]->Position, 2);
       }},
      {"ALTER TABLE IF EXISTS t ADD COLUMN IF NOT EXISTS c INTEGER, REDEFINE COLUMN IF EXISTS d, "
       "DROP COLUMN IF EXISTS e CHAR(4), DROP PRIMARY KEY, ADD CONSTRAINT k PRIMARY KEY (c), NOBACKUP",
       [](const TDataQuery& q) {
         EXPECT_TRUE(q.IfExists);
         ASSERT_EQ(q.CreateFields.size(), 3u);
         EXPECT_TRUE(q.CreateFields[0]->IfNotExists);
         EXPECT_TRUE(q.CreateFields[1]->IfExists);
         EXPECT_TRUE(q.CreateFields[2]->IfExists);
         ASSERT_EQ(q.CreateIndexes.size(), 2u);
         EXPECT_TRUE(q.CreateIndexes[0]->DropIndex);
         EXPECT_TRUE(q.CreateIndexes[1]->AddIndex);
         EXPECT_EQ(q.CreateIndexes[1]->Fields[0]->ColumnName, "c");
         EXPECT_TRUE(q.NoBackup);
       }},
      {"ALTER TABLE t USER MAJOR VERSION 2",
       [](const TDataQuery& q) {
         EXPECT_TRUE(q.CreateFields.empty());
         EXPECT_TRUE(q.UserMajorVersionGiven);
         EXPECT_EQ(q.UserMajorVersion, 2);
       }},
      {"EMPTY TABLE IF EXISTS t", [](const TDataQuery& q) { EXPECT_TRUE(q.IfExists); }},
      {"OPTIMIZE TABLE t ON ByName NOBACKUP",
       [](const TDataQuery& q) {
         EXPECT_EQ(q.IndexName, "ByName");
         EXPECT_TRUE(q.NoBackup);
       }},
      {"EXPORT TABLE t EXCLUSIVE TO \"/tmp/x.txt\" DELIMITER #9 WITH HEADERS COLUMNS (a, \"b c\") "
       "DATE 'dd.mm.yyyy' TIME 'hh:mm' DECIMAL ','",
       [](const TDataQuery& q) {
         EXPECT_TRUE(q.Exclusive);
         EXPECT_EQ(q.FileName, "/tmp/x.txt");
         EXPECT_EQ(q.Delimiter, '\t');
         EXPECT_TRUE(q.WithHeaders);
         ASSERT_TRUE(q.ColumnNames);
         EXPECT_EQ(*q.ColumnNames, (std::vector<std::string>{"a", "b c"}));
         EXPECT_EQ(q.DateFormat, "dd.mm.yyyy");
         EXPECT_EQ(q.TimeFormat, "hh:mm");
         EXPECT_EQ(q.DecimalSeparator, ',');
       }},
      {"IMPORT TABLE t FROM \"in.txt\"",
       [](const TDataQuery& q) {
         EXPECT_EQ(q.Kind, skImportTable);
         EXPECT_EQ(q.Delimiter, ',');
         EXPECT_FALSE(q.ColumnNames);
       }},
      {"REPAIR TABLE t FORCEINDEXREBUILD", [](const TDataQuery& q) { EXPECT_TRUE(q.ForceIndexRebuild); }},
      {"RENAME TABLE IF EXISTS t TO u", [](const TDataQuery& q) { EXPECT_EQ(q.NewTableName, "u"); }},
      {"DROP INDEX t.idx", [](const TDataQuery& q) { EXPECT_EQ(q.IndexName, "idx"); }},
      {"DROP INDEX t", [](const TDataQuery& q) { EXPECT_EQ(q.IndexName, ""); }},
      {"DROP INDEX t.PRIMARY IF EXISTS", [](const TDataQuery& q) { EXPECT_TRUE(q.IfExists); }},
      {"START TRANSACTION WITH a, b",
       [](const TDataQuery& q) {
         ASSERT_TRUE(q.TransactionTables);
         EXPECT_EQ(*q.TransactionTables, (std::vector<std::string>{"a", "b"}));
       }},
      {"COMMIT WORK FLUSH", [](const TDataQuery& q) { EXPECT_TRUE(q.CommitFlush); }},
      {"ROLLBACK WORK;", [](const TDataQuery& q) { EXPECT_EQ(q.Kind, skRollback); }},
  };
  for (const TDefinitionCase& c : cases) {
    SCOPED_TRACE(c.Sql);
    TQueryStatement* statement = nullptr;
    const TRaisedError error = CatchError([&] { statement = &Parsed(c.Sql); });
    ASSERT_EQ(error.Code, 0) << error.Text;
    c.Check(statement->Query());
  }
}

struct TDefinitionError {
  std::string Sql;
  std::string Message;
  std::int32_t Line;
  std::int32_t Column;
};

TEST_F(SqlTest, ReportsDefinitionParseErrorsWithTheirPosition) {
  const std::string length = "Length argument must be greater than 0 and less than or equal to 512";
  const std::vector<TDefinitionError> cases = {
      {"CREATE TABLE t (a CHAR(0))", length + " in CREATE TABLE SQL statement", 1, 24},
      {"CREATE TABLE t (a CHAR(513))", length + " in CREATE TABLE SQL statement", 1, 24},
      {"CREATE TABLE t (a WIDECHAR(257))", length + " in CREATE TABLE SQL statement", 1, 28},
      {"CREATE TABLE t (a DECIMAL(10,5))",
       "Scale argument must be an integer less than or equal to 4 but greater than or equal to 0 in CREATE TABLE "
       "SQL statement",
       1, 30},
      {"CREATE TABLE t (a FOO)", "Expected SQL data type but instead found FOO in CREATE TABLE SQL statement", 1, 19},
      {"CREATE TABLE t a INTEGER", "Expected ( but instead found a in CREATE TABLE SQL statement", 1, 16},
      {"CREATE TABLE t (5 INTEGER)", "Expected column name but instead found 5 in CREATE TABLE SQL statement", 1, 17},
      {"CREATE TABLE t (a INTEGER NOT 5)", "Expected NULL but instead found 5 in CREATE TABLE SQL statement", 1, 31},
      {"CREATE TABLE t (a INTEGER DEFAULT (1))",
       "Expected default expression but instead found ( in CREATE TABLE SQL statement", 1, 35},
      {"CREATE TABLE t (a CHAR(2) CHARCASE TITLE)",
       "Expected UPPER, LOWER, or NOCHANGE but instead found TITLE in CREATE TABLE SQL statement", 1, 36},
      {"CREATE TABLE t (a INTEGER, PRIMARY (a))", "Expected KEY but instead found ( in CREATE TABLE SQL statement",
       1, 36},
      {"CREATE TABLE t (a INTEGER, PRIMARY KEY (a) COMPRESS ALL)",
       "Expected FULL, DUPBYTE, TRAILBYTE, or NONE but instead found ALL in CREATE TABLE SQL statement", 1, 53},
      {"CREATE TABLE t (a INTEGER USER MAJOR VERSION 2 USER MINOR VERSION 1 USER MAJOR VERSION 3)",
       "Expected ) but instead found USER in CREATE TABLE SQL statement", 1, 69},
      {"CREATE TABLE t (a INTEGER INDEX PAGE 5)", "Expected SIZE but instead found 5 in CREATE TABLE SQL statement",
       1, 38},
      {"CREATE TABLE t (a INTEGER USER VERSION 2)",
       "Expected MAJOR or MINOR but instead found VERSION in CREATE TABLE SQL statement", 1, 32},
      {"CREATE TABLE t (a INTEGER LAST AUTOINC x)",
       "Expected Integer but instead found x in CREATE TABLE SQL statement", 1, 40},
      {"CREATE TABLE IF EXISTS t (a INTEGER)",
       "Expected NOT but instead found EXISTS in CREATE TABLE SQL statement", 1, 17},
      {"CREATE TABLE t (a INTEGER", "Missing ) in CREATE TABLE SQL statement", 1, 26},
      {"CREATE INDEX ON t (a)", "Expected ON but instead found t in CREATE INDEX SQL statement", 1, 17},
      {"CREATE INDEX i t (a)", "Expected ON but instead found t in CREATE INDEX SQL statement", 1, 16},
      {"CREATE UNIQUE i ON t (a)", "Expected INDEX but instead found i in CREATE UNIQUE SQL statement", 1, 15},
      {"CREATE INDEX i ON t (t.a)", "Invalid expression t. found  in CREATE INDEX SQL statement", 1, 22},
      {"ALTER TABLE t ADD c", "Missing SQL data type in ALTER TABLE SQL statement", 1, 20},
      {"ALTER TABLE t ADD c INTEGER AT x", "Expected Integer but instead found x in ALTER TABLE SQL statement", 1,
       32},
      {"ALTER TABLE IF x t", "Expected EXISTS but instead found x in ALTER TABLE SQL statement", 1, 16},
      {"OPTIMIZE TABLE t ON 5", "Expected index name but instead found 5 in OPTIMIZE TABLE SQL statement", 1, 21},
      {"EXPORT TABLE t TO 'x.txt'", "Expected file name but instead found x.txt in EXPORT TABLE SQL statement", 1,
       19},
      {"EXPORT TABLE t INTO x", "Expected TO but instead found INTO in EXPORT TABLE SQL statement", 1, 16},
      {"IMPORT TABLE t TO x", "Expected FROM but instead found TO in IMPORT TABLE SQL statement", 1, 16},
      {"EXPORT TABLE t TO x WITH NAMES", "Expected HEADERS but instead found NAMES in EXPORT TABLE SQL statement", 1,
       26},
      {"EXPORT TABLE t TO x COLUMNS (a, 5)",
       "Expected column name but instead found 5 in EXPORT TABLE SQL statement", 1, 33},
      {"EXPORT TABLE t TO x DATE 5", "Expected date format string but instead found 5 in EXPORT TABLE SQL statement",
       1, 26},
      {"EXPORT TABLE t TO x TIME y", "Expected time format string but instead found y in EXPORT TABLE SQL statement",
       1, 26},
      {"RENAME TABLE t u", "Expected TO but instead found u in RENAME TABLE SQL statement", 1, 16},
      {"DROP INDEX t.", "Missing index name in DROP INDEX SQL statement", 1, 14},
      {"DROP TABLE t u", "Expected end of statement but instead found u in DROP TABLE SQL statement", 1, 14},
      {"VERIFY TABLE", "Missing table name in VERIFY TABLE SQL statement", 1, 13},
      {"COMMIT NOW", "Expected end of statement but instead found NOW in COMMIT SQL statement", 1, 8},
      {"START TRANSACTION WITH", "Missing table name in START TRANSACTION SQL statement", 1, 23},
      {"CREATE TABLE t (a INTEGER)\n  garbage",
       "Expected end of statement but instead found garbage in CREATE TABLE SQL statement", 2, 3},
  };
  for (const TDefinitionError& c : cases) {
    SCOPED_TRACE(c.Sql);
    const TRaisedError error = CatchError([&] { NewStatement().Parse(c.Sql); });
    EXPECT_EQ(error.Code, 11949);
    EXPECT_EQ(error.Message, c.Message);
    EXPECT_EQ(error.Line, c.Line);
    EXPECT_EQ(error.Column, c.Column);
  }
}

}  // namespace
}  // namespace qvt::test
