/*
 * Drives the setup wizard through its real window and checks what each choice leads to. Most tests
 * build the dialog directly from a start record made by FreshStart, click through the pages, and
 * read widget states, page headings and the result handed to OnFinish. The last test goes through
 * ShowSetupWizard instead, with provider callbacks installed beforehand, and looks at the
 * settings, toolbar and sending profile left behind. Message boxes are answered and recorded by a
 * MessageAnswers object, which has to exist before the click that raises the question.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <optional>

#include "testsupport/DialogTestSupport.h"
#include "addin/ToolbarSettings.h"
#include "dialogs/options/SettingsRecords.h"
#include "gui/dialogs/setup/SetupWizardServices.h"
#include "gui/dialogs/setup/dlgSetupWizard.h"
#include "sending/SendingProfiles.h"
#include "testsupport/TempDir.h"
#include "gui/controls/LinkLabel.h"
#include "gui/incoming/fraPOPSettings.h"
#include "incoming/RetrievalAccounts.h"
#include "memberdb/AddressValidation.h"
#include "sending/SendingHooks.h"
#include "testsupport/mail/DovecotServer.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace qvt::test {
namespace {

// Uses default-constructed validation settings, so the outcome does not depend on options stored
// by a user.
bool ProgramAddressCheck(const TSmtpAddress& A) {
  return TAddressValidation(nullptr, TAddressValidationSettings()).CheckEmailAddress(A, false, QString(), QString());
}

// The start state shared by the tests, which then change single fields such as FirstRun or
// EmailSoftwareSetting. The hook reports that no software is chosen while the record and its
// profile are initialised. It is cleared before the return because it is global and would
// otherwise reach later tests.
TSetupWizardStart FreshStart() {
  SetEmailSoftwareHook([] { return kSoftwareNotChosen; });
  TSetupWizardStart s;
  s.FirstRun = true;
  s.DetectedSoftware = kSoftwareOutlook;
  s.OtherSoftwareCodes = {"2", "4", "5"};
  s.Account.Clear();
  s.Profile.Clear();
  s.Profile.InitDefaultMethod();
  // Not a default to be edited: the first test expects the same 49 in the result, which shows that
  // the wizard passes it through.
  s.MessageRecipientCount = 49;
  s.CheckEmailAddress = ProgramAddressCheck;
  SetEmailSoftwareHook(nullptr);
  return s;
}

class SetupWizardDialog : public ::testing::Test {
protected:
  // The folder is created under QVT_BUILD_DIR while the screenshot name is relative, so both paths
  // have to change together. Repeated calls are fine, since mkpath also succeeds when the folder
  // exists.
  void Shot(TdlgSetupWizard& Wizard, const QString& Name) {
    QDir().mkpath(QStringLiteral(QVT_BUILD_DIR "/screenshots/setupwizard"));
    SaveScreenshot(Wizard, QStringLiteral("screenshots/setupwizard/") + Name + QStringLiteral(".png"));
  }
  QString Heading(TdlgSetupWizard& W) { return W.lblHeading->text(); }
  TRetrievalAccounts accounts;
};

// Follows the longest route without mail software. Choosing "none" early has effects on later
// pages: retrieval from the software is disabled, the Outlook folder page is skipped and the ISP's
// SMTP server becomes the sending default.
TEST_F(SetupWizardDialog, FirstRunWithNoSoftwareWalksPopAndSmtpToFinish) {
  // Declared before the server that is built from it, so it is also destroyed after it.
  TestCertificateAuthority authority;
  DovecotServer pop(authority);
  pop.AddUser(QStringLiteral("listbox"), QStringLiteral("pw-listbox"));
  ASSERT_TRUE(pop.Started()) << pop.StartError().toStdString();

  // No answers are queued, so the questions below get No, which keeps the wizard on its page.
  MessageAnswers box;
  TdlgSetupWizard w(FreshStart(), accounts, QStringLiteral("https://forum.example.org/"));
  // Stays empty until OnFinish runs, so a wizard that closes without delivering a result is told
  // apart from one that delivers default values.
  std::optional<TSetupWizardResult> finished;
  w.OnFinish = [&](const TSetupWizardResult& R) {
    finished = R;
    return true;
  };
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

  EXPECT_EQ(w.windowTitle(), QStringLiteral("Welcome to Quorvant"));
  EXPECT_EQ(Heading(w), QStringLiteral("Welcome To Quorvant"));
  EXPECT_EQ(w.pgcWizard->currentWidget()->objectName(), QStringLiteral("tsIntro"));
  EXPECT_FALSE(w.btnPrevious->isEnabled());
  Shot(w, QStringLiteral("0-Intro"));

  w.btnNext->click();
  EXPECT_EQ(Heading(w), QStringLiteral("E-mail Software Integration"));
  EXPECT_TRUE(w.rbSoftwareOutlook->isChecked()) << "the detected mail client";
  EXPECT_TRUE(w.chkToolbar->isEnabled());
  EXPECT_FALSE(w.lstEmailSoftware->isEnabled());
  // click() also emits clicked(), as a user's press does; setChecked() would not.
  w.rbSoftwareOther->click();
  EXPECT_FALSE(w.chkToolbar->isEnabled());
  EXPECT_TRUE(w.lstEmailSoftware->isEnabled());
  Shot(w, QStringLiteral("1-EmailSoftware"));
  w.rbSoftwareNone->click();
  w.btnNext->click();

  EXPECT_EQ(Heading(w), QStringLiteral("Mailing List Message Retrieval"));
  EXPECT_FALSE(w.rbRetrieveSoftware->isEnabled());
  EXPECT_TRUE(w.rbRetrieveNone->isChecked()) << "the software's button moved to none";
  EXPECT_EQ(w.rbRetrieveSoftware->text(), QStringLiteral("From my E-mail Software (Recommended)"));
  w.rbRetrievePop->click();
  Shot(w, QStringLiteral("2-Retrieval"));
  w.btnNext->click();

  EXPECT_EQ(Heading(w), QStringLiteral("POP Server Settings"));
  TfraPOPSettings& f = *w.fraPOPSettings;
  EXPECT_EQ(f.edtPassword->echoMode(), QLineEdit::Password);
  // isVisibleTo() asks about the widget's own hidden state up to the wizard, so the answer
  // concerns the page's layout and not the window's state on screen.
  EXPECT_FALSE(f.chkPOPShowErrors->isVisibleTo(&w));
  for (QLabel* label : f.findChildren<QLabel*>())
    EXPECT_FALSE(label->isVisibleTo(&w) && label->text() == QStringLiteral("seconds")) << "the time-out is hidden";
  f.edtPOPServer->clear();
  w.btnNext->click();  // the empty server's question, answered No
  EXPECT_EQ(Heading(w), QStringLiteral("POP Server Settings"));
  // Stops the test here when no question came, because last() must not be called on an empty list.
  ASSERT_FALSE(box.texts.isEmpty());
  EXPECT_TRUE(box.texts.last().startsWith(QStringLiteral("You have not specified a valid POP server")))
      << box.texts.last().toStdString();
  // Points the page at the local server with the user added above, so the test button makes a real
  // connection. The mailbox is new, hence the 0 messages expected below.
  f.SetSettings(TPopSettings{QStringLiteral("127.0.0.1"), QStringLiteral("listbox"), QStringLiteral("pw-listbox"), 0,
                             pop.PlainPort()});
  // Drops the question about the empty server, so the count of 1 belongs to the test button alone.
  box.texts.clear();
  w.btnTestAccount->click();
  ASSERT_EQ(box.texts.size(), 1);
  EXPECT_TRUE(box.texts[0].contains(QStringLiteral("It contains 0 messages."))) << box.texts[0].toStdString();
  Shot(w, QStringLiteral("4-PopServer"));
  w.btnNext->click();

  EXPECT_EQ(Heading(w), QStringLiteral("Sending Messages"));
  EXPECT_TRUE(w.rbSendIsp->isChecked()) << "no software: the ISP's SMTP server";
  EXPECT_FALSE(w.rbSendSoftware->isEnabled());
  Shot(w, QStringLiteral("5-Sending"));
  w.btnNext->click();

  EXPECT_EQ(Heading(w), QStringLiteral("SMTP Server Settings"));
  w.edtSmtpServer->setText(QStringLiteral("pop.example.org"));
  box.texts.clear();
  w.btnNext->click();  // the POP question, answered No
  EXPECT_EQ(box.texts, QStringList{SetupWizardText::kPopAsSmtpServer});
  EXPECT_EQ(Heading(w), QStringLiteral("SMTP Server Settings"));
  w.edtSmtpServer->setText(QStringLiteral("127.0.0.1"));
  w.spnSmtpPort->setValue(2525);
  Shot(w, QStringLiteral("6-SmtpServer"));
  w.btnNext->click();

  EXPECT_EQ(Heading(w), QStringLiteral("Sending Options"));
  EXPECT_TRUE(w.rbHidden->isChecked());
  EXPECT_TRUE(w.edtTo->isEnabled());
  w.edtName->setText(QStringLiteral("Ann Lee"));
  w.edtEmail->setText(QStringLiteral("ann@example.org"));
  // The suggestion is built from the e-mail field, so the address has to be typed first.
  w.btnSuggest->click();
  EXPECT_EQ(w.edtTo->text(), QStringLiteral("Mailing List Members <ann@example.org>"));
  // Switching to separate messages disables the To field but must not lose its text: after the
  // switch back, the result still carries the suggested name.
  w.rbSeparate->click();
  EXPECT_FALSE(w.edtTo->isEnabled());
  w.rbHidden->click();
  Shot(w, QStringLiteral("7-SendingOptions"));
  w.btnNext->click();

  EXPECT_EQ(Heading(w), QStringLiteral("Finish"));
  EXPECT_FALSE(w.btnNext->isVisible());
  EXPECT_TRUE(w.btnFinish->isVisible());
  // The intro page is not counted: eight pages were shown, from the intro to this one, and the
  // last is step 7.
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvant Setup Wizard (Step 7 of 7)"));
  // Shown because the constructor was given a link; the next test passes an empty string and
  // expects it hidden.
  EXPECT_TRUE(w.lnkCommunity->isVisibleTo(&w));
  Shot(w, QStringLiteral("8-Finish"));
  w.btnFinish->click();

  // The checks below dereference the optional, so the test has to end here if OnFinish was not
  // called.
  ASSERT_TRUE(finished);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(finished->EmailSoftware, kSoftwareNone);
  EXPECT_TRUE(finished->StoreAccount);
  EXPECT_EQ(finished->Account.AccountType, kPopAccount);
  EXPECT_EQ(finished->Account.Pop.Port, pop.PlainPort());
  EXPECT_TRUE(finished->SetErrorListGroupActions);
  EXPECT_EQ(finished->Profile.SendingMethod, pmSmtp);
  EXPECT_EQ(finished->Profile.SmtpSettings.Host, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(finished->Profile.SmtpSettings.Port, 2525);
  EXPECT_EQ(finished->Profile.SenderAddress.Email, QStringLiteral("ann@example.org"));
  EXPECT_EQ(finished->MessageRecipientCount, 49);
  EXPECT_EQ(finished->DefaultToAddress.Name, QStringLiteral("Mailing List Members"));
}

// After the first run the wizard opens on the software page, which makes it the first page and
// leaves Previous disabled. The loop covers how stored codes are displayed, the rest the route
// with Outlook.
TEST_F(SetupWizardDialog, LaterOpeningShowsTheFolderPageAndStoredSoftware) {
  // The rows follow from the codes 2, 4 and 5 in FreshStart: 4 is the second entry, so row 1. Code
  // 1 belongs to the Outlook button, so "Other" stays unchecked.
  struct Case {
    int setting;
    bool otherChecked;
    int selectedRow;  // -1: no item
  };
  // 3 is not in the list: "Other" with no item chosen, the code kept.
  for (const Case& c : {Case{4, true, 1}, Case{3, true, -1}, Case{1, false, -1}}) {
    SCOPED_TRACE(c.setting);
    TSetupWizardStart s = FreshStart();
    s.FirstRun = false;
    s.EmailSoftwareSetting = c.setting;
    TdlgSetupWizard w(s, accounts, QString());
    w.show();
    EXPECT_EQ(w.pgcWizard->currentWidget()->objectName(), QStringLiteral("tsEmailSoftware"));
    EXPECT_FALSE(w.btnPrevious->isEnabled());
    EXPECT_EQ(w.rbSoftwareOther->isChecked(), c.otherChecked);
    EXPECT_EQ(w.lstEmailSoftware->currentRow(), c.selectedRow);
    EXPECT_EQ(w.Model().GetEmailSoftwareChoice(), c.setting);
    EXPECT_FALSE(w.lnkCommunity->isVisibleTo(&w));
  }
  TSetupWizardStart s = FreshStart();
  s.FirstRun = false;
  s.EmailSoftwareSetting = kSoftwareOutlook;
  TdlgSetupWizard w(s, accounts, QString());
  w.show();
  w.btnNext->click();
  EXPECT_EQ(w.lblHeading->text(), QStringLiteral("Mailing List Message Retrieval")) << "not a first run";
  // With known software the button names it, where the first test saw the general wording. Leaving
  // it selected brings up the folder page on Next.
  EXPECT_EQ(w.rbRetrieveSoftware->text(), QStringLiteral("From Microsoft Outlook (Recommended)"));
  w.btnNext->click();
  EXPECT_EQ(w.lblHeading->text(), QStringLiteral("Mailing List Folder in Outlook"));
  EXPECT_EQ(w.cmbOutlookFolder->currentText(), QStringLiteral("Inbox"));
  Shot(w, QStringLiteral("3-OutlookFolder"));
  EXPECT_TRUE(w.btnPrevious->isEnabled());
}

// The question depends on the stored software and not on FirstRun, which is true in all three
// cases: with code 4 the window closes without asking.
TEST_F(SetupWizardDialog, CancelAsksWhileNothingIsChosenYet) {
  struct Case {
    int setting;
    std::deque<TMessageAnswer> answers;
    QStringList asked;
    bool closed;
  };
  const std::vector<Case> cases = {
      {kSoftwareNotChosen, {TMessageAnswer::No}, {SetupWizardText::kCancelQuestion}, false},
      {kSoftwareNotChosen, {TMessageAnswer::Yes}, {SetupWizardText::kCancelQuestion}, true},
      {4, {}, {}, true},
  };
  for (const Case& c : cases) {
    MessageAnswers box;
    box.answers = c.answers;
    TSetupWizardStart s = FreshStart();
    s.EmailSoftwareSetting = c.setting;
    TdlgSetupWizard w(s, accounts, QString());
    bool finished = false;
    // The assignment records the call and is also the returned true.
    w.OnFinish = [&](const TSetupWizardResult&) { return finished = true; };
    w.show();
    w.btnCancel->click();
    EXPECT_EQ(box.texts, c.asked);
    EXPECT_EQ(w.isVisible(), !c.closed);
    EXPECT_FALSE(finished);
  }
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

// Runs the wizard twice over the same records, with the toolbar on and then off. The order
// matters: the second run has to undo the registration made by the first.
TEST(SetupWizardServices, FinishStoresTheSoftwareAndTheToolbarAndSavesOnce) {
  TempDir dir;
  // The profiles object is shared by the whole process, so it is pointed at a temporary file here
  // and its name is cleared at the end.
  SendingProfiles().FileName = QString::fromStdString(dir.file("Accounts.ini"));
  TSettingsRecords records;
  // Differs from the Outlook code 1 chosen below, so finishing is a real change of software.
  records.Flags.EmailSoftware = 4;
  records.Outlook.UseExtendedMAPI = false;
  TRetrievalAccounts accounts;
  int saves = 0;
  QList<int> switched;
  TSetupWizardProviders p;
  // The callbacks hold references to locals of this test, so they have to be uninstalled before it
  // returns.
  p.Records = [&] { return &records; };
  p.Accounts = [&] { return &accounts; };
  p.SetEmailSoftware = [&](int Code) { switched << Code; };
  p.SaveSettings = [&] { ++saves; };
  InstallSetupWizardServices(std::move(p));

  for (const bool toolbar : {true, false}) {
    SCOPED_TRACE(toolbar);
    MessageAnswers box;
    WhenShown<TdlgSetupWizard>([&](TdlgSetupWizard& w) {
      EXPECT_EQ(w.pgcWizard->currentWidget()->objectName(), QStringLiteral("tsEmailSoftware"));
      w.rbSoftwareOutlook->click();
      w.chkToolbar->setChecked(toolbar);
      // Next disappears on the last page, which ends the loop. The page count is an upper limit,
      // so a page that refuses to advance cannot make it run forever.
      for (int i = 0; i < kSetupWizardPageCount && w.btnNext->isVisible(); ++i) {
        // The page is found by name, since its position depends on the choices made. The address
        // is looked up again in the stored profile below.
        if (w.pgcWizard->currentWidget()->objectName() == QStringLiteral("tsSendingOptions"))
          w.edtEmail->setText(QStringLiteral("owner@example.org"));
        w.btnNext->click();
      }
      w.btnFinish->click();
    });
    EXPECT_TRUE(ShowSetupWizard(nullptr, false));
    EXPECT_TRUE(box.texts.isEmpty()) << box.texts.join("\n").toStdString();
    EXPECT_EQ(ToolbarRegistered(), toolbar);
    EXPECT_EQ(LoadToolbarSettings().InExplorer, toolbar);
    EXPECT_EQ(LoadToolbarSettings().InInspectors, toolbar);
    records.Flags.EmailSoftware = 4;  // the next run changes it again
  }
  // One entry for each of the two runs, both with Outlook's code.
  EXPECT_EQ(switched, (QList<int>{1, 1}));
  EXPECT_TRUE(records.Outlook.UseExtendedMAPI);
  EXPECT_EQ(saves, 2);
  TSendingProfile admin;
  ASSERT_TRUE(SendingProfiles().LoadProfile(SendingProfiles().AdminProfileID, admin));
  EXPECT_EQ(admin.SenderAddress.Email, QStringLiteral("owner@example.org"));

  // Removes the references to the locals above and also sets up the last case, a wizard without
  // providers, which must report that and return false.
  InstallSetupWizardServices({});
  MessageAnswers box;
  EXPECT_FALSE(ShowSetupWizard(nullptr, true)) << "without the program's settings";
  EXPECT_EQ(box.texts, QStringList{QStringLiteral("The setup wizard is not available.")});
  SendingProfiles().FileName.clear();
}

}  // namespace
}  // namespace qvt::test
