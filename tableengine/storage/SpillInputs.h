#pragma once

#include <atomic>
#include <cstdint>

// A cache's spill state (BufferedFile) rests on inputs that change seldom:
// the collector of its file, that collector's limit and the transaction
// state of its table. Every change of one moves this
// process-wide generation, so that a cache learns its state again only after
// it moved.
namespace SpillInputs {

inline std::atomic<std::uint64_t> gGeneration{1};

// Acquire and release pair with the setting's store: a cache that sees the
// new generation also sees the value that moved it.
inline std::uint64_t Generation() { return gGeneration.load(std::memory_order_acquire); }
// After an input changed: the caches learn their spill state anew.
inline void NoteChange() { gGeneration.fetch_add(1, std::memory_order_release); }

}  // namespace SpillInputs

// A byte limit that a spill state is learnt from: set from any thread, each
// change noted.
class TSpillLimitSetting {
public:
  explicit TSpillLimitSetting(std::int64_t value) : fValue(value) {}
  TSpillLimitSetting(const TSpillLimitSetting&) = delete;
  TSpillLimitSetting& operator=(const TSpillLimitSetting&) = delete;
  TSpillLimitSetting& operator=(std::int64_t value) {
    fValue.store(value, std::memory_order_relaxed);
    SpillInputs::NoteChange();
    return *this;
  }
  std::int64_t load(std::memory_order order = std::memory_order_seq_cst) const { return fValue.load(order); }
  operator std::int64_t() const { return load(); }

private:
  std::atomic<std::int64_t> fValue;
};

// A yes-or-no spill input (a table's transaction state): every assignment
// that changes it is noted.
class TSpillFlag {
public:
  explicit TSpillFlag(bool value) : fValue(value) {}
  TSpillFlag(const TSpillFlag&) = delete;
  TSpillFlag& operator=(const TSpillFlag&) = delete;
  TSpillFlag& operator=(bool value) {
    if (value != fValue) {
      fValue = value;
      SpillInputs::NoteChange();
    }
    return *this;
  }
  operator bool() const { return fValue; }

private:
  bool fValue;
};
