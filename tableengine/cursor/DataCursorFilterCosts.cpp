// Filter optimisation, first half: which conditions of a filter expression
// an index answers, what they are expected to yield and cost, and the
// cheapest term of every AND chain put first.

#include <algorithm>
#include <cstring>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/FilterTerms.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/IndexFile.h"
#include "tableengine/storage/IndexKeys.h"

using namespace filterterms;

// Rates each node of a filter tree by how far an index can answer it: level 0 is record by record,
// 1 is an index plus record reads, 2 is the index alone. EstimateNode works from the leaves up,
// makes the index for a term active, has ConditionRanges turn the condition into key ranges and
// counts their keys for the cost. The range code reads fActive, so the index must be chosen before
// it runs. Level, count and cost are stored in the nodes, where ReorderAndTerms and
// EvaluateOptimized read them, so the estimate comes first.
std::uint8_t TDataCursor::CombineAndLevels(std::uint8_t a, std::uint8_t b) {
  if (a == 2 && b == 2) return 2;
  // One indexed side already narrows the candidates of an AND, so 2 and 0 give 1.
  return (a == 0 && b == 0) ? 0 : 1;
}

// A side without an index spoils the whole OR, since its matches can lie in any record: 2 and 0
// give 0 here, where an AND gives 1.
std::uint8_t TDataCursor::CombineOrLevels(std::uint8_t a, std::uint8_t b) {
  if (a == 0 || b == 0) return 0;
  return (a == 2 && b == 2) ? 2 : 1;
}

// Column numbers count from 1 within the cursor's fields, and the result is the field number in
// the table. 0 stands for out of range or calculated, and ChooseIndexForColumn refuses it.
int TDataCursor::TableFieldOfColumn(const TExpToken& column) const {
  if (column.FieldNumber == 0 || column.FieldNumber > fFields.size()) return 0;
  const TFieldDescriptor& field = fFields[column.FieldNumber - 1u];
  return field.Calculated() ? 0 : field.FieldNumber();
}

// Takes the index with the shortest key among those whose first key field is the column; on a tie
// the lower slot stays. Success replaces fActive, so callers that still need their own index must
// guard it.
bool TDataCursor::ChooseIndexForColumn(int fieldNumber, bool caseInsensitive) {
  if (fieldNumber <= 0) return false;
  int best = -1;
  std::uint16_t bestLength = 0;
  // The bound is inclusive because slot 0 comes on top of the secondary indexes.
  for (int slot = 0; slot <= GetSecondaryIndexCount(); ++slot) {
    const TIndexDescriptor& descriptor = IndexFile().GetIndexDescriptor(slot);
    if (descriptor.KeyField(1) != fieldNumber) continue;
    const TFieldDescriptor* field = DataFile().FindFieldByNumber(static_cast<std::int16_t>(fieldNumber));
    if (!field) continue;
    // Case handling has to agree for text only; for other types the index's case flag is ignored.
    if (field->DataType() == dtString && descriptor.CaseInsensitive() != caseInsensitive) continue;
    if (best < 0 || descriptor.KeySize() < bestLength) {
      best = slot;
      bestLength = descriptor.KeySize();
    }
  }
  if (best < 0) return false;
  fActive = LoadIndexInfo(static_cast<std::uint8_t>(best));
  return fActive.FieldCount > 0;
}

// The constant in key form for the active index's first field. False when
// the index cannot stand in for the comparison: another type, or a text the
// field cannot hold (a key would cut it and match longer values).
bool TDataCursor::ConstantKey(const TExpToken* constant, bool ordered, std::vector<std::uint8_t>& key, bool& isNull,
                              std::size_t& partial) const {
  const TFieldDescriptor& field = *fActive.Fields[0];
  const auto width = static_cast<std::size_t>(KeyFieldWidth(field));
  // Byte 0 of a key part is a flag, 1 for a value, and the encoded value starts at byte 1. The
  // zero fill leaves the flag at 0 for a NULL.
  key.assign(TIndexInfo::kMaxKeyLength, 0);
  isNull = !constant || constant->IsNull;
  if (isNull) return true;
  if (field.DataType() == dtString) {
    if (constant->DataType != dtString) return false;
    const std::string text = constant->StringValue();
    // A text as long as the width is refused too: with a width of 11, 10 characters pass and 11 do
    // not.
    if (text.size() >= width) return false;
    // A NULL text sorts and compares as the empty text in an ordered comparison.
    if (text.empty() && ordered) {
      isNull = true;
      return true;
    }
    std::vector<std::uint8_t> value(width + 1, 0);
    std::memcpy(value.data(), text.data(), text.size());
    EncodeKeyValue(field, value.data(), fActive.CaseInsensitive, fLocale, key.data() + 1);
    // Encoding can change the length, so the limit is checked again on the encoded bytes. A
    // nonzero partial leaves as that encoded length, because ranges are cut in key bytes, not in
    // characters.
    const std::size_t encoded = strnlen(reinterpret_cast<const char*>(key.data() + 1), width);
    if (encoded >= width) return false;
    if (partial > 0) partial = encoded;
  } else {
    if (constant->DataType != field.DataType() || !constant->Value) return false;
    std::vector<std::uint8_t> value(std::max<std::size_t>(field.StoredSize(), 8) + 8, 0);
    // The copy is bounded by the field's stored size, and a negative DataSize copies nothing; the
    // rest of the buffer stays zero.
    std::memcpy(value.data(), constant->Value,
                std::min<std::size_t>(static_cast<std::size_t>(std::max(constant->DataSize, 0)), field.StoredSize()));
    EncodeKeyValue(field, value.data(), fActive.CaseInsensitive, fLocale, key.data() + 1);
    partial = 0;
  }
  key[0] = 1;
  return true;
}

// The result reads as the Union ranges less the Minus ranges, then inverted if Complement is set.
// False means the index cannot answer and the caller must test records; true with None set means
// that nothing matches.
bool TDataCursor::ConditionRanges(std::uint8_t op, const TExpToken* constant, const TExpToken* upper,
                                  std::size_t partial, TConditionRanges& ranges) const {
  ranges = {};
  if (fActive.FieldCount == 0 || fActive.Slot == kTextIndexSlot) return false;
  const TFieldDescriptor& field = *fActive.Fields[0];
  const std::uint8_t type = field.DataType();
  const bool string = type == dtString;
  const auto width = static_cast<std::size_t>(KeyFieldWidth(field));
  // Ranges of a locale's collation cannot be stepped by bytes: > and < go
  // as >= and <= less the equal keys there.
  const bool collated = string && fActive.Locale != 0;
  const bool ordered = op >= opGreater && op <= opLessOrEqual;
  auto range = [&](std::uint8_t rangeOp, const std::vector<std::uint8_t>& value, bool keepNulls, bool isNull,
                   std::size_t length) {
    TKeyRangePair pair{value, std::vector<std::uint8_t>(TIndexInfo::kMaxKeyLength, 0)};
    MakeKeyRange(rangeOp, type, keepNulls, isNull, pair.Start.data(), pair.End.data(), length, width);
    return pair;
  };
  if (op == opBetween || op == opNotBetween) {
    std::vector<std::uint8_t> low, high;
    bool lowNull = false, highNull = false;
    std::size_t none = 0;
    // Both bounds are converted as ordered comparisons, so an empty text bound is treated as NULL.
    if (!ConstantKey(constant, true, low, lowNull, none) || !ConstantKey(upper, true, high, highNull, none))
      return false;
    if (!string && (lowNull || highNull)) {
      // Exactly one NULL bound matches nothing; other NULL forms go record by record.
      if (op == opBetween && lowNull != highNull) {
        ranges.None = true;
        return true;
      }
      return false;
    }
    if (op == opNotBetween) {
      if (collated || lowNull || highNull) {
        // No return here: the code below builds the BETWEEN range, and the flag inverts it
        // afterwards.
        ranges.Complement = true;
      } else {
        // NOT BETWEEN 10 AND 20 becomes the two ranges below 10 and above 20.
        ranges.Union.push_back(range(opLess, low, true, false, 0));
        ranges.Union.push_back(range(opGreater, high, true, false, 0));
        return true;
      }
    }
    TKeyRangePair pair{low, high};
    // A descending index holds the high values first, so the upper bound starts the range. The
    // NULL flags in the two padding calls have to switch sides with it.
    if (fActive.Descending[0]) std::swap(pair.Start, pair.End);
    // The length is 1 for a NULL bound, just its flag byte, and width + 1 for a value, flag byte
    // included.
    PadKeyLow(pair.Start.data(), (fActive.Descending[0] ? highNull : lowNull) ? 1 : width + 1);
    PadKeyHigh(pair.End.data(), (fActive.Descending[0] ? lowNull : highNull) ? 1 : width + 1);
    ranges.Union.push_back(std::move(pair));
    return true;
  }
  std::vector<std::uint8_t> value;
  bool isNull = false;
  if (!ConstantKey(constant, ordered, value, isNull, partial)) return false;
  // Nothing is below the empty text, and other types have no match above or below NULL. Text
  // greater than the empty text can still match and goes on.
  if (isNull && ((!string && (op == opGreater || op == opLess)) || (string && op == opLess))) {
    ranges.None = true;
    return true;
  }
  if (op == opNotEqual && !isNull) {
    // A prefix or a collated text is excluded by finding the equal keys and inverting. Otherwise
    // <> 5 splits into the ranges below 5 and above 5.
    if (partial > 0 || collated) {
      ranges.Union.push_back(range(opEqual, value, false, false, partial));
      ranges.Complement = true;
    } else {
      ranges.Union.push_back(range(opLess, value, true, false, 0));
      ranges.Union.push_back(range(opGreater, value, true, false, 0));
    }
    return true;
  }
  if (collated && !isNull && (op == opGreater || op == opLess)) {
    ranges.Union.push_back(range(op == opGreater ? opGreaterOrEqual : opLessOrEqual, value, false, false, 0));
    ranges.Minus.push_back(range(opEqual, value, false, false, 0));
    return true;
  }
  ranges.Union.push_back(range(op, value, false, isNull, partial));
  return true;
}

// Works from key counts without reading records. With 1000 record slots and 30 keys in the range,
// a complement counts 970; deleted slots are included, so that figure is an estimate.
std::int32_t TDataCursor::CountConditionRanges(const TConditionRanges& ranges) {
  if (ranges.None) return 0;
  std::int64_t count = 0;
  for (const TKeyRangePair& pair : ranges.Union) count += CountKeysInRange(pair.Start.data(), pair.End.data());
  for (const TKeyRangePair& pair : ranges.Minus) count -= CountKeysInRange(pair.Start.data(), pair.End.data());
  if (ranges.Complement) count = GetPhysicalRecordCount() - count;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, INT32_MAX));
}

std::int32_t TDataCursor::EstimateConditionCount(std::uint8_t op, const TExpToken& column, std::size_t partial,
                                                 const TExpToken* constant) {
  (void)column;
  TConditionRanges ranges;
  // A condition the index cannot answer is assumed to match every record slot.
  if (!ConditionRanges(op, constant, nullptr, partial, ranges)) return GetPhysicalRecordCount();
  return CountConditionRanges(ranges);
}

namespace {

// The cost of reading count keys of an index.
std::int64_t IndexCost(std::int64_t count, const TIndexInfo& index) {
  // The surcharge on the key bytes is 40 percent uncompressed and 30 percent compressed: 1000 keys
  // of 20 bytes cost 28000 or 26000.
  const std::int64_t bytes = count * index.KeyLength;
  return bytes + static_cast<std::int64_t>(static_cast<double>(bytes) * (index.Compression == 0 ? 0.4 : 0.3));
}

}  // namespace

// The tested column is the left operand of a comparison and the first argument of a predicate. On
// success fActive holds the chosen index, which ConditionRanges then relies on.
bool TDataCursor::SelectIndexForTerm(const TExpToken& node, const TExpToken*& column, bool& stringMatch) {
  stringMatch = IsStringMatch(node);
  bool caseFunction = false;
  const TExpToken* tested = IsComparison(node) ? node.Left : node.GetArgument(0);
  column = TestedColumn(tested, node.CaseInsensitive, caseFunction);
  if (!column) return false;
  // For a plain comparison only a case function around the column asks for a case-insensitive
  // index; the node's own flag counts for string matches and predicates.
  const bool wanted = (stringMatch || !IsComparison(node)) ? (node.CaseInsensitive || caseFunction) : caseFunction;
  return ChooseIndexForColumn(TableFieldOfColumn(*column), wanted);
}

std::uint8_t TDataCursor::EstimateFilterCost(TExpToken* node, bool withCosts) {
  // Choosing an index for a term overwrites fActive, so the guard spans the whole walk.
  TKeepActiveIndex keep(*this);
  return EstimateNode(node, withCosts);
}

std::uint8_t TDataCursor::EstimateNode(TExpToken* node, bool withCosts) {
  if (!node) return 0;
  const std::int64_t n = std::max(GetPhysicalRecordCount(), 0);
  const std::int64_t size = fRecordSize;
  // These defaults describe a full scan, so a branch that finds no index can simply finish.
  std::uint8_t level = 0;
  std::int64_t count = n;
  std::int64_t cost = n * size;
  // Results reach the node only through here, so a return that skips it would leave old values
  // behind. Without costs, count and cost in the node stay untouched.
  auto finish = [&]() {
    node->OptimizeLevel = level;
    if (withCosts) {
      node->OptimizeCount = static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
      node->OptimizeCost = cost;
    }
    return level;
  };
  if (!ExpTokenRefersToColumn(node)) {
    // Without a column the answer is the same for all records, and EvaluateOptimized works it out
    // once.
    level = 2;
    return finish();
  }
  if (IsUnary(*node, opNot) && node->Left) {
    const std::uint8_t operand = EstimateNode(node->Left, withCosts);
    // NOT never gets above level 1: the inverted bitmap also contains deleted records, and these
    // must be read to be removed.
    if (operand >= 1) level = 1;
    count = node->Left->OptimizeCount;
    cost = node->Left->OptimizeCost + node->Left->OptimizeCount * size;
    return finish();
  }
  if ((IsUnary(*node, opNegate) || IsUnary(*node, opPlus)) && node->Left) {
    level = EstimateNode(node->Left, withCosts);
    count = node->Left->OptimizeCount;
    cost = node->Left->OptimizeCost;
    return finish();
  }
  if (IsTextSearchMatch(*node)) {
    if (IsTextIndexField(TableFieldOfColumn(*node->Left->GetArgument(1)))) {
      level = 2;
      // Zero cost lets a full-text term win the cost comparison against dearer terms of an AND
      // chain.
      count = 0;
      cost = 0;
    }
    return finish();
  }
  if (IsLogical(*node, opAnd) || IsLogical(*node, opOr)) {
    const bool isAnd = node->Code == opAnd;
    EstimateNode(node->Left, withCosts);
    EstimateNode(node->Right, withCosts);
    TExpToken& l = *node->Left;
    TExpToken& r = *node->Right;
    if (isAnd) {
      if (withCosts) {
        // Reading the other side's records can be cheaper than this side's index.
        if (r.OptimizeCost > l.OptimizeCost && l.OptimizeCount * size < r.OptimizeCost) {
          r.OptimizeLevel = 0;
          r.OptimizeCount = l.OptimizeCount;
          r.OptimizeCost = l.OptimizeCount * size;
        } else if (l.OptimizeCost > r.OptimizeCost && r.OptimizeCount * size < l.OptimizeCost) {
          l.OptimizeLevel = 0;
          l.OptimizeCount = r.OptimizeCount;
          l.OptimizeCost = r.OptimizeCount * size;
        }
        count = std::min(l.OptimizeCount, r.OptimizeCount);
        cost = l.OptimizeCost == r.OptimizeCost ? l.OptimizeCost : l.OptimizeCost + r.OptimizeCost;
      }
      level = CombineAndLevels(l.OptimizeLevel, r.OptimizeLevel);
    } else {
      level = CombineOrLevels(l.OptimizeLevel, r.OptimizeLevel);
      if (level >= 1) {
        // Records matching both sides are counted twice, so the sum is an upper estimate.
        count = static_cast<std::int64_t>(l.OptimizeCount) + r.OptimizeCount;
        cost = l.OptimizeCost + r.OptimizeCost;
      }
    }
    return finish();
  }
  TKeepActiveIndex keep(*this);
  const TExpToken* column = nullptr;
  bool stringMatch = false;
  if (IsComparison(*node)) {
    if (!IsConstant(node->Right) || !SelectIndexForTerm(*node, column, stringMatch)) return finish();
    const std::size_t partial = stringMatch ? node->LikePrefixLength : 0;
    TConditionRanges ranges;
    if (!ConditionRanges(node->Code, node->Right, nullptr, partial, ranges)) return finish();
    // Excluding a prefix inverts a bitmap, which takes record reads to drop deleted records; hence
    // level 1 and the record bytes added to the cost.
    level = (stringMatch && node->Code == opNotEqual && partial > 0) ? 1 : 2;
    if (withCosts) {
      count = CountConditionRanges(ranges);
      cost = IndexCost(count, fActive) + (level == 1 ? count * size : 0);
    }
    return finish();
  }
  if (IsPredicate(*node, opIn) || IsPredicate(*node, opNotIn)) {
    if (node->Arguments.size() < 2 || !SelectIndexForTerm(*node, column, stringMatch)) return finish();
    std::int64_t sum = 0;
    // Argument 0 is the tested column, so the list starts at 1. A single item the index cannot
    // answer sends the whole predicate back to the full scan figures.
    for (std::size_t i = 1; i < node->Arguments.size(); ++i) {
      TConditionRanges ranges;
      if (!IsConstant(node->Arguments[i]) ||
          !ConditionRanges(node->Code == opIn ? opEqual : opNotEqual, node->Arguments[i], nullptr, 0, ranges))
        return finish();
      // Repeated values are counted again: IN (5, 5) adds the keys of 5 twice, while evaluation
      // merges the bitmaps.
      if (withCosts) sum += CountConditionRanges(ranges);
    }
    level = 2;
    if (withCosts) {
      count = sum;
      cost = IndexCost(count, fActive);
    }
    return finish();
  }
  if (IsPredicate(*node, opBetween) || IsPredicate(*node, opNotBetween)) {
    TExpToken* lower = node->GetArgument(1);
    TExpToken* upper = node->GetArgument(2);
    TConditionRanges ranges;
    // The order matters: ConditionRanges works on the index that SelectIndexForTerm has just made
    // active.
    if (!IsConstant(lower) || !IsConstant(upper) || !SelectIndexForTerm(*node, column, stringMatch) ||
        !ConditionRanges(node->Code, lower, upper, 0, ranges))
      return finish();
    level = 2;
    if (withCosts) {
      TConditionRanges low, high;
      const bool haveLow = ConditionRanges(opGreaterOrEqual, lower, nullptr, 0, low);
      const bool haveHigh = ConditionRanges(opLessOrEqual, upper, nullptr, 0, high);
      // The smaller one-sided count serves as the estimate: with 900 keys from the lower bound up
      // and 300 up to the upper bound, BETWEEN is put at 300.
      count = std::min(haveLow ? CountConditionRanges(low) : n, haveHigh ? CountConditionRanges(high) : n);
      cost = IndexCost(count, fActive);
    }
    return finish();
  }
  return finish();
}

namespace {

bool IsAnd(const TExpToken* t) { return t && IsLogical(*t, opAnd); }

// The better of two terms: the cheaper one, or without costs the one with
// the higher level; x on a tie.
TExpToken* PickCheaperTerm(TExpToken* x, TExpToken* y, bool withCosts) {
  if (!x) return y;
  if (!y) return x;
  // A cheaper y wins only if it has an index or x has none either: y at cost 50 and level 0 does
  // not displace x at cost 80 and level 2.
  if (withCosts && x->OptimizeCost != y->OptimizeCost)
    return (y->OptimizeCost < x->OptimizeCost && (y->OptimizeLevel > 0 || x->OptimizeLevel == 0)) ? y : x;
  const bool better = (x->OptimizeLevel == 0 && y->OptimizeLevel >= 1) || (x->OptimizeLevel == 1 && y->OptimizeLevel == 2);
  return better ? y : x;
}

// The best term of an AND chain, setting the chain's depths and parents.
TExpToken* BestTerm(TExpToken* node, int depth, bool withCosts) {
  // Only looks for the term and moves nothing; the returned pointer stays owned by the tree.
  node->Depth = depth;
  if (!IsAnd(node)) return node;
  node->Left->Parent = node;
  node->Right->Parent = node;
  return PickCheaperTerm(BestTerm(node->Left, depth + 1, withCosts), BestTerm(node->Right, depth + 1, withCosts),
                         withCosts);
}

// Swaps whole sides, from the top down, so that following the left operands leads to the best
// term. With equal levels and costs 50, 20 and 30, (A AND B) AND C keeps its outer order, and the
// inner swap gives (B AND A) AND C.
bool ReorderChain(TExpToken* node, int depth, bool withCosts) {
  node->Depth = depth;
  if (!IsAnd(node)) return false;
  TExpToken* left = BestTerm(node->Left, depth + 1, withCosts);
  TExpToken* right = BestTerm(node->Right, depth + 1, withCosts);
  bool changed = false;
  if (PickCheaperTerm(left, right, withCosts) == right && right != left) {
    SwapOperands(*node);
    changed = true;
  }
  // The call stands before the || so that an earlier swap cannot short-circuit it and leave the
  // subtree unsorted.
  changed = ReorderChain(node->Left, depth + 1, withCosts) || changed;
  changed = ReorderChain(node->Right, depth + 1, withCosts) || changed;
  return changed;
}

}  // namespace

// Needs the levels, and with costs the costs, of a previous estimate. True means at least one pair
// was swapped; a root that is no AND only gets its depth set.
bool TDataCursor::ReorderAndTerms(TExpToken* node, bool withCosts) {
  if (!node) return false;
  return ReorderChain(node, 1, withCosts);
}

std::uint8_t TDataCursor::GetFilterOptimizeLevel() const {
  if (fFilters.empty()) return 0;
  std::uint8_t level = fFilters.front()->OptimizeLevel;
  // Several filters must all hold, so they combine like an AND: levels 2 and 0 give 1.
  for (std::size_t i = 1; i < fFilters.size(); ++i) level = CombineAndLevels(level, fFilters[i]->OptimizeLevel);
  return level;
}
