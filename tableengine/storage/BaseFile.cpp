/*
 * Keeps the handles, positions, size and byte-range locks of a file without moving any data
 * itself. Reads and writes look up the handle by number, let BookRead or BookWrite settle the
 * count and advance the position, and leave the buffer untouched. One recursive lock covers
 * handles and size, a second the ranges, and no method here takes both. Locked ranges stay sorted
 * by start and never overlap, which the searches and neighbour checks depend on.
 */
#include "tableengine/storage/BaseFile.h"

#include <algorithm>

int CompareLockRange(const TLockedRange& range, std::int64_t offset) {
  return range.Start < offset ? -1 : (range.Start == offset ? 0 : 1);
}

namespace {

// Finds the first range that starts at or after offset, or end(). With starts 10 and 50, offset 20
// gives the range at 50, so a range covering 20 can only be the one before it.
std::vector<TLockedRange>::iterator FindRange(std::vector<TLockedRange>& ranges, std::int64_t offset) {
  return std::lower_bound(ranges.begin(), ranges.end(), offset,
                          [](const TLockedRange& r, std::int64_t o) { return CompareLockRange(r, o) < 0; });
}

}  // namespace

TBaseFile::TBaseFile(TDataEngine* engine) : fEngine(engine) {
  fHandles.reserve(64);
}

std::int64_t TBaseFile::GetSize() {
  std::lock_guard guard(fHandleLock);
  return fSize;
}

std::int32_t TBaseFile::AddHandle() {
  std::lock_guard guard(fHandleLock);
  fHandles.push_back({++fNextHandleId, 0});
  return fNextHandleId;
}

std::int32_t TBaseFile::CreateHandle() {
  // AddHandle locks again on the same thread, which needs a recursive mutex; the outer lock makes
  // the size reset and the new handle one step for other threads.
  std::lock_guard guard(fHandleLock);
  fSize = 0;
  return AddHandle();
}

std::int32_t TBaseFile::OpenHandle() { return AddHandle(); }

bool TBaseFile::CloseHandle(std::int32_t handle) {
  std::lock_guard guard(fHandleLock);
  int index = FindHandle(handle);
  if (index >= 0) fHandles.erase(fHandles.begin() + index);
  return true;
}

std::int32_t TBaseFile::Rename(const std::string& newName) {
  FileName = newName;
  return 0;
}

std::int32_t TBaseFile::Delete() { return 0; }

// Closing a handle shifts the later ones, so the index holds only while the caller keeps the
// handle lock.
int TBaseFile::FindHandle(std::int32_t handle) const {
  for (std::size_t i = 0; i < fHandles.size(); ++i)
    if (fHandles[i].Id == handle) return int(i);
  return -1;
}

std::int32_t TBaseFile::BookRead(std::int32_t handle, std::int32_t count) {
  int index = FindHandle(handle);
  if (index < 0 || count <= 0) return 0;
  std::int64_t& position = fHandles[index].Position;
  if (position < 0 || position > fSize) return 0;
  // With size 100 and position 90, a request for 20 is cut to 10 and the position ends at 100.
  count = std::int32_t(std::min<std::int64_t>(count, fSize - position));
  position += count;
  return count;
}

std::int32_t TBaseFile::BookWrite(std::int32_t handle, std::int32_t count, std::int64_t& newPosition) {
  int index = FindHandle(handle);
  // A position before the start cannot take data.
  if (index < 0 || count < 0 || fHandles[index].Position < 0) return -1;
  std::int64_t& position = fHandles[index].Position;
  // The size becomes the position in either direction: from size 100, position 40 cuts to 40 and
  // position 120 grows to 120.
  if (count == 0) {
    fSize = position;
  } else {
    fSize = std::max(fSize, position + count);
    position += count;
  }
  newPosition = position;
  return count;
}

std::int32_t TBaseFile::Read(std::int32_t handle, void*, std::int32_t count) {
  std::lock_guard guard(fHandleLock);
  return BookRead(handle, count);
}

std::int32_t TBaseFile::ReadAt(std::int32_t handle, std::int64_t offset, void* buffer, std::int32_t count) {
  std::lock_guard guard(fHandleLock);
  // Seek and Read lock again; the outer lock keeps another thread from moving the position between
  // them.
  Seek(handle, 0, offset);
  return Read(handle, buffer, count);
}

std::int32_t TBaseFile::Write(std::int32_t handle, const void*, std::int32_t count) {
  std::lock_guard guard(fHandleLock);
  std::int64_t position;
  return std::max(BookWrite(handle, count, position), 0);
}

bool TBaseFile::Flush(std::int32_t) { return true; }

std::int64_t TBaseFile::Seek(std::int32_t handle, int origin, std::int64_t offset) {
  std::lock_guard guard(fHandleLock);
  int index = FindHandle(handle);
  if (index < 0) return 0;
  std::int64_t& position = fHandles[index].Position;
  switch (origin) {
    case 0: position = offset; break;
    case 1: position += offset; break;
    // Offset counts backwards from the end: size 100 and offset 10 give 90. Nothing is clamped
    // here; BookRead and BookWrite turn away a negative position.
    default: position = fSize - offset; break;
  }
  return position;
}

bool TBaseFile::LockRange(std::int64_t offset, std::int64_t length) {
  if (length <= 0) return false;
  std::lock_guard guard(fRangeLock);
  auto at = FindRange(fLockedRanges, offset);
  if (at != fLockedRanges.end() && at->Start == offset) return false;
  const std::int64_t end = offset + length - 1;
  // Only the two neighbours can collide: the one before may reach offset, the next may start by
  // end. With 10 to 19 locked, offset 19 fails here and offset 20 passes.
  if (at != fLockedRanges.begin() && std::prev(at)->End >= offset) return false;
  if (at != fLockedRanges.end() && at->Start <= end) return false;
  // Room for 8192 ranges on first use (physical files never use it), then 1024 more at a time.
  const auto index = at - fLockedRanges.begin();
  // Reserving moves the storage and invalidates the iterator, so the insert goes by the saved
  // index.
  if (fLockedRanges.size() == fLockedRanges.capacity())
    fLockedRanges.reserve(fLockedRanges.empty() ? 8192 : fLockedRanges.size() + 1024);
  fLockedRanges.insert(fLockedRanges.begin() + index, {offset, end, length});
  return true;
}

bool TBaseFile::UnlockRun(std::int64_t offset, std::int64_t count) {
  for (std::int64_t k = 0; k < count; ++k)
    if (!UnlockRange(offset + k, 1)) return false;
  return true;
}

bool TBaseFile::LockRangeOver(std::int64_t offset, std::int64_t length, std::int64_t owned) {
  if (length <= 0) return false;
  std::lock_guard guard(fRangeLock);
  const std::int64_t end = offset + length - 1;
  const auto first = FindRange(fLockedRanges, offset);
  if (first != fLockedRanges.begin() && std::prev(first)->End >= offset) return false;
  auto last = first;
  for (; last != fLockedRanges.end() && last->Start <= end; ++last)
    if (last->Length != 1) return false;
  // With single bytes 100 and 102 held, offset 100, length 10 and owned 2 pass: the first entry
  // becomes 100 to 109 and the second is erased.
  if (last - first != owned) return false;
  if (first == last) {
    fLockedRanges.insert(first, {offset, end, length});
    return true;
  }
  *first = {offset, end, length};
  fLockedRanges.erase(first + 1, last);
  return true;
}

bool TBaseFile::UnlockRangeKeeping(std::int64_t offset, std::int64_t length, const std::vector<std::int64_t>& kept) {
  std::lock_guard guard(fRangeLock);
  auto at = FindRange(fLockedRanges, offset);
  if (at == fLockedRanges.end() || at->Start != offset || at->Length != length) return false;
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (kept[i] < offset || kept[i] > at->End || (i > 0 && kept[i] <= kept[i - 1])) return false;
  // The iterator returned marks the place the range had; the kept bytes ascend and lie inside it,
  // so inserting them there keeps the list sorted.
  at = fLockedRanges.erase(at);
  std::vector<TLockedRange> bytes;
  bytes.reserve(kept.size());
  for (std::int64_t byte : kept) bytes.push_back({byte, byte, 1});
  fLockedRanges.insert(at, bytes.begin(), bytes.end());
  return true;
}

bool TBaseFile::UnlockRange(std::int64_t offset, std::int64_t) {
  std::lock_guard guard(fRangeLock);
  auto at = FindRange(fLockedRanges, offset);
  if (at == fLockedRanges.end() || at->Start != offset) return false;
  fLockedRanges.erase(at);
  return true;
}
