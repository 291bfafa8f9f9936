/*
 * Builds the locale list from what ICU offers: each available locale is reduced to its 16-bit
 * language identifier, the identifier is turned back into one canonical name, and the display name
 * and abbreviation are made from that name. The helpers report failure as empty text, and a locale
 * with a text missing is left out. The rest are sorted by CompareLocaleNames before the ANSI entry
 * goes in front.
 */
#include "tableengine/storage/DataLocale.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <set>

namespace {

constexpr std::uint32_t kGermanGermany = 0x0407;
constexpr std::uint32_t kGermanPhoneBook = 0x10407;

std::string CanonicalLocaleName(std::uint32_t localeId) {
  char name[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = uloc_getLocaleForLCID(localeId, name, sizeof name, &status);
  // A length equal to the buffer's size means ICU had no room for the terminating zero, which the
  // return below needs.
  if (U_FAILURE(status) || length <= 0 || length >= int32_t(sizeof name)) return {};
  return name;
}

// Display names are English so that a locale is named alike on every system.
std::string DisplayName(const std::string& locale) {
  UChar buffer[256];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = uloc_getDisplayName(locale.c_str(), "en", buffer, 256, &status);
  if (U_FAILURE(status) || length <= 0) return {};
  std::string text;
  for (int32_t i = 0; i < std::min(length, 256); ++i)  // the English names are ASCII save a few letters
    text += buffer[i] < 0x80 ? char(buffer[i]) : '?';
  return text.size() > 255 ? text.substr(0, 255) : text;
}

// Three letters in the system's manner: the two-letter language code and the
// first letter of the country (or the third letter of the language's
// three-letter code), upper case.
std::string Abbreviation(const std::string& locale) {
  char language[ULOC_LANG_CAPACITY], country[ULOC_COUNTRY_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLanguage(locale.c_str(), language, sizeof language, &status);
  uloc_getCountry(locale.c_str(), country, sizeof country, &status);
  if (U_FAILURE(status)) return {};
  std::string text = language;
  // The country's letter joins only a two-letter code: en_US gives ENU, while a three-letter code
  // such as fil in fil_PH stands alone as FIL.
  if (text.size() == 2) {
    if (country[0])
      text += country[0];
    else if (const char* iso3 = uloc_getISO3Language(locale.c_str()); iso3 && std::strlen(iso3) == 3)
      text += iso3[2];
  }
  for (auto& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text.size() == 3 ? text : std::string();
}

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};

}  // namespace

int CompareLocaleNames(const std::string& a, const std::string& b) {
  // Opened at the first call and kept for the process, so a later change of ICU's default locale
  // does not alter the order. Without a collator the names compare by their bytes.
  static std::unique_ptr<UCollator, CollatorCloser> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open(uloc_getDefault(), &status);
    return std::unique_ptr<UCollator, CollatorCloser>(U_SUCCESS(status) ? c : nullptr);
  }();
  if (!collator) return a < b ? -1 : (a == b ? 0 : 1);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r = ucol_strcollUTF8(collator.get(), a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &status);
  return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

std::vector<TDataLocale> BuildLocaleList(TDataEngine* engine) {
  std::vector<TDataLocale> list;
  std::set<std::uint32_t> seen;
  auto append = [&](std::uint32_t id, std::string name, std::string abbreviation) {
    TDataLocale locale;
    locale.Engine = engine;
    locale.LocaleId = id;
    locale.LocaleName = std::move(name);
    locale.LanguageAbbreviation = std::move(abbreviation);
    list.push_back(std::move(locale));
  };
  for (int32_t i = 0, n = uloc_countAvailable(); i < n; ++i) {
    std::uint32_t id = uloc_getLCID(uloc_getAvailable(i)) & 0xFFFF;  // language identifier, sort order 0
    // The bits above the low ten are the sublanguage: 0x0407 >> 10 is 1 and stays, 0x0007 >> 10 is
    // 0 and is skipped. An identifier of 0 is skipped too, which keeps 0 for the ANSI entry.
    if ((id >> 10) == 0 || !seen.insert(id).second) continue;     // neutral or already listed
    std::string canonical = CanonicalLocaleName(id);
    if (canonical.empty()) continue;
    std::string abbreviation = Abbreviation(canonical);
    std::string name = DisplayName(canonical);
    if (abbreviation.empty() || name.empty()) continue;
    append(id, name, abbreviation);
    // The masked identifiers cannot reach 0x10407, so this entry is added by hand, and only when
    // German (Germany) passed the checks above.
    if (id == kGermanGermany) append(kGermanPhoneBook, "German (German Phone Book)", "DEP");
  }
  std::stable_sort(list.begin(), list.end(), [](const TDataLocale& a, const TDataLocale& b) {
    return CompareLocaleNames(a.LocaleName, b.LocaleName) < 0;
  });
  TDataLocale ansi;
  ansi.Engine = engine;
  ansi.LocaleName = "ANSI Standard";
  ansi.LanguageAbbreviation = "ANSI";
  list.insert(list.begin(), std::move(ansi));
  return list;
}
