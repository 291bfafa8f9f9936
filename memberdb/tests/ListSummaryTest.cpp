/*
 * Checks the caption and value lines that GetListSummary builds, once for the whole list and once
 * for a single group. Tests place joins on days counted from the fixture's day 0, ask for a
 * summary and pick lines by caption. A group summary describes the group the table is positioned
 * on, so the group has to be located before the call.
 */
#include "memberdb/ListSummary.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/tests/StatisticsDaysFixture.h"

namespace qvt::test {
namespace {

class ListSummaryTest : public StatisticsDaysTest {
protected:
  void SetUp() override {
    StatisticsDaysTest::SetUp();
    dm->DatabaseProperties.DatabaseName = "Club";
  }
  static QString Value(const std::vector<TSummaryLine>& Lines, const QString& Caption) {
    for (const auto& [c, v] : Lines)
      if (c == Caption) return v;
    return "<none>";
  }
};

// Choice 1 reads "Custom" whether or not the message is switched on; choices 0 and 2 show "-" when
// it is off.
TEST(ListSummaryRules, MessageChoiceTexts) {
  EXPECT_EQ(GroupMessageChoiceText(1, true), "Custom");
  EXPECT_EQ(GroupMessageChoiceText(1, false), "Custom");
  EXPECT_EQ(GroupMessageChoiceText(2, true), "None");
  EXPECT_EQ(GroupMessageChoiceText(2, false), "-");
  EXPECT_EQ(GroupMessageChoiceText(0, true), "Default");
  EXPECT_EQ(GroupMessageChoiceText(0, false), "-");
  EXPECT_EQ(ListSummaryText({{"Name", "Club"}, {"Size", "1 KB"}}, ": "), (QStringList{"Name: Club", "Size: 1 KB"}));
}

TEST_F(ListSummaryTest, ListLinesFromTheStatisticsRows) {
  const int chess = AddGroup("Chess"), go = AddGroup("Go");
  // Membership runs 2, then 6, then 7 over these three days. The totals, highs and lows expected
  // below all follow from that.
  JoinOn(-40, chess, 2);
  JoinOn(-20, go, 4);
  JoinOn(-3, chess, 1);
  // Moves the clock to day 0, so the two events are dated there and not on a day of a join.
  clock->Set(Noon(0));
  RecordStatisticsEvent(*dm, 1, 12, 0);
  RecordStatisticsEvent(*dm, 9, 2, 0);
  TListSummaryOptions all;
  all.ForLinesOnly = false;
  const std::vector<TSummaryLine> lines = GetListSummary(*dm, all);
  EXPECT_EQ(Value(lines, "Name"), "Club");
  EXPECT_EQ(Value(lines, "Membership"), "7 members in 2 groups");
  EXPECT_EQ(Value(lines, "*Statistics"), "");
  // The groups' last join: the day of the latest join, by the program clock.
  EXPECT_EQ(Value(lines, "Total Subscribes"), "7, last " + DateToShortText(Day(-3)));
  EXPECT_EQ(Value(lines, "Max Membership"), "7 on " + DateToShortText(Day(-3)));
  EXPECT_EQ(Value(lines, "Min Membership"), "<none>");  // only with a start date
  // Go reached 4 in one day, while Chess has 2 + 1 = 3 in the end.
  EXPECT_EQ(Value(lines, "Max Group Size"), "Go, 4 on " + DateToShortText(Day(-20)));
  EXPECT_EQ(Value(lines, "Most Subscribes"), "4 on " + DateToShortText(Day(-20)));
  EXPECT_EQ(Value(lines, "Most Deletions"), "<none>");  // hidden while 0
  EXPECT_EQ(Value(lines, "Most Admin Messages"), "12 on " + DateToShortText(Day(0)));
  EXPECT_EQ(Value(lines, "Most Undeliverable"), "2 on " + DateToShortText(Day(0)));
  EXPECT_EQ(Value(lines, "Total Member Messages"), "<none>");  // members may not send

  // From a start: the totals of the groups are left out, the low is shown.
  TListSummaryOptions recent = all;
  // Day -25 lies after the first joins and before the second, which leaves the day with 2 members
  // outside the period.
  recent.FromDate = Day(-25);
  const std::vector<TSummaryLine> since = GetListSummary(*dm, recent);
  EXPECT_EQ(Value(since, "Total Subscribes"), "<none>");
  // The low is 6, not 4: the two earlier members still count towards the total, although their day
  // is left out.
  EXPECT_EQ(Value(since, "Min Membership"), "6 on " + DateToShortText(Day(-20)));
  EXPECT_EQ(Value(since, "Max Membership"), "7 on " + DateToShortText(Day(-3)));
}

TEST_F(ListSummaryTest, GroupLinesAndSettings) {
  const int chess = AddGroup("Chess");
  const int empty = AddGroup("Empty");
  JoinOn(-10, chess, 3);
  // A second group with one member makes the list 4 strong, so that 3 of 4 gives the 75% expected
  // below.
  JoinOn(-10, AddGroup("Other"), 1);
  ASSERT_TRUE(LocateGroupByID(*dm, chess, false));
  TListSummaryOptions o;
  o.IsList = false;
  o.ShowSettings = true;
  // With sending by members allowed, the "Member Messages" line appears even at 0; the list test
  // above has no such line.
  o.Switches.MemberSending = true;
  // Switched off, the welcome message shows "-", while the subscribe message still reads
  // "Default".
  o.Switches.Welcome = false;
  std::vector<TSummaryLine> lines = GetListSummary(*dm, o);
  EXPECT_EQ(Value(lines, "Name"), "Chess");
  EXPECT_EQ(Value(lines, "Mailing List"), "Club");
  EXPECT_EQ(Value(lines, "Description"), "<none>");  // empty, lines only
  EXPECT_EQ(Value(lines, "Membership"), "3 (75% of List)");
  EXPECT_EQ(Value(lines, "Subscribes"), "3, last " + DateToShortText(Day(-10)));
  EXPECT_EQ(Value(lines, "Unsubscribes"), "0");
  EXPECT_EQ(Value(lines, "Member Messages"), "0");
  EXPECT_EQ(Value(lines, "Max Membership"), "3 on " + DateToShortText(Day(-10)));
  EXPECT_EQ(Value(lines, "Max Group Size"), "<none>");  // the list's only
  EXPECT_EQ(Value(lines, "Locked"), "False");
  EXPECT_EQ(Value(lines, "Welcome Message"), "-");
  EXPECT_EQ(Value(lines, "Subscribe Message"), "Default");
  EXPECT_EQ(Value(lines, "Sending Profile"), "Default");
  // A group's own profile: its name, the ID without a way to name it, and
  // "Default" when the profile is gone.
  dm->tblGroups->Edit();
  dm->tblGroups->FieldByName("ExtraInt")->SetAsInteger(7);
  dm->tblGroups->Post();
  // Without a naming function the profile's number itself is shown.
  EXPECT_EQ(Value(GetListSummary(*dm, o), "Sending Profile"), "7");
  o.SendingProfileName = [](int ID) { return ID == 7 ? QStringLiteral("Club mail") : QString(); };
  EXPECT_EQ(Value(GetListSummary(*dm, o), "Sending Profile"), "Club mail");
  // An empty name stands for a profile that no longer exists, so neither the number nor an empty
  // value is shown.
  o.SendingProfileName = [](int) { return QString(); };
  EXPECT_EQ(Value(GetListSummary(*dm, o), "Sending Profile"), "Default");

  // A group that never had a member and has no statistics row.
  ASSERT_TRUE(LocateGroupByID(*dm, empty, false));
  // The options are reused and only the group position has changed. With no statistics there is no
  // high to date, so that line is missing, but the membership is still shown as 0 of 4.
  lines = GetListSummary(*dm, o);
  EXPECT_EQ(Value(lines, "Max Membership"), "<none>");
  EXPECT_EQ(Value(lines, "Membership"), "0 (0% of List)");
}

}  // namespace
}  // namespace qvt::test
