#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <csignal>

#include "foundation/ServiceRegistry.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainProgram.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "memberdb/dmML.h"
#include "messages/editor/HtmlEditor.h"
#include "messages/editor/testsupport/TextEditHtmlEditor.h"
#include "sending/SendingProfiles.h"
#include "tasks/SendRecipientsDialogs.h"
#include "tasks/sendmessage/dlgSendMessage.h"

namespace {

// The program as a user starts it; "New Email" over its open database.
class SendMessageProgramTest : public MainWindowTest {
protected:
  int RunUntilShown(const std::function<void(Tfrmmain& Window)>& Work) {
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      Tfrmmain* window = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmmain" && w->isVisible()) window = qobject_cast<Tfrmmain*>(w);
      if (!window || done) return;
      done = true;
      Work(*window);
      raise(SIGTERM);
    });
    poll.start(50);
    const int result = RunProgram();
    EXPECT_TRUE(done) << "the window never showed";
    return result;
  }
};

TEST_F(SendMessageProgramTest, NewEmailOpensTheMessageWindowWithItsRecipientsDialog) {
  bool installed = false, opened = false, withRecipients = false;
  QString caption;
  const int result = RunUntilShown([&](Tfrmmain& Window) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Name == "SetSendMessageWindowHook") installed = h.Installed;
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    TSendingProfile p;
    p.Clear();
    p.SendingMethod = 8;
    p.SenderAddress = TSmtpAddress{"The Club", "club@example.com"};
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(p));
    SendingProfiles().AdminProfileID = p.ID;
    SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&] {
      auto* w = qobject_cast<TdlgSendMessage*>(QApplication::activeModalWidget());
      if (!w || !w->isVisible()) return;
      close.stop();
      opened = true;
      caption = w->windowTitle();
      withRecipients = dlgSendRecipients() != nullptr;
      w->reject();
    });
    close.start(20);
    QAction* act = Window.ActionList().Action("actNewEmail");
    ASSERT_NE(act, nullptr);
    ASSERT_TRUE(act->isEnabled());
    act->trigger();
    close.stop();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(withRecipients);
  EXPECT_EQ(caption, "Untitled - Message");
  EXPECT_EQ(dlgSendRecipients(), nullptr);  // freed after the window
}

}  // namespace
