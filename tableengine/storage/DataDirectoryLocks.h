#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/storage/DataTableLocks.h"
#include "tableengine/storage/EngineFile.h"

class TDataDirectory;
class TDataEngine;

// The lock file of a database folder: the list of the folder's tables (a
// table's position is its lock slot) and the byte-range locks beyond its end
// through which processes and sessions coordinate. Without a usable lock file
// the directory is lockless: every lock succeeds without locking.
class TDataDirectoryLocks {
public:
  explicit TDataDirectoryLocks(TDataDirectory* directory);
  // The engine of the directory.
  TDataEngine* Engine() const;
  ~TDataDirectoryLocks();
  TDataDirectoryLocks(const TDataDirectoryLocks&) = delete;
  TDataDirectoryLocks& operator=(const TDataDirectoryLocks&) = delete;

  // Opens or creates the lock file and reads the list; a lock file that
  // cannot be used makes the directory lockless. Never raises.
  void Open();
  // The table-list read lock (one random byte) and its release. Raise 10221, 10222.
  void ReadLockList();
  void ReadUnlockList();
  // The table-list write lock (the whole region) and its release. Raise 10223, 10224.
  void WriteLockList();
  void WriteUnlockList();
  // Re-reads the list when the change counter moved; new entries become slots.
  void ReadTableList();
  // Advances the change counter and rewrites and flushes the whole file.
  void WriteTableList();
  // The slot of a table (case-insensitive), appended when the name is new.
  // Raises 9480 when every slot is taken.
  TDataTableLocks* GetTableLocks(const std::string& name);
  // All transaction bytes, and the write regions of all slots, with the
  // flags of every known slot. Raise 10229 and 10230.
  void TransLockAll();
  void TransUnlockAll();
  void WriteLockAll();
  void WriteUnlockAll();
  // The journal lock: held while a commit writes the database's journal and
  // then the table files, and while a journal left behind is recovered, so
  // that one process at a time writes table files. Raise 10229 and 10230.
  void LockJournal();
  void UnlockJournal();

  // Lock primitives on the lock file; each succeeds untouched while lockless.
  // Locks a random byte of the region starting at start; position gets p.
  bool LockRandomByte(std::uint16_t retries, std::uint16_t wait, std::int64_t start, std::uint16_t& position);
  bool UnlockByte(std::uint16_t position, std::int64_t start);
  bool LockRange(std::uint16_t retries, std::uint16_t wait, std::int64_t offset, std::int64_t length);
  bool UnlockRange(std::int64_t offset, std::int64_t length);

  // Raises code with the database folder as placeholder and, when given, the table name.
  [[noreturn]] void Raise(std::uint16_t code, const std::string& tableName = {}) const;

  bool Lockless() const { return fLockless; }
  // The transaction bytes, or the write regions, of all slots are held by
  // TransLockAll or WriteLockAll; a slot's own release leaves them alone.
  bool AllTransLocked() const { return fAllTransLocked; }
  bool AllWriteLocked() const { return fAllWriteLocked; }
  std::uint32_t ChangeCounter() const { return fChangeCounter; }
  const std::vector<std::unique_ptr<TDataTableLocks>>& Tables() const { return fTables; }
  const std::string& LockFileName() const { return fFile.FileName(); }

private:
  bool CreateLockFile();
  // Appends a slot object, flagged for the locks over all slots held now.
  TDataTableLocks* AddSlot(std::int32_t slot, const std::string& name);

  TDataDirectory* fDirectory;
  TEngineFile fFile;
  std::uint32_t fChangeCounter = 0;
  std::uint16_t fListReadPosition = 0;
  std::vector<std::unique_ptr<TDataTableLocks>> fTables;
  bool fLockless = false;
  bool fAllTransLocked = false;
  bool fAllWriteLocked = false;
};
