#pragma once

#include <memory>

#include "tableengine/storage/BaseFile.h"
#include "tableengine/storage/OSFileLayer.h"

// An engine file backed by one operating-system file of the given layer,
// shared by all its handles (one file pointer for all of them). Every system
// call runs under the handle lock.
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
  // Moves the system file to a position that Seek only noted; false when
  // the system refuses.
  bool PlacePosition();

  std::shared_ptr<TOSFileLayer> fLayer;
  std::int32_t fOSHandle = -1;  // below zero while the file is not open
  // The file position set by Seek and moved by reads but not yet given to the
  // system file, which reads at it directly; -1: the system file's own.
  std::int64_t fPosition = -1;
};
