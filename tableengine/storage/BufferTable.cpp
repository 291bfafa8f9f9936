#include "tableengine/storage/BufferTable.h"

#include <algorithm>

namespace {
constexpr std::size_t kMinSlots = 16;
}

TBuffer* TBufferTable::Insert(std::unique_ptr<TBuffer> buffer) {
  if (!buffer) return nullptr;
  if ((fCount + 1) * 2 > fSlots.size()) Rehash(std::max(kMinSlots, fSlots.size() * 2));
  const std::int32_t number = buffer->BufferNumber();
  std::size_t i = Home(number);
  for (; fSlots[i].Buffer; i = (i + 1) & fMask)
    if (fSlots[i].Number == number) return nullptr;
  fSlots[i] = {number, buffer.release()};
  ++fCount;
  return fSlots[i].Buffer;
}

std::unique_ptr<TBuffer> TBufferTable::Take(std::int32_t number) {
  if (fCount == 0) return nullptr;
  std::size_t i = Home(number);
  for (; fSlots[i].Buffer; i = (i + 1) & fMask)
    if (fSlots[i].Number == number) break;
  if (!fSlots[i].Buffer) return nullptr;
  std::unique_ptr<TBuffer> taken(fSlots[i].Buffer);
  // Backward-shift deletion: the entries of the run after the hole move up
  // unless their home lies between the hole and them, so no tombstones.
  for (std::size_t j = (i + 1) & fMask; fSlots[j].Buffer; j = (j + 1) & fMask) {
    const std::size_t home = Home(fSlots[j].Number);
    const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (stays) continue;
    fSlots[i] = fSlots[j];
    i = j;
  }
  fSlots[i] = TSlot();
  --fCount;
  if (fSlots.size() > kMinSlots && fCount * 8 < fSlots.size()) Rehash(fSlots.size() / 2);
  return taken;
}

void TBufferTable::Clear() {
  for (TSlot& slot : fSlots) delete slot.Buffer;
  fSlots.clear();
  fSlots.shrink_to_fit();
  fMask = 0;
  fShift = 32;
  fCount = 0;
}

void TBufferTable::Rehash(std::size_t slots) {
  std::vector<TSlot> old;
  old.swap(fSlots);
  fSlots.assign(slots, TSlot());
  fMask = slots - 1;
  unsigned bits = 0;
  while ((std::size_t{1} << bits) < slots) ++bits;
  fShift = 32 - bits;
  for (const TSlot& slot : old) {
    if (!slot.Buffer) continue;
    std::size_t i = Home(slot.Number);
    while (fSlots[i].Buffer) i = (i + 1) & fMask;
    fSlots[i] = slot;
  }
}
