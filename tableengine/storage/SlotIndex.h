#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// The numbers of a list's entries by a key the entries hold: an
// open-addressing table of numbers + 1 (0: free) with linear probing, at
// most half full. The caller hashes (well mixed in the high bits) and
// compares, so that no key is stored twice.
class TSlotIndex {
public:
  static constexpr std::size_t kNone = ~std::size_t(0);

  bool Empty() const { return fSlots.empty(); }
  // Forgets every number; the table is made again on the next Add.
  void Clear() { fSlots.clear(); }

  // The number of the entry with that hash for which is(number) holds, or kNone.
  template <class TIs>
  std::size_t Find(std::uint64_t hash, TIs&& is) const {
    if (fSlots.empty()) return kNone;
    const std::size_t mask = fSlots.size() - 1;
    for (std::size_t i = Home(hash);; i = (i + 1) & mask) {
      const std::uint32_t n = fSlots[i];
      if (n == 0) return kNone;
      if (is(std::size_t(n - 1))) return n - 1;
    }
  }
  // Enters entry count - 1 of count entries; when the table grows, all of
  // them (numbers 0 to count - 1) are entered again under hashOf(number),
  // which may enter an entry never added: Find tells them apart by is.
  template <class THashOf>
  void Add(std::size_t count, THashOf&& hashOf) {
    if (2 * count > fSlots.size()) {
      const std::size_t slots = std::bit_ceil(std::max<std::size_t>(4 * count, 16));
      fSlots.assign(slots, 0);
      fShift = 64 - static_cast<unsigned>(std::countr_zero(slots));
      for (std::size_t n = 0; n < count; ++n) Place(hashOf(n), n);
      return;
    }
    Place(hashOf(count - 1), count - 1);
  }

private:
  std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> fShift); }
  void Place(std::uint64_t hash, std::size_t n) {
    const std::size_t mask = fSlots.size() - 1;
    std::size_t i = Home(hash);
    while (fSlots[i] != 0) i = (i + 1) & mask;
    fSlots[i] = static_cast<std::uint32_t>(n + 1);
  }

  std::vector<std::uint32_t> fSlots;
  unsigned fShift = 64;
};
