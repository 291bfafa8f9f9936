// Prepares arbitrary text as an SQL statement (parsing and planning) on a
// database of two small tables.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/IndexDescriptor.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

// members (id, name, born, notes) indexed on name, and groups (id, member, title).
TDataDirectory* Database() {
  // The order of the three statics matters. Calling WorkFolder here completes the engine before
  // the scope exists, so at exit the scope is destroyed first and can still free its session.
  static const std::string folder = [] {
    const std::string path = fuzz::WorkFolder() + "/sql";
    std::filesystem::create_directories(path);
    return path;
  }();
  static fuzz::TDatabaseScope scope(folder);
  // The flag exists only to run the lambda once per process; later inputs reuse the tables.
  static const bool made = [] {
    auto create = [](const std::string& name, std::vector<TFieldDescriptor> fields, int indexed) {
      TIndexDescriptors indexes{};
      // Field numbers start at 1 but the vector at 0: for members, indexed 2 picks fields[1] and
      // names the index "Byname", while the key field stays 2.
      indexes[1].SetName("By" + fields[indexed - 1].Name());
      indexes[1].SetKeyField(1, static_cast<std::int16_t>(indexed));
      TNewTableValues values;
      TDataCursor cursor(scope.Database());
      cursor.SetTableName(name);
      cursor.Exclusive = true;
      cursor.CreateTable(indexes, 1, fields, values);
    };
    create("members",
           {fuzz::Field(1, "id", dtInteger, 0, stAutoInc), fuzz::Field(2, "name", dtString, 30),
            fuzz::Field(3, "born", dtDate), fuzz::Field(4, "notes", dtBlob, 0, stMemo)},
           2);
    create("groups",
           {fuzz::Field(1, "id", dtInteger), fuzz::Field(2, "member", dtInteger), fuzz::Field(3, "title", dtString, 20)},
           2);
    return true;
  }();
  (void)made;
  return scope.Database();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TDataDirectory* database = Database();
  // Built from pointer and length, so zero bytes inside the input stay in the text.
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    TQueryStatement statement(database);
    // The statement is prepared but not executed here; an engine error just ends this input.
    statement.Prepare(text);
  } catch (const ELORNEXEngineError&) {
  }
  return 0;
}
