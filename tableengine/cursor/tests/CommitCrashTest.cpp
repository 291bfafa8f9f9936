// Commits under crashes: writers killed at every file step of a commit and
// at random moments, in transactions over one table and over two, and power
// cuts after commits. After each crash the database is opened without a
// repair: every reported commit is whole, no part of an unreported one is
// there, the tables are at the same commit, each verifies and each unique
// index refuses a duplicate.
//
// A variant with a transaction memory limit of one unit per file spills
// the changed units of every transaction to the journal's spill file, so
// that the kills fall into spilling and into commits of spilled units too.
//
// QVT_CRASH_KILLS sets the random kills per variant (a benchmark-length run
// takes 100 or more); the default keeps the test short.
//
// The loops that kill a process at every step take tens of seconds in the
// sanitizer build: each step is a child process started, killed and its
// database opened and verified.

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "tableengine/cursor/TableAlteration.h"
#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/DataJournal.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/WorkFilesLock.h"
#include "tableengine/storage/tests/FaultFileLayer.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

struct TShape;

constexpr int kPrefix = 2;           // transactions committed before a kill is armed
constexpr int kArmed = 2;            // transactions run with the kill armed
constexpr int kMaxSteps = 600;       // more than the file steps of kArmed commits
constexpr int kRandomRunLength = 400;
constexpr std::int64_t kDefaultLimit = std::int64_t(64) << 20;
constexpr std::int64_t kOneUnit = 1;  // every changed unit beyond one per file is spilled

struct TVariant {
  const char* Name;
  std::vector<std::string> Tables;
  std::int64_t MemoryLimit;
};

const TVariant kVariants[] = {{"one table", {"members"}, kDefaultLimit},
                              {"two tables", {"members", "groups"}, kDefaultLimit},
                              {"two tables, spilling", {"members", "groups"}, kOneUnit}};

int RandomKills() {
  const char* text = std::getenv("QVT_CRASH_KILLS");
  const int kills = text ? std::atoi(text) : 0;
  return kills > 0 ? kills : 6;
}

// The records (Seq -> Value) of a table after transactions 1 to m: each
// transaction k appends Seq k with Value k, changes Seq k - 1 to Value
// k - 1 + 1000, and, for k a multiple of 3, deletes Seq k - 2.
std::map<int, int> Expected(int m) {
  std::map<int, int> records;
  for (int k = 1; k <= m; ++k) {
    records[k] = k;
    if (k >= 2) records[k - 1] = k - 1 + 1000;
    if (k >= 3 && k % 3 == 0) records.erase(k - 2);
  }
  return records;
}

void Append(TDataCursor& cursor, std::int32_t seq, std::int32_t value) {
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  cursor.InitRecord(record.data());
  SetInt(cursor, record, 1, 1);
  SetInt(cursor, record, 2, seq);
  SetInt(cursor, record, 3, value);
  SetText(cursor, record, 4, std::string(150, static_cast<char>('a' + seq % 26)));
  cursor.AppendRecord(record.data());
}

class CommitCrashTest : public ::testing::Test {
protected:
  void SetUp() override {
    fEngine.LargeFileSupport = true;
    fEngine.Activate("qvt_lock.lck");
    SetDataEngine(&fEngine);
  }
  void TearDown() override {
    fEngine.FreeAllSessions();
    SetDataEngine(nullptr);
  }

  TDataDirectory* OpenDatabase(const std::string& folder) {
    return fEngine.CreateSession()->OpenDataDirectory("db", folder, false, false);
  }
  // Tables of (Owner, Seq, Value, Note) with a unique index on (Owner, Seq),
  // made in a new folder; every file is closed again.
  std::string NewDatabase(const std::string& name, const std::vector<std::string>& tables) {
    const std::string folder = fDir.file(name);
    std::filesystem::create_directories(folder);
    TDataDirectory* database = OpenDatabase(folder);
    for (const std::string& table : tables) {
      TDataCursor cursor(database);
      cursor.SetTableName(table);
      cursor.Exclusive = true;
      TTableSpec spec;
      spec.Fields = Numbered({Field("Owner", dtInteger), Field("Seq", dtInteger), Field("Value", dtInteger),
                              Field("Note", dtString, 200)});
      spec.Add(Index("ByOwner", {1, 2}, true));
      cursor.CreateTable(spec.Indexes, spec.SecondaryCount, spec.Fields, spec.Values);
    }
    fEngine.FreeAllSessions();
    EXPECT_EQ(fEngine.Files(false).Count(), 0u);
    return folder;
  }

  // A database of "members" after 8 transactions and "notes" (CreateNotes).
  std::string OriginalDatabase(const std::string& name);
  // Runs each table operation of TableOperations in a child killed at its
  // file steps 1, 1 + stride, ... (with a power cut when asked) and at the
  // stride steps before its end, and checks what the next open finds.
  void KillEveryOperation(bool powerCut, int stride);
  // In a child: the file layer kills the process at file step step, with a
  // power cut of the folder when asked.
  void ArmCrash(const std::string& folder, bool powerCut, int step) {
    auto layer = std::make_shared<TFaultFileLayer>();
    fEngine.Files(false).SetFileLayer(layer);
    if (powerCut) {
      layer->Watch(folder);
      layer->CutPowerAtStep(step);
    } else {
      layer->KillAtStep(step);
    }
  }
  // After the next open: no work, staged, intent or spill file is left, the
  // journal is empty, and no index or BLOB file is left without its data
  // file for a new table of that name to meet.
  void ExpectNoLeftovers(const std::string& folder, const std::string& what) {
    const std::string data = fEngine.TableDataExtension.Get();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      for (const std::string& extension : {fEngine.TableIndexExtension.Get(), fEngine.TableBlobExtension.Get()})
        if (name.ends_with(extension)) {
          const std::string table = name.substr(0, name.size() - extension.size());
          EXPECT_TRUE(std::filesystem::exists(folder + "/" + table + data)) << what << ": " << name << " left behind";
        }
      EXPECT_FALSE(name.starts_with(kWorkTablePrefix) || name.find(".spill") != std::string::npos ||
                   name.ends_with(".new") || name.ends_with(".old") || name.ends_with(".rpl"))
          << what << ": " << name << " left behind";
      if (name == fEngine.JournalFileName.Get()) {
        EXPECT_EQ(entry.file_size(), 0u) << what;
      }
    }
  }
  // The shape of the table as the next open finds it, checked to verify.
  TShape MeasureTable(TDataDirectory* database, const std::string& table, const std::string& what);
  // The shapes of the tables source and target in the folder, opened anew.
  std::pair<TShape, TShape> MeasureTables(const std::string& folder, const std::string& source,
                                          const std::string& target, const std::string& what);
  // A database whose "members" holds a record with a duplicated unique key.
  std::string DatabaseWithADuplicate(const std::string& name);

  static bool Find(TDataCursor& cursor, std::int32_t seq, std::vector<std::uint8_t>& record) {
    cursor.SetIndexName("ByOwner");
    std::vector<std::uint8_t> values = cursor.NewRecordBuffer();
    SetInt(cursor, values, 1, 1);
    SetInt(cursor, values, 2, seq);
    return cursor.FindRecordByKeyValues(values.data(), record.data());
  }
  // Transaction k over the tables, committed (synced as the engine says);
  // spilled gets the bytes the journal's spill file held before the commit.
  static void RunTransaction(TDataDirectory* database, std::vector<std::unique_ptr<TDataCursor>>& cursors,
                             const std::vector<std::string>& tables, int k, std::int64_t* spilled = nullptr) {
    database->StartTransaction(tables);
    for (auto& cursor : cursors) {
      Append(*cursor, k, k);
      std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
      if (k >= 2) {
        if (!Find(*cursor, k - 1, record)) throw std::runtime_error("missing record");
        cursor->GetCurrentRecord(record.data(), true);
        SetInt(*cursor, record, 3, k - 1 + 1000);
        cursor->ModifyRecord(record.data());
      }
      if (k >= 3 && k % 3 == 0) {
        if (!Find(*cursor, k - 2, record)) throw std::runtime_error("missing record");
        cursor->GetCurrentRecord(record.data(), true);
        cursor->DeleteRecord(record.data());
      }
    }
    if (spilled) *spilled = database->Journal().SpilledBytes();
    database->Commit(false, true);
  }
  std::vector<std::unique_ptr<TDataCursor>> OpenCursors(TDataDirectory* database,
                                                        const std::vector<std::string>& tables) {
    std::vector<std::unique_ptr<TDataCursor>> cursors;
    for (const std::string& table : tables) {
      auto cursor = std::make_unique<TDataCursor>(database);
      cursor->SetTableName(table);
      cursor->OpenCursor();
      cursors.push_back(std::move(cursor));
    }
    return cursors;
  }
  // A child that runs transactions from 1 on, one byte per returned commit
  // on reports; with a step, it is killed at that file step after the first
  // kPrefix commits.
  // Before the kill is armed, beforeArmed runs when given.
  pid_t StartWriter(const std::string& folder, const TVariant& variant, int step, int count, TPipe& reports,
                    const std::function<void(TDataDirectory*)>& beforeArmed = {}) {
    const std::vector<std::string> tables = variant.Tables;
    const std::int64_t limit = variant.MemoryLimit;
    return Spawn([&, folder, tables, step, count, limit] {
      auto layer = std::make_shared<TFaultFileLayer>();
      fEngine.Files(false).SetFileLayer(layer);
      fEngine.TransactionMemoryLimit = limit;
      TDataDirectory* database = OpenDatabase(folder);
      auto cursors = OpenCursors(database, tables);
      for (int k = 1; k <= count; ++k) {
        if (k == kPrefix + 1 && beforeArmed) beforeArmed(database);
        if (step > 0 && k == kPrefix + 1) layer->KillAtStep(step);
        std::int64_t spilled = 0;
        RunTransaction(database, cursors, tables, k, &spilled);
        // A variant meant to spill that did not is a failure of the writer.
        if (limit == kOneUnit && k >= 2 && spilled == 0) return 3;
        reports.Signal('c');
      }
      cursors.clear();
      fEngine.FreeAllSessions();
      return 0;
    });
  }
  static int Drain(TPipe& reports) {
    int count = 0;
    for (pollfd ready{reports.fds[0], POLLIN, 0}; poll(&ready, 1, 0) == 1;) {
      char byte = 0;
      if (read(reports.fds[0], &byte, 1) != 1) break;
      ++count;
    }
    return count;
  }
  // The commit (0 to limit) whose records the table holds; -1 for none.
  static int CommitOf(TDataCursor& cursor, int limit) {
    std::map<int, int> records;
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.SetIndexName("ByOwner");
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record.data()) == 0)
      records[GetInt(cursor, record.data(), 2)] = GetInt(cursor, record.data(), 3);
    if (static_cast<int>(records.size()) != cursor.GetTotalRecordCount()) return -1;
    for (int m = 0; m <= limit; ++m)
      if (records == Expected(m)) return m;
    return -1;
  }
  // Opens the database as it was left (no repair) and checks it; the commit
  // the tables are at.
  int CheckDatabase(const std::string& folder, const std::vector<std::string>& tables, int reported,
                    const std::string& what) {
    TDataDirectory* database = OpenDatabase(folder);
    const std::string journal = database->Journal().FileName();
    EXPECT_TRUE(JournalHoldsNothingPending(journal)) << what;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().find(".spill"), std::string::npos) << what << ": " << entry.path();
    int commit = -2;
    for (const std::string& table : tables) {
      {
        TDataCursor check(database);
        check.SetTableName(table);
        check.Exclusive = true;
        std::string log;
        check.OnLog = [&](const std::string& line) { log += line + "\n"; };
        EXPECT_TRUE(check.RepairTable(true, false, false)) << table << " " << what << "\n" << log;
      }
      TDataCursor cursor(database);
      cursor.SetTableName(table);
      cursor.OpenCursor();
      const int at = CommitOf(cursor, reported + 1);
      EXPECT_GE(at, reported) << table << " " << what;
      if (commit != -2) {
        EXPECT_EQ(at, commit) << table << " " << what;
      }
      commit = at;
      if (at > 0) {
        std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
        EXPECT_EQ(CodeOf([&] { Append(cursor, at, 1); }), 9729) << table << " " << what;
      }
    }
    fEngine.FreeAllSessions();
    EXPECT_TRUE(!std::filesystem::exists(journal) || std::filesystem::file_size(journal) == 0) << what;
    return commit;
  }

  TDataEngine fEngine;
  TempDir fDir;
};

}  // namespace

// Long by design: a child process is started and killed at every file step.
TEST_F(CommitCrashTest, AWriterKilledAtEveryStepOfACommitLeavesWholeCommits) {
  for (const TVariant& variant : kVariants) {
    std::map<int, int> outcomes;  // commit reached -> kills
    int step = 1;
    for (; step <= kMaxSteps; ++step) {
      const std::string folder =
          NewDatabase(Named("steps", step) + Named("v", variant.MemoryLimit) + variant.Tables.back(), variant.Tables);
      TPipe reports;
      const pid_t child = StartWriter(folder, variant, step, kPrefix + kArmed, reports);
      const int exitCode = WaitFor(child);
      const int reported = Drain(reports);
      ASSERT_TRUE(exitCode == 0 || exitCode == -1)
          << variant.Name << ": the writer failed at step " << step << " (exit code " << exitCode << ")";
      const std::string what = std::string(variant.Name) + ", kill at step " + std::to_string(step);
      ++outcomes[CheckDatabase(folder, variant.Tables, reported, what)];
      std::filesystem::remove_all(folder);
      if (exitCode == 0) break;
    }
    ASSERT_LE(step, kMaxSteps) << variant.Name << ": the writer never ended";
    // Kills fell before, inside and after the armed commits.
    EXPECT_GT(outcomes[kPrefix], 0) << variant.Name;
    EXPECT_GT(outcomes[kPrefix + 1], 0) << variant.Name;
  }
}

// The armed commits are written over the cleared journal of a far longer
// unit: killed at every step, before and after its journal is cut to its
// own end and cleared, a commit is whole or not there, and the long unit is
// never replayed over the tables.
// Long by design: a child process is started and killed at every file step.
TEST_F(CommitCrashTest, AWriterKilledInCommitsAfterALongerOneLeavesWholeCommits) {
  const TVariant& variant = kVariants[0];
  const auto longUnit = [](TDataDirectory* database) {
    TDataCursor bulk(database);
    bulk.SetTableName("bulk");
    bulk.OpenCursor();
    database->StartTransaction({"bulk"});
    for (int n = 1; n <= 300; ++n) Append(bulk, n, n);
    database->Commit(false, true);
  };
  std::map<int, int> outcomes;
  int step = 1;
  for (; step <= kMaxSteps; ++step) {
    const std::string folder = NewDatabase(Named("longer", step), {"members", "bulk"});
    TPipe reports;
    const pid_t child = StartWriter(folder, variant, step, kPrefix + kArmed, reports, longUnit);
    const int exitCode = WaitFor(child);
    const int reported = Drain(reports);
    ASSERT_TRUE(exitCode == 0 || exitCode == -1) << "the writer failed at step " << step << " (exit code " << exitCode
                                                 << ")";
    const std::string what = "kill at step " + std::to_string(step);
    ++outcomes[CheckDatabase(folder, variant.Tables, reported, what)];
    {
      TDataDirectory* database = OpenDatabase(folder);
      {
        TDataCursor check(database);
        check.SetTableName("bulk");
        check.Exclusive = true;
        EXPECT_TRUE(check.RepairTable(true, false, false)) << what;
      }
      TDataCursor bulk(database);
      bulk.SetTableName("bulk");
      bulk.OpenCursor();
      EXPECT_EQ(bulk.GetTotalRecordCount(), 300) << what;
    }
    fEngine.FreeAllSessions();
    std::filesystem::remove_all(folder);
    if (exitCode == 0) break;
  }
  ASSERT_LE(step, kMaxSteps) << "the writer never ended";
  EXPECT_GT(outcomes[kPrefix], 0);
  EXPECT_GT(outcomes[kPrefix + 1], 0);
}

// Long by design: each random kill is a child process started, killed and its database verified.
TEST_F(CommitCrashTest, AWriterKilledAtRandomMomentsLeavesWholeCommits) {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay(1, 200);
  for (const TVariant& variant : kVariants) {
    for (int run = 1; run <= RandomKills(); ++run) {
      const std::string folder =
          NewDatabase(Named("random", run) + Named("v", variant.MemoryLimit) + variant.Tables.back(), variant.Tables);
      TPipe reports;
      const pid_t child = StartWriter(folder, variant, 0, kRandomRunLength, reports);
      const int wait = delay(random);
      usleep(static_cast<useconds_t>(wait) * 1000);
      kill(child, SIGKILL);
      WaitFor(child);
      const int reported = Drain(reports);
      CheckDatabase(folder, variant.Tables, reported,
                    std::string(variant.Name) + ", kill after " + std::to_string(wait) + " ms");
      std::filesystem::remove_all(folder);
    }
  }
}

TEST_F(CommitCrashTest, APowerCutAfterCommitsLosesNoneOfThem) {
  for (const TVariant& variant : kVariants) {
    const std::string folder = NewDatabase(Named("power", variant.MemoryLimit) + variant.Tables.back(), variant.Tables);
    auto layer = std::make_shared<TFaultFileLayer>();
    fEngine.Files(false).SetFileLayer(layer);
    layer->Watch(folder);
    fEngine.TransactionMemoryLimit = variant.MemoryLimit;
    {
      TDataDirectory* database = OpenDatabase(folder);
      auto cursors = OpenCursors(database, variant.Tables);
      for (int k = 1; k <= 4; ++k) RunTransaction(database, cursors, variant.Tables, k);
      cursors.clear();
      fEngine.FreeAllSessions();
    }
    fEngine.TransactionMemoryLimit = kDefaultLimit;
    layer->Crash();
    EXPECT_EQ(CheckDatabase(folder, variant.Tables, 4, std::string(variant.Name) + ", power cut"), 4);
    fEngine.Files(false).SetFileLayer(SystemFileLayer());
  }
}

TEST_F(CommitCrashTest, AJournalWithoutItsMarkIsDiscardedAndOneWithItIsFinished) {
  const std::string folder = NewDatabase("journal", {"members"});
  const std::string journal = folder + "/" + fEngine.JournalFileName.Get();
  // A journal cut short (no mark) changes nothing.
  WriteBytes(journal, std::string("QVT-JRN1") + std::string(40, 'x'));
  EXPECT_EQ(CheckDatabase(folder, {"members"}, 0, "a torn journal"), 0);
  // A writer that dies past its mark, at the first write of a table file
  // (after the journal's write and sync), has its commit finished when the
  // database is opened next.
  const pid_t child = Spawn([&] {
    auto layer = std::make_shared<TFaultFileLayer>();
    fEngine.Files(false).SetFileLayer(layer);
    TDataDirectory* database = OpenDatabase(folder);
    auto cursors = OpenCursors(database, {"members"});
    RunTransaction(database, cursors, {"members"}, 1);
    layer->KillAtStep(3);
    RunTransaction(database, cursors, {"members"}, 2);
    return 0;
  });
  EXPECT_EQ(WaitFor(child), -1);
  EXPECT_GT(std::filesystem::file_size(journal), 24u);
  EXPECT_EQ(CheckDatabase(folder, {"members"}, 2, "a whole journal"), 2);
}

namespace {

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutLE(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A journal holding moves of files (source, target) with its mark.
std::string JournalOfMoves(const std::vector<std::pair<std::string, std::string>>& moves) {
  std::string records;
  for (const auto& [source, target] : moves) {
    records.push_back(3);
    records.push_back(static_cast<char>(source.size()));
    records += source;
    PutLE(records, 0, 8);
    PutLE(records, target.size(), 4);
    records += target;
  }
  std::string journal = "QVT-JRN1" + records;
  PutLE(journal, records.size(), 8);
  PutLE(journal, Crc32(journal), 4);
  return journal + "DONE";
}

}  // namespace

// The moves of a whole journal are made when the database is opened, never
// over a file of the target name; those of a torn journal are not, and
// their work files go.
TEST_F(CommitCrashTest, AJournalsMovesAreMadeAtItsRecoveryAndNeverOverAFile) {
  for (const bool torn : {false, true}) {
    const std::string folder = NewDatabase(torn ? "moves torn" : "moves", {"members"});
    const std::string first = std::string(kWorkTablePrefix) + "1.bin", second = std::string(kWorkTablePrefix) + "2.bin";
    WriteBytes(folder + "/" + first, "first");
    WriteBytes(folder + "/" + second, "second");
    WriteBytes(folder + "/taken.bin", "taken");
    std::string journal = JournalOfMoves({{first, "fresh.bin"}, {second, "taken.bin"}});
    if (torn) journal.pop_back();
    WriteBytes(folder + "/" + fEngine.JournalFileName.Get(), journal);
    EXPECT_EQ(CheckDatabase(folder, {"members"}, 0, torn ? "a torn journal of moves" : "a journal of moves"), 0);
    EXPECT_EQ(std::filesystem::exists(folder + "/fresh.bin"), !torn);
    if (!torn) {
      EXPECT_EQ(ReadBytes(folder + "/fresh.bin"), "first");
    }
    EXPECT_EQ(ReadBytes(folder + "/taken.bin"), "taken");
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + first));
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + second));
  }
}

// What a replacement killed before its intent staged is a work file, gone
// at the next open; a staged file of another kind (a backup's or an
// export's, outside the work lock) stays.
TEST_F(CommitCrashTest, FilesStagedByAKilledReplacementAreClearedAtTheNextOpen) {
  const std::string folder = NewDatabase("staged", {"members"});
  const std::string ours = folder + "/" + kWorkTablePrefix + "0123456789abcdef0123456789abcdef.new";
  const std::string other = folder + "/0123456789abcdef0123456789abcdef.new";
  WriteBytes(ours, std::string(100, 'x'));
  WriteBytes(other, std::string(100, 'y'));
  EXPECT_EQ(CheckDatabase(folder, {"members"}, 0, "staged leftovers"), 0);
  EXPECT_FALSE(std::filesystem::exists(ours));
  EXPECT_TRUE(std::filesystem::exists(other));
}

namespace {

// A table operation on the table Source ("members", 6 records of 4 fields,
// or "notes", 3 records of an integer and a memo, with a BLOB file) and the
// record count (-1: no such table) and field count of the table it leaves,
// named in Table; with Moves, the source is gone when it is done.
struct TTableOperation {
  const char* Name;
  std::function<void(TDataDirectory*)> Run;
  const char* Table;
  int Records;
  int Fields;
  bool Moves = false;
  const char* Source = "members";
};

// The records and fields of a table and the bytes of its fields' values,
// record after record in the primary order; -1, -1 when there is none, -2,
// -2 when it does not open.
struct TShape {
  int Records = -1;
  int Fields = -1;
  std::string Contents;
  bool operator==(const TShape&) const = default;
};

TShape ShapeOf(TDataCursor& cursor) {
  TShape shape{cursor.GetTotalRecordCount(), cursor.GetFieldCount(), {}};
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0)
    for (int f = 1; f <= shape.Fields; ++f) {
      const TFieldDescriptor& field = cursor.GetFieldDesc(f);
      shape.Contents.append(reinterpret_cast<const char*>(record.data()) + field.Offset(), field.StoredSize() + 1u);
    }
  return shape;
}

// The table "notes" (Id, Notes memo) with 3 records whose memos fill
// several BLOB blocks.
void CreateNotes(TDataDirectory* database) {
  TDataCursor cursor(database);
  cursor.SetTableName("notes");
  cursor.Exclusive = true;
  TTableSpec spec;
  spec.Fields = Numbered({Field("Id", dtInteger), Field("Notes", dtBlob, 0, stMemo)});
  spec.Values.BlobBlockSize = 64;
  cursor.CreateTable(spec.Indexes, spec.SecondaryCount, spec.Fields, spec.Values);
  cursor.OpenCursor();
  for (int id = 1; id <= 3; ++id) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.InitRecord(record.data());
    SetInt(cursor, record, 1, id);
    const std::string text(300 * id, static_cast<char>('a' + id));
    cursor.OpenBlob(2, record.data(), false, TDataCursor::kBlobReadWrite);
    cursor.WriteBlobData(2, record.data(), static_cast<std::uint32_t>(text.size()),
                         reinterpret_cast<const std::uint8_t*>(text.data()), 0);
    cursor.AppendRecord(record.data());
    cursor.FreeBlob(2, record.data());
  }
  cursor.CloseCursor();
}

TDataCursor* ClosedCursor(TDataDirectory* database, const std::string& table) {
  auto* cursor = new TDataCursor(database);
  cursor->SetTableName(table);
  cursor->Exclusive = true;
  return cursor;
}

std::vector<TTableOperation> TableOperations() {
  const auto alter = [](TDataDirectory* database) {
    std::unique_ptr<TDataCursor> cursor(ClosedCursor(database, "members"));
    cursor->OpenCursor();
    TTableAlteration alteration;
    for (int f = 1; f <= cursor->GetFieldCount(); ++f) alteration.Fields.push_back(cursor->GetFieldDesc(f));
    alteration.SecondaryCount = cursor->GetSecondaryIndexCount();
    for (int slot = 0; slot <= alteration.SecondaryCount; ++slot)
      alteration.Indexes[static_cast<std::size_t>(slot)] = cursor->GetIndexDescriptor(slot);
    alteration.Indexes[31] = cursor->GetIndexDescriptor(31);
    alteration.Values = cursor->DefinitionValues();
    alteration.Values.LastAutoInc = -1;
    cursor->CloseCursor();
    TFieldDescriptor added = Field("Extra", dtInteger);
    added.SetFieldNumber(static_cast<std::uint16_t>(alteration.Fields.size() + 1));
    alteration.Fields.push_back(added);
    cursor->AlterTable(alteration);
  };
  std::vector<TTableOperation> operations = {
      {"create",
       [](TDataDirectory* database) {
         std::unique_ptr<TDataCursor> cursor(ClosedCursor(database, "fresh"));
         TTableSpec spec;
         spec.Fields = Numbered({Field("Name", dtString, 20), Field("Remark", dtBlob, 0, stMemo)});
         cursor->CreateTable(spec.Indexes, spec.SecondaryCount, spec.Fields, spec.Values);
       },
       "fresh", 0, 2},
      {"delete",
       [](TDataDirectory* database) {
         std::unique_ptr<TDataCursor>(ClosedCursor(database, "members"))->DeleteTable();
       },
       "members", -1, 0},
      {"rename",
       [](TDataDirectory* database) {
         std::unique_ptr<TDataCursor>(ClosedCursor(database, "members"))->RenameTable("renamed");
       },
       "renamed", 6, 4, true},
      {"rename with a BLOB file",
       [](TDataDirectory* database) {
         std::unique_ptr<TDataCursor>(ClosedCursor(database, "notes"))->RenameTable("papers");
       },
       "papers", 3, 2, true, "notes"},
      {"empty",
       [](TDataDirectory* database) {
         std::unique_ptr<TDataCursor> cursor(ClosedCursor(database, "members"));
         cursor->OpenCursor();
         cursor->EmptyTable();
       },
       "members", 0, 4},
      {"alter", alter, "members", 6, 5},
      {"optimise",
       [](TDataDirectory* database) {
         std::unique_ptr<TDataCursor>(ClosedCursor(database, "members"))->OptimizeTable("ByOwner", false);
       },
       "members", 6, 4},
      {"repair",
       [](TDataDirectory* database) {
         std::unique_ptr<TDataCursor>(ClosedCursor(database, "members"))->RepairTable(false, false, true);
       },
       "members", 6, 4},
      {"append exclusively",
       [](TDataDirectory* database) {
         std::unique_ptr<TDataCursor> cursor(ClosedCursor(database, "members"));
         cursor->OpenCursor();
         for (int seq = 101; seq <= 110; ++seq) Append(*cursor, seq, seq);
       },
       "members", 16, 4},
      {"update exclusively",
       [](TDataDirectory* database) {
         std::unique_ptr<TDataCursor> cursor(ClosedCursor(database, "members"));
         cursor->OpenCursor();
         cursor->SetIndexName("ByOwner");
         std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
         cursor->SetToBegin();
         while (cursor->GetNextRecord(record.data()) == 0) {
           cursor->GetCurrentRecord(record.data(), true);
           SetInt(*cursor, record, 3, GetInt(*cursor, record.data(), 3) + 5000);
           cursor->ModifyRecord(record.data());
         }
       },
       "members", 6, 4},
      {"append outside a transaction",
       [](TDataDirectory* database) {
         TDataCursor cursor(database);
         cursor.SetTableName("members");
         cursor.OpenCursor();
         Append(cursor, 100, 100);
       },
       "members", 7, 4},
  };
  return operations;
}

}  // namespace

// An intent that a process killed after its rename's moves left (the table
// renamed, then deleted, since) is finished before a later rename in an
// open database puts files under its source names: it never moves them.
TEST_F(CommitCrashTest, ARenameFinishesAnIntentThatAKilledRenameLeft) {
  const std::string folder = NewDatabase("intent", {"other"});
  TDataDirectory* database = OpenDatabase(folder);
  const std::string data = fEngine.TableDataExtension, index = fEngine.TableIndexExtension;
  const std::string intent = folder + "/0123456789abcdef0123456789abcdef.rpl";
  WriteBytes(intent, "QVT-REPLACE 1\nmembers" + data + "\tgone" + data + "\t=\nmembers" + index + "\tgone" + index +
                         "\t=\nEND\n");
  std::unique_ptr<TDataCursor>(ClosedCursor(database, "other"))->RenameTable("members");
  EXPECT_FALSE(std::filesystem::exists(intent));
  fEngine.FreeAllSessions();
  database = OpenDatabase(folder);
  EXPECT_TRUE(database->TableExists("members", false));
  EXPECT_FALSE(database->TableExists("gone", false));
  fEngine.FreeAllSessions();
  EXPECT_EQ(CheckDatabase(folder, {"members"}, 0, "a rename after a left intent"), 0);
}

// An intent that a deletion killed after its moves left is finished before
// a table of that name is created in an open database: it never moves the
// new table's files away at a later open.
TEST_F(CommitCrashTest, ACreationFinishesAnIntentThatAKilledDeletionLeft) {
  const std::string folder = NewDatabase("deletion intent", {"other"});
  TDataDirectory* database = OpenDatabase(folder);
  const std::string data = fEngine.TableDataExtension, index = fEngine.TableIndexExtension;
  const std::string intent = folder + "/0123456789abcdef0123456789abcdef.rpl";
  const std::string work = std::string(kWorkTablePrefix) + "0123456789abcdef0123456789abcdef";
  WriteBytes(intent, "QVT-REPLACE 1\nmembers" + data + "\t" + work + "1.new\t=\nmembers" + index + "\t" + work +
                         "2.new\t=\nEND\n");
  {
    std::unique_ptr<TDataCursor> cursor(ClosedCursor(database, "members"));
    TTableSpec spec;
    spec.Fields = Numbered({Field("Owner", dtInteger), Field("Seq", dtInteger), Field("Value", dtInteger),
                            Field("Note", dtString, 200)});
    spec.Add(Index("ByOwner", {1, 2}, true));
    cursor->CreateTable(spec.Indexes, spec.SecondaryCount, spec.Fields, spec.Values);
  }
  EXPECT_FALSE(std::filesystem::exists(intent));
  fEngine.FreeAllSessions();
  database = OpenDatabase(folder);
  EXPECT_TRUE(database->TableExists("members", false));
  fEngine.FreeAllSessions();
  EXPECT_EQ(CheckDatabase(folder, {"members"}, 0, "a creation after a left intent"), 0);
  ExpectNoLeftovers(folder, "a creation after a left intent");
}

std::string CommitCrashTest::OriginalDatabase(const std::string& name) {
  const std::string folder = NewDatabase(name, {"members"});
  TDataDirectory* database = OpenDatabase(folder);
  {
    auto cursors = OpenCursors(database, {"members"});
    for (int k = 1; k <= 8; ++k) RunTransaction(database, cursors, {"members"}, k);
  }
  CreateNotes(database);
  fEngine.FreeAllSessions();
  return folder;
}

// The power-cut model: after an operation returned, what was not synced is
// lost. The table the operation made or changed is there, opens without a
// repair and verifies.
TEST_F(CommitCrashTest, APowerCutAfterATableOperationLeavesTheNewTable) {
  int n = 0;
  for (const TTableOperation& operation : TableOperations()) {
    const std::string folder = OriginalDatabase(Named("operation", ++n));
    auto layer = std::make_shared<TFaultFileLayer>();
    fEngine.Files(false).SetFileLayer(layer);
    layer->Watch(folder);
    operation.Run(OpenDatabase(folder));
    fEngine.FreeAllSessions();
    layer->Crash();
    fEngine.Files(false).SetFileLayer(SystemFileLayer());
    TDataDirectory* database = OpenDatabase(folder);
    if (operation.Records < 0) {
      EXPECT_FALSE(database->TableExists(operation.Table, false)) << operation.Name;
      fEngine.FreeAllSessions();
      continue;
    }
    {
      std::unique_ptr<TDataCursor> check(ClosedCursor(database, operation.Table));
      std::string log;
      check->OnLog = [&](const std::string& line) { log += line + "\n"; };
      EXPECT_TRUE(check->RepairTable(true, false, false)) << operation.Name << "\n" << log;
    }
    {
      TDataCursor cursor(database);
      cursor.SetTableName(operation.Table);
      EXPECT_EQ(CodeOf([&] { cursor.OpenCursor(); }), 0) << operation.Name;
      if (cursor.IsOpen()) {
        EXPECT_EQ(cursor.GetTotalRecordCount(), operation.Records) << operation.Name;
        EXPECT_EQ(cursor.GetFieldCount(), operation.Fields) << operation.Name;
      }
    }
    fEngine.FreeAllSessions();
  }
}

// A process killed at every file step of a table operation leaves it done
// or not done: the next open, without a repair, finds the old tables or the
// new ones, each verifying, and no work files of the operation.
// Long by design, as above: one killed child process per file step.
TEST_F(CommitCrashTest, ATableOperationKilledAtAnyStepIsDoneOrNotDone) { KillEveryOperation(false, 1); }

// The same with a power cut at the kill: what was not synced is lost too.
// The benchmark-length run cuts at every step, the default one at every
// eighth and the steps next to the end.
// Long by design: one child process cut off per step chosen.
TEST_F(CommitCrashTest, ATableOperationCutOffByAPowerCutIsDoneOrNotDone) {
  KillEveryOperation(true, std::getenv("QVT_CRASH_KILLS") ? 1 : 8);
}

TShape CommitCrashTest::MeasureTable(TDataDirectory* database, const std::string& table, const std::string& what) {
  if (!database->TableExists(table, false)) return TShape{};
  {
    std::unique_ptr<TDataCursor> check(ClosedCursor(database, table));
    std::string log;
    check->OnLog = [&](const std::string& line) { log += line + "\n"; };
    bool valid = false;
    EXPECT_EQ(CodeOf([&] { valid = check->RepairTable(true, false, false); }), 0) << what << " " << table;
    EXPECT_TRUE(valid) << what << " " << table << "\n" << log;
  }
  TDataCursor cursor(database);
  cursor.SetTableName(table);
  EXPECT_EQ(CodeOf([&] { cursor.OpenCursor(); }), 0) << what << " " << table;
  return cursor.IsOpen() ? ShapeOf(cursor) : TShape{-2, -2, {}};
}

std::pair<TShape, TShape> CommitCrashTest::MeasureTables(const std::string& folder, const std::string& source,
                                                          const std::string& target, const std::string& what) {
  TDataDirectory* database = OpenDatabase(folder);
  const TShape first = MeasureTable(database, source, what);
  const std::pair<TShape, TShape> found{first, target != source ? MeasureTable(database, target, what) : first};
  fEngine.FreeAllSessions();
  return found;
}

void CommitCrashTest::KillEveryOperation(bool powerCut, int stride) {
  constexpr int kMaxOperationSteps = 600;
  int n = 0;
  for (const TTableOperation& operation : TableOperations()) {
    const std::string original = OriginalDatabase(Named("original", ++n));
    const std::string source = operation.Source;
    const std::string target = operation.Table;
    // The tables as they were, and as the operation run to its end leaves them.
    const std::string reference = fDir.file(Named("reference", n));
    std::filesystem::copy(original, reference);
    const std::pair<TShape, TShape> before = MeasureTables(reference, source, target, operation.Name);
    operation.Run(OpenDatabase(reference));
    fEngine.FreeAllSessions();
    const std::pair<TShape, TShape> after = MeasureTables(reference, source, target, operation.Name);
    std::filesystem::remove_all(reference);
    ASSERT_EQ(after.second.Records, operation.Records) << operation.Name;
    if (operation.Records >= 0) {
      ASSERT_EQ(after.second.Fields, operation.Fields) << operation.Name;
    }
    int notDone = 0;
    int step = 1;
    int increment = stride;
    int lastKilled = 0;
    for (; step <= kMaxOperationSteps; step += increment) {
      const std::string folder = fDir.file(Named("killed", step));
      std::filesystem::copy(original, folder);
      const pid_t child = Spawn([&] {
        ArmCrash(folder, powerCut, step);
        operation.Run(OpenDatabase(folder));
        fEngine.FreeAllSessions();
        return 0;
      });
      const int exitCode = WaitFor(child);
      const std::string what =
          std::string(operation.Name) + (powerCut ? ", power cut at step " : ", kill at step ") + std::to_string(step);
      ASSERT_TRUE(exitCode == 0 || exitCode == -1) << what << ": the operation failed (exit code " << exitCode << ")";
      const std::pair<TShape, TShape> found = MeasureTables(folder, source, target, what);
      EXPECT_TRUE(found == before || found == after)
          << what << ": " << source << " " << found.first.Records << "/" << found.first.Fields << ", " << target
          << " " << found.second.Records << "/" << found.second.Fields;
      if (found != after) ++notDone;
      ExpectNoLeftovers(folder, what);
      std::filesystem::remove_all(folder);
      if (exitCode == 0) {
        EXPECT_EQ(found, after) << what;
        if (increment == 1 || step == lastKilled + 1) break;
        // The steps skipped before the end, one by one.
        step = lastKilled;
        increment = 1;
        continue;
      }
      lastKilled = step;
    }
    ASSERT_LE(step, kMaxOperationSteps) << operation.Name << ": the operation never ended";
    if (before != after) {
      EXPECT_GT(notDone, 0) << operation.Name;
    }
    std::filesystem::remove_all(original);
  }
}

// An exclusive writer whose changes outgrow its caches writes them out
// before its close, outside the journal, after putting the unsettled mark
// on the table. Killed (or cut off by a power cut) at any step, it leaves a
// table that the next open finds before or after the appends, or refuses
// (8961) until a repair, which keeps every record of before and rebuilds
// the indexes. The default run cuts the power at every fourth step only.
// Long by design: one child process cut off per step chosen.
TEST_F(CommitCrashTest, AnExclusiveWriterBeyondItsCachesLeavesATableWholeOrRefused) {
  fEngine.Deactivate();
  fEngine.MaxTableDataBufferSize = 2048;
  fEngine.MaxTableIndexBufferSize = 8192;
  fEngine.Activate("qvt_lock.lck");
  constexpr int kFirst = 101, kLast = 160;
  const auto append = [](TDataDirectory* database) {
    std::unique_ptr<TDataCursor> cursor(ClosedCursor(database, "members"));
    cursor->OpenCursor();
    for (int seq = kFirst; seq <= kLast; ++seq) Append(*cursor, seq, seq);
  };
  const std::string original = OriginalDatabase("outgrown");
  const std::string reference = fDir.file("outgrown reference");
  std::filesystem::copy(original, reference);
  const TShape before = MeasureTables(reference, "members", "members", "before").first;
  append(OpenDatabase(reference));
  fEngine.FreeAllSessions();
  const TShape after = MeasureTables(reference, "members", "members", "after").first;
  ASSERT_EQ(after.Records, before.Records + kLast - kFirst + 1);
  for (const bool powerCut : {false, true}) {
    const int stride = powerCut && !std::getenv("QVT_CRASH_KILLS") ? 4 : 1;
    int refused = 0;
    int step = 1;
    for (; step <= 2000; step += stride) {
      const std::string folder = fDir.file(Named(powerCut ? "cut" : "killed", step));
      std::filesystem::copy(original, folder);
      const pid_t child = Spawn([&] {
        ArmCrash(folder, powerCut, step);
        append(OpenDatabase(folder));
        fEngine.FreeAllSessions();
        return 0;
      });
      const int exitCode = WaitFor(child);
      const std::string what = (powerCut ? "power cut at step " : "kill at step ") + std::to_string(step);
      ASSERT_TRUE(exitCode == 0 || exitCode == -1) << what << ": the writer failed";
      TDataDirectory* database = OpenDatabase(folder);
      int code = 0;
      {
        TDataCursor cursor(database);
        cursor.SetTableName("members");
        code = CodeOf([&] { cursor.OpenCursor(); });
      }
      if (code == 0) {
        const TShape found = MeasureTable(database, "members", what);
        EXPECT_TRUE(found == before || found == after) << what << ": " << found.Records << " records";
      } else {
        EXPECT_EQ(code, 8961) << what;
        ++refused;
        {
          std::unique_ptr<TDataCursor> check(ClosedCursor(database, "members"));
          EXPECT_FALSE(check->RepairTable(true, false, false)) << what;
          check->RepairTable(false, false, false);
        }
        EXPECT_EQ(MeasureTable(database, "members", what + ", repaired").Fields, 4) << what;
        TDataCursor cursor(database);
        cursor.SetTableName("members");
        cursor.OpenCursor();
        std::map<int, int> kept, added;
        std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
        cursor.SetIndexName("ByOwner");
        cursor.SetToBegin();
        while (cursor.GetNextRecord(record.data()) == 0) {
          const int seq = GetInt(cursor, record.data(), 2);
          (seq < kFirst ? kept : added)[seq] = GetInt(cursor, record.data(), 3);
        }
        EXPECT_EQ(kept, Expected(8)) << what;
        for (const auto& [seq, value] : added) EXPECT_EQ(value, seq) << what;
      }
      fEngine.FreeAllSessions();
      ExpectNoLeftovers(folder, what);
      std::filesystem::remove_all(folder);
      if (exitCode == 0) break;
    }
    ASSERT_LE(step, 2000) << "the writer never ended";
    EXPECT_GT(refused, 0) << (powerCut ? "power cuts" : "kills");
  }
}

// A database of "members" (6 records, Seq 1 to 6) whose record 5 was given
// record 2's key in its data file behind the unique index's back.
std::string CommitCrashTest::DatabaseWithADuplicate(const std::string& name) {
  const std::string folder = NewDatabase(name, {"members"});
  std::int64_t at = 0, length = 0, offset = 0, size = 0;
  {
    TDataDirectory* database = OpenDatabase(folder);
    std::unique_ptr<TDataCursor> cursor(ClosedCursor(database, "members"));
    cursor->OpenCursor();
    for (int seq = 1; seq <= 6; ++seq) Append(*cursor, seq, seq);
    at = cursor->Table()->DataFile().FirstBufferOffset();
    length = cursor->GetRecordSize();
    offset = cursor->GetFieldDesc(2).Offset();
    size = cursor->GetFieldDesc(2).StoredSize() + 1;
    cursor.reset();
    fEngine.FreeAllSessions();
  }
  const std::string file = folder + "/members" + fEngine.TableDataExtension.Get();
  std::string data = ReadBytes(file);
  data.replace(static_cast<std::size_t>(at + 4 * length + offset), static_cast<std::size_t>(size),
               data.substr(static_cast<std::size_t>(at + length + offset), static_cast<std::size_t>(size)));
  WriteBytes(file, data);
  return folder;
}

// A repair that moves a record with a duplicated key to a table of its own,
// killed (or cut off by a power cut) at every file step: the next open
// finds the record in the damaged table or in the table of duplicates,
// never in both and never in neither. The default run cuts the power at
// every fourth step only.
// Long by design: one killed child process per file step of the repair.
TEST_F(CommitCrashTest, ARepairKilledAtAnyStepMovesItsDuplicateOnce) {
  const std::string original = DatabaseWithADuplicate("duplicate");
  for (const bool powerCut : {false, true}) {
    const int stride = powerCut && !std::getenv("QVT_CRASH_KILLS") ? 4 : 1;
    int before = 0, after = 0;
    int step = 1;
    for (; step <= 600; step += stride) {
      const std::string folder = fDir.file(Named(powerCut ? "cut" : "killed", step));
      std::filesystem::copy(original, folder);
      const pid_t child = Spawn([&] {
        ArmCrash(folder, powerCut, step);
        const bool valid =
            std::unique_ptr<TDataCursor>(ClosedCursor(OpenDatabase(folder), "members"))->RepairTable(false, false, true);
        fEngine.FreeAllSessions();
        return valid ? 4 : 0;
      });
      const int exitCode = WaitFor(child);
      const std::string what = (powerCut ? "power cut at step " : "kill at step ") + std::to_string(step);
      ASSERT_TRUE(exitCode == 0 || exitCode == -1) << what << ": the repair failed (" << exitCode << ")";
      TDataDirectory* database = OpenDatabase(folder);
      const auto records = [&](const std::string& table) {
        if (!database->TableExists(table, false)) return -1;
        TDataCursor cursor(database);
        cursor.SetTableName(table);
        EXPECT_EQ(CodeOf([&] { cursor.OpenCursor(); }), 0) << what << " " << table;
        return cursor.IsOpen() ? cursor.GetTotalRecordCount() : -2;
      };
      const std::pair<int, int> found{records("members"), records("members_duplicates")};
      if (found == std::pair<int, int>{6, -1}) {
        ++before;
      } else {
        EXPECT_EQ(found, (std::pair<int, int>{5, 1})) << what;
        ++after;
        for (const char* table : {"members", "members_duplicates"}) {
          std::unique_ptr<TDataCursor> check(ClosedCursor(database, table));
          EXPECT_TRUE(check->RepairTable(true, false, false)) << what << " " << table;
        }
      }
      fEngine.FreeAllSessions();
      ExpectNoLeftovers(folder, what);
      std::filesystem::remove_all(folder);
      if (exitCode == 0) {
        EXPECT_EQ(found, (std::pair<int, int>{5, 1})) << what;
        break;
      }
    }
    ASSERT_LE(step, 600) << "the repair never ended";
    EXPECT_GT(before, 0);
    // Kills after the commit's mark too, not only the run that ended.
    if (stride == 1) {
      EXPECT_GT(after, 1);
    }
  }
}
