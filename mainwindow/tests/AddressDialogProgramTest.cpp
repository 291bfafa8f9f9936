/*
 * Starts the program, lets a timer answer the address dialog that the sending layer opens, queues
 * one sending summary and reads the task table back. The work runs inside the callback given to
 * RunProgramUntilShown, while the program is up; results are copied into locals, most of which are
 * compared once the run has returned.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/dlgAskEmail.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/dmML.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfile.h"
#include "sending/mailsend/MailSendHooks.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The program as a user starts it: the sending layer's address question
// opens the address dialog, and a sending summary becomes an automated task.
using AddressDialogProgramTest = MainWindowTest;

TEST_F(AddressDialogProgramTest, TheAddressQuestionOpensTheDialogAndSummariesAreQueued) {
  QString prompt, asked;
  bool answered = false, queued = false;
  struct TRow {
    QString Name, Subject, Attachments;
    int Method = 0;
  };
  QList<TRow> rows;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain&) {
    for (const TServiceHookState& h : ProgramServiceHooks()) {
      if (h.Name == "SetAskEmailAddressHook" || h.Name == "SetSummaryReportQueueHook") {
        EXPECT_TRUE(h.Installed) << h.Name.toStdString();
      }
    }
    // AskEmailAddressForProfile returns only after its modal dialog has closed, so the answer has
    // to come from within the dialog's event loop. The timer is started before the call, fires
    // every 20 ms and does nothing until the dialog is visible.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* dlg = qobject_cast<TdlgAskEmail*>(QApplication::activeModalWidget());
      if (!dlg || !dlg->isVisible()) return;
      prompt = dlg->findChild<QWidget*>("lblMessage")->property("text").toString();
      dlg->findChild<QLineEdit*>("edtEmail")->setText("test@example.com");
      dlg->accept();
    });
    answer.start(20);
    asked = "Old <old@example.com>";
    answered = AskEmailAddressForProfile("Specify a destination address for your test message:", asked);
    answer.stop();

    const QString log = Path("send.log");
    QFile file(log);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("log\n") == 4);
    file.close();
    queued = QueueSummaryReport(TSummaryReport{"Quorvant Report: News has completed", "Status: Completed",
                                               {"ann@example.com", "bob@example.com"}, {log}});
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    // A failed ASSERT leaves only this callback, so rows stays empty and the size check after the
    // run fails as well.
    ASSERT_TRUE(db && db->DatabaseOpen);
    TLORNEXTable& tasks = *db->tblSendTasks;
    // With the filter off the walk covers the whole table, so an extra row queued by mistake would
    // be counted too.
    tasks.SetFiltered(false);
    for (tasks.First(); !tasks.Eof(); tasks.Next())
      rows << TRow{tasks.FieldByName("TaskName")->AsString(), tasks.FieldByName("Subject")->AsString(),
                   tasks.FieldByName("Attachments")->AsString(), tasks.FieldByName("SendMethod")->AsInteger()};
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(answered);
  EXPECT_EQ(prompt, "Specify a destination address for your test message:");
  EXPECT_EQ(asked, "Old <test@example.com>");
  EXPECT_TRUE(queued);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].Name, "Sending Task Summary");
  EXPECT_EQ(rows[0].Subject, "Quorvant Report: News has completed");
  EXPECT_TRUE(rows[0].Attachments.contains("send.log"));
  EXPECT_EQ(rows[0].Method, kAutomatedRoleProfileID);
}

}  // namespace
