#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tableengine/storage/BlobFileHeader.h"
#include "tableengine/storage/TableFile.h"

class TBlock;
class TCursorServices;
class TDataFile;

// The BLOB file of a table: the 512-byte header, then fixed-size blocks
// cached as TBlock buffers, chained into the stored values of BLOB fields
// and into the free-block chain. Takes the block size and the encryption of
// its table from the table's data file.
class TBlobFile : public TTableFile {
public:
  static constexpr std::int64_t kFirstBlockOffset = 512;

  TBlobFile(TTableFileOwner* table, const TDataFile* dataFile);

  // Opens the file and reads and checks the header (12035, 12036).
  void Open() override;
  // Creates the file with a new header (version 6, the engine's digest,
  // next block 1), marked dirty.
  void CreateFile() override;

  std::unique_ptr<TBuffer> NewBuffer() override;
  // Raises 8963.
  [[noreturn]] void RaiseCorrupt() override;
  // Raises 9479 when the used size is above the engine's largest file size.
  void CheckSizeLimit() override;
  void AddBuffer() override;
  std::int32_t MaxBufferCount() const override;
  std::int32_t ReadAheadDefault() const override { return 1; }
  std::int32_t PhysicalBufferSize() const override;
  std::int32_t UsableBufferSize() const override;
  std::int64_t FirstBufferOffset() const override { return kFirstBlockOffset; }
  std::int32_t LastBufferNumber() const override { return fHeader.NextBlock() - 1; }
  int CapacityStep() const override { return 32; }
  // The cursor's BLOB read-ahead request, at most the default; 1 without a cursor.
  std::int32_t ReadAheadCount(TCursorServices* cursor, int direction) override;
  void ReadHeader() override;
  // When forced or dirty: counts a change and writes the 512 bytes
  // (encrypted when the table is). Answers whether it wrote.
  bool WriteHeader(bool force) override;
  // Cuts the file after the header and empties its counters.
  void ResetHeader() override;
  // Raises 8961 when the first free block is not valid.
  void VerifyHeader() override;
  // Logs each fault through the cursor and, unless verifyOnly, mends it:
  // a partial block at the end, the block count, the free-block pointer.
  bool RepairHeader(TCursorServices* cursor, bool verifyOnly) override;
  bool HeaderChanged() override;

  // The head of the free-block chain, or the next block when it is empty.
  std::int32_t GetFirstFreeBlock() const;
  void SetFirstFreeBlock(std::int32_t block);
  // 0, or 1 to the block count when the file has blocks.
  bool IsValidBlock(std::int64_t block) const;
  // Copies the 512-byte header image.
  void CopyHeaderImage(std::uint8_t* target) const;

  // Takes a block off the free chain (or a new one at the end), cleared and
  // pinned; release it with ReleaseBuffer.
  TBlock* AllocateBlock(TCursorServices* cursor, std::int32_t& number);
  // Puts the block at the head of the free chain; nothing else changes.
  void FreeBlock(TBlock& block);
  // Stores the bytes as the chain of a value with the stamp, reusing the
  // chain at first (0: none) and freeing what is left of it; first becomes
  // the chain's first block (0 for no bytes). Raises 8963 and 8711.
  void WriteChain(TCursorServices* cursor, std::int32_t& first, std::uint32_t stamp, const std::uint8_t* data,
                  std::uint32_t size);
  // Reads the chain at first into data. False, with nothing read, when the
  // first block carries another stamp (the value was changed by another
  // writer). Raises 8963 for a bad link or stamp on the way and 8711 for a
  // chain shorter than its total length.
  bool ReadChain(TCursorServices* cursor, std::int32_t first, std::uint32_t stamp, std::vector<std::uint8_t>& data);
  // Frees every block of the chain at first, each given the stamp. Raises 8963.
  void FreeChain(TCursorServices* cursor, std::int32_t first, std::uint32_t stamp);

  std::int32_t BlockSize() const;
  bool IsEncrypted() const;
  const TBlobFileHeader& Header() const { return fHeader; }

private:
  // changing tells the cursor first that the block is about to change.
  TBlock* PinBlock(TCursorServices* cursor, std::int64_t number, bool changing = false);
  void ReadHeaderImage();

  const TDataFile* fDataFile;
  TBlobFileHeader fHeader;
};
