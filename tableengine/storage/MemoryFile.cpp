#include "tableengine/storage/MemoryFile.h"

#include <algorithm>
#include <cstring>

std::int32_t TMemoryFile::CreateHandle() {
  std::lock_guard guard(HandleLock());
  SetCapacity(0);
  return TBaseFile::CreateHandle();
}

void TMemoryFile::SetCapacity(std::int64_t n) {
  if (n <= 0) {
    fPages.clear();
    return;
  }
  const std::size_t pages = std::size_t((n + kPageSize - 1) / kPageSize);
  while (fPages.size() < pages) fPages.push_back(TPage(new std::uint8_t[kPageSize]()));
}

void TMemoryFile::CopyOut(std::int64_t offset, std::uint8_t* buffer, std::int32_t count) const {
  while (count > 0) {
    const std::int64_t inPage = offset % kPageSize;
    const std::int32_t part = std::int32_t(std::min<std::int64_t>(count, kPageSize - inPage));
    std::memcpy(buffer, fPages[std::size_t(offset / kPageSize)].get() + inPage, std::size_t(part));
    buffer += part;
    offset += part;
    count -= part;
  }
}

void TMemoryFile::CopyIn(std::int64_t offset, const std::uint8_t* buffer, std::int32_t count) {
  while (count > 0) {
    const std::int64_t inPage = offset % kPageSize;
    const std::int32_t part = std::int32_t(std::min<std::int64_t>(count, kPageSize - inPage));
    std::memcpy(fPages[std::size_t(offset / kPageSize)].get() + inPage, buffer, std::size_t(part));
    buffer += part;
    offset += part;
    count -= part;
  }
}

void TMemoryFile::ZeroFrom(std::int64_t offset) {
  for (std::size_t page = std::size_t(offset / kPageSize); page < fPages.size(); ++page) {
    const std::int64_t from = page == std::size_t(offset / kPageSize) ? offset % kPageSize : 0;
    std::memset(fPages[page].get() + from, 0, std::size_t(kPageSize - from));
  }
}

std::int32_t TMemoryFile::Read(std::int32_t handle, void* buffer, std::int32_t count) {
  std::lock_guard guard(HandleLock());
  count = BookRead(handle, count);
  if (count > 0) {
    const std::int64_t end = fHandles[std::size_t(FindHandle(handle))].Position;
    CopyOut(end - count, static_cast<std::uint8_t*>(buffer), count);
  }
  return count;
}

std::int32_t TMemoryFile::Write(std::int32_t handle, const void* buffer, std::int32_t count) {
  std::lock_guard guard(HandleLock());
  const std::int64_t oldSize = fSize;
  std::int64_t position = 0;
  count = BookWrite(handle, count, position);
  if (count < 0) return 0;
  if (count == 0) {
    SetCapacity(position);
    if (position > 0) ZeroFrom(position);
    return 0;
  }
  if (oldSize < position) SetCapacity(position);
  CopyIn(position - count, static_cast<const std::uint8_t*>(buffer), count);
  return count;
}
