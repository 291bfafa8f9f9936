/*
 * Runs the whole program against an SMTP server on loopback and checks the mails that arrive
 * there. Both tests start the server first and then drive the main window inside the callback
 * given to RunProgramUntilShown. What the dialogs showed is copied into locals of the test, and
 * the server's messages and journal are compared after the program has ended. A dialog's handler
 * must be registered before the command that opens the dialog, since it has to be waiting by then.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include <QLabel>
#include <QLineEdit>

#include "gui/dialogs/dlgAskEmail.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/MemberSelection.h"
#include "mainwindow/tests/OutboxTask.h"
#include "mainwindow/tests/TestSendingProfile.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecordAccessors.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "messages/MessageFile.h"
#include "messages/automated/AckTemplateFiles.h"
#include "outlook/FolderMailStore.h"
#include "outlook/MailStoreSubmitter.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/DialogTestSupport.h"
#include "testsupport/mail/MailTestServers.h"

namespace {

using SendingDeliveryProgramTest = MainWindowTest;

// The program on a fresh home: the welcome message of a group sent by hand
// to two selected members goes out through the automated messages to an
// SMTP server on loopback, each message with its member's own values; a
// member not selected gets none.
TEST_F(SendingDeliveryProgramTest, AWelcomeMessageSentByHandReachesEachSelectedMemberWithTheirOwnValues) {
  // Declared outside the callback so that the server outlives the program run and its mails can
  // still be read below.
  qvt::test::PythonSmtpServer smtp({});
  QString offered;
  QStringList messages;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = *dmML()->MemberDatabase();
    // An ASSERT in the callback returns from the callback alone, so the checks after the run are
    // still carried out when the set-up fails.
    ASSERT_TRUE(db.DatabaseOpen);
    const int readers = CreateGroup(db, false, "Readers", {});
    ASSERT_GT(readers, 0);
    ASSERT_TRUE(LocateGroupByID(db, readers, false));
    EditRecord(*db.tblGroups, [](TLORNEXTable& g) { g.FieldByName("SendWelcomeMessage")->SetAsInteger(gmmCustom); });
    // The placeholders are to be filled in per member: for Ann the subject becomes "Welcome Ann"
    // and the body "Dear Ann of Oslo,".
    ASSERT_TRUE(SaveMessageToFileSimple(GetGroupWelcomeMessageFileName(readers, true), "Welcome %FirstName%",
                                        "Dear %FirstName% of %Field:City%,", "Dear %FirstName% of %Field:City%,", false,
                                        nullptr));
    // Cid is the counter-check: he joins the group like the others but is not selected later, so a
    // mail to him means the selection was ignored.
    const struct {
      const char *First, *City, *Email;
    } members[] = {{"Ann", "Oslo", "ann@members.test"}, {"Bob", "Bergen", "bob@members.test"},
                   {"Cid", "Tromso", "cid@members.test"}};
    for (const auto& m : members) {
      AppendRecord(*db.tblMain, [&](TLORNEXTable& t) {
        SetCurrentMemberEmail(db, m.Email, false);
        t.FieldByName("FirstName")->SetAsString(m.First);
        t.FieldByName("FullName")->SetAsString(m.First);
        t.FieldByName("City")->SetAsString(m.City);
      });
      // Works on the current member, so it relies on the record just appended still being the
      // current one.
      ASSERT_EQ(AddUserToGroup(db, true, GetCurrentMemberID(db), readers, 0, QString(), false, false, false,
                               QString(), true, true),
                0);
    }
    qvt::test::SelectMembers(Window, {"ann@members.test", "bob@members.test"});
    qvt::test::MessageAnswers answers;
    // The handler picks no group itself. It notes the one already chosen in the box, which must be
    // "Readers", and confirms.
    qvt::test::WhenShown<TdlgGroupSelect>([&](TdlgGroupSelect& d) {
      offered = d.cmbGroup->Text();
      d.btnOKClick();
    });
    Window.ActionList().Execute("actSendWelcomeMessage");
    // The loopback port has to be set before the hook below starts the sending, or the mails would
    // not reach this server.
    qvt::test::SendAutomatedMessagesThroughLoopback(smtp.Port());
    ASSERT_TRUE(MainWindowHooks().SendAutomatedMessages);
    MainWindowHooks().SendAutomatedMessages(false);
    // Copied out because answers ends with the callback.
    messages = answers.texts;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(offered, "Readers");
  QStringList received;
  for (const QByteArray& raw : smtp.Messages()) {
    const QString mail = QString::fromUtf8(raw);
    // Keeps what follows the header name, then cuts at the end of that line; trimmed() drops a
    // carriage return. "\nSubject: Welcome Ann\r\nTo: ..." gives "Welcome Ann", and a mail without
    // the header gives an empty subject that matches no name.
    const QString subject = mail.section("\nSubject: ", 1).section('\n', 0, 0).trimmed();
    // Adds a name per matching mail, so a member who was mailed twice appears twice and fails the
    // comparison below.
    for (const char* name : {"Ann", "Bob", "Cid"})
      if (subject == QStringLiteral("Welcome %1").arg(name)) received << name;
    if (subject == "Welcome Ann") {
      EXPECT_TRUE(mail.contains("ann@members.test"));
      EXPECT_TRUE(mail.contains("Dear Ann of Oslo,")) << mail.toStdString();
    } else if (subject == "Welcome Bob") {
      EXPECT_TRUE(mail.contains("bob@members.test"));
      EXPECT_TRUE(mail.contains("Dear Bob of Bergen,")) << mail.toStdString();
    }
  }
  // The order of arrival does not matter here, so the names are sorted before they are compared.
  received.sort();
  EXPECT_EQ(received, QStringList({"Ann", "Bob"})) << smtp.Journal().join("\n").toStdString();
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// From the Outbox, "Email Sending Report..." writes the task's report, asks
// whom to send it to (the mail client's send window is not available) and
// hands it to the mail client, whose store delivers it to the SMTP server
// on loopback with the PDF attached.
TEST_F(SendingDeliveryProgramTest, TheEmailedSendingReportArrivesWithThePdfAttached) {
  qvt::test::PythonSmtpServer smtp({});
  QString prompt;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML& db = *dmML()->MemberDatabase();
    ASSERT_TRUE(db.DatabaseOpen);
    qvt::test::UseTestProfileAndEditor();
    TMailAccount account;
    account.Name = "Reports";
    account.SmtpAddress = "owner@example.net";
    account.SMTP_Server = "127.0.0.1";
    // The account must point at the test server's port before the command runs, because the mail
    // client delivers through this account.
    account.SMTP_Port = smtp.Port();
    OpenFolderMailClient(QString())->AddAccount(account);
    const int task = qvt::test::AddOutboxTask(db, "Autumn news", "Autumn subject",
                                              {"Ann <ann@example.com>", "bob@example.com"});
    // The report command is run on the task shown in the Outbox, so the task has to be on view
    // first.
    ASSERT_NE(qvt::test::ShowOutboxTask(Window, task), nullptr);
    qvt::test::MessageAnswers answers;
    qvt::test::WhenShown<TdlgAskEmail>([&](TdlgAskEmail& d) {
      // A missing label leaves prompt empty, which fails the comparison after the run instead of
      // crashing here.
      if (auto* label = d.findChild<QLabel*>("lblMessage")) prompt = label->text();
      d.findChild<QLineEdit*>("edtEmail")->setText("desk@example.net");
      d.accept();
    });
    Window.ActionList().Execute("actSendReportEmail");
    // Delivery is started by hand, so the mail is with the server before the callback ends.
    OutlookDeliverNow();
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("\n").toStdString();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(prompt, "Specify the e-mail address to send \"Sending Report: Autumn news\" to:");
  // An ASSERT, since the next line takes the first message and must not run on an empty list.
  ASSERT_EQ(smtp.Messages().size(), 1) << smtp.Journal().join("\n").toStdString();
  const QByteArray mail = smtp.Messages()[0];
  EXPECT_TRUE(smtp.Journal().filter("desk@example.net").size() == 1) << smtp.Journal().join("\n").toStdString();
  EXPECT_TRUE(mail.contains("Subject: Sending Report: Autumn news"));
  // The attachment is the PDF ("%PDF-" in base64).
  EXPECT_TRUE(mail.contains(".pdf")) << mail.left(2000).toStdString();
  EXPECT_TRUE(mail.contains("JVBERi0")) << mail.left(2000).toStdString();
}

}  // namespace
