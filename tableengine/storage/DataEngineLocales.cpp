// The engine object's locale list, sort tables and format settings.
#include <algorithm>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/LocaleFormats.h"
#include "tableengine/storage/ShortString.h"

void TDataEngine::LoadLocales() { fLocales = BuildLocaleList(this); }

void TDataEngine::FreeLocales() {
  while (!fLocales.empty()) fLocales.pop_back();
}

bool TDataEngine::LocaleNameExists(const std::string& name) const {
  return std::any_of(fLocales.begin(), fLocales.end(),
                     [&](const TDataLocale& l) { return SameShortText(l.LocaleName, name); });
}

std::uint32_t TDataEngine::LocaleIdOfName(const std::string& name) const {
  for (const auto& locale : fLocales)
    if (SameShortText(locale.LocaleName, name)) return locale.LocaleId;
  return 0;
}

void TDataEngine::GetLocaleFormatSettings(std::uint32_t localeId, TEngineFormatSettings& settings) const {
  settings = localeId == 0 ? AnsiStandardFormatSettings() : SystemLocaleFormatSettings(localeId);
}

void TDataEngine::SaveFormatSettings(TEngineFormatSettings& settings) { settings = ProcessFormatSettings(); }

void TDataEngine::RestoreFormatSettings(const TEngineFormatSettings& settings) { ProcessFormatSettings() = settings; }
