/*
 * Computes MD5 digests in two ways that agree for the same bytes. MD5Init, MD5Update and MD5Final,
 * called in that order with MD5Update as often as needed, carry the state, bit count and
 * unfinished block in a caller-owned context. CalcMD5Digest keeps its state and padded end on the
 * stack for a buffer that is there in full. Both feed 64-byte blocks to Transform, which folds
 * each into the four state words, so blocks must arrive in input order.
 */
#include "tableengine/storage/MD5Routines.h"

#include <bit>
#include <cstring>

namespace {

// n has to stay within 1 to 31, as a shift by 32 would be undefined.
inline std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The four rounds written out, so that every shift, word index and constant
// is known to the compiler.
#define QVT_MD5_STEP(f, a, b, c, d, word, constant, shift) \
  a = b + RotateLeft(a + (f) + (word) + (constant), shift)

// The block's little-endian word i, read in place.
inline std::uint32_t Word(const std::uint8_t* block, int i) {
  std::uint32_t word;
  // The copy lets block start at any address, since callers pass pointers into the middle of their
  // input.
  std::memcpy(&word, block + 4 * i, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

void Transform(std::uint32_t state[4], const std::uint8_t block[64]) {
  const auto x = [block](int i) { return Word(block, i); };
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  const std::uint32_t* k = kMD5Sine;
  // Each step rewrites one variable and the roles move round by one, so after four steps all four
  // are new and the next pass starts with the same names.
  for (int i = 0; i < 16; i += 4) {
    QVT_MD5_STEP(d ^ (b & (c ^ d)), a, b, c, d, x(i), k[i], 7);
    QVT_MD5_STEP(c ^ (a & (b ^ c)), d, a, b, c, x(i + 1), k[i + 1], 12);
    QVT_MD5_STEP(b ^ (d & (a ^ b)), c, d, a, b, x(i + 2), k[i + 2], 17);
    QVT_MD5_STEP(a ^ (c & (d ^ a)), b, c, d, a, x(i + 3), k[i + 3], 22);
  }
  for (int i = 16; i < 32; i += 4) {
    // The word index moves on by 5 modulo 16: i = 16 gives 81 % 16 = 1, then 6, 11 and 0.
    QVT_MD5_STEP(c ^ (d & (b ^ c)), a, b, c, d, x((5 * i + 1) % 16), k[i], 5);
    QVT_MD5_STEP(b ^ (c & (a ^ b)), d, a, b, c, x((5 * i + 6) % 16), k[i + 1], 9);
    QVT_MD5_STEP(a ^ (b & (d ^ a)), c, d, a, b, x((5 * i + 11) % 16), k[i + 2], 14);
    QVT_MD5_STEP(d ^ (a & (c ^ d)), b, c, d, a, x((5 * i + 16) % 16), k[i + 3], 20);
  }
  // Each pair of third-round steps shares two of its three operands: their
  // parity is computed once for both.
  for (int i = 32; i < 48; i += 4) {
    std::uint32_t t = b ^ c;
    QVT_MD5_STEP(t ^ d, a, b, c, d, x((3 * i + 5) % 16), k[i], 4);
    QVT_MD5_STEP(a ^ t, d, a, b, c, x((3 * i + 8) % 16), k[i + 1], 11);
    t = d ^ a;
    QVT_MD5_STEP(t ^ b, c, d, a, b, x((3 * i + 11) % 16), k[i + 2], 16);
    QVT_MD5_STEP(c ^ t, b, c, d, a, x((3 * i + 14) % 16), k[i + 3], 23);
  }
  for (int i = 48; i < 64; i += 4) {
    QVT_MD5_STEP(c ^ (b | ~d), a, b, c, d, x((7 * i) % 16), k[i], 6);
    QVT_MD5_STEP(b ^ (a | ~c), d, a, b, c, x((7 * i + 7) % 16), k[i + 1], 10);
    QVT_MD5_STEP(a ^ (d | ~b), c, d, a, b, x((7 * i + 14) % 16), k[i + 2], 15);
    QVT_MD5_STEP(d ^ (c | ~a), b, c, d, a, x((7 * i + 21) % 16), k[i + 3], 21);
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

#undef QVT_MD5_STEP

}  // namespace

void MD5Init(TMD5Context& context) {
  std::memset(&context, 0, sizeof context);
  context.State[0] = 0x67452301;
  context.State[1] = 0xefcdab89;
  context.State[2] = 0x98badcfe;
  context.State[3] = 0x10325476;
}

void MD5Update(TMD5Context& context, const void* data, std::size_t count) {
  const auto* input = static_cast<const std::uint8_t*>(data);
  // Count holds bits, so this gives the bytes pending in Buffer: after 70 bytes, 560 >> 3 = 70 and
  // index is 6.
  std::size_t index = (context.Count[0] >> 3) & 0x3F;
  std::uint64_t bits = (std::uint64_t(context.Count[1]) << 32) | context.Count[0];
  // Added in 64 bits so that a carry out of the low word reaches Count[1].
  bits += std::uint64_t(count) << 3;
  context.Count[0] = std::uint32_t(bits);
  context.Count[1] = std::uint32_t(bits >> 32);

  std::size_t room = 64 - index;
  std::size_t i = 0;
  // A block that is exactly filled is transformed at once, so at most 63 bytes stay pending
  // between calls.
  if (count >= room) {
    std::memcpy(context.Buffer + index, input, room);
    Transform(context.State, context.Buffer);
    for (i = room; i + 64 <= count; i += 64) Transform(context.State, input + i);
    index = 0;
  }
  if (count > i) std::memcpy(context.Buffer + index, input + i, count - i);
}

void MD5Final(TMD5Context& context, TMD5Digest& digest) {
  // The length is saved first because the padding call below raises Count too.
  std::uint8_t length[8];
  for (int i = 0; i < 4; ++i) {
    length[i] = std::uint8_t(context.Count[0] >> (8 * i));
    length[4 + i] = std::uint8_t(context.Count[1] >> (8 * i));
  }
  std::size_t index = (context.Count[0] >> 3) & 0x3F;
  // Padding ends at byte 56 of a block, leaving 8 for the length: index 3 takes 53 bytes, index 56
  // takes 64 and runs into another block.
  std::size_t padLength = index < 56 ? 56 - index : 120 - index;
  static const std::uint8_t kPadding[64] = {0x80};
  MD5Update(context, kPadding, padLength);
  MD5Update(context, length, 8);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = std::uint8_t(context.State[i] >> (8 * j));
  std::memset(&context, 0, sizeof context);
}

void CalcMD5Digest(const void* data, std::size_t count, TMD5Digest& digest) {
  // The whole blocks straight from the input, the padded end from the stack.
  const auto* input = static_cast<const std::uint8_t*>(data);
  std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  const std::size_t whole = count / 64 * 64;
  for (std::size_t i = 0; i < whole; i += 64) Transform(state, input + i);
  std::uint8_t tail[128] = {};
  const std::size_t rest = count - whole;
  if (rest > 0) std::memcpy(tail, input + whole, rest);
  tail[rest] = 0x80;
  // The 0x80 byte and 8 length bytes must fit after the rest: 55 + 1 + 8 = 64 fills one block,
  // while a rest of 56 needs a second.
  const std::size_t tailSize = rest < 56 ? 64 : 128;
  const std::uint64_t bits = std::uint64_t(count) << 3;
  // Little-endian, as the state words go out too.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(tail + tailSize - 8, &bits, 8);
  } else {
    for (int i = 0; i < 8; ++i) tail[tailSize - 8 + i] = std::uint8_t(bits >> (8 * i));
  }
  Transform(state, tail);
  if (tailSize == 128) Transform(state, tail + 64);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(digest.data(), state, digest.size());
  } else {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) digest[4 * i + j] = std::uint8_t(state[i] >> (8 * j));
  }
}

void CalcMD5DigestOfString(std::string_view text, TMD5Digest& digest) {
  CalcMD5Digest(text.data(), text.size(), digest);
}

bool SameDigest(const TMD5Digest& a, const TMD5Digest& b) { return a == b; }
