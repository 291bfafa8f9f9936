#pragma once

#include <cstdint>
#include <string>

#include "tableengine/storage/FormatSettings.h"

// The fixed formats of the ANSI Standard locale (identifier 0).
TEngineFormatSettings AnsiStandardFormatSettings();
// The formats of a locale identifier read from the system's locale data,
// with the engine's defaults for what the system does not give.
TEngineFormatSettings SystemLocaleFormatSettings(std::uint32_t localeId);
// A time format: "hh" or "h", then ":mm" or ":mm:ss", then " AMPM" for a
// 12-hour clock.
std::string ComposeTimeFormat(bool leadingZero, bool twelveHour, bool withSeconds);
