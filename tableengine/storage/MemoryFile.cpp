/*
 * Keeps a file's bytes in separately allocated pages and moves data between them and callers'
 * buffers. Read and Write hold HandleLock throughout and let the inherited BookRead and BookWrite
 * settle the count and position before any byte is copied. When the file grows, Write adds pages
 * and zeroes skipped bytes before it copies in.
 */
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
  // Rounds up: 65536 bytes need one page, 65537 need two.
  const std::size_t pages = std::size_t((n + kPageSize - 1) / kPageSize);
  while (fPages.size() < pages) fPages.push_back(TPage(new std::uint8_t[kPageSize]));
}

void TMemoryFile::CopyOut(std::int64_t offset, std::uint8_t* buffer, std::int32_t count) const {
  while (count > 0) {
    const std::int64_t inPage = offset % kPageSize;
    // Stops at the page's end: 10 bytes at offset 65530 go as 6 from page 0 and 4 from page 1.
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

void TMemoryFile::ZeroRange(std::int64_t from, std::int64_t to) {
  while (from < to) {
    const std::int64_t inPage = from % kPageSize;
    const std::int64_t part = std::min<std::int64_t>(to - from, kPageSize - inPage);
    std::memset(fPages[std::size_t(from / kPageSize)].get() + inPage, 0, std::size_t(part));
    from += part;
  }
}

std::int32_t TMemoryFile::Read(std::int32_t handle, void* buffer, std::int32_t count) {
  std::lock_guard guard(HandleLock());
  count = BookRead(handle, count);
  if (count > 0) {
    // Position already lies past the bytes read, so they start count before it.
    const std::int64_t end = fHandles[std::size_t(FindHandle(handle))].Position;
    CopyOut(end - count, static_cast<std::uint8_t*>(buffer), count);
  }
  return count;
}

std::int32_t TMemoryFile::Write(std::int32_t handle, const void* buffer, std::int32_t count) {
  std::lock_guard guard(HandleLock());
  // Taken before BookWrite, so that the old end can be compared with the new position.
  const std::int64_t oldSize = fSize;
  std::int64_t position = 0;
  count = BookWrite(handle, count, position);
  if (count < 0) return 0;
  // Bytes after the old end that the write does not bring read as zero; a
  // cut leaves the bytes after the new end alone, as no read reaches them.
  if (count == 0) {
    SetCapacity(position);
    if (position > oldSize) ZeroRange(oldSize, position);
    return 0;
  }
  const std::int64_t start = position - count;
  // The pages must exist before they are zeroed or filled: with an old size of 100, 10 bytes
  // written at 200 end at 210, and bytes 100 to 199 are zeroed.
  if (oldSize < position) {
    SetCapacity(position);
    if (start > oldSize) ZeroRange(oldSize, start);
  }
  CopyIn(start, static_cast<const std::uint8_t*>(buffer), count);
  return count;
}
