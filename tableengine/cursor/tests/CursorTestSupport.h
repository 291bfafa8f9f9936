#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/IndexKeys.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/tests/DataFileTestSupport.h"
#include "testsupport/TempDir.h"

namespace qvt::test {

// A file's whole contents, and a file made of the bytes.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Some line of the log holds the text.
inline bool Logged(const std::vector<std::string>& log, const std::string& part) {
  return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The engine error code an action raises, or 0.
inline std::uint16_t CodeOf(const std::function<void()>& action) { return ErrorCodeOf(action); }

// The prefix followed by the number.
inline std::string Named(const char* prefix, long long number) {
  std::string text(prefix);
  text += std::to_string(number);
  return text;
}

inline TFieldDescriptor Field(const std::string& name, std::uint8_t type, std::uint16_t length = 0,
                              std::uint8_t subType = 0) {
  TFieldDescriptor field;
  field.SetName(name);
  field.SetDataType(type);
  field.SetSubType(subType);
  field.SetLength(length);
  return field;
}

// Numbers the fields 1, 2, ...
inline std::vector<TFieldDescriptor> Numbered(std::vector<TFieldDescriptor> fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i].SetFieldNumber(static_cast<std::uint16_t>(i + 1));
  return fields;
}

// An index over the given field numbers.
inline TIndexDescriptor Index(const std::string& name, std::vector<std::int16_t> fields, bool unique = false,
                              std::vector<bool> descending = {}, bool caseInsensitive = false) {
  TIndexDescriptor index;
  index.SetName(name);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    index.SetKeyField(static_cast<int>(k + 1), fields[k]);
    if (k < descending.size()) index.SetDescending(static_cast<int>(k + 1), descending[k]);
  }
  index.SetUnique(unique);
  index.SetCaseInsensitive(caseInsensitive);
  return index;
}

// A table definition as CreateTable takes it.
struct TTableSpec {
  std::vector<TFieldDescriptor> Fields;
  TIndexDescriptors Indexes{};
  int SecondaryCount = 0;
  TNewTableValues Values;

  TTableSpec& Add(TIndexDescriptor index) {
    Indexes[static_cast<std::size_t>(++SecondaryCount)] = index;
    return *this;
  }
};

// An activated engine of its own, a session and a database on a temporary folder.
class CursorTest : public ::testing::Test {
protected:
  void SetUp() override {
    fEngine.LargeFileSupport = true;
    // Commits stay atomic without syncing; the crash tests sync them.
    fEngine.SyncCommits = false;
    fEngine.Activate("qvt_lock.lck");
    SetDataEngine(&fEngine);
    fSession = fEngine.CreateSession();
    fDatabase = fSession->OpenDataDirectory("db", Folder(), false, false);
  }
  void TearDown() override {
    fEngine.FreeAllSessions();
    SetDataEngine(nullptr);
  }

  std::string Folder() const { return fDir.path().string(); }
  bool FileExists(const std::string& name) const { return std::filesystem::exists(fDir.file(name)); }

  // A cursor on the table, not yet open; the database frees it.
  TDataCursor* NewCursor(const std::string& table, bool exclusive = false) {
    auto* cursor = new TDataCursor(fDatabase);
    cursor->SetTableName(table);
    cursor->Exclusive = exclusive;
    return cursor;
  }
  void Create(const std::string& table, TTableSpec spec) {
    TDataCursor* cursor = NewCursor(table, true);
    cursor->CreateTable(spec.Indexes, spec.SecondaryCount, spec.Fields, spec.Values);
    delete cursor;
  }
  TDataCursor* Open(const std::string& table, bool exclusive = false) {
    TDataCursor* cursor = NewCursor(table, exclusive);
    cursor->OpenCursor();
    return cursor;
  }

  TDataEngine fEngine;
  TempDir fDir;
  TDataSession* fSession = nullptr;
  TDataDirectory* fDatabase = nullptr;
};

// Record values built and read through a cursor's fields.
inline void SetInt(TDataCursor& cursor, std::vector<std::uint8_t>& record, int field, std::int32_t value) {
  std::uint8_t bytes[4];
  WriteUInt32LE(bytes, static_cast<std::uint32_t>(value));
  cursor.SetFieldValue(field, record.data(), bytes);
}

inline void SetText(TDataCursor& cursor, std::vector<std::uint8_t>& record, int field, const std::string& text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  cursor.SetFieldValue(field, record.data(), bytes.data());
}

inline void SetNull(TDataCursor& cursor, std::vector<std::uint8_t>& record, int field) {
  cursor.SetFieldValue(field, record.data(), nullptr);
}

inline std::int32_t GetInt(const TDataCursor& cursor, const std::uint8_t* record, int field) {
  std::uint8_t bytes[8] = {};
  if (!cursor.GetFieldValue(field, record, bytes)) return INT32_MIN;
  return static_cast<std::int32_t>(ReadUInt32LE(bytes));
}

inline std::string GetText(const TDataCursor& cursor, const std::uint8_t* record, int field) {
  std::vector<char> bytes(1100, 0);
  if (!cursor.GetFieldValue(field, record, reinterpret_cast<std::uint8_t*>(bytes.data()))) return "<null>";
  return std::string(bytes.data());
}

// Every record in the active order, as the value of one integer field.
inline std::vector<std::int32_t> Ints(TDataCursor& cursor, int field) {
  std::vector<std::int32_t> values;
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) values.push_back(GetInt(cursor, record.data(), field));
  return values;
}

// Appends a record with an integer in field 1 and, when given, a text in field 2.
inline void AppendInt(TDataCursor& cursor, std::int32_t value, const std::string* text = nullptr) {
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  cursor.InitRecord(record.data());
  SetInt(cursor, record, 1, value);
  if (text) SetText(cursor, record, 2, *text);
  cursor.AppendRecord(record.data());
}

// The records whose key of the index slot starts with the integer value, by
// a walk of the index's keys (in record order), and by reading every record
// in physical order (field: the integer field the index starts with).
inline std::vector<std::uint32_t> WalkFirstKey(TDataCursor& cursor, std::uint8_t slot, std::int32_t value) {
  cursor.SetActiveIndex(slot);
  const TIndexInfo& info = cursor.ActiveIndexInfo();
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  SetInt(cursor, record, info.FieldNumbers[0], value);
  std::vector<std::uint8_t> start(info.KeyLength), end(info.KeyLength);
  cursor.BuildKey(record.data(), start.data());
  end = start;
  const auto prefix = static_cast<std::size_t>(1 + KeyFieldWidth(*info.Fields[0]));
  cursor.PadKeyLow(start.data(), prefix);
  cursor.PadKeyHigh(end.data(), prefix);
  std::vector<std::uint32_t> records;
  cursor.VisibleRecordsInKeyRange(start.data(), end.data(), records, nullptr);
  return records;
}

inline std::vector<std::uint32_t> ScanForInt(TDataCursor& cursor, int field, std::int32_t value) {
  cursor.SetActiveIndex(TDataCursor::kPhysicalOrder);
  std::vector<std::uint32_t> records;
  std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0)
    if (GetInt(cursor, record.data(), field) == value) records.push_back(cursor.GetCurrentPhysicalRecord());
  return records;
}

}  // namespace qvt::test
