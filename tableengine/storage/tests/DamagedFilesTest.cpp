/*
 * Builds sound data and index files, overwrites chosen header bytes on disk, and checks the error
 * code that opening or reading then raises. Patch and the little-endian helpers do the damage;
 * OpenDataFile and TIndexed::ReadPage reopen the file through a new object, so the answer comes
 * from the patched bytes. Creation is held to size limits too, and the last test covers how many
 * keys a compressed leaf may hold. The order is create, close, patch, reopen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tableengine/storage/DataFileHeader.h"
#include "tableengine/storage/DataFileLayout.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/IndexDescriptor.h"
#include "tableengine/storage/IndexFile.h"
#include "tableengine/storage/Page.h"
#include "tableengine/storage/tests/DataFileTestSupport.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;

namespace {

// Overwrites bytes of the file at offset.
void Patch(const std::string& path, std::int64_t offset, const std::vector<std::uint8_t>& bytes) {
  // Opening for both input and output keeps the existing content; output alone would truncate the
  // file and leave just the patch.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  ASSERT_TRUE(file.good());
  file.seekp(offset);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file.good());
}

// Lowest byte first, as the files store numbers: 60000 is 0xEA60 and gives 0x60, 0xEA.
std::vector<std::uint8_t> UInt16(std::uint16_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
std::vector<std::uint8_t> UInt32(std::uint32_t v) {
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

// The code opening the data file at path raises (0 when it opens).
std::uint16_t OpenDataFile(const std::string& path) {
  TDataFile file(nullptr);
  file.SetFileName(path);
  return ErrorCodeOf([&] { file.Open(); });
}

TEST(DamagedFiles, DataHeaderSizesOutsideTheEnginesRangeAreRefusedAtOpen) {
  struct TCase {
    std::int64_t offset;
    std::uint32_t value;
    std::uint16_t code;
  };
  // Page sizes must be multiples of 512 within limits: 4000 is no multiple, 16896 is 33 x 512 but
  // too large, and 1536 is 3 x 512 and passes, so a power of two is not required. For blocks, 64
  // passes while 65537 is one above the largest size.
  const TCase cases[] = {
      {TDataFileHeader::kOfsIndexPageSize, 0x80000000u, 8961}, {TDataFileHeader::kOfsIndexPageSize, 0, 8961},
      {TDataFileHeader::kOfsIndexPageSize, 4000, 8961},        {TDataFileHeader::kOfsIndexPageSize, 16896, 8961},
      {TDataFileHeader::kOfsIndexPageSize, 1536, 0},           {TDataFileHeader::kOfsBlobBlockSize, 0, 8961},
      {TDataFileHeader::kOfsBlobBlockSize, 0xFFFFFFFFu, 8961}, {TDataFileHeader::kOfsBlobBlockSize, 65537, 8961},
      {TDataFileHeader::kOfsBlobBlockSize, 64, 0},
  };
  for (const TCase& c : cases) {
    TempDir dir;
    const std::string path = dir.file("t.dat");
    {
      // The inner scope ends the creating object before the file is patched and reopened.
      TDataFile file(nullptr);
      CreateDataFile(file, path, {MakeField("N", dtInteger)});
    }
    Patch(path, c.offset, UInt32(c.value));
    EXPECT_EQ(OpenDataFile(path), c.code) << c.offset << " " << c.value;
  }
}

TEST(DamagedFiles, CreationRefusesSizesOutsideTheEnginesRange) {
  TempDir dir;
  TDataFile file(nullptr);
  CreateDataFile(file, dir.file("t.dat"), {MakeField("N", dtInteger)});
  // Returns the code for one pair of sizes; a bad page size gives 9487 and a bad block size 9498,
  // so each refused pair below has just one bad member.
  auto attributes = [&](std::uint32_t pageSize, std::uint32_t blockSize) {
    return ErrorCodeOf([&] { file.SetTableAttributes(0, 0, 0, false, nullptr, "", pageSize, blockSize, 0); });
  };
  EXPECT_EQ(attributes(1024, 64), 0);
  EXPECT_EQ(attributes(16384, 65536), 0);
  EXPECT_EQ(attributes(512, 512), 9487);
  EXPECT_EQ(attributes(1100, 512), 9487);
  EXPECT_EQ(attributes(32768, 512), 9487);
  EXPECT_EQ(attributes(4096, 63), 9498);
  EXPECT_EQ(attributes(4096, 65537), 9498);
}

// Field places are checked against the record length even without header
// verification, which the opening of a table may skip.
TEST(DamagedFiles, FieldsOutsideTheRecordAreRefusedAtOpen) {
  const std::int64_t first = TDataFileHeader::kSize;  // the first descriptor
  struct TCase {
    std::int64_t offset;
    std::vector<std::uint8_t> bytes;
  };
  // The places are wrong in different ways: a field starting far beyond the record, one starting
  // too early, one too long, and a record length of 8 too short for the fields it should hold.
  const TCase cases[] = {
      {first + TFieldDescriptor::kOfsOffset, UInt16(60000)},
      {first + TFieldDescriptor::kOfsOffset, UInt16(3)},  // inside the record prefix
      {first + TFieldDescriptor::kOfsStoredSize, UInt16(40000)},
      {TDataFileHeader::kOfsRecordLength, UInt16(8)},
  };
  for (const TCase& c : cases) {
    TempDir dir;
    const std::string path = dir.file("t.dat");
    {
      TDataFile file(nullptr);
      CreateDataFile(file, path, {MakeField("N", dtInteger), MakeField("S", dtString, 20)});
    }
    // Opening once before the patch shows that the later error comes from the changed bytes and
    // not from the creation.
    EXPECT_EQ(OpenDataFile(path), 0);
    Patch(path, c.offset, c.bytes);
    EXPECT_EQ(OpenDataFile(path), 8961) << c.offset;
  }
}

// A data file and an index file with one secondary index on a VARCHAR(4).
struct TIndexed {
  explicit TIndexed(const TempDir& dir, std::uint8_t compression = TPage::kcNone)
      : data(nullptr), index(nullptr, &data), path(dir.file("t.idx")) {
    CreateDataFile(data, dir.file("t.dat"), {MakeField("S", dtString, 4)});
    // Sets 1024-byte index pages before the index file is created; the capacities worked out in
    // the last test rest on this size.
    data.SetTableAttributes(0, 0, 0, false, nullptr, "", 1024, 512, 0);
    index.SetFileName(path);
    index.CreateFile();
    TIndexDescriptor primary;
    primary.MakeDefaultPrimary();
    index.DefinePrimaryIndex(primary);
    TIndexDescriptor byS;
    byS.SetName("ByS");
    byS.SetUnique(true);
    byS.SetCompression(compression);
    // Six bytes match the keys WritePage builds: one leading byte, the four characters of the
    // field and one final byte.
    byS.SetKeySize(6);
    byS.SetFieldCount(1);
    byS.SetKeyField(1, 1);
    index.AddSecondaryIndex(byS);
  }
  // A page of slot 1 with count keys of six bytes, the last byte counting.
  void WritePage(std::uint8_t type, int count) {
    TBuffer* buffer = nullptr;
    // Asks for the page after the last one, which in a new file is page 1, the number ReadPage and
    // kPage count on.
    ASSERT_TRUE(index.GetBuffer(nullptr, 1, index.LastBufferNumber() + 1, false, 0, buffer));
    auto* page = static_cast<TPage*>(buffer);
    page->SetPageType(type);
    std::vector<std::uint8_t> key = {1, 'A', 'B', 'C', 'D', 0};
    for (int i = 0; i < count; ++i) {
      // The counting byte makes the keys distinct and ascending, so appending at the end keeps the
      // page in order. It would wrap after 256 keys.
      key[5] = static_cast<std::uint8_t>(i);
      int position = page->GetKeyCount();
      page->InsertEntry(key.data(), position);
      page->SetEntryReference(position, static_cast<std::uint32_t>(i + 1));
      // Runs after every insertion instead of once at the end, because a page filled with 150 keys
      // passes the 101 that fit uncompressed.
      page->UpdateCompression(position, true);
    }
    // The page is released, then pages, header and descriptors are written and the file closed,
    // since ReadPage uses its own TIndexFile and sees what is on disk.
    index.ReleaseBuffer(buffer);
    index.FlushBuffers(false);
    index.WriteHeader(false);
    index.WriteIndexDescriptors(false);
    index.Close();
  }
  // The code reading page 1 of slot 1 from the file raises, 0 when it reads.
  std::uint16_t ReadPage(int* count = nullptr) {
    TIndexFile again(nullptr, &data);
    again.SetFileName(path);
    // Stands outside ErrorCodeOf, so the code returned can come only from reading the page; damage
    // that already stopped the opening would escape as an exception and fail the test.
    again.Open();
    return ErrorCodeOf([&] {
      TBuffer* buffer = nullptr;
      ASSERT_TRUE(again.GetBuffer(nullptr, 1, 1, false, 0, buffer));
      if (count) *count = static_cast<TPage*>(buffer)->GetKeyCount();
      again.ReleaseBuffer(buffer);
    });
  }
  // Declared before index, which is constructed with its address and is destroyed first.
  TDataFile data;
  TIndexFile index;
  std::string path;
};

constexpr std::int64_t kPage = TIndexFile::kFirstPageOffset;

TEST(DamagedFiles, IndexPagesWhoseHeaderDoesNotFitTheirContentAreCorrupt) {
  struct TCase {
    const char* what;
    std::int64_t offset;
    std::vector<std::uint8_t> bytes;
  };
  // A page starts with its type byte, followed by a two-byte key count, so {ptRaw, 1, 0} is a raw
  // page claiming one key. The 768 steps over the primary index's descriptor to that of slot 1.
  const TCase cases[] = {
      {"raw page with keys", kPage, {TPage::ptRaw, 1, 0}},
      {"unknown page type", kPage, {9}},
      {"more keys than the page holds", kPage + 1, UInt16(65535)},
      // A key size no page can hold, with a count to match it.
      {"huge key size", TIndexFile::kDescriptorsOffset + 768 + TIndexDescriptor::kOfsKeySize, UInt16(65000)},
  };
  for (const TCase& c : cases) {
    TempDir dir;
    TIndexed t(dir);
    t.WritePage(TPage::ptRootLeaf, 3);
    EXPECT_EQ(t.ReadPage(), 0) << c.what;
    Patch(t.path, c.offset, c.bytes);
    // The case is recognized by its text, so rewording it in the table would silently drop this
    // second patch.
    if (std::string(c.what) == "huge key size") Patch(t.path, kPage + 1, UInt16(65535));
    EXPECT_EQ(t.ReadPage(), 8965) << c.what;
  }
}

TEST(DamagedFiles, CompressedLeafCapacityCountsItsSmallestEntries) {
  TempDir dir;
  TIndexed t(dir, TPage::kcDuplicate);
  TBuffer* buffer = nullptr;
  ASSERT_TRUE(t.index.GetBuffer(nullptr, 1, 1, false, 0, buffer));
  auto* page = static_cast<TPage*>(buffer);
  page->SetPageType(TPage::ptRootLeaf);
  // Six-byte keys share up to all six bytes: five bytes an entry at least.
  EXPECT_EQ(page->Capacity(), (1024 - 13) / 5);
  page->SetPageType(TPage::ptInner);
  // 1011 / 14 gives 72 entries, against 1011 / 5 = 202 for the leaf: the inner page gets no
  // smaller entry size although the index is compressed.
  EXPECT_EQ(page->Capacity(), (1024 - 13) / 14);
  t.index.ReleaseBuffer(buffer);
  t.index.Close();

  // A leaf holding more keys than it could uncompressed reads back whole.
  TempDir other;
  TIndexed full(other, TPage::kcDuplicate);
  // 150 lies between the 101 keys of an uncompressed leaf and the limit of 202, so a check by the
  // uncompressed size would wrongly call this page corrupt.
  full.WritePage(TPage::ptRootLeaf, 150);  // 150 x 6 bytes packed; 101 would fit uncompressed
  int count = 0;
  EXPECT_EQ(full.ReadPage(&count), 0);
  EXPECT_EQ(count, 150);
}

}  // namespace
