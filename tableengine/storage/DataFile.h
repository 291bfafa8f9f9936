#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tableengine/storage/DataFileHeader.h"
#include "tableengine/storage/DescriptorGeneration.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/TableFile.h"

class TCursorServices;
class TRecordsBitmap;

// The data file of a table: the 512-byte header, one 768-byte descriptor per
// field, then the records, cached as TRecord buffers. Holds the header and
// the descriptors in memory while open.
class TDataFile : public TTableFile {
public:
  static constexpr std::int32_t kRecordIDField = -1;
  static constexpr std::int32_t kRecordHashField = -2;

  explicit TDataFile(TTableFileOwner* table);

  // Opens the file and reads and checks the header (version, signature,
  // field count), obtains the cipher of an encrypted table and reads the
  // descriptors. Raises 8961, whether or not headers are verified, when the
  // record length, the index page size, the BLOB block size or a field's
  // place in the record lies outside what the engine can read.
  void Open() override;
  // Frees the descriptors, then closes.
  void Close() override;
  // Creates the file with a new header (version 6, the engine's signature
  // digest, next physical record 1, the default index page and BLOB block
  // sizes), marked dirty, and no fields.
  void CreateFile() override;

  std::unique_ptr<TBuffer> NewBuffer() override;
  // Raises 8962.
  [[noreturn]] void RaiseCorrupt() override;
  // Raises 9479 when the table holds the engine's most records or its used
  // size is above the engine's largest file size.
  void CheckSizeLimit() override;
  void AddBuffer() override;
  std::int32_t MaxBufferCount() const override;
  std::int32_t ReadAheadDefault() const override;
  bool ColdOnLongSweep() const override { return true; }
  std::int32_t PhysicalBufferSize() const override { return GetRecordLength(); }
  std::int32_t UsableBufferSize() const override { return GetRecordLength(); }
  std::int64_t FirstBufferOffset() const override;
  // final: the cursor's checks per append read it directly.
  std::int32_t LastBufferNumber() const final { return fHeader.NextPhysicalRecord() - 1; }
  int CapacityStep() const override { return 64; }
  // An eighth: the records a transaction changed are seldom visited again,
  // its index pages are, so those keep the larger part of the memory.
  std::int64_t SpillShare(std::int64_t limit) const override;
  // The cursor's read-ahead rule with the file's default; 1 without a cursor.
  std::int32_t ReadAheadCount(TCursorServices* cursor, int direction) override;
  void ReadHeader() override;
  // When forced or dirty: counts a change, stamps the last update and writes
  // the 512 bytes. Answers whether it wrote.
  bool WriteHeader(bool force) override;
  // Cuts the file after the descriptors and empties the header's counters;
  // the layout and attributes stay.
  void ResetHeader() override;
  // Raises 15878 for a locale that is not installed and 8961 at the first
  // fault of the header or the descriptors, or when the header read carried
  // the unsettled mark.
  void VerifyHeader() override;
  // Logs each fault through the cursor and, unless verifyOnly, mends it
  // (an unsettled mark is dropped: the next header write clears it).
  bool RepairHeader(TCursorServices* cursor, bool verifyOnly) override;
  // The header read last carried the unsettled mark: an exclusive user was
  // writing the files outside the journal when it stopped, so the files may
  // be half written. The header in memory never holds the mark.
  bool Unsettled() const { return fUnsettled; }
  // Puts the unsettled mark into the header on the disk, synced, before
  // the table's files are written outside the journal.
  void WriteUnsettledMark();
  bool HeaderChanged() override;

  // Lays out the fields of a new table (their sizes and offsets already set):
  // record length and BLOB field count. Raises 9498 or 9477.
  void SetFieldDescriptors(const std::vector<TFieldDescriptor>& fields);
  void ReadFieldDescriptors();
  // Writes the descriptors when they changed; answers whether it wrote.
  bool WriteFieldDescriptors();
  // -1 and -2 give RecordID and RecordHash, 1 ... field count a field; else none.
  const TFieldDescriptor* GetFieldDescriptor(std::int32_t number) const;
  // The field whose number matches (-1, -2 as above), or none.
  const TFieldDescriptor* FindFieldByNumber(std::int32_t number) const;
  // "RecordID", "RecordHash" or the first field of that name, without regard to case.
  const TFieldDescriptor* FindFieldByName(const std::string& name) const;
  // -1, -2, the 1-based position, or 0 when no field has the name.
  std::int32_t FieldNumberOfName(const std::string& name) const;
  // Takes over number, name, subtype, description, required, minimum,
  // default and maximum; type, sizes and offset stay.
  void AlterFieldDescriptor(std::int32_t position, const TFieldDescriptor& descriptor);
  // Raises 9487 for an index page size and 9498 for a BLOB block size
  // outside the engine's limits (DataFileLayout).
  void SetTableAttributes(std::uint32_t locale, std::uint16_t userMajor, std::uint16_t userMinor, bool encrypted,
                          const std::uint8_t* passwordCheckValue, const std::string& description,
                          std::uint32_t indexPageSize, std::uint32_t blobBlockSize, std::uint32_t lastAutoInc);

  // The first deleted record, or the next physical record when none is deleted.
  std::uint32_t GetFirstFreeRecord() const;
  void SetFirstDeletedRecord(std::uint32_t record);
  void IncRecordCount();
  void DecRecordCount();
  void SetRecordCount(std::int32_t count);
  std::int32_t GetRecordCount() const { return fHeader.RecordCount(); }
  std::uint32_t GetLastRecordID() const { return fHeader.LastRecordID(); }
  void SetLastRecordID(std::uint32_t id);
  // Advances the RecordID counter (2147483647 is followed by 1) and returns it.
  std::uint32_t NextRecordID();
  std::uint32_t GetLastAutoInc() const { return fHeader.LastAutoInc(); }
  void SetLastAutoInc(std::uint32_t value);
  // Advances the BLOB stamp counter and returns it.
  std::uint32_t NextBlobStamp();

  std::uint16_t GetFieldCount() const { return fHeader.FieldCount(); }
  std::uint16_t GetBlobFieldCount() const { return fHeader.BlobFieldCount(); }
  std::uint16_t GetRecordLength() const { return fHeader.RecordLength(); }
  std::uint32_t GetBlobBlockSize() const { return fHeader.BlobBlockSize(); }
  std::uint32_t GetIndexPageSize() const { return fHeader.IndexPageSize(); }
  std::uint32_t GetLocale() const { return fHeader.Locale(); }
  std::uint16_t GetUserMajorVersion() const { return fHeader.UserMajorVersion(); }
  std::uint16_t GetUserMinorVersion() const { return fHeader.UserMinorVersion(); }
  std::string GetDescription() const { return fHeader.Description(); }
  // The last header write as a date-time value (days since 1899-12-30).
  double GetLastUpdate() const { return fHeader.LastUpdate(); }
  bool IsEncrypted() const { return fHeader.Encrypted(); }

  // Byte-range locks on this file: record n, all records, semaphore n (1-1024).
  bool LockRecord(std::uint32_t record);
  bool UnlockRecord(std::uint32_t record);
  // Unlocks records first..last, each locked on its own, at once.
  bool UnlockRecords(std::uint32_t first, std::uint32_t last);
  bool LockAllRecords();
  bool UnlockAllRecords();
  // Takes the range of all records over the owned record locks of this
  // process, which it then covers: false unless they are all the handle
  // holds there and no other process holds a record.
  bool LockAllRecordsOver(std::uint32_t owned);
  // Gives the range taken so back but for the kept records, which stay locked throughout.
  bool UnlockAllRecordsKeeping(const TRecordsBitmap& kept);
  bool LockSemaphore(std::uint32_t semaphore);
  bool UnlockSemaphore(std::uint32_t semaphore);

  // Copies the 512-byte header image.
  void CopyHeaderImage(std::uint8_t* target) const;
  const TDataFileHeader& Header() const { return fHeader; }
  bool DescriptorsDirty() const { return fDescriptorsDirty; }
  // Changes whenever the field descriptors may have changed
  // (DescriptorGeneration.h).
  std::uint64_t DescriptorGeneration() const { return fDescriptorGeneration; }

private:
  // Bytes read at once when the file opens: the header and the descriptors
  // of up to ten fields.
  static constexpr std::size_t kOpeningReadSize = 8192;

  void SetHeaderDirty();
  // Decrypts the descriptors of the fields in block when the table is
  // encrypted and takes them.
  void TakeFieldDescriptors(std::uint8_t* block);
  void CheckGeometry() const;
  // Takes the unsettled mark out of the header just read.
  void TakeUnsettledMark();

  TDataFileHeader fHeader;
  bool fUnsettled = false;
  bool fDescriptorsDirty = false;
  std::vector<TFieldDescriptor> fFields;
  std::uint64_t fDescriptorGeneration = NextDescriptorGeneration();
  TFieldDescriptor fRecordIDField;
  TFieldDescriptor fRecordHashField;
};
