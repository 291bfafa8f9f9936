#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "tableengine/storage/Buffer.h"

// The buffers of one file's cache by unit number, owned: an open-addressing
// hash table with linear probing, so that a lookup is one multiplication and
// usually one cache line. It grows at half full and halves below an eighth full.
class TBufferTable {
public:
  TBufferTable() = default;
  ~TBufferTable() { Clear(); }
  TBufferTable(const TBufferTable&) = delete;
  TBufferTable& operator=(const TBufferTable&) = delete;

  // The buffer of that number, or none.
  TBuffer* Find(std::int32_t number) const {
    if (fCount == 0) return nullptr;
    for (std::size_t i = Home(number);; i = (i + 1) & fMask) {
      const TSlot& slot = fSlots[i];
      if (!slot.Buffer) return nullptr;
      if (slot.Number == number) return slot.Buffer;
    }
  }
  // Takes the buffer under its BufferNumber() and answers it; none, with the
  // buffer deleted and the table unchanged, when that number is held already.
  TBuffer* Insert(std::unique_ptr<TBuffer> buffer);
  // Gives back the buffer of that number, out of the table; none when absent.
  std::unique_ptr<TBuffer> Take(std::int32_t number);
  // Deletes every buffer.
  void Clear();
  std::size_t Size() const { return fCount; }

private:
  struct TSlot {
    std::int32_t Number = 0;
    TBuffer* Buffer = nullptr;  // owned; none marks a free slot
  };

  std::size_t Home(std::int32_t number) const {
    // Fibonacci hashing: neighbouring numbers spread, strides do not collide.
    return static_cast<std::size_t>((static_cast<std::uint32_t>(number) * 0x9E3779B9u) >> fShift) & fMask;
  }
  void Rehash(std::size_t slots);

  std::vector<TSlot> fSlots;
  std::size_t fMask = 0;
  unsigned fShift = 32;
  std::size_t fCount = 0;
};
