/*
 * Reads and writes the fields of an index file's header directly in its byte image, so that the
 * bytes can go to disk as they stand. The numbers pass through the little-endian helpers because
 * the fields lie at unaligned offsets such as 25 and 29. The setters change bytes only and mark
 * nothing as dirty.
 */
#include "tableengine/storage/IndexFileHeader.h"

#include <cstring>

#include "tableengine/storage/EngineTypes.h"

std::uint32_t TIndexFileHeader::ChangeCounter() const { return ReadUInt32LE(&fBytes[kOfsChangeCounter]); }
void TIndexFileHeader::SetChangeCounter(std::uint32_t value) { WriteUInt32LE(&fBytes[kOfsChangeCounter], value); }

void TIndexFileHeader::SetSignatureDigest(const std::uint8_t* digest) {
  std::memcpy(&fBytes[kOfsSignatureDigest], digest, kDigestSize);
}

std::uint32_t TIndexFileHeader::FirstFreePage() const { return ReadUInt32LE(&fBytes[kOfsFirstFreePage]); }
void TIndexFileHeader::SetFirstFreePage(std::uint32_t page) { WriteUInt32LE(&fBytes[kOfsFirstFreePage], page); }
std::int32_t TIndexFileHeader::NextPage() const { return static_cast<std::int32_t>(ReadUInt32LE(&fBytes[kOfsNextPage])); }
void TIndexFileHeader::SetNextPage(std::int32_t page) { WriteUInt32LE(&fBytes[kOfsNextPage], static_cast<std::uint32_t>(page)); }

// Slot 2 lies at 34 + 4 * 2 = 42. The slot is not range-checked, so it must be 0-31.
std::uint32_t TIndexFileHeader::RootPage(int slot) const {
  return ReadUInt32LE(&fBytes[kOfsRootPages + 4 * static_cast<std::size_t>(slot)]);
}
void TIndexFileHeader::SetRootPage(int slot, std::uint32_t page) {
  WriteUInt32LE(&fBytes[kOfsRootPages + 4 * static_cast<std::size_t>(slot)], page);
}
std::uint32_t TIndexFileHeader::DataPage(int slot) const {
  return ReadUInt32LE(&fBytes[kOfsDataPages + 4 * static_cast<std::size_t>(slot)]);
}
void TIndexFileHeader::SetDataPage(int slot, std::uint32_t page) {
  WriteUInt32LE(&fBytes[kOfsDataPages + 4 * static_cast<std::size_t>(slot)], page);
}
