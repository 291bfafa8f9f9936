#pragma once

#include <array>
#include <cstdint>

#include "tableengine/storage/Buffer.h"

class TBlobFile;

// One block of a BLOB file: the 18-byte block header (previous and next
// block, bytes used, stamp, total length) and the data after it. Encrypted
// tables encrypt each block by itself on disk.
class TBlock : public TBuffer {
public:
  static constexpr std::size_t kHeaderSize = 18;

  explicit TBlock(TBlobFile* file);

  // Copies the other block's bytes and header.
  void Assign(const TBuffer& other) override;
  // Zeroes the data and the header.
  void Clear(int kind) override;
  // Decrypts the image when the table is encrypted, then takes header and data.
  void LoadFromDisk(std::uint8_t* image) override;
  // Puts header and data into the image and encrypts it when the table is encrypted.
  void SaveToDisk(std::uint8_t* image) override;

  // Data bytes in use; setting it also sizes the data to n.
  std::uint16_t GetUsed() const;
  void SetUsed(std::uint16_t n);
  // Length of the whole stored value on a chain's first block, else 0.
  std::uint32_t GetTotalLength() const;
  void SetTotalLength(std::uint32_t length);
  std::uint32_t GetStamp() const;
  void SetStamp(std::uint32_t stamp);
  std::uint32_t GetPreviousBlock() const;
  void SetPreviousBlock(std::uint32_t block);
  std::uint32_t GetNextBlock() const;
  void SetNextBlock(std::uint32_t block);
  // Copies min(count, used) bytes at offset into target and answers that
  // number. Raises 10029 when count exceeds the usable block size.
  std::uint32_t ReadData(std::uint32_t offset, std::uint32_t count, std::uint8_t* target) const;
  // Copies count bytes to offset, used := offset + count; answers count.
  // Raises 10029 when count exceeds the usable block size.
  std::uint32_t WriteData(std::uint32_t offset, std::uint32_t count, const std::uint8_t* source);

private:
  TBlobFile* BlobFile() const;
  void SetField(std::size_t offset, std::uint32_t value, int width);

  std::array<std::uint8_t, kHeaderSize> fHeader{};
};
