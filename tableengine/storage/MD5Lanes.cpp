/*
 * Computes MD5 digests of equally long messages, several per pass, by keeping the same state word
 * of every lane in one vector register. CalcMD5DigestsWith cuts the batch into passes for
 * HashLanes, which pads the message ends and feeds block after block to one of the transforms;
 * messages too few for a pass go to CalcMD5Digest. The transforms share the round macros and
 * differ in register width and in how the round functions are expressed. CPU support is tested
 * only in MD5RoutinesOfCpu.
 */
#include "tableengine/storage/MD5Lanes.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QVT_MD5_VECTOR_LANES 1
#endif

namespace {

// The steps' word indexes, round after round.
constexpr std::uint8_t kWordOfStep[64] = {
    0, 1, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 1, 6, 11, 0,  5,  10, 15, 4,  9,  14, 3,  8,
    13, 2, 7, 12, 5, 8,  11, 14, 1, 4,  7,  10, 13, 0,  3,  6,  9,  12, 15, 2,  0, 7, 14, 5,  12, 3,  10, 1,
    8,  15, 6, 13, 4,  11, 2,  9};

#ifdef QVT_MD5_VECTOR_LANES

// The transforms take the state lane-minor (state[word][lane]) and each
// lane's block at blocks[lane] + offset. The blocks are turned into one
// vector per word in registers; their words are little-endian, as an x86
// load reads them.

#define QVT_MD5_LANE_STEP(VF, a, b, c, d, step, shift)                                              \
  a = ADD(b, ROL(ADD(ADD(a, VF(b, c, d)), ADD(words[kWordOfStep[step]], SET1(kMD5Sine[step]))), \
                 shift))

// One round: sixteen steps of one function, four shifts in turn.
#define QVT_MD5_LANE_ROUND(V, first, s1, s2, s3, s4)                                                 \
  for (int i = first; i < first + 16; i += 4) {                                                     \
    QVT_MD5_LANE_STEP(V, a, b, c, d, i, s1);                                                        \
    QVT_MD5_LANE_STEP(V, d, a, b, c, i + 1, s2);                                                    \
    QVT_MD5_LANE_STEP(V, c, d, a, b, i + 2, s3);                                                    \
    QVT_MD5_LANE_STEP(V, b, c, d, a, i + 3, s4);                                                    \
  }

// The macros use the caller's a, b, c, d and words, and the ADD, ROL and SET1 defined where they
// are expanded. The four steps of a loop pass rename the state words instead of moving them, so
// after four steps each name is back in its place.
#define QVT_MD5_LANE_ROUNDS(VF, VG, VH, VI)                                                          \
  QVT_MD5_LANE_ROUND(VF, 0, 7, 12, 17, 22)                                                          \
  QVT_MD5_LANE_ROUND(VG, 16, 5, 9, 14, 20)                                                          \
  QVT_MD5_LANE_ROUND(VH, 32, 4, 11, 16, 23)                                                         \
  QVT_MD5_LANE_ROUND(VI, 48, 6, 10, 15, 21)

// The words of eight lanes' blocks, one vector per word.
__attribute__((target("avx2"), always_inline)) inline void LoadWords8(__m256i words[16],
                                                                      const std::uint8_t* const blocks[8],
                                                                      std::size_t offset) {
  // A block is 64 bytes and a register 32: the first half gives words 0 to 7, the second words 8
  // to 15.
  for (int half = 0; half < 2; ++half) {
    __m256i r[8], t[8], u[8];
    for (int j = 0; j < 8; ++j)
      r[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blocks[j] + offset + 32 * half));
    // Start of an 8 by 8 transpose. Unpacking works inside each 128-bit half, so t[0] gets words 0
    // and 1 of lanes 0 and 1 in its low half and words 4 and 5 in its high half.
    for (int j = 0; j < 8; j += 2) {
      t[j] = _mm256_unpacklo_epi32(r[j], r[j + 1]);
      t[j + 1] = _mm256_unpackhi_epi32(r[j], r[j + 1]);
    }
    for (int g = 0; g < 8; g += 4) {
      // Pairs of lanes become fours: u[0] holds word 0 of lanes 0 to 3 in its low half and word 4
      // in its high half, u[4] the same for lanes 4 to 7.
      u[g] = _mm256_unpacklo_epi64(t[g], t[g + 2]);
      u[g + 1] = _mm256_unpackhi_epi64(t[g], t[g + 2]);
      u[g + 2] = _mm256_unpacklo_epi64(t[g + 1], t[g + 3]);
      u[g + 3] = _mm256_unpackhi_epi64(t[g + 1], t[g + 3]);
    }
    for (int m = 0; m < 4; ++m) {
      // 0x20 joins the two low halves into word m of all eight lanes, in lane order; 0x31 joins
      // the high halves into word 4 + m.
      words[8 * half + m] = _mm256_permute2x128_si256(u[m], u[4 + m], 0x20);
      words[8 * half + 4 + m] = _mm256_permute2x128_si256(u[m], u[4 + m], 0x31);
    }
  }
}

#define QVT_MD5_TRANSFORM8                                                                   \
  __m256i words[16];                                                                          \
  LoadWords8(words, blocks, offset);                                                          \
  const __m256i a0 = LOAD(state[0]), b0 = LOAD(state[1]), c0 = LOAD(state[2]), d0 = LOAD(state[3]); \
  __m256i a = a0, b = b0, c = c0, d = d0;                                                     \
  QVT_MD5_LANE_ROUNDS(VF, VG, VH, VI)                                                         \
  _mm256_store_si256(reinterpret_cast<__m256i*>(state[0]), ADD(a, a0));                      \
  _mm256_store_si256(reinterpret_cast<__m256i*>(state[1]), ADD(b, b0));                      \
  _mm256_store_si256(reinterpret_cast<__m256i*>(state[2]), ADD(c, c0));                      \
  _mm256_store_si256(reinterpret_cast<__m256i*>(state[3]), ADD(d, d0));

__attribute__((target("avx2"))) void Transform8(std::uint32_t state[4][8], const std::uint8_t* const blocks[8],
                                                std::size_t offset) {
// ADD, LOAD and SET1 stay defined past this function because Transform8Ternary uses them too.
#define ADD _mm256_add_epi32
#define ROL(x, n) _mm256_or_si256(_mm256_slli_epi32(x, n), _mm256_srli_epi32(x, 32 - (n)))
#define LOAD(p) _mm256_load_si256(reinterpret_cast<const __m256i*>(p))
#define SET1(k) _mm256_set1_epi32(static_cast<int>(k))
// Picks the bit of c where b is set and of d elsewhere, in three operations; VG likewise picks b
// or c by d.
#define VF(b, c, d) _mm256_xor_si256(d, _mm256_and_si256(b, _mm256_xor_si256(c, d)))
#define VG(b, c, d) _mm256_xor_si256(c, _mm256_and_si256(d, _mm256_xor_si256(b, c)))
#define VH(b, c, d) _mm256_xor_si256(_mm256_xor_si256(b, c), d)
#define VI(b, c, d) _mm256_xor_si256(c, _mm256_or_si256(b, _mm256_xor_si256(d, ones)))
  // VI refers to this name: xor with all ones serves as the NOT of d.
  const __m256i ones = _mm256_set1_epi32(-1);
  QVT_MD5_TRANSFORM8
#undef ROL
#undef VF
#undef VG
#undef VH
#undef VI
}

// GCC's AVX-512 intrinsics start from a self-initialised register value,
// which its uninitialised-use check reports once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// The four round functions are one ternary-logic instruction each, the
// rotation one instruction, here on 256-bit registers.
__attribute__((target("avx2,avx512f,avx512vl"))) void Transform8Ternary(std::uint32_t state[4][8],
                                                                        const std::uint8_t* const blocks[8],
                                                                        std::size_t offset) {
#define ROL(x, n) _mm256_rol_epi32(x, n)
// Bit 4b + 2c + d of the constant is the result for those three input bits. With 0xCA, b = 1, c =
// 0, d = 1 selects bit 5, which is 0, the value of c.
#define VF(b, c, d) _mm256_ternarylogic_epi32(b, c, d, 0xCA)
#define VG(b, c, d) _mm256_ternarylogic_epi32(b, c, d, 0xE4)
#define VH(b, c, d) _mm256_ternarylogic_epi32(b, c, d, 0x96)
#define VI(b, c, d) _mm256_ternarylogic_epi32(b, c, d, 0x39)
  QVT_MD5_TRANSFORM8
#undef ADD
#undef ROL
#undef LOAD
#undef SET1
#undef VF
#undef VG
#undef VH
#undef VI
}

#undef QVT_MD5_TRANSFORM8

// The same on 512-bit registers, 16 lanes.
__attribute__((target("avx512f"))) void Transform16(std::uint32_t state[4][16], const std::uint8_t* const blocks[16],
                                                    std::size_t offset) {
#define ADD _mm512_add_epi32
#define ROL(x, n) _mm512_rol_epi32(x, n)
#define LOAD(p) _mm512_load_si512(p)
#define SET1(k) _mm512_set1_epi32(static_cast<int>(k))
#define VF(b, c, d) _mm512_ternarylogic_epi32(b, c, d, 0xCA)
#define VG(b, c, d) _mm512_ternarylogic_epi32(b, c, d, 0xE4)
#define VH(b, c, d) _mm512_ternarylogic_epi32(b, c, d, 0x96)
#define VI(b, c, d) _mm512_ternarylogic_epi32(b, c, d, 0x39)
  __m512i words[16];
  {
    __m512i r[16], t[16], u[16];
    for (int j = 0; j < 16; ++j) r[j] = _mm512_loadu_si512(blocks[j] + offset);
    for (int j = 0; j < 16; j += 2) {
      t[j] = _mm512_unpacklo_epi32(r[j], r[j + 1]);
      t[j + 1] = _mm512_unpackhi_epi32(r[j], r[j + 1]);
    }
    // u[4g + m] holds, in its 128-bit chunk c, word 4c + m of lanes 4g..4g+3.
    for (int g = 0; g < 16; g += 4) {
      u[g] = _mm512_unpacklo_epi64(t[g], t[g + 2]);
      u[g + 1] = _mm512_unpackhi_epi64(t[g], t[g + 2]);
      u[g + 2] = _mm512_unpacklo_epi64(t[g + 1], t[g + 3]);
      u[g + 3] = _mm512_unpackhi_epi64(t[g + 1], t[g + 3]);
    }
    for (int m = 0; m < 4; ++m) {
      // 0x44 takes chunks 0 and 1 of both sources, 0xEE chunks 2 and 3. low thus holds words m and
      // 4 + m of lanes 0 to 3, then of lanes 4 to 7; low2 has the same for lanes 8 to 15.
      const __m512i low = _mm512_shuffle_i32x4(u[m], u[4 + m], 0x44);
      const __m512i high = _mm512_shuffle_i32x4(u[m], u[4 + m], 0xEE);
      const __m512i low2 = _mm512_shuffle_i32x4(u[8 + m], u[12 + m], 0x44);
      const __m512i high2 = _mm512_shuffle_i32x4(u[8 + m], u[12 + m], 0xEE);
      // 0x88 picks chunks 0 and 2 of each source and 0xDD chunks 1 and 3, which separates the two
      // words and leaves lanes 0 to 15 in order.
      words[m] = _mm512_shuffle_i32x4(low, low2, 0x88);
      words[4 + m] = _mm512_shuffle_i32x4(low, low2, 0xDD);
      words[8 + m] = _mm512_shuffle_i32x4(high, high2, 0x88);
      words[12 + m] = _mm512_shuffle_i32x4(high, high2, 0xDD);
    }
  }
  const __m512i a0 = LOAD(state[0]), b0 = LOAD(state[1]), c0 = LOAD(state[2]), d0 = LOAD(state[3]);
  __m512i a = a0, b = b0, c = c0, d = d0;
  QVT_MD5_LANE_ROUNDS(VF, VG, VH, VI)
  _mm512_store_si512(state[0], ADD(a, a0));
  _mm512_store_si512(state[1], ADD(b, b0));
  _mm512_store_si512(state[2], ADD(c, c0));
  _mm512_store_si512(state[3], ADD(d, d0));
#undef ADD
#undef ROL
#undef LOAD
#undef SET1
#undef VF
#undef VG
#undef VH
#undef VI
}

#pragma GCC diagnostic pop

#undef QVT_MD5_LANE_ROUNDS
#undef QVT_MD5_LANE_STEP

// Hashes up to L messages in one pass; lanes past used repeat the first
// message and their digests are dropped.
template <std::size_t L>
void HashLanes(void (*transform)(std::uint32_t[4][L], const std::uint8_t* const[L], std::size_t),
               const std::uint8_t* const messages[], std::size_t used, std::size_t length, TMD5Digest digests[]) {
  // used must be at least 1, since idle lanes read messages[0].
  used = std::min(used, L);
  // The transforms use aligned loads and stores on the state. A row is 32 bytes with 8 lanes and
  // 64 with 16, so from a 64-byte boundary each row is aligned for its register.
  alignas(64) std::uint32_t state[4][L];
  constexpr std::uint32_t kStart[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  for (int w = 0; w < 4; ++w) std::fill_n(state[w], L, kStart[w]);
  const std::size_t whole = length / 64;
  const std::size_t rest = length - whole * 64;
  // The 0x80 byte and the 8-byte bit count must fit behind the rest: 55 + 1 + 8 = 64 fills one
  // block, a rest of 56 needs two. A length divisible by 64 still gets a block of padding.
  const std::size_t tailBlocks = rest < 56 ? 1 : 2;
  const std::uint64_t bits = std::uint64_t(length) << 3;
  // Each lane's padded end.
  alignas(64) std::uint8_t tails[L][128];
  const std::uint8_t* lane[L];
  const std::uint8_t* tail[L];
  for (std::size_t j = 0; j < L; ++j) {
    lane[j] = messages[j < used ? j : 0];
    // Idle lanes share the first tail, so the unfilled entries of tails are not read.
    tail[j] = tails[j < used ? j : 0];
  }
  for (std::size_t j = 0; j < used; ++j) {
    std::uint8_t* end = tails[j];
    // Sizes the compiler knows: a zeroing of unknown size is a string store
    // whose start-up costs more than the block's vector stores.
    if (tailBlocks == 1)
      std::memset(end, 0, 64);
    else
      std::memset(end, 0, 128);
    if (rest > 0) std::memcpy(end, lane[j] + whole * 64, rest);
    // For a length of 100, whole is 1 and rest is 36: 0x80 goes to byte 36 and the bit count 800
    // to bytes 56 to 63, low byte first.
    end[rest] = 0x80;
    std::memcpy(end + 64 * tailBlocks - 8, &bits, 8);
  }
  // One offset serves all lanes, which is why the messages must have the same length.
  for (std::size_t b = 0; b < whole; ++b) transform(state, lane, 64 * b);
  for (std::size_t t = 0; t < tailBlocks; ++t) transform(state, tail, 64 * t);
  for (std::size_t j = 0; j < used; ++j)
    for (int w = 0; w < 4; ++w) std::memcpy(digests[j].data() + 4 * w, &state[w][j], 4);
}

#endif

}  // namespace

std::vector<TMD5Routine> MD5RoutinesOfCpu() {
  std::vector<TMD5Routine> routines = {TMD5Routine::Plain};
#ifdef QVT_MD5_VECTOR_LANES
  // The checks include the operating system's saving of the wider registers.
  if (__builtin_cpu_supports("avx2")) routines.push_back(TMD5Routine::Avx2);
  // The wide routine needs avx2 and avx512vl as well, because its leftover messages run through
  // Transform8Ternary.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")) {
    routines.push_back(TMD5Routine::Avx512Narrow);
    routines.push_back(TMD5Routine::Avx512Wide);
  }
#endif
  return routines;
}

TMD5Routine MD5RoutineOfCpu() {
  // The choice is made on the first call and kept; concurrent first calls wait for that one
  // initialisation.
  static const TMD5Routine routine = [] {
    const std::vector<TMD5Routine> routines = MD5RoutinesOfCpu();
    for (TMD5Routine best : {TMD5Routine::Avx512Narrow, TMD5Routine::Avx2})
      if (std::find(routines.begin(), routines.end(), best) != routines.end()) return best;
    return TMD5Routine::Plain;
  }();
  return routine;
}

void CalcMD5Digests(const std::uint8_t* const messages[], std::size_t count, std::size_t length,
                    TMD5Digest digests[]) {
  CalcMD5DigestsWith(MD5RoutineOfCpu(), messages, count, length, digests);
}

void CalcMD5DigestsWith(TMD5Routine routine, const std::uint8_t* const messages[], std::size_t count,
                        std::size_t length, TMD5Digest digests[]) {
  std::size_t i = 0;
#ifdef QVT_MD5_VECTOR_LANES
  // A pass costs the same however many of its lanes are used: fewer than
  // half the lanes go to the narrower routine, fewer than three to the
  // plain one.
  while (routine == TMD5Routine::Avx512Wide && count - i > 8) {
    // Of 27 messages the wide routine takes 16, then 11 with five lanes idle. Of 21 it takes 16
    // and leaves 5 to the 256-bit loop; of 18 the last 2 are hashed one by one.
    const std::size_t used = std::min<std::size_t>(16, count - i);
    HashLanes<16>(Transform16, messages + i, used, length, digests + i);
    i += used;
  }
  while (routine != TMD5Routine::Plain && count - i >= 3) {
    const std::size_t used = std::min<std::size_t>(8, count - i);
    // Avx512Wide comes here with its leftovers and, like Avx512Narrow, gets Transform8Ternary.
    HashLanes<8>(routine == TMD5Routine::Avx2 ? Transform8 : Transform8Ternary, messages + i, used, length,
                 digests + i);
    i += used;
  }
#else
  (void)routine;
#endif
  // Hashes what the passes left over, or the whole batch when routine is Plain.
  for (; i < count; ++i) CalcMD5Digest(messages[i], length, digests[i]);
}
