#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/storage/BackupFile.h"
#include "tableengine/storage/DataDirectoryLocks.h"
#include "tableengine/storage/SafeObject.h"

class TDataJournal;
class TDataSession;
class TDataTable;
struct TTableDefinition;

// A cursor or prepared statement as the directory that made it keeps it:
// the directory frees the ones left when it goes. Freeing one must remove it
// from its directory (RemoveCursor, RemoveStatement).
class TDirectoryMember {
public:
  virtual ~TDirectoryMember() = default;
};

// One open database (a folder of table files, or the in-memory database
// "Memory") within a session: its lock object, its shared open tables, the
// cursors and statements made in it, and transactions over all or some of
// its tables.
class TDataDirectory : public TSafeObject {
public:
  // Makes the lock object and opens the lock file at once, then finishes a
  // commit that a crashed process left in the folder's journal.
  TDataDirectory(TDataSession* session, const std::string& folder, const std::string& name);
  // Rolls back an active transaction, frees the statements, the cursors and
  // the tables (closing their files), then closes the lock file.
  ~TDataDirectory() override;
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
  // A name for a new work table that no table of the folder has and nobody
  // can guess in advance (its files are then created exclusively), with the
  // data extension.
  std::string GetUniqueTableName() const;

  // ---- Tables ----

  // Makes the files of a new table, which stays open (exclusive, one user).
  // Raises 11013 on a read-only directory or while the table is in use.
  // With createNew every file must be new (a work table's): a file of the
  // name that exists already is refused, never emptied, and so is a table
  // of the name open here (13060).
  TDataTable* CreateTable(const std::string& name, bool temporary, const TTableDefinition& definition,
                          const std::string& password, bool encrypted, bool createNew = false);
  // The shared table of that name, opened (and counted) for a cursor of the
  // two kinds; with noOpen a table not open yet is opened without a user.
  // Raises 11013 when exclusive use meets another user. keptReadLock as
  // TDataTable::Open's.
  TDataTable* OpenTable(const std::string& name, const std::string& displayName, bool verify, bool noOpen,
                        bool kindA, bool kindB, bool temporary, bool exclusive, bool* keptReadLock = nullptr);
  // Counts a user of the table less and frees it when nothing keeps it
  // (force: closes it without counting). Raises 11010 for a table not held.
  void CloseTable(TDataTable* table, bool trim, bool force, bool kindA, bool kindB);
  // Renames the table's files into the target directory (backup names when
  // asked). Raises 11013 on a read-only directory or a table in use.
  void RenameTable(const std::string& name, TDataDirectory* target, bool toBackupNames, const std::string& newName);
  // Deletes the table's files. Raises 11013 as RenameTable does.
  void DeleteTable(const std::string& name);
  // Closes and frees an idle table of that name kept open, so that its files
  // can be replaced. Raises 11013 as RenameTable does, and for a table that
  // is not writable.
  void ReleaseTable(const std::string& name);
  // Closes and frees every table without users, last first.
  void CloseUnusedTables();
  // The open table of that name (data extension, case and characters past
  // the 60th ignored), or none.
  TDataTable* FindTable(const std::string& name) const;
  // The open tables in name order.
  std::size_t TableCount() const { return fTables.size(); }
  TDataTable* TableAt(std::size_t index) const { return fTables[index].get(); }

  // ---- Cursors and statements (owned; freeing one must remove it) ----

  void AddCursor(TDirectoryMember* cursor);
  void RemoveCursor(TDirectoryMember* cursor);
  void AddStatement(TDirectoryMember* statement);
  void RemoveStatement(TDirectoryMember* statement);
  std::size_t CursorCount() const { return fCursors.size(); }
  std::size_t StatementCount() const { return fStatements.size(); }

  // ---- Transactions ----

  // Starts a transaction over the listed tables (their transaction bytes in
  // slot order), or over all tables when the list is empty. Nothing on a
  // read-only directory or while one is active; a failure leaves none.
  void StartTransaction(const std::vector<std::string>& tableNames = {});
  // Writes the transaction's changes, of all its tables in one unit of the
  // folder's journal, synced as SyncCommit says; with end it finishes and
  // releases its locks. A commit that fails before its journal is whole
  // rolls the transaction back; one that fails after it stands (a
  // recovery finishes the table files) and ends; both raise.
  void Commit(bool forceToDisk, bool end);
  // Drops the transaction's changes and finishes it.
  void Rollback();
  // Commit (force to disk, end) when a transaction is active.
  void CommitIfActive();
  bool InTransaction() const { return fInTransaction; }
  bool ListedTransaction() const { return fListedTransaction; }
  const std::vector<TDataTable*>& TransactionTables() const { return fTransactionTables; }
  // The session's progress step.
  int GetProgressStep() const;

  // ---- Backup and restore ----

  // Writes the listed tables (names with or without path and data extension)
  // into a new backup file, compression level 0 storing them as they are:
  // true, or false after the error was logged; an older file of that name
  // stays unless the backup succeeds.
  bool Backup(const std::string& fileName, const std::string& description, const std::vector<std::string>& tableList,
              std::uint8_t compressionLevel);
  // The description, local date and time and table names of a backup file;
  // false on any error.
  bool GetBackupInfo(const std::string& fileName, std::string& description, double& dateTime,
                     std::vector<std::string>& tableList);
  // Replaces the listed tables (names with or without path and data
  // extension, any case) by those of the backup file: true, or false after
  // the error was logged, and then no table was changed.
  bool Restore(const std::string& fileName, const std::vector<std::string>& tableList);
  // Each step of Backup and Restore as a line of text.
  TBackupLogEvent OnLog;
  // The progress of each table file Backup and Restore copy.
  TBackupProgressEvent OnProgress;

  TDataSession* Session() const { return fSession; }
  // The engine of the directory's session.
  TDataEngine* Engine() const;
  const std::string& Folder() const { return fFolder; }
  const std::string& DatabaseName() const { return fDatabaseName; }
  TDataDirectoryLocks& Locks() { return *fLocks; }
  // The folder's journal, through which the tables' commits go.
  TDataJournal& Journal() { return *fJournal; }
  // Whether commits are synced to disk: asked (FLUSH), forced by the
  // session, or the engine's setting.
  bool SyncCommit(bool forceToDisk) const;
  bool ReadOnly() const { return fLocks->Lockless(); }
  bool KeepTablesOpen() const { return fKeepTablesOpen; }
  void SetKeepTablesOpen(bool keep) { fKeepTablesOpen = keep; }
  int OpenCount() const { return fOpenCount; }
  void CountOpen() { ++fOpenCount; }
  // Counts one close; answers the count left.
  int CountClose() { return fOpenCount > 0 ? --fOpenCount : 0; }

private:
  // Index of the table in the sorted list, or where it would go.
  bool FindTableIndex(const std::string& name, std::size_t& index) const;
  std::size_t IndexOfTable(const TDataTable* table) const;
  void InsertTable(std::unique_ptr<TDataTable> table);
  void FreeTableAt(std::size_t index);
  // After a commit's journal unit: with end each table's transaction ends
  // and its locks go, and so does the transaction.
  void FinishCommit(const std::vector<TDataTable*>& tables, bool end);
  // Closes an idle table's files for good, even when tables are kept open.
  void CloseForGood(TDataTable* table);
  // Frees the members left, last first, each removed before it is freed.
  static void FreeMembers(std::vector<TDirectoryMember*>& members);

  TDataSession* fSession;
  std::string fFolder;
  std::string fDatabaseName;
  std::unique_ptr<TDataDirectoryLocks> fLocks;
  std::unique_ptr<TDataJournal> fJournal;
  bool fKeepTablesOpen = false;
  int fOpenCount = 0;
  std::vector<std::unique_ptr<TDataTable>> fTables;  // sorted by name
  std::vector<TDataTable*> fTransactionTables;       // of a listed transaction, by slot
  std::vector<TDirectoryMember*> fCursors;
  std::vector<TDirectoryMember*> fStatements;
  bool fInTransaction = false;
  bool fListedTransaction = false;
};
