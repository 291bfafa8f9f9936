/*
 * Starts the whole program and checks its SMS windows: the composer, the editors of a queued task
 * and the gateway settings. The calls that open these windows block until the window closes, so
 * OnModal first arms a timer whose handler fills in and closes the window from within its modal
 * loop. The outcome is then read from return values, the task table or the settings file. Flags
 * and texts are captured inside the run and mostly compared after the program has ended.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "foundation/ServiceRegistry.h"
#include "gui/sending/sms/dlgOptionsSMS.h"
#include "gui/sending/sms/dlgSendSMS.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SmsComposerProgramServices.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfile.h"
#include "sending/sms/SmsHostSettings.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "tasks/SendTaskEditing.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskStates.h"
#include "tasks/tests/SendTaskRows.h"

namespace {

// Runs Work once on the first shown modal window of type T.
template <typename T>
void OnModal(QTimer& Timer, const std::function<void(T&)>& Work) {
  // Drops the handler of the previous window, so one timer can serve several windows in turn
  // without old handlers firing again.
  QObject::disconnect(&Timer, nullptr, nullptr, nullptr);
  // Work is captured by value because this function returns before the timer fires. The timer is
  // captured by reference and must outlive the wait.
  QObject::connect(&Timer, &QTimer::timeout, [&Timer, Work] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) return;
    // Stopped before Work, so that Work runs only once.
    Timer.stop();
    Work(*w);
  });
  Timer.start(20);
}

// The program as a user starts it, with a fresh home; its SMS windows.
using SmsComposerProgramTest = MainWindowTest;

TEST_F(SmsComposerProgramTest, TheSmsHooksAreInstalledAndOpenTheComposerAndTheTasksEditors) {
  QStringList installed;
  QString text, recipients, edited;
  bool queued = true, saved = false, scheduled = false;
  TDateTime nextSend = 0;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain&) {
    // Only hooks that are both installed and named here are collected, so a missing installation
    // shows up as a missing name in the final comparison.
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Installed && (h.Name == "SetSmsWindowHook" || h.Name == "SetSmsTaskComposerHook" ||
                          h.Name == "SetSmsTaskStartHook"))
        installed << h.Name;
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    QTimer timer;
    OnModal<TdlgSendSMS>(timer, [&](TdlgSendSMS& w) {
      text = w.memMessage->toPlainText();
      recipients = w.lblStatusRecipients->text();
      w.reject();
    });
    // The handler rejects the composer, so this must return false; queued starts as true to make
    // that visible.
    queued = PromptToSendSMSMessage({"0215550001 Ann", "0215550002 Bob"}, "Meeting at 7");

    const int task = qvt::test::AppendSendTask(*db, "Queued SMS", kSmsProfileID,
                                               MakeTextXMessage("", "Queued text", "", false),
                                               db->DatabaseFolder() + "/sms-list.dat", 2);
    // The task editors receive the database but no task number, so the task's record is made
    // current before each of them and before each read.
    ASSERT_TRUE(LocateSendTask(*db, task));
    OnModal<TdlgSendSMS>(timer, [&](TdlgSendSMS& w) {
      // Collects three parts separated by bars: the text shown, the edit mode and, after saving,
      // the stored body. The result is "Queued text|1|Queued text, edited".
      edited = w.memMessage->toPlainText() + "|" + QString::number(w.EditMode());
      w.memMessage->setPlainText("Queued text, edited");
      w.actSaveChanges->trigger();
    });
    saved = EditTaskMessage(*db);
    ASSERT_TRUE(LocateSendTask(*db, task));
    edited += "|" + db->tblSendTasks->FieldByName("Body")->AsString();
    OnModal<TdlgOptionsSMS>(timer, [](TdlgOptionsSMS& d) {
      // The outbox choice is what the NextSend value is checked against afterwards.
      d.rdbOutbox->setChecked(true);
      d.btnOK->click();
    });
    scheduled = EditTaskSchedule(*db);
    ASSERT_TRUE(LocateSendTask(*db, task));
    nextSend = DateTimeField(*db->tblSendTasks, "NextSend");
  });
  EXPECT_EQ(result, 0);
  installed.sort();
  EXPECT_EQ(installed, QStringList({"SetSmsTaskComposerHook", "SetSmsTaskStartHook", "SetSmsWindowHook"}));
  EXPECT_EQ(text, "Meeting at 7");
  EXPECT_EQ(recipients, "2 Recipients");
  EXPECT_FALSE(queued);
  EXPECT_EQ(dlgSendRecipients(), nullptr);  // freed after the window
  EXPECT_TRUE(saved);
  EXPECT_EQ(edited, "Queued text|1|Queued text, edited");
  EXPECT_TRUE(scheduled);
  EXPECT_DOUBLE_EQ(nextSend, kNextSendOutboxPause);
}

TEST_F(SmsComposerProgramTest, TheGatewaySettingsAreSavedProtectedOnOk) {
  const QString key = "GatewayKey-0c4e1b77";
  QByteArray stored;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    QTimer timer;
    OnModal<TdlgOptionsSMS>(timer, [&key](TdlgOptionsSMS& d) {
      d.edtPostURL->setText("https://sms-gateway.example/send");
      d.memPostParameters->setPlainText("key=" + key + "\nto=%Recipient%\ntext=%Text%");
      d.btnOK->click();
    });
    ASSERT_TRUE(EditProgramSmsSettings(Window));
    // Read while the program is still running, right after the editor returns, so the file must
    // have been written by the OK and not by the shutdown.
    QFile f(Path(Settings("SmsHost.ddt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    stored = f.readAll();
  });
  EXPECT_EQ(result, 0);
  // Finding the readable address proves that the file has content; without it, an empty file would
  // pass the check that the key is absent.
  EXPECT_TRUE(stored.contains("https://sms-gateway.example/send"));
  EXPECT_FALSE(stored.contains(key.toUtf8())) << stored.toStdString();
  // These settings are reached through a free function and not through the fixture, so they are
  // cleared to keep them out of later tests in the same process.
  SmsHostSettings().Clear();
}

}  // namespace
