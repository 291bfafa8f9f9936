#include "tableengine/storage/Buffer.h"

#include <algorithm>
#include <cstring>

#include "tableengine/storage/BufferedFile.h"

TBuffer::TBuffer(TBufferedFile* owner) : fOwner(owner) {
  fData.resize(static_cast<std::size_t>(std::max<std::int32_t>(0, owner->UsableBufferSize())));
}

TBuffer::TBuffer(TBufferedFile* owner, std::uint32_t size) : fOwner(owner), fData(size) {}

void TBuffer::NoteDirty() { fOwner->NoteDirty(); }

void TBuffer::Assign(const TBuffer& other) {
  fDirty = other.fDirty;
  if (fDirty) NoteDirty();
  fNumber = other.fNumber;
  const std::size_t n = std::min(fData.size(), other.fData.size());
  if (n > 0) std::memcpy(fData.data(), other.fData.data(), n);
}

void TBuffer::AssignWhole(const TBuffer& other) {
  fDirty = other.fDirty;
  if (fDirty) NoteDirty();
  fNumber = other.fNumber;
  fData.assign(other.fData.begin(), other.fData.end());
}

void TBuffer::Empty(std::uint32_t room) {
  fData.clear();
  fData.reserve(room);
  fDirty = false;
}

void TBuffer::Write(const std::uint8_t* source) {
  if (!fData.empty()) std::memcpy(fData.data(), source, fData.size());
  fDirty = true;
  NoteDirty();
}

void TBuffer::Read(std::uint8_t* target) const {
  if (!fData.empty()) std::memcpy(target, fData.data(), fData.size());
}

void TBuffer::Clear(int kind) {
  (void)kind;
  fData.assign(static_cast<std::size_t>(std::max<std::int32_t>(0, fOwner->UsableBufferSize())), 0);
  fDirty = false;
}

void TBuffer::LoadFromDisk(std::uint8_t* image) {
  const std::size_t n = std::min<std::size_t>(fData.size(), std::max<std::int32_t>(0, fOwner->UsableBufferSize()));
  if (n > 0) std::memcpy(fData.data(), image, n);
  fDirty = false;
}

void TBuffer::SaveToDisk(std::uint8_t* image) {
  const std::size_t n = std::min<std::size_t>(fData.size(), std::max<std::int32_t>(0, fOwner->UsableBufferSize()));
  if (n > 0) std::memcpy(image, fData.data(), n);
  fDirty = false;
}

bool TBuffer::EqualsBuffer(const TBuffer& other) const {
  return fData.size() <= other.fData.size() && std::memcmp(fData.data(), other.fData.data(), fData.size()) == 0;
}

bool TBuffer::EqualsData(const std::uint8_t* bytes) const {
  return fData.empty() || std::memcmp(fData.data(), bytes, fData.size()) == 0;
}
