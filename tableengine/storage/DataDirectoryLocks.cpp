/*
 * Coordinates the processes that use one database folder through byte-range locks on a common lock
 * file, which also stores the list that gives tables their slot numbers. Open finds or creates the
 * file and loads the list; GetTableLocks later looks a name up, or appends it, under the list's
 * write lock, so that processes agree on the slots. A list reader locks one random byte of a
 * region, a writer the whole region. When the file cannot be opened or is marked read-only, the
 * object turns lockless: lock calls succeed without touching the file, and the list is neither
 * read nor written.
 */
#include "tableengine/storage/DataDirectoryLocks.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ShortString.h"

namespace {

// With 32768 retries 3 ms apart, a list lock is given up after at least 98 seconds of waiting.
constexpr std::uint16_t kListWaitTime = 3;
constexpr std::uint16_t kListRetryCount = 32768;
constexpr int kOpenAttempts = 11;

// A uniform value 0 ... 0xFFFE; the generator is seeded once per process
// (again after a fork, so that parent and child draw differently).
std::atomic<bool> gGeneratorSeeded{false};

std::uint16_t RandomRegionValue() {
  static std::mt19937 generator;
  // A forked child seeds anew; asking the system for the process id on every
  // lock would cost a call each time.
  static const bool forkHandlerInstalled =
      pthread_atfork(nullptr, nullptr, [] { gGeneratorSeeded.store(false); }) == 0;
  // Without the fork handler nothing clears the flag in a child, so every call seeds again.
  if (!forkHandlerInstalled || !gGeneratorSeeded.load()) {
    gGeneratorSeeded.store(true);
    std::random_device device;
    generator.seed(device() ^ static_cast<unsigned>(::getpid()) ^
                   static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  }
  return static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 0xFFFE)(generator));
}

void SleepMs(std::uint16_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

TDataDirectoryLocks::TDataDirectoryLocks(TDataDirectory* directory) : fDirectory(directory) {
  fFile.SetEngine(directory->Engine());
}

TDataEngine* TDataDirectoryLocks::Engine() const { return fDirectory->Engine(); }

TDataDirectoryLocks::~TDataDirectoryLocks() { fFile.CloseQuietly(); }

// Callers count on this not returning: after Raise(9480) GetTableLocks would otherwise go on to
// add a slot beyond MaxTables.
void TDataDirectoryLocks::Raise(std::uint16_t code, const std::string& tableName) const {
  TEngineErrorDetails details;
  details.DatabaseName = fDirectory->GetDirectoryName();
  details.TableName = tableName;
  Engine()->RaiseError(code, details);
}

// Numbers the folder's tables from 1 in the order they are listed, writes that list and closes the
// file again, so that Open can reopen it unexclusively. On failure the list is emptied, which
// makes the next successful open read the one on disk.
bool TDataDirectoryLocks::CreateLockFile() {
  try {
    // Created only when no other process made it meanwhile: the loser of a
    // race opens the winner's file instead of emptying it.
    fFile.SetExclusive(true);
    fFile.SetCreateNew(true);
    fFile.CreateFile();
    fFile.SetExclusive(false);
    fFile.SetCreateNew(false);
    fChangeCounter = 0;
    fTables.clear();
    std::vector<std::string> names;
    fDirectory->GetTableNames(names);
    for (const std::string& name : names) {
      if (fTables.size() >= static_cast<std::size_t>(Engine()->MaxTables)) break;
      AddSlot(static_cast<std::int32_t>(fTables.size() + 1), name);
    }
    WriteTableList();
    fFile.Close();
    return true;
  } catch (...) {
    // Both flags are taken back on failure too; the same file object is used for the ordinary
    // opens that follow.
    fFile.SetExclusive(false);
    fFile.SetCreateNew(false);
    fFile.CloseQuietly();
    fTables.clear();
    fChangeCounter = 0;
    return false;
  }
}

void TDataDirectoryLocks::Open() {
  TDataEngine* engine = Engine();
  fFile.SetFileName(AddTrailingDelimiter(fDirectory->Folder()) + engine->LockFileName.Get());
  fFile.SetInMemory(fDirectory->IsMemory());
  fFile.SetHidden(true);
  fLockless = false;
  // One try of the open, then of reading the table list under its read lock;
  // false (the file closed) when either fails.
  auto attempt = [this] {
    try {
      fFile.SetReadOnly(false);
      fFile.Open();
      fLockless = fFile.MarkedReadOnly();
      // A list that CreateLockFile has just filled needs no reading, and a read-only file cannot
      // be locked for it.
      if (!fTables.empty() || fLockless) return true;
      ReadLockList();
      try {
        ReadTableList();
      } catch (...) {
        // The read lock is given back before the outer handler closes the file and turns the error
        // into false.
        ReadUnlockList();
        throw;
      }
      ReadUnlockList();
      return true;
    } catch (...) {
      fFile.CloseQuietly();
      return false;
    }
  };
  // A lock file that is there is opened without a look first: only a failed
  // first open asks whether it exists, and creates it when it does not.
  int tries = 0;
  if (attempt()) {
    // Skips the loop below. A file that exists but failed gets 10 more tries, and one just
    // created, here or by another process, gets all 11.
    tries = kOpenAttempts;
  } else if (fFile.Exists()) {
    SleepMs(100);
    tries = 1;
  } else {
    CreateLockFile();
    // Neither created nor made by another process, as in a folder that cannot be written: trying
    // on would only delay the lockless mode.
    if (!fFile.Exists()) tries = kOpenAttempts;
  }
  for (; tries < kOpenAttempts; ++tries) {
    if (attempt()) break;
    SleepMs(100);
  }
  if (!fFile.IsOpen()) fLockless = true;
}

// Takes a shared kind of lock out of exclusive ones: readers holding different bytes do not meet,
// and one that hits a taken byte draws another after the wait. Positions run from 1 to 65534,
// position 1 being the byte at start, so a writer shuts out every reader only if its region spans
// at least 65534 bytes. The caller must keep position for UnlockByte.
bool TDataDirectoryLocks::LockRandomByte(std::uint16_t retries, std::uint16_t wait, std::int64_t start,
                                         std::uint16_t& position) {
  if (fLockless) return true;
  std::uint32_t count = 0;
  for (;;) {
    position = std::max<std::uint16_t>(1, RandomRegionValue());
    if (fFile.LockRange(start + position - 1, 1)) return true;
    // Counted after the attempt, so retries of 0 still tries once and 3 tries four times.
    if (++count > retries) return false;
    SleepMs(wait);
  }
}

bool TDataDirectoryLocks::UnlockByte(std::uint16_t position, std::int64_t start) {
  if (fLockless) return true;
  return fFile.UnlockRange(start + position - 1, 1);
}

bool TDataDirectoryLocks::LockRange(std::uint16_t retries, std::uint16_t wait, std::int64_t offset,
                                    std::int64_t length) {
  if (fLockless) return true;
  std::uint32_t count = 0;
  for (;;) {
    if (fFile.LockRange(offset, length)) return true;
    if (++count > retries) return false;
    SleepMs(wait);
  }
}

bool TDataDirectoryLocks::UnlockRange(std::int64_t offset, std::int64_t length) {
  if (fLockless) return true;
  return fFile.UnlockRange(offset, length);
}

// The position is kept in a single field, so a second read lock taken before ReadUnlockList would
// lose the first one's byte.
void TDataDirectoryLocks::ReadLockList() {
  const TDataEngine* engine = Engine();
  if (!LockRandomByte(kListRetryCount, kListWaitTime, engine->LockBase - engine->TableListRegion, fListReadPosition))
    Raise(10221);
}

void TDataDirectoryLocks::ReadUnlockList() {
  const TDataEngine* engine = Engine();
  if (!UnlockByte(fListReadPosition, engine->LockBase - engine->TableListRegion)) Raise(10222);
}

void TDataDirectoryLocks::WriteLockList() {
  const TDataEngine* engine = Engine();
  if (!LockRange(kListRetryCount, kListWaitTime, engine->LockBase - engine->TableListRegion, engine->TableListRegion))
    Raise(10223);
}

void TDataDirectoryLocks::WriteUnlockList() {
  const TDataEngine* engine = Engine();
  if (!UnlockRange(engine->LockBase - engine->TableListRegion, engine->TableListRegion)) Raise(10224);
}

// Brings the slots up to date with the file; the caller holds the list's read or write lock. An
// unchanged counter ends it after the first small read. Known slots are counted but not compared,
// and just the entries after them are added, which relies on the list growing at its end and never
// being reordered.
void TDataDirectoryLocks::ReadTableList() {
  if (fLockless) return;
  TEngineFileLock hold(fFile);
  // The counter and the length in one read, the names in a second.
  std::uint8_t head[8];
  fFile.Seek(0);
  const std::int64_t got = fFile.Read(head, 8, true);
  if (got < 4) fFile.RaiseError(9217);
  const std::uint32_t counter = ReadUInt32LE(head);
  if (counter == fChangeCounter) return;
  if (got < 8) fFile.RaiseError(9217);
  // The length counts its own four bytes: a list holding just "abc" has length 8, which leaves 4
  // bytes of entries, the size byte 3 and the name.
  const std::uint32_t length = ReadUInt32LE(head + 4);
  if (length < 4) return;
  // The length comes from the file: what it claims beyond the file's end is
  // a read error, not an allocation. A list of the most tables, each name
  // 255 bytes at most, needs no look at the size: the read finds its end.
  const std::int64_t longest = std::clamp<std::int64_t>(Engine()->MaxTables, 0, 65536) * 256 + 4;
  if (std::int64_t(length) > longest && std::int64_t(length) + 4 > fFile.GetSize()) fFile.RaiseError(9217);
  std::vector<std::uint8_t> entries(length - 4);
  if (!entries.empty()) fFile.Read(entries.data(), static_cast<std::int64_t>(entries.size()), false);
  // Taken over only once the entries are read, so that a failed read is repeated by the next call.
  fChangeCounter = counter;
  std::size_t pos = 0;
  std::size_t k = 0;
  while (pos < entries.size()) {
    const std::size_t size = entries[pos++];
    // An entry that claims more bytes than are left ends the list.
    if (pos + size > entries.size()) break;
    ++k;
    if (fTables.size() < k) {
      std::string name(reinterpret_cast<const char*>(entries.data() + pos), size);
      AddSlot(static_cast<std::int32_t>(k), name);
    }
    pos += size;
  }
}

// Rewrites the whole list from memory. The caller must have the file to itself, through the write
// lock or an exclusive open, and must have read the list first, or slots added by others would be
// overwritten.
void TDataDirectoryLocks::WriteTableList() {
  if (fLockless) return;
  TEngineFileLock hold(fFile);
  // The new value is what makes other processes read the list again. It wraps from 0x7FFFFFFF to
  // 1, skipping the 0 that CreateLockFile starts from.
  fChangeCounter = fChangeCounter >= 0x7FFFFFFF ? 1 : fChangeCounter + 1;
  std::vector<std::uint8_t> block(8);
  WriteUInt32LE(block.data(), fChangeCounter);
  for (const auto& table : fTables) {
    const std::string name = CutToShortString(table->Name());
    block.push_back(static_cast<std::uint8_t>(name.size()));
    block.insert(block.end(), name.begin(), name.end());
  }
  WriteUInt32LE(block.data() + 4, static_cast<std::uint32_t>(block.size() - 4));
  fFile.Seek(0);
  fFile.Write(block.data(), static_cast<std::int64_t>(block.size()));
  fFile.Flush();
}

// Takes the write lock even for a mere lookup, because reading, searching and appending must be
// one step: two processes could otherwise give the same slot number to different tables. The
// result stays owned by fTables, and later additions do not move it.
TDataTableLocks* TDataDirectoryLocks::GetTableLocks(const std::string& name) {
  WriteLockList();
  TDataTableLocks* found = nullptr;
  try {
    ReadTableList();
    for (const auto& table : fTables) {
      if (SameTextAscii(table->Name(), name)) {
        found = table.get();
        break;
      }
    }
    if (!found) {
      if (fTables.size() >= static_cast<std::size_t>(Engine()->MaxTables)) Raise(9480);
      found = AddSlot(static_cast<std::int32_t>(fTables.size() + 1), CutToShortString(name));
      WriteTableList();
    }
  } catch (...) {
    WriteUnlockList();
    throw;
  }
  WriteUnlockList();
  return found;
}

// The slot number must be the new entry's place in fTables counted from 1, as the file stores
// names without numbers.
TDataTableLocks* TDataDirectoryLocks::AddSlot(std::int32_t slot, const std::string& name) {
  fTables.push_back(std::make_unique<TDataTableLocks>(this, slot, name));
  TDataTableLocks* table = fTables.back().get();
  // The all-table locks span the ranges of all MaxTables slots, so a slot added while one is held
  // is already covered and has to show it.
  table->SetFlag(TDataTableLocks::kTransFlag, fAllTransLocked);
  table->SetFlag(TDataTableLocks::kWriteFlag, fAllWriteLocked);
  return table;
}

// Locks one byte per possible slot, the MaxTables bytes just below TransBase. The flags change
// after the lock is had, so a failure leaves them as they were.
void TDataDirectoryLocks::TransLockAll() {
  const TDataEngine* engine = Engine();
  if (!LockRange(engine->TableTransLockRetryCount, engine->TableTransLockWaitTime, engine->TransBase - engine->MaxTables,
                 engine->MaxTables))
    Raise(10229);
  fAllTransLocked = true;
  for (const auto& table : fTables) table->SetFlag(TDataTableLocks::kTransFlag, true);
}

void TDataDirectoryLocks::TransUnlockAll() {
  const TDataEngine* engine = Engine();
  if (!UnlockRange(engine->TransBase - engine->MaxTables, engine->MaxTables)) Raise(10230);
  fAllTransLocked = false;
  for (const auto& table : fTables) table->SetFlag(TDataTableLocks::kTransFlag, false);
}

void TDataDirectoryLocks::WriteLockAll() {
  const TDataEngine* engine = Engine();
  // Each slot has WriteRegion bytes, and the regions together end just below WriteBase.
  const std::int64_t length = engine->MaxTables * engine->WriteRegion;
  if (!LockRange(engine->TableWriteLockRetryCount, engine->TableWriteLockWaitTime,
                 engine->WriteBase - length, length))
    Raise(10229);
  fAllWriteLocked = true;
  for (const auto& table : fTables) table->SetFlag(TDataTableLocks::kWriteFlag, true);
}

void TDataDirectoryLocks::WriteUnlockAll() {
  const TDataEngine* engine = Engine();
  const std::int64_t length = engine->MaxTables * engine->WriteRegion;
  // A failed unlock raises before the flags are cleared, so the tables still count as locked.
  if (!UnlockRange(engine->WriteBase - length, length)) Raise(10230);
  fAllWriteLocked = false;
  for (const auto& table : fTables) table->SetFlag(TDataTableLocks::kWriteFlag, false);
}

// The byte at the lock base lies above the table-list region, which ends just below it.
void TDataDirectoryLocks::LockJournal() {
  const TDataEngine* engine = Engine();
  // Fails with the same code as the all-table locks, so the error number alone does not tell which
  // lock was refused.
  if (!LockRange(engine->TableWriteLockRetryCount, engine->TableWriteLockWaitTime, engine->LockBase, 1))
    Raise(10229);
}

void TDataDirectoryLocks::UnlockJournal() {
  if (!UnlockRange(Engine()->LockBase, 1)) Raise(10230);
}
