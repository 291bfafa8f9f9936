/*
 * Turns a statement's WHERE clause and joins into what a run works with: filters on the table
 * cursors, and a RowCondition for whatever is left to test on each row combination.
 * PrepareExecution drives this: it clears the state of the run before, refreshes the tables,
 * applies the WHERE parts in two passes with join ordering between them, and compiles
 * RowCondition. RowCombinationHolds then judges one combination at a time, so it depends on
 * PrepareExecution having run. The filter steps share FilterCostTotal and FilterInstalled, and the
 * ordering steps share TriedDrivers. Each stage can describe its choices as plan text.
 */
#include <algorithm>
#include <string>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/ConditionNodes.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/Join.h"
#include "tableengine/sql/QueryEvaluation.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/EngineValueTexts.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/ExpressionParser.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/SqlTextForms.h"

namespace {

const char* const kTextSearchNote =
    "NOTE: Optimized TEXTSEARCH() conditions do not use statistics and will show zero (0) for any I/O costs";
const char* const kNotNote =
    "NOTE: Using a NOT operator will force an optimized condition to be partially-optimized due to the need for an "
    "additional record scan to remove deleted records";

std::string TableText(const TSourceTable& table) {
  return "the " + table.TableName + " table (" + table.CorrelationName + ")";
}

bool IsJoinNode(const TExpToken* token) {
  return token && ((token->Kind == tkUnaryOperator && token->Code == opNot) || token->Kind == tkBinaryOperator);
}

}  // namespace

void TDataQuery::WritePlanTitle(const std::string& title) {
  AddPlanLine(title);
  AddPlanLine(std::string(title.size(), '-'));
  AddPlanLine();
}

void TDataQuery::WritePlanHeader() {
  if (!PlanRequested()) return;
  // Trailing blanks, line breaks and other control bytes are dropped from the printed statement.
  // The cast to unsigned keeps bytes above 127 from comparing as negative and being dropped too.
  std::string text = Statement->Parser().GetText();
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.pop_back();
  AddPlanLine(std::string(80, '='));
  AddPlanLine("SQL statement (Executed with 1.00 Build 1)");
  AddPlanLine(std::string(80, '='));
  AddPlanLine();
  AddPlanLine(text);
  AddPlanLine();
}

// Prints RowsAffected and ExecutionTime as they stand, so it belongs after the run that sets them.
void TDataQuery::WritePlanFooter() {
  if (!PlanRequested()) return;
  AddPlanLine(std::string(80, '='));
  AddPlanLine(">>>>> " + std::to_string(RowsAffected) + " rows affected in " + FloatToSqlText(ExecutionTime) +
              " seconds");
  AddPlanLine(std::string(80, '='));
}

// Takes back what an earlier PrepareExecution installed. Without this, a statement run again with
// other parameter values would still be restricted by the filters of its last run.
void TDataQuery::ResetJoinFilters() {
  for (auto& table : SourceTables) {
    table->DropWhereFilters();
    for (auto& join : table->Joins) {
      join->DropFilter();
      join->ConditionPlanWritten = false;
    }
    table->AtBeginning = false;
  }
  // With the filters gone their costs must go too, or the next un-optimised condition would be
  // weighed against filters that no longer exist.
  FilterCostTotal = 0;
  FilterInstalled = false;
  // RowCondition grows by AND while conditions are applied, and RowEqualities is compiled from it,
  // so the two are cleared together.
  FreeExpTokenTree(RowCondition);
  RowEqualities.Clear();
}

void TDataQuery::RefreshSourceTables() {
  for (auto& table : SourceTables) table->Cursor->Refresh();
  if (!PlanRequested()) return;
  WritePlanTitle("Tables Involved");
  for (auto& table : SourceTables)
    AddPlanLine(table->TableName + " (" + table->CorrelationName + ") table opened " +
                (table->Exclusive ? "exclusive" : "shared") + ", has " +
                std::to_string(table->Cursor->GetTotalRecordCount()) + " rows");
  AddPlanLine();
}

// Splits the condition while a node spans tables and passes each remaining part whole to
// ApplyTableCondition. For example, a.x = 1 AND b.y = 2 gives one part for a and one for b, while
// a.x = 1 AND a.z = 3 stays together as one part for a.
void TDataQuery::ApplyWhereNode(int pass, TExpToken* node) {
  if (!node) return;
  if (IsJoinNode(node) && SpansTables(node)) {
    ApplyWhereNode(pass, node->Left);
    if (node->Kind == tkBinaryOperator) ApplyWhereNode(pass, node->Right);
    return;
  }
  std::string names;
  if (GetReferencedTables(node, names) || names.find(';') != std::string::npos)
    RaiseExecutionError("Internal error: table filter error");
  // A part that names no table, such as a comparison of constants, is given to the first table.
  TSourceTable* table = FirstSourceTable();
  if (!names.empty()) {
    table = nullptr;
    for (auto& t : SourceTables)
      if (SameTextAscii(t->CorrelationName, names)) table = t.get();
    if (!table)
      RaiseExecutionError("Internal error: table correlation name " + names + " referenced in WHERE clause is " +
                          "not defined in the FROM clause");
  }
  ApplyTableCondition(pass, node, table);
}

void TDataQuery::ApplyWhereConditions(int pass) { ApplyWhereNode(pass, WhereCondition); }

namespace {

// Points the columns of a condition copy at the cursor's own field positions,
// as the cursor's filters read records; false when a column has no stored
// field there (RecordID, RecordHash), which stays with the statement's own
// evaluation.
bool BindColumnsToCursor(TExpToken* token, TDataCursor& cursor) {
  // Rewrites the tokens in place and may already have changed some of them when it returns false,
  // so it must be given a copy, and a copy that failed must not be used.
  if (!token) return true;
  if (token->Kind == tkColumnName) {
    if (token->FieldNumber == 0 || token->FieldNumber >= 0xFFFE) return false;
    // Cursor positions count from 1 and can differ from table field numbers: if table field 7
    // stands at position 2 of the cursor, the token's 7 becomes 2.
    for (int position = 1; position <= cursor.GetFieldCount(); ++position) {
      const TFieldDescriptor& field = cursor.GetFieldDesc(position);
      if (field.Calculated() || field.FieldNumber() != token->FieldNumber) continue;
      token->FieldNumber = static_cast<std::uint16_t>(position);
      // From here on the token's SourceTable is a TDataCursor. FetchSourceColumn casts that
      // pointer to TSourceTable, so a bound tree must not be evaluated with the query's own
      // context.
      token->SourceTable = &cursor;
      return true;
    }
    return false;
  }
  if (!BindColumnsToCursor(token->Left, cursor) || !BindColumnsToCursor(token->Right, cursor)) return false;
  for (TExpToken* argument : token->Arguments)
    if (!BindColumnsToCursor(argument, cursor)) return false;
  return true;
}

}  // namespace

// Decides where a condition on a single table is tested: in a filter of the table's cursor or in
// RowCondition. When the result is not live, level picks the pass that acts: above 0 the first, 0
// the second, so a condition takes effect in just one of them.
void TDataQuery::ApplyTableCondition(int pass, TExpToken* condition, TSourceTable* table) {
  const bool joins = SourceTables.size() > 1;
  // The target of an outer join must not be filtered before the join. With a LEFT OUTER JOIN b and
  // WHERE b.x = 5, a filter on b would leave rows of a unmatched and show them with NULLs,
  // although the WHERE clause rejects them.
  const bool outerTarget = joins && IsLeftOuterTarget(table);
  TDataCursor& cursor = *table->Cursor;
  const TExpEvalContext context = QueryEvalContext(*this);
  // The filter gets its own folded copy; condition keeps its binding to the source tables and
  // still serves for the plan text and for RowCondition.
  TExpTokenTreePtr copy(FoldConstantExpressions(condition, context, false, false));
  const bool bound = BindColumnsToCursor(copy.get(), cursor);
  // A condition that cannot be bound counts as un-optimised, which sends it to the second pass.
  const std::uint8_t level = bound ? cursor.EstimateFilterCost(copy.get(), true) : 0;

  auto writeExpression = [&] {
    AddPlanLine("The expression:");
    AddPlanLine();
    AddPlanLine(ExpTokenToText(condition));
    AddPlanLine();
  };
  // Checked on each candidate row combination instead of filtering the table.
  auto toRowCondition = [&] {
    // Folded afresh from condition, because copy may by now be bound to the cursor, while
    // RowCondition is evaluated through the source tables.
    AndExpTokens(RowCondition, FoldConstantExpressions(condition, context, false, false));
    if (!PlanRequested()) return;
    writeExpression();
    if (outerTarget)
      AddPlanLine("will be applied to each candidate row in the result set as the result set is generated due to " +
                  TableText(*table) + " being the target of an OUTER join");
    else
      AddPlanLine("is " + OptimizationLevelText(0) + " and will be applied to each candidate row in " +
                  TableText(*table) + " as the result set is generated");
    AddPlanLine();
  };
  // The copy as an activated filter of the table's cursor, its cost counted;
  // false when, checking costs, it would cost more than the filters before.
  auto toFilter = [&](bool checkCost) -> bool {
    TFilter* filter = cursor.AddFilter(this, {}, copy.get(), nullptr, false, false, true, true, false);
    // The filter was given a bare pointer to the tree, so the table keeps the tree alive beside
    // it.
    table->WhereFilters.emplace_back(filter, std::move(copy));
    const TExpToken& root = *filter->Expression;
    // The first filter is accepted at whatever cost. After that the limit is the sum so far: with
    // filters of 4000 and 1000 bytes installed, a checked one costing 5000 stays and one costing
    // 5001 is dropped.
    if (checkCost && FilterInstalled && root.OptimizeCost > FilterCostTotal) {
      table->WhereFilters.pop_back();
      cursor.DropFilter(filter);
      return false;
    }
    FilterCostTotal += root.OptimizeCost;
    FilterInstalled = true;
    if (PlanRequested()) {
      writeExpression();
      AddPlanLine(std::string(filter->Reordered ? "has been rewritten and is " : "is ") +
                  OptimizationLevelText(filter->OptimizeLevel) + ", covers " + std::to_string(root.OptimizeCount) +
                  " rows or index keys, costs " + std::to_string(root.OptimizeCost) +
                  " bytes, and will be applied to " + TableText(*table) + " before any joins");
      AddPlanLine();
    }
    // Activated only once it is certain to stay, after the cost check that may drop it again.
    cursor.ActivateFilter(filter);
    table->NoteWhereSeek(condition);
    return true;
  };

  // This branch does not look at pass. For a SELECT with canned false PrepareExecution runs only
  // the second pass, so the condition is applied once.
  if (ResultIsLive) {
    // A live result shows the base table's records through its filters.
    if (bound)
      toFilter(false);
    else
      toRowCondition();
    return;
  }
  // Optimised conditions go first, so that their costs are already in FilterCostTotal when the
  // second pass weighs the un-optimised ones.
  if (level > 0) {
    if (pass != 1) return;
    if (outerTarget)
      toRowCondition();
    else
      toFilter(false);
    return;
  }
  if (pass == 1) return;
  if (joins && !outerTarget && bound) {
    // Un-optimised, the condition still filters the table once when that
    // costs no more than the filters already installed.
    if (!toFilter(true)) toRowCondition();
    return;
  }
  toRowCondition();
}

// Also stores the level found in each join that has a condition; joins without one are left out of
// the result.
std::uint8_t TDataQuery::GetJoinOptimizationLevel() {
  bool any = false, allTwo = true, allZero = true;
  for (auto& table : SourceTables)
    for (auto& join : table->Joins) {
      if (!join->Condition) continue;
      join->OptimizeLevel = join->SeekOptimizeLevel();
      any = true;
      if (join->OptimizeLevel != 2) allTwo = false;
      if (join->OptimizeLevel != 0) allZero = false;
    }
  // Levels 2 and 2 give 2, 0 and 0 give 0, and a mixture such as 2 and 0 gives 1. Without a join
  // condition there is nothing to improve, which counts as 2.
  if (!any || allTwo) return 2;
  return allZero ? 0 : 1;
}

// Describes the join tree as it stands at the call, which lets OrderJoins print it before and
// after a change.
std::string TDataQuery::DescribeJoins() const {
  const std::string separator = "\r\n\r\n";
  const TSourceTable* driver = FirstSourceTable();
  std::string text = "The driver table is the " + driver->TableName + " table (" + driver->CorrelationName + ")";
  for (const auto& a : SourceTables) {
    for (const auto& join : a->Joins) {
      const TSourceTable& b = *join->ToTable;
      text += separator + "The " + a->TableName + " table (" + a->CorrelationName + ") is joined to the " +
              b.TableName + " table (" + b.CorrelationName;
      if (join->JoinKind == jkCartesian) {
        text += ") with a " + JoinTypeText(jkCartesian);
      } else if (join->Condition) {
        text += ") with the " + JoinTypeText(join->JoinKind) + " expression:" + separator +
                ExpTokenToText(join->Condition);
        if (b.RowCondition) text += " AND " + ExpTokenToText(b.RowCondition);
      } else if (b.RowCondition) {
        text += ") with the " + JoinTypeText(join->JoinKind) + " expression:" + separator +
                ExpTokenToText(b.RowCondition);
      } else {
        text += ")";
      }
    }
  }
  return text;
}

// Looks for the inner-joined table with the fewest records that has not been tried as driver. True
// only when it has fewer than the present driver: with 1000 records in the driver and 200 and 50
// in the others, the one with 50 is chosen. The candidate may be set even when the answer is
// false.
bool TDataQuery::CanReorderJoins(TSourceTable*& candidate) {
  candidate = nullptr;
  if (NoJoinOptimize) return false;
  for (auto& table : SourceTables)
    if (table->RowCondition) return false;
  const bool changing = Kind == skUpdate || Kind == skDelete;
  std::int32_t fewest = 0;
  for (auto& table : SourceTables) {
    TSourceTable* parent = nullptr;
    if (!FindJoinTo(table.get(), jkInner, &parent)) continue;
    // A table joined below the target of an outer join stays where it is, since moving it to the
    // front would change which rows are kept.
    if (IsLeftOuterTarget(parent)) continue;
    if (std::find(TriedDrivers.begin(), TriedDrivers.end(), table.get()) != TriedDrivers.end()) continue;
    // Every table hangs in the first table's tree, so an UPDATE or DELETE
    // (whose target is the first table) never changes its driver.
    if (changing) continue;
    const std::int32_t count = table->Cursor->GetRecordCount();
    // On equal counts the table found first remains the candidate.
    if (!candidate || count < fewest) {
      candidate = table.get();
      fewest = count;
    }
  }
  TSourceTable* driver = FirstSourceTable();
  return candidate && candidate != driver && fewest < driver->Cursor->GetRecordCount();
}

// Tries other driver tables, at most one for each source table, and keeps the first order that
// passes both checks below. An order that fails is undone before the next attempt.
void TDataQuery::OrderJoins() {
  const std::uint8_t before = GetJoinOptimizationLevel();
  if (PlanRequested()) {
    WritePlanTitle("Join Ordering");
    AddPlanLine(DescribeJoins());
    AddPlanLine();
    if (!NoJoinOptimize) {
      AddPlanLine("Optimizer will attempt to re-order the joins to a more optimal order");
      AddPlanLine(
          "Use the NOJOINOPTIMIZE clause at the end of the SQL statement to force the optimizer to leave the joins in "
          "their declared order");
      AddPlanLine();
    }
  }
  TriedDrivers.clear();
  bool kept = false;
  for (std::size_t attempt = 0; attempt < SourceTables.size() && !kept; ++attempt) {
    TSourceTable* candidate = nullptr;
    if (!CanReorderJoins(candidate)) continue;
    TSourceTable* driver = FirstSourceTable();
    RerootJoinTree(jkInner, candidate);
    // Numbers and levels follow from the shape of the tree, so they are set again after each
    // re-rooting and before the checks that read them.
    RenumberSourceTables();
    for (auto& table : SourceTables) table->SetJoinLevels();
    // Remembered even if the order is rejected; otherwise CanReorderJoins would offer the same
    // table again.
    TriedDrivers.push_back(FirstSourceTable());
    const std::uint8_t after = GetJoinOptimizationLevel();
    // An order is refused when a join condition reaches a higher level than the table it joins,
    // for example level 3 in a join to a table of level 2.
    bool levelsFit = true;
    for (auto& table : SourceTables)
      for (auto& join : table->Joins)
        if (join->Condition && HighestLevel(join->Condition) > join->ToTable->Level) levelsFit = false;
    // The new order may not lose optimisation: from 2 it must stay at 2, from 1 it must reach 1 or
    // 2, and from 0 anything will do.
    const bool good = before == 2 ? after == 2 : before == 1 ? after >= 1 : true;
    if (good && levelsFit) {
      kept = true;
    } else {
      // Re-rooting at the former driver restores the order, and numbers and levels have to follow
      // again.
      RerootJoinTree(jkInner, driver);
      RenumberSourceTables();
      for (auto& table : SourceTables) table->SetJoinLevels();
    }
  }
  if (!PlanRequested()) return;
  if (kept) {
    WritePlanTitle("Optimized Join Ordering");
    AddPlanLine(DescribeJoins());
  } else if (NoJoinOptimize) {
    AddPlanLine("The joins have not been attempted to be optimized due to the inclusion of the NOJOINOPTIMIZE clause");
  } else {
    AddPlanLine("The joins are already in optimal order and cannot be optimized any further");
  }
  AddPlanLine();
}

void TDataQuery::VerifyWithParameterTypes() {
  // Without parameters, binding brings no new types and there is nothing to verify again.
  if (Statement->Params().empty()) return;
  Statement->VerifyCondition(this, WhereCondition);
  Statement->VerifyCondition(this, ScanCondition);
  for (auto& table : SourceTables) {
    Statement->VerifyCondition(this, table->RowCondition);
    for (auto& join : table->Joins) Statement->VerifyCondition(this, join->Condition);
  }
  for (auto& value : UpdateValues) Statement->VerifyCondition(this, value->Value, false);
}

// Must run before each execution's first row is tested. The order of the steps matters: old
// filters go before the tables are refreshed, and the refresh comes before costs and record counts
// are read.
void TDataQuery::PrepareExecution(bool canned) {
  const bool joins = SourceTables.size() > 1;
  // Parameter types are known only now that the values are bound.
  VerifyWithParameterTypes();
  ResetJoinFilters();
  RefreshSourceTables();
  // For UPDATE and DELETE CanReorderJoins finds no candidate, so OrderJoins then only sets the
  // join levels and writes the plan.
  const bool ordering = joins && ((Kind == skSelect && canned) || Kind == skUpdate || Kind == skDelete);
  if (WhereCondition) {
    if (PlanRequested()) {
      WritePlanTitle("WHERE Clause Execution");
      if (ExpTokenContainsTextSearch(WhereCondition)) {
        AddPlanLine(kTextSearchNote);
        AddPlanLine();
      }
      if (ExpTokenContainsNot(WhereCondition)) {
        AddPlanLine(kNotNote);
        AddPlanLine();
      }
    }
    if (canned || Kind != skSelect) ApplyWhereConditions(1);
    if (ordering) OrderJoins();
    // Runs after the joins are ordered, so the test for outer join targets sees the final tree.
    ApplyWhereConditions(2);
  } else if (ordering && Kind == skSelect) {
    OrderJoins();
  }
  // RowCondition is complete only after the second pass; compiling earlier would miss the parts
  // added there.
  RowEqualities.Compile(RowCondition);
  const bool changing = Kind == skUpdate || Kind == skDelete;
  if (ScanCondition && (PlanRequested() || changing)) {
    WritePlanTitle("Scan Expression Execution");
    AddPlanLine("The expression:");
    AddPlanLine();
    AddPlanLine(ExpTokenToText(ScanCondition));
    AddPlanLine();
    AddPlanLine(
        "is UN-OPTIMIZED and will be applied to each candidate row in the result set as the result set is generated");
    AddPlanLine();
  }
  if (Kind == skSelect && joins && PlanRequested()) {
    WritePlanTitle("Join Execution");
    if (JoinOptimizeCosts) {
      AddPlanLine("Costs ARE being taken into account when executing this join");
      AddPlanLine(
          "Remove the JOINOPTIMIZECOSTS clause at the end of the SQL statement to force the optimizer to stop "
          "considering costs when optimizing this join");
    } else {
      AddPlanLine("Costs ARE NOT being taken into account when executing this join");
      AddPlanLine(
          "Use the JOINOPTIMIZECOSTS clause at the end of the SQL statement to force the optimizer to consider costs "
          "when optimizing this join");
    }
    AddPlanLine();
  }
}

// Tests the current rows of all source tables together, so each table must already stand on the
// row to be judged.
bool TDataQuery::RowCombinationHolds() {
  if (ScanCondition && !EvaluateQueryCondition(*this, *ScanCondition)) return false;
  if (!RowCondition) return true;
  // When RowEqualities is not empty its answer replaces evaluating the whole tree, so it must
  // match the RowCondition compiled last. Code that changes RowCondition later has to compile it
  // again.
  if (!RowEqualities.Empty()) return RowEqualities.Hold();
  return EvaluateQueryCondition(*this, *RowCondition);
}
