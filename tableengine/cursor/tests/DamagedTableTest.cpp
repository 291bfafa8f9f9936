#include "tableengine/cursor/tests/CursorTestSupport.h"

#include <cstring>
#include <fstream>

using namespace qvt::test;

namespace {

// Overwrites count bytes of the file from offset with zeros.
void Zero(const std::string& path, std::int64_t offset, std::int64_t count) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  ASSERT_TRUE(file.good());
  file.seekp(offset);
  const std::vector<char> zeros(static_cast<std::size_t>(count), 0);
  file.write(zeros.data(), count);
  ASSERT_TRUE(file.good());
}

// Overwrites one byte of the file.
void Poke(const std::string& path, std::int64_t offset, std::uint8_t value) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  ASSERT_TRUE(file.good());
  file.seekp(offset);
  file.put(static_cast<char>(value));
  ASSERT_TRUE(file.good());
}

void SetValue(TDataCursor& cursor, std::vector<std::uint8_t>& record, int field, const void* value, std::size_t size) {
  std::vector<std::uint8_t> bytes(64, 0);
  std::memcpy(bytes.data(), value, size);
  cursor.SetFieldValue(field, record.data(), bytes.data());
}

class DamagedTableTest : public CursorTest {
protected:
  // 300 records under small index pages, so each index is a tree of several
  // levels: a number, a text indexed without case, a date indexed descending,
  // a float and a flag.
  void MakeTable() {
    TTableSpec spec;
    spec.Fields = Numbered({Field("N", dtInteger), Field("S", dtString, 24), Field("D", dtDate), Field("F", dtFloat),
                            Field("B", dtBoolean)});
    spec.Add(Index("ByText", {2}, false, {}, true));
    spec.Add(Index("ByDate", {3}, false, {true}));
    spec.Values.IndexPageSize = 1024;
    spec.Values.BlobBlockSize = 64;
    spec.Values.Description = "seed table";
    Create("t", spec);
    TDataCursor* cursor = Open("t", true);
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (int n = 0; n < 300; ++n) {
      cursor->InitRecord(record.data());
      const std::int32_t number = n * 7 - 20;
      const std::string text = "member " + std::to_string((n * 37) % 101) + (n % 3 ? "x" : "Y");
      const std::int32_t day = 730000 + (n * 13) % 400;
      const double amount = n * 1.25;
      const std::uint16_t flag = n % 2;
      SetValue(*cursor, record, 1, &number, 4);
      SetValue(*cursor, record, 2, text.c_str(), text.size() + 1);
      SetValue(*cursor, record, 3, &day, 4);
      SetValue(*cursor, record, 4, &amount, 8);
      if (n % 5) SetValue(*cursor, record, 5, &flag, 2);
      cursor->AppendRecord(record.data());
    }
    delete cursor;
  }
};

}  // namespace

// Zeroed index pages make a read restart, and the resynchronisation after it
// meets them again: every read ends with a result or the engine's error.
TEST_F(DamagedTableTest, ZeroedIndexPagesEndReadsWithAnEngineError) {
  MakeTable();
  // Index pages zeroed from the 42nd on, and one byte of a record changed.
  Zero(fDir.file("t.idx"), 42496, 7430);
  Poke(fDir.file("t.dat"), 13593, 0xD0);
  TDataCursor* cursor = Open("t");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  std::vector<std::uint16_t> codes;
  for (std::uint8_t slot : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
    codes.push_back(CodeOf([&] {
      cursor->SetActiveIndex(slot);
      cursor->SetToBegin();
      for (int n = 0; n < 400 && cursor->GetNextRecord(record.data()) == 0; ++n) {
      }
    }));
  }
  EXPECT_NE(codes, (std::vector<std::uint16_t>{0, 0, 0}));
  for (std::uint16_t code : codes) EXPECT_TRUE(code == 0 || code == 8965) << code;
}

// An index left behind its data (the records of a change reached the data
// file, their keys never the index) is refused when the table is opened,
// with the damaged-index error that leads to a repair; the repair mends it.
TEST_F(DamagedTableTest, AnIndexBehindItsDataIsRefusedAtOpenUntilRepaired) {
  MakeTable();
  const std::string index = fDir.file("t.idx");
  const std::string aside = fDir.file("t.idx.aside");
  std::filesystem::copy_file(index, aside);
  TDataCursor* cursor = Open("t", true);
  for (int n = 0; n < 5; ++n) AppendInt(*cursor, 5000 + n);
  delete cursor;
  std::filesystem::copy_file(aside, index, std::filesystem::copy_options::overwrite_existing);
  for (const bool exclusive : {false, true}) {
    TDataCursor* opened = NewCursor("t", exclusive);
    EXPECT_EQ(CodeOf([&] { opened->OpenCursor(); }), 8965) << exclusive;
    delete opened;
  }
  TDataCursor* repair = NewCursor("t", true);
  repair->RepairTable(false, false, false);
  delete repair;
  cursor = Open("t");
  EXPECT_EQ(cursor->GetTotalRecordCount(), 305);
  delete cursor;
}

// A secondary index that holds fewer keys than the table has records (here
// one whose root the header lost) is refused at open in the same way.
TEST_F(DamagedTableTest, ASecondaryIndexBehindItsDataIsRefusedAtOpenUntilRepaired) {
  MakeTable();
  // The root page number of slot 2 ("ByDate") in the index file's header.
  Zero(fDir.file("t.idx"), 34 + 4 * 2, 4);
  TDataCursor* opened = NewCursor("t", false);
  EXPECT_EQ(CodeOf([&] { opened->OpenCursor(); }), 8965);
  delete opened;
  TDataCursor* repair = NewCursor("t", true);
  repair->RepairTable(false, false, true);
  delete repair;
  TDataCursor* cursor = Open("t");
  cursor->SetIndexName("ByDate");
  EXPECT_EQ(Ints(*cursor, 1).size(), 300u);
  delete cursor;
}
