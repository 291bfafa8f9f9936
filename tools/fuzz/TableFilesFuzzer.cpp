// Opens a table whose data, index and BLOB files are the parts of the input
// (see SplitTableInput) through a cursor and reads every record in every
// index's order both ways, checks each index tree and reads the BLOB chain
// each BLOB field names (its first block and stamp).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/storage/BlobFile.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

// Bounds each walk so a table of many records cannot make a slow input.
constexpr int kMaxSteps = 5000;

template <typename TAction>
void Attempt(TAction action) {
  try {
    action();
  } catch (const ELORNEXEngineError&) {
  }
}

std::uint32_t UInt32At(const std::uint8_t* bytes) {
  std::uint32_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

void ReadBlobs(TDataCursor& cursor, const std::uint8_t* record) {
  if (!cursor.Table()->HasBlobFields()) return;
  std::vector<std::uint8_t> value(16);
  for (int field = 1; field <= cursor.GetFieldCount(); ++field) {
    if (cursor.GetFieldDesc(field).DataType() != dtBlob) continue;
    Attempt([&] {
      if (!cursor.GetFieldValue(field, record, value.data())) return;
      std::vector<std::uint8_t> bytes;
      cursor.Table()->BlobFile().ReadChain(&cursor, static_cast<std::int32_t>(UInt32At(value.data())),
                                           UInt32At(value.data() + 4), bytes);
    });
  }
}

void ReadEverything(TDataCursor& cursor) {
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  std::vector<std::uint8_t> value(std::size_t(cursor.GetRecordSize()) * 4 + 64);
  for (int slot = 0; slot <= cursor.GetSecondaryIndexCount(); ++slot) {
    Attempt([&] { cursor.VerifyIndex(static_cast<std::uint8_t>(slot)); });
    Attempt([&] {
      cursor.SetActiveIndex(static_cast<std::uint8_t>(slot));
      cursor.SetToBegin();
      for (int step = 0; step < kMaxSteps && cursor.GetNextRecord(record.data()) == 0; ++step) {
        for (int field = 1; field <= cursor.GetFieldCount(); ++field)
          Attempt([&] { cursor.GetFieldValue(field, record.data(), value.data()); });
        if (slot == 0) ReadBlobs(cursor, record.data());
      }
    });
    Attempt([&] {
      cursor.SetToEnd();
      for (int step = 0; step < kMaxSteps && cursor.GetPriorRecord(record.data()) == 0; ++step) {
      }
    });
    Attempt([&] {
      cursor.GetRecordCount();
      if (cursor.SetToRecordNumber(cursor.GetRecordCount() / 2 + 1)) cursor.GetCurrentRecord(record.data(), false);
    });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = fuzz::WorkFolder() + "/table";
  std::filesystem::create_directories(folder);
  const fuzz::TTableParts parts = fuzz::SplitTableInput(data, size);
  fuzz::WriteFile(folder + "/t.dat", parts.Data);
  fuzz::WriteFile(folder + "/t.idx", parts.Index);
  fuzz::WriteFile(folder + "/t.blb", parts.Blob);
  fuzz::TDatabaseScope scope(folder);
  TDataCursor* cursor = new TDataCursor(scope.Database());
  cursor->SetTableName("t");
  // Both ways of opening: read-only, and for writing, which may mend a header.
  cursor->ReadOnly = size % 2 == 0;
  try {
    cursor->OpenCursor();
    ReadEverything(*cursor);
  } catch (const ELORNEXEngineError&) {
  }
  delete cursor;
  return 0;
}
