/*
 * Runs a restore of two tables in a child process again and again, killing it one step later each
 * time, and looks at what the folder holds once it has been opened again. SetUp records two sets
 * of file bytes, the state in the backup and a later one. Each round puts the later set back, lets
 * the child restore, reopens the folder in the parent and sorts each table into old, new or torn.
 * The rounds end with the first child that finishes its restore.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "tableengine/storage/tests/BackupTestSupport.h"
#include "tableengine/storage/tests/FaultFileLayer.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;
namespace fs = std::filesystem;

namespace {

using TFiles = std::map<std::string, TBytes>;

constexpr int kMaxSteps = 400;  // a restore of two tables takes a few dozen

// A restore killed at each of its steps: once the folder has been opened
// again, every table is its old one or its new one, all its files whole.
class TableRestoreCrashTest : public TableTest {
protected:
  // The order matters: the backup is made while the tables hold "new", and only then is "old"
  // written over them. A restore thus leads from oldFiles back to newFiles.
  void SetUp() override {
    TableTest::SetUp();
    TTableDefinition groups;
    groups.Fields = MakeFields({MakeField("Name", dtString, 20)});
    MakeTable("members");
    MakeTable("groups", groups);
    Write("new", 4000);
    {
      TDataSession session(&fEngine);
      ASSERT_TRUE(OpenDirectory(session)->Backup(BackupPath(), "", {"members", "groups"}, 0));
    }
    newFiles = TableFiles();
    Write("old", 9000);
    oldFiles = TableFiles();
  }

  void Write(const std::string& text, std::uint32_t blobSize) {
    TDataSession session(&fEngine);
    TDataDirectory* directory = OpenDirectory(session);
    for (const char* name : {"members", "groups"}) {
      TDataTable* table = directory->OpenTable(name, "", false, false, false, false, false, false);
      WriteLocked(*table, [&] { SetRecordText(*table, 1, text); });
      if (table->HasBlobFields()) WriteLocked(*table, [&] { WriteBlobValue(*table, blobSize); });
      directory->CloseTable(table, false, false, false, false);
    }
  }
  // The lock file and the backup survive PutBack and are left out of the comparison. Anything else
  // in the folder counts, so a file left over from a restore shows up in TableFiles.
  bool Kept(const fs::path& path) const {
    const std::string name = path.filename().string();
    return name == fEngine.LockFileName.Get() || name == "db.bak";
  }
  TFiles TableFiles() const {
    TFiles files;
    for (const auto& entry : fs::directory_iterator(fDir.path()))
      if (!Kept(entry.path())) files[entry.path().filename().string()] = FileBytes(entry.path().string());
    return files;
  }
  void PutBack(const TFiles& files) {
    for (const auto& entry : fs::directory_iterator(fDir.path()))
      if (!Kept(entry.path())) fs::remove(entry.path());
    for (const auto& [name, bytes] : files) WriteFileBytes(fDir.file(name), bytes);
  }
  // The table's files as they are now: "old", "new" or "torn".
  std::string StateOf(const std::string& table, const TFiles& now) const {
    const auto of = [&](const TFiles& files) {
      // The dot belongs to the prefix: "groups." takes in groups.dat and groups.idx, but would not
      // take in a file of a table whose name merely starts with "groups".
      TFiles mine;
      for (const auto& [name, bytes] : files)
        if (name.rfind(table + ".", 0) == 0) mine[name] = bytes;
      return mine;
    };
    // Old is tried first, so a table with equal bytes in both sets would always be called old. The
    // test therefore begins by asserting that the new files do not count as old.
    if (of(now) == of(oldFiles)) return "old";
    if (of(now) == of(newFiles)) return "new";
    return "torn";
  }
  std::string BackupPath() const { return fDir.file("db.bak"); }

  TFiles newFiles, oldFiles;
};

TEST_F(TableRestoreCrashTest, EveryTableIsOldOrNewAfterAKillAtAnyStep) {
  ASSERT_NE(StateOf("members", newFiles), "old");
  ASSERT_NE(StateOf("groups", newFiles), "old");
  std::map<std::string, int> outcomes;
  int step = 1;
  for (; step <= kMaxSteps; ++step) {
    PutBack(oldFiles);
    ExpectNoFileOpen();
    const pid_t child = Spawn([&] {
      auto layer = std::make_shared<TFaultFileLayer>();
      // The fault layer is installed within the child, so the parent's engine reopens the folder
      // without it.
      fEngine.Files(false).SetFileLayer(layer);
      layer->KillAtStep(step);
      TDataSession session(&fEngine);
      return OpenDirectory(session)->Restore(BackupPath(), {"members", "groups"}) ? 0 : 1;
    });
    const int exitCode = WaitFor(child);
    // A killed child is expected to give -1 and a finished restore 0. The child's 1, for a Restore
    // that returned false, stops the test.
    ASSERT_TRUE(exitCode == 0 || exitCode == -1) << "restore failed at step " << step;
    {
      TDataSession session(&fEngine);  // opening the folder finishes what was begun
      OpenDirectory(session);
    }
    // The files are read after the session above has gone out of scope, so they are seen as the
    // reopening left them.
    const TFiles now = TableFiles();
    for (const char* table : {"members", "groups"}) {
      const std::string state = StateOf(table, now);
      EXPECT_NE(state, "torn") << table << " after a kill at step " << step;
      ++outcomes[state];
    }
    if (exitCode == 0) {
      EXPECT_EQ(now, newFiles);  // and nothing left beside the tables
      break;
    }
  }
  ASSERT_LE(step, kMaxSteps) << "the restore never ended";
  EXPECT_GT(outcomes["old"], 0);
  // The finished run alone adds 2, one for each table. More than 2 therefore means that some table
  // was already new after a kill, just as the line above needs one that was still old.
  EXPECT_GT(outcomes["new"], 2);
}

}  // namespace
