#pragma once

#include <array>
#include <cstdint>
#include <string>

// One 768-byte index descriptor slot of an index file, byte for byte as
// stored, with typed access to its fields. It also serves as the definition
// the cursor hands in when it defines an index.
class TIndexDescriptor {
public:
  static constexpr std::size_t kSize = 768;
  static constexpr std::size_t kMaxNameLength = 60;
  static constexpr int kMaxFieldCount = 128;
  static constexpr std::uint16_t kTextIndexKeySize = 68;
  static constexpr std::uint16_t kDefaultPrimaryKeySize = 5;

  enum : std::size_t {
    kOfsName = 0,
    kOfsKeySize = 61,
    kOfsAnyDescending = 126,
    kOfsCaseInsensitive = 127,
    kOfsUnique = 128,
    kOfsCompression = 129,
    kOfsFieldCount = 130,
    kOfsDescending = 131,
    kOfsKeyFields = 259,
    kOfsTextIndexMark = 515,
    kOfsRemovalMark = 517,
  };

  // A descriptor with every byte zero.
  TIndexDescriptor() { Clear(); }

  void Clear() { fBytes.fill(0); }
  const std::uint8_t* Bytes() const { return fBytes.data(); }
  std::uint8_t* Bytes() { return fBytes.data(); }

  std::string Name() const;
  void SetName(const std::string& name);  // cut to 60 characters
  std::uint16_t KeySize() const;
  void SetKeySize(std::uint16_t size);
  bool AnyDescending() const { return fBytes[kOfsAnyDescending] != 0; }
  void SetAnyDescending(bool on) { fBytes[kOfsAnyDescending] = on ? 1 : 0; }
  bool CaseInsensitive() const { return fBytes[kOfsCaseInsensitive] != 0; }
  void SetCaseInsensitive(bool on) { fBytes[kOfsCaseInsensitive] = on ? 1 : 0; }
  bool Unique() const { return fBytes[kOfsUnique] != 0; }
  void SetUnique(bool on) { fBytes[kOfsUnique] = on ? 1 : 0; }
  // Key compression of leaf pages: 0 none, 1 duplicate-byte, 2 trailing-byte, 3 full.
  std::uint8_t Compression() const { return fBytes[kOfsCompression]; }
  void SetCompression(std::uint8_t mode) { fBytes[kOfsCompression] = mode; }
  std::uint8_t FieldCount() const { return fBytes[kOfsFieldCount]; }
  void SetFieldCount(std::uint8_t count) { fBytes[kOfsFieldCount] = count; }
  // Key field k (1-based, 1 to 128): its field number (-1 RecordID,
  // -2 RecordHash, 0 after the last) and its descending flag.
  std::int16_t KeyField(int k) const;
  void SetKeyField(int k, std::int16_t number);
  bool Descending(int k) const { return fBytes[kOfsDescending + static_cast<std::size_t>(k - 1)] != 0; }
  void SetDescending(int k, bool on) { fBytes[kOfsDescending + static_cast<std::size_t>(k - 1)] = on ? 1 : 0; }
  bool TextIndexMark() const { return fBytes[kOfsTextIndexMark] != 0; }
  void SetTextIndexMark(bool on) { fBytes[kOfsTextIndexMark] = on ? 1 : 0; }
  bool RemovalMark() const { return fBytes[kOfsRemovalMark] != 0; }
  void SetRemovalMark(bool on) { fBytes[kOfsRemovalMark] = on ? 1 : 0; }

  // Makes this the default primary index: unique on RecordID, key size 5.
  void MakeDefaultPrimary();
  // Makes this the text-index slot: "Sys Text", key size 68, full compression.
  void MakeTextIndex();

private:
  std::array<std::uint8_t, kSize> fBytes;
};
