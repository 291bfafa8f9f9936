#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tableengine/storage/CursorServices.h"
#include "tableengine/storage/DataFile.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/Record.h"
#include "tableengine/storage/TableFileOwner.h"

namespace qvt::test {

// The engine error code an action raises, or 0.
inline std::uint16_t ErrorCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ELORNEXEngineError& e) {
    return e.ErrorCode();
  }
  return 0;
}

// A field with its stored size set; offsets are given by MakeFields.
inline TFieldDescriptor MakeField(const std::string& name, std::uint8_t type, std::uint16_t length = 0,
                                  std::uint8_t subType = 0) {
  TFieldDescriptor f;
  f.SetName(name);
  f.SetDataType(type);
  f.SetSubType(subType);
  f.SetLength(length);
  f.ComputeStoredSize();
  return f;
}

// Numbers the fields and gives each its offset, as the cursor does for a new table.
inline std::vector<TFieldDescriptor> MakeFields(std::vector<TFieldDescriptor> fields) {
  std::uint16_t offset = 25;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fields[i].SetFieldNumber(static_cast<std::uint16_t>(i + 1));
    fields[i].SetOffset(offset);
    offset = static_cast<std::uint16_t>(offset + fields[i].StoredSize() + 1);
  }
  return fields;
}

// A table owner whose transaction state the test sets.
class TTestTable : public TTableFileOwner {
public:
  bool InTransaction() const override { return fInTransaction; }
  bool StrictChangeDetection() const override { return fStrict; }
  TSpillFlag fInTransaction{false};  // set as the table's is: each change noted
  bool fStrict = false;
};

// A table whose cipher turns every byte over with a fixed mask; it counts
// the password checks asked of it.
class TMaskedTable : public TTestTable {
public:
  void EncryptBuffer(std::uint8_t* data, std::size_t size) override { Mask(data, size); }
  void DecryptBuffer(std::uint8_t* data, std::size_t size) override { Mask(data, size); }
  void CheckPassword(const std::uint8_t*) override { ++fPasswordChecks; }
  int fPasswordChecks = 0;

private:
  static void Mask(std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) data[i] ^= 0x5A;
  }
};

// A cursor with a fixed read-ahead answer, a change flag and a log.
class TTestCursor : public TCursorServices {
public:
  bool CheckTableChanged() override {
    ++fChangeChecks;
    return fChanged;
  }
  std::int32_t GetRecordReadAhead(std::int32_t maximum, int) override { return std::min(fReadAhead, maximum); }
  void LogMessage(const std::string& line) override { fLog.push_back(line); }

  std::int32_t fReadAhead = 1;
  bool fChanged = false;
  int fChangeChecks = 0;
  std::vector<std::string> fLog;
};

// A data file that records the size of every read and write it makes.
class TCountingDataFile : public TDataFile {
public:
  using TDataFile::TDataFile;
  std::int64_t Read(void* target, std::int64_t count, bool allowShort) override {
    fReads.push_back(count);
    return TDataFile::Read(target, count, allowShort);
  }
  std::int64_t ReadAt(std::int64_t offset, void* target, std::int64_t count, bool allowShort) override {
    fReads.push_back(count);
    return TDataFile::ReadAt(offset, target, count, allowShort);
  }
  void Write(const void* source, std::int64_t count) override {
    fWrites.push_back(count);
    TDataFile::Write(source, count);
  }
  void ResetCounts() {
    fReads.clear();
    fWrites.clear();
  }
  // The cache's probation in a spilling transaction, as an index file has it.
  bool ProbationOnSpill() const override { return fProbation; }
  bool fProbation = false;
  // The share of a transaction's limit the cache may hold, when set: the
  // limit divided by fShareParts.
  std::int64_t SpillShare(std::int64_t limit) const override {
    return fShareParts > 0 ? limit / fShareParts : TDataFile::SpillShare(limit);
  }
  std::int64_t fShareParts = 0;
  // Units of no size, as a file has them before its fields are known.
  std::int32_t PhysicalBufferSize() const override { return fUnitsUnknown ? 0 : TDataFile::PhysicalBufferSize(); }
  bool fUnitsUnknown = false;
  std::vector<std::int64_t> fReads;
  std::vector<std::int64_t> fWrites;
};

// Creates a data file with the fields, writes header and descriptors.
inline void CreateDataFile(TDataFile& file, const std::string& path, const std::vector<TFieldDescriptor>& fields) {
  file.SetFileName(path);
  file.CreateFile();
  file.SetFieldDescriptors(MakeFields(fields));
  file.WriteHeader(true);
  file.WriteFieldDescriptors();
}

// Creates an encrypted data file of one integer field Id (its table masks
// the bytes), writes header and descriptors.
inline void CreateEncryptedIdFile(TDataFile& file, const std::string& path) {
  file.SetFileName(path);
  file.CreateFile();
  const std::uint8_t check[16] = {1, 2, 3};
  file.SetTableAttributes(0, 0, 0, true, check, "", 4096, 512, 0);
  file.SetFieldDescriptors(MakeFields({MakeField("Id", 6)}));
  file.WriteHeader(true);
  file.WriteFieldDescriptors();
}

// Appends count records whose RecordID is their number, then flushes them.
inline void AppendRecords(TDataFile& file, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    TBuffer* buffer = nullptr;
    const std::int32_t number = file.LastBufferNumber() + 1;
    ASSERT_TRUE(file.GetBuffer(nullptr, 0, number, false, 0, buffer));
    auto* record = static_cast<TRecord*>(buffer);
    record->SetPhysicalNumber(static_cast<std::uint32_t>(number));
    record->SetRecordID(static_cast<std::uint32_t>(number));
    file.ReleaseBuffer(buffer);
  }
  file.FlushBuffers(false);
  file.WriteHeader(false);
}

}  // namespace qvt::test
