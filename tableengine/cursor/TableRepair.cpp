// Table verification and repair: one walk over the headers, the records and
// the indexes that logs every finding and, in repair, mends it.

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/EditJournal.h"
#include "tableengine/cursor/ProgressReporter.h"
#include "tableengine/cursor/TableFileReplacement.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/DataJournal.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/IndexFile.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/Record.h"
#include "tableengine/storage/WorkFilesLock.h"

namespace {

// In a record image byte 0 is 1 for a deleted record. Bytes 1 to 4 hold the physical number or, in
// a deleted record, the link to the next deleted one; the record ID and the checksum follow at
// these offsets.
constexpr std::size_t kOfsRecordID = 5;
constexpr std::size_t kOfsHash = 9;
constexpr std::size_t kHashSize = 16;
// A last record ID or auto-increment value standing here is reported as invalid, since no higher
// signed 32-bit value is left.
constexpr std::uint32_t kMaxID = 2147483647;

std::string ErrorText(const std::exception& error) {
  if (const auto* engine = dynamic_cast<const ELORNEXEngineError*>(&error)) return engine->Message();
  return error.what();
}

}  // namespace

// The form of date and time follows the C locale in force. localtime_r fills the caller's own
// structure, so concurrent calls do not share one.
std::string TDataCursor::LogTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%x %X", &local);
  return text;
}

// One run of TDataCursor::RepairTable.
class TTableRepair {
public:
  // Keeps a reference to the cursor, which must outlive the run; nothing is read or changed before
  // Run.
  TTableRepair(TDataCursor& cursor, bool verifyOnly, bool adoptStamps, bool forceRebuild)
      : c(cursor), fVerify(verifyOnly), fAdopt(adoptStamps), fForced(forceRebuild) {}
  // A side table not moved in place goes with its work files.
  ~TTableRepair();
  TTableRepair(const TTableRepair&) = delete;
  TTableRepair& operator=(const TTableRepair&) = delete;

  bool Run();
  // The repair's commit has taken the side table's files (or will at its
  // recovery): they are no longer the run's to delete.
  void KeepSideTable() {
    // An empty work name is what stops the destructor from deleting the files.
    fSideWorkName.clear();
    fWorkLock.reset();
  }

private:
  std::string Phase(const char* verifying, const char* repairing) const { return fVerify ? verifying : repairing; }
  // Clears fValid in both modes, so a repair that mended what it found still ends with false.
  void Finding(const std::string& verification, const std::string& repairSuffix = ", error fixed") {
    fValid = false;
    c.DoLog(fVerify ? verification : verification + repairSuffix);
  }
  std::string Which(std::uint32_t n, std::uint32_t id) const {
    return "physical record # " + std::to_string(n) + " (logical record ID of " + std::to_string(id) + ")";
  }
  void CheckHeaders();
  void CheckTextIndexParams();
  void RecordPass();
  void CheckRecord(std::uint32_t n, std::vector<std::uint8_t>& record, bool& changed);
  void CheckBlobFields(std::uint32_t n, std::vector<std::uint8_t>& record, bool& changed);
  void CheckRecordWords(std::uint32_t n, const std::vector<std::uint8_t>& record);
  void CheckUnreachedBlobBlocks();
  void CopyBlobsToSide(std::vector<std::uint8_t>& record, std::vector<std::uint8_t>& copy);
  void CheckIndexCounts();
  void RebuildIndexes();
  void MoveToSideTable(std::uint32_t n, std::vector<std::uint8_t>& record);
  // Puts the filled side table in place under its name: through the
  // journal, with the repair's commit, when the folder has one.
  void PlaceSideTable();
  void CheckCounters();
  void WriteRecord(std::uint32_t n, const std::vector<std::uint8_t>& record);
  void ReleaseToDeletedChain(std::uint32_t n, std::vector<std::uint8_t>& record);

  TDataCursor& c;
  bool fVerify;
  bool fAdopt;
  bool fForced;
  bool fHasTextIndex = false;
  std::vector<bool> fReachedBlocks;  // BLOB blocks the record chains hold
  bool fRecordFailed = false;  // a record's chains may not all have been walked
  bool fValid = true;
  // Once false it stays false: the remaining index checks are then skipped and RebuildIndexes has
  // work to do.
  bool fIndexesValid = true;
  bool fLastIDWasMax = false;
  std::vector<std::uint32_t> fIDs;  // sorted
  // In verification this takes the place of the table's own counter, so that replacement IDs can
  // be given out without changing the table.
  std::uint32_t fNextTemporaryID = 0;
  std::uint32_t fHighestID = 0;
  std::uint32_t fHighestAutoInc = 0;
  std::int32_t fUndeleted = 0;
  // Where records with a duplicated unique key go: a work table, filled and
  // then moved in place whole as fSideName by the repair's commit.
  std::unique_ptr<TDataCursor> fSide;
  std::unique_ptr<TWorkFilesLock> fWorkLock;
  std::string fSideName;
  std::string fSideWorkName;  // empty once moved in place or gone
};

// Has work to do only when the run ended before the side table was handed over. The cursor is
// closed before its files are deleted, and no exception may leave, because one escaping a
// destructor ends the program.
TTableRepair::~TTableRepair() {
  if (fSideWorkName.empty()) return;
  try {
    if (fSide) fSide->CloseCursor(true);
    fSide.reset();
    c.fDatabase->DeleteTable(fSideWorkName);
  } catch (...) {
    // What stays is a work table, cleared up at the next open.
  }
}

// Sets the starting values of fValid and fIndexesValid, so it must run before the checks that
// clear them.
void TTableRepair::CheckHeaders() {
  const std::string step = Phase("Verifying headers", "Repairing headers");
  c.DoSteppedProgress(step, 0);
  // A table whose writer stopped while writing outside the journal may
  // have an index page older than its records: its indexes are rebuilt.
  const bool unsettled = c.DataFile().Unsettled();
  const TDataTable::TRepairResult headers = c.fTable->RepairHeaders(&c, fVerify);
  fValid = headers.Data && headers.Index && headers.Blob;
  // An unsettled table clears only the index flag here; fValid follows when RebuildIndexes reports
  // the indexes.
  fIndexesValid = headers.Index && !unsettled;
}

void TTableRepair::CheckTextIndexParams() {
  try {
    c.ReadTextIndexParams();
  } catch (const std::exception&) {
    c.DoLog(fVerify ? "Invalid or corrupt text indexing parameters in index"
                    : "Invalid or corrupt text indexing parameters in index, error fixed");
    if (fVerify) return;
    c.fStopWords.SetLocale(c.fLocale);
    c.fStopWords.Clear();
    c.fSpaceChars.reset();
    c.fIncludeChars.reset();
    c.GetSession()->Engine()->GetDefaultTextIndexParams(c.fStopWords, c.fSpaceChars, c.fIncludeChars);
    c.fTextParamsLoaded = c.fTextParamsModified = true;
    // Words indexed under the unreadable parameters need not agree with the defaults, so the
    // indexes have to be built again.
    fIndexesValid = false;
  }
}

// The cursor's journal is exchanged for one that lives only during this call. It must be put back
// on the error path too, or the cursor would be left pointing at a destroyed object.
void TTableRepair::WriteRecord(std::uint32_t n, const std::vector<std::uint8_t>& record) {
  TEditJournal pins(*c.fTable, false);
  TEditJournal* outer = c.fJournal;
  c.fJournal = &pins;
  try {
    TRecord* slot = c.WriteRecordSlot(n);
    slot->Write(record.data());
    // In a deleted record the bytes of the physical number hold the chain link and must stay as
    // they are.
    if (record[0] == 0) slot->SetPhysicalNumber(n);
  } catch (...) {
    c.fJournal = outer;
    throw;
  }
  c.fJournal = outer;
  pins.Commit();
}

// Puts the record at the head of the chain. Starting from 0 with records 3 and 7 deleted, 3 links
// to 0, 7 links to 3 and the header ends at 7. Only the image in memory changes, so the caller has
// to write it.
void TTableRepair::ReleaseToDeletedChain(std::uint32_t n, std::vector<std::uint8_t>& record) {
  record[0] = 1;
  WriteUInt32LE(record.data() + 1, c.DataFile().Header().FirstDeletedRecord());
  c.DataFile().SetFirstDeletedRecord(n);
}

// Works on the image in memory and sets changed when RecordPass has to write it back. The ID is
// settled first because the BLOB check reads it from the image again.
void TTableRepair::CheckRecord(std::uint32_t n, std::vector<std::uint8_t>& record, bool& changed) {
  std::uint32_t id = ReadUInt32LE(record.data() + kOfsRecordID);
  // With 2, 5 and 9 known, ID 5 finds itself and is a duplicate, while 7 finds 9 and is later
  // inserted before it. ID 0 is refused even when it is the first.
  auto at = std::lower_bound(fIDs.begin(), fIDs.end(), id);
  if (id == 0 || (at != fIDs.end() && *at == id)) {
    Finding("Record ID " + std::to_string(id) + " for physical record # " + std::to_string(n) + " is invalid");
    if (fVerify) {
      // Numbering goes on after the table's last ID and starts again at 1 once the limit is
      // reached.
      fNextTemporaryID = fNextTemporaryID >= kMaxID ? 1 : fNextTemporaryID + 1;
      id = fNextTemporaryID;
    } else {
      id = c.NextRecordID();
      changed = true;
    }
    WriteUInt32LE(record.data() + kOfsRecordID, id);
    // The position found for the old ID does not fit the new one; without a second search fIDs
    // would lose its order and duplicates could be missed.
    at = std::lower_bound(fIDs.begin(), fIDs.end(), id);
  }
  fIDs.insert(at, id);
  fHighestID = std::max(fHighestID, id);

  // Deleted records are neither counted nor looked up in the indexes. In repair even a sound one
  // is linked again, because RecordPass has emptied the chain.
  if (record[0] == 1) {
    CheckBlobFields(n, record, changed);
    if (!fVerify) {
      ReleaseToDeletedChain(n, record);
      changed = true;
    }
    return;
  }
  std::uint8_t digest[kHashSize];
  c.ComputeRecordHash(record.data(), digest);
  // The repair keeps the data and makes the checksum fit it, so afterwards only the log tells of
  // the damage.
  if (std::memcmp(digest, record.data() + kOfsHash, kHashSize) != 0) {
    Finding("Checksum for " + Which(n, id) + " is invalid and the data is most likely corrupted");
    if (!fVerify) {
      std::memcpy(record.data() + kOfsHash, digest, kHashSize);
      changed = true;
    }
  }
  // Counted ahead of the key and BLOB checks, so a record that fails in one of them still belongs
  // to the total.
  ++fUndeleted;
  // The first missing entry is enough to have all indexes rebuilt, so later records skip the
  // lookups; a forced rebuild makes them needless from the start.
  if (fIndexesValid && !fForced) {
    try {
      std::uint8_t key[TIndexInfo::kMaxKeyLength];
      // Slot 0 comes before the secondary indexes, so a table with 2 of those has slots 0 to 2.
      for (int slot = 0; slot <= c.GetSecondaryIndexCount() && fIndexesValid; ++slot) {
        const TIndexInfo index = c.LoadIndexInfo(static_cast<std::uint8_t>(slot));
        c.BuildKey(index, record.data(), key);
        if (!c.IndexEntryPointsTo(index, key, n)) fIndexesValid = false;
      }
    } catch (const std::exception&) {
      fIndexesValid = false;
    }
  }
  for (int f = 1; f <= c.GetFieldCount(); ++f) {
    const TFieldDescriptor& field = c.GetFieldDesc(f);
    if (field.DataType() != dtInteger || field.SubType() != stAutoInc) continue;
    std::uint8_t value[8] = {};
    if (c.ReadFieldValue(field.FieldNumber(), record.data(), value))
      fHighestAutoInc = std::max(fHighestAutoInc, ReadUInt32LE(value));
  }
  CheckBlobFields(n, record, changed);
  CheckRecordWords(n, record);
}

void TTableRepair::CheckBlobFields(std::uint32_t n, std::vector<std::uint8_t>& record, bool& changed) {
  if (!c.fTable->HasBlobFields()) return;
  const std::uint32_t id = ReadUInt32LE(record.data() + kOfsRecordID);
  const std::int32_t blocks = c.GetBlobBlockCount();
  for (int f = 1; f <= c.GetFieldCount(); ++f) {
    const TFieldDescriptor& field = c.GetFieldDesc(f);
    if (field.DataType() != dtBlob) continue;
    std::uint8_t* slot = record.data() + field.Offset();
    // Byte 0 of the slot is the value flag and bytes 1 to 4 the first block, where 0 means no
    // chain. Read as signed, a damaged offset of 0xFFFFFFFF becomes -1 and fails the range test
    // below.
    const auto first = static_cast<std::int32_t>(ReadUInt32LE(slot + 1));
    if (first == 0) continue;
    // A deleted or NULL value keeps no chain; a stored one lies in the file.
    if (record[0] != 0 || slot[0] == 0 || first < 0 || first > blocks) {
      Finding("Invalid BLOB offset into BLOB file for " + Which(n, id));
      if (!fVerify) {
        slot[0] = 0;
        WriteUInt32LE(slot + 1, 0);
        changed = true;
      }
      continue;
    }
    std::int32_t kept = first;
    if (!c.VerifyBlobChain(fVerify, kept, fAdopt, id, n, ReadUInt32LE(slot + 5), &fReachedBlocks)) fValid = false;
    // A changed kept means the chain no longer starts where the slot says, so the value becomes
    // NULL and the new start is stored.
    if (!fVerify && kept != first) {
      slot[0] = 0;
      WriteUInt32LE(slot + 1, static_cast<std::uint32_t>(kept));
      changed = true;
    }
  }
}

// A mismatch or an error is not reported here; it marks the indexes for the rebuild, which reports
// them once for the whole table.
void TTableRepair::CheckRecordWords(std::uint32_t n, const std::vector<std::uint8_t>& record) {
  if (!fHasTextIndex || !fIndexesValid || fForced) return;
  // The physical number goes into a copy, because the caller's image may still have to be written.
  std::vector<std::uint8_t> stored(record);
  WriteUInt32LE(stored.data() + 1, n);
  try {
    if (!c.CheckRecordWords(stored.data())) fIndexesValid = false;
  } catch (const std::exception&) {
    fIndexesValid = false;
  }
}

// Has to follow RebuildIndexes: moving a record to the side table takes back the marks of its
// chains, and those blocks are freed here.
void TTableRepair::CheckUnreachedBlobBlocks() {
  // A chain left half walked by an error may still be a record's.
  if (!c.fTable->HasBlobFields() || fRecordFailed) return;
  bool freeChainBroken = false;
  const std::int32_t unreached = c.FreeUnreachedBlobBlocks(fVerify, fReachedBlocks, freeChainBroken);
  if (freeChainBroken) Finding("Invalid free BLOB block chain in BLOB file");
  if (unreached > 0)
    Finding(std::to_string(unreached) + " BLOB blocks in BLOB file belong to no record and are not free",
            ", error fixed and the blocks freed");
}

// Visits the records in physical order and gathers the IDs, block marks and totals the later steps
// rely on. An error while checking one record is logged and the walk goes on; an image that cannot
// be read ends the run.
void TTableRepair::RecordPass() {
  const auto count = static_cast<std::uint32_t>(c.GetPhysicalRecordCount());
  fIDs.reserve(count);
  // Block numbers start at 1 and index this directly, so 10 blocks need 11 entries and entry 0
  // stays unused.
  fReachedBlocks.assign(static_cast<std::size_t>(std::max(c.GetBlobBlockCount(), 0)) + 1, false);
  try {
    fHasTextIndex = c.LoadIndexInfo(TDataCursor::kTextIndexSlot).FieldCount > 0;
  } catch (const std::exception&) {
    fHasTextIndex = false;
    fIndexesValid = false;
  }
  // The chain is rebuilt from the deleted records met.
  if (!fVerify) c.DataFile().SetFirstDeletedRecord(0);
  const std::string step = Phase("Verifying record, index, and BLOB data", "Repairing record, index, and BLOB data");
  TProgressReporter progress(c.GetProgressStep(), [&](std::uint16_t p) { c.DoSteppedProgress(step, p); });
  std::vector<std::uint8_t> record(c.DataFile().GetRecordLength());
  for (std::uint32_t n = 1; n <= count; ++n) {
    if (!c.ReadRecordImage(n, record.data(), 1)) c.RaiseError(8962);
    bool changed = false;
    try {
      CheckRecord(n, record, changed);
      // Verification never sets changed, so the IDs it replaces stay in memory and nothing is
      // written.
      if (changed) WriteRecord(n, record);
    } catch (const std::exception& error) {
      fValid = false;
      fRecordFailed = true;
      c.DoLog("Unexpected error '" + ErrorText(error) + "' during " + (fVerify ? "verification" : "repair") +
              " for " + Which(n, ReadUInt32LE(record.data() + kOfsRecordID)) + ", continuing with " +
              (fVerify ? "verification" : "repair"));
    }
    progress.Item(n, count);
  }
  progress.Finish();
}

// The record pass looks from records to index entries; this looks from each tree back to the
// number of undeleted records, and so needs the finished total.
void TTableRepair::CheckIndexCounts() {
  // Also with a forced rebuild: damage found here is reported as such.
  if (!fIndexesValid) return;
  const int secondary = c.GetSecondaryIndexCount();
  const std::string step = Phase("Verifying index data", "Repairing index data");
  for (int slot = 0; slot <= secondary && fIndexesValid; ++slot) {
    try {
      const TIndexInfo index = c.LoadIndexInfo(static_cast<std::uint8_t>(slot));
      const std::uint32_t root = c.IndexFile().GetRootPage(slot);
      // Root page 0 stands for an empty tree, which is right only for a table without undeleted
      // records.
      if (root == 0) {
        fIndexesValid = fUndeleted == 0;
      } else if (fUndeleted > 0) {
        fIndexesValid = c.VerifyIndexSubtree(index, root, nullptr, static_cast<std::uint32_t>(fUndeleted));
      }
    } catch (const std::exception&) {
      fIndexesValid = false;
    }
    // With 4 secondary indexes, slots 0 to 4 report 0, 25, 50, 75 and 100. With none the division
    // would be by zero, so nothing is reported.
    if (secondary > 0) c.DoSteppedProgress(step, static_cast<std::uint16_t>(slot * 100 / secondary));
  }
}

// The first duplicate creates the side table and later ones are appended to it. For a table Orders
// it is named Orders_duplicates, or Orders_duplicates2 when that is taken. The copy is stored
// before the original's chains and keys are given up, so a failed append leaves the record where
// it was.
void TTableRepair::MoveToSideTable(std::uint32_t n, std::vector<std::uint8_t>& record) {
  if (!fSide) {
    // A new table beside this one with its fields and no other index.
    for (int k = 1; fSideName.empty() || c.fDatabase->TableExists(fSideName, false); ++k)
      fSideName = c.GetTableName().substr(0, 48) + "_duplicates" + (k > 1 ? std::to_string(k) : "");
    TIndexDescriptors indexes{};
    std::vector<TFieldDescriptor> fields;
    for (int f = 1; f <= c.GetFieldCount(); ++f) fields.push_back(c.GetFieldDesc(f));
    TNewTableValues values = c.DefinitionValues();
    values.Overwrite = false;
    values.CreateNew = true;
    // Taken before the work name is chosen and held until the files are handed over or deleted.
    fWorkLock = std::make_unique<TWorkFilesLock>(c.fDatabase->Locks());
    const std::string workName = TDataTable::TableNameOf(c.fDatabase->GetUniqueTableName(), *c.fDatabase->Engine());
    fSide = std::make_unique<TDataCursor>(c.fDatabase);
    fSide->SetTableName(workName);
    fSide->SetDisplayName(fSideName);
    fSide->Exclusive = true;
    fSide->CreateTable(indexes, 0, fields, values);
    // Set only once the table has been created; from here on the destructor has files to delete.
    fSideWorkName = workName;
    fSide->KeepRecordIDs = true;
    fSide->NoTriggers = true;
    fSide->OpenCursor();
  }
  std::vector<std::uint8_t> copy(record);
  CopyBlobsToSide(record, copy);
  fSide->AppendRecord(copy.data(), false, false, true, true, true);
  fSide->ReleaseRecordBlobHandles(copy.data());
  // Its chains go to the free-block chain: the record pass reached them.
  for (int f = 1; f <= c.GetFieldCount(); ++f) {
    const TFieldDescriptor& field = c.GetFieldDesc(f);
    if (field.DataType() == dtBlob)
      c.MarkBlobChain(static_cast<std::int32_t>(ReadUInt32LE(record.data() + field.Offset() + 1)), fReachedBlocks,
                      false);
  }
  c.RemoveRecordKeys(n, record.data(), -1);
  // Keeps the total in step with the records left here, since CheckCounters compares the header
  // with it later.
  --fUndeleted;
  c.DoLog("Error rebuilding index keys for " + Which(n, ReadUInt32LE(record.data() + kOfsRecordID)) +
          ", error fixed and physical record moved to table " + fSideName);
}

// The side table has a BLOB file of its own: the values are copied into it
// (a value that cannot be read stays NULL there, logged).
void TTableRepair::CopyBlobsToSide(std::vector<std::uint8_t>& record, std::vector<std::uint8_t>& copy) {
  for (int f = 1; f <= c.GetFieldCount(); ++f) {
    if (c.GetFieldDesc(f).DataType() != dtBlob) continue;
    // The copy starts with no chain in the side table's file.
    std::memset(copy.data() + c.GetFieldDesc(f).Offset(), 0, 9);
    // The BLOB is opened through a separate image, so what the open handle changes in it does not
    // reach the caller's record.
    std::vector<std::uint8_t> source(record);
    try {
      const std::uint32_t length = c.OpenBlob(f, source.data(), true, TDataCursor::kBlobRead);
      std::vector<std::uint8_t> bytes(length);
      c.ReadBlobData(f, source.data(), length, bytes.data(), 0);
      c.FreeBlob(f, source.data());
      // An empty value ends here, before the side table's BLOB is opened, so its slot there stays
      // all zero.
      if (length == 0) continue;
      fSide->OpenBlob(f, copy.data(), false, TDataCursor::kBlobReadWrite);
      fSide->WriteBlobData(f, copy.data(), length, bytes.data(), 0);
    } catch (const std::exception& error) {
      // The failure may have left a BLOB open, so the handles are freed before the next field is
      // tried.
      c.FreeAllBlobs(false);
      c.DoLog("Unexpected error '" + ErrorText(error) + "' while copying BLOB field " + c.GetFieldDesc(f).Name() +
              " of " + Which(ReadUInt32LE(record.data() + 1), ReadUInt32LE(record.data() + kOfsRecordID)) +
              " to table " + fSideName + ", the field is left empty there");
    }
  }
}

// Empties the index file and enters the undeleted records in physical order. Of several records
// with the same unique key the one with the lowest physical number therefore stays, and the later
// ones move to the side table.
void TTableRepair::RebuildIndexes() {
  // Indexes found invalid are reported and counted as a finding whether or
  // not a rebuild was asked for; a rebuild of sound indexes reports nothing.
  const bool invalid = !fIndexesValid;
  if (!fForced && !invalid) return;
  if (fVerify) {
    if (invalid) Finding("Indexes do not match record data and are invalid");
    return;
  }
  if (invalid) Finding("Indexes do not match record data and are invalid", ", starting to fix indexes");
  // The text parameters belong to the index, so they must be in memory before it is reset, and
  // count as modified so that they are written again.
  c.EnsureTextIndexParams();
  c.fTextParamsModified = true;
  c.fTable->ResetIndexFile();
  c.SetActiveIndex(TDataCursor::kPhysicalOrder);
  const auto count = static_cast<std::uint32_t>(c.GetPhysicalRecordCount());
  const std::string step = invalid ? "Repairing indexes" : "Rebuilding indexes";
  TProgressReporter progress(c.GetProgressStep(), [&](std::uint16_t p) { c.DoSteppedProgress(step, p); });
  std::vector<std::uint8_t> record(c.DataFile().GetRecordLength());
  std::uint8_t key[TIndexInfo::kMaxKeyLength];
  for (std::uint32_t n = 1; n <= count; ++n) {
    if (!c.ReadRecordImage(n, record.data(), 1)) c.RaiseError(8962);
    if (record[0] != 0) continue;
    // CopyBlobsToSide reads the physical number back from the image for its log entry.
    WriteUInt32LE(record.data() + 1, n);
    try {
      bool duplicate = false;
      // The unique indexes are all tested before the first insert. A record that clashes in slot 2
      // would otherwise already have its key in slot 0.
      for (int slot = 0; slot <= c.GetSecondaryIndexCount() && !duplicate; ++slot) {
        const TIndexInfo index = c.LoadIndexInfo(static_cast<std::uint8_t>(slot));
        if (!index.Unique) continue;
        c.BuildKey(index, record.data(), key);
        duplicate = c.KeyExists(index, key);
      }
      if (duplicate) {
        MoveToSideTable(n, record);
      } else {
        for (int slot = 0; slot <= c.GetSecondaryIndexCount(); ++slot) {
          const TIndexInfo index = c.LoadIndexInfo(static_cast<std::uint8_t>(slot));
          c.BuildKey(index, record.data(), key);
          c.InsertKey(index, key, n);
        }
        if (fHasTextIndex) c.AddStoredRecordWords(record.data());
      }
    } catch (const std::exception& error) {
      c.DoLog("Unexpected error '" + ErrorText(error) + "' during rebuild of index keys for " +
              Which(n, ReadUInt32LE(record.data() + kOfsRecordID)) + ", continuing with repair");
    }
    progress.Item(n, count);
  }
  progress.Finish();
  if (fSide) {
    // The side table must be flushed and closed before its files are moved.
    fSide->FlushOSBuffers();
    fSide->CloseCursor();
    fSide.reset();
    PlaceSideTable();
  }
  if (invalid) c.DoLog("Invalid indexes fixed");
}

// Without a journal the files move at once, and the run gives up its claim on them directly. With
// one they move at the commit, so fSideWorkName stays set until RepairTable knows how the commit
// ended.
void TTableRepair::PlaceSideTable() {
  TDataDirectory* database = c.fDatabase;
  TDataJournal& journal = database->Journal();
  if (!journal.Enabled()) {
    ReplaceTableFiles(database, fSideName, fSideWorkName, false);
    KeepSideTable();
    return;
  }
  // The records leave this table in the same commit that gives the side
  // table its name: a crash leaves them here or there, never in both.
  database->ReleaseTable(fSideWorkName);
  TDataEngine& engine = *database->Engine();
  const std::vector<std::string> extensions{engine.TableDataExtension, engine.TableIndexExtension,
                                            engine.TableBlobExtension};
  const std::vector<std::string> works =
      TDataTable::TableFileNames(database->Folder() + fSideWorkName, extensions, false);
  const std::vector<std::string> finals = TDataTable::TableFileNames(database->Folder() + fSideName, extensions, false);
  // A side table without BLOB fields need not have a BLOB file, so only files that exist are
  // scheduled.
  for (std::size_t i = 0; i < works.size(); ++i)
    if (engine.FileExists(works[i], false)) journal.MoveAtCommit(works[i], finals[i]);
}

// Needs the final totals, so it follows the steps that can still move records out.
void TTableRepair::CheckCounters() {
  if (fVerify) {
    if (fNextTemporaryID < fHighestID || fNextTemporaryID == kMaxID)
      Finding("Invalid next available record ID of " + std::to_string(fNextTemporaryID));
  } else {
    const std::uint32_t last = c.GetLastRecordID();
    // With a last ID of 40 and a record numbered 57, the repair reports 40 and stores 57, so that
    // the next ID does not repeat one in use.
    if (last < fHighestID || fLastIDWasMax) {
      Finding("Invalid next available record ID of " + std::to_string(last));
      c.SetLastRecordID(fHighestID);
    }
  }
  const auto autoInc = static_cast<std::uint32_t>(c.GetLastAutoIncValue());
  if (autoInc < fHighestAutoInc || autoInc == kMaxID) {
    Finding("Invalid next available auto-increment value of " + std::to_string(autoInc));
    if (!fVerify) c.SetLastAutoIncValue(static_cast<std::int32_t>(fHighestAutoInc));
  }
  const std::int32_t records = c.DataFile().GetRecordCount();
  if (records != fUndeleted) {
    Finding("Invalid total record count of " + std::to_string(records));
    if (!fVerify) c.DataFile().SetRecordCount(fUndeleted);
  }
}

// The order matters: the headers come first, the record pass supplies the total for the index
// counts, and the rebuild may still change the block marks and totals that the last two checks
// read. The result is true only when nothing was found wrong, even if all of it was mended.
bool TTableRepair::Run() {
  const std::string what = fVerify ? "Verification of table " : "Repair of table ";
  c.DoLog(what + c.GetDisplayName() + " started at " + TDataCursor::LogTimeNow());
  CheckHeaders();
  fNextTemporaryID = c.GetLastRecordID();
  // Remembered before the pass, because giving out new IDs may move the counter away from the
  // limit.
  fLastIDWasMax = fNextTemporaryID == kMaxID;
  CheckTextIndexParams();
  c.DoSteppedProgress(Phase("Verifying headers", "Repairing headers"), 100);
  c.SetActiveIndex(TDataCursor::kPhysicalOrder);
  RecordPass();
  CheckIndexCounts();
  RebuildIndexes();
  CheckUnreachedBlobBlocks();
  CheckCounters();
  if (!fVerify) c.FlushBuffers(true, false, true, true, true);
  c.DoLog(what + c.GetDisplayName() + " completed at " + TDataCursor::LogTimeNow());
  return fValid;
}

// Requires a closed table opened exclusively, opens it for the run and closes it again on success
// and on failure.
bool TDataCursor::RepairTable(bool verifyOnly, bool adoptBlobStamps, bool forceIndexRebuild) {
  CommitBeforeDefinitionChange();
  CheckClosed();
  CheckExclusive();
  if (!verifyOnly) CheckNotReadOnly();
  // The flag covers this one open and gets its earlier value back on both paths, so later opens
  // are not affected.
  const bool repairOpen = RepairOpen;
  RepairOpen = true;
  try {
    OpenCursor();
  } catch (...) {
    RepairOpen = repairOpen;
    throw;
  }
  RepairOpen = repairOpen;
  bool valid = false;
  try {
    // Lives inside the outer try, so on an error its destructor removes the side table's work
    // files before the cursor is closed.
    TTableRepair run(*this, verifyOnly, adoptBlobStamps, forceIndexRebuild);
    if (verifyOnly) {
      valid = run.Run();
    } else {
      // The repair is one commit: a crash leaves the table as it found it
      // or repaired, with its table of duplicates, whole, or none.
      try {
        ChangeAtomically([&] {
          valid = run.Run();
          // Written in the same atomic change, so the parameters and the indexes built with them
          // take effect together.
          WriteTextIndexParams();
        });
      } catch (...) {
        // Once the journal is marked, its recovery will still move the side table's files, so the
        // destructor must not delete them.
        if (fDatabase->Journal().Marked()) run.KeepSideTable();
        throw;
      }
      run.KeepSideTable();
    }
  } catch (...) {
    try {
      // A second failure while closing is swallowed, so the caller gets the error that ended the
      // run.
      CloseCursor(true);
    } catch (...) {
    }
    throw;
  }
  CloseCursor(verifyOnly);
  return valid;
}
