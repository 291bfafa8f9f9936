#pragma once

#include <array>
#include <cstdint>

#include "tableengine/storage/Buffer.h"

class TIndexFile;

// One page of an index file. In memory it keeps the 13-byte page header and
// every entry at one stride, so that the cursor can binary-search it: an
// uncompressed page as its entries lie on disk (key and reference, K + 4
// bytes, and an inner page's subtree key count, K + 8), so that it loads and
// saves in one copy; a compressed leaf unpacked to K + 6 bytes (key,
// reference, the shared-leading count d and the left-out trailing count t),
// packed with its index's key compression only when written. Entry positions
// are 1-based.
class TPage : public TBuffer {
public:
  static constexpr std::size_t kHeaderSize = 13;
  enum : std::uint8_t { ptRoot = 0, ptInner = 1, ptLeaf = 2, ptRootLeaf = 3, ptRaw = 4 };
  enum : std::uint8_t { kcNone = 0, kcDuplicate = 1, kcTrailing = 2, kcFull = 3 };

  explicit TPage(TIndexFile* file);

  // Takes the other page's size, bytes, header and index values.
  void Assign(const TBuffer& other) override;
  // Empties the page and takes the index values of slot kind (kinds -128
  // and -1 set them to 0).
  void Clear(int kind) override;
  // Decrypts the image when the table is encrypted and unpacks the entries
  // (a raw page is copied). Raises 8965 for an unknown page type, a raw page
  // with entries, or entries that do not fit the page.
  void LoadFromDisk(std::uint8_t* image) override;
  // Packs the header and entries into the image and encrypts it when the
  // table is encrypted.
  void SaveToDisk(std::uint8_t* image) override;

  std::uint8_t GetPageType() const { return fHeader[0]; }
  // A page holding entries keeps them (with zero subtree counts, d and t
  // where the new type's entries have them) when the type changes their
  // stride.
  void SetPageType(std::uint8_t type);
  std::uint16_t GetKeyCount() const {
    return static_cast<std::uint16_t>(fHeader[kOfsKeyCount] | (fHeader[kOfsKeyCount + 1] << 8));
  }
  // Sets the entry count and sizes the entries to it.
  void SetKeyCount(std::uint16_t count);
  std::uint32_t GetPreviousPage() const;
  void SetPreviousPage(std::uint32_t page);
  std::uint32_t GetNextPage() const;
  void SetNextPage(std::uint32_t page);
  // Bytes the entries of a compressed leaf take on disk; 0 on other pages.
  std::uint16_t GetPackedSize() const;
  // Sizes a raw page to the usable area.
  void SetToUsableSize();

  // The key of entry n (inline, as are the count and the references: the
  // searches ask for them per entry).
  const std::uint8_t* GetEntry(int n) const { return EntryAt(n); }
  // Child page or record number of entry n; 0 on an empty page.
  std::uint32_t GetEntryReference(int n) const {
    if (GetKeyCount() == 0) return 0;
    const std::uint8_t* p = EntryAt(n) + fKeySize;
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
  }
  void SetEntryReference(int n, std::uint32_t value);
  // Inserts a key after position entries (reference and counts 0) and
  // advances position to the new entry's number.
  void InsertEntry(const std::uint8_t* key, int& position);
  void SetEntryKey(const std::uint8_t* key, int n);
  // Removes entry n; n is lowered to the new count when it lies beyond it.
  void DeleteEntry(int& n);
  // Moves count entries from first on to the other page after its entry
  // `after`, each with its key, reference and (where the other page keeps
  // them) subtree count, as InsertEntry and DeleteEntry one at a time would;
  // d and t of the moved entries are 0 until the packed sizes are recomputed.
  // Entries past the last are not moved; after is kept within the other page.
  void MoveEntriesTo(int first, int count, TPage& to, int after);
  // Keys below entry n: 1 on a leaf, 0 on an empty page.
  std::uint32_t GetSubtreeCount(int n) const;
  // Inner pages of ordinary indexes only; ignored elsewhere.
  void SetSubtreeCount(int n, std::uint32_t count);
  void IncSubtreeCount(int n);
  void DecSubtreeCount(int n);
  // Entry count on a leaf; sum of the subtree counts on an inner page.
  std::uint32_t TotalKeyCount() const;
  // Keys before entry n within this page's subtree.
  std::uint32_t KeysBefore(int n) const;
  // The most entries the usable area can hold: for a compressed leaf at the
  // smallest packed size an entry can have (it is full by its packed size
  // instead, IsOverfull).
  int Capacity() const;
  // More entries than the capacity, or a compressed leaf's packed size above
  // the usable area.
  bool IsOverfull() const;
  // Keeps d, t and the packed size of a compressed leaf after inserting
  // entry n (inserted) or before deleting it.
  void UpdateCompression(int n, bool inserted);
  // Sums the packed size over the page (0 unless a compressed leaf).
  void RecomputePackedSize();

  // Byte offset of entry n in the in-memory image, and the bytes one entry
  // takes there.
  std::size_t EntryOffset(int n) const { return static_cast<std::size_t>(n - 1) * fStride; }
  std::size_t EntryStride() const { return fStride; }
  // The page header as kept in memory; RestoreHeader puts one back without
  // touching the entries.
  const std::array<std::uint8_t, kHeaderSize>& HeaderBytes() const { return fHeader; }
  void RestoreHeader(const std::array<std::uint8_t, kHeaderSize>& header);

  // The d and t kept with entry n.
  std::uint8_t GetSharedCount(int n) const;
  std::uint8_t GetTrailingCount(int n) const;
  std::uint16_t KeySize() const { return fKeySize; }
  std::uint8_t Compression() const { return fCompression; }
  bool IsLeaf() const { return GetPageType() == ptLeaf || GetPageType() == ptRootLeaf; }
  bool IsCompressedLeaf() const { return IsLeaf() && fCompression != kcNone; }
  // The entry the last insert into this page put its key at, or 0: a hint
  // for the choice of a split, kept in memory only (a page read, cleared or
  // copied has none).
  int LastInsert() const { return fLastInsert; }
  void SetLastInsert(int entry) { fLastInsert = entry; }

private:
  // Marks the page dirty and moves its file's page generation.
  void Changed();
  std::size_t Stride() const { return fStride; }
  // The stride the header's type, the key size and the compression give.
  std::size_t StrideOfType() const;
  void UpdateStride() { fStride = static_cast<std::uint16_t>(StrideOfType()); }
  static constexpr std::size_t kOfsKeyCount = 1;  // of the header
  std::uint8_t* EntryAt(int n) { return Data() + static_cast<std::size_t>(n - 1) * fStride; }
  const std::uint8_t* EntryAt(int n) const { return Data() + static_cast<std::size_t>(n - 1) * fStride; }
  bool HasSubtreeCounts() const { return !IsLeaf() && GetPageType() != ptRaw && !fTextIndex; }
  // Bytes one entry takes on disk with its d and t.
  std::size_t PackedEntrySize(int n) const;
  // The fewest bytes any entry of this page can take on disk.
  std::size_t MinDiskEntrySize() const;
  std::uint8_t SharedWith(int n, int other) const;
  std::uint8_t TrailingZeros(int n, std::uint8_t shared) const;
  void SetPackedSize(std::int32_t size);
  void ComputeCounts(int n, int before);
  TIndexFile* IndexFile() const;

  std::array<std::uint8_t, kHeaderSize> fHeader{};
  std::uint16_t fKeySize = 0;
  bool fUnique = false;
  bool fTextIndex = false;
  std::uint8_t fCompression = 0;
  std::uint16_t fStride = 8;  // StrideOfType(), kept for the per-entry accessors
  int fLastInsert = 0;
};
