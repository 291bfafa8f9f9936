#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tableengine/cursor/TableAlteration.h"
#include "tableengine/cursor/tests/CursorTestSupport.h"

using namespace qvt::test;

namespace {

// Every file of the folder but the lock file, with its bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".lck") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

class AlterTableTest : public CursorTest {
protected:
  // Table t: N integer, T text (20), K integer holding n % 2, index "ByT";
  // rows 1..4 with texts "text n".
  void MakeTable() {
    TTableSpec spec;
    spec.Fields = Numbered({Field("N", dtInteger), Field("T", dtString, 20), Field("K", dtInteger)});
    spec.Add(Index("ByT", {2}));
    Create("t", spec);
    TDataCursor* cursor = Open("t", true);
    for (int n = 1; n <= 4; ++n) {
      std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
      cursor->InitRecord(record.data());
      SetInt(*cursor, record, 1, n);
      SetText(*cursor, record, 2, "text " + std::to_string(n));
      SetInt(*cursor, record, 3, n % 2);
      cursor->AppendRecord(record.data());
    }
    delete cursor;
  }

  // The table's current structure as an alteration starts from it.
  TTableAlteration Current() {
    TDataCursor* cursor = Open("t", true);
    TTableAlteration alteration;
    for (int f = 1; f <= cursor->GetFieldCount(); ++f) alteration.Fields.push_back(cursor->GetFieldDesc(f));
    alteration.SecondaryCount = cursor->GetSecondaryIndexCount();
    for (int slot = 0; slot <= alteration.SecondaryCount; ++slot)
      alteration.Indexes[static_cast<std::size_t>(slot)] = cursor->GetIndexDescriptor(slot);
    alteration.Indexes[31] = cursor->GetIndexDescriptor(31);
    alteration.Values = cursor->DefinitionValues();
    alteration.Values.LastAutoInc = -1;
    delete cursor;
    return alteration;
  }

  void Alter(const TTableAlteration& alteration, TDataLossCallback onLoss = {}) {
    TDataCursor* cursor = NewCursor("t", true);
    cursor->OnDataLoss = std::move(onLoss);
    struct TFree {
      TDataCursor* c;
      ~TFree() { delete c; }
    } free{cursor};
    cursor->AlterTable(alteration);
  }
};

}  // namespace

TEST_F(AlterTableTest, FieldsAndIndexesAddedRedefinedAndDropped) {
  MakeTable();
  TTableAlteration alteration = Current();
  // T shrinks to 4 characters and is renamed, K becomes a boolean, N goes,
  // a new field D (number 9) comes; the index on T goes, one on K comes.
  alteration.Fields[1].SetName("Short");
  alteration.Fields[1].SetLength(4);
  alteration.Fields[2].SetDataType(dtBoolean);
  alteration.Fields[2].SetLength(0);
  TFieldDescriptor added = Field("D", dtInteger);
  added.SetFieldNumber(9);
  alteration.Fields = {alteration.Fields[1], alteration.Fields[2], added};
  alteration.Indexes[1] = Index("ByK", {3});
  std::vector<std::pair<TDataLossCause, std::string>> reports;
  Alter(alteration, [&](TDataLossCause cause, const std::string& context, bool&, bool&) {
    reports.emplace_back(cause, context);
  });
  // One report of the dropped field per record.
  ASSERT_EQ(reports.size(), 4u);
  for (const auto& report : reports) EXPECT_EQ(report, std::make_pair(dlFieldDeletion, std::string("N")));

  TDataCursor* cursor = Open("t", true);
  ASSERT_EQ(cursor->GetFieldCount(), 3);
  EXPECT_EQ(cursor->GetFieldDesc(1).Name(), "Short");
  EXPECT_EQ(cursor->GetFieldDesc(2).DataType(), dtBoolean);
  EXPECT_EQ(cursor->GetFieldDesc(3).Name(), "D");
  EXPECT_EQ(cursor->GetFieldDesc(3).FieldNumber(), 3);
  EXPECT_EQ(cursor->GetSecondaryIndexCount(), 1);
  cursor->SetIndexName("ByK");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  std::vector<std::string> texts;
  std::vector<std::uint32_t> ids;
  cursor->SetToBegin();
  while (cursor->GetNextRecord(record.data()) == 0) {
    texts.push_back(GetText(*cursor, record.data(), 1));
    std::uint8_t flag[8] = {};
    ASSERT_TRUE(cursor->GetFieldValue(2, record.data(), flag));
    // True is stored as the engine's 1, not as the conversion's 0xFFFF.
    EXPECT_EQ(ReadUInt16LE(flag), texts.size() <= 2 ? 0 : 1);
    EXPECT_EQ(GetInt(*cursor, record.data(), 3), INT32_MIN);  // the new field is NULL
    ids.push_back(ReadUInt32LE(record.data() + 5));
  }
  EXPECT_EQ(texts, (std::vector<std::string>(4, "text")));
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{2, 4, 1, 3}));
  EXPECT_EQ(CodeOf([&] { cursor->SetIndexName("ByT"); }), 10022);
  delete cursor;
  EXPECT_TRUE(FileExists("t.dbk"));
  EXPECT_TRUE(FileExists("t.ibk"));
}

TEST_F(AlterTableTest, FailingAlterationLeavesTheFilesByteIdentical) {
  MakeTable();
  const std::map<std::string, std::string> before = FolderBytes(Folder());
  // K holds 1, 0, 1, 0: a unique index on it fails for the third record.
  TTableAlteration unique = Current();
  unique.Indexes[++unique.SecondaryCount] = Index("UniqueK", {3}, true);
  EXPECT_EQ(CodeOf([&] { Alter(unique); }), 9729);
  EXPECT_EQ(FolderBytes(Folder()), before);

  // A callback that stops at the first report changes nothing either.
  TTableAlteration dropped = Current();
  dropped.Fields.pop_back();
  int calls = 0;
  Alter(dropped, [&](TDataLossCause cause, const std::string&, bool& continueWork, bool&) {
    EXPECT_EQ(cause, dlFieldDeletion);
    ++calls;
    continueWork = false;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(FolderBytes(Folder()), before);

  // With a callback that goes on, the record breaking the key is left out.
  std::vector<std::string> contexts;
  Alter(unique, [&](TDataLossCause cause, const std::string& context, bool&, bool&) {
    EXPECT_EQ(cause, dlKeyViolation);
    contexts.push_back(context);
  });
  EXPECT_EQ(contexts, (std::vector<std::string>{"UniqueK", "UniqueK"}));
  TDataCursor* cursor = Open("t", true);
  EXPECT_EQ(cursor->GetRecordCount(), 2);
  delete cursor;
}

TEST_F(AlterTableTest, DroppedFieldWithoutCallbackIsDroppedAndBackupsCanBeSuppressed) {
  MakeTable();
  TTableAlteration alteration = Current();
  alteration.Fields.erase(alteration.Fields.begin());
  alteration.Indexes[1] = Index("ByT", {2});
  alteration.SuppressBackups = true;
  Alter(alteration);
  EXPECT_FALSE(FileExists("t.dbk"));
  TDataCursor* cursor = Open("t", true);
  ASSERT_EQ(cursor->GetFieldCount(), 2);
  cursor->SetIndexName("ByT");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetText(*cursor, record.data(), 1), "text 1");
  EXPECT_EQ(cursor->GetRecordCount(), 4);
  delete cursor;
}
