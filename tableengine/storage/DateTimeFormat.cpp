#include "tableengine/storage/DateTimeFormat.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "tableengine/storage/EngineDateTime.h"

namespace {

struct TDateTimeParts {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0, DayOfWeek = 0;
};

std::string Padded(int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

bool StartsWithNoCase(const std::string& text, std::size_t at, const char* word) {
  for (std::size_t i = 0; word[i]; ++i)
    if (at + i >= text.size() || std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  return true;
}

// True when an AM/PM marker occurs anywhere in the format (the hour is then on a 12-hour clock).
bool HasClockMarker(const std::string& format) {
  for (std::size_t i = 0; i < format.size(); ++i)
    if (StartsWithNoCase(format, i, "AM/PM") || StartsWithNoCase(format, i, "A/P") ||
        StartsWithNoCase(format, i, "AMPM"))
      return true;
  return false;
}

class TFormatter {
public:
  TFormatter(const TDateTimeParts& parts, const TEngineFormatSettings& settings)
      : fParts(parts), fSettings(settings) {}

  void Append(const std::string& format, int depth) {
    const bool twelveHour = HasClockMarker(format);
    bool afterHour = false;
    std::size_t i = 0;
    while (i < format.size()) {
      const char c = format[i];
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      std::size_t count = 1;
      while (i + count < format.size() &&
             std::toupper(static_cast<unsigned char>(format[i + count])) == upper)
        ++count;
      switch (upper) {
        case '\'':
        case '"': {
          auto end = format.find(c, i + 1);
          if (end == std::string::npos) end = format.size();
          fText += format.substr(i + 1, end - i - 1);
          i = end + 1;
          continue;
        }
        case 'D':
          if (count == 1 || count == 2) fText += Padded(fParts.Day, int(count));
          else if (count == 3) fText += fSettings.ShortDayNames[fParts.DayOfWeek];
          else if (count == 4) fText += fSettings.LongDayNames[fParts.DayOfWeek];
          else if (depth < 2) Append(count == 5 ? fSettings.ShortDateFormat : fSettings.LongDateFormat, depth + 1);
          afterHour = false;
          break;
        case 'M':
          if (afterHour && count <= 2) {
            fText += Padded(fParts.Minute, int(count));
          } else if (count <= 2) {
            fText += Padded(fParts.Month, int(count));
          } else {
            count = std::min<std::size_t>(count, 4);
            fText += count == 3 ? fSettings.ShortMonthNames[fParts.Month - 1]
                                : fSettings.LongMonthNames[fParts.Month - 1];
          }
          afterHour = false;
          break;
        case 'Y':
          fText += count <= 2 ? Padded(fParts.Year % 100, 2) : Padded(fParts.Year, 4);
          afterHour = false;
          break;
        case 'H': {
          int hour = fParts.Hour;
          if (twelveHour) {
            hour %= 12;
            if (hour == 0) hour = 12;
          }
          fText += Padded(hour, count >= 2 ? 2 : 1);
          afterHour = true;
          break;
        }
        case 'N':
          fText += Padded(fParts.Minute, count >= 2 ? 2 : 1);
          afterHour = false;
          break;
        case 'S':
          fText += Padded(fParts.Second, count >= 2 ? 2 : 1);
          afterHour = false;
          break;
        case 'Z':
          fText += count >= 3 ? Padded(fParts.MSec, 3) : std::to_string(fParts.MSec);
          afterHour = false;
          break;
        case 'T':
          if (depth < 2) Append(count >= 2 ? fSettings.LongTimeFormat : fSettings.ShortTimeFormat, depth + 1);
          afterHour = false;
          break;
        case 'C':
          if (depth < 2) {
            Append(fSettings.ShortDateFormat, depth + 1);
            if (fParts.Hour || fParts.Minute || fParts.Second || fParts.MSec) {
              fText += ' ';
              Append(fSettings.LongTimeFormat, depth + 1);
            }
          }
          afterHour = false;
          break;
        case 'A':
          if (AppendClockMarker(format, i)) continue;
          fText.append(count, c);
          break;
        case '/':
          fText.append(count, fSettings.DateSeparator);
          break;
        case ':':
          fText.append(count, fSettings.TimeSeparator);
          break;
        default:
          fText.append(format, i, count);
          break;
      }
      i += count;
    }
  }

  std::string Text() const { return fText; }

private:
  // Writes the marker that starts at i and moves past it; false when none starts there.
  bool AppendClockMarker(const std::string& format, std::size_t& i) {
    const bool afternoon = fParts.Hour >= 12;
    if (StartsWithNoCase(format, i, "AM/PM")) {
      const std::string word = afternoon ? format.substr(i + 3, 2) : format.substr(i, 2);
      fText += word;
      i += 5;
    } else if (StartsWithNoCase(format, i, "A/P")) {
      fText += afternoon ? format[i + 2] : format[i];
      i += 3;
    } else if (StartsWithNoCase(format, i, "AMPM")) {
      fText += afternoon ? fSettings.TimePMString : fSettings.TimeAMString;
      i += 4;
    } else {
      return false;
    }
    return true;
  }

  const TDateTimeParts& fParts;
  const TEngineFormatSettings& fSettings;
  std::string fText;
};

}  // namespace

std::string FormatDateTime(const std::string& format, double value, const TEngineFormatSettings& settings) {
  TDateTimeParts parts;
  DecodeDate(value, parts.Year, parts.Month, parts.Day);
  DecodeTime(value, parts.Hour, parts.Minute, parts.Second, parts.MSec);
  // 0001-01-01 was a Monday; day numbers count from it as day 1.
  parts.DayOfWeek = int(DateTimeToDayNumber(value) % 7);
  TFormatter formatter(parts, settings);
  formatter.Append(format.empty() ? std::string("c") : format, 0);
  return formatter.Text();
}
