#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "tableengine/storage/BufferTable.h"
#include "tableengine/storage/DataFileLayout.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/tests/DataFileTestSupport.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;

namespace {

constexpr std::int64_t kRecord = 32;  // one INTEGER field
// A data file's cache holds this part of a transaction's limit.
constexpr std::int64_t kDataShareParts = 8;

class BufferedFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    path = dir.file("cache.dat");
    CreateDataFile(file, path, {MakeField("Id", 6)});
    ASSERT_EQ(file.GetRecordLength(), kRecord);
  }

  // Makes buffers 1 ... count cached and dirty.
  void DirtyBuffers(std::int32_t count) {
    for (std::int32_t n = 1; n <= count; ++n) {
      TRecord* r = static_cast<TRecord*>(Get(n));
      r->SetRecordID(static_cast<std::uint32_t>(n));
      file.ReleaseBuffer(r);
    }
  }

  TBuffer* Get(std::int32_t number, TCursorServices* cursor = nullptr, bool readAhead = false, int direction = 0) {
    TBuffer* buffer = nullptr;
    EXPECT_TRUE(file.GetBuffer(cursor, 0, number, readAhead, direction, buffer));
    return buffer;
  }

  TempDir dir;
  std::string path;
  TTestTable table;
  TCountingDataFile file{&table};
};

}  // namespace

TEST_F(BufferedFileTest, AppendGivesAZeroedPinnedBufferWithoutReading) {
  file.ResetCounts();
  TBuffer* buffer = Get(1);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->BufferNumber(), 1);
  EXPECT_EQ(buffer->PinCount(), 1);
  EXPECT_EQ(buffer->Size(), kRecord);
  for (std::uint32_t i = 0; i < buffer->Size(); ++i) ASSERT_EQ(buffer->Data()[i], 0);
  EXPECT_EQ(file.LastBufferNumber(), 1);
  EXPECT_TRUE(file.HeaderDirty());
  EXPECT_TRUE(file.fReads.empty());
  EXPECT_EQ(file.Statistics().Misses, 0u);
  file.ReleaseBuffer(buffer);
  file.ReleaseBuffer(buffer);
  EXPECT_EQ(buffer->PinCount(), 0);  // unpinning at 0 stays 0
}

// A full cache appends into the least recently used buffer object, whose
// image still holds the unit it had.
TEST_F(BufferedFileTest, AnAppendedBufferIsZeroedAlsoWhenItReusesACachedOne) {
  const std::int32_t capacity = file.Capacity();
  AppendRecords(file, capacity);
  ASSERT_EQ(file.BufferCount(), capacity);
  TBuffer* buffer = Get(capacity + 1);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(file.BufferCount(), capacity);  // reused, not grown
  for (std::uint32_t i = 0; i < buffer->Size(); ++i) ASSERT_EQ(buffer->Data()[i], 0) << i;
  file.ReleaseBuffer(buffer);
}

// A change that failed puts back the header it found and leaves the units
// it appended cached past the restored end: the next append of such a
// number, by either way of fetching, makes the unit anew.
TEST_F(BufferedFileTest, AUnitLeftPastTheRestoredEndIsAppendedAnew) {
  for (const bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "to overwrite" : "zeroed");
    file.ClearBuffers();
    file.ResetHeader();
    AppendRecords(file, 3);
    std::vector<std::uint8_t> image(file.HeaderImage(), file.HeaderImage() + TTableFileHeader::kSize);
    for (std::int32_t n = 4; n <= 5; ++n) {
      TBuffer* left = Get(n);
      std::fill(left->Data(), left->Data() + left->Size(), std::uint8_t{0xA5});
      left->SetDirty(true);
      file.ReleaseBuffer(left);
    }
    // Clean and past the end, as the failed change's undo leaves them.
    file.FlushBuffers(false);
    file.RestoreHeaderImage(image.data());
    ASSERT_EQ(file.LastBufferNumber(), 3);
    ASSERT_NE(file.CachedBuffer(4), nullptr);
    file.ResetCounts();
    TBuffer* buffer = nullptr;
    ASSERT_TRUE(overwrite ? file.GetBufferToOverwrite(nullptr, 0, 4, buffer)
                          : file.GetBuffer(nullptr, 0, 4, false, 0, buffer));
    EXPECT_EQ(buffer->BufferNumber(), 4);
    EXPECT_EQ(file.LastBufferNumber(), 4);
    EXPECT_TRUE(file.fReads.empty());
    EXPECT_EQ(buffer->Size(), kRecord);
    if (!overwrite) {
      for (std::uint32_t i = 0; i < buffer->Size(); ++i) ASSERT_EQ(buffer->Data()[i], 0) << i;
    }
    file.ReleaseBuffer(buffer);
    file.ClearBuffers();
  }
}

// A buffer fetched to be overwritten is the unit itself unless it is
// appended: cached or read, changed or not.
TEST_F(BufferedFileTest, ABufferToOverwriteHoldsItsUnitUnlessAppended) {
  struct TCase {
    const char* what;
    std::int32_t number;
    bool cached, changed;
    std::uint32_t id;  // the RecordID it holds; 0: appended, unread
  };
  const TCase cases[] = {
      {"cached", 3, true, false, 3},  {"read", 4, false, false, 4}, {"cached and changed", 5, true, true, 1005},
      {"appended", 9, false, false, 0},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.what);
    file.ClearBuffers();
    file.ResetHeader();
    AppendRecords(file, 8);
    file.ClearBuffers();
    if (test.cached) {
      auto* record = static_cast<TRecord*>(Get(test.number));
      if (test.changed) record->SetRecordID(1000 + static_cast<std::uint32_t>(test.number));
      file.ReleaseBuffer(record);
    }
    file.ResetCounts();
    const std::uint32_t hits = file.Statistics().Hits;
    TBuffer* buffer = nullptr;
    ASSERT_TRUE(file.GetBufferToOverwrite(nullptr, 0, test.number, buffer));
    EXPECT_EQ(buffer->BufferNumber(), test.number);
    EXPECT_EQ(buffer->PinCount(), 1);
    EXPECT_EQ(buffer->Size(), kRecord);
    EXPECT_EQ(file.fReads.size(), test.cached || test.id == 0 ? 0u : 1u);
    EXPECT_EQ(file.Statistics().Hits - hits, test.cached || test.id == 0 ? 1u : 0u);
    if (test.id != 0) {
      EXPECT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), test.id);
    }
    EXPECT_EQ(file.LastBufferNumber(), std::max(8, test.number));
    file.ReleaseBuffer(buffer);
  }
}

TEST_F(BufferedFileTest, DirtyRunsAreWrittenWithOneWriteEach) {
  AppendRecords(file, 22);
  file.ClearBuffers();
  for (std::int32_t n : {20, 4, 9, 3, 22, 10, 5, 21}) {
    TRecord* record = static_cast<TRecord*>(Get(n));
    record->SetRecordID(1000 + n);
    file.ReleaseBuffer(record);
  }
  file.ResetCounts();
  EXPECT_TRUE(file.FlushBuffers(true));
  EXPECT_EQ(file.fWrites, (std::vector<std::int64_t>{3 * kRecord, 2 * kRecord, 3 * kRecord}));
  EXPECT_FALSE(file.FlushBuffers(true));  // nothing dirty any more

  // The three runs landed at their places.
  file.ClearBuffers();
  for (std::int32_t n = 1; n <= 22; ++n) {
    TRecord* record = static_cast<TRecord*>(Get(n));
    const bool changed = (n >= 3 && n <= 5) || n == 9 || n == 10 || n >= 20;
    EXPECT_EQ(record->GetRecordID(), static_cast<std::uint32_t>(changed ? 1000 + n : n)) << n;
    file.ReleaseBuffer(record);
  }
}

// A flush finds the dirty buffers among the numbers noted as they changed,
// or by a walk of the cache once more changes were noted than it keeps; a
// dirty buffer in use that a partial flush leaves is written by the next.
TEST_F(BufferedFileTest, AFlushWritesEveryDirtyBufferNotedOrWalked) {
  struct TCase {
    const char* name;
    int notes;  // changes of one buffer before the others change
  };
  for (const TCase& test : {TCase{"noted", 1}, TCase{"walked after many notes", 1 << 17}}) {
    SCOPED_TRACE(test.name);
    file.FlushBuffers(false);
    file.ClearBuffers();
    file.ResetHeader();
    AppendRecords(file, 22);
    file.FlushBuffers(false);
    file.ClearBuffers();
    for (std::int32_t n = 1; n <= 22; ++n) file.ReleaseBuffer(Get(n));
    TBuffer* often = Get(7);
    for (int i = 0; i < test.notes; ++i) often->SetDirty(true);
    file.ReleaseBuffer(often);
    TRecord* pinned = static_cast<TRecord*>(Get(12));
    pinned->SetRecordID(2012);
    for (const std::int32_t n : {20, 3, 4, 9}) {
      TRecord* record = static_cast<TRecord*>(Get(n));
      record->SetRecordID(static_cast<std::uint32_t>(1000 + n));
      file.ReleaseBuffer(record);
    }
    file.ResetCounts();
    EXPECT_TRUE(file.FlushBuffers(true));
    EXPECT_EQ(file.fWrites, (std::vector<std::int64_t>{2 * kRecord, kRecord, kRecord, kRecord}));
    EXPECT_TRUE(pinned->Dirty());
    file.ReleaseBuffer(pinned);
    file.ResetCounts();
    EXPECT_TRUE(file.FlushBuffers(false));
    EXPECT_EQ(file.fWrites, (std::vector<std::int64_t>{kRecord}));
    EXPECT_FALSE(file.FlushBuffers(false));  // nothing dirty any more
    file.ClearBuffers();
    for (std::int32_t n = 1; n <= 22; ++n) {
      TRecord* record = static_cast<TRecord*>(Get(n));
      const bool changed = n == 3 || n == 4 || n == 9 || n == 20;
      const std::uint32_t expected = n == 12 ? 2012 : static_cast<std::uint32_t>(changed ? 1000 + n : n);
      EXPECT_EQ(record->GetRecordID(), expected) << n;
      file.ReleaseBuffer(record);
    }
  }
}

// Whatever order the buffers were changed in (the cache's list gives them
// back most recently used first), a flush writes its runs in number order.
TEST_F(BufferedFileTest, DirtyRunsAreWrittenInNumberOrderWhateverTheOrderOfChanges) {
  const std::vector<std::vector<std::int32_t>> orders = {
      {3, 4, 5, 9, 10, 20}, {20, 10, 9, 5, 4, 3}, {20, 3, 10, 4, 9, 5}, {3, 4, 5, 9, 20, 10}, {4, 3, 5, 9, 10, 20}};
  AppendRecords(file, 22);
  for (const std::vector<std::int32_t>& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    file.FlushBuffers(false);
    file.ClearBuffers();
    for (std::int32_t n = 1; n <= 22; ++n) file.ReleaseBuffer(Get(n));
    for (const std::int32_t n : order) {
      TRecord* record = static_cast<TRecord*>(Get(n));
      record->SetRecordID(static_cast<std::uint32_t>(record->GetRecordID() + 1000));
      file.ReleaseBuffer(record);
    }
    file.ResetCounts();
    EXPECT_TRUE(file.FlushBuffers(true));
    EXPECT_EQ(file.fWrites, (std::vector<std::int64_t>{3 * kRecord, 2 * kRecord, kRecord}));
  }
  file.ClearBuffers();
  const auto times = static_cast<std::uint32_t>(orders.size());
  for (std::int32_t n = 1; n <= 22; ++n) {
    TRecord* record = static_cast<TRecord*>(Get(n));
    const bool changed = (n >= 3 && n <= 5) || n == 9 || n == 10 || n == 20;
    EXPECT_EQ(record->GetRecordID(), static_cast<std::uint32_t>(n) + (changed ? 1000 * times : 0)) << n;
    file.ReleaseBuffer(record);
  }
}

// Many changed buffers in the orders a transaction leaves them (units read
// in runs and changed one by one, a shuffle, a sparse set, two distant
// groups) are written in number order, each at its own place, in one write
// per run of consecutive units.
TEST_F(BufferedFileTest, ManyChangedBuffersInAnyOrderAreWrittenInRunsInNumberOrder) {
  constexpr std::int32_t kCount = 1000;
  struct TCase {
    const char* name;
    std::vector<std::int32_t> order;
    std::vector<std::int64_t> runs;  // units of each write, in file order
  };
  const auto shuffled = [](std::vector<std::int32_t> numbers) {
    std::uint32_t state = 12345;
    for (std::size_t i = numbers.size(); i > 1; --i) {
      state = state * 1103515245u + 12345u;
      std::swap(numbers[i - 1], numbers[(state >> 8) % i]);
    }
    return numbers;
  };
  const auto range = [](std::int32_t first, std::int32_t last, std::int32_t step = 1) {
    std::vector<std::int32_t> numbers;
    for (std::int32_t n = first; n <= last; n += step) numbers.push_back(n);
    return numbers;
  };
  std::vector<std::int32_t> blocks;  // blocks of 50 ascending, the last block first
  for (std::int32_t start = kCount - 49; start >= 1; start -= 50)
    for (std::int32_t n = start; n < start + 50; ++n) blocks.push_back(n);
  std::vector<std::int32_t> evenThenOdd = range(2, kCount, 2);
  for (std::int32_t n = kCount - 1; n >= 1; n -= 2) evenThenOdd.push_back(n);
  std::vector<std::int32_t> twoGroups = range(1, 300);
  for (std::int32_t n : range(701, kCount)) twoGroups.push_back(n);
  std::vector<std::int64_t> singles(kCount / 5, 1);
  const TCase cases[] = {
      {"blocks read in runs, the last first", blocks, {kCount}},
      {"even then odd", evenThenOdd, {kCount}},
      {"a shuffled half", shuffled(range(101, 600)), {500}},
      {"a shuffled sparse fifth", shuffled(range(5, kCount, 5)), singles},
      {"two distant groups shuffled", shuffled(twoGroups), {300, 300}},
      {"a few shuffled", shuffled(range(11, 40)), {30}},
  };
  AppendRecords(file, kCount);
  std::vector<std::uint32_t> ids(kCount + 1);
  for (std::int32_t n = 1; n <= kCount; ++n) ids[n] = static_cast<std::uint32_t>(n);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    file.ClearBuffers();
    // In a transaction the cache keeps every changed buffer until the flush.
    table.fInTransaction = true;
    for (const std::int32_t n : c.order) {
      TRecord* record = static_cast<TRecord*>(Get(n));
      ids[n] += 1000;
      record->SetRecordID(ids[n]);
      file.ReleaseBuffer(record);
    }
    table.fInTransaction = false;
    file.ResetCounts();
    EXPECT_TRUE(file.FlushBuffers(false));
    std::vector<std::int64_t> expected;
    for (const std::int64_t units : c.runs) expected.push_back(units * kRecord);
    EXPECT_EQ(file.fWrites, expected);
    file.ClearBuffers();
    for (std::int32_t n = 1; n <= kCount; ++n) {
      TRecord* record = static_cast<TRecord*>(Get(n));
      ASSERT_EQ(record->GetRecordID(), ids[n]) << n;
      file.ReleaseBuffer(record);
    }
  }
}

// A flush saves its runs into one block it does not clear: a unit shorter
// than the file's units still reaches the file as zeros past its bytes,
// where the run before it left bytes of its own.
TEST_F(BufferedFileTest, AUnitShorterThanItsPlaceIsWrittenWithZerosAfterIt) {
  AppendRecords(file, 5);
  file.ClearBuffers();
  for (const std::int32_t n : {1, 2, 4}) {
    TBuffer* buffer = Get(n);
    std::fill(buffer->Data(), buffer->Data() + buffer->Size(), std::uint8_t{0xA5});
    if (n == 4) buffer->SetSize(kRecord - 8);
    buffer->SetDirty(true);
    file.ReleaseBuffer(buffer);
  }
  file.ResetCounts();
  EXPECT_TRUE(file.FlushBuffers(true));
  EXPECT_EQ(file.fWrites, (std::vector<std::int64_t>{2 * kRecord, kRecord}));
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  const auto at = static_cast<std::size_t>(file.FirstBufferOffset() + 3 * kRecord);
  ASSERT_EQ(bytes.size(), at + 2 * kRecord);
  EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + kRecord - 8),
                          [](std::uint8_t b) { return b == 0xA5; }));
  EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at + kRecord - 8),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + kRecord), [](std::uint8_t b) { return b == 0; }));
}

// A buffer object reused for a record read from disk is not cleared first:
// the record read holds the disk's bytes alone, none of the record the
// object held before, read one at a time or several at once.
TEST_F(BufferedFileTest, AReusedBufferReadFromDiskHoldsOnlyTheDisksBytes) {
  const std::int32_t count = file.Capacity() * 3 + 5;
  const auto pattern = [](std::int32_t n, std::uint32_t i) { return static_cast<std::uint8_t>(n * 37 + i * 11 + 1); };
  for (std::int32_t n = 1; n <= count; ++n) {
    TBuffer* buffer = Get(n);
    for (std::uint32_t i = 0; i < buffer->Size(); ++i) buffer->Data()[i] = pattern(n, i);
    buffer->SetDirty(true);
    file.ReleaseBuffer(buffer);
  }
  file.FlushBuffers(false);
  file.WriteHeader(false);
  TTestCursor cursor;
  cursor.fReadAhead = 4;
  for (const bool readAhead : {false, true}) {
    SCOPED_TRACE(readAhead);
    file.ClearBuffers();
    for (int pass = 0; pass < 2; ++pass)
      for (std::int32_t n = 1; n <= count; ++n) {
        TBuffer* buffer = Get(n, &cursor, readAhead, readAhead ? 1 : 0);
        ASSERT_EQ(buffer->Size(), static_cast<std::uint32_t>(kRecord));
        for (std::uint32_t i = 0; i < buffer->Size(); ++i) ASSERT_EQ(buffer->Data()[i], pattern(n, i)) << n << " " << i;
        file.ReleaseBuffer(buffer);
      }
    EXPECT_LE(file.BufferCount(), file.Capacity());
  }
}

// A flush counts what it leaves dirty; whichever way a buffer becomes dirty
// after it, the next flush writes it, and a flush with nothing dirty writes
// nothing.
TEST_F(BufferedFileTest, EveryWayOfChangingABufferIsWrittenAfterAFlush) {
  AppendRecords(file, 8);
  // Each way calls flush once, just before the change the next flush must
  // write.
  struct TWay {
    const char* name;
    std::function<void(TBuffer&, const std::function<void()>& flush)> change;
  };
  const TWay ways[] = {
      {"marked dirty", [](TBuffer& b, const std::function<void()>& flush) {
         flush();
         b.SetDirty(true);
       }},
      {"written", [](TBuffer& b, const std::function<void()>& flush) {
         std::vector<std::uint8_t> image(b.Data(), b.Data() + b.Size());
         flush();
         b.Write(image.data());
       }},
      {"assigned a dirty copy", [&](TBuffer& b, const std::function<void()>& flush) {
         std::unique_ptr<TBuffer> copy = file.TakeSpareBuffer();
         copy->Assign(b);
         copy->SetDirty(true);
         flush();
         b.Assign(*copy);
         file.GiveSpareBuffer(std::move(copy));
       }},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.name);
    file.FlushBuffers(false);
    TBuffer* buffer = Get(5);
    static_cast<TRecord*>(buffer)->SetRecordID(500);
    buffer->SetDirty(false);
    way.change(*buffer, [&] {
      file.ResetCounts();
      EXPECT_FALSE(file.FlushBuffers(true));
      EXPECT_TRUE(file.fWrites.empty());
    });
    file.ReleaseBuffer(buffer);
    EXPECT_TRUE(file.FlushBuffers(false));
    EXPECT_EQ(file.fWrites, std::vector<std::int64_t>{kRecord});
    file.ClearBuffers();
    TRecord* record = static_cast<TRecord*>(Get(5));
    EXPECT_EQ(record->GetRecordID(), 500u);
    record->SetRecordID(5);
    file.ReleaseBuffer(record);
  }
  // A dirty buffer still in use at a partial flush is written by the next.
  TBuffer* pinned = Get(2);
  static_cast<TRecord*>(pinned)->SetRecordID(200);
  EXPECT_TRUE(file.FlushBuffers(true));  // record 5 of the last way
  file.ResetCounts();
  EXPECT_FALSE(file.FlushBuffers(true));
  file.ReleaseBuffer(pinned);
  EXPECT_TRUE(file.FlushBuffers(true));
  EXPECT_EQ(file.fWrites, std::vector<std::int64_t>{kRecord});
}

TEST_F(BufferedFileTest, ReadAheadFillsSeveralBuffersWithOneReadAndStopsAtTheEnd) {
  AppendRecords(file, 10);
  file.ClearBuffers();
  TTestCursor cursor;
  cursor.fReadAhead = 8;
  file.ResetCounts();
  TBuffer* buffer = Get(7, &cursor, true, 1);
  EXPECT_EQ(file.fReads, std::vector<std::int64_t>{4 * kRecord});  // 7 to 10
  EXPECT_EQ(file.Statistics().BytesRead, 4u * kRecord);
  file.ReleaseBuffer(buffer);
  for (std::int32_t n = 7; n <= 10; ++n) ASSERT_NE(file.CachedBuffer(n), nullptr) << n;
  EXPECT_EQ(file.CachedBuffer(6), nullptr);

  // Backwards the read ends with the asked unit and never goes before unit 1.
  file.ClearBuffers();
  file.ResetCounts();
  buffer = Get(3, &cursor, true, 2);
  EXPECT_EQ(file.fReads, std::vector<std::int64_t>{3 * kRecord});
  EXPECT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), 3u);
  file.ReleaseBuffer(buffer);
  EXPECT_NE(file.CachedBuffer(1), nullptr);
}

// A cached unit is answered as GetBuffer's hit (pinned, counted, used again);
// a unit GetBuffer would fetch is answered with none and nothing read or cached.
TEST_F(BufferedFileTest, ACachedBufferIsTakenWithoutAFetchAndAMissingOneIsNotRead) {
  const std::int32_t capacity = file.Capacity();
  ASSERT_GT(capacity, 2);
  AppendRecords(file, capacity + 1);
  file.ClearBuffers();
  for (std::int32_t n = 1; n <= capacity; ++n) file.ReleaseBuffer(Get(n));
  file.ResetCounts();
  const TBufferStatistics before = file.Statistics();
  struct TCase {
    std::int32_t number;
    bool cached;
  };
  const TCase cases[] = {{1, true}, {capacity, true}, {capacity + 1, false}, {capacity + 2, false}, {0, false}};
  std::uint32_t hits = before.Hits;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.number);
    TBuffer* buffer = file.GetCachedBuffer(c.number);
    ASSERT_EQ(buffer != nullptr, c.cached);
    if (buffer) {
      ++hits;
      EXPECT_EQ(buffer->BufferNumber(), c.number);
      EXPECT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), static_cast<std::uint32_t>(c.number));
      EXPECT_EQ(buffer->PinCount(), 1);
      file.ReleaseBuffer(buffer);
      EXPECT_EQ(buffer->PinCount(), 0);
    }
    EXPECT_EQ(file.Statistics().Hits, hits);
    EXPECT_EQ(file.Statistics().Misses, before.Misses);
    EXPECT_TRUE(file.fReads.empty());
    EXPECT_EQ(file.BufferCount(), capacity);
    EXPECT_EQ(file.LastBufferNumber(), capacity + 1);
  }
  // Unit 1, used again, outlives unit 2 when a new unit takes a buffer.
  file.ReleaseBuffer(Get(capacity + 1));
  EXPECT_NE(file.CachedBuffer(1), nullptr);
  EXPECT_EQ(file.CachedBuffer(2), nullptr);
}

TEST_F(BufferedFileTest, ReadAheadLeavesDirtyAndPinnedBuffersAlone) {
  AppendRecords(file, 8);
  file.ClearBuffers();
  TRecord* dirty = static_cast<TRecord*>(Get(5));
  dirty->SetRecordID(555);
  file.ReleaseBuffer(dirty);
  TRecord* pinned = static_cast<TRecord*>(Get(6));
  pinned->Data()[30] = 0x66;  // changed in memory, not marked dirty, still held
  TTestCursor cursor;
  cursor.fReadAhead = 8;
  file.ReleaseBuffer(Get(3, &cursor, true, 1));
  EXPECT_EQ(static_cast<TRecord*>(file.CachedBuffer(5))->GetRecordID(), 555u);
  EXPECT_EQ(file.CachedBuffer(6)->Data()[30], 0x66);
  EXPECT_EQ(static_cast<TRecord*>(file.CachedBuffer(7))->GetRecordID(), 7u);
  file.ReleaseBuffer(pinned);
}

TEST_F(BufferedFileTest, AFullCacheReusesTheLeastRecentlyUsedCleanBuffer) {
  const std::int32_t capacity = file.Capacity();
  ASSERT_GT(capacity, 2);
  AppendRecords(file, capacity + 2);
  file.ClearBuffers();
  for (std::int32_t n = 1; n <= capacity; ++n) file.ReleaseBuffer(Get(n));
  file.ReleaseBuffer(Get(1));  // now the most recent
  file.ReleaseBuffer(Get(capacity + 1));
  EXPECT_EQ(file.BufferCount(), capacity);
  EXPECT_NE(file.CachedBuffer(1), nullptr);
  EXPECT_EQ(file.CachedBuffer(2), nullptr);
}

// A hit leaves a buffer among the most recently used eighth of the cache in
// its place; one used again after more others than that goes to the head
// and outlives every buffer used before it. Unit 1 is used, then `others`
// units, then unit 1 again, and the cache then fills with new units.
TEST_F(BufferedFileTest, ABufferUsedAgainOutlivesTheOnesUsedBeforeItWhereverItLay) {
  const std::int32_t capacity = file.Capacity();
  ASSERT_GT(capacity, 16);
  AppendRecords(file, 3 * capacity);
  const std::int32_t eighth = capacity / 8;
  struct TCase {
    std::int32_t others;
    bool atHead;  // unit 1 outlives the others too
  };
  const TCase cases[] = {{1, false},         {eighth - 1, false},   {eighth, true},
                         {eighth + 1, true}, {capacity / 2, true}, {capacity - 2, true}};
  for (const TCase& test : cases) {
    SCOPED_TRACE("after " + std::to_string(test.others) + " others");
    file.ClearBuffers();
    for (std::int32_t n = 1; n <= capacity; ++n) file.ReleaseBuffer(Get(n));
    file.ReleaseBuffer(Get(1));
    for (std::int32_t n = 2; n <= test.others + 1; ++n) file.ReleaseBuffer(Get(n));
    file.ReleaseBuffer(Get(1));
    // Every buffer used before unit 1's first use goes first.
    std::int32_t next = 2 * capacity;
    for (std::int32_t k = 0; k < capacity - 1 - test.others; ++k) file.ReleaseBuffer(Get(next++));
    ASSERT_EQ(file.BufferCount(), capacity);
    for (std::int32_t n = 1; n <= test.others + 1; ++n) EXPECT_NE(file.CachedBuffer(n), nullptr) << n;
    // Then the others.
    for (std::int32_t k = 0; k < test.others; ++k) file.ReleaseBuffer(Get(next++));
    if (test.atHead) {
      EXPECT_NE(file.CachedBuffer(1), nullptr);
      for (std::int32_t n = 2; n <= test.others + 1; ++n) EXPECT_EQ(file.CachedBuffer(n), nullptr) << n;
    }
  }
}

// A sweep reads every unit once in ascending order, one at a time, and is
// then run again; the cache is full of other units before the first.
TEST_F(BufferedFileTest, ASweepLongerThanTheCacheLeavesItsFirstPartCachedForTheNext) {
  const std::int32_t capacity = file.Capacity();
  ASSERT_GT(capacity, 16);
  AppendRecords(file, 4 * capacity);
  struct TCase {
    const char* what;
    std::int32_t first, length;
    bool inTransaction;
    std::int32_t leastHits, mostHits;  // of the second sweep
  };
  const TCase cases[] = {
      // The cache keeps the first units of the sweep, about as many as it holds.
      {"three caches long", capacity + 1, 3 * capacity, false, capacity - 2, capacity},
      {"just past the cache", capacity + 1, capacity + 8, false, capacity - 2, capacity},
      // A sweep the cache can hold stays whole.
      {"half a cache long", capacity + 1, capacity / 2, false, capacity / 2, capacity / 2},
      {"a cache long", capacity + 1, capacity, false, capacity, capacity},
      // In a transaction the list stays a plain least-recently-used one.
      {"three caches long in a transaction", capacity + 1, 3 * capacity, true, 0, 0},
  };
  for (const TCase& test : cases) {
    file.ClearBuffers();
    // Units read in descending order fill the cache first.
    for (std::int32_t n = capacity; n >= 1; --n) file.ReleaseBuffer(Get(n));
    table.fInTransaction = test.inTransaction;
    for (std::int32_t n = test.first; n < test.first + test.length; ++n) file.ReleaseBuffer(Get(n));
    const std::uint32_t hits = file.Statistics().Hits;
    for (std::int32_t n = test.first; n < test.first + test.length; ++n) {
      TRecord* record = static_cast<TRecord*>(Get(n));
      ASSERT_EQ(record->GetRecordID(), static_cast<std::uint32_t>(n)) << test.what;
      file.ReleaseBuffer(record);
    }
    const auto second = static_cast<std::int32_t>(file.Statistics().Hits - hits);
    EXPECT_GE(second, test.leastHits) << test.what;
    EXPECT_LE(second, test.mostHits) << test.what;
    EXPECT_LE(file.BufferCount(), capacity) << test.what;
    table.fInTransaction = false;
  }
}

TEST_F(BufferedFileTest, AReadAheadOfALongSweepKeepsAllItsUnits) {
  const std::int32_t capacity = file.Capacity();
  AppendRecords(file, 3 * capacity);
  file.ClearBuffers();
  TTestCursor cursor;
  cursor.fReadAhead = 8;
  for (std::int32_t n = 1; n <= 2 * capacity; ++n) file.ReleaseBuffer(Get(n));
  file.ReleaseBuffer(Get(2 * capacity + 1, &cursor, true, 1));
  for (std::int32_t n = 2 * capacity + 1; n <= 2 * capacity + 8; ++n) EXPECT_NE(file.CachedBuffer(n), nullptr) << n;
}

// Units copied out in an ascending sweep three caches long, after the cache
// was filled with others: each copy holds the unit's bytes, and the cache
// ends as a sweep through GetBuffer leaves it but for the units such a
// sweep would have put at the cold end one after another, which stay out.
TEST_F(BufferedFileTest, ACopiedSweepPastTheCacheKeepsItsLateUnitsOutOfTheCache) {
  const std::int32_t capacity = file.Capacity();
  ASSERT_GT(capacity, 16);
  AppendRecords(file, 4 * capacity);
  struct TCase {
    const char* what;
    bool inTransaction;
    bool writer;          // a unit is changed (dirty, unwritten) before the sweep
    bool lateUnitCached;  // the sweep's last unit is cached after it
  };
  const TCase cases[] = {
      {"outside a transaction", false, false, false},
      // A plain least-recently-used list: the unit read last is the newest.
      {"in a transaction", true, false, true},
      {"with a changed unit cached", false, true, true},
  };
  const std::int32_t first = capacity + 1, last = 4 * capacity;
  std::vector<std::uint8_t> copy(static_cast<std::size_t>(kRecord));
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.what);
    file.ClearBuffers();
    for (std::int32_t n = capacity; n >= 1; --n) file.ReleaseBuffer(Get(n));
    table.fInTransaction = test.inTransaction;
    if (test.writer) {
      TBuffer* changed = Get(1);
      changed->SetDirty(true);
      file.ReleaseBuffer(changed);
    }
    const TBufferStatistics before = file.Statistics();
    for (std::int32_t n = first; n <= last; ++n) {
      ASSERT_TRUE(file.CopyUnit(nullptr, 0, n, copy.data(), copy.size()));
      ASSERT_EQ(ReadUInt32LE(copy.data() + DataFileLayout::kOfsRecordID), static_cast<std::uint32_t>(n));
    }
    EXPECT_EQ(file.Statistics().BytesRead - before.BytesRead, static_cast<std::uint64_t>((last - first + 1) * kRecord));
    EXPECT_EQ(file.CachedBuffer(last) != nullptr, test.lateUnitCached);
    EXPECT_LE(file.BufferCount(), test.inTransaction ? 4 * capacity : capacity);
    // A unit that is cached is copied from the cache: the sweep's first
    // units stay where the cold end kept them, its last ones elsewhere.
    const std::int32_t cached = test.lateUnitCached ? last : first;
    ASSERT_NE(file.CachedBuffer(cached), nullptr);
    const std::uint64_t read = file.Statistics().BytesRead;
    ASSERT_TRUE(file.CopyUnit(nullptr, 0, cached, copy.data(), copy.size()));
    EXPECT_EQ(ReadUInt32LE(copy.data() + DataFileLayout::kOfsRecordID), static_cast<std::uint32_t>(cached));
    EXPECT_EQ(file.Statistics().BytesRead, read);
    if (test.writer) {
      TBuffer* changed = Get(1);
      changed->SetDirty(false);
      file.ReleaseBuffer(changed);
    }
    table.fInTransaction = false;
  }
}

// A copy of a unit outside the cache asks the cursor for changes as a miss
// does, unless detection is strict.
TEST_F(BufferedFileTest, ACopyOutsideTheCacheAsksTheCursorForChanges) {
  const std::int32_t capacity = file.Capacity();
  AppendRecords(file, 3 * capacity);
  file.ClearBuffers();
  TTestCursor cursor;
  std::vector<std::uint8_t> copy(static_cast<std::size_t>(kRecord));
  for (std::int32_t n = 1; n <= 2 * capacity; ++n) ASSERT_TRUE(file.CopyUnit(&cursor, 0, n, copy.data(), copy.size()));
  const int checks = cursor.fChangeChecks;
  cursor.fChanged = true;
  EXPECT_FALSE(file.CopyUnit(&cursor, 0, 2 * capacity + 1, copy.data(), copy.size()));
  EXPECT_EQ(cursor.fChangeChecks, checks + 1);
  table.fStrict = true;
  EXPECT_TRUE(file.CopyUnit(&cursor, 0, 2 * capacity + 2, copy.data(), copy.size()));
  EXPECT_EQ(cursor.fChangeChecks, checks + 1);
  EXPECT_EQ(ReadUInt32LE(copy.data() + DataFileLayout::kOfsRecordID), static_cast<std::uint32_t>(2 * capacity + 2));
  EXPECT_EQ(file.CachedBuffer(2 * capacity + 2), nullptr);
}

TEST_F(BufferedFileTest, AFullCacheOfDirtyBuffersIsFlushedOutsideATransaction) {
  const std::int32_t capacity = file.Capacity();
  DirtyBuffers(capacity);
  file.ResetCounts();
  file.ReleaseBuffer(Get(capacity + 1));
  EXPECT_EQ(file.fWrites, std::vector<std::int64_t>{capacity * kRecord});
  EXPECT_EQ(file.Capacity(), capacity);
}

TEST_F(BufferedFileTest, InsideATransactionTheCacheGrowsInsteadOfWriting) {
  const std::int32_t capacity = file.Capacity();
  table.fInTransaction = true;
  DirtyBuffers(capacity);
  file.ResetCounts();
  file.ReleaseBuffer(Get(capacity + 1));
  EXPECT_TRUE(file.fWrites.empty());
  EXPECT_EQ(file.Capacity(), capacity + std::max(64, capacity / 4));
  EXPECT_EQ(file.BufferCount(), capacity + 1);

  table.fInTransaction = false;
  file.FlushBuffers(false);
  file.TrimBuffers();
  EXPECT_EQ(file.Capacity(), capacity);
  EXPECT_LE(file.BufferCount(), capacity);
}

TEST_F(BufferedFileTest, InsideATransactionCleanBuffersBehindDirtyOnesAreReusedInOrder) {
  const std::int32_t capacity = file.Capacity();
  ASSERT_GT(capacity, 4);
  AppendRecords(file, capacity + 3);
  file.ClearBuffers();
  table.fInTransaction = true;
  // The least recently used half is dirty, the rest clean: a new buffer
  // takes the oldest clean one, then the next, without growing the cache.
  const std::int32_t dirty = capacity / 2;
  for (std::int32_t n = 1; n <= capacity; ++n) {
    TBuffer* b = Get(n);
    if (n <= dirty) b->SetDirty(true);
    file.ReleaseBuffer(b);
  }
  for (std::int32_t extra = 1; extra <= 3; ++extra) {
    file.ReleaseBuffer(Get(capacity + extra));
    EXPECT_EQ(file.CachedBuffer(dirty + extra), nullptr) << extra;
    EXPECT_NE(file.CachedBuffer(dirty + extra + 1), nullptr) << extra;
  }
  EXPECT_EQ(file.Capacity(), capacity);
  EXPECT_EQ(file.BufferCount(), capacity);
  for (std::int32_t n = 1; n <= dirty; ++n) {
    ASSERT_NE(file.CachedBuffer(n), nullptr) << n;
    EXPECT_TRUE(file.CachedBuffer(n)->Dirty()) << n;
  }
  table.fInTransaction = false;
  file.FlushBuffers(false);
}

TEST_F(BufferedFileTest, ACacheGrowingThroughChangedBuffersLooksAtEachOfThemAboutOnce) {
  const std::int32_t capacity = file.Capacity();
  table.fInTransaction = true;
  const std::int32_t count = capacity * 8;
  DirtyBuffers(count);
  ASSERT_GE(file.Capacity(), count);
  EXPECT_LE(file.Statistics().ReuseSteps, 2u * static_cast<std::uint64_t>(count));
  table.fInTransaction = false;
  file.FlushBuffers(false);
}

TEST_F(BufferedFileTest, BuffersMadeReusableAfterAFruitlessSearchAreReusedInOrder) {
  struct TCase {
    const char* name;
    // Runs with units 1 ... filled changed and cached, until the cache is
    // full again with units up to last; answers the unit that the next
    // unit must take the place of.
    std::function<std::int32_t(std::int32_t filled, std::int32_t& last)> makeReusable;
  };
  const TCase cases[] = {
      {"the changes written",
       [&](std::int32_t filled, std::int32_t& last) {
         for (last = filled + 1; last <= file.Capacity(); ++last) {
           TRecord* r = static_cast<TRecord*>(Get(last));
           r->SetRecordID(static_cast<std::uint32_t>(last));
           file.ReleaseBuffer(r);
         }
         --last;
         file.FlushBuffers(true);
         return 1;
       }},
      {"a clean buffer released after a search passed it",
       [&](std::int32_t filled, std::int32_t& last) {
         TBuffer* held = Get(filled + 1);
         const std::int32_t grown = file.Capacity();
         for (std::int32_t n = filled + 2; n <= grown + 1; ++n) {
           TRecord* r = static_cast<TRecord*>(Get(n));
           r->SetRecordID(static_cast<std::uint32_t>(n));
           file.ReleaseBuffer(r);
         }
         file.ReleaseBuffer(held);
         last = grown + 1;
         while (static_cast<std::int32_t>(file.BufferCount()) < file.Capacity()) {
           TRecord* r = static_cast<TRecord*>(Get(++last));
           r->SetRecordID(static_cast<std::uint32_t>(last));
           file.ReleaseBuffer(r);
         }
         return filled + 1;
       }},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    file.ClearBuffers();
    file.TrimBuffers();
    table.fInTransaction = true;
    // A full cache of changed buffers: the search for one more finds none
    // and the cache grows.
    const std::int32_t filled = file.Capacity() + 1;
    DirtyBuffers(filled);
    ASSERT_GT(file.Capacity(), filled);
    std::int32_t last = 0;
    const std::int32_t reused = test.makeReusable(filled, last);
    const std::int32_t capacity = file.Capacity();
    ASSERT_EQ(static_cast<std::int32_t>(file.BufferCount()), capacity);
    ASSERT_NE(file.CachedBuffer(reused), nullptr);
    const std::int32_t next = last + 1;
    TRecord* appended = static_cast<TRecord*>(Get(next));
    appended->SetRecordID(static_cast<std::uint32_t>(next));
    file.ReleaseBuffer(appended);
    EXPECT_EQ(file.CachedBuffer(reused), nullptr);
    EXPECT_NE(file.CachedBuffer(next), nullptr);
    EXPECT_EQ(file.Capacity(), capacity);
    table.fInTransaction = false;
    file.FlushBuffers(false);
  }
}

// Units changed again, read again and read anew in a mixed order move
// buffers in and out of the stretch of changed buffers a search remembers:
// whatever the order, a full cache holding a clean buffer not in use reuses
// it rather than grow.
TEST_F(BufferedFileTest, AFullCacheWithACleanBufferReusesItWhateverTheOrderOfChanges) {
  const std::int32_t units = file.Capacity() * 6;
  AppendRecords(file, units);
  file.ClearBuffers();
  table.fInTransaction = true;
  std::uint32_t state = 12345;
  const auto next = [&state](std::uint32_t range) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % range;
  };
  const auto cleanIdle = [&] {
    for (std::int32_t n = 1; n <= units; ++n)
      if (const TBuffer* b = file.CachedBuffer(n); b && !b->Dirty() && b->PinCount() == 0) return true;
    return false;
  };
  for (int step = 0; step < 4000; ++step) {
    const auto n = static_cast<std::int32_t>(1 + next(static_cast<std::uint32_t>(units)));
    const bool change = next(3) == 0;
    const bool mustReuse = !file.CachedBuffer(n) && file.BufferCount() == file.Capacity() && cleanIdle();
    const std::int32_t capacity = file.Capacity();
    TBuffer* buffer = Get(n);
    ASSERT_NE(buffer, nullptr);
    if (change) static_cast<TRecord*>(buffer)->SetRecordID(static_cast<std::uint32_t>(n) + 1);
    file.ReleaseBuffer(buffer);
    if (mustReuse) {
      ASSERT_EQ(file.Capacity(), capacity) << "step " << step << ", unit " << n;
    }
  }
  table.fInTransaction = false;
  file.FlushBuffers(false);
}

TEST_F(BufferedFileTest, CorruptStatesRaiseTheFilesError) {
  EXPECT_EQ(ErrorCodeOf([&] { Get(0); }), 8962);
  TRecord* r = static_cast<TRecord*>(Get(1));
  r->SetRecordID(1);
  EXPECT_EQ(ErrorCodeOf([&] { file.FlushBuffers(false); }), 8962);  // dirty and pinned
  EXPECT_FALSE(file.FlushBuffers(true));                             // a partial flush passes it by
  file.ReleaseBuffer(r);
  EXPECT_TRUE(file.FlushBuffers(false));
}

TEST_F(BufferedFileTest, AShortReadOfASharedFileIsAReadError) {
  AppendRecords(file, 4);
  file.Close();
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - kRecord);
  TTestTable shared;
  TDataFile reader(&shared);
  reader.SetFileName(path);
  reader.Open();
  TBuffer* buffer = nullptr;
  EXPECT_EQ(ErrorCodeOf([&] { reader.GetBuffer(nullptr, 0, 4, false, 0, buffer); }), 9217);
  EXPECT_EQ(buffer, nullptr);
  // The cache stays usable after the failure.
  ASSERT_TRUE(reader.GetBuffer(nullptr, 0, 3, false, 0, buffer));
  EXPECT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), 3u);
  reader.ReleaseBuffer(buffer);
}

TEST_F(BufferedFileTest, AMissAsksTheCursorForChangesUnlessDetectionIsStrict) {
  AppendRecords(file, 3);
  file.ClearBuffers();
  TTestCursor cursor;
  cursor.fChanged = true;
  TBuffer* buffer = reinterpret_cast<TBuffer*>(1);
  EXPECT_FALSE(file.GetBuffer(&cursor, 0, 2, false, 0, buffer));
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(cursor.fChangeChecks, 1);

  table.fStrict = true;
  EXPECT_TRUE(file.GetBuffer(&cursor, 0, 2, false, 0, buffer));
  EXPECT_EQ(cursor.fChangeChecks, 1);
  file.ReleaseBuffer(buffer);
  // A hit never asks.
  table.fStrict = false;
  EXPECT_TRUE(file.GetBuffer(&cursor, 0, 2, false, 0, buffer));
  EXPECT_EQ(cursor.fChangeChecks, 1);
  file.ReleaseBuffer(buffer);
}

TEST(BufferTable, FindsEveryBufferThroughGrowthAndShrinkingForAnyNumberPattern) {
  TempDir dir;
  TTestTable table;
  TDataFile file(&table);
  CreateDataFile(file, dir.file("table.dat"), {MakeField("Id", 6)});
  struct TPattern {
    const char* name;
    std::int32_t (*number)(std::int32_t i);
  };
  const TPattern patterns[] = {
      {"consecutive", [](std::int32_t i) { return i + 1; }},
      {"a power-of-two stride", [](std::int32_t i) { return 1 + i * 4096; }},
      {"scattered", [](std::int32_t i) { return 1 + static_cast<std::int32_t>((static_cast<std::uint32_t>(i) * 2654435761u) >> 2); }},
      {"runs of three apart", [](std::int32_t i) { return 1 + (i / 3) * 64 + i % 3; }},
      {"the largest numbers", [](std::int32_t i) { return std::numeric_limits<std::int32_t>::max() - i; }},
  };
  for (const TPattern& pattern : patterns) {
    TBufferTable buffers;
    constexpr std::int32_t kCount = 3000;
    std::vector<TBuffer*> inserted;
    for (std::int32_t i = 0; i < kCount; ++i) {
      std::unique_ptr<TBuffer> buffer = file.NewBuffer();
      buffer->SetBufferNumber(pattern.number(i));
      TBuffer* raw = buffer.get();
      ASSERT_EQ(buffers.Insert(std::move(buffer)), raw) << pattern.name << " " << i;
      inserted.push_back(raw);
    }
    EXPECT_EQ(buffers.Size(), std::size_t(kCount));
    std::unique_ptr<TBuffer> twice = file.NewBuffer();
    twice->SetBufferNumber(pattern.number(7));
    EXPECT_EQ(buffers.Insert(std::move(twice)), nullptr) << "a number is held once";
    EXPECT_EQ(buffers.Find(pattern.number(7)), inserted[7]);
    // Every other one taken, then the rest: the table shrinks on the way.
    for (int round = 0; round < 2; ++round) {
      for (std::int32_t i = round; i < kCount; i += 2) {
        std::unique_ptr<TBuffer> taken = buffers.Take(pattern.number(i));
        ASSERT_EQ(taken.get(), inserted[std::size_t(i)]) << pattern.name << " " << i;
        EXPECT_EQ(buffers.Take(pattern.number(i)), nullptr);
      }
      for (std::int32_t i = 0; i < kCount; ++i) {
        const bool held = round == 0 && i % 2 == 1;
        ASSERT_EQ(buffers.Find(pattern.number(i)), held ? inserted[std::size_t(i)] : nullptr)
            << pattern.name << " round " << round << " " << i;
      }
    }
    EXPECT_EQ(buffers.Size(), 0u);
    EXPECT_EQ(buffers.Find(pattern.number(0)), nullptr);
  }
}

// A cache's churn: buffers taken and new ones put in, in windows that slide
// and jump, every lookup checked against a plain map, hits and misses, so
// that every place a search may stop early is passed.
TEST(BufferTable, KeepsFindingEveryBufferThroughChurn) {
  TempDir dir;
  TTestTable table;
  TDataFile file(&table);
  CreateDataFile(file, dir.file("table.dat"), {MakeField("Id", 6)});
  struct TChurn {
    const char* name;
    std::int32_t window;  // buffers held
    std::int32_t (*number)(std::int32_t step);  // the number put in at each step
  };
  const TChurn churns[] = {
      {"a sliding window", 700, [](std::int32_t k) { return k + 1; }},
      {"runs of four far apart", 500, [](std::int32_t k) { return 1 + (k / 4) * 1021 + k % 4; }},
      {"scattered", 900, [](std::int32_t k) { return 1 + static_cast<std::int32_t>((static_cast<std::uint32_t>(k) * 2654435761u) >> 3); }},
      {"two windows", 600, [](std::int32_t k) { return k % 2 == 0 ? k / 2 + 1 : 5000000 + k / 2; }},
  };
  for (const TChurn& churn : churns) {
    SCOPED_TRACE(churn.name);
    TBufferTable buffers;
    std::map<std::int32_t, TBuffer*> held;
    std::vector<std::int32_t> order;  // numbers in the order put in
    std::uint32_t random = 12345;
    for (std::int32_t k = 0; k < 20000; ++k) {
      const std::int32_t number = churn.number(k);
      if (held.count(number) == 0) {
        std::unique_ptr<TBuffer> buffer = file.NewBuffer();
        buffer->SetBufferNumber(number);
        TBuffer* raw = buffer.get();
        ASSERT_EQ(buffers.Insert(std::move(buffer)), raw) << k;
        held[number] = raw;
        order.push_back(number);
      }
      // The oldest, or now and then one at random, goes.
      while (static_cast<std::int32_t>(held.size()) > churn.window) {
        random = random * 1103515245u + 12345u;
        const std::size_t at = random % 8 == 0 ? (random >> 8) % order.size() : 0;
        const std::int32_t gone = order[at];
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(at));
        if (held.count(gone) == 0) continue;
        std::unique_ptr<TBuffer> taken = buffers.Take(gone);
        ASSERT_EQ(taken.get(), held[gone]) << k;
        held.erase(gone);
      }
      ASSERT_EQ(buffers.Size(), held.size());
      if (k % 97 != 0) continue;
      for (const auto& [n, buffer] : held) ASSERT_EQ(buffers.Find(n), buffer) << k << " " << n;
      for (std::int32_t probe = 0; probe < 200; ++probe) {
        const std::int32_t n = churn.number(k + 1 + probe);
        const auto it = held.find(n);
        ASSERT_EQ(buffers.Find(n), it == held.end() ? nullptr : it->second) << k << " " << n;
      }
    }
  }
}

// A cache that reuses its coldest buffer for each new unit files it under
// the new number in place: every buffer stays found under its number alone,
// and a number absent or held already is refused with the table unchanged.
TEST(BufferTable, RenumberedBuffersAreFoundUnderTheirNewNumbersOnly) {
  TempDir dir;
  TTestTable table;
  TDataFile file(&table);
  CreateDataFile(file, dir.file("table.dat"), {MakeField("Id", 6)});
  struct TReuse {
    const char* name;
    std::int32_t window;
    std::int32_t (*number)(std::int32_t step);
  };
  const TReuse reuses[] = {
      {"a sweep", 300, [](std::int32_t k) { return k + 1; }},
      {"a sweep backwards", 300, [](std::int32_t k) { return 1000000 - k; }},
      {"scattered", 500, [](std::int32_t k) { return 1 + static_cast<std::int32_t>((static_cast<std::uint32_t>(k) * 2654435761u) >> 3); }},
      {"runs of four far apart", 200, [](std::int32_t k) { return 1 + (k / 4) * 4093 + k % 4; }},
  };
  for (const TReuse& reuse : reuses) {
    SCOPED_TRACE(reuse.name);
    TBufferTable buffers;
    std::map<std::int32_t, TBuffer*> held;
    std::vector<std::int32_t> order;
    for (std::int32_t k = 0; k < 6000; ++k) {
      const std::int32_t number = reuse.number(k);
      if (held.count(number) != 0) continue;
      if (static_cast<std::int32_t>(held.size()) < reuse.window) {
        std::unique_ptr<TBuffer> buffer = file.NewBuffer();
        buffer->SetBufferNumber(number);
        TBuffer* raw = buffer.get();
        ASSERT_EQ(buffers.Insert(std::move(buffer)), raw);
        held[number] = raw;
      } else {
        const std::int32_t old = order.front();
        order.erase(order.begin());
        TBuffer* raw = held[old];
        const std::size_t room = buffers.Room();
        ASSERT_TRUE(buffers.Renumber(old, number)) << k;
        raw->SetBufferNumber(number);
        EXPECT_EQ(buffers.Room(), room) << "nothing allocated";
        held.erase(old);
        held[number] = raw;
        ASSERT_EQ(buffers.Find(old), nullptr) << k;
      }
      order.push_back(number);
      ASSERT_EQ(buffers.Size(), held.size());
      if (k % 211 != 0) continue;
      for (const auto& [n, buffer] : held) ASSERT_EQ(buffers.Find(n), buffer) << k << " " << n;
      // Refused: a number not held, and one held already.
      const std::int32_t first = held.begin()->first;
      const std::int32_t last = held.rbegin()->first;
      EXPECT_FALSE(buffers.Renumber(reuse.number(k + 1) == first ? -5 : -7, reuse.number(k + 1)));
      EXPECT_FALSE(buffers.Renumber(first, last));
      EXPECT_FALSE(buffers.Renumber(last, last));
      ASSERT_EQ(buffers.Find(first), held[first]);
      ASSERT_EQ(buffers.Find(last), held[last]);
      ASSERT_EQ(buffers.Size(), held.size());
    }
    for (const auto& [n, buffer] : held) ASSERT_EQ(buffers.Find(n), buffer) << n;
  }
}

// Room made ahead for a read's units holds them without growing, is never
// taken back by asking for less, and keeps what the table held.
TEST(BufferTable, ReservedRoomHoldsThatManyWithoutGrowing) {
  TempDir dir;
  TTestTable table;
  TDataFile file(&table);
  CreateDataFile(file, dir.file("table.dat"), {MakeField("Id", 6)});
  const std::size_t counts[] = {0, 1, 7, 8, 9, 100, 1000, 4097};
  for (const std::size_t held : {std::size_t{0}, std::size_t{5}, std::size_t{300}}) {
    for (const std::size_t count : counts) {
      SCOPED_TRACE(std::to_string(held) + " held, room for " + std::to_string(count));
      TBufferTable buffers;
      std::vector<TBuffer*> inserted;
      const auto add = [&](std::int32_t n) {
        std::unique_ptr<TBuffer> buffer = file.NewBuffer();
        buffer->SetBufferNumber(n);
        inserted.push_back(buffers.Insert(std::move(buffer)));
        ASSERT_NE(inserted.back(), nullptr);
      };
      for (std::size_t i = 0; i < held; ++i) add(static_cast<std::int32_t>(i + 1));
      const std::size_t before = buffers.Room();
      buffers.Reserve(held + count);
      const std::size_t room = buffers.Room();
      EXPECT_GE(room, held + count);
      EXPECT_GE(room, before);
      for (std::size_t i = 0; i < count; ++i) add(static_cast<std::int32_t>(held + i + 1));
      EXPECT_EQ(buffers.Room(), room);
      for (std::size_t i = 0; i < inserted.size(); ++i)
        ASSERT_EQ(buffers.Find(static_cast<std::int32_t>(i + 1)), inserted[i]) << i;
    }
  }
}

namespace {

// A data file whose records fail to load from their disk images while the
// test says so (a record of an encrypted table whose decryption fails).
class TLoadFailingDataFile : public TCountingDataFile {
public:
  using TCountingDataFile::TCountingDataFile;
  class TFailingRecord : public TRecord {
  public:
    explicit TFailingRecord(TLoadFailingDataFile* file) : TRecord(file), fFile(file) {}
    void LoadFromDisk(std::uint8_t* image) override {
      if (fFile->fFailLoads) fFile->RaiseError(9217);
      TRecord::LoadFromDisk(image);
    }
    TLoadFailingDataFile* fFile;
  };
  std::unique_ptr<TBuffer> NewBuffer() override { return std::make_unique<TFailingRecord>(this); }
  bool fFailLoads = false;
};

}  // namespace

// A full cache reads a unit into the buffer it gives up: a load that fails
// there leaves neither the unit given up nor the unit read cached, every
// other buffer holds its own unit, and the next read of it succeeds.
TEST_F(BufferedFileTest, ALoadFailingInAReusedBufferLeavesTheCacheConsistent) {
  for (const bool readAhead : {false, true}) {
    SCOPED_TRACE(readAhead ? "read ahead" : "one unit");
    TLoadFailingDataFile failing(&table);
    CreateDataFile(failing, dir.file(readAhead ? "ahead.dat" : "one.dat"), {MakeField("Id", 6)});
    const std::int32_t capacity = failing.Capacity();
    ASSERT_GT(capacity, 8);
    AppendRecords(failing, capacity + 8);
    failing.ClearBuffers();
    for (std::int32_t n = 1; n <= capacity; ++n) {
      TBuffer* buffer = nullptr;
      ASSERT_TRUE(failing.GetBuffer(nullptr, 0, n, false, 0, buffer));
      failing.ReleaseBuffer(buffer);
    }
    ASSERT_EQ(failing.BufferCount(), capacity);
    TTestCursor cursor;
    cursor.fReadAhead = 4;
    failing.fFailLoads = true;
    TBuffer* buffer = nullptr;
    EXPECT_EQ(ErrorCodeOf([&] { failing.GetBuffer(&cursor, 0, capacity + 1, readAhead, readAhead ? 1 : 0, buffer); }),
              9217);
    failing.fFailLoads = false;
    EXPECT_EQ(failing.CachedBuffer(1), nullptr) << "the unit given up";
    for (std::int32_t n = capacity + 1; n <= capacity + 8; ++n) EXPECT_EQ(failing.CachedBuffer(n), nullptr) << n;
    EXPECT_EQ(failing.BufferCount(), capacity - 1);
    for (std::int32_t n = 2; n <= capacity; ++n) {
      const TBuffer* cached = failing.CachedBuffer(n);
      ASSERT_NE(cached, nullptr) << n;
      ASSERT_EQ(static_cast<const TRecord*>(cached)->GetRecordID(), static_cast<std::uint32_t>(n)) << n;
    }
    ASSERT_TRUE(failing.GetBuffer(&cursor, 0, capacity + 1, readAhead, readAhead ? 1 : 0, buffer));
    EXPECT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), static_cast<std::uint32_t>(capacity + 1));
    failing.ReleaseBuffer(buffer);
    for (std::int32_t n = 1; n <= capacity + 8; ++n) {
      ASSERT_TRUE(failing.GetBuffer(&cursor, 0, n, readAhead, readAhead ? 1 : 0, buffer));
      ASSERT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), static_cast<std::uint32_t>(n)) << n;
      failing.ReleaseBuffer(buffer);
    }
    EXPECT_LE(failing.BufferCount(), failing.Capacity());
  }
}

namespace {

// A data file whose reads fail while the test says so.
class TFaultyDataFile : public TCountingDataFile {
public:
  using TCountingDataFile::TCountingDataFile;
  std::int64_t Read(void* target, std::int64_t count, bool allowShort) override {
    if (fFail) RaiseError(9217);
    return TCountingDataFile::Read(target, count, allowShort);
  }
  std::int64_t ReadAt(std::int64_t offset, void* target, std::int64_t count, bool allowShort) override {
    if (fFail) RaiseError(9217);
    return TCountingDataFile::ReadAt(offset, target, count, allowShort);
  }
  bool fFail = false;
};

}  // namespace

TEST(BufferedFileCache, ManyFilesAndRecordSizesReadEveryRecordRightAndSurfaceReadFaults) {
  TempDir dir;
  TTestTable table;
  TTestCursor cursor;
  cursor.fReadAhead = 8;
  const std::vector<std::vector<TFieldDescriptor>> layouts = {
      {MakeField("Id", 6)}, {MakeField("Id", 6), MakeField("Name", 1, 200)}, {MakeField("Id", 6), MakeField("Text", 1, 3000)}};
  for (std::size_t l = 0; l < layouts.size(); ++l) {
    std::vector<std::unique_ptr<TFaultyDataFile>> files;
    std::vector<std::int32_t> counts;
    for (int f = 0; f < 3; ++f) {
      files.push_back(std::make_unique<TFaultyDataFile>(&table));
      CreateDataFile(*files.back(), dir.file("t" + std::to_string(l) + "_" + std::to_string(f) + ".dat"), layouts[l]);
      // Several times what the cache holds, a different count per file.
      counts.push_back(files.back()->Capacity() * (3 + f) + 7);
      AppendRecords(*files.back(), counts.back());
      files.back()->ClearBuffers();
    }
    std::uint32_t seed = 12345;
    for (int step = 0; step < 6000; ++step) {
      seed = seed * 1103515245u + 12345u;
      const std::size_t which = (seed >> 8) % files.size();
      TFaultyDataFile& file = *files[which];
      const auto n = static_cast<std::int32_t>(1 + (seed >> 12) % static_cast<std::uint32_t>(counts[which]));
      const int direction = static_cast<int>((seed >> 4) % 3);
      // Now and then a read fails: the error surfaces, nothing wrong is cached.
      const bool fail = (seed >> 20) % 17 == 0 && !file.CachedBuffer(n);
      file.fFail = fail;
      TBuffer* buffer = nullptr;
      if (fail) {
        EXPECT_EQ(ErrorCodeOf([&] { file.GetBuffer(&cursor, 0, n, direction != 0, direction, buffer); }), 9217)
            << "layout " << l << " record " << n;
        EXPECT_EQ(file.CachedBuffer(n), nullptr);
        file.fFail = false;
        continue;
      }
      ASSERT_TRUE(file.GetBuffer(&cursor, 0, n, direction != 0, direction, buffer));
      ASSERT_EQ(buffer->BufferNumber(), n);
      ASSERT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), static_cast<std::uint32_t>(n)) << "layout " << l;
      file.ReleaseBuffer(buffer);
      ASSERT_LE(file.BufferCount(), file.Capacity());
    }
    // Every record once more, in order, through a cache that holds a part.
    for (std::size_t f = 0; f < files.size(); ++f)
      for (std::int32_t n = 1; n <= counts[f]; ++n) {
        TBuffer* buffer = nullptr;
        ASSERT_TRUE(files[f]->GetBuffer(&cursor, 0, n, true, 1, buffer));
        ASSERT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), static_cast<std::uint32_t>(n));
        files[f]->ReleaseBuffer(buffer);
      }
  }
}

namespace {

// Keeps a transaction's spilled units in memory, counts the spills of each
// unit, and fails the spill the test names.
class TMemoryCollector : public TFileWriteCollector {
public:
  explicit TMemoryCollector(std::int64_t limit) : fLimit(limit) {}
  bool Collecting() const override { return false; }
  void Collect(TEngineFile&, std::int64_t, const void*, std::int64_t) override {}
  std::int64_t SpillLimit() const override { return fLimit; }
  void SetLimit(std::int64_t limit) {
    fLimit = limit;
    SpillInputs::NoteChange();
  }
  void Spill(TEngineFile& file, std::int64_t offset, const void* data, std::int64_t count,
             std::int64_t unitSize) override {
    if (fFailAt > 0 && --fFailAt == 0) file.RaiseError(9218);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::int64_t k = 0; k + unitSize <= count; k += unitSize) {
      fUnits[offset + k].assign(bytes + k, bytes + k + unitSize);
      ++fSpills[offset + k];
    }
  }
  bool ReadSpilled(TEngineFile&, std::int64_t offset, void* target, std::int64_t count) override {
    const auto unit = fUnits.find(offset);
    if (unit == fUnits.end() || static_cast<std::int64_t>(unit->second.size()) != count) return false;
    std::copy(unit->second.begin(), unit->second.end(), static_cast<std::uint8_t*>(target));
    return true;
  }
  bool HasSpilled(const TEngineFile&) const override { return !fUnits.empty(); }
  void DropSpilled(const TEngineFile&) override { fUnits.clear(); }

  std::int64_t fLimit;
  int fFailAt = 0;  // the spill call that fails, counted down; 0: none
  std::map<std::int64_t, std::vector<std::uint8_t>> fUnits;
  std::map<std::int64_t, int> fSpills;
};

}  // namespace

// A transaction far beyond its limit: a buffer in use again and again stays
// cached and is never spilled, the cold ones are spilled once each, a spilled
// one changed again is read back and spilled anew, and every unit reads back
// its newest image; a failing spill raises and loses no change.
TEST_F(BufferedFileTest, PastTheSpillBoundTheColdestChangedBuffersSpillAndTheHotOnesStay) {
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "with a failing spill" : "without faults");
    TCountingDataFile spilling{&table};
    CreateDataFile(spilling, dir.file(failing ? "failing.dat" : "spilling.dat"), {MakeField("Id", 6)});
    TMemoryCollector collector(256 * 1024);
    spilling.SetCollector(&collector);
    table.fInTransaction = true;
    const auto get = [&](std::int32_t number) {
      TBuffer* buffer = nullptr;
      EXPECT_TRUE(spilling.GetBuffer(nullptr, 0, number, false, 0, buffer));
      return static_cast<TRecord*>(buffer);
    };
    constexpr std::int32_t kCount = 3000;
    std::map<std::int32_t, std::uint32_t> expected;
    std::set<std::int32_t> changedLater;
    int failures = 0;
    std::int32_t armedAt = 0;  // the step that armed the last failing spill
    for (std::int32_t n = 1; n <= kCount; ++n) {
      if (failing && n % 500 == 100 && armedAt != n) {
        armedAt = n;
        collector.fFailAt = 1;
      }
      const auto step = [&](const std::function<void()>& action) {
        const std::uint16_t code = ErrorCodeOf(action);
        if (code != 0) {
          EXPECT_EQ(code, 9218);
          ++failures;
        }
        return code == 0;
      };
      TRecord* appended = nullptr;
      if (!step([&] { appended = get(spilling.LastBufferNumber() + 1); })) {
        // Nothing was appended: the same record is appended again.
        --n;
        continue;
      }
      ASSERT_EQ(appended->BufferNumber(), n);
      appended->SetRecordID(static_cast<std::uint32_t>(n));
      spilling.ReleaseBuffer(appended);
      expected[n] = static_cast<std::uint32_t>(n);
      // Record 1 is changed at every step; every fifth step changes an
      // earlier, long spilled record.
      const std::int32_t earlier = n % 5 == 0 && n > 2 ? n / 2 : 1;
      const std::uint32_t id = static_cast<std::uint32_t>(earlier == 1 ? 100000 + n : 200000 + n);
      changedLater.insert(earlier);
      TRecord* changed = nullptr;
      if (!step([&] { changed = get(earlier); })) continue;
      changed->SetRecordID(id);
      spilling.ReleaseBuffer(changed);
      expected[earlier] = id;
      ASSERT_LE(spilling.BufferCount(), spilling.Capacity());
    }
    EXPECT_EQ(failures, failing ? kCount / 500 : 0);
    EXPECT_LT(spilling.BufferCount(), kCount / 4);
    const std::int64_t first = spilling.FirstBufferOffset();
    EXPECT_EQ(collector.fSpills.count(first), 0u) << "the record in use at every step was spilled";
    std::int32_t once = 0;
    for (const auto& [offset, spills] : collector.fSpills) {
      const auto number = static_cast<std::int32_t>((offset - first) / kRecord + 1);
      if (changedLater.count(number) == 0) {
        EXPECT_EQ(spills, 1) << "record " << number;
        ++once;
      }
    }
    EXPECT_GT(once, kCount / 4);
    for (const auto& [number, id] : expected) {
      TRecord* record = get(number);
      ASSERT_EQ(record->GetRecordID(), id) << "record " << number;
      spilling.ReleaseBuffer(record);
    }
    spilling.ClearBuffers();
    spilling.SetCollector(nullptr);
    table.fInTransaction = false;
    spilling.Close();
  }
}

TEST_F(BufferedFileTest, InASpillingTransactionBuffersUsedAgainOutliveManyUsedOnce) {
  // A half of the cache used twice, then many more records read once each:
  // the ones used again stay (in a plain least-recently-used list they would
  // be the first to go), the ones read once make room for each other.
  const std::int32_t capacity = file.Capacity();
  ASSERT_GT(capacity, 8);
  const std::int32_t hot = capacity / 2;
  AppendRecords(file, 4 * capacity);
  TMemoryCollector collector(std::int64_t(1) << 30);
  file.SetCollector(&collector);
  table.fInTransaction = true;
  const auto useHotThenMany = [&] {
    file.ClearBuffers();
    for (int round = 0; round < 2; ++round)
      for (std::int32_t n = 1; n <= hot; ++n) file.ReleaseBuffer(Get(n));
    file.ResetCounts();
    for (std::int32_t n = hot + 1; n <= 4 * capacity; ++n) {
      TBuffer* b = Get(n);
      ASSERT_EQ(static_cast<TRecord*>(b)->GetRecordID(), static_cast<std::uint32_t>(n));
      file.ReleaseBuffer(b);
      ASSERT_LE(file.BufferCount(), capacity);
    }
  };
  // A file without probation keeps the plain least-recently-used order.
  useHotThenMany();
  for (std::int32_t n = 1; n <= hot; ++n) EXPECT_EQ(file.CachedBuffer(n), nullptr) << n;
  file.fProbation = true;
  useHotThenMany();
  for (std::int32_t n = 1; n <= hot; ++n) EXPECT_NE(file.CachedBuffer(n), nullptr) << n;
  // Used again, they are read from the cache, not the file.
  file.ResetCounts();
  for (std::int32_t n = 1; n <= hot; ++n) file.ReleaseBuffer(Get(n));
  EXPECT_TRUE(file.fReads.empty());
  // The cache stays whole through evictions, clears and reuse.
  file.ClearBuffers();
  EXPECT_EQ(file.BufferCount(), 0);
  for (std::int32_t n = 1; n <= 2 * capacity; ++n) {
    TBuffer* b = Get(n % 3 == 0 ? n / 3 : n);
    file.ReleaseBuffer(b);
  }
  EXPECT_EQ(file.BufferCount(), capacity);
  file.ClearBuffers();
  file.SetCollector(nullptr);
  table.fInTransaction = false;
}

// A limit lowered while the cache holds more changed buffers than it allows
// takes effect at the next fetch, a hit that changes nothing in the cache,
// whether the cache holds four times its new share or a few buffers more.
TEST_F(BufferedFileTest, ALimitLoweredInATransactionSpillsAtTheNextHit) {
  constexpr std::int32_t kCount = 200;
  for (const std::int32_t share : {50, 190}) {
    SCOPED_TRACE("share of " + std::to_string(share));
    TMemoryCollector collector(std::int64_t(1) << 30);
    file.SetCollector(&collector);
    table.fInTransaction = true;
    for (std::int32_t n = 1; n <= kCount; ++n) {
      TRecord* r = static_cast<TRecord*>(Get(file.LastBufferNumber() + 1));
      r->SetRecordID(static_cast<std::uint32_t>(n));
      file.ReleaseBuffer(r);
    }
    // A hit before the change, too, leaves the cache as it is.
    file.ReleaseBuffer(Get(file.LastBufferNumber()));
    ASSERT_EQ(file.BufferCount(), kCount);
    ASSERT_TRUE(collector.fUnits.empty());
    // The data file's share of the new limit holds share of them.
    collector.SetLimit(std::int64_t(share) * kDataShareParts * (kRecord + TBufferedFile::kBufferOverhead));
    file.ReleaseBuffer(Get(file.LastBufferNumber()));
    EXPECT_EQ(file.BufferCount(), kCount);
    EXPECT_GE(collector.fUnits.size(), static_cast<std::size_t>(kCount - share));
    const std::int32_t first = file.LastBufferNumber() - kCount + 1;
    for (std::int32_t n = 1; n <= kCount; ++n) {
      TRecord* r = static_cast<TRecord*>(Get(first + n - 1));
      ASSERT_EQ(r->GetRecordID(), static_cast<std::uint32_t>(n)) << n;
      file.ReleaseBuffer(r);
    }
    file.ClearBuffers();
    table.fInTransaction = false;
    file.SetCollector(nullptr);
  }
}

// The spill bound of a transaction's cache is learnt anew after each change
// of what it depends on: the collector's limit (raised and lowered within a
// transaction), a spill hold of the table, the transaction itself.
TEST_F(BufferedFileTest, TheSpillBoundFollowsTheLimitTheHoldsAndTheTransaction) {
  // A data file may hold its share of the limit: 100 buffers of 32 bytes
  // (the image and the overhead each, as the cache counts them).
  constexpr std::int32_t kBound = 100;
  constexpr std::int64_t kLimit = std::int64_t(kBound) * kDataShareParts * (kRecord + TBufferedFile::kBufferOverhead);
  TMemoryCollector collector(kLimit);
  file.SetCollector(&collector);
  table.fInTransaction = true;
  std::int32_t written = 0;
  const auto appendDirty = [&](std::int32_t count) {
    for (std::int32_t k = 0; k < count; ++k) {
      TRecord* r = static_cast<TRecord*>(Get(file.LastBufferNumber() + 1));
      r->SetRecordID(static_cast<std::uint32_t>(++written));
      file.ReleaseBuffer(r);
    }
  };
  struct TStep {
    const char* name;
    std::function<void()> change;
    std::int32_t leastCached;  // after the appends that follow the change
    std::int32_t mostCached;
    bool spills;  // those appends spill
  };
  const TStep steps[] = {
      {"the limit", [] {}, kBound / 2, kBound, true},
      {"a limit four times as large", [&] { collector.SetLimit(4 * kLimit); }, kBound + 1, 4 * kBound, true},
      {"a spill hold", [&] { table.BeginSpillHold(); }, 4 * kBound + 1, 4 * kBound + 1000, false},
      {"the hold ended", [&] { table.EndSpillHold(); }, 0, 4 * kBound + 1000, true},
      {"no limit", [&] { collector.SetLimit(0); }, 0, 4 * kBound + 2000, false},
      {"the limit again", [&] { collector.SetLimit(kLimit); }, 0, 4 * kBound + 2000, true},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    const std::size_t spilledBefore = collector.fUnits.size();
    appendDirty(1000);
    EXPECT_GE(file.BufferCount(), step.leastCached);
    EXPECT_LE(file.BufferCount(), step.mostCached);
    EXPECT_EQ(collector.fUnits.size() > spilledBefore, step.spills);
  }
  // Every record reads back its newest image, from the cache or the spill.
  for (std::int32_t n = 1; n <= written; ++n) {
    TRecord* r = static_cast<TRecord*>(Get(n));
    ASSERT_EQ(r->GetRecordID(), static_cast<std::uint32_t>(n)) << n;
    file.ReleaseBuffer(r);
  }
  // Outside the transaction nothing spills: a full cache is written instead.
  file.ClearBuffers();
  collector.fUnits.clear();
  table.fInTransaction = false;
  appendDirty(1000);
  EXPECT_TRUE(collector.fUnits.empty());
  // A transaction begun again spills again.
  table.fInTransaction = true;
  appendDirty(1000);
  EXPECT_FALSE(collector.fUnits.empty());
  EXPECT_LE(file.BufferCount(), std::max(kBound, file.Capacity()));
  file.ClearBuffers();
  table.fInTransaction = false;
  file.SetCollector(nullptr);
}

// The spill state is learnt once and kept from fetch to fetch: each of its
// inputs changed alone (the transaction, a hold, the collector, its limit,
// the unit size) is followed at the next fetch, never a state learnt before.
TEST_F(BufferedFileTest, EachSpillInputChangedAloneIsFollowedAtTheNextFetch) {
  constexpr std::int64_t kLimit = std::int64_t(100) * kDataShareParts * (kRecord + TBufferedFile::kBufferOverhead);
  TMemoryCollector first(kLimit), second(kLimit);
  file.SetCollector(&first);
  std::int32_t written = 0;
  const auto appendDirty = [&] {
    for (std::int32_t k = 0; k < 1000; ++k) {
      TRecord* r = static_cast<TRecord*>(Get(file.LastBufferNumber() + 1));
      r->SetRecordID(static_cast<std::uint32_t>(++written));
      file.ReleaseBuffer(r);
    }
  };
  appendDirty();  // learnt outside a transaction
  ASSERT_TRUE(first.fUnits.empty());
  struct TStep {
    const char* name;
    std::function<void()> change;
    const TMemoryCollector* spillsTo;  // none: the appends after it spill nowhere
  };
  const TStep steps[] = {
      {"the transaction begun", [&] { table.fInTransaction = true; }, &first},
      {"a spill hold", [&] { table.BeginSpillHold(); }, nullptr},
      {"a second hold", [&] { table.BeginSpillHold(); }, nullptr},
      {"the second hold ended", [&] { table.EndSpillHold(); }, nullptr},
      {"the first hold ended", [&] { table.EndSpillHold(); }, &first},
      {"another collector", [&] { file.SetCollector(&second); }, &second},
      {"no limit", [&] { second.SetLimit(0); }, nullptr},
      {"the limit again", [&] { second.SetLimit(kLimit); }, &second},
      {"units of no size", [&] { file.fUnitsUnknown = true; }, nullptr},
      {"units of their size again", [&] { file.fUnitsUnknown = false; }, &second},
      {"the transaction ended", [&] { table.fInTransaction = false; }, nullptr},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.name);
    const std::size_t before[] = {first.fUnits.size(), second.fUnits.size()};
    step.change();
    appendDirty();
    EXPECT_EQ(first.fUnits.size() > before[0], step.spillsTo == &first);
    EXPECT_EQ(second.fUnits.size() > before[1], step.spillsTo == &second);
  }
  file.ClearBuffers();
  file.SetCollector(nullptr);
}

// A cache filled before a transaction holds more than the transaction's
// bound: hits that change its buffers one after the other spill from the
// hit that finds the bound's worth of changes, as any fetch would, and a
// cache within its share never spills on hits.
TEST_F(BufferedFileTest, HitsOnACacheFilledBeforeATransactionSpillFromTheBoundsWorthOfChanges) {
  constexpr std::int32_t kCached = 200;
  struct TCase {
    std::int32_t bound;
    std::int32_t firstSpillAt;  // the hit after which units were spilled; 0: none
  };
  for (const TCase& c : {TCase{50, 51}, TCase{120, 121}, TCase{kCached - 1, kCached}, TCase{400, 0}}) {
    SCOPED_TRACE("bound of " + std::to_string(c.bound));
    file.ClearBuffers();
    AppendRecords(file, kCached - file.LastBufferNumber());
    file.ClearBuffers();
    for (std::int32_t n = 1; n <= kCached; ++n) file.ReleaseBuffer(Get(n));
    ASSERT_EQ(file.BufferCount(), kCached);
    TMemoryCollector collector(std::int64_t(c.bound) * kDataShareParts * (kRecord + TBufferedFile::kBufferOverhead));
    file.SetCollector(&collector);
    table.fInTransaction = true;
    const std::uint32_t misses = file.Statistics().Misses;
    std::int32_t firstSpillAt = 0;
    for (std::int32_t n = 1; n <= kCached; ++n) {
      TRecord* r = static_cast<TRecord*>(Get(n));
      if (firstSpillAt == 0 && !collector.fUnits.empty()) firstSpillAt = n;
      r->SetRecordID(static_cast<std::uint32_t>(5000 + n));
      file.ReleaseBuffer(r);
    }
    EXPECT_EQ(firstSpillAt, c.firstSpillAt);
    EXPECT_EQ(file.Statistics().Misses, misses);
    for (std::int32_t n = 1; n <= kCached; ++n) {
      TRecord* r = static_cast<TRecord*>(Get(n));
      ASSERT_EQ(r->GetRecordID(), static_cast<std::uint32_t>(5000 + n)) << n;
      file.ReleaseBuffer(r);
    }
    file.ClearBuffers();
    table.fInTransaction = false;
    file.SetCollector(nullptr);
  }
}

// Hits that change the buffers of a cache filled before a transaction,
// within its share at first, spill once the changes reach the bound, also
// when the bound fell between two hits: an image grown in place raises the
// memory a buffer takes, and the bound is worked out anew at the next hit.
TEST_F(BufferedFileTest, HitsSpillFromABoundLoweredBetweenThemByAnImageGrownInPlace) {
  constexpr std::int32_t kCached = 200;
  constexpr std::int32_t kShareBuffers = 250;  // of a unit's size: the cache fits
  struct TCase {
    const char* what;
    std::uint32_t growth;  // bytes the image of the last unit grows by, after kChanged hits
    bool spills;
  };
  constexpr std::int32_t kChanged = 50;
  const TCase cases[] = {
      {"no image grown", 0, false},
      // 200 buffers then take about 392 bytes each: a bound of 122 buffers.
      {"an image grown by 40,000 bytes", 40000, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    file.ClearBuffers();
    AppendRecords(file, kCached - file.LastBufferNumber());
    file.ClearBuffers();
    for (std::int32_t n = 1; n <= kCached; ++n) file.ReleaseBuffer(Get(n));
    ASSERT_EQ(file.BufferCount(), kCached);
    TMemoryCollector collector(std::int64_t(kShareBuffers) * kDataShareParts * (kRecord + TBufferedFile::kBufferOverhead));
    file.SetCollector(&collector);
    table.fInTransaction = true;
    const std::uint32_t misses = file.Statistics().Misses;
    const auto change = [&](std::int32_t n) {
      TRecord* r = static_cast<TRecord*>(Get(n));
      r->SetRecordID(static_cast<std::uint32_t>(7000 + n));
      file.ReleaseBuffer(r);
    };
    for (std::int32_t n = 1; n <= kChanged; ++n) change(n);
    ASSERT_TRUE(collector.fUnits.empty());
    if (c.growth > 0) {
      TBuffer* grown = file.CachedBuffer(kCached);
      ASSERT_NE(grown, nullptr);
      grown->SetSize(static_cast<std::uint32_t>(kRecord) + c.growth);
      grown->SetSize(static_cast<std::uint32_t>(kRecord));  // the room stays
    }
    for (std::int32_t n = kChanged + 1; n < kCached; ++n) change(n);
    EXPECT_EQ(!collector.fUnits.empty(), c.spills);
    EXPECT_EQ(file.Statistics().Misses, misses);
    for (std::int32_t n = 1; n < kCached; ++n) {
      TRecord* r = static_cast<TRecord*>(Get(n));
      ASSERT_EQ(r->GetRecordID(), static_cast<std::uint32_t>(7000 + n)) << n;
      file.ReleaseBuffer(r);
    }
    file.ClearBuffers();
    table.fInTransaction = false;
    file.SetCollector(nullptr);
  }
}

// Whatever the changes of a spilling transaction (records changed again
// while dirty, changed again after their spill, spills that fail and are
// made again) and however many reads after them spill the changed buffers
// they push out, every change is in the collector or in a dirty cached
// buffer at its end: the units spilled, then the cache's flush, bring the
// file to the newest image of every record.
TEST_F(BufferedFileTest, EveryChangeOfASpillingTransactionReachesTheFileAtItsEnd) {
  struct TCase {
    const char* name;
    int changesPerStep;  // of the record just appended and of earlier ones
    bool failing;        // every 300th step arms a spill that fails
  };
  const TCase cases[] = {
      {"each record written once", 0, false},
      {"records changed again while dirty", 3, false},
      {"with failing spills", 3, true},
  };
  constexpr std::int32_t kCount = 2000;
  // The data file's share of the limit holds 64 records.
  constexpr std::int64_t kLimit = std::int64_t(64) * kDataShareParts * (kRecord + TBufferedFile::kBufferOverhead);
  int caseNumber = 0;
  for (const TCase& c : cases) {
    for (const std::int32_t readsAfter : {0, 24, 40, 56, 100, 300}) {
      SCOPED_TRACE(std::string(c.name) + ", then " + std::to_string(readsAfter) + " reads");
      TCountingDataFile spilling{&table};
      CreateDataFile(spilling, dir.file("ends" + std::to_string(++caseNumber) + ".dat"), {MakeField("Id", 6)});
      TMemoryCollector collector(kLimit);
      spilling.SetCollector(&collector);
      table.fInTransaction = true;
      std::map<std::int32_t, std::uint32_t> expected;
      const auto change = [&](std::int32_t number, std::uint32_t id) {
        TBuffer* buffer = nullptr;
        const std::uint16_t code = ErrorCodeOf([&] {
          ASSERT_TRUE(spilling.GetBuffer(nullptr, 0, number, false, 0, buffer));
          static_cast<TRecord*>(buffer)->SetRecordID(id);
          spilling.ReleaseBuffer(buffer);
        });
        if (code != 0) {
          EXPECT_EQ(code, 9218);
          return false;
        }
        expected[number] = id;
        return true;
      };
      int failures = 0;
      for (std::int32_t n = 1; n <= kCount;) {
        if (c.failing && n % 300 == 0 && collector.fFailAt == 0 && failures < n / 300) {
          collector.fFailAt = 1;
          ++failures;
        }
        if (!change(spilling.LastBufferNumber() + 1, static_cast<std::uint32_t>(n))) continue;
        for (int k = 1; k <= c.changesPerStep; ++k) {
          change(n, static_cast<std::uint32_t>(n + k * kCount));
          if (n > 2 * k) change(n / (2 * k), static_cast<std::uint32_t>(n + k * 10 * kCount));
        }
        ++n;
      }
      ASSERT_LT(spilling.BufferCount(), kCount / 4);
      ASSERT_FALSE(collector.fUnits.empty());
      if (c.failing) {
        EXPECT_EQ(collector.fFailAt, 0);
      }
      for (std::int32_t k = 0; k < readsAfter; ++k) {
        TBuffer* buffer = nullptr;
        ASSERT_TRUE(spilling.GetBuffer(nullptr, 0, 1 + (k * 7) % kCount, false, 0, buffer));
        spilling.ReleaseBuffer(buffer);
      }
      table.fInTransaction = false;
      for (const auto& [offset, bytes] : collector.fUnits) {
        TEngineFileLock guard(spilling);
        spilling.Seek(offset);
        spilling.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
      }
      collector.fUnits.clear();
      spilling.FlushBuffers(false);
      spilling.ClearBuffers();
      spilling.SetCollector(nullptr);
      ASSERT_EQ(expected.size(), static_cast<std::size_t>(kCount));
      for (const auto& [number, id] : expected) {
        TBuffer* buffer = nullptr;
        ASSERT_TRUE(spilling.GetBuffer(nullptr, 0, number, false, 0, buffer));
        EXPECT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), id) << "record " << number;
        spilling.ReleaseBuffer(buffer);
      }
      spilling.Close();
    }
  }
}

// A commit leaves a cache grown in its transaction with the growth that its
// share of the limit holds (a quarter of the limit at most), counted in the
// collector's growth, so that the next transaction finds those units
// without reading them; a trim or the close gives it back. A share below
// what the cache holds outside a transaction keeps nothing.
TEST_F(BufferedFileTest, ACommitKeepsTheGrowthItsShareHoldsCountedUntilATrimOrTheClose) {
  const std::int64_t perBuffer = kRecord + TBufferedFile::kBufferOverhead;
  const std::int32_t maximum = file.MaxBufferCount();
  const std::int64_t base = maximum * perBuffer;
  const std::int64_t limit = 64 * base;
  struct TCase {
    const char* what;
    std::int64_t shareParts;  // the file's share: the limit divided by this
    std::int64_t kept;        // the growth kept after the commit
    bool close;               // closed rather than trimmed at the end
  };
  const TCase cases[] = {
      {"a share above a quarter of the limit, trimmed", 2, limit / 4 - base, false},
      {"a share below a quarter of the limit, closed", 8, limit / 8 - base, true},
      {"a share below the cache outside a transaction", 128, 0, false},
  };
  int caseNumber = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TCountingDataFile grown{&table};
    grown.fShareParts = c.shareParts;
    CreateDataFile(grown, dir.file("kept" + std::to_string(++caseNumber) + ".dat"), {MakeField("Id", 6)});
    TMemoryCollector collector(limit);
    grown.SetCollector(&collector);
    table.fInTransaction = true;
    // More than any of the shares holds.
    const auto count = static_cast<std::int32_t>(limit / 2 / perBuffer) + maximum;
    for (std::int32_t n = 1; n <= count; ++n) {
      TBuffer* buffer = nullptr;
      ASSERT_TRUE(grown.GetBuffer(nullptr, 0, grown.LastBufferNumber() + 1, false, 0, buffer));
      static_cast<TRecord*>(buffer)->SetRecordID(static_cast<std::uint32_t>(n));
      grown.ReleaseBuffer(buffer);
    }
    table.fInTransaction = false;
    for (const auto& [offset, bytes] : collector.fUnits) {
      TEngineFileLock guard(grown);
      grown.Seek(offset);
      grown.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    collector.fUnits.clear();
    grown.FlushBuffers(false);
    grown.TrimKeepingGrowth();
    EXPECT_LE(grown.CachedBytes(), base + c.kept);
    EXPECT_EQ(collector.CacheGrowth(), std::clamp<std::int64_t>(grown.CachedBytes() - base, 0, c.kept));
    if (c.kept == 0) {
      EXPECT_LE(grown.BufferCount(), maximum);
    } else {
      EXPECT_GT(grown.CachedBytes(), base + c.kept - perBuffer);
    }
    // The units kept are the last ones changed: the next transaction reads
    // none of them, and its hits leave the growth as it is.
    const std::int32_t cached = grown.BufferCount();
    const std::int64_t growth = collector.CacheGrowth();
    table.fInTransaction = true;
    grown.ResetCounts();
    for (std::int32_t n = count - cached + 1; n <= count; ++n) {
      TBuffer* buffer = nullptr;
      ASSERT_TRUE(grown.GetBuffer(nullptr, 0, n, false, 0, buffer));
      ASSERT_EQ(static_cast<TRecord*>(buffer)->GetRecordID(), static_cast<std::uint32_t>(n));
      grown.ReleaseBuffer(buffer);
    }
    EXPECT_TRUE(grown.fReads.empty());
    EXPECT_EQ(grown.BufferCount(), cached);
    EXPECT_EQ(collector.CacheGrowth(), growth);
    table.fInTransaction = false;
    if (c.close) {
      grown.Close();
    } else {
      grown.TrimBuffers();
      EXPECT_LE(grown.BufferCount(), maximum);
    }
    EXPECT_EQ(collector.CacheGrowth(), 0);
    grown.SetCollector(nullptr);
  }
}
