/*
 * Exercises how an open table of five records is narrowed and searched: by filter text, a filter
 * callback, Locate, Lookup, key ranges and the choice of index. The expected values rest on one
 * data set: Ann, Bob, Cid, Dee and Eve have the IDs 1 to 5 and the groups 10, 20, 10, 30 and 20.
 * Filters, ranges and index choices are state of the dataset and stay in force until they are
 * cleared, so the order of calls within a test matters. Refusals are compared by their exact
 * message text.
 */
#include <gtest/gtest.h>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

using SearchTest = OpenMembersTest;

TEST_F(SearchTest, AFilterLimitsNavigationAndCounts) {
  // Storing the text does not switch filtering on. The condition takes effect with
  // SetFiltered(true), so a caller can prepare it without disturbing navigation.
  fTable->SetFilter(QStringLiteral("Grp = 20"));
  EXPECT_EQ(Names(*fTable).size(), 5);  // not yet filtered
  fTable->SetFiltered(true);
  EXPECT_EQ(Names(*fTable), (QStringList{QStringLiteral("Bob"), QStringLiteral("Eve")}));
  EXPECT_EQ(fTable->GetVisibleRecordCount(), 2);
  EXPECT_EQ(fTable->RecordCount(), 2);
  // This engine setting decides what RecordCount reports under a filter: 2 visible records when
  // on, 5 stored ones when off. IsSequenced moves the opposite way, while GetVisibleRecordCount
  // gives the filtered count directly.
  GetEngine()->SetFilterRecordCounts(false);
  EXPECT_EQ(fTable->RecordCount(), 5);  // the stored count while a filter is active
  EXPECT_TRUE(fTable->IsSequenced());
  GetEngine()->SetFilterRecordCounts(true);
  EXPECT_FALSE(fTable->IsSequenced());

  // Grp leads the index ByGroup: the filter is answered from the index.
  EXPECT_EQ(fTable->GetFilterOptimizeLevel(), 2);
  fTable->SetFilter(QStringLiteral("Grp = 10"));
  EXPECT_EQ(Text(*fTable, "Name"), "Ann");  // a new filter text moves to the first record
  fTable->SetFiltered(false);
  EXPECT_EQ(fTable->RecordCount(), 5);
}

TEST_F(SearchTest, LocateOnAFilteredTableSeesOnlyTheVisibleRecords) {
  fTable->SetFilter(QStringLiteral("Grp = 20"));
  fTable->SetFiltered(true);
  // Grp leads the index ByGroup, whose keys include the hidden records.
  EXPECT_FALSE(fTable->Locate(QStringLiteral("Grp"), 10, 0));
  // Bob and Eve both have group 20. The search stops at the first of them, Bob.
  EXPECT_TRUE(fTable->Locate(QStringLiteral("Grp"), 20, 0));
  EXPECT_EQ(Text(*fTable, "Name"), "Bob");
  fTable->SetFiltered(false);
  // With the filter off the same search succeeds, which shows that the miss above came from the
  // filter and not from the key.
  EXPECT_TRUE(fTable->Locate(QStringLiteral("Grp"), 10, 0));
  EXPECT_EQ(Text(*fTable, "Name"), "Ann");
}

TEST_F(SearchTest, TheFilterEventDecidesPerRecord) {
  // No filter text is set here, so the callback alone decides. The test for 'e' is case-sensitive:
  // Dee and Eve contain a small one, Ann, Bob and Cid do not.
  fTable->SetOnFilterRecord([](TDataSet* dataSet, bool& accept) {
    accept = dataSet->FieldByName(QStringLiteral("Name"))->AsString().contains(QLatin1Char('e'));
  });
  fTable->SetFiltered(true);
  EXPECT_EQ(Names(*fTable), (QStringList{QStringLiteral("Dee"), QStringLiteral("Eve")}));
  // Filtered stays true, but with neither a text nor a callback left there is no condition to
  // fail, and the five records return.
  fTable->SetOnFilterRecord(nullptr);
  EXPECT_EQ(Names(*fTable).size(), 5);
}

TEST_F(SearchTest, SettingFilteredAgainStillMovesToTheFirstRecord) {
  fTable->SetFilter(QStringLiteral("Grp = 20"));
  fTable->SetFiltered(true);
  // Moving to Eve first makes the check meaningful: the return to Bob can then come only from the
  // second SetFiltered(true), which must not be skipped as an unchanged value.
  fTable->Last();
  EXPECT_EQ(Text(*fTable, "Name"), "Eve");
  fTable->SetFiltered(true);
  EXPECT_EQ(Text(*fTable, "Name"), "Bob");
}

// The Find calls apply the stored filter text for the length of the call, although Filtered is
// never set. With group 10 the matches are Ann and Cid, so Bob between them is stepped over in
// both directions.
TEST_F(SearchTest, FindOperationsHonourTheFilterWhileUnfiltered) {
  fTable->SetFilter(QStringLiteral("Grp = 10"));
  EXPECT_TRUE(fTable->FindFirst());
  EXPECT_EQ(Text(*fTable, "Name"), "Ann");
  EXPECT_TRUE(fTable->FindNext());
  EXPECT_EQ(Text(*fTable, "Name"), "Cid");
  // No match follows Cid. The failed search reports false and leaves the dataset on Cid instead of
  // at the end.
  EXPECT_FALSE(fTable->FindNext());
  EXPECT_EQ(Text(*fTable, "Name"), "Cid");
  // The result tells whether a match was found, not whether the position changed: the dataset is
  // already on Cid.
  EXPECT_TRUE(fTable->FindLast());
  EXPECT_EQ(Text(*fTable, "Name"), "Cid");
  EXPECT_TRUE(fTable->FindPrior());
  EXPECT_EQ(Text(*fTable, "Name"), "Ann");
  // Afterwards the dataset shows every record again.
  EXPECT_EQ(Names(*fTable).size(), 5);
}

TEST_F(SearchTest, LocateMovesToTheMatchingRecord) {
  EXPECT_TRUE(fTable->Locate(QStringLiteral("Name"), QStringLiteral("Dee"), 0));
  EXPECT_EQ(fTable->FieldByName(QStringLiteral("ID"))->AsInteger(), 4);
  // Several fields are joined by semicolons, and their values come as a list in the same order.
  // Group 20 alone would stop at Bob; the name leads on to Eve.
  EXPECT_TRUE(fTable->Locate(QStringLiteral("Grp;Name"), QVariantList{20, QStringLiteral("Eve")}, 0));
  EXPECT_EQ(fTable->FieldByName(QStringLiteral("ID"))->AsInteger(), 5);
  // Both options are needed: "bo" differs from "Bob" in case as well as in length.
  EXPECT_TRUE(fTable->Locate(QStringLiteral("Name"), QStringLiteral("bo"), loCaseInsensitive | loPartialKey));
  EXPECT_EQ(Text(*fTable, "Name"), "Bob");
  // A miss must keep the current record, so Bob is still shown afterwards.
  EXPECT_FALSE(fTable->Locate(QStringLiteral("Name"), QStringLiteral("Zed"), 0));
  EXPECT_EQ(Text(*fTable, "Name"), "Bob");
  // A partial key applies only to a last string field.
  EXPECT_FALSE(fTable->Locate(QStringLiteral("Grp"), 2, loPartialKey));
  // The dataset goes on from where Locate put it.
  fTable->Next();
  EXPECT_EQ(Text(*fTable, "Name"), "Cid");
}

// In UTF-8 "Jür" has three characters but four bytes. Its first three bytes spell "Jü", which
// Jünger shares, so a length taken in characters would return ID 6 instead of 7. The cases run the
// same prefix on Name alone and as the last part of Grp;Name.
TEST_F(SearchTest, PartialLocateCountsTheBytesOfNonAsciiKeys) {
  // Jünger comes first both in the table and in ByGroup: a prefix counted
  // in characters ends before the "r" and finds him.
  AppendMember(*fTable, 6, QStringLiteral("J\u00FCnger"), 50);
  AppendMember(*fTable, 7, QStringLiteral("J\u00FCrgen"), 50);
  struct TCase {
    const char* Fields;
    QVariant Values;
    TLocateOptions Options;
    int Id;  // 0: none found
  } cases[] = {
      {"Name", QStringLiteral("J\u00FCr"), loPartialKey, 7},
      {"Name", QStringLiteral("j\u00DCR"), loPartialKey | loCaseInsensitive, 7},
      {"Name", QStringLiteral("J\u00DCr"), loPartialKey, 0},
      {"Name", QStringLiteral("J\u00FCrgen"), loPartialKey, 7},
      {"Name", QStringLiteral("J\u00FCrgens"), loPartialKey, 0},
      {"Grp;Name", QVariantList{50, QStringLiteral("J\u00FCr")}, loPartialKey, 7},
      {"Grp;Name", QVariantList{50, QStringLiteral("J\u00DCR")}, loPartialKey | loCaseInsensitive, 7},
      {"Grp;Name", QVariantList{50, QStringLiteral("J\u00FCn")}, loPartialKey, 6},
  };
  for (const TCase& c : cases) {
    // A list value has no string form, so the Grp;Name cases are labelled by their fields and
    // options.
    SCOPED_TRACE(std::string(c.Fields) + " " + c.Values.toString().toStdString() + " " + std::to_string(c.Options));
    fTable->First();
    EXPECT_EQ(fTable->Locate(QString::fromLatin1(c.Fields), c.Values, c.Options), c.Id != 0);
    // The ID is compared for hits alone, because a miss leaves the dataset wherever First put it.
    if (c.Id != 0) {
      EXPECT_EQ(fTable->FieldByName(QStringLiteral("ID"))->AsInteger(), c.Id);
    }
  }
}

TEST_F(SearchTest, LocateRefusesWhatItCannotSearch) {
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->Locate(QString(), 1, 0); }), "No fields specified for locate");
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->Locate(QStringLiteral("Notes"), QStringLiteral("x"), 0); }),
            "Blob field 'Notes' not allowed in locate or lookup");
  QStringList many;
  // 129 names are one more than Locate takes. The limit is on the number of names, so repeating
  // one field is enough to reach it.
  for (int i = 0; i < 129; ++i) many.append(QStringLiteral("ID"));
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->Locate(many.join(QLatin1Char(';')), QVariantList(), 0); }),
            "Too many fields for locate");
  QVariantList values;
  for (int i = 0; i < 128; ++i) values.append(3);
  // Dropping one name leaves 128, the highest count accepted, and one value for each name. Every
  // pair asks for ID 3, so the record found is Cid.
  many.removeLast();
  EXPECT_TRUE(fTable->Locate(many.join(QLatin1Char(';')), values, 0));
  EXPECT_EQ(Text(*fTable, "Name"), "Cid");
}

// Runs one list of locates four times, with the table left alone, reopened, or given another field
// between the rounds. A locate with the same field names as the one before it must still use its
// own values and the fields of the table as now open.
TEST_F(SearchTest, LocatesRepeatedWithTheSameNamesFindTheirRecordsAcrossReopens) {
  const struct {
    const char* Fields;
    QVariant Values;
    int Id;  // 0: none found
  } locates[] = {
      {"Name", QStringLiteral("Dee"), 4},  {"Name", QStringLiteral("Bob"), 2},
      {"name", QStringLiteral("Eve"), 5},  {"Grp", 10, 1},
      {"Grp;Name", QVariantList{10, QStringLiteral("Cid")}, 3},
      {"Name;Grp", QVariantList{QStringLiteral("Eve"), 20}, 5},
      {"Name", QStringLiteral("Zed"), 0},  {"ID", 3, 3},
      {"Name", QStringLiteral("Cid"), 3},  // as the next round begins
  };
  const struct {
    const char* Name;
    std::function<void()> Apply;
  } rounds[] = {
      {"as opened", [] {}},
      {"again", [] {}},
      {"after a close and an open",
       [&] {
         fTable->Close();
         fTable->Open();
       }},
      {"with a calculated field added",
       [&] {
         fTable->Close();
         // The field is added while the table is closed. It changes the dataset's fields but not
         // the stored records, so the earlier answers must stay the same.
         fTable->AddCalculatedField(QStringLiteral("Label"), ftString, 20);
         fTable->Open();
       }},
  };
  for (const auto& round : rounds) {
    round.Apply();
    for (const auto& c : locates) {
      SCOPED_TRACE(std::string(round.Name) + ": " + c.Fields + " " + c.Values.toString().toStdString());
      // Starting on Eve gives a miss a known result: ID 5 and record number 5. IDs and record
      // numbers agree because the records stand in ID order.
      fTable->Last();
      ASSERT_EQ(fTable->Locate(QString::fromLatin1(c.Fields), c.Values, 0), c.Id != 0);
      EXPECT_EQ(fTable->FieldByName(QStringLiteral("ID"))->AsInteger(), c.Id != 0 ? c.Id : 5);
      EXPECT_EQ(fTable->RecNo(), c.Id != 0 ? c.Id : 5);
    }
  }
  // A field that is not in the table's records is refused each time alike.
  const QString refusal = DatabaseErrorOf([&] { fTable->Locate(QStringLiteral("Label"), QStringLiteral("x"), 0); });
  EXPECT_FALSE(refusal.isEmpty());
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->Locate(QStringLiteral("Label"), QStringLiteral("x"), 0); }), refusal);
}

TEST_F(SearchTest, LookupAnswersWithoutMovingTheDataset) {
  fTable->First();
  fTable->Next();
  const TBookmark before = fTable->GetBookmark();
  EXPECT_EQ(fTable->Lookup(QStringLiteral("ID"), 4, QStringLiteral("Name")).toString(), "Dee");
  // One result field gives a plain value, several give a list in the order asked for: 5, then 20.
  const QVariantList both = fTable->Lookup(QStringLiteral("Name"), QStringLiteral("Eve"), QStringLiteral("ID;Grp")).toList();
  EXPECT_EQ(both, (QVariantList{5, 20}));
  // No match is reported as a null value, not as an error.
  EXPECT_TRUE(fTable->Lookup(QStringLiteral("ID"), 99, QStringLiteral("Name")).isNull());
  EXPECT_EQ(Text(*fTable, "Name"), "Bob");
  EXPECT_EQ(fTable->GetBookmark(), before);
  // Stepping on from Bob to Cid shows that the position itself survived, not just the field values
  // on display.
  fTable->Next();
  EXPECT_EQ(Text(*fTable, "Name"), "Cid");
}

TEST_F(SearchTest, ARangeShowsTheKeysBetweenItsEnds) {
  fTable->SetIndexName(QStringLiteral("ByGroup"));
  // From here to ApplyRange, values written to fields are the ends of the range and do not edit
  // the record. That is why ID, which is not part of ByGroup, is refused.
  fTable->SetRangeStart();
  fTable->FieldByName(QStringLiteral("Grp"))->SetAsInteger(20);
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->FieldByName(QStringLiteral("ID"))->SetAsInteger(1); }),
            "Field 'ID' is not in the current index");
  fTable->SetRangeEnd();
  fTable->FieldByName(QStringLiteral("Grp"))->SetAsInteger(30);
  // Only Grp is given, so the names within groups 20 to 30 are not limited. The records come in
  // index order, by group and then name, which puts Dee after Eve.
  fTable->ApplyRange();
  EXPECT_EQ(Names(*fTable), (QStringList{QStringLiteral("Bob"), QStringLiteral("Eve"), QStringLiteral("Dee")}));
  EXPECT_EQ(fTable->RecordCount(), 3);
  fTable->CancelRange();
  EXPECT_EQ(Names(*fTable).size(), 5);
}

TEST_F(SearchTest, TheSameRangeTwiceReachesTheCursorOnce) {
  fTable->SetIndexName(QStringLiteral("ByGroup"));
  auto other = NewTable();
  other->Open();  // on Ann, group 10
  // The range takes its value from the other table's current record, so group 10 selects Ann and
  // Cid.
  fTable->SetKeyFields({other->FieldByName(QStringLiteral("Grp"))});
  // Called through the base class, ApplyRange and ResetRange tell whether they changed anything:
  // true the first time, false when the range is already set or already gone.
  TLORNEXDataSet& base = *fTable;
  EXPECT_TRUE(base.ApplyRange());
  EXPECT_FALSE(base.ApplyRange());
  EXPECT_TRUE(fTable->Cursor()->RangeActive());
  EXPECT_EQ(Names(*fTable), (QStringList{QStringLiteral("Ann"), QStringLiteral("Cid")}));
  EXPECT_TRUE(base.ResetRange());
  EXPECT_FALSE(base.ResetRange());
}

TEST_F(SearchTest, IndexFieldsAreReachedByPosition) {
  fTable->SetIndexName(QStringLiteral("ByGroup"));
  EXPECT_EQ(fTable->KeyFieldCount(), 2);
  EXPECT_EQ(fTable->GetIndexField(1)->FieldName(), "Name");
  // Positions count from 0, so with the two key fields Grp and Name the first invalid one is 2.
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->GetIndexField(2); }), "Field index out of range");
}

TEST_F(SearchTest, SwitchingTheIndexChangesTheBookmarkSize) {
  const TBookmark primary = fTable->GetBookmark();
  fTable->SetIndexName(QStringLiteral("ByGroup"));
  const TBookmark secondary = fTable->GetBookmark();
  EXPECT_NE(primary.size(), secondary.size());
  EXPECT_EQ(secondary.size(), fTable->Cursor()->GetBookmarkSize());
  // Choosing an index by its fields clears the index name. Grp is just the leading field of
  // ByGroup, yet that is enough for the cursor to select it.
  fTable->SetIndexFieldNames(QStringLiteral("Grp"));
  EXPECT_EQ(fTable->IndexName(), "");
  EXPECT_EQ(fTable->IndexFieldNames(), "Grp");
  EXPECT_EQ(QString::fromStdString(fTable->Cursor()->ActiveIndexInfo().Name), "ByGroup");
  fTable->SetIndexFieldNames(QString());
  EXPECT_EQ(fTable->IndexName(), "");
  EXPECT_EQ(fTable->IndexFieldNames(), "");
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->SetIndexFieldNames(QStringLiteral("Notes")); }),
            "No index for fields 'Notes'");
}

}  // namespace
}  // namespace qvt::test
