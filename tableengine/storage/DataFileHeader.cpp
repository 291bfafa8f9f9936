/*
 * Moves the header fields that are not plain integers in and out of the header's bytes: the last
 * update as a double shifted by kLastUpdateBias, the description as a length-limited short string,
 * the password check value as raw bytes.
 */
#include "tableengine/storage/DataFileHeader.h"

#include <cstring>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ShortString.h"

double TDataFileHeader::LastUpdate() const { return ReadDoubleLE(At(kOfsLastUpdate)) + kLastUpdateBias; }
void TDataFileHeader::SetLastUpdate(double dateTime) { WriteDoubleLE(At(kOfsLastUpdate), dateTime - kLastUpdateBias); }

std::string TDataFileHeader::Description() const {
  return GetShortStringField(At(kOfsDescription), kMaxDescriptionLength);
}
void TDataFileHeader::SetDescription(const std::string& text) {
  PutShortStringField(At(kOfsDescription), kMaxDescriptionLength, text);
}

void TDataFileHeader::SetPasswordCheckValue(const std::uint8_t* value) {
  std::memcpy(At(kOfsPasswordCheck), value, kDigestSize);
}
