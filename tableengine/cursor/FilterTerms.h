#pragma once

#include <cstdint>
#include <vector>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"

// Keys of the active index, start <= key <= end.
struct TKeyRangePair {
  std::vector<std::uint8_t> Start;
  std::vector<std::uint8_t> End;
};

// The records of a condition: those in any range of Union and in none of
// Minus; with Complement every live record but those; with None no record.
struct TConditionRanges {
  std::vector<TKeyRangePair> Union;
  std::vector<TKeyRangePair> Minus;
  bool Complement = false;
  bool None = false;
};

// How the filter optimiser reads the nodes of an expression tree.
namespace filterterms {

inline bool IsComparison(const TExpToken& t) {
  return (t.Kind == tkBinaryOperator || t.Kind == tkCompareOperator) && t.Code >= opEqual &&
         t.Code <= opLessOrEqual && t.Left && t.Right;
}

// A comparison prepared as a string match (prefix or case-insensitive).
inline bool IsStringMatch(const TExpToken& t) { return t.Kind == tkCompareOperator && IsComparison(t); }

inline bool IsLogical(const TExpToken& t, std::uint8_t code) {
  return t.Kind == tkBinaryOperator && t.Code == code && t.Left && t.Right;
}

inline bool IsUnary(const TExpToken& t, std::uint8_t code) { return t.Kind == tkUnaryOperator && t.Code == code; }

inline bool IsPredicate(const TExpToken& t, std::uint8_t code) {
  return t.Kind == tkExtendedOperator && t.Code == code;
}

inline bool IsConstant(const TExpToken* t) { return t && t->Kind == tkConstantValue; }

// The column a side tests: the column itself, or the column inside UPPER or
// LOWER when the comparison is case-insensitive (then caseInsensitive is
// set); none for any other side.
inline const TExpToken* TestedColumn(const TExpToken* side, bool comparisonIgnoresCase, bool& caseInsensitive) {
  caseInsensitive = false;
  if (!side) return nullptr;
  if (side->Kind == tkColumnName) return side;
  if (side->Kind == tkFunctionName && (side->Code == fnUpper || side->Code == fnLower) && comparisonIgnoresCase) {
    const TExpToken* inner = side->GetArgument(0);
    if (inner && inner->Kind == tkColumnName) {
      caseInsensitive = true;
      return inner;
    }
  }
  return nullptr;
}

// TEXTSEARCH(text IN column) compared = TRUE: the only form the full-text
// index answers.
inline bool IsTextSearchMatch(const TExpToken& t) {
  if (!IsComparison(t) || t.Code != opEqual) return false;
  const TExpToken* call = t.Left;
  const TExpToken* value = t.Right;
  if (call->Kind != tkFunctionName || call->Code != fnTextSearch || !IsConstant(value) || value->IsNull ||
      value->DataType != dtBoolean || !value->Value || (value->Value[0] == 0 && value->Value[1] == 0))
    return false;
  const TExpToken* search = call->GetArgument(0);
  const TExpToken* column = call->GetArgument(1);
  return IsConstant(search) && column && column->Kind == tkColumnName;
}

}  // namespace filterterms
