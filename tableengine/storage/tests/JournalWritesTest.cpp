// The journal's writes go out in as few system calls as their places
// allow: units spilled again over their old places a run at a time, the
// journal a block at a time, and the bytes of a commit that follow one
// another in a table file together; a failure of such a write is reported
// as that of a single one.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/storage/DataJournal.h"
#include "tableengine/storage/tests/FaultFileLayer.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

constexpr std::int64_t kBlock = std::int64_t(1) << 20;  // the journal's block

// The fault layer, counting the writes and reads of each file by its plain
// name (".spill" for the spill file).
class TCountingLayer : public TFaultFileLayer {
public:
  std::int32_t Open(const std::string& name, bool readOnly, bool exclusive, bool temporary, bool hidden) override {
    return Note(TFaultFileLayer::Open(name, readOnly, exclusive, temporary, hidden), name);
  }
  std::int32_t Create(const std::string& name, bool temporary, bool hidden, bool createNew) override {
    return Note(TFaultFileLayer::Create(name, temporary, hidden, createNew), name);
  }
  std::int32_t WriteAt(std::int32_t handle, std::int64_t offset, const void* buffer, std::int32_t count) override {
    const std::int32_t written = TFaultFileLayer::WriteAt(handle, offset, buffer, count);
    if (written > 0) {
      ++fCalls[fNames[handle]];
      fBytes[fNames[handle]] += written;
    }
    return written;
  }

  bool StartFlush(std::int32_t handle) override {
    ++fStarts[fNames[handle]];
    return TFaultFileLayer::StartFlush(handle);
  }
  std::int32_t ReadAt(std::int32_t handle, std::int64_t offset, void* buffer, std::int32_t count) override {
    ++fReads[fNames[handle]];
    return TFaultFileLayer::ReadAt(handle, offset, buffer, count);
  }

  std::map<std::string, int> fCalls;  // writes by kind of file
  std::map<std::string, std::int64_t> fBytes;
  std::map<std::string, int> fReads;
  std::map<std::string, int> fStarts;  // of the writing through

private:
  std::int32_t Note(std::int32_t handle, const std::string& name) {
    if (handle < 0) return handle;
    std::string kind = name.substr(name.find_last_of('/') + 1);
    if (kind.find(".spill") != std::string::npos) kind = ".spill";
    fNames[handle] = kind;
    return handle;
  }
  std::map<std::int32_t, std::string> fNames;
};

class JournalWritesTest : public TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    fEngine.Files(false).SetFileLayer(fLayer);
  }
  void TearDown() override {
    fLayer->Heal();
    fEngine.TransactionMemoryLimit = std::int64_t(64) << 20;
    TableTest::TearDown();
  }
  // Runs of records (first, last) of table t changed to text plus their
  // number in one transaction, with every byte of it parked in the spill
  // file: the engine error code of the commit, or 0.
  std::uint16_t CommitParked(TDataTable& table, const std::vector<std::pair<std::int32_t, std::int32_t>>& runs,
                             const std::string& text, bool toDisk = false) {
    fEngine.TransactionMemoryLimit = 64;
    table.StartTableTransaction(false);
    for (const auto& [first, last] : runs)
      for (std::int32_t n = first; n <= last; ++n) SetRecordText(table, n, text + std::to_string(n));
    EXPECT_GT(fLayer->fBytes[".spill"], 0) << "the units are parked";
    fLayer->fReads.clear();
    const std::uint16_t code = ErrorCodeOf([&] { table.CommitTableTransaction(toDisk, true); });
    fEngine.TransactionMemoryLimit = std::int64_t(64) << 20;
    return code;
  }

  std::shared_ptr<TCountingLayer> fLayer = std::make_shared<TCountingLayer>();
};

}  // namespace

TEST_F(JournalWritesTest, UnitsSpilledAgainAreWrittenOverARunOfPlacesAtATime) {
  struct TCase {
    const char* name;
    std::int64_t unit;
    std::vector<std::pair<std::int64_t, std::int64_t>> before;  // spills: first unit, count
    std::pair<std::int64_t, std::int64_t> again;
    int writes;  // of the spill again
  };
  const TCase cases[] = {
      {"a run spilled again", 4096, {{1, 4}}, {1, 4}, 1},
      {"two runs whose places follow each other", 4096, {{1, 2}, {3, 2}}, {1, 4}, 1},
      {"a run whose places do not follow each other", 4096, {{3, 1}, {1, 2}}, {1, 3}, 2},
      {"new units between spilled ones", 4096, {{1, 1}, {3, 1}}, {1, 3}, 3},
      {"records, new ones around spilled ones", 170, {{1, 3}, {4, 3}}, {0, 8}, 3},
      {"records spilled in reverse", 170, {{3, 1}, {2, 1}, {1, 1}}, {1, 3}, 3},
  };
  TDataSession session(&fEngine);
  TDataJournal& journal = OpenDirectory(session)->Journal();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEngineFile file;
    const std::int64_t first = 0x6200;
    std::map<std::int64_t, std::vector<std::uint8_t>> newest;  // by offset
    std::uint8_t stamp = 0;
    const auto spill = [&](const std::pair<std::int64_t, std::int64_t>& units) {
      const auto [number, count] = units;
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(c.unit * count));
      for (std::int64_t k = 0; k < count; ++k) {
        std::fill_n(bytes.begin() + k * c.unit, c.unit, ++stamp);
        newest[first + (number + k) * c.unit].assign(bytes.begin() + k * c.unit, bytes.begin() + (k + 1) * c.unit);
      }
      journal.Spill(file, first + number * c.unit, bytes.data(), c.unit * count, c.unit);
    };
    for (const auto& units : c.before) spill(units);
    const int before = fLayer->fCalls[".spill"];
    spill(c.again);
    EXPECT_EQ(fLayer->fCalls[".spill"] - before, c.writes);
    std::vector<std::uint8_t> read;
    for (const auto& [offset, image] : newest) {
      read.assign(image.size(), 0);
      ASSERT_TRUE(journal.ReadSpilled(file, offset, read.data(), static_cast<std::int64_t>(read.size()))) << offset;
      EXPECT_EQ(read, image) << "offset " << offset;
    }
    journal.DropSpilled(file);
  }
}

// A spilled unit is found with its newest bytes wherever it lies among the
// others, also once a unit that took it is abandoned; units before and past
// all of them are not found, and their lookup reads nothing.
TEST_F(JournalWritesTest, SpilledUnitsAreFoundWhereverTheyLieAndNoneBeyondTheFarthest) {
  struct TCase {
    const char* name;
    std::int64_t unit;
    std::vector<std::pair<std::int64_t, std::int64_t>> spills;  // first unit, count
  };
  const TCase cases[] = {
      {"records, the farthest first", 170, {{40, 5}, {10, 3}, {20, 1}}},
      {"records, the farthest last", 170, {{10, 3}, {20, 1}, {40, 5}}},
      {"records spilled again past their end", 170, {{10, 3}, {11, 6}}},
      {"pages, the farthest first", 4096, {{9, 2}, {1, 1}, {4, 3}}},
      {"pages, the farthest last", 4096, {{1, 1}, {4, 3}, {9, 2}}},
  };
  TDataSession session(&fEngine);
  TDataJournal& journal = OpenDirectory(session)->Journal();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEngineFile file;
    const std::int64_t first = 0x6200;
    std::map<std::int64_t, std::vector<std::uint8_t>> newest;  // by offset
    std::uint8_t stamp = 0;
    std::int64_t lowest = std::numeric_limits<std::int64_t>::max(), farthest = 0;  // unit numbers
    for (const auto& [number, count] : c.spills) {
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(c.unit * count));
      for (std::int64_t k = 0; k < count; ++k) {
        std::fill_n(bytes.begin() + k * c.unit, c.unit, ++stamp);
        newest[first + (number + k) * c.unit].assign(bytes.begin() + k * c.unit, bytes.begin() + (k + 1) * c.unit);
      }
      journal.Spill(file, first + number * c.unit, bytes.data(), c.unit * count, c.unit);
      lowest = std::min(lowest, number);
      farthest = std::max(farthest, number + count - 1);
    }
    const auto check = [&](const char* when) {
      SCOPED_TRACE(when);
      std::vector<std::uint8_t> read(static_cast<std::size_t>(c.unit));
      for (std::int64_t n = lowest - 2; n <= farthest + 2; ++n) {
        const std::int64_t offset = first + n * c.unit;
        const auto image = newest.find(offset);
        const int reads = fLayer->fReads[".spill"];
        const bool found = journal.ReadSpilled(file, offset, read.data(), c.unit);
        ASSERT_EQ(found, image != newest.end()) << "unit " << n;
        if (found) {
          EXPECT_EQ(read, image->second) << "unit " << n;
        } else {
          EXPECT_EQ(fLayer->fReads[".spill"], reads) << "unit " << n << " is looked up without a read";
        }
      }
    };
    check("spilled");
    journal.Begin();
    journal.TakeSpilled(file);
    EXPECT_FALSE(journal.HasSpilled(file));
    journal.Abandon();
    check("given back by an abandoned unit");
    journal.DropSpilled(file);
    EXPECT_FALSE(journal.HasSpilled(file));
  }
}

TEST_F(JournalWritesTest, ACommitWritesItsJournalABlockAtATimeAndEachRunOfATableFileAtOnce) {
  // Two runs of records (a change and an append), the second longer than
  // the journal's block, committed to disk.
  MakeTable("t");
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  TDataTable* table = directory->OpenTable("t", "", false, false, false, false, false, false);
  WriteLocked(*table, [&] { SetRecordText(*table, 400, "old"); });
  const std::int32_t last = 400 + static_cast<std::int32_t>(kBlock / table->DataFile().PhysicalBufferSize()) * 3 / 2;
  fLayer->fCalls.clear();
  fLayer->fBytes.clear();
  fLayer->fStarts.clear();
  ASSERT_EQ(CommitParked(*table, {{20, 60}, {401, last}}, "new", true), 0);
  // The unit's records, then the two short writes that clear the journal:
  // its mark's tail and its head.
  const std::int64_t journalBytes = fLayer->fBytes["qvt_journal.jnl"] - 4 - 8;
  const int journalWrites = fLayer->fCalls["qvt_journal.jnl"] - 2;
  EXPECT_GT(journalBytes, kBlock);
  EXPECT_EQ(journalWrites, (journalBytes + kBlock - 1) / kBlock) << "a block at a time";
  // The runs, a block at a time, and the header.
  const std::int64_t pieces = 2 + fLayer->fBytes["t.dat"] / kBlock + 1;
  EXPECT_LE(fLayer->fCalls["t.dat"], pieces);
  // The parked bytes, read for the journal and for the table file a run
  // or a block at a time, and the few units and headers parked apart.
  EXPECT_LE(fLayer->fReads[".spill"], 2 * pieces + 8);
  // A commit to disk starts the writing through after each write but the
  // journal's last, so that the syncs find most of it on its way; a table
  // file's writes are started once a mebibyte of them waits and once more
  // before the syncs, not after each write.
  EXPECT_GE(fLayer->fStarts["qvt_journal.jnl"], journalWrites - 1);
  const std::int64_t mebibytes = fLayer->fBytes["t.dat"] >> 20;
  EXPECT_GE(fLayer->fStarts["t.dat"], mebibytes);
  EXPECT_LE(fLayer->fStarts["t.dat"], mebibytes + 1);
  EXPECT_LT(fLayer->fStarts["t.dat"], fLayer->fCalls["t.dat"]);
  directory->CloseTable(table, true, false, false, false);

  TDataSession again(&fEngine);
  TDataDirectory* reopenedDirectory = OpenDirectory(again);
  TDataTable* reopened = reopenedDirectory->OpenTable("t", "", false, false, false, false, false, false);
  for (std::int32_t n = 1; n <= last; ++n) {
    const bool changed = (n >= 20 && n <= 60) || n > 400;
    ASSERT_EQ(RecordText(*reopened, n), changed ? "new" + std::to_string(n) : n == 400 ? "old" : "") << n;
  }
  reopenedDirectory->CloseTable(reopened, true, false, false, false);
}

TEST_F(JournalWritesTest, AGatheredWriteThatFailsIsReportedAndTheCommitStandsWholeOrNotAtAll) {
  // Each write of a commit in turn fails (as a failed, a short or a full
  // disk's write, the disk staying full or not): the commit raises when it
  // cannot finish, and the next open finds every record of it or none.
  MakeTable("t");
  const std::vector<std::pair<std::int32_t, std::int32_t>> runs = {{1, 300}, {350, 900}};
  // A transaction writing text into the records of the runs, its commit's
  // nth write failing (none for 0): the commit's error code and its writes.
  const auto commit = [&](const std::string& text, int n, TFaultFileLayer::TWriteFault fault, bool sticky) {
    TDataSession session(&fEngine);
    TDataDirectory* directory = OpenDirectory(session);
    TDataTable* table = directory->OpenTable("t", "", false, false, false, false, false, false);
    fEngine.TransactionMemoryLimit = 64;
    table->StartTableTransaction(false);
    for (const auto& [first, last] : runs)
      for (std::int32_t k = first; k <= last; ++k) SetRecordText(*table, k, text + std::to_string(k));
    const int writes = fLayer->Writes();
    if (n > 0) fLayer->FailWrite(n, fault, sticky);
    const std::uint16_t code = ErrorCodeOf([&] { table->CommitTableTransaction(false, true); });
    const int committed = fLayer->Writes() - writes;
    fLayer->Heal();
    fEngine.TransactionMemoryLimit = std::int64_t(64) << 20;
    if (code != 0) table->RollbackTableTransaction();
    directory->CloseTable(table, true, false, false, false);
    return std::make_pair(code, committed);
  };
  // The texts the records hold, as a new open finds them, without their numbers.
  const auto texts = [&] {
    TDataSession session(&fEngine);
    TDataDirectory* directory = OpenDirectory(session);
    TDataTable* table = directory->OpenTable("t", "", true, false, false, false, false, false);
    std::map<std::string, int> seen;
    for (const auto& [first, last] : runs)
      for (std::int32_t n = first; n <= last; ++n) {
        const std::string text = RecordText(*table, n);
        ++seen[text.substr(0, text.size() - std::to_string(n).size())];
      }
    directory->CloseTable(table, true, false, false, false);
    return seen;
  };
  const auto [code, writes] = commit("r0-", 0, TFaultFileLayer::wfFail, false);
  ASSERT_EQ(code, 0);
  ASSERT_GE(writes, 3) << "the journal, the table file and its header";
  const int records = texts()["r0-"];
  ASSERT_EQ(records, 851);
  std::string current = "r0-";
  int round = 0;
  // Faults that left the commit out, that it stood through (raised past its
  // mark, finished by the next open) and that it finished despite.
  int left = 0, stood = 0, finished = 0;
  for (auto fault : {TFaultFileLayer::wfFail, TFaultFileLayer::wfShort, TFaultFileLayer::wfDiskFull})
    for (bool sticky : {false, true})
      for (int n = 1; n <= writes; ++n) {
        const std::string text = "r" + std::to_string(++round) + "-";
        SCOPED_TRACE(text + " fault " + std::to_string(fault) + (sticky ? " sticky" : "") + " at write " +
                     std::to_string(n));
        const std::uint16_t failed = commit(text, n, fault, sticky).first;
        EXPECT_TRUE(failed == 0 || failed == 9218) << failed;
        const std::map<std::string, int> seen = texts();
        ASSERT_EQ(seen.size(), 1u) << "all records of one commit";
        EXPECT_EQ(seen.begin()->second, records);
        if (failed == 0) {
          EXPECT_EQ(seen.begin()->first, text) << "a commit reported whole is there";
          ++finished;
        } else {
          EXPECT_TRUE(seen.begin()->first == text || seen.begin()->first == current) << seen.begin()->first;
          ++(seen.begin()->first == text ? stood : left);
        }
        current = seen.begin()->first;
      }
  EXPECT_GT(left, 0);
  EXPECT_GT(stood, 0);
  EXPECT_GT(finished, 0);
}

TEST_F(JournalWritesTest, SpilledUnitsCommittedTogetherReachEachItsPlaceWhateverTheOrderTheySpilledIn) {
  // Units next to each other in the file whose places in the spill file are
  // apart, or next to each other the other way round.
  struct TCase {
    const char* name;
    std::int64_t unit;
    std::vector<std::pair<std::int64_t, std::int64_t>> spills;  // first unit, count
  };
  const TCase cases[] = {
      {"pages spilled in reverse", 4096, {{3, 1}, {2, 1}, {1, 1}}},
      {"a page spilled after its neighbours", 4096, {{1, 1}, {3, 1}, {2, 1}}},
      {"runs spilled out of order and again", 4096, {{4, 2}, {1, 3}, {6, 1}, {2, 3}}},
      {"records spilled out of order", 170, {{5, 4}, {1, 4}, {9, 1}, {0, 1}, {3, 3}}},
  };
  TDataSession session(&fEngine);
  TDataJournal& journal = OpenDirectory(session)->Journal();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEngineFile file;
    file.SetFileName(fDir.file("units.bin"));
    file.CreateFile();
    TBytes expected;
    std::uint8_t stamp = 0;
    for (const auto& [number, count] : c.spills) {
      TBytes bytes(static_cast<std::size_t>(c.unit * count));
      for (std::uint8_t& byte : bytes) byte = ++stamp;
      const std::int64_t offset = number * c.unit;
      if (expected.size() < std::size_t(offset) + bytes.size()) expected.resize(std::size_t(offset) + bytes.size());
      std::copy(bytes.begin(), bytes.end(), expected.begin() + offset);
      journal.Spill(file, offset, bytes.data(), c.unit * count, c.unit);
    }
    journal.Begin();
    journal.TakeSpilled(file);
    journal.Commit(true);
    file.Close();
    EXPECT_EQ(FileBytes(fDir.file("units.bin")), expected);
    EXPECT_EQ(journal.SpilledBytes(), 0);
  }
}
