/*
 * Carries single values between expression tokens, in-memory result rows and result records in the
 * form of TQueryValue, a NULL flag with raw bytes. The bytes hold no type, so whoever converts,
 * compares or reloads a value must pass the type it was made with. Values leave an evaluated token
 * as a copy, are converted, ordered or turned into hash keys while the rows are worked on, and end
 * either in another token or in a field of the result cursor. String bytes are kept without a
 * terminating zero, which is added back when they are loaded or stored.
 */
#include <algorithm>
#include <cstring>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/QueryClauses.h"
#include "tableengine/sql/QueryRows.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/OSLocale.h"
#include "tableengine/storage/ValueConversions.h"

namespace {

template <class T>
int Order(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

std::int64_t SignedOf(std::uint8_t type, const std::string& bytes) {
  // The zeroed buffer lets values shorter than 8 bytes be read at any width. The type decides the
  // sign: bytes FF FF give -1 for dtSmallInt but 65535 for dtWord.
  std::uint8_t b[8] = {};
  std::memcpy(b, bytes.data(), std::min<std::size_t>(bytes.size(), 8));
  switch (type) {
    case dtSmallInt: return static_cast<std::int16_t>(ReadUInt16LE(b));
    case dtWord:
    case dtBoolean: return ReadUInt16LE(b);
    case dtLargeInt: return static_cast<std::int64_t>(ReadUInt64LE(b));
    default: return static_cast<std::int32_t>(ReadUInt32LE(b));
  }
}

double DoubleOf(const std::string& bytes) {
  std::uint8_t b[8] = {};
  std::memcpy(b, bytes.data(), std::min<std::size_t>(bytes.size(), 8));
  return ReadDoubleLE(b);
}

}  // namespace

TQueryValue QueryValueOfToken(const TExpToken& token) {
  TQueryValue value;
  value.Null = token.IsNull || !token.Value;
  if (value.Null) return value;
  if (token.DataType == dtString) {
    value.Bytes = token.StringValue();
  } else if (token.GetEvalDataType() == dtBlob) {
    const TExpEvalValue view = token.GetEvalValue();
    value.Bytes.assign(reinterpret_cast<const char*>(view.Data), view.Length);
  } else {
    value.Bytes.assign(reinterpret_cast<const char*>(token.Value), static_cast<std::size_t>(std::max(0, token.DataSize)));
  }
  return value;
}

void LoadTypedValue(TExpToken& token, std::uint8_t type, std::uint8_t subType, std::int32_t size, std::uint8_t scale,
                    const TQueryValue& value) {
  token.DataType = type;
  token.SubType = subType;
  token.Scale = scale;
  // Leaves room for a terminating zero after the bytes and for at least 8 bytes: a 4-byte integer
  // gets max(4, 5, 8) = 8. The whole room is cleared before DataSize is set to the column's size,
  // so a short value is followed by zeros.
  const std::int32_t needed = std::max<std::int32_t>(
      {size, static_cast<std::int32_t>(value.Bytes.size()) + 1, 8});
  token.SetDataSize(needed);
  std::memset(token.Value, 0, static_cast<std::size_t>(needed));
  token.SetDataSize(size);
  token.IsNull = value.Null;
  if (value.Null) return;
  std::memcpy(token.Value, value.Bytes.data(), value.Bytes.size());
  // A string's DataSize follows its actual length with the terminator, not the column's width:
  // "abc" gives 4.
  if (type == dtString) token.SetDataSize(static_cast<std::int32_t>(value.Bytes.size()) + 1);
}

void LoadQueryValue(TExpToken& token, const TResultField& column, const TQueryValue& value) {
  LoadTypedValue(token, column.DataType, column.SubType, column.Size, column.Scale, value);
}

bool ConvertQueryValue(TQueryValue& value, std::uint8_t fromType, std::int32_t fromSize, std::uint8_t fromScale,
                       std::uint8_t toType, std::int32_t toSize, std::uint8_t toScale) {
  // NULL fits every type. Other values of equal type and scale need no work, except strings, which
  // may have to be cut.
  if (value.Null || (fromType == toType && fromScale == toScale && toType != dtString)) return true;
  if (fromType == toType && toType == dtString) {
    // toSize counts the terminator, so 11 keeps at most 10 bytes; 0 sets no limit.
    if (toSize > 0 && value.Bytes.size() > static_cast<std::size_t>(toSize - 1)) value.Bytes.resize(toSize - 1);
    return true;
  }
  // A BLOB pairs only with a string or another BLOB, and the bytes stay as they are.
  if (fromType == dtBlob || toType == dtBlob) return (fromType == dtBlob || fromType == dtString) &&
                                                    (toType == dtBlob || toType == dtString);
  // The conversion runs in place, so the buffer must hold both the old and the new form, plus a
  // spare zero. An integer of 4 bytes going to a string of size 11 gets max(4, 11, 8, 5) + 1 = 12.
  const std::size_t room = static_cast<std::size_t>(std::max({fromSize, toSize, 8, 
      static_cast<std::int32_t>(value.Bytes.size()) + 1})) + 1;
  std::vector<std::uint8_t> buffer(room, 0);
  std::memcpy(buffer.data(), value.Bytes.data(), value.Bytes.size());
  if (!ConvertFieldValue(fromType, fromSize, fromScale, toType, toSize, toScale, buffer.data())) return false;
  if (toType == dtString) {
    value.Bytes.assign(reinterpret_cast<const char*>(buffer.data()));
    if (toSize > 0 && value.Bytes.size() > static_cast<std::size_t>(toSize - 1)) value.Bytes.resize(toSize - 1);
  } else {
    value.Bytes.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(toSize));
  }
  return true;
}

int CompareQueryValues(std::uint8_t type, std::uint32_t locale, bool caseInsensitive, const TQueryValue& a,
                       const TQueryValue& b) {
  // NULL sorts below every value and equals another NULL, which suits sorting but is not SQL
  // equality.
  if (a.Null || b.Null) return a.Null == b.Null ? 0 : a.Null ? -1 : 1;
  switch (type) {
    case dtString:
    case dtBlob:
      return CompareLocaleStrings(locale, a.Bytes.c_str(), b.Bytes.c_str(), 0, caseInsensitive);
    case dtFloat:
    case dtTimestamp:
      return Order(DoubleOf(a.Bytes), DoubleOf(b.Bytes));
    case dtBCD: {
      std::vector<std::uint8_t> x(a.Bytes.begin(), a.Bytes.end()), y(b.Bytes.begin(), b.Bytes.end());
      x.resize(kBcdSize);
      y.resize(kBcdSize);
      return Order(ValueAsFloat(dtBCD, x.data()), ValueAsFloat(dtBCD, y.data()));
    }
    case dtBytes:
    case dtVarBytes: {
      const int order = std::memcmp(a.Bytes.data(), b.Bytes.data(), std::min(a.Bytes.size(), b.Bytes.size()));
      // With an equal common part the shorter value comes first: 01 02 sorts before 01 02 00.
      return order != 0 ? (order < 0 ? -1 : 1) : Order(a.Bytes.size(), b.Bytes.size());
    }
    default:
      return Order(SignedOf(type, a.Bytes), SignedOf(type, b.Bytes));
  }
}

// The marker byte keeps NULL apart from an empty string, and the length keeps neighbouring columns
// apart: "ab","c" and "a","bc" give different keys. Keys match byte for byte, so values must share
// type and size before their keys are compared.
void AppendValueKey(std::string& key, const TQueryValue& value) {
  key.push_back(value.Null ? '\0' : '\1');
  if (value.Null) return;
  const auto length = static_cast<std::uint32_t>(value.Bytes.size());
  char bytes[4];
  std::memcpy(bytes, &length, 4);
  key.append(bytes, 4);
  key.append(value.Bytes);
}

// Writes one value into the field of a result record.
void StoreQueryValue(TDataCursor& cursor, int number, std::uint8_t* record, const TQueryValue& value, bool emptyBlob) {
  const TFieldDescriptor& field = cursor.GetFieldDesc(number);
  // With emptyBlob set, a NULL for a BLOB field goes on to the BLOB branch and is stored as an
  // empty BLOB instead of NULL.
  if (value.Null && !(emptyBlob && field.DataType() == dtBlob)) {
    cursor.SetFieldValue(number, record, nullptr);
    return;
  }
  if (field.DataType() == dtBlob) {
    cursor.OpenBlob(number, record, true, TDataCursor::kBlobReadWrite);
    // Dropping the old contents first keeps the tail of a longer BLOB from surviving behind a
    // shorter one.
    cursor.TruncateBlob(number, record, 0);
    if (!value.Bytes.empty())
      cursor.WriteBlobData(number, record, static_cast<std::uint32_t>(value.Bytes.size()),
                           reinterpret_cast<const std::uint8_t*>(value.Bytes.data()), 0);
    return;
  }
  // The value zero-padded to the field's size; most fit in place, without
  // an allocation per stored value.
  const std::size_t size = std::max<std::size_t>(field.StoredSize(), value.Bytes.size()) + 1;
  std::uint8_t inPlace[256];
  std::vector<std::uint8_t> large;
  std::uint8_t* bytes = inPlace;
  if (size > sizeof inPlace) {
    large.resize(size);
    bytes = large.data();
  }
  std::size_t length = value.Bytes.size();
  // Keeps the last byte of the field for the terminator, which the zero fill below supplies.
  if (field.DataType() == dtString) length = std::min<std::size_t>(length, field.StoredSize() - 1u);
  std::memcpy(bytes, value.Bytes.data(), length);
  std::memset(bytes + length, 0, size - length);
  cursor.SetFieldValue(number, record, bytes);
}

