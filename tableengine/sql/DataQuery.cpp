/*
 * Holds the housekeeping of one query, which owns its parsed parts and nested queries and hands
 * session, plan, progress and error calls on to its statement, and the code that finds which
 * source tables an expression touches. ResolveColumn binds a column token to a source table and
 * records that in the token. GetReferencedTables walks an expression tree, resolves its column
 * tokens and combines their correlation names through MergeTableReferences;
 * HasCrossTableComparison applies the same walk and merge to the two sides of a comparison.
 * Unqualified columns resolve only against tables that have a cursor, so the answers depend on
 * which cursors are open.
 */
#include "tableengine/sql/DataQuery.h"

#include <algorithm>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/ConditionNodes.h"
#include "tableengine/sql/Join.h"
#include "tableengine/sql/PlanText.h"
#include "tableengine/sql/QueryRows.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/sql/SourceAliasStringList.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/ExpressionVerifier.h"

// The statement is not owned, and the forwarding methods below dereference it without a check, so
// it must be non-null and still exist whenever they run.
TDataQuery::TDataQuery(TQueryStatement* statement) : Statement(statement) {}

TDataQuery::~TDataQuery() {
  ColumnNames.reset();
  TransactionTables.reset();
  StopWords.clear();
  // A live result is a source table's cursor: it is let go first.
  CloseResult();
  // Joins are cleared on all tables before the first table is destroyed.
  for (auto& table : SourceTables) table->ClearJoins();
  SourceTables.clear();
  FunctionTables.clear();
  JoinOrder.clear();
  JoinExpressions.clear();
  ResultFields.clear();
  // Holds bare pointers, as JoinOrder does, so clearing it frees no object.
  HiddenAggregates.clear();
  UpdateFields.clear();
  UpdateValues.clear();
  CreateFields.clear();
  CreateIndexes.clear();
  TextIndex.reset();
  FieldDescriptors.clear();
  TextIndexDescriptor.reset();
  OrderByFields.clear();
  GroupByFields.clear();
  // The four condition trees are raw pointers owned by the query. A node moved from one tree to
  // another must be unlinked from the first, or it would be freed twice here.
  FreeExpTokenTree(WhereCondition);
  FreeExpTokenTree(HavingCondition);
  FreeExpTokenTree(ScanCondition);
  FreeExpTokenTree(RowCondition);
  ChildQueries.clear();
  SetQueries.clear();
}

void TDataQuery::AddChildQuery(std::unique_ptr<TDataQuery> query) { ChildQueries.push_back(std::move(query)); }

void TDataQuery::AddSetQuery(std::unique_ptr<TDataQuery> query) { SetQueries.push_back(std::move(query)); }

TDataSession* TDataQuery::GetSession() const { return Statement->GetSession(); }

TDataDirectory* TDataQuery::GetDirectory() const { return Statement->Database(); }

TSourceTable* TDataQuery::FirstSourceTable() const {
  return SourceTables.empty() ? nullptr : SourceTables.front().get();
}

bool TDataQuery::PlanRequested() const { return Statement->PlanRequested; }

void TDataQuery::AddPlanLine(const std::string& text) { Statement->PlanLines.push_back(WrapPlanText(text, 80)); }

void TDataQuery::RaiseExecutionError(const std::string& message) const { Statement->RaiseExecutionError(message); }

void TDataQuery::DoQueryProgress(std::uint16_t percent, bool& abort) { Statement->DoQueryProgress(percent, abort); }

std::uint16_t TDataQuery::GetProgressPercentStep() const { return Statement->GetProgressPercentStep(); }

void TDataQuery::CheckRights() const {
  // Only a database server installs a rights hook; a local session has none,
  // so the mapping of kinds to rights has nothing to ask.
}

std::string TDataQuery::GetStatementKindName(std::uint8_t kind) {
  static const char* const names[] = {
      "SELECT", "INSERT", "UPDATE", "DELETE", "CREATE TABLE", "ALTER TABLE", "EMPTY TABLE",
      "OPTIMIZE TABLE", "EXPORT TABLE", "IMPORT TABLE", "VERIFY TABLE", "REPAIR TABLE", "UPGRADE TABLE",
      "DROP TABLE", "RENAME TABLE", "CREATE INDEX", "DROP INDEX", "START TRANSACTION", "ROLLBACK",
      "COMMIT", "BACKUP", "RESTORE"};
  // Kinds start at 1 and the array at 0: kind 1 gives names[0], "SELECT", and kind 22 gives
  // names[21], "RESTORE". The array must keep the order of TStatementKind.
  if (kind >= 1 && kind <= 22) return names[kind - 1];
  return "UNKNOWN";
}

// ---- referenced tables

bool MergeTableReferences(const std::string& a, const std::string& b, std::string& result) {
  // An empty list means no reference, not a difference: "" and "A" give "A" and false, so a
  // constant operand does not make an expression mixed.
  if (a.empty() || b.empty()) {
    result = a.empty() ? b : a;
    return false;
  }
  if (a.find(';') == std::string::npos && b.find(';') == std::string::npos) {
    if (SameTextAscii(a, b)) {
      result = a;
      return false;
    }
    result = CutQueryText(a + ";" + b);
    return true;
  }
  TSourceAliasStringList listA(a), listB(b);
  // With equal counts the order of names is irrelevant: "A;B" and "B;A" give "A;B" and false.
  if (listA.Count() == listB.Count()) {
    result = a;
    return !(listA.ContainsAll(listB) && listB.ContainsAll(listA));
  }
  // The longer list becomes the result, and the lists differ only when the shorter has a name the
  // longer lacks: "A;B" with "A" gives "A;B" and false.
  if (listB.Count() < listA.Count()) {
    result = a;
    return !listA.ContainsAll(listB);
  }
  result = b;
  return !listB.ContainsAll(listA);
}

// Resolving columns writes into their tokens, so this walk changes the tree. When it returns true
// it may have stopped early, with names covering only part of the tree.
bool TDataQuery::GetReferencedTables(TExpToken* token, std::string& names) {
  names.clear();
  if (!token) return false;
  switch (token->Kind) {
    case tkUnaryOperator:
      return GetReferencedTables(token->Left, names);
    case tkBinaryOperator: {
      std::string left, right;
      const bool mixedLeft = GetReferencedTables(token->Left, left);
      const bool mixedRight = GetReferencedTables(token->Right, right);
      const bool differ = MergeTableReferences(left, right, names);
      if (mixedLeft || mixedRight) return true;
      // A plain column comparison across tables is not mixed: A.x = B.y yields both names and
      // false. The test on the operands comes first, so A.x + B.y = C.z is still mixed because of
      // its left side.
      if (IsComparisonNode(token) && ExpTokenRefersToColumn(token->Left) && ExpTokenRefersToColumn(token->Right))
        return false;
      return differ;
    }
    case tkColumnName: {
      TDataQuery* owner = token->Query ? token->Query : this;
      // A column owned by another query that is an IN sub-query without a live result adds no name
      // and stays unresolved here.
      if (owner == this || owner->Nesting != qnInSubQuery || owner->ResultIsLive) {
        if (TSourceTable* table = owner->ResolveColumn(*token)) names = table->CorrelationName;
      }
      return false;
    }
    case tkConstantValue:
      return false;
    default:
      break;
  }
  if (IsCallNode(token)) {
    // Returns before looking at the arguments, so names stays empty for this node.
    if (token->Code == opInSelect || token->Code == opNotInSelect) return true;
    for (TExpToken* argument : token->Arguments) {
      if (!argument) continue;
      std::string part, merged;
      if (GetReferencedTables(argument, part)) return true;
      // Names build up over the arguments: for a call on A.x and B.y, the first merge gives "A"
      // and false, the second finds a different table and ends the walk with true.
      if (MergeTableReferences(names, part, merged)) {
        names = merged;
        return true;
      }
      names = merged;
    }
  }
  return false;
}

bool TDataQuery::HasCrossTableComparison(TExpToken* token) {
  if (!token) return false;
  if (token->Kind == tkUnaryOperator) return HasCrossTableComparison(token->Left);
  if (IsAndOrNode(token))
    return HasCrossTableComparison(token->Left) || HasCrossTableComparison(token->Right);
  if (IsComparisonNode(token) && ExpTokenRefersToColumn(token->Left) && ExpTokenRefersToColumn(token->Right)) {
    std::string left, right, merged;
    // The returned flags are ignored because only the names matter: A.x = B.y compares "A" with
    // "B" and gives true, while a side whose column resolves to no table gives an empty list and
    // so false.
    GetReferencedTables(token->Left, left);
    GetReferencedTables(token->Right, right);
    return MergeTableReferences(left, right, merged);
  }
  return false;
}

void TDataQuery::CheckDuplicateCorrelationName(const TSourceTable& table) const {
  for (const auto& other : SourceTables) {
    // Compared by address, so the table may already be in the list when it is checked.
    if (other.get() == &table) continue;
    if (SameTextAscii(other->CorrelationName, table.CorrelationName))
      Statement->Verifier().RaiseAt(static_cast<std::int32_t>(other->Line), static_cast<std::int32_t>(other->Column),
                                   "Duplicate table or table correlation name " + table.CorrelationName);
  }
}

TSourceTable* TDataQuery::ResolveColumn(TExpToken& column) {
  // A token bound earlier is reused only while its table is still in this query's list; the stored
  // pointer is compared, not dereferenced.
  if (column.SourceTable && column.FieldNumber != 0) {
    for (const auto& table : SourceTables)
      if (table.get() == column.SourceTable) return table.get();
  }
  TSourceTable* found = nullptr;
  int number = 0;
  for (const auto& table : SourceTables) {
    if (!column.Qualifier.empty() && !SameTextAscii(column.Qualifier, table->CorrelationName)) continue;
    // Without a cursor the fields can't be searched. A matching qualifier is enough to choose the
    // table, while an unqualified column moves on to the next table.
    if (!table->Cursor) {
      if (!column.Qualifier.empty()) found = table.get();
      if (found) break;
      continue;
    }
    number = table->FindField(column.ColumnName);
    if (number != 0) {
      found = table.get();
      break;
    }
    // A qualifier settles the table, so a missing field ends the search; an unqualified name goes
    // on and takes the first table that has it.
    if (!column.Qualifier.empty()) return nullptr;
  }
  if (!found) return nullptr;
  column.SourceTable = found;
  // A table chosen by qualifier alone leaves number at 0, so no field data is stored and a
  // FieldNumber of 0 makes the next call search again.
  if (found->Cursor && number != 0) {
    const TFieldDescriptor* field = found->Cursor->GetTableFieldDesc(number);
    if (!field) return nullptr;
    column.FieldNumber = static_cast<std::uint16_t>(number);
    column.DataType = field->DataType();
    column.SubType = field->SubType();
    column.Scale = field->ValueScale();
    column.SetDataSize(field->DataType() == dtBlob ? 8 : field->StoredSize());
  }
  return found;
}
