/*
 * Keeps the BLOB header's integers directly in the byte image at fixed offsets, so the image can
 * be stored as it stands. Block numbers are signed for callers but travel as 32 unsigned bits, the
 * casts keeping the bit pattern.
 */
#include "tableengine/storage/BlobFileHeader.h"

#include <cstring>

#include "tableengine/storage/EngineTypes.h"

std::uint32_t TBlobFileHeader::ChangeCounter() const { return ReadUInt32LE(&fBytes[kOfsChangeCounter]); }
void TBlobFileHeader::SetChangeCounter(std::uint32_t value) { WriteUInt32LE(&fBytes[kOfsChangeCounter], value); }

// Always copies kDigestSize bytes, so digest must point to at least that many.
void TBlobFileHeader::SetSignatureDigest(const std::uint8_t* digest) {
  std::memcpy(&fBytes[kOfsSignatureDigest], digest, kDigestSize);
}

std::int32_t TBlobFileHeader::FirstFreeBlock() const {
  return static_cast<std::int32_t>(ReadUInt32LE(&fBytes[kOfsFirstFreeBlock]));
}
void TBlobFileHeader::SetFirstFreeBlock(std::int32_t block) {
  WriteUInt32LE(&fBytes[kOfsFirstFreeBlock], static_cast<std::uint32_t>(block));
}
std::int32_t TBlobFileHeader::NextBlock() const { return static_cast<std::int32_t>(ReadUInt32LE(&fBytes[kOfsNextBlock])); }
void TBlobFileHeader::SetNextBlock(std::int32_t block) {
  WriteUInt32LE(&fBytes[kOfsNextBlock], static_cast<std::uint32_t>(block));
}
