// Parses and verifies arbitrary text as a filter over a fixed table of
// fields. The first input byte gives the parse flags (low six bits), the
// condition rewrite (bit 6) and untyped passing (bit 7); the rest is the text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/ExpressionParser.h"
#include "tableengine/storage/ExpressionVerifier.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

struct TField {
  std::uint16_t Number;
  std::uint8_t Type;
  std::uint8_t SubType;
  std::int32_t Size;
  std::uint8_t Scale;
};

const std::map<std::string, TField>& Fields() {
  static const std::map<std::string, TField> fields = {
      {"Name", {1, dtString, 0, 31, 0}},       {"Code", {2, dtString, stFixedChar, 5, 0}},
      {"Born", {3, dtDate, 0, 4, 0}},           {"At", {4, dtTime, 0, 4, 0}},
      {"Stamp", {5, dtTimestamp, 0, 8, 0}},     {"Active", {6, dtBoolean, 0, 2, 0}},
      {"Small", {7, dtSmallInt, 0, 2, 0}},      {"Count", {8, dtInteger, 0, 4, 0}},
      {"Id", {9, dtInteger, stAutoInc, 4, 0}},  {"Price", {10, dtFloat, stCurrency, 8, 0}},
      {"Ratio", {11, dtFloat, 0, 8, 0}},        {"Amount", {12, dtBCD, 0, 10, 2}},
      {"Big", {13, dtLargeInt, 0, 8, 0}},       {"Notes", {14, dtBlob, stMemo, 8, 0}},
      {"Picture", {15, dtBlob, stGraphic, 8, 0}}, {"Raw", {16, dtBytes, 0, 16, 0}},
      {"Var", {17, dtVarBytes, 0, 18, 0}},      {"Word", {18, dtWord, 0, 2, 0}},
      {"Guid", {19, dtString, stGuid, 39, 0}},  {"Wide", {20, dtString, stWideChar, 21, 0}},
  };
  return fields;
}

bool ResolveColumn(void*, TExpToken& column) {
  auto found = Fields().find(column.ColumnName);
  if (found == Fields().end()) return false;
  column.FieldNumber = found->second.Number;
  column.DataType = found->second.Type;
  column.SubType = found->second.SubType;
  column.SetDataSize(found->second.Size);
  column.Scale = found->second.Scale;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::WorkFolder();  // the engine that owns the error record
  // Sub-queries need the SQL layer's services, which a filter has not.
  const TParseFlags flags = data[0] & 0x3F & ~pfSubQueries;
  const bool makeConditions = data[0] & 0x40;
  const bool allowUntyped = data[0] & 0x80;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    TExpressionParser parser(nullptr);
    parser.ErrorCode = 10051;
    parser.Description = "filter expression";
    parser.SetText(text);
    parser.NextToken();
    TExpTokenTreePtr tree = parser.ParseOr(flags);
    TExpressionVerifier verifier(nullptr);
    verifier.ErrorCode = 10051;
    verifier.Description = "filter expression";
    verifier.SetColumnCallback(nullptr, ResolveColumn);
    verifier.Verify(tree.get(), makeConditions, allowUntyped);
  } catch (const ELORNEXEngineError&) {
  }
  return 0;
}
