#include "tableengine/storage/EngineFile.h"

#include <algorithm>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/OSFiles.h"

namespace {

// The operating-system layer moves at most this many bytes in one call.
constexpr std::int64_t kMaxTransfer = 0x40000000;

}  // namespace

TEngineFile::~TEngineFile() {
  if (fOpen) {
    try {
      Close();
    } catch (...) {
    }
  }
}

void TEngineFile::RaiseError(std::uint16_t code) const {
  TEngineErrorDetails details;
  details.TableName = GetFileName();
  GetDataEngine()->RaiseError(code, details);
}

void TEngineFile::Open() {
  fMarkedReadOnly = false;
  const int state = FileReadOnlyState(fFileName);
  if (state < 0) RaiseError(LastOSErrorCode());
  if (state == 1) {
    fReadOnly = true;
    fMarkedReadOnly = true;
  }
  std::int32_t handle = OpenOSFile(fFileName, fReadOnly, fExclusive, fTemporary, fHidden);
  if (handle < 0 && !fReadOnly) {
    const std::uint16_t code = LastOSErrorCode();
    handle = OpenOSFile(fFileName, true, fExclusive, fTemporary, fHidden);
    if (handle < 0) RaiseError(code);
    fReadOnly = true;
  }
  if (handle < 0) RaiseError(LastOSErrorCode());
  fHandle = handle;
  fOpen = true;
}

void TEngineFile::Close() {
  if (fOpen) CloseOSFile(fHandle);
  fHandle = 0;
  fBaseFile = nullptr;
  fOpen = false;
}

void TEngineFile::CreateFile() {
  const std::int32_t handle = CreateOSFile(fFileName, fTemporary, fHidden);
  if (handle < 0) RaiseError(LastOSErrorCode());
  fHandle = handle;
  fOpen = true;
}

void TEngineFile::Delete() {
  if (!DeleteOSFile(fFileName)) RaiseError(LastOSErrorCode());
}

void TEngineFile::Rename(const std::string& newName) {
  if (!RenameOSFile(fFileName, newName)) RaiseError(LastOSErrorCode());
  SetFileName(newName);
}

std::int64_t TEngineFile::Read(void* target, std::int64_t count, bool allowShort) {
  std::int64_t done = 0;
  auto* p = static_cast<std::uint8_t*>(target);
  while (fOpen && done < count) {
    const auto chunk = static_cast<std::int32_t>(std::min(count - done, kMaxTransfer));
    const std::int32_t n = ReadOSFile(fHandle, p + done, chunk);
    if (n <= 0) break;
    done += n;
  }
  if (done < count && !allowShort) RaiseError(9217);
  return done;
}

void TEngineFile::Write(const void* source, std::int64_t count) {
  if (!fOpen) RaiseError(9218);
  if (count == 0) {
    if (!TruncateOSFile(fHandle)) RaiseError(9218);
    return;
  }
  const auto* p = static_cast<const std::uint8_t*>(source);
  std::int64_t done = 0;
  while (done < count) {
    const auto chunk = static_cast<std::int32_t>(std::min(count - done, kMaxTransfer));
    if (WriteOSFile(fHandle, p + done, chunk) != chunk) RaiseError(9218);
    done += chunk;
  }
}

void TEngineFile::Flush() {
  if (fOpen) FlushOSFile(fHandle);
}

bool TEngineFile::Exists() const { return FileExistsOf(fFileName); }

bool TEngineFile::LockRange(std::int64_t offset, std::int64_t length) {
  return fOpen && LockFileRange(fHandle, static_cast<std::uint64_t>(offset), static_cast<std::uint64_t>(length));
}

bool TEngineFile::UnlockRange(std::int64_t offset, std::int64_t length) {
  return fOpen && UnlockFileRange(fHandle, static_cast<std::uint64_t>(offset), static_cast<std::uint64_t>(length));
}

std::int64_t TEngineFile::Seek(std::int64_t offset) { return fOpen ? SeekOSFile(fHandle, soBeginning, offset) : 0; }

std::int64_t TEngineFile::GetSize() {
  if (!fOpen) return 0;
  TEngineFileLock guard(*this);
  const std::int64_t position = SeekOSFile(fHandle, soCurrent, 0);
  const std::int64_t size = SeekOSFile(fHandle, soEnd, 0);
  SeekOSFile(fHandle, soBeginning, position);
  return size;
}

void TEngineFile::Lock() { fHandleLock.lock(); }
void TEngineFile::Unlock() { fHandleLock.unlock(); }
