#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "foundation/UserMessages.h"
#include "gui/messages/delayed/dlgDelayedMessageEdit.h"
#include "gui/tasks/campaigns/dlgNewCampaign.h"
#include "gui/tasks/campaigns/dlgSelectCampaign.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/AutomatedMessageEditorServices.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "messages/DelayedMessageTask.h"
#include "gui/messages/ackeditor/AckEditorHooks.h"
#include "messages/DelayedMessages.h"
#include "messages/MessageFile.h"
#include "messages/automated/AckTemplateFiles.h"
#include "sending/SendingProfiles.h"
#include "testsupport/ModalDialogs.h"

using namespace qvt::test;

namespace {

using CampaignProgramTest = MainWindowTest;

TEST_F(CampaignProgramTest, TheRibbonCommandOpensNewCampaignAndACampaignFileOpensLoaded) {
  ReturningUser("[Settings]\nEmailSoftware=5\n");
  bool ribbonButton = false, campaignProfile = false, campaignPreview = false, afterClose = true;
  QString previewDescription;
  QString caption, loadedName;
  int recent = -1, loadedMessages = -1;
  QStringList boxes;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxes << Text;
      return TMessageAnswer::No;
    });
    TSendingProfile profile;
    profile.Clear(TSmtpAddress{"Club", "club@example.net"});
    profile.SendingMethod = 4;
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(profile));
    SendingProfiles().AdminProfileID = profile.ID;
    // A campaign saved before, with one message of its own.
    const QString file = QDir(GetCampaignsFolder(true)).filePath("Spring.xcamp");
    const QString message = QDir(GetCampaignsFolder(true)).filePath("Task_1.qvt");
    ASSERT_TRUE(SaveMessageToFileSimple(message, "Hello", "Body", "Body", false, nullptr));
    ASSERT_TRUE(SaveDelayedMessageTaskSettings(file, "Spring", {}, false, 0));
    ASSERT_TRUE(SaveDelayedMessageTask(file, "Task_1", message, 0, 0));

    QAction* action = Window.ActionList().Action("actNewCampaign");
    ASSERT_TRUE(action);
    QToolButton* button = nullptr;
    for (QToolButton* b : Window.Ribbon().Toolbar()->findChildren<QToolButton*>())
      if (b->defaultAction() == action) button = b;
    ASSERT_TRUE(button);
    ribbonButton = button->isEnabled();
    OnModal<TdlgNewCampaign>([&](TdlgNewCampaign& d) {
      caption = d.windowTitle();
      // The automated-message editor previews with the open campaign's profile and recipients.
      QString id, sender;
      bool isDefault = false;
      campaignProfile = AckCampaignProfile(id, sender, isDefault) && id == QString::number(profile.ID) && isDefault;
      bool previewResult = false;
      campaignPreview = RunAckCampaignPreview(
          [&](const TAckPreviewSource& Source) {
            previewDescription = Source.Description;
            return Source.Recipients != nullptr;
          },
          previewResult) && previewResult;
      OnModal<TdlgSelectCampaign>([&](TdlgSelectCampaign& s) {
        recent = s.lstCampaigns->count();
        s.reject();
      });
      d.btnReuse->click();
      d.btnCancel->click();
    });
    button->click();

    OnModal<TdlgNewCampaign>([&](TdlgNewCampaign& d) {
      loadedName = d.edtName->text();
      loadedMessages = d.cbxTasks->count();
      d.btnCancel->click();
    });
    Window.ProcessParams(file, "", "");
    EXPECT_TRUE(QFileInfo::exists(file));  // reviewed, not sent, not removed
    QString id, sender;
    bool isDefault = false;
    afterClose = AckCampaignProfile(id, sender, isDefault);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(ribbonButton);
  EXPECT_EQ(caption, "New Campaign") << boxes.join("|").toStdString();
  EXPECT_EQ(recent, 1);
  EXPECT_EQ(loadedName, "Spring") << boxes.join("|").toStdString();
  EXPECT_EQ(loadedMessages, 1);
  EXPECT_TRUE(campaignProfile);
  EXPECT_TRUE(campaignPreview);
  EXPECT_FALSE(previewDescription.isEmpty());
  EXPECT_FALSE(afterClose);  // no campaign window open
}

}  // namespace

namespace {

TEST_F(CampaignProgramTest, TheDelayedListsEditTheirEntriesInTheFollowUpWindow) {
  ReturningUser();
  const QString task = Path(Settings("GroupMessages/Club_Delayed.skd"));
  QString caption, messageFile;
  OnModal<TdlgDelayedMessageEdit>([&](TdlgDelayedMessageEdit& d) {
    caption = d.windowTitle();
    messageFile = d.edtMessageFile->text();
    ASSERT_TRUE(SaveMessageToFileSimple(messageFile, "Welcome again", "Body", "Body", false, nullptr));
    d.SetDelayHours(48);
    d.btnOK->click();
  });
  EXPECT_TRUE(EditDelayedListEntry(nullptr, 2, task, "Club_Delayed_1", QString(), true));
  EXPECT_EQ(caption, "Create Delayed Welcome Message");
  EXPECT_EQ(QFileInfo(messageFile).absolutePath(), QFileInfo(Path(Settings("GroupMessages/x"))).absolutePath());
  int hours = 0, resend = 0;
  QString file;
  LoadDelayedMessageTask(task, "Club_Delayed_1", hours, false, file, resend);
  EXPECT_EQ(file, messageFile);
  EXPECT_EQ(hours, 48);
}

}  // namespace
