// Transactions larger than the engine's memory limit: their changed units go
// to the journal's spill file and are read back from it, and the commit or
// the rollback is as exact as that of a small transaction, in every record
// and every index.

#include <filesystem>
#include <map>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataJournal.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/FileRegistry.h"
#include "tableengine/storage/tests/FaultFileLayer.h"

using namespace qvt::test;

namespace {

constexpr int kOld = 300;      // records committed before the transaction
constexpr int kNew = 3000;     // records the transaction appends
constexpr std::int64_t kLimit = 16 * 1024;

class TransactionSpillTest : public CursorTest {
protected:
  void SetUp() override {
    CursorTest::SetUp();
    TTableSpec spec;
    spec.Fields = Numbered({Field("Owner", dtInteger), Field("Seq", dtInteger), Field("Value", dtInteger),
                            Field("Note", dtString, 200)});
    spec.Add(Index("BySeq", {1, 2}, true));
    spec.Add(Index("ByValue", {3}, true));
    Create("members", spec);
    fCursor = Open("members");
    for (int seq = 1; seq <= kOld; ++seq) Append(seq);
    fEngine.TransactionMemoryLimit = kLimit;
  }
  void TearDown() override {
    fEngine.TransactionMemoryLimit = std::int64_t(64) << 20;
    CursorTest::TearDown();
  }

  static std::int32_t ValueOf(int seq, int round) { return seq * 10 + round; }
  void Append(int seq, int round = 0) {
    std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
    fCursor->InitRecord(record.data());
    SetInt(*fCursor, record, 1, 1);
    SetInt(*fCursor, record, 2, seq);
    SetInt(*fCursor, record, 3, ValueOf(seq, round));
    SetText(*fCursor, record, 4, std::string(180, static_cast<char>('a' + seq % 26)));
    fCursor->AppendRecord(record.data());
    fExpected[seq] = ValueOf(seq, round);
  }
  bool Find(int seq, std::vector<std::uint8_t>& record) {
    fCursor->SetIndexName("BySeq");
    std::vector<std::uint8_t> key = fCursor->NewRecordBuffer();
    SetInt(*fCursor, key, 1, 1);
    SetInt(*fCursor, key, 2, seq);
    return fCursor->FindRecordByKeyValues(key.data(), record.data());
  }
  // Appends kNew records, changes every third old one and deletes every
  // seventh, each found through the index (so through units spilled).
  void RunLargeTransaction() {
    for (int seq = kOld + 1; seq <= kOld + kNew; ++seq) Append(seq, 1);
    std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
    for (int seq = 1; seq <= kOld + kNew; seq += 3) {
      ASSERT_TRUE(Find(seq, record)) << seq;
      fCursor->GetCurrentRecord(record.data(), true);
      SetInt(*fCursor, record, 3, ValueOf(seq, 2));
      fCursor->ModifyRecord(record.data());
      fExpected[seq] = ValueOf(seq, 2);
    }
    for (int seq = 7; seq <= kOld + kNew; seq += 7) {
      ASSERT_TRUE(Find(seq, record)) << seq;
      fCursor->GetCurrentRecord(record.data(), true);
      fCursor->DeleteRecord(record.data());
      fExpected.erase(seq);
    }
  }
  // The table holds exactly the expected records, in the order of each index.
  void ExpectRecords(const std::string& what) {
    std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
    std::map<int, int> bySeq;
    std::vector<int> seqOrder;
    fCursor->SetIndexName("BySeq");
    fCursor->SetToBegin();
    while (fCursor->GetNextRecord(record.data()) == 0) {
      bySeq[GetInt(*fCursor, record.data(), 2)] = GetInt(*fCursor, record.data(), 3);
      seqOrder.push_back(GetInt(*fCursor, record.data(), 2));
    }
    EXPECT_EQ(bySeq, fExpected) << what;
    EXPECT_TRUE(std::is_sorted(seqOrder.begin(), seqOrder.end())) << what;
    std::vector<int> values;
    fCursor->SetIndexName("ByValue");
    fCursor->SetToBegin();
    while (fCursor->GetNextRecord(record.data()) == 0) values.push_back(GetInt(*fCursor, record.data(), 3));
    std::vector<int> expectedValues;
    for (const auto& [seq, value] : fExpected) expectedValues.push_back(value);
    std::sort(expectedValues.begin(), expectedValues.end());
    EXPECT_EQ(values, expectedValues) << what;
    EXPECT_EQ(fCursor->GetTotalRecordCount(), static_cast<int>(fExpected.size())) << what;
    for (int seq : {1, kOld, kOld + 1, kOld + kNew / 2, kOld + kNew}) {
      EXPECT_EQ(Find(seq, record), fExpected.count(seq) == 1) << what << " " << seq;
      if (fExpected.count(seq) == 1) {
        EXPECT_EQ(GetInt(*fCursor, record.data(), 3), fExpected[seq]) << what;
      }
    }
  }
  // The table verifies, with every index, from the files alone, opened
  // anew in a new session.
  void ExpectTableVerifies(const std::string& table, const std::string& what) {
    fEngine.FreeAllSessions();
    fSession = fEngine.CreateSession();
    fDatabase = fSession->OpenDataDirectory("db", Folder(), false, false);
    TDataCursor check(fDatabase);
    check.SetTableName(table);
    check.Exclusive = true;
    std::string log;
    check.OnLog = [&](const std::string& line) { log += line + "\n"; };
    EXPECT_TRUE(check.RepairTable(true, false, false)) << what << "\n" << log;
  }
  // The members table verifies, and holds the expected records.
  void ExpectVerifies(const std::string& what) {
    ExpectTableVerifies("members", what);
    fCursor = Open("members");
    ExpectRecords(what + ", reopened");
  }
  // Files from now on go through a fault-injecting layer: the database and
  // the cursor are opened anew on it.
  std::shared_ptr<TFaultFileLayer> UseFaultLayer() {
    auto layer = std::make_shared<TFaultFileLayer>();
    fEngine.Files(false).SetFileLayer(layer);
    fEngine.FreeAllSessions();
    fSession = fEngine.CreateSession();
    fDatabase = fSession->OpenDataDirectory("db", Folder(), false, false);
    fCursor = Open("members");
    return layer;
  }
  std::vector<std::string> SpillFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
      if (entry.path().filename().string().find(".spill") != std::string::npos)
        names.push_back(entry.path().filename().string());
    return names;
  }

  TDataCursor* fCursor = nullptr;
  std::map<int, int> fExpected;  // Seq -> Value
};

}  // namespace

TEST_F(TransactionSpillTest, ALargeTransactionSpillsAndCommitsWhole) {
  fDatabase->StartTransaction({"members"});
  RunLargeTransaction();
  // Far more than the limit changed: most of it waits in the spill file,
  // and the transaction reads it back as its own.
  EXPECT_GT(fDatabase->Journal().SpilledBytes(), 8 * kLimit);
  EXPECT_EQ(SpillFiles().size(), 1u);
  const TDataFile& file = fDatabase->FindTable("members")->DataFile();
  EXPECT_LT(file.BufferCount() * std::int64_t(file.PhysicalBufferSize()), 4 * kLimit);
  ExpectRecords("in the transaction");
  fDatabase->Commit(false, true);
  EXPECT_EQ(fDatabase->Journal().SpilledBytes(), 0);
  ExpectRecords("committed");
  ExpectVerifies("committed");
  EXPECT_TRUE(SpillFiles().empty());
}

TEST_F(TransactionSpillTest, AnEmptiedSpillFileKeepsItsRoomAndTheNextTransactionReadsBackItsOwnUnits) {
  fDatabase->StartTransaction({"members"});
  RunLargeTransaction();
  const std::int64_t spilled = fDatabase->Journal().SpilledBytes();
  EXPECT_GT(spilled, 8 * kLimit);
  fDatabase->Commit(false, true);
  EXPECT_EQ(fDatabase->Journal().SpilledBytes(), 0);
  ASSERT_EQ(SpillFiles().size(), 1u);
  const std::filesystem::path spillFile = std::filesystem::path(Folder()) / SpillFiles().front();
  EXPECT_GE(std::filesystem::file_size(spillFile), static_cast<std::uintmax_t>(spilled)) << "not cut";
  // The next transaction's units are written over the room of the last
  // one's, and read back as its own.
  fDatabase->StartTransaction({"members"});
  std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
  for (int seq = 2; seq <= kOld + kNew; seq += 5) {
    if (fExpected.count(seq) == 0) continue;
    ASSERT_TRUE(Find(seq, record)) << seq;
    fCursor->GetCurrentRecord(record.data(), true);
    SetInt(*fCursor, record, 3, ValueOf(seq, 3));
    fCursor->ModifyRecord(record.data());
    fExpected[seq] = ValueOf(seq, 3);
  }
  EXPECT_GT(fDatabase->Journal().SpilledBytes(), 0);
  ExpectRecords("in the next transaction");
  fDatabase->Commit(false, true);
  EXPECT_EQ(fDatabase->Journal().SpilledBytes(), 0);
  ExpectRecords("the next one committed");
  ExpectVerifies("the next one committed");
  EXPECT_TRUE(SpillFiles().empty());
}

TEST_F(TransactionSpillTest, ALargeTransactionRolledBackLeavesTheTableAsItWas) {
  const std::map<int, int> before = fExpected;
  fCursor->FlushOSBuffers();
  const std::string data = ReadBytes(fDir.file("members.dat"));
  const std::string index = ReadBytes(fDir.file("members.idx"));
  fDatabase->StartTransaction({"members"});
  RunLargeTransaction();
  EXPECT_GT(fDatabase->Journal().SpilledBytes(), 8 * kLimit);
  // Nothing of it reached the table files.
  EXPECT_EQ(ReadBytes(fDir.file("members.dat")), data);
  EXPECT_EQ(ReadBytes(fDir.file("members.idx")), index);
  fDatabase->Rollback();
  EXPECT_EQ(fDatabase->Journal().SpilledBytes(), 0);
  fExpected = before;
  ExpectRecords("rolled back");
  ExpectVerifies("rolled back");
  // The table takes a transaction of the same records again.
  fDatabase->StartTransaction({"members"});
  RunLargeTransaction();
  fDatabase->Commit(false, true);
  ExpectVerifies("committed after the rollback");
}

TEST_F(TransactionSpillTest, ASpillFileLeftByACrashedProcessGoesAtTheNextOpen) {
  const std::string leftover = fDir.file(fEngine.JournalFileName.Get() + ".spill0123456789abcdef");
  WriteBytes(leftover, std::string(4096, 'x'));
  fEngine.FreeAllSessions();
  fSession = fEngine.CreateSession();
  fDatabase = fSession->OpenDataDirectory("db", Folder(), false, false);
  EXPECT_FALSE(std::filesystem::exists(leftover));
}

TEST_F(TransactionSpillTest, ACommitOfMoreThanItKeepsInMemoryWritesEveryRecord) {
  // Without a limit every change stays cached until the commit, which then
  // collects more than it keeps in memory and parks the rest.
  fEngine.TransactionMemoryLimit = 0;
  constexpr int kMany = 45000;
  fDatabase->StartTransaction({"members"});
  for (int seq = kOld + 1; seq <= kOld + kMany; ++seq) Append(seq, 1);
  EXPECT_EQ(fDatabase->Journal().SpilledBytes(), 0);
  fDatabase->Commit(false, true);
  EXPECT_GT(std::filesystem::file_size(fDir.file("members.dat")), std::uintmax_t(8) << 20);
  EXPECT_EQ(fDatabase->Journal().SpilledBytes(), 0);
  ExpectRecords("committed");
  ExpectVerifies("committed");
  EXPECT_TRUE(SpillFiles().empty());
}

TEST_F(TransactionSpillTest, ALimitSetInsideATransactionHoldsFromTheNextChange) {
  fEngine.TransactionMemoryLimit = 0;
  fDatabase->StartTransaction({"members"});
  for (int seq = kOld + 1; seq <= kOld + 500; ++seq) Append(seq, 1);
  EXPECT_EQ(fDatabase->Journal().SpilledBytes(), 0);
  fEngine.TransactionMemoryLimit = kLimit;
  for (int seq = kOld + 501; seq <= kOld + 1000; ++seq) Append(seq, 1);
  EXPECT_GT(fDatabase->Journal().SpilledBytes(), 0);
  fDatabase->Commit(false, true);
  ExpectRecords("committed");
  ExpectVerifies("committed");
}

TEST_F(TransactionSpillTest, ASpillWriteFailingRaisesAndTheRollbackLeavesTheTableAsItWas) {
  // In the transaction only the spill file is written: the nth write is a
  // spill (the first, one of the first in place, one far on), and a full
  // disk fails it and every one after it.
  const std::shared_ptr<TFaultFileLayer> layer = UseFaultLayer();
  const std::map<int, int> before = fExpected;
  for (const int write : {1, 4, 30, 200}) {
    SCOPED_TRACE(Named("write", write));
    fCursor->FlushOSBuffers();
    const std::string data = ReadBytes(fDir.file("members.dat"));
    const std::string index = ReadBytes(fDir.file("members.idx"));
    fDatabase->StartTransaction({"members"});
    layer->FailWrite(write, TFaultFileLayer::wfDiskFull, true);
    EXPECT_NE(CodeOf([&] { RunLargeTransaction(); }), 0);
    layer->Heal();
    EXPECT_EQ(ReadBytes(fDir.file("members.dat")), data);
    EXPECT_EQ(ReadBytes(fDir.file("members.idx")), index);
    fCursor->CancelRecord();
    fDatabase->Rollback();
    EXPECT_EQ(fDatabase->Journal().SpilledBytes(), 0);
    fExpected = before;
    ExpectRecords("rolled back");
  }
  ExpectVerifies("after the failed spills");
  // The table takes the whole transaction once the disk has room again.
  fDatabase->StartTransaction({"members"});
  RunLargeTransaction();
  fDatabase->Commit(false, true);
  ExpectRecords("committed");
  ExpectVerifies("committed after the failed spills");
}

TEST_F(TransactionSpillTest, AChangeWhoseSpillWriteFailedLeavesNothingAndTheOthersCommit) {
  // The disk is full for one spill write while a transaction spills all the
  // time, the nth from the first change on: the append, post or delete that
  // raised left nothing, and the caller goes on and commits every other
  // change whole. An append in physical order (as the SQL layer's cursors
  // append) finds its place again by reading the record back.
  const std::shared_ptr<TFaultFileLayer> layer = UseFaultLayer();
  enum TChange { cAppendPhysical, cAppendIndexed, cPost, cDelete };
  constexpr int kBatch = 400;
  constexpr int kWrites = 8;
  int next = kOld + 1;
  for (const TChange change : {cAppendPhysical, cAppendIndexed, cPost, cDelete}) {
    for (int write = 1; write <= kWrites; ++write) {
      SCOPED_TRACE(Named("change ", change) + Named(", write ", write));
      fDatabase->StartTransaction({"members"});
      // Enough records that the caches spill before the changes start.
      const int first = next;
      for (; next < first + kBatch; ++next) Append(next, 1);
      ASSERT_GT(fDatabase->Journal().SpilledBytes(), 0);
      layer->FailWrite(write, TFaultFileLayer::wfDiskFull);
      std::vector<int> failed;
      const auto attempt = [&](int seq, const std::function<void()>& body) {
        try {
          body();
        } catch (const std::exception&) {
          failed.push_back(seq);
          fCursor->CancelRecord();
        }
      };
      // A post or delete finds its record first (a read that may spill too).
      std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
      const auto found = [&](int seq) {
        const bool there = Find(seq, record);
        EXPECT_TRUE(there) << seq;
        if (there) fCursor->GetCurrentRecord(record.data(), true);
        return there;
      };
      switch (change) {
        case cAppendPhysical:
        case cAppendIndexed:
          if (change == cAppendPhysical) fCursor->SetActiveIndex(TDataCursor::kPhysicalOrder);
          else fCursor->SetIndexName("BySeq");
          for (; next < first + 2 * kBatch; ++next) attempt(next, [&] { Append(next, 1); });
          break;
        case cPost:
          for (int seq = first; seq < next; ++seq) attempt(seq, [&] {
              if (!found(seq)) return;
              SetInt(*fCursor, record, 3, ValueOf(seq, 2));
              fCursor->ModifyRecord(record.data());
              fExpected[seq] = ValueOf(seq, 2);
            });
          break;
        case cDelete:
          for (int seq = first; seq < next; seq += 2) attempt(seq, [&] {
              if (!found(seq)) return;
              fCursor->DeleteRecord(record.data());
              fExpected.erase(seq);
            });
          break;
      }
      layer->Heal();
      EXPECT_EQ(failed.size(), 1u);
      ExpectRecords("in the transaction");
      fDatabase->Commit(false, true);
      ExpectRecords("committed");
      for (int seq : failed) {
        EXPECT_EQ(Find(seq, record), fExpected.count(seq) == 1) << seq;
        if (fExpected.count(seq) == 1) {
          EXPECT_EQ(GetInt(*fCursor, record.data(), 3), fExpected[seq]) << seq;
        }
      }
    }
  }
  ExpectVerifies("after the failed changes");
}

TEST_F(TransactionSpillTest, ACompressedIndexWhoseLeavesUnpackBeyondAPageKeepsItsCacheWithinTheLimit) {
  // Keys of 200 bytes that share all but a few: a compressed leaf holds some
  // hundreds of them in its page and unpacks each to the whole key, so its
  // image in memory is many pages. The caches count those bytes, not pages.
  constexpr std::int64_t kCompressedLimit = 512 * 1024;
  constexpr int kRows = 12000;
  TTableSpec spec;
  spec.Fields = Numbered({Field("Seq", dtInteger), Field("Text", dtString, 200)});
  TIndexDescriptor byText = Index("ByText", {2}, true);
  byText.SetCompression(3);
  spec.Add(byText);
  Create("notes", spec);
  TDataCursor* notes = Open("notes");
  fEngine.TransactionMemoryLimit = kCompressedLimit;
  const auto textOf = [](int seq) {
    const std::uint32_t scrambled = static_cast<std::uint32_t>(seq) * 2654435761u % 100000000u;
    return "note-shared-part-" + std::to_string(100000000u + scrambled);
  };
  fDatabase->StartTransaction({"notes"});
  TDataTable* table = fDatabase->FindTable("notes");
  std::vector<std::uint8_t> record = notes->NewRecordBuffer();
  std::int64_t mostIndexBytes = 0;
  for (int seq = 1; seq <= kRows; ++seq) {
    notes->InitRecord(record.data());
    SetInt(*notes, record, 1, seq);
    SetText(*notes, record, 2, textOf(seq));
    notes->AppendRecord(record.data());
    mostIndexBytes = std::max(mostIndexBytes, table->IndexFile().CachedBytes());
    ASSERT_LE(table->DataFile().CachedBytes(), kCompressedLimit / 8 + 4096) << seq;
  }
  // Unpacked, the leaves would take about five times the limit.
  EXPECT_GT(fDatabase->Journal().SpilledBytes(), 0);
  EXPECT_LE(mostIndexBytes, kCompressedLimit + kCompressedLimit / 2);
  fDatabase->Commit(false, true);
  // Every key is there once, in order, and each finds its record.
  notes->SetIndexName("ByText");
  notes->SetToBegin();
  std::vector<std::string> texts;
  while (notes->GetNextRecord(record.data()) == 0) {
    texts.push_back(GetText(*notes, record.data(), 2));
    ASSERT_EQ(texts.back(), textOf(GetInt(*notes, record.data(), 1)));
  }
  EXPECT_EQ(texts.size(), static_cast<std::size_t>(kRows));
  EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end());
  ExpectTableVerifies("notes", "committed");
}

TEST_F(TransactionSpillTest, TheSpillFileGivesBackTheNewestImageOfEveryUnitWhateverItsSizeAndPlace) {
  TDataJournal& journal = fDatabase->Journal();
  struct TCase {
    const char* name;
    std::int64_t unit;
    std::int64_t first;  // offset of unit 0
    // Each spill call: its first unit and its count of consecutive units.
    std::vector<std::pair<std::int64_t, std::int64_t>> spills;
    std::int64_t secondUnit = 0;  // units of another size spilled after them (0: none)
  };
  const TCase cases[] = {
      {"pages", 4096, 0x6200, {{1, 3}, {7, 1}, {5, 1}, {100, 2}, {2, 1}, {7, 1}, {3, 4}, {0, 1}}},
      {"records", 170, 1280, {{1, 3}, {7, 1}, {5, 1}, {100, 2}, {2, 1}, {7, 1}, {3, 4}, {0, 1}}},
      {"pages, one far into the file", 4096, 0x6200, {{1, 3}, {1000000, 1}, {5, 2}, {1, 1}, {1000000, 1}}},
      {"pages, then blocks of half the size", 4096, 0, {{1, 3}, {6, 1}, {2, 1}}, 2048},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEngineFile file;
    std::map<std::int64_t, std::vector<std::uint8_t>> newest;  // by offset
    std::uint8_t stamp = 0;
    const auto spill = [&](std::int64_t unit, std::int64_t offset, std::int64_t count) {
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(unit * count));
      for (std::int64_t k = 0; k < count; ++k) {
        std::fill_n(bytes.begin() + k * unit, unit, ++stamp);
        newest[offset + k * unit].assign(bytes.begin() + k * unit, bytes.begin() + (k + 1) * unit);
      }
      journal.Spill(file, offset, bytes.data(), unit * count, unit);
    };
    for (const auto& [number, count] : c.spills) spill(c.unit, c.first + number * c.unit, count);
    if (c.secondUnit > 0) spill(c.secondUnit, c.first + 20 * c.unit, 3);
    const auto expectNewest = [&](const std::string& when) {
      std::vector<std::uint8_t> read;
      for (const auto& [offset, image] : newest) {
        read.assign(image.size(), 0);
        ASSERT_TRUE(journal.ReadSpilled(file, offset, read.data(), static_cast<std::int64_t>(read.size())))
            << when << ", offset " << offset;
        EXPECT_EQ(read, image) << when << ", offset " << offset;
      }
      // Units never spilled, and offsets between units, are not found.
      read.assign(static_cast<std::size_t>(c.unit), 0);
      for (const std::int64_t offset : {c.first + 4 * c.unit + 1, c.first + 50 * c.unit, c.first + 102 * c.unit,
                                        c.first + 2000000 * c.unit, c.first - c.unit})
        if (newest.count(offset) == 0) {
          EXPECT_FALSE(journal.ReadSpilled(file, offset, read.data(), c.unit)) << when << ", offset " << offset;
        }
    };
    expectNewest("spilled");
    // A unit of work that takes the units and is dropped gives them back.
    journal.Begin();
    journal.TakeSpilled(file);
    EXPECT_FALSE(journal.HasSpilled(file));
    journal.Abandon();
    EXPECT_TRUE(journal.HasSpilled(file));
    expectNewest("given back");
    spill(c.unit, c.first + 2 * c.unit, 2);
    expectNewest("given back and spilled again");
    journal.DropSpilled(file);
    EXPECT_FALSE(journal.HasSpilled(file));
  }
  EXPECT_EQ(journal.SpilledBytes(), 0);
}

TEST_F(TransactionSpillTest, ACacheKeptAfterACommitStaysWithinTheLimitAndHoldsOnlyWhatWasCommitted) {
  // A limit whose data share holds the transaction's records: the caches
  // grow in it and keep that growth for the next transaction.
  constexpr std::int64_t kKeepingLimit = std::int64_t(8) << 20;
  const std::shared_ptr<TFaultFileLayer> layer = UseFaultLayer();
  fEngine.TransactionMemoryLimit = kKeepingLimit;
  fDatabase->StartTransaction({"members"});
  RunLargeTransaction();
  fDatabase->Commit(false, true);
  const TDataFile& data = fDatabase->FindTable("members")->DataFile();
  EXPECT_GT(data.BufferCount(), data.MaxBufferCount());
  EXPECT_LE(data.CachedBytes(), kKeepingLimit / 8);
  EXPECT_GT(fDatabase->Journal().CacheGrowth(), 0);
  EXPECT_LE(fDatabase->Journal().CacheGrowth(), kKeepingLimit / 2);
  ExpectRecords("committed");
  const std::map<int, int> committed = fExpected;
  struct TCase {
    const char* what;
    int failingWrite;  // the write of the commit that fails; 0: rolled back instead
  };
  const TCase cases[] = {{"rolled back", 0}, {"a commit whose first write fails", 1}, {"rolled back again", 0}};
  int round = 3;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    fDatabase->StartTransaction({"members"});
    std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
    for (const auto& [seq, value] : committed) {
      ASSERT_TRUE(Find(seq, record)) << seq;
      fCursor->GetCurrentRecord(record.data(), true);
      SetInt(*fCursor, record, 3, ValueOf(seq, round));
      fCursor->ModifyRecord(record.data());
    }
    ++round;
    if (c.failingWrite == 0) {
      fDatabase->Rollback();
    } else {
      layer->FailWrite(c.failingWrite);
      EXPECT_NE(CodeOf([&] { fDatabase->Commit(false, true); }), 0);
      layer->Heal();
    }
    fExpected = committed;
    ExpectRecords(c.what);
  }
  ExpectVerifies("after the rollbacks");
}
