#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "testsupport/DialogTestSupport.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RecordWrites.h"
#include "sending/batch/BatchProgressWindow.h"
#include "tasks/delivery/tests/BatchFixture.h"
#include "sending/mailsend/MailSendHooks.h"
#include "gui/tasks/SendProgressWindow.h"
#include "tasks/SendRunWindowServices.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskRun.h"
#include "tasks/SendTaskStart.h"
#include "gui/tasks/TaskWindowInstall.h"
#include "tasks/TaskInstall.h"
#include "gui/tasks/dlgSendError.h"
#include "gui/tasks/dlgSendProgress.h"
#include "gui/tasks/dlgSendSummary.h"
#include "tasks/tests/SendTaskRows.h"
#include "testsupport/mail/MailTestServers.h"

namespace qvt::test {
namespace {

// The windows of a run over a real database: the run services point at it,
// the program's task services are installed, and questions are answered
// from a list.
class SendRunWindowsTest : public BatchTest {
protected:
  void SetUp() override {
    BatchTest::SetUp();
    services.activeTask = 0;
    CloseSendListTable(*dm, 1, true);
    InstallTaskServices();
    InstallTaskWindowServices();
    SendRunWindowServices() = {};
    SendRunWindowServices().Database = [this] { return dm.get(); };
    SendRunWindowServices().AllowPause = [] { return true; };
    SendRunWindowServices().CommenceTimer = [this] { ++timersCommenced; };
    SendRunWindowServices().DisableSendProgress = [this] { return disableSendProgress; };
    SendRunWindowServices().SetDisableSendProgress = [this](int Value) { disableSendProgress = Value; };
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons buttons, QWidget*) {
      questions << text;
      if (!answers.empty()) {
        const TMessageAnswer a = answers.front();
        answers.pop_front();
        return a;
      }
      return CautiousAnswer(buttons);
    });
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TdlgSendSummary*>(w)) delete w;
    SetSendErrorWindowHook({});
    SetSendErrorWindowAppendHook({});
    SetSendingSummaryWindowHook({});
    SetBatchProgressWindowHook({});
    SetShowActiveTaskRecipientsHook({});
    SendRunWindowServices() = {};
    SetSendCancelFlag(scGoOn);
    BatchTest::TearDown();
  }
  int AddTask(const QStringList& Emails, const std::function<void(TLORNEXTable&)>& More = {}) {
    listPath = CreateOrLoadSendMailTable(*dm, 1, QString(), true);
    for (const QString& e : Emails) AddRecipient(e, 0);
    CloseSendListTable(*dm, 1, false);
    const int index = AppendSendTask(*dm, "Spring", 100, MakeTextXMessage("Spring news", "Hello all", "", false),
                                     listPath, int(Emails.size()));
    EditRecord(*dm->tblSendTasks, [&](TLORNEXTable& t) {
      t.FieldByName("IsSchedTask")->SetAsBoolean(true);
      if (More) More(t);
    });
    return index;
  }
  bool Run(int Index, const PythonSmtpServer& Server) {
    TSendTaskRun run(*dm, *mail, TaskBatchServices());
    const TSendingProfile profile = Profile(4, Server.Port());
    run.TaskProfile = [profile](TSendingProfile& P) { P = profile; };
    return run.SendBatchMessageTask(Index, true);
  }
  int Field(int Index, const char* Name) {
    EXPECT_TRUE(LocateSendTask(*dm, Index));
    return dm->tblSendTasks->FieldByName(Name)->AsInteger();
  }
  TdlgSendSummary* OpenSummary() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* s = qobject_cast<TdlgSendSummary*>(w); s && s->isVisible()) return s;
    return nullptr;
  }

  std::deque<TMessageAnswer> answers;
  QStringList questions;
  int disableSendProgress = 0;
  int timersCommenced = 0;
  QString listPath;
};

TEST_F(SendRunWindowsTest, PauseAndAbortAskOnceAndActOnlyThroughTheSendCancelFlag) {
  TdlgSendProgress p;
  EXPECT_EQ(p.lblTask->text(), "Preparing...");
  EXPECT_EQ(p.lblSuccessRate->text(), "Preparing...");
  EXPECT_FALSE(p.btnViewRecipients->isEnabled());  // nothing installed for it yet
  p.show();
  EXPECT_TRUE(p.btnPause->isEnabled());
  answers = {TMessageAnswer::No};
  QTest::mouseClick(p.btnPause, Qt::LeftButton);
  EXPECT_EQ(SendCancelFlag(), scGoOn);
  EXPECT_FALSE(p.IsPausedState());
  answers = {TMessageAnswer::Yes};
  QTest::mouseClick(p.btnPause, Qt::LeftButton);
  EXPECT_EQ(SendCancelFlag(), scPause);
  EXPECT_TRUE(p.IsPausedState());
  EXPECT_EQ(p.pbProgress->format(), "Paused");
  QTest::mouseClick(p.btnPause, Qt::LeftButton);  // already pending: nothing asked
  EXPECT_EQ(questions.size(), 2);
  EXPECT_TRUE(questions[0].startsWith("Are you sure you want to pause delivery of your messages?"));
  answers = {TMessageAnswer::Yes};
  QTest::mouseClick(p.btnCancel, Qt::LeftButton);
  EXPECT_EQ(SendCancelFlag(), scAbort);
  EXPECT_EQ(questions.last(), "Are you sure you want to cancel delivery of your messages?");
  // Without a task run Pause asks to cancel.
  SetSendCancelFlag(scGoOn);
  SendRunWindowServices().AllowPause = [] { return false; };
  TdlgSendProgress q;
  q.show();
  EXPECT_FALSE(q.btnPause->isEnabled());
  answers = {TMessageAnswer::Yes};
  q.RequestStop(scPause);
  EXPECT_EQ(SendCancelFlag(), scAbort);
}

TEST_F(SendRunWindowsTest, ThePinButtonFlipsTheLowBitOfDisableSendProgress) {
  const struct {
    int before;
    bool down;
    int after;
    bool visible;
  } cases[] = {{0, false, 1, false}, {2, false, 3, false}, {1, true, 0, true}, {3, true, 2, true}};
  for (const auto& c : cases) {
    disableSendProgress = c.before;
    TdlgSendProgress p;
    EXPECT_EQ(p.btnPin->isChecked(), (c.before & 1) == 0);
    p.show();
    QTest::mouseClick(p.btnPin, Qt::LeftButton);
    EXPECT_EQ(p.btnPin->isChecked(), c.down);
    EXPECT_EQ(disableSendProgress, c.after);
    EXPECT_EQ(p.isVisible(), c.visible);
  }
}

TEST_F(SendRunWindowsTest, TheErrorWindowContinuesAbortsAfterAskingAndReportsTheShowChoice) {
  {
    TdlgSendError e;
    e.SetErrorText("550 5.1.1 Recipient refused");
    e.show();
    EXPECT_EQ(e.windowTitle(), "Sending Error");
    EXPECT_EQ(e.lblHeading->text(), "Sending Error Encountered!");
    EXPECT_FALSE(e.btnViewRecipients->isVisible());
    answers = {TMessageAnswer::No};
    QTest::mouseClick(e.btnAbort, Qt::LeftButton);
    EXPECT_TRUE(e.isVisible());
    answers = {TMessageAnswer::Yes};
    QTest::mouseClick(e.btnAbort, Qt::LeftButton);
    EXPECT_EQ(e.result(), int(TdlgSendError::srAbort));
    EXPECT_EQ(questions, QStringList(2, "Are you sure you want to abort sending of your messages?"));
  }
  const struct {
    int choice;
    bool escape;
    TSendErrorChoice expected;
  } cases[] = {{0, false, TSendErrorChoice::Continue},
               {1, false, TSendErrorChoice::DontShowForTask},
               {2, true, TSendErrorChoice::NeverShow}};
  for (const auto& c : cases) {
    WhenShown<TdlgSendError>([&](TdlgSendError& e) {
      EXPECT_EQ(e.memError->toPlainText(), "first");
      EXPECT_TRUE(AppendToSendErrorWindow("second"));
      e.cmbShowErrors->setCurrentIndex(c.choice);
      if (c.escape)
        QTest::keyClick(&e, Qt::Key_Escape);
      else
        QTest::mouseClick(e.btnContinue, Qt::LeftButton);
    });
    TSendErrorChoice choice = TSendErrorChoice::Abort;
    ASSERT_TRUE(ShowSendErrorWindow("first", choice));
    EXPECT_EQ(choice, c.expected);
  }
  EXPECT_FALSE(AppendToSendErrorWindow("none open"));
}

TEST_F(SendRunWindowsTest, TheSummaryOfEachKindAndItsButtons) {
  const struct {
    int kind;
    QString caption, heading;
  } kinds[] = {{0, "Sending Summary - Success", "A Sending Task has Completed Successfully"},
               {1, "Sending Summary - Errors Encountered", "A Sending Task has Completed with Errors"},
               {2, "Sending Summary - Failed", "A Sending Task has Failed!"}};
  for (const auto& k : kinds) {
    TSendingSummaryWindow s;
    s.Kind = k.kind;
    s.Subject = "Spring news";
    s.TaskName = k.kind == 1 ? "Spring" : "spring NEWS";
    s.OfferReattempt = k.kind != 0;
    s.LogFileName = k.kind == 2 ? QString() : "/tmp/Mail_Sent.txt";
    ASSERT_TRUE(ShowSendingSummaryWindow(s));
    TdlgSendSummary* w = OpenSummary();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(w->windowTitle(), k.caption);
    EXPECT_EQ(w->lblHeading->text(), k.heading);
    EXPECT_EQ(w->lblTaskCaption->text(), k.kind == 1 ? "Task Name:" : "Task Subject:");
    EXPECT_EQ(w->lblTask->text(), k.kind == 1 ? "Spring" : "Spring news");
    EXPECT_EQ(w->btnYes->isVisible(), k.kind != 0);
    EXPECT_EQ(w->btnClose->text(), k.kind != 0 ? "No" : "Close");
    EXPECT_EQ(w->lnkLogFile->isVisible(), k.kind != 2);
    delete w;
  }
}

TEST_F(SendRunWindowsTest, YesReattemptsTheFailedRecipientsAndDeleteNeedsItsService) {
  const int index = AddTask({"a@example.net", "b@example.net"}, [](TLORNEXTable& t) {
    t.FieldByName("Status")->SetAsInteger(tsError);
    SetDateTimeField(t, "NextSend", kNextSendFinished);
    t.FieldByName("RecipientSent")->SetAsInteger(0);
  });
  TSendingSummaryWindow s;
  s.Kind = 2;
  s.TaskIndex = index;
  s.OfferReattempt = true;
  TdlgSendSummary* w = ShowSendingSummaryDialog(s);
  answers = {TMessageAnswer::Yes};
  QTest::mouseClick(w->btnDeleteTask, Qt::LeftButton);
  EXPECT_EQ(questions.value(0), "Are you sure you want to delete this sending tasks");
  EXPECT_EQ(questions.value(1), "Deleting sending tasks is not available.");
  EXPECT_TRUE(w->isVisible());
  QTest::mouseClick(w->btnYes, Qt::LeftButton);
  EXPECT_EQ(timersCommenced, 1);
  EXPECT_EQ(OpenSummary(), nullptr);
  EXPECT_EQ(Field(index, "Status"), tsActive);
  EXPECT_EQ(NextSendMark(DateTimeField(*dm->tblSendTasks, "NextSend")), kNextSendDueNow);
}

TEST_F(SendRunWindowsTest, ARealRunShowsItsProgressWaitsBetweenMessagesAndPausesOnYes) {
  PythonSmtpServer server({});
  settings.Delivery.StaggerDelay = 1;
  const int index = AddTask({"a@example.net", "b@example.net", "c@example.net", "d@example.net"});
  QString task, status;
  int pauses = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TdlgSendProgress* p = TSendProgressWindow::Current();
    if (!p || !p->isVisible() || p->lblStatus->text() == "Preparing..." || pauses > 0) return;
    task = p->lblTask->text();
    status = p->lblStatus->text();
    SaveScreenshot(*p, "send98-progress.png");
    answers = {TMessageAnswer::Yes};
    QTest::mouseClick(p->btnPause, Qt::LeftButton);
    QTest::mouseClick(p->btnPause, Qt::LeftButton);  // asks nothing more
    ++pauses;
  });
  poll.start(20);
  EXPECT_FALSE(Run(index, server));
  poll.stop();
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(questions.filter("pause delivery").size(), 1);
  EXPECT_FALSE(task.isEmpty());
  EXPECT_TRUE(status.startsWith("Sending e-mail to ")) << status.toStdString();
  EXPECT_EQ(Field(index, "Status"), tsPaused);
  EXPECT_LT(server.Messages().size(), 4);
  // Started again, the rest goes out with the stagger wait between messages.
  ASSERT_TRUE(StartSendingTask(*dm, index, false, false, false));
  EXPECT_TRUE(Run(index, server));
  EXPECT_EQ(server.Messages().size(), 4);
  EXPECT_EQ(Field(index, "Status"), tsCompleted);
  EXPECT_TRUE(LogHas("DelaySendingOfNextMessage: Stagger Delay: 1"));
}

TEST_F(SendRunWindowsTest, ARefusedRecipientOpensTheErrorWindowAndAbortEndsTheRun) {
  PythonSmtpServer server({});
  for (bool abort : {false, true}) {
    SCOPED_TRACE(abort);
    const int index = AddTask({"ok1@example.net", "reject1@example.net", "ok2@example.net"});
    int shown = 0;
    WhenShown<TdlgSendError>([&](TdlgSendError& e) {
      ++shown;
      EXPECT_TRUE(e.memError->toPlainText().contains("550")) << e.memError->toPlainText().toStdString();
      if (abort) {
        answers = {TMessageAnswer::Yes};
        QTest::mouseClick(e.btnAbort, Qt::LeftButton);
      } else {
        QTest::mouseClick(e.btnContinue, Qt::LeftButton);
      }
    });
    const qsizetype before = server.Messages().size();
    Run(index, server);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(server.Messages().size() - before, abort ? 1 : 2);
    EXPECT_EQ(Field(index, "RecipientSentFailure"), 1);
    if (abort) {
      EXPECT_NE(Field(index, "Status"), tsCompleted);
    }
  }
}

TEST_F(SendRunWindowsTest, TheSummaryOfARunWithAFailureOffersTheReattempt) {
  PythonSmtpServer server({});
  settings.Delivery.DisplaySendingSummary = 2;
  services.displaySummary = 2;
  settings.Delivery.NeverShowSendingErrors = true;
  const int index = AddTask({"ok1@example.net", "reject1@example.net"});
  Run(index, server);
  TdlgSendSummary* w = OpenSummary();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Sending Summary - Errors Encountered");
  EXPECT_EQ(w->Summary().TaskIndex, index);
  ASSERT_TRUE(w->btnYes->isVisible());
  QTest::mouseClick(w->btnYes, Qt::LeftButton);
  EXPECT_EQ(Field(index, "Status"), tsActive);
  EXPECT_EQ(NextSendMark(DateTimeField(*dm->tblSendTasks, "NextSend")), kNextSendDueNow);
  // The next run tries the failed recipient once more, not the delivered one.
  const qsizetype sessions = server.Sessions().size();
  Run(index, server);
  EXPECT_EQ(server.Sessions().size(), sessions + 1);
  EXPECT_EQ(server.Messages().size(), 1);
  EXPECT_EQ(Field(index, "RecipientSentSuccess"), 1);
}

}  // namespace
}  // namespace qvt::test
