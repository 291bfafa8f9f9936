// The shared table's locks (slot locks on the lock file, record, table-wide
// and semaphore locks on the data file) and its part of transactions.

#include <chrono>
#include <thread>

#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataJournal.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/DataTableLocks.h"

namespace {

// Record bytes locked in a transaction before it tries to take the range of
// all records instead: the system walks all locks of a file for every lock
// taken, so many scattered record bytes cost the square of their number.
constexpr std::uint32_t kRecordLocksBeforeRange = 512;

}  // namespace

bool TDataTable::RetryLock(const std::function<bool()>& lock) const {
  const TDataSession* session = Session();
  for (unsigned count = 0;;) {
    if (lock()) return true;
    if (++count > session->LockRetryCount()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(session->LockWaitTime()));
  }
}

void TDataTable::SetRecordBit(TRecordsBitmap& bitmap, std::uint32_t n) {
  fNoRecordBits = false;
  if (n > bitmap.Count()) bitmap.SetCount(std::max(n, bitmap.Count() * 2));
  bitmap.SetBit(n);
}

void TDataTable::ClearRecordBit(TRecordsBitmap& bitmap, std::uint32_t n) {
  if (BitOf(bitmap, n)) bitmap.ClearBit(n);
}

bool TDataTable::IsSemaphoreLocked(std::int32_t n) const {
  return n >= 1 && n <= kSemaphoreCount && fSemaphores.test(static_cast<std::size_t>(n - 1));
}

// --- slot locks ---

bool TDataTable::ReadLockTable() {
  if (!fLocks || fTableLocked || fTableLockHeld) return false;
  return fLocks->ReadLock() && DetectChanges();
}

void TDataTable::ReadUnlockTable() {
  if (!fLocks || fTableLocked || fTableLockHeld) return;
  fLocks->ReadUnlock();
}

bool TDataTable::WriteLockTable() {
  if (!fLocks || fTableLocked || fTableLockHeld) return false;
  if (!fLocks->WriteLock(!fInTransaction)) return false;
  try {
    RecoverJournal();
  } catch (...) {
    fLocks->WriteUnlock(!fInTransaction);
    throw;
  }
  return DetectChanges();
}

void TDataTable::RecoverJournal() {
  if (!fReadOnly && Journaled()) fDirectory->Journal().RecoverIfPending(fExclusive && !FlushesThroughJournal());
}

void TDataTable::WriteUnlockTable() {
  if (!fLocks || fTableLocked || fTableLockHeld) return;
  fLocks->WriteUnlock(!fInTransaction);
}

bool TDataTable::DetectChanges() {
  if (!fDataFile->HeaderChanged()) return false;
  fDataFile->ClearBuffers();
  if (fIndexFile->IsOpen()) {
    fIndexFile->ReadHeader();
    fIndexFile->ClearBuffers();
  }
  if (HasBlobFields() && fBlobFile->IsOpen()) {
    fBlobFile->ReadHeader();
    fBlobFile->ClearBuffers();
  }
  return true;
}

// --- record locks ---

bool TDataTable::LockRecord(std::uint32_t n) {
  if (fTableLocked || fTableLockHeld) return false;
  if (n == 0 || IsRecordLocked(n)) Raise(10258);
  const bool takeByte = !fRecordsEscalated && !IsRecordHeld(n);
  const bool changed = takeByte && LockRecordByte(n);
  SetRecordBit(fLockedRecords, n);
  ClearRecordBit(fHeldRecords, n);
  if (takeByte && fInTransaction) CountRecordLock();
  return changed;
}

bool TDataTable::LockRecordByte(std::uint32_t n) {
  bool changed = false;
  const TDataSession* session = Session();
  if (!session->StrictChangeDetection()) changed = ReadLockTable();
  for (unsigned count = 0; !fDataFile->LockRecord(n);) {
    // Let the writer that holds the record finish before trying again.
    ReadUnlockTable();
    if (++count > session->LockRetryCount()) Raise(10258);
    std::this_thread::sleep_for(std::chrono::milliseconds(session->LockWaitTime()));
    if (ReadLockTable()) changed = true;
  }
  return changed;
}

void TDataTable::ExpectRecordLocks(std::uint32_t count) {
  // Those records would take the range anyway, each byte before it a system
  // call; a refused range leaves the usual schedule.
  fRangeExpected = count > 0 && fInTransaction && !fRecordsEscalated && !fTableLocked && !fTableLockHeld &&
                   std::uint64_t(fRecordLocksTaken) + count >= kRecordLocksBeforeRange;
}

void TDataTable::CountRecordLock() {
  const bool scheduled = ++fRecordLocksTaken >= fEscalateAt;
  if (!scheduled && !fRangeExpected) return;
  fRangeExpected = false;
  if (scheduled) fEscalateAt = fRecordLocksTaken * 2;
  // Refused while another table object of this process holds a record of
  // this file (its bytes are on the same handle) or another process does.
  fRecordsEscalated = fDataFile->LockAllRecordsOver(fLockedRecords.CountSet() + fHeldRecords.CountSet());
}

void TDataTable::UnlockRecord(std::uint32_t n) {
  if (fTableLocked || fTableLockHeld) return;
  const bool locked = IsRecordLocked(n);
  if (!locked && !IsRecordHeld(n)) Raise(10242);
  if (fInTransaction) {
    if (locked) {
      ClearRecordBit(fLockedRecords, n);
      SetRecordBit(fHeldRecords, n);
    }
    return;
  }
  if (!fDataFile->UnlockRecord(n)) Raise(10242);
  ClearRecordBit(fLockedRecords, n);
  ClearRecordBit(fHeldRecords, n);
}

void TDataTable::UnlockAllRecords(bool transactionEnd) {
  TRecordsBitmap& records = transactionEnd ? fHeldRecords : fLockedRecords;
  if (fRecordsEscalated && !fInTransaction) {
    // The range goes back in one call but for the records that stay locked,
    // which are never free meanwhile.
    if (!fDataFile->UnlockAllRecordsKeeping(transactionEnd ? fLockedRecords : fHeldRecords)) Raise(10242);
    fRecordsEscalated = false;
    records.ClearAll();
  }
  if (fNoRecordBits) {
    // No record has a byte or a bit to give back.
  } else if (fInTransaction || fTableLocked || fTableLockHeld) {
    for (std::uint32_t n = 0; records.FindNext(n, 1);) UnlockRecord(n);
  } else {
    // Runs of consecutive records are given back with one call each, from
    // the highest record down: its byte comes first in the file, and the
    // system finds a lock it gives back by walking the handle's locks in
    // file order, which makes the other order quadratic.
    for (std::uint32_t last = records.Count() + 1; records.FindPrior(last, 1);) {
      std::uint32_t first = last;
      while (first > 1 && records.GetBit(first - 1)) --first;
      if (!fDataFile->UnlockRecords(first, last)) Raise(10242);
      for (std::uint32_t n = first; n <= last; ++n) {
        ClearRecordBit(fLockedRecords, n);
        ClearRecordBit(fHeldRecords, n);
      }
      last = first;
    }
  }
  if (transactionEnd ? fTableLockHeld : fTableLocked) UnlockTable();
}

// --- the table-wide lock ---

bool TDataTable::LockTable() {
  if (fTableLocked || fRecordsEscalated ||
      (!fNoRecordBits && (fLockedRecords.CountSet() > 0 || fHeldRecords.CountSet() > 0)))
    Raise(10241);
  bool changed = false;
  if (!fTableLockHeld) {
    if (!RetryLock([this] { return fDataFile->LockAllRecords(); })) Raise(10241);
    if (fLocks && fLocks->Flags() == 0) {
      try {
        RecoverJournal();
      } catch (...) {
        fDataFile->UnlockAllRecords();
        throw;
      }
      changed = DetectChanges();
    }
  }
  fTableLocked = true;
  fTableLockHeld = false;
  return changed;
}

void TDataTable::UnlockTable() {
  if (!fTableLocked && !fTableLockHeld) Raise(10242);
  if (fInTransaction) {
    fTableLocked = false;
    fTableLockHeld = true;
    return;
  }
  if (!fDataFile->UnlockAllRecords()) Raise(10242);
  fTableLocked = false;
  fTableLockHeld = false;
}

// --- semaphores ---

bool TDataTable::LockSemaphore(std::int32_t n) {
  if (n <= 0 || n > kSemaphoreCount || IsSemaphoreLocked(n)) return false;
  if (!RetryLock([this, n] { return fDataFile->LockSemaphore(static_cast<std::uint32_t>(n)); })) return false;
  fSemaphores.set(static_cast<std::size_t>(n - 1));
  return true;
}

bool TDataTable::UnlockSemaphore(std::int32_t n) {
  // Only a semaphore this object holds: the file handle is shared with the
  // other table objects of this process, which could release it otherwise.
  if (!IsSemaphoreLocked(n) || !fDataFile->UnlockSemaphore(static_cast<std::uint32_t>(n))) return false;
  fSemaphores.reset(static_cast<std::size_t>(n - 1));
  return true;
}

void TDataTable::UnlockAllSemaphores() {
  if (fSemaphores.none()) return;
  for (std::int32_t n = 1; n <= kSemaphoreCount; ++n)
    if (IsSemaphoreLocked(n)) UnlockSemaphore(n);
}

// --- transactions ---

void TDataTable::StartTableTransaction(bool allTables) {
  if (fReadOnly || fInTransaction) return;
  if (fExclusive) FlushTable(false);
  if (fLocks) {
    bool tookNow = true;
    if (allTables)
      fLocks->SetFlag(TDataTableLocks::kTransFlag, true);
    else
      tookNow = fLocks->TransLock();
    if (tookNow) {
      try {
        RecoverJournal();
      } catch (...) {
        if (allTables)
          fLocks->SetFlag(TDataTableLocks::kTransFlag, false);
        else
          fLocks->TransUnlock();
        throw;
      }
      DetectChanges();
    }
  }
  fListedTransaction = !allTables;
  fInTransaction = true;
  fRecordLocksTaken = 0;
  fEscalateAt = kRecordLocksBeforeRange;
  fRangeExpected = false;
}

void TDataTable::WriteTransaction(bool forceToDisk, bool end) {
  if (fReadOnly || !fInTransaction) return;
  // Cleared while the buffers are written, so that they reach the files.
  fInTransaction = false;
  try {
    FlushTable(false, false, forceToDisk);
    if (end) TrimAfterCommit();
  } catch (...) {
    fInTransaction = true;
    throw;
  }
  fInTransaction = true;
}

void TDataTable::FinishTransaction(bool end) {
  if (fReadOnly || !fInTransaction || !end) return;
  fInTransaction = false;
  if (fListedTransaction && fLocks) fLocks->TransUnlock();
  fListedTransaction = false;
  UnlockAllRecords(true);
}

void TDataTable::CommitTableTransaction(bool forceToDisk, bool end) {
  if (fReadOnly || !fInTransaction) return;
  // A listed transaction writes under its own slot's write lock; a
  // transaction over all tables holds every slot's already.
  const bool ownLock = fListedTransaction && fLocks;
  if (ownLock) fLocks->WriteLock(false);
  try {
    TJournalUnit unit(fDirectory->Journal());
    WriteTransaction(forceToDisk, end);
    unit.Commit(fDirectory->SyncCommit(forceToDisk));
  } catch (...) {
    if (ownLock) fLocks->WriteUnlock(false);
    throw;
  }
  if (ownLock) fLocks->WriteUnlock(false);
  FinishTransaction(end);
}

void TDataTable::RollbackTableTransaction() {
  if (fReadOnly || !fInTransaction) return;
  fInTransaction = false;
  fDataFile->SetCutPending(false);
  fIndexFile->SetCutPending(false);
  fBlobFile->SetCutPending(false);
  DiscardBuffers(true, true, false);
  UnlockAllRecords(true);
  if (fListedTransaction && fLocks) fLocks->TransUnlock();
  fListedTransaction = false;
}
