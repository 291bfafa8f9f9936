/*
 * Tests the file layer on real files in temporary folders: opening, reading and writing, range
 * locks, sharing between handles and processes, renaming, listing, and finding names without
 * regard to case. A failing call gives a negative value or false, and LastOSErrorCode then holds
 * the reason as an engine code, read right after the call. Most lock tests open one file twice in
 * the same process, because a lock must hold between handles as well; a separate test forks to
 * check it between processes. Files are prepared and measured through the standard library and the
 * system, so a fault in the tested layer cannot hide itself.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/OSFiles.h"
#include "testsupport/TempDir.h"

namespace {

using qvt::test::TempDir;

// The stream is a temporary that closes at the end of the statement, so the content is in the file
// before the next call opens it.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Asks the system by name, also while handles are open; -1 means that the file cannot be examined.
std::int64_t SizeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

constexpr std::uint64_t kFarOffset = 0x7FFFFFFFFFFFFFFEull;  // the top of the lock regions

TEST(OSFiles, MissingFilesMapToNotFound) {
  TempDir dir;
  EXPECT_LT(OpenOSFile(dir.file("missing.dat"), false, false, false, false), 0);
  EXPECT_EQ(LastOSErrorCode(), LORNEX_OSENOENT);
  // The state has three answers: -1 for a file that is not there, 1 for read-only and 0 for
  // writable.
  EXPECT_EQ(FileReadOnlyState(dir.file("missing.dat")), -1);
  EXPECT_EQ(LastOSErrorCode(), LORNEX_OSENOENT);
  EXPECT_LT(OpenOSFile(dir.file("no/such/file.dat"), true, false, false, false), 0);
  EXPECT_EQ(LastOSErrorCode(), LORNEX_OSENOENT);
}

TEST(OSFiles, ErrorsMapToEngineCodes) {
  struct Case {
    int error;
    std::uint16_t code;
  };
  // Several system errors share a code: a missing file and a path that leads through a plain file
  // both count as not found, while denied access, a busy file and an existing one all give 11013.
  const Case cases[] = {{ENOENT, 11010}, {ENOTDIR, 11010}, {EMFILE, 11012}, {EACCES, 11013},
                        {EBUSY, 11013},  {EEXIST, 11013},  {EBADF, 11014},  {ENOMEM, 11016},
                        {ENODEV, 11023}, {EXDEV, 11025},   {EIO, 11047},    {EAGAIN, 11047}};
  for (const auto& c : cases) EXPECT_EQ(OSErrorToEngineCode(c.error), c.code) << c.error;
}

TEST(OSFiles, CreatedFilesAreReadWrittenSeekedAndTruncated) {
  TempDir dir;
  std::string name = dir.file("t.dat");
  WriteFile(name, "old content that is longer");
  std::int32_t handle = CreateOSFile(name, false, false);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(SizeOf(name), 0);  // created anew
  EXPECT_EQ(WriteOSFile(handle, "0123456789", 10), 10);
  EXPECT_EQ(SeekOSFile(handle, soBeginning, 2), 2);
  char buffer[16] = {};
  EXPECT_EQ(ReadOSFile(handle, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "234");
  // The read moved the position from 2 to 5, and one further is 6.
  EXPECT_EQ(SeekOSFile(handle, soCurrent, 1), 6);
  EXPECT_EQ(SeekOSFile(handle, soEnd, -2), 8);
  // Two bytes lie between position 8 and the end at 10, though 16 are asked for.
  EXPECT_EQ(ReadOSFile(handle, buffer, 16), 2);  // short at the end
  EXPECT_EQ(SeekOSFile(handle, soBeginning, 4), 4);
  // Cuts the file at the current position, 4, leaving "0123".
  EXPECT_TRUE(TruncateOSFile(handle));
  EXPECT_TRUE(StartFlushOSFile(handle));
  EXPECT_TRUE(FlushOSFile(handle));
  EXPECT_EQ(SizeOf(name), 4);
  EXPECT_EQ(SeekOSFile(handle, soBeginning, -1), -1);
  // Writes and reads at an offset leave the position where it was.
  EXPECT_EQ(WriteOSFileAt(handle, 6, "ab", 2), 2);
  // The refused seek to -1 did not move the position either.
  EXPECT_EQ(SeekOSFile(handle, soCurrent, 0), 4);
  EXPECT_EQ(ReadOSFileAt(handle, 4, buffer, 16), 4);
  // Writing at 6 in a file of 4 bytes leaves 4 and 5 unwritten, and they read as zeros. The length
  // is given because the literal begins with null characters, where a plain C string would end.
  EXPECT_EQ(std::string(buffer, 4), std::string("\0\0ab", 4));
  EXPECT_EQ(WriteOSFileAt(handle, -1, "x", 1), -1);
  EXPECT_TRUE(CloseOSFile(handle));
  EXPECT_FALSE(CloseOSFile(handle));
  EXPECT_FALSE(StartFlushOSFile(handle));
}

// The second argument marks a temporary file. An ordinary creation empties a file that exists; a
// temporary one refuses the name, be it a file or a link.
TEST(OSFiles, ATemporaryFileIsAlwaysNewAndFollowsNoLink) {
  TempDir dir;
  const std::string target = dir.file("victim.dat"), planted = dir.file("planted.tmp");
  WriteFile(target, "keep me");
  ASSERT_EQ(symlink(target.c_str(), planted.c_str()), 0);
  EXPECT_LT(CreateOSFile(planted, true, false), 0);
  EXPECT_EQ(LastOSErrorCode(), 11013);
  // "keep me" has 7 bytes, so the file behind the link was neither emptied nor written.
  EXPECT_EQ(SizeOf(target), 7);
  WriteFile(dir.file("left.tmp"), "stale");
  EXPECT_LT(CreateOSFile(dir.file("left.tmp"), true, false), 0);
  const std::int32_t fresh = CreateOSFile(dir.file("fresh.tmp"), true, false);
  ASSERT_GE(fresh, 0);
  EXPECT_TRUE(CloseOSFile(fresh));
}

TEST(OSFiles, ReadOnlyHandlesRefuseWrites) {
  TempDir dir;
  std::string name = dir.file("r.dat");
  WriteFile(name, "abc");
  std::int32_t handle = OpenOSFile(name, true, false, false, false);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(WriteOSFile(handle, "x", 1), -1);
  EXPECT_EQ(LastOSErrorCode(), LORNEX_OSEACCES);
  EXPECT_EQ(WriteOSFileAt(handle, 0, "x", 1), -1);
  EXPECT_FALSE(TruncateOSFile(handle));
  // A handle that may not write can still lock a range.
  EXPECT_TRUE(LockFileRange(handle, 100, 1));
  CloseOSFile(handle);

  chmod(name.c_str(), 0444);
  EXPECT_EQ(FileReadOnlyState(name), 1);
  // The superuser passes over permission bits, so the refusal can be checked only for other users.
  if (geteuid() != 0) {
    EXPECT_LT(OpenOSFile(name, false, false, false, false), 0);
    EXPECT_EQ(LastOSErrorCode(), LORNEX_OSEACCES);
  }
  handle = OpenOSFile(name, true, false, false, false);
  ASSERT_GE(handle, 0);
  // The temporary string lives until the call has returned; only the count matters here.
  EXPECT_EQ(ReadOSFile(handle, std::string(3, ' ').data(), 3), 3);
  CloseOSFile(handle);
  chmod(name.c_str(), 0644);
  EXPECT_EQ(FileReadOnlyState(name), 0);
}

// UnlockFileRun releases neighbouring single-byte locks in one call, all or none. If any byte of
// the run is not held by this handle as a single byte, the call fails and the others stay locked.
TEST(OSFiles, ARunOfSingleByteLocksIsReleasedOnlyWhole) {
  TempDir dir;
  std::string name = dir.file("run.dat");
  WriteFile(name, "x");
  std::int32_t first = OpenOSFile(name, false, false, false, false);
  std::int32_t second = OpenOSFile(name, false, false, false, false);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  for (std::uint64_t b = 500; b < 505; ++b) ASSERT_TRUE(LockFileRange(first, b, 1));
  ASSERT_TRUE(LockFileRange(first, 506, 2));

  EXPECT_FALSE(UnlockFileRun(first, 503, 4));   // 505 is not held
  EXPECT_FALSE(UnlockFileRun(first, 506, 2));   // held as one range of two
  EXPECT_FALSE(UnlockFileRun(second, 500, 5));  // held through the other handle
  EXPECT_FALSE(LockFileRange(second, 503, 1));  // nothing was released

  EXPECT_TRUE(UnlockFileRun(first, 500, 5));
  EXPECT_FALSE(UnlockFileRange(first, 502, 1));  // gone from the bookkeeping too
  // Locking 500-504 as one range through the other handle succeeds only if the system has let go
  // of all five bytes.
  EXPECT_TRUE(LockFileRange(second, 500, 5));    // and from the system
  EXPECT_FALSE(LockFileRange(second, 506, 1));   // the other range stays
  EXPECT_TRUE(UnlockFileRange(first, 506, 2));
  EXPECT_TRUE(CloseOSFile(first));
  EXPECT_TRUE(CloseOSFile(second));
}

// LockFileRangeOver replaces the handle's own single-byte locks with one range and needs their
// exact number. UnlockFileRangeKeeping gives that range back and leaves the listed bytes held as
// single ones.
TEST(OSFiles, RangeTakenOverTheHandlesOwnBytesIsGivenBackButForTheKeptOnes) {
  TempDir dir;
  std::string name = dir.file("over.dat");
  WriteFile(name, "x");
  std::int32_t first = OpenOSFile(name, false, false, false, false);
  std::int32_t second = OpenOSFile(name, false, false, false, false);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  for (std::uint64_t b : {100, 102, 103, 150}) ASSERT_TRUE(LockFileRange(first, b, 1));
  // Byte 199 is the last of the range 100-199 asked for next, so that attempt meets a foreign lock
  // at its far end.
  ASSERT_TRUE(LockFileRange(second, 199, 1));
  EXPECT_FALSE(LockFileRangeOver(first, 100, 100, 4)) << "the other handle holds 199";
  EXPECT_TRUE(LockFileRange(second, 101, 1)) << "a refused range took nothing";
  EXPECT_TRUE(UnlockFileRange(second, 101, 1));
  EXPECT_TRUE(UnlockFileRange(second, 199, 1));
  EXPECT_FALSE(LockFileRangeOver(first, 100, 100, 3)) << "four bytes are held there, not three";
  // Range 103-112 holds one single byte, as the count says, but the run it belongs to begins
  // before the range.
  EXPECT_FALSE(LockFileRangeOver(first, 103, 10, 1)) << "the run 102-103 reaches into it";

  ASSERT_TRUE(LockFileRangeOver(first, 100, 100, 4));
  EXPECT_FALSE(LockFileRange(second, 120, 1)) << "a byte no one locked on its own";
  EXPECT_FALSE(LockFileRange(first, 120, 1)) << "held through the handle already";
  EXPECT_FALSE(UnlockFileRange(first, 102, 1)) << "no longer a byte of its own";
  // The neighbour must not merge with the range: the next call, with start 99, is refused.
  ASSERT_TRUE(LockFileRange(first, 99, 1));  // a single byte just below the range
  EXPECT_FALSE(UnlockFileRangeKeeping(first, 100, 99, {})) << "not the range held";
  EXPECT_FALSE(UnlockFileRangeKeeping(first, 100, 100, {150, 102})) << "kept bytes out of order";
  EXPECT_FALSE(UnlockFileRangeKeeping(first, 100, 100, {100, 200})) << "a kept byte outside";
  // Kept bytes need not have been single locks before: 199 was not. Byte 150 was one, but is not
  // listed and so becomes free.
  ASSERT_TRUE(UnlockFileRangeKeeping(first, 100, 100, {100, 102, 103, 199}));
  for (std::uint64_t b : {101, 104, 120, 150, 198}) EXPECT_TRUE(LockFileRange(second, b, 1)) << b;
  for (std::uint64_t b : {99, 100, 102, 103, 199}) EXPECT_FALSE(LockFileRange(second, b, 1)) << b;
  // The kept bytes are single bytes again, in runs: 99-100 and 102-103.
  EXPECT_TRUE(UnlockFileRun(first, 99, 2));
  EXPECT_TRUE(UnlockFileRun(first, 102, 2));
  EXPECT_TRUE(UnlockFileRange(first, 199, 1));
  // The other handle gets both bytes at once, so the release of 99-100 has reached the system.
  EXPECT_TRUE(LockFileRange(second, 99, 2));
  EXPECT_TRUE(CloseOSFile(first));
  EXPECT_TRUE(CloseOSFile(second));
}

TEST(OSFiles, SingleByteLocksTakenInAnyOrderAreReleasedOneByOneOrInRuns) {
  TempDir dir;
  std::string name = dir.file("records.dat");
  WriteFile(name, "x");
  std::int32_t first = OpenOSFile(name, false, false, false, false);
  std::int32_t second = OpenOSFile(name, false, false, false, false);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  // Record locks go downwards from a base; one lock in the middle comes last.
  for (std::uint64_t b = 109; b > 100; --b) {
    // Leaving out 104 makes two runs, 105-109 and 101-103, which the late lock then joins into
    // 101-109.
    if (b != 104) {
      ASSERT_TRUE(LockFileRange(first, b, 1));
    }
  }
  ASSERT_TRUE(LockFileRange(first, 104, 1));
  EXPECT_FALSE(LockFileRange(first, 104, 1));
  EXPECT_FALSE(UnlockFileRange(first, 101, 9));  // single bytes, not one range

  // Takes 103-105 out of the middle, so that 101-102 and 106-109 remain as separate runs.
  EXPECT_TRUE(UnlockFileRun(first, 103, 3));
  EXPECT_TRUE(LockFileRange(second, 104, 1));  // released in the system
  EXPECT_FALSE(UnlockFileRange(first, 105, 1));
  // Byte 102 is still held, but 103 is not, so the call fails and must leave 102 locked; the
  // release of 101-102 below relies on that.
  EXPECT_FALSE(UnlockFileRun(first, 102, 2));  // 103 went with the run
  // Splits 106-109 into the lone byte 106 and the run 108-109.
  EXPECT_TRUE(UnlockFileRange(first, 107, 1));
  EXPECT_FALSE(LockFileRange(second, 106, 1));  // its neighbours stay held
  EXPECT_FALSE(LockFileRange(second, 108, 1));
  EXPECT_TRUE(UnlockFileRun(first, 101, 2));
  EXPECT_TRUE(UnlockFileRange(first, 106, 1));
  EXPECT_TRUE(UnlockFileRun(first, 108, 2));
  EXPECT_TRUE(LockFileRange(second, 101, 3));
  // Together with 104, taken earlier, and 101-103, this covers the whole stretch, so nothing of
  // the first handle's locks is left over.
  EXPECT_TRUE(LockFileRange(second, 105, 5));
  EXPECT_TRUE(CloseOSFile(first));
  EXPECT_TRUE(CloseOSFile(second));
}

// A lone byte given back and another locked next take their places right,
// alone or beside a run.
TEST(OSFiles, ALoneByteGivenBackAndAnotherLockedAreHeldWhereTheyAre) {
  TempDir dir;
  std::string name = dir.file("records.dat");
  WriteFile(name, "x");
  std::int32_t first = OpenOSFile(name, false, false, false, false);
  std::int32_t second = OpenOSFile(name, false, false, false, false);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  ASSERT_TRUE(LockFileRange(first, 50, 1));
  ASSERT_TRUE(UnlockFileRange(first, 50, 1));
  // With 50 given back, the only lock held through this handle is at 70. The checks that follow
  // make sure that the old place is forgotten and the new one known, both by the handle and by the
  // system.
  ASSERT_TRUE(LockFileRange(first, 70, 1));
  EXPECT_FALSE(LockFileRange(first, 70, 1));
  EXPECT_FALSE(UnlockFileRange(first, 50, 1));
  EXPECT_TRUE(LockFileRange(second, 50, 1));
  EXPECT_FALSE(LockFileRange(second, 70, 1));
  ASSERT_TRUE(LockFileRange(first, 71, 1));  // joins the run of 70
  // Removes the front of the run 70-71, so that 71 must remain as the byte held.
  ASSERT_TRUE(UnlockFileRange(first, 70, 1));
  ASSERT_TRUE(LockFileRange(first, 90, 1));
  ASSERT_TRUE(UnlockFileRange(first, 71, 1));
  // Both bytes are free although they were given back separately, with a lock at 90 taken in
  // between.
  EXPECT_TRUE(LockFileRange(second, 70, 2));
  EXPECT_FALSE(LockFileRange(second, 90, 1));
  EXPECT_FALSE(UnlockFileRange(first, 71, 1));
  EXPECT_TRUE(UnlockFileRange(first, 90, 1));
  EXPECT_TRUE(LockFileRange(second, 90, 1));
  EXPECT_TRUE(CloseOSFile(first));
  EXPECT_TRUE(CloseOSFile(second));
}

TEST(OSFiles, ARangeIsLockedOnceThroughAnyHandle) {
  TempDir dir;
  std::string name = dir.file("lock.dat");
  WriteFile(name, "x");
  std::int32_t first = OpenOSFile(name, false, false, false, false);
  std::int32_t second = OpenOSFile(name, false, false, false, false);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);

  EXPECT_TRUE(LockFileRange(first, 1000, 10));
  EXPECT_FALSE(LockFileRange(first, 1000, 10));  // the same handle again
  EXPECT_FALSE(LockFileRange(first, 1005, 1));   // a byte of the range
  EXPECT_FALSE(LockFileRange(second, 1009, 5));  // another handle of this process
  EXPECT_TRUE(LockFileRange(second, 1010, 5));   // the next bytes are free
  EXPECT_FALSE(UnlockFileRange(first, 1000, 5)); // only the exact range unlocks
  // The range is held, but through the other handle, and a handle can release only its own.
  EXPECT_FALSE(UnlockFileRange(second, 1000, 10));
  EXPECT_TRUE(UnlockFileRange(first, 1000, 10));
  EXPECT_FALSE(UnlockFileRange(first, 1000, 10));
  EXPECT_TRUE(LockFileRange(second, 1000, 10));

  // Closing one handle keeps the other's locks.
  std::int32_t third = OpenOSFile(name, false, false, false, false);
  ASSERT_GE(third, 0);
  EXPECT_TRUE(CloseOSFile(first));
  // The range at 1000 now belongs to the second handle. Classic POSIX record locks are all dropped
  // when a process closes any descriptor of the file, so this checks that closing the first handle
  // has no such effect.
  EXPECT_FALSE(LockFileRange(third, 1000, 1));
  EXPECT_TRUE(CloseOSFile(second));
  EXPECT_TRUE(LockFileRange(third, 1000, 1));
  EXPECT_FALSE(LockFileRange(third, 0, 0));  // an empty range
  CloseOSFile(third);
}

TEST(OSFiles, LocksFarBeyondTheEndLeaveTheSizeAlone) {
  TempDir dir;
  std::string name = dir.file("far.dat");
  WriteFile(name, "12345");
  std::int32_t a = OpenOSFile(name, false, false, false, false);
  std::int32_t b = OpenOSFile(name, false, false, false, false);
  // Covers 0xFFFF bytes up to and including kFarOffset - 1; kFarOffset itself stays free.
  EXPECT_TRUE(LockFileRange(a, kFarOffset - 0xFFFF, 0xFFFF));
  EXPECT_TRUE(LockFileRange(a, 0x7FFFFFFFFFFFFFFFull, 1));  // the very last byte
  // Offsets are signed 64-bit values in the system, and the second byte of this range would lie
  // past the largest one.
  EXPECT_FALSE(LockFileRange(a, 0x7FFFFFFFFFFFFFFFull, 2)); // past the largest offset
  // This is the last byte of the first range, so the lock must hold right up to its end.
  EXPECT_FALSE(LockFileRange(b, kFarOffset - 1, 1));
  EXPECT_TRUE(LockFileRange(b, 0xFFFFFFFFull, 1));
  EXPECT_EQ(SizeOf(name), 5);
  CloseOSFile(a);
  CloseOSFile(b);
  EXPECT_EQ(SizeOf(name), 5);
}

// Runs child in a new process and returns its exit code.
int InChild(const std::function<int()>& child) {
  pid_t pid = fork();
  // _exit ends the child at once. A normal return would let it run the rest of the tests as a
  // second test process and destroy the temporary folder the parent still uses.
  if (pid == 0) _exit(child());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which cannot be taken for the success code 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OSFiles, TwoProcessesRefuseEachOthersRanges) {
  TempDir dir;
  std::string name = dir.file("shared.dat");
  WriteFile(name, "x");
  std::int32_t mine = OpenOSFile(name, false, false, false, false);
  ASSERT_TRUE(LockFileRange(mine, kFarOffset - 7, 1));

  // The child cannot take the parent's byte, but takes its neighbour.
  EXPECT_EQ(InChild([&] {
              // The child opens the file itself, so it tests locks between processes and not an
              // inherited handle. Different exit codes tell which step failed.
              std::int32_t h = OpenOSFile(name, false, false, false, false);
              if (h < 0) return 10;
              if (LockFileRange(h, kFarOffset - 7, 1)) return 11;
              if (!LockFileRange(h, kFarOffset - 8, 1)) return 12;
              return 0;
            }),
            0);

  // A lock the child holds keeps the parent out until the child ends.
  int toParent[2], toChild[2];
  // One pipe for each direction replaces waiting by time: the child reports once it has tried its
  // lock, then holds on until the parent has made its check.
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t pid = fork();
  if (pid == 0) {
    std::int32_t h = OpenOSFile(name, false, false, false, false);
    char c = LockFileRange(h, 5000, 100) ? 'L' : 'F';
    if (write(toParent[1], &c, 1) != 1) _exit(2);
    if (read(toChild[0], &c, 1) != 1) _exit(3);
    // The child ends without unlocking or closing, so its lock goes with the process.
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has tried its lock; checking earlier could find the range still free.
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  EXPECT_EQ(c, 'L');
  // Byte 5050 lies inside the child's range 5000-5099.
  EXPECT_FALSE(LockFileRange(mine, 5050, 1));
  ASSERT_EQ(write(toChild[1], "x", 1), 1);
  int status = 0;
  // The lock is sure to be gone only when the child has ended, so the wait must come before the
  // next check.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(LockFileRange(mine, 5050, 1));
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
  CloseOSFile(mine);
}

TEST(OSFiles, ExclusiveOpensShareWithNoOne) {
  TempDir dir;
  std::string name = dir.file("x.dat");
  WriteFile(name, "x");
  std::int32_t exclusive = OpenOSFile(name, false, true, false, false);
  ASSERT_GE(exclusive, 0);
  // Even a read-only open is refused while the exclusive handle exists.
  EXPECT_LT(OpenOSFile(name, true, false, false, false), 0);
  EXPECT_EQ(LastOSErrorCode(), LORNEX_OSEACCES);
  // Creating would empty a file that someone has open, so it is refused as well.
  EXPECT_LT(CreateOSFile(name, false, false), 0);
  // The child gives 0 when its open is refused, which shows that the exclusion reaches other
  // processes.
  EXPECT_EQ(InChild([&] { return OpenOSFile(name, false, false, false, false) < 0 ? 0 : 1; }), 0);
  CloseOSFile(exclusive);

  std::int32_t shared = OpenOSFile(name, false, false, false, false);
  std::int32_t reader = OpenOSFile(name, true, false, false, false);
  EXPECT_GE(shared, 0);
  EXPECT_GE(reader, 0);
  // The rule works the other way round too: handles that share with each other still keep an
  // exclusive open out.
  EXPECT_LT(OpenOSFile(name, false, true, false, false), 0);
  CloseOSFile(shared);
  CloseOSFile(reader);
  EXPECT_GE(exclusive = OpenOSFile(name, false, true, false, false), 0);
  CloseOSFile(exclusive);
}

TEST(OSFiles, OpenFilesAreNeitherDeletedNorRenamed) {
  TempDir dir;
  std::string name = dir.file("a.dat");
  WriteFile(name, "x");
  // A read-only handle is enough to block both deleting and renaming.
  std::int32_t handle = OpenOSFile(name, true, false, false, false);
  EXPECT_FALSE(DeleteOSFile(name));
  EXPECT_EQ(LastOSErrorCode(), LORNEX_OSEACCES);
  EXPECT_FALSE(RenameOSFile(name, dir.file("b.dat")));
  CloseOSFile(handle);

  WriteFile(dir.file("c.dat"), "y");
  // The system's own rename would silently replace an existing target; this layer refuses, with
  // the same code as for denied access.
  EXPECT_FALSE(RenameOSFile(name, dir.file("c.dat")));  // the new name exists
  EXPECT_EQ(LastOSErrorCode(), LORNEX_OSEACCES);
  EXPECT_TRUE(RenameOSFile(name, dir.file("b.dat")));
  EXPECT_FALSE(FileExistsOf(name));
  EXPECT_TRUE(DeleteOSFile(dir.file("b.dat")));
  EXPECT_FALSE(DeleteOSFile(dir.file("b.dat")));
  EXPECT_EQ(LastOSErrorCode(), LORNEX_OSENOENT);
}

TEST(OSFiles, FoldersHaveNoAge) {
  TempDir dir;
  EXPECT_EQ(FileAgeOf(dir.path().string()), -1);
  EXPECT_FALSE(FileExistsOf(dir.path().string()));
  // The system lets a folder be opened for reading, so the layer has to turn it away itself.
  EXPECT_LT(OpenOSFile(dir.path().string(), true, false, false, false), 0);
  std::string name = dir.file("f.dat");
  WriteFile(name, "x");
  std::int32_t age = FileAgeOf(name);
  ASSERT_NE(age, -1);
  time_t now = time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  // The age packs a date with the year, counted from 1980, in the bits from 25 up: 2024 gives 44.
  // tm_year counts from 1900, hence the conversion.
  EXPECT_EQ(std::uint32_t(age) >> 25, std::uint32_t(local.tm_year + 1900 - 1980));
  EXPECT_TRUE(FileExistsOf(name));
}

TEST(OSFiles, ListsMatchingFilesWithOrWithoutExtensions) {
  TempDir dir;
  for (const char* n : {"members.dat", "Groups.DAT", "members.idx", "noext", "two.dots.dat"}) WriteFile(dir.file(n), "x");
  // The folder's name matches the pattern, but folders must not appear in the list.
  mkdir(dir.file("folder.dat").c_str(), 0700);
  std::vector<std::string> list{"stale"};
  ListFiles(list, dir.file("*.dat"), true);
  // Patterns match without regard to case, so Groups.DAT is found. The list comes sorted by byte
  // value, where capitals precede small letters, and the stale entry is gone.
  EXPECT_EQ(list, (std::vector<std::string>{"Groups.DAT", "members.dat", "two.dots.dat"}));
  ListFiles(list, dir.file("*.dat"), false);
  // Only the last extension is cut off: two.dots.dat becomes two.dots.
  EXPECT_EQ(list, (std::vector<std::string>{"Groups", "members", "two.dots"}));
  // A backslash also separates the folder from the pattern.
  ListFiles(list, dir.path().string() + "\\*", false);
  // members.dat and members.idx give the same name without extension, and both entries stay.
  EXPECT_EQ(list, (std::vector<std::string>{"Groups", "members", "members", "noext", "two.dots"}));
  ListFiles(list, dir.file("m?mbers.*"), true);
  EXPECT_EQ(list, (std::vector<std::string>{"members.dat", "members.idx"}));
  // A folder that does not exist gives an empty list and clears what was there before.
  ListFiles(list, dir.file("nothing/*"), true);
  EXPECT_TRUE(list.empty());

  // A folder whose entries take many reads of the system's list: every one
  // is found, the last as the first, and the case of its spelling resolved.
  TempDir many;
  std::vector<std::string> names;
  for (int i = 0; i < 700; ++i) {
    char name[96];
    // Four digits with leading zeros make the sorted order equal to the order of creation, so the
    // list can be compared with the names as they are.
    std::snprintf(name, sizeof name, "Table_%04d_with_a_name_long_enough_to_fill_the_read_blocks_sooner.dat", i);
    names.push_back(name);
    WriteFile(many.file(name), "x");
  }
  ListFiles(list, many.file("*.dat"), true);
  EXPECT_EQ(list, names);
  EXPECT_EQ(ResolveFileNameCase(many.file("TABLE_0699_WITH_A_NAME_LONG_ENOUGH_TO_FILL_THE_READ_BLOCKS_SOONER.DAT")),
            many.file(names.back()));
}

TEST(OSFiles, NamesResolveToTheFolderSpellingWithoutRegardToCase) {
  TempDir dir;
  // a.dat and A.dat are two files, which needs a file system that tells case apart.
  for (const char* name : {"Members.dat", "MEMBERS.IDX", "a.dat", "A.dat"}) WriteFile(dir.file(name), "x");
  ASSERT_EQ(::mkdir(dir.file("Sub.dat").c_str(), 0700), 0);
  const struct {
    std::string Asked, Found;
  } cases[] = {
      {dir.file("members.dat"), dir.file("Members.dat")},
      {dir.file("MEMBERS.DAT"), dir.file("Members.dat")},
      {dir.file("Members.dat"), dir.file("Members.dat")},
      {dir.file("a.dat"), dir.file("A.dat")},  // twins: the first in byte order, whatever is asked
      {dir.file("A.dat"), dir.file("A.dat")},
      {dir.file("groups.dat"), dir.file("groups.dat")},
      {dir.file("sub.dat"), dir.file("sub.dat")},  // folders are not files
      {dir.file("none/members.dat"), dir.file("none/members.dat")},
  };
  // A name without a matching file comes back as it was asked, also when its folder is missing.
  for (const auto& c : cases) EXPECT_EQ(ResolveFileNameCase(c.Asked), c.Found) << c.Asked;

  // A missing file of the set takes the spelling the first one has.
  EXPECT_EQ(ResolveFileSetCase(dir.file("members"), {".dat", ".idx", ".blb"}),
            (std::vector<std::string>{dir.file("Members.dat"), dir.file("MEMBERS.IDX"), dir.file("Members.blb")}));
  // With no file of the set in the folder there is no spelling to take over, so the asked one
  // stays.
  EXPECT_EQ(ResolveFileSetCase(dir.file("groups"), {".dat", ".idx"}),
            (std::vector<std::string>{dir.file("groups.dat"), dir.file("groups.idx")}));
}

}  // namespace
