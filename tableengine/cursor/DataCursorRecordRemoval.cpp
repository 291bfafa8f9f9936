// Taking a stored record out of a table while its indexes are being built
// or repaired: keys, words and BLOB chains go with it.

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/EditJournal.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/Record.h"

void TDataCursor::RemoveRecordKeys(std::uint32_t physical, std::uint8_t* record, int except) {
  WriteUInt32LE(record + 1, physical);
  std::uint8_t key[TIndexInfo::kMaxKeyLength];
  for (int slot = 0; slot <= GetSecondaryIndexCount(); ++slot) {
    if (slot == except) continue;
    const TIndexInfo index = LoadIndexInfo(static_cast<std::uint8_t>(slot));
    BuildKey(index, record, key);
    // A unique index may hold the key for the record that keeps it.
    if (IndexEntryPointsTo(index, key, physical)) RemoveKey(index, key);
  }
  TEditJournal pins(*fTable, false);
  TEditJournal* outer = fJournal;
  fJournal = &pins;
  try {
    if (fTable->HasBlobFields()) {
      EmptyRecordBlobs(record);
      RemoveRecordWords(record);
      PostRecordBlobs(record);
    } else {
      RemoveRecordWords(record);
    }
    record[0] = 1;
    WriteUInt32LE(record + 1, DataFile().Header().FirstDeletedRecord());
    WriteRecordSlot(physical)->Write(record);
    DataFile().SetFirstDeletedRecord(physical);
  } catch (...) {
    FreeAllBlobs(false);
    fJournal = outer;
    throw;
  }
  fJournal = outer;
  pins.Commit();
}
