#include "tableengine/storage/ValueConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/ExceptionBase.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/FormatSettings.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/SqlTextForms.h"

namespace {

constexpr int32_t kMaxDayNumber = 3652059;  // 9999-12-31
constexpr double kTimestampOfDateTimeZero = double(kDayNumberOfDateTimeZero) * kMSecsPerDay;
constexpr int64_t kCurrencyScale = 10000;

bool IsIntegerType(uint8_t type) {
  return type == dtSmallInt || type == dtInteger || type == dtWord || type == dtLargeInt;
}

// The value of an integer type, sign-extended (zero-extended for a Word).
int64_t ReadIntegerValue(uint8_t type, const uint8_t* value) {
  switch (type) {
    case dtSmallInt: return static_cast<int16_t>(ReadUInt16LE(value));
    case dtWord: return ReadUInt16LE(value);
    case dtInteger: return static_cast<int32_t>(ReadUInt32LE(value));
    case dtLargeInt: return static_cast<int64_t>(ReadUInt64LE(value));
    default: return 0;
  }
}

bool FitsIntegerType(uint8_t type, int64_t value) {
  switch (type) {
    case dtSmallInt: return value >= -32768 && value <= 32767;
    case dtWord: return value >= 0 && value <= 65535;
    case dtInteger:
      return value >= std::numeric_limits<int32_t>::min() &&
             value <= std::numeric_limits<int32_t>::max();
    default: return true;
  }
}

void WriteIntegerValue(uint8_t type, int64_t value, uint8_t* target) {
  switch (type) {
    case dtSmallInt:
    case dtWord: WriteUInt16LE(target, static_cast<uint16_t>(value)); break;
    case dtInteger: WriteUInt32LE(target, static_cast<uint32_t>(value)); break;
    case dtLargeInt: WriteUInt64LE(target, static_cast<uint64_t>(value)); break;
    default: break;
  }
}

// Writes an integer that must fit the target's width: a value that would
// lose bits is a failed conversion (0).
bool StoreInteger(uint8_t type, int64_t value, uint8_t* target) {
  if (!FitsIntegerType(type, value)) {
    WriteIntegerValue(type, 0, target);
    return false;
  }
  WriteIntegerValue(type, value, target);
  return true;
}

void WriteText(const std::string& text, int32_t size, uint8_t* target) {
  if (size <= 0) return;
  const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(target, text.data(), length);
  std::memset(target + length, 0, static_cast<size_t>(size) - length);
}

std::string ReadText(const uint8_t* source, int32_t size) {
  if (size <= 0) return std::string();
  const void* end = std::memchr(source, 0, static_cast<size_t>(size));
  const size_t length = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - source)
                            : static_cast<size_t>(size);
  return std::string(reinterpret_cast<const char*>(source), length);
}

void WriteCurrencyAsBcd(int64_t currency, uint8_t scale, uint8_t* target) {
  WriteBcd(target, CurrencyToBcd(currency, scale));
}

void ZeroBcd(uint8_t* target) { std::memset(target, 0, kBcdSize); }

// True and currency set when value x 10,000 rounds (ties to even) into 64 bits.
bool FloatToCurrency(double value, int64_t& currency) {
  const double scaled = std::nearbyint(value * kCurrencyScale);
  if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18)) return false;
  currency = static_cast<int64_t>(scaled);
  return true;
}

// True and result set when value truncated toward zero fits 64 bits.
bool TruncateToInt64(double value, int64_t& result) {
  const double whole = std::trunc(value);
  if (!(whole >= -9.2233720368547758e18 && whole < 9.2233720368547758e18)) return false;
  result = static_cast<int64_t>(whole);
  return true;
}

char LocaleDecimalSeparator() { return ProcessFormatSettings().DecimalSeparator; }

std::string CurrencyToLocaleText(int64_t currency) {
  std::string text = CurrencyToSqlText(currency);
  std::replace(text.begin(), text.end(), '.', LocaleDecimalSeparator());
  return text;
}

int32_t CurrentDayNumber() { return DateTimeToDayNumber(LocalNow()); }

// Day and milliseconds of a stored timestamp, rounded to the millisecond.
void SplitTimestamp(double timestamp, int64_t& day, int64_t& msecs) {
  const double rounded = std::nearbyint(timestamp);
  const double dayPart = std::floor(rounded / kMSecsPerDay);
  day = static_cast<int64_t>(dayPart);
  msecs = static_cast<int64_t>(rounded - dayPart * kMSecsPerDay);
}

bool IsValidDayNumber(int64_t day) { return day >= 1 && day <= kMaxDayNumber; }
bool IsValidTimeMSecs(int64_t msecs) { return msecs >= 0 && msecs < kMSecsPerDay; }

// Text to a date, time or timestamp value; false (and the value of
// date-time 0) when the text does not read.
bool TextToTemporal(const std::string& text, uint8_t type, uint8_t* target) {
  try {
    switch (type) {
      case dtDate:
        WriteUInt32LE(target, static_cast<uint32_t>(DateTimeToDayNumber(SqlTextToDate(text))));
        return true;
      case dtTime:
        WriteUInt32LE(target, static_cast<uint32_t>(DateTimeToTimeMSecs(SqlTextToTime(text))));
        return true;
      case dtTimestamp:
        WriteDoubleLE(target, DateTimeToTimestamp(SqlTextToTimestamp(text)));
        return true;
      default:
        return true;
    }
  } catch (const EBaseException&) {
  }
  switch (type) {
    case dtDate: WriteUInt32LE(target, kDayNumberOfDateTimeZero); break;
    case dtTime: WriteUInt32LE(target, 0); break;
    case dtTimestamp: WriteDoubleLE(target, kTimestampOfDateTimeZero); break;
    default: break;
  }
  return false;
}

bool FromString(uint8_t* buffer, int32_t sourceSize, uint8_t targetType,
                uint8_t targetScale) {
  const std::string text = ReadText(buffer, sourceSize);
  switch (targetType) {
    case dtDate:
    case dtTime:
    case dtTimestamp:
      return TextToTemporal(text, targetType, buffer);
    case dtBoolean: {
      bool value = false;
      bool ok = true;
      try {
        value = SqlTextToBoolean(text);
      } catch (const EBaseException&) {
        ok = false;
      }
      WriteUInt16LE(buffer, value ? 1 : 0);
      return ok;
    }
    case dtSmallInt:
    case dtWord:
    case dtInteger: {
      int32_t value = 0;
      if (!TryTextToInt32(text, value)) {
        WriteIntegerValue(targetType, 0, buffer);
        return false;
      }
      return StoreInteger(targetType, value, buffer);
    }
    case dtLargeInt: {
      int64_t value = 0;
      const bool ok = TryTextToInt64(text, value);
      WriteIntegerValue(dtLargeInt, ok ? value : 0, buffer);
      return ok;
    }
    case dtFloat: {
      double value = 0;
      bool ok = true;
      try {
        value = SqlTextToFloat(text);
      } catch (const EBaseException&) {
        ok = false;
        value = 0;
      }
      WriteDoubleLE(buffer, value);
      return ok;
    }
    case dtBCD: {
      int64_t currency = 0;
      if (!TryTextToCurrency(text, LocaleDecimalSeparator(), currency)) {
        ZeroBcd(buffer);
        return false;
      }
      WriteCurrencyAsBcd(currency, targetScale, buffer);
      return true;
    }
    default:
      return false;  // raw pairs and unlisted pairs are handled by the caller
  }
}

// Writes the failure value of a text target (an empty text) and gives false.
bool FailText(int32_t targetSize, uint8_t* buffer) {
  WriteText(std::string(), targetSize, buffer);
  return false;
}

bool IsRawTarget(uint8_t type) { return type == dtBytes || type == dtVarBytes; }

}  // namespace

bool ConvertFieldValue(uint8_t sourceType, int32_t sourceSize, uint8_t /*sourceScale*/,
                       uint8_t targetType, int32_t targetSize, uint8_t targetScale,
                       uint8_t* buffer) {
  if (sourceType == targetType) {
    if (sourceType == dtString && targetSize < sourceSize && targetSize > 0)
      buffer[targetSize - 1] = 0;
    return true;
  }
  if (sourceType == dtBlob || sourceType == dtUnknown) return true;

  if (sourceType == dtBytes || sourceType == dtVarBytes) {
    if (targetType == dtBlob) {
      std::memset(buffer, 0, static_cast<size_t>(std::max(targetSize, 0)));
      return false;
    }
    if (sourceSize > targetSize && targetSize > 0) buffer[targetSize - 1] = 0;
    return true;
  }

  if (IsRawTarget(targetType) && sourceType != dtBlob) {
    if (targetSize > sourceSize && sourceSize >= 0)
      std::memset(buffer + sourceSize, 0, static_cast<size_t>(targetSize - sourceSize));
    return true;
  }

  switch (sourceType) {
    case dtString:
      if (targetType == dtDate || targetType == dtTime || targetType == dtTimestamp ||
          targetType == dtBoolean || IsIntegerType(targetType) || targetType == dtFloat ||
          targetType == dtBCD)
        return FromString(buffer, sourceSize, targetType, targetScale);
      break;

    case dtDate: {
      const int32_t day = static_cast<int32_t>(ReadUInt32LE(buffer));
      if (targetType == dtString) {
        if (!IsValidDayNumber(day)) return FailText(targetSize, buffer);
        WriteText(DateToSqlText(DayNumberToDateTime(day)), targetSize, buffer);
        return true;
      }
      if (targetType == dtTimestamp) {
        WriteDoubleLE(buffer, double(day) * kMSecsPerDay);
        return true;
      }
      break;
    }

    case dtTime: {
      const int32_t msecs = static_cast<int32_t>(ReadUInt32LE(buffer));
      if (targetType == dtString) {
        if (!IsValidTimeMSecs(msecs)) return FailText(targetSize, buffer);
        WriteText(TimeToSqlText(true, TimeMSecsToDateTime(msecs)), targetSize, buffer);
        return true;
      }
      if (targetType == dtTimestamp) {
        WriteDoubleLE(buffer, double(CurrentDayNumber()) * kMSecsPerDay + msecs);
        return true;
      }
      break;
    }

    case dtTimestamp: {
      const double timestamp = ReadDoubleLE(buffer);
      int64_t day = 0, msecs = 0;
      const bool finite = std::isfinite(timestamp) && std::fabs(timestamp) < 1e18;
      if (finite) SplitTimestamp(timestamp, day, msecs);
      if (targetType == dtString) {
        if (!finite || !IsValidDayNumber(day)) return FailText(targetSize, buffer);
        WriteText(TimestampToSqlText(true, TimestampToDateTime(double(day) * kMSecsPerDay + msecs)),
                  targetSize, buffer);
        return true;
      }
      if (targetType == dtDate) {
        WriteUInt32LE(buffer, static_cast<uint32_t>(static_cast<int32_t>(day)));
        return true;
      }
      if (targetType == dtTime) {
        WriteUInt32LE(buffer, static_cast<uint32_t>(static_cast<int32_t>(msecs)));
        return true;
      }
      break;
    }

    case dtBoolean: {
      const bool value = ReadUInt16LE(buffer) != 0;
      if (targetType == dtString) {
        WriteText(BooleanToSqlText(value), targetSize, buffer);
        return true;
      }
      if (IsIntegerType(targetType)) {
        WriteIntegerValue(targetType, value ? 1 : 0, buffer);
        return true;
      }
      if (targetType == dtFloat) {
        WriteDoubleLE(buffer, value ? 1.0 : 0.0);
        return true;
      }
      if (targetType == dtBCD) {
        WriteCurrencyAsBcd(value ? kCurrencyScale : 0, targetScale, buffer);
        return true;
      }
      break;
    }

    case dtSmallInt:
    case dtInteger:
    case dtWord:
    case dtLargeInt: {
      const int64_t value = ReadIntegerValue(sourceType, buffer);
      if (targetType == dtString) {
        WriteText(std::to_string(value), targetSize, buffer);
        return true;
      }
      if (targetType == dtBoolean) {
        WriteUInt16LE(buffer, value != 0 ? 0xFFFF : 0);
        return true;
      }
      if (IsIntegerType(targetType)) return StoreInteger(targetType, value, buffer);
      if (targetType == dtFloat) {
        WriteDoubleLE(buffer, static_cast<double>(value));
        return true;
      }
      if (targetType == dtBCD) {
        if (value > std::numeric_limits<int64_t>::max() / kCurrencyScale ||
            value < std::numeric_limits<int64_t>::min() / kCurrencyScale) {
          ZeroBcd(buffer);
          return false;
        }
        WriteCurrencyAsBcd(value * kCurrencyScale, targetScale, buffer);
        return true;
      }
      break;
    }

    case dtFloat: {
      const double value = ReadDoubleLE(buffer);
      if (targetType == dtString) {
        if (!std::isfinite(value)) return FailText(targetSize, buffer);
        WriteText(FloatToSqlText(value), targetSize, buffer);
        return true;
      }
      if (targetType == dtBoolean) {
        WriteUInt16LE(buffer, value != 0.0 ? 0xFFFF : 0);
        return true;
      }
      if (IsIntegerType(targetType)) {
        int64_t whole = 0;
        if (!TruncateToInt64(value, whole)) {
          WriteIntegerValue(targetType, 0, buffer);
          return false;
        }
        return StoreInteger(targetType, whole, buffer);
      }
      if (targetType == dtBCD) {
        int64_t currency = 0;
        if (!FloatToCurrency(value, currency)) {
          ZeroBcd(buffer);
          return false;
        }
        WriteCurrencyAsBcd(currency, targetScale, buffer);
        return true;
      }
      break;
    }

    case dtBCD: {
      const int64_t currency = BcdToCurrency(ReadBcd(buffer));
      if (targetType == dtString) {
        WriteText(CurrencyToLocaleText(currency), targetSize, buffer);
        return true;
      }
      if (targetType == dtBoolean) {
        WriteUInt16LE(buffer, currency != 0 ? 0xFFFF : 0);
        return true;
      }
      if (IsIntegerType(targetType)) return StoreInteger(targetType, currency / kCurrencyScale, buffer);
      if (targetType == dtFloat) {
        WriteDoubleLE(buffer, static_cast<double>(currency) / kCurrencyScale);
        return true;
      }
      break;
    }

    default:
      break;
  }
  std::memset(buffer, 0, static_cast<size_t>(std::max(targetSize, 0)));
  return false;
}

void AssignConvertedValue(TExpToken& target, const TExpToken& source) {
  if (target.DataSize > 0 && target.ValueCapacity < static_cast<uint32_t>(target.DataSize))
    target.ReserveValueBuffer(static_cast<uint32_t>(target.DataSize));
  if (source.IsNull) {
    target.IsNull = true;
    if (target.DataType == dtBlob) target.SetDataSize(1);
    if (target.DataSize > 0) std::memset(target.Value, 0, static_cast<size_t>(target.DataSize));
  } else if (source.DataType == dtBlob || target.DataType == dtBlob) {
    if (target.DataType == dtString) {
      const int32_t count = std::min(source.DataSize, target.DataSize);
      if (count > 0) std::memcpy(target.Value, source.Value, static_cast<size_t>(count));
      if (target.DataSize > 0) target.Value[target.DataSize - 1] = 0;
    } else {
      target.SetDataSize(source.DataSize);
      if (source.DataSize > 0)
        std::memcpy(target.Value, source.Value, static_cast<size_t>(source.DataSize));
    }
  } else {
    // At most 512 bytes of the source take part, and a text always ends
    // inside the scratch buffer.
    constexpr int32_t kMaxSource = 512;
    uint8_t small[1025] = {};
    std::vector<uint8_t> large;
    uint8_t* scratch = small;
    if (target.DataSize > 1024) {
      large.assign(static_cast<size_t>(target.DataSize) + 1, 0);
      scratch = large.data();
    }
    const int32_t sourceSize = std::min(std::max(source.DataSize, 0), kMaxSource);
    if (sourceSize > 0) std::memcpy(scratch, source.Value, static_cast<size_t>(sourceSize));
    const bool converted = ConvertFieldValue(source.DataType, sourceSize, source.Scale, target.DataType,
                                             target.DataSize, target.Scale, scratch);
    if (target.DataSize > 0) {
      if (converted) {
        std::memcpy(target.Value, scratch, static_cast<size_t>(target.DataSize));
        if (target.DataType == dtString) target.Value[target.DataSize - 1] = 0;
      } else {
        std::memset(target.Value, 0, static_cast<size_t>(target.DataSize));
      }
    }
    if (!converted) target.IsNull = true;
  }
  if (target.DataType == dtBoolean && target.DataSize >= 2)
    WriteUInt16LE(target.Value, NormalizeBoolean(ReadUInt16LE(target.Value)));
}

namespace {

// value clamped to [low, high]; altered set when it was outside.
int64_t Clamp(int64_t value, int64_t low, int64_t high, bool& altered) {
  if (value < low) {
    altered = true;
    return low;
  }
  if (value > high) {
    altered = true;
    return high;
  }
  return value;
}

// A float truncated toward zero, clamped into 64 bits.
int64_t TruncateClamped(double value, bool& altered) {
  int64_t whole = 0;
  if (TruncateToInt64(value, whole)) return whole;
  altered = true;
  if (std::isnan(value)) return 0;
  return value < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

}  // namespace

void ConvertConstantValue(uint8_t sourceType, const uint8_t* sourceValue, uint8_t targetType,
                          bool& altered, uint8_t* outValue, uint8_t targetScale) {
  altered = false;
  // The source as a whole number (floats and BCD truncated toward zero), for
  // the integer and boolean targets.
  bool truncatedOutOfRange = false;
  int64_t whole = 0;
  bool haveWhole = true;
  switch (sourceType) {
    case dtBoolean: whole = ReadUInt16LE(sourceValue) != 0 ? 1 : 0; break;
    case dtSmallInt: case dtInteger: case dtWord: case dtLargeInt:
      whole = ReadIntegerValue(sourceType, sourceValue);
      break;
    case dtFloat: whole = TruncateClamped(ReadDoubleLE(sourceValue), truncatedOutOfRange); break;
    case dtBCD: whole = BcdToCurrency(ReadBcd(sourceValue)) / kCurrencyScale; break;
    default: haveWhole = false;
  }

  switch (targetType) {
    case dtDate:
      if (sourceType == dtTimestamp) {
        const double timestamp = ReadDoubleLE(sourceValue);
        int64_t day = 0, msecs = 0;
        if (std::isfinite(timestamp) && std::fabs(timestamp) < 1e18) SplitTimestamp(timestamp, day, msecs);
        WriteUInt32LE(outValue, static_cast<uint32_t>(static_cast<int32_t>(day)));
      }
      break;
    case dtTimestamp:
      if (sourceType == dtDate)
        WriteDoubleLE(outValue, double(static_cast<int32_t>(ReadUInt32LE(sourceValue))) * kMSecsPerDay);
      break;
    case dtBoolean:
      if (IsIntegerType(sourceType)) WriteUInt16LE(outValue, whole != 0 ? 1 : 0);
      break;
    case dtSmallInt:
      if (!haveWhole) break;
      altered = truncatedOutOfRange;
      if (sourceType == dtWord)
        whole = Clamp(whole, 0, 32767, altered);
      else
        whole = Clamp(whole, -32768, 32767, altered);
      WriteUInt16LE(outValue, static_cast<uint16_t>(whole));
      break;
    case dtInteger:
      if (!haveWhole) break;
      altered = truncatedOutOfRange;
      whole = Clamp(whole, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                    altered);
      WriteUInt32LE(outValue, static_cast<uint32_t>(whole));
      break;
    case dtWord:
      if (!haveWhole) break;
      altered = truncatedOutOfRange;
      if (sourceType != dtSmallInt) whole = Clamp(whole, 0, 65535, altered);
      WriteUInt16LE(outValue, static_cast<uint16_t>(whole));
      break;
    case dtLargeInt:
      if (!haveWhole) break;
      altered = truncatedOutOfRange;
      WriteUInt64LE(outValue, static_cast<uint64_t>(whole));
      break;
    case dtFloat:
      if (IsIntegerType(sourceType))
        WriteDoubleLE(outValue, static_cast<double>(whole));
      else if (sourceType == dtBCD)
        WriteDoubleLE(outValue,
                      static_cast<double>(BcdToCurrency(ReadBcd(sourceValue))) / kCurrencyScale);
      break;
    case dtBCD:
      if (IsIntegerType(sourceType) || sourceType == dtFloat) {
        const double value = sourceType == dtFloat ? ReadDoubleLE(sourceValue) : double(whole);
        int64_t currency = 0;
        if (sourceType != dtFloat && whole <= std::numeric_limits<int64_t>::max() / kCurrencyScale &&
            whole >= std::numeric_limits<int64_t>::min() / kCurrencyScale) {
          currency = whole * kCurrencyScale;
        } else if (!FloatToCurrency(value, currency)) {
          altered = true;
          currency = value < 0 ? std::numeric_limits<int64_t>::min()
                               : std::numeric_limits<int64_t>::max();
        }
        WriteCurrencyAsBcd(currency, targetScale, outValue);
      }
      break;
    default:
      break;
  }
}

long double ValueAsFloat(uint8_t type, const uint8_t* value) {
  switch (type) {
    case dtSmallInt: case dtInteger: case dtWord: case dtLargeInt:
      return static_cast<long double>(ReadIntegerValue(type, value));
    case dtFloat: return ReadDoubleLE(value);
    case dtBCD: return static_cast<long double>(BcdToCurrency(ReadBcd(value))) / kCurrencyScale;
    default: return 0;
  }
}

int32_t ValueAsInteger(uint8_t type, const uint8_t* value) {
  switch (type) {
    case dtSmallInt: case dtInteger: case dtWord:
      return static_cast<int32_t>(ReadIntegerValue(type, value));
    case dtLargeInt: return static_cast<int32_t>(ReadUInt32LE(value));
    default: return 0;
  }
}

int SignOf(int64_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

bool TextToDateTimeInPlace(uint8_t* buffer, uint8_t type) {
  if (type != dtDate && type != dtTime && type != dtTimestamp) return true;
  return TextToTemporal(ReadText(buffer, 256), type, buffer);
}
