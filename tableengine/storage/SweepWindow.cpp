#include "tableengine/storage/SweepWindow.h"

#include <algorithm>

bool TSweepWindow::NoteAccess(std::int32_t number, std::int64_t size) {
  if (number == fLast) {
    // The same unit again moves the run neither way.
  } else if (number < fLast || fLast == 0) {
    fRun = 0;
    fGap = 0;
  } else {
    const std::int64_t gap = static_cast<std::int64_t>(number - fLast) * kScale;
    // The first accesses set the average; later ones move it by an eighth.
    fGap = fRun == 0 ? gap : fGap + (gap - fGap) / 8;
    fRun = std::min(fRun + 1, kSettle);
  }
  fLast = number;
  return fRun >= kSettle && fGap * size <= kDenseGap * kScale;
}

std::uint8_t* TSweepWindow::Prepare(std::int32_t first, std::int32_t count, std::int64_t size) {
  fCount = 0;
  const std::int64_t bytes = static_cast<std::int64_t>(count) * size;
  if (fBlockSize < bytes) {
    fBlock.reset();
    fBlockSize = 0;
    fBlock.reset(new std::uint8_t[static_cast<std::size_t>(bytes)]);
    fBlockSize = bytes;
  }
  fFirst = first;
  fPrepared = count;
  fSize = size;
  return fBlock.get();
}

void TSweepWindow::Hold(std::int64_t got, std::uint32_t stamp) {
  fCount = static_cast<std::int32_t>(std::min<std::int64_t>(fPrepared, fSize > 0 ? got / fSize : 0));
  fStamp = stamp;
}

void TSweepWindow::Release() {
  fCount = 0;
  fBlock.reset();
  fBlockSize = 0;
  fRun = 0;
  fGap = 0;
  fLast = 0;
}
