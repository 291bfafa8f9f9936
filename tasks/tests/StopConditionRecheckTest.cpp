/*
 * Tests setting back the dates on which tasks were last checked, so that the next check is due at
 * once. The rule itself is tested on bare numbers first. The fixture tests then create real task
 * rows, run the walk over the table and read the dates back. They also check that the walk leaves
 * the table's filter as it found it.
 */
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "sending/SendingProfile.h"
#include "tasks/tests/SendTaskRows.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/StopConditionRecheck.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

// A check more recent than the frequency moves to one day beyond it: with 7 days, now - 1 becomes
// now - 8. A date already at least 7 days old, or 0 for never, stays as it is.
TEST(StopConditionRecheckRule, RecentChecksGoBackPastTheFrequency) {
  const TDateTime now = 46000.5;
  const struct {
    const char* name;
    TDateTime last;
    int frequency;
    TDateTime expected;
  } cases[] = {
      {"checked yesterday, every 7 days", now - 1, 7, now - 8},
      {"checked just now", now, 7, now - 8},
      {"checked ten days ago", now - 10, 7, now - 10},
      {"checked exactly at the frequency", now - 7, 7, now - 7},
      {"never checked", 0, 7, 0},
      {"checked yesterday, every day", now - 0.5, 1, now - 2},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RecheckedDate(c.last, now, c.frequency), c.expected) << c.name;
}

class StopConditionRecheckTest : public TaskTablesTest {
protected:
  int Task(const QString& Name, double CheckedDaysAgo) {
    TXMessage m;
    m.Subject = Name;
    m.Body = "Body";
    const int id = AppendSendTask(*dm, Name, kAdminRoleProfileID, m, Folder() + "/" + Name + ".dat", 3);
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // returning int.
    EXPECT_TRUE(LocateSendTask(*dm, id));
    EditRecord(*dm->tblSendTasks, [&](TLORNEXTable& t) {
      SetDateTimeField(t, "LastCheckedUnsubscribed", Now() - CheckedDaysAgo);
      SetDateTimeField(t, "LastCheckedStopConditions", Now() - CheckedDaysAgo);
    });
    return id;
  }
  std::pair<TDateTime, TDateTime> Dates(int Id) {
    EXPECT_TRUE(LocateSendTask(*dm, Id));
    TLORNEXTable& t = *dm->tblSendTasks;
    return {DateTimeField(t, "LastCheckedUnsubscribed"), DateTimeField(t, "LastCheckedStopConditions")};
  }
};

TEST_F(StopConditionRecheckTest, TheWalkSetsBackRecentTasksOnlyAndRestoresTheFilter) {
  const int yesterday = Task("Yesterday", 1);
  const int tenDays = Task("TenDays", 10);
  TLORNEXTable& t = *dm->tblSendTasks;
  // A filter that hides the task checked yesterday: the walk still reaches it.
  t.SetFilter(QStringLiteral("Index = %1").arg(tenDays));
  t.SetFiltered(true);

  EXPECT_EQ(RecheckStopConditions(*dm, Now(), 7), 1);

  EXPECT_TRUE(t.Filtered());
  // The filter would hide yesterday's task from the lookup in Dates().
  t.SetFiltered(false);
  const auto [unsubscribed, stopConditions] = Dates(yesterday);
  // Now() has moved on since the walk. The tolerance of 1e-6 days is about 86 milliseconds.
  EXPECT_NEAR(unsubscribed, Now() - 8, 1e-6);
  EXPECT_NEAR(stopConditions, Now() - 8, 1e-6);
  const auto [oldUnsubscribed, oldStopConditions] = Dates(tenDays);
  EXPECT_NEAR(oldUnsubscribed, Now() - 10, 1e-6);
  EXPECT_NEAR(oldStopConditions, Now() - 10, 1e-6);
}

TEST_F(StopConditionRecheckTest, AnUnfilteredTableStaysUnfiltered) {
  Task("Yesterday", 1);
  EXPECT_EQ(RecheckStopConditions(*dm, Now(), 7), 1);
  EXPECT_FALSE(dm->tblSendTasks->Filtered());
  // The first pass left the date 8 days back, which is past the frequency of 7, so a second pass
  // changes nothing.
  EXPECT_EQ(RecheckStopConditions(*dm, Now(), 7), 0);  // already set back
}

}  // namespace
}  // namespace qvt::test
