#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// The 512-byte header at offset 0 of each of a table's three files, byte for
// byte as stored. All three begin alike: the change counter, the format
// version and the engine's signature digest; each file's own fields follow at
// offsets of its own, read and written through the typed accessors below.
class TTableFileHeader {
public:
  static constexpr std::size_t kSize = 512;
  static constexpr std::uint8_t kFormatVersion = 6;
  static constexpr std::size_t kDigestSize = 16;

  enum : std::size_t {
    kOfsChangeCounter = 0,
    kOfsFormatVersion = 8,
    kOfsSignatureDigest = 9,
  };

  // A copy takes a version of its own (see Version).
  TTableFileHeader(const TTableFileHeader& other) : fBytes(other.fBytes), fOfsModifiedMark(other.fOfsModifiedMark) {}
  TTableFileHeader& operator=(const TTableFileHeader& other) {
    fBytes = other.fBytes;
    fOfsModifiedMark = other.fOfsModifiedMark;
    Touched();
    return *this;
  }

  void Clear() {
    fBytes.fill(0);
    Touched();
  }
  const std::uint8_t* Bytes() const { return fBytes.data(); }
  // Counts as a change of every byte but the change counter (see Version).
  std::uint8_t* Bytes() {
    Touched();
    return fBytes.data();
  }
  // Stands for the bytes but the change counter: no two header states that
  // differ elsewhere ever share a version, in this object or any other of
  // the process. Every way to change a byte but the counter's gives a new
  // one (a non-const Bytes or At counts as a change), so that an image taken
  // at a version is still the header, counter aside, while it lasts.
  std::uint64_t Version() const { return fVersion; }

  std::uint32_t ChangeCounter() const { return UInt32At(kOfsChangeCounter); }
  // Keeps the version: the counter only moves on, and the images kept by
  // version are put back without it.
  void SetChangeCounter(std::uint32_t value);
  // Counts one change: the change counter moves on by one.
  void CountChange() { SetChangeCounter(ChangeCounter() + 1); }
  std::uint8_t FormatVersion() const { return fBytes[kOfsFormatVersion]; }
  void SetFormatVersion(std::uint8_t version) {
    fBytes[kOfsFormatVersion] = version;
    Touched();
  }
  // The 16-byte digest of the engine signature.
  const std::uint8_t* SignatureDigest() const { return &fBytes[kOfsSignatureDigest]; }
  void SetSignatureDigest(const std::uint8_t* digest);
  // 1 in a stored image written while the header was dirty; the files keep 0 in memory.
  std::uint8_t ModifiedMark() const { return fBytes[fOfsModifiedMark]; }
  void SetModifiedMark(std::uint8_t mark) {
    fBytes[fOfsModifiedMark] = mark;
    Touched();
  }
  // The header of a new file: every byte zero but the current format version
  // and the signature digest.
  void StartNew(const std::uint8_t* digest);

protected:
  // A header with every byte zero whose modified mark lies at that offset.
  explicit TTableFileHeader(std::size_t modifiedMarkOffset) : fOfsModifiedMark(modifiedMarkOffset) { Clear(); }

  // Little-endian fields at byte offsets of the header (the getters inline:
  // the caches ask for unit counts on every fetch).
  std::uint16_t UInt16At(std::size_t offset) const {
    return static_cast<std::uint16_t>(fBytes[offset] | (fBytes[offset + 1] << 8));
  }
  void SetUInt16At(std::size_t offset, std::uint16_t value);
  std::uint32_t UInt32At(std::size_t offset) const {
    return std::uint32_t{fBytes[offset]} | (std::uint32_t{fBytes[offset + 1]} << 8) |
           (std::uint32_t{fBytes[offset + 2]} << 16) | (std::uint32_t{fBytes[offset + 3]} << 24);
  }
  void SetUInt32At(std::size_t offset, std::uint32_t value);
  std::int32_t Int32At(std::size_t offset) const { return static_cast<std::int32_t>(UInt32At(offset)); }
  void SetInt32At(std::size_t offset, std::int32_t value) { SetUInt32At(offset, static_cast<std::uint32_t>(value)); }
  const std::uint8_t* At(std::size_t offset) const { return &fBytes[offset]; }
  std::uint8_t* At(std::size_t offset) {
    Touched();
    return &fBytes[offset];
  }

private:
  void Touched() { fVersion = sVersions.fetch_add(1, std::memory_order_relaxed) + 1; }

  static inline std::atomic<std::uint64_t> sVersions{0};

  std::array<std::uint8_t, kSize> fBytes;
  std::size_t fOfsModifiedMark;
  std::uint64_t fVersion = sVersions.fetch_add(1, std::memory_order_relaxed) + 1;
};
