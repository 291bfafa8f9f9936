/*
 * Checks how joining and leaving groups change everything that has to agree: the link rows, the
 * counters of the group, the summary on the member, and the history. Most tests add groups and
 * members, call a membership function and read these values back from the tables. Others cover
 * questions about membership, the deletion of pending tasks, the list of group names, and the tags
 * that say where a change came from. Several functions work on the current record of a table, so a
 * test places the cursor first.
 */
#include "foundation/Exceptions.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

class MembershipTest : public MemberListTest {};

TEST_F(MembershipTest, JoinResultsAndARepeatedJoinChangesNothing) {
  const int g = AddGroup("Sports");
  const int m = AddMember("m@example.com");
  EXPECT_EQ(AddUserToGroup(*dm, true, m, g, 0, MakeTildeTag(stAdminAdjustment), false, true, false, "", true, true),
            mrDone);
  EXPECT_EQ(MemberValue(m, "GroupMembership"), 1);
  EXPECT_EQ(MemberValue(m, "LastGroupJoined"), g);
  // A history entry reads as code/group, and 1011 is the code for a join.
  EXPECT_EQ(History(m), QStringList{QStringLiteral("1011/%1").arg(g)});
  EXPECT_EQ(GroupValue(g, "MemberCount"), 1);
  EXPECT_EQ(GroupValue(g, "JoinCount"), 1);

  // Forgets the messages of the first join, so the check below is about the repeated one.
  messages.clear();
  // The member is already in the group, so no second link is written and no counter moves.
  // Counting the join again would make MemberCount differ from the number of links.
  EXPECT_EQ(AddUserToGroup(*dm, true, m, g, 0, "", true, true, false, "", true, true), mrNothingToDo);
  EXPECT_EQ(LinksOf(m), QList<int>{g});
  EXPECT_EQ(GroupValue(g, "MemberCount"), 1);
  EXPECT_EQ(GroupValue(g, "JoinCount"), 1);
  EXPECT_EQ(MemberValue(m, "GroupMembership"), 1);
  EXPECT_TRUE(messages.isEmpty());

  // No member has this ID. The result is mrFailed, which a caller can tell apart from
  // mrNothingToDo.
  EXPECT_EQ(AddUserToGroup(*dm, false, 999999, g, 0, "", false, false, false, "", true, true), mrFailed);
  const int second = AddGroup("Chess");
  EXPECT_EQ(AddUserToGroup(*dm, false, m, second, 0, "", false, false, false, "", true, true), mrDone);
  // A join by request names the group like one by the administrator.
  EXPECT_EQ(History(m).last(), QStringLiteral("1011/%1").arg(second));
  EXPECT_EQ(MemberValue(m, "GroupMembership"), 2);
}

TEST_F(MembershipTest, RemovalKindsChooseCountersAndHistoryCodes) {
  // The kind of removal chooses which counter of the group goes up and which code goes into the
  // history.
  struct Case {
    int Kind;
    const char* Counter;
    int HistoryCode;
  } cases[] = {{-9, "DeleteCount", 1001}, {-1, "UnsubscribeCount", 11002}, {9, "BounceCount", 2004}};
  for (const Case& c : cases) {
    // The history code is part of the names and the address, so every pass works on new rows and
    // the counters start from zero.
    const int keep = AddGroup(QStringLiteral("Keep%1").arg(c.HistoryCode));
    const int g = AddGroup(QStringLiteral("G%1").arg(c.HistoryCode));
    const int m = AddMember(QStringLiteral("k%1@example.com").arg(c.HistoryCode));
    // Keep is joined before the group to be left. LastGroupJoined therefore points at the second
    // group and must fall back to keep after the removal.
    ASSERT_EQ(AddUserToGroup(*dm, true, m, keep, 0, "", false, false, false, "", true, true), mrDone);
    ASSERT_EQ(AddUserToGroup(*dm, true, m, g, 0, "", false, false, false, "", true, true), mrDone);
    EXPECT_EQ(RemoveUserFromGroup(*dm, m, g, c.Kind, 0, false, false, true, true, true, true), mrDone);
    EXPECT_EQ(GroupValue(g, c.Counter), 1) << c.Kind;
    EXPECT_EQ(GroupValue(g, "MemberCount"), 0);
    EXPECT_EQ(MemberValue(m, "GroupMembership"), 1);
    EXPECT_EQ(MemberValue(m, "LastGroupJoined"), keep);
    EXPECT_EQ(History(m).last(), QStringLiteral("%1/%2").arg(c.HistoryCode).arg(g));
    EXPECT_EQ(RemovalHistoryCode(c.Kind), c.HistoryCode);
  }
  // An unknown kind has no history code.
  EXPECT_EQ(RemovalHistoryCode(-999), -1);
}

TEST_F(MembershipTest, RemovingTheLastGroupDeletesTheMemberAndRecordsItOnce) {
  const int g = AddGroup("Sports");
  const int m = AddMember("last@example.com");
  ASSERT_EQ(AddUserToGroup(*dm, true, m, g, 0, "", false, false, false, "", true, true), mrDone);
  // This was the only group of the member, so the member is deleted as well.
  EXPECT_EQ(RemoveUserFromGroup(*dm, m, g, -1, 0, false, true, true, true, true, true), mrDone);
  EXPECT_FALSE(MemberExists(m));
  EXPECT_EQ(RemovedCount("last@example.com"), 1);
  // The deletion has an entry of its own with group 0, since it concerns the member as a whole:
  // 11001 here, where leaving a single group by the same kind gives 11002.
  EXPECT_TRUE(History().contains(QStringLiteral("11001/0")));

  const int other = AddMember("none@example.com");
  // This member is in no group, so there is no link to remove. With the ninth argument false the
  // member stays.
  EXPECT_EQ(RemoveUserFromGroup(*dm, other, g, -9, 0, false, false, false, false, true, true), mrNothingToDo);
  EXPECT_TRUE(MemberExists(other));
  // With the ninth argument true a member without groups is deleted, yet the result is still
  // mrNothingToDo, as no link was removed. That result does not mean the member still exists.
  EXPECT_EQ(RemoveUserFromGroup(*dm, other, g, -9, 0, false, false, false, true, true, true), mrNothingToDo);
  EXPECT_FALSE(MemberExists(other));
}

TEST_F(MembershipTest, SummaryCountNeverGoesBelowZero) {
  const int g = AddGroup("Sports");
  const int m = AddMember("zero@example.com");
  // The member has joined nothing, so a removal meets a count of 0 and must leave it there.
  UpdateMemberGroupSummary(*dm, m, 1, g, 1001, 0, 1);
  EXPECT_EQ(MemberValue(m, "GroupMembership"), 0);
}

TEST_F(MembershipTest, MemberRemovalIsAllOrNothing) {
  const int a = AddGroup("A"), b = AddGroup("B");
  const int m = AddMember("whole@example.com");
  ASSERT_EQ(AddUserToGroup(*dm, true, m, a, 0, "", false, false, false, "", true, true), mrDone);
  ASSERT_EQ(AddUserToGroup(*dm, true, m, b, 0, "", false, false, false, "", true, true), mrDone);
  ASSERT_TRUE(MemberExists(m));
  // Writes to the current member, hence the check just before. It adds a row in a third table, so
  // the rollback has to cover more than links and counters.
  SetCurrentMemberCustomField(*dm, "Web Site", "https://example.com");

  int deletes = 0;
  // Lets the first link go and fails on the second, so the removal breaks off when part of the
  // work is done.
  dm->tblLinks->BeforeDelete = [&deletes](TDataSet*) {
    if (++deletes == 2) throw EError("record is locked");
  };
  ASSERT_TRUE(MemberExists(m));
  // The error does not reach the caller. It becomes False, and the checks below find links,
  // counters and custom field as they were, with no transaction left open.
  EXPECT_FALSE(RemoveCurrentMemberAndSubbedGroups(*dm, -9, "test", false, 0, 1001, true));
  // The hook counts in a local variable and would get in the way of the second attempt.
  dm->tblLinks->BeforeDelete = nullptr;
  EXPECT_TRUE(MemberExists(m));
  EXPECT_EQ(LinksOf(m), (QList<int>{a, b}));
  EXPECT_EQ(GroupValue(a, "MemberCount"), 1);
  EXPECT_EQ(dm->tblAssignedCustomFields->RecordCount(), 1);
  EXPECT_FALSE(dm->InTransaction());

  // The function removes the member tblMain stands on, so the cursor has to be placed again after
  // the failed attempt.
  ASSERT_TRUE(MemberExists(m));
  EXPECT_TRUE(RemoveCurrentMemberAndSubbedGroups(*dm, -9, "test", false, 0, 1001, true));
  EXPECT_FALSE(MemberExists(m));
  EXPECT_TRUE(LinksOf(m).isEmpty());
  EXPECT_EQ(GroupValue(a, "MemberCount"), 0);
  EXPECT_EQ(GroupValue(b, "DeleteCount"), 1);
  EXPECT_EQ(dm->tblAssignedCustomFields->RecordCount(), 0);
  EXPECT_EQ(RemovedCount("whole@example.com"), 1);
  EXPECT_TRUE(History().contains(QStringLiteral("1001/0")));
}

TEST_F(MembershipTest, MembershipQuestions) {
  const int a = AddGroup("A"), b = AddGroup("B"), c = AddGroup("C");
  const int m = AddMember("q@example.com");
  ASSERT_EQ(AddUserToGroup(*dm, true, m, a, 0, "", false, false, false, "", true, true), mrDone);
  ASSERT_EQ(AddUserToGroup(*dm, true, m, b, 0, "", false, false, false, "", true, true), mrDone);
  EXPECT_TRUE(IsMemberInGroups(*dm, m, "B"));
  EXPECT_FALSE(IsMemberInGroups(*dm, m, "C"));
  // One matching group in the list is enough. "all groups" is understood in any case, and member
  // ID 0 is in no group.
  EXPECT_TRUE(IsMemberInGroups(*dm, m, "C,A"));
  EXPECT_TRUE(IsMemberInGroups(*dm, m, "all groups"));
  EXPECT_FALSE(IsMemberInGroups(*dm, 0, "A"));
  EXPECT_EQ(GetMemberGroupNames(*dm, m), "A,B");
  EXPECT_EQ(GetMemberGroupIDs(*dm, m), QStringLiteral("%1,%2").arg(a).arg(b));
  // The fraction must come back too, so the time of day is not lost from the join date.
  SetMemberGroupJoinDate(*dm, m, a, 46000.5);
  EXPECT_DOUBLE_EQ(GetMemberGroupJoinDate(*dm, m, "A"), 46000.5);
  // Without a membership there is no date, and the result is 0.
  EXPECT_EQ(GetMemberGroupJoinDateByID(*dm, m, c), 0);
  int last = 0;
  EXPECT_EQ(GetMemberGroupCountAndLast(*dm, m, last), 2);
  // Both groups are accepted, because the test does not settle which of the two counts as the
  // last.
  EXPECT_TRUE(last == a || last == b);

  // The prefix is required in any case of letters: "uid12" gives 12, but a bare "12" gives -1.
  struct Uid {
    const char* Text;
    int ID;
  } uids[] = {{"uid12", 12}, {"UID15001", 15001}, {"UIDx", -1}, {"12", -1}, {"", -1}};
  for (const Uid& u : uids) EXPECT_EQ(MemberIDFromUID(u.Text), u.ID) << u.Text;
}

TEST_F(MembershipTest, AddressesInAndOutOfGroupsAndTheirGroupsText) {
  const int a = AddGroup("A"), b = AddGroup("B");
  AddGroup("C");
  const int m = AddMember("in@example.com");
  AddMember("none@example.com");
  ASSERT_EQ(AddUserToGroup(*dm, true, m, a, 0, "", false, false, false, "", true, true), mrDone);
  ASSERT_EQ(AddUserToGroup(*dm, true, m, b, 0, "", false, false, false, "", true, true), mrDone);
  const TSmtpAddress in{QString(), "IN@example.com"}, none{QString(), "none@example.com"},
      stranger{QString(), "stranger@example.com"};
  struct Case {
    TSmtpAddress Address;
    const char* Groups;
    bool Expected;
  } cases[] = {
      {in, "A", true},          {in, "C", false},         {in, "C,B", true},     {in, "C,Unknown", false},
      {in, "ALL", true},        {none, "A", false},       {none, "all groups", true},
      {stranger, "ALL", false}, {TSmtpAddress{}, "A", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsAddressInGroups(*dm, c.Address, c.Groups), c.Expected) << c.Address.Email.toStdString() << " " << c.Groups;

  EXPECT_EQ(GetMemberGroupsTextByAddress(*dm, in), "A,B");
  // The lookup by address leaves tblMain on the member found, so it moves the cursor as a side
  // effect.
  EXPECT_EQ(dm->tblMain->FieldByName("Index")->AsInteger(), m);
  EXPECT_EQ(GetMemberGroupsTextByAddress(*dm, none), "");
  EXPECT_EQ(GetMemberGroupsTextByAddress(*dm, stranger), "");
  ASSERT_EQ(RemoveUserFromGroup(*dm, m, b, -9, 0, false, false, false, false, true, true), mrDone);
  // The text is worked out from the present links, so it follows the removal.
  EXPECT_EQ(GetMemberGroupsTextByAddress(*dm, in), "A");
}

TEST_F(MembershipTest, TheCountWithTheLastValue) {
  const int a = AddGroup("A"), b = AddGroup("B");
  const int m = AddMember("q@example.com");
  const QString sql = QStringLiteral("SELECT \"GroupID\" FROM %1 WHERE \"UserID\"=%2 ORDER BY \"GroupID\"")
                          .arg(dm->SqlTableName(*dm->tblLinks))
                          .arg(m);
  // Starts with a value that no case expects, which shows that last is written even when there are
  // no rows.
  int last = 99;
  EXPECT_EQ(PerformSQLCountWithLastValue(*dm, sql, last), 0);
  EXPECT_EQ(last, -1);
  // B is joined before A, so the order asked for in the SQL, not the order of joining, decides
  // which value comes last.
  ASSERT_EQ(AddUserToGroup(*dm, true, m, b, 0, "", false, false, false, "", true, true), mrDone);
  ASSERT_EQ(AddUserToGroup(*dm, true, m, a, 0, "", false, false, false, "", true, true), mrDone);
  EXPECT_EQ(PerformSQLCountWithLastValue(*dm, sql, last), 2);
  EXPECT_EQ(last, std::max(a, b));
  // SQL that fails gives -1 and an entry in the log instead of an exception, so a caller can tell
  // an error from a count of 0.
  EXPECT_EQ(PerformSQLCountWithLastValue(*dm, "SELECT nothing FROM nowhere", last), -1);
  EXPECT_EQ(last, -1);
  EXPECT_FALSE(log.filter("PerformSQLCount: ERROR: ").isEmpty());
}

TEST_F(MembershipTest, PendingTasksOfAnAddressAreDeletedAndOnlyThose) {
  const int m = AddMember("member@example.com");
  const int other = AddMember("other@example.com");
  TLORNEXTable& tasks = *dm->tblSendTasks;
  const auto addTask = [&](int userID, const QString& recipients) {
    tasks.Append();
    tasks.FieldByName("CheckUserID")->SetAsInteger(userID);
    tasks.FieldByName("DisplayRecipients")->SetAsString(recipients);
    tasks.Post();
  };
  // The tasks differ in how they point to an address: by member ID, by an address in varying case,
  // by an address within a list, or by a text that just resembles it.
  addTask(m, "member@example.com");
  addTask(m, "Welcome to the group");
  addTask(other, "other@example.com");
  addTask(0, "stranger@example.com");
  addTask(0, "Stranger@Example.com");
  addTask(0, "stranger@example.com, someone@example.com");
  addTask(0, "Group: stranger");
  const auto left = [&] {
    QStringList rows;
    // Reads the whole table whatever filter was left on it. Sorting makes the comparison
    // independent of the row order.
    tasks.SetFiltered(false);
    for (tasks.First(); !tasks.Eof(); tasks.Next())
      rows << QStringLiteral("%1 %2").arg(tasks.FieldByName("CheckUserID")->AsInteger()).arg(tasks.FieldByName("DisplayRecipients")->AsString());
    rows.sort();
    return rows;
  };
  // Tasks of a member are found by ID, so the one that shows "Welcome to the group" goes too.
  EXPECT_TRUE(DeletePendingTasksOfAddress(*dm, TSmtpAddress{QString(), "Member@example.com"}));
  const auto sorted = [](QStringList rows) {
    rows.sort();
    return rows;
  };
  EXPECT_EQ(left(), sorted({QStringLiteral("%1 other@example.com").arg(other), "0 Group: stranger",
                            "0 Stranger@Example.com", "0 stranger@example.com",
                            "0 stranger@example.com, someone@example.com"}));
  // For an address without a member, tasks go when the ID is 0 and the recipients are exactly this
  // address in any case. A list that also names someone else stays. The result is False although
  // two tasks were deleted, so it does not tell whether anything went.
  EXPECT_FALSE(DeletePendingTasksOfAddress(*dm, TSmtpAddress{QString(), "stranger@example.com"}));
  EXPECT_EQ(left(), sorted({QStringLiteral("%1 other@example.com").arg(other), "0 Group: stranger",
                            "0 stranger@example.com, someone@example.com"}));
  // An empty address must not match tasks that have no member ID.
  EXPECT_FALSE(DeletePendingTasksOfAddress(*dm, TSmtpAddress{}));
  EXPECT_EQ(left().size(), 3);
}

TEST_F(MembershipTest, TheGroupNameListFollowsARenameAndKeepsTheCount) {
  AddGroup("Alpha");
  const int beta = AddGroup("Beta");
  EXPECT_EQ(GetGroupNameList(*dm, false), (QStringList{"Alpha", "Beta"}));
  // Fetching the names also brings the stored number of groups up to date.
  EXPECT_EQ(dm->DatabaseProperties.Groups, 2);
  // ModifyGroup changes the group tblGroups stands on, so Beta has to be found first.
  ASSERT_TRUE(LocateGroupByID(*dm, beta, false));
  ModifyGroup(*dm, "Gamma", TGroupProperties{});
  // With true, "All Groups" is put in front of the names. It is not a real group and does not
  // enter the count.
  EXPECT_EQ(GetGroupNameList(*dm, true), (QStringList{"All Groups", "Alpha", "Gamma"}));
  QStringList rebuilt;
  // Puts the filter on tblGroups in place before the list is built from the table.
  FilterGroupsTableToActive(*dm, false);
  RebuildGroupNameList(*dm, rebuilt);
  EXPECT_EQ(rebuilt, (QStringList{"Alpha", "Gamma"}));
  AddGroup("Delta");
  EXPECT_EQ(GetGroupNameList(*dm, false), (QStringList{"Alpha", "Delta", "Gamma"}));
  EXPECT_EQ(dm->DatabaseProperties.Groups, 3);
}

TEST(MembershipTags, TagsAndTheirTexts) {
  // A tag is "~code" with an optional "~detail", and the detail is worked into the text. An
  // unknown code is shown as its number, and text without a tag is returned unchanged with code
  // -1. Tags joined by "|" give one line each, and the code is that of the first.
  struct Case {
    const char* Info;
    const char* Text;
    int Code;
  } cases[] = {
      {"~107~members.csv", "Importing of members from the file, members.csv", 107},
      {"~118", "Remote adjustment of group membership by Administrator", 118},
      {"~101", "Change enacted by web form", 101},
      {"~101~a@example.com", "Change enacted by web form posted by a@example.com", 101},
      {"~999", "999", 999},
      {"typed by hand", "typed by hand", -1},
      {"~104~2026-03-03|~100", "Confirmed by Double Opt-In on 2026-03-03\r\nAdjustment of group membership by Administrator",
       104},
  };
  for (const Case& c : cases) {
    // Set to a value that no case expects, so a code left unwritten would fail the check.
    int code = 0;
    EXPECT_EQ(DescribeInsertionInfo(c.Info, code), c.Text) << c.Info;
    EXPECT_EQ(code, c.Code) << c.Info;
  }
  EXPECT_EQ(MakeTildeTag(107, "x.csv"), "~107~x.csv");
  // Without a detail the second tilde is left out too, which matches the short form read above.
  EXPECT_EQ(MakeTildeTag(113), "~113");
}

}  // namespace
}  // namespace qvt::test
