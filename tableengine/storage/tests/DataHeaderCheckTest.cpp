/*
 * Exercises the consistency check of a table's data header, its field descriptors and the file
 * size by damaging a good table and comparing the outcome. A small helper builds the consistent
 * table, and its Check hands that state to CheckDataHeader and collects the log lines in a vector.
 * With verifyOnly set the check reports and leaves the table alone; without it the header and
 * fields are mended in place, while a needed cut of the file is returned in the result. Tests that
 * repair and then verify on the same table depend on this. The last test skips the header and
 * tries the validity of value texts by field type.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tableengine/storage/DataFileLayout.h"
#include "tableengine/storage/DataHeaderCheck.h"

namespace {

// A consistent two-field table (INTEGER Id, VARCHAR(20) Name) with records
// records in a file of the matching size.
struct Table {
  // Check passes these members themselves to CheckDataHeader, so a repair changes them here. A
  // second Check on the same object therefore judges the mended state.
  TDataFileHeader header;
  std::vector<TFieldDescriptor> fields;
  // The size is a plain number and no file stands behind it, so a test can claim a torn record by
  // adding 1.
  std::uint64_t fileSize = 0;

  // Builds the state that every damage starts from. With 3 records the next physical record is 4,
  // as records count from 1, and the size is 2048 + 3 * 56 = 2216 bytes. Field count, record
  // length, next record and size must agree, or the check would log findings the test did not
  // plant.
  explicit Table(std::uint32_t records = 3) {
    fields.resize(2);
    fields[0].SetFieldNumber(1);
    fields[0].SetName("Id");
    fields[0].SetDataType(6);
    fields[1].SetFieldNumber(2);
    fields[1].SetName("Name");
    fields[1].SetDataType(1);
    fields[1].SetLength(20);
    // The first field starts at 25, and each field takes its stored size plus one more byte. Id
    // stores 4 bytes, so Name starts at 25 + 4 + 1 = 30; Name stores 21, so the fields end at 52.
    std::uint16_t offset = 25;
    for (auto& f : fields) {
      f.ComputeStoredSize();
      f.SetOffset(offset);
      offset = static_cast<std::uint16_t>(offset + f.StoredSize() + 1);
    }
    const auto layout = DataFileLayout::ComputeRecordLayout(fields);
    header.SetFormatVersion(6);
    header.SetFieldCount(2);
    header.SetRecordLength(static_cast<std::uint16_t>(layout.RecordLength));  // 25 + 5 + 22 = 52 -> 56
    header.SetNextPhysicalRecord(static_cast<std::int32_t>(records + 1));
    fileSize = DataFileLayout::FirstRecordOffset(2) + std::uint64_t(records) * layout.RecordLength;
  }

  // The log pointer must not be null, since each finding is appended through it. Lines are added
  // to what is there already, so a test that reads the front or the size clears the vector between
  // runs.
  TDataHeaderCheckResult Check(bool verifyOnly, std::vector<std::string>* log) {
    TDataHeaderCheckContext context;
    context.Log = [log](const std::string& line) { log->push_back(line); };
    return CheckDataHeader(header, fields, fileSize, verifyOnly, context);
  }
};

// One kind of damage with the first log line expected in each mode. An empty mended function means
// that the header and fields hold nothing to look at afterwards: the error cannot be fixed, or the
// remedy is a cut of the file reported in the result.
struct RepairCase {
  const char* what;
  std::function<void(Table&)> damage;
  std::string verifyLine;
  std::string repairLine;
  std::function<bool(const Table&)> mended;
};

}  // namespace

// Guards the other tests: if the undamaged table logged anything, the first line compared there
// would not come from the planted damage.
TEST(DataHeaderCheck, ConsistentHeaderPasses) {
  Table t;
  EXPECT_EQ(t.header.RecordLength(), 56);
  std::vector<std::string> log;
  EXPECT_TRUE(t.Check(true, &log).Valid);
  EXPECT_TRUE(log.empty());
}

// Runs each damage twice, once verifying and once repairing. The two texts differ in their ending,
// which is "error fixed" or "error cannot be fixed" in a repair. Names count as duplicates without
// regard to case or outer blanks, so " id" collides with "Id", and the field renamed is the first
// one, to "_1Id".
TEST(DataHeaderCheck, EachFindingIsLoggedAndMended) {
  const std::vector<RepairCase> cases = {
      {"blank name", [](Table& t) { t.fields[1].SetName(""); },
       "Invalid field name (blank) for field # 2 in table header",
       "Invalid field name (blank) for field # 2 in table header, error fixed",
       [](const Table& t) { return t.fields[1].Name() == "Repaired_Fld2"; }},
      {"first character", [](Table& t) { t.fields[1].SetName("9Name"); },
       "Invalid field name (first character) for field 9Name in table header",
       "Invalid field name (first character) for field 9Name in table header, error fixed",
       [](const Table& t) { return t.fields[1].Name() == "_9Name"; }},
      {"too long",
       [](Table& t) {
         // Sixty characters is the longest name that passes, so the length byte is raised by hand
         // to 61. The name then takes in the byte behind it, a zero, which is why the expected
         // lines carry a '\0' after the sixty letters.
         t.fields[1].SetName(std::string(60, 'L'));
         t.fields[1].Bytes()[TFieldDescriptor::kOfsName] = 61;  // runs into the description's length byte
       },
       "Invalid field name (too long) for field " + std::string(60, 'L') + '\0' + " in table header",
       "Invalid field name (too long) for field " + std::string(60, 'L') + '\0' + " in table header, error fixed",
       [](const Table& t) { return t.fields[1].Name() == std::string(60, 'L'); }},
      {"duplicate", [](Table& t) { t.fields[1].SetName(" id"); },
       "Invalid field name (duplicate) for field Id in table header",
       "Invalid field name (duplicate) for field Id in table header, error fixed",
       [](const Table& t) { return t.fields[0].Name() == "_1Id"; }},
      {"unknown type", [](Table& t) { t.fields[0].SetDataType(0); t.fields[0].SetStoredSize(0); },
       "Invalid field data type (Unknown) for field Id in table header",
       "Invalid field data type (Unknown) for field Id in table header, error cannot be fixed", nullptr},
      {"length above limit", [](Table& t) { t.fields[1].SetLength(600); },
       "Invalid field length for field Name in table header (600)",
       "Invalid field length for field Name in table header (600), error fixed",
       [](const Table& t) { return t.fields[1].Length() == 512 && t.fields[1].StoredSize() == 513; }},
      {"length zero", [](Table& t) { t.fields[1].SetLength(0); },
       "Invalid field length for field Name in table header (0)",
       "Invalid field length for field Name in table header (0), error cannot be fixed", nullptr},
      {"length on integer", [](Table& t) { t.fields[0].SetLength(4); },
       "Invalid field length for field Id in table header",
       "Invalid field length for field Id in table header, error fixed",
       [](const Table& t) { return t.fields[0].Length() == 0; }},
      {"default", [](Table& t) { t.fields[0].SetDefaultValue("bad"); },
       "Invalid default value for field Id in table header",
       "Invalid default value for field Id in table header, error fixed",
       [](const Table& t) { return t.fields[0].DefaultValue().empty(); }},
      {"minimum", [](Table& t) { t.fields[0].SetMinValue("bad"); },
       "Invalid minimum value for field Id in table header",
       "Invalid minimum value for field Id in table header, error fixed",
       [](const Table& t) { return t.fields[0].MinValue().empty(); }},
      {"maximum", [](Table& t) { t.fields[0].SetMaxValue("bad"); },
       "Invalid maximum value for field Id in table header",
       "Invalid maximum value for field Id in table header, error fixed",
       [](const Table& t) { return t.fields[0].MaxValue().empty(); }},
      {"decimals", [](Table& t) { t.fields[0].SetScale(2); },
       "Invalid field decimals for field Id in table header",
       "Invalid field decimals for field Id in table header, error fixed",
       [](const Table& t) { return t.fields[0].Scale() == 0; }},
      {"offset", [](Table& t) { t.fields[1].SetOffset(31); },
       "Invalid field offset for field Name in table header",
       "Invalid field offset for field Name in table header, error fixed",
       [](const Table& t) { return t.fields[1].Offset() == 30; }},
      {"number", [](Table& t) { t.fields[1].SetFieldNumber(5); },
       "Invalid field number for field Name in table header",
       "Invalid field number for field Name in table header, error fixed",
       [](const Table& t) { return t.fields[1].FieldNumber() == 2; }},
      {"record length", [](Table& t) { t.header.SetRecordLength(64); t.fileSize = 2048 + 3 * 64; },
       "Invalid physical record length in table header",
       "Invalid physical record length in table header, error fixed",
       [](const Table& t) { return t.header.RecordLength() == 56; }},
      {"stray byte", [](Table& t) { t.fileSize += 1; },
       "Physical records not aligned on even record size boundaries",
       "Physical records not aligned on even record size boundaries, error fixed", nullptr},
      {"record count", [](Table& t) { t.header.SetNextPhysicalRecord(9); },
       "Physical record count not correct", "Physical record count not correct, error fixed",
       [](const Table& t) { return t.header.NextPhysicalRecord() == 4; }},
      {"free pointer", [](Table& t) { t.header.SetFirstDeletedRecord(4); },
       "Invalid next free record pointer", "Invalid next free record pointer, error fixed",
       [](const Table& t) { return t.header.FirstDeletedRecord() == 0; }},
      {"blob count", [](Table& t) { t.header.SetBlobFieldCount(1); },
       "Invalid BLOB field count in table header", "Invalid BLOB field count in table header, error fixed",
       [](const Table& t) { return t.header.BlobFieldCount() == 0; }},
  };
  // Each mode gets its own freshly damaged table, because the repair changes the one it works on.
  // Only the first log line is compared, so further findings that follow from the same damage,
  // such as a record length that no longer fits a changed field, do not disturb the case.
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.what);
    Table verify;
    c.damage(verify);
    std::vector<std::string> log;
    EXPECT_FALSE(verify.Check(true, &log).Valid);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), c.verifyLine);

    Table repair;
    c.damage(repair);
    log.clear();
    // Valid tells how the header was found, not how it was left: it is false after a repair too,
    // even if everything could be mended.
    EXPECT_FALSE(repair.Check(false, &log).Valid);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), c.repairLine);
    // An empty std::function tests false here; calling it would throw std::bad_function_call.
    if (c.mended) {
      EXPECT_TRUE(c.mended(repair));
    }
  }
}

// Combines a stray byte, an older format version and a free pointer within range. The size of 2217
// is to be cut to 2216, the version is raised from 5 to 6, and the pointer is reset to 0 although
// record 2 exists.
TEST(DataHeaderCheck, RepairCutsAStrayByteAndLeavesAValidHeader) {
  Table t;
  t.fileSize += 1;
  t.header.SetFormatVersion(5);
  t.header.SetFirstDeletedRecord(2);
  std::vector<std::string> log;
  const auto result = t.Check(false, &log);
  EXPECT_TRUE(result.TruncateFile);
  EXPECT_EQ(result.NewFileSize, 2048u + 3 * 56);
  EXPECT_EQ(t.header.FormatVersion(), 6);
  EXPECT_EQ(t.header.FirstDeletedRecord(), 0u);  // the table rebuild makes the chain anew

  // The test plays the caller's part and applies the cut itself; with the old size the second
  // check would report the stray byte again.
  t.fileSize = result.NewFileSize;
  log.clear();
  EXPECT_TRUE(t.Check(true, &log).Valid);
  EXPECT_TRUE(log.empty());
}

// One repair has to be enough, so a new name must not collide with another field. The new name is
// an underscore, the field number and the old name: in the last case field 2 would become "_2Id",
// which field 1 holds, and field 3 would become "_3Id", which field 4 holds. A name of 60
// characters has no room left for such a prefix.
TEST(DataHeaderCheck, RepairedDuplicateNamesPassTheNextVerification) {
  const std::string longName(60, 'N');
  const std::vector<std::vector<std::string>> cases = {
      {"Id", "ID"},
      {longName, longName + " "},
      // The names the repair would make first are already taken.
      {"_2Id", "Id", "Id ", "_3Id"},
  };
  for (const std::vector<std::string>& names : cases) {
    Table t;
    t.fields.resize(names.size(), t.fields[0]);  // INTEGER fields, one per name
    std::uint16_t offset = 25;
    // Resizing keeps the two fields already present, so the second still stores 21 bytes, and
    // added fields are copies of the first. With four names the offsets come to 25, 30, 52 and 57.
    for (std::size_t i = 0; i < names.size(); ++i) {
      t.fields[i].SetName(names[i]);
      t.fields[i].SetFieldNumber(static_cast<std::uint16_t>(i + 1));
      t.fields[i].SetOffset(offset);
      offset = static_cast<std::uint16_t>(offset + t.fields[i].StoredSize() + 1);
    }
    const auto layout = DataFileLayout::ComputeRecordLayout(t.fields);
    t.header.SetFieldCount(static_cast<std::uint16_t>(names.size()));
    t.header.SetRecordLength(static_cast<std::uint16_t>(layout.RecordLength));
    // Three records again, to match the next physical record of 4 that the constructor has set.
    // The first record's offset is asked anew because it depends on the number of fields.
    t.fileSize = DataFileLayout::FirstRecordOffset(static_cast<std::uint32_t>(names.size())) + 3ull * layout.RecordLength;
    std::vector<std::string> log;
    EXPECT_FALSE(t.Check(false, &log).Valid) << names[0];
    log.clear();
    EXPECT_TRUE(t.Check(true, &log).Valid) << names[0];
    EXPECT_TRUE(log.empty()) << names[0] << ": " << (log.empty() ? "" : log[0]);
  }
}

// The upper bound of the free pointer is the last record, not the next physical record: with 5
// records 5 passes, while 6, the number the next record would get, is refused.
TEST(DataHeaderCheck, FirstDeletedRecordMayBeTheLastRecordButNotBeyond) {
  Table t(5);
  std::vector<std::string> log;
  t.header.SetFirstDeletedRecord(5);
  EXPECT_TRUE(t.Check(true, &log).Valid);
  t.header.SetFirstDeletedRecord(6);
  EXPECT_FALSE(t.Check(true, &log).Valid);
}

// Plants three independent errors: a blank name, offset 40 instead of 30, and next record 2
// instead of 4. Three log lines show that the check goes on after a finding, and the comparison of
// the raw descriptor bytes catches a change in any part of it.
TEST(DataHeaderCheck, VerifyOnlyChangesNothing) {
  Table t;
  t.fields[1].SetName("");
  t.fields[1].SetOffset(40);
  t.header.SetNextPhysicalRecord(2);
  const TFieldDescriptor before = t.fields[1];
  std::vector<std::string> log;
  EXPECT_FALSE(t.Check(true, &log).Valid);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(std::memcmp(before.Bytes(), t.fields[1].Bytes(), TFieldDescriptor::kSize), 0);
  EXPECT_EQ(t.header.NextPhysicalRecord(), 2);
}

TEST(DataHeaderCheck, ValueTextsOfSizedTypesAreNotCheckedAndBlobsAdmitNone) {
  Table t;
  t.fields[1].SetDefaultValue("bad");  // any text suits a string field
  std::vector<std::string> log;
  EXPECT_TRUE(t.Check(true, &log).Valid);

  Table b;
  // Turning Id into a BLOB field makes it store 8 bytes instead of 4, so Name moves to 25 + 8 + 1
  // = 34 and the header must count one BLOB field. Without these adjustments the check would fail
  // before the default value matters.
  b.fields[0].SetDataType(3);
  b.fields[0].ComputeStoredSize();
  b.fields[1].SetOffset(34);
  b.header.SetBlobFieldCount(1);  // 25 + 9 + 22 = 56: the record length stays
  EXPECT_TRUE(b.Check(true, &log).Valid);
  b.fields[0].SetDefaultValue("x");
  EXPECT_FALSE(b.Check(true, &log).Valid);
  EXPECT_EQ(log.back(), "Invalid default value for field Id in table header");
}

// The cases sit on the edges of each type: 32768 is one too many for type 5, and 2147483648 for
// type 6. The words for the current date or time match in any case but must suit the type, so type
// 2 refuses CURRENT_TIME. Type 11 takes a date, a time or both. An empty text means no value and
// passes even for type 3, which refuses any other text tried here.
TEST(DataHeaderCheck, ValueTextsMustReadAsValuesOfTheFieldsType) {
  struct Case { std::uint8_t type; const char* text; bool valid; };
  const Case cases[] = {
      {2, "2024-01-31", true},  {2, "current_date", true},   {2, "31.01.2024x", false}, {2, "CURRENT_TIME", false},
      {4, "True", true},        {4, "maybe", false},         {5, "-32768", true},       {5, "32768", false},
      {6, "2147483647", true},  {6, "2147483648", false},    {6, "12a", false},         {7, "1.5e3", true},
      {7, "x", false},          {8, "12.3456", true},        {10, "23:59:59.999", true}, {10, "Current_Time", true},
      {10, "25:00", false},     {11, "2024-01-31 10:00", true}, {11, "2024-01-31", true}, {11, "10:00", true},
      {11, "CURRENT_TIMESTAMP", true}, {11, "later", false}, {12, "65535", true},      {12, "-1", false},
      {18, "-9223372036854775808", true}, {18, "9223372036854775808", false}, {3, "x", false}, {3, "", true},
      {1, "anything", true},    {9, "anything", true},       {15, "anything", true},
  };
  for (const Case& c : cases) {
    TFieldDescriptor f;
    f.SetDataType(c.type);
    EXPECT_EQ(IsValidValueText(f, c.text), c.valid) << int(c.type) << " " << c.text;
  }
}
