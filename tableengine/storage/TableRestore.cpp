#include "tableengine/storage/TableRestore.h"

#include <algorithm>

#include "tableengine/storage/BackupFile.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EnginePaths.h"

namespace {

// Extensions of the files a restore writes beside the tables: the new files
// until they move into place, and the old ones while they make room.
constexpr const char* kStagedExtension = ".rnew";
constexpr const char* kAsideExtension = ".rold";

// The plain base name of a name stored in a backup file.
std::string PlainFileName(const std::string& stored) { return TrimText(FileNamePart(stored)); }

// The table name of a stored data file name; empty when the name is not a
// data file name or its table name is empty, only dots or holds control characters.
std::string StoredTableName(const std::string& stored) {
  const std::string base = PlainFileName(stored);
  const std::string table = RemoveExtension(base, GetDataEngine()->TableDataExtension);
  if (table.size() == base.size()) return {};
  if (table.find_first_not_of('.') == std::string::npos) return {};
  if (std::any_of(table.begin(), table.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return {};
  return table;
}

// The stored name is the table's file of that extension.
bool IsTableFileName(const std::string& stored, const std::string& table, const std::string& extension) {
  return SameTextAscii(PlainFileName(stored), table + extension);
}

void RaiseIfFailed(std::int32_t result, const std::string& fileName) {
  if (result >= 0) return;
  TEngineErrorDetails details;
  details.TableName = fileName;
  GetDataEngine()->RaiseError(static_cast<std::uint16_t>(-result), details);
}

}  // namespace

TTableRestore::TTableRestore(TBackupFile& backup, const std::string& folder, bool inMemory)
    : fBackup(backup), fFolder(AddTrailingDelimiter(folder)), fInMemory(inMemory) {}

TTableRestore::~TTableRestore() { DeleteTempFiles(); }

void TTableRestore::Run(std::int32_t entryCount, const std::vector<std::string>& tableList) {
  try {
    for (std::int32_t i = 0; i < entryCount; ++i) {
      const TBackupEntryHead head = fBackup.ReadEntryHead();
      const auto listed = std::find_if(tableList.begin(), tableList.end(), [&](const std::string& name) {
        return SameBackupTableName(name, head.DataFileName);
      });
      if (listed == tableList.end())
        fBackup.SkipEntry(head);
      else
        RestoreEntry(BackupTableName(*listed), head);
    }
    Commit();
  } catch (...) {
    DeleteTempFiles();
    throw;
  }
}

void TTableRestore::RestoreEntry(const std::string& listedName, const TBackupEntryHead& head) {
  const TDataEngine* engine = GetDataEngine();
  // The files are named after the entry's own data file name, reduced to a
  // plain name in the folder; the index and BLOB names must be that table's
  // too, or one entry could replace the files of another table.
  const std::string table = StoredTableName(head.DataFileName);
  if (table.empty()) fBackup.RaiseInvalid();
  fBackup.Log("Starting restore of table " + listedName);
  StageFile(listedName, " (data) ", table + engine->TableDataExtension, head.DataSize);
  if (!IsTableFileName(fBackup.ReadText(), table, engine->TableIndexExtension)) fBackup.RaiseInvalid();
  StageFile(listedName, " (indexes) ", table + engine->TableIndexExtension, fBackup.ReadSize());
  if (head.BlobFieldCount > 0) {
    if (!IsTableFileName(fBackup.ReadText(), table, engine->TableBlobExtension)) fBackup.RaiseInvalid();
    StageFile(listedName, " (BLOBs) ", table + engine->TableBlobExtension, fBackup.ReadSize());
  }
  fBackup.Log("Restore of table " + listedName + " completed");
}

void TTableRestore::StageFile(const std::string& tableName, const std::string& kind, const std::string& finalName,
                              std::int64_t size) {
  TEngineFile file;
  file.SetInMemory(fInMemory);
  file.SetFileName(GetDataEngine()->MakeUniqueFileName(fFolder, kStagedExtension, fInMemory));
  file.CreateFile();
  fStaged.push_back({file.FileName(), fFolder + finalName});
  fBackup.RestoreFile(tableName, kind, file, size, fFolder + finalName);
  file.Flush();
  file.Close();
  // A later entry of the same table wins, as it would when written in place.
  const TStagedFile staged = fStaged.back();
  fStaged.pop_back();
  auto earlier = std::find_if(fStaged.begin(), fStaged.end(),
                              [&](const TStagedFile& f) { return SameTextAscii(f.FinalName, staged.FinalName); });
  if (earlier != fStaged.end()) {
    GetDataEngine()->DeleteFile(earlier->TempName, fInMemory);
    fStaged.erase(earlier);
  }
  fStaged.push_back(staged);
}

void TTableRestore::Commit() {
  TDataEngine* engine = GetDataEngine();
  struct TAside {
    std::string FinalName;
    std::string AsideName;
  };
  std::vector<TAside> asides;
  std::vector<std::string> placed;
  try {
    for (const TStagedFile& file : fStaged) {
      if (!engine->FileExists(file.FinalName, fInMemory)) continue;
      TAside aside{file.FinalName, engine->MakeUniqueFileName(fFolder, kAsideExtension, fInMemory)};
      RaiseIfFailed(engine->RenameFile(aside.FinalName, fInMemory, aside.AsideName), aside.FinalName);
      asides.push_back(aside);
    }
    for (TStagedFile& file : fStaged) {
      RaiseIfFailed(engine->RenameFile(file.TempName, fInMemory, file.FinalName), file.FinalName);
      placed.push_back(file.FinalName);
      file.TempName.clear();
    }
  } catch (...) {
    // Puts the old files back: the new ones go, the old ones return to their names.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) engine->DeleteFile(*it, fInMemory);
    for (auto it = asides.rbegin(); it != asides.rend(); ++it)
      engine->RenameFile(it->AsideName, fInMemory, it->FinalName);
    throw;
  }
  for (const TAside& aside : asides) engine->DeleteFile(aside.AsideName, fInMemory);
  fStaged.clear();
}

void TTableRestore::DeleteTempFiles() {
  for (const TStagedFile& file : fStaged)
    if (!file.TempName.empty()) GetDataEngine()->DeleteFile(file.TempName, fInMemory);
  fStaged.clear();
}
