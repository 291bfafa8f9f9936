#include "tableengine/storage/IndexFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "tableengine/storage/CursorServices.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/IndexHeaderCheck.h"
#include "tableengine/storage/Page.h"
#include "tableengine/storage/ShortString.h"

namespace {

constexpr int kTextSlot = TIndexFileHeader::kTextIndexSlot;

}  // namespace

TIndexFile::TIndexFile(TTableFileOwner* table, const TDataFile* dataFile)
    : TTableFile(table, fHeader), fDataFile(dataFile) {}

std::int32_t TIndexFile::PageSize() const { return static_cast<std::int32_t>(fDataFile->GetIndexPageSize()); }
bool TIndexFile::IsEncrypted() const { return fDataFile->IsEncrypted(); }

// --- opening, creating, closing ---

void TIndexFile::Open() {
  fDescriptorGeneration = NextDescriptorGeneration();
  if (IsOpen()) return;
  TBufferedFile::Open();
  fHeader.Clear();
  // The slots are all taken from the file (or cleared) below; an open that
  // fails before leaves them cleared.
  try {
    // The header and the descriptors come in one read; a short one reads them
    // as on their own.
    constexpr auto size = static_cast<std::size_t>(kDescriptorsOffset + kDescriptorsSize);
    const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    const std::size_t got = ReadOpeningBytes(block.get(), size);
    if (got >= TIndexFileHeader::kSize) {
      TakeHeaderBytes(fHeader, block.get(), IsEncrypted());
      fHeaderDirty = false;
      NotePageChange();
    } else {
      ReadHeader();
    }
    CheckHeaderIdentity(fHeader);
    if (fHeader.SecondaryCount() > TIndexFileHeader::kMaxSecondaryCount) RaiseError(8961);
    if (got == size) {
      fDescriptorGeneration = NextDescriptorGeneration();
      TakeIndexDescriptors(block.get() + kDescriptorsOffset);
    } else {
      ReadIndexDescriptors();
    }
  } catch (...) {
    for (TIndexDescriptor& slot : fSlots) slot.Clear();
    throw;
  }
  AfterOpen();
}

void TIndexFile::Close() {
  fDescriptorGeneration = NextDescriptorGeneration();
  for (TIndexDescriptor& slot : fSlots) slot.Clear();
  TBufferedFile::Close();
}

void TIndexFile::CreateFile() {
  fDescriptorGeneration = NextDescriptorGeneration();
  TBufferedFile::CreateFile();
  fHeader.StartNew(Engine()->SignatureDigest.Get().data());
  for (TIndexDescriptor& slot : fSlots) slot.Clear();
  fHeader.SetNextPage(1);
  fHeaderDirty = true;
  fDescriptorsDirty = true;
  AfterOpen();
}

// --- the cache's view of the file ---

std::unique_ptr<TBuffer> TIndexFile::NewBuffer() { return std::make_unique<TPage>(this); }

void TIndexFile::RaiseCorrupt() { RaiseError(8965); }

void TIndexFile::CheckSizeLimit() {
  if (GetFileSize() > Engine()->MaxFileSize) RaiseError(9479);
}

void TIndexFile::AddBuffer() {
  fHeader.SetNextPage(fHeader.NextPage() + 1);
  fHeaderDirty = true;
}

std::int32_t TIndexFile::MaxBufferCount() const {
  const TDataEngine* engine = Engine();
  return LimitedBufferCount(UsableBufferSize() + static_cast<std::int64_t>(sizeof(TPage)),
                            engine->MaxTableIndexBufferSize, engine->MaxTableIndexBufferCount);
}

std::int32_t TIndexFile::PhysicalBufferSize() const { return PageSize(); }
std::int32_t TIndexFile::UsableBufferSize() const { return std::max(0, PageSize() - 13); }

// --- the header ---

void TIndexFile::ReadHeaderImage() { ReadHeaderBytes(fHeader, IsEncrypted()); }

void TIndexFile::ReadHeader() {
  ReadHeaderImage();
  fHeaderDirty = false;
  // Read again after another process changed the file: its pages may differ.
  NotePageChange();
}

bool TIndexFile::WriteHeader(bool force) {
  if (!force && !fHeaderDirty) return false;
  WriteHeaderBytes(fHeader, fHeaderDirty, IsEncrypted());
  fHeaderDirty = false;
  return true;
}

void TIndexFile::ResetHeader() {
  fDescriptorGeneration = NextDescriptorGeneration();
  NotePageChange();
  CutAfterHeader(fHeader);
  fHeader.SetFormatVersion(TIndexFileHeader::kFormatVersion);
  fHeader.SetNextPage(1);
  fHeader.SetFirstFreePage(0);
  for (int slot = 0; slot < TIndexFileHeader::kSlotCount; ++slot) {
    fHeader.SetRootPage(slot, 0);
    fHeader.SetDataPage(slot, 0);
  }
  fHeaderDirty = true;
}

namespace {

TIndexHeaderCheckContext CheckContext(const TIndexFile& file) {
  TIndexHeaderCheckContext context;
  const TDataFile* data = file.DataFile();
  context.FindField = [data](std::int16_t number) { return data->FindFieldByNumber(number); };
  context.PageSize = file.PageSize();
  context.PageCount = file.LastBufferNumber();
  return context;
}

}  // namespace

void TIndexFile::VerifyHeader() {
  TIndexHeaderCheckContext context = CheckContext(*this);
  context.CheckFieldTypes = true;
  context.Log = [this](const std::string&) { RaiseError(8961); };
  // A verify-only check works on its own copies and changes neither.
  CheckIndexHeader(fHeader, fSlots, true, context);
}

bool TIndexFile::RepairHeader(TCursorServices* cursor, bool verifyOnly) {
  fDescriptorGeneration = NextDescriptorGeneration();
  TIndexHeaderCheckContext context = CheckContext(*this);
  context.Log = [cursor](const std::string& line) {
    if (cursor) cursor->LogMessage(line);
  };
  const bool valid = CheckIndexHeader(fHeader, fSlots, verifyOnly, context);
  if (!verifyOnly) {
    fHeaderDirty = true;
    fDescriptorsDirty = true;
  }
  return valid;
}

bool TIndexFile::HeaderChanged() {
  const std::uint32_t before = fHeader.ChangeCounter();
  ReadHeaderImage();
  return fHeader.ChangeCounter() != before;
}

// --- descriptors ---

void TIndexFile::ReadIndexDescriptors() {
  fDescriptorGeneration = NextDescriptorGeneration();
  // Not zeroed: the read fills it or raises.
  const auto size = static_cast<std::size_t>(kDescriptorsSize);
  const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(size);
  ReadArea(kDescriptorsOffset, block.get(), size, false);
  TakeIndexDescriptors(block.get());
}

void TIndexFile::TakeIndexDescriptors(std::uint8_t* block) {
  if (IsEncrypted()) Table()->DecryptBuffer(block, static_cast<std::size_t>(kDescriptorsSize));
  const int count = std::min<int>(fHeader.SecondaryCount(), TIndexFileHeader::kMaxSecondaryCount);
  for (int slot = 0; slot < TIndexFileHeader::kSlotCount; ++slot) {
    TIndexDescriptor& d = fSlots[static_cast<std::size_t>(slot)];
    if (slot <= count || slot == kTextSlot)
      std::memcpy(d.Bytes(), block + static_cast<std::size_t>(slot) * TIndexDescriptor::kSize,
                  TIndexDescriptor::kSize);
    else
      d.Clear();
  }
  fDescriptorsDirty = false;
}

bool TIndexFile::WriteIndexDescriptors(bool force) {
  if (!force && !fDescriptorsDirty) return false;
  std::vector<std::uint8_t> block(static_cast<std::size_t>(kDescriptorsSize), 0);
  const int count = std::min<int>(fHeader.SecondaryCount(), TIndexFileHeader::kMaxSecondaryCount);
  for (int slot = 0; slot < TIndexFileHeader::kSlotCount; ++slot)
    if (slot <= count || slot == kTextSlot)
      std::memcpy(block.data() + static_cast<std::size_t>(slot) * TIndexDescriptor::kSize,
                  fSlots[static_cast<std::size_t>(slot)].Bytes(), TIndexDescriptor::kSize);
  WriteArea(kDescriptorsOffset, block.data(), block.size(), IsEncrypted());
  fDescriptorsDirty = false;
  return true;
}

void TIndexFile::SetRootPage(int slot, std::uint32_t page) {
  if (fHeader.RootPage(slot) == page) return;
  fHeader.SetRootPage(slot, page);
  fHeaderDirty = true;
}

void TIndexFile::SetDataPage(int slot, std::uint32_t page) {
  if (fHeader.DataPage(slot) == page) return;
  fHeader.SetDataPage(slot, page);
  fHeaderDirty = true;
}

std::uint32_t TIndexFile::GetFirstFreePage() const {
  return fHeader.FirstFreePage() != 0 ? fHeader.FirstFreePage() : static_cast<std::uint32_t>(fHeader.NextPage());
}

void TIndexFile::SetFirstFreePage(std::uint32_t page) {
  if (fHeader.FirstFreePage() == page) return;
  fHeader.SetFirstFreePage(page);
  fHeaderDirty = true;
}

void TIndexFile::SetSecondaryIndexCount(int count) {
  fDescriptorGeneration = NextDescriptorGeneration();
  fHeader.SetSecondaryCount(static_cast<std::uint8_t>(std::clamp(count, 0, TIndexFileHeader::kMaxSecondaryCount)));
  fHeaderDirty = true;
}

bool TIndexFile::IsDefaultPrimaryIndex() const { return fSlots[0].KeyField(1) == -1; }

const TIndexDescriptor& TIndexFile::GetIndexDescriptor(int slot) const {
  return fSlots[static_cast<std::size_t>(std::clamp(slot, 0, TIndexFileHeader::kSlotCount - 1))];
}

void TIndexFile::TakeDefinition(int slot, const TIndexDescriptor& definition) {
  fDescriptorGeneration = NextDescriptorGeneration();
  TIndexDescriptor& d = fSlots[static_cast<std::size_t>(slot)];
  d.Clear();
  d.SetName(definition.Name());
  d.SetKeySize(definition.KeySize());
  d.SetAnyDescending(definition.AnyDescending());
  d.SetCaseInsensitive(definition.CaseInsensitive());
  d.SetUnique(definition.Unique());
  d.SetTextIndexMark(definition.TextIndexMark());
  d.SetCompression(definition.Compression());
  d.SetFieldCount(definition.FieldCount());
  for (int k = 1; k <= TIndexDescriptor::kMaxFieldCount; ++k) {
    d.SetKeyField(k, definition.KeyField(k));
    d.SetDescending(k, definition.Descending(k));
  }
}

void TIndexFile::SetIndexDescriptor(int slot, const TIndexDescriptor& definition) {
  if (slot < 0 || slot >= TIndexFileHeader::kSlotCount) return;
  TakeDefinition(slot, definition);
  fHeader.SetRootPage(slot, 0);
  fHeaderDirty = true;
  fDescriptorsDirty = true;
}

void TIndexFile::UpdateIndexDescriptor(int slot, const TIndexDescriptor& descriptor) {
  if (slot < 0 || slot >= TIndexFileHeader::kSlotCount) return;
  fDescriptorGeneration = NextDescriptorGeneration();
  TIndexDescriptor& d = fSlots[static_cast<std::size_t>(slot)];
  d.SetName(descriptor.Name());
  for (int k = 1; k <= TIndexDescriptor::kMaxFieldCount; ++k) {
    d.SetKeyField(k, descriptor.KeyField(k));
    d.SetDescending(k, descriptor.Descending(k));
  }
  fDescriptorsDirty = true;
}

// Raises 9487 for more than 128 key fields and 12292 for a BLOB key field.
void TIndexFile::CheckKeyFields(const TIndexDescriptor& definition) const {
  if (definition.FieldCount() > TIndexDescriptor::kMaxFieldCount) RaiseError(9487);
  for (int k = 1; k <= definition.FieldCount(); ++k) {
    const TFieldDescriptor* field = fDataFile->FindFieldByNumber(definition.KeyField(k));
    if (field && field->DataType() == dtBlob) {
      TEngineErrorDetails details;
      details.TableName = GetFileName();
      details.FieldName = field->Name();
      details.IndexName = definition.Name();
      Engine()->RaiseError(12292, details);
    }
  }
}

void TIndexFile::DefinePrimaryIndex(const TIndexDescriptor& definition) {
  if (fSlots[0].KeySize() != 0 && !IsDefaultPrimaryIndex()) RaiseError(9993);
  CheckKeyFields(definition);
  TakeDefinition(0, definition);
  fDescriptorGeneration = NextDescriptorGeneration();
  fSlots[0].SetName("");
  fSlots[0].SetUnique(true);
  fHeader.SetRootPage(0, 0);
  fHeader.SetDataPage(0, 0);
  fHeaderDirty = true;
  fDescriptorsDirty = true;
}

void TIndexFile::AddSecondaryIndex(const TIndexDescriptor& definition) {
  const int count = GetSecondaryIndexCount();
  if (count >= TIndexFileHeader::kMaxSecondaryCount) RaiseError(9487);
  if (definition.FieldCount() > TIndexDescriptor::kMaxFieldCount) RaiseError(9487);
  const std::string name = definition.Name();
  if (name.empty()) RaiseError(10010);
  TEngineErrorDetails details;
  details.TableName = GetFileName();
  details.IndexName = name;
  if (!IsIndexNameStart(static_cast<unsigned char>(name[0]))) Engine()->RaiseError(10022, details);
  for (int slot = 1; slot <= count; ++slot)
    if (SameIndexName(fSlots[static_cast<std::size_t>(slot)].Name(), name))
      Engine()->RaiseError(10027, details);
  CheckKeyFields(definition);
  const int slot = count + 1;
  fHeader.SetSecondaryCount(static_cast<std::uint8_t>(slot));
  TakeDefinition(slot, definition);
  fHeader.SetRootPage(slot, 0);
  fHeader.SetDataPage(slot, 0);
  fHeaderDirty = true;
  fDescriptorsDirty = true;
}

void TIndexFile::RemoveIndex(int slot, bool remove) {
  if (slot < 0 || slot >= TIndexFileHeader::kSlotCount) return;
  fDescriptorGeneration = NextDescriptorGeneration();
  if (remove && slot >= 1 && slot <= TIndexFileHeader::kMaxSecondaryCount) {
    RemoveIndexSlot(fHeader, fSlots, slot);
  } else {
    fHeader.SetRootPage(slot, 0);
    if (slot == 0 && !IsDefaultPrimaryIndex()) fSlots[0].MakeDefaultPrimary();
  }
  fHeaderDirty = true;
  fDescriptorsDirty = true;
}

bool TIndexFile::IndexNameExists(const std::string& name) const {
  for (int slot = 0; slot <= GetSecondaryIndexCount(); ++slot)
    if (SameTextAscii(fSlots[static_cast<std::size_t>(slot)].Name(), name)) return true;
  return false;
}

bool TIndexFile::IsValidPage(std::uint32_t page) const {
  return page == 0 || (LastBufferNumber() > 0 && page <= static_cast<std::uint32_t>(LastBufferNumber()));
}
