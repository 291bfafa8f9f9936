#include <gtest/gtest.h>

#include "memberdb/BirthdayGreetings.h"
#include "memberdb/tests/AutomatedMemberFixture.h"

namespace qvt::test {
namespace {

TDateTime Date(int y, int m, int d) { return EncodeDateTime(QDate(y, m, d), QTime(9, 30)); }

TEST(BirthdayRangesTest, SplitAtNewYearAndTheTwentyNinthOfFebruaryInCommonYears) {
  using R = std::vector<std::pair<int, int>>;
  struct Case {
    TDateTime From, To;
    R Expected;
  } cases[] = {
      {Date(2026, 6, 15), Date(2026, 6, 15), R{{615, 615}}},
      {Date(2026, 6, 10), Date(2026, 6, 16), R{{610, 616}}},
      {Date(2026, 12, 29), Date(2027, 1, 2), R{{1229, 1231}, {101, 102}}},
      {Date(2026, 12, 31), Date(2027, 1, 1), R{{1231, 1231}, {101, 101}}},
      {Date(2026, 3, 1), Date(2026, 3, 1), R{{229, 301}}},   // common year: the 29th rides on 1 March
      {Date(2028, 3, 1), Date(2028, 3, 1), R{{301, 301}}},   // leap year: the 29th had its own day
      {Date(2028, 2, 29), Date(2028, 2, 29), R{{229, 229}}},
      {Date(2026, 2, 27), Date(2026, 3, 2), R{{227, 302}}},
      {Date(2026, 2, 28), Date(2026, 2, 28), R{{228, 228}}},
      {Date(2026, 1, 1), Date(2027, 1, 1), R{{101, 1231}}},
      {Date(2026, 6, 16), Date(2026, 6, 15), R{}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BirthdayMonthDayRanges(c.From, c.To), c.Expected) << DateToIsoText(c.From).toStdString();
}

class BirthdayGreetingsTest : public AutomatedMemberTest {};

TEST_F(BirthdayGreetingsTest, TheMembersBornInTheWindowAreGreetedWithTheirDetails) {
  AddMemberBorn("jun14@example.com", QDate(1980, 6, 14));
  AddMemberBorn("jun15@example.com", QDate(1990, 6, 15));
  AddMemberBorn("jun16@example.com", QDate(1970, 6, 16));
  AddMember("none@example.com");
  TBirthdayGreeting seen;
  TMemberMessageSenders senders;
  senders.SendBirthdayGreeting = [&](const TBirthdayGreeting& g) {
    greetings << g.Recipient.Email;
    seen = g;
    return true;
  };
  senders.SendReminderMessage = [](int, int) { return true; };
  senders.SendVacationAcknowledgement = [](const TVacationAcknowledgement&) { return true; };
  SetMemberMessageSendersHook(senders);
  EXPECT_TRUE(SendBirthdayGreetings(*dm, Date(2026, 6, 15), Date(2026, 6, 15)));
  EXPECT_EQ(greetings, QStringList{"jun15@example.com"});
  EXPECT_EQ(DateToIsoText(seen.Birthday), "1990-06-15");
  EXPECT_TRUE(IsQVTAddressEmpty(seen.Postal));
  EXPECT_FALSE(SendBirthdayGreetings(*dm, Date(2026, 6, 17), Date(2026, 6, 20)));
}

TEST_F(BirthdayGreetingsTest, NothingWhileSwitchedOffAndAnErrorWithoutTheSender) {
  AddMemberBorn("jun15@example.com", QDate(1990, 6, 15));
  settings.Birthdays = false;
  EXPECT_FALSE(SendBirthdayGreetings(*dm, Date(2026, 6, 15), Date(2026, 6, 15)));
  settings.Birthdays = true;
  SetMemberMessageSendersHook({});
  EXPECT_FALSE(SendBirthdayGreetings(*dm, Date(2026, 6, 15), Date(2026, 6, 15)));
  EXPECT_FALSE(log.filter("SendBirthdayGreetings: Error: the birthday greeting sender is not installed").isEmpty());
  EXPECT_TRUE(greetings.isEmpty());
}

}  // namespace
}  // namespace qvt::test
