#include <gtest/gtest.h>

#include "foundation/ServerSettings.h"
#include "mainwindow/AutomationHooks.h"
#include "mainwindow/CheckDriverHooks.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/mail/DovecotServer.h"
#include "testsupport/mail/TestCertificateAuthority.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/PythonMail.h"

namespace {

using MemberForwardingProgramTest = MainWindowTest;

void AddMember(TdmML& DB, const QString& Email, int Group) {
  TLORNEXTable& m = *DB.tblMain;
  m.Append();
  m.FieldByName("Email")->SetAsString(Email);
  m.FieldByName("GroupMembership")->SetAsInteger(0);
  m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
  m.Post();
  AddUserToGroup(DB, false, m.FieldByName("Index")->AsInteger(), Group, 0, QString(), false, false, false, QString(),
                 true, true);
}

// A member's message on the POP3 server is fetched by the mail check's
// retrieval and forwarded to its group through the loopback SMTP server,
// with the group's name as sender, the subject rule and the footer.
TEST_F(MemberForwardingProgramTest, AMembersMessageIsForwardedWithTheGroupSenderTheSubjectRuleAndTheFooter) {
  ReturningUser("[Settings]\nEmailSoftware=5\n[Toolbox]\nCheckForInternetConnection=False\n");
  qvt::test::TestCertificateAuthority authority;
  DovecotServer pop(authority);
  pop.AddUser("listbox", "pw-listbox");
  ASSERT_TRUE(pop.Started()) << pop.StartError().toStdString();
  pop.AddMessage("listbox", 1,
                 "From: Ann Lee <ann@members-mail.net>\r\nTo: list@example.net\r\nSubject: [Sales] Price list\r\n"
                 "Date: Wed, 16 Dec 2026 10:00:00 +0000\r\n\r\nNew prices attached\r\n");
  qvt::test::PythonSmtpServer smtp({});
  int sent = 0;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    const int sales = CreateGroup(*db, false, "Sales", TGroupProperties{});
    AddMember(*db, "ann@members-mail.net", sales);
    AddMember(*db, "bob@example.net", sales);
    qvt::test::SendAutomatedMessagesThroughLoopback(smtp.Port());
    SendingProfiles().SetRoleProfileID(kAdminRole, 100);
    TMemberSendingOptions& m = Window.Settings().Records().MemberSending;
    m.AllowMemberSending = true;
    m.ForwardingRights = 0;             // anyone
    m.MemberMessageDetermination = 1;   // [GROUP_NAME] in the subject
    m.ForwardingGroup = 0;              // the group from the subject
    m.ForwardedMessageSenderNameOption = "G";
    m.ForwardedMessageSenderEmailOption = "D";
    m.ForwardGroupInSubject = 2;        // the group name removed
    m.AddMembersMessageFooter = true;
    m.FooterText = {"-- sent through the list"};
    TAccountRetrieval request;
    request.Account.Clear();
    request.Account.AccountType = kPopAccount;
    request.Account.Pop = MakePopSettings("127.0.0.1", "listbox", "pw-listbox", 0, pop.PlainPort());
    request.IsListAccount = true;
    request.ForwardMembersMessages = true;
    request.InBackground = true;
    std::unique_ptr<TRetrievalWindow> run = CreateRetrievalWindow(request, nullptr);
    ASSERT_TRUE(run);
    run->Start();
    TLORNEXTable& t = *db->tblSendTasks;
    QList<int> tasks;
    for (t.First(); !t.Eof(); t.Next()) tasks << t.FieldByName("Index")->AsInteger();
    ASSERT_EQ(tasks.size(), 1) << log.filter("orward").join("\n").toStdString();
    SendBatchMessageTask(tasks[0], false);
    sent = int(smtp.Messages().size());
  });
  EXPECT_EQ(result, 0);
  ASSERT_GE(sent, 1) << log.filter("orward").join("\n").toStdString();
  const QString mail = "\n" + QString::fromUtf8(smtp.Messages()[0]);
  const QString from = mail.section("\nFrom: ", 1).section('\n', 0, 0).trimmed();
  EXPECT_EQ(from, "Sales Mailing List <owner@example.net>");
  const QString subject = mail.section("\nSubject: ", 1).section('\n', 0, 0).trimmed();
  EXPECT_EQ(subject, "Price list");
  EXPECT_TRUE(mail.contains("-- sent through the list")) << mail.toStdString();
}

}  // namespace
