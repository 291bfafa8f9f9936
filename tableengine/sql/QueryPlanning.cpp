/*
 * Turns the conditions of a SELECT, UPDATE or DELETE into a tree of joins between its source
 * tables. PlanJoins fixes the order: conditions are verified, neighbouring tables get Cartesian
 * links, JOIN clauses are attached, right outer joins are turned into left outer ones, and only
 * then are comparisons taken out of the WHERE tree. A comparison between two tables becomes either
 * an inner join or a term of ScanCondition, which is checked per row combination. The steps share
 * each table's Level and its Joins list. Level decides which side of a comparison drives the
 * other, so it is renumbered when the tables are reordered.
 */
#include <algorithm>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/ConditionNodes.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/Join.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/ExpressionVerifier.h"

namespace {

// Only the first column found speaks for the side, so an expression over two tables yields just
// one of them; SplitWhereNode therefore asks SpansTables first. Null means that the side has no
// column or that its column has no table yet.
TSourceTable* FirstColumnTable(TExpToken* side) {
  TExpToken* column = FindFirstColumnToken(side);
  return column ? static_cast<TSourceTable*>(column->SourceTable) : nullptr;
}

}  // namespace

// ---- preparation

void TDataQuery::PlanJoins() {
  if (Kind != skSelect && Kind != skUpdate && Kind != skDelete) return;
  if (Nesting == qnInSubQuery && !ResultFields.empty() && ResultFields.front()->Expression) {
    TExpToken* column = ResultFields.front()->Expression;
    Statement->VerifyCondition(this, column, false);
  }
  for (auto& clause : JoinExpressions) Statement->VerifyCondition(this, clause->Condition);
  Statement->VerifyCondition(this, WhereCondition);
  OpenFunctionTables();
  LinkDeclaredTables();
  AttachJoinClauses();
  for (auto& table : SourceTables) table->SetJoinLevels();
  ConvertRightOuterJoins();
  SplitWhereClause();
  for (auto& table : SourceTables) table->SplitJoinConditions();
  // Repeating the pass does no harm: what the first one moved has left the tree, so this one sees
  // just what remains after SplitJoinConditions.
  SplitWhereClause();
  RemoveRedundantJoins();
  SortSourceTablesByLevel();
}

void TDataQuery::OpenFunctionTables() {
  for (auto& table : FunctionTables) table->OpenCursor(false);
}

// Tables A, B, C get the links A to B and B to C, so each table after the first has a source even
// without a condition. RemoveRedundantJoins later drops a link whose target has gained a real
// join. The test on i + 1 also covers an empty list, where size() - 1 would wrap.
void TDataQuery::LinkDeclaredTables() {
  for (std::size_t i = 0; i + 1 < SourceTables.size(); ++i)
    SourceTables[i]->AddJoin(jkCartesian, nullptr, SourceTables[i + 1].get());
}

// Finds the table that will drive the join to `joined`: one that the condition names besides
// `joined` itself. The search can change the tree, because a comparison is turned round when the
// driving column stands on its right.
TSourceTable* TDataQuery::FindJoinSourceOf(TExpToken* condition, TSourceTable* joined, bool& invalid) {
  if (!condition) return nullptr;
  if (condition->Kind == tkUnaryOperator) return FindJoinSourceOf(condition->Left, joined, invalid);
  if (IsAndOrNode(condition)) {
    TSourceTable* left = FindJoinSourceOf(condition->Left, joined, invalid);
    TSourceTable* right = FindJoinSourceOf(condition->Right, joined, invalid);
    // The deeper table wins, since both must have a row when the condition is tested. For C joined
    // on A.x = C.x AND B.y = C.y, with A at level 1 and B at level 2, the source is B.
    if (left && right) return left->Level > right->Level ? left : right;
    return left ? left : right;
  }
  if (IsComparisonNode(condition)) {
    TSourceTable* left = FirstColumnTable(condition->Left);
    TSourceTable* right = FirstColumnTable(condition->Right);
    if (left && left != joined) return left;
    if (right && right != joined) {
      ReverseComparison(*condition);
      return right;
    }
    return nullptr;
  }
  if (IsCallNode(condition)) {
    for (TExpToken* argument : condition->Arguments) {
      TSourceTable* table = FirstColumnTable(argument);
      if (table && table != joined) return table;
    }
  }
  return nullptr;
}

void TDataQuery::AttachJoinClauses() {
  TExpressionVerifier& verifier = Statement->Verifier();
  for (auto& clause : JoinExpressions) {
    TSourceTable* joined = clause->JoinedTable;
    TExpToken* condition = clause->Condition;
    bool invalid = false;
    TSourceTable* source = FindJoinSourceOf(condition, joined, invalid);
    if (!source)
      verifier.RaiseTokenError(*condition, "JOIN clause expression for table " + joined->CorrelationName + " is invalid");
    // A JOIN condition may look back but not ahead. With tables A, B, C at levels 1, 2, 3, a
    // condition for joining B that mentions C is refused, as 3 > 2.
    if (source->Level >= joined->Level || HighestLevel(condition) > joined->Level)
      verifier.RaiseTokenError(*condition, "Table correlation name " + source->CorrelationName + " in JOIN clause " +
                                               "expression is invalid");
    // From here on the condition belongs to the join and no longer to the clause, and the flag
    // records that.
    clause->ConditionHandedOver = true;
    source->AddJoin(clause->JoinKind, condition, joined);
  }
}

// `from` is written only on a hit, so callers set it to null beforehand and can test it instead of
// the result.
TJoin* TDataQuery::FindJoinTo(TSourceTable* table, std::uint8_t kind, TSourceTable** from) const {
  for (const auto& source : SourceTables)
    for (const auto& join : source->Joins)
      if (join->ToTable == table && join->JoinKind == kind) {
        if (from) *from = source.get();
        return join.get();
      }
  return nullptr;
}

// Handles one right outer join per round and starts the search afresh, because RerootJoinTree
// moves entries of SourceTables and of the Joins lists that a running loop would still be using.
void TDataQuery::ConvertRightOuterJoins() {
  for (;;) {
    TSourceTable* target = nullptr;
    for (const auto& table : SourceTables)
      if (FindJoinTo(table.get(), jkRightOuter, nullptr)) {
        target = table.get();
        break;
      }
    if (!target) return;
    if (Kind == skUpdate || Kind == skDelete) {
      // Climbs from the target to the root of its tree. If that root is the first table, rerooting
      // would put the target above the table that an UPDATE or DELETE must keep as its driver.
      TSourceTable* root = target;
      for (TSourceTable* parent = nullptr;; root = parent) {
        parent = nullptr;
        for (std::uint8_t kind : {jkRightOuter, jkInner, jkLeftOuter, jkCartesian})
          if (!parent) FindJoinTo(root, kind, &parent);
        if (!parent) break;
      }
      if (root == FirstSourceTable())
        Statement->Verifier().RaiseAt(static_cast<std::int32_t>(target->Line), static_cast<std::int32_t>(target->Column),
                                      target->TableName + " table cannot be the " + "target of a RIGHT OUTER JOIN");
    }
    RerootJoinTree(jkRightOuter, target);
    RenumberSourceTables();
  }
}

// Makes `table` the root of its tree by reversing the links above it, topmost first. With A inner
// join B and B right outer join C, the call for C first turns A to B into B to A, then B to C into
// a left outer join from C to B, giving C, B, A.
void TDataQuery::RerootJoinTree(std::uint8_t kind, TSourceTable* table) {
  TSourceTable* parent = nullptr;
  TJoin* join = FindJoinTo(table, kind, &parent);
  if (!join && kind == jkRightOuter) join = FindJoinTo(table, jkInner, &parent);
  if (!join) join = FindJoinTo(table, jkCartesian, &parent);
  if (!join) return;
  RerootJoinTree(kind, parent);
  // The position is looked up only after the recursion, which may have inserted a reversed join
  // into this same list.
  auto at = std::find_if(parent->Joins.begin(), parent->Joins.end(), [&](const auto& j) { return j.get() == join; });
  if (at == parent->Joins.end()) RaiseExecutionError("Internal error: join optimization error");
  const bool onlyJoin = parent->Joins.size() == 1;
  std::unique_ptr<TJoin> owned = std::move(*at);
  parent->Joins.erase(at);
  owned->DropFilter();
  owned->FromTable = table;
  owned->ToTable = parent;
  owned->MirrorComparisons();
  if (owned->JoinKind == jkRightOuter) owned->JoinKind = jkLeftOuter;
  const std::size_t after = table->FindJoinReferencing(*owned);
  table->Joins.insert(table->Joins.begin() + static_cast<std::ptrdiff_t>(after), std::move(owned));
  auto position = [&](TSourceTable* t) {
    return std::find_if(SourceTables.begin(), SourceTables.end(), [&](const auto& s) { return s.get() == t; });
  };
  // A parent with no other join simply trades places with the table. Otherwise the table and the
  // targets of its other joins are each rotated to just before the parent: P, X, T becomes T, P,
  // X.
  if (onlyJoin) {
    std::iter_swap(position(table), position(parent));
    return;
  }
  std::vector<TSourceTable*> moving = {table};
  for (const auto& j : table->Joins)
    if (j->ToTable != parent) moving.push_back(j->ToTable);
  for (TSourceTable* t : moving) {
    auto from = position(t);
    auto to = position(parent);
    if (from > to) std::rotate(to, from, from + 1);
  }
}

void TDataQuery::RenumberSourceTables() {
  for (std::size_t i = 0; i < SourceTables.size(); ++i) SourceTables[i]->Level = static_cast<std::uint16_t>(i + 1);
}

// Levels may have gaps or duplicates by now, since SplitWhereNode hands out a source's level plus
// one. The stable sort keeps equal levels in their present order, and renumbering makes them 1, 2,
// 3 again.
void TDataQuery::SortSourceTablesByLevel() {
  std::stable_sort(SourceTables.begin(), SourceTables.end(), [](const auto& a, const auto& b) {
    return CompareSourceTableLevels(a.get(), b.get()) < 0;
  });
  RenumberSourceTables();
}

void TDataQuery::MoveToScanCondition(TExpToken* node) {
  node->Parent = nullptr;
  AndExpTokens(ScanCondition, node);
}

bool TDataQuery::SpansTables(TExpToken* node) {
  std::string names;
  return GetReferencedTables(node, names) || names.find(';') != std::string::npos;
}

TSourceTable* TDataQuery::TableOfSide(TExpToken* side) { return FirstColumnTable(side); }

// Follows inner joins upwards until a left outer join is met. Below such a join the table may have
// no matching row, even if its own join is an inner one.
bool TDataQuery::IsLeftOuterTarget(TSourceTable* table) const {
  for (TSourceTable* t = table; t;) {
    TSourceTable* parent = nullptr;
    if (FindJoinTo(t, jkLeftOuter, &parent)) return true;
    if (!FindJoinTo(t, jkInner, &parent)) return false;
    t = parent;
  }
  return false;
}

// Cartesian links are passed over because they tie no rows together. The recursion relies on the
// joins forming no cycle, which is what SplitWhereNode asks this method about before it reverses a
// join.
bool TDataQuery::Reaches(TSourceTable* from, TSourceTable* to) const {
  for (const auto& join : from->Joins) {
    if (join->JoinKind == jkCartesian) continue;
    if (join->ToTable == to || Reaches(join->ToTable, to)) return true;
  }
  return false;
}

void TDataQuery::RenumberLevelsBelow(TSourceTable* table) { table->SetJoinLevels(); }

// Returns 1 when the node has been moved out and its pointer cleared, and 0 when it stays in the
// WHERE tree; the AND case uses both values to collapse itself. Only AND can be taken apart: A.x =
// 1 OR B.y = 2 has to go to the scan condition whole.
int TDataQuery::SplitWhereNode(TExpToken*& node) {
  if (!node) return 0;
  auto toScan = [&]() {
    TExpToken* moved = node;
    node = nullptr;
    MoveToScanCondition(moved);
    return 1;
  };
  if (IsAndOrNode(node) && node->Code == opAnd) {
    const int left = SplitWhereNode(node->Left);
    const int right = SplitWhereNode(node->Right);
    return CollapseBinaryNode(node, left, right);
  }
  if (IsAndOrNode(node) || IsNotNode(node)) {
    if (SpansTables(node) || HasCrossTableComparison(node)) return toScan();
    return 0;
  }
  if (IsComparisonNode(node)) {
    const bool leftColumns = ExpTokenRefersToColumn(node->Left);
    const bool rightColumns = ExpTokenRefersToColumn(node->Right);
    if (leftColumns && rightColumns) {
      if (SpansTables(node->Left) || SpansTables(node->Right)) return toScan();
      TSourceTable* a = TableOfSide(node->Left);
      TSourceTable* b = TableOfSide(node->Right);
      if (!a || !b)
        Statement->Verifier().RaiseTokenError(*node, "Internal error: cannot validate table correlation names "
                                                     "involved in join");
      if (a == b) return 0;
      if (b->Level < a->Level) {
        ReverseComparison(*node);
        std::swap(a, b);
      }
      if (!a->HasJoin(jkInner, b)) {
        // A WHERE comparison has to reject rows after an outer join has been made. Merged into the
        // join's condition, it would let the unmatched rows through with NULLs.
        if (a->HasJoin(jkLeftOuter, b) || b->HasJoin(jkLeftOuter, a)) return toScan();
        if (b->HasJoin(jkInner, a)) {
          ReverseComparison(*node);
          std::swap(a, b);
        } else if (FindJoinTo(b, jkInner, nullptr)) {
          if (Reaches(a, b) || FindJoinTo(a, jkInner, nullptr)) return toScan();
          // The target of an UPDATE or DELETE stays the driver: the
          // comparison is then checked per row combination instead.
          if ((Kind == skUpdate || Kind == skDelete) && a == FirstSourceTable()) return toScan();
          ReverseComparison(*node);
          std::swap(a, b);
          b->Level = static_cast<std::uint16_t>(a->Level + 1);
          RenumberLevelsBelow(b);
        }
      }
      if (node->Right->Kind != tkConstantValue && ExpTokenContainsConstant(node->Right)) return toScan();
      TExpToken* moved = node;
      node = nullptr;
      moved->Parent = nullptr;
      a->AddJoin(jkInner, moved, b);
      MultipleTables = true;
      return 1;
    }
    if (!leftColumns && !rightColumns) return 0;
    // The column side is put on the left, so that 5 < A.x reads A.x > 5.
    if (rightColumns) ReverseComparison(*node);
    return SpansTables(node) ? toScan() : 0;
  }
  if (IsCallNode(node)) return SpansTables(node) ? toScan() : 0;
  return 0;
}

void TDataQuery::SplitWhereClause() {
  if (!WhereCondition) return;
  WhereCondition->Parent = nullptr;
  SplitWhereNode(WhereCondition);
  HasWhere = WhereCondition != nullptr;
}

// Two real joins to the same table are an error, while a Cartesian link gives way to a real join
// and is also dropped when it leads to the table at level 1. The joins are walked backwards so
// that an erase does not shift those still to come.
void TDataQuery::RemoveRedundantJoins() {
  for (auto& table : SourceTables) {
    for (std::size_t j = table->Joins.size(); j-- > 0;) {
      TJoin* join = table->Joins[j].get();
      bool other = false;
      for (const auto& t : SourceTables)
        for (const auto& o : t->Joins)
          if (o.get() != join && o->ToTable == join->ToTable && o->JoinKind != jkCartesian) other = true;
      if (other) {
        if (join->JoinKind != jkCartesian) {
          const std::string message = "Table correlation name " + join->ToTable->CorrelationName +
                                      " is the target of multiple " + "join conditions in the WHERE or JOIN clause";
          if (join->Condition) Statement->Verifier().RaiseTokenError(*join->Condition, message);
          Statement->Verifier().RaiseAt(static_cast<std::int32_t>(join->ToTable->Line),
                                        static_cast<std::int32_t>(join->ToTable->Column), message);
        }
        table->Joins.erase(table->Joins.begin() + static_cast<std::ptrdiff_t>(j));
      } else if (join->JoinKind == jkCartesian && join->ToTable->Level == 1) {
        table->Joins.erase(table->Joins.begin() + static_cast<std::ptrdiff_t>(j));
      }
    }
  }
}
