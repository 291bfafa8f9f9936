// Transactions of a database directory, over all its tables or over a list.

#include <algorithm>

#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataTable.h"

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
  if (fListedTransaction) {
    for (std::size_t i = fTransactionTables.size(); i-- > 0;)
      fTransactionTables[i]->CommitTableTransaction(forceToDisk, end);
  } else {
    fLocks->WriteLockAll();
    try {
      for (std::size_t i = fTables.size(); i-- > 0;) fTables[i]->CommitTableTransaction(forceToDisk, end);
    } catch (...) {
      fLocks->WriteUnlockAll();
      throw;
    }
    fLocks->WriteUnlockAll();
    if (end) fLocks->TransUnlockAll();
  }
  if (!end) return;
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
