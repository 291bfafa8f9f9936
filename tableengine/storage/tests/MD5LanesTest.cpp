#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tableengine/storage/MD5Lanes.h"

namespace {

// Every routine this CPU runs: the plain one always, the wider ones when the
// CPU has them.
std::vector<TMD5Routine> RoutinesOfThisCpu() { return MD5RoutinesOfCpu(); }

// count messages of length bytes, each of its own content, apart in memory
// by a stride that leaves them unaligned.
struct TMessages {
  TMessages(std::size_t count, std::size_t length) : Bytes(count * (length + 3) + 1) {
    for (std::size_t i = 0; i < Bytes.size(); ++i) Bytes[i] = std::uint8_t(i * 131 + (i >> 7) * 17 + 1);
    for (std::size_t j = 0; j < count; ++j) Pointers.push_back(Bytes.data() + 1 + j * (length + 3));
  }
  std::vector<std::uint8_t> Bytes;
  std::vector<const std::uint8_t*> Pointers;
};

TEST(MD5Lanes, EveryRoutineGivesThePlainDigestOfEachMessage) {
  // Lengths whose padding fits the last block, fills it or needs another,
  // over one and several blocks; message counts that fill passes of 8 and
  // 16 lanes, leave lanes idle or leave some for a narrower routine.
  const std::size_t lengths[] = {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 167, 1000};
  for (TMD5Routine routine : RoutinesOfThisCpu())
    for (std::size_t length : lengths)
      for (std::size_t count = 1; count <= 35; ++count) {
        const TMessages messages(count, length);
        std::vector<TMD5Digest> digests(count);
        CalcMD5DigestsWith(routine, messages.Pointers.data(), count, length, digests.data());
        for (std::size_t j = 0; j < count; ++j) {
          TMD5Digest plain;
          CalcMD5Digest(messages.Pointers[j], length, plain);
          ASSERT_EQ(digests[j], plain) << "routine " << int(routine) << ", length " << length << ", " << count
                                       << " messages, message " << j;
        }
      }
}

TEST(MD5Lanes, EachLaneHashesOnlyItsOwnMessage) {
  // Sixteen copies of one message, then each lane's last byte changed in
  // turn: only that lane's digest may change.
  const std::size_t length = 167;
  std::vector<std::vector<std::uint8_t>> copies(16, std::vector<std::uint8_t>(length, 0x5A));
  std::vector<const std::uint8_t*> pointers;
  for (const auto& copy : copies) pointers.push_back(copy.data());
  TMD5Digest same;
  CalcMD5Digest(copies[0].data(), length, same);
  for (TMD5Routine routine : RoutinesOfThisCpu())
    for (std::size_t changed = 0; changed < 16; ++changed) {
      copies[changed][length - 1] ^= 1;
      std::vector<TMD5Digest> digests(16);
      CalcMD5DigestsWith(routine, pointers.data(), 16, length, digests.data());
      for (std::size_t j = 0; j < 16; ++j) EXPECT_EQ(digests[j] == same, j != changed) << j << " of " << changed;
      copies[changed][length - 1] ^= 1;
    }
}

TEST(MD5Lanes, TheCpuChoiceGivesThePlainDigests) {
  const TMessages messages(16, 167);
  std::vector<TMD5Digest> digests(16);
  CalcMD5Digests(messages.Pointers.data(), 16, 167, digests.data());
  for (std::size_t j = 0; j < 16; ++j) {
    TMD5Digest plain;
    CalcMD5Digest(messages.Pointers[j], 167, plain);
    EXPECT_EQ(digests[j], plain) << j;
  }
}

}  // namespace
