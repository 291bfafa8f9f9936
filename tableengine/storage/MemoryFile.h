#pragma once

#include <memory>

#include "tableengine/storage/BaseFile.h"

// An engine file kept wholly in memory in pages of 64 KB; the files of the
// in-memory database. Pages are not zero-filled when made: the bytes a
// growth of the file skips over are zeroed then, so every byte before the
// end reads as written or as zero.
class TMemoryFile : public TBaseFile {
public:
  static constexpr std::int64_t kPageSize = 65536;

  explicit TMemoryFile(TDataEngine* engine) : TBaseFile(engine) {}

  std::int32_t CreateHandle() override;
  std::int32_t Read(std::int32_t handle, void* buffer, std::int32_t count) override;
  std::int32_t Write(std::int32_t handle, const void* buffer, std::int32_t count) override;

  // Grows the pages to hold n bytes (rounded up to whole pages); n at most 0
  // frees them all, a smaller n frees nothing.
  void SetCapacity(std::int64_t n);
  // Bytes held by the pages, a multiple of 64 KB.
  std::int64_t Capacity() const { return std::int64_t(fPages.size()) * kPageSize; }

private:
  using TPage = std::unique_ptr<std::uint8_t[]>;
  // Copies between the pages and a buffer, from the file offset onward.
  void CopyOut(std::int64_t offset, std::uint8_t* buffer, std::int32_t count) const;
  void CopyIn(std::int64_t offset, const std::uint8_t* buffer, std::int32_t count);
  // Zero-fills the bytes from one offset to another (within the pages).
  void ZeroRange(std::int64_t from, std::int64_t to);

  std::vector<TPage> fPages;
};
