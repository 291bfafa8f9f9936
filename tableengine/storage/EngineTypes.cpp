#include "tableengine/storage/EngineTypes.h"

#include <cstring>
#include <limits>

bool IsValidFieldType(std::uint8_t type) {
  switch (type) {
    case dtString: case dtDate: case dtBlob: case dtBoolean: case dtSmallInt: case dtInteger:
    case dtFloat: case dtBCD: case dtBytes: case dtTime: case dtTimestamp: case dtWord:
    case dtVarBytes: case dtLargeInt:
      return true;
    default:
      return false;
  }
}

bool IsValidDeclaredLength(std::uint8_t type, std::uint8_t subType, int length) {
  switch (type) {
    case dtString:
      if (subType == stWideChar) return length >= 1 && length <= kMaxWideStringLength;
      return length >= 1 && length <= kMaxStringLength;
    case dtBytes:
    case dtVarBytes:
      return length >= 1 && length <= kMaxBytesLength;
    default:
      return IsValidFieldType(type) && length == 0;
  }
}

namespace {

int FixedSize(std::uint8_t type) {
  switch (type) {
    case dtDate: case dtInteger: case dtTime: return 4;
    case dtBlob: case dtFloat: case dtTimestamp: case dtLargeInt: return 8;
    case dtBoolean: case dtSmallInt: case dtWord: return 2;
    case dtBCD: return kBcdSize;
    default: return 0;
  }
}

}  // namespace

int StoredFieldSize(std::uint8_t type, std::uint8_t subType, int declaredLength) {
  switch (type) {
    case dtString: return subType == stWideChar ? 2 * declaredLength + 1 : declaredLength + 1;
    case dtBytes: case dtVarBytes: return declaredLength;
    default: return FixedSize(type);
  }
}

int ExpressionValueSize(std::uint8_t type, std::uint8_t subType, int declaredLength) {
  switch (type) {
    case dtString: return subType == stGuid ? kGuidTextSize : declaredLength + 1;
    case dtBytes: case dtVarBytes: return declaredLength;
    default: return FixedSize(type);
  }
}

std::string EngineTypeName(std::uint8_t type, std::uint8_t subType) {
  switch (type) {
    case dtString:
      if (subType == stFixedChar) return "FixedChar";
      if (subType == stGuid) return "GUID";
      return "String";
    case dtDate: return "Date";
    case dtBlob:
      if (subType == stMemo) return "Memo";
      if (subType == stGraphic) return "Graphic";
      return "BLOB";
    case dtBoolean: return "Boolean";
    case dtSmallInt: return "SmallInt";
    case dtInteger: return subType == stAutoInc ? "AutoInc" : "Integer";
    case dtFloat: return subType == stCurrency ? "Currency" : "Float";
    case dtBCD: return "BCD";
    case dtBytes: return "Bytes";
    case dtTime: return "Time";
    case dtTimestamp: return "Timestamp";
    case dtWord: return "Word";
    case dtVarBytes: return "VarBytes";
    case dtLargeInt: return "LargeInt";
    default: return {};
  }
}

double ReadDoubleLE(const void* source) {
  std::uint64_t bits = ReadUInt64LE(source);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void WriteDoubleLE(void* target, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  WriteUInt64LE(target, bits);
}

namespace {

int BcdDigit(const TEngineBcd& bcd, int index) {
  std::uint8_t b = bcd.Fraction[index / 2];
  return index % 2 == 0 ? b >> 4 : b & 0x0F;
}

TEngineCurrency ClampToCurrency(__int128 value) {
  constexpr __int128 kMax = std::numeric_limits<std::int64_t>::max();
  constexpr __int128 kMin = std::numeric_limits<std::int64_t>::min();
  if (value > kMax) return std::numeric_limits<std::int64_t>::max();
  if (value < kMin) return std::numeric_limits<std::int64_t>::min();
  return static_cast<TEngineCurrency>(value);
}

}  // namespace

TEngineCurrency BcdToCurrency(const TEngineBcd& bcd) {
  int precision = bcd.Precision > 64 ? 64 : bcd.Precision;
  if (precision == 0) return 0;
  int places = bcd.SignSpecialPlaces & 0x3F;
  if (places > precision) places = precision;
  bool negative = (bcd.SignSpecialPlaces & 0x80) != 0;
  // The whole part and at most four decimals are taken; the fifth decimal and
  // the rest decide the rounding.
  int kept = precision - places + (places < 4 ? places : 4);
  __int128 value = 0;
  for (int i = 0; i < kept; ++i) {
    value = value * 10 + BcdDigit(bcd, i);
    if (value > (__int128(1) << 100)) value = __int128(1) << 100;  // far past any currency
  }
  for (int i = places; i < 4; ++i) value *= 10;
  if (places > 4) {
    int fifth = BcdDigit(bcd, kept);
    bool restNonZero = false;
    for (int i = kept + 1; i < precision; ++i) restNonZero = restNonZero || BcdDigit(bcd, i) != 0;
    if (fifth > 5 || (fifth == 5 && restNonZero)) ++value;
  }
  return ClampToCurrency(negative ? -value : value);
}

TEngineBcd CurrencyToBcd(TEngineCurrency value, int places) {
  if (places < 0) places = 0;
  if (places > 4) places = 4;
  TEngineBcd bcd;
  bcd.Precision = 32;
  bool negative = value < 0;
  unsigned __int128 magnitude = negative ? (unsigned __int128)(-(__int128)value) : value;
  for (int i = places; i < 4; ++i) magnitude /= 10;
  if (magnitude == 0) negative = false;
  for (int i = 31; i >= 0 && magnitude != 0; --i) {
    int digit = int(magnitude % 10);
    magnitude /= 10;
    if (i % 2 == 0)
      bcd.Fraction[i / 2] |= std::uint8_t(digit << 4);
    else
      bcd.Fraction[i / 2] |= std::uint8_t(digit);
  }
  bcd.SignSpecialPlaces = std::uint8_t(places | (negative ? 0x80 : 0));
  return bcd;
}

void WriteBcd(void* target, const TEngineBcd& bcd) {
  auto p = static_cast<std::uint8_t*>(target);
  p[0] = bcd.Precision;
  p[1] = bcd.SignSpecialPlaces;
  std::memcpy(p + 2, bcd.Fraction.data(), bcd.Fraction.size());
}

TEngineBcd ReadBcd(const void* source) {
  auto p = static_cast<const std::uint8_t*>(source);
  TEngineBcd bcd;
  bcd.Precision = p[0];
  bcd.SignSpecialPlaces = p[1];
  std::memcpy(bcd.Fraction.data(), p + 2, bcd.Fraction.size());
  return bcd;
}
