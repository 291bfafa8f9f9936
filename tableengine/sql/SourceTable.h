#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tableengine/sql/QueryClauses.h"
#include "tableengine/storage/ExpTokenTree.h"

class TDataCursor;
class TDataDirectory;
class TDataQuery;
class TExpToken;
class TFieldDescriptor;
class TFilter;
class TJoin;
struct TIndexInfo;

// A table a statement reads or changes: its reference resolved to a
// database and table name, its own cursor, the current record, the joins
// leading from it and a residual condition every delivered row satisfies.
class TSourceTable {
public:
  explicit TSourceTable(TDataQuery* query);
  ~TSourceTable();
  TSourceTable(const TSourceTable&) = delete;
  TSourceTable& operator=(const TSourceTable&) = delete;

  TDataQuery* Query;
  TDataDirectory* Database = nullptr;
  TDataCursor* Cursor = nullptr;
  std::uint16_t Level = 0;
  std::uint16_t Number = 0;
  std::string DatabaseName;
  std::string TableName;
  std::string CorrelationName;
  bool Exclusive = false;
  std::uint16_t RecordSize = 0;
  std::vector<std::uint8_t> RecordBuffer;  // empty until allocated
  std::vector<std::unique_ptr<TJoin>> Joins;
  bool AtBeginning = false;
  bool AtEnd = false;
  TExpToken* RowCondition = nullptr;
  std::uint32_t Line = 0;
  std::uint32_t Column = 0;
  // The combination carries a record of this table (false for the NULL
  // side of an outer join that matched nothing).
  bool HasRow = false;
  // No row here, nor in any table joined below this one.
  void ClearRows();

  // ---- Reference and cursor ----

  // Resolves a reference ("name", "folder/name.dat", "\Memory\name",
  // "database\name"); nothing once the cursor is open.
  void SetTableName(const std::string& reference);
  void SetCorrelationName(const std::string& name);
  // Opens the database and a cursor on the table in physical order, not
  // positioned on a record; read-only unless live. Raises the session's and
  // cursor's errors.
  void OpenCursor(bool live);
  void AllocRecordBuffer();
  void FreeRecordBuffer();
  // -1 RecordID, -2 RecordHash, the 1-based field number, 0 for none.
  int FindField(const std::string& columnName) const;
  void GetFirstField(int& number, std::string& name) const;

  // ---- Joins and conditions ----

  TJoin* AddJoin(std::uint8_t kind, TExpToken* condition, TSourceTable* joined);
  bool HasJoin(std::uint8_t kind, const TSourceTable* table) const;
  void ClearJoins();
  void SetJoinLevels();
  void SplitJoinConditions();
  // 1-based position of the last join whose joined table join's condition
  // refers to; 0 for none.
  std::size_t FindJoinReferencing(const TJoin& join) const;
  void AddCondition(TExpToken* expression);
  bool ConditionHolds();

  // ---- Navigation ----

  bool NextMatching();
  bool PriorMatching();
  bool First();
  bool Last();
  bool Next();
  bool Prior();
  bool Resume();

  // While a join is entered, the join whose condition this table's rows
  // must satisfy, and the physical records an index seek chose (in physical
  // order) with the next one to read.
  TJoin* ActiveJoin = nullptr;
  bool SeekActive = false;
  std::vector<std::uint32_t> SeekRecords;
  std::size_t SeekPosition = 0;
  // The slot of an index whose first field is the column, by which the rows
  // with "column = value" or a bound on it (value of the type of the column,
  // no column of this table in it) can be sought; -1 when there is none. An
  // index a statement's SET changes a field of on this table is not walked.
  int FindPrefixIndex(const TExpToken& column, const TExpToken& value) const;
  // Reads from now on the records the table's filters show whose key of the
  // index slot begins with the value of the field (table numbering), in
  // physical order; false for a NULL value, which seeks nothing. Where the
  // table is only read (ReadsKeyRows) the seek keeps their keys: a row is
  // then made from the fields of its key, and its record is read only when
  // another field is fetched.
  bool SeekKeyPrefix(std::uint8_t slot, int fieldNumber, const TExpToken& value);
  // The same for the keys whose first field lies between the highest of the
  // lower bounds and the lowest of the upper bounds, each bound included
  // (none on a side: no limit there); false when a bound is NULL. The filters
  // decide which of the records in the range qualify.
  bool SeekKeyRange(std::uint8_t slot, int fieldNumber, std::span<const TExpToken* const> lows,
                    std::span<const TExpToken* const> highs);
  // The current row made from a key: the bytes of the field (table
  // numbering) in that key, has-value byte first, and the key field's
  // descriptor; nullptr when the row's record was read, the field is not in
  // the key or its bytes there run descending.
  const std::uint8_t* CurrentKeyBytes(int number, const TFieldDescriptor*& field) const;
  // SeekKeyPrefix by a value given as the key bytes CurrentKeyBytes gives,
  // where the first field of the index of the slot has the type and key
  // width of theirs (a number type whose keys decide equality) and runs
  // ascending: true then, with found as SeekKeyPrefix's answer; false,
  // nothing sought, for any other index.
  bool SeekKeyBytes(std::uint8_t slot, const std::uint8_t* bytes, const TFieldDescriptor& of, bool& found);
  // Walks every record of the table that its filters show, in physical
  // order, and gathers the distinct values of the field (table numbering; a
  // number field of at most 8 bytes, its stored bytes) of the records on
  // which every condition holds, NULL left out. False once more than limit
  // values were found (what was gathered is then of no use). Leaves the
  // table without a row.
  bool GatherFieldValues(std::span<TExpToken* const> conditions, int fieldNumber, std::size_t limit,
                         std::vector<std::uint64_t>& values);
  // Reads from now on the records the table's filters show whose key of the
  // index slot has one of the values (stored bytes of a field of the type
  // of the index's first field) as its first field, in physical order, read
  // ahead as a walk of the table reads them. False, nothing sought, unless
  // that first field is a number field whose keys decide equality.
  bool SeekFieldValues(std::uint8_t slot, std::vector<std::uint64_t> values);
  // The table's rows come from SeekFieldValues.
  bool SeeksFieldValues() const { return SeekActive && fValueSeek; }
  void EndSeek();
  // A seek of the table keeps the keys it finds and makes rows from them:
  // the statement only reads the table.
  bool ReadsKeyRows() const;
  // The seek makes rows from index keys.
  bool SeeksKeyRows() const { return SeekActive && fKeyRows; }
  // Reads the current row's record when the row was made from its key and
  // the field (table numbering; -1 RecordID, -2 RecordHash) is not in it.
  void EnsureField(int number);
  // The same for every field.
  void LoadRecord();
  std::uint32_t CurrentPhysical() const;
  // An equality, or bounds (<, <=, >, >=, BETWEEN), of the WHERE clause on
  // the first field of an index, noted while its filter is installed: the
  // table, entered without a join of its own, seeks its rows by them. An
  // equality wins over bounds; bounds are gathered for one column.
  void NoteWhereSeek(TExpToken* condition);
  // The table's rows come from the WHERE clause's seek.
  bool SeeksWhereKeys() const { return SeekActive && fWhereSeekColumn && !ActiveJoin; }
  // The WHERE clause noted a seek of the table's rows, made as it is entered.
  bool HasWhereSeek() const { return fWhereSeekColumn != nullptr; }
  // The filters the WHERE clause installed on the cursor for this execution,
  // each with the expression it filters on.
  std::vector<std::pair<TFilter*, TExpTokenTreePtr>> WhereFilters;
  void DropWhereFilters();

private:
  bool AcceptRecord();
  bool ReadSeekRow(std::size_t entry, bool forward);
  // The row of SeekRecords' entry made from its kept key.
  bool MakeKeyRow(std::size_t entry);
  bool ReadNext();
  bool ReadPrior();
  bool StepMatching(bool backward);
  // Evaluates the joins in order (from the end of each joined table with
  // fromEnd): all of them, or until one fails.
  bool EvaluateJoins(bool fromEnd, bool all);
  bool Enter(bool fromEnd);
  bool Step(bool backward);
  bool StepJoins(int position, bool backward);

  struct TKeyField {
    std::size_t Position;  // of its has-value byte in the key
    const TFieldDescriptor* Field;
    int Number;  // in table numbering
    bool Descending;
  };
  // The seek's keys, padded, are in fStartKey and fEndKey: reads the range.
  bool SeekPaddedKeys(const TIndexInfo& info, std::uint8_t slot);
  void NoteWhereBound(TExpToken* column, TExpToken* value, bool low, bool high);
  void ClearWhereSeek();
  // The active index's key of a record holding only the value in the field.
  void BoundKey(int fieldNumber, const TExpToken& value, std::vector<std::uint8_t>& key);
  // fStartKey's first field the key of the value, as BoundKey writes it, for
  // a stored number field first in an ascending index (PadEqualBounds then
  // writes the rest); false, nothing written, for other fields and indexes.
  bool ExactBoundPrefix(const TIndexInfo& info, int fieldNumber, const TExpToken& value);
  // fStartKey, holding a bound's key, padded low past the first field and fEndKey as it padded high.
  void PadEqualBounds(const TIndexInfo& info, std::size_t prefix);
  // fKeyFields and fKeyCovered for the index of the slot.
  void NoteKeyFields(const TIndexInfo& info, std::uint8_t slot);

  bool fValueSeek = false;                // SeekRecords come from SeekFieldValues
  TExpToken* fWhereSeekColumn = nullptr;  // in the WHERE clause
  std::uint8_t fWhereSeekSlot = 0;
  bool fWhereSeekEquality = false;
  std::vector<TExpToken*> fWhereSeekLows, fWhereSeekHighs;  // bound values in the WHERE clause
  std::int8_t fReadsKeyRowsKnown = -1;  // ReadsKeyRows() of this execution, -1 until asked
  bool fKeyRows = false;                // rows are made from fSeekKeys
  std::vector<std::uint8_t> fSeekKeys;  // fSeekKeyLength bytes per entry of SeekRecords
  std::size_t fSeekKeyLength = 0;
  std::vector<TKeyField> fKeyFields;  // the fields a key row is made of
  std::vector<bool> fKeyCovered;      // by table field number
  int fKeyFieldsSlot = -1;            // the index the two above were noted for
  const TFieldDescriptor* fKeyFieldsOf = nullptr;
  int fKeyFieldsCount = 0;
  bool fRowFromKey = false;
  std::uint32_t fRowPhysical = 0;
  std::size_t fRowEntry = 0;  // of SeekRecords, the current row's
  // Rows this execution made from keys, and how many of them read their
  // records all the same.
  std::uint32_t fKeyRowsMade = 0;
  std::uint32_t fKeyRowsLoaded = 0;
  bool fRowCounted = false;  // the current row from a key is one of those counted
  // Every one of the first rows made from keys read its record: the statement
  // needs a field outside the key in each row, and the seeks that follow
  // read the records at once.
  bool KeyRowsSpent() const;
  std::vector<std::uint8_t> fProbe, fStartKey, fEndKey, fBoundKey, fBoundValue;  // reused by the seeks
  int fProbeField = 0;  // the field fProbe was last written for
  // SeekKeyBytes' check of the slot's first field against the key field:
  // the bytes a seek takes (has-value byte and value), 0 when it does not apply.
  int fKeyBytesSlot = -1;
  const TFieldDescriptor* fKeyBytesField = nullptr;
  const TFieldDescriptor* fKeyBytesOf = nullptr;
  std::size_t fKeyBytesLength = 0;
  std::size_t fKeyBytesPrefix = 0;
};

// Two values of the number type have the same index key exactly when they
// are equal, and a field holds such a value as its bytes came. Not so for
// text, whose keys are cut to the field's size; the other types are left to
// the condition.
bool KeyDecidesEquality(std::uint8_t type);

// Orderings for sorting source tables: -1, 0 or 1.
int CompareSourceTableLevels(const TSourceTable* a, const TSourceTable* b);
int CompareSourceTableNumbers(const TSourceTable* a, const TSourceTable* b);
