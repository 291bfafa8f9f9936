/*
 * Compares two ways of splitting text, by a single character with quoted items and by a delimiter
 * of any length, and then checks joining, lookup and comma text. The splitters fill a list passed
 * in by the caller and differ in how they trim, treat quotes and keep empty items. The comma text
 * routines follow rules of their own, under which blanks also separate items.
 */
#include <gtest/gtest.h>

#include "foundation/TextSplitting.h"

namespace {

QStringList Split(const QString& s, QChar d, bool keepEmpty, bool quotes, bool trim) {
  // The old item shows up in the result if the splitter does not clear the list first.
  QStringList l{"stale"};
  SplitToList(l, s, d, keepEmpty, quotes, trim);
  return l;
}

QStringList SplitBy(const QString& s, const QString& d, bool keepEmpty, bool strip, bool inQuotes) {
  QStringList l{"stale"};
  SplitByDelimiter(l, s, d, keepEmpty, strip, inQuotes);
  return l;
}

}  // namespace

TEST(SplitToList, PlainItemsAndEmptyOnes) {
  EXPECT_EQ(Split("a,,b", ',', false, false, false), QStringList({"a", "b"}));
  EXPECT_EQ(Split("a,,b", ',', true, false, false), QStringList({"a", "", "b"}));
  // A lone delimiter gives no items, even when empty ones are to be kept.
  EXPECT_EQ(Split(",", ',', true, false, false), QStringList());
  EXPECT_EQ(Split("", ',', true, false, false), QStringList());
  EXPECT_EQ(Split("a;b", ';', false, false, false), QStringList({"a", "b"}));
  EXPECT_EQ(Split(" a , b ", ',', false, false, true), QStringList({"a", "b"}));
  EXPECT_EQ(Split(" a , b ", ',', false, false, false), QStringList({" a ", " b "}));
  // Trimming happens before the test for emptiness, so an item of one blank is dropped.
  EXPECT_EQ(Split("a, ,b", ',', false, false, true), QStringList({"a", "b"}));
}

TEST(SplitToList, QuotedItems) {
  struct Case {
    const char* text;
    QStringList expected;
  } cases[] = {
      {R"("a,b",c)", {"a,b", "c"}},
      {R"("say ""hi""",x)", {R"(say "hi")", "x"}},
      {R"("a""""b")", {R"(a""b)"}},           // two doubled quotes give two quotes
      {R"("a""",b)", {R"(a")", "b"}},
      {R"("",b)", {"b"}},                     // an empty quoted item
      {R"(x"y,z)", {R"(x"y)", "z"}},          // a quote inside an item is ordinary
      {R"( "a,b")", {R"( "a)", R"(b")"}},     // a quote after a blank does not open
      {R"(a,"b,c)", {"a", "b,c"}},            // never closed: the rest is the item
      {R"(1,"Smith, John","x@y.z",)", {"1", "Smith, John", "x@y.z"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Split(QString::fromUtf8(c.text), ',', false, true, false), c.expected) << c.text;
}

TEST(SplitToList, QuotesAreOrdinaryWithoutHonourQuotes) {
  EXPECT_EQ(Split(R"("a,b")", ',', false, false, false), QStringList({R"("a)", R"(b")"}));
  // With keepEmpty set, the empty quoted item is kept.
  EXPECT_EQ(Split(R"("",x)", ',', true, true, false), QStringList({"", "x"}));
  QStringList l;
  CommaTextToList(l, R"(a,,"b, c", d)", true, true);
  EXPECT_EQ(l, QStringList({"a", "b, c", "d"}));
}

TEST(SplitByDelimiter, DelimitersOfAnyLength) {
  EXPECT_EQ(SplitBy("a||b||c", "||", false, false, false), QStringList({"a", "b", "c"}));
  // A delimiter at the end does not add an empty item, even with keepEmpty.
  EXPECT_EQ(SplitBy("a||b||", "||", true, false, false), QStringList({"a", "b"}));
  EXPECT_EQ(SplitBy("a;;b", ";", true, false, false), QStringList({"a", "", "b"}));
  EXPECT_EQ(SplitBy("a;;b", ";", false, false, false), QStringList({"a", "b"}));
  // Items are trimmed here without a flag for it.
  EXPECT_EQ(SplitBy(" a ; b ;", ";", false, false, false), QStringList({"a", "b"}));
  EXPECT_EQ(SplitBy("||", "||", true, false, false), QStringList());
  EXPECT_EQ(SplitBy("", ";", true, false, false), QStringList());
  // An empty delimiter matches nowhere, so the text stays in one piece.
  EXPECT_EQ(SplitBy("abc", "", false, false, false), QStringList({"abc"}));
}

TEST(SplitByDelimiter, QuotesStrippedAndDelimitersInsideThem) {
  EXPECT_EQ(SplitBy(R"("a";"b")", ";", false, true, false), QStringList({"a", "b"}));
  // The delimiter splits inside the quotes, and the single quote left on either half is still
  // stripped.
  EXPECT_EQ(SplitBy(R"("a;b";c)", ";", false, true, false), QStringList({"a", "b", "c"}));
  EXPECT_EQ(SplitBy(R"("a;b";c)", ";", false, true, true), QStringList({"a;b", "c"}));
  // The quote is never closed, so the delimiter after it separates again. SplitToList would take
  // the rest as one item instead.
  EXPECT_EQ(SplitBy(R"("a;b)", ";", false, true, true), QStringList({"a", "b"}));
}

TEST(TextSplitting, JoiningAndMembership) {
  EXPECT_EQ(JoinStringList({"a", "", "b"}, ", ", false), "a, , b");
  EXPECT_EQ(JoinStringList({"", "a", "", "b", ""}, ", ", true), "a, b");
  EXPECT_EQ(JoinWithSeparator("a", "b", "; "), "a; b");
  EXPECT_EQ(JoinWithSeparator("", "b", "; "), "b");
  EXPECT_EQ(JoinWithSeparator("a", "", "; "), "a");

  EXPECT_TRUE(IsInCommaText("Beta", "alpha,BETA,gamma", false));
  EXPECT_FALSE(IsInCommaText("bet", "alpha,beta", false));
  // Items are compared whole, so the blank before "beta" prevents a match unless the last argument
  // asks for trimming.
  EXPECT_FALSE(IsInCommaText("beta", "alpha, beta", false));
  EXPECT_TRUE(IsInCommaText("beta", "alpha, beta", true));
  // An empty text is not found, although the list has an empty item.
  EXPECT_FALSE(IsInCommaText("", "a,,b", true));
  EXPECT_FALSE(IsInCommaText("a", "", true));
}

TEST(TextSplitting, CommaTextAndLinesConvertBothWays) {
  // The unquoted blank splits "d e" in two, and the final comma adds an empty item, which
  // SplitToList would not do.
  EXPECT_EQ(CommaTextToItems(R"(a,"b c",d e,"x""y",)"),
            QStringList({"a", "b c", "d", "e", R"(x"y)", ""}));
  EXPECT_EQ(CommaTextToLines(R"(one,"two, three")"), "one\r\ntwo, three\r\n");
  // The CRLF at the end closes the last line and does not start another, empty item.
  EXPECT_EQ(LinesToCommaText("one\r\ntwo three\r\nsay \"x\"\r\n"), R"(one,"two three","say ""x""")");
  EXPECT_EQ(LinesToCommaText(""), "");
  // The items hold the characters that need care: a blank, a comma, a quote, a tab and no text at
  // all. The round trip must return them unchanged.
  const QStringList items{"plain", "with blank", "comma,", R"(quote")", "", "tab\there"};
  EXPECT_EQ(CommaTextToItems(ItemsToCommaText(items)), items);
}
