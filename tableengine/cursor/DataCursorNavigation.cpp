// Moving through the records in index or physical order, record numbers,
// counts and bookmarks, and finding the position again after a change.

#include <algorithm>
#include <cstring>

#include "tableengine/cursor/CursorRestart.h"
#include "tableengine/cursor/TreePath.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/Page.h"
#include "tableengine/storage/Record.h"

namespace {

// Moves the cursor through index or physical order and keeps the image of the record it stands on
// in fCurrent. In index order the place is a private copy of a leaf page in fLeaf, with fEntry,
// fLogical and fPhysical beside it; fBOF and fEOF mark the ends, and both together mean there is
// no position. Moves settle the place first, and a separate read then fills fCurrent. Public
// methods run both halves inside Restarting, since a page or record that cannot be had as expected
// throws TCursorRestart. After a change Reposition finds the place again, with RepositionAt and
// RepositionKept as shorter ways after an append.
constexpr std::size_t kOfsPhysical = 1;
// Hidden records a filtered read-ahead reads over to reach the next visible
// one: fewer cost less than another read.
constexpr std::uint32_t kFilteredReadGap = 16;
// Records of the following leaf entries a forward step in index order reads
// with a record it misses, under that read's one lock and header check.
constexpr int kLeafReadAhead = 32;

}  // namespace

// ---- reading records ----

bool TDataCursor::ReadRecordImage(std::uint32_t n, std::uint8_t* target, int direction) {
  TBuffer* buffer = nullptr;
  // Direction 0 reads the record alone, 1 and 2 ask for a read ahead forwards or backwards. On
  // false the target is untouched, and the callers here turn that into a TCursorRestart.
  if (!fTable->GetDataBuffer(this, static_cast<std::int32_t>(n), direction != 0, direction, buffer)) return false;
  std::memcpy(target, buffer->Data(), std::min<std::size_t>(buffer->Size(), DataFile().GetRecordLength()));
  fTable->ReleaseDataBuffer(buffer);
  return true;
}

// Copies the leading run of cached, live records and returns its length, without reading from the
// file. Asked for 20 from record 5 with record 8 not cached, it copies 5, 6 and 7 and returns 3.
// One call yields at most 16, so a caller must go by the result.
std::size_t TDataCursor::PeekCachedRecords(std::uint32_t first, std::size_t count, std::uint8_t* images,
                                           std::size_t stride) const {
  // Each image is an allocation of its own: all are asked for before the
  // first is copied, so that their cache misses overlap.
  constexpr std::size_t kMost = 16;
  constexpr std::size_t kLine = 64;
  const TBuffer* found[kMost];
  const std::size_t wanted = first == 0 ? 0 : std::min(count, kMost);
  const std::size_t length = std::min<std::size_t>(DataFile().GetRecordLength(), fRecordSize);
  std::size_t held = 0;
  for (; held < wanted; ++held) {
    const TBuffer* cached = DataFile().CachedBuffer(static_cast<std::int32_t>(first + held));
    if (cached == nullptr) break;
    found[held] = cached;
    const std::uint8_t* bytes = cached->Data();
    for (std::size_t offset = 0; offset < length; offset += kLine) __builtin_prefetch(bytes + offset);
    // The image need not start on a line boundary, so steps of 64 can miss the line holding its
    // last byte.
    if (length != 0) __builtin_prefetch(bytes + length - 1);
  }
  for (std::size_t i = 0; i < held; ++i) {
    const TBuffer& cached = *found[i];
    // A nonzero first byte marks a slot that is not live; the run ends before it.
    if (cached.Data()[0] != 0) return i;
    std::memcpy(images + i * stride, cached.Data(), std::min<std::size_t>(cached.Size(), length));
  }
  return held;
}

std::int32_t TDataCursor::GetPhysicalRecordCount() const { return fTable->DataUnitCount(); }

std::int32_t TDataCursor::FilteredReadAhead(std::int32_t maximum, int direction) const {
  // Bit by bit: the visible records of a scan mostly follow one another,
  // and a search for each next one costs more than the test of a bit.
  const bool forward = direction != 2;
  const std::uint32_t count = fVisible.Count();
  const auto limit = static_cast<std::uint32_t>(std::max(maximum, 1));
  // Hidden records after the last visible one are not counted. From record 10 with a maximum of 8
  // and only 11 and 14 visible, the span is 5, records 10 to 14.
  std::uint32_t span = 1;  // records from fFilteredRead to the last visible one, both counted
  for (std::uint32_t gap = 0, steps = 1; steps < limit; ++steps) {
    // Going back from record 3, steps ends at 2, so record 0 is never tested.
    if (forward ? fFilteredRead + steps > count : steps >= fFilteredRead) break;
    const std::uint32_t n = forward ? fFilteredRead + steps : fFilteredRead - steps;
    if (fVisible.GetBit(n)) {
      span = steps + 1;
      gap = 0;
    } else if (++gap >= kFilteredReadGap) {
      break;
    }
  }
  return static_cast<std::int32_t>(span);
}

// In index order one read helps only while neighbouring entries also refer to neighbouring
// records. Forward over references 40, 41, 42, 50 the count is 3; backwards the references must
// fall by one. Without a leaf, or with its entry still pending, nothing is known of the neighbours
// and maximum is returned.
std::int32_t TDataCursor::GetRecordReadAhead(std::int32_t maximum, int direction) {
  if (fActive.Slot == kPhysicalOrder) return fFilteredRead != 0 ? FilteredReadAhead(maximum, direction) : maximum;
  if (!fLeaf || !fHasCurrent || fEntryPending) return maximum;
  std::int32_t count = 1;
  const int step = direction == 2 ? -1 : 1;
  for (int e = fEntry + step; e >= 1 && e <= fLeaf->GetKeyCount() && count < maximum; e += step) {
    const auto expected = static_cast<std::int64_t>(fLeaf->GetEntryReference(e - step)) + step;
    if (static_cast<std::int64_t>(fLeaf->GetEntryReference(e)) != expected) break;
    ++count;
  }
  return count;
}

// Fills fCurrent for the place the moves have settled. Without a current record the image is
// zeroed, so the former record's bytes do not linger.
void TDataCursor::ReadCurrentRecord(int direction) {
  fReadCurrent.Valid = false;
  if (!fHasCurrent || fPhysical == 0) {
    std::fill(fCurrent.begin(), fCurrent.end(), 0);
    return;
  }
  if (!ReadRecordImage(fPhysical, fCurrent.data(), direction)) throw TCursorRestart();
  FinishCurrentRecord();
}

// Ends like ReadCurrentRecord but has the table copy the bytes straight into fCurrent, with no
// buffer to hold and release.
void TDataCursor::ReadCopiedRecord() {
  fReadCurrent.Valid = false;
  if (!fHasCurrent || fPhysical == 0) {
    std::fill(fCurrent.begin(), fCurrent.end(), 0);
    return;
  }
  const std::size_t length = std::min<std::size_t>(fCurrent.size(), DataFile().GetRecordLength());
  if (!fTable->CopyDataUnit(this, static_cast<std::int32_t>(fPhysical), fCurrent.data(), length))
    throw TCursorRestart();
  FinishCurrentRecord();
}

// On false fCurrent and fReadCurrent are as before, so the caller can go on to a real read.
bool TDataCursor::ReadCachedCurrentRecord() {
  if (!fHasCurrent || fPhysical == 0) return false;
  TBuffer* buffer = fTable->GetCachedDataBuffer(static_cast<std::int32_t>(fPhysical));
  if (!buffer) return false;
  fReadCurrent.Valid = false;
  std::memcpy(fCurrent.data(), buffer->Data(), std::min<std::size_t>(buffer->Size(), DataFile().GetRecordLength()));
  fTable->ReleaseDataBuffer(buffer);
  FinishCurrentRecord();
  return true;
}

void TDataCursor::ReadSteppedRecord(int direction) {
  const std::uint32_t imageOf = fStepImageOf;
  // The image serves one read. It is used only if the cursor still stands on the record it was
  // taken from, since leaving a range's excess may have moved it after the step.
  fStepImageOf = 0;
  if (imageOf == 0 || !fHasCurrent || fPhysical != imageOf || fStepImage.size() != fCurrent.size()) {
    ReadCurrentRecord(direction);
    return;
  }
  std::memcpy(fCurrent.data(), fStepImage.data(), std::min<std::size_t>(fCurrent.size(), DataFile().GetRecordLength()));
  FinishCurrentRecord();
}

void TDataCursor::NotePhysical(std::uint8_t* record, std::uint32_t n) {
  // Only a live image carries its record number, in the four bytes from offset 1;
  // CopyCurrentRecord compares them before an edit.
  if (record[0] == 0) WriteUInt32LE(record + kOfsPhysical, n);
}

void TDataCursor::FinishCurrentRecord() {
  fReadCurrent.Valid = false;
  NotePhysical(fCurrent.data(), fPhysical);
  EvaluateComputedFields(fCurrent.data());
}

// ---- positions ----

bool TDataCursor::HasRecords() const {
  if (fActive.Slot == kPhysicalOrder) return DataFile().GetRecordCount() > 0;
  return IndexFile().GetRootPage(fActive.Slot) != 0;
}

// Setting both end flags is how an empty set is told from an end: CopyCurrentRecord returns 8709
// for both, 8705 or 8706 for one. fCurrent stays as it was until the next read zeroes it.
void TDataCursor::ClearPosition() {
  fReadCurrent.Valid = false;
  fEntryPending = false;
  fLogical = 0;
  fPhysical = 0;
  fEntry = 0;
  fHasCurrent = false;
  fBOF = fEOF = true;
}

// Makes an entry the cursor's place. The page is copied, so the caller still owns its own and
// releases it afterwards. Position counts from 1 within the leaf, logical from 1 over the whole
// index.
void TDataCursor::CommitLeaf(TPage* page, int position, std::int32_t logical) {
  fEntryPending = false;
  fLeaf->Assign(*page);
  fEntry = position;
  fLogical = logical;
  fPhysical = page->GetEntryReference(position);
  fHasCurrent = true;
  fBOF = fEOF = false;
}

// Takes record n as the current one without going down the tree; fScratch must already hold its
// image. Until FindPendingEntry runs, fLeaf, fEntry and fLogical still describe an earlier place.
// On false nothing has changed and the caller has to seek.
bool TDataCursor::StandOnLocatedRecord(std::uint32_t n, const std::uint8_t* key) {
  // Only where the entry's bytes are the key built from the record, so that
  // a bookmark needs no seek; an update target's cursor does not follow
  // other cursors' changes before it seeks.
  if (fActive.Slot == kPhysicalOrder || fActive.Slot == kNoIndexSelected || !fActive.Bytewise || fHasComputed ||
      UpdateTarget)
    return false;
  fPendingKey.assign(key, key + fActive.KeyLength);
  fPendingSlot = fActive.Slot;
  fEntryPending = true;
  fKept.Valid = false;
  fPhysical = n;
  fHasCurrent = true;
  fBOF = fEOF = false;
  std::memcpy(fCurrent.data(), fScratch.data(), std::min<std::size_t>(fCurrent.size(), DataFile().GetRecordLength()));
  FinishCurrentRecord();
  return true;
}

void TDataCursor::FindPendingEntry() {
  if (!fEntryPending) return;
  if (fActive.Slot != fPendingSlot) {
    // Sought in the index it belongs to while another one stands in.
    if (fPendingSlot > GetSecondaryIndexCount()) {
      fEntryPending = false;
      return;
    }
    // The nested call finds the slots equal and so does not recurse again; keep puts the former
    // index back when it ends.
    TKeepActiveIndex keep(*this);
    fActive = KeptIndexInfo(fPendingSlot);
    FindPendingEntry();
    return;
  }
  // Cleared before the seek, because SeekKeyInTree may call StepForward, which calls this method
  // again.
  fEntryPending = false;
  const std::uint32_t physical = fPhysical;
  const bool hasCurrent = fHasCurrent;
  const bool atBegin = fBOF;
  const bool atEnd = fEOF;
  // The record's key is in the index unless the table changed unseen: the
  // nearest entry stands in for it then.
  if (!SeekKeyInTree(fPendingKey.data(), true)) return;
  // The seek overwrote these. Putting them back means that finding the entry late does not move
  // the cursor or change its end flags.
  fPhysical = physical;
  fHasCurrent = hasCurrent;
  fBOF = atBegin;
  fEOF = atEnd;
}

// Replaces the leaf copy by page number. A number taken from an older copy may now lead to an
// empty or inner page, so that restarts the operation instead of being taken as the end. fEntry is
// left to the caller.
bool TDataCursor::LoadLeaf(std::uint32_t number) {
  TPage* page = ReadPage(fActive.Slot, number);
  if (!page) throw TCursorRestart();
  if (page->GetKeyCount() == 0 || !page->IsLeaf()) {
    ReleasePage(page);
    throw TCursorRestart();
  }
  fLeaf->Assign(*page);
  ReleasePage(page);
  return true;
}

// Live slots in physical order, from n on in the direction; 0 when none.
namespace {

// The slot n itself is tested first. The signed 64-bit counter lets a backward scan pass 1 and
// stop at 0, which is no record number.
template <class TRead>
std::uint32_t FindLiveSlot(std::int64_t n, bool forward, std::int64_t slots, TRead read) {
  for (; n >= 1 && n <= slots; n += forward ? 1 : -1)
    if (read(static_cast<std::uint32_t>(n))) return static_cast<std::uint32_t>(n);
  return 0;
}

}  // namespace

// Goes to the first or last entry of the whole order, regardless of range and filters; MoveToFirst
// and MoveToLast deal with those.
void TDataCursor::DescendToEdge(bool last) {
  if (fActive.Slot == kPhysicalOrder) {
    const std::int64_t slots = GetPhysicalRecordCount();
    const std::uint32_t n = FindLiveSlot(last ? slots : 1, !last, slots, [&](std::uint32_t slot) {
      // The number itself is kept for fPhysical; the image in fScratch is only looked at for its
      // live mark.
      if (!ReadRecordImage(slot, fScratch.data(), last ? 2 : 1)) throw TCursorRestart();
      return fScratch[0] == 0;
    });
    if (n == 0) {
      ClearPosition();
      return;
    }
    fPhysical = n;
    fLogical = 0;
    fHasCurrent = true;
    fBOF = fEOF = false;
    return;
  }
  TPage* page = ReadRoot(fActive);
  if (!page) {
    ClearPosition();
    return;
  }
  std::int32_t logical = 0;
  for (int level = 1;; ++level) {
    const int count = page->GetKeyCount();
    // The level limit also ends a descent whose page links form a circle. The page is released
    // first, since the error leaves the method.
    if (count == 0 || level > TTreePath::kMaxLevels) {
      ReleasePage(page);
      RaiseError(8965);
    }
    const int position = last ? count : 1;
    if (page->IsLeaf()) {
      CommitLeaf(page, position, logical + position);
      ReleasePage(page);
      return;
    }
    // Adds up the entries lying before the chosen child. With 50 entries under the first child and
    // 30 under the second, the last entry gets 50 + 30 = 80.
    logical += static_cast<std::int32_t>(page->KeysBefore(position));
    const std::uint32_t child = page->GetEntryReference(position);
    ReleasePage(page);
    page = ReadPage(fActive.Slot, child);
    if (!page) throw TCursorRestart();
  }
}

// Takes the range's edge, or the whole order's when MoveToRangeEdge returns false. If the entry
// there is hidden it steps on to a visible one, and clears the position when none follows, so the
// cursor is not left on a hidden record.
void TDataCursor::MoveToFirst() {
  if (!MoveToRangeEdge(false)) DescendToEdge(false);
  bool moved = false;
  if (fHasCurrent && !EntryVisible() && !StepForward(moved)) ClearPosition();
}

void TDataCursor::MoveToLast() {
  if (!MoveToRangeEdge(true)) DescendToEdge(true);
  bool moved = false;
  if (fHasCurrent && !EntryVisible() && !StepBackward(moved)) ClearPosition();
}

bool TDataCursor::PhysicalStep(bool forward) {
  const std::int64_t slots = GetPhysicalRecordCount();
  // An image from an earlier step must not pass for this one's.
  fStepImageOf = 0;
  if (fKeepStepImage) fStepImage.resize(fScratch.size());
  // Inside a next or prior read the step reads into fStepImage, and ReadSteppedRecord copies from
  // there instead of reading the record a second time.
  std::vector<std::uint8_t>& image = fKeepStepImage ? fStepImage : fScratch;
  auto live = [&](std::uint32_t slot) {
    if (!ReadRecordImage(slot, image.data(), forward ? 1 : 2)) throw TCursorRestart();
    if (image[0] != 0) return false;
    if (fKeepStepImage) fStepImageOf = slot;
    return true;
  };
  if (FiltersActive()) {
    // Under filters only the visible records are candidates: their bits
    // lead from one to the next without reading the records between.
    if (fFiltersStale) RefreshFiltersAfterChange();
    // While fFilteredRead is nonzero, GetRecordReadAhead sizes its reads by the visibility bits.
    // The destructor zeroes it on every way out, a thrown restart included.
    struct TFilteredRead {
      std::uint32_t& slot;
      ~TFilteredRead() { slot = 0; }
    } reading{fFilteredRead};
    std::uint32_t n = fPhysical;
    while (forward ? fVisible.FindNext(n, 1) : fVisible.FindPrior(n, 1)) {
      if (n > slots) return false;
      fFilteredRead = n;
      if (live(n)) {
        fPhysical = n;
        return true;
      }
    }
    return false;
  }
  const std::int64_t from = static_cast<std::int64_t>(fPhysical) + (forward ? 1 : -1);
  const std::uint32_t n = FindLiveSlot(from, forward, slots, live);
  // fPhysical keeps its value when no live record follows, so the cursor stays on the last one.
  if (n == 0) return false;
  fPhysical = n;
  return true;
}

// Moves one entry on, then lets LeaveRangeExcess decide whether the place reached counts. moved is
// separate from the result: when no entry follows, both are false and the place is unchanged.
bool TDataCursor::StepForward(bool& moved) {
  moved = false;
  if (fActive.Slot == kPhysicalOrder) return (moved = PhysicalStep(true)) && LeaveRangeExcess(true, moved);
  // fEntry means nothing while the entry is pending, so it is found before being counted on.
  FindPendingEntry();
  if (fEntry < fLeaf->GetKeyCount()) {
    ++fEntry;
  } else {
    // Leaves are linked, so crossing to the next one needs no descent from the root.
    const std::uint32_t next = fLeaf->GetNextPage();
    if (next == 0) return false;
    LoadLeaf(next);
    fEntry = 1;
  }
  ++fLogical;
  fPhysical = fLeaf->GetEntryReference(fEntry);
  moved = true;
  return LeaveRangeExcess(true, moved);
}

bool TDataCursor::StepBackward(bool& moved) {
  moved = false;
  if (fActive.Slot == kPhysicalOrder) return (moved = PhysicalStep(false)) && LeaveRangeExcess(false, moved);
  FindPendingEntry();
  if (fEntry > 1) {
    --fEntry;
  } else {
    const std::uint32_t previous = fLeaf->GetPreviousPage();
    if (previous == 0) return false;
    LoadLeaf(previous);
    // A leaf entered from behind is entered at its last entry.
    fEntry = fLeaf->GetKeyCount();
  }
  --fLogical;
  fPhysical = fLeaf->GetEntryReference(fEntry);
  moved = true;
  return LeaveRangeExcess(false, moved);
}

// Makes n steps, backwards when negative. A step that fails sets the flag of its own end and
// leaves the cursor on the last record reached; a full move clears both flags.
bool TDataCursor::MoveBy(std::int32_t n) {
  if (n == 0) return true;
  if (!HasRecords()) {
    ClearPosition();
    return false;
  }
  if (!fHasCurrent) {
    if (n > 0) MoveToFirst(); else MoveToLast();
    if (!fHasCurrent) return false;
    // Standing on the first or last record already counts as one step: MoveBy(3) without a current
    // record goes to the first and then two on.
    n += n > 0 ? -1 : 1;
  }
  const bool forward = n > 0;
  for (std::int32_t i = 0; i < (forward ? n : -n); ++i) {
    bool moved = false;
    if (!(forward ? StepForward(moved) : StepBackward(moved))) {
      if (forward) {
        fBOF = false;
        fEOF = true;
      } else {
        fBOF = true;
        fEOF = false;
      }
      return false;
    }
  }
  fBOF = fEOF = false;
  return true;
}

// Goes down to the leaf where the key belongs. Without nearest, a missing key returns false and
// leaves the position alone. With nearest, the cursor ends on the first entry at or above the key,
// or on the last one with fEOF set when there is none. The result is true only for an equal key.
bool TDataCursor::SeekKeyInTree(const std::uint8_t* key, bool nearest) {
  TPage* page = ReadRoot(fActive);
  if (!page) {
    ClearPosition();
    return false;
  }
  std::int32_t logical = 0;
  for (int level = 1;; ++level) {
    if (level > TTreePath::kMaxLevels) {
      ReleasePage(page);
      RaiseError(8965);
    }
    bool equal = false;
    int position = SearchPage(fActive, *page, key, fActive.KeyLength, equal);
    if (page->IsLeaf()) {
      if (!equal && !nearest) {
        ReleasePage(page);
        return false;
      }
      // In a leaf with 10, 20 and 30 a search for 25 gives position 2, and the step leads to 30. A
      // search for 5 gives position 0, raised to 1, and needs no step since 10 is already above
      // the key.
      const bool below = !equal && position >= 1;  // the entry at position is below the key
      position = std::max(position, 1);
      CommitLeaf(page, position, logical + position);
      ReleasePage(page);
      if (below) {
        bool moved = false;
        if (!StepForward(moved)) {
          fEOF = true;
          return false;
        }
      }
      return equal;
    }
    // A key below the page's first entry still belongs under the first child.
    position = std::max(position, 1);
    logical += static_cast<std::int32_t>(page->KeysBefore(position));
    const std::uint32_t child = page->GetEntryReference(position);
    ReleasePage(page);
    page = ReadPage(fActive.Slot, child);
    if (!page) throw TCursorRestart();
  }
}

// SeekKeyInTree clears the end flags, so keepEdge restores them by trial where the cursor stood at
// one end.
bool TDataCursor::SeekKey(const std::uint8_t* key, bool nearest, bool keepEdge) {
  if (!HasRecords()) {
    ClearPosition();
    return false;
  }
  const bool wasBOF = fBOF;
  const bool wasEOF = fEOF;
  const bool found = SeekKeyInTree(key, nearest);
  if (!found && !nearest) return false;
  if (keepEdge && fHasCurrent && !fEOF) {
    if (wasBOF && !wasEOF) {
      // If no record precedes, the step back fails and sets fBOF again. If one does, the cursor is
      // no longer at the beginning, and the step forward returns it with both flags clear.
      if (MoveBy(-1)) MoveBy(1);
    } else if (wasEOF && !wasBOF) {
      if (MoveBy(1)) MoveBy(-1);
    }
  }
  return found;
}

// Goes to the n-th record of the order, ignoring any range; SetToRecordNumber converts numbers
// counted within one. Past the end it rests on the last record with fEOF set.
bool TDataCursor::SeekRecordNumber(std::int32_t n) {
  if (!HasRecords()) {
    ClearPosition();
    return false;
  }
  if (fActive.Slot == kPhysicalOrder) {
    std::int32_t seen = 0;
    const std::int64_t slots = GetPhysicalRecordCount();
    const std::uint32_t found = n < 1 ? 0 : FindLiveSlot(1, true, slots, [&](std::uint32_t slot) {
      if (!ReadRecordImage(slot, fScratch.data(), 1)) throw TCursorRestart();
      // Slots that are not live are passed without counting, so physical order has to read every
      // slot up to the one wanted.
      return fScratch[0] == 0 && ++seen == n;
    });
    if (found == 0) {
      MoveToLast();
      fEOF = true;
      return false;
    }
    fPhysical = found;
    fHasCurrent = true;
    fBOF = fEOF = false;
    return true;
  }
  if (n < 1) {
    MoveToFirst();
    fBOF = true;
    return false;
  }
  if (n > GetTotalRecordCount()) {
    MoveToLast();
    fEOF = true;
    return false;
  }
  TPage* page = ReadRoot(fActive);
  std::uint32_t remaining = static_cast<std::uint32_t>(n);
  for (int level = 1;; ++level) {
    const int count = page->GetKeyCount();
    if (level > TTreePath::kMaxLevels || count == 0) {
      ReleasePage(page);
      RaiseError(8965);
    }
    if (page->IsLeaf()) {
      const int position = static_cast<int>(std::min<std::uint32_t>(remaining, static_cast<std::uint32_t>(count)));
      CommitLeaf(page, position, n - static_cast<std::int32_t>(remaining) + position);
      ReleasePage(page);
      // The position was limited to the leaf's entries, so false here means the leaf held fewer
      // than the counts above promised.
      return position == static_cast<int>(remaining);
    }
    // Whole subtrees are skipped by their counts. With 50, 30 and 40 entries and n = 95, the first
    // two leave 15, so entry 15 under the third child is wanted. The last child is taken without a
    // test.
    int entry = 1;
    while (entry < count && remaining > page->GetSubtreeCount(entry)) remaining -= page->GetSubtreeCount(entry++);
    const std::uint32_t child = page->GetEntryReference(entry);
    ReleasePage(page);
    page = ReadPage(fActive.Slot, child);
    if (!page) throw TCursorRestart();
  }
}

// Seeks the key built from fCurrent, so that image must still be the old record's. If its entry is
// gone, the next one takes its place.
void TDataCursor::RefindCurrentRecord() {
  if (!HasRecords()) {
    ClearPosition();
    return;
  }
  if (!fHasCurrent) {
    MoveToFirst();
    if (fHasCurrent) fBOF = true;
    return;
  }
  std::uint8_t key[TIndexInfo::kMaxKeyLength];
  BuildKey(fActive, fCurrent.data(), key);
  SeekKey(key, true, true);
  // The nearest entry may be hidden or lie past the range; the cursor then starts over from the
  // first visible record.
  if (!EntryVisible() || (fRangeActive && fEOF)) {
    MoveToFirst();
    if (fHasCurrent) fBOF = true;
  }
}

// Stands on the record just appended, using the entry its key went into instead of a seek.
// fPhysical must already be the new record's number. Whatever does not agree with place leads to
// the ordinary Reposition.
void TDataCursor::RepositionAt(const TKeyPlace& place, bool currentStored, const std::uint8_t* insertedKey) {
  fKept.Valid = false;
  const std::uint32_t appended = fPhysical;
  const auto leaf = fLeaf ? static_cast<std::uint32_t>(fLeaf->BufferNumber()) : 0;
  // The copy is the leaf as it was before the key went into it: the same
  // insert makes it the page as it is now.
  const bool inCopy = insertedKey && !fEntryPending && place.Known && !place.Split && leaf != 0 &&
                      place.Leaf == leaf && fLeaf->IsLeaf() && fLeaf->KeySize() == fActive.KeyLength &&
                      place.Entry >= 1 && place.Entry <= fLeaf->GetKeyCount() + 1;
  TPage* page = nullptr;
  if (inCopy) {
    int position = place.Entry - 1;
    fLeaf->InsertEntry(insertedKey, position);
    fLeaf->SetEntryReference(position, appended);
    fLeaf->UpdateCompression(position, true);
    page = fLeaf.get();
  } else if (place.Known) {
    page = ReadPage(fActive.Slot, place.Leaf);
  }
  // Only an entry that refers to the appended record proves that place still holds.
  if (!page || !page->IsLeaf() || place.Entry < 1 || place.Entry > page->GetKeyCount() ||
      page->GetEntryReference(place.Entry) != fPhysical) {
    // The private copy did not come from ReadPage and must not be released.
    if (!inCopy) ReleasePage(page);
    Reposition();
    return;
  }
  // As RefindCurrentRecord's seek of the key would end.
  if (inCopy) {
    // The page is fLeaf itself, so the fields are set here without CommitLeaf's copy.
    fEntry = place.Entry;
    fLogical = place.Logical;
    fHasCurrent = true;
    fBOF = fEOF = false;
  } else {
    CommitLeaf(page, place.Entry, place.Logical);
    ReleasePage(page);
  }
  if (!EntryVisible() || (fRangeActive && fEOF)) {
    MoveToFirst();
    if (fHasCurrent) fBOF = true;
  }
  // The image a read would copy is the one the append stored.
  if (currentStored && fHasCurrent && fPhysical == appended && fPhysical != 0)
    FinishCurrentRecord();
  else
    ReadCurrentRecord(0);
  KeepPosition();
}

// Notes everything KeptPositionFresh later compares: place, end flags, change counters, unit
// counts, index generation and record image. It has to come last, after the record has been read.
// Tables without blob fields note 0 for the blob counter.
void TDataCursor::KeepPosition() {
  fKept.Valid = fHasCurrent && fLeaf != nullptr;
  fKept.Counters[0] = fTable->DataChangeCounter();
  fKept.Counters[1] = fTable->IndexChangeCounter();
  fKept.Counters[2] = fTable->HasBlobFields() ? fTable->BlobChangeCounter() : 0;
  fKept.Units[0] = fTable->DataUnitCount();
  fKept.Units[1] = fTable->IndexUnitCount();
  fKept.IndexGeneration = IndexFile().DescriptorGeneration();
  fKept.Slot = static_cast<std::int32_t>(fActive.Slot);
  fKept.Leaf = fLeaf ? static_cast<std::uint32_t>(fLeaf->BufferNumber()) : 0;
  fKept.Entry = fEntry;
  fKept.Logical = fLogical;
  fKept.Physical = fPhysical;
  fKept.AtBegin = fBOF;
  fKept.AtEnd = fEOF;
  fKeptImage.assign(fCurrent.begin(), fCurrent.end());
}

// The position first, then the files, then the current record as it was:
// whatever wrote into it since (an event handler given it) makes it be read
// again.
bool TDataCursor::KeptPositionFresh() const {
  if (!fKept.Valid || !fTable || !fHasCurrent || !fLeaf || fEntryPending) return false;
  if (fPhysical != fKept.Physical || fEntry != fKept.Entry || fLogical != fKept.Logical || fBOF != fKept.AtBegin ||
      fEOF != fKept.AtEnd || static_cast<std::int32_t>(fActive.Slot) != fKept.Slot ||
      static_cast<std::uint32_t>(fLeaf->BufferNumber()) != fKept.Leaf)
    return false;
  // The counters tell of changed contents, the unit counts of a changed file size, and the
  // generation of changed index descriptors.
  if (fTable->DataChangeCounter() != fKept.Counters[0] || fTable->IndexChangeCounter() != fKept.Counters[1] ||
      (fTable->HasBlobFields() ? fTable->BlobChangeCounter() : 0) != fKept.Counters[2] ||
      fTable->DataUnitCount() != fKept.Units[0] || fTable->IndexUnitCount() != fKept.Units[1] ||
      IndexFile().DescriptorGeneration() != fKept.IndexGeneration)
    return false;
  return fKeptImage.size() == fCurrent.size() &&
         std::memcmp(fKeptImage.data(), fCurrent.data(), fCurrent.size()) == 0;
}

// Stays on the current record after another one was appended, checking its expected entry instead
// of seeking. With the cursor at entry 5 and the new key at entry 3 of the same leaf, the record
// is looked for at entry 6. insertedBefore raises the logical number even when the key went into
// another leaf.
void TDataCursor::RepositionKept(const TKeyPlace& place, bool insertedBefore, bool keptFresh) {
  fKept.Valid = false;
  const auto leaf = fLeaf ? static_cast<std::uint32_t>(fLeaf->BufferNumber()) : 0;
  // A split may have moved the current entry to another leaf.
  if (!place.Known || place.Split || !fHasCurrent || fEntryPending || fEntry < 1 || leaf == 0 ||
      fActive.Slot == kPhysicalOrder || fActive.Slot == kNoIndexSelected) {
    // Without a known place, a leaf or an index order there is no entry to count from.
    Reposition();
    return;
  }
  // The entry moved one on when the key went before it into its leaf.
  const int entry = fEntry + (place.Leaf == leaf && place.Entry <= fEntry ? 1 : 0);
  std::uint8_t key[TIndexInfo::kMaxKeyLength];
  // The key comes from the image the cursor holds; if the entry's key differs, the stored record
  // has changed or moved.
  BuildKey(fActive, fCurrent.data(), key);
  // Nothing but this append changed the tree since the leaf was copied, and
  // the key went to another leaf: the copy is the page as it is now, and the
  // current record the one stored.
  const bool unchanged = keptFresh && place.Leaf != leaf;
  TPage* page = unchanged ? fLeaf.get() : ReadPage(fActive.Slot, leaf);
  // The seek would find the current key there: every key is unique.
  if (!page || !page->IsLeaf() || page->KeySize() != fActive.KeyLength || entry > page->GetKeyCount() ||
      page->GetEntryReference(entry) != fPhysical ||
      CompareKeys(fActive, page->GetEntry(entry), key, fActive.KeyLength) != 0) {
    if (!unchanged) ReleasePage(page);
    Reposition();
    return;
  }
  // Saved because taking the entry clears both flags, and the trial steps below need them.
  const bool wasBOF = fBOF;
  const bool wasEOF = fEOF;
  // The trial steps or the return to the first record may change fPhysical; fCurrent may then not
  // be kept.
  const std::uint32_t kept = fPhysical;
  if (unchanged) {
    // As CommitLeaf, without copying the leaf onto itself.
    fEntry = entry;
    fLogical += insertedBefore ? 1 : 0;
    fHasCurrent = true;
    fBOF = fEOF = false;
  } else {
    CommitLeaf(page, entry, fLogical + (insertedBefore ? 1 : 0));
    ReleasePage(page);
  }
  // As SeekKey keeps an edge and RefindCurrentRecord checks what it found.
  if (wasBOF && !wasEOF) {
    if (MoveBy(-1)) MoveBy(1);
  } else if (wasEOF && !wasBOF) {
    if (MoveBy(1)) MoveBy(-1);
  }
  if (!EntryVisible() || (fRangeActive && fEOF)) {
    MoveToFirst();
    if (fHasCurrent) fBOF = true;
  }
  // The kept record's image is unchanged: a read would copy the same bytes.
  if (unchanged && fHasCurrent && fPhysical == kept)
    FinishCurrentRecord();
  else
    ReadCurrentRecord(0);
  // The new counters and the shifted entry become the state the next append is judged by.
  KeepPosition();
}

// Finds the current place again after the table or the index changed, and reads its record.
// Physical order looks for the nearest live slot, index order seeks the record's key. Without a
// selected index it does nothing.
void TDataCursor::Reposition() {
  if (fActive.Slot == kNoIndexSelected) return;
  if (fActive.Slot == kPhysicalOrder) {
    if (!HasRecords()) {
      ClearPosition();
    } else {
      const bool wasBOF = fBOF && !fEOF;
      const bool wasEOF = fEOF && !fBOF;
      const std::int64_t slots = GetPhysicalRecordCount();
      // The file may have become shorter: with fPhysical 90 and 60 slots the search starts at 60.
      const std::int64_t from = std::clamp<std::int64_t>(fPhysical, 1, std::max<std::int64_t>(slots, 1));
      auto live = [&](std::uint32_t slot) {
        if (!ReadRecordImage(slot, fScratch.data(), 0)) throw TCursorRestart();
        return fScratch[0] == 0;
      };
      // The old slot is tried first, then those after it, and only then those before. If record 7
      // is gone and 5 and 9 are live, 9 is taken. Without a former record the second search runs
      // forward from slot 1.
      std::uint32_t n = fHasCurrent ? FindLiveSlot(from, true, slots, live) : 0;
      if (n == 0) n = FindLiveSlot(fHasCurrent ? from - 1 : 1, !fHasCurrent, slots, live);
      if (n == 0) {
        ClearPosition();
      } else {
        const bool had = fHasCurrent;
        fPhysical = n;
        fHasCurrent = true;
        // A cursor that had no record now stands at the beginning; one that had keeps its single
        // end flag.
        fBOF = had ? wasBOF : true;
        fEOF = had ? wasEOF : false;
        // The last slot read is the live one found: it is not read again.
        const std::size_t length = std::min<std::size_t>(fScratch.size(), DataFile().GetRecordLength());
        std::memcpy(fCurrent.data(), fScratch.data(), length);
        FinishCurrentRecord();
        return;
      }
    }
  } else {
    RefindCurrentRecord();
  }
  // Also serves an empty table: after ClearPosition the read zeroes fCurrent.
  ReadCurrentRecord(0);
}

// ---- public navigation ----

// Setting to an end reads its record alone: a scan's first step reads ahead.
void TDataCursor::SetToBegin() {
  Restarting([&] {
    MoveToFirst();
    ReadCurrentRecord(0);
    // Set after the move, which clears it: GetNextRecord then returns this first record rather
    // than the second.
    if (fHasCurrent) fBOF = true;
    return 0;
  });
}

void TDataCursor::SetToEnd() {
  Restarting([&] {
    MoveToLast();
    ReadCurrentRecord(0);
    // Makes GetPriorRecord start with this last record instead of the one before it.
    if (fHasCurrent) fEOF = true;
    return 0;
  });
}

// The step's image is kept only inside one next or prior read.
struct TDataCursor::TStepImageScope {
  TDataCursor& cursor;
  explicit TStepImageScope(TDataCursor& c) : cursor(c) {
    cursor.fKeepStepImage = true;
    cursor.fStepImageOf = 0;
  }
  // A restart leaves the block by an exception, and the destructor ends the scope then too.
  ~TStepImageScope() {
    cursor.fKeepStepImage = false;
    cursor.fStepImageOf = 0;
  }
};

// Steps on and returns 0 with the record in buffer, or 8706 with the buffer zeroed at the end. A
// null buffer moves the cursor without copying.
std::uint16_t TDataCursor::GetNextRecord(std::uint8_t* buffer) {
  return Restarting([&]() -> std::uint16_t {
    TStepImageScope scope(*this);
    if (fBOF || !fHasCurrent) {
      MoveToFirst();
    } else {
      MoveBy(1);
    }
    // Asked before the read, which may itself bring the record into the cache.
    const bool missed = fActive.Slot != kPhysicalOrder && fHasCurrent && !fEOF && fLeaf && fPhysical != 0 &&
                        !DataFile().CachedBuffer(static_cast<std::int32_t>(fPhysical));
    ReadSteppedRecord(1);
    if (missed) {
      // From entry 10 of a leaf with 100, entries 11 to 42 are read ahead.
      const int last = std::min<int>(fLeaf->GetKeyCount(), fEntry + kLeafReadAhead);
      const std::int32_t units = GetPhysicalRecordCount();
      for (int e = std::max(fEntry, 0) + 1; e <= last; ++e) {
        const auto n = static_cast<std::int32_t>(fLeaf->GetEntryReference(e));
        // References outside the file and records already cached are passed over.
        if (n < 1 || n > units || DataFile().CachedBuffer(n)) continue;
        TBuffer* ahead = nullptr;
        // A change found on the way: the next step resynchronises.
        if (!fTable->GetDataBuffer(this, n, false, 0, ahead)) break;
        // The buffer is asked for to have the record cached and is not used here.
        fTable->ReleaseDataBuffer(ahead);
      }
    }
    if (fEOF) {
      if (buffer) std::memset(buffer, 0, fRecordSize);
      return 8706;
    }
    if (buffer) std::memcpy(buffer, fCurrent.data(), fRecordSize);
    return 0;
  });
}

std::uint16_t TDataCursor::GetPriorRecord(std::uint8_t* buffer) {
  return Restarting([&]() -> std::uint16_t {
    TStepImageScope scope(*this);
    if (fEOF || !fHasCurrent) {
      MoveToLast();
      if (!fHasCurrent) fBOF = true;
    } else {
      MoveBy(-1);
    }
    ReadSteppedRecord(2);
    if (fBOF) {
      if (buffer) std::memset(buffer, 0, fRecordSize);
      return 8705;
    }
    if (buffer) std::memcpy(buffer, fCurrent.data(), fRecordSize);
    return 0;
  });
}

// Gives the current record for viewing or, with forEdit, makes it ready for a change and keeps its
// state in fOld. asRead is the image the caller has seen: for an edit the 16 bytes at offset 9
// must still agree and the record must be live, or 8708 is raised. Exclusive use skips that check
// under the locking protocol.
std::uint16_t TDataCursor::CopyCurrentRecord(std::uint8_t* buffer, bool forEdit, const std::uint8_t* asRead) {
  return Restarting([&]() -> std::uint16_t {
    if (forEdit && fHasCurrent && !fBOF && !fEOF) {
      if (GetSession()->LockProtocol() == kLockOptimistic) {
        // Under the optimistic protocol no lock is taken here, so the record is read afresh before
        // it is compared.
        ReadCurrentRecord(0);
        std::copy(fCurrent.begin(), fCurrent.end(), fOld.begin());
        if (std::memcmp(asRead + 9, fOld.data() + 9, 16) != 0 || fOld[0] != 0) RaiseError(8708);
      } else {
        // The record is read once, under the lock. Taking the lock may find
        // the table changed and move the cursor on; the lock released on a
        // mismatch is the one taken.
        const std::uint32_t lockedRecord = fPhysical;
        LockRecord(lockedRecord);
        // This comes after the lock, so that the image compared is one read or confirmed while it
        // is held.
        if (!ReadCurrentUnchanged()) ReadCurrentRecord(0);
        if (!Exclusive && (std::memcmp(asRead + 9, fCurrent.data() + 9, 16) != 0 || fCurrent[0] != 0 ||
                           GetCurrentPhysicalRecord() != ReadUInt32LE(asRead + kOfsPhysical))) {
          UnlockRecord(lockedRecord);
          RaiseError(8708);
        }
        std::copy(fCurrent.begin(), fCurrent.end(), fOld.begin());
      }
    } else if (!forEdit) {
      // Nothing changed the record since the last append stored it here: a
      // read would find it in the cache with those bytes.
      if (KeptPositionFresh() && DataFile().CachedBuffer(static_cast<std::int32_t>(fPhysical)))
        FinishCurrentRecord();
      else
        ReadCurrentRecord(0);
    }
    std::uint16_t result = 0;
    if (fBOF && fEOF)
      result = 8709;
    else if (fBOF)
      result = 8705;
    else if (fEOF)
      result = 8706;
    if (result != 0) {
      // At an end the caller gets zeros, though fCurrent still holds the record the cursor rests
      // on.
      std::memset(buffer, 0, fRecordSize);
      return result;
    }
    std::memcpy(buffer, fCurrent.data(), fRecordSize);
    return 0;
  });
}

bool TDataCursor::SetToRecordNumber(std::int32_t number) {
  return Restarting([&] {
    if (fRangeActive && fActive.Slot != kPhysicalOrder) {
      // Numbers count from the range's first entry; past either end the
      // cursor rests on that end.
      const std::int32_t first = KeyOrdinal(fRangeStart.data(), false);
      const std::int32_t count = CountKeysInRange(fRangeStart.data(), fRangeEnd.data());
      if (number < 1 || number > count || first == 0) {
        MoveToRangeEdge(number > count);
        ReadCurrentRecord(1);
        if (fHasCurrent) (number > count ? fEOF : fBOF) = true;
        return false;
      }
      // If the range's first entry is number 101 in the index, number 5 of the range is 105.
      SeekRecordNumber(number + first - 1);
    } else {
      SeekRecordNumber(number);
    }
    ReadCurrentRecord(1);
    // The number is worked out again from the place reached, so an approximate landing returns
    // false.
    return !fBOF && !fEOF && GetRecordNumber() == number;
  });
}

std::int32_t TDataCursor::GetRecordNumber() const {
  auto* self = const_cast<TDataCursor*>(this);
  // A pending entry has no logical number yet, so it is found even though the method is const.
  if (fEntryPending) self->Restarting([&] {
      self->FindPendingEntry();
      return 0;
    });
  if (fActive.Slot == kPhysicalOrder || !fHasCurrent || (fBOF && fEOF)) return 0;
  if (!fRangeActive) return fLogical;
  // Relative to the range's first entry, found again since edits move it.
  const std::int32_t first = self->Restarting([&] { return self->KeyOrdinal(fRangeStart.data(), false); });
  // With fLogical 105 and the range starting at 101, the result is 5.
  return first > 0 ? fLogical - first + 1 : 0;
}

std::int32_t TDataCursor::GetBookmarkRecordNumber(const std::uint8_t* bookmark) {
  if (fActive.Slot == kPhysicalOrder || fActive.Slot == kNoIndexSelected) return 0;
  return Restarting([&]() -> std::int32_t {
    // The first key at or after it is the last at or before it: its own.
    const std::int32_t ordinal = KeyOrdinal(bookmark, false);
    // A key not in the index gives two different ordinals, such as 7 and 6 when it falls between
    // those entries, and the result is 0.
    if (ordinal == 0 || KeyOrdinal(bookmark, true) != ordinal) return 0;
    if (!fRangeActive) return ordinal;
    const std::int32_t first = KeyOrdinal(fRangeStart.data(), false);
    return first > 0 ? ordinal - first + 1 : 0;
  });
}

std::int32_t TDataCursor::GetRecordCount() const {
  if (!fOpen) return 0;
  // Filters come before the range here, and stale ones are brought up to date before their count
  // is given.
  if (FiltersActive()) return const_cast<TDataCursor*>(this)->Restarting([&] {
      auto* self = const_cast<TDataCursor*>(this);
      if (self->fFiltersStale) self->RefreshFiltersAfterChange();
      return fVisibleCount;
    });
  // Counting a range reads index pages through the cursor's page cache.
  if (fRangeActive && fActive.Slot != kPhysicalOrder)
    return const_cast<TDataCursor*>(this)->CountKeysInRange(fRangeStart.data(), fRangeEnd.data());
  return DataFile().GetRecordCount();
}

std::int32_t TDataCursor::GetTotalRecordCount() const { return fOpen ? DataFile().GetRecordCount() : 0; }

// Writes GetBookmarkSize bytes: the record number in physical order, else the entry's whole key.
// Zeros stand for no position.
void TDataCursor::GetBookmark(std::uint8_t* bookmark) const {
  if (fActive.Slot == kPhysicalOrder) {
    WriteUInt32LE(bookmark, fHasCurrent ? fPhysical : 0);
    return;
  }
  if (fEntryPending && fHasCurrent && fActive.Slot == fPendingSlot) {
    // The pending key has the same bytes as the entry, as StandOnLocatedRecord requires, so a
    // bookmark costs no seek.
    std::memcpy(bookmark, fPendingKey.data(), fActive.KeyLength);
    return;
  }
  if (!fHasCurrent || fEntry < 1 || fEntry > fLeaf->GetKeyCount()) {
    std::memset(bookmark, 0, fActive.KeyLength);
    return;
  }
  std::memcpy(bookmark, fLeaf->GetEntry(fEntry), fActive.KeyLength);
}

void TDataCursor::ClearBookmark(std::uint8_t* bookmark) const { std::memset(bookmark, 0, GetBookmarkSize()); }

int TDataCursor::CompareBookmarks(const std::uint8_t* a, const std::uint8_t* b) const {
  if (fActive.Slot == kPhysicalOrder) {
    const std::uint32_t x = ReadUInt32LE(a);
    const std::uint32_t y = ReadUInt32LE(b);
    // Compared rather than subtracted, since an unsigned difference would not show which is
    // smaller.
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return CompareKeys(fActive, a, b, fActive.KeyLength);
}

bool TDataCursor::SetToBookmark(const std::uint8_t* bookmark, bool acceptNearest, bool alreadyLocked) {
  (void)alreadyLocked;
  return Restarting([&] {
    if (fActive.Slot == kPhysicalOrder) {
      const std::int64_t slots = GetPhysicalRecordCount();
      fPhysical = static_cast<std::uint32_t>(std::clamp<std::int64_t>(ReadUInt32LE(bookmark), 1,
                                                                       std::max<std::int64_t>(slots, 1)));
      fHasCurrent = true;
      fBOF = fEOF = false;
      // The slot named by the bookmark may no longer be live; Reposition moves on to the nearest
      // live one.
      Reposition();
    } else {
      SeekKey(bookmark, acceptNearest, acceptNearest);
      ReadCurrentRecord(1);
    }
    if (acceptNearest) return true;
    std::uint8_t current[TIndexInfo::kMaxKeyLength];
    // The bookmark of the place reached is compared with the one asked for, so a neighbour found
    // instead gives false.
    GetBookmark(current);
    return fHasCurrent && CompareBookmarks(current, bookmark) == 0;
  });
}

void TDataCursor::SetToPhysicalRecord(std::uint32_t n) {
  fReadCurrent.Valid = false;
  // A number outside the file zeroes the image but leaves the position as it was.
  if (n < 1 || n > static_cast<std::uint32_t>(GetPhysicalRecordCount())) {
    std::fill(fCurrent.begin(), fCurrent.end(), 0);
    return;
  }
  Restarting([&] {
    fPhysical = n;
    if (!ReadRecordImage(n, fCurrent.data(), 0)) throw TCursorRestart();
    fHasCurrent = true;
    fBOF = fEOF = false;
    return 0;
  });
}

// Reads record n directly and makes it current; in index order fEntry and fLogical are not moved
// to it. A number outside the file gives zeros and 8709.
std::uint16_t TDataCursor::ReadPhysicalRecord(std::uint32_t n, std::uint8_t* buffer, bool forward) {
  fReadCurrent.Valid = false;
  if (n < 1 || n > static_cast<std::uint32_t>(GetPhysicalRecordCount())) {
    std::fill(fCurrent.begin(), fCurrent.end(), 0);
    std::memset(buffer, 0, fRecordSize);
    return 8709;
  }
  return Restarting([&]() -> std::uint16_t {
    fPhysical = n;
    fHasCurrent = true;
    fBOF = fEOF = false;
    // A cached record is read alike on every way below: which one is taken
    // matters only to a fetch.
    if (!ReadCachedCurrentRecord()) {
      // Only a forward scan in physical order with up-to-date filters can size its read ahead by
      // the visibility bits.
      const bool ahead = forward && fActive.Slot == kPhysicalOrder && FiltersActive() && !fFiltersStale;
      struct TFilteredRead {
        std::uint32_t& slot;
        ~TFilteredRead() { slot = 0; }
      } reading{fFilteredRead};
      if (ahead) fFilteredRead = n;
      if (ahead || !ReadOnly)
        ReadCurrentRecord(ahead ? 1 : 0);
      else
        ReadCopiedRecord();
    }
    // Set last, because each of the reads above clears it. It lets an edit that follows directly
    // do without another read.
    fReadCurrent = {true, n, fTable->DataChangeCounter()};
    std::memcpy(buffer, fCurrent.data(), fRecordSize);
    return 0;
  });
}

// Tells whether fCurrent still equals what ReadPhysicalRecord stored there. The note is used up by
// asking, so a second call returns false until the next such read. The change counter and the
// cached buffer have to bear it out, and computed fields always call for a new read.
bool TDataCursor::ReadCurrentUnchanged() {
  const TStoredCurrent kept = fReadCurrent;
  fReadCurrent.Valid = false;
  return kept.Valid && !fHasComputed && (Exclusive || IsTableInTransaction()) && fHasCurrent && !fBOF && !fEOF &&
         fPhysical == kept.Physical && fTable->DataChangeCounter() == kept.Counter &&
         (NoTriggers || !GetSession()->Engine()->TriggerHook) &&
         DataFile().CachedBuffer(static_cast<std::int32_t>(fPhysical));
}

// Values is laid out like a record, since BuildKey takes each field from its record offset. The
// cursor moves even when nothing matches: it then rests near the place of the key, and result is
// not written.
bool TDataCursor::FindRecordByKeyValues(const std::uint8_t* values, std::uint8_t* result) {
  if (fActive.Slot == kPhysicalOrder || fActive.Slot == kNoIndexSelected) return false;
  return Restarting([&] {
    std::uint8_t key[TIndexInfo::kMaxKeyLength];
    BuildKey(fActive, values, key);
    // A non-unique index is searched from the lowest RecordID of the values.
    const std::uint16_t length = fActive.Unique ? fActive.KeyLength : static_cast<std::uint16_t>(fActive.KeyLength - 4);
    if (!fActive.Unique) std::memset(key + length, 0, 4);
    SeekKey(key, true, false);
    // A record outside the active range is not found.
    const bool found = fHasCurrent && !fEOF && !fBOF && fEntry >= 1 && fEntry <= fLeaf->GetKeyCount() &&
                       CompareKeys(fActive, fLeaf->GetEntry(fEntry), key, length) == 0 && EntryInsideRange();
    ReadCurrentRecord(1);
    if (found && result) std::memcpy(result, fCurrent.data(), fRecordSize);
    return found;
  });
}

void TDataCursor::RaiseResultError(std::uint16_t code, const std::string& text) const {
  // Code 0 means success and passes without effect, so a result can be handed in unchecked.
  if (code != 0) RaiseError(code, {}, {}, text);
}
