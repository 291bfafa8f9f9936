/*
 * Checks what a new member database contains, how its example member gives way to a real one, and
 * how subscriptions are imported from a text file. The tests call the library functions on dm and
 * read its tables back, directly or through fixture helpers. The database properties travel beside
 * dm, and ContainsExampleEntry in them is set with the first content and cleared by the removal.
 * Locating a link moves tblLinks to it, so the field checks that follow depend on that locate.
 */
#include "memberdb/DatabaseInformation.h"
#include "memberdb/ExampleMember.h"
#include "memberdb/FirstContent.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/SubscriptionImport.h"
#include "memberdb/tests/MemberListFixture.h"
#include "foundation/TextFiles.h"

namespace qvt::test {
namespace {

class FirstContentTest : public MemberListTest {};

TEST_F(FirstContentTest, ANewDatabaseGetsItsFirstContentAndLaterOpensARow) {
  TDatabaseProperties props;
  CreateFirstContent(*dm, props, true);

  ASSERT_EQ(dm->tblGroups->RecordCount(), 1);
  const int general = GetGroupID(*dm->tblGroups, "General", false, false, false);
  ASSERT_GT(general, 10);
  EXPECT_EQ(GroupText(general, "Description"), "The default Quorvant group");
  EXPECT_EQ(GroupValue(general, "UsersCanSendTo"), 1);
  EXPECT_EQ(GroupValue(general, "MemberCount"), 1);
  EXPECT_EQ(LoadCustomFieldNames(*dm), QStringList{"Web Site"});
  EXPECT_GT(GetCustomFieldID(*dm, "Web Site", false, false, false), 10);

  QStringList blocked;
  TLORNEXTable& b = *dm->tblBlockedAddresses;
  for (b.First(); !b.Eof(); b.Next()) blocked << b.FieldByName("Email")->AsString();
  EXPECT_EQ(blocked.size(), 3);
  // filter looks for a plain substring, so the asterisk is a literal character: exactly one of the
  // three entries contains it followed by an at sign.
  EXPECT_EQ(blocked.filter("*@").size(), 1);

  ASSERT_EQ(dm->tblMain->RecordCount(), 1);
  TLORNEXTable& m = *dm->tblMain;
  m.First();
  const int example = m.FieldByName("Index")->AsInteger();
  EXPECT_GT(example, 15000);
  EXPECT_EQ(m.FieldByName("Email")->AsString(), ExampleMemberEmail);
  EXPECT_EQ(m.FieldByName("Comments")->AsString(), "This is an example member that was added by Quorvant");
  EXPECT_EQ(m.FieldByName("GroupMembership")->AsInteger(), 1);
  EXPECT_FALSE(GetMemberCustomFieldText(*dm, example, "Web Site").isEmpty());
  EXPECT_TRUE(props.ContainsExampleEntry);
  ASSERT_TRUE(LocateMemberGroupLink(*dm, example, general));
  EXPECT_EQ(dm->tblLinks->FieldByName("InsertionInfo")->AsString(), "~113");

  // The part after the slash is the group id in the two rows that concern General; the join is
  // filed under the example member's own id.
  EXPECT_EQ(History(0), (QStringList{"4000/0", QStringLiteral("1008/%1").arg(general)}));
  EXPECT_EQ(History(example), QStringList{QStringLiteral("1011/%1").arg(general)});

  // With false the call treats the database as an existing one: it adds a history row, and the
  // counts below prove that no second group, blocked address or member appears.
  CreateFirstContent(*dm, props, false);
  EXPECT_EQ(History(0).last(), "4003/0");
  TLORNEXTable& h = *dm->tblHistory;
  h.SetIndexName(QString());
  h.Last();
  EXPECT_FALSE(h.FieldByName("Detail")->AsString().isEmpty());
  EXPECT_EQ(dm->tblGroups->RecordCount(), 1);
  EXPECT_EQ(dm->tblBlockedAddresses->RecordCount(), 3);
  EXPECT_EQ(dm->tblMain->RecordCount(), 1);
}

TEST(DatabaseOpenedBy, UserAndComputer) {
  EXPECT_EQ(DatabaseOpenedByText("ann", "desk"), "ann (desk)");
  EXPECT_EQ(DatabaseOpenedByText("", "desk"), "desk");
  EXPECT_EQ(DatabaseOpenedByText("", ""), "UNKNOWN");
}

TEST_F(FirstContentTest, TheExampleMemberGoesAtTheFirstRealSubscription) {
  TDatabaseProperties props;
  CreateFirstContent(*dm, props, true);
  const int general = GetDefaultGroupID(*dm);
  // The subscribe command removes the example member before it adds one.
  RemoveExampleMember(*dm, props);
  const int member = AddMember("real@example.com");
  // AddUserToGroup is called directly, so the removal has to be done by hand beforehand. The
  // totals then run 1 - 1 + 1 = 1 for both the member table and the group's MemberCount.
  ASSERT_EQ(AddUserToGroup(*dm, false, member, general, 0, "~105~real@example.com", false, true, false, "", true, true),
            mrDone);
  EXPECT_FALSE(props.ContainsExampleEntry);
  EXPECT_EQ(dm->tblMain->RecordCount(), 1);
  EXPECT_EQ(MembersOf(general), QList<int>{member});
  EXPECT_EQ(GroupValue(general, "MemberCount"), 1);
  EXPECT_EQ(dm->tblAssignedCustomFields->RecordCount(), 0);
  EXPECT_EQ(RemovedCount(ExampleMemberEmail), 0);
  // A second removal finds the flag already cleared and must leave the real member alone.
  RemoveExampleMember(*dm, props);
  EXPECT_EQ(dm->tblMain->RecordCount(), 1);
}

TEST_F(FirstContentTest, SubscriptionImportSkipsExistingMemberships) {
  const int sports = AddGroup("Sports"), chess = AddGroup("Chess");
  const int ann = AddMember("ann@example.com"), bob = AddMember("bob@example.com");
  ASSERT_EQ(AddUserToGroup(*dm, true, ann, sports, 0, "", false, false, false, "", true, true), mrDone);
  const QString file = Folder() + "/subs.txt";
  // Row 1 repeats a membership ann already has, row 2 matches bob despite the capitals and Chess
  // despite the leading space, row 3 has no member and enters neither total, and row 4 names the
  // group by number. That gives 2 added and 1 already there.
  ASSERT_TRUE(WriteTextLines(file, {QStringLiteral("%1,Sports").arg(ann), "BOB@example.com, Chess",
                                    QStringLiteral(",ignored"),
                                    QStringLiteral("%1,%2,2026-01-02 10:00:00 am,\"~108\",3,,2").arg(ann).arg(chess)}));
  const TSubscriptionImportResult result = ImportSubscriptions(*dm, file);
  EXPECT_TRUE(result.Completed);
  EXPECT_EQ(result.Added, 2);
  EXPECT_EQ(result.AlreadyMembers, 1);
  EXPECT_EQ(LinksOf(ann), (QList<int>{sports, chess}));
  EXPECT_EQ(MemberValue(ann, "GroupMembership"), 2);
  EXPECT_EQ(MemberValue(bob, "LastGroupJoined"), chess);
  EXPECT_EQ(GroupValue(chess, "MemberCount"), 2);
  ASSERT_TRUE(LocateMemberGroupLink(*dm, bob, chess));
  // Bob's row ends after the group, so the import supplies the source text with the bare file
  // name, a first subscription and zero reminders.
  EXPECT_EQ(dm->tblLinks->FieldByName("InsertionInfo")->AsString(), "~107~subs.txt");
  EXPECT_EQ(dm->tblLinks->FieldByName("SubscribeCount")->AsInteger(), 1);
  EXPECT_EQ(dm->tblLinks->FieldByName("ReminderSentCount")->AsInteger(), 0);
  ASSERT_TRUE(LocateMemberGroupLink(*dm, ann, chess));
  EXPECT_EQ(dm->tblLinks->FieldByName("InsertionInfo")->AsString(), "~108");
  EXPECT_EQ(dm->tblLinks->FieldByName("SubscribeCount")->AsInteger(), 3);
  EXPECT_EQ(dm->tblLinks->FieldByName("ReminderSentCount")->AsInteger(), 2);
  // The row carries a single date, so LastReminder has to match InsertionDate.
  EXPECT_EQ(dm->tblLinks->FieldByName("LastReminder")->AsVariant(), dm->tblLinks->FieldByName("InsertionDate")->AsVariant());
  EXPECT_TRUE(messages.last().startsWith("Importation completed. 2 subscriptions were added."));

  // An unknown group or address ends the import with an exception, unlike the row with an empty
  // member field, which was passed over.
  ASSERT_TRUE(WriteTextLines(file, {"ann@example.com,Nowhere"}));
  EXPECT_THROW(ImportSubscriptions(*dm, file), std::exception);
  ASSERT_TRUE(WriteTextLines(file, {"nobody@example.com,Sports"}));
  EXPECT_THROW(ImportSubscriptions(*dm, file), std::exception);
  // The display must be enabled again even though both imports threw.
  EXPECT_TRUE(DisplayEnabled(*dm));
}

}  // namespace
}  // namespace qvt::test
