#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The bytewise order of two keys of length bytes, as memcmp gives it (-1, 0
// or 1). The first sixteen bytes are compared in place, eight at a time:
// index keys mostly differ there, and for short keys memcmp's call costs
// more than the comparison; a longer shared beginning goes to memcmp.
inline int CompareKeyBytewise(const std::uint8_t* left, const std::uint8_t* right, std::size_t length) {
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    if (i == 16) {
      const int order = std::memcmp(left + i, right + i, length - i);
      return (order > 0) - (order < 0);
    }
    std::uint64_t a, b;
    std::memcpy(&a, left + i, 8);
    std::memcpy(&b, right + i, 8);
    if (a == b) continue;
    if constexpr (std::endian::native == std::endian::little) {
      a = __builtin_bswap64(a);
      b = __builtin_bswap64(b);
    }
    return a < b ? -1 : 1;
  }
  for (; i < length; ++i)
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  return 0;
}

// Whether length bytes are equal, as memcmp's zero tells. Up to sixteen
// bytes are compared in place with two loads that may overlap: the short
// fields of a record compare at less than memcmp's call; longer runs go to
// memcmp.
inline bool SameBytes(const std::uint8_t* left, const std::uint8_t* right, std::size_t length) {
  if (length > 16) return std::memcmp(left, right, length) == 0;
  if (length >= 8) {
    std::uint64_t a0, b0, a1, b1;
    std::memcpy(&a0, left, 8);
    std::memcpy(&b0, right, 8);
    std::memcpy(&a1, left + length - 8, 8);
    std::memcpy(&b1, right + length - 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  if (length >= 4) {
    std::uint32_t a0, b0, a1, b1;
    std::memcpy(&a0, left, 4);
    std::memcpy(&b0, right, 4);
    std::memcpy(&a1, left + length - 4, 4);
    std::memcpy(&b1, right + length - 4, 4);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  for (std::size_t i = 0; i < length; ++i)
    if (left[i] != right[i]) return false;
  return true;
}
