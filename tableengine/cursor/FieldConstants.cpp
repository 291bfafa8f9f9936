#include "tableengine/cursor/FieldConstants.h"

#include <cmath>
#include <cstring>

#include "tableengine/storage/EngineConvertError.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/EngineValueTexts.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/OSLocale.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/SqlTextForms.h"

namespace {

bool SameWord(const std::string& text, const char* word) { return CompareShortText(text, word) == 0; }

}  // namespace

bool ValidateConstantForType(const std::string& text, std::uint8_t type) {
  if (text.empty()) return true;
  switch (type) {
    case dtString:
    case dtBytes:
    case dtVarBytes:
      return true;
    case dtBlob:
      return false;
    case dtDate:
      return SameWord(text, "CURRENT_DATE") || IsDateText(text);
    case dtTime:
      return SameWord(text, "CURRENT_TIME") || IsTimeText(text);
    case dtTimestamp:
      return SameWord(text, "CURRENT_TIMESTAMP") || SameWord(text, "CURRENT_DATE") ||
             SameWord(text, "CURRENT_TIME") || IsTimestampText(text) || IsDateText(text) || IsTimeText(text);
    case dtBoolean:
      return IsBooleanText(text);
    case dtSmallInt:
      return IsSmallIntText(text);
    case dtInteger:
      return IsIntegerText(text);
    case dtWord:
      return IsWordText(text);
    case dtLargeInt:
      return IsLargeIntText(text);
    case dtFloat:
      return IsFloatText(text);
    case dtBCD:
      return IsCurrencyText(text);
    default:
      return true;
  }
}

void ConstantTextToValue(const std::string& text, const TFieldDescriptor& field, std::uint8_t* value) {
  const std::size_t size = field.StoredSize();
  std::memset(value, 0, size);
  switch (field.DataType()) {
    case dtString: {
      const std::string source = SameWord(text, "CURRENT_GUID") ? NewGuidText() : text;
      std::memcpy(value, source.data(), std::min(source.size(), size > 0 ? size - 1 : 0));
      return;
    }
    case dtDate: {
      const double date = SameWord(text, "CURRENT_DATE") ? std::floor(LocalNow()) : SqlTextToDate(text);
      WriteUInt32LE(value, static_cast<std::uint32_t>(DateTimeToDayNumber(date)));
      return;
    }
    case dtTime: {
      const double time = SameWord(text, "CURRENT_TIME") ? LocalNow() : SqlTextToTime(text);
      WriteUInt32LE(value, static_cast<std::uint32_t>(DateTimeToTimeMSecs(time)));
      return;
    }
    case dtTimestamp: {
      double stamp;
      if (SameWord(text, "CURRENT_TIMESTAMP"))
        stamp = LocalNow();
      else if (SameWord(text, "CURRENT_DATE"))
        stamp = std::floor(LocalNow());
      else if (SameWord(text, "CURRENT_TIME"))
        stamp = TimeMSecsToDateTime(DateTimeToTimeMSecs(LocalNow()));
      else if (IsTimestampText(text))
        stamp = SqlTextToTimestamp(text);
      else if (IsDateText(text))
        stamp = SqlTextToDate(text);
      else
        stamp = SqlTextToTime(text);
      WriteDoubleLE(value, DateTimeToTimestamp(stamp));
      return;
    }
    case dtBoolean:
      WriteUInt16LE(value, SqlTextToBoolean(text) ? 1 : 0);
      return;
    case dtSmallInt:
    case dtWord:
    case dtInteger: {
      std::int32_t number = 0;
      if (!TryTextToInt32(text, number)) throw EEngineConvertError("'" + text + "' is not a valid integer value");
      if (field.DataType() == dtInteger)
        WriteUInt32LE(value, static_cast<std::uint32_t>(number));
      else
        WriteUInt16LE(value, static_cast<std::uint16_t>(number));
      return;
    }
    case dtLargeInt: {
      std::int64_t number = 0;
      if (!TryTextToInt64(text, number)) throw EEngineConvertError("'" + text + "' is not a valid integer value");
      WriteUInt64LE(value, static_cast<std::uint64_t>(number));
      return;
    }
    case dtFloat:
      WriteDoubleLE(value, SqlTextToFloat(text));
      return;
    case dtBCD:
      WriteBcd(value, CurrencyToBcd(SqlTextToCurrency(text), field.Scale()));
      return;
    default:
      std::memcpy(value, text.data(), std::min(text.size(), size));
      return;
  }
}
