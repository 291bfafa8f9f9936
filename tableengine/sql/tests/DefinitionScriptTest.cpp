/*
 * Runs SQL scripts through the query component and checks the resulting rows, field order,
 * callbacks and error position. The steps build on each other: People is created, filled, altered
 * and renamed to Persons, which the cleanup script then empties and drops.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <memory>

#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/tests/TableTestSupport.h"
#include "tableengine/storage/LORNEXEngineError.h"

namespace qvt::test {
namespace {

class DefinitionScriptTest : public TableTest {
protected:
  std::unique_ptr<TLORNEXQuery> NewQuery(const QString& sql) {
    auto query = std::make_unique<TLORNEXQuery>();
    query->SetDatabaseName(FolderName());
    query->SetSQLText(sql);
    return query;
  }
  static QStringList FieldNames(TLORNEXQuery& query) {
    QStringList names;
    for (int i = 0; i < query.FieldCount(); ++i) names.append(query.Field(i)->FieldName());
    return names;
  }
};

TEST_F(DefinitionScriptTest, ScriptOfDefinitionStatementsRunsThroughTheQueryComponent) {
  // Every IF [NOT] EXISTS statement stands twice: the second run does nothing.
  auto query = NewQuery(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS People (ID INTEGER, Name CHAR(20), PRIMARY KEY (ID));\n"
      "CREATE TABLE IF NOT EXISTS People (ID INTEGER, Name CHAR(20), PRIMARY KEY (ID));\n"
      "INSERT INTO People VALUES (1, 'ann');\n"
      "INSERT INTO People VALUES (2, 'Bob');\n"
      "ALTER TABLE People ADD Grp INTEGER AT 1;\n"
      "ALTER TABLE People ADD IF NOT EXISTS Grp INTEGER AT 1;\n"
      "CREATE NOCASE INDEX IF NOT EXISTS ByName ON People (Name DESC);\n"
      "CREATE NOCASE INDEX IF NOT EXISTS ByName ON People (Name DESC);\n"
      "OPTIMIZE TABLE People ON ByName NOBACKUP;\n"
      "VERIFY TABLE People;\n"
      "REPAIR TABLE People;\n"
      "UPGRADE TABLE People;\n"
      "RENAME TABLE People TO Persons;\n"
      "RENAME TABLE IF EXISTS People TO Others;\n"
      "START TRANSACTION;\n"
      "UPDATE Persons SET Grp = 7 WHERE ID = 2;\n"
      "COMMIT;\n"
      "SELECT * FROM Persons ORDER BY ID"));
  // Both handlers must be set before ExecSQL, since the VERIFY and OPTIMIZE statements run inside
  // that call.
  QStringList verifyLog;
  query->OnVerifyLog = [&](TComponent*, const QString& line) { verifyLog.append(line); };
  int optimized = 0;
  query->OnOptimizeProgress = [&](TComponent*, std::uint16_t) { ++optimized; };
  query->ExecSQL();
  // The script ends in a SELECT, which leaves the query open on its rows even though ExecSQL ran
  // it.
  ASSERT_TRUE(query->Active());
  // Grp was added AT 1, so it stands ahead of ID.
  EXPECT_EQ(FieldNames(*query), (QStringList{QStringLiteral("Grp"), QStringLiteral("ID"), QStringLiteral("Name")}));
  query->First();
  // Row 1 was stored before Grp existed and the UPDATE changes only ID 2, so Grp stays null here
  // and is 7 in the next row.
  EXPECT_TRUE(query->FieldByName(QStringLiteral("Grp"))->IsNull());
  EXPECT_EQ(query->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("ann"));
  query->Next();
  EXPECT_EQ(query->FieldByName(QStringLiteral("Grp"))->AsInteger(), 7);
  EXPECT_FALSE(verifyLog.isEmpty());
  EXPECT_GT(optimized, 0);
  query->Close();

  // The second drop of the index and of the table finds nothing left, and People has been renamed,
  // so these statements rely on IF EXISTS to pass.
  auto cleanup = NewQuery(QStringLiteral(
      "DROP INDEX Persons.ByName;\n"
      "DROP INDEX IF EXISTS Persons.ByName;\n"
      "EMPTY TABLE Persons;\n"
      "EMPTY TABLE IF EXISTS People;\n"
      "DROP TABLE IF EXISTS Persons;\n"
      "DROP TABLE IF EXISTS Persons"));
  cleanup->ExecSQL();
  // The statements after EMPTY TABLE Persons leave its count standing.
  EXPECT_EQ(cleanup->RowsAffected(), 2);  // the two records emptied
  EXPECT_FALSE(QFile::exists(FolderName() + QStringLiteral("Persons.dat")));

  // A parse error names the statement, line and column in the whole script.
  auto broken = NewQuery(QStringLiteral("CREATE TABLE a (x INTEGER);\nALTER TABLE a ADD y CHAR(600)"));
  try {
    broken->ExecSQL();
    // Without this line the test would pass when ExecSQL raises nothing.
    ADD_FAILURE() << "no error";
  } catch (const ELORNEXEngineError& error) {
    EXPECT_EQ(error.ErrorCode(), 11949);
    EXPECT_EQ(error.Details().LineNumber, 2);
    // Columns count from 1 within the line: in "ALTER TABLE a ADD y CHAR(600)" column 26 is the
    // first digit of 600, the length above the limit of 512.
    EXPECT_EQ(error.Details().ColumnNumber, 26);
    EXPECT_EQ(error.Details().MessageText,
              "Length argument must be greater than 0 and less than or equal to 512 in ALTER TABLE SQL statement");
  }
}

}  // namespace
}  // namespace qvt::test
