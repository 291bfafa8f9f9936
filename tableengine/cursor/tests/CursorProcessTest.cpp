// Cursors of several processes on one table: change detection, record
// locks, concurrent appends and updates, and a writer killed mid-run.

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <set>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"

using namespace qvt::test;

namespace {

// An activated engine and a folder; sessions are made per process, after
// any fork, so that no process shares another's open files and locks.
class CursorProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    fEngine.LargeFileSupport = true;
    // Commits stay atomic without syncing; the crash tests sync them.
    fEngine.SyncCommits = false;
    fEngine.Activate("qvt_lock.lck");
    SetDataEngine(&fEngine);
  }
  void TearDown() override {
    fEngine.FreeAllSessions();
    SetDataEngine(nullptr);
  }

  TDataDirectory* OpenDatabase(bool strict = false) {
    TDataSession* session = fEngine.CreateSession();
    session->SetStrictChangeDetection(strict);
    return session->OpenDataDirectory("db", fDir.path().string(), false, false);
  }
  static TDataCursor* Open(TDataDirectory* database, const std::string& table) {
    auto* cursor = new TDataCursor(database);
    cursor->SetTableName(table);
    cursor->OpenCursor();
    return cursor;
  }
  // The table verification of the closed table; true when it found
  // nothing. A finding fails the test with the log.
  static bool CheckTable(TDataDirectory* database, const std::string& table) {
    auto* cursor = new TDataCursor(database);
    cursor->SetTableName(table);
    cursor->Exclusive = true;
    std::string log;
    cursor->OnLog = [&](const std::string& line) { log += line + "\n"; };
    const bool clean = cursor->RepairTable(true, false, false);
    delete cursor;
    if (!clean) ADD_FAILURE() << log;
    return clean;
  }
  // A table of (Owner, Seq, Value) with a unique index on (Owner, Seq).
  void CreateTable() {
    TDataDirectory* database = OpenDatabase();
    auto* cursor = new TDataCursor(database);
    cursor->SetTableName("shared");
    cursor->Exclusive = true;
    TTableSpec spec;
    spec.Fields = Numbered({Field("Owner", dtInteger), Field("Seq", dtInteger), Field("Value", dtInteger)});
    spec.Add(Index("ByOwner", {1, 2}, true));
    cursor->CreateTable(spec.Indexes, spec.SecondaryCount, spec.Fields, spec.Values);
    delete cursor;
    fEngine.FreeAllSessions();
    ASSERT_EQ(fEngine.Files(false).Count(), 0u);
  }
  static void Append(TDataCursor& cursor, std::int32_t owner, std::int32_t seq, std::int32_t value) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    SetInt(cursor, record, 1, owner);
    SetInt(cursor, record, 2, seq);
    SetInt(cursor, record, 3, value);
    cursor.AppendRecord(record.data());
  }
  // Finds (owner, seq) through the unique index into record.
  static bool Find(TDataCursor& cursor, std::int32_t owner, std::int32_t seq, std::vector<std::uint8_t>& record) {
    cursor.SetIndexName("ByOwner");
    std::vector<std::uint8_t> values = cursor.NewRecordBuffer();
    SetInt(cursor, values, 1, owner);
    SetInt(cursor, values, 2, seq);
    return cursor.FindRecordByKeyValues(values.data(), record.data());
  }
  // Adds delta to the value of (owner, seq) under the pessimistic protocol,
  // trying again while another process holds or has just changed the record.
  // The tries are counted, not timed, so that a loaded machine only slows it.
  static void AddToValue(TDataCursor& cursor, std::int32_t owner, std::int32_t seq, std::int32_t delta) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    for (int tries = 1;; ++tries) {
      if (!Find(cursor, owner, seq, record)) throw std::runtime_error("record not found");
      const std::uint16_t code = CodeOf([&] { cursor.GetCurrentRecord(record.data(), true); });
      if (code == 0) break;
      if ((code != 10258 && code != 8708) || tries == 10000) throw std::runtime_error("no edit");
    }
    SetInt(cursor, record, 3, GetInt(cursor, record.data(), 3) + delta);
    cursor.ModifyRecord(record.data());
  }

  TDataEngine fEngine;
  TempDir fDir;
};

}  // namespace

TEST_F(CursorProcessTest, ARecordAppendedByAnotherProcessIsSeenOnTheNextRead) {
  CreateTable();
  TPipe go, done;
  const pid_t child = Spawn([&] {
    go.Wait();
    TDataCursor* cursor = Open(OpenDatabase(), "shared");
    Append(*cursor, 1, 1, 42);
    delete cursor;
    done.Signal();
    return 0;
  });
  TDataCursor* cursor = Open(OpenDatabase(true), "shared");
  // Without strict change detection the cursor looks on a refresh.
  TDataCursor* relaxed = Open(OpenDatabase(false), "shared");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  EXPECT_EQ(cursor->GetNextRecord(record.data()), 8706);
  EXPECT_EQ(relaxed->GetNextRecord(record.data()), 8706);
  go.Signal();
  done.Wait();
  cursor->SetToBegin();
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 3), 42);
  EXPECT_EQ(cursor->GetRecordCount(), 1);
  relaxed->Refresh();
  relaxed->SetToBegin();
  ASSERT_EQ(relaxed->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*relaxed, record.data(), 3), 42);
  EXPECT_EQ(WaitFor(child), 0);
  delete relaxed;
  delete cursor;
}

TEST_F(CursorProcessTest, ALongFilterEvaluationLetsAWriterOfAnotherProcessIn) {
  CreateTable();
  // With the lock given back every 4 records the writer gets in at record
  // 100; given back only after all 400 it is refused.
  for (const auto& [lockCount, expectWritten] : {std::pair{100, true}, std::pair{1, false}}) {
    SCOPED_TRACE(lockCount);
    // Engine settings are fixed while active: each side sets them before activation.
    fEngine.FreeAllSessions();
    fEngine.Deactivate();
    fEngine.TableMaxReadLockCount = static_cast<std::uint16_t>(lockCount);
    fEngine.Activate("qvt_lock.lck");
    TPipe go;
    const pid_t child = Spawn([&] {
      go.Wait();
      TDataEngine writer;
      writer.LargeFileSupport = true;
      writer.TableWriteLockRetryCount = 20;
      writer.TableWriteLockWaitTime = 5;
      writer.Activate("qvt_lock.lck");
      SetDataEngine(&writer);
      TDataCursor* cursor =
          Open(writer.CreateSession()->OpenDataDirectory("db", fDir.path().string(), false, false), "shared");
      Append(*cursor, 2, lockCount, 7);
      delete cursor;
      writer.FreeAllSessions();
      return 0;
    });
    // Strict change detection holds the table read lock for a whole operation.
    TDataCursor* cursor = Open(OpenDatabase(true), "shared");
    if (expectWritten)
      for (std::int32_t seq = 1; seq <= 400; ++seq) Append(*cursor, 1, seq, seq);
    int written = -2;
    TFilter* filter = cursor->AddFilter(
        nullptr, "", nullptr,
        [&](void*, std::uint16_t, const std::uint8_t* record, std::uint32_t) {
          if (written == -2 && GetInt(*cursor, record, 1) == 1 && GetInt(*cursor, record, 2) == 100) {
            go.Signal();
            written = WaitFor(child);
          }
          return true;
        },
        false, false, false, true, false);
    cursor->ActivateFilter(filter);
    EXPECT_EQ(written == 0, expectWritten) << written;
    delete cursor;
  }
}

TEST_F(CursorProcessTest, PessimisticAndOptimisticLocksAcrossProcesses) {
  CreateTable();
  {
    TDataCursor* cursor = Open(OpenDatabase(), "shared");
    Append(*cursor, 1, 1, 10);
    delete cursor;
    fEngine.FreeAllSessions();
  }
  TPipe locked, release, changed;
  const pid_t child = Spawn([&] {
    TDataCursor* cursor = Open(OpenDatabase(), "shared");
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    if (!Find(*cursor, 1, 1, record)) return 1;
    if (cursor->GetCurrentRecord(record.data(), true) != 0) return 2;
    locked.Signal();
    release.Wait();
    SetInt(*cursor, record, 3, 11);
    cursor->ModifyRecord(record.data());
    changed.Signal();
    // Second round: an optimistic writer elsewhere is overtaken by this change.
    release.Wait();
    AddToValue(*cursor, 1, 1, 1);
    delete cursor;
    changed.Signal();
    return 0;
  });
  TDataDirectory* database = OpenDatabase();
  database->Session()->SetLockRetryCount(2);
  database->Session()->SetLockWaitTime(5);
  TDataCursor* cursor = Open(database, "shared");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  locked.Wait();
  ASSERT_TRUE(Find(*cursor, 1, 1, record));
  EXPECT_EQ(CodeOf([&] { cursor->GetCurrentRecord(record.data(), true); }), 10258);
  release.Signal();
  changed.Wait();
  // The copy read before the change is refused; a fresh one is taken.
  EXPECT_EQ(CodeOf([&] { cursor->GetCurrentRecord(record.data(), true); }), 8708);
  ASSERT_TRUE(Find(*cursor, 1, 1, record));
  EXPECT_EQ(GetInt(*cursor, record.data(), 3), 11);
  cursor->CancelRecord();

  database->Session()->SetLockProtocol(kLockOptimistic);
  ASSERT_TRUE(Find(*cursor, 1, 1, record));
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  release.Signal();
  changed.Wait();
  SetInt(*cursor, record, 3, 99);
  EXPECT_EQ(CodeOf([&] { cursor->ModifyRecord(record.data()); }), 8708);
  ASSERT_TRUE(Find(*cursor, 1, 1, record));
  EXPECT_EQ(GetInt(*cursor, record.data(), 3), 12);
  EXPECT_EQ(WaitFor(child), 0);
  delete cursor;
}

TEST_F(CursorProcessTest, ALocateSeesAnotherProcesssChangeOnceItIsCommitted) {
  CreateTable();
  {
    TDataCursor* cursor = Open(OpenDatabase(), "shared");
    for (std::int32_t owner = 1; owner <= 300; ++owner) Append(*cursor, owner, 1, owner * 10);
    delete cursor;
    fEngine.FreeAllSessions();
  }
  TPipe go, changed;
  const pid_t child = Spawn([&] {
    go.Wait();
    TDataCursor* cursor = Open(OpenDatabase(), "shared");
    AddToValue(*cursor, 150, 1, 1);
    Append(*cursor, 301, 1, 3010);
    delete cursor;
    changed.Signal();
    return 0;
  });
  struct TCase {
    const char* Name;
    bool Strict;
    std::vector<std::int16_t> Fields;  // by the unique index, or by reading records
  } cases[] = {{"index, strict", true, {1, 2}}, {"scan, strict", true, {3}},
               {"index, relaxed", false, {1, 2}}, {"scan, relaxed", false, {3}}};
  std::vector<TDataCursor*> cursors;
  for (const TCase& c : cases) cursors.push_back(Open(OpenDatabase(c.Strict), "shared"));
  // Each Locate finds (owner, 1) by its key or by its value; the result
  // buffer gets the record.
  auto locate = [&](TDataCursor& cursor, const TCase& c, std::int32_t owner, std::int32_t value,
                    std::vector<std::uint8_t>& record) {
    std::vector<std::uint8_t> values = cursor.NewRecordBuffer();
    SetInt(cursor, values, 1, owner);
    SetInt(cursor, values, 2, 1);
    SetInt(cursor, values, 3, value);
    return cursor.Locate(static_cast<int>(c.Fields.size()), c.Fields.data(), record.data(), 0, false,
                         values.data());
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Name);
    std::vector<std::uint8_t> record = cursors[i]->NewRecordBuffer();
    ASSERT_TRUE(locate(*cursors[i], cases[i], 150, 1500, record));
    EXPECT_EQ(GetInt(*cursors[i], record.data(), 3), 1500);
    EXPECT_FALSE(locate(*cursors[i], cases[i], 301, 3010, record));
  }
  go.Signal();
  changed.Wait();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Name);
    TDataCursor& cursor = *cursors[i];
    // Without strict change detection the cursor looks on a refresh.
    if (!cases[i].Strict) cursor.Refresh();
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    if (cases[i].Fields.size() == 1) {
      EXPECT_FALSE(locate(cursor, cases[i], 150, 1500, record));
    }
    ASSERT_TRUE(locate(cursor, cases[i], 150, 1501, record));
    EXPECT_EQ(GetInt(cursor, record.data(), 1), 150);
    EXPECT_EQ(GetInt(cursor, record.data(), 3), 1501);
    ASSERT_TRUE(locate(cursor, cases[i], 301, 3010, record));
    EXPECT_EQ(GetInt(cursor, record.data(), 3), 3010);
    // The cursor stands on the record found: the next one is read after it.
    std::vector<std::uint8_t> next = cursor.NewRecordBuffer();
    EXPECT_EQ(cursor.GetNextRecord(next.data()), 8706);
    delete &cursor;
  }
  EXPECT_EQ(WaitFor(child), 0);
}

TEST_F(CursorProcessTest, AWalkOfKeysAfterAnotherProcesssChangeSeesIt) {
  CreateTable();
  {
    TDataCursor* cursor = Open(OpenDatabase(), "shared");
    for (std::int32_t owner = 1; owner <= 200; ++owner)
      for (std::int32_t seq = 1; seq <= 15; ++seq) Append(*cursor, owner, seq, 0);
    delete cursor;
    fEngine.FreeAllSessions();
  }
  TPipe go, changed;
  const pid_t child = Spawn([&] {
    go.Wait();
    TDataCursor* cursor = Open(OpenDatabase(), "shared");
    // Owner 51 goes, owner 50 grows until its leaf splits.
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (std::int32_t seq = 1; seq <= 15; ++seq) {
      if (!Find(*cursor, 51, seq, record) || cursor->GetCurrentRecord(record.data(), true) != 0) return 1;
      cursor->DeleteRecord(record.data());
    }
    for (std::int32_t seq = 16; seq <= 415; ++seq) Append(*cursor, 50, seq, 0);
    delete cursor;
    changed.Signal();
    return 0;
  });
  TDataCursor* cursor = Open(OpenDatabase(true), "shared");
  EXPECT_EQ(WalkFirstKey(*cursor, 1, 50).size(), 15u);
  go.Signal();
  changed.Wait();
  for (std::int32_t owner : {51, 50, 52, 49}) {
    SCOPED_TRACE(owner);
    const std::vector<std::uint32_t> walked = WalkFirstKey(*cursor, 1, owner);
    EXPECT_EQ(walked, ScanForInt(*cursor, 1, owner));
    EXPECT_EQ(walked.size(), owner == 51 ? 0u : owner == 50 ? 415u : 15u);
  }
  delete cursor;
  EXPECT_EQ(WaitFor(child), 0);
}

TEST_F(CursorProcessTest, FourProcessesAppendAndUpdateWithoutLosingAnUpdate) {
  CreateTable();
  {
    TDataCursor* cursor = Open(OpenDatabase(), "shared");
    Append(*cursor, 0, 0, 0);  // the counter every process adds to
    delete cursor;
    fEngine.FreeAllSessions();
  }
  constexpr int kProcesses = 4;
  constexpr int kRecords = 1000;
  std::vector<pid_t> children;
  for (int p = 1; p <= kProcesses; ++p) {
    children.push_back(Spawn([&, p] {
      TDataCursor* cursor = Open(OpenDatabase(), "shared");
      for (int i = 1; i <= kRecords; ++i) Append(*cursor, p, i, 0);
      for (int i = 1; i <= kRecords; ++i) {
        AddToValue(*cursor, p, i, i);
        if (i % 10 == 0) AddToValue(*cursor, 0, 0, 1);
      }
      delete cursor;
      return 0;
    }));
  }
  for (pid_t child : children) EXPECT_EQ(WaitFor(child), 0);
  TDataCursor* cursor = Open(OpenDatabase(), "shared");
  EXPECT_EQ(cursor->GetTotalRecordCount(), kProcesses * kRecords + 1);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  ASSERT_TRUE(Find(*cursor, 0, 0, record));
  EXPECT_EQ(GetInt(*cursor, record.data(), 3), kProcesses * kRecords / 10);
  int wrong = 0;
  for (int p = 1; p <= kProcesses; ++p)
    for (int i = 1; i <= kRecords; ++i)
      if (!Find(*cursor, p, i, record) || GetInt(*cursor, record.data(), 3) != i) ++wrong;
  EXPECT_EQ(wrong, 0);
  delete cursor;
  fEngine.FreeAllSessions();
  EXPECT_TRUE(CheckTable(OpenDatabase(), "shared"));
}

TEST_F(CursorProcessTest, AWriterKilledMidRunKeepsEveryReturnedAppend) {
  CreateTable();
  TPipe reports;
  const pid_t child = Spawn([&] {
    TDataCursor* cursor = Open(OpenDatabase(), "shared");
    for (int i = 1; i <= 1000000; ++i) {
      Append(*cursor, 1, i, i);
      // One byte per returned append; the parent counts them.
      reports.Signal('a');
    }
    return 0;
  });
  int returned = 0;
  while (returned < 300 && reports.Wait() == 'a') ++returned;
  kill(child, SIGKILL);
  EXPECT_EQ(WaitFor(child), -1);
  // Appends that returned before the kill may still be in the pipe.
  for (pollfd ready{reports.fds[0], POLLIN, 0}; poll(&ready, 1, 0) == 1;) {
    char byte = 0;
    if (read(reports.fds[0], &byte, 1) != 1) break;
    ++returned;
  }
  // The append the kill interrupted is there whole or not at all: the
  // table verifies as it was left.
  TDataDirectory* database = OpenDatabase();
  EXPECT_TRUE(CheckTable(database, "shared"));
  TDataCursor* cursor = Open(database, "shared");
  EXPECT_GE(cursor->GetTotalRecordCount(), returned);
  EXPECT_LE(cursor->GetTotalRecordCount(), returned + 1);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  int missing = 0;
  for (int i = 1; i <= returned; ++i)
    if (!Find(*cursor, 1, i, record) || GetInt(*cursor, record.data(), 3) != i) ++missing;
  EXPECT_EQ(missing, 0);
  delete cursor;
  EXPECT_TRUE(CheckTable(database, "shared"));
}

TEST_F(CursorProcessTest, AnAppendThatCannotBeWrittenLeavesNoTrace) {
  CreateTable();
  {
    TDataCursor* cursor = Open(OpenDatabase(), "shared");
    for (int i = 1; i <= 20; ++i) Append(*cursor, 1, i, i);
    delete cursor;
    fEngine.FreeAllSessions();
  }
  // The child may write nothing past the data file's end: its next append
  // finds the disk full.
  const std::uintmax_t limit = std::filesystem::file_size(fDir.file("shared.dat"));
  const pid_t child = Spawn([&] {
    signal(SIGXFSZ, SIG_IGN);
    TDataCursor* cursor = Open(OpenDatabase(), "shared");
    rlimit size{static_cast<rlim_t>(limit), RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0) return 2;
    const std::uint16_t code = CodeOf([&] { Append(*cursor, 1, 21, 21); });
    if (code == 0) return 3;
    if (cursor->GetTotalRecordCount() != 20) return 4;
    delete cursor;
    return 0;
  });
  ASSERT_EQ(WaitFor(child), 0);
  TDataCursor* cursor = Open(OpenDatabase(), "shared");
  EXPECT_EQ(cursor->GetTotalRecordCount(), 20);
  EXPECT_TRUE(cursor->VerifyIndex(0));
  EXPECT_TRUE(cursor->VerifyIndex(1));
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  EXPECT_FALSE(Find(*cursor, 1, 21, record));
  Append(*cursor, 1, 21, 21);
  EXPECT_TRUE(Find(*cursor, 1, 21, record));
  EXPECT_EQ(cursor->GetTotalRecordCount(), 21);
  delete cursor;
}
