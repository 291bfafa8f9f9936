#pragma once

#include <string>

#include "tableengine/storage/FormatSettings.h"

// Writes a date-time value in the platform's date-time format notation:
// d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after an hour),
// yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, "/" and ":" as
// the settings' separators, quoted literals; other characters as written.
std::string FormatDateTime(const std::string& format, double value,
                           const TEngineFormatSettings& settings = ProcessFormatSettings());
