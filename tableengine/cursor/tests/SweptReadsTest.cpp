// Records read one by one in ascending order past the data cache: a
// read-only cursor keeps the units a long sweep reads late out of the cache,
// a writing one has each cached.

#include <memory>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/DataTable.h"

using namespace qvt::test;

namespace {

constexpr int kRecords = 3000;

class SweptReadsTest : public CursorTest {
protected:
  void SetUp() override {
    CursorTest::SetUp();
    TTableSpec spec;
    spec.Fields = Numbered({Field("ID", dtInteger), Field("Value", dtInteger)});
    Create("items", spec);
    std::unique_ptr<TDataCursor> cursor(Open("items"));
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (int id = 1; id <= kRecords; ++id) {
      cursor->InitRecord(record.data());
      SetInt(*cursor, record, 1, id);
      SetInt(*cursor, record, 2, id * 10);
      cursor->AppendRecord(record.data());
    }
  }
};

TEST_F(SweptReadsTest, AReadOnlySweepPastTheCacheLeavesItsLateRecordsUncached) {
  struct TCase {
    const char* what;
    bool readOnly;
    bool lateCached;  // the last record's unit is cached after the sweep
  };
  const TCase cases[] = {
      {"read-only", true, false},
      {"writing", false, true},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.what);
    std::unique_ptr<TDataCursor> cursor(NewCursor("items"));
    cursor->ReadOnly = test.readOnly;
    cursor->OpenCursor();
    cursor->SetActiveIndex(TDataCursor::kPhysicalOrder);
    TDataFile& file = cursor->Table()->DataFile();
    ASSERT_LT(file.Capacity(), kRecords / 2);
    file.ClearBuffers();
    const std::uint64_t before = file.Statistics().BytesRead;
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    for (int n = 1; n <= kRecords; ++n) {
      ASSERT_EQ(cursor->ReadPhysicalRecord(static_cast<std::uint32_t>(n), record.data()), 0);
      ASSERT_EQ(GetInt(*cursor, record.data(), 1), n);
      ASSERT_EQ(GetInt(*cursor, record.data(), 2), n * 10);
    }
    // Each record read once, from the disk.
    const auto unit = static_cast<std::uint64_t>(file.PhysicalBufferSize());
    EXPECT_EQ(file.Statistics().BytesRead - before, static_cast<std::uint64_t>(kRecords) * unit);
    EXPECT_EQ(file.CachedBuffer(kRecords) != nullptr, test.lateCached);
    // The first misses of the sweep filled the cache, as they do through it.
    if (test.readOnly) {
      EXPECT_NE(file.CachedBuffer(1), nullptr);
    }
    EXPECT_LE(file.BufferCount(), file.Capacity());
  }
}

}  // namespace
