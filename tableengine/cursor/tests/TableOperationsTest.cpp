#include <filesystem>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/IndexFile.h"

using namespace qvt::test;

namespace {

TTableSpec EveryType() {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Str", dtString, 30), Field("Day", dtDate), Field("Memo", dtBlob, 0, stMemo),
                          Field("Flag", dtBoolean), Field("Small", dtSmallInt), Field("Int", dtInteger),
                          Field("Real", dtFloat), Field("Dec", dtBCD), Field("Raw", dtBytes, 7), Field("At", dtTime),
                          Field("Stamp", dtTimestamp), Field("W", dtWord), Field("Var", dtVarBytes, 9),
                          Field("Big", dtLargeInt), Field("Money", dtFloat, 0, stCurrency),
                          Field("Auto", dtInteger, 0, stAutoInc), Field("Fixed", dtString, 4, stFixedChar),
                          Field("Wide", dtString, 6, stWideChar), Field("Pic", dtBlob, 0, stGraphic)});
  spec.Fields[7].SetScale(2);
  return spec;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The lock file and the journal are the database's, not a table's.
    if (name != "qvt_lock.lck" && name != "qvt_journal.jnl") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST_F(CursorTest, EveryFieldTypeSurvivesReopening) {
  TTableSpec spec = EveryType();
  spec.Values.IndexPageSize = 4093;
  spec.Values.BlobBlockSize = 500;
  spec.Values.LastAutoInc = -1;
  spec.Values.Description = "all types";
  Create("all", spec);
  EXPECT_TRUE(FileExists("all.blb"));
  TDataCursor* cursor = Open("all");
  EXPECT_EQ(cursor->GetIndexPageSize(), 4096u);
  EXPECT_EQ(cursor->GetBlobBlockSize(), 504u);
  EXPECT_EQ(cursor->GetLastAutoIncValue(), 0);
  EXPECT_EQ(cursor->GetDescription(), "all types");
  ASSERT_EQ(cursor->GetFieldCount(), spec.Fields.size());
  const int sizes[] = {31, 4, 8, 2, 2, 4, 8, 34, 7, 4, 8, 2, 9, 8, 8, 4, 5, 13, 8};
  std::uint16_t offset = 25;
  for (int i = 1; i <= cursor->GetFieldCount(); ++i) {
    const TFieldDescriptor& field = cursor->GetFieldDesc(i);
    EXPECT_EQ(field.Name(), spec.Fields[static_cast<std::size_t>(i - 1)].Name());
    EXPECT_EQ(field.DataType(), spec.Fields[static_cast<std::size_t>(i - 1)].DataType());
    EXPECT_EQ(field.SubType(), spec.Fields[static_cast<std::size_t>(i - 1)].SubType());
    EXPECT_EQ(field.StoredSize(), sizes[i - 1]) << field.Name();
    EXPECT_EQ(field.Offset(), offset) << field.Name();
    offset = static_cast<std::uint16_t>(offset + field.StoredSize() + 1);
  }
  EXPECT_EQ(cursor->GetFieldDesc(8).Scale(), 2);
  EXPECT_EQ(cursor->GetRecordSize(), (offset + 7) / 8 * 8);
  delete cursor;
  // The header of a closed table is read from its file.
  TDataCursor* closed = NewCursor("all");
  EXPECT_EQ(closed->GetIndexPageSize(), 4096u);
  delete closed;
}

TEST_F(CursorTest, ExistingTableNeedsOverwrite) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtInteger)});
  Create("t", spec);
  TDataCursor* cursor = NewCursor("t", true);
  const auto before = std::filesystem::last_write_time(fDir.file("t.dat"));
  EXPECT_EQ(CodeOf([&] { cursor->CreateTable(spec.Indexes, 0, spec.Fields, spec.Values); }), 13060);
  EXPECT_EQ(std::filesystem::last_write_time(fDir.file("t.dat")), before);
  TTableSpec other;
  other.Fields = Numbered({Field("A", dtInteger), Field("B", dtString, 4)});
  other.Values.Overwrite = true;
  cursor->CreateTable(other.Indexes, 0, other.Fields, other.Values);
  cursor->OpenCursor();
  EXPECT_EQ(cursor->GetFieldCount(), 2);
  delete cursor;
}

TEST_F(CursorTest, CreationPreconditionsAndFailures) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtInteger)});
  TDataCursor* shared = NewCursor("t");
  EXPECT_EQ(CodeOf([&] { shared->CreateTable(spec.Indexes, 0, spec.Fields, spec.Values); }), 10253);
  shared->Exclusive = true;
  shared->ReadOnly = true;
  EXPECT_EQ(CodeOf([&] { shared->CreateTable(spec.Indexes, 0, spec.Fields, spec.Values); }), 11013);
  delete shared;
  TTableSpec bad;
  bad.Fields = Numbered({Field("RecordID", dtInteger)});
  TDataCursor* cursor = NewCursor("t", true);
  EXPECT_EQ(CodeOf([&] { cursor->CreateTable(bad.Indexes, 0, bad.Fields, bad.Values); }), 10038);
  EXPECT_FALSE(cursor->IsOpen());
  delete cursor;
  EXPECT_TRUE(FolderNames(Folder()).empty());
}

TEST_F(CursorTest, TableNamesKeepTheBareName) {
  TDataCursor* cursor = NewCursor("x");
  cursor->SetTableName("c:\\data\\members.dat");
  EXPECT_EQ(cursor->GetTableName(), "members");
  cursor->SetTableName("/srv/lists/people.dat");
  EXPECT_EQ(cursor->GetTableName(), "people");
  cursor->SetTableName(std::string(70, 'n'));
  EXPECT_EQ(cursor->GetTableName().size(), 60u);
  delete cursor;
}

TEST_F(CursorTest, RenameEmptyAndDeleteLeaveTheFolderAsExpected) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtInteger), Field("Notes", dtBlob, 0, stMemo)});
  Create("old", spec);
  EXPECT_EQ(FolderNames(Folder()), (std::vector<std::string>{"old.blb", "old.dat", "old.idx"}));
  TDataCursor* cursor = NewCursor("old");
  cursor->RenameTable("renamed");
  EXPECT_EQ(FolderNames(Folder()), (std::vector<std::string>{"renamed.blb", "renamed.dat", "renamed.idx"}));
  cursor->SetTableName("renamed");
  cursor->Exclusive = true;
  cursor->OpenCursor();
  for (int i = 1; i <= 50; ++i) AppendInt(*cursor, i);
  EXPECT_EQ(cursor->GetTotalRecordCount(), 50);
  EXPECT_EQ(CodeOf([&] { cursor->DeleteTable(); }), 10031);
  cursor->EmptyTable();
  EXPECT_EQ(cursor->GetTotalRecordCount(), 0);
  EXPECT_TRUE(Ints(*cursor, 1).empty());
  AppendInt(*cursor, 7);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{7}));
  cursor->CloseCursor();
  cursor->DeleteTable();
  EXPECT_TRUE(FolderNames(Folder()).empty());
  EXPECT_EQ(CodeOf([&] { cursor->DeleteTable(); }), 11010);
  delete cursor;
}

TEST_F(CursorTest, EmptyingNeedsAnExclusiveWritableCursor) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtInteger)});
  Create("t", spec);
  TDataCursor* cursor = Open("t");
  EXPECT_EQ(CodeOf([&] { cursor->EmptyTable(); }), 10253);
  delete cursor;
}

TEST_F(CursorTest, EncryptedTableNeedsItsPasswordToBeDeleted) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtInteger)});
  spec.Values.Encrypted = true;
  spec.Values.Password = "secret";
  Create("locked", spec);
  fSession->RemoveAllPasswords();
  int asked = 0;
  fSession->OnPassword = [&](TDataSession&) {
    ++asked;
    return false;
  };
  TDataCursor* cursor = NewCursor("locked");
  EXPECT_EQ(CodeOf([&] { cursor->DeleteTable(); }), 10498);
  EXPECT_GE(asked, 1);
  EXPECT_TRUE(FileExists("locked.dat"));
  fSession->OnPassword = [](TDataSession& session) {
    session.AddPassword("secret");
    return true;
  };
  cursor->DeleteTable();
  EXPECT_FALSE(FileExists("locked.dat"));
  delete cursor;
}

TEST_F(CursorTest, MissingIndexFileIsRebuiltInRecordIDOrder) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtInteger)});
  spec.Add(Index("ByA", {1}));
  Create("t", spec);
  TDataCursor* cursor = Open("t");
  for (int value : {30, 10, 20}) AppendInt(*cursor, value);
  cursor->SetIndexName("ByA");
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{10, 20, 30}));
  cursor->CloseCursor();
  std::filesystem::remove(fDir.file("t.idx"));
  cursor->OpenCursor();
  EXPECT_EQ(cursor->GetSecondaryIndexCount(), 0);
  EXPECT_TRUE(cursor->HasRecordIDPrimaryIndex());
  EXPECT_EQ(cursor->GetTotalRecordCount(), 3);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{30, 10, 20}));
  EXPECT_TRUE(cursor->VerifyIndex(0));
  EXPECT_EQ(CodeOf([&] { cursor->SetIndexName("ByA"); }), 10022);
  delete cursor;
}

TEST_F(CursorTest, TwoCursorsShareOneTable) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtInteger)});
  Create("t", spec);
  TDataCursor* first = Open("t");
  TDataCursor* second = Open("t");
  EXPECT_EQ(first->Table(), second->Table());
  AppendInt(*first, 5);
  first->CloseCursor();
  EXPECT_EQ(Ints(*second, 1), (std::vector<std::int32_t>{5}));
  AppendInt(*second, 6);
  EXPECT_EQ(Ints(*second, 1), (std::vector<std::int32_t>{5, 6}));
  TDataCursor* exclusive = NewCursor("t", true);
  EXPECT_EQ(CodeOf([&] { exclusive->OpenCursor(); }), 11013);
  EXPECT_FALSE(exclusive->IsOpen());
  delete exclusive;
  delete first;
  delete second;
}

TEST_F(CursorTest, ReadOnlyFilesOpenReadOnlyWithoutChangeDetection) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtInteger)});
  Create("t", spec);
  for (const char* name : {"t.dat", "t.idx"})
    std::filesystem::permissions(fDir.file(name), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  TDataCursor* cursor = Open("t");
  EXPECT_TRUE(cursor->ReadOnly);
  EXPECT_EQ(CodeOf([&] { AppendInt(*cursor, 1); }), 11013);
  EXPECT_FALSE(cursor->TableChanged());
  delete cursor;
}

TEST_F(CursorTest, TextIndexParametersRoundTrip) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtString, 10)});
  Create("plain", spec);
  TDataCursor* cursor = Open("plain");
  int index = 0;
  EXPECT_EQ(cursor->GetStopWords().Count(), 22);
  EXPECT_TRUE(cursor->GetStopWords().Find("THE", index));
  EXPECT_NE(cursor->Table()->IndexFile().GetDataPage(31), 0u);
  delete cursor;

  // Words enough for a chain of several 1024-byte pages.
  std::vector<std::string> words;
  for (int i = 0; i < 300; ++i) words.push_back(Named("word", 1000 + i));
  TTableSpec custom = spec;
  custom.Values.IndexPageSize = 1024;
  custom.Values.StopWords = words;
  custom.Values.SpaceChars.set(' ');
  custom.Values.SpaceChars.set('#');
  Create("custom", custom);
  cursor = Open("custom", true);
  const TLocaleStringList& stop = cursor->GetStopWords();
  ASSERT_EQ(stop.Count(), 300);
  for (const std::string& word : words) EXPECT_TRUE(stop.Find(word, index)) << word;
  EXPECT_TRUE(cursor->GetSpaceChars().test('#'));
  EXPECT_EQ(cursor->GetSpaceChars().count(), 2u);
  EXPECT_EQ(cursor->GetIncludeChars(), DefaultTextIndexIncludeChars());
  cursor->EmptyTable();
  cursor->CloseCursor();
  cursor->OpenCursor();
  EXPECT_EQ(cursor->GetStopWords().Count(), 300);
  EXPECT_TRUE(cursor->GetSpaceChars().test('#'));
  delete cursor;
}

TEST_F(CursorTest, CallbacksAreClearedByClose) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtInteger)});
  Create("t", spec);
  TDataCursor* cursor = Open("t", true);
  int calls = 0;
  cursor->OnProgress = [&](std::uint16_t) { ++calls; };
  cursor->DoProgress(5);
  cursor->CloseCursor();
  cursor->DoProgress(5);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(cursor->OnProgress);
  delete cursor;
}

TEST_F(CursorTest, InMemoryTablesWorkLikeTablesOnDisk) {
  TDataDirectory* memory = fSession->OpenDataDirectory("Memory", "Memory", false, false);
  auto* cursor = new TDataCursor(memory);
  cursor->SetTableName("scratch");
  cursor->Exclusive = true;
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtInteger)});
  spec.Add(Index("ByA", {1}));
  cursor->CreateTable(spec.Indexes, spec.SecondaryCount, spec.Fields, spec.Values);
  cursor->OpenCursor();
  for (int value : {3, 1, 2}) AppendInt(*cursor, value);
  cursor->CloseCursor();
  cursor->OpenCursor();
  cursor->SetIndexName("ByA");
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{1, 2, 3}));
  cursor->CloseCursor();
  cursor->RenameTable("kept");
  EXPECT_TRUE(memory->TableExists("kept", false));
  cursor->SetTableName("kept");
  cursor->DeleteTable();
  EXPECT_FALSE(memory->TableExists("kept", false));
  EXPECT_TRUE(FolderNames(Folder()).empty());
  delete cursor;
}
