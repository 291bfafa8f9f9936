#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class TDataCursor;
class TExpToken;
class TResultField;

// One value of a result row in the engine's byte form of its column's type:
// a string's text without the terminating zero, a BLOB's whole contents,
// every other type its fixed-size value bytes.
struct TQueryValue {
  bool Null = true;
  std::string Bytes;
};

// What an aggregate keeps besides its running value.
struct TAggregateState {
  std::int64_t Count = 0;      // non-NULL values seen (AVG, STDDEV)
  double Sum = 0;              // STDDEV: the sum of the values
};

// One result row, one value (and aggregate state) per result column,
// hidden aggregate columns included.
struct TQueryRow {
  std::vector<TQueryValue> Values;
  std::vector<TAggregateState> States;
};

// The rows one execution of a query produced, before they are written to a
// result table or read by the statement that owns the query.
struct TQueryRows {
  std::vector<TQueryRow> Rows;
  std::unordered_map<std::string, std::size_t> Keys;  // group or DISTINCT key -> row
  std::set<std::string> Members;                      // IN sub-query: keys of the first column's values
  bool Stopped = false;                               // the progress callback asked to stop
};

// The value the evaluated token holds, in the token's own type.
TQueryValue QueryValueOfToken(const TExpToken& token);
// Loads the value into the token as a value of the column's result type.
void LoadQueryValue(TExpToken& token, const TResultField& column, const TQueryValue& value);
// Loads a value of the given type into the token.
void LoadTypedValue(TExpToken& token, std::uint8_t type, std::uint8_t subType, std::int32_t size, std::uint8_t scale,
                    const TQueryValue& value);
// Converts a value between two types (string sizes count the terminator);
// false when it does not convert.
bool ConvertQueryValue(TQueryValue& value, std::uint8_t fromType, std::int32_t fromSize, std::uint8_t fromScale,
                       std::uint8_t toType, std::int32_t toSize, std::uint8_t toScale);
// -1, 0 or 1: NULL first, strings by the locale (optionally without case).
int CompareQueryValues(std::uint8_t type, std::uint32_t locale, bool caseInsensitive, const TQueryValue& a,
                       const TQueryValue& b);
// Appends the value to a key that tells rows apart byte for byte.
void AppendValueKey(std::string& key, const TQueryValue& value);
// Writes the value into the field (the cursor's numbering) of a record:
// NULL clears it, except that with emptyBlob a BLOB field is emptied instead.
void StoreQueryValue(TDataCursor& cursor, int number, std::uint8_t* record, const TQueryValue& value,
                     bool emptyBlob = false);
