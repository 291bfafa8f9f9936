#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "foundation/UserMessages.h"
#include "gui/dialogs/options/dlgOptions.h"
#include "gui/incoming/dlgRemoteAdmin.h"
#include "gui/incoming/dlgRetrievalAccountEdit.h"
#include "gui/incoming/fraPOPSettings.h"
#include "incoming/RetrievalAccounts.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/dmML.h"
#include "gui/messages/ackeditor/dlgEditAckMessage.h"
#include "messages/editor/HtmlEditor.h"
#include "messages/editor/LogMessageViewerHooks.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "testsupport/mail/DovecotServer.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace {

using OptionsMailProcessingProgramTest = MainWindowTest;

// Runs Work once on the next modal window of class T.
template <class T>
void OnNextModal(const std::function<void(T&)>& Work) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [=] {
    auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dlg || !dlg->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    Work(*dlg);
  });
  timer->start(20);
}

TEST_F(OptionsMailProcessingProgramTest, AnAccountAddedInTheOptionsIsTestedAndReadByTheNextMailCheck) {
  qvt::test::TestCertificateAuthority authority;
  DovecotServer pop(authority);
  pop.AddUser("listbox", "pw-listbox");
  ASSERT_TRUE(pop.Started()) << pop.StartError().toStdString();
  pop.AddMessage("listbox", 1, "From: someone@example.net\r\nSubject: hello\r\n\r\nnot list mail\r\n");
  ReturningUser("[Settings]\nEmailSoftware=5\nDefaultToAddress=list@example.com\n");
  QStringList boxTexts;
  bool remoteAdminShown = false, databaseOpen = false;
  int accounts = 0;
  QString accountHost;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      boxTexts << Text;
      return Buttons == TMessageButtons::OK ? TMessageAnswer::OK : TMessageAnswer::No;
    });
    databaseOpen = dmML() && dmML()->DatabaseOpen();
    OnNextModal<TdlgOptions>([&](TdlgOptions& d) {
      d.SetActivePage(TOptionsPage::EmailProcessing);
      OnNextModal<TdlgRetrievalAccountEdit>([&](TdlgRetrievalAccountEdit& w) {
        w.rdbremPOP->setChecked(true);
        w.btnNextClick();
        TPopSettings settings;
        settings.Host = "127.0.0.1";
        settings.Username = "listbox";
        settings.Password = "pw-listbox";
        settings.Port = pop.PlainPort();
        w.POPSettings->SetSettings(settings);
        w.btnTestPOP->click();  // "Test Account..."
        w.btnNextClick();
        w.rdbPopUMADoNothing->setChecked(true);
        w.btnFinishClick();
      });
      d.findChild<QPushButton*>("btnAddAccount")->click();
      d.SetActivePage(TOptionsPage::Synonym);
      OnNextModal<TdlgRemoteAdmin>([&](TdlgRemoteAdmin& r) {
        remoteAdminShown = true;
        r.reject();
      });
      d.findChild<QPushButton*>("btnRemoteAdmin")->click();
      d.findChild<QPushButton*>("btnOK")->click();
    });
    Window.ActionList().Execute("actOptions");
    accounts = Window.RetrievalAccounts().Count();
    if (accounts > 0) accountHost = Window.RetrievalAccounts().GetAccount(accounts - 1).Pop.Host;
    Window.CheckForNewEntries(true);
  });
  EXPECT_EQ(result, 0);
  ASSERT_TRUE(databaseOpen);
  ASSERT_GE(accounts, 1);
  EXPECT_EQ(accountHost, "127.0.0.1");
  EXPECT_FALSE(boxTexts.filter("successfully connected to your POP Server account").isEmpty())
      << boxTexts.join("\n").toStdString();
  EXPECT_TRUE(remoteAdminShown) << boxTexts.join("\n").toStdString();
  // The test and the mail check each logged in to the mailbox.
  EXPECT_GE(pop.LogText().count("user=<listbox>"), 2) << pop.LogText().toStdString();
}

TEST_F(OptionsMailProcessingProgramTest, TheAutomaticEmailsPageEditsTheListsDefaultMessages) {
  ReturningUser("[Settings]\nEmailSoftware=5\nDefaultToAddress=list@example.com\n");
  QStringList captions;
  bool enabled = false;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    SetUserMessageHook([&](TMessageKind, const QString&, TMessageButtons, QWidget*) { return TMessageAnswer::OK; });
    SetHtmlEditorFactoryHook([](QWidget* Parent) { return new TTextEditHtmlEditor(Parent); });
    SetCheckDHTMLAvailableHook([] {});
    OnNextModal<TdlgOptions>([&](TdlgOptions& d) {
      d.SetActivePage(TOptionsPage::AutoEmails);
      auto* box = d.findChild<QCheckBox*>("chkWelcomeMessage");
      auto* welcome = d.findChild<QPushButton*>("btnEditWelcome");
      ASSERT_TRUE(box && welcome);
      // Switching the message on opens its editor; then "Edit..." does.
      OnNextModal<TdlgEditAckMessage>([&](TdlgEditAckMessage& e) {
        captions << e.lblRibbonCaption->text();
        e.reject();
      });
      box->click();
      enabled = welcome->isEnabled();
      if (enabled) {
        OnNextModal<TdlgEditAckMessage>([&](TdlgEditAckMessage& e) {
          captions << e.lblRibbonCaption->text();
          e.reject();
        });
        welcome->click();
      }
      d.findChild<QPushButton*>("btnCancel")->click();
    });
    Window.ActionList().Execute("actOptions");
    SetHtmlEditorFactoryHook({});
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(enabled);
  ASSERT_EQ(captions.size(), 2);
  EXPECT_TRUE(captions[0].contains("Welcome")) << captions[0].toStdString();
  EXPECT_EQ(captions[0], captions[1]);
}

}  // namespace
