/*
 * Tests how RepairTable finds and mends damage to the BLOB chains, references and full-text index
 * of a table. MakeNotes builds three records, closes the cursor and keeps the offsets and first
 * blocks, so it has to run before a test reaches into the files. Most tests then change bytes in
 * the closed data or BLOB file, while one removes words through a cursor. Run does a verification
 * or a repair with a new cursor and collects its log. After a repair, a further verification must
 * find the table valid, and the records are read back to see what was kept.
 */
#include <algorithm>
#include <fstream>
#include <iterator>

#include "tableengine/cursor/tests/BlobTableSupport.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/RecordsBitmap.h"
#include "tableengine/storage/tests/FaultFileLayer.h"

using namespace qvt::test;

namespace {

// Block header fields of a BLOB block on disk.
enum : std::size_t { kPrevious = 0, kNext = 4, kUsed = 8, kStamp = 10, kTotal = 14 };

class BlobRepairTest : public BlobTableTest {
protected:
  // Small blocks make short notes span several, so that there are links between blocks to damage.
  static constexpr std::int64_t kBlockSize = 64;

  // Words unique to the record, over four to five blocks.
  static std::string NotesOf(int id) {
    // For a one-digit id this gives 30 different words, "w2x0 " to "w2x29 ", 170 bytes in all. No
    // word occurs in two records, so each adds 30 keys of its own to the full-text index.
    std::string text;
    for (int i = 0; i < 30; ++i) text += "w" + std::to_string(id) + "x" + std::to_string(i) + " ";
    return text;
  }

  // Records 1..3 with their notes; the first block of each chain is kept.
  void MakeNotes(bool uniqueId = false) {
    TDataCursor* cursor = nullptr;
    // The unique index on Id is needed to make a duplicate key an error. This table's full-text
    // index covers the notes alone, not the titles, which matters where its keys are counted.
    if (uniqueId) {
      TTableSpec spec;
      spec.Fields = Numbered({Field("Id", dtInteger), Field("Notes", dtBlob, 0, stMemo), Field("Title", dtString, 80),
                              Field("Packed", dtBlob)});
      spec.Values.BlobBlockSize = kBlockSize;
      spec.Indexes[TDataCursor::kTextIndexSlot].SetKeyField(1, 2);
      spec.Add(Index("ById", {1}, true));
      Create("notes", spec);
      cursor = Open("notes", true);
    } else {
      cursor = CreateNotes("notes", kBlockSize);
    }
    for (int id = 1; id <= 3; ++id) Append(*cursor, id, NotesOf(id), "title" + std::to_string(id));
    // The layout is taken from the open cursor, since the tests later find records in the file by
    // arithmetic alone.
    fFirstRecord = cursor->Table()->DataFile().FirstBufferOffset();
    fRecordLength = cursor->GetRecordSize();
    fNotesOffset = cursor->GetFieldDesc(2).Offset();
    fIdOffset = cursor->GetFieldDesc(1).Offset();
    delete cursor;
    const std::string data = ReadBytes(DataPath());
    // The 1 skips the NULL flag byte in front of the reference. Index 0 of fFirst stays unused, so
    // that the index is the record number.
    for (int n = 1; n <= 3; ++n) fFirst[n] = ReadUInt32LE(Bytes(data, RecordAt(n) + fNotesOffset + 1));
  }

  std::string DataPath() const { return fDir.file("notes.dat"); }
  std::string BlobPath() const { return fDir.file("notes.blb"); }
  // Physical records count from 1 in the order of the appends, which holds here because the table
  // is new and nothing was deleted before them.
  std::int64_t RecordAt(int n) const { return fFirstRecord + (n - 1) * fRecordLength; }
  // Blocks also count from 1, and the first starts at byte 512: block 3 is at 512 + 2 * 64 = 640.
  static std::int64_t BlockAt(std::uint32_t block) { return 512 + (static_cast<std::int64_t>(block) - 1) * kBlockSize; }
  static const std::uint8_t* Bytes(const std::string& file, std::int64_t at) {
    return reinterpret_cast<const std::uint8_t*>(file.data() + at);
  }
  // Reads four bytes, which suits the links, the stamp and the total. kUsed has only two bytes
  // before kStamp, so reading or writing it this way would take in part of the stamp.
  static std::uint32_t Get(const std::string& file, std::uint32_t block, std::size_t field) {
    return ReadUInt32LE(Bytes(file, BlockAt(block) + static_cast<std::int64_t>(field)));
  }
  static void Put(std::string& file, std::uint32_t block, std::size_t field, std::uint32_t value) {
    WriteUInt32LE(reinterpret_cast<std::uint8_t*>(file.data() + BlockAt(block) + static_cast<std::int64_t>(field)),
                  value);
  }

  // Returns whether the table was found valid. A repair that mends everything still returns false
  // because it found errors, so the tests verify again afterwards. Lines are added to log, which
  // the caller clears between runs.
  bool Run(bool verifyOnly, std::vector<std::string>& log) {
    TDataCursor* cursor = NewCursor("notes", true);
    cursor->OnLog = [&](const std::string& line) { log.push_back(line); };
    const bool valid = cursor->RepairTable(verifyOnly, false, false);
    delete cursor;
    return valid;
  }

  std::int64_t fFirstRecord = 0;
  std::int64_t fRecordLength = 0;
  std::int64_t fNotesOffset = 0;
  std::int64_t fIdOffset = 0;
  std::uint32_t fFirst[4] = {};
};

// One way to break a chain: Damage changes the BLOB file's bytes in memory, given the first block
// of record 2. The last field tells whether mending cuts blocks off the chain, which the repair
// then has to free.
struct TChainDamage {
  const char* Name;
  std::function<void(std::string& blob, std::uint32_t first)> Damage;
  const char* Finding;
  bool LeavesBlocksUnreferenced;
};

}  // namespace

// Each damage to record 2's chain: verification reports it and writes
// nothing; repair mends it and frees what no chain holds any more; the next
// verification passes and the other records keep their notes.
TEST_F(BlobRepairTest, BrokenChainsAreReportedMendedAndTheirLostBlocksFreed) {
  const std::vector<TChainDamage> cases = {
      {"second block points at itself",
       [](std::string& blob, std::uint32_t first) {
         // Following this link would never come to an end, so the check has to notice a block it
         // has already visited.
         const std::uint32_t second = Get(blob, first, kNext);
         Put(blob, second, kNext, second);
       },
       "Recursive intra-block pointer in BLOB file for physical record # 2", true},
      {"link outside the file",
       [](std::string& blob, std::uint32_t first) { Put(blob, first, kNext, 9999); },
       "Invalid intra-block pointer in BLOB file for physical record # 2", true},
      {"second block of another value",
       [](std::string& blob, std::uint32_t first) {
         // The link itself is within the file, but the changed stamp no longer matches the chain,
         // so the block counts as part of another value.
         const std::uint32_t second = Get(blob, first, kNext);
         Put(blob, second, kStamp, Get(blob, second, kStamp) + 77);
       },
       "Invalid intra-block pointer in BLOB file for physical record # 2", true},
      {"total length too long",
       [](std::string& blob, std::uint32_t first) { Put(blob, first, kTotal, Get(blob, first, kTotal) + 100); },
       "BLOB size mismatch in BLOB file for physical record # 2", false},
      {"first block of another value",
       [](std::string& blob, std::uint32_t first) { Put(blob, first, kStamp, Get(blob, first, kStamp) + 77); },
       "Invalid BLOB offset in BLOB file for physical record # 2", true},
  };
  for (const TChainDamage& damage : cases) {
    SCOPED_TRACE(damage.Name);
    // Each case starts from a new table, so damage or repairs from the one before cannot affect
    // its findings.
    if (fDatabase->TableExists("notes", false)) fDatabase->DeleteTable("notes");
    MakeNotes();
    std::string blob = ReadBytes(BlobPath());
    damage.Damage(blob, fFirst[2]);
    WriteBytes(BlobPath(), blob);
    const std::string data = ReadBytes(DataPath());

    std::vector<std::string> log;
    EXPECT_FALSE(Run(true, log));
    EXPECT_TRUE(Logged(log, std::string(damage.Finding) + " (logical record ID of 2)"));
    // Both files are compared byte for byte, as a verification must report without changing
    // anything.
    EXPECT_EQ(ReadBytes(BlobPath()), blob);
    EXPECT_EQ(ReadBytes(DataPath()), data);

    log.clear();
    EXPECT_FALSE(Run(false, log));
    EXPECT_TRUE(Logged(log, std::string(damage.Finding) + " (logical record ID of 2), error fixed"));
    // Compared in both directions: a wrong total is corrected with the blocks still in the chain,
    // so that case must not report freed ones.
    EXPECT_EQ(Logged(log, "belong to no record and are not free, error fixed and the blocks freed"),
              damage.LeavesBlocksUnreferenced);
    log.clear();
    EXPECT_TRUE(Run(true, log)) << (log.size() > 1 ? log[1] : "");

    TDataCursor* cursor = Open("notes", true);
    EXPECT_EQ(Notes(*cursor, 1), NotesOf(1));
    EXPECT_EQ(Notes(*cursor, 3), NotesOf(3));
    // What is left of record 2's notes is the start of what it was.
    const std::string kept = Notes(*cursor, 2);
    // Also holds when nothing is left, as after damage to the first block. A value longer than the
    // original would fail, because substr stops at the end of the text.
    EXPECT_EQ(NotesOf(2).substr(0, kept.size()), kept);
    // The freed blocks are used again before the file grows.
    const std::int64_t size = cursor->GetBlobFileSize();
    if (damage.LeavesBlocksUnreferenced) {
      Append(*cursor, 4, NotesOf(4).substr(0, 40));
      EXPECT_EQ(cursor->GetBlobFileSize(), size);
    }
    delete cursor;
  }
}

TEST_F(BlobRepairTest, DeletedOrNullValueThatStillNamesAChainIsCleared) {
  MakeNotes();
  {
    TDataCursor* cursor = Open("notes", true);
    std::vector<std::uint8_t> record;
    ASSERT_TRUE(GoTo(*cursor, 2, record));
    cursor->DeleteRecord(record.data());
    delete cursor;
  }
  // Read only after the delete, so that the changes below go on top of the deleted state.
  std::string data = ReadBytes(DataPath());
  // The deleted record names its old chain again; record 3's memo is NULL
  // but keeps its reference.
  WriteUInt32LE(reinterpret_cast<std::uint8_t*>(data.data() + RecordAt(2) + fNotesOffset + 1), fFirst[2]);
  // Clears only the flag byte, which makes the memo NULL while the four bytes after it still name
  // the chain.
  data[static_cast<std::size_t>(RecordAt(3) + fNotesOffset)] = 0;
  WriteBytes(DataPath(), data);

  std::vector<std::string> log;
  EXPECT_FALSE(Run(true, log));
  EXPECT_TRUE(Logged(log, "Invalid BLOB offset into BLOB file for physical record # 2 (logical record ID of 2)"));
  EXPECT_TRUE(Logged(log, "Invalid BLOB offset into BLOB file for physical record # 3 (logical record ID of 3)"));
  log.clear();
  EXPECT_FALSE(Run(false, log));
  EXPECT_TRUE(Logged(log, "physical record # 3 (logical record ID of 3), error fixed"));
  // These are the blocks of record 3; those of record 2 were already freed by its delete.
  EXPECT_TRUE(Logged(log, "error fixed and the blocks freed"));
  log.clear();
  EXPECT_TRUE(Run(true, log)) << (log.size() > 1 ? log[1] : "");
  TDataCursor* cursor = Open("notes", true);
  // Record 3 stays a live record and loses just its memo, so only the deleted one is missing from
  // the count.
  EXPECT_EQ(cursor->GetRecordCount(), 2);
  EXPECT_EQ(Notes(*cursor, 1), NotesOf(1));
  EXPECT_EQ(Notes(*cursor, 3), "");
  delete cursor;
}

TEST_F(BlobRepairTest, MissingWordsAreFoundAndTheFullTextIndexRebuilt) {
  MakeNotes();
  {
    // Record 2 loses the words of its notes and its title from the index.
    TDataCursor* cursor = Open("notes", true);
    const std::string notes = NotesOf(2);
    // The words are taken out of the index while the record keeps its text, so only a comparison
    // of the two can find the loss.
    cursor->RemoveWords(2, "Notes", 2, notes.size(), notes.data());
    cursor->RemoveWords(3, "Title", 2, 6, "title2");
    delete cursor;
  }
  std::vector<std::string> log;
  EXPECT_FALSE(Run(true, log));
  EXPECT_TRUE(Logged(log, "Indexes do not match record data and are invalid"));
  log.clear();
  EXPECT_FALSE(Run(false, log));
  EXPECT_TRUE(Logged(log, "Invalid indexes fixed"));
  log.clear();
  EXPECT_TRUE(Run(true, log));

  TDataCursor* cursor = Open("notes", true);
  TRecordsBitmap found;
  cursor->TextSearchRecords(2, "w2x17", found);
  // No other record has this word, so the rebuilt index must lead to record 2 alone.
  EXPECT_EQ(found.CountSet(), 1u);
  EXPECT_TRUE(found.GetBit(2));
  cursor->TextSearchRecords(3, "title2", found);
  EXPECT_TRUE(found.GetBit(2));
  // 30 words from the notes of each record and one from each title: 93 keys, with none lost or
  // entered twice.
  EXPECT_EQ(TextKeyCount(*cursor), 3 * 30 + 3);
  delete cursor;
}

// A record moved aside for a duplicated unique key takes its notes along;
// its chains leave the table's BLOB file and its words the full-text index.
TEST_F(BlobRepairTest, RecordMovedToTheSideTableKeepsItsNotes) {
  MakeNotes(true);
  std::string data = ReadBytes(DataPath());
  // Record 3 gets the Id of record 1 directly in the file, where the unique index cannot refuse
  // it.
  WriteUInt32LE(reinterpret_cast<std::uint8_t*>(data.data() + RecordAt(3) + fIdOffset + 1), 1);
  WriteBytes(DataPath(), data);

  std::vector<std::string> log;
  EXPECT_FALSE(Run(false, log));
  EXPECT_TRUE(Logged(log, "physical record moved to table notes_duplicates"));
  log.clear();
  EXPECT_TRUE(Run(true, log)) << (log.size() > 1 ? log[1] : "");

  TDataCursor* cursor = Open("notes", true);
  EXPECT_EQ(cursor->GetRecordCount(), 2);
  // Two records with 30 words each give 60 keys, since titles are not indexed in this table.
  EXPECT_EQ(TextKeyCount(*cursor), 2 * 30);
  delete cursor;
  TDataCursor* side = Open("notes_duplicates", true);
  std::vector<std::uint8_t> record = side->NewRecordBuffer();
  side->SetToBegin();
  ASSERT_EQ(side->GetNextRecord(record.data()), 0);
  EXPECT_EQ(ReadBlob(*side, record, 2), NotesOf(3));
  delete side;
}

// Repair writes in place: a write failing part way leaves a table that the
// next repair finishes, the sound values kept.
TEST_F(BlobRepairTest, RepairStoppedByAFailingWriteIsFinishedByTheNextOne) {
  auto layer = std::make_shared<TFaultFileLayer>();
  fEngine.Files(false).SetFileLayer(layer);
  bool finished = false;
  int failures = 0;
  // Each round makes a later write fail, until a repair completes without reaching the failing
  // one. The limit of 200 only keeps the loop from running on if that never happens.
  for (int n = 1; n <= 200 && !finished; ++n) {
    SCOPED_TRACE(n);
    if (fDatabase->TableExists("notes", false)) fDatabase->DeleteTable("notes");
    MakeNotes();
    std::string blob = ReadBytes(BlobPath());
    const std::uint32_t second = Get(blob, fFirst[2], kNext);
    Put(blob, second, kNext, second);
    WriteBytes(BlobPath(), blob);
    std::vector<std::string> log;
    // Set only after the table is made and damaged, so that the failure falls within the repair.
    layer->FailWrite(n, TFaultFileLayer::wfDiskFull);
    const std::uint16_t code = CodeOf([&] { Run(false, log); });
    layer->Heal();
    if (code == 0) {
      finished = true;
    } else {
      ++failures;
      log.clear();
      // The result is not checked, because what is left to mend depends on where the first repair
      // stopped. The verification below decides.
      Run(false, log);
    }
    log.clear();
    EXPECT_TRUE(Run(true, log)) << (log.size() > 1 ? log[1] : "");
    TDataCursor* cursor = Open("notes", true);
    EXPECT_EQ(Notes(*cursor, 1), NotesOf(1));
    EXPECT_EQ(Notes(*cursor, 3), NotesOf(3));
    delete cursor;
  }
  EXPECT_TRUE(finished);
  // Without at least one failed repair, the test would have shown nothing about finishing one.
  EXPECT_GT(failures, 0);
}
