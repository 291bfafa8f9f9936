#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TDataEngine;

// One locale that tables may name.
struct TDataLocale {
  TDataEngine* Engine = nullptr;
  std::uint32_t LocaleId = 0;             // 0 for the ANSI Standard locale
  std::string LocaleName;                 // display name
  std::string LanguageAbbreviation;       // three letters; "ANSI" for locale 0
  std::array<std::uint8_t, 256> SortTable{};  // characters in sort order
  bool SortTableReady = false;
};

// The locales of the system (one per language identifier, sort order 0, with
// the German phone-book order after German (Germany)), sorted by name under
// the user's locale, with ANSI Standard (identifier 0) first.
std::vector<TDataLocale> BuildLocaleList(TDataEngine* engine);
// Compares two locale names, case-sensitive, under the user's locale: -1, 0 or 1.
int CompareLocaleNames(const std::string& a, const std::string& b);
