/*
 * Runs the automated senders against the fixture's member database and reads back what they leave
 * behind: queued tasks, history rows, sending log rows and reminder log lines. A test sets the
 * switches, adds groups and members, writes the template files, then sends, because the template
 * is chosen and personalized during the call. The history code identifies the kind of message or
 * the reason nothing was queued, so most tests pair the task list with HistoryOf. Time comes from
 * the fixture's clock, which lets dates be compared with Now() and moved to another day.
 */
#include <gtest/gtest.h>

#include "foundation/Exceptions.h"
#include "memberdb/EventCounts.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MemberLookups.h"
#include "messages/automated/AckTemplateFiles.h"
#include "tasks/SendTaskStates.h"
#include "tasks/automated/AutomatedMessageQueue.h"
#include "tasks/automated/AutomatedSenders.h"
#include "tasks/automated/tests/AutomatedTestSupport.h"

namespace qvt::test {
namespace {

class AutomatedSendersTest : public AutomatedMessagesTest {
protected:
  // Filters the whole history by code and keeps its order. The tests rely on 3003 for a welcome,
  // 3004 and 3005 for subscription and address change acknowledgements, 3008 for a birthday, 3010
  // for a scheduled message and 3011 for a reminder.
  std::vector<THistory> HistoryOf(int Code) {
    std::vector<THistory> rows;
    for (const THistory& h : History())
      if (h.Code == Code) rows.push_back(h);
    return rows;
  }
  // Sets the names only; the email address reaches the senders separately as the recipient.
  TQVTAddress Details(const QString& first, const QString& last) {
    TQVTAddress a;
    a.FirstName = first;
    a.LastName = last;
    return a;
  }
};

TEST_F(AutomatedSendersTest, AWelcomeMessageForANewMemberIsOneFinalAutomatedTaskWithItsHistory) {
  services.settings.Automated.SendWelcomeMessageForUnassignedGroups = true;
  const int group = Group("Readers");
  const int member = AddMemberWith("ann@example.com");
  WriteMessage(GetDefaultWelcomeMessageFile(), "Welcome %FirstName%", "Hello %FirstName%, welcome to %Group%!", false);

  // The date is passed as 0, and the history row is still expected to carry the current time.
  ASSERT_TRUE(SendWelcomeMessage(TSmtpAddress{"Ann Lee", "ann@example.com"}, "Readers", Details("Ann", "Lee"), 0, {},
                                 "en"));
  const auto tasks = Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  const TTaskRow& t = tasks[0];
  EXPECT_EQ(t.MessageType, 3);
  EXPECT_EQ(t.TaskName, "Readers Welcome Message to ann@example.com");
  EXPECT_EQ(t.Subject, "Welcome Ann");
  EXPECT_EQ(t.Body.trimmed(), "Hello Ann, welcome to Readers!");
  EXPECT_TRUE(t.To.contains("ann@example.com"));
  EXPECT_EQ(t.Cc, QString());
  EXPECT_EQ(t.SendMethod, kAutomatedRoleProfileID);
  // A message that belongs to no series is its own task, so both numbers agree; a series shares
  // the first row's number instead.
  EXPECT_EQ(t.TaskID, t.Index);
  EXPECT_DOUBLE_EQ(t.NextSend, kNextSendDueNow);
  // The placeholders were already replaced when the task was queued, so the stored text is final
  // and needs no further personalization.
  EXPECT_FALSE(t.IsPersonalized);
  EXPECT_FALSE(t.TimeSensitive);
  const auto history = HistoryOf(3003);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].UserID, member);
  EXPECT_EQ(history[0].Detail, "Readers");
  // The sender receives only the group's name, so the number in the history shows that the name
  // was resolved to the right group.
  EXPECT_EQ(history[0].DetailID, group);
  EXPECT_EQ(history[0].MessageID, 0);  // LogAutomatedMessages is off
  EXPECT_DOUBLE_EQ(history[0].Date, Now());
}

TEST_F(AutomatedSendersTest, JoiningAGroupThroughTheMembershipRoutineQueuesTheWelcome) {
  services.settings.Automated.SendWelcomeMessageForUnassignedGroups = true;
  WriteMessage(GetDefaultWelcomeMessageFile(), "Welcome", "Hello %Email%", false);
  const int group = Group("Readers");
  const int member = AddMemberWith("bob@example.com");
  // Stands in for the program's services and passes the membership routine's call on to the real
  // sender. The leading :: is needed because the member function hides the free function of the
  // same name.
  struct TWelcome : TMemberDbServices {
    bool SendWelcomeMessage(const TSmtpAddress& A, const QString& G, const TQVTAddress& D, TDateTime Date,
                            const QString& L) override {
      return ::SendWelcomeMessage(A, G, D, Date, {}, L);
    }
  } welcome;
  SetMemberDbServices(&welcome);
  AddUserToGroup(*dm, true, member, group, 0, QString(), false, false, true, QString(), true, true);
  // The object is local to this test, so it is unregistered before it goes out of scope; otherwise
  // the global pointer would dangle.
  SetMemberDbServices(nullptr);
  const auto tasks = Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].Body.trimmed(), "Hello bob@example.com");
}

// Four sections are written and B is inactive, so three tasks are expected. Delays are given in
// hours while task dates count in days: 24, 48 and 168 hours become 1, 2 and 7 days from now.
TEST_F(AutomatedSendersTest, ADelayedMessageFileQueuesEachActiveSectionUnderOneTaskID) {
  const QString folder = GetGroupMessagesFolder(true);
  for (const char* name : {"One.qvt", "Two.qvt", "Three.qvt", "Off.qvt"})
    WriteMessage(folder + name, QString("Follow-up ") + name, "body", false);
  WriteText(folder + "Group_9_Welcome.skd",
            "[Global_Settings]\nName=Starter series\n"
            "[A]\nActive=True\nMessageFile=One.qvt\nDelayHours=24\n"
            "[B]\nActive=False\nMessageFile=Off.qvt\nDelayHours=1\n"
            "[C]\nActive=True\nMessageFile=Two.qvt\nDelayHours=48\nResendDays=7\n"
            "[D]\nActive=True\nMessageFile=Three.qvt\nDelayHours=168\n");
  const int member = AddMemberWith("cy@example.com");
  TScheduledMessages s;
  s.Message.Recipient = TSmtpAddress{"Cy", "cy@example.com"};
  // The sections name their message files without a path, so the folder has to be supplied along
  // with the schedule.
  s.Folder = folder;
  ASSERT_TRUE(ProcessScheduledMessagesFile(folder + "Group_9_Welcome.skd", s));
  const auto tasks = Tasks();
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[0].Subject, "Follow-up One.qvt");
  EXPECT_EQ(tasks[1].Subject, "Follow-up Two.qvt");
  EXPECT_EQ(tasks[2].Subject, "Follow-up Three.qvt");
  for (const TTaskRow& t : tasks) {
    // All rows carry the index of the first one, which ties the series together as a single task.
    EXPECT_EQ(t.TaskID, tasks[0].Index);
    EXPECT_EQ(t.TaskName, "Scheduled message to cy@example.com");
  }
  EXPECT_NEAR(tasks[0].NextSend, Now() + 1, 1e-6);
  EXPECT_NEAR(tasks[1].NextSend, Now() + 2, 1e-6);
  EXPECT_NEAR(tasks[2].NextSend, Now() + 7, 1e-6);
  EXPECT_EQ(tasks[0].SchedText, "Starter series");
  // The number counts queued messages, not sections: Two.qvt stands in the third section but is
  // the second to be queued. The first message has the bare series name.
  EXPECT_EQ(tasks[1].SchedText, "Starter series 2");
  EXPECT_EQ(tasks[2].SchedText, "Starter series 3");
  const auto history = HistoryOf(3010);
  ASSERT_EQ(history.size(), 3u);
  std::vector<double> dates;
  for (const THistory& h : history) {
    EXPECT_EQ(h.UserID, member);
    dates.push_back(h.Date - Now());
  }
  // Sorting keeps the check independent of the order in which history rows are read. Each row is
  // dated when its message is due, not when it was queued.
  std::sort(dates.begin(), dates.end());
  EXPECT_NEAR(dates[0], 1, 1e-6);
  EXPECT_NEAR(dates[2], 7, 1e-6);
}

TEST_F(AutomatedSendersTest, ANeverSendOrInvalidAddressQueuesNothingAndTheHistorySaysWhy) {
  // The list is separated by commas and takes both a full address and a pattern for a whole
  // domain; the cases below use one of each, then a text that is no address.
  services.settings.NeverSendDomains_Automated = "blocked@example.com,*@nomail.example";
  WriteMessage(GetBirthdayMessageFile(), "Happy Birthday", "body", false);
  struct TCase {
    const char* Email;
    int Code;
  } cases[] = {{"blocked@example.com", 6001}, {"x@nomail.example", 6001}, {"not an address", 6004}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Email);
    EXPECT_FALSE(SendBirthdayGreeting(TSmtpAddress{QString(), c.Email}, {}, QString(), 0, {}));
    bool found = false;
    // No members are added, so the rows are found by their address text. Only the part before the
    // first blank is compared: "not an address" is searched as "not", while the other two are
    // searched whole.
    for (const THistory& h : HistoryOf(c.Code)) found = found || h.Email.contains(QString(c.Email).section(' ', 0, 0));
    EXPECT_TRUE(found);
  }
  EXPECT_TRUE(Tasks().empty());
  EXPECT_TRUE(messages.isEmpty());  // not interactive: no box
  // A missing template is recorded too.
  QFile::remove(GetBirthdayMessageFile());
  EXPECT_FALSE(SendBirthdayGreeting(TSmtpAddress{QString(), "dee@example.com"}, {}, QString(), 0, {}));
  ASSERT_EQ(HistoryOf(-114).size(), 1u);
  // The detail names the absent file, which tells the reader of the history which template to
  // restore.
  EXPECT_EQ(HistoryOf(-114)[0].Detail, GetBirthdayMessageFile());
}

// Member data is escaped where it enters HTML, so a name containing markup shows as text. The
// subject is a plain header and keeps the raw characters, yet the same subject is escaped when it
// fills the empty title of the page.
TEST_F(AutomatedSendersTest, AnHtmlTemplateIsPersonalizedAsHtmlAndABirthdayIsTimeSensitive) {
  WriteMessage(GetBirthdayMessageFile(), "Happy Birthday %FirstName%",
               "<HTML><HEAD><TITLE></TITLE></HEAD><BODY>Dear %FirstName%</BODY></HTML>", true);
  ASSERT_TRUE(SendBirthdayGreeting(TSmtpAddress{"x", "eve@example.com"}, Details("<b>Eve</b> & co", "X"), QString(), 0,
                                   {}));
  const auto tasks = Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_TRUE(tasks[0].Body.contains("Dear &lt;b&gt;Eve&lt;/b&gt; &amp; co")) << tasks[0].Body.toStdString();
  EXPECT_TRUE(tasks[0].Body.contains("<TITLE>Happy Birthday &lt;b&gt;Eve&lt;/b&gt; &amp; co</TITLE>"))
      << tasks[0].Body.toStdString();
  EXPECT_EQ(tasks[0].Subject, "Happy Birthday <b>Eve</b> & co");
  EXPECT_EQ(tasks[0].PlainTextBody.trimmed(), "plain x");
  EXPECT_TRUE(tasks[0].TimeSensitive);
  EXPECT_EQ(HistoryOf(3008).size(), 1u);
}

// Four messages are sent to one recipient. Success has no copy, failure is copied to the
// configured address, and an address change is copied to the other address even though it
// succeeded.
TEST_F(AutomatedSendersTest, FailedAcknowledgementsAreCopiedToTheFailureAddressButNeverToTheRecipient) {
  services.settings.Automated.SubAcknowledgement = true;
  services.settings.Automated.ModifyAcknowledgement = true;
  services.settings.Automated.AcknowledgementFailureEmail = "admin@example.com";
  WriteMessage(GetDefaultSubscribeMessageFile(),
               "Subscription %CONDITION:SUCCESS=TRUE%done%CONDITION:ELSE%failed%CONDITION:END%", "%Result%", false);
  WriteMessage(GetModifyMessageFile(), "Update", "%Result%", false);
  const TSmtpAddress ann{"Ann", "ann@example.com"};
  ASSERT_TRUE(SendSubscribeAcknowledgement(ann, true, "ok", "ok", 0, "Readers", {}, QString(), {}));
  ASSERT_TRUE(SendSubscribeAcknowledgement(ann, false, "no", "no", 0, "Readers", {}, QString(), {}));
  ASSERT_TRUE(SendEmailUpdateAcknowledgement(ann, TSmtpAddress{"", "ann.new@example.com"}, true, 0, {}, QString(), {},
                                             "changed", "changed"));
  // The recipient's own address among the copies is dropped.
  services.settings.Automated.AcknowledgementFailureEmail = "ANN@example.com";
  // The configured address differs from the recipient's only in case, so the comparison has to
  // ignore case for the copy to be dropped.
  ASSERT_TRUE(SendSubscribeAcknowledgement(ann, false, "no", "no", 0, "Readers", {}, QString(), {}));
  const auto tasks = Tasks();
  ASSERT_EQ(tasks.size(), 4u);
  EXPECT_EQ(tasks[0].Subject, "Subscription done");
  EXPECT_EQ(tasks[0].Cc, QString());
  EXPECT_EQ(tasks[1].Subject, "Subscription failed");
  EXPECT_EQ(tasks[1].Cc, "admin@example.com");
  // The failure address is still configured at this point but is absent, because this change
  // succeeded.
  EXPECT_EQ(tasks[2].Cc, "ann.new@example.com");
  EXPECT_EQ(tasks[3].Cc, QString());
  // The three subscription results share one code whether they succeeded or failed; the address
  // change has its own.
  EXPECT_EQ(HistoryOf(3004).size(), 3u);
  EXPECT_EQ(HistoryOf(3005).size(), 1u);
}

// The limit is counted per address and shared by failure acknowledgements and advisories, while
// successes are outside it. A suppressed notice still returns true, so callers do not take it for
// a queueing error.
TEST_F(AutomatedSendersTest, FailureNoticesToOneAddressAreAFewADayWhileSuccessesAllGo) {
  services.settings.Automated.SubAcknowledgement = true;
  WriteMessage(GetDefaultSubscribeMessageFile(),
               "Subscription %CONDITION:SUCCESS=TRUE%done%CONDITION:ELSE%failed%CONDITION:END%", "%Result%", false);
  WriteMessage(GetUnforwardableMessageFile(), "Not forwarded", "%Result%", false);
  const TSmtpAddress ann{"", "ann@example.com"};
  const auto failed = [](const TSmtpAddress& to) {
    return SendSubscribeAcknowledgement(to, false, "no", "no", 0, "Readers", {}, QString(), {});
  };
  for (int n = 0; n < kMaxNoticesPerDay; ++n) ASSERT_TRUE(failed(ann));
  // The day's notices to her are used up: nothing more is queued, and that is no error.
  EXPECT_TRUE(failed(ann));
  // A different kind of notice, yet it is held back too, because the failed acknowledgements have
  // used up the same allowance.
  EXPECT_TRUE(SendSendingFailureAdvisory(ann, "too large", "too large"));
  EXPECT_TRUE(SendSubscribeAcknowledgement(ann, true, "ok", "ok", 0, "Readers", {}, QString(), {}));
  EXPECT_TRUE(failed(TSmtpAddress{"", "bob@example.com"}));
  // Moves a full day and a minute on, after which the address can be sent notices again.
  clock.Set(kNow.addDays(1).addSecs(60));
  EXPECT_TRUE(SendSendingFailureAdvisory(ann, "too large", "too large"));
  QStringList rows;
  for (const auto& t : Tasks()) rows << t.To.trimmed() + ": " + t.Subject;
  // Six rows remain: three failures up to the limit, the success, the one to the second address
  // and the next day's advisory. The three identical entries are written out, so a change of
  // kMaxNoticesPerDay has to be repeated here.
  EXPECT_EQ(rows, (QStringList{"ann@example.com: Subscription failed", "ann@example.com: Subscription failed",
                               "ann@example.com: Subscription failed", "ann@example.com: Subscription done",
                               "bob@example.com: Subscription failed", "ann@example.com: Not forwarded"}));
}

TEST_F(AutomatedSendersTest, TheSendingLogRowOfAMessageDueNowIsDatedNowAndNamedInTheHistory) {
  services.settings.Automated.LogAutomatedMessages = true;
  WriteMessage(GetBirthdayMessageFile(), "Happy Birthday", "body", false);
  ASSERT_TRUE(SendBirthdayGreeting(TSmtpAddress{"", "fay@example.com"}, {}, QString(), 0, {}));
  const auto history = HistoryOf(3008);
  ASSERT_EQ(history.size(), 1u);
  // The number is the key of the sending log row, which is looked up below; with logging off it
  // would be 0, as in the welcome test.
  ASSERT_GT(history[0].MessageID, 0);
  TLORNEXTable& log = *dm->tblSendLog;
  // A filter left on the table could hide the row from Locate.
  log.SetFiltered(false);
  ASSERT_TRUE(log.Locate("Index", history[0].MessageID, 0));
  EXPECT_DOUBLE_EQ(QDateTimeToDateTime(log.FieldByName("Date")->AsVariant().toDateTime()), Now());
  EXPECT_EQ(log.FieldByName("Subject")->AsString(), "Happy Birthday");
  // In-place messages never reach the sending log.
  ASSERT_TRUE(SendMessageNoFile(MakeTextXMessage("Info", "%Result%", QString(), false), [] {
    // The lambda is called on the spot and only serves to fill the message inside the argument
    // list. Its Result replaces the %Result% placeholder in the body.
    TQueuedMessage m;
    m.TaskName = "Info";
    m.Recipient = TSmtpAddress{"", "fay@example.com"};
    m.Result = "the answer";
    m.HistoryCode = 3000;
    return m;
  }()));
  ASSERT_EQ(HistoryOf(3000).size(), 1u);
  // Stays 0 although logging is switched on in this test.
  EXPECT_EQ(HistoryOf(3000)[0].MessageID, 0);
  EXPECT_EQ(Tasks().back().Body.trimmed(), "the answer");
}

TEST_F(AutomatedSendersTest, AFailureWhileQueueingWritesItsHistoryAndGivesFalse) {
  WriteMessage(GetBirthdayMessageFile(), "Happy Birthday", "body", false);
  // Closing the task table makes the queueing step itself fail, while the history can still be
  // written.
  dm->tblSendTasks->Close();
  EXPECT_FALSE(SendBirthdayGreeting(TSmtpAddress{"", "gus@example.com"}, {}, QString(), 0, {}));
  ASSERT_EQ(HistoryOf(-100).size(), 1u);
  // The row must carry some error text; the exact wording is left open because it depends on the
  // table.
  EXPECT_FALSE(HistoryOf(-100)[0].Detail.isEmpty());
  EXPECT_TRUE(messages.isEmpty());
  // The table has to be open again before Tasks can read it and show that no partial row was left.
  dm->tblSendTasks->Open();
  EXPECT_TRUE(Tasks().empty());
}

// Both groups have a reminder file, but only "Own" has mode 1, so the file alone is not enough.
// The number -1 asks for the default reminder, which depends on its own switch.
TEST_F(AutomatedSendersTest, AReminderGoesOnlyToGroupsWithTheirOwnAndTheDefaultOneOnlyWhenEnabled) {
  services.settings.ReminderLogging = true;
  const int own = Group("Own", [](TGroupProperties& p) { p.Reminder = 1; });
  const int plain = Group("Plain");
  WriteMessage(GetGroupReminderMessageFileName(own, true), "Reminder of %Group%", "body", false);
  WriteMessage(GetGroupReminderMessageFileName(plain, true), "Reminder of %Group%", "body", false);
  WriteMessage(GetDefaultReminderMessageFile(), "Default reminder", "body", false);
  const int member = AddMemberWith("hal@example.com");
  AddUserToGroup(*dm, true, member, own, 0, QString(), false, false, false, QString(), true, true);
  AddUserToGroup(*dm, true, member, plain, 0, QString(), false, false, false, QString(), true, true);

  SendReminderMessage(member, plain);  // mode 0: nothing
  SendReminderMessage(member, -1);     // the default switch is off
  EXPECT_TRUE(Tasks().empty());
  SendReminderMessage(member, own);
  services.settings.Automated.SendReminderForUnassignedGroups = true;
  SendReminderMessage(member, -1);
  const auto tasks = Tasks();
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0].Subject, "Reminder of Own");
  EXPECT_EQ(tasks[1].Subject, "Default reminder");
  EXPECT_EQ(HistoryOf(3011).size(), 2u);
  // FieldByName reads the current record, so the link, and later the member, must be located
  // before the counters are checked.
  ASSERT_TRUE(LocateMemberGroupLink(*dm, member, own));
  EXPECT_EQ(dm->tblLinks->FieldByName("ReminderSentCount")->AsInteger(), 1);
  ASSERT_TRUE(LocateMemberID(*dm, member, true));
  // The member's counter rises with both reminders, 1 for the group's and 1 for the default, while
  // the link counts only the one sent for its group.
  EXPECT_EQ(dm->tblMain->FieldByName("ReminderSentCount")->AsInteger(), 2);
  QFile csv(IncludeTrailingSlash(Folder()) + "Reminders.csv");
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
  // One heading and one line for each reminder sent; the two calls that queued nothing left no
  // line.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], "Date,Group,Email");
  EXPECT_TRUE(lines[1].endsWith(",Own,hal@example.com"));
  // The default reminder belongs to no group, so a fixed marker takes the place of the group name.
  EXPECT_TRUE(lines[2].endsWith(",<DEFAULT>,hal@example.com"));
  // The function returns nothing, so an unknown member can only be reported by an exception.
  EXPECT_THROW(SendReminderMessage(99999, own), EError);
}

}  // namespace
}  // namespace qvt::test
