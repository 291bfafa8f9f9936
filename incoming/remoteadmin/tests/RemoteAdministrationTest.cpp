/*
 * Checks remote administration from three sides: who may run a command, what each command changes
 * and replies, and what it leaves in the task queue and the history. Most tests call Command,
 * which skips the list-mail processing; the last one uses Run to go through it. Others build a
 * request by hand to set fields Command leaves alone, or install a hook or a program of their own
 * to see what is passed on. Database and settings are shared within a test, so rows of a table can
 * depend on the rows before them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "incoming/remoteadmin/RemoteAdminAddresses.h"
#include "incoming/remoteadmin/tests/RemoteAdminFixture.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MembershipTags.h"
#include "tasks/automated/AutomatedMessageQueue.h"

namespace qvt::test {
namespace {

// Each row sets its own entries and admin group and expects the command either to succeed or to be
// refused. Permission and password must both hold: the last rows permit everyone through "*@*" and
// still fail when the password is missing or differs in case.
TEST_F(RemoteAdminTest, PermissionsFollowTheEntriesTheAdminGroupAndThePassword) {
  const int staff = Group("Staff");
  AddMember("boss@corp.example", "Staff");
  struct Case {
    QStringList entries;
    QString adminGroup;
    QString line;
    QString sender;
    bool success;
  };
  // An entry names its group by number after the "~", not by name, so the rows are built from the
  // IDs of this database.
  const QString club = Id(this->club), salesId = Id(sales);
  const std::vector<Case> cases = {
      // An entry bound to one group.
      {{"ann@example.com~" + club}, "", "LockGroup Club PW:Secret1", "ann@example.com", true},
      {{"ann@example.com~" + club}, "", "LockGroup Sales PW:Secret1", "ann@example.com", false},
      {{"ann@example.com~" + club}, "", "CreateGroup NewOne PW:Secret1", "ann@example.com", false},
      {{"ann@example.com~" + club}, "", "LockGroup Club,Sales PW:Secret1", "ann@example.com", false},
      {{"ann@example.com~" + club, "ANN@example.com~" + salesId}, "", "UnlockGroup Club,Sales PW:Secret1",
       "ann@example.com", true},
      // An entry for every group, one for all groups (-1), and another sender.
      {{"ann@example.com"}, "", "CreateGroup NewOne PW:Secret1", "ANN@Example.com", true},
      {{"ann@example.com~-1"}, "", "LockGroup Sales PW:Secret1", "ann@example.com", true},
      {{"ann@example.com"}, "", "LockGroup Sales PW:Secret1", "eve@example.com", false},
      // Wildcards.
      {{"*@*"}, "", "CreateGroup Two PW:Secret1", "anyone@anywhere.example", true},
      {{"*@example.com"}, "", "LockGroup Sales PW:Secret1", "bob@example.com", true},
      {{"*@example.com"}, "", "LockGroup Sales PW:Secret1", "bob@example.org", false},
      {{"*@example.com~" + club}, "", "LockGroup Club PW:Secret1", "bob@example.com", true},
      {{"*@*~" + club}, "", "LockGroup Sales PW:Secret1", "bob@example.com", false},
      // The admin group's members, and nobody else.
      {{}, "Staff", "LockGroup Sales PW:Secret1", "boss@corp.example", true},
      {{}, "Staff", "LockGroup Sales PW:Secret1", "clerk@corp.example", false},
      {{}, "", "LockGroup Sales PW:Secret1", "boss@corp.example", false},
      // The password: missing, another case, with the right one.
      {{"*@*"}, "", "LockGroup Club", "ann@example.com", false},
      {{"*@*"}, "", "LockGroup Club PW:secret1", "ann@example.com", false},
      {{"*@*"}, "", "LockGroup Club password:Secret1", "ann@example.com", true},
  };
  (void)staff;
  for (const Case& c : cases) {
    SCOPED_TRACE(QString(c.entries.join(' ') + " | " + c.adminGroup + " | " + c.line + " | " + c.sender).toStdString());
    admin.settings.Addresses = c.entries;
    admin.settings.Commands.RemoteAdminCommandsAdminGroup = c.adminGroup;
    // Both groups start each row unlocked, so a lock left by an earlier row cannot influence a
    // later one.
    SetGroupLocked(*dm, "Club", false);
    SetGroupLocked(*dm, "Sales", false);
    // CreateGroup fails on a name that is already there, so groups made by an earlier row are
    // deleted before the next row runs.
    for (const char* made : {"NewOne", "Two"})
      if (GroupExists(*dm, made, false)) DeleteGroupByName(*dm, made, "", false);
    const TRemoteAdminResult r = Command(c.line, c.sender);
    EXPECT_EQ(r.Success, c.success) << r.Reply.toStdString();
    // The flag and the text must agree: a refused command may not carry a reply that starts with
    // "Success: ".
    EXPECT_EQ(r.Reply.startsWith("Success: "), c.success) << r.Reply.toStdString();
  }
}

// An entry bound to Club answers yes to "any group" and no to "all groups". BounceList asks the
// first question and ProcessScript the second, so the same sender gets past the permission check
// for one and not for the other.
TEST_F(RemoteAdminTest, BounceListNeedsAnyGroupAndProcessScriptAllGroups) {
  // The last argument tells whether a password is set, which decides below whether wildcard
  // entries count.
  TRemoteAdminAddresses permitted(*dm, {"ann@example.com~" + Id(club)}, "", true);
  EXPECT_TRUE(permitted.IsPermittedForAnyGroup("ann@example.com"));
  EXPECT_FALSE(permitted.IsPermittedForAllGroups("ann@example.com"));
  EXPECT_TRUE(permitted.IsAdminForGroup("ann@example.com", "Club"));
  EXPECT_FALSE(permitted.IsAdminForGroup("ann@example.com", "All Groups"));
  EXPECT_FALSE(permitted.IsAdminForGroup("", "Club"));
  admin.settings.Addresses = {"ann@example.com~" + Id(club)};
  // The service is not there: the permission passed and the reason is told.
  TRemoteAdminResult r = Command("BounceList PW:Secret1", "ann@example.com", {"gone@example.com"});
  EXPECT_FALSE(r.Success);
  EXPECT_EQ(r.Reply, "ERROR: The processing of addresses is not available in this version of the program");
  // The reply speaks of permission and not of the missing script service, which shows that
  // permission is checked first.
  r = Command("ProcessScript PW:Secret1", "ann@example.com", {"subscribe Club x@example.com"});
  EXPECT_EQ(r.Reply, "ERROR: ann@example.com is not an address that is permitted to create groups using Remote Admin "
                     "Commands");
  // Without a password set, wildcards grant nothing to other users of the list.
  TRemoteAdminAddresses unguarded(*dm, {"*@*", "*@example.com"}, "", false);
  EXPECT_FALSE(unguarded.IsPermittedForAllGroups("ann@example.com"));
}

// An empty configured password shuts the commands off instead of accepting whatever is sent. The
// wildcard entry permits the sender throughout, so the password alone decides each result here.
TEST_F(RemoteAdminTest, WithoutAPasswordNoCommandRunsAndAWrongOneIsNeverRepeated) {
  admin.settings.Addresses = {"*@*"};
  admin.settings.Commands.RemoteAdminCommandsPassword.clear();
  TRemoteAdminResult r = Command("LockGroup Club PW:anything", "ann@example.com");
  EXPECT_FALSE(r.Success);
  EXPECT_TRUE(r.Reply.startsWith("ERROR: Remote Admin Commands are refused until the administrator"));
  EXPECT_FALSE(IsGroupLocked(*dm, club));

  admin.settings.Commands.RemoteAdminCommandsPassword = "Secret1";
  // The password differs from "Secret1" only in case, which is enough for a refusal.
  r = Command("LockGroup Club PW:SECRET1", "ann@example.com");
  EXPECT_FALSE(r.Success);
  EXPECT_FALSE(IsGroupLocked(*dm, club));
  EXPECT_EQ(r.Reply, "ERROR: The password given is not the correct password for Remote Admin Commands");
  EXPECT_TRUE(r.Answered);
  // The refusal is also mailed to the sender. Its subject names the command and the group but
  // leaves out the password part of the line.
  const auto t = Tasks().back();
  EXPECT_EQ(t.To.trimmed(), "ann@example.com");
  EXPECT_EQ(t.Subject, "Quorvant Processing ERROR: LockGroup Club");
  // The search ignores case, so the password would be found even if the reply had changed its
  // spelling.
  for (const QString& text : {t.Subject, t.Body, t.PlainTextBody}) EXPECT_FALSE(text.contains("SECRET1", Qt::CaseInsensitive));
  const auto h = History().back();
  // Refusals are recorded under -117, the code the command table below counts for failures, and
  // the detail must not hold the password either.
  EXPECT_EQ(h.Code, -117);
  EXPECT_FALSE(h.Detail.contains("SECRET1", Qt::CaseInsensitive));
  r = Command("LockGroup Club", "ann@example.com");
  EXPECT_EQ(r.Reply, "ERROR: Remote Admin Commands require a password to be specified in the format, "
                     "Password:MyPassword (where MyPassword is the password specified by the administrator)");

  // Only a full match counts: "Secret" is too short and "Secret12" too long. Two empty passwords
  // do not match, so an unset password cannot be met by leaving it out.
  EXPECT_TRUE(SameRemoteAdminPassword("Secret1", "Secret1"));
  EXPECT_FALSE(SameRemoteAdminPassword("Secret", "Secret1"));
  EXPECT_FALSE(SameRemoteAdminPassword("Secret12", "Secret1"));
  EXPECT_FALSE(SameRemoteAdminPassword("", ""));
}

// One row of the command table: the line, the message body, and the expected outcome and reply.
// success can be false although the reply begins with "Success: ", when a command does only part
// of its work.
struct TCommandCase {
  QString line;
  QStringList body;
  bool success;
  QString reply;
};

// The whole command table over one open database: every reply is queued.
TEST_F(RemoteAdminTest, EveryCommandAnswersWithItsText) {
  // The wildcard lets the sender past the permission check, so each row is decided by the command
  // itself.
  admin.settings.Addresses = {"*@*"};
  admin.settings.Commands.RemoteAdminCommandsCcAddress = "copies@example.com";
  // Bob starts as a member of Club, which the rows on fields, sending rights and groups rely on.
  AddMember("bob@example.com");
  using Case = TCommandCase;
  // The order of the rows matters, because they build on each other. Team is created first, so
  // "CreateGroup Crew,Team" makes Crew, fails on Team and counts as a failure with a reply of two
  // lines. Carol is added as admin for Club only, so removing her for Sales fails and removing her
  // for Club succeeds. Bob leaves Club in one row and returns through SetGroups in a later one.
  const std::vector<Case> cases = {
      {"ExportMailingList Club PW:Secret1", {}, false,
       "ERROR: The export of the mailing list is not available in this version of the program"},
      {"SubscribeList PW:Secret1", {"x@example.com"}, false,
       "ERROR: This command requires you to specify a group (e.g. SubscribeList Group_Name)"},
      {"SubscribeList Club PW:Secret1", {}, false,
       "ERROR: You have not specified any addresses to process in the message body"},
      {"UnsubscribeList Nowhere PW:Secret1", {"x@example.com"}, false,
       "ERROR: \"Nowhere\" is not a group of this mailing list"},
      {"CreateGroup Team PW:Secret1", {}, true, "Success: Created the group, Team"},
      {"CreateGroup Crew,Team PW:Secret1", {}, false,
       "Success: Created the group, Crew\r\nERROR: Unable to create the group, Team: Group, Team, already exists"},
      {"LockGroup Club,Sales PW:Secret1", {}, true, "Success: Locked the groups, Club,Sales"},
      {"UnlockGroup Club PW:Secret1", {}, true, "Success: Unlocked the group, Club"},
      {"EnableMemberSending Club PW:Secret1", {}, false,
       "ERROR: Member sending has not been configured in Quorvant Options, Member Sending"},
      {"DisableMemberSending Club PW:Secret1", {}, true, "Success: Disabled member sending to the group, Club"},
      {"GetQVTStatus PW:Secret1", {}, false, "ERROR: The status report is not available in this version of the program"},
      {"SendToGroup PW:Secret1", {}, false,
       "ERROR: This command requires you to specify a group (e.g. SendToGroup Group_Name Subject of Message)"},
      {"EnableMemberCanSend PW:Secret1", {}, false,
       "ERROR: This command requires you to specify an email address (e.g. EnableMemberCanSend member@example.com)"},
      {"EnableMemberCanSend bob@example.com PW:Secret1", {}, true,
       "Success: Enabled sending rights for the member, bob@example.com"},
      {"DisableMemberCanSend nobody@example.com PW:Secret1", {}, false,
       "ERROR: nobody@example.com was not found in the mailing list"},
      {"SetMemberField bob@example.com City PW:Secret1", {}, false,
       "ERROR: The command could not be processed. This command needs to be in the format: SetMemberField "
       "EMAIL_ADDRESS FIELD=NEW_VALUE"},
      {"SetMemberField bob@example.com Nonsense=1 PW:Secret1", {}, false,
       "ERROR: The command could not be processed. You have not specified a valid field"},
      {"SetMemberField bob@example.com City=Paris PW:Secret1", {}, true,
       "Success: Set field of member, bob@example.com: City=Paris"},
      {"DeleteMessagesOfMember nobody@example.com PW:Secret1", {}, false,
       "ERROR: The command could not be processed. The member could not be found"},
      {"ProcessScript PW:Secret1", {"subscribe Club y@example.com"}, false,
       "ERROR: The command script is not available in this version of the program"},
      {"ProcessResponse bob@example.com Thanks PW:Secret1", {}, true,
       "Success: Response recorded for member, bob@example.com"},
      {"ProcessRead bob@example.com PW:Secret1", {}, true, "Success: Read recorded for member, bob@example.com"},
      {"AddToGroup bob@example.com Sales PW:Secret1", {}, true, "Success: Added bob@example.com to the group, Sales"},
      {"RemoveFromGroup bob@example.com Club PW:Secret1", {}, true,
       "Success: Removed bob@example.com from the group, Club"},
      {"SetGroups bob@example.com Club,Sales PW:Secret1", {}, true,
       "Success: Set group membership of bob@example.com to the groups, Club,Sales"},
      {"SetGroups nobody@example.com Club PW:Secret1", {}, false,
       "ERROR: nobody@example.com was not found in the mailing list"},
      {"AddGroupAdmin carol@example.com Club PW:Secret1", {}, true,
       "Success: Added carol@example.com as a permitted Admin address for the group, Club"},
      {"AddGroupAdmin carol@example.com Nowhere PW:Secret1", {}, false,
       "ERROR: \"Nowhere\" is not a group of this mailing list"},
      {"RemoveGroupAdmin carol@example.com Sales PW:Secret1", {}, false,
       "ERROR: carol@example.com was not found in the list of Remote Admin addresses for the group, Sales"},
      {"RemoveGroupAdmin carol@example.com Club PW:Secret1", {}, true,
       "Success: Removed carol@example.com as a permitted Admin address for the group, Club"},
  };
  // History rows of one code; the history table reads newest first, its
  // rows of a day before those of a time.
  const auto rows = [&](int code) {
    // Counts by code instead of looking at one position, so the order in which the history is read
    // does not matter.
    int n = 0;
    for (const auto& h : History()) n += h.Code == code;
    return n;
  };
  // Taken after AddMember, so anything the subscription queued is not mistaken for a reply.
  auto before = Tasks();
  for (const Case& c : cases) {
    SCOPED_TRACE(QString(c.line).toStdString());
    // Read before the command runs; the checks below compare against these two counts.
    const int successes = rows(1006), failures = rows(-117);
    const TRemoteAdminResult r = Command(c.line, "ann@example.com", c.body);
    EXPECT_EQ(r.Success, c.success);
    EXPECT_EQ(r.Reply, c.reply);
    // One command writes one history row, 1006 for success or -117 for failure, and none under the
    // other code. Creating Crew but not Team therefore adds a single -117 and no 1006.
    EXPECT_EQ(rows(1006), successes + (c.success ? 1 : 0));
    EXPECT_EQ(rows(-117), failures + (c.success ? 0 : 1));
    // One new task, the reply.
    const auto same = [](const TTaskRow& a, const TTaskRow& b) {
      return a.Index == b.Index && a.To == b.To && a.Subject == b.Subject;
    };
    // The new task is found by comparing with the earlier snapshot, not by taking the last entry,
    // so its position in the queue does not matter.
    const auto after = Tasks();
    std::vector<TTaskRow> added;
    for (const auto& t : after)
      if (std::none_of(before.begin(), before.end(), [&](const TTaskRow& b) { return same(b, t); }))
        added.push_back(t);
    // ASSERT ends the test here if nothing was queued, because back() on an empty vector is
    // undefined.
    ASSERT_EQ(added.size(), 1u);
    const auto t = added.back();
    EXPECT_EQ(t.To.trimmed(), "ann@example.com");
    EXPECT_TRUE(t.Cc.contains("copies@example.com"));
    // The prefix follows the overall outcome, so the half-done "CreateGroup Crew,Team" is mailed
    // as an ERROR.
    EXPECT_EQ(t.Subject, (c.success ? "Quorvant Processing Success: " : "Quorvant Processing ERROR: ") + r.Description);
    EXPECT_TRUE(t.Body.contains("Processed remote admin command: \"" + r.Description + "\"")) << t.Body.toStdString();
    // Only the first line of a reply is looked for in the body: for "CreateGroup Crew,Team" that
    // is "Success: Created the group, Crew".
    EXPECT_TRUE(t.Body.contains(c.reply.section("\r\n", 0, 0))) << t.Body.toStdString();
    // Moves the snapshot forward, so this row's reply is not counted as new in the next row.
    before = after;
  }
  // What the rows leave behind: Sales is still locked because only Club was unlocked, Crew exists
  // although its command counted as failed, and SetGroups put bob into both groups.
  const int bob = GetMemberIDOfAddress(*dm, TSmtpAddress{"", "bob@example.com"});
  EXPECT_TRUE(IsGroupLocked(*dm, sales));
  EXPECT_TRUE(GroupExists(*dm, "Crew", false));
  EXPECT_TRUE(IsMemberInGroups(*dm, bob, "Club"));
  EXPECT_TRUE(IsMemberInGroups(*dm, bob, "Sales"));
  // Carol's entry was added and removed again, so only the wildcard remains.
  EXPECT_EQ(admin.settings.Addresses, QStringList{"*@*"});
}

// Two messages wait for bob and one for carol. Both of bob's must go, while carol's message and
// the reply to the sender stay in the queue.
TEST_F(RemoteAdminTest, DeleteMessagesOfMemberDeletesOnlyThatMembersQueuedMessages) {
  admin.settings.Addresses = {"*@*"};
  const int bob = AddMember("bob@example.com");
  const int carol = AddMember("carol@example.com");
  // Follow-up messages scheduled for the members.
  const auto queue = [&](const QString& email, int member) {
    TQueuedMessage m;
    m.TaskName = "Reminder to " + email;
    m.Recipient = TSmtpAddress{"", email};
    m.InPlace = true;
    m.SubjectPrefix = "Reminder";
    m.Body = m.PlainBody = "Please renew.";
    // Dates count in days, so + 1 puts the message a day ahead and it is still pending when the
    // command runs.
    m.ScheduleDate = CurrentDateTime() + 1;
    m.CheckUserID = member;
    ASSERT_TRUE(DoSendMessageFromFile(m));
  };
  queue("bob@example.com", bob);
  queue("bob@example.com", bob);
  queue("carol@example.com", carol);
  const TRemoteAdminResult r = Command("DeleteMessagesOfMember bob@example.com PW:Secret1", "ann@example.com");
  EXPECT_TRUE(r.Success) << r.Reply.toStdString();
  EXPECT_EQ(r.Reply, "Success: Deleted pending messages of member, bob@example.com");
  QStringList left;
  for (const auto& t : Tasks()) left << t.To.trimmed() + ": " + t.Subject.section("  (QVT-ID:", 0, 0);
  // This covers the reply too: its subject names the command but not the address, otherwise bob
  // would be found there.
  EXPECT_FALSE(left.join('\n').contains("bob@example.com")) << left.join('\n').toStdString();
  EXPECT_TRUE(left.contains("carol@example.com: Reminder")) << left.join('\n').toStdString();
  EXPECT_TRUE(left.contains("ann@example.com: Quorvant Processing Success: DeleteMessagesOfMember"))
      << left.join('\n').toStdString();
}

// The address lists go to the program's import as one request; its count is
// the reply's, and a failed import is an error reply.
TEST_F(RemoteAdminTest, AddressListsGoToTheImportWithTheirActionAndSilence) {
  admin.settings.Addresses = {"*@*"};
  std::vector<TRemoteAdminAddressLines> requests;
  // The hook returns this as the number of addresses processed; each row sets it before running
  // its command.
  int answer = 1;
  // Stands in for the import: it keeps each request for inspection and changes nothing in the
  // database.
  SetRemoteAdminAddressImportHook([&](TdmML& DM, const TRemoteAdminAddressLines& L) {
    EXPECT_EQ(&DM, dm.get());
    requests.push_back(L);
    return answer;
  });
  struct Case {
    QString line;
    int action;
    QString group;
    bool acknowledge;
    int count;
    QString reply;
  };
  // The count in the reply comes from the import, not from the number of lines sent. Two addresses
  // go in each time, yet an answer of 1 gives "1 address was subscribed", 2 gives the plural, 0 is
  // still a success and -1 becomes the error reply. The word SILENT in the line turns Acknowledge
  // off.
  const std::vector<Case> cases = {
      {"SubscribeList Club PW:Secret1", 1, "Club", true, 1,
       "Success: 1 address was subscribed\r\nAddresses:\r\nx@example.com\r\n\r\ny@example.com"},
      {"UnsubscribeList Club SILENT PW:Secret1", -1, "Club", false, 2,
       "Success: 2 addresses were unsubscribed\r\nAddresses:\r\nx@example.com\r\n\r\ny@example.com"},
      {"BounceList PW:Secret1", 9, "", true, 0,
       "Success: 0 addresses were processed as undeliverable\r\nAddresses:\r\nx@example.com\r\n\r\ny@example.com"},
      {"SubscribeList Club PW:Secret1", 1, "Club", true, -1, "ERROR: The addresses could not be processed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    answer = c.count;
    // Emptied for each row, so the size check below sees only this row's request.
    requests.clear();
    // The blank line in the middle stays in the address list of the reply but is dropped from the
    // lines given to the import.
    const TRemoteAdminResult r = Command(c.line, "Ann@Example.com", {"x@example.com", "", "y@example.com"});
    EXPECT_EQ(r.Success, c.count >= 0);
    EXPECT_EQ(r.Reply, c.reply);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Action, c.action);
    EXPECT_EQ(requests[0].Group, c.group);
    EXPECT_EQ(requests[0].Lines, (QStringList{"x@example.com", "y@example.com"}));
    EXPECT_EQ(requests[0].Acknowledge, c.acknowledge);
    EXPECT_EQ(requests[0].ProgressCaption, "Processing Addresses in Remote Command");
    EXPECT_EQ(requests[0].SourceTag, MakeTildeTag(112, "Ann@Example.com"));
  }
  // The hook holds references to this test's local variables, so it must be removed before they go
  // out of scope.
  SetRemoteAdminAddressImportHook({});
}

// Covers the two flags that silence a command. With MayAnswer off the command still runs and is
// recorded, but no reply is queued; with FromAdministrator on it skips the checks and leaves out
// both the reply and the history row.
TEST_F(RemoteAdminTest, ARefusedMessageAndAScriptGetNoReply) {
  admin.settings.Addresses = {"*@*"};
  // Filled in by hand because Command sets neither MayAnswer nor FromAdministrator.
  TRemoteAdminRequest r;
  r.Number = 6;
  r.Parameter = "Club";
  r.ProcessAddress = TSmtpAddress{"", "ann@example.com"};
  r.Password = "Secret1";
  r.MayAnswer = false;
  const size_t before = Tasks().size();
  TRemoteAdminResult out = RunRemoteAdminCommand(admin, r);
  EXPECT_TRUE(out.Success);
  EXPECT_FALSE(out.Answered);
  // The history row is written even though nothing is sent to the sender.
  EXPECT_EQ(History().back().Code, 1006);
  // A script needs neither password nor permission, and writes no command history.
  const auto commandRows = [&] {
    // Counts successes and failures together, so an unchanged total proves that neither kind was
    // written.
    int n = 0;
    for (const auto& h : History()) n += h.Code == 1006 || h.Code == -117;
    return n;
  };
  const int rows = commandRows();
  // Answers are allowed again, so the missing reply further down is due to FromAdministrator
  // alone. The password, the permitted addresses and the switch are all taken away, and any of
  // them would stop an ordinary sender.
  r.MayAnswer = true;
  r.FromAdministrator = true;
  r.Password.clear();
  r.Number = 7;
  admin.settings.Addresses.clear();
  admin.settings.Commands.AllowRemoteAdminCommands = false;
  out = RunRemoteAdminCommand(admin, r);
  EXPECT_TRUE(out.Success);
  EXPECT_FALSE(IsGroupLocked(*dm, club));
  EXPECT_EQ(Tasks().size(), before);
  EXPECT_EQ(commandRows(), rows);
  // Off, and not from a script: nothing runs.
  r.FromAdministrator = false;
  // The settings stay as they are, so without FromAdministrator the request is refused and Club
  // stays unlocked.
  r.Number = 6;
  EXPECT_FALSE(RunRemoteAdminCommand(admin, r).Success);
  EXPECT_FALSE(IsGroupLocked(*dm, club));
}

// The value runs from the "=" up to the password part, so "City=New York PW:Secret1" stores "New
// York" and not just "New".
TEST_F(RemoteAdminTest, SetMemberFieldKeepsAValueWithBlanks) {
  admin.settings.Addresses = {"*@*"};
  AddMember("bob@example.com");
  const TRemoteAdminResult r = Command("SetMemberField bob@example.com City=New York PW:Secret1", "ann@example.com");
  EXPECT_TRUE(r.Success) << r.Reply.toStdString();
  // The lookup places tblMain on bob's record, which the next line reads, so the test must stop
  // here if he is not found.
  ASSERT_TRUE(LocateMemberByEmail(*dm, TSmtpAddress{"", "bob@example.com"}, 2, true));
  EXPECT_EQ(dm->tblMain->FieldByName("City")->AsString(), "New York");
}

// The group, the subject words and the password arrive in one line and have to be told apart. What
// is left after the command, the group and the password becomes the subject of the forwarded
// message.
TEST_F(RemoteAdminTest, SendToGroupTakesItsSubjectFromTheMessage) {
  admin.settings.Addresses = {"*@*"};
  // Records each forward as "group|subject|option" and reports success, so the test can see what
  // was passed on without sending mail.
  struct TForwardingProgram : TTestRemoteAdminProgram {
    bool ForwardToGroup(const TMessageState&, const QString& Group, const QString& Subject, const QString& Option,
                        QString&) override {
      forwarded << Group + "|" + Subject + "|" + Option;
      return true;
    }
    QStringList forwarded;
  } program;
  // This program is handed directly to RunRemoteAdminCommand, so the installed admin object takes
  // no part in the test.
  program.dm = dm.get();
  program.settings = admin.settings;
  TMessageState m = Mail("ann@example.com", "SendToGroup Club");
  TCommandWords w = CommandWordsOf(*dm, settings);
  const auto run = [&](const QString& subject, int number) {
    // The message carries the same text that is parsed as the command, because the forwarded
    // subject is taken from the message.
    m.Subject = subject;
    TParsedCommand c;
    EXPECT_TRUE(ParseCommandLine(subject, "list@list.example", w, c));
    // Initialised by position, so the values must follow the order in which TRemoteAdminRequest
    // declares its members.
    TRemoteAdminRequest r{false, number, c.Parameter, false, m.Sender, {}, c.Address, c.Password, true, &m};
    return RunRemoteAdminCommand(program, r);
  };
  // Once the password is taken out, only the group is left and there is no subject, which gives
  // the usage error.
  TRemoteAdminResult r = run("SendToGroup Club PW:Secret1", 12);
  EXPECT_EQ(r.Reply, "ERROR: This command requires you to specify a group (e.g. SendToGroup Group_Name Subject of Message)");
  r = run("SendToGroup Club Spring news PW:Secret1", 12);
  EXPECT_EQ(r.Reply, "Success: Sent message to the group, Club");
  // The command and the "pw:" mark are accepted in lower case, and the password may stand between
  // the group and the subject: "Autumn plans" is what remains.
  r = run("relaytogroup Sales pw:Secret1 Autumn plans", 13);
  EXPECT_TRUE(r.Success);
  // The first call was refused and forwarded nothing, so there are two entries for three calls.
  // Command 12 passes the option D and command 13 passes S.
  EXPECT_EQ(program.forwarded, (QStringList{"Club|Spring news|D", "Sales|Autumn plans|S"}));
}

// Follows one list through its changes. The index argument decides where a new entry goes, and a
// removal can take effect in part before an error is reported.
TEST_F(RemoteAdminTest, PermittedAddressesAreAddedAndRemovedPerGroup) {
  QStringList list = {"old@example.com"};
  QString error;
  // The angle brackets are stripped, each named group gets an entry of its own, and index -1
  // appends them after the existing one.
  ASSERT_TRUE(AddRemoteAdminAddress(*dm, list, "<ann@example.com>", "Club,Sales", -1, error));
  EXPECT_EQ(list, (QStringList{"old@example.com", "ann@example.com~" + Id(club), "ann@example.com~" + Id(sales)}));
  ASSERT_TRUE(AddRemoteAdminAddress(*dm, list, "new@example.com", "All Groups", 0, error));
  EXPECT_EQ(list.first(), "new@example.com");
  EXPECT_FALSE(AddRemoteAdminAddress(*dm, list, "x@example.com", "Nowhere", -1, error));
  EXPECT_EQ(error, "Invalid Group");
  // The groups are handled in turn. The entry for Club is removed before Nowhere turns out to be
  // unknown, so the call returns false and yet three entries have become two.
  EXPECT_FALSE(RemoveRemoteAdminAddress(*dm, list, "ann@example.com", "Club,Nowhere", error));
  EXPECT_EQ(error, "ERROR: Unknown Group: Nowhere");
  EXPECT_EQ(list.size(), 2);
  // "all" removes the address for whatever groups are left, here Sales, and the comparison ignores
  // case.
  ASSERT_TRUE(RemoveRemoteAdminAddress(*dm, list, "ANN@example.com", "all", error));
  EXPECT_EQ(list, QStringList{"new@example.com"});
}

// Runs the whole way from a list-mail line to the installed administration, with the list-mail
// switch first off and then on.
TEST_F(RemoteAdminTest, WithCommandsOffALockGroupLineIsNoCommand) {
  // Only the list-mail switch is turned off; admin.settings still allows the commands. The line is
  // then not recognised, so Run returns false.
  settings.AllowRemoteAdminCommands = false;
  EXPECT_FALSE(Run("LockGroup Club PW:Secret1", "ann@example.com"));
  EXPECT_FALSE(IsGroupLocked(*dm, club));
  // On: through the list-mail commands to the installed administration.
  settings.AllowRemoteAdminCommands = true;
  // An entry without a group part permits its address for every group, so ann may lock Club.
  admin.settings.Addresses = {"ann@example.com"};
  EXPECT_TRUE(Run("LockGroup Club PW:Secret1", "ann@example.com"));
  EXPECT_TRUE(IsGroupLocked(*dm, club));
  // A refused command is answered and consumed: its message (a SendToGroup
  // with a wrong password, say) reaches no later try.
  EXPECT_TRUE(Run("UnlockGroup Club PW:wrong", "ann@example.com"));
  // Still locked by the accepted command above: the wrong password kept the unlock from running
  // although Run returned true.
  EXPECT_TRUE(IsGroupLocked(*dm, club));
  EXPECT_EQ(History().back().Code, -117);
}

}  // namespace
}  // namespace qvt::test
