// Index keys: the description of an index, building and comparing keys, and
// choosing the active index.

#include <cstring>

#include "tableengine/cursor/CursorRestart.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/KeyBytes.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineText.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/IndexKeys.h"
#include "tableengine/storage/OSLocale.h"

// Turns an index slot's stored descriptor into a TIndexInfo, builds and compares keys by it, and
// switches the cursor between indexes. BuildKey lays the fields out in the order CompareKeys walks
// them, each as one status byte and KeyFieldWidth value bytes, so the two must change together.
// SetActiveIndex replaces fActive and clears the range but does not look for the record;
// SwitchIndex and SetIndexName follow it with Reposition. Those moves run inside Restarting
// because page and record reads may throw TCursorRestart.
TIndexInfo TDataCursor::LoadIndexInfo(std::uint8_t slot) const {
  TIndexInfo info;
  info.Slot = slot;
  info.Locale = fLocale;
  if (slot == kPhysicalOrder || slot == kNoIndexSelected) return info;
  const TIndexDescriptor& descriptor = IndexFile().GetIndexDescriptor(slot);
  info.Name = descriptor.Name();
  info.KeyLength = descriptor.KeySize();
  info.AnyDescending = descriptor.AnyDescending();
  info.CaseInsensitive = descriptor.CaseInsensitive();
  info.Unique = descriptor.Unique();
  info.Compression = descriptor.Compression();
  info.Uncounted = descriptor.TextIndexMark();
  int count = 0;
  // The descriptor numbers key fields from 1, the arrays here from 0. A zero number ends the list
  // early, so count, not the descriptor's FieldCount, is what the info records.
  for (int k = 1; k <= TIndexInfo::kMaxKeyFields && count < descriptor.FieldCount(); ++k) {
    const std::int16_t number = descriptor.KeyField(k);
    if (number == 0) break;
    const TFieldDescriptor* field = DataFile().FindFieldByNumber(number);
    if (!field) RaiseError(8965);
    info.FieldNumbers[static_cast<std::size_t>(count)] = number;
    info.Descending[static_cast<std::size_t>(count)] = descriptor.Descending(k);
    // The pointer is borrowed from the data file, so the info is good only as long as that
    // descriptor; LoadKeptIndexInfo watches the field generation for this.
    info.Fields[static_cast<std::size_t>(count)] = field;
    ++count;
  }
  info.FieldCount = static_cast<std::uint8_t>(count);
  // Bytewise lets CompareKeys compare whole keys in one go. A descending field or a string under a
  // nonzero locale rules it out, and so does the text index slot, which has its own layout.
  info.Bytewise = slot != kTextIndexSlot;
  for (int k = 0; k < count; ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (info.Descending[at] || (info.Locale != 0 && info.Fields[at]->DataType() == dtString && info.FieldNumbers[at] > 0))
      info.Bytewise = false;
  }
  return info;
}

std::shared_ptr<const TIndexInfo> TDataCursor::CachedIndexInfo(std::uint8_t slot) const {
  KeptIndexInfo(slot);
  return fIndexInfos[slot];
}

// Makes descriptions on demand and keeps them by slot. All are dropped when the index generation,
// the field generation or the locale changes, since field pointers and Bytewise depend on them.
// Growing the list leaves a returned reference good, because entries are held by pointer.
const TIndexInfo& TDataCursor::LoadKeptIndexInfo(std::uint8_t slot) const {
  const std::uint64_t indexGeneration = IndexFile().DescriptorGeneration();
  const std::uint64_t fieldGeneration = DataFile().DescriptorGeneration();
  if (fIndexInfosIndexGeneration != indexGeneration || fIndexInfosFieldGeneration != fieldGeneration ||
      fIndexInfosLocale != fLocale) {
    fIndexInfos.clear();
    fIndexInfosIndexGeneration = indexGeneration;
    fIndexInfosFieldGeneration = fieldGeneration;
    fIndexInfosLocale = fLocale;
  }
  if (fIndexInfos.size() <= slot) fIndexInfos.resize(static_cast<std::size_t>(slot) + 1);
  std::shared_ptr<const TIndexInfo>& kept = fIndexInfos[slot];
  if (!kept) kept = std::make_shared<const TIndexInfo>(LoadIndexInfo(slot));
  return *kept;
}

// Writes index.KeyLength bytes. With field widths 4 and 10 the status bytes lie at 0 and 5, and
// the fields end at 16. A null has status 0 and zero value bytes, so it sorts below every value of
// an ascending field.
void TDataCursor::BuildKey(const TIndexInfo& index, const std::uint8_t* record, std::uint8_t* key) const {
  std::memset(key, 0, index.KeyLength);
  std::size_t position = 0;
  for (int k = 0; k < index.FieldCount; ++k) {
    const TFieldDescriptor& field = *index.Fields[static_cast<std::size_t>(k)];
    const int width = KeyFieldWidth(field);
    const std::int16_t number = index.FieldNumbers[static_cast<std::size_t>(k)];
    // A field with a negative number has no null flag in the record: its value starts at the
    // offset itself, an ordinary field's one byte later.
    const bool pseudo = number < 0;
    const bool hasValue = pseudo || record[field.Offset()] != 0;
    key[position] = hasValue ? 1 : 0;
    if (hasValue) {
      const std::uint8_t* value = pseudo ? record + field.Offset() : record + field.Offset() + 1;
      if (number == -1)
        EncodeInt32Key(static_cast<std::int32_t>(ReadUInt32LE(value)), key + position + 1);
      else if (number == -2)
        std::memcpy(key + position + 1, value, 16);
      else
        EncodeKeyValue(field, value, index.CaseInsensitive, index.Locale, key + position + 1);
    }
    // A null field takes its full width too, so later fields keep their offsets.
    position += static_cast<std::size_t>(width) + 1;
  }
  // The four record bytes at offset 5 keep entries with equal field values apart and ordered;
  // FindRecordByKeyValues leaves them out of its comparison.
  if (!index.Unique && position + 4 <= index.KeyLength)
    EncodeInt32Key(static_cast<std::int32_t>(ReadUInt32LE(record + 5)), key + position);
}

void TDataCursor::BuildKey(const std::uint8_t* record, std::uint8_t* key) const { BuildKey(fActive, record, key); }

// A length below the key's compares that prefix alone, as partial searches need.
int TDataCursor::CompareKeys(const TIndexInfo& index, const std::uint8_t* left, const std::uint8_t* right,
                             std::uint16_t length) const {
  if (index.Slot == kTextIndexSlot) {
    int result = CompareKeyBytes(left, right, std::min<std::size_t>(3, length), false);
    if (result != 0 || length <= 3) return result;
    // One byte longer than the 61 copied, so a zero ends the string.
    char a[62] = {};
    char b[62] = {};
    std::memcpy(a, left + 3, 61);
    std::memcpy(b, right + 3, 61);
    result = CompareLocaleStrings(index.Locale, a, b, 61, false);
    if (result != 0 || length <= 64) return result;
    return CompareKeyBytes(left + 64, right + 64, std::min<std::size_t>(4, length - 64u), false);
  }
  if (index.Bytewise) return CompareKeyBytewise(left, right, length);
  std::size_t position = 0;
  for (int k = 0; k < index.FieldCount && position < length; ++k) {
    const TFieldDescriptor& field = *index.Fields[static_cast<std::size_t>(k)];
    const bool descending = index.Descending[static_cast<std::size_t>(k)];
    const std::size_t width = static_cast<std::size_t>(KeyFieldWidth(field));
    int result;
    if (index.Locale != 0 && field.DataType() == dtString && index.FieldNumbers[static_cast<std::size_t>(k)] > 0) {
      // The status byte decides first, so a null is never taken for an empty string by the locale
      // comparison.
      result = CompareKeyBytes(left + position, right + position, 1, descending);
      if (result != 0) return result;
      // With width 20, position 0 and length 8, seven value bytes remain after the status byte.
      const std::size_t m = std::min(width, length - position - 1);
      std::string a(reinterpret_cast<const char*>(left + position + 1), m);
      std::string b(reinterpret_cast<const char*>(right + position + 1), m);
      result = CompareLocaleStrings(index.Locale, a.c_str(), b.c_str(), m, false);
      if (descending) result = -result;
      position += m + 1;
    } else {
      const std::size_t m = std::min(width + 1, length - position);
      result = CompareKeyBytes(left + position, right + position, m, descending);
      position += m;
    }
    if (result != 0) return result;
  }
  // Bytes behind the last field compare ascending, whatever the direction of the fields.
  if (position < length) return CompareKeyBytes(left + position, right + position, length - position, false);
  return 0;
}

int TDataCursor::CompareKeys(const std::uint8_t* left, const std::uint8_t* right, std::uint16_t length) const {
  return CompareKeys(fActive, left, right, length);
}

bool TDataCursor::CurrentRecordMatchesKey(const std::uint8_t* key, std::uint16_t length) const {
  std::uint8_t own[TIndexInfo::kMaxKeyLength];
  BuildKey(fActive, fCurrent.data(), own);
  return CompareKeys(fActive, own, key, length) == 0;
}

void TDataCursor::SetActiveIndex(std::uint8_t number) {
  if (number == fActive.Slot) return;
  // The cursor keeps its entry in the index it leaves.
  if (fEntryPending) Restarting([&] {
      FindPendingEntry();
      return 0;
    });
  ClearRange();
  fActive = LoadIndexInfo(number);
}

void TDataCursor::SwitchIndex(std::uint8_t number) {
  if (number == fActive.Slot) return;
  if (number != kPhysicalOrder && number != 0 &&
      (number > GetSecondaryIndexCount() || number == kNoIndexSelected))
    RaiseError(10022, {}, std::to_string(number));
  // The reposition seeks the current record's key: the old entry is not needed.
  fEntryPending = false;
  // If the block runs again, SetActiveIndex finds the slot already active and returns at once, so
  // just the search is repeated.
  Restarting([&] {
    SetActiveIndex(number);
    Reposition();
    return 0;
  });
}

void TDataCursor::SetIndexName(const std::string& name) {
  if (fActive.Slot != kPhysicalOrder && SameTextAscii(fActive.Name, name)) return;
  for (int slot = 0; slot <= GetSecondaryIndexCount(); ++slot) {
    if (SameTextAscii(IndexFile().GetIndexDescriptor(slot).Name(), TrimText(name))) {
      const auto number = static_cast<std::uint8_t>(slot);
      fEntryPending = false;
      Restarting([&] {
        SetActiveIndex(number);
        Reposition();
        return 0;
      });
      return;
    }
  }
  RaiseError(10022, {}, name);
}

std::uint16_t TDataCursor::GetBookmarkSize() const {
  return fActive.Slot == kPhysicalOrder ? 4 : fActive.KeyLength;
}

bool TDataCursor::IsUniqueIndex(int slot) const { return IndexFile().GetIndexDescriptor(slot).Unique(); }

bool TDataCursor::HasRecordIDPrimaryIndex() const { return IndexFile().IsDefaultPrimaryIndex(); }

int TDataCursor::GetSecondaryIndexCount() const { return IndexFile().GetSecondaryIndexCount(); }

void TDataCursor::SetSecondaryIndexCount(int count) { IndexFile().SetSecondaryIndexCount(count); }

void TDataCursor::UpdateIndexNameAndFields(int slot, const TIndexDescriptor& descriptor) {
  IndexFile().UpdateIndexDescriptor(slot, descriptor);
  // fActive is a copy and would keep the old fields and key length.
  if (slot == fActive.Slot) fActive = LoadIndexInfo(fActive.Slot);
}

bool TDataCursor::IndexNameExists(const std::string& name) const { return IndexFile().IndexNameExists(name); }

const TIndexDescriptor& TDataCursor::GetIndexDescriptor(int slot) const {
  return IndexFile().GetIndexDescriptor(slot);
}
