// Computed fields of live results: their slots after the stored record and
// their evaluation over a record.

#include <algorithm>
#include <cstring>

#include "tableengine/cursor/CursorEvalHooks.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpToken.h"

namespace {

// The cursor's column fetch: has-value and value of the field in the record;
// a NULL arrives zero-filled. A BLOB arrives whole, with a terminating zero.
void FetchField(void* owner, const std::uint8_t* record, TExpToken& column) {
  auto& cursor = *static_cast<TDataCursor*>(owner);
  const TFieldDescriptor& field = cursor.GetFieldDesc(column.FieldNumber);
  if (field.DataType() == dtBlob) {
    column.IsNull = record[field.Offset()] == 0;
    column.SetStringValue(column.IsNull ? std::string() : cursor.ReadWholeBlob(column.FieldNumber, record));
    return;
  }
  const std::uint8_t* value = record + field.Offset() + 1;
  const bool hasValue = record[field.Offset()] != 0 && field.DataType() != dtBlob;
  column.IsNull = !hasValue;
  if (field.DataType() == dtString) {
    const std::size_t length = hasValue ? strnlen(reinterpret_cast<const char*>(value), field.StoredSize()) : 0;
    column.SetDataSize(static_cast<std::int32_t>(length + 1));
    std::memset(column.Value, 0, length + 1);
    std::memcpy(column.Value, value, length);
    return;
  }
  const std::size_t size = std::min<std::size_t>(field.StoredSize(), column.ValueCapacity);
  if (hasValue)
    std::memcpy(column.Value, value, size);
  else
    std::memset(column.Value, 0, size);
}

const TExpFetchColumn& Fetch() {
  static const TExpFetchColumn fetch = FetchField;
  return fetch;
}

}  // namespace

bool TDataCursor::ResolveColumn(void* cursor, TExpToken& column) {
  auto& self = *static_cast<TDataCursor*>(cursor);
  for (std::size_t i = 0; i < self.fFields.size(); ++i) {
    const TFieldDescriptor& field = self.fFields[i];
    if (!SameTextAscii(field.Name(), column.ColumnName)) continue;
    column.FieldNumber = static_cast<std::uint16_t>(i + 1);
    column.DataType = field.DataType();
    column.SubType = field.SubType();
    column.SetDataSize(field.StoredSize());
    column.Scale = field.Scale();
    column.SourceTable = cursor;
    return true;
  }
  return false;
}

void TDataCursor::SetComputedFieldDescriptors(const std::vector<TFieldDescriptor>& fields,
                                              const std::vector<const TExpToken*>& expressions) {
  std::vector<TFieldDescriptor> checked = fields;
  CheckFieldDefinitions(false, true, checked);
  std::vector<TExpTokenTreePtr> copies(checked.size());
  std::uint32_t size = DataFile().GetRecordLength();
  bool computed = false;
  for (std::size_t i = 0; i < checked.size(); ++i) {
    TFieldDescriptor& field = checked[i];
    if (!field.Calculated()) continue;
    if (i >= expressions.size() || !expressions[i]) RaiseError(10000, field.Name());
    copies[i].reset(CopyExpTokenTree(expressions[i]));
    field.SetOffset(static_cast<std::uint16_t>(size));
    size += field.StoredSize() + 1u;
    computed = true;
  }
  if (size > 0xFFFF) RaiseError(9477);
  fFields = std::move(checked);
  NoteConstrainedFields();
  fExpressions = std::move(copies);
  fHasComputed = computed;
  fRecordSize = static_cast<std::uint16_t>(size);
  for (std::vector<std::uint8_t>* buffer : {&fCurrent, &fOld, &fScratch}) buffer->resize(fRecordSize, 0);
  EvaluateComputedFields(fCurrent.data());
}

void TDataCursor::PrepareEvalContext(TExpEvalContext& context, const std::uint8_t* record) {
  context.Record = record;
  context.Owner = this;
  context.Locale = fLocale;
  context.FetchColumn = &Fetch();
  if (!fEvalHooks.TextSearch) {
    auto subQuery = std::move(fEvalHooks.RunInSubQuery);
    fEvalHooks = CursorEvalHooks();
    fEvalHooks.RunInSubQuery = std::move(subQuery);
  }
  context.Hooks = &fEvalHooks;
  context.Engine = fDatabase->Engine();
}

void TDataCursor::ComputeFields(std::uint8_t* record) {
  fComputing = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{fComputing};
  TExpEvalContext context;
  PrepareEvalContext(context, record);
  for (std::size_t i = 0; i < fFields.size(); ++i) {
    const TFieldDescriptor& field = fFields[i];
    TExpToken* expression = fExpressions[i].get();
    if (!field.Calculated() || !expression) continue;
    EvaluateExpToken(*expression, context);
    std::uint8_t* slot = record + field.Offset();
    std::memset(slot, 0, field.StoredSize() + 1u);
    if (expression->IsNull) continue;
    if (field.DataType() == dtString) {
      const std::string text = expression->StringValue();
      std::memcpy(slot + 1, text.data(), std::min<std::size_t>(text.size(), field.StoredSize() - 1u));
      slot[0] = text.empty() ? 0 : 1;
    } else {
      std::memcpy(slot + 1, expression->Value, std::min<std::size_t>(field.StoredSize(), expression->ValueCapacity));
      slot[0] = 1;
    }
  }
}
