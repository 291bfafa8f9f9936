#pragma once

#include <cstdint>
#include <string>

// Locale identifiers, locale-aware comparison and case mapping of the
// engine's operating-system layer. A locale identifier keeps the system form:
// sort identifier in bits 16 and up, language identifier (primary language
// in bits 0-9, sub-language in bits 10-15) in the low word. Locale 0 compares
// bytewise. Text is UTF-8; comparisons under a locale go through its
// collation, ignoring non-spacing marks, with punctuation significant.

std::uint32_t MakeLocaleId(std::uint16_t languageId, std::uint16_t sortId);
std::uint16_t MakeLanguageId(std::uint8_t primary, std::uint8_t subLanguage);
std::uint16_t PrimaryLanguageOf(std::uint16_t languageId);
std::uint16_t SubLanguageOf(std::uint16_t languageId);
// True when the system has collation data for the locale.
bool IsLocaleInstalled(std::uint32_t locale);
// The system's name of a locale ("de_DE"); empty when it has none.
std::string LocaleNameOf(std::uint32_t locale);

// Compares two characters (code points): -1, 0 or 1.
int CompareLocaleChars(std::uint32_t locale, char32_t first, char32_t second);
// Compares two zero-terminated strings over length bytes (0: the whole
// strings): -1, 0 or 1. Under locale 0 bytewise, case-insensitive after
// upper-casing copies.
int CompareLocaleStrings(std::uint32_t locale, const char* first, const char* second, std::size_t length,
                         bool caseInsensitive);
// Maps every code point to upper or lower case in place (simple case mapping);
// a code point whose mapping has another encoded length stays as it is, so the
// length of the text never changes.
void LocaleUpperCase(std::uint32_t locale, std::string& text);
void LocaleLowerCase(std::uint32_t locale, std::string& text);
// Case-insensitive comparison under the user's locale: -1, 0 or 1.
int CompareShortText(const std::string& first, const std::string& second);

// The length in bytes of the UTF-8 sequence at text (1 for a byte that does
// not start a valid sequence, 0 at the terminator).
int Utf8SequenceLength(const char* text);
