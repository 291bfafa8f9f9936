/*
 * Links a joining table to a joined one and positions the joined table for each outer row.
 * SplitCondition hands terms of the condition to the joined table or the WHERE clause; Evaluate
 * then calls ApplyFilter, which looks for a seekable equality once and repeats the seek for each
 * outer row, before the first or last row is read. The fSeek members carry the result of that
 * search and of the last seek, and SeekDecides reads them to tell whether the condition still
 * needs checking. Code that alters the condition must clear fSeekChecked, because the seek members
 * point into its tokens.
 */
#include "tableengine/sql/Join.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/ConditionNodes.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/QueryEvaluation.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/EngineValueTexts.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/ExpressionVerifier.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/IndexKeys.h"

namespace {

// Walks down through NOT, AND and OR and turns each comparison round in place; other nodes, such
// as calls, are left alone.
void MirrorTree(TExpToken* token) {
  if (!token) return;
  if (token->Kind == tkUnaryOperator) {
    MirrorTree(token->Left);
  } else if (IsAndOrNode(token)) {
    MirrorTree(token->Left);
    MirrorTree(token->Right);
  } else if (IsComparisonNode(token)) {
    ReverseComparison(*token);
  }
}

// Only the first column token of each comparison side is looked at, so a table named later in an
// expression does not count.
bool RefersInCondition(const TExpToken* token, const TSourceTable* table) {
  if (!token) return false;
  if (token->Kind == tkUnaryOperator) return RefersInCondition(token->Left, table);
  if (IsAndOrNode(token)) return RefersInCondition(token->Left, table) || RefersInCondition(token->Right, table);
  if (IsComparisonNode(token)) {
    for (TExpToken* side : {token->Left, token->Right}) {
      if (!ExpTokenRefersToColumn(side)) continue;
      const TExpToken* first = FindFirstColumnToken(side);
      if (first && first->SourceTable == table) return true;
    }
  }
  return false;
}

}  // namespace

TJoin::TJoin(TSourceTable* from, TSourceTable* to, TExpToken* condition, std::uint8_t kind)
    : FromTable(from), JoinKind(kind), ToTable(to), Condition(condition) {}

// The filter is dropped first, so the joined table does not keep an ActiveJoin pointing at a
// destroyed join.
TJoin::~TJoin() {
  DropFilter();
  FreeExpTokenTree(Condition);
}

void TJoin::AddCondition(std::uint8_t kind, TExpToken* condition) {
  // Without a condition the join kind stays as it was, too.
  if (!condition) return;
  JoinKind = kind;
  AndExpTokens(Condition, condition);
  fSeekChecked = false;
}

void TJoin::MirrorComparisons() {
  MirrorTree(Condition);
  fSeekChecked = false;
}

// Asks the joins below the joined table as well, so the answer covers the whole subtree under this
// link.
bool TJoin::RefersToTable(const TSourceTable* table) const {
  if (RefersInCondition(Condition, table)) return true;
  for (const auto& below : ToTable->Joins)
    if (below->RefersToTable(table)) return true;
  return false;
}

// ---- splitting

void TJoin::MoveToJoined(TExpToken* node) {
  node->Parent = nullptr;
  ToTable->AddCondition(node);
}

// The node leaves its old tree, so its parent link is cleared before it is ANDed into the WHERE
// clause, which holds it from then on.
void TJoin::MoveToWhere(TExpToken* node) {
  node->Parent = nullptr;
  TDataQuery& query = *FromTable->Query;
  AndExpTokens(query.WhereCondition, node);
  query.HasWhere = true;
}

// 1 when the node was taken out of the condition (the reference then is
// empty), 0 when it stays.
int TJoin::SplitNode(TExpToken*& node, bool belowOr) {
  TDataQuery& query = *FromTable->Query;
  // Only terms of an inner join that stand under no OR may go to the WHERE clause. In a = 1 OR b =
  // 2, ANDing a = 1 there would refuse rows that meet b = 2 alone. For an outer join the WHERE
  // clause would drop rows that should come with NULLs.
  const bool inner = JoinKind == jkInner && !belowOr;
  std::string names;
  auto take = [&](bool toWhere) {
    TExpToken* moved = node;
    // Emptying the reference detaches the node from its parent, or from Condition itself at the
    // root, so it is not held in two trees.
    node = nullptr;
    if (toWhere)
      MoveToWhere(moved);
    else
      MoveToJoined(moved);
    return 1;
  };
  if (IsNotNode(node)) {
    if (query.GetReferencedTables(node->Left, names)) return take(false);
    if (inner) return take(true);
    return 0;
  }
  if (IsAndOrNode(node)) {
    const bool isOr = node->Code == opOr;
    if (isOr && query.GetReferencedTables(node, names)) return take(false);
    // The whole AND or OR moves in one piece when neither side compares across tables; otherwise
    // its sides are split one by one.
    if (inner && !query.HasCrossTableComparison(node->Left) && !query.HasCrossTableComparison(node->Right))
      return take(true);
    const int left = SplitNode(node->Left, belowOr || isOr);
    const int right = SplitNode(node->Right, belowOr || isOr);
    // Either operand may be empty by now, so the node is collapsed by the two answers: 1 for a
    // side taken out, 0 for one that stays.
    return CollapseBinaryNode(node, left, right);
  }
  if (IsComparisonNode(node)) {
    const bool leftColumns = ExpTokenRefersToColumn(node->Left);
    const bool rightColumns = ExpTokenRefersToColumn(node->Right);
    if (leftColumns && rightColumns) return query.GetReferencedTables(node, names) ? take(false) : 0;
    if (!leftColumns && !rightColumns) return 0;
    // A comparison with its column on the right is turned round, 5 < x into x > 5, and keeps that
    // form even if it stays here.
    if (rightColumns) ReverseComparison(*node);
  } else if (!IsCallNode(node)) {
    return 0;
  }
  if (query.GetReferencedTables(node, names)) return take(false);
  if (inner) return take(true);
  return 0;
}

void TJoin::SplitCondition() {
  if (!Condition) return;
  // The split may leave Condition null, when every term has moved away; ApplyFilter then treats
  // the join as unconditional.
  Condition->Parent = nullptr;
  SplitNode(Condition, false);
  fSeekChecked = false;
}

// ---- evaluation

bool TJoin::FindSeekIndex(TExpToken*& innerColumn, TExpToken*& outerSide, std::uint8_t& slot) const {
  return FindSeekEquality(Condition, innerColumn, outerSide, slot) != nullptr;
}

// Searches depth first, left before right, and returns the first equality with a usable index. An
// OR is not entered, since a row may meet it without meeting that equality. The output arguments
// are written only on success.
const TExpToken* TJoin::FindSeekEquality(TExpToken* node, TExpToken*& innerColumn, TExpToken*& outerSide,
                                         std::uint8_t& slot) const {
  if (!node || !ToTable->Cursor) return nullptr;
  // Every row that meets an AND meets each of its terms: one equality among
  // them narrows the joined rows, and the whole condition checks them.
  if (IsAndOrNode(node) && node->Code == opAnd) {
    if (const TExpToken* found = FindSeekEquality(node->Left, innerColumn, outerSide, slot)) return found;
    return FindSeekEquality(node->Right, innerColumn, outerSide, slot);
  }
  if (!IsComparisonNode(node) || node->Code != opEqual) return nullptr;
  for (int side = 0; side < 2; ++side) {
    // Both orders are tried, the right operand as the joined column first, so a.x = b.x and b.x =
    // a.x can each be sought.
    TExpToken* column = side == 0 ? node->Right : node->Left;
    TExpToken* other = side == 0 ? node->Left : node->Right;
    if (!column || !other) continue;
    const int number = ToTable->FindPrefixIndex(*column, *other);
    if (number < 0) continue;
    innerColumn = column;
    outerSide = other;
    slot = static_cast<std::uint8_t>(number);
    return node;
  }
  return nullptr;
}

std::uint8_t TJoin::SeekOptimizeLevel() const {
  TExpToken* inner = nullptr;
  TExpToken* outer = nullptr;
  std::uint8_t slot = 0;
  const TExpToken* equality = FindSeekEquality(Condition, inner, outer, slot);
  if (!equality) return 0;
  // For a.x = b.x alone the level is 2; with AND b.y > 3 added the equality is only a term, and
  // the level is 1.
  return equality == Condition ? 2 : 1;
}

void TJoin::SeekInnerRecords() {
  TExpToken& outer = *fSeekOuter;
  if (fSeekExact) {
    // An outer row made from a key holds the value sought as key bytes
    // already: the seek takes them as they are, without the value.
    const TFieldDescriptor* field = nullptr;
    const auto* table = static_cast<const TSourceTable*>(outer.SourceTable);
    const std::uint8_t* bytes = table ? table->CurrentKeyBytes(outer.FieldNumber, field) : nullptr;
    // If the key bytes are missing or the seek does not take them, the value is evaluated and
    // sought below.
    if (bytes && ToTable->SeekKeyBytes(fSeekSlot, bytes, *field, fSeekFound)) return;
  }
  EvaluateExpToken(outer, QueryEvalContext(*FromTable->Query));
  // A NULL value seeks nothing: the joined table is read with the condition.
  fSeekFound = ToTable->SeekKeyPrefix(fSeekSlot, fSeekInner->FieldNumber, outer);
  if (!fSeekOuterKept || !fSeekFound) return;
  // The outer row as the evaluation fetched it.
  const auto& record = static_cast<const TSourceTable*>(outer.SourceTable)->RecordBuffer;
  // Without the outer bytes to compare later, the seek may not stand in for the condition;
  // clearing the flag makes SeekDecides answer false.
  if (fSeekOuterOffset + fSeekOuterBytes.size() > record.size()) {
    fSeekFound = false;
    return;
  }
  std::copy_n(record.begin() + static_cast<std::ptrdiff_t>(fSeekOuterOffset), fSeekOuterBytes.size(),
              fSeekOuterBytes.begin());
}

// An exact seek in a SELECT needs no further proof. A change statement must also be reading key
// rows and find the outer field's bytes unchanged.
bool TJoin::SeekDecides() const {
  return fSeekFound && fSeekWhole && (fSeekExact || (ToTable->SeeksKeyRows() && OuterValueAsSought()));
}

bool TJoin::OuterValueAsSought() const {
  if (!fSeekOuterKept) return false;
  const auto* table = static_cast<const TSourceTable*>(fSeekOuter->SourceTable);
  if (!table->HasRow) return false;
  const std::vector<std::uint8_t>& record = table->RecordBuffer;
  // The has-value byte is compared along with the value, so a field set to NULL since the seek
  // counts as changed.
  return fSeekOuterOffset + fSeekOuterBytes.size() <= record.size() &&
         std::equal(fSeekOuterBytes.begin(), fSeekOuterBytes.end(),
                    record.begin() + static_cast<std::ptrdiff_t>(fSeekOuterOffset));
}

// Runs for each outer row. fSeekChecked guards the search for an equality and FilterApplied the
// plan lines, while the seek at the end is repeated because the outer value may differ.
void TJoin::ApplyFilter() {
  TSourceTable& inner = *ToTable;
  if (!Condition) {
    inner.ActiveJoin = nullptr;
    inner.EndSeek();
    return;
  }
  if (!fSeekChecked) {
    fSeekChecked = true;
    fSeekInner = fSeekOuter = nullptr;
    fSeekFound = false;
    const TExpToken* equality = FindSeekEquality(Condition, fSeekInner, fSeekOuter, fSeekSlot);
    fSeekWhole = equality && equality == Condition;
    // A change may give the outer row new values while its joined rows are
    // read, and an expression may give another value when evaluated again:
    // those rows are checked against the values as they are then.
    const bool exactType =
        fSeekInner && fSeekOuter->Kind == tkColumnName && KeyDecidesEquality(fSeekInner->DataType);
    fSeekExact = exactType && FromTable->Query->Kind == skSelect;
    // A change statement's outer column of a stored field: its bytes at the
    // seek tell whether the row still has the value sought.
    fSeekOuterKept = false;
    if (exactType && !fSeekExact && fSeekOuter->FieldNumber > 0 && fSeekOuter->FieldNumber < 0xFFFE) {
      const auto* table = static_cast<const TSourceTable*>(fSeekOuter->SourceTable);
      const TFieldDescriptor* field =
          table && table->Cursor ? table->Cursor->GetTableFieldDesc(fSeekOuter->FieldNumber) : nullptr;
      if (field && field->DataType() == fSeekOuter->DataType && !field->Calculated()) {
        fSeekOuterKept = true;
        fSeekOuterOffset = field->Offset();
        // The extra byte is the has-value flag: a field of 4 stored bytes keeps 5. The vector's
        // size also sets how much later copies and comparisons cover.
        fSeekOuterBytes.assign(static_cast<std::size_t>(field->StoredSize()) + 1, 0);
      }
    }
  }
  if (!FilterApplied) {
    FilterApplied = true;
    OptimizeLevel = fSeekInner ? (fSeekWhole ? 2 : 1) : 0;
    TDataQuery& query = *FromTable->Query;
    if (query.PlanRequested()) {
      if (ExpTokenContainsTextSearch(Condition)) {
        query.AddPlanLine(
            "NOTE: Optimized TEXTSEARCH() conditions do not use statistics and will show zero (0) for any I/O costs");
        query.AddPlanLine();
      }
      if (ExpTokenContainsNot(Condition)) {
        query.AddPlanLine(
            "NOTE: Using a NOT operator will force an optimized condition to be partially-optimized due to the need "
            "for an additional record scan to remove deleted records");
        query.AddPlanLine();
      }
      query.AddPlanLine("The expression:");
      query.AddPlanLine();
      query.AddPlanLine(ExpTokenToText(Condition));
      query.AddPlanLine();
      std::string line = "is " + OptimizationLevelText(OptimizeLevel);
      if (query.JoinOptimizeCosts) line += " and is estimated to cost 0 bytes per candidate row";
      query.AddPlanLine(line);
      query.AddPlanLine();
    }
  }
  inner.ActiveJoin = this;
  // Cleared before each seek, so a result for an earlier outer row cannot let SeekDecides skip the
  // condition.
  fSeekFound = false;
  if (fSeekInner)
    SeekInnerRecords();
  else
    inner.EndSeek();
}

void TJoin::WriteConditionPlan() {
  if (ConditionPlanWritten) return;
  TDataQuery& query = *FromTable->Query;
  if (ToTable->RowCondition && query.PlanRequested()) {
    query.AddPlanLine("The expression:");
    query.AddPlanLine();
    query.AddPlanLine(ExpTokenToText(ToTable->RowCondition));
    query.AddPlanLine();
    query.AddPlanLine("is UN-OPTIMIZED");
    query.AddPlanLine();
  }
  // Set even when no plan was asked for; DropFilter does not reset it, unlike FilterApplied.
  ConditionPlanWritten = true;
}

bool TJoin::Evaluate(bool fromEnd) {
  // Comes before the test for a missing outer row, so the plan is written even if the joining
  // table shows no row.
  ApplyFilter();
  WriteConditionPlan();
  // A joining table without a row (the NULL side of an outer join) matches
  // nothing: the joined table and every table below it show no row.
  if (!FromTable->HasRow && JoinKind != jkCartesian) {
    ToTable->ClearRows();
    return JoinKind == jkLeftOuter;
  }
  const bool found = fromEnd ? ToTable->Last() : ToTable->First();
  // The left outer join keeps its outer row: the joined table is marked as having no row and the
  // call still succeeds.
  if (!found && JoinKind == jkLeftOuter) {
    ToTable->HasRow = false;
    return true;
  }
  return found;
}

void TJoin::DropFilter() {
  FilterApplied = false;
  // Another join may have become the active one of this table; its seek must then be left running.
  if (ToTable && ToTable->ActiveJoin == this) {
    ToTable->ActiveJoin = nullptr;
    ToTable->EndSeek();
  }
}
