/*
 * Checks the campaign rules first as plain functions, then the queueing of a campaign against real
 * tables and message files. The fixture writes three messages, describes the sending with
 * callbacks into the recipients dialog, and passes both to QueueCampaignMessages. The tests then
 * read the task rows, the list files and the sending log back to see what was stored, including
 * after a failure forced part way. One test also runs the first queued task against a local SMTP
 * server, and the last ones cover file names, deletion and the recent list.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>

#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryFieldValues.h"
#include "messages/DelayedMessageTask.h"
#include "messages/DelayedMessages.h"
#include "messages/MessageFile.h"
#include "messages/automated/AckTemplateFiles.h"
#include "sending/SendingProfiles.h"
#include "tasks/delivery/tests/BatchFixture.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "tasks/SendRecipientsHost.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskRun.h"
#include "tasks/campaigns/CampaignFiles.h"
#include "tasks/campaigns/CampaignQueue.h"
#include "tasks/campaigns/CampaignRules.h"
#include "gui/tasks/campaigns/tests/CampaignFixture.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "tasks/sendmessage/SendMessageSave.h"
#include "gui/tasks/sendmessage/tests/GroupViewHost.h"
#include "testsupport/mail/MailTestServers.h"

namespace qvt::test {
namespace {

// The rows also fix which problem is reported when several could be: with 0 messages and 0
// checked, the missing messages are named, not the missing check marks. A name of one space counts
// as no name.
TEST(CampaignRulesTest, ValidationMessages) {
  struct Case {
    const char* name;
    int messages, checked;
    const char* problem;
  } cases[] = {
      {" ", 3, 3, "You have not specified a name for your campaign."},
      {"Spring", 0, 0, "You have not created any messages to send."},
      {"Spring", 2, 0, "You have not enabled delivery of any of your messages."},
      {"Spring", 2, 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CampaignValidationProblem(c.name, c.messages, c.checked), c.problem) << c.name;
}

TEST(CampaignRulesTest, RecentEntriesSplitAtTheFirstTwoBars) {
  // The entry carries its date as text, so the locale is fixed to make the written and the parsed
  // form agree.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const TDateTime day = QDateTimeToDateTime(QDateTime(QDate(2026, 12, 16), QTime(0, 0)));
  // The file name holds a bar itself. Only the first two bars separate fields, so everything after
  // the second, "/c/a|b.xcamp", comes back whole.
  const TRecentCampaign e = ParseRecentCampaignEntry(RecentCampaignEntryText({"Spring", day, "/c/a|b.xcamp"}));
  EXPECT_EQ(e.Name, "Spring");
  EXPECT_EQ(e.Date, day);
  EXPECT_EQ(e.File, "/c/a|b.xcamp");
  EXPECT_EQ(RecentCampaignCaption(e), "Spring (" + DateToShortText(day) + ")");
  // "soon" is no date, so the entry keeps its name and file, gets date 0, and its caption drops
  // the bracketed date.
  const TRecentCampaign undated = ParseRecentCampaignEntry("Autumn|soon|/c/b.xcamp");
  EXPECT_EQ(undated.Date, 0);
  EXPECT_EQ(undated.File, "/c/b.xcamp");
  EXPECT_EQ(RecentCampaignCaption(undated), "Autumn");
}

// The recipients dialog over the group as the campaign window uses it.
class CampaignQueueTest : public CampaignTest {
protected:
  void SetUp() override {
    CampaignTest::SetUp();
    // The group is selected in the host before the dialogs are created and switched to selected
    // groups as their source, so that they have "Club" and its thirty members to work on.
    host.SetGroupSelection("Club", false);
    CreateSendRecipientsDialogs(nullptr, 1, [] {});
    dlgSendRecipients()->SetRecipientSource(rsSelectedGroups);
  }
  void TearDown() override {
    // The fault hook is set outside the fixture object, so it is emptied here or it would still
    // fire in the next test.
    SetCampaignPostFaultForTests({});
    CampaignTest::TearDown();
  }
  int AddSmtpProfile(quint16 Port) { return AddProfile(4, true, Port); }
  QString Message(const QString& Name, const QString& Subject) {
    const QString file = QDir(GetCampaignsFolder(true)).filePath(Name);
    EXPECT_TRUE(SaveMessageToFileSimple(file, Subject, Subject + " body", Subject + " body", false, nullptr));
    return file;
  }
  // Delays are in hours: 0, 24 and 168 stand for at once, one day and seven days. Only the third
  // message has resend days (7), so a value stored with the wrong task would show.
  std::vector<TCampaignMessage> ThreeMessages() {
    std::vector<TCampaignMessage> m;
    const int delays[] = {0, 24, 168};
    for (int i = 0; i < 3; ++i)
      m.push_back({i, Message(QStringLiteral("Task_%1.qvt").arg(i + 1), QStringLiteral("Part %1").arg(i + 1)),
                   delays[i], i == 2 ? 7 : 0, GetCampaignSendLogFileName(dm->DatabaseFolder(), i, Now())});
    return m;
  }
  // Needs a profile from AddSmtpProfile first, since it copies the administrator's profile ID, and
  // an open edit copy of the send list, whose file name it stores.
  TCampaignSending Sending(bool Deferred) {
    TdlgSendRecipients* r = dlgSendRecipients();
    TCampaignSending s;
    s.Name = "Spring";
    s.CampaignID = 4242;
    s.StopConditions.StopGroup = "Unsubscribed";
    s.ProfileID = SendingProfiles().AdminProfileID;
    s.Method = 4;
    s.Sender = {"The Club", "club@example.com"};
    // At 49 all thirty recipients would fit into one message, so a stored value of 1 shows that
    // the queueing replaced this setting.
    s.RecipientsPerMessage = 49;
    s.Caption = r->GetRecipientsCaption(false);
    s.GroupFilter = r->GetGroupFilterText();
    s.SelectedGroups = r->GetSelectedGroups();
    s.Deferred = Deferred;
    // The callbacks hold the dialog by plain pointer and run during queueing, so the dialogs must
    // not be freed before QueueCampaignMessages returns.
    s.Total = [r] { return r->GetRecipientCount(); };
    s.BuildList = [r](int LogIndex) { return r->BuildRecipientList(false, {}, 0, LogIndex, 0); };
    s.SendListFile = QFileInfo(GetSendListTable(*dm, 0).TableName()).fileName();
    s.DiscardList = [this] { ClearSendListTable(*dm, 0, false); };
    return s;
  }
  struct TRow {
    QString name, table, stop;
    double next;
    int campaign, resend, total, perMessage;
  };
  // Reads the tasks in table order after a refresh, so the tests see what was stored. The campaign
  // ID is read from the DupeCheck column.
  std::vector<TRow> Rows() {
    std::vector<TRow> rows;
    TLORNEXTable& t = *dm->tblSendTasks;
    t.Refresh();
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back({t.FieldByName("TaskName")->AsString(), t.FieldByName("SendTableFile")->AsString(),
                      t.FieldByName("StopConditions")->AsString(), DateTimeField(t, "NextSend"),
                      t.FieldByName("DupeCheck")->AsInteger(), t.FieldByName("AutoResendDays")->AsInteger(),
                      t.FieldByName("RecipientTotal")->AsInteger(), t.FieldByName("SendRecipPerMessage")->AsInteger()});
    return rows;
  }
  // Opens the file in slot 1, counts its rows and closes the slot again, which lets the caller go
  // through several lists one after another.
  int ListRows(const QString& Table) {
    const QString path = QDir(dm->DatabaseFolder()).filePath(Table);
    EXPECT_FALSE(CreateOrLoadSendMailTable(*dm, 1, path, true).isEmpty()) << Table.toStdString();
    TLORNEXTable& t = *dm->tblSendList_Send;
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    CloseSendListTable(*dm, 1, false);
    return n;
  }
  QStringList TableFiles() {
    return QDir(dm->DatabaseFolder()).entryList({"qvt_send_task*.dat"}, QDir::Files, QDir::Name);
  }
};

TEST_F(CampaignQueueTest, ThreeMessagesQueueThreeTasksInListOrderOnTheirOwnLists) {
  AddSmtpProfile(25);
  TCampaignSending s = Sending(false);
  s.To = QStringList{"List <list@example.com>"};  // no fixed To when each recipient gets a message of their own
  const TCampaignQueued q = QueueCampaignMessages(*dm, ThreeMessages(), s);
  ASSERT_EQ(q.Outcome, 1) << messages.join("|").toStdString();
  EXPECT_EQ(q.Total, 30);
  TLORNEXTable& tasks = *dm->tblSendTasks;
  tasks.Refresh();
  for (tasks.First(); !tasks.Eof(); tasks.Next())
    EXPECT_EQ(tasks.FieldByName("SendCustomToRecip")->AsString().trimmed(), "");
  const std::vector<TRow> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  const double now = Now();
  // NextSend counts in days, so 24 hours add 1 and 168 hours add 7, while a delay of 0 stores the
  // due-now marker instead of a time. The tolerance of 1e-6 day used below is under a tenth of a
  // second.
  const double expectedNext[] = {double(kNextSendDueNow), now + 1, now + 7};
  const QString list = QFileInfo(GetSendListTable(*dm, 0).TableName()).fileName();
  QSet<QString> tables;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i].name, QStringLiteral("Spring %1").arg(i + 1));
    EXPECT_NEAR(rows[i].next, expectedNext[i], 1e-6) << i;
    EXPECT_EQ(rows[i].campaign, 4242);
    EXPECT_EQ(rows[i].total, 30);
    EXPECT_EQ(rows[i].perMessage, 1);  // 30 recipients reach the auto-individualise threshold
    EXPECT_EQ(rows[i].stop, StopDeliveryConditionsToText(Sending(false).StopConditions));
    tables << rows[i].table;
  }
  EXPECT_EQ(rows[2].resend, 7);
  EXPECT_EQ(rows[0].table, list);
  // A set drops duplicates, so a size of 3 proves that no two tasks share a list file.
  EXPECT_EQ(tables.size(), 3);
  EXPECT_TRUE(rows[1].table.endsWith("_2.dat")) << rows[1].table.toStdString();
  EXPECT_TRUE(rows[2].table.endsWith("_3.dat")) << rows[2].table.toStdString();
  // The first task uses the edit copy's own file, so slot 0 is closed before ListRows opens that
  // file in slot 1.
  CloseSendListTable(*dm, 0, false);
  for (const TRow& r : rows) EXPECT_EQ(ListRows(r.table), 30) << r.table.toStdString();
}

TEST_F(CampaignQueueTest, DeferredWithAGroupFilterQueuesCreateFromTextAndCopiesNothing) {
  AddSmtpProfile(25);
  // Taken before queueing, so the later comparison shows that no list file was added. A deferred
  // task stores the group filter as text in SendTableFile in place of a file name.
  const QStringList before = TableFiles();
  const TCampaignQueued q = QueueCampaignMessages(*dm, ThreeMessages(), Sending(true));
  ASSERT_EQ(q.Outcome, 2) << messages.join("|").toStdString();
  const std::vector<TRow> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  for (const TRow& r : rows) {
    EXPECT_TRUE(IsCreateFromRecipients(r.table)) << r.table.toStdString();
    EXPECT_EQ(r.table, CreateFromGroupFilter(dlgSendRecipients()->GetGroupFilterText()));
  }
  EXPECT_EQ(TableFiles(), before);
  EXPECT_EQ(dm->tblSendLog->RecordCount(), 0);
}

TEST_F(CampaignQueueTest, AFailureAfterTheFirstTaskKeepsItAndNamesTheMessageNotQueued) {
  AddSmtpProfile(25);
  // The index counts from 0, so 1 is the second message, which the error text calls message 2. One
  // stored row at the end shows that the third message was not queued either, and the outcome
  // stays 1 because a task exists.
  SetCampaignPostFaultForTests([](int Index) {
    if (Index == 1) throw EError("disk full");
  });
  const TCampaignQueued q = QueueCampaignMessages(*dm, ThreeMessages(), Sending(false));
  EXPECT_EQ(q.Outcome, 1);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].name, "Spring 1");
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_TRUE(messages.last().contains("disk full")) << messages.last().toStdString();
  EXPECT_TRUE(messages.last().contains("The campaign message 2 (Task_2.qvt) was not queued"))
      << messages.last().toStdString();
}

// Here the hook throws for the first message already, so no task is left that could use the
// sending log row. Outcome 0 therefore goes with both an empty task table and an empty log.
TEST_F(CampaignQueueTest, AFailureOfTheFirstTaskUndoesTheLogRow) {
  AddSmtpProfile(25);
  SetCampaignPostFaultForTests([](int) { throw EError("disk full"); });
  const TCampaignQueued q = QueueCampaignMessages(*dm, ThreeMessages(), Sending(false));
  EXPECT_EQ(q.Outcome, 0);
  EXPECT_TRUE(Rows().empty());
  dm->tblSendLog->Refresh();
  EXPECT_EQ(dm->tblSendLog->RecordCount(), 0);
}

TEST_F(CampaignQueueTest, TheFirstTaskRunReachesEachMemberOnce) {
  PythonSmtpServer server({});
  AddSmtpProfile(server.Port());
  const TCampaignQueued q = QueueCampaignMessages(*dm, ThreeMessages(), Sending(false));
  ASSERT_EQ(q.Outcome, 1) << messages.join("|").toStdString();
  // The dialogs and the edit copy are let go before the run, because the first task sends from the
  // very file that slot 0 has open.
  FreeSendRecipientsDialogs();
  CloseSendListTable(*dm, 0, false);
  TSendTaskRun run(*dm, *mail, batchServices);
  EXPECT_TRUE(run.SendBatchMessageTask(q.TaskIDs.first(), false));
  QStringList reached;
  for (const QString& line : server.Journal())
    if (line.startsWith("MAIL ")) reached << line.section(' ', 3).split(',', Qt::SkipEmptyParts);
  reached.sort();
  QStringList expected;
  for (int i = 1; i <= 30; ++i) expected << QStringLiteral("m%1@example.com").arg(i);
  // Text order puts m10 before m1@, so both lists are sorted the same way before they are
  // compared.
  expected.sort();
  EXPECT_EQ(reached, expected);
  for (const QByteArray& m : server.Messages()) EXPECT_TRUE(m.contains("Subject: Part 1")) << m.toStdString();
}

TEST_F(CampaignQueueTest, SendLogNamesOfOneMinuteAreUnique) {
  const QString a = GetCampaignSendLogFileName(dm->DatabaseFolder(), 0, Now());
  // No file is written between the calls, so a name counts as taken once it has been handed out.
  // The message index plus 1 ends the name: index 0 gives _1, its repeat within the minute _1_2,
  // and index 1 gives _2.
  const QString b = GetCampaignSendLogFileName(dm->DatabaseFolder(), 0, Now());
  const QString c = GetCampaignSendLogFileName(dm->DatabaseFolder(), 1, Now());
  EXPECT_TRUE(a.endsWith("SendLogs/Mail_Sent_2026-12-16_10-00_1.txt")) << a.toStdString();
  EXPECT_TRUE(b.endsWith("SendLogs/Mail_Sent_2026-12-16_10-00_1_2.txt")) << b.toStdString();
  EXPECT_TRUE(c.endsWith("SendLogs/Mail_Sent_2026-12-16_10-00_2.txt")) << c.toStdString();
}

TEST_F(CampaignQueueTest, NewCampaignFilesAreNumberedAndDeletionKeepsFilesOutsideTheFolder) {
  const QString first = NewCampaignFileName();
  EXPECT_EQ(QFileInfo(first).fileName(), "Campaign_1.xcamp");
  const QString inside = Message("Task_1.qvt", "Inside");
  const QString outsideFolder = Folder() + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(outsideFolder));
  const QString outside = outsideFolder + "/Task_2.qvt";
  ASSERT_TRUE(SaveMessageToFileSimple(outside, "Outside", "b", "b", false, nullptr));
  ASSERT_TRUE(SaveDelayedMessageTask(first, "Task_1", inside, 0, 0));
  ASSERT_TRUE(SaveDelayedMessageTask(first, "Task_2", outside, 24, 0));
  EXPECT_TRUE(CampaignMessageFileAllowed(first, inside));
  EXPECT_FALSE(CampaignMessageFileAllowed(first, outside));
  // The path begins with the campaigns folder but leads out of it through "..", so a mere
  // comparison of the leading text would wrongly allow it.
  EXPECT_FALSE(CampaignMessageFileAllowed(first, GetCampaignsFolder(false) + "/../elsewhere/Task_2.qvt"));
  // The number moves on to 2 because saving the two tasks has created Campaign_1.xcamp.
  EXPECT_EQ(QFileInfo(NewCampaignFileName()).fileName(), "Campaign_2.xcamp");
  DeleteCampaignFile(first);
  EXPECT_FALSE(QFileInfo::exists(first));
  EXPECT_FALSE(QFileInfo::exists(inside));
  EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(CampaignQueueTest, RecentCampaignsAreListedNewestFirst) {
  const QString folder = GetCampaignsFolder(true);
  const auto write = [&](const char* File, const char* Text) {
    QFile f(folder + "/" + File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_GT(f.write(Text), 0);
  };
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // The older campaign goes into a.xcamp and the newer into b.xcamp, so a list sorted by file name
  // would fail the checks below.
  const QString older = DateToShortText(Now() - 30), newer = DateToShortText(Now() - 1);
  write("a.xcamp", ("[Global_Settings]\nName=Old\nLastUsed=" + older + "\n").toUtf8().constData());
  write("b.xcamp", ("[Global_Settings]\nName=New\nLastUsed=" + newer + "\n").toUtf8().constData());
  write("c.xcamp", "[Global_Settings]\nLastUsed=someday\n");
  const std::vector<TRecentCampaign> list = ListRecentCampaigns(folder);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Name, "New");
  EXPECT_EQ(list[1].Name, "Old");
  EXPECT_EQ(list[2].Name, "c");  // no name: the file's base name; no date: last
  EXPECT_EQ(list[2].Date, 0);
}

}  // namespace
}  // namespace qvt::test
