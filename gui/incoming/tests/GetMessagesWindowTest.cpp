#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/tests/MessageRecorder.h"
#include "incoming/retrieval/RetrievalDisplay.h"
#include "gui/incoming/dlgGetMessages.h"
#include "incoming/retrieval/tests/RetrievalTestSupport.h"

using namespace qvt::test;

namespace {

class GetMessagesWindowTest : public RetrievalTest {
protected:
  QString Text(TdlgGetMessages& W, const char* Name) {
    QLabel* label = W.findChild<QLabel*>(Name);
    EXPECT_NE(label, nullptr) << Name;
    return label ? label->text() : QString();
  }
  bool Shown(TdlgGetMessages& W, const char* Name) {
    QLabel* label = W.findChild<QLabel*>(Name);
    return label && !label->isHidden();
  }
  // Shows the window and waits until the run closed it.
  void RunWindow(TdlgGetMessages& W) {
    W.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !W.isVisible(); }, 30000));
  }
};

}  // namespace

TEST_F(GetMessagesWindowTest, ARunShowsItsCountersAndRecordsTheUnknownMessage) {
  request.Account.UnknownMessageAction = 1;
  request.Account.Name = "Support box";
  Add(1, MailText("process one"));
  Add(2, MailText("unknown two", "Who reads this?\r\n", "Carl <carl@example.org>"));
  Add(3, MailText("process three"));
  run = std::make_unique<TRetrievalRun>(request, retrieval.settings, options);
  run->Pop().SetProcessedMessagesFile(IncludeTrailingSlash(Folder()) + "processed.txt");
  TdlgGetMessages window(*run);
  EXPECT_EQ(window.objectName(), "TdlgGetMessages");
  ASSERT_NE(window.findChild<QTimer*>("tmrStart"), nullptr);
  ASSERT_NE(window.findChild<QTimer*>("tmrCancel"), nullptr);
  ASSERT_NE(window.findChild<QPushButton*>("btnCancelProgress"), nullptr);
  EXPECT_EQ(window.windowTitle(), "Accessing Messages...");
  EXPECT_EQ(Text(window, "lblHeading"), "Checking Messages");
  EXPECT_EQ(Text(window, "lblCaption1"), "Subscribes:");
  EXPECT_EQ(Text(window, "lblCaption4"), "Movement:");
  bool saved = false;
  classify = [&](TMessageState& S) {
    if (!saved) saved = window.grab().save(QStringLiteral(QVT_BUILD_DIR "/TdlgGetMessages.png"), "PNG");
    return S.Subject.startsWith("process");
  };
  RunWindow(window);
  EXPECT_TRUE(saved);
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(Text(window, "lblHeading"), "Checking Messages - 100% Complete");
  EXPECT_EQ(window.windowTitle(), "100% Complete");
  EXPECT_EQ(window.findChild<QProgressBar*>("pbProgress")->value(), 100);
  EXPECT_EQ(run->Pipeline().ProcessedCount(), 2);
  EXPECT_EQ(run->Pipeline().UnprocessedCount(), 1);
  const QStringList rows = ErrorRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_TRUE(rows[0].startsWith("carl@example.org | -111 | unknown two | ")) << rows[0].toStdString();
  EXPECT_EQ(server->MessageCount(user), 0);
}

TEST_F(GetMessagesWindowTest, TheMemberMessagesLayoutCountsForwardedAndUnknown) {
  request.ProcessListMail = false;
  request.ProcessMemberMessages = true;
  request.Account.Name = "Members box";
  request.TaskCaption = "2 of 3";
  Add(1, MailText("hello all"));
  Add(2, MailText("hello again"));
  run = std::make_unique<TRetrievalRun>(request, retrieval.settings, options);
  run->Pop().SetProcessedMessagesFile(IncludeTrailingSlash(Folder()) + "processed.txt");
  TdlgGetMessages window(*run);
  EXPECT_EQ(Text(window, "lblHeading"), "Checking Member Messages (Task 2 of 3)");
  EXPECT_EQ(Text(window, "lblCaption1"), "Forwarded:");
  EXPECT_EQ(Text(window, "lblCaption2"), "Unknown:");
  EXPECT_EQ(Text(window, "lblCaption3"), "Account:");
  EXPECT_EQ(Text(window, "lblCount3"), "Members box");
  EXPECT_FALSE(Shown(window, "lblCaption4"));
  RunWindow(window);
  EXPECT_EQ(Text(window, "lblCount1"), "0");
  EXPECT_EQ(Text(window, "lblCount2"), "2");  // no forwarding to a group yet: both unknown
  EXPECT_EQ(server->MessageCount(user), 2);
}

TEST_F(GetMessagesWindowTest, CancelLetsTheCurrentMessageFinishThenStopsTheWalk) {
  for (int n = 1; n <= 4; ++n) Add(n, MailText(QStringLiteral("process %1").arg(n)));
  run = std::make_unique<TRetrievalRun>(request, retrieval.settings, options);
  run->Pop().SetProcessedMessagesFile(IncludeTrailingSlash(Folder()) + "processed.txt");
  TdlgGetMessages window(*run);
  classify = [&](TMessageState&) {
    QTest::mouseClick(window.findChild<QPushButton*>("btnCancelProgress"), Qt::LeftButton);
    EXPECT_EQ(Text(window, "lblHeading"), "Closing...");
    EXPECT_TRUE(window.findChild<QTimer*>("tmrCancel")->isActive());
    return true;
  };
  RunWindow(window);
  EXPECT_EQ(seen, QStringList({"process 1"}));
  EXPECT_EQ(server->MessageCount(user), 3);  // the first finished and was deleted
  EXPECT_FALSE(window.findChild<QTimer*>("tmrCancel")->isActive());
}

TEST_F(GetMessagesWindowTest, TheSlowCloseQuestionWaitsLongerOrClosesTheWindow) {
  for (const TMessageAnswer answer : {TMessageAnswer::Yes, TMessageAnswer::No}) {
    SCOPED_TRACE(int(answer));
    Add(1, MailText("process 1"));
    run = std::make_unique<TRetrievalRun>(request, retrieval.settings, options);
    run->Pop().SetProcessedMessagesFile(IncludeTrailingSlash(Folder()) + "processed.txt");
    TdlgGetMessages window(*run);
    QTimer* cancel = window.findChild<QTimer*>("tmrCancel");
    MessageRecorder boxes(answer);
    int interval = 0;
    classify = [&](TMessageState&) {
      QTest::mouseClick(window.findChild<QPushButton*>("btnCancelProgress"), Qt::LeftButton);
      cancel->start(1);  // the 20 seconds pass at once
      EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 5000));
      interval = cancel->interval();
      return true;
    };
    RunWindow(window);
    EXPECT_EQ(boxes.texts,
              QStringList({"This window is taking a long time to close safely. Do you want to continue waiting?"}));
    if (answer == TMessageAnswer::Yes) {
      EXPECT_EQ(interval, 60001);
      EXPECT_EQ(window.result(), QDialog::Accepted);
    } else {
      EXPECT_EQ(window.result(), QDialog::Rejected);
    }
    // Either way the message being processed finished.
    EXPECT_EQ(server->MessageCount(user), 0);
  }
}

TEST(RetrievalDisplayTexts, HeadingsAndCaptionsFollowTheSwitches) {
  TRetrievalRequest r;
  r.Account.Name = "Shared responder box";
  r.ProcessAutoResponders = true;
  TRetrievalDisplay d = TRetrievalDisplay::For(r);
  EXPECT_EQ(d.Heading, "Checking Auto-Responders");
  EXPECT_EQ(d.Captions, QStringList({"Responses:", "Unknown:", "Account:", ""}));
  EXPECT_EQ(d.AccountText, "Shared responder box");
  r.ResponderCaption = "Price list";
  EXPECT_EQ(TRetrievalDisplay::For(r).AccountText, "Responder: Price list");
  r.ProcessListMail = true;
  d = TRetrievalDisplay::For(r);
  EXPECT_EQ(d.Heading, "Checking Messages");
  EXPECT_TRUE(d.ListLayout);
  EXPECT_EQ(d.HeadingAt(40), "Checking Messages - 40% Complete");
  EXPECT_EQ(ConnectingText(kPopAccount), "Connecting to Mail Server...");
  EXPECT_EQ(ProgressPercent(1, 3), 33);
  EXPECT_EQ(ProgressPercent(1, 0), 0);
}
