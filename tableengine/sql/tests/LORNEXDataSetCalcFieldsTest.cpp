/*
 * Runs a table with one calculated and one lookup field through reading, editing, filtering, an
 * index switch and Lookup, and checks what both fields show after the steps. The fixture adds the
 * fields while the table is closed and leaves it closed, so a test can still change handlers or
 * options before it opens the table. OnCalcFields builds Label from the record at hand, while
 * GroupTitle is found in Groups through Grp. The last test uses the plain Members table and
 * follows a failing Post through its error event.
 */
#include <gtest/gtest.h>

#include "foundation/Exceptions.h"
#include "tableengine/cursor/DataCursor.h"

#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

// Members (1 Ann/10, 2 Bob/20, 3 Cid/10, 4 Dee/30, 5 Eve/20) opened again
// with a calculated field Label = Name + "/" + Grp, and Groups (GID, Title)
// holding 10 "Red" and 20 "Blue" for the lookup field GroupTitle.
class CalcFieldsTest : public OpenMembersTest {
protected:
  void SetUp() override {
    OpenMembersTest::SetUp();
    // Fields can be added to a closed dataset only, and the lookup field needs the Groups object
    // to exist, so the table is closed and Groups made before either field is declared.
    fTable->Close();
    fGroups = NewTable(QStringLiteral("Groups"));
    fGroups->FieldDefs().Add(QStringLiteral("GID"), ftInteger, 0, true);
    fGroups->FieldDefs().Add(QStringLiteral("Title"), ftString, 30);
    fGroups->IndexDefs().Add(QString(), QStringLiteral("GID"), ixPrimary | ixUnique);
    fGroups->CreateTable();
    fGroups->Open();
    // Group 30 is left out, so Dee has a key that finds no title and shows the blank lookup.
    for (const auto& [id, title] : {std::pair{10, "Red"}, std::pair{20, "Blue"}}) {
      fGroups->Append();
      fGroups->FieldByName(QStringLiteral("GID"))->SetAsInteger(id);
      fGroups->FieldByName(QStringLiteral("Title"))->SetAsString(QString::fromLatin1(title));
      fGroups->Post();
    }
    fTable->AddCalculatedField(QStringLiteral("Label"), ftString, 50);
    fTable->AddLookupField(QStringLiteral("GroupTitle"), ftString, 30, QStringLiteral("Grp"), fGroups.get(),
                           QStringLiteral("GID"), QStringLiteral("Title"));
    // The handler works on the dataset it is passed: for Ann with Grp 10 it writes "Ann/10". Grp
    // is read as text, so the integer needs no conversion.
    fTable->OnCalcFields = [this](TDataSet* dataSet) {
      ++calculations;
      dataSet->FieldByName(QStringLiteral("Label"))
          ->SetAsString(dataSet->FieldByName(QStringLiteral("Name"))->AsString() + QLatin1Char('/') +
                        dataSet->FieldByName(QStringLiteral("Grp"))->AsString());
    };
  }
  void TearDown() override {
    // The lookup field was given a raw pointer to fGroups, so the table that uses it is destroyed
    // first.
    fTable.reset();
    fGroups.reset();
    OpenMembersTest::TearDown();
  }

  QString Label() { return Text(*fTable, "Label"); }
  // "Name:Label:GroupTitle" of every record from the first on.
  QStringList Rows() {
    // Reading the rows moves the table: it is left at Eof, and a caller that needs a certain
    // record must position it again.
    QStringList rows;
    fTable->First();
    while (!fTable->Eof()) {
      rows << Text(*fTable, "Name") + ':' + Label() + ':' + Text(*fTable, "GroupTitle");
      fTable->Next();
    }
    return rows;
  }

  std::unique_ptr<TLORNEXTable> fGroups;
  // Compared only with an earlier reading of itself, so the number of runs that Open or Locate
  // causes doesn't matter.
  int calculations = 0;
};

TEST_F(CalcFieldsTest, CalculatedValuesFollowEveryRecordReadAndTheBuffersRebuiltByAnIndexSwitch) {
  fTable->Open();
  EXPECT_EQ(Label(), "Ann/10");
  EXPECT_EQ(Rows(), (QStringList{"Ann:Ann/10:Red", "Bob:Bob/20:Blue", "Cid:Cid/10:Red", "Dee:Dee/30:",
                                 "Eve:Eve/20:Blue"}));
  // Reading backwards calculates too: Last stands on Eve, Prior on Dee.
  fTable->Last();
  fTable->Prior();
  EXPECT_EQ(Label(), "Dee/30");
  ASSERT_TRUE(fTable->Locate(QStringLiteral("Name"), QStringLiteral("Bob"), 0));
  EXPECT_EQ(Label(), "Bob/20");
  EXPECT_EQ(Text(*fTable, "GroupTitle"), "Blue");

  // The table stands on Bob, whose Grp 20 fails the filter. Switching the filter on moves it to
  // Ann, with no navigation call in between.
  fTable->SetFilter(QStringLiteral("Grp = 10"));
  fTable->SetFiltered(true);
  EXPECT_EQ(Label(), "Ann/10");
  EXPECT_EQ(Rows(), (QStringList{"Ann:Ann/10:Red", "Cid:Cid/10:Red"}));
  fTable->SetFiltered(false);

  // The bookmark size changes with the index: every buffer is made anew,
  // with room for the calculated part.
  const int before = fTable->GetBookmark().size();
  fTable->SetIndexName(QStringLiteral("ByGroup"));
  EXPECT_NE(fTable->GetBookmark().size(), before);
  // In Grp order the keys run 10, 10, 20, 20, 30: Cid now comes before Bob, and Dee is last.
  EXPECT_EQ(Rows(), (QStringList{"Ann:Ann/10:Red", "Cid:Cid/10:Red", "Bob:Bob/20:Blue", "Eve:Eve/20:Blue",
                                 "Dee:Dee/30:"}));
}

TEST_F(CalcFieldsTest, EditingRecalculatesAfterEachChangeAndPostOrCancelShowTheStoredRecord) {
  fTable->Open();
  ASSERT_TRUE(fTable->Locate(QStringLiteral("ID"), 2, 0));
  fTable->Edit();
  EXPECT_EQ(Label(), "Bob/20");
  // Each assignment recalculates at once, before any Post: the new name gives "Bert/20", then the
  // new group gives "Bert/10" and the title Red.
  fTable->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Bert"));
  EXPECT_EQ(Label(), "Bert/20");
  fTable->FieldByName(QStringLiteral("Grp"))->SetAsInteger(10);
  EXPECT_EQ(Label(), "Bert/10");
  EXPECT_EQ(Text(*fTable, "GroupTitle"), "Red");
  fTable->Cancel();
  EXPECT_EQ(Label(), "Bob/20");
  EXPECT_EQ(Text(*fTable, "GroupTitle"), "Blue");

  fTable->Edit();
  // No group 30 is stored, so the title must become null instead of keeping Blue from the old key.
  fTable->FieldByName(QStringLiteral("Grp"))->SetAsInteger(30);
  fTable->Post();
  EXPECT_EQ(Label(), "Bob/30");
  EXPECT_TRUE(fTable->FieldByName(QStringLiteral("GroupTitle"))->IsNull());

  // The new record exists only in the edit buffer here; both fields must be worked out from it
  // before Post and stay the same after.
  fTable->Append();
  fTable->FieldByName(QStringLiteral("ID"))->SetAsInteger(6);
  fTable->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Fay"));
  fTable->FieldByName(QStringLiteral("Grp"))->SetAsInteger(20);
  EXPECT_EQ(Label(), "Fay/20");
  EXPECT_EQ(Text(*fTable, "GroupTitle"), "Blue");
  fTable->Post();
  EXPECT_EQ(Label(), "Fay/20");
}

TEST_F(CalcFieldsTest, WithoutAutoCalcFieldsOnlyReadsCalculateButLookupsStillFollowTheirKey) {
  fTable->SetAutoCalcFields(false);
  fTable->Open();
  ASSERT_TRUE(fTable->Locate(QStringLiteral("ID"), 1, 0));
  fTable->Edit();
  // Taken after Edit, so that only runs caused by the two assignments could raise it.
  const int counted = calculations;
  fTable->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Anna"));
  fTable->FieldByName(QStringLiteral("Grp"))->SetAsInteger(20);
  EXPECT_EQ(calculations, counted);
  // Label is now behind its sources: Name is Anna and Grp 20, yet it still reads "Ann/10". The
  // lookup has already followed Grp to Blue.
  EXPECT_EQ(Label(), "Ann/10");
  EXPECT_EQ(Text(*fTable, "GroupTitle"), "Blue");
  fTable->FieldByName(QStringLiteral("Grp"))->SetAsInteger(99);
  EXPECT_TRUE(fTable->FieldByName(QStringLiteral("GroupTitle"))->IsNull());
  // Post brings the calculation up to date, and Label becomes "Anna/99".
  fTable->Post();
  EXPECT_GT(calculations, counted);
  EXPECT_EQ(Label(), "Anna/99");
}

TEST_F(CalcFieldsTest, ALookupFieldIsBlankWhileTheLookupDataSetIsClosed) {
  fGroups->Close();
  fTable->Open();
  EXPECT_TRUE(fTable->FieldByName(QStringLiteral("GroupTitle"))->IsNull());
  EXPECT_EQ(Label(), "Ann/10");
}

TEST_F(CalcFieldsTest, CalculatedValuesAreWrittenOnlyWhileCalculatingAndRecordValuesNeverThen) {
  QString insideError;
  // Replaces the fixture's handler. Writing Label is allowed inside it, while writing Name is
  // refused although the handler is running. Once the error text is caught, later runs skip the
  // second attempt.
  fTable->OnCalcFields = [&](TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("Label"))->SetAsString(QStringLiteral("x"));
    if (insideError.isEmpty())
      insideError = DatabaseErrorOf([&] { dataSet->FieldByName(QStringLiteral("Name"))->SetAsString("y"); });
  };
  fTable->Open();
  EXPECT_EQ(insideError, "Table is not in edit or insert mode");
  EXPECT_EQ(Text(*fTable, "Name"), "Ann");

  TField* label = fTable->FieldByName(QStringLiteral("Label"));
  TField* title = fTable->FieldByName(QStringLiteral("GroupTitle"));
  EXPECT_EQ(DatabaseErrorOf([&] { label->SetAsString("z"); }), "Table is not in edit or insert mode");
  // Edit mode opens the stored fields only; the calculated and the lookup field refuse a value
  // with the same message as before.
  fTable->Edit();
  EXPECT_EQ(DatabaseErrorOf([&] { label->SetAsString("z"); }), "Table is not in edit or insert mode");
  EXPECT_EQ(DatabaseErrorOf([&] { title->SetAsString("z"); }), "Table is not in edit or insert mode");
  fTable->Cancel();
  EXPECT_EQ(label->AsString(), "x");
  EXPECT_EQ(label->FieldNo(), -1);
  EXPECT_EQ(label->FieldKind(), fkCalculated);
  EXPECT_EQ(title->FieldKind(), fkLookup);
}

TEST_F(CalcFieldsTest, LookupComputesTheFoundRecordsCalculatedFieldsWithoutMovingTheDataSet) {
  fTable->Open();
  ASSERT_TRUE(fTable->Locate(QStringLiteral("ID"), 4, 0));
  // The handler has to run on Cid's values while the table stands on Dee: ID 3 has Grp 10, hence
  // "Cid/10" and Red.
  EXPECT_EQ(fTable->Lookup(QStringLiteral("ID"), 3, QStringLiteral("Label;GroupTitle")),
            (QVariantList{QStringLiteral("Cid/10"), QStringLiteral("Red")}));
  EXPECT_EQ(Text(*fTable, "Name"), "Dee");
  EXPECT_EQ(Label(), "Dee/30");
  // Going on to Eve shows that the cursor kept its place as well, not just the visible record.
  fTable->Next();
  EXPECT_EQ(Text(*fTable, "Name"), "Eve");
}

TEST_F(CalcFieldsTest, DeclaringCalculatedFieldsIsForClosedDataSetsAndNotBlobs) {
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->AddCalculatedField(QStringLiteral("Memo"), ftMemo); }),
            "Field 'Memo' cannot be a calculated field of its type");
  // Names are compared without regard to case, so "label" collides with the fixture's Label.
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->AddCalculatedField(QStringLiteral("label"), ftInteger); }),
            "Duplicate field name 'label'");
  fTable->Open();
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->AddCalculatedField(QStringLiteral("More"), ftInteger); }),
            "Cannot perform this operation on an open dataset");
  // ReadAheadCount reaches the cursor.
  fTable->SetReadAheadCount(25);
  EXPECT_EQ(fTable->Cursor()->ReadAheadCount, 25);
}

using ErrorEventsTest = OpenMembersTest;

// ID 1 is Ann's key, so each appended duplicate fails in Post. daFail lets the engine error
// through and daAbort turns it into EAbort; after the abort the record is still being inserted,
// and Cancel ends each failed round.
TEST_F(ErrorEventsTest, ThePostErrorEventFailsAbortsOrRetriesEachAttempt) {
  QList<int> attempts;
  TDataAction answer = daFail;
  fTable->OnPostError = [&](TDataSet* dataSet, const std::exception& e, TDataAction& action) {
    attempts << dataSet->OperationAttempt();
    EXPECT_EQ(GetEngineErrorCode(e), LORNEX_KEYVIOL);
    action = answer;
    // Retrying: the second attempt has a key of its own.
    if (answer == daRetry && dataSet->OperationAttempt() == 2) dataSet->FieldByName(QStringLiteral("ID"))->SetAsInteger(6);
  };
  const auto appendDuplicate = [&] {
    fTable->Append();
    fTable->FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
    fTable->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Dup"));
    fTable->Post();
  };
  EXPECT_EQ(EngineCodeOf(appendDuplicate), LORNEX_KEYVIOL);
  fTable->Cancel();
  answer = daAbort;
  EXPECT_THROW(appendDuplicate(), EAbort);
  EXPECT_EQ(fTable->State(), dsInsert);
  fTable->Cancel();
  answer = daRetry;
  // The handler also ran in the two earlier rounds, so their entries are dropped first.
  attempts.clear();
  appendDuplicate();
  // The first failure reports attempt 1 and retries with ID 1 unchanged. The second reports
  // attempt 2 and sets ID 6, with which Post succeeds, so the handler ran twice.
  EXPECT_EQ(attempts, (QList<int>{1, 2}));
  EXPECT_EQ(fTable->State(), dsBrowse);
  EXPECT_EQ(Text(*fTable, "ID"), "6");
  EXPECT_EQ(fTable->OperationAttempt(), 0);
}

}  // namespace
}  // namespace qvt::test
