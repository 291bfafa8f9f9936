/*
 * Exercises the logic behind the members picker without a window: opening it under its filters,
 * ticking rows, finding text, collecting group members and producing its labels. Rows stand for
 * members, while the selection holds entry texts, so two rows with the same text share one tick.
 * Each picker is opened before its rows are read, and RowOf translates a member ID into a row
 * number, since the tests assume no row order.
 */
#include <gtest/gtest.h>

#include "dialogs/MembersPicker.h"
#include "dialogs/tests/MemberDialogsFixture.h"

namespace qvt::test {
namespace {

class MembersPickerTest : public MemberDialogsTest {
protected:
  void SetUp() override {
    MemberDialogsTest::SetUp();
    // The two Ann Lee records differ only in the mobile number, so they give the same address
    // entry but only one of them gives a phone entry.
    ann1 = Member("ann@example.com", "Ann Lee", {"Mobile", "+44 7700 900001"});
    ann2 = Member("ann@example.com", "Ann Lee");
    noName = Member("zed@other.org");
    bob = Member("bob@example.com", "Bob Stone", {"Mobile", "+44 7700 900002"});
    phoneOnly = Member(QString(), "Pat Phone", {"Mobile", "+44 7700 900003"});
  }
  // Gives -1 for a member that is not listed, which the tests also use to show that a filter left
  // it out.
  int RowOf(int MemberID, const TMembersPicker& Picker) {
    for (int r = 0; r < Picker.RecordCount(); ++r)
      if (Picker.Row(r).Index == MemberID) return r;
    return -1;
  }
  int ann1 = 0, ann2 = 0, noName = 0, bob = 0, phoneOnly = 0;
};

TEST_F(MembersPickerTest, RowsAndEntriesByMode) {
  TMembersPicker all(*dm, false, true);
  all.Open();
  EXPECT_EQ(all.FilterText(), "");
  EXPECT_EQ(all.RecordCount(), 5);
  EXPECT_EQ(all.Row(RowOf(noName, all)).Entry, "zed@other.org");
  EXPECT_EQ(all.Row(RowOf(ann1, all)).Entry, "Ann Lee <ann@example.com>");

  // With both flags false, members without an address drop out: five members less the phone-only
  // one leaves four.
  TMembersPicker withEmail(*dm, false, false);
  withEmail.Open();
  EXPECT_EQ(withEmail.FilterText(), "\"Email\" IS NOT NULL");
  EXPECT_EQ(withEmail.RecordCount(), 4);
  EXPECT_EQ(RowOf(phoneOnly, withEmail), -1);

  TMembersPicker phones(*dm, true, true);
  phones.Open();
  EXPECT_EQ(phones.FilterText(), "\"Mobile\" IS NOT NULL");
  QStringList entries;
  for (int r = 0; r < phones.RecordCount(); ++r) entries << phones.Row(r).Entry;
  // Sorted here because the order of the rows is not what is being checked.
  entries.sort();
  EXPECT_EQ(entries, (QStringList{"Ann Lee <+44 7700 900001>", "Bob Stone <+44 7700 900002>",
                                  "Pat Phone <+44 7700 900003>"}));
}

TEST_F(MembersPickerTest, OneEntryForTwoMembersOfTheSameNameAndAddress) {
  TMembersPicker picker(*dm, false, true);
  picker.Open();
  // The tick is stored as the entry text, so ticking one Ann Lee row shows both as checked and
  // counts once. Toggling the other row then removes that shared entry and clears both.
  picker.Toggle(RowOf(ann1, picker));
  EXPECT_TRUE(picker.IsChecked(RowOf(ann2, picker)));
  EXPECT_EQ(picker.Selection.Entries(), QStringList{"Ann Lee <ann@example.com>"});
  EXPECT_EQ(picker.SelectedLabel(), "1 Members Selected");
  picker.Toggle(RowOf(ann2, picker));
  EXPECT_FALSE(picker.IsChecked(RowOf(ann1, picker)));
}

TEST_F(MembersPickerTest, CheckingSelectedAndAllRows) {
  TMembersPicker picker(*dm, false, true);
  picker.Open();
  QList<int> percents;
  // Progress is reported before each row as done * 100 / total: two rows give 0 and 50, and 100 is
  // never reported.
  picker.SetRowsChecked(true, false, {RowOf(bob, picker), RowOf(noName, picker)}, [&](int p) { percents << p; });
  EXPECT_EQ(picker.Selection.Entries(), (QStringList{"Bob Stone <bob@example.com>", "zed@other.org"}));
  EXPECT_EQ(percents, (QList<int>{0, 50}));
  picker.SetRowsChecked(false, false, {RowOf(bob, picker)});
  EXPECT_EQ(picker.Selection.Entries(), QStringList{"zed@other.org"});
  // Every row selected counts as all rows.
  QList<int> every;
  for (int r = 0; r < picker.RecordCount(); ++r) every << r;
  picker.SetRowsChecked(true, false, every);
  EXPECT_EQ(picker.Selection.Count(), 4);  // the two Ann Lee rows are one entry
  // With the second argument true the row list is ignored; an empty list still clears the whole
  // selection.
  picker.SetRowsChecked(false, true, {});
  EXPECT_EQ(picker.Selection.Count(), 0);
  EXPECT_TRUE(picker.CheckAllOffered());
}

TEST_F(MembersPickerTest, ManySelectedRowsAreSortedOnceWithoutDuplicates) {
  // The number counts down, from m39 to m00, so the members are added in the reverse of the sorted
  // order.
  for (int i = 0; i < 40; ++i) Member(QStringLiteral("m%1@example.com").arg(39 - i, 2, 10, QLatin1Char('0')));
  TMembersPicker picker(*dm, false, true);
  picker.Open();
  QList<int> rows;
  for (int r = 0; r < picker.RecordCount(); ++r) rows << r;
  rows.removeLast();  // not every row
  // Already selected in capitals, this must absorb the m05 row, because entries are compared
  // without regard to case.
  picker.Selection.Add("M05@EXAMPLE.COM");
  picker.SetRowsChecked(true, false, rows);
  QStringList sorted = picker.Selection.Entries();
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  EXPECT_EQ(picker.Selection.Entries(), sorted);
  EXPECT_EQ(picker.Selection.Entries().filter("m05@", Qt::CaseInsensitive).size(), 1);
}

TEST_F(MembersPickerTest, FindRestartsWhenTheTextChanges) {
  TMembersPicker picker(*dm, false, true);
  picker.Open();
  // The second argument is the row after which to search, so -1 includes the first row.
  const int first = picker.Find("EXAMPLE", -1);
  ASSERT_GE(first, 0);
  const int second = picker.Find("EXAMPLE", first);
  EXPECT_GT(second, first);
  // Although second is passed as the starting row, the changed text makes it irrelevant. Repeating
  // "other" from the found row then continues after it and finds nothing.
  EXPECT_EQ(picker.Find("other", second), RowOf(noName, picker));  // a new text starts at the first row
  EXPECT_EQ(picker.Find("other", RowOf(noName, picker)), -1);       // none after it
  EXPECT_EQ(picker.Find("", 0), -1);
  EXPECT_EQ(picker.Find("d@oth", -1), RowOf(noName, picker));       // part of a nameless address
}

TEST_F(MembersPickerTest, GroupsGiveEachMemberOnceSorted) {
  const int a = AddGroup("Alpha"), b = AddGroup("Beta");
  Join(bob, a);
  Join(bob, b);
  Join(noName, b);
  Join(ann1, a);
  QStringList lines{"kept"};
  ASSERT_TRUE(PickerGroupEntries(*dm, QStringLiteral("%1,%2").arg(a).arg(b), false, lines));
  // Bob is in both groups but listed once. "kept" stays in front although it would sort after Bob,
  // so only the added entries are sorted, not the lines already there.
  EXPECT_EQ(lines, (QStringList{"kept", "Ann Lee <ann@example.com>", "Bob Stone <bob@example.com>", "zed@other.org"}));
  QStringList mobiles;
  ASSERT_TRUE(PickerGroupEntries(*dm, QString::number(a), true, mobiles));
  EXPECT_EQ(mobiles, (QStringList{"Ann Lee <+44 7700 900001>", "Bob Stone <+44 7700 900002>"}));
}

TEST_F(MembersPickerTest, RefusalsAndLabels) {
  // The first argument chooses which count matters: zero groups are refused despite five members.
  // An empty string means there is no refusal.
  EXPECT_EQ(PickerRefusal(true, 0, 5), "You have not selected any groups.");
  EXPECT_EQ(PickerRefusal(false, 3, 0), "You have not selected any members.");
  EXPECT_EQ(PickerRefusal(true, 1, 0), "");
  EXPECT_EQ(PickerRefusal(false, 0, 1), "");
  EXPECT_EQ(PickerGroupsLabel(1234), "1,234 Groups Selected");
}

TEST_F(MembersPickerTest, NoCheckAllAtTenThousandRecords) {
  dm->StartTransaction();
  // Starts at 5 because SetUp has already added five members, so the total is exactly the limit.
  // At that count checking all is no longer offered; it needs fewer records.
  for (int i = 5; i < kPickerCheckAllLimit; ++i) AddMember(QStringLiteral("n%1@example.com").arg(i));
  dm->CommitTransaction();
  TMembersPicker picker(*dm, false, true);
  picker.Open();
  ASSERT_EQ(picker.RecordCount(), kPickerCheckAllLimit);
  EXPECT_FALSE(picker.CheckAllOffered());
}

}  // namespace
}  // namespace qvt::test
