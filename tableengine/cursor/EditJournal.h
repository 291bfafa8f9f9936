#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "tableengine/storage/TableFileHeader.h"

class TBuffer;
class TDataTable;
class TTableFile;

// The before-images of one change to a table: the data, index and BLOB
// headers as they were when it began and each record, page and block buffer
// as it was when first touched (in buffer objects the files lend and take
// back, so that a change allocates none). Touched buffers stay pinned, so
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

  // Records a pinned buffer (the caller's pin passes to the journal) before
  // its first change; a buffer touched before gives back the extra pin.
  void Touch(TBuffer* buffer);
  // Gives back the pins before the buffers are written; the images stay for
  // a Rollback if the writing fails. Nothing may be touched afterwards.
  void Unpin();
  // Unpins everything; the changes stay.
  void Commit();
  // Puts back every image and both headers, cuts units a failed write added
  // on disk, then unpins.
  void Rollback();
  std::size_t TouchedCount() const { return fEntries.size(); }

private:
  struct TEntry {
    TBuffer* Buffer;
    std::unique_ptr<TBuffer> Image;  // none without keepImages
    bool Appended;                   // past the file's end when the change began
  };
  struct THeaderImage {
    TTableFile* File = nullptr;
    std::array<std::uint8_t, TTableFileHeader::kSize> Bytes;
    std::int32_t Units = 0;
  };

  void Release();
  std::span<const THeaderImage> Headers() const { return {fHeaders.data(), fHeaderCount}; }

  TDataTable& fTable;
  bool fKeepImages;
  bool fDone = false;
  bool fPinned = true;
  std::vector<TEntry> fEntries;
  std::array<THeaderImage, 3> fHeaders;  // data, index and BLOB file
  std::size_t fHeaderCount = 0;
};
