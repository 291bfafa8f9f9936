/*
 * Keeps a batch of record images with the digests computed for them together, and answers later
 * lookups by comparing bytes, so a lookup can only succeed after an Adopt. The search position
 * carries over from one Take to the next, which makes lookups in the adopted order match at the
 * first comparison.
 */
#include "tableengine/cursor/RecordHashMemo.h"

#include <algorithm>
#include <cstring>

#include "tableengine/storage/MD5Lanes.h"

void TRecordHashMemo::Adopt(std::vector<std::uint8_t>& bytes, std::size_t count, std::size_t stride,
                            std::size_t offset, std::size_t length) {
  count = std::min(count, kCapacity);
  fBytes.swap(bytes);
  const std::uint8_t* kept[kCapacity];
  for (std::size_t i = 0; i < count; ++i) kept[i] = fBytes.data() + i * stride + offset;
  CalcMD5Digests(kept, count, length, fDigests.data());
  fCount = count;
  fLength = length;
  fStride = stride;
  fOffset = offset;
  fNext = 0;
}

bool TRecordHashMemo::Take(const std::uint8_t* bytes, std::size_t length, std::uint8_t* digest) {
  if (fCount == 0 || length != fLength) return false;
  for (std::size_t step = 0; step < fCount; ++step) {
    // With 3 entries and fNext at 3 after the last was taken, the modulo starts the search again
    // at entry 0.
    const std::size_t i = (fNext + step) % fCount;
    if (std::memcmp(fBytes.data() + i * fStride + fOffset, bytes, length) != 0) continue;
    std::memcpy(digest, fDigests[i].data(), fDigests[i].size());
    fNext = i + 1;
    ++fTaken;
    return true;
  }
  return false;
}

void TRecordHashMemo::Clear() {
  fBytes.clear();
  fBytes.shrink_to_fit();
  fCount = 0;
  fLength = 0;
  fStride = 0;
  fOffset = 0;
  fNext = 0;
}
