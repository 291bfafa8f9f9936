#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "tableengine/storage/Page.h"
#include "tableengine/storage/SlotIndex.h"
#include "tableengine/storage/TableFileHeader.h"

class TBuffer;
class TDataTable;
class TTableFile;

// The before-images of one change to a table: the data, index and BLOB
// headers as they were when it began and each record, page and block buffer
// as it was when first touched (in buffer objects the files lend and take
// back, so that a change allocates none; of an index page whose change is
// confined to a few entries, only those bytes and the page header). Touched buffers stay pinned, so
// that nothing half-changed is written out while the change runs; Commit lets
// them go, Rollback puts every image back first. Without keepImages it only
// pins (index builds).
class TEditJournal {
public:
  TEditJournal(TDataTable& table, bool keepImages);
  // Rolls back unless committed.
  ~TEditJournal();
  TEditJournal(const TEditJournal&) = delete;
  TEditJournal& operator=(const TEditJournal&) = delete;

  // Records a pinned buffer (the caller's pin passes to the journal) with an
  // image of all of it before its first change; a buffer touched before
  // gives back the extra pin.
  void Touch(TBuffer* buffer);
  // As Touch, but keeps only the page header and the entry bytes from `from`
  // up to `to` (clipped to the image): until a later Touch, TouchPart or
  // KeepInsert covers more, the change may alter only those and the header
  // (nothing for an empty range).
  void TouchPart(TPage* page, std::size_t from, std::size_t to);
  // Keeps what undoes inserting an entry into a page touched before, after
  // `position` entries (as TPage::InsertEntry takes it): the change may then
  // also alter the new entry, the one after it and the header.
  void KeepInsert(TPage* page, int position);
  // Keeps an image of all of a page before a change that TouchPart did not
  // cover; pins and records a page not touched before.
  void KeepWhole(TBuffer* buffer);
  // Gives back the pins before the buffers are written; the images stay for
  // a Rollback if the writing fails. Nothing may be touched afterwards.
  void Unpin();
  // Unpins everything; the changes stay.
  void Commit();
  // Puts back every image and both headers, cuts units a failed write added
  // on disk, then unpins.
  void Rollback();
  // Readies a committed or rolled-back journal for the next change of its
  // table. A header image of the last change still serves where the header
  // kept its version (TTableFileHeader::Version): a run of changes that
  // move only the change counters takes the images once.
  void Restart();
  bool Done() const { return fDone; }
  TDataTable& Table() const { return fTable; }
  std::size_t TouchedCount() const { return fEntries.size(); }

private:
  struct TEntry {
    TBuffer* Buffer;
    std::unique_ptr<TBuffer> Image;  // the whole unit; none without keepImages
    bool Appended;                   // past the file's end when the change began
  };
  // Bytes of a page kept before a part of it changed, with the page's header
  // and image size at that moment; the bytes lie in fPartBytes.
  struct TPart {
    TPage* Page;
    bool Inserted;  // an entry inserted at Offset, Length bytes of the one that was there kept
    std::uint32_t Offset;
    std::uint32_t Length;
    std::uint32_t Size;
    std::size_t At;
    std::array<std::uint8_t, TPage::kHeaderSize> Header;
  };
  struct THeaderImage {
    TTableFile* File = nullptr;
    std::uint64_t Version = 0;  // of the header the bytes are, counter aside
    std::int32_t Units = 0;
    std::array<std::uint8_t, TTableFileHeader::kSize> Bytes;
  };

  // Entries up to this many are looked for one by one; more are indexed.
  static constexpr std::size_t kLinearEntries = 16;

  void Release();
  void KeepHeaders();
  void KeepHeader(TTableFile& file);
  // The entry of a buffer touched before, or null.
  TEntry* Find(const TBuffer* buffer);
  TEntry* FindIndexed(const TBuffer* buffer);
  // Records a buffer that has no entry yet.
  TEntry& Add(TBuffer* buffer);
  static std::uint64_t Hash(const TBuffer* buffer) {
    return reinterpret_cast<std::uintptr_t>(buffer) * 0x9E3779B97F4A7C15ull;
  }
  static std::uint64_t SeenBit(const TBuffer* buffer) { return std::uint64_t(1) << (Hash(buffer) >> 58); }
  void KeepImage(TEntry& entry);
  void KeepPart(TPage* page, bool inserted, std::size_t from, std::size_t to);
  std::span<const THeaderImage> Headers() const { return {fHeaders.data(), fHeaderCount}; }

  TDataTable& fTable;
  bool fKeepImages;
  bool fDone = false;
  bool fPinned = true;
  std::vector<TEntry> fEntries;
  // The SeenBit of every entry's buffer: most buffers looked for have none,
  // and most of those are told apart without a search.
  std::uint64_t fSeen = 0;
  TSlotIndex fIndex;  // the entries by buffer, once there are more than kLinearEntries
  std::vector<TPart> fParts;              // in the order kept
  std::vector<std::uint8_t> fPartBytes;
  std::array<THeaderImage, 3> fHeaders;  // data, index and BLOB file
  std::size_t fHeaderCount = 0;
};
