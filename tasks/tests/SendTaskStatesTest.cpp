/*
 * Checks the transition rules of a sending task and the helpers that read its NextSend value.
 * States and events go into TSendTaskStateRules::Apply, and the returned transition carries the
 * new state next to flags such as SetSendCancel. Two tests feed that state into the next call, so
 * the order of their steps matters. The last two treat NextSend as a number that holds either a
 * small mark or a real date.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tasks/SendTaskStates.h"
#include "tasks/tests/TransitionCases.h"

namespace qvt::test {
namespace {

TEST(SendTaskStateRulesTest, EveryTransitionOfTheTable) {
  for (const TransitionCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TSendTaskTransition t = TSendTaskStateRules::Apply(c.from, c.event, c.args);
    EXPECT_EQ(t.Allowed, c.allowed);
    EXPECT_EQ(t.State.Status, c.status);
    // TDateTime counts days in floating point, so 1e-9 allows a rounding difference of about 0.09
    // milliseconds.
    EXPECT_NEAR(t.State.NextSend, c.nextSend, 1e-9);
    EXPECT_EQ(t.State.SendAttempts, c.attempts);
    EXPECT_EQ(t.State.LastError, c.lastError);
  }
}

TEST(SendTaskStateRulesTest, ARunStartSetsTheFirstStartOnceAndClearsTheUpdateFlagWhenAsked) {
  TSendTaskState s = State(tsError);
  s.UpdateRecips = true;
  TSendTaskEventArgs a = Args([](auto& x) { x.ClearUpdateFlag = true; });
  TSendTaskTransition t = TSendTaskStateRules::Apply(s, TSendTaskEvent::RunStarted, a);
  EXPECT_EQ(t.State.SendingStartDate, kCaseNow);
  EXPECT_EQ(t.State.SendingLastDate, kCaseNow);
  EXPECT_FALSE(t.State.UpdateRecips);
  // One day later, so a start date written a second time would no longer equal kCaseNow.
  a.Now = kCaseNow + 1;
  a.ClearUpdateFlag = false;
  // Set by hand because the first run cleared it.
  t.State.UpdateRecips = true;
  t = TSendTaskStateRules::Apply(t.State, TSendTaskEvent::RunStarted, a);
  EXPECT_EQ(t.State.SendingStartDate, kCaseNow);  // set once
  EXPECT_TRUE(t.State.UpdateRecips);
}

TEST(SendTaskStateRulesTest, PausingTheActiveTaskAlsoStopsItsRunAndARecurringRestartResetsRecipients) {
  EXPECT_TRUE(TSendTaskStateRules::Apply(State(1), TSendTaskEvent::Paused, Args([](auto& a) {
                a.IsActiveTask = true;
              })).SetSendCancel);
  EXPECT_FALSE(TSendTaskStateRules::Apply(State(1), TSendTaskEvent::Paused, Args()).SetSendCancel);
  EXPECT_TRUE(TSendTaskStateRules::Apply(State(5), TSendTaskEvent::RecurringRestart, Args()).ResetRecipients);
}

TEST(SendTaskStateRulesTest, RepeatedDelaysUpToTheAttemptLimitAndBeyond) {
  TSendTaskState s = State(tsActive);
  TSendTaskEventArgs a = Args([](auto& x) {
    x.MaxSendAttempts = 3;
    x.ResendDelayMinutes = 5;
  });
  // Each delay counts from kCaseNow and grows with the attempt: 5, 10, then 15 minutes. Adding
  // each one to the previous NextSend would give 5, 15 and 30.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    s = TSendTaskStateRules::Apply(s, TSendTaskEvent::Delayed, a).State;
    EXPECT_EQ(s.SendAttempts, attempt);
    EXPECT_EQ(s.Status, tsActive);
    EXPECT_NEAR(s.NextSend, kCaseNow + 5 * attempt * kMinute, 1e-9);  // the third is due in 15 minutes
  }
  // The fourth delay passes the limit of 3: the status becomes tsError and NextSend keeps the
  // third due time, while the counter still rises.
  const TDateTime lastDue = s.NextSend;
  s = TSendTaskStateRules::Apply(s, TSendTaskEvent::Delayed, a).State;
  EXPECT_EQ(s.SendAttempts, 4);
  EXPECT_EQ(s.Status, tsError);
  EXPECT_EQ(s.NextSend, lastDue);
  // A task in error after its attempts stays in error on a further delay.
  s = TSendTaskStateRules::Apply(s, TSendTaskEvent::Delayed, a).State;
  EXPECT_EQ(s.Status, tsError);
  EXPECT_EQ(s.SendAttempts, 5);
}

TEST(SendTaskMarksTest, MarksSortBeforeRealDatesAndCompareByTheirWholePart) {
  std::vector<TDateTime> values = {kCaseNow, 124, 123, kCaseNow - 30, 223.9};
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<TDateTime>{123, 124, 223.9, kCaseNow - 30, kCaseNow}));
  EXPECT_EQ(NextSendMark(17.5), kNextSendBatchDone);
  // Marks do not fill one range: 15 is a mark and 16 is not, and 223.9 still is because its whole
  // part is 223.
  for (TDateTime mark : {15.0, 17.5, 19.0, 21.2, 123.0, 160.0, 223.9}) EXPECT_TRUE(IsNextSendMark(mark)) << mark;
  for (TDateTime date : {16.0, 224.0, kCaseNow}) EXPECT_FALSE(IsNextSendMark(date)) << date;
}

TEST(SendTaskMarksTest, NextDeliveryTimeOfStatusAndMark) {
  struct Case {
    bool hasStatus;
    int status;
    TDateTime nextSend, expected;
  };
  // An expected 0 means no next delivery. Status 1 keeps 21, 124 and a real date but turns 15 and
  // 17.5 into 0, and without a status even mark 123 gives 0.
  const Case cases[] = {
      {true, 0, 123, 123},      {true, 1, 124, 124},   {true, 1, kCaseNow, kCaseNow}, {true, 1, 17.5, 0},
      {true, 1, 15, 0},         {true, 0, 19, 0},      {true, 1, 21, 21},     {true, 11, 123, 0},
      {true, 5, 123, 0},        {true, 7, 123, 0},     {true, 9, 123, 0},     {true, 13, 123, 0},
      {false, 0, 123, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextDeliveryTime(c.hasStatus, c.status, c.nextSend), c.expected) << c.status << " " << c.nextSend;
}

}  // namespace
}  // namespace qvt::test
