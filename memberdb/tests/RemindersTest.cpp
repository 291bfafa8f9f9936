/*
 * Checks when reminders fall due, to whom a pass sends them, and which dates and counters it
 * leaves behind. The tests set base dates on memberships and member records, run
 * SendReminderMessages at the fixture's set time and compare the "member:group" texts collected in
 * reminders. A group of -1 there marks the default reminder, which belongs to the member record
 * and not to a membership. Further tests cover the cached group list, the calculated next dates
 * and the membership view.
 */
#include <gtest/gtest.h>

#include "foundation/Exceptions.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/ReminderCache.h"
#include "memberdb/ReminderInterval.h"
#include "memberdb/Reminders.h"
#include "memberdb/tests/AutomatedMemberFixture.h"

namespace qvt::test {
namespace {

TDateTime At(int y, int m, int d, int hour = 10) { return EncodeDateTime(QDate(y, m, d), QTime(hour, 0)); }

// Frequencies above 10000 count weeks: 10002 is two weeks, so 1 March becomes 15 March. Others
// count months, and a day the target month lacks becomes its last day: three months back from 31
// May gives 28 February. The time of day is kept.
TEST(ReminderIntervalTest, MonthsUpToTenThousandAndWeeksAbove) {
  struct Case {
    int Frequency;
    TDateTime Base;
    int Direction;
    TDateTime Expected;
  } cases[] = {
      {10002, At(2026, 3, 1), 1, At(2026, 3, 15)},
      {10001, At(2026, 3, 1), -1, At(2026, 2, 22)},
      {10004, At(2026, 12, 20), 1, At(2027, 1, 17)},
      {3, At(2026, 1, 15), 1, At(2026, 4, 15)},
      {1, At(2026, 3, 31), -1, At(2026, 2, 28)},
      {3, At(2026, 5, 31), -1, At(2026, 2, 28)},
      {12, At(2024, 2, 29), 1, At(2025, 2, 28)},
      {0, At(2026, 6, 15), -1, At(2025, 6, 15)},  // below 1 counts as 12 months
      {-5, At(2026, 6, 15), 1, At(2027, 6, 15)},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ShiftByReminderInterval(c.Base, c.Frequency, c.Direction), c.Expected)
        << c.Frequency << " " << DateTimeToIsoText(c.Base).toStdString();
}

class RemindersTest : public AutomatedMemberTest {
protected:
  // Mode 1 makes a group send reminders and mode 0 does not. A group with mode 2 is left out of
  // the reminder group list and has no next date either.
  int ReminderGroup(const QString& name, int mode) {
    TGroupProperties p;
    p.Reminder = mode;
    return CreateGroup(*dm, false, name, p);
  }
  // Overwrites the date and the counter after joining, so a test starts from its own values and
  // not from what joining stored. EditRecord works on the current row, so the link must be located
  // first.
  void Join(int member, int group, TDateTime lastReminder, int sent = 0) {
    ASSERT_EQ(AddUserToGroup(*dm, true, member, group, 0, "", false, false, false, "", false, false), mrDone);
    ASSERT_TRUE(LocateMemberGroupLink(*dm, member, group));
    EditRecord(*dm->tblLinks, [&](TLORNEXTable& l) {
      SetDateTimeField(l, "LastReminder", lastReminder);
      l.FieldByName("ReminderSentCount")->SetAsInteger(sent);
    });
  }
  void MemberLastReminder(int member, TDateTime value) {
    ASSERT_TRUE(MemberExists(member));
    EditRecord(*dm->tblMain, [&](TLORNEXTable& m) { SetDateTimeField(m, "LastReminder", value); });
  }
  // Leaves tblLinks on this membership. The check is an EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  int LinkCount(int member, int group) {
    EXPECT_TRUE(LocateMemberGroupLink(*dm, member, group));
    return dm->tblLinks->FieldByName("ReminderSentCount")->AsInteger();
  }
};

TEST_F(RemindersTest, GroupRemindersGoToTheMembershipsDueOfGroupsWithReminders) {
  const int sports = ReminderGroup("Sports", 1), chess = ReminderGroup("Chess", 0);
  const int ann = AddMember("ann@example.com"), bob = AddMember("bob@example.com"),
            cid = AddMember("cid@example.com"), dan = AddMember("dan@example.com");
  // At an interval of twelve months cid was due again on 1 May 2026, while bob's turn comes only
  // on 1 March 2027.
  Join(ann, sports, 0);                     // never reminded: due at once
  Join(bob, sports, At(2026, 3, 1));        // reminded recently
  Join(cid, sports, At(2025, 5, 1));        // over a year ago
  Join(dan, chess, At(2020, 1, 1));         // the group sends no reminders
  for (int id : {ann, bob, cid, dan}) MemberLastReminder(id, At(2026, 6, 1));
  // The result is 0 although two reminders go out, so it is not a count of messages.
  EXPECT_EQ(SendReminderMessages(*dm), 0);
  // Sorted because the order of sending is not part of what is checked.
  reminders.sort();
  EXPECT_EQ(reminders, (QStringList{QStringLiteral("%1:%2").arg(ann).arg(sports),
                                    QStringLiteral("%1:%2").arg(cid).arg(sports)}));
  EXPECT_EQ(LinkCount(ann, sports), 1);
  // A group reminder counts on the member record as well as on the membership.
  EXPECT_EQ(MemberValue(ann, "ReminderSentCount"), 1);
  EXPECT_EQ(LinkCount(bob, sports), 0);
  // The dates stored by the sender make the next day's pass send nothing.
  reminders.clear();
  SetNow(At(2026, 6, 16));
  SendReminderMessages(*dm);
  EXPECT_TRUE(reminders.isEmpty()) << reminders.join(",").toStdString();
  // The progress lines were not cleared between the passes, so two is the total for both.
  EXPECT_EQ(progress.filter("Generating Reminders|Generating group reminders for member #").size(), 2);
}

TEST_F(RemindersTest, DefaultRemindersOnlyWithTheUnassignedGroupsSetting) {
  const int sports = ReminderGroup("Sports", 1);
  const int ann = AddMember("ann@example.com"), bob = AddMember("bob@example.com"), blank = AddMember("");
  Join(ann, sports, 0);
  MemberLastReminder(ann, At(2025, 1, 1));
  MemberLastReminder(bob, At(2026, 6, 1));
  MemberLastReminder(blank, 0);
  // Ann's member record is long overdue too, but with the setting off only her membership is
  // reminded.
  SendReminderMessages(*dm);
  EXPECT_EQ(reminders, QStringList{QStringLiteral("%1:%2").arg(ann).arg(sports)});
  reminders.clear();
  settings.Unassigned = true;
  // Set back to an overdue date, so her record is due whatever the first pass stored there.
  MemberLastReminder(ann, At(2025, 1, 1));
  SendReminderMessages(*dm);
  // Ann's membership was reminded today; her member record is due. The
  // member without an address is skipped.
  EXPECT_EQ(reminders, QStringList{QStringLiteral("%1:-1").arg(ann)});
  // One from the group reminder of the first pass and one from the default reminder of the second.
  EXPECT_EQ(MemberValue(ann, "ReminderSentCount"), 2);
}

TEST_F(RemindersTest, AFrequencyBelowOneIsStoredAsTwelveAndTheWeeksFormCounts) {
  const int sports = ReminderGroup("Sports", 1);
  const int ann = AddMember("ann@example.com");
  Join(ann, sports, At(2026, 6, 2));
  // The pass itself writes 12 back into the setting. Twelve months from 2 June 2026 is not yet
  // due, so nothing goes out.
  settings.Frequency = 0;
  SendReminderMessages(*dm);
  EXPECT_EQ(settings.Frequency, 12);
  EXPECT_TRUE(reminders.isEmpty());
  settings.Frequency = 10001;  // one week: due again
  SendReminderMessages(*dm);
  EXPECT_EQ(reminders.size(), 1);
}

TEST_F(RemindersTest, ACancelledPassEndsItAndSkipsTheDefaultPass) {
  const int sports = ReminderGroup("Sports", 1);
  settings.Unassigned = true;
  for (const char* email : {"a@example.com", "b@example.com", "c@example.com"}) Join(AddMember(email), sports, 0);
  int calls = 0;
  // Returning false cancels. The first group line makes calls 1 and goes on, the second makes it 2
  // and stops the pass, so one of three members is reminded. Other progress texts always continue,
  // which leaves the group pass as the only place to cancel.
  MainWindowServices().ShowProgress = [&](const QString&, const QString& text, int, int, bool, bool) {
    return !text.startsWith("Generating group reminders") || ++calls < 2;
  };
  SendReminderMessages(*dm);
  EXPECT_EQ(reminders.size(), 1);
  // A cancelled pass must still switch the data sources back on, or the tables' views would stay
  // cut off.
  EXPECT_TRUE(dm->DataSourcesEnabled());
}

TEST_F(RemindersTest, WithoutTheSenderNothingIsSentAndTheErrorIsLogged) {
  const int sports = ReminderGroup("Sports", 1);
  Join(AddMember("ann@example.com"), sports, 0);
  // An empty hook removes the sender. The pass then logs the error and returns instead of raising
  // it.
  SetMemberMessageSendersHook({});
  SendReminderMessages(*dm);
  EXPECT_TRUE(reminders.isEmpty());
  EXPECT_FALSE(log.filter("SendReminderMessages: Error: the reminder sender is not installed").isEmpty());
}

TEST_F(RemindersTest, ReminderGroupsAndUseFollowTheGroupTable) {
  // The answer is a code: 1 for not in use, 2 for in use.
  EXPECT_EQ(GetRemindersInUse(*dm), 1);
  EXPECT_EQ(GetReminderGroupIDs(*dm, true), "");
  // When no group qualifies the cache holds "X" in place of a list, a mark that callers do not get
  // to see.
  EXPECT_EQ(ReminderCache().ReminderGroupIDs, "X");
  EXPECT_EQ(GetWelcomeMessagesInUse(*dm), 1);
  const int sports = ReminderGroup("Sports", 1), chess = ReminderGroup("Chess", 1);
  ReminderGroup("Golf", 2);
  // Posting the groups emptied the caches.
  EXPECT_EQ(GetRemindersInUse(*dm), 2);
  EXPECT_EQ(GetReminderGroupIDs(*dm, true), QStringLiteral("%1,%2").arg(sports).arg(chess));
  settings.WelcomeUnassigned = true;
  EXPECT_EQ(GetWelcomeMessagesInUse(*dm), 2);
  ASSERT_TRUE(LocateGroupByID(*dm, chess, true));
  // Deleting only sets a flag on the group row. The list must leave the group out and must not
  // come from the cache filled above.
  EditRecord(*dm->tblGroups, [](TLORNEXTable& g) { g.FieldByName("GroupDeleted")->SetAsBoolean(true); });
  EXPECT_EQ(GetReminderGroupIDs(*dm, true), QString::number(sports));
}

TEST_F(RemindersTest, NextReminderDates) {
  const int sports = ReminderGroup("Sports", 1), golf = ReminderGroup("Golf", 2);
  const int ann = AddMember("ann@example.com"), bob = AddMember("bob@example.com");
  Join(ann, sports, At(2026, 1, 31));
  Join(ann, golf, At(2026, 1, 31));
  Join(bob, sports, 0);
  MemberLastReminder(ann, At(2026, 2, 10));
  settings.Frequency = 1;
  // One month after 31 January is held at 28 February, the last day of that month.
  EXPECT_DOUBLE_EQ(GetNextReminderDateForCurrentUser(*dm, ann, sports), At(2026, 2, 28));
  EXPECT_EQ(GetNextReminderDateForCurrentUser(*dm, ann, golf), 0);
  EXPECT_EQ(GetNextReminderDateForCurrentUser(*dm, bob, sports), 0);  // never reminded: no base
  EXPECT_EQ(GetNextReminderDateForCurrentUser(*dm, ann, -1), 0);     // default reminders off
  settings.Unassigned = true;
  // For group -1 the base is the member record, so 10 February gives 10 March, not the
  // membership's 28 February.
  EXPECT_DOUBLE_EQ(GetNextReminderDateForCurrentUser(*dm, ann, -1), At(2026, 3, 10));
  ASSERT_TRUE(MemberExists(ann));
  // A member ID of -1 means the current row of the member table, which is why ann is located just
  // before.
  EXPECT_DOUBLE_EQ(GetNextReminderDateForCurrentUser(*dm, -1, -1), At(2026, 3, 10));
  // Unknown groups and memberships are logged and answer 0.
  EXPECT_EQ(GetNextReminderDateForCurrentUser(*dm, bob, golf), 0);
  EXPECT_EQ(GetNextReminderDateForCurrentUser(*dm, ann, 999), 0);
  EXPECT_EQ(log.filter("GetNextReminderDateForCurrentUser: Error: ").size(), 1);

  // The next date set is the one read back; the counter does not move.
  ASSERT_TRUE(MemberExists(bob));
  // Works on the current member, so bob must be located first. His membership had no base date, so
  // the call has to give it one: with a one-month interval, 1 August leads to 1 September.
  SetNextReminderDateForCurrentMember(*dm, sports, true, At(2026, 9, 1));
  EXPECT_DOUBLE_EQ(GetNextReminderDateForCurrentUser(*dm, bob, sports), At(2026, 9, 1));
  EXPECT_EQ(LinkCount(bob, sports), 0);
  ASSERT_TRUE(MemberExists(bob));
  // Setting a date for an unknown group raises, whereas asking for one above only answers 0.
  EXPECT_THROW(SetCurrentMemberLastReminder(*dm, 999, true, 0, true), EError);
}

TEST_F(RemindersTest, TheMembershipViewShowsTheLastAndNextReminder) {
  const int sports = ReminderGroup("Sports", 1), golf = ReminderGroup("Golf", 0);
  const int ann = AddMember("ann@example.com"), bob = AddMember("bob@example.com");
  // The sent counts matter to the view: with 1 the last reminder stays blank, with 2 or 3 its date
  // is shown.
  Join(ann, sports, At(2026, 1, 10), 2);
  Join(bob, sports, At(2026, 2, 10), 1);
  Join(bob, golf, At(2026, 2, 10), 3);
  TLORNEXTable& display = *dm->tblLinks_Display;
  // Opened after the joins, so the view includes all three memberships.
  display.Open();
  QStringList rows;
  for (display.First(); !display.Eof(); display.Next()) {
    const auto text = [&](const char* field) {
      const QVariant v = display.FieldByName(field)->AsVariant();
      return v.isNull() ? QStringLiteral("-") : DateToIsoText(QDateTimeToDateTime(v.toDateTime()));
    };
    rows << display.FieldByName("Email")->AsString() + "|" + text("LastReminderDisplay") + "|" + text("NextReminder");
  }
  // Bob's first row is sports, with no last date but a next one twelve months on. His second is
  // golf, which has a last date but no next one because the group sends no reminders.
  EXPECT_EQ(rows, (QStringList{"ann@example.com|2026-01-10|2027-01-10", "bob@example.com|-|2027-02-10",
                               "bob@example.com|2026-02-10|-"}));
}

}  // namespace
}  // namespace qvt::test
