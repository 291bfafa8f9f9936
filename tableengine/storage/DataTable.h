#pragma once

#include <bitset>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/storage/BlobFile.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/DataPassword.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/IndexDescriptor.h"
#include "tableengine/storage/IndexFile.h"
#include "tableengine/storage/RecordsBitmap.h"
#include "tableengine/storage/TableFileOwner.h"

class TCursorServices;
class TDataDirectory;
class TDataSession;
class TDataTableLocks;
class TPage;
class TRecord;

// The definition of a new table as the cursor hands it in: the header values,
// the field descriptors (numbered, sized and placed) and the index
// descriptors. The primary index defaults to the one on RecordID and the text
// index to "Sys Text".
struct TTableDefinition {
  TTableDefinition() {
    PrimaryIndex.MakeDefaultPrimary();
    TextIndex.MakeTextIndex();
  }
  std::string Description;
  std::vector<TFieldDescriptor> Fields;
  TIndexDescriptor PrimaryIndex;
  std::vector<TIndexDescriptor> SecondaryIndexes;
  TIndexDescriptor TextIndex;  // slot 31
  std::uint32_t Locale = 0;
  std::uint16_t UserMajorVersion = 0;
  std::uint16_t UserMinorVersion = 0;
  std::uint32_t IndexPageSize = 4096;
  std::uint32_t BlobBlockSize = 512;
  std::uint32_t LastAutoInc = 0;
};

// The one object per table and open database directory that all cursors of
// the directory share: the table's three files with their caches, its lock
// slot on the lock file, its record, table-wide and semaphore locks on the
// data file, its password cipher and its part of transactions. Another
// process's changes are noticed through the data header's change counter
// each time this object newly takes the table's read, write or table-wide
// lock.
class TDataTable final : public TTableFileOwner {
public:
  static constexpr int kSemaphoreCount = 1024;

  TDataTable(TDataDirectory* directory, const std::string& name, const std::string& displayName, bool exclusive,
             bool temporary, bool readOnly);
  // Closes the files when they are still open (flushing an exclusive table).
  ~TDataTable() override;
  TDataTable(const TDataTable&) = delete;
  TDataTable& operator=(const TDataTable&) = delete;

  // ---- Files ----

  // Counts a user (unless withoutUserCount) and opens the three files unless
  // open: a missing or unreadable index file is made anew and marked for
  // rebuilding. Reads (and with verify checks) the headers under the slot's
  // read lock. A failure closes what was opened. With keptReadLock, an open
  // that took the read lock keeps it and tells so: the caller gives it back
  // (ReadUnlockTable) once what it reads next is read under the same hold.
  void Open(bool withoutUserCount, bool verify, bool* keptReadLock = nullptr);
  // Counts a user less (unless withoutUserCount); closes the files when the
  // table is not in a transaction, has no users and is not kept open.
  void Close(bool trim, bool withoutUserCount);
  // Names the files after the table in the directory's folder, with the
  // temporary extensions for a temporary table, and gives them the table's
  // flags (and the temporary attribute when asked).
  void SetFileNames(bool withTemporaryAttribute);
  // The paths base + extension of one table's files as the folder spells
  // them (ResolveFileSetCase), so that a table named in any case finds its
  // files and never gets twins; in memory the paths as they are.
  static std::vector<std::string> TableFileNames(const std::string& base, const std::vector<std::string>& extensions,
                                                 bool inMemory);
  // Makes the three files of a new table and leaves them open with one user;
  // an encrypted table's password is added to the session. With createNew
  // each file is created exclusively: one that exists already is refused and
  // left as it is. A failure deletes the files made so far.
  void CreateFiles(const TTableDefinition& definition, bool encrypted, const std::string& password,
                   bool createNew = false);
  // Deletes the data and index files and the BLOB file, those that exist;
  // on the disk all of them or none, once the folder has been opened after a
  // crash (through an intent, as RenameFiles moves them).
  void DeleteFiles();
  // Renames each existing file into the target directory's folder under the
  // new name (the backup extensions when asked, replacing such a file).
  void RenameFiles(TDataDirectory* target, const std::string& newName, bool toBackupNames);
  // Empties the table: every open file's header is reset and its cache dropped.
  void ResetFiles();
  // Resets the index file's header and drops its cache.
  void ResetIndexFile();
  // Flushes the table, then copies the index file into the directory's
  // folder under the index backup extension.
  void BackupIndexFile(TDataDirectory* directory);
  // Copies that backup back into the index file (unless keepCurrent), then
  // deletes the backup (when there is one) or, when it lies in another
  // directory, moves it into the table's own folder.
  void RestoreIndexFile(TDataDirectory* directory, bool keepCurrent, bool deleteBackup);

  // ---- Locks ----

  // Takes the slot's read lock unless this object holds the table-wide lock;
  // true when the data header's counter moved (the caches were dropped).
  bool ReadLockTable();
  void ReadUnlockTable();
  // Takes the slot's write lock (with its transaction byte outside a
  // transaction); true when the table changed meanwhile.
  bool WriteLockTable();
  void WriteUnlockTable();
  // Locks record n on the data file, retrying as the session says; false
  // without doing anything while the table-wide lock is held. True when the
  // table changed meanwhile. Raises 10258 for 0, a record locked already or
  // one that stays refused. Past kRecordLocksBeforeRange record bytes in a
  // transaction the range of all records is tried once (again after twice
  // as many when refused); once held, records are locked in memory only
  // until the transaction ends.
  bool LockRecord(std::uint32_t n);
  // In a transaction, from a statement that knows how many records it is
  // about to lock: when they and those locked before reach
  // kRecordLocksBeforeRange, the range is tried once at the next record byte
  // instead of after that many. 0 ends the expectation (the statement's end).
  void ExpectRecordLocks(std::uint32_t count);
  // Releases record n (inside a transaction its byte is kept until the end).
  // Raises 10242 for a record not locked or a refused unlock.
  void UnlockRecord(std::uint32_t n);
  // Releases the held records and the kept table-wide lock at the end of a
  // transaction, otherwise every locked record and the table-wide lock.
  void UnlockAllRecords(bool transactionEnd);
  // Locks all records; true when the table changed. Raises 10241 while this
  // object holds the table-wide lock or any record, or when it stays refused.
  bool LockTable();
  // Releases (or, inside a transaction, keeps) the table-wide lock. Raises 10242.
  void UnlockTable();
  // Semaphores 1 to 1024; false for others and for a refused lock or unlock.
  bool LockSemaphore(std::int32_t n);
  bool UnlockSemaphore(std::int32_t n);
  void UnlockAllSemaphores();
  // Bits of the locked and of the held (released in a transaction) records.
  bool IsRecordLocked(std::uint32_t n) const { return BitOf(fLockedRecords, n); }
  bool IsRecordHeld(std::uint32_t n) const { return BitOf(fHeldRecords, n); }
  bool IsSemaphoreLocked(std::int32_t n) const;
  // The transaction holds the range of all records in place of record bytes.
  bool RecordsEscalated() const { return fRecordsEscalated; }
  // When the data header's change counter moved: drops the caches of all
  // three files and re-reads the index and BLOB headers; answers whether.
  bool DetectChanges();

  // ---- Buffers and headers ----

  // Writes the dirty buffers and headers of the three files (inside a
  // transaction only marks the headers asked for dirty). Any index or BLOB
  // header written writes the data header too, so that its change counter
  // tells other processes of every change.
  void FlushTable(bool trim, bool forceDataHeader = false, bool forceToDisk = false, bool forceBlobHeader = false,
                  bool forceIndexHeader = false);
  // Whether the table's files are written through the folder's journal
  // inside a transaction: a table of a folder on disk that may be written,
  // not a temporary one.
  bool Journaled() const;
  // Whether its flushes outside a transaction are units of the journal:
  // those of a journaled table that is no work table, shared or exclusive.
  // An exclusive user's changes since its last flush are one unit; what its
  // full caches write before (outside the journal) is preceded by the
  // unsettled mark in the data header on the disk (TDataFile), which the
  // next unit clears: a table left with it is refused until repaired.
  bool FlushesThroughJournal() const;
  // A work table (TDataDirectory::GetUniqueTableName): its files are
  // cleared up after a crash and moved in place only once synced, so they
  // are written outside the journal.
  bool WorkTable() const;
  // Drops the caches of the open files without writing; optionally trims
  // them, re-reads the headers and re-reads the index descriptors.
  void DiscardBuffers(bool trim, bool rereadHeaders, bool resetIndexes);
  void MarkHeadersDirty(bool data, bool index, bool blob);
  // Flushes the open files to disk unless read-only or every write was flushed already.
  void FlushToDisk();
  void ReadHeaders();
  // Checks the headers (the index's not while it is to be rebuilt); raises at a fault.
  void VerifyHeaders();
  // Raises the index file's corrupt error (8965) unless the primary index's
  // key count equals the record count: a table left half written (an index
  // behind its data) is refused until it is repaired. For tables whose keys
  // the cursor keeps; under the read lock.
  void VerifyIndexCount();
  // Repairs (or with verifyOnly checks) each header; the three answers
  // (BLOB true without BLOB fields).
  struct TRepairResult {
    bool Data = true;
    bool Index = true;
    bool Blob = true;
  };
  TRepairResult RepairHeaders(TCursorServices* cursor, bool verifyOnly);

  // ---- Transactions ----

  // Joins the directory's transaction: over a list of tables the slot's
  // transaction byte is taken; over all tables it is held already.
  void StartTableTransaction(bool allTables);
  // Writes the changes (into the directory's journal unit when one runs,
  // else in a unit of its own); with end the transaction's locks are
  // released. A listed transaction holds its slot's write lock around it.
  void CommitTableTransaction(bool forceToDisk, bool end);
  // The two halves of a commit that the directory runs over several
  // tables in one journal unit: the writes (while the directory holds the
  // tables' write locks), then, after the unit committed, the end (locks
  // given back unless the transaction goes on).
  void WriteTransaction(bool forceToDisk, bool end);
  void FinishTransaction(bool end);
  // Drops the changes and releases the transaction's locks.
  void RollbackTableTransaction();

  // ---- Encryption ----

  bool IsEncrypted() const { return fDataFile->IsEncrypted(); }
  // Finds the session's password that the check value belongs to (asking the
  // session's password event for more); raises 10498 when none does.
  void CheckPassword(const std::uint8_t* checkValue) override;
  // Makes the password the table's own (asking for it when the session does
  // not hold it) and puts its check value into target (16 bytes).
  void ComputeCheckValue(const std::string& password, std::uint8_t* target);
  void EncryptBuffer(std::uint8_t* data, std::size_t size) override { fPassword.EncryptBuffer(data, size); }
  void DecryptBuffer(std::uint8_t* data, std::size_t size) override { fPassword.DecryptBuffer(data, size); }
  const std::string& GetPassword() const { return fPassword.Text(); }

  // ---- What the files ask of the table ----

  std::string GetDisplayName() const override { return fDisplayName.empty() ? fName : fDisplayName; }
  bool InTransaction() const override { return fInTransaction; }
  bool WritesThroughJournal() const override;
  // Puts the unsettled mark on the disk before an exclusive user's first
  // write outside the journal since its last unit.
  void NoteDirectWrite() override;
  bool StrictChangeDetection() const override;
  bool ForceBufferFlush() const override;

  // ---- Forwarders for the cursor ----
  // The three files' buffers (data and BLOB with the cursor's read-ahead and
  // direction, index pages by kind without read-ahead), their counters, unit
  // counts and sizes (the BLOB file's 0 without BLOB fields), and the files.

  bool GetDataBuffer(TCursorServices* cursor, std::int32_t number, bool readAhead, int direction, TBuffer*& buffer) {
    return fDataFile->GetBuffer(cursor, 0, number, readAhead, direction, buffer);
  }
  bool GetIndexBuffer(TCursorServices* cursor, int kind, std::int32_t number, TBuffer*& buffer) {
    return fIndexFile->GetBuffer(cursor, kind, number, false, 0, buffer);
  }
  bool GetBlobBuffer(TCursorServices* cursor, std::int32_t number, bool readAhead, int direction, TBuffer*& buffer) {
    return fBlobFile->GetBuffer(cursor, 0, number, readAhead, direction, buffer);
  }
  void ReleaseDataBuffer(TBuffer* buffer) { fDataFile->ReleaseBuffer(buffer); }
  // A data unit's buffer when GetDataBuffer would find it cached without a
  // fetch (TBufferedFile::GetCachedBuffer), pinned; else none.
  TBuffer* GetCachedDataBuffer(std::int32_t number) { return fDataFile->GetCachedBuffer(number); }
  // A data unit's bytes copied out (TBufferedFile::CopyUnit).
  bool CopyDataUnit(TCursorServices* cursor, std::int32_t number, std::uint8_t* target, std::size_t length) {
    return fDataFile->CopyUnit(cursor, 0, number, target, length);
  }
  void ReleaseIndexBuffer(TBuffer* buffer) { fIndexFile->ReleaseBuffer(buffer); }
  void ReleaseBlobBuffer(TBuffer* buffer) { fBlobFile->ReleaseBuffer(buffer); }
  // A record or page object of this table, cleared, for use as a work area.
  std::unique_ptr<TRecord> NewWorkRecord();
  std::unique_ptr<TPage> NewWorkPage(int kind);
  std::uint32_t DataChangeCounter() const { return fDataFile->ChangeCounter(); }
  std::uint32_t IndexChangeCounter() const { return fIndexFile->ChangeCounter(); }
  std::uint32_t BlobChangeCounter() const { return fBlobFile->ChangeCounter(); }
  std::int32_t DataUnitCount() const { return fDataFile->LastBufferNumber(); }
  std::int32_t IndexUnitCount() const { return fIndexFile->LastBufferNumber(); }
  std::int32_t BlobUnitCount() const { return HasBlobFields() ? fBlobFile->LastBufferNumber() : 0; }
  std::int64_t DataFileSize() const { return fDataFile->GetFileSize(); }
  std::int64_t IndexFileSize() const { return fIndexFile->GetFileSize(); }
  std::int64_t BlobFileSize() const { return HasBlobFields() ? fBlobFile->GetFileSize() : 0; }
  TDataFile& DataFile() { return *fDataFile; }
  TIndexFile& IndexFile() { return *fIndexFile; }
  TBlobFile& BlobFile() { return *fBlobFile; }
  bool HasBlobFields() const { return fDataFile->GetBlobFieldCount() > 0; }

  // ---- State ----

  // The table name of a path or file name: its file-name part without the
  // engine's data extension, at most 60 characters.
  static std::string TableNameOf(const std::string& path, const TDataEngine& engine);

  TDataDirectory* Directory() const { return fDirectory; }
  TDataSession* Session() const;
  // The engine of the table's session.
  TDataEngine* Engine() const override;
  const std::string& Name() const { return fName; }
  void SetName(const std::string& name) { fName = name.substr(0, 60); }
  const std::string& DisplayName() const { return fDisplayName; }
  std::uint16_t Users() const { return fUsers; }
  std::uint16_t PlainOpens() const { return fPlainOpens; }
  void CountPlainOpen() { ++fPlainOpens; }
  void UncountPlainOpen() {
    if (fPlainOpens > 0) --fPlainOpens;
  }
  bool IsOpen() const { return fOpen; }
  bool Exclusive() const { return fExclusive; }
  void SetExclusive(bool exclusive) { fExclusive = exclusive; }
  bool ReadOnly() const { return fReadOnly; }
  bool MarkedReadOnly() const { return fMarkedReadOnly; }
  bool Temporary() const { return fTemporary; }
  void SetTemporary(bool temporary) { fTemporary = temporary; }
  TDataTableLocks* LockSlot() const { return fLocks; }
  // The slot number, 0 without a slot.
  std::int32_t SlotNumber() const;
  bool TableLocked() const { return fTableLocked; }
  bool TableLockHeld() const { return fTableLockHeld; }
  bool IndexRebuild() const { return fIndexRebuild; }
  void SetIndexRebuild(bool rebuild) { fIndexRebuild = rebuild; }

private:
  // Unlocks every lock and closes the three files; flushes an exclusive
  // table first when asked (discarding a temporary one closed with trim).
  void CloseFiles(bool trim, bool flush);
  void OpenIndexFile();
  // The index backup file of the table in the directory's folder, as the folder spells it.
  std::string IndexBackupName(TDataDirectory* directory) const;
  // Finishes a commit that a crashed writer left in the journal, for a
  // table that is written through it; called when a lock that lets this
  // table write is newly taken, before the change check.
  void RecoverJournal();
  // The table's files are to survive a crash: not temporary, not in memory.
  bool Durable() const;
  // Writes the directory's folder entries to disk; raises 9218.
  void SyncFolder(TDataDirectory* directory) const;
  // The trim of the files' caches after a commit: each keeps what its
  // transactions grew it by within its bound, for the next.
  void TrimAfterCommit();
  // FlushTable's writing.
  void WriteTable(bool trim, bool forceDataHeader, bool forceToDisk, bool forceBlobHeader, bool forceIndexHeader);
  // Raises code with the display name and the directory's folder.
  [[noreturn]] void Raise(std::uint16_t code) const;
  // Tries lock until it succeeds or the session's retries are used up.
  bool RetryLock(const std::function<bool()>& lock) const;
  void SetRecordBit(TRecordsBitmap& bitmap, std::uint32_t n);
  static bool BitOf(const TRecordsBitmap& bitmap, std::uint32_t n) {
    return n >= 1 && n <= bitmap.Count() && bitmap.GetBit(n);
  }
  void ClearRecordBit(TRecordsBitmap& bitmap, std::uint32_t n);
  // LockRecord's byte of record n, waited for as the session says; whether
  // the table changed meanwhile. Apart, so that a lock without one is short.
  bool LockRecordByte(std::uint32_t n);
  // Counts a record byte locked in the transaction and, at the count due,
  // tries once to take the range of all records in place of them.
  void CountRecordLock();

  TDataDirectory* fDirectory;
  std::uint16_t fUsers = 0;
  std::uint16_t fPlainOpens = 0;
  std::string fName;
  std::string fDisplayName;
  bool fOpen = false;
  bool fExclusive;
  bool fReadOnly;
  bool fDirectoryReadOnly;
  bool fMarkedReadOnly = false;
  bool fTemporary;
  TDataTableLocks* fLocks = nullptr;  // owned by the directory's lock object
  TRecordsBitmap fLockedRecords;
  TRecordsBitmap fHeldRecords;  // released inside the transaction, byte kept
  // No bit of either bitmap was ever set: both are empty, and the walks and
  // counts over all their words are saved (a table object opened, read and
  // closed locks no record).
  bool fNoRecordBits = true;
  bool fTableLocked = false;
  bool fTableLockHeld = false;  // released inside the transaction, range kept
  // The range of all records taken for the rest of the transaction in place
  // of its many record locks: the records of both bitmaps then have no byte
  // of their own.
  bool fRecordsEscalated = false;
  std::uint32_t fRecordLocksTaken = 0;  // record bytes locked in this transaction
  std::uint32_t fEscalateAt = 0;        // the count at which the range is tried next
  bool fRangeExpected = false;          // ExpectRecordLocks' range, tried at the next byte
  std::bitset<kSemaphoreCount> fSemaphores;
  std::unique_ptr<TDataFile> fDataFile;
  std::unique_ptr<TIndexFile> fIndexFile;
  std::unique_ptr<TBlobFile> fBlobFile;
  bool fIndexRebuild = false;
  TSpillFlag fInTransaction{false};  // a spill input: each change is noted
  bool fMarkedUnsettled = false;  // the data file on the disk carries the unsettled mark
  bool fCreating = false;         // CreateFiles runs
  bool fListedTransaction = false;
  TDataPassword fPassword;
};
