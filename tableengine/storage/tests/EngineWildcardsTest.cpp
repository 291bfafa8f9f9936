/*
 * Runs two matchers over tables of texts and patterns: LikeMatch with the SQL wildcards, and
 * MatchesWildcard for names, which can use either "*" or the SQL style. Both have to match the
 * whole text, not a part of it, and both take an escape character that makes the next wildcard
 * literal, with 0 for none. Each case is traced by its text and pattern, so a failure names the
 * row.
 */
#include <gtest/gtest.h>

#include "tableengine/storage/EngineWildcards.h"

namespace {

// One text and pattern with the expected result; the test runs the whole table with locale 0,
// where case counts.
struct LikeCase {
  const char* text;
  const char* pattern;
  char escape;
  bool matches;
};

// "%" also matches nothing, so "abc%%" fits "abc". In "%iss%ppi" the first "%" takes "m" and the
// second "iss", the stretch between the found "iss" and the final "ppi".
const LikeCase kLikeCases[] = {
    {"abc", "a%", 0, true},      {"abc", "%c", 0, true},        {"abc", "a_c", 0, true},
    {"abc", "%", 0, true},       {"abc", "%b%", 0, true},       {"abc", "ab", 0, false},
    {"abc", "abc", 0, true},     {"abc", "abcd", 0, false},     {"abc", "_", 0, false},
    {"", "%", 0, true},          {"", "_", 0, false},           {"", "", 0, true},
    {"abc", "%%", 0, true},      {"abc", "abc%%", 0, true},     {"abc", "ABC", 0, false},
    {"a%", "a\\%", '\\', true},  {"ab", "a\\%", '\\', false},   {"a", "a\\%", '\\', false},
    {"a_c", "a\\_c", '\\', true}, {"abc", "a\\_c", '\\', false}, {"aXbXc", "%X%c", 0, true},
    {"mississippi", "%iss%ppi", 0, true}, {"mississippi", "%iss%ppx", 0, false},
    {"caf\xC3\xA9", "caf_", 0, true},  // "_" is one character, not one byte
    {"\xC3\xA9t\xC3\xA9", "_t_", 0, true},
};

TEST(EngineWildcards, LikeMatchesPercentUnderscoreAndEscapes) {
  for (const auto& c : kLikeCases) {
    SCOPED_TRACE(std::string(c.text) + " LIKE " + c.pattern);
    EXPECT_EQ(LikeMatch(0, c.text, c.pattern, c.escape), c.matches);
  }
  // Under a locale, non-spacing marks are ignored as in its comparisons.
  EXPECT_TRUE(LikeMatch(0x0407, "caf\xC3\xA9", "cafe", 0));
  // Ignoring marks does not extend to case.
  EXPECT_FALSE(LikeMatch(0x0407, "Cafe", "cafe", 0));
}

// An escape character at the end of the pattern escapes nothing: no match.
TEST(EngineWildcards, LikeWithTrailingEscapeMatchesNothing) {
  EXPECT_FALSE(LikeMatch(0, "a\\", "a\\", '\\'));
  EXPECT_FALSE(LikeMatch(0, "a", "a\\", '\\'));
  EXPECT_FALSE(LikeMatch(0, "ab", "a%\\", '\\'));
  // A doubled escape stands for one literal backslash, so this pattern is complete.
  EXPECT_TRUE(LikeMatch(0, "a\\", "a\\\\", '\\'));
}

// sqlStyle chooses which characters are wildcards. Without it "*" is one and "_" is an ordinary
// character; with it "%" and "_" are.
struct WildcardCase {
  const char* text;
  const char* pattern;
  bool sqlStyle;
  char escape;
  bool caseSensitive;
  bool matches;
};

// The same pair "mxb" and "m_b" appears under both styles with opposite results. The last row
// shows that ignoring case also covers letters outside ASCII.
const WildcardCase kWildcardCases[] = {
    {"members", "mem*", false, 0, false, true},   {"members", "*ers", false, 0, false, true},
    {"members", "MEM*", false, 0, false, true},   {"members", "MEM*", false, 0, true, false},
    {"members", "m*b*s", false, 0, false, true},  {"members", "m*x", false, 0, false, false},
    {"members", "*", false, 0, false, true},      {"", "", false, 0, false, true},
    {"", "a", false, 0, false, false},            {"m_b", "m_b", false, 0, false, true},
    {"mxb", "m_b", false, 0, false, false},       {"mxb", "m_b", true, 0, false, true},
    {"mem", "m%", true, 0, false, true},          {"m*", "m\\*", false, '\\', false, true},
    {"mx", "m\\*", false, '\\', false, false},    {"\xC3\x89T\xC3\x89", "\xC3\xA9t*", false, 0, false, true},
};

TEST(EngineWildcards, NamesMatchWildcards) {
  for (const auto& c : kWildcardCases) {
    SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
    EXPECT_EQ(MatchesWildcard(c.text, c.pattern, c.sqlStyle, c.escape, c.caseSensitive), c.matches);
  }
}

}  // namespace
