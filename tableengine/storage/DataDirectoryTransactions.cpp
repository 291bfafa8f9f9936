// Transactions of a database directory, over all its tables or over a list.

#include <algorithm>

#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataJournal.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/DataTableLocks.h"

void TDataDirectory::StartTransaction(const std::vector<std::string>& tableNames) {
  if (ReadOnly() || fInTransaction) return;
  if (!tableNames.empty()) {
    for (const std::string& name : tableNames)
      if (!FindTable(name)) OpenTable(name, "", false, true, false, false, false, false);
    std::vector<TDataTable*> tables;
    for (const std::string& name : tableNames) {
      TDataTable* table = FindTable(name);
      if (table && std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
    }
    // Ascending slot order (tables without a slot first), so that two
    // listed transactions never wait for each other in a circle.
    std::stable_sort(tables.begin(), tables.end(),
                     [](const TDataTable* a, const TDataTable* b) { return a->SlotNumber() < b->SlotNumber(); });
    try {
      for (TDataTable* table : tables) table->StartTableTransaction(false);
    } catch (...) {
      for (TDataTable* table : tables) {
        try {
          table->RollbackTableTransaction();
        } catch (...) {
        }
      }
      throw;
    }
    fTransactionTables = std::move(tables);
    fListedTransaction = true;
  } else {
    fLocks->TransLockAll();
    try {
      for (const auto& table : fTables) table->StartTableTransaction(true);
    } catch (...) {
      for (const auto& table : fTables) {
        try {
          table->RollbackTableTransaction();
        } catch (...) {
        }
      }
      fLocks->TransUnlockAll();
      throw;
    }
    fListedTransaction = false;
  }
  fInTransaction = true;
}

void TDataDirectory::Commit(bool forceToDisk, bool end) {
  if (ReadOnly() || !fInTransaction) return;
  std::vector<TDataTable*> tables;
  if (fListedTransaction) {
    tables = fTransactionTables;
  } else {
    for (const auto& table : fTables) tables.push_back(table.get());
  }
  // The write locks of every table of the commit, so that no reader sees
  // it half written: a listed transaction takes its slots' in slot order.
  std::vector<TDataTableLocks*> locked;
  const auto unlock = [&] {
    if (!fListedTransaction) {
      fLocks->WriteUnlockAll();
      return;
    }
    for (std::size_t i = locked.size(); i-- > 0;) locked[i]->WriteUnlock(false);
    locked.clear();
  };
  if (fListedTransaction) {
    try {
      for (TDataTable* table : tables) {
        TDataTableLocks* slot = table->LockSlot();
        if (!slot || table->ReadOnly() || !table->InTransaction() ||
            (slot->Flags() & TDataTableLocks::kWriteFlag) != 0)
          continue;
        slot->WriteLock(false);
        locked.push_back(slot);
      }
    } catch (...) {
      unlock();
      throw;
    }
  } else {
    fLocks->WriteLockAll();
  }
  // One unit of the journal for all tables: they are all old or all new
  // after a crash at any point.
  try {
    TJournalUnit unit(*fJournal);
    for (std::size_t i = tables.size(); i-- > 0;) tables[i]->WriteTransaction(forceToDisk, end);
    unit.Commit(SyncCommit(forceToDisk));
  } catch (...) {
    const bool stands = fJournal->Marked();
    try {
      unlock();
    } catch (...) {
    }
    // A commit that never reached its mark left the tables as they were:
    // the transaction ends as rolled back, since its buffers no longer tell
    // what is still to be written. One past its mark stands and ends.
    try {
      if (stands)
        FinishCommit(tables, true);
      else
        Rollback();
    } catch (...) {
    }
    throw;
  }
  unlock();
  FinishCommit(tables, end);
}

void TDataDirectory::FinishCommit(const std::vector<TDataTable*>& tables, bool end) {
  if (!end) return;
  for (std::size_t i = tables.size(); i-- > 0;) tables[i]->FinishTransaction(true);
  if (!fListedTransaction) fLocks->TransUnlockAll();
  fInTransaction = false;
  fListedTransaction = false;
  fTransactionTables.clear();
  CloseUnusedTables();
}

void TDataDirectory::Rollback() {
  if (ReadOnly() || !fInTransaction) return;
  if (fListedTransaction) {
    for (std::size_t i = fTransactionTables.size(); i-- > 0;) fTransactionTables[i]->RollbackTableTransaction();
  } else {
    for (std::size_t i = fTables.size(); i-- > 0;) fTables[i]->RollbackTableTransaction();
    fLocks->TransUnlockAll();
  }
  fInTransaction = false;
  fListedTransaction = false;
  fTransactionTables.clear();
  CloseUnusedTables();
}

void TDataDirectory::CommitIfActive() {
  if (fInTransaction) Commit(true, true);
}
