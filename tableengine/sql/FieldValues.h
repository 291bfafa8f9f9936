#pragma once

#include <QString>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "tableengine/sql/FieldTypes.h"

// Conversions between a field's value in the engine's form (little-endian
// numbers, zero-ended UTF-8 text, day numbers, milliseconds, 34-byte BCD)
// and the Qt value the datasets show. Dates and times cross as QDate,
// QTime and QDateTime through the program's day-number conversion.

// The Qt value of the engine bytes of a field of the type and declared size.
QVariant EngineValueToVariant(TFieldType type, int size, const std::uint8_t* data);
// A field type's conversion worked out once for the values of many records:
// DecodeEngineValue(EngineValueDecoder(type, size), data) is
// EngineValueToVariant(type, size, data), and reads at most Bytes bytes.
struct TEngineValueDecoder {
  std::uint8_t EngineType = 0;
  int Bytes = 0;  // FieldDataSize of the type and size
};
TEngineValueDecoder EngineValueDecoder(TFieldType type, int size);
QVariant DecodeEngineValue(const TEngineValueDecoder& decoder, const std::uint8_t* data);
// The zero-ended UTF-8 text of at most limit bytes as a QString.
QString EngineTextToString(const std::uint8_t* data, std::size_t limit);
// Writes the engine bytes (FieldDataSize of them) of a Qt value; false when
// the value does not convert to the type. Text is cut at the field's size
// on a character boundary.
bool VariantToEngineValue(TFieldType type, int size, const QVariant& value, std::uint8_t* data);
// The direct forms of VariantToEngineValue for a whole number and for a
// text, given the field's engine type (EngineTypeOfFieldType(type).Type),
// its declared size and its FieldDataSize: the same bytes and answer as for
// a QVariant holding the value, or nullopt for an engine type that takes
// the value only through the QVariant conversion.
std::optional<bool> WholeToEngineValue(std::uint8_t engineType, int size, std::int64_t value, std::uint8_t* data);
std::optional<bool> TextToEngineValue(std::uint8_t engineType, int dataSize, const QString& text, std::uint8_t* data);
