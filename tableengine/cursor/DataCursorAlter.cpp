// Table alteration: the table is rewritten into a new one of the new
// structure, record by record, which then takes the old one's place.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/ProgressReporter.h"
#include "tableengine/cursor/TableAlteration.h"
#include "tableengine/cursor/TableFileReplacement.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/ValueConversions.h"
#include "tableengine/storage/WorkFilesLock.h"

namespace {

// Byte position of the 32-bit record ID in a record image; AlterTable copies bytes 5 to 8
// unchanged from the old record to the new one.
constexpr std::size_t kOfsRecordID = 5;

// The alteration's field numbers become positions; index key fields follow.
// The full-text index loses fields that are gone; a key field of another
// index that names no field is answered (number and index name) in missing.
void NumberByPosition(TTableAlteration& alteration, std::map<std::uint16_t, int>& positionOfNumber,
                      std::pair<std::int16_t, std::string>& missing) {
  // The old number must go into the map before it is overwritten. Fields numbered 3, 1 and 7
  // become 1, 2 and 3, and the map sends 3 to 1, 1 to 2 and 7 to 3.
  for (std::size_t i = 0; i < alteration.Fields.size(); ++i) {
    positionOfNumber[alteration.Fields[i].FieldNumber()] = static_cast<int>(i + 1);
    alteration.Fields[i].SetFieldNumber(static_cast<std::uint16_t>(i + 1));
  }
  // With a SecondaryCount of 2, slots 0, 1, 2 and 31 are handled; slot 31 is the full-text index
  // and is taken whatever the count.
  for (int slot = 0; slot < 32; ++slot) {
    if (slot > alteration.SecondaryCount && slot != 31) continue;
    TIndexDescriptor& index = alteration.Indexes[static_cast<std::size_t>(slot)];
    // The key fields end at the first empty one (the count may not be set yet).
    int kept = 0;
    for (int k = 1; k <= TIndexDescriptor::kMaxFieldCount && index.KeyField(k) != 0; ++k) {
      const std::int16_t number = index.KeyField(k);
      // Negative entries are not looked up as field numbers; they keep their value and their order
      // among the keys.
      if (number < 0) {
        index.SetKeyField(++kept, number);
        continue;
      }
      const auto found = positionOfNumber.find(static_cast<std::uint16_t>(number));
      if (found != positionOfNumber.end()) {
        index.SetKeyField(++kept, static_cast<std::int16_t>(found->second));
      } else if (slot != 31) {
        // The first missing field is the one reported. The entry keeps its old number, as
        // AlterTable raises the error before it uses the indexes.
        if (missing.first == 0) missing = {number, index.Name()};
        index.SetKeyField(++kept, number);
      }
    }
    // Dropping an entry moves the later ones forward and leaves old entries at the end. Keys 4, 9,
    // 6 with field 9 gone fill two places, and the third is set to 0 here.
    for (int k = kept + 1; k <= TIndexDescriptor::kMaxFieldCount && index.KeyField(k) != 0; ++k)
      index.SetKeyField(k, 0);
    if (slot == 31 && index.FieldCount() > kept) index.SetFieldCount(static_cast<std::uint8_t>(kept));
  }
}

}  // namespace


// This cursor reads the old records while a second one writes them to a uniquely named work table.
// The old table's files are exchanged only after both cursors are closed. If the data loss
// callback stops the work, the work table is deleted and the method returns normally; an exception
// also deletes it, but is passed on to the caller.
void TDataCursor::AlterTable(const TTableAlteration& given) {
  CommitBeforeDefinitionChange();
  CheckClosed();
  CheckExclusive();
  CheckNotReadOnly();
  TTableAlteration alteration = given;
  std::map<std::uint16_t, int> positionOfNumber;
  std::pair<std::int16_t, std::string> missing{0, {}};
  NumberByPosition(alteration, positionOfNumber, missing);
  // Raised before the cursor is opened or the work table made, so there is nothing to undo.
  if (missing.first != 0) RaiseError(10023, std::to_string(missing.first), missing.second);

  OpenCursor();
  // Declared outside the try block, so the lock covers the choice of the name, the exchange of
  // files and the cleanup in the catch block.
  const TWorkFilesLock workLock(fDatabase->Locks());
  const std::string workName = TDataTable::TableNameOf(fDatabase->GetUniqueTableName(), *fDatabase->Engine());
  bool workMade = false;
  bool continueWork = true;
  try {
    SetActiveIndex(kPhysicalOrder);
    TNewTableValues values = alteration.Values;
    const TNewTableValues current = DefinitionValues();
    // A value the caller left unset is taken from the current table: -1 for the autoinc value, no
    // stop words, or a character set without members.
    if (values.LastAutoInc == -1) values.LastAutoInc = current.LastAutoInc;
    if (!values.StopWords) values.StopWords = current.StopWords;
    if (!values.SpaceChars.any()) values.SpaceChars = current.SpaceChars;
    if (!values.IncludeChars.any()) values.IncludeChars = current.IncludeChars;
    values.Overwrite = false;
    values.CreateNew = true;

    auto work = std::make_unique<TDataCursor>(fDatabase);
    work->SetTableName(workName);
    work->SetDisplayName(GetDisplayName());
    work->Exclusive = true;
    work->CreateTable(alteration.Indexes, alteration.SecondaryCount, alteration.Fields, values);
    // From here on the outer catch block has a table to delete; if CreateTable throws, the flag is
    // still false.
    workMade = true;
    work->KeepRecordIDs = true;
    work->NoTriggers = true;
    work->OpenCursor();
    work->SetActiveIndex(kPhysicalOrder);

    bool stopAsking = false;
    // Once the callback sets stopAsking, later losses are accepted silently and continueWork keeps
    // its last value.
    auto lost = [&](TDataLossCause cause, const std::string& context) {
      if (!stopAsking) DoDataLost(cause, context, stopAsking, continueWork);
    };
    const std::int32_t count = GetPhysicalRecordCount();
    TProgressReporter progress(GetProgressStep(), [this](std::uint16_t p) { DoProgress(p); });
    std::vector<std::uint8_t> record(DataFile().GetRecordLength());
    std::vector<std::uint8_t> target = work->NewRecordBuffer();
    std::vector<std::uint8_t> value(8192);
    try {
      for (std::int32_t n = 1; n <= count && continueWork; ++n) {
        if (!ReadRecordImage(static_cast<std::uint32_t>(n), record.data(), 1)) RaiseError(8962);
        // A record whose first byte is not 0 is left out of the new table.
        if (record[0] != 0) continue;
        work->InitRecord(target.data());
        // The loop runs over the old fields, so a field new to the structure keeps what InitRecord
        // put there.
        for (int f = 1; f <= GetFieldCount() && continueWork; ++f) {
          const TFieldDescriptor& from = GetFieldDesc(f);
          const auto at = positionOfNumber.find(from.FieldNumber());
          if (at == positionOfNumber.end()) {
            // Reported for each record copied, not once per table, until the callback asks for no
            // more calls.
            lost(dlFieldDeletion, from.Name());
            continue;
          }
          const TFieldDescriptor& to = work->GetFieldDesc(at->second);
          // The buffer is shared by all fields; clearing it keeps bytes of a longer earlier value
          // out of a shorter one.
          std::fill(value.begin(), value.end(), 0);
          if (!ReadFieldValue(from.FieldNumber(), record.data(), value.data())) {
            work->WriteFieldValue(at->second, target.data(), nullptr);
            continue;
          }
          // BLOBs do not pass through the value buffer. A BLOB can go only to another BLOB field;
          // a change to or from any other type counts as a conversion loss.
          if (from.DataType() == dtBlob || to.DataType() == dtBlob) {
            if (from.DataType() == dtBlob && to.DataType() == dtBlob) {
              work->CopyBlobFrom(*this, from.FieldNumber(), record.data(), at->second, target.data());
            } else {
              lost(dlFieldConversion, from.Name());
            }
            continue;
          }
          // Converts in place within value. On failure the target field keeps its InitRecord
          // content and the rest of the record is still copied.
          if (!ConvertFieldValue(from.DataType(), from.StoredSize(), static_cast<std::uint8_t>(from.Scale()),
                                 to.DataType(), to.StoredSize(), static_cast<std::uint8_t>(to.Scale()), value.data())) {
            lost(dlFieldConversion, from.Name());
            continue;
          }
          // The conversion gives 0xFFFF for true; the table stores its normal true value.
          if (to.DataType() == dtBoolean) WriteUInt16LE(value.data(), ReadUInt16LE(value.data()) != 0 ? 1 : 0);
          work->WriteFieldValue(at->second, target.data(), value.data());
        }
        // A stop in the middle of the fields leaves target half filled, so it must not be
        // appended.
        if (!continueWork) break;
        WriteUInt32LE(target.data() + kOfsRecordID, ReadUInt32LE(record.data() + kOfsRecordID));
        try {
          work->AppendRecord(target.data(), false, false, true, false, true);
        } catch (const ELORNEXEngineError& error) {
          work->FreeAllBlobs(false);
          const std::uint16_t code = error.ErrorCode();
          // With a callback, 9729 is reported as a key violation and 9730 to 9732 as a failed
          // check, and the copy goes on without the record if the callback allows it.
          const bool keyOrCheck = code == 9729 || (code >= 9730 && code <= 9732);
          // Without a callback nothing decides that the record may go.
          if (keyOrCheck && !OnDataLoss) throw;
          if (code == 9729) {
            lost(dlKeyViolation, error.Details().IndexName);
          } else if (keyOrCheck) {
            lost(dlValidityCheckFail, error.Details().FieldName);
          } else {
            lost(dlUnknown, {});
          }
        }
        progress.Item(n, count);
      }
      if (continueWork) {
        // The autoinc value is raised but not lowered: with 100 asked for, a copied maximum of 50
        // becomes 100 while 120 stays.
        if (work->GetLastAutoIncValue() < values.LastAutoInc) work->SetLastAutoIncValue(values.LastAutoInc);
        work->SetLastRecordID(GetLastRecordID());
        work->FlushOSBuffers();
      }
      work->CloseCursor(!continueWork);
    } catch (...) {
      work->CloseCursor(true);
      throw;
    }
    // Both cursors have to let go of their tables before the files are exchanged or the work table
    // is deleted.
    work.reset();
    CloseCursor(true);
    if (continueWork) {
      ReplaceTableFiles(fDatabase, fTableName, workName, !alteration.SuppressBackups && !fDatabase->IsMemory());
      progress.Finish();
    } else {
      fDatabase->DeleteTable(workName);
    }
  } catch (...) {
    // The error may have come after this cursor was closed above, hence the test.
    if (fOpen) CloseCursor(true);
    if (workMade) {
      // An error while deleting is swallowed so that the caller gets the one that ended the
      // alteration.
      try {
        fDatabase->DeleteTable(workName);
      } catch (...) {
      }
    }
    throw;
  }
}
