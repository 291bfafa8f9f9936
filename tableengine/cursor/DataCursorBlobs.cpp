// BLOB fields: handles on the BLOB values of record buffers, reading,
// writing and truncating them, and writing the changed values back into
// block chains of the BLOB file when a record is posted.

#include <algorithm>
#include <cstring>

#include "tableengine/cursor/CursorRestart.h"
#include "tableengine/cursor/EditJournal.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineTypes.h"

namespace {

// A BLOB field's slot: the has-value byte, the 32-bit reference (0 none,
// above 0 the first block of the chain, below 0 an open handle negated),
// then the 32-bit stamp of the chain.
std::int32_t BlobReference(const TFieldDescriptor& field, const std::uint8_t* record) {
  return static_cast<std::int32_t>(ReadUInt32LE(record + field.Offset() + 1));
}

std::uint32_t BlobStampOf(const TFieldDescriptor& field, const std::uint8_t* record) {
  return ReadUInt32LE(record + field.Offset() + 5);
}

void SetBlobReference(const TFieldDescriptor& field, std::uint8_t* record, std::int32_t value, bool hasValue) {
  WriteUInt32LE(record + field.Offset() + 1, static_cast<std::uint32_t>(value));
  record[field.Offset()] = hasValue ? 1 : 0;
}

}  // namespace

// ---- handles ----

const TFieldDescriptor& TDataCursor::BlobFieldDesc(int field, bool tableNumbering) const {
  const TFieldDescriptor* desc = tableNumbering ? GetTableFieldDesc(field) : &GetFieldDesc(field);
  if (!desc || desc->DataType() != dtBlob) RaiseError(9985, std::to_string(field));
  return *desc;
}

int TDataCursor::FindOpenBlob(std::int32_t handle) const {
  for (std::size_t i = 0; i < fOpenBlobs.size(); ++i)
    if (fOpenBlobs[i].Handle == handle) return static_cast<int>(i);
  return -1;
}

TBlobBuffer& TDataCursor::ValidateBlobHandle(std::int32_t value) const {
  const int place = value < 0 ? FindOpenBlob(-value) : -1;
  if (place < 0) RaiseError(10030);
  return *fOpenBlobs[static_cast<std::size_t>(place)].Buffer;
}

TBlobBuffer* TDataCursor::RecordBlobHandle(const TFieldDescriptor& field, const std::uint8_t* record) const {
  const std::int32_t value = BlobReference(field, record);
  const int place = value < 0 ? FindOpenBlob(-value) : -1;
  return place < 0 ? nullptr : fOpenBlobs[static_cast<std::size_t>(place)].Buffer.get();
}

bool TDataCursor::ReadBlob(TBlobBuffer& blob) {
  if (!fTable->BlobFile().ReadChain(this, blob.FirstBlock, blob.Stamp, blob.Data())) return false;
  blob.Modified = false;
  blob.DecompressData();
  return true;
}

TBlobBuffer& TDataCursor::OpenBlobHandle(const TFieldDescriptor& field, std::uint8_t* record, bool internal,
                                         std::uint8_t mode) {
  const std::int32_t value = BlobReference(field, record);
  if (value < 0) {
    const int place = FindOpenBlob(-value);
    if (place < 0) RaiseError(9998);
    TBlobBuffer& open = *fOpenBlobs[static_cast<std::size_t>(place)].Buffer;
    if (mode == kBlobReadWrite && open.OpenFlag && !internal)
      open.OpenFlag = false;
    else
      open.AddRef();
    return open;
  }
  if (fOpenBlobs.size() >= kMaxOpenBlobs) RaiseError(9494);
  auto blob = std::make_unique<TBlobBuffer>(this, *fDatabase->Engine());
  blob->Field = &field;
  blob->FirstBlock = value;
  blob->Record = ReadUInt32LE(record + 1);
  blob->OpenMode = mode;
  blob->OpenFlag = internal;
  blob->Stamp = BlobStampOf(field, record);
  if (!ReadBlob(*blob)) {
    // Another writer replaced the chain after the record was read: take the
    // chain the record has on disk now, once.
    std::vector<std::uint8_t> stored(fRecordSize);
    if (blob->Record == 0) RaiseError(8708);
    if (!ReadRecordImage(blob->Record, stored.data(), 0)) throw TCursorRestart();
    if (stored[0] != 0 || std::memcmp(stored.data() + 5, record + 5, 4) != 0) RaiseError(8708);
    std::memcpy(record + field.Offset(), stored.data() + field.Offset(), 9);
    blob->FirstBlock = BlobReference(field, record);
    blob->Stamp = BlobStampOf(field, record);
    if (blob->FirstBlock < 0 || !ReadBlob(*blob)) RaiseError(8963);
  }
  blob->AddRef();
  if (IsTextIndexField(field.FieldNumber())) blob->SaveCopy();
  do {
    fLastBlobHandle = fLastBlobHandle >= 2147483647 ? 1 : fLastBlobHandle + 1;
  } while (FindOpenBlob(fLastBlobHandle) >= 0);
  TBlobBuffer& opened = *blob;
  fOpenBlobs.push_back(TOpenBlob{fLastBlobHandle, std::move(blob)});
  SetBlobReference(field, record, -fLastBlobHandle, opened.Size() > 0);
  return opened;
}

std::uint32_t TDataCursor::OpenBlob(int field, std::uint8_t* record, bool internal, std::uint8_t mode,
                                    bool tableNumbering) {
  const TFieldDescriptor& desc = BlobFieldDesc(field, tableNumbering);
  return Restarting([&] { return OpenBlobHandle(desc, record, internal, mode).Size(); });
}

void TDataCursor::FreeBlobHandle(const TFieldDescriptor& field, std::uint8_t* record) {
  const std::int32_t value = BlobReference(field, record);
  TBlobBuffer& blob = ValidateBlobHandle(value);
  blob.Release();
  if (blob.OpenCount() > 0) return;
  SetBlobReference(field, record, blob.FirstBlock, blob.FirstBlock != 0);
  fOpenBlobs.erase(fOpenBlobs.begin() + FindOpenBlob(-value));
}

void TDataCursor::FreeBlob(int field, std::uint8_t* record, bool tableNumbering) {
  FreeBlobHandle(BlobFieldDesc(field, tableNumbering), record);
}

std::uint32_t TDataCursor::ReadBlobData(int field, const std::uint8_t* record, std::uint32_t count,
                                        std::uint8_t* buffer, std::uint32_t offset, bool tableNumbering) {
  TBlobBuffer& blob = ValidateBlobHandle(BlobReference(BlobFieldDesc(field, tableNumbering), record));
  if (offset >= blob.Size()) return 0;
  const std::uint32_t n = std::min(count, blob.Size() - offset);
  std::memcpy(buffer, blob.Data().data() + offset, n);
  return n;
}

void TDataCursor::WriteBlobData(int field, std::uint8_t* record, std::uint32_t count, const std::uint8_t* buffer,
                                std::uint32_t offset, bool tableNumbering) {
  const TFieldDescriptor& desc = BlobFieldDesc(field, tableNumbering);
  TBlobBuffer& blob = ValidateBlobHandle(BlobReference(desc, record));
  if (blob.OpenMode != kBlobReadWrite) RaiseError(10030);
  const std::uint64_t end = static_cast<std::uint64_t>(offset) + count;
  if (end > 0x7FFFFFFFu) RaiseError(10029);
  blob.Modified = true;
  if (end > blob.Size()) blob.SetSize(static_cast<std::uint32_t>(end));
  if (count > 0) std::memcpy(blob.Data().data() + offset, buffer, count);
  // A value written through the handle makes the field non-NULL for the
  // record's constraint checks.
  record[desc.Offset()] = blob.Size() > 0 ? 1 : 0;
}

void TDataCursor::TruncateBlob(int field, std::uint8_t* record, std::uint32_t length, bool tableNumbering) {
  const TFieldDescriptor& desc = BlobFieldDesc(field, tableNumbering);
  TBlobBuffer& blob = ValidateBlobHandle(BlobReference(desc, record));
  if (blob.OpenMode != kBlobReadWrite) RaiseError(10030);
  if (length > 0x7FFFFFFFu) RaiseError(10029);
  blob.Modified = true;
  blob.SetSize(length);
  record[desc.Offset()] = length > 0 ? 1 : 0;
}

std::uint32_t TDataCursor::GetBlobSize(int field, const std::uint8_t* record, bool tableNumbering) {
  return ValidateBlobHandle(BlobReference(BlobFieldDesc(field, tableNumbering), record)).Size();
}

void TDataCursor::CopyBlobInto(const TFieldDescriptor& field, std::uint8_t* target) {
  std::vector<std::uint8_t> source(fCurrent);
  TBlobBuffer& from = OpenBlobHandle(field, source.data(), true, kBlobRead);
  std::vector<std::uint8_t> bytes = from.Data();
  FreeBlobHandle(field, source.data());
  TBlobBuffer& to = OpenBlobHandle(field, target, true, kBlobReadWrite);
  to.Data() = std::move(bytes);
  to.Modified = true;
  target[field.Offset()] = to.Size() > 0 ? 1 : 0;
}

// ---- whole records ----

void TDataCursor::FreeAllBlobs(bool all) {
  for (std::size_t i = fOpenBlobs.size(); i-- > 0;)
    if (all || fOpenBlobs[i].Buffer->OpenFlag) fOpenBlobs.erase(fOpenBlobs.begin() + static_cast<std::ptrdiff_t>(i));
}

void TDataCursor::ReleaseRecordBlobHandles(std::uint8_t* record) {
  for (const TFieldDescriptor& field : fFields)
    if (field.DataType() == dtBlob && RecordBlobHandle(field, record)) FreeBlobHandle(field, record);
}

void TDataCursor::ReleaseRecordBlobs(std::uint8_t* record) {
  for (const TFieldDescriptor& field : fFields) {
    if (field.DataType() != dtBlob) continue;
    const TBlobBuffer* blob = RecordBlobHandle(field, record);
    if (blob && (!blob->Modified || blob->OpenFlag)) FreeBlobHandle(field, record);
  }
}

void TDataCursor::EmptyRecordBlobs(std::uint8_t* record) {
  for (const TFieldDescriptor& field : fFields) {
    if (field.DataType() != dtBlob) continue;
    TBlobBuffer& blob = OpenBlobHandle(field, record, true, kBlobReadWrite);
    blob.Modified = true;
    blob.SetSize(0);
  }
}

void TDataCursor::OpenRecordBlobsForTrigger(std::uint8_t* record) {
  for (const TFieldDescriptor& field : fFields)
    if (field.DataType() == dtBlob) OpenBlobHandle(field, record, false, kBlobSnapshot);
}

// ---- posting ----

void TDataCursor::StampOpenBlobs(std::uint8_t* record) {
  for (const TFieldDescriptor& field : fFields) {
    if (field.DataType() != dtBlob) continue;
    TBlobBuffer* blob = RecordBlobHandle(field, record);
    if (!blob || !blob->Modified || blob->OpenMode == kBlobSnapshot) continue;
    blob->Stamp = NextBlobStamp();
    WriteUInt32LE(record + field.Offset() + 5, blob->Stamp);
  }
}

void TDataCursor::WriteBlob(TBlobBuffer& blob) {
  // The handle keeps its plain contents: it may stay open after the post.
  const std::vector<std::uint8_t>& plain = blob.Data();
  TByteBuffer packed;
  const std::uint8_t* bytes = plain.data();
  std::size_t size = plain.size();
  if (blob.Field && blob.Field->Compression() > 0 && size > 0) {
    packed = GetSession()->Engine()->CompressBuffer(plain.data(), size, blob.Field->Compression());
    bytes = packed.data();
    size = packed.size();
  }
  if (size > 0x7FFFFFFFu) RaiseError(10029);
  fTable->BlobFile().WriteChain(this, blob.FirstBlock, blob.Stamp, bytes, static_cast<std::uint32_t>(size));
  blob.Modified = false;
}

bool TDataCursor::WriteOpenBlobs(const std::uint8_t* record) {
  const TOpenBlob* first = nullptr;
  for (const TOpenBlob& open : fOpenBlobs) {
    const TBlobBuffer& blob = *open.Buffer;
    if (!blob.Modified || blob.OpenMode == kBlobSnapshot) continue;
    if (first && first->Buffer->Record != blob.Record) RaiseError(8963);
    if (!first) first = &open;
  }
  bool written = false;
  for (const TFieldDescriptor& field : fFields) {
    if (field.DataType() != dtBlob) continue;
    TBlobBuffer* blob = RecordBlobHandle(field, record);
    if (!blob || !blob->Modified || blob->OpenMode == kBlobSnapshot) continue;
    WriteBlob(*blob);
    written = true;
  }
  return written;
}

void TDataCursor::StoreBlobReferences(std::uint8_t* record) {
  for (const TFieldDescriptor& field : fFields) {
    if (field.DataType() != dtBlob) continue;
    const TBlobBuffer* blob = RecordBlobHandle(field, record);
    if (blob && blob->OpenMode != kBlobSnapshot) SetBlobReference(field, record, blob->FirstBlock, blob->FirstBlock != 0);
  }
}

bool TDataCursor::PostRecordBlobs(std::uint8_t* record) {
  StampOpenBlobs(record);
  const bool written = WriteOpenBlobs(record);
  StoreBlobReferences(record);
  FreeAllBlobs(false);
  return written;
}

std::vector<TDataCursor::TBlobState> TDataCursor::CaptureBlobStates() const {
  std::vector<TBlobState> states;
  states.reserve(fOpenBlobs.size());
  for (const TOpenBlob& open : fOpenBlobs)
    states.push_back(TBlobState{open.Buffer.get(), open.Buffer->Modified, open.Buffer->Stamp, open.Buffer->FirstBlock});
  return states;
}

void TDataCursor::RestoreBlobStates(const std::vector<TBlobState>& states) {
  for (std::size_t i = fOpenBlobs.size(); i-- > 0;) {
    TBlobBuffer* blob = fOpenBlobs[i].Buffer.get();
    const auto state = std::find_if(states.begin(), states.end(), [&](const TBlobState& s) { return s.Buffer == blob; });
    if (state == states.end()) {
      fOpenBlobs.erase(fOpenBlobs.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    blob->Modified = state->Modified;
    blob->Stamp = state->Stamp;
    blob->FirstBlock = state->FirstBlock;
  }
}

void TDataCursor::FinishBlobPost(const std::vector<TBlobState>& states, std::uint32_t number) {
  for (const TBlobState& state : states) {
    const bool open = std::any_of(fOpenBlobs.begin(), fOpenBlobs.end(),
                                  [&](const TOpenBlob& o) { return o.Buffer.get() == state.Buffer; });
    if (!state.Modified || !open || state.Buffer->Modified) continue;
    state.Buffer->Record = number;
    if (state.Buffer->Field && IsTextIndexField(state.Buffer->Field->FieldNumber())) state.Buffer->SaveCopy();
  }
}

void TDataCursor::BlobBlockChanging(TBuffer& block) {
  if (!fJournal) return;
  block.Pin();
  fJournal->Touch(&block);
}
