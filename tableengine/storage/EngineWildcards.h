#pragma once

#include <cstdint>
#include <string>

// SQL LIKE over zero-terminated text: "%" any run of characters, "_" any one
// character, the escape character (0: none) making the next pattern
// character literal (at the end of the pattern it matches nothing).
// Characters compare case-sensitively under the locale.
bool LikeMatch(std::uint32_t locale, const char* text, const char* pattern, char escape);

// Name matching with "*" (in SQL style "%") for any run of characters and, in
// SQL style, "_" for one character; the escape character (0: none) makes the
// next pattern character literal.
bool MatchesWildcard(const std::string& text, const std::string& pattern, bool sqlStyle, char escape,
                     bool caseSensitive);
