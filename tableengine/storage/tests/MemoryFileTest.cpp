/*
 * Exercises in-memory files on two levels: through the engine, which finds them by name and hands
 * out handles, and directly on the file object, for contents, growth and range locks. The engine
 * tests share a fixture that activates a new engine for each test, and its helpers leave files
 * closed so that a test can open them as it needs. The direct tests make their own file object
 * and, where they read or write, take a handle from it first. Negative results from the engine are
 * error codes: -11010 when a name or handle is not found, -11013 when a file is in use or the name
 * is taken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/MemoryFile.h"

namespace {

class MemoryFiles : public ::testing::Test {
protected:
  void SetUp() override { engine.Activate("qvt_lock.lck"); }

  // Creates a memory file holding the text and closes it again.
  void MakeFile(const std::string& name, const std::string& text) {
    TBaseFile* file = nullptr;
    // The first flag selects the in-memory registry, the second makes the file temporary; here it
    // has to outlive its close.
    std::int32_t handle = engine.CreateFile(name, true, false, false, file);
    // A failing ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_GT(handle, 0);
    ASSERT_EQ(file->Write(handle, text.data(), std::int32_t(text.size())), std::int32_t(text.size()));
    // The creating handle holds the file exclusively, so without this close a later open would be
    // refused.
    ASSERT_EQ(engine.CloseFile(file, true, handle), 0);
  }

  // Reads the whole file through a shared open. A refused open comes back as the code in angle
  // brackets, such as "<-11010>", so a test can compare failures and contents in the same way.
  std::string ReadAll(const std::string& name) {
    TBaseFile* file = nullptr;
    bool readOnly = false, attribute = false;
    std::int32_t handle = engine.OpenFile(name, true, false, false, false, readOnly, attribute, file);
    if (handle < 0) return "<" + std::to_string(handle) + ">";
    std::string text(std::size_t(file->GetSize()), '\0');
    // The count is not looked at: a short read would leave null characters in the text, and the
    // caller's comparison would show them.
    file->Read(handle, text.data(), std::int32_t(text.size()));
    engine.CloseFile(file, true, handle);
    return text;
  }

  TDataEngine engine;
};

TEST_F(MemoryFiles, CreateWriteReadRenameListAndDelete) {
  MakeFile("Memory/members.dat", "first");
  MakeFile("Memory/groups.dat", "second");
  MakeFile("Memory/groups.idx", "third");
  EXPECT_EQ(ReadAll("memory/MEMBERS.dat"), "first") << "names compare without regard to case";
  EXPECT_TRUE(engine.FileExists("Memory/members.dat", true));
  EXPECT_FALSE(engine.FileExists("Memory/members.dat", false)) << "the registries are separate";

  std::vector<std::string> names;
  engine.ListFiles(true, "Memory/*.dat", names, true);
  // Sorted so that the comparison does not depend on the order in which the registry lists its
  // names.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"groups.dat", "members.dat"}));
  // Without extensions groups.dat and groups.idx both become "groups", and the duplicate stays.
  // The names of the earlier call are replaced, not added to.
  engine.ListFiles(true, "Memory/groups.*", names, false);
  EXPECT_EQ(names, (std::vector<std::string>{"groups", "groups"}));

  EXPECT_EQ(engine.RenameFile("Memory/members.dat", true, "Memory/people.dat"), 0);
  EXPECT_EQ(ReadAll("Memory/people.dat"), "first");
  EXPECT_EQ(engine.RenameFile("Memory/people.dat", true, "Memory/groups.dat"), -11013) << "target registered";
  EXPECT_EQ(engine.RenameFile("Memory/none.dat", true, "Memory/x.dat"), -11010);

  // The refused rename above left people.dat registered under its name, so it can be deleted here.
  EXPECT_EQ(engine.DeleteFile("Memory/people.dat", true), 0);
  EXPECT_FALSE(engine.FileExists("Memory/people.dat", true));
  EXPECT_EQ(engine.DeleteFile("Memory/people.dat", true), -11010) << "never created or already gone";
  EXPECT_EQ(ReadAll("Memory/people.dat"), "<-11010>");
}

// Two shared handles are open on one file. While they are, an exclusive open, a delete, a rename
// and a new creation under that name are all refused with -11013.
TEST_F(MemoryFiles, OpenFilesAreProtected) {
  MakeFile("Memory/t.dat", "data");
  TBaseFile* file = nullptr;
  bool readOnly = false, attribute = false;
  std::int32_t shared = engine.OpenFile("Memory/t.dat", true, false, false, false, readOnly, attribute, file);
  ASSERT_GT(shared, 0);
  TBaseFile* again = nullptr;
  std::int32_t second = engine.OpenFile("Memory/t.dat", true, false, false, false, readOnly, attribute, again);
  EXPECT_GT(second, shared) << "handle numbers rise and are never reused";
  EXPECT_EQ(again, file) << "one object per name";
  EXPECT_EQ(engine.OpenFile("Memory/t.dat", true, true, false, false, readOnly, attribute, again), -11013)
      << "exclusive open of an open file";
  EXPECT_EQ(engine.DeleteFile("Memory/t.dat", true), -11013) << "deleting an open file is refused";
  EXPECT_EQ(engine.RenameFile("Memory/t.dat", true, "Memory/u.dat"), -11013);
  TBaseFile* created = nullptr;
  EXPECT_EQ(engine.CreateFile("Memory/t.dat", true, false, false, created), -11013);
  EXPECT_EQ(engine.CloseFile(file, true, shared), 0);
  EXPECT_EQ(engine.CloseFile(file, true, shared), -11010) << "a handle closes once";
  // Closing the first handle twice must not use up the second one's claim: this handle still
  // closes properly, and the delete succeeds after it.
  EXPECT_EQ(engine.CloseFile(file, true, second), 0);
  EXPECT_EQ(engine.DeleteFile("Memory/t.dat", true), 0);

  TBaseFile* exclusive = nullptr;
  std::int32_t only = engine.CreateFile("Memory/x.dat", true, false, false, exclusive);
  EXPECT_EQ(engine.OpenFile("Memory/x.dat", true, false, false, false, readOnly, attribute, again), -11013)
      << "a created file is exclusive";
  engine.CloseFile(exclusive, true, only);
}

TEST_F(MemoryFiles, TemporaryFilesGoAtTheirLastClose) {
  TBaseFile* file = nullptr;
  std::int32_t handle = engine.CreateFile("Memory/tmp.dat", true, true, false, file);
  ASSERT_GT(handle, 0);
  EXPECT_TRUE(engine.FileExists("Memory/tmp.dat", true));
  EXPECT_EQ(engine.CloseFile(file, true, handle), 0);
  EXPECT_FALSE(engine.FileExists("Memory/tmp.dat", true));

  MakeFile("Memory/kept.dat", "kept data");
  EXPECT_EQ(ReadAll("Memory/kept.dat"), "kept data");
  // A file that is not temporary survives its last close, as the read above shows, but not the end
  // of the engine.
  engine.Deactivate();
  EXPECT_FALSE(engine.FileExists("Memory/kept.dat", true)) << "the in-memory database ends with the engine";
}

TEST(MemoryFile, GrowsInPagesAndTruncates) {
  TMemoryFile file(nullptr);
  std::int32_t handle = file.CreateHandle();
  std::vector<std::uint8_t> data(70000);
  // The values run from 1 to 251 and are never zero, so a zero read back later can only be filler.
  // A period of 251 does not divide the page size, so bytes taken from the wrong page would
  // differ.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i % 251 + 1);
  ASSERT_EQ(file.Write(handle, data.data(), 70000), 70000);
  // 70000 bytes need two pages of 65536, which makes 131072; the size counts the bytes written,
  // the capacity whole pages.
  EXPECT_EQ(file.Capacity(), 131072);
  EXPECT_EQ(file.GetSize(), 70000);

  std::vector<std::uint8_t> back(70000);
  // Bytes 65530 to 65629 are read: 6 from the first page and 94 from the second.
  file.Seek(handle, 0, 65530);
  ASSERT_EQ(file.Read(handle, back.data(), 100), 100) << "a read across the page boundary";
  EXPECT_TRUE(std::equal(back.begin(), back.begin() + 100, data.begin() + 65530));
  // The position is now 65630, so 4370 bytes are left of the 70000 asked for. This read ends at
  // the end of the file, which is why the next one gives 0.
  EXPECT_EQ(file.Read(handle, back.data(), 70000), 70000 - 65630) << "reads stop at the end";
  EXPECT_EQ(file.Read(handle, back.data(), 10), 0);

  file.Seek(handle, 0, 10);
  // A zero-length write sets the end of the file at the current position, here cutting 70000 bytes
  // down to 10.
  EXPECT_EQ(file.Write(handle, nullptr, 0), 0);
  EXPECT_EQ(file.GetSize(), 10);
  EXPECT_EQ(file.Capacity(), 131072) << "truncating keeps the pages";
  // Growing again shows zeros where the cut bytes were, not the old data.
  file.Seek(handle, 0, 100);
  std::uint8_t one = 0xEE;
  file.Write(handle, &one, 1);
  file.Seek(handle, 0, 0);
  // Of the 101 bytes, 10 are old data, 90 are the skipped gap and the last is the new byte at
  // offset 100.
  ASSERT_EQ(file.Read(handle, back.data(), 101), 101);
  EXPECT_TRUE(std::equal(back.begin(), back.begin() + 10, data.begin()));
  EXPECT_TRUE(std::all_of(back.begin() + 10, back.begin() + 100, [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(back[100], 0xEE);

  file.Seek(handle, 0, 0);
  file.Write(handle, nullptr, 0);
  EXPECT_EQ(file.Capacity(), 0) << "truncating to 0 frees the pages";
  EXPECT_EQ(file.Read(99, back.data(), 1), 0) << "an unknown handle reads nothing";
  // Origin 1 counts from the current position, which is 0 after the cut, so the move aims at -5.
  file.Seek(handle, 1, -5);
  EXPECT_EQ(file.Write(handle, &one, 1), 0) << "nothing is written before the start";
}

TEST(MemoryFile, BytesAGrowthSkipsReadAsZeroOnReusedMemory) {
  TMemoryFile file(nullptr);
  const std::int32_t handle = file.CreateHandle();
  // A value other than zero, so that old bytes showing through in a gap are told from zeros.
  std::vector<std::uint8_t> data(200000, 0xA5);
  // Pages freed by a cut to 0 come back from the allocator with their old
  // bytes; whatever a growth skips must still read as zero.
  struct TCase {
    const char* what;
    // Counted from the 10 bytes already in the file: 150000 means offset 150010.
    std::int64_t end;         // where the file's end is set or a byte written
    bool setSizeOnly;         // a zero-length write there instead of a byte
  };
  const TCase cases[] = {{"a byte written past the end, across pages", 150000, false},
                         {"the end set past the old end", 140000, true},
                         {"a byte written just past the end", 1, false}};
  for (const TCase& c : cases) {
    // Empties the file first, so that no case depends on what the one before left.
    file.Seek(handle, 0, 0);
    ASSERT_EQ(file.Write(handle, nullptr, 0), 0);
    // Fills four pages with 0xA5 before they are freed, so that memory handed out again is likely
    // to hold that value.
    ASSERT_EQ(file.Write(handle, data.data(), 200000), 200000);
    file.Seek(handle, 0, 0);
    ASSERT_EQ(file.Write(handle, nullptr, 0), 0);  // frees the pages
    ASSERT_EQ(file.Write(handle, data.data(), 10), 10);
    file.Seek(handle, 0, 10 + c.end);
    std::uint8_t one = 0x11;
    ASSERT_EQ(file.Write(handle, c.setSizeOnly ? nullptr : &one, c.setSizeOnly ? 0 : 1), c.setSizeOnly ? 0 : 1);
    // A written byte lies at the end offset and adds one: the first case gives 150011, the second,
    // which only sets the end, 140010.
    const std::int64_t size = 10 + c.end + (c.setSizeOnly ? 0 : 1);
    ASSERT_EQ(file.GetSize(), size) << c.what;
    // Filled with 0xFF so that bytes the read did not deliver cannot pass for zeros.
    std::vector<std::uint8_t> back(static_cast<std::size_t>(size), 0xFF);
    file.Seek(handle, 0, 0);
    ASSERT_EQ(file.Read(handle, back.data(), static_cast<std::int32_t>(size)), size) << c.what;
    EXPECT_TRUE(std::all_of(back.begin(), back.begin() + 10, [](std::uint8_t b) { return b == 0xA5; })) << c.what;
    // In the third case the gap is the single byte at offset 10, with 0x11 following at 11.
    const auto gapEnd = back.begin() + 10 + c.end;
    EXPECT_TRUE(std::all_of(back.begin() + 10, gapEnd, [](std::uint8_t b) { return b == 0; })) << c.what;
    if (!c.setSizeOnly) {
      EXPECT_EQ(back.back(), 0x11) << c.what;
    }
  }
}

TEST(MemoryFile, LockedRangesNeverOverlap) {
  TMemoryFile file(nullptr);
  // The steps run in order on one file and build on one another. Locking 100-109 refuses 105 but
  // leaves 110 and 95-99 free, while 90-95 fails on byte 95. The unlock at 100 finds the range by
  // its start and releases it whole though the length given is 99; 110 stays locked, as its own
  // unlock shows.
  const struct {
    bool lock;
    std::int64_t offset, length;
    bool granted;
  } steps[] = {
      {true, 100, 10, true},  {true, 105, 1, false}, {true, 110, 1, true},  {true, 95, 5, true},
      {true, 90, 6, false},   {true, 100, 1, false}, {false, 100, 99, true}, {true, 105, 1, true},
      {false, 100, 1, false}, {false, 110, 1, true}, {true, 0x7FFFFFFFFFFF0000, 4096, true},
  };
  for (const auto& s : steps) {
    bool granted = s.lock ? file.LockRange(s.offset, s.length) : file.UnlockRange(s.offset, s.length);
    EXPECT_EQ(granted, s.granted) << (s.lock ? "lock " : "unlock ") << s.offset << "," << s.length;
  }
  // Many ranges: the list grows past its first room and stays searchable.
  for (std::int64_t i = 0; i < 10000; ++i) ASSERT_TRUE(file.LockRange(1000000 + 2 * (9999 - i), 1)) << i;
  // The loop locked 10000 single bytes at even offsets, from 1019998 down to 1000000. Offset
  // 1010000 lies in their middle and must be found, released and taken again.
  EXPECT_FALSE(file.LockRange(1000000 + 2 * 5000, 1));
  EXPECT_TRUE(file.UnlockRange(1000000 + 2 * 5000, 1));
  EXPECT_TRUE(file.LockRange(1000000 + 2 * 5000, 1));
}

// LockRangeOver turns single-byte locks into one range, and its last argument must equal the
// number of such locks inside. UnlockRangeKeeping gives the range back and leaves the listed bytes
// locked one by one.
TEST(MemoryFile, RangeTakenOverOneByteLocksIsGivenBackButForTheKeptBytes) {
  TMemoryFile file(nullptr);
  for (std::int64_t b : {100, 102, 150}) ASSERT_TRUE(file.LockRange(b, 1));
  ASSERT_TRUE(file.LockRange(190, 2));
  EXPECT_FALSE(file.LockRangeOver(100, 90, 2)) << "three bytes are held there";
  EXPECT_FALSE(file.LockRangeOver(100, 100, 3)) << "a range of two lies in it";
  // Range 101-200 holds two single bytes, 102 and 150, so the count is right; the two-byte lock at
  // 190 alone refuses it.
  EXPECT_FALSE(file.LockRangeOver(101, 100, 2)) << "the range of two lies in it";
  ASSERT_TRUE(file.LockRangeOver(100, 90, 3));
  EXPECT_FALSE(file.LockRange(120, 1));
  EXPECT_FALSE(file.UnlockRange(102, 1)) << "no longer locked on its own";
  // Here the length has to match too: 91 is refused for a range of 90.
  EXPECT_FALSE(file.UnlockRangeKeeping(100, 91, {102}));
  // Byte 190 lies just past the range 100-189, so it cannot be kept.
  EXPECT_FALSE(file.UnlockRangeKeeping(100, 90, {190}));
  ASSERT_TRUE(file.UnlockRangeKeeping(100, 90, {102, 150}));
  // Byte 100 was locked on its own before the range was taken, but it is not among the kept bytes
  // and so is free.
  EXPECT_TRUE(file.LockRange(100, 1));
  EXPECT_TRUE(file.LockRange(120, 1));
  EXPECT_FALSE(file.LockRange(102, 1));
  EXPECT_TRUE(file.UnlockRange(150, 1));
  EXPECT_FALSE(file.LockRange(191, 1)) << "the range of two stays";
}

}  // namespace
