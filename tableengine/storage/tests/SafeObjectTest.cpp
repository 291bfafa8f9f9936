/*
 * Checks the test for live objects, the freeing of memory blocks, and a sorted string list with
 * its lookups. The list ignores case, keeps one entry per text with a number beside it, and
 * reports through index either the match or the place to insert.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "tableengine/storage/LocaleStringList.h"
#include "tableengine/storage/SafeObject.h"

namespace {

class THandle : public TSafeObject {};

TEST(SafeObject, OnlyLiveHandlesAreValid) {
  EXPECT_FALSE(TSafeObject::IsValid(nullptr));
  // A destroyed object whose memory is still held is not valid.
  alignas(THandle) unsigned char storage[sizeof(THandle)];
  auto* handle = new (storage) THandle;
  EXPECT_TRUE(TSafeObject::IsValid(handle));
  handle->~THandle();
  EXPECT_FALSE(TSafeObject::IsValid(reinterpret_cast<THandle*>(storage)));
  auto owned = std::make_unique<THandle>();
  EXPECT_TRUE(TSafeObject::IsValid(owned.get()));

  void* block = std::malloc(16);
  FreeMemAndNil(block);
  EXPECT_EQ(block, nullptr);
  // The pointer is null by now, and a second call must accept that.
  FreeMemAndNil(block);
}

TEST(LocaleStringList, SortsAndFindsWithoutRegardToCase) {
  TLocaleStringList list;
  int index = -1;
  EXPECT_FALSE(list.Find("x", index));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(list.Add("the", 1), 0);
  list.Add("And", 2);
  list.Add("abc*", 3);
  // "AND" equals "And", so Add returns the existing index 1 and the number stays 2, not 4.
  EXPECT_EQ(list.Add("AND", 4), 1);  // a duplicate keeps the first
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Strings(0), "abc*");
  EXPECT_EQ(list.Strings(1), "And");
  EXPECT_EQ(list.Data(1), 2);
  EXPECT_TRUE(list.Find("THE", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.Find("b", index));
  EXPECT_EQ(index, 2);  // the insertion point

  // Find takes the "*" in "abc*" literally; only FindWildcard lets it stand for "DEF".
  EXPECT_FALSE(list.Find("ABCDEF", index));
  EXPECT_TRUE(list.FindWildcard("ABCDEF", index));
  EXPECT_EQ(index, 0);
  index = 1;
  EXPECT_TRUE(list.FindPrefix("THEM", index, 3));
  EXPECT_EQ(index, 2);
  EXPECT_LT(CompareLocaleListItems(list, 0, 1), 0);

  // Under a locale the collation orders the items.
  TLocaleStringList words;
  words.Add("\xC3\xA9t\xC3\xA9");  // été: after every Latin letter bytewise
  words.Add("f");
  EXPECT_EQ(words.Strings(0), "f");
  // Setting the locale must sort the items already in the list again, and Find must then use the
  // same collation, under which "ETE" matches in spite of case and accents.
  words.SetLocale(0x040C);
  EXPECT_EQ(words.Strings(0), "\xC3\xA9t\xC3\xA9");
  EXPECT_TRUE(words.Find("ETE", index));
}

}  // namespace
