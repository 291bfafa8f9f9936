#include <gtest/gtest.h>

#include <random>
#include <string>

#include "foundation/ExceptionBase.h"
#include "tableengine/storage/CompressionRoutines.h"

namespace {

TByteBuffer RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  TByteBuffer bytes(n);
  for (auto& b : bytes) b = std::uint8_t(gen());
  return bytes;
}

TEST(CompressionRoutines, RoundTripsEmptyRandomAndRepetitiveData) {
  const struct {
    const char* what;
    TByteBuffer data;
    std::uint8_t level;
  } cases[] = {
      {"empty", {}, 6},
      {"random at level 9", RandomBytes(1000, 1), 9},
      {"random stored", RandomBytes(70000, 2), 0},
      {"one character", TByteBuffer(100000, 'x'), 6},
  };
  for (const auto& c : cases) {
    TByteBuffer packed = ZCompressBuffer(c.data.data(), c.data.size(), c.level);
    ASSERT_GE(packed.size(), 6u) << c.what;  // header and checksum at least
    EXPECT_EQ(packed[0] & 0x0F, 8) << c.what << ": deflate in a zlib header";
    EXPECT_EQ(ZDecompressBuffer(packed.data(), packed.size()), c.data) << c.what;
  }
}

TEST(CompressionRoutines, SizesFollowTheData) {
  TByteBuffer random = RandomBytes(1000, 3);
  EXPECT_GT(ZCompressBuffer(random.data(), random.size(), 9).size(), random.size());
  TByteBuffer run(100000, 'x');
  EXPECT_LT(ZCompressBuffer(run.data(), run.size(), 9).size(), 500u);
}

TEST(CompressionRoutines, DamagedOrCutStreamsAreRefused) {
  TByteBuffer data = RandomBytes(5000, 4);
  TByteBuffer packed = ZCompressBuffer(data.data(), data.size(), 6);
  TByteBuffer cut(packed.begin(), packed.end() - 1);
  TByteBuffer damaged = packed;
  damaged[damaged.size() / 2] ^= 0xFF;
  TByteBuffer header = {0x12, 0x34, 0x56};
  for (const TByteBuffer* bad : {&cut, &damaged, &header}) {
    try {
      ZDecompressBuffer(bad->data(), bad->size());
      ADD_FAILURE() << "no error for a stream of " << bad->size() << " bytes";
    } catch (const EBaseException& e) {
      EXPECT_EQ(e.Message().rfind("Decompression error: ", 0), 0u) << e.Message();
      EXPECT_LE(e.Message().size(), 42u);
    }
  }
  EXPECT_THROW(ZDecompressBuffer(nullptr, 0), EBaseException);
}

}  // namespace
