#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tableengine/storage/EngineDateTime.h"

// The 512-byte header of a data file, byte for byte as stored at offset 0,
// with typed access to its fields. The header is never encrypted.
class TDataFileHeader {
public:
  static constexpr std::size_t kSize = 512;
  static constexpr std::uint8_t kFormatVersion = 6;
  static constexpr std::size_t kDigestSize = 16;
  static constexpr std::size_t kMaxDescriptionLength = 100;
  // The stored last-update value is the day-number date-time minus this.
  static constexpr double kLastUpdateBias = kDayNumberOfDateTimeZero;

  enum : std::size_t {
    kOfsChangeCounter = 0,
    kOfsFormatVersion = 8,
    kOfsSignatureDigest = 9,
    kOfsFirstDeleted = 25,
    kOfsNextPhysical = 29,
    kOfsLastRecordID = 33,
    kOfsLastAutoInc = 37,
    kOfsRecordCount = 41,
    kOfsRecordLength = 45,
    kOfsFieldCount = 47,
    kOfsBlobFieldCount = 49,
    kOfsBlobBlockSize = 51,
    kOfsBlobStamp = 55,
    kOfsIndexPageSize = 59,
    kOfsLastUpdate = 63,
    kOfsDescription = 71,
    kOfsEncrypted = 172,
    kOfsPasswordCheck = 173,
    kOfsLocale = 189,
    kOfsUserMajor = 193,
    kOfsUserMinor = 195,
    kOfsModifiedMark = 197,
  };

  // A header with every byte zero.
  TDataFileHeader() { Clear(); }

  void Clear() { fBytes.fill(0); }
  const std::uint8_t* Bytes() const { return fBytes.data(); }
  std::uint8_t* Bytes() { return fBytes.data(); }

  std::uint32_t ChangeCounter() const;
  void SetChangeCounter(std::uint32_t value);
  std::uint8_t FormatVersion() const { return fBytes[kOfsFormatVersion]; }
  void SetFormatVersion(std::uint8_t version) { fBytes[kOfsFormatVersion] = version; }
  // The 16-byte digest of the engine signature.
  const std::uint8_t* SignatureDigest() const { return &fBytes[kOfsSignatureDigest]; }
  void SetSignatureDigest(const std::uint8_t* digest);
  // Head of the deleted-record chain; 0 when no record is deleted.
  std::uint32_t FirstDeletedRecord() const;
  void SetFirstDeletedRecord(std::uint32_t record);
  // Physical record count + 1.
  std::int32_t NextPhysicalRecord() const;
  void SetNextPhysicalRecord(std::int32_t record);
  std::uint32_t LastRecordID() const;
  void SetLastRecordID(std::uint32_t id);
  std::uint32_t LastAutoInc() const;
  void SetLastAutoInc(std::uint32_t value);
  // Number of records that are not deleted.
  std::int32_t RecordCount() const;
  void SetRecordCount(std::int32_t count);
  std::uint16_t RecordLength() const;
  void SetRecordLength(std::uint16_t length);
  std::uint16_t FieldCount() const;
  void SetFieldCount(std::uint16_t count);
  std::uint16_t BlobFieldCount() const;
  void SetBlobFieldCount(std::uint16_t count);
  std::uint32_t BlobBlockSize() const;
  void SetBlobBlockSize(std::uint32_t size);
  std::uint32_t BlobStamp() const;
  void SetBlobStamp(std::uint32_t stamp);
  std::uint32_t IndexPageSize() const;
  void SetIndexPageSize(std::uint32_t size);
  // Last update as a date-time value (days since 1899-12-30); the stored
  // field holds it minus 693594.
  double LastUpdate() const;
  void SetLastUpdate(double dateTime);
  std::string Description() const;
  void SetDescription(const std::string& text);  // cut to 100 characters
  bool Encrypted() const { return fBytes[kOfsEncrypted] != 0; }
  void SetEncrypted(bool encrypted) { fBytes[kOfsEncrypted] = encrypted ? 1 : 0; }
  const std::uint8_t* PasswordCheckValue() const { return &fBytes[kOfsPasswordCheck]; }
  void SetPasswordCheckValue(const std::uint8_t* value);
  std::uint32_t Locale() const;
  void SetLocale(std::uint32_t locale);
  std::uint16_t UserMajorVersion() const;
  void SetUserMajorVersion(std::uint16_t version);
  std::uint16_t UserMinorVersion() const;
  void SetUserMinorVersion(std::uint16_t version);
  std::uint8_t ModifiedMark() const { return fBytes[kOfsModifiedMark]; }
  void SetModifiedMark(std::uint8_t mark) { fBytes[kOfsModifiedMark] = mark; }

private:
  std::array<std::uint8_t, kSize> fBytes;
};
