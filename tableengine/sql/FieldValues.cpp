#include "tableengine/sql/FieldValues.h"

#include <QByteArray>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/DateRoutines.h"
#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineTypes.h"

namespace {

// The text's UTF-8 bytes, at most limit of them and never a split character.
QByteArray CutUtf8(const QString& text, int limit) {
  QByteArray bytes = text.toUtf8();
  if (bytes.size() <= limit) return bytes;
  int end = limit;
  while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
  return bytes.left(end);
}

bool ToInt64(const QVariant& value, std::int64_t& out) {
  bool ok = false;
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
    const double d = value.toDouble();
    if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) return false;
    out = static_cast<std::int64_t>(std::llround(d));
    return true;
  }
  if (value.typeId() == QMetaType::Bool) {
    out = value.toBool() ? 1 : 0;
    return true;
  }
  out = value.toLongLong(&ok);
  return ok;
}

TDateTime ToDateTime(const QVariant& value, bool& ok) {
  ok = true;
  switch (value.typeId()) {
    case QMetaType::QDateTime: ok = value.toDateTime().isValid(); return QDateTimeToDateTime(value.toDateTime());
    case QMetaType::QDate: ok = value.toDate().isValid(); return EncodeDateTime(value.toDate());
    case QMetaType::QTime: {
      const QTime t = value.toTime();
      ok = t.isValid();
      return t.msecsSinceStartOfDay() / 86400000.0;
    }
    case QMetaType::Double: case QMetaType::Int: case QMetaType::LongLong: return value.toDouble();
    default: {
      const QDateTime dt = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
      ok = dt.isValid();
      return QDateTimeToDateTime(dt);
    }
  }
}

// Writes a whole number in an integer or boolean engine type's form; false
// when the type's range does not hold it.
bool WriteWhole(std::uint8_t type, std::int64_t whole, std::uint8_t* data) {
  switch (type) {
    case dtBoolean: WriteUInt16LE(data, whole != 0 ? 1 : 0); return true;
    case dtSmallInt:
      if (whole < -32768 || whole > 32767) return false;
      WriteUInt16LE(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(whole)));
      return true;
    case dtWord:
      if (whole < 0 || whole > 65535) return false;
      WriteUInt16LE(data, static_cast<std::uint16_t>(whole));
      return true;
    case dtInteger:
      if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
        return false;
      WriteUInt32LE(data, static_cast<std::uint32_t>(static_cast<std::int32_t>(whole)));
      return true;
    case dtLargeInt: WriteUInt64LE(data, static_cast<std::uint64_t>(whole)); return true;
    default: return false;
  }
}

// Writes a number in the float or BCD form (size: the BCD's decimals);
// false when it is not finite or too large for a BCD.
bool WriteReal(std::uint8_t type, int size, double d, std::uint8_t* data) {
  if (!std::isfinite(d)) return false;
  if (type == dtFloat) {
    WriteDoubleLE(data, d);
    return true;
  }
  if (std::fabs(d) > 9.2e14) return false;
  WriteBcd(data, CurrencyToBcd(static_cast<TEngineCurrency>(std::llround(d * 10000.0)), std::clamp(size, 0, 4)));
  return true;
}

// Writes text in the string form of dataSize bytes (terminator included).
void WriteText(const QString& text, int dataSize, std::uint8_t* data) {
  std::memset(data, 0, static_cast<std::size_t>(dataSize));
  const qsizetype length = text.size();
  const QChar* chars = text.constData();
  // One pass over every character without a branch (the compiler makes it
  // a vector loop): the text is ASCII when no bit above the seventh is set.
  char16_t bits = 0;
  for (qsizetype i = 0; i < length; ++i) bits |= chars[i].unicode();
  if (bits < 0x80) {
    // Each character is its one UTF-8 byte: no conversion, no cut character.
    const qsizetype kept = std::min<qsizetype>(length, dataSize - 1);
    for (qsizetype i = 0; i < kept; ++i) data[i] = static_cast<std::uint8_t>(chars[i].unicode());
    return;
  }
  const QByteArray bytes = CutUtf8(text, dataSize - 1);
  std::memcpy(data, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

QString EngineTextToString(const std::uint8_t* data, std::size_t limit) {
  const void* end = std::memchr(data, 0, limit);
  const std::size_t length = end ? std::size_t(static_cast<const std::uint8_t*>(end) - data) : limit;
  const char* text = reinterpret_cast<const char*>(data);
  // Mostly ASCII: its bytes are its Latin-1 characters, which widen without
  // the UTF-8 decoder's work. Eight bytes at a time tell.
  std::uint64_t bits = 0;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    bits |= word;
  }
  for (; i < length; ++i) bits |= data[i];
  if ((bits & 0x8080808080808080ULL) == 0) return QString::fromLatin1(text, qsizetype(length));
  return QString::fromUtf8(text, qsizetype(length));
}

TEngineValueDecoder EngineValueDecoder(TFieldType type, int size) {
  // FieldDataSize, without a second look-up of the mapping.
  const TEngineTypeMapping m = EngineTypeOfFieldType(type);
  return {m.Type, StoredFieldSize(m.Type, m.SubType, size)};
}

QVariant DecodeEngineValue(const TEngineValueDecoder& decoder, const std::uint8_t* data) {
  switch (decoder.EngineType) {
    case dtString: return EngineTextToString(data, std::size_t(decoder.Bytes));
    case dtDate: {
      const auto day = static_cast<std::int32_t>(ReadUInt32LE(data));
      return DateOfDateTime(DayNumberToDateTime(day));
    }
    case dtTime: return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ReadUInt32LE(data)) % 86400000);
    case dtTimestamp: return DateTimeToQDateTime(TimestampToDateTime(ReadDoubleLE(data)));
    case dtBoolean: return ReadUInt16LE(data) != 0;
    case dtSmallInt: return static_cast<int>(static_cast<std::int16_t>(ReadUInt16LE(data)));
    case dtWord: return static_cast<int>(ReadUInt16LE(data));
    case dtInteger: return static_cast<int>(static_cast<std::int32_t>(ReadUInt32LE(data)));
    case dtLargeInt: return static_cast<qlonglong>(ReadUInt64LE(data));
    case dtFloat: return ReadDoubleLE(data);
    case dtBCD: return static_cast<double>(BcdToCurrency(ReadBcd(data))) / 10000.0;
    case dtBytes: case dtVarBytes: return QByteArray(reinterpret_cast<const char*>(data), decoder.Bytes);
    default: return QVariant();
  }
}

QVariant EngineValueToVariant(TFieldType type, int size, const std::uint8_t* data) {
  return DecodeEngineValue(EngineValueDecoder(type, size), data);
}

bool VariantToEngineValue(TFieldType type, int size, const QVariant& value, std::uint8_t* data) {
  const TEngineTypeMapping m = EngineTypeOfFieldType(type);
  const int dataSize = FieldDataSize(type, size);
  std::int64_t whole = 0;
  switch (m.Type) {
    case dtString: WriteText(value.toString(), dataSize, data); return true;
    case dtDate: case dtTime: case dtTimestamp: {
      bool ok = false;
      const TDateTime dt = ToDateTime(value, ok);
      if (!ok || !IsValidDateTime(dt)) return false;
      if (m.Type == dtDate) WriteUInt32LE(data, static_cast<std::uint32_t>(DateTimeToDayNumber(dt)));
      if (m.Type == dtTime) WriteUInt32LE(data, static_cast<std::uint32_t>(DateTimeToTimeMSecs(dt)));
      if (m.Type == dtTimestamp) WriteDoubleLE(data, DateTimeToTimestamp(dt));
      return true;
    }
    case dtBoolean:
      if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) whole = 1;
        else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) whole = 0;
        else return false;
      } else if (!ToInt64(value, whole)) {
        return false;
      }
      return WriteWhole(m.Type, whole, data);
    case dtSmallInt: case dtWord: case dtInteger: case dtLargeInt:
      return ToInt64(value, whole) && WriteWhole(m.Type, whole, data);
    case dtFloat: case dtBCD: {
      bool ok = false;
      const double d = value.toDouble(&ok);
      return ok && WriteReal(m.Type, size, d, data);
    }
    case dtBytes: case dtVarBytes: {
      const QByteArray bytes = value.toByteArray();
      std::memset(data, 0, static_cast<std::size_t>(dataSize));
      std::memcpy(data, bytes.constData(), static_cast<std::size_t>(std::min<qsizetype>(bytes.size(), dataSize)));
      return true;
    }
    default: return false;
  }
}

std::optional<bool> WholeToEngineValue(std::uint8_t engineType, int size, std::int64_t value, std::uint8_t* data) {
  switch (engineType) {
    case dtBoolean: case dtSmallInt: case dtWord: case dtInteger: case dtLargeInt:
      return WriteWhole(engineType, value, data);
    case dtFloat: case dtBCD: return WriteReal(engineType, size, static_cast<double>(value), data);
    default: return std::nullopt;
  }
}

std::optional<bool> TextToEngineValue(std::uint8_t engineType, int dataSize, const QString& text,
                                      std::uint8_t* data) {
  if (engineType != dtString) return std::nullopt;
  WriteText(text, dataSize, data);
  return true;
}
