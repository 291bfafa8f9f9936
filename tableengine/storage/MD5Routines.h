#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A 16-byte MD5 digest.
using TMD5Digest = std::array<std::uint8_t, 16>;

// Running state of an MD5 digest (88 bytes): four state words, the bit count
// as two 32-bit words (low first) and the pending input block.
struct TMD5Context {
  std::uint32_t State[4];
  std::uint32_t Count[2];
  std::uint8_t Buffer[64];
};

// The additive constants of the 64 steps.
inline constexpr std::uint32_t kMD5Sine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Starts a new digest in the context.
void MD5Init(TMD5Context& context);
// Adds count bytes to the digest.
void MD5Update(TMD5Context& context, const void* data, std::size_t count);
// Pads, writes the 16-byte digest and fills the context with zeros.
void MD5Final(TMD5Context& context, TMD5Digest& digest);

// One-shot digest of a buffer.
void CalcMD5Digest(const void* data, std::size_t count, TMD5Digest& digest);
// Digest of the string's bytes, without a length byte or terminator.
void CalcMD5DigestOfString(std::string_view text, TMD5Digest& digest);
// True when the two digests hold the same 16 bytes.
bool SameDigest(const TMD5Digest& a, const TMD5Digest& b);
