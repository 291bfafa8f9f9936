#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "tableengine/storage/Buffer.h"

// The buffers of one file's cache by unit number, owned: an open-addressing
// hash table with linear probing and the numbers kept in the slots. Four
// consecutive numbers share one cache line of slots (the groups of four are
// spread by a multiplicative hash), so that the neighbouring units a read or
// a scan handles one after the other are found in the same line. It grows at
// half full and halves below an eighth full.
//
// The entries of a run of slots lie in the order of their home slots (an
// insertion displaces an entry nearer its home than the new one would be),
// each slot keeping its entry's distance from home: a search ends at the
// first entry nearer its home than the search has come, and a deletion moves
// back only the entries after it that are away from home, up to the first
// at home.
class TBufferTable {
public:
  TBufferTable() = default;
  ~TBufferTable() { Clear(); }
  TBufferTable(const TBufferTable&) = delete;
  TBufferTable& operator=(const TBufferTable&) = delete;

  // The buffer of that number, or none.
  TBuffer* Find(std::int32_t number) const {
    if (fCount == 0) return nullptr;
    std::size_t i = Home(number);
    for (std::uint32_t distance = 0;; i = (i + 1) & fMask, ++distance) {
      const TSlot& slot = fSlots[i];
      // A hit is tested first: most searches end at the first slot.
      if (slot.Number == number && slot.Buffer) return slot.Buffer;
      if (!slot.Buffer || slot.Distance < distance) return nullptr;
    }
  }
  // Takes the buffer under its BufferNumber() and answers it; none, with the
  // buffer deleted and the table unchanged, when that number is held already.
  TBuffer* Insert(std::unique_ptr<TBuffer> buffer);
  // Gives back the buffer of that number, out of the table; none when absent.
  std::unique_ptr<TBuffer> Take(std::int32_t number);
  // Files the buffer held under from under to instead, without allocating
  // (a cache reusing a buffer for another unit). False, with the table
  // unchanged, when from is absent or to is held already. The caller sets
  // the buffer's number.
  bool Renumber(std::int32_t from, std::int32_t to);
  // Room for count buffers without growing (it may shrink again below an
  // eighth full).
  void Reserve(std::size_t count);
  // Deletes every buffer.
  void Clear();
  std::size_t Size() const { return fCount; }
  // Buffers the table holds before it grows.
  std::size_t Room() const { return fSlotCount / 2; }
  // Starts loading the slots where a search for number begins.
  void Prefetch(std::int32_t number) const {
    if (fCount != 0) __builtin_prefetch(&fSlots[Home(number)]);
  }

private:
  struct TSlot {
    std::int32_t Number = 0;
    std::uint32_t Distance = 0;  // slots from the number's home slot
    TBuffer* Buffer = nullptr;   // owned; none marks a free slot
  };
  static constexpr std::size_t kNoSlot = ~std::size_t{0};
  static constexpr unsigned kGroupBits = 2;  // 4 slots of 16 bytes: one line
  static constexpr std::size_t kLineBytes = 64;
  struct TFreeSlots {
    void operator()(TSlot* block) const { ::operator delete[](block, std::align_val_t{kLineBytes}); }
  };
  using TSlots = std::unique_ptr<TSlot[], TFreeSlots>;

  std::size_t Home(std::int32_t number) const {
    // Fibonacci hashing of the group: neighbouring groups spread, strides
    // do not collide; the low bits place the number within its group.
    const auto n = static_cast<std::uint32_t>(number);
    const auto group = static_cast<std::size_t>(((n >> kGroupBits) * 0x9E3779B9u) >> fShift);
    return ((group << kGroupBits) | (n & ((1u << kGroupBits) - 1))) & fMask;
  }
  // The slot holding number, or kNoSlot.
  std::size_t Slot(std::int32_t number) const {
    if (fCount == 0) return kNoSlot;
    std::size_t i = Home(number);
    for (std::uint32_t distance = 0;; i = (i + 1) & fMask, ++distance) {
      const TSlot& slot = fSlots[i];
      // A hit is tested first: most searches end at the first slot.
      if (slot.Number == number && slot.Buffer) return i;
      if (!slot.Buffer || slot.Distance < distance) return kNoSlot;
    }
  }
  // Puts the entry, absent from the table, at slot i where it is that far
  // from home, displacing the entries nearer their homes.
  void Place(TSlot entry, std::size_t i);
  // Empties slot i, moving back the entries after it that are away from home.
  void Vacate(std::size_t i);
  static TSlots NewSlots(std::size_t count);
  void Rehash(std::size_t count);

  TSlots fSlots;
  std::size_t fSlotCount = 0;
  std::size_t fMask = 0;
  unsigned fShift = 32;  // 32 less the bits of the number of groups
  std::size_t fCount = 0;
};
