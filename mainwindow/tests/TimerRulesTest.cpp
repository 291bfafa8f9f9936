/*
 * Checks the arithmetic and decisions behind the main window's timers, and the question asked
 * before an automated action. The timer rules take times, delays and settings as arguments, so the
 * tests need neither a clock nor a running timer. Delays go in as seconds and come out as
 * milliseconds, held within bounds. The confirmation tests replace the user with a scripted queue
 * of answers, installed through the message hook for the length of one test.
 */
#include <gtest/gtest.h>

#include <limits>

#include "foundation/tests/MessageRecorder.h"
#include "mainwindow/AutomatedActionConfirmation.h"
#include "mainwindow/TimerRules.h"

namespace {

// A day number plus the time as a fraction of its 1440 minutes: At(12, 0) is 46000.5. All times
// fall on the same day.
TDateTime At(int H, int M) { return 46000 + (H * 60 + M) / 1440.0; }

struct ArmCase {
  const char* name;
  bool autoChecking;
  int frequency, toCheck, toDaily;
  int interval, tag;
};

TEST(TimerRulesTest, TheMailCheckAndTheDailyRunShareOneTimerAndTheFirstDueWins) {
  // The smaller delay wins and is turned into milliseconds: a check in 600 s against a daily run
  // in 20 s gives 20 * 1000. Frequency 696 replaces the check's own 3600 s with ten seconds, and
  // with checking off its delay of 1 s is ignored.
  const ArmCase cases[] = {
      {"ten-second checks", true, 696, 3600, 7200, 10000, kMailTimerCheck},
      {"check in an hour", true, 60, 3600, 7200, 3600000, kMailTimerCheck},
      {"daily run in 20 s beats a check in 10 min", true, 60, 600, 20, 20000, kMailTimerDailyRun},
      {"daily run due now wins even against ten-second checks", true, 696, 3600, 1, 1000, kMailTimerDailyRun},
      {"no checking arms the daily run", false, 60, 1, 86000, 86000000, kMailTimerDailyRun},
      {"an overdue check is held at 333 ms", true, 60, 0, 7200, kMinMailTimerMs, kMailTimerCheck},
  };
  for (const ArmCase& c : cases) {
    const TMailTimerArm arm = ArmMailTimer(c.autoChecking, c.frequency, c.toCheck, c.toDaily);
    EXPECT_TRUE(arm.Enabled) << c.name;
    EXPECT_EQ(arm.IntervalMs, c.interval) << c.name;
    EXPECT_EQ(arm.Tag, c.tag) << c.name;
  }
}

TEST(TimerRulesTest, TheNextMailCheckIsTheFrequencyAfterTheLastAndAtLeastOneSecond) {
  EXPECT_EQ(SecondsToNextMailCheck(At(10, 0), 60, At(10, 0)), 3600);
  EXPECT_EQ(SecondsToNextMailCheck(At(10, 0), 60, At(10, 30)), 1800);
  // Exactly due would give 0 and four hours on would give -10800; both are raised to 1.
  EXPECT_EQ(SecondsToNextMailCheck(At(10, 0), 60, At(11, 0)), 1);
  EXPECT_EQ(SecondsToNextMailCheck(At(10, 0), 60, At(14, 0)), 1);
}

TEST(TimerRulesTest, TheSendTimerIntervalFollowsTheDelta) {
  EXPECT_EQ(SendTimerInterval(0), 100);
  EXPECT_EQ(SendTimerInterval(-1), 0);
  EXPECT_EQ(SendTimerInterval(259200), 259200000);
  EXPECT_EQ(SendTimerInterval(2147483), 2147483000);
  // 30 days are 2,592,000,000 ms, more than an int holds, so the result stops at the maximum.
  // 2,147,483 s above is the last whole second that still fits.
  EXPECT_EQ(SendTimerInterval(30 * 86400), std::numeric_limits<int>::max());
}

TEST(TimerRulesTest, TheMachineIsKeptAwakeOnlyWhileATaskIsActiveAndTheDeliveryIsNear) {
  // The one accepted row; each row below changes a single argument of it, which shows that every
  // condition is needed by itself.
  EXPECT_TRUE(KeepMachineAwake(300, 10, 5));
  EXPECT_FALSE(KeepMachineAwake(900, 10, 5));
  EXPECT_FALSE(KeepMachineAwake(300, 10, 0));
  EXPECT_FALSE(KeepMachineAwake(300, 0, 5));
  EXPECT_FALSE(KeepMachineAwake(0, 10, 5));
  EXPECT_FALSE(KeepMachineAwake(-1, 10, 5));
}

TEST(TimerRulesTest, RefusedTicksReArmWithinTheirBounds) {
  EXPECT_EQ(ActivityPauseIntervalMs(30), 30000);
  EXPECT_EQ(ActivityPauseIntervalMs(0), 1000);
  // Short intervals are raised to a floor and longer ones kept; the busy send interval also has a
  // ceiling, so three days become one minute.
  EXPECT_EQ(IgnoreHoursIntervalMs(350), 30000);
  EXPECT_EQ(IgnoreHoursIntervalMs(60000), 60000);
  EXPECT_EQ(BusyMailIntervalMs(350), 2000);
  EXPECT_EQ(BusySendIntervalMs(100), 500);
  EXPECT_EQ(BusySendIntervalMs(259200000), 60000);
  EXPECT_EQ(BusySendIntervalMs(5000), 5000);
}

TEST(TimerRulesTest, IgnoreHoursWorkInBothOrders) {
  // Across midnight: 22:00 to 06:00.
  EXPECT_TRUE(InIgnoreWindow(At(22, 0), At(6, 0), At(23, 30)));
  // 05:59 carries the same day number as 22:00, so a window whose start is later than its end must
  // compare times of day and not dates.
  EXPECT_TRUE(InIgnoreWindow(At(22, 0), At(6, 0), At(5, 59)));
  EXPECT_FALSE(InIgnoreWindow(At(22, 0), At(6, 0), At(12, 0)));
  // Within one day: 09:00 to 17:00, the ends themselves outside.
  EXPECT_TRUE(InIgnoreWindow(At(9, 0), At(17, 0), At(12, 0)));
  EXPECT_FALSE(InIgnoreWindow(At(9, 0), At(17, 0), At(9, 0)));
  EXPECT_FALSE(InIgnoreWindow(At(9, 0), At(17, 0), At(18, 0)));
}

TEST(TimerRulesTest, MachineSendingRightsDecideEachKindOfSending) {
  struct Case {
    int rights;
    bool automated, scheduled, user;
  };
  // User-started sending is allowed in every row; 1 and -1 bar only the automated kind, -2 the
  // scheduled kind too.
  const Case cases[] = {{0, true, true, true}, {-2, false, false, true}, {1, false, true, true}, {-1, false, true, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(MachineMaySend(c.rights, TSendKind::Automated), c.automated) << c.rights;
    EXPECT_EQ(MachineMaySend(c.rights, TSendKind::Scheduled), c.scheduled) << c.rights;
    EXPECT_EQ(MachineMaySend(c.rights, TSendKind::UserStarted), c.user) << c.rights;
  }
}

// Answers the questions in turn and keeps them.
class Answers {
public:
  // The hook keeps a pointer to this object, so it must stay where it was built and outlive the
  // calls that ask. When the answers run out the reply is No, so an unexpected question turns an
  // expected true into false.
  explicit Answers(QList<TMessageAnswer> answers) : fAnswers(std::move(answers)) {
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons buttons, QWidget*) {
      texts << text;
      this->buttons << buttons;
      return fAnswers.isEmpty() ? TMessageAnswer::No : fAnswers.takeFirst();
    });
  }
  // Clears the hook before the members it writes to are gone.
  ~Answers() { SetUserMessageHook({}); }
  QStringList texts;
  QList<TMessageButtons> buttons;

private:
  QList<TMessageAnswer> fAnswers;
};

TEST(AutomatedActionConfirmationTest, YesAndNoAnswerOnceAndAllLastsForTheRun) {
  Answers answers({TMessageAnswer::Yes, TMessageAnswer::No, TMessageAnswer::All});
  TAutomatedActionConfirmation confirm(true);
  EXPECT_TRUE(confirm.Confirm("Check mail."));
  EXPECT_FALSE(confirm.Confirm("Check mail."));
  EXPECT_TRUE(confirm.Confirm("Send."));
  EXPECT_TRUE(confirm.Confirm("Send again."));
  EXPECT_TRUE(confirm.Confirm("And again."));
  // Five requests but three questions: after All the last two are granted without asking.
  ASSERT_EQ(answers.texts.size(), 3);
  EXPECT_EQ(answers.texts[0], "Check mail.\r\n\r\nDo you want to allow this?");
  EXPECT_EQ(answers.buttons[0], TMessageButtons::YesNoAll);
  EXPECT_TRUE(confirm.Confirming());  // the setting itself stays on
}

TEST(AutomatedActionConfirmationTest, AllNeverAnswersTheQuestionsOfEveryRequest) {
  Answers answers({TMessageAnswer::All, TMessageAnswer::No, TMessageAnswer::All});
  // The first All covers later ordinary requests only; the two marked true are still asked.
  TAutomatedActionConfirmation confirm(true);
  EXPECT_TRUE(confirm.Confirm("Send."));
  EXPECT_FALSE(confirm.Confirm("Approve the subscription?", true));
  // A per-request question offers no All, and an All given there is no Yes.
  EXPECT_FALSE(confirm.Confirm("Run the remote group command?", true));
  ASSERT_EQ(answers.buttons.size(), 3);
  EXPECT_EQ(answers.buttons[1], TMessageButtons::YesNo);
}

TEST(AutomatedActionConfirmationTest, WithConfirmationsOffNothingIsAsked) {
  // With no answers queued, any question would be refused and also leave its text behind.
  Answers answers({});
  TAutomatedActionConfirmation confirm(false);
  EXPECT_TRUE(confirm.Confirm("Send."));
  EXPECT_TRUE(answers.texts.isEmpty());
}

}  // namespace
