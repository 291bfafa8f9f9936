#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/IndexFile.h"
#include "tableengine/storage/Page.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

// The entry counts of the root's children, when the root is an interior page.
std::vector<std::uint32_t> RootChildCounts(TDataCursor& cursor, int slot) {
  TDataTable& table = *cursor.Table();
  TBuffer* buffer = nullptr;
  const auto root = static_cast<std::int32_t>(table.IndexFile().GetRootPage(slot));
  if (root == 0 || !table.GetIndexBuffer(nullptr, slot, root, buffer)) return {};
  auto* page = static_cast<TPage*>(buffer);
  std::vector<std::uint32_t> counts;
  if (!page->IsLeaf())
    for (int i = 1; i <= page->GetKeyCount(); ++i) counts.push_back(page->GetSubtreeCount(i));
  table.ReleaseIndexBuffer(buffer);
  return counts;
}

// Every page of an index's tree as the cache holds it (number, header and
// entry bytes, depth first), with the file's root, free chain and unit count.
std::vector<std::vector<std::uint8_t>> TreeImage(TDataCursor& cursor, int slot) {
  TDataTable& table = *cursor.Table();
  TIndexFile& file = table.IndexFile();
  std::vector<std::vector<std::uint8_t>> image;
  std::vector<std::uint8_t> heading(12);
  WriteUInt32LE(heading.data(), file.GetRootPage(slot));
  WriteUInt32LE(heading.data() + 4, file.Header().FirstFreePage());
  WriteUInt32LE(heading.data() + 8, static_cast<std::uint32_t>(file.LastBufferNumber()));
  image.push_back(heading);
  std::vector<std::uint32_t> pending;
  if (file.GetRootPage(slot) != 0) pending.push_back(file.GetRootPage(slot));
  while (!pending.empty()) {
    const std::uint32_t number = pending.back();
    pending.pop_back();
    TBuffer* buffer = nullptr;
    if (!table.GetIndexBuffer(nullptr, slot, static_cast<std::int32_t>(number), buffer)) return {};
    auto* page = static_cast<TPage*>(buffer);
    std::vector<std::uint8_t> bytes(4);
    WriteUInt32LE(bytes.data(), number);
    bytes.insert(bytes.end(), page->HeaderBytes().begin(), page->HeaderBytes().end());
    bytes.insert(bytes.end(), page->Data(), page->Data() + page->Size());
    image.push_back(bytes);
    if (!page->IsLeaf())
      for (int i = page->GetKeyCount(); i >= 1; --i) pending.push_back(page->GetEntryReference(i));
    table.ReleaseIndexBuffer(buffer);
  }
  return image;
}

void SetFloat(TDataCursor& cursor, std::vector<std::uint8_t>& record, int field, double value) {
  std::uint8_t bytes[8];
  WriteDoubleLE(bytes, value);
  cursor.SetFieldValue(field, record.data(), bytes);
}

class IndexTreeTest : public CursorTest {
protected:
  // A table of an Integer and a String field, the given secondary indexes.
  TDataCursor* MakeTable(std::vector<TIndexDescriptor> indexes, std::uint32_t pageSize = 4096,
                         std::uint16_t textLength = 20) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, textLength)});
    spec.Values.IndexPageSize = pageSize;
    for (const TIndexDescriptor& index : indexes) spec.Add(index);
    Create("t", spec);
    return Open("t", true);
  }
};

}  // namespace

TEST_F(IndexTreeTest, TwentyThousandRandomKeysThenTenThousandDeleted) {
  TDataCursor* cursor = MakeTable({Index("ByNumber", {1})}, 1024);
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::int32_t> values(-1000000, 1000000);
  std::vector<std::int32_t> expected;
  for (int i = 0; i < 20000; ++i) {
    const std::int32_t value = values(random);
    expected.push_back(value);
    AppendInt(*cursor, value);
  }
  EXPECT_TRUE(cursor->VerifyIndex(0));
  EXPECT_TRUE(cursor->VerifyIndex(1));
  cursor->SetIndexName("ByNumber");
  std::vector<std::int32_t> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(Ints(*cursor, 1), sorted);

  // Every other record in key order goes, so that pages empty and merge all over the tree.
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  std::vector<std::int32_t> kept;
  cursor->SetToBegin();
  int position = 0;
  while (cursor->GetNextRecord(record.data()) == 0) {
    if (position++ % 2 == 0) {
      cursor->DeleteRecord(record.data());
      // Deleting moves onto the next record; step back so that GetNextRecord reaches it.
      if (!cursor->IsEOF()) cursor->GetPriorRecord(record.data());
    } else {
      kept.push_back(GetInt(*cursor, record.data(), 1));
    }
  }
  EXPECT_EQ(cursor->GetTotalRecordCount(), 10000);
  EXPECT_TRUE(cursor->VerifyIndex(0));
  EXPECT_TRUE(cursor->VerifyIndex(1));
  EXPECT_EQ(Ints(*cursor, 1), kept);
  delete cursor;
}

TEST_F(IndexTreeTest, RandomDeletesKeepTheTreeExact) {
  // Small pages and long keys: few entries a page, so merges and borrowing
  // between interior pages happen often.
  TIndexDescriptor packed = Index("Packed", {2, 1});
  packed.SetCompression(3);
  TDataCursor* cursor = MakeTable({Index("ByName", {2}, true), packed}, 1024, 150);
  std::mt19937 random(7);
  std::vector<int> order(600);
  for (int i = 0; i < 600; ++i) order[static_cast<std::size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), random);
  for (int i : order) {
    const std::string name = Named("name", 100000 + i);
    AppendInt(*cursor, i, &name);
  }
  ASSERT_TRUE(cursor->VerifyIndex(1));
  ASSERT_TRUE(cursor->VerifyIndex(2));
  cursor->CloseCursor();
  cursor->OpenCursor();
  ASSERT_TRUE(cursor->VerifyIndex(2)) << "packed leaves read back";
  cursor->SetIndexName("ByName");
  std::shuffle(order.begin(), order.end(), random);
  std::vector<std::uint8_t> key(cursor->ActiveIndexInfo().KeyLength);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  for (std::size_t k = 0; k < order.size(); ++k) {
    std::vector<std::uint8_t> probe = cursor->NewRecordBuffer();
    SetText(*cursor, probe, 2, Named("name", 100000 + order[k]));
    cursor->BuildKey(probe.data(), key.data());
    ASSERT_TRUE(cursor->SeekKey(key.data(), false, false)) << k;
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
    cursor->DeleteRecord(record.data());
    if (k % 50 == 0) {
      ASSERT_TRUE(cursor->VerifyIndex(1)) << k;
      ASSERT_TRUE(cursor->VerifyIndex(2)) << k;
      ASSERT_TRUE(cursor->VerifyIndex(0)) << k;
    }
  }
  EXPECT_EQ(cursor->Table()->IndexFile().GetRootPage(1), 0u);
  EXPECT_EQ(cursor->Table()->IndexFile().GetRootPage(2), 0u);
  EXPECT_EQ(cursor->Table()->IndexFile().GetRootPage(0), 0u);
  // An emptied index starts again from a root leaf.
  const std::string again = "again";
  AppendInt(*cursor, 1, &again);
  EXPECT_TRUE(cursor->VerifyIndex(1));
  EXPECT_EQ(cursor->GetRecordCount(), 1);
  delete cursor;
}

TEST_F(IndexTreeTest, AFullLeafSplitsIntoFourAndThree) {
  // Unique keys of 163 + 1 bytes: (1024 - 13) / (164 + 4) = 6 entries a leaf.
  TDataCursor* cursor = MakeTable({Index("ByName", {2}, true)}, 1024, 162);
  for (int i = 0; i < 6; ++i) {
    const std::string name = Named("n", i);
    AppendInt(*cursor, i, &name);
  }
  EXPECT_TRUE(RootChildCounts(*cursor, 1).empty());
  // Between the first keys: a key at the right edge splits the page otherwise.
  const std::string seventh = "n25";
  AppendInt(*cursor, 6, &seventh);
  EXPECT_EQ(RootChildCounts(*cursor, 1), (std::vector<std::uint32_t>{4, 3}));
  // A key below every other updates the first key of the leftmost path.
  const std::string first = "a";
  AppendInt(*cursor, 7, &first);
  EXPECT_TRUE(cursor->VerifyIndex(1));
  cursor->SetIndexName("ByName");
  cursor->SetToBegin();
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetText(*cursor, record.data(), 2), "a");
  delete cursor;
}

TEST_F(IndexTreeTest, NullsSortFirstAscendingAndLastDescending) {
  TDataCursor* cursor = MakeTable({Index("Up", {1}), Index("Down", {1}, false, {true})});
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  for (int value : {5, -2147483647 - 1, 0}) AppendInt(*cursor, value);
  cursor->ClearRecordBuffer(record.data());
  SetNull(*cursor, record, 1);
  cursor->AppendRecord(record.data());
  cursor->SetIndexName("Up");
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{INT32_MIN, INT32_MIN, 0, 5}));
  cursor->SetToBegin();
  cursor->GetNextRecord(record.data());
  EXPECT_FALSE(cursor->GetFieldValue(1, record.data(), nullptr)) << "the NULL comes first";
  cursor->SetIndexName("Down");
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{5, 0, INT32_MIN, INT32_MIN}));
  cursor->SetToEnd();
  cursor->GetPriorRecord(record.data());
  EXPECT_FALSE(cursor->GetFieldValue(1, record.data(), nullptr)) << "the NULL comes last";
  delete cursor;
}

TEST_F(IndexTreeTest, EqualValuesKeepRecordIDOrderInBothDirections) {
  TDataCursor* cursor = MakeTable({Index("Up", {1}), Index("Down", {1}, false, {true})});
  const std::string names[] = {"first", "second", "third"};
  for (const std::string& name : names) AppendInt(*cursor, 9, &name);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  for (const char* index : {"Up", "Down"}) {
    cursor->SetIndexName(index);
    cursor->SetToBegin();
    std::vector<std::string> seen;
    while (cursor->GetNextRecord(record.data()) == 0) seen.push_back(GetText(*cursor, record.data(), 2));
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "third"})) << index;
  }
  delete cursor;
}

TEST_F(IndexTreeTest, NegativeZeroEqualsZeroAndDoublesOrderByValue) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Real", dtFloat)});
  spec.Add(Index("ByReal", {1}, true));
  Create("f", spec);
  TDataCursor* cursor = Open("f", true);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  for (double value : {0.0, -2.5, -1.0, 3.25}) {
    cursor->ClearRecordBuffer(record.data());
    SetFloat(*cursor, record, 1, value);
    cursor->AppendRecord(record.data());
  }
  cursor->ClearRecordBuffer(record.data());
  SetFloat(*cursor, record, 1, -0.0);
  EXPECT_EQ(CodeOf([&] { cursor->AppendRecord(record.data()); }), 9729);
  cursor->SetIndexName("ByReal");
  std::vector<double> seen;
  cursor->SetToBegin();
  while (cursor->GetNextRecord(record.data()) == 0) {
    std::uint8_t bytes[8];
    cursor->GetFieldValue(1, record.data(), bytes);
    seen.push_back(ReadDoubleLE(bytes));
  }
  EXPECT_EQ(seen, (std::vector<double>{-2.5, -1.0, 0.0, 3.25}));
  delete cursor;
}

TEST_F(IndexTreeTest, CaseInsensitiveIndexBuildsEqualKeys) {
  TDataCursor* cursor = MakeTable({Index("ByName", {2}, true, {}, true)});
  const std::string lower = "smith";
  const std::string upper = "SMITH";
  const std::string other = "Jones";
  AppendInt(*cursor, 1, &lower);
  AppendInt(*cursor, 2, &other);
  EXPECT_EQ(CodeOf([&] { AppendInt(*cursor, 3, &upper); }), 9729);
  EXPECT_EQ(cursor->GetTotalRecordCount(), 2);
  cursor->SetIndexName("ByName");
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{2, 1}));
  std::vector<std::uint8_t> a = cursor->NewRecordBuffer();
  std::vector<std::uint8_t> b = cursor->NewRecordBuffer();
  SetText(*cursor, a, 2, lower);
  SetText(*cursor, b, 2, upper);
  std::vector<std::uint8_t> keyA(cursor->ActiveIndexInfo().KeyLength);
  std::vector<std::uint8_t> keyB(cursor->ActiveIndexInfo().KeyLength);
  cursor->BuildKey(a.data(), keyA.data());
  cursor->BuildKey(b.data(), keyB.data());
  EXPECT_EQ(keyA, keyB);
  delete cursor;
}

TEST_F(IndexTreeTest, IntegerKeysEncodeSortably) {
  TDataCursor* cursor = MakeTable({Index("ByNumber", {1}, true)});
  cursor->SetIndexName("ByNumber");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  std::vector<std::uint8_t> key(cursor->ActiveIndexInfo().KeyLength);
  const std::pair<std::int32_t, std::vector<std::uint8_t>> cases[] = {
      {-1, {1, 0x7F, 0xFF, 0xFF, 0xFF}}, {0, {1, 0x80, 0, 0, 0}}, {1, {1, 0x80, 0, 0, 1}}};
  for (const auto& [value, bytes] : cases) {
    SetInt(*cursor, record, 1, value);
    cursor->BuildKey(record.data(), key.data());
    EXPECT_EQ(key, bytes) << value;
  }
  delete cursor;
}

TEST_F(IndexTreeTest, AddedIndexIsBuiltOverEveryRecord) {
  TDataCursor* cursor = MakeTable({});
  for (int value : {4, 2, 9, 1}) AppendInt(*cursor, value);
  std::vector<std::uint16_t> reported;
  cursor->OnProgress = [&](std::uint16_t percent) { reported.push_back(percent); };
  fSession->SetProgressSteps(0);
  cursor->AddSecondaryIndex(Index("ByNumber", {1}), false);
  EXPECT_EQ(reported, (std::vector<std::uint16_t>{100}));
  EXPECT_EQ(cursor->GetIndexDescriptor(1).KeySize(), 9);
  EXPECT_TRUE(cursor->VerifyIndex(1));
  EXPECT_FALSE(FileExists("t.ibk"));
  cursor->SetIndexName("ByNumber");
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{1, 2, 4, 9}));
  cursor->DeleteIndex("ByNumber");
  EXPECT_EQ(cursor->GetSecondaryIndexCount(), 0);
  EXPECT_EQ(cursor->ActiveIndex(), 0);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{4, 2, 9, 1}));
  EXPECT_EQ(CodeOf([&] { cursor->DeleteIndex("ByNumber"); }), 10022);
  delete cursor;
}

TEST_F(IndexTreeTest, UniqueIndexOverDuplicatesWithoutAHandlerChangesNothing) {
  TDataCursor* cursor = MakeTable({});
  for (int value : {3, 7, 3, 5}) AppendInt(*cursor, value);
  cursor->CloseCursor();
  const std::vector<std::uint8_t> dataBefore = FileBytes(fDir.file("t.dat"));
  cursor->OpenCursor();
  EXPECT_EQ(CodeOf([&] { cursor->AddSecondaryIndex(Index("Unique", {1}, true), false); }), 9729);
  EXPECT_EQ(cursor->GetSecondaryIndexCount(), 0);
  EXPECT_EQ(cursor->GetTotalRecordCount(), 4);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{3, 7, 3, 5}));
  EXPECT_TRUE(cursor->VerifyIndex(0));
  EXPECT_FALSE(FileExists("t.ibk"));
  cursor->CloseCursor();
  EXPECT_EQ(FileBytes(fDir.file("t.dat")), dataBefore);
  delete cursor;
}

TEST_F(IndexTreeTest, DataLossHandlerDecidesAboutDuplicates) {
  TDataCursor* cursor = MakeTable({});
  for (int value : {3, 7, 3, 5}) AppendInt(*cursor, value);
  // Answering stop ends the build and leaves the table as it was.
  int asked = 0;
  cursor->OnDataLoss = [&](TDataLossCause cause, const std::string&, bool& continueWork, bool&) {
    ++asked;
    EXPECT_EQ(cause, dlKeyViolation);
    continueWork = false;
  };
  EXPECT_EQ(CodeOf([&] { cursor->AddSecondaryIndex(Index("Unique", {1}, true), false); }), 9729);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(cursor->GetTotalRecordCount(), 4);
  // Answering continue drops the duplicate.
  cursor->OnDataLoss = [&](TDataLossCause, const std::string&, bool&, bool&) { ++asked; };
  cursor->AddSecondaryIndex(Index("Unique", {1}, true), false);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(cursor->GetTotalRecordCount(), 3);
  EXPECT_TRUE(cursor->VerifyIndex(0));
  EXPECT_TRUE(cursor->VerifyIndex(1));
  cursor->SetIndexName("Unique");
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{3, 5, 7}));
  // The dropped record's slot is the next one used.
  const std::uint32_t freed = cursor->GetDeletedRecordChain();
  EXPECT_EQ(freed, 3u);
  AppendInt(*cursor, 11);
  EXPECT_EQ(cursor->GetCurrentPhysicalRecord(), 3u);
  delete cursor;
}

TEST_F(IndexTreeTest, NoAskDropsDuplicatesSilently) {
  TDataCursor* cursor = MakeTable({});
  for (int value : {1, 1, 1, 2}) AppendInt(*cursor, value);
  cursor->AddSecondaryIndex(Index("Unique", {1}, true), true);
  EXPECT_EQ(cursor->GetTotalRecordCount(), 2);
  EXPECT_TRUE(cursor->VerifyIndex(0));
  EXPECT_TRUE(cursor->VerifyIndex(1));
  delete cursor;
}

TEST_F(IndexTreeTest, AddingAndDroppingIndexesNeedsExclusiveUse) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("A", dtInteger)});
  Create("s", spec);
  TDataCursor* cursor = Open("s");
  EXPECT_EQ(CodeOf([&] { cursor->AddSecondaryIndex(Index("X", {1}), false); }), 10253);
  EXPECT_EQ(CodeOf([&] { cursor->DeleteIndex("X"); }), 10253);
  delete cursor;
  cursor = Open("s", true);
  EXPECT_EQ(CodeOf([&] { cursor->AddSecondaryIndex(Index("X", {9}), false); }), 10023);
  EXPECT_EQ(CodeOf([&] { cursor->AddSecondaryIndex(Index("", {1}), false); }), 10010);
  EXPECT_EQ(cursor->GetSecondaryIndexCount(), 0);
  // Dropping the RecordID primary index leaves the table unchanged.
  AppendInt(*cursor, 1);
  const std::uint32_t root = cursor->Table()->IndexFile().GetRootPage(0);
  cursor->DropIndex(0, true, false);
  EXPECT_TRUE(cursor->HasRecordIDPrimaryIndex());
  EXPECT_EQ(cursor->Table()->IndexFile().GetRootPage(0), root);
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{1}));
  delete cursor;
}

TEST_F(IndexTreeTest, MixedChangesMatchASortedModelInEveryIndexKind) {
  TIndexDescriptor duplicates = Index("Dup", {2, 1}, false, {true, false});
  duplicates.SetCompression(1);
  TIndexDescriptor trailing = Index("Trail", {2});
  trailing.SetCompression(2);
  TDataCursor* cursor =
      MakeTable({Index("Number", {1}, true, {true}), duplicates, trailing, Index("Ci", {2}, false, {}, true)}, 1024, 60);
  std::mt19937 random(99);
  std::map<std::int32_t, std::string> model;  // Number -> Name
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  std::vector<std::uint8_t> values = cursor->NewRecordBuffer();
  auto name = [&] { return std::string(1 + random() % 3, static_cast<char>('a' + random() % 4)) + std::to_string(random() % 50); };
  cursor->SetIndexName("Number");
  for (int step = 0; step < 3000; ++step) {
    const std::int32_t number = static_cast<std::int32_t>(random() % 400);
    SetInt(*cursor, values, 1, number);
    const bool exists = model.count(number) > 0;
    const int action = static_cast<int>(random() % 3);
    if (!exists) {
      const std::string text = name();
      AppendInt(*cursor, number, &text);
      model[number] = text;
    } else if (action == 0) {
      ASSERT_TRUE(cursor->FindRecordByKeyValues(values.data(), record.data())) << step;
      cursor->DeleteRecord(record.data());
      model.erase(number);
    } else {
      ASSERT_TRUE(cursor->FindRecordByKeyValues(values.data(), record.data())) << step;
      ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
      const std::string text = name();
      SetText(*cursor, record, 2, text);
      cursor->ModifyRecord(record.data());
      model[number] = text;
    }
    if (step % 500 != 499) continue;
    for (std::uint8_t slot = 0; slot <= 4; ++slot) ASSERT_TRUE(cursor->VerifyIndex(slot)) << step << " " << int(slot);
  }
  std::vector<std::int32_t> descending;
  for (auto it = model.rbegin(); it != model.rend(); ++it) descending.push_back(it->first);
  EXPECT_EQ(Ints(*cursor, 1), descending);
  // Names descending, equal names by ascending number.
  std::vector<std::pair<std::string, std::int32_t>> byName;
  for (const auto& [number, text] : model) byName.push_back({text, number});
  std::sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<std::int32_t> expected;
  for (const auto& entry : byName) expected.push_back(entry.second);
  cursor->SetIndexName("Dup");
  EXPECT_EQ(Ints(*cursor, 1), expected);
  cursor->SetIndexName("Trail");
  EXPECT_EQ(cursor->GetRecordCount(), static_cast<std::int32_t>(model.size()));
  EXPECT_EQ(Ints(*cursor, 1).size(), model.size());
  delete cursor;
}

// A key that a later unique index holds already is refused after the earlier
// indexes took the change: every index and the record count are as before,
// for an append and a change, outside a transaction and inside one.
TEST_F(IndexTreeTest, ADuplicateInALaterUniqueIndexLeavesEveryIndexAsBefore) {
  for (const bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "in a transaction" : "outside a transaction");
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
    spec.Values.IndexPageSize = 1024;
    spec.Add(Index("ByNumber", {1}));
    spec.Add(Index("ByName", {2}, true));
    const std::string table = inTransaction ? "in" : "out";
    Create(table, spec);
    TDataCursor* cursor = Open(table);
    std::vector<std::int32_t> numbers;
    for (int i = 0; i < 300; ++i) {
      const std::string name = "n" + std::to_string(i);
      AppendInt(*cursor, i, &name);
      numbers.push_back(i);
    }
    if (inTransaction) fDatabase->StartTransaction({});
    const std::string taken = "n150";
    EXPECT_EQ(CodeOf([&] { AppendInt(*cursor, 1000, &taken); }), 9729);
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->SetIndexName("ByNumber");
    cursor->InitRecord(record.data());
    SetInt(*cursor, record, 1, 20);
    ASSERT_TRUE(cursor->FindRecordByKeyValues(record.data(), record.data()));
    cursor->GetCurrentRecord(record.data(), true);
    SetInt(*cursor, record, 1, 2000);
    SetText(*cursor, record, 2, taken);
    EXPECT_EQ(CodeOf([&] { cursor->ModifyRecord(record.data()); }), 9729);
    cursor->CancelRecord();
    // A change whose keys are free still goes through both indexes.
    const std::string free = "n-free";
    AppendInt(*cursor, 1000, &free);
    numbers.push_back(1000);
    if (inTransaction) fDatabase->Commit(false, true);
    EXPECT_EQ(cursor->GetTotalRecordCount(), 301);
    for (int slot = 0; slot <= 2; ++slot) EXPECT_TRUE(cursor->VerifyIndex(slot)) << slot;
    cursor->SetIndexName("ByNumber");
    EXPECT_EQ(Ints(*cursor, 1), numbers);
    cursor->SetIndexName("ByName");
    EXPECT_EQ(Ints(*cursor, 1).size(), 301u);
    delete cursor;
  }
}

// Appends refused by a later unique index, after the earlier indexes took
// the key (splitting leaves and interior pages on the way), leave every page
// of every tree byte for byte as it was: for each key compression, outside
// a transaction and inside one.
TEST_F(IndexTreeTest, ARefusedAppendPutsBackEveryPageItChanged) {
  const struct {
    std::uint8_t Compression;
    bool InTransaction;
  } cases[] = {{TPage::kcNone, false}, {TPage::kcFull, true}, {TPage::kcDuplicate, false}, {TPage::kcTrailing, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Compression) + (c.InTransaction ? " in a transaction" : " outside a transaction"));
    TDataCursor* cursor = nullptr;
    {
      TTableSpec spec;
      spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
      spec.Values.IndexPageSize = 1024;
      TIndexDescriptor byNumber = Index("ByNumber", {1});
      byNumber.SetCompression(c.Compression);
      TIndexDescriptor byText = Index("ByText", {2});
      byText.SetCompression(c.Compression);
      spec.Add(byNumber);
      spec.Add(byText);
      spec.Add(Index("ByName", {2}, true));
      const std::string table = "t" + std::to_string(c.Compression);
      Create(table, spec);
      cursor = Open(table);
    }
    if (c.InTransaction) fDatabase->StartTransaction({});
    cursor->SetIndexName("ByNumber");
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::int32_t> values(-50000, 50000);
    std::vector<std::string> names;
    for (int i = 0; i < 800; ++i) {
      names.push_back("n" + std::to_string(values(random) + 100000) + "-" + std::to_string(i));
      AppendInt(*cursor, values(random), &names.back());
      std::vector<std::vector<std::vector<std::uint8_t>>> before;
      for (int slot = 0; slot <= 3; ++slot) before.push_back(TreeImage(*cursor, slot));
      // A name taken already: its key goes into ByText beside the other's.
      const std::string taken = names[static_cast<std::size_t>(random() % names.size())];
      ASSERT_EQ(CodeOf([&] { AppendInt(*cursor, values(random), &taken); }), 9729) << i;
      for (int slot = 0; slot <= 3; ++slot) ASSERT_TRUE(TreeImage(*cursor, slot) == before[slot]) << i << " " << slot;
    }
    if (c.InTransaction) fDatabase->Commit(false, true);
    EXPECT_EQ(cursor->GetTotalRecordCount(), 800);
    for (int slot = 0; slot <= 3; ++slot) EXPECT_TRUE(cursor->VerifyIndex(slot)) << slot;
    delete cursor;
  }
}

// After each append the cursor stands on the new record at its rank in the
// active index, with the next key after it, whether or not a page split.
TEST_F(IndexTreeTest, AnAppendLeavesTheCursorOnItsRecordAtItsRank) {
  for (const char* active : {"ByNumber", "ByName"}) {
    SCOPED_TRACE(active);
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
    spec.Values.IndexPageSize = 1024;
    spec.Add(Index("ByNumber", {1}));
    spec.Add(Index("ByName", {2}, true));
    Create(active, spec);
    TDataCursor* cursor = Open(active);
    cursor->SetIndexName(active);
    const bool byNumber = std::string(active) == "ByNumber";
    std::mt19937 random(611);
    std::uniform_int_distribution<std::int32_t> values(-300, 300);
    std::multiset<std::int32_t> numbers;
    std::set<std::string> names;
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (int i = 0; i < 1500; ++i) {
      const std::int32_t value = values(random);
      const std::string name = "k" + std::to_string(values(random) + 1000) + "-" + std::to_string(i);
      AppendInt(*cursor, value, &name);
      numbers.insert(value);
      names.insert(name);
      // Equal numbers keep the order of their records: the new one is last.
      const auto rank = byNumber ? std::distance(numbers.begin(), numbers.upper_bound(value))
                                 : std::distance(names.begin(), names.find(name)) + 1;
      ASSERT_EQ(cursor->GetRecordNumber(), rank) << i;
      ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0) << i;
      ASSERT_EQ(GetInt(*cursor, record.data(), 1), value) << i;
      ASSERT_EQ(GetText(*cursor, record.data(), 2), name) << i;
      const std::uint16_t next = cursor->GetNextRecord(record.data());
      if (byNumber) {
        const auto after = numbers.upper_bound(value);
        ASSERT_EQ(next, after == numbers.end() ? 8706 : 0) << i;
        if (after != numbers.end()) {
          ASSERT_EQ(GetInt(*cursor, record.data(), 1), *after) << i;
        }
      } else {
        const auto after = std::next(names.find(name));
        ASSERT_EQ(next, after == names.end() ? 8706 : 0) << i;
        if (after != names.end()) {
          ASSERT_EQ(GetText(*cursor, record.data(), 2), *after) << i;
        }
      }
    }
    delete cursor;
  }
}

// An append that leaves the cursor where it was keeps it on its record,
// counting one more before it when the new key sorts before, whether or not
// a page split; at the first record the cursor keeps its place before it
// until a smaller key arrives.
TEST_F(IndexTreeTest, AnAppendThatKeepsThePositionCountsTheKeysBeforeIt) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
  spec.Values.IndexPageSize = 1024;
  spec.Add(Index("ByNumber", {1}, true));
  Create("kept", spec);
  TDataCursor* cursor = Open("kept");
  cursor->SetIndexName("ByNumber");
  std::set<std::int32_t> numbers;
  std::mt19937 random(1217);
  std::uniform_int_distribution<std::int32_t> values(1, 1000000);
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  const auto append = [&](std::int32_t value) {
    cursor->InitRecord(record.data());
    SetInt(*cursor, record, 1, value);
    cursor->AppendRecord(record.data(), false);
    numbers.insert(value);
  };
  // A value not taken yet, odd or even.
  const auto fresh = [&](std::int32_t parity) {
    std::int32_t value = 0;
    do value = (values(random) & ~1) | parity;
    while (numbers.count(value) > 0);
    return value;
  };
  for (int i = 0; i < 200; ++i) append(fresh(1));
  // On the 100th key, then appends on both sides of it.
  const std::int32_t kept = *std::next(numbers.begin(), 99);
  ASSERT_TRUE(cursor->SetToRecordNumber(100));
  for (int i = 0; i < 1500; ++i) {
    append(fresh(0));
    ASSERT_EQ(cursor->GetRecordNumber(), std::distance(numbers.begin(), numbers.find(kept)) + 1) << i;
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0) << i;
    ASSERT_EQ(GetInt(*cursor, record.data(), 1), kept) << i;
  }
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), *numbers.upper_bound(kept));
  // Before the first record: kept there by larger keys, left by a smaller one.
  cursor->SetToBegin();
  const std::int32_t first = *numbers.begin();
  append(2000001);
  EXPECT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), first);
  cursor->SetToBegin();
  append(0);
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), first);
  EXPECT_EQ(cursor->GetRecordNumber(), 2);
  EXPECT_EQ(cursor->GetPriorRecord(record.data()), 0);
  EXPECT_EQ(GetInt(*cursor, record.data(), 1), 0);
  delete cursor;
}

// A change whose record's old key is missing from an index (the cached
// record damaged under the index) fails with 8965 and leaves every index's
// tree as it was: the counts taken on the way down to the missing key are
// put back. Deep trees, so that the way down passes interior pages.
TEST_F(IndexTreeTest, AChangeWhoseOldKeyIsMissingLeavesEveryTreeAsItWas) {
  TDataCursor* cursor = MakeTable({Index("ByName", {2}), Index("ByNameNumber", {2, 1})}, 1024, 60);
  for (int i = 0; i < 600; ++i) {
    const std::string name = Named("name", 100000 + (i * 37) % 600);
    AppendInt(*cursor, i, &name);
  }
  // Each case: the record (by its Number) whose cached copy gets another
  // name, and the index the cursor runs on.
  const struct {
    std::int32_t Number;
    const char* Index;
  } cases[] = {{0, "ByName"}, {299, "ByNameNumber"}, {599, ""}};
  for (const auto& c : cases) {
    cursor->SetIndexName(c.Index);
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->SetToBegin();
    bool found = false;
    while (!found && cursor->GetNextRecord(record.data()) == 0) found = GetInt(*cursor, record.data(), 1) == c.Number;
    ASSERT_TRUE(found) << c.Number;
    std::vector<std::vector<std::vector<std::uint8_t>>> before;
    for (int slot = 0; slot <= 2; ++slot) before.push_back(TreeImage(*cursor, slot));
    ASSERT_GT(RootChildCounts(*cursor, 1).size(), 1u) << "ByName is more than a root leaf";

    TDataTable& table = *cursor->Table();
    TBuffer* buffer = nullptr;
    ASSERT_TRUE(table.GetDataBuffer(nullptr, static_cast<std::int32_t>(cursor->GetCurrentPhysicalRecord()), false, 0,
                                    buffer));
    std::vector<std::uint8_t> damaged = record;
    SetText(*cursor, damaged, 2, "nowhere in any index");
    buffer->Write(damaged.data());
    table.ReleaseDataBuffer(buffer);

    SetText(*cursor, record, 2, "changed");
    EXPECT_EQ(CodeOf([&] { cursor->ModifyRecord(record.data()); }), 8965) << c.Number;
    for (int slot = 0; slot <= 2; ++slot)
      EXPECT_EQ(TreeImage(*cursor, slot), before[static_cast<std::size_t>(slot)]) << c.Number << " slot " << slot;

    // The record's own bytes back, and the change goes through.
    ASSERT_TRUE(table.GetDataBuffer(nullptr, static_cast<std::int32_t>(cursor->GetCurrentPhysicalRecord()), false, 0,
                                    buffer));
    const std::string name = Named("name", 100000 + (c.Number * 37) % 600);
    SetText(*cursor, damaged, 2, name);
    buffer->Write(damaged.data());
    table.ReleaseDataBuffer(buffer);
    cursor->CancelRecord();
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
    SetText(*cursor, record, 2, "changed " + std::to_string(c.Number));
    cursor->ModifyRecord(record.data());
    EXPECT_TRUE(cursor->VerifyIndex(1)) << c.Number;
    EXPECT_TRUE(cursor->VerifyIndex(2)) << c.Number;
  }
  delete cursor;
}

// A change that a unique index refuses after the change moved the record's
// key in another index (out of a thinned tree, whose pages then merge, give
// way or are freed) leaves every tree as it was.
TEST_F(IndexTreeTest, AChangeRefusedAfterItsKeyLeftAThinnedTreeLeavesEveryTreeAsItWas) {
  TDataCursor* cursor = MakeTable({Index("ByName", {2}), Index("ByNumber", {1}, true)}, 1024, 150);
  for (int i = 0; i < 400; ++i) {
    const std::string name = Named("name", 100000 + (i * 7) % 400);
    AppendInt(*cursor, i, &name);
  }
  // Three records in five go, in a random order: the trees thin out.
  std::mt19937 random(11);
  std::vector<int> order(400);
  for (int i = 0; i < 400; ++i) order[static_cast<std::size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), random);
  cursor->SetIndexName("ByNumber");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  std::vector<std::uint8_t> key(cursor->ActiveIndexInfo().KeyLength);
  const auto seek = [&](std::int32_t number) {
    std::vector<std::uint8_t> probe = cursor->NewRecordBuffer();
    SetInt(*cursor, probe, 1, number);
    cursor->BuildKey(probe.data(), key.data());
    return cursor->SeekKey(key.data(), false, false) && cursor->GetCurrentRecord(record.data(), false) == 0;
  };
  for (std::size_t k = 0; k < 240; ++k) {
    ASSERT_TRUE(seek(order[k])) << k;
    cursor->DeleteRecord(record.data());
  }
  ASSERT_TRUE(cursor->VerifyIndex(1));
  TIndexFile& file = cursor->Table()->IndexFile();
  int freeing = 0;  // successful changes that freed an index page
  for (std::size_t k = 240; k < 400; ++k) {
    const std::int32_t number = order[k];
    const std::int32_t taken = order[k == 240 ? 399 : k - 1];
    std::vector<std::vector<std::vector<std::uint8_t>>> before;
    for (int slot = 0; slot <= 2; ++slot) before.push_back(TreeImage(*cursor, slot));
    ASSERT_TRUE(seek(number)) << number;
    SetText(*cursor, record, 2, Named("moved", 100000 + number));
    SetInt(*cursor, record, 1, taken);
    EXPECT_EQ(CodeOf([&] { cursor->ModifyRecord(record.data()); }), 9729) << number;
    cursor->CancelRecord();
    for (int slot = 0; slot <= 2; ++slot)
      ASSERT_EQ(TreeImage(*cursor, slot), before[static_cast<std::size_t>(slot)]) << number << " slot " << slot;
    // The same move of the name, without the refused number, goes through.
    const std::uint32_t freeHead = file.Header().FirstFreePage();
    ASSERT_TRUE(seek(number)) << number;
    SetText(*cursor, record, 2, Named("moved", 100000 + number));
    cursor->ModifyRecord(record.data());
    if (file.Header().FirstFreePage() != freeHead) ++freeing;
  }
  EXPECT_GT(freeing, 0) << "no change went through a freeing rebalance";
  EXPECT_TRUE(cursor->VerifyIndex(1));
  EXPECT_TRUE(cursor->VerifyIndex(2));
  delete cursor;
}

// Ascending appends split leaves and interior pages at the right edge of
// their levels, keeping all but the new key in the page: a transaction of
// them rolled back, and appends refused by a later unique index after the
// earlier indexes took their keys at the right edge, leave every tree byte
// for byte as it was, for each key compression.
TEST_F(IndexTreeTest, SplitsAtTheRightEdgeAreUndoneByteForByte) {
  for (const std::uint8_t compression : {TPage::kcNone, TPage::kcFull, TPage::kcDuplicate, TPage::kcTrailing}) {
    SCOPED_TRACE(std::to_string(compression));
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 60)});
    spec.Values.IndexPageSize = 1024;
    TIndexDescriptor byNumber = Index("ByNumber", {1});
    byNumber.SetCompression(compression);
    TIndexDescriptor byText = Index("ByText", {2});
    byText.SetCompression(compression);
    spec.Add(byNumber);
    spec.Add(byText);
    spec.Add(Index("ByName", {2}, true));
    const std::string table = "edge" + std::to_string(compression);
    Create(table, spec);
    TDataCursor* cursor = Open(table);
    int next = 0;
    const auto append = [&] {
      const std::string name = Named("n", 100000 + next);
      AppendInt(*cursor, next++, &name);
    };
    const auto images = [&] {
      std::vector<std::vector<std::vector<std::uint8_t>>> trees;
      for (int slot = 0; slot <= 3; ++slot) trees.push_back(TreeImage(*cursor, slot));
      return trees;
    };
    // Interior pages of an image: their type follows the page number.
    const auto interior = [](const std::vector<std::vector<std::uint8_t>>& image) {
      return std::count_if(image.begin() + 1, image.end(),
                           [](const std::vector<std::uint8_t>& page) { return page[4] == TPage::ptInner || page[4] == TPage::ptRoot; });
    };
    for (int i = 0; i < 300; ++i) append();
    const auto before = images();
    fDatabase->StartTransaction({});
    for (int i = 0; i < 600; ++i) append();
    EXPECT_GT(interior(TreeImage(*cursor, 3)), interior(before[3])) << "interior pages split";
    EXPECT_FALSE(TreeImage(*cursor, 2) == before[2]);
    fDatabase->Rollback();
    next = 300;
    ASSERT_TRUE(images() == before);
    for (int i = 0; i < 400; ++i) {
      append();
      const auto kept = images();
      // The last name again: ByNumber and ByText take their keys after
      // every other one before ByName refuses the name.
      const std::string taken = Named("n", 100000 + next - 1);
      ASSERT_EQ(CodeOf([&] { AppendInt(*cursor, next, &taken); }), 9729) << i;
      ASSERT_TRUE(images() == kept) << i;
    }
    EXPECT_EQ(cursor->GetTotalRecordCount(), 700);
    for (std::uint8_t slot = 0; slot <= 3; ++slot) EXPECT_TRUE(cursor->VerifyIndex(slot)) << int(slot);
    delete cursor;
  }
}

// Keys come in runs of rising ones (each after every key so far), broken by
// keys that fall among the others, equal to the last one, or below every
// one: each lands in its place, an equal one is refused, and every tree stays
// exact, through splits of leaves and interior pages.
TEST_F(IndexTreeTest, KeysAfterEveryOtherAndKeysBetweenLandInOrder) {
  struct TCase {
    const char* what;
    std::vector<std::pair<std::int32_t, std::int32_t>> runs;  // first key, count: keys first, first + 3, ...
  };
  const TCase cases[] = {
      {"one rising run", {{0, 900}}},
      {"a run, keys among it, the run goes on", {{0, 600}, {1, 200}, {1800, 600}}},
      {"a run, then below every key, then rising again", {{3000, 500}, {-3000, 400}, {4500, 300}}},
      {"single keys among the runs", {{0, 300}, {301, 1}, {900, 300}, {2, 1}, {1800, 300}, {-1, 1}, {2700, 50}}},
      {"falling keys", {{3000, 1}, {2997, 1}, {2994, 1}, {2991, 1}, {2988, 1}, {0, 400}}},
  };
  int table = 0;
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.what);
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
    spec.Values.IndexPageSize = 1024;
    spec.Add(Index("ByNumber", {1}, true));
    spec.Add(Index("ByName", {2}));
    const std::string name = "rise" + std::to_string(table++);
    Create(name, spec);
    TDataCursor* cursor = Open(name);
    cursor->SetIndexName("ByNumber");
    std::set<std::int32_t> model;
    for (const auto& [first, count] : test.runs) {
      for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t number = first + 3 * i;
        if (model.count(number) > 0) continue;
        const std::string text = Named("n", 500000 - number);
        AppendInt(*cursor, number, &text);
        model.insert(number);
      }
      // The last key again, and the key after every other one again.
      const std::int32_t last = first + 3 * (count - 1);
      EXPECT_EQ(CodeOf([&] { AppendInt(*cursor, last); }), 9729) << last;
      EXPECT_EQ(CodeOf([&] { AppendInt(*cursor, *model.rbegin()); }), 9729) << *model.rbegin();
      for (std::uint8_t slot = 0; slot <= 2; ++slot) ASSERT_TRUE(cursor->VerifyIndex(slot)) << int(slot);
    }
    EXPECT_EQ(Ints(*cursor, 1), std::vector<std::int32_t>(model.begin(), model.end()));
    cursor->SetIndexName("ByName");
    EXPECT_EQ(Ints(*cursor, 1), std::vector<std::int32_t>(model.rbegin(), model.rend()));
    delete cursor;
  }
}
