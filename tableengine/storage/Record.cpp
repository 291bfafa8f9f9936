/*
 * Moves records between memory and the data file's disk image, and reads and writes the prefix
 * fields at the start of each record. Loading decrypts the image before the buffer takes it, while
 * saving copies the record out first and encrypts only the copy, so the record in memory stays
 * readable. On a record shorter than the prefix, the setters do nothing and the getters give
 * zeros.
 */
#include "tableengine/storage/Record.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ShortString.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/DataFileLayout.h"

using namespace DataFileLayout;

TRecord::TRecord(TDataFile* file) : TBuffer(file) {}

TRecord::TRecord(TDataFile* file, std::uint8_t* place, std::uint32_t room) : TBuffer(file, place, room) {}

// One block holds the object and, right behind it, its image of room bytes. The class's own
// operator delete frees that whole block, so the returned pointer needs no special deleter.
std::unique_ptr<TRecord> TRecord::New(TDataFile* file) {
  const auto room = static_cast<std::uint32_t>(std::max<std::int32_t>(0, file->UsableBufferSize()));
  void* memory = ::operator new(sizeof(TRecord) + room);
  // If the constructor throws, no object exists that could free the block, so it is released here
  // before the error goes on.
  try {
    auto* place = static_cast<std::uint8_t*>(memory) + sizeof(TRecord);
    return std::unique_ptr<TRecord>(new (memory) TRecord(file, place, room));
  } catch (...) {
    ::operator delete(memory);
    throw;
  }
}

TDataFile* TRecord::DataFile() const { return static_cast<TDataFile*>(Owner()); }

bool TRecord::HasPrefix() const { return Size() >= kRecordPrefixSize; }

void TRecord::ClearForLoad(int kind) {
  (void)kind;
  EmptyTo(static_cast<std::uint32_t>(std::max<std::int32_t>(0, DataFile()->UsableBufferSize())));
}

void TRecord::LoadFromDisk(std::uint8_t* image) {
  if (DataFile()->IsEncrypted()) DataFile()->Table()->DecryptBuffer(image, DataFile()->GetRecordLength());
  TBuffer::LoadFromDisk(image);
}

void TRecord::SaveToDisk(std::uint8_t* image) {
  TBuffer::SaveToDisk(image);
  if (DataFile()->IsEncrypted()) DataFile()->Table()->EncryptBuffer(image, DataFile()->GetRecordLength());
}

void TRecord::SaveRunToDisk(TBuffer* const* buffers, std::size_t count, std::uint8_t* image) {
  TDataFile* const file = DataFile();
  const auto usable = static_cast<std::size_t>(std::max<std::int32_t>(0, file->UsableBufferSize()));
  const auto unit = static_cast<std::size_t>(std::max<std::int32_t>(0, file->PhysicalBufferSize()));
  const bool encrypted = file->IsEncrypted();
  for (std::size_t k = 0; k < count; ++k, image += unit) {
    TBuffer* const record = buffers[k];
    const std::size_t n = std::min<std::size_t>(record->Size(), usable);
    if (n > 0) std::memcpy(image, record->Data(), n);
    // Zeros fill the rest of the unit, so that no earlier content of image reaches the file: 90
    // bytes in a unit of 96 are followed by 6 zeros.
    if (unit > n) std::memset(image + n, 0, unit - n);
    if (encrypted) file->Table()->EncryptBuffer(image, file->GetRecordLength());
    record->SetDirty(false);
  }
}

std::uint8_t TRecord::GetStatus() const { return HasPrefix() ? Data()[kOfsStatus] : 0; }

// A record changed again while dirty counts nothing more with its cache.
void TRecord::SetStatus(std::uint8_t status) {
  if (!HasPrefix()) return;
  Data()[kOfsStatus] = status;
  if (!Dirty()) SetDirty(true);
}

std::uint32_t TRecord::GetNextDeleted() const {
  // In an active record the same word holds its own number, so it counts as a link only under the
  // deleted status.
  return HasPrefix() && GetStatus() == kStatusDeleted ? ReadUInt32LE(Data() + kOfsNextOrSelf) : 0;
}

void TRecord::SetNextDeleted(std::uint32_t record) {
  if (!HasPrefix()) return;
  WriteUInt32LE(Data() + kOfsNextOrSelf, record);
  if (!Dirty()) SetDirty(true);
}

// Overwrites the word that SetNextDeleted fills, so on a record in the deleted chain it would lose
// the link.
void TRecord::SetPhysicalNumber(std::uint32_t record) {
  if (HasPrefix()) WriteUInt32LE(Data() + kOfsNextOrSelf, record);
}

std::uint32_t TRecord::GetRecordID() const { return HasPrefix() ? ReadUInt32LE(Data() + kOfsRecordID) : 0; }

void TRecord::SetRecordID(std::uint32_t id) {
  if (!HasPrefix()) return;
  WriteUInt32LE(Data() + kOfsRecordID, id);
  if (!Dirty()) SetDirty(true);
}

void TRecord::GetRecordHash(std::uint8_t* target) const {
  if (HasPrefix()) std::memcpy(target, Data() + kOfsRecordHash, kRecordHashSize);
  else std::memset(target, 0, kRecordHashSize);
}

void TRecord::SetRecordHash(const std::uint8_t* hash) {
  if (!HasPrefix()) return;
  std::memcpy(Data() + kOfsRecordHash, hash, kRecordHashSize);
  if (!Dirty()) SetDirty(true);
}
