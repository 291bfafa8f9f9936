/*
 * Drives the sending profile dialogs through the running program, from making a profile in the
 * wizard to a test mail and an edit from the message window. The dialogs are modal, so a test
 * registers an OnModal handler before the call that opens the dialog; the handler fills it in and
 * closes it, and only then does the call return. Where one dialog opens another, the inner handler
 * is registered inside the outer one. Results are gathered in locals and mostly checked once the
 * program has ended.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "foundation/ServiceRegistry.h"
#include "foundation/XMessage.h"
#include "gui/incoming/dlgSimplePopSettings.h"
#include "gui/sending/fraAmazonSettings.h"
#include "gui/sending/profiles/dlgSendingProfileEdit.h"
#include "gui/sending/profiles/dlgSignatureList.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "messages/editor/EditorHooks.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "sending/mailsend/dmMailSend.h"
#include "gui/tasks/sendmessage/dlgSendMessage.h"
#include "gui/dialogs/dlgAskEmail.h"
#include "sending/tests/SesTestEndpoint.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/TestCertificateAuthority.h"

using namespace qvt::test;

namespace {

using SendingProfileProgramTest = MainWindowTest;

}  // namespace

// Makes an SMTP profile in the wizard, loads it back from the store, sends a mail with it and then
// opens the signature list.
TEST_F(SendingProfileProgramTest, ANewProfileMadeInTheWizardSendsAndTheSignatureListOpens) {
  ReturningUser("[Settings]\nEmailSoftware=5\n");
  PythonSmtpServer::TOptions options;
  // The server takes this one login by this one mechanism. The wizard is given the same name and
  // password, so a successful login shows that they survived being stored.
  options.User = "ann";
  options.Password = "pw";
  options.Mechanisms = "PLAIN";
  PythonSmtpServer server(options);
  QStringList uninstalled;
  bool wizard = false, list = false;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    // Names are collected instead of asserted one by one, so a failure lists all of the missing
    // hooks together.
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (!h.Installed && (h.Name == "SetEditSendingProfileHook" || h.Name == "SetEditSendingSignatureHook" ||
                           h.Name == "SetShowSignatureListHook"))
        uninstalled << h.Name;
    OnModal<TdlgSendingProfileEdit>([&](TdlgSendingProfileEdit& d) {
      // The title tells the wizard for a new profile from the dialog that edits an existing one.
      wizard = d.windowTitle() == "Create Sending Profile";
      // The wizard is filled page by page in this order: sending method, server and login, then
      // the sender's address. Next has to be clicked before the fields of the following page are
      // set.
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
    // Read back by ID, so the mail below goes out with what was stored and not with the object the
    // wizard filled.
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

// Edits a stored SES profile, sends a test mail and verifies the sender against a local endpoint,
// then switches the same dialog to SMTP to reach the POP settings. The dialog is cancelled at the
// end.
TEST_F(SendingProfileProgramTest, SendTestOfAnSesProfileReachesTheQueryInterface) {
  ReturningUser("[Settings]\nEmailSoftware=5\n");
  TestCertificateAuthority ca;
  SesTestEndpoint endpoint(ca);
  endpoint.Use(ca);
  // The endpoint knows this address as verified. The profile uses the same one as its sender,
  // which leads to the confirmation text checked after the run.
  endpoint.Configure({{"verified", QJsonArray{"owner@example.net"}}});
  QStringList boxes;
  bool asked = false, popDialog = false;
  const int result = RunProgramUntilShown([&](Tfrmmain&) {
    // Answers the program's message boxes with OK and keeps their texts, so no box waits for a
    // user during the run.
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxes << Text;
      return TMessageAnswer::OK;
    });
    TSendingProfile profile;
    profile.Clear(TSmtpAddress{"Owner", "owner@example.net"});
    profile.SendingMethod = pmAmazonApi;
    TAmazonApiSettings keys = SesTestEndpoint::Keys();
    keys.LastVerifiedSenderAddress = "owner@example.net";
    profile.SetAmazonApiSettings(keys);
    // The profile must be saved before EditProfile below can find it by its ID.
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(profile));
    OnModal<TdlgSendingProfileEdit>([&](TdlgSendingProfileEdit& d) {
      EXPECT_EQ(d.GetSelectedMethod(), pmAmazonApi);
      // Send Test asks for a recipient while the profile dialog is still open, so this handler has
      // to be in place before the click.
      OnModal<TdlgAskEmail>([&](TdlgAskEmail& a) {
        asked = true;
        a.SetAddress(TSmtpAddress{"", "rcpt@example.net"});
        a.accept();
      });
      d.btnSendTest->click();
      // The SES frame shows the profile's keys and asks the endpoint about the sender.
      EXPECT_EQ(d.fraAmazonSettings->edtAccessKeyId->text(), keys.AccessKeyId);
      d.SetActivePage(TProfilePage::AmazonApi);
      d.fraAmazonSettings->btnVerifyAddress->click();
      // POP before SMTP opens the POP server details.
      d.rdbSMTP->click();
      d.rdbAuthPOP->click();
      EXPECT_TRUE(d.btnPOPSettings->isEnabled());
      OnModal<TdlgSimplePopSettings>([&](TdlgSimplePopSettings& p) {
        popDialog = true;
        p.reject();
      });
      d.btnPOPSettings->click();
      // Cancelling is what makes EditProfile return false below.
      d.reject();
    });
    EXPECT_FALSE(SendingProfiles().EditProfile(profile.ID));
  });
  // Placed after the run and not in the callback, so it is reached even when an ASSERT leaves the
  // callback early.
  ResetAmazonSesEndpoint();
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(popDialog);
  EXPECT_TRUE(boxes.contains("The email address, owner@example.net, has been verified by Amazon.  You can now use it "
                             "for your sending."))
      << boxes.join(" | ").toStdString();
  QStringList actions;
  for (const QJsonObject& entry : endpoint.Journal()) actions << entry.value("action").toString();
  // This action in the endpoint's journal shows that the test mail went through the SES interface
  // and not over SMTP.
  EXPECT_TRUE(actions.contains("SendRawEmail")) << actions.join(", ").toStdString() << " / "
                                                 << boxes.join(" | ").toStdString();
}

// Opens a new message, renames its profile through the profile button and expects the message
// window's profile box to show the new name.
TEST_F(SendingProfileProgramTest, TheMessageWindowsProfileButtonEditsTheProfileInDialogMode) {
  QString title, comboText;
  QStringList boxes;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxes << Text;
      return TMessageAnswer::No;
    });
    // The message window gets a plain text-edit editor for this test. The hook is cleared again
    // after the window has closed.
    SetHtmlEditorFactoryHook([](QWidget* Parent) { return new TTextEditHtmlEditor(Parent); });
    TSendingProfile profile;
    profile.Clear(TSmtpAddress{"Club", "club@example.com"});
    profile.SendingMethod = pmTestSender;
    profile.ProfileName = "Before";
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(profile));
    // Set after saving, once the profile can be referred to by its ID.
    SendingProfiles().AdminProfileID = profile.ID;
    OnModal<TdlgSendMessage>([&](TdlgSendMessage& w) {
      OnModal<TdlgSendingProfileEdit>([&](TdlgSendingProfileEdit& d) {
        title = d.windowTitle();
        d.edtProfileName->setText("After");
        // In Qt setText() does not emit textEdited(), so the signal is sent by hand to make the
        // change count as typed by the user.
        emit d.edtProfileName->textEdited("After");
        d.btnOK->click();
      });
      w.btnProfile->click();
      // Read after the click has returned, when the profile dialog is closed and the box must
      // already show "After".
      comboText = w.cmbSendProfile->currentText();
      // Marks the message as unchanged, so that closing the window leaves no edited text to ask
      // about.
      w.Editor()->SetModified(false);
      w.reject();
    });
    QAction* act = Window.ActionList().Action("actNewEmail");
    ASSERT_NE(act, nullptr);
    // Checked first, so that a disabled command is reported as such and not as an empty title
    // later.
    ASSERT_TRUE(act->isEnabled());
    act->trigger();
    SetHtmlEditorFactoryHook({});
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(title, "Edit Sending Profile") << boxes.join(" | ").toStdString();
  EXPECT_EQ(comboText, "After");
}
