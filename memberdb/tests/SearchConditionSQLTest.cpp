/*
 * Turns search conditions into SQL statements, runs them on five members and compares who was
 * marked. Search builds a statement from field, kind, operator and values, and Marked runs it and
 * collects the members whose SearchHit equals the marker. SearchHit holds one number per member,
 * so a later search overwrites earlier marks, and searches within a test use different markers to
 * keep their results apart. The restriction test relies on marks left by a previous search.
 * Conditions that can't be built are expected to throw EError.
 */
#include <QDate>

#include <map>

#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "memberdb/CustomFields.h"
#include "memberdb/SearchConditionSQL.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

// A row of the members these tests search: the fields they set, by name.
using TRow = std::map<QString, QVariant>;

// Fills the main table with five members and offers Search and Marked to the tests. Adding or
// changing a member changes the expected lists of many cases.
class SearchConditionSQLTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    // Fields left out stay unset on purpose: carl has no Company, dora no City, bob no LastBounce,
    // and eve has little beyond an address. The negative and "less than" cases depend on these
    // gaps. carl's address has "com" inside a domain that ends in "de".
    const QList<TRow> rows = {
        {{"Email", "anna@shop.de"}, {"TLD", "de"}, {"Country", "Germany"}, {"City", "Berlin"},
         {"Company", "ACME Ltd"}, {"BounceCount", 3}, {"LastBounce", QDate(2024, 3, 10)},
         {"NewUser", true}, {"Mobile", "+49 (170) 123-4567"}, {"MobileRaw", "491701234567"},
         {"RecordDate", QDateTime(QDate(2024, 5, 1), QTime(14, 30))}, {"BirthMonthDay", 315}},
        {{"Email", "bob@corp.com"}, {"TLD", "com"}, {"Country", "United States"}, {"City", "Boston"},
         {"Company", "O'Brien & Sons"}, {"BounceCount", 0}, {"NewUser", false},
         {"RecordDate", QDateTime(QDate(2024, 5, 2), QTime(9, 0))}, {"BirthMonthDay", 1224}},
        {{"Email", "carl@mail.com.de"}, {"TLD", "de"}, {"Country", "Germany"}, {"City", "Munich"},
         {"BounceCount", 7}, {"LastBounce", QDate(2023, 1, 5)}, {"NewUser", false}},
        {{"Email", "dora@site.net"}, {"TLD", "net"}, {"Country", "France"}, {"Company", "Dora Design"},
         {"BounceCount", 1}, {"NewUser", true}, {"RecordDate", QDateTime(QDate(2023, 12, 31), QTime(23, 0))}},
        {{"Email", "eve@berlin.org"}, {"TLD", "org"}, {"FullName", "Eve Berlin"}, {"BounceCount", 2}},
    };
    TLORNEXTable& m = *dm->tblMain;
    for (const TRow& row : rows) {
      m.Append();
      m.FieldByName("GroupMembership")->SetAsInteger(0);
      // Every member starts at 0, a value no test uses as marker, so a hit can only come from a
      // statement.
      m.FieldByName("SearchHit")->SetAsInteger(0);
      for (const auto& [field, value] : row) m.FieldByName(field)->SetAsVariant(value);
      m.Post();
      names[m.FieldByName("Index")->AsInteger()] = row.at("Email").toString().section(u'@', 0, 0);
    }
  }

  // The members the statement marks with the marker, by the name before "@".
  QStringList Marked(const QString& sql, int marker) {
    EXPECT_EQ(dm->ExecuteSQLQuery(sql, nullptr, 0, QString(), QString(), false), TSqlResult::Done) << sql.toStdString();
    QStringList result;
    TLORNEXTable& m = *dm->tblMain;
    // The statement changes rows without going through this table's cursor. Without a filter and
    // after a refresh, the loop sees every member with its new mark.
    m.SetFiltered(false);
    m.Refresh();
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("SearchHit")->AsInteger() == marker) result << names[m.FieldByName("Index")->AsInteger()];
    // Sorting makes the result independent of the table order, so expected lists must be written
    // alphabetically.
    result.sort();
    return result;
  }
  // A restrict value of -1 means no restriction; another value limits the search to members who
  // already carry that mark.
  QStringList Search(const QString& field, int kind, int op, const QStringList& values, const QString& value2 = {},
                     int marker = 50, int restrict = -1) {
    return Marked(BuildSearchUpdateSQL(*dm, field, kind, op, values, value2, marker, restrict, QString()), marker);
  }

  std::map<int, QString> names;
};

TEST_F(SearchConditionSQLTest, EachOperatorOnTextMarksTheMatchingMembers) {
  struct Case {
    const char* field;
    int op;
    QStringList values;
    QString value2;
    QStringList expected;
  };
  // Operators by number, as the cases show: 0 equals one of the values, 1 equals none, 2 contains,
  // 3 doesn't contain, 4 less, 6 greater, 8 has a value, 9 is empty, 10 between, 11 not between.
  // An empty text counts as less than any bound, so dora and eve, who have no City, are below
  // "BOS", while "BOSTON" is above it. The quotes in O'Brien must reach the statement doubled or
  // otherwise escaped, or it would not run.
  const QList<Case> cases = {
      {"Country", 0, {"germany"}, {}, {"anna", "carl"}},
      {"Country", 0, {"Germany", "France"}, {}, {"anna", "carl", "dora"}},
      {"Country", 1, {"Germany", "France"}, {}, {"bob", "eve"}},
      {"City", 2, {"b"}, {}, {"anna", "bob"}},
      {"City", 3, {"b"}, {}, {"carl", "dora", "eve"}},
      {"City", 4, {"BOS"}, {}, {"anna", "dora", "eve"}},
      {"City", 6, {"Berlin"}, {}, {"bob", "carl"}},
      {"Company", 8, {}, {}, {"anna", "bob", "dora"}},
      {"Company", 9, {}, {}, {"carl", "eve"}},
      // Containment of nothing means no value; exclusion of nothing means a value.
      {"Company", 2, {""}, {}, {"carl", "eve"}},
      {"Company", 3, {}, {}, {"anna", "bob", "dora"}},
      // Ranges compare the upper-cased field with the upper-cased bounds.
      {"City", 10, {"berlin"}, "boston", {"anna", "bob"}},
      {"City", 11, {"berlin"}, "boston", {"carl", "dora", "eve"}},
      {"Company", 0, {"o'brien & sons"}, {}, {"bob"}},
      {"Company", 2, {"'"}, {}, {"bob"}},
  };
  // Raised before each search, so the first case marks with 101 and no case counts the marks of an
  // earlier one.
  int marker = 100;
  for (const Case& c : cases)
    EXPECT_EQ(Search(c.field, 1, c.op, c.values, c.value2, ++marker), c.expected)
        << c.field << " op " << c.op << " " << c.values.join(',').toStdString();
}

TEST_F(SearchConditionSQLTest, NumbersDatesAndYesNoCompareAsTheyAre) {
  struct Case {
    const char* field;
    int kind, op;
    QString value, value2;
    QStringList expected;
  };
  // Unset values differ by kind: eve has no NewUser and counts as not True, but carl and eve have
  // no RecordDate and are missing from "not on this day". The end of a day range is excluded: from
  // 2024-05-01 to 2024-05-02 finds anna at 14:30 on the first, not bob at 9:00 on the second.
  const QList<Case> cases = {
      {"BounceCount", 2, 0, "3", {}, {"anna"}},
      {"BounceCount", 2, 1, "0", {}, {"anna", "carl", "dora", "eve"}},
      {"BounceCount", 2, 4, "2", {}, {"bob", "dora"}},
      {"BounceCount", 2, 7, "3", {}, {"anna", "carl"}},
      {"BounceCount", 2, 10, "1", "3", {"anna", "dora", "eve"}},
      {"BounceCount", 2, 11, "1", "3", {"bob", "carl"}},
      {"NewUser", 4, 0, "True", {}, {"anna", "dora"}},
      {"NewUser", 4, 1, "True", {}, {"bob", "carl", "eve"}},
      {"BirthMonthDay", 14, 10, "301", "331", {"anna"}},
      // Dates: "less than" and "not between" never count an empty date as early.
      {"LastBounce", 3, 4, "2024-01-01", {}, {"carl"}},
      {"LastBounce", 3, 5, "2024-03-10", {}, {"anna", "carl"}},
      {"LastBounce", 3, 11, "2023-06-01", "2023-12-31", {"anna", "carl"}},
      {"LastBounce", 3, 6, "2023-06-01", {}, {"anna"}},
      // A day given as a range covers the date-times of that day.
      {"RecordDate", 3, 0, "2024-05-01", "2024-05-02", {"anna"}},
      {"RecordDate", 3, 1, "2024-05-01", "2024-05-02", {"bob", "dora"}},
  };
  int marker = 200;
  for (const Case& c : cases)
    EXPECT_EQ(Search(c.field, c.kind, c.op, {c.value}, c.value2, ++marker), c.expected)
        << c.field << " op " << c.op << " " << c.value.toStdString();
}

TEST_F(SearchConditionSQLTest, CategoriesExcludeOnEveryFieldAndLookOnAny) {
  // One matching field is enough: anna has Berlin as City, eve has it in her name and address.
  EXPECT_EQ(Search("Common Fields", 1, 2, {"berlin"}), (QStringList{"anna", "eve"}));
  // Excluding requires that none of the fields contains the text, which gives exactly the members
  // the search above left out.
  EXPECT_EQ(Search("Common Fields", 1, 3, {"berlin"}, {}, 51), (QStringList{"bob", "carl", "dora"}));
  // Values and fields combine freely: carl matches by City, dora by Country.
  EXPECT_EQ(Search("Address Fields", 1, 0, {"France", "Munich"}, {}, 52), (QStringList{"carl", "dora"}));
}

TEST_F(SearchConditionSQLTest, CountryCodesMatchWithinTheDomainAndGenericNamesExactly) {
  EXPECT_EQ(Search("TLD", 6, 0, {"DE"}), (QStringList{"anna", "carl"}));
  // A generic name is compared with the whole field, so "com" matches neither bob's address nor
  // the middle of carl's.
  EXPECT_EQ(Search("Email", 6, 0, {"com"}, {}, 51), QStringList{});
  EXPECT_EQ(Search("TLD", 6, 0, {"com"}, {}, 52), QStringList{"bob"});
  // A country code is found at the end of the domain: "shop.de" and "mail.com.de" both match.
  EXPECT_EQ(Search("Email", 6, 0, {"de"}, {}, 53), (QStringList{"anna", "carl"}));
  EXPECT_EQ(Search("Email", 6, 1, {"de"}, {}, 54), (QStringList{"bob", "dora", "eve"}));
}

TEST_F(SearchConditionSQLTest, MobileNumbersCompareByDigitsOnly) {
  // Both sides are reduced to digits: "+49 170 123 45-67" becomes 491701234567, the same as anna's
  // number written with brackets.
  EXPECT_EQ(Search("Mobile", 1, 0, {"+49 170 123 45-67"}), QStringList{"anna"});
  // 1701234 is part of 491701234567, so containment works across the places where the punctuation
  // differs.
  EXPECT_EQ(Search("Mobile", 1, 2, {"(170) 1234"}, {}, 51), QStringList{"anna"});
}

TEST_F(SearchConditionSQLTest, TheRestrictionHoldsForOrJoinedConditions) {
  // Only anna and bob carry 7; carl's early date and dora's country lie outside it.
  ASSERT_EQ(Search("Email", 1, 2, {"anna", "bob"}, {}, 7), (QStringList{"anna", "bob"}));
  // "Not between" joins two comparisons by OR. The restriction must apply to both, or carl's date
  // of 2023 would bring him in without the mark.
  EXPECT_EQ(Search("LastBounce", 3, 11, {"2024-01-01"}, "2024-12-31", 9, 7), QStringList{});
  EXPECT_EQ(Search("Country", 1, 0, {"Germany", "France"}, {}, 10, 7), QStringList{"anna"});
  // anna's mark is 10 since the search above, so bob is the only one left with 7; BOSTON lies
  // above BERN and he matches.
  EXPECT_EQ(Search("City", 1, 11, {"Berlin"}, "Bern", 11, 7), QStringList{"bob"});
}

TEST_F(SearchConditionSQLTest, CustomFieldValuesAreSearchedByField) {
  const int colour = CreateCustomField(*dm, "Colour", cftText, QString());
  const int size = CreateCustomField(*dm, "Size", cftText, QString());
  TLORNEXTable& values = *dm->tblAssignedCustomFields;
  // Finds the member's Index by short name and stores it as UserID. A name that isn't in the map
  // adds nothing.
  const auto Assign = [&](const QString& who, int field, const QString& value) {
    for (const auto& [id, name] : names)
      if (name == who) {
        values.Append();
        values.FieldByName("UserID")->SetAsInteger(id);
        values.FieldByName("FieldID")->SetAsInteger(field);
        values.FieldByName("ValueStr")->SetAsString(value);
        values.Post();
      }
  };
  Assign("anna", colour, "Red");
  Assign("bob", size, "Red");
  Assign("carl", colour, "Blue");
  // Kind 11 looks only in the field named by the last argument, so bob's "Red" in Size doesn't
  // count. Kind 10 looks in every custom field and finds both.
  EXPECT_EQ(Marked(BuildSearchUpdateSQL(*dm, "CustomFields", 11, 0, {"red"}, {}, 60, -1, "Colour"), 60),
            QStringList{"anna"});
  EXPECT_EQ(Marked(BuildSearchUpdateSQL(*dm, "CustomFields", 10, 0, {"red"}, {}, 61, -1, QString()), 61),
            (QStringList{"anna", "bob"}));
  // A custom field that doesn't exist is an error, not a search without hits.
  EXPECT_THROW(BuildSearchUpdateSQL(*dm, "CustomFields", 11, 0, {"red"}, {}, 62, -1, "Shape"), EError);
}

TEST_F(SearchConditionSQLTest, ValuesThatDoNotParseAndUnknownFieldsAreRefused) {
  struct Case {
    const char* field;
    int kind, op;
    QString value;
  };
  // A number or date has to parse as a whole, so text after a valid start is refused, as is an
  // empty number. Containment is refused for numbers, and a field name must be one the builder
  // knows.
  const QList<Case> cases = {
      {"BounceCount", 2, 0, "3 OR 1=1"}, {"BounceCount", 2, 0, ""},      {"LastBounce", 3, 4, "2024-01-01' OR 'a'='a"},
      {"LastBounce", 3, 0, "soon"},       {"NewUser", 4, 0, "maybe"},     {"BounceCount", 2, 2, "3"},
      {"Nonexistent", 1, 0, "x"},         {"Country\" OR \"A", 1, 0, "x"}, {"Group", 9, 0, "1"},
  };
  for (const Case& c : cases)
    EXPECT_THROW(BuildSearchUpdateSQL(*dm, c.field, c.kind, c.op, {c.value}, {}, 70, -1, QString()), EError)
        << c.field << " " << c.value.toStdString();
  // 12 is not an operator, and the condition builder itself rejects it.
  EXPECT_THROW(BuildFieldCondition("\"City\"", 12, "x", {}, true, false), EError);
}

}  // namespace
}  // namespace qvt::test
