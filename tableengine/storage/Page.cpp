#include "tableengine/storage/Page.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tableengine/storage/DataFileLayout.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/IndexFile.h"

namespace {

enum : std::size_t { kOfsType = 0, kOfsPrevious = 3, kOfsNext = 7, kOfsPacked = 11 };
constexpr std::uint8_t kMaxCompressedCount = 254;

// A compressed leaf may hold one entry beyond its usable area before it is
// split; its packed size must still fit the 16-bit header field.
static_assert(DataFileLayout::kMaxIndexPageSize - 13 + TIndexFile::kMaxKeySum + 4 + 6 <= 0xFFFF);

}  // namespace

TPage::TPage(TIndexFile* file) : TBuffer(file, 0) { UpdateStride(); }

TIndexFile* TPage::IndexFile() const { return static_cast<TIndexFile*>(Owner()); }

void TPage::Changed() {
  // A page changed again while dirty counts nothing more with its cache.
  if (!Dirty()) SetDirty(true);
  IndexFile()->NotePageChange();
}

void TPage::RestoreHeader(const std::array<std::uint8_t, kHeaderSize>& header) {
  fHeader = header;
  UpdateStride();
  IndexFile()->NotePageChange();
}

void TPage::Assign(const TBuffer& other) {
  IndexFile()->NotePageChange();
  const auto& page = static_cast<const TPage&>(other);
  AssignWhole(other);
  fHeader = page.fHeader;
  fKeySize = page.fKeySize;
  fUnique = page.fUnique;
  fTextIndex = page.fTextIndex;
  fCompression = page.fCompression;
  fStride = page.fStride;
  fLastInsert = 0;
}

void TPage::Clear(int kind) {
  fLastInsert = 0;
  IndexFile()->NotePageChange();
  Empty(static_cast<std::uint32_t>(std::max<std::int32_t>(0, IndexFile()->UsableBufferSize())));
  fHeader.fill(0);
  if (kind < 0 || kind >= TIndexFileHeader::kSlotCount) {
    fKeySize = 0;
    fUnique = false;
    fTextIndex = false;
    fCompression = 0;
  } else {
    const TIndexDescriptor& descriptor = IndexFile()->GetIndexDescriptor(kind);
    fKeySize = descriptor.KeySize();
    fUnique = descriptor.Unique();
    fTextIndex = descriptor.TextIndexMark();
    fCompression = descriptor.Compression();
  }
  UpdateStride();
}

std::size_t TPage::StrideOfType() const {
  const std::size_t k = fKeySize;
  if (IsCompressedLeaf()) return k + 6;
  return HasSubtreeCounts() ? k + 8 : k + 4;
}

// --- header fields ---

void TPage::SetPageType(std::uint8_t type) {
  if (fHeader[kOfsType] == type) return;
  const std::uint8_t before = fHeader[kOfsType];
  const std::size_t from = fStride;
  fHeader[kOfsType] = type;
  UpdateStride();
  const int count = GetKeyCount();
  if (from != fStride && count > 0 && before != ptRaw && type != ptRaw) {
    // Each entry keeps its key and reference; what follows them is 0.
    std::vector<std::uint8_t> entries(Data(), Data() + std::min<std::size_t>(Size(), count * from));
    entries.resize(count * from);
    SetSize(static_cast<std::uint32_t>(count * fStride));
    const std::size_t kept = static_cast<std::size_t>(fKeySize) + 4;
    for (int n = 1; n <= count; ++n) {
      std::uint8_t* entry = EntryAt(n);
      std::memcpy(entry, entries.data() + static_cast<std::size_t>(n - 1) * from, kept);
      std::memset(entry + kept, 0, fStride - kept);
    }
  }
  Changed();
}


void TPage::SetKeyCount(std::uint16_t count) {
  SetSize(static_cast<std::uint32_t>(count * Stride()));
  if (GetKeyCount() == count) return;
  WriteUInt16LE(&fHeader[kOfsKeyCount], count);
  Changed();
}

std::uint32_t TPage::GetPreviousPage() const { return ReadUInt32LE(&fHeader[kOfsPrevious]); }

void TPage::SetPreviousPage(std::uint32_t page) {
  if (GetPreviousPage() == page) return;
  WriteUInt32LE(&fHeader[kOfsPrevious], page);
  Changed();
}

std::uint32_t TPage::GetNextPage() const { return ReadUInt32LE(&fHeader[kOfsNext]); }

void TPage::SetNextPage(std::uint32_t page) {
  if (GetNextPage() == page) return;
  WriteUInt32LE(&fHeader[kOfsNext], page);
  Changed();
}

std::uint16_t TPage::GetPackedSize() const { return ReadUInt16LE(&fHeader[kOfsPacked]); }

void TPage::SetPackedSize(std::int32_t size) {
  const auto value = static_cast<std::uint16_t>(std::max<std::int32_t>(0, size));
  if (GetPackedSize() == value) return;
  WriteUInt16LE(&fHeader[kOfsPacked], value);
  Changed();
}

void TPage::SetToUsableSize() { SetSize(static_cast<std::uint32_t>(IndexFile()->UsableBufferSize())); }

// --- entries ---



void TPage::SetEntryReference(int n, std::uint32_t value) {
  if (GetEntryReference(n) == value) return;
  WriteUInt32LE(EntryAt(n) + fKeySize, value);
  Changed();
}

void TPage::InsertEntry(const std::uint8_t* key, int& position) {
  const int count = GetKeyCount();
  position = std::clamp(position, 0, count);
  SetKeyCount(static_cast<std::uint16_t>(count + 1));
  std::uint8_t* at = EntryAt(position + 1);
  std::memmove(at + Stride(), at, static_cast<std::size_t>(count - position) * Stride());
  std::memset(at, 0, Stride());
  std::memcpy(at, key, fKeySize);
  ++position;
  Changed();
}

void TPage::SetEntryKey(const std::uint8_t* key, int n) {
  std::memcpy(EntryAt(n), key, fKeySize);
  Changed();
}

void TPage::DeleteEntry(int& n) {
  const int count = GetKeyCount();
  if (n < 1 || n > count) return;
  std::uint8_t* at = EntryAt(n);
  std::memmove(at, at + Stride(), static_cast<std::size_t>(count - n) * Stride());
  SetKeyCount(static_cast<std::uint16_t>(count - 1));
  if (n > count - 1) n = count - 1;
  Changed();
}

void TPage::MoveEntriesTo(int first, int count, TPage& to, int after) {
  const int have = GetKeyCount();
  const int held = to.GetKeyCount();
  if (first < 1 || &to == this || to.fKeySize != fKeySize) return;
  count = std::min(count, have - first + 1);
  if (count <= 0) return;
  after = std::clamp(after, 0, held);
  const std::size_t stride = Stride();
  const std::size_t toStride = to.Stride();
  const std::size_t kept = static_cast<std::size_t>(fKeySize) + 4;
  const bool counts = to.HasSubtreeCounts();
  to.SetKeyCount(static_cast<std::uint16_t>(held + count));
  std::uint8_t* at = to.EntryAt(after + 1);
  std::memmove(at + static_cast<std::size_t>(count) * toStride, at, static_cast<std::size_t>(held - after) * toStride);
  for (int i = 0; i < count; ++i) {
    std::uint8_t* entry = at + static_cast<std::size_t>(i) * toStride;
    std::memcpy(entry, EntryAt(first + i), kept);
    if (counts)
      WriteUInt32LE(entry + kept, GetSubtreeCount(first + i));
    else
      std::memset(entry + kept, 0, toStride - kept);  // d and t of a compressed leaf
  }
  to.Changed();
  std::uint8_t* from = EntryAt(first);
  std::memmove(from, from + static_cast<std::size_t>(count) * stride,
               static_cast<std::size_t>(have - first - count + 1) * stride);
  SetKeyCount(static_cast<std::uint16_t>(have - count));
  Changed();
}

std::uint32_t TPage::GetSubtreeCount(int n) const {
  if (GetKeyCount() == 0) return 0;
  if (!HasSubtreeCounts()) return 1;
  return ReadUInt32LE(EntryAt(n) + fKeySize + 4);
}

void TPage::SetSubtreeCount(int n, std::uint32_t count) {
  if (!HasSubtreeCounts() || GetSubtreeCount(n) == count) return;
  WriteUInt32LE(EntryAt(n) + fKeySize + 4, count);
  Changed();
}

void TPage::IncSubtreeCount(int n) {
  if (HasSubtreeCounts()) SetSubtreeCount(n, GetSubtreeCount(n) + 1);
}

void TPage::DecSubtreeCount(int n) {
  if (HasSubtreeCounts()) SetSubtreeCount(n, GetSubtreeCount(n) - 1);
}

std::uint32_t TPage::TotalKeyCount() const {
  if (!HasSubtreeCounts()) return GetKeyCount();
  return KeysBefore(GetKeyCount() + 1);
}

std::uint32_t TPage::KeysBefore(int n) const {
  if (!HasSubtreeCounts()) return static_cast<std::uint32_t>(std::max(0, n - 1));
  const int last = std::min(n - 1, static_cast<int>(GetKeyCount()));
  const std::size_t stride = Stride();
  const std::uint8_t* count = Data() + fKeySize + 4;
  // Four sums side by side (the additions wrap as one sum's would).
  std::uint32_t sum[4] = {};
  int i = 0;
  for (; i + 4 <= last; i += 4, count += 4 * stride)
    for (int j = 0; j < 4; ++j) sum[j] += ReadUInt32LE(count + static_cast<std::size_t>(j) * stride);
  for (; i < last; ++i, count += stride) sum[0] += ReadUInt32LE(count);
  return sum[0] + sum[1] + sum[2] + sum[3];
}

std::size_t TPage::MinDiskEntrySize() const {
  const std::size_t k = fKeySize;
  if (!IsCompressedLeaf()) return HasSubtreeCounts() ? k + 8 : k + 4;
  const std::size_t keepEnd = fUnique || k < 4 ? k : k - 4;
  const std::size_t leading = std::min<std::size_t>(kMaxCompressedCount, k);
  const std::size_t trailing = std::min<std::size_t>(kMaxCompressedCount, keepEnd);
  switch (fCompression) {
    case kcDuplicate: return k - leading + 5;
    case kcTrailing: return k - trailing + 5;
    default: return k - std::max(leading, std::min<std::size_t>(keepEnd, 2 * kMaxCompressedCount)) + 6;
  }
}

int TPage::Capacity() const {
  const int usable = IndexFile()->UsableBufferSize();
  return usable / static_cast<int>(MinDiskEntrySize());
}

bool TPage::IsOverfull() const {
  if (IsCompressedLeaf()) return GetPackedSize() > IndexFile()->UsableBufferSize();
  return GetKeyCount() > Capacity();
}

// --- compression bookkeeping ---

std::uint8_t TPage::GetSharedCount(int n) const { return IsCompressedLeaf() ? EntryAt(n)[fKeySize + 4] : 0; }
std::uint8_t TPage::GetTrailingCount(int n) const { return IsCompressedLeaf() ? EntryAt(n)[fKeySize + 5] : 0; }

std::uint8_t TPage::SharedWith(int n, int other) const {
  if (other < 1) return 0;
  const std::uint8_t* a = EntryAt(n);
  const std::uint8_t* b = EntryAt(other);
  const int limit = std::min<int>(kMaxCompressedCount, fKeySize);
  int d = 0;
  while (d < limit && a[d] == b[d]) ++d;
  return static_cast<std::uint8_t>(d);
}

// Trailing zero bytes that may be left out after the first `shared` bytes;
// a non-unique key's RecordID suffix is always kept.
std::uint8_t TPage::TrailingZeros(int n, std::uint8_t shared) const {
  const int k = fKeySize;
  int end = k;
  if (!fUnique) {
    if (fCompression == kcFull && k - shared < 5) return 0;
    end = k - 4;
  }
  const std::uint8_t* key = EntryAt(n);
  int t = 0;
  while (t < kMaxCompressedCount && end - t > shared && key[end - t - 1] == 0) ++t;
  return static_cast<std::uint8_t>(t);
}

std::size_t TPage::PackedEntrySize(int n) const {
  const std::size_t k = fKeySize;
  switch (fCompression) {
    case kcDuplicate: return k - GetSharedCount(n) + 5;
    case kcTrailing: return k - GetTrailingCount(n) + 5;
    case kcFull: return k - GetSharedCount(n) - GetTrailingCount(n) + 6;
    default: return k + 4;
  }
}

// Sets d and t of entry n against the entry before it (0: none).
void TPage::ComputeCounts(int n, int before) {
  std::uint8_t* entry = EntryAt(n);
  const bool leading = fCompression == kcDuplicate || fCompression == kcFull;
  const bool trailing = fCompression == kcTrailing || fCompression == kcFull;
  const std::uint8_t d = leading ? SharedWith(n, before) : 0;
  entry[fKeySize + 4] = d;
  entry[fKeySize + 5] = trailing ? TrailingZeros(n, d) : 0;
}

void TPage::UpdateCompression(int n, bool inserted) {
  if (!IsCompressedLeaf() || n < 1 || n > GetKeyCount()) return;
  std::int32_t packed = GetPackedSize();
  if (inserted) {
    ComputeCounts(n, n - 1);
    packed += static_cast<std::int32_t>(PackedEntrySize(n));
  } else {
    packed -= static_cast<std::int32_t>(PackedEntrySize(n));
  }
  if (fCompression != kcTrailing && n < GetKeyCount()) {
    const int next = n + 1;
    packed -= static_cast<std::int32_t>(PackedEntrySize(next));
    // Before a delete the neighbour's new predecessor is entry n - 1.
    ComputeCounts(next, inserted ? n : n - 1);
    packed += static_cast<std::int32_t>(PackedEntrySize(next));
  }
  SetPackedSize(packed);
  Changed();
}

void TPage::RecomputePackedSize() {
  if (!IsCompressedLeaf()) {
    SetPackedSize(0);
    return;
  }
  std::int32_t packed = 0;
  for (int n = 1; n <= GetKeyCount(); ++n) {
    ComputeCounts(n, n - 1);
    packed += static_cast<std::int32_t>(PackedEntrySize(n));
  }
  SetPackedSize(packed);
}

// --- disk images ---

void TPage::LoadFromDisk(std::uint8_t* image) {
  fLastInsert = 0;
  TIndexFile* file = IndexFile();
  file->NotePageChange();
  const std::size_t pageSize = static_cast<std::size_t>(file->PhysicalBufferSize());
  if (file->IsEncrypted()) file->Table()->DecryptBuffer(image, pageSize);
  std::memcpy(fHeader.data(), image, kHeaderSize);
  UpdateStride();
  const std::uint8_t* p = image + kHeaderSize;
  const std::uint8_t* end = image + pageSize;
  if (GetPageType() > ptRaw) file->RaiseCorrupt();
  if (GetPageType() == ptRaw) {
    if (GetKeyCount() != 0) file->RaiseCorrupt();
    AssignBytes(p, static_cast<std::uint32_t>(std::max<std::int32_t>(0, file->UsableBufferSize())));
    SetDirty(false);
    return;
  }
  const int count = GetKeyCount();
  const std::size_t k = fKeySize;
  // Checked before the entries are sized: the count comes from the disk.
  if (count > 0 && (k == 0 || count > Capacity())) file->RaiseCorrupt();
  if (!IsCompressedLeaf()) {
    // The entries lie on disk as in memory.
    const std::size_t bytes = static_cast<std::size_t>(count) * Stride();
    if (static_cast<std::size_t>(end - p) < bytes) file->RaiseCorrupt();
    // Room for a full page at once: it grows an entry at a time up to that.
    Empty(static_cast<std::uint32_t>(static_cast<std::size_t>(Capacity()) * Stride()));
    AssignBytes(p, static_cast<std::uint32_t>(bytes));
    SetDirty(false);
    return;
  }
  SetSize(static_cast<std::uint32_t>(count * Stride()));
  auto take = [&](std::uint8_t* target, std::size_t n) {
    if (static_cast<std::size_t>(end - p) < n) file->RaiseCorrupt();
    std::memcpy(target, p, n);
    p += n;
  };
  for (int n = 1; n <= count; ++n) {
    std::uint8_t* entry = EntryAt(n);
    std::uint8_t d = 0, t = 0;
    if (fCompression == kcDuplicate || fCompression == kcFull) take(&d, 1);
    if (fCompression == kcTrailing || fCompression == kcFull) take(&t, 1);
    const std::size_t keepEnd = fUnique ? k : k - 4;
    if (d > k || (d > 0 && n == 1) || (t > 0 && (keepEnd < t || keepEnd - t < d))) file->RaiseCorrupt();
    if (d > 0) std::memcpy(entry, EntryAt(n - 1), d);
    const std::size_t dropFrom = t > 0 ? keepEnd - t : k;
    take(entry + d, dropFrom - d);
    if (t > 0) {
      std::memset(entry + dropFrom, 0, t);
      take(entry + keepEnd, k - keepEnd);
    }
    take(entry + k, 4);
    entry[k + 4] = d;
    entry[k + 5] = t;
  }
  SetDirty(false);
}

void TPage::SaveToDisk(std::uint8_t* image) {
  TIndexFile* file = IndexFile();
  const std::size_t pageSize = static_cast<std::size_t>(file->PhysicalBufferSize());
  std::memcpy(image, fHeader.data(), kHeaderSize);
  std::uint8_t* p = image + kHeaderSize;
  std::uint8_t* end = image + pageSize;
  auto put = [&](const std::uint8_t* source, std::size_t n) {
    if (static_cast<std::size_t>(end - p) < n) file->RaiseCorrupt();
    std::memcpy(p, source, n);
    p += n;
  };
  if (GetPageType() == ptRaw) {
    put(Data(), std::min<std::size_t>(Size(), pageSize - kHeaderSize));
  } else if (!IsCompressedLeaf()) {
    const std::size_t bytes = static_cast<std::size_t>(GetKeyCount()) * Stride();
    if (bytes > Size()) file->RaiseCorrupt();
    put(Data(), bytes);
  } else {
    const std::size_t k = fKeySize;
    for (int n = 1; n <= GetKeyCount(); ++n) {
      const std::uint8_t* entry = EntryAt(n);
      const std::uint8_t d = entry[k + 4], t = entry[k + 5];
      if (fCompression == kcDuplicate || fCompression == kcFull) put(&d, 1);
      if (fCompression == kcTrailing || fCompression == kcFull) put(&t, 1);
      const std::size_t keepEnd = fUnique ? k : k - 4;
      const std::size_t dropFrom = t > 0 ? keepEnd - t : k;
      put(entry + d, dropFrom - d);
      if (t > 0) put(entry + keepEnd, k - keepEnd);
      put(entry + k, 4);
    }
  }
  // The rest of the page is zero.
  std::memset(p, 0, static_cast<std::size_t>(end - p));
  if (file->IsEncrypted()) file->Table()->EncryptBuffer(image, pageSize);
  SetDirty(false);
}
