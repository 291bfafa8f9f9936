// The cursor's life: naming, opening and closing, the table header values,
// the text-index parameters, change detection and the callbacks.

#include "tableengine/cursor/DataCursor.h"

#include <algorithm>
#include <cstring>

#include "tableengine/cursor/CursorRestart.h"
#include "tableengine/cursor/EditJournal.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataJournal.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineNumbers.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/Page.h"

// The directory keeps this pointer until the destructor removes it, so it must outlive the cursor.
TDataCursor::TDataCursor(TDataDirectory* database) : fDatabase(database) {
  fDatabase->AddCursor(this);
}

// An exception must not leave a destructor, so a failed close is swallowed, and the cursor is
// still taken off the directory's list.
TDataCursor::~TDataCursor() {
  try {
    CloseCursor(true);
  } catch (...) {
  }
  fDatabase->RemoveCursor(this);
}

// ---- naming ----

void TDataCursor::SetTableName(const std::string& name) {
  CheckClosed();
  fTableName = TDataTable::TableNameOf(name, *fDatabase->Engine());
}

void TDataCursor::SetDisplayName(const std::string& name) {
  fDisplayName = TDataTable::TableNameOf(name, *fDatabase->Engine());
}

std::string TDataCursor::GetDisplayName() const { return fDisplayName.empty() ? fTableName : fDisplayName; }

std::string TDataCursor::GetDirectoryName() const { return fDatabase->GetDirectoryName(); }

TDataSession* TDataCursor::GetSession() const { return fDatabase->Session(); }

// Callers count on this not returning: LoadFieldDescriptors, for one, dereferences the descriptor
// right after its null check.
void TDataCursor::RaiseError(std::uint16_t code, const std::string& field, const std::string& index,
                             const std::string& message) const {
  TEngineErrorDetails details;
  details.DatabaseName = GetDirectoryName();
  details.TableName = GetDisplayName();
  details.FieldName = field;
  details.IndexName = index;
  details.MessageText = message;
  GetSession()->Engine()->RaiseError(code, details);
}

void TDataCursor::CheckClosed() const {
  if (fOpen) RaiseError(10031);
}

void TDataCursor::CheckExclusive() const {
  if (!Exclusive) RaiseError(10253);
}

void TDataCursor::CheckNotReadOnly() const {
  if (ReadOnly) RaiseError(11013);
}

// A live result that is not a statement's source leaves the active transaction open; for other
// cursors it is committed first.
void TDataCursor::CommitBeforeDefinitionChange() {
  if (LiveResult && !SqlSource) return;
  fDatabase->CommitIfActive();
}

// Runs the change in a transaction of the table: a normal return commits, any exception rolls back
// and goes on to the caller.
void TDataCursor::ChangeAtomically(const std::function<void()>& change) {
  // The table's transaction keeps every change in its caches and spill
  // file, so that none reaches the files before the commit.
  fTable->StartTableTransaction(false);
  try {
    change();
    // Inside the try, so that a commit that fails is rolled back like a change that fails.
    fTable->CommitTableTransaction(true, true);
  } catch (...) {
    // Moves the change asked the journal for go with it.
    fDatabase->Journal().DropMoves();
    try {
      // Asked first, since the failure may come from the commit itself and not only from the
      // change.
      if (fTable->InTransaction()) fTable->RollbackTableTransaction();
    } catch (...) {
      // The files were not touched: the table is as before the change.
    }
    // Rethrows the change's own exception, even when the rollback failed too.
    throw;
  }
}

// ---- opening and closing ----

void TDataCursor::ClearFields() {
  fFields.clear();
  fRecordSize = 0;
  fHasConstraints = fHasDefaults = fHasAutoInc = fHasComputed = false;
  fConstrainedFields.clear();
  fExpressions.clear();
}

// Rebuilds the field list and the flags derived from it from the open data file. Descriptors are
// numbered from 1, so field 1 lands in fFields[0].
void TDataCursor::LoadFieldDescriptors() {
  ClearFields();
  const std::uint16_t count = DataFile().GetFieldCount();
  fFields.reserve(count);
  for (std::int32_t i = 1; i <= count; ++i) {
    const TFieldDescriptor* field = DataFile().GetFieldDescriptor(i);
    if (!field) RaiseError(8961);
    fFields.push_back(*field);
    if (field->DataType() == 6 && field->SubType() == 29) fHasAutoInc = true;
    if (field->Required() || !field->MinValue().empty() || !field->MaxValue().empty()) fHasConstraints = true;
    if (!field->DefaultValue().empty()) fHasDefaults = true;
  }
  fRecordSize = DataFile().GetRecordLength();
  NoteConstrainedFields();
}

// Opens the table, takes the change snapshot, loads the fields, sizes the buffers, checks the
// index counts, rebuilds indexes if asked, and only then selects an index and a position. Does
// nothing on an open cursor; any failure closes it again and is rethrown.
void TDataCursor::OpenCursor() {
  if (fOpen) return;
  ClearFields();
  fActive = TIndexInfo();
  // Stays so until SetActiveIndex below. Resynchronize and EnsureTextIndexParams test for it, so
  // that during the opening neither repositions a cursor that has no place yet.
  fActive.Slot = kNoIndexSelected;
  const bool verify = !RepairOpen && !AlterationTarget;
  bool readLocked = false;
  fTable = fDatabase->OpenTable(fTableName, fDisplayName, verify, Uncounted, SqlSource, LiveResult, Temporary,
                                Exclusive, &readLocked);
  // Set as soon as the table is held: CloseCursor returns at once on a cursor that is not open,
  // and the handler below relies on it to give the table back.
  fOpen = true;
  // The read lock under which the table read its headers holds on through
  // the checks and the first record, which need no change check of their
  // own then; a read of the files made anew takes its own.
  if (readLocked) {
    BeginReadRun();
    // Must follow BeginReadRun, which clears it. With it set, the EndRead calls made during the
    // opening count as ends within the run and keep the lock.
    fReadRunKept = true;
    fReadRunEnds = 0;
    fReadRunSince = std::chrono::steady_clock::now();
  }
  try {
    if (readLocked && (Exclusive || fTable->MarkedReadOnly() || fTable->IndexRebuild())) {
      readLocked = false;
      EndReadRun();
      fTable->ReadUnlockTable();
    }
    // Both tests only turn ReadOnly on, so a cursor that was asked to be read-only stays so on a
    // writable table.
    if (fTable->ReadOnly()) ReadOnly = true;
    fReadOnlyAttribute = fTable->MarkedReadOnly();
    if (fReadOnlyAttribute) ReadOnly = true;
    fLocale = DataFile().GetLocale();
    TakeChangeSnapshot();
    LoadFieldDescriptors();
    // The record buffers take their size from fRecordSize, which LoadFieldDescriptors has just
    // set.
    fCurrent.assign(fRecordSize, 0);
    fOld.assign(fRecordSize, 0);
    fScratch.assign(fRecordSize, 0);
    fLeaf = fTable->NewWorkPage(-1);
    ClearPosition();
    if (verify && !fTable->IndexRebuild()) {
      struct TEnd {
        TDataCursor& cursor;
        ~TEnd() { cursor.EndRead(); }
      } end{*this};
      // Takes the read lock that the guard above gives back, also when one of the checks raises an
      // error.
      CheckTableChanged();
      fTable->VerifyIndexCount();
      // Each secondary index holds a key per record too.
      const std::int64_t records = DataFile().GetRecordCount();
      for (int slot = 1; slot <= GetSecondaryIndexCount(); ++slot) {
        // An index without a root page counts as 0 keys, which fits only an empty table. With 100
        // records, an index of 99 keys raises the error.
        TPage* root = ReadRoot(LoadIndexInfo(static_cast<std::uint8_t>(slot)));
        const std::int64_t keys = root ? root->TotalKeyCount() : 0;
        // Released before the comparison, so that the error leaves no page held.
        if (root) ReleasePage(root);
        if (keys != records) RaiseError(8965);
      }
    }
    if (fTable->IndexRebuild()) {
      RecreateDefaultIndexes();
      // Cleared only after the rebuild succeeded; an exception leaves the request standing.
      fTable->SetIndexRebuild(false);
    }
    // A repair opening ends here, with no index selected and no record read.
    if (RepairOpen) {
      EndReadRun();
      return;
    }
    // Statements read in physical order; other cursors start on slot 0, the primary index.
    SetActiveIndex(SqlSource ? kPhysicalOrder : 0);
    // A statement enters its tables at their first or last row or only
    // seeks them: its cursors open unpositioned, reading no records ahead.
    if (!SqlSource) SetToBegin();
    // Lets go of the read lock kept since the table was opened.
    EndReadRun();
  } catch (...) {
    try {
      CloseCursor(true);
    } catch (...) {
    }
    throw;
  }
}

// Writes modified text-index parameters, gives the table back and resets the cursor. An error in
// writing the parameters is held until the table is closed, then rethrown.
void TDataCursor::CloseCursor(bool discard) {
  if (!fOpen) return;
  // Has to come while fTable is still set, since EndRead does nothing without a table and the lock
  // would stay.
  EndReadRun();
  // A guard object, so that the reset also happens when CloseTable throws or the kept failure is
  // rethrown. It runs last, after fTable has been used.
  struct TFinish {
    TDataCursor& cursor;
    ~TFinish() {
      cursor.fTable = nullptr;
      cursor.fLeaf.reset();
      cursor.fCurrent.clear();
      cursor.fOld.clear();
      cursor.fScratch.clear();
      cursor.fHashedBytes.clear();
      cursor.fFilters.clear();
      cursor.ClearRange();
      cursor.ClearFields();
      cursor.fLocale = 0;
      cursor.fActive = TIndexInfo();
      // The callbacks are dropped with the table: whoever reopens the cursor has to set them
      // again.
      cursor.OnStepProgress = nullptr;
      cursor.OnLog = nullptr;
      cursor.OnProgress = nullptr;
      cursor.OnDataLoss = nullptr;
      cursor.fTextParamsLoaded = cursor.fTextParamsModified = false;
      cursor.fOpenBlobs.clear();
      cursor.fRestorePending = false;
      cursor.fOpen = false;
    }
  } finish{*this};
  fHasCurrent = false;
  fBOF = fEOF = true;
  fLogical = 0;
  fPhysical = 0;
  std::exception_ptr failure;
  try {
    if ((fTextParamsModified || fRestorePending) && !ReadOnly) {
      WriteLockAndResync();
      try {
        WriteTextIndexParams();
      } catch (...) {
        fRestorePending = false;
        // The write lock is given back on this path too, before the error travels on.
        WriteUnlock();
        throw;
      }
      WriteUnlock();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // An Uncounted cursor does not hand its table back to the directory here.
  if (!Uncounted) fDatabase->CloseTable(fTable, discard, false, SqlSource, LiveResult);
  if (failure) std::rethrow_exception(failure);
}

// ---- header values ----

std::string TDataCursor::GetDataHeader(std::uint8_t* header) {
  // Copies the header image into the caller's buffer, which must have room for all of it, and
  // returns the password, empty for a table that is not encrypted.
  if (fOpen) {
    DataFile().CopyHeaderImage(header);
    return fTable->IsEncrypted() ? fTable->GetPassword() : std::string();
  }
  // Read through a table object of its own that is never listed: shared,
  // for this call only.
  TDataTable probe(fDatabase, fTableName, GetDisplayName(), false, Temporary, fDatabase->ReadOnly());
  probe.SetFileNames(false);
  probe.DataFile().Open();
  std::string password;
  try {
    probe.DataFile().CopyHeaderImage(header);
    if (probe.IsEncrypted()) password = probe.GetPassword();
  } catch (...) {
    probe.DataFile().Close();
    throw;
  }
  probe.DataFile().Close();
  return password;
}

namespace {

// Lets the getters below work on a closed cursor as well: open, they read the header in memory;
// closed, each call opens the data file, copies its header and closes it again.
template <class TValue, class TRead>
TValue HeaderValue(TDataCursor& cursor, TRead read) {
  if (cursor.IsOpen()) return read(cursor.Table()->DataFile().Header());
  TDataFileHeader header;
  cursor.GetDataHeader(header.Bytes());
  return read(header);
}

}  // namespace

std::int32_t TDataCursor::GetLastAutoIncValue() {
  return HeaderValue<std::int32_t>(*this, [](const TDataFileHeader& h) { return std::int32_t(h.LastAutoInc()); });
}

void TDataCursor::SetLastAutoIncValue(std::int32_t value) {
  DataFile().SetLastAutoInc(static_cast<std::uint32_t>(value));
}

std::uint32_t TDataCursor::GetBlobBlockSize() {
  return HeaderValue<std::uint32_t>(*this, [](const TDataFileHeader& h) { return h.BlobBlockSize(); });
}

std::uint32_t TDataCursor::GetIndexPageSize() {
  return HeaderValue<std::uint32_t>(*this, [](const TDataFileHeader& h) { return h.IndexPageSize(); });
}

std::uint32_t TDataCursor::GetLocale() {
  return HeaderValue<std::uint32_t>(*this, [](const TDataFileHeader& h) { return h.Locale(); });
}

std::uint16_t TDataCursor::GetUserMajorVersion() {
  return HeaderValue<std::uint16_t>(*this, [](const TDataFileHeader& h) { return h.UserMajorVersion(); });
}

std::uint16_t TDataCursor::GetUserMinorVersion() {
  return HeaderValue<std::uint16_t>(*this, [](const TDataFileHeader& h) { return h.UserMinorVersion(); });
}

std::string TDataCursor::GetDescription() {
  return HeaderValue<std::string>(*this, [](const TDataFileHeader& h) { return h.Description(); });
}

bool TDataCursor::IsEncrypted() {
  return HeaderValue<bool>(*this, [](const TDataFileHeader& h) { return h.Encrypted(); });
}

std::uint32_t TDataCursor::GetLastRecordID() const { return DataFile().GetLastRecordID(); }
void TDataCursor::SetLastRecordID(std::uint32_t id) { DataFile().SetLastRecordID(id); }
std::uint32_t TDataCursor::NextRecordID() { return DataFile().NextRecordID(); }
std::uint32_t TDataCursor::NextBlobStamp() { return DataFile().NextBlobStamp(); }
std::uint32_t TDataCursor::GetDeletedRecordChain() const { return DataFile().Header().FirstDeletedRecord(); }
void TDataCursor::SetDeletedRecordChain(std::uint32_t record) { DataFile().SetFirstDeletedRecord(record); }

// ---- text-index parameters ----

const TLocaleStringList& TDataCursor::GetStopWords() {
  // The parameters are read on first use, so opening a table does not pay for them.
  EnsureTextIndexParams();
  return fStopWords;
}

const TTextIndexCharSet& TDataCursor::GetSpaceChars() {
  EnsureTextIndexParams();
  return fSpaceChars;
}

const TTextIndexCharSet& TDataCursor::GetIncludeChars() {
  EnsureTextIndexParams();
  return fIncludeChars;
}

// Replaces the parameters in memory only; WriteTextIndexParams stores them later. A null stopWords
// leaves the list empty and does not bring in the engine's defaults.
void TDataCursor::SetTextIndexParams(const std::vector<std::string>* stopWords, const TTextIndexCharSet& spaceChars,
                                     const TTextIndexCharSet& includeChars) {
  fStopWords.SetLocale(fLocale);
  fStopWords.Clear();
  // Cut to 255 bytes, because ReadTextIndexParams refuses a longer word as damage.
  if (stopWords)
    for (const std::string& word : *stopWords) fStopWords.Add(word.substr(0, 255));
  fSpaceChars = spaceChars;
  fIncludeChars = includeChars;
  // Marked as loaded too, or the next getter would read the stored values over the new ones.
  fTextParamsLoaded = true;
  fTextParamsModified = true;
}

void TDataCursor::EnsureTextIndexParams() {
  if (fTextParamsLoaded) return;
  // Without a selected index there is no position to restore, so the read runs outside the restart
  // bracket.
  if (!fOpen || fActive.Slot == kNoIndexSelected) {
    ReadTextIndexParams();
    return;
  }
  Restarting([&] {
    ReadTextIndexParams();
    return 0;
  });
}

namespace {

// The text-parameter stream across a chain of raw pages: an item never
// straddles two pages.
class TParamStream {
public:
  explicit TParamStream(std::size_t usable) : fUsable(usable) {}
  std::size_t Room() const { return fUsable - fOffset; }
  std::size_t fUsable;
  std::size_t fOffset = 0;
};

// Packs the set into 32 bytes, lowest bit first: character 65 is bit 1 of byte 8, since 65 / 8 =
// 8, remainder 1.
std::vector<std::uint8_t> SetBytes(const TTextIndexCharSet& set) {
  std::vector<std::uint8_t> bytes(32, 0);
  for (std::size_t c = 0; c < 256; ++c)
    if (set.test(c)) bytes[c / 8] = static_cast<std::uint8_t>(bytes[c / 8] | (1u << (c % 8)));
  return bytes;
}

// The inverse of SetBytes; the pointer must have 32 readable bytes behind it.
TTextIndexCharSet BytesSet(const std::uint8_t* bytes) {
  TTextIndexCharSet set;
  for (std::size_t c = 0; c < 256; ++c)
    if (bytes[c / 8] & (1u << (c % 8))) set.set(c);
  return set;
}

}  // namespace

// Reads what WriteTextIndexParams lays down: a word count, each word as length and bytes, then the
// space and include sets, each behind its length of 32. Numbers are 32-bit little-endian. The
// loaded flag is set only at the end, so a read that was broken off starts again from cleared
// values.
void TDataCursor::ReadTextIndexParams() {
  fStopWords.SetLocale(fLocale);
  fStopWords.Clear();
  fSpaceChars.reset();
  fIncludeChars.reset();
  std::uint32_t number = IndexFile().GetDataPage(kTextIndexSlot);
  // No page was ever written for the parameters: the engine's defaults apply.
  if (number == 0) {
    GetSession()->Engine()->GetDefaultTextIndexParams(fStopWords, fSpaceChars, fIncludeChars);
    fTextParamsLoaded = true;
    fTextParamsModified = false;
    return;
  }
  const std::size_t usable = GetUsablePageSize();
  TPage* page = ReadPage(-1, number);
  // A page that cannot be had is taken as a sign of a changed table; Restarting catches this and
  // runs the read again.
  if (!page) throw TCursorRestart();
  std::size_t offset = 0;
  // Reads count bytes at the stream's place, moving to the next page when
  // they do not fit in the rest of this one.
  auto take = [&](std::uint8_t* target, std::size_t count) {
    if (count > usable) RaiseError(8965);
    // Must match the writer's page break. With 4000 usable bytes and offset 3990, a 20-byte word
    // is read from offset 0 of the next page and the last 10 bytes here are skipped.
    if (offset + count > usable) {
      const std::uint32_t next = page->GetNextPage();
      ReleasePage(page);
      // Cleared so that the handler below cannot release the same page a second time if the next
      // step throws.
      page = nullptr;
      if (next == 0) RaiseError(8965);
      page = ReadPage(-1, next);
      if (!page) throw TCursorRestart();
      offset = 0;
    }
    // Checked before the copy, so that a damaged chain raises an error instead of reading past the
    // page's data.
    if (page->GetPageType() != TPage::ptRaw || page->Size() < offset + count) RaiseError(8965);
    std::memcpy(target, page->Data() + offset, count);
    offset += count;
  };
  try {
    std::uint8_t word[4];
    take(word, 4);
    const auto count = static_cast<std::int32_t>(ReadUInt32LE(word));
    // Read as signed, so a count with its top bit set is refused before the loop.
    if (count < 0) RaiseError(8965);
    for (std::int32_t i = 0; i < count; ++i) {
      take(word, 4);
      const std::uint32_t length = ReadUInt32LE(word);
      if (length > 255) RaiseError(8965);
      std::string text(length, '\0');
      if (length > 0) take(reinterpret_cast<std::uint8_t*>(text.data()), length);
      fStopWords.Add(text);
    }
    std::uint8_t set[32];
    for (TTextIndexCharSet* target : {&fSpaceChars, &fIncludeChars}) {
      take(word, 4);
      if (ReadUInt32LE(word) != 32) RaiseError(8965);
      take(set, 32);
      *target = BytesSet(set);
    }
  } catch (...) {
    ReleasePage(page);
    throw;
  }
  ReleasePage(page);
  fTextParamsLoaded = true;
  fTextParamsModified = false;
}

// Cuts the parameters into items first and then lays them over a chain of raw pages under a
// journal of its own. CloseCursor calls it with the write lock held.
void TDataCursor::WriteTextIndexParams() {
  if (!fTextParamsModified) return;
  std::vector<std::vector<std::uint8_t>> items;
  auto word32 = [](std::uint32_t value) {
    std::vector<std::uint8_t> bytes(4);
    WriteUInt32LE(bytes.data(), value);
    return bytes;
  };
  items.push_back(word32(static_cast<std::uint32_t>(fStopWords.Count())));
  for (int i = 0; i < fStopWords.Count(); ++i) {
    const std::string& text = fStopWords.Strings(i);
    items.push_back(word32(static_cast<std::uint32_t>(text.size())));
    // An empty word is stored as its length alone; the reader likewise takes no bytes for length
    // 0.
    if (!text.empty()) items.emplace_back(text.begin(), text.end());
  }
  for (const TTextIndexCharSet* set : {&fSpaceChars, &fIncludeChars}) {
    items.push_back(word32(32));
    items.push_back(SetBytes(*set));
  }
  const std::size_t usable = GetUsablePageSize();
  TEditJournal* outer = fJournal;
  TEditJournal journal(*fTable, false);
  // The journal is local to this call, so the outer one must be put back on both ways out, or
  // fJournal would point at a destroyed object.
  fJournal = &journal;
  try {
    std::uint32_t number = IndexFile().GetDataPage(kTextIndexSlot);
    TPage* page = nullptr;
    if (number == 0) {
      page = AllocatePage(-1, number);
      // Links the new first page to the text slot, where ReadTextIndexParams looks for it.
      IndexFile().SetDataPage(kTextIndexSlot, number);
    } else {
      page = WritePage(-1, number);
    }
    // Type and size are set before any bytes are copied: the reader refuses a page that is not raw
    // or is too short.
    auto prepare = [&](TPage* raw) {
      raw->SetPageType(TPage::ptRaw);
      raw->SetToUsableSize();
      raw->SetDirty(true);
    };
    prepare(page);
    std::size_t offset = 0;
    for (const auto& item : items) {
      // An item that ends exactly at the page's end still stays: 3996 + 4 with 4000 usable bytes
      // does not break, one byte more does.
      if (offset + item.size() > usable) {
        std::uint32_t next = page->GetNextPage();
        TPage* following = nullptr;
        // Pages already chained are written over first; new ones are allocated only past the end
        // of the chain.
        if (next == 0) {
          following = AllocatePage(-1, next);
          page->SetNextPage(next);
        } else {
          following = WritePage(-1, next);
        }
        page = following;
        prepare(page);
        offset = 0;
      }
      std::memcpy(page->Data() + offset, item.data(), item.size());
      offset += item.size();
    }
    journal.Commit();
  } catch (...) {
    fJournal = outer;
    throw;
  }
  fJournal = outer;
  // Cleared only after the commit, so a failed write leaves the parameters marked as modified.
  fTextParamsModified = false;
  FlushBuffers(false, false, false, true, true);
}

// ---- change detection ----

void TDataCursor::TakeChangeSnapshot() {
  if (!fTable) return;
  fSnapshot[0] = fTable->DataChangeCounter();
  fSnapshot[1] = fTable->IndexChangeCounter();
  // A table without blob fields gets 0 here and in TableChanged, so this part then compares equal.
  fSnapshot[2] = fTable->HasBlobFields() ? fTable->BlobChangeCounter() : 0;
}

bool TDataCursor::TableChanged() const {
  if (!fTable || Exclusive || fReadOnlyAttribute) return false;
  // Compared for difference, not for order, so a counter that wrapped round still shows a change.
  return fSnapshot[0] != fTable->DataChangeCounter() || fSnapshot[1] != fTable->IndexChangeCounter() ||
         fSnapshot[2] != (fTable->HasBlobFields() ? fTable->BlobChangeCounter() : 0);
}

void TDataCursor::Resynchronize() {
  // Taken before Reposition. If that is cut short by a restart, the snapshot already matches and
  // TableChanged says no, which is why Restarting then asks for the resynchronisation itself.
  TakeChangeSnapshot();
  // Another cursor, session or process changed the table.
  if (!fFilters.empty()) fFiltersStale = true;
  if (fActive.Slot == kNoIndexSelected) return;
  Reposition();
}

void TDataCursor::ResyncIfChanged() {
  if (UpdateTarget) return;
  if (TableChanged()) Resynchronize();
}

// With strict detection this takes the read lock and leaves it held for the operation that
// follows; EndRead gives it back. Otherwise only the counters in memory are compared.
void TDataCursor::CheckForChanges() {
  if (Exclusive || fReadOnlyAttribute) return;
  if (GetSession()->StrictChangeDetection()) {
    const bool changed = fTable->ReadLockTable();
    // Either sign is enough: what the lock call reports, or counters that differ from this
    // cursor's snapshot.
    if (changed || TableChanged()) Resynchronize();
    return;
  }
  ResyncIfChanged();
}

// Takes the read lock whatever the session's detection mode, and the guard returns it even when
// the resynchronisation throws.
void TDataCursor::Refresh() {
  if (!Exclusive && !fReadOnlyAttribute) {
    struct TEnd {
      TDataCursor& cursor;
      ~TEnd() { cursor.EndRead(); }
    } end{*this};
    const bool changed = fTable->ReadLockTable();
    if (changed || TableChanged()) Resynchronize();
  }
}

// Returns with the read lock held, so the caller owes an EndRead. It reports a change but does not
// reposition the cursor.
bool TDataCursor::CheckTableChanged() {
  if (!fTable || Exclusive || fReadOnlyAttribute) return false;
  return fTable->ReadLockTable();
}

bool TDataCursor::ReadLockOnly() { return CheckTableChanged(); }

// Ends one read. Outside a run the lock is released at once. Within a run the first end keeps it
// and starts the clock, and later ends release it once kReadRunHold has passed. The opening test
// matches that of the locking methods, so that locks and unlocks pair up.
void TDataCursor::EndRead() {
  if (!fTable || Exclusive || fReadOnlyAttribute) return;
  if (fReadRun) {
    if (!fReadRunKept) {
      fReadRunKept = true;
      fReadRunEnds = 0;
      fReadRunSince = std::chrono::steady_clock::now();
      return;
    }
    // A step takes far less than the hold: a clock read at every end would
    // cost more than the step's own bracket.
    if (++fReadRunEnds < kReadRunClockEnds) return;
    fReadRunEnds = 0;
    if (std::chrono::steady_clock::now() - fReadRunSince < kReadRunHold) return;
    // The run itself goes on: the next end keeps the lock again and starts a new hold.
    fReadRunKept = false;
  }
  fTable->ReadUnlockTable();
}

void TDataCursor::EndReadOfPart() {
  // Sets the count one short of the limit, so that the increment in EndRead reaches it and the
  // clock is read at this very end, whatever number of ends came before.
  if (fReadRunKept) fReadRunEnds = kReadRunClockEnds - 1;
  EndRead();
}

// Takes no lock itself; it only changes what the following EndRead calls do.
void TDataCursor::BeginReadRun() {
  fReadRun = true;
  fReadRunKept = false;
}

void TDataCursor::EndReadRun() {
  if (!fReadRun) return;
  // Cleared before EndRead, which would otherwise take the run's branch and might keep the lock.
  fReadRun = false;
  fReadRunKept = false;
  EndRead();
}

// ---- callbacks ----

void TDataCursor::DoSteppedProgress(const std::string& step, std::uint16_t percent) {
  if (OnStepProgress) OnStepProgress(step, percent);
}

void TDataCursor::DoLog(const std::string& text) {
  if (OnLog) OnLog(text);
}

void TDataCursor::DoProgress(std::uint16_t percent) {
  if (OnProgress) OnProgress(percent);
}

void TDataCursor::DoDataLost(TDataLossCause cause, const std::string& context, bool& stopAsking,
                             bool& continueWork) {
  // The two flags change places here: the callback takes continueWork first. Both are bool
  // references, so the compiler would not notice a swap. Without a handler they keep the caller's
  // values.
  if (OnDataLoss) OnDataLoss(cause, context, continueWork, stopAsking);
}

std::uint16_t TDataCursor::GetProgressStep() const {
  return static_cast<std::uint16_t>(GetSession()->GetProgressStep());
}
