/*
 * Supplies the callbacks through which the expression evaluator reaches a table cursor: each casts
 * the untyped source back to TDataCursor and forwards the call, the text ones with the column's
 * field name and its text.
 */
#include "tableengine/cursor/CursorEvalHooks.h"

#include <cstring>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEvalHooks.h"
#include "tableengine/storage/ExpToken.h"

std::string TextOfColumnValue(const TExpToken& column) {
  if (column.IsNull || !column.Value || column.DataSize <= 0) return {};
  const auto* text = reinterpret_cast<const char*>(column.Value);
  const auto size = static_cast<std::size_t>(column.DataSize);
  // A blob's DataSize counts one byte past the text: size 6 gives 5 characters, size 1 an empty
  // string.
  if (column.DataType == dtBlob) return std::string(text, size - 1);
  // A string that fills its column need not have a terminator, so the search for one stops at
  // size.
  return std::string(text, strnlen(text, size));
}

namespace {

std::string ColumnFieldName(const TDataCursor& cursor, const TExpToken& column) {
  // Field numbers start at 1; a column outside the cursor's fields keeps its own ColumnName.
  if (column.FieldNumber > 0 && column.FieldNumber <= cursor.GetFieldCount())
    return cursor.GetFieldDesc(column.FieldNumber).Name();
  return column.ColumnName;
}

}  // namespace

const TExpEvalHooks& CursorEvalHooks() {
  static const TExpEvalHooks hooks = [] {
    TExpEvalHooks made;
    made.LastAutoIncValue = [](void* source) -> int64_t {
      return static_cast<TDataCursor*>(source)->GetLastAutoIncValue();
    };
    made.TextSearch = [](void* source, const TExpToken& column, const std::string& search) {
      auto* cursor = static_cast<TDataCursor*>(source);
      return cursor->TextSearch(search, ColumnFieldName(*cursor, column), TextOfColumnValue(column));
    };
    made.TextOccurrences = [](void* source, const TExpToken& column, const std::string& search) -> int32_t {
      auto* cursor = static_cast<TDataCursor*>(source);
      return cursor->TextOccurs(search, ColumnFieldName(*cursor, column), TextOfColumnValue(column));
    };
    return made;
  }();
  return hooks;
}
