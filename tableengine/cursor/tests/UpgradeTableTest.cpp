#include <filesystem>
#include <map>
#include <set>

#include "tableengine/cursor/LegacyTable.h"
#include "tableengine/cursor/tests/BlobTableSupport.h"
#include "tableengine/storage/RecordsBitmap.h"
#include "tableengine/storage/tests/FaultFileLayer.h"

using namespace qvt::test;

namespace {

// A table of an older format version written byte by byte from its layout.
struct TOldField {
  std::string Name;
  std::uint8_t Type = 0;
  std::uint8_t SubType = 0;
  std::uint8_t Size = 0;
  std::uint8_t Scale = 0;
  std::string Default;
  std::string Minimum;
  bool Required = false;
};

TOldField OldField(const std::string& name, std::uint8_t type, std::uint8_t subType = 0, std::uint8_t size = 0,
                   std::uint8_t scale = 0, const std::string& defaultText = {}, const std::string& minimum = {}) {
  TOldField field;
  field.Name = name;
  field.Type = type;
  field.SubType = subType;
  field.Size = size;
  field.Scale = scale;
  field.Default = defaultText;
  field.Minimum = minimum;
  return field;
}

struct TOldIndex {
  std::string Name;
  std::vector<std::uint16_t> Fields;  // field numbers
  bool Unique = false;
  bool CaseInsensitive = false;
  bool Descending = false;
};

struct TOldRecord {
  std::uint32_t RecordID = 0;
  bool Deleted = false;
  std::map<int, std::string> Values;  // by field position: the value bytes, a BLOB's contents
};

class TOldTableWriter {
public:
  std::uint8_t Version = 3;
  bool Encrypted = false;
  std::string Password;
  std::string Description = "from long ago";
  std::uint32_t BlockSize = 64;
  std::vector<TOldField> Fields;
  std::vector<TOldRecord> Records;
  bool WithIndexFile = true;
  std::vector<TOldIndex> Indexes;  // primary first
  std::vector<std::uint16_t> TextFields;
  std::vector<std::string> StopWords;
  // Version 5: the parameter pages are written at these page numbers in chain order.
  std::vector<std::uint32_t> ParameterPageNumbers = {3, 1, 2};

  void Write(const std::string& base) {
    Layout();
    std::string blob(512, '\0');
    std::string data(TLegacyTable::kHeaderSize, '\0');
    std::uint32_t nextBlock = 1;
    std::uint32_t stamp = 0;
    std::string records;
    for (const TOldRecord& old : Records) {
      std::string record(fRecordLength, '\0');
      record[0] = old.Deleted ? 1 : 0;
      Put32(record, 5, old.RecordID);
      for (std::size_t i = 0; i < Fields.size(); ++i) {
        const auto value = old.Values.find(static_cast<int>(i + 1));
        if (value == old.Values.end()) continue;
        const std::size_t at = fOffsets[i];
        if (IsAutoInc(Fields[i])) {
          record.replace(at, 4, value->second);
          continue;
        }
        record[at] = 1;
        if (Fields[i].Type != dtBlob) {
          record.replace(at + 1, value->second.size(), value->second);
          continue;
        }
        const std::uint32_t first = WriteChain(blob, nextBlock, ++stamp, value->second);
        Put32(record, at + 1, Reference(first));
        if (Version >= 4) Put32(record, at + 5, stamp);
      }
      Scramble(record);
      records += record;
    }
    // Header.
    Put32(data, 4, BlockSize);
    data[8] = static_cast<char>(Version);
    Put32(data, 13, static_cast<std::uint32_t>(Records.size() + 1));
    Put32(data, 17, static_cast<std::uint32_t>(Records.size()));
    Put16(data, 21, static_cast<std::uint16_t>(fRecordLength));
    Put16(data, 23, static_cast<std::uint16_t>(Fields.size()));
    std::uint16_t blobs = 0;
    for (const TOldField& field : Fields) blobs += field.Type == dtBlob ? 1 : 0;
    Put16(data, 25, blobs);
    PutText(data, 35, Description, true);
    data[86] = Encrypted ? 1 : 0;
    if (Encrypted) PutText(data, 87, Password, true);
    Put16(data, 107, 7);
    Put16(data, 109, 3);
    if (Version >= 4) Put32(data, 112, stamp);
    data += Descriptors();
    data += records;
    WriteBytes(base + ".dat", data);
    if (WithIndexFile) WriteBytes(base + ".idx", IndexFile());
    if (blobs > 0) {
      std::string header = blob.substr(0, 512);
      Put32(header, 9, Reference(nextBlock));
      Scramble(header);
      WriteBytes(base + ".blb", header + blob.substr(512));
    }
  }

  std::uint16_t OldOffset(int position) const { return fOffsets[static_cast<std::size_t>(position - 1)]; }

private:
  static bool IsAutoInc(const TOldField& field) { return field.Type == dtInteger && field.SubType == stAutoInc; }
  static void Put16(std::string& s, std::size_t at, std::uint16_t v) { WriteUInt16LE(s.data() + at, v); }
  static void Put32(std::string& s, std::size_t at, std::uint32_t v) { WriteUInt32LE(s.data() + at, v); }
  void PutText(std::string& s, std::size_t at, const std::string& text, bool secret) const {
    std::string chars = text;
    if (secret && Encrypted)
      TLegacyTable::Scramble(reinterpret_cast<std::uint8_t*>(chars.data()), chars.size(), TLegacyTable::kTextSeedHigh,
                             TLegacyTable::kTextSeedLow);
    s[at] = static_cast<char>(chars.size());
    s.replace(at + 1, chars.size(), chars);
  }
  void Scramble(std::string& buffer, std::size_t from = 0, std::size_t length = std::string::npos) const {
    if (!Encrypted) return;
    length = std::min(length, buffer.size() - from);
    TLegacyTable::Scramble(reinterpret_cast<std::uint8_t*>(buffer.data() + from), length,
                           TLegacyTable::kContentSeedHigh, TLegacyTable::kContentSeedLow);
  }
  std::uint32_t Reference(std::uint32_t block) const {
    return Version >= 5 || block == 0 ? block : 512 + (block - 1) * BlockSize;
  }

  void Layout() {
    std::size_t offset = 9;
    fOffsets.clear();
    for (const TOldField& old : Fields) {
      fOffsets.push_back(static_cast<std::uint16_t>(offset));
      std::size_t width = 0;
      if (IsAutoInc(old)) {
        width = 4;
      } else if (old.Type == dtBlob) {
        width = 9;
      } else if (old.Type == dtBCD && Version <= 4) {
        width = 9;
      } else {
        TFieldDescriptor field = Field(old.Name, old.Type, old.Size, old.SubType);
        field.SetScale(old.Scale);
        field.ComputeStoredSize();
        width = field.StoredSize() + 1u;
      }
      offset += width;
    }
    fRecordLength = offset;
  }

  std::string Descriptors() const {
    const bool small = Version <= 2;
    const std::size_t size = small ? 265 : 768;
    std::string area(Fields.size() * size, '\0');
    for (std::size_t i = 0; i < Fields.size(); ++i) {
      const TOldField& field = Fields[i];
      std::string d(size, '\0');
      Put16(d, 0, static_cast<std::uint16_t>(i + 1));
      PutText(d, 2, field.Name, false);
      d[84] = static_cast<char>(field.Type);
      d[85] = static_cast<char>(field.SubType);
      d[86] = static_cast<char>(field.Size);
      d[87] = static_cast<char>(field.Scale);
      if (!small) d[89] = static_cast<char>(field.Scale);
      Put16(d, small ? 88 : 90, fOffsets[i]);
      d[small ? 90 : 92] = field.Required ? 1 : 0;
      PutText(d, small ? 92 : 94, field.Minimum, false);
      PutText(d, small ? 194 : 196, field.Default, false);
      area.replace(i * size, size, d);
    }
    if (Encrypted) Scramble(area, 0, Version <= 3 ? area.size() % 65536 : area.size());
    return area;
  }

  std::uint32_t WriteChain(std::string& blob, std::uint32_t& nextBlock, std::uint32_t stamp,
                           const std::string& value) {
    const std::size_t usable = BlockSize - 18;
    const std::uint32_t first = nextBlock;
    const std::size_t count = (value.size() + usable - 1) / usable;
    for (std::size_t k = 0; k < count; ++k) {
      std::string block(BlockSize, '\0');
      const std::uint32_t number = nextBlock++;
      Put32(block, 0, k == 0 ? 0 : Reference(number - 1));
      Put32(block, 4, k + 1 < count ? Reference(number + 1) : 0);
      const std::string part = value.substr(k * usable, usable);
      Put16(block, 8, static_cast<std::uint16_t>(part.size()));
      if (Version >= 4) Put32(block, 10, stamp);
      if (k == 0) Put32(block, 14, static_cast<std::uint32_t>(value.size()));
      block.replace(18, part.size(), part);
      Scramble(block, 0, 18);
      Scramble(block, 18);
      blob += block;
    }
    return first;
  }

  std::string IndexFile() const {
    const bool small = Version <= 2;
    std::string header(small ? 2560 : 4096, '\0');
    const std::size_t size = small ? 76 : 120;
    header[13] = static_cast<char>(Indexes.empty() ? 0 : Indexes.size() - 1);
    auto describe = [&](std::size_t at, const std::string& name, const std::vector<std::uint16_t>& fields,
                        const TOldIndex* index) {
      PutText(header, at, name, false);
      if (index) {
        header[at + (small ? 32 : 33)] = index->Descending ? 1 : 0;
        header[at + (small ? 33 : 34)] = index->CaseInsensitive ? 1 : 0;
        header[at + (small ? 34 : 35)] = index->Unique ? 1 : 0;
      }
      header[at + (small ? 35 : 37)] = static_cast<char>(fields.size());
      for (std::size_t k = 0; k < fields.size(); ++k) Put16(header, at + (small ? 36 : 54) + 2 * k, fields[k]);
    };
    for (std::size_t slot = 0; slot < Indexes.size(); ++slot)
      describe(14 + slot * size, Indexes[slot].Name, Indexes[slot].Fields, &Indexes[slot]);
    std::map<std::uint32_t, std::string> pages;
    if (Version == 5) {
      describe(3854, "Text", TextFields, nullptr);
      if (!StopWords.empty()) {
        std::vector<std::string> items;
        auto word = [](std::uint32_t v) {
          std::string s(4, '\0');
          WriteUInt32LE(s.data(), v);
          return s;
        };
        items.push_back(word(static_cast<std::uint32_t>(StopWords.size())));
        for (const std::string& w : StopWords) {
          items.push_back(word(static_cast<std::uint32_t>(w.size())));
          items.push_back(w);
        }
        for (const TTextIndexCharSet& set : {DefaultTextIndexSpaceChars(), DefaultTextIndexIncludeChars()}) {
          items.push_back(word(32));
          std::string bytes(32, '\0');
          for (std::size_t c = 0; c < 256; ++c)
            if (set.test(c)) bytes[c / 8] = static_cast<char>(bytes[c / 8] | (1 << (c % 8)));
          items.push_back(bytes);
        }
        // Items never straddle a page: one that does not fit starts the next.
        std::vector<std::string> contents(1);
        for (const std::string& item : items) {
          if (contents.back().size() + item.size() > 4096 - 13) contents.emplace_back();
          contents.back() += item;
        }
        EXPECT_LE(contents.size(), ParameterPageNumbers.size());
        for (std::size_t k = 0; k < contents.size(); ++k) {
          std::string page(4096, '\0');
          page[0] = 4;
          Put32(page, 7, k + 1 < contents.size() ? ParameterPageNumbers[k + 1] : 0);
          page.replace(13, contents[k].size(), contents[k]);
          pages[ParameterPageNumbers[k]] = page;
        }
        Put32(header, 3854 + 96, ParameterPageNumbers[0]);
      }
    }
    Scramble(header);
    std::string file = header;
    if (!pages.empty()) {
      file.resize(static_cast<std::size_t>(pages.rbegin()->first + 1) * 4096, '\0');
      for (auto& [number, page] : pages) {
        Scramble(page);
        file.replace(number * 4096, 4096, page);
      }
    }
    return file;
  }

  std::vector<std::uint16_t> fOffsets;
  std::size_t fRecordLength = 0;
};

std::string Int32Bytes(std::int32_t value) {
  std::string s(4, '\0');
  WriteUInt32LE(s.data(), static_cast<std::uint32_t>(value));
  return s;
}

std::string TextBytes(const std::string& text) { return text + std::string(1, '\0'); }

std::string Int64Bytes(std::int64_t value) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &value, 8);
  return s;
}

class UpgradeTableTest : public BlobTableTest {
protected:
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
    first.Values = {{1, Int32Bytes(1)}, {2, TextBytes("beta")}, {3, Int32Bytes(11)}, {5, NotesText()},
                    {6, std::string("\x01\x02\x00\x03", 4)}, {7, Int64Bytes(123452)}};
    TOldRecord second{2, false, {}};
    second.Values = {{1, Int32Bytes(2)}, {2, TextBytes("alpha")}, {5, "n2"}, {6, "p2"}};
    TOldRecord gone{3, true, {}};
    gone.Values = {{1, Int32Bytes(3)}, {2, TextBytes("gamma")}};
    old.Records = {first, second, gone};
    return old;
  }
  static std::string NotesText() { return std::string(150, 'q') + " the long notes"; }

  void Upgrade(std::vector<std::string>& log) {
    std::unique_ptr<TDataCursor> cursor(NewCursor("old", true));
    cursor->OnLog = [&](const std::string& line) { log.push_back(line); };
    cursor->UpgradeTable();
  }

  std::map<std::string, std::string> FolderFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(fDir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 4 && name.substr(name.size() - 4) == ".lck") continue;
      // The database's journal, emptied after each commit, is no table's file.
      if (name == "qvt_journal.jnl" && std::filesystem::file_size(entry.path()) == 0) continue;
      files[name] = ReadBytes(entry.path().string());
    }
    return files;
  }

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
  for (int i = 0; i < 700; ++i) old.StopWords.push_back("STOP" + std::to_string(100000 + i));
  TOldRecord one{1, false, {{1, Int32Bytes(1)}, {2, "red STOP100005 green"}, {3, TextBytes("first title")}}};
  TOldRecord two{2, false, {{1, Int32Bytes(2)}, {2, "blue"}, {3, TextBytes("second")}}};
  old.Records = {one, two};
  old.Write(Base());
  const std::map<std::string, std::string> before = FolderFiles();

  // Without the password nothing happens.
  std::vector<std::string> log;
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

  TDataCursor* converter = NewCursor("x", true);
  EXPECT_EQ(converter->ConvertLegacyConstant("TIME", dtTime), "CURRENT_TIME");
  EXPECT_EQ(converter->ConvertLegacyConstant("3:05 PM", dtTime), "15:05");
  EXPECT_EQ(converter->ConvertLegacyConstant("2001-02-03 04:05:06", dtTimestamp), "2001-02-03 04:05:06");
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
  for (int n = 1; n <= 400 && !upgraded; ++n) {
    SCOPED_TRACE(n);
    layer->FailWrite(n, TFaultFileLayer::wfDiskFull);
    log.clear();
    const std::uint16_t code = CodeOf([&] { Upgrade(log); });
    layer->Heal();
    if (code == 0) {
      upgraded = true;
      break;
    }
    ++failures;
    EXPECT_EQ(FolderFiles(), before);
  }
  EXPECT_TRUE(upgraded);
  EXPECT_GT(failures, 5);
  EXPECT_TRUE(Verifies("old"));
}
