#include <gtest/gtest.h>

#include <QDate>

#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

TEST_F(TableTest, ATableIsCreatedOpenedEditedAndClosed) {
  auto table = CreateMembers();
  EXPECT_TRUE(table->Exists());
  table->Open();
  EXPECT_TRUE(table->IsEmpty());
  EXPECT_EQ(table->RecordCount(), 0);
  EXPECT_EQ(table->RecNo(), 0);
  AppendMember(*table, 2, QStringLiteral("Bob"), 20);
  AppendMember(*table, 1, QStringLiteral("Ann"), 10);
  EXPECT_EQ(Text(*table, "Name"), "Ann");  // the appended record is current
  EXPECT_EQ(table->RecordCount(), 2);
  EXPECT_EQ(Names(*table), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));

  table->First();
  table->Edit();
  table->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Anna"));
  EXPECT_TRUE(table->Modified());
  table->Post();
  EXPECT_EQ(Text(*table, "Name"), "Anna");
  table->Last();
  EXPECT_EQ(table->RecNo(), 2);
  table->Delete();
  EXPECT_EQ(table->RecordCount(), 1);
  EXPECT_EQ(Text(*table, "Name"), "Anna");
  table->Close();

  table->Open();
  EXPECT_EQ(Names(*table), (QStringList{QStringLiteral("Anna")}));
  EXPECT_EQ(table->GetPhysicalRecordCount(), 1);
}

TEST_F(OpenMembersTest, CancelLeavesTheStoredRecordAsItWas) {
  fTable->First();
  fTable->Edit();
  fTable->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Changed"));
  fTable->Cancel();
  EXPECT_EQ(Text(*fTable, "Name"), "Ann");

  fTable->Append();
  fTable->FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
  fTable->Cancel();
  EXPECT_EQ(fTable->RecordCount(), 5);
  EXPECT_EQ(Text(*fTable, "Name"), "Ann");
}

TEST_F(OpenMembersTest, WritingAFieldOutsideEditOrInsertRaises) {
  fTable->First();
  const QString message =
      DatabaseErrorOf([&] { fTable->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("x")); });
  EXPECT_EQ(message, "Table is not in edit or insert mode");
  EXPECT_EQ(Text(*fTable, "Name"), "Ann");
}

TEST_F(OpenMembersTest, TheOldValuesAreTheRecordAsEditingBegan) {
  fTable->First();
  fTable->Edit();
  TField* name = fTable->FieldByName(QStringLiteral("Name"));
  name->SetAsString(QStringLiteral("New"));
  EXPECT_EQ(name->OldValue().toString(), "Ann");
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->SetStateFieldValue(dsOldValue, name, QStringLiteral("x")); }),
            "Field 'Name' cannot be modified");
  fTable->Cancel();
}

TEST_F(OpenMembersTest, BookmarksReturnToTheirRecord) {
  fTable->First();
  fTable->Next();
  fTable->Next();
  const TBookmark mark = fTable->GetBookmark();
  EXPECT_EQ(mark.size(), fTable->Cursor()->GetBookmarkSize());
  fTable->First();
  fTable->GotoBookmark(mark);
  EXPECT_EQ(Text(*fTable, "Name"), "Cid");
  const TBookmark first = [&] {
    fTable->First();
    return fTable->GetBookmark();
  }();
  EXPECT_EQ(fTable->CompareBookmarks(first, mark), -1);
  EXPECT_EQ(fTable->CompareBookmarks(mark, first), 1);
  EXPECT_EQ(fTable->CompareBookmarks(mark, TBookmark()), -1);
  EXPECT_EQ(fTable->CompareBookmarks(TBookmark(), mark), 1);
  EXPECT_EQ(fTable->CompareBookmarks(TBookmark(), TBookmark()), 0);
  EXPECT_TRUE(fTable->BookmarkValid(mark));
}

TEST_F(OpenMembersTest, AnEditAfterCheckingAnotherRecordsBookmarkChangesTheShownRecord) {
  fTable->First();
  fTable->Next();
  fTable->Next();
  const TBookmark mark = fTable->GetBookmark();
  fTable->First();
  const QString shown = Text(*fTable, "Name");
  ASSERT_TRUE(fTable->BookmarkValid(mark));
  fTable->Edit();
  EXPECT_EQ(Text(*fTable, "Name"), shown);
  fTable->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Edited"));
  fTable->Post();
  fTable->GotoBookmark(mark);
  EXPECT_EQ(Text(*fTable, "Name"), "Cid");
  fTable->First();
  EXPECT_EQ(Text(*fTable, "Name"), "Edited");
}

TEST_F(OpenMembersTest, RecordNumbersFollowTheActiveIndex) {
  fTable->SetRecNo(4);
  EXPECT_EQ(Text(*fTable, "Name"), "Dee");
  int scrolls = 0;
  fTable->AfterScroll = [&](TDataSet*) { ++scrolls; };
  fTable->SetRecNo(4);
  EXPECT_EQ(scrolls, 0);
  fTable->SetIndexName(QStringLiteral("ByGroup"));
  EXPECT_EQ(Names(*fTable), (QStringList{QStringLiteral("Ann"), QStringLiteral("Cid"), QStringLiteral("Bob"),
                                         QStringLiteral("Eve"), QStringLiteral("Dee")}));
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

TEST_F(OpenMembersTest, AChangeByAnotherDatasetStopsTheEdit) {
  auto other = NewTable();
  other->Open();
  fTable->First();
  other->Edit();
  other->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Other"));
  other->Post();
  EXPECT_EQ(EngineCodeOf([&] { fTable->Edit(); }), 8708);
  EXPECT_EQ(fTable->State(), dsBrowse);
  fTable->Refresh();
  EXPECT_EQ(Text(*fTable, "Name"), "Other");
}

TEST_F(OpenMembersTest, CopyOnAppendStartsFromTheCurrentRecord) {
  fTable->First();
  fTable->Edit();
  fTable->FieldByName(QStringLiteral("Notes"))->SetAsString(QStringLiteral("long note"));
  fTable->Post();
  fTable->CopyOnAppend = true;
  fTable->Append();
  EXPECT_EQ(Text(*fTable, "Name"), "Ann");
  EXPECT_EQ(Text(*fTable, "Notes"), "long note");
  EXPECT_EQ(fTable->FieldByName(QStringLiteral("Name"))->OldValue().toString(), "Ann");
  fTable->FieldByName(QStringLiteral("ID"))->SetAsInteger(6);
  fTable->Post();
  EXPECT_EQ(fTable->RecordCount(), 6);
  EXPECT_EQ(Text(*fTable, "Notes"), "long note");

  fTable->CopyOnAppend = false;
  fTable->Append();
  EXPECT_TRUE(fTable->FieldByName(QStringLiteral("Name"))->IsNull());
  EXPECT_TRUE(fTable->FieldByName(QStringLiteral("Name"))->OldValue().isNull());
  fTable->Cancel();
}

TEST_F(OpenMembersTest, ADetailFollowsItsMasterAndFillsNewRecords) {
  // Groups (GrpID) as master of Members through ByGroup.
  auto groups = NewTable(QStringLiteral("Groups"));
  groups->FieldDefs().Add(QStringLiteral("GrpID"), ftInteger);
  groups->IndexDefs().Add(QString(), QStringLiteral("GrpID"), ixPrimary | ixUnique);
  groups->CreateTable();
  groups->Open();
  for (int id : {10, 20, 30}) {
    groups->Append();
    groups->FieldByName(QStringLiteral("GrpID"))->SetAsInteger(id);
    groups->Post();
  }
  groups->First();
  fTable->Close();
  TDataSource source;
  source.SetDataSet(groups.get());
  fTable->SetIndexName(QStringLiteral("ByGroup"));
  fTable->SetMasterSource(&source);
  fTable->SetMasterFields(QStringLiteral("GrpID"));
  fTable->Open();
  EXPECT_EQ(Names(*fTable), (QStringList{QStringLiteral("Ann"), QStringLiteral("Cid")}));
  groups->Next();
  EXPECT_EQ(Names(*fTable), (QStringList{QStringLiteral("Bob"), QStringLiteral("Eve")}));

  fTable->Append();
  EXPECT_EQ(fTable->FieldByName(QStringLiteral("Grp"))->AsInteger(), 20);
  fTable->FieldByName(QStringLiteral("ID"))->SetAsInteger(7);
  fTable->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Fay"));
  fTable->Post();
  EXPECT_EQ(Names(*fTable), (QStringList{QStringLiteral("Bob"), QStringLiteral("Eve"), QStringLiteral("Fay")}));

  EXPECT_EQ(DatabaseErrorOf([&] {
              TDataSource back;
              back.SetDataSet(fTable.get());
              groups->Close();
              auto loop = NewTable(QStringLiteral("Groups"));
              loop->SetMasterSource(&back);
              TDataSource toLoop;
              toLoop.SetDataSet(loop.get());
              fTable->SetMasterSource(&toLoop);
            }),
            "Circular data links are not allowed");
  // Closing the master (above) removed the range.
  EXPECT_EQ(fTable->RecordCount(), 6);
  fTable->Close();
  fTable->SetMasterSource(nullptr);
}

TEST_F(TableTest, ATableNameWithAPathSetsTheDatabase) {
  TLORNEXTable table;
  table.SetTableName(QStringLiteral("C:\\Data\\Members"));
  EXPECT_EQ(table.DatabaseName(), "C:/Data/");
  EXPECT_EQ(table.TableName(), "Members");
  TLORNEXTable plain;
  plain.SetDatabaseName(QStringLiteral("Keep"));
  plain.SetTableName(QStringLiteral("Members.dat"));
  EXPECT_EQ(plain.DatabaseName(), "Keep");
  EXPECT_EQ(plain.TableName(), "Members.dat");
  TLORNEXTable memory;
  memory.SetTableName(QStringLiteral("/Memory/Work"));
  EXPECT_EQ(memory.DatabaseName(), "/Memory/");
}

TEST_F(TableTest, OpeningNeedsANameAndAnExistingTable) {
  TLORNEXTable table;
  table.SetDatabaseName(FolderName());
  EXPECT_EQ(DatabaseErrorOf([&] { table.Open(); }), "Missing table name");
  table.SetTableName(QStringLiteral("Nothing"));
  EXPECT_FALSE(table.Exists());
  EXPECT_NE(EngineCodeOf([&] { table.Open(); }), 0);
  EXPECT_FALSE(table.Active());
  auto members = CreateMembers();
  members->SetIndexName(QStringLiteral("NoSuchIndex"));
  EXPECT_EQ(EngineCodeOf([&] { members->Open(); }), 10022);
  EXPECT_FALSE(members->Active());
  members->SetIndexName(QString());
  members->Open();
  EXPECT_EQ(DatabaseErrorOf([&] { members->SetExclusive(true); }), "Cannot perform this operation on an open dataset");
  members->SetTableName(QStringLiteral("Members"));  // the same name: nothing happens
  EXPECT_TRUE(members->Exists());
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

TEST_F(OpenMembersTest, MemoValuesAreWrittenByThePostAndDroppedByACancel) {
  TField* notes = fTable->FieldByName(QStringLiteral("Notes"));
  fTable->First();
  EXPECT_EQ(DatabaseErrorOf([&] { notes->SetAsString(QStringLiteral("x")); }), "Table is not in edit or insert mode");
  // More edits than a cursor may hold BLOBs open: each post gives its BLOB back.
  for (int i = 0; i < 150; ++i) {
    fTable->Edit();
    notes->SetAsString(QStringLiteral("note %1").arg(i));
    notes->SetAsString(QStringLiteral("note %1!").arg(i));
    EXPECT_EQ(notes->AsString(), QStringLiteral("note %1!").arg(i));
    fTable->Post();
  }
  EXPECT_EQ(fTable->Cursor()->OpenBlobCount(), 0u);
  fTable->Edit();
  notes->SetAsString(QStringLiteral("dropped"));
  fTable->Cancel();
  EXPECT_EQ(fTable->Cursor()->OpenBlobCount(), 0u);
  EXPECT_EQ(notes->AsString(), "note 149!");
  fTable->Close();
  fTable->Open();
  EXPECT_EQ(Text(*fTable, "Notes"), "note 149!");
}

TEST_F(TableTest, StringValuesOfEveryLengthReadBackWhole) {
  auto table = NewTable(QStringLiteral("Texts"));
  table->FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
  table->FieldDefs().Add(QStringLiteral("Short"), ftString, 20);
  table->FieldDefs().Add(QStringLiteral("Long"), ftString, 500);
  table->CreateTable();
  table->Open();
  // A short field and one longer than the stack buffer values are read
  // through; two bytes of UTF-8 per character.
  const int lengths[] = {0, 1, 127, 128, 200, 249};
  for (int n : lengths) {
    table->Append();
    table->FieldByName(QStringLiteral("ID"))->SetAsInteger(n + 1);
    table->FieldByName(QStringLiteral("Short"))->SetAsString(QString(n % 10, u'\u00E9'));
    table->FieldByName(QStringLiteral("Long"))->SetAsString(QString(n, u'\u00E9'));
    table->Post();
  }
  table->Close();
  table->Open();
  table->First();
  for (int n : lengths) {
    SCOPED_TRACE(n);
    ASSERT_FALSE(table->Eof());
    EXPECT_EQ(table->FieldByName(QStringLiteral("Short"))->AsVariant().toString(), QString(n % 10, u'\u00E9'));
    EXPECT_EQ(table->FieldByName(QStringLiteral("Long"))->AsString(), QString(n, u'\u00E9'));
    table->Next();
  }
}

TEST_F(TableTest, VariantsWriteMemoAndBlobFields) {
  auto table = NewTable(QStringLiteral("Files"));
  table->FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
  table->FieldDefs().Add(QStringLiteral("Notes"), ftMemo);
  table->FieldDefs().Add(QStringLiteral("Data"), ftBlob);
  table->FieldDefs().Add(QStringLiteral("Picture"), ftGraphic);
  table->CreateTable();
  table->Open();
  const auto field = [&](const char* name) { return table->FieldByName(QString::fromLatin1(name)); };
  const QByteArray bytes("\x00\x01\xFFz", 4);
  const QString text = QStringLiteral("J\u00FCrgen's note");
  table->Append();
  field("ID")->SetAsVariant(1);
  field("Notes")->SetAsVariant(text);
  field("Data")->SetAsVariant(bytes);
  field("Picture")->SetAsVariant(QVariant(text.toUtf8()));
  table->Post();
  table->Append();
  field("ID")->SetAsVariant(2);
  field("Notes")->SetAsVariant(text.toUtf8());
  field("Data")->SetAsVariant(QStringLiteral("as text"));
  field("Picture")->SetAsVariant(QVariant());
  table->Post();
  table->Close();
  table->Open();
  table->First();
  EXPECT_EQ(field("Notes")->AsVariant(), QVariant(text));
  EXPECT_EQ(field("Data")->AsVariant(), QVariant(bytes));
  EXPECT_EQ(field("Picture")->AsVariant(), QVariant(text.toUtf8()));
  table->Next();
  EXPECT_EQ(field("Notes")->AsVariant(), QVariant(text));
  EXPECT_EQ(field("Data")->AsVariant(), QVariant(QByteArray("as text")));
  EXPECT_TRUE(field("Picture")->IsNull());
  // Other values go in as their text or bytes; one with neither is refused.
  table->Edit();
  field("Notes")->SetAsVariant(QDate(2001, 2, 3));
  field("Data")->SetAsVariant(42);
  EXPECT_EQ(DatabaseErrorOf([&] { field("Data")->SetAsVariant(QDate(2001, 2, 3)); }),
            "Invalid value for field 'Data'");
  EXPECT_EQ(DatabaseErrorOf([&] { field("Notes")->SetAsVariant(QVariantList{1}); }),
            "Invalid value for field 'Notes'");
  table->Post();
  EXPECT_EQ(field("Notes")->AsVariant(), QVariant(QStringLiteral("2001-02-03")));
  EXPECT_EQ(field("Data")->AsVariant(), QVariant(QByteArray("42")));
  // A null variant empties a stored value.
  table->Edit();
  field("Notes")->SetAsVariant(QVariant());
  field("Data")->Clear();
  table->Post();
  EXPECT_TRUE(field("Notes")->IsNull());
  EXPECT_TRUE(field("Data")->IsNull());
  EXPECT_EQ(table->Cursor()->OpenBlobCount(), 0u);
}

// Stepping off either end leaves the dataset on the record it showed: its
// fields, number and the next step back are that record's.
TEST_F(OpenMembersTest, AStepOffEitherEndKeepsTheRecordShown) {
  struct TCase {
    const char* Index;
    bool Forward;
    const char* Kept;      // Name of the record kept
    int RecNo;
    const char* StepBack;  // Name after one step the other way
  };
  const TCase cases[] = {
      {"", true, "Eve", 5, "Dee"},
      {"", false, "Ann", 1, "Bob"},
      {"ByGroup", true, "Dee", 5, "Eve"},
      {"ByGroup", false, "Ann", 1, "Cid"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Index) + (c.Forward ? " forward" : " back"));
    fTable->SetIndexName(QString::fromLatin1(c.Index));
    if (c.Forward) {
      fTable->First();
      while (!fTable->Eof()) fTable->Next();
      fTable->Next();  // once more at the end: nothing moves
    } else {
      fTable->Last();
      while (!fTable->Bof()) fTable->Prior();
      fTable->Prior();
    }
    EXPECT_EQ(Text(*fTable, "Name"), c.Kept);
    EXPECT_EQ(fTable->RecNo(), c.RecNo);
    if (c.Forward)
      fTable->Prior();
    else
      fTable->Next();
    EXPECT_EQ(Text(*fTable, "Name"), c.StepBack);
  }
}

}  // namespace
}  // namespace qvt::test
