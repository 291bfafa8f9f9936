#include "tableengine/storage/EngineValueTexts.h"

#include <vector>

#include "tableengine/storage/EngineConvertError.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FormatSettings.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/SqlTextForms.h"

namespace {

bool IntegerIn(const std::string& text, std::int64_t low, std::int64_t high) {
  std::int64_t value;
  return TryTextToInt64(text, value) && value >= low && value <= high;
}

template <typename TRead>
bool Reads(TRead read) {
  try {
    read();
    return true;
  } catch (const EEngineConvertError&) {
    return false;
  }
}

std::string Trimmed(const std::string& text) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

bool ReadsLocalDate(const std::string& text) {
  const TEngineFormatSettings& formats = ProcessFormatSettings();
  std::vector<std::string> parts = SplitAt(Trimmed(text), formats.DateSeparator);
  if (parts.size() < 2 || parts.size() > 3) return false;
  std::int32_t numbers[3] = {0, 0, 0};
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!TryTextToInt32(parts[i], numbers[i])) return false;
  // The order of year, month and day follows the short date format.
  std::string order;
  for (char c : formats.ShortDateFormat) {
    char lower = char(c | 0x20);
    if ((lower == 'y' || lower == 'm' || lower == 'd') && order.find(lower) == std::string::npos) order += lower;
  }
  if (order.size() != 3) order = "mdy";
  int year = 0, month = 0, day = 0;
  if (parts.size() == 2) {
    int thisMonth, thisDay;
    DecodeDate(LocalNow(), year, thisMonth, thisDay);
    order.erase(order.find('y'), 1);
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (order[i] == 'y') year = numbers[i] < 100 && parts[i].size() <= 2 ? numbers[i] + (numbers[i] < 50 ? 2000 : 1900) : numbers[i];
    if (order[i] == 'm') month = numbers[i];
    if (order[i] == 'd') day = numbers[i];
  }
  double date;
  return TryEncodeDate(year, month, day, date);
}

bool ReadsLocalTime(const std::string& text) {
  const TEngineFormatSettings& formats = ProcessFormatSettings();
  std::string rest = Trimmed(text);
  bool twelveHour = false, afternoon = false;
  for (const std::string* marker : {&formats.TimeAMString, &formats.TimePMString}) {
    if (marker->empty() || rest.size() < marker->size()) continue;
    std::string tail = rest.substr(rest.size() - marker->size());
    bool same = true;
    for (std::size_t i = 0; i < tail.size(); ++i) same = same && (tail[i] | 0x20) == ((*marker)[i] | 0x20);
    if (same) {
      twelveHour = true;
      afternoon = marker == &formats.TimePMString;
      rest = Trimmed(rest.substr(0, rest.size() - marker->size()));
      break;
    }
  }
  std::vector<std::string> parts = SplitAt(rest, formats.TimeSeparator);
  if (parts.size() < 2 || parts.size() > 3) return false;
  std::int32_t numbers[3] = {0, 0, 0};
  std::int32_t msecs = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    if (i == 2) {
      auto dot = part.find(formats.DecimalSeparator);
      if (dot != std::string::npos) {
        if (!TryTextToInt32(part.substr(dot + 1), msecs)) return false;
        part = part.substr(0, dot);
      }
    }
    if (!TryTextToInt32(part, numbers[i])) return false;
  }
  int hour = numbers[0];
  if (twelveHour) {
    if (hour < 1 || hour > 12) return false;
    hour = hour % 12 + (afternoon ? 12 : 0);
  }
  double time;
  return TryEncodeTime(hour, numbers[1], numbers[2], msecs, time);
}

}  // namespace

bool IsWordText(const std::string& text) { return IntegerIn(text, 0, 65535); }
bool IsIntegerText(const std::string& text) { return IntegerIn(text, INT32_MIN, INT32_MAX); }
bool IsSmallIntText(const std::string& text) { return IntegerIn(text, -32768, 32767); }
bool IsLargeIntText(const std::string& text) { return IntegerIn(text, INT64_MIN, INT64_MAX); }
bool IsBooleanText(const std::string& text) { return Reads([&] { SqlTextToBoolean(text); }); }
bool IsFloatText(const std::string& text) { return Reads([&] { SqlTextToFloat(text); }); }
bool IsCurrencyText(const std::string& text) { return Reads([&] { SqlTextToCurrency(text); }); }
bool IsDateText(const std::string& text) { return Reads([&] { SqlTextToDate(text); }); }
bool IsTimestampText(const std::string& text) { return Reads([&] { SqlTextToTimestamp(text); }); }
bool IsTimeText(const std::string& text) { return Reads([&] { SqlTextToTime(text); }); }

bool IsLocalFloatText(const std::string& text) {
  double value;
  return TryTextToFloat(text, ProcessFormatSettings().DecimalSeparator, value);
}

bool IsLocalDateTimeText(const std::string& text) {
  std::string trimmed = Trimmed(text);
  auto blank = trimmed.find(' ');
  if (blank == std::string::npos) return ReadsLocalDate(trimmed) || ReadsLocalTime(trimmed);
  return ReadsLocalDate(trimmed.substr(0, blank)) && ReadsLocalTime(trimmed.substr(blank + 1));
}

bool IsLocalTimeText(const std::string& text) { return ReadsLocalTime(text); }

std::string OptimizationLevelText(int level) {
  switch (level) {
    case 0: return "UN-OPTIMIZED";
    case 1: return "PARTIALLY-OPTIMIZED";
    case 2: return "OPTIMIZED";
    default: return {};
  }
}

std::string JoinTypeText(int type) {
  switch (type) {
    case 0: return "CARTESIAN JOIN";
    case 1: return "INNER JOIN";
    case 2: return "LEFT OUTER JOIN";
    default: return {};
  }
}

std::string SetOperationText(int kind) {
  switch (kind) {
    case 1: return "UNION";
    case 2: return "UNION ALL";
    case 3: return "INTERSECT";
    case 4: return "INTERSECT ALL";
    case 5: return "EXCEPT";
    case 6: return "EXCEPT ALL";
    default: return {};
  }
}

std::string SqlTypeName(std::uint8_t type, std::uint8_t subType, int size, int scale) {
  std::string length = std::to_string(size - 1);
  switch (type) {
    case dtString:
      if (subType == stFixedChar) return "CHAR(" + length + ")";
      if (subType == stWideChar) return "WIDECHAR(" + length + ")";
      if (subType == stGuid) return "GUID";
      return "VARCHAR(" + length + ")";
    case dtDate: return "DATE";
    case dtBlob:
      if (subType == stMemo) return "MEMO";
      if (subType == stGraphic) return "GRAPHIC";
      return "BLOB";
    case dtBoolean: return "BOOLEAN";
    case dtSmallInt: return "SMALLINT";
    case dtInteger: return subType == stAutoInc ? "AUTOINC" : "INTEGER";
    case dtFloat: return subType == stCurrency ? "MONEY" : "FLOAT";
    case dtBCD: return "DECIMAL(0," + std::to_string(scale) + ")";
    case dtBytes: return "BYTES(" + std::to_string(size) + ")";
    case dtTime: return "TIME";
    case dtTimestamp: return "TIMESTAMP";
    case dtWord: return "WORD";
    case dtVarBytes: return "VARBYTES(" + std::to_string(size) + ")";
    case dtLargeInt: return "LARGEINT";
    default: return {};
  }
}
