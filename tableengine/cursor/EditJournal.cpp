#include "tableengine/cursor/EditJournal.h"

#include <algorithm>
#include <cstring>

#include "tableengine/storage/Block.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/Page.h"
#include "tableengine/storage/Record.h"

TEditJournal::TEditJournal(TDataTable& table, bool keepImages) : fTable(table), fKeepImages(keepImages) {
  if (!keepImages) return;
  std::vector<TTableFile*> files{&table.DataFile(), &table.IndexFile()};
  if (table.HasBlobFields() && table.BlobFile().IsOpen()) files.push_back(&table.BlobFile());
  for (TTableFile* file : files) {
    THeaderImage image{file, {}, file->LastBufferNumber()};
    std::memcpy(image.Bytes.data(), file->HeaderImage(), image.Bytes.size());
    fHeaders.push_back(image);
  }
}

TEditJournal::~TEditJournal() {
  if (fDone) return;
  try {
    Rollback();
  } catch (...) {
  }
}

void TEditJournal::Touch(TBuffer* buffer) {
  for (const TEntry& entry : fEntries) {
    if (entry.Buffer == buffer) {
      buffer->Unpin();
      return;
    }
  }
  TEntry entry{buffer, nullptr, false};
  if (fKeepImages) {
    TBufferedFile* owner = buffer->Owner();
    if (owner == &fTable.DataFile())
      entry.Image = std::make_unique<TRecord>(&fTable.DataFile());
    else if (fTable.HasBlobFields() && owner == &fTable.BlobFile())
      entry.Image = std::make_unique<TBlock>(&fTable.BlobFile());
    else
      entry.Image = std::make_unique<TPage>(&fTable.IndexFile());
    entry.Image->Assign(*buffer);
    for (const THeaderImage& header : fHeaders)
      if (header.File == owner) entry.Appended = buffer->BufferNumber() > header.Units;
  }
  fEntries.push_back(std::move(entry));
}

void TEditJournal::Unpin() {
  if (!fPinned) return;
  fPinned = false;
  for (TEntry& entry : fEntries) entry.Buffer->Unpin();
}

void TEditJournal::Release() {
  Unpin();
  fEntries.clear();
}

void TEditJournal::Commit() {
  fDone = true;
  Release();
}

void TEditJournal::Rollback() {
  fDone = true;
  if (fKeepImages) {
    for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it) {
      it->Buffer->Assign(*it->Image);
      // A unit added by the change lies past the restored end: never written.
      it->Buffer->SetDirty(!it->Appended);
    }
    for (const THeaderImage& header : fHeaders) header.File->RestoreHeaderImage(header.Bytes.data());
    // Units a failed write added on disk lie past the restored end.
    for (const THeaderImage& header : fHeaders) {
      try {
        header.File->CutToUnits();
      } catch (...) {
      }
    }
  }
  Release();
}
