/*
 * Foresees the images of rows an UPDATE will store: BeforeChange copies cached rows, applies the
 * steps and hands the images to the cursor as one window. Changes moving forward inside the window
 * need no work, and one outside it starts another. An fFirst of 0 means that no window stands.
 */
#include "tableengine/sql/UpdateHashLookAhead.h"

#include <cstring>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/RecordHashMemo.h"

TUpdateHashLookAhead::TUpdateHashLookAhead(TDataCursor& cursor, const std::vector<std::optional<TIntegerStep>>& steps,
                                           bool on)
    : fCursor(cursor), fSteps(steps) {
  fOn = on && !steps.empty() && cursor.RecordHashesForeseeable();
  for (const auto& step : steps) fOn = fOn && step.has_value();
}

TUpdateHashLookAhead::~TUpdateHashLookAhead() {
  if (fFirst != 0) fCursor.ForgetExpectedRecordHashes();
}

void TUpdateHashLookAhead::BeforeChange(std::uint32_t physical, const std::uint8_t* record) {
  if (!fOn) return;
  const std::uint32_t reached = fReached;
  fReached = physical;
  // For a window of rows 10 to 17, rows 11 to 17 return here, while row 10 again or row 18 goes
  // on.
  if (fFirst != 0 && physical > fFirst && physical <= fLast) return;
  // A previous change short of fLast means the window was left early; the second such window turns
  // the look-ahead off for good.
  if (fFirst != 0 && reached < fLast && ++fWasted >= kWastedWindows) {
    fOn = false;
    fCursor.ForgetExpectedRecordHashes();
    fFirst = fLast = 0;
    return;
  }
  const std::size_t size = fCursor.GetRecordSize();
  // Each time: the memory the cursor hands back may not have the room.
  fImages.resize(TRecordHashMemo::kCapacity * size);
  if (fSteps.size() > 1 && fScanned.empty()) fScanned.resize(size);
  const std::size_t peeked =
      fCursor.PeekCachedRecords(physical + 1, TRecordHashMemo::kCapacity - 1, fImages.data() + size, size);
  std::size_t count = 1;
  for (; count <= peeked; ++count) {
    std::uint8_t* image = fImages.data() + count * size;
    // Every step reads the row as scanned, before any of them stored.
    const std::uint8_t* scanned = image;
    if (fSteps.size() > 1) scanned = static_cast<const std::uint8_t*>(std::memcpy(fScanned.data(), image, size));
    bool stored = true;
    for (const auto& step : fSteps) stored = stored && step->StoreFrom(fCursor, scanned, image);
    // Stopping at the first failure keeps the images before count complete and without a gap.
    if (!stored) break;
  }
  if (count == 1) {
    // No row after this one to share the pass with.
    if (fFirst != 0) fCursor.ForgetExpectedRecordHashes();
    fFirst = fLast = 0;
    return;
  }
  std::memcpy(fImages.data(), record, size);
  fCursor.ExpectRecordHashes(fImages, count);
  fFirst = physical;
  fLast = physical + static_cast<std::uint32_t>(count) - 1;
}
