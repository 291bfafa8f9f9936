/*
 * Turns an UPDATE assignment of a 32-bit column plus or minus a constant into arithmetic on record
 * bytes. Of makes the shape and type checks once and keeps offsets; Store and StoreFrom rely on
 * them and look only at what varies by row. The step points at the constant's token without owning
 * it, so the value's token tree must outlive the step.
 */
#include "tableengine/sql/IntegerStep.h"

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/QueryClauses.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/FieldDescriptor.h"

namespace {

// Bytes before the first field of a record: status, number, ID and hash.
constexpr std::size_t kPrefixSize = 25;

// A null descriptor is refused too, so callers can pass a lookup's result unchecked.
bool StoredInteger(const TFieldDescriptor* field) {
  return field && field->DataType() == dtInteger && field->StoredSize() == 4 && field->Offset() >= kPrefixSize &&
         !field->Calculated();
}

}  // namespace

std::optional<TIntegerStep> TIntegerStep::Of(const TUpdateField& field, const TExpToken& value, TSourceTable& target) {
  const std::uint8_t op = value.Code & 0x7F;
  if (value.Kind != tkBinaryOperator || (op != opAdd && op != opSubtract) || !value.Left || !value.Right ||
      !target.Cursor)
    return std::nullopt;
  // What StoreTokenValue takes without a conversion.
  if (field.DataType != dtInteger || value.DataType != dtInteger || value.Scale != field.Scale ||
      value.DataSize < 4 || !StoredInteger(&target.Cursor->GetFieldDesc(field.FieldNumber)))
    return std::nullopt;
  // With two constants this picks the right one as the column, and the Kind test below then
  // refuses it.
  const bool constantFirst = value.Left->Kind == tkConstantValue;
  const TExpToken& column = constantFirst ? *value.Right : *value.Left;
  const TExpToken& constant = constantFirst ? *value.Left : *value.Right;
  if (column.Kind != tkColumnName || column.SourceTable != &target || column.DataType != dtInteger ||
      column.FieldNumber == 0 || column.FieldNumber > target.Cursor->GetFieldCount())
    return std::nullopt;
  const TFieldDescriptor* read = target.Cursor->GetTableFieldDesc(column.FieldNumber);
  if (!StoredInteger(read) || constant.Kind != tkConstantValue || constant.DataType != dtInteger || !constant.Value)
    return std::nullopt;
  TIntegerStep step;
  step.fTargetOffset = target.Cursor->GetFieldDesc(field.FieldNumber).Offset();
  step.fConstant = &constant;
  step.fColumn = column.FieldNumber;
  step.fOffset = read->Offset();
  step.fSubtract = op == opSubtract;
  step.fConstantFirst = constantFirst;
  return step;
}

bool TIntegerStep::Store(TDataCursor& cursor, TSourceTable& target, std::uint8_t* record) const {
  // One has-value byte and four value bytes are read: a field at offset 25 needs a record of at
  // least 30 bytes.
  if (fConstant->IsNull || !target.HasRow || target.RecordBuffer.size() < fOffset + 5) return false;
  target.EnsureField(fColumn);
  return StoreFrom(cursor, target.RecordBuffer.data(), record);
}

bool TIntegerStep::StoreFrom(TDataCursor& cursor, const std::uint8_t* scanned, std::uint8_t* record) const {
  if (fConstant->IsNull) return false;
  const std::uint8_t* stored = scanned + fOffset;
  if (stored[0] == 0) return false;
  const std::uint32_t a = ReadUInt32LE(stored + 1);
  const std::uint32_t c = ReadUInt32LE(fConstant->Value);
  // Unsigned arithmetic wraps without undefined behaviour: 2147483647 + 1 stores the bytes of
  // -2147483648. With the constant first, 10 - column holding 3 gives 7.
  const std::uint32_t sum = !fSubtract ? a + c : fConstantFirst ? c - a : a - c;
  // The target is a stored 4-byte integer (checked when the step was made):
  // SetFieldValue would write the same flag and bytes.
  std::uint8_t* area = record + fTargetOffset;
  // Both operands are already read, so record may be the scanned image itself. Computed fields
  // come last, to be worked out from the new value.
  area[0] = 1;
  WriteUInt32LE(area + 1, sum);
  cursor.EvaluateComputedFields(record);
  return true;
}
