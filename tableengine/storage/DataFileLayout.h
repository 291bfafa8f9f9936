#pragma once

#include <cstdint>
#include <vector>

#include "tableengine/storage/DataFileHeader.h"
#include "tableengine/storage/FieldDescriptor.h"

// Geometry of a data file: the header, the field descriptors after it, then
// the records, each starting with a fixed 25-byte prefix.
namespace DataFileLayout {

constexpr std::uint32_t kMaxFieldCount = 1024;
constexpr std::uint32_t kMaxBlobFieldCount = 128;
constexpr std::uint32_t kMaxRecordLength = 65534;
constexpr std::uint32_t kRecordPrefixSize = 25;

// The index page sizes and BLOB block sizes a table may have. Index pages are
// whole multiples of 512; the largest keeps a page's packed size, and one key
// more, within its 16-bit field.
constexpr std::uint32_t kMinIndexPageSize = 1024;
constexpr std::uint32_t kMaxIndexPageSize = 16384;
constexpr std::uint32_t kIndexPageSizeStep = 512;
constexpr std::uint32_t kMinBlobBlockSize = 64;
constexpr std::uint32_t kMaxBlobBlockSize = 65536;
constexpr std::uint32_t kDefaultIndexPageSize = 4096;
constexpr std::uint32_t kDefaultBlobBlockSize = 512;
constexpr bool IsValidIndexPageSize(std::uint32_t size) {
  return size >= kMinIndexPageSize && size <= kMaxIndexPageSize && size % kIndexPageSizeStep == 0;
}
constexpr bool IsValidBlobBlockSize(std::uint32_t size) {
  return size >= kMinBlobBlockSize && size <= kMaxBlobBlockSize;
}

// Offsets inside a record.
constexpr std::size_t kOfsStatus = 0;
constexpr std::size_t kOfsNextOrSelf = 1;  // own number, or the next deleted record
constexpr std::size_t kOfsRecordID = 5;
constexpr std::size_t kOfsRecordHash = 9;
constexpr std::size_t kRecordHashSize = 16;

constexpr std::uint8_t kStatusActive = 0;
constexpr std::uint8_t kStatusDeleted = 1;

// Offset of the first record (and the end of the descriptors).
constexpr std::uint64_t FirstRecordOffset(std::uint32_t fieldCount) {
  return TDataFileHeader::kSize + static_cast<std::uint64_t>(TFieldDescriptor::kSize) * fieldCount;
}
// The record length for the bytes a record's fields take: rounded up to 8.
constexpr std::uint32_t RoundRecordLength(std::uint32_t length) { return (length + 7u) & ~7u; }

// Result of laying out the fields of a new table.
struct TRecordLayout {
  std::uint16_t ErrorCode = 0;  // 0, 9498 (too many BLOB fields) or 9477 (record too long)
  std::uint32_t RecordLength = 0;
  std::uint16_t BlobFieldCount = 0;
};
// Record length and BLOB field count of fields whose sizes are set: 25 plus
// stored size + 1 per stored field, rounded up to 8. Calculated fields take
// no place.
TRecordLayout ComputeRecordLayout(const std::vector<TFieldDescriptor>& fields);

}  // namespace DataFileLayout
