#include "tableengine/sql/QueryEvaluation.h"

#include <cstring>
#include <map>
#include <mutex>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/BufferRoutines.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEvaluator.h"

namespace {

void FetchSourceColumn(void* owner, const std::uint8_t*, TExpToken& column) {
  auto* table = static_cast<TSourceTable*>(column.SourceTable);
  const int number = column.FieldNumber == 0xFFFF ? -1 : column.FieldNumber == 0xFFFE ? -2 : column.FieldNumber;
  const TFieldDescriptor* field = table && table->Cursor ? table->Cursor->GetTableFieldDesc(number) : nullptr;
  if (!field) static_cast<TDataQuery*>(owner)->RaiseExecutionError("Column " + column.ColumnName + " is not resolved");
  if (field->DataType() == dtBlob)
    static_cast<TDataQuery*>(owner)->RaiseExecutionError("BLOB column " + column.ColumnName +
                                                          " cannot be read in a condition");
  const std::uint32_t size = field->StoredSize();
  column.ReserveValueBuffer(size + 1);
  std::memset(column.Value, 0, size + 1);
  if (!table->HasRow || table->RecordBuffer.empty()) {
    column.IsNull = true;
  } else {
    column.IsNull = !table->Cursor->ReadFieldValue(number, table->RecordBuffer.data(), column.Value);
  }
  if (field->DataType() == dtString) {
    const void* end = std::memchr(column.Value, 0, size);
    column.SetDataSize(static_cast<std::int32_t>(
        (end ? static_cast<const std::uint8_t*>(end) - column.Value : static_cast<std::ptrdiff_t>(size)) + 1));
  }
}

const TExpFetchColumn kFetchSourceColumn = FetchSourceColumn;

// What a statement's evaluation offers of the tables: the last
// auto-increment value of a LASTAUTOINC() or IDENT_CURRENT() table.
const TExpEvalHooks& QueryEvalHooks() {
  static const TExpEvalHooks hooks = [] {
    TExpEvalHooks h;
    h.LastAutoIncValue = [](void* source) -> std::int64_t {
      auto* table = static_cast<TSourceTable*>(source);
      return table && table->Cursor ? table->Cursor->GetLastAutoIncValue() : 0;
    };
    h.RunInSubQuery = [](TDataQuery* subQuery, TExpToken& condition) { return subQuery->EvaluateSubQuery(condition); };
    return h;
  }();
  return hooks;
}

}  // namespace

TExpEvalContext QueryEvalContext(TDataQuery& query) {
  TExpEvalContext context;
  context.Owner = &query;
  context.Locale = query.Locale;
  context.FetchColumn = &kFetchSourceColumn;
  context.Hooks = &QueryEvalHooks();
  context.Engine = query.GetDirectory()->Engine();
  return context;
}

bool EvaluateQueryCondition(TDataQuery& query, TExpToken& condition) {
  EvaluateExpToken(condition, QueryEvalContext(query));
  if (condition.IsNull || !condition.Value) return false;
  for (int i = 0; i < condition.DataSize && i < 8; ++i)
    if (condition.Value[i] != 0) return true;
  return false;
}

namespace {

std::mutex gIdentityMutex;
std::map<TDataSession*, std::int32_t> gIdentities;

}  // namespace

std::int32_t SessionLastIdentity(TDataSession* session) {
  std::lock_guard<std::mutex> lock(gIdentityMutex);
  auto found = gIdentities.find(session);
  return found == gIdentities.end() ? 0 : found->second;
}

void SetSessionLastIdentity(TDataSession* session, std::int32_t value) {
  std::lock_guard<std::mutex> lock(gIdentityMutex);
  gIdentities[session] = value;
}
