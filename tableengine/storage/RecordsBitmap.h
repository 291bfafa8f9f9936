#pragma once

#include <cstdint>
#include <vector>

// One bit per record number (from 1) of a table. Bits past the count are
// always 0. Storage only grows while the object lives, except that a count of
// 0 releases it.
class TRecordsBitmap {
public:
  TRecordsBitmap() = default;

  // Grows the storage to bytes (rounded up to whole words, new bits 0); 0 releases it.
  void SetCapacity(std::uint32_t bytes);
  std::uint32_t Capacity() const { return std::uint32_t(fWords.size() * 4); }
  // Covers n records; bits past a smaller count are cleared.
  void SetCount(std::uint32_t n);
  std::uint32_t Count() const { return fCount; }
  std::uint32_t RoundedCount() const { return fRoundedCount; }
  std::uint32_t TailBits() const { return fTailBits; }
  std::uint32_t WordCount() const { return fWordCount; }

  // Reads, sets or clears the bit of record n (REQUIRES: 1 <= n <= Count()).
  bool GetBit(std::uint32_t n) const { return (fWords[(n - 1) / 32] >> ((n - 1) % 32)) & 1u; }
  void SetBit(std::uint32_t n) { fWords[(n - 1) / 32] |= 1u << ((n - 1) % 32); }
  void ClearBit(std::uint32_t n) { fWords[(n - 1) / 32] &= ~(1u << ((n - 1) % 32)); }
  // Number of set bits.
  std::uint32_t CountSet() const;
  // Finds the k-th set bit after record n (before it for FindPrior) and stores
  // its record number in n; false, leaving n alone, when there is none.
  bool FindNext(std::uint32_t& n, std::uint32_t k) const;
  bool FindPrior(std::uint32_t& n, std::uint32_t k) const;
  // Combines word by word with another bitmap of the same count.
  void AndWith(const TRecordsBitmap& other);
  void OrWith(const TRecordsBitmap& other);
  // Inverts, clears or sets the bits of records 1..Count().
  void Invert();
  void ClearAll();
  void SetAll();
  // Takes the other's count and bits.
  void Assign(const TRecordsBitmap& other);

private:
  std::uint32_t TailMask() const { return fTailBits ? (1u << fTailBits) - 1 : 0xFFFFFFFFu; }

  std::vector<std::uint32_t> fWords;  // bit (n - 1) mod 32 of word (n - 1) div 32 is record n
  std::uint32_t fCount = 0;
  std::uint32_t fRoundedCount = 0;  // count rounded up to a multiple of 32
  std::uint32_t fTailBits = 0;      // count mod 32
  std::uint32_t fWordCount = 0;
};
