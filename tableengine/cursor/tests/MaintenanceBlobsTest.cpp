#include "tableengine/cursor/TableAlteration.h"
#include "tableengine/cursor/tests/BlobTableSupport.h"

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
  static std::string Notes(int id) { return std::string(200, static_cast<char>('a' + id)) + std::to_string(id); }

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
    EXPECT_TRUE(verifier->RepairTable(true, false, false)) << (log.size() > 1 ? log[1] : "");
    delete verifier;
  }
};

}  // namespace

TEST_F(MaintenanceBlobsTest, OptimiseKeepsBlobValues) {
  MakeNotes();
  TDataCursor* cursor = NewCursor("notes", true);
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
  alteration.Fields.push_back(added);
  alteration.SuppressBackups = true;
  TDataCursor* altering = NewCursor("notes", true);
  altering->AlterTable(alteration);
  delete altering;
  ExpectNotes();
}
