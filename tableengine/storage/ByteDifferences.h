#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Finding where two byte ranges differ, 64 bytes a step: each step makes one
// mask of the differing bytes and walks its runs of set bits, so that every
// byte is compared once however many runs there are.
namespace ByteDifferences {

// Bit k set: data[k] differs from base[k], for the first count (at most 64)
// bytes.
inline std::uint64_t DifferMask(const char* data, const char* base, std::int64_t count) {
  std::uint64_t mask = 0;
  std::int64_t k = 0;
#if defined(__SSE2__)
  for (; k + 16 <= count; k += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + k));
    const auto same = static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))));
    mask |= (~same & 0xFFFFu) << k;
  }
#endif
  for (; k < count; ++k)
    if (data[k] != base[k]) mask |= std::uint64_t(1) << k;
  return mask;
}

// Calls piece(first, end) for each run [first, end) of the bits set in mask,
// offset by at, in order.
template <class TPiece>
inline void ForEachRun(std::uint64_t mask, std::int64_t at, TPiece& piece) {
  while (mask != 0) {
    const int first = std::countr_zero(mask);
    const int end = first + std::countr_one(mask >> first);
    piece(at + first, at + end);
    if (end >= 64) return;
    mask &= ~std::uint64_t(0) << end;
  }
}

#if defined(__SSE2__)
// The steps of ForEachDifference from i on, while 64 bytes are left; with
// aligned, data and base are on 16-byte boundaries, so that a compare takes
// its second operand from memory.
template <bool aligned, class TPiece>
inline std::int64_t CompareSteps(const char* data, const char* base, std::int64_t i, std::int64_t count,
                                 TPiece& piece) {
  const auto load = [](const char* at) {
    return aligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(at))
                   : _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  };
  const auto equal = [&](std::int64_t at) { return _mm_cmpeq_epi8(load(data + at), load(base + at)); };
  for (; i + 64 <= count; i += 64) {
    const __m128i e0 = equal(i), e1 = equal(i + 16), e2 = equal(i + 32), e3 = equal(i + 48);
    // Most steps find all equal: one test for the four compares.
    if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(e0, e1), _mm_and_si128(e2, e3))) == 0xFFFF) continue;
    const auto bits = [](__m128i e) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(e)));
    };
    const std::uint64_t same = bits(e0) | bits(e1) << 16 | bits(e2) << 32 | bits(e3) << 48;
    ForEachRun(~same, i, piece);
  }
  return i;
}
#endif

// Calls piece(first, end) for ranges [first, end) of the first count bytes,
// in order, that together hold exactly the bytes in which data differs from
// base; one range may end where the next begins.
template <class TPiece>
void ForEachDifference(const char* data, const char* base, std::int64_t count, TPiece&& piece) {
  std::int64_t i = 0;
#if defined(__SSE2__)
  if (((reinterpret_cast<std::uintptr_t>(data) | reinterpret_cast<std::uintptr_t>(base)) & 15) == 0)
    i = CompareSteps<true>(data, base, i, count, piece);
  else
    i = CompareSteps<false>(data, base, i, count, piece);
#else
  for (; i + 64 <= count; i += 64) {
    // Eight bytes a test while they are equal.
    std::int64_t k = 0;
    for (; k < 64; k += 8) {
      std::uint64_t a, b;
      std::memcpy(&a, data + i + k, 8);
      std::memcpy(&b, base + i + k, 8);
      if (a != b) break;
    }
    if (k < 64) ForEachRun(DifferMask(data + i, base + i, 64), i, piece);
  }
#endif
  if (i < count) ForEachRun(DifferMask(data + i, base + i, count - i), i, piece);
}

}  // namespace ByteDifferences
