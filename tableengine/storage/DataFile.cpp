#include "tableengine/storage/DataFile.h"

#include <algorithm>
#include <cstring>

#include "tableengine/storage/CursorServices.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataFileLayout.h"
#include "tableengine/storage/DataHeaderCheck.h"
#include "tableengine/storage/EngineNumbers.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/MD5Routines.h"
#include "tableengine/storage/OSLocale.h"
#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/Record.h"
#include "tableengine/storage/RecordsBitmap.h"
#include "tableengine/storage/ShortString.h"

using namespace DataFileLayout;

namespace {

// The stored counter after value; a stored value beyond the int32 range wraps to 1 as well.
std::uint32_t NextStoredCounter(std::uint32_t value) {
  return static_cast<std::uint32_t>(NextCounterValue(static_cast<std::int32_t>(std::min(value, 2147483647u))));
}

}  // namespace

TDataFile::TDataFile(TTableFileOwner* table) : TTableFile(table, fHeader) {
  fRecordIDField.SetFieldNumber(static_cast<std::uint16_t>(kRecordIDField));
  fRecordIDField.SetName("RecordID");
  fRecordIDField.SetDataType(6);
  fRecordIDField.SetStoredSize(4);
  fRecordIDField.SetOffset(static_cast<std::uint16_t>(kOfsRecordID));
  fRecordHashField.SetFieldNumber(static_cast<std::uint16_t>(kRecordHashField));
  fRecordHashField.SetName("RecordHash");
  fRecordHashField.SetDataType(9);
  fRecordHashField.SetSubType(100);
  fRecordHashField.SetLength(16);
  fRecordHashField.SetStoredSize(16);
  fRecordHashField.SetOffset(static_cast<std::uint16_t>(kOfsRecordHash));
}

// --- opening, creating, closing ---

void TDataFile::Open() {
  fDescriptorGeneration = NextDescriptorGeneration();
  if (IsOpen()) return;
  TBufferedFile::Open();
  fHeader.Clear();
  fFields.clear();
  // The header and the descriptors of a table of a few fields come in one
  // read; what the read did not bring is read as on its own.
  std::uint8_t opening[kOpeningReadSize];
  const std::size_t got = ReadOpeningBytes(opening, sizeof opening);
  if (got >= TDataFileHeader::kSize) {
    TakeHeaderBytes(fHeader, opening, false);
    TakeUnsettledMark();
    fHeaderDirty = false;
  } else {
    ReadHeader();
  }
  CheckHeaderIdentity(fHeader);
  if (fHeader.FieldCount() > kMaxFieldCount) RaiseError(8961);
  if (fHeader.Encrypted()) Table()->CheckPassword(fHeader.PasswordCheckValue());
  fFields.assign(fHeader.FieldCount(), TFieldDescriptor());
  if (TDataFileHeader::kSize + fFields.size() * TFieldDescriptor::kSize <= got) {
    fDescriptorGeneration = NextDescriptorGeneration();
    TakeFieldDescriptors(opening + TDataFileHeader::kSize);
  } else {
    ReadFieldDescriptors();
  }
  CheckGeometry();
  AfterOpen();
}

void TDataFile::CheckGeometry() const {
  const std::uint32_t length = fHeader.RecordLength();
  if (length < kRecordPrefixSize || length > kMaxRecordLength) RaiseError(8961);
  if (!IsValidIndexPageSize(fHeader.IndexPageSize()) || !IsValidBlobBlockSize(fHeader.BlobBlockSize()))
    RaiseError(8961);
  for (const TFieldDescriptor& field : fFields) {
    if (field.Calculated()) continue;
    const std::uint64_t end = std::uint64_t(field.Offset()) + field.StoredSize() + 1;
    if (field.Offset() < kRecordPrefixSize || end > length) RaiseError(8961);
  }
}

void TDataFile::Close() {
  fDescriptorGeneration = NextDescriptorGeneration();
  fFields.clear();
  TBufferedFile::Close();
}

void TDataFile::CreateFile() {
  fDescriptorGeneration = NextDescriptorGeneration();
  TBufferedFile::CreateFile();
  fHeader.StartNew(Engine()->SignatureDigest.Get().data());
  fFields.clear();
  fHeader.SetNextPhysicalRecord(1);
  fHeader.SetIndexPageSize(kDefaultIndexPageSize);
  fHeader.SetBlobBlockSize(kDefaultBlobBlockSize);
  fHeaderDirty = true;
  fDescriptorsDirty = false;
  AfterOpen();
}

// --- the cache's view of the file ---

std::unique_ptr<TBuffer> TDataFile::NewBuffer() { return TRecord::New(this); }

void TDataFile::RaiseCorrupt() { RaiseError(8962); }

void TDataFile::CheckSizeLimit() {
  const TDataEngine* engine = Engine();
  if (LastBufferNumber() >= engine->MaxRecordCount || GetFileSize() > engine->MaxFileSize) RaiseError(9479);
}

void TDataFile::AddBuffer() {
  fHeader.SetNextPhysicalRecord(fHeader.NextPhysicalRecord() + 1);
  SetHeaderDirty();
}

std::int32_t TDataFile::MaxBufferCount() const {
  const TDataEngine* engine = Engine();
  const std::int64_t count = engine->MaxTableDataBufferCount;
  const std::int64_t length = GetRecordLength();
  if (length == 0) return static_cast<std::int32_t>(count);
  return LimitedBufferCount(length + static_cast<std::int64_t>(sizeof(TRecord)), engine->MaxTableDataBufferSize, count);
}

std::int64_t TDataFile::SpillShare(std::int64_t limit) const { return limit / 8; }

std::int32_t TDataFile::ReadAheadDefault() const { return std::max<std::int32_t>(1, Capacity() / 2); }

std::int64_t TDataFile::FirstBufferOffset() const { return static_cast<std::int64_t>(FirstRecordOffset(GetFieldCount())); }

std::int32_t TDataFile::ReadAheadCount(TCursorServices* cursor, int direction) {
  return cursor ? cursor->GetRecordReadAhead(ReadAheadBase(), direction) : 1;
}

// --- the header ---

void TDataFile::ReadHeader() {
  ReadHeaderBytes(fHeader, false);
  TakeUnsettledMark();
  fHeaderDirty = false;
}

void TDataFile::TakeUnsettledMark() {
  fUnsettled = fHeader.Unsettled();
  fHeader.SetUnsettled(false);
}

void TDataFile::WriteUnsettledMark() {
  // It comes before a write of this file whose place is sought already.
  TEngineFileLock guard(*this);
  const std::int64_t position = Position();
  std::uint8_t mark = 1;
  WriteArea(TDataFileHeader::kOfsUnsettled, &mark, 1, false);
  Flush();
  Seek(position);
}

bool TDataFile::WriteHeader(bool force) {
  if (!force && !fHeaderDirty) return false;
  fHeader.SetLastUpdate(LocalNow());
  WriteHeaderBytes(fHeader, fHeaderDirty, false);
  fHeaderDirty = false;
  return true;
}

void TDataFile::SetHeaderDirty() { fHeaderDirty = true; }

void TDataFile::ResetHeader() {
  CutAfterHeader(fHeader);
  fHeader.SetFirstDeletedRecord(0);
  fHeader.SetNextPhysicalRecord(1);
  fHeader.SetLastRecordID(0);
  fHeader.SetLastAutoInc(0);
  fHeader.SetRecordCount(0);
  fHeaderDirty = true;
}

void TDataFile::VerifyHeader() {
  if (fHeader.Locale() != 0 && !IsLocaleInstalled(fHeader.Locale())) RaiseError(15878);
  if (fUnsettled) RaiseError(8961);
  TDataHeaderCheckContext context;
  context.Log = [this](const std::string&) { RaiseError(8961); };
  TDataFileHeader header = fHeader;
  std::vector<TFieldDescriptor> fields = fFields;
  CheckDataHeader(header, fields, static_cast<std::uint64_t>(GetSize()), true, context);
}

bool TDataFile::RepairHeader(TCursorServices* cursor, bool verifyOnly) {
  fDescriptorGeneration = NextDescriptorGeneration();
  TDataHeaderCheckContext context;
  context.Log = [cursor](const std::string& line) {
    if (cursor) cursor->LogMessage(line);
  };
  const TDataHeaderCheckResult result =
      CheckDataHeader(fHeader, fFields, static_cast<std::uint64_t>(GetSize()), verifyOnly, context);
  const bool unsettled = fUnsettled;
  if (unsettled)
    context.Log(verifyOnly ? "Table left unfinished by a writer that stopped"
                           : "Table left unfinished by a writer that stopped, error fixed");
  if (!verifyOnly) {
    if (result.TruncateFile) CutFileAt(static_cast<std::int64_t>(result.NewFileSize));
    fHeaderDirty = true;
    fDescriptorsDirty = true;
    fUnsettled = false;
  }
  return result.Valid && !unsettled;
}

bool TDataFile::HeaderChanged() {
  const std::uint32_t before = fHeader.ChangeCounter();
  ReadHeader();
  return fHeader.ChangeCounter() != before;
}

// --- field descriptors ---

void TDataFile::SetFieldDescriptors(const std::vector<TFieldDescriptor>& fields) {
  fDescriptorGeneration = NextDescriptorGeneration();
  fFields.clear();
  fHeader.SetFieldCount(static_cast<std::uint16_t>(fields.size()));
  fHeader.SetBlobFieldCount(0);
  fHeaderDirty = true;
  const TRecordLayout layout = ComputeRecordLayout(fields);
  if (layout.ErrorCode != 0) RaiseError(layout.ErrorCode);
  fFields = fields;
  fHeader.SetBlobFieldCount(layout.BlobFieldCount);
  fHeader.SetRecordLength(static_cast<std::uint16_t>(layout.RecordLength));
  fDescriptorsDirty = true;
  AfterOpen();
}

void TDataFile::ReadFieldDescriptors() {
  fDescriptorGeneration = NextDescriptorGeneration();
  std::vector<std::uint8_t> block(fFields.size() * TFieldDescriptor::kSize);
  if (!block.empty()) {
    ReadArea(TDataFileHeader::kSize, block.data(), block.size(), false);
    TakeFieldDescriptors(block.data());
  }
  fDescriptorsDirty = false;
}

void TDataFile::TakeFieldDescriptors(std::uint8_t* block) {
  if (IsEncrypted() && !fFields.empty()) Table()->DecryptBuffer(block, fFields.size() * TFieldDescriptor::kSize);
  for (std::size_t i = 0; i < fFields.size(); ++i) fFields[i].LoadFrom(block + i * TFieldDescriptor::kSize);
  fDescriptorsDirty = false;
}

bool TDataFile::WriteFieldDescriptors() {
  if (!fDescriptorsDirty) return false;
  std::vector<std::uint8_t> block(fFields.size() * TFieldDescriptor::kSize);
  for (std::size_t i = 0; i < fFields.size(); ++i) fFields[i].SaveTo(block.data() + i * TFieldDescriptor::kSize);
  WriteArea(TDataFileHeader::kSize, block.data(), block.size(), IsEncrypted());
  fDescriptorsDirty = false;
  return true;
}

const TFieldDescriptor* TDataFile::GetFieldDescriptor(std::int32_t number) const {
  if (number == kRecordIDField) return &fRecordIDField;
  if (number == kRecordHashField) return &fRecordHashField;
  if (number < 1 || number > static_cast<std::int32_t>(fFields.size())) return nullptr;
  return &fFields[static_cast<std::size_t>(number - 1)];
}

const TFieldDescriptor* TDataFile::FindFieldByNumber(std::int32_t number) const {
  if (number == kRecordIDField || number == kRecordHashField) return GetFieldDescriptor(number);
  // Fields are numbered in their order as a rule.
  if (number >= 1 && static_cast<std::size_t>(number) <= fFields.size() &&
      static_cast<std::int32_t>(fFields[static_cast<std::size_t>(number) - 1].FieldNumber()) == number)
    return &fFields[static_cast<std::size_t>(number) - 1];
  for (const TFieldDescriptor& field : fFields)
    if (static_cast<std::int32_t>(field.FieldNumber()) == number) return &field;
  return nullptr;
}

const TFieldDescriptor* TDataFile::FindFieldByName(const std::string& name) const {
  const std::int32_t number = FieldNumberOfName(name);
  return number == 0 ? nullptr : GetFieldDescriptor(number);
}

std::int32_t TDataFile::FieldNumberOfName(const std::string& name) const {
  if (SameTextAscii(name, "RecordID")) return kRecordIDField;
  if (SameTextAscii(name, "RecordHash")) return kRecordHashField;
  for (std::size_t i = 0; i < fFields.size(); ++i)
    if (SameTextAscii(fFields[i].Name(), name)) return static_cast<std::int32_t>(i + 1);
  return 0;
}

void TDataFile::AlterFieldDescriptor(std::int32_t position, const TFieldDescriptor& descriptor) {
  fDescriptorGeneration = NextDescriptorGeneration();
  if (position < 1 || position > static_cast<std::int32_t>(fFields.size())) return;
  TFieldDescriptor& field = fFields[static_cast<std::size_t>(position - 1)];
  field.SetFieldNumber(descriptor.FieldNumber());
  field.SetName(descriptor.Name());
  field.SetSubType(descriptor.SubType());
  field.SetDescription(descriptor.Description());
  field.SetRequired(descriptor.Required());
  field.SetMinValue(descriptor.MinValue());
  field.SetDefaultValue(descriptor.DefaultValue());
  field.SetMaxValue(descriptor.MaxValue());
  fDescriptorsDirty = true;
}

void TDataFile::SetTableAttributes(std::uint32_t locale, std::uint16_t userMajor, std::uint16_t userMinor,
                                   bool encrypted, const std::uint8_t* passwordCheckValue,
                                   const std::string& description, std::uint32_t indexPageSize,
                                   std::uint32_t blobBlockSize, std::uint32_t lastAutoInc) {
  if (!IsValidIndexPageSize(indexPageSize)) RaiseError(9487);
  if (!IsValidBlobBlockSize(blobBlockSize)) RaiseError(9498);
  fHeader.SetLocale(locale);
  fHeader.SetUserMajorVersion(userMajor);
  fHeader.SetUserMinorVersion(userMinor);
  fHeader.SetEncrypted(encrypted);
  if (passwordCheckValue) {
    fHeader.SetPasswordCheckValue(passwordCheckValue);
  } else {
    const std::uint8_t zeros[TDataFileHeader::kDigestSize] = {};
    fHeader.SetPasswordCheckValue(zeros);
  }
  fHeader.SetDescription(description);
  fHeader.SetIndexPageSize(indexPageSize);
  fHeader.SetBlobBlockSize(blobBlockSize);
  fHeader.SetLastAutoInc(lastAutoInc);
  fHeaderDirty = true;
}

// --- counters ---

std::uint32_t TDataFile::GetFirstFreeRecord() const {
  return fHeader.FirstDeletedRecord() != 0 ? fHeader.FirstDeletedRecord()
                                           : static_cast<std::uint32_t>(fHeader.NextPhysicalRecord());
}

void TDataFile::SetFirstDeletedRecord(std::uint32_t record) {
  if (fHeader.FirstDeletedRecord() == record) return;
  fHeader.SetFirstDeletedRecord(record);
  fHeaderDirty = true;
}

void TDataFile::IncRecordCount() { SetRecordCount(fHeader.RecordCount() + 1); }
void TDataFile::DecRecordCount() { SetRecordCount(fHeader.RecordCount() - 1); }

void TDataFile::SetRecordCount(std::int32_t count) {
  fHeader.SetRecordCount(count);
  fHeaderDirty = true;
}

void TDataFile::SetLastRecordID(std::uint32_t id) {
  fHeader.SetLastRecordID(id);
  fHeaderDirty = true;
}

std::uint32_t TDataFile::NextRecordID() {
  SetLastRecordID(NextStoredCounter(fHeader.LastRecordID()));
  return fHeader.LastRecordID();
}

void TDataFile::SetLastAutoInc(std::uint32_t value) {
  fHeader.SetLastAutoInc(value);
  fHeaderDirty = true;
}

std::uint32_t TDataFile::NextBlobStamp() {
  fHeader.SetBlobStamp(NextStoredCounter(fHeader.BlobStamp()));
  fHeaderDirty = true;
  return fHeader.BlobStamp();
}

// --- locks ---

// The record bytes lie below R = RecordLockBase, one per record; the
// semaphores below the M = MaxRecordCount bytes of the records.
namespace {
std::int64_t RecordBase(const TDataEngine* engine) { return engine->RecordLockBase; }
std::int64_t RecordRange(const TDataEngine* engine) { return engine->MaxRecordCount64; }
bool IsSemaphore(const TDataEngine* engine, std::uint32_t n) { return n >= 1 && n <= engine->SemaphoreCount; }
}  // namespace

bool TDataFile::LockRecord(std::uint32_t record) { return LockRange(RecordBase(Engine()) - record, 1); }
bool TDataFile::UnlockRecord(std::uint32_t record) { return UnlockRange(RecordBase(Engine()) - record, 1); }
bool TDataFile::UnlockRecords(std::uint32_t first, std::uint32_t last) {
  // Record n locks the byte RecordBase - n: the run's bytes go downwards.
  return UnlockRun(RecordBase(Engine()) - last, std::int64_t(last) - first + 1);
}
bool TDataFile::LockAllRecords() {
  return LockRange(RecordBase(Engine()) - RecordRange(Engine()), RecordRange(Engine()));
}
bool TDataFile::UnlockAllRecords() {
  return UnlockRange(RecordBase(Engine()) - RecordRange(Engine()), RecordRange(Engine()));
}

bool TDataFile::LockAllRecordsOver(std::uint32_t owned) {
  return LockRangeOver(RecordBase(Engine()) - RecordRange(Engine()), RecordRange(Engine()), owned);
}
bool TDataFile::UnlockAllRecordsKeeping(const TRecordsBitmap& kept) {
  // The highest record's byte comes first.
  std::vector<std::int64_t> bytes;
  bytes.reserve(kept.CountSet());
  for (std::uint32_t n = kept.Count() + 1; kept.FindPrior(n, 1);) bytes.push_back(RecordBase(Engine()) - n);
  return UnlockRangeKeeping(RecordBase(Engine()) - RecordRange(Engine()), RecordRange(Engine()), bytes);
}

bool TDataFile::LockSemaphore(std::uint32_t semaphore) {
  return IsSemaphore(Engine(), semaphore) &&
         LockRange(RecordBase(Engine()) - RecordRange(Engine()) - semaphore, 1);
}

bool TDataFile::UnlockSemaphore(std::uint32_t semaphore) {
  return IsSemaphore(Engine(), semaphore) &&
         UnlockRange(RecordBase(Engine()) - RecordRange(Engine()) - semaphore, 1);
}

void TDataFile::CopyHeaderImage(std::uint8_t* target) const { std::memcpy(target, fHeader.Bytes(), TDataFileHeader::kSize); }
