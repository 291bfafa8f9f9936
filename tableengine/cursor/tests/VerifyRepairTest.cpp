/*
 * Damages a small table's files byte by byte while it is closed and checks what RepairTable
 * reports, what it mends and what it leaves alone. MakeTable fills the table and notes in fLayout
 * where records, fields and index pages lie; a test then reads a whole file, alters it in memory
 * and writes it back. Run verifies or repairs through an exclusive cursor, so no other cursor may
 * be open on the table. A repair that found something returns false even when it fixed it, so a
 * second verification has to confirm the result.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/IndexFile.h"

using namespace qvt::test;

namespace {

// Where records and index pages start, and the sizes and field places the
// corruptions below need.
struct TLayout {
  std::int64_t FirstRecord = 0;
  std::int64_t RecordLength = 0;
  std::int64_t FirstPage = 0;
  std::int64_t PageSize = 0;
  // Indexed by field number, so element 0 is unused.
  std::int64_t FieldOffset[3] = {};  // of fields 1 and 2, with their has-value byte
  std::int64_t FieldSize[3] = {};
};

class VerifyRepairTest : public CursorTest {
protected:
  // Table t: N integer under a unique index "ByN", T text; rows 1..6.
  void MakeTable() {
    TTableSpec spec;
    spec.Fields = Numbered({Field("N", dtInteger), Field("T", dtString, 20)});
    spec.Add(Index("ByN", {1}, true));
    Create("t", spec);
    TDataCursor* cursor = Open("t", true);
    // Rows go into an empty table in order, so row n is also physical record n with RecordID n,
    // which the tests use when they pick a record to damage.
    for (int n = 1; n <= 6; ++n) {
      const std::string text = "row " + std::to_string(n);
      AppendInt(*cursor, n, &text);
    }
    // These places are read from the open table; the cursor is then deleted so that the files can
    // be altered directly.
    fLayout.FirstRecord = cursor->Table()->DataFile().FirstBufferOffset();
    fLayout.RecordLength = cursor->GetRecordSize();
    fLayout.FirstPage = cursor->Table()->IndexFile().FirstBufferOffset();
    fLayout.PageSize = cursor->GetIndexPageSize();
    for (int f = 1; f <= 2; ++f) {
      fLayout.FieldOffset[f] = cursor->GetFieldDesc(f).Offset();
      fLayout.FieldSize[f] = cursor->GetFieldDesc(f).StoredSize() + 1;
    }
    delete cursor;
  }

  // Runs verification or repair, collecting the log.
  bool Run(bool verifyOnly, std::vector<std::string>& log, bool force = false) {
    TDataCursor* cursor = NewCursor("t", true);
    cursor->OnLog = [&](const std::string& line) { log.push_back(line); };
    const bool valid = cursor->RepairTable(verifyOnly, false, force);
    delete cursor;
    return valid;
  }

  // Gives the file position of the field's has-value byte. Record 4, field 2 lies three record
  // lengths past the first record, plus the offset of field 2.
  std::int64_t FieldAt(int record, int field) const {
    return fLayout.FirstRecord + (record - 1) * fLayout.RecordLength + fLayout.FieldOffset[field];
  }

  std::vector<std::int32_t> ByN() {
    TDataCursor* cursor = Open("t", true);
    cursor->SetIndexName("ByN");
    std::vector<std::int32_t> values = Ints(*cursor, 1);
    delete cursor;
    return values;
  }

  TLayout fLayout;
};

}  // namespace

TEST_F(VerifyRepairTest, SoundTableVerifiesWithoutChangingItsFiles) {
  MakeTable();
  TDataCursor* editor = Open("t", true);
  editor->SetActiveIndex(TDataCursor::kPhysicalOrder);
  // The deletion leaves a gap among the records, which a verification must accept as sound.
  editor->SetToPhysicalRecord(3);
  editor->DeleteRecord(editor->GetCurrentRecordData());
  delete editor;
  const std::string data = ReadBytes(fDir.file("t.dat")), index = ReadBytes(fDir.file("t.idx"));
  std::vector<std::string> log;
  EXPECT_TRUE(Run(true, log));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("Verification of table t started at ", 0), 0u);
  EXPECT_EQ(log[1].rfind("Verification of table t completed at ", 0), 0u);
  EXPECT_EQ(ReadBytes(fDir.file("t.dat")), data);
  EXPECT_EQ(ReadBytes(fDir.file("t.idx")), index);
  // A forced rebuild of a sound table finds nothing.
  log.clear();
  EXPECT_TRUE(Run(false, log, true));
  EXPECT_FALSE(Logged(log, "Indexes do not match"));
  EXPECT_EQ(ByN(), (std::vector<std::int32_t>{1, 2, 4, 5, 6}));
  TDataCursor* closed = NewCursor("t", false);
  EXPECT_EQ(CodeOf([&] { closed->RepairTable(true, false, false); }), 10253);
  delete closed;
}

TEST_F(VerifyRepairTest, CorruptIndexPagesAreRebuilt) {
  MakeTable();
  std::string index = ReadBytes(fDir.file("t.idx"));
  ASSERT_GE(static_cast<std::int64_t>(index.size()), fLayout.FirstPage + fLayout.PageSize);
  // Everything from the first page on is overwritten, while the part of the file before it stays,
  // so the damage is to the keys and not to the file's head.
  std::fill(index.begin() + fLayout.FirstPage, index.end(), '\xEE');

  // Damaged indexes are a finding whether or not the rebuild is forced.
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "forced" : "not forced");
    // The damage is written again in each round, because the repair of the round before removed
    // it.
    WriteBytes(fDir.file("t.idx"), index);
    std::vector<std::string> log;
    EXPECT_FALSE(Run(true, log));
    EXPECT_TRUE(Logged(log, "Indexes do not match record data and are invalid"));
    EXPECT_EQ(ReadBytes(fDir.file("t.idx")), index);  // verification changed nothing

    log.clear();
    EXPECT_FALSE(Run(false, log, force));
    EXPECT_TRUE(Logged(log, "Indexes do not match record data and are invalid, starting to fix indexes"));
    EXPECT_TRUE(Logged(log, "Invalid indexes fixed"));
    log.clear();
    EXPECT_TRUE(Run(true, log));
    EXPECT_EQ(ByN(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  }
}

TEST_F(VerifyRepairTest, StrayByteInTheDataFileIsReportedAndItsChecksumFixed) {
  MakeTable();
  std::string data = ReadBytes(fDir.file("t.dat"));
  // A letter of record 4's text changes; no index covers it.
  data[static_cast<std::size_t>(FieldAt(4, 2) + 2)] ^= 0x01;
  WriteBytes(fDir.file("t.dat"), data);

  std::vector<std::string> log;
  EXPECT_FALSE(Run(true, log));
  EXPECT_TRUE(Logged(log, "Checksum for physical record # 4 (logical record ID of 4) is invalid and the data is "
                          "most likely corrupted"));
  log.clear();
  EXPECT_FALSE(Run(false, log));
  EXPECT_TRUE(Logged(log, "the data is most likely corrupted, error fixed"));
  EXPECT_FALSE(Logged(log, "Indexes do not match"));
  log.clear();
  EXPECT_TRUE(Run(true, log)) << log.size();
}

TEST_F(VerifyRepairTest, RecordWithADuplicatedUniqueKeyMovesToASideTable) {
  MakeTable();
  std::string data = ReadBytes(fDir.file("t.dat"));
  // Record 5 takes record 2's key.
  data.replace(static_cast<std::size_t>(FieldAt(5, 1)), static_cast<std::size_t>(fLayout.FieldSize[1]),
               data.substr(static_cast<std::size_t>(FieldAt(2, 1)), static_cast<std::size_t>(fLayout.FieldSize[1])));
  WriteBytes(fDir.file("t.dat"), data);

  std::vector<std::string> log;
  EXPECT_FALSE(Run(false, log));
  EXPECT_TRUE(Logged(log, "Error rebuilding index keys for physical record # 5 (logical record ID of 5), error fixed "
                          "and physical record moved to table t_duplicates"));
  // The file still counted 6 records when one of them had been moved out, leaving 5.
  EXPECT_TRUE(Logged(log, "Invalid total record count of 6, error fixed"));
  log.clear();
  EXPECT_TRUE(Run(true, log));
  EXPECT_EQ(ByN(), (std::vector<std::int32_t>{1, 2, 3, 4, 6}));
  // The record is kept, with its RecordID, in the side table.
  TDataCursor* side = Open("t_duplicates");
  std::vector<std::uint8_t> record = side->NewRecordBuffer();
  side->SetToBegin();
  ASSERT_EQ(side->GetNextRecord(record.data()), 0);
  // N = 2 together with the text row 5 shows that the later record was moved and that record 2
  // kept its place in t.
  EXPECT_EQ(GetInt(*side, record.data(), 1), 2);
  EXPECT_EQ(GetText(*side, record.data(), 2), "row 5");
  EXPECT_EQ(ReadUInt32LE(record.data() + 5), 5u);
  EXPECT_NE(side->GetNextRecord(record.data()), 0);
  delete side;
}
