#pragma once

#include <array>
#include <cstdint>

class TPage;

// The way from an index's root (level 1) down to a leaf: per level the page
// number, the entry position taken and the page itself while it is pinned.
// A level is read only after its Set: the arrays are left uninitialised, as
// a tree change walks a few levels of the 64 and starts a path per key.
struct TTreePath {
  static constexpr int kMaxLevels = 64;

  void Set(int level, std::uint32_t number, int position, TPage* page) {
    fNumbers[static_cast<std::size_t>(level)] = number;
    fPositions[static_cast<std::size_t>(level)] = position;
    fPages[static_cast<std::size_t>(level)] = page;
  }
  TPage* Page(int level) const { return fPages[static_cast<std::size_t>(level)]; }
  int Position(int level) const { return fPositions[static_cast<std::size_t>(level)]; }
  void SetPosition(int level, int position) { fPositions[static_cast<std::size_t>(level)] = position; }

private:
  std::array<std::uint32_t, kMaxLevels + 1> fNumbers;
  std::array<int, kMaxLevels + 1> fPositions;
  std::array<TPage*, kMaxLevels + 1> fPages;
};

// Where an inserted key ended up: the leaf's page number, the entry's
// position in it and the key's 1-based ordinal in the index (worked out only
// when WantLogical: it sums the subtree counts before the entry taken on
// every inner page). After a split of the leaf the key lies in it or in the
// leaf split off after it, and the pages beside it changed too.
struct TKeyPlace {
  bool WantLogical = true;
  bool Known = false;
  std::uint32_t Leaf = 0;
  int Entry = 0;
  std::int32_t Logical = 0;
  bool Split = false;
  std::uint32_t SplitFrom = 0;  // after a split, the leaf the key's leaf was split from (or the leaf itself)
  int SplitKept = 0;            // the keys left there, before those of the leaf split off
};
