/*
 * Runs field updates on one member and reads the result back from the tables. The fixture makes
 * three groups and one member who belongs to the first, and gives the member known field values
 * that a test can restore. An update works on the current record of the members table, so the
 * member has to be located before it and again before its fields are read. The tests cover the
 * set, replace and copy actions with their flags, conditions, refused names, and the special
 * targets for groups, history, custom fields and activity dates.
 */
#include <QDate>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "memberdb/CustomFields.h"
#include "memberdb/FieldUpdate.h"
#include "memberdb/HistoryActivity.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/MemberFieldSet.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

class FieldUpdateTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    alpha = AddGroup("Alpha");
    beta = AddGroup("Beta");
    gamma = AddGroup("Gamma");
    member = AddMember("ann@example.org");
    Reset();
    // The member starts with Alpha as the only membership, so the group test can show that setting
    // groups also removes the ones not named.
    TLORNEXTable& links = *dm->tblLinks;
    links.Append();
    links.FieldByName("UserID")->SetAsInteger(member);
    links.FieldByName("GroupID")->SetAsInteger(alpha);
    links.Post();
    // Leaves the table on the member, which is the record the next update will change.
    ASSERT_TRUE(MemberExists(member));
  }
  // The values every case starts from: 3 bounces for the relative numbers, a company in capitals
  // for the case rules, and an empty Sex.
  void Reset() {
    Edit({{"Company", "ACME LTD"}, {"Country", "Germany"}, {"City", "Berlin"}, {"BounceCount", 3},
          {"Comments", "first"}, {"Sex", QString()}});
  }
  void Edit(const QList<std::pair<QString, QVariant>>& values) {
    ASSERT_TRUE(MemberExists(member));
    TLORNEXTable& m = *dm->tblMain;
    m.Edit();
    for (const auto& [field, value] : values)
      if (m.FindField(field)) m.FieldByName(field)->SetAsVariant(value);
    m.Post();
  }
  QString Text(const char* field) {
    // An update may leave the table on another record, so the member is located again before the
    // field is read.
    EXPECT_TRUE(MemberExists(member));
    return dm->tblMain->FieldByName(field)->AsString();
  }

  int alpha = 0, beta = 0, gamma = 0, member = 0;
};

TEST_F(FieldUpdateTest, ActionsFlagsAndSpecialValuesChangeTheField) {
  struct Case {
    int mode;
    const char* field;
    unsigned flags;
    QString value, textToReplace;
    const char* resultField;
    QString expected;
  };
  // For a replace, value is the new text and textToReplace the one searched for. "Ltd" finds "LTD"
  // unless fufMatchCase is set, and with fufWholeField "ACME" does not match "ACME LTD". For a
  // copy, value names the source field. A sign makes a number relative, also with blanks around
  // it: from 3, "+2" gives 5 and " - 5" gives -2, while "9" is stored as it is.
  const QList<Case> cases = {
      {fuSet, "Company", 0, "Widgets", {}, "Company", "Widgets"},
      {fuReplace, "Company", 0, "Limited", "Ltd", "Company", "ACME Limited"},
      {fuReplace, "Company", fufMatchCase, "Limited", "Ltd", "Company", "ACME LTD"},
      {fuReplace, "Company", fufMatchCase, "Limited", "LTD", "Company", "ACME Limited"},
      {fuReplace, "Company", fufWholeField, "Marketing", "ACME", "Company", "ACME LTD"},
      {fuReplace, "Company", fufWholeField, "Marketing", "acme ltd", "Company", "Marketing"},
      {fuReplace, "Company", fufWholeField | fufMatchCase, "Marketing", "acme ltd", "Company", "ACME LTD"},
      {fuCopy, "City", 0, "Country", {}, "City", "Germany"},
      {fuSet, "Company", 0, "%CURRENT% (old)", {}, "Company", "ACME LTD (old)"},
      {fuSet, "Comments", fufAppend, "second", {}, "Comments", "first\r\nsecond"},
      {fuSet, "Comments", 0, "second", {}, "Comments", "second"},
      {fuSet, "BounceCount", 0, "+2", {}, "BounceCount", "5"},
      {fuSet, "BounceCount", 0, " - 5", {}, "BounceCount", "-2"},
      {fuSet, "BounceCount", 0, "9", {}, "BounceCount", "9"},
      {fuSet, "Sex", 0, "female", {}, "Sex", "F"},
  };
  for (const Case& c : cases) {
    // Restores the starting values, so the cases do not build on each other and can be reordered.
    Reset();
    UpdateFieldOfCurrentMember(*dm, c.mode, c.field, QString(), QString(), QString(), c.flags, c.value,
                               c.textToReplace);
    EXPECT_EQ(Text(c.resultField), c.expected) << c.field << " mode " << c.mode << " " << c.value.toStdString();
  }
}

TEST_F(FieldUpdateTest, RelativeDatesAreCountedFromToday) {
  UpdateFieldOfCurrentMember(*dm, fuSet, "LastBounce", {}, {}, {}, 0, "today-2d", {});
  ASSERT_TRUE(MemberExists(member));
  // Only the day is compared, and the word today is accepted in either case.
  EXPECT_EQ(dm->tblMain->FieldByName("LastBounce")->AsVariant().toDate(), QDate::currentDate().addDays(-2));
  UpdateFieldOfCurrentMember(*dm, fuSet, "LastBounce", {}, {}, {}, 0, "TODAY+3d", {});
  ASSERT_TRUE(MemberExists(member));
  EXPECT_EQ(dm->tblMain->FieldByName("LastBounce")->AsVariant().toDate(), QDate::currentDate().addDays(3));
}

TEST_F(FieldUpdateTest, TheConditionDecidesAndAMissingFieldStopsBeforeAnyChange) {
  // The three arguments after the target are the operator, the value to compare with and the field
  // to test. The country is Germany, so the test for France leaves the city alone, "germany"
  // matches, and with fufMatchCase it no longer does.
  UpdateFieldOfCurrentMember(*dm, fuSet, "City", "=", "France", "Country", 0, "Paris", {});
  EXPECT_EQ(Text("City"), "Berlin");
  UpdateFieldOfCurrentMember(*dm, fuSet, "City", "=", "germany", "Country", 0, "Hamburg", {});
  EXPECT_EQ(Text("City"), "Hamburg");
  UpdateFieldOfCurrentMember(*dm, fuSet, "City", "=", "germany", "Country", fufMatchCase, "Bonn", {});
  EXPECT_EQ(Text("City"), "Hamburg");
  UpdateFieldOfCurrentMember(*dm, fuSet, "City", "=~", QString(), "Company", 0, "Bonn", {});
  EXPECT_EQ(Text("City"), "Hamburg");  // the company has a value

  // Five calls that must throw: an unknown condition field, an unknown target, a name with a quote
  // in it, an unknown source for a copy, and a replace without a text to search for. The city
  // checked afterwards shows that each was refused before anything was written.
  EXPECT_THROW(UpdateFieldOfCurrentMember(*dm, fuSet, "City", "=", "x", "NoSuchField", 0, "Kiel", {}), EError);
  EXPECT_THROW(UpdateFieldOfCurrentMember(*dm, fuSet, "NoSuchField", {}, {}, {}, 0, "Kiel", {}), EError);
  EXPECT_THROW(UpdateFieldOfCurrentMember(*dm, fuSet, "City\" = 1", {}, {}, {}, 0, "Kiel", {}), EError);
  EXPECT_THROW(UpdateFieldOfCurrentMember(*dm, fuCopy, "City", {}, {}, {}, 0, "NoSuchField", {}), EError);
  EXPECT_THROW(UpdateFieldOfCurrentMember(*dm, fuReplace, "City", {}, {}, {}, 0, "Kiel", {}), EError);
  EXPECT_EQ(Text("City"), "Hamburg");
}

TEST_F(FieldUpdateTest, GroupSetsTheMembershipsWithTheirSourceTag) {
  UpdateFieldOfCurrentMember(*dm, fuSet, "group", {}, {}, {}, 0, "Beta,Gamma", {});
  QList<int> groups = LinksOf(member);
  // The links may come in any order, so they are sorted before the comparison; this works because
  // Beta was added before Gamma and has the lower ID.
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(groups, (QList<int>{beta, gamma}));
  TLORNEXTable& links = *dm->tblLinks;
  for (links.First(); !links.Eof(); links.Next())
    if (links.FieldByName("UserID")->AsInteger() == member && links.FieldByName("GroupID")->AsInteger() == beta) {
      EXPECT_TRUE(links.FieldByName("InsertionInfo")->AsString().startsWith("~118"))
          << links.FieldByName("InsertionInfo")->AsString().toStdString();
    }
}

TEST_F(FieldUpdateTest, HistoryAddsAContactRowAndCustomFieldsAreTargets) {
  UpdateFieldOfCurrentMember(*dm, fuSet, "History", {}, {}, {}, 0, "called about renewal", {});
  // Setting the history adds a row. The replace that follows has nothing it could act on, so it
  // must neither throw nor add a second row.
  EXPECT_EQ(History(member), QStringList{"14012/0"});
  UpdateFieldOfCurrentMember(*dm, fuReplace, "History", {}, {}, {}, 0, "x", "y");
  EXPECT_EQ(History(member), QStringList{"14012/0"});

  ASSERT_GT(CreateCustomField(*dm, "Colour", cftText, QString()), 0);
  UpdateFieldOfCurrentMember(*dm, fuSet, "Colour", {}, {}, {}, 0, "Dark Red", {});
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "Colour"), "Dark Red");
  // Replacing works inside custom fields as well and ignores case: "red" is found in "Dark Red",
  // which becomes "Dark Blue".
  UpdateFieldOfCurrentMember(*dm, fuReplace, "Colour", {}, {}, {}, 0, "Blue", "red");
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "Colour"), "Dark Blue");
  UpdateFieldOfCurrentMember(*dm, fuCopy, "Colour", {}, {}, {}, 0, "City", {});
  EXPECT_EQ(GetMemberCustomFieldText(*dm, member, "Colour"), "Berlin");
}

TEST_F(FieldUpdateTest, TheTakeBackDateRestoresThePreviousActivity) {
  const int code = ActivityHistoryCodes().front();
  const TDateTime earlier = EncodeDateTime(QDate(2024, 2, 1), QTime(10, 0));
  const TDateTime later = EncodeDateTime(QDate(2024, 3, 1), QTime(10, 0));
  ASSERT_TRUE(MemberExists(member));
  // Two activities a month apart are recorded and the member's date and count are set to agree
  // with them, as if both had been counted.
  AddToCurrentMemberHistory(*dm, code, "a", 0, earlier, 0);
  AddToCurrentMemberHistory(*dm, code, "b", 0, later, 0);
  Edit({{"LastActivity", DateTimeToQDateTime(later)}, {"ActivityCount", 2}});
  // This date is a signal and is not stored. It takes back the latest activity, so the field
  // returns to the one of 1 February found in the history and the count goes from 2 to 1.
  SetFieldOfCurrentMember(*dm, "LastActivity", "1971-01-15", false);
  ASSERT_TRUE(MemberExists(member));
  EXPECT_EQ(dm->tblMain->FieldByName("LastActivity")->AsVariant().toDateTime(), DateTimeToQDateTime(earlier));
  EXPECT_EQ(dm->tblMain->FieldByName("ActivityCount")->AsInteger(), 1);
}

}  // namespace
}  // namespace qvt::test
