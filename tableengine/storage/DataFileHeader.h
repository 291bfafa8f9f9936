#pragma once

#include <cstdint>
#include <string>

#include "tableengine/storage/EngineDateTime.h"
#include "tableengine/storage/TableFileHeader.h"

// The 512-byte header of a data file, byte for byte as stored at offset 0,
// with typed access to its fields. The header is never encrypted.
class TDataFileHeader : public TTableFileHeader {
public:
  static constexpr std::size_t kMaxDescriptionLength = 100;
  // The stored last-update value is the day-number date-time minus this.
  static constexpr double kLastUpdateBias = kDayNumberOfDateTimeZero;

  enum : std::size_t {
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
    // 1 while an exclusive user writes the table's files outside the
    // journal; 0 in every table closed cleanly and in older tables.
    kOfsUnsettled = 198,
  };

  // A header with every byte zero.
  TDataFileHeader() : TTableFileHeader(kOfsModifiedMark) {}

  // Head of the deleted-record chain; 0 when no record is deleted.
  std::uint32_t FirstDeletedRecord() const { return UInt32At(kOfsFirstDeleted); }
  void SetFirstDeletedRecord(std::uint32_t record) { SetUInt32At(kOfsFirstDeleted, record); }
  // Physical record count + 1.
  std::int32_t NextPhysicalRecord() const { return Int32At(kOfsNextPhysical); }
  void SetNextPhysicalRecord(std::int32_t record) { SetInt32At(kOfsNextPhysical, record); }
  std::uint32_t LastRecordID() const { return UInt32At(kOfsLastRecordID); }
  void SetLastRecordID(std::uint32_t id) { SetUInt32At(kOfsLastRecordID, id); }
  std::uint32_t LastAutoInc() const { return UInt32At(kOfsLastAutoInc); }
  void SetLastAutoInc(std::uint32_t value) { SetUInt32At(kOfsLastAutoInc, value); }
  // Number of records that are not deleted.
  std::int32_t RecordCount() const { return Int32At(kOfsRecordCount); }
  void SetRecordCount(std::int32_t count) { SetInt32At(kOfsRecordCount, count); }
  std::uint16_t RecordLength() const { return UInt16At(kOfsRecordLength); }
  void SetRecordLength(std::uint16_t length) { SetUInt16At(kOfsRecordLength, length); }
  std::uint16_t FieldCount() const { return UInt16At(kOfsFieldCount); }
  void SetFieldCount(std::uint16_t count) { SetUInt16At(kOfsFieldCount, count); }
  std::uint16_t BlobFieldCount() const { return UInt16At(kOfsBlobFieldCount); }
  void SetBlobFieldCount(std::uint16_t count) { SetUInt16At(kOfsBlobFieldCount, count); }
  std::uint32_t BlobBlockSize() const { return UInt32At(kOfsBlobBlockSize); }
  void SetBlobBlockSize(std::uint32_t size) { SetUInt32At(kOfsBlobBlockSize, size); }
  std::uint32_t BlobStamp() const { return UInt32At(kOfsBlobStamp); }
  void SetBlobStamp(std::uint32_t stamp) { SetUInt32At(kOfsBlobStamp, stamp); }
  std::uint32_t IndexPageSize() const { return UInt32At(kOfsIndexPageSize); }
  void SetIndexPageSize(std::uint32_t size) { SetUInt32At(kOfsIndexPageSize, size); }
  // Last update as a date-time value (days since 1899-12-30); the stored
  // field holds it minus 693594.
  double LastUpdate() const;
  void SetLastUpdate(double dateTime);
  std::string Description() const;
  void SetDescription(const std::string& text);  // cut to 100 characters
  bool Encrypted() const { return *At(kOfsEncrypted) != 0; }
  void SetEncrypted(bool encrypted) { *At(kOfsEncrypted) = encrypted ? 1 : 0; }
  const std::uint8_t* PasswordCheckValue() const { return At(kOfsPasswordCheck); }
  void SetPasswordCheckValue(const std::uint8_t* value);
  std::uint32_t Locale() const { return UInt32At(kOfsLocale); }
  void SetLocale(std::uint32_t locale) { SetUInt32At(kOfsLocale, locale); }
  std::uint16_t UserMajorVersion() const { return UInt16At(kOfsUserMajor); }
  void SetUserMajorVersion(std::uint16_t version) { SetUInt16At(kOfsUserMajor, version); }
  std::uint16_t UserMinorVersion() const { return UInt16At(kOfsUserMinor); }
  void SetUserMinorVersion(std::uint16_t version) { SetUInt16At(kOfsUserMinor, version); }
  bool Unsettled() const { return *At(kOfsUnsettled) != 0; }
  void SetUnsettled(bool unsettled) { *At(kOfsUnsettled) = unsettled ? 1 : 0; }
};
