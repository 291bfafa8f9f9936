// Table optimisation and copying: a new table of the same definition is
// filled record by record and then takes the old one's place (optimisation)
// or stays where it was written (copying).

#include <cstring>
#include <memory>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/ProgressReporter.h"
#include "tableengine/cursor/TableFileReplacement.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/WorkFilesLock.h"

namespace {

// The table's definition as CreateTable takes it.
struct TCopiedDefinition {
  TIndexDescriptors Indexes{};
  int SecondaryCount = 0;
  std::vector<TFieldDescriptor> Fields;
  TNewTableValues Values;
};

TCopiedDefinition CopyDefinition(TDataCursor& cursor) {
  TCopiedDefinition definition;
  for (int i = 1; i <= cursor.GetFieldCount(); ++i) definition.Fields.push_back(cursor.GetFieldDesc(i));
  definition.SecondaryCount = cursor.GetSecondaryIndexCount();
  for (int slot = 0; slot <= definition.SecondaryCount; ++slot)
    definition.Indexes[static_cast<std::size_t>(slot)] = cursor.GetIndexDescriptor(slot);
  definition.Indexes[TDataCursor::kTextIndexSlot] = cursor.GetIndexDescriptor(TDataCursor::kTextIndexSlot);
  definition.Values = cursor.DefinitionValues();
  return definition;
}

// A work cursor on a new table of the definition, open for appending
// records with their identities kept. A work table of a name of its own
// is created file by file exclusively; a copy replaces a table of its name.
std::unique_ptr<TDataCursor> CreateWorkTable(TDataDirectory* database, const std::string& name,
                                             const std::string& displayName, TCopiedDefinition definition,
                                             bool workName) {
  auto work = std::make_unique<TDataCursor>(database);
  work->SetTableName(name);
  work->SetDisplayName(displayName);
  work->Exclusive = true;
  definition.Values.Overwrite = !workName;
  definition.Values.CreateNew = workName;
  work->CreateTable(definition.Indexes, definition.SecondaryCount, definition.Fields, definition.Values);
  work->KeepRecordIDs = true;
  work->NoTriggers = true;
  work->OpenCursor();
  work->SetActiveIndex(TDataCursor::kPhysicalOrder);
  return work;
}

// Appends every record the source shows from its first, in its order,
// reporting 100 after the last unless already reported; the number appended.
std::int32_t CopyRecords(TDataCursor& source, TDataCursor& work, TProgressReporter& progress) {
  std::vector<std::uint8_t> record = source.NewRecordBuffer();
  const std::int32_t total = source.GetRecordCount();
  std::int32_t written = 0;
  std::vector<std::uint8_t> copy(record.size());
  source.SetToBegin();
  while (source.GetNextRecord(record.data()) == 0) {
    copy = record;
    // Each value gets a chain of its own in the new BLOB file; the post
    // indexes a memo's words with it.
    for (int f = 1; f <= source.GetFieldCount(); ++f) {
      const TFieldDescriptor& field = source.GetFieldDesc(f);
      if (field.DataType() == dtBlob && record[field.Offset()] != 0)
        work.CopyBlobFrom(source, field.FieldNumber(), record.data(), field.FieldNumber(), copy.data());
    }
    try {
      work.AppendRecord(copy.data(), false, false, true, false, false);
    } catch (...) {
      work.FreeAllBlobs(false);
      throw;
    }
    progress.Item(++written, total);
  }
  progress.Finish();
  work.SetLastAutoIncValue(source.GetLastAutoIncValue());
  work.SetLastRecordID(source.GetLastRecordID());
  return written;
}

void DeleteQuietly(TDataDirectory* database, const std::string& table) {
  try {
    database->DeleteTable(table);
  } catch (...) {
  }
}

}  // namespace

TNewTableValues TDataCursor::DefinitionValues() {
  TNewTableValues values;
  values.Locale = GetLocale();
  values.UserMajorVersion = GetUserMajorVersion();
  values.UserMinorVersion = GetUserMinorVersion();
  std::vector<std::string> words;
  const TLocaleStringList& stopWords = GetStopWords();
  for (int i = 0; i < stopWords.Count(); ++i) words.push_back(stopWords.Strings(i));
  values.StopWords = words;
  values.SpaceChars = GetSpaceChars();
  values.IncludeChars = GetIncludeChars();
  values.LastAutoInc = GetLastAutoIncValue();
  values.BlobBlockSize = GetBlobBlockSize();
  values.IndexPageSize = GetIndexPageSize();
  values.Description = GetDescription();
  values.Encrypted = IsEncrypted();
  values.Password = GetPassword();
  return values;
}

void TDataCursor::CopyBlobFrom(TDataCursor& source, int sourceField, const std::uint8_t* sourceRecord, int field,
                              std::uint8_t* record) {
  const TFieldDescriptor* to = GetTableFieldDesc(field);
  if (!to || to->DataType() != dtBlob) RaiseError(9985, std::to_string(field));
  std::memset(record + to->Offset(), 0, 9);
  std::vector<std::uint8_t> from(sourceRecord, sourceRecord + source.GetRecordSize());
  const std::uint32_t length = source.OpenBlob(sourceField, from.data(), true, kBlobRead, true);
  std::vector<std::uint8_t> bytes(length);
  source.ReadBlobData(sourceField, from.data(), length, bytes.data(), 0, true);
  source.FreeBlob(sourceField, from.data(), true);
  if (length == 0) return;
  OpenBlob(field, record, true, kBlobReadWrite, true);
  WriteBlobData(field, record, length, bytes.data(), 0, true);
}

std::int32_t TDataCursor::OptimizeTable(const std::string& indexName, bool noBackup) {
  CommitBeforeDefinitionChange();
  CheckClosed();
  CheckExclusive();
  CheckNotReadOnly();
  OpenCursor();
  TProgressReporter progress(GetProgressStep(), [this](std::uint16_t p) { DoProgress(p); });
  const TWorkFilesLock workLock(fDatabase->Locks());
  const std::string workName = TDataTable::TableNameOf(fDatabase->GetUniqueTableName(), *fDatabase->Engine());
  std::int32_t written = 0;
  bool workMade = false;
  try {
    SetIndexName(indexName);
    std::unique_ptr<TDataCursor> work =
        CreateWorkTable(fDatabase, workName, GetDisplayName(), CopyDefinition(*this), true);
    workMade = true;
    try {
      written = CopyRecords(*this, *work, progress);
      work->FlushOSBuffers();
      work->CloseCursor();
    } catch (...) {
      work->CloseCursor(true);
      throw;
    }
    work.reset();
    CloseCursor(true);
    ReplaceTableFiles(fDatabase, fTableName, workName, !noBackup);
  } catch (...) {
    if (fOpen) CloseCursor(true);
    // Files found under the work name were never the optimisation's.
    if (workMade) DeleteQuietly(fDatabase, workName);
    throw;
  }
  progress.Finish();
  return written;
}

void TDataCursor::CopyTable(const std::string& destination, const std::string& tableName) {
  CommitBeforeDefinitionChange();
  if (!fOpen) RaiseError(11010);
  std::string folder = destination;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  TDataDirectory* target = fDatabase;
  // The in-memory database is opened by its name, any other as a folder.
  if (IsMemoryDatabaseName(folder)) {
    if (!fDatabase->IsMemory()) target = GetSession()->OpenDataDirectory("Memory", std::string(), false, false);
  } else if (!folder.empty() && folder != GetDirectoryName()) {
    target = GetSession()->OpenDataDirectory(folder, folder, false, false);
  }
  struct TCloseTarget {
    TDataDirectory* database;
    TDataDirectory* own;
    ~TCloseTarget() {
      if (database != own) database->Session()->CloseDataDirectory(database);
    }
  } closeTarget{target, fDatabase};
  std::unique_ptr<TDataCursor> work =
      CreateWorkTable(target, tableName, GetDisplayName(), CopyDefinition(*this), false);
  TProgressReporter progress(GetProgressStep(), [this](std::uint16_t p) { DoProgress(p); });
  try {
    CopyRecords(*this, *work, progress);
    work->FlushOSBuffers();
    work->CloseCursor();
  } catch (...) {
    work->CloseCursor(true);
    throw;
  }
}

void TDataCursor::RenameToBackupFiles() {
  CheckClosed();
  fDatabase->RenameTable(fTableName, fDatabase, true, fTableName);
}

void TDataCursor::MoveTableFiles(TDataDirectory* target, const std::string& newName) {
  CheckClosed();
  fDatabase->RenameTable(fTableName, target, false, newName);
}
