/*
 * Checks the daily run: which steps it calls, in what order, on which days, and which birthdays it
 * covers. The first fixture replaces the steps with a recorder and fixes the clock at noon on 15
 * June 2026. The second keeps the recorder for the other steps but sends greetings over a real
 * member table while the clock is moved from day to day. Each run builds a new task object, so
 * what carries over from one run to the next lives in the settings records, above all the stamps
 * of the last run and the last delivery.
 */
#include <gtest/gtest.h>

#include <QMap>

#include <cmath>
#include <stdexcept>

#include "mainwindow/DailyTasks.h"
#include "mainwindow/SettingsRecords.h"
#include "memberdb/BirthdayGreetings.h"
#include "memberdb/tests/AutomatedMemberFixture.h"
#include "testsupport/FixedClock.h"

namespace {

TDateTime At(const QDate& d, int hour = 12) { return EncodeDateTime(d, QTime(hour, 0)); }
// The whole part of a TDateTime counts days and the fraction is the time of day, so rounding down
// gives the number stored in the stamps.
int DayNumber(const QDate& d) { return int(std::floor(EncodeDateTime(d))); }

// Records the steps the run calls, in order; a step can be made to fail or throw.
class TRecordedSteps : public TDailyTaskSteps {
public:
  void RefreshGroupInformationCache() override { Call("cache"); }
  bool SendBirthdayGreetings(TDateTime FromDate, TDateTime ToDate) override {
    Call("birthdays");
    // The window is kept apart from the step list, so the tests can check the order of steps and
    // the dates separately.
    windows << DateToIsoText(FromDate) + ".." + DateToIsoText(ToDate);
    return BirthdaysDue;
  }
  void SendReminderMessages() override {
    Call("reminders");
    // This step returns nothing, so throwing is its one way to fail.
    if (ThrowInReminders) throw std::runtime_error("reminder table damaged");
  }
  bool ProcessOldDoubleOptRequests() override { return Call("optins"); }
  bool ProcessExpiredVacations() override { return Call("vacations"); }
  bool ConfirmAutomatedAction(const QString& Text) override {
    // Questions go into their own list and do not appear among the steps. One answer, Confirm,
    // serves every question of a run.
    questions << Text;
    return Confirm;
  }
  bool RunOutlookSync(int Kind) override { return Call(QStringLiteral("sync%1").arg(Kind)); }
  bool AutoImportBlockingFile(const QString& FileName) override { return Call("blocked:" + FileName); }
  bool OptimizeDatabaseAutomatically() override { return Call("optimize"); }
  bool BackUpMailingList() override { return Call("backup"); }
  void SetAutomatedMessagesQueued() override { ++queued; }
  void RefreshGrids() override { Call("grids"); }

  // Notes the step first and then decides its result, so a failing step still shows in the order.
  // The name must match an entry of Failing exactly, for example "sync2".
  bool Call(const QString& Step) {
    steps << Step;
    return !Failing.contains(Step);
  }

  QStringList steps, windows, questions, Failing;
  bool BirthdaysDue = false, ThrowInReminders = false, Confirm = true;
  int queued = 0;
};

class DailyTasksTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetDebugLogEntryHook([this](const QString& tag, const QString& text, bool) { log << tag + ": " + text; });
    // Both stamps say yesterday, so a run is due and the birthday window is today alone.
    r.Flags.LastDailyTaskProcessing = DayNumber(kToday) - 1;
    r.Flags.LastBirthdayDeliveryDate = DayNumber(kToday) - 1;
  }
  // The hook captures this fixture and has to go before the fixture does.
  void TearDown() override { SetDebugLogEntryHook({}); }
  // Every switch of the run on, every step due.
  void EverythingDue() {
    r.OutlookSync.AutomatedOutlookSyncEnabled = true;
    r.Blocking.AutoImportBlockingFilename = "/data/blocked.txt";
    r.AutoOptimize.AutomatedDBOptimizeEnabled = true;
    r.BackUp.AutomaticBackUp = 2;
  }
  bool Run(bool Closing = false, bool Force = false) { return TDailyTasks(r, steps).PerformDailyTasks(Closing, Force); }

  // Members are built in the order they are declared, and the clock reads this date, so the date
  // has to stay above it.
  const QDate kToday{2026, 6, 15};
  qvt::test::ScopedFixedClock clock{QDateTime(kToday, QTime(12, 0))};
  TSettingsRecords r;
  TRecordedSteps steps;
  QStringList log;
};

TEST_F(DailyTasksTest, TheStepsRunInOrderAndStampTheDay) {
  EverythingDue();
  EXPECT_TRUE(Run());
  EXPECT_EQ(steps.steps, (QStringList{"cache", "birthdays", "reminders", "optins", "vacations", "sync2",
                                      "blocked:/data/blocked.txt", "optimize", "backup", "grids"}));
  EXPECT_EQ(steps.questions, (QStringList{"Quorvant is attempting to synchronize contacts with Outlook.",
                                          "Quorvant is attempting to optimize your database."}));
  EXPECT_EQ(r.Flags.LastDailyTaskProcessing, DayNumber(kToday));
  EXPECT_EQ(r.Flags.LastBirthdayDeliveryDate, DayNumber(kToday));
  EXPECT_EQ(steps.windows, QStringList{"2026-06-15..2026-06-15"});
  EXPECT_FALSE(log.filter("PerformDailyTasks: Set LastDailyTaskProcessingDate: 2026-06-15").isEmpty());
}

TEST_F(DailyTasksTest, OnceADayUnlessForced) {
  EXPECT_TRUE(Run());
  steps.steps.clear();
  EXPECT_FALSE(Run());
  // A closing run is held to the same limit of once a day; force alone gets past it.
  EXPECT_FALSE(Run(true));
  EXPECT_TRUE(steps.steps.isEmpty());
  EXPECT_TRUE(Run(false, true));
  // The forced run greets no day twice.
  EXPECT_EQ(steps.steps, (QStringList{"cache", "reminders", "optins", "vacations", "grids"}));
}

TEST_F(DailyTasksTest, TheClosingRunDoesOnlyItsSteps) {
  EverythingDue();
  r.BackUp.BackUpToEmail = true;
  steps.BirthdaysDue = true;
  EXPECT_TRUE(Run(true));
  // Synchronization, the blocking import, the optimization and the grid refresh are left out on
  // closing although all of them are due, and no question is put to the user.
  EXPECT_EQ(steps.steps, (QStringList{"cache", "birthdays", "reminders", "optins", "vacations", "backup"}));
  EXPECT_TRUE(steps.questions.isEmpty());
  EXPECT_EQ(steps.queued, 2);  // the greetings and the e-mailed backup
}

TEST_F(DailyTasksTest, SwitchesAndDatesDecideTheOptionalSteps) {
  EverythingDue();
  // Each setting here holds back one step: no statistics means no cache refresh, backup mode 1
  // means no backup in this run, and a blank file name counts as none. The optimization at 13:00
  // yesterday is 23 hours old, one short of a day.
  r.Database.DisableStatistics = true;
  r.BackUp.AutomaticBackUp = 1;
  r.OutlookSync.LastSyncDate = At(kToday, 2);  // ten hours ago
  r.AutoOptimize.AutomatedDBOptimizeFrequency = 0;  // counts as one day
  r.AutoOptimize.AutomatedDBOptimizeLastOptimizeDate = At(kToday.addDays(-1), 13);
  r.Blocking.AutoImportBlockingFilename = " ";
  Run();
  EXPECT_EQ(steps.steps, (QStringList{"birthdays", "reminders", "optins", "vacations", "grids"}));
  // More than a day since the optimisation and half a day since the
  // synchronization; a refused confirmation skips the step.
  r.Flags.LastDailyTaskProcessing = 0;
  // 11:00 yesterday is 25 hours ago, and 23:00 yesterday is 13 hours ago, so both steps are now
  // due. Clearing the stamp of the last run lets the tasks run a second time on the same day.
  r.AutoOptimize.AutomatedDBOptimizeLastOptimizeDate = At(kToday.addDays(-1), 11);
  r.OutlookSync.LastSyncDate = At(kToday.addDays(-1), 23);
  steps.steps.clear();
  steps.Confirm = false;
  Run();
  // The day's birthdays were handled by the first run.
  EXPECT_EQ(steps.steps, (QStringList{"reminders", "optins", "vacations", "grids"}));
  EXPECT_EQ(steps.questions.size(), 2);
  // The sync and optimization dates are not touched here, yet both steps run once confirmed. A
  // refusal therefore leaves them due and does not count as done.
  r.Flags.LastDailyTaskProcessing = 0;
  steps.steps.clear();
  steps.Confirm = true;
  Run();
  EXPECT_EQ(steps.steps, (QStringList{"reminders", "optins", "vacations", "sync2", "optimize", "grids"}));
}

TEST_F(DailyTasksTest, AFailingStepIsLoggedAndTheStampsAndLaterStepsStand) {
  EverythingDue();
  steps.ThrowInReminders = true;
  steps.Failing = QStringList{"optins", "sync2"};
  EXPECT_TRUE(Run());
  EXPECT_EQ(steps.steps, (QStringList{"cache", "birthdays", "reminders", "optins", "vacations", "sync2",
                                      "blocked:/data/blocked.txt", "optimize", "backup", "grids"}));
  // One error each for the reminders, which throw, and for the opt-ins and the synchronization,
  // which return false. Both kinds of failure are logged, and the steps after them still run.
  EXPECT_EQ(log.filter("PerformDailyTasks: Error: ").size(), 3) << log.join("\n").toStdString();
  EXPECT_FALSE(log.filter("Error: the reminder messages: reminder table damaged").isEmpty());
  EXPECT_FALSE(log.filter("Error: the old double opt-in requests failed or is not available").isEmpty());
  EXPECT_EQ(r.Flags.LastDailyTaskProcessing, DayNumber(kToday));
  // The next tick greets nobody again.
  steps.steps.clear();
  EXPECT_FALSE(Run());
  EXPECT_TRUE(steps.steps.isEmpty());
}

TEST_F(DailyTasksTest, TheBirthdayWindowStartsAfterTheLastDeliveryAndCoversAtMostSevenDays) {
  // LastDelivery and LastRun are offsets from today, and 0 stands for a stamp that was never set.
  // Three days ago is 12 June, so the window starts on the 13th. With today counted, seven days
  // reach back to 15 - 6 = 9 June, where longer gaps are cut off. Without a delivery stamp the
  // last run takes its place.
  struct Case {
    const char* Name;
    int LastDelivery, LastRun;
    const char* Window;
  } cases[] = {
      {"yesterday", -1, -1, "2026-06-15..2026-06-15"},
      {"three days ago", -3, -1, "2026-06-13..2026-06-15"},
      {"no delivery yet: the last run", 0, -2, "2026-06-14..2026-06-15"},
      {"ten days ago: the last seven only", -10, -10, "2026-06-09..2026-06-15"},
      {"never run", 0, 0, "2026-06-09..2026-06-15"},
  };
  for (const Case& c : cases) {
    const int today = DayNumber(kToday);
    // Both stamps are written anew for each case, because a run sets them to today and would block
    // the next one.
    r.Flags.LastBirthdayDeliveryDate = c.LastDelivery ? today + c.LastDelivery : 0;
    r.Flags.LastDailyTaskProcessing = c.LastRun ? today + c.LastRun : 0;
    steps.windows.clear();
    Run();
    EXPECT_EQ(steps.windows, QStringList{c.Window}) << c.Name;
  }
}

// Daily runs over a real database of members born all over the year.
class DailyBirthdaysTest : public qvt::test::AutomatedMemberTest {
protected:
  class TBirthdaySteps : public TRecordedSteps {
  public:
    explicit TBirthdaySteps(TdmML& DM) : fDM(DM) {}
    bool SendBirthdayGreetings(TDateTime FromDate, TDateTime ToDate) override {
      // The leading :: is needed to reach the free function, since the method of the same name
      // hides it. Nothing is added to the recorded steps or windows here.
      return ::SendBirthdayGreetings(fDM, FromDate, ToDate);
    }

  private:
    TdmML& fDM;
  };

  void SetUp() override {
    AutomatedMemberTest::SetUp();
    for (const QDate& d : {QDate(1980, 1, 1), QDate(1981, 1, 2), QDate(1982, 2, 28), QDate(1984, 2, 29),
                           QDate(1985, 3, 1), QDate(1986, 3, 2), QDate(1987, 6, 15), QDate(1993, 7, 29), QDate(1988, 7, 31),
                           QDate(1989, 8, 1), QDate(1990, 12, 24), QDate(1991, 12, 30), QDate(1992, 12, 31)})
      AddMemberBorn(d.toString("MMdd") + "@example.com", d);
  }
  // Runs the daily tasks on the days from First to Last, every Step days;
  // Fresh: after a last run on the day before First.
  void RunDays(const QDate& First, const QDate& Last, int Step, bool Fresh = true) {
    // With Fresh false the stamps stay as the previous call left them, so the next window
    // continues from there.
    if (Fresh) r.Flags.LastDailyTaskProcessing = r.Flags.LastBirthdayDeliveryDate = DayNumber(First) - 1;
    TBirthdaySteps steps(*dm);
    for (QDate d = First; d <= Last; d = d.addDays(Step)) {
      SetNow(At(d, 4));
      TDailyTasks(r, steps).PerformDailyTasks(false, false);
    }
  }
  QMap<QString, int> Counts() const {
    QMap<QString, int> counts;
    for (const QString& g : greetings) ++counts[g];
    return counts;
  }

  TSettingsRecords r;
};

TEST_F(DailyBirthdaysTest, DailyRunsAndRunsAfterGapsGreetEveryMemberOnceAYear) {
  // 2027 is a common year: the members born on 29 February are greeted on 1 March.
  for (int step : {1, 2, 3, 7}) {
    greetings.clear();
    // From 1 January, steps of 1, 2 and 7 days land on 31 December, 364 days later. A step of 3
    // stops at day 363, 30 December, and needs the extra run for the last day.
    RunDays(QDate(2027, 1, 1), QDate(2027, 12, 31), step);
    // A last run short of the year's end leaves its days for the next run.
    if (DayNumber(QDate(2027, 12, 31)) > r.Flags.LastBirthdayDeliveryDate)
      RunDays(QDate(2027, 12, 31), QDate(2027, 12, 31), 1, false);
    const QMap<QString, int> counts = Counts();
    // Thirteen different addresses mean that nobody was missed; the loop then checks that nobody
    // was greeted twice.
    EXPECT_EQ(counts.size(), 13) << "every " << step << " days: " << greetings.join(",").toStdString();
    for (auto it = counts.begin(); it != counts.end(); ++it)
      EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " every " << step << " days";
  }
}

// The row with step 5 runs on 29 December and 3 January, so its second window, 30 December to 3
// January, spans two years. The February rows take a common year and a leap year and must greet
// the same four members.
TEST_F(DailyBirthdaysTest, RunsAcrossNewYearAndTheEndOfFebruary) {
  struct Case {
    QDate First, Last;
    int Step;
    QStringList Greeted;
  } cases[] = {
      {QDate(2026, 12, 29), QDate(2027, 1, 3), 1, {"1230@example.com", "1231@example.com", "0101@example.com", "0102@example.com"}},
      {QDate(2026, 12, 29), QDate(2027, 1, 3), 5, {"1230@example.com", "1231@example.com", "0101@example.com", "0102@example.com"}},
      {QDate(2027, 2, 27), QDate(2027, 3, 2), 1, {"0228@example.com", "0229@example.com", "0301@example.com", "0302@example.com"}},
      {QDate(2028, 2, 27), QDate(2028, 3, 2), 1, {"0228@example.com", "0229@example.com", "0301@example.com", "0302@example.com"}},
  };
  for (const Case& c : cases) {
    greetings.clear();
    RunDays(c.First, c.Last, c.Step);
    // Both lists are sorted, so the test checks who was greeted and not in which order.
    greetings.sort();
    QStringList expected = c.Greeted;
    expected.sort();
    EXPECT_EQ(greetings, expected) << c.First.toString(Qt::ISODate).toStdString() << " every " << c.Step;
  }
}

TEST_F(DailyBirthdaysTest, AfterAGapLongerThanAWeekOnlyTheLastSevenDaysAreGreeted) {
  // Ten days separate the last delivery from the run, but the window goes back six days from 6
  // August and starts on 31 July.
  r.Flags.LastDailyTaskProcessing = r.Flags.LastBirthdayDeliveryDate = DayNumber(QDate(2027, 7, 27));
  SetNow(At(QDate(2027, 8, 6), 4));  // ten days later
  TBirthdaySteps steps(*dm);
  TDailyTasks(r, steps).PerformDailyTasks(false, false);
  // 29 July was more than seven days ago; 31 July to 6 August are the last seven.
  EXPECT_EQ(greetings, (QStringList{"0731@example.com", "0801@example.com"}));
}

}  // namespace
