#pragma once

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tableengine/storage/BackupFile.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/tests/TableTestSupport.h"

namespace qvt::test {

inline void WriteFileBytes(const std::string& path, const TBytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Random bytes; compressible ones draw from eight letters.
inline TBytes SampleBytes(std::size_t n, unsigned seed, bool compressible = false) {
  std::mt19937 gen(seed);
  TBytes bytes(n);
  for (auto& b : bytes) b = compressible ? std::uint8_t("abcdefgh"[gen() % 8]) : std::uint8_t(gen());
  return bytes;
}

// The bytes of a backup file built field by field, for files the engine
// would not write itself.
class TBackupBytes {
public:
  // The head: the digest (the engine's by default), version, date and time,
  // description and table names.
  TBackupBytes& Head(const std::vector<std::string>& names, const TMD5Digest* digest = nullptr) {
    const TMD5Digest& d = digest ? *digest : GetDataEngine()->SignatureDigest.Get();
    fBytes.insert(fBytes.end(), d.begin(), d.end());
    Int64(TBackupFile::kFormatVersion);
    std::uint8_t field[8];
    WriteDoubleLE(field, 46000.5);
    fBytes.insert(fBytes.end(), field, field + 8);
    Text("test");
    Int32(std::int32_t(names.size()));
    for (const auto& name : names) Text(name);
    return *this;
  }
  TBackupBytes& Text(const std::string& text) {
    fBytes.push_back(std::uint8_t(text.size()));
    fBytes.insert(fBytes.end(), text.begin(), text.end());
    return *this;
  }
  TBackupBytes& Int32(std::int32_t value) {
    std::uint8_t field[4];
    WriteUInt32LE(field, std::uint32_t(value));
    fBytes.insert(fBytes.end(), field, field + 4);
    return *this;
  }
  TBackupBytes& Int64(std::int64_t value) {
    std::uint8_t field[8];
    WriteUInt64LE(field, std::uint64_t(value));
    fBytes.insert(fBytes.end(), field, field + 8);
    return *this;
  }
  // A file part of level 0: name, size and the bytes.
  TBackupBytes& File(const std::string& name, const TBytes& content) {
    Text(name);
    Int64(std::int64_t(content.size()));
    fBytes.insert(fBytes.end(), content.begin(), content.end());
    return *this;
  }
  // A whole table entry of level 0 (the BLOB part only with BLOB fields).
  TBackupBytes& Table(const std::string& dataName, const TBytes& data, const std::string& indexName,
                      const TBytes& index, std::int32_t blobFields = 0, const std::string& blobName = {},
                      const TBytes& blob = {}) {
    Text(dataName);
    Int32(blobFields);
    Int64(std::int64_t(data.size()));
    fBytes.insert(fBytes.end(), data.begin(), data.end());
    File(indexName, index);
    if (blobFields > 0) File(blobName, blob);
    return *this;
  }
  const TBytes& Bytes() const { return fBytes; }

private:
  TBytes fBytes;
};

}  // namespace qvt::test
