/*
 * Rewrites a table with memo fields by optimising, copying, altering or building an index, then
 * checks that the BLOB values and the full-text words still belong to the right records. Each test
 * fills a small table, deletes the cursor that filled it, runs the operation through another
 * cursor and reads the result through a further one. Nearly every test ends in a verifying
 * RepairTable, so damage that the reads miss also fails it. Index descriptor 31 is the full-text
 * index throughout.
 */
#include "tableengine/cursor/TableAlteration.h"
#include "tableengine/cursor/tests/BlobTableSupport.h"


#include "tableengine/storage/RecordsBitmap.h"

using namespace qvt::test;

namespace {

class MaintenanceBlobsTest : public BlobTableTest {
protected:
  // Three records with notes of several blocks each; the second deleted.
  void MakeNotes() {
    TDataCursor* cursor = CreateNotes("notes");
    for (int id = 1; id <= 3; ++id) Append(*cursor, id, Notes(id), "title " + std::to_string(id));
    std::vector<std::uint8_t> record;
    ASSERT_TRUE(GoTo(*cursor, 2, record));
    cursor->DeleteRecord(record.data());
    delete cursor;
  }
  // The text differs by record, so a chain attached to the wrong record shows up: Notes(1) is 200
  // times 'b' and then "1", Notes(3) 200 times 'd' and then "3".
  static std::string Notes(int id) { return std::string(200, static_cast<char>('a' + id)) + std::to_string(id); }

  // Expects the state MakeNotes left: records 1 and 3 with their notes in field 2. An alteration
  // that moved the notes to another field number could not use this check as it stands.
  void ExpectNotes() {
    TDataCursor* cursor = Open("notes", true);
    EXPECT_EQ(cursor->GetRecordCount(), 2);
    for (int id : {1, 3}) {
      std::vector<std::uint8_t> record;
      ASSERT_TRUE(GoTo(*cursor, id, record));
      EXPECT_EQ(ReadBlob(*cursor, record, 2), Notes(id));
    }
    delete cursor;
    TDataCursor* verifier = NewCursor("notes", true);
    std::vector<std::string> log;
    verifier->OnLog = [&](const std::string& line) { log.push_back(line); };
    // The second log line is printed on failure, if there is one; the size check keeps a shorter
    // log from being read past its end.
    EXPECT_TRUE(verifier->RepairTable(true, false, false)) << (log.size() > 1 ? log[1] : "");
    delete verifier;
  }
};

}  // namespace

TEST_F(MaintenanceBlobsTest, OptimiseKeepsBlobValues) {
  MakeNotes();
  TDataCursor* cursor = NewCursor("notes", true);
  // The result is the number of records kept: three were appended and one deleted.
  EXPECT_EQ(cursor->OptimizeTable("", true), 2);
  delete cursor;
  ExpectNotes();
}

TEST_F(MaintenanceBlobsTest, AlterationKeepsBlobValues) {
  MakeNotes();
  TDataCursor* cursor = Open("notes", true);
  TTableAlteration alteration;
  for (int f = 1; f <= cursor->GetFieldCount(); ++f) alteration.Fields.push_back(cursor->GetFieldDesc(f));
  alteration.Indexes[31] = cursor->GetIndexDescriptor(31);
  alteration.Values = cursor->DefinitionValues();
  delete cursor;
  TFieldDescriptor added = Field("Extra", dtInteger);
  added.SetFieldNumber(10);
  // Added at the end, the new field leaves the notes at field 2, where ExpectNotes reads them.
  alteration.Fields.push_back(added);
  alteration.SuppressBackups = true;
  TDataCursor* altering = NewCursor("notes", true);
  altering->AlterTable(alteration);
  delete altering;
  ExpectNotes();
}

namespace {

class MemoWordsTest : public BlobTableTest {
protected:
  void MakeNotes() {
    TDataCursor* cursor = CreateNotes("notes");
    Append(*cursor, 1, "red green", "first");
    Append(*cursor, 2, "green blue", "second");
    Append(*cursor, 3, "blue", "third");
    delete cursor;
  }
  // The records whose field holds the word, by their Id.
  std::vector<std::int32_t> Having(const std::string& table, int field, const std::string& word, int idField = 1) {
    TDataCursor* cursor = Open(table, true);
    // The search sets one bit per physical record number, so the loop below walks in physical
    // order and compares each record's own number. The IDs therefore come out in stored order,
    // which the expected lists rely on.
    TRecordsBitmap found;
    cursor->TextSearchRecords(field, word, found);
    std::vector<std::int32_t> ids;
    std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
    cursor->SetActiveIndex(TDataCursor::kPhysicalOrder);
    cursor->SetToBegin();
    while (cursor->GetNextRecord(record.data()) == 0)
      if (found.GetBit(cursor->GetCurrentPhysicalRecord())) ids.push_back(GetInt(*cursor, record.data(), idField));
    delete cursor;
    return ids;
  }
  bool Verifies(const std::string& table) {
    TDataCursor* verifier = NewCursor(table, true);
    const bool valid = verifier->RepairTable(true, false, false);
    delete verifier;
    return valid;
  }
  // Describes the table as it stands now, for a test to change one thing in it. Call it again
  // after each alteration, since the field numbers and the key fields of index 31 may have moved.
  TTableAlteration Unchanged() {
    TDataCursor* cursor = Open("notes", true);
    TTableAlteration alteration;
    for (int f = 1; f <= cursor->GetFieldCount(); ++f) alteration.Fields.push_back(cursor->GetFieldDesc(f));
    alteration.Indexes[31] = cursor->GetIndexDescriptor(31);
    alteration.Values = cursor->DefinitionValues();
    alteration.SuppressBackups = true;
    delete cursor;
    return alteration;
  }
  void Alter(const TTableAlteration& alteration) {
    TDataCursor* altering = NewCursor("notes", true);
    altering->AlterTable(alteration);
    delete altering;
  }
};

}  // namespace

TEST_F(MemoWordsTest, OptimiseAndCopyIndexTheMemoWords) {
  MakeNotes();
  TDataCursor* cursor = NewCursor("notes", true);
  cursor->OptimizeTable("", true);
  delete cursor;
  EXPECT_EQ(Having("notes", 2, "green"), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(Having("notes", 3, "third"), (std::vector<std::int32_t>{3}));
  EXPECT_TRUE(Verifies("notes"));

  TDataCursor* source = Open("notes", true);
  source->CopyTable("", "copied");
  delete source;
  EXPECT_EQ(Having("copied", 2, "blue"), (std::vector<std::int32_t>{2, 3}));
  EXPECT_TRUE(Verifies("copied"));
}

TEST_F(MemoWordsTest, AlterationCarriesTheMemoWordsAndDropsThoseOfADroppedMemo) {
  MakeNotes();
  // A new field in front: the memo becomes field 3 and its words follow it.
  TTableAlteration alteration = Unchanged();
  TFieldDescriptor added = Field("Extra", dtInteger);
  added.SetFieldNumber(10);
  // The place in the list decides the field's number in the altered table, not the 10 set above:
  // the new field becomes 1, the Id 2, the notes 3 and the title 4. Hence the Id field passed to
  // Having is 2 from here on.
  alteration.Fields.insert(alteration.Fields.begin(), added);
  Alter(alteration);
  EXPECT_EQ(Having("notes", 3, "green", 2), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(Having("notes", 4, "third", 2), (std::vector<std::int32_t>{3}));
  TDataCursor* cursor = Open("notes", true);
  EXPECT_EQ(cursor->GetFieldDesc(3).Name(), "Notes");
  const int textKeys = TextKeyCount(*cursor);
  delete cursor;
  // One key for each word of each record: red, green, green, blue, blue from the notes and first,
  // second, third from the titles.
  EXPECT_EQ(textKeys, 5 + 3);
  EXPECT_TRUE(Verifies("notes"));

  // Dropping the memo takes its words out of the full-text index.
  alteration = Unchanged();
  // Offset 2 is field 3, the notes. Index 31 still names that field in the alteration; AlterTable
  // has to drop it from the key and renumber the title from 4 to 3.
  alteration.Fields.erase(alteration.Fields.begin() + 2);
  Alter(alteration);
  cursor = Open("notes", true);
  EXPECT_EQ(TextKeyCount(*cursor), 3);
  EXPECT_EQ(cursor->GetIndexDescriptor(31).KeyField(1), 3);  // Title, now the third field
  EXPECT_EQ(cursor->GetIndexDescriptor(31).KeyField(2), 0);
  delete cursor;
  EXPECT_EQ(Having("notes", 3, "second", 2), (std::vector<std::int32_t>{2}));
  EXPECT_TRUE(Verifies("notes"));

  // An index over a field that is gone is refused, the table left as it was.
  const std::string data = ReadBytes(fDir.file("notes.dat"));
  alteration = Unchanged();
  alteration.SecondaryCount = 1;
  // Key field 2 is a number in the table before the alteration, the Id, which the next line
  // removes. Taken as a place in the new list it would be the title, and the index would not be
  // refused.
  alteration.Indexes[1] = Index("ByGone", {2});
  alteration.Fields.erase(alteration.Fields.begin() + 1);
  TDataCursor* refusing = NewCursor("notes", true);
  EXPECT_EQ(CodeOf([&] { refusing->AlterTable(alteration); }), 10023);
  delete refusing;
  EXPECT_EQ(ReadBytes(fDir.file("notes.dat")), data);
}

// An index build that drops a record for a duplicated key frees its BLOB
// chains and takes its words out of the full-text index.
TEST_F(MemoWordsTest, RecordDroppedByAnIndexBuildLeavesNoChainsOrWords) {
  TDataCursor* cursor = CreateNotes("notes");
  Append(*cursor, 1, "red green", "first");
  Append(*cursor, 1, std::string(300, 'x') + " yellow", "second");
  Append(*cursor, 2, "blue", "third");
  delete cursor;
  cursor = Open("notes", true);
  const int before = TextKeyCount(*cursor);
  cursor->AddSecondaryIndex(Index("ById", {1}, true), true);
  EXPECT_EQ(cursor->GetRecordCount(), 2);
  // The second record with Id 1 is the one dropped, and three keys go with it: the run of x,
  // "yellow" and "second".
  EXPECT_EQ(TextKeyCount(*cursor), before - 3);
  delete cursor;
  EXPECT_TRUE(Verifies("notes"));
  EXPECT_EQ(Having("notes", 2, "yellow"), (std::vector<std::int32_t>{}));
}

TEST_F(MemoWordsTest, AlterationToAnotherBlobBlockSizeRewritesTheChains) {
  TDataCursor* cursor = CreateNotes("notes");
  // At 507 characters the text needs more than one block of 256, and "purple" starts at offset
  // 501, past the first block. Finding it later shows that the words were indexed from the whole
  // value.
  const std::string longNotes = std::string(500, 'z') + " purple";
  Append(*cursor, 1, longNotes, "first");
  Append(*cursor, 2, "green blue", "second");
  delete cursor;
  TTableAlteration alteration = Unchanged();
  alteration.Values.BlobBlockSize = 256;
  Alter(alteration);
  cursor = Open("notes", true);
  EXPECT_EQ(cursor->GetBlobBlockSize(), 256u);
  EXPECT_EQ(Notes(*cursor, 1), longNotes);
  EXPECT_EQ(Notes(*cursor, 2), "green blue");
  delete cursor;
  EXPECT_EQ(Having("notes", 2, "purple"), (std::vector<std::int32_t>{1}));
  EXPECT_TRUE(Verifies("notes"));
}
