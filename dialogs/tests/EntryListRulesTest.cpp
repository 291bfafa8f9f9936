#include <gtest/gtest.h>

#include "dialogs/EntryListRules.h"
#include "testsupport/DialogTestSupport.h"

namespace {

using qvt::test::MessageAnswers;
constexpr TMessageAnswer OK = TMessageAnswer::OK;
constexpr TMessageAnswer Cancel = TMessageAnswer::Cancel;

TEST(EntryListRules, FlagsOnSmallInputs) {
  struct Case {
    const char* Name;
    QStringList Lines;
    int Flags;
    std::deque<TMessageAnswer> Answers;
    QStringList Expected;
    int Boxes;  // information boxes shown
  } cases[] = {
      {"domain wildcard", {"example.com", "a@b.org"}, elfDomainWildcard, {}, {"*@example.com", "a@b.org"}, 0},
      {"top-level wildcard", {"org", ".net", "co.uk"}, elfTopLevelWildcard, {}, {"*.net", "*.org", "*co.uk"}, 0},
      {"sorted and unique", {"b", "a", "B", "b"}, 0, {}, {"a", "b"}, 0},
      {"kept order with duplicates", {"b", "a", "b"}, elfKeepOrder, {}, {"b", "a", "b"}, 0},
      {"trimmed unless kept", {"  x  "}, 0, {}, {"x"}, 0},
      {"untrimmed when kept", {"  x  "}, elfKeepOrder, {}, {"  x  "}, 0},
      {"blank lines skipped", {"", "   ", "x"}, elfKeepOrder, {}, {"x"}, 0},
      {"blank answered OK", {"a b c"}, elfBlanksToUnderscore, {OK}, {"a_b_c"}, 1},
      {"blank answered Cancel", {"a b", "c"}, elfBlanksToUnderscore, {Cancel}, {"c"}, 1},
      {"comma OK, apostrophe Cancel", {"a,b", "c'd", "e"}, elfCommasToUnderscore, {OK, Cancel}, {"a_b", "e"}, 2},
      {"commands dropped", {"Subscribe me", "unsubscribe", "hello"}, elfNoCommandStrings, {}, {"hello"}, 2},
      {"break characters dropped", {"a b", "c,d", "e.f", "g"}, elfNoBreakChars, {OK, Cancel, OK}, {"g"}, 3},
      {"flags 4 and 128: blanks converted, rest kept", {"a b", "c,d", "e.f"},
       elfBlanksToUnderscore | elfNoBreakChars, {OK}, {"a_b", "c,d", "e.f"}, 1},
      {"lower case", {"MiXed"}, elfLowerCase, {}, {"mixed"}, 0},
      {"upper case", {"MiXed"}, elfUpperCase, {}, {"MIXED"}, 0},
      {"lower case then wildcard", {"Dom.COM"}, elfLowerCase | elfDomainWildcard, {}, {"*@dom.com"}, 0},
  };
  for (const Case& c : cases) {
    MessageAnswers messages;
    messages.answers = c.Answers;
    EXPECT_EQ(ApplyEntryListFlags(c.Lines, c.Flags), c.Expected) << c.Name;
    EXPECT_EQ(messages.texts.size(), c.Boxes) << c.Name;
    EXPECT_TRUE(messages.answers.empty()) << c.Name;
  }
}

TEST(EntryListRules, CommandStrings) {
  for (const char* s : {"SUBSCRIBE", "unsubscribe me", "Join", "remove", "Change address", "modify"})
    EXPECT_TRUE(IsCommandString(s)) << s;
  for (const char* s : {"", "please subscribe", " join", "joy"}) EXPECT_FALSE(IsCommandString(s)) << s;
}

TEST(EntryListRules, CommaListsRoundTrip) {
  EXPECT_EQ(SplitCommaList(""), QStringList());
  EXPECT_EQ(SplitCommaList("a,b"), (QStringList{"a", "b"}));
  EXPECT_EQ(JoinCommaList(SplitCommaList("x,y,z")), "x,y,z");
}

}  // namespace
