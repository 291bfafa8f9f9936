#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/IndexFile.h"
#include "tableengine/storage/Page.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

// One page of an index tree as the fill checks need it.
struct TPageShape {
  std::uint32_t Number = 0;
  int Count = 0;
  int Capacity = 0;
  int Packed = 0;  // compressed leaves only
  bool Compressed = false;
};

// The pages of an index level by level from the root, each level in key
// order; Linked tells whether every level's previous and next links chain
// exactly those pages in that order.
struct TTreeShape {
  std::vector<std::vector<TPageShape>> Levels;
  bool Linked = true;
};

TTreeShape ShapeOf(TDataCursor& cursor, int slot) {
  TDataTable& table = *cursor.Table();
  TTreeShape shape;
  std::vector<std::uint32_t> level;
  if (table.IndexFile().GetRootPage(slot) != 0) level.push_back(table.IndexFile().GetRootPage(slot));
  while (!level.empty()) {
    std::vector<TPageShape> pages;
    std::vector<std::uint32_t> below;
    for (std::size_t i = 0; i < level.size(); ++i) {
      TBuffer* buffer = nullptr;
      if (!table.GetIndexBuffer(nullptr, slot, static_cast<std::int32_t>(level[i]), buffer)) return {{}, false};
      auto* page = static_cast<TPage*>(buffer);
      const std::uint32_t previous = i == 0 ? 0 : level[i - 1];
      const std::uint32_t next = i + 1 == level.size() ? 0 : level[i + 1];
      if (page->GetPreviousPage() != previous || page->GetNextPage() != next) shape.Linked = false;
      pages.push_back({level[i], page->GetKeyCount(), page->Capacity(), page->GetPackedSize(), page->IsCompressedLeaf()});
      if (!page->IsLeaf())
        for (int n = 1; n <= page->GetKeyCount(); ++n) below.push_back(page->GetEntryReference(n));
      table.ReleaseIndexBuffer(buffer);
    }
    shape.Levels.push_back(pages);
    level = below;
  }
  return shape;
}

// Pages of every level but the last of each level that could have taken
// another entry: none after keys came in ascending order. A compressed leaf
// counts as full when an entry of the most bytes one can pack to would not
// fit.
int RoomyPages(const TTreeShape& shape, int usable, int keySize) {
  int roomy = 0;
  for (const auto& level : shape.Levels)
    for (std::size_t i = 0; i + 1 < level.size(); ++i) {
      const TPageShape& page = level[i];
      if (page.Compressed ? page.Packed <= usable - (keySize + 6) : page.Count < page.Capacity) ++roomy;
    }
  return roomy;
}

int LeafCount(const TTreeShape& shape) { return shape.Levels.empty() ? 0 : static_cast<int>(shape.Levels.back().size()); }

enum TOrder { oAscending, oDescending, oRandom };

class IndexFillTest : public CursorTest {
protected:
  // Number under the unique "ByNumber", Name ("k" and 100000 + the number)
  // under "ByName" with the key compression, not unique: keys of 66 bytes,
  // 14 to an uncompressed leaf.
  TDataCursor* MakeTable(const std::string& table, std::uint8_t compression) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 60)});
    spec.Values.IndexPageSize = 1024;
    spec.Add(Index("ByNumber", {1}, true));
    TIndexDescriptor byName = Index("ByName", {2});
    byName.SetCompression(compression);
    spec.Add(byName);
    Create(table, spec);
    return Open(table, true);
  }

  static void Append(TDataCursor& cursor, std::int32_t number) {
    const std::string name = Named("k", 100000 + number);
    AppendInt(cursor, number, &name);
  }

  // The index read forwards and backwards, every record number reached
  // directly and every record's key sought agree with the sorted numbers.
  static void ExpectOrder(TDataCursor& cursor, const std::string& index, const std::vector<std::int32_t>& sorted) {
    SCOPED_TRACE(index);
    cursor.SetIndexName(index);
    const auto count = static_cast<std::int32_t>(sorted.size());
    ASSERT_EQ(cursor.GetRecordCount(), count);
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.SetToBegin();
    for (std::int32_t r = 1; r <= count; ++r) {
      ASSERT_EQ(cursor.GetNextRecord(record.data()), 0) << r;
      ASSERT_EQ(GetInt(cursor, record.data(), 1), sorted[static_cast<std::size_t>(r - 1)]) << r;
      ASSERT_EQ(cursor.GetRecordNumber(), r);
    }
    ASSERT_NE(cursor.GetNextRecord(record.data()), 0);
    cursor.SetToEnd();
    for (std::int32_t r = count; r >= 1; --r) {
      ASSERT_EQ(cursor.GetPriorRecord(record.data()), 0) << r;
      ASSERT_EQ(GetInt(cursor, record.data(), 1), sorted[static_cast<std::size_t>(r - 1)]) << r;
      ASSERT_EQ(cursor.GetRecordNumber(), r);
    }
    ASSERT_NE(cursor.GetPriorRecord(record.data()), 0);
    std::vector<std::uint8_t> key(cursor.ActiveIndexInfo().KeyLength);
    for (std::int32_t r = 1; r <= count; ++r) {
      ASSERT_TRUE(cursor.SetToRecordNumber(r)) << r;
      ASSERT_EQ(cursor.GetCurrentRecord(record.data(), false), 0) << r;
      ASSERT_EQ(GetInt(cursor, record.data(), 1), sorted[static_cast<std::size_t>(r - 1)]) << r;
      cursor.BuildKey(record.data(), key.data());
      cursor.SetToBegin();
      ASSERT_TRUE(cursor.SeekKey(key.data(), false, false)) << r;
      ASSERT_EQ(cursor.GetRecordNumber(), r);
    }
  }

  // Every index is sound, its level chains included, and agrees with the
  // sorted numbers.
  static void ExpectSound(TDataCursor& cursor, const std::vector<std::int32_t>& numbers) {
    for (std::uint8_t slot = 0; slot <= 2; ++slot) {
      ASSERT_TRUE(cursor.VerifyIndex(slot)) << int(slot);
      ASSERT_TRUE(ShapeOf(cursor, slot).Linked) << int(slot);
    }
    std::vector<std::int32_t> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    ExpectOrder(cursor, "ByNumber", sorted);
    ExpectOrder(cursor, "ByName", sorted);
  }
};

std::vector<std::int32_t> Numbers(int count, TOrder order) {
  std::vector<std::int32_t> numbers(static_cast<std::size_t>(count));
  // Even numbers, so that odd ones can go between them later.
  for (int i = 0; i < count; ++i) numbers[static_cast<std::size_t>(i)] = 2 * i;
  if (order == oDescending) std::reverse(numbers.begin(), numbers.end());
  if (order == oRandom) std::shuffle(numbers.begin(), numbers.end(), std::mt19937(4242));
  return numbers;
}

}  // namespace

// Keys in ascending order fill every page of every level but the last; in
// any order the trees stay exact in their keys, counts and links, also once
// keys go into the middle of full pages and after the table is read again
// from its files, and the table's verification finds nothing to repair.
// Long under the sanitizers: each order and compression needs enough keys for
// several tree levels, and every tree is walked whole after each stage.
TEST_F(IndexFillTest, AppendsInAnyOrderKeepExactTreesAndAscendingOnesFillThePages) {
  const std::uint8_t compressions[] = {TPage::kcNone, TPage::kcFull, TPage::kcDuplicate, TPage::kcTrailing};
  const TOrder orders[] = {oAscending, oDescending, oRandom};
  constexpr int kCount = 2500;
  for (const std::uint8_t compression : compressions)
    for (const TOrder order : orders) {
      const std::string table = "t" + std::to_string(compression) + "_" + std::to_string(order);
      SCOPED_TRACE(table);
      TDataCursor* cursor = MakeTable(table, compression);
      std::vector<std::int32_t> numbers = Numbers(kCount, order);
      for (const std::int32_t number : numbers) Append(*cursor, number);
      const int usable = static_cast<int>(cursor->GetUsablePageSize());
      for (std::uint8_t slot = 0; slot <= 2; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const TTreeShape shape = ShapeOf(*cursor, slot);
        ASSERT_GE(shape.Levels.size(), slot == 2 ? 3u : 2u) << "root, interior pages and leaves";
        // The RecordID primary index takes its keys in ascending order whatever the numbers' order.
        if (order == oAscending || slot == 0) {
          const int keySize = static_cast<int>(cursor->Table()->IndexFile().GetIndexDescriptor(slot).KeySize());
          EXPECT_EQ(RoomyPages(shape, usable, keySize), 0);
          if (!shape.Levels.back().front().Compressed) {
            const int capacity = shape.Levels.back().front().Capacity;
            EXPECT_EQ(LeafCount(shape), (kCount + capacity - 1) / capacity);
          }
        } else {
          EXPECT_GT(RoomyPages(shape, usable, 0), LeafCount(shape) / 2) << "splits in the middle halve the pages";
        }
      }
      ExpectSound(*cursor, numbers);
      if (HasFatalFailure()) return;

      // Odd numbers go into the middle of the full pages.
      std::mt19937 random(77);
      for (int i = 0; i < 400; ++i) {
        std::int32_t number = 0;
        do number = 2 * static_cast<std::int32_t>(random() % kCount) + 1;
        while (std::find(numbers.begin() + kCount, numbers.end(), number) != numbers.end());
        Append(*cursor, number);
        numbers.push_back(number);
      }
      ExpectSound(*cursor, numbers);
      if (HasFatalFailure()) return;
      delete cursor;

      // Verification finds nothing and changes nothing; a forced rebuild
      // (keys in record order) finds the same keys.
      const std::string index = ReadBytes(fDir.file(table + ".idx"));
      const auto repair = [&](bool verifyOnly, bool force) {
        std::vector<std::string> log;
        TDataCursor* checker = NewCursor(table, true);
        checker->OnLog = [&](const std::string& line) { log.push_back(line); };
        EXPECT_TRUE(checker->RepairTable(verifyOnly, false, force));
        delete checker;
        return log;
      };
      EXPECT_EQ(repair(true, false).size(), 2u) << "started and completed only";
      EXPECT_EQ(ReadBytes(fDir.file(table + ".idx")), index);
      EXPECT_FALSE(Logged(repair(false, true), "Indexes do not match"));

      cursor = Open(table, true);
      ExpectSound(*cursor, numbers);
      if (HasFatalFailure()) return;
      delete cursor;
    }
}

// Unique keys of 163 + 1 bytes: 6 to a leaf, 5 to an interior page. Keys in
// ascending order leave full pages and a last one of one key on each level;
// a key between two others splits its leaf 4 and 3, and the full interior
// page above it 3 and 3.
TEST_F(IndexFillTest, APageFullAtTheRightEdgeGivesUpOnlyTheNewKey) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 162)});
  spec.Values.IndexPageSize = 1024;
  spec.Add(Index("ByName", {2}, true));
  Create("wide", spec);
  TDataCursor* cursor = Open("wide", true);
  const auto counts = [&] {
    std::vector<std::vector<int>> levels;
    for (const auto& level : ShapeOf(*cursor, 1).Levels) {
      levels.emplace_back();
      for (const TPageShape& page : level) levels.back().push_back(page.Count);
    }
    return levels;
  };
  using TCounts = std::vector<std::vector<int>>;
  std::vector<std::int32_t> numbers;
  for (int i = 0; i < 6; ++i) {
    Append(*cursor, i);
    numbers.push_back(i);
  }
  EXPECT_EQ(counts(), (TCounts{{6}}));
  Append(*cursor, 6);
  numbers.push_back(6);
  EXPECT_EQ(counts(), (TCounts{{2}, {6, 1}}));
  for (int i = 7; i < 31; ++i) {
    Append(*cursor, i);
    numbers.push_back(i);
  }
  EXPECT_EQ(counts(), (TCounts{{2}, {5, 1}, {6, 6, 6, 6, 6, 1}}));
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->InitRecord(record.data());
  SetText(*cursor, record, 2, "k1000005");
  cursor->AppendRecord(record.data());
  EXPECT_EQ(counts(), (TCounts{{3}, {3, 3, 1}, {4, 3, 6, 6, 6, 6, 1}}));
  EXPECT_TRUE(cursor->VerifyIndex(0));
  EXPECT_TRUE(cursor->VerifyIndex(1));
  EXPECT_TRUE(ShapeOf(*cursor, 1).Linked);
  cursor->SetIndexName("ByName");
  std::vector<std::string> names;
  cursor->SetToBegin();
  while (cursor->GetNextRecord(record.data()) == 0) names.push_back(GetText(*cursor, record.data(), 2));
  std::vector<std::string> expected;
  for (const std::int32_t number : numbers) expected.push_back(Named("k", 100000 + number));
  expected.insert(expected.begin() + 1, "k1000005");
  EXPECT_EQ(names, expected);
  delete cursor;
}

// Members join groups in turn, each group's member numbers rising: every
// key goes into the middle of the index, at the end of its group's keys.
// Such runs fill the leaves they go through (but for the keys of the next
// group that a leaf held when it split), where halving splits would leave
// each half full. Keys between the others still halve the leaves they split.
TEST_F(IndexFillTest, KeysRisingWithinGroupsFillTheLeavesTheirRunsGoThrough) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("Member", dtInteger), Field("Group", dtInteger)});
  spec.Values.IndexPageSize = 1024;
  spec.Add(Index("ByGroup", {2, 1}, true));
  Create("groups", spec);
  TDataCursor* cursor = Open("groups", true);
  constexpr int kGroups = 5;
  constexpr int kMembers = 700;
  std::set<std::pair<std::int32_t, std::int32_t>> keys;  // group, member
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  const auto add = [&](std::int32_t group, std::int32_t member) {
    if (!keys.emplace(group, member).second) return;
    cursor->InitRecord(record.data());
    SetInt(*cursor, record, 1, member);
    SetInt(*cursor, record, 2, group);
    cursor->AppendRecord(record.data());
  };
  const auto roomyLeaves = [](const TTreeShape& shape) {
    int roomy = 0;
    for (const TPageShape& page : shape.Levels.back()) roomy += page.Count < page.Capacity ? 1 : 0;
    return roomy;
  };
  for (std::int32_t member = 1; member <= kMembers; ++member)
    for (std::int32_t group = 1; group <= kGroups; ++group) add(group, 2 * member);
  TTreeShape shape = ShapeOf(*cursor, 1);
  ASSERT_TRUE(shape.Linked);
  ASSERT_GE(shape.Levels.size(), 2u);
  const int capacity = shape.Levels.back().front().Capacity;
  const int full = (kGroups * kMembers + capacity - 1) / capacity;
  EXPECT_LE(LeafCount(shape), full + 3 * kGroups);
  EXPECT_GE(kGroups * kMembers * 5, LeafCount(shape) * capacity * 4) << "four fifths full on average";
  ASSERT_TRUE(cursor->VerifyIndex(1));

  // Odd members between the others, at random.
  std::mt19937 random(31);
  const int before = LeafCount(shape);
  const int roomyBefore = roomyLeaves(shape);
  for (int i = 0; i < 400; ++i)
    add(static_cast<std::int32_t>(random() % kGroups) + 1, 2 * static_cast<std::int32_t>(random() % kMembers) + 1);
  shape = ShapeOf(*cursor, 1);
  EXPECT_TRUE(shape.Linked);
  EXPECT_GT(LeafCount(shape), before);
  EXPECT_GT(roomyLeaves(shape), roomyBefore + (LeafCount(shape) - before) / 2) << "halved";
  ASSERT_TRUE(cursor->VerifyIndex(1));

  // The index holds every key once, in order.
  cursor->SetIndexName("ByGroup");
  std::vector<std::pair<std::int32_t, std::int32_t>> read;
  cursor->SetToBegin();
  while (cursor->GetNextRecord(record.data()) == 0)
    read.emplace_back(GetInt(*cursor, record.data(), 2), GetInt(*cursor, record.data(), 1));
  const std::vector<std::pair<std::int32_t, std::int32_t>> expected(keys.begin(), keys.end());
  EXPECT_EQ(read, expected);
  delete cursor;
}
