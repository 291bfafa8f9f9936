/*
 * Checks the functions that read and change a sending task's row, against a real task table. Most
 * tests add a task, force its row into a given state with SetState(), call one function and read
 * the row back. Many of these functions work on the row on which tblSendTasks stands, so the
 * table's position is state shared between the helpers and the code under test. The last test runs
 * two processes on one database to check that task IDs stay distinct.
 */
#include <set>

#include "foundation/Exceptions.h"
#include "memberdb/ListTableCreation.h"
#include "tasks/TaskAccessors.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfile.h"
#include "tableengine/storage/tests/ProcessTestSupport.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskWriters.h"
#include "tasks/tests/TaskTablesFixture.h"
#include "tasks/tests/TransitionCases.h"

namespace qvt::test {
namespace {

// Task rows of a real task table.
class SendTaskRecordTest : public TaskTablesTest {
protected:
  // Appends a task as the send-message window would; tblSendTasks stands on it.
  int AddTask(int MessageType, int ProfileID = kAdminRoleProfileID, int ResendDays = 0) {
    dm->tblSendTasks->Append();
    SetSendTaskGeneralFields(*dm, "Task", GetNextSendTaskID(*dm), MessageType, ProfileID, TSmtpAddress{},
                             tcSendNow, QString());
    SetSendTaskRecipientFields(*dm, 10, "Group A", nullptr, nullptr, nullptr, -1, "list.dat");
    // Set while the new row is still being edited, so it is saved by the same post as the other
    // fields.
    dm->tblSendTasks->FieldByName("AutoResendDays")->SetAsInteger(ResendDays);
    return PostNewSendTask(*dm);
  }
  // Writes the state straight into the current row without going through the transition rules, so
  // a test can start from any combination. UpdateRecips is not written here; a test that needs it
  // sets it itself.
  void SetState(const TSendTaskState& s) {
    TLORNEXTable& t = *dm->tblSendTasks;
    t.Edit();
    t.FieldByName("Status")->SetAsInteger(s.Status);
    SetDateTimeField(t, "NextSend", s.NextSend);
    t.FieldByName("SendAttempts")->SetAsInteger(s.SendAttempts);
    SetTextField(t, "LastError", s.LastError);
    SetDateTimeField(t, "SendingStartDate", s.SendingStartDate);
    SetDateTimeField(t, "SendingLastDate", s.SendingLastDate);
    t.Post();
  }
  QString StatusText() { return GetSendTaskStatusText(*dm, *dm->tblSendTasks); }
};

TEST_F(SendTaskRecordTest, EveryTransitionOnARealRow) {
  const int task = AddTask(tmtAdminMessage);
  // The cases share one row, so SetState() must overwrite everything that the case before left
  // behind. Refused events are checked as well: the row must then hold the state that the case
  // lists.
  for (const TransitionCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LocateSendTask(*dm, task));
    SetState(c.from);
    EXPECT_EQ(ApplySendTaskEvent(*dm, c.event, c.args), c.allowed);
    // Reads the row anew from the table, so the checks see what was stored.
    dm->tblSendTasks->Refresh();
    ASSERT_TRUE(LocateSendTask(*dm, task));
    const TSendTaskState row = ReadSendTaskState(*dm->tblSendTasks);
    EXPECT_EQ(row.Status, c.status);
    // Dates are counted in days, so 1e-6 allows for a difference of about 0.09 seconds.
    EXPECT_NEAR(row.NextSend, c.nextSend, 1e-6);
    EXPECT_EQ(row.SendAttempts, c.attempts);
    EXPECT_EQ(row.LastError, c.lastError);
  }
}

TEST_F(SendTaskRecordTest, MarksSortBeforeRealDatesInTheNextSendIndex) {
  // 123 and 124 are marks kept in the same field as real dates. A real date is a day count in the
  // tens of thousands, so the marks sort first. The rows are added out of order, so that insertion
  // order can't pass for index order.
  const TDateTime dates[] = {Now() + 1, 124, Now() - 1, 123};
  for (TDateTime date : dates) {
    AddTask(tmtAdminMessage);
    SetState(State(tsActive, date));
  }
  TLORNEXTable& t = *dm->tblSendTasks;
  t.SetIndexName("ByNextSend");
  std::vector<TDateTime> order;
  for (t.First(); !t.Eof(); t.Next()) order.push_back(DateTimeField(t, "NextSend"));
  // The checks below index the list, so a wrong size has to end the test here.
  ASSERT_EQ(order.size(), 4u);
  EXPECT_NEAR(order[0], 123, 1e-6);
  EXPECT_NEAR(order[1], 124, 1e-6);
  EXPECT_NEAR(order[2], Now() - 1, 1e-6);
  EXPECT_NEAR(order[3], Now() + 1, 1e-6);
}

TEST_F(SendTaskRecordTest, SettingTheSendingStateDelayingAndPausingTheCurrentTask) {
  AddTask(tmtAutomatedMessage);
  dm->tblSendTasks->Edit();
  // Set by hand so that the check further down can show that the flag has been cleared.
  dm->tblSendTasks->FieldByName("UpdateRecips")->SetAsBoolean(true);
  dm->tblSendTasks->Post();
  // A failure without a stated reason puts the task in error. The text "Unknown error encountered"
  // is still on the row after the next call has made the task active again.
  SetCurrentTaskSendingState(*dm, false, false);
  EXPECT_EQ(ReadSendTaskState(*dm->tblSendTasks).Status, tsError);
  SetCurrentTaskSendingState(*dm, true, true);
  TSendTaskState s = ReadSendTaskState(*dm->tblSendTasks);
  EXPECT_EQ(s.Status, tsActive);
  EXPECT_EQ(s.LastError, "Unknown error encountered");
  EXPECT_NEAR(s.SendingStartDate, Now(), 1e-6);
  EXPECT_FALSE(s.UpdateRecips);

  services.maxSendAttempts = 3;
  // Each delay adds one attempt and waits 5 minutes longer: 5, 10, then 15 minutes after the
  // third. The reason is stored without its surrounding blanks.
  for (int attempt = 1; attempt <= 3; ++attempt) DelayCurrentSendingTask(*dm, " no connection ");
  s = ReadSendTaskState(*dm->tblSendTasks);
  EXPECT_EQ(s.SendAttempts, 3);
  EXPECT_EQ(s.Status, tsActive);
  EXPECT_NEAR(s.NextSend, Now() + 15 * kMinute, 1e-6);
  EXPECT_EQ(s.LastError, "no connection");
  // The fourth delay goes beyond maxSendAttempts, so the task ends in error instead of waiting
  // again.
  DelayCurrentSendingTask(*dm, QString());
  EXPECT_EQ(ReadSendTaskState(*dm->tblSendTasks).Status, tsError);

  // The active task is paused on its row and its run asked to stop.
  services.activeTask = dm->tblSendTasks->FieldByName("Index")->AsInteger();
  PauseCurrentSendingTask(*dm, "Paused by the user");
  s = ReadSendTaskState(*dm->tblSendTasks);
  EXPECT_EQ(s.Status, tsPaused);
  EXPECT_EQ(NextSendMark(s.NextSend), kNextSendPaused);
  EXPECT_EQ(s.LastError, "Paused by the user");
  EXPECT_EQ(SendCancelFlag(), scPause);
}

TEST_F(SendTaskRecordTest, NextSendingOfTheCurrentTask) {
  AddTask(tmtAdminMessage);
  const struct {
    int status;
    TDateTime nextSend, expected;
  } cases[] = {{0, 123, 123}, {1, 17.5, 0}, {11, 123, 0}, {1, Now() + 1, Now() + 1}, {5, 123, 0}};
  // A result of 0 means that no sending is coming up, as for the paused and the completed row. A
  // pending row gives its mark 123 back unchanged, and an active row gives its real date. An
  // active row with 17.5 also counts as having nothing ahead.
  for (const auto& c : cases) {
    SetState(State(c.status, c.nextSend));
    bool waiting = false;
    EXPECT_NEAR(NextSendingForCurrentSendTask(*dm, waiting), c.expected, 1e-6) << c.status << " " << c.nextSend;
    EXPECT_FALSE(waiting);
  }
}

TEST_F(SendTaskRecordTest, ATaskHeldBackByTheSendingLimitWaitsForTheEndOfThePeriod) {
  TSendingCountRestriction& count = SendingLimits().Count;
  count.CountRestrictionEnabled = true;
  count.CountRestrictionMaxRecipients = 10;
  count.CountRestrictionPerMinutes = 60;
  // The period of 60 minutes began 10 minutes ago and its 10 recipients are used up, so sending
  // can go on in 60 - 10 = 50 minutes.
  count.CountRestrictionPeriodStart = Now() - 10 * kMinute;
  count.CountRestrictionSentCountForPeriod = 10;
  AddTask(tmtAdminMessage);
  SetState(State(tsActive, 123));
  bool waiting = false;
  EXPECT_NEAR(NextSendingForCurrentSendTask(*dm, waiting), Now() + 50 * kMinute, 1e-6);
  EXPECT_TRUE(waiting);
  const QString text = StatusText();
  EXPECT_TRUE(text.startsWith("Waiting until ") && text.endsWith(" (ISP Limits)")) << text.toStdString();
  // SMS is bound by no period limit.
  AddTask(tmtAdminMessage, kSmsProfileID);
  SetState(State(tsActive, 123));
  waiting = false;
  EXPECT_NEAR(NextSendingForCurrentSendTask(*dm, waiting), 123, 1e-6);
  EXPECT_FALSE(waiting);
  EXPECT_EQ(StatusText(), "Active");
  // The limits are state shared by the whole process; left in place, they would hold back the
  // tasks of later tests.
  SendingLimits() = TSendingLimitState{};
}

TEST_F(SendTaskRecordTest, DefaultNamesByMessageTypeAndRecurrence) {
  const QString date = DateToShortText(Now());
  const struct {
    int type, profile, resendDays;
    QString name;
  } cases[] = {
      {0, kAdminRoleProfileID, 0, "Admin message on " + date},
      {0, kAdminRoleProfileID, 3, "Admin message on " + date + " (Recurring)"},
      {1, kAdminRoleProfileID, 0, "Admin forward on " + date},
      {2, kForwardingRoleProfileID, 0, "Member message on " + date},
      {3, kAutomatedRoleProfileID, 0, "Automated message on " + date},
      {3, kAutomatedRoleProfileID, 7, "Automated message on " + date + " (Recurring)"},
      {0, kSmsProfileID, 0, "SMS on " + date},
      {6, kAdminRoleProfileID, 0, ""},
  };
  // AddTask() leaves the table on the new row, which is the row that the name is made for. The SMS
  // profile decides the name ahead of message type 0, and the unknown type 6 gives an empty name.
  for (const auto& c : cases) {
    AddTask(c.type, c.profile, c.resendDays);
    EXPECT_EQ(GetSendTaskDefaultName(*dm), c.name) << c.type;
  }
}

TEST_F(SendTaskRecordTest, LocatingATaskSwitchesAHidingFilterOff) {
  const int first = AddTask(tmtAdminMessage), second = AddTask(tmtAutomatedMessage);
  TLORNEXTable& t = *dm->tblSendTasks;
  // The filter shows only automated messages, so the second task can be found with it on, while
  // the first is found only once the filter is off.
  t.SetFilter("\"MessageType\"=3");
  t.SetFiltered(true);
  EXPECT_TRUE(LocateSendTask(*dm, second));
  EXPECT_TRUE(LocateSendTask(*dm, first));
  EXPECT_FALSE(t.Filtered());
  EXPECT_FALSE(LocateSendTask(*dm, -1));
  EXPECT_FALSE(LocateSendTask(*dm, second + 100));
  EXPECT_NO_THROW(CheckSendTaskExists(*dm, second));
  // The exception is caught by hand because its text is checked too.
  try {
    CheckSendTaskExists(*dm, second + 100);
    ADD_FAILURE() << "no error";
  } catch (const EError& e) {
    EXPECT_STREQ(e.what(), "Task ID not found");
  }
}

TEST_F(SendTaskRecordTest, StatusTexts) {
  AddTask(tmtAdminMessage);
  const int index = dm->tblSendTasks->FieldByName("Index")->AsInteger();
  const TDateTime lastRun = Now() - 2;
  const QString ran = DateTimeToFriendlyText(true, false, lastRun);
  // Puts the current row in the given state and returns the status text for it.
  auto with = [&](int status, TDateTime next, const QString& error, TDateTime last) {
    TSendTaskState s = State(status, next);
    s.LastError = error;
    s.SendingLastDate = last;
    SetState(s);
    return StatusText();
  };
  EXPECT_EQ(with(5, 15, "", lastRun), "Completed " + ran);
  EXPECT_EQ(with(13, 15, "", lastRun), "Completed " + ran);
  EXPECT_EQ(with(7, 15, "", lastRun), "Cancelled " + ran);
  // Line breaks at the end of a stored error are left out of the status text.
  EXPECT_EQ(with(9, 15, "Server refused\r\n\r\n", lastRun), "Error: Server refused");
  EXPECT_EQ(with(9, 15, "", lastRun), "Error encountered");
  EXPECT_EQ(with(11, 21, "", lastRun), "Paused since " + ran);
  EXPECT_EQ(with(0, 123, "", 0), "Pending");
  EXPECT_EQ(with(1, 123, "", lastRun), "Active");
  EXPECT_EQ(with(1, Now() + 1, "", lastRun), "Scheduled for " + DateTimeToFriendlyText(true, false, Now() + 1));
  // Any number other than this row's own Index stands for another task that is being sent.
  services.activeTask = index + 1;
  EXPECT_EQ(with(1, 123, "", lastRun), "Waiting until sending completes");
  // Cleared first, so that the pause alone holds the task back in the next check.
  services.activeTask = 0;
  SetSendingPause(30);
  EXPECT_EQ(with(1, 123, "", lastRun),
            "Paused until " + DateTimeToFriendlyText(true, false, Now() + 30 * kMinute));
  EXPECT_EQ(GetSendingPauseMinutes(), 30);
  // One minute past the end of the 30-minute pause, which runs out by the clock without being
  // lifted.
  clock.Set(kNow.addSecs(31 * 60));
  EXPECT_FALSE(IsSendingPaused());
  EXPECT_EQ(GetSendingPauseMinutes(), 0);
  EXPECT_EQ(GetTaskLastSentText(*dm->tblSendTasks, true), ran);
}

// Two copies of the program share one database and create tasks at the same
// time; each task gets its own ID.
class SendTaskIDsTest : public MemberDbTest {};

TEST_F(SendTaskIDsTest, TwoCopiesCreatingTasksAtOnceGetDistinctIDs) {
  const QString folder = Folder() + "/";
  constexpr int kPerCopy = 25;
  // The tables are created in a process of their own, which must have ended well before the two
  // copies open them.
  ASSERT_EQ(WaitFor(Spawn([&] {
              CreateOrUpgradeTables(folder, QString(), true, false, false, {}, true);
              return 0;
            })),
            0);
  TPipe go;
  auto copy = [&](const QString& name) {
    return Spawn([&, name] {
      TdmML module;
      module.SetDatabaseFolder(folder);
      module.OpenAllTables();
      // Both copies open their tables first and then wait here, so that their loops start together
      // and compete for IDs.
      go.Wait();
      for (int i = 0; i < kPerCopy; ++i) {
        module.tblSendTasks->Append();
        // The ID the copy would have guessed from its own view of the table.
        SetSendTaskGeneralFields(module, name, GetNextSendTaskID(module), tmtAdminMessage, kAdminRoleProfileID,
                                 TSmtpAddress{}, tcSendNow, QString());
        // Both copies can be given the same number by GetNextSendTaskID(). The ID that counts is
        // the one returned here, and the row must carry it.
        const int id = PostNewSendTask(module);
        // A failed expectation in a child process would not reach the parent, so a mismatch is
        // reported through the exit code.
        if (module.tblSendTasks->FieldByName("TaskID")->AsInteger() != id) return 1;
      }
      return 0;
    });
  };
  const pid_t first = copy("first"), second = copy("second");
  // One signal for each of the two waiting copies.
  go.Signal();
  go.Signal();
  EXPECT_EQ(WaitFor(first), 0);
  EXPECT_EQ(WaitFor(second), 0);

  TdmML module;
  module.SetDatabaseFolder(folder);
  module.OpenAllTables();
  std::set<int> ids;
  int rows = 0;
  TLORNEXTable& t = *module.tblSendTasks;
  for (t.First(); !t.Eof(); t.Next()) {
    ++rows;
    ids.insert(t.FieldByName("TaskID")->AsInteger());
    EXPECT_EQ(t.FieldByName("TaskID")->AsInteger(), t.FieldByName("Index")->AsInteger());
  }
  // 2 * 25 = 50 rows show that no task was lost, and as many different IDs show that none was
  // given twice.
  EXPECT_EQ(rows, 2 * kPerCopy);
  EXPECT_EQ(int(ids.size()), 2 * kPerCopy);
}

}  // namespace
}  // namespace qvt::test
