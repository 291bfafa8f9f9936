/*
 * Keeps one bit per record in 32-bit words and searches, counts and combines them a word at a
 * time. SetCount fixes how many words are in use, and the other methods work within that. Counting
 * and searching trust the bits past the count to be 0, so each operation that could set them masks
 * the last word. Storage may be longer than the words in use, because a smaller count other than 0
 * keeps it.
 */
#include "tableengine/storage/RecordsBitmap.h"

#include <bit>

void TRecordsBitmap::SetCapacity(std::uint32_t bytes) {
  if (bytes == 0) {
    fWords.clear();
    fWords.shrink_to_fit();
    return;
  }
  // Widened before 3 is added, so that the sum cannot wrap; 5 bytes make 2 words.
  std::size_t words = (std::size_t(bytes) + 3) / 4;
  if (words > fWords.size()) fWords.resize(words, 0);
}

void TRecordsBitmap::SetCount(std::uint32_t n) {
  if (n == fCount) return;
  // The clearing must come before the fields below change, because FindPrior starts no higher than
  // fRoundedCount. Bits left set would come back when the count grows over the kept storage.
  std::uint32_t oldCount = fCount;
  if (n < oldCount) {
    // Clears the bits of records n + 1 .. old count.
    std::uint32_t record = oldCount + 1;
    while (FindPrior(record, 1) && record > n) ClearBit(record);
  }
  fCount = n;
  // For 40 records: 8 tail bits, a rounded count of 64, 2 words and 8 bytes.
  fTailBits = n % 32;
  fRoundedCount = fTailBits == 0 ? n : (n / 32) * 32 + 32;
  fWordCount = fRoundedCount / 32;
  if (n == 0)
    SetCapacity(0);
  else
    SetCapacity(fRoundedCount / 8);
}

std::uint32_t TRecordsBitmap::CountSet() const {
  std::uint32_t total = 0;
  for (std::uint32_t i = 0; i < fWordCount; ++i) {
    std::uint32_t word = fWords[i];
    if (word == 0) continue;
    total += word == 0xFFFFFFFFu ? 32 : std::uint32_t(std::popcount(word));
  }
  return total;
}

// Whole words are skipped by their number of ones until the k-th lies in the current word. With 3
// and 35 set, n = 1 and k = 2, the first word uses up one and the search goes on at 33 and stops
// at 35.
bool TRecordsBitmap::FindNext(std::uint32_t& n, std::uint32_t k) const {
  if (k == 0 || n >= fCount) return false;
  std::uint32_t record = n + 1;  // the next record to look at
  while (record <= fCount) {
    std::uint32_t wordIndex = (record - 1) / 32, bit = (record - 1) % 32;
    std::uint32_t word = fWords[wordIndex] >> bit;  // the bits from record on
    std::uint32_t available = 32 - bit;
    if (word == 0) {
      record += available;  // a zero run
      continue;
    }
    std::uint32_t ones = std::uint32_t(std::popcount(word));
    if (ones < k) {
      k -= ones;
      record += available;
      continue;
    }
    for (;; ++record, word >>= 1) {
      if ((word & 1u) && --k == 0) {
        if (record > fCount) return false;
        n = record;
        return true;
      }
    }
  }
  return false;
}

bool TRecordsBitmap::FindPrior(std::uint32_t& n, std::uint32_t k) const {
  if (k == 0 || n <= 1) return false;
  std::uint32_t record = n - 1;  // the next record to look at, going down
  // n may lie past the count, so Count() + 1 searches from the last record down.
  if (record > fRoundedCount) record = fRoundedCount;
  while (record >= 1) {
    std::uint32_t wordIndex = (record - 1) / 32, bit = (record - 1) % 32;
    std::uint32_t word = fWords[wordIndex] << (31 - bit);  // the bits up to record, at the top
    std::uint32_t available = bit + 1;
    if (word == 0) {
      // Lands on the last record of the word below, or on 0 from the first word, which ends the
      // loop.
      record -= available;
      continue;
    }
    std::uint32_t ones = std::uint32_t(std::popcount(word));
    if (ones < k) {
      k -= ones;
      record -= available;
      continue;
    }
    for (;; --record, word <<= 1) {
      if ((word & 0x80000000u) && --k == 0) {
        n = record;
        return true;
      }
    }
  }
  return false;
}

void TRecordsBitmap::AndWith(const TRecordsBitmap& other) {
  for (std::uint32_t i = 0; i < fWordCount; ++i) {
    // Words the other bitmap does not have count as 0 and so clear the bits here.
    std::uint32_t theirs = i < other.fWords.size() ? other.fWords[i] : 0;
    if (i + 1 == fWordCount) theirs |= ~TailMask();  // bits past count stay as they are: 0
    fWords[i] &= theirs;
  }
}

void TRecordsBitmap::OrWith(const TRecordsBitmap& other) {
  for (std::uint32_t i = 0; i < fWordCount; ++i) {
    std::uint32_t theirs = i < other.fWords.size() ? other.fWords[i] : 0;
    if (i + 1 == fWordCount) theirs &= TailMask();
    fWords[i] |= theirs;
  }
}

void TRecordsBitmap::Invert() {
  for (std::uint32_t i = 0; i < fWordCount; ++i) fWords[i] = ~fWords[i];
  // Inverting also turned on the bits past the count; with 40 records the mask 0xFF keeps only the
  // low 8 of the last word.
  if (fWordCount) fWords[fWordCount - 1] &= TailMask();
}

void TRecordsBitmap::ClearAll() {
  for (auto& word : fWords) word = 0;
}

void TRecordsBitmap::SetAll() {
  for (std::uint32_t i = 0; i < fWordCount; ++i) fWords[i] = 0xFFFFFFFFu;
  if (fWordCount) fWords[fWordCount - 1] = TailMask();
}

void TRecordsBitmap::Assign(const TRecordsBitmap& other) {
  SetCount(other.fCount);
  std::size_t words = std::min(fWords.size(), other.fWords.size());
  for (std::size_t i = 0; i < words; ++i) fWords[i] = other.fWords[i];
  // This storage may be longer than the other's, so what lies beyond the copied words is cleared.
  for (std::size_t i = words; i < fWords.size(); ++i) fWords[i] = 0;
}
