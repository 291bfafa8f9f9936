#pragma once

#include <memory>

#include "tableengine/storage/BaseFile.h"
#include "tableengine/storage/OSFileLayer.h"

// An engine file backed by one operating-system file of the given layer,
// shared by all its handles (one file position for all of them). Every system
// call runs under the handle lock. Reads and writes go to the system at their
// position (the system file's own pointer is never used), so that a transfer
// at a known offset is one call; the size of a file no other handle can
// change (created, or opened exclusively) is kept, so that a write needs no
// call to find it.
class TPhysicalFile : public TBaseFile {
public:
  TPhysicalFile(TDataEngine* engine, std::shared_ptr<TOSFileLayer> layer)
      : TBaseFile(engine), fLayer(std::move(layer)) {}
  ~TPhysicalFile() override;

  std::int64_t GetSize() override;
  std::int32_t CreateHandle() override;
  std::int32_t OpenHandle() override;
  bool CloseHandle(std::int32_t handle) override;
  std::int32_t Rename(const std::string& newName) override;
  std::int32_t Delete() override;
  std::int32_t Read(std::int32_t handle, void* buffer, std::int32_t count) override;
  std::int32_t ReadAt(std::int32_t handle, std::int64_t offset, void* buffer, std::int32_t count) override;
  std::int32_t Write(std::int32_t handle, const void* buffer, std::int32_t count) override;
  bool Flush(std::int32_t handle) override;
  void StartFlush(std::int32_t handle) override;
  std::int64_t Seek(std::int32_t handle, int origin, std::int64_t offset) override;
  bool LockRange(std::int64_t offset, std::int64_t length) override;
  bool UnlockRange(std::int64_t offset, std::int64_t length) override;
  bool UnlockRun(std::int64_t offset, std::int64_t count) override;
  bool LockRangeOver(std::int64_t offset, std::int64_t length, std::int64_t owned) override;
  bool UnlockRangeKeeping(std::int64_t offset, std::int64_t length, const std::vector<std::int64_t>& kept) override;
  // In a forked child: closes this process's copy of the parent's system
  // file, so that nothing reaches the parent's file or its locks through it.
  void DetachAfterFork();

private:
  // The negated engine code of the last failed system call, recorded by the engine.
  std::int32_t Failure() const;
  // Closes the system file: false (the failure recorded) when the system
  // reports that it could not close it cleanly.
  bool CloseOS();
  // Takes the system file just opened or created: position 0, and its size
  // kept when no other handle can change it.
  void Opened(bool sizeOwned);
  // The size of the system file: the one kept, else the system's answer
  // (kept from now on when owned); -1 on failure.
  std::int64_t EndOfFile();
  // Ends the system file at size; the size kept follows.
  bool CutAt(std::int64_t size);

  std::shared_ptr<TOSFileLayer> fLayer;
  std::int32_t fOSHandle = -1;  // below zero while the file is not open
  std::int64_t fPosition = 0;   // where the next read or write starts
  // Only this object changes the system file's size: it was created here
  // (creation takes the file for itself) or opened exclusively.
  bool fSizeOwned = false;
  std::int64_t fEnd = -1;  // the size while fSizeOwned, once known; -1: ask the system
};
