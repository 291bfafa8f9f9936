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
  std::uint32_t distance = 0;
  // The number is not held once a slot is free or nearer its home than the
  // number would be there.
  for (; fSlots[i].Buffer && fSlots[i].Distance >= distance; i = (i + 1) & fMask, ++distance)
    if (fSlots[i].Number == number) return nullptr;
  TBuffer* const inserted = buffer.release();
  Place({number, distance, inserted}, i);
  ++fCount;
  return inserted;
}

void TBufferTable::Place(TSlot entry, std::size_t i) {
  for (;; i = (i + 1) & fMask, ++entry.Distance) {
    TSlot& slot = fSlots[i];
    if (!slot.Buffer) {
      slot = entry;
      return;
    }
    if (slot.Distance < entry.Distance) std::swap(slot, entry);
  }
}

std::unique_ptr<TBuffer> TBufferTable::Take(std::int32_t number) {
  std::size_t i = Slot(number);
  if (i == kNoSlot) return nullptr;
  std::unique_ptr<TBuffer> taken(fSlots[i].Buffer);
  Vacate(i);
  --fCount;
  if (fSlotCount > kMinSlots && fCount * 8 < fSlotCount) Rehash(fSlotCount / 2);
  return taken;
}

void TBufferTable::Vacate(std::size_t i) {
  // The entries after the hole that are away from home move one slot back,
  // up to a free slot or one at home: no tombstones.
  for (std::size_t j = (i + 1) & fMask; fSlots[j].Buffer && fSlots[j].Distance > 0; j = (j + 1) & fMask) {
    fSlots[i] = fSlots[j];
    --fSlots[i].Distance;
    i = j;
  }
  fSlots[i] = TSlot();
}

bool TBufferTable::Renumber(std::int32_t from, std::int32_t to) {
  const std::size_t i = Slot(from);
  if (i == kNoSlot) return false;
  if (from == to) return false;  // held already
  TBuffer* const buffer = fSlots[i].Buffer;
  Vacate(i);
  // One walk from the new number's home both finds where it goes and
  // whether it is held already (as Insert's); a refusal files the buffer
  // back under its old number. The count is unchanged: the table has the
  // room it had.
  std::size_t j = Home(to);
  std::uint32_t distance = 0;
  for (; fSlots[j].Buffer && fSlots[j].Distance >= distance; j = (j + 1) & fMask, ++distance)
    if (fSlots[j].Number == to) {
      Place({from, 0, buffer}, Home(from));
      return false;
    }
  Place({to, distance, buffer}, j);
  return true;
}

void TBufferTable::Reserve(std::size_t count) {
  std::size_t slots = std::max(kMinSlots, fSlotCount);
  while (count * 2 > slots) slots *= 2;
  if (slots > fSlotCount) Rehash(slots);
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
    if (slot.Buffer) Place({slot.Number, 0, slot.Buffer}, Home(slot.Number));
  }
}
