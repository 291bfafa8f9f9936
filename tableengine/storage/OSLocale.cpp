/*
 * Turns numeric locale identifiers into ICU collators and compares or case-maps UTF-8 text with
 * them. An identifier becomes a name in LocaleNameOf, the name a collator in CollatorFor, and
 * ICU's result passes through Clamp. Without a collator, comparisons fall back to code point or
 * byte order, so they still give an answer. Case mapping uses no collator and gives the same
 * result under every locale.
 */
#include "tableengine/storage/OSLocale.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/utf8.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

namespace {

// strcmp and strncmp promise only the sign of their result, while callers are told to expect
// exactly -1, 0 or 1.
int Clamp(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

struct TCollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using TCollatorPtr = std::unique_ptr<UCollator, TCollatorCloser>;

// Collators are made once per thread, locale and strength.
UCollator* CollatorFor(const std::string& localeName, int mode) {
  // One map per thread means lookups need no lock. The map owns the collators: callers must not
  // close the returned pointer or keep it beyond the life of the thread.
  thread_local std::unordered_map<std::string, TCollatorPtr> collators;
  // Strength is set on the collator itself, so each mode needs its own: "de_DE#0" and "de_DE#1"
  // are separate entries.
  std::string key = localeName + "#" + std::to_string(mode);
  auto it = collators.find(key);
  if (it != collators.end()) return it->second.get();
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open(localeName.c_str(), &status);
  // A failed open is not remembered, so the next call for this key tries again.
  if (U_FAILURE(status)) return nullptr;
  status = U_ZERO_ERROR;
  if (mode == 0) {  // case-sensitive, non-spacing marks ignored
    ucol_setStrength(collator, UCOL_PRIMARY);
    // Primary strength alone would make "a", "A" and "á" equal; the case level separates "a" from
    // "A" again and still ignores the accent.
    ucol_setAttribute(collator, UCOL_CASE_LEVEL, UCOL_ON, &status);
  } else if (mode == 1) {  // case-insensitive, non-spacing marks ignored
    ucol_setStrength(collator, UCOL_PRIMARY);
  } else {  // case-insensitive, marks significant
    ucol_setStrength(collator, UCOL_SECONDARY);
  }
  // Spaces and punctuation count as characters of their own, whatever the locale's default is.
  ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
  return collators.emplace(key, TCollatorPtr(collator)).first->second.get();
}

UCollator* LocaleCollator(std::uint32_t locale, bool caseInsensitive) {
  std::string name = LocaleNameOf(locale);
  return name.empty() ? nullptr : CollatorFor(name, caseInsensitive ? 1 : 0);
}

int CompareUtf8(UCollator* collator, const char* first, std::size_t firstLength, const char* second,
                std::size_t secondLength) {
  UErrorCode status = U_ZERO_ERROR;
  int result = ucol_strcollUTF8(collator, first, int32_t(firstLength), second, int32_t(secondLength), &status);
  return U_FAILURE(status) ? Clamp(std::strcmp(first, second)) : Clamp(result);
}

// U8_NEXT moves i past one code point while start keeps its first byte, so the mapped character
// can overwrite exactly the bytes it came from.
template <typename TMap>
void MapCase(std::string& text, TMap map) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    UChar32 c;
    U8_NEXT(text.data(), i, text.size(), c);
    if (c < 0) continue;  // an invalid byte stays
    UChar32 mapped = map(c);
    // "é" (C3 A9) becomes "É" (C3 89) in place, but "ı" (two bytes) stays, since its upper case
    // "I" takes one.
    if (mapped == c || U8_LENGTH(mapped) != int(i - start)) continue;
    std::size_t at = start;
    UBool error = false;
    U8_APPEND(reinterpret_cast<std::uint8_t*>(text.data()), at, i, mapped, error);
    (void)error;  // the lengths were checked above
  }
}

}  // namespace

std::uint32_t MakeLocaleId(std::uint16_t languageId, std::uint16_t sortId) {
  return std::uint32_t(sortId) << 16 | languageId;
}

// Primary 7 with sub-language 1 gives 1 << 10 | 7 = 0x407. Only sub-languages below 64 fit in the
// 16 bits.
std::uint16_t MakeLanguageId(std::uint8_t primary, std::uint8_t subLanguage) {
  return std::uint16_t(subLanguage << 10 | primary);
}

std::uint16_t PrimaryLanguageOf(std::uint16_t languageId) { return languageId & 0x3FF; }

std::uint16_t SubLanguageOf(std::uint16_t languageId) { return languageId >> 10; }

std::string LocaleNameOf(std::uint32_t locale) {
  if (locale == 0) return {};
  char name[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = uloc_getLocaleForLCID(locale, name, sizeof name, &status);
  if (U_FAILURE(status) || length <= 0) return {};
  return std::string(name, std::size_t(length));
}

bool IsLocaleInstalled(std::uint32_t locale) {
  // Built once, at the first call. Only the language part is kept, so a regional locale counts as
  // installed when its language has collation data.
  static const std::set<std::string> languages = [] {
    std::set<std::string> result;
    for (int32_t i = 0; i < ucol_countAvailable(); ++i) {
      char language[ULOC_LANG_CAPACITY] = {};
      UErrorCode status = U_ZERO_ERROR;
      uloc_getLanguage(ucol_getAvailable(i), language, sizeof language, &status);
      if (U_SUCCESS(status)) result.insert(language);
    }
    return result;
  }();
  std::string name = LocaleNameOf(locale);
  if (name.empty()) return false;
  char language[ULOC_LANG_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLanguage(name.c_str(), language, sizeof language, &status);
  return U_SUCCESS(status) && languages.count(language) > 0;
}

int CompareLocaleChars(std::uint32_t locale, char32_t first, char32_t second) {
  UCollator* collator = locale == 0 ? nullptr : LocaleCollator(locale, false);
  if (!collator) return first < second ? -1 : first > second ? 1 : 0;
  UChar a[2], b[2];
  int32_t aLength = 0, bLength = 0;
  UBool error = false;
  U16_APPEND(a, aLength, 2, UChar32(first), error);
  U16_APPEND(b, bLength, 2, UChar32(second), error);
  (void)error;  // two units always hold one code point
  return Clamp(ucol_strcoll(collator, a, aLength, b, bLength));
}

int CompareLocaleStrings(std::uint32_t locale, const char* first, const char* second, std::size_t length,
                         bool caseInsensitive) {
  UCollator* collator = locale == 0 ? nullptr : LocaleCollator(locale, caseInsensitive);
  if (collator) {
    // A length is only an upper limit: a terminator before it ends the string earlier.
    std::size_t firstLength = length ? strnlen(first, length) : std::strlen(first);
    std::size_t secondLength = length ? strnlen(second, length) : std::strlen(second);
    return CompareUtf8(collator, first, firstLength, second, secondLength);
  }
  if (caseInsensitive) {
    // The copies run to the terminator even when a length is given. Upper-casing keeps every byte
    // position, so length still cuts them at the same place as the originals.
    std::string a = first, b = second;
    LocaleUpperCase(0, a);
    LocaleUpperCase(0, b);
    return Clamp(length ? std::strncmp(a.c_str(), b.c_str(), length) : std::strcmp(a.c_str(), b.c_str()));
  }
  return Clamp(length ? std::strncmp(first, second, length) : std::strcmp(first, second));
}

void LocaleUpperCase(std::uint32_t, std::string& text) { MapCase(text, [](UChar32 c) { return u_toupper(c); }); }

void LocaleLowerCase(std::uint32_t, std::string& text) { MapCase(text, [](UChar32 c) { return u_tolower(c); }); }

int CompareShortText(const std::string& first, const std::string& second) {
  // The C locale's collation orders by code point: the root collation stands in for it.
  std::string user = uloc_getDefault();
  // Mode 2 makes "ABC" equal to "abc" but keeps "resume" and "résumé" apart.
  UCollator* collator = CollatorFor(user.find("POSIX") != std::string::npos ? "" : user, 2);
  if (!collator) return Clamp(std::strcmp(first.c_str(), second.c_str()));
  return CompareUtf8(collator, first.data(), first.size(), second.data(), second.size());
}

int Utf8SequenceLength(const char* text) {
  if (*text == 0) return 0;
  int32_t i = 0;
  UChar32 c;
  // The limit stops decoding at the terminator, so a sequence cut short there counts as invalid
  // and yields 1, which keeps a caller stepping through the text moving.
  int32_t limit = int32_t(strnlen(text, 4));
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(text), i, limit, c);
  return c < 0 ? 1 : i;
}
