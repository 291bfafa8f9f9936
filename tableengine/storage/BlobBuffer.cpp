/*
 * Resizes a BLOB value and passes it through the engine's compression hooks, replacing the bytes
 * in place.
 */
#include "tableengine/storage/BlobBuffer.h"

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/FieldDescriptor.h"

void TBlobBuffer::SetSize(std::uint32_t size) {
  if (size == fData.size()) return;
  Modified = true;
  fData.resize(size, 0);
}

// Without a field the level is 0, which makes both CompressData and DecompressData leave the value
// as it is.
std::uint8_t TBlobBuffer::Level() const { return Field ? Field->Compression() : 0; }

void TBlobBuffer::CompressData() {
  if (Level() == 0 || fData.empty()) return;
  fData = fEngine.CompressBuffer(fData.data(), fData.size(), Level());
}

void TBlobBuffer::DecompressData() {
  if (Level() == 0 || fData.empty()) return;
  fData = fEngine.DecompressBuffer(fData.data(), fData.size());
}
