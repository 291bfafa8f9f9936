/*
 * Covers bulk creation of groups from an indented list, the text replies of remote group commands,
 * the group information report and the SQL that marks members by group. Results are looked up
 * again by name or read from the member table, so the checks rest on stored rows. The remote
 * functions overwrite the report string passed to them, which lets one variable serve several
 * calls.
 */
#include "foundation/Exceptions.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupReports.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

class GroupReportsTest : public MemberListTest {
protected:
  // The ASSERT ends only this helper when it fails; the calling test is marked as failed but runs
  // on.
  void Join(int member, int group) {
    ASSERT_EQ(AddUserToGroup(*dm, true, member, group, 0, "", false, false, false, "", true, true), mrDone);
  }
  // CategoryIndex holds the ID of the parent group, or -1 for a group at the top.
  int ParentOf(const QString& name) {
    const int id = GetGroupID(*dm->tblGroups, name, false, false, false);
    EXPECT_GT(id, 0) << name.toStdString();
    return GroupValue(id, "CategoryIndex");
  }
  int Id(const QString& name) { return GetGroupID(*dm->tblGroups, name, false, false, false); }
};

TEST(BulkGroupListTest, TheFirstPlusOfALineDecidesItsParent) {
  // A plus in the first column hangs the group under the last line without a plus; a plus after a
  // blank or tab hangs it under the group just before. So after Sports and +Football, " +Junior"
  // belongs to Football, but ++Junior loses one plus and belongs to Sports.
  struct TCase {
    const char* name;
    QStringList lines;
    QList<TBulkGroupLine> groups;
  } cases[] = {
      {"nested",
       {"Sports", "+Football", " +Junior", "Music"},
       {{"Sports", ""}, {"Football", "Sports"}, {"Junior", "Football"}, {"Music", ""}}},
      {"double plus without a blank",
       {"Sports", "+Football", "++Junior"},
       {{"Sports", ""}, {"Football", "Sports"}, {"+Junior", "Sports"}}},
      {"blank lines and tabs skipped",
       {"", "\tArt\t", "   ", "\t+ Paint", "  + Oil", "+Clay"},
       {{"Art", ""}, {"Paint", "Art"}, {"Oil", "Paint"}, {"Clay", "Art"}}},
      {"a plus line before any other has no parent", {"+Loose", "Top"}, {{"Loose", ""}, {"Top", ""}}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ParseBulkGroupList(c.lines), c.groups) << c.name;
}

TEST_F(GroupReportsTest, ABulkListCreatesTheHierarchy) {
  struct TReload : TMemberDbServices {
    int reloads = 0;
    void ReloadGroupTree() override { ++reloads; }
  } services;
  // services is a local object, so the pointer is set back to nullptr before the object goes out
  // of scope. The single reload shows that the tree is refreshed once for the whole list and not
  // per group.
  SetMemberDbServices(&services);
  AddBulkGroups(*dm, {"Sports", "+Football", " +Junior", "Music", "+Jazz"});
  SetMemberDbServices(nullptr);
  EXPECT_EQ(ParentOf("Sports"), -1);
  EXPECT_EQ(ParentOf("Football"), Id("Sports"));
  EXPECT_EQ(ParentOf("Junior"), Id("Football"));
  EXPECT_EQ(ParentOf("Music"), -1);
  EXPECT_EQ(ParentOf("Jazz"), Id("Music"));
  EXPECT_EQ(services.reloads, 1);
  // Without the word-list editor nothing is asked and nothing made.
  EXPECT_FALSE(BulkAddGroups(*dm));
}

TEST_F(GroupReportsTest, RemoteActionsReportOneLinePerGroup) {
  AddGroup("Alpha");
  AddGroup("Beta");
  QString report;
  EXPECT_TRUE(RemoteSetGroupsLocked(*dm, "Alpha, Beta", true, report));
  EXPECT_EQ(report, "Success: Locked the group, Alpha\r\nSuccess: Locked the group, Beta");
  EXPECT_TRUE(RemoteSetGroupsLocked(*dm, "Alpha,Beta", true, report));
  EXPECT_EQ(report, "The group, Alpha, is already locked\r\nThe group, Beta, is already locked");
  // One unknown name makes the whole call return false, but Alpha is still unlocked and each name
  // keeps its own line.
  EXPECT_FALSE(RemoteSetGroupsLocked(*dm, "Alpha,Nowhere", false, report));
  EXPECT_EQ(report, "Success: Unlocked the group, Alpha\r\n"
                    "ERROR: Unable to change the lock status for the group, Nowhere: Unknown group: Nowhere");

  // Enabling needs configured member sending and is refused with one message for the whole list;
  // disabling works without it.
  EXPECT_FALSE(RemoteSetGroupsMemberSending(*dm, "Alpha", true, report));
  EXPECT_EQ(report, "Member sending has not been configured in Quorvant Options, Member Sending");
  EXPECT_TRUE(RemoteSetGroupsMemberSending(*dm, "Alpha,Beta", false, report));
  EXPECT_EQ(report, "Success: Disabled member sending to the group, Alpha\r\n"
                    "Success: Disabled member sending to the group, Beta");

  // alpha matches the existing Alpha and gets a success line too; bad=name makes the result false,
  // yet Gamma is created regardless.
  EXPECT_FALSE(RemoteCreateGroups(*dm, "Gamma, alpha, bad=name", report));
  EXPECT_EQ(report.split("\r\n"),
            (QStringList{"Success: Created the group, Gamma", "Success: Created the group, alpha",
                         "ERROR: Unable to create the group, bad=name: The specified group, Bad=name, is not validly "
                         "formatted"}));
  EXPECT_GT(Id("Gamma"), 0);
}

TEST_F(GroupReportsTest, GroupInfoCoversAGroupWithoutMembersInBothForms) {
  const int big = AddGroup("Big");
  AddGroup("Empty");
  // Both groups are still empty, and the list covers groups with members, hence this text. After
  // the Join below, Big is listed and Empty is not.
  EXPECT_EQ(GetGroupInfoText(*dm, "All", true), "No active groups could be found");
  const QString empty = GetGroupInfoText(*dm, "empty", true);
  EXPECT_TRUE(empty.startsWith("Group Report: EMPTY\r\n\r\nNumber of members: 0\r\nCreation date: ")) << empty.toStdString();
  EXPECT_TRUE(empty.contains("\r\nMembers can join group: Yes\r\nMembers can send to group: Yes\r\n\r\n"
                             "To join this list send an e-mail with the subject SUBSCRIBE EMPTY"));
  EXPECT_FALSE(empty.contains("Last member joined"));

  Join(AddMember("a@example.com"), big);
  const QString list = GetGroupInfoText(*dm, "", false);
  EXPECT_EQ(list, "The following groups are available:\r\n\r\nBig: 1 members\r\n");
  const QString unknown = GetGroupInfoText(*dm, "Nothing", true);
  EXPECT_TRUE(unknown.startsWith("The Group, Nothing, does not exist\r\n\r\nThe following groups are available:"));
  EXPECT_TRUE(unknown.endsWith("e.g. SUBSCRIBE BIG"));
  EXPECT_TRUE(GetGroupInfoText(*dm, "Big", false).contains("Last member joined: "));
}

TEST_F(GroupReportsTest, TheMarkStatementMarksExactlyTheMembersOfTheGroups) {
  const int a = AddGroup("A"), b = AddGroup("B"), c = AddGroup("C");
  const int m1 = AddMember("1@example.com"), m2 = AddMember("2@example.com"), m3 = AddMember("3@example.com"),
            m4 = AddMember("4@example.com");
  Join(m1, a);
  Join(m2, b);
  Join(m2, a);
  Join(m3, c);
  (void)m4;
  const auto marked = [&](int value) {
    QList<int> ids;
    TLORNEXTable& m = *dm->tblMain;
    m.SetFiltered(false);
    m.Refresh();
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("GroupHit")->AsInteger() == value) ids << m.FieldByName("Index")->AsInteger();
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  const auto run = [&](const QString& sql) {
    ASSERT_EQ(dm->ExecuteSQLQuery(sql, nullptr, 0, QString(), QString(), false), TSqlResult::Done) << sql.toStdString();
  };
  run(BuildGroupMarkSQL(*dm, "GroupHit", 7, QStringLiteral("%1, %2").arg(a).arg(b), -1, false));
  EXPECT_EQ(marked(7), (QList<int>{m1, m2}));
  // The fifth argument limits the statement to members already holding that mark: m3 is in C but
  // not marked 7, so nobody gets 8.
  run(BuildGroupMarkSQL(*dm, "GroupHit", 8, QString::number(c), 7, false));
  EXPECT_EQ(marked(8), QList<int>{});
  run(BuildGroupMarkSQL(*dm, "GroupHit", 9, QString::number(a), -1, true));
  EXPECT_EQ(marked(9), (QList<int>{m3, m4}));
  // The last argument turns the choice round to members outside the groups. Of the two still
  // marked 7, m2 is in B, so just m1 gets 5. The order of the statements matters, because this one
  // relies on marks the first one set.
  run(BuildGroupMarkSQL(*dm, "GroupHit", 5, QString::number(b), 7, true));
  EXPECT_EQ(marked(5), (QList<int>{m1}));

  // The list becomes part of the SQL text, so these strings, which are not plain numbers parted by
  // single commas, must raise EError.
  for (const char* refused : {"1) OR (1=1", "1;DELETE", "", "A", "1,,2"})
    EXPECT_THROW(BuildGroupMarkSQL(*dm, "GroupHit", 1, refused, -1, false), EError) << refused;
}

TEST_F(GroupReportsTest, MemberAddressesOfGroupsComeOncePerGroup) {
  const int a = AddGroup("A"), b = AddGroup("B");
  const int m1 = AddMember("one@example.com"), m2 = AddMember("two@example.com");
  dm->tblMain->Locate("Index", m1, 0);
  dm->tblMain->Edit();
  dm->tblMain->FieldByName("FullName")->SetAsString("Ann One");
  dm->tblMain->Post();
  Join(m1, a);
  Join(m1, b);
  Join(m2, b);
  QStringList list;
  ASSERT_TRUE(GetGroupMemberAddresses(*dm, list, QStringLiteral("%1,%2").arg(a).arg(b), false));
  // Sorting puts the entry of the member in both groups first, so list.first() is the one expected
  // twice: 2 + 1 = 3 entries.
  list.sort();
  EXPECT_EQ(list.size(), 3);
  EXPECT_EQ(list.count(list.first()), 2) << list.join("|").toStdString();
  EXPECT_TRUE(list.contains("two@example.com"));
  EXPECT_FALSE(GetGroupMemberAddresses(*dm, list, "1 OR 1", false));
}

}  // namespace
}  // namespace qvt::test
