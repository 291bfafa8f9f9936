#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

#include <limits>

#include "foundation/DateRoutines.h"
#include "foundation/tests/MessageRecorder.h"
#include "mainwindow/AutomationHooks.h"
#include "mainwindow/OutboxSummary.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/TimerRules.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskRecord.h"
#include "testsupport/FixedClock.h"

namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));

// The window over a database of its own with sending-task rows, at a fixed time.
class SchedulerTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ReturningUser();
    Start();
    ASSERT_TRUE(dm->DatabaseOpen());
    window->Settings().Records().MailCheck.SecondsToPauseAfterActivity = 0;
    window->ResetActivityPause();
  }
  void TearDown() override {
    SetSendBatchMessageTaskHook({});
    MainWindowTest::TearDown();
    QLocale::setDefault(QLocale::system());
  }
  TdmML& DB() { return *dm->MemberDatabase(); }
  // A task row; NextSend in days from now.
  int AddTask(int Type, int Status, double InDays, int Total = 0, int Sent = 0) {
    TLORNEXTable& t = *DB().tblSendTasks;
    t.SetFiltered(false);
    const QString name = QStringLiteral("Task %1").arg(t.RecordCount() + 1);
    AppendAndPost(t, [&] {
      t.FieldByName("TaskName")->SetAsString(name);
      t.FieldByName("MessageType")->SetAsInteger(Type);
      t.FieldByName("Status")->SetAsInteger(Status);
      SetDateTimeField(t, "NextSend", QDateTimeToDateTime(kNow) + InDays);
      t.FieldByName("RecipientTotal")->SetAsInteger(Total);
      t.FieldByName("RecipientSent")->SetAsInteger(Sent);
    });
    return t.FieldByName("Index")->AsInteger();
  }
  QTimer* Timer(const char* Name) { return window->findChild<QTimer*>(Name); }
  int Tag() { return Timer("tmrGetEntries")->property("Tag").toInt(); }

  qvt::test::ScopedFixedClock clock{kNow};
};

TEST_F(SchedulerTest, TheSendTimerIsArmedForTheNextDueTaskAndCapped) {
  struct Case {
    double inDays;
    bool active;
    int interval;
  };
  const Case cases[] = {{3, true, 259200000}, {30, true, std::numeric_limits<int>::max()}, {-0.01, true, 100}};
  for (const Case& c : cases) {
    DB().tblSendTasks->SetFiltered(false);
    while (DB().tblSendTasks->RecordCount() > 0) {
      DB().tblSendTasks->First();
      DB().tblSendTasks->Delete();
    }
    AddTask(0, 1, c.inDays);
    window->CommenceTimer(false, false);
    EXPECT_EQ(Timer("tmrSchedSend")->isActive(), c.active) << c.inDays;
    EXPECT_EQ(Timer("tmrSchedSend")->interval(), c.interval) << c.inDays;
  }
}

TEST_F(SchedulerTest, WithoutTasksTheSendTimerIsOffAndTheDailyRunArmsTheSharedTimer) {
  window->Settings().Records().MailCheck.AutoChecking = false;
  window->CommenceTimer(false, false);
  EXPECT_FALSE(Timer("tmrSchedSend")->isActive());
  EXPECT_EQ(Timer("tmrSchedSend")->interval(), 0);
  EXPECT_TRUE(Timer("tmrGetEntries")->isActive());
  EXPECT_EQ(Tag(), kMailTimerDailyRun);
}

TEST_F(SchedulerTest, ADailyRunDueSoonerThanTheCheckWinsTheSharedTimer) {
  TSettingsRecords& r = window->Settings().Records();
  r.MailCheck.AutoChecking = true;
  r.MailCheck.AutoCheckingFrequency = 10;
  r.MailCheck.AutomatedDailyProcessingTime = (12 * 60 * 60 + 20) / 86400.0;  // 12:00:20
  r.Flags.LastDailyTaskProcessing = int(QDateTimeToDateTime(kNow)) - 1;
  window->SetLastMailCheck(QDateTimeToDateTime(kNow));
  window->CommenceTimer(false, false);
  EXPECT_EQ(Timer("tmrGetEntries")->interval(), 20000);
  EXPECT_EQ(Tag(), kMailTimerDailyRun);
  r.MailCheck.AutoCheckingFrequency = 696;
  r.Flags.LastDailyTaskProcessing = int(QDateTimeToDateTime(kNow));
  window->CommenceTimer(false, false);
  EXPECT_EQ(Timer("tmrGetEntries")->interval(), 10000);
  EXPECT_EQ(Tag(), kMailTimerCheck);
}

TEST_F(SchedulerTest, AMailCheckInsideTheIgnoreHoursIsPostponedAndOutsideThemRuns) {
  TSettingsRecords& r = window->Settings().Records();
  r.MailCheck.AutoChecking = true;
  r.MailCheck.IgnoreHours = true;
  r.MailCheck.IgnoreHoursFrom = 22 / 24.0;
  r.MailCheck.IgnoreHoursTo = 6 / 24.0;
  r.Flags.LastDailyTaskProcessing = int(QDateTimeToDateTime(kNow));  // the day's run is done
  window->SetLastMailCheck(QDateTimeToDateTime(kNow) - 1);
  int checks = 0;
  MainWindowHooks().CheckForNewEntries = [&] {
    ++checks;
    return true;
  };
  clock.Set(QDateTime(kNow.date(), QTime(23, 30)));
  window->CommenceTimer(false, false);
  ASSERT_EQ(Tag(), kMailTimerCheck);
  window->tmrGetEntriesTimer();
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(Timer("tmrGetEntries")->interval(), 30000);
  EXPECT_TRUE(Timer("tmrGetEntries")->isActive());
  clock.Set(QDateTime(kNow.date(), QTime(12, 0)));
  window->tmrGetEntriesTimer();
  EXPECT_EQ(checks, 1);
}

TEST_F(SchedulerTest, ABusyWindowLeavesBothTimersOffAndReArmsOnlyTheCheck) {
  AddTask(0, 1, 0.5);
  window->CommenceTimer(false, false);
  ASSERT_TRUE(Timer("tmrSchedSend")->isActive());
  window->newformpreparation();
  EXPECT_TRUE(window->DialogOpen());
  EXPECT_FALSE(Timer("tmrSchedSend")->isActive());
  EXPECT_FALSE(Timer("tmrGetEntries")->isActive());
  window->tmrGetEntriesTimer();
  EXPECT_TRUE(Timer("tmrGetEntries")->isActive());
  EXPECT_GE(Timer("tmrGetEntries")->interval(), 2000);
  EXPECT_FALSE(Timer("tmrSchedSend")->isActive());
  window->AfterDialogDisplay(false, false);
  EXPECT_FALSE(window->DialogOpen());
  EXPECT_TRUE(Timer("tmrSchedSend")->isActive());
}

TEST_F(SchedulerTest, TheActivityPauseAndAnActiveTaskHoldTheTicks) {
  TSettingsRecords& r = window->Settings().Records();
  r.MailCheck.SecondsToPauseAfterActivity = 30;
  int checks = 0;
  MainWindowHooks().CheckForNewEntries = [&] { return ++checks > 0; };
  r.MailCheck.AutoChecking = true;
  window->CommenceTimer(false, false);
  clock.Set(kNow.addMSecs(-5000));
  window->SetLastUsageTime("XX");
  clock.Set(kNow);
  window->tmrGetEntriesTimer();
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(Timer("tmrGetEntries")->interval(), 30000);
  // Reset activity ends the pause.
  window->CommenceTimer(false, true);
  window->SetActiveSendingTaskID(9);
  window->tmrSchedSendTimer();
  EXPECT_EQ(Timer("tmrSchedSend")->interval(), 30000);
  window->SetActiveSendingTaskID(0);
}

struct RightsCase {
  int rights;
  bool userStarted;
  int batches;
};

class SendingRightsTest : public SchedulerTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(SendingRightsTest, MachineSendingRightsDecideWhetherADueTaskIsSent) {
  const RightsCase c = GetParam();
  window->Settings().Records().Flags.MachineSendingRights = c.rights;
  const int task = AddTask(0, 1, -0.001);
  QList<int> batches;
  SetSendBatchMessageTaskHook([&](int Index, bool UserStarted) {
    batches << Index;
    EXPECT_EQ(UserStarted, c.userStarted);
    return true;
  });
  MessageRecorder boxes;
  window->CommenceTimer(c.userStarted, true);
  if (Timer("tmrSchedSend")->isActive()) window->tmrSchedSendTimer();
  ASSERT_EQ(batches.size(), c.batches);
  if (c.batches) {
    EXPECT_EQ(batches[0], task);
  }
}

INSTANTIATE_TEST_SUITE_P(Rights, SendingRightsTest,
                         ::testing::Values(RightsCase{0, false, 1}, RightsCase{-2, false, 0}, RightsCase{-2, true, 1},
                                           RightsCase{3, false, 1}),
                         [](const ::testing::TestParamInfo<RightsCase>& info) {
                           return "Rights" + std::to_string(info.param.rights + 10) +
                                  (info.param.userStarted ? "UserStarted" : "Scheduled");
                         });

TEST_F(SchedulerTest, NoToTheDeliveryQuestionPausesTheTaskAndAnUninstalledBatchDelaysIt) {
  window->Settings().Records().Flags.ConfirmAllAutomatedActions = true;
  const int task = AddTask(0, 1, -0.001);
  {
    MessageRecorder no(TMessageAnswer::No);
    window->CommenceTimer(false, false);
    window->tmrSchedSendTimer();
    ASSERT_FALSE(no.texts.isEmpty());
    EXPECT_EQ(no.texts.last(), "Quorvant is attempting to commence delivery of the sending task, \"Task 1\"."
                               "\r\n\r\nDo you want to allow this?");
  }
  TLORNEXTable& t = *DB().tblSendTasks;
  t.SetFiltered(false);
  ASSERT_TRUE(LocateSendTask(DB(), task));
  EXPECT_EQ(t.FieldByName("Status")->AsInteger(), 11);
  // Without the batch sender the due task is delayed, never left due.
  window->Settings().Records().Flags.ConfirmAllAutomatedActions = false;
  const int second = AddTask(0, 1, -0.001);
  window->CommenceTimer(false, false);
  window->tmrSchedSendTimer();
  t.SetFiltered(false);
  ASSERT_TRUE(LocateSendTask(DB(), second));
  EXPECT_GT(DateTimeField(t, "NextSend"), QDateTimeToDateTime(kNow));
  EXPECT_EQ(t.FieldByName("LastError")->AsString(), "The batch sending of a task is not available.");
}

TEST_F(SchedulerTest, TheOutboxSummaryShowsActiveAndPausedTasks) {
  AddTask(0, 1, 0.25, 1000, 250);
  AddTask(0, 1, 2, 500, 0);
  AddTask(0, 11, 1);
  AddTask(0, 9, 1);
  window->CommenceTimer(false, false);
  auto* label = window->findChild<QLabel*>("lblOutbox");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text().startsWith("2 Active (17%), 1 in Error.  Next delivery ")) << label->text().toStdString();
  EXPECT_TRUE(label->toolTip().contains("1 Paused Tasks")) << label->toolTip().toStdString();
  EXPECT_EQ(window->OutboxCounts().Paused, 1);
  window->resize(1024, 700);
  window->statusBar()->show();  // the outbox summary sits in the status bar
  QCoreApplication::processEvents();
  const QImage shot = window->grab().toImage();
  ASSERT_TRUE(shot.save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-outbox-summary.png"), "PNG"));
}

}  // namespace
