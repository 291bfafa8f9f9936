// Pairs of keys of the active index between which exactly the records
// satisfying a comparison lie: lowest and highest keys, key successors and
// predecessors, and the range of each comparison operator.

#include <algorithm>
#include <cstring>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/IndexKeys.h"

namespace {

// How a key byte sorts: the direction of its field and whether it belongs to
// a string's value bytes.
struct TKeyByteSide {
  bool Descending = false;
  bool String = false;
};

// Keys compare bytewise in this layer (string bytes included), so the
// lowest and highest contents of a byte are 0x00 and 0xFF for every kind.
constexpr std::uint8_t kLowest = 0x00;
constexpr std::uint8_t kHighest = 0xFF;

}  // namespace

void TDataCursor::LowestKey(std::uint8_t* key) const {
  std::memset(key, 0, fActive.KeyLength);
  PadKeyLow(key, 0);
}

void TDataCursor::HighestKey(std::uint8_t* key) const {
  std::memset(key, 0, fActive.KeyLength);
  PadKeyHigh(key, 0);
}

namespace {

TKeyByteSide SideOfByte(const TIndexInfo& index, std::size_t position) {
  std::size_t first = 0;
  for (int k = 0; k < index.FieldCount; ++k) {
    const TFieldDescriptor& field = *index.Fields[static_cast<std::size_t>(k)];
    const std::size_t width = static_cast<std::size_t>(KeyFieldWidth(field)) + 1;
    if (position < first + width)
      return {index.Descending[static_cast<std::size_t>(k)], field.DataType() == dtString && position > first};
    first += width;
  }
  return {};
}

}  // namespace

// One step of the successor (up) or predecessor (down) at byte i of the
// first length bytes, with carry or borrow into the bytes to its left.
void TDataCursor::StepKeyByte(std::uint8_t* key, std::size_t i, std::size_t length, bool up) const {
  auto endValue = [&](std::size_t at) {
    const bool ascending = !SideOfByte(fActive, at).Descending;
    return (ascending == up) ? kHighest : kLowest;
  };
  while (i > 0 && key[i] == endValue(i)) {
    key[i] = endValue(i) == kHighest ? kLowest : kHighest;
    --i;
  }
  const TKeyByteSide side = SideOfByte(fActive, i);
  const bool increase = side.Descending != up;
  const std::uint8_t limit = increase ? kHighest : kLowest;
  if (key[i] != limit) {
    key[i] = static_cast<std::uint8_t>(increase ? key[i] + 1 : key[i] - 1);
    return;
  }
  // The byte is already at its end: no key of this length lies beyond it.
  if (side.String) {
    if (limit == kHighest) PadKeyHigh(key, length); else PadKeyLow(key, length);
  } else {
    std::memset(key, limit, length);
  }
}

void TDataCursor::KeySuccessor(std::uint8_t* key, const std::uint8_t* reference, std::size_t length,
                               std::uint8_t fieldType) const {
  StepKey(key, reference, length, fieldType, true);
}

void TDataCursor::KeyPredecessor(std::uint8_t* key, const std::uint8_t* reference, std::size_t length,
                                 std::uint8_t fieldType) const {
  StepKey(key, reference, length, fieldType, false);
}

void TDataCursor::StepKey(std::uint8_t* key, const std::uint8_t* reference, std::size_t length,
                          std::uint8_t fieldType, bool up) const {
  if (length == 0) return;
  const bool string = fieldType == dtString;
  const std::size_t at = string ? length - 1 : std::min<std::size_t>(length, fActive.KeyLength - 1u);
  if (!string || fActive.Locale == 0) {
    StepKeyByte(key, at, length, up);
    return;
  }
  // Characters the locale sorts as equal are passed over; bounded because a
  // collation may ignore the stepped byte altogether.
  for (int tries = 0; tries < 256; ++tries) {
    StepKeyByte(key, at, length, up);
    const int order = CompareKeys(key, reference, fActive.KeyLength);
    if (up ? order > 0 : order < 0) return;
  }
}

void TDataCursor::MakeKeyRange(std::uint8_t op, std::uint8_t fieldType, bool keepNulls, bool isNull,
                               std::uint8_t* start, std::uint8_t* end, std::size_t partialLength,
                               std::size_t fullLength) const {
  const std::size_t keyLength = fActive.KeyLength;
  const std::size_t pad = isNull ? 1 : partialLength > 0 ? partialLength + 1 : fullLength + 1;
  const std::size_t step = partialLength > 0 ? partialLength + 1 : fullLength;
  const bool string = fieldType == dtString;
  if (!string && isNull && (op == opGreaterOrEqual || op == opLessOrEqual)) op = opEqual;
  const bool descending = fActive.FieldCount > 0 && fActive.Descending[0];
  if (descending) {
    switch (op) {
      case opGreater: op = opLess; break;
      case opLess: op = opGreater; break;
      case opGreaterOrEqual: op = opLessOrEqual; break;
      case opLessOrEqual: op = opGreaterOrEqual; break;
      case opBetween:
      case opNotBetween: std::swap_ranges(start, start + keyLength, end); break;
      default: break;
    }
  }
  std::vector<std::uint8_t> value(start, start + keyLength);
  switch (op) {
    case opEqual:
    case opNotEqual:
      std::memcpy(end, start, keyLength);
      if (op == opNotEqual && isNull) start[0] = end[0] = 1;
      break;
    case opGreater:
      if (isNull) {
        if (!descending) start[0] = 1;
      } else {
        KeySuccessor(start, value.data(), step, fieldType);
      }
      HighestKey(end);
      break;
    case opLess:
      if (isNull) {
        if (descending) start[0] = 1;
      } else {
        KeyPredecessor(start, value.data(), step, fieldType);
      }
      std::memcpy(end, start, keyLength);
      LowestKey(start);
      break;
    case opGreaterOrEqual: HighestKey(end); break;
    case opLessOrEqual:
      std::memcpy(end, start, keyLength);
      LowestKey(start);
      break;
    default: break;
  }
  const bool ordered = op == opGreater || op == opLess || op == opGreaterOrEqual || op == opLessOrEqual;
  if (ordered && !string && !keepNulls &&
      (op == opGreater || op == opLess || !isNull)) {
    start[0] = 1;
    end[0] = 1;
  }
  PadKeyLow(start, pad);
  PadKeyHigh(end, pad);
}
