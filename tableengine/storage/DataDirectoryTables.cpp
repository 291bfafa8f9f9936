// The database directory's list of shared open tables: creating, opening,
// closing, renaming and deleting tables.

#include <algorithm>

#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EnginePaths.h"

namespace {

// The list key of a table name: without path and data extension, at most 60 characters.
std::string TableKey(const TDataDirectory& directory, const std::string& name) {
  return TDataTable::TableNameOf(name, *directory.Engine());
}

// Table names are told apart as the lock slots and the file names are: by
// ASCII case only, so two tables never share one object.
int CompareTableKeys(const std::string& a, const std::string& b) {
  // Only the first 60 characters count: names that differ from the 61st character on are the same
  // table here.
  return CompareTextAscii(a.substr(0, 60), b.substr(0, 60));
}

[[noreturn]] void RaiseTableError(const TDataDirectory& directory, std::uint16_t code, const std::string& table) {
  TEngineErrorDetails details;
  details.DatabaseName = directory.GetDirectoryName();
  details.TableName = table;
  directory.Engine()->RaiseError(code, details);
}

}  // namespace

// Binary search, which relies on fTables being sorted by CompareTableKeys of the table names.
// index is set either way: the match when found, else the place where the key would go, which is
// fTables.size() for a key after all others.
bool TDataDirectory::FindTableIndex(const std::string& name, std::size_t& index) const {
  const std::string key = TableKey(*this, name);
  const auto at = std::lower_bound(fTables.begin(), fTables.end(), key, [](const auto& table, const std::string& k) {
    return CompareTableKeys(table->Name(), k) < 0;
  });
  index = static_cast<std::size_t>(at - fTables.begin());
  return at != fTables.end() && CompareTableKeys((*at)->Name(), key) == 0;
}

TDataTable* TDataDirectory::FindTable(const std::string& name) const {
  std::size_t index;
  return FindTableIndex(name, index) ? fTables[index].get() : nullptr;
}

// Looks for the object itself and not its name, so the search is linear and never dereferences
// table. A result of fTables.size() means not listed.
std::size_t TDataDirectory::IndexOfTable(const TDataTable* table) const {
  for (std::size_t i = 0; i < fTables.size(); ++i)
    if (fTables[i].get() == table) return i;
  return fTables.size();
}

// Keeps fTables sorted, as FindTableIndex needs. An equal name is not refused; the new entry would
// land in front of it.
void TDataDirectory::InsertTable(std::unique_ptr<TDataTable> table) {
  std::size_t index;
  FindTableIndex(table->Name(), index);
  fTables.insert(fTables.begin() + static_cast<std::ptrdiff_t>(index), std::move(table));
}

void TDataDirectory::FreeTableAt(std::size_t index) {
  TDataTable* table = fTables[index].get();
  // fTransactionTables holds bare pointers that Commit and Rollback walk later, so the table must
  // leave it before the erase below destroys the object.
  fTransactionTables.erase(std::remove(fTransactionTables.begin(), fTransactionTables.end(), table),
                           fTransactionTables.end());
  fTables.erase(fTables.begin() + static_cast<std::ptrdiff_t>(index));
}

// Runs the close with fKeepTablesOpen switched off and puts the old value back on both the normal
// and the throwing way out.
void TDataDirectory::CloseForGood(TDataTable* table) {
  const bool keep = fKeepTablesOpen;
  fKeepTablesOpen = false;
  try {
    table->Close(true, true);
  } catch (...) {
    fKeepTablesOpen = keep;
    throw;
  }
  fKeepTablesOpen = keep;
}

TDataTable* TDataDirectory::CreateTable(const std::string& name, bool temporary, const TTableDefinition& definition,
                                        const std::string& password, bool encrypted, bool createNew) {
  CheckWritable(name);
  TDataTable* table = FindTable(name);
  // With createNew a listed name is refused even when idle. Without it an idle table is closed and
  // its object reused for the new files.
  if (table && createNew) RaiseTableError(*this, 13060, name);
  if (table && (table->Users() > 0 || table->InTransaction())) RaiseTableError(*this, 11013, name);
  std::unique_ptr<TDataTable> made;
  if (table) {
    // An idle table kept open still holds its old files.
    CloseForGood(table);
  } else {
    made = std::make_unique<TDataTable>(this, TableKey(*this, name), "", true, temporary, ReadOnly());
    table = made.get();
  }
  table->SetExclusive(true);
  table->SetTemporary(temporary);
  table->CreateFiles(definition, encrypted, password, createNew);
  // A new object is listed only after its files were made: when CreateFiles throws, made frees the
  // object and the list is unchanged.
  if (made) InsertTable(std::move(made));
  return table;
}

TDataTable* TDataDirectory::OpenTable(const std::string& name, const std::string& displayName, bool verify,
                                      bool noOpen, bool kindA, bool kindB, bool temporary, bool exclusive,
                                      bool* keptReadLock) {
  if (keptReadLock) *keptReadLock = false;
  // True while a transaction over all tables runs. Commit and Rollback then walk the whole of
  // fTables, so a table opened now has to join. A listed transaction has its own fixed set of
  // tables, and kindB opens stay out.
  const bool joinAll = fInTransaction && !fListedTransaction && !kindB;
  if (TDataTable* table = FindTable(name)) {
    if (noOpen) return table;
    if (table->Users() > 0 || table->InTransaction() || fKeepTablesOpen) {
      // Exclusive use, held or asked for, clashes with present users. A table that has none but is
      // still in a transaction passes: Users() 0 and InTransaction() true make the second half
      // false.
      if ((table->Exclusive() || exclusive) && (table->Users() > 0 || !table->InTransaction()))
        RaiseTableError(*this, 11013, table->GetDisplayName());
      table->Open(false, verify);
      // Equal flags, both off or both on, make a plain open; CloseTable tests the same pair before
      // it takes the count back.
      if (kindA == kindB) table->CountPlainOpen();
    } else {
      // Nobody uses this idle object, so the new caller's flags replace those of its last use
      // before it is opened again.
      table->SetExclusive(exclusive);
      table->SetTemporary(temporary);
      table->Open(false, verify);
      if (kindA == kindB) table->CountPlainOpen();
      if (joinAll) table->StartTableTransaction(true);
    }
    return table;
  }
  auto made = std::make_unique<TDataTable>(this, TableKey(*this, name), displayName, exclusive, temporary, ReadOnly());
  // A table joining the transaction takes its own locks: only a plain open
  // hands its read lock over.
  bool kept = false;
  made->Open(noOpen, verify, keptReadLock && !joinAll ? &kept : nullptr);
  struct TGiveBack {
    TDataTable* table;
    bool& kept;
    ~TGiveBack() {
      if (!kept) return;
      try {
        // An exception leaving a destructor would end the program, so a failed release is dropped.
        table->ReadUnlockTable();
      } catch (...) {
      }
    }
  } giveBack{made.get(), kept};
  if (!noOpen && kindA == kindB) made->CountPlainOpen();
  if (joinAll) made->StartTableTransaction(true);
  // Taken before the move below, which leaves made empty.
  TDataTable* table = made.get();
  InsertTable(std::move(made));
  if (kept) {
    // Clearing kept disarms giveBack, whose destructor would otherwise release the lock that now
    // belongs to the caller.
    kept = false;
    *keptReadLock = true;
  }
  return table;
}

void TDataDirectory::CloseTable(TDataTable* table, bool trim, bool force, bool kindA, bool kindB) {
  const std::size_t index = IndexOfTable(table);
  if (index == fTables.size()) RaiseTableError(*this, 11010, table ? table->GetDisplayName() : std::string());
  if (force) {
    table->Close(trim, true);
    // After a forced close the table stays listed only for remaining users or a transaction;
    // fKeepTablesOpen does not hold it.
    if (table->Users() > 0 || table->InTransaction()) return;
    FreeTableAt(index);
    return;
  }
  if (table->Users() > 0) table->Close(trim, false);
  // With no users and no transaction left, fKeepTablesOpen still keeps a shared table listed for
  // the next OpenTable, while an exclusive one is freed.
  if (table->Users() > 0 || table->InTransaction() || (fKeepTablesOpen && !table->Exclusive())) {
    if (kindA == kindB) table->UncountPlainOpen();
    return;
  }
  FreeTableAt(index);
}

void TDataDirectory::RenameTable(const std::string& name, TDataDirectory* target, bool toBackupNames,
                                 const std::string& newName) {
  CheckWritable(name);
  std::size_t index;
  if (!FindTableIndex(name, index)) {
    // A table that is not listed gets a local object just to reach its files; it never enters
    // fTables.
    TDataTable table(this, TableKey(*this, name), "", false, false, ReadOnly());
    table.RenameFiles(target, newName, toBackupNames);
    return;
  }
  TDataTable* table = fTables[index].get();
  // A table in a transaction would lose its changes with its files.
  if (table->Users() > 0 || table->InTransaction()) RaiseTableError(*this, 11013, name);
  CloseForGood(table);
  table->RenameFiles(target, newName, toBackupNames);
  if (target != this || toBackupNames) {
    // The object no longer names a table of this directory.
    FreeTableAt(index);
    return;
  }
  // The list is sorted by name, so the object is taken out, renamed and inserted afresh; a new
  // name set in place could break the binary search. The erase follows at once because the move
  // leaves an empty pointer that a search would dereference.
  std::unique_ptr<TDataTable> moved = std::move(fTables[index]);
  fTables.erase(fTables.begin() + static_cast<std::ptrdiff_t>(index));
  moved->SetName(TableKey(*this, newName));
  InsertTable(std::move(moved));
}

void TDataDirectory::DeleteTable(const std::string& name) {
  CheckWritable(name);
  std::size_t index;
  if (!FindTableIndex(name, index)) {
    TDataTable table(this, TableKey(*this, name), "", false, false, ReadOnly());
    table.DeleteFiles();
    return;
  }
  TDataTable* table = fTables[index].get();
  if (table->Users() > 0 || table->InTransaction()) RaiseTableError(*this, 11013, name);
  CloseForGood(table);
  // The files go first: if this raises, the closed table is still listed.
  table->DeleteFiles();
  FreeTableAt(index);
}

// Closes an idle table and drops its object but leaves its files alone. A name that is not listed
// is no error.
void TDataDirectory::ReleaseTable(const std::string& name) {
  CheckWritable(name);
  std::size_t index;
  if (!FindTableIndex(name, index)) return;
  TDataTable* table = fTables[index].get();
  if (table->Users() > 0 || table->InTransaction()) RaiseTableError(*this, 11013, name);
  CloseForGood(table);
  FreeTableAt(index);
}

void TDataDirectory::CloseUnusedTables() {
  // Counts down because CloseTable may free entry i, which shifts only the entries after it: with
  // three tables, freeing index 2 leaves 0 and 1 in place. The test inside covers a list that
  // shrank by more than one.
  for (std::size_t i = fTables.size(); i-- > 0;) {
    if (i >= fTables.size()) continue;
    TDataTable* table = fTables[i].get();
    if (table->Users() == 0) CloseTable(table, true, false, false, false);
  }
}
