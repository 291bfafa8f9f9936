#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

// A set of single-byte characters, one bit a character code.
using TTextIndexCharSet = std::bitset<256>;

// The 22 stop words a table's full-text index leaves out by default.
inline constexpr std::array<const char*, 22> kDefaultTextIndexStopWords{
    "A",  "AN", "AND", "BE", "FOR",  "HOW", "IN",  "IS",   "IT",    "OF",  "ON",
    "OR", "THAT", "THE", "THIS", "TO", "WAS", "WHAT", "WHEN", "WHICH", "WHY", "WILL"};

// Characters 1-32 and * + , - . / : ; < = > \ ` end a word.
TTextIndexCharSet DefaultTextIndexSpaceChars();
// Digits, letters, "_" and the characters 128-254 make up words.
TTextIndexCharSet DefaultTextIndexIncludeChars();

// Longest word the splitter keeps; further characters are dropped.
constexpr std::size_t kMaxTextIndexWordLength = 61;
// Highest occurrence count of a word in counting mode.
constexpr std::int32_t kMaxTextIndexWordCount = 65535;
