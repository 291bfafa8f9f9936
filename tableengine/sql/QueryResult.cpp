// SELECT preparation and the result sets: live results on the base table's
// cursor, canned results in a temporary table in memory files or, when
// large, in the session's private folder.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/QueryEvaluation.h"
#include "tableengine/sql/QueryRows.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/ExpressionVerifier.h"

namespace {

// 8 << 20 is 8,388,608 bytes. The limit holds for the whole process and is atomic, because
// statements on other threads may read it while it is being set.
std::atomic<std::int64_t> gMemoryResultLimit{std::int64_t(8) << 20};

// The in-memory folder of the temporary result tables. It lies below the
// in-memory database's folder, so that the database lists none of them.
constexpr const char* kMemoryResultFolder = "qvt-results/";

// A name no other table of the folder has and nobody can guess in advance;
// the files are then created exclusively.
std::string NewResultTableName(const TDataDirectory& directory) {
  // Each thread has its own generator, so no lock is needed. The name takes 9 letters, 16 hex
  // digits and the terminator, 26 of the 32 bytes, and is drawn again while a table of that name
  // exists.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  for (;;) {
    char name[32];
    std::snprintf(name, sizeof name, "qvtresult%016llx", static_cast<unsigned long long>(generator()));
    if (!directory.TableExists(name, true)) return name;
  }
}

// The folder (relative ones taken from the database's folder) is the
// database's folder itself, compared by name after "." and ".." are resolved.
bool IsOwnFolder(const TDataDirectory& own, const std::string& folder) {
  // A database in memory has no folder on disk to compare with.
  if (own.IsMemory()) return false;
  namespace fs = std::filesystem;
  const auto normal = [](const fs::path& path) {
    // Joining an empty part adds a closing separator, so that "data" and "data/" come out alike
    // before the slashes are stripped. The size test keeps the root "/" from becoming empty. The
    // work is purely on text: links in the file system are not followed.
    std::string text = (path / "").lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
  };
  std::error_code error;
  const fs::path base = fs::absolute(fs::path(own.Folder()), error);
  if (error) return false;
  const fs::path named(folder);
  // With the base /db/main, the folder "../main/" becomes /db/main/../main, then /db/main, and
  // matches. A different letter case does not.
  return normal(named.is_absolute() ? named : base / named) == normal(base);
}

}  // namespace

// ---- databases named in the statement

void SplitReferenceFolder(const std::string& reference, std::string& folder, std::string& name) {
  // The delimiter stays with the folder: "sales:orders" gives "sales:" and "orders", and
  // "a/b/orders" gives "a/b/" and "orders". A reference without a delimiter leaves the folder
  // empty, which the callers take to mean the query's own database.
  const std::size_t cut = reference.find_last_of("/\\:");
  folder = cut == std::string::npos ? std::string() : reference.substr(0, cut + 1);
  name = cut == std::string::npos ? reference : reference.substr(cut + 1);
}

// Tries in turn an empty folder, the in-memory database, a database name known to the session and
// the query's own folder; any other location is an error. The directory returned has been opened
// for the caller, who must give it back with CloseDataDirectory.
TDataDirectory* TDataQuery::OpenReferencedDatabase(const std::string& what, const std::string& reference,
                                                   const std::string& folder, bool keepTablesOpen) {
  TDataSession* session = GetSession();
  TDataDirectory* own = GetDirectory();
  const auto openOwn = [&] {
    return own->IsMemory() ? session->OpenDataDirectory("Memory", std::string(), false, keepTablesOpen)
                           : session->OpenDataDirectory(own->DatabaseName(), own->Folder(), false, keepTablesOpen);
  };
  std::string path = folder;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (TrimText(path).empty()) return openOwn();
  if (IsMemoryDatabaseName(path)) return session->OpenDataDirectory("Memory", std::string(), false, keepTablesOpen);
  const std::string name = RemoveTrailingPathDelimiters(path);
  // Only a plain name is looked up among the session's databases. Paths, "." and ".." fall through
  // to the folder comparison below.
  if (!name.empty() && name.front() != '/' && !IsPathName(name) && name != "." && name != "..")
    if (TDataDirectory* named = session->FindDataDirectoryByName(name))
      return session->OpenDataDirectory(named->DatabaseName(), named->Folder(), true, keepTablesOpen);
  if (IsOwnFolder(*own, path)) return openOwn();
  RaiseExecutionError("The " + what + " " + reference + " lies outside the database folder");
}

// Reduces a reference to its bare table name, provided that its folder leads to `database`. The
// folder is opened only to compare the directory objects, and that comparison is made before the
// close, after which the pointer should not be used.
std::string TDataQuery::TableNameIn(TDataDirectory& database, const std::string& reference) {
  std::string folder, name;
  SplitReferenceFolder(reference, folder, name);
  if (folder.empty()) return name;
  TDataDirectory* named = OpenReferencedDatabase("table", reference, folder, false);
  const bool same = named == &database;
  GetSession()->CloseDataDirectory(named);
  if (!same) RaiseExecutionError("The table " + reference + " lies in another database");
  return name;
}

// ---- preparation

void TDataQuery::OpenSourceTables() {
  for (std::size_t i = 0; i < SourceTables.size(); ++i) {
    TSourceTable& table = *SourceTables[i];
    // Levels start at 1 in FROM order. AttachJoinClauses compares them to see whether a JOIN
    // condition looks ahead, so they must be set before planning.
    table.Level = static_cast<std::uint16_t>(i + 1);
    table.OpenCursor(RequestLive);
    table.AllocRecordBuffer();
  }
  if (!LocaleGiven && !SourceTables.empty()) Locale = FirstSourceTable()->Cursor->GetLocale();
}

// Source tables come first, then sub-queries and set members, and the query itself last:
// CheckResultColumns compares its columns with those of the members, whose types and counts must
// be settled by then.
void TDataQuery::Prepare() {
  OpenSourceTables();
  for (auto& child : ChildQueries) child->Prepare();
  for (auto& member : SetQueries) member->Prepare();
  switch (Kind) {
    case skSelect: PrepareSelect(); break;
    case skInsert: PrepareInsert(); break;
    case skUpdate: PrepareUpdate(); break;
    case skDelete: PrepareDelete(); break;
    default: PrepareDefinitionStatement(); break;
  }
}

// The order matters. CheckResultColumns settles types, numbers and aggregate flags, which
// grouping, ORDER BY and the test for a live result then read; the result table can be created
// only after all of them.
void TDataQuery::PrepareSelect() {
  // The identity query reads no rows, so one computed integer column replaces the column list, and
  // the planning and the live test are skipped.
  if (SelectIdentity) {
    auto column = std::make_unique<TResultField>(this);
    column->OutputName = "Identity";
    column->FieldNumber = 1;
    column->DataType = dtInteger;
    column->Size = 4;
    column->Calculated = true;
    ResultFields.clear();
    ResultFields.push_back(std::move(column));
    OpenTargetCursor();
    CreateResultTable();
    return;
  }
  if (Distinct && HasGroupBy) Distinct = false;
  CheckResultColumns();
  Grouped = HasGroupBy;
  if (!Grouped) {
    if (HavingCondition)
      Statement->Verifier().RaiseTokenError(*HavingCondition,
                                            "A GROUP BY clause must exist in order to use the HAVING clause");
    // SELECT COUNT(*) without GROUP BY treats all rows as one group. SingleGroup also keeps
    // CheckGroupBy from being called when there are no GROUP BY items.
    if (IsSingleGroup()) Grouped = SingleGroup = true;
  }
  // Only membership counts in an IN sub-query's result: its order is not made.
  if (Nesting == qnInSubQuery) OrderByFields.clear();
  // Must run before FindOrderByIndex, which uses ColumnNumber - 1 as an index into ResultFields
  // and so needs the numbers resolved to 1 or more.
  if (!OrderByFields.empty()) CheckOrderBy();
  FindOrderByIndex();
  if (CanBeLive()) {
    PlanJoins();
    // The result cursor is the source table's own. ResultIsBaseTable tells CloseResult to leave it
    // alone instead of deleting it.
    ResultIsLive = ResultIsBaseTable = true;
    SetLiveFieldDefinitions();
    TSourceTable& first = *FirstSourceTable();
    ResultCursor = first.Cursor;
    return;
  }
  PlanJoins();
  if (HavingCondition) {
    Statement->VerifyCondition(this, HavingCondition);
    BindHavingAggregates();
  }
  if (Grouped && !SingleGroup)
    CheckGroupBy();
  else if (Distinct)
    CheckDistinct();
  // Only the outermost SELECT gets a result table. Sub-queries and members of set operations keep
  // their rows in memory, where the enclosing query reads them.
  if (Nesting == qnStatement && SetOperation == soNone) {
    OpenTargetCursor();
    CreateResultTable();
  }
}

void TDataQuery::SetLiveFieldDefinitions() {
  TDataCursor& cursor = *FirstSourceTable()->Cursor;
  // When the columns are all the table's fields, in the table's order and under their own names,
  // the cursor can be used as it is and no field list is set.
  bool same = ResultFields.size() == cursor.GetFieldCount();
  for (std::size_t i = 0; same && i < ResultFields.size(); ++i)
    same = ResultFields[i]->SourceFieldNumber == i + 1 && ResultFields[i]->OutputName == cursor.GetFieldDesc(
                                                                                         static_cast<int>(i + 1)).Name();
  if (same) return;
  std::vector<TFieldDescriptor> fields;
  std::vector<const TExpToken*> expressions;
  for (const auto& column : ResultFields) {
    // 0xFFFF and 0xFFFE are not positions in the table; they are passed on as -1 and -2. Such
    // columns keep the field number of their descriptor below, while ordinary ones take their
    // place in the result.
    const TFieldDescriptor* source = cursor.GetTableFieldDesc(
        column->SourceFieldNumber == 0xFFFF ? -1 : column->SourceFieldNumber == 0xFFFE ? -2 : column->SourceFieldNumber);
    if (!source) RaiseExecutionError("Column " + column->SourceColumn + " is not resolved");
    TFieldDescriptor field = *source;
    field.SetName(column->OutputName.substr(0, 60));
    if (column->SourceFieldNumber < 0xFFFE) field.SetFieldNumber(column->FieldNumber);
    fields.push_back(field);
    expressions.push_back(nullptr);
  }
  cursor.SetComputedFieldDescriptors(fields, expressions);
}

std::int64_t TDataQuery::MemoryResultLimit() { return gMemoryResultLimit.load(); }

void TDataQuery::SetMemoryResultLimit(std::int64_t bytes) { gMemoryResultLimit.store(bytes); }

// Chooses where the rows go: a named INTO table, a temporary table in memory or, with `onDisk`,
// one in the private folder. It leaves ResultDatabase and ResultCursor set, and CloseResult
// releases both.
void TDataQuery::OpenTargetCursor(bool onDisk) {
  TDataSession* session = GetSession();
  std::string table = TableName;
  bool temporary = false;
  ResultInMemory = false;
  if (table.empty()) {
    if (onDisk) {
      const std::string folder = session->GetPrivateDirectory();
      ResultDatabase = session->OpenDataDirectory(folder, folder, false, false);
    } else {
      ResultDatabase = session->OpenDataDirectory("Memory", kMemoryResultFolder, false, false);
      ResultInMemory = true;
    }
    table = NewResultTableName(*ResultDatabase);
    temporary = true;
  } else {
    std::string folder;
    SplitReferenceFolder(TableName, folder, table);
    ResultDatabase = OpenReferencedDatabase(Kind == skSelect ? "INTO table" : "table", TableName, folder, false);
  }
  ResultCursor = new TDataCursor(ResultDatabase);
  ResultCursor->SetTableName(table);
  ResultCursor->SetDisplayName("query (" + ResultCursor->GetTableName() + ")");
  ResultCursor->Temporary = temporary;
  // A filled ResultTableName marks the table as temporary: CloseResult deletes a table only when
  // this name is set, so an INTO table survives.
  if (temporary) ResultTableName = ResultCursor->GetTableName();
}

// Builds the table's fields from the visible result columns and opens the cursor on the new table.
// It needs the cursor made by OpenTargetCursor.
void TDataQuery::CreateResultTable() {
  std::vector<TFieldDescriptor> fields;
  std::uint32_t blobBlockSize = 512;
  for (const auto& table : SourceTables)
    if (table->Cursor) blobBlockSize = std::max(blobBlockSize, table->Cursor->GetBlobBlockSize());
  for (const auto& column : ResultFields) {
    if (column->HiddenAggregate) continue;
    TFieldDescriptor field;
    const TFieldDescriptor* source = nullptr;
    // Only a plain column of an open table can copy that table's descriptor. Numbers 0 and from
    // 0xFFFE up stand for no ordinary field, so such columns are described by their computed type
    // instead.
    if (!column->Calculated && column->AggregateKind == 0 && column->SourceTable && column->SourceTable->Cursor &&
        column->SourceFieldNumber != 0 && column->SourceFieldNumber < 0xFFFE)
      source = column->SourceTable->Cursor->GetTableFieldDesc(column->SourceFieldNumber);
    if (source) {
      field = *source;
      if (field.SubType() == stAutoInc) field.SetSubType(0);
    } else {
      field.SetDataType(column->DataType);
      field.SetSubType(column->SubType == stAutoInc ? 0 : column->SubType);
      // The size of a string column counts one byte more than its length, so 21 becomes a length
      // of 20. The lower bound keeps the length from reaching 0.
      if (column->DataType == dtString)
        field.SetLength(static_cast<std::uint16_t>(std::max(1, column->Size - 1)));
      else if (column->DataType == dtBCD)
        field.SetLength(column->Scale);
      else if (column->DataType == dtBytes || column->DataType == dtVarBytes)
        field.SetLength(static_cast<std::uint16_t>(column->Size));
      field.SetScale(column->Scale);
    }
    field.SetFieldNumber(column->FieldNumber);
    field.SetName(column->OutputName.substr(0, 60));
    // Constraints and defaults of the source field are dropped, because a result row need not meet
    // them: an outer join, for instance, puts NULL into a field that was required.
    field.SetRequired(false);
    field.SetCharCase(0);
    field.SetCompression(0);
    field.SetDefaultValue({});
    field.SetMinValue({});
    field.SetMaxValue({});
    field.SetCalculated(false);
    field.SetDescription({});
    fields.push_back(field);
  }
  TIndexDescriptors indexes{};
  TNewTableValues values;
  values.Locale = Locale;
  values.UserMajorVersion = UserMajorVersionGiven ? UserMajorVersion : 1;
  values.UserMinorVersion = UserMinorVersionGiven ? UserMinorVersion : 0;
  values.BlobBlockSize = BlobBlockSizeGiven ? BlobBlockSize : blobBlockSize;
  values.Description = DescriptionGiven ? Description : std::string();
  values.Encrypted = Encrypted;
  values.Password = Password;
  // A named INTO table replaces an existing one. A temporary table must be new, as its name was
  // chosen to be unused.
  values.Overwrite = !ResultCursor->Temporary;
  TDataSession* session = GetSession();
  // The password is lent to the session only if it is not there yet, and is taken back on both the
  // normal and the failing path. One that the session already held stays.
  const bool addedPassword = Encrypted && !Password.empty() && !session->HasPassword(Password);
  if (addedPassword) session->AddPassword(Password);
  try {
    ResultCursor->Exclusive = true;
    ResultCursor->NoTriggers = true;
    ResultCursor->CreateTable(indexes, 0, fields, values);
    ResultCursor->OpenCursor();
  } catch (...) {
    if (addedPassword) session->RemovePassword(Password);
    throw;
  }
  if (addedPassword) session->RemovePassword(Password);
}

// Each pointer is cleared before its object is closed, so a repeated call finds nothing left to
// do. The directory is closed last because the cursor works on it.
void TDataQuery::CloseResult() {
  if (ResultCursor) {
    TDataCursor* cursor = ResultCursor;
    ResultCursor = nullptr;
    if (LiveFilter && ResultIsBaseTable && cursor->IsOpen()) {
      try {
        cursor->DropFilter(LiveFilter);
      } catch (...) {
        // The base cursor is freed with its source table anyway.
      }
    }
    LiveFilter = nullptr;
    if (!ResultIsBaseTable) {
      const bool temporary = !ResultTableName.empty();
      try {
        cursor->CloseCursor(temporary);
        if (temporary) cursor->DeleteTable();
      } catch (...) {
        // Freeing goes on: a temporary table left behind stays in the private folder.
      }
      delete cursor;
    }
    ResultTableName.clear();
  }
  if (ResultDatabase) {
    TDataDirectory* database = ResultDatabase;
    ResultDatabase = nullptr;
    database->Session()->CloseDataDirectory(database);
  }
}

// ---- execution

bool TDataQuery::Execute(TDataCursor*& resultCursor) {
  resultCursor = nullptr;
  const auto started = std::chrono::steady_clock::now();
  bool completed = true;
  switch (Kind) {
    case skSelect:
      completed = ExecuteSelect(true);
      // A stopped query without grouping still hands out the rows it has; a stopped grouped one
      // gives no cursor, since its groups are incomplete.
      if (completed || !Grouped) resultCursor = ResultCursor;
      break;
    case skInsert:
      completed = ChildQueries.empty() || ChildQueries.front()->Nesting != qnInsertSource ? ExecuteInsertValues()
                                                                                          : ExecuteInsertSelect();
      break;
    case skUpdate:
    case skDelete:
      // The sub-queries are run to the end before the first row is changed, so their results do
      // not depend on the changes. If one stops, nothing is updated or deleted.
      for (auto& child : ChildQueries)
        if (completed && !child->ExecuteSelect(false)) completed = false;
      if (completed) completed = Kind == skUpdate ? ExecuteUpdate() : ExecuteDelete();
      break;
    default: ExecuteDefinitionStatement(); break;
  }
  ExecutionTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return completed;
}

// Runs sub-queries and set members before the query itself, and passes a stop in one of them up at
// once. With `writeResult` false the rows stay in Rows for the enclosing query.
bool TDataQuery::ExecuteSelect(bool writeResult) {
  const bool main = writeResult && Nesting == qnStatement && SetOperation == soNone;
  for (auto& child : ChildQueries)
    if (!child->ExecuteSelect(false)) return false;
  for (auto& member : SetQueries)
    if (!member->ExecuteSelect(false)) return false;
  if (ResultIsLive) {
    PrepareExecution(false);
    TDataCursor& cursor = *ResultCursor;
    // A filter from an earlier execution is replaced, as it must not pile up on the cursor when
    // the statement runs again.
    if (LiveFilter) cursor.DropFilter(LiveFilter);
    LiveFilter = nullptr;
    if (RowCondition || ScanCondition) {
      TSourceTable* table = FirstSourceTable();
      LiveFilter = cursor.AddFilter(
          this, {}, nullptr,
          [table](void* owner, std::uint16_t length, const std::uint8_t* record, std::uint32_t) {
            auto& query = *static_cast<TDataQuery*>(owner);
            // The condition tokens read the current row from the table's buffer, so the record
            // under test is copied there first. The buffer grows when needed and does not shrink.
            if (table->RecordBuffer.size() < length) table->RecordBuffer.resize(length);
            std::memcpy(table->RecordBuffer.data(), record, length);
            table->HasRow = true;
            return query.RowCombinationHolds();
          },
          false, false, false, false, false);
      cursor.ActivateFilter(LiveFilter);
    }
    cursor.SetActiveIndex(OrderByIndexFound ? OrderByIndex : 0);
    cursor.SetToBegin();
    RowsAffected = cursor.GetRecordCount();
    Executed = true;
    return true;
  }
  PrepareExecution(true);
  // Emptied before the rows are made: a failed execution leaves no rows of
  // an earlier one behind either.
  if (main) ResultCursor->EmptyTable();
  Rows = std::make_unique<TQueryRows>();
  bool completed = true;
  if (SelectIdentity)
    GenerateIdentityRow();
  else
    completed = GenerateRows();
  // Rows of a stopped query are neither merged with the set members nor sorted.
  if (completed) {
    MergeSetOperations();
    SortAndLimitRows();
  } else if (Grouped) {
    // Unfinished groups would show sums as averages: nothing is handed out.
    Rows->Rows.clear();
  }
  Rows->Stopped = !completed;
  // The values become a set of keys, so that an IN test is a lookup and not a scan. NULL equals no
  // value and therefore gets no key.
  if (Nesting == qnInSubQuery) {
    Rows->Members.clear();
    for (const TQueryRow& row : Rows->Rows) {
      if (row.Values.empty() || row.Values[0].Null) continue;
      std::string key;
      AppendValueKey(key, row.Values[0]);
      Rows->Members.insert(key);
    }
  }
  if (main) {
    WriteResultRows();
    Rows.reset();
  } else {
    RowsAffected = static_cast<std::int32_t>(Rows->Rows.size());
  }
  Executed = true;
  return completed;
}

// Estimates the size of the table before it is written: 1,000 rows of a 200-byte record count as
// 200,000 bytes, plus the contents of visible BLOB columns, which lie outside the record.
std::int64_t TDataQuery::ResultBytes(std::uint32_t recordSize) const {
  std::int64_t bytes = 0;
  const std::size_t visible = VisibleColumnCount();
  for (const TQueryRow& row : Rows->Rows) {
    bytes += recordSize;
    for (std::size_t i = 0; i < visible && i < row.Values.size(); ++i)
      if (ResultFields[i]->DataType == dtBlob) bytes += static_cast<std::int64_t>(row.Values[i].Bytes.size());
  }
  return bytes;
}

// Moves the result to the private folder. The members are parked in locals first, so that
// OpenTargetCursor and, on failure, CloseResult touch only the new table. After a success
// ResultInMemory stays false, and later executions keep using the table on disk.
void TDataQuery::SpillResultTable() {
  TDataCursor* memory = ResultCursor;
  TDataDirectory* memoryDatabase = ResultDatabase;
  const std::string memoryName = ResultTableName;
  ResultCursor = nullptr;
  ResultDatabase = nullptr;
  ResultTableName.clear();
  try {
    OpenTargetCursor(true);
    CreateResultTable();
  } catch (...) {
    // The statement keeps its table in memory files for a later execution.
    CloseResult();
    ResultCursor = memory;
    ResultDatabase = memoryDatabase;
    ResultTableName = memoryName;
    ResultInMemory = true;
    throw;
  }
  try {
    memory->CloseCursor(true);
    memory->DeleteTable();
  } catch (...) {
    // Memory files left behind go with the process.
  }
  delete memory;
  memoryDatabase->Session()->CloseDataDirectory(memoryDatabase);
}

void TDataQuery::WriteResultRows() {
  // The size is checked while the rows are still in Rows, so no table data has to be copied when
  // the result moves to disk.
  if (ResultInMemory && ResultBytes(ResultCursor->GetRecordSize()) > MemoryResultLimit()) SpillResultTable();
  // Taken only now, because SpillResultTable replaces ResultCursor and deletes the old one.
  TDataCursor& cursor = *ResultCursor;
  cursor.EmptyTable();
  try {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    const std::size_t visible = VisibleColumnCount();
    for (const TQueryRow& row : Rows->Rows) {
      cursor.InitRecord(record.data());
      // Hidden aggregate columns stand after the visible ones, so the first `visible` values line
      // up with the table's fields, which count from 1.
      for (std::size_t i = 0; i < visible; ++i)
        StoreQueryValue(cursor, static_cast<int>(i + 1), record.data(), row.Values[i]);
      cursor.AppendRecord(record.data(), false);
    }
  } catch (...) {
    // A failed fill hands out no part of the result.
    try {
      cursor.FreeAllBlobs(true);
      cursor.EmptyTable();
    } catch (...) {
    }
    throw;
  }
  cursor.SetActiveIndex(0);
  cursor.SetToBegin();
  RowsAffected = cursor.GetRecordCount();
}
