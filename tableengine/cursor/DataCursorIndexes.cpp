// Adding, building, dropping and rebuilding whole indexes.

#include <algorithm>
#include <cstring>
#include <exception>

#include "tableengine/cursor/CursorRestart.h"
#include "tableengine/cursor/EditJournal.h"
#include "tableengine/cursor/ProgressReporter.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/IndexKeys.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/Record.h"

void TDataCursor::AddSecondaryIndex(TIndexDescriptor descriptor, bool noAsk) {
  CommitBeforeDefinitionChange();
  CheckExclusive();
  CheckNotReadOnly();
  const std::string name = TrimText(descriptor.Name()).substr(0, 60);
  descriptor.SetName(name);
  int keyLength = 0;
  int count = 0;
  for (int k = 1; k <= TIndexDescriptor::kMaxFieldCount; ++k) {
    const std::int16_t number = descriptor.KeyField(k);
    if (number == 0) break;
    const TFieldDescriptor* field = DataFile().FindFieldByNumber(number);
    if (!field) RaiseError(10023, std::to_string(number), name);
    keyLength += KeyFieldWidth(*field) + 1;
    ++count;
  }
  const int limit = std::min<int>(TIndexInfo::kMaxKeyLength, static_cast<int>(GetIndexPageSize() - 13) / 3);
  if (keyLength == 0 || keyLength > limit) RaiseError(10026, {}, name);
  if (!descriptor.Unique()) keyLength += 4;
  descriptor.SetFieldCount(static_cast<std::uint8_t>(count));
  descriptor.SetKeySize(static_cast<std::uint16_t>(keyLength));

  const std::uint8_t previous = fActive.Slot;
  fTable->BackupIndexFile(fDatabase);
  try {
    IndexFile().AddSecondaryIndex(descriptor);
  } catch (...) {
    fTable->RestoreIndexFile(fDatabase, false, true);
    throw;
  }
  const auto slot = static_cast<std::uint8_t>(GetSecondaryIndexCount());
  std::exception_ptr failure;
  try {
    BuildIndexOver(LoadIndexInfo(slot), noAsk);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // The index file as it was before; the data file was not touched.
    fTable->RestoreIndexFile(fDatabase, false, true);
    ResetTableBuffers(false, true, true);
    fActive = TIndexInfo();
    SetActiveIndex(previous <= GetSecondaryIndexCount() ? previous : 0);
    TakeChangeSnapshot();
    SetToBegin();
    std::rethrow_exception(failure);
  }
  fTable->RestoreIndexFile(fDatabase, true, true);
  FlushBuffers(false, false, true, true, true);
  fActive = TIndexInfo();
  SetActiveIndex(previous);
  SetToBegin();
}

// Inserts every live record's key into the new index. A duplicate of a
// unique index removes the record only when noAsk is set or the data-loss
// callback says so; the removals wait until the whole build succeeded, so a
// stopped build leaves the data as it was.
void TDataCursor::BuildIndexOver(const TIndexInfo& index, bool noAsk) {
  const std::int32_t slots = GetPhysicalRecordCount();
  std::vector<std::uint32_t> doomed;
  bool continueWork = true;
  bool stopAsking = false;
  std::vector<std::uint8_t> record(DataFile().GetRecordLength());
  std::uint8_t key[TIndexInfo::kMaxKeyLength];
  TProgressReporter progress(GetProgressStep(), [this](std::uint16_t percent) { DoProgress(percent); });
  for (std::int32_t n = 1; n <= slots && continueWork; ++n) {
    if (!ReadRecordImage(static_cast<std::uint32_t>(n), record.data(), 1)) RaiseError(8962);
    if (record[0] != 0) continue;
    try {
      BuildKey(index, record.data(), key);
      if (index.Unique && KeyExists(index, key)) {
        if (noAsk) {
          doomed.push_back(static_cast<std::uint32_t>(n));
          continue;
        }
        RaiseDuplicateKey(index);
      }
      InsertKey(index, key, static_cast<std::uint32_t>(n));
    } catch (const ELORNEXEngineError& error) {
      if (error.ErrorCode() != 9729) throw;
      if (stopAsking) {
        doomed.push_back(static_cast<std::uint32_t>(n));
      } else if (!OnDataLoss) {
        throw;
      } else {
        DoDataLost(dlKeyViolation, error.Message(), stopAsking, continueWork);
        if (continueWork) doomed.push_back(static_cast<std::uint32_t>(n));
        else throw;
      }
    }
    progress.Item(n, slots);
  }
  progress.Finish();
  for (std::uint32_t n : doomed) {
    if (!ReadRecordImage(n, record.data(), 0)) RaiseError(8962);
    RemoveRecordKeys(n, record.data(), index.Slot);
    DataFile().DecRecordCount();
  }
}

void TDataCursor::DeleteIndex(const std::string& name) {
  CheckExclusive();
  CheckNotReadOnly();
  const std::string wanted = TrimText(name);
  for (int slot = 0; slot <= GetSecondaryIndexCount(); ++slot) {
    if (SameTextAscii(TrimText(IndexFile().GetIndexDescriptor(slot).Name()), wanted)) {
      DropIndex(slot, true, true);
      fActive = TIndexInfo();
      SetActiveIndex(0);
      SetToBegin();
      return;
    }
  }
  RaiseError(10022, {}, name);
}

void TDataCursor::DropIndex(int slot, bool rebuild, bool remove) {
  // The RecordID primary index stands for the table's records: dropping it
  // would only lose them from the primary order.
  if (slot == 0 && HasRecordIDPrimaryIndex()) return;
  const std::uint32_t root = IndexFile().GetRootPage(slot);
  if (root != 0) FreePageTree(slot, root);
  IndexFile().RemoveIndex(slot, remove);
  const std::uint8_t active = fActive.Slot;
  fActive = TIndexInfo();
  fActive.Slot = kNoIndexSelected;
  if (active <= GetSecondaryIndexCount() || active == kPhysicalOrder) SetActiveIndex(active);
  if (slot == 0 && rebuild) RebuildPrimaryIndex();
  FlushBuffers(false, false, false, true, true);
}

void TDataCursor::RecreateDefaultIndexes() {
  const bool bracket = !Exclusive && !fReadOnlyAttribute;
  if (bracket) WriteLockAndResync();
  try {
    TIndexDescriptor primary;
    primary.MakeDefaultPrimary();
    IndexFile().SetIndexDescriptor(0, primary);
    RebuildPrimaryIndex();
    TIndexDescriptor text;
    text.MakeTextIndex();
    IndexFile().SetIndexDescriptor(kTextIndexSlot, text);
    FlushBuffers(true, false, false, true, true);
  } catch (...) {
    if (bracket) WriteUnlock();
    throw;
  }
  if (bracket) WriteUnlock();
}

void TDataCursor::RebuildPrimaryIndex() {
  const TIndexInfo primary = LoadIndexInfo(0);
  const std::int32_t slots = GetPhysicalRecordCount();
  DataFile().SetRecordCount(0);
  std::vector<std::uint8_t> record(DataFile().GetRecordLength());
  std::uint8_t key[TIndexInfo::kMaxKeyLength];
  for (std::int32_t n = 1; n <= slots; ++n) {
    if (!ReadRecordImage(static_cast<std::uint32_t>(n), record.data(), 1)) RaiseError(8962);
    if (record[0] != 0) continue;
    DataFile().IncRecordCount();
    BuildKey(primary, record.data(), key);
    InsertKey(primary, key, static_cast<std::uint32_t>(n));
  }
}
