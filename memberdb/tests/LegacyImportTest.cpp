/*
 * Imports an old-format folder into the open member database and compares the resulting tables
 * with expected rows. The fixture first stores one group and one member that the old data also
 * touches, so the import has to merge as well as add. One test lets every task finish, one cancels
 * through the progress callback, and one makes the membership write fail. Table contents are read
 * back through Rows, which joins the fields with "|" in table order, while messages and log
 * entries show how the run ended.
 */
#include "memberdb/ProcessingErrors.h"
#include "memberdb/tests/LegacyFixture.h"

namespace qvt::test {
namespace {

class LegacyImportTest : public LegacyTest {
protected:
  void SetUp() override {
    // The base SetUp comes first because it opens the database and installs the message hook that
    // the last assertion here prints from.
    LegacyTest::SetUp();
    TLegacyFolder(OldFolder()).CreateVersion4();
    oldGroup = AddGroup("Old");
    existing = AddMember("existing@example.com");
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // without this earlier membership.
    ASSERT_EQ(AddUserToGroup(*dm, true, existing, oldGroup, 0, "", false, false, false, "", true, true), mrDone);
    ASSERT_TRUE(Legacy().OpenLegacyDatabase(OldFolder())) << messages.join("\n").toStdString();
    // Drops whatever opening the old folder reported, so that messages.last() and the size checks
    // in the tests see the import's messages only.
    messages.clear();
  }
  QStringList MemberRows() {
    return Rows(*dm->tblMain, {"Email", "Domain", "FullName", "FirstName", "LastName", "City", "BounceCount",
                               "RecordDate", "LastGroupJoined", "GroupMembership"});
  }
  QStringList Links(int MemberID) {
    QStringList rows;
    // The member ID is the first piece and is cut off after matching: "7|3|from the fair" for
    // member 7 becomes "3|from the fair".
    for (const QString& row : Rows(*dm->tblLinks, {"UserID", "GroupID", "InsertionInfo"}))
      if (row.section('|', 0, 0) == QString::number(MemberID)) rows << row.section('|', 1);
    return rows;
  }
  // Gives the index of the first matching row, or -1. An empty Name matches any name; an empty
  // Email finds members stored without an address, and then Name tells them apart. The table
  // cursor stays on the row found.
  int MemberOf(const QString& Email, const QString& Name = {}) {
    TLORNEXTable& m = *dm->tblMain;
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("Email")->AsString() == Email && (Name.isEmpty() || m.FieldByName("FullName")->AsString() == Name))
        return m.FieldByName("Index")->AsInteger();
    return -1;
  }

  int oldGroup = 0, existing = 0;
};

TEST_F(LegacyImportTest, EveryTaskWritesTheOldRowsThroughTheMemberDatabase) {
  // Starts at -1, a value no count can have, so a count that is never written fails the check.
  int added = -1;
  ASSERT_EQ(ImportLegacyData(Legacy(), settings, &added), TLegacyImportResult::Done) << messages.join("\n").toStdString();
  EXPECT_EQ(added, 4);
  EXPECT_EQ(messages.last(),
            "Your mailing list database has been imported.  4 members have been added to your database.");

  // Members: the row without address or name is skipped, the one present is not duplicated.
  const int chess = Group("Chess"), poetry = Group("Poetry"), unassigned = Group("Unassigned_Group");
  // These IDs are put into the expected rows below, so a group that was not created ends the test
  // here and not in a confusing row mismatch.
  ASSERT_GT(chess, 0);
  ASSERT_GT(poetry, 0);
  ASSERT_GT(unassigned, 0);
  const QStringList members = MemberRows();
  // Five rows are the one from SetUp plus the four added.
  EXPECT_EQ(members.size(), 5) << members.join("\n").toStdString();
  // The stored domain is upper case although the address is not. The last two values are
  // LastGroupJoined, here the ID of Chess, and GroupMembership.
  EXPECT_TRUE(members.contains(QStringLiteral("ann@example.com|EXAMPLE.COM|Ann Archer|Ann|Archer|Leeds|2|"
                                              "2003-05-06T10:00:00|%1|1")
                                   .arg(chess)))
      << members.join("\n").toStdString();
  // Names guessed from the full name when the old first and last names are empty.
  EXPECT_TRUE(members.contains(
      QStringLiteral("bob@example.com|EXAMPLE.COM|Bob Baker|Bob|Baker|Leeds|2|2003-05-06T10:00:00|%1|2").arg(poetry)))
      << members.join("\n").toStdString();
  // Carol has no address and can be found by name only.
  const int carol = MemberOf("", "Carol Nomail"), dave = MemberOf("dave@example.com");
  ASSERT_GT(carol, 0);
  // Comparing whole lists also proves that there is exactly one membership, so a duplicate link
  // would fail.
  EXPECT_EQ(Links(carol), QStringList{QStringLiteral("%1|from the fair").arg(poetry)});
  EXPECT_EQ(Links(dave), QStringList{QStringLiteral("%1|from the fair").arg(unassigned)});
  EXPECT_EQ(MemberOf("existing@example.com"), existing);
  // One link comes from SetUp and one, to Chess, from the import: a known address gains the old
  // membership without gaining a second member row.
  EXPECT_EQ(Links(existing).size(), 2);
  EXPECT_TRUE(Links(existing).contains(QStringLiteral("%1|from the fair").arg(chess)));
  EXPECT_TRUE(History(MemberOf("ann@example.com")).contains("4001/0"));
  // The "4001/0" history entry is written for members the import creates, not for one it only adds
  // to a group.
  EXPECT_FALSE(History(existing).contains("4001/0"));

  // Daily statistics for all groups, subscriptions per existing group only.
  const QStringList stats = Rows(*dm->tblStats, {"Date", "Group", "Subscribes", "Unsubscribes", "Bounces", "Movement",
                                                 "DBRecordTotal", "UniqueRecordTotal", "Deletes", "Year"});
  // Group -1 holds the figures for all groups. Movement is subscribes less unsubscribes, 3 - 1 =
  // 2, and bounces do not enter into it. The next day's 4 - 0 = 4 takes the total from 10 to 14.
  EXPECT_TRUE(stats.contains("2003-05-06|-1|3|1|1|2|10|10|0|2003")) << stats.join("\n").toStdString();
  EXPECT_TRUE(stats.contains("2003-05-07|-1|4|0|2|4|14|14|0|2003")) << stats.join("\n").toStdString();
  EXPECT_TRUE(stats.contains(QStringLiteral("2003-05-06|%1|2|0|0|2|0|0|0|2003").arg(chess)))
      << stats.join("\n").toStdString();

  // Sent mail: the sender is the administrator exactly when the old comments are empty.
  EXPECT_EQ(Rows(*dm->tblSendLog, {"Subject", "Body", "Recipients", "RecipientCount", "SenderEmail", "SenderIsAdmin",
                                   "HTMLFormat"}),
            QStringList({"Spring news|Body of Spring news|Chess|12||true|true",
                         "Member post|Body of Member post|Chess|12|member@example.com|false|false"}));

  // Scheduled mailings become sending tasks; odd states become 5.
  EXPECT_EQ(Rows(*dm->tblSendTasks, {"TaskName", "TaskCreateDate", "Frequency", "SendCountPerBatch", "RecipientSent",
                                     "RecipientSentSuccess", "RecipientSentFailure", "IsPersonalized", "SendMethod",
                                     "SendRecipPerMessage", "Status"}),
            QStringList({"Weekly|2003-07-01T08:00:00|7|50|120|120|0|true|3|25|7",
                         "Done|2003-07-01T08:00:00|7|50|120|120|0|true|3|25|9",
                         "Odd|2003-07-01T08:00:00|7|50|120|120|0|true|3|25|5"}));

  // Opt-ins: unknown groups give the default group for a subscribe, -1 else.
  const int general = GetDefaultGroupID(*dm);
  const QStringList pending = Rows(*dm->tblPending, {"Email", "Group", "Action", "AddressFields", "ReminderSent"});
  // Only the first address names a group that exists. The unknown subscribe falls back to the
  // default group, while the removal keeps -1 for the group and has -1 as its action.
  EXPECT_EQ(pending, QStringList({QStringLiteral("join@example.com|%1|1|Leeds|true").arg(chess),
                                  QStringLiteral("stranger@example.com|%1|1|Leeds|true").arg(general),
                                  "leave@example.com|-1|-1|Leeds|true"}));
  const QStringList details = Rows(*dm->tblPending, {"LegacyIndex", "Details"});
  // The row is LegacyIndex and Details joined, so its first piece is the index. The same number
  // has to appear again in the text, as in "10001|V4 Index was 10001".
  EXPECT_TRUE(details[0].startsWith(details[0].section('|', 0, 0) + "|V4 Index was " + details[0].section('|', 0, 0) +
                                    "\r\nweb form"))
      << details[0].toStdString();
  // The old opt-in layout starts its automatic numbering from 10000, so an index taken over from
  // it lies above that.
  EXPECT_GT(details[0].section('|', 0, 0).toInt(), 10000);

  // The removed and bounced lists, unknown groups recorded for the default group.
  EXPECT_EQ(Rows(*dm->tblRemoved, {"Email", "WasInGroup", "WasBounce"}),
            QStringList({QStringLiteral("gone@example.com|%1|false").arg(chess),
                         QStringLiteral("nogroup@example.com|%1|false").arg(general),
                         QStringLiteral("bare@example.com|%1|false").arg(general),
                         QStringLiteral("jos\u00e9@example.com|%1|false").arg(poetry),
                         QStringLiteral("bounced@example.com|%1|true").arg(chess)}));

  // The error list: a short line is skipped.
  EXPECT_EQ(Rows(*dm->tblErrors, {"Action", "Email", "Group", "FailureCode"}),
            QStringList({QStringLiteral("%1|add@example.com|Chess|0").arg(GetErrorLogType(1, 0)),
                         QStringLiteral("%1|mod@example.com|Poetry|0").arg(GetErrorLogType(5, 0)),
                         QStringLiteral("%1|del@example.com|Chess|0").arg(GetErrorLogType(-1, 0))}));
}

TEST_F(LegacyImportTest, ACancelInTheThirdTaskKeepsTheMembersAndDailyStatisticsWithoutTheClosingCount) {
  MainWindowServices().ShowProgress = [](const QString& caption, const QString& text, int, int, bool, bool cancel) {
    EXPECT_EQ(caption, "Upgrading Database");
    EXPECT_TRUE(cancel);
    // Returning false asks for the cancel. Every other progress text gets true, so the first two
    // tasks run to their end.
    return !text.startsWith("Task 3 of 9");
  };
  int added = -1;
  EXPECT_EQ(ImportLegacyData(Legacy(), settings, &added), TLegacyImportResult::Cancelled);
  // The count is handed back on a cancel too, because the members were written by an earlier task
  // and stay.
  EXPECT_EQ(added, 4);
  EXPECT_EQ(MemberRows().size(), 5);
  const QStringList stats = Rows(*dm->tblStats, {"Date", "Group", "Subscribes"});
  // The row for all groups is there but the one for Chess is not, which places the per-group
  // figures after the point of the cancel.
  EXPECT_TRUE(stats.contains("2003-05-06|-1|3")) << stats.join("\n").toStdString();
  EXPECT_FALSE(stats.contains(QStringLiteral("2003-05-06|%1|2").arg(Group("Chess"))));
  // Sent mail and opt-ins belong to later tasks, so their tables are still empty.
  EXPECT_EQ(dm->tblSendLog->RecordCount(), 0);
  EXPECT_EQ(dm->tblPending->RecordCount(), 0);
  EXPECT_TRUE(messages.filter("has been imported").isEmpty()) << messages.join("\n").toStdString();
  EXPECT_EQ(log.filter("ImportLegacyData: Import cancelled after 4 members were added").size(), 1)
      << log.join("\n").toStdString();
}

TEST_F(LegacyImportTest, AMemberThatCannotJoinItsGroupStopsTheImportWhenTheUserSaysNo) {
  // A locked group refuses no administrator join, so the failure comes from a
  // membership row the engine refuses: the links table is made read-only.
  dm->tblLinks->Close();
  // Set while the table is closed, so it holds from the next Open. The membership made in SetUp is
  // already stored by then.
  dm->tblLinks->SetReadOnly(true);
  dm->tblLinks->Open();
  // The key needs to be only the beginning of the question. Without this entry the hook would
  // agree and the import would not be told to stop.
  answers["An error was encountered adding a member"] = TMessageAnswer::No;
  int added = -1;
  EXPECT_EQ(ImportLegacyData(Legacy(), settings, &added), TLegacyImportResult::Failed);
  // The count is 1, not 0: the first member's own row is counted before its group link fails, and
  // the answer No stops the run before a second member.
  EXPECT_EQ(added, 1);
  // At least the question and the closing error are expected; the check also keeps last() off an
  // empty list.
  ASSERT_GE(messages.size(), 2) << messages.join("\n").toStdString();
  EXPECT_EQ(messages.last(), "An error was encountered while importing your database: Unable to add member to group, Chess");
  EXPECT_EQ(log.filter("Import stopped after 1 members were added").size(), 1) << log.join("\n").toStdString();
}

}  // namespace
}  // namespace qvt::test
