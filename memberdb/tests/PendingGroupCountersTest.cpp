#include <gtest/gtest.h>

#include <vector>

#include "memberdb/GroupCounters.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/PendingGroupCounters.h"
#include "memberdb/tests/MemberListFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {
namespace {

// One change of UpdateGroupCounters on the n-th group of a set.
struct TChange {
  int Group;
  int Delta;
  int Kind;
};

// Joins, removals of each kind, a removal below zero and a join after it.
const std::vector<TChange> kChanges = {
    {0, 1, 0}, {1, 1, 0}, {0, 1, 0}, {2, -1, grkUnsubscribe}, {2, 1, 0}, {0, -1, grkBounce},
    {1, -1, grkAdminDelete}, {1, 2, 0}, {0, -1, grkUnsubscribe}, {0, -1, grkUnsubscribe}, {0, 1, 0},
};

class PendingGroupCountersTest : public MemberListTest {
protected:
  std::vector<int> Groups(const QString& Prefix) {
    std::vector<int> ids;
    for (const char* name : {"A", "B", "C"}) ids.push_back(AddGroup(Prefix + name));
    return ids;
  }
  // Applies the changes to the groups, committing after every Every changes
  // when Every is above 0.
  void Apply(const std::vector<int>& Ids, int Every) {
    int n = 0;
    for (const TChange& c : kChanges) {
      UpdateGroupCounters(*dm, Ids[std::size_t(c.Group)], c.Delta, c.Kind);
      if (Every > 0 && ++n % Every == 0) dm->CommitAndRestartTransaction();
    }
  }
  // The counters of a group as a text, with whether each date is set.
  QString Counters(int Id) {
    QString text;
    for (const char* field : {"MemberCount", "JoinCount", "UnsubscribeCount", "BounceCount", "DeleteCount"})
      text += QStringLiteral("%1=%2 ").arg(field).arg(GroupValue(Id, field));
    for (const char* field : {"LastJoinDate", "LastUnsubscribeDate", "LastBounceDate", "LastDeleteDate"})
      text += QStringLiteral("%1:%2 ").arg(field).arg(DateTimeField(*dm->tblGroups, field) > 1);
    return text;
  }
};

// A batch inside transactions ends with the counters the changes give one
// at a time outside one, with commits between the changes or without.
TEST_F(PendingGroupCountersTest, TheSumsEqualTheChangesOneAtATime) {
  const std::vector<int> single = Groups("One"), batched = Groups("Batched"), committed = Groups("Committed");
  Apply(single, 0);
  {
    const TGroupCounterBatch batch(*dm);
    dm->StartTransaction();
    Apply(batched, 0);
    dm->CommitTransaction();
    dm->StartTransaction();
    Apply(committed, 4);
    dm->CommitTransaction();
  }
  for (std::size_t g = 0; g < single.size(); ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(Counters(batched[g]), Counters(single[g]));
    EXPECT_EQ(Counters(committed[g]), Counters(single[g]));
  }
  EXPECT_EQ(GroupValue(single[0], "MemberCount"), 1);  // 2 joins, 3 removals (one below 0), 1 join
}

// What is pending goes with a rollback, and readers inside the transaction
// see the counts the changes made so far.
TEST_F(PendingGroupCountersTest, ARollbackDropsThemAndReadersSeeThemBefore) {
  const std::vector<int> ids = Groups("Rolled");
  Apply(ids, 0);
  const QString before = Counters(ids[1]);
  const TGroupCounterBatch batch(*dm);
  dm->StartTransaction();
  UpdateGroupCounters(*dm, ids[1], 1, 0);
  UpdateGroupCounters(*dm, ids[1], 1, 0);
  // The reader writes what is pending before the row is read directly.
  EXPECT_EQ(GetGroupMemberCount(*dm, ids[1], false), 4);
  EXPECT_EQ(GroupValue(ids[1], "MemberCount"), 4);
  UpdateGroupCounters(*dm, ids[1], 1, 0);
  dm->RollbackTransaction();
  EXPECT_EQ(Counters(ids[1]), before);
  // The batch goes on after the rollback.
  dm->StartTransaction();
  UpdateGroupCounters(*dm, ids[1], 1, 0);
  dm->CommitTransaction();
  EXPECT_EQ(GroupValue(ids[1], "MemberCount"), 3);
  EXPECT_EQ(GroupValue(ids[1], "JoinCount"), 4);
}

// Without a transaction, or for a deleted group, a change is written at once.
TEST_F(PendingGroupCountersTest, OutsideATransactionNothingWaits) {
  const std::vector<int> ids = Groups("Direct");
  const TGroupCounterBatch batch(*dm);
  UpdateGroupCounters(*dm, ids[0], 1, 0);
  EXPECT_TRUE(PendingGroupCountersOf(*dm)->IsEmpty());
  EXPECT_EQ(GroupValue(ids[0], "JoinCount"), 1);
  dm->StartTransaction();
  UpdateGroupCounters(*dm, ids[0], 1, 0);
  EXPECT_FALSE(PendingGroupCountersOf(*dm)->IsEmpty());
  dm->CommitTransaction();
  EXPECT_TRUE(PendingGroupCountersOf(*dm)->IsEmpty());
  EXPECT_EQ(GroupValue(ids[0], "JoinCount"), 2);
}

}  // namespace
}  // namespace qvt::test
