#include "tableengine/sql/SourceTable.h"

#include <algorithm>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/Join.h"
#include "tableengine/sql/QueryEvaluation.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/ExpTokenTree.h"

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
    cursor->SetActiveIndex(TDataCursor::kPhysicalOrder);
    cursor->SetToBegin();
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

bool TSourceTable::ReadNext() {
  if (SeekActive) {
    if (SeekPosition >= SeekRecords.size()) {
      SeekPosition = SeekRecords.size() + 1;
      AtEnd = true;
      return false;
    }
    Cursor->SetToPhysicalRecord(SeekRecords[SeekPosition++]);
    return Cursor->GetCurrentRecord(RecordBuffer.data(), false) == 0;
  }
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
    Cursor->SetToPhysicalRecord(SeekRecords[SeekPosition - 1]);
    return Cursor->GetCurrentRecord(RecordBuffer.data(), false) == 0;
  }
  if (Cursor->GetPriorRecord(RecordBuffer.data()) == 8705) {
    AtBeginning = true;
    return false;
  }
  return true;
}

bool TSourceTable::AcceptRecord() {
  if (RecordBuffer.empty() || RecordBuffer[0] == 1) return false;
  if (ActiveJoin && ActiveJoin->Condition && !EvaluateQueryCondition(*Query, *ActiveJoin->Condition)) return false;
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
  if (SeekActive)
    SeekPosition = fromEnd ? SeekRecords.size() + 1 : 0;
  else if (fromEnd)
    Cursor->SetToEnd();
  else
    Cursor->SetToBegin();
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

bool TSourceTable::Next() { return Step(false); }

bool TSourceTable::Prior() { return Step(true); }
