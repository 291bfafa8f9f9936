/*
 * Restores tables from a backup file into a folder and compares the folder's whole content, byte
 * for byte, with what it should hold. The fixture keeps two sets of files: the saved ones go into
 * a source folder from which backups are made, the current ones into the database folder that a
 * restore changes. Successful restores must turn just the listed tables into their saved form.
 * Failed ones, whether from a cut backup, a file in use or a bad stored name, must leave the
 * current set exactly as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "tableengine/storage/BackupFile.h"
#include "tableengine/storage/TableRestore.h"
#include "tableengine/storage/tests/BackupTestSupport.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;
namespace fs = std::filesystem;

namespace {

using TFolderContent = std::map<std::string, TBytes>;

// Every file of a folder by name; subfolders are left out.
TFolderContent ContentOf(const fs::path& folder) {
  TFolderContent content;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) content[entry.path().filename().string()] = FileBytes(entry.path().string());
  return content;
}

// Files of the same name are overwritten, but others in the folder stay. A test that may have
// added files has to empty the folder itself before it fills it again.
void Fill(const fs::path& folder, const TFolderContent& content) {
  fs::create_directories(folder);
  for (const auto& [name, bytes] : content) WriteFileBytes((folder / name).string(), bytes);
}

class TableRestoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The tables as the backup holds them, and as the database folder holds them now.
    saved = {{"members.dat", SampleBytes(90000, 1)}, {"members.idx", SampleBytes(4096, 2)},
             {"members.blb", SampleBytes(70000, 3)}, {"groups.dat", SampleBytes(1500, 4)},
             {"groups.idx", SampleBytes(2048, 5)}};
    // Sizes and seeds differ from file to file, so a mix-up between tables or kinds of file shows.
    // Some files grow in a restore and groups.dat shrinks from 2000 bytes to 1500, so a tail left
    // from the old file would show too.
    current = {{"members.dat", SampleBytes(1000, 11)}, {"members.idx", SampleBytes(300, 12)},
               {"members.blb", SampleBytes(100, 13)}, {"groups.dat", SampleBytes(2000, 14)},
               {"groups.idx", SampleBytes(200, 15)}};
    Fill(source(), saved);
    Fill(folder(), current);
  }
  fs::path source() const { return dir.path() / "source"; }
  fs::path folder() const { return dir.path() / "db"; }
  std::string backupPath() const { return dir.file("db.bak"); }

  // Backs up the source tables, groups first, members with 2 BLOB fields.
  void MakeBackup(std::uint8_t level) {
    TBackupFile backup;
    backup.CreateBackup(backupPath());
    // The header names the tables in the order in which the loop below writes them.
    backup.WriteHeader({46000.5, "", {"groups", "members"}});
    for (const char* table : {"groups", "members"}) {
      TEngineFile data, index, blob;
      const std::string base = (source() / table).string();
      for (auto [file, extension] : {std::pair{&data, ".dat"}, {&index, ".idx"}, {&blob, ".blb"}}) {
        file->SetFileName(base + extension);
        // The groups table has no .blb file, so its blob stays closed, and the table is written
        // with 0 BLOB fields and a null BLOB file.
        if (file->Exists()) file->Open();
      }
      const bool blobs = blob.IsOpen();
      backup.WriteTable(table, data, blobs ? 2 : 0, index, blobs ? &blob : nullptr, level);
    }
    backup.CommitBackup();
  }

  // Restores the listed tables from the backup file into the folder; the
  // engine error code, or 0.
  std::uint16_t Restore(const std::vector<std::string>& list) {
    return ErrorCodeOf([&] {
      TBackupFile backup([this](const std::string& line) { log.push_back(line); });
      backup.OpenBackup(backupPath());
      TBackupInfo info;
      backup.ReadHeader(info);
      TTableRestore restore(backup, folder().string(), false);
      // Run is given the number of tables the backup holds, not the number asked for: with only
      // members listed it is still 2. That is why the header is read first.
      restore.Run(std::int32_t(info.TableNames.size()), list);
    });
  }

  // The folder's content with the named tables' files as saved.
  TFolderContent WithSaved(const std::vector<std::string>& tables) const {
    // Starting from the current files means that tables not named are expected unchanged, not just
    // ignored.
    TFolderContent expected = current;
    for (const auto& [name, bytes] : saved)
      for (const auto& table : tables)
        if (name.rfind(table + ".", 0) == 0) expected[name] = bytes;
    return expected;
  }

  TempDir dir;
  TFolderContent saved, current;
  std::vector<std::string> log;
};

TEST_F(TableRestoreTest, WholeRestoreReplacesEveryTableAndLogsEachStep) {
  for (std::uint8_t level : {0, 6}) {
    Fill(folder(), current);
    // The log gathers lines over all restores of a test, so without this the second level would be
    // compared with 18 lines instead of 9.
    log.clear();
    MakeBackup(level);
    ASSERT_EQ(Restore({"groups", "members"}), 0) << int(level);
    EXPECT_EQ(ContentOf(folder()), saved) << int(level);
    // The same lines are expected at both levels, so the byte counts are the sizes of the restored
    // files, whatever room they take in the backup.
    EXPECT_EQ(log, (std::vector<std::string>{"Starting restore of table groups",
                                             "Restoring table groups (data) 1500 bytes",
                                             "Restoring table groups (indexes) 2048 bytes",
                                             "Restore of table groups completed",
                                             "Starting restore of table members",
                                             "Restoring table members (data) 90000 bytes",
                                             "Restoring table members (indexes) 4096 bytes",
                                             "Restoring table members (BLOBs) 70000 bytes",
                                             "Restore of table members completed"}));
  }
}

TEST_F(TableRestoreTest, ListedNamesMatchWithOrWithoutExtensionAndPathInAnyCase) {
  MakeBackup(3);
  for (const char* name : {"members", "MEMBERS", "members.dat", "Members.DAT", "/elsewhere/members.dat"}) {
    Fill(folder(), current);
    ASSERT_EQ(Restore({name}), 0) << name;
    EXPECT_EQ(ContentOf(folder()), WithSaved({"members"})) << name;  // groups untouched
  }
  Fill(folder(), current);
  ASSERT_EQ(Restore({"groups", "nothere"}), 0);
  EXPECT_EQ(ContentOf(folder()), WithSaved({"groups"}));
  // A name the backup lacks is no error, even when it is the only one. The folder is not refilled
  // before this restore, so it must still show the groups files from the one before.
  ASSERT_EQ(Restore({"nothere"}), 0);
  EXPECT_EQ(ContentOf(folder()), WithSaved({"groups"}));
}

TEST_F(TableRestoreTest, TruncatedBackupFailsAndLeavesEveryTableAsItWas) {
  for (std::uint8_t level : {0, 6}) {
    MakeBackup(level);
    const TBytes whole = FileBytes(backupPath());
    // Cut inside the first entry's head, after the first table, and one byte short.
    for (std::size_t cut : {std::size_t(60), whole.size() / 2, whole.size() - 1}) {
      WriteFileBytes(backupPath(), TBytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
      // At level 0 groups has 1500 + 2048 = 3548 bytes of content and members 164096, so the
      // middle cut falls within members. Groups can then be read whole, yet it must not be
      // replaced either. The folder is not refilled between cuts, as each failed restore has to
      // leave it as it was.
      EXPECT_NE(Restore({"groups", "members"}), 0) << int(level) << " " << cut;
      EXPECT_EQ(ContentOf(folder()), current) << int(level) << " " << cut;  // nor any file left beside them
    }
  }
}

TEST_F(TableRestoreTest, AFileThatCannotBeReplacedPutsBackTheFilesAlreadyMoved) {
  MakeBackup(0);
  // The backup holds groups first, so the file that is in the way belongs to the second table, and
  // the check below covers the files of both.
  TEngineFile open;  // the members table is in use here
  open.SetFileName((folder() / "members.dat").string());
  open.Open();
  EXPECT_NE(Restore({"groups", "members"}), 0);
  open.Close();
  EXPECT_EQ(ContentOf(folder()), current);
}

TEST_F(TableRestoreTest, StoredNamesAreReducedToTheTablesOwnFilesInTheFolder) {
  const TBytes data = SampleBytes(600, 21), index = SampleBytes(50, 22), blob = SampleBytes(40, 23);
  // In each case the listed name is both the one in the backup's header and the one asked for, so
  // the outcome hangs on the names stored with the table's files.
  struct Case {
    const char* listed;
    const char* dataName;
    const char* indexName;
    const char* blobName;  // none: no BLOB fields
    const char* written;   // table whose files appear in the folder; none: refused with 12036
  } cases[] = {
      {"x", "../x.dat", "../x.idx", nullptr, "x"},
      {"b", "a/b.dat", "a\\b.IDX", "../../b.blb", "b"},
      {"members", "members.dat", "groups.idx", nullptr, nullptr},   // another table's index
      {"members", "members.dat", "members.idx", "groups.blb", nullptr},
      {"members", "members.dat", "members.dat", nullptr, nullptr},  // its index over its data
      {"members.idx", "members.idx", "members.idx", nullptr, nullptr},
      {"..", "..", "..", nullptr, nullptr},
      {"", "", ".idx", nullptr, nullptr},
      {"..", "...dat", "...idx", nullptr, nullptr},
      {"", "../.dat", "../.idx", nullptr, nullptr},
      {"a\x01" "b", "a\x01" "b.dat", "a\x01" "b.idx", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // A case that succeeds adds files, such as x.dat, which filling alone would leave for the next
    // case to trip over.
    fs::remove_all(folder());
    Fill(folder(), current);
    TBackupBytes bytes;
    bytes.Head({c.listed}).Table(c.dataName, data, c.indexName, index, c.blobName ? 1 : 0,
                                 c.blobName ? c.blobName : "", blob);
    WriteFileBytes(backupPath(), bytes.Bytes());
    const std::uint16_t code = Restore({c.listed});
    TFolderContent expected = current;
    if (c.written) {
      // The expected names join the table's name and a lower-case extension. The index stored as
      // "a\b.IDX", for example, has to arrive as b.idx.
      expected[std::string(c.written) + ".dat"] = data;
      expected[std::string(c.written) + ".idx"] = index;
      if (c.blobName) expected[std::string(c.written) + ".blb"] = blob;
    }
    EXPECT_EQ(code, c.written ? 0 : 12036) << c.dataName;
    EXPECT_EQ(ContentOf(folder()), expected) << c.dataName;
    // Nothing lands beside the folder or in a folder of its own.
    EXPECT_EQ(ContentOf(dir.path()).size(), 1u) << c.dataName;  // the backup file
    // ContentOf passes over subfolders, so a folder "a" made for the stored name "a/b.dat" would
    // escape the comparisons above.
    EXPECT_FALSE(fs::exists(folder() / "a")) << c.dataName;
  }
}

}  // namespace
