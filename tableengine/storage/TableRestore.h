#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TBackupFile;
struct TBackupEntryHead;

// Restores the listed tables of a backup file into one folder. Each file is
// written under a temporary name in the folder first; only when every entry
// was read whole are they renamed into place, so that a failed or truncated
// restore leaves the old table files as they were. A table's files are named
// by the plain base name its entry stores, which must be the table's own data,
// index or BLOB file name; anything else is refused with 12036.
class TTableRestore {
public:
  // folder: with or without a trailing delimiter.
  TTableRestore(TBackupFile& backup, const std::string& folder, bool inMemory);
  // Deletes the temporary files a failed run left.
  ~TTableRestore();
  TTableRestore(const TTableRestore&) = delete;
  TTableRestore& operator=(const TTableRestore&) = delete;

  // Reads the entryCount entries after the backup's head, restores those
  // whose table the list names (names with or without path and data
  // extension, any case) and skips the others. Raises on any failure after
  // removing its temporary files; the existing files are then untouched.
  void Run(std::int32_t entryCount, const std::vector<std::string>& tableList);

private:
  struct TStagedFile {
    std::string TempName;
    std::string FinalName;
  };

  void RestoreEntry(const std::string& listedName, const TBackupEntryHead& head);
  // Creates a temporary file in the folder, reads the next stream into it and
  // records it for the final name, replacing an earlier one of that name.
  void StageFile(const std::string& tableName, const std::string& kind, const std::string& finalName,
                 std::int64_t size);
  // Moves every staged file into place; on failure puts the old files back.
  void Commit();
  void DeleteTempFiles();

  TBackupFile& fBackup;
  std::string fFolder;  // with a trailing delimiter
  bool fInMemory;
  std::vector<TStagedFile> fStaged;
};
