#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/storage/FieldDescriptor.h"

class TDataEngine;
class TEngineFile;

// Reads the files of a table written in one of the format versions 0 to 5:
// the data header, field descriptors and records, the index definitions
// with the full-text parameters, and BLOB values. Encrypted tables are
// descrambled as read. Sizes and counts from the files are checked against
// the files before they size anything; reads falling short raise 9217.
class TLegacyTable {
public:
  static constexpr std::size_t kHeaderSize = 127;
  static constexpr std::uint8_t kCurrentVersion = 6;
  // Seeds of the legacy scrambler: texts (description, password) and contents.
  static constexpr std::uint8_t kTextSeedHigh = 0x5A;
  static constexpr std::uint8_t kTextSeedLow = 0xA7;
  static constexpr std::uint8_t kContentSeedHigh = 0xC3;
  static constexpr std::uint8_t kContentSeedLow = 0x3C;

  struct TField {
    TFieldDescriptor Field;        // as the version-6 table gets it (no offset yet)
    std::uint16_t OldOffset = 0;   // of the has-value byte (the value for auto-increment)
    std::uint16_t OldValueSize = 0;
    std::uint8_t BcdDecimals = 0;
  };
  struct TIndex {
    std::string Name;
    bool Descending = false;
    bool CaseInsensitive = false;
    bool Unique = false;
    std::uint8_t Compression = 0;
    std::vector<std::int16_t> Fields;  // old field numbers
  };

  // Opens the data file (11010 when it is missing) and reads its header.
  TLegacyTable(TDataEngine& engine, const std::string& dataFile, const std::string& indexFile,
               const std::string& blobFile, bool inMemory);
  ~TLegacyTable();
  TLegacyTable(const TLegacyTable&) = delete;
  TLegacyTable& operator=(const TLegacyTable&) = delete;

  // The scrambler, its own inverse: each byte XORed with the high and the
  // low byte of a 16-bit value that starts at the seeds, the low byte rising
  // and the high byte falling after each byte. A length whose low 16 bits
  // are 0 leaves the buffer as it is.
  static void Scramble(std::uint8_t* buffer, std::size_t length, std::uint8_t high, std::uint8_t low);
  // The name of a format version ("1.00" .. "4.00"), empty for other bytes.
  static std::string VersionName(std::uint8_t version);

  std::uint8_t Version() const { return fHeader[8]; }
  std::uint32_t ChangeCounter() const;
  std::uint32_t BlobBlockSize() const;
  std::uint32_t NextPhysicalRecord() const;
  std::uint32_t LastRecordID() const;
  std::uint16_t RecordLength() const;
  std::uint16_t FieldCount() const;
  std::uint16_t BlobFieldCount() const;
  double LastUpdate() const;
  bool Encrypted() const { return fHeader[86] != 0; }
  std::string Description() const;
  std::string Password() const;
  std::uint32_t Locale() const;
  std::uint16_t UserMajorVersion() const;
  std::uint16_t UserMinorVersion() const;
  // Versions 4 and 5 keep it; older ones stamp every BLOB field of every slot.
  std::uint32_t LastBlobStamp() const;

  // The field descriptors (9217 for a file too short to hold them).
  const std::vector<TField>& Fields();
  // Physical record n (1-based) into record (resized), descrambled.
  void ReadRecord(std::uint32_t n, std::vector<std::uint8_t>& record);

  bool HasIndexFile() const { return fIndex != nullptr; }
  // The index descriptors (primary first), the full-text field numbers, the
  // no-primary mark and the full-text parameter stream (the data parts of
  // its pages in chain order; empty without parameters).
  void ReadIndexes(std::vector<TIndex>& indexes, std::vector<std::int16_t>& textFields, bool& noPrimary,
                   std::vector<std::vector<std::uint8_t>>& parameterPages);

  bool HasBlobFile() const { return fBlob != nullptr; }
  std::uint32_t BlobBlockCount();
  // The value a record's BLOB reference (as stored in the old record) names;
  // false when the chain is broken (value cleared).
  bool ReadBlob(std::uint32_t reference, std::vector<std::uint8_t>& value);

private:
  void ReadAt(TEngineFile& file, std::int64_t offset, std::uint8_t* target, std::size_t count);
  void Descramble(std::uint8_t* buffer, std::size_t length) const;
  std::int64_t FieldAreaSize() const;

  TDataEngine& fEngine;  // the cursor's, which opens the files and raises the errors
  std::unique_ptr<TEngineFile> fData;
  std::unique_ptr<TEngineFile> fIndex;
  std::unique_ptr<TEngineFile> fBlob;
  std::uint8_t fHeader[kHeaderSize] = {};
  std::vector<TField> fFields;
  bool fFieldsRead = false;
};
