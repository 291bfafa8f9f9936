#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/DataTable.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/Record.h"
#include "tableengine/storage/tests/DataFileTestSupport.h"
#include "testsupport/TempDir.h"

namespace qvt::test {

using TBytes = std::vector<std::uint8_t>;

inline TBytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), {});
}

// Whether a journal file holds no unit that a reader would finish: missing,
// empty, or cleared by the unit it held.
inline bool JournalHoldsNothingPending(const std::string& path) {
  const TBytes bytes = FileBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  return text.empty() || (text.starts_with("QVT-JRN0") && text.ends_with("NONE"));
}

// A table of a text field and a BLOB field.
inline TTableDefinition TextAndBlobTable() {
  TTableDefinition definition;
  definition.Fields = MakeFields({MakeField("Name", dtString, 20), MakeField("Notes", dtBlob, 0, stMemo)});
  return definition;
}

// An activated engine with large-file locks and a temporary database folder.
class TableTest : public ::testing::Test {
protected:
  void SetUp() override {
    fEngine.LargeFileSupport = true;
    fEngine.Activate("qvt_lock.lck");
    fInstalled = SetDataEngine(&fEngine);
  }
  void TearDown() override { SetDataEngine(fInstalled); }

  std::string Folder() const { return fDir.path().string(); }
  TDataDirectory* OpenDirectory(TDataSession& session, bool keepTablesOpen = false) {
    return session.OpenDataDirectory("db", Folder(), false, keepTablesOpen);
  }
  // Makes the table's files in a session of its own, which is gone afterwards.
  void MakeTable(const std::string& name, const TTableDefinition& definition = TextAndBlobTable(),
                 const std::string& password = {}) {
    TDataSession session(&fEngine);
    TDataDirectory* directory = OpenDirectory(session);
    TDataTable* table = directory->CreateTable(name, false, definition, password, !password.empty());
    directory->CloseTable(table, true, false, false, false);
  }
  // The bytes of the table's data, index and BLOB files.
  std::vector<TBytes> TableBytes(const std::string& name = "t") const {
    return {FileBytes(fDir.file(name + ".dat")), FileBytes(fDir.file(name + ".idx")),
            FileBytes(fDir.file(name + ".blb"))};
  }
  // No engine file is open: a child forked now shares none of this process's files.
  void ExpectNoFileOpen() { ASSERT_EQ(fEngine.Files(false).Count(), 0u); }
  // Activates engine as fEngine is, but with its table write and transaction
  // locks tried retries more times, waitMs apart. The settings are fixed
  // once an engine is active, so other waits need an engine of their own;
  // its files, and so its locks, are its own, as another process's are.
  void ActivateWithLockWaits(TDataEngine& engine, std::uint16_t retries, std::uint16_t waitMs) const {
    engine.LargeFileSupport = fEngine.LargeFileSupport.Get();
    engine.TableWriteLockRetryCount = retries;
    engine.TableWriteLockWaitTime = waitMs;
    engine.TableTransLockRetryCount = retries;
    engine.TableTransLockWaitTime = waitMs;
    engine.Activate(fEngine.LockFileName);
  }

  TDataEngine fEngine;
  TDataEngine* fInstalled = nullptr;  // the process's engine, put back afterwards
  TempDir fDir;
};

// Record n's text (the bytes after the first field's has-value byte).
inline std::string RecordText(TDataTable& table, std::int32_t n) {
  TBuffer* buffer = nullptr;
  if (!table.GetDataBuffer(nullptr, n, false, 0, buffer)) return "<changed>";
  std::string text(reinterpret_cast<const char*>(buffer->Data() + 26));
  table.ReleaseDataBuffer(buffer);
  return text.substr(0, 20);
}

// Puts the text into record n (appending records up to n), as the cursor
// changes a record: the change goes into the cache; FlushTable writes it.
inline void SetRecordText(TDataTable& table, std::int32_t n, const std::string& text) {
  while (table.DataUnitCount() < n) {
    TBuffer* buffer = nullptr;
    const std::int32_t number = table.DataUnitCount() + 1;
    ASSERT_TRUE(table.GetDataBuffer(nullptr, number, false, 0, buffer));
    static_cast<TRecord*>(buffer)->SetPhysicalNumber(static_cast<std::uint32_t>(number));
    table.ReleaseDataBuffer(buffer);
    table.DataFile().IncRecordCount();
  }
  TBuffer* buffer = nullptr;
  ASSERT_TRUE(table.GetDataBuffer(nullptr, n, false, 0, buffer));
  std::vector<std::uint8_t> image(buffer->Data(), buffer->Data() + buffer->Size());
  image[25] = 1;
  std::memset(image.data() + 26, 0, 21);
  std::memcpy(image.data() + 26, text.data(), std::min<std::size_t>(text.size(), 20));
  buffer->Write(image.data());
  table.ReleaseDataBuffer(buffer);
}

// A change made outside a transaction: under the table's write lock, flushed.
template <class TChange>
void WriteLocked(TDataTable& table, TChange change) {
  table.WriteLockTable();
  change();
  table.FlushTable(false);
  table.WriteUnlockTable();
}

// Stores a BLOB value of size bytes with a fixed stamp: only the BLOB file changes.
inline std::int32_t WriteBlobValue(TDataTable& table, std::uint32_t size) {
  std::vector<std::uint8_t> value(size, 0x5A);
  std::int32_t first = 0;
  table.BlobFile().WriteChain(nullptr, first, 1, value.data(), size);
  return first;
}

}  // namespace qvt::test
