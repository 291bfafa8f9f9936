/*
 * Checks the plain functions behind the member grid with fixed values and without a window or
 * database: the status of a member, cell texts, the fields a header click sorts by, filter texts
 * and the set of custom-field columns. Tables of cases feed one function each, and the failing
 * case is named in the output. Dates are built from one fixed noon, so the month limits give the
 * same result on whatever day the tests run.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "foundation/DateRoutines.h"
#include "mainwindow/MemberGridRules.h"
#include "mainwindow/SettingsRecords.h"

namespace {

// The present for the status rules, handed to MemberStatus so that age limits do not move with the
// real clock.
TDateTime Now() { return QDateTimeToDateTime(QDateTime(QDate(2026, 6, 15), QTime(12, 0))); }

// Whole months are taken off first, then days: MonthsAgo(5, 1) is noon on 14 January 2026, one day
// past the five-month limit.
TDateTime MonthsAgo(int Months, int Days = 0) {
  return QDateTimeToDateTime(QDateTime(QDate(2026, 6, 15).addMonths(-Months).addDays(-Days), QTime(12, 0)));
}

// Vacation wins over more than 5 bounces, and these, long inactivity and nothing sent yet all win
// over the grading by a count. The criterion picks that count: from 10 it gives Star, from 25
// DoubleStar, from 50 SuperStar and below 10 Member. So 60 sent with activity five months and a
// day ago is Inactive, not SuperStar.
TEST(MemberGridRulesTest, MemberStatusByTheFirstRuleThatApplies) {
  struct TCase {
    const char* Name;
    TMemberStatusValues Values;
    int Criterion;
    TMemberStatus Expected;
  } cases[] = {
      {"vacation beats 10 bounces", {.Vacation = true, .BounceCount = 10, .AdminSentCount = 60}, 0,
       TMemberStatus::Vacation},
      {"5 bounces are graded normally", {.BounceCount = 5, .AdminSentCount = 10}, 0, TMemberStatus::Star},
      {"6 bounces", {.BounceCount = 6, .AdminSentCount = 60}, 0, TMemberStatus::FrequentlyUndeliverable},
      {"inactive after five months", {.LastActivity = MonthsAgo(5, 1), .AdminSentCount = 60}, 0,
       TMemberStatus::Inactive},
      {"active within five months", {.LastActivity = MonthsAgo(4), .AdminSentCount = 60}, 0,
       TMemberStatus::SuperStar},
      {"no activity date is never inactive", {.LastActivity = 0, .AdminSentCount = 9}, 0, TMemberStatus::Member},
      {"nothing sent yet, recent activity", {.LastActivity = MonthsAgo(0, 2), .AdminSentCount = 0, .UserSentCount = 90},
       1, TMemberStatus::NewMember},
      {"9 sent", {.AdminSentCount = 9}, 0, TMemberStatus::Member},
      {"10 sent", {.AdminSentCount = 10}, 0, TMemberStatus::Star},
      {"25 sent", {.AdminSentCount = 25}, 0, TMemberStatus::DoubleStar},
      {"50 sent", {.AdminSentCount = 50}, 0, TMemberStatus::SuperStar},
      {"criterion 1: sent by the member", {.AdminSentCount = 1, .UserSentCount = 25}, 1, TMemberStatus::DoubleStar},
      {"criterion 2: 10 whole months", {.AdminSentCount = 1, .RecordDate = MonthsAgo(10)}, 2, TMemberStatus::Star},
      {"criterion 2: a day short of 10 months", {.AdminSentCount = 1, .RecordDate = MonthsAgo(10) + 1}, 2,
       TMemberStatus::Member},
      {"criterion 2: no join date counts as now", {.AdminSentCount = 1, .RecordDate = 0}, 2, TMemberStatus::Member},
      {"criterion 3: activity", {.AdminSentCount = 1, .ActivityCount = 50}, 3, TMemberStatus::SuperStar},
      {"criterion 4: responses (ClickCount)", {.AdminSentCount = 1, .ResponseCount = 12}, 4, TMemberStatus::Star},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Fresh settings for each case keep one criterion from reaching the next case.
    TDisplaySettings settings;
    settings.StarStatusCriteria = c.Criterion;
    EXPECT_EQ(MemberStatus(c.Values, settings, Now()), c.Expected);
  }
  EXPECT_EQ(MemberStatusText(TMemberStatus::Vacation), "Vacation (Sending Disabled)");
  EXPECT_EQ(MemberStatusText(TMemberStatus::FrequentlyUndeliverable), "Frequently Undeliverable");
  EXPECT_EQ(MemberStatusText(TMemberStatus::Inactive), "Inactive Member");
  EXPECT_EQ(MemberStatusText(TMemberStatus::NewMember), "New Member");
  EXPECT_EQ(MemberStatusText(TMemberStatus::SuperStar), "Super Star Member");
  EXPECT_EQ(MemberStatusText(TMemberStatus::DoubleStar), "Double Star Member");
  EXPECT_EQ(MemberStatusText(TMemberStatus::Star), "Star Member");
  EXPECT_EQ(MemberStatusText(TMemberStatus::Member), "Member");
}

TEST(MemberGridRulesTest, CellTexts) {
  EXPECT_EQ(MemberIDText("15001"), "UID15001");
  EXPECT_EQ(MemberIDText(""), "");

  int asked = 0;
  auto none = [&] {
    ++asked;
    return QString();
  };
  // Makes a lookup that returns a fixed text; the captured pointer stays valid because the texts
  // are string literals.
  auto name = [](const char* Text) { return [Text] { return QString::fromLatin1(Text); }; };
  struct TCase {
    const char* Stored;
    std::function<QString()> Last, First;
    const char* Expected;
  } cases[] = {
      {"1", none, none, "1 Group"},       {"1", name("News"), none, "News"}, {"1", none, name("Sales"), "Sales"},
      {"0", none, none, "Unknown"},       {"-2", none, none, "Unknown"},     {"x", none, none, "Unknown"},
      {"3", none, none, "3 Groups"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stored);
    EXPECT_EQ(GroupMembershipText(c.Stored, c.Last, c.First), c.Expected);
  }
  // The rows with a stored 1 have already called the counting lookup, so the counter restarts
  // before a count of 3 is tried.
  asked = 0;
  GroupMembershipText("3", none, none);
  EXPECT_EQ(asked, 0) << "names are looked up only for a count of 1";

  EXPECT_EQ(LastGroupJoinedText(""), "Unknown");
  EXPECT_EQ(LastGroupJoinedText("News"), "News");
  EXPECT_EQ(SexText("M"), "Male");
  EXPECT_EQ(SexText("F"), "Female");
  EXPECT_EQ(SexText("m"), "");
  EXPECT_EQ(SexText("X"), "");
  // Starts true so that the first check proves ValidatedText clears the flag rather than leaving
  // it alone.
  bool failed = true;
  EXPECT_EQ(ValidatedText("true", failed), "Passed");
  EXPECT_FALSE(failed);
  EXPECT_EQ(ValidatedText("FALSE", failed), "Failed");
  EXPECT_TRUE(failed);
  // An unknown text comes back unchanged and clears the flag, even straight after a failure.
  EXPECT_EQ(ValidatedText("maybe", failed), "maybe");
  EXPECT_FALSE(failed);
  // Each line is trimmed and empty lines are dropped before joining, so the blank second line
  // leaves no double comma.
  EXPECT_EQ(AddressText("  1 High St \r\n\r\n Flat 2\nTown "), "1 High St, Flat 2, Town");
}

// Three outcomes must stay apart: a field name to sort by, an empty name, which is still a valid
// sort, and nullopt, which means the column cannot sort. FirstName and Mobile have no index of
// their own here and are sorted through FullName and MobileRaw.
TEST(MemberGridRulesTest, HeaderSortsThroughAnIndexOnTheColumnsField) {
  const QStringList indexes = {"Index", "Email", "FullName", "MobileRaw", "Company"};
  EXPECT_EQ(MemberSortIndexFields("dxgMainEmail", "Email", indexes), QString("Email"));
  // The index is found whatever the letter case, and the name comes back in the caller's spelling.
  EXPECT_EQ(MemberSortIndexFields("dxgMainCompany", "company", indexes), QString("company"));
  EXPECT_EQ(MemberSortIndexFields("dxgMainPhone", "Phone", indexes), std::nullopt);
  EXPECT_EQ(MemberSortIndexFields("dxgMainFirstName", "FirstName", indexes), QString("FullName"));
  EXPECT_EQ(MemberSortIndexFields("dxgMainMobile", "Mobile", indexes), QString("MobileRaw"));
  EXPECT_EQ(MemberSortIndexFields("dxgMainRecordDate", "RecordDate", indexes), QString());
  EXPECT_EQ(MemberSortIndexFields("dxgGlyph", "", indexes), std::nullopt);
}

TEST(MemberGridRulesTest, FilterTextsQuoteTheBoxAndFollowTheGroupChoice) {
  EXPECT_EQ(AllMembersFilterText("abc"), QString("TEXTSEARCH('abc*' IN \"Email\")"));
  EXPECT_EQ(AllMembersFilterText("o'neil"), QString("TEXTSEARCH('o''neil*' IN \"Email\")"));
  // The doubled quote keeps the rest of the box text inside the string literal, so it is searched
  // for and not read as part of the condition.
  EXPECT_EQ(AllMembersFilterText("a') OR (1=1"), QString("TEXTSEARCH('a'') OR (1=1*' IN \"Email\")"));
  EXPECT_EQ(AllMembersFilterText("a\nb"), std::nullopt);
  EXPECT_EQ(AllMembersFilterText(QString("a") + QChar(0)), std::nullopt);

  // Hiding uses the opposite operator of showing for the same choice of groups. The mark 77 is
  // used only when particular groups are listed; "ALL GROUPS" and an empty list compare with a
  // fixed number instead.
  struct TCase {
    const char* IDs;
    bool Show;
    const char* Expected;
  } cases[] = {
      {"ALL GROUPS", true, "\"GroupHit\"<>-12345"}, {"", true, "\"GroupHit\"=-12345"},
      {"2,5", true, "\"GroupHit\"=77"},             {"ALL GROUPS", false, "\"GroupHit\"=-12345"},
      {"", false, "\"GroupHit\"<>-12345"},          {"2,5", false, "\"GroupHit\"<>77"},
  };
  for (const TCase& c : cases) EXPECT_EQ(GroupFilterText(c.IDs, 77, c.Show), c.Expected) << c.IDs << c.Show;
}

TEST(MemberGridRulesTest, ASeventhCustomFieldColumnDropsTheFirstOneAdded) {
  TCustomFieldColumns columns;
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) columns.Show(name);
  columns.Show("B");  // shown already: no change
  EXPECT_EQ(columns.Shown(), (QStringList{"A", "B", "C", "D", "E", "F"}));
  columns.Show("G");
  EXPECT_EQ(columns.Shown(), (QStringList{"B", "C", "D", "E", "F", "G"}));
  EXPECT_FALSE(columns.IsShown("A"));
  // A name no longer among the custom fields hides its column.
  EXPECT_EQ(columns.ColumnCaptions({"B", "C", "E", "F", "G"}), (QStringList{"B", "C", "", "E", "F", "G"}));
  // Hide tells whether the column was shown, so the second call returns false.
  EXPECT_TRUE(columns.Hide("C"));
  EXPECT_FALSE(columns.Hide("C"));
  // Unlike a name that is no longer known, a hidden field leaves no gap: D moves up to the second
  // place and the empty caption goes to the end, which keeps the list at six.
  EXPECT_EQ(columns.ColumnCaptions({"B", "D", "E", "F", "G"}), (QStringList{"B", "D", "E", "F", "G", ""}));
}

TEST(MemberGridRulesTest, TheColumnSelectorOffersCustomFieldColumnsThatShowAField) {
  EXPECT_TRUE(CustomFieldColumnOffered("Shoe size", "Custom Fields"));
  EXPECT_FALSE(CustomFieldColumnOffered("", "Custom Fields"));
  EXPECT_FALSE(CustomFieldColumnOffered("Custom Fields", "Custom Fields"));
}

}  // namespace
