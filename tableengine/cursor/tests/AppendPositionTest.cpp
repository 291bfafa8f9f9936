// What a cursor holds after its appends: the current record as stored, and
// a position kept while other changes come between the appends.

#include <algorithm>
#include <random>
#include <set>

#include "tableengine/cursor/tests/CursorTestSupport.h"

using namespace qvt::test;

namespace {

class AppendPositionTest : public CursorTest {
protected:
  // Fields of most types, some with defaults, an automatic counter, and
  // indexes over an integer and a string; small index pages split often.
  static TTableSpec MixedSpec() {
    TTableSpec spec;
    TFieldDescriptor name = Field("Name", dtString, 30);
    name.SetDefaultValue("n/a");
    TFieldDescriptor small = Field("Small", dtSmallInt);
    small.SetDefaultValue("5");
    spec.Fields = Numbered({Field("Number", dtInteger), name, Field("Counter", dtInteger, 0, stAutoInc),
                            Field("Amount", dtFloat), small, Field("Day", dtDate), Field("Stamp", dtTimestamp),
                            Field("Flag", dtBoolean), Field("Big", dtLargeInt), Field("Raw", dtBytes, 6)});
    spec.Values.IndexPageSize = 1024;
    spec.Add(Index("ByNumber", {1}, true));
    spec.Add(Index("ByName", {2}));
    return spec;
  }

  // The table "kept" made anew from spec, open in the order of ByNumber.
  TDataCursor* FreshKeptTable(const TTableSpec& spec) {
    std::filesystem::remove(fDir.file("kept.dat"));
    std::filesystem::remove(fDir.file("kept.idx"));
    Create("kept", spec);
    TDataCursor* cursor = Open("kept");
    cursor->SetIndexName("ByNumber");
    return cursor;
  }

  // A number with a unique index and a name; small index pages.
  static TTableSpec NumberedSpec() {
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 20)});
    spec.Values.IndexPageSize = 1024;
    spec.Add(Index("ByNumber", {1}, true));
    return spec;
  }

  // The record as a second cursor reads it from the table.
  std::vector<std::uint8_t> Stored(std::uint32_t physical) {
    if (!fReader) fReader = Open("mixed");
    std::vector<std::uint8_t> record = fReader->NewRecordBuffer();
    EXPECT_EQ(fReader->ReadPhysicalRecord(physical, record.data()), 0);
    return record;
  }

  TDataCursor* fReader = nullptr;
};

void SetBytes(TDataCursor& cursor, std::vector<std::uint8_t>& record, int field, const void* value) {
  cursor.SetFieldValue(field, record.data(), static_cast<const std::uint8_t*>(value));
}

}  // namespace

// Whatever the order the cursor moves in, the record it stands on after an
// append is byte for byte the one stored, with the counter, record ID, hash
// and defaults filled in at the write, and it counts the keys before it.
TEST_F(AppendPositionTest, TheCurrentRecordAfterAnAppendIsTheStoredOne) {
  Create("mixed", MixedSpec());
  struct Case {
    const char* index;
    bool setValues;  // false: the defaults and NULLs
    bool ascending;  // the numbers in order, else at random
  };
  const Case cases[] = {{"ByNumber", true, false}, {"ByNumber", true, true}, {"ByName", true, false},
                        {"ByName", false, false}, {"", true, false}};
  int table = 0;
  std::set<std::int32_t> numbers;  // of every case: they share the table
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("index '") + c.index + "'" + (c.setValues ? "" : ", defaults") +
                 (c.ascending ? ", ascending" : ""));
    TDataCursor* cursor = Open("mixed");
    cursor->SetIndexName(c.index);
    std::mt19937 random(static_cast<unsigned>(71 + table++));
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (int i = 0; i < 400; ++i) {
      std::int32_t number = c.ascending ? 2000000 * table + i : 0;
      if (!c.ascending) {
        do number = static_cast<std::int32_t>(random() % 1000000);
        while (numbers.count(number) != 0);
      }
      numbers.insert(number);
      cursor->InitRecord(record.data());
      SetInt(*cursor, record, 1, number);
      if (c.setValues) {
        SetText(*cursor, record, 2, Named("name ", number % 997));
        const double amount = number / 8.0;
        SetBytes(*cursor, record, 4, &amount);
        const std::int16_t small = static_cast<std::int16_t>(number % 300);
        SetBytes(*cursor, record, 5, &small);
        const std::int32_t day = 700000 + number % 5000;
        SetBytes(*cursor, record, 6, &day);
        const double stamp = 6.0e10 + number;
        SetBytes(*cursor, record, 7, &stamp);
        const std::uint16_t flag = number % 2;
        SetBytes(*cursor, record, 8, &flag);
        const std::int64_t big = std::int64_t{number} << 20;
        SetBytes(*cursor, record, 9, &big);
        const std::uint8_t raw[6] = {1, 2, 3, static_cast<std::uint8_t>(number), 0, 9};
        SetBytes(*cursor, record, 10, raw);
      }
      cursor->AppendRecord(record.data());
      const std::uint32_t physical = cursor->GetCurrentPhysicalRecord();
      ASSERT_EQ(physical, ReadUInt32LE(record.data() + 1)) << i;
      const std::vector<std::uint8_t> stored = Stored(physical);
      ASSERT_EQ(std::vector<std::uint8_t>(cursor->GetCurrentRecordData(),
                                          cursor->GetCurrentRecordData() + cursor->GetRecordSize()),
                stored)
          << i;
      ASSERT_EQ(GetInt(*cursor, stored.data(), 3), i + 1 + 400 * (table - 1)) << i;
      if (std::string(c.index) == "ByNumber") {
        ASSERT_EQ(cursor->GetRecordNumber(), std::distance(numbers.begin(), numbers.find(number)) + 1) << i;
      }
    }
    if (std::string(c.index) == "ByNumber") {
      // Back from the last record appended, in the order of the index.
      std::vector<std::int32_t> seen{GetInt(*cursor, cursor->GetCurrentRecordData(), 1)};
      while (cursor->GetPriorRecord(record.data()) == 0) seen.push_back(GetInt(*cursor, record.data(), 1));
      std::vector<std::int32_t> expected(std::make_reverse_iterator(numbers.find(seen.front())), numbers.rend());
      expected.insert(expected.begin(), seen.front());
      EXPECT_EQ(seen, expected);
    }
    delete cursor;
  }
  delete fReader;
}

// A cursor that stays where it was through its appends shows what another
// cursor did to its record or to the keys around it in between: its record
// as changed, its place counted anew, its neighbours as they are now.
TEST_F(AppendPositionTest, AKeptPositionFollowsChangesMadeBetweenAppends) {
  const TTableSpec spec = NumberedSpec();
  // The table holds 10000, 10010, ... 12000; the cursor stays on 11000.
  constexpr std::int32_t kKept = 11000;
  const auto locate = [](TDataCursor& other, std::int32_t number, std::vector<std::uint8_t>& record) {
    other.SetIndexName("ByNumber");
    ASSERT_TRUE(other.SetToRecordNumber((number - 10000) / 10 + 1));
    ASSERT_EQ(other.GetCurrentRecord(record.data(), false), 0);
    ASSERT_EQ(GetInt(other, record.data(), 1), number);
    ASSERT_EQ(other.GetCurrentRecord(record.data(), true), 0);
  };
  const auto rename = [&](TDataCursor& other) {
    std::vector<std::uint8_t> record = other.NewRecordBuffer();
    locate(other, kKept, record);
    SetText(other, record, 2, "renamed");
    other.ModifyRecord(record.data());
  };
  struct Case {
    const char* name;
    std::function<void(TDataCursor& other)> change;  // what another cursor does between two appends
    std::int32_t removed;                             // the number it takes out, or 0
    std::int32_t added;                               // the number it puts in, or 0
    std::string keptName;                             // the kept record's name after it
  };
  const Case cases[] = {
      {"the kept record renamed", rename, 0, 0, "renamed"},
      {"a key put just before it", [](TDataCursor& other) { AppendInt(other, kKept - 5); }, 0, kKept - 5, "kept"},
      {"the key before it deleted",
       [&](TDataCursor& other) {
         std::vector<std::uint8_t> record = other.NewRecordBuffer();
         locate(other, kKept - 10, record);
         other.DeleteRecord(record.data());
       },
       kKept - 10, 0, "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDataCursor* cursor = FreshKeptTable(spec);
    std::set<std::int32_t> numbers;
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (std::int32_t n = 10000; n <= 12000; n += 10) {
      cursor->InitRecord(record.data());
      SetInt(*cursor, record, 1, n);
      SetText(*cursor, record, 2, n == kKept ? "kept" : "other");
      cursor->AppendRecord(record.data());
      numbers.insert(n);
    }
    ASSERT_TRUE(cursor->SetToRecordNumber(101));
    // Keys far above, in another leaf than the kept record's.
    std::int32_t next = 5000000;
    const auto appendFar = [&] {
      cursor->InitRecord(record.data());
      SetInt(*cursor, record, 1, next);
      cursor->AppendRecord(record.data(), false);
      numbers.insert(next++);
    };
    for (int i = 0; i < 3; ++i) appendFar();
    TDataCursor* other = Open("kept");
    c.change(*other);
    delete other;
    if (c.removed != 0) numbers.erase(c.removed);
    if (c.added != 0) numbers.insert(c.added);
    appendFar();
    appendFar();
    EXPECT_EQ(cursor->GetRecordNumber(), std::distance(numbers.begin(), numbers.find(kKept)) + 1);
    const std::uint8_t* current = cursor->GetCurrentRecordData();
    EXPECT_EQ(GetInt(*cursor, current, 1), kKept);
    EXPECT_EQ(GetText(*cursor, current, 2), c.keptName);
    ASSERT_EQ(cursor->GetPriorRecord(record.data()), 0);
    EXPECT_EQ(GetInt(*cursor, record.data(), 1), *std::prev(numbers.find(kKept)));
    ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
    ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
    EXPECT_EQ(GetInt(*cursor, record.data(), 1), *std::next(numbers.find(kKept)));
    delete cursor;
  }
}

// A text import keeps the cursor on its record as appends one at a time do:
// it counts the keys imported before it, and steps to its neighbours as
// they are after the import, whether the keys came in order or not.
TEST_F(AppendPositionTest, AnImportKeepsTheCursorOnItsRecord) {
  const TTableSpec spec = NumberedSpec();
  struct Case {
    const char* name;
    bool shuffled;
    bool atFirst;  // the cursor on the first record, else on one in the middle
  };
  const Case cases[] = {{"in order, in the middle", false, false},
                        {"shuffled, in the middle", true, false},
                        {"in order, at the first", false, true},
                        {"shuffled, at the first", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDataCursor* cursor = FreshKeptTable(spec);
    const std::int32_t kept = c.atFirst ? 1 : 1500;
    AppendInt(*cursor, kept);
    std::vector<std::int32_t> imported;
    for (std::int32_t n = 1; n <= 3000; ++n)
      if (n != kept) imported.push_back(n);
    if (c.shuffled) std::shuffle(imported.begin(), imported.end(), std::mt19937(99));
    std::string text;
    for (std::int32_t n : imported) text += std::to_string(n) + ",name " + std::to_string(n) + "\r\n";
    WriteBytes(fDir.file("in.txt"), text);
    ASSERT_EQ(cursor->ImportTable(fDir.file("in.txt"), cursor->TextFieldList({}, true), TTextFileOptions{}), 2999);
    EXPECT_EQ(cursor->GetRecordNumber(), kept);
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    ASSERT_EQ(cursor->GetCurrentRecord(record.data(), false), 0);
    EXPECT_EQ(GetInt(*cursor, record.data(), 1), kept);
    EXPECT_EQ(std::vector<std::uint8_t>(cursor->GetCurrentRecordData(),
                                        cursor->GetCurrentRecordData() + cursor->GetRecordSize()),
              record);
    ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
    EXPECT_EQ(GetInt(*cursor, record.data(), 1), kept + 1);
    ASSERT_EQ(cursor->GetPriorRecord(record.data()), 0);
    ASSERT_EQ(GetInt(*cursor, record.data(), 1), kept);
    if (c.atFirst) {
      EXPECT_EQ(cursor->GetPriorRecord(record.data()), 8705);
    } else {
      ASSERT_EQ(cursor->GetPriorRecord(record.data()), 0);
      EXPECT_EQ(GetInt(*cursor, record.data(), 1), kept - 1);
    }
    EXPECT_EQ(Ints(*cursor, 1).size(), 3000u);
    delete cursor;
  }
}

// Small index pages split every few dozen appends: at the right edge (keys
// rising), in the middle of the last leaf (each pair of keys swapped, or
// keys falling just after the last rising one) and anywhere. After each
// append the cursor counts the keys before its record, and after every
// other one it steps from it to the key before and on to the end as the
// index holds them; the appends between start where the one before left
// the cursor.
TEST_F(AppendPositionTest, AfterAppendsThatSplitLeavesTheCursorStandsOnItsKey) {
  struct Case {
    const char* name;
    std::function<std::int32_t(std::int32_t)> key;  // of the i-th append
  };
  const Case cases[] = {
      {"rising", [](std::int32_t i) { return 10 * i; }},
      {"each pair swapped", [](std::int32_t i) { return 10 * (i % 2 == 0 ? i + 1 : i - 1); }},
      {"at random", [](std::int32_t i) { return static_cast<std::int32_t>((i * 7919) % 1201); }},
      // Each just after the last rising one: the last leaf halves, keeping the new key.
      {"falling into the last leaf", [](std::int32_t i) { return i < 300 ? 10 * i : 3000000 - i; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDataCursor* cursor = FreshKeptTable(NumberedSpec());
    std::set<std::int32_t> numbers;
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (std::int32_t i = 0; i < 1200; ++i) {
      const std::int32_t number = c.key(i);
      AppendInt(*cursor, number);
      numbers.insert(number);
      const auto at = numbers.find(number);
      ASSERT_EQ(cursor->GetRecordNumber(), std::distance(numbers.begin(), at) + 1) << i;
      ASSERT_EQ(GetInt(*cursor, cursor->GetCurrentRecordData(), 1), number) << i;
      if (i % 2 == 0) continue;
      if (at == numbers.begin()) {
        ASSERT_NE(cursor->GetPriorRecord(record.data()), 0) << i;
      } else {
        ASSERT_EQ(cursor->GetPriorRecord(record.data()), 0) << i;
        ASSERT_EQ(GetInt(*cursor, record.data(), 1), *std::prev(at)) << i;
      }
      ASSERT_EQ(cursor->GetNextRecord(record.data()), 0) << i;
      ASSERT_EQ(GetInt(*cursor, record.data(), 1), number) << i;
      // On to the end, through the leaves after its own.
      for (auto after = std::next(at); after != numbers.end(); ++after) {
        ASSERT_EQ(cursor->GetNextRecord(record.data()), 0) << i;
        ASSERT_EQ(GetInt(*cursor, record.data(), 1), *after) << i;
      }
      ASSERT_NE(cursor->GetNextRecord(record.data()), 0) << i;
    }
    EXPECT_EQ(Ints(*cursor, 1).size(), numbers.size());
    delete cursor;
  }
}
