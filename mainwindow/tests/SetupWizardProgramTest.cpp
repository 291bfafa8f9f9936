/*
 * Runs the program inside the test process and drives it from a timer, because RunProgram returns
 * only when the program ends. RunWithWizard hands the setup wizard to one callback, waits until no
 * modal window is left, hands the main window to a second callback and then raises SIGTERM.
 * Message boxes are answered through a hook that also records their text. The first-start tests
 * check what was stored by reading the ini files after the program has ended; the last test
 * reaches the wizard through the Options window instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <csignal>

#include "foundation/XMessage.h"
#include "gui/dialogs/options/dlgOptions.h"
#include "gui/dialogs/setup/dlgSetupWizard.h"
#include "gui/incoming/fraPOPSettings.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "sending/mailsend/dmMailSend.h"
#include "testsupport/mail/DovecotServer.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace {

using SetupWizardProgramTest = MainWindowTest;

// Gives nullptr while another modal window is in front or the wizard is not yet visible, so the
// poll can ask again at each tick.
TdlgSetupWizard* OpenWizard() {
  auto* w = qobject_cast<TdlgSetupWizard*>(QApplication::activeModalWidget());
  return w && w->isVisible() ? w : nullptr;
}

Tfrmmain* ShownMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmmain" && w->isVisible()) return qobject_cast<Tfrmmain*>(w);
  return nullptr;
}

// A missing or unreadable file reads as empty: a check that text is present then fails, while a
// check that text is absent passes.
QByteArray FileText(const QString& Name) {
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the program; Wizard runs on the setup wizard once it shows (nullptr
// when none is open when the main window has shown), then Work on the main
// window once no modal window is open; then the program is asked to end.
int RunWithWizard(const std::function<void(TdlgSetupWizard*)>& Wizard, const std::function<void(Tfrmmain&)>& Work) {
  QTimer poll;
  int phase = 0, ticks = 0;
  // The timer fires in whichever event loop is running, so it also reaches the wizard while the
  // wizard's modal loop holds up the start. The captured locals stay valid because RunProgram runs
  // inside this function.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    Tfrmmain* window = ShownMainWindow();
    if (phase == 0 && window) {
      // The wizard is asked for on the first idle turn after the first show.
      TdlgSetupWizard* w = OpenWizard();
      // Without a wizard, 19 ticks are waited out and the 20th goes on with nullptr, which is
      // about 600 ms at 30 ms a tick. Ticks are counted only once the main window is visible.
      if (!w && ++ticks < 20) return;
      // The phase moves on before the callback is called, so neither callback can run twice.
      phase = 1;
      Wizard(w);
      return;
    }
    if (phase == 1 && window && !QApplication::activeModalWidget()) {
      phase = 2;
      Work(*window);
      // The hook set by a callback refers to locals of the test, so it is removed before the
      // program shuts down.
      SetUserMessageHook({});
      // The default action of SIGTERM would kill the test process, so this relies on the program
      // handling the signal and returning from RunProgram.
      raise(SIGTERM);
    }
  });
  poll.start(30);
  const int result = RunProgram();
  // Tells a program that ended early from one that went through both callbacks, which the exit
  // code alone would not show.
  EXPECT_EQ(phase, 2) << "the program did not get through its start";
  return result;
}

TEST_F(SetupWizardProgramTest, TheFirstStartWalksTheWizardAndTheProgramThenSendsAndChecksMail) {
  qvt::test::TestCertificateAuthority authority;
  DovecotServer pop(authority);
  pop.AddUser("listbox", "pw-listbox");
  ASSERT_TRUE(pop.Started()) << pop.StartError().toStdString();
  // This single message serves two checks: the wizard's account test must count 1, and the mail
  // check at the end must bring the count to 0.
  pop.AddMessage("listbox", 1,
                 "From: Ann <ann@members-mail.net>\r\nTo: list@example.net\r\nSubject: subscribe\r\n\r\nx\r\n");
  qvt::test::PythonSmtpServer::TOptions options;
  options.Tls = &authority;
  qvt::test::PythonSmtpServer smtp(options);

  QString firstPage, testAnswer;
  QStringList questions;
  bool sent = false;
  const int result = RunWithWizard(
      [&](TdlgSetupWizard* w) {
        // A failed ASSERT leaves only this callback. The poll still goes on to the main window and
        // ends the program.
        ASSERT_NE(w, nullptr) << "the first start opens the wizard";
        // Answers OK to every box. Questions are collected because the walk must raise none, and
        // the text with "messages." is kept as the result of the account test.
        SetUserMessageHook([&](TMessageKind Kind, const QString& Text, TMessageButtons, QWidget*) {
          if (Kind == TMessageKind::Question) questions << Text;
          if (Text.contains("messages.")) testAnswer = Text;
          return TMessageAnswer::OK;
        });
        firstPage = w->pgcWizard->currentWidget()->objectName();
        w->btnNext->click();
        w->rbSoftwareNone->click();
        w->btnNext->click();
        w->rbRetrievePop->click();
        w->btnNext->click();
        w->fraPOPSettings->SetSettings(MakePopSettings("127.0.0.1", "listbox", "pw-listbox", 0, pop.PlainPort()));
        w->btnTestAccount->click();
        w->btnNext->click();
        // The wizard has already selected this choice, so the page is passed without a click.
        EXPECT_TRUE(w->rbSendIsp->isChecked());
        w->btnNext->click();
        w->edtSmtpServer->setText("127.0.0.1");
        w->spnSmtpPort->setValue(smtp.Port());
        w->btnNext->click();
        w->edtName->setText("List Owner");
        w->edtEmail->setText("owner@example.net");
        w->rbHidden->click();
        w->btnSuggest->click();
        w->btnNext->click();
        EXPECT_EQ(w->pgcWizard->currentWidget()->objectName(), "tsFinish");
        w->btnFinish->click();
      },
      [&](Tfrmmain& Window) {
        TSendingProfile profile;
        // The profile comes from the program and is not built here, so the send depends on the
        // host and port entered in the wizard.
        SendingProfiles().GetProfile(kAdminRole, profile);
        TdmMailSend* mail = CreatedmMailSend(Window);
        ASSERT_NE(mail, nullptr);
        sent = mail->SendSingleMessage({"member@example.org"}, {}, {}, MakeTextXMessage("Hello", "Body", "", false),
                                       {}, profile, TSmtpAddress(), 0, true);
        EXPECT_TRUE(sent) << mail->LastError().toStdString();
        TAccountRetrieval request;
        request.Account = Window.RetrievalAccounts().GetFirstEnabled();
        request.IsListAccount = true;
        request.InBackground = true;
        // The pointer owns the retrieval window, which is destroyed when this callback returns.
        std::unique_ptr<TRetrievalWindow> run = CreateRetrievalWindow(request, nullptr);
        ASSERT_TRUE(run);
        run->Start();
      });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(firstPage, "tsIntro");
  EXPECT_TRUE(questions.isEmpty()) << questions.join("\n").toStdString();
  EXPECT_TRUE(testAnswer.contains("It contains 1 messages.")) << testAnswer.toStdString();

  const QByteArray settings = FileText(IniPath());
  EXPECT_TRUE(settings.contains("EmailSoftware=0")) << settings.constData();
  EXPECT_TRUE(settings.contains("DefaultToAddress=Mailing List Members <owner@example.net>")) << settings.constData();
  const QByteArray accounts = FileText(Path(Settings("Accounts.ini")));
  EXPECT_TRUE(accounts.contains("RetrievalAccountCount=1")) << accounts.constData();
  EXPECT_TRUE(accounts.contains("SMTP_Host=127.0.0.1"));
  // Read together with the next check: a password entry must exist, but its plain text must not
  // appear in the file.
  EXPECT_TRUE(accounts.contains("PasswordX="));
  EXPECT_FALSE(accounts.contains("pw-listbox")) << "passwords only in protected form";
  EXPECT_FALSE(log.join("\n").contains("pw-listbox")) << "passwords never logged";

  ASSERT_EQ(smtp.Messages().size(), 1) << smtp.Journal().join("\n").toStdString();
  EXPECT_EQ(pop.MessageCount("listbox"), 0) << "the mail check read and removed the message";

  // The second start finds the choices made: no wizard.
  log.clear();
  // Starts as true so that the test fails if the callback never runs. The log was emptied first,
  // so the search for the wizard's line covers this second run only.
  bool wizardAtSecondStart = true;
  EXPECT_EQ(RunWithWizard([&](TdlgSetupWizard* w) { wizardAtSecondStart = w != nullptr; }, [](Tfrmmain&) {}), 0);
  EXPECT_FALSE(wizardAtSecondStart);
  EXPECT_TRUE(log.filter("Show SetUpWizard").isEmpty());
}

TEST_F(SetupWizardProgramTest, CancelOnAFreshStartAsksAndStoresNothing) {
  QStringList questions;
  const int result = RunWithWizard(
      [&](TdlgSetupWizard* w) {
        ASSERT_NE(w, nullptr);
        SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
          questions << Text;
          // The text is added before the size is read: the first question makes the size 1 and
          // gets No, the second makes it 2 and gets Yes.
          return questions.size() == 1 ? TMessageAnswer::No : TMessageAnswer::Yes;
        });
        w->btnCancel->click();
        EXPECT_TRUE(w->isVisible()) << "No keeps the wizard open";
        w->btnCancel->click();
      },
      [](Tfrmmain&) {});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(questions, (QStringList{SetupWizardText::kCancelQuestion, SetupWizardText::kCancelQuestion}));
  EXPECT_FALSE(FileText(Path(Settings("Accounts.ini"))).contains("Sending_Profile_1"));
  EXPECT_FALSE(FileText(IniPath()).contains("EmailSoftware=0"));
}

TEST_F(SetupWizardProgramTest, EmailSoftwareWizardOpensOnTheSoftwarePageAndOKKeepsItsChoices) {
  // The start values differ from what the wizard will set: the recipient count goes in as 49 and
  // must come out as 1.
  ReturningUser("[Settings]\nEmailSoftware=5\nMessageRecipientCount=49\n");
  QString page;
  bool previous = true;
  int recipients = 0;
  QStringList boxes;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxes << Text;
      return TMessageAnswer::OK;
    });
    // Each handler is set up before the call that opens its window, since that call does not
    // return until the window is closed. The wizard's handler is therefore set inside the Options
    // handler, ahead of the button click.
    qvt::test::OnModal<TdlgOptions>([&](TdlgOptions& d) {
      qvt::test::OnModal<TdlgSetupWizard>([&](TdlgSetupWizard& w) {
        page = w.pgcWizard->currentWidget()->objectName();
        previous = w.btnPrevious->isEnabled();
        // Next is hidden on the last page, which ends the loop. The page count is an upper limit,
        // so a page that refuses to move on cannot keep the loop running forever.
        for (int i = 0; i < kSetupWizardPageCount && w.btnNext->isVisible(); ++i) {
          if (w.pgcWizard->currentWidget()->objectName() == "tsSendingOptions") {
            w.edtEmail->setText("owner@example.net");
            w.rbSeparate->click();
          }
          w.btnNext->click();
        }
        w.btnFinish->click();
      });
      auto* button = d.findChild<QPushButton*>("btnEmailSoftwareWizard");
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->isEnabled());
      button->click();
      // OK comes after the wizard has finished, so the Options window is the last to apply its
      // values and could bring back the old count.
      d.findChild<QPushButton*>("btnOK")->click();
    });
    Window.ActionList().Execute("actOptions");
    recipients = Window.Settings().Records().Delivery.MessageRecipientCount;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(page, "tsEmailSoftware");
  EXPECT_FALSE(previous);
  EXPECT_EQ(recipients, 1) << "the Options window's OK keeps the wizard's choice";
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
}

}  // namespace
