/*
 * Matches text against wildcard patterns with two matchers that work the same way and share no
 * state. Each walks text and pattern side by side and remembers only the last run wildcard it
 * read; on a mismatch it lets that wildcard take one more character and tries again from there.
 * LikeMatch steps through zero-terminated text by the rules of a locale, MatchesWildcard through
 * sized strings by UTF-8 code point.
 */
#include "tableengine/storage/EngineWildcards.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstring>

#include "tableengine/storage/EngineText.h"
#include "tableengine/storage/OSLocale.h"

bool LikeMatch(std::uint32_t locale, const char* text, const char* pattern, char escape) {
  const char* t = text;
  const char* p = pattern;
  const char* starPattern = nullptr;  // the last "%" read
  const char* starText = nullptr;     // where the text stood when it was read
  for (;;) {
    if (std::strcmp(p, "%") == 0) return true;
    if (*t == 0 && *p == 0) return true;
    bool literal = false;
    // A trailing escape character escapes the end: the pattern matches nothing.
    if (escape != 0 && *p == escape) {
      ++p;
      literal = true;
    } else if (*p == '%') {
      // A "%" also matches nothing at the end of the text.
      starPattern = p;
      starText = t;
      ++p;
      continue;
    }
    if (*t != 0 && *p != 0 && ((!literal && *p == '_') || CompareLocaleCharAt(locale, p, t) == 0)) {
      t = NextCharPos(locale, t);
      p = NextCharPos(locale, p);
      continue;
    }
    // With no "%" to fall back on, or with that "%" already covering the rest of the text, no try
    // is left. Otherwise it takes one more character: for "abcab" and "%ab" the tries start at
    // "abcab", "bcab", "cab" and "ab", and the last one matches.
    if (!starPattern || *starText == 0) return false;
    starText = NextCharPos(locale, starText);
    t = starText;
    p = starPattern + 1;
  }
}

namespace {

// The code point at position i of text, stepping i past it; a byte that starts
// no valid sequence stands for itself.
UChar32 NextCodePoint(const std::string& text, std::size_t& i) {
  std::size_t start = i;
  UChar32 c;
  U8_NEXT(text.data(), i, text.size(), c);
  if (c < 0) {
    i = start + 1;
    c = static_cast<unsigned char>(text[start]);
  }
  return c;
}

bool SameChar(UChar32 a, UChar32 b, bool caseSensitive) {
  // Simple case folding maps one code point to one code point, so a character never equals a run
  // of two.
  return caseSensitive ? a == b : u_foldCase(a, U_FOLD_CASE_DEFAULT) == u_foldCase(b, U_FOLD_CASE_DEFAULT);
}

}  // namespace

bool MatchesWildcard(const std::string& text, const std::string& pattern, bool sqlStyle, char escape,
                     bool caseSensitive) {
  const char many = sqlStyle ? '%' : '*';
  std::size_t t = 0, p = 0;
  std::size_t starPattern = std::string::npos, starText = 0;
  for (;;) {
    if (p < pattern.size() && pattern[p] == many && p + 1 == pattern.size()) return true;
    if (t == text.size() && p == pattern.size()) return true;
    bool matched = false;
    if (p < pattern.size() && pattern[p] == many) {
      starPattern = p++;
      starText = t;
      continue;
    }
    if (t < text.size() && p < pattern.size()) {
      std::size_t nextText = t, nextPattern = p;
      UChar32 textChar = NextCodePoint(text, nextText);
      // An escape character that ends the pattern is compared as an ordinary character here,
      // unlike in LikeMatch.
      if (escape != 0 && pattern[p] == escape && p + 1 < pattern.size()) {
        ++nextPattern;
        matched = SameChar(NextCodePoint(pattern, nextPattern), textChar, caseSensitive);
      } else if (sqlStyle && pattern[p] == '_') {
        NextCodePoint(pattern, nextPattern);
        matched = true;
      } else {
        matched = SameChar(NextCodePoint(pattern, nextPattern), textChar, caseSensitive);
      }
      if (matched) {
        t = nextText;
        p = nextPattern;
        continue;
      }
    }
    if (starPattern == std::string::npos || starText >= text.size()) return false;
    NextCodePoint(text, starText);
    t = starText;
    p = starPattern + 1;
  }
}
