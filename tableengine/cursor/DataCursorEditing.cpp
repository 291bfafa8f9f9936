// Appending, changing and deleting records with every index kept in step,
// the write bracket around them, triggers and error events. A change that
// fails after it began is undone through its edit journal: no half-changed
// record or index page is left in the buffers or reaches the files.

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "tableengine/cursor/CursorRestart.h"
#include "tableengine/cursor/EditJournal.h"
#include "tableengine/cursor/KeyBytes.h"
#include "tableengine/cursor/TreePath.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/IndexFile.h"
#include "tableengine/storage/Record.h"

namespace {

constexpr std::size_t kOfsPhysical = 1;
constexpr std::size_t kOfsRecordID = 5;
constexpr std::size_t kOfsHash = 9;
constexpr std::size_t kHashSize = 16;

// A copy of a record buffer that holds records of common sizes in place,
// so that a change allocates no memory for its working copies.
class TRecordCopy {
public:
  TRecordCopy() = default;
  TRecordCopy(const std::uint8_t* bytes, std::size_t size) { Assign(bytes, size); }
  TRecordCopy(const TRecordCopy&) = delete;
  TRecordCopy& operator=(const TRecordCopy&) = delete;

  void Assign(const std::uint8_t* bytes, std::size_t size) {
    fData = fInPlace;
    if (size > sizeof fInPlace) {
      fHeap.resize(size);
      fData = fHeap.data();
    }
    std::memcpy(fData, bytes, size);
    fSize = size;
  }
  std::uint8_t* data() { return fData; }
  std::size_t size() const { return fSize; }
  const std::uint8_t* data() const { return fData; }
  std::uint8_t& operator[](std::size_t at) { return fData[at]; }
  std::uint8_t operator[](std::size_t at) const { return fData[at]; }

private:
  std::uint8_t fInPlace[1024];
  std::vector<std::uint8_t> fHeap;
  std::uint8_t* fData = fInPlace;
  std::size_t fSize = 0;
};

// A record buffer as the cache lends it, pinned: unpinned on leaving unless
// its pin went to a journal.
class TPinnedRecord {
public:
  explicit TPinnedRecord(TRecord* record) : fRecord(record) {}
  ~TPinnedRecord() { Unpin(); }
  TPinnedRecord(const TPinnedRecord&) = delete;
  TPinnedRecord& operator=(const TPinnedRecord&) = delete;

  TRecord* Record() const { return fRecord; }
  void Unpin() {
    if (fPinned) fRecord->Unpin();
    fPinned = false;
  }
  void PassTo(TEditJournal& journal) {
    fPinned = false;
    journal.Touch(fRecord);
  }

private:
  TRecord* fRecord;
  bool fPinned = true;
};

// The caller's record stored in the slot with the prefix a change gives it.
void StoreModified(TRecord& slot, const std::uint8_t* values, std::uint32_t number, std::uint32_t id,
                   const std::uint8_t* digest) {
  slot.Write(values);
  std::uint8_t* stored = slot.Data();
  stored[0] = 0;
  slot.SetPhysicalNumber(number);
  WriteUInt32LE(stored + kOfsRecordID, id);
  std::memcpy(stored + kOfsHash, digest, kHashSize);
}

}  // namespace

// The write bracket: the table write lock (or, in a transaction, only the
// change check), released on every path but one (below).
class TWriteBracket {
public:
  explicit TWriteBracket(TDataCursor& cursor) : fCursor(cursor) {
    if (cursor.InTableTransaction()) {
      cursor.ResyncIfChanged();
      return;
    }
    cursor.WriteLockAndResync();
    fLocked = true;
  }
  ~TWriteBracket() {
    // While a rolled-back state could not be written, the table stays write
    // locked: no other process may read or build on what the failed writes
    // left in the files. The next write bracket or the close writes it.
    if (!fLocked || fCursor.fRestorePending) return;
    try {
      fCursor.WriteUnlock();
    } catch (...) {
    }
  }
  TWriteBracket(const TWriteBracket&) = delete;
  TWriteBracket& operator=(const TWriteBracket&) = delete;

private:
  TDataCursor& fCursor;
  bool fLocked = false;
};

// The lock of the record a change concerns, unless it is held already or
// not needed.
class TRecordLockScope {
public:
  TRecordLockScope(TDataCursor& cursor, std::uint32_t record, bool needed = true) : fCursor(cursor), fRecord(record) {
    TDataTable* table = cursor.Table();
    if (!needed || cursor.Exclusive || cursor.ReadOnlyAttribute() || table->IsRecordLocked(record)) return;
    cursor.LockRecord(record);
    fLocked = true;
  }
  ~TRecordLockScope() {
    if (!fLocked) return;
    try {
      fCursor.UnlockRecord(fRecord);
    } catch (...) {
    }
  }
  TRecordLockScope(const TRecordLockScope&) = delete;
  TRecordLockScope& operator=(const TRecordLockScope&) = delete;
  // Gives back at the end a lock held from before too (an edit's lock).
  void ReleaseHeldLock() {
    if (!fCursor.Exclusive && !fCursor.ReadOnlyAttribute() && fCursor.Table()->IsRecordLocked(fRecord))
      fLocked = true;
  }

private:
  TDataCursor& fCursor;
  std::uint32_t fRecord;
  bool fLocked = false;
};

// The journal of one change: rolled back, and the restored state written
// again, unless the change completed. A change that runs inside no other
// change of the cursor takes the journal of the cursor's last change again.
class TJournalScope {
public:
  explicit TJournalScope(TDataCursor& cursor)
      : fTable(*cursor.fTable), fSlot(cursor.fJournal), fOuter(cursor.fJournal),
        fRestorePending(cursor.fRestorePending), fJournal(JournalOf(cursor)) {
    fSlot = &fJournal;
  }
  ~TJournalScope() {
    fSlot = fOuter;
    if (fCommitted) return;
    try {
      fJournal.Rollback();
    } catch (...) {
    }
    // What a failed write may have left in the files is overwritten with the
    // state before the change; when that fails too, the next write bracket
    // or the close tries again.
    if (fTable.InTransaction() || fTable.Exclusive()) return;
    try {
      fTable.FlushTable(false);
    } catch (...) {
      fRestorePending = true;
    }
  }
  TEditJournal& Journal() { return fJournal; }
  void Commit() {
    fJournal.Commit();
    fCommitted = true;
  }

private:
  TEditJournal& JournalOf(TDataCursor& cursor) {
    std::unique_ptr<TEditJournal>& spare = cursor.fSpareJournal;
    const bool idle = !spare || (spare->Done() && spare->TouchedCount() == 0);
    if (fOuter || !idle) return fNested.emplace(fTable, true);
    if (spare && &spare->Table() == &fTable) {
      spare->Restart();
    } else {
      spare = std::make_unique<TEditJournal>(fTable, true);
    }
    return *spare;
  }

  TDataTable& fTable;
  TEditJournal*& fSlot;
  TEditJournal* fOuter;
  bool& fRestorePending;
  std::optional<TEditJournal> fNested;  // the journal of a change inside another
  TEditJournal& fJournal;
  bool fCommitted = false;
};

namespace {

// After a change is done, what the cursor reads to find its place again
// spills nothing: a spill write failing there would raise for a change that
// stands. The units it would have spilled stay changed in memory until the
// next spill.
class TSpillHoldScope {
public:
  explicit TSpillHoldScope(TDataTable& table) : fTable(table) { table.BeginSpillHold(); }
  ~TSpillHoldScope() { fTable.EndSpillHold(); }
  TSpillHoldScope(const TSpillHoldScope&) = delete;
  TSpillHoldScope& operator=(const TSpillHoldScope&) = delete;

private:
  TDataTable& fTable;
};

}  // namespace

// The open BLOB handles as a post found them: put back when the post
// fails (its block changes are rolled back with the journal), brought up to
// date with the stored record when it succeeds.
class TBlobPostScope {
public:
  explicit TBlobPostScope(TDataCursor& cursor)
      : fCursor(cursor), fStates(cursor.fOpenBlobs.empty() ? std::vector<TDataCursor::TBlobState>()
                                                            : cursor.CaptureBlobStates()) {}
  ~TBlobPostScope() {
    if (!fDone) fCursor.RestoreBlobStates(fStates);
  }
  TBlobPostScope(const TBlobPostScope&) = delete;
  TBlobPostScope& operator=(const TBlobPostScope&) = delete;
  void Commit(std::uint32_t record) {
    fDone = true;
    if (!fStates.empty()) fCursor.FinishBlobPost(fStates, record);
  }

private:
  TDataCursor& fCursor;
  std::vector<TDataCursor::TBlobState> fStates;
  bool fDone = false;
};

// ---- brackets and locks ----

bool TDataCursor::InTableTransaction() const { return fTable->InTransaction(); }

void TDataCursor::WriteLockAndResync() {
  if (Exclusive || fReadOnlyAttribute) return;
  // The read byte lies inside the write region on the same handle: it goes first.
  fTable->ReadUnlockTable();
  const bool changed = fTable->WriteLockTable();
  try {
    FlushPendingRestore();
    if (changed || TableChanged()) Resynchronize();
  } catch (...) {
    if (!fRestorePending) fTable->WriteUnlockTable();
    throw;
  }
}

void TDataCursor::FlushPendingRestore() {
  if (!fRestorePending) return;
  const auto cut = [this] {
    fTable->DataFile().CutToUnits();
    fTable->IndexFile().CutToUnits();
    if (fTable->HasBlobFields() && fTable->BlobFile().IsOpen()) fTable->BlobFile().CutToUnits();
  };
  cut();
  fTable->FlushTable(false);
  // The journal may have finished the failed change first, growing a file
  // past the units the restored headers count.
  cut();
  fRestorePending = false;
}

void TDataCursor::WriteUnlock() {
  if (Exclusive || fReadOnlyAttribute) return;
  fTable->WriteUnlockTable();
}

void TDataCursor::LockRecord(std::uint32_t n) {
  if (Exclusive || fReadOnlyAttribute) return;
  if (n == 0) n = GetCurrentPhysicalRecord();
  const bool changed = fTable->LockRecord(n);
  if (changed || TableChanged()) Resynchronize();
}

void TDataCursor::UnlockRecord(std::uint32_t n) {
  if (Exclusive || fReadOnlyAttribute) return;
  if (n == 0) n = GetCurrentPhysicalRecord();
  fTable->UnlockRecord(n);
}

void TDataCursor::LockTable() {
  if (Exclusive || fReadOnlyAttribute) return;
  const bool changed = fTable->LockTable();
  if (changed || TableChanged()) Resynchronize();
}

void TDataCursor::UnlockTable() {
  if (Exclusive || fReadOnlyAttribute) return;
  fTable->UnlockTable();
}

bool TDataCursor::IsRecordLocked() const {
  const std::uint32_t n = GetCurrentPhysicalRecord();
  return n != 0 && fTable->IsRecordLocked(n);
}

void TDataCursor::FlushBuffers(bool force, bool trimCache, bool blobHeader, bool indexHeader, bool dataHeader) {
  if (force || !Exclusive)
    fTable->FlushTable(trimCache, dataHeader, false, blobHeader, indexHeader);
  else
    fTable->MarkHeadersDirty(dataHeader, indexHeader, blobHeader);
  TakeChangeSnapshot();
}

void TDataCursor::FlushOSBuffers() { fTable->FlushToDisk(); }

void TDataCursor::ResetTableBuffers(bool trimCache, bool reloadHeaders, bool reloadIndexDescriptors) {
  fTable->DiscardBuffers(trimCache, reloadHeaders, reloadIndexDescriptors);
}

// ---- pieces of a change ----

TRecord* TDataCursor::WriteAppendedRecordSlot(std::uint32_t number, const std::uint8_t* record) {
  if (static_cast<std::int64_t>(number) != std::int64_t(DataFile().LastBufferNumber()) + 1) {
    TRecord* slot = WriteRecordSlot(number);
    slot->Write(record);
    return slot;
  }
  // Written whole before the journal keeps it, so not zeroed first: the
  // undo of an appended unit leaves it past the restored end in any case.
  TBuffer* buffer = nullptr;
  if (!DataFile().GetBufferToOverwrite(this, 0, static_cast<std::int32_t>(number), buffer)) RaiseError(8962);
  buffer->Write(record);
  fJournal->Touch(buffer);
  return static_cast<TRecord*>(buffer);
}

TRecord* TDataCursor::StoredRecordSlot(std::uint32_t number) {
  TBuffer* buffer = nullptr;
  if (!fTable->GetDataBuffer(this, static_cast<std::int32_t>(number), false, 0, buffer)) RaiseError(8962);
  return static_cast<TRecord*>(buffer);
}

TRecord* TDataCursor::WriteRecordSlot(std::uint32_t number) {
  TRecord* record = StoredRecordSlot(number);
  fJournal->Touch(record);
  return record;
}

void TDataCursor::Trigger(int kind, std::uint8_t* record, std::int32_t number) {
  if (NoTriggers) return;
  TDataSession* session = GetSession();
  TDataEngine* engine = session->Engine();
  if (engine->TriggerHook) engine->DoTrigger(kind, session, fOld.data(), record, number, this, fDatabase);
}

template <class TBody>
void TDataCursor::RunEdit(int errorKind, std::uint32_t recordNumber, std::uint8_t* values, TBody body) {
  for (;;) {
    // The change and its triggers write the current record.
    fReadCurrent.Valid = false;
    try {
      body();
      fReadCurrent.Valid = false;
      return;
    } catch (const EAbortOperation&) {
      fFiltersStale = true;
      throw;
    } catch (const std::exception& error) {
      // What the change left done is found by a full evaluation.
      fFiltersStale = true;
      if (NoTriggers) throw;
      int action = 0;
      const auto number = errorKind == 0 ? -1 : static_cast<std::int32_t>(recordNumber);
      GetSession()->Engine()->DoErrorEvent(errorKind, GetSession(), action, error, values, number, this, fDatabase);
      if (action == 1) throw EAbortOperation();
      if (action != 2) throw;
    }
  }
}

std::size_t TDataCursor::StoredLength() const {
  return std::min<std::size_t>(fRecordSize, DataFile().GetRecordLength());
}

bool TDataCursor::KeyFieldsDiffer(const TIndexInfo& index, const std::uint8_t* record, const std::uint8_t* other) const {
  if (index.FieldCount == 0) return true;
  for (int k = 0; k < index.FieldCount; ++k) {
    // A key of the record's own number, ID or hash is built the long way.
    const auto at = static_cast<std::size_t>(k);
    if (index.FieldNumbers[at] <= 0) return true;
    const TFieldDescriptor& field = *index.Fields[at];
    if (std::memcmp(record + field.Offset(), other + field.Offset(), field.StoredSize() + 1u) != 0) return true;
  }
  return false;
}

// ---- the changes ----

void TDataCursor::AppendRecord(std::uint8_t* values, bool reposition, bool keepPhysical, bool keepAutoInc,
                               bool skipUnique, bool computeHash) {
  CheckNotReadOnly();
  fAppendedCurrent = false;
  RunEdit(0, 0, values, [&] {
    fAppendedCurrent = false;
    std::fill(fOld.begin(), fOld.end(), 0);
    Trigger(0, values, -1);
    {
      TWriteBracket bracket(*this);
      // Whether the leaf copy and the current record are still those the
      // reposition after the last append left.
      const bool keptFresh = KeptPositionFresh();
      fKept.Valid = false;
      const std::uint32_t slot = DataFile().GetFirstFreeRecord();
      // A slot past the end of the file no other process has seen, and none
      // can append it while this one holds the table's write or transaction
      // lock: only a slot of the deleted chain is locked.
      TRecordLockScope lock(*this, slot, DataFile().Header().FirstDeletedRecord() != 0);
      TRecordCopy record(values, fRecordSize);
      record[0] = 0;
      if (!keepPhysical) WriteUInt32LE(record.data() + kOfsPhysical, 0);
      if (fHasAutoInc && !keepAutoInc) AssignAutoIncValues(record.data(), false);
      if (fHasConstraints) CheckConstraints(record.data());
      AssignRecordID(record.data(), false);
      if (computeHash) ComputeRecordHash(record.data(), record.data() + kOfsHash);
      // A key already in a unique index is refused by its insert, and the
      // journal puts back what the change did before.
      (void)skipUnique;

      // Only a cursor that stays where it was needs its record back.
      TRecordCopy previous;
      if (!reposition) previous.Assign(fCurrent.data(), fCurrent.size());
      const bool hadCurrent = fHasCurrent;
      TJournalScope journal(*this);
      TBlobPostScope blobs(*this);
      const bool fromChain = DataFile().Header().FirstDeletedRecord() != 0;
      TRecord* buffer = fromChain ? WriteRecordSlot(slot) : WriteAppendedRecordSlot(slot, record.data());
      if (fromChain) {
        DataFile().SetFirstDeletedRecord(buffer->GetNextDeleted());
        buffer->Write(record.data());
      }
      buffer->SetPhysicalNumber(slot);
      DataFile().IncRecordCount();
      if (fHasAutoInc) AssignAutoIncValues(buffer->Data(), true);
      AssignRecordID(buffer->Data(), true);
      std::uint8_t key[TIndexInfo::kMaxKeyLength];
      std::uint8_t activeKey[TIndexInfo::kMaxKeyLength];
      std::size_t activeKeyLength = 0;
      // Where the key goes in the active index, unless the words of the
      // record go there after it.
      TKeyPlace place;
      // A cursor that stays where it was keeps its own ordinal.
      place.WantLogical = reposition;
      // A key at or above the first of the last leaf, which the cursor holds
      // as stored, goes into that leaf: its ordinal follows from the cursor's.
      bool ordinalFromLeaf = false;
      const bool placed = fActive.Slot != kTextIndexSlot;
      for (int s = 0; s <= GetSecondaryIndexCount(); ++s) {
        // Not copied: nothing in the loop changes the descriptors.
        const TIndexInfo& index = KeptIndexInfo(static_cast<std::uint8_t>(s));
        BuildKey(index, buffer->Data(), key);
        const bool active = placed && s == fActive.Slot;
        if (active) {
          std::memcpy(activeKey, key, index.KeyLength);
          activeKeyLength = index.KeyLength;
          ordinalFromLeaf = reposition && keptFresh && fLeaf->IsLeaf() && fLeaf->GetNextPage() == 0 &&
                            fLeaf->GetKeyCount() > 0 && fLeaf->KeySize() == fActive.KeyLength &&
                            CompareKeys(fActive, key, fLeaf->GetEntry(1), fActive.KeyLength) >= 0;
          if (ordinalFromLeaf) place.WantLogical = false;
        }
        InsertKey(index, key, slot, active ? &place : nullptr);
      }
      if (ordinalFromLeaf && place.Known) {
        // Elsewhere after all: the cursor finds the record by a search.
        const auto leaf = static_cast<std::uint32_t>(fLeaf->BufferNumber());
        if (place.Leaf == leaf)
          place.Logical = fLogical - fEntry + place.Entry;
        else if (place.Split && place.SplitFrom == leaf)
          place.Logical = fLogical - fEntry + place.SplitKept + place.Entry;
        else
          place.Known = false;
      }
      AddRecordWords(buffer->Data());
      const bool blobsWritten = fTable->HasBlobFields() && PostRecordBlobs(buffer->Data());
      std::memcpy(fCurrent.data(), buffer->Data(), StoredLength());
      journal.Journal().Unpin();
      FlushBuffers(false, false, blobsWritten, true, true);
      journal.Commit();
      const TSpillHoldScope done(*fTable);
      blobs.Commit(slot);
      WriteUInt32LE(values + kOfsPhysical, slot);
      RecordWritten(slot, fCurrent.data(), nullptr);
      if (reposition) {
        fPhysical = slot;
        fHasCurrent = true;
        fBOF = fEOF = false;
        if (place.Known)
          RepositionAt(place, true, keptFresh ? activeKey : nullptr);
        else
          Reposition();
      } else {
        // The cursor stays where it was; its copy of the leaf may be stale.
        bool insertedBefore = false;
        if (place.Known && hadCurrent) {
          std::uint8_t kept[TIndexInfo::kMaxKeyLength];
          // The new record's key in the active index was built for its insert.
          if (activeKeyLength < fActive.KeyLength) BuildKey(fActive, fCurrent.data(), activeKey);
          BuildKey(fActive, previous.data(), kept);
          insertedBefore = CompareKeys(fActive, activeKey, kept, fActive.KeyLength) < 0;
        }
        fCurrent.assign(previous.data(), previous.data() + previous.size());
        fHasCurrent = hadCurrent;
        if (place.Known && hadCurrent && !UpdateTarget)
          RepositionKept(place, insertedBefore, keptFresh);
        else
          Reposition();
      }
    }
    Trigger(1, fCurrent.data(), static_cast<std::int32_t>(fPhysical));
    std::fill(fOld.begin(), fOld.end(), 0);
    fAppendedCurrent = reposition;
  });
}

bool TDataCursor::TakeAppendedRecord(std::uint8_t* buffer) {
  const bool fresh = fAppendedCurrent;
  fAppendedCurrent = false;
  // GetCurrentRecord's reading without a read, without its look for other
  // processes' changes, which none can make: the position and the image the
  // append kept still hold (a trigger or another cursor that changed either
  // makes this false) and the record is in the cache.
  if (!fresh || !(Exclusive || IsTableInTransaction()) || fBOF || fEOF || !KeptPositionFresh() ||
      !DataFile().CachedBuffer(static_cast<std::int32_t>(fPhysical)))
    return false;
  FinishCurrentRecord();
  std::memcpy(buffer, fCurrent.data(), fRecordSize);
  return true;
}

void TDataCursor::ModifyRecord(std::uint8_t* values, bool unlockAfter, bool skipUnique, bool) {
  CheckNotReadOnly();
  fModifiedCurrent.Valid = false;
  RunEdit(1, fPhysical, values, [&] {
    fModifiedCurrent.Valid = false;
    Trigger(2, values, static_cast<std::int32_t>(fPhysical));
    TDataSession* session = GetSession();
    const bool pessimistic = session->LockProtocol() != kLockOptimistic;
    // The handles the triggers opened on the old record, freed before the
    // old record is cleared (afterwards nothing refers to them).
    struct TOldRecordBlobs {
      TDataCursor& cursor;
      bool released = false;
      void Release() {
        if (std::exchange(released, true) || cursor.NoTriggers || !cursor.fTable->HasBlobFields()) return;
        try {
          cursor.ReleaseRecordBlobHandles(cursor.fOld.data());
        } catch (...) {
        }
      }
      ~TOldRecordBlobs() { Release(); }
    } oldBlobs{*this};
    {
      TWriteBracket bracket(*this);
      if (!fHasCurrent || fBOF || fEOF) RaiseError(8709);
      const std::uint32_t number = fPhysical;
      if (!pessimistic && !Exclusive &&
          (std::memcmp(fOld.data() + kOfsHash, fCurrent.data() + kOfsHash, kHashSize) != 0 || fCurrent[0] != 0 ||
           ReadUInt32LE(fOld.data() + kOfsPhysical) != number))
        RaiseError(8708);
      TRecordLockScope lock(*this, number);
      // The constraints and the digest read only the fields, which are
      // stored as the caller gives them.
      if (fHasConstraints) CheckConstraints(values);
      const std::uint32_t id = ReadUInt32LE((KeepRecordIDs ? values : fCurrent.data()) + kOfsRecordID);
      std::uint8_t digest[kHashSize];
      ComputeRecordHash(values, digest);
      // A changed key already in a unique index is refused by its insert.
      (void)skipUnique;
      const bool unlock = unlockAfter && pessimistic;

      TPinnedRecord slot(StoredRecordSlot(number));
      TRecord* buffer = slot.Record();
      TRecordCopy before;
      if (ChangesOnlyItsRecord(values, buffer->Data())) {
        // Nothing after the record's bytes can fail: no journal to undo them.
        if (buffer->Data()[0] != 0) RaiseError(8708);
        // Asked of the fields before they are overwritten (the prefix the
        // store gives is no field): only filter bits that may change need
        // the record as it was.
        const bool bitsHold = FilterBitsHoldAfterWrite(number, values, buffer->Data());
        if (!bitsHold) before.Assign(buffer->Data(), StoredLength());
        StoreModified(*buffer, values, number, id, digest);
        AssignRecordID(buffer->Data(), true);
        std::memcpy(fCurrent.data(), buffer->Data(), StoredLength());
        slot.Unpin();
        FlushBuffers(false, false, false, false, true);
        const std::uint32_t counter = fTable->DataChangeCounter();
        const TSpillHoldScope done(*fTable);
        FinishModify(number, counter, bitsHold ? nullptr : before.data(), unlock);
      } else {
        before.Assign(buffer->Data(), StoredLength());
        TJournalScope journal(*this);
        TBlobPostScope blobs(*this);
        slot.PassTo(journal.Journal());
        if (before[0] != 0) RaiseError(8708);
        StoreModified(*buffer, values, number, id, digest);
        AssignRecordID(buffer->Data(), true);
        std::uint8_t key[TIndexInfo::kMaxKeyLength];
        std::uint8_t old[TIndexInfo::kMaxKeyLength];
        bool keysChanged = false;
        for (int s = 0; s <= GetSecondaryIndexCount(); ++s) {
          if (!KeyFieldsDiffer(KeptIndexInfo(static_cast<std::uint8_t>(s)), buffer->Data(), before.data())) continue;
          const std::shared_ptr<const TIndexInfo> index = CachedIndexInfo(static_cast<std::uint8_t>(s));
          BuildKey(*index, buffer->Data(), key);
          BuildKey(*index, before.data(), old);
          if (CompareKeys(*index, key, old, index->KeyLength) == 0) continue;
          ReplaceKey(*index, old, key, number);
          keysChanged = true;
        }
        const bool wordsChanged = UpdateRecordWords(buffer->Data(), before.data());
        const bool blobsWritten = fTable->HasBlobFields() && PostRecordBlobs(buffer->Data());
        std::memcpy(fCurrent.data(), buffer->Data(), StoredLength());
        journal.Journal().Unpin();
        FlushBuffers(false, false, blobsWritten, keysChanged || wordsChanged, true);
        const std::uint32_t counter = fTable->DataChangeCounter();
        journal.Commit();
        const TSpillHoldScope done(*fTable);
        blobs.Commit(number);
        FinishModify(number, counter, before.data(), unlock);
      }
    }
    // A trigger is given the current record and may write into it.
    if (!NoTriggers && session->Engine()->TriggerHook) fModifiedCurrent.Valid = false;
    Trigger(3, fCurrent.data(), static_cast<std::int32_t>(fPhysical));
    oldBlobs.Release();
    std::fill(fOld.begin(), fOld.end(), 0);
  });
}

const TDataCursor::TKeyedBytes& TDataCursor::KeyedBytes() const {
  const TKeyedBytes& keyed = fKeyedBytes;
  if (keyed.IndexGeneration != IndexFile().DescriptorGeneration() ||
      keyed.FieldGeneration != DataFile().DescriptorGeneration())
    FindKeyedBytes();
  return keyed;
}

bool TDataCursor::ChangesOnlyItsRecord(const std::uint8_t* values, const std::uint8_t* stored) const {
  // Inside another change its journal must see the record; outside a
  // transaction or an exclusive table the change writes the files.
  if (fJournal || !(Exclusive || fTable->InTransaction())) return false;
  const TKeyedBytes& keyed = KeyedBytes();
  if (keyed.Whole) return false;
  for (const auto& [offset, length] : keyed.Runs)
    if (!SameBytes(values + offset, stored + offset, length)) return false;
  return true;
}

void TDataCursor::FindKeyedBytes() const {
  TKeyedBytes& keyed = fKeyedBytes;
  const std::uint64_t indexGeneration = IndexFile().DescriptorGeneration();
  const std::uint64_t fieldGeneration = DataFile().DescriptorGeneration();
  keyed.Whole = true;
  keyed.Runs.clear();
  keyed.IndexGeneration = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> bytes;
  bool whole = fTable->HasBlobFields() || IndexFile().GetIndexDescriptor(kTextIndexSlot).FieldCount() != 0;
  for (int s = 0; !whole && s <= GetSecondaryIndexCount(); ++s) {
    const TIndexInfo& index = KeptIndexInfo(static_cast<std::uint8_t>(s));
    // As KeyFieldsDiffer: a key of the record's own number, ID or hash.
    whole = index.FieldCount == 0;
    for (int k = 0; !whole && k < index.FieldCount; ++k) {
      const auto at = static_cast<std::size_t>(k);
      whole = index.FieldNumbers[at] <= 0;
      if (!whole) bytes.emplace_back(index.Fields[at]->Offset(), index.Fields[at]->StoredSize() + 1u);
    }
  }
  if (!whole) {
    std::sort(bytes.begin(), bytes.end());
    for (const auto& [offset, length] : bytes) {
      if (!keyed.Runs.empty() && offset <= keyed.Runs.back().first + keyed.Runs.back().second) {
        auto& last = keyed.Runs.back();
        last.second = std::max(last.second, offset + length - last.first);
      } else {
        keyed.Runs.emplace_back(offset, length);
      }
    }
  }
  keyed.Whole = whole;
  keyed.IndexGeneration = indexGeneration;
  keyed.FieldGeneration = fieldGeneration;
}

void TDataCursor::FinishModify(std::uint32_t number, std::uint32_t counter, const std::uint8_t* before, bool unlock) {
  if (before) RecordWritten(number, fCurrent.data(), before);
  if (unlock && !Exclusive && fTable->IsRecordLocked(number)) UnlockRecord(number);
  RepositionOnStored(number, counter);
  fModifiedCurrent = {fHasCurrent && fPhysical == number && fTable->DataChangeCounter() == counter, number, counter};
}

void TDataCursor::RepositionOnStored(std::uint32_t number, std::uint32_t counter) {
  const auto stored = [&] {
    return fHasCurrent && number != 0 && fPhysical == number && fTable->DataChangeCounter() == counter &&
           DataFile().CachedBuffer(static_cast<std::int32_t>(number)) != nullptr;
  };
  if (fActive.Slot == kPhysicalOrder) {
    // Reposition's search from the current slot ends on it: it is live.
    if (!stored() || fCurrent[0] != 0 || DataFile().GetRecordCount() <= 0 ||
        static_cast<std::int64_t>(number) > GetPhysicalRecordCount()) {
      Reposition();
      return;
    }
    const bool wasBOF = fBOF && !fEOF;
    const bool wasEOF = fEOF && !fBOF;
    fBOF = wasBOF;
    fEOF = wasEOF;
    FinishCurrentRecord();
    return;
  }
  if (fActive.Slot == kNoIndexSelected) return;
  RefindCurrentRecord();
  if (stored())
    FinishCurrentRecord();
  else
    ReadCurrentRecord(0);
}

bool TDataCursor::TakeModifiedRecord(std::uint8_t* buffer) {
  const TStoredCurrent kept = fModifiedCurrent;
  fModifiedCurrent.Valid = false;
  // As GetCurrentRecord(buffer, false) would copy it, the record being in
  // the cache with the bytes the modify stored.
  if (!kept.Valid || !(Exclusive || IsTableInTransaction()) || !fHasCurrent || fBOF || fEOF ||
      fPhysical != kept.Physical || fTable->DataChangeCounter() != kept.Counter ||
      !DataFile().CachedBuffer(static_cast<std::int32_t>(fPhysical)))
    return false;
  FinishCurrentRecord();
  std::memcpy(buffer, fCurrent.data(), fRecordSize);
  return true;
}

void TDataCursor::DeleteRecord(const std::uint8_t* callersCopy, bool) {
  CheckNotReadOnly();
  RunEdit(3, fPhysical, nullptr, [&] {
    if (!fHasCurrent || fBOF || fEOF) RaiseError(8709);
    std::copy(fCurrent.begin(), fCurrent.end(), fOld.begin());
    Trigger(4, fCurrent.data(), static_cast<std::int32_t>(fPhysical));
    {
      TWriteBracket bracket(*this);
      if (!fHasCurrent || fBOF || fEOF) RaiseError(8708);
      const std::uint32_t number = fPhysical;
      if (!Exclusive && (std::memcmp(callersCopy + kOfsHash, fCurrent.data() + kOfsHash, kHashSize) != 0 ||
                         fCurrent[0] != 0 || ReadUInt32LE(callersCopy + kOfsPhysical) != number))
        RaiseError(8708);
      TRecordLockScope lock(*this, number);
      TJournalScope journal(*this);
      TBlobPostScope blobs(*this);
      TRecord* buffer = WriteRecordSlot(number);
      if (buffer->GetStatus() != 0) RaiseError(8708);
      std::uint8_t key[TIndexInfo::kMaxKeyLength];
      for (int s = 0; s <= GetSecondaryIndexCount(); ++s) {
        const TIndexInfo index = LoadIndexInfo(static_cast<std::uint8_t>(s));
        BuildKey(index, buffer->Data(), key);
        RemoveKey(index, key);
      }
      DataFile().DecRecordCount();
      bool blobsWritten = false;
      if (fTable->HasBlobFields()) {
        EmptyRecordBlobs(buffer->Data());
        RemoveRecordWords(buffer->Data());
        blobsWritten = PostRecordBlobs(buffer->Data());
      } else {
        RemoveRecordWords(buffer->Data());
      }
      std::memcpy(fCurrent.data(), buffer->Data(), StoredLength());
      buffer->SetStatus(1);
      buffer->SetNextDeleted(DataFile().Header().FirstDeletedRecord());
      DataFile().SetFirstDeletedRecord(number);
      journal.Journal().Unpin();
      FlushBuffers(false, false, blobsWritten, true, true);
      journal.Commit();
      const TSpillHoldScope done(*fTable);
      blobs.Commit(number);
      RecordRemoved(number, fOld.data());
      // The slot goes to the next append: no lock may outlive its record.
      lock.ReleaseHeldLock();
      Reposition();
    }
    std::vector<std::uint8_t> gone(fRecordSize, 0);
    WriteUInt32LE(gone.data() + kOfsPhysical, ReadUInt32LE(fOld.data() + kOfsPhysical));
    Trigger(5, gone.data(), static_cast<std::int32_t>(ReadUInt32LE(fOld.data() + kOfsPhysical)));
    std::fill(fOld.begin(), fOld.end(), 0);
  });
}

void TDataCursor::CancelRecord() {
  if (GetSession()->LockProtocol() != kLockOptimistic && !Exclusive && IsRecordLocked()) UnlockRecord(fPhysical);
  std::fill(fOld.begin(), fOld.end(), 0);
}

std::uint16_t TDataCursor::CloneCurrentRecord(std::uint8_t* buffer) {
  return Restarting([&]() -> std::uint16_t {
    ReadCurrentRecord(0);
    if (!fHasCurrent || fBOF || fEOF) return 8709;
    if (!buffer) return 0;
    ClearRecordBuffer(buffer);
    std::vector<std::uint8_t> value(513, 0);
    for (std::size_t i = 0; i < fFields.size(); ++i) {
      const TFieldDescriptor& field = fFields[i];
      // A BLOB value is copied whole, never shared by reference between two
      // records: the copy is a handle of its own that the post writes.
      if (field.DataType() == dtBlob) {
        if (fCurrent[field.Offset()] != 0) CopyBlobInto(field, buffer);
        continue;
      }
      if (field.DataType() == dtInteger && field.SubType() == stAutoInc) continue;
      if (!ReadFieldFromBuffer(field, fCurrent.data(), value.data())) continue;
      WriteFieldToBuffer(field, buffer, value.data());
    }
    return 0;
  });
}
