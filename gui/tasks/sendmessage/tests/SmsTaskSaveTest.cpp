#include <QDir>
#include <QTest>

#include "messages/RecipientFieldValues.h"
#include "tasks/SendTaskRun.h"
#include "tasks/SendTaskStates.h"
#include "tasks/sendmessage/SmsTaskSave.h"
#include "gui/tasks/sendmessage/tests/SmsTaskFixture.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace qvt::test {
namespace {

class SmsTaskSaveTest : public SmsTaskTest {
protected:
  // The SMS of Text to Groups through the recipients dialog of SMS.
  int Queue(const QString& Text, const QString& Groups) {
    host.SetGroupSelection(Groups, false);
    CreateSendRecipientsDialogs(nullptr, 2, [] {});
    TdlgSendRecipients& d = *dlgSendRecipients();
    d.SetRecipientSource(rsSelectedGroups);
    TSmsTaskMessage m;
    m.Text = Text;
    GetPersonalizationFieldsUsedInMessage(m.Fields, Text, false, nullptr, false);
    m.Personalized = !m.Fields.isEmpty();
    TSmsQueueRecipients r;
    r.Caption = d.GetRecipientsCaption(false);
    r.SelectedGroups = d.GetSelectedGroups();
    r.Count = d.GetRecipientCount();
    r.BuildList = [&d, m](int LogIndex) { return d.BuildRecipientList(m.Personalized, m.Fields, 0, LogIndex); };
    r.DiscardList = [this] { ClearSendListTable(*dm, 0, false); };
    r.Beep = [this] { ++beeps; };
    r.SendListFile = QFileInfo(GetSendListTable(*dm, 0).TableName()).fileName();
    return QueueSmsTask(*dm, m, r, {"The Club", "club@example.com"}, Now());
  }
  int beeps = 0;
};

TEST_F(SmsTaskSaveTest, AQueuedSmsIsATaskWithItsListLogRowAndHistoryThatTheRunPostsPersonalized) {
  const int task = Queue("Hi %FirstName%, see you at 10", "Club");
  ASSERT_GT(task, 0) << answers->texts.join("|").toStdString();
  EXPECT_EQ(TaskField(task, "SendMethod"), "2");
  EXPECT_EQ(TaskField(task, "MessageType"), "0");
  EXPECT_EQ(TaskField(task, "TaskName"), "Hi %FirstName%, see you at 10");
  EXPECT_EQ(TaskField(task, "Body"), "Hi %FirstName%, see you at 10");
  EXPECT_EQ(TaskField(task, "HTMLFormat"), "false");
  EXPECT_EQ(TaskField(task, "RecipientTotal"), "3");
  EXPECT_EQ(TaskField(task, "SendRecipPerMessage"), "1");
  EXPECT_EQ(TaskField(task, "PersonalizedFields"), "%FirstName%");
  EXPECT_EQ(SendListNumbers().size(), 3);
  TLORNEXTable& log = *dm->tblSendLog;
  ASSERT_EQ(Rows(log), 1);
  log.First();
  EXPECT_EQ(log.FieldByName("ExtraInt")->AsInteger(), 2);
  EXPECT_EQ(log.FieldByName("Body")->AsString(), "Hi %FirstName%, see you at 10");
  const QString logFile = log.FieldByName("SendLogFile")->AsString();
  EXPECT_EQ(logFile, QDir(dm->DatabaseFolder()).filePath("SendLogs/Mail_Sent_2026-12-16_10-00.txt"));
  EXPECT_EQ(TaskField(task, "SendLogFile"), logFile);
  EXPECT_EQ(HistoryCount(6013), 1);
  EXPECT_EQ(HistoryCount(6021), 1);
  EXPECT_EQ(beeps, 0);

  // The task runner delivers it through the SMS window over https.
  TestCertificateAuthority ca;
  SmsGateway gateway(&ca);
  mail->CaCertificates = ca.CaCertificates();
  SmsHostSettings().PostURL = gateway.Url();
  FreeSendRecipientsDialogs();
  CloseSendListTable(*dm, 0, false);
  TSendTaskRun run(*dm, *mail, batchServices);
  EXPECT_TRUE(run.SendBatchMessageTask(task, false)) << answers->texts.join("|").toStdString();
  EXPECT_EQ(PostedTexts(gateway),
            QStringList({"64215550001=Hi Ann, see you at 10", "64215550002=Hi Bob, see you at 10",
                         "64215550003=Hi Cat, see you at 10"}));
  for (const SmsGateway::TPost& p : gateway.Posts()) {
    EXPECT_TRUE(p.Tls);
    EXPECT_EQ(p.Field("api_key"), kSmsGatewayKey);
  }
  EXPECT_EQ(TaskField(task, "Status"), QString::number(tsCompleted));
  EXPECT_FALSE(DebugLogHasKey());
}

TEST_F(SmsTaskSaveTest, AGroupWithoutMobileNumbersIsRefusedAndLeavesNoLogRowOrTask) {
  EXPECT_EQ(Queue("Hello", "Quiet"), -1);
  EXPECT_TRUE(answers->texts.contains("You have not specified any valid recipients for this message."))
      << answers->texts.join("|").toStdString();
  EXPECT_EQ(Rows(*dm->tblSendLog), 0);
  EXPECT_EQ(Rows(*dm->tblSendTasks), 0);
  EXPECT_EQ(HistoryCount(6013), 0);
}

TEST_F(SmsTaskSaveTest, EditingRewritesTheTextAndStartOfTheCurrentTaskOnly) {
  const int task = Queue("First text", "Club");
  ASSERT_GT(task, 0);
  ASSERT_TRUE(LocateSendTask(*dm, task));
  TSmsTaskMessage m;
  m.Text = "Second\r\ntext";
  m.HasStart = true;
  m.Start = Now() + 2;
  ASSERT_TRUE(SaveSmsTaskSettings(*dm, false, m, QString(), 0, QString(), QString()));
  EXPECT_EQ(Rows(*dm->tblSendTasks), 1);
  EXPECT_EQ(TaskField(task, "Body"), "Second\r\ntext");
  EXPECT_EQ(TaskField(task, "TaskName"), "Second  text");
  EXPECT_EQ(TaskField(task, "RecipientTotal"), "3");
  EXPECT_DOUBLE_EQ(DateTimeField(*dm->tblSendTasks, "NextSend"), Now() + 2);
  // Without a current task the error is shown and nothing is written.
  dm->tblSendTasks->Close();
  EXPECT_FALSE(SaveSmsTaskSettings(*dm, false, m, QString(), 0, QString(), QString()));
  EXPECT_TRUE(answers->texts.last().startsWith("An error was encountered saving your message task: \r\n"));
}

}  // namespace
}  // namespace qvt::test
