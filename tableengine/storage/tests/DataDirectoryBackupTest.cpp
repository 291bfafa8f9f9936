/*
 * Backs up and restores two small tables through TDataDirectory and compares the folder's files
 * byte by byte before and after. The fixture's OnLog and OnProgress hooks record messages,
 * progress and the state of the lock bytes while files are being copied, and the tests read those
 * records afterwards. Tables are written through Write and read through Read, which open and close
 * them each time, so that no user is left to block a restore. Failures are reported by a false
 * result and a last log line, and must leave the table files as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "tableengine/storage/OSSystem.h"
#include "tableengine/storage/tests/BackupTestSupport.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;
namespace fs = std::filesystem;

namespace {

// A table of one text field, without BLOB fields.
TTableDefinition TextTable() {
  // Without a BLOB field the table has a data and an index file but no .blb file, so both kinds of
  // table are covered: three files for members, two for groups.
  TTableDefinition definition;
  definition.Fields = MakeFields({MakeField("Name", dtString, 20)});
  return definition;
}

// Holds the open directory and what its hooks recorded. The vectors grow over the whole test, so a
// test that looks at one operation clears them before it.
class DataDirectoryBackupTest : public TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    MakeTable("members");           // with a BLOB field
    MakeTable("groups", TextTable());
    directory = OpenDirectory(session);
    directory->OnLog = [this](const std::string& line) {
      log.push_back(line);
      // The hook runs inside Backup or Restore, which makes it the one place where locks held
      // during the copy can be seen. The rfind with position 0 tests for a prefix.
      if (line.rfind("Restoring table", 0) == 0 || line.rfind("Backing up table", 0) == 0)
        locksDuringCopy.push_back({TransactionByteLocked(), WriteRegionLocked()});
    };
    directory->OnProgress = [this](const std::string& item, std::uint16_t percent) {
      progress.emplace_back(item, percent);
    };
    Write("members", 1, "one");
    Write("groups", 1, "first");
  }

  // Puts a text into record n of the table through a table of this directory.
  void Write(const std::string& name, std::int32_t n, const std::string& text) {
    TDataTable* table = directory->OpenTable(name, "", false, false, false, false, false, false);
    WriteLocked(*table, [&] { SetRecordText(*table, n, text); });
    // Gives members a 3000-byte BLOB value, so that its .blb file has content to copy.
    if (name == "members") WriteLocked(*table, [&] { WriteBlobValue(*table, 3000); });
    // Closing here matters: a table still open refuses a restore, as the test of tables in use
    // shows.
    directory->CloseTable(table, false, false, false, false);
  }
  std::string Read(const std::string& name, std::int32_t n) {
    TDataTable* table = directory->OpenTable(name, "", true, false, false, false, false, false);
    table->ReadLockTable();
    const std::string text = RecordText(*table, n);
    table->ReadUnlockTable();
    directory->CloseTable(table, false, false, false, false);
    return text;
  }
  // The files of the folder by name, but for the lock file and the backup.
  std::map<std::string, TBytes> TableFiles() const {
    // Keyed by file name with full contents, so a comparison of two snapshots also finds a
    // temporary file left behind or a file gone missing.
    std::map<std::string, TBytes> files;
    for (const auto& entry : fs::directory_iterator(fDir.path())) {
      const std::string name = entry.path().filename().string();
      if (name == fEngine.LockFileName.Get() || name == "db.bak") continue;
      // The journal, empty or cleared after each commit, is no table's file.
      if (name == fEngine.JournalFileName.Get() && JournalHoldsNothingPending(entry.path().string())) continue;
      files[name] = FileBytes(entry.path().string());
    }
    return files;
  }
  std::string LockFile() const { return fDir.file(fEngine.LockFileName); }
  // The two probes must name the bytes the lock code uses, or they would report false throughout
  // and the checks for released locks would prove nothing. The expected {true, true} during a
  // restore shows that both can report a lock.
  bool TransactionByteLocked() const { return IsByteLocked(LockFile(), fEngine.TransBase - 1); }
  bool WriteRegionLocked() const { return IsByteLocked(LockFile(), fEngine.WriteBase - 4096 * 0xFFFFLL); }
  std::string BackupPath() const { return fDir.file("db.bak"); }

  TDataSession session{&fEngine};
  TDataDirectory* directory = nullptr;
  std::vector<std::string> log;
  // For each file copied, the transaction byte first and the write region second.
  std::vector<std::pair<bool, bool>> locksDuringCopy;
  std::vector<std::pair<std::string, std::uint16_t>> progress;
};

TEST_F(DataDirectoryBackupTest, BackupOfTwoTablesRestoresWholeAndLogsEveryStep) {
  const std::string path = BackupPath();
  const auto saved = TableFiles();
  const double before = LocalNow();
  // One name carries its extension; the log and the backup's list of names show it as plain
  // groups.
  ASSERT_TRUE(directory->Backup(path, "nightly", {"members", "groups.dat"}, 0));
  const std::string folder = directory->GetDirectoryName();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.front().rfind("Backup of database " + folder + " started at ", 0), 0u) << log.front();
  EXPECT_EQ(log.back().rfind("Backup of database " + folder + " completed at ", 0), 0u) << log.back();
  // Drops the first and last messages, which contain the time and are checked by prefix above. The
  // size check before guards this: with fewer than two messages the range would be invalid.
  const std::vector<std::string> steps(log.begin() + 1, log.end() - 1);
  const auto size = [&](const char* name) { return std::to_string(saved.at(name).size()); };
  EXPECT_EQ(steps, (std::vector<std::string>{"Backup file " + path + " created",
                                             "Starting backup of table members",
                                             "Backing up table members (data) " + size("members.dat") + " bytes",
                                             "Backing up table members (index) " + size("members.idx") + " bytes",
                                             "Backing up table members (BLOBs) " + size("members.blb") + " bytes",
                                             "Backup of table members completed",
                                             "Starting backup of table groups",
                                             "Backing up table groups (data) " + size("groups.dat") + " bytes",
                                             "Backing up table groups (index) " + size("groups.idx") + " bytes",
                                             "Backup of table groups completed"}));
  // The transaction bytes are held while copying, the write regions are not; nothing afterwards.
  EXPECT_EQ(locksDuringCopy, (std::vector<std::pair<bool, bool>>(5, {true, false})));
  EXPECT_FALSE(TransactionByteLocked());

  // Level 0: each file's bytes follow its size field unchanged.
  const TBytes backup = FileBytes(path);
  for (const char* name : {"members.dat", "members.idx", "members.blb", "groups.dat", "groups.idx"}) {
    // Eight bytes of size, lowest first, then the file's bytes; finding this run in the backup
    // shows that nothing was compressed or put in between.
    TBytes sized(8);
    WriteUInt64LE(sized.data(), saved.at(name).size());
    sized.insert(sized.end(), saved.at(name).begin(), saved.at(name).end());
    EXPECT_NE(std::search(backup.begin(), backup.end(), sized.begin(), sized.end()), backup.end()) << name;
  }

  std::string description;
  double when = 0;
  std::vector<std::string> names;
  ASSERT_TRUE(directory->GetBackupInfo(path, description, when, names));
  EXPECT_EQ(description, "nightly");
  EXPECT_EQ(names, (std::vector<std::string>{"members", "groups"}));
  EXPECT_GE(when, before);
  EXPECT_LE(when, LocalNow());

  Write("members", 2, "two");
  Write("groups", 2, "second");
  // Without a real change the equality after the restore would hold even if Restore did nothing.
  ASSERT_NE(TableFiles(), saved);
  // Starts the records afresh, so that log[1] and the five lock pairs below belong to the restore
  // alone.
  log.clear();
  locksDuringCopy.clear();
  progress.clear();
  ASSERT_TRUE(directory->Restore(path, {"members", "groups"})) << log.back();
  EXPECT_EQ(TableFiles(), saved);
  EXPECT_EQ(log[1], "Backup file " + path + " read");
  EXPECT_EQ(log.back().rfind("Restore of database " + folder + " completed at ", 0), 0u) << log.back();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Restoring table groups (indexes) " + size("groups.idx") + " bytes"), 1);
  // A restore replaces files, so unlike the backup it also holds the write region, for each of the
  // same five files.
  EXPECT_EQ(locksDuringCopy, (std::vector<std::pair<bool, bool>>(5, {true, true})));
  EXPECT_FALSE(TransactionByteLocked());
  EXPECT_FALSE(WriteRegionLocked());
  // Progress names the tables' files, not the temporary ones they are read into.
  for (const auto& [item, percent] : progress)
    EXPECT_TRUE(item == "members (data)" || item == "members (indexes)" || item == "members (BLOBs)" ||
                item == "groups (data)" || item == "groups (indexes)")
        << item;
  EXPECT_EQ(progress.front(), (std::pair<std::string, std::uint16_t>{"members (data)", 0}));
  // The restored tables open and read as they were.
  EXPECT_EQ(Read("members", 1), "one");
  EXPECT_EQ(Read("groups", 1), "first");
}

TEST_F(DataDirectoryBackupTest, RestoreOfOneTableByNameLeavesTheOtherAlone) {
  const std::string path = BackupPath();
  ASSERT_TRUE(directory->Backup(path, "", {"members", "groups"}, 6));
  const auto saved = TableFiles();
  // The name is matched without regard to case and with or without its extension.
  for (const char* name : {"groups", "Groups.DAT", "GROUPS.dat"}) {
    Write("members", 2, "two");
    Write("groups", 2, "second");
    const auto changed = TableFiles();
    ASSERT_TRUE(directory->Restore(path, {name})) << name;
    // Starts from the state just before the restore and puts back the two files of groups, so the
    // new record in members must survive.
    auto expected = changed;
    expected["groups.dat"] = saved.at("groups.dat");
    expected["groups.idx"] = saved.at("groups.idx");
    EXPECT_EQ(TableFiles(), expected) << name;
  }
}

TEST_F(DataDirectoryBackupTest, FailedRestoreLogsTheErrorAndLeavesTheTables) {
  const std::string path = BackupPath();
  ASSERT_TRUE(directory->Backup(path, "", {"members", "groups"}, 0));
  const TBytes whole = FileBytes(path);
  Write("members", 2, "two");
  const auto current = TableFiles();

  TMD5Digest foreign;
  CalcMD5DigestOfString("SOMEONE-ELSE", foreign);
  TBytes otherSignature = whole;
  // The digest of another string takes the place of the signature at the very start of the backup;
  // the rest stays intact, so the signature alone can cause the refusal.
  std::copy(foreign.begin(), foreign.end(), otherSignature.begin());
  const struct Case {
    const char* what;
    TBytes bytes;
    const char* message;
  } cases[] = {
      {"truncated", TBytes(whole.begin(), whole.end() - 100), "LORNEX Engine Error # 9217"},
      {"signature", otherSignature, "LORNEX Engine Error # 12036 The table or backup file '"},
  };
  for (const Case& c : cases) {
    WriteFileBytes(path, c.bytes);
    // Cleared for each case, so after the loop the log holds the signature case alone, which is
    // what the count of "Starting" messages looks at.
    log.clear();
    EXPECT_FALSE(directory->Restore(path, {"members", "groups"})) << c.what;
    const std::string prefix = "Error during restore of database " + directory->GetDirectoryName() + " - ";
    EXPECT_EQ(log.back().rfind(prefix + c.message, 0), 0u) << log.back();
    // The current contents, with the record written after the backup, must stay; matching the
    // backup's state would mean a partial restore.
    EXPECT_EQ(TableFiles(), current) << c.what;
    EXPECT_FALSE(TransactionByteLocked()) << c.what;
    EXPECT_FALSE(WriteRegionLocked()) << c.what;
  }
  // Nothing was restored before the signature was checked.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Starting", 0) == 0; }), 0);
  std::string description;
  double when = 0;
  std::vector<std::string> names;
  // The file still has the foreign signature from the last case, which the reading of the backup's
  // description refuses as well.
  EXPECT_FALSE(directory->GetBackupInfo(path, description, when, names));
  EXPECT_EQ(Read("members", 2), "two");
}

TEST_F(DataDirectoryBackupTest, FailedBackupLogsTheErrorAndKeepsAnOlderBackup) {
  const std::string path = BackupPath();
  // These bytes are no backup at all; they just have to be the same afterwards, which shows that a
  // failed backup does not write over the file at its path.
  const TBytes older = SampleBytes(64, 40);
  WriteFileBytes(path, older);
  const auto saved = TableFiles();
  // The existing table comes first, so the call fails although part of the list could be backed
  // up.
  EXPECT_FALSE(directory->Backup(path, "", {"members", "missing"}, 0));
  EXPECT_EQ(log.back().rfind("Error during backup of database " + directory->GetDirectoryName() + " - ", 0), 0u)
      << log.back();
  EXPECT_EQ(FileBytes(path), older);
  EXPECT_FALSE(TransactionByteLocked());
  EXPECT_EQ(TableFiles(), saved);  // no temporary file stays
}

TEST_F(DataDirectoryBackupTest, IdleTablesKeptOpenAreReplacedAndTablesInUseRefuseTheRestore) {
  const std::string path = BackupPath();
  ASSERT_TRUE(directory->Backup(path, "", {"members", "groups"}, 0));
  const auto saved = TableFiles();
  directory->SetKeepTablesOpen(true);
  Write("groups", 1, "changed");  // stays open without users, its record cached
  // Reading through the table kept open makes sure the changed record is what it currently serves.
  ASSERT_EQ(Read("groups", 1), "changed");
  ASSERT_TRUE(directory->Restore(path, {"groups"})) << log.back();
  EXPECT_TRUE(directory->KeepTablesOpen());
  // Must come from the restored file: a table still open with its old cached record would answer
  // "changed".
  EXPECT_EQ(Read("groups", 1), "first");

  Write("members", 1, "changed");
  const auto current = TableFiles();
  TDataTable* inUse = directory->OpenTable("members", "", false, false, false, false, false, false);
  // groups is idle and comes first in the list, yet it must not be replaced either: one table in
  // use refuses the whole restore.
  EXPECT_FALSE(directory->Restore(path, {"groups", "members"}));
  EXPECT_EQ(log.back().rfind("Error during restore of database ", 0), 0u) << log.back();
  EXPECT_EQ(TableFiles(), current);
  EXPECT_FALSE(TransactionByteLocked());
  // Ends the use that blocked the restore, before Read opens the table again.
  directory->CloseTable(inUse, false, false, false, false);
  EXPECT_EQ(Read("members", 1), "changed");
  EXPECT_NE(TableFiles(), saved);
}

TEST_F(DataDirectoryBackupTest, ARunningTransactionIsCommittedBeforeTheBackup) {
  const std::string path = BackupPath();
  directory->StartTransaction();
  Write("groups", 1, "in transaction");
  ASSERT_TRUE(directory->Backup(path, "", {"groups"}, 0)) << log.back();
  EXPECT_FALSE(directory->InTransaction());
  // Written after the commit, so the restore has a newer text to replace; getting "in transaction"
  // back proves that the backup contained the transaction's change.
  Write("groups", 1, "later");
  ASSERT_TRUE(directory->Restore(path, {"groups"})) << log.back();
  EXPECT_EQ(Read("groups", 1), "in transaction");
}

}  // namespace
