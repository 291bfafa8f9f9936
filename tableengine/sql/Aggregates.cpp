/*
 * Computes aggregates in three stages: Prepare turns one row's argument into a mergeable value,
 * Merge folds it into the group, and Finish produces the result once the rows are merged. Values
 * travel as TQueryValue bytes, while TAggregateState carries the row count and, for STDDEV, the
 * plain sum beside the sum of squares. NULL stands for nothing accumulated yet, so a group that
 * meets only NULL arguments stays NULL, except that COUNT becomes 0. Add does the summing, and its
 * three tokens are reused from call to call.
 */
#include "tableengine/sql/Aggregates.h"

#include <cmath>
#include <cstring>

#include "tableengine/sql/QueryClauses.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpOperators.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/ValueConversions.h"

namespace {

// akSum, akRunSum and akAvg have no case in Merge: they share its default branch, which sums
// through Add.
enum : std::uint8_t { akSum = 1, akRunSum = 2, akMin = 3, akMax = 4, akAvg = 5, akStdDev = 6, akCount = 8 };

TQueryValue DoubleValue(double number) {
  TQueryValue value;
  value.Null = false;
  value.Bytes.resize(8);
  WriteDoubleLE(value.Bytes.data(), number);
  return value;
}

// A value shorter than 8 bytes is filled up with zero bytes, so the read never runs past its end.
double DoubleOf(const TQueryValue& value) {
  std::uint8_t bytes[8] = {};
  std::memcpy(bytes, value.Bytes.data(), std::min<std::size_t>(value.Bytes.size(), 8));
  return ReadDoubleLE(bytes);
}

TQueryValue IntegerValue(std::int32_t number) {
  TQueryValue value;
  value.Null = false;
  value.Bytes.resize(4);
  WriteUInt32LE(value.Bytes.data(), static_cast<std::uint32_t>(number));
  return value;
}

}  // namespace

TAggregateCalculator::TAggregateCalculator(std::uint32_t locale)
    : fLocale(locale),
      fLeft(std::make_unique<TExpToken>()),
      fRight(std::make_unique<TExpToken>()),
      fResult(std::make_unique<TExpToken>()) {}

TAggregateCalculator::~TAggregateCalculator() = default;

void TAggregateCalculator::Prepare(const TResultField& column, const TQueryValue& argument, TQueryValue& value,
                                   TAggregateState& state) {
  state = TAggregateState{};
  if (column.AggregateKind == akCount) {
    // Merge only tests this value for NULL and then adds one itself, so the 1 works as a marker
    // that the row counts.
    value = column.CountStar || !argument.Null ? IntegerValue(1) : TQueryValue{};
    return;
  }
  if (argument.Null) {
    value = TQueryValue{};
    return;
  }
  value = argument;
  state.Count = 1;
  if (column.AggregateKind == akStdDev) {
    TQueryValue number = argument;
    // The work is done in double whatever the source type is: an argument of 3 leaves 3 in
    // state.Sum and 9 in value.
    ConvertQueryValue(number, column.SourceDataType, column.SourceSize, column.SourceScale, dtFloat, 8, 0);
    const double x = DoubleOf(number);
    state.Sum = x;
    value = DoubleValue(x * x);
    return;
  }
  // MIN and MAX keep the argument's own bytes, with no conversion to the column's type.
  if (column.AggregateKind == akMin || column.AggregateKind == akMax) return;
  ConvertQueryValue(value, column.SourceDataType, column.SourceSize, column.SourceScale, column.DataType,
                    column.Size, column.Scale);
}

void TAggregateCalculator::Add(const TResultField& column, const TQueryValue& value, TQueryValue& running) {
  if (value.Null) return;
  if (running.Null) {
    running = value;
    return;
  }
  if (column.DataType == dtFloat || column.DataType == dtTimestamp) {
    running = DoubleValue(DoubleOf(running) + DoubleOf(value));
    return;
  }
  LoadQueryValue(*fLeft, column, running);
  LoadQueryValue(*fRight, column, value);
  LoadQueryValue(*fResult, column, TQueryValue{false, {}});
  EvaluateBinaryOperator(opAdd, *fLeft, *fRight, fLocale, *fResult);
  running = QueryValueOfToken(*fResult);
}

bool TAggregateCalculator::CountsEveryRow(const TResultField& column) {
  return column.AggregateKind == akCount && column.CountStar;
}

void TAggregateCalculator::MergeCountedRows(std::int64_t rows, TQueryValue& groupValue) const {
  // Zero or fewer rows leave the group value alone, so a NULL stays NULL until Finish makes it 0.
  if (rows <= 0) return;
  std::int32_t count = 0;
  if (!groupValue.Null) std::memcpy(&count, groupValue.Bytes.data(), 4);
  // The 32-bit count as that many single merges leave it.
  const std::uint64_t total = static_cast<std::uint32_t>(count) + static_cast<std::uint64_t>(rows);
  groupValue = IntegerValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(total)));
}

void TAggregateCalculator::Merge(const TResultField& column, const TQueryValue& rowValue,
                                 const TAggregateState& rowState, TQueryValue& groupValue,
                                 TAggregateState& groupState) {
  if (rowValue.Null) return;
  switch (column.AggregateKind) {
    case akCount: {
      std::int32_t count = 0;
      if (!groupValue.Null) std::memcpy(&count, groupValue.Bytes.data(), 4);
      groupValue = IntegerValue(count + 1);
      return;
    }
    case akMin:
    case akMax: {
      if (groupValue.Null) {
        groupValue = rowValue;
        return;
      }
      const int order = CompareQueryValues(column.DataType, fLocale, false, rowValue, groupValue);
      // Strict comparisons keep the value already held when two rows tie.
      if ((column.AggregateKind == akMin && order < 0) || (column.AggregateKind == akMax && order > 0))
        groupValue = rowValue;
      return;
    }
    case akStdDev:
      // The squares add up in the value and the plain numbers in groupState.Sum: rows 2, 4 and 6
      // leave 56 and 12, with a count of 3.
      groupValue = DoubleValue((groupValue.Null ? 0.0 : DoubleOf(groupValue)) + DoubleOf(rowValue));
      groupState.Sum += rowState.Sum;
      groupState.Count += rowState.Count;
      return;
    default:
      Add(column, rowValue, groupValue);
      groupState.Count += rowState.Count;
      return;
  }
}

void TAggregateCalculator::Finish(const TResultField& column, TQueryValue& value, const TAggregateState& state) {
  const double n = static_cast<double>(state.Count);
  switch (column.AggregateKind) {
    case akCount:
      if (value.Null) value = IntegerValue(0);
      return;
    case akAvg: {
      if (value.Null) return;
      // Without this exit the integer branches below would divide by zero; the value becomes zero
      // bytes of unchanged length.
      if (state.Count == 0) {
        value.Bytes.assign(value.Bytes.size(), '\0');
        return;
      }
      if (column.DataType == dtFloat || column.DataType == dtTimestamp) {
        value = DoubleValue(DoubleOf(value) / n);
      } else if (column.DataType == dtLargeInt) {
        std::uint8_t bytes[8] = {};
        std::memcpy(bytes, value.Bytes.data(), std::min<std::size_t>(value.Bytes.size(), 8));
        const auto sum = static_cast<std::int64_t>(ReadUInt64LE(bytes));
        // Integer division drops the fraction: a sum of 7 over 2 rows gives 3.
        WriteUInt64LE(bytes, static_cast<std::uint64_t>(sum / state.Count));
        value.Bytes.assign(reinterpret_cast<const char*>(bytes), 8);
      } else if (column.DataType == dtBCD) {
        std::vector<std::uint8_t> bcd(value.Bytes.begin(), value.Bytes.end());
        bcd.resize(kBcdSize);
        // Currency counts ten-thousandths; the mean rounds to the nearest one, halves to even.
        const long double units = std::nearbyint(ValueAsFloat(dtBCD, bcd.data()) * 10000.0L / n);
        // A sum of 10 over 3 rows is 33333 units here, hence 3.3333 before the conversion to the
        // column's scale.
        TQueryValue mean = DoubleValue(static_cast<double>(units / 10000.0L));
        ConvertQueryValue(mean, dtFloat, 8, 0, dtBCD, column.Size, column.Scale);
        value = mean;
      } else {
        std::int32_t sum = 0;
        std::memcpy(&sum, value.Bytes.data(), std::min<std::size_t>(value.Bytes.size(), 4));
        value = IntegerValue(static_cast<std::int32_t>(sum / state.Count));
      }
      return;
    }
    case akStdDev: {
      if (value.Null) return;
      const double squares = DoubleOf(value);
      const double meanPart = state.Count == 0 ? 0.0 : state.Sum * state.Sum / n;
      // This is the sample deviation, which divides by n - 1, so a single row is answered with 0
      // instead of a division by zero. Squares of 56 with a sum of 12 over 3 rows give 56 - 48 =
      // 8, then 8 / 2 = 4 and a result of 2.
      value = DoubleValue(state.Count <= 1 ? 0.0 : std::sqrt((squares - meanPart) / (n - 1)));
      return;
    }
    default:
      return;
  }
}
