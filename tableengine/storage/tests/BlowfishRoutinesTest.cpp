/*
 * Checks the cipher routines against known answers: hex strings become bytes, BlowfishInit sets up
 * a context from a key, and the results are compared block by block. The ECB tests treat each
 * 8-byte block alone, while the CBC test also hands over an initial vector and relies on the
 * context carrying the chain from block to block. Every context is local to its case, so no key
 * carries over.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tableengine/storage/BlowfishRoutines.h"

namespace {

std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  // Comparing i + 1 with the size drops an odd last digit and copes with an empty string, where
  // size() - 1 would wrap around.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(std::uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

struct VectorCase {
  const char* key;
  const char* plain;
  const char* cipher;
};

// Published ECB test vectors of the cipher (8-byte keys).
const VectorCase kEcbVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
};

TEST(BlowfishRoutines, ReproducesThePublishedEcbVectors) {
  for (const auto& v : kEcbVectors) {
    auto key = FromHex(v.key), plain = FromHex(v.plain), expected = FromHex(v.cipher);
    TBlowfishContext context{};
    BlowfishInit(context, key.data(), key.size());
    std::uint8_t out[8], back[8];
    BlowfishEncipher(context, plain.data(), out);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8), expected) << v.key << " " << v.plain;
    // Deciphers the routine's own output with the same context, so one key setup must serve both
    // directions.
    BlowfishDecipher(context, out, back);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 8), plain);
  }
}

TEST(BlowfishRoutines, KeysOfEveryLengthFollowThePublishedSchedule) {
  // Variable-key vectors: prefixes of one key over one plaintext block.
  const auto key = FromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
  const auto plain = FromHex("FEDCBA9876543210");
  const struct {
    std::size_t length;
    const char* cipher;
  } cases[] = {{1, "F9AD597C49DB005E"}, {2, "E91D21C1D961A6D6"}, {8, "E87A244E2CC85E82"},
               {16, "93142887EE3BE15C"}, {24, "05044B62FA52D080"}};
  for (const auto& c : cases) {
    TBlowfishContext context{};
    // Only the length passed selects the prefix: length 2 keys with F0 E1.
    BlowfishInit(context, key.data(), c.length);
    std::uint8_t out[8];
    BlowfishEncipher(context, plain.data(), out);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8), FromHex(c.cipher)) << "key length " << c.length;
  }
}

TEST(BlowfishRoutines, CbcChainsFromTheInitialVectorAndResets) {
  // Published CBC vector: 16-byte key, initial vector, 32 bytes of text.
  const auto key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
  const auto iv = FromHex("FEDCBA9876543210");
  std::vector<std::uint8_t> data(32, 0);
  // The 28 characters leave the last four bytes zero, filling the fourth block.
  std::memcpy(data.data(), "7654321 Now is the time for ", 28);
  const auto expected = FromHex("6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC");
  TBlowfishContext context{};
  BlowfishInit(context, key.data(), key.size(), iv.data());
  auto buffer = data;
  // Works in place and in ascending order, as each block is chained to the ciphertext before it.
  for (std::size_t at = 0; at < buffer.size(); at += 8) BlowfishEncryptCBC(context, &buffer[at], &buffer[at]);
  EXPECT_EQ(buffer, expected);

  // Encryption left the chain at the last ciphertext block; without going back to the initial
  // vector, the first block would decrypt wrongly.
  BlowfishReset(context);
  for (std::size_t at = 0; at < buffer.size(); at += 8) BlowfishDecryptCBC(context, &buffer[at], &buffer[at]);
  EXPECT_EQ(buffer, data);
}

}  // namespace
