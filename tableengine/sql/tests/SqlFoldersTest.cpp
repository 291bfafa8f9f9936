#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tableengine/sql/tests/SqlTestSupport.h"

namespace qvt::test {
namespace {

namespace fs = std::filesystem;

// What a folder holds: every file below it with its contents.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) {
      files[fs::relative(entry.path(), folder).string()] = "<folder>";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), folder).string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

void CopyTable(const fs::path& from, const std::string& table, const fs::path& to, const std::string& as) {
  for (const auto& entry : fs::directory_iterator(from))
    if (entry.path().stem() == table) fs::copy_file(entry.path(), to / (as + entry.path().extension().string()));
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Tables a, b and c in the statement's database. Outside it: a folder that
// is a database with a copy of b (and a text file to import), a sub-folder
// of the database folder with the same, and the current folder, whose table
// a is a copy of c. A second database "archive" with a copy of b is open in
// the session.
class SqlFolderTest : public SqlJoinTest {
protected:
  void SetUp() override {
    SqlJoinTest::SetUp();
    const fs::path own = Folder();
    fs::create_directory(own / "sub");
    for (const fs::path& outside : {fOther.path(), own / "sub"}) {
      CopyTable(own, "b", outside, "b");
      WriteFile(outside / "in.txt", "5,v\n");
    }
    CopyTable(own, "b", fArchive.path(), "b");
    fSession->OpenDataDirectory("archive", fArchive.path().string(), false, false);
    CopyTable(own, "c", fCurrent.path(), "a");
    fPrevious = fs::current_path();
    fs::current_path(fCurrent.path());
  }
  void TearDown() override {
    fs::current_path(fPrevious);
    SqlJoinTest::TearDown();
  }

  // Prepares and executes; the error raised, code 0 when none.
  TRaisedError Run(const std::string& sql) {
    return CatchError([&] {
      TQueryStatement statement(fDatabase);
      statement.Prepare(sql);
      Plan(statement);
    });
  }

  TempDir fOther, fArchive, fCurrent;
  fs::path fPrevious;
};

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
    text.replace(at, what.size(), by);
  return text;
}

// Statements reach no folder but their database's own (a relative folder
// taken from it, not from the current folder), the in-memory database and
// the databases of the session named by name. Any other folder part in any
// kind of statement is refused before a file there is read or changed.
TEST_F(SqlFolderTest, StatementsReachOnlyTheirDatabaseFolderAndNamedDatabases) {
  // {b} an existing table b, {new} a table to make, {file} a text file, {'b'}
  // the table as a string; each stands for a reference with a folder part.
  const std::string statements[] = {
      "SELECT * FROM {b}",
      "SELECT * FROM a LEFT OUTER JOIN {b} ON a.id = b.aid",
      "SELECT id FROM a WHERE id IN (SELECT aid FROM {b})",
      "SELECT * FROM a WHERE id = LASTAUTOINC({'b'})",
      "SELECT id INTO {new} FROM a",
      "SELECT id INTO {b} FROM a",
      "INSERT INTO {b} (aid, val) VALUES (7, 'n')",
      "INSERT INTO a (id, name) SELECT aid, val FROM {b}",
      "UPDATE {b} SET val = 'q'",
      "UPDATE a SET name = 'q' FROM a INNER JOIN {b} ON a.id = b.aid",
      "DELETE FROM {b}",
      "DELETE FROM a WHERE id IN (SELECT aid FROM {b})",
      "CREATE TABLE {new} (id INTEGER)",
      "CREATE TABLE {b} (id INTEGER)",
      "CREATE INDEX ByVal ON {b} (val)",
      "ALTER TABLE {b} ADD extra INTEGER",
      "EMPTY TABLE {b}",
      "OPTIMIZE TABLE {b}",
      "EXPORT TABLE {b} TO \"out.txt\"",
      "EXPORT TABLE b TO {file}",
      "IMPORT TABLE {b} FROM \"in.txt\"",
      "IMPORT TABLE b FROM {file}",
      "VERIFY TABLE {b}",
      "REPAIR TABLE {b}",
      "UPGRADE TABLE {b}",
      "DROP INDEX {b}.ByAid",
      "DROP TABLE {b}",
      "RENAME TABLE {b} TO moved",
      "RENAME TABLE b TO {new}",
      "START TRANSACTION WITH {b}",
  };
  const std::string other = fOther.path().string();
  const std::string folders[] = {
      other + "/",
      other + "\\",
      "../" + fOther.path().filename().string() + "/",
      "sub/",
      Folder() + "/sub/",
      Folder() + "/sub/../../" + fOther.path().filename().string() + "/",
      "/",
      "nodb/",
      "C:",
  };
  const auto beforeSub = Snapshot(fs::path(Folder()) / "sub");
  const auto beforeOther = Snapshot(fOther.path());
  const auto beforeCurrent = Snapshot(fCurrent.path());
  for (const std::string& folder : folders) {
    for (const std::string& statement : statements) {
      std::string sql = Replaced(statement, "{b}", "\"" + folder + "b\"");
      sql = Replaced(sql, "{'b'}", "'" + folder + "b'");
      sql = Replaced(sql, "{new}", "\"" + folder + "made\"");
      sql = Replaced(sql, "{file}", "\"" + folder + "in.txt\"");
      SCOPED_TRACE(sql);
      const TRaisedError error = Run(sql);
      EXPECT_EQ(error.Code, 11950) << error.Text;
      EXPECT_NE(error.Message.find(" lies "), std::string::npos) << error.Message;
    }
  }
  // The two-part form without quotes is a folder part like any other.
  EXPECT_EQ(Run("SELECT * FROM sub\\b").Code, 11950);
  EXPECT_EQ(Snapshot(fs::path(Folder()) / "sub"), beforeSub);
  EXPECT_FALSE(FileExists("made.dat"));
  EXPECT_FALSE(FileExists("C:made.dat"));
  EXPECT_EQ(Snapshot(fOther.path()), beforeOther);
  EXPECT_EQ(Snapshot(fCurrent.path()), beforeCurrent);
}

TEST_F(SqlFolderTest, OwnFolderMemoryAndNamedDatabasesAreReached) {
  const std::string own = Folder();
  const auto beforeOther = Snapshot(fOther.path());
  const auto beforeCurrent = Snapshot(fCurrent.path());
  // A relative folder is the database's, not the current folder's copy.
  EXPECT_EQ(Rows(Prepared("SELECT * FROM \"./a\"")), (TRows{"1:one", "2:two", "3:three"}));
  fStatements.clear();
  // Each kind once, with the forms of the database's own folder, the
  // in-memory database and the session's database "archive", in an order
  // in which each statement can run.
  const std::string accepted[] = {
      "SELECT * FROM \"./a\"",
      "SELECT * FROM a LEFT OUTER JOIN archive\\b ON a.id = b.aid",
      "SELECT id FROM a WHERE id IN (SELECT aid FROM \"" + own + "/b\")",
      "SELECT * FROM a WHERE id = LASTAUTOINC('./b')",
      "SELECT id INTO \"nodb/../made\" FROM a",
      "INSERT INTO \"./made\" (id) VALUES (7)",
      "INSERT INTO a (id, name) SELECT aid, val FROM \"archive/b\"",
      "UPDATE \"" + own + "\\b\" SET val = 'q'",
      "UPDATE a SET name = 'q' FROM a INNER JOIN \"./b\" ON a.id = b.aid",
      "DELETE FROM a WHERE id IN (SELECT aid FROM \"./c\")",
      "DELETE FROM \"./made\"",
      "CREATE TABLE \"./made2\" (id INTEGER)",
      "CREATE TABLE \"\\Memory\\kept\" (id INTEGER)",
      "INSERT INTO \"\\Memory\\kept\" (id) VALUES (1)",
      "CREATE INDEX ByVal ON \"./c\" (val)",
      "ALTER TABLE \"./c\" ADD extra INTEGER",
      "EMPTY TABLE archive\\b",
      "OPTIMIZE TABLE \"./b\"",
      "EXPORT TABLE b TO \"./out.txt\"",
      "IMPORT TABLE \"./c\" FROM \"out.txt\" COLUMNS (aid, val)",
      "VERIFY TABLE \"./b\"",
      "REPAIR TABLE \"" + own + "/b\"",
      "UPGRADE TABLE \"./b\"",
      "DROP INDEX \"./c\".ByVal",
      "RENAME TABLE \"./made2\" TO \"./renamed\"",
      "START TRANSACTION WITH \"./b\", c",
      "ROLLBACK",
      "DROP TABLE \"./renamed\"",
  };
  for (const std::string& sql : accepted) {
    const TRaisedError error = Run(sql);
    EXPECT_EQ(error.Code, 0) << sql << ": " << error.Text;
  }
  EXPECT_TRUE(FileExists("out.txt"));
  EXPECT_TRUE(FileExists("made.dat"));
  EXPECT_FALSE(FileExists("renamed.dat"));
  TQueryStatement& archived = Prepared("SELECT * FROM archive\\b");
  EXPECT_EQ(Rows(archived), TRows{}) << "emptied in the archive";
  EXPECT_EQ(Rows(Prepared("SELECT * FROM c")).size(), 8u) << "c with the rows of b imported";
  EXPECT_EQ(Snapshot(fOther.path()), beforeOther);
  EXPECT_EQ(Snapshot(fCurrent.path()), beforeCurrent);
}

}  // namespace
}  // namespace qvt::test
