#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/storage/DataDirectoryLocks.h"

class TDataSession;

// One open database (a folder of table files, or the in-memory database
// "Memory") within a session: its lock object and read-only state.
class TDataDirectory {
public:
  // Makes the lock object and opens the lock file at once.
  TDataDirectory(TDataSession* session, const std::string& folder, const std::string& name);
  virtual ~TDataDirectory();
  TDataDirectory(const TDataDirectory&) = delete;
  TDataDirectory& operator=(const TDataDirectory&) = delete;

  // The folder without its trailing delimiter, for error texts.
  std::string GetDirectoryName() const;
  // The database name is "Memory" (any case).
  bool IsMemory() const;
  // The names of the folder's data files, without extension.
  void GetTableNames(std::vector<std::string>& names) const;
  // The data file of the table exists (the temporary data extension when asked).
  bool TableExists(const std::string& name, bool temporary) const;
  // Raises 11013 with the table name when the directory is read-only.
  void CheckWritable(const std::string& tableName) const;

  TDataSession* Session() const { return fSession; }
  const std::string& Folder() const { return fFolder; }
  const std::string& DatabaseName() const { return fDatabaseName; }
  TDataDirectoryLocks& Locks() { return *fLocks; }
  bool ReadOnly() const { return fLocks->Lockless(); }
  bool KeepTablesOpen() const { return fKeepTablesOpen; }
  void SetKeepTablesOpen(bool keep) { fKeepTablesOpen = keep; }
  int OpenCount() const { return fOpenCount; }
  void CountOpen() { ++fOpenCount; }
  // Counts one close; answers the count left.
  int CountClose() { return fOpenCount > 0 ? --fOpenCount : 0; }

private:
  TDataSession* fSession;
  std::string fFolder;
  std::string fDatabaseName;
  std::unique_ptr<TDataDirectoryLocks> fLocks;
  bool fKeepTablesOpen = false;
  int fOpenCount = 0;
};
