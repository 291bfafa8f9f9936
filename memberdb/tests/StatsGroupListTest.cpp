/*
 * Filters the group list, charts it and formats its cells, footers and export texts, and compares
 * the results with known values. The fixture's tests send a request to FilterGroupList, which
 * decides what tblGroups_Display shows and returns the pie slices; Filter collects the shown names
 * and keeps the slices for the test. Expected groups follow from the filled list, where group k
 * has 5 + 3k members and last gained one 20k days before the fixed now. The StatsGroupColumns
 * tests need no database and call the column functions directly on tables of cases.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "memberdb/StatsGroupList.h"
#include "memberdb/tests/StatisticsListDatabaseFixture.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {
namespace {

// The filters must count days from the same moment as the fill, or the border between active and
// inactive groups would move.
const TDateTime kListNow = kStatisticsListNow;

class StatsGroupListTest : public StatisticsListTest {
protected:
  // Names come back as a set, so the order of the rows is not checked here. lists is passed to
  // each call and keeps its content between them, while slices is replaced by the latest call.
  QSet<QString> Filter(int Entry, const QString& Search, bool HideEmpty) {
    TGroupFilterRequest r;
    r.Filter = Entry;
    r.SearchText = Search;
    r.HideEmpty = HideEmpty;
    r.UniqueMembers = db->DatabaseProperties.UniqueRecords;
    r.Now = kListNow;
    slices = FilterGroupList(*db, r, lists);
    QSet<QString> shown;
    TLORNEXTable& g = *db->tblGroups_Display;
    for (g.First(); !g.Eof(); g.Next()) {
      shown << g.FieldByName("Group")->AsString();
      if (HideEmpty) {
        EXPECT_GT(g.FieldByName("MemberCount")->AsInteger(), 0) << Entry;
      }
    }
    return shown;
  }
  QSet<QString> Groups(const std::function<bool(int k)>& Wanted) const {
    QSet<QString> names;
    for (int k = 0; k < TStatisticsList::kGroups; ++k)
      if (Wanted(k)) names << StatisticsGroupName(k);
    return names;
  }
  // A group named as an older list may hold it (the editor refuses quotes and
  // wildcards and capitalises).
  int AddGroup(const QString& Name, int Count) {
    // The group is created under a plain unique name, and the wanted name and count are then
    // written straight into its row. No membership links are made, so tests using it rest on the
    // stored MemberCount.
    const int id = CreateGroup(*db, false, QStringLiteral("Made %1").arg(++made), {});
    TLORNEXTable& g = *db->tblGroups;
    // A filter left on the table could hide the new row from Locate.
    g.SetFiltered(false);
    EXPECT_TRUE(g.Locate("Index", id, 0));
    g.Edit();
    g.FieldByName("Group")->SetAsString(Name);
    g.FieldByName("MemberCount")->SetAsInteger(Count);
    g.Post();
    return id;
  }
  bool HasSlice(const QString& Name) const {
    return std::any_of(slices.begin(), slices.end(), [&](const TPieSlice& s) { return s.Name == Name; });
  }

  int made = 0;
  TTopGroupLists lists;
  std::vector<TPieSlice> slices;
};

TEST_F(StatsGroupListTest, EachFilterShowsItsGroups) {
  ASSERT_EQ(db->DatabaseProperties.UniqueRecords, 1000);
  ASSERT_EQ(list.GroupCounts[15], 50);  // the popular boundary: 1000 div 20
  // The database's own empty groups are in this number too, so the test asks for at least the two
  // it knows and uses the rest as found.
  const int empty = int(list.EmptyGroups.size());
  ASSERT_GE(empty, 2);
  struct TCase {
    int Entry;
    QString Search;
    std::function<bool(int)> Wanted;  // of the 40 groups with members
    bool EmptyToo;                    // the empty groups are shown without Hide Empty
  };
  // The borders follow from the fill. The top ten are groups 30 to 39 with 95 to 122 members, the
  // bottom ten are groups 0 to 9 with 5 to 32, and empty groups do not take a place among them.
  // Group 18 joined last 360 days ago and is active, group 19 with 380 days is not. "Group 3"
  // finds 30 to 39, as the lower numbers are written with a leading zero.
  const std::vector<TCase> cases = {
      {glfAll, {}, [](int) { return true; }, true},
      {glfTopTen, {}, [](int k) { return k >= 30; }, false},
      {glfBottomTen, {}, [](int k) { return k < 10; }, false},
      {glfPopular, {}, [](int k) { return k >= 15; }, false},  // exactly 50 is popular
      {glfUnpopular, {}, [](int k) { return k < 15; }, true},
      {glfActive, {}, [](int k) { return k * 20 <= 364; }, false},
      {glfInactive, {}, [](int k) { return k * 20 > 364; }, true},
      {glfFindGroup, "sales", [](int k) { return k == 3 || k == 17; }, false},  // "Sales Team" and "Sales East", not "Presales"
      {glfFindGroup, "SALES E", [](int k) { return k == 17; }, false},
      {glfFindGroup, "Group 3", [](int k) { return k >= 30 && k != 3 && k != 17 && k != 25; }, false},
      {glfFindGroup, "", [](int) { return false; }, false},
  };
  for (const TCase& c : cases) {
    for (const bool hide : {false, true}) {
      QSet<QString> expected = Groups(c.Wanted);
      QSet<QString> shown = Filter(c.Entry, c.Search, hide);
      EXPECT_FALSE(shown.contains("Old Sales")) << c.Entry;  // deleted
      if (c.EmptyToo && !hide) {
        EXPECT_EQ(shown.size(), expected.size() + empty) << c.Entry << " " << c.Search.toStdString();
        EXPECT_TRUE(shown.contains("Empty One") && shown.contains("Empty Two")) << c.Entry;
        for (const QString& name : list.EmptyGroups) shown.remove(name);
      }
      QSet<QString> extra = shown;
      // subtract changes the set it is called on. extra is therefore a copy, which keeps shown
      // whole for the opposite check; that check uses up expected, so the size test after it calls
      // Groups again.
      extra.subtract(expected);
      EXPECT_TRUE(extra.isEmpty()) << extra.values().join(",").toStdString() << c.Entry;
      EXPECT_TRUE(expected.subtract(shown).isEmpty()) << expected.values().join(",").toStdString() << c.Entry << " " << c.Search.toStdString() << " " << hide;
      if (!c.EmptyToo || hide) {
        EXPECT_EQ(shown.size(), Groups(c.Wanted).size()) << c.Entry << " " << c.Search.toStdString() << " " << hide;
      }
    }
  }
}

// Wildcard characters count as ordinary letters, and the near misses prove it: "100%" must not
// find "1000 Club", nor "A*" find "AB Test", nor "x_" find "xzy". The text must also stand at the
// start of the name, so "%" alone finds nothing although "100% Club" contains it.
TEST_F(StatsGroupListTest, FindGroupTakesTheTypedTextLiterally) {
  AddGroup("Tom's List", 3);
  AddGroup("A*B", 2);
  AddGroup("AB Test", 2);
  AddGroup("100% Club", 2);
  AddGroup("1000 Club", 2);
  AddGroup("x_y", 2);
  AddGroup("xzy", 2);
  EXPECT_EQ(Filter(glfFindGroup, "Tom's", false), QSet<QString>{"Tom's List"});
  EXPECT_EQ(Filter(glfFindGroup, "A*", false), QSet<QString>{"A*B"});
  EXPECT_EQ(Filter(glfFindGroup, "*", false), QSet<QString>{});
  EXPECT_EQ(Filter(glfFindGroup, "100%", false), QSet<QString>{"100% Club"});
  EXPECT_EQ(Filter(glfFindGroup, "%", false), QSet<QString>{});
  EXPECT_EQ(Filter(glfFindGroup, "x_", false), QSet<QString>{"x_y"});
  EXPECT_EQ(Filter(glfFindGroup, "') OR (1=1", false), QSet<QString>{});
  EXPECT_EQ(Filter(glfFindGroup, "\\", false), QSet<QString>{});
}

// The clock is set to a day in 2024, far from the list's 2026, so a creation date taken from
// another source would not match.
TEST_F(StatsGroupListTest, ANewGroupIsDatedByTheProgramsClock) {
  const ScopedFixedClock clock(QDateTime(QDate(2024, 2, 3), QTime(9, 30)));
  const int id = CreateGroup(*db, false, "Dated", {});
  TLORNEXTable& g = *db->tblGroups;
  g.SetFiltered(false);
  ASSERT_TRUE(g.Locate("Index", id, 0));
  EXPECT_EQ(g.FieldByName("CreationDate")->AsVariant().toDateTime(), QDateTime(QDate(2024, 2, 3), QTime(9, 30)));
}

TEST_F(StatsGroupListTest, TopAndBottomListsAreKeptForTheListsLife) {
  const QString top = lists.IDs(*db, false), bottom = lists.IDs(*db, true);
  EXPECT_EQ(top.split(',').size(), 10);
  EXPECT_TRUE(bottom.split(',').contains(QString::number(list.GroupIDs[0])));
  // A group grows past the others: the kept list does not change, a new one does.
  AddGroup("Giant", 900);
  // Giant's 900 members exceed the 122 of group 39, yet lists still returns the IDs it worked out
  // on first use. Filter below passes the same object and so leaves Giant out as well.
  EXPECT_EQ(lists.IDs(*db, false), top);
  TTopGroupLists fresh;
  EXPECT_NE(fresh.IDs(*db, false), top);
  EXPECT_FALSE(Filter(glfTopTen, {}, false).contains("Giant"));
}

TEST_F(StatsGroupListTest, PieLumpsSmallGroupsExceptForTopBottomAndFind) {
  Filter(glfAll, {}, false);
  EXPECT_TRUE(HasSlice("Other Groups"));
  Filter(glfTopTen, {}, false);
  EXPECT_EQ(slices.size(), 10u);
  // Group 39 has 5 + 3 * 39 = 122 members, the most in the filled list.
  EXPECT_EQ(slices.front().Name, StatisticsGroupName(39));  // largest first
  Filter(glfBottomTen, {}, false);
  EXPECT_FALSE(HasSlice("Other Groups"));
  EXPECT_EQ(slices.size(), 10u);
  Filter(glfFindGroup, "Sales", false);
  EXPECT_EQ(slices.size(), 2u);
  EXPECT_EQ(GroupPieTitle(glfPopular), "Membership of Popular Groups");
}

TEST(StatsGroupColumns, ColumnSetsWithAndWithoutMemberSending) {
  struct TCase {
    const char* Column;
    std::array<int, 4> Shown;  // per set 0..3: 0 no, 1 yes, 2 with member sending
  };
  const TCase cases[] = {
      {"dxGroupsGlyph", {1, 1, 1, 1}},           {"dxGroupsGroup", {1, 1, 1, 1}},
      {"dxGroupsDescription", {0, 0, 0, 1}},     {"dxGroupsMemberCount", {1, 0, 0, 1}},
      {"dxGroupsCreationDate", {1, 0, 0, 1}},    {"dxGroupsLastJoinDate", {1, 0, 0, 1}},
      {"dxGroupsJoinCount", {0, 1, 0, 1}},       {"dxGroupsAdminSentCount", {0, 1, 0, 1}},
      {"dxGroupsUserSentCount", {0, 2, 0, 2}},   {"dxGroupsLastBounceDate", {0, 0, 0, 1}},
      {"dxGroupsAdminSentDate", {0, 0, 0, 1}},   {"dxGroupsUserSentDate", {0, 0, 0, 2}},
      {"dxGroupsSendReminder", {0, 0, 1, 1}},    {"dxGroupsSendDoubleOptOut", {0, 0, 1, 1}},
      {"dxGroupsReplyEmail", {0, 0, 1, 1}},      {"dxGroupsSendingProfile", {0, 0, 1, 1}},
      {"dxGroupsUsersCanSendTo", {0, 0, 2, 2}},  {"dxGroupsReplyName", {0, 0, 0, 1}},
      {"dxGroupsLocked", {0, 0, 0, 0}},
  };
  for (const TCase& c : cases)
    for (int set = 0; set < 4; ++set)
      for (const bool sending : {false, true}) {
        // Rule 2 ties the column to member sending: dxGroupsUserSentCount in set 1 is hidden when
        // sending is false and visible when it is true.
        const int rule = c.Shown[size_t(set)];
        EXPECT_EQ(GroupColumnVisible(set, c.Column, sending), rule == 1 || (rule == 2 && sending))
            << c.Column << " set " << set << " sending " << sending;
      }
  // The custom set has no rule for the column, and the missing value keeps that apart from a plain
  // false, which means hidden.
  EXPECT_FALSE(GroupColumnVisible(gcsCustom, "dxGroupsReplyName", true).has_value());
  // Every column of the list has a rule in every set.
  for (const TGroupColumn& c : GroupListColumns()) EXPECT_TRUE(GroupColumnVisible(gcsAll, c.Name, true).has_value());
}

TEST(StatsGroupColumns, CellTexts) {
  TGroupCellSettings on;
  on.MemberSending = true;
  on.DefaultSenderAddress = "List <list@example.com>";
  on.DefaultSenderName = "List";
  on.DefaultProfileName = "Default Profile";
  on.ProfileName = [](int ID) { return ID == 4 ? QString("Fast") : QString(); };
  TGroupCellSettings off = on;
  off.SubscribeAck = off.DoubleOptIn = off.MemberSending = false;
  TGroupCellSettings shownName = on;
  shownName.ReplyNameShown = true;
  // Stands for the other fields of the same row, which a cell may need: the reply address cell
  // asks it for ReplyName.
  const auto row = [](const QString& Field) { return Field == "ReplyName" ? QString("Sales Desk") : QString(); };
  struct TCase {
    const char* Column;
    QString Value;
    const TGroupCellSettings* Settings;
    TGroupCellText Expected;
  };
  // The flag in Expected is true where the cell shows a default or a dash instead of the group's
  // own choice: "0" gives Default with true, "1" gives Custom with false. Profile 0 falls back to
  // DefaultProfileName, while 4 is looked up through ProfileName.
  const std::vector<TCase> cases = {
      {"dxGroupsSendSubscribeAck", "1", &on, {"Custom", false}},
      {"dxGroupsSendSubscribeAck", "2", &on, {"Disabled", false}},
      {"dxGroupsSendSubscribeAck", "0", &on, {"Default", true}},
      {"dxGroupsSendSubscribeAck", "0", &off, {"-", true}},
      {"dxGroupsSendSubscribeAck", "2", &off, {"-", true}},      // disabled reads as following the switch
      {"dxGroupsSendSubscribeAck", "1", &off, {"Custom", false}},
      {"dxGroupsSendDoubleOptIn", "1", &off, {"-", true}},       // double opt-in off: the group's choice is moot
      {"dxGroupsSendDoubleOptIn", "1", &on, {"Custom", false}},
      {"dxGroupsUsersCanSendTo", "True", &on, {"Enabled", false}},
      {"dxGroupsUsersCanSendTo", "False", &on, {"Disabled", false}},
      {"dxGroupsUsersCanSendTo", "True", &off, {"", false}},
      {"dxGroupsDescription", "one\r\ntwo\nthree", &on, {"one, two, three", false}},
      {"dxGroupsDescription", "<b>bold</b>", &on, {"<b>bold</b>", false}},  // plain text, never markup
      {"dxGroupsReplyEmail", "desk@example.com", &on, {"Sales Desk <desk@example.com>", false}},
      {"dxGroupsReplyEmail", "desk@example.com", &shownName, {"desk@example.com", false}},
      {"dxGroupsReplyEmail", "", &shownName, {"List <list@example.com>", true}},
      {"dxGroupsReplyName", "", &on, {"List", true}},
      {"dxGroupsReplyName", "<i>Desk</i>", &on, {"<i>Desk</i>", false}},
      {"dxGroupsSendingProfile", "0", &on, {"Default Profile", true}},
      {"dxGroupsSendingProfile", "4", &on, {"Fast", false}},
      {"dxGroupsMemberCount", "12345", &on, {"12,345", false}},
      {"dxGroupsGlyph", "News", &on, {"", false}},
      {"dxGroupsLocked", "true", &on, {"True", false}},
      {"dxGroupsLocked", "", &on, {"False", false}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(GroupCellText(c.Column, c.Value, row, *c.Settings), c.Expected) << c.Column << " " << c.Value.toStdString();
}

TEST(StatsGroupColumns, CountsAndTheirDates) {
  EXPECT_EQ(GroupCountDateField("JoinCount"), "LastJoinDate");
  EXPECT_EQ(GroupCountDateField("AdminSentCount"), "AdminSentDate");
  EXPECT_EQ(GroupCountDateField("MemberCount"), "");
  // Every count with a date has its date column in the list.
  for (const TGroupColumn& c : GroupListColumns()) {
    const QString date = GroupCountDateField(c.Field);
    if (date.isEmpty()) continue;
    // begin and end come from two separate calls, so GroupListColumns has to hand out the same
    // container each time.
    EXPECT_TRUE(std::any_of(GroupListColumns().begin(), GroupListColumns().end(),
                            [&](const TGroupColumn& d) { return date == d.Field; }))
        << c.Field;
  }
}

// The numbers are the row count and the column's sum. The group name's footer uses the first, 42
// rows giving "42 Groups", and the count columns use the second. The sum 12345 stays without the
// separator that the member count cell shows as "12,345".
TEST(StatsGroupColumns, FooterTexts) {
  const std::vector<std::tuple<QString, qint64, qint64, QString>> cases = {
      {"dxGroupsGroup", 42, 0, "42 Groups"},       {"dxGroupsGroup", 1, 0, "1 Groups"},
      {"dxGroupsMemberCount", 42, 1085, "1085"},   {"dxGroupsJoinCount", 3, 12345, "12345"},
      {"dxGroupsUserSentCount", 3, 0, "0"},        {"dxGroupsLastJoinDate", 3, 7, ""},
      {"dxGroupsReplyEmail", 3, 7, ""},            {"dxGroupsGlyph", 3, 7, ""},
  };
  for (const auto& [column, rows, sum, expected] : cases)
    EXPECT_EQ(GroupFooterText(column, rows, sum), expected) << column.toStdString();
  // Every column with a footer is a count or the group's name.
  for (const TGroupColumn& c : GroupListColumns())
    EXPECT_EQ(c.Footer, !GroupFooterText(c.Name, 1, 1).isEmpty()) << c.Name;
}

TEST(StatsGroupColumns, ExportFieldsAndTexts) {
  EXPECT_EQ(GroupExportFields().size(), 26);
  EXPECT_EQ(GroupExportFields().first(), "Group");
  EXPECT_EQ(GroupExportFields().last(), "ReplyName");
  // Every field of the set is a column of the list, so the export finds it.
  for (const QString& field : GroupExportFields())
    EXPECT_TRUE(std::any_of(GroupListColumns().begin(), GroupListColumns().end(),
                            [&](const TGroupColumn& c) { return field == QLatin1String(c.Field); }))
        << field.toStdString();
  // Option fields are exported as words: 1 is Custom, 2 is None, and 0 or an unknown value such as
  // 7 is Default. The same "2" in MemberCount is a number and stays as it is.
  const std::vector<std::tuple<QString, QString, QString>> cases = {
      {"SendWelcomeMessage", "1", "Custom"}, {"SendReminder", "2", "None"},
      {"SendDoubleOptOut", "0", "Default"},  {"SendSubscribeAck", "7", "Default"},
      {"MemberCount", "2", "2"},             {"Group", "<b>x</b>", "<b>x</b>"},
  };
  for (const auto& [field, text, expected] : cases) EXPECT_EQ(GroupExportCellText(field, text), expected) << field.toStdString();
}

}  // namespace
}  // namespace qvt::test
