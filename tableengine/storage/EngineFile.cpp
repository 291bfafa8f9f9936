/*
 * Carries file operations to the file layer's shared object and turns failures into engine errors
 * that name the file. Open or CreateFile obtains the object and a handle, later calls pass both
 * along, and Close gives them back. Reads and writes are split into transfers of limited size.
 * While a collector collects, writes go to it and only the position moves. All openers of a name
 * share that position, so a seek and the transfer after it belong under one TEngineFileLock, which
 * only GetSize takes by itself.
 */
#include "tableengine/storage/EngineFile.h"

#include <algorithm>

#include "tableengine/storage/BaseFile.h"
#include "tableengine/storage/DataEngine.h"

namespace {

// The file layer moves at most this many bytes in one call.
constexpr std::int64_t kMaxTransfer = 0x40000000;

// Reads count bytes into target in transfers the layer takes, each by
// readChunk(done, chunk): the bytes read, up to the first short transfer.
template <typename TReadChunk>
std::int64_t ReadInChunks(void* target, std::int64_t count, TReadChunk readChunk) {
  auto* p = static_cast<std::uint8_t*>(target);
  std::int64_t done = 0;
  while (done < count) {
    // The limit also keeps the cast within 32 bits: a count of 0x60000000 is read as 0x40000000
    // bytes and then 0x20000000.
    const auto chunk = static_cast<std::int32_t>(std::min(count - done, kMaxTransfer));
    const std::int32_t n = readChunk(done, p + done, chunk);
    // A negative result must not reach the sum, so an error ends the loop just as the end of the
    // file does, and the bytes read before it still count.
    if (n <= 0) break;
    done += n;
    if (n < chunk) break;
  }
  return done;
}

}  // namespace

// A collector without spilling of its own fails here rather than dropping the data silently; with
// the default SpillLimit of 0, caches are not meant to spill at all.
void TFileWriteCollector::Spill(TEngineFile& file, std::int64_t, const void*, std::int64_t, std::int64_t) {
  file.RaiseError(9218);
}

bool TFileWriteCollector::ReadSpilled(TEngineFile&, std::int64_t, void*, std::int64_t) { return false; }

bool TFileWriteCollector::HasSpilled(const TEngineFile&) const { return false; }

void TFileWriteCollector::TakeSpilled(TEngineFile&) {}

void TFileWriteCollector::DropSpilled(const TEngineFile&) {}

TEngineFile::~TEngineFile() {
  // During destruction the virtual Close resolves to TEngineFile's own version, so an override in
  // a derived class is not reached from here. CloseQuietly is used because an exception leaving a
  // destructor ends the program.
  if (fOpen) CloseQuietly();
}

void TEngineFile::RaiseError(std::uint16_t code) const {
  TEngineErrorDetails details;
  details.TableName = GetFileName();
  Engine()->RaiseError(code, details);
}

void TEngineFile::RaiseIfFailed(std::int64_t result) const {
  // Zero and above mean success, which lets Open and CreateFile pass their handle straight in;
  // -11010 is raised as 11010.
  if (result < 0) RaiseError(static_cast<std::uint16_t>(-result));
}

void TEngineFile::Open() {
  // Works on locals, so that a failed open raises before any member has changed. readOnly goes in
  // as the request and comes back as the outcome.
  bool readOnly = fReadOnly;
  bool readOnlyAttribute = false;
  TBaseFile* file = nullptr;
  const std::int32_t handle =
      Engine()->OpenFile(fFileName, fInMemory, fExclusive, fTemporary, fHidden, readOnly, readOnlyAttribute, file);
  RaiseIfFailed(handle);
  fBaseFile = file;
  fHandle = handle;
  fReadOnly = readOnly;
  fMarkedReadOnly = readOnlyAttribute;
  fOpen = true;
}

void TEngineFile::Close() {
  // The members are cleared before the handle is returned, so that the object is closed even when
  // 9218 is raised, and a second Close finds no file and does nothing.
  TBaseFile* file = fBaseFile;
  const std::int32_t handle = fHandle;
  fBaseFile = nullptr;
  fHandle = 0;
  fOpen = false;
  if (file && handle > 0 && Engine()->CloseFile(file, fInMemory, handle) == -9218) RaiseError(9218);
}

void TEngineFile::CloseQuietly() noexcept {
  try {
    Close();
  } catch (...) {
    // The caller is on a failure or freeing path already.
  }
}

void TEngineFile::CreateFile() {
  TBaseFile* file = nullptr;
  const std::int32_t handle = Engine()->CreateFile(fFileName, fInMemory, fTemporary, fHidden, file, fCreateNew);
  RaiseIfFailed(handle);
  fBaseFile = file;
  fHandle = handle;
  fOpen = true;
}

void TEngineFile::Delete() { RaiseIfFailed(Engine()->DeleteFile(fFileName, fInMemory)); }

void TEngineFile::Rename(const std::string& newName) {
  RaiseIfFailed(Engine()->RenameFile(fFileName, fInMemory, newName));
  SetFileName(newName);
}

void TEngineFile::CopyToFile(const std::string& copyName, std::uint16_t progressStep, const TCopyProgress& progress,
                             std::uint8_t level) {
  RaiseIfFailed(Engine()->CopyToFile(fBaseFile, fHandle, progressStep, progress, level, copyName, fInMemory));
}

void TEngineFile::CopyFromFile(const std::string& copyName, std::uint16_t progressStep,
                               const TCopyProgress& progress) {
  RaiseIfFailed(Engine()->CopyFromFile(fBaseFile, fHandle, progressStep, progress, copyName, fInMemory));
}

void TEngineFile::CopyToStream(TEngineFile& stream, std::uint16_t progressStep, const TCopyProgress& progress,
                               std::uint8_t level) {
  RaiseIfFailed(Engine()->CopyToStream(fBaseFile, fHandle, progressStep, progress, level, stream.fBaseFile,
                                              stream.fHandle));
}

void TEngineFile::CopyFromStream(TEngineFile& stream, std::int64_t size, std::uint16_t progressStep,
                                 const TCopyProgress& progress) {
  RaiseIfFailed(Engine()->CopyFromStream(fBaseFile, fHandle, progressStep, progress, size, stream.fBaseFile,
                                                stream.fHandle));
}

void TEngineFile::SkipStream(TEngineFile& stream, std::int64_t size) {
  // Only the stream's handle is used, so this file itself need not be open.
  RaiseIfFailed(Engine()->SkipStream(stream.fBaseFile, stream.fHandle, size));
}

std::int64_t TEngineFile::Read(void* target, std::int64_t count, bool allowShort) {
  const std::int64_t done =
      fBaseFile ? ReadInChunks(target, count,
                               [this](std::int64_t, std::uint8_t* at, std::int32_t chunk) {
                                 return fBaseFile->Read(fHandle, at, chunk);
                               })
                : 0;
  if (done < count && !allowShort) RaiseError(9217);
  return done;
}

std::int64_t TEngineFile::ReadAt(std::int64_t offset, void* target, std::int64_t count, bool allowShort) {
  const std::int64_t done =
      fBaseFile ? ReadInChunks(target, count,
                               [this, offset](std::int64_t before, std::uint8_t* at, std::int32_t chunk) {
                                 // before counts the bytes of earlier transfers, so the second
                                 // chunk of a read at 100 starts at 100 + 0x40000000.
                                 return fBaseFile->ReadAt(fHandle, offset + before, at, chunk);
                               })
                : 0;
  if (done < count && !allowShort) RaiseError(9217);
  return done;
}

void TEngineFile::Write(const void* source, std::int64_t count) {
  if (!fBaseFile) RaiseError(9218);
  if (fCollector && fCollector->Collecting()) {
    const std::int64_t at = fBaseFile->Seek(fHandle, 1, 0);
    fCollector->Collect(*this, at, source, count);
    // The next write takes its offset from the position, so it must move as if the bytes had been
    // written: 20 bytes at 100 leave it at 120. A count of 0 stands for a cut and moves nothing.
    if (count > 0) fBaseFile->Seek(fHandle, 0, at + count);
    return;
  }
  if (count == 0) {
    if (fBaseFile->Write(fHandle, source, 0) < 0) RaiseError(9218);
    return;
  }
  const auto* p = static_cast<const std::uint8_t*>(source);
  std::int64_t done = 0;
  while (done < count) {
    const auto chunk = static_cast<std::int32_t>(std::min(count - done, kMaxTransfer));
    if (fBaseFile->Write(fHandle, p + done, chunk) != chunk) RaiseError(9218);
    done += chunk;
  }
}

void TEngineFile::WriteBlock(std::unique_ptr<std::uint8_t[]>& block, std::int64_t count) {
  // Write handles the cases where no block can be handed over, including the missing file, for
  // which it raises 9218.
  if (!fBaseFile || !fCollector || !fCollector->Collecting() || count <= 0) {
    Write(block.get(), count);
    return;
  }
  const std::int64_t at = fBaseFile->Seek(fHandle, 1, 0);
  fCollector->CollectBlock(*this, at, block, count);
  fBaseFile->Seek(fHandle, 0, at + count);
}

void TEngineFile::Flush() {
  if (fCollector && fCollector->Collecting()) return;
  if (fBaseFile && !fBaseFile->Flush(fHandle)) RaiseError(9218);
}

void TEngineFile::StartFlush() {
  if (fCollector && fCollector->Collecting()) return;
  if (fBaseFile) fBaseFile->StartFlush(fHandle);
}

bool TEngineFile::Exists() const { return Engine()->FileExists(fFileName, fInMemory); }

bool TEngineFile::LockRange(std::int64_t offset, std::int64_t length) {
  return fBaseFile && fBaseFile->LockRange(offset, length);
}

bool TEngineFile::UnlockRange(std::int64_t offset, std::int64_t length) {
  return fBaseFile && fBaseFile->UnlockRange(offset, length);
}

bool TEngineFile::UnlockRun(std::int64_t offset, std::int64_t count) {
  return fBaseFile && fBaseFile->UnlockRun(offset, count);
}

bool TEngineFile::LockRangeOver(std::int64_t offset, std::int64_t length, std::int64_t owned) {
  return fBaseFile && fBaseFile->LockRangeOver(offset, length, owned);
}

bool TEngineFile::UnlockRangeKeeping(std::int64_t offset, std::int64_t length, const std::vector<std::int64_t>& kept) {
  return fBaseFile && fBaseFile->UnlockRangeKeeping(offset, length, kept);
}

std::int64_t TEngineFile::Seek(std::int64_t offset) { return fBaseFile ? fBaseFile->Seek(fHandle, 0, offset) : 0; }

std::int64_t TEngineFile::Position() { return fBaseFile ? fBaseFile->Seek(fHandle, 1, 0) : 0; }

std::int64_t TEngineFile::GetSize() {
  if (!fBaseFile) return 0;
  // Measuring moves the shared position to the end and back, so the lock keeps other openers that
  // take it from transferring in between. Seek's second argument is the origin: 0 the start, 1 the
  // current position, 2 the end.
  TEngineFileLock guard(*this);
  const std::int64_t position = fBaseFile->Seek(fHandle, 1, 0);
  const std::int64_t size = fBaseFile->Seek(fHandle, 2, 0);
  fBaseFile->Seek(fHandle, 0, position);
  return size;
}

void TEngineFile::Lock() {
  if (fBaseFile) fBaseFile->LockHandles();
}

void TEngineFile::Unlock() {
  if (fBaseFile) fBaseFile->UnlockHandles();
}
