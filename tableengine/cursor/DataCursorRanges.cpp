// Key ranges of the active index: padding partial keys, counting the keys
// between two keys and limiting navigation to a range.

#include <algorithm>
#include <cstring>

#include "tableengine/cursor/CursorRestart.h"
#include "tableengine/cursor/TreePath.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/IndexKeys.h"
#include "tableengine/storage/Page.h"

namespace {

// Every byte of the field span [first, first + width] at or after position
// gets the value.
void FillSpan(std::uint8_t* key, std::size_t first, std::size_t width, std::size_t position, std::uint8_t value) {
  for (std::size_t i = std::max(first, position); i < first + width; ++i) key[i] = value;
}

}  // namespace

std::size_t TDataCursor::KeyPrefixLength(int count) const { return KeyPrefixLength(fActive, count); }

std::size_t TDataCursor::KeyPrefixLength(const TIndexInfo& index, int count) {
  std::size_t length = 0;
  for (int k = 0; k < index.FieldCount && k < count; ++k)
    length += static_cast<std::size_t>(KeyFieldWidth(*index.Fields[static_cast<std::size_t>(k)])) + 1;
  return length;
}

// Keys compare by unsigned bytes (strings too, as their key form sorts), so
// the lowest contents of an ascending field are 0x00 and of a descending one
// 0xFF; the RecordID suffix is always ascending.
void TDataCursor::PadKey(const TIndexInfo& index, std::uint8_t* key, std::size_t position, bool high) {
  const std::uint8_t ascending = high ? 0xFF : 0x00;
  std::size_t first = 0;
  for (int k = 0; k < index.FieldCount; ++k) {
    const std::size_t width = static_cast<std::size_t>(KeyFieldWidth(*index.Fields[static_cast<std::size_t>(k)])) + 1;
    const bool descending = index.Descending[static_cast<std::size_t>(k)];
    FillSpan(key, first, width, position, descending ? static_cast<std::uint8_t>(~ascending) : ascending);
    first += width;
  }
  if (first < index.KeyLength) FillSpan(key, first, index.KeyLength - first, position, ascending);
}

void TDataCursor::PadKeyLow(std::uint8_t* key, std::size_t position) const { PadKey(fActive, key, position, false); }

void TDataCursor::PadKeyLow(const TIndexInfo& index, std::uint8_t* key, std::size_t position) const {
  PadKey(index, key, position, false);
}

void TDataCursor::PadKeyHigh(std::uint8_t* key, std::size_t position) const { PadKey(fActive, key, position, true); }

std::int32_t TDataCursor::KeyOrdinal(const std::uint8_t* key, bool last) {
  TPage* page = ReadRoot(fActive);
  if (!page) return 0;
  const auto total = static_cast<std::int64_t>(page->TotalKeyCount());
  std::int64_t before = 0;
  for (int level = 1;; ++level) {
    if (level > TTreePath::kMaxLevels || page->GetKeyCount() == 0) {
      ReleasePage(page);
      RaiseError(8965);
    }
    bool equal = false;
    const int position = SearchPage(fActive, *page, key, fActive.KeyLength, equal);
    if (page->IsLeaf()) {
      ReleasePage(page);
      // position is the last entry <= key within the leaf (0: all above it).
      const std::int64_t ordinal = before + position + ((last || equal) ? 0 : 1);
      return ordinal >= 1 && ordinal <= total ? static_cast<std::int32_t>(ordinal) : 0;
    }
    const int entry = std::max(position, 1);
    before += page->KeysBefore(entry);
    const std::uint32_t child = page->GetEntryReference(entry);
    ReleasePage(page);
    page = ReadPage(fActive.Slot, child);
    if (!page) throw TCursorRestart();
  }
}

std::int32_t TDataCursor::CountKeysInRange(const std::uint8_t* start, const std::uint8_t* end) {
  if (fActive.Slot == kPhysicalOrder || fActive.Slot == kNoIndexSelected) return 0;
  if (CompareKeys(fActive, start, end, fActive.KeyLength) > 0) return 0;
  return Restarting([&]() -> std::int32_t {
    const std::int32_t first = KeyOrdinal(start, false);
    const std::int32_t last = KeyOrdinal(end, true);
    return first > 0 && last >= first ? last - first + 1 : 0;
  });
}

bool TDataCursor::EntryInsideRange() const {
  if (fActive.Slot == kPhysicalOrder || !fRangeActive || !fHasCurrent || fEntry < 1 || fEntry > fLeaf->GetKeyCount()) return true;
  const std::uint8_t* key = fLeaf->GetEntry(fEntry);
  return CompareKeys(fActive, key, fRangeStart.data(), fActive.KeyLength) >= 0 &&
         CompareKeys(fActive, key, fRangeEnd.data(), fActive.KeyLength) <= 0;
}

void TDataCursor::SetRange(bool keysGiven, const std::uint8_t* start, int startCount, const std::uint8_t* end,
                           int endCount) {
  if (fActive.Slot == kPhysicalOrder || fActive.Slot == kNoIndexSelected) RaiseError(10022);
  auto makeKey = [&](const std::uint8_t* values, int count, bool high, std::vector<std::uint8_t>& key) {
    key.assign(TIndexInfo::kMaxKeyLength, 0);
    if (!values) {
      if (high) PadKeyHigh(key.data(), 0); else PadKeyLow(key.data(), 0);
      return;
    }
    if (keysGiven)
      std::memcpy(key.data(), values, fActive.KeyLength);
    else
      BuildKey(fActive, values, key.data());
    const bool partial = count > 0 && count < fActive.FieldCount;
    if (partial || !fActive.Unique) {
      const std::size_t from = KeyPrefixLength(partial ? count : fActive.FieldCount);
      if (high) PadKeyHigh(key.data(), from); else PadKeyLow(key.data(), from);
    }
  };
  makeKey(start, startCount, false, fRangeStart);
  makeKey(end, endCount, true, fRangeEnd);
  fRangeActive = true;
  fFiltersStale = true;
  Restarting([&] {
    MoveToFirst();
    ReadCurrentRecord(1);
    if (fHasCurrent) fBOF = true;
    return 0;
  });
}

void TDataCursor::ClearRange() {
  if (fRangeActive) fFiltersStale = true;
  fRangeActive = false;
  fRangeStart.clear();
  fRangeEnd.clear();
}

void TDataCursor::ResetRange() {
  if (!fRangeActive) return;
  ClearRange();
  Restarting([&] {
    Reposition();
    return 0;
  });
}

// ---- positioning inside a range ----

bool TDataCursor::MoveToRangeEdge(bool last) {
  if (!fRangeActive || fActive.Slot == kPhysicalOrder) return false;
  if (CompareKeys(fActive, fRangeStart.data(), fRangeEnd.data(), fActive.KeyLength) > 0) {
    ClearPosition();
    return true;
  }
  // The edges are sought over the whole index, then checked against the range.
  fRangeActive = false;
  try {
    if (!last) {
      SeekKeyInTree(fRangeStart.data(), true);
    } else {
      SeekKeyInTree(fRangeEnd.data(), true);
      if (fEOF || !fHasCurrent) {
        DescendToEdge(true);
      } else if (CompareKeys(fActive, fLeaf->GetEntry(fEntry), fRangeEnd.data(), fActive.KeyLength) > 0) {
        bool moved = false;
        if (!StepBackward(moved)) ClearPosition();
      }
    }
  } catch (...) {
    fRangeActive = true;
    throw;
  }
  fRangeActive = true;
  if (!fHasCurrent || fEOF || !EntryInsideRange()) ClearPosition();
  else fBOF = fEOF = false;
  return true;
}

// A step that left the visible records walks on to the next visible one
// inside the range; when there is none it walks back to the last visible one
// and reports no move.
bool TDataCursor::LeaveRangeExcess(bool forward, bool& moved) {
  if (fRawStep || EntryVisible()) return true;
  fRawStep = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{fRawStep};
  if (const int jumped = JumpToVisibleKey(forward); jumped >= 0) {
    if (jumped == 0) moved = false;
    return jumped == 1;
  }
  bool stepped = false;
  while (EntryInsideRange()) {
    if (!(forward ? StepForward(stepped) : StepBackward(stepped))) break;
    if (EntryVisible()) return true;
  }
  while (!EntryVisible())
    if (!(forward ? StepBackward(stepped) : StepForward(stepped))) break;
  moved = false;
  return false;
}
