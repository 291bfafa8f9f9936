// A forward read of a record in physical order under filters reads ahead
// the visible records that follow it closely, in one read: up to the last
// one before a run of 16 hidden records, and no more than the cache's
// read-ahead allows.

#include <algorithm>
#include <memory>
#include <set>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/DataTable.h"

using namespace qvt::test;

namespace {

constexpr std::int32_t kRecords = 300;

class FilteredReadAheadTest : public CursorTest {
protected:
  void SetUp() override {
    CursorTest::SetUp();
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger)});
    Create("t", spec);
    fCursor = Open("t");
    std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
    for (std::int32_t n = 1; n <= kRecords; ++n) {
      fCursor->InitRecord(record.data());
      SetInt(*fCursor, record, 1, n);
      fCursor->AppendRecord(record.data());
    }
    fCursor->SwitchIndex(TDataCursor::kPhysicalOrder);
  }
  void TearDown() override {
    delete fCursor;
    CursorTest::TearDown();
  }
  // The records cached from slot `from` on, before the first one missing.
  std::int32_t CachedRun(std::int32_t from) const {
    TDataFile& file = fCursor->Table()->DataFile();
    std::int32_t n = from;
    while (n <= kRecords && file.CachedBuffer(n)) ++n;
    return n - from;
  }

  TDataCursor* fCursor = nullptr;
};

}  // namespace

TEST_F(FilteredReadAheadTest, ReadsTheCloseVisibleRecordsAheadAndStopsAtALongGapOrTheLimit) {
  const std::int32_t limit = fCursor->Table()->DataFile().ReadAheadBase();
  ASSERT_GE(limit, 40) << "the cases need room for their runs";
  struct TCase {
    const char* filter;
    std::int32_t from;
    std::int32_t expected;  // before the limit applies
  };
  const TCase cases[] = {
      {"Number <= 10", 1, 10},
      {"Number <= 10", 4, 7},
      {"Number <= 10 OR (Number >= 26 AND Number <= 30)", 1, 30},  // 15 hidden between
      {"Number <= 10 OR (Number >= 27 AND Number <= 30)", 1, 10},  // 16 hidden between
      {"Number <= 10 OR (Number >= 26 AND Number <= 30) OR Number = 46", 1, 46},
      {"Number = 1 OR Number = 17 OR Number = 33 OR Number = 49", 1, 49},
      {"Number = 1 OR Number = 18", 1, 1},
      {"Number >= 295", 295, 6},  // the end of the table
      {"Number >= 200", 200, kRecords - 199},
      {"Number > 0", 1, kRecords},
  };
  std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.filter) + " from " + std::to_string(c.from));
    TFilter* filter = fCursor->AddFilter(nullptr, c.filter, nullptr, nullptr, false, false, true, false, true);
    fCursor->ActivateFilter(filter);
    fCursor->ResetTableBuffers(true, false, false);
    ASSERT_EQ(CachedRun(c.from), 0);
    ASSERT_EQ(fCursor->ReadPhysicalRecord(static_cast<std::uint32_t>(c.from), record.data(), true), 0);
    EXPECT_EQ(GetInt(*fCursor, record.data(), 1), c.from);
    EXPECT_EQ(CachedRun(c.from), std::min(c.expected, limit));
    fCursor->DropFilter(filter);
  }
}

// A record whose unit is cached is read from the cache alike by every kind of
// physical read: one hit, nothing read from the disk, nothing more cached,
// and the unit left unpinned.
TEST_F(FilteredReadAheadTest, ACachedRecordIsReadFromTheCacheWhicheverWayTheReadWouldFetch) {
  struct TCase {
    const char* what;
    bool readOnly;
    bool filtered;
    bool forward;
  };
  const TCase cases[] = {
      {"writing, forward under a filter", false, true, true},
      {"writing, plain", false, false, false},
      {"read-only, forward under a filter", true, true, true},
      {"read-only, plain", true, false, false},
  };
  constexpr std::uint32_t kSlot = 5;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TDataCursor> cursor(NewCursor("t"));
    cursor->ReadOnly = c.readOnly;
    cursor->OpenCursor();
    cursor->SetActiveIndex(TDataCursor::kPhysicalOrder);
    TFilter* filter = nullptr;
    if (c.filtered) {
      filter = cursor->AddFilter(nullptr, "Number <= 100", nullptr, nullptr, false, false, true, false, true);
      cursor->ActivateFilter(filter);
    }
    TDataFile& file = cursor->Table()->DataFile();
    file.ClearBuffers();
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    // Brings the unit into the cache.
    ASSERT_EQ(cursor->ReadPhysicalRecord(kSlot, record.data(), false), 0);
    ASSERT_NE(file.CachedBuffer(kSlot), nullptr);
    const std::int32_t cached = file.BufferCount();
    const TBufferStatistics before = file.Statistics();
    std::fill(record.begin(), record.end(), 0xA5);
    ASSERT_EQ(cursor->ReadPhysicalRecord(kSlot, record.data(), c.forward), 0);
    EXPECT_EQ(GetInt(*cursor, record.data(), 1), static_cast<std::int32_t>(kSlot));
    EXPECT_EQ(ReadUInt32LE(record.data() + 1), kSlot);
    EXPECT_EQ(file.Statistics().Hits, before.Hits + 1);
    EXPECT_EQ(file.Statistics().Misses, before.Misses);
    EXPECT_EQ(file.Statistics().BytesRead, before.BytesRead);
    EXPECT_EQ(file.BufferCount(), cached);
    EXPECT_EQ(file.CachedBuffer(kSlot)->PinCount(), 0);
    std::vector<std::uint8_t> current(cursor->GetCurrentRecordData(),
                                      cursor->GetCurrentRecordData() + cursor->GetRecordSize());
    EXPECT_EQ(current, record);
    if (filter) cursor->DropFilter(filter);
  }
}
