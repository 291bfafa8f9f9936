#pragma once

#include <cstdint>

#include "tableengine/storage/TableFileHeader.h"

// The 512-byte header of a BLOB file, byte for byte as stored at offset 0,
// with typed access to its fields.
class TBlobFileHeader : public TTableFileHeader {
public:
  enum : std::size_t {
    kOfsFirstFreeBlock = 25,
    kOfsNextBlock = 29,
    kOfsModifiedMark = 33,
  };

  // A header with every byte zero.
  TBlobFileHeader() : TTableFileHeader(kOfsModifiedMark) {}

  // Head of the free-block chain; 0 = none.
  std::int32_t FirstFreeBlock() const { return Int32At(kOfsFirstFreeBlock); }
  void SetFirstFreeBlock(std::int32_t block) { SetInt32At(kOfsFirstFreeBlock, block); }
  // Block count + 1.
  std::int32_t NextBlock() const { return Int32At(kOfsNextBlock); }
  void SetNextBlock(std::int32_t block) { SetInt32At(kOfsNextBlock, block); }
};
