#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "foundation/IniFile.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsFolder.h"
#include "gui/dialogs/dlgAskEmailList.h"
#include "gui/incoming/IncomingSetupServices.h"
#include "gui/incoming/tests/SetupScreenshots.h"
#include "gui/incoming/dlgAutoResponderEdit.h"
#include "gui/incoming/dlgDelayedMessageSend.h"
#include "gui/incoming/dlgFolderProcessingTaskEdit.h"
#include "gui/incoming/dlgRetrievalAccountEdit.h"
#include "gui/incoming/dlgStopConditions.h"
#include "gui/incoming/fraPOPSettings.h"
#include "gui/incoming/dlgTaskListEdit.h"
#include "incoming/retrieval/AutoResponderMatcher.h"
#include "incoming/retrieval/MessageState.h"
#include "incoming/retrieval/tests/RetrievalTestSupport.h"
#include "messages/DelayedMessages.h"
#include "tableengine/sql/LORNEXTable.h"
#include "messages/automated/AckTemplateFiles.h"
#include "gui/tasks/dlgSendScheduled.h"

namespace qvt::test {
namespace {

QByteArray Read(const QString& Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ResponderDialogs : public AutomatedMessagesTest {
protected:
  void SetUp() override {
    AutomatedMessagesTest::SetUp();
    retrieval.dm = dm.get();
    SetRetrievalServices(&retrieval);
    TIncomingSetupProviders p;
    p.Database = [this] { return dm.get(); };
    p.Accounts = [this] { return &accounts; };
    p.EditMessageFile = [this](QWidget*, const QString& File, const QString&) {
      edited << File;
      WriteMessage(File, "Reply " + QFileInfo(File).baseName(), "Thank you for writing.", false);
      return true;
    };
    p.TaskListClosed = [this](int Kind, bool AnyTicked) { closed << QStringLiteral("%1 %2").arg(Kind).arg(AnyTicked); };
    InstallIncomingSetupServices(std::move(p));
    rules = RespondingRulesFileName();
  }
  void TearDown() override {
    InstallIncomingSetupServices({});
    SetEditStopConditionsHook({});
    SetRetrievalServices(nullptr);
    AutomatedMessagesTest::TearDown();
  }
  // Walks the rule wizard: Change sets the conditions page, Name the rule name.
  void DriveWizard(const std::function<void(TdlgAutoResponderEdit&)>& Change, const QString& Name,
                   const char* Shots = nullptr) {
    WhenShown<TdlgAutoResponderEdit>([=, this](TdlgAutoResponderEdit& w) {
      if (Shots) SetupScreenshot(w, QStringLiteral("%1_tabSource").arg(Shots));
      w.btnNextClick();
      EXPECT_EQ(w.Page(), TRuleWizardPage::Rules);
      if (Change) Change(w);
      if (Shots) SetupScreenshot(w, QStringLiteral("%1_tabRules").arg(Shots));
      w.btnNextClick();
      ASSERT_EQ(w.Page(), TRuleWizardPage::Other);
      if (!Name.isEmpty()) w.edtRuleName->setText(Name);
      names << w.edtRuleName->text();
      if (!QFileInfo::exists(w.edtMessageFile->text())) w.btnEditMessage->click();
      if (Shots) SetupScreenshot(w, QStringLiteral("%1_tabOther").arg(Shots));
      w.btnFinishClick();
      if (w.isVisible()) w.reject();
    });
  }
  TAutoResponderRule Load(const QString& Section) {
    TAutoResponderRule r;
    EXPECT_TRUE(LoadAutoResponderRule(r, rules, Section, false));
    return r;
  }

  TTestRetrievalServices retrieval;
  TRetrievalAccounts accounts;
  QString rules;
  QStringList edited, names;
  QStringList closed;  // kind and tick state of each list closed with OK
};

TEST_F(ResponderDialogs, RulesAreCreatedClonedEditedAndAnsweredByTheMatcher) {
  TdlgTaskListEdit list(TTaskListKind::ResponderRules, rules, "", "", "", "Task");
  list.show();
  EXPECT_EQ(list.windowTitle(), "Automatic Message Responding Rules");
  EXPECT_EQ(list.btnAdd->text(), "Add Rule...");

  DriveWizard(
      [](TdlgAutoResponderEdit& w) {
        w.edtSubjectText->setText("price list");
        w.chkSubjectText->setChecked(true);
      },
      "", "TdlgAutoResponderEdit");
  list.btnAddClick(false);
  ASSERT_EQ(list.lvTasks->count(), 1);
  EXPECT_EQ(names.value(0), "Messages with subject, \"price list\"");
  EXPECT_EQ(list.SelectedSection(), "Task_1");
  TAutoResponderRule first = Load("Task_1");
  EXPECT_TRUE(first.Active);
  EXPECT_EQ(first.RuleSubjectText, "price list");
  EXPECT_EQ(QFileInfo(first.MessageFile).absolutePath() + "/", GetResponderFolder(false));
  ASSERT_TRUE(QFileInfo::exists(first.MessageFile));
  WriteText(DelayedMessagesFileOf(first.MessageFile), "[Global_Settings]\nName=x\n");

  DriveWizard({}, "Copy of the price list");
  list.btnAddClick(true);
  ASSERT_EQ(list.lvTasks->count(), 2);
  const TAutoResponderRule clone = Load("Task_2");
  EXPECT_EQ(clone.RuleSubjectText, "price list");
  EXPECT_NE(clone.MessageFile, first.MessageFile);
  EXPECT_EQ(Read(clone.MessageFile), Read(first.MessageFile));
  EXPECT_EQ(Read(DelayedMessagesFileOf(clone.MessageFile)), "[Global_Settings]\nName=x\n");
  EXPECT_EQ(edited.size(), 1) << "the clone's message was copied, not written anew";

  list.lvTasks->setCurrentRow(1);  // by name: "Messages with subject..." after "Copy..."
  ASSERT_EQ(list.SelectedSection(), "Task_1");
  DriveWizard(
      [](TdlgAutoResponderEdit& w) {
        EXPECT_EQ(w.edtSubjectText->text(), "price list");
        w.edtSubjectText->setText("prices please");
      },
      "");
  list.btnEditClick();
  EXPECT_EQ(Load("Task_1").RuleSubjectText, "prices please");
  EXPECT_EQ(Load("Task_1").MessageFile, first.MessageFile);

  // Deactivate the clone; OK writes the ticks.
  list.lvTasks->item(0)->setCheckState(Qt::Unchecked);
  list.btnOKClick();
  EXPECT_FALSE(Load("Task_2").Active);
  EXPECT_EQ(closed, QStringList{"1 1"}) << "the mail check learns that a rule is ticked";

  TMessageState state;
  state.Account.ID = 11;
  state.ResponderMode = kResponderListAccounts;
  state.Sender = MakeSmtpAddress("ann@example.org", "Ann Lee", false);
  state.ProcessAddress = state.Sender;
  state.FirstRecipient = "info@example.net";
  state.Subject = "Re: prices please";
  state.BodyLines = {"Hello."};
  TAutoResponderMatcher matcher(rules, GetResponderFolder(false), retrieval.settings,
                                IncludeTrailingSlash(Folder()) + "answered.txt");
  EXPECT_TRUE(matcher.IsAutoResponderMessage(state));
  ASSERT_EQ(Tasks().size(), 1u);
  EXPECT_EQ(Tasks()[0].Subject, "Reply " + QFileInfo(first.MessageFile).baseName());
}

TEST_F(ResponderDialogs, TheWizardChecksEachPage) {
  TAutoResponderRule rule;
  rule.DefaultToAccount = 2;  // an own account without a server
  rule.Account.Clear();
  rule.Account.AccountType = kPopAccount;
  rule.MessageFile = GetResponderFolder(true) + "r.qvt";
  TdlgAutoResponderEdit w(dm.get(), accounts, rule);
  w.show();
  MessageAnswers box;
  w.btnNextClick();
  EXPECT_EQ(w.Page(), TRuleWizardPage::Source);
  EXPECT_TRUE(box.texts.value(0).startsWith("You have specified a POP retrieval account, but have not specified"));
  // "Settings..." edits the rule's own account in the account wizard's auto-responder mode.
  WhenShown<TdlgRetrievalAccountEdit>([](TdlgRetrievalAccountEdit& a) {
    EXPECT_TRUE(a.lblSourceQuestion->text().contains("auto-responding rules"));
    a.rdbremPOP->setChecked(true);
    a.btnNextClick();
    a.POPSettings->SetSettings(MakePopSettings("pop.example.org", "rules", "pw", 3, 995));
    a.btnNextClick();
    a.btnFinishClick();
  });
  w.btnAccount->click();
  EXPECT_EQ(w.edtAccount->text(), "Pop Account on pop.example.org");
  EXPECT_EQ(w.Rule().Account.Pop.Host, "pop.example.org");
  w.btnNextClick();
  EXPECT_EQ(w.Page(), TRuleWizardPage::Rules) << "the own account is complete now";
  w.btnPreviousClick();
  w.cmbAccount->setCurrentIndex(0);
  EXPECT_FALSE(w.btnAccount->isEnabled());
  w.rdbWebFormEmail->setChecked(true);
  EXPECT_TRUE(w.cmbWebFormFormat->isVisibleTo(&w));
  EXPECT_FALSE(w.chkAddUserToGroup->isEnabled());
  w.btnNextClick();
  w.btnNextClick();
  EXPECT_EQ(box.texts.value(1), "You have not specified the rules for when this auto-responder should be processed.");
  w.chkBodyText->setChecked(true);
  w.edtBodyText->setText("order");
  w.btnNextClick();
  ASSERT_EQ(w.Page(), TRuleWizardPage::Other);
  EXPECT_EQ(w.edtRuleName->text(), "Messages containing text, \"order\"");
  w.btnFinishClick();
  EXPECT_EQ(box.texts.value(2), "You have not created a message to send for this rule.");
  EXPECT_EQ(edited, QStringList{rule.MessageFile}) << "the editor opens on the missing message";
  w.edtRuleName->clear();
  w.btnFinishClick();
  EXPECT_EQ(box.texts.value(3), "You have not specified a name for this rule.");
  EXPECT_TRUE(w.isVisible());
}

TEST_F(ResponderDialogs, DeleteAndRenameReachTheFileAtOnce) {
  WriteText(rules, "[Task_1]\nDisplayName=One\nActive=True\n[Task_2]\nDisplayName=Two\nActive=True\n");
  TdlgTaskListEdit list(TTaskListKind::ResponderRules, rules, "", "", "", "");
  list.show();
  SetupScreenshot(list, "TdlgTaskListEdit");
  WhenShown<QInputDialog>([](QInputDialog& d) {
    d.setTextValue("First");
    d.accept();
  });
  list.lvTasks->setCurrentRow(0);
  list.RenameSelected();
  EXPECT_EQ(TMemIniFile(rules).ReadString("Task_1", "DisplayName", ""), "First");
  MessageAnswers box;
  box.answers = {TMessageAnswer::Yes};
  list.lvTasks->setCurrentRow(1);
  list.btnDeleteClick();
  EXPECT_EQ(box.texts, QStringList{"Are you sure you want to delete the selected task?"});
  EXPECT_FALSE(TMemIniFile(rules).SectionExists("Task_2"));
  EXPECT_EQ(list.lvTasks->currentRow(), 0) << "the new last entry is selected";
  list.btnDeleteClick();  // the cautious No keeps it
  list.SetAllChecked(false);
  list.reject();
  EXPECT_EQ(TMemIniFile(rules).ReadString("Task_1", "Active", ""), "True") << "Cancel leaves the ticks unwritten";
}

TEST_F(ResponderDialogs, DelayedMessagesGoToEachTypedAddress) {
  const QString folder = GetResponderFolder(true);
  const QString message = folder + "Follow.qvt";
  WriteMessage(message, "Follow-up", "One more thing.", false);
  const QString skd = folder + "Rule.skd";
  WriteText(skd, ("[Rule_Delayed_1]\nActive=True\nDisplayName=Two weeks\nDelayHours=336\nResendDays=14\nMessageFile=" +
                  message + "\n")
                     .toUtf8());
  TdlgTaskListEdit list(TTaskListKind::DelayedResponder, skd, "list@example.net", "", "Delayed Message for Rule",
                        "Rule_Delayed");
  list.show();
  EXPECT_EQ(list.lnkRun->text().contains("Send to Addresses..."), true);
  WhenShown<TdlgStopConditions>([](TdlgStopConditions& d) {
    d.chkDelayedStopActivity->setChecked(true);
    d.spnDelayedStopActivity->setValue(30);
    d.btnOK->click();
  });
  list.btnStopConditions->click();
  const QString stopText = StopDeliveryConditionsToText(TStopDeliveryConditions{"", "", "", 30});
  EXPECT_EQ(list.lblStopConditions->text(), stopText);
  WhenShown<TdlgAskEmailList>([](TdlgAskEmailList& d) {
    d.SetLines({"ann@example.org", "", "bob@example.org"});
    d.accept();
    WhenShown<TdlgDelayedMessageSend>([](TdlgDelayedMessageSend& s) {
      EXPECT_EQ(s.spnDelay->value(), 2);
      EXPECT_EQ(s.cmbDelayType->currentText(), "week(s)");
      EXPECT_EQ(s.chkResend->text(), "Then resend every 2 weeks");
      EXPECT_TRUE(s.chkResend->isChecked());
      SetupScreenshot(s, "TdlgDelayedMessageSend");
      s.rdbSendNow->setChecked(true);
      s.btnOKClick();
    });
  });
  list.lvTasks->setCurrentRow(0);
  list.RunClick();
  TLORNEXTable& table = *dm->tblSendTasks;
  for (table.First(); !table.Eof(); table.Next())
    EXPECT_EQ(table.FieldByName("StopConditions")->AsString(), stopText) << "the list's stop conditions go with each task";
  const auto tasks = Tasks();
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0].Subject, "Follow-up");
  EXPECT_TRUE(tasks[0].To.contains("ann@example.org") || tasks[1].To.contains("ann@example.org"));
  QString name;
  TStopDeliveryConditions stops;
  TDateTime used = 0;
  bool delay = false;
  int profile = 0;
  ASSERT_TRUE(LoadDelayedMessageTaskSettings(skd, name, stops, false, used, delay, profile));
  EXPECT_EQ(name, "Delayed Message for Rule") << "running saves the list first";
}

TEST_F(ResponderDialogs, ARuleAnswersTypedAddressesButAWebFormRuleRefuses) {
  const QString message = GetResponderFolder(true) + "Answer.qvt";
  WriteMessage(message, "Our answer", "Here it is.", false);
  TAutoResponderRule rule;
  rule.Active = true;
  rule.DisplayName = "Prices";
  rule.RuleSubjectText = "prices";
  rule.MessageFile = message;
  ASSERT_TRUE(SaveAutoResponderRule(rules, "Task_1", rule));
  rule.DisplayName = "Form";
  rule.WebFormEmail = true;
  ASSERT_TRUE(SaveAutoResponderRule(rules, "Task_2", rule));
  TdlgTaskListEdit list(TTaskListKind::ResponderRules, rules, "", "", "", "");
  list.show();
  ASSERT_EQ(list.lvTasks->item(0)->text(), "Form");
  list.lvTasks->setCurrentRow(0);
  {
    MessageAnswers box;
    list.RunClick();
    EXPECT_EQ(box.texts, QStringList{"The selected automatic responder is only for web form messages.  You cannot add "
                                     "recipients to this task!"});
  }
  WhenShown<TdlgAskEmailList>([](TdlgAskEmailList& d) {
    d.SetLines({"ann@example.org", "bob@example.org"});
    d.accept();
  });
  list.lvTasks->setCurrentRow(1);
  list.RunClick();
  const auto tasks = Tasks();
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0].Subject, "Our answer");
  EXPECT_EQ(tasks[0].TaskName.startsWith("Automatic Response to "), true) << tasks[0].TaskName.toStdString();
}

TEST_F(ResponderDialogs, FolderTaskOptionsFollowTheirMessagesAndReachTheSettings) {
  {
    TMemIniFile settings(GetSettingsIniFilename());
    TAutomatedMessages automated;
    automated.SubAcknowledgement = true;
    WriteSettings(settings, automated);
    settings.UpdateFile();
  }
  const QString tasks = SettingsFolderPath("RetrievalTasks.ddt");
  WriteText(tasks, "[Task_1]\nDisplayName=Harvest\nActive=True\n");
  TdlgTaskListEdit list(TTaskListKind::FolderTasks, tasks, "", "", "", "");
  list.show();
  EXPECT_EQ(list.windowTitle(), "Automatic E-mail Address Retrieval Tasks");
  EXPECT_TRUE(list.chkSendAcknowledgements->isEnabled());
  EXPECT_FALSE(list.chkSendDoubleOptIn->isEnabled()) << "double opt-in is off";
  {
    // The folder task editor opens; cancelled, it adds nothing.
    WhenShown<TdlgFolderProcessingTaskEdit>([](TdlgFolderProcessingTaskEdit& w) { w.reject(); });
    list.btnAddClick(false);
    EXPECT_EQ(list.lvTasks->count(), 1);
  }
  list.chkSendAcknowledgements->setChecked(true);
  list.btnDeselectAll->click();
  list.btnOKClick();
  EXPECT_EQ(closed, QStringList{"0 0"}) << "no folder task is ticked";
  TMemIniFile settings(GetSettingsIniFilename());
  EXPECT_EQ(settings.ReadString("AutoProcessing", "RetrievalTasksSendAcknowledgement", ""), "True");
  EXPECT_EQ(TMemIniFile(tasks).ReadString("Task_1", "Active", ""), "False");
}

TEST_F(ResponderDialogs, TheSendDialogNeedsAnExistingMessage) {
  const QString skd = GetResponderFolder(true) + "R.skd";
  WriteText(skd, "[E_1]\nActive=True\nDelayHours=30\n");
  TdlgDelayedMessageSend s(skd, "E_1", GetResponderFolder(false), 1200);
  EXPECT_EQ(s.spnDelay->value(), 30);
  EXPECT_EQ(s.cmbDelayType->currentText(), "hour(s)");
  EXPECT_FALSE(s.chkResend->isEnabled());
  EXPECT_EQ(s.chkResend->text(), "Then resend every 1 week");
  EXPECT_TRUE(s.edtMessageFile->text().startsWith(GetResponderFolder(false)));
  MessageAnswers box;
  s.btnOKClick();
  EXPECT_EQ(box.texts, QStringList{"Your message could not be found."});
  EXPECT_NE(s.result(), QDialog::Accepted);
  EXPECT_EQ(s.SendAt(100.0), 100.0 + 30 / 24.0);
}

}  // namespace
}  // namespace qvt::test
