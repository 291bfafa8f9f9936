#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

namespace fs = std::filesystem;

// Table names are taken without regard to case, as the engine expects: a
// table named in any case reaches the files of the folder's spelling.
class TableFileCaseTest : public TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    directory = OpenDirectory(session);
  }
  TDataTable* Open(const std::string& name) {
    return directory->OpenTable(name, "", true, false, false, false, false, false);
  }
  void Close(TDataTable* table) { directory->CloseTable(table, true, false, false, false); }
  void Write(const std::string& name, const std::string& text) {
    TDataTable* table = Open(name);
    WriteLocked(*table, [&] { SetRecordText(*table, 1, text); });
    Close(table);
  }
  std::string Read(const std::string& name) {
    TDataTable* table = Open(name);
    table->ReadLockTable();
    const std::string text = RecordText(*table, 1);
    table->ReadUnlockTable();
    Close(table);
    return text;
  }
  // The table files of the folder: not the engine's own lock file and
  // commit journal (which stays, empty, between commits), nor backups.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fDir.path())) {
      const std::string name = entry.path().filename().string();
      if (name != fEngine.LockFileName.Get() && name != fEngine.JournalFileName.Get() &&
          entry.path().extension() != ".bak")
        names.insert(name);
    }
    return names;
  }

  TDataSession session{&fEngine};
  TDataDirectory* directory = nullptr;
};

using TNames = std::set<std::string>;

TEST_F(TableFileCaseTest, ATableOfAnyCaseReachesItsFilesWhichKeepTheirCase) {
  MakeTable("Members");
  Write("Members", "one");
  const TNames members{"Members.blb", "Members.dat", "Members.idx"};
  for (const std::string name : {"members", "MEMBERS", "mEmBeRs.dat"}) {
    EXPECT_TRUE(directory->TableExists(name, false)) << name;
    TDataTable* table = Open(name);
    EXPECT_EQ(fs::path(table->DataFile().FileName()).filename(), "Members.dat") << name;
    EXPECT_EQ(fs::path(table->IndexFile().FileName()).filename(), "Members.idx") << name;
    EXPECT_EQ(fs::path(table->BlobFile().FileName()).filename(), "Members.blb") << name;
    Close(table);
    EXPECT_EQ(Read(name), "one") << name;
  }
  Write("members", "two");
  EXPECT_EQ(Read("MEMBERS"), "two");
  EXPECT_EQ(Files(), members) << "no twin of another case";
  EXPECT_FALSE(directory->TableExists("groups", false));

  // A missing index is made anew in the spelling of the data file.
  fs::remove(fDir.file("Members.idx"));
  TDataTable* table = Open("members");
  EXPECT_TRUE(table->IndexRebuild());
  Close(table);
  EXPECT_EQ(Files(), members);
}

TEST_F(TableFileCaseTest, CreatingATableReusesTheFilesOfAnotherCase) {
  MakeTable("A");
  fs::remove(fDir.file("A.idx"));
  fs::remove(fDir.file("A.blb"));
  TDataTable* table = directory->CreateTable("a", false, TextAndBlobTable(), "", false);
  Close(table);
  EXPECT_EQ(Files(), (TNames{"A.blb", "A.dat", "A.idx"}));
  Write("a", "lower");
  EXPECT_EQ(Read("A"), "lower");
}

TEST_F(TableFileCaseTest, TwinsOfAnotherCaseAreNeverReachedThroughTheOtherName) {
  // Files copied in from elsewhere: every spelling reaches the first twin in
  // byte order, so that one table object and lock slot never mix two tables.
  MakeTable("A");
  Write("A", "upper");
  for (const char* extension : {".dat", ".idx", ".blb"})
    fs::copy_file(fDir.file(std::string("A") + extension), fDir.file(std::string("a") + extension));
  const std::vector<TBytes> twin = TableBytes("a");
  Write("a", "lower");
  EXPECT_EQ(Read("A"), "lower");
  EXPECT_EQ(TableBytes("a"), twin) << "a.* untouched";
}

TEST_F(TableFileCaseTest, RenamingAndDeletingTakeTheTableInAnyCase) {
  MakeTable("Members");
  MakeTable("Groups");
  // A rename onto a table of another case is refused, as onto the same spelling.
  EXPECT_EQ(ErrorCodeOf([&] { directory->RenameTable("GROUPS", directory, false, "members"); }), 11013);
  EXPECT_EQ(Files(), (TNames{"Groups.blb", "Groups.dat", "Groups.idx", "Members.blb", "Members.dat", "Members.idx"}));

  directory->RenameTable("members", directory, false, "Others");
  directory->RenameTable("GROUPS", directory, false, "GROUPS");  // only the case changes
  EXPECT_EQ(Files(), (TNames{"GROUPS.blb", "GROUPS.dat", "GROUPS.idx", "Others.blb", "Others.dat", "Others.idx"}));

  // Backup files of another case are replaced, not twinned; a missing one
  // follows the spelling of the data backup.
  for (const char* name : {"others.dbk", "OTHERS.IBK"}) std::ofstream(fDir.file(name)) << "stale";
  directory->RenameTable("OTHERS", directory, true, "Others");
  EXPECT_EQ(Files(), (TNames{"GROUPS.blb", "GROUPS.dat", "GROUPS.idx", "OTHERS.IBK", "others.bbk", "others.dbk"}));
  EXPECT_GT(fs::file_size(fDir.file("others.dbk")), 5u);

  directory->DeleteTable("groups");
  EXPECT_EQ(Files(), (TNames{"OTHERS.IBK", "others.bbk", "others.dbk"}));
}

TEST_F(TableFileCaseTest, BackupAndRestoreTakeTheTableInAnyCase) {
  MakeTable("Members");
  Write("Members", "backed up");
  const std::string path = fDir.file("db.bak");
  ASSERT_TRUE(directory->Backup(path, "case", {"MEMBERS"}, 0));
  Write("Members", "changed");
  ASSERT_TRUE(directory->Restore(path, {"members"}));
  EXPECT_EQ(Read("Members"), "backed up");
  EXPECT_EQ(Files(), (TNames{"Members.blb", "Members.dat", "Members.idx"}));
}

TEST_F(TableFileCaseTest, ARestoreReplacesTheFilesOfAnotherCaseThanTheBackupStores) {
  MakeTable("members");
  Write("members", "backed up");
  const std::string path = fDir.file("db.bak");
  ASSERT_TRUE(directory->Backup(path, "case", {"members"}, 0));
  directory->DeleteTable("members");
  MakeTable("Members");
  Write("Members", "current");
  ASSERT_TRUE(directory->Restore(path, {"MEMBERS"}));
  EXPECT_EQ(Files(), (TNames{"Members.blb", "Members.dat", "Members.idx"}));
  EXPECT_EQ(Read("Members"), "backed up");
}

TEST_F(TableFileCaseTest, InMemoryTablesAreNamedWithoutRegardToCase) {
  TDataDirectory* memory = session.OpenDataDirectory("Memory", "", false, false);
  TDataTable* table = memory->CreateTable("Members", false, TextAndBlobTable(), "", false);
  SetRecordText(*table, 1, "in memory");
  memory->CloseTable(table, true, false, false, false);
  EXPECT_TRUE(memory->TableExists("MEMBERS", false));
  table = memory->OpenTable("members", "", false, false, false, false, false, false);
  EXPECT_EQ(RecordText(*table, 1), "in memory");
  memory->CloseTable(table, true, false, false, false);
  memory->RenameTable("members", memory, false, "MEMBERS");  // only the case changes
  std::vector<std::string> names;
  memory->GetTableNames(names);
  EXPECT_EQ(names, std::vector<std::string>{"MEMBERS"});
  memory->DeleteTable("Members");
  EXPECT_FALSE(memory->TableExists("members", false));
}

}  // namespace
