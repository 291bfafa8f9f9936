#pragma once

#include <vector>

#include "tableengine/cursor/CursorTypes.h"
#include "tableengine/storage/FieldDescriptor.h"

// The new structure of a table for TDataCursor::AlterTable. A field whose
// number is that of an existing field takes over that field's values; other
// numbers are new fields. Index key fields name fields by these numbers.
// In Values, LastAutoInc -1 keeps the current value, no stop words and empty
// character sets keep the current ones; Overwrite is not used.
struct TTableAlteration {
  std::vector<TFieldDescriptor> Fields;
  TIndexDescriptors Indexes{};
  int SecondaryCount = 0;
  TNewTableValues Values;
  bool SuppressBackups = false;
};
