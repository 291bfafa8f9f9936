#include "tableengine/sql/JoinedValueSeek.h"

#include <cstdint>
#include <string>
#include <vector>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/ConditionNodes.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/Join.h"
#include "tableengine/sql/QueryEvaluation.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/FieldDescriptor.h"

namespace {

// The terms of a condition's top-level AND.
void AndTerms(TExpToken* node, std::vector<TExpToken*>& terms) {
  if (!node) return;
  if (IsAndOrNode(node) && node->Code == opAnd) {
    AndTerms(node->Left, terms);
    AndTerms(node->Right, terms);
    return;
  }
  terms.push_back(node);
}

const TFieldDescriptor* StoredField(const TSourceTable& table, const TExpToken& column) {
  if (column.Kind != tkColumnName || column.SourceTable != &table) return nullptr;
  if (column.FieldNumber == 0 || column.FieldNumber >= 0xFFFE) return nullptr;
  const TFieldDescriptor* field = table.Cursor->GetTableFieldDesc(column.FieldNumber);
  return field && !field->Calculated() ? field : nullptr;
}

// A term "target column = other column" of the join's condition whose two
// fields hold equal values exactly in equal bytes.
bool FindColumnEquality(TExpToken* condition, const TSourceTable& target, const TSourceTable& other,
                        TExpToken*& targetColumn, TExpToken*& otherColumn) {
  std::vector<TExpToken*> terms;
  AndTerms(condition, terms);
  for (TExpToken* term : terms) {
    if (!IsComparisonNode(term) || term->Code != opEqual || !term->Left || !term->Right) continue;
    for (const bool reversed : {false, true}) {
      TExpToken* mine = reversed ? term->Right : term->Left;
      TExpToken* theirs = reversed ? term->Left : term->Right;
      const TFieldDescriptor* a = StoredField(target, *mine);
      const TFieldDescriptor* b = StoredField(other, *theirs);
      if (!a || !b || a->DataType() != b->DataType() || !KeyDecidesEquality(a->DataType()) ||
          a->StoredSize() != b->StoredSize() || a->StoredSize() > 8)
        continue;
      targetColumn = mine;
      otherColumn = theirs;
      return true;
    }
  }
  return false;
}

}  // namespace

bool SeekTargetByJoinedValues(TDataQuery& query) {
  if ((query.Kind != skUpdate && query.Kind != skDelete) || query.NoJoinOptimize || query.ResultIsLive) return false;
  if (query.SourceTables.size() != 2) return false;
  TSourceTable& target = *query.FirstSourceTable();
  // The WHERE clause's own seek of the target, when it has one, is kept.
  if (&target != query.ChangedTable() || target.SeekActive || target.HasWhereSeek() || target.Joins.size() != 1)
    return false;
  TJoin& join = *target.Joins.front();
  if ((join.JoinKind != jkInner && join.JoinKind != jkLeftOuter) || !join.Condition) return false;
  TSourceTable& other = *join.ToTable;
  TDataCursor& cursor = *target.Cursor;
  // The values are gathered before the first change: one that changes the
  // other table as the target's rows change (the same table, a trigger)
  // keeps the walk.
  if (!other.Joins.empty() || !other.Cursor || other.Cursor->Table() == cursor.Table()) return false;
  if (!cursor.NoTriggers && cursor.GetSession()->Engine()->TriggerHook) return false;
  TExpToken* targetColumn = nullptr;
  TExpToken* otherColumn = nullptr;
  if (!FindColumnEquality(join.Condition, target, other, targetColumn, otherColumn)) return false;
  const int slot = target.FindPrefixIndex(*targetColumn, *otherColumn);
  if (slot < 0) return false;

  // The WHERE clause's terms on the other table alone: every combination
  // that qualifies has a row of it on which they hold.
  std::vector<TExpToken*> terms;
  AndTerms(query.RowCondition, terms);
  std::vector<TExpToken*> conditions;
  for (TExpToken* term : terms) {
    std::string names;
    if (query.GetReferencedTables(term, names) || !SameTextAscii(names, other.CorrelationName) ||
        ExpTokenContainsAggregate(term))
      continue;
    conditions.push_back(term);
  }
  // An inner join takes only rows of the other table that its filters (its
  // terms of the WHERE clause) show.
  const bool filtered = join.JoinKind == jkInner && (!other.WhereFilters.empty() || other.RowCondition);
  if (conditions.empty() && !filtered) return false;
  if (join.JoinKind == jkLeftOuter) {
    // A target row that no row of the other table matches comes with the
    // NULL row: one of the terms must refuse it.
    other.ClearRows();
    bool refused = false;
    for (TExpToken* condition : conditions)
      if (!refused && !EvaluateQueryCondition(query, *condition)) refused = true;
    if (!refused) return false;
  }
  // A row of the other table that the join takes meets its own condition.
  if (other.RowCondition) conditions.push_back(other.RowCondition);

  // Worth it when the other table's records are no more bytes than the
  // target's walk reads and its values pick out no more than half the
  // target's rows.
  const std::int64_t targetRows = cursor.GetRecordCount();
  const std::int64_t otherBytes = std::int64_t(other.Cursor->GetRecordCount()) * other.Cursor->GetRecordSize();
  if (targetRows <= 0 || otherBytes > targetRows * cursor.GetRecordSize()) return false;
  std::vector<std::uint64_t> values;
  if (!other.GatherFieldValues(conditions, otherColumn->FieldNumber, static_cast<std::size_t>(targetRows / 2), values))
    return false;
  if (!target.SeekFieldValues(static_cast<std::uint8_t>(slot), std::move(values))) return false;
  if (query.PlanRequested()) {
    query.AddPlanLine("The rows of the " + target.TableName + " table (" + target.CorrelationName +
                      ") are sought by its index by the values of " + other.CorrelationName + "." +
                      otherColumn->ColumnName + " in the rows of the " + other.TableName + " table (" +
                      other.CorrelationName + ") that the WHERE clause lets qualify: " +
                      std::to_string(target.SeekRecords.size()) + " rows");
    query.AddPlanLine();
  }
  return true;
}
