/*
 * Checks how the values of one member field are counted into chart bars, pie slices and legend
 * texts. The MemberDetailRules tests call the rule functions without a database. The fixture tests
 * go through Analyse, which works out the kind of the field, fills the query and has
 * BuildMemberDetail count the members of the shared statistics tables. The results are then
 * compared as totals or as label lists, so the order of the bars counts too.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <numeric>

#include "memberdb/MemberDetail.h"
#include "memberdb/StatsChartData.h"
#include "memberdb/tests/StatisticsListDatabaseFixture.h"

namespace qvt::test {
namespace {

const TDateTime kNow = kStatisticsListNow;
// These are positions in MemberDetailTypeEntries: entry 6 is the bar graph because entry 5 is a
// blank line between the pie and bar groups.
enum { kPie = 0, kPieTop10 = 1, kPieTop20 = 2, kBar = 6 };

class MemberDetailTest : public StatisticsListTest {
protected:
  // Total must be the size of the group when GroupID is set, since the members not covered by the
  // items are worked out from it.
  TMemberDetailResult Analyse(const QString& Field, int Type, int Scale = 2, int GroupID = -1, int Total = 1000) {
    TMemberDetailQuery q;
    q.FieldName = Field;
    q.Kind = MemberDetailFieldKind(*db, Field);
    // The kind has to be known first, because a custom field is found by its ID and other fields
    // carry -1.
    q.CustomFieldID = q.Kind == mdkCustom ? GetCustomFieldID(*db, Field, false, false, false) : -1;
    q.Type = MemberDetailType(Type);
    q.TimeScale = Scale;
    q.GroupID = GroupID;
    TMemberDetailResult r = BuildMemberDetail(*db, q, Field, Total);
    EXPECT_EQ(r.Error, "") << Field.toStdString();
    // The legend has a heading in front of the bars, so 21 bars need 22 texts.
    EXPECT_EQ(r.Legend.size(), qsizetype(r.Bars.size()) + 1);
    return r;
  }
  static int Sum(const TMemberDetailResult& R) {
    return std::accumulate(R.Bars.begin(), R.Bars.end(), 0, [](int s, const TMemberDetailItem& i) { return s + i.Value; });
  }
  static QStringList Labels(const TMemberDetailResult& R) {
    QStringList labels;
    for (const TMemberDetailItem& i : R.Bars) labels << i.Label;
    return labels;
  }
};

TEST(MemberDetailRules, DisplayTypes) {
  const QStringList entries = MemberDetailTypeEntries();
  ASSERT_EQ(entries.size(), 11);
  EXPECT_EQ(entries[0], "Pie Chart");
  EXPECT_EQ(entries[5], "");
  EXPECT_EQ(entries[6], "Bar Graph");
  EXPECT_EQ(entries[8], "  Top 20 Items");
  // The blank entry 5 and index 11, one past the last entry, must both give no chart and no
  // values.
  const std::vector<std::tuple<int, int, TMemberDetailChart>> cases = {
      {0, 100, mdcPie}, {1, 10, mdcPie}, {4, 100, mdcPie}, {5, 0, mdcNone}, {6, 100, mdcBar}, {9, 50, mdcBar}, {11, 0, mdcNone}};
  for (const auto& [index, values, chart] : cases) {
    EXPECT_EQ(MemberDetailType(index).Values, values) << index;
    EXPECT_EQ(MemberDetailType(index).Chart, chart) << index;
  }
}

TEST(MemberDetailRules, DatePartTexts) {
  // Scale 1 counts weeks of seven days from Jan 1: 9 is 63 days on, Mar 5 in a year of 365 days.
  // Week 53 would pass the year's end and stays at Dec 31. A negative value is shown as the
  // number, and weekdays 0 and 7 are both Sunday.
  const std::vector<std::tuple<int, int, QString>> cases = {
      {1, 0, "Jan 1"},   {1, 5, "Feb 5"},     {1, 8, "Feb 26"},    {1, 9, "Mar 5"},
      {1, 52, "Dec 31"}, {1, 53, "Dec 31"},   {1, -1, "-1"},       {0, 1, "Monday"},
      {0, 2, "Tuesday"}, {0, 3, "Wednesday"}, {0, 4, "Thursday"},  {0, 5, "Friday"},
      {0, 6, "Saturday"}, {0, 7, "Sunday"},   {0, 0, "Sunday"},    {2, 1, "January"},
      {2, 12, "December"}, {3, 2025, "2025"}, {4, 2026, "2026"},
  };
  for (const auto& [scale, value, text] : cases)
    EXPECT_EQ(MemberDetailDatePartText(scale, value), text) << scale << " " << value;
}

TEST(MemberDetailRules, LegendTextsRoundTrip) {
  // The label contains the same ~ that separates the parts, so parsing must not end the label at
  // the first one.
  const TMemberDetailItem item{"a~b", 12, QColor(10, 20, 30)};
  const TMemberDetailLegend back = ParseMemberDetailLegend(MemberDetailLegendText(item));
  EXPECT_FALSE(back.Heading);
  EXPECT_EQ(back.Label, "a~b");
  EXPECT_EQ(back.Count, 12);
  EXPECT_EQ(back.Color, QColor(10, 20, 30));
  const TMemberDetailLegend heading = ParseMemberDetailLegend("^Membership by Country");
  EXPECT_TRUE(heading.Heading);
  EXPECT_EQ(heading.Label, "Membership by Country");
  EXPECT_FALSE(ParseMemberDetailLegend("x~3~not a colour").Color.isValid());
}

TEST(MemberDetailRules, RemainderRule) {
  TMemberDetailQuery q;
  q.Type = MemberDetailType(kPieTop10);
  TMemberDetailResult r;
  // A zero count is skipped and does not use up a place.
  AddMemberDetailItems(q, {{"a", "5"}, {"", "0"}, {"b", "x"}, {"c", "3"}}, 20, r);
  // The counts add up to 8 of 20, but the other 12 get no bar while places are still free. Without
  // any items the whole total becomes "Unspecified".
  ASSERT_EQ(r.Bars.size(), 2u);
  EXPECT_EQ(r.Bars[1].Label, "c");
  TMemberDetailResult none;
  AddMemberDetailItems(q, {}, 20, none);
  ASSERT_EQ(none.Bars.size(), 1u);
  EXPECT_EQ(none.Bars[0], (TMemberDetailItem{"Unspecified", 20, GetChartColor(1)}));
}

TEST_F(MemberDetailTest, TopTwentyOfThirtyCountriesWithTheRestAsOther) {
  const TMemberDetailResult r = Analyse("Country", kPieTop20);
  ASSERT_EQ(r.Bars.size(), 21u);
  EXPECT_EQ(r.Bars.back().Label, "Other");
  // The twenty shown countries hold 750 of the 1000 members, and the rest is one extra bar beyond
  // the limit.
  EXPECT_EQ(r.Bars.back().Value, 250);  // ten countries of 25 left out
  EXPECT_EQ(Sum(r), 1000);
  EXPECT_EQ(r.Bars.front().Value, 50);
  // The pie holds the bars from the last to the first, colours kept.
  ASSERT_EQ(r.Slices.size(), r.Bars.size());
  EXPECT_EQ(r.Slices.front(), r.Bars.back());
  EXPECT_EQ(r.Legend.first(), "^Membership by Country");
  // Legend text 0 is the heading, so bar i is described by text i + 1.
  EXPECT_EQ(ParseMemberDetailLegend(r.Legend[1]).Color, r.Bars[0].Color);
}

TEST_F(MemberDetailTest, TwelveValuesWithoutOther) {
  const TMemberDetailResult r = Analyse("City", kPieTop20);
  EXPECT_EQ(r.Bars.size(), 12u);
  EXPECT_FALSE(Labels(r).contains("Other"));
  EXPECT_EQ(Sum(r), 1000);
}

TEST_F(MemberDetailTest, EmptyValuesAreOneBlankItem) {
  const TMemberDetailResult r = Analyse("Company", kPie);
  ASSERT_EQ(r.Bars.size(), 1u);
  EXPECT_EQ(r.Bars[0].Label, "< Blank >");
  EXPECT_EQ(r.Bars[0].Value, 1000);
}

TEST_F(MemberDetailTest, CustomFieldAndGroupRestriction) {
  const TMemberDetailResult plan = Analyse("Plan", kPie);
  EXPECT_EQ(plan.Bars.size(), 5u);
  // The five bars cover 500 of the total of 1000, and no bar is added for the difference.
  EXPECT_EQ(Sum(plan), 500);
  // Group 15 has 50 members: the counts and the remainder stay within it.
  const int group = list.GroupIDs[15];
  const TMemberDetailResult countries = Analyse("Country", kPieTop10, 2, group, 50);
  EXPECT_EQ(Sum(countries), 50);
  const TMemberDetailResult plans = Analyse("Plan", kPie, 2, group, 50);
  EXPECT_LE(Sum(plans), 50);
  EXPECT_GT(Sum(plans), 0);
  const TMemberDetailResult dates = Analyse("RecordDate", kPie, 4, group, 50);
  EXPECT_LE(Sum(dates), 50);
}

TEST_F(MemberDetailTest, IntegerFieldOrderedByValue) {
  const TMemberDetailResult r = Analyse("ClickCount", kBar);
  // 0 to 6; 0 has 143 members, each of the others 143 or 142.
  ASSERT_EQ(r.Bars.size(), 7u);
  // 1000 is 7 * 142 + 6, so six values have 143 members and one has 142.
  EXPECT_EQ(Labels(r), QStringList({"0", "1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(r.Bars[0].Value, 143);
}

TEST_F(MemberDetailTest, DatesLeaveOutTheEmptyDate) {
  // Every 100th member has the empty date: 990 dates count.
  for (const int scale : {0, 2, 4}) {
    const TMemberDetailResult r = Analyse("RecordDate", kBar, scale);
    EXPECT_EQ(Sum(r), 990) << scale;
    // Date zero is 30 December 1899, so a counted empty date would appear as a year of its own.
    EXPECT_FALSE(Labels(r).contains("1899")) << scale;
  }
  const TMemberDetailResult daily = Analyse("RecordDate", kBar, 0);
  EXPECT_EQ(Labels(daily), QStringList({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}));
  const TMemberDetailResult weekly = Analyse("RecordDate", kBar, 1);
  ASSERT_FALSE(weekly.Bars.empty());
  EXPECT_EQ(weekly.Bars.front().Label, "Jan 1");
  for (const TMemberDetailItem& i : weekly.Bars) EXPECT_TRUE(QRegularExpression("^[A-Z][a-z]{2} \\d+$").match(i.Label).hasMatch()) << i.Label.toStdString();
}

}  // namespace
}  // namespace qvt::test
