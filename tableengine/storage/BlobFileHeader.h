#pragma once

#include <array>
#include <cstdint>

// The 512-byte header of a BLOB file, byte for byte as stored at offset 0,
// with typed access to its fields.
class TBlobFileHeader {
public:
  static constexpr std::size_t kSize = 512;
  static constexpr std::uint8_t kFormatVersion = 6;
  static constexpr std::size_t kDigestSize = 16;

  enum : std::size_t {
    kOfsChangeCounter = 0,
    kOfsFormatVersion = 8,
    kOfsSignatureDigest = 9,
    kOfsFirstFreeBlock = 25,
    kOfsNextBlock = 29,
    kOfsModifiedMark = 33,
  };

  // A header with every byte zero.
  TBlobFileHeader() { Clear(); }

  void Clear() { fBytes.fill(0); }
  const std::uint8_t* Bytes() const { return fBytes.data(); }
  std::uint8_t* Bytes() { return fBytes.data(); }

  std::uint32_t ChangeCounter() const;
  void SetChangeCounter(std::uint32_t value);
  std::uint8_t FormatVersion() const { return fBytes[kOfsFormatVersion]; }
  void SetFormatVersion(std::uint8_t version) { fBytes[kOfsFormatVersion] = version; }
  const std::uint8_t* SignatureDigest() const { return &fBytes[kOfsSignatureDigest]; }
  void SetSignatureDigest(const std::uint8_t* digest);
  // Head of the free-block chain; 0 = none.
  std::int32_t FirstFreeBlock() const;
  void SetFirstFreeBlock(std::int32_t block);
  // Block count + 1.
  std::int32_t NextBlock() const;
  void SetNextBlock(std::int32_t block);
  std::uint8_t ModifiedMark() const { return fBytes[kOfsModifiedMark]; }
  void SetModifiedMark(std::uint8_t mark) { fBytes[kOfsModifiedMark] = mark; }

private:
  std::array<std::uint8_t, kSize> fBytes;
};
