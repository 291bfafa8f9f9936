#pragma once

#include <cstdint>
#include <memory>

#include "tableengine/storage/Buffer.h"

class TDataFile;

// One record of a data file: the 25-byte prefix (status, own number or next
// deleted record, RecordID, RecordHash) and the fields after it. Encrypted
// tables encrypt each record by itself on disk.
class TRecord : public TBuffer {
public:
  explicit TRecord(TDataFile* file);
  // A record whose image is allocated with the object, in one allocation:
  // the cache makes one per record it reads.
  static std::unique_ptr<TRecord> New(TDataFile* file);
  // Frees what New or a plain new allocated.
  static void operator delete(void* object) { ::operator delete(object); }

  // The load takes the whole record: the image is only sized.
  void ClearForLoad(int kind) override;
  // Decrypts the image in place when the table is encrypted, then takes it.
  void LoadFromDisk(std::uint8_t* image) override;
  // Puts the record into the image and encrypts it there when the table is
  // encrypted.
  void SaveToDisk(std::uint8_t* image) override;
  // As SaveToDisk for each, the sizes and the encryption looked up once.
  void SaveRunToDisk(TBuffer* const* buffers, std::size_t count, std::uint8_t* image) override;

  // 0 active, 1 deleted.
  std::uint8_t GetStatus() const;
  void SetStatus(std::uint8_t status);  // marks dirty
  // The next record of the deleted chain: the word at 1 of a deleted record, else 0.
  std::uint32_t GetNextDeleted() const;
  void SetNextDeleted(std::uint32_t record);  // marks dirty
  // Sets the word at 1 to the record's own number without marking dirty.
  void SetPhysicalNumber(std::uint32_t record);
  std::uint32_t GetRecordID() const;
  void SetRecordID(std::uint32_t id);  // marks dirty
  // Copies the 16-byte RecordHash out or in.
  void GetRecordHash(std::uint8_t* target) const;
  void SetRecordHash(const std::uint8_t* hash);  // marks dirty

private:
  TRecord(TDataFile* file, std::uint8_t* place, std::uint32_t room);
  bool HasPrefix() const;
  TDataFile* DataFile() const;
};
