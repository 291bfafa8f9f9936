#include "tableengine/storage/DataTable.h"

#include <cstring>

#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataJournal.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTableLocks.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/IndexFileHeader.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/OSFiles.h"
#include "tableengine/storage/Page.h"
#include "tableengine/storage/Record.h"
#include "tableengine/storage/StagedFiles.h"
#include "tableengine/storage/WorkFilesLock.h"

namespace {

constexpr std::uint32_t kInitialBitmapRecords = 8192;

}  // namespace

TDataTable::TDataTable(TDataDirectory* directory, const std::string& name, const std::string& displayName,
                       bool exclusive, bool temporary, bool readOnly)
    : fDirectory(directory),
      fName(name.substr(0, 60)),
      fDisplayName(displayName),
      fExclusive(exclusive),
      fReadOnly(readOnly),
      fDirectoryReadOnly(readOnly),
      fTemporary(temporary),
      fPassword(directory ? directory->Session() : nullptr) {
  fLockedRecords.SetCount(kInitialBitmapRecords);
  fHeldRecords.SetCount(kInitialBitmapRecords);
  fDataFile = std::make_unique<TDataFile>(this);
  fIndexFile = std::make_unique<TIndexFile>(this, fDataFile.get());
  fBlobFile = std::make_unique<TBlobFile>(this, fDataFile.get());
  // The files are named where they are first used (Open, CreateFiles,
  // RenameFiles, DeleteFiles), as naming them reads the folder.
}

TDataTable::~TDataTable() {
  if (!fOpen) return;
  // Changes of a transaction that was not committed never reach the files.
  const bool discard = fInTransaction;
  fInTransaction = false;
  try {
    if (discard) DiscardBuffers(false, false, false);
    CloseFiles(true, !discard);
  } catch (const std::exception& e) {
    // Freeing must not fail; the files are closed below in any case, and
    // what could not be written goes to the engine's error log.
    Engine()->LogError("Closing the table '" + GetDisplayName() + "' failed: " + e.what());
  } catch (...) {
    Engine()->LogError("Closing the table '" + GetDisplayName() + "' failed");
  }
  fIndexFile->CloseQuietly();
  fBlobFile->CloseQuietly();
  fDataFile->CloseQuietly();
}

TDataSession* TDataTable::Session() const { return fDirectory->Session(); }

TDataEngine* TDataTable::Engine() const { return fDirectory->Session()->Engine(); }

bool TDataTable::StrictChangeDetection() const { return Session()->StrictChangeDetection(); }

bool TDataTable::ForceBufferFlush() const { return Session()->ForceBufferFlush(); }

std::int32_t TDataTable::SlotNumber() const { return fLocks ? fLocks->Slot() : 0; }

void TDataTable::Raise(std::uint16_t code) const {
  TEngineErrorDetails details;
  details.DatabaseName = fDirectory->GetDirectoryName();
  details.TableName = GetDisplayName();
  Engine()->RaiseError(code, details);
}

std::string TDataTable::TableNameOf(const std::string& path, const TDataEngine& engine) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string part = TrimText(slash == std::string::npos ? path : path.substr(slash + 1));
  return RemoveExtension(part, engine.TableDataExtension).substr(0, 60);
}

// --- opening and closing ---

std::vector<std::string> TDataTable::TableFileNames(const std::string& base, const std::vector<std::string>& extensions,
                                                    bool inMemory) {
  // Memory files are found without regard to case by the engine's registry.
  if (!inMemory) return ResolveFileSetCase(base, extensions);
  std::vector<std::string> names;
  for (const std::string& extension : extensions) names.push_back(base + extension);
  return names;
}

void TDataTable::SetFileNames(bool withTemporaryAttribute) {
  const TDataEngine* engine = Engine();
  TEngineFile* const files[] = {fDataFile.get(), fIndexFile.get(), fBlobFile.get()};
  const std::vector<std::string> names = TableFileNames(
      fDirectory->Folder() + fName,
      {fTemporary ? engine->TableDataTempExtension : engine->TableDataExtension,
       fTemporary ? engine->TableIndexTempExtension : engine->TableIndexExtension,
       fTemporary ? engine->TableBlobTempExtension : engine->TableBlobExtension},
      fDirectory->IsMemory());
  for (std::size_t i = 0; i < 3; ++i) {
    TEngineFile* const file = files[i];
    file->SetFileName(names[i]);
    file->SetExclusive(fExclusive);
    file->SetReadOnly(fReadOnly);
    file->SetInMemory(fDirectory->IsMemory());
    file->SetTemporary(withTemporaryAttribute && fTemporary);
    file->SetCollector(Journaled() ? &fDirectory->Journal() : nullptr);
  }
}

bool TDataTable::Journaled() const { return !fTemporary && fDirectory->Journal().Enabled(); }

bool TDataTable::WritesThroughJournal() const { return Journaled() && !fExclusive && !fReadOnly; }

bool TDataTable::FlushesThroughJournal() const { return Journaled() && !fReadOnly && !WorkTable(); }

bool TDataTable::WorkTable() const {
  const std::string prefix = kWorkTablePrefix;
  return fName.size() >= prefix.size() && SameTextAscii(fName.substr(0, prefix.size()), prefix);
}

void TDataTable::NoteDirectWrite() {
  if (!fExclusive || fMarkedUnsettled || fCreating || !fDataFile->IsOpen() || !FlushesThroughJournal()) return;
  // Set first: the mark's own write comes back here.
  fMarkedUnsettled = true;
  try {
    // A unit the journal holds cleared must never come back over these
    // writes after a power cut (and take the mark away).
    if (Durable()) TDataJournal::SettleClear(fDirectory->Folder(), Engine());
    fDataFile->WriteUnsettledMark();
  } catch (...) {
    fMarkedUnsettled = false;
    throw;
  }
}

void TDataTable::Open(bool withoutUserCount, bool verify, bool* keptReadLock) {
  if (keptReadLock) *keptReadLock = false;
  if (!withoutUserCount) ++fUsers;
  if (fOpen) return;
  fIndexRebuild = false;
  fOpen = true;
  fReadOnly = fDirectoryReadOnly;
  try {
    // A commit that a crashed writer left in the journal is finished before
    // the files are opened (an exclusive open would keep the recovery out).
    RecoverJournal();
    SetFileNames(true);
    fDataFile->Open();
    OpenIndexFile();
    if (HasBlobFields()) fBlobFile->Open();
    fReadOnly = fDataFile->ReadOnly() || fIndexFile->ReadOnly() || (HasBlobFields() && fBlobFile->ReadOnly());
    fMarkedReadOnly = fDataFile->MarkedReadOnly() || fIndexFile->MarkedReadOnly() ||
                      (HasBlobFields() && fBlobFile->MarkedReadOnly());
    if (fMarkedReadOnly) fReadOnly = true;
    fLocks = fExclusive || fMarkedReadOnly ? nullptr : fDirectory->Locks().GetTableLocks(fName);
    const bool tookRead = fLocks && fLocks->ReadLock();
    try {
      ReadHeaders();
      if (verify) VerifyHeaders();
    } catch (...) {
      if (tookRead) fLocks->ReadUnlock();
      throw;
    }
    if (tookRead && keptReadLock)
      *keptReadLock = true;
    else if (tookRead)
      fLocks->ReadUnlock();
  } catch (...) {
    // A failed open closes for good, whatever the keep-open rules say, and
    // takes back the user it counted.
    if (!withoutUserCount && fUsers > 0) --fUsers;
    try {
      CloseFiles(true, false);
    } catch (...) {
    }
    throw;
  }
}

void TDataTable::OpenIndexFile() {
  try {
    fIndexFile->Open();
    return;
  } catch (const ELORNEXEngineError& e) {
    // A table that may not be written cannot have its index made anew.
    if ((e.ErrorCode() != 11010 && e.ErrorCode() != 9217) || fDirectoryReadOnly || fDataFile->ReadOnly()) throw;
  }
  // The index is made anew, empty but for the default primary index, and
  // the first cursor rebuilds the table's indexes.
  fIndexRebuild = true;
  fIndexFile->Close();
  fIndexFile->SetTemporary(false);
  fIndexFile->CreateFile();
  TIndexDescriptor text;
  text.MakeTextIndex();
  fIndexFile->SetIndexDescriptor(TIndexFileHeader::kTextIndexSlot, text);
  TIndexDescriptor primary;
  primary.MakeDefaultPrimary();
  fIndexFile->DefinePrimaryIndex(primary);
  fIndexFile->WriteHeader(true);
  fIndexFile->WriteIndexDescriptors(true);
  fIndexFile->Close();
  SetFileNames(true);
  fIndexFile->Open();
}

void TDataTable::Close(bool trim, bool withoutUserCount) {
  if (!fOpen) return;
  if (!withoutUserCount && fUsers > 0) --fUsers;
  if (fInTransaction || fUsers > 0) return;
  if (fDirectory->KeepTablesOpen() && !withoutUserCount && !fExclusive) return;
  CloseFiles(trim, true);
}

void TDataTable::CloseFiles(bool trim, bool flush) {
  if (flush && fExclusive && !fReadOnly) {
    if (fTemporary && trim) {
      DiscardBuffers(false, false, false);
    } else {
      FlushTable(trim);
      // What a work table's user wrote outside the journal is on the disk
      // once the table is closed, before it is moved in place.
      if (FilesWritten() && Durable() && !FlushesThroughJournal()) FlushToDisk();
    }
  }
  // Outside a transaction by now; records and a table-wide lock kept from
  // one go too, since the data file's handle may outlive this table.
  fInTransaction = false;
  UnlockAllRecords(false);
  UnlockAllRecords(true);
  UnlockAllSemaphores();
  ReadUnlockTable();
  WriteUnlockTable();
  fIndexFile->Close();
  fBlobFile->Close();
  fDataFile->Close();
  fIndexRebuild = false;
  SetFilesWritten(false);
  fOpen = false;
}

// --- making, deleting and renaming the files ---

void TDataTable::CreateFiles(const TTableDefinition& definition, bool encrypted, const std::string& password,
                             bool createNew) {
  ++fUsers;
  fOpen = true;
  fReadOnly = false;
  fMarkedReadOnly = false;
  SetFileNames(false);
  TEngineFile* const files[] = {fDataFile.get(), fIndexFile.get(), fBlobFile.get()};
  for (TEngineFile* file : files) file->SetCreateNew(createNew);
  struct TPlainCreation {
    TEngineFile* const* Files;
    ~TPlainCreation() {
      for (int i = 0; i < 3; ++i) Files[i]->SetCreateNew(false);
    }
  } plainAfterwards{files};
  // The files of a new table are written outside the journal and synced
  // before it is there: they need no unsettled mark.
  fCreating = true;
  struct TCreating {
    bool& Flag;
    ~TCreating() { Flag = false; }
  } creating{fCreating};
  try {
    if (Durable()) {
      // An intent a killed deletion or rename left is finished first, so
      // that it never moves the files made here.
      TStagedFiles::Recover(fDirectory->Folder(), Engine());
      TDataJournal::SettleClear(fDirectory->Folder(), Engine());
    }
    fDataFile->CreateFile();
    std::uint8_t check[16] = {};
    if (encrypted) {
      Session()->AddPassword(password);
      ComputeCheckValue(password, check);
    }
    fDataFile->SetTableAttributes(definition.Locale, definition.UserMajorVersion, definition.UserMinorVersion,
                                  encrypted, check, definition.Description, definition.IndexPageSize,
                                  definition.BlobBlockSize, definition.LastAutoInc);
    fDataFile->SetFieldDescriptors(definition.Fields);
    fDataFile->WriteHeader(true);
    fDataFile->WriteFieldDescriptors();

    fIndexFile->CreateFile();
    fIndexFile->DefinePrimaryIndex(definition.PrimaryIndex);
    for (const TIndexDescriptor& index : definition.SecondaryIndexes) fIndexFile->AddSecondaryIndex(index);
    fIndexFile->SetIndexDescriptor(TIndexFileHeader::kTextIndexSlot, definition.TextIndex);
    fIndexFile->WriteHeader(true);
    fIndexFile->WriteIndexDescriptors(true);

    if (HasBlobFields()) {
      fBlobFile->CreateFile();
      fBlobFile->WriteHeader(true);
    }
    fLocks = fExclusive ? nullptr : fDirectory->Locks().GetTableLocks(fName);
    // A new table survives a crash as soon as it exists: its headers and
    // its names are on the disk.
    if (Durable()) {
      FlushToDisk();
      SyncFolder(fDirectory);
    }
  } catch (...) {
    for (TEngineFile* file : {static_cast<TEngineFile*>(fIndexFile.get()), static_cast<TEngineFile*>(fBlobFile.get()),
                              static_cast<TEngineFile*>(fDataFile.get())}) {
      const bool made = file->IsOpen();
      file->CloseQuietly();
      try {
        if (made) file->Delete();
      } catch (...) {
      }
    }
    fLocks = nullptr;
    if (fUsers > 0) --fUsers;
    fOpen = false;
    throw;
  }
}

void TDataTable::DeleteFiles() {
  if (!fOpen) SetFileNames(false);
  if (Durable()) {
    // An intent a killed process left is finished first (it may be this
    // table's own deletion).
    TStagedFiles::Recover(fDirectory->Folder(), Engine());
    if (!fDataFile->Exists()) fDataFile->Delete();  // raises for the missing table
    // The files go together, through an intent, so that a crash never
    // leaves one of them behind for a new table of the name to take.
    TStagedFiles removal(fDirectory->Folder(), false, Engine(), kWorkTablePrefix);
    for (TEngineFile* file : {static_cast<TEngineFile*>(fDataFile.get()), static_cast<TEngineFile*>(fIndexFile.get()),
                              static_cast<TEngineFile*>(fBlobFile.get())})
      if (file->Exists()) removal.Remove(file->FileName());
    removal.Commit();
    return;
  }
  fDataFile->Delete();
  if (fIndexFile->Exists()) fIndexFile->Delete();
  if (fBlobFile->Exists()) fBlobFile->Delete();
}

bool TDataTable::Durable() const { return !fTemporary && !fDirectory->IsMemory(); }

void TDataTable::SyncFolder(TDataDirectory* directory) const {
  if (directory->IsMemory()) return;
  if (Engine()->SyncFolder(directory->Folder(), false) < 0) Raise(9218);
}

void TDataTable::RenameFiles(TDataDirectory* target, const std::string& newName, bool toBackupNames) {
  const TDataEngine* engine = Engine();
  if (!fOpen) SetFileNames(false);
  if (Durable()) {
    TDataJournal::SettleClear(fDirectory->Folder(), Engine());
    if (target->Folder() != fDirectory->Folder() && !target->IsMemory())
      TDataJournal::SettleClear(target->Folder(), Engine());
  }
  const std::string base = target->Folder() + TableNameOf(newName, *engine);
  TEngineFile* const files[] = {fDataFile.get(), fIndexFile.get(), fBlobFile.get()};
  const std::vector<std::string> plain = {engine->TableDataExtension, engine->TableIndexExtension,
                                          engine->TableBlobExtension};
  const std::vector<std::string> backup = {engine->TableDataBackupExtension, engine->TableIndexBackupExtension,
                                           engine->TableBlobBackupExtension};
  const std::vector<std::string> extensions = toBackupNames ? backup : plain;
  // A target file in another case is the target itself: a backup name of
  // it is replaced, a plain one refuses the rename, as a twin must not arise.
  const std::vector<std::string> targets = TableFileNames(base, extensions, target->IsMemory());
  // Within one folder on the disk the files move together, through an
  // intent, so that a crash leaves the table under one name or the other.
  if (Durable() && !target->IsMemory() && target->Folder() == fDirectory->Folder()) {
    // An intent a killed process left is finished first, so that it never
    // moves the files this rename puts under its names.
    TStagedFiles::Recover(fDirectory->Folder(), Engine());
    TStagedFiles moves(fDirectory->Folder(), false, Engine());
    std::vector<std::pair<TEngineFile*, std::string>> renamed;
    for (std::size_t i = 0; i < 3; ++i) {
      TEngineFile* const file = files[i];
      if (!file->Exists()) continue;
      const bool itself = targets[i] == file->FileName();
      const std::string newFileName = itself ? base + extensions[i] : targets[i];
      if (!toBackupNames && !itself && Engine()->FileExists(newFileName, false)) file->RaiseError(LORNEX_OSEACCES);
      moves.Move(file->FileName(), newFileName, toBackupNames && !itself);
      renamed.emplace_back(file, newFileName);
    }
    moves.Commit();
    for (const auto& [file, newFileName] : renamed) file->SetFileName(newFileName);
    return;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    TEngineFile* const file = files[i];
    if (!file->Exists()) continue;
    // Only the case of the name changes when the target is the file itself.
    const std::string newFileName = targets[i] == file->FileName() ? base + extensions[i] : targets[i];
    if (toBackupNames && Engine()->FileExists(newFileName, file->InMemory())) {
      const std::int32_t result = Engine()->DeleteFile(newFileName, file->InMemory());
      if (result < 0) file->RaiseError(static_cast<std::uint16_t>(-result));
    }
    file->Rename(newFileName);
  }
  if (Durable()) {
    SyncFolder(target);
    if (target->Folder() != fDirectory->Folder()) SyncFolder(fDirectory);
  }
}

void TDataTable::ResetFiles() {
  for (TBufferedFile* file : {static_cast<TBufferedFile*>(fDataFile.get()), static_cast<TBufferedFile*>(fIndexFile.get()),
                              static_cast<TBufferedFile*>(fBlobFile.get())}) {
    if (!file->IsOpen()) continue;
    file->ResetHeader();
    file->ClearBuffers();
    file->TrimBuffers();
  }
}

void TDataTable::ResetIndexFile() {
  fIndexFile->ResetHeader();
  fIndexFile->ClearBuffers();
}

std::string TDataTable::IndexBackupName(TDataDirectory* directory) const {
  const TDataEngine* engine = Engine();
  return TableFileNames(directory->Folder() + fName, {engine->TableDataExtension, engine->TableIndexBackupExtension},
                        directory->IsMemory())[1];
}

void TDataTable::BackupIndexFile(TDataDirectory* directory) {
  FlushTable(false);
  fIndexFile->CopyToFile(IndexBackupName(directory));
}

void TDataTable::RestoreIndexFile(TDataDirectory* directory, bool keepCurrent, bool deleteBackup) {
  TEngineFile backup;
  backup.SetEngine(Engine());
  backup.SetFileName(IndexBackupName(directory));
  backup.SetInMemory(directory->IsMemory());
  if (!keepCurrent) {
    fIndexFile->CopyFromFile(backup.FileName());
    // The cache and the header in memory describe the index replaced.
    fIndexFile->ClearBuffers();
    fIndexFile->ReadHeader();
    fIndexFile->ReadIndexDescriptors();
  }
  if (deleteBackup) {
    // A backup that is not there needs no deleting.
    if (backup.Exists()) backup.Delete();
  } else if (directory != fDirectory) {
    backup.Open();
    try {
      backup.CopyToFile(IndexBackupName(fDirectory));
    } catch (...) {
      backup.CloseQuietly();
      throw;
    }
    backup.Close();
    backup.Delete();
  }
}

// --- buffers and headers ---

void TDataTable::FlushTable(bool trim, bool forceDataHeader, bool forceToDisk, bool forceBlobHeader,
                            bool forceIndexHeader) {
  if (fReadOnly) return;
  if (fInTransaction) {
    MarkHeadersDirty(forceDataHeader, forceIndexHeader, forceBlobHeader);
    return;
  }
  // A change outside a transaction is a unit of the journal of its own (an
  // exclusive user's changes since its last flush are one); inside a unit
  // running already (a commit) it joins that one. A unit that writes the
  // data header leaves the files whole: the unsettled mark goes with it.
  TDataJournal& journal = fDirectory->Journal();
  if (fMarkedUnsettled) {
    // The writes made outside the journal reach the disk before a unit
    // that clears the mark can stand for them.
    forceDataHeader = true;
    if (Durable() && FilesWritten()) FlushToDisk();
  }
  if (FlushesThroughJournal() && !journal.Collecting()) {
    TJournalUnit unit(journal);
    WriteTable(trim, forceDataHeader, forceToDisk, forceBlobHeader, forceIndexHeader);
    unit.Commit(fDirectory->SyncCommit(forceToDisk));
    fMarkedUnsettled = false;
    return;
  }
  WriteTable(trim, forceDataHeader, forceToDisk, forceBlobHeader, forceIndexHeader);
}

void TDataTable::WriteTable(bool trim, bool forceDataHeader, bool forceToDisk, bool forceBlobHeader,
                            bool forceIndexHeader) {
  // A temporary table does not outlive a crash: nothing of it is synced.
  const bool toDisk = Durable() && (forceToDisk || Session()->ForceBufferFlush());
  // Cuts a transaction put off come before its units.
  for (TTableFile* file : {static_cast<TTableFile*>(fDataFile.get()), static_cast<TTableFile*>(fIndexFile.get()),
                           static_cast<TTableFile*>(fBlobFile.get())})
    if (file->IsOpen() && file->CutPending()) {
      file->CutToUnits();
      file->SetCutPending(false);
    }
  bool dataHeaderWritten = false;
  if (fDataFile->IsOpen()) {
    const bool buffers = fDataFile->FlushBuffers(false);
    const bool descriptors = fDataFile->WriteFieldDescriptors();
    dataHeaderWritten = fDataFile->WriteHeader(forceDataHeader || buffers || descriptors);
    if ((buffers || descriptors || dataHeaderWritten) && toDisk) fDataFile->Flush();
    if (trim) fDataFile->TrimBuffers();
  }
  bool otherHeaderWritten = false;
  if (fIndexFile->IsOpen()) {
    const bool buffers = fIndexFile->FlushBuffers(false);
    const bool descriptors = fIndexFile->WriteIndexDescriptors(false);
    const bool header = fIndexFile->WriteHeader(forceIndexHeader || buffers || descriptors);
    if ((buffers || descriptors || header) && toDisk) fIndexFile->Flush();
    if (trim) fIndexFile->TrimBuffers();
    otherHeaderWritten = header;
  }
  if (HasBlobFields() && fBlobFile->IsOpen()) {
    const bool buffers = fBlobFile->FlushBuffers(false);
    const bool header = fBlobFile->WriteHeader(forceBlobHeader || buffers);
    if ((buffers || header) && toDisk) fBlobFile->Flush();
    if (trim) fBlobFile->TrimBuffers();
    otherHeaderWritten = otherHeaderWritten || header;
  }
  if (otherHeaderWritten && !dataHeaderWritten && fDataFile->IsOpen()) {
    fDataFile->WriteHeader(true);
    if (toDisk) fDataFile->Flush();
  }
}

void TDataTable::TrimAfterCommit() {
  if (fDataFile->IsOpen()) fDataFile->TrimKeepingGrowth();
  if (fIndexFile->IsOpen()) fIndexFile->TrimKeepingGrowth();
  if (HasBlobFields() && fBlobFile->IsOpen()) fBlobFile->TrimKeepingGrowth();
}

void TDataTable::DiscardBuffers(bool trim, bool rereadHeaders, bool resetIndexes) {
  for (TBufferedFile* file : {static_cast<TBufferedFile*>(fDataFile.get()), static_cast<TBufferedFile*>(fIndexFile.get()),
                              static_cast<TBufferedFile*>(fBlobFile.get())}) {
    if (!file->IsOpen() || (file == fBlobFile.get() && !HasBlobFields())) continue;
    file->ClearBuffers();
    if (trim) file->TrimBuffers();
    if (rereadHeaders) file->ReadHeader();
  }
  if (resetIndexes && fIndexFile->IsOpen()) fIndexFile->ReadIndexDescriptors();
}

void TDataTable::MarkHeadersDirty(bool data, bool index, bool blob) {
  if (data && fDataFile->IsOpen()) fDataFile->MarkHeaderDirty();
  if (index && fIndexFile->IsOpen()) fIndexFile->MarkHeaderDirty();
  if (blob && fBlobFile->IsOpen()) fBlobFile->MarkHeaderDirty();
}

void TDataTable::FlushToDisk() {
  if (fReadOnly || Session()->ForceBufferFlush()) return;
  for (TEngineFile* file : {static_cast<TEngineFile*>(fDataFile.get()), static_cast<TEngineFile*>(fIndexFile.get()),
                            static_cast<TEngineFile*>(fBlobFile.get())})
    if (file->IsOpen()) file->Flush();
}

void TDataTable::ReadHeaders() {
  fDataFile->ReadHeader();
  fIndexFile->ReadHeader();
  if (HasBlobFields()) fBlobFile->ReadHeader();
}

void TDataTable::VerifyHeaders() {
  fDataFile->VerifyHeader();
  if (!fIndexRebuild) fIndexFile->VerifyHeader();
  if (HasBlobFields()) fBlobFile->VerifyHeader();
}

void TDataTable::VerifyIndexCount() {
  const std::uint32_t root = fIndexFile->GetRootPage(0);
  std::int64_t keys = 0;
  if (root != 0) {
    if (root > static_cast<std::uint32_t>(IndexUnitCount())) fIndexFile->RaiseCorrupt();
    TBuffer* buffer = nullptr;
    GetIndexBuffer(nullptr, 0, static_cast<std::int32_t>(root), buffer);
    keys = static_cast<TPage*>(buffer)->TotalKeyCount();
    ReleaseIndexBuffer(buffer);
  }
  if (keys != fDataFile->GetRecordCount()) fIndexFile->RaiseCorrupt();
}

TDataTable::TRepairResult TDataTable::RepairHeaders(TCursorServices* cursor, bool verifyOnly) {
  TRepairResult result;
  result.Data = fDataFile->RepairHeader(cursor, verifyOnly);
  result.Index = fIndexFile->RepairHeader(cursor, verifyOnly);
  result.Blob = HasBlobFields() ? fBlobFile->RepairHeader(cursor, verifyOnly) : true;
  return result;
}

std::unique_ptr<TRecord> TDataTable::NewWorkRecord() {
  auto record = std::make_unique<TRecord>(fDataFile.get());
  record->Clear(0);
  return record;
}

std::unique_ptr<TPage> TDataTable::NewWorkPage(int kind) {
  auto page = std::make_unique<TPage>(fIndexFile.get());
  page->Clear(kind);
  return page;
}

// --- passwords ---

void TDataTable::CheckPassword(const std::uint8_t* checkValue) {
  TDataSession* session = Session();
  for (;;) {
    if (const TDataPassword* found = session->FindPasswordByCheckValue(checkValue)) {
      fPassword.AssignFrom(*found);
      return;
    }
    if (!session->AskPassword()) Raise(10498);
  }
}

void TDataTable::ComputeCheckValue(const std::string& password, std::uint8_t* target) {
  TDataSession* session = Session();
  for (;;) {
    if (const TDataPassword* found = session->FindPasswordByText(password)) {
      fPassword.AssignFrom(*found);
      found->ComputeCheckValue(target);
      return;
    }
    if (!session->AskPassword()) Raise(10498);
  }
}
