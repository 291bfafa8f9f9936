#pragma once

#include <cstddef>
#include <cstdint>

// Context of the default cipher (4,184 bytes): the initial vector, the
// running CBC chaining block and the key-dependent tables.
struct TBlowfishContext {
  std::uint8_t InitVector[8];
  std::uint8_t ChainBlock[8];
  std::uint32_t SBoxes[4][256];
  std::uint32_t PArray[18];
};
static_assert(sizeof(TBlowfishContext) == 4184);

// Runs the key schedule for a key of keyLength (at least 1) bytes and sets the
// initial vector and chaining block to initVector, or to zeros when it is null.
void BlowfishInit(TBlowfishContext& context, const void* key, std::size_t keyLength,
                  const std::uint8_t* initVector = nullptr);
// Enciphers one 8-byte block without chaining; in and out may be the same.
void BlowfishEncipher(const TBlowfishContext& context, const std::uint8_t* in, std::uint8_t* out);
// Deciphers one 8-byte block without chaining; in and out may be the same.
void BlowfishDecipher(const TBlowfishContext& context, const std::uint8_t* in, std::uint8_t* out);
// Encrypts one block in CBC mode, advancing the chain; in and out may be the same.
void BlowfishEncryptCBC(TBlowfishContext& context, const std::uint8_t* in, std::uint8_t* out);
// Decrypts one block in CBC mode, advancing the chain; in and out may be the same.
void BlowfishDecryptCBC(TBlowfishContext& context, const std::uint8_t* in, std::uint8_t* out);
// Restarts the chain from the initial vector.
void BlowfishReset(TBlowfishContext& context);
