#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "testsupport/DialogTestSupport.h"
#include "foundation/DebugLogHook.h"
#include "sending/SendingGuards.h"
#include "tasks/StaggerWait.h"
#include "gui/tasks/dlgStagger.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {
namespace {

// The wait on the program's clock: each quiet wait moves the fixed clock on;
// the main window is minimized until RestoreAt seconds have passed.
class StaggerWaitTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetSkipAllStaggering(false);
    SetSendCancelFlag(scGoOn);
    SetDebugLogEntryHook([this](const QString& tag, const QString& text, bool) { log << tag + ": " + text; });
    services.IsMinimizedOrInTray = [this] { return Elapsed() < restoreAt; };
    services.ProgressOff = [this] { return progressOff; };
    services.Wait = [this](int Ms) {
      waits << Ms;
      clock.Set(GetClock().Now().addMSecs(Ms));
    };
    services.ShowDialog = [this](QWidget*, int Seconds, bool AllowSkip) {
      dialogs << QStringLiteral("%1%2").arg(Seconds).arg(AllowSkip ? "" : " no skip");
      return dialogResult;
    };
  }
  void TearDown() override {
    SetSkipAllStaggering(false);
    SetDebugLogEntryHook({});
  }
  qint64 Elapsed() const { return kStart.secsTo(GetClock().Now()); }
  int Run(int Seconds, bool AllowSkip = true) { return RunStaggerWait(nullptr, Seconds, AllowSkip, services); }

  inline static const QDateTime kStart{QDate(2026, 12, 17), QTime(9, 0)};
  ScopedFixedClock clock{kStart};
  TStaggerWaitServices services;
  int restoreAt = 0;  // seconds; 0: never minimized
  bool progressOff = false;
  int dialogResult = kStaggerGoOn;
  QList<int> waits;
  QStringList dialogs, log;
};

TEST_F(StaggerWaitTest, WhenItWaitsQuietlyAndWhenTheDialogShows) {
  const struct {
    const char* name;
    int seconds, restoreAt;
    bool progressOff;
    int quiet;
    QStringList dialogs;
  } cases[] = {
      {"zero seconds", 0, 0, false, 0, {}},
      {"negative", -3, 0, false, 0, {}},
      {"one second, window visible", 1, 0, false, 1, {}},
      {"two seconds, window visible", 2, 0, false, 1, {"1"}},
      {"minimized throughout", 10, 100, false, 10, {}},
      {"restored after four seconds", 10, 4, false, 4, {"6"}},
      {"progress off, window visible", 10, 0, true, 1, {"9"}},
      {"a longer delay, window visible", 5, 0, false, 0, {"5"}},
  };
  for (const auto& c : cases) {
    clock.Set(kStart);
    waits.clear();
    dialogs.clear();
    restoreAt = c.restoreAt;
    progressOff = c.progressOff;
    EXPECT_EQ(Run(c.seconds), kStaggerGoOn) << c.name;
    EXPECT_EQ(waits.size(), c.quiet) << c.name;
    EXPECT_EQ(dialogs, c.dialogs) << c.name;
  }
  EXPECT_TRUE(waits.count(1000) == waits.size());
}

TEST_F(StaggerWaitTest, EachDialogResultAndSkipAllEndsEveryLaterWaitOfTheRun) {
  for (int result : {kStaggerGoOn, kStaggerAbort, kStaggerPause}) {
    dialogResult = result;
    EXPECT_EQ(Run(5), result);
  }
  EXPECT_FALSE(SkipAllStaggering());
  dialogResult = kStaggerSkipAll;
  dialogs.clear();
  EXPECT_EQ(Run(5), kStaggerGoOn);
  EXPECT_TRUE(SkipAllStaggering());
  EXPECT_TRUE(log.contains("DelaySendingOfNextMessage: SET SkipAllStaggering to TRUE"));
  waits.clear();
  for (int seconds : {1, 5, 300}) EXPECT_EQ(Run(seconds), kStaggerGoOn);
  EXPECT_EQ(dialogs.size(), 1);
  EXPECT_TRUE(waits.isEmpty());
  EXPECT_TRUE(log.contains("DelaySendingOfNextMessage: FSkipAllStaggering is TRUE"));
  // A wait that may not be skipped still waits.
  dialogResult = kStaggerGoOn;
  EXPECT_EQ(Run(5, false), kStaggerGoOn);
  EXPECT_EQ(dialogs.last(), "5 no skip");
  // A new run starts with the flag clear.
  SetSkipAllStaggering(false);
  EXPECT_EQ(Run(5), kStaggerGoOn);
  EXPECT_EQ(dialogs.size(), 3);
}

TEST_F(StaggerWaitTest, APauseOrAbortAskedDuringAQuietWaitEndsIt) {
  restoreAt = 100;
  services.Wait = [this](int Ms) {
    waits << Ms;
    if (waits.size() == 3) SetSendCancelFlag(scPause);
  };
  EXPECT_EQ(Run(10), kStaggerPause);
  EXPECT_EQ(waits.size(), 3);
  waits.clear();
  services.Wait = [this](int Ms) {
    waits << Ms;
    SetSendCancelFlag(scAbort);
  };
  EXPECT_EQ(Run(10), kStaggerAbort);
  EXPECT_EQ(waits.size(), 1);
  SetSendCancelFlag(scGoOn);
}

TEST(StaggerDialogTest, TheCountdownClosesAtZeroAndEachButtonGivesItsResult) {
  TdlgStagger d;
  EXPECT_EQ(d.windowTitle(), "Delaying Next Message...");
  d.SetCountdown(3, true);
  d.show();
  d.TimerTick();
  d.TimerTick();
  EXPECT_EQ(d.Countdown(), 1);
  EXPECT_TRUE(d.isVisible());
  d.TimerTick();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), kStaggerGoOn);
  const struct {
    QPushButton* TdlgStagger::*button;
    int result;
  } cases[] = {{&TdlgStagger::btnSkipDelay, kStaggerGoOn},
               {&TdlgStagger::btnSkipAll, kStaggerSkipAll},
               {&TdlgStagger::btnPause, kStaggerPause},
               {&TdlgStagger::btnAbort, kStaggerAbort}};
  for (const auto& c : cases) {
    TdlgStagger b;
    b.SetCountdown(30, true);
    b.show();
    QTest::mouseClick(b.*c.button, Qt::LeftButton);
    EXPECT_EQ(b.result(), c.result);
  }
  TdlgStagger esc;
  esc.SetCountdown(30, false);
  EXPECT_FALSE(esc.btnSkipDelay->isEnabled());
  EXPECT_FALSE(esc.btnSkipAll->isEnabled());
  EXPECT_TRUE(esc.btnPause->isEnabled());
  esc.show();
  QTest::keyClick(&esc, Qt::Key_Escape);
  EXPECT_EQ(esc.result(), kStaggerAbort);
}

TEST(StaggerDialogTest, ShownOverTheOwnerItsMiddleLiesOnTheOwnersBottomEdge) {
  QWidget owner;
  owner.setGeometry(100, 100, 600, 400);
  owner.show();
  QRect placed;
  WhenShown<TdlgStagger>([&](TdlgStagger& d) {
    placed = d.frameGeometry();
    EXPECT_TRUE(d.tmrCountdown->isActive());
    QTest::mouseClick(d.btnSkipAll, Qt::LeftButton);
  });
  EXPECT_EQ(ShowStaggerDialog(&owner, 20, true), kStaggerSkipAll);
  const QRect o = owner.frameGeometry();
  EXPECT_NEAR(placed.center().x(), o.center().x(), 2);
  EXPECT_NEAR(placed.top(), o.top() + o.height() - placed.height() / 2, 40);
}

}  // namespace
}  // namespace qvt::test
