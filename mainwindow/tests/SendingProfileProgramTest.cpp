#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "foundation/ServiceRegistry.h"
#include "foundation/XMessage.h"
#include "gui/sending/profiles/dlgSendingProfileEdit.h"
#include "gui/sending/profiles/dlgSignatureList.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "messages/editor/EditorHooks.h"
#include "sending/mailsend/dmMailSend.h"
#include "testsupport/mail/MailTestServers.h"

using namespace qvt::test;

namespace {

using SendingProfileProgramTest = MainWindowTest;

}  // namespace

TEST_F(SendingProfileProgramTest, ANewProfileMadeInTheWizardSendsAndTheSignatureListOpens) {
  ReturningUser("[Settings]\nEmailSoftware=5\n");
  PythonSmtpServer::TOptions options;
  options.User = "ann";
  options.Password = "pw";
  options.Mechanisms = "PLAIN";
  PythonSmtpServer server(options);
  QStringList uninstalled;
  bool wizard = false, list = false;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (!h.Installed && (h.Name == "SetEditSendingProfileHook" || h.Name == "SetEditSendingSignatureHook" ||
                           h.Name == "SetShowSignatureListHook"))
        uninstalled << h.Name;
    OnModal<TdlgSendingProfileEdit>([&](TdlgSendingProfileEdit& d) {
      wizard = d.windowTitle() == "Create Sending Profile";
      d.rdbSMTP->click();
      d.btnNext->click();
      d.edtSMTPHost->setText("127.0.0.1");
      d.edtSMTPPort->setValue(server.Port());
      d.rdbAuthLogon->click();
      d.edtSMTPUsername->setText("ann");
      d.edtSMTPPassword->setText("pw");
      d.btnNext->click();
      d.edtEmailAddress->setText("owner@example.net");
      d.btnFinish->click();
    });
    TSendingProfile profile;
    ASSERT_TRUE(SendingProfiles().AddProfile(profile));
    TSendingProfile stored;
    ASSERT_TRUE(SendingProfiles().LoadProfile(profile.ID, stored));
    TdmMailSend* mail = CreatedmMailSend(Window);
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->SendSingleMessage({"member@example.org"}, {}, {}, MakeTextXMessage("Hello", "Body", "", false),
                                        {}, stored, TSmtpAddress(), 0, true))
        << mail->LastError().toStdString();

    OnModal<TdlgSignatureList>([&](TdlgSignatureList& d) {
      list = true;
      d.btnOK->click();
    });
    ShowSignatureList(&Window);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(uninstalled.isEmpty()) << uninstalled.join(", ").toStdString();
  EXPECT_TRUE(wizard);
  EXPECT_TRUE(list);
  EXPECT_TRUE(server.Journal().contains("AUTH PLAIN plain ok")) << server.Journal().join("\n").toStdString();
  EXPECT_EQ(server.Messages().size(), 1);
}
