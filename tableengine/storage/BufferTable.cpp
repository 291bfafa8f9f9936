#include "tableengine/storage/BufferTable.h"

#include <algorithm>

namespace {
constexpr std::size_t kMinSlots = 16;
}

TBufferTable::TSlots TBufferTable::NewSlots(std::size_t count) {
  static_assert(sizeof(TSlot) << kGroupBits == kLineBytes, "a group of slots fills one line");
  auto* block = static_cast<TSlot*>(::operator new[](count * sizeof(TSlot), std::align_val_t{kLineBytes}));
  std::uninitialized_value_construct_n(block, count);
  return TSlots(block);
}

TBuffer* TBufferTable::Insert(std::unique_ptr<TBuffer> buffer) {
  if (!buffer) return nullptr;
  if ((fCount + 1) * 2 > fSlotCount) Rehash(std::max(kMinSlots, fSlotCount * 2));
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
  if (fSlotCount > kMinSlots && fCount * 8 < fSlotCount) Rehash(fSlotCount / 2);
  return taken;
}

void TBufferTable::Clear() {
  for (std::size_t i = 0; i < fSlotCount; ++i) delete fSlots[i].Buffer;
  fSlots.reset();
  fSlotCount = 0;
  fMask = 0;
  fShift = 32;
  fCount = 0;
}

void TBufferTable::Rehash(std::size_t count) {
  TSlots old = NewSlots(count);
  old.swap(fSlots);
  const std::size_t oldCount = fSlotCount;
  fSlotCount = count;
  fMask = count - 1;
  unsigned bits = 0;
  while ((std::size_t{1} << bits) < count) ++bits;
  fShift = 32 - (bits - kGroupBits);
  for (std::size_t k = 0; k < oldCount; ++k) {
    const TSlot& slot = old[k];
    if (!slot.Buffer) continue;
    std::size_t i = Home(slot.Number);
    while (fSlots[i].Buffer) i = (i + 1) & fMask;
    fSlots[i] = slot;
  }
}
