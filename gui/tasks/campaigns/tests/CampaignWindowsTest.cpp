#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#include "testsupport/DialogTestSupport.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "gui/messages/delayed/dlgDelayedMessageEdit.h"
#include "gui/tasks/campaigns/dlgNewCampaign.h"
#include "gui/tasks/campaigns/dlgSelectCampaign.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryFieldValues.h"
#include "messages/DelayedMessageTask.h"
#include "messages/DelayedMessages.h"
#include "messages/MessageFile.h"
#include "messages/automated/AckTemplateFiles.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/EditorSettingsFile.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "sending/SendingProfiles.h"
#include "tasks/delivery/tests/BatchFixture.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "tasks/SendRecipientsHost.h"
#include "tasks/campaigns/CampaignFiles.h"
#include "gui/tasks/campaigns/tests/CampaignFixture.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "gui/tasks/sendmessage/tests/GroupViewHost.h"

namespace qvt::test {
namespace {

// Runs Work once on the first modal window of type T that shows.
template <typename T>
void OnModal(QObject* Context, std::function<void(T&)> Work) {
  auto* timer = new QTimer(Context);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Work] {
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      Work(*d);
    }
  });
  timer->start(20);
}

// The message editor on its QTextEdit control and the recipients dialog
// over the group, as the campaign command prepares them.
class CampaignWindowTest : public CampaignTest {
protected:
  void SetUp() override {
    CampaignTest::SetUp();
    answers.emplace();
    editorSettings = std::make_unique<TEditorSettingsFile>(Folder() + "/Editor.ini");
    SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
    TfraEditor::IgnoreModifiesMs = 0;
    AddProfile(4, true);
    settings.Sending.DontShowToAddressWarning = true;
  }
  void TearDown() override {
    window.reset();
    SetHtmlEditorFactoryHook({});
    TfraEditor::IgnoreModifiesMs = 2700;
    editorSettings.reset();
    answers.reset();
    CampaignTest::TearDown();
  }
  TdlgNewCampaign& Open() {
    host.SetGroupSelection("Club", false);
    CreateSendRecipientsDialogs(nullptr, 1, [this] {
      if (window) window->UpdateRecipientStatus(-1);
    });
    window = std::make_unique<TdlgNewCampaign>(*dm, settings);
    window->show();
    QApplication::processEvents();
    return *window;
  }
  // "Add Message...": the follow-up window gets Hours, its message is
  // written with Subject and OK is clicked.
  void AddMessage(int Hours, const QString& Subject) {
    OnModal<TdlgDelayedMessageEdit>(window.get(), [Hours, Subject](TdlgDelayedMessageEdit& d) {
      d.SetDelayHours(Hours);
      EXPECT_TRUE(SaveMessageToFileSimple(d.edtMessageFile->text(), Subject, Subject + " body", Subject + " body",
                                          false, nullptr));
      QTest::mouseClick(d.btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(window->btnAdd, Qt::LeftButton);
  }
  QStringList Entries() {
    QStringList texts;
    for (int i = 0; i < window->cbxTasks->count(); ++i) texts << window->cbxTasks->item(i)->text();
    return texts;
  }
  QStringList TaskNames() {
    QStringList names;
    TLORNEXTable& t = *dm->tblSendTasks;
    t.Refresh();
    for (t.First(); !t.Eof(); t.Next()) names << t.FieldByName("TaskName")->AsString();
    return names;
  }
  QStringList CampaignFolderFiles() {
    return QDir(GetCampaignsFolder(true)).entryList(QDir::Files, QDir::Name);
  }

  TCampaignWindowSettings settings;
  std::unique_ptr<TEditorSettingsFile> editorSettings;
  std::optional<MessageAnswers> answers;
  std::unique_ptr<TdlgNewCampaign> window;
};

TEST_F(CampaignWindowTest, TheFollowUpWindowShowsDelaysInTheirLargestUnit) {
  TdlgDelayedMessageEdit d;
  struct Case {
    int hours, unit, count;
  } delays[] = {{720, duMonths, 1}, {336, duWeeks, 2}, {25, duHours, 25}, {8760, duYears, 1}};
  for (const Case& c : delays) {
    d.SetDelayHours(c.hours);
    EXPECT_EQ(d.cmbDelayType->currentIndex(), c.unit) << c.hours;
    EXPECT_EQ(d.spnDelay->value(), c.count) << c.hours;
    EXPECT_EQ(d.GetDelayHours(), c.hours);
  }
  d.SetResendDays(60);
  EXPECT_TRUE(d.chkResend->isChecked());
  EXPECT_EQ(d.cmbResendIntervalType->currentText(), "month(s)");
  EXPECT_EQ(d.spnResendInterval->value(), 2);
  EXPECT_EQ(d.GetResendDays(), 60);
  d.SetResendDays(0);
  EXPECT_FALSE(d.chkResend->isChecked());
  EXPECT_FALSE(d.spnResendInterval->isEnabled());
  EXPECT_EQ(d.cmbResendIntervalType->currentText(), "month(s)");
  EXPECT_EQ(d.GetResendDays(), 0);
  // Outside campaigns a follow-up waits at least one hour and shows no date.
  d.spnDelay->setValue(0);
  EXPECT_EQ(d.spnDelay->value(), 1);
  EXPECT_TRUE(d.lblSendDate->isHidden());
}

TEST_F(CampaignWindowTest, OkWithoutAMessageKeepsTheFollowUpWindowAndOpensTheEditor) {
  const QString task = GetCampaignsFolder(true) + "/Campaign_1.xcamp";
  QString editorCaption;
  bool stillOpen = false;
  OnModal<TdlgDelayedMessageEdit>(nullptr, [&](TdlgDelayedMessageEdit& d) {
    EXPECT_EQ(d.windowTitle(), "Create Delayed Campaign Message");
    EXPECT_EQ(d.spnDelay->minimum(), 0);
    d.spnDelay->setValue(0);
    EXPECT_EQ(d.lblSendDate->text(), "Immediately");
    d.SetDelayHours(24);
    EXPECT_FALSE(d.lblSendDate->isHidden());
    EXPECT_EQ(d.lblSendDate->text(), "Approx. " + DateTimeToFriendlyText(true, false, Now() + 1));
    SaveScreenshot(d, "CreateDelayedMessage.png");
    // The editor opens on the missing message; closing it unsaved leaves the window open.
    QTimer::singleShot(0, &d, [&] {
      OnModal<QDialog>(&d, [&](QDialog& Editor) {
        if (&Editor == &d) return;
        if (auto* caption = Editor.findChild<QLabel*>("lblRibbonCaption")) editorCaption = caption->text();
        Editor.reject();
        QTimer::singleShot(50, &d, [&] {
          stillOpen = d.isVisible();
          d.reject();
        });
      });
    });
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  EXPECT_FALSE(PromptToEditDelayedMessage(nullptr, "Campaign Message", false, QString(), true, "Task_1", "Campaigns",
                                          task));
  EXPECT_TRUE(answers->texts.contains("You have not created a message to send."))
      << answers->texts.join("|").toStdString();
  EXPECT_EQ(editorCaption, "Edit Delayed Campaign Message");
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(QFileInfo::exists(task));  // Cancel writes nothing
}

TEST_F(CampaignWindowTest, StartSendingQueuesTheCheckedMessagesInListOrder) {
  TdlgNewCampaign& w = Open();
  EXPECT_EQ(w.lblRecipients->text(), "30 Total Recipients,  1 Recip. per E-mail,  30 E-mails");
  w.edtName->setText("Spring");
  AddMessage(168, "Week later");
  AddMessage(0, "Welcome");
  AddMessage(24, "Next day");
  AddMessage(48, "Inactive one");
  ASSERT_EQ(Entries(), QStringList({"Immediately send: Welcome", "After 1 day send: Next day",
                                    "After 2 days send: Inactive one", "After 1 week send: Week later"}))
      << answers->texts.join("|").toStdString();
  EXPECT_FALSE(w.Saved());
  w.cbxTasks->item(2)->setCheckState(Qt::Unchecked);
  w.cbxTasks->item(2)->setCheckState(Qt::Checked);
  w.cbxTasks->item(2)->setCheckState(Qt::Unchecked);
  SaveScreenshot(w, "NewCampaign.png");
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  ASSERT_EQ(w.Outcome(), 1) << answers->texts.join("|").toStdString();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(TaskNames(), QStringList({"Spring 1", "Spring 2", "Spring 4"}));
  // The campaign stays for Reload Recent with its Active flags.
  const QString file = w.CampaignFile();
  window.reset();
  TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Global_Settings", "Name", ""), "Spring");
  int hours = 0, resend = 0;
  QString message;
  EXPECT_FALSE(LoadDelayedMessageTask(file, "Task_4", hours, false, message, resend));
  EXPECT_TRUE(QFileInfo::exists(message));
  EXPECT_TRUE(LoadDelayedMessageTask(file, "Task_1", hours, false, message, resend));
  EXPECT_EQ(hours, 168);
}

TEST_F(CampaignWindowTest, AFirstInactiveMessageDoesNotStopALaterOne) {
  TdlgNewCampaign& w = Open();
  AddMessage(0, "First");
  AddMessage(24, "Second");
  w.cbxTasks->item(0)->setCheckState(Qt::Unchecked);
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  ASSERT_EQ(w.Outcome(), 1) << answers->texts.join("|").toStdString();
  EXPECT_EQ(TaskNames(), QStringList({w.edtName->text() + " 2"}));
}

TEST_F(CampaignWindowTest, TheDeferredOptionQueuesCreateFromTasks) {
  TdlgNewCampaign& w = Open();
  ASSERT_TRUE(w.chkBuildRecipListWhenSend->isEnabled());
  w.chkBuildRecipListWhenSend->setChecked(true);
  AddMessage(0, "First");
  AddMessage(24, "Second");
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  ASSERT_EQ(w.Outcome(), 2) << answers->texts.join("|").toStdString();
  TLORNEXTable& t = *dm->tblSendTasks;
  t.Refresh();
  ASSERT_EQ(t.RecordCount(), 2);
  for (t.First(); !t.Eof(); t.Next())
    EXPECT_TRUE(IsCreateFromRecipients(t.FieldByName("SendTableFile")->AsString()));
}

TEST_F(CampaignWindowTest, CancellingANewCampaignLeavesNoFilesAndSaveOnlyKeepsThem) {
  {
    TdlgNewCampaign& w = Open();
    AddMessage(0, "Gone");
    ASSERT_EQ(CampaignFolderFiles().size(), 2u);  // the campaign and its message
    answers->answers = {TMessageAnswer::No};       // "Do you want to save changes?"
    QTest::mouseClick(w.btnCancel, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(w.Outcome(), 0);
    EXPECT_TRUE(answers->texts.contains("Do you want to save changes?"));
    EXPECT_TRUE(CampaignFolderFiles().isEmpty()) << CampaignFolderFiles().join(",").toStdString();
  }
  window.reset();
  FreeSendRecipientsDialogs();
  TdlgNewCampaign& w = Open();
  w.edtName->setText("Kept");
  AddMessage(0, "Kept message");
  QTest::mouseClick(w.btnSave, Qt::LeftButton);
  EXPECT_EQ(w.result(), QDialog::Rejected);
  EXPECT_EQ(w.Outcome(), 0);
  const QString file = w.CampaignFile();
  window.reset();
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(CampaignFolderFiles().size(), 2u);
  EXPECT_EQ(TaskNames(), QStringList());
}

TEST_F(CampaignWindowTest, ACampaignReloadsWithItsSettingsAndRecentCampaignsRemovesItsOwnFiles) {
  const int second = AddProfile(4, false);
  QString file;
  {
    TdlgNewCampaign& w = Open();
    w.edtName->setText("Round|trip");
    AddMessage(0, "One");
    AddMessage(24, "Two");
    w.cbxTasks->item(1)->setCheckState(Qt::Unchecked);
    w.chkBuildRecipListWhenSend->setChecked(true);
    w.cmbSendProfile->setCurrentIndex(w.cmbSendProfile->findText("Profile 4", Qt::MatchStartsWith) + 1);
    ASSERT_EQ(w.CurrentProfileID(), second);
    ASSERT_TRUE(w.SaveCampaign());
    file = w.CampaignFile();
  }
  window.reset();
  FreeSendRecipientsDialogs();
  // A message file named outside the campaign's folder stays where it is.
  const QString outside = Folder() + "/outside.qvt";
  ASSERT_TRUE(SaveMessageToFileSimple(outside, "Outside", "b", "b", false, nullptr));
  ASSERT_TRUE(SaveDelayedMessageTask(file, "Task_3", outside, 48, 0));
  {
    TMemIniFile ini(file);
    ini.WriteString("Task_3", "Active", "True");
    ini.UpdateFile();
  }
  TdlgNewCampaign& w = Open();
  const QString pending = w.PendingNewFile();
  OnModal<TdlgSelectCampaign>(&w, [](TdlgSelectCampaign& d) {
    ASSERT_EQ(d.lstCampaigns->count(), 1);
    EXPECT_TRUE(d.lstCampaigns->item(0)->text().startsWith("Round!trip ("));
    SaveScreenshot(d, "RecentCampaigns.png");
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  QTest::mouseClick(w.btnReuse, Qt::LeftButton);
  EXPECT_EQ(w.CampaignFile(), file);
  EXPECT_EQ(w.edtName->text(), "Round!trip");
  EXPECT_TRUE(w.chkBuildRecipListWhenSend->isChecked());
  EXPECT_EQ(w.CurrentProfileID(), second);
  ASSERT_EQ(w.cbxTasks->count(), 3);
  EXPECT_EQ(w.cbxTasks->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(w.cbxTasks->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(w.cbxTasks->item(2)->checkState(), Qt::Unchecked);  // outside its folder
  EXPECT_TRUE(answers->texts.contains("The message file " + outside + " is outside the campaign's folder"))
      << answers->texts.join("|").toStdString();
  EXPECT_TRUE(w.Saved());
  EXPECT_FALSE(QFileInfo::exists(pending));
  window.reset();

  answers->answers = {TMessageAnswer::Yes};
  TdlgSelectCampaign d(GetCampaignsFolder(true));
  d.show();
  ASSERT_EQ(d.lstCampaigns->count(), 1);
  QTest::keyClick(d.lstCampaigns, Qt::Key_Delete);
  EXPECT_TRUE(answers->texts.contains("Are you sure you want to delete the campaign, \"Round!trip\"?"));
  EXPECT_EQ(d.lstCampaigns->count(), 0);
  EXPECT_FALSE(d.btnOK->isEnabled());
  EXPECT_TRUE(CampaignFolderFiles().isEmpty()) << CampaignFolderFiles().join(",").toStdString();
  EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(CampaignWindowTest, RecipientsPerMessageFollowTheProfileAndTheTotal) {
  // 30 recipients reach AutoIndividualizeMaxRecipientCount 30: one each.
  settings.Sending.AutoIndividualizeMaxRecipientCount = 30;
  TdlgNewCampaign& w = Open();
  EXPECT_EQ(w.GetRecipientsPerMessage(), 1);
  window.reset();
  FreeSendRecipientsDialogs();
  settings.Sending.AutoIndividualizeMaxRecipientCount = 0;
  settings.Sending.MessageRecipientCount = 20;
  TdlgNewCampaign& many = Open();
  EXPECT_EQ(many.GetRecipientsPerMessage(), 20);
  EXPECT_TRUE(many.edtTo->isEnabled());  // hidden recipients: the To box is the user's
  window.reset();
  FreeSendRecipientsDialogs();
  // The SES query method caps a message's recipients.
  settings.Sending.AmazonSmtpMaxRecipPerMessage = 15;
  AddProfile(6, true);
  EXPECT_EQ(Open().GetRecipientsPerMessage(), 15);
  window.reset();
  FreeSendRecipientsDialogs();
  // The internal server sends one each whatever the setting says; its question is asked at showing.
  AddProfile(5, true);
  answers->answers = {TMessageAnswer::No};
  TdlgNewCampaign& internal = Open();
  EXPECT_EQ(internal.GetRecipientsPerMessage(), 1);
  EXPECT_FALSE(internal.edtTo->isEnabled());
  EXPECT_TRUE(answers->texts.contains(
      "Using the QVT SMTP Server requires the server to send out messages individually (i.e. one e-mail per "
      "recipient). Do you want to permanently change your send option to single recipients?"));
}

TEST_F(CampaignWindowTest, CloneCopiesTheMessageAndF2RenamesTheEntry) {
  TdlgNewCampaign& w = Open();
  AddMessage(336, "Original");
  ASSERT_EQ(w.cbxTasks->count(), 1);
  QString original, copy;
  int shownHours = -1;
  OnModal<TdlgDelayedMessageEdit>(&w, [&](TdlgDelayedMessageEdit& d) {
    shownHours = d.GetDelayHours();
    copy = d.edtMessageFile->text();
    d.SetDelayHours(720);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  QTest::mouseClick(w.btnClone, Qt::LeftButton);
  EXPECT_EQ(shownHours, 336);
  ASSERT_EQ(Entries(), QStringList({"After 2 weeks send: Original", "After 1 month send: Original"}));
  int hours = 0, resend = 0;
  LoadDelayedMessageTask(w.CampaignFile(), "Task_1", hours, false, original, resend);
  EXPECT_NE(copy, original);
  EXPECT_EQ(GetMessageFileSubject(copy), "Original");
  EXPECT_EQ(w.cbxTasks->item(1)->checkState(), Qt::Checked);

  OnModal<QInputDialog>(&w, [](QInputDialog& d) {
    d.setTextValue("Monthly reminder");
    d.accept();
  });
  w.cbxTasks->setCurrentRow(1);
  QApplication::setActiveWindow(&w);
  w.cbxTasks->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&w] { return w.cbxTasks->hasFocus(); }, 2000));
  QTest::keyClick(w.cbxTasks, Qt::Key_F2);
  EXPECT_EQ(w.cbxTasks->item(1)->text(), "Monthly reminder");
  TMemIniFile ini(w.CampaignFile());
  EXPECT_EQ(ini.ReadString("Task_2", "DisplayName", ""), "Monthly reminder");
}

TEST_F(CampaignWindowTest, TheValidationMessagesKeepTheWindowOpen) {
  TdlgNewCampaign& w = Open();
  w.edtName->setText(" ");
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  w.edtName->setText("Spring");
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  AddMessage(0, "One");
  w.cbxTasks->item(0)->setCheckState(Qt::Unchecked);
  QTest::mouseClick(w.btnSend, Qt::LeftButton);
  EXPECT_EQ(answers->texts, QStringList({"You have not specified a name for your campaign.",
                                         "You have not created any messages to send.",
                                         "You have not enabled delivery of any of your messages."}));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.Outcome(), 0);
}

}  // namespace
}  // namespace qvt::test
