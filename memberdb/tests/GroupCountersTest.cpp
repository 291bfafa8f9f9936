/*
 * Checks how a join, a removal or a recount changes the counters in a group's row. Each test
 * appends a group, calls UpdateGroupCounters with a signed delta and a removal kind, and reads the
 * row back. A positive delta is a join and a negative one a removal, while GroupRecountDelta takes
 * the member count from the callback, which is left empty in the other calls.
 */
#include "memberdb/GroupCounters.h"
#include "memberdb/tests/HistoryTablesFixture.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {
namespace {

class GroupCountersTest : public HistoryTablesTest {
protected:
  int AddGroup(const char* Name, int MemberCount, bool Deleted = false) {
    TLORNEXTable& groups = ListTable("qvt_grps.dat");
    groups.Append();
    groups.FieldByName("Group")->SetAsString(QString::fromLatin1(Name));
    groups.FieldByName("MemberCount")->SetAsInteger(MemberCount);
    groups.FieldByName("GroupDeleted")->SetAsVariant(Deleted);
    for (const char* field : {"JoinCount", "DeleteCount", "UnsubscribeCount", "BounceCount"})
      groups.FieldByName(field)->SetAsInteger(0);
    groups.Post();
    return groups.FieldByName("Index")->AsInteger();
  }
  int Value(int Id, const char* Field) {
    TLORNEXTable& groups = ListTable("qvt_grps.dat");
    // The row is located again because the update works on the same table. The cursor stays there
    // afterwards, and the LastJoinDate check that follows a Value call relies on it.
    EXPECT_TRUE(groups.Locate("Index", Id, 0));
    return groups.FieldByName(Field)->AsInteger();
  }
  TLORNEXTable& Groups() { return ListTable("qvt_grps.dat"); }
};

TEST_F(GroupCountersTest, JoinsAndRemovalsByKind) {
  const int id = AddGroup("Sports", 10);
  UpdateGroupCounters(Groups(), id, 2, 0, {});
  EXPECT_EQ(Value(id, "JoinCount"), 2);
  EXPECT_FALSE(Groups().FieldByName("LastJoinDate")->AsVariant().isNull());
  UpdateGroupCounters(Groups(), id, -1, grkAdminDelete, {});
  UpdateGroupCounters(Groups(), id, -2, grkUnsubscribe, {});
  UpdateGroupCounters(Groups(), id, -3, grkBounce, {});
  // Kind 5 adds to none of the three removal counters checked below, yet the member still leaves,
  // so MemberCount ends at 5.
  UpdateGroupCounters(Groups(), id, -1, 5, {});
  EXPECT_EQ(Value(id, "DeleteCount"), 1);
  EXPECT_EQ(Value(id, "UnsubscribeCount"), 2);
  EXPECT_EQ(Value(id, "BounceCount"), 3);
  EXPECT_EQ(Value(id, "MemberCount"), 10 + 2 - 1 - 2 - 3 - 1);
}

TEST_F(GroupCountersTest, CounterDatesFollowTheProgramClock) {
  const QDateTime then(QDate(2024, 2, 3), QTime(10, 30));
  ScopedFixedClock clock(then);
  const int id = AddGroup("Bridge", 5);
  UpdateGroupCounters(Groups(), id, 1, 0, {});
  ASSERT_TRUE(Groups().Locate("Index", id, 0));
  EXPECT_EQ(Groups().FieldByName("LastJoinDate")->AsVariant().toDateTime(), then);
  clock.Set(then.addDays(2));
  UpdateGroupCounters(Groups(), id, -1, grkUnsubscribe, {});
  ASSERT_TRUE(Groups().Locate("Index", id, 0));
  // An unsubscribe two days later moves its own date and must leave the join date at the earlier
  // time.
  EXPECT_EQ(Groups().FieldByName("LastUnsubscribeDate")->AsVariant().toDateTime(), then.addDays(2));
  EXPECT_EQ(Groups().FieldByName("LastJoinDate")->AsVariant().toDateTime(), then);
}

TEST_F(GroupCountersTest, MemberCountNeverBelowZero) {
  const int id = AddGroup("Chess", 3);
  // 3 - 5 would be -2, so MemberCount stops at 0 while DeleteCount still takes the full 5.
  UpdateGroupCounters(Groups(), id, -5, grkAdminDelete, {});
  EXPECT_EQ(Value(id, "MemberCount"), 0);
  EXPECT_EQ(Value(id, "DeleteCount"), 5);
}

TEST_F(GroupCountersTest, RecountValueNeverReachesMemberCount) {
  const int id = AddGroup("Golf", 7);
  int asked = -1;
  UpdateGroupCounters(Groups(), id, GroupRecountDelta, 0, [&](int group) {
    asked = group;
    return 4;
  });
  EXPECT_EQ(asked, id);
  EXPECT_EQ(Value(id, "MemberCount"), 4);
  EXPECT_EQ(Value(id, "DeleteCount"), 0);
  // A negative recount is held at 0 as well.
  UpdateGroupCounters(Groups(), id, GroupRecountDelta, 0, [](int) { return -3; });
  EXPECT_EQ(Value(id, "MemberCount"), 0);
}

TEST_F(GroupCountersTest, DeletedUnknownAndNegativeGroupsUntouched) {
  const int gone = AddGroup("Old (Deleted)", 0, true);
  UpdateGroupCounters(Groups(), gone, 3, 0, {});
  EXPECT_EQ(Value(gone, "JoinCount"), 0);
  // Ids that match no row must not create one, so the table still holds just the deleted group.
  UpdateGroupCounters(Groups(), gone + 100, 3, 0, {});
  UpdateGroupCounters(Groups(), -1, 3, 0, {});
  EXPECT_EQ(Groups().RecordCount(), 1);
}

}  // namespace
}  // namespace qvt::test
