// The in-place bytewise key comparison orders keys as memcmp does.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tableengine/cursor/KeyBytes.h"

namespace {

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

TEST(KeyBytesTest, OrdersAsMemcmpForEveryLengthAndPlaceOfTheFirstDifference) {
  // Lengths around the eight-byte steps; differences in every place, with
  // bytes on both sides of 0x80 and differences in later bytes that
  // disagree with the first one.
  for (std::size_t length : {0u, 1u, 5u, 7u, 8u, 9u, 14u, 16u, 17u, 23u, 24u, 101u}) {
    for (std::size_t place = 0; place < length; ++place) {
      for (const auto& [low, high] : {std::pair<std::uint8_t, std::uint8_t>{0x00, 0x01},
                                      {0x7F, 0x80}, {0x01, 0xFF}, {0xFE, 0xFF}}) {
        std::vector<std::uint8_t> left(length, 0x41), right(length, 0x41);
        left[place] = low;
        right[place] = high;
        for (std::size_t after = place + 1; after < length; ++after) {
          left[after] = 0xFF;
          right[after] = 0x00;
        }
        SCOPED_TRACE(testing::Message() << "length " << length << ", place " << place << ", " << int(low));
        EXPECT_EQ(CompareKeyBytewise(left.data(), right.data(), length), -1);
        EXPECT_EQ(CompareKeyBytewise(right.data(), left.data(), length), 1);
        EXPECT_EQ(CompareKeyBytewise(left.data(), right.data(), length),
                  Sign(std::memcmp(left.data(), right.data(), length)));
        EXPECT_EQ(CompareKeyBytewise(left.data(), left.data(), length), 0);
      }
    }
  }
  const std::uint8_t a[] = {1, 2, 3}, b[] = {1, 2, 4};
  EXPECT_EQ(CompareKeyBytewise(a, b, 2), 0) << "only the length counts";
}

TEST(KeyBytesTest, SameBytesTellsEveryDifferenceAtEveryLengthAndPlace) {
  // Lengths at and around the in-place loads' sizes, each byte in turn the
  // only one that differs, copies placed off word boundaries.
  for (std::size_t length = 0; length <= 40; ++length) {
    std::vector<std::uint8_t> left(length + 3), right(length + 3);
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = right[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const std::uint8_t* l = left.data() + 3;
    std::uint8_t* r = right.data() + 3;
    SCOPED_TRACE(testing::Message() << "length " << length);
    EXPECT_TRUE(SameBytes(l, r, length));
    for (std::size_t place = 0; place < length; ++place) {
      for (const std::uint8_t flip : {0x01, 0x80}) {
        r[place] ^= flip;
        EXPECT_FALSE(SameBytes(l, r, length)) << "place " << place << ", flip " << int(flip);
        r[place] ^= flip;
      }
    }
  }
  const std::uint8_t a[] = {1, 2, 3}, b[] = {1, 2, 4};
  EXPECT_TRUE(SameBytes(a, b, 2)) << "only the length counts";
}

}  // namespace
