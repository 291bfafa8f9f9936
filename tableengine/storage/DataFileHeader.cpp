#include "tableengine/storage/DataFileHeader.h"

#include <cstring>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ShortString.h"

std::uint32_t TDataFileHeader::ChangeCounter() const { return ReadUInt32LE(&fBytes[kOfsChangeCounter]); }
void TDataFileHeader::SetChangeCounter(std::uint32_t value) { WriteUInt32LE(&fBytes[kOfsChangeCounter], value); }

void TDataFileHeader::SetSignatureDigest(const std::uint8_t* digest) {
  std::memcpy(&fBytes[kOfsSignatureDigest], digest, kDigestSize);
}

std::uint32_t TDataFileHeader::FirstDeletedRecord() const { return ReadUInt32LE(&fBytes[kOfsFirstDeleted]); }
void TDataFileHeader::SetFirstDeletedRecord(std::uint32_t record) { WriteUInt32LE(&fBytes[kOfsFirstDeleted], record); }
std::int32_t TDataFileHeader::NextPhysicalRecord() const { return static_cast<std::int32_t>(ReadUInt32LE(&fBytes[kOfsNextPhysical])); }
void TDataFileHeader::SetNextPhysicalRecord(std::int32_t record) { WriteUInt32LE(&fBytes[kOfsNextPhysical], static_cast<std::uint32_t>(record)); }
std::uint32_t TDataFileHeader::LastRecordID() const { return ReadUInt32LE(&fBytes[kOfsLastRecordID]); }
void TDataFileHeader::SetLastRecordID(std::uint32_t id) { WriteUInt32LE(&fBytes[kOfsLastRecordID], id); }
std::uint32_t TDataFileHeader::LastAutoInc() const { return ReadUInt32LE(&fBytes[kOfsLastAutoInc]); }
void TDataFileHeader::SetLastAutoInc(std::uint32_t value) { WriteUInt32LE(&fBytes[kOfsLastAutoInc], value); }
std::int32_t TDataFileHeader::RecordCount() const { return static_cast<std::int32_t>(ReadUInt32LE(&fBytes[kOfsRecordCount])); }
void TDataFileHeader::SetRecordCount(std::int32_t count) { WriteUInt32LE(&fBytes[kOfsRecordCount], static_cast<std::uint32_t>(count)); }
std::uint16_t TDataFileHeader::RecordLength() const { return ReadUInt16LE(&fBytes[kOfsRecordLength]); }
void TDataFileHeader::SetRecordLength(std::uint16_t length) { WriteUInt16LE(&fBytes[kOfsRecordLength], length); }
std::uint16_t TDataFileHeader::FieldCount() const { return ReadUInt16LE(&fBytes[kOfsFieldCount]); }
void TDataFileHeader::SetFieldCount(std::uint16_t count) { WriteUInt16LE(&fBytes[kOfsFieldCount], count); }
std::uint16_t TDataFileHeader::BlobFieldCount() const { return ReadUInt16LE(&fBytes[kOfsBlobFieldCount]); }
void TDataFileHeader::SetBlobFieldCount(std::uint16_t count) { WriteUInt16LE(&fBytes[kOfsBlobFieldCount], count); }
std::uint32_t TDataFileHeader::BlobBlockSize() const { return ReadUInt32LE(&fBytes[kOfsBlobBlockSize]); }
void TDataFileHeader::SetBlobBlockSize(std::uint32_t size) { WriteUInt32LE(&fBytes[kOfsBlobBlockSize], size); }
std::uint32_t TDataFileHeader::BlobStamp() const { return ReadUInt32LE(&fBytes[kOfsBlobStamp]); }
void TDataFileHeader::SetBlobStamp(std::uint32_t stamp) { WriteUInt32LE(&fBytes[kOfsBlobStamp], stamp); }
std::uint32_t TDataFileHeader::IndexPageSize() const { return ReadUInt32LE(&fBytes[kOfsIndexPageSize]); }
void TDataFileHeader::SetIndexPageSize(std::uint32_t size) { WriteUInt32LE(&fBytes[kOfsIndexPageSize], size); }

double TDataFileHeader::LastUpdate() const { return ReadDoubleLE(&fBytes[kOfsLastUpdate]) + kLastUpdateBias; }
void TDataFileHeader::SetLastUpdate(double dateTime) {
  WriteDoubleLE(&fBytes[kOfsLastUpdate], dateTime - kLastUpdateBias);
}

std::string TDataFileHeader::Description() const {
  return GetShortStringField(&fBytes[kOfsDescription], kMaxDescriptionLength);
}
void TDataFileHeader::SetDescription(const std::string& text) {
  PutShortStringField(&fBytes[kOfsDescription], kMaxDescriptionLength, text);
}

void TDataFileHeader::SetPasswordCheckValue(const std::uint8_t* value) {
  std::memcpy(&fBytes[kOfsPasswordCheck], value, kDigestSize);
}

std::uint32_t TDataFileHeader::Locale() const { return ReadUInt32LE(&fBytes[kOfsLocale]); }
void TDataFileHeader::SetLocale(std::uint32_t locale) { WriteUInt32LE(&fBytes[kOfsLocale], locale); }
std::uint16_t TDataFileHeader::UserMajorVersion() const { return ReadUInt16LE(&fBytes[kOfsUserMajor]); }
void TDataFileHeader::SetUserMajorVersion(std::uint16_t version) { WriteUInt16LE(&fBytes[kOfsUserMajor], version); }
std::uint16_t TDataFileHeader::UserMinorVersion() const { return ReadUInt16LE(&fBytes[kOfsUserMinor]); }
void TDataFileHeader::SetUserMinorVersion(std::uint16_t version) { WriteUInt16LE(&fBytes[kOfsUserMinor], version); }
