// Walks of an index's key ranges one after another, as a join seeks: a walk
// may start in the leaf the one before ended in, and must answer as a walk
// from the root would whatever another cursor changed in between.

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

#include "tableengine/cursor/tests/CursorTestSupport.h"

using namespace qvt::test;

namespace {

constexpr std::uint8_t kByOwner = 1;
constexpr std::uint8_t kByOther = 2;
constexpr int kOwners = 200;
constexpr int kPerOwner = 15;  // ByOwner then has many leaves, each with a few owners

class KeyRangeWalkTest : public CursorTest {
protected:
  // Owner, Seq and Other; ByOwner (Owner, Seq) unique and ByOther (Other,
  // Seq), whose keys are laid out alike, so that a page one index frees
  // may become a leaf of the other with keys of the same shape.
  TDataCursor* MakeTable(const std::string& name = "t") {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Owner", dtInteger), Field("Seq", dtInteger), Field("Other", dtInteger)});
    spec.Add(Index("ByOwner", {1, 2}, true));
    spec.Add(Index("ByOther", {3, 2}));
    Create(name, spec);
    TDataCursor* cursor = Open(name);
    for (int owner = 1; owner <= kOwners; ++owner)
      for (int seq = 1; seq <= kPerOwner; ++seq) Append(*cursor, owner, seq, 0);
    return cursor;
  }
  static void Append(TDataCursor& cursor, std::int32_t owner, std::int32_t seq, std::int32_t other) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.InitRecord(record.data());
    SetInt(cursor, record, 1, owner);
    SetInt(cursor, record, 2, seq);
    SetInt(cursor, record, 3, other);
    cursor.AppendRecord(record.data());
  }
  // Deletes (change returns false) or rewrites every record of the owner.
  static void ChangeOwner(TDataCursor& cursor, std::int32_t owner,
                          const std::function<bool(std::vector<std::uint8_t>&)>& change) {
    ChangeOwners(cursor, [owner](std::int32_t o) { return o == owner; }, change);
  }
  // The same for the records of every owner wanted, in physical order.
  static void ChangeOwners(TDataCursor& cursor, const std::function<bool(std::int32_t)>& wanted,
                           const std::function<bool(std::vector<std::uint8_t>&)>& change) {
    cursor.SetActiveIndex(TDataCursor::kPhysicalOrder);
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record.data()) == 0) {
      if (!wanted(GetInt(cursor, record.data(), 1))) continue;
      ASSERT_EQ(cursor.GetCurrentRecord(record.data(), true), 0);
      if (change(record))
        cursor.ModifyRecord(record.data());
      else
        cursor.DeleteRecord(record.data());
    }
  }
  // ID and Status, with the even IDs 2 .. 2 * kIds in the unique index ById.
  TDataCursor* MakeEvenIds(const std::string& name);
  // The walk of each owner's keys against the records that hold it.
  static void ExpectWalks(TDataCursor& cursor, std::initializer_list<std::int32_t> owners, const std::string& what) {
    for (std::int32_t owner : owners) {
      const std::vector<std::uint32_t> walked = WalkFirstKey(cursor, kByOwner, owner);
      EXPECT_EQ(walked, ScanForInt(cursor, 1, owner)) << what << ", owner " << owner;
    }
  }
};

}  // namespace

TEST_F(KeyRangeWalkTest, EachWalkFindsTheOwnersRecordsWhicheverLeafTheLastEnded) {
  TDataCursor* cursor = MakeTable();
  // Forward in one leaf, on to later leaves, back before the leaf, past
  // the last key, and an owner with no keys.
  ExpectWalks(*cursor, {20, 21, 21, 22, 60, 19, 1, kOwners, kOwners + 1, 100, 0}, "unchanged");
  std::vector<std::uint32_t> all;
  for (int owner = 1; owner <= kOwners; ++owner) {
    const std::vector<std::uint32_t> walked = WalkFirstKey(*cursor, kByOwner, owner);
    ASSERT_EQ(walked.size(), static_cast<std::size_t>(kPerOwner)) << owner;
    all.insert(all.end(), walked.begin(), walked.end());
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  delete cursor;
}

TEST_F(KeyRangeWalkTest, WalksInSteps_UpAndDown_FindTheOwnersRecords) {
  TDataCursor* cursor = MakeTable();
  struct TCase {
    const char* what;
    int first, step, count;
  };
  // Steps that stay in a leaf, reach the next one, pass it and go back.
  const TCase cases[] = {
      {"one owner up", 1, 1, kOwners},       {"three owners up", 2, 3, 60},  {"ten owners up", 5, 10, 19},
      {"thirty owners up", 1, 30, 7},        {"one owner down", kOwners, -1, 40},
      {"ten owners down", kOwners - 3, -10, 19}, {"up past the last", kOwners - 4, 2, 5},
  };
  for (const TCase& test : cases) {
    std::vector<std::int32_t> owners;
    for (int n = 0, owner = test.first; n < test.count; ++n, owner += test.step) owners.push_back(owner);
    // Each walk answers as the scan, up and then down again from where it ended.
    for (std::int32_t owner : owners)
      EXPECT_EQ(WalkFirstKey(*cursor, kByOwner, owner), ScanForInt(*cursor, 1, owner)) << test.what << ", " << owner;
    for (auto at = owners.rbegin(); at != owners.rend(); ++at)
      EXPECT_EQ(WalkFirstKey(*cursor, kByOwner, *at).size(),
                *at >= 1 && *at <= kOwners ? static_cast<std::size_t>(kPerOwner) : 0u)
          << test.what << " back, " << *at;
  }
  delete cursor;
}

TEST_F(KeyRangeWalkTest, AChangeByAnotherCursorBetweenWalksIsSeen) {
  struct TCase {
    const char* what;
    std::function<void(TDataCursor&)> change;
  };
  const TCase cases[] = {
      {"owner 21 deleted", [](TDataCursor& other) { ChangeOwner(other, 21, [](auto&) { return false; }); }},
      {"owner 21 grown until its leaf splits",
       [](TDataCursor& other) {
         for (int seq = kPerOwner + 1; seq <= kPerOwner + 400; ++seq) Append(other, 21, seq, 0);
       }},
      {"owner 21 moved to owner 22 at other places",
       [](TDataCursor& other) {
         ChangeOwner(other, 21, [&](std::vector<std::uint8_t>& record) {
           SetInt(other, record, 1, 22);
           SetInt(other, record, 2, 1000 + GetInt(other, record.data(), 2));
           return true;
         });
       }},
      {"every record deleted, the pages taken by the other index",
       [](TDataCursor& other) {
         // One pass deletes in the order of a pass per owner: the records were appended by owner.
         ChangeOwners(other, [](std::int32_t) { return true; }, [](auto&) { return false; });
         for (int owner = 1; owner <= kOwners; ++owner)
           for (int seq = 1; seq <= kPerOwner; ++seq) Append(other, 9999, owner * 100 + seq, owner);
       }},
  };
  int number = 0;
  for (const TCase& test : cases) {
    const std::string name = "t" + std::to_string(++number);
    TDataCursor* cursor = MakeTable(name);
    TDataCursor* other = Open(name);
    ExpectWalks(*cursor, {20}, test.what);
    test.change(*other);
    ExpectWalks(*cursor, {21, 22, 20, 21, 9999}, test.what);
    delete other;
    delete cursor;
  }
}

TEST_F(KeyRangeWalkTest, ARolledBackChangeIsNotSeenByTheNextWalk) {
  TDataCursor* cursor = MakeTable();
  TDataCursor* other = Open("t");
  const std::vector<std::uint32_t> before21 = WalkFirstKey(*cursor, kByOwner, 21);
  const std::vector<std::uint32_t> before22 = WalkFirstKey(*cursor, kByOwner, 22);
  fDatabase->StartTransaction();
  ChangeOwner(*other, 22, [](auto&) { return false; });
  for (int seq = kPerOwner + 1; seq <= kPerOwner + 400; ++seq) Append(*other, 21, seq, 0);
  // Within the transaction the walks see the change; the last ends in a
  // leaf the transaction added, which the rollback takes away again.
  ExpectWalks(*cursor, {22, 20, 21}, "in the transaction");
  EXPECT_EQ(WalkFirstKey(*cursor, kByOwner, 21).size(), static_cast<std::size_t>(kPerOwner + 400));
  fDatabase->Rollback();
  EXPECT_EQ(WalkFirstKey(*cursor, kByOwner, 21), before21);
  EXPECT_EQ(WalkFirstKey(*cursor, kByOwner, 22), before22);
  ExpectWalks(*cursor, {20, 21, 22, 23}, "after the rollback");
  delete other;
  delete cursor;
}

namespace {

constexpr std::uint8_t kById = 1;
constexpr int kIds = 3000;  // even IDs 2 .. 2 * kIds: the unique index has many leaves

// The records whose key in the unique one-field index is the record's
// value of that field, start and end of the walk the same key.
std::vector<std::uint32_t> WalkOneKey(TDataCursor& cursor, std::int32_t value) {
  cursor.SetActiveIndex(kById);
  const TIndexInfo& info = cursor.ActiveIndexInfo();
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  SetInt(cursor, record, info.FieldNumbers[0], value);
  std::vector<std::uint8_t> key(info.KeyLength);
  cursor.BuildKey(record.data(), key.data());
  std::vector<std::uint32_t> records;
  cursor.VisibleRecordsInKeyRange(key.data(), key.data(), records, nullptr);
  return records;
}

}  // namespace

TDataCursor* KeyRangeWalkTest::MakeEvenIds(const std::string& name) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("ID", dtInteger), Field("Status", dtInteger)});
  spec.Add(Index("ById", {1}, true));
  Create(name, spec);
  TDataCursor* cursor = Open(name);
  for (int n = 1; n <= kIds; ++n) {
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->InitRecord(record.data());
    SetInt(*cursor, record, 1, 2 * n);
    cursor->AppendRecord(record.data());
  }
  return cursor;
}

// A seek of one value of a unique index, as a join seeks its joined rows:
// the walk from the key to itself, whether the key is the first or the last
// of its leaf, between two leaves or absent, whichever leaf the last ended.
TEST_F(KeyRangeWalkTest, WalksOfOneUniqueKeyFindItsRecordAlone) {
  std::unique_ptr<TDataCursor> cursor(MakeEvenIds("u"));
  auto expected = [](std::int32_t value) {
    const bool held = value % 2 == 0 && value >= 2 && value <= 2 * kIds;
    return held ? std::vector<std::uint32_t>{static_cast<std::uint32_t>(value / 2)} : std::vector<std::uint32_t>{};
  };
  struct TCase {
    const char* what;
    int first, step, count;
  };
  const TCase cases[] = {
      {"every value up", 0, 1, 2 * kIds + 2},   {"every value down", 2 * kIds + 1, -1, 2 * kIds + 2},
      {"held values up by 14", 2, 14, 400},     {"absent values up by 14", 1, 14, 400},
      {"held values down by 58", 2 * kIds, -58, 100}, {"up in leaps", 4, 1002, 6},
  };
  for (const TCase& test : cases)
    for (int n = 0, value = test.first; n < test.count; ++n, value += test.step)
      ASSERT_EQ(WalkOneKey(*cursor, value), expected(value)) << test.what << ", " << value;
}

// A walk of one unique key ends at the key: walked again, it reads the leaf
// holding the key and no other page, also where the key is its leaf's last.
TEST_F(KeyRangeWalkTest, AWalkOfOneUniqueKeyReadsOnlyItsLeaf) {
  std::unique_ptr<TDataCursor> cursor(MakeEvenIds("r"));
  const TBufferStatistics& pages = cursor->Table()->IndexFile().Statistics();
  for (int value = 2; value <= 2 * kIds; value += 2) {
    ASSERT_EQ(WalkOneKey(*cursor, value).size(), 1u) << value;
    const std::uint32_t before = pages.Hits + pages.Misses;
    ASSERT_EQ(WalkOneKey(*cursor, value).size(), 1u) << value;
    ASSERT_EQ(pages.Hits + pages.Misses - before, 1u) << value;
  }
}

// Seeks in leaves whose keys are spread unevenly (runs of neighbours with
// wide gaps between them, both signs, the ends of the type) find each held
// key and none between, as from a fresh cursor and after the walk before.
TEST_F(KeyRangeWalkTest, WalksOfOneKeyAmongUnevenlySpreadKeys) {
  TTableSpec spec;
  spec.Fields = Numbered({Field("ID", dtInteger), Field("Status", dtInteger)});
  spec.Add(Index("ById", {1}, true));
  Create("s", spec);
  std::unique_ptr<TDataCursor> cursor(Open("s"));
  std::vector<std::int32_t> held = {INT32_MIN, INT32_MIN + 1, -1000000, -3, 0, 1, 2, INT32_MAX - 1, INT32_MAX};
  for (std::int32_t n = 0; n < 900; ++n) held.push_back(1000 + n);              // a dense run
  for (std::int32_t n = 0; n < 60; ++n) held.push_back(5000000 + n * n * 997);  // gaps widening
  for (std::int32_t n = 0; n < 600; ++n) held.push_back(-900000000 + 3 * n);    // a run far below
  for (std::int32_t value : held) {
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->InitRecord(record.data());
    SetInt(*cursor, record, 1, value);
    cursor->AppendRecord(record.data());
  }
  std::vector<std::int32_t> sorted = held;
  std::sort(sorted.begin(), sorted.end());
  auto recordOf = [&](std::int32_t value) {
    const auto at = std::find(held.begin(), held.end(), value);
    return at == held.end() ? std::vector<std::uint32_t>{}
                            : std::vector<std::uint32_t>{static_cast<std::uint32_t>(at - held.begin() + 1)};
  };
  std::vector<std::int32_t> sought;
  for (std::int32_t value : sorted) {
    sought.push_back(value);
    if (value > INT32_MIN) sought.push_back(value - 1);
    if (value < INT32_MAX) sought.push_back(value + 1);
  }
  for (std::int32_t value : {-5, 999, 4999999, 12345678, -899999999}) sought.push_back(value);
  for (int order = 0; order < 2; ++order) {
    if (order == 1) std::reverse(sought.begin(), sought.end());
    for (std::int32_t value : sought) ASSERT_EQ(WalkOneKey(*cursor, value), recordOf(value)) << value;
  }
  std::unique_ptr<TDataCursor> fresh(Open("s"));
  for (std::size_t i = 0; i < sought.size(); i += 7)
    ASSERT_EQ(WalkOneKey(*fresh, sought[i]), recordOf(sought[i])) << sought[i];
}

// The walking cursor itself changes the leaf its last walk ended in; the
// walk after that ends there again: the one after must see the change, not
// the leaf as the first walk left it.
TEST_F(KeyRangeWalkTest, AChangeByTheWalkingCursorToItsLastLeafIsSeen) {
  struct TCase {
    const char* what;
    std::function<void(TDataCursor&)> change;
    std::int32_t value;                      // walked after the change
    std::vector<std::uint32_t> records;      // its records then
  };
  const TCase cases[] = {
      {"the next key deleted", [](TDataCursor& c) { ChangeOwner(c, 102, [](auto&) { return false; }); }, 102, {}},
      {"the next key rewritten",
       [](TDataCursor& c) {
         ChangeOwner(c, 102, [&](std::vector<std::uint8_t>& record) {
           SetInt(c, record, 1, 103);
           return true;
         });
       },
       103, {51}},
      {"a key added beside", [](TDataCursor& c) { Append(c, 101, 0, 0); }, 101, {kIds + 1}},
  };
  int number = 0;
  for (const TCase& test : cases) {
    TTableSpec spec;
    spec.Fields = Numbered({Field("ID", dtInteger), Field("Status", dtInteger), Field("Other", dtInteger)});
    spec.Add(Index("ById", {1}, true));
    const std::string name = "w" + std::to_string(++number);
    Create(name, spec);
    std::unique_ptr<TDataCursor> cursor(Open(name));
    for (int n = 1; n <= kIds; ++n) Append(*cursor, 2 * n, 0, 0);
    ASSERT_EQ(WalkOneKey(*cursor, 100), std::vector<std::uint32_t>{50}) << test.what;
    test.change(*cursor);
    ASSERT_EQ(WalkOneKey(*cursor, 100), std::vector<std::uint32_t>{50}) << test.what;
    EXPECT_EQ(WalkOneKey(*cursor, test.value), test.records) << test.what;
    EXPECT_EQ(WalkOneKey(*cursor, 100), std::vector<std::uint32_t>{50}) << test.what;
  }
}
