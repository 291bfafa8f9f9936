// Table-level operations on the table the cursor names: creation, deletion,
// renaming and emptying.

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/TableFileReplacement.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/DataFileHeader.h"
#include "tableengine/storage/WorkFilesLock.h"

namespace {

// Adding 7 before clearing the low three bits rounds up: 4097 becomes 4104, while 4096 and 0 stay
// as they are.
std::uint32_t RoundUpTo8(std::uint32_t value) { return (value + 7u) & ~7u; }

}  // namespace

// There are two ways through. A lasting table on disk without CreateNew goes to
// CreateTableInPlace, which calls this method again on a second cursor with CreateNew set, so the
// second round takes the direct way below and the recursion ends there.
void TDataCursor::CreateTable(TIndexDescriptors& indexes, int secondaryCount, std::vector<TFieldDescriptor>& fields,
                              const TNewTableValues& values) {
  CommitBeforeDefinitionChange();
  CheckClosed();
  CheckExclusive();
  CheckNotReadOnly();
  const std::uint32_t pageSize = RoundUpTo8(values.IndexPageSize);
  const std::uint32_t blockSize = RoundUpTo8(values.BlobBlockSize);
  // The rounded sizes are checked, not the ones passed in, because they are what the definition
  // stores.
  CheckTableDefinition(values.Locale, values.Encrypted, false, indexes, secondaryCount, fields, blockSize, pageSize,
                       values.Password);
  if (fDatabase->TableExists(fTableName, Temporary) && !values.Overwrite) RaiseError(13060);
  // A lasting table on the disk is made whole under a work name and moved
  // in place with all its files at once, so that a crash leaves it whole or
  // not there. A work table itself (made new, file by file) is cleared up
  // as a work file after a crash.
  if (!Temporary && !values.CreateNew && !fDatabase->IsMemory()) {
    CreateTableInPlace(indexes, secondaryCount, fields, values);
    return;
  }

  TTableDefinition definition;
  definition.Description = values.Description;
  definition.Fields = fields;
  definition.PrimaryIndex = indexes[0];
  // Slot 0 of the array is the primary index, slots 1 to secondaryCount are the secondary ones,
  // and the text index has its own fixed slot.
  for (int j = 1; j <= secondaryCount; ++j) definition.SecondaryIndexes.push_back(indexes[static_cast<std::size_t>(j)]);
  definition.TextIndex = indexes[kTextIndexSlot];
  definition.Locale = values.Locale;
  definition.UserMajorVersion = values.UserMajorVersion;
  definition.UserMinorVersion = values.UserMinorVersion;
  definition.IndexPageSize = pageSize;
  definition.BlobBlockSize = blockSize;
  // A LastAutoInc of -1 is stored as 0; other values go through unchanged.
  definition.LastAutoInc = values.LastAutoInc == -1 ? 0u : static_cast<std::uint32_t>(values.LastAutoInc);
  // A temporary table that may not replace one is a new one, file by file.
  const bool createNew = values.CreateNew || (Temporary && !values.Overwrite);
  fTable = fDatabase->CreateTable(fTableName, Temporary, definition, values.Password, values.Encrypted, createNew);
  fOpen = true;
  // From here on the table exists, so a failure has to close and delete it again.
  try {
    fLocale = values.Locale;
    TLocaleStringList defaults;
    TTextIndexCharSet space;
    TTextIndexCharSet include;
    GetSession()->Engine()->GetDefaultTextIndexParams(defaults, space, include);
    std::vector<std::string> words;
    // A null StopWords takes the engine's list, but a list that is given and empty means no stop
    // words. The character sets below differ: one with no character set counts as not given.
    if (values.StopWords) {
      words = *values.StopWords;
    } else {
      for (int i = 0; i < defaults.Count(); ++i) words.push_back(defaults.Strings(i));
    }
    if (values.SpaceChars.any()) space = values.SpaceChars;
    if (values.IncludeChars.any()) include = values.IncludeChars;
    SetTextIndexParams(&words, space, include);
    CloseCursor(false);
  } catch (...) {
    // A failed creation leaves no files behind.
    try {
      // Closing and deleting are tried separately, so a failed close does not keep the files from
      // being deleted, and errors in either are dropped so that the caller gets the first one.
      CloseCursor(true);
    } catch (...) {
    }
    try {
      fDatabase->DeleteTable(fTableName);
    } catch (...) {
    }
    throw;
  }
}

void TDataCursor::CreateTableInPlace(TIndexDescriptors& indexes, int secondaryCount,
                                     std::vector<TFieldDescriptor>& fields, const TNewTableValues& values) {
  fDatabase->ReleaseTable(fTableName);
  // Held until the method returns, so it covers both the making of the work table and the move
  // into place.
  const TWorkFilesLock workLock(fDatabase->Locks());
  const std::string workName = TDataTable::TableNameOf(fDatabase->GetUniqueTableName(), *fDatabase->Engine());
  TNewTableValues workValues = values;
  // The work name must be free: with Overwrite off, a table already there raises an error instead
  // of being replaced.
  workValues.Overwrite = false;
  workValues.CreateNew = true;
  {
    // The block ends the work cursor's life before ReplaceTableFiles moves the files.
    TDataCursor work(fDatabase);
    work.SetTableName(workName);
    work.SetDisplayName(GetDisplayName());
    work.Exclusive = true;
    work.CreateTable(indexes, secondaryCount, fields, workValues);
  }
  // A failure inside the block above is cleared up by CreateTable itself; this handler deletes the
  // finished work table when the move fails.
  try {
    ReplaceTableFiles(fDatabase, fTableName, workName, false);
  } catch (...) {
    try {
      fDatabase->DeleteTable(workName);
    } catch (...) {
    }
    throw;
  }
}

void TDataCursor::DeleteTable() {
  CommitBeforeDefinitionChange();
  CheckClosed();
  TDataFileHeader header;
  GetDataHeader(header.Bytes());
  fDatabase->DeleteTable(fTableName);
}

void TDataCursor::RenameTable(const std::string& newName) {
  CommitBeforeDefinitionChange();
  CheckClosed();
  TDataFileHeader header;
  GetDataHeader(header.Bytes());
  fDatabase->RenameTable(fTableName, fDatabase, false, newName);
}

void TDataCursor::EmptyTable() {
  CommitBeforeDefinitionChange();
  // Emptying needs an open cursor, unlike deleting and renaming, which need a closed one.
  if (!fOpen) RaiseError(11010);
  CheckExclusive();
  CheckNotReadOnly();
  // The text index parameters are fetched before the reset and written back after it, within one
  // atomic change, so the emptied table keeps its stop words and character sets. They are marked
  // modified by hand because their values did not change.
  EnsureTextIndexParams();
  ChangeAtomically([this] {
    fTable->ResetFiles();
    fTextParamsModified = true;
    WriteTextIndexParams();
  });
  TakeChangeSnapshot();
  ClearPosition();
  // With no index selected there is no order to stand in, so the cursor stays without a position.
  if (fActive.Slot != kNoIndexSelected) SetToBegin();
}
