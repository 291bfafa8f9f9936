/*
 * Lets tests write an expression as text and read its value as text, evaluated against a record
 * held in memory. Evaluate parses and verifies the text against Fields, folds the constant parts,
 * evaluates the tree with a TRow as the owner, and formats the result with ValueText. During
 * evaluation the context calls FetchColumn, which looks up the column by name in the row and
 * copies its bytes into the token. Values are kept in the engine's own storage form, so the real
 * conversions are exercised too.
 */
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/ExpressionVerifier.h"
#include "tableengine/storage/SqlTextForms.h"
#include "tableengine/storage/tests/ExpressionTestSupport.h"

namespace evaltest {

using exptest::TField;

// The fields of a members table.
inline const exptest::TFields& Fields() {
  // Each entry gives the field number, type, subtype, size and scale. String sizes include the
  // terminator, so Name holds up to 30 bytes. Being static, the table outlives the references
  // handed out.
  static const exptest::TFields fields = {
      {"Name", {1, dtString, 0, 31, 0}},   {"Age", {2, dtInteger, 0, 4, 0}},
      {"Active", {3, dtBoolean, 0, 2, 0}}, {"Born", {4, dtDate, 0, 4, 0}},
      {"Qty", {5, dtSmallInt, 0, 2, 0}},   {"Price", {6, dtFloat, 0, 8, 0}},
      {"Amount", {7, dtBCD, 0, 34, 2}},    {"At", {8, dtTimestamp, 0, 8, 0}},
      {"Start", {9, dtTime, 0, 4, 0}},     {"Big", {10, dtLargeInt, 0, 8, 0}},
      {"Notes", {11, dtBlob, stMemo, 8, 0}}, {"Code", {12, dtWord, 0, 2, 0}},
      {"City", {13, dtString, 0, 21, 0}},
  };
  return fields;
}

inline bool ResolveColumn(void*, TExpToken& column) { return exptest::ResolveField(Fields(), column); }

// One in-memory record: the value bytes of each non-NULL field.
struct TRow {
  // A name that is missing here is a NULL field; there is no separate flag.
  std::map<std::string, std::vector<uint8_t>> Values;
  // Counts the calls of FetchColumn, so a test can tell whether a column was read at all. Mutable,
  // because rows are passed around as const.
  mutable int Fetches = 0;

  // The terminator is stored with the text. An empty text therefore takes one byte, and
  // FetchColumn reports it as NULL.
  TRow& Text(const std::string& name, const std::string& text) {
    std::vector<uint8_t>& v = Values[name];
    v.assign(text.begin(), text.end());
    v.push_back(0);
    return *this;
  }
  // Writes in the width the field declares, low byte first, so one setter serves small, plain and
  // large integers as well as words, booleans, dates and times. -1 in a two-byte field becomes FF
  // FF. A name that is not in Fields throws from at().
  TRow& Int(const std::string& name, int64_t value) {
    std::vector<uint8_t>& v = Values[name];
    v.assign(8, 0);
    const TField& f = Fields().at(name);
    if (f.Size == 2) WriteUInt16LE(v.data(), static_cast<uint16_t>(value));
    else if (f.Size == 4) WriteUInt32LE(v.data(), static_cast<uint32_t>(value));
    else WriteUInt64LE(v.data(), static_cast<uint64_t>(value));
    return *this;
  }
  TRow& Float(const std::string& name, double value) {
    Values[name].assign(8, 0);
    WriteDoubleLE(Values[name].data(), value);
    return *this;
  }
  TRow& Bcd(const std::string& name, TEngineCurrency value) {
    Values[name].assign(kBcdSize, 0);
    // The scale comes from the field: Amount has two places, so 12345678 (1234.5678) is stored as
    // 1234.56.
    WriteBcd(Values[name].data(), CurrencyToBcd(value, Fields().at(name).Scale));
    return *this;
  }
  TRow& Date(const std::string& name, const std::string& text) {
    // Dates are stored as day numbers, so the integer setter does the writing.
    return Int(name, DateTimeToDayNumber(SqlTextToDate(text)));
  }
  TRow& Timestamp(const std::string& name, const std::string& text) {
    return Float(name, DateTimeToTimestamp(SqlTextToTimestamp(text)));
  }
};

// The cursor's fetch: has-value and value of the field; NULL zero-filled.
inline void FetchColumn(void* owner, const uint8_t*, TExpToken& column) {
  TRow& row = *static_cast<TRow*>(owner);
  // Counted before the lookup, so reading a NULL field counts as well.
  ++row.Fetches;
  const TField& field = Fields().at(column.ColumnName);
  auto found = row.Values.find(column.ColumnName);
  const bool isText = field.Type == dtString || field.Type == dtBlob;
  if (found == row.Values.end()) {
    column.IsNull = true;
    // The size is set before the buffer is filled, because the length to clear is taken from
    // DataSize.
    if (isText) column.SetDataSize(1);
    std::memset(column.Value, 0, static_cast<size_t>(std::max(column.DataSize, 1)));
    return;
  }
  if (isText) column.SetDataSize(static_cast<int32_t>(found->second.size()));
  // Copies no more than the token can hold; numbers set through Int always bring eight bytes, even
  // for a two-byte field.
  std::memcpy(column.Value, found->second.data(), std::min<size_t>(found->second.size(), column.ValueCapacity));
  column.IsNull = isText && found->second.size() <= 1;
}

inline TExpTokenTreePtr Verified(const std::string& text, bool makeConditions = false) {
  return exptest::ParseVerified(text, makeConditions, pfPredicates | pfAggregates, ResolveColumn);
}

inline const TExpFetchColumn& Fetch() {
  // The context stores the address of this object, so it has to be static; a local one would leave
  // a dangling pointer.
  static const TExpFetchColumn fetch = FetchColumn;
  return fetch;
}

inline TExpEvalContext ContextFor(const TRow& row) {
  TExpEvalContext context;
  // The owner travels as a plain void pointer, so const is cast away. FetchColumn changes nothing
  // in the row but the mutable counter. The row has to outlive the context, which keeps just its
  // address.
  context.Owner = const_cast<TRow*>(&row);
  context.FetchColumn = &Fetch();
  return context;
}

// A verified and folded tree, as a filter holds it.
inline TExpTokenTreePtr Folded(const std::string& text, bool noPartial = false, bool caseInsensitive = false) {
  TExpTokenTreePtr tree = Verified(text);
  // Folding gets a row without values, so a column read at this stage would come out as NULL. Real
  // values arrive later, when the folded tree is evaluated.
  TRow empty;
  return TExpTokenTreePtr(FoldConstantExpressions(tree.get(), ContextFor(empty), noPartial, caseInsensitive));
}

// The value of an evaluated token as text: NULL, TRUE/FALSE, numbers, 'text'.
inline std::string ValueText(const TExpToken& t) {
  // Tested first, because a NULL value has a zero-filled buffer and would otherwise print as 0 or
  // FALSE.
  if (t.IsNull) return "NULL";
  switch (t.DataType) {
    case dtString:
    case dtBlob: return "'" + t.StringValue() + "'";
    case dtBoolean: return ReadUInt16LE(t.Value) ? "TRUE" : "FALSE";
    // The cast restores the sign: the bytes FF FF print as -1 here and as 65535 for a word.
    case dtSmallInt: return std::to_string(static_cast<int16_t>(ReadUInt16LE(t.Value)));
    case dtWord: return std::to_string(ReadUInt16LE(t.Value));
    case dtInteger:
    // A time prints as its count of milliseconds, so 00:00:01 reads 1000.
    case dtTime: return std::to_string(static_cast<int32_t>(ReadUInt32LE(t.Value)));
    case dtDate: return DateToSqlText(DayNumberToDateTime(static_cast<int32_t>(ReadUInt32LE(t.Value))));
    case dtLargeInt: return std::to_string(static_cast<int64_t>(ReadUInt64LE(t.Value)));
    case dtFloat:
    // Timestamps print as their raw millisecond number, not as a date and time.
    case dtTimestamp: return FloatToSqlText(ReadDoubleLE(t.Value));
    // The "$" tells a decimal result from a float with the same digits.
    case dtBCD: return "$" + CurrencyToSqlText(BcdToCurrency(ReadBcd(t.Value)));
    default: return "?";
  }
}

// Verifies, folds and evaluates text against the row.
inline std::string Evaluate(const std::string& text, const TRow& row = TRow(), bool noPartial = false,
                            bool caseInsensitive = false) {
  TExpTokenTreePtr folded = Folded(text, noPartial, caseInsensitive);
  // The result is written into the root token of the folded tree, which is then formatted.
  EvaluateExpToken(*folded, ContextFor(row));
  return ValueText(*folded);
}

// An expression and the text of its value.
struct TCase {
  const char* Text;
  const char* Expected;
};

// Evaluates each case against the row.
inline void Check(const TCase* begin, const TCase* end, const TRow& row = TRow()) {
  // The expression is added to the message, since the line number is the same for every case.
  for (const TCase* c = begin; c != end; ++c) EXPECT_EQ(Evaluate(c->Text, row), c->Expected) << c->Text;
}

}  // namespace evaltest
