#pragma once

#include <array>
#include <cstdint>
#include <string>

// Type codes of every value the engine stores, indexes or evaluates.
enum TEngineDataType : std::uint8_t {
  dtUnknown = 0,  // not yet known: an untyped NULL or an unresolved token
  dtString = 1,
  dtDate = 2,
  dtBlob = 3,
  dtBoolean = 4,
  dtSmallInt = 5,
  dtInteger = 6,
  dtFloat = 7,
  dtBCD = 8,
  dtBytes = 9,
  dtTime = 10,
  dtTimestamp = 11,
  dtWord = 12,
  dtVarBytes = 15,
  dtLargeInt = 18,
};

// Subtypes refining a type code.
enum TEngineSubType : std::uint8_t {
  stNone = 0,
  stCurrency = 21,      // dtFloat
  stMemo = 22,          // dtBlob
  stGraphic = 26,       // dtBlob
  stAutoInc = 29,       // dtInteger
  stFixedChar = 31,     // dtString
  stWideChar = 32,      // dtString
  stGuid = 50,          // dtString
  stRecordHash = 100,   // dtBytes: the RecordHash pseudo-field
};

// Fixed-point currency: the value times 10,000 (four implied decimals).
using TEngineCurrency = std::int64_t;

// The 34-byte packed-decimal record of a dtBCD value.
struct TEngineBcd {
  std::uint8_t Precision = 0;       // number of digits
  std::uint8_t SignSpecialPlaces = 0;  // bits 0-5 decimal places, bit 7 negative
  std::array<std::uint8_t, 32> Fraction{};  // two digits a byte, high nibble first
};
static_assert(sizeof(TEngineBcd) == 34);

constexpr int kBcdSize = 34;
constexpr int kGuidTextSize = 39;  // 38 characters and the terminator
constexpr int kMaxStringLength = 512;
constexpr int kMaxWideStringLength = 256;
constexpr int kMaxBytesLength = 512;

// True for a type code that may occur in a table file.
bool IsValidFieldType(std::uint8_t type);
// True for a declared length allowed for the type and subtype (1-512 for
// strings, 1-256 for WIDECHAR, 1-512 for bytes, 0 for every other type).
bool IsValidDeclaredLength(std::uint8_t type, std::uint8_t subType, int length);
// Bytes a field of the type takes in a record; 0 for an unknown type.
int StoredFieldSize(std::uint8_t type, std::uint8_t subType, int declaredLength);
// Bytes of an expression value of the type; 0 for an unknown type.
int ExpressionValueSize(std::uint8_t type, std::uint8_t subType, int declaredLength);
// The type name the engine's messages use ("String", "FixedChar", "Memo", ...);
// empty for an unknown code.
std::string EngineTypeName(std::uint8_t type, std::uint8_t subType);

// Maps a boolean word below 2 to itself and every other word to 1.
constexpr std::uint16_t NormalizeBoolean(std::uint16_t value) { return value < 2 ? value : 1; }

// Reads and writes of little-endian values in record buffers (inline: the
// index and record code calls them per entry and field).
inline std::uint16_t ReadUInt16LE(const void* source) {
  auto p = static_cast<const std::uint8_t*>(source);
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t ReadUInt32LE(const void* source) {
  auto p = static_cast<const std::uint8_t*>(source);
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
inline std::uint64_t ReadUInt64LE(const void* source) {
  auto p = static_cast<const std::uint8_t*>(source);
  return std::uint64_t(ReadUInt32LE(p)) | (std::uint64_t(ReadUInt32LE(p + 4)) << 32);
}
double ReadDoubleLE(const void* source);
inline void WriteUInt16LE(void* target, std::uint16_t value) {
  auto p = static_cast<std::uint8_t*>(target);
  p[0] = std::uint8_t(value);
  p[1] = std::uint8_t(value >> 8);
}
inline void WriteUInt32LE(void* target, std::uint32_t value) {
  auto p = static_cast<std::uint8_t*>(target);
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(value >> (8 * i));
}
inline void WriteUInt64LE(void* target, std::uint64_t value) {
  auto p = static_cast<std::uint8_t*>(target);
  for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(value >> (8 * i));
}
void WriteDoubleLE(void* target, double value);

// The currency value of a BCD record, more than four decimals rounded on the
// magnitude (up when the rest is above half); 0 when the precision is 0.
TEngineCurrency BcdToCurrency(const TEngineBcd& bcd);
// A BCD record of precision 32 with the given places (0-4) holding the value;
// the value's digits past those places are cut.
TEngineBcd CurrencyToBcd(TEngineCurrency value, int places);
// The 34 bytes of a BCD record as stored, and back.
void WriteBcd(void* target, const TEngineBcd& bcd);
TEngineBcd ReadBcd(const void* source);
