#include "tableengine/storage/Crc32.h"

#include <zlib.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QVT_CRC32_FOLDING 1
#endif

namespace {

// zlib's table-driven code: short inputs, the tail after the folded blocks,
// and processors without carry-less multiplication.
std::uint32_t Portable(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(crc32_z(crc, data, size));
}

#ifdef QVT_CRC32_FOLDING

// Below this the folding's set-up and reduction cost more than they save.
constexpr std::size_t kFoldMinimum = 64;

#define QVT_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

QVT_FOLD_TARGET inline __m128i Load(const std::uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// A block moved forward by the distance whose constants k holds, joined with next.
QVT_FOLD_TARGET inline __m128i FoldInto(__m128i block, __m128i k, __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(block, k, 0x00);
  const __m128i high = _mm_clmulepi64_si128(block, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

// Folds the 16-byte blocks of data (size a multiple of 16, at least 64) into
// the inverted register crc and answers the register after them. Four lanes
// of 128 bits move forward 512 bits a step (a multiplication of each half by
// x^(512+-32) mod P), then join into one, which is reduced to 64 bits and by
// Barrett reduction to 32. The constants are those powers of x modulo P
// (0x104C11DB7), bit-reflected as the CRC is, and shifted left by one.
QVT_FOLD_TARGET std::uint32_t Fold(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  const __m128i k512 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);    // x^(512-32), x^(512+32)
  const __m128i k128 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);    // x^(128-32), x^(128+32)
  const __m128i k64 = _mm_set_epi64x(0, 0x0163cd6124);                 // x^64
  const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);  // x^64 / P, P
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

  __m128i x0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x1 = Load(data + 16);
  __m128i x2 = Load(data + 32);
  __m128i x3 = Load(data + 48);
  data += 64;
  size -= 64;
  for (; size >= 64; data += 64, size -= 64) {
    x0 = FoldInto(x0, k512, Load(data));
    x1 = FoldInto(x1, k512, Load(data + 16));
    x2 = FoldInto(x2, k512, Load(data + 32));
    x3 = FoldInto(x3, k512, Load(data + 48));
  }
  x0 = FoldInto(x0, k128, x1);
  x0 = FoldInto(x0, k128, x2);
  x0 = FoldInto(x0, k128, x3);
  for (; size >= 16; data += 16, size -= 16) x0 = FoldInto(x0, k128, Load(data));

  // 128 bits to 64, 64 to 32.
  x0 = _mm_xor_si128(_mm_srli_si128(x0, 8), _mm_clmulepi64_si128(x0, k128, 0x10));
  x0 = _mm_xor_si128(_mm_srli_si128(x0, 4), _mm_clmulepi64_si128(_mm_and_si128(x0, low32), k64, 0x00));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x0, low32), barrett, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x0, t), 1));
}

bool CanFold() {
  static const bool can = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  }();
  return can;
}

#endif

}  // namespace

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
#ifdef QVT_CRC32_FOLDING
  if (size >= kFoldMinimum && CanFold()) {
    const std::size_t blocks = size & ~std::size_t(15);
    crc = ~Fold(~crc, bytes, blocks);
    bytes += blocks;
    size -= blocks;
  }
#endif
  return size == 0 ? crc : Portable(crc, bytes, size);
}
