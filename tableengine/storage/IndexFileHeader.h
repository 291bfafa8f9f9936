#pragma once

#include <array>
#include <cstdint>

// The 512-byte header of an index file, byte for byte as stored at offset 0,
// with typed access to its fields.
class TIndexFileHeader {
public:
  static constexpr std::size_t kSize = 512;
  static constexpr std::uint8_t kFormatVersion = 6;
  static constexpr std::size_t kDigestSize = 16;
  static constexpr int kSlotCount = 32;
  static constexpr int kTextIndexSlot = 31;
  static constexpr int kMaxSecondaryCount = 30;

  enum : std::size_t {
    kOfsChangeCounter = 0,
    kOfsFormatVersion = 8,
    kOfsSignatureDigest = 9,
    kOfsFirstFreePage = 25,
    kOfsNextPage = 29,
    kOfsSecondaryCount = 33,
    kOfsRootPages = 34,
    kOfsDataPages = 162,
    kOfsModifiedMark = 290,
  };

  // A header with every byte zero.
  TIndexFileHeader() { Clear(); }

  void Clear() { fBytes.fill(0); }
  const std::uint8_t* Bytes() const { return fBytes.data(); }
  std::uint8_t* Bytes() { return fBytes.data(); }

  std::uint32_t ChangeCounter() const;
  void SetChangeCounter(std::uint32_t value);
  std::uint8_t FormatVersion() const { return fBytes[kOfsFormatVersion]; }
  void SetFormatVersion(std::uint8_t version) { fBytes[kOfsFormatVersion] = version; }
  const std::uint8_t* SignatureDigest() const { return &fBytes[kOfsSignatureDigest]; }
  void SetSignatureDigest(const std::uint8_t* digest);
  // Head of the free-page chain; 0 = none.
  std::uint32_t FirstFreePage() const;
  void SetFirstFreePage(std::uint32_t page);
  // Page count + 1.
  std::int32_t NextPage() const;
  void SetNextPage(std::int32_t page);
  std::uint8_t SecondaryCount() const { return fBytes[kOfsSecondaryCount]; }
  void SetSecondaryCount(std::uint8_t count) { fBytes[kOfsSecondaryCount] = count; }
  // Root and data page of slot 0-31.
  std::uint32_t RootPage(int slot) const;
  void SetRootPage(int slot, std::uint32_t page);
  std::uint32_t DataPage(int slot) const;
  void SetDataPage(int slot, std::uint32_t page);
  std::uint8_t ModifiedMark() const { return fBytes[kOfsModifiedMark]; }
  void SetModifiedMark(std::uint8_t mark) { fBytes[kOfsModifiedMark] = mark; }

private:
  std::array<std::uint8_t, kSize> fBytes;
};
