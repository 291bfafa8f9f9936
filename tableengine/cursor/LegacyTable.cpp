#include "tableengine/cursor/LegacyTable.h"

#include <algorithm>
#include <cstring>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/EngineFile.h"
#include "tableengine/storage/EngineTypes.h"

namespace {

constexpr std::int64_t kBlobHeaderSize = 512;
constexpr std::size_t kBlockHeaderSize = 18;
constexpr std::int64_t kIndexPageSize = 4096;
constexpr std::size_t kPageHeaderSize = 13;
constexpr std::uint8_t kAutoIncSubType = 29;

[[noreturn]] void Raise(TDataEngine& engine, std::uint16_t code, const std::string& fileName) {
  TEngineErrorDetails details;
  details.TableName = fileName;
  engine.RaiseError(code, details);
}

// A text stored as a length byte and at most capacity characters.
std::string ShortText(const std::uint8_t* at, std::size_t capacity) {
  return std::string(reinterpret_cast<const char*>(at + 1), std::min<std::size_t>(at[0], capacity));
}

std::unique_ptr<TEngineFile> OpenIfPresent(TDataEngine& engine, const std::string& name, bool inMemory,
                                          bool required) {
  if (!engine.FileExists(name, inMemory)) {
    if (required) Raise(engine, 11010, name);
    return nullptr;
  }
  auto file = std::make_unique<TEngineFile>();
  file->SetEngine(&engine);
  file->SetInMemory(inMemory);
  file->SetFileName(name);
  file->SetReadOnly(true);
  file->SetExclusive(true);
  file->Open();
  return file;
}

}  // namespace

TLegacyTable::TLegacyTable(TDataEngine& engine, const std::string& dataFile, const std::string& indexFile,
                           const std::string& blobFile, bool inMemory)
    : fEngine(engine) {
  fData = OpenIfPresent(fEngine, dataFile, inMemory, true);
  ReadAt(*fData, 0, fHeader, kHeaderSize);
  if (Version() >= kCurrentVersion) return;
  // Every record holds at least the status, link and RecordID.
  if (RecordLength() < 9) Raise(fEngine, 8961, dataFile);
  fIndex = OpenIfPresent(fEngine, indexFile, inMemory, false);
  if (BlobFieldCount() > 0) fBlob = OpenIfPresent(fEngine, blobFile, inMemory, false);
}

TLegacyTable::~TLegacyTable() {
  for (TEngineFile* file : {fData.get(), fIndex.get(), fBlob.get()})
    if (file) file->CloseQuietly();
}

void TLegacyTable::Scramble(std::uint8_t* buffer, std::size_t length, std::uint8_t high, std::uint8_t low) {
  if ((length & 0xFFFF) == 0) return;
  for (std::size_t i = 0; i < length; ++i) {
    buffer[i] = static_cast<std::uint8_t>(buffer[i] ^ high ^ low);
    ++low;
    --high;
  }
}

std::string TLegacyTable::VersionName(std::uint8_t version) {
  static const char* const kNames[] = {"1.00", "1.02", "1.04", "1.08", "2.00", "3.00", "4.00"};
  return version <= 6 ? kNames[version] : std::string();
}

void TLegacyTable::ReadAt(TEngineFile& file, std::int64_t offset, std::uint8_t* target, std::size_t count) {
  if (offset < 0 || offset + static_cast<std::int64_t>(count) > file.GetSize())
    Raise(fEngine, 9217, file.FileName());
  file.Seek(offset);
  file.Read(target, static_cast<std::int64_t>(count), false);
}

void TLegacyTable::Descramble(std::uint8_t* buffer, std::size_t length) const {
  if (Encrypted()) Scramble(buffer, length, kContentSeedHigh, kContentSeedLow);
}

// ---- data header ----

std::uint32_t TLegacyTable::ChangeCounter() const { return ReadUInt32LE(fHeader + 0); }
std::uint32_t TLegacyTable::BlobBlockSize() const { return ReadUInt32LE(fHeader + 4); }
std::uint32_t TLegacyTable::NextPhysicalRecord() const { return ReadUInt32LE(fHeader + 13); }
std::uint32_t TLegacyTable::LastRecordID() const { return ReadUInt32LE(fHeader + 17); }
std::uint16_t TLegacyTable::RecordLength() const { return ReadUInt16LE(fHeader + 21); }
std::uint16_t TLegacyTable::FieldCount() const { return ReadUInt16LE(fHeader + 23); }
std::uint16_t TLegacyTable::BlobFieldCount() const { return ReadUInt16LE(fHeader + 25); }
std::uint16_t TLegacyTable::UserMajorVersion() const { return ReadUInt16LE(fHeader + 107); }
std::uint16_t TLegacyTable::UserMinorVersion() const { return ReadUInt16LE(fHeader + 109); }

double TLegacyTable::LastUpdate() const {
  double value = 0;
  std::memcpy(&value, fHeader + 27, sizeof value);
  return value;
}

std::uint32_t TLegacyTable::Locale() const {
  return (static_cast<std::uint32_t>(ReadUInt16LE(fHeader + 105)) << 16) | ReadUInt16LE(fHeader + 103);
}

std::string TLegacyTable::Description() const {
  std::string text = ShortText(fHeader + 35, 50);
  if (Encrypted())
    Scramble(reinterpret_cast<std::uint8_t*>(text.data()), text.size(), kTextSeedHigh, kTextSeedLow);
  return text;
}

std::string TLegacyTable::Password() const {
  if (!Encrypted()) return {};
  std::string text = ShortText(fHeader + 87, 15);
  Scramble(reinterpret_cast<std::uint8_t*>(text.data()), text.size(), kTextSeedHigh, kTextSeedLow);
  return text;
}

std::uint32_t TLegacyTable::LastBlobStamp() const {
  if (Version() >= 4) return ReadUInt32LE(fHeader + 112);
  const std::uint32_t slots = NextPhysicalRecord() > 0 ? NextPhysicalRecord() - 1 : 0;
  return BlobFieldCount() * slots;
}

// ---- fields and records ----

std::int64_t TLegacyTable::FieldAreaSize() const {
  return static_cast<std::int64_t>(FieldCount()) * (Version() <= 2 ? 265 : 768);
}

const std::vector<TLegacyTable::TField>& TLegacyTable::Fields() {
  if (fFieldsRead) return fFields;
  const std::size_t size = Version() <= 2 ? 265 : 768;
  if (static_cast<std::int64_t>(kHeaderSize) + FieldAreaSize() > fData->GetSize())
    Raise(fEngine, 9217, fData->FileName());
  std::vector<std::uint8_t> area(static_cast<std::size_t>(FieldAreaSize()));
  ReadAt(*fData, kHeaderSize, area.data(), area.size());
  // The oldest versions scrambled the area over its length modulo 65536.
  Descramble(area.data(), Version() <= 3 ? area.size() % 65536 : area.size());
  const bool old = Version() <= 2;
  for (std::uint16_t i = 0; i < FieldCount(); ++i) {
    const std::uint8_t* d = area.data() + i * size;
    TField field;
    TFieldDescriptor& f = field.Field;
    f.SetFieldNumber(ReadUInt16LE(d));
    f.SetName(ShortText(d + 2, 30));
    f.SetDescription(ShortText(d + 33, 50));
    const std::uint8_t type = d[84];
    std::uint8_t subType = d[85];
    if (type == dtBlob && subType != 0 && subType != stMemo && subType != stGraphic) subType = 0;
    f.SetDataType(type);
    f.SetSubType(subType);
    f.SetLength(d[86]);
    f.SetScale(d[87]);
    field.BcdDecimals = old ? d[87] : d[89];
    field.OldOffset = ReadUInt16LE(d + (old ? 88 : 90));
    f.SetRequired(d[old ? 90 : 92] != 0);
    f.SetCharCase(Version() >= 4 ? d[93] : 0);
    f.SetMinValue(ShortText(d + (old ? 92 : 94), 50));
    f.SetMaxValue(ShortText(d + (old ? 143 : 145), 50));
    f.SetDefaultValue(ShortText(d + (old ? 194 : 196), old ? 70 : 255));
    f.SetCompression(0);
    fFields.push_back(field);
  }
  fFieldsRead = true;
  return fFields;
}

void TLegacyTable::ReadRecord(std::uint32_t n, std::vector<std::uint8_t>& record) {
  record.resize(RecordLength());
  const std::int64_t at = static_cast<std::int64_t>(kHeaderSize) + FieldAreaSize() +
                          static_cast<std::int64_t>(n - 1) * RecordLength();
  ReadAt(*fData, at, record.data(), record.size());
  Descramble(record.data(), record.size());
}

// ---- index definitions ----

void TLegacyTable::ReadIndexes(std::vector<TIndex>& indexes, std::vector<std::int16_t>& textFields,
                               bool& noPrimary, std::vector<std::vector<std::uint8_t>>& parameterPages) {
  indexes.clear();
  textFields.clear();
  parameterPages.clear();
  noPrimary = false;
  if (!fIndex) return;
  const bool old = Version() <= 2;
  std::vector<std::uint8_t> header(old ? 2560 : 4096);
  ReadAt(*fIndex, 0, header.data(), header.size());
  Descramble(header.data(), header.size());
  const std::size_t size = old ? 76 : 120;
  const std::size_t slots = std::min<std::size_t>(header[13] + 1u, 31);
  auto fieldsOf = [&](const std::uint8_t* d, std::vector<std::int16_t>& fields) {
    const std::size_t count = std::min<std::size_t>(d[old ? 35 : 37], 16);
    for (std::size_t k = 0; k < count; ++k)
      fields.push_back(static_cast<std::int16_t>(ReadUInt16LE(d + (old ? 36 : 54) + 2 * k)));
  };
  for (std::size_t slot = 0; slot < slots && 14 + (slot + 1) * size <= header.size(); ++slot) {
    const std::uint8_t* d = header.data() + 14 + slot * size;
    TIndex index;
    index.Name = ShortText(d, 30);
    index.Descending = d[old ? 32 : 33] != 0;
    index.CaseInsensitive = d[old ? 33 : 34] != 0;
    index.Unique = d[old ? 34 : 35] != 0;
    index.Compression = old ? 0 : d[36];
    fieldsOf(d, index.Fields);
    indexes.push_back(index);
  }
  if (!old) noPrimary = header[3978] != 0;
  if (Version() != 5) return;
  const std::uint8_t* text = header.data() + 3854;
  fieldsOf(text, textFields);
  // The parameter pages in chain order, bounded by the pages the file holds.
  const std::int64_t pages = fIndex->GetSize() / kIndexPageSize;
  std::uint32_t number = ReadUInt32LE(text + 96);
  for (std::int64_t steps = 0; number != 0; ++steps) {
    if (number >= pages || steps >= pages) Raise(fEngine, 8965, fIndex->FileName());
    std::vector<std::uint8_t> page(static_cast<std::size_t>(kIndexPageSize));
    ReadAt(*fIndex, number * kIndexPageSize, page.data(), page.size());
    Descramble(page.data(), page.size());
    number = ReadUInt32LE(page.data() + 7);
    parameterPages.emplace_back(page.begin() + kPageHeaderSize, page.end());
  }
}

// ---- BLOB values ----

std::uint32_t TLegacyTable::BlobBlockCount() {
  const std::uint32_t size = BlobBlockSize();
  if (!fBlob || size <= kBlockHeaderSize) return 0;
  const std::int64_t bytes = fBlob->GetSize() - kBlobHeaderSize;
  return bytes > 0 ? static_cast<std::uint32_t>(bytes / size) : 0;
}

bool TLegacyTable::ReadBlob(std::uint32_t reference, std::vector<std::uint8_t>& value) {
  value.clear();
  if (reference == 0) return true;
  const std::uint32_t size = BlobBlockSize();
  const std::uint32_t blocks = BlobBlockCount();
  if (blocks == 0) return false;
  // Versions 0-4 name blocks by their byte offset in the file.
  auto blockOf = [&](std::uint32_t x) -> std::int64_t {
    if (Version() >= 5) return x;
    if (x < kBlobHeaderSize || (x - kBlobHeaderSize) % size != 0) return 0;
    return (x - kBlobHeaderSize) / size + 1;
  };
  std::vector<std::uint8_t> block(size);
  const std::uint32_t usable = size - static_cast<std::uint32_t>(kBlockHeaderSize);
  std::int64_t number = blockOf(reference);
  std::uint64_t total = 0;
  for (std::uint32_t steps = 0; number != 0; ++steps) {
    if (number < 1 || number > blocks || steps >= blocks) return false;
    ReadAt(*fBlob, kBlobHeaderSize + (number - 1) * size, block.data(), block.size());
    Descramble(block.data(), kBlockHeaderSize);
    Descramble(block.data() + kBlockHeaderSize, block.size() - kBlockHeaderSize);
    if (steps == 0) {
      total = ReadUInt32LE(block.data() + 14);
      if (total > static_cast<std::uint64_t>(usable) * blocks) return false;
      value.reserve(static_cast<std::size_t>(total));
    }
    const std::uint32_t used = std::min<std::uint32_t>(ReadUInt16LE(block.data() + 8), usable);
    const std::size_t take = std::min<std::size_t>(used, static_cast<std::size_t>(total) - value.size());
    value.insert(value.end(), block.begin() + kBlockHeaderSize, block.begin() + kBlockHeaderSize + take);
    if (value.size() >= total) break;
    const std::uint32_t next = ReadUInt32LE(block.data() + 4);
    number = next == 0 ? 0 : blockOf(next);
    if (next != 0 && number == 0) return false;
  }
  if (value.size() != total) {
    value.clear();
    return false;
  }
  return true;
}
