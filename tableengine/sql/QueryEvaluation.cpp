/*
 * Connects the expression evaluator to a statement's source tables. QueryEvalContext builds a
 * context holding the query as owner, a fetch function for column values and hooks for the
 * functions that need a table cursor or a subquery. EvaluateQueryCondition evaluates a tree with
 * that context and reduces the value to true or false. Separately, a mutex-guarded map keeps the
 * last identity value of each session that has set one.
 */
#include "tableengine/sql/QueryEvaluation.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "tableengine/cursor/CursorEvalHooks.h"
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
  // The token's field number is unsigned, so the cursor's negative numbers -1 and -2 arrive as
  // 0xFFFF and 0xFFFE.
  const int number = column.FieldNumber == 0xFFFF ? -1 : column.FieldNumber == 0xFFFE ? -2 : column.FieldNumber;
  const TFieldDescriptor* field = table && table->Cursor ? table->Cursor->GetTableFieldDesc(number) : nullptr;
  if (!field) static_cast<TDataQuery*>(owner)->RaiseExecutionError("Column " + column.ColumnName + " is not resolved");
  const bool hasRow = table->HasRow && !table->RecordBuffer.empty();
  // EnsureField must come before either branch below reads this field from the record buffer.
  if (hasRow) table->EnsureField(number);
  if (field->DataType() == dtBlob) {
    // Whole, with a terminating zero, as the table cursor's own fetch gives it.
    column.IsNull = !hasRow || table->RecordBuffer[field->Offset()] == 0;
    column.SetStringValue(column.IsNull ? std::string()
                                        : table->Cursor->ReadWholeBlob(number, table->RecordBuffer.data(), true));
    return;
  }
  // One byte more than the stored size is reserved and zeroed, so a string that fills its field
  // still ends in a zero.
  const std::uint32_t size = field->StoredSize();
  column.ReserveValueBuffer(size + 1);
  std::memset(column.Value, 0, size + 1);
  if (!hasRow) {
    column.IsNull = true;
  } else {
    column.IsNull = !table->Cursor->ReadFieldValue(number, table->RecordBuffer.data(), column.Value);
  }
  if (field->DataType() == dtString) {
    // The data size counts the terminating zero: in a field of 10 stored bytes "abc" gives 4, and
    // a text without a zero in those bytes gives 11.
    const void* end = std::memchr(column.Value, 0, size);
    column.SetDataSize(static_cast<std::int32_t>(
        (end ? static_cast<const std::uint8_t*>(end) - column.Value : static_cast<std::ptrdiff_t>(size)) + 1));
  }
}

// Contexts keep the address of this object, so it has to outlive them; a local in QueryEvalContext
// would dangle.
const TExpFetchColumn kFetchSourceColumn = FetchSourceColumn;

// The name of the table field the column reads, by which the table's
// full-text settings are chosen.
std::string SourceFieldName(const TSourceTable& table, const TExpToken& column) {
  if (const TFieldDescriptor* field = table.Cursor->GetTableFieldDesc(column.FieldNumber)) return field->Name();
  return column.ColumnName;
}

// What a statement's evaluation offers of the tables: the last
// auto-increment value of a LASTAUTOINC() or IDENT_CURRENT() table, and
// TEXTSEARCH and TEXTOCCURS over a column's value as fetched, answered by
// the column's table cursor as its own filters answer them.
const TExpEvalHooks& QueryEvalHooks() {
  // Built once, on the first call, and then shared by all contexts, which hold only a pointer to
  // it.
  static const TExpEvalHooks hooks = [] {
    TExpEvalHooks h;
    h.LastAutoIncValue = [](void* source) -> std::int64_t {
      auto* table = static_cast<TSourceTable*>(source);
      return table && table->Cursor ? table->Cursor->GetLastAutoIncValue() : 0;
    };
    h.TextSearch = [](void* source, const TExpToken& column, const std::string& search) {
      auto* table = static_cast<TSourceTable*>(source);
      if (!table->Cursor) return false;
      return table->Cursor->TextSearch(search, SourceFieldName(*table, column), TextOfColumnValue(column));
    };
    h.TextOccurrences = [](void* source, const TExpToken& column, const std::string& search) -> std::int32_t {
      auto* table = static_cast<TSourceTable*>(source);
      if (!table->Cursor) return 0;
      return table->Cursor->TextOccurs(search, SourceFieldName(*table, column), TextOfColumnValue(column));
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
  // NULL counts as false here, so a row whose condition is unknown is not accepted.
  if (condition.IsNull || !condition.Value) return false;
  // At most the first eight bytes are looked at, and one that is not zero suffices: a four-byte
  // integer 256 is true through its second byte.
  for (int i = 0; i < condition.DataSize && i < 8; ++i)
    if (condition.Value[i] != 0) return true;
  return false;
}

namespace {

// Guards gIdentities, which all sessions share; both functions below hold it for their whole
// access.
std::mutex gIdentityMutex;
std::map<TDataSession*, std::int32_t> gIdentities;

}  // namespace

std::int32_t SessionLastIdentity(TDataSession* session) {
  std::lock_guard<std::mutex> lock(gIdentityMutex);
  auto found = gIdentities.find(session);
  // Looking up with find keeps a mere question from adding an entry for the session.
  return found == gIdentities.end() ? 0 : found->second;
}

void SetSessionLastIdentity(TDataSession* session, std::int32_t value) {
  std::lock_guard<std::mutex> lock(gIdentityMutex);
  gIdentities[session] = value;
}
