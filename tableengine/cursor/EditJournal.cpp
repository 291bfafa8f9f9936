#include "tableengine/cursor/EditJournal.h"

#include <algorithm>
#include <cstring>

#include "tableengine/storage/BufferedFile.h"
#include "tableengine/storage/DataTable.h"

TEditJournal::TEditJournal(TDataTable& table, bool keepImages) : fTable(table), fKeepImages(keepImages) {
  if (!keepImages) return;
  const auto keep = [this](TTableFile& file) {
    THeaderImage& image = fHeaders[fHeaderCount++];
    image.File = &file;
    image.Units = file.LastBufferNumber();
    std::memcpy(image.Bytes.data(), file.HeaderImage(), image.Bytes.size());
  };
  keep(table.DataFile());
  keep(table.IndexFile());
  if (table.HasBlobFields() && table.BlobFile().IsOpen()) keep(table.BlobFile());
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
    entry.Image = owner->TakeSpareBuffer();
    entry.Image->Assign(*buffer);
    for (const THeaderImage& header : Headers())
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
  for (TEntry& entry : fEntries)
    if (entry.Image) entry.Buffer->Owner()->GiveSpareBuffer(std::move(entry.Image));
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
    for (const THeaderImage& header : Headers()) header.File->RestoreHeaderImage(header.Bytes.data());
    // Units a failed write added on disk lie past the restored end.
    for (const THeaderImage& header : Headers()) {
      try {
        header.File->CutToUnits();
      } catch (...) {
      }
    }
  }
  Release();
}
