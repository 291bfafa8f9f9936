// The cache hands the journal the blocks its changed units were saved into,
// and the journal keeps them instead of copies: what each commit writes into
// the journal is exactly what it then writes into the table files, whether
// the unit keeps its bytes in memory or parks them in the spill file.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tableengine/storage/Crc32.h"
#include "tableengine/storage/DataJournal.h"
#include "tableengine/storage/OSFileLayer.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

// The system's files, keeping the image of every journal unit written:
// what the journal held when it was cleared or emptied.
class TJournalRecorder : public TOSFileLayer {
public:
  explicit TJournalRecorder(std::string journalName) : fJournalName(std::move(journalName)) {}

  std::int32_t Open(const std::string& name, bool readOnly, bool exclusive, bool temporary, bool hidden) override {
    return Note(TOSFileLayer::Open(name, readOnly, exclusive, temporary, hidden), name);
  }
  std::int32_t Create(const std::string& name, bool temporary, bool hidden, bool createNew) override {
    return Note(TOSFileLayer::Create(name, temporary, hidden, createNew), name);
  }
  std::int32_t WriteAt(std::int32_t handle, std::int64_t offset, const void* buffer, std::int32_t count) override {
    if (IsJournal(handle) && HoldsUnit() && (offset == 0 || offset + count == std::int64_t(fImage.size())))
      fUnits.push_back(fImage);
    const std::int32_t written = TOSFileLayer::WriteAt(handle, offset, buffer, count);
    if (IsJournal(handle) && written > 0) {
      if (fImage.size() < std::size_t(offset + written)) fImage.resize(std::size_t(offset + written));
      std::memcpy(fImage.data() + offset, buffer, std::size_t(written));
    }
    return written;
  }
  bool TruncateAt(std::int32_t handle, std::int64_t size) override {
    if (IsJournal(handle)) {
      ++fJournalCuts;
      if (size == 0 && HoldsUnit()) fUnits.push_back(fImage);
      if (fImage.size() > std::size_t(size)) fImage.resize(std::size_t(size));
    }
    return TOSFileLayer::TruncateAt(handle, size);
  }

  bool Flush(std::int32_t handle) override {
    const bool done = TOSFileLayer::Flush(handle);
    const auto name = fNames.find(handle);
    if (done && name != fNames.end()) {
      if (!IsJournal(handle)) {
        const TBytes bytes = FileBytes(name->second);
        fSynced[name->second].assign(bytes.begin(), bytes.end());
      } else if (HoldsUnit()) {
        fSyncedAtMark = fSynced;
      }
    }
    return done;
  }

  std::vector<std::string> fUnits;  // the images of the units, in order
  int fJournalCuts = 0;
  std::map<std::string, std::string> fSynced;        // by name: a file's bytes as of its last sync
  std::map<std::string, std::string> fSyncedAtMark;  // fSynced as the journal's last sync found it

private:
  // Whether the journal's image is a whole unit, head to mark.
  bool HoldsUnit() const {
    if (fImage.size() < 24 || fImage.compare(0, 8, "QVT-JRN1") != 0 || fImage.compare(fImage.size() - 4, 4, "DONE") != 0)
      return false;
    std::uint64_t records = 0;
    for (int i = 0; i < 8; ++i) records |= std::uint64_t(std::uint8_t(fImage[fImage.size() - 16 + std::size_t(i)])) << (8 * i);
    return records == fImage.size() - 24;
  }
  std::int32_t Note(std::int32_t handle, const std::string& name) {
    if (handle >= 0) fNames[handle] = name;
    return handle;
  }
  bool IsJournal(std::int32_t handle) const {
    const auto name = fNames.find(handle);
    return name != fNames.end() && name->second.size() >= fJournalName.size() &&
           name->second.compare(name->second.size() - fJournalName.size(), fJournalName.size(), fJournalName) == 0;
  }

  std::string fJournalName;
  std::map<std::int32_t, std::string> fNames;  // by handle, as last opened
  std::string fImage;
};

std::uint64_t LittleEndian(const std::string& bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value |= std::uint64_t(std::uint8_t(bytes[at + std::size_t(i)])) << (8 * i);
  return value;
}

void PutFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string FileText(const std::string& name) {
  const TBytes bytes = FileBytes(name);
  return std::string(bytes.begin(), bytes.end());
}

class JournalBlocksTest : public TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    fEngine.Files(false).SetFileLayer(fRecorder);
  }
  void TearDown() override {
    fEngine.TransactionMemoryLimit = std::int64_t(64) << 20;
    TableTest::TearDown();
  }

  // Opens the file at path with its writes collected by journal.
  void OpenCollected(TEngineFile& file, const std::string& path, TDataJournal& journal) {
    file.SetEngine(&fEngine);
    file.SetFileName(path);
    file.Open();
    file.SetCollector(&journal);
  }
  // The files of the folder that units write, by plain name.
  std::map<std::string, std::string> TableFiles() const {
    std::map<std::string, std::string> files;
    for (const char* name : {"t.dat", "t.idx", "t.blb"}) {
      const TBytes bytes = FileBytes(fDir.file(name));
      files[name] = std::string(bytes.begin(), bytes.end());
    }
    return files;
  }
  // Checks the journal image of a unit (its head, its mark, its CRC-32),
  // puts its records into the files as they were before it and answers
  // the bytes of its write records whose data are longer than one unit.
  static std::int64_t ApplyUnit(const std::string& unit, std::map<std::string, std::string>& files) {
    EXPECT_GE(unit.size(), 8u + 16u);
    if (unit.size() < 24) return 0;
    EXPECT_EQ(unit.substr(0, 8), "QVT-JRN1");
    EXPECT_EQ(unit.substr(unit.size() - 4), "DONE");
    const std::size_t mark = unit.size() - 16;
    EXPECT_EQ(LittleEndian(unit, mark, 8), mark - 8) << "the records' size";
    EXPECT_EQ(LittleEndian(unit, mark + 8, 4), Crc32(0, unit.data(), mark + 8));
    std::int64_t longBytes = 0;
    for (std::size_t at = 8; at < mark;) {
      const auto kind = std::uint8_t(unit[at]);
      const auto nameLength = std::size_t(std::uint8_t(unit[at + 1]));
      const std::string name = unit.substr(at + 2, nameLength);
      const auto offset = std::size_t(LittleEndian(unit, at + 2 + nameLength, 8));
      const auto count = std::size_t(LittleEndian(unit, at + 2 + nameLength + 8, 4));
      at += 2 + nameLength + 12;
      EXPECT_TRUE(kind == 1 || kind == 2) << "a write or a cut";
      EXPECT_TRUE(files.count(name)) << name;
      std::string& file = files[name];
      if (kind == 2) {
        file.resize(offset);
        continue;
      }
      if (file.size() < offset + count) file.resize(offset + count);
      file.replace(offset, count, unit, at, count);
      if (count > 1000) longBytes += std::int64_t(count);
      at += count;
    }
    return longBytes;
  }

  std::shared_ptr<TJournalRecorder> fRecorder = std::make_shared<TJournalRecorder>("qvt_journal.jnl");
};

// Commits of many records in runs, inside a transaction and out, with the
// bytes kept in memory and parked: each unit's journal describes the files
// it leaves, and the records read back as written.
TEST_F(JournalBlocksTest, EachCommitJournalsTheBytesItWritesIntoTheTables) {
  MakeTable("t");
  TDataSession session(&fEngine);
  TDataDirectory* directory = OpenDirectory(session);
  TDataTable* table = directory->OpenTable("t", "", false, false, false, false, false, false);
  std::map<std::int32_t, std::string> expected;
  const auto change = [&](std::int32_t first, std::int32_t last, const std::string& text) {
    for (std::int32_t n = first; n <= last; ++n) {
      const std::string value = text + std::to_string(n);
      SetRecordText(*table, n, value);
      expected[n] = value;
    }
  };
  struct TCommit {
    const char* name;
    bool transaction;
    std::int64_t memoryLimit;  // of the engine: a small one parks the unit's bytes
    std::function<void()> changes;
  };
  const TCommit commits[] = {
      {"records appended in a transaction", true, std::int64_t(64) << 20, [&] { change(1, 400, "a"); }},
      {"three runs changed and records appended", true, std::int64_t(64) << 20,
       [&] {
         change(5, 120, "b");
         change(200, 260, "c");
         change(399, 399, "d");
         change(401, 450, "e");
       }},
      {"runs changed outside a transaction", false, std::int64_t(64) << 20,
       [&] {
         change(30, 90, "f");
         change(300, 350, "g");
       }},
      {"runs changed with the bytes parked", false, 64,
       [&] {
         change(1, 70, "h");
         change(100, 180, "i");
       }},
  };
  for (const TCommit& commit : commits) {
    SCOPED_TRACE(commit.name);
    fEngine.TransactionMemoryLimit = commit.memoryLimit;
    std::map<std::string, std::string> files = TableFiles();
    const std::size_t units = fRecorder->fUnits.size();
    if (commit.transaction) {
      table->StartTableTransaction(false);
      commit.changes();
      table->CommitTableTransaction(false, true);
    } else {
      WriteLocked(*table, commit.changes);
    }
    ASSERT_EQ(fRecorder->fUnits.size(), units + 1) << "one unit";
    EXPECT_GT(ApplyUnit(fRecorder->fUnits.back(), files), 40 * 32) << "runs of many records";
    EXPECT_EQ(files, TableFiles()) << "the journal describes what the commit wrote";
    for (const auto& [n, text] : expected) ASSERT_EQ(RecordText(*table, n), text) << n;
  }
  directory->CloseTable(table, true, false, false, false);
  TDataSession again(&fEngine);
  TDataDirectory* reopenedDirectory = OpenDirectory(again);
  TDataTable* reopened = reopenedDirectory->OpenTable("t", "", false, false, false, false, false, false);
  for (const auto& [n, text] : expected) ASSERT_EQ(RecordText(*reopened, n), text) << n;
  reopenedDirectory->CloseTable(reopened, true, false, false, false);
}

// A unit's long writes go into the journal as the bytes that differ from
// the file's, whole where that could lose a byte (bytes another write of
// the unit overlaps, a file the unit cuts, bytes past the file's end): its
// journal, replayed over the file as the unit found it or as it left it,
// gives the bytes the unit wrote, and the few changes of a long write make
// a short journal.
TEST_F(JournalBlocksTest, AUnitJournalsTheBytesItChangesAndReplaysToWhatItWrote) {
  constexpr std::int64_t kOld = 600 << 10;
  std::string old(static_cast<std::size_t>(kOld), '\0');
  for (std::size_t k = 0; k < old.size(); ++k) old[k] = static_cast<char>('a' + k % 23);
  const auto changedEvery = [&](std::int64_t offset, std::int64_t count, std::int64_t step) {
    std::string bytes = old.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < bytes.size(); k += static_cast<std::size_t>(step)) bytes[k] = '#';
    return bytes;
  };
  // Changes of 1 to 40 bytes, 1 to 100 bytes apart: runs both sides of
  // every length of gap a record's fixed part makes worth leaving in.
  const auto scattered = [&](std::int64_t offset, std::int64_t count) {
    std::string bytes = old.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
    std::uint32_t random = 12345;
    const auto next = [&](std::uint32_t range) {
      random = random * 1103515245u + 12345u;
      return (random >> 16) % range;
    };
    for (std::size_t k = next(100); k < bytes.size(); k += 1 + next(100))
      for (std::size_t end = std::min(bytes.size(), k + 1 + next(40)); k < end; ++k)
        bytes[k] = static_cast<char>(~bytes[k]);
    return bytes;
  };
  struct TStep {
    std::int64_t offset;
    std::string bytes;  // empty: a cut at offset
  };
  struct TCase {
    const char* name;
    std::vector<TStep> steps;
    std::size_t journalAtMost;  // bytes of the unit's journal
  };
  const TCase cases[] = {
      {"a long write changing a byte a record", {{4096, changedEvery(4096, 300 << 10, 192)}}, 64 << 10},
      {"a long write of scattered changes", {{1000, scattered(1000, 400 << 10)}}, 400 << 10},
      {"a long write of the file's own bytes", {{8192, old.substr(8192, 100 << 10)}}, 64},
      {"a long write reaching past the file's end",
       {{kOld - (50 << 10), old.substr(old.size() - (50 << 10)) + std::string(100 << 10, 'z')}},
       (100 << 10) + 256},
      {"a later write putting the file's bytes back over an earlier one",
       {{0, std::string(64 << 10, 'x')}, {32 << 10, old.substr(32 << 10, 64 << 10)}},
       std::size_t(1) << 30},
      {"a cut, then the file's old bytes written again", {{0, ""}, {0, old.substr(0, 64 << 10)}},
       std::size_t(1) << 30},
  };
  const std::string path = fDir.file("units.bin");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile(path, old);
    std::string expected = old;
    for (const TStep& step : c.steps) {
      const auto at = static_cast<std::size_t>(step.offset);
      if (step.bytes.empty()) {
        expected.resize(at);
        continue;
      }
      if (expected.size() < at + step.bytes.size()) expected.resize(at + step.bytes.size());
      expected.replace(at, step.bytes.size(), step.bytes);
    }
    const std::size_t units = fRecorder->fUnits.size();
    {
      TDataSession session(&fEngine);
      TDataJournal& journal = OpenDirectory(session)->Journal();
      TEngineFile file;
      OpenCollected(file, path, journal);
      journal.Begin();
      for (const TStep& step : c.steps) {
        file.Seek(step.offset);
        file.Write(step.bytes.data(), static_cast<std::int64_t>(step.bytes.size()));
      }
      journal.Commit(true);
      file.SetCollector(nullptr);
      file.Close();
    }
    EXPECT_EQ(FileText(path), expected) << "the commit's writes";
    ASSERT_EQ(fRecorder->fUnits.size(), units + 1) << "one unit";
    const std::string unit = fRecorder->fUnits.back();
    EXPECT_LE(unit.size(), c.journalAtMost);
    // The journal as a writer that died past its mark leaves it, over the
    // file as the unit found it and as it left it.
    for (const bool before : {true, false}) {
      SCOPED_TRACE(before ? "replayed over the file before the unit" : "replayed over the file after it");
      PutFile(path, before ? old : expected);
      PutFile(fDir.file("qvt_journal.jnl"), unit);
      {
        TDataSession session(&fEngine);
        OpenDirectory(session);
      }
      EXPECT_EQ(FileText(path), expected);
      EXPECT_EQ(std::filesystem::file_size(fDir.file("qvt_journal.jnl")), 0u);
    }
  }
}

// A long write's record runs are its changed bytes, two changes in one run
// when fewer equal bytes than a record's fixed part lie between them, and
// alone otherwise: wherever the changes fall against the steps and the
// pieces the compare reads the file in.
TEST_F(JournalBlocksTest, ALongWriteJournalsEachRunOfChangesAsItsOwnRecordUnlessTheyAreCloserThanARecord) {
  constexpr std::int64_t kSize = 700 << 10, kAt = 1000, kCount = 600 << 10;
  const std::string name = "runs.bin";
  const auto gap = static_cast<std::int64_t>(2 + name.size() + 8 + 4);
  std::string old(static_cast<std::size_t>(kSize), '\0');
  for (std::size_t k = 0; k < old.size(); ++k) old[k] = static_cast<char>('a' + k % 23);
  // Changed bytes, as offsets into the write: pairs a gap and one less
  // apart, across the edges of 64-byte steps, and across the 256 KiB
  // pieces (at 262144 into the write) the file is compared in.
  std::vector<std::int64_t> changed;
  const auto change = [&](std::int64_t first, std::int64_t count) {
    for (std::int64_t k = first; k < first + count; ++k) changed.push_back(k);
  };
  change(0, 1);
  change(1 + gap - 1, 3);  // gap - 1 equal bytes: joins the one before
  change(500, 1);
  change(501 + gap, 1);  // gap equal bytes: a record of its own
  change(1024 - 3, 6);  // across the edges of 64-byte steps of the write's bytes
  change(4096 - 1, 2);
  for (std::int64_t k = 10000; k < 10000 + 192 * 40; k += 192) change(k, 1 + k % 17);
  change(262144 - 5, 10);
  change(262144 + 5 + gap - 1, 1);
  change(2 * 262144 - 1, 1);
  change(2 * 262144 + gap - 1, 1);
  change(kCount - 1, 1);
  std::string bytes = old.substr(static_cast<std::size_t>(kAt), static_cast<std::size_t>(kCount));
  for (const std::int64_t k : changed) bytes[static_cast<std::size_t>(k)] = static_cast<char>(~bytes[static_cast<std::size_t>(k)]);
  // The expected records: [offset, end) in the file.
  std::vector<std::pair<std::int64_t, std::int64_t>> expected;
  for (const std::int64_t k : changed) {
    if (!expected.empty() && kAt + k - expected.back().second < gap)
      expected.back().second = kAt + k + 1;
    else
      expected.emplace_back(kAt + k, kAt + k + 1);
  }
  const std::string path = fDir.file(name);
  PutFile(path, old);
  {
    TDataSession session(&fEngine);
    TDataJournal& journal = OpenDirectory(session)->Journal();
    TEngineFile file;
    OpenCollected(file, path, journal);
    journal.Begin();
    file.Seek(kAt);
    file.Write(bytes.data(), kCount);
    journal.Commit(true);
    file.SetCollector(nullptr);
    file.Close();
  }
  std::string expectedFile = old;
  expectedFile.replace(static_cast<std::size_t>(kAt), bytes.size(), bytes);
  ASSERT_TRUE(FileText(path) == expectedFile) << "the commit's writes";
  ASSERT_FALSE(fRecorder->fUnits.empty());
  const std::string unit = fRecorder->fUnits.back();
  std::vector<std::pair<std::int64_t, std::int64_t>> records;
  for (std::size_t at = 8; at + 16 < unit.size();) {
    const auto nameLength = std::size_t(std::uint8_t(unit[at + 1]));
    EXPECT_EQ(unit.substr(at + 2, nameLength), name);
    const auto offset = static_cast<std::int64_t>(LittleEndian(unit, at + 2 + nameLength, 8));
    const auto count = static_cast<std::int64_t>(LittleEndian(unit, at + 2 + nameLength + 8, 4));
    EXPECT_EQ(unit.compare(at + 2 + nameLength + 12, std::size_t(count), expectedFile, std::size_t(offset),
                           std::size_t(count)),
              0)
        << "the bytes of the record at " << offset;
    records.emplace_back(offset, offset + count);
    at += 2 + nameLength + 12 + std::size_t(count);
  }
  EXPECT_EQ(records, expected);
}

// The bytes a long write leaves out of the journal, as the file's own, are
// on the disk before the journal is, though an earlier unit put them there
// without a sync: a power cut between the journal's sync and the table's
// leaves the bytes the unit wrote, not half of them over the old ones.
TEST_F(JournalBlocksTest, BytesLeftOutOfTheJournalAreOnTheDiskBeforeIt) {
  constexpr std::size_t kSize = 400 << 10, kAt = 4096, kCount = 300 << 10;
  std::string old(kSize, '\0');
  for (std::size_t k = 0; k < old.size(); ++k) old[k] = static_cast<char>('a' + k % 23);
  std::string first = old;
  for (std::size_t k = kAt; k < kAt + kCount; ++k) first[k] = static_cast<char>('A' + k % 19);
  std::string second = first;
  for (std::size_t k = kAt; k < kAt + kCount; k += 192) second[k] = '#';
  const std::string path = fDir.file("settled.bin");
  PutFile(path, old);
  fRecorder->fSynced[path] = old;
  {
    TDataSession session(&fEngine);
    TDataJournal& journal = OpenDirectory(session)->Journal();
    TEngineFile file;
    OpenCollected(file, path, journal);
    for (const std::string* image : {&first, &second}) {
      journal.Begin();
      file.Seek(static_cast<std::int64_t>(kAt));
      file.Write(image->data() + kAt, static_cast<std::int64_t>(kCount));
      journal.Commit(image == &second);
    }
    file.SetCollector(nullptr);
    file.Close();
  }
  ASSERT_TRUE(FileText(path) == second) << "the commit's writes";
  ASSERT_EQ(fRecorder->fSyncedAtMark.count(path), 1u);
  const std::string unit = fRecorder->fUnits.back();
  EXPECT_LT(unit.size(), std::size_t(64) << 10) << "the second unit journals its changes alone";
  // The power cut: the files as their last syncs left them when the journal's was done.
  PutFile(path, fRecorder->fSyncedAtMark[path]);
  PutFile(fDir.file("qvt_journal.jnl"), unit);
  {
    TDataSession session(&fEngine);
    OpenDirectory(session);
  }
  EXPECT_TRUE(FileText(path) == second) << "the replayed journal leaves the bytes the unit wrote";
}

// A done unit leaves its journal cleared in place, at the unit's length,
// and a later, shorter unit cuts it to its own: no reader replays a cleared
// journal, nor one whose head a unit written over it put back before it
// died, whose bytes past that head are the cleared unit's own.
TEST_F(JournalBlocksTest, AClearedJournalHoldsNothingPendingAndNeverCompletesAUnitWrittenOverIt) {
  const std::string path = fDir.file("cleared.bin");
  const std::string journalPath = fDir.file("qvt_journal.jnl");
  const std::string old(200 << 10, 'a');
  const std::string longBytes(150 << 10, 'L');
  const std::string shortBytes(3000, 'S');
  std::string afterLong = old, afterShort;
  afterLong.replace(0, longBytes.size(), longBytes);
  afterShort = afterLong;
  afterShort.replace(10000, shortBytes.size(), shortBytes);
  PutFile(path, old);
  std::string clearedLong, clearedShort, shortUnit;
  {
    TDataSession session(&fEngine);
    TDataJournal& journal = OpenDirectory(session)->Journal();
    TEngineFile file;
    OpenCollected(file, path, journal);
    struct TStep {
      std::int64_t offset;
      const std::string* bytes;
      std::string* cleared;
    };
    for (const TStep& step : {TStep{0, &longBytes, &clearedLong}, TStep{10000, &shortBytes, &clearedShort}}) {
      const std::size_t units = fRecorder->fUnits.size();
      journal.Begin();
      file.Seek(step.offset);
      file.Write(step.bytes->data(), static_cast<std::int64_t>(step.bytes->size()));
      journal.Commit(true);
      ASSERT_EQ(fRecorder->fUnits.size(), units + 1) << "one whole unit";
      const std::string& unit = fRecorder->fUnits.back();
      *step.cleared = FileText(journalPath);
      ASSERT_EQ(step.cleared->size(), unit.size()) << "the journal ends where its unit does";
      EXPECT_EQ(step.cleared->substr(0, 8), "QVT-JRN0");
      EXPECT_EQ(step.cleared->substr(step.cleared->size() - 4), "NONE");
      EXPECT_EQ(step.cleared->substr(8, unit.size() - 12), unit.substr(8, unit.size() - 12));
    }
    shortUnit = fRecorder->fUnits.back();
    EXPECT_LT(shortUnit.size(), clearedLong.size());
    file.SetCollector(nullptr);
    file.Close();
  }
  EXPECT_EQ(FileText(path), afterShort);
  EXPECT_EQ(std::filesystem::file_size(journalPath), 0u) << "emptied when the folder closes";
  // The table file as writes outside the journal may have left it since.
  const std::string outside(200 << 10, 'o');
  std::string afterShortOverOutside = outside;
  afterShortOverOutside.replace(10000, shortBytes.size(), shortBytes);
  std::string headAgain = clearedLong;
  headAgain.replace(0, 8, "QVT-JRN1");
  struct TCase {
    const char* name;
    std::string journal;
    std::string expected;  // the table file after the next open
  };
  const TCase cases[] = {
      {"the cleared journal the last unit left", clearedShort, outside},
      {"a longer cleared journal", clearedLong, outside},
      {"a longer cleared journal whose head a unit wrote again", headAgain, outside},
      {"a journal of another head", "QVT-XXXX" + shortUnit.substr(8), outside},
      {"a unit written over a longer cleared journal and cut to its end", shortUnit, afterShortOverOutside},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile(path, outside);
    PutFile(journalPath, c.journal);
    {
      TDataSession session(&fEngine);
      OpenDirectory(session);
    }
    EXPECT_TRUE(FileText(path) == c.expected);
    EXPECT_EQ(std::filesystem::file_size(journalPath), 0u);
  }
}

// A unit shorter than the cleared journal it is written over ends where
// the journal does, or a few bytes past it, instead of cutting it, unless
// it is far shorter: every unit's journal is whole, and replays over the
// file as the unit found it or left it to what the unit wrote.
TEST_F(JournalBlocksTest, AShorterUnitIsPaddedToTheJournalsEndAndReplaysToWhatItWrote) {
  const std::string path = fDir.file("padded.bin");
  const std::string journalPath = fDir.file("qvt_journal.jnl");
  // Units of short writes, each whole in the journal: 8 bytes of head, a
  // record of 2 + 10 + 12 bytes and its bytes each, and 16 bytes of mark.
  struct TCase {
    const char* name;
    std::vector<std::size_t> counts;  // the unit's writes, 20,000 bytes apart
    std::size_t journal;               // the cleared journal's length after it
    bool cut;
  };
  const TCase cases[] = {
      {"a first unit", {10000}, 10048, false},
      {"a unit as long", {9000, 976}, 10048, false},
      {"a unit 3 bytes shorter: one record past the end", {9997}, 10070, false},
      {"a unit 88 bytes shorter: three records to the end", {9900, 10}, 10070, false},
      {"a unit 47 bytes shorter with a last write of a byte: two records past the end", {9950, 1}, 10073, false},
      {"a unit 4025 bytes shorter", {6000}, 10073, false},
      {"a unit of a byte", {1}, 10074, false},
      {"a longer unit", std::vector<std::size_t>(8, 10000), 80216, false},
      {"a unit far shorter", {100}, 148, true},
  };
  std::string content(200 << 10, 'a');
  PutFile(path, content);
  std::string cleared;  // the journal as the last commit left it
  char fill = 'A';
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = content;
    {
      TDataSession session(&fEngine);
      TDataJournal& journal = OpenDirectory(session)->Journal();
      PutFile(journalPath, cleared);
      TEngineFile file;
      OpenCollected(file, path, journal);
      const std::size_t units = fRecorder->fUnits.size();
      const int cuts = fRecorder->fJournalCuts;
      journal.Begin();
      for (std::size_t k = 0; k < c.counts.size(); ++k) {
        const std::string bytes(c.counts[k], fill++);
        content.replace(k * 20000, bytes.size(), bytes);
        file.Seek(static_cast<std::int64_t>(k * 20000));
        file.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
      }
      journal.Commit(true);
      EXPECT_EQ(fRecorder->fJournalCuts > cuts, c.cut);
      ASSERT_EQ(fRecorder->fUnits.size(), units + 1) << "one whole unit";
      cleared = FileText(journalPath);
      EXPECT_EQ(cleared.size(), c.journal);
      EXPECT_EQ(fRecorder->fUnits.back().size(), c.journal) << "the journal ends where its unit does";
      file.SetCollector(nullptr);
      file.Close();
    }
    EXPECT_TRUE(FileText(path) == content) << "the commit's writes";
    const std::string unit = fRecorder->fUnits.back();
    std::map<std::string, std::string> replayed{{"padded.bin", before}};
    ApplyUnit(unit, replayed);
    EXPECT_TRUE(replayed["padded.bin"] == content) << "the unit's records";
    // The journal as a writer that died past its mark leaves it.
    for (const std::string* start : std::initializer_list<const std::string*>{&before, &content}) {
      SCOPED_TRACE(start == &before ? "replayed over the file before the unit" : "replayed over the file after it");
      PutFile(path, *start);
      PutFile(journalPath, unit);
      {
        TDataSession session(&fEngine);
        OpenDirectory(session);
      }
      EXPECT_TRUE(FileText(path) == content);
      EXPECT_EQ(std::filesystem::file_size(journalPath), 0u);
    }
  }
}

}  // namespace
