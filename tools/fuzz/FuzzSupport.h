#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tableengine/storage/FieldDescriptor.h"

class TDataDirectory;
class TDataSession;

namespace fuzz {

// The process's engine, activated once, with a working folder of its own
// that is removed at exit.
const std::string& WorkFolder();

// A session and a database on a folder, freed with the object.
class TDatabaseScope {
public:
  explicit TDatabaseScope(const std::string& folder);
  ~TDatabaseScope();
  TDatabaseScope(const TDatabaseScope&) = delete;
  TDatabaseScope& operator=(const TDatabaseScope&) = delete;
  TDataDirectory* Database() const { return fDatabase; }

private:
  TDataSession* fSession = nullptr;
  TDataDirectory* fDatabase = nullptr;
};

// A field numbered as given.
TFieldDescriptor Field(std::uint16_t number, const std::string& name, std::uint8_t type, std::uint16_t length = 0,
                       std::uint8_t subType = 0);

// Writes the bytes as the whole file; aborts when the write fails, since a
// run on a partly written file would test nothing.
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

// The three files of a table packed into one input: the sizes of the data and
// index parts (32 bits, little-endian each), the data part, the index part,
// then the BLOB part. Sizes beyond the input are cut to what is there.
struct TTableParts {
  std::string_view Data, Index, Blob;
};
TTableParts SplitTableInput(const std::uint8_t* bytes, std::size_t size);
std::string PackTableInput(const std::string& data, const std::string& index, const std::string& blob);

}  // namespace fuzz
