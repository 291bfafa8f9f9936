/*
 * Writes tables in old formats, versions 1, 3 and 5, runs UpgradeTable on them and checks the log,
 * the files on disk and what a cursor then reads. Each test describes its table in a
 * TOldTableWriter, writes it under the name old and upgrades it through an exclusive cursor that
 * is not opened first. Snapshots of the folder, taken before and after, show whether a refused,
 * repeated or failed upgrade changed a file. A cursor opened for checking is deleted before the
 * table is verified or upgraded again, since both ask for exclusive use.
 */
#include <filesystem>
#include <map>
#include <set>

#include "tableengine/cursor/LegacyTable.h"
#include "testsupport/oldtables/OldTableWriter.h"
#include "tableengine/cursor/tests/BlobTableSupport.h"
#include "tableengine/storage/RecordsBitmap.h"
#include "tableengine/storage/tests/FaultFileLayer.h"
#include "tableengine/storage/tests/TableTestSupport.h"

using namespace qvt::test;

namespace {

class UpgradeTableTest : public BlobTableTest {
protected:
  // A path without an extension; the data, index and BLOB files are this plus .dat, .idx and .blb.
  std::string Base() const { return fDir.file("old"); }

  // Version 3: an auto-increment Id, a unique index on it, a case-insensitive
  // index on Name, a field with a reserved name, two BLOB fields and a
  // legacy BCD amount; the third record is deleted.
  TOldTableWriter VersionThree() {
    TOldTableWriter old;
    old.Version = 3;
    old.Fields = {OldField("Id", dtInteger, stAutoInc),       OldField("Name", dtString, 0, 20),
                  OldField("RecordHash", dtInteger),          OldField("Born", dtTimestamp, 0, 0, 0, "NOW"),
                  OldField("Notes", dtBlob, stMemo),          OldField("Picture", dtBlob, 7),
                  OldField("Amount", dtBCD, 0, 0, 2)};
    old.Indexes = {{"", {1}, true}, {"ByName", {2}, false, true}};
    TOldRecord first{1, false, {}};
    // Values are given by field number, and a field left out has no value: Born is missing here,
    // and the second record also lacks RecordHash and Amount, which the test later reads as no
    // value.
    first.Values = {{1, Int32Bytes(1)}, {2, TextBytes("beta")}, {3, Int32Bytes(11)}, {5, NotesText()},
                    {6, std::string("\x01\x02\x00\x03", 4)}, {7, Int64Bytes(123452)}};
    TOldRecord second{2, false, {}};
    second.Values = {{1, Int32Bytes(2)}, {2, TextBytes("alpha")}, {5, "n2"}, {6, "p2"}};
    TOldRecord gone{3, true, {}};
    // The deleted record still matters: it counts among the 3 records the log reports, though the
    // upgraded table has 2, and its Id of 3 is the least the last auto-increment value may be.
    gone.Values = {{1, Int32Bytes(3)}, {2, TextBytes("gamma")}};
    old.Records = {first, second, gone};
    return old;
  }
  // 165 bytes in all, so the first record has a long BLOB beside the two-byte ones of the second.
  static std::string NotesText() { return std::string(150, 'q') + " the long notes"; }

  void Upgrade(std::vector<std::string>& log) {
    // Held by a smart pointer so that the cursor is also released when UpgradeTable throws, which
    // the failure tests rely on to run it again. Lines are added to the log, so a caller that
    // reuses it clears it first.
    std::unique_ptr<TDataCursor> cursor(NewCursor("old", true));
    cursor->OnLog = [&](const std::string& line) { log.push_back(line); };
    cursor->UpgradeTable();
  }

  // Maps each file name in the folder to its whole content, so comparing two maps finds changed,
  // missing and additional files alike. Lock files are left out.
  std::map<std::string, std::string> FolderFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(fDir.path())) {
      const std::string name = entry.path().filename().string();
      // The length test comes first because size() - 4 would wrap round for a shorter name and
      // substr would throw.
      if (name.size() > 4 && name.substr(name.size() - 4) == ".lck") continue;
      // The database's journal, cleared after each commit, is no table's file.
      if (name == "qvt_journal.jnl" && JournalHoldsNothingPending(entry.path().string())) continue;
      files[name] = ReadBytes(entry.path().string());
    }
    return files;
  }

  // Runs RepairTable with its first argument true, so it checks without repairing, and returns
  // true when nothing was found.
  bool Verifies(const std::string& table) {
    TDataCursor* verifier = NewCursor(table, true);
    const bool valid = verifier->RepairTable(true, false, false);
    delete verifier;
    return valid;
  }
};

}  // namespace

TEST_F(UpgradeTableTest, VersionThreeTableIsRewrittenInTheCurrentFormat) {
  TOldTableWriter old = VersionThree();
  old.Write(Base());
  const std::map<std::string, std::string> before = FolderFiles();
  std::vector<std::string> log;
  Upgrade(log);
  // rfind with position 0 can match at the start alone, so this tests the beginning of the line
  // and leaves out the time that follows.
  EXPECT_EQ(log.front().rfind("Upgrade of table old to version 4.00 started at ", 0), 0u);
  EXPECT_TRUE(Logged(log, "Field name 'RecordHash' is a reserved field name and has been changed to '_RecordHash'"));
  EXPECT_TRUE(Logged(log, "Field definitions of old upgraded to latest table version 4.00"));
  EXPECT_TRUE(Logged(log, "Index definitions of old upgraded to latest table version 4.00"));
  EXPECT_TRUE(Logged(log, "3 records of old upgraded to latest table version 4.00"));
  EXPECT_TRUE(Logged(log, "Repair of table old started at "));
  EXPECT_EQ(log.back().rfind("Upgrade of table old to version 4.00 completed at ", 0), 0u);

  // The old files are kept under the upgrade extensions, as they were.
  EXPECT_EQ(ReadBytes(fDir.file("old.dup")), before.at("old.dat"));
  EXPECT_EQ(ReadBytes(fDir.file("old.iup")), before.at("old.idx"));
  EXPECT_EQ(ReadBytes(fDir.file("old.bup")), before.at("old.blb"));

  TDataCursor* cursor = Open("old", true);
  EXPECT_EQ(cursor->GetRecordCount(), 2);
  EXPECT_EQ(cursor->GetFieldDesc(3).Name(), "_RecordHash");
  EXPECT_EQ(cursor->GetFieldDesc(4).DefaultValue(), "CURRENT_TIMESTAMP");
  EXPECT_EQ(cursor->GetFieldDesc(6).SubType(), 0);
  EXPECT_EQ(cursor->GetDescription(), "from long ago");
  EXPECT_EQ(cursor->GetUserMajorVersion(), 7);
  EXPECT_GE(cursor->GetLastAutoIncValue(), 3);
  cursor->SetIndexName("ByName");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  std::vector<std::string> names;
  std::vector<std::uint32_t> stamps;
  cursor->SetToBegin();
  // Read in ByName order, so alpha, the second record, comes first and its stamps 3 and 4 precede
  // the 1 and 2 of beta.
  while (cursor->GetNextRecord(record.data()) == 0) {
    names.push_back(GetText(*cursor, record.data(), 2));
    for (int field : {5, 6}) stamps.push_back(ReadUInt32LE(record.data() + cursor->GetFieldDesc(field).Offset() + 5));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta"}));
  // Stamps in record order: the first record's two values got 1 and 2.
  EXPECT_EQ(stamps, (std::vector<std::uint32_t>{3, 4, 1, 2}));
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  EXPECT_EQ(ReadUInt32LE(record.data() + 5), 1u);
  EXPECT_EQ(ReadBlob(*cursor, record, 5), NotesText());
  EXPECT_EQ(ReadBlob(*cursor, record, 6), std::string("\x01\x02\x00\x03", 4));
  EXPECT_EQ(GetInt(*cursor, record.data(), 3), 11);
  std::uint8_t bcd[sizeof(TEngineBcd)] = {};
  ASSERT_TRUE(cursor->GetFieldValue(7, record.data(), bcd));
  // The amount written as 123452 in the old form comes out of BcdToCurrency as 1234500.
  EXPECT_EQ(BcdToCurrency(ReadBcd(bcd)), 1234500);
  ASSERT_TRUE(GoTo(*cursor, 2, record));
  EXPECT_EQ(ReadBlob(*cursor, record, 5), "n2");
  EXPECT_FALSE(cursor->GetFieldValue(7, record.data(), bcd));
  delete cursor;
  EXPECT_TRUE(Verifies("old"));

  // A second run finds the table current and changes nothing.
  const std::map<std::string, std::string> upgraded = FolderFiles();
  log.clear();
  Upgrade(log);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "old is already at the highest table version of 4.00, upgrade aborted");
  EXPECT_EQ(FolderFiles(), upgraded);
}

TEST_F(UpgradeTableTest, EncryptedVersionFiveTableKeepsItsPasswordStopWordsAndTextIndex) {
  TOldTableWriter old;
  old.Version = 5;
  old.Encrypted = true;
  old.Password = "s3cret";
  old.Fields = {OldField("Id", dtInteger), OldField("Notes", dtBlob, stMemo), OldField("Title", dtString, 0, 30)};
  old.Indexes = {{"", {1}, true}};
  old.TextFields = {2, 3};
  // The words run from STOP100000 to STOP100699, so STOP100005 in the first record's notes is one
  // of them.
  for (int i = 0; i < 700; ++i) old.StopWords.push_back("STOP" + std::to_string(100000 + i));
  TOldRecord one{1, false, {{1, Int32Bytes(1)}, {2, "red STOP100005 green"}, {3, TextBytes("first title")}}};
  TOldRecord two{2, false, {{1, Int32Bytes(2)}, {2, "blue"}, {3, TextBytes("second")}}};
  old.Records = {one, two};
  old.Write(Base());
  const std::map<std::string, std::string> before = FolderFiles();

  // Without the password nothing happens.
  std::vector<std::string> log;
  // The refusal must come before anything is written, as the unchanged folder shows.
  EXPECT_EQ(CodeOf([&] { Upgrade(log); }), 10498);
  EXPECT_EQ(FolderFiles(), before);

  fSession->AddPassword("s3cret");
  log.clear();
  Upgrade(log);
  TDataCursor* cursor = Open("old", true);
  EXPECT_TRUE(cursor->IsEncrypted());
  EXPECT_EQ(cursor->GetStopWords().Count(), 700);
  EXPECT_EQ(cursor->GetDescription(), "from long ago");
  TRecordsBitmap found;
  cursor->TextSearchRecords(2, "green", found);
  EXPECT_EQ(found.CountSet(), 1u);
  // The bitmap is used again without being cleared. The first search finds record 1 and this one
  // record 2, so a search that added to the old result would give 2.
  cursor->TextSearchRecords(3, "second", found);
  EXPECT_EQ(found.CountSet(), 1u);
  // The stop word is not indexed: red, green, first, title, blue, second.
  EXPECT_EQ(TextKeyCount(*cursor), 6);
  std::vector<std::uint8_t> record;
  ASSERT_TRUE(GoTo(*cursor, 1, record));
  EXPECT_EQ(ReadBlob(*cursor, record, 2), "red STOP100005 green");
  delete cursor;
  EXPECT_TRUE(Verifies("old"));
  // The files are written with the current cipher: no plain text in them.
  EXPECT_EQ(ReadBytes(fDir.file("old.blb")).find("green"), std::string::npos);
  EXPECT_EQ(ReadBytes(fDir.file("old.dat")).find("first title"), std::string::npos);
}

TEST_F(UpgradeTableTest, OldestLayoutWithoutIndexFileAndLegacyConstants) {
  TOldTableWriter old;
  old.Version = 1;
  // With no index file there is nothing to convert or keep: the log has no line about index
  // definitions, no .iup file appears, and the table gets a primary index on the RecordID.
  old.WithIndexFile = false;
  old.Fields = {OldField("Code", dtInteger),
                OldField("Since", dtDate, 0, 0, 0, "12/31/1999"),
                OldField("Rate", dtFloat, 0, 0, 0, "", "1,5"),
                OldField("Stamp", dtTimestamp, 0, 0, 0, "DATE"),
                OldField("Noted", dtBlob, stMemo)};
  TOldRecord one{1, false, {{1, Int32Bytes(41)}, {5, std::string(120, 'm')}}};
  TOldRecord two{2, false, {{1, Int32Bytes(42)}}};
  old.Records = {one, two};
  old.Write(Base());
  std::vector<std::string> log;
  Upgrade(log);
  EXPECT_FALSE(Logged(log, "Index definitions of"));
  EXPECT_FALSE(FileExists("old.iup"));
  TDataCursor* cursor = Open("old", true);
  EXPECT_TRUE(cursor->HasRecordIDPrimaryIndex());
  EXPECT_EQ(cursor->GetFieldDesc(2).DefaultValue(), "1999-12-31");
  EXPECT_EQ(cursor->GetFieldDesc(3).MinValue(), "1.5");
  EXPECT_EQ(cursor->GetFieldDesc(4).DefaultValue(), "CURRENT_DATE");
  EXPECT_EQ(Ints(*cursor, 1), (std::vector<std::int32_t>{41, 42}));
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(ReadBlob(*cursor, record, 5), std::string(120, 'm'));
  delete cursor;
  EXPECT_TRUE(Verifies("old"));

  // No table x is created; the conversion needs just the text and the field type.
  TDataCursor* converter = NewCursor("x", true);
  EXPECT_EQ(converter->ConvertLegacyConstant("TIME", dtTime), "CURRENT_TIME");
  EXPECT_EQ(converter->ConvertLegacyConstant("3:05 PM", dtTime), "15:05");
  EXPECT_EQ(converter->ConvertLegacyConstant("2001-02-03 04:05:06", dtTimestamp), "2001-02-03 04:05:06");
  // The type decides: NOW is plain text for a string field, while as the default of a timestamp it
  // became CURRENT_TIMESTAMP in the version 3 table. Text that cannot be read as a date is
  // returned as it is.
  EXPECT_EQ(converter->ConvertLegacyConstant("NOW", dtString), "NOW");
  EXPECT_EQ(converter->ConvertLegacyConstant("not a date", dtDate), "not a date");
  delete converter;
}

// A failed upgrade leaves the table's files as they were and no others.
TEST_F(UpgradeTableTest, FailedUpgradeLeavesTheTableAsItWas) {
  TOldTableWriter old = VersionThree();
  old.Write(Base());
  // A data file cut inside the records.
  std::string data = ReadBytes(Base() + ".dat");
  // Loses its last 5 bytes, so the upgrade fails while reading the old table, with no write
  // failure involved.
  WriteBytes(Base() + ".dat", data.substr(0, data.size() - 5));
  const std::map<std::string, std::string> cut = FolderFiles();
  std::vector<std::string> log;
  EXPECT_EQ(CodeOf([&] { Upgrade(log); }), 9217);
  EXPECT_EQ(FolderFiles(), cut);

  // Every write of the upgrade failing in turn.
  WriteBytes(Base() + ".dat", data);
  const std::map<std::string, std::string> before = FolderFiles();
  auto layer = std::make_shared<TFaultFileLayer>();
  fEngine.Files(false).SetFileLayer(layer);
  bool upgraded = false;
  int failures = 0;
  // In round n write n fails. Because each failed round must restore the folder exactly, the next
  // one starts from the same old table, and the first n beyond the upgrade's last write succeeds.
  for (int n = 1; n <= 400 && !upgraded; ++n) {
    SCOPED_TRACE(n);
    layer->FailWrite(n, TFaultFileLayer::wfDiskFull);
    log.clear();
    const std::uint16_t code = CodeOf([&] { Upgrade(log); });
    // The fault is lifted before the folder is compared and before the next round or the final
    // verification.
    layer->Heal();
    if (code == 0) {
      upgraded = true;
      break;
    }
    ++failures;
    EXPECT_EQ(FolderFiles(), before);
  }
  EXPECT_TRUE(upgraded);
  // If the layer had no effect, the first round would succeed and the loop would prove nothing;
  // more than five failures show that writes were really hit.
  EXPECT_GT(failures, 5);
  EXPECT_TRUE(Verifies("old"));
}
