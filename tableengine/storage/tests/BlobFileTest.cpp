/*
 * Checks how BLOB values are stored as chains of 512-byte blocks behind a 512-byte header.
 * WriteChain splits a value over linked blocks and ReadChain joins them again, using a stamp to
 * tell whether a block belongs to the value asked for. Freed blocks form a list that starts in the
 * header and is used up before the file grows. Some tests read the raw bytes or reopen the file,
 * which requires FlushBuffers, WriteHeader and Close first; others change blocks through their
 * buffers to imitate damage. The last part covers TBlobBuffer, which holds one value in memory and
 * compresses it through its engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>

#include "tableengine/storage/BlobBuffer.h"
#include "tableengine/storage/BlobFile.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/Block.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/tests/DataFileTestSupport.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;

namespace {

using TBytes = std::vector<std::uint8_t>;

// Counts 1, 2, 3 and so on, wrapping from 255 to 0. Since 494 is no multiple of 256, the second
// block of a value starts with 239 and not with 1, so blocks joined in the wrong order do not
// compare equal.
TBytes Pattern(std::size_t n) {
  TBytes bytes(n);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
  return bytes;
}

// A data file with one memo field and its BLOB file, both new. The BLOB file keeps the address of
// data, so data must be declared first: it is then built before blob and destroyed after it.
struct TBlobTable {
  explicit TBlobTable(const TempDir& dir) : data(nullptr), blob(nullptr, &data), path(dir.file("t.blb")) {
    CreateDataFile(data, dir.file("t.dat"), {MakeField("Notes", dtBlob, 0, stMemo)});
    // Comes before the BLOB file is created; the block counts and offsets in the tests below rest
    // on the 512 given here.
    data.SetTableAttributes(0, 0, 0, false, nullptr, "", 4096, 512, 0);
    blob.SetFileName(path);
    blob.CreateFile();
  }
  // The number of the block that follows the given one, in a value's chain or in the free list; 0
  // at the end. The link is read before the buffer is released, since the block is not held
  // afterwards.
  std::uint32_t Next(std::int64_t number) {
    TBuffer* buffer = nullptr;
    EXPECT_TRUE(blob.GetBuffer(nullptr, 0, static_cast<std::int32_t>(number), false, 0, buffer));
    const std::uint32_t next = static_cast<TBlock*>(buffer)->GetNextBlock();
    blob.ReleaseBuffer(buffer);
    return next;
  }
  TDataFile data;
  TBlobFile blob;
  std::string path;
};

}  // namespace

TEST(BlobFile, ValuesTakeBlocksByTheUsableBlockSize) {
  struct TCase {
    std::uint32_t size;
    std::int32_t blocks;
    std::uint16_t lastUsed;
  };
  // A block of 512 bytes keeps 18 for its own fields, which leaves 494. So 494 bytes fill one
  // block, 495 take a second with 1 byte used, 988 fill two, and 989 need a third.
  for (const TCase& c : std::vector<TCase>{{1, 1, 1}, {494, 1, 494}, {495, 2, 1}, {988, 2, 494}, {989, 3, 1}}) {
    SCOPED_TRACE(c.size);
    TempDir dir;
    TBlobTable t(dir);
    const TBytes value = Pattern(c.size);
    // 0 means that the value has no block yet; WriteChain then puts the number of the first block
    // it takes here. Blocks count from 1.
    std::int32_t first = 0;
    t.blob.WriteChain(nullptr, first, 7, value.data(), c.size);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(t.blob.LastBufferNumber(), c.blocks);
    TBuffer* buffer = nullptr;
    ASSERT_TRUE(t.blob.GetBuffer(nullptr, 0, c.blocks, false, 0, buffer));
    EXPECT_EQ(static_cast<TBlock*>(buffer)->GetUsed(), c.lastUsed);
    t.blob.ReleaseBuffer(buffer);
    t.blob.FlushBuffers(false);
    t.blob.WriteHeader(false);
    t.blob.Close();

    // A second file object has none of the first one's buffers, so the value it reads must come
    // from disk.
    TBlobFile again(nullptr, &t.data);
    again.SetFileName(t.path);
    again.Open();
    TBytes read;
    EXPECT_TRUE(again.ReadChain(nullptr, 1, 7, read));
    EXPECT_EQ(read, value);
  }
}

TEST(BlobFile, BlocksAndHeaderLieAtTheirOffsets) {
  TempDir dir;
  TBlobTable t(dir);
  const TBytes value = Pattern(600);
  std::int32_t first = 0;
  t.blob.WriteChain(nullptr, first, 0x01020304, value.data(), 600);
  t.blob.FlushBuffers(false);
  t.blob.WriteHeader(false);
  t.blob.Close();
  std::ifstream in(t.path, std::ios::binary);
  const TBytes bytes((std::istreambuf_iterator<char>(in)), {});
  // Block n starts at n * 512, as the header takes the place of block 0. Within a block lie
  // previous at 0, next at 4, used at 8, stamp at 10, total length at 14 and the data from 18 on.
  ASSERT_EQ(bytes.size(), 512u + 2 * 512u);
  EXPECT_EQ(bytes[8], 6);
  EXPECT_EQ(ReadUInt32LE(&bytes[29]), 3u);
  EXPECT_EQ(bytes[33], 1);
  // Block 1: previous 0, next 2, used 494, stamp, total 600; block 2: previous 1, used 106.
  EXPECT_EQ(ReadUInt32LE(&bytes[512]), 0u);
  EXPECT_EQ(ReadUInt32LE(&bytes[516]), 2u);
  EXPECT_EQ(ReadUInt16LE(&bytes[520]), 494);
  EXPECT_EQ(ReadUInt32LE(&bytes[522]), 0x01020304u);
  EXPECT_EQ(ReadUInt32LE(&bytes[526]), 600u);
  EXPECT_EQ(bytes[530], 1);
  EXPECT_EQ(ReadUInt32LE(&bytes[1024]), 1u);
  EXPECT_EQ(ReadUInt16LE(&bytes[1032]), 106);
  // Only the first block of a chain carries the length of the whole value; later ones hold 0.
  EXPECT_EQ(ReadUInt32LE(&bytes[1038]), 0u);
}

TEST(BlobFile, ShrinkingAChainFreesItsTailBlocks) {
  TempDir dir;
  TBlobTable t(dir);
  // 1200 bytes are 494 + 494 + 212, hence three blocks.
  const TBytes big = Pattern(1200);
  std::int32_t first = 0;
  t.blob.WriteChain(nullptr, first, 5, big.data(), 1200);
  ASSERT_EQ(t.blob.LastBufferNumber(), 3);
  const TBytes small = Pattern(10);
  t.blob.WriteChain(nullptr, first, 5, small.data(), 10);
  // The value keeps its first block when it is rewritten, so the number stored in the record stays
  // valid.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(t.Next(1), 0u);
  // The second block is freed first, then the third: the chain starts at 3.
  EXPECT_EQ(t.blob.Header().FirstFreeBlock(), 3);
  // Each freed block goes to the front of the list and points to the one that was there before, so
  // the list runs 3, 2, end.
  EXPECT_EQ(t.Next(3), 2u);
  EXPECT_EQ(t.Next(2), 0u);
  TBytes read;
  EXPECT_TRUE(t.blob.ReadChain(nullptr, first, 5, read));
  EXPECT_EQ(read, small);
  // A new value takes the free blocks before growing the file.
  std::int32_t other = 0;
  // 900 bytes need two blocks, just what the free list holds. They are taken from its front, so
  // the new value starts at block 3 and goes on in block 2, and the list is empty.
  t.blob.WriteChain(nullptr, other, 6, big.data(), 900);
  EXPECT_EQ(other, 3);
  EXPECT_EQ(t.blob.LastBufferNumber(), 3);
  EXPECT_EQ(t.blob.Header().FirstFreeBlock(), 0);
  t.blob.FreeChain(nullptr, other, 6);
  // Freeing follows the chain: block 3 goes first, then block 2, which ends up at the front.
  EXPECT_EQ(t.blob.Header().FirstFreeBlock(), 2);
}

TEST(BlobFile, StampMismatchIsNotReadAsTheValue) {
  TempDir dir;
  TBlobTable t(dir);
  const TBytes value = Pattern(700);
  std::int32_t first = 0;
  // Filled beforehand so that the checks for empty show that ReadChain clears it.
  TBytes read = {9};
  EXPECT_TRUE(t.blob.ReadChain(nullptr, 0, 1, read));  // no block: empty, file untouched
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(t.blob.LastBufferNumber(), 0);
  t.blob.WriteChain(nullptr, first, 11, value.data(), 700);
  // A wrong stamp in the first block is an ordinary answer, false and no data: the block now
  // belongs to another value. A wrong stamp further on raises instead, because the chain itself is
  // then broken.
  EXPECT_FALSE(t.blob.ReadChain(nullptr, first, 12, read));
  EXPECT_TRUE(read.empty());
  // A later block of another value in the chain is corrupt.
  TBuffer* buffer = nullptr;
  ASSERT_TRUE(t.blob.GetBuffer(nullptr, 0, 2, false, 0, buffer));
  static_cast<TBlock*>(buffer)->SetStamp(99);
  t.blob.ReleaseBuffer(buffer);
  EXPECT_EQ(ErrorCodeOf([&] { t.blob.ReadChain(nullptr, first, 11, read); }), 8963);
  // The value takes two blocks, so block 40 lies beyond the end of the file.
  EXPECT_EQ(ErrorCodeOf([&] { t.blob.ReadChain(nullptr, 40, 11, read); }), 8963);
}

TEST(BlobFile, BlockTransfersLongerThanTheBlockRaise) {
  TempDir dir;
  TBlobTable t(dir);
  std::int32_t number = 0;
  TBlock* block = t.blob.AllocateBlock(nullptr, number);
  TBytes bytes(495);
  EXPECT_EQ(ErrorCodeOf([&] { block->WriteData(0, 495, bytes.data()); }), 10029);
  EXPECT_EQ(block->WriteData(0, 10, bytes.data()), 10u);
  // A read within the block's capacity gives only the bytes in use, here 10 of the 494 asked for.
  // One byte more than the capacity raises, however little the block holds.
  EXPECT_EQ(block->ReadData(0, 494, bytes.data()), 10u);
  EXPECT_EQ(ErrorCodeOf([&] { block->ReadData(0, 495, bytes.data()); }), 10029);
  t.blob.ReleaseBuffer(block);
}

TEST(BlobFile, RepairCutsAPartialBlockAndFixesTheCount) {
  TempDir dir;
  TBlobTable t(dir);
  const TBytes value = Pattern(900);
  std::int32_t first = 0;
  t.blob.WriteChain(nullptr, first, 1, value.data(), 900);
  t.blob.FlushBuffers(false);
  // Only blocks 1 and 2 exist, so the free list now starts at a block that is not there.
  t.blob.SetFirstFreeBlock(7);
  t.blob.WriteHeader(true);
  t.blob.Close();
  // Adds half a block after the two whole ones, which makes the file size no multiple of 512.
  std::filesystem::resize_file(t.path, 512 + 2 * 512 + 256);
  TBlobFile blob(nullptr, &t.data);
  blob.SetFileName(t.path);
  blob.Open();
  EXPECT_EQ(ErrorCodeOf([&] { blob.VerifyHeader(); }), 8961);
  TTestCursor verify;
  // With true the faults are only reported and the file stays as it is; with false they are fixed.
  // Either way the result is false when a fault was found, so a clean result takes another run.
  EXPECT_FALSE(blob.RepairHeader(&verify, true));
  EXPECT_EQ(verify.fLog, (std::vector<std::string>{"BLOB blocks not aligned on even block size boundaries",
                                                   "Invalid free BLOB block pointer in header"}));
  TTestCursor repair;
  EXPECT_FALSE(blob.RepairHeader(&repair, false));
  EXPECT_EQ(repair.fLog.front(), "BLOB blocks not aligned on even block size boundaries, error fixed");
  EXPECT_EQ(std::filesystem::file_size(t.path), 512u + 2 * 512u);
  EXPECT_EQ(blob.Header().FirstFreeBlock(), 0);
  EXPECT_TRUE(blob.RepairHeader(&repair, true));
  // A header that counts too few blocks is set to the file's.
  blob.ResetHeader();
  EXPECT_EQ(std::filesystem::file_size(t.path), 512u);
}

// The value goes through the compression of the engine it was made for,
// not through the process's.
TEST(BlobFile, CompressedValuesRoundTripThroughTheirEnginesHook) {
  TDataEngine installed, own;
  TDataEngine* const processEngine = SetDataEngine(&installed);
  int compressed = 0, expanded = 0;
  for (TDataEngine* engine : {&installed, &own}) {
    const bool mine = engine == &own;
    // mine is captured by value because it ends with its loop pass, while the hooks are called
    // later. A call through the process engine adds 100 and one through the buffer's own engine
    // adds 1, so a final 1 means a single call through the right engine.
    engine->OnCompress = [&, mine](const std::uint8_t* input, std::size_t length, std::uint8_t level) {
      compressed += mine ? 1 : 100;
      return ZCompressBuffer(input, length, level);
    };
    engine->OnDecompress = [&, mine](const std::uint8_t* input, std::size_t length) {
      expanded += mine ? 1 : 100;
      return ZDecompressBuffer(input, length);
    };
  }
  TFieldDescriptor field = MakeField("Notes", dtBlob, 0, stMemo);
  field.SetCompression(6);
  TBlobBuffer buffer(nullptr, own);
  buffer.Field = &field;
  buffer.SetSize(2000);
  EXPECT_TRUE(buffer.Modified);
  const TBytes original = buffer.Data();
  buffer.CompressData();
  EXPECT_LT(buffer.Size(), 2000u);
  buffer.DecompressData();
  EXPECT_EQ(buffer.Data(), original);
  EXPECT_EQ(compressed, 1);
  EXPECT_EQ(expanded, 1);
  // Comes before installed goes out of scope, so that later tests do not find a dead engine.
  SetDataEngine(processEngine);
  buffer.Release();
  EXPECT_EQ(buffer.OpenCount(), 0);
}

// The cursor keeps open BLOB values as handles and tests each one it is given.
TEST(BlobFile, BlobBuffersAreHandlesWhileTheyLive) {
  TDataEngine engine;
  auto buffer = std::make_unique<TBlobBuffer>(nullptr, engine);
  // A plain pointer kept past the object's life: IsValid has to answer for an address whose object
  // is gone.
  const TSafeObject* handle = buffer.get();
  EXPECT_TRUE(TSafeObject::IsValid(handle));
  buffer.reset();
  EXPECT_FALSE(TSafeObject::IsValid(handle));
}

// Chains as a damaged file may hold them: an empty first block, and two
// empty blocks linked to each other under one stamp.
TEST(BlobFile, DamagedChainsReadAsEmptyOrRaise) {
  TempDir dir;
  TBlobTable t(dir);
  const TBytes value = Pattern(700);
  std::int32_t first = 0;
  t.blob.WriteChain(nullptr, first, 3, value.data(), 700);
  ASSERT_EQ(t.blob.LastBufferNumber(), 2);
  // Changes the block in its buffer and leaves the stamp alone, so the stamp check passes and the
  // damage is met further on. A failed ASSERT_TRUE leaves only this lambda, not the test.
  auto patch = [&](std::int32_t number, std::uint32_t total, std::uint32_t next) {
    TBuffer* buffer = nullptr;
    ASSERT_TRUE(t.blob.GetBuffer(nullptr, 0, number, false, 0, buffer));
    auto* block = static_cast<TBlock*>(buffer);
    block->SetTotalLength(total);
    block->SetUsed(0);
    block->SetNextBlock(next);
    t.blob.ReleaseBuffer(buffer);
  };
  TBytes read = {9};
  // Total length 0 ends the read at once, although the block still links to block 2.
  patch(1, 0, 2);
  EXPECT_TRUE(t.blob.ReadChain(nullptr, first, 3, read));
  EXPECT_TRUE(read.empty());
  patch(1, 700, 2);
  // Blocks 1 and 2 now point at each other and hold no bytes, so following the links would never
  // collect the 700 promised. ReadChain must raise instead of going round for ever.
  patch(2, 700, 1);
  EXPECT_EQ(ErrorCodeOf([&] { t.blob.ReadChain(nullptr, first, 3, read); }), 8963);
}
