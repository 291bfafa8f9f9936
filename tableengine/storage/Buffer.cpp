/*
 * Holds a unit's image in storage that grows but does not shrink, with fSize as the valid part and
 * fCapacity as the room. Growing through SetSize zeroes the added bytes, while AssignBytes,
 * AssignWhole and Empty skip that work. The owning file is told when a buffer becomes dirty and
 * when a cached one gains room, which keeps its cache accounting in step.
 */
#include "tableengine/storage/Buffer.h"

#include <algorithm>
#include <cstring>

#include "tableengine/storage/BufferedFile.h"

TBuffer::TBuffer(TBufferedFile* owner) : fOwner(owner) {
  SetSize(static_cast<std::uint32_t>(std::max<std::int32_t>(0, owner->UsableBufferSize())));
}

TBuffer::TBuffer(TBufferedFile* owner, std::uint32_t size) : fOwner(owner) { SetSize(size); }

// The room at place is not owned: fHeap stays empty until the image outgrows it, so place must
// stay valid until then.
TBuffer::TBuffer(TBufferedFile* owner, std::uint8_t* place, std::uint32_t room)
    : fOwner(owner), fBytes(place), fCapacity(room) {
  SetSize(static_cast<std::uint32_t>(std::max<std::int32_t>(0, owner->UsableBufferSize())));
}

void TBuffer::NoteDirty() { fOwner->NoteDirty(fNumber); }

void TBuffer::Reserve(std::uint32_t room) {
  if (room <= fCapacity) return;
  auto heap = std::make_unique_for_overwrite<std::uint8_t[]>(room);
  if (fSize > 0) std::memcpy(heap.get(), fBytes, fSize);
  // This frees any earlier heap storage, so the old bytes must be copied before it.
  fHeap = std::move(heap);
  fBytes = fHeap.get();
  // Only the difference is reported, since Install counted the earlier capacity and Remove will
  // subtract the current one.
  if (fCached) fOwner->NoteBufferRoom(std::int64_t(room) - fCapacity);
  fCapacity = room;
}

void TBuffer::SetSize(std::uint32_t size) {
  // An index page grows by an entry at a time: a quarter more room at each
  // step keeps the reallocations few without doubling a full page's memory.
  if (size > fCapacity) Reserve(std::max(size, fCapacity + fCapacity / 4));
  // Done even without a reallocation, because an earlier, larger image may have left its bytes
  // there.
  if (size > fSize) std::memset(fBytes + fSize, 0, size - fSize);
  fSize = size;
}

// The source must not lie in this buffer's own storage, which Reserve may free before the copy.
void TBuffer::AssignBytes(const std::uint8_t* source, std::uint32_t size) {
  fSize = 0;  // nothing of the old image is kept
  Reserve(size);
  if (size > 0) std::memcpy(fBytes, source, size);
  fSize = size;
}

void TBuffer::Assign(const TBuffer& other) {
  // The number first: the owner notes it with the change.
  const bool becomesDirty = other.fDirty && !fDirty;
  fNumber = other.fNumber;
  if (becomesDirty) NoteDirty();
  fDirty = other.fDirty;
  // The size here stays unchanged: with 512 bytes here and 500 in the other, the last 12 keep
  // their old content.
  const std::size_t n = std::min(fSize, other.fSize);
  if (n > 0) std::memcpy(fBytes, other.fBytes, n);
}

void TBuffer::AssignWhole(const TBuffer& other) {
  // The number first: the owner notes it with the change.
  const bool becomesDirty = other.fDirty && !fDirty;
  fNumber = other.fNumber;
  if (becomesDirty) NoteDirty();
  fDirty = other.fDirty;
  Reserve(other.fSize);
  if (other.fSize > 0) std::memcpy(fBytes, other.fBytes, other.fSize);
  fSize = other.fSize;
}

void TBuffer::Empty(std::uint32_t room) {
  fSize = 0;
  Reserve(room);
  fDirty = false;
}

void TBuffer::Write(const std::uint8_t* source) {
  if (fSize > 0) std::memcpy(fBytes, source, fSize);
  // Only a clean buffer becoming dirty counts with its owner's cache.
  if (!fDirty) NoteDirty();
  fDirty = true;
}

void TBuffer::Read(std::uint8_t* target) const {
  if (fSize > 0) std::memcpy(target, fBytes, fSize);
}

void TBuffer::Clear(int kind) {
  (void)kind;
  const auto size = static_cast<std::uint32_t>(std::max<std::int32_t>(0, fOwner->UsableBufferSize()));
  // Starting from size 0 makes SetSize zero the whole image, not just bytes beyond the old size.
  fSize = 0;
  SetSize(size);
  fDirty = false;
}

void TBuffer::LoadFromDisk(std::uint8_t* image) {
  const std::size_t n = std::min<std::size_t>(fSize, std::max<std::int32_t>(0, fOwner->UsableBufferSize()));
  if (n > 0) std::memcpy(fBytes, image, n);
  fDirty = false;
}

void TBuffer::SaveToDisk(std::uint8_t* image) {
  const std::size_t n = std::min<std::size_t>(fSize, std::max<std::int32_t>(0, fOwner->UsableBufferSize()));
  if (n > 0) std::memcpy(image, fBytes, n);
  const auto unit = static_cast<std::size_t>(std::max<std::int32_t>(0, fOwner->PhysicalBufferSize()));
  if (unit > n) std::memset(image + n, 0, unit - n);
  // Clean from here on although nothing has reached the file yet; WriteDirtyRuns marks the buffers
  // dirty again if its write fails.
  fDirty = false;
}

// The image needs room for count physical units; the third buffer, for example, starts at 2 *
// unit.
void TBuffer::SaveRunToDisk(TBuffer* const* buffers, std::size_t count, std::uint8_t* image) {
  const auto unit = static_cast<std::size_t>(std::max<std::int32_t>(0, fOwner->PhysicalBufferSize()));
  for (std::size_t k = 0; k < count; ++k) buffers[k]->SaveToDisk(image + k * unit);
}

bool TBuffer::EqualsBuffer(const TBuffer& other) const {
  // Not symmetric: a 10-byte image equals a 20-byte one that begins with the same bytes, but not
  // the other way round.
  return fSize <= other.fSize && (fSize == 0 || std::memcmp(fBytes, other.fBytes, fSize) == 0);
}

bool TBuffer::EqualsData(const std::uint8_t* bytes) const {
  return fSize == 0 || std::memcmp(fBytes, bytes, fSize) == 0;
}
