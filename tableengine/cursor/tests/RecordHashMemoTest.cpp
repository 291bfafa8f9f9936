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

std::vector<const std::uint8_t*> Pointers(const std::vector<std::vector<std::uint8_t>>& images) {
  std::vector<const std::uint8_t*> pointers;
  for (const auto& image : images) pointers.push_back(image.data());
  return pointers;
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
    memo.Fill(Pointers(images).data(), count, kLength);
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
  memo.Fill(Pointers(images).data(), 16, kLength);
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

}  // namespace
