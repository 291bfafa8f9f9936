#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "tableengine/storage/tests/FaultFileLayer.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;
namespace fs = std::filesystem;

namespace {

using TFiles = std::map<std::string, TBytes>;

// Tables on a file layer that fails what a test asks it to.
class FaultInjectionTest : public TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    fEngine.Files(false).SetFileLayer(layer);
    MakeTable("members");
    Change([&](TDataTable& table) {
      SetRecordText(table, 1, "kept");
      WriteBlobValue(table, 3000);
    });
  }
  void TearDown() override {
    layer->Heal();
    TableTest::TearDown();
  }

  // Makes a change through a table of a session of its own, flushed under
  // the write lock; the engine error code, or 0.
  std::uint16_t Change(const std::function<void(TDataTable&)>& change, bool toDisk = false) {
    TDataSession session(&fEngine);
    TDataDirectory* directory = OpenDirectory(session);
    TDataTable* table = directory->OpenTable("members", "", false, false, false, false, false, false);
    table->WriteLockTable();
    const std::uint16_t code = ErrorCodeOf([&] {
      change(*table);
      table->FlushTable(false, false, toDisk, false, false);
    });
    table->WriteUnlockTable();
    if (code != 0) table->DiscardBuffers(false, true, false);  // what failed stays unwritten
    directory->CloseTable(table, false, false, false, false);
    return code;
  }
  // Record n's text as a table newly opened reads it.
  std::string Read(std::int32_t n) {
    TDataSession session(&fEngine);
    TDataTable* table = OpenDirectory(session)->OpenTable("members", "", true, false, false, false, false, false);
    table->ReadLockTable();
    const std::string text = RecordText(*table, n);
    table->ReadUnlockTable();
    return text;
  }
  // The folder's files but for the lock file and the backup.
  TFiles TableFiles() const {
    TFiles files;
    for (const auto& entry : fs::directory_iterator(fDir.path())) {
      const std::string name = entry.path().filename().string();
      if (name != fEngine.LockFileName.Get() && name != "db.bak") files[name] = FileBytes(entry.path().string());
    }
    return files;
  }
  std::string BackupPath() const { return fDir.file("db.bak"); }
  bool Backup() {
    TDataSession session(&fEngine);
    return OpenDirectory(session)->Backup(BackupPath(), "", {"members"}, 0);
  }
  bool Restore() {
    TDataSession session(&fEngine);
    return OpenDirectory(session)->Restore(BackupPath(), {"members"});
  }

  std::shared_ptr<TFaultFileLayer> layer = std::make_shared<TFaultFileLayer>();
};

TEST_F(FaultInjectionTest, AFailedWriteOfAnyTableFileRaisesAndLosesNothingCommitted) {
  // A header is rewritten in place, where a short write would tear it: the
  // index case is a header write, so it fails whole.
  const struct {
    const char* file;
    std::function<void(TDataTable&)> change;
    bool grows;
  } changes[] = {
      {"data", [](TDataTable& table) { SetRecordText(table, 2, "lost"); }, true},
      {"index", [](TDataTable& table) { table.FlushTable(false, false, false, false, true); }, false},
      {"BLOB", [](TDataTable& table) { WriteBlobValue(table, 5000); }, true},
  };
  for (const auto& [file, change, grows] : changes)
    for (auto fault : {TFaultFileLayer::wfFail, TFaultFileLayer::wfShort, TFaultFileLayer::wfDiskFull}) {
      if (!grows && fault == TFaultFileLayer::wfShort) continue;
      SCOPED_TRACE(std::string(file) + " " + std::to_string(fault));
      layer->FailWrite(1, fault, true);
      EXPECT_EQ(Change(change), 9218) << file << " " << fault;
      layer->Heal();
      EXPECT_EQ(ErrorCodeOf([&] { EXPECT_EQ(Read(1), "kept") << file << " " << fault; }), 0) << file << " " << fault;
    }
}

TEST_F(FaultInjectionTest, AFailedSyncOrCloseIsRaisedNotDropped) {
  layer->FailSync(1);
  EXPECT_EQ(Change([](TDataTable& table) { SetRecordText(table, 1, "synced"); }, true), 9218);

  TEngineFile file;
  file.SetFileName(fDir.file("plain.bin"));
  file.CreateFile();
  file.Write("abc", 3);
  layer->FailClose(1);
  EXPECT_EQ(ErrorCodeOf([&] { file.Close(); }), 9218);
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(FaultInjectionTest, ABackupThatDidNotReachTheDiskNeverReplacesTheOldOne) {
  ASSERT_TRUE(Backup());
  const TBytes good = FileBytes(BackupPath());
  ASSERT_EQ(Change([](TDataTable& table) { SetRecordText(table, 2, "newer"); }), 0);
  for (int fault = 0; fault < 3; ++fault) {
    if (fault == 0) layer->FailSync(1);
    if (fault == 1) layer->FailWrite(3, TFaultFileLayer::wfDiskFull, true);
    if (fault == 2) layer->FailFolderSync(1);
    EXPECT_FALSE(Backup()) << fault;
    layer->Heal();
    // A failed folder sync comes after the move: the new backup is whole, the old one gone.
    if (fault < 2) {
      EXPECT_EQ(FileBytes(BackupPath()), good) << fault;
    }
  }
  EXPECT_EQ(Read(2), "newer");
}

TEST_F(FaultInjectionTest, ACommittedBackupAndRestoreSurviveACrash) {
  layer->Watch(Folder());
  ASSERT_TRUE(Backup());
  const TBytes backup = FileBytes(BackupPath());
  const TFiles saved = TableFiles();
  layer->Crash();
  EXPECT_EQ(FileBytes(BackupPath()), backup);

  ASSERT_EQ(Change([](TDataTable& table) { SetRecordText(table, 1, "changed"); }, true), 0);
  ASSERT_NE(TableFiles(), saved);
  layer->Watch(Folder());
  ASSERT_TRUE(Restore());
  layer->Crash();
  EXPECT_EQ(Read(1), "kept");
  EXPECT_EQ(TableFiles(), saved);
}

TEST_F(FaultInjectionTest, AFailedRestoreLeavesTheTablesAsTheyWereAndOpen) {
  ASSERT_TRUE(Backup());
  ASSERT_EQ(Change([](TDataTable& table) { SetRecordText(table, 1, "current"); }), 0);
  const TFiles current = TableFiles();
  // The data, index and BLOB copies, then the intent of the replacement.
  for (int n : {1, 2, 3, 4}) {
    layer->FailWrite(n);
    EXPECT_FALSE(Restore()) << n;
    layer->Heal();
    EXPECT_EQ(TableFiles(), current) << n;
    EXPECT_EQ(Read(1), "current") << n;
  }
  layer->FailSync(1);
  EXPECT_FALSE(Restore());
  layer->Heal();
  EXPECT_EQ(TableFiles(), current);
}

}  // namespace

// A table freed while its last writes or its close fail cannot raise: the
// failure goes to the engine's error log, naming the table.
TEST_F(FaultInjectionTest, ATableFreedWithAFailedWriteOrCloseReportsItToTheErrorLog) {
  for (const bool failClose : {false, true}) {
    SCOPED_TRACE(failClose ? "close" : "write");
    std::vector<std::string> logged;
    fEngine.OnErrorLog = [&](const std::string& line) { logged.push_back(line); };
    {
      TDataSession session(&fEngine);
      TDataDirectory* directory = OpenDirectory(session);
      TDataTable* table = directory->OpenTable("members", "", false, false, false, false, false, true);
      SetRecordText(*table, 1, "unwritten");
      if (failClose)
        layer->FailClose(1);
      else
        layer->FailWrite(1, TFaultFileLayer::wfDiskFull, true);
      // The session goes with the table still open and changed.
    }
    layer->Heal();
    fEngine.OnErrorLog = nullptr;
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find("members"), std::string::npos) << logged.front();
    EXPECT_NE(fEngine.ErrorLogLines().back().find("members"), std::string::npos);
    if (!failClose) {
      EXPECT_EQ(Read(1), "kept");
    }
  }
}
