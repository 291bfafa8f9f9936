#include <gtest/gtest.h>

#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/maintenance/OrphanChecks.h"
#include "memberdb/maintenance/tests/MaintenanceFixture.h"

namespace {

using qvt::test::MaintenanceTest;

class OrphanChecksTest : public MaintenanceTest {
protected:
  void SetUp() override {
    MaintenanceTest::SetUp();
    general = AddGroup("General");
    deleted = AddGroup("Old~Deleted", [](TLORNEXTable& g) { g.FieldByName("GroupDeleted")->SetAsBoolean(true); });
  }
  // Members only in the deleted group, their cached count 1.
  QList<int> AddOrphans(int Count) {
    QList<int> ids;
    for (int i = 0; i < Count; ++i) {
      const int id = AddMember(QStringLiteral("orphan%1@example.com").arg(i), {},
                               [](TLORNEXTable& m) { m.FieldByName("GroupMembership")->SetAsInteger(1); });
      AddLink(id, deleted);
      ids << id;
    }
    return ids;
  }
  int HistoryRows(int Code) {
    int n = 0;
    TLORNEXTable& h = *dm->tblHistory;
    h.SetFiltered(false);
    for (h.First(); !h.Eof(); h.Next())
      if (h.FieldByName("HistoryCode")->AsInteger() == Code) ++n;
    return n;
  }
  int RemovedRows() { return Rows(*dm->tblRemoved); }
  int GroupIDOf(int MemberID) {
    int last = -1;
    return GetMemberGroupCountAndLast(*dm, MemberID, last) == 1 ? last : -1;
  }

  int general = 0, deleted = 0;
};

TEST_F(OrphanChecksTest, FiveMembersOnlyInDeletedGroupsAreRemovedWithoutAQuestion) {
  const QList<int> orphans = AddOrphans(5);
  const int kept = AddMember("kept@example.com", {}, [](TLORNEXTable& m) { m.FieldByName("GroupMembership")->SetAsInteger(3); });
  AddLink(kept, general);

  EXPECT_TRUE(CheckForOrphanedMembers(*dm));
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  for (int id : orphans) EXPECT_FALSE(LocateMemberRecord(*dm, id));
  EXPECT_EQ(HistoryRows(11001), 5);
  EXPECT_EQ(RemovedRows(), 5);
  // The member whose cached count was wrong is recounted.
  ASSERT_TRUE(LocateMemberRecord(*dm, kept));
  EXPECT_EQ(dm->tblMain->FieldByName("GroupMembership")->AsInteger(), 1);
  EXPECT_EQ(Rows(*dm->tblLinks), 1);
}

TEST_F(OrphanChecksTest, SixOrphansAskAndYesPutsThemIntoTheOrphanGroupWithItsTag) {
  const QList<int> orphans = AddOrphans(6);
  answer = TMessageAnswer::Yes;
  EXPECT_TRUE(CheckForOrphanedMembers(*dm));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0],
            "6 members were found in your database that do not belong to any group. Do you want QVT to add these "
            "members to the group, \"Orphaned_Members\"?\r\n\r\nYes: Add orphaned members to the group, "
            "\"Orphaned_Members\"\r\nNo: Orphaned members will be removed from the mailing list");
  const int orphanGroup = GetOrphanedMembersGroupID(*dm);
  for (int id : orphans) {
    ASSERT_TRUE(LocateMemberRecord(*dm, id));
    EXPECT_EQ(GroupIDOf(id), orphanGroup);
  }
  TLORNEXTable& links = *dm->tblLinks;
  links.SetFiltered(false);
  for (links.First(); !links.Eof(); links.Next())
    EXPECT_EQ(links.FieldByName("InsertionInfo")->AsString(), "~117");
  EXPECT_EQ(RemovedRows(), 0);
}

TEST_F(OrphanChecksTest, SixOrphansAnsweredNoAreRemovedIntoTheRemovedList) {
  AddOrphans(6);
  answer = TMessageAnswer::No;
  EXPECT_TRUE(CheckForOrphanedMembers(*dm));
  EXPECT_EQ(messages.size(), 1);
  EXPECT_EQ(Rows(*dm->tblMain), 0);
  EXPECT_EQ(HistoryRows(11001), 6);
  EXPECT_EQ(RemovedRows(), 6);
}

TEST_F(OrphanChecksTest, ACancelledDeleteOfDeletedGroupsMembershipsStopsTheCheck) {
  AddOrphans(3);
  SetQueryAbort(false);
  // The statement's progress is cancelled by the user.
  MainWindowServices().ShowStatusProgress = [](int, int, bool, bool) { SetQueryAbort(true); };
  MainWindowServices().ShowProgress = [](const QString&, const QString&, int, int, bool, bool) { return false; };
  MainWindowServices().OperationCancelled = [] { return true; };
  EXPECT_FALSE(CheckForOrphanedMembers(*dm));
  SetQueryAbort(false);
  EXPECT_EQ(log.filter("CheckForOrphanedMembers: Cancelled").size(), 1) << log.join("\n").toStdString();
  // Nothing was counted or removed on the half-done table.
  EXPECT_TRUE(progress.filter("Checking group counts").isEmpty());
  EXPECT_EQ(Rows(*dm->tblMain), 3);
  EXPECT_EQ(HistoryRows(11001), 0);
}

TEST_F(OrphanChecksTest, MembershipRowsOfMissingMembersGoWithAHistoryRowAndAskAboveTen) {
  const int kept = AddMember("kept@example.com");
  AddLink(kept, general);
  for (int i = 0; i < 3; ++i) AddLink(9000 + i, general);
  EXPECT_TRUE(CheckTblLinksForOrphans(*dm));
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Rows(*dm->tblLinks), 1);
  EXPECT_EQ(HistoryRows(4002), 3);

  for (int i = 0; i < 11; ++i) AddLink(9100 + i, general);
  answer = TMessageAnswer::No;
  EXPECT_TRUE(CheckTblLinksForOrphans(*dm));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "11 references were found in your database to members that no longer exist. Do you want QVT "
                         "to remove these orphaned references?");
  EXPECT_EQ(Rows(*dm->tblLinks), 12);
  answer = TMessageAnswer::Yes;
  EXPECT_TRUE(CheckTblLinksForOrphans(*dm));
  EXPECT_EQ(Rows(*dm->tblLinks), 1);
  EXPECT_EQ(HistoryRows(4002), 14);
  // The walk covers the last tenth of the bar: 98 to 108 of 109 for 11 rows.
  const QStringList walk = progress.filter("Removing orphaned reference (UID91");
  ASSERT_EQ(walk.size(), 11);
  EXPECT_TRUE(walk.first().endsWith("|98/109")) << walk.first().toStdString();
  EXPECT_TRUE(walk.last().endsWith("|108/109")) << walk.last().toStdString();
}

}  // namespace
