#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "tableengine/sql/DataSetTypes.h"

class TLORNEXFieldDefs;
class TLORNEXIndexDefs;

// The layout of the thirteen list tables of a mailing-list database folder.
// It is the program's file format: every copy that opens the folder, now or
// in a later version, reads these fields and indexes.

struct TListFieldSpec {
  const char* Name;
  TFieldType DataType;
  int Size;             // characters of a string field, else 0
  bool Required;
  const char* Caption;  // the column title the program shows; "" for none
};

struct TListIndexSpec {
  const char* Name;     // "" for the primary index
  const char* Fields;   // ";"-separated
  TIndexOptions Options;
};

struct TListTableSpec {
  const char* FileName;       // in the database folder
  int Number;                 // the table's number in a table selection
  const char* Label;          // shown in the progress of the schema routine
  const char* Component;      // the data module's table component
  std::uint16_t UserMajorVersion;
  std::int32_t InitialLastAutoInc;  // 0: the engine's default
  std::span<const TListFieldSpec> Fields;
  std::span<const TListIndexSpec> Indexes;
};

inline constexpr std::uint16_t kListTableUserMajorVersion = 1802;
inline constexpr std::uint16_t kTaskTableUserMajorVersion = 1710;
inline constexpr std::uint16_t kListTableUserMinorVersion = 0;
inline constexpr std::uint32_t kListTableIndexPageSize = 4096;
inline constexpr std::uint32_t kListTableBlobBlockSize = 512;

// The thirteen tables in the order the schema routine processes them.
std::span<const TListTableSpec> ListTables();
// The table with that file name (compared without regard to case); none when
// it is no list table.
const TListTableSpec* FindListTable(const QString& FileName);
// The table of that component name; none when there is none.
const TListTableSpec* FindListTableByComponent(const QString& Component);

// Clears both definition lists and adds the table's fields and indexes in
// their listed order; every index gets full key compression when
// CompressIndexes, none otherwise.
void AssignListTableDefs(const TListTableSpec& Table, bool CompressIndexes, TLORNEXFieldDefs& FieldDefs,
                         TLORNEXIndexDefs& IndexDefs);

// The engine's default text-index space characters with the first full stop
// replaced by "@", as every list table is created with.
QString ListTableSpaceChars(const QString& EngineDefault);
