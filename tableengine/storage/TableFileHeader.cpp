#include "tableengine/storage/TableFileHeader.h"

#include <cstring>

#include "tableengine/storage/EngineTypes.h"

void TTableFileHeader::SetChangeCounter(std::uint32_t value) { WriteUInt32LE(&fBytes[kOfsChangeCounter], value); }

void TTableFileHeader::SetSignatureDigest(const std::uint8_t* digest) {
  std::memcpy(&fBytes[kOfsSignatureDigest], digest, kDigestSize);
  Touched();
}

void TTableFileHeader::StartNew(const std::uint8_t* digest) {
  Clear();
  SetFormatVersion(kFormatVersion);
  SetSignatureDigest(digest);
}

void TTableFileHeader::SetUInt16At(std::size_t offset, std::uint16_t value) {
  WriteUInt16LE(&fBytes[offset], value);
  Touched();
}

void TTableFileHeader::SetUInt32At(std::size_t offset, std::uint32_t value) {
  WriteUInt32LE(&fBytes[offset], value);
  Touched();
}
