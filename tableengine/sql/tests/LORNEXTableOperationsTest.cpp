#include <gtest/gtest.h>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/TableDescriptors.h"
#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

TEST_F(TableTest, CreateNumbersTheFieldsInOrder) {
  auto table = NewTable();
  table->FieldDefs().Insert(5, QStringLiteral("A"), ftInteger);
  table->FieldDefs().Insert(9, QStringLiteral("B"), ftString, 10);
  table->FieldDefs().Insert(2, QStringLiteral("C"), ftDate);
  table->CreateTable();
  EXPECT_EQ(table->FieldDefs().GetItem(0).FieldNo(), 1);
  EXPECT_EQ(table->FieldDefs().GetItem(1).FieldNo(), 2);
  EXPECT_EQ(table->FieldDefs().GetItem(2).FieldNo(), 3);
  table->Open();
  EXPECT_EQ(table->FieldByName(QStringLiteral("C"))->FieldNo(), 3);
  EXPECT_EQ(table->FieldByName(QStringLiteral("C"))->DataType(), ftDate);
}

TEST_F(TableTest, ThePrimaryDefinitionMovesFirstAndBecomesThePrimaryIndex) {
  auto table = NewTable();
  DefineMembers(*table);
  table->IndexDefs().Clear();
  table->IndexDefs().Add(QStringLiteral("ByName"), QStringLiteral("Name"), 0);
  table->IndexDefs().Add(QStringLiteral("ByGroup"), QStringLiteral("Grp"), 0);
  table->IndexDefs().Add(QString(), QStringLiteral("ID"), ixPrimary | ixUnique);
  table->CreateTable();
  ASSERT_EQ(table->IndexDefs().Count(), 3);
  EXPECT_TRUE(table->IndexDefs().GetItem(0).Options() & ixPrimary);
  EXPECT_EQ(table->IndexDefs().GetItem(1).Name(), "ByName");
  EXPECT_EQ(table->IndexDefs().GetItem(2).Name(), "ByGroup");

  table->IndexDefs().SetUpdated(false);
  table->IndexDefs().Update();  // read back from the table
  ASSERT_EQ(table->IndexDefs().Count(), 3);
  EXPECT_EQ(table->IndexDefs().GetItem(0).Fields(), "ID");
  EXPECT_EQ(table->IndexDefs().GetItem(0).Options(), ixPrimary | ixUnique);
  EXPECT_EQ(table->IndexDefs().GetItem(2).Fields(), "Grp");
}

TEST_F(TableTest, WithoutAPrimaryDefinitionTheTableIsOrderedByRecordID) {
  auto table = NewTable();
  DefineMembers(*table);
  table->IndexDefs().Clear();
  table->IndexDefs().Add(QStringLiteral("ByName"), QStringLiteral("Name"), 0);
  table->IndexDefs().Add(QStringLiteral("ById"), QStringLiteral("recordid"), ixUnique);
  table->CreateTable();
  table->IndexDefs().SetUpdated(false);
  table->IndexDefs().Update();
  ASSERT_EQ(table->IndexDefs().Count(), 3);
  EXPECT_EQ(table->IndexDefs().GetItem(0).Fields(), "RecordID");
  EXPECT_EQ(table->IndexDefs().GetItem(1).Name(), "ByName");
  EXPECT_EQ(table->IndexDefs().GetItem(2).Fields(), "RecordID");
}

TEST_F(TableTest, DefinitionErrorsCreateNothing) {
  struct Case {
    const char* name;
    std::function<void(TLORNEXTable&)> define;
    const char* error;
  };
  const Case cases[] = {
      {"two primaries",
       [](TLORNEXTable& t) { t.IndexDefs().Add(QStringLiteral("Second"), QStringLiteral("Name"), ixPrimary); },
       "Only one primary index allowed per table"},
      {"unknown index field",
       [](TLORNEXTable& t) { t.IndexDefs().Add(QStringLiteral("Bad"), QStringLiteral("Missing"), 0); },
       "Field 'Missing' not found"},
      {"unknown descending field",
       [](TLORNEXTable& t) {
         t.IndexDefs().Add(QStringLiteral("Bad"), QStringLiteral("Name"), 0, QStringLiteral("Nope"));
       },
       "Field 'Nope' not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = NewTable();
    DefineMembers(*table);
    c.define(*table);
    EXPECT_EQ(DatabaseErrorOf([&] { table->CreateTable(); }), c.error);
    EXPECT_FALSE(table->Exists());
  }
}

TEST_F(TableTest, AnIndexKeepsItsFirst128Fields) {
  auto table = NewTable();
  DefineMembers(*table);
  QStringList names;
  for (int i = 0; i < 130; ++i) names.append(QStringLiteral("Grp"));
  TLORNEXFieldDefs& fields = table->FieldDefs();
  const TIndexDescriptor d = EncodeIndexDescriptor(fields, QStringLiteral("Wide"), names.join(QLatin1Char(';')), {},
                                                   0, 0, false);
  EXPECT_EQ(d.FieldCount(), 128);
}

TEST_F(TableTest, CreatingAnExistingTableRaises13060AndLeavesItAlone) {
  auto table = CreateMembers();
  table->Open();
  AppendMember(*table, 1, QStringLiteral("Ann"), 1);
  table->Close();
  EXPECT_EQ(EngineCodeOf([&] { table->CreateTable(); }), 13060);
  table->Open();
  EXPECT_EQ(table->RecordCount(), 1);
}

TEST_F(TableTest, MaintenanceNeedsTheRightState) {
  auto table = CreateMembers();
  table->Open();
  EXPECT_EQ(DatabaseErrorOf([&] { table->CreateTable(); }), "Cannot perform this operation on an open dataset");
  EXPECT_EQ(DatabaseErrorOf([&] { table->DeleteTable(); }), "Cannot perform this operation on an open dataset");
  table->Close();
  EXPECT_EQ(DatabaseErrorOf([&] { table->LockTable(); }), "Cannot perform this operation on a closed dataset");
  EXPECT_EQ(DatabaseErrorOf([&] { table->GetPhysicalRecordCount(); }),
            "Cannot perform this operation on a closed dataset");
  table->DeleteTable();
  EXPECT_FALSE(table->Exists());
}

TEST_F(OpenMembersTest, EmptyingAnOpenTableLeavesItOpenAndEmpty) {
  fTable->Close();
  fTable->SetExclusive(true);
  fTable->Open();
  int changes = 0;
  TDataSource source;
  struct Counter : TDataLink {
    int& count;
    explicit Counter(int& c) : count(c) {}
    void DataEvent(TDataEvent event) override {
      if (event == deDataSetChange) ++count;
    }
  } counter(changes);
  source.SetDataSet(fTable.get());
  counter.SetDataSource(&source);
  fTable->EmptyTable();
  EXPECT_TRUE(fTable->Active());
  EXPECT_TRUE(fTable->IsEmpty());
  EXPECT_EQ(fTable->RecordCount(), 0);
  EXPECT_GT(changes, 0);
  counter.SetDataSource(nullptr);
}

TEST_F(OpenMembersTest, AClosedTableIsEmptiedThroughAnExclusiveCursor) {
  fTable->Close();
  fTable->EmptyTable();
  fTable->Open();
  EXPECT_EQ(fTable->RecordCount(), 0);
}

TEST_F(OpenMembersTest, HeaderQuestionsOfAClosedTableDoNotOpenIt) {
  fTable->Close();
  EXPECT_EQ(fTable->GetUserMajorVersion(), 1);
  EXPECT_EQ(fTable->GetLastAutoIncValue(), 0);
  // No table lock was left: an exclusive open succeeds.
  fTable->SetExclusive(true);
  fTable->Open();
  EXPECT_EQ(fTable->RecordCount(), 5);
}

TEST_F(OpenMembersTest, ATableLockKeepsOtherSessionsFromWriting) {
  fTable->LockTable();
  auto session = std::make_unique<TLORNEXSession>();
  session->SetSessionName(QStringLiteral("Second"));
  auto other = NewTable();
  other->SetSessionName(QStringLiteral("Second"));
  other->Open();
  EXPECT_NE(EngineCodeOf([&] {
              other->Edit();
              other->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("x"));
              other->Post();
            }),
            0);
  other->Cancel();
  fTable->UnlockTable();
  other->Edit();
  other->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("x"));
  other->Post();
  EXPECT_EQ(Text(*other, "Name"), "x");
  other.reset();
}

}  // namespace
}  // namespace qvt::test
