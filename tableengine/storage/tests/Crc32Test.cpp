#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tableengine/storage/Crc32.h"

namespace {

std::uint32_t ZlibCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(crc32_z(crc, data, size));
}

std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

TEST(Crc32, GivesTheStandardCheckValue) {
  const std::string text = "123456789";
  EXPECT_EQ(Crc32(0, text.data(), text.size()), 0xCBF43926u);
  EXPECT_EQ(Crc32(0, nullptr, 0), 0u);
  EXPECT_EQ(Crc32(0xDEADBEEFu, text.data(), 0), 0xDEADBEEFu);
}

// Every length across the short, the block-folding and the tail cases, at
// every alignment of a 16-byte block, from zero and from a running value.
TEST(Crc32, EqualsZlibForEveryLengthAndAlignment) {
  const std::vector<std::uint8_t> bytes = RandomBytes(4200 + 16, 1);
  for (std::size_t align = 0; align < 16; ++align)
    for (std::size_t size = 0; size <= 4200; ++size) {
      const std::uint8_t* data = bytes.data() + align;
      ASSERT_EQ(Crc32(0, data, size), ZlibCrc(0, data, size)) << "align " << align << " size " << size;
      ASSERT_EQ(Crc32(0x9A3C5E71u, data, size), ZlibCrc(0x9A3C5E71u, data, size))
          << "align " << align << " size " << size;
    }
}

TEST(Crc32, EqualsZlibOnPatternsThatStressTheReduction) {
  struct TCase {
    const char* name;
    std::uint8_t fill;
  };
  const TCase cases[] = {{"zeros", 0x00}, {"ones", 0xFF}, {"alternating", 0xAA}};
  for (const TCase& c : cases)
    for (std::size_t size : {std::size_t(64), std::size_t(80), std::size_t(4096), std::size_t(1) << 20}) {
      const std::vector<std::uint8_t> bytes(size, c.fill);
      EXPECT_EQ(Crc32(0, bytes.data(), size), ZlibCrc(0, bytes.data(), size)) << c.name << " " << size;
      EXPECT_EQ(Crc32(0xFFFFFFFFu, bytes.data(), size), ZlibCrc(0xFFFFFFFFu, bytes.data(), size))
          << c.name << " " << size;
    }
}

// Pieces of random sizes chained through the running value give the
// checksum of the whole, as the journal computes it record by record.
TEST(Crc32, ChainedPiecesGiveTheWholeChecksum) {
  const std::vector<std::uint8_t> bytes = RandomBytes(3 << 20, 2);
  const std::uint32_t whole = ZlibCrc(0, bytes.data(), bytes.size());
  std::mt19937 random(3);
  for (int round = 0; round < 20; ++round) {
    // Short pieces in some rounds, long ones in others.
    std::uniform_int_distribution<std::size_t> sizes(0, round % 2 == 0 ? 200 : 300000);
    std::uint32_t crc = 0;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t size = std::min(sizes(random), bytes.size() - at);
      crc = Crc32(crc, bytes.data() + at, size);
      at += size;
    }
    ASSERT_EQ(crc, whole) << "round " << round;
  }
}

}  // namespace
