#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tableengine/storage/ByteDifferences.h"

namespace {

using TRanges = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The ranges ForEachDifference reports, joined where one ends at the next's
// start, each checked to be in order, in bounds and not empty.
TRanges Reported(const char* data, const char* base, std::int64_t count) {
  TRanges ranges;
  std::int64_t last = 0;
  ByteDifferences::ForEachDifference(data, base, count, [&](std::int64_t first, std::int64_t end) {
    EXPECT_LE(last, first) << "in order, not overlapping";
    EXPECT_LT(first, end) << "not empty";
    EXPECT_LE(end, count) << "within the bytes compared";
    last = end;
    if (!ranges.empty() && ranges.back().second == first)
      ranges.back().second = end;
    else
      ranges.emplace_back(first, end);
  });
  return ranges;
}

// The maximal runs of differing bytes, a byte at a time.
TRanges Expected(const char* data, const char* base, std::int64_t count) {
  TRanges ranges;
  for (std::int64_t k = 0; k < count; ++k) {
    if (data[k] == base[k]) continue;
    if (!ranges.empty() && ranges.back().second == k)
      ++ranges.back().second;
    else
      ranges.emplace_back(k, k + 1);
  }
  return ranges;
}

// Both ranges at every alignment of their own (the aligned steps and the
// others), over lengths across the 64-byte steps and the tail, with changes
// placed at random: sparse, dense and in runs that cross the steps.
TEST(ByteDifferences, ReportsExactlyTheDifferingBytesAtEveryLengthAndAlignment) {
  std::mt19937 random(7);
  std::string base(400, '\0');
  for (char& c : base) c = static_cast<char>(random());
  struct TDensity {
    const char* name;
    unsigned changeOneIn;  // the chance of a byte starting a changed run
    unsigned longestRun;
  };
  const TDensity densities[] = {{"sparse single bytes", 97, 1}, {"dense", 2, 3}, {"long runs", 40, 150}};
  for (const TDensity& density : densities)
    for (std::size_t dataAlign = 0; dataAlign < 16; dataAlign += 5)
      for (std::size_t baseAlign = 0; baseAlign < 16; baseAlign += 5)
        for (std::int64_t count = 0; count <= 300; ++count) {
          alignas(16) char baseRoom[400 + 16];
          alignas(16) char dataRoom[400 + 16];
          char* const b = baseRoom + baseAlign;
          char* const d = dataRoom + dataAlign;
          std::memcpy(b, base.data(), 400);
          std::memcpy(d, base.data(), 400);
          for (std::int64_t k = 0; k < count; ++k) {
            if (random() % density.changeOneIn != 0) continue;
            const std::int64_t end = std::min<std::int64_t>(count, k + 1 + random() % density.longestRun);
            for (; k < end; ++k) d[k] = static_cast<char>(b[k] ^ (1 + random() % 255));
          }
          // A difference just past the bytes compared is never reported.
          d[count] = static_cast<char>(~b[count]);
          ASSERT_EQ(Reported(d, b, count), Expected(d, b, count))
              << density.name << ", " << count << " bytes, data at +" << dataAlign << ", base at +" << baseAlign;
        }
}

TEST(ByteDifferences, ReportsTheEdgesOfTheStepsAndOfTheWholeRange) {
  const auto every = [](std::int64_t first, std::int64_t end, std::int64_t step) {
    std::vector<std::int64_t> bytes;
    for (std::int64_t k = first; k < end; k += step) bytes.push_back(k);
    return bytes;
  };
  struct TCase {
    const char* name;
    std::int64_t count;
    std::vector<std::int64_t> changed;  // the bytes that differ
  };
  const TCase cases[] = {
      {"nothing differs", 256, {}},
      {"no bytes", 0, {}},
      {"the first byte", 256, {0}},
      {"the last byte", 256, {255}},
      {"the last byte of a tail", 200, {199}},
      {"both sides of a step's edge", 256, {63, 64}},
      {"the last bytes of two steps", 256, {63, 127}},
      {"every byte of a step", 128, every(64, 128, 1)},
      {"every byte", 256, every(0, 256, 1)},
      {"every other byte", 130, every(0, 130, 2)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    alignas(16) char base[256] = {};
    alignas(16) char data[256] = {};
    for (const std::int64_t k : c.changed) data[k] = 1;
    TRanges expected;
    for (const std::int64_t k : c.changed) {
      if (!expected.empty() && expected.back().second == k)
        ++expected.back().second;
      else
        expected.emplace_back(k, k + 1);
    }
    EXPECT_EQ(Reported(data, base, c.count), expected);
  }
}

}  // namespace
