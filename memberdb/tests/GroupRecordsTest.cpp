/*
 * Runs group creation, deletion, counting and lookup against the member-list database of the
 * fixture. The tests build groups and members, make a change, then compare the group row, the
 * membership links, the member's own counters and the history entries. These are separate values,
 * so a change that updates one of them has to be checked in the others too. History entries are
 * compared as code and detail ID, for instance 1008/ followed by the new group's ID.
 */
#include "memberdb/GroupCounters.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

class GroupRecordsTest : public MemberListTest {};

TEST_F(GroupRecordsTest, NamesAreNormalisedAndDuplicatesReturnTheExistingGroup) {
  // With the second argument false the name is trimmed and its first letter raised, giving Sports;
  // with true, as for chess below, the letters stay as typed.
  const int sports = CreateGroup(*dm, false, "  sports ", TGroupProperties{});
  ASSERT_GT(sports, 10);
  EXPECT_EQ(GroupText(sports, "Group"), "Sports");
  EXPECT_EQ(History(), QStringList{QStringLiteral("1008/%1").arg(sports)});

  // Emptied first, so the message checked next must come from the CreateGroup call that found the
  // existing row.
  SetLastGroupError(QString());
  EXPECT_EQ(CreateGroup(*dm, true, "sports", TGroupProperties{}), sports);
  EXPECT_EQ(LastGroupError(), "Group, sports, already exists");
  EXPECT_EQ(CreateGroup(*dm, false, "SPORTS", TGroupProperties{}), sports);
  EXPECT_EQ(LastGroupError(), "Group, SPORTS, already exists");
  EXPECT_EQ(dm->tblGroups->RecordCount(), 1);
  EXPECT_EQ(History().size(), 1);

  const int chess = CreateGroup(*dm, true, "chess", TGroupProperties{});
  EXPECT_EQ(GroupText(chess, "Group"), "chess");

  // Each of these gives -1, and the record count of 2 afterwards shows that no row was left
  // behind.
  for (const char* refused : {"All", "all_groups", "All Groups", "a,b", "x=y", ""})
    EXPECT_EQ(CreateGroup(*dm, false, refused, TGroupProperties{}), -1) << refused;
  EXPECT_EQ(GetGroupID(*dm->tblGroups, "Sports,chess", false, false, false), -1);
  EXPECT_EQ(dm->tblGroups->RecordCount(), 2);
}

TEST_F(GroupRecordsTest, ReplyAddressIsKeptOnlyWithAnAtSign) {
  TGroupProperties p;
  p.ReplyAddress = {"List", "list.example.com"};
  const int a = CreateGroup(*dm, false, "A", p);
  EXPECT_EQ(GroupText(a, "ReplyEmail"), "");
  EXPECT_TRUE(GetGroupReplyAddress(*dm, "A").Email.isEmpty());
  p.ReplyAddress = {"List", "list@example.com"};
  p.SendingProfileID = 4;
  const int b = CreateGroup(*dm, false, "B", p);
  EXPECT_EQ(GetGroupReplyAddress(*dm, "B").Email, "list@example.com");
  EXPECT_EQ(GetGroupReplyAddress(*dm, "B").Name, "List");
  EXPECT_EQ(GetGroupSendingProfileID(*dm, "B", 9), 4);
  // A has no profile of its own, so the third argument, 9, comes back as the default.
  EXPECT_EQ(GetGroupSendingProfileID(*dm, "A", 9), 9);
  EXPECT_NE(a, b);
}

TEST_F(GroupRecordsTest, DeletionMarksTheNameOnceAndRecreationReusesTheID) {
  const int sports = AddGroup("Sports");
  const int member = AddMember("a@example.com");
  ASSERT_EQ(AddUserToGroup(*dm, true, member, sports, 0, "~100", false, false, false, "", true, true), mrDone);
  ASSERT_EQ(AddUserToGroup(*dm, true, AddMember("b@example.com"), AddGroup("Other"), 0, "", false, false, false, "",
                           true, true),
            mrDone);

  // The -1 means no target group, and true removes members left without a group: this member was
  // only in Sports, so the member record goes as well.
  ASSERT_TRUE(DeleteGroup(*dm, sports, -1, true));
  EXPECT_EQ(GroupText(sports, "Group"), "Sports (Deleted)");
  EXPECT_EQ(GroupValue(sports, "GroupDeleted"), 1);
  EXPECT_EQ(GroupValue(sports, "Locked"), 1);
  EXPECT_EQ(GroupValue(sports, "MemberCount"), 0);
  EXPECT_EQ(GetGroupID(*dm->tblGroups, "Sports", false, false, false), -1);
  EXPECT_EQ(GetGroupName(*dm->tblGroups, sports, false), "Sports");
  EXPECT_FALSE(MemberExists(member));
  EXPECT_TRUE(History().contains(QStringLiteral("1007/%1").arg(sports)));

  // Adding the name again revives the old row under its old ID, restores the plain name and sets
  // the listed counters to zero.
  EXPECT_EQ(AddGroup("sports"), sports);
  EXPECT_EQ(GroupText(sports, "Group"), "Sports");
  for (const char* counter : {"GroupDeleted", "Locked", "MemberCount", "JoinCount", "DeleteCount"})
    EXPECT_EQ(GroupValue(sports, counter), 0) << counter;

  ASSERT_TRUE(DeleteGroup(*dm, sports, -1, false));
  EXPECT_THROW(DeleteGroup(*dm, sports, -1, false), std::exception);
  // A row marked deleted by hand keeps a single suffix when deleted again.
  dm->tblGroups->SetFiltered(false);
  // The row still holds the suffix from the previous deletion. Clearing just the flag lets
  // DeleteGroup run again on a name that must not gain a second suffix. The filter is off so that
  // it can't hide the row from Locate.
  ASSERT_TRUE(dm->tblGroups->Locate("Index", sports, 0));
  dm->tblGroups->Edit();
  dm->tblGroups->FieldByName("GroupDeleted")->SetAsBoolean(false);
  dm->tblGroups->Post();
  ASSERT_TRUE(DeleteGroup(*dm, sports, -1, false));
  EXPECT_EQ(GroupText(sports, "Group"), "Sports (Deleted)");
}

TEST_F(GroupRecordsTest, DeleteWithMoveKeepsEachMemberOnce) {
  const int a = AddGroup("A"), b = AddGroup("B");
  const int m1 = AddMember("1@example.com"), m2 = AddMember("2@example.com"), m3 = AddMember("3@example.com");
  for (int m : {m1, m2, m3}) ASSERT_EQ(AddUserToGroup(*dm, true, m, a, 0, "", false, false, false, "", true, true), 0);
  // m2 is in both groups, so only m1 and m3 move: JoinCount of B rises by 2, MemberCount goes from
  // 1 to 3, and m2 simply loses its link to A.
  ASSERT_EQ(AddUserToGroup(*dm, true, m2, b, 0, "", false, false, false, "", true, true), 0);
  const int joinsBefore = GroupValue(b, "JoinCount");
  ASSERT_EQ(GroupValue(b, "MemberCount"), 1);

  ASSERT_TRUE(DeleteGroupByName(*dm, "A", "B", true));
  EXPECT_EQ(MembersOf(b), (QList<int>{m1, m2, m3}));
  EXPECT_TRUE(MembersOf(a).isEmpty());
  EXPECT_EQ(GroupValue(b, "JoinCount"), joinsBefore + 2);
  EXPECT_EQ(GroupValue(b, "MemberCount"), 3);
  for (int m : {m1, m3}) {
    EXPECT_TRUE(History(m).contains(QStringLiteral("1005/%1").arg(b))) << m;
    EXPECT_EQ(MemberValue(m, "GroupMembership"), 1);
    EXPECT_EQ(MemberValue(m, "LastGroupJoined"), b);
  }
  EXPECT_EQ(MemberValue(m2, "GroupMembership"), 1);
  // With the group as its own target the call reports success and its three members stay linked.
  EXPECT_TRUE(DeleteGroupByName(*dm, "B", "B", true));
  EXPECT_EQ(MembersOf(b).size(), 3);
}

TEST_F(GroupRecordsTest, DeleteRemovingMembersDeletesThoseLeftWithoutAGroup) {
  const int a = AddGroup("A"), b = AddGroup("B");
  const int only = AddMember("only@example.com"), both = AddMember("both@example.com");
  ASSERT_EQ(AddUserToGroup(*dm, true, only, a, 0, "", false, false, false, "", true, true), 0);
  ASSERT_EQ(AddUserToGroup(*dm, true, both, a, 0, "", false, false, false, "", true, true), 0);
  ASSERT_EQ(AddUserToGroup(*dm, true, both, b, 0, "", false, false, false, "", true, true), 0);
  // The member in A alone is deleted, with one removal entry and history 1001/0. The member in
  // both groups keeps its record, drops to one group and gets 1001 with the ID of A.
  ASSERT_TRUE(DeleteGroup(*dm, a, -1, true));
  EXPECT_FALSE(MemberExists(only));
  EXPECT_EQ(RemovedCount("only@example.com"), 1);
  EXPECT_TRUE(History().contains(QStringLiteral("1001/0")));
  EXPECT_EQ(MemberValue(both, "GroupMembership"), 1);
  EXPECT_EQ(LinksOf(both), QList<int>{b});
  EXPECT_TRUE(History(both).contains(QStringLiteral("1001/%1").arg(a)));
}

TEST_F(GroupRecordsTest, CountersNeverGoBelowZeroAndRecountsCountRows) {
  const int g = AddGroup("G");
  const int m = AddMember("m@example.com");
  ASSERT_EQ(AddUserToGroup(*dm, true, m, g, 0, "", false, false, false, "", true, true), 0);
  // One member minus five would be -4, but the counter stops at 0. The recount then ignores the
  // stored number and counts the membership rows, giving 1; the recount of all groups later brings
  // 1 + 7 back to 1 in the same way.
  UpdateGroupCounters(*dm, g, -5, grkAdminDelete);
  EXPECT_EQ(GroupValue(g, "MemberCount"), 0);
  UpdateGroupCounters(*dm, g, GroupRecountDelta, 0);
  EXPECT_EQ(GroupValue(g, "MemberCount"), 1);
  EXPECT_EQ(GetGroupMemberCount(*dm, g, true), 1);
  UpdateGroupCounters(*dm, g, 7, 1011);
  ASSERT_TRUE(UpdateMembershipCountsForAllGroups(*dm));
  EXPECT_EQ(GroupValue(g, "MemberCount"), 1);
}

TEST_F(GroupRecordsTest, IDListsDefaultGroupsFlagsAndSubGroups) {
  const int a = AddGroup("A"), b = AddGroup("B");
  // Unknown names are skipped, and -1 is returned when nothing is left. The fourth argument
  // creates missing groups, and the last one leaves out locked ones, which is why B must be locked
  // before that check.
  EXPECT_EQ(GetGroupIDList(*dm, "A,Nothing,B", false, false, false), QStringLiteral("%1,%2").arg(a).arg(b));
  EXPECT_EQ(GetGroupIDList(*dm, "Nothing", false, false, false), "-1");
  const QString created = GetGroupIDList(*dm, "A,New", false, true, false);
  EXPECT_EQ(created.split(',').size(), 2);
  EXPECT_EQ(SetGroupLocked(*dm, "B", true), gfChanged);
  EXPECT_EQ(SetGroupLocked(*dm, "B", true), gfAlreadySo);
  EXPECT_EQ(SetGroupLocked(*dm, "Missing", true), gfFailed);
  EXPECT_EQ(LastGroupError(), "Unknown group: Missing");
  EXPECT_TRUE(IsGroupLocked(*dm, b));
  EXPECT_EQ(GetGroupIDList(*dm, "A,B", false, false, true), QString::number(a));
  EXPECT_EQ(SetGroupMemberSending(*dm, "A", false), gfChanged);

  // No group called General has been added here, so the first call has to make it and the second
  // must return the same row.
  const int general = GetDefaultGroupID(*dm);
  EXPECT_EQ(GroupText(general, "Group"), "General");
  EXPECT_EQ(GetDefaultGroupID(*dm), general);
  EXPECT_EQ(GetDefaultGroupName(*dm), "General");
  EXPECT_EQ(GroupText(GetOrphanedMembersGroupID(*dm), "Group"), "Orphaned_Members");

  const int c = AddGroup("C");
  // Builds the chain A, B, C. The list is left alone while AllowSubGroups is off; once it is on, A
  // brings in B and, through it, C.
  ASSERT_TRUE(SetGroupParent(*dm, "B", a));
  ASSERT_TRUE(SetGroupParentByName(*dm, "C", "B"));
  EXPECT_EQ(ExpandGroupListWithSubGroups(*dm, "A"), "A");
  dm->AllowSubGroups = true;
  EXPECT_EQ(ExpandGroupListWithSubGroups(*dm, "A"), "A,B,C");
  EXPECT_NE(c, a);

  RecordGroupMessageSent(*dm, "ALL", false);
  // B gets no count from this message, although it is a subgroup of A and subgroups are switched
  // on by now.
  RecordGroupMessageSent(*dm, "A, c", true);
  EXPECT_EQ(GroupValue(a, "AdminSentCount"), 1);
  EXPECT_EQ(GroupValue(a, "UserSentCount"), 1);
  EXPECT_EQ(GroupValue(b, "UserSentCount"), 0);
  EXPECT_EQ(GetGroupNameList(*dm, true).first(), "All Groups");
}

}  // namespace
}  // namespace qvt::test
