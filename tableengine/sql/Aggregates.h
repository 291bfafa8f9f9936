#pragma once

#include <cstdint>
#include <memory>

#include "tableengine/sql/QueryRows.h"

class TExpToken;
class TResultField;

// The arithmetic of SUM, RUNSUM, MIN, MAX, AVG, STDDEV and COUNT over the
// values of result rows. A row's aggregate column holds the prepared value
// of its argument; merging rows accumulates it into the group row; finishing
// turns AVG sums into means and STDDEV sums of squares into deviations.
class TAggregateCalculator {
public:
  explicit TAggregateCalculator(std::uint32_t locale);
  ~TAggregateCalculator();
  TAggregateCalculator(const TAggregateCalculator&) = delete;
  TAggregateCalculator& operator=(const TAggregateCalculator&) = delete;

  // The row's value of the aggregate column from its argument's value (of
  // the column's source type); COUNT(*) counts every row.
  void Prepare(const TResultField& column, const TQueryValue& argument, TQueryValue& value,
               TAggregateState& state);
  // Accumulates a row's prepared value into the group's.
  void Merge(const TResultField& column, const TQueryValue& rowValue, const TAggregateState& rowState,
             TQueryValue& groupValue, TAggregateState& groupState);
  // The column is COUNT(*): every row adds one, whatever its values.
  static bool CountsEveryRow(const TResultField& column);
  // Merges of that many more rows into a COUNT(*) column's group value at
  // once, as Merge of each would count them.
  void MergeCountedRows(std::int64_t rows, TQueryValue& groupValue) const;
  // The final value of a group's aggregate column.
  void Finish(const TResultField& column, TQueryValue& value, const TAggregateState& state);
  // running += value, in the column's type.
  void Add(const TResultField& column, const TQueryValue& value, TQueryValue& running);

private:
  std::uint32_t fLocale;
  std::unique_ptr<TExpToken> fLeft, fRight, fResult;
};
