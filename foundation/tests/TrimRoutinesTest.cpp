#include <gtest/gtest.h>

#include "foundation/TrimRoutines.h"

TEST(TrimRoutines, CharacterSetsAtEitherEnd) {
  const TCharSet set("-_");
  EXPECT_EQ(TrimChars("-_a-b_-", set), "a-b");
  EXPECT_EQ(TrimLeftChars("-_a-b_-", set), "a-b_-");
  EXPECT_EQ(TrimRightChars("-_a-b_-", set), "-_a-b");
  EXPECT_EQ(TrimCharSet("---", set, true, true), "");
  EXPECT_EQ(TrimCharSet("-a-", set, false, false), "-a-");
  EXPECT_TRUE(ContainsCharOf("abc_", set));
  EXPECT_FALSE(ContainsCharOf("abc", set));
  EXPECT_TRUE(IsCharInSet(QChar(0xE9), TCharSet::Range(0xC0, 0xFF)));
  EXPECT_FALSE(IsCharInSet(QChar(0x20AC), TCharSet::Range(0, 255)));  // beyond 255 never
}

TEST(TrimRoutines, BlanksAndLineBreaks) {
  EXPECT_EQ(TrimStr(QString::fromUtf8("\t\r\n a b \x01"), false), "a b");
  // Only codes up to 32 are blanks: a no-break space stays.
  EXPECT_EQ(TrimStr(QString::fromUtf8("\xc2\xa0x "), true), QString::fromUtf8("\xc2\xa0x"));
  EXPECT_EQ(TrimLineBreaksRight("a\r\n\n\r"), "a");
  EXPECT_EQ(TrimLineBreaksRight("\r\na \r\n"), "\r\na ");
}

TEST(TrimRoutines, CountBits) {
  const unsigned char data[] = {0x00, 0xFF, 0x81, 0x7E, 0x10};
  EXPECT_EQ(CountBits(data, 5), 0 + 8 + 2 + 6 + 1);
  EXPECT_EQ(CountBits(data, 2), 8);
  EXPECT_EQ(CountBits(data, 0), 0);
}
