#pragma once

#include <cstdint>
#include <memory>

// A run of consecutive units of a file read with one read for a sweep
// whose wanted units lie close together, so that the units after the one
// asked come from memory. A unit costs a system call when read alone, and a
// larger read costs one call and the copy of its bytes: the window pays
// only where it brings many wanted units (kDenseGap apart on average).
class TSweepWindow {
public:
  TSweepWindow() = default;
  TSweepWindow(const TSweepWindow&) = delete;
  TSweepWindow& operator=(const TSweepWindow&) = delete;

  // Bytes one read of the window brings at most.
  static constexpr std::int64_t kBytes = 128 * 1024;
  // The average distance in bytes between wanted units up to which the
  // window is read: a window then brings a dozen of them or more.
  static constexpr std::int64_t kDenseGap = 10 * 1024;

  // Counts an access to unit number of size bytes and answers whether the
  // accesses of the ascending run it belongs to lie close enough for a
  // window to pay.
  bool NoteAccess(std::int32_t number, std::int64_t size);
  // The image of unit number when the window holds it and was read at the
  // file's change counter stamp; else none.
  const std::uint8_t* Find(std::int32_t number, std::uint32_t stamp) const {
    if (fCount == 0 || stamp != fStamp || number < fFirst || number - fFirst >= fCount) return nullptr;
    return fBlock.get() + static_cast<std::int64_t>(number - fFirst) * fSize;
  }
  // Room for count units of size bytes from unit first; nothing is held
  // until Hold.
  std::uint8_t* Prepare(std::int32_t first, std::int32_t count, std::int64_t size);
  // Holds the units of the prepared run that got bytes brought in full.
  void Hold(std::int64_t got, std::uint32_t stamp);
  // Forgets the bytes held (the file changed, or may have); the memory stays.
  void Drop() { fCount = 0; }
  // Drop, and frees the memory with the run's count.
  void Release();

private:
  std::unique_ptr<std::uint8_t[]> fBlock;
  std::int64_t fBlockSize = 0;
  std::int64_t fSize = 0;   // bytes of a unit held
  std::int32_t fFirst = 0;  // units held: fCount from fFirst
  std::int32_t fCount = 0;
  std::int32_t fPrepared = 0;
  std::uint32_t fStamp = 0;  // the change counter the bytes were read at
  std::int32_t fLast = 0;    // unit of the last access
  std::int32_t fRun = 0;     // accesses of the ascending run, up to kSettle
  std::int64_t fGap = 0;     // average distance of the run's accesses in units, times kScale
  static constexpr std::int32_t kSettle = 16;
  static constexpr std::int64_t kScale = 16;
};
