#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "gui/controls/LinkLabel.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/incoming/IncomingSetupServices.h"
#include "gui/incoming/tests/SetupScreenshots.h"
#include "gui/incoming/dlgRetrievalAccountEdit.h"
#include "gui/incoming/dlgSimplePopSettings.h"
#include "gui/incoming/dlgStopConditions.h"
#include "gui/incoming/fraPOPSettings.h"
#include "incoming/retrieval/tests/RetrievalTestSupport.h"
#include "memberdb/CustomFields.h"
#include "gui/tasks/dlgSendScheduled.h"

namespace qvt::test {
namespace {

class IncomingSetupDialogs : public RetrievalTest {
protected:
  void SetUp() override {
    RetrievalTest::SetUp();
    TIncomingSetupProviders p;
    p.Database = [this] { return dm.get(); };
    p.Accounts = [this] { return &accounts; };
    p.SaveAccounts = [this] { ++saves; };
    p.PreparePopClient = [](TPop3Client& Client) {
      Client.SetExtraCaCertificates(authority->CaCertificates());
      Client.SetImplicitTlsPort(server->TlsPort());
    };
    InstallIncomingSetupServices(std::move(p));
  }
  void TearDown() override {
    InstallIncomingSetupServices({});
    SetEditStopConditionsHook({});
    RetrievalTest::TearDown();
  }
  TRetrievalAccounts accounts;
  int saves = 0;
};

TEST_F(IncomingSetupDialogs, PopFrameSwitchesPortsMasksThePasswordAndCopiesSettings) {
  TRetrievalAccount other;
  other.Clear();
  other.AccountType = kPopAccount;
  other.Pop = MakePopSettings("pop.example.org", "copied", "pw", 4, 2995);
  accounts.Add(other);
  TdlgSimplePopSettings dialog(accounts, MakePopSettings("", "", "", 0, 110));
  dialog.show();
  TfraPOPSettings& f = *dialog.POPSettings;
  EXPECT_EQ(f.edtPassword->echoMode(), QLineEdit::Password);
  EXPECT_EQ(f.edtPassword->contextMenuPolicy(), Qt::NoContextMenu);
  QTest::mouseClick(f.edtPassword, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f.edtPassword->echoMode(), QLineEdit::Password) << "Ctrl+Shift click reveals nothing";
  const struct { int ssl; int before; int after; } cases[] = {{1, 110, 995}, {0, 995, 110}, {2, 2995, 2995}, {0, 2995, 2995}};
  for (const auto& c : cases) {
    f.cmbSSL->setCurrentIndex(c.ssl == 0 ? 1 : 0);
    f.spnPOPPort->setValue(c.before);
    f.cmbSSL->setCurrentIndex(c.ssl);
    EXPECT_EQ(f.spnPOPPort->value(), c.after) << c.ssl << " on " << c.before;
  }
  f.SetSettings(MakePopSettings("h", "u", "p", 3, 110));
  EXPECT_EQ(f.spnPOPPort->value(), 110) << "filling does not move the port";
  EXPECT_EQ(f.cmbSSL->currentText(), "SSL");
  ASSERT_TRUE(f.lnkCopySettings->isVisibleTo(&dialog));
  ASSERT_EQ(f.mnuCopySettings->actions().size(), 1);
  f.mnuCopySettings->actions()[0]->trigger();
  EXPECT_EQ(dialog.Settings(), other.Pop);
  SetupScreenshot(dialog, "TdlgSimplePopSettings");

  MessageAnswers box;
  f.SetSettings(MakePopSettings("", "u", "p", 3, 995));
  dialog.btnOK->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(box.texts, QStringList{"You have not specified a valid POP server."});
  f.SetSettings(MakePopSettings("127.0.0.1", user, "pw-" + user, 0, server->PlainPort()));
  f.chkPOPShowErrors->setChecked(false);
  f.spnPopTimeOut->setValue(12);
  dialog.btnTest->click();
  ASSERT_EQ(box.texts.size(), 2);
  EXPECT_TRUE(box.texts[1].contains("It contains 0 messages.")) << box.texts[1].toStdString();
  dialog.btnOK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(accounts.POPShowConnectionErrors);
  EXPECT_EQ(accounts.PopTimeOut, 12);
}

TEST_F(IncomingSetupDialogs, AnAccountMadeInTheWizardIsReadByAMailCheck) {
  Add(1, MailText("please process me"));
  Add(2, MailText("not list mail"));
  TRetrievalAccount account;
  account.Clear();
  account.ID = 4242;
  TdlgRetrievalAccountEdit wizard(TAccountPurpose::Ordinary, false, account, accounts, TMailSoftware::Other);
  wizard.show();
  EXPECT_EQ(wizard.Page(), TAccountWizardPage::Retrieval);
  EXPECT_EQ(wizard.windowTitle(), "Create Retrieval Account (Step 1 of 3)");
  EXPECT_FALSE(wizard.btnPrevious->isEnabled());
  SetupScreenshot(wizard, "TdlgRetrievalAccountEdit_tabRetrieval");
  wizard.rdbremOLEorMAPI->setChecked(true);
  wizard.btnNextClick();
  EXPECT_EQ(wizard.Page(), TAccountWizardPage::OLFolder);
  SetupScreenshot(wizard, "TdlgRetrievalAccountEdit_tabOLFolder");
  wizard.btnNextClick();
  EXPECT_EQ(wizard.Page(), TAccountWizardPage::OutlookDisposal);
  EXPECT_TRUE(wizard.rdbOutlookUMADoNothing->isChecked()) << "the Inbox ignores other messages";
  EXPECT_FALSE(wizard.rdbOutlookUMAAddToErrors->isEnabled());
  EXPECT_FALSE(wizard.rdbOutlookAPAMoveToFolder->isVisibleTo(&wizard)) << "no moves without Outlook";
  SetupScreenshot(wizard, "TdlgRetrievalAccountEdit_tabOutlookDisposal");
  wizard.btnPreviousClick();
  wizard.btnPreviousClick();
  wizard.rdbremPOP->setChecked(true);
  wizard.btnNextClick();
  ASSERT_EQ(wizard.Page(), TAccountWizardPage::POP);
  EXPECT_EQ(wizard.windowTitle(), "Create Retrieval Account (Step 2 of 3)");
  wizard.POPSettings->SetSettings(MakePopSettings("127.0.0.1", user, "pw-" + user, 0, server->PlainPort()));
  SetupScreenshot(wizard, "TdlgRetrievalAccountEdit_tabPOP");
  wizard.btnNextClick();
  ASSERT_EQ(wizard.Page(), TAccountWizardPage::SendingOptions);
  EXPECT_TRUE(wizard.btnFinish->isVisibleTo(&wizard));
  EXPECT_FALSE(wizard.btnNext->isVisibleTo(&wizard));
  EXPECT_EQ(wizard.edtPOPAccountName->text(), "Pop Account on 127.0.0.1");
  wizard.rdbPopAPADelete->setChecked(true);
  wizard.rdbPopUMADoNothing->setChecked(true);
  SetupScreenshot(wizard, "TdlgRetrievalAccountEdit_tabSendingOptions");
  wizard.btnFinishClick();
  ASSERT_EQ(wizard.result(), QDialog::Accepted);

  request.Account = wizard.Account();
  EXPECT_EQ(request.Account.ID, 4242);
  EXPECT_EQ(request.Account.AccountType, kPopAccount);
  ASSERT_TRUE(RunOnce());
  run->Close();
  EXPECT_EQ(seen, (QStringList{"please process me", "not list mail"}));
  EXPECT_EQ(server->MessageCount(user), 1) << "the processed message was deleted, the other left";
}

TEST_F(IncomingSetupDialogs, TheWizardAsksBeforeASecondAccountOnTheSameServer) {
  TRetrievalAccount first;
  first.Clear();
  first.AccountType = kPopAccount;
  first.Pop = MakePopSettings("127.0.0.1", user, "pw-" + user, 0, server->PlainPort());
  accounts.Add(first);
  TRetrievalAccount second;
  second.Clear();
  TdlgRetrievalAccountEdit wizard(TAccountPurpose::AutoResponder, false, second, accounts, TMailSoftware::None);
  wizard.show();
  EXPECT_TRUE(wizard.lblSourceQuestion->text().contains("auto-responding rules"));
  EXPECT_FALSE(wizard.rdbremOLEorMAPI->isEnabled());
  wizard.btnNextClick();
  wizard.POPSettings->SetSettings(first.Pop);
  MessageAnswers box;
  box.answers = {TMessageAnswer::No, TMessageAnswer::Yes};
  wizard.btnNextClick();
  EXPECT_EQ(wizard.Page(), TAccountWizardPage::POP);
  ASSERT_EQ(box.texts.size(), 1);
  EXPECT_TRUE(box.texts[0].startsWith("The specified details match those of an existing")) << box.texts[0].toStdString();
  wizard.btnNextClick();  // Yes this time
  EXPECT_EQ(wizard.Page(), TAccountWizardPage::SendingOptions);
}

TEST_F(IncomingSetupDialogs, EditingOpensOnTheSourcePageAndKeepsStoredChoices) {
  TRetrievalAccount account;
  account.Clear();
  account.AccountType = kPopAccount;
  account.Pop = MakePopSettings("pop.example.org", "u", "p", 3, 995);
  account.AfterProcessingAction = 3;
  account.AfterProcessingForwardEmail = "fw@example.org";
  account.UnknownMessageAction = 2;  // a move: no button on the POP page
  account.Name = "Mine";
  TdlgRetrievalAccountEdit wizard(TAccountPurpose::MemberSending, true, account, accounts, TMailSoftware::Other);
  wizard.show();
  EXPECT_EQ(wizard.Page(), TAccountWizardPage::POP);
  EXPECT_EQ(wizard.windowTitle(), "Edit Retrieval Account (Step 2 of 3)");
  wizard.btnNextClick();
  ASSERT_EQ(wizard.Page(), TAccountWizardPage::SendingOptions);
  EXPECT_TRUE(wizard.rdbPopAPAForward->isChecked());
  EXPECT_TRUE(wizard.rdbPopUMADoNothing->isChecked());
  EXPECT_EQ(wizard.edtPOPAccountName->text(), "Mine");
  wizard.edtPopAPAForward->clear();
  MessageAnswers box;
  wizard.btnFinishClick();
  EXPECT_NE(wizard.result(), QDialog::Accepted);
  EXPECT_EQ(box.texts.value(0), "You have not specified an address for forwarding of your messages after processing");
}

TEST_F(IncomingSetupDialogs, StopConditionsOpenThroughTheSchedulingHookAndCheckTheValue) {
  ASSERT_GT(CreateCustomField(*dm, "Level", 0, ""), 0);
  Group("Buyers");
  ASSERT_TRUE(EditStopConditionsHook.Provided());
  TStopDeliveryConditions c;
  c.StopField = "Level";
  MessageAnswers box;
  WhenShown<TdlgStopConditions>([&](TdlgStopConditions& d) {
    EXPECT_EQ(d.windowTitle(), "Stop Delivery Conditions");
    EXPECT_EQ(d.cmbDelayedStopField->currentText(), "Level");
    EXPECT_FALSE(d.chkDelayedStopField->isChecked());
    EXPECT_FALSE(d.edtDelayedStopField->isEnabled());
    d.chkDelayedStopField->setChecked(true);
    EXPECT_TRUE(d.edtDelayedStopField->isEnabled());
    d.btnOK->click();
    EXPECT_TRUE(d.isVisible()) << "an empty value keeps the dialog open";
    d.edtDelayedStopField->setText("Gold");
    d.chkDelayedStopGroup->setChecked(true);
    d.cmbDelayedStopGroup->SetText("Buyers");
    d.chkDelayedStopActivity->setChecked(true);
    d.spnDelayedStopActivity->setValue(30);
    SetupScreenshot(d, "TdlgStopConditions");
    d.btnOK->click();
  });
  ASSERT_TRUE(EditStopConditionsHook(nullptr, c));
  EXPECT_EQ(box.texts, QStringList{"You have not specified a value to check in the Level field."});
  EXPECT_EQ(c, (TStopDeliveryConditions{"Buyers", "Level", "Gold", 30}));
}

}  // namespace
}  // namespace qvt::test
