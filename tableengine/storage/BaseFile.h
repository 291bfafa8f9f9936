#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class TDataEngine;

// A byte range locked in an engine file.
struct TLockedRange {
  std::int64_t Start;
  std::int64_t End;  // Start + Length - 1
  std::int64_t Length;
};

// An open handle of an engine file and its position.
struct TFileHandle {
  std::int32_t Id;
  std::int64_t Position;
};

// Compares a locked range's start with an offset: -1, 0 or 1.
int CompareLockRange(const TLockedRange& range, std::int64_t offset);

// An engine file shared through numbered handles. The base class keeps sizes
// and positions but no data (an empty file); memory and physical files
// derive from it. Results below zero are negated engine error codes.
class TBaseFile {
public:
  explicit TBaseFile(TDataEngine* engine);
  virtual ~TBaseFile() = default;
  TBaseFile(const TBaseFile&) = delete;
  TBaseFile& operator=(const TBaseFile&) = delete;

  // The logical size of the file.
  virtual std::int64_t GetSize();
  // Makes the file empty and adds a handle at position 0: the handle number or an error.
  virtual std::int32_t CreateHandle();
  // Adds a handle at position 0 to the existing file: the handle number or an error.
  virtual std::int32_t OpenHandle();
  // Removes the handle: false when the last handle's system file could not
  // be closed cleanly (what was written may not have reached the disk).
  virtual bool CloseHandle(std::int32_t handle);
  // Gives the file a new name: 0 or an error.
  virtual std::int32_t Rename(const std::string& newName);
  // Deletes the file's data: 0 or an error.
  virtual std::int32_t Delete();
  // Reads up to count bytes at the handle's position: the bytes read (-1 on failure).
  virtual std::int32_t Read(std::int32_t handle, void* buffer, std::int32_t count);
  // Reads up to count bytes at offset and leaves the handle's position after
  // them, as Seek then Read under the handle lock: the bytes read (-1 on failure).
  virtual std::int32_t ReadAt(std::int32_t handle, std::int64_t offset, void* buffer, std::int32_t count);
  // Writes count bytes at the handle's position; count 0 truncates the file there.
  virtual std::int32_t Write(std::int32_t handle, const void* buffer, std::int32_t count);
  // Writes buffered data through: success.
  virtual bool Flush(std::int32_t handle);
  // Starts writing buffered data through without waiting (a hint for a
  // Flush to come, which alone makes it durable); nothing here.
  virtual void StartFlush(std::int32_t handle) { (void)handle; }
  // Moves the handle's position (origin 0 start, 1 current, 2 end): the new position.
  virtual std::int64_t Seek(std::int32_t handle, int origin, std::int64_t offset);
  // Locks a byte range without waiting: false when any byte of it is locked already.
  virtual bool LockRange(std::int64_t offset, std::int64_t length);
  // Releases the locked range that starts at offset (the length is not compared).
  virtual bool UnlockRange(std::int64_t offset, std::int64_t length);
  // Releases count one-byte locks at offset, offset + 1, ...; false at the
  // first that is not held (those before it are released).
  virtual bool UnlockRun(std::int64_t offset, std::int64_t count);
  // Locks the range over the one-byte locks held in it, which become part
  // of it: false, changing nothing, unless exactly owned bytes of it are held,
  // each on its own, and nothing else of it.
  virtual bool LockRangeOver(std::int64_t offset, std::int64_t length, std::int64_t owned);
  // Releases the locked range that starts at offset but for the kept bytes
  // (ascending, inside it), which stay locked, each on its own.
  virtual bool UnlockRangeKeeping(std::int64_t offset, std::int64_t length, const std::vector<std::int64_t>& kept);

  // The handle lock: guards the handles, the size and the file pointer of a
  // physical file; held by callers across a seek and the read or write after it.
  void LockHandles() { fHandleLock.lock(); }
  void UnlockHandles() { fHandleLock.unlock(); }
  std::recursive_mutex& HandleLock() { return fHandleLock; }
  // The range lock: guards LockedRanges.
  void LockRanges() { fRangeLock.lock(); }
  void UnlockRanges() { fRangeLock.unlock(); }
  // Index of the handle in Handles, or -1.
  int FindHandle(std::int32_t handle) const;

  TDataEngine* Engine() const { return fEngine; }
  std::int32_t HandleCount() const { return std::int32_t(fHandles.size()); }

  bool Exclusive = false;
  bool ReadOnly = false;
  bool ReadOnlyAttribute = false;  // opened read-only because of the file's attribute
  bool Temporary = false;          // deleted when its last handle closes
  bool Hidden = false;
  bool CreateNew = false;          // creation refuses a file that exists already
  std::string FileName;            // full name, the registry key

protected:
  // Adds a handle at position 0 and returns its number.
  std::int32_t AddHandle();
  // Position bookkeeping of a read: the count that may be read; advances the position.
  std::int32_t BookRead(std::int32_t handle, std::int32_t count);
  // Position bookkeeping of a write (count 0 truncates): the count written; -1 for an unknown handle.
  std::int32_t BookWrite(std::int32_t handle, std::int32_t count, std::int64_t& newPosition);

  std::int64_t fSize = 0;
  std::vector<TFileHandle> fHandles;
  std::vector<TLockedRange> fLockedRanges;

private:
  TDataEngine* fEngine;
  std::recursive_mutex fHandleLock;
  std::recursive_mutex fRangeLock;
  std::int32_t fNextHandleId = 0;
};
