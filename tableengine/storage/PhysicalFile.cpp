#include "tableengine/storage/PhysicalFile.h"

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/OSFiles.h"

TPhysicalFile::~TPhysicalFile() { CloseOS(); }

std::int32_t TPhysicalFile::Failure() const { return -std::int32_t(Engine()->RecordOSError()); }

void TPhysicalFile::CloseOS() {
  if (fOSHandle >= 0) CloseOSFile(fOSHandle);
  fOSHandle = -1;
}

std::int64_t TPhysicalFile::GetSize() {
  std::lock_guard guard(HandleLock());
  return fOSHandle >= 0 ? SeekOSFile(fOSHandle, soEnd, 0) : 0;
}

std::int32_t TPhysicalFile::CreateHandle() {
  std::lock_guard guard(HandleLock());
  if (fOSHandle < 0) {
    fOSHandle = CreateOSFile(FileName, Temporary, Hidden, CreateNew);
    if (fOSHandle < 0) return Failure();
  }
  return TBaseFile::CreateHandle();
}

std::int32_t TPhysicalFile::OpenHandle() {
  std::lock_guard guard(HandleLock());
  if (HandleCount() == 0) {
    ReadOnlyAttribute = false;
    int state = FileReadOnlyState(FileName);
    if (state < 0) return Failure();
    if (state == 1) {
      ReadOnly = true;
      ReadOnlyAttribute = true;
    }
    CloseOS();
    fOSHandle = OpenOSFile(FileName, ReadOnly, Exclusive, Temporary, Hidden);
    if (fOSHandle < 0) {
      if (ReadOnly) return Failure();
      fOSHandle = OpenOSFile(FileName, true, Exclusive, Temporary, Hidden);
      if (fOSHandle < 0) return Failure();
      ReadOnly = true;
    }
  }
  return TBaseFile::OpenHandle();
}

void TPhysicalFile::CloseHandle(std::int32_t handle) {
  std::lock_guard guard(HandleLock());
  TBaseFile::CloseHandle(handle);
  if (HandleCount() == 0) CloseOS();
}

std::int32_t TPhysicalFile::Rename(const std::string& newName) {
  std::lock_guard guard(HandleLock());
  if (!RenameOSFile(FileName, newName)) return Failure();
  return TBaseFile::Rename(newName);
}

std::int32_t TPhysicalFile::Delete() {
  std::lock_guard guard(HandleLock());
  CloseOS();
  return DeleteOSFile(FileName) ? 0 : Failure();
}

std::int32_t TPhysicalFile::Read(std::int32_t, void* buffer, std::int32_t count) {
  std::lock_guard guard(HandleLock());
  if (fOSHandle < 0) return -1;
  return ReadOSFile(fOSHandle, buffer, count);
}

std::int32_t TPhysicalFile::Write(std::int32_t, const void* buffer, std::int32_t count) {
  std::lock_guard guard(HandleLock());
  if (fOSHandle < 0) return -1;
  if (count == 0) return TruncateOSFile(fOSHandle) ? 0 : -1;
  return WriteOSFile(fOSHandle, buffer, count);
}

bool TPhysicalFile::Flush(std::int32_t) {
  std::lock_guard guard(HandleLock());
  return fOSHandle >= 0 && FlushOSFile(fOSHandle);
}

std::int64_t TPhysicalFile::Seek(std::int32_t, int origin, std::int64_t offset) {
  std::lock_guard guard(HandleLock());
  return fOSHandle >= 0 ? SeekOSFile(fOSHandle, TSeekOrigin(origin), offset) : 0;
}

bool TPhysicalFile::LockRange(std::int64_t offset, std::int64_t length) {
  std::lock_guard guard(HandleLock());
  return fOSHandle >= 0 && LockFileRange(fOSHandle, std::uint64_t(offset), std::uint64_t(length));
}

bool TPhysicalFile::UnlockRange(std::int64_t offset, std::int64_t length) {
  std::lock_guard guard(HandleLock());
  return fOSHandle >= 0 && UnlockFileRange(fOSHandle, std::uint64_t(offset), std::uint64_t(length));
}
