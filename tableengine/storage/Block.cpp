/*
 * Keeps a BLOB block in memory as two pieces, the header bytes and the base buffer's data image,
 * and joins them into one physical block only on load and save. Header setters go through
 * SetField, which marks the block dirty when bytes really change. ReadData and WriteData check
 * their range against the owner's usable size and use the header's used count as the end of valid
 * data.
 */
#include "tableengine/storage/Block.h"

#include <algorithm>
#include <cstring>

#include "tableengine/storage/BlobFile.h"
#include "tableengine/storage/EngineTypes.h"

namespace {
// The fields are packed: the two-byte used count at 8 puts the stamp at the unaligned offset 10,
// and the total ends at 18, the header size.
enum : std::size_t { kOfsPrevious = 0, kOfsNext = 4, kOfsUsed = 8, kOfsStamp = 10, kOfsTotal = 14 };
}  // namespace

TBlock::TBlock(TBlobFile* file) : TBuffer(file) {}

TBlobFile* TBlock::BlobFile() const { return static_cast<TBlobFile*>(Owner()); }

void TBlock::Assign(const TBuffer& other) {
  TBuffer::Assign(other);
  // The cast is unchecked, so other must be a TBlock.
  fHeader = static_cast<const TBlock&>(other).fHeader;
}

void TBlock::Clear(int kind) {
  TBuffer::Clear(kind);
  fHeader.fill(0);
}

void TBlock::LoadFromDisk(std::uint8_t* image) {
  TBlobFile* file = BlobFile();
  const auto blockSize = static_cast<std::size_t>(file->PhysicalBufferSize());
  // Decryption works in place on the caller's image and covers the header too, so it must come
  // before either piece is copied out.
  if (file->IsEncrypted()) file->Table()->DecryptBuffer(image, blockSize);
  std::memcpy(fHeader.data(), image, kHeaderSize);
  SetSize(static_cast<std::uint32_t>(blockSize - kHeaderSize));
  std::memcpy(Data(), image + kHeaderSize, Size());
  SetDirty(false);
}

void TBlock::SaveToDisk(std::uint8_t* image) {
  TBlobFile* file = BlobFile();
  const auto blockSize = static_cast<std::size_t>(file->PhysicalBufferSize());
  std::memcpy(image, fHeader.data(), kHeaderSize);
  const std::size_t n = std::min<std::size_t>(Size(), blockSize - kHeaderSize);
  std::memcpy(image + kHeaderSize, Data(), n);
  // The tail is zeroed because the image may hold bytes of an earlier block, and the encryption
  // below takes in the whole block.
  std::memset(image + kHeaderSize + n, 0, blockSize - kHeaderSize - n);
  if (file->IsEncrypted()) file->Table()->EncryptBuffer(image, blockSize);
  SetDirty(false);
}

void TBlock::SetField(std::size_t offset, std::uint32_t value, int width) {
  std::uint8_t bytes[4];
  if (width == 2)
    WriteUInt16LE(bytes, static_cast<std::uint16_t>(value));
  else
    WriteUInt32LE(bytes, value);
  if (std::memcmp(&fHeader[offset], bytes, static_cast<std::size_t>(width)) == 0) return;
  std::memcpy(&fHeader[offset], bytes, static_cast<std::size_t>(width));
  SetDirty(true);
}

std::uint16_t TBlock::GetUsed() const { return ReadUInt16LE(&fHeader[kOfsUsed]); }

void TBlock::SetUsed(std::uint16_t n) {
  SetField(kOfsUsed, n, 2);
  // The data never gets smaller than the usable size: if that is 494, n = 100 still leaves 494
  // bytes.
  SetSize(std::max<std::uint32_t>(n, static_cast<std::uint32_t>(BlobFile()->UsableBufferSize())));
}

std::uint32_t TBlock::GetTotalLength() const { return ReadUInt32LE(&fHeader[kOfsTotal]); }
void TBlock::SetTotalLength(std::uint32_t length) { SetField(kOfsTotal, length, 4); }
std::uint32_t TBlock::GetStamp() const { return ReadUInt32LE(&fHeader[kOfsStamp]); }
void TBlock::SetStamp(std::uint32_t stamp) { SetField(kOfsStamp, stamp, 4); }
std::uint32_t TBlock::GetPreviousBlock() const { return ReadUInt32LE(&fHeader[kOfsPrevious]); }
void TBlock::SetPreviousBlock(std::uint32_t block) { SetField(kOfsPrevious, block, 4); }
std::uint32_t TBlock::GetNextBlock() const { return ReadUInt32LE(&fHeader[kOfsNext]); }
void TBlock::SetNextBlock(std::uint32_t block) { SetField(kOfsNext, block, 4); }

std::uint32_t TBlock::ReadData(std::uint32_t offset, std::uint32_t count, std::uint8_t* target) const {
  const auto usable = static_cast<std::uint32_t>(BlobFile()->UsableBufferSize());
  // Subtracting count, once it is known to fit, avoids the wraparound that offset + count could
  // have. With 494 usable and count 100, offset 394 passes and 395 raises.
  if (count > usable || offset > usable - count) BlobFile()->RaiseError(10029);
  const std::uint32_t used = GetUsed();
  // Reading stops at the used count: with 300 used, 100 bytes asked at offset 250 give 50, and an
  // offset of 300 or more gives 0.
  const std::uint32_t n = offset >= used ? 0 : std::min(count, used - offset);
  if (n > 0) std::memcpy(target, Data() + offset, n);  // target may be null for none
  return n;
}

std::uint32_t TBlock::WriteData(std::uint32_t offset, std::uint32_t count, const std::uint8_t* source) {
  const auto usable = static_cast<std::uint32_t>(BlobFile()->UsableBufferSize());
  if (count > usable || offset > usable - count) BlobFile()->RaiseError(10029);
  // The used count becomes the end of this write, even when more was in use before.
  SetUsed(static_cast<std::uint16_t>(offset + count));
  std::memcpy(Data() + offset, source, count);
  // Needed even after SetUsed, which marks nothing when the used count stays the same although the
  // data changed.
  SetDirty(true);
  return count;
}
