/*
 * Checks who may send to a group and how sendings and field changes are recorded on a member, by
 * calling the module's functions on the fixture's tables and reading the rows back. SetUp
 * registers the settings object, the tests change its fields where they need other values, and the
 * functions read them through the TMemberDbServices overrides. RecordAdminMessageSent works on the
 * row tblMain stands on, so a MemberExists call has to come before it; Field does the same
 * positioning for reads.
 */
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryQueries.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MemberFieldSet.h"
#include "memberdb/SendRights.h"
#include "memberdb/SendingCounters.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

// Member-sending and counter settings chosen by the test.
class TSendingSettings : public TMemberDbServices {
public:
  int Rights = 2;
  int Group = 0;
  QString Addresses, Permitted;
  bool ClearNewUser = true, ReminderOnAnySend = false;
  int ResetMonths = 0;
  int ForwardingRights() const override { return Rights; }
  // Writes the field that ForwardingRights reads, so a value corrected by the code under test
  // holds for its next call and can be checked by the test.
  void SetForwardingRights(int Value) override { Rights = Value; }
  int ForwardingGroup() const override { return Group; }
  QString ForwardingAddresses() const override { return Addresses; }
  QString PermittedMemberSendingGroup() const override { return Permitted; }
  bool ClearNewUserWhenSending() const override { return ClearNewUser; }
  bool UpdateReminderDateOnAnySend() const override { return ReminderOnAnySend; }
  int ResetBounceMonths() const override { return ResetMonths; }
};

class SendRightsTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    SetMemberDbServices(&settings);
  }
  void TearDown() override {
    // The registered pointer refers to a member of this fixture, so it is taken back before the
    // fixture is destroyed.
    SetMemberDbServices(nullptr);
    MemberListTest::TearDown();
  }
  // Edits straight after AddMember without a lookup, so it depends on AddMember leaving tblMain on
  // the new row.
  int AddSender(const QString& email, bool rights) {
    const int id = AddMember(email);
    dm->tblMain->Edit();
    dm->tblMain->FieldByName("SendRights")->SetAsBoolean(rights);
    dm->tblMain->Post();
    return id;
  }
  void Join(int member, int group) {
    ASSERT_EQ(AddUserToGroup(*dm, true, member, group, 0, "", false, false, false, "", true, true), mrDone);
  }
  QVariant Field(int member, const char* name) {
    EXPECT_TRUE(MemberExists(member));
    return dm->tblMain->FieldByName(name)->AsVariant();
  }
  static TSmtpAddress Address(const QString& email) { return TSmtpAddress{QString(), email}; }

  TSendingSettings settings;
};

TEST_F(SendRightsTest, ForwardingRightsAgainstMembersAndGroups) {
  TGroupProperties open, closed;
  open.MembersCanSend = true;
  closed.MembersCanSend = false;
  const int sports = CreateGroup(*dm, false, "Sports", open);
  const int chess = CreateGroup(*dm, false, "Chess", closed);
  const int ann = AddSender("ann@example.com", true);    // rights, in Sports
  const int bob = AddSender("bob@example.com", false);   // no rights, in Sports
  const int cid = AddSender("cid@example.org", true);    // rights, in Chess only
  Join(ann, sports);
  Join(bob, sports);
  Join(cid, chess);
  struct Case {
    int Rights, Group;
    const char* Sender;
    const char* GroupName;
    bool Expected;
  };
  // Mode 0 lets a stranger send. Mode 1 asks for a member with the send right, whatever the group,
  // and ignores case in the address. Mode 2 also asks for membership of the target group, so cid,
  // who is in Chess, fails for Sports until Group is 3. Mode 3 goes by the address list: ann has
  // the right but is not listed. Mode 4 goes by membership of a permitted group, so cid passes
  // through Chess even though Chess itself does not let members send.
  const Case cases[] = {
      {0, 0, "stranger@example.net", "Sports", true},
      {0, 0, "", "Sports", true},
      {1, 0, "", "Sports", false},
      {1, 0, "ann@example.com", "Sports", true},
      {1, 0, "ANN@example.com", "Chess", true},
      {1, 0, "bob@example.com", "Sports", false},
      {1, 0, "stranger@example.net", "Sports", false},
      {2, 0, "ann@example.com", "Sports", true},
      {2, 0, "ann@example.com", "Chess", false},
      {2, 0, "cid@example.org", "Sports", false},
      {2, 0, "bob@example.com", "Sports", false},
      {2, 3, "cid@example.org", "Sports", true},  // the group test left out
      {3, 0, "listed@example.net", "Sports", true},
      {3, 0, "any@trusted.example", "Sports", true},
      {3, 0, "ann@example.com", "Sports", false},
      {4, 0, "cid@example.org", "Sports", true},
      {4, 0, "ann@example.com", "Sports", false},
      {4, 0, "stranger@example.net", "Sports", false},
  };
  settings.Addresses = "listed@example.net,*@trusted.example";
  settings.Permitted = "Chess,Nothing";
  for (const Case& c : cases) {
    settings.Rights = c.Rights;
    settings.Group = c.Group;
    EXPECT_EQ(MemberCanSend(*dm, Address(c.Sender), c.GroupName), c.Expected)
        << c.Rights << " " << c.Sender << " " << c.GroupName;
  }
  settings.Rights = 4;
  settings.Permitted = "all groups";
  EXPECT_TRUE(MemberCanSend(*dm, Address("bob@example.com"), "Sports"));
  EXPECT_FALSE(MemberCanSend(*dm, Address("stranger@example.net"), "Sports"));
  settings.Permitted = "";
  EXPECT_FALSE(MemberCanSend(*dm, Address("cid@example.org"), "Sports"));
}

// 7 lies beyond the modes 0 to 4 used above. The three calls leave one log line and a stored 2,
// which must have come through SetForwardingRights, so later calls find a valid mode and do not
// complain again.
TEST_F(SendRightsTest, AnOutOfRangeRightsValueIsLoggedOnceAndTreatedAsMembersOfTheGroup) {
  const int g = AddGroup("Sports");
  const int ann = AddSender("ann@example.com", true);
  AddSender("out@example.com", true);
  Join(ann, g);
  settings.Rights = 7;
  EXPECT_TRUE(MemberCanSend(*dm, Address("ann@example.com"), "Sports"));
  EXPECT_FALSE(MemberCanSend(*dm, Address("out@example.com"), "Sports"));
  EXPECT_FALSE(MemberCanSend(*dm, Address(""), "Sports"));
  EXPECT_EQ(log.filter("Who can forward ERROR").size(), 1);
  EXPECT_EQ(settings.Rights, 2);
}

// GroupPermitsUserSending answers 2 when at least one listed group permits sending, 1 when it
// finds a group but none that permits, and 0 when it finds none. On 2 it also cuts the caller's
// text down to the permitting groups: "Open, Closed ,Also" becomes "Open,Also". On 1 and 0 the
// text stays as it was.
TEST_F(SendRightsTest, ThePermittingGroupsArePickedOutOfAList) {
  TGroupProperties open, closed;
  closed.MembersCanSend = false;
  CreateGroup(*dm, false, "Closed", closed);
  // open was left at its defaults, so the expected 2 relies on MembersCanSend being true by
  // default.
  CreateGroup(*dm, false, "Open", open);
  CreateGroup(*dm, false, "Also", open);
  struct Case {
    const char* Groups;
    int Result;
    const char* After;
  } cases[] = {
      {"Closed,Open", 2, "Open"},
      {"Open, Closed ,Also", 2, "Open,Also"},
      {"Closed,Unknown", 1, "Closed,Unknown"},
      {"Unknown,Other", 0, "Unknown,Other"},
      {"open", 2, "open"},
      {"Closed", 1, "Closed"},
      {"Nothing", 0, "Nothing"},
      {"All Groups", 0, "All Groups"},
  };
  for (const Case& c : cases) {
    QString groups = c.Groups;
    EXPECT_EQ(GroupPermitsUserSending(*dm, groups), c.Result) << c.Groups;
    EXPECT_EQ(groups, c.After) << c.Groups;
  }
}

TEST_F(SendRightsTest, SendRightsOfAnAddress) {
  const int ann = AddSender("ann@example.com", false);
  EXPECT_TRUE(SetSendRightsOfAddress(*dm, Address("Ann@Example.com"), true));
  EXPECT_TRUE(Field(ann, "SendRights").toBool());
  EXPECT_TRUE(SetSendRightsOfAddress(*dm, Address("ann@example.com"), false));
  EXPECT_FALSE(Field(ann, "SendRights").toBool());
  EXPECT_FALSE(SetSendRightsOfAddress(*dm, Address("nobody@example.com"), true));
  EXPECT_EQ(LastAddressChangeError(), "nobody@example.com was not found in the mailing list");
  EXPECT_FALSE(SetSendRightsOfAddress(*dm, Address(""), true));
}

TEST_F(SendRightsTest, TheSameAdministratorMessageIsCountedOnce) {
  const int m = AddMember("m@example.com");
  ASSERT_TRUE(MemberExists(m));
  dm->tblMain->Edit();
  dm->tblMain->FieldByName("NewUser")->SetAsBoolean(true);
  dm->tblMain->Post();
  // TDateTime counts in days, so this is about 86 seconds ago. Both calls below get the same
  // value, which makes the second a repeat of the first.
  const TDateTime sent = CurrentDateTime() - 0.001;
  ASSERT_TRUE(MemberExists(m));
  // No member is passed: the message is booked on the row tblMain stands on, hence the lookup
  // before the call.
  RecordAdminMessageSent(*dm, 77, 6005, sent);
  ASSERT_TRUE(MemberExists(m));
  RecordAdminMessageSent(*dm, 77, 6005, sent);
  EXPECT_EQ(Field(m, "AdminSentCount").toInt(), 1);
  EXPECT_EQ(Field(m, "AdminSentMsgID").toInt(), 77);
  EXPECT_FALSE(Field(m, "NewUser").toBool());
  EXPECT_EQ(History(m), QStringList{"6005/0"});
  // A later sending (and one without a date) counts again.
  ASSERT_TRUE(MemberExists(m));
  RecordAdminMessageSent(*dm, 78, 6014, 0);
  EXPECT_EQ(Field(m, "AdminSentCount").toInt(), 2);
  EXPECT_EQ(Field(m, "AdminSentMsgID").toInt(), 78);
  // No history for a message ID below 0.
  ASSERT_TRUE(MemberExists(m));
  RecordAdminMessageSent(*dm, -1, 6005, 0);
  // The counter still rises from 2 to 3, while the history stays at its two rows, 6005 and 6014.
  EXPECT_EQ(Field(m, "AdminSentCount").toInt(), 3);
  EXPECT_EQ(History(m).size(), 2);
}

// The three settings act separately on one recorded message. 6005, 6014 and 6017 clear NewUser if
// ClearNewUser is on; 5007 and 9001 leave it. 6014 and 6017 set LastReminder if the reminder
// setting is on, 5007 and 9001 do not. 6005 and 5007 put the bounce count back to 0 once the last
// bounce is older than ResetMonths; with 0 months there is no reset, so a bounce 210 days old
// still leaves 3.
TEST_F(SendRightsTest, TheNewMemberFlagTheBounceCountAndTheReminderFollowTheirSettings) {
  struct Case {
    int Code;
    bool ClearNewUser, Reminder;
    int ResetMonths;
    int BounceDaysAgo;
    bool NewUserAfter, ReminderSet;
    int BounceAfter;
  } cases[] = {
      {6005, true, false, 0, 210, false, false, 3},
      {6005, false, false, 0, 210, true, false, 3},
      {6017, true, true, 0, 210, false, true, 3},
      {6014, true, true, 6, 210, false, true, 3},   // only 6005 and 5007 reset bounces
      {6005, true, false, 6, 210, false, false, 0},  // last bounce seven months ago
      {6005, true, false, 6, 30, false, false, 3},   // a bounce last month stays
      {5007, true, true, 6, 210, true, false, 0},    // a forwarded message is no delivery of ours
      {9001, true, true, 0, 210, true, false, 3},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets a new member, so its counters start afresh and the reused message ID 5 is no
    // repeat for it. n also numbers the case in failure messages.
    const int m = AddMember(QStringLiteral("c%1@example.com").arg(++n));
    ASSERT_TRUE(MemberExists(m));
    dm->tblMain->Edit();
    dm->tblMain->FieldByName("NewUser")->SetAsBoolean(true);
    dm->tblMain->FieldByName("BounceCount")->SetAsInteger(3);
    dm->tblMain->FieldByName("LastBounce")->SetAsVariant(DateOfDateTime(CurrentDateTime() - c.BounceDaysAgo));
    dm->tblMain->Post();
    settings.ClearNewUser = c.ClearNewUser;
    settings.ReminderOnAnySend = c.Reminder;
    settings.ResetMonths = c.ResetMonths;
    ASSERT_TRUE(MemberExists(m));
    RecordAdminMessageSent(*dm, 5, c.Code, 0);
    EXPECT_EQ(Field(m, "NewUser").toBool(), c.NewUserAfter) << n;
    EXPECT_EQ(!Field(m, "LastReminder").isNull(), c.ReminderSet) << n;
    EXPECT_EQ(Field(m, "BounceCount").toInt(), c.BounceAfter) << n;
    EXPECT_EQ(Field(m, "AdminSentCount").toInt(), 1) << n;
  }
}

// Both calls with m's address count, whatever the case of its letters, and the unknown address is
// passed over. A message ID of -1 is counted but writes no history, so one 5006 row stands beside
// a count of 2.
TEST_F(SendRightsTest, AMembersOwnSendingIsCounted) {
  const int m = AddMember("m@example.com");
  RecordMemberSending(*dm, Address("M@example.com"), 12);
  RecordMemberSending(*dm, Address("m@example.com"), -1);
  RecordMemberSending(*dm, Address("nobody@example.com"), 12);
  RecordMemberSending(*dm, Address(""), 12);
  EXPECT_EQ(Field(m, "UserSentCount").toInt(), 2);
  EXPECT_FALSE(Field(m, "UserSentDate").isNull());
  EXPECT_EQ(History(), QStringList{"5006/0"});
}

TEST_F(SendRightsTest, AFieldUpdateByAddressChangesOnlyKnownFields) {
  const int m = AddMember("m@example.com");
  ASSERT_TRUE(MemberExists(m));
  dm->tblMain->Edit();
  dm->tblMain->FieldByName("Company")->SetAsString("ACME");
  dm->tblMain->FieldByName("BounceCount")->SetAsInteger(3);
  dm->tblMain->Post();
  // Reads the whole row as text, so a refused update that still changed some column would show up
  // in the comparison.
  const auto snapshot = [&] {
    QStringList values;
    EXPECT_TRUE(MemberExists(m));
    TLORNEXTable& t = *dm->tblMain;
    for (int i = 0; i < t.FieldCount(); ++i) values << t.Field(i)->AsString();
    return values;
  };
  const QStringList before = snapshot();
  for (const char* name : {"NoSuchField", "Company\" = 'x', \"City", "\"Company\"", "Company;", ""}) {
    EXPECT_FALSE(UpdateFieldOfAddress(*dm, Address("m@example.com"), name, "Changed")) << name;
    EXPECT_EQ(LastAddressChangeError(), QStringLiteral("Invalid field: ") + name) << name;
  }
  EXPECT_FALSE(UpdateFieldOfAddress(*dm, Address("nobody@example.com"), "Company", "Changed"));
  EXPECT_EQ(LastAddressChangeError(), "nobody@example.com was not found in the mailing list");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(History(m), QStringList{});

  // The cases run in order on one member and build on each other. %CURRENT% stands for the old
  // value, so ACME becomes ACME Limited. A sign makes a number relative: 3 with +2 gives 5, then
  // -6 gives -1, while a plain 4 replaces it. Read names the column to check, as a new Email also
  // changes Domain.
  struct Case {
    const char* Field;
    const char* Value;
    const char* Read;
    const char* Expected;
  } cases[] = {
      {"Company", "%CURRENT% Limited", "Company", "ACME Limited"},
      {"company", "O'Brien \"and\" Sons", "Company", "O'Brien \"and\" Sons"},
      {"BounceCount", "+2", "BounceCount", "5"},
      {"BounceCount", "-6", "BounceCount", "-1"},
      {"BounceCount", "4", "BounceCount", "4"},
      {"Sex", "female", "Sex", "F"},
      {"Email", "New@Example.com", "Domain", "EXAMPLE.COM"},
  };
  QString email = "m@example.com";
  for (const Case& c : cases) {
    EXPECT_TRUE(UpdateFieldOfAddress(*dm, Address(email), c.Field, c.Value)) << c.Field << " " << LastAddressChangeError().toStdString();
    EXPECT_EQ(Field(m, c.Read).toString(), c.Expected) << c.Field;
    // The Email case changes the address the member is found by, so the stored one is read back
    // for the next call.
    email = Field(m, "Email").toString();
  }
  EXPECT_FALSE(UpdateFieldOfAddress(*dm, Address(email), "BounceCount", "many"));
  EXPECT_EQ(Field(m, "BounceCount").toInt(), 4);
  EXPECT_TRUE(UpdateFieldOfAddress(*dm, Address(email), "History", "Called about the invoice"));
  // The field name History adds an entry instead of setting a column. It is the sole entry, so the
  // successful updates before it wrote none.
  EXPECT_EQ(History(m), QStringList{"14012/0"});
  EXPECT_TRUE(UpdateFieldOfAddress(*dm, Address(email), "LastReminder", "2026-05-04"));
  EXPECT_EQ(Field(m, "LastReminder").toDateTime().date(), QDate(2026, 5, 4));
  EXPECT_FALSE(UpdateFieldOfAddress(*dm, Address(email), "LastReminder", "not a date"));
  EXPECT_EQ(Field(m, "LastReminder").toDateTime().date(), QDate(2026, 5, 4));
  // A custom field is a target too.
  SetCurrentMemberCustomField(*dm, "Web Site", "https://old.example");
  EXPECT_TRUE(UpdateFieldOfAddress(*dm, Address(email), "Web Site", "https://new.example"));
  ASSERT_TRUE(MemberExists(m));
  EXPECT_EQ(GetMemberCustomFieldText(*dm, m, "Web Site"), "https://new.example");
}

TEST_F(SendRightsTest, TheTakeBackDateRestoresThePreviousActivity) {
  const int m = AddMember("m@example.com");
  THistoryDataTable table(*dm->tblHistory);
  const TDateTime first = EncodeDateTime(QDate(2026, 1, 5)), second = EncodeDateTime(QDate(2026, 2, 5));
  AddToHistoryEx(table, m, Address("m@example.com"), 9001, QString(), 0, 0, first);
  AddToHistoryEx(table, m, Address("m@example.com"), 8003, QString(), 0, 0, second);
  ASSERT_TRUE(MemberExists(m));
  dm->tblMain->Edit();
  dm->tblMain->FieldByName("LastActivity")->SetAsVariant(DateTimeToQDateTime(second));
  dm->tblMain->FieldByName("ActivityCount")->SetAsInteger(2);
  dm->tblMain->Post();
  // This date is a marker and is not stored: the update steps LastActivity back to the previous
  // entry in the history, here from 5 February to 5 January.
  const QString takeBack = DateOfDateTime(TakeBackActivityDate).toString("yyyy-MM-dd");
  EXPECT_TRUE(UpdateFieldOfAddress(*dm, Address("m@example.com"), "LastActivity", takeBack));
  EXPECT_DOUBLE_EQ(QDateTimeToDateTime(Field(m, "LastActivity").toDateTime()), first);
  EXPECT_EQ(Field(m, "ActivityCount").toInt(), 1);
  EXPECT_TRUE(UpdateFieldOfAddress(*dm, Address("m@example.com"), "LastActivity", takeBack));
  // Nothing comes before 5 January, so the second step back leaves the field null and takes the
  // count from 1 to 0.
  EXPECT_TRUE(Field(m, "LastActivity").isNull());
  EXPECT_EQ(Field(m, "ActivityCount").toInt(), 0);
}

}  // namespace
}  // namespace qvt::test
