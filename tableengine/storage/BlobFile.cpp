/*
 * Stores BLOB values as chains of fixed-size blocks and keeps the blocks no longer used in a free
 * chain whose head is in the header. WriteChain takes blocks through AllocateBlock, which prefers
 * the free chain over growing the file, and FreeChain gives them back through FreeBlock. PinBlock
 * is the way to a block for all of them, and each pin must be matched by ReleaseBuffer. Header
 * changes stay in memory, marked dirty, until WriteHeader. The stamp in each block lets ReadChain
 * notice that a value was replaced.
 */
#include "tableengine/storage/BlobFile.h"

#include <algorithm>
#include <cstring>

#include "tableengine/storage/Block.h"
#include "tableengine/storage/CursorServices.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataFile.h"

// Members are constructed after the base class, so the base constructor must not read from
// fHeader.
TBlobFile::TBlobFile(TTableFileOwner* table, const TDataFile* dataFile)
    : TTableFile(table, fHeader), fDataFile(dataFile) {}

std::int32_t TBlobFile::BlockSize() const { return static_cast<std::int32_t>(fDataFile->GetBlobBlockSize()); }
bool TBlobFile::IsEncrypted() const { return fDataFile->IsEncrypted(); }

// --- opening, creating ---

void TBlobFile::Open() {
  if (IsOpen()) return;
  TBufferedFile::Open();
  fHeader.Clear();
  ReadHeader();
  CheckHeaderIdentity(fHeader);
  AfterOpen();
}

void TBlobFile::CreateFile() {
  TBufferedFile::CreateFile();
  fHeader.StartNew(Engine()->SignatureDigest.Get().data());
  // Next block 1 makes LastBufferNumber 0, a file without blocks. The header is only marked dirty
  // here, to be written later.
  fHeader.SetNextBlock(1);
  fHeaderDirty = true;
  AfterOpen();
}

// --- the cache's view of the file ---

std::unique_ptr<TBuffer> TBlobFile::NewBuffer() { return std::make_unique<TBlock>(this); }

void TBlobFile::RaiseCorrupt() { RaiseError(8963); }

void TBlobFile::CheckSizeLimit() {
  if (GetFileSize() > Engine()->MaxFileSize) RaiseError(9479);
}

void TBlobFile::AddBuffer() {
  fHeader.SetNextBlock(fHeader.NextBlock() + 1);
  fHeaderDirty = true;
}

std::int32_t TBlobFile::MaxBufferCount() const {
  const TDataEngine* engine = Engine();
  return LimitedBufferCount(UsableBufferSize() + static_cast<std::int64_t>(sizeof(TBlock)),
                            engine->MaxTableBlobBufferSize, engine->MaxTableBlobBufferCount);
}

std::int32_t TBlobFile::PhysicalBufferSize() const { return BlockSize(); }
// A block size below the block header gives 0 instead of a negative size, and WriteChain refuses
// to store into 0 usable bytes.
std::int32_t TBlobFile::UsableBufferSize() const {
  return std::max<std::int32_t>(0, BlockSize() - static_cast<std::int32_t>(TBlock::kHeaderSize));
}

std::int32_t TBlobFile::ReadAheadCount(TCursorServices* cursor, int) {
  return cursor ? std::max(1, std::min(cursor->GetBlobReadAhead(ReadAheadDefault()), ReadAheadDefault())) : 1;
}

// --- the header ---

void TBlobFile::ReadHeaderImage() { ReadHeaderBytes(fHeader, IsEncrypted()); }

void TBlobFile::ReadHeader() {
  ReadHeaderImage();
  fHeaderDirty = false;
}

bool TBlobFile::WriteHeader(bool force) {
  if (!force && !fHeaderDirty) return false;
  // The flag is cleared only after the write, so a write that raises leaves the header dirty.
  WriteHeaderBytes(fHeader, fHeaderDirty, IsEncrypted());
  fHeaderDirty = false;
  return true;
}

void TBlobFile::ResetHeader() {
  CutAfterHeader(fHeader);
  fHeader.SetFormatVersion(TBlobFileHeader::kFormatVersion);
  fHeader.SetNextBlock(1);
  fHeader.SetFirstFreeBlock(0);
  fHeaderDirty = true;
}

// 0 counts as valid because it means no block. With NextBlock 5, the numbers 0 to 4 pass; with
// NextBlock 1, only 0 does.
bool TBlobFile::IsValidBlock(std::int64_t block) const {
  return block == 0 || (LastBufferNumber() > 0 && block >= 1 && block <= LastBufferNumber());
}

void TBlobFile::VerifyHeader() {
  if (!IsValidBlock(fHeader.FirstFreeBlock())) RaiseError(8961);
}

bool TBlobFile::RepairHeader(TCursorServices* cursor, bool verifyOnly) {
  bool valid = true;
  auto finding = [&](const std::string& message) {
    valid = false;
    if (cursor) cursor->LogMessage(verifyOnly ? message : message + ", error fixed");
  };
  std::int64_t size = GetSize();
  const std::int64_t blockSize = BlockSize();
  if (size > kFirstBlockOffset && blockSize > 0 && (size - kFirstBlockOffset) % blockSize != 0) {
    finding("BLOB blocks not aligned on even block size boundaries");
    if (!verifyOnly) {
      // With 1024-byte blocks and a size of 3000, 2488 bytes follow the header, 440 of them a
      // partial block; the cut at 2560 leaves 2 blocks, so NextBlock must be 3.
      size -= (size - kFirstBlockOffset) % blockSize;
      CutFileAt(size);
    }
  }
  const std::int64_t blocks = size > kFirstBlockOffset && blockSize > 0 ? (size - kFirstBlockOffset) / blockSize : 0;
  if (fHeader.NextBlock() != blocks + 1) {
    finding("Physical BLOB block count not correct");
    if (!verifyOnly) fHeader.SetNextBlock(static_cast<std::int32_t>(blocks + 1));
  }
  // This check comes after the block count is mended because IsValidBlock measures against
  // NextBlock; with verifyOnly it still uses the stored count.
  if (!IsValidBlock(fHeader.FirstFreeBlock())) {
    finding("Invalid free BLOB block pointer in header");
    if (!verifyOnly) fHeader.SetFirstFreeBlock(0);
  }
  if (!verifyOnly) {
    fHeader.SetFormatVersion(TBlobFileHeader::kFormatVersion);
    MarkHeaderDirty();
  }
  return valid;
}

// Reading replaces the header in memory, so header changes not yet written would be lost; call it
// when there are none.
bool TBlobFile::HeaderChanged() {
  const std::uint32_t before = fHeader.ChangeCounter();
  ReadHeaderImage();
  return fHeader.ChangeCounter() != before;
}

std::int32_t TBlobFile::GetFirstFreeBlock() const {
  return fHeader.FirstFreeBlock() != 0 ? fHeader.FirstFreeBlock() : fHeader.NextBlock();
}

void TBlobFile::SetFirstFreeBlock(std::int32_t block) {
  if (fHeader.FirstFreeBlock() == block) return;
  fHeader.SetFirstFreeBlock(block);
  fHeaderDirty = true;
}

void TBlobFile::CopyHeaderImage(std::uint8_t* target) const {
  std::memcpy(target, fHeader.Bytes(), TBlobFileHeader::kSize);
}

// --- chains ---

// The block of that number, pinned; 8963 for a number outside the file or a
// block that another user changed under us.
TBlock* TBlobFile::PinBlock(TCursorServices* cursor, std::int64_t number, bool changing) {
  // One number past the last block is let through because GetFirstFreeBlock answers NextBlock when
  // the free chain is empty, and AllocateBlock pins that number.
  if (number < 1 || number > LastBufferNumber() + 1) RaiseCorrupt();
  TBuffer* buffer = nullptr;
  if (!GetBuffer(cursor, 0, static_cast<std::int32_t>(number), false, 1, buffer)) RaiseCorrupt();
  if (changing && cursor) {
    try {
      cursor->BlobBlockChanging(*buffer);
    } catch (...) {
      // The caller never receives the block when the cursor raises, so the pin has to be given
      // back here.
      ReleaseBuffer(buffer);
      throw;
    }
  }
  return static_cast<TBlock*>(buffer);
}

TBlock* TBlobFile::AllocateBlock(TCursorServices* cursor, std::int32_t& number) {
  number = GetFirstFreeBlock();
  const bool fromChain = fHeader.FirstFreeBlock() != 0;
  TBlock* block = PinBlock(cursor, number, true);
  // The link to the next free block must be taken before Clear wipes it, or the rest of the free
  // chain would be lost.
  if (fromChain) SetFirstFreeBlock(static_cast<std::int32_t>(block->GetNextBlock()));
  block->Clear(0);
  block->SetDirty(true);
  return block;
}

// Overwrites the block's next link, so a caller walking a chain must read that link first, as
// FreeChain does.
void TBlobFile::FreeBlock(TBlock& block) {
  block.SetNextBlock(static_cast<std::uint32_t>(fHeader.FirstFreeBlock()));
  SetFirstFreeBlock(block.BufferNumber());
}

// With 1000 usable bytes, a value of 2500 written over a chain of four blocks puts 1000, 1000 and
// 500 bytes into the first three and frees the fourth. Over a shorter chain, the missing blocks
// are allocated as the loop reaches them.
void TBlobFile::WriteChain(TCursorServices* cursor, std::int32_t& first, std::uint32_t stamp,
                           const std::uint8_t* data, std::uint32_t size) {
  if (size == 0) {
    if (first != 0) FreeChain(cursor, first, stamp);
    first = 0;
    return;
  }
  const auto usable = static_cast<std::uint32_t>(UsableBufferSize());
  if (usable == 0) RaiseCorrupt();
  TBlock* block = nullptr;
  std::int32_t number = first;
  if (number != 0) {
    if (!IsValidBlock(number)) RaiseCorrupt();
    block = PinBlock(cursor, number, true);
  } else {
    block = AllocateBlock(cursor, number);
    first = number;
  }
  block->SetStamp(stamp);
  block->SetPreviousBlock(0);
  // Only the first block carries the value's length; the later ones get 0.
  block->SetTotalLength(size);
  std::uint32_t written = 0;
  for (;;) {
    const std::uint32_t n = std::min(usable, size - written);
    written += block->WriteData(0, n, data + written);
    if (written >= size) break;
    // A block fresh from AllocateBlock is cleared and has no next link, so the loop goes on
    // allocating once the old chain has ended.
    std::int32_t nextNumber = static_cast<std::int32_t>(block->GetNextBlock());
    TBlock* next = nullptr;
    if (nextNumber != 0) {
      if (!IsValidBlock(nextNumber)) RaiseCorrupt();
      next = PinBlock(cursor, nextNumber, true);
    } else {
      next = AllocateBlock(cursor, nextNumber);
    }
    next->SetPreviousBlock(static_cast<std::uint32_t>(number));
    next->SetStamp(stamp);
    next->SetTotalLength(0);
    block->SetNextBlock(static_cast<std::uint32_t>(nextNumber));
    ReleaseBuffer(block);
    block = next;
    number = nextNumber;
  }
  const auto rest = static_cast<std::int32_t>(block->GetNextBlock());
  // The value's chain is ended before the surplus is freed, so it no longer leads into blocks on
  // the free chain.
  block->SetNextBlock(0);
  ReleaseBuffer(block);
  if (written < size) RaiseError(8711);
  if (rest != 0) FreeChain(cursor, rest, stamp);
}

bool TBlobFile::ReadChain(TCursorServices* cursor, std::int32_t first, std::uint32_t stamp,
                          std::vector<std::uint8_t>& data) {
  data.clear();
  if (first == 0) return true;
  if (!IsValidBlock(first)) RaiseCorrupt();
  TBlock* block = PinBlock(cursor, first);
  if (block->GetStamp() != stamp) {
    ReleaseBuffer(block);
    return false;
  }
  // The length is checked before the resize, so a damaged one cannot ask for a huge buffer: 1000
  // usable bytes and 4 blocks allow at most 4000.
  const std::uint32_t total = block->GetTotalLength();
  const auto usable = static_cast<std::uint32_t>(UsableBufferSize());
  // A total length beyond what the file's blocks can hold is a broken chain.
  if (static_cast<std::uint64_t>(total) > static_cast<std::uint64_t>(usable) * static_cast<std::uint32_t>(LastBufferNumber())) {
    ReleaseBuffer(block);
    RaiseError(8711);
  }
  data.resize(total);
  std::uint32_t read = 0;
  std::int64_t steps = 1;
  for (;;) {
    const std::uint32_t want = std::min({static_cast<std::uint32_t>(block->GetUsed()), total - read, usable});
    read += block->ReadData(0, want, data.data() + read);
    // The link is read while the block is still pinned; after the release its buffer may no longer
    // hold this block.
    const std::int64_t next = block->GetNextBlock();
    ReleaseBuffer(block);
    if (read >= total || next == 0) break;
    // More links than blocks is a cycle, which empty blocks would never end.
    if (next < 1 || next > LastBufferNumber() || ++steps > LastBufferNumber()) RaiseCorrupt();
    block = PinBlock(cursor, next);
    if (block->GetStamp() != stamp) {
      ReleaseBuffer(block);
      RaiseCorrupt();
    }
  }
  if (read < total) RaiseError(8711);
  return true;
}

// Blocks are pushed one by one, so the chain ends up reversed: freeing 3, 7, 9 leaves 9 as the
// head, then 7, 3 and the former head. The step count stops a cycle, but blocks passed before the
// error are already freed.
void TBlobFile::FreeChain(TCursorServices* cursor, std::int32_t first, std::uint32_t stamp) {
  std::int64_t number = first;
  std::int64_t steps = 0;
  while (number != 0) {
    if (number < 1 || number > LastBufferNumber() || ++steps > LastBufferNumber()) RaiseCorrupt();
    TBlock* block = PinBlock(cursor, number, true);
    const std::int64_t next = block->GetNextBlock();
    // A reader still holding a different stamp for this first block then gets false from ReadChain
    // instead of the contents of a freed block.
    block->SetStamp(stamp);
    FreeBlock(*block);
    ReleaseBuffer(block);
    number = next;
  }
}
