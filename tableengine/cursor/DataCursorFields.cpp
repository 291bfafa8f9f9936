// Field values in record buffers: reading and writing them, field lookups,
// default values, constraints and the RecordHash.

#include <algorithm>
#include <cstring>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/FieldConstants.h"
#include "tableengine/storage/DataFileHeader.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/MD5Routines.h"
#include "tableengine/storage/OSLocale.h"

namespace {

constexpr std::size_t kOfsHidden = 485;
constexpr std::size_t kPrefixSize = 25;

bool IsPseudoField(const TFieldDescriptor& field) { return field.Offset() < kPrefixSize; }

// -1, 0 or 1 comparing two values of the field's type in stored form.
int CompareStoredValues(std::uint32_t locale, const TFieldDescriptor& field, const std::uint8_t* a,
                        const std::uint8_t* b) {
  auto sign = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
  switch (field.DataType()) {
    case dtString: {
      std::string x(reinterpret_cast<const char*>(a), strnlen(reinterpret_cast<const char*>(a), field.StoredSize()));
      std::string y(reinterpret_cast<const char*>(b), strnlen(reinterpret_cast<const char*>(b), field.StoredSize()));
      return CompareLocaleStrings(locale, x.c_str(), y.c_str(), 0, false);
    }
    case dtDate:
    case dtTime:
    case dtInteger:
      return sign(static_cast<std::int32_t>(ReadUInt32LE(a)), static_cast<std::int32_t>(ReadUInt32LE(b)));
    case dtSmallInt:
      return sign(static_cast<std::int16_t>(ReadUInt16LE(a)), static_cast<std::int16_t>(ReadUInt16LE(b)));
    case dtBoolean:
      return sign(NormalizeBoolean(ReadUInt16LE(a)), NormalizeBoolean(ReadUInt16LE(b)));
    case dtWord:
      return sign(ReadUInt16LE(a), ReadUInt16LE(b));
    case dtLargeInt:
      return sign(static_cast<std::int64_t>(ReadUInt64LE(a)), static_cast<std::int64_t>(ReadUInt64LE(b)));
    case dtFloat:
    case dtTimestamp:
      return sign(ReadDoubleLE(a), ReadDoubleLE(b));
    case dtBCD:
      return sign(BcdToCurrency(ReadBcd(a)), BcdToCurrency(ReadBcd(b)));
    default:
      return 0;
  }
}

// Writes the first length characters of text lower- or upper-cased into
// area, at most capacity bytes; the bytes written. Cold and out of line: few
// fields have a case, and the string it needs would weigh on every field
// written.
[[gnu::cold, gnu::noinline]] std::size_t WriteCasedText(std::uint32_t locale, bool lower, const std::uint8_t* text,
                                         std::size_t length, std::uint8_t* area, std::size_t capacity) {
  std::string cased(reinterpret_cast<const char*>(text), length);
  if (lower) LocaleLowerCase(locale, cased);
  else LocaleUpperCase(locale, cased);
  length = std::min(cased.size(), capacity);
  std::memcpy(area, cased.data(), length);
  return length;
}

}  // namespace

// ---- lookups ----

void TDataCursor::RaiseUnknownField(int number) const { RaiseError(9985, std::to_string(number)); }

const TFieldDescriptor* TDataCursor::GetTableFieldDesc(int number) const { return DataFile().GetFieldDescriptor(number); }

const TFieldDescriptor& TDataCursor::FieldDescByName(const std::string& name) const {
  for (const TFieldDescriptor& field : fFields)
    if (SameTextAscii(field.Name(), name)) return field;
  RaiseError(9985, name);
}

bool TDataCursor::FieldNameExists(const std::string& name) const {
  return std::any_of(fFields.begin(), fFields.end(),
                     [&](const TFieldDescriptor& field) { return SameTextAscii(field.Name(), name); });
}

const TFieldDescriptor* TDataCursor::TableFieldByName(const std::string& name) const {
  return DataFile().FindFieldByName(name);
}

std::int32_t TDataCursor::TableFieldNumberByName(const std::string& name) const {
  return DataFile().FieldNumberOfName(name);
}

std::int32_t TDataCursor::GetIndexPageCount() const { return fTable->IndexUnitCount(); }

std::int32_t TDataCursor::GetBlobBlockCount() const { return fTable->BlobUnitCount(); }

std::int64_t TDataCursor::GetBlobFileSize() const { return fTable->BlobFileSize(); }

std::string TDataCursor::GetPassword() {
  TDataFileHeader header;
  return GetDataHeader(header.Bytes());
}

std::uint32_t TDataCursor::GetBlobBlockCount(std::uint32_t bytes) {
  const std::uint32_t usable = GetUsableBlobBlockSize();
  return (bytes + usable - 1) / usable;
}

// ---- reading and writing ----

bool TDataCursor::ReadFieldFromBuffer(const TFieldDescriptor& field, const std::uint8_t* record,
                                      std::uint8_t* value) const {
  if (IsPseudoField(field)) {
    if (value) std::memcpy(value, record + field.Offset(), field.StoredSize());
    return true;
  }
  const bool hasValue = record[field.Offset()] != 0;
  if (value) std::memcpy(value, record + field.Offset() + 1, field.DataType() == dtBlob ? 4u : field.StoredSize());
  return hasValue;
}

void TDataCursor::WriteFieldToBuffer(const TFieldDescriptor& field, std::uint8_t* record, const std::uint8_t* value) {
  const std::size_t offset = field.Offset();
  if (offset < kPrefixSize || field.Calculated()) return;
  std::uint8_t* area = record + offset + 1;
  const std::uint8_t type = field.DataType();
  const std::size_t size = type == dtBlob ? 4u : field.StoredSize();
  // Each case writes all size bytes of the area: what the value leaves is zero.
  bool hasValue = false;
  std::size_t written = 0;
  if (value) {
    switch (type) {
      case dtString: {
        std::size_t length = strnlen(reinterpret_cast<const char*>(value), size - 1);
        if (field.SubType() != stFixedChar)
          while (length > 0 && value[length - 1] == ' ') --length;
        if (field.CharCase() == 1 || field.CharCase() == 2)
          length = WriteCasedText(fLocale, field.CharCase() == 1, value, length, area, size - 1);
        else
          std::memcpy(area, value, length);
        written = length;
        hasValue = length > 0;
        break;
      }
      case dtBlob:
        std::memcpy(area, value, 4);
        written = 4;
        hasValue = static_cast<std::int32_t>(ReadUInt32LE(value)) > 0;
        break;
      case dtBoolean:
        WriteUInt16LE(area, NormalizeBoolean(ReadUInt16LE(value)));
        written = 2;
        hasValue = true;
        break;
      default:
        // The sizes of the number types copied as constants, without a call.
        if (size == 4) std::memcpy(area, value, 4);
        else if (size == 8) std::memcpy(area, value, 8);
        else if (size == 2) std::memcpy(area, value, 2);
        else std::memcpy(area, value, size);
        written = size;
        hasValue = true;
        break;
    }
  }
  if (written < size) std::memset(area + written, 0, size - written);
  record[offset] = hasValue ? 1 : 0;
  if (fHasComputed) EvaluateComputedFields(record);
}

bool TDataCursor::GetFieldValue(int number, const std::uint8_t* record, std::uint8_t* value) const {
  return ReadFieldFromBuffer(GetFieldDesc(number), record, value);
}

void TDataCursor::SetFieldValue(int number, std::uint8_t* record, const std::uint8_t* value) {
  WriteFieldToBuffer(GetFieldDesc(number), record, value);
}

bool TDataCursor::ReadFieldValue(int number, const std::uint8_t* record, std::uint8_t* value) const {
  const TFieldDescriptor* field = GetTableFieldDesc(number);
  return field && ReadFieldFromBuffer(*field, record, value);
}

void TDataCursor::WriteFieldValue(int number, std::uint8_t* record, const std::uint8_t* value) {
  if (const TFieldDescriptor* field = GetTableFieldDesc(number)) WriteFieldToBuffer(*field, record, value);
}

// ---- new records ----

std::vector<std::uint8_t> TDataCursor::NewRecordBuffer() const { return std::vector<std::uint8_t>(fRecordSize, 0); }

void TDataCursor::ClearRecordBuffer(std::uint8_t* record) const { std::memset(record, 0, fRecordSize); }

void TDataCursor::InitRecord(std::uint8_t* record) {
  ClearRecordBuffer(record);
  if (!fHasDefaults) return;
  std::vector<std::uint8_t> value;
  for (const TFieldDescriptor& field : fFields) {
    const std::string text = field.DefaultValue();
    if (text.empty() || field.DataType() == dtBlob) continue;
    value.assign(std::max<std::size_t>(field.StoredSize(), 8), 0);
    ConstantTextToValue(text, field, value.data());
    WriteFieldToBuffer(field, record, value.data());
  }
}

// ---- constraints ----

bool TDataCursor::CheckValueLimit(const std::string& limit, int kind, const TFieldDescriptor& field,
                                  const std::uint8_t* record) const {
  switch (field.DataType()) {
    case dtBlob:
    case dtBytes:
    case dtVarBytes:
      return true;
    default:
      break;
  }
  std::vector<std::uint8_t> bound(std::max<std::size_t>(field.StoredSize(), 8), 0);
  ConstantTextToValue(limit, field, bound.data());
  const int order = CompareStoredValues(fLocale, field, record + field.Offset() + 1, bound.data());
  return kind == 1 ? order >= 0 : order <= 0;
}

void TDataCursor::NoteConstrainedFields() {
  fConstrainedFields.clear();
  for (std::size_t i = 0; i < fFields.size(); ++i)
    if (fFields[i].Required() || fFields[i].HasValueLimits()) fConstrainedFields.push_back(static_cast<std::uint16_t>(i));
}

void TDataCursor::CheckConstraints(const std::uint8_t* record) {
  for (const std::uint16_t at : fConstrainedFields) {
    const TFieldDescriptor& field = fFields[at];
    const bool hasValue = record[field.Offset()] != 0;
    if (field.Required() && !hasValue) RaiseError(9732, field.Name());
    if (!field.HasValueLimits() || (!hasValue && field.DataType() != dtString)) continue;
    const std::string minimum = field.MinValue();
    const std::string maximum = field.MaxValue();
    if (!minimum.empty() && !CheckValueLimit(minimum, 1, field, record)) RaiseError(9730, field.Name());
    if (!maximum.empty() && !CheckValueLimit(maximum, 2, field, record)) RaiseError(9731, field.Name());
  }
}

// ---- counters and the RecordHash ----

void TDataCursor::AssignAutoIncValues(std::uint8_t* record, bool afterWrite) {
  for (const TFieldDescriptor& field : fFields) {
    if (field.DataType() != dtInteger || field.SubType() != stAutoInc) continue;
    std::uint8_t* area = record + field.Offset() + 1;
    if (!afterWrite) {
      if (record[field.Offset()] != 0) continue;
      const auto last = static_cast<std::int32_t>(DataFile().GetLastAutoInc());
      WriteUInt32LE(area, static_cast<std::uint32_t>(last >= 2147483647 ? 1 : last + 1));
      record[field.Offset()] = 1;
      continue;
    }
    if (record[field.Offset()] == 0) continue;
    const auto value = static_cast<std::int32_t>(ReadUInt32LE(area));
    if (value > static_cast<std::int32_t>(DataFile().GetLastAutoInc()))
      DataFile().SetLastAutoInc(static_cast<std::uint32_t>(value));
  }
}

void TDataCursor::AssignRecordID(std::uint8_t* record, bool afterWrite) {
  if (!afterWrite) {
    if (KeepRecordIDs) return;
    const auto last = static_cast<std::int32_t>(DataFile().GetLastRecordID());
    WriteUInt32LE(record + 5, static_cast<std::uint32_t>(last >= 2147483647 ? 1 : last + 1));
    return;
  }
  const std::uint32_t id = ReadUInt32LE(record + 5);
  if (id > DataFile().GetLastRecordID()) DataFile().SetLastRecordID(id);
}

void TDataCursor::ComputeRecordHash(const std::uint8_t* record, std::uint8_t* digest) {
  if (fTable->HasBlobFields() || LiveResult) {
    HashStoredFields(record, digest);
    return;
  }
  const std::size_t count = DataFile().GetRecordLength() - kPrefixSize;
  if (fHashMemo.Take(record + kPrefixSize, count, digest)) return;
  TMD5Digest result{};
  CalcMD5Digest(record + kPrefixSize, count, result);
  std::memcpy(digest, result.data(), result.size());
}

void TDataCursor::HashStoredFields(const std::uint8_t* record, std::uint8_t* digest) {
  const std::size_t count = DataFile().GetRecordLength() - kPrefixSize;
  std::fill(fScratch.begin(), fScratch.end(), 0);
  // Fields that follow each other in the record are copied as one run.
  std::size_t runStart = 0, runEnd = 0;
  for (const TFieldDescriptor& field : fFields) {
    if (field.DataType() == dtBlob || field.Bytes()[kOfsHidden] != 0 || field.Calculated()) continue;
    const std::size_t start = field.Offset();
    const std::size_t end = start + field.StoredSize() + 1u;
    if (start != runEnd) {
      std::memcpy(fScratch.data() + runStart, record + runStart, runEnd - runStart);
      runStart = start;
    }
    runEnd = end;
  }
  std::memcpy(fScratch.data() + runStart, record + runStart, runEnd - runStart);
  // The same bytes as the last hashed (a joined update's later rows of one
  // record) have the digest kept with them.
  if (fHashedBytes.size() == fScratch.size() &&
      std::memcmp(fHashedBytes.data() + kPrefixSize, fScratch.data() + kPrefixSize, count) == 0) {
    std::memcpy(digest, fHashedDigest.data(), fHashedDigest.size());
    return;
  }
  if (fHashedBytes.size() != fScratch.size()) fHashedBytes.assign(fScratch.size(), 0);
  TMD5Digest result{};
  CalcMD5Digest(fScratch.data() + kPrefixSize, count, result);
  // The hashed image becomes the kept one; the old one is the next scratch.
  fHashedBytes.swap(fScratch);
  fHashedDigest = result;
  std::memcpy(digest, result.data(), result.size());
}

bool TDataCursor::RecordHashesForeseeable() const {
  return !fTable->HasBlobFields() && !LiveResult && !fHasComputed && fRecordSize >= DataFile().GetRecordLength();
}

void TDataCursor::ExpectRecordHashes(std::vector<std::uint8_t>& images, std::size_t count) {
  count = std::min(count, TRecordHashMemo::kCapacity);
  if (!RecordHashesForeseeable() || images.size() < count * fRecordSize) return;
  fHashMemo.Adopt(images, count, fRecordSize, kPrefixSize, DataFile().GetRecordLength() - kPrefixSize);
}
