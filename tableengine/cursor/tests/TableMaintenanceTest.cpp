#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataEngine.h"

using namespace qvt::test;

namespace {

// Field 1 an integer, field 2 a text; a secondary index "ByText" on field 2.
TTableSpec TextTable() {
  TTableSpec spec;
  spec.Fields = Numbered({Field("N", dtInteger), Field("T", dtString, 20)});
  spec.Add(Index("ByText", {2}));
  return spec;
}

struct TRow {
  std::int32_t N;
  std::uint32_t RecordID;
  std::string Text;
  bool operator==(const TRow&) const = default;
};

// Every record in physical order.
std::vector<TRow> PhysicalRows(TDataCursor& cursor) {
  cursor.SetActiveIndex(TDataCursor::kPhysicalOrder);
  std::vector<TRow> rows;
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0)
    rows.push_back({GetInt(cursor, record.data(), 1), ReadUInt32LE(record.data() + 5), GetText(cursor, record.data(), 2)});
  return rows;
}

class TableMaintenanceTest : public CursorTest {
protected:
  // Table t holding (5,"e") (1,"a") (4,"d") (2,"b") (3,"c"), record 4 then deleted.
  void MakeTable() {
    Create("t", TextTable());
    TDataCursor* cursor = Open("t", true);
    const std::pair<int, std::string> rows[] = {{5, "e"}, {1, "a"}, {4, "d"}, {2, "b"}, {3, "c"}};
    for (const auto& [n, text] : rows) AppendInt(*cursor, n, &text);
    cursor->SetActiveIndex(TDataCursor::kPhysicalOrder);
    cursor->SetToPhysicalRecord(3);
    cursor->DeleteRecord(cursor->GetCurrentRecordData());
    delete cursor;
  }
};

}  // namespace

TEST_F(TableMaintenanceTest, OptimiseOnSecondaryIndexStoresThatOrderAndKeepsIdentities) {
  MakeTable();
  TDataCursor* before = Open("t", true);
  std::vector<TRow> rows = PhysicalRows(*before);
  const std::uint32_t lastID = before->GetLastRecordID();
  EXPECT_EQ(before->GetPhysicalRecordCount(), 5);
  delete before;
  std::sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) { return a.Text < b.Text; });

  TDataCursor* cursor = NewCursor("t", true);
  std::vector<std::uint16_t> percents;
  cursor->OnProgress = [&](std::uint16_t p) { percents.push_back(p); };
  EXPECT_EQ(cursor->OptimizeTable("ByText", false), 4);
  EXPECT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
  delete cursor;

  TDataCursor* after = Open("t", true);
  EXPECT_EQ(PhysicalRows(*after), rows);
  EXPECT_EQ(after->GetPhysicalRecordCount(), 4);
  EXPECT_EQ(after->GetLastRecordID(), lastID);
  after->SetIndexName("ByText");
  EXPECT_EQ(Ints(*after, 1), (std::vector<std::int32_t>{1, 2, 3, 5}));
  delete after;
  EXPECT_TRUE(FileExists("t.dbk"));
  EXPECT_TRUE(FileExists("t.ibk"));
  // Only the table's files and their backups are left in the folder (with
  // the database's lock file and journal).
  int others = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".dat" && ext != ".idx" && ext != ".dbk" && ext != ".ibk" && ext != ".lck" &&
        entry.path().filename() != fEngine.JournalFileName.Get())
      ++others;
  }
  EXPECT_EQ(others, 0);
  // The backup is the old table: opened under another name it holds five slots.
  std::filesystem::copy_file(fDir.file("t.dbk"), fDir.file("old.dat"));
  std::filesystem::copy_file(fDir.file("t.ibk"), fDir.file("old.idx"));
  TDataCursor* old = Open("old", true);
  EXPECT_EQ(old->GetPhysicalRecordCount(), 5);
  delete old;
}

TEST_F(TableMaintenanceTest, OptimiseAndCopyReportRisingProgressEndingInOneHundredOnce) {
  MakeTable();
  Create("empty", TextTable());
  // Progress steps of 20, 3 and 0 (one report at the end), on four records and none.
  for (const std::uint16_t steps : {20, 3, 0}) {
    for (const char* table : {"t", "empty"}) {
      SCOPED_TRACE(std::string(table) + " in " + std::to_string(steps) + " steps");
      fSession->SetProgressSteps(steps);
      const auto expectRisingToOneHundredOnce = [](const std::vector<std::uint16_t>& percents) {
        ASSERT_FALSE(percents.empty());
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_EQ(percents.back(), 100);
        EXPECT_EQ(std::count(percents.begin(), percents.end(), 100), 1);
      };
      std::vector<std::uint16_t> percents;
      TDataCursor* cursor = NewCursor(table, true);
      cursor->OnProgress = [&](std::uint16_t p) { percents.push_back(p); };
      cursor->OptimizeTable("", true);
      delete cursor;
      expectRisingToOneHundredOnce(percents);

      percents.clear();
      cursor = Open(table, true);
      cursor->OnProgress = [&](std::uint16_t p) { percents.push_back(p); };
      cursor->CopyTable("", std::string(table) + "_copy");
      delete cursor;
      expectRisingToOneHundredOnce(percents);
    }
  }
}

TEST_F(TableMaintenanceTest, OptimiseWithoutBackupLeavesNoBackupAndRefusesAnOpenTable) {
  MakeTable();
  TDataCursor* open = Open("t", true);
  EXPECT_EQ(CodeOf([&] { open->OptimizeTable("", true); }), 10031);
  delete open;
  TDataCursor* shared = NewCursor("t", false);
  EXPECT_EQ(CodeOf([&] { shared->OptimizeTable("", true); }), 10253);
  delete shared;
  TDataCursor* cursor = NewCursor("t", true);
  EXPECT_EQ(CodeOf([&] { cursor->OptimizeTable("NoSuchIndex", true); }), 10022);
  EXPECT_EQ(cursor->OptimizeTable("", true), 4);
  delete cursor;
  EXPECT_FALSE(FileExists("t.dbk"));
  EXPECT_FALSE(FileExists("t.ibk"));
  TDataCursor* after = Open("t", true);
  EXPECT_EQ(Ints(*after, 1), (std::vector<std::int32_t>{5, 1, 2, 3}));
  delete after;
}

TEST_F(TableMaintenanceTest, FailedOptimiseLeavesTheTableAsItWas) {
  MakeTable();
  const auto bytes = [&](const char* name) {
    std::ifstream in(fDir.file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string data = bytes("t.dat"), index = bytes("t.idx");
  // A folder entry in the way of the backup copy makes the replacement fail.
  std::filesystem::create_directory(fDir.file("t.dbk"));
  std::filesystem::create_directory(std::filesystem::path(fDir.file("t.dbk")) / "x");
  TDataCursor* cursor = NewCursor("t", true);
  EXPECT_EQ(CodeOf([&] { cursor->OptimizeTable("ByText", false); }), 11013);
  delete cursor;
  EXPECT_EQ(bytes("t.dat"), data);
  EXPECT_EQ(bytes("t.idx"), index);
  int tables = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder()))
    if (entry.path().extension() == ".dat") ++tables;
  EXPECT_EQ(tables, 1);
}

TEST_F(TableMaintenanceTest, CopyTakesTheVisibleRecordsWithTheirIdentities) {
  MakeTable();
  TDataCursor* cursor = Open("t", true);
  const std::vector<TRow> rows = PhysicalRows(*cursor);
  cursor->CopyTable("", "copy");
  TempDir other;
  cursor->CopyTable(other.path().string() + "/", "far");
  delete cursor;
  TDataCursor* copy = Open("copy");
  EXPECT_EQ(PhysicalRows(*copy), rows);
  copy->SetIndexName("ByText");
  EXPECT_EQ(Ints(*copy, 1), (std::vector<std::int32_t>{1, 2, 3, 5}));
  delete copy;
  EXPECT_TRUE(std::filesystem::exists(other.file("far.dat")));
}

TEST_F(TableMaintenanceTest, CopyIntoTheInMemoryDatabaseAndBackKeepsTheRecords) {
  MakeTable();
  TDataCursor* cursor = Open("t", true);
  const std::vector<TRow> rows = PhysicalRows(*cursor);
  cursor->CopyTable("\\Memory\\", "mem");
  delete cursor;
  TDataDirectory* memory = fSession->OpenDataDirectory("Memory", std::string(), false, false);
  auto* inMemory = new TDataCursor(memory);
  inMemory->SetTableName("mem");
  inMemory->OpenCursor();
  EXPECT_EQ(PhysicalRows(*inMemory), rows);
  inMemory->CopyTable(Folder(), "back");
  delete inMemory;
  fSession->CloseDataDirectory(memory);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "Memory"));
  TDataCursor* back = Open("back");
  EXPECT_EQ(PhysicalRows(*back), rows);
  delete back;
}
