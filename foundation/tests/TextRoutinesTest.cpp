/*
 * Covers the small text helpers: finding, splitting, removing, replacing, cutting and encoding.
 * Several come in near-identical pairs that differ in case handling, in repeated passes or in what
 * they return when nothing is found. The cases are chosen to show these differences, so swapping
 * one helper for its neighbour can change results.
 */
#include <gtest/gtest.h>

#include "foundation/TextRoutines.h"

TEST(TextRoutines, BeforeAndAfterIgnoreAsciiCase) {
  EXPECT_EQ(TextBefore("Name: x", "NAME", true), "");
  EXPECT_EQ(TextBefore("key=value", "=", false), "key");
  EXPECT_EQ(TextBefore("abc", "=", false), "abc");
  // The flag decides what a missing separator gives: an empty text when true, the whole text when
  // false.
  EXPECT_EQ(TextBefore("abc", "=", true), "");
  EXPECT_EQ(TextAfter("a=b=c", "=", false), "b=c");
  EXPECT_EQ(TextAfter("abc", "=", false), "abc");
  EXPECT_EQ(TextAfter("abc", "=", true), "");
  EXPECT_EQ(TextAfter("Subject: Hi", "subject:", true), " Hi");
  // Only ASCII letters fold: a-umlaut does not match A-umlaut.
  EXPECT_EQ(TextAfter(QString::fromUtf8("x\xc3\x84y"), QString::fromUtf8("\xc3\xa4"), true), "");

  QString before, after, third;
  SplitText("a:b:c", ":", before, after);
  EXPECT_EQ(before, "a");
  EXPECT_EQ(after, "b:c");
  SplitText("abc", ":", before, after);
  EXPECT_EQ(before, "abc");
  // Without a separator the second part is cleared, so the "b:c" of the previous call does not
  // linger.
  EXPECT_EQ(after, "");
  SplitText3("a:b:c:d", ":", before, after, third);
  EXPECT_EQ(before, "a");
  EXPECT_EQ(after, "b");
  EXPECT_EQ(third, "c:d");
  SplitText3("a", ":", before, after, third);
  EXPECT_EQ(before, "a");
  EXPECT_EQ(after, "");
  EXPECT_EQ(third, "");
  // The text to look for comes first, the text to search second.
  EXPECT_TRUE(ContainsText("WORLD", "hello world"));
  EXPECT_FALSE(ContainsText("", "hello"));
}

TEST(TextRoutines, RemovingAndReplacing) {
  // Removal repeats until nothing matches: "aabb" becomes "ab" and then "".
  EXPECT_EQ(RemoveAll("aabb", "ab"), "");
  EXPECT_EQ(RemoveAll("xAby", "ab"), "xAby");
  EXPECT_EQ(RemoveAll("abc", ""), "abc");
  // Case is ignored here, unlike in RemoveAll: "Ab" and the final "ab" go, leaving "aB-".
  EXPECT_EQ(DeleteText("aAbB-ab", "AB"), "aB-");
  EXPECT_EQ(DeleteText("aabb", "ab"), "ab");  // one pass only
  EXPECT_EQ(ReplaceText("Foo foo FOO", "foo", "bar", false), "bar bar bar");
  EXPECT_EQ(ReplaceText("Foo foo FOO", "foo", "bar", true), "Foo bar FOO");
  // Inserted text is not searched again, otherwise this replacement would never end.
  EXPECT_EQ(ReplaceText("aaa", "a", "aa", false), "aaaaaa");
  EXPECT_EQ(ReplaceText("abc", "", "x", false), "abc");
  EXPECT_EQ(ReplaceAllChars("a.b.c", '.', '/'), "a/b/c");
  // Just the CRLF pair counts as a line break; a lone LF or CR stays.
  EXPECT_EQ(ReplaceLineBreaks("a\r\nb\nc\r", "|"), "a|b\nc\r");
  EXPECT_EQ(ReplaceCharWithLineBreak("a|b", '|'), "a\r\nb");
}

TEST(TextRoutines, CuttingByLength) {
  EXPECT_EQ(LeftChars("abc", 2), "ab");
  EXPECT_EQ(CopyLeft("abc", -1), "");
  EXPECT_EQ(CutText("abcdef", 3), "abc");
  EXPECT_EQ(CutText("ab", 3), "ab");
  EXPECT_EQ(DeleteFirstChars("abc", 0), "abc");
  EXPECT_EQ(DeleteFirstChars("abc", 1), "bc");
  EXPECT_EQ(DropFirstChars("abc", 5), "");
  EXPECT_EQ(RemoveLastChars("abc", 1), "ab");
  EXPECT_EQ(RemoveLastChars("abc", 3), "");
  EXPECT_EQ(RemoveLastChars("abc", -2), "abc");
  EXPECT_EQ(TruncateText("Hello, world", 7, false), "Hello");
  EXPECT_EQ(TruncateText("Hello, world", 12, true), "Hello, world");
  // Three of the ten characters go to the dots. The remaining "Hello, " loses its blank and comma
  // before they are added.
  EXPECT_EQ(TruncateText("Hello, world", 10, true), "Hello...");
  EXPECT_EQ(TruncateText("Hello__ world", 8, false), "Hello");
  // The dots are not shortened, so the result may be longer than the limit.
  EXPECT_EQ(TruncateText("abcdef", 2, true), "...");
}

TEST(TextRoutines, QuotingDigitsCapitalsAndUrls) {
  // Inner quotes are not doubled, and the flag decides whether an empty text gets quotes.
  EXPECT_EQ(QuoteStr("a\"b", false), "\"a\"b\"");
  EXPECT_EQ(QuoteStr("", false), "");
  EXPECT_EQ(QuoteStr("", true), "\"\"");
  EXPECT_EQ(DigitsOnly("+1 (555) 010-99"), "155501099");
  EXPECT_EQ(CapitalizeWords("mary-jane o'neil jr.x", true), "Mary-Jane O'Neil Jr.X");
  EXPECT_EQ(CapitalizeWords("mcDONALD ANNE", false), "Mcdonald Anne");
  // With true the rest of the word keeps its case; with false it is lower-cased.
  EXPECT_EQ(CapitalizeWords("mcDONALD", true), "McDONALD");
  EXPECT_EQ(UrlEncode("a b#%*+<>&c", false), "a%20b%23%25%2A%2B%3C%3E&c");
  // The flag also encodes the ampersand, which is needed when the text is a single parameter
  // value.
  EXPECT_EQ(UrlEncode("a&b\n", true), "a%26b%0A");
  EXPECT_EQ(UrlEncode(QString::fromUtf8("\xc3\xa9"), false), "%C3%A9");
  EXPECT_EQ(UrlEncode("x=y/z?~", false), "x=y/z?~");
}

TEST(TextRoutines, SmallRoutines) {
  EXPECT_TRUE(IsNotEmpty(" "));
  EXPECT_FALSE(IsNotEmpty(""));
  EXPECT_EQ(DefaultStr("", "d"), "d");
  EXPECT_EQ(DefaultStr("s", "d"), "s");
  EXPECT_EQ(StrIf(false, "s"), "");
  EXPECT_EQ(IfThenStr(false, "a", "b"), "b");
}
