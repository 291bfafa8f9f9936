#include "tableengine/storage/TableRestore.h"

#include <algorithm>

#include "tableengine/storage/BackupFile.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/WorkFilesLock.h"

namespace {

// The plain base name of a name stored in a backup file.
std::string PlainFileName(const std::string& stored) { return TrimText(FileNamePart(stored)); }

// The table name of a stored data file name; empty when the name is not a
// data file name or its table name is empty, only dots or holds control characters.
std::string StoredTableName(const TDataEngine& engine, const std::string& stored) {
  const std::string base = PlainFileName(stored);
  const std::string table = RemoveExtension(base, engine.TableDataExtension);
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

}  // namespace

TTableRestore::TTableRestore(TBackupFile& backup, const std::string& folder, bool inMemory)
    : fBackup(backup), fStaged(folder, inMemory, backup.Engine(), kWorkTablePrefix) {}

void TTableRestore::Run(std::int32_t entryCount, const std::vector<std::string>& tableList) {
  try {
    for (std::int32_t i = 0; i < entryCount; ++i) {
      const TBackupEntryHead head = fBackup.ReadEntryHead();
      const auto listed = std::find_if(tableList.begin(), tableList.end(), [&](const std::string& name) {
        return SameBackupTableName(*fBackup.Engine(), name, head.DataFileName);
      });
      if (listed == tableList.end())
        fBackup.SkipEntry(head);
      else
        RestoreEntry(BackupTableName(*fBackup.Engine(), *listed), head);
    }
    fStaged.Commit();
  } catch (...) {
    fStaged.Discard();
    throw;
  }
}

void TTableRestore::RestoreEntry(const std::string& listedName, const TBackupEntryHead& head) {
  const TDataEngine* engine = fBackup.Engine();
  // The files are named after the entry's own data file name, reduced to a
  // plain name in the folder; the index and BLOB names must be that table's
  // too, or one entry could replace the files of another table.
  const std::string table = StoredTableName(*engine, head.DataFileName);
  if (table.empty()) fBackup.RaiseInvalid();
  // The files replaced are the table's as the folder spells them, whatever
  // case the backup stores, so that no twin of another case arises.
  const std::vector<std::string> paths =
      TDataTable::TableFileNames(fStaged.Folder() + table,
                                 {engine->TableDataExtension, engine->TableIndexExtension, engine->TableBlobExtension},
                                 fStaged.InMemory());
  fBackup.Log("Starting restore of table " + listedName);
  StageFile(listedName, " (data) ", paths[0], head.DataSize);
  if (!IsTableFileName(fBackup.ReadText(), table, engine->TableIndexExtension)) fBackup.RaiseInvalid();
  StageFile(listedName, " (indexes) ", paths[1], fBackup.ReadSize());
  if (head.BlobFieldCount > 0) {
    if (!IsTableFileName(fBackup.ReadText(), table, engine->TableBlobExtension)) fBackup.RaiseInvalid();
    StageFile(listedName, " (BLOBs) ", paths[2], fBackup.ReadSize());
  }
  fBackup.Log("Restore of table " + listedName + " completed");
}

void TTableRestore::StageFile(const std::string& tableName, const std::string& kind, const std::string& path,
                              std::int64_t size) {
  TEngineFile file;
  file.SetEngine(fBackup.Engine());
  file.SetInMemory(fStaged.InMemory());
  file.SetFileName(fStaged.Stage(path));
  file.SetCreateNew(true);
  file.CreateFile();
  fBackup.RestoreFile(tableName, kind, file, size, path);
  file.Flush();
  file.Close();
}
