/*
 * Drives disk files, and in places memory files, through the engine and checks the result with
 * plain streams that bypass it. An open or create yields a handle and a shared file object; reads,
 * writes and moves go through that object with the handle, and the engine closes the pair.
 * Failures come back as negative codes: -11010 for a missing file and -11013 for one that is in
 * use.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tableengine/storage/DataEngine.h"
#include "testsupport/TempDir.h"

namespace {

// Gives each test a fresh folder and an activated engine. The two flags are passed to OpenFile by
// reference and keep the last answer until a test resets them.
class PhysicalFiles : public ::testing::Test {
protected:
  void SetUp() override { engine.Activate("qvt_lock.lck"); }

  // The temporary stream closes at the end of the statement, so the text has reached the file
  // before the next line runs.
  static void WriteDiskFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  // A file that cannot be opened reads as empty text, so an expected empty result would not prove
  // that the file exists.
  static std::string ReadDiskFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Declared before the engine, so it is destroyed after it and outlives any file the engine still
  // holds.
  qvt::test::TempDir dir;
  TDataEngine engine;
  bool readOnly = false, attribute = false;
};

TEST_F(PhysicalFiles, CreateWriteReadRenameListAndDelete) {
  const std::string name = dir.file("members.dat");
  TBaseFile* file = nullptr;
  std::int32_t handle = engine.CreateFile(name, false, false, false, file);
  ASSERT_GT(handle, 0);
  const std::string text = "member records";
  EXPECT_EQ(file->Write(handle, text.data(), std::int32_t(text.size())), std::int32_t(text.size()));
  EXPECT_EQ(file->GetSize(), std::int64_t(text.size()));
  // The first argument after the handle picks the origin: 0 is the start and 1 the current
  // position. Moving to 7 makes the empty write below cut "member records" to "member ".
  file->Seek(handle, 0, 7);
  EXPECT_EQ(file->Write(handle, nullptr, 0), 0) << "a write of 0 bytes truncates";
  EXPECT_EQ(engine.CloseFile(file, false, handle), 0);
  EXPECT_EQ(ReadDiskFile(name), "member ");
  EXPECT_EQ(engine.Files(false).Count(), 0u) << "the last close drops a physical file";

  WriteDiskFile(dir.file("groups.dat"), "g");
  WriteDiskFile(dir.file("groups.idx"), "i");
  std::vector<std::string> names;
  // The last argument decides whether names keep their extension. The list comes back sorted and
  // without the folder, and the second call replaces the first call's names.
  engine.ListFiles(false, dir.file("*.dat"), names, true);
  EXPECT_EQ(names, (std::vector<std::string>{"groups.dat", "members.dat"}));
  engine.ListFiles(false, dir.file("*.dat"), names, false);
  EXPECT_EQ(names, (std::vector<std::string>{"groups", "members"}));

  EXPECT_EQ(engine.RenameFile(name, false, dir.file("people.dat")), 0);
  EXPECT_FALSE(engine.FileExists(name, false));
  EXPECT_TRUE(engine.FileExists(dir.file("people.dat"), false));
  EXPECT_EQ(engine.DeleteFile(dir.file("people.dat"), false), 0);
  EXPECT_FALSE(engine.FileExists(dir.file("people.dat"), false));
  // Deleting a second time must report the missing file, not succeed quietly.
  EXPECT_EQ(engine.DeleteFile(dir.file("people.dat"), false), -11010);
  TBaseFile* missing = nullptr;
  EXPECT_EQ(engine.OpenFile(dir.file("none.dat"), false, false, false, false, readOnly, attribute, missing), -11010);
  EXPECT_EQ(engine.LastNativeError, 11010) << "the system failure is recorded for the next raise";
}

// Reads go to the system at their position without moving its file pointer;
// every other call must still find the file where the reads left it.
TEST_F(PhysicalFiles, TheFilePositionHoldsAcrossReadsWritesAndSizes) {
  const std::string name = dir.file("position.dat");
  TBaseFile* file = nullptr;
  std::int32_t handle = engine.CreateFile(name, false, false, false, file);
  ASSERT_GT(handle, 0);
  ASSERT_EQ(file->Write(handle, "0123456789", 10), 10);
  char got[8] = {};
  EXPECT_EQ(file->Seek(handle, 0, 2), 2);
  EXPECT_EQ(file->Read(handle, got, 3), 3);
  EXPECT_EQ(std::string(got, 3), "234");
  EXPECT_EQ(file->Seek(handle, 1, 0), 5) << "the position moved by the read";
  // The read ended at 5, so "ab" replaces "56" and the file holds 01234ab789. A write at the
  // system's own pointer would land elsewhere.
  EXPECT_EQ(file->Write(handle, "ab", 2), 2) << "writes where the read stopped";
  EXPECT_EQ(file->Read(handle, got, 2), 2);
  EXPECT_EQ(std::string(got, 2), "78");
  // Two more bytes were read from 7, so the position is 9, and 9 - 4 = 5.
  EXPECT_EQ(file->Seek(handle, 1, -4), 5);
  EXPECT_EQ(file->Read(handle, got, 3), 3);
  EXPECT_EQ(std::string(got, 3), "ab7");
  EXPECT_EQ(file->Seek(handle, 0, 3), 3);
  EXPECT_EQ(file->GetSize(), 10);
  EXPECT_EQ(file->Read(handle, got, 2), 0) << "finding the size leaves the position at the end";
  EXPECT_EQ(file->Seek(handle, 0, 8), 8);
  EXPECT_EQ(file->Read(handle, got, 5), 2) << "a read stops at the end";
  // The short read stopped at 10, the end of the file, so this cut removes nothing. The one at 4
  // leaves "0123".
  EXPECT_EQ(file->Write(handle, nullptr, 0), 0);
  EXPECT_EQ(file->Seek(handle, 0, 4), 4);
  EXPECT_EQ(file->Write(handle, nullptr, 0), 0) << "a truncation at a noted position";
  EXPECT_LT(file->Seek(handle, 0, -1), 0);
  EXPECT_EQ(engine.CloseFile(file, false, handle), 0);
  EXPECT_EQ(ReadDiskFile(name), "0123");
}

// A read at an offset reads what a move there and a read do, and leaves the
// position where they leave it, on disk and in memory alike.
TEST_F(PhysicalFiles, AReadAtAnOffsetLeavesThePositionAfterIt) {
  // Each case starts from wherever the one before ended. The last offset, 12, lies past the 10
  // bytes: nothing is read, yet the position still becomes 12.
  const struct {
    std::int64_t offset;
    std::int32_t count;
    const char* bytes;
    std::int64_t after;
  } cases[] = {{2, 3, "234", 5}, {0, 10, "0123456789", 10}, {8, 5, "89", 10}, {12, 2, "", 12}};
  for (const bool inMemory : {false, true}) {
    const std::string name = dir.file(inMemory ? "memory.dat" : "disk.dat");
    TBaseFile* file = nullptr;
    const std::int32_t handle = engine.CreateFile(name, inMemory, false, false, file);
    ASSERT_GT(handle, 0);
    ASSERT_EQ(file->Write(handle, "0123456789", 10), 10);
    for (const auto& c : cases) {
      char got[16] = {};
      const std::int32_t n = file->ReadAt(handle, c.offset, got, c.count);
      // A failed read returns a negative count, which must not become a huge string length.
      EXPECT_EQ(std::string(got, std::size_t(std::max(n, 0))), c.bytes) << inMemory << " at " << c.offset;
      EXPECT_EQ(file->Seek(handle, 1, 0), c.after) << inMemory << " at " << c.offset;
    }
    // Even a read of no bytes moves the position, here to 1. That is why the write below replaces
    // "12" and the file begins with "0ab3".
    EXPECT_EQ(file->ReadAt(handle, 1, nullptr, 0), 0);
    EXPECT_EQ(file->Write(handle, "ab", 2), 2) << "writes where the read stopped";
    char got[4] = {};
    EXPECT_EQ(file->ReadAt(handle, 0, got, 4), 4);
    EXPECT_EQ(std::string(got, 4), "0ab3");
    EXPECT_EQ(engine.CloseFile(file, inMemory, handle), 0);
  }
}

TEST_F(PhysicalFiles, OpensOfOneNameShareTheFile) {
  const std::string name = dir.file("t.dat");
  WriteDiskFile(name, "0123456789");
  TBaseFile *first = nullptr, *second = nullptr;
  std::int32_t a = engine.OpenFile(name, false, false, false, false, readOnly, attribute, first);
  std::int32_t b = engine.OpenFile(name, false, false, false, false, readOnly, attribute, second);
  ASSERT_GT(a, 0);
  // Each open gets its own handle, although both share one file object.
  ASSERT_GT(b, a);
  EXPECT_EQ(first, second);
  EXPECT_EQ(engine.DeleteFile(name, false), -11013) << "deleting an open file is refused";
  EXPECT_EQ(engine.RenameFile(name, false, dir.file("u.dat")), -11013);
  TBaseFile* other = nullptr;
  // The third argument asks for exclusive use, which is refused while other handles are open.
  EXPECT_EQ(engine.OpenFile(name, false, true, false, false, readOnly, attribute, other), -11013);

  EXPECT_EQ(engine.CloseFile(first, false, a), 0);
  EXPECT_EQ(engine.Files(false).Count(), 1u) << "still open through the second handle";
  char c = 0;
  // The object must outlive the first close, because the second handle still reads through it.
  // After the last close it is dropped and neither pointer may be used.
  first->Seek(b, 0, 4);
  EXPECT_EQ(first->Read(b, &c, 1), 1);
  EXPECT_EQ(c, '4');
  EXPECT_EQ(engine.CloseFile(second, false, b), 0);
  EXPECT_EQ(engine.Files(false).Count(), 0u);
  EXPECT_EQ(engine.DeleteFile(name, false), 0);
}

// Names that differ only in case are two files on disk: each open reaches
// its own.
TEST_F(PhysicalFiles, NamesDifferingInCaseAreSeparateFiles) {
  // This needs a file system that tells case apart; otherwise the second write would replace the
  // first text.
  const std::string upper = dir.file("Backup.bin");
  const std::string lower = dir.file("backup.bin");
  WriteDiskFile(upper, "upper");
  WriteDiskFile(lower, "lower");
  TBaseFile *first = nullptr, *second = nullptr;
  std::int32_t a = engine.OpenFile(upper, false, false, false, false, readOnly, attribute, first);
  std::int32_t b = engine.OpenFile(lower, false, false, false, false, readOnly, attribute, second);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(engine.Files(false).Count(), 2u);
  char text[5] = {};
  second->Seek(b, 0, 0);
  EXPECT_EQ(second->Read(b, text, 5), 5);
  EXPECT_EQ(std::string(text, 5), "lower");
  EXPECT_EQ(engine.DeleteFile(lower, false), -11013) << "the lower-case file is open itself";
  EXPECT_EQ(engine.CloseFile(second, false, b), 0);
  EXPECT_EQ(engine.DeleteFile(lower, false), 0) << "the other file's open does not hold it";
  EXPECT_EQ(ReadDiskFile(upper), "upper");
  EXPECT_EQ(engine.CloseFile(first, false, a), 0);
}

TEST_F(PhysicalFiles, AReadOnlyFileOpensForReading) {
  const std::string name = dir.file("locked.dat");
  WriteDiskFile(name, "data");
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  TBaseFile* file = nullptr;
  // Starts out false, so a true value afterwards can only come from the open.
  readOnly = false;
  std::int32_t handle = engine.OpenFile(name, false, false, false, false, readOnly, attribute, file);
  ASSERT_GT(handle, 0);
  EXPECT_TRUE(readOnly);
  EXPECT_TRUE(attribute);
  // Whoever may write the file still gets a handle that refuses writes.
  file->Seek(handle, 0, 0);
  // The refusal must come from the handle itself, since a privileged user could write to the file
  // despite its 0444 mode.
  EXPECT_LT(file->Write(handle, "XXXX", 4), 0);
  EXPECT_EQ(engine.CloseFile(file, false, handle), 0);
  chmod(name.c_str(), 0644);
  EXPECT_EQ(ReadDiskFile(name), "data");
  // Writable again, the next open is a writable one.
  readOnly = false;
  handle = engine.OpenFile(name, false, false, false, false, readOnly, attribute, file);
  ASSERT_GT(handle, 0);
  EXPECT_FALSE(readOnly);
  EXPECT_FALSE(attribute);
  EXPECT_EQ(engine.CloseFile(file, false, handle), 0);
}

TEST_F(PhysicalFiles, UniqueNamesSkipTakenOnes) {
  // The name is a prefix, a counter and the extension. Cutting the last five characters, "0.tmp",
  // leaves the prefix, which has to be the same in later calls for the checks below to hold.
  const std::string first = engine.MakeUniqueFileName(dir.path().string(), ".tmp", false);
  ASSERT_EQ(first.substr(first.size() - 5), "0.tmp");
  const std::string prefix = first.substr(0, first.size() - 5);
  EXPECT_EQ(prefix.substr(0, dir.path().string().size() + 1), dir.path().string() + "/");
  WriteDiskFile(prefix + "0.tmp", "");
  WriteDiskFile(prefix + "1.tmp", "");
  EXPECT_EQ(engine.MakeUniqueFileName(dir.path().string(), ".tmp", false), prefix + "2.tmp");
  TBaseFile* file = nullptr;
  // Only counter 0 is taken in memory, so the next free name there is 1, although the disk folder
  // already has both 0 and 1.
  std::int32_t handle = engine.CreateFile("Memory/" + prefix.substr(prefix.rfind('/') + 1) + "0.tmp", true, false, false, file);
  EXPECT_EQ(engine.MakeUniqueFileName("Memory", ".tmp", true), "Memory/" + prefix.substr(prefix.rfind('/') + 1) + "1.tmp");
  engine.CloseFile(file, true, handle);
}

TEST_F(PhysicalFiles, CopiesOnDiskReplaceTheWholeTarget) {
  const std::string source = dir.file("a.dat"), copy = dir.file("a.dbk"), target = dir.file("b.dat");
  WriteDiskFile(source, std::string(100000, 'a') + "end");
  // Longer than the source on purpose: if the restore did not cut the target, old x bytes would
  // remain after the 100003 copied ones.
  WriteDiskFile(target, std::string(300000, 'x'));
  TBaseFile* file = nullptr;
  std::int32_t handle = engine.OpenFile(source, false, false, false, false, readOnly, attribute, file);
  ASSERT_EQ(engine.CopyToFile(file, handle, 0, nullptr, 6, copy, false), 0);
  engine.CloseFile(file, false, handle);
  // 100003 bytes of nearly uniform text shrink below 2000, so the copy is stored compressed, not
  // byte for byte.
  EXPECT_LT(ReadDiskFile(copy).size(), 2000u);
  handle = engine.OpenFile(target, false, true, false, false, readOnly, attribute, file);
  ASSERT_EQ(engine.CopyFromFile(file, handle, 0, nullptr, copy, false), 0);
  // A missing copy must fail before the target is touched; the comparison below would show any
  // damage.
  EXPECT_EQ(engine.CopyFromFile(file, handle, 0, nullptr, dir.file("none.dbk"), false), -11010);
  engine.CloseFile(file, false, handle);
  EXPECT_EQ(ReadDiskFile(target), ReadDiskFile(source));
  // Deleting an open file would give -11013, so 0 shows that neither copy call kept the file open.
  EXPECT_EQ(engine.DeleteFile(copy, false), 0) << "the copy was left without handles";
}

}  // namespace
