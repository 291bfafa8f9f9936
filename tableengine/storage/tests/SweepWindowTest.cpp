#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "tableengine/storage/DataFileLayout.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/SweepWindow.h"
#include "tableengine/storage/tests/DataFileTestSupport.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;

namespace {

constexpr std::int64_t kRecord = 32;  // one INTEGER field

class SweepWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    path = dir.file("sweep.dat");
    CreateDataFile(file, path, {MakeField("Id", 6)});
    ASSERT_EQ(file.GetRecordLength(), kRecord);
    capacity = file.Capacity();
    ASSERT_GT(capacity, 16);
    AppendRecords(file, units);
    file.ClearBuffers();
    // A first sweep past the cache, so that the copies after it go outside.
    for (std::int32_t n = 1; n <= capacity + 1; ++n) ASSERT_EQ(Copy(n), static_cast<std::uint32_t>(n));
  }

  // The record ID of unit n as CopyUnit copies it.
  std::uint32_t Copy(std::int32_t n) {
    std::vector<std::uint8_t> copy(static_cast<std::size_t>(kRecord));
    EXPECT_TRUE(file.CopyUnit(nullptr, 0, n, copy.data(), copy.size()));
    return ReadUInt32LE(copy.data() + DataFileLayout::kOfsRecordID);
  }

  std::int64_t OffsetOf(std::int32_t n) const { return file.FirstBufferOffset() + (n - 1) * kRecord; }

  // The unit's image as on disk with another record ID.
  std::vector<std::uint8_t> ImageWithId(std::int32_t n, std::uint32_t id) {
    std::vector<std::uint8_t> image(static_cast<std::size_t>(kRecord));
    std::ifstream in(path, std::ios::binary);
    in.seekg(OffsetOf(n));
    in.read(reinterpret_cast<char*>(image.data()), kRecord);
    EXPECT_TRUE(in.good());
    WriteUInt32LE(image.data() + DataFileLayout::kOfsRecordID, id);
    return image;
  }

  TempDir dir;
  std::string path;
  TTestTable table;
  TCountingDataFile file{&table};
  std::int32_t capacity = 0;
  const std::int32_t units = 40000;
};

}  // namespace

// Copies in an ascending run past the cache, every step-th unit: each holds
// its unit's bytes, and units close together come many to a read.
TEST_F(SweepWindowTest, CloseUnitsOfASweepComeManyToARead) {
  struct TCase {
    const char* what;
    std::int32_t step;
    bool fewReads;  // far fewer reads than copies
  };
  const std::int32_t sparse = static_cast<std::int32_t>(TSweepWindow::kDenseGap / kRecord) + 8;
  const TCase cases[] = {
      {"every unit", 1, true},
      {"every seventh unit", 7, true},
      {"units farther apart than the window pays", sparse, false},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.what);
    file.ResetCounts();
    const TBufferStatistics before = file.Statistics();
    std::int32_t copies = 0;
    for (std::int32_t n = capacity + 1 + test.step; n <= units; n += test.step, ++copies)
      ASSERT_EQ(Copy(n), static_cast<std::uint32_t>(n));
    ASSERT_GT(copies, 40);
    const TBufferStatistics& statistics = file.Statistics();
    // The bytes read but for those brought ahead and not copied are the copies'.
    EXPECT_EQ(statistics.BytesRead - statistics.BytesAhead - before.BytesRead + before.BytesAhead,
              static_cast<std::uint64_t>(copies) * kRecord);
    const auto reads = static_cast<std::int32_t>(file.fReads.size());
    if (test.fewReads)
      EXPECT_LT(reads, copies / 4);
    else
      EXPECT_EQ(reads, copies);
    // The next run starts over below, with nothing read ahead.
    file.ClearBuffers();
    for (std::int32_t n = 1; n <= capacity + 1; ++n) ASSERT_EQ(Copy(n), static_cast<std::uint32_t>(n));
  }
}

// A unit changed on disk after a read brought it ahead is copied as changed:
// by a write through the file (as the journal writes units), or by another
// writer whose change clears the cache.
TEST_F(SweepWindowTest, AUnitChangedAfterTheReadAheadIsCopiedAsChanged) {
  struct TCase {
    const char* what;
    bool throughTheFile;
  };
  const TCase cases[] = {{"written through the file", true}, {"written by another, the cache cleared", false}};
  std::uint32_t id = 900000;
  std::int32_t n = capacity + 2;
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.what);
    for (const std::int32_t end = n + 40; n < end; ++n) ASSERT_EQ(Copy(n), static_cast<std::uint32_t>(n));
    file.ResetCounts();
    ASSERT_EQ(Copy(n), static_cast<std::uint32_t>(n));
    ASSERT_TRUE(file.fReads.empty());  // the unit came with the read before
    const std::int32_t changed = n + 1;
    const std::vector<std::uint8_t> image = ImageWithId(changed, ++id);
    if (test.throughTheFile) {
      file.Seek(OffsetOf(changed));
      file.Write(image.data(), kRecord);
    } else {
      std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
      out.seekp(OffsetOf(changed));
      out.write(reinterpret_cast<const char*>(image.data()), kRecord);
      out.close();
      ASSERT_TRUE(out.good());
      file.ClearBuffers();
    }
    EXPECT_EQ(Copy(changed), id);
    n = changed + 1;
    ASSERT_EQ(Copy(n), static_cast<std::uint32_t>(n));
    ++n;
  }
}

// Records are decrypted where they are loaded: a unit read ahead copies the
// same bytes however often it is copied.
TEST(SweepWindow, AnEncryptedUnitReadAheadCopiesAlikeEachTime) {
  TempDir dir;
  TMaskedTable table;
  TCountingDataFile file{&table};
  CreateEncryptedIdFile(file, dir.file("secret.dat"));
  const std::int32_t units = 3 * file.Capacity() + 64;
  AppendRecords(file, units);
  ASSERT_TRUE(file.IsEncrypted());
  file.ClearBuffers();
  std::vector<std::uint8_t> copy(static_cast<std::size_t>(file.GetRecordLength()));
  for (std::int32_t n = 1; n <= units; ++n)
    for (int time = 0; time < 2; ++time) {
      ASSERT_TRUE(file.CopyUnit(nullptr, 0, n, copy.data(), copy.size()));
      ASSERT_EQ(ReadUInt32LE(copy.data() + DataFileLayout::kOfsRecordID), static_cast<std::uint32_t>(n)) << time;
    }
}
