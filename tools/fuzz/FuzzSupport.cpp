/*
 * Gives the fuzz targets one table engine per process and the helpers that build its files. The
 * engine is made on the first use of WorkFolder or TDatabaseScope, and later uses share it. Each
 * scope opens its own session and frees it on destruction, while the engine stays active.
 * PackTableInput and SplitTableInput handle the same layout from both ends, so they must change
 * together.
 */
#include "tools/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"

namespace fuzz {

namespace {

std::uint32_t ReadSize(const std::uint8_t* bytes) {
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

void AppendSize(std::string& out, std::size_t size) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((size >> shift) & 0xFF));
}

struct TFuzzEngine {
  TFuzzEngine() {
    // mkdtemp overwrites the trailing X's in place, so the string must be writable and holds the
    // real folder name afterwards.
    std::string base = std::filesystem::temp_directory_path().string() + "/qvt-fuzz-XXXXXX";
    if (!mkdtemp(base.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    Folder = base;
    Engine.LargeFileSupport = true;
    Engine.Activate("qvt_lock.lck");
    SetDataEngine(&Engine);
  }
  ~TFuzzEngine() {
    Engine.FreeAllSessions();
    SetDataEngine(nullptr);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
  TDataEngine Engine;
  std::string Folder;
};

TFuzzEngine& FuzzEngine() {
  static TFuzzEngine engine;
  return engine;
}

}  // namespace

const std::string& WorkFolder() { return FuzzEngine().Folder; }

TDatabaseScope::TDatabaseScope(const std::string& folder) {
  fSession = FuzzEngine().Engine.CreateSession();
  fDatabase = fSession->OpenDataDirectory("db", folder, false, false);
}

TDatabaseScope::~TDatabaseScope() { FuzzEngine().Engine.FreeSession(fSession); }

TFieldDescriptor Field(std::uint16_t number, const std::string& name, std::uint8_t type, std::uint16_t length,
                       std::uint8_t subType) {
  TFieldDescriptor field;
  field.SetName(name);
  field.SetDataType(type);
  field.SetSubType(subType);
  field.SetLength(length);
  field.SetFieldNumber(number);
  return field;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check comes after it to catch a write that fails late.
  file.close();
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TTableParts SplitTableInput(const std::uint8_t* bytes, std::size_t size) {
  TTableParts parts;
  // Input too short for both sizes gives three empty parts.
  if (size < 8) return parts;
  const char* text = reinterpret_cast<const char*>(bytes);
  std::size_t at = 8;
  // The views point into the caller's bytes, which must outlive them. With 20 bytes and stored
  // sizes 5 and 100, data gets 5, index is cut to the 7 left and BLOB is empty.
  const std::size_t dataSize = std::min<std::size_t>(ReadSize(bytes), size - at);
  parts.Data = std::string_view(text + at, dataSize);
  at += dataSize;
  const std::size_t indexSize = std::min<std::size_t>(ReadSize(bytes + 4), size - at);
  parts.Index = std::string_view(text + at, indexSize);
  at += indexSize;
  parts.Blob = std::string_view(text + at, size - at);
  return parts;
}

std::string PackTableInput(const std::string& data, const std::string& index, const std::string& blob) {
  std::string out;
  AppendSize(out, data.size());
  AppendSize(out, index.size());
  return out + data + index + blob;
}

}  // namespace fuzz
