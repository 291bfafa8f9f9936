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

namespace qvt::test {
namespace {

TEST_F(TableTest, AlterKeepsNumberedFieldsAndNumbersNewOnes) {
  auto table = NewTable();
  table->FieldDefs().Add(QStringLiteral("A"), ftInteger);
  table->FieldDefs().Add(QStringLiteral("B"), ftString, 10);
  table->FieldDefs().Add(QStringLiteral("C"), ftString, 10);
  table->CreateTable();
  table->Open();
  table->Append();
  table->FieldByName(QStringLiteral("A"))->SetAsInteger(7);
  table->FieldByName(QStringLiteral("B"))->SetAsString(QStringLiteral("bee"));
  table->FieldByName(QStringLiteral("C"))->SetAsString(QStringLiteral("sea"));
  table->Post();
  table->Close();

  TLORNEXFieldDefs& defs = table->FieldDefs();
  defs.Clear();
  defs.Insert(3, QStringLiteral("C"), ftString, 10);
  defs.Insert(0, QStringLiteral("New1"), ftInteger);
  defs.Insert(1, QStringLiteral("A"), ftInteger);
  defs.Insert(0, QStringLiteral("New2"), ftString, 5);
  std::vector<std::uint16_t> progress;
  table->OnAlterProgress = [&](TComponent*, std::uint16_t percent) { progress.push_back(percent); };
  table->AlterTable(0, 2, 0, false, {}, {}, 4096, 512, -1, {}, nullptr, {}, {}, true);
  EXPECT_EQ(defs.GetItem(1).FieldNo(), 4);
  EXPECT_EQ(defs.GetItem(3).FieldNo(), 5);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);

  EXPECT_EQ(table->GetUserMajorVersion(), 2);
  table->Open();
  ASSERT_EQ(table->FieldCount(), 4);
  EXPECT_EQ(table->Field(0)->FieldName(), "C");
  EXPECT_EQ(Text(*table, "C"), "sea");
  EXPECT_EQ(table->FieldByName(QStringLiteral("A"))->AsInteger(), 7);
  EXPECT_TRUE(table->FieldByName(QStringLiteral("New1"))->IsNull());
  EXPECT_EQ(table->FindField(QStringLiteral("B")), nullptr);
  EXPECT_EQ(DatabaseErrorOf([&] { table->AlterTable(); }), "Cannot perform this operation on an open dataset");
}

TEST_F(TableTest, FieldDescriptionsBecomeDisplayLabels) {
  auto table = NewTable();
  table->FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, false, {}, {}, {}, QStringLiteral("Member number"));
  table->FieldDefs().Add(QStringLiteral("Name"), ftString, 20);
  table->CreateTable();
  table->SetAutoDisplayLabels(true);
  table->Open();
  EXPECT_EQ(table->FieldByName(QStringLiteral("ID"))->DisplayLabel(), "Member number");
  EXPECT_EQ(table->FieldByName(QStringLiteral("Name"))->DisplayLabel(), "Name");
  EXPECT_EQ(table->FieldByName(QStringLiteral("Name"))->Origin(), "Members.Name");
  EXPECT_EQ(table->FieldDefs().GetItem(0).Description(), "Member number");
}

TEST_F(TableTest, FieldsAreFoundByNameWithoutCase) {
  auto table = NewTable();
  table->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
  table->FieldDefs().Add(QStringLiteral("Email"), ftString, 20);
  table->FieldDefs().Add(QStringLiteral("\u00C4rger"), ftString, 20);
  table->CreateTable();
  table->Open();
  const struct {
    const char16_t* name;
    int field;  // -1: none
  } cases[] = {
      {u"Email", 1}, {u"EMAIL", 1}, {u"eMaIl", 1},  {u"Emai", -1},    {u"Email ", -1},
      {u"id", 0},    {u"ID", 0},    {u"IDx", -1},   {u"\u00E4RGER", 2}, {u"Arger", -1},
  };
  // Asked again, a name finds the field it found first; fields made anew
  // (another table of the fields in another order) are found afresh.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      const QString name = QString::fromUtf16(c.name);
      TField* expected = c.field < 0 ? nullptr : table->Field(c.field);
      EXPECT_EQ(table->FindField(name), expected) << name.toStdString() << " round " << round;
    }
  }
  EXPECT_EQ(DatabaseErrorOf([&] { table->FieldByName(QStringLiteral("Emai")); }), "Field 'Emai' not found");
  auto other = NewTable(QStringLiteral("Reordered"));
  other->FieldDefs().Add(QStringLiteral("EMAIL"), ftString, 20);
  other->FieldDefs().Add(QStringLiteral("Id"), ftInteger);
  other->CreateTable();
  table->Close();
  table->SetTableName(QStringLiteral("Reordered"));
  table->Open();
  ASSERT_EQ(table->FieldCount(), 2);
  EXPECT_EQ(table->FindField(QStringLiteral("Email")), table->Field(0));
  EXPECT_EQ(table->FindField(QStringLiteral("id")), table->Field(1));
  EXPECT_EQ(table->FindField(QStringLiteral("\u00E4RGER")), nullptr);
}

TEST_F(OpenMembersTest, TheEditedRecordIsLockedAndFlushingKeepsItsData) {
  fTable->First();
  EXPECT_FALSE(fTable->RecordIsLocked());
  fTable->Edit();
  EXPECT_TRUE(fTable->RecordIsLocked());
  fTable->Cancel();
  EXPECT_FALSE(fTable->RecordIsLocked());
  fTable->Close();
  fTable->SetExclusive(true);
  fTable->Open();
  AppendMember(*fTable, 8, QStringLiteral("Gus"), 40);
  fTable->FlushBuffers();
  fTable->Close();
  fTable->SetExclusive(false);
  fTable->Open();
  EXPECT_EQ(fTable->RecordCount(), 6);
}

}  // namespace
}  // namespace qvt::test
