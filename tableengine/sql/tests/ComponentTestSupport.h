#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXSession.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "testsupport/TempDir.h"

namespace qvt::test {

// The message of the EDatabaseError an action raises, or "" when it raises none.
inline QString DatabaseErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EDatabaseError& e) {
    return e.MessageText();
  }
  return {};
}

// The code of the engine error an action raises, or 0.
inline std::uint16_t EngineCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ELORNEXEngineError& e) {
    return e.ErrorCode();
  }
  return 0;
}

// A fresh engine with its default session for every test, shut down after it.
// The session keeps its temporary tables in PrivateFolder(), never in the
// process's current folder.
class ComponentTest : public ::testing::Test {
protected:
  void SetUp() override {
    fEngine = GetEngine();
    // Commits stay atomic without syncing; the storage crash tests sync them.
    fEngine->Core().SyncCommits = false;
    std::filesystem::create_directory(PrivateFolder());
    GetDefaultSession()->SetPrivateDir(QString::fromStdString(PrivateFolder()));
  }
  void TearDown() override { ShutdownEngine(); }

  std::string Folder() const { return fDir.path().string(); }
  std::string PrivateFolder() const { return fDir.file("private"); }

  // A connected database component on the test folder, owned by the default session.
  TLORNEXDatabase* Database(const QString& name = QStringLiteral("TestDB")) {
    auto* database = new TLORNEXDatabase(GetDefaultSession());
    database->SetDatabaseName(name);
    database->SetDirectory(QString::fromStdString(Folder()));
    database->Open();
    return database;
  }

  // Creates a table of an integer field "ID", a string field "Name" (40)
  // and a BCD field "Amount" (2 places) with a unique index on ID.
  static void CreatePeople(TDataDirectory* directory, const std::string& table = "People") {
    auto* cursor = new TDataCursor(directory);
    cursor->SetTableName(table);
    cursor->Exclusive = true;
    std::vector<TFieldDescriptor> fields(3);
    const char* names[] = {"ID", "Name", "Amount"};
    const std::uint8_t types[] = {dtInteger, dtString, dtBCD};
    for (int i = 0; i < 3; ++i) {
      fields[static_cast<std::size_t>(i)].SetFieldNumber(static_cast<std::uint16_t>(i + 1));
      fields[static_cast<std::size_t>(i)].SetName(names[i]);
      fields[static_cast<std::size_t>(i)].SetDataType(types[i]);
    }
    fields[1].SetLength(40);
    fields[2].SetScale(2);
    TIndexDescriptors indexes{};
    indexes[1].SetName("ByID");
    indexes[1].SetKeyField(1, 1);
    indexes[1].SetUnique(true);
    cursor->CreateTable(indexes, 1, fields, TNewTableValues{});
    delete cursor;
  }

  // An open cursor on the table; the directory frees it.
  static TDataCursor* OpenCursor(TDataDirectory* directory, const std::string& table = "People") {
    auto* cursor = new TDataCursor(directory);
    cursor->SetTableName(table);
    cursor->OpenCursor();
    return cursor;
  }

  static void SetInt(TDataCursor& cursor, std::vector<std::uint8_t>& record, int field, std::int32_t value) {
    std::uint8_t bytes[4];
    WriteUInt32LE(bytes, static_cast<std::uint32_t>(value));
    cursor.SetFieldValue(field, record.data(), bytes);
  }
  static void SetText(TDataCursor& cursor, std::vector<std::uint8_t>& record, int field, const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    cursor.SetFieldValue(field, record.data(), bytes.data());
  }
  static std::string GetText(const TDataCursor& cursor, const std::uint8_t* record, int field) {
    std::vector<char> bytes(600, 0);
    if (!cursor.GetFieldValue(field, record, reinterpret_cast<std::uint8_t*>(bytes.data()))) return "<null>";
    return std::string(bytes.data());
  }
  static void Append(TDataCursor& cursor, std::int32_t id, const std::string& name) {
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.InitRecord(record.data());
    SetInt(cursor, record, 1, id);
    SetText(cursor, record, 2, name);
    cursor.AppendRecord(record.data());
  }
  // The Name of every record in physical order.
  static std::vector<std::string> Names(TDataCursor& cursor) {
    std::vector<std::string> names;
    std::vector<std::uint8_t> record = cursor.NewRecordBuffer();
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record.data()) == 0) names.push_back(GetText(cursor, record.data(), 2));
    return names;
  }

  TLORNEXEngine* fEngine = nullptr;
  TempDir fDir;
};

// The People table of a connected folder database and an open cursor on it.
class PeopleTest : public ComponentTest {
protected:
  void SetUp() override {
    ComponentTest::SetUp();
    fDatabase = Database();
    CreatePeople(fDatabase->Core());
    fCursor = OpenCursor(fDatabase->Core());
  }
  void TearDown() override {
    delete fCursor;
    ComponentTest::TearDown();
  }

  TLORNEXDatabase* fDatabase = nullptr;
  TDataCursor* fCursor = nullptr;
};

}  // namespace qvt::test
