#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/storage/OSFiles.h"

// The operating-system files under the engine's physical files. The engine
// reaches the system's files only through a layer of this kind, so that a
// test can put one in that fails chosen calls or forgets what was not
// synced. Calls answer as the routines of OSFiles do: handles below zero,
// -1 or false on failure, with the system error number in errno.
class TOSFileLayer {
public:
  virtual ~TOSFileLayer() = default;

  virtual std::int32_t Open(const std::string& name, bool readOnly, bool exclusive, bool temporary, bool hidden) {
    return OpenOSFile(name, readOnly, exclusive, temporary, hidden);
  }
  virtual std::int32_t Create(const std::string& name, bool temporary, bool hidden, bool createNew) {
    return CreateOSFile(name, temporary, hidden, createNew);
  }
  virtual bool Close(std::int32_t handle) { return CloseOSFile(handle); }
  virtual std::int32_t Read(std::int32_t handle, void* buffer, std::int32_t count) {
    return ReadOSFile(handle, buffer, count);
  }
  // Reads at offset without moving the file position.
  virtual std::int32_t ReadAt(std::int32_t handle, std::int64_t offset, void* buffer, std::int32_t count) {
    return ReadOSFileAt(handle, offset, buffer, count);
  }
  virtual std::int32_t Write(std::int32_t handle, const void* buffer, std::int32_t count) {
    return WriteOSFile(handle, buffer, count);
  }
  // Writes at offset without moving the file position.
  virtual std::int32_t WriteAt(std::int32_t handle, std::int64_t offset, const void* buffer, std::int32_t count) {
    return WriteOSFileAt(handle, offset, buffer, count);
  }
  virtual std::int64_t Seek(std::int32_t handle, TSeekOrigin origin, std::int64_t distance) {
    return SeekOSFile(handle, origin, distance);
  }
  virtual bool Truncate(std::int32_t handle) { return TruncateOSFile(handle); }
  // Ends the file at size bytes without moving the file position.
  virtual bool TruncateAt(std::int32_t handle, std::int64_t size) { return TruncateOSFileAt(handle, size); }
  virtual bool Flush(std::int32_t handle) { return FlushOSFile(handle); }
  // Starts the writing of what Flush would wait for; only a hint.
  virtual bool StartFlush(std::int32_t handle) { return StartFlushOSFile(handle); }
  virtual bool LockRange(std::int32_t handle, std::uint64_t offset, std::uint64_t length) {
    return LockFileRange(handle, offset, length);
  }
  virtual bool UnlockRange(std::int32_t handle, std::uint64_t offset, std::uint64_t length) {
    return UnlockFileRange(handle, offset, length);
  }
  virtual bool UnlockRun(std::int32_t handle, std::uint64_t offset, std::uint64_t count) {
    return UnlockFileRun(handle, offset, count);
  }
  virtual bool LockRangeOver(std::int32_t handle, std::uint64_t offset, std::uint64_t length, std::uint64_t owned) {
    return LockFileRangeOver(handle, offset, length, owned);
  }
  virtual bool UnlockRangeKeeping(std::int32_t handle, std::uint64_t offset, std::uint64_t length,
                                  const std::vector<std::uint64_t>& kept) {
    return UnlockFileRangeKeeping(handle, offset, length, kept);
  }
  virtual bool Delete(const std::string& name) { return DeleteOSFile(name); }
  virtual bool Rename(const std::string& oldName, const std::string& newName) {
    return RenameOSFile(oldName, newName);
  }
  // Writes the folder's entries (names made, renamed or deleted) to disk.
  virtual bool SyncFolder(const std::string& folder) { return SyncOSFolder(folder); }
};

// The layer of the system's own files, shared by every engine.
std::shared_ptr<TOSFileLayer> SystemFileLayer();
