// The database directory's backup of a set of tables into one backup file
// and their restore from it.

#include <exception>

#include "tableengine/storage/BackupFile.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/TableRestore.h"
#include "tableengine/storage/WorkFilesLock.h"

namespace {

// Holds all transaction bytes, or all write regions, of a database until
// released or destroyed.
class TAllTablesLock {
public:
  TAllTablesLock(TDataDirectoryLocks& locks, bool write) : fLocks(locks), fWrite(write) {
    fWrite ? fLocks.WriteLockAll() : fLocks.TransLockAll();
    fHeld = true;
  }
  ~TAllTablesLock() {
    try {
      Release();
    } catch (...) {
      // An error is already on its way; this release only follows it.
    }
  }
  TAllTablesLock(const TAllTablesLock&) = delete;
  TAllTablesLock& operator=(const TAllTablesLock&) = delete;

  // Releases the locks; raises when that fails.
  void Release() {
    if (!fHeld) return;
    fHeld = false;
    fWrite ? fLocks.WriteUnlockAll() : fLocks.TransUnlockAll();
  }

private:
  TDataDirectoryLocks& fLocks;
  bool fWrite;
  bool fHeld = false;
};

// Tables opened for a backup, each counting one user, closed (not forced)
// by CloseAll or at the end.
class TOpenedTables {
public:
  explicit TOpenedTables(TDataDirectory& directory) : fDirectory(directory) {}
  ~TOpenedTables() {
    try {
      CloseAll();
    } catch (...) {
      // An error is already on its way.
    }
  }
  TOpenedTables(const TOpenedTables&) = delete;
  TOpenedTables& operator=(const TOpenedTables&) = delete;

  // Opens the table (verifying it) for one more user.
  TDataTable* Open(const std::string& name) {
    TDataTable* table = fDirectory.OpenTable(name, name, true, false, false, false, false, false);
    fTables.push_back(table);
    return table;
  }
  // Closes the tables, last first.
  void CloseAll() {
    while (!fTables.empty()) {
      TDataTable* table = fTables.back();
      fTables.pop_back();
      fDirectory.CloseTable(table, false, false, false, false);
    }
  }

private:
  TDataDirectory& fDirectory;
  std::vector<TDataTable*> fTables;
};

std::string MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace

bool TDataDirectory::Backup(const std::string& fileName, const std::string& description,
                            const std::vector<std::string>& tableList, std::uint8_t compressionLevel) {
  TBackupFile backup(OnLog, OnProgress, static_cast<std::uint16_t>(GetProgressStep()));
  backup.SetEngine(Engine());
  try {
    CommitIfActive();
    backup.Log("Backup of database " + GetDirectoryName() + " started at " + BackupLogDateTime(LocalNow()));
    // No other process writes any table meanwhile; readers go on.
    TAllTablesLock transactions(Locks(), false);
    TOpenedTables opened(*this);
    backup.CreateBackup(fileName);
    TBackupInfo info{LocalNow(), description, {}};
    for (const std::string& name : tableList) info.TableNames.push_back(BackupTableName(*Engine(), name));
    backup.WriteHeader(info);
    for (const std::string& name : info.TableNames) {
      backup.Log("Starting backup of table " + name);
      TDataTable* table = opened.Open(name);
      backup.WriteTable(name, table->DataFile(), table->DataFile().GetBlobFieldCount(), table->IndexFile(),
                        table->HasBlobFields() ? &table->BlobFile() : nullptr, compressionLevel);
      backup.Log("Backup of table " + name + " completed");
      opened.CloseAll();
    }
    backup.CommitBackup();
    transactions.Release();
    backup.Log("Backup of database " + GetDirectoryName() + " completed at " + BackupLogDateTime(LocalNow()));
    return true;
  } catch (...) {
    // A backup not committed is deleted with the object; an older one of the name stays.
    backup.Log("Error during backup of database " + GetDirectoryName() + " - " + MessageOf(std::current_exception()));
    return false;
  }
}

bool TDataDirectory::GetBackupInfo(const std::string& fileName, std::string& description, double& dateTime,
                                   std::vector<std::string>& tableList) {
  try {
    TBackupFile backup;
    backup.SetEngine(Engine());
    backup.OpenBackup(fileName);
    TBackupInfo info;
    backup.ReadHeader(info);
    description = info.Description;
    dateTime = info.DateTime;
    tableList = info.TableNames;
    return true;
  } catch (...) {
    return false;
  }
}

bool TDataDirectory::Restore(const std::string& fileName, const std::vector<std::string>& tableList) {
  TBackupFile backup(OnLog, OnProgress, static_cast<std::uint16_t>(GetProgressStep()));
  backup.SetEngine(Engine());
  try {
    CommitIfActive();
    backup.Log("Restore of database " + GetDirectoryName() + " started at " + BackupLogDateTime(LocalNow()));
    // A read-only database cannot have its tables replaced.
    CheckWritable(fileName);
    // Idle tables kept open still hold the files that are to be replaced.
    const bool keepTablesOpen = KeepTablesOpen();
    SetKeepTablesOpen(false);
    try {
      CloseUnusedTables();
    } catch (...) {
      SetKeepTablesOpen(keepTablesOpen);
      throw;
    }
    SetKeepTablesOpen(keepTablesOpen);
    {
      TAllTablesLock transactions(Locks(), false);
      backup.OpenBackup(fileName);
      backup.Log("Backup file " + fileName + " read");
      // No other process reads any table while its files are replaced.
      TAllTablesLock writes(Locks(), true);
      TBackupInfo info;
      backup.ReadHeader(info);
      // The files staged in the folder are work files until they are in place.
      const TWorkFilesLock workLock(Locks());
      TTableRestore restore(backup, Folder(), IsMemory());
      restore.Run(static_cast<std::int32_t>(info.TableNames.size()), tableList);
      writes.Release();
      transactions.Release();
    }
    backup.Close();
    backup.Log("Restore of database " + GetDirectoryName() + " completed at " + BackupLogDateTime(LocalNow()));
    return true;
  } catch (...) {
    backup.Log("Error during restore of database " + GetDirectoryName() + " - " + MessageOf(std::current_exception()));
    return false;
  }
}
