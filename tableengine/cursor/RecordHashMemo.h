#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tableengine/storage/MD5Routines.h"

// Digests worked out ahead, in one multi-lane pass, for the hashed bytes of
// records a coming run of changes is expected to store. A digest is handed
// out only for the very bytes it was computed from, so an expectation that
// turns out wrong costs a lookup, never a wrong digest.
class TRecordHashMemo {
public:
  static constexpr std::size_t kCapacity = 16;

  // Replaces the kept digests by those of the runs of length bytes at offset
  // in each of count (at most kCapacity) slots of stride bytes that bytes
  // holds one after another.
  // Keeps bytes' memory rather than a copy of it: bytes is handed back with
  // the memory the memo held before, for the caller's next slots.
  // REQUIRES: offset + length <= stride and count * stride <= bytes.size().
  void Adopt(std::vector<std::uint8_t>& bytes, std::size_t count, std::size_t stride, std::size_t offset,
             std::size_t length);
  // True, with digest written, when a kept digest was computed from exactly
  // these length bytes.
  bool Take(const std::uint8_t* bytes, std::size_t length, std::uint8_t* digest);
  // Forgets the kept digests and gives their bytes' memory back.
  void Clear();
  bool Empty() const { return fCount == 0; }
  // The digests Take has handed out since the memo was made.
  std::uint64_t Taken() const { return fTaken; }

private:
  std::vector<std::uint8_t> fBytes;  // fCount slots of fStride bytes, each with its run at fOffset
  std::array<TMD5Digest, kCapacity> fDigests{};
  std::size_t fCount = 0;
  std::size_t fLength = 0;
  std::size_t fStride = 0;
  std::size_t fOffset = 0;
  std::size_t fNext = 0;  // the entry after the last taken: changes come in the order expected
  std::uint64_t fTaken = 0;
};
