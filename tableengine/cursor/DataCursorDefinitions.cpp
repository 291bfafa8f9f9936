// Checks and normalisation of field and index definitions before a table is
// made or restructured, and the comparisons of old and new definitions.

#include <algorithm>
#include <string>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/FieldConstants.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineText.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/IndexKeys.h"

namespace {

constexpr std::uint16_t kRecordIDNumber = 0xFFFF;
constexpr std::uint16_t kRecordHashNumber = 0xFFFE;

std::string CutName(const std::string& name) { return TrimText(name).substr(0, 60); }

bool StartsLikeName(const std::string& name) { return !name.empty() && IsIdentStartChar(name[0]); }

// Bytes one index field adds to a key: its key width and the has-value byte.
int KeyPartSize(std::uint16_t number, const TFieldDescriptor* field) {
  if (number == kRecordIDNumber) return 5;
  if (number == kRecordHashNumber) return 17;
  return KeyFieldWidth(*field) + 1;
}

const TFieldDescriptor* FieldOfNumber(const std::vector<TFieldDescriptor>& fields, std::uint16_t number) {
  for (const TFieldDescriptor& field : fields)
    if (field.FieldNumber() == number) return &field;
  return nullptr;
}

}  // namespace

void TDataCursor::CheckTableDefinition(std::uint32_t locale, bool encrypted, bool computedAllowed,
                                       TIndexDescriptors& indexes, int secondaryCount,
                                       std::vector<TFieldDescriptor>& fields, std::uint32_t blobBlockSize,
                                       std::uint32_t indexPageSize, const std::string& password) {
  if (encrypted) {
    const std::string trimmed = TrimText(password);
    if (trimmed.empty() || trimmed.size() > 128) RaiseError(10015);
  }
  if (locale != 0 && !GetSession()->Engine()->IsValidLocaleId(locale)) RaiseError(15878);
  if (fields.empty() || fields.size() > static_cast<std::size_t>(kMaxFields)) RaiseError(9492);
  if (indexPageSize < 1024 || indexPageSize > 16384 || secondaryCount < 0 || secondaryCount > 30) RaiseError(9487);
  if (blobBlockSize < 64 || blobBlockSize > 65536) RaiseError(9498);
  CheckFieldDefinitions(true, computedAllowed, fields);
  CheckIndexDefinitions(indexPageSize, indexes, secondaryCount, fields);
}

void TDataCursor::CheckFieldDefinitions(bool assignOffsets, bool computedAllowed,
                                        std::vector<TFieldDescriptor>& fields) {
  std::uint32_t offset = 25;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    TFieldDescriptor& field = fields[i];
    field.SetName(CutName(field.Name()));
    const std::string name = field.Name();
    if (!StartsLikeName(name) || SameTextAscii(name, "RecordID") || SameTextAscii(name, "RecordHash"))
      RaiseError(10038, name);
    for (std::size_t j = 0; j < i; ++j)
      if (SameTextAscii(fields[j].Name(), name)) RaiseError(10038, name);
    const std::uint16_t number = field.FieldNumber();
    if (number != kRecordIDNumber && number != kRecordHashNumber)
      for (std::size_t j = 0; j < i; ++j)
        if (fields[j].FieldNumber() == number) RaiseError(10000, name);
    const std::uint8_t type = field.DataType();
    if (type == 0) RaiseError(10000, name);
    if (type == dtString || type == dtBytes || type == dtVarBytes) {
      const int limit = type == dtString && field.SubType() == stWideChar ? kMaxWideStringLength : kMaxStringLength;
      if (field.Length() < 1 || field.Length() > limit) RaiseError(10000, name);
    } else {
      field.SetLength(0);
    }
    if (!ValidateConstantForType(field.MinValue(), type) || !ValidateConstantForType(field.MaxValue(), type) ||
        !ValidateConstantForType(field.DefaultValue(), type))
      RaiseError(10006, name);
    if (field.Compression() > 0 && (type != dtBlob || field.Compression() > 9)) RaiseError(10000, name);
    if (field.Calculated() && !computedAllowed) RaiseError(10000, name);
    if (type != dtBCD) field.SetScale(0);
    field.ComputeStoredSize();
    if (!field.Calculated()) {
      if (assignOffsets) field.SetOffset(static_cast<std::uint16_t>(std::min<std::uint32_t>(offset, 0xFFFF)));
      offset += field.StoredSize() + 1u;
    }
  }
}

void TDataCursor::CheckIndexDefinitions(std::uint32_t indexPageSize, TIndexDescriptors& indexes,
                                        int secondaryCount, const std::vector<TFieldDescriptor>& fields) {
  const int maxKey = std::min<int>(TIndexInfo::kMaxKeyLength, static_cast<int>(indexPageSize - 13) / 3);
  for (int j = 0; j <= secondaryCount; ++j) {
    TIndexDescriptor& index = indexes[static_cast<std::size_t>(j)];
    std::string name;
    if (j == 0) {
      index.SetName("");
      index.SetUnique(true);
      if (index.KeyField(1) == 0) {
        index.MakeDefaultPrimary();
        continue;
      }
    } else {
      index.SetName(CutName(index.Name()));
      name = index.Name();
      if (!StartsLikeName(name)) RaiseError(10022, {}, name);
      for (int k = 1; k < j; ++k)
        if (SameTextAscii(indexes[static_cast<std::size_t>(k)].Name(), name)) RaiseError(10027, {}, name);
    }
    const std::string shown = j == 0 ? std::string("Primary") : name;
    int keyLength = 0;
    int count = 0;
    for (int i = 1; i <= TIndexDescriptor::kMaxFieldCount; ++i) {
      const auto number = static_cast<std::uint16_t>(index.KeyField(i));
      if (number == 0) {
        const bool nextSet = i < TIndexDescriptor::kMaxFieldCount && index.KeyField(i + 1) != 0;
        if (nextSet) RaiseError(10023, "0", shown);
        break;
      }
      const TFieldDescriptor* field = nullptr;
      if (number != kRecordIDNumber && number != kRecordHashNumber) {
        field = FieldOfNumber(fields, number);
        if (!field) RaiseError(10023, std::to_string(number), shown);
        if (field->DataType() == dtBlob) RaiseError(12292, field->Name(), shown);
      }
      keyLength += KeyPartSize(number, field);
      ++count;
    }
    if (keyLength < 1 || keyLength > maxKey) RaiseError(10026, {}, shown);
    if (!index.Unique()) keyLength += 4;
    index.SetFieldCount(static_cast<std::uint8_t>(count));
    index.SetKeySize(static_cast<std::uint16_t>(keyLength));
  }
  TIndexDescriptor& text = indexes[kTextIndexSlot];
  text.SetName("Sys Text");
  text.SetKeySize(TIndexDescriptor::kTextIndexKeySize);
  text.SetCompression(3);
  text.SetTextIndexMark(true);
  int textFields = 0;
  for (int i = 1; i <= TIndexDescriptor::kMaxFieldCount; ++i) {
    const auto number = static_cast<std::uint16_t>(text.KeyField(i));
    if (number == 0) break;
    const TFieldDescriptor* field = FieldOfNumber(fields, number);
    if (!field) RaiseError(10023, std::to_string(number), "Sys Text");
    const bool textual = field->DataType() == dtString || (field->DataType() == dtBlob && field->SubType() == stMemo);
    if (!textual) RaiseError(12292, field->Name(), "Sys Text");
    ++textFields;
  }
  text.SetFieldCount(static_cast<std::uint8_t>(textFields));
}

std::uint32_t TDataCursor::ComputeDefaultIndexPageSize(const std::vector<TFieldDescriptor>& fields,
                                                       const TIndexDescriptors& indexes, int secondaryCount) {
  std::vector<TFieldDescriptor> sized = fields;
  for (TFieldDescriptor& field : sized) field.ComputeStoredSize();
  int largest = 0;
  for (int j = 0; j <= secondaryCount; ++j) {
    const TIndexDescriptor& index = indexes[static_cast<std::size_t>(j)];
    int keyLength = 0;
    if (j == 0 && index.KeyField(1) == 0) {
      keyLength = TIndexDescriptor::kDefaultPrimaryKeySize;
    } else {
      for (int i = 1; i <= TIndexDescriptor::kMaxFieldCount; ++i) {
        const auto number = static_cast<std::uint16_t>(index.KeyField(i));
        if (number == 0) break;
        const TFieldDescriptor* field = FieldOfNumber(sized, number);
        if (number != kRecordIDNumber && number != kRecordHashNumber && !field) continue;
        keyLength += KeyPartSize(number, field);
      }
      if (!index.Unique() && j != 0) keyLength += 4;
    }
    largest = std::max(largest, keyLength);
  }
  if (largest <= 256) return 4096;
  if (largest <= 512) return 8192;
  return 16384;
}

bool TDataCursor::FieldDefinitionChanged(const TFieldDescriptor& existing, const TFieldDescriptor& changed) {
  if (existing.FieldNumber() != changed.FieldNumber() || existing.DataType() != changed.DataType() ||
      existing.StoredSize() != changed.StoredSize() || existing.Scale() != changed.Scale() ||
      existing.Required() != changed.Required() || existing.CharCase() != changed.CharCase() ||
      existing.Compression() != changed.Compression())
    return true;
  if (existing.DataType() == changed.DataType() && changed.SubType() == stAutoInc && existing.SubType() == 0)
    return true;
  return !SameTextAscii(existing.DefaultValue(), changed.DefaultValue()) ||
         !SameTextAscii(existing.MinValue(), changed.MinValue()) ||
         !SameTextAscii(existing.MaxValue(), changed.MaxValue());
}

bool TDataCursor::IndexDefinitionChanged(const TIndexDescriptor& existing, const TIndexDescriptor& changed,
                                         const std::vector<TFieldDescriptor>& fields) {
  if (existing.KeySize() != changed.KeySize() || existing.FieldCount() != changed.FieldCount() ||
      existing.CaseInsensitive() != changed.CaseInsensitive() || existing.Unique() != changed.Unique() ||
      existing.Compression() != changed.Compression())
    return true;
  for (int i = 1; i <= TIndexDescriptor::kMaxFieldCount; ++i) {
    const auto number = static_cast<std::uint16_t>(changed.KeyField(i));
    if (number == 0) break;
    if (number != static_cast<std::uint16_t>(existing.KeyField(i)) ||
        changed.Descending(i) != existing.Descending(i))
      return true;
    if (number == kRecordIDNumber || number == kRecordHashNumber) continue;
    const TFieldDescriptor* field = FieldOfNumber(fields, number);
    if (!field) RaiseError(9985, std::to_string(number));
    const TFieldDescriptor* current = fTable ? DataFile().FindFieldByNumber(number) : nullptr;
    if (!current || FieldDefinitionChanged(*current, *field)) return true;
  }
  return false;
}
