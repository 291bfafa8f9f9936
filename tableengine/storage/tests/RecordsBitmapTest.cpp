/*
 * Checks a set of record numbers, counted from 1, that is kept as bits in 32-bit words. The tests
 * set, invert, combine and search bits and compare the results with counts worked out by hand. The
 * rule behind many of them is that bits past the count stay clear. Such bits cannot be seen
 * directly, so the tests raise the count again and look for strays.
 */
#include <gtest/gtest.h>

#include "tableengine/storage/RecordsBitmap.h"

namespace {

// Asks for each bit singly, so the result does not depend on CountSet or the searches.
std::vector<std::uint32_t> SetRecords(const TRecordsBitmap& bitmap) {
  std::vector<std::uint32_t> records;
  for (std::uint32_t n = 1; n <= bitmap.Count(); ++n)
    if (bitmap.GetBit(n)) records.push_back(n);
  return records;
}

TEST(RecordsBitmap, ACountOf33KeepsItsTailClear) {
  TRecordsBitmap bitmap;
  bitmap.SetCount(33);
  // 33 bits need two words: 64 bits, 8 bytes, and 33 - 32 = 1 bit used in the last word.
  EXPECT_EQ(bitmap.RoundedCount(), 64u);
  EXPECT_EQ(bitmap.WordCount(), 2u);
  EXPECT_EQ(bitmap.TailBits(), 1u);
  EXPECT_EQ(bitmap.Capacity(), 8u);
  bitmap.SetAll();
  EXPECT_EQ(bitmap.CountSet(), 33u);
  bitmap.ClearAll();
  bitmap.SetBit(33);
  bitmap.Invert();
  EXPECT_EQ(bitmap.CountSet(), 32u);
  EXPECT_FALSE(bitmap.GetBit(33));
  bitmap.SetCount(64);  // would show any bit left past 33
  EXPECT_EQ(bitmap.CountSet(), 32u);
}

TEST(RecordsBitmap, FindsTheKthSetBitBothWays) {
  TRecordsBitmap bitmap;
  bitmap.SetCount(100);
  for (std::uint32_t n : {3u, 40u, 41u, 99u}) bitmap.SetBit(n);
  std::uint32_t n = 0;
  // The second argument is how many set bits to go on, not counting the start: from 3, two on is
  // 41, past 40. A failed search leaves n as it was.
  EXPECT_TRUE(bitmap.FindNext(n, 1));
  EXPECT_EQ(n, 3u);
  EXPECT_TRUE(bitmap.FindNext(n, 2));
  EXPECT_EQ(n, 41u);
  EXPECT_TRUE(bitmap.FindNext(n, 1));
  EXPECT_EQ(n, 99u);
  EXPECT_FALSE(bitmap.FindNext(n, 1));  // from the last set record
  EXPECT_EQ(n, 99u);
  n = 0;
  EXPECT_FALSE(bitmap.FindNext(n, 5));
  EXPECT_EQ(n, 0u);

  // One past the end is the start that includes the last record.
  n = bitmap.Count() + 1;
  EXPECT_TRUE(bitmap.FindPrior(n, 1));
  EXPECT_EQ(n, 99u);
  EXPECT_TRUE(bitmap.FindPrior(n, 3));
  EXPECT_EQ(n, 3u);
  EXPECT_FALSE(bitmap.FindPrior(n, 1));
  n = 1;
  EXPECT_FALSE(bitmap.FindPrior(n, 1));

  TRecordsBitmap full;
  // Two full words and an empty one: the 40th bit lies beyond the first word, and the way back
  // from 97 crosses the empty word before it counts 64 bits down to 1.
  full.SetCount(96);
  for (std::uint32_t r = 1; r <= 64; ++r) full.SetBit(r);
  n = 0;
  EXPECT_TRUE(full.FindNext(n, 40));
  EXPECT_EQ(n, 40u);
  n = 97;
  EXPECT_TRUE(full.FindPrior(n, 64));
  EXPECT_EQ(n, 1u);
}

TEST(RecordsBitmap, ShrinkingClearsTheBitsPastTheCount) {
  TRecordsBitmap bitmap;
  bitmap.SetCount(64);
  bitmap.SetAll();
  bitmap.SetCount(10);
  EXPECT_EQ(bitmap.Capacity(), 8u);  // storage is kept
  bitmap.SetCount(64);
  EXPECT_EQ(SetRecords(bitmap), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  bitmap.SetCount(0);
  EXPECT_EQ(bitmap.Capacity(), 0u);
  EXPECT_EQ(bitmap.CountSet(), 0u);
}

TEST(RecordsBitmap, CombinesAndCopies) {
  TRecordsBitmap a, b;
  a.SetCount(40);
  b.SetCount(40);
  for (std::uint32_t n : {1u, 5u, 33u, 40u}) a.SetBit(n);
  for (std::uint32_t n : {5u, 6u, 40u}) b.SetBit(n);
  TRecordsBitmap both;
  both.Assign(a);
  both.AndWith(b);
  EXPECT_EQ(SetRecords(both), (std::vector<std::uint32_t>{5, 40}));
  a.OrWith(b);
  EXPECT_EQ(SetRecords(a), (std::vector<std::uint32_t>{1, 5, 6, 33, 40}));
  a.Invert();
  // 40 records less the 5 set before.
  EXPECT_EQ(a.CountSet(), 35u);
  TRecordsBitmap copy;
  copy.SetCount(200);
  // All 200 bits are set first, so that any bit Assign left past 40 would show when the count is
  // raised again.
  copy.SetAll();
  copy.Assign(a);
  EXPECT_EQ(copy.Count(), 40u);
  EXPECT_EQ(copy.CountSet(), 35u);
  copy.SetCount(200);
  EXPECT_EQ(copy.CountSet(), 35u);
}

}  // namespace
