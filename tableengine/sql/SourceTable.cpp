#include "tableengine/sql/SourceTable.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/ConditionNodes.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/Join.h"
#include "tableengine/sql/QueryEvaluation.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/IndexKeys.h"

namespace {

// Key-encoded equality implies equal values only for these types, so a seek
// on the key never misses a row the condition accepts.
bool KeySeekableType(std::uint8_t type) {
  switch (type) {
    case dtString: case dtDate: case dtBoolean: case dtSmallInt: case dtInteger: case dtTime: case dtWord:
    case dtLargeInt:
      return true;
    default:
      return false;
  }
}

// The rows made from keys by which the seeks judge whether keys spare reads.
constexpr std::uint32_t kKeyRowsTried = 256;

bool RefersToTableAnywhere(const TExpToken* token, const TSourceTable* table) {
  if (!token) return false;
  if (token->Kind == tkColumnName && token->SourceTable == table) return true;
  if (RefersToTableAnywhere(token->Left, table) || RefersToTableAnywhere(token->Right, table)) return true;
  for (const TExpToken* argument : token->Arguments)
    if (RefersToTableAnywhere(argument, table)) return true;
  return false;
}

// The table is the one an UPDATE changes, and its SET assigns a field of
// the index: a walk of that index could meet changed rows again or miss
// rows. A SET not yet resolved counts as changing every field.
bool SetChangesIndex(const TDataQuery& query, const TSourceTable& table, const TIndexInfo& info) {
  if (query.Kind != skUpdate) return false;
  for (const auto& field : query.UpdateFields) {
    const TSourceTable* target = field->TargetTable;
    if (!target || !target->Cursor || field->FieldNumber == 0) return true;
    if (target->Database != table.Database || !SameTextAscii(target->TableName, table.TableName)) continue;
    const std::int16_t number = target->Cursor->GetFieldDesc(field->FieldNumber).FieldNumber();
    for (int k = 0; k < info.FieldCount; ++k)
      if (info.FieldNumbers[static_cast<std::size_t>(k)] == number) return true;
  }
  return false;
}

// Another source of a changing statement on the changed table: its rows
// may change under it while the statement runs, which a seek decided on
// entry would not see.
bool ReadsChangedTableBeside(const TDataQuery& query, const TSourceTable& table) {
  if (query.Kind != skUpdate && query.Kind != skDelete) return false;
  const TSourceTable* target = query.ChangedTable();
  return target && target != &table && target->Database == table.Database &&
         SameTextAscii(target->TableName, table.TableName);
}

}  // namespace

TSourceTable::TSourceTable(TDataQuery* query) : Query(query) {}

TSourceTable::~TSourceTable() {
  FreeExpTokenTree(RowCondition);
  Joins.clear();
  FreeRecordBuffer();
  delete Cursor;
  Cursor = nullptr;
  if (Database) {
    TDataDirectory* database = Database;
    Database = nullptr;
    database->Session()->CloseDataDirectory(database);
  }
}

// ---- reference and cursor

void TSourceTable::SetTableName(const std::string& reference) {
  if (Cursor) return;
  std::string path = reference;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path == TableName) return;
  std::string folder, file;
  SplitReferenceFolder(path, folder, file);
  TableName = CutQueryText(RemoveExtension(file, Query->GetDirectory()->Engine()->TableDataExtension));
  if (!folder.empty()) {
    // The root folder keeps its delimiter: no name would mean the current folder.
    const std::string name = RemoveTrailingPathDelimiters(folder);
    DatabaseName = IsMemoryDatabaseName(folder) ? std::string("Memory") : CutQueryText(name.empty() ? "/" : name);
  } else if (TDataDirectory* own = Query->GetDirectory()) {
    DatabaseName = own->IsMemory() ? std::string("Memory") : CutQueryText(own->GetDirectoryName());
  }
  if (CorrelationName.empty()) CorrelationName = TableName;
}

void TSourceTable::SetCorrelationName(const std::string& name) {
  if (Cursor) return;
  if (name != CorrelationName) CorrelationName = CutQueryText(name);
}

void TSourceTable::OpenCursor(bool live) {
  if (Cursor) return;
  TDataDirectory* own = Query->GetDirectory();
  TDataSession* session = own->Session();
  // A reference without a folder has the statement's database as its name.
  const bool ownFolder = !own->IsMemory() && DatabaseName == own->GetDirectoryName();
  Database = Query->OpenReferencedDatabase("table", AddTrailingDelimiter(DatabaseName) + TableName,
                                          ownFolder ? std::string() : DatabaseName, own->KeepTablesOpen());
  auto* cursor = new TDataCursor(Database);
  try {
    cursor->SetTableName(TableName);
    cursor->ReadOnly = !live;
    cursor->Exclusive = Exclusive;
    cursor->SqlSource = true;
    cursor->OpenCursor();
    // Unpositioned: a table is entered at its first or last row, or only
    // sought, so no read is spent here on records it may never show.
    cursor->SetActiveIndex(TDataCursor::kPhysicalOrder);
  } catch (...) {
    delete cursor;
    TDataDirectory* database = Database;
    Database = nullptr;
    session->CloseDataDirectory(database);
    throw;
  }
  Cursor = cursor;
  RecordSize = 0;
  RecordBuffer.clear();
}

void TSourceTable::AllocRecordBuffer() {
  RecordBuffer.assign(Cursor ? Cursor->GetRecordSize() : 0, 0);
  RecordSize = static_cast<std::uint16_t>(RecordBuffer.size());
}

void TSourceTable::FreeRecordBuffer() {
  RecordBuffer.clear();
  RecordBuffer.shrink_to_fit();
  RecordSize = 0;
}

int TSourceTable::FindField(const std::string& columnName) const {
  if (SameTextAscii(columnName, "RecordID")) return -1;
  if (SameTextAscii(columnName, "RecordHash")) return -2;
  if (!Cursor) return 0;
  for (int number = 1; number <= Cursor->GetFieldCount(); ++number)
    if (SameTextAscii(Cursor->GetFieldDesc(number).Name(), columnName)) return number;
  return 0;
}

void TSourceTable::GetFirstField(int& number, std::string& name) const {
  number = 0;
  name.clear();
  if (!Cursor || Cursor->GetFieldCount() == 0) return;
  number = 1;
  name = Cursor->GetFieldDesc(1).Name();
}

bool KeyDecidesEquality(std::uint8_t type) {
  switch (type) {
    case dtDate: case dtSmallInt: case dtInteger: case dtTime: case dtWord: case dtLargeInt:
      return true;
    default:
      return false;
  }
}

int CompareSourceTableLevels(const TSourceTable* a, const TSourceTable* b) {
  return a->Level < b->Level ? -1 : a->Level > b->Level ? 1 : 0;
}

int CompareSourceTableNumbers(const TSourceTable* a, const TSourceTable* b) {
  return a->Number < b->Number ? -1 : a->Number > b->Number ? 1 : 0;
}

// ---- joins and conditions

TJoin* TSourceTable::AddJoin(std::uint8_t kind, TExpToken* condition, TSourceTable* joined) {
  for (auto& join : Joins) {
    if (join->ToTable != joined) continue;
    if (join->JoinKind != kind && join->JoinKind != jkCartesian) continue;
    join->AddCondition(kind, condition);
    return join.get();
  }
  Joins.push_back(std::make_unique<TJoin>(this, joined, condition, kind));
  return Joins.back().get();
}

bool TSourceTable::HasJoin(std::uint8_t kind, const TSourceTable* table) const {
  return std::any_of(Joins.begin(), Joins.end(),
                     [&](const auto& join) { return join->JoinKind == kind && join->ToTable == table; });
}

void TSourceTable::ClearJoins() { Joins.clear(); }

void TSourceTable::DropWhereFilters() {
  fReadsKeyRowsKnown = -1;
  fKeyRowsMade = fKeyRowsLoaded = 0;
  ClearWhereSeek();
  if (!ActiveJoin) EndSeek();
  auto filters = std::move(WhereFilters);
  WhereFilters.clear();
  for (auto& entry : filters) {
    if (!Cursor || !Cursor->IsOpen()) continue;
    try {
      Cursor->DropFilter(entry.first);
    } catch (...) {
      // Gone already (the owner of a live result dropped every filter) or
      // taken out before repositioning failed: either way no longer used.
    }
  }
}

void TSourceTable::SetJoinLevels() {
  for (auto& join : Joins) {
    if (join->JoinKind == jkCartesian) continue;
    join->ToTable->Level = static_cast<std::uint16_t>(Level + 1);
    join->ToTable->SetJoinLevels();
  }
}

void TSourceTable::SplitJoinConditions() {
  for (auto& join : Joins)
    if (join->Condition) join->SplitCondition();
}

std::size_t TSourceTable::FindJoinReferencing(const TJoin& join) const {
  std::size_t found = 0;
  for (std::size_t i = 0; i < Joins.size(); ++i)
    if (Joins[i].get() != &join && join.RefersToTable(Joins[i]->ToTable)) found = i + 1;
  return found;
}

void TSourceTable::AddCondition(TExpToken* expression) { AndExpTokens(RowCondition, expression); }

bool TSourceTable::ConditionHolds() { return !RowCondition || EvaluateQueryCondition(*Query, *RowCondition); }

// ---- reading one table

bool TSourceTable::ReadSeekRow(std::size_t entry, bool forward) {
  fRowPhysical = SeekRecords[entry];
  fRowEntry = entry;
  if (fKeyRows) return MakeKeyRow(entry);
  fRowFromKey = false;
  // The WHERE clause's records are the ones its filters show: a forward
  // walk reads them ahead as the scan would.
  return Cursor->ReadPhysicalRecord(fRowPhysical, RecordBuffer.data(), forward && (SeeksWhereKeys() || fValueSeek)) ==
         0;
}

bool TSourceTable::MakeKeyRow(std::size_t entry) {
  // An index holds keys of live records only.
  std::fill(RecordBuffer.begin(), RecordBuffer.end(), 0);
  WriteUInt32LE(RecordBuffer.data() + 1, fRowPhysical);
  const std::uint8_t* key = fSeekKeys.data() + entry * fSeekKeyLength;
  for (const TKeyField& part : fKeyFields) {
    std::uint8_t* field = RecordBuffer.data() + part.Field->Offset();
    field[0] = key[part.Position];
    if (field[0] != 0) DecodeKeyValue(*part.Field, key + part.Position + 1, field + 1);
  }
  fRowFromKey = true;
  fRowCounted = fKeyRowsMade < kKeyRowsTried;
  if (fRowCounted) ++fKeyRowsMade;
  return true;
}

bool TSourceTable::ReadNext() {
  if (SeekActive) {
    if (SeekPosition >= SeekRecords.size()) {
      SeekPosition = SeekRecords.size() + 1;
      AtEnd = true;
      return false;
    }
    return ReadSeekRow(SeekPosition++, true);
  }
  fRowFromKey = false;
  if (Cursor->GetNextRecord(RecordBuffer.data()) == 8706) {
    AtEnd = true;
    return false;
  }
  return true;
}

bool TSourceTable::ReadPrior() {
  if (SeekActive) {
    if (SeekPosition < 2) {
      SeekPosition = 0;
      AtBeginning = true;
      return false;
    }
    --SeekPosition;
    return ReadSeekRow(SeekPosition - 1, false);
  }
  fRowFromKey = false;
  if (Cursor->GetPriorRecord(RecordBuffer.data()) == 8705) {
    AtBeginning = true;
    return false;
  }
  return true;
}

bool TSourceTable::AcceptRecord() {
  if (RecordBuffer.empty() || RecordBuffer[0] == 1) return false;
  if (ActiveJoin && ActiveJoin->Condition && !(SeekActive && ActiveJoin->SeekDecides()) &&
      !EvaluateQueryCondition(*Query, *ActiveJoin->Condition))
    return false;
  return ConditionHolds();
}

bool TSourceTable::StepMatching(bool backward) {
  for (;;) {
    if (!(backward ? ReadPrior() : ReadNext())) {
      HasRow = false;
      return false;
    }
    HasRow = true;
    if (AcceptRecord()) return true;
  }
}

bool TSourceTable::NextMatching() { return StepMatching(false); }

bool TSourceTable::PriorMatching() { return StepMatching(true); }

// ---- index seeks

int TSourceTable::FindPrefixIndex(const TExpToken& column, const TExpToken& value) const {
  if (!Cursor || column.Kind != tkColumnName || column.SourceTable != this) return -1;
  if (column.FieldNumber == 0 || column.FieldNumber >= 0xFFFE) return -1;
  if (RefersToTableAnywhere(&value, this) || ExpTokenContainsAggregate(&value)) return -1;
  if (value.DataType != column.DataType || !KeySeekableType(column.DataType)) return -1;
  if (column.DataType == dtString && (Query->Locale != 0 || Cursor->GetLocale() != 0)) return -1;
  // Rows made from keys take the index of the most fields, whose keys more
  // often hold every field a row needs.
  const bool keyRows = ReadsKeyRows();
  int found = -1;
  int fields = 0;
  for (int number = 0; number <= Cursor->GetSecondaryIndexCount(); ++number) {
    const TIndexInfo info = Cursor->LoadIndexInfo(static_cast<std::uint8_t>(number));
    if (info.FieldCount < 1 || info.FieldNumbers[0] != static_cast<std::int16_t>(column.FieldNumber)) continue;
    if (info.AnyDescending || info.CaseInsensitive || SetChangesIndex(*Query, *this, info)) continue;
    if (!keyRows) return number;
    if (info.FieldCount > fields) {
      found = number;
      fields = info.FieldCount;
    }
  }
  return found;
}

bool TSourceTable::ReadsKeyRows() const {
  if (Query->ResultIsLive) return false;
  if (Query->Kind == skSelect) return true;
  // The tables beside the one a change writes only read.
  return (Query->Kind == skUpdate || Query->Kind == skDelete) && Query->ChangedTable() != this &&
         !ReadsChangedTableBeside(*Query, *this);
}

bool TSourceTable::SeekKeyPrefix(std::uint8_t slot, int fieldNumber, const TExpToken& value) {
  const TExpToken* bound = &value;
  return SeekKeyRange(slot, fieldNumber, {&bound, 1}, {&bound, 1});
}

void TSourceTable::BoundKey(int fieldNumber, const TExpToken& value, std::vector<std::uint8_t>& key) {
  TDataCursor& cursor = *Cursor;
  const TFieldDescriptor* field = cursor.GetTableFieldDesc(fieldNumber);
  const auto size = static_cast<std::size_t>(std::max(value.DataSize, 0));
  fBoundValue.assign(std::max<std::size_t>(field->StoredSize(), size) + 1, 0);
  std::memcpy(fBoundValue.data(), value.Value, size);
  // The probe holds no value but the field written last, and a write covers
  // its field whole: only another field (or record size) clears it first.
  if (fProbe.size() != cursor.GetRecordSize() || fProbeField != fieldNumber) {
    fProbe.assign(cursor.GetRecordSize(), 0);
    fProbeField = fieldNumber;
  }
  cursor.WriteFieldValue(fieldNumber, fProbe.data(), fBoundValue.data());
  key.resize(cursor.ActiveIndexInfo().KeyLength);  // BuildKey writes every byte
  cursor.BuildKey(fProbe.data(), key.data());
}

namespace {

// The index's first field where its key bytes are made from its value alone
// and decide equality: a stored number field in an ascending index.
const TFieldDescriptor* FirstFieldKeyedByValue(const TIndexInfo& info) {
  const TFieldDescriptor* field = info.FieldCount >= 1 ? info.Fields[0] : nullptr;
  if (!field || info.AnyDescending || field->Calculated() || !KeyDecidesEquality(field->DataType())) return nullptr;
  return field;
}

}  // namespace

bool TSourceTable::ExactBoundPrefix(const TIndexInfo& info, int fieldNumber, const TExpToken& value) {
  const TFieldDescriptor* field = FirstFieldKeyedByValue(info);
  if (!field || info.FieldNumbers[0] != fieldNumber) return false;
  if (value.DataType != field->DataType() || !value.Value) return false;
  const auto size = static_cast<std::size_t>(std::max(value.DataSize, 0));
  if (size > 8 || field->StoredSize() > 8) return false;
  // The field's bytes as the probe record would hold them: the value, zero
  // past its size.
  std::uint8_t bytes[8] = {};
  std::memcpy(bytes, value.Value, size);
  fStartKey.resize(info.KeyLength);
  fStartKey[0] = 1;
  EncodeKeyValue(*field, bytes, info.CaseInsensitive, info.Locale, fStartKey.data() + 1);
  return true;
}

bool TSourceTable::SeekKeyRange(std::uint8_t slot, int fieldNumber, std::span<const TExpToken* const> lows,
                                std::span<const TExpToken* const> highs) {
  EndSeek();
  // NULL compares by the engine's rules: the rows are read in full.
  for (std::span<const TExpToken* const> bounds : {lows, highs})
    for (const TExpToken* bound : bounds)
      if (bound->IsNull) return false;
  TDataCursor& cursor = *Cursor;
  cursor.SetActiveIndex(slot);
  const TIndexInfo& info = cursor.ActiveIndexInfo();
  // Past the first field a bound's key is padded to take in every key
  // whose first field has the bound's value.
  const auto prefix = static_cast<std::size_t>(1 + KeyFieldWidth(*info.Fields[0]));
  if (lows.size() == 1 && highs.size() == 1 && lows[0] == highs[0]) {
    if (!ExactBoundPrefix(info, fieldNumber, *lows[0])) BoundKey(fieldNumber, *lows[0], fStartKey);
    PadEqualBounds(info, prefix);
  } else {
    fStartKey.assign(info.KeyLength, 0);
    cursor.LowestKey(fStartKey.data());
    for (const TExpToken* low : lows) {
      BoundKey(fieldNumber, *low, fBoundKey);
      cursor.PadKeyLow(fBoundKey.data(), prefix);
      if (cursor.CompareKeys(fBoundKey.data(), fStartKey.data(), info.KeyLength) > 0) fStartKey.swap(fBoundKey);
    }
    fEndKey.assign(info.KeyLength, 0);
    cursor.HighestKey(fEndKey.data());
    for (const TExpToken* high : highs) {
      BoundKey(fieldNumber, *high, fBoundKey);
      cursor.PadKeyHigh(fBoundKey.data(), prefix);
      if (cursor.CompareKeys(fBoundKey.data(), fEndKey.data(), info.KeyLength) < 0) fEndKey.swap(fBoundKey);
    }
  }
  return SeekPaddedKeys(info, slot);
}

bool TSourceTable::SeekKeyBytes(std::uint8_t slot, const std::uint8_t* bytes, const TFieldDescriptor& of,
                                bool& found) {
  EndSeek();
  TDataCursor& cursor = *Cursor;
  cursor.SetActiveIndex(slot);
  const TIndexInfo& info = cursor.ActiveIndexInfo();
  const TFieldDescriptor* field = FirstFieldKeyedByValue(info);
  // A join asks once per outer row, each time for the same index and field.
  if (fKeyBytesSlot != slot || fKeyBytesField != field || fKeyBytesOf != &of || fKeyBytesLength != info.KeyLength) {
    fKeyBytesSlot = slot;
    fKeyBytesLength = info.KeyLength;
    fKeyBytesField = field;
    fKeyBytesOf = &of;
    fKeyBytesPrefix = 0;
    // Keys of such a field are made from its type and width alone, so the
    // other index's bytes are the ones this index holds for the value.
    if (field && !info.CaseInsensitive && field->DataType() == of.DataType() &&
        KeyFieldWidth(*field) == KeyFieldWidth(of) && KeyFieldWidth(*field) + 1 <= info.KeyLength)
      fKeyBytesPrefix = static_cast<std::size_t>(1 + KeyFieldWidth(*field));
  }
  const std::size_t prefix = fKeyBytesPrefix;
  if (prefix == 0) return false;
  found = false;
  if (bytes[0] == 0) return true;  // NULL seeks nothing: the condition decides, as after SeekKeyPrefix
  fStartKey.resize(info.KeyLength);
  std::memcpy(fStartKey.data(), bytes, prefix);
  PadEqualBounds(info, prefix);
  found = SeekPaddedKeys(info, slot);
  return true;
}

const std::uint8_t* TSourceTable::CurrentKeyBytes(int number, const TFieldDescriptor*& field) const {
  if (!HasRow || !fRowFromKey || !fKeyRows || fRowEntry >= SeekRecords.size()) return nullptr;
  for (const TKeyField& part : fKeyFields) {
    if (part.Number != number) continue;
    if (part.Descending) return nullptr;
    field = part.Field;
    return fSeekKeys.data() + fRowEntry * fSeekKeyLength + part.Position;
  }
  return nullptr;
}

bool TSourceTable::SeekPaddedKeys(const TIndexInfo& info, std::uint8_t slot) {
  TDataCursor& cursor = *Cursor;
  // Asked once an execution: a join seeks once per outer row.
  if (fReadsKeyRowsKnown < 0) fReadsKeyRowsKnown = ReadsKeyRows() ? 1 : 0;
  const bool keyRows = fReadsKeyRowsKnown == 1 && !KeyRowsSpent();
  cursor.VisibleRecordsInKeyRange(fStartKey.data(), fEndKey.data(), SeekRecords, keyRows ? &fSeekKeys : nullptr);
  SeekPosition = 0;
  SeekActive = true;
  if (!keyRows) return true;
  fSeekKeyLength = info.KeyLength;
  NoteKeyFields(info, slot);
  fKeyRows = !fKeyFields.empty();
  if (!fKeyRows) fSeekKeys.clear();
  return true;
}

void TSourceTable::PadEqualBounds(const TIndexInfo& info, std::size_t prefix) {
  fEndKey = fStartKey;
  bool ascending = true;
  for (int k = 1; k < info.FieldCount; ++k)
    if (info.Descending[static_cast<std::size_t>(k)]) ascending = false;
  if (!ascending) {
    Cursor->PadKeyLow(fStartKey.data(), prefix);
    Cursor->PadKeyHigh(fEndKey.data(), prefix);
    return;
  }
  // Past the first field an ascending index's keys, their record number
  // included, are lowest as zero bytes and highest as 0xFF bytes.
  const std::size_t length = fStartKey.size();
  if (prefix >= length) return;
  std::memset(fStartKey.data() + prefix, 0x00, length - prefix);
  std::memset(fEndKey.data() + prefix, 0xFF, length - prefix);
}

void TSourceTable::NoteKeyFields(const TIndexInfo& info, std::uint8_t slot) {
  // A join seeks once per outer row, each time by the same index.
  if (fKeyFieldsSlot == slot && fKeyFieldsOf == info.Fields[0] && fKeyFieldsCount == info.FieldCount) return;
  TDataCursor& cursor = *Cursor;
  fKeyFieldsSlot = slot;
  fKeyFieldsOf = info.Fields[0];
  fKeyFieldsCount = info.FieldCount;
  // The key fields whose values come back from their keys.
  fKeyFields.clear();
  fKeyCovered.assign(static_cast<std::size_t>(cursor.GetFieldCount()) + 1, false);
  std::size_t position = 0;
  std::uint8_t scratch[8];
  for (int k = 0; k < info.FieldCount; ++k) {
    const TFieldDescriptor& keyField = *info.Fields[static_cast<std::size_t>(k)];
    const std::int16_t number = info.FieldNumbers[static_cast<std::size_t>(k)];
    const std::uint8_t zero[8] = {};
    if (number > 0 && static_cast<std::size_t>(number) < fKeyCovered.size() && DecodeKeyValue(keyField, zero, scratch)) {
      fKeyFields.push_back({position, &keyField, number, info.Descending[static_cast<std::size_t>(k)]});
      fKeyCovered[static_cast<std::size_t>(number)] = true;
    }
    position += static_cast<std::size_t>(KeyFieldWidth(keyField)) + 1;
  }
}

bool TSourceTable::GatherFieldValues(std::span<TExpToken* const> conditions, int fieldNumber, std::size_t limit,
                                     std::vector<std::uint64_t>& values) {
  EndSeek();
  values.clear();
  TDataCursor& cursor = *Cursor;
  const TFieldDescriptor* field = cursor.GetTableFieldDesc(fieldNumber);
  if (!field || field->StoredSize() > 8 || RecordBuffer.empty()) return false;
  cursor.SetActiveIndex(TDataCursor::kPhysicalOrder);
  cursor.SetToBegin();
  std::unordered_set<std::uint64_t> seen;
  bool within = true;
  fRowFromKey = false;
  while (within && cursor.GetNextRecord(RecordBuffer.data()) != 8706) {
    if (RecordBuffer[0] == 1) continue;
    HasRow = true;
    bool holds = true;
    for (TExpToken* condition : conditions)
      if (holds && !EvaluateQueryCondition(*Query, *condition)) holds = false;
    std::uint8_t bytes[16] = {};
    if (!holds || !cursor.ReadFieldValue(fieldNumber, RecordBuffer.data(), bytes)) continue;
    std::uint64_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    if (!seen.insert(value).second) continue;
    values.push_back(value);
    within = values.size() <= limit;
  }
  HasRow = false;
  cursor.SetToBegin();
  return within;
}

bool TSourceTable::SeekFieldValues(std::uint8_t slot, std::vector<std::uint64_t> values) {
  EndSeek();
  TDataCursor& cursor = *Cursor;
  cursor.SetActiveIndex(slot);
  const TIndexInfo& info = cursor.ActiveIndexInfo();
  const TFieldDescriptor* field = FirstFieldKeyedByValue(info);
  if (!field || info.CaseInsensitive || field->StoredSize() > 8) {
    cursor.SetActiveIndex(TDataCursor::kPhysicalOrder);
    return false;
  }
  const auto prefix = static_cast<std::size_t>(1 + KeyFieldWidth(*field));
  // Near values one after another, so that the index pages they share are
  // visited together.
  std::sort(values.begin(), values.end());
  std::vector<std::uint32_t> found;
  for (const std::uint64_t value : values) {
    std::uint8_t bytes[8];
    std::memcpy(bytes, &value, sizeof bytes);
    fStartKey.assign(info.KeyLength, 0);
    fStartKey[0] = 1;
    EncodeKeyValue(*field, bytes, info.CaseInsensitive, info.Locale, fStartKey.data() + 1);
    PadEqualBounds(info, prefix);
    cursor.VisibleRecordsInKeyRange(fStartKey.data(), fEndKey.data(), found);
    SeekRecords.insert(SeekRecords.end(), found.begin(), found.end());
  }
  std::sort(SeekRecords.begin(), SeekRecords.end());
  SeekRecords.erase(std::unique(SeekRecords.begin(), SeekRecords.end()), SeekRecords.end());
  SeekPosition = 0;
  SeekActive = true;
  fValueSeek = true;
  // Records read whole are read in physical order, in which a change finds
  // its record again without a search of the index.
  cursor.SetActiveIndex(TDataCursor::kPhysicalOrder);
  return true;
}

void TSourceTable::EndSeek() {
  fValueSeek = false;
  SeekActive = false;
  SeekRecords.clear();
  fKeyRows = false;
  fSeekKeys.clear();
  fRowFromKey = false;
}

void TSourceTable::EnsureField(int number) {
  if (!fRowFromKey) return;
  if (number > 0 && static_cast<std::size_t>(number) < fKeyCovered.size() && fKeyCovered[static_cast<std::size_t>(number)])
    return;
  LoadRecord();
}

bool TSourceTable::KeyRowsSpent() const { return fKeyRowsMade >= kKeyRowsTried && fKeyRowsLoaded == fKeyRowsMade; }

void TSourceTable::LoadRecord() {
  if (!fRowFromKey) return;
  fRowFromKey = false;
  if (fRowCounted) ++fKeyRowsLoaded;
  fRowCounted = false;
  Cursor->ReadPhysicalRecord(fRowPhysical, RecordBuffer.data());
}

std::uint32_t TSourceTable::CurrentPhysical() const {
  return SeekActive ? fRowPhysical : Cursor->GetCurrentPhysicalRecord();
}

void TSourceTable::ClearWhereSeek() {
  fWhereSeekColumn = nullptr;
  fWhereSeekEquality = false;
  fWhereSeekLows.clear();
  fWhereSeekHighs.clear();
}

void TSourceTable::NoteWhereBound(TExpToken* column, TExpToken* value, bool low, bool high) {
  // Text comparison may differ from the order of its keys: text is not sought.
  if (!column || !value || column->Kind != tkColumnName || column->DataType == dtString) return;
  if (ExpTokenRefersToColumn(value)) return;
  const bool equality = low && high;
  if (fWhereSeekColumn && (fWhereSeekEquality || (!equality && column->FieldNumber != fWhereSeekColumn->FieldNumber)))
    return;
  const int slot = FindPrefixIndex(*column, *value);
  if (slot < 0) return;
  if (equality || !fWhereSeekColumn) {
    ClearWhereSeek();
    fWhereSeekColumn = column;
    fWhereSeekSlot = static_cast<std::uint8_t>(slot);
    fWhereSeekEquality = equality;
  }
  if (low) fWhereSeekLows.push_back(value);
  if (high) fWhereSeekHighs.push_back(value);
}

void TSourceTable::NoteWhereSeek(TExpToken* condition) {
  if (!condition || Query->ResultIsLive) return;
  if (Query->Kind != skSelect && Query->Kind != skUpdate && Query->Kind != skDelete) return;
  if (ReadsChangedTableBeside(*Query, *this)) return;
  if (IsAndOrNode(condition) && condition->Code == opAnd) {
    NoteWhereSeek(condition->Left);
    NoteWhereSeek(condition->Right);
    return;
  }
  if (condition->Kind == tkExtendedOperator && condition->Code == opBetween && condition->Arguments.size() == 3) {
    NoteWhereBound(condition->Arguments[0], condition->Arguments[1], true, false);
    NoteWhereBound(condition->Arguments[0], condition->Arguments[2], false, true);
    return;
  }
  if (!IsComparisonNode(condition) || !condition->Left || !condition->Right) return;
  switch (condition->Code) {
    case opEqual: NoteWhereBound(condition->Left, condition->Right, true, true); break;
    case opGreater: case opGreaterOrEqual: NoteWhereBound(condition->Left, condition->Right, true, false); break;
    case opLess: case opLessOrEqual: NoteWhereBound(condition->Left, condition->Right, false, true); break;
    default: break;
  }
}

// ---- the join tree

void TSourceTable::ClearRows() {
  HasRow = false;
  for (auto& join : Joins) join->ToTable->ClearRows();
}

bool TSourceTable::EvaluateJoins(bool fromEnd, bool all) {
  bool succeeded = true;
  for (auto& join : Joins) {
    if (join->Evaluate(fromEnd)) continue;
    succeeded = false;
    if (!all) break;
  }
  return succeeded;
}

bool TSourceTable::Enter(bool fromEnd) {
  AtBeginning = AtEnd = false;
  if (fWhereSeekColumn && !ActiveJoin && !SeekActive) {
    const TExpEvalContext context = QueryEvalContext(*Query);
    for (TExpToken* bound : fWhereSeekLows) EvaluateExpToken(*bound, context);
    for (TExpToken* bound : fWhereSeekHighs)
      if (!fWhereSeekEquality) EvaluateExpToken(*bound, context);
    // Records read whole are read in physical order, in which a change
    // finds its record again without a search of the index.
    if (SeekKeyRange(fWhereSeekSlot, fWhereSeekColumn->FieldNumber, fWhereSeekLows, fWhereSeekHighs) && !fKeyRows)
      Cursor->SetActiveIndex(TDataCursor::kPhysicalOrder);
  }
  if (SeekActive) {
    SeekPosition = fromEnd ? SeekRecords.size() + 1 : 0;
  } else {
    // A seek leaves its index active.
    Cursor->SetActiveIndex(TDataCursor::kPhysicalOrder);
    if (fromEnd)
      Cursor->SetToEnd();
    else
      Cursor->SetToBegin();
  }
  if (!StepMatching(fromEnd)) {
    if (!Joins.empty() && this != Query->FirstSourceTable()) EvaluateJoins(fromEnd, true);
    return false;
  }
  if (Joins.empty()) return true;
  for (;;) {
    if (EvaluateJoins(fromEnd, true)) return true;
    if (!StepMatching(fromEnd)) return false;
  }
}

bool TSourceTable::First() { return Enter(false); }

bool TSourceTable::Last() { return Enter(true); }

bool TSourceTable::Resume() {
  for (;;) {
    if (!NextMatching()) return false;
    if (EvaluateJoins(false, false)) return true;
  }
}

bool TSourceTable::StepJoins(int position, bool backward) {
  if (position < 0) return false;
  TJoin& join = *Joins[static_cast<std::size_t>(position)];
  if (join.ToTable->HasRow && join.ToTable->Step(backward)) return true;
  if (!StepJoins(position - 1, backward)) return false;
  return join.Evaluate(backward);
}

bool TSourceTable::Step(bool backward) {
  if (Joins.empty()) return StepMatching(backward);
  if (StepJoins(static_cast<int>(Joins.size()) - 1, backward)) return true;
  for (;;) {
    if (!StepMatching(backward)) return false;
    if (EvaluateJoins(backward, false)) return true;
  }
}

bool TSourceTable::Next() { return Joins.empty() ? StepMatching(false) : Step(false); }

bool TSourceTable::Prior() { return Joins.empty() ? StepMatching(true) : Step(true); }
