#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tableengine/cursor/RecordHashMemo.h"
#include "tableengine/storage/MD5Routines.h"

namespace {

constexpr std::size_t kLength = 167;

// count images of kLength bytes that differ only in their last byte.
std::vector<std::vector<std::uint8_t>> Images(std::size_t count) {
  std::vector<std::vector<std::uint8_t>> images;
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<std::uint8_t> image(kLength);
    for (std::size_t b = 0; b < kLength; ++b) image[b] = std::uint8_t(b * 7 + 3);
    image[kLength - 1] = std::uint8_t(i);
    images.push_back(image);
  }
  return images;
}

// Hands the memo the images one after another, as the look-ahead does.
void AdoptImages(TRecordHashMemo& memo, const std::vector<std::vector<std::uint8_t>>& images) {
  std::vector<std::uint8_t> bytes;
  for (const auto& image : images) bytes.insert(bytes.end(), image.begin(), image.end());
  memo.Adopt(bytes, images.size(), kLength, 0, kLength);
}

TMD5Digest Plain(const std::vector<std::uint8_t>& bytes) {
  TMD5Digest digest;
  CalcMD5Digest(bytes.data(), bytes.size(), digest);
  return digest;
}

TEST(RecordHashMemo, HandsOutTheDigestOfExactlyTheBytesInAnyOrder) {
  for (std::size_t count : {1u, 2u, 9u, 16u}) {
    SCOPED_TRACE(count);
    const auto images = Images(count);
    TRecordHashMemo memo;
    AdoptImages(memo, images);
    // Backwards, each twice: the order expected is only the first looked at.
    for (std::size_t n = count; n-- > 0;)
      for (int pass = 0; pass < 2; ++pass) {
        TMD5Digest digest{};
        ASSERT_TRUE(memo.Take(images[n].data(), kLength, digest.data())) << n;
        EXPECT_EQ(digest, Plain(images[n])) << n;
      }
    EXPECT_EQ(memo.Taken(), 2 * count);
  }
}

TEST(RecordHashMemo, HandsOutNothingForOtherBytes) {
  const auto images = Images(16);
  TRecordHashMemo memo;
  AdoptImages(memo, images);
  struct TCase {
    const char* what;
    std::size_t at;  // the byte changed
  };
  const TCase cases[] = {{"first byte", 0}, {"middle byte", 80}, {"last byte", kLength - 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> other = images[3];
    other[c.at] = std::uint8_t(other[c.at] ^ (c.at == kLength - 1 ? 0x80 : 0x01));
    std::uint8_t digest[16] = {};
    EXPECT_FALSE(memo.Take(other.data(), kLength, digest));
  }
  // The same bytes, fewer of them.
  std::uint8_t digest[16] = {};
  EXPECT_FALSE(memo.Take(images[3].data(), kLength - 1, digest));
  memo.Clear();
  EXPECT_TRUE(memo.Empty());
  EXPECT_FALSE(memo.Take(images[3].data(), kLength, digest));
  EXPECT_EQ(memo.Taken(), 0u);
}

TEST(RecordHashMemo, AdoptedSlotsAreKeptApartFromTheMemoryHandedBack) {
  constexpr std::size_t kOffset = 25;
  constexpr std::size_t kStride = kOffset + kLength + 8;
  for (std::size_t count : {1u, 9u, 16u}) {
    SCOPED_TRACE(count);
    const auto images = Images(count);
    // Slot bytes outside the runs differ from slot to slot and are not hashed.
    std::vector<std::uint8_t> slots(count * kStride);
    for (std::size_t i = 0; i < count; ++i) {
      std::memset(slots.data() + i * kStride, int(0xA0 + i), kStride);
      std::memcpy(slots.data() + i * kStride + kOffset, images[i].data(), kLength);
    }
    TRecordHashMemo memo;
    memo.Adopt(slots, count, kStride, kOffset, kLength);
    // The caller's next slots, written with other bytes, are not the memo's.
    std::vector<std::uint8_t> other = images[0];
    other[40] = std::uint8_t(other[40] ^ 0x10);
    slots.assign(count * kStride, 0);
    for (std::size_t i = 0; i < count; ++i) std::memcpy(slots.data() + i * kStride + kOffset, other.data(), kLength);
    std::uint8_t digest[16] = {};
    EXPECT_FALSE(memo.Take(other.data(), kLength, digest));
    for (std::size_t n = 0; n < count; ++n) {
      TMD5Digest taken{};
      ASSERT_TRUE(memo.Take(images[n].data(), kLength, taken.data())) << n;
      EXPECT_EQ(taken, Plain(images[n])) << n;
    }
    // A second adoption hands back the first slots' memory.
    std::vector<std::uint8_t> again(kStride, 0);
    std::memcpy(again.data() + kOffset, other.data(), kLength);
    memo.Adopt(again, 1, kStride, kOffset, kLength);
    EXPECT_EQ(again.size(), count * kStride);
    TMD5Digest taken{};
    ASSERT_TRUE(memo.Take(other.data(), kLength, taken.data()));
    EXPECT_EQ(taken, Plain(other));
    EXPECT_FALSE(memo.Take(images[0].data(), kLength, digest));
  }
}

}  // namespace
