#include "tableengine/storage/TableFile.h"

#include <algorithm>
#include <cstring>

#include "tableengine/storage/DataEngine.h"

std::string TTableFile::GetFileName() const {
  const std::string display = Table()->GetDisplayName();
  return display.empty() ? TBufferedFile::GetFileName() : display;
}

void TTableFile::MarkHeaderDirty() {
  fTableHeader.CountChange();
  fHeaderDirty = true;
  Table()->SetFilesWritten(true);
}

void TTableFile::RestoreHeaderImage(const std::uint8_t* image) {
  const std::uint32_t counter = fTableHeader.ChangeCounter();
  std::memcpy(fTableHeader.Bytes(), image, TTableFileHeader::kSize);
  fTableHeader.SetChangeCounter(counter);
  fHeaderDirty = true;
}

void TTableFile::CutToUnits() {
  if (!IsOpen()) return;
  const std::int64_t size = GetFileSize();
  if (GetSize() > size) CutFileAt(size);
}

void TTableFile::CheckHeaderIdentity(const TTableFileHeader& header) const {
  if (header.FormatVersion() != TTableFileHeader::kFormatVersion)
    RaiseError(TDataEngine::IsKnownTableVersion(header.FormatVersion()) ? 12035 : 12036);
  if (!Engine()->IsKnownSignatureDigest(header.SignatureDigest())) RaiseError(12036);
}

void TTableFile::ReadHeaderBytes(TTableFileHeader& header, bool decrypt) {
  ReadArea(0, header.Bytes(), TTableFileHeader::kSize, decrypt);
  header.SetModifiedMark(0);
}

std::size_t TTableFile::ReadOpeningBytes(std::uint8_t* data, std::size_t size) {
  TEngineFileLock guard(*this);
  Seek(0);
  return static_cast<std::size_t>(Read(data, static_cast<std::int64_t>(size), true));
}

void TTableFile::TakeHeaderBytes(TTableFileHeader& header, std::uint8_t* image, bool decrypt) {
  if (decrypt) Table()->DecryptBuffer(image, TTableFileHeader::kSize);
  std::memcpy(header.Bytes(), image, TTableFileHeader::kSize);
  header.SetModifiedMark(0);
}

void TTableFile::WriteHeaderBytes(TTableFileHeader& header, bool dirty, bool encrypt) {
  header.CountChange();
  TTableFileHeader image = header;
  image.SetModifiedMark(dirty ? 1 : 0);
  if (encrypt) Table()->EncryptBuffer(image.Bytes(), TTableFileHeader::kSize);
  {
    TEngineFileLock guard(*this);
    Seek(0);
    Write(image.Bytes(), TTableFileHeader::kSize);
  }
  Table()->SetFilesWritten(true);
}

void TTableFile::CutAfterHeader(TTableFileHeader& header) {
  TBufferedFile::ResetHeader();
  // The change counter keeps moving rather than starting again at 0, so that
  // another process that remembers a small counter still sees the change.
  header.CountChange();
}

void TTableFile::ReadArea(std::int64_t offset, std::uint8_t* data, std::size_t size, bool decrypt) {
  ReadAt(offset, data, static_cast<std::int64_t>(size), false);
  if (decrypt) Table()->DecryptBuffer(data, size);
}

void TTableFile::WriteArea(std::int64_t offset, std::uint8_t* data, std::size_t size, bool encrypt) {
  if (encrypt && size > 0) Table()->EncryptBuffer(data, size);
  {
    TEngineFileLock guard(*this);
    Seek(offset);
    Write(data, static_cast<std::int64_t>(size));
  }
  if (Table()->ForceBufferFlush()) Flush();
  Table()->SetFilesWritten(true);
}

void TTableFile::CutFileAt(std::int64_t size) {
  // In a transaction the file keeps its bytes until the commit, which cuts
  // it after the units it holds then.
  if (Table()->InTransaction()) {
    SetCutPending(true);
    return;
  }
  {
    TEngineFileLock guard(*this);
    Seek(size);
    Write(nullptr, 0);
  }
  if (Table()->ForceBufferFlush()) Flush();
  Table()->SetFilesWritten(true);
}

std::int32_t TTableFile::LimitedBufferCount(std::int64_t perBuffer, std::int64_t maxBytes, std::int64_t maxCount) {
  const std::int64_t bySize = maxBytes / std::max<std::int64_t>(1, perBuffer);
  return static_cast<std::int32_t>(std::max<std::int64_t>(1, std::min(bySize, maxCount)));
}
