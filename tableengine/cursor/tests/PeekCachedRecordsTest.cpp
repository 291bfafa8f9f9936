// A peek at the records the cache holds copies their images from the first
// one asked for on, one each stride bytes, and stops at the first record
// that is deleted or not cached, after 16 records, or at the count asked.

#include <algorithm>
#include <string>
#include <vector>

#include "tableengine/cursor/tests/CursorTestSupport.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/DataTable.h"

using namespace qvt::test;

namespace {

constexpr std::int32_t kRecords = 40;
constexpr std::int32_t kDeleted = 12;
constexpr std::uint8_t kUntouched = 0xA5;

class PeekCachedRecordsTest : public CursorTest {
protected:
  void SetUp() override {
    CursorTest::SetUp();
    TTableSpec spec;
    spec.Fields = Numbered({Field("Number", dtInteger), Field("Name", dtString, 40)});
    Create("t", spec);
    fCursor = Open("t");
    std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
    for (std::int32_t n = 1; n <= kRecords; ++n) {
      fCursor->InitRecord(record.data());
      SetInt(*fCursor, record, 1, n);
      SetText(*fCursor, record, 2, "record " + std::to_string(n));
      fCursor->AppendRecord(record.data());
    }
    fCursor->SwitchIndex(TDataCursor::kPhysicalOrder);
    fCursor->SetToPhysicalRecord(kDeleted);
    ASSERT_EQ(fCursor->GetCurrentRecord(record.data(), false), 0);
    fCursor->DeleteRecord(record.data());
  }
  void TearDown() override {
    delete fCursor;
    CursorTest::TearDown();
  }
  TDataFile& File() const { return fCursor->Table()->DataFile(); }
  // Brings the records into the cache, the deleted one's unit too.
  void Cache(std::int32_t first, std::int32_t last) {
    std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
    for (std::int32_t n = first; n <= last; ++n) {
      fCursor->ReadPhysicalRecord(static_cast<std::uint32_t>(n), record.data(), false);
      ASSERT_NE(File().CachedBuffer(n), nullptr) << n;
    }
  }

  TDataCursor* fCursor = nullptr;
};

struct TPeekCase {
  std::uint32_t first;
  std::size_t count;
  std::size_t copied;
};

}  // namespace

TEST_F(PeekCachedRecordsTest, CopiesTheLiveCachedRunUpToItsEnd) {
  Cache(1, kRecords);
  const TPeekCase cases[] = {
      {1, 5, 5},
      {1, 15, kDeleted - 1},    // the deleted record ends the run
      {kDeleted, 3, 0},
      {13, 30, 16},             // no more than 16
      {30, 15, kRecords - 29},  // the end of the table
      {kRecords + 1, 3, 0},
      {0, 3, 0},
      {5, 0, 0},
  };
  const std::size_t size = fCursor->GetRecordSize();
  const std::size_t stride = size + 7;  // a gap after each image, to be left alone
  for (const TPeekCase& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.first) + ", " + std::to_string(c.count) + " asked");
    std::vector<std::uint8_t> images(17 * stride, kUntouched);
    ASSERT_EQ(fCursor->PeekCachedRecords(c.first, c.count, images.data(), stride), c.copied);
    for (std::size_t i = 0; i < c.copied; ++i) {
      const std::uint8_t* image = images.data() + i * stride;
      const TBuffer* cached = File().CachedBuffer(static_cast<std::int32_t>(c.first + i));
      ASSERT_NE(cached, nullptr);
      EXPECT_TRUE(std::equal(image, image + size, cached->Data())) << "record " << c.first + i;
      EXPECT_EQ(GetInt(*fCursor, image, 1), static_cast<std::int32_t>(c.first + i));
      for (std::size_t b = size; b < stride; ++b) ASSERT_EQ(image[b], kUntouched) << "after record " << c.first + i;
    }
    for (std::size_t b = c.copied * stride; b < images.size(); ++b)
      ASSERT_EQ(images[b], kUntouched) << "past the copied images, byte " << b;
  }
}

TEST_F(PeekCachedRecordsTest, StopsAtTheFirstRecordTheCacheLacks) {
  File().ClearBuffers();
  Cache(3, 8);
  ASSERT_EQ(File().CachedBuffer(2), nullptr);
  ASSERT_EQ(File().CachedBuffer(9), nullptr);
  const TPeekCase cases[] = {{3, 16, 6}, {5, 16, 4}, {2, 16, 0}, {9, 16, 0}};
  const std::size_t size = fCursor->GetRecordSize();
  for (const TPeekCase& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.first));
    std::vector<std::uint8_t> images(16 * size, kUntouched);
    ASSERT_EQ(fCursor->PeekCachedRecords(c.first, c.count, images.data(), size), c.copied);
    for (std::size_t i = 0; i < c.copied; ++i)
      EXPECT_EQ(GetInt(*fCursor, images.data() + i * size, 1), static_cast<std::int32_t>(c.first + i));
  }
}
