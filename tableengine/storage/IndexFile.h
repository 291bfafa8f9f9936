#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tableengine/storage/DescriptorGeneration.h"
#include "tableengine/storage/IndexDescriptor.h"
#include "tableengine/storage/IndexFileHeader.h"
#include "tableengine/storage/TableFile.h"

class TCursorServices;
class TDataFile;

// The index file of a table: the 512-byte header, 32 index descriptor slots
// (primary, 30 secondary, text index), then the pages of every index's
// B-tree, cached as TPage buffers. Takes the page size, the fields and the
// encryption of its table from the table's data file.
class TIndexFile : public TTableFile {
public:
  static constexpr std::int64_t kDescriptorsOffset = 512;
  static constexpr std::int64_t kDescriptorsSize = 0x6000;
  static constexpr std::int64_t kFirstPageOffset = 0x6200;
  static constexpr int kMaxKeySum = 4106;

  TIndexFile(TTableFileOwner* table, const TDataFile* dataFile);

  // Opens the file and reads and checks the header (version, signature,
  // secondary count: 12035, 12036, 8961), then reads the descriptors.
  void Open() override;
  // Clears the descriptor slots, then closes.
  void Close() override;
  // Creates the file with a zeroed header (version 6, the engine's digest,
  // next page 1), marked dirty, and zeroed descriptors.
  void CreateFile() override;

  std::unique_ptr<TBuffer> NewBuffer() override;
  // Raises 8965.
  [[noreturn]] void RaiseCorrupt() override;
  // Raises 9479 when the used size is above the engine's largest file size.
  void CheckSizeLimit() override;
  void AddBuffer() override;
  std::int32_t MaxBufferCount() const override;
  std::int32_t ReadAheadDefault() const override { return 1; }
  bool ProbationOnSpill() const override { return true; }
  std::int32_t PhysicalBufferSize() const override;
  std::int32_t UsableBufferSize() const override;
  std::int64_t FirstBufferOffset() const override { return kFirstPageOffset; }
  // final: the cursor's checks per append read it directly.
  std::int32_t LastBufferNumber() const final { return fHeader.NextPage() - 1; }
  int CapacityStep() const override { return 4; }
  void ReadHeader() override;
  // When forced or dirty: counts a change and writes the 512 bytes
  // (encrypted when the table is). Answers whether it wrote.
  bool WriteHeader(bool force) override;
  // Cuts the file after the descriptors and empties the page counters and
  // every root and data page; the descriptors stay.
  void ResetHeader() override;
  // Raises 8961 at the first fault of the header or the descriptors.
  void VerifyHeader() override;
  // Logs each fault through the cursor and, unless verifyOnly, mends it.
  bool RepairHeader(TCursorServices* cursor, bool verifyOnly) override;
  bool HeaderChanged() override;

  // Reads the 32 slots; keeps slot 0 to the secondary count and slot 31.
  void ReadIndexDescriptors();
  // Writes the slots when forced or changed; answers whether it wrote.
  bool WriteIndexDescriptors(bool force);

  std::uint32_t GetRootPage(int slot) const { return fHeader.RootPage(slot); }
  void SetRootPage(int slot, std::uint32_t page);
  std::uint32_t GetDataPage(int slot) const { return fHeader.DataPage(slot); }
  void SetDataPage(int slot, std::uint32_t page);
  // The head of the free-page chain, or the next page when the chain is empty.
  std::uint32_t GetFirstFreePage() const;
  void SetFirstFreePage(std::uint32_t page);
  int GetSecondaryIndexCount() const { return fHeader.SecondaryCount(); }
  void SetSecondaryIndexCount(int count);
  // The primary index's first key field is RecordID.
  bool IsDefaultPrimaryIndex() const;
  const TIndexDescriptor& GetIndexDescriptor(int slot) const;
  // Takes the definition's index values into the slot; its root page becomes 0.
  void SetIndexDescriptor(int slot, const TIndexDescriptor& definition);
  // Takes over the name, key fields and descending flags.
  void UpdateIndexDescriptor(int slot, const TIndexDescriptor& descriptor);
  // Puts the definition into slot 0 (unique, no name). Raises 9993, 9487, 12292.
  void DefinePrimaryIndex(const TIndexDescriptor& definition);
  // Adds a secondary index. Raises 9487, 10010, 10022, 10027, 12292.
  void AddSecondaryIndex(const TIndexDescriptor& definition);
  // With remove, drops secondary slot 1-30 and moves the later slots down;
  // otherwise empties the index (slot 0 reverts to the default primary index).
  void RemoveIndex(int slot, bool remove);
  // A primary or secondary index has the name, without regard to case.
  bool IndexNameExists(const std::string& name) const;
  // 0, or 1 to the page count when the file has pages.
  bool IsValidPage(std::uint32_t page) const;

  // Page size and usable area from the data file.
  std::int32_t PageSize() const;
  bool IsEncrypted() const;
  const TDataFile* DataFile() const { return fDataFile; }
  const TIndexFileHeader& Header() const { return fHeader; }
  bool DescriptorsDirty() const { return fDescriptorsDirty; }
  // Changes whenever the slots may have changed (DescriptorGeneration.h).
  std::uint64_t DescriptorGeneration() const { return fDescriptorGeneration; }
  // Moves whenever a cached page of this file may have changed: a page was
  // changed, restored, cleared or read from the disk (TPage), handed out for
  // writing, or the header was read again or reset. With PagesIdentity, two
  // equal answers mean that no page changed in between.
  std::uint64_t PageGeneration() const { return fPageGeneration; }
  void NotePageChange() { ++fPageGeneration; }
  // Tells this file object from every other of the process.
  std::uint64_t PagesIdentity() const { return fPagesIdentity; }

private:
  void CheckKeyFields(const TIndexDescriptor& definition) const;
  void TakeDefinition(int slot, const TIndexDescriptor& definition);
  void ReadHeaderImage();
  // Decrypts the descriptor area in block when the table is encrypted and
  // takes the slots in use.
  void TakeIndexDescriptors(std::uint8_t* block);

  const TDataFile* fDataFile;
  TIndexFileHeader fHeader;
  std::array<TIndexDescriptor, TIndexFileHeader::kSlotCount> fSlots;
  bool fDescriptorsDirty = false;
  std::uint64_t fDescriptorGeneration = NextDescriptorGeneration();
  std::uint64_t fPageGeneration = 0;
  const std::uint64_t fPagesIdentity = NextDescriptorGeneration();
};
