/*
 * Checks the text helpers: key comparison by bytes, character stepping and classes, and the
 * cutting, splitting, quoting and replacing routines. Positions count from 1 and 0 means not
 * found. Several routines change the string passed to them, so the tests look at the variable
 * after the call rather than at a result.
 */
#include <gtest/gtest.h>

#include "tableengine/storage/EngineText.h"

namespace {

TEST(EngineText, KeyBytesCompareUnsignedWithTheirOrder) {
  // The second byte decides: 0x80 is above 0x7F as unsigned but would be below it as signed char.
  // The larger third byte of b is not reached.
  const unsigned char a[] = {1, 0x80, 3}, b[] = {1, 0x7F, 9};
  EXPECT_EQ(CompareKeyBytes(a, b, 3, false), 1);
  EXPECT_EQ(CompareKeyBytes(a, b, 3, true), -1);
  EXPECT_EQ(CompareKeyBytes(a, b, 1, false), 0);
  EXPECT_EQ(CompareKeyBytes(nullptr, b, 1, false), 1);
}

TEST(EngineText, CharactersStepAndCompare) {
  const char* text = "\xC3\xA9x";
  EXPECT_EQ(NextCharPos(0, text), text + 2);
  EXPECT_EQ(NextCharPos(0x0407, text + 2), text + 3);
  EXPECT_EQ(NextCharPos(0, text + 3), text + 3);  // stays on the terminator
  // With locale 0 the byte values decide, and 'a' (0x61) is above 'B' (0x42). With a locale the
  // order is alphabetical.
  EXPECT_EQ(CompareLocaleCharAt(0, "a", "B"), 1);
  EXPECT_EQ(CompareLocaleCharAt(0x0407, "a", "B"), -1);
  EXPECT_EQ(CompareLocaleCharAt(0x0407, "\xC3\xA9", "e"), 0);  // marks ignored
  EXPECT_TRUE(IsIdentStartChar('_'));
  EXPECT_TRUE(IsIdentStartChar('\xC3'));
  EXPECT_FALSE(IsIdentStartChar('\xFF'));
  EXPECT_FALSE(IsIdentStartChar('1'));
  EXPECT_TRUE(IsIdentChar('1'));
  EXPECT_TRUE(IsNameSpecialChar('@'));
  for (char c : std::string("*+,-./:;<=>\\`")) EXPECT_TRUE(IsOperatorChar(c)) << c;
  EXPECT_FALSE(IsOperatorChar('('));
}

TEST(EngineText, TextRoutines) {
  EXPECT_EQ(PadLeft("7", 3, '0'), "007");
  EXPECT_EQ(PadLeft("1234", 3, '0'), "1234");
  EXPECT_EQ(RepeatString("ab", 3), "ababab");
  EXPECT_EQ(RepeatString("ab", 0), "");
  // Unlike RepeatString, a count of 0 still gives the text once.
  EXPECT_EQ(RepeatText("ab", 0), "ab");
  EXPECT_EQ(LeftText("abcdef", 2), "ab");
  EXPECT_EQ(RightText("abcdef", 2), "ef");
  EXPECT_EQ(MidText("abcdef", 2, 3), "bcd");
  // A start past the end gives an empty text.
  EXPECT_EQ(MidText("abcdef", 9, 3), "");
  EXPECT_EQ(TextPos("cd", "abcdcd"), 3);
  EXPECT_EQ(LastTextPos("cd", "abcdcd"), 5);
  EXPECT_EQ(TextPosition("x", "abc"), 0);
  std::string text = "a;b;;c", first;
  // The piece before the first delimiter goes to the last argument, and text loses both that piece
  // and the delimiter.
  SplitFirst(text, ";", first);
  EXPECT_EQ(first, "a");
  EXPECT_EQ(text, "b;;c");
  std::vector<std::string> list;
  SplitText("a;b;;c", ";", list);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(RemoveLineBreaks("a\r\nb\n"), "ab");
  // Each pair becomes one quote, so the four at the end become two.
  EXPECT_EQ(CollapseDoubledQuotes('\'', "it''s ''''"), "it's ''");
  EXPECT_EQ(CollapseDoubledQuotes('"', "a\"\"b''"), "a\"b''");
  // A quote character of 0 collapses doubled quotes of both kinds.
  EXPECT_EQ(CollapseDoubledQuotes(0, "a\"\"b''"), "a\"b'");
  EXPECT_EQ(CollapseDoubledQuotes(0, "no quotes at all"), "no quotes at all");
  EXPECT_EQ(CollapseDoubledQuotes('"', "only '' single"), "only '' single");
  // A set has no order of its own: the characters come back sorted by unsigned byte value, with
  // 0xFF last.
  EXPECT_EQ(SetToChars(CharsToSet("cab\xFF")), "abc\xFF");
  std::vector<std::string> x{"One", "Two"}, y{"one", "TWO"}, z{"one"};
  // Lists are equal when they have the same length and their items match in order without regard
  // to case.
  EXPECT_TRUE(LocaleStringListsEqual(0, &x, &y));
  EXPECT_FALSE(LocaleStringListsEqual(0, &x, &z));
  EXPECT_FALSE(LocaleStringListsEqual(0, &x, nullptr));
}

TEST(EngineText, ValueRoutines) {
  std::string text = "xxabcxx";
  TrimLeftChar(text, 'x');
  EXPECT_EQ(text, "abcxx");
  TrimRightChar(text, 'x');
  EXPECT_EQ(text, "abc");
  text = "xxxx";
  // A text made up of nothing but the trimmed character ends up empty.
  TrimCharBoth(text, 'x');
  EXPECT_EQ(text, "");
  EXPECT_EQ(CopyLeft("abc", 5), "abc");
  EXPECT_EQ(CopyRight("abc", 2), "bc");
  // Matches do not overlap: "aaaaa" holds two of "aa" and one letter is left. Replacing each by
  // "b" gives 5 - 2 * 2 + 2 * 1 = 3 bytes.
  EXPECT_EQ(TextOccurrences("aa", "aaaaa"), 2);
  EXPECT_EQ(ReplacedLength("aa", "b", "aaaaa"), 3u);
  EXPECT_EQ(ReplaceText("aa", "b", "aaaaa"), "bba");
  EXPECT_EQ(ReplaceText("a", "aa", "aba"), "aabaa");  // inserted text is not rescanned
  EXPECT_EQ(ReplaceText("a", "a", "aba"), "aba");
}

}  // namespace
