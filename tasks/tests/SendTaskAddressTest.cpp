#include "memberdb/HistoryFieldValues.h"
#include "tasks/TaskAccessors.h"
#include "tasks/SendTaskAddress.h"
#include "tasks/SendTaskStates.h"
#include "tasks/tests/TaskTablesFixture.h"

using namespace qvt::test;

namespace {

class SendTaskAddressTest : public TaskTablesTest {
protected:
  // A task for Member in State whose recipient is the member's old address.
  int AddTask(int Member, int State) {
    TLORNEXTable& t = *dm->tblSendTasks;
    AppendAndPost(t, [&] {
      SetTextField(t, "TaskName", QStringLiteral("Reminder"));
      t.FieldByName("CheckUserID")->SetAsInteger(Member);
      t.FieldByName("Status")->SetAsInteger(State);
      SetTextField(t, "DisplayRecipients", QStringLiteral("old@example.com"));
      SetTextField(t, "SendCustomToRecip", QStringLiteral("old@example.com"));
    });
    return t.FieldByName("Index")->AsInteger();
  }
  QString Field(int Task, const char* Name) {
    TLORNEXTable& t = *dm->tblSendTasks;
    t.SetFiltered(false);
    EXPECT_TRUE(t.Locate("Index", Task, 0));
    return t.FieldByName(Name)->AsString();
  }
};

TEST_F(SendTaskAddressTest, OnlyTheMembersTasksStillToBeSentTakeTheNewAddress) {
  struct TCase {
    int member;
    int state;
    bool changed;
  };
  const TCase cases[] = {
      {5, tsPending, true},    {5, tsActive, true},   {5, tsPaused, true},   {5, tsError, true},
      {5, tsCompleted, false}, {5, tsCancelled, false}, {5, tsArchived, false}, {6, tsPending, false},
  };
  std::vector<int> tasks;
  for (const TCase& c : cases) tasks.push_back(AddTask(c.member, c.state));
  // A quote and a percent sign in the name reach the row as written.
  const TSmtpAddress address{"Ann O'Neil 100%", "ann@example.com"};
  ASSERT_TRUE(UpdateMemberAddressInSendTasks(*dm, 5, address));
  const QString text = GetSmtpAddressText(address);
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    SCOPED_TRACE(i);
    const QString expected = cases[i].changed ? text : QStringLiteral("old@example.com");
    EXPECT_EQ(Field(tasks[i], "DisplayRecipients"), expected);
    EXPECT_EQ(Field(tasks[i], "SendCustomToRecip"), expected);
  }
  // No member: nothing changes.
  ASSERT_TRUE(UpdateMemberAddressInSendTasks(*dm, 0, TSmtpAddress{"", "x@example.com"}));
  EXPECT_EQ(Field(tasks.back(), "DisplayRecipients"), "old@example.com");
}

}  // namespace
