// The result columns of a SELECT: star expansion, types, names, aggregates
// and the ORDER BY, GROUP BY and DISTINCT checks.
#include <algorithm>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/ExpressionVerifier.h"

namespace {

// CreateResultTable and SetLiveFieldDefinitions cut names to the same 60 characters, so these
// limits must change together.
constexpr std::size_t kMaxNameLength = 60;
// Room for 512 characters and one more byte: CreateResultTable takes that byte off again for the
// length of a string field.
constexpr std::int32_t kMaxValueSize = 513;

bool IsAggregateCall(const TExpToken* token) {
  // The range test relies on the aggregate codes lying next to each other from fnSum to fnStdDev;
  // a new aggregate outside that range would not be recognised.
  return token && token->Kind == tkFunctionName && token->Code >= fnSum && token->Code <= fnStdDev;
}

// These numbers are what AggregateKind holds, and 0 means no aggregate. KindPrefix switches on the
// same numbers, so the two must be kept in step.
std::uint8_t KindOfAggregate(std::uint8_t code) {
  switch (code) {
    case fnSum: return 1;
    case fnRunSum: return 2;
    case fnMin: return 3;
    case fnMax: return 4;
    case fnAvg: return 5;
    case fnStdDev: return 6;
    case fnCount: return 8;
    default: return 0;
  }
}

const char* KindPrefix(std::uint8_t kind) {
  switch (kind) {
    case 1: return "Sum Of ";
    case 2: return "Running Sum Of ";
    case 3: return "Min Of ";
    case 4: return "Max Of ";
    case 5: return "Average Of ";
    case 6: return "StdDev Of ";
    case 8: return "Count Of ";
    default: return "";
  }
}

// Names a column that has no base name: "Expression" for kind 0, "Average Of Expr" for kind 5.
std::string KindDefault(std::uint8_t kind) { return kind == 0 ? "Expression" : std::string(KindPrefix(kind)) + "Expr"; }

// The aggregate calls of a tree, outermost first, through operators and arguments.
void CollectCalls(TExpToken* token, std::vector<TExpToken*>& calls) {
  if (!token) return;
  // The search does not go into the arguments of an aggregate. SetAggregateKind refuses a nested
  // one.
  if (IsAggregateCall(token)) {
    calls.push_back(token);
    return;
  }
  CollectCalls(token->Left, calls);
  CollectCalls(token->Right, calls);
  for (TExpToken* argument : token->Arguments) CollectCalls(argument, calls);
}

// Turns the token into a reference to a result column of its query.
void MakeResultReference(TExpToken& token, const TResultField& column) {
  // The token is changed in place, so whatever points to it stays valid, while its operands and
  // arguments are freed. FieldNumber then means a position in the result, and the null SourceTable
  // sets it apart from a table's column.
  for (TExpToken*& argument : token.Arguments) FreeExpTokenTree(argument);
  token.Arguments.clear();
  FreeExpTokenTree(token.Left);
  FreeExpTokenTree(token.Right);
  token.Kind = tkColumnName;
  token.Code = 0;
  token.ColumnName = column.OutputName;
  token.Qualifier.clear();
  token.SourceTable = nullptr;
  token.FieldNumber = column.FieldNumber;
  token.DataType = column.DataType;
  token.SubType = column.SubType;
  token.Scale = column.Scale;
  token.SetDataSize(column.Size);
}

}  // namespace

std::size_t TDataQuery::VisibleColumnCount() const {
  return static_cast<std::size_t>(
      std::count_if(ResultFields.begin(), ResultFields.end(), [](const auto& c) { return !c->HiddenAggregate; }));
}

// A given name wins over a derived one such as "Sum Of Amount". One that is too long keeps its
// last 60 characters, not its first.
void TDataQuery::MakeColumnName(const std::string& baseName, const std::string& givenName, TResultField& column,
                                std::uint8_t kind) {
  std::string name = givenName;
  if (name.size() > kMaxNameLength) name = name.substr(name.size() - kMaxNameLength);
  if (name.empty()) name = baseName.empty() ? KindDefault(kind) : KindPrefix(kind) + baseName;
  const std::string base = name;
  auto clashes = [&](const std::string& candidate) {
    // These two names are reserved, so a column called RecordID becomes RecordID_1.
    if (SameTextAscii(candidate, "RecordID") || SameTextAscii(candidate, "RecordHash")) return true;
    for (const auto& other : ResultFields) {
      // Only the columns before this one count, so the first of several equal names keeps it:
      // three columns called Name end up as Name, Name_1 and Name_2. Columns must therefore be
      // named in order.
      if (other.get() == &column) break;
      if (SameTextAscii(other->OutputName, candidate)) return true;
    }
    return false;
  };
  for (int n = 1; clashes(name); ++n) {
    const std::string suffix = "_" + std::to_string(n);
    // The suffix goes on the original name, not on the last attempt, which avoids Name_1_2. A
    // 60-character name loses its first two characters to make room for "_1".
    std::string kept = base;
    if (kept.size() + suffix.size() > kMaxNameLength) kept = kept.substr(kept.size() - (kMaxNameLength - suffix.size()));
    name = kept + suffix;
  }
  column.OutputName = name;
}

// Works in a fixed order: expand stars, type and name the visible columns, number the hidden
// aggregates that this step has appended, and then point the expressions at them. Each step uses
// what the one before has settled.
void TDataQuery::CheckResultColumns() {
  TExpressionVerifier& verifier = Statement->Verifier();
  // Stars expand in place, tables in declared FROM order.
  std::vector<TSourceTable*> declared;
  for (auto& table : SourceTables) declared.push_back(table.get());
  // SourceTables may not stand in FROM order, and the order of the columns behind a star must not
  // depend on that.
  std::sort(declared.begin(), declared.end(),
            [](TSourceTable* a, TSourceTable* b) { return CompareSourceTableNumbers(a, b) < 0; });
  for (std::size_t i = 0; i < ResultFields.size();) {
    TResultField& star = *ResultFields[i];
    TExpToken* token = star.Expression;
    if (!token || token->Kind != tkColumnName || token->ColumnName != "*") {
      ++i;
      continue;
    }
    // An alias could name only one column, whereas a star can stand for several.
    if (star.Alias) verifier.RaiseTokenError(*star.Alias, "Invalid use of column correlation name " + star.OutputName);
    std::vector<std::unique_ptr<TResultField>> expanded;
    bool named = false;
    for (TSourceTable* table : declared) {
      if (!token->Qualifier.empty() && !SameTextAscii(token->Qualifier, table->CorrelationName)) continue;
      named = true;
      for (int number = 1; number <= table->Cursor->GetFieldCount(); ++number) {
        const TFieldDescriptor& field = table->Cursor->GetFieldDesc(number);
        auto column = std::make_unique<TResultField>(this);
        column->SourceTable = table;
        column->Qualifier = table->CorrelationName;
        column->SourceColumn = field.Name();
        column->SourceFieldNumber = static_cast<std::uint16_t>(number);
        column->ExpressionText = field.Name();
        // Each expanded column gets a token of its own, to be verified like one that was written
        // out. It takes the star's position, so that an error points at the star.
        auto* reference = new TExpToken();
        reference->Kind = tkColumnName;
        reference->ColumnName = field.Name();
        reference->Qualifier = table->CorrelationName;
        reference->Text = field.Name();
        reference->Query = this;
        reference->Line = token->Line;
        reference->Column = token->Column;
        column->Expression = reference;
        expanded.push_back(std::move(column));
      }
    }
    // Reached when the qualifier matches no table, as in X.* without a table X, or when there is
    // no source table at all.
    if (!named) verifier.RaiseExpectedText(*token, "column name");
    ResultFields.erase(ResultFields.begin() + static_cast<std::ptrdiff_t>(i));
    const std::size_t count = expanded.size();
    ResultFields.insert(ResultFields.begin() + static_cast<std::ptrdiff_t>(i), std::make_move_iterator(expanded.begin()),
                        std::make_move_iterator(expanded.end()));
    // Steps over the columns just inserted, so they are not examined as stars again.
    i += count;
  }
  if (ResultFields.size() > kMaxQueryColumns)
    verifier.RaiseTokenError(*ResultFields[kMaxQueryColumns]->Expression,
                             "Maximum number of columns (" + std::to_string(kMaxQueryColumns) + ") exceeded");

  bool nonAggregatePresent = false;
  TResultField* firstAggregate = nullptr;
  // Fixed before the loop, because CollectAggregates appends hidden columns to ResultFields while
  // it runs. The reference `column` survives that growth, as the vector holds pointers and the
  // column itself does not move.
  const std::size_t visible = ResultFields.size();
  for (std::size_t i = 0; i < visible; ++i) {
    TResultField& column = *ResultFields[i];
    TExpToken* expression = column.Expression;
    Statement->VerifyCondition(this, expression, false);
    column.FieldNumber = static_cast<std::uint16_t>(i + 1);
    std::string base;
    std::uint8_t kind = 0;
    // SUM(A) on its own is an aggregate column. SUM(A) / COUNT(*) takes the other branch, where
    // its calls are split off into hidden columns.
    if (IsAggregateCall(expression) && !column.Calculated) {
      SetAggregateKind(column, *expression);
      kind = column.AggregateKind;
      if (!firstAggregate) firstAggregate = &column;
      base = column.CountStar ? std::string("*") : column.SourceColumn;
    } else {
      if (column.ContainsAggregate) {
        CollectAggregates(column);
        if (!firstAggregate) firstAggregate = &column;
      } else if (ExpTokenRefersToColumn(expression)) {
        nonAggregatePresent = true;
      }
      if (expression->Kind == tkColumnName) {
        column.SourceTable = ResolveColumn(*expression);
        if (!column.SourceTable) verifier.RaiseExpectedText(*expression, "column name");
        column.Qualifier = column.SourceTable->CorrelationName;
        column.SourceColumn = expression->ColumnName;
        column.SourceFieldNumber = expression->FieldNumber;
        base = expression->ColumnName;
      }
      column.SourceDataType = expression->DataType;
      column.SourceSubType = expression->SubType;
      column.SourceSize = expression->DataSize;
      column.SourceScale = expression->Scale;
    }
    column.DataType = expression->DataType;
    // A plain copy of an autoincrement column keeps that subtype, but an aggregate over it, such
    // as MAX(ID), is an ordinary number.
    column.SubType = expression->SubType == stAutoInc && column.AggregateKind != 0 ? 0 : expression->SubType;
    column.Size = std::min(expression->DataSize, kMaxValueSize);
    column.Scale = expression->Scale;
    if (column.DataType == dtUnknown) {
      // A bare NULL has no type and is taken as a string of size 1, which the string rule further
      // down widens to 513. Any other expression without a type is an error.
      if (expression->Kind == tkConstantValue && column.Calculated && expression->IsNull) {
        column.DataType = dtString;
        column.Size = 1;
      } else {
        verifier.RaiseTokenError(*expression, "Invalid column expression");
      }
    }
    if (column.DataType == dtBlob) {
      HasBlobColumns = true;
      if (column.Calculated) HasBlobExpressions = true;
    }
    if (column.DataType == dtString && column.Size <= 1) column.Size = kMaxValueSize;
    if ((column.DataType == dtBytes || column.DataType == dtVarBytes)) {
      if (column.Size > 512)
        verifier.RaiseTokenError(*expression, "Maximum field size (512) exceeded for column expression " +
                                                  column.ExpressionText);
      // Size 0 means that the length is not known, so the largest field is reserved.
      if (column.Size == 0) column.Size = 512;
    }
    MakeColumnName(base, column.NameDerived ? std::string() : column.OutputName, column, kind);
  }
  // Hidden aggregate columns follow the visible ones.
  for (std::size_t i = visible; i < ResultFields.size(); ++i) {
    // Numbered after the visible columns: with two of those, the calls of SUM(A) / COUNT(*) get
    // numbers 3 and 4.
    TResultField& hidden = *ResultFields[i];
    hidden.FieldNumber = static_cast<std::uint16_t>(i + 1);
    MakeColumnName(hidden.CountStar ? std::string("*") : hidden.SourceColumn, {}, hidden, hidden.AggregateKind);
  }
  for (std::size_t i = 0; i < visible; ++i) {
    TResultField& column = *ResultFields[i];
    // This waits until the hidden columns have their final names and numbers, because
    // MakeResultReference copies both into the expression.
    if (!column.Calculated || !column.ContainsAggregate) continue;
    // Each aggregate call now reads its hidden column of the group row.
    std::vector<TExpToken*> calls;
    CollectCalls(column.Expression, calls);
    for (TExpToken* call : calls)
      for (TResultField* hidden : HiddenAggregates)
        if (hidden->Expression && SameExpTokenTree(hidden->Expression, call)) {
          MakeResultReference(*call, *hidden);
          break;
        }
  }
  // A column outside the aggregates has no single value for a group of many rows. Constants do not
  // count, so SELECT COUNT(*), 5 passes.
  if (firstAggregate && nonAggregatePresent && !HasGroupBy)
    verifier.RaiseTokenError(*firstAggregate->Expression,
                             "Invalid use of aggregate function(s), the necessary GROUP BY clause is missing");
  if (Nesting == qnInSubQuery && VisibleColumnCount() > 1)
    verifier.RaiseTokenError(*ResultFields[1]->Expression,
                             "The number of columns in an IN sub-query cannot be more than 1");
  for (auto& member : SetQueries) {
    const std::size_t mine = VisibleColumnCount(), theirs = member->VisibleColumnCount();
    if (mine != theirs) {
      // The error points at the first column without a counterpart: with 3 columns against 2, the
      // index is 2, the third column.
      const TResultField& surplus = mine > theirs ? *ResultFields[theirs] : *member->ResultFields[mine];
      verifier.RaiseTokenError(*surplus.Expression, "The number of columns in queries involved in a UNION, "
                                                    "INTERSECT, or EXCEPT operation must match");
    }
    const bool withoutAll = member->SetOperation == soUnion || member->SetOperation == soIntersect ||
                            member->SetOperation == soExcept;
    for (std::size_t i = 0; i < mine; ++i) {
      TResultField& a = *ResultFields[i];
      TResultField& b = *member->ResultFields[i];
      if (withoutAll && (a.DataType == dtBlob || b.DataType == dtBlob))
        verifier.RaiseTokenError(*(a.DataType == dtBlob ? a.Expression : b.Expression),
                                 "You cannot perform a UNION, INTERSECT, or EXCEPT operation without the ALL clause "
                                 "on queries containing BLOB columns");
      verifier.CheckCompatible(*a.Expression, *b.Expression, false);
    }
  }
}

// Describes an aggregate column by its argument, which can be a star, a plain column or an
// expression. The Source fields give the type of the values that go in, while the caller sets the
// type that comes out.
void TDataQuery::SetAggregateKind(TResultField& column, TExpToken& call) {
  TExpToken* argument = call.GetArgument(0);
  if (argument && ExpTokenContainsAggregate(argument))
    Statement->Verifier().RaiseTokenError(*argument, "Invalid nesting of aggregate functions");
  column.AggregateKind = KindOfAggregate(call.Code);
  column.CountStar = call.Code == fnCount && argument && argument->Kind == tkColumnName && argument->ColumnName == "*";
  if (argument && argument->Kind == tkColumnName && !column.CountStar) {
    column.SourceTable = ResolveColumn(*argument);
    column.Qualifier = column.SourceTable ? column.SourceTable->CorrelationName : std::string();
    column.SourceColumn = argument->ColumnName;
    column.SourceFieldNumber = argument->FieldNumber;
    column.Calculated = false;
  } else if (!column.CountStar) {
    // An argument such as A * B must be computed for each row before it is aggregated, so the
    // column counts as calculated.
    column.Calculated = true;
    HasCalculatedColumns = true;
  }
  // COUNT(*) names no column, so the first table stands in for its source, and its input is
  // described as a 4-byte integer.
  if (column.CountStar && !SourceTables.empty()) column.SourceTable = FirstSourceTable();
  if (argument && !column.CountStar) {
    column.SourceDataType = argument->DataType;
    column.SourceSubType = argument->SubType;
    column.SourceSize = argument->DataSize;
    column.SourceScale = argument->Scale;
  } else {
    column.SourceDataType = dtInteger;
    column.SourceSize = 4;
  }
  HasAggregates = true;
}

// Gives each aggregate call of an expression a hidden column, whose group value the expression
// later reads. SUM(A) + B is refused, because B has no single value within a group.
void TDataQuery::CollectAggregates(TResultField& column) {
  if (ExpTokenRefersToColumnOutsideAggregate(column.Expression))
    Statement->Verifier().RaiseTokenError(*column.Expression, "Invalid use of non-aggregated column in expression");
  std::vector<TExpToken*> calls;
  CollectCalls(column.Expression, calls);
  for (TExpToken* call : calls) {
    auto hidden = std::make_unique<TResultField>(this);
    // A copy is needed because CheckResultColumns later turns the original call into a column
    // reference; the copy keeps the form that BindHavingAggregates compares with.
    hidden->Expression = CopyExpTokenTree(call);
    hidden->ExpressionText = CutQueryText(ExpTokenToText(call));
    hidden->HiddenAggregate = true;
    SetAggregateKind(*hidden, *hidden->Expression);
    hidden->DataType = call->DataType;
    hidden->SubType = call->SubType == stAutoInc ? 0 : call->SubType;
    hidden->Size = std::min(call->DataSize, kMaxValueSize);
    hidden->Scale = call->Scale;
    if (hidden->DataType == dtString && hidden->Size <= 1) hidden->Size = kMaxValueSize;
    // ResultFields owns the column and this list only points to it, so an entry must not outlive
    // its column.
    HiddenAggregates.push_back(hidden.get());
    ResultFields.push_back(std::move(hidden));
  }
  HasCalculatedColumns = true;
  HasAggregateExpressions = true;
}

// True when there is at least one aggregate and no column outside one: COUNT(*), 5 is a single
// group, whereas 5 alone or COUNT(*), Name is not.
bool TDataQuery::IsSingleGroup() const {
  bool aggregate = false;
  for (const auto& column : ResultFields) {
    if (column->HiddenAggregate) continue;
    if (column->AggregateKind != 0 || column->ContainsAggregate)
      aggregate = true;
    else if (ExpTokenRefersToColumn(column->Expression))
      return false;
  }
  return aggregate;
}

// Returns the first visible match and its position counted from 1, or null and 0. A qualified name
// is compared with the source column only. An unqualified one may also match the output name, and
// there it finds aggregates even if `includeAggregates` is false.
TResultField* TDataQuery::FindResultColumn(bool includeAggregates, const std::string& name,
                                           const std::string& qualifier, std::size_t& number) const {
  for (std::size_t i = 0; i < ResultFields.size(); ++i) {
    const TResultField& column = *ResultFields[i];
    if (column.HiddenAggregate) continue;
    const bool aggregate = column.AggregateKind != 0 || column.ContainsAggregate;
    bool match;
    if (!qualifier.empty())
      match = (includeAggregates || !aggregate) && SameTextAscii(column.Qualifier, qualifier) &&
              SameTextAscii(column.SourceColumn, name);
    else
      match = ((includeAggregates || !aggregate) && !column.Calculated && SameTextAscii(column.SourceColumn, name)) ||
              SameTextAscii(column.OutputName, name);
    if (match) {
      number = i + 1;
      return ResultFields[i].get();
    }
  }
  number = 0;
  return nullptr;
}

namespace {

// Resolves ORDER BY and GROUP BY items to result column numbers.
template <class TItem>
void ResolveItems(TDataQuery& query, std::vector<std::unique_ptr<TItem>>& items, const char* clause,
                  std::size_t limit) {
  TExpressionVerifier& verifier = query.Statement->Verifier();
  if (items.size() > limit)
    verifier.RaiseTokenError(*items[limit]->Item, std::string("Maximum number of ") + clause + " columns (" +
                                                      std::to_string(limit) + ") exceeded");
  const std::size_t visible = query.VisibleColumnCount();
  for (auto& item : items) {
    std::size_t number = 0;
    // An item is either a position, as in ORDER BY 2, or a name. A negative number counts as 0 and
    // is refused. An item already resolved comes back through this branch with the same number.
    if (item->ColumnNumber > 0 || item->ColumnName.empty()) {
      number = static_cast<std::size_t>(std::max<int>(0, item->ColumnNumber));
      if (number < 1 || number > visible) verifier.RaiseExpectedText(*item->Item, "column number");
      if (query.ResultFields[number - 1]->DataType == dtBlob)
        verifier.RaiseTokenError(*item->Item, std::string("Invalid ") + clause + " BLOB column number");
    } else {
      const TResultField* column = query.FindResultColumn(false, item->ColumnName, item->Qualifier, number);
      if (!column) verifier.RaiseExpectedText(*item->Item, "column name");
      if (column->DataType == dtBlob)
        verifier.RaiseTokenError(*item->Item, std::string("Invalid ") + clause + " BLOB column name");
    }
    // Both forms end as a position from 1 to the number of visible columns, so later code can
    // index ResultFields without a further check.
    item->ColumnNumber = static_cast<std::int16_t>(number);
  }
}

}  // namespace

void TDataQuery::CheckOrderBy() { ResolveItems(*this, OrderByFields, "ORDER BY", kMaxQueryColumns); }

void TDataQuery::CheckGroupBy() { ResolveItems(*this, GroupByFields, "GROUP BY", kMaxQueryColumns); }

// DISTINCT compares whole visible rows, which is why a single BLOB column is enough to refuse it.
void TDataQuery::CheckDistinct() {
  TExpressionVerifier& verifier = Statement->Verifier();
  const std::size_t visible = VisibleColumnCount();
  if (visible > kMaxQueryColumns)
    verifier.RaiseTokenError(*ResultFields[kMaxQueryColumns]->Expression,
                             "Maximum number of DISTINCT columns (" + std::to_string(kMaxQueryColumns) + ") exceeded");
  for (std::size_t i = 0; i < visible; ++i)
    if (ResultFields[i]->DataType == dtBlob)
      verifier.RaiseTokenError(*ResultFields[i]->Expression, "Invalid DISTINCT BLOB column");
}

// Points the HAVING tree at columns of the group row. SUM(A) > 10 works only if SUM(A) also occurs
// in the select list, on its own or inside an expression, since the search includes the hidden
// columns. CheckResultColumns must have run first to create those.
void TDataQuery::BindHavingAggregates() {
  if (!HavingCondition) return;
  TExpressionVerifier& verifier = Statement->Verifier();
  std::vector<TExpToken*> pending = {HavingCondition};
  while (!pending.empty()) {
    TExpToken* token = pending.back();
    pending.pop_back();
    if (!token) continue;
    // Tested before the operands are visited; otherwise the column inside SUM(A) would be looked
    // up as a result column of its own.
    if (IsAggregateCall(token)) {
      const TResultField* found = nullptr;
      for (const auto& column : ResultFields)
        if ((column->AggregateKind != 0) && column->Expression && SameExpTokenTree(column->Expression, token)) {
          found = column.get();
          break;
        }
      if (!found) verifier.RaiseTokenError(*token, "Expression in HAVING clause not found in source columns");
      MakeResultReference(*token, *found);
      // The token has just lost its operands and arguments, so there is nothing below it left to
      // visit.
      continue;
    }
    if (token->Kind == tkColumnName) {
      std::size_t number = 0;
      const TResultField* column = FindResultColumn(false, token->ColumnName, token->Qualifier, number);
      if (!column) verifier.RaiseTokenError(*token, "Expression in HAVING clause not found in source columns");
      MakeResultReference(*token, *column);
      continue;
    }
    pending.push_back(token->Left);
    pending.push_back(token->Right);
    for (TExpToken* argument : token->Arguments) pending.push_back(argument);
  }
}

// Looks for an index that already yields the ORDER BY order, which a sorted live result needs. Set
// operations are left out, because their rows do not come from one table's index.
void TDataQuery::FindOrderByIndex() {
  OrderByIndexFound = false;
  OrderByIndex = 0;
  OrderByExpression = false;
  if (OrderByFields.empty() || !SetQueries.empty()) return;
  TSourceTable* first = FirstSourceTable();
  if (!first || !first->Cursor) return;
  bool anyString = false;
  for (const auto& item : OrderByFields) {
    const TResultField& column = *ResultFields[static_cast<std::size_t>(item->ColumnNumber - 1)];
    // An index holds stored fields, not computed values. The flag lets CanBeLive tell this case
    // from a missing index.
    if (column.Calculated || column.AggregateKind != 0) {
      OrderByExpression = true;
      return;
    }
    if (column.SourceTable != first) return;
    if (column.DataType == dtString) anyString = true;
  }
  TDataCursor& cursor = *first->Cursor;
  for (int slot = 0; slot <= cursor.GetSecondaryIndexCount(); ++slot) {
    const TIndexDescriptor& index = cursor.GetIndexDescriptor(slot);
    if (index.FieldCount() < OrderByFields.size()) continue;
    // Once a string column is involved, the index must treat letter case as the ORDER BY does, or
    // the order would differ.
    if (anyString && index.CaseInsensitive() != OrderByNoCase) continue;
    bool fits = true;
    // The items must match the leading key fields, in sequence and in direction. An index on
    // Country, City serves ORDER BY Country, but not ORDER BY City.
    for (std::size_t k = 0; k < OrderByFields.size() && fits; ++k) {
      const TOrderByField& item = *OrderByFields[k];
      const TResultField& column = *ResultFields[static_cast<std::size_t>(item.ColumnNumber - 1)];
      fits = index.KeyField(static_cast<int>(k + 1)) == column.SourceFieldNumber &&
             index.Descending(static_cast<int>(k + 1)) == item.Descending;
    }
    if (!fits) continue;
    OrderByIndexFound = true;
    OrderByIndex = static_cast<std::uint8_t>(slot);
    return;
  }
}

// A live result shows rows of one table directly, so anything that merges, computes, limits or
// reorders them without an index rules it out. It reads Grouped and OrderByIndexFound, so
// PrepareSelect has to set those first. A negative TopCount means that no limit was given.
bool TDataQuery::CanBeLive() const {
  if (!RequestLive || !TableName.empty() || Distinct || SourceTables.size() != 1) return false;
  if (Grouped || HasGroupBy || HavingCondition || HasAggregates) return false;
  if (!OrderByFields.empty() && (!OrderByIndexFound || OrderByExpression)) return false;
  if (HasBlobExpressions || TopCount >= 0 || !SetQueries.empty() || !ChildQueries.empty()) return false;
  // Computed columns of a live cursor read the cursor's own field list, so a
  // result with expression columns is canned.
  if (HasCalculatedColumns) return false;
  return Nesting == qnStatement && SetOperation == soNone && !SelectIdentity;
}
