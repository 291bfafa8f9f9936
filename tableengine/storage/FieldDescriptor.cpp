#include "tableengine/storage/FieldDescriptor.h"

#include <cstring>

#include "tableengine/storage/ByteOrder.h"

void TFieldDescriptor::LoadFrom(const std::uint8_t* image) { std::memcpy(fBytes.data(), image, kSize); }
void TFieldDescriptor::SaveTo(std::uint8_t* image) const { std::memcpy(image, fBytes.data(), kSize); }

std::uint16_t TFieldDescriptor::FieldNumber() const { return GetUInt16LE(&fBytes[kOfsNumber]); }
void TFieldDescriptor::SetFieldNumber(std::uint16_t number) { PutUInt16LE(&fBytes[kOfsNumber], number); }

std::string TFieldDescriptor::Name() const { return GetShortStringField(&fBytes[kOfsName], kMaxNameLength); }
void TFieldDescriptor::SetName(const std::string& name) {
  PutShortStringField(&fBytes[kOfsName], kMaxNameLength, name);
}
std::string TFieldDescriptor::Description() const {
  return GetShortStringField(&fBytes[kOfsDescription], kMaxTextLength);
}
void TFieldDescriptor::SetDescription(const std::string& text) {
  PutShortStringField(&fBytes[kOfsDescription], kMaxTextLength, text);
}

std::uint16_t TFieldDescriptor::Length() const { return GetUInt16LE(&fBytes[kOfsLength]); }
void TFieldDescriptor::SetLength(std::uint16_t length) { PutUInt16LE(&fBytes[kOfsLength], length); }
std::uint16_t TFieldDescriptor::StoredSize() const { return GetUInt16LE(&fBytes[kOfsStoredSize]); }
void TFieldDescriptor::SetStoredSize(std::uint16_t size) { PutUInt16LE(&fBytes[kOfsStoredSize], size); }
std::uint16_t TFieldDescriptor::Offset() const { return GetUInt16LE(&fBytes[kOfsOffset]); }
void TFieldDescriptor::SetOffset(std::uint16_t offset) { PutUInt16LE(&fBytes[kOfsOffset], offset); }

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

void TFieldDescriptor::ComputeStoredSize() {
  SetStoredSize(StoredSizeOf(DataType(), SubType(), Length()));
  SetValueScale(Scale());
}

std::uint16_t TFieldDescriptor::StoredSizeOf(std::uint8_t type, std::uint8_t subType, std::uint16_t length) {
  switch (type) {
    case 1:  // string; the wide-character subtype takes two bytes a character
      return static_cast<std::uint16_t>(subType == 32 ? 2 * length + 1 : length + 1);
    case 2: case 6: case 10:
      return 4;
    case 3: case 7: case 11: case 18:
      return 8;
    case 4: case 5: case 12:
      return 2;
    case 8:
      return 34;
    case 9: case 15:
      return length;
    default:
      return 0;
  }
}
