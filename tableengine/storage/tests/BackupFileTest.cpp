/*
 * Checks the backup file format from both sides: what TBackupFile writes is compared byte for byte
 * with offsets or with a file built by TBackupBytes, and what it reads is compared with the
 * content that went in. A writer goes through CreateBackup, WriteHeader, WriteTable for each table
 * and CommitBackup. A reader goes through OpenBackup, ReadHeader and ReadEntryHead, then either
 * skips the entry or restores its parts one after the other. The format has no index, so each read
 * starts where the one before ended. The fixture collects log lines and progress reports in
 * vectors that the backup's callbacks fill.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "tableengine/storage/BackupFile.h"
#include "tableengine/storage/LORNEXEngineError.h"
#include "tableengine/storage/MD5Routines.h"
#include "tableengine/storage/tests/BackupTestSupport.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;

namespace {

// Opens a file that is already on disk, so the bytes have to be written first. The caller owns the
// engine file, and it has to outlive the WriteTable or RestoreFile call it is passed to.
std::unique_ptr<TEngineFile> OpenEngineFile(const std::string& path) {
  auto file = std::make_unique<TEngineFile>();
  file->SetFileName(path);
  file->Open();
  return file;
}

// Gives each test a folder of its own and empty records of the log and the progress, so exact
// comparisons of log hold without clearing it first.
class BackupFileTest : public ::testing::Test {
protected:
  // A backup object that records its log lines and progress reports.
  std::unique_ptr<TBackupFile> MakeBackup(std::uint16_t step = 0) {
    // Both callbacks hold this, so a backup made here must be gone before the fixture is. The
    // tests keep it in a local variable for that reason.
    return std::make_unique<TBackupFile>([this](const std::string& line) { log.push_back(line); },
                                         [this](const std::string& item, std::uint16_t percent) {
                                           progress.emplace_back(item, percent);
                                         },
                                         step);
  }
  // Writes content to a file of the folder and opens it as an engine file.
  std::unique_ptr<TEngineFile> TableFile(const std::string& name, const TBytes& content) {
    WriteFileBytes(dir.file(name), content);
    return OpenEngineFile(dir.file(name));
  }
  // The percentages of one item in the order they were reported; empty when the item was never
  // reported. The order matters because the progress test compares neighbours.
  std::vector<std::uint16_t> PercentsOf(const std::string& item) const {
    std::vector<std::uint16_t> percents;
    for (const auto& [i, p] : progress)
      if (i == item) percents.push_back(p);
    return percents;
  }

  TempDir dir;
  std::vector<std::string> log;
  std::vector<std::pair<std::string, std::uint16_t>> progress;
};

TEST_F(BackupFileTest, HeadIsWrittenAtFixedOffsetsAndReadBack) {
  const std::string path = dir.file("weekly.bak");
  {
    // The inner scope destroys the writer before the file is read back, so the checks below see
    // what is on disk and not what an open object still holds.
    auto backup = MakeBackup();
    backup->CreateBackup(path);
    backup->WriteHeader({46001.25, "weekly", {"members", "groups"}});
    backup->CommitBackup();
  }
  EXPECT_EQ(log, std::vector<std::string>{"Backup file " + path + " created"});
  const TBytes bytes = FileBytes(path);
  // Digest 16, version 8, date and time 8, description 1 + 6, table count 4, then the names 1 + 7
  // and 1 + 6: 58 bytes. Texts carry one length byte and no closing zero, so the size also shows
  // that nothing is padded.
  ASSERT_EQ(bytes.size(), 16u + 8 + 8 + 7 + 4 + 8 + 7);
  const TMD5Digest& digest = GetDataEngine()->SignatureDigest.Get();
  EXPECT_TRUE(std::equal(digest.begin(), digest.end(), bytes.begin()));
  EXPECT_EQ(ReadUInt64LE(&bytes[16]), 10000u);
  EXPECT_EQ(ReadDoubleLE(&bytes[24]), 46001.25);
  EXPECT_EQ(bytes[32], 6);
  EXPECT_EQ(std::string(bytes.begin() + 33, bytes.begin() + 39), "weekly");
  // The count follows the description directly, so its offset depends on the text: 32 + 1 + 6 =
  // 39. A longer description would move everything after it.
  EXPECT_EQ(ReadUInt32LE(&bytes[39]), 2u);
  EXPECT_EQ(bytes[43], 7);
  EXPECT_EQ(std::string(bytes.begin() + 44, bytes.begin() + 51), "members");

  TBackupFile reader;
  reader.OpenBackup(path);
  TBackupInfo info;
  reader.ReadHeader(info);
  EXPECT_EQ(info.DateTime, 46001.25);
  EXPECT_EQ(info.Description, "weekly");
  EXPECT_EQ(info.TableNames, (std::vector<std::string>{"members", "groups"}));
}

TEST_F(BackupFileTest, ANewBackupReplacesAnOlderOneOnlyWhenCommitted) {
  const std::string path = dir.file("daily.bak");
  const TBytes older = SampleBytes(100, 30);
  WriteFileBytes(path, older);
  // The uncommitted pass has to come first: it must leave the older file in place, and the second
  // pass then replaces that same file. The other way round, older would be gone before the check
  // that it survives.
  for (bool commit : {false, true}) {
    {
      auto backup = MakeBackup();
      backup->CreateBackup(path);
      backup->WriteHeader({46001.25, "new", {}});
      // Even with the header written, the path still gives the older bytes. New content becomes
      // visible there only through CommitBackup, so a backup that breaks off does not cost the
      // previous one.
      EXPECT_EQ(FileBytes(path), older);
      if (commit) backup->CommitBackup();
    }
    // Only the backup itself is in the folder: no temporary or old file stays.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    // The new file has no tables: 16 + 8 + 8 + (1 + 3 for "new") + 4 for the count 0 = 40 bytes.
    // Without the commit, the older file's 100 bytes remain.
    EXPECT_EQ(FileBytes(path).size(), commit ? 16u + 8 + 8 + 4 + 4 : older.size());
  }
}

TEST_F(BackupFileTest, HeadIsAcceptedOnlyWithTheEnginesOrTheBuiltInSignatureDigest) {
  // The engine carries another signature than its built-in one for this test.
  TDataEngine custom;
  // The signature is set before the engine becomes the process engine below, because Head takes
  // its default digest from GetDataEngine() and own.bak must carry the custom one.
  custom.SetEngineSignature("QVT-ENGINE-CUSTOM");
  custom.Activate("x.lck");
  struct TEngineGuard {
    TDataEngine* processEngine;
    // Puts the former process engine back on every way out of the test. The guard is declared
    // after custom and so is destroyed before it, which keeps the process from pointing at a dead
    // engine.
    ~TEngineGuard() { SetDataEngine(processEngine); }
  } guard{SetDataEngine(&custom)};
  TMD5Digest foreign;
  CalcMD5DigestOfString("SOMEONE-ELSE", foreign);
  TBytes negative = TBackupBytes().Head({}).Bytes();
  // With no table names the count is the last field of the head, so its four bytes are the last of
  // the file. All bits set read as -1 in the signed 32-bit count.
  WriteUInt32LE(&negative[negative.size() - 4], 0xFFFFFFFFu);  // a table count below zero
  // Dates no calendar holds, which formatting them for the log could not read.
  auto dated = [](double dateTime) {
    TBytes bytes = TBackupBytes().Head({"a"}).Bytes();
    // The date lies at 24, after the 16 bytes of the digest and the 8 of the version.
    WriteDoubleLE(&bytes[24], dateTime);
    return bytes;
  };
  // One file and the error code that reading its head must raise; 0 stands for a head that is
  // accepted. The date limits are tried closely: -693594.0 is refused while -693593.75, a quarter
  // of a day later, passes. short.bak has 10 bytes and so ends inside the digest.
  const struct Case {
    const char* name;
    TBytes bytes;
    std::uint16_t code;
  } cases[] = {
      {"own.bak", TBackupBytes().Head({"a"}).Bytes(), 0},
      {"builtin.bak", TBackupBytes().Head({"a"}, &TDataEngine::BuiltInSignatureDigest()).Bytes(), 0},
      {"foreign.bak", TBackupBytes().Head({"a"}, &foreign).Bytes(), 12036},
      {"short.bak", TBytes(10, 0x41), 12036},
      {"negative.bak", negative, 12036},
      {"nan.bak", dated(std::nan("")), 12036},
      {"infinite.bak", dated(HUGE_VAL), 12036},
      {"far.bak", dated(1e300), 12036},
      {"before-year-one.bak", dated(-693594.0), 12036},
      {"last-day.bak", dated(2958465.5), 0},
      {"first-day.bak", dated(-693593.75), 0},
  };
  for (const Case& c : cases) {
    WriteFileBytes(dir.file(c.name), c.bytes);
    TBackupFile reader;
    reader.OpenBackup(dir.file(c.name));
    TBackupInfo info;
    // Stays 0 when ReadHeader returns normally, so one comparison below covers both outcomes.
    std::uint16_t code = 0;
    try {
      reader.ReadHeader(info);
    } catch (const ELORNEXEngineError& e) {
      code = e.ErrorCode();
      // The message must name the backup file, or a user with several backups could not tell which
      // one was refused.
      EXPECT_NE(std::string(e.what()).find(dir.file(c.name)), std::string::npos) << e.what();
    }
    EXPECT_EQ(code, c.code) << c.name;
    if (code == 0) {
      EXPECT_EQ(info.TableNames, std::vector<std::string>{"a"}) << c.name;
    }
  }
}

TEST_F(BackupFileTest, LevelZeroEntriesHoldTheBytesAfterTheirSizesAndNoBlobPartWithoutBlobFields) {
  // 70000 bytes do not fit a 16-bit size, so a size field cut to two bytes would show up in the
  // comparison.
  const TBytes data1 = SampleBytes(70000, 1), index1 = SampleBytes(10, 2);
  const TBytes data2 = SampleBytes(1300, 3), index2 = SampleBytes(2048, 4), blob2 = SampleBytes(512, 5);
  const std::string path = dir.file("plain.bak");
  {
    auto d1 = TableFile("plain1.dat", data1), i1 = TableFile("plain1.idx", index1);
    auto d2 = TableFile("blobs.dat", data2), i2 = TableFile("blobs.idx", index2), b2 = TableFile("blobs.blb", blob2);
    auto backup = MakeBackup();
    backup->CreateBackup(path);
    // The date 46000.5 and the description "test" are the fixed values TBackupBytes::Head writes.
    // Other values here would make the byte comparison below fail.
    backup->WriteHeader({46000.5, "test", {"plain1", "blobs"}});
    // A table with BLOB field count 0 passes no BLOB file, and its entry ends after the index
    // part. The count in the entry is what tells a reader whether a third part follows.
    backup->WriteTable("plain1", *d1, 0, *i1, nullptr, 0);
    backup->WriteTable("blobs", *d2, 2, *i2, b2.get(), 0);
    backup->CommitBackup();
  }
  const TBytes expected = TBackupBytes()
                              .Head({"plain1", "blobs"})
                              .Table("plain1.dat", data1, "plain1.idx", index1)
                              .Table("blobs.dat", data2, "blobs.idx", index2, 2, "blobs.blb", blob2)
                              .Bytes();
  EXPECT_EQ(FileBytes(path), expected);
  EXPECT_EQ(log, (std::vector<std::string>{"Backup file " + path + " created",
                                           "Backing up table plain1 (data) 70000 bytes",
                                           "Backing up table plain1 (index) 10 bytes",
                                           "Backing up table blobs (data) 1300 bytes",
                                           "Backing up table blobs (index) 2048 bytes",
                                           "Backing up table blobs (BLOBs) 512 bytes"}));
}

TEST_F(BackupFileTest, CompressedEntriesAreSkippedOrReadBackWhole) {
  const TBytes data1 = SampleBytes(200000, 6, true), index1 = SampleBytes(65536, 7, true);
  // The second table covers the hard cases of a compressed entry: an empty index file and random
  // BLOB bytes that compression can hardly shrink.
  const TBytes data2 = SampleBytes(131072, 8, true), index2 = SampleBytes(0, 9), blob2 = SampleBytes(70000, 10);
  const std::string path = dir.file("packed.bak");
  {
    auto d1 = TableFile("first.dat", data1), i1 = TableFile("first.idx", index1);
    auto d2 = TableFile("second.dat", data2), i2 = TableFile("second.idx", index2);
    auto b2 = TableFile("second.blb", blob2);
    auto backup = MakeBackup();
    backup->CreateBackup(path);
    backup->WriteHeader({46000.5, "", {"first", "second"}});
    backup->WriteTable("first", *d1, 0, *i1, nullptr, 9);
    backup->WriteTable("second", *d2, 1, *i2, b2.get(), 1);
    backup->CommitBackup();
  }
  // Eight letters need about 3 bits a byte, so the 396,608 compressible bytes shrink to roughly
  // 149,000. With the 70,000 random ones that makes about 219,000, well under the 265,536 bytes of
  // the first table alone.
  EXPECT_LT(FileBytes(path).size(), data1.size() + index1.size());

  auto reader = MakeBackup();
  reader->OpenBackup(path);
  TBackupInfo info;
  reader->ReadHeader(info);
  const TBackupEntryHead first = reader->ReadEntryHead();
  EXPECT_EQ(first.DataFileName, "first.dat");
  EXPECT_EQ(first.BlobFieldCount, 0);
  // The entry head gives the size before compression, which is also the size RestoreFile is given.
  EXPECT_EQ(first.DataSize, 200000);
  // Must pass over both the data and the index part although their packed length differs from
  // their size; otherwise the next head would be read from the middle of the first entry.
  reader->SkipEntry(first);

  const TBackupEntryHead second = reader->ReadEntryHead();
  EXPECT_EQ(second.DataFileName, "second.dat");
  EXPECT_EQ(second.BlobFieldCount, 1);
  const std::pair<std::string, TBytes> expected[] = {
      {"second.dat", data2}, {"second.idx", index2}, {"second.blb", blob2}};
  for (const auto& [name, content] : expected) {
    // The data part's name and size came with the entry head, while the index and BLOB parts each
    // start with their own. The name has to be read before the size. A wrong name gives -1, which
    // no content has, and stops the test.
    const std::int64_t size = name == "second.dat" ? second.DataSize : (reader->ReadText() == name ? reader->ReadSize() : -1);
    ASSERT_EQ(size, std::int64_t(content.size())) << name;
    auto target = TableFile("out-" + name, SampleBytes(300000, 11));  // longer: no stale tail stays
    reader->RestoreFile("second", " (data) ", *target, size, dir.file(name));
    target->Close();
    EXPECT_EQ(FileBytes(dir.file("out-" + name)), content) << name;
  }
  std::uint8_t extra;
  EXPECT_EQ(reader->Read(&extra, 1, true), 0);  // the entry ended where the file does
}

TEST_F(BackupFileTest, ProgressReportsEachTableFileUnderItsItemFromZeroToHundred) {
  // The data is a megabyte so that the copy reports between 0 and 100, while the two tiny files
  // show that even they report both ends.
  const TBytes data = SampleBytes(1 << 20, 12), index = SampleBytes(10, 13), blob = SampleBytes(5, 14);
  const std::string path = dir.file("progress.bak");
  {
    auto d = TableFile("members.dat", data), i = TableFile("members.idx", index), b = TableFile("members.blb", blob);
    auto backup = MakeBackup(10);
    backup->CreateBackup(path);
    backup->WriteHeader({46000.5, "", {"members"}});
    backup->WriteTable("members", *d, 1, *i, b.get(), 0);
    // A file of another extension is copied but not reported.
    auto other = TableFile("notes.txt", index), otherIndex = TableFile("notes.ndx", index);
    // The head lists only "members"; WriteTable does not refuse a table that is missing from it.
    backup->WriteTable("notes", *other, 0, *otherIndex, nullptr, 0);
    backup->CommitBackup();
  }
  for (const char* item : {"members (data)", "members (indexes)", "members (BLOBs)"}) {
    const auto percents = PercentsOf(item);
    ASSERT_GE(percents.size(), 2u) << item;
    EXPECT_EQ(percents.front(), 0) << item;
    EXPECT_EQ(percents.back(), 100) << item;
    // At least the step apart on the way; the copy's closing 100 may repeat the last one.
    for (std::size_t k = 1; k < percents.size(); ++k)
      if (percents[k] < 100) {
        EXPECT_GE(percents[k], percents[k - 1] + 10) << item;
      }
  }
  EXPECT_GT(PercentsOf("members (data)").size(), 4u);  // a megabyte reports on the way
  for (const auto& [item, percent] : progress) EXPECT_EQ(item.find("notes"), std::string::npos) << item;

  // Reading reports under the name it is given, not the target's.
  progress.clear();
  log.clear();
  auto reader = MakeBackup(50);
  reader->OpenBackup(path);
  TBackupInfo info;
  reader->ReadHeader(info);
  const TBackupEntryHead head = reader->ReadEntryHead();
  auto target = TableFile("4711.rnew", {});
  // The log line takes the table name from the first argument, and the progress item takes its
  // name from the last, the path of the original file. The target's name 4711.rnew appears in
  // neither.
  reader->RestoreFile("Members", " (data) ", *target, head.DataSize, dir.file("members.dat"));
  EXPECT_EQ(log, std::vector<std::string>{"Restoring table Members (data) 1048576 bytes"});
  const auto percents = PercentsOf("members (data)");
  ASSERT_GE(percents.size(), 3u);
  // Only the first three are compared, because the closing 100 of a copy may come twice.
  EXPECT_EQ(std::vector<std::uint16_t>(percents.begin(), percents.begin() + 3), (std::vector<std::uint16_t>{0, 50, 100}));
  EXPECT_EQ(progress.size(), percents.size());
}

TEST(BackupNames, TableNamesAndProgressItemsFollowTheEngineExtensions) {
  TDataEngine engine;
  // Folders are cut at either kind of slash and extensions compare without case, while the name
  // keeps its own case. Only the last extension counts, so groups.dat.bak gives no item.
  const std::pair<const char*, const char*> items[] = {
      {"/db/members.dat", "members (data)"}, {"C:\\db\\Members.IDX", "Members (indexes)"},
      {"groups.blb", "groups (BLOBs)"},      {"groups.txt", ""},
      {"groups", ""},                        {"groups.dat.bak", ""},
  };
  for (const auto& [name, item] : items) EXPECT_EQ(BackupProgressItem(engine, name), item) << name;

  // Names are compared without folder, case, outer blanks and the data extension. The index
  // extension is not cut off, so members.idx is not the table members.
  const std::tuple<const char*, const char*, bool> names[] = {
      {"members", "MEMBERS.DAT", true},  {"/db/members.dat", "members", true}, {"a\\b\\Members", "members.Dat", true},
      {" members ", "members", true},    {"members.idx", "members", false},    {"member", "members", false},
  };
  for (const auto& [a, b, same] : names) EXPECT_EQ(SameBackupTableName(engine, a, b), same) << a << " / " << b;
  EXPECT_EQ(BackupTableName(engine, "../x/Members.DAT"), "Members");
  TDataEngine other;
  // The extension comes from the engine passed in, not from the process engine or a constant: .tab
  // now plays the part that .dat played above.
  other.TableDataExtension = ".tab";
  EXPECT_EQ(BackupTableName(other, "../x/Members.TAB"), "Members");
  EXPECT_EQ(BackupProgressItem(other, "members.tab"), "members (data)");
}

}  // namespace
