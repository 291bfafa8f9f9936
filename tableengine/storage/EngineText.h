#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Text routines of the engine. Positions and counts are 1-based byte
// positions and byte counts of UTF-8 text; a character is a UTF-8 sequence.

// Compares up to count bytes unsigned: 0 when equal, else 1 when the first's
// byte is the greater and -1 otherwise, both inverted when descending; 1 when
// first is absent.
int CompareKeyBytes(const void* first, const void* second, std::size_t count, bool descending);
// The position after the character at position (stays on the terminator).
const char* NextCharPos(std::uint32_t locale, const char* position);
// Compares the characters at two positions under the locale (bytewise under 0).
int CompareLocaleCharAt(std::uint32_t locale, const char* first, const char* second);
// Compares two characters (code points) under the locale.
int CompareLocaleCharValues(std::uint32_t locale, char32_t first, char32_t second);

// Character classes of names and operators.
bool IsIdentStartChar(char c);  // A-Z, a-z, "_" and bytes 128-254
bool IsDigitChar(char c);
bool IsIdentChar(char c);
bool IsNameSpecialChar(char c);  // "!", "$" and "@"
bool IsOperatorChar(char c);     // "*" to "/", ":" to ">", "\" and "`"

// The text prefixed with the character up to length bytes.
std::string PadLeft(const std::string& text, std::size_t length, char c);
// The text count times; empty for a count below 1.
std::string RepeatString(const std::string& text, int count);
// The first, the last, or count bytes from start (1-based).
std::string LeftText(const std::string& text, int count);
std::string RightText(const std::string& text, int count);
std::string MidText(const std::string& text, int start, int count);
// Position of the first or last occurrence of part, 0 when absent.
int TextPos(const std::string& part, const std::string& text);
int LastTextPos(const std::string& part, const std::string& text);
// first := the text before the first delimiter, text := the text after it;
// without one, first := text and text := empty.
void SplitFirst(std::string& text, const std::string& delimiter, std::string& first);
// The pieces between delimiters.
void SplitText(std::string text, const std::string& delimiter, std::vector<std::string>& list);
// The text without CR and LF.
std::string RemoveLineBreaks(const std::string& text);
// Every two adjacent quote characters become one, scanning from the end; a
// quote other than '"' and '\'' treats both kinds.
std::string CollapseDoubledQuotes(char quote, const std::string& text);

// A 256-bit set of bytes (bit c mod 8 of byte c div 8).
using TCharSet = std::array<std::uint8_t, 32>;
TCharSet CharsToSet(const std::string& chars);
// The bytes 1-255 of the set, ascending.
std::string SetToChars(const TCharSet& set);
// True when both lists have the same count and equal items (case-insensitive
// under the locale); false when exactly one is absent, true when both are.
bool LocaleStringListsEqual(std::uint32_t locale, const std::vector<std::string>* first,
                            const std::vector<std::string>* second);

// Routines of the SQL functions' values.
void TrimLeftChar(std::string& text, char c);
void TrimRightChar(std::string& text, char c);
void TrimCharBoth(std::string& text, char c);
// The first or last n bytes.
std::string CopyLeft(const std::string& text, int n);
std::string CopyRight(const std::string& text, int n);
// n copies of the text; a count below 2 gives one copy.
std::string RepeatText(const std::string& text, int n);
// Position of the first occurrence (case-sensitive), 0 when absent.
int TextPosition(const std::string& part, const std::string& text);
// Non-overlapping occurrences of part.
int TextOccurrences(const std::string& part, const std::string& text);
// Length of the text after every old is replaced by new.
std::size_t ReplacedLength(const std::string& oldPart, const std::string& newPart, const std::string& text);
// The text with every old replaced by new, left to right, without rescanning.
std::string ReplaceText(const std::string& oldPart, const std::string& newPart, const std::string& text);
