#include "tableengine/cursor/EditJournal.h"

#include <algorithm>
#include <cstring>

#include "tableengine/storage/BufferedFile.h"
#include "tableengine/storage/DataTable.h"

namespace {

// Emptied vectors of ended journals, kept per thread with their capacity, so
// that a change's lists allocate only while they grow past what earlier
// changes needed.
template <class T>
std::vector<std::vector<T>>& SpareVectors() {
  thread_local std::vector<std::vector<T>> spare;
  return spare;
}

template <class T>
void BorrowVector(std::vector<T>& vector) {
  std::vector<std::vector<T>>& spare = SpareVectors<T>();
  if (spare.empty()) return;
  vector.swap(spare.back());
  spare.pop_back();
}

constexpr std::size_t kMaxKeptBytes = 256 * 1024;
// What a journal that waits for its cursor's next change keeps of a list:
// every cursor has one, and most changes touch a few units.
constexpr std::size_t kMaxIdleBytes = 16 * 1024;

template <class T>
void TrimVector(std::vector<T>& vector) {
  if (vector.capacity() * sizeof(T) > kMaxIdleBytes) std::vector<T>().swap(vector);
}

template <class T>
void GiveBackVector(std::vector<T>& vector) {
  constexpr std::size_t kMaxSpare = 8;
  if (vector.capacity() == 0) return;
  vector.clear();
  std::vector<std::vector<T>>& spare = SpareVectors<T>();
  if (spare.size() >= kMaxSpare || vector.capacity() * sizeof(T) > kMaxKeptBytes) return;
  spare.push_back(std::move(vector));
  vector = std::vector<T>();
}

}  // namespace

void TEditJournal::KeepHeader(TTableFile& file) {
  THeaderImage& image = fHeaders[fHeaderCount++];
  image.Units = file.LastBufferNumber();
  const std::uint64_t version = file.HeaderVersion();
  if (image.File == &file && image.Version == version) return;
  image.File = &file;
  image.Version = version;
  std::memcpy(image.Bytes.data(), file.HeaderImage(), image.Bytes.size());
}

void TEditJournal::KeepHeaders() {
  fHeaderCount = 0;
  if (!fKeepImages) return;
  KeepHeader(fTable.DataFile());
  KeepHeader(fTable.IndexFile());
  if (fTable.HasBlobFields() && fTable.BlobFile().IsOpen()) KeepHeader(fTable.BlobFile());
}

TEditJournal::TEditJournal(TDataTable& table, bool keepImages) : fTable(table), fKeepImages(keepImages) {
  // The part lists are borrowed when a part is first kept: most changes keep none.
  BorrowVector(fEntries);
  KeepHeaders();
}

void TEditJournal::Restart() {
  fDone = false;
  fPinned = true;
  KeepHeaders();
}

TEditJournal::~TEditJournal() {
  if (!fDone) {
    try {
      Rollback();
    } catch (...) {
    }
  }
  GiveBackVector(fEntries);
  GiveBackVector(fParts);
  GiveBackVector(fPartBytes);
}

inline TEditJournal::TEntry* TEditJournal::Find(const TBuffer* buffer) {
  if (!fIndex.Empty()) return FindIndexed(buffer);
  if ((fSeen & SeenBit(buffer)) == 0) return nullptr;
  // The buffer looked for again is most often one touched last.
  for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it)
    if (it->Buffer == buffer) return &*it;
  return nullptr;
}

TEditJournal::TEntry* TEditJournal::FindIndexed(const TBuffer* buffer) {
  const std::size_t n = fIndex.Find(Hash(buffer), [&](std::size_t k) { return fEntries[k].Buffer == buffer; });
  return n == TSlotIndex::kNone ? nullptr : &fEntries[n];
}

TEditJournal::TEntry& TEditJournal::Add(TBuffer* buffer) {
  TEntry entry{buffer, nullptr, false};
  if (fKeepImages) {
    for (const THeaderImage& header : Headers())
      if (header.File == buffer->Owner()) {
        entry.Appended = buffer->BufferNumber() > header.Units;
        break;
      }
  }
  fEntries.push_back(std::move(entry));
  fSeen |= SeenBit(buffer);
  if (fEntries.size() > kLinearEntries) [[unlikely]]
    fIndex.Add(fEntries.size(), [this](std::size_t n) { return Hash(fEntries[n].Buffer); });
  return fEntries.back();
}

void TEditJournal::KeepImage(TEntry& entry) {
  if (!fKeepImages || entry.Image) return;
  entry.Image = entry.Buffer->Owner()->TakeSpareBuffer();
  entry.Image->Assign(*entry.Buffer);
}

void TEditJournal::KeepPart(TPage* page, bool inserted, std::size_t from, std::size_t to) {
  if (fParts.capacity() == 0) {
    BorrowVector(fParts);
    BorrowVector(fPartBytes);
  }
  to = std::min<std::size_t>(to, page->Size());
  from = std::min(from, to);
  TPart part{page,       inserted, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to - from),
             page->Size(), fPartBytes.size(), page->HeaderBytes()};
  fPartBytes.insert(fPartBytes.end(), page->Data() + from, page->Data() + to);
  fParts.push_back(part);
}

void TEditJournal::Touch(TBuffer* buffer) {
  if (TEntry* entry = Find(buffer)) {
    buffer->Unpin();
    KeepImage(*entry);
    return;
  }
  KeepImage(Add(buffer));
}

void TEditJournal::TouchPart(TPage* page, std::size_t from, std::size_t to) {
  TEntry* entry = Find(page);
  if (entry) {
    page->Unpin();
  } else {
    entry = &Add(page);
  }
  // Once the whole page is kept, nothing that changes later needs keeping.
  if (fKeepImages && !entry->Image && from < to) KeepPart(page, false, from, to);
}

void TEditJournal::KeepInsert(TPage* page, int position) {
  const TEntry* entry = Find(page);
  if (!fKeepImages || (entry && entry->Image)) return;
  if (!entry) {
    page->Pin();
    Add(page);
  }
  const std::size_t at = page->EntryOffset(std::clamp<int>(position, 0, page->GetKeyCount()) + 1);
  KeepPart(page, true, at, at + page->EntryStride());
}

void TEditJournal::KeepWhole(TBuffer* buffer) {
  TEntry* entry = Find(buffer);
  if (!entry) {
    buffer->Pin();
    entry = &Add(buffer);
  }
  KeepImage(*entry);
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
  fSeen = 0;
  // Dropped rather than cleared: a journal kept for the next change would keep the table's size.
  if (!fIndex.Empty()) fIndex = TSlotIndex();
  fParts.clear();
  fPartBytes.clear();
  // What stays for the next change is bounded (kMaxIdleBytes).
  TrimVector(fEntries);
  TrimVector(fParts);
  TrimVector(fPartBytes);
}

void TEditJournal::Commit() {
  fDone = true;
  Release();
}

void TEditJournal::Rollback() {
  fDone = true;
  if (fKeepImages) {
    // A page's parts were all kept before its whole image (if any): the
    // image goes back first, then the parts from the last kept to the first.
    for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it)
      if (it->Image) it->Buffer->Assign(*it->Image);
    for (auto it = fParts.rbegin(); it != fParts.rend(); ++it) {
      TPage* page = it->Page;
      if (it->Inserted) {
        // The entries after the inserted one move back over it.
        const std::size_t stride = page->EntryStride();
        if (page->Size() != it->Size + stride || it->Offset > it->Size) continue;
        std::memmove(page->Data() + it->Offset, page->Data() + it->Offset + stride, it->Size - it->Offset);
      }
      page->SetSize(it->Size);
      if (it->Length > 0) std::memcpy(page->Data() + it->Offset, fPartBytes.data() + it->At, it->Length);
      page->RestoreHeader(it->Header);
    }
    // A unit added by the change lies past the restored end: never written.
    for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it) it->Buffer->SetDirty(!it->Appended);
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
