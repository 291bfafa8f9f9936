/*
 * Runs search steps on a table of 60 members and checks which of them end up in the result. A step
 * is turned into SQL that writes a marker into SearchHit, and the members holding the newest
 * marker are the result. The marker is kept in hit and passed to the next step, so the steps of
 * one test build on each other. The value splitting, the step descriptions and the list of recent
 * fields are checked on plain values.
 */
#include <QSet>

#include "memberdb/MemberFilters.h"
#include "memberdb/MemberSearch.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

// Country repeats every 4 members and city every 5, so each pair of them occurs three times among
// the 60.
constexpr int kMembers = 60;
const QStringList kCountries = {"Germany", "France", "Italy", ""};

// Member i: country kCountries[i % 4], city "Town<i % 5>", in group Even
// when i is even and in Tens when i is a multiple of 10.
class MemberSearchTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    even = AddGroup("Even");
    tens = AddGroup("Tens");
    TLORNEXTable& m = *dm->tblMain;
    for (int i = 0; i < kMembers; ++i) {
      const int id = AddMember(QStringLiteral("m%1@example.org").arg(i));
      ids << id;
      // The Edit below changes whatever record tblMain stands on, so it relies on MemberExists
      // leaving the cursor on this member.
      ASSERT_TRUE(MemberExists(id));
      m.Edit();
      m.FieldByName("Country")->SetAsString(kCountries[i % 4]);
      m.FieldByName("City")->SetAsString(QStringLiteral("Town%1").arg(i % 5));
      m.FieldByName("BounceCount")->SetAsInteger(i % 7);
      // Differs from the starting value of hit, so no member is in a result before the first step.
      m.FieldByName("SearchHit")->SetAsInteger(0);
      m.Post();
      for (const auto& [group, in] : {std::pair{even, i % 2 == 0}, std::pair{tens, i % 10 == 0}}) {
        if (!in) continue;
        dm->tblLinks->Append();
        dm->tblLinks->FieldByName("UserID")->SetAsInteger(id);
        dm->tblLinks->FieldByName("GroupID")->SetAsInteger(group);
        dm->tblLinks->Post();
      }
    }
  }

  // Runs the step and returns the positions i of the members in the result.
  QSet<int> Step(const QString& field, int kind, int op, const QString& value, int type, const QString& value2 = {}) {
    TSearchStep step;
    step.FieldName = field;
    step.Kind = kind;
    step.Evaluator = op;
    step.Value = value;
    step.Value2 = value2;
    step.SearchType = type;
    // Receives the marker this step writes, while hit still names the result of the step before.
    // Narrowing, adding and removing need both.
    int result = -1;
    const QString sql = BuildSearchStepSQL(*dm, step, hit, result);
    EXPECT_EQ(dm->ExecuteSQLQuery(sql, nullptr, 0, {}, {}, false), TSqlResult::Done) << sql.toStdString();
    // Taken over after the query has run, so the next step starts from this result.
    hit = result;
    return Result();
  }
  QSet<int> Result() {
    QSet<int> found;
    TLORNEXTable& m = *dm->tblMain;
    // Every member must be read, and the Refresh is needed because the SQL changed SearchHit
    // behind this cursor.
    m.SetFiltered(false);
    m.Refresh();
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("SearchHit")->AsInteger() == hit) found << int(ids.indexOf(m.FieldByName("Index")->AsInteger()));
    return found;
  }
  static QSet<int> Where(const std::function<bool(int)>& rule) {
    QSet<int> set;
    for (int i = 0; i < kMembers; ++i)
      if (rule(i)) set << i;
    return set;
  }

  // Place i holds the Index of member i, which lets results be compared by position, whatever IDs
  // the table gives out.
  QList<int> ids;
  int even = 0, tens = 0;
  int hit = -1;
};

TEST_F(MemberSearchTest, StepsNarrowWidenAndShrinkTheResult) {
  const auto germany = [](int i) { return i % 4 == 0; };
  const auto france = [](int i) { return i % 4 == 1; };
  EXPECT_EQ(Step("Country", 5, 0, "germany", stNewSearch), Where(germany));
  // Text is compared without regard to case. Of the 15 German members this leaves 12, 32 and 52.
  EXPECT_EQ(Step("City", 1, 2, "town2", stWithinResults), Where([&](int i) { return germany(i) && i % 5 == 2; }));
  EXPECT_EQ(Step("Country", 5, 0, "France", stAddToResults),
            Where([&](int i) { return (germany(i) && i % 5 == 2) || france(i); }));
  // Both ends of the range count. Member 52 has 3 bounces (52 % 7) and goes, while 12 with 5 and
  // 32 with 4 stay.
  EXPECT_EQ(Step("BounceCount", 2, 10, "1", stRemoveFromResults, "3"),
            Where([&](int i) { return ((germany(i) && i % 5 == 2) || france(i)) && !(i % 7 >= 1 && i % 7 <= 3); }));
  // No value finds the members without one; "is not" counts them in.
  EXPECT_EQ(Step("Country", 5, 0, "", stNewSearch), Where([](int i) { return i % 4 == 3; }));
  // Every address contains "example", so the result is the whole table again. Otherwise the next
  // step could not show that members without a country count as "not France".
  EXPECT_EQ(Step("Email", 1, 2, "example", stNewSearch), Where([](int) { return true; }));
  EXPECT_EQ(Step("Country", 5, 1, "France", stWithinResults), Where([&](int i) { return !france(i); }));
}

TEST_F(MemberSearchTest, RemovedMembersComeBackOnlyWhenAddedAgain) {
  const QSet<int> all = Step("Email", 1, 2, "example", stNewSearch);
  const QSet<int> italy = Where([](int i) { return i % 4 == 2; });
  EXPECT_EQ(Step("Country", 5, 0, "Italy", stRemoveFromResults), all - italy);
  EXPECT_EQ(Step("Country", 5, 0, "Italy", stAddToResults), all);
  EXPECT_EQ(Step("Country", 5, 0, "Italy", stRemoveFromResults), all - italy);
  // Many later searches that no Italian member meets never show one.
  for (int n = 0; n < 150; ++n) {
    // A removed member still has some value in SearchHit. If one of the many later markers ever
    // equalled it, that member would turn up in a search it does not meet.
    const QSet<int> found = Step("Country", 5, 0, "Germany", stNewSearch);
    ASSERT_TRUE((found & italy).isEmpty()) << "after " << n << " searches";
  }
}

TEST_F(MemberSearchTest, ANewMarkerLiesAboveEveryMarkerInTheTable) {
  // Another copy of the program marked member 3 with a marker of its own.
  ASSERT_TRUE(MemberExists(ids[3]));
  dm->tblMain->Edit();
  dm->tblMain->FieldByName("SearchHit")->SetAsInteger(5000000);
  dm->tblMain->Post();
  // The running value lies far below the 5000000 in the table. A marker counted on from 10 could
  // one day reach it and pull member 3 into a foreign result.
  CurrentSearchFilterValue() = 10;
  EXPECT_EQ(Step("Country", 5, 0, "Germany", stNewSearch), Where([](int i) { return i % 4 == 0; }));
  EXPECT_GT(hit, 5000000);
}

TEST_F(MemberSearchTest, GroupConditionsIncludeOrExcludeTheirMembers) {
  EXPECT_EQ(Step("Group", 9, 0, "Even", stNewSearch), Where([](int i) { return i % 2 == 0; }));
  EXPECT_EQ(Step("Group", 9, 1, "Tens", stWithinResults), Where([](int i) { return i % 2 == 0 && i % 10 != 0; }));
  // Operator 3 excludes by a part of the group name: "Ten" is enough to leave out the members of
  // Tens.
  EXPECT_EQ(Step("Group", 9, 3, "Ten", stNewSearch), Where([](int i) { return i % 10 != 0; }));
  EXPECT_EQ(Step("Group", 9, 3, "Eve", stWithinResults), Where([](int i) { return i % 2 == 1; }));
  // The step before left the 30 odd members. Adding Tens brings in 0, 10, 20, 30, 40 and 50, and
  // nobody already found is lost.
  EXPECT_EQ(Step("Group", 9, 0, "Tens", stAddToResults), Where([](int i) { return i % 2 == 1 || i % 10 == 0; }));
}

TEST_F(MemberSearchTest, ValuesSplitAtCommasOutsideQuotes) {
  // Values are trimmed and empty ones dropped, and a comma inside quotes belongs to the value.
  EXPECT_EQ(ExpandSearchValues("City", " a , \"b, c\",,d "), (QStringList{"a", "b, c", "d"}));
  // Sex is stored as a letter, so the words are translated. An unknown word stays in the list as
  // an empty value instead of vanishing.
  EXPECT_EQ(ExpandSearchValues("Sex", "female,Male,x"), (QStringList{"F", "M", ""}));
}

TEST(MemberSearchDescription, DescribesTheStepAsTheListShowsIt) {
  // The search type gives the prefix AND, OR or AND NOT, and a new search has none. The same
  // operator reads differently by kind: 4 is "before" for a date and "less than" for a number.
  // Birthdays are month times 100 plus day, so 301 is Mar 1. A leading "!" in the caption is
  // dropped.
  struct Case {
    const char* caption;
    int kind, op;
    QString value, value2;
    int type;
    QString expected;
  };
  // A long text value is cut: the 12 characters of 'Company is "' and 56 of the value remain, then
  // "...". A long list of countries is replaced as a whole by "within selection".
  const QString company70 = QString(70, u'x');
  const QString countries70 = QStringLiteral("Germany,France,Italy,Spain,Portugal,Austria,Belgium,Netherlands");
  const QList<Case> cases = {
      {"Country", 5, 0, "France,Italy", {}, stNewSearch, "Country is France, Italy"},
      {"Company", 1, 0, "ACME", {}, stWithinResults, "AND Company is \"ACME\""},
      {"Company", 1, 8, "", {}, stAddToResults, "OR Company has a value"},
      {"Last Bounce", 3, 4, "2024-01-01", {}, stRemoveFromResults, "AND NOT Last Bounce before 2024-01-01"},
      {"Bounce Count", 2, 4, "3", {}, stNewSearch, "Bounce Count less than 3"},
      {"!Common Fields", 1, 2, "berlin", {}, stNewSearch, "Common Fields contains \"berlin\""},
      {"Birthday", 14, 10, "301", "331", stNewSearch, "Birthday between Mar 1 and Mar 31"},
      {"Company", 1, 0, company70, {}, stNewSearch, "Company is \"" + company70.left(56) + "..."},
      {"Country", 5, 0, countries70, {}, stNewSearch, "Country is within selection"},
  };
  for (const Case& c : cases) {
    TSearchStep step;
    step.Kind = c.kind;
    step.Evaluator = c.op;
    step.Value = c.value;
    step.Value2 = c.value2;
    EXPECT_EQ(SearchStepLine(DescribeSearchStep(c.caption, step), c.type), c.expected);
  }
}

TEST(MemberSearchRecentFields, KeepsSixMostRecentFirstAboveTheHeadings) {
  QStringList items = {"!Common Fields", "Email", "City", "", "!Address Fields", "City", "Country"};
  // Seven fields are added to a list that holds six, so Email, the oldest, drops out. The newest
  // stands first.
  for (const char* field : {"Email", "City", "Country", "A", "B", "C", "D"}) AddRecentSearchField(items, field);
  EXPECT_EQ(RecentSearchFieldsOf(items), (QStringList{"D", "C", "B", "A", "Country", "City"}));
  // A field already in the list moves to the front. It is not entered twice, and no other field is
  // pushed out.
  AddRecentSearchField(items, "B");
  EXPECT_EQ(RecentSearchFieldsOf(items), (QStringList{"B", "D", "C", "A", "Country", "City"}));
  // The fields under the headings stay where they were.
  EXPECT_EQ(items.mid(8), (QStringList{"!Common Fields", "Email", "City", "", "!Address Fields", "City", "Country"}));
  // Fields under a heading are not recent ones, so a list without a recent block gives nothing.
  EXPECT_EQ(RecentSearchFieldsOf({"!Common Fields", "Email"}), QStringList{});
}

}  // namespace
}  // namespace qvt::test
