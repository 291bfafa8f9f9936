// The engine object's locale list, sort tables and format settings.
#include <algorithm>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/LocaleFormats.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/OSLocale.h"

void TDataEngine::LoadLocales() { fLocales = BuildLocaleList(this); }

void TDataEngine::FreeLocales() {
  while (!fLocales.empty()) fLocales.pop_back();
}

bool TDataEngine::IsValidLocaleId(std::uint32_t localeId) const {
  return localeId == 0 || IsLocaleInstalled(localeId);
}

bool TDataEngine::LocaleNameExists(const std::string& name) const {
  return std::any_of(fLocales.begin(), fLocales.end(),
                     [&](const TDataLocale& l) { return SameTextAscii(l.LocaleName, name); });
}

std::uint32_t TDataEngine::LocaleIdOfName(const std::string& name) const {
  for (const auto& locale : fLocales)
    if (SameTextAscii(locale.LocaleName, name)) return locale.LocaleId;
  return 0;
}

const std::array<std::uint8_t, 256>& TDataEngine::GetSortTable(std::uint32_t localeId) {
  static const std::array<std::uint8_t, 256> identity = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[std::size_t(i)] = std::uint8_t(i);
    return t;
  }();
  auto entry = [&](std::uint32_t id) {
    return std::find_if(fLocales.begin(), fLocales.end(), [&](const TDataLocale& l) { return l.LocaleId == id; });
  };
  auto at = entry(localeId);
  if (at == fLocales.end()) at = entry(0);
  if (at == fLocales.end()) return identity;
  TDataLocale& locale = *at;
  if (!locale.SortTableReady) {
    // Characters 0-30 keep their places; 31-255 follow the locale's order.
    std::array<std::uint8_t, 256> table = identity;
    if (locale.LocaleId != 0)
      std::stable_sort(table.begin() + 31, table.end(), [&](std::uint8_t a, std::uint8_t b) {
        return CompareSortChars(locale.LocaleId, a, b) < 0;
      });
    locale.SortTable = table;
    locale.SortTableReady = true;
  }
  return locale.SortTable;
}

void TDataEngine::GetLocaleFormatSettings(std::uint32_t localeId, TEngineFormatSettings& settings) const {
  settings = localeId == 0 ? AnsiStandardFormatSettings() : SystemLocaleFormatSettings(localeId);
}

void TDataEngine::SaveFormatSettings(TEngineFormatSettings& settings) { settings = ProcessFormatSettings(); }

void TDataEngine::RestoreFormatSettings(const TEngineFormatSettings& settings) { ProcessFormatSettings() = settings; }

int CompareSortChars(std::uint32_t localeId, std::uint8_t a, std::uint8_t b) {
  return CompareLocaleChars(localeId, char32_t(a), char32_t(b));
}
