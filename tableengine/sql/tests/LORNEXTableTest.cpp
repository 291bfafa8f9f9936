#include <gtest/gtest.h>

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
