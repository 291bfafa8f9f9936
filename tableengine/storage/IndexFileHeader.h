#pragma once

#include <cstdint>

#include "tableengine/storage/TableFileHeader.h"

// The 512-byte header of an index file, byte for byte as stored at offset 0,
// with typed access to its fields.
class TIndexFileHeader : public TTableFileHeader {
public:
  static constexpr int kSlotCount = 32;
  static constexpr int kTextIndexSlot = 31;
  static constexpr int kMaxSecondaryCount = 30;

  enum : std::size_t {
    kOfsFirstFreePage = 25,
    kOfsNextPage = 29,
    kOfsSecondaryCount = 33,
    kOfsRootPages = 34,
    kOfsDataPages = 162,
    kOfsModifiedMark = 290,
  };

  // A header with every byte zero.
  TIndexFileHeader() : TTableFileHeader(kOfsModifiedMark) {}

  // Head of the free-page chain; 0 = none.
  std::uint32_t FirstFreePage() const { return UInt32At(kOfsFirstFreePage); }
  void SetFirstFreePage(std::uint32_t page) { SetUInt32At(kOfsFirstFreePage, page); }
  // Page count + 1.
  std::int32_t NextPage() const { return Int32At(kOfsNextPage); }
  void SetNextPage(std::int32_t page) { SetInt32At(kOfsNextPage, page); }
  std::uint8_t SecondaryCount() const { return *At(kOfsSecondaryCount); }
  void SetSecondaryCount(std::uint8_t count) { *At(kOfsSecondaryCount) = count; }
  // Root and data page of slot 0-31.
  std::uint32_t RootPage(int slot) const { return UInt32At(SlotOffset(kOfsRootPages, slot)); }
  void SetRootPage(int slot, std::uint32_t page) { SetUInt32At(SlotOffset(kOfsRootPages, slot), page); }
  std::uint32_t DataPage(int slot) const { return UInt32At(SlotOffset(kOfsDataPages, slot)); }
  void SetDataPage(int slot, std::uint32_t page) { SetUInt32At(SlotOffset(kOfsDataPages, slot), page); }

private:
  static std::size_t SlotOffset(std::size_t table, int slot) { return table + 4 * static_cast<std::size_t>(slot); }
};
