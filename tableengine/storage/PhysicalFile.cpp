#include "tableengine/storage/PhysicalFile.h"

#include <algorithm>
#include <cerrno>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/OSFiles.h"

TPhysicalFile::~TPhysicalFile() {
  if (fOSHandle >= 0) fLayer->Close(fOSHandle);
}

std::int32_t TPhysicalFile::Failure() const { return -std::int32_t(Engine()->RecordOSError()); }

void TPhysicalFile::DetachAfterFork() {
  std::lock_guard guard(HandleLock());
  if (fOSHandle >= 0) fLayer->Close(fOSHandle);
  fOSHandle = -1;
  Opened(false);
  fHandles.clear();
}

bool TPhysicalFile::CloseOS() {
  if (fOSHandle < 0) return true;
  const bool closed = fLayer->Close(fOSHandle);
  fOSHandle = -1;
  Opened(false);
  if (!closed) Failure();
  return closed;
}

void TPhysicalFile::Opened(bool sizeOwned) {
  fPosition = 0;
  fSizeOwned = sizeOwned;
  fEnd = -1;
}

std::int64_t TPhysicalFile::EndOfFile() {
  if (fSizeOwned && fEnd >= 0) return fEnd;
  const std::int64_t end = fLayer->Seek(fOSHandle, soEnd, 0);
  if (fSizeOwned) fEnd = end;
  return end;
}

bool TPhysicalFile::CutAt(std::int64_t size) {
  const bool cut = fLayer->TruncateAt(fOSHandle, size);
  // A cut that failed may have changed the size all the same.
  fEnd = cut && fSizeOwned ? size : -1;
  return cut;
}

std::int64_t TPhysicalFile::GetSize() {
  std::lock_guard guard(HandleLock());
  if (fOSHandle < 0) return 0;
  // Finding the size leaves the position at the end, as a move there does.
  const std::int64_t size = EndOfFile();
  if (size >= 0) fPosition = size;
  return size;
}

std::int32_t TPhysicalFile::CreateHandle() {
  std::lock_guard guard(HandleLock());
  if (fOSHandle < 0) {
    fOSHandle = fLayer->Create(FileName, Temporary, Hidden, CreateNew);
    if (fOSHandle < 0) return Failure();
    Opened(true);
    fEnd = 0;  // made or emptied
  }
  return TBaseFile::CreateHandle();
}

std::int32_t TPhysicalFile::OpenHandle() {
  std::lock_guard guard(HandleLock());
  if (HandleCount() == 0) {
    ReadOnlyAttribute = false;
    CloseOS();
    fOSHandle = fLayer->Open(FileName, ReadOnly, Exclusive, Temporary, Hidden);
    if (fOSHandle < 0) {
      if (ReadOnly) return Failure();
      fOSHandle = fLayer->Open(FileName, true, Exclusive, Temporary, Hidden);
      if (fOSHandle < 0) return Failure();
      ReadOnly = true;
    }
    // The read-only attribute of the file opened, as the open found it; a
    // layer whose handles the system's file routines do not know is asked
    // by name, and its handle opened again as a read-only one.
    int state = HandleReadOnlyState(fOSHandle);
    if (state < 0) state = FileReadOnlyState(FileName);
    if (state < 0) {
      const std::int32_t failure = Failure();
      CloseOS();
      return failure;
    }
    if (state == 1) {
      ReadOnlyAttribute = true;
      if (!ReadOnly && !MakeHandleReadOnly(fOSHandle)) {
        CloseOS();
        fOSHandle = fLayer->Open(FileName, true, Exclusive, Temporary, Hidden);
        if (fOSHandle < 0) return Failure();
      }
      ReadOnly = true;
    }
    Opened(Exclusive);
  }
  return TBaseFile::OpenHandle();
}

bool TPhysicalFile::CloseHandle(std::int32_t handle) {
  std::lock_guard guard(HandleLock());
  TBaseFile::CloseHandle(handle);
  return HandleCount() > 0 || CloseOS();
}

std::int32_t TPhysicalFile::Rename(const std::string& newName) {
  std::lock_guard guard(HandleLock());
  if (!fLayer->Rename(FileName, newName)) return Failure();
  return TBaseFile::Rename(newName);
}

std::int32_t TPhysicalFile::Delete() {
  std::lock_guard guard(HandleLock());
  CloseOS();
  return fLayer->Delete(FileName) ? 0 : Failure();
}

std::int32_t TPhysicalFile::Read(std::int32_t, void* buffer, std::int32_t count) {
  std::lock_guard guard(HandleLock());
  if (fOSHandle < 0) return -1;
  const std::int32_t got = fLayer->ReadAt(fOSHandle, fPosition, buffer, count);
  if (got > 0) fPosition += got;
  return got;
}

std::int32_t TPhysicalFile::ReadAt(std::int32_t handle, std::int64_t offset, void* buffer, std::int32_t count) {
  std::lock_guard guard(HandleLock());
  if (fOSHandle < 0) return -1;
  if (offset < 0) return TBaseFile::ReadAt(handle, offset, buffer, count);
  // The position noted after the read, as Seek and Read leave it.
  const std::int32_t got = fLayer->ReadAt(fOSHandle, offset, buffer, count);
  fPosition = offset + std::max<std::int32_t>(got, 0);
  return got;
}

std::int32_t TPhysicalFile::Write(std::int32_t, const void* buffer, std::int32_t count) {
  std::lock_guard guard(HandleLock());
  if (fOSHandle < 0) return -1;
  if (count == 0) return CutAt(fPosition) ? 0 : -1;
  const std::int64_t start = fPosition;
  const std::int64_t end = EndOfFile();
  if (end < 0) return -1;
  const std::int32_t written = fLayer->WriteAt(fOSHandle, start, buffer, count);
  if (written != count && start + count > end) {
    // A write past the end that stopped short (a full disk) takes its torn
    // tail back, so that the file keeps the size its header describes.
    const int error = errno;
    CutAt(end);
    fPosition = end;
    errno = error;
    return written;
  }
  fPosition = start + std::max<std::int32_t>(written, 0);
  if (fEnd >= 0 && fPosition > fEnd) fEnd = fPosition;
  return written;
}

bool TPhysicalFile::Flush(std::int32_t) {
  std::lock_guard guard(HandleLock());
  if (fOSHandle >= 0 && fLayer->Flush(fOSHandle)) return true;
  Failure();
  return false;
}

void TPhysicalFile::StartFlush(std::int32_t) {
  std::lock_guard guard(HandleLock());
  // Only a hint: a start that fails leaves all to the Flush that follows,
  // whose answer is checked.
  if (fOSHandle >= 0) (void)fLayer->StartFlush(fOSHandle);
}

std::int64_t TPhysicalFile::Seek(std::int32_t, int origin, std::int64_t offset) {
  std::lock_guard guard(HandleLock());
  if (fOSHandle < 0) return 0;
  const std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? fPosition : EndOfFile();
  if (base < 0) return -1;
  // A move before the start is refused, as the system refuses it.
  if (offset < -base) {
    errno = EINVAL;
    return -1;
  }
  fPosition = base + offset;
  return fPosition;
}

bool TPhysicalFile::LockRange(std::int64_t offset, std::int64_t length) {
  std::lock_guard guard(HandleLock());
  return fOSHandle >= 0 && fLayer->LockRange(fOSHandle, std::uint64_t(offset), std::uint64_t(length));
}

bool TPhysicalFile::UnlockRange(std::int64_t offset, std::int64_t length) {
  std::lock_guard guard(HandleLock());
  return fOSHandle >= 0 && fLayer->UnlockRange(fOSHandle, std::uint64_t(offset), std::uint64_t(length));
}

bool TPhysicalFile::LockRangeOver(std::int64_t offset, std::int64_t length, std::int64_t owned) {
  std::lock_guard guard(HandleLock());
  return fOSHandle >= 0 && owned >= 0 &&
         fLayer->LockRangeOver(fOSHandle, std::uint64_t(offset), std::uint64_t(length), std::uint64_t(owned));
}

bool TPhysicalFile::UnlockRangeKeeping(std::int64_t offset, std::int64_t length,
                                       const std::vector<std::int64_t>& kept) {
  std::lock_guard guard(HandleLock());
  if (fOSHandle < 0) return false;
  const std::vector<std::uint64_t> bytes(kept.begin(), kept.end());
  return fLayer->UnlockRangeKeeping(fOSHandle, std::uint64_t(offset), std::uint64_t(length), bytes);
}

bool TPhysicalFile::UnlockRun(std::int64_t offset, std::int64_t count) {
  std::lock_guard guard(HandleLock());
  if (fOSHandle < 0) return false;
  // One system call for the whole run when each byte is locked on its own.
  if (fLayer->UnlockRun(fOSHandle, std::uint64_t(offset), std::uint64_t(count))) return true;
  return TBaseFile::UnlockRun(offset, count);
}
