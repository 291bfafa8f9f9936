/*
 * Gives typed access to one fixed-size field descriptor kept as raw bytes. The getters and setters
 * read and write the byte array at the header's offsets, so no decoded copy exists that could
 * drift from the stored form. LoadFrom and SaveTo move the whole image, including bytes that no
 * accessor covers.
 */
#include "tableengine/storage/FieldDescriptor.h"

#include <cstring>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ShortString.h"

// The image must hold at least kSize bytes, as the copy has no length of its own to check.
void TFieldDescriptor::LoadFrom(const std::uint8_t* image) { std::memcpy(fBytes.data(), image, kSize); }
void TFieldDescriptor::SaveTo(std::uint8_t* image) const { std::memcpy(image, fBytes.data(), kSize); }

std::uint16_t TFieldDescriptor::FieldNumber() const { return ReadUInt16LE(&fBytes[kOfsNumber]); }
void TFieldDescriptor::SetFieldNumber(std::uint16_t number) { WriteUInt16LE(&fBytes[kOfsNumber], number); }

std::string TFieldDescriptor::Name() const { return GetShortStringField(&fBytes[kOfsName], kMaxNameLength); }
// The length byte and 60 characters fill bytes 2 to 62, right up to the description at 63, so the
// limit cannot grow without moving offsets.
void TFieldDescriptor::SetName(const std::string& name) {
  PutShortStringField(&fBytes[kOfsName], kMaxNameLength, name);
}
std::string TFieldDescriptor::Description() const {
  return GetShortStringField(&fBytes[kOfsDescription], kMaxTextLength);
}
void TFieldDescriptor::SetDescription(const std::string& text) {
  PutShortStringField(&fBytes[kOfsDescription], kMaxTextLength, text);
}

std::uint16_t TFieldDescriptor::Length() const { return ReadUInt16LE(&fBytes[kOfsLength]); }
void TFieldDescriptor::SetLength(std::uint16_t length) { WriteUInt16LE(&fBytes[kOfsLength], length); }
void TFieldDescriptor::SetStoredSize(std::uint16_t size) { WriteUInt16LE(&fBytes[kOfsStoredSize], size); }
void TFieldDescriptor::SetOffset(std::uint16_t offset) { WriteUInt16LE(&fBytes[kOfsOffset], offset); }

std::string TFieldDescriptor::MinValue() const { return GetShortStringField(&fBytes[kOfsMinimum], kMaxTextLength); }
void TFieldDescriptor::SetMinValue(const std::string& text) {
  PutShortStringField(&fBytes[kOfsMinimum], kMaxTextLength, text);
}
std::string TFieldDescriptor::MaxValue() const { return GetShortStringField(&fBytes[kOfsMaximum], kMaxTextLength); }
void TFieldDescriptor::SetMaxValue(const std::string& text) {
  PutShortStringField(&fBytes[kOfsMaximum], kMaxTextLength, text);
}
std::string TFieldDescriptor::DefaultValue() const {
  return GetShortStringField(&fBytes[kOfsDefault], kMaxTextLength);
}
void TFieldDescriptor::SetDefaultValue(const std::string& text) {
  PutShortStringField(&fBytes[kOfsDefault], kMaxTextLength, text);
}

// Set type, subtype, length and scale first: the results are derived from their current bytes and
// are not refreshed when one of them changes later.
void TFieldDescriptor::ComputeStoredSize() {
  SetStoredSize(static_cast<std::uint16_t>(StoredFieldSize(DataType(), SubType(), Length())));
  SetValueScale(Scale());
}
