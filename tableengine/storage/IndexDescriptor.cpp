#include "tableengine/storage/IndexDescriptor.h"

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ShortString.h"

std::string TIndexDescriptor::Name() const { return GetShortStringField(&fBytes[kOfsName], kMaxNameLength); }
void TIndexDescriptor::SetName(const std::string& name) { PutShortStringField(&fBytes[kOfsName], kMaxNameLength, name); }
std::uint16_t TIndexDescriptor::KeySize() const { return ReadUInt16LE(&fBytes[kOfsKeySize]); }
void TIndexDescriptor::SetKeySize(std::uint16_t size) { WriteUInt16LE(&fBytes[kOfsKeySize], size); }

std::int16_t TIndexDescriptor::KeyField(int k) const {
  return static_cast<std::int16_t>(ReadUInt16LE(&fBytes[kOfsKeyFields + 2 * static_cast<std::size_t>(k - 1)]));
}

void TIndexDescriptor::SetKeyField(int k, std::int16_t number) {
  WriteUInt16LE(&fBytes[kOfsKeyFields + 2 * static_cast<std::size_t>(k - 1)], static_cast<std::uint16_t>(number));
}

void TIndexDescriptor::MakeDefaultPrimary() {
  Clear();
  SetKeySize(kDefaultPrimaryKeySize);
  SetUnique(true);
  SetFieldCount(1);
  SetKeyField(1, -1);
}

void TIndexDescriptor::MakeTextIndex() {
  SetName("Sys Text");
  SetKeySize(kTextIndexKeySize);
  SetCompression(3);
  SetTextIndexMark(true);
  SetUnique(false);
}
