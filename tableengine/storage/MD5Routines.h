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
