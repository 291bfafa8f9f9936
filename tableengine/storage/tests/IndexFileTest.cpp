/*
 * Checks the index file: its layout on disk, how pages hold and pack keys, which index definitions
 * are accepted, and how the header is verified and repaired. A test builds a data file with an
 * index beside it, defines indexes, fills page buffers, releases them and writes everything out;
 * it then looks at the raw bytes or opens the file a second time to read the pages back. Slot 0
 * belongs to the primary index, 1 to 30 to secondary ones and 31 to the text index. The file
 * starts with a 512-byte header and 32 descriptors of 768 bytes, so pages begin at 0x6200. Buffers
 * taken with GetBuffer are handed back with ReleaseBuffer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/IndexFile.h"
#include "tableengine/storage/IndexKeys.h"
#include "tableengine/storage/Page.h"
#include "tableengine/storage/tests/DataFileTestSupport.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;

namespace {

using TBytes = std::vector<std::uint8_t>;

// Reads what is on disk, so buffered changes appear only after Write or a flush. A file that
// cannot be opened gives an empty result, which the size checks then catch.
TBytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), {});
}

// A data file with the fields and an index file beside it.
struct TIndexTable {
  // The index works from the data file it is given, so the data file gets its fields and page size
  // before the index file is created. The text index and the default primary index are then
  // defined, since a sound header needs both.
  TIndexTable(const TempDir& dir, const std::vector<TFieldDescriptor>& fields, std::uint32_t pageSize = 4096)
      : data(nullptr), index(nullptr, &data), path(dir.file("t.idx")) {
    CreateDataFile(data, dir.file("t.dat"), fields);
    data.SetTableAttributes(0, 0, 0, false, nullptr, "", pageSize, 512, 0);
    index.SetFileName(path);
    index.CreateFile();
    TIndexDescriptor text;
    text.MakeTextIndex();
    index.SetIndexDescriptor(TIndexFileHeader::kTextIndexSlot, text);
    TIndexDescriptor primary;
    primary.MakeDefaultPrimary();
    index.DefinePrimaryIndex(primary);
  }
  // Writes the changed pages first, then the header and the descriptors; until this has run the
  // file lacks what the test has built.
  void Write() {
    index.FlushBuffers(false);
    index.WriteHeader(false);
    index.WriteIndexDescriptors(false);
  }
  // Declared before the index, which keeps a pointer to it: members are built in this order and
  // destroyed in reverse, so the data file outlives the index.
  TDataFile data;
  TIndexFile index;
  std::string path;
};

// Field numbers and key positions both count from 1. The key size is taken as given and not worked
// out from the fields, which lets the repair tests define indexes with a wrong one.
TIndexDescriptor Definition(const std::string& name, std::vector<std::int16_t> fields, std::uint16_t keySize,
                            bool unique, std::uint8_t compression = 0) {
  TIndexDescriptor d;
  d.SetName(name);
  d.SetUnique(unique);
  d.SetCompression(compression);
  d.SetKeySize(keySize);
  d.SetFieldCount(static_cast<std::uint8_t>(fields.size()));
  for (std::size_t k = 0; k < fields.size(); ++k) d.SetKeyField(static_cast<int>(k + 1), fields[k]);
  return d;
}

TPage* NewPage(TIndexFile& file, int slot, std::uint8_t type) {
  TBuffer* buffer = nullptr;
  // Asking for the number after the last one adds a page; the first page of a new file is number
  // 1. The caller has to release the buffer.
  EXPECT_TRUE(file.GetBuffer(nullptr, slot, file.LastBufferNumber() + 1, false, 0, buffer));
  auto* page = static_cast<TPage*>(buffer);
  page->SetPageType(type);
  return page;
}

// Inserts a key at the end of a leaf with its record number, as the cursor does.
void AppendKey(TPage& page, const TBytes& key, std::uint32_t record) {
  // The position goes in as the entry to insert after and comes back as the new entry's number.
  // With two keys on the page it is 2 before the insert and 3 when the record number is set.
  int position = page.GetKeyCount();
  page.InsertEntry(key.data(), position);
  page.SetEntryReference(position, record);
  // Has to follow the insert, because the new key is compared with its neighbour to find what it
  // shares.
  page.UpdateCompression(position, true);
}

// A byte of 1 comes before the text, and zeros fill the rest. The width includes the text's
// terminator, so ABCD with width 5 gives the six bytes 01 41 42 43 44 00. The text must not be
// longer than the width.
TBytes StringKey(const char* text, std::size_t width) {
  TBytes key(width + 1, 0);
  key[0] = 1;
  std::memcpy(key.data() + 1, text, std::strlen(text));
  return key;
}

}  // namespace

TEST(IndexFile, NewFileHasHeaderSlotsAndPagesAtTheirOffsets) {
  TempDir dir;
  TIndexTable t(dir, {MakeField("N", dtInteger)});
  TIndexDescriptor primary;
  primary.MakeDefaultPrimary();
  t.index.DefinePrimaryIndex(primary);
  // The 9 bytes are a leading byte and 4 for the Integer, then 4 for the RecordID that tells equal
  // keys of a non-unique index apart.
  t.index.AddSecondaryIndex(Definition("ByN", {1}, 9, false));
  TPage* page = NewPage(t.index, 1, TPage::ptRootLeaf);
  TBytes key(9, 0);
  key[0] = 1;
  // The sign bit is flipped and the high byte comes first, so comparing bytes also orders the
  // numbers: -1 becomes 7F FF FF FF, and 7 becomes 80 00 00 07.
  EncodeInt32Key(-1, key.data() + 1);
  EncodeInt32Key(7, key.data() + 5);
  AppendKey(*page, key, 3);
  t.index.SetRootPage(1, 1);
  t.index.ReleaseBuffer(page);
  t.Write();
  t.index.Close();

  const TBytes bytes = FileBytes(t.path);
  // The header and descriptors take 512 + 32 * 768 = 0x6200 bytes, followed by the single page.
  ASSERT_EQ(bytes.size(), 0x6200u + 4096u);
  EXPECT_EQ(bytes[8], 6);
  EXPECT_EQ(static_cast<std::int32_t>(ReadUInt32LE(&bytes[29])), 2);
  EXPECT_EQ(bytes[33], 1);
  EXPECT_EQ(ReadUInt32LE(&bytes[34 + 4]), 1u);
  EXPECT_EQ(bytes[290], 1);
  // Slot 0 the default primary index, slot 1 the secondary one.
  EXPECT_EQ(ReadUInt16LE(&bytes[512 + 61]), 5);
  EXPECT_EQ(bytes[512 + 128], 1);
  EXPECT_EQ(static_cast<std::int16_t>(ReadUInt16LE(&bytes[512 + 259])), -1);
  // Slot 1 starts 768 bytes after slot 0. Its name is stored as a length byte followed by the
  // characters.
  EXPECT_EQ(bytes[512 + 768], 3);
  EXPECT_EQ(std::string(bytes.begin() + 512 + 769, bytes.begin() + 512 + 772), "ByN");
  // The page: type, one entry, no packed size, key 01 7F FF FF FF + RecordID key, record 3.
  const std::size_t p = 0x6200;
  // A page has 13 bytes before its entries: the type at 0, the entry count at 1 and the packed
  // size at 11. The 9-byte key therefore starts at 13 and its record number at 22.
  EXPECT_EQ(bytes[p], TPage::ptRootLeaf);
  EXPECT_EQ(ReadUInt16LE(&bytes[p + 1]), 1);
  EXPECT_EQ(ReadUInt16LE(&bytes[p + 11]), 0);
  EXPECT_EQ(TBytes(bytes.begin() + p + 13, bytes.begin() + p + 22),
            (TBytes{1, 0x7F, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 7}));
  EXPECT_EQ(ReadUInt32LE(&bytes[p + 22]), 3u);

  // A second object starts with no cached pages, so what it returns must come from the file.
  TIndexFile again(nullptr, &t.data);
  again.SetFileName(t.path);
  again.Open();
  EXPECT_EQ(again.GetSecondaryIndexCount(), 1);
  EXPECT_EQ(again.GetIndexDescriptor(1).Name(), "ByN");
  EXPECT_TRUE(again.IsDefaultPrimaryIndex());
  TBuffer* buffer = nullptr;
  ASSERT_TRUE(again.GetBuffer(nullptr, 1, 1, false, 0, buffer));
  auto* read = static_cast<TPage*>(buffer);
  EXPECT_EQ(TBytes(read->GetEntry(1), read->GetEntry(1) + 9), key);
  EXPECT_EQ(read->GetEntryReference(1), 3u);
  again.ReleaseBuffer(buffer);
}

// Each compression packs the same keys differently and unpacks them back.
TEST(IndexFile, OpenTakesHeaderAndDescriptorsInOneReadAndRefusesACutFile) {
  // Counts sequential and positioned reads alike, then passes them on unchanged.
  class TCountingIndexFile : public TIndexFile {
  public:
    using TIndexFile::TIndexFile;
    std::int64_t Read(void* target, std::int64_t count, bool allowShort) override {
      ++fReads;
      return TIndexFile::Read(target, count, allowShort);
    }
    std::int64_t ReadAt(std::int64_t offset, void* target, std::int64_t count, bool allowShort) override {
      ++fReads;
      return TIndexFile::ReadAt(offset, target, count, allowShort);
    }
    int fReads = 0;
  };
  // Cut: none, inside the descriptors, inside the header.
  for (const std::uintmax_t cut : {std::uintmax_t(0), std::uintmax_t(512 + 0x6000 - 1), std::uintmax_t(200)}) {
    TempDir dir;
    {
      // The inner block closes both files before the index file is cut. The data file's header is
      // written as well, since the table is opened again below.
      TIndexTable t(dir, {MakeField("N", dtInteger)});
      t.index.AddSecondaryIndex(Definition("ByN", {1}, 5, true));
      t.Write();
      t.data.WriteHeader(true);
    }
    // 0 stands for no cut. The second size lacks one byte of the last descriptor, and 200 ends
    // inside the 512-byte header.
    if (cut != 0) std::filesystem::resize_file(dir.file("t.idx"), cut);
    TDataFile data(nullptr);
    data.SetFileName(dir.file("t.dat"));
    data.Open();
    TCountingIndexFile index(nullptr, &data);
    index.SetFileName(dir.file("t.idx"));
    const std::uint16_t code = ErrorCodeOf([&] { index.Open(); });
    EXPECT_EQ(code, cut == 0 ? 0 : 9217) << cut;
    if (code != 0) continue;
    // Header and descriptors, 0x6200 bytes, have to arrive together in a single read.
    EXPECT_EQ(index.fReads, 1);
    EXPECT_EQ(index.GetSecondaryIndexCount(), 1);
    EXPECT_EQ(index.GetIndexDescriptor(1).Name(), "ByN");
    EXPECT_NO_THROW(index.VerifyHeader());
  }
}

TEST(IndexFile, LeavesPackAndUnpackUnderEveryCompression) {
  struct TCase {
    std::uint8_t compression;
    bool unique;
    // An entry is its packed key plus a 4-byte record number. Duplicate and trailing compression
    // add one count byte, full compression two. For the unique key ABCE after ABCD, full
    // compression shares 4 of 6 bytes and drops the terminator, which leaves 2 + 1 + 4 = 7.
    std::vector<std::size_t> entrySizes;  // bytes each entry takes on disk
  };
  // VARCHAR(4): K = 6 unique, 10 with the RecordID suffix.
  const std::vector<TCase> cases = {
      {TPage::kcNone, true, {10, 10, 10}},
      {TPage::kcDuplicate, true, {11, 7, 8}},  // ABCE shares 4 bytes with ABCD, AB 3 with ABCE
      {TPage::kcTrailing, true, {10, 10, 8}},  // the terminator and AB's padding are left out
      {TPage::kcFull, true, {11, 7, 6}},
      {TPage::kcTrailing, false, {14, 14, 12}},  // the zero RecordID suffix is kept
      {TPage::kcFull, false, {15, 11, 10}},
  };
  // In this order ABCE shares the leading byte and ABC with the key before it, and AB then shares
  // the leading byte and AB, so both shared prefixes and trailing padding occur.
  const std::vector<const char*> words = {"ABCD", "ABCE", "AB"};
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.compression) * 10 + (c.unique ? 1 : 0));
    TempDir dir;
    TIndexTable t(dir, {MakeField("S", dtString, 4)});
    const std::uint16_t k = c.unique ? 6 : 10;
    t.index.AddSecondaryIndex(Definition("S", {1}, k, c.unique, c.compression));
    TPage* page = NewPage(t.index, 1, TPage::ptLeaf);
    std::vector<TBytes> keys;
    for (std::size_t i = 0; i < words.size(); ++i) {
      TBytes key = StringKey(words[i], 5);
      key.resize(k, 0);  // the RecordID key of non-unique indexes stays 0
      keys.push_back(key);
      AppendKey(*page, key, static_cast<std::uint32_t>(100 + i));
    }
    std::size_t total = 0;
    for (std::size_t s : c.entrySizes) total += s;
    // An uncompressed page keeps 0 here, as its size follows from the entry count.
    EXPECT_EQ(page->GetPackedSize(), c.compression == TPage::kcNone ? 0u : total);
    const std::uint16_t kept = page->GetPackedSize();
    // The size kept up to date key by key has to equal the one computed afresh from the whole
    // page.
    page->RecomputePackedSize();
    EXPECT_EQ(page->GetPackedSize(), kept);
    t.index.ReleaseBuffer(page);
    t.Write();
    t.index.Close();
    const TBytes bytes = FileBytes(t.path);
    // The last entry ends where the entries end; the rest of the page is zero.
    std::size_t end = 0x6200 + 13 + total;
    // The record number closes an entry under each compression, so the last 4 bytes before the end
    // hold 100 + 2.
    EXPECT_EQ(ReadUInt32LE(&bytes[end - 4]), 102u);
    EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end(), [](auto b) { return b == 0; }));

    TIndexFile again(nullptr, &t.data);
    again.SetFileName(t.path);
    again.Open();
    TBuffer* buffer = nullptr;
    ASSERT_TRUE(again.GetBuffer(nullptr, 1, 1, false, 0, buffer));
    auto* read = static_cast<TPage*>(buffer);
    ASSERT_EQ(read->GetKeyCount(), 3);
    for (int n = 1; n <= 3; ++n) {
      // Keys come back at full width: shared prefixes and trimmed zeros have been filled in again.
      EXPECT_EQ(TBytes(read->GetEntry(n), read->GetEntry(n) + k), keys[static_cast<std::size_t>(n - 1)]);
      EXPECT_EQ(read->GetEntryReference(n), static_cast<std::uint32_t>(99 + n));
    }
    again.ReleaseBuffer(buffer);
  }
}

TEST(IndexFile, DeletingAnEntryRecomputesTheNeighbourAndThePackedSize) {
  TempDir dir;
  TIndexTable t(dir, {MakeField("S", dtString, 4)});
  t.index.AddSecondaryIndex(Definition("S", {1}, 6, true, TPage::kcDuplicate));
  TPage* page = NewPage(t.index, 1, TPage::ptLeaf);
  AppendKey(*page, StringKey("ABCD", 5), 1);
  AppendKey(*page, StringKey("ABCE", 5), 2);
  AppendKey(*page, StringKey("ABCF", 5), 3);
  EXPECT_EQ(page->GetSharedCount(3), 4);
  int n = 1;
  // Runs before the delete, while the entry and its right neighbour are both still there to be
  // worked out.
  page->UpdateCompression(n, false);
  page->DeleteEntry(n);
  // ABCE is now first, has no key before it and is stored whole in 1 + 6 + 4 = 11 bytes. ABCF
  // still shares 4 bytes with it and takes 7.
  EXPECT_EQ(page->GetSharedCount(1), 0);
  EXPECT_EQ(page->GetSharedCount(2), 4);
  EXPECT_EQ(page->GetPackedSize(), 11 + 7);
  n = 5;
  page->DeleteEntry(n);  // beyond the count: nothing removed
  EXPECT_EQ(page->GetKeyCount(), 2);
  t.index.ReleaseBuffer(page);
}

TEST(IndexFile, PageCapacityAtItsLimit) {
  TempDir dir;
  TIndexTable t(dir, {MakeField("S", dtString, 4)}, 1024);
  t.index.AddSecondaryIndex(Definition("S", {1}, 10, false, TPage::kcNone));
  TPage* leaf = NewPage(t.index, 1, TPage::ptLeaf);
  // A leaf entry is a 10-byte key and a 4-byte reference, so 1011 bytes hold 72 of them.
  EXPECT_EQ(leaf->Capacity(), (1024 - 13) / 14);
  TBytes key(10, 0);
  for (int i = 0; i < leaf->Capacity(); ++i) {
    // The loop variable stays below 72, so one byte keeps the keys distinct and rising.
    key[9] = static_cast<std::uint8_t>(i);
    AppendKey(*leaf, key, 1);
  }
  EXPECT_FALSE(leaf->IsOverfull());
  // The page accepts one entry more than its capacity and then reports itself overfull; the insert
  // is not refused.
  AppendKey(*leaf, key, 1);
  EXPECT_TRUE(leaf->IsOverfull());
  TPage* inner = NewPage(t.index, 1, TPage::ptInner);
  // Inner entries carry 4 more bytes for the subtree count: 1011 / 18 gives 56.
  EXPECT_EQ(inner->Capacity(), (1024 - 13) / 18);
  int position = 0;
  // Position 0 inserts at the front. The variable then stands on that entry, so the next insert
  // lands behind it.
  inner->InsertEntry(key.data(), position);
  inner->SetSubtreeCount(1, 40);
  inner->InsertEntry(key.data(), position);
  inner->SetSubtreeCount(2, 2);
  // An inner page adds up its subtree counts, 40 + 2, and the keys before entry 2 are those below
  // entry 1. An entry of a leaf counts as one key.
  EXPECT_EQ(inner->TotalKeyCount(), 42u);
  EXPECT_EQ(inner->KeysBefore(2), 40u);
  EXPECT_EQ(leaf->GetSubtreeCount(1), 1u);
  t.index.ReleaseBuffer(leaf);
  t.index.ReleaseBuffer(inner);
}

// Moving entries between pages in one step leaves both pages as moving
// them one at a time with InsertEntry and DeleteEntry does: keys in order,
// references, the subtree counts of interior pages, packed sizes.
TEST(IndexFile, MovingEntriesAtOnceMatchesMovingThemOneByOne) {
  struct TCase {
    std::uint8_t type;
    int first, count, after;  // after: past the target's 3 entries, or clamped
  };
  const std::vector<TCase> cases = {
      {TPage::ptLeaf, 5, 4, 0},  {TPage::ptLeaf, 1, 3, 3},   {TPage::ptLeaf, 3, 2, 1},
      {TPage::ptInner, 5, 4, 0}, {TPage::ptInner, 1, 8, 2},  {TPage::ptInner, 8, 1, 3},
      {TPage::ptLeaf, 7, 5, 9},  // beyond the source's last entry and the target's count
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.first) + " " + std::to_string(c.count) + " " +
                 std::to_string(c.after));
    TempDir dir;
    TIndexTable t(dir, {MakeField("S", dtString, 4)});
    t.index.AddSecondaryIndex(Definition("S", {1}, 6, true, TPage::kcFull));
    std::vector<TPage*> pages;
    // The pages form two pairs with the same content: one pair is moved in a single step, the
    // other entry by entry.
    for (int i = 0; i < 4; ++i) pages.push_back(NewPage(t.index, 1, c.type));
    TPage& from = *pages[0];
    TPage& to = *pages[1];
    TPage& oneByOneFrom = *pages[2];
    TPage& oneByOneTo = *pages[3];
    const char* words[] = {"AAAA", "AAB", "AB", "ABBA", "B", "BA", "BAAA", "BB"};
    const char* targetWords[] = {"C", "CA", "CC"};
    for (TPage* page : {&from, &oneByOneFrom})
      for (std::uint32_t i = 0; i < 8; ++i) {
        AppendKey(*page, StringKey(words[i], 5), 10 + i);
        // Counts differ from entry to entry, so one that ended up beside the wrong key would show.
        page->SetSubtreeCount(static_cast<int>(i + 1), 100 + i);
      }
    for (TPage* page : {&to, &oneByOneTo})
      for (std::uint32_t i = 0; i < 3; ++i) {
        AppendKey(*page, StringKey(targetWords[i], 5), 50 + i);
        page->SetSubtreeCount(static_cast<int>(i + 1), 500 + i);
      }
    from.MoveEntriesTo(c.first, c.count, to, c.after);
    from.RecomputePackedSize();
    to.RecomputePackedSize();
    // The move stops at the source's last entry: from entry 7, a count of 5 moves min(5, 8 - 7 +
    // 1) = 2.
    const int moved = std::min(c.count, 8 - c.first + 1);
    for (int i = 0; i < moved; ++i) {
      TBytes key(oneByOneFrom.GetEntry(c.first + i), oneByOneFrom.GetEntry(c.first + i) + 6);
      // A place beyond the target's 3 entries means its end, so 9 becomes 3. Adding i puts each
      // moved entry behind the one before and keeps their order.
      int position = std::min(c.after, 3) + i;
      oneByOneTo.InsertEntry(key.data(), position);
      oneByOneTo.SetEntryReference(position, oneByOneFrom.GetEntryReference(c.first + i));
      if (!oneByOneTo.IsLeaf()) oneByOneTo.SetSubtreeCount(position, oneByOneFrom.GetSubtreeCount(c.first + i));
    }
    for (int i = 0; i < moved; ++i) {
      // The number stays the same on each pass, because the entries behind a deleted one move up
      // into its place.
      int position = c.first;
      oneByOneFrom.DeleteEntry(position);
    }
    // Both pairs have their packed sizes computed afresh, since the header bytes compared below
    // include them.
    oneByOneFrom.RecomputePackedSize();
    oneByOneTo.RecomputePackedSize();
    EXPECT_EQ(from.GetKeyCount(), 8 - moved);
    EXPECT_EQ(to.GetKeyCount(), 3 + moved);
    for (auto [page, expected] : {std::pair{&from, &oneByOneFrom}, std::pair{&to, &oneByOneTo}}) {
      EXPECT_EQ(page->HeaderBytes(), expected->HeaderBytes());
      EXPECT_EQ(TBytes(page->Data(), page->Data() + page->Size()), TBytes(expected->Data(), expected->Data() + expected->Size()));
      EXPECT_TRUE(page->Dirty());
    }
    if (c.type == TPage::ptInner) {
      // Nothing is lost or counted twice: 100 to 107 add up to 828, 500 to 502 to 1503, however
      // they are spread over the two pages.
      EXPECT_EQ(to.TotalKeyCount() + from.TotalKeyCount(), 8 * 100 + 28 + 3 * 500 + 3u);
    }
    for (TPage* page : pages) t.index.ReleaseBuffer(page);
  }
}

// Every kind of page lies on disk as the format says (an uncompressed page
// entry after entry: key, reference and an inner page's subtree count),
// reads back with its keys, references and counts, and writes the same
// bytes again. A page that changes between leaf and inner keeps its keys
// and references, the counts and compression values it gains being 0.
TEST(IndexFile, EveryKindOfPageReadsBackAndWritesTheSameBytes) {
  struct TCase {
    int slot;  // 1: index S, 31: the text index
    std::uint8_t compression, type;
    // An uncompressed leaf entry of S is 6 key bytes and 4 for the reference, 10 in all, and an
    // inner one has 4 more for its count. Inner pages keep that fixed size even under full
    // compression; packing applies to leaves.
    std::size_t entrySize;  // bytes an entry takes on disk; 0: packed
  };
  const int text = TIndexFileHeader::kTextIndexSlot;
  const std::vector<TCase> cases = {
      {1, TPage::kcNone, TPage::ptLeaf, 10},      {1, TPage::kcNone, TPage::ptRootLeaf, 10},
      {1, TPage::kcNone, TPage::ptInner, 14},     {1, TPage::kcNone, TPage::ptRoot, 14},
      {1, TPage::kcFull, TPage::ptLeaf, 0},       {1, TPage::kcFull, TPage::ptInner, 14},
      {1, TPage::kcDuplicate, TPage::ptRootLeaf, 0}, {text, 3, TPage::ptInner, 72},
      {text, 3, TPage::ptLeaf, 0},
  };
  const char* words[] = {"AAAA", "AAB", "AB", "ABBA", "B", "BA"};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + " " + std::to_string(c.compression) + " " + std::to_string(c.type));
    TempDir dir;
    TIndexTable t(dir, {MakeField("S", dtString, 4)});
    t.index.AddSecondaryIndex(Definition("S", {1}, 6, true, c.compression));
    const std::size_t k = t.index.GetIndexDescriptor(c.slot).KeySize();
    TPage* page = NewPage(t.index, c.slot, c.type);
    const bool inner = !page->IsLeaf();
    // Inner pages of the text index store no subtree counts, so counts are expected only on inner
    // pages of other indexes.
    const bool counts = inner && c.slot != text;
    std::vector<TBytes> keys;
    for (std::uint32_t i = 0; i < 6; ++i) {
      // StringKey adds the leading byte itself, hence a width one below the key size.
      TBytes key = StringKey(words[i], k - 1);
      keys.push_back(key);
      AppendKey(*page, key, 70000 + i);
      // Also called on pages that store no counts, where the value has no effect and an entry goes
      // on counting as 1.
      page->SetSubtreeCount(static_cast<int>(i + 1), 300 + i);
    }
    t.index.ReleaseBuffer(page);
    t.Write();
    t.index.Close();
    const TBytes bytes = FileBytes(t.path);
    const std::size_t p = 0x6200;
    ASSERT_EQ(bytes.size(), p + 4096u);
    EXPECT_EQ(bytes[p], c.type);
    EXPECT_EQ(ReadUInt16LE(&bytes[p + 1]), 6);
    if (c.entrySize != 0) {
      for (std::size_t i = 0; i < 6; ++i) {
        const std::size_t at = p + 13 + i * c.entrySize;
        EXPECT_EQ(TBytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + k)), keys[i]);
        EXPECT_EQ(ReadUInt32LE(&bytes[at + k]), 70000 + i);
        if (counts) {
          EXPECT_EQ(ReadUInt32LE(&bytes[at + k + 4]), 300 + i);
        }
      }
      const std::size_t end = p + 13 + 6 * c.entrySize;
      EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end(), [](auto b) { return b == 0; }));
    }

    TIndexFile again(nullptr, &t.data);
    again.SetFileName(t.path);
    again.Open();
    TBuffer* buffer = nullptr;
    ASSERT_TRUE(again.GetBuffer(nullptr, c.slot, 1, false, 0, buffer));
    auto* read = static_cast<TPage*>(buffer);
    ASSERT_EQ(read->GetKeyCount(), 6);
    for (int n = 1; n <= 6; ++n) {
      const auto i = static_cast<std::size_t>(n - 1);
      EXPECT_EQ(TBytes(read->GetEntry(n), read->GetEntry(n) + k), keys[i]);
      EXPECT_EQ(read->GetEntryReference(n), 70000 + i);
      EXPECT_EQ(read->GetSubtreeCount(n), counts ? 300 + i : 1u);
    }
    // 300 to 305 add up to 6 * 300 + 15; without stored counts the six entries count once each.
    EXPECT_EQ(read->TotalKeyCount(), counts ? 6 * 300 + 15u : 6u);
    // Nothing was changed, so the page has to be marked for the flush to write it. Packing what
    // was just unpacked must give back the very same file.
    read->SetDirty(true);
    again.ReleaseBuffer(buffer);
    again.FlushBuffers(false);
    EXPECT_EQ(FileBytes(t.path), bytes);

    ASSERT_TRUE(again.GetBuffer(nullptr, c.slot, 1, false, 0, buffer));
    read = static_cast<TPage*>(buffer);
    const std::uint8_t other = inner ? TPage::ptLeaf : TPage::ptInner;
    // Going to the other kind and back shows what survives: keys and references stay, while an
    // inner page's stored counts are dropped and return as 0. The change is checked in memory
    // only.
    read->SetPageType(other);
    read->SetPageType(c.type);
    for (int n = 1; n <= 6; ++n) {
      const auto i = static_cast<std::size_t>(n - 1);
      EXPECT_EQ(TBytes(read->GetEntry(n), read->GetEntry(n) + k), keys[i]);
      EXPECT_EQ(read->GetEntryReference(n), 70000 + i);
      EXPECT_EQ(read->GetSubtreeCount(n), counts ? 0u : 1u);
      EXPECT_EQ(read->GetSharedCount(n), 0);
    }
    again.ReleaseBuffer(buffer);
  }
}

// The cache saves a flush's runs into one block it does not clear, so a
// page saved where a fuller one lay before must still be zeros past its
// entries; a page written again leaves the file as it was.
TEST(IndexFile, APageIsZeroPastItsEntriesWhateverTheRunBeforeItHeld) {
  TempDir dir;
  TIndexTable t(dir, {MakeField("S", dtString, 4)});
  t.index.AddSecondaryIndex(Definition("S", {1}, 6, true, TPage::kcNone));
  const std::size_t k = t.index.GetIndexDescriptor(1).KeySize();
  // At 10 bytes an entry, 300 keys fill 3013 of 4096 bytes. The last page holds a single key, so
  // leftovers from a fuller page would show behind it.
  const std::vector<int> keysOnPage = {300, 300, 300, 1};
  std::uint32_t record = 1;
  for (const int count : keysOnPage) {
    TPage* page = NewPage(t.index, 1, TPage::ptLeaf);
    for (int i = 0; i < count; ++i, ++record) {
      // Starting at 1001 keeps the 901 texts at four digits, which fits the field and lets their
      // order as text match their order as numbers.
      const std::string text = std::to_string(1000 + record);
      AppendKey(*page, StringKey(text.c_str(), k - 1), record);
    }
    t.index.ReleaseBuffer(page);
  }
  t.Write();
  const TBytes first = FileBytes(t.path);
  const auto pageSize = static_cast<std::size_t>(t.index.PhysicalBufferSize());
  // Page numbers start at 1. pageAt(5) is the first byte past page 4, and so the expected file
  // size.
  const auto pageAt = [&](int n) { return static_cast<std::size_t>(t.index.FirstBufferOffset()) + (n - 1) * pageSize; };
  ASSERT_EQ(first.size(), pageAt(5));
  // Two runs: pages 1 and 2, then page 4 in the block where page 1 lay.
  for (const int n : {1, 2, 4}) {
    TBuffer* buffer = nullptr;
    ASSERT_TRUE(t.index.GetBuffer(nullptr, 1, n, false, 0, buffer));
    // Marks an unchanged page for writing. Page 3 is left out, which breaks the flush into two
    // runs.
    buffer->SetDirty(true);
    t.index.ReleaseBuffer(buffer);
  }
  t.Write();
  const TBytes second = FileBytes(t.path);
  // The end of page 4's only entry: 13 bytes of page header, the key and a 4-byte reference.
  const std::size_t end = pageAt(4) + 13 + (k + 4);
  EXPECT_TRUE(std::all_of(second.begin() + static_cast<std::ptrdiff_t>(end), second.end(), [](auto b) { return b == 0; }));
  EXPECT_EQ(second, first);
}

TEST(IndexFile, SecondaryIndexDefinitionsAreChecked) {
  TempDir dir;
  TIndexTable t(dir, {MakeField("N", dtInteger), MakeField("Notes", dtBlob, 0, stMemo)});
  t.index.AddSecondaryIndex(Definition("ByN", {1}, 5, true));
  // Refused in turn are an empty name, a name starting with a digit, a name already taken when
  // case and trailing blanks are ignored, and an index on a BLOB field.
  EXPECT_EQ(ErrorCodeOf([&] { t.index.AddSecondaryIndex(Definition("", {1}, 5, true)); }), 10010);
  EXPECT_EQ(ErrorCodeOf([&] { t.index.AddSecondaryIndex(Definition("1st", {1}, 5, true)); }), 10022);
  EXPECT_EQ(ErrorCodeOf([&] { t.index.AddSecondaryIndex(Definition("byn ", {1}, 5, true)); }), 10027);
  EXPECT_EQ(ErrorCodeOf([&] { t.index.AddSecondaryIndex(Definition("ByNotes", {2}, 9, true)); }), 12292);
  TIndexDescriptor primary = Definition("", {1}, 5, true);
  t.index.DefinePrimaryIndex(primary);
  // The first definition replaced the default primary index, which is allowed; a primary index
  // that has been defined is not replaced by a second one.
  EXPECT_EQ(ErrorCodeOf([&] { t.index.DefinePrimaryIndex(primary); }), 9993);
  EXPECT_TRUE(t.index.IndexNameExists("BYN"));
  // ByN and these 29 fill slots 1 to 30, so the next one is refused.
  for (int i = 2; i <= 30; ++i) t.index.AddSecondaryIndex(Definition("I" + std::to_string(i), {1}, 5, true));
  EXPECT_EQ(ErrorCodeOf([&] { t.index.AddSecondaryIndex(Definition("More", {1}, 5, true)); }), 9487);
}

TEST(IndexFile, RemovingAnIndexMovesTheLaterSlotsDown) {
  TempDir dir;
  TIndexTable t(dir, {MakeField("N", dtInteger)});
  for (int i = 1; i <= 30; ++i) {
    t.index.AddSecondaryIndex(Definition("I" + std::to_string(i), {1}, 5, true));
    // Root and data pages get numbers that name their slot, which makes it visible whether they
    // move along with the descriptors.
    t.index.SetRootPage(i, static_cast<std::uint32_t>(100 + i));
    t.index.SetDataPage(i, static_cast<std::uint32_t>(200 + i));
  }
  t.index.RemoveIndex(5, true);
  EXPECT_EQ(t.index.GetSecondaryIndexCount(), 29);
  EXPECT_EQ(t.index.GetIndexDescriptor(5).Name(), "I6");
  EXPECT_EQ(t.index.GetIndexDescriptor(29).Name(), "I30");
  // 130 was set for I30 in slot 30, so the page numbers moved down together with the names. The
  // slot freed at the end is cleared.
  EXPECT_EQ(t.index.GetRootPage(29), 130u);
  EXPECT_EQ(t.index.GetDataPage(29), 230u);
  EXPECT_EQ(t.index.GetRootPage(30), 0u);
  EXPECT_EQ(t.index.GetIndexDescriptor(30).Name(), "");
  // Emptying keeps the slot and drops its root; the primary index reverts to the default.
  t.index.RemoveIndex(2, false);
  EXPECT_EQ(t.index.GetIndexDescriptor(2).Name(), "I2");
  EXPECT_EQ(t.index.GetRootPage(2), 0u);
  t.index.DefinePrimaryIndex(Definition("", {1}, 5, true));
  EXPECT_FALSE(t.index.IsDefaultPrimaryIndex());
  t.index.RemoveIndex(0, false);
  EXPECT_TRUE(t.index.IsDefaultPrimaryIndex());
}

TEST(IndexFile, KeySizeLimitFollowsThePageSize) {
  TempDir dir;
  // Key sums up to (4096 - 13) / 3 = 1361 fit a 4096-byte page; 1362 does not.
  TIndexTable fits(dir, {MakeField("A", dtBytes, 512), MakeField("B", dtBytes, 512), MakeField("C", dtBytes, 334)});
  // The key sums up the three fields and a leading byte for each: 512 + 512 + 334 + 3 = 1361. One
  // more byte in field C gives 1362.
  fits.index.AddSecondaryIndex(Definition("ABC", {1, 2, 3}, 1361, true));
  EXPECT_NO_THROW(fits.index.VerifyHeader());
  TempDir other;
  TIndexTable tooBig(other, {MakeField("A", dtBytes, 512), MakeField("B", dtBytes, 512), MakeField("C", dtBytes, 335)});
  tooBig.index.AddSecondaryIndex(Definition("ABC", {1, 2, 3}, 1362, true));
  // Adding the index does not check its size against the page; the header check does.
  EXPECT_EQ(ErrorCodeOf([&] { tooBig.index.VerifyHeader(); }), 8961);
}

TEST(IndexFile, RepairLogsAndMendsTheDescriptors) {
  TempDir dir;
  TIndexTable t(dir, {MakeField("N", dtInteger)});
  TIndexDescriptor primary;
  primary.MakeDefaultPrimary();
  t.index.DefinePrimaryIndex(primary);
  t.index.AddSecondaryIndex(Definition("Good", {1}, 5, true));
  // Has no fields and a key size of 0. A repair can rebuild nothing from that and removes the
  // index.
  t.index.AddSecondaryIndex(Definition("Empty", {}, 0, true));
  // Field 0 does not exist. The size of 14 already fits the two valid fields, 5 + 5 bytes plus 4
  // for the RecordID, so dropping the bad field leaves a sound index.
  t.index.AddSecondaryIndex(Definition("Gap", {1, 0, 1}, 14, false));
  // The file has no pages at all, so page 9 cannot be a free one.
  t.index.SetFirstFreePage(9);
  EXPECT_EQ(ErrorCodeOf([&] { t.index.VerifyHeader(); }), 8961);

  TTestCursor verify;
  EXPECT_FALSE(t.index.RepairHeader(&verify, true));
  const std::vector<std::string> expected = {
      "Invalid free index page pointer",
      "Invalid key size of 0 for index Empty",
      "Invalid field number 0 in index Gap",
      "Invalid key field count of 3 for index Gap",
  };
  EXPECT_EQ(verify.fLog, expected);
  EXPECT_EQ(t.index.GetSecondaryIndexCount(), 3);  // verify only changes nothing

  TTestCursor repair;
  // Returns false although the descriptors are mended: the result says whether errors were found,
  // not whether any remain.
  EXPECT_FALSE(t.index.RepairHeader(&repair, false));
  ASSERT_EQ(repair.fLog.size(), 4u);
  EXPECT_EQ(repair.fLog[1], "Invalid key size of 0 for index Empty, error fixed and index removed");
  EXPECT_EQ(repair.fLog[2], "Invalid field number 0 in index Gap, error fixed and field removed from index");
  EXPECT_EQ(t.index.GetSecondaryIndexCount(), 2);
  // Removing Empty from slot 2 moves Gap down from slot 3. Inside Gap the third key field moves up
  // into the place of the removed one.
  EXPECT_EQ(t.index.GetIndexDescriptor(2).Name(), "Gap");
  EXPECT_EQ(t.index.GetIndexDescriptor(2).FieldCount(), 2);
  EXPECT_EQ(t.index.GetIndexDescriptor(2).KeyField(2), 1);
  TTestCursor again;
  EXPECT_FALSE(t.index.RepairHeader(&again, true));  // the free page is left to the index rebuild
  EXPECT_EQ(again.fLog, std::vector<std::string>{"Invalid free index page pointer"});
}

TEST(IndexFile, VerifyOnlyLeavesEveryDescriptorAsItWas) {
  TempDir dir;
  TIndexTable t(dir, {MakeField("N", dtInteger)});
  t.index.AddSecondaryIndex(Definition("Good", {1}, 5, true));
  // Findings late in the checks, after sound slots: a key size and the text index.
  t.index.AddSecondaryIndex(Definition("Wide", {1}, 7, true));
  TIndexDescriptor text;
  text.SetName("Other");
  t.index.SetIndexDescriptor(TIndexFileHeader::kTextIndexSlot, text);
  // Holds copies of the bytes: a pointer into the live descriptors would show a change on both
  // sides of the comparison.
  std::vector<TBytes> before;
  for (int slot = 0; slot < TIndexFileHeader::kSlotCount; ++slot) {
    const std::uint8_t* bytes = t.index.GetIndexDescriptor(slot).Bytes();
    before.emplace_back(bytes, bytes + TIndexDescriptor::kSize);
  }
  TTestCursor verify;
  // The errors must be found and logged without mending them on the way, not even in memory.
  EXPECT_FALSE(t.index.RepairHeader(&verify, true));
  const std::vector<std::string> expected = {"Invalid key size of 7 for index Wide",
                                             "Invalid index definition for index Other"};
  EXPECT_EQ(verify.fLog, expected);
  for (int slot = 0; slot < TIndexFileHeader::kSlotCount; ++slot) {
    const std::uint8_t* bytes = t.index.GetIndexDescriptor(slot).Bytes();
    EXPECT_EQ(TBytes(bytes, bytes + TIndexDescriptor::kSize), before[static_cast<std::size_t>(slot)]) << slot;
  }
  TTestCursor repair;
  EXPECT_FALSE(t.index.RepairHeader(&repair, false));
  EXPECT_EQ(t.index.GetIndexDescriptor(2).KeySize(), 5);
  EXPECT_EQ(t.index.GetIndexDescriptor(TIndexFileHeader::kTextIndexSlot).Name(), "Sys Text");
  // Once mended, the header is sound and a repair finds nothing more to log.
  TTestCursor again;
  // Returns true this time, as no bad free page was planted here: what the first repair found it
  // could also mend.
  EXPECT_TRUE(t.index.RepairHeader(&again, false));
  EXPECT_TRUE(again.fLog.empty());
  EXPECT_EQ(t.index.GetSecondaryIndexCount(), 2);
}
