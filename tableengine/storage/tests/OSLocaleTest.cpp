/*
 * Pins down how locale ids are put together, how text compares under a locale, and how case
 * mapping treats UTF-8. Locale 0 serves as the baseline that goes by byte value, while the named
 * locales are checked for real collation. The order is expected as exactly -1, 0 or 1, not merely
 * as a sign.
 */
#include <gtest/gtest.h>

#include "tableengine/storage/OSLocale.h"

namespace {

const std::uint32_t kGerman = 0x0407;
const std::uint32_t kEnglishUS = 0x0409;

TEST(OSLocale, IdentifiersKeepTheSystemForm) {
  EXPECT_EQ(MakeLanguageId(7, 1), 0x0407);
  // The second argument lands at bit 16, above the language id: 1 * 0x10000 + 0x0407 = 0x10407.
  // Within the language id, 1 * 0x400 + 7 gives 0x0407.
  EXPECT_EQ(MakeLocaleId(MakeLanguageId(7, 1), 1), 0x10407u);
  EXPECT_EQ(PrimaryLanguageOf(0x0407), 7);
  EXPECT_EQ(SubLanguageOf(0x0407), 1);
  EXPECT_TRUE(IsLocaleInstalled(kGerman));
  EXPECT_TRUE(IsLocaleInstalled(kEnglishUS));
  EXPECT_FALSE(IsLocaleInstalled(0));
  EXPECT_FALSE(IsLocaleInstalled(0x0BAD));
  EXPECT_EQ(LocaleNameOf(kGerman), "de_DE");
}

TEST(OSLocale, LocaleZeroComparesBytewise) {
  EXPECT_EQ(CompareLocaleStrings(0, "abc", "ABC", 0, true), 0);
  EXPECT_EQ(CompareLocaleStrings(0, "abc", "ABC", 0, false), 1);  // lower case lies above
  EXPECT_EQ(CompareLocaleStrings(0, "ABC", "abc", 0, false), -1);
  // A count of 3 stops before X and Y. The count of 0 used elsewhere compares whole strings, so
  // "ab" and "abc" differ below.
  EXPECT_EQ(CompareLocaleStrings(0, "abcX", "abcY", 3, false), 0);
  EXPECT_EQ(CompareLocaleStrings(0, "ab", "abc", 0, false), -1);
  EXPECT_EQ(CompareLocaleStrings(0, "\xC3\xA9", "z", 0, false), 1);  // bytes above 127 sort high
  EXPECT_EQ(CompareLocaleChars(0, U'a', U'B'), 1);
  EXPECT_EQ(CompareLocaleChars(0, U'a', U'a'), 0);
}

TEST(OSLocale, LocalesCompareByTheirCollation) {
  EXPECT_EQ(CompareLocaleChars(kEnglishUS, U'a', U'B'), -1);
  EXPECT_EQ(CompareLocaleStrings(kEnglishUS, "apple", "Banana", 0, false), -1);
  EXPECT_EQ(CompareLocaleStrings(kEnglishUS, "abc", "ABC", 0, true), 0);
  // Only a difference is required here; which case sorts first is left open.
  EXPECT_NE(CompareLocaleStrings(kEnglishUS, "abc", "ABC", 0, false), 0);
  // Non-spacing marks are ignored.
  EXPECT_EQ(CompareLocaleStrings(kGerman, "Mu\xCC\x88ller", "Muller", 0, false), 0);
  EXPECT_EQ(CompareLocaleStrings(kGerman, "\xC3\xA9t\xC3\xA9", "ete", 0, false), 0);
  EXPECT_EQ(CompareLocaleStrings(kGerman, "abcX", "abcY", 3, false), 0);
  EXPECT_EQ(CompareShortText("Members", "MEMBERS"), 0);
  EXPECT_EQ(CompareShortText("a", "B"), -1);
}

TEST(OSLocale, CaseMappingKeepsTheLength) {
  struct Case {
    const char* text;
    const char* upper;
    const char* lower;
  };
  const Case cases[] = {
      {"abc XYZ 123", "ABC XYZ 123", "abc xyz 123"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},  // été
      {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E", "stra\xC3\x9F" "e"},       // ß has no simple upper case
      {"\xC8\xBA", "\xC8\xBA", "\xC8\xBA"},  // Ⱥ lower-cases to a 3-byte letter: stays
      {"a\xFF" "b", "A\xFF" "B", "a\xFF" "b"},  // an invalid byte stays
  };
  for (const auto& c : cases) {
    // Both mappings change their string in place, so each gets its own copy.
    std::string upper = c.text, lower = c.text;
    LocaleUpperCase(kGerman, upper);
    LocaleLowerCase(0, lower);
    EXPECT_EQ(upper, c.upper);
    EXPECT_EQ(lower, c.lower);
  }
}

TEST(OSLocale, SequenceLengths) {
  EXPECT_EQ(Utf8SequenceLength(""), 0);
  EXPECT_EQ(Utf8SequenceLength("a"), 1);
  EXPECT_EQ(Utf8SequenceLength("\xC3\xA9"), 2);
  EXPECT_EQ(Utf8SequenceLength("\xE2\x82\xAC"), 3);
  // The lead byte promises two bytes, but the second is the terminator. Answering 1 keeps a caller
  // that steps by the length from jumping over the end.
  EXPECT_EQ(Utf8SequenceLength("\xC3"), 1);  // cut by the terminator
}

}  // namespace
