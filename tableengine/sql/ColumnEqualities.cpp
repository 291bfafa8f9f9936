/*
 * Compile flattens an AND tree of integer column equalities into a list of terms, and Hold checks
 * those terms against the rows the source tables currently have loaded. The form is accepted whole
 * or not at all, so an empty list means the condition has to be answered another way. Constants
 * are widened to 64 bits at compile time, which lets columns and constants of different integer
 * types be compared.
 */
#include "tableengine/sql/ColumnEqualities.h"

#include <utility>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/FieldDescriptor.h"

namespace {

// Bytes of a value of the integer types, 0 for any other type.
int IntegerSize(std::uint8_t type) {
  switch (type) {
    case dtSmallInt: case dtWord: return 2;
    case dtInteger: return 4;
    case dtLargeInt: return 8;
    default: return 0;
  }
}

std::int64_t IntegerValue(std::uint8_t type, const std::uint8_t* bytes) {
  switch (type) {
    // Signed types are sign-extended: the bytes FF FF are -1 as dtSmallInt but 65535 as dtWord.
    case dtSmallInt: return static_cast<std::int16_t>(ReadUInt16LE(bytes));
    case dtWord: return ReadUInt16LE(bytes);
    case dtInteger: return static_cast<std::int32_t>(ReadUInt32LE(bytes));
    default: return static_cast<std::int64_t>(ReadUInt64LE(bytes));
  }
}

}  // namespace

bool TColumnEqualities::Compile(TExpToken* condition) {
  fTerms.clear();
  // AddTerms may have stored the left side of an AND before the right side failed; keeping that
  // part would make Hold accept too many rows.
  if (!condition || !AddTerms(condition)) fTerms.clear();
  return !fTerms.empty();
}

bool TColumnEqualities::AddTerms(const TExpToken* node) {
  // The evaluator reads an operator's code without its top bit.
  const int code = node->Code & 0x7F;
  if (node->Kind != tkBinaryOperator || !node->Left || !node->Right) return false;
  if (code == opAnd) return AddTerms(node->Left) && AddTerms(node->Right);
  if (code != opEqual) return false;
  const TExpToken* column = node->Left;
  const TExpToken* constant = node->Right;
  // Accepts 5 = column as well as column = 5.
  if (column->Kind != tkColumnName) std::swap(column, constant);
  if (column->Kind != tkColumnName || constant->Kind != tkConstantValue || constant->IsNull || !constant->Value)
    return false;
  const int constantSize = IntegerSize(constant->DataType);
  if (constantSize == 0 || constant->DataSize < constantSize) return false;
  auto* table = static_cast<TSourceTable*>(column->SourceTable);
  if (!table || !table->Cursor || column->FieldNumber == 0 || column->FieldNumber >= 0xFFFE) return false;
  const TFieldDescriptor* field = table->Cursor->GetTableFieldDesc(column->FieldNumber);
  // Hold decodes exactly IntegerSize bytes by the field's type, so the stored size must match it.
  if (!field || field->Calculated() || IntegerSize(field->DataType()) == 0 || field->DataType() != column->DataType ||
      field->StoredSize() != IntegerSize(field->DataType()))
    return false;
  fTerms.push_back({table, column->FieldNumber, field->DataType(), IntegerValue(constant->DataType, constant->Value)});
  return true;
}

bool TColumnEqualities::Hold() const {
  std::uint8_t value[16];
  for (const TTerm& term : fTerms) {
    TSourceTable& table = *term.Table;
    if (!table.HasRow || table.RecordBuffer.empty()) return false;
    table.EnsureField(term.Field);
    if (!table.Cursor->ReadFieldValue(term.Field, table.RecordBuffer.data(), value)) return false;
    if (IntegerValue(term.Type, value) != term.Value) return false;
  }
  return true;
}
