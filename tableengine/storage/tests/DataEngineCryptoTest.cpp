#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tableengine/storage/BlowfishRoutines.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/MD5Routines.h"

namespace {

std::vector<std::uint8_t> Bytes(std::size_t n) {
  std::vector<std::uint8_t> b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(i * 37 + 11);
  return b;
}

TCryptoContext PasswordContext(TDataEngine& engine, const std::string& password) {
  TMD5Digest key;
  CalcMD5DigestOfString(password, key);
  return engine.DoCryptoInit(key.data(), key.size());
}

TEST(DataEngineCrypto, BuffersAreChainsOfWholeBlocksWithAPlainTail) {
  TDataEngine engine;
  TCryptoContext context = PasswordContext(engine, "secret");
  EXPECT_EQ(context.Size(), 4184u);

  // Bytes 0-15 are two blocks chained from a zero vector; 16-19 stay plain.
  const auto plain = Bytes(20);
  auto buffer = plain;
  engine.EncryptBuffer(context, buffer.data(), buffer.size());
  TMD5Digest key;
  CalcMD5DigestOfString("secret", key);
  TBlowfishContext reference{};
  BlowfishInit(reference, key.data(), 16);
  auto expected = plain;
  BlowfishEncryptCBC(reference, &expected[0], &expected[0]);
  BlowfishEncryptCBC(reference, &expected[8], &expected[8]);
  EXPECT_EQ(buffer, expected);
  EXPECT_TRUE(std::equal(buffer.begin() + 16, buffer.end(), plain.begin() + 16));

  auto again = plain;
  engine.EncryptBuffer(context, again.data(), again.size());
  EXPECT_EQ(again, buffer) << "every buffer starts its own chain";
  engine.DecryptBuffer(context, buffer.data(), buffer.size());
  EXPECT_EQ(buffer, plain);

  auto shortBuffer = Bytes(7);
  engine.EncryptBuffer(context, shortBuffer.data(), shortBuffer.size());
  EXPECT_EQ(shortBuffer, Bytes(7));
  engine.DecryptBuffer(context, shortBuffer.data(), shortBuffer.size());
  EXPECT_EQ(shortBuffer, Bytes(7));
}

TEST(DataEngineCrypto, PasswordCheckValueAcceptsOnlyThePassword) {
  TDataEngine engine;
  TMD5Digest digest;
  CalcMD5DigestOfString("members-2024", digest);
  TCryptoContext context = PasswordContext(engine, "members-2024");
  TMD5Digest check = digest;
  engine.EncryptBuffer(context, check.data(), check.size());
  EXPECT_FALSE(SameDigest(check, digest));

  auto accepts = [&](const std::string& candidate) {
    TMD5Digest candidateDigest;
    CalcMD5DigestOfString(candidate, candidateDigest);
    TCryptoContext candidateContext = PasswordContext(engine, candidate);
    TMD5Digest value = check;
    engine.DecryptBuffer(candidateContext, value.data(), value.size());
    return SameDigest(value, candidateDigest);
  };
  EXPECT_TRUE(accepts("members-2024"));
  EXPECT_FALSE(accepts("members-2025"));
  EXPECT_FALSE(accepts(""));
}

TEST(DataEngineCrypto, HooksReplaceTheCipherAndTheChainAlwaysRestarts) {
  TDataEngine engine;
  int resets = 0, blocks = 0;
  engine.OnCryptoInit = [](const std::uint8_t*, std::size_t, TCryptoContext& context) { context.Allocate(3); };
  engine.OnEncryptBlock = [&](void* data, std::uint8_t* block) {
    ASSERT_NE(data, nullptr);
    if (++blocks == 2) throw std::runtime_error("cipher failed");
    for (int i = 0; i < 8; ++i) block[i] ^= 0xFF;
  };
  engine.OnCryptoReset = [&](void*) { ++resets; };
  TCryptoContext context = engine.DoCryptoInit("k", 1);
  EXPECT_EQ(context.Size(), 3u);
  auto buffer = Bytes(24);
  EXPECT_THROW(engine.EncryptBuffer(context, buffer.data(), buffer.size()), std::runtime_error);
  EXPECT_EQ(resets, 1) << "reset also when a block hook raises";
  EXPECT_EQ(buffer[0], std::uint8_t(Bytes(24)[0] ^ 0xFF));
}

TEST(DataEngineCrypto, CompressionFailuresBecomeEngineErrors) {
  TDataEngine engine;
  const auto data = Bytes(5000);
  TByteBuffer packed = engine.CompressBuffer(data.data(), data.size(), 6);
  EXPECT_EQ(engine.DecompressBuffer(packed.data(), packed.size()), TByteBuffer(data.begin(), data.end()));

  try {
    engine.DecompressBuffer(packed.data(), packed.size() - 1);
    ADD_FAILURE() << "a cut stream was accepted";
  } catch (const ELORNEXEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), 15002);
  }
  engine.OnCompress = [](const std::uint8_t*, std::size_t, std::uint8_t) -> TByteBuffer {
    throw std::runtime_error("no room");
  };
  try {
    engine.CompressBuffer(data.data(), data.size(), 6);
    ADD_FAILURE() << "a failing handler was not reported";
  } catch (const ELORNEXEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), 15001);
  }
}

}  // namespace
