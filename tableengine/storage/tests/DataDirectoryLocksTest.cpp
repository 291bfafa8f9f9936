/*
 * Checks the lock file that processes sharing a folder use to agree on a slot per table, and the
 * read, write and transaction locks on those slots. Some tests read the lock file's bytes with
 * ParseLockFile or write them by hand; others fork children with Spawn and order the steps with
 * pipes, a child's exit code telling which check failed. The list carries a counter that rises
 * with each change, by which a process notices that its copy is old. Where the list cannot be read
 * or the file cannot be written, the directory becomes read-only and works without locks.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "tableengine/storage/tests/TableTestSupport.h"
#include "testsupport/TempDir.h"

namespace {

using qvt::test::Spawn;
using qvt::test::TempDir;
using qvt::test::TPipe;
using qvt::test::WaitFor;

// Returns 0 when nothing is raised; an exception of another type passes through and fails the
// test.
std::uint16_t ErrorCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ELORNEXEngineError& e) {
    return e.ErrorCode();
  }
  return 0;
}

// The content is no valid data file, which is enough here because the list is built from file
// names.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  // The top byte is widened before the shift, since a value of 0x80 or more shifted by 24 as an
  // int would run into the sign bit.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The counter and the names of a lock file's list.
struct TLockList {
  std::uint32_t Counter = 0;
  std::vector<std::string> Names;
};

TLockList ParseLockFile(const std::string& path) {
  const auto bytes = ReadAll(path);
  TLockList list;
  // Too short for counter and length: the result is an empty list with counter 0, a value the
  // tests never expect of a written file.
  if (bytes.size() < 8) return list;
  list.Counter = U32At(bytes, 0);
  // The length counts its own four bytes but not the counter. For the ten-byte list with the
  // single name "a" it is 6, and 4 + 6 = 10 is the end.
  const std::size_t end = 4 + U32At(bytes, 4);
  for (std::size_t pos = 8; pos < end && pos < bytes.size();) {
    // Each name is stored as one length byte followed by its characters, without a terminator.
    const std::size_t size = bytes[pos++];
    list.Names.emplace_back(reinterpret_cast<const char*>(bytes.data() + pos), size);
    pos += size;
  }
  return list;
}

class DataDirectoryLocksTest : public qvt::test::TableTest {
protected:
  std::string LockPath() const { return fDir.file("qvt_lock.lck"); }

};

TEST_F(DataDirectoryLocksTest, NewFolderGetsOneEntryPerDataFileAndCounterOne) {
  Touch(fDir.file("Alpha.dat"));
  Touch(fDir.file("beta.dat"));
  Touch(fDir.file("other.txt"));
  TDataSession session(&fEngine);
  TDataDirectory* directory = session.OpenDataDirectory("db", Folder(), false, false);
  EXPECT_FALSE(directory->ReadOnly());
  const TLockList list = ParseLockFile(LockPath());
  EXPECT_EQ(list.Counter, 1u);
  EXPECT_EQ(list.Names, (std::vector<std::string>{"Alpha", "beta"}));
  // Slots count from 1 in list order, and names match regardless of case.
  EXPECT_EQ(directory->Locks().GetTableLocks("BETA")->Slot(), 2);
  EXPECT_EQ(ParseLockFile(LockPath()).Counter, 1u) << "a known name does not rewrite the list";
}

TEST_F(DataDirectoryLocksTest, TwoProcessesCreatingOneFolderEndWithOneLockFile) {
  Touch(fDir.file("a.dat"));
  Touch(fDir.file("b.dat"));
  std::vector<pid_t> children;
  for (int i = 0; i < 4; ++i) {
    // The parent has opened no session yet, so the four children race from the same start; the
    // returned 1, 2 or 3 becomes the exit code and names the failed check.
    children.push_back(Spawn([&] {
      TDataSession session(&fEngine);
      TDataDirectory* directory = session.OpenDataDirectory("db", Folder(), false, false);
      if (directory->ReadOnly()) return 1;
      if (directory->Locks().Tables().size() != 2) return 2;
      return directory->Locks().GetTableLocks("b")->Slot() == 2 ? 0 : 3;
    }));
  }
  for (pid_t child : children) EXPECT_EQ(WaitFor(child), 0);
  std::vector<std::string> lockFiles;
  // Looks for any other .lck file that a losing process might have left behind.
  for (const auto& entry : std::filesystem::directory_iterator(fDir.path()))
    if (entry.path().extension() == ".lck") lockFiles.push_back(entry.path().filename().string());
  EXPECT_EQ(lockFiles, std::vector<std::string>{"qvt_lock.lck"});
  EXPECT_EQ(ParseLockFile(LockPath()).Names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DataDirectoryLocksTest, CreatingTheLockFileNeverEmptiesOneMadeMeanwhile) {
  // What the loser of a creation race meets: a file that appeared after it
  // looked, on disk or already open in this process.
  std::ofstream(LockPath(), std::ios::binary) << "list";
  TEngineFile creator;
  creator.SetFileName(LockPath());
  // Makes CreateFile refuse an existing file with 11013 instead of truncating it; the four bytes
  // of "list" show that nothing was emptied.
  creator.SetCreateNew(true);
  EXPECT_EQ(ErrorCodeOf([&] { creator.CreateFile(); }), 11013);
  EXPECT_EQ(ReadAll(LockPath()).size(), 4u);
  // The same again with the file already open in this process, the second way a loser can meet it.
  TEngineFile holder;
  holder.SetFileName(LockPath());
  holder.Open();
  EXPECT_EQ(ErrorCodeOf([&] { creator.CreateFile(); }), 11013);
  holder.Close();
  EXPECT_EQ(ReadAll(LockPath()).size(), 4u);
  // With the file gone the same object creates it, so the refusals were due to the file's presence
  // and left the object usable.
  std::remove(LockPath().c_str());
  creator.CreateFile();
  EXPECT_TRUE(creator.IsOpen());
}

TEST_F(DataDirectoryLocksTest, SecondProcessFindsAppendedSlotByRereadingTheList) {
  Touch(fDir.file("a.dat"));
  TPipe opened, appended;
  // The child reads the list while it has one table, then waits; the parent appends the second in
  // between. Without the two pipes the child might open late and find the new name at once, with
  // nothing to re-read.
  const pid_t child = Spawn([&] {
    TDataSession session(&fEngine);
    TDataDirectory* directory = session.OpenDataDirectory("db", Folder(), false, false);
    opened.Signal();
    appended.Wait();
    const std::uint32_t before = directory->Locks().ChangeCounter();
    TDataTableLocks* slot = directory->Locks().GetTableLocks("NEWTABLE");
    if (slot->Slot() != 2) return 1;
    if (directory->Locks().ChangeCounter() != before + 1) return 2;  // re-read, not rewritten
    return 0;
  });
  opened.Wait();
  TDataSession session(&fEngine);
  TDataDirectory* directory = session.OpenDataDirectory("db", Folder(), false, false);
  EXPECT_EQ(directory->Locks().GetTableLocks("NewTable")->Slot(), 2);
  appended.Signal();
  EXPECT_EQ(WaitFor(child), 0);
  // The list keeps the spelling of the process that added the name, not the child's capitals, and
  // has no second entry.
  EXPECT_EQ(ParseLockFile(LockPath()).Names, (std::vector<std::string>{"a", "NewTable"}));
}

TEST_F(DataDirectoryLocksTest, FullListRefusesAnotherTable) {
  // A lock file whose list holds a table for every slot.
  std::vector<std::uint8_t> bytes = {1, 0, 0, 0, 0, 0, 0, 0};
  for (std::int64_t n = 1; n <= fEngine.MaxTables; ++n) {
    const std::string name = "t" + std::to_string(n);
    bytes.push_back(std::uint8_t(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
  }
  // Filled in last, when the size is known; the four bytes taken off are the counter.
  WriteUInt32LE(bytes.data() + 4, std::uint32_t(bytes.size() - 4));
  std::ofstream(LockPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  TDataSession session(&fEngine);
  TDataDirectory* directory = session.OpenDataDirectory("db", Folder(), false, false);
  EXPECT_EQ(ErrorCodeOf([&] { directory->Locks().GetTableLocks("another"); }), 9480);
  // A full list still serves the names it holds; just a new one is refused.
  EXPECT_EQ(directory->Locks().GetTableLocks("T3")->Slot(), 3);
}

TEST_F(DataDirectoryLocksTest, CounterWrapsToOne) {
  // The counter is 0x7FFFFFFF, lowest byte first, the largest positive 32-bit signed number.
  // Looking up a leaves it alone; adding b changes the list, and the counter goes to 1, skipping
  // 0.
  std::vector<std::uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0x7F, 6, 0, 0, 0, 1, 'a'};
  std::ofstream(LockPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  TDataSession session(&fEngine);
  TDataDirectory* directory = session.OpenDataDirectory("db", Folder(), false, false);
  EXPECT_EQ(directory->Locks().GetTableLocks("a")->Slot(), 1);
  EXPECT_EQ(directory->Locks().GetTableLocks("b")->Slot(), 2);
  const TLockList list = ParseLockFile(LockPath());
  EXPECT_EQ(list.Counter, 1u);
  EXPECT_EQ(list.Names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DataDirectoryLocksTest, ReadOnlyLockFileMakesTheDirectoryLockless) {
  Touch(fDir.file("a.dat"));
  { TDataSession first(&fEngine); first.OpenDataDirectory("db", Folder(), false, false); }
  ASSERT_EQ(chmod(LockPath().c_str(), 0444), 0);
  TDataSession session(&fEngine);
  TDataDirectory* directory = session.OpenDataDirectory("db", Folder(), false, false);
  EXPECT_TRUE(directory->ReadOnly());
  EXPECT_EQ(ErrorCodeOf([&] { directory->CheckWritable("a"); }), 11013);
  TDataTableLocks* slot = directory->Locks().GetTableLocks("a");
  // Without a writable lock file the calls still report success, so callers need no special path
  // for a read-only folder; the calls that follow must simply not raise.
  EXPECT_TRUE(slot->WriteLock(true));
  slot->WriteUnlock(true);
  directory->Locks().TransLockAll();
  directory->Locks().TransUnlockAll();
}

// A damaged list length must not size a buffer: the child reports how much
// its peak memory grew while it opened the folder.
TEST_F(DataDirectoryLocksTest, ListLengthBeyondTheFileIsAReadErrorNotAnAllocation) {
  // The length is 0xFFFFFFF0, nearly 4 GB, in a file of ten bytes.
  std::vector<std::uint8_t> bytes = {5, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF, 1, 'a'};
  std::ofstream(LockPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const pid_t child = Spawn([&] {
    rusage before{};
    // Peak memory never falls within a process, so the measurement is taken in a fresh child and
    // as a difference; the limit of 256 * 1024 kilobytes is 256 MB.
    getrusage(RUSAGE_SELF, &before);
    TDataSession session(&fEngine);
    TDataDirectory* directory = session.OpenDataDirectory("db", Folder(), false, false);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    if (after.ru_maxrss - before.ru_maxrss > 256 * 1024) return 1;  // kilobytes
    return directory->ReadOnly() ? 0 : 2;  // a list that cannot be read leaves the folder lockless
  });
  EXPECT_EQ(WaitFor(child), 0);
}

// A length short enough for a list of the most tables that still claims more
// than the file holds: its read stops at the file's end and fails.
TEST_F(DataDirectoryLocksTest, ListLengthOfAPlausibleListBeyondTheFileIsAReadError) {
  // A length of 100 would put the end of the list at byte 104, while the file has ten.
  std::vector<std::uint8_t> bytes = {5, 0, 0, 0, 100, 0, 0, 0, 1, 'a'};
  std::ofstream(LockPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  TDataSession session(&fEngine);
  TDataDirectory* directory = session.OpenDataDirectory("db", Folder(), false, false);
  EXPECT_TRUE(directory->ReadOnly()) << "a list that cannot be read leaves the folder lockless";
}

TEST_F(DataDirectoryLocksTest, ReadersShareAndWriterWaitsForThem) {
  Touch(fDir.file("a.dat"));
  // The children are forked before this process opens any file, so that they
  // share none of its file objects.
  TPipe held, refusedDone;
  const pid_t refused = Spawn([&] {
    // Waits until both readers hold their locks; otherwise this writer could get the lock and the
    // expected refusal would not come.
    held.Wait();
    TDataEngine quick;
    ActivateWithLockWaits(quick, 3, 1);
    TDataSession session(&quick);
    TDataTableLocks* writer = session.OpenDataDirectory("db", Folder(), false, false)->Locks().GetTableLocks("a");
    const std::uint16_t code = ErrorCodeOf([&] { writer->WriteLock(true); });
    refusedDone.Signal();
    // A refused write lock must leave no flag set, or the slot would look locked to its own
    // process.
    return code == 10227 && writer->Flags() == 0 ? 0 : 1;
  });
  TPipe waitingStarted, got;
  const pid_t waiting = Spawn([&] {
    refusedDone.Wait();
    TDataEngine once, patient;
    ActivateWithLockWaits(once, 0, 1);
    ActivateWithLockWaits(patient, 60000, 1);
    // One refused try first: the waiting below starts while the readers hold.
    TDataSession onceSession(&once);
    TDataTableLocks* refusedWriter =
        onceSession.OpenDataDirectory("db", Folder(), false, false)->Locks().GetTableLocks("a");
    if (ErrorCodeOf([&] { refusedWriter->WriteLock(true); }) != 10227) return 1;
    TDataSession session(&patient);
    TDataTableLocks* writer = session.OpenDataDirectory("db", Folder(), false, false)->Locks().GetTableLocks("a");
    // Sent after the refused try has proved that the readers hold the lock, so the parent releases
    // the first one no earlier than that.
    waitingStarted.Signal();
    if (!writer->WriteLock(true)) return 2;
    got.Signal();
    writer->WriteUnlock(true);
    return 0;
  });
  TDataSession one(&fEngine), two(&fEngine);
  TDataTableLocks* reader1 = one.OpenDataDirectory("db", Folder(), false, false)->Locks().GetTableLocks("a");
  TDataTableLocks* reader2 = two.OpenDataDirectory("db", Folder(), false, false)->Locks().GetTableLocks("a");
  // Two sessions of one process hold the read lock together. The repeated call on reader2 returns
  // false and adds nothing, so one ReadUnlock is enough for it below.
  EXPECT_TRUE(reader1->ReadLock());
  EXPECT_TRUE(reader2->ReadLock());
  EXPECT_FALSE(reader2->ReadLock()) << "a held read lock is not taken again";
  held.Signal();
  // Both readers keep their locks until the impatient writer has been refused and has exited.
  EXPECT_EQ(WaitFor(refused), 0);
  waitingStarted.Wait();
  reader1->ReadUnlock();
  EXPECT_FALSE(got.Pending()) << "the writer took the lock while a reader held it";
  reader2->ReadUnlock();
  // Blocks until the writer reports its lock, which it can get once the second reader has let go.
  got.Wait();
  EXPECT_EQ(WaitFor(waiting), 0);
  EXPECT_EQ(reader1->Flags(), 0);
}

TEST_F(DataDirectoryLocksTest, TransactionLockOfAllExcludesOneSlot) {
  Touch(fDir.file("a.dat"));
  TDataEngine quick;
  // Few and short waits, so the expected refusal of the single slot comes quickly.
  ActivateWithLockWaits(quick, 2, 1);
  TDataSession one(&fEngine), two(&quick);
  TDataDirectoryLocks& all = one.OpenDataDirectory("db", Folder(), false, false)->Locks();
  TDataTableLocks* slot = two.OpenDataDirectory("db", Folder(), false, false)->Locks().GetTableLocks("a");
  all.GetTableLocks("a");
  all.TransLockAll();
  EXPECT_EQ(all.Tables()[0]->Flags(), TDataTableLocks::kTransFlag);
  // A transaction lock on all slots covers this one too; the code 10229 differs from the 10227 of
  // a refused write lock.
  EXPECT_EQ(ErrorCodeOf([&] { slot->TransLock(); }), 10229);
  EXPECT_TRUE(all.Tables()[0]->ReadLock() == false) << "a flag set means no read byte is needed";
  all.TransUnlockAll();
  // Succeeds once the lock on all is gone, so the refusal above was caused by that lock alone.
  EXPECT_TRUE(slot->TransLock());
  slot->TransUnlock();
}

}  // namespace
