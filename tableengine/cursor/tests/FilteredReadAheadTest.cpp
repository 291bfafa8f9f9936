// A forward read of a record in physical order under filters reads ahead
// the visible records that follow it closely, in one read: up to the last
// one before a run of 16 hidden records, and no more than the cache's
// read-ahead allows.

#include <algorithm>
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
