/*
 * Turns stored field values into index key bytes, and some of them back. Numbers are written with
 * the high byte first and their sign adjusted, so that comparing keys byte by byte gives the order
 * of the values. EncodeKeyValue picks the form by data type, and KeyFieldWidth tells how much room
 * the target needs. DecodeKeyValue reverses only the integer-like forms and answers false for the
 * rest.
 */
#include "tableengine/storage/IndexKeys.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/OSLocale.h"

namespace {

void PutBigEndian(std::uint64_t value, int width, std::uint8_t* target) {
  for (int i = width - 1; i >= 0; --i) {
    target[i] = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

std::uint64_t GetBigEndian(const std::uint8_t* source, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | source[i];
  return value;
}

constexpr std::int16_t kRecordIDNumber = -1;
constexpr std::int16_t kRecordHashNumber = -2;

}  // namespace

// Flipping the sign bit puts negative values first: -1 becomes 7F FF FF FF, 0 becomes 80 00 00 00
// and 1 becomes 80 00 00 01.
void EncodeInt32Key(std::int32_t value, std::uint8_t* target) {
  PutBigEndian(static_cast<std::uint32_t>(value) ^ 0x80000000u, 4, target);
}

void EncodeSmallIntKey(std::int16_t value, std::uint8_t* target) {
  PutBigEndian(static_cast<std::uint16_t>(value) ^ 0x8000u, 2, target);
}

void EncodeWordKey(std::uint16_t value, std::uint8_t* target) { PutBigEndian(value, 2, target); }

void EncodeInt64Key(std::int64_t value, std::uint8_t* target) {
  PutBigEndian(static_cast<std::uint64_t>(value) ^ 0x8000000000000000ull, 8, target);
}

void EncodeLargeIntKey(std::int64_t value, std::uint8_t* target) { EncodeInt64Key(value, target); }

void EncodeFloatKey(double value, std::uint8_t* target) {
  if (value == 0.0) value = 0.0;  // negative zero keys as zero
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // A negative value has all bits inverted, so that a larger magnitude sorts lower; other values
  // only get the top bit set. Thus -1.0 starts with 40 0F and 1.0 with BF F0.
  PutBigEndian(value < 0.0 ? ~bits : bits | 0x8000000000000000ull, 8, target);
}

// The system fields are told by number before the type is looked at. A BCD value is keyed as a
// 64-bit integer, so its width is 8 whatever its stored size.
int KeyFieldWidth(const TFieldDescriptor& field) {
  const auto number = static_cast<std::int16_t>(field.FieldNumber());
  if (number == kRecordIDNumber) return 4;
  if (number == kRecordHashNumber) return 16;
  if (field.DataType() == dtBCD) return 8;
  return field.StoredSize();
}

void EncodeKeyValue(const TFieldDescriptor& field, const std::uint8_t* value, bool caseInsensitive,
                    std::uint32_t locale, std::uint8_t* target) {
  const int width = KeyFieldWidth(field);
  switch (field.DataType()) {
    case dtString: {
      // Zeroing the full width keeps bytes behind the terminator out of the key, so equal strings
      // get equal keys and "ab" sorts before "abc".
      std::memset(target, 0, static_cast<std::size_t>(width));
      // A string that fills its field has no terminator, and then the whole stored size is taken.
      const auto* end = static_cast<const std::uint8_t*>(std::memchr(value, 0, field.StoredSize()));
      std::string text(reinterpret_cast<const char*>(value),
                       end ? static_cast<std::size_t>(end - value) : field.StoredSize());
      if (caseInsensitive) LocaleUpperCase(locale, text);
      std::memcpy(target, text.data(), std::min<std::size_t>(text.size(), static_cast<std::size_t>(width)));
      return;
    }
    case dtDate:
    case dtInteger:
    case dtTime:
      EncodeInt32Key(static_cast<std::int32_t>(ReadUInt32LE(value)), target);
      return;
    case dtSmallInt:
      EncodeSmallIntKey(static_cast<std::int16_t>(ReadUInt16LE(value)), target);
      return;
    case dtBoolean:
    case dtWord:
      EncodeWordKey(ReadUInt16LE(value), target);
      return;
    case dtLargeInt:
      EncodeLargeIntKey(static_cast<std::int64_t>(ReadUInt64LE(value)), target);
      return;
    case dtBCD:
      EncodeInt64Key(BcdToCurrency(ReadBcd(value)), target);
      return;
    case dtFloat:
    case dtTimestamp:
      EncodeFloatKey(ReadDoubleLE(value), target);
      return;
    default:
      std::memcpy(target, value, static_cast<std::size_t>(width));
      return;
  }
}

// On false the value is left untouched, since each refusal comes before the write.
bool DecodeKeyValue(const TFieldDescriptor& field, const std::uint8_t* key, std::uint8_t* value) {
  if (static_cast<std::int16_t>(field.FieldNumber()) < 0) return false;
  switch (field.DataType()) {
    case dtDate:
    case dtInteger:
    case dtTime:
      if (field.StoredSize() != 4) return false;
      // The same mask undoes the flip: 80 00 00 05 gives 5 again.
      WriteUInt32LE(value, static_cast<std::uint32_t>(GetBigEndian(key, 4)) ^ 0x80000000u);
      return true;
    case dtSmallInt:
      if (field.StoredSize() != 2) return false;
      WriteUInt16LE(value, static_cast<std::uint16_t>(GetBigEndian(key, 2) ^ 0x8000u));
      return true;
    case dtBoolean:
    case dtWord:
      if (field.StoredSize() != 2) return false;
      WriteUInt16LE(value, static_cast<std::uint16_t>(GetBigEndian(key, 2)));
      return true;
    case dtLargeInt:
      if (field.StoredSize() != 8) return false;
      WriteUInt64LE(value, GetBigEndian(key, 8) ^ 0x8000000000000000ull);
      return true;
    // A string key may have been upper-cased, so its stored text cannot be recovered from it.
    default:
      return false;
  }
}
