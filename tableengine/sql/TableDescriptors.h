#pragma once

#include <QString>
#include <vector>

#include "tableengine/cursor/CursorTypes.h"
#include "tableengine/sql/DataSetTypes.h"
#include "tableengine/storage/FieldDescriptor.h"

class TDataCursor;
class TLORNEXFieldDefs;
class TLORNEXFieldDef;
class TLORNEXIndexDef;
class TLORNEXIndexDefs;

// The engine descriptors of a table built from field and index definitions.
struct TTableDescriptors {
  std::vector<TFieldDescriptor> Fields;
  TIndexDescriptors Indexes{};
  int SecondaryCount = 0;
};

// The field's number, name, engine type, size, flags and expressions.
TFieldDescriptor EncodeFieldDescriptor(const TLORNEXFieldDef& field);
// The index's name, flags and key fields (at most 128; RecordID and
// RecordHash by name, others through the field definitions, "Field '%s'
// not found" for an unknown name). uncounted marks the full-text slot.
TIndexDescriptor EncodeIndexDescriptor(TLORNEXFieldDefs& fields, const QString& name, const QString& fieldNames,
                                       const QString& descFields, TIndexOptions options, std::uint8_t compression,
                                       bool uncounted);
// Descriptors of the definitions (numbered as they are). The ixPrimary
// definition is moved first ("Only one primary index allowed per table"
// for two) and fills slot 0; without one slot 0 stays empty for the
// engine's RecordID index. A non-empty textIndexFields fills the full-text
// slot. Too many fields or indexes are refused (9492, 9487 for the
// cursor's table) before any slot is filled.
TTableDescriptors BuildTableDescriptors(const TDataCursor& cursor, TLORNEXFieldDefs& fields, TLORNEXIndexDefs& indexes,
                                        const QString& textIndexFields);
// The set of the characters' codes (those below 256).
TTextIndexCharSet CharacterSet(const QString& characters);
