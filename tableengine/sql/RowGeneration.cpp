// SELECT row generation: the row loop over the join combinations, grouping,
// aggregates, HAVING, DISTINCT, ORDER BY and TOP, the set operations and the
// IN sub-query test.
#include <algorithm>
#include <cstring>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/Aggregates.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/QueryEvaluation.h"
#include "tableengine/sql/QueryRows.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/sql/SourceReadRun.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpOperators.h"
#include "tableengine/storage/ExpToken.h"

namespace {

// Column values of expressions evaluated over a result row: a column
// token's FieldNumber is the result column it reads.
struct TRowSource {
  TDataQuery* Query;
  const TQueryRow* Row;
};

void FetchRowColumn(void* owner, const std::uint8_t*, TExpToken& column) {
  auto& source = *static_cast<TRowSource*>(owner);
  // FieldNumber counts from 1, so 3 reads Values[2]. Zero has no column and is refused below along
  // with numbers past the row's end.
  const std::size_t index = static_cast<std::size_t>(column.FieldNumber) - 1;
  if (column.FieldNumber == 0 || index >= source.Row->Values.size())
    source.Query->RaiseExecutionError("Column " + column.ColumnName + " is not a result column");
  LoadQueryValue(column, *source.Query->ResultFields[index], source.Row->Values[index]);
}

// The evaluation context takes the address of this object, so it needs a lifetime longer than any
// one evaluation.
const TExpFetchColumn kFetchRowColumn = FetchRowColumn;

TQueryValue EvaluateOverRow(TDataQuery& query, const TQueryRow& row, TExpToken& expression) {
  // Lives on the stack, which is enough because the context is used for this one evaluation only.
  // The result is copied out of the token, which the next row overwrites.
  TRowSource source{&query, &row};
  TExpEvalContext context = QueryEvalContext(query);
  context.Owner = &source;
  context.FetchColumn = &kFetchRowColumn;
  EvaluateExpToken(expression, context);
  return QueryValueOfToken(expression);
}

bool IsTrueValue(const TQueryValue& value) {
  // Any non-zero byte counts as true. NULL is never true, so HAVING drops a group whose condition
  // is unknown.
  for (char byte : value.Bytes)
    if (byte != 0) return !value.Null;
  return false;
}

// The whole contents of a source record's BLOB field.
TQueryValue ReadSourceBlob(TSourceTable& table, int field) {
  TQueryValue value;
  if (!table.HasRow || table.RecordBuffer.empty()) return value;
  // A row made from index keys holds only the key's fields. This loads the full record when the
  // field is not among them, and must come before the buffer is read.
  table.EnsureField(field);
  std::uint8_t probe[16] = {};
  if (!table.Cursor->ReadFieldValue(field, table.RecordBuffer.data(), probe)) return value;
  const std::uint32_t length = table.Cursor->OpenBlob(field, table.RecordBuffer.data(), true, TDataCursor::kBlobRead, true);
  value.Null = false;
  value.Bytes.resize(length);
  if (length > 0)
    table.Cursor->ReadBlobData(field, table.RecordBuffer.data(), length,
                               reinterpret_cast<std::uint8_t*>(value.Bytes.data()), 0, true);
  table.Cursor->FreeBlob(field, table.RecordBuffer.data(), true);
  return value;
}

// Makes the key from the first count columns only, so callers passing the visible count leave
// columns behind it out of the comparison.
std::string RowKey(const TQueryRow& row, std::size_t count) {
  std::string key;
  for (std::size_t i = 0; i < count && i < row.Values.size(); ++i) AppendValueKey(key, row.Values[i]);
  return key;
}

}  // namespace

// Fills Rows by walking the join combinations from the first source table, then finishes the
// groups if there are any. Returns false only when the progress callback asked to stop; the rows
// are then incomplete. Ungrouped rows come out in the order found, since ordering and TOP are not
// applied to them here.
bool TDataQuery::GenerateRows() {
  TQueryRows& rows = *Rows;
  TAggregateCalculator calculator(Locale);
  const std::size_t columns = ResultFields.size();
  const std::size_t visible = VisibleColumnCount();
  const TExpEvalContext context = QueryEvalContext(*this);
  TSourceTable* driver = FirstSourceTable();
  const std::int32_t total = driver->Cursor->GetRecordCount();
  const std::uint16_t step = GetProgressPercentStep();
  std::int64_t counted = 1;
  std::uint16_t lastReported = 0;
  std::int64_t produced = 0;
  std::uint32_t lastPhysical = 0xFFFFFFFF;
  bool abort = false;
  // TOP may end the loop early only if every row made is already a final one. With ORDER BY, for
  // instance, the first ten rows found need not be the first ten in order.
  const bool topStops = TopCount >= 0 && SetQueries.empty() && !HavingCondition && !Grouped && !Distinct &&
                        OrderByFields.empty();
  auto computeRow = [&](TQueryRow& row) {
    row.Values.assign(columns, TQueryValue{});
    row.States.assign(columns, TAggregateState{});
    for (std::size_t i = 0; i < columns; ++i) {
      TResultField& column = *ResultFields[i];
      if (column.AggregateKind != 0) {
        TQueryValue argument;
        if (!column.CountStar) {
          TExpToken* expression = column.Expression->GetArgument(0);
          if (expression) {
            EvaluateExpToken(*expression, context);
            argument = QueryValueOfToken(*expression);
          }
        }
        calculator.Prepare(column, argument, row.Values[i], row.States[i]);
      } else if (column.ContainsAggregate) {
        // Its aggregates are known only after all rows are merged, so the value stays unset until
        // the groups are finished below.
        continue;
      } else if (column.DataType == dtBlob && !column.Calculated && column.SourceTable) {
        row.Values[i] = ReadSourceBlob(*column.SourceTable, column.SourceFieldNumber);
      } else {
        EvaluateExpToken(*column.Expression, context);
        row.Values[i] = QueryValueOfToken(*column.Expression);
      }
    }
  };
  // Touches aggregate columns only; the other columns of a group keep the values of its first row.
  auto mergeInto = [&](const TQueryRow& row, TQueryRow& group) {
    for (std::size_t i = 0; i < columns; ++i)
      if (ResultFields[i]->AggregateKind != 0)
        calculator.Merge(*ResultFields[i], row.Values[i], row.States[i], group.Values[i], group.States[i]);
  };
  // A single group of COUNT(*) columns alone: each row after the first only
  // adds one to every count, so those rows are counted and merged at the end.
  bool countsOnly = SingleGroup && columns > 0;
  for (const auto& column : ResultFields)
    if (!TAggregateCalculator::CountsEveryRow(*column)) countsOnly = false;
  std::int64_t rowsToCount = 0;
  std::vector<std::size_t> groupColumns;
  for (const auto& item : GroupByFields) groupColumns.push_back(static_cast<std::size_t>(item->ColumnNumber - 1));

  TQueryRow row;
  // Holds the sources' read locks from here until the method returns, except where Pause gives
  // them back.
  TSourceReadRun reads(SourceTables);
  for (bool more = driver->First(); more && !abort; more = driver->Next()) {
    const std::uint32_t physical = driver->CurrentPhysical();
    // Several combinations can share one driver record; it counts once towards the progress.
    if (physical != lastPhysical) {
      lastPhysical = physical;
      const auto percent =
          static_cast<std::uint16_t>(total > 0 ? std::min<std::int64_t>(100, counted * 100 / total) : 100);
      if (percent >= lastReported + step) {
        // The locks are given back before the callback runs, so its duration does not hold up
        // others. A stop request takes effect at the loop's next test, after the present row has
        // been handled.
        reads.Pause();
        DoQueryProgress(percent, abort);
        lastReported = percent;
      }
      ++counted;
    }
    if (!RowCombinationHolds()) continue;
    // Both limits count accepted combinations, not groups or distinct rows: a MaxRowCount of 100
    // on a grouped query feeds at most 100 rows into the groups. -1 means no limit, and TOP 0 ends
    // before any row is computed.
    if ((MaxRowCount != -1 && produced >= MaxRowCount) || (topStops && produced >= TopCount)) break;
    // The first row still takes the full path, because it creates the group that the counted rows
    // are merged into. Of five rows, one is computed and four are counted.
    if (countsOnly && !rows.Rows.empty()) {
      ++rowsToCount;
      ++produced;
      continue;
    }
    computeRow(row);
    ++produced;
    if (SingleGroup) {
      if (rows.Rows.empty())
        rows.Rows.push_back(row);
      else
        mergeInto(row, rows.Rows.front());
    } else if (Grouped) {
      std::string key;
      for (std::size_t index : groupColumns) AppendValueKey(key, row.Values[index]);
      auto found = rows.Keys.find(key);
      if (found == rows.Keys.end()) {
        // Keys maps a group to its position in Rows, which holds because this loop only appends.
        rows.Keys.emplace(std::move(key), rows.Rows.size());
        rows.Rows.push_back(row);
      } else {
        mergeInto(row, rows.Rows[found->second]);
      }
    } else if (Distinct) {
      // The first of several equal rows is kept; emplace reports the later ones as already
      // present.
      if (rows.Keys.emplace(RowKey(row, visible), rows.Rows.size()).second) rows.Rows.push_back(row);
    } else {
      rows.Rows.push_back(row);
    }
  }
  reads.Pause();
  // Rows are counted only once a first row exists, so front() is valid here.
  if (rowsToCount > 0)
    for (TQueryValue& value : rows.Rows.front().Values) calculator.MergeCountedRows(rowsToCount, value);
  if (abort) return false;
  if (lastReported != 100) {
    // All rows are made by now, so a stop request at 100 percent is ignored.
    bool ignored = false;
    DoQueryProgress(100, ignored);
  }
  if (!Grouped) return true;
  // Aggregates without GROUP BY give one row even when no source row was accepted. With GROUP BY,
  // no rows means no groups.
  if (SingleGroup && rows.Rows.empty()) {
    TQueryRow empty;
    empty.Values.assign(columns, TQueryValue{});
    empty.States.assign(columns, TAggregateState{});
    rows.Rows.push_back(std::move(empty));
  }
  // Groups in their final order first: running sums follow it.
  SortAndLimitRows(false);
  std::vector<TQueryValue> running(columns);
  std::vector<bool> started(columns, false);
  for (TQueryRow& group : rows.Rows) {
    for (std::size_t i = 0; i < columns; ++i) {
      TResultField& column = *ResultFields[i];
      // Each group shows the sum up to and including itself: 10, NULL, 5 becomes 10, 10, 15.
      // Groups before the first non-NULL value stay NULL.
      if (column.AggregateKind == 2) {
        if (!group.Values[i].Null) {
          calculator.Add(column, group.Values[i], running[i]);
          started[i] = true;
        }
        if (started[i]) group.Values[i] = running[i];
      } else {
        calculator.Finish(column, group.Values[i], group.States[i]);
      }
    }
    // Needs its own pass, since an expression such as SUM(a) / COUNT(*) reads other columns of the
    // same row, which must all be finished first.
    for (std::size_t i = 0; i < columns; ++i) {
      TResultField& column = *ResultFields[i];
      if (column.ContainsAggregate && column.AggregateKind == 0)
        group.Values[i] = EvaluateOverRow(*this, group, *column.Expression);
    }
  }
  // Comes after the running sums, so a group dropped here has already added to the sums of the
  // groups behind it.
  if (HavingCondition) {
    std::vector<TQueryRow> kept;
    for (TQueryRow& group : rows.Rows)
      if (IsTrueValue(EvaluateOverRow(*this, group, *HavingCondition))) kept.push_back(std::move(group));
    rows.Rows = std::move(kept);
  }
  // The positions stored in Keys no longer match after the sort and HAVING.
  rows.Keys.clear();
  return true;
}

// Makes a single row of one 4-byte column from the session's last identity value, without reading
// a table.
void TDataQuery::GenerateIdentityRow() {
  TQueryRow row;
  TQueryValue value;
  value.Null = false;
  value.Bytes.resize(4);
  WriteUInt32LE(value.Bytes.data(), static_cast<std::uint32_t>(SessionLastIdentity(GetSession())));
  row.Values.push_back(value);
  row.States.resize(1);
  Rows->Rows.push_back(std::move(row));
}

// Sorts by ORDER BY or, without one, by the GROUP BY columns in ascending order; the sort is
// stable, so ties keep their earlier order. GenerateRows passes false for limit because TOP must
// not remove groups before HAVING has judged them.
void TDataQuery::SortAndLimitRows(bool limit) {
  std::vector<TQueryRow>& rows = Rows->Rows;
  struct TKey {
    std::size_t Index;
    bool Descending;
  };
  std::vector<TKey> keys;
  for (const auto& item : OrderByFields)
    keys.push_back({static_cast<std::size_t>(item->ColumnNumber - 1), item->Descending});
  if (keys.empty() && Grouped && !SingleGroup)
    for (const auto& item : GroupByFields) keys.push_back({static_cast<std::size_t>(item->ColumnNumber - 1), false});
  if (!keys.empty()) {
    std::stable_sort(rows.begin(), rows.end(), [&](const TQueryRow& a, const TQueryRow& b) {
      for (const TKey& key : keys) {
        const TResultField& column = *ResultFields[key.Index];
        // Ignoring case is an option of ORDER BY alone; the GROUP BY order does not use it.
        const int order = CompareQueryValues(column.DataType, Locale, OrderByNoCase && !OrderByFields.empty(),
                                             a.Values[key.Index], b.Values[key.Index]);
        // Descending order reverses the place of NULLs too, putting them last.
        if (order != 0) return key.Descending ? order > 0 : order < 0;
      }
      return false;
    });
  }
  // The size is tested first because resize would otherwise pad a short result with empty rows.
  if (limit && TopCount >= 0 && rows.size() > static_cast<std::size_t>(TopCount)) rows.resize(static_cast<std::size_t>(TopCount));
}

// Applies the members from left to right, each to the result so far, so A UNION ALL B EXCEPT C
// removes C's rows from both A and B. The members' own rows must have been generated before.
void TDataQuery::MergeSetOperations() {
  if (SetQueries.empty()) return;
  std::vector<TQueryRow>& rows = Rows->Rows;
  const std::size_t visible = VisibleColumnCount();
  auto unique = [&]() {
    std::unordered_map<std::string, bool> seen;
    std::vector<TQueryRow> kept;
    for (TQueryRow& row : rows)
      if (seen.emplace(RowKey(row, visible), true).second) kept.push_back(std::move(row));
    rows = std::move(kept);
  };
  for (auto& member : SetQueries) {
    std::vector<TQueryRow> incoming;
    for (const TQueryRow& source : member->Rows->Rows) {
      TQueryRow row;
      row.Values.resize(visible);
      row.States.resize(visible);
      for (std::size_t i = 0; i < visible; ++i) {
        const TResultField& to = *ResultFields[i];
        const TResultField& from = *member->ResultFields[i];
        row.Values[i] = source.Values[i];
        // Row keys compare raw bytes, so each value must first take this query's column type.
        // Otherwise 5 as a 2-byte and 5 as a 4-byte integer would count as different.
        if (!ConvertQueryValue(row.Values[i], from.DataType, from.Size, from.Scale, to.DataType, to.Size, to.Scale))
          RaiseExecutionError("Internal error: type mismatch between columns in UNION, INTERSECT, or EXCEPT operation");
      }
      incoming.push_back(std::move(row));
    }
    const std::uint8_t operation = member->SetOperation;
    if (operation == soUnionAll) {
      for (TQueryRow& row : incoming) rows.push_back(std::move(row));
      continue;
    }
    // The forms without ALL yield distinct rows, so duplicates already gathered on the left go
    // first.
    if (operation == soUnion || operation == soIntersect || operation == soExcept) unique();
    std::unordered_map<std::string, std::int64_t> counts;
    for (const TQueryRow& row : incoming) ++counts[RowKey(row, visible)];
    if (operation == soUnion) {
      std::unordered_map<std::string, bool> present;
      for (const TQueryRow& row : rows) present.emplace(RowKey(row, visible), true);
      // Accepted rows join the set at once, which also drops duplicates within the incoming rows.
      for (TQueryRow& row : incoming)
        if (present.emplace(RowKey(row, visible), true).second) rows.push_back(std::move(row));
      continue;
    }
    std::vector<TQueryRow> kept;
    for (TQueryRow& row : rows) {
      auto found = counts.find(RowKey(row, visible));
      const bool held = found != counts.end() && found->second > 0;
      const bool intersect = operation == soIntersect || operation == soIntersectAll;
      // With ALL, each match uses up one incoming row. For three equal rows on the left and two on
      // the right, INTERSECT ALL keeps the first two and EXCEPT ALL keeps the third.
      if (held && (operation == soIntersectAll || operation == soExceptAll)) --found->second;
      if (intersect ? held : !held) kept.push_back(std::move(row));
    }
    rows = std::move(kept);
  }
}

// Tests whether the condition's first argument is among the sub-query's first-column values. A
// NULL argument gives plain false, as does a sub-query without rows.
bool TDataQuery::EvaluateSubQuery(TExpToken& condition) {
  TExpToken* value = condition.GetArgument(0);
  if (!value || !Rows || ResultFields.empty()) return false;
  // The tested value belongs to the enclosing query, so its columns are resolved there.
  TDataQuery& outer = ParentQuery ? *ParentQuery : *this;
  EvaluateExpToken(*value, QueryEvalContext(outer));
  TQueryValue x = QueryValueOfToken(*value);
  if (x.Null) return false;
  const TResultField& column = *ResultFields.front();
  const bool textual = value->DataType == dtString && column.DataType == dtString;
  if (textual || value->DataType == column.DataType) {
    std::string key;
    AppendValueKey(key, x);
    // Relies on Members holding keys built by AppendValueKey from the first column; the match is
    // then a single lookup, byte for byte.
    return Rows->Members.count(key) != 0;
  }
  // Values of different types compare as the evaluator compares them.
  TExpToken left, right, result;
  LoadTypedValue(left, value->DataType, value->SubType, value->DataSize, value->Scale, x);
  result.SetBooleanValue(false);
  for (const TQueryRow& row : Rows->Rows) {
    // NULL equals nothing, so such rows cannot decide the test.
    if (row.Values.empty() || row.Values[0].Null) continue;
    LoadQueryValue(right, column, row.Values[0]);
    EvaluateBinaryOperator(opEqual, left, right, Locale, result);
    if (!result.IsNull && ReadUInt16LE(result.Value) != 0) return true;
  }
  return false;
}
