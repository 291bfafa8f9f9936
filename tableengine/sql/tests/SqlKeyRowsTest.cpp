#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tableengine/sql/tests/SqlTestSupport.h"

namespace qvt::test {
namespace {

using TRows = std::vector<std::string>;

// Memberships g (MemberID, GroupID, Note) with an index on GroupID;MemberID
// and members m (ID, Status, Name) with a unique index on ID; gp and mp are
// the same tables without indexes. A statement over g and m, whose rows of g
// come from the keys of g's index where the WHERE clause seeks them, must
// give what the same statement gives over gp and mp.
class SqlKeyRowsTest : public SqlTest {
protected:
  void SetUp() override {
    SqlTest::SetUp();
    const std::string folder = Folder() + "/private";
    std::filesystem::create_directory(folder);
    fSession->SetPrivateDirectory(folder);
    for (const char* name : {"g", "gp"}) {
      TTableSpec spec;
      spec.Fields = Numbered({Field("MemberID", dtInteger), Field("GroupID", dtInteger), Field("Note", dtString, 10)});
      if (std::string(name) == "g") spec.Add(Index("ByGroup", {2, 1}));
      Create(name, spec);
    }
    for (const char* name : {"m", "mp"}) {
      TTableSpec spec;
      spec.Fields = Numbered({Field("ID", dtInteger), Field("Status", dtInteger), Field("Name", dtString, 10)});
      if (std::string(name) == "m") spec.Add(Index("ById", {1}, true));
      Create(name, spec);
    }
    for (int id = 1; id <= 40; ++id) {
      AddMember(id, id % 7 == 0 ? std::nullopt : std::optional<int>(id % 3));
      AddMembership(id, id % 5, id % 2 ? std::optional<std::string>("x") : std::nullopt);
      if (id % 4 == 0 && (id / 4) % 5 != id % 5) AddMembership(id, (id / 4) % 5, "y");
    }
    AddMembership(std::nullopt, 2, "n");
    AddMembership(3, std::nullopt, "n");
    AddMembership(std::nullopt, std::nullopt, std::nullopt);
    EditMembership(5, std::nullopt, true);
    EditMembership(12, std::nullopt, true);
  }

  void AddMember(int id, std::optional<int> status) {
    for (const char* name : {"m", "mp"}) {
      TDataCursor* cursor = Open(name);
      std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
      cursor->InitRecord(record.data());
      SetInt(*cursor, record, 1, id);
      if (status) SetInt(*cursor, record, 2, *status);
      SetText(*cursor, record, 3, "n" + std::to_string(id));
      cursor->AppendRecord(record.data());
      delete cursor;
    }
  }

  // Through the cursor when given (which stays open), else through one of
  // its own on each of g and gp.
  void AddMembership(std::optional<int> member, std::optional<int> group, std::optional<std::string> note,
                     std::vector<TDataCursor*> cursors = {}) {
    const bool own = cursors.empty();
    if (own) cursors = {Open("g"), Open("gp")};
    for (TDataCursor* cursor : cursors) {
      std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
      cursor->InitRecord(record.data());
      if (member) SetInt(*cursor, record, 1, *member);
      if (group) SetInt(*cursor, record, 2, *group);
      if (note) SetText(*cursor, record, 3, *note);
      cursor->AppendRecord(record.data());
      if (own) delete cursor;
    }
  }

  // The first membership of the member: deleted, or given the group (NULL
  // for none).
  void EditMembership(int member, std::optional<int> group, bool remove, std::vector<TDataCursor*> cursors = {}) {
    const bool own = cursors.empty();
    if (own) cursors = {Open("g"), Open("gp")};
    for (TDataCursor* cursor : cursors) {
      std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
      cursor->SetActiveIndex(TDataCursor::kPhysicalOrder);
      cursor->SetToBegin();
      bool found = false;
      while (!found && cursor->GetNextRecord(record.data()) == 0) {
        if (GetInt(*cursor, record.data(), 1) != member) continue;
        found = true;
        cursor->GetCurrentRecord(record.data(), true);
        if (remove) {
          cursor->DeleteRecord(record.data());
        } else {
          if (group)
            SetInt(*cursor, record, 2, *group);
          else
            SetNull(*cursor, record, 2);
          cursor->ModifyRecord(record.data());
        }
      }
      EXPECT_TRUE(found) << member;
      if (own) delete cursor;
    }
  }

  // Starts a transaction in which other cursors, which stay open, change g
  // and gp alike without committing: the member joins group 2; the cursors.
  std::vector<TDataCursor*> ChangeInTransaction(int member) {
    fDatabase->StartTransaction();
    std::vector<TDataCursor*> cursors = {Open("g"), Open("gp")};
    AddMembership(member, 2, "t", cursors);
    AddMembership(std::nullopt, 3, "t", cursors);
    EditMembership(2, 4, false, cursors);
    EditMembership(17, std::nullopt, true, cursors);
    return cursors;
  }

  struct TCase {
    const char* sql;  // {g} and {m} stand for the tables
    bool keyRows;     // g's rows come from its keys
  };

  static std::string Statement(std::string sql, bool indexed) {
    for (const auto& [mark, name] : {std::pair<std::string, std::string>{"{g}", indexed ? "g" : "gp"},
                                     std::pair<std::string, std::string>{"{m}", indexed ? "m" : "mp"}})
      for (std::size_t at; (at = sql.find(mark)) != std::string::npos;) sql.replace(at, mark.size(), name);
    return sql;
  }

  // The sorted result rows, and whether the table g read rows from keys.
  TRows Run(const std::string& sql, bool& keyRows) {
    TQueryStatement& statement = Prepared(sql);
    TDataCursor* result = nullptr;
    std::string plan;
    statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
    keyRows = false;
    for (const auto& table : statement.Query().SourceTables)
      if (table->TableName == "g" && table->SeeksKeyRows()) keyRows = true;
    TRows rows = result ? Read(*result) : TRows{"<no result>"};
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  void ExpectSameAsPlain(const char* stage) {
    const TCase cases[] = {
        {"SELECT COUNT(*) FROM {m} INNER JOIN {g} ON {m}.ID = {g}.MemberID WHERE {g}.GroupID = 2 AND {m}.Status = 1",
         true},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID = 2", true},
        {"SELECT COUNT(*), MIN(MemberID), MAX(MemberID) FROM {g} WHERE GroupID = 3 AND MemberID > 10", true},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID = 1 AND MemberID BETWEEN 5 AND 30", true},
        {"SELECT COUNT(MemberID), COUNT(*) FROM {g} WHERE GroupID = 2", true},
        {"SELECT MemberID, GroupID FROM {g} WHERE GroupID = 4", true},
        // Columns outside the key: the rows' records are read.
        {"SELECT MemberID, Note FROM {g} WHERE GroupID = 4", true},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID = 0 AND Note = 'x'", true},
        {"SELECT MAX(Note), COUNT(RecordID) FROM {g} WHERE GroupID = 0", true},
        {"SELECT {g}.MemberID, {m}.Name, {m}.Status FROM {g} INNER JOIN {m} ON {g}.MemberID = {m}.ID "
         "WHERE {g}.GroupID = 3",
         true},
        // Joined rows sought by an index: the seek decides the join's
        // equality; NULL outer values, bounds at and past the ends of the
        // outer range, an outer expression and a filtered inner table.
        {"SELECT COUNT(*) FROM {m} INNER JOIN {g} ON {m}.ID = {g}.MemberID WHERE {g}.GroupID >= 0 AND {g}.GroupID <= 1 "
         "AND {m}.Status = 1",
         true},
        {"SELECT COUNT(*) FROM {m} INNER JOIN {g} ON {m}.ID = {g}.MemberID WHERE {g}.GroupID >= 4 AND {m}.Status = 2",
         true},
        {"SELECT COUNT(*) FROM {m} INNER JOIN {g} ON {m}.ID = {g}.MemberID WHERE {g}.GroupID > 4 AND {m}.Status = 1",
         true},
        {"SELECT COUNT(*) FROM {m} INNER JOIN {g} ON {m}.ID = {g}.MemberID WHERE {g}.GroupID < 0", true},
        {"SELECT COUNT(*), SUM({m}.ID) FROM {m} INNER JOIN {g} ON {m}.ID = {g}.MemberID + 1 WHERE {g}.GroupID = 1",
         true},
        {"SELECT COUNT(*), MAX({m}.Name) FROM {m} INNER JOIN {g} ON {m}.ID = {g}.MemberID WHERE {g}.GroupID = 3 "
         "AND {m}.ID > 12",
         true},
        {"SELECT {m}.ID, {g}.GroupID, {g}.MemberID FROM {m} LEFT OUTER JOIN {g} ON {m}.Status = {g}.GroupID "
         "WHERE {m}.ID <= 9",
         true},
        // The last member's status is NULL: its seek finds nothing.
        {"SELECT COUNT(*), SUM({g}.MemberID) FROM {m} INNER JOIN {g} ON {g}.GroupID = {m}.Status WHERE {m}.ID < 22",
         false},
        // Bounds on the index's first field: the keys of their range.
        {"SELECT COUNT(*) FROM {g} WHERE GroupID > 2", true},
        {"SELECT MemberID, GroupID FROM {g} WHERE GroupID >= 1 AND GroupID < 3", true},
        {"SELECT MemberID, Note FROM {g} WHERE GroupID <= 1", true},
        {"SELECT COUNT(*), MAX(MemberID) FROM {g} WHERE 2 >= GroupID AND MemberID > 10", true},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID BETWEEN 1 AND 3 AND Note = 'x'", true},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID BETWEEN 3 AND 1", true},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID > 0 AND GroupID < 4 AND GroupID >= 2 AND GroupID <= 4", true},
        {"SELECT MemberID FROM {g} WHERE GroupID < 3 AND GroupID = 2", true},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID > 9", true},
        // Neither an equality nor a bound on the index's first field: no seek.
        {"SELECT COUNT(*) FROM {g} WHERE MemberID = 8", false},
        {"SELECT COUNT(*) FROM {g} WHERE MemberID > 8", false},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID IS NULL", false},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID = 1 OR GroupID = 2", false},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID < 1 OR GroupID > 3", false},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID NOT BETWEEN 1 AND 3", false},
        {"SELECT COUNT(*) FROM {g} WHERE Note = 'y'", false},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID = NULL", false},
        {"SELECT COUNT(*) FROM {g} WHERE GroupID < NULL", false},
    };
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(stage) + ": " + c.sql);
      bool indexedKeys = false, plainKeys = false;
      const TRows indexed = Run(Statement(c.sql, true), indexedKeys);
      const TRows plain = Run(Statement(c.sql, false), plainKeys);
      EXPECT_EQ(indexed, plain);
      EXPECT_FALSE(plain.empty());
      EXPECT_EQ(indexedKeys, c.keyRows);
      EXPECT_FALSE(plainKeys);
    }
  }

  // The rows of the table, sorted.
  TRows Contents(const std::string& table) {
    bool ignored = false;
    return Run("SELECT * FROM " + table, ignored);
  }

  // Executes the change; the rows it changed, whether the changed table
  // sought its rows by the WHERE clause and whether g, joined to it, read
  // rows from keys.
  std::int32_t Change(const std::string& sql, bool& sought, bool& joinedKeys) {
    TQueryStatement& statement = Prepared(sql);
    TDataCursor* result = nullptr;
    std::string plan;
    statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
    const TSourceTable* changed = statement.Query().ChangedTable();
    sought = changed->SeeksWhereKeys();
    joinedKeys = false;
    for (const auto& table : statement.Query().SourceTables)
      if (table.get() != changed && table->TableName == "g" && table->SeeksKeyRows()) joinedKeys = true;
    return statement.RowsAffected;
  }

  struct TChangeCase {
    const char* sql;    // {g} and {m} stand for the tables
    const char* table;  // the table changed, "g" or "m"
    bool sought;        // the changed table's rows come from its index
    bool joinedKeys;    // g, joined to m, makes rows from its keys
  };

  // Each change made to both copies in turn changes the same rows of each.
  void ExpectSameChanges(const char* stage, const std::vector<TChangeCase>& cases) {
    for (const TChangeCase& c : cases) {
      SCOPED_TRACE(std::string(stage) + ": " + c.sql);
      const std::string indexedTable = c.table, plainTable = indexedTable + "p";
      bool indexedSought = false, plainSought = false, indexedKeys = false, plainKeys = false;
      const std::int32_t indexed = Change(Statement(c.sql, true), indexedSought, indexedKeys);
      const std::int32_t plain = Change(Statement(c.sql, false), plainSought, plainKeys);
      EXPECT_EQ(indexed, plain);
      EXPECT_EQ(Contents(indexedTable), Contents(plainTable));
      EXPECT_EQ(indexedSought, c.sought);
      EXPECT_EQ(indexedKeys, c.joinedKeys);
      EXPECT_FALSE(plainSought);
      EXPECT_FALSE(plainKeys);
    }
  }

  // Changes by bounds on the indexes' first fields, most of them sought.
  static std::vector<TChangeCase> RangeChanges() {
    return {
        {"UPDATE {g} SET Note = 'u' WHERE GroupID <= 2", "g", true, false},
        {"UPDATE {g} SET Note = 'v' WHERE GroupID BETWEEN 1 AND 3 AND MemberID < 20", "g", true, false},
        {"UPDATE {g} SET Note = 'e' WHERE GroupID = 4", "g", true, false},
        {"UPDATE {g} SET Note = NULL WHERE GroupID > 2 AND GroupID < 4", "g", true, false},
        {"UPDATE {g} SET Note = 'w' WHERE GroupID > 100", "g", true, false},
        // The SET changes a field of the index the seek would walk: the scan.
        {"UPDATE {g} SET GroupID = GroupID + 1 WHERE GroupID >= 2", "g", false, false},
        {"UPDATE {g} SET MemberID = MemberID + 100 WHERE GroupID = 3", "g", false, false},
        {"UPDATE {m} SET Status = Status + 5 WHERE ID <= 10", "m", true, false},
        {"UPDATE {m} SET ID = ID + 100 WHERE ID > 30", "m", false, false},
        {"UPDATE {m} SET Status = 9 FROM {m} INNER JOIN {g} ON {m}.ID = {g}.MemberID "
         "WHERE {m}.ID < 15 AND {g}.GroupID = 1",
         "m", true, false},
        // The joined table, sought by its index, only read: rows from keys.
        {"UPDATE {m} SET Status = 7 FROM {m} INNER JOIN {g} ON {m}.Status = {g}.GroupID WHERE {g}.MemberID > 20", "m",
         false, true},
        {"UPDATE {m} SET Name = {g}.Note FROM {m} INNER JOIN {g} ON {m}.Status = {g}.GroupID WHERE {m}.ID < 12", "m",
         true, true},
        {"UPDATE {m} SET Status = 2 FROM {m} LEFT OUTER JOIN {g} ON {m}.ID = {g}.GroupID "
         "WHERE {g}.MemberID IN (1, 2, 4)",
         "m", false, true},
        {"DELETE FROM {g} WHERE GroupID BETWEEN 2 AND 3 AND Note = 'u'", "g", true, false},
        {"DELETE FROM {g} WHERE GroupID > 4", "g", true, false},
        {"DELETE FROM {m} WHERE ID >= 133 AND ID < 136", "m", true, false},
        {"DELETE FROM {g} WHERE MemberID > 30", "g", false, false},
        {"DELETE FROM {m} INNER JOIN {g} ON {m}.Status = {g}.GroupID WHERE {g}.MemberID < 30", "m", false, true},
    };
  }
};

TEST_F(SqlKeyRowsTest, RowsFromIndexKeysMatchTheRecords) {
  ExpectSameAsPlain("as loaded");
  EditMembership(8, 3, false);
  EditMembership(20, std::nullopt, false);
  EditMembership(33, std::nullopt, true);
  ExpectSameAsPlain("after changes");
}

TEST_F(SqlKeyRowsTest, RowsFromIndexKeysSeeUncommittedChanges) {
  std::vector<TDataCursor*> cursors = ChangeInTransaction(41);
  ExpectSameAsPlain("inside the transaction");
  fDatabase->Rollback();
  for (TDataCursor* cursor : cursors) delete cursor;
  ExpectSameAsPlain("after the rollback");
  bool keyRows = false;
  EXPECT_EQ(Run("SELECT COUNT(*) FROM g WHERE GroupID = 2 AND MemberID = 41", keyRows), TRows{"0"});
  EXPECT_TRUE(keyRows);
}

// A table the statement only seeks reads the records it seeks, none ahead
// of them when it opens.
TEST_F(SqlKeyRowsTest, SoughtTableReadsOnlyTheSoughtRecords) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("ID", dtInteger), Field("Status", dtInteger)});
  spec.Add(Index("ById", {1}, true));
  Create("big", spec);
  constexpr int kMembers = 3000;
  {
    std::unique_ptr<TDataCursor> cursor(Open("big"));
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (int id = 1; id <= kMembers; ++id) {
      cursor->InitRecord(record.data());
      SetInt(*cursor, record, 1, id);
      SetInt(*cursor, record, 2, id % 2);
      cursor->AppendRecord(record.data());
    }
  }
  TQueryStatement& statement =
      Prepared("SELECT COUNT(*), SUM(big.ID), SUM(big.Status) FROM g INNER JOIN big ON g.MemberID = big.ID "
               "WHERE g.GroupID = 3");
  TDataCursor* result = nullptr;
  std::string plan;
  statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
  ASSERT_NE(result, nullptr);
  // The 10 members of group 3: 3, 8, 12, 13, 18, 23, 28, 32, 33 and 38.
  EXPECT_EQ(Read(*result), TRows{"10|208|4"});
  for (const auto& table : statement.Query().SourceTables) {
    if (table->TableName != "big") continue;
    TDataCursor& cursor = *table->Cursor;
    const TBufferStatistics& reads = cursor.Table()->DataFile().Statistics();
    // Each of the 10 members sought reads its record alone.
    EXPECT_EQ(reads.BytesRead, 10u * cursor.GetRecordSize());
  }
}

// A joined table whose every row needs a field outside its key stops making
// rows from keys after the first rows and reads each sought record once;
// one whose rows need only the key keeps making them without a read.
TEST_F(SqlKeyRowsTest, JoinedRowsNeedingTheirRecordsReadThemAtOnce) {
  constexpr int kMembers = 3000;  // 600 members in each of 5 groups
  // Members (ID unique, Status) and memberships (MemberID, GroupID) of their
  // own for each case, so that each counts its own reads.
  auto makeTables = [&](const std::string& suffix) {
    TTableSpec members;
    members.Fields = Numbered({Field("ID", dtInteger), Field("Status", dtInteger)});
    members.Add(Index("ById", {1}, true));
    Create("big" + suffix, members);
    TTableSpec memberships;
    memberships.Fields = Numbered({Field("MemberID", dtInteger), Field("GroupID", dtInteger)});
    memberships.Add(Index("ByGroup", {2, 1}));
    Create("bg" + suffix, memberships);
    std::unique_ptr<TDataCursor> member(Open("big" + suffix));
    std::unique_ptr<TDataCursor> membership(Open("bg" + suffix));
    std::vector<std::uint8_t> record = member->NewRecordBuffer();
    std::vector<std::uint8_t> link = membership->NewRecordBuffer();
    // One transaction for the fill: a commit per record would take most of
    // the test's time.
    fDatabase->StartTransaction({"big" + suffix, "bg" + suffix});
    for (int id = 1; id <= kMembers; ++id) {
      member->InitRecord(record.data());
      SetInt(*member, record, 1, id);
      SetInt(*member, record, 2, id % 2);
      member->AppendRecord(record.data());
      membership->InitRecord(link.data());
      SetInt(*membership, link, 1, id);
      SetInt(*membership, link, 2, id % 5);
      membership->AppendRecord(link.data());
    }
    fDatabase->Commit(false, true);
  };
  enum TReads { kNone, kSoughtOnce };
  struct TCase {
    const char* sql;  // {n} stands for the case's number
    const char* rows;
    bool keyRows;  // big's last seek made its row from the key
    TReads reads;  // of big's records: none, each of the 600 sought once
  };
  // A condition on a field of big, in WHERE or in ON, reads no record
  // besides the rows' own: the filter the plan tries for it and gives up
  // reads none.
  const TCase cases[] = {
      {"SELECT COUNT(*), SUM(big{n}.Status) FROM bg{n} INNER JOIN big{n} ON bg{n}.MemberID = big{n}.ID "
       "WHERE bg{n}.GroupID = 3",
       "600|300", false, kSoughtOnce},
      {"SELECT COUNT(*), SUM(big{n}.ID) FROM bg{n} INNER JOIN big{n} ON bg{n}.MemberID = big{n}.ID "
       "WHERE bg{n}.GroupID = 3",
       "600|900300", true, kNone},
      {"SELECT COUNT(*) FROM bg{n} INNER JOIN big{n} ON bg{n}.MemberID = big{n}.ID "
       "WHERE bg{n}.GroupID = 3 AND big{n}.Status = 1",
       "300", false, kSoughtOnce},
      {"SELECT COUNT(*) FROM bg{n} INNER JOIN big{n} ON bg{n}.MemberID = big{n}.ID AND big{n}.Status = 1 "
       "WHERE bg{n}.GroupID = 3",
       "300", false, kSoughtOnce},
  };
  int number = 0;
  for (const TCase& c : cases) {
    const std::string suffix = std::to_string(++number);
    std::string sql = c.sql;
    for (std::size_t at; (at = sql.find("{n}")) != std::string::npos;) sql.replace(at, 3, suffix);
    SCOPED_TRACE(sql);
    makeTables(suffix);
    TQueryStatement& statement = Prepared(sql);
    TDataCursor* result = nullptr;
    std::string plan;
    statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Read(*result), TRows{c.rows});
    bool seen = false;
    for (const auto& table : statement.Query().SourceTables) {
      if (table->TableName != "big" + suffix) continue;
      seen = true;
      EXPECT_EQ(table->SeeksKeyRows(), c.keyRows);
      TDataCursor& cursor = *table->Cursor;
      const TBufferStatistics& reads = cursor.Table()->DataFile().Statistics();
      EXPECT_EQ(reads.BytesRead - reads.BytesAhead, c.reads == kSoughtOnce ? 600u * cursor.GetRecordSize() : 0u);
    }
    EXPECT_TRUE(seen);
  }
}

// Joined rows sought by the bytes of the outer rows' keys give what the
// same join over tables without indexes gives: for each number type, with
// negative values, and with NULL on both sides, which joins nothing.
TEST_F(SqlKeyRowsTest, JoinSeeksByOuterKeysMatchTheRecords) {
  const std::uint8_t types[] = {dtInteger, dtSmallInt, dtLargeInt};  // of MemberID and ID
  auto execute = [&](const std::string& sql) {
    TDataCursor* result = nullptr;
    std::string plan;
    Prepared(sql).Execute(result, 0, plan, false, nullptr, 0, nullptr);
  };
  int number = 0;
  for (const std::uint8_t type : types) {
    const std::string n = std::to_string(++number);
    SCOPED_TRACE("type " + n);
    for (const std::string& name : {"ko" + n, "kp" + n}) {
      TTableSpec spec;
      spec.Fields = Numbered({Field("MemberID", type), Field("GroupID", dtInteger)});
      if (name[1] == 'o') spec.Add(Index("ByGroup", {2, 1}));
      Create(name, spec);
    }
    for (const std::string& name : {"km" + n, "kq" + n}) {
      TTableSpec spec;
      spec.Fields = Numbered({Field("ID", type), Field("Status", dtInteger)});
      if (name[1] == 'm') spec.Add(Index("ById", {1}, true));
      Create(name, spec);
    }
    for (int id = -6; id <= 45; ++id) {
      const std::string status = id % 9 == 0 ? "NULL" : std::to_string((id + 9) % 3);
      for (const std::string& name : {"km" + n, "kq" + n})
        execute("INSERT INTO " + name + " VALUES (" + std::to_string(id) + ", " + status + ")");
      for (const std::string& name : {"ko" + n, "kp" + n}) {
        execute("INSERT INTO " + name + " VALUES (" + std::to_string(id) + ", " + std::to_string((id + 8) % 4) + ")");
        if (id % 5 == 0) execute("INSERT INTO " + name + " VALUES (" + std::to_string(id + 1) + ", 2)");
      }
    }
    for (const std::string& name : {"ko" + n, "kp" + n}) {
      execute("INSERT INTO " + name + " VALUES (NULL, 2)");
      execute("INSERT INTO " + name + " VALUES (99, 2)");
    }
    for (const std::string& name : {"km" + n, "kq" + n}) execute("INSERT INTO " + name + " VALUES (NULL, 1)");
    const char* statements[] = {
        "SELECT COUNT(*) FROM {m} INNER JOIN {o} ON {m}.ID = {o}.MemberID WHERE {o}.GroupID = 2 AND {m}.Status = 1",
        "SELECT COUNT(*), SUM({m}.ID), SUM({m}.Status) FROM {o} INNER JOIN {m} ON {o}.MemberID = {m}.ID "
        "WHERE {o}.GroupID = 2",
        "SELECT {o}.MemberID, {m}.ID, {m}.Status FROM {o} LEFT OUTER JOIN {m} ON {o}.MemberID = {m}.ID "
        "WHERE {o}.GroupID >= 1 AND {o}.GroupID <= 2",
    };
    for (const char* text : statements) {
      SCOPED_TRACE(text);
      TRows answers[2];
      for (int indexed = 0; indexed < 2; ++indexed) {
        std::string sql = text;
        for (const auto& [mark, name] : {std::pair<std::string, std::string>{"{o}", (indexed ? "ko" : "kp") + n},
                                         std::pair<std::string, std::string>{"{m}", (indexed ? "km" : "kq") + n}})
          for (std::size_t at; (at = sql.find(mark)) != std::string::npos;) sql.replace(at, mark.size(), name);
        bool keyRows = false;
        TQueryStatement& statement = Prepared(sql);
        TDataCursor* result = nullptr;
        std::string plan;
        statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
        for (const auto& table : statement.Query().SourceTables)
          if (table->TableName == "ko" + n && table->SeeksKeyRows()) keyRows = true;
        EXPECT_EQ(keyRows, indexed == 1);
        answers[indexed] = result ? Read(*result) : TRows{"<no result>"};
        std::sort(answers[indexed].begin(), answers[indexed].end());
      }
      EXPECT_EQ(answers[1], answers[0]);
      EXPECT_GT(answers[0].size(), 0u);
    }
  }
}

// A single group of COUNT(*) columns counts every row the same statement
// without the aggregate gives, over the indexed and the plain tables alike;
// beside another column or in an expression the count is the same.
TEST_F(SqlKeyRowsTest, CountsOfASingleGroupCountEveryRow) {
  struct TCase {
    const char* count;  // {g} and {m} stand for the tables
    const char* rows;   // the rows counted
    const char* shape;  // the count row, n for the count
  };
  const TCase cases[] = {
      {"SELECT COUNT(*) FROM {g}", "SELECT MemberID FROM {g}", "n"},
      {"SELECT COUNT(*), COUNT(*) FROM {g} WHERE GroupID = 2", "SELECT Note FROM {g} WHERE GroupID = 2", "n|n"},
      {"SELECT COUNT(*) FROM {g} WHERE GroupID = 99", "SELECT Note FROM {g} WHERE GroupID = 99", "n"},
      {"SELECT COUNT(*) FROM {g} WHERE GroupID = 3 AND MemberID > 10",
       "SELECT MemberID FROM {g} WHERE GroupID = 3 AND MemberID > 10", "n"},
      {"SELECT COUNT(*) FROM {m} INNER JOIN {g} ON {m}.ID = {g}.MemberID WHERE {g}.GroupID = 2 AND {m}.Status = 1",
       "SELECT {m}.Name FROM {m} INNER JOIN {g} ON {m}.ID = {g}.MemberID WHERE {g}.GroupID = 2 AND {m}.Status = 1",
       "n"},
      {"SELECT COUNT(*), MAX(MemberID) > 0 FROM {g} WHERE GroupID = 1", "SELECT Note FROM {g} WHERE GroupID = 1",
       "n|true"},
      {"SELECT COUNT(*) + 1000 FROM {g} WHERE GroupID = 4", "SELECT MemberID FROM {g} WHERE GroupID = 4", "n+1000"},
  };
  for (const TCase& c : cases) {
    for (bool indexed : {true, false}) {
      SCOPED_TRACE(Statement(c.count, indexed));
      bool keyRows = false;
      const std::size_t counted = Run(Statement(c.rows, indexed), keyRows).size();
      std::string expected = c.shape;
      if (expected == "n+1000") {
        expected = std::to_string(counted + 1000);
      } else {
        for (std::size_t at; (at = expected.find('n')) != std::string::npos;)
          expected.replace(at, 1, std::to_string(counted));
      }
      EXPECT_EQ(Run(Statement(c.count, indexed), keyRows), TRows{expected});
    }
  }
  bool keyRows = false;
  EXPECT_GT(Run(Statement("SELECT MemberID FROM {g} WHERE GroupID = 2", true), keyRows).size(), 2u);
}

TEST_F(SqlKeyRowsTest, RangeChangesMatchTheScan) {
  ExpectSameChanges("as loaded", RangeChanges());
}

TEST_F(SqlKeyRowsTest, RangeChangesSeeUncommittedChanges) {
  std::vector<TDataCursor*> cursors = ChangeInTransaction(42);
  ExpectSameChanges("inside the transaction", RangeChanges());
  fDatabase->Rollback();
  for (TDataCursor* cursor : cursors) delete cursor;
  EXPECT_EQ(Contents("g"), Contents("gp"));
}

// Changes through a join whose WHERE clause lets only some rows of the
// joined table qualify: where the target has an index on the joined column,
// its rows are sought by the values of those rows instead of walked; the
// same changes made to copies without indexes, which walk, change the same
// rows. Members t (ID unique, Status, Name) of whom every eleventh has no
// membership; memberships l (MemberID, GroupID, Note), some with NULLs.
TEST_F(SqlKeyRowsTest, ChangesSoughtByTheJoinedTablesValuesMatchTheWalk) {
  for (const char* name : {"t", "tp"}) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("ID", dtInteger), Field("Status", dtInteger), Field("Name", dtString, 60)});
    if (std::string(name) == "t") spec.Add(Index("ById", {1}, true));
    Create(name, spec);
  }
  for (const char* name : {"l", "lp"}) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("MemberID", dtInteger), Field("GroupID", dtInteger), Field("Note", dtString, 4)});
    if (std::string(name) == "l") spec.Add(Index("ByGroup", {2}));
    Create(name, spec);
  }
  constexpr int kMembers = 400;
  for (const std::string suffix : {"", "p"}) {
    std::unique_ptr<TDataCursor> members(Open("t" + suffix));
    std::unique_ptr<TDataCursor> links(Open("l" + suffix));
    std::vector<std::uint8_t> member = members->NewRecordBuffer(), link = links->NewRecordBuffer();
    const auto addLink = [&](std::optional<int> id, std::optional<int> group, const char* note) {
      links->InitRecord(link.data());
      if (id) SetInt(*links, link, 1, *id);
      if (group) SetInt(*links, link, 2, *group);
      SetText(*links, link, 3, note);
      links->AppendRecord(link.data());
    };
    for (int id = 1; id <= kMembers; ++id) {
      members->InitRecord(member.data());
      SetInt(*members, member, 1, id);
      SetInt(*members, member, 2, id % 3);
      SetText(*members, member, 3, "member " + std::to_string(id));
      members->AppendRecord(member.data());
      if (id % 11 == 0) continue;
      addLink(id, id % 5, id % 2 ? "x" : "y");
      if (id % 4 == 0 && (id / 4) % 5 != id % 5) addLink(id, (id / 4) % 5, "z");
    }
    addLink(std::nullopt, 1, "n");
    addLink(7, std::nullopt, "n");
    addLink(std::nullopt, std::nullopt, "n");
  }
  EXPECT_EQ(Contents("t"), Contents("tp"));
  const struct {
    const char* Sql;  // {t} and {l} stand for the tables
    bool Sought;      // the target's rows come from the values
  } cases[] = {
      {"UPDATE {t} T2 SET Status = 9 FROM {t} LEFT OUTER JOIN {l} L2 ON (T2.ID = L2.MemberID) "
       "WHERE (L2.GroupID IN (1, 3))",
       true},
      {"UPDATE {t} SET Name = 'b' FROM {t} LEFT OUTER JOIN {l} ON {t}.ID = {l}.MemberID "
       "WHERE {l}.GroupID = 1 AND {l}.Note = 'z' AND {t}.Name <> 'b'",
       true},
      // The WHERE clause seeks the target's rows by its index itself.
      {"UPDATE {t} SET Name = 'w' FROM {t} LEFT OUTER JOIN {l} ON {t}.ID = {l}.MemberID "
       "WHERE {l}.GroupID = 1 AND {t}.ID > 390",
       false},
      {"UPDATE {t} SET Status = {t}.Status + 10 FROM {t} INNER JOIN {l} ON {l}.MemberID = {t}.ID "
       "WHERE {l}.GroupID = 4",
       true},
      // Every group: more than half the members, walked.
      {"UPDATE {t} SET Status = 1 FROM {t} LEFT OUTER JOIN {l} ON {t}.ID = {l}.MemberID "
       "WHERE {l}.GroupID IN (0, 1, 2, 3, 4)",
       false},
      // The NULL row of a member without memberships qualifies: walked.
      {"UPDATE {t} SET Name = 'none' FROM {t} LEFT OUTER JOIN {l} ON {t}.ID = {l}.MemberID WHERE {l}.GroupID IS NULL",
       false},
      {"UPDATE {t} SET Name = 'or' FROM {t} LEFT OUTER JOIN {l} ON {t}.ID = {l}.MemberID "
       "WHERE {l}.GroupID = 1 OR {t}.Status = 2",
       false},
      // The SET changes the column of the index: walked.
      {"UPDATE {t} SET ID = {t}.ID + 1000 FROM {t} LEFT OUTER JOIN {l} ON {t}.ID = {l}.MemberID "
       "WHERE {l}.GroupID = 3 AND {l}.Note = 'x'",
       false},
      {"UPDATE {t} SET Status = 5 FROM {t} LEFT OUTER JOIN {l} ON {t}.ID = {l}.MemberID WHERE {l}.GroupID = 1 "
       "NOJOINOPTIMIZE",
       false},
      {"DELETE FROM {t} LEFT OUTER JOIN {l} ON {t}.ID = {l}.MemberID WHERE {l}.GroupID = 0 AND {l}.Note = 'y'", true},
      {"DELETE FROM {t} INNER JOIN {l} ON {t}.ID = {l}.MemberID WHERE {l}.GroupID = 2 AND {t}.Status = 1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sql);
    std::int32_t affected[2] = {};
    bool sought[2] = {};
    for (const bool indexed : {true, false}) {
      std::string sql = c.Sql;
      for (const auto& [mark, name] : {std::pair<std::string, std::string>{"{t}", indexed ? "t" : "tp"},
                                       std::pair<std::string, std::string>{"{l}", indexed ? "l" : "lp"}})
        for (std::size_t at; (at = sql.find(mark)) != std::string::npos;) sql.replace(at, mark.size(), name);
      TQueryStatement& statement = Prepared(sql);
      TDataCursor* result = nullptr;
      std::string plan;
      statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
      affected[indexed ? 0 : 1] = statement.RowsAffected;
      sought[indexed ? 0 : 1] = statement.Query().ChangedTable()->SeeksFieldValues();
    }
    EXPECT_EQ(affected[0], affected[1]);
    EXPECT_GT(affected[0], 0);
    EXPECT_EQ(sought[0], c.Sought);
    EXPECT_FALSE(sought[1]);
    EXPECT_EQ(Contents("t"), Contents("tp"));
  }
}

// Seeks by a number column of each type, with the type's extremes, its
// negative values and values whose keys differ only in their low bytes:
// inner tables of a join and WHERE equalities over a table with an index on
// the column (unique or not) give what the same statements give over the
// table without one.
class SqlNumberSeeksTest : public SqlTest {
protected:
  static std::vector<std::uint8_t> Bytes(std::int64_t value, std::size_t size) {
    std::vector<std::uint8_t> bytes(8, 0);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    return bytes;
  }
  // Rows (K, Tag) with the values, each K given the size's bytes.
  void Fill(const std::string& name, std::uint8_t type, std::size_t size, const std::vector<std::int64_t>& values,
            std::optional<TIndexDescriptor> index) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("K", type), Field("Tag", dtInteger)});
    if (index) spec.Add(*index);
    Create(name, spec);
    std::unique_ptr<TDataCursor> cursor(Open(name));
    int tag = 0;
    for (std::int64_t value : values) {
      std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
      cursor->InitRecord(record.data());
      cursor->SetFieldValue(1, record.data(), Bytes(value, size).data());
      SetInt(*cursor, record, 2, ++tag);
      cursor->AppendRecord(record.data());
    }
  }
  TRows Run(const std::string& sql) {
    TQueryStatement& statement = Prepared(sql);
    TDataCursor* result = nullptr;
    std::string plan;
    statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
    return result ? Read(*result) : TRows{"<no result>"};
  }
};

TEST_F(SqlNumberSeeksTest, SeeksByEveryNumberTypeFindWhatTheScanFinds) {
  struct TCase {
    const char* what;
    std::uint8_t type;
    std::size_t size;
    std::int64_t low, high;            // the type's range
    std::vector<std::int64_t> values;  // the indexed table's K, some twice where not unique
    bool unique;
    bool literals = true;  // SQL writes the type's values as number literals
  };
  const std::int64_t big = std::int64_t{1} << 40;
  const TCase cases[] = {
      {"small integers", dtSmallInt, 2, -32768, 32767, {-32768, -300, -256, -1, 0, 1, 255, 256, 300, 32767}, true},
      {"small integers twice", dtSmallInt, 2, -32768, 32767, {-300, -300, -1, 0, 0, 1, 256, 32767, 32767}, false},
      {"words", dtWord, 2, 0, 65535, {0, 1, 255, 256, 300, 32768, 65535}, true},
      {"integers", dtInteger, 4, INT32_MIN, INT32_MAX, {INT32_MIN, -70000, -65536, -256, -1, 0, 1, 256, 65536, 70000, INT32_MAX}, true},
      {"integers twice", dtInteger, 4, INT32_MIN, INT32_MAX, {INT32_MIN, INT32_MIN, -1, -1, 0, 256, 256, INT32_MAX}, false},
      {"large integers", dtLargeInt, 8, INT64_MIN, INT64_MAX, {INT64_MIN, -big, -big + 1, -1, 0, 1, big, big + 256, INT64_MAX}, true},
      {"large integers twice", dtLargeInt, 8, INT64_MIN, INT64_MAX, {-big, -big, -1, 0, big, big, INT64_MAX}, false},
      {"dates", dtDate, 4, INT32_MIN, INT32_MAX, {1, 2, 255, 256, 693594, 730000, 2958465}, true, false},
      {"times twice", dtTime, 4, INT32_MIN, INT32_MAX, {0, 1, 1, 255, 256, 3600000, 86399999}, false, false},
  };
  int number = 0;
  for (const TCase& test : cases) {
    const std::string n = "n" + std::to_string(++number);
    Fill(n, test.type, test.size, test.values, Index("ByK", {1}, test.unique));
    Fill(n + "p", test.type, test.size, test.values, std::nullopt);
    // Outer rows: every value once and its neighbours, which the inner
    // table holds only sometimes.
    std::vector<std::int64_t> outer;
    for (std::int64_t value : test.values) {
      outer.push_back(value);
      if (value > test.low) outer.push_back(value - 1);
      if (value < test.high) outer.push_back(value + 1);
    }
    const std::string o = "o" + std::to_string(number);
    Fill(o, test.type, test.size, outer, std::nullopt);
    // Declared order kept: the inner table is sought by its index.
    const std::string kept = " NOJOINOPTIMIZE";
    std::size_t pairs = 0;
    for (std::int64_t a : outer) pairs += static_cast<std::size_t>(std::count(test.values.begin(), test.values.end(), a));
    for (const std::string& inner : {n, n + "p"}) {
      const std::string join =
          "SELECT COUNT(*), SUM(" + inner + ".Tag), SUM(" + o + ".Tag) FROM " + o + " INNER JOIN " + inner + " ON " +
          o + ".K = " + inner + ".K" + kept;
      const TRows rows = Run(join);
      ASSERT_EQ(rows.size(), 1u) << test.what;
      EXPECT_EQ(rows[0].substr(0, rows[0].find('|')), std::to_string(pairs)) << test.what << ", " << inner;
    }
    EXPECT_EQ(Run("SELECT COUNT(*), SUM(" + n + ".Tag), SUM(" + o + ".Tag) FROM " + o + " INNER JOIN " + n + " ON " +
                  o + ".K = " + n + ".K" + kept),
              Run("SELECT COUNT(*), SUM(" + n + "p.Tag), SUM(" + o + ".Tag) FROM " + o + " INNER JOIN " + n + "p ON " +
                  o + ".K = " + n + "p.K" + kept))
        << test.what;
    if (!test.literals) continue;
    for (std::int64_t value : {test.values[1], test.values[test.values.size() / 2], test.values[test.values.size() - 2]}) {
      const std::string where = " WHERE K = " + std::to_string(value);
      EXPECT_EQ(Run("SELECT COUNT(*), SUM(Tag) FROM " + n + where), Run("SELECT COUNT(*), SUM(Tag) FROM " + n + "p" + where))
          << test.what << where;
    }
  }
}

}  // namespace
}  // namespace qvt::test
