#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tableengine/storage/StagedFiles.h"

class TBackupFile;
struct TBackupEntryHead;

// Restores the listed tables of a backup file into one folder. Each file is
// written under a temporary name in the folder first; only when every entry
// was read whole are they renamed into place, so that a failed or truncated
// restore leaves the old table files as they were. A table's files are named
// after the plain base name of the data file name its entry stores, in the
// folder only, spelled as the folder's files of that name in any case; the
// stored index and BLOB names must be that table's own, and anything else is
// refused with 12036.
class TTableRestore {
public:
  // folder: with or without a trailing delimiter.
  TTableRestore(TBackupFile& backup, const std::string& folder, bool inMemory);
  TTableRestore(const TTableRestore&) = delete;
  TTableRestore& operator=(const TTableRestore&) = delete;

  // Reads the entryCount entries after the backup's head, restores those
  // whose table the list names (names with or without path and data
  // extension, any case) and skips the others. Raises on any failure after
  // removing its temporary files; the existing files are then untouched.
  void Run(std::int32_t entryCount, const std::vector<std::string>& tableList);

private:
  void RestoreEntry(const std::string& listedName, const TBackupEntryHead& head);
  // Creates a temporary file in the folder for the final path (a file of the
  // folder) and reads the next stream, of size file bytes, into it.
  void StageFile(const std::string& tableName, const std::string& kind, const std::string& path, std::int64_t size);

  TBackupFile& fBackup;
  TStagedFiles fStaged;  // deletes what a failed run left
};
