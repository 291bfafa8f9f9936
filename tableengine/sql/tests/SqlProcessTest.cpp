// Statements of one process over tables another process changes: each
// statement sees what the other committed before it began, and none keeps
// the other waiting after it ended.

#include "tableengine/sql/tests/SqlTestSupport.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"

namespace qvt::test {
namespace {

// Members m (ID, Status) with a unique index on ID, memberships g
// (MemberID, GroupID) with an index on GroupID;MemberID.
class SqlProcessTest : public SqlTest {
protected:
  void SetUp() override {
    SqlTest::SetUp();
    TTableSpec members;
    members.Fields = Numbered({Field("ID", dtInteger), Field("Status", dtInteger)});
    members.Add(Index("ById", {1}, true));
    Create("m", members);
    TTableSpec memberships;
    memberships.Fields = Numbered({Field("MemberID", dtInteger), Field("GroupID", dtInteger)});
    memberships.Add(Index("ByGroup", {2, 1}));
    Create("g", memberships);
    TDataCursor* m = Open("m");
    TDataCursor* g = Open("g");
    for (int id = 1; id <= 30; ++id) {
      AppendPair(*m, id, id % 2);
      AppendPair(*g, id, id % 3);
    }
    delete m;
    delete g;
    // Forked with no engine file open; each process opens its own.
    fStatements.clear();
    fEngine.FreeAllSessions();
  }

  static void AppendPair(TDataCursor& cursor, std::int32_t first, std::int32_t second) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    SetInt(cursor, record, 1, first);
    SetInt(cursor, record, 2, second);
    cursor.AppendRecord(record.data());
  }

  std::string Count(const std::string& sql) {
    TQueryStatement& statement = Prepared(sql);
    TDataCursor* result = nullptr;
    std::string plan;
    statement.Execute(result, 0, plan, false, nullptr, 0, nullptr);
    const std::vector<std::string> rows = result ? Read(*result) : std::vector<std::string>{};
    return rows.size() == 1 ? rows.front() : "<" + std::to_string(rows.size()) + " rows>";
  }
};

TEST_F(SqlProcessTest, AJoinCountSeesAnotherProcesssCommittedChangeInTheNextStatement) {
  TPipe go, changed;
  const pid_t child = Spawn([&] {
    go.Wait();
    // A read lock left behind by the other process's statements would
    // refuse these writes.
    TDataEngine writer;
    writer.LargeFileSupport = true;
    writer.SyncCommits = false;
    writer.TableWriteLockRetryCount = 20;
    writer.TableWriteLockWaitTime = 5;
    writer.Activate("qvt_lock.lck");
    SetDataEngine(&writer);
    TDataDirectory* database = writer.CreateSession()->OpenDataDirectory("db", Folder(), false, false);
    for (const char* name : {"m", "g"}) {
      auto* cursor = new TDataCursor(database);
      cursor->SetTableName(name);
      cursor->OpenCursor();
      if (std::string(name) == "g") {
        AppendPair(*cursor, 7, 2);
      } else {
        // Member 2, in group 2, becomes active.
        std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
        cursor->SetToBegin();
        while (cursor->GetNextRecord(record.data()) == 0 && GetInt(*cursor, record.data(), 1) != 2) {
        }
        cursor->GetCurrentRecord(record.data(), true);
        SetInt(*cursor, record, 2, 1);
        cursor->ModifyRecord(record.data());
      }
      delete cursor;
    }
    writer.FreeAllSessions();
    changed.Signal();
    return 0;
  });
  fSession = fEngine.CreateSession();
  fDatabase = fSession->OpenDataDirectory("db", Folder(), false, false);
  // Cursors of their own keep both tables, and their caches, open throughout.
  TDataCursor* keepM = Open("m");
  TDataCursor* keepG = Open("g");
  const char* const statements[] = {
      "SELECT COUNT(*) FROM m INNER JOIN g ON m.ID = g.MemberID WHERE g.GroupID = 2 AND m.Status = 1",
      "SELECT COUNT(*) FROM m INNER JOIN g ON m.ID = g.MemberID WHERE g.GroupID >= 2 AND g.GroupID <= 2 "
      "AND m.Status = 1",
      "SELECT COUNT(*) FROM g INNER JOIN m ON g.MemberID = m.ID WHERE g.GroupID BETWEEN 1 AND 2 AND m.Status = 1",
  };
  // Group 2 holds 2, 5, 8, ... 29, of whom the odd ones are active; group 1
  // holds 1, 4, ... 28.
  const char* const before[] = {"5", "5", "10"};
  const char* const after[] = {"7", "7", "12"};
  for (std::size_t i = 0; i < std::size(statements); ++i) EXPECT_EQ(Count(statements[i]), before[i]) << statements[i];
  go.Signal();
  ASSERT_EQ(changed.Wait(), 'x');
  EXPECT_EQ(WaitFor(child), 0);
  for (std::size_t i = 0; i < std::size(statements); ++i) EXPECT_EQ(Count(statements[i]), after[i]) << statements[i];
  delete keepM;
  delete keepG;
}

}  // namespace
}  // namespace qvt::test
