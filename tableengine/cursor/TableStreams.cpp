// Table streams: the records a cursor shows in one self-describing block
// (engine signature digest, engine version, field entries, records), and
// such a block loaded into a table whose fields match by name.

#include <algorithm>
#include <cstring>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/ProgressReporter.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ValueConversions.h"

namespace {

// The engine version a stream carries, times 10,000; streams older than the
// wide-size version hold one-byte field sizes.
constexpr std::int64_t kStreamVersion = 42600;
constexpr std::int64_t kWideSizeVersion = 40200;
constexpr std::size_t kSignatureSize = 16;

// A field entry of a stream with the table field it fills.
struct TStreamField {
  std::uint8_t Type = 0;
  std::uint16_t Size = 0;
  std::uint8_t Scale = 0;
  const TFieldDescriptor* Target = nullptr;
};

void Append(std::vector<std::uint8_t>& out, const void* bytes, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  out.insert(out.end(), p, p + count);
}

template <class TValue, class TWrite>
void AppendNumber(std::vector<std::uint8_t>& out, TValue value, TWrite write) {
  std::uint8_t bytes[sizeof(TValue)];
  write(bytes, value);
  Append(out, bytes, sizeof(bytes));
}

}  // namespace

std::vector<std::uint8_t> TDataCursor::SaveToStream() {
  if (!fOpen) RaiseError(11010);
  std::vector<std::uint8_t> out;
  const TMD5Digest& digest = GetSession()->Engine()->SignatureDigest;
  Append(out, digest.data(), digest.size());
  AppendNumber(out, static_cast<std::uint64_t>(kStreamVersion), WriteUInt64LE);
  AppendNumber(out, GetFieldCount(), WriteUInt16LE);
  for (const TFieldDescriptor& field : fFields) {
    const std::string name = field.Name();
    out.push_back(field.DataType());
    AppendNumber(out, field.StoredSize(), WriteUInt16LE);
    out.push_back(field.Scale());
    out.push_back(static_cast<std::uint8_t>(name.size()));
    Append(out, name.data(), name.size());
  }

  TProgressReporter progress(GetProgressStep(), [this](std::uint16_t p) { DoProgress(p); });
  const std::int32_t total = GetRecordCount();
  std::vector<std::uint8_t> record = NewRecordBuffer();
  std::vector<std::uint8_t> value(std::max<std::size_t>(fRecordSize, 8));
  std::int32_t ordinal = 0;
  SetToBegin();
  while (GetNextRecord(record.data()) == 0) {
    for (std::size_t i = 0; i < fFields.size(); ++i) {
      const TFieldDescriptor& field = fFields[i];
      const bool hasValue = ReadFieldFromBuffer(field, record.data(), value.data());
      out.push_back(hasValue ? 1 : 0);
      if (!hasValue) continue;
      if (field.DataType() == dtBlob) {
        const std::string contents = ReadWholeBlob(static_cast<int>(i + 1), record.data());
        AppendNumber(out, static_cast<std::uint32_t>(contents.size()), WriteUInt32LE);
        Append(out, contents.data(), contents.size());
      } else {
        Append(out, value.data(), field.StoredSize());
      }
    }
    progress.Item(++ordinal, total);
  }
  progress.Finish();
  return out;
}

void TDataCursor::LoadFromStream(const std::uint8_t* data, std::size_t size) {
  TProgressReporter progress(GetProgressStep(), [this](std::uint16_t p) { DoProgress(p); });
  if (size < 1) {
    progress.Finish();
    return;
  }
  if (!fOpen) RaiseError(11010);
  auto fail = [this](const char* text, const std::string& field = {}) {
    RaiseError(LORNEX_LOADSTREAMERROR, field, {}, text);
  };
  std::size_t at = 0;
  auto left = [&] { return size - at; };

  if (size < kSignatureSize || !GetSession()->Engine()->IsKnownSignatureDigest(data))
    fail("Invalid signature in stream data");
  at = kSignatureSize;
  if (left() < 8) fail("Invalid engine version number in stream data");
  const auto version = static_cast<std::int64_t>(ReadUInt64LE(data + at));
  at += 8;
  if (left() < 2) fail("Invalid field count in stream data");
  const std::uint16_t count = ReadUInt16LE(data + at);
  at += 2;
  // Every field of a record takes at least its has-value byte.
  if (count > kMaxFields || (count == 0 && at < size)) fail("Invalid field count in stream data");

  const std::size_t sizeWidth = version < kWideSizeVersion ? 1 : 2;
  std::vector<TStreamField> fields(count);
  for (TStreamField& field : fields) {
    if (left() < 3 + sizeWidth) fail("Invalid field definitions in stream data");
    field.Type = data[at++];
    field.Size = sizeWidth == 1 ? data[at] : ReadUInt16LE(data + at);
    at += sizeWidth;
    field.Scale = data[at++];
    const std::size_t nameLength = data[at++];
    if (left() < nameLength) fail("Invalid field definitions in stream data");
    const std::string name(reinterpret_cast<const char*>(data + at), nameLength);
    at += nameLength;
    field.Target = &FieldDescByName(name);
    progress.Item(static_cast<std::int64_t>(at), static_cast<std::int64_t>(size));
  }

  std::vector<std::uint8_t> record = NewRecordBuffer();
  std::vector<std::uint8_t> value;
  // ReadStreamRecords: the values of one record into the record buffer.
  auto readRecord = [&] {
    for (const TStreamField& field : fields) {
      const TFieldDescriptor& target = *field.Target;
      const std::string name = target.Name();
      if (left() < 1) fail("Invalid NULL byte in stream data", name);
      if (data[at++] == 0) {
        WriteFieldToBuffer(target, record.data(), nullptr);
        continue;
      }
      if (target.DataType() == dtBlob || field.Type == dtBlob) {
        if (target.DataType() != dtBlob || field.Type != dtBlob) fail("Invalid data value in stream data", name);
        if (left() < 4) fail("Invalid BLOB field size in stream data", name);
        const std::uint32_t length = ReadUInt32LE(data + at);
        at += 4;
        if (left() < length) fail("Invalid BLOB data value in stream data", name);
        WriteFieldToBuffer(target, record.data(), nullptr);
        if (length > 0) {
          OpenBlob(target.FieldNumber(), record.data(), true, kBlobReadWrite, true);
          WriteBlobData(target.FieldNumber(), record.data(), length, data + at, 0, true);
        }
        at += length;
        continue;
      }
      if (left() < field.Size) fail("Invalid data value in stream data", name);
      value.assign(std::max<std::size_t>({field.Size, target.StoredSize(), 8}) + 1, 0);
      std::memcpy(value.data(), data + at, field.Size);
      if ((field.Type != target.DataType() || field.Size != target.StoredSize()) &&
          !ConvertFieldValue(field.Type, field.Size, field.Scale, target.DataType(), target.StoredSize(),
                             target.Scale(), value.data()))
        fail("Invalid data value in stream data", name);
      WriteFieldToBuffer(target, record.data(), value.data());
      at += field.Size;
    }
  };

  while (at < size) {
    InitRecord(record.data());
    try {
      readRecord();
      AppendRecord(record.data(), false);
    } catch (...) {
      FreeAllBlobs(false);
      throw;
    }
    FreeAllBlobs(false);
    progress.Item(static_cast<std::int64_t>(at), static_cast<std::int64_t>(size));
  }
  progress.Finish();
  Resynchronize();
}
