/*
 * Checks the routines that work on an existing send list: resetting statuses for a new run,
 * skipping recipients who left or meet a stop condition, drawing results from the history and
 * saving the list to a file. SetUp makes a list file and a task that names it, so a routine given
 * just the data module can find the list through the task. Copy 0 is the editing copy and copy 1
 * the sending copy of that same file, and several routines accept just one of them. Rows are read
 * back in the order they were added, so expected lists compare by position.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "foundation/Exceptions.h"
#include "testsupport/PythonCsv.h"
#include "foundation/StopDeliveryConditions.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "tasks/SendListChecks.h"
#include "tasks/SendListExport.h"
#include "tasks/SendListResets.h"
#include "tasks/SendListResults.h"
#include "sending/SendingProfile.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskWriters.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

// In the tests below 0 is pending, 2 failed, 4 undeliverable, 5 delivered, 7 unsubscribed, 8
// answered, 9 a removed member and 10 skipped by a rule. The values ascend, so a row's place in an
// expected result tells its former status.
const QList<int> kEveryStatus{0, 1, 2, 4, 5, 7, 8, 9, 10, 12};

// A task with its send list, the checks, resets and result lists over them.
class SendListRoutinesTest : public TaskTablesTest {
protected:
  void SetUp() override {
    TaskTablesTest::SetUp();
    listPath = Folder() + "/qvt_send_task.dat";
    ASSERT_EQ(CreateOrLoadSendMailTable(*dm, 0, listPath, false), listPath);
    dm->tblSendTasks->Append();
    SetSendTaskGeneralFields(*dm, "Task", GetNextSendTaskID(*dm), tmtAdminMessage, kAdminRoleProfileID, TSmtpAddress{},
                             tcSendNow, QString());
    SetSendTaskRecipientFields(*dm, 10, "Group A", nullptr, nullptr, nullptr, -1, listPath);
    task = PostNewSendTask(*dm);
  }
  void TearDown() override {
    // A test may end with either copy open, and both must be closed while dm still exists.
    CloseSendListTable(*dm, 0, false);
    CloseSendListTable(*dm, 1, false);
    TaskTablesTest::TearDown();
  }
  // Reopens the list as the sending copy, as a run does.
  void UseSendingCopy() {
    // False keeps the file, because the sending copy opens the same one.
    CloseSendListTable(*dm, 0, false);
    ASSERT_EQ(CreateOrLoadSendMailTable(*dm, 1, listPath, true), listPath);
  }
  TLORNEXTable& List(int Which) { return GetSendListTable(*dm, Which); }
  void AddRow(int Which, const QString& Email, int Status, int UserID = 0, int BatchID = 0,
              const QString& Name = QString()) {
    AppendRecord(List(Which), [&](TLORNEXTable& t) {
      t.FieldByName("Email")->SetAsString(Email);
      t.FieldByName("FullName")->SetAsString(Name);
      t.FieldByName("SendStatus")->SetAsInteger(Status);
      t.FieldByName("BatchID")->SetAsInteger(BatchID);
      t.FieldByName("UserID")->SetAsInteger(UserID);
    });
  }
  QList<int> Column(int Which, const char* Field) {
    QList<int> v;
    TLORNEXTable& t = List(Which);
    // The loop leaves the cursor at the end, so a test that needs a certain row has to go to it
    // again.
    for (t.First(); !t.Eof(); t.Next()) v << t.FieldByName(Field)->AsInteger();
    return v;
  }
  // Reads whichever task is current, so LocateSendTask comes first after a routine that may have
  // moved the cursor.
  int TaskValue(const char* Field) { return dm->tblSendTasks->FieldByName(Field)->AsInteger(); }
  void SetTask(const std::function<void(TLORNEXTable&)>& Fill) {
    ASSERT_TRUE(LocateSendTask(*dm, task));
    EditRecord(*dm->tblSendTasks, Fill);
  }
  // The entry carries an address but no member, so the result lists have to find it by the
  // address.
  void AddHistory(const QString& Email, int Code, TDateTime Date) {
    AppendRecord(*dm->tblHistory, [&](TLORNEXTable& h) {
      h.FieldByName("Email")->SetAsString(Email);
      h.FieldByName("HistoryCode")->SetAsInteger(Code);
      SetDateTimeField(h, "Date", Date);
    });
  }

  bool LogHas(const QString& Text) const {
    // The list's own contains compares whole lines; this finds a part of one.
    for (const QString& l : log)
      if (l.contains(Text)) return true;
    return false;
  }

  QString listPath;
  int task = 0;
};

TEST_F(SendListRoutinesTest, MarkAllAttemptedAsUnsentResetsUnsentRowsAndKeepsTheOthers) {
  UseSendingCopy();
  // The batch numbers differ from 0 in all rows, so the clearing below can be seen.
  for (int s : kEveryStatus) AddRow(1, QString("s%1@example.net").arg(s), s, 0, 700 + s);
  int sent = -1;
  EXPECT_TRUE(MarkAllAttemptedAsUnsent(*dm, 1, sent, true));
  // Statuses 4, 5, 7 and 8 count as sent.
  EXPECT_EQ(sent, 4);
  EXPECT_EQ(Column(1, "SendStatus"), kEveryStatus);  // counting writes nothing

  EXPECT_TRUE(MarkAllAttemptedAsUnsent(*dm, 1, sent, false));
  EXPECT_EQ(sent, 4);
  EXPECT_EQ(Column(1, "SendStatus"), QList<int>({0, 0, 0, 4, 5, 7, 8, 9, 10, 12}));
  // The batch number is cleared in the kept rows too, while their status stays.
  EXPECT_EQ(Column(1, "BatchID"), QList<int>(10, 0));

  // Only sent and kept rows: nothing remains to send.
  CloseSendListTable(*dm, 1, true);
  UseSendingCopy();
  for (int s : {4, 5, 9, 12}) AddRow(1, QString("d%1@example.net").arg(s), s);
  // False tells the caller that no row is left to send; the count is still given, here for
  // statuses 4 and 5.
  EXPECT_FALSE(MarkAllAttemptedAsUnsent(*dm, 1, sent, false));
  EXPECT_EQ(sent, 2);
}

TEST_F(SendListRoutinesTest, TheEdgeCaseListGivesOneSentThreeUnsentAndKeepsTheSkippedRow) {
  UseSendingCopy();
  for (int s : {0, 1, 2, 5, 10}) AddRow(1, QString("e%1@example.net").arg(s), s);
  int sent = 0;
  EXPECT_TRUE(MarkAllAttemptedAsUnsent(*dm, 1, sent, false));
  // The row with 10 is in neither count: 5 is the one sent, and 0, 1 and 2 are the three unsent.
  EXPECT_EQ(sent, 1);
  EXPECT_TRUE(LogHas("Unsent: 3"));
  EXPECT_EQ(Column(1, "SendStatus"), QList<int>({0, 0, 0, 5, 10}));
}

TEST_F(SendListRoutinesTest, RepairingTheSendingCopyKeepsItsRowsAndPosition) {
  UseSendingCopy();
  for (int s : kEveryStatus) AddRow(1, QString("r%1@example.net").arg(s), s);
  List(1).First();
  List(1).Next();
  List(1).Next();
  // Noted on the third row, r2; the repair has to leave the table open with the cursor on that
  // row.
  const int recNo = List(1).RecNo();
  RepairSendTable(*dm, 1);
  ASSERT_TRUE(List(1).Active());
  EXPECT_EQ(List(1).RecNo(), recNo);
  EXPECT_EQ(List(1).FieldByName("Email")->AsString(), "r2@example.net");
  EXPECT_EQ(Column(1, "SendStatus"), kEveryStatus);
}

TEST_F(SendListRoutinesTest, RoutinesOfTheSendingCopyRefuseTheEditingCopy) {
  int sent = 0;
  // RepairSendTable gets 2, which is neither copy, and the others get the editing copy. The name
  // is also the start of the expected message, so it must match the routine's own spelling.
  const QList<QPair<QString, std::function<void()>>> calls{
      {"MarkAllAttemptedAsUnsent", [&] { MarkAllAttemptedAsUnsent(*dm, 0, sent, false); }},
      {"ResetUnsentRecipientsOfCurrentSendingTask", [&] { ResetUnsentRecipientsOfCurrentSendingTask(*dm, 0); }},
      {"RepairSendTable", [&] { RepairSendTable(*dm, 2); }},
  };
  for (const auto& [name, call] : calls) {
    try {
      call();
      // Reached only when the call returned without an exception.
      ADD_FAILURE() << name.toStdString();
    } catch (const EError& e) {
      EXPECT_EQ(e.MessageText(), name + ": Invalid Sending Table");
    }
  }
  // The rule runs the other way here: result lists belong to the copy on display, 0, and refuse
  // the sending copy.
  try {
    GenerateListOfUnsubscribedRecipientsOfTask(*dm, 1);
    ADD_FAILURE();
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "GenerateListOfUnsubscribedRecipientsOfTask: Invalid Send Display Table");
  }
}

TEST_F(SendListRoutinesTest, ResettingUnsentRecipientsSetsTheTaskCountersToTheSentRows) {
  SetTask([](TLORNEXTable& t) {
    // The old value 9 differs from every expected result, so a counter left alone would show.
    for (const char* f : {"RecipientSent", "RecipientSentSuccess", "RecipientSentFailure", "BouncedCount",
                          "ResponseCount", "UnsubscribedCount"})
      t.FieldByName(f)->SetAsInteger(9);
    t.FieldByName("LastError")->SetAsString("old error");
  });
  UseSendingCopy();
  for (int s : kEveryStatus) AddRow(1, QString("u%1@example.net").arg(s), s);
  EXPECT_TRUE(ResetUnsentRecipientsOfCurrentSendingTask(*dm, 1));
  ASSERT_TRUE(LocateSendTask(*dm, task));
  EXPECT_EQ(TaskValue("RecipientSent"), 4);
  EXPECT_EQ(TaskValue("RecipientSentSuccess"), 4);
  for (const char* f : {"RecipientSentFailure", "BouncedCount", "ResponseCount", "UnsubscribedCount"})
    EXPECT_EQ(TaskValue(f), 0) << f;
  EXPECT_EQ(dm->tblSendTasks->FieldByName("LastError")->AsString(), "");
}

TEST_F(SendListRoutinesTest, ResettingAllRecipientsKeepsRemovedSkippedAndPausedRows) {
  for (int s : kEveryStatus) AddRow(0, QString("a%1@example.net").arg(s), s, 0, 5);
  struct Case {
    int days;
    int status;
    int attempts;
  };
  // With 0 days the task goes back to status 0 with no attempts; with 3 it gets status 1, one
  // attempt and a next sending three days ahead. The second round starts from the rows as the
  // first one reset them.
  for (const Case& c : {Case{0, 0, 0}, Case{3, 1, 1}}) {
    SetTask([](TLORNEXTable& t) {
      t.FieldByName("Status")->SetAsInteger(5);
      t.FieldByName("SendAttempts")->SetAsInteger(0);
      t.FieldByName("RecipientSent")->SetAsInteger(6);
    });
    ResetAllRecipientsOfCurrentSendingTask(*dm, c.days);
    ASSERT_TRUE(LocateSendTask(*dm, task));
    EXPECT_EQ(TaskValue("Status"), c.status);
    EXPECT_EQ(TaskValue("SendAttempts"), c.attempts);
    EXPECT_EQ(TaskValue("RecipientSent"), 0);
    if (c.days > 0) {
      // The exact comparison needs a clock that stands still during the test.
      EXPECT_DOUBLE_EQ(DateTimeField(*dm->tblSendTasks, "NextSend"), Now() + 3);
    }
    // The editing copy was open and is again, with the file's new statuses.
    ASSERT_TRUE(List(0).Active());
    EXPECT_EQ(Column(0, "SendStatus"), QList<int>({0, 0, 0, 0, 0, 0, 0, 9, 10, 12}));
    // Batch 5 stays where the status stayed, unlike in MarkAllAttemptedAsUnsent, which clears it
    // in kept rows too.
    EXPECT_EQ(Column(0, "BatchID"), QList<int>({0, 0, 0, 0, 0, 0, 0, 5, 5, 5}));
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

  SetTask([](TLORNEXTable& t) { t.FieldByName("SendTableFile")->SetAsString("/nonexistent/list.dat"); });
  // A missing file ends in a message and not in an exception, so the call returns normally.
  ResetAllRecipientsOfCurrentSendingTask(*dm, 0);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("An error was encountered resetting your recipient list: Cannot find recipient "
                                     "list: /nonexistent/list.dat"));
}

TEST_F(SendListRoutinesTest, ResettingTheListFileCountsTheRowsChanged) {
  for (int s : kEveryStatus) AddRow(0, QString("f%1@example.net").arg(s), s);
  // The routine takes the file by its path, so the open copy is closed first.
  CloseSendListTable(*dm, 0, false);
  // Ten rows less those with 9, 10 and 12 make 7, so the row already at 0 is counted too.
  EXPECT_EQ(ResetSendingStatusOfAllRecipients(*dm, listPath), 7);
}

TEST_F(SendListRoutinesTest, TheUnsubscriberCheckMarksPendingRowsOfDeletedMembersOnly) {
  const int kept = AddMemberWith("kept@example.net");
  const int gone = AddMemberWith("gone@example.net");
  const int goneSent = AddMemberWith("gonesent@example.net");
  AddRow(0, "kept@example.net", 0, kept);
  AddRow(0, "gone@example.net", 0, gone);
  AddRow(0, "gonesent@example.net", 5, goneSent);
  AddRow(0, "typed@example.net", 0, 0);
  for (int id : {gone, goneSent}) {
    // MemberExists also puts tblMain on the member; without that move Delete would take another
    // record.
    ASSERT_TRUE(MemberExists(id));
    dm->tblMain->Delete();
  }
  CheckCurrentSendListForUnsubscribers(*dm, 0, true);
  // The delivered row keeps 5 although its member is gone, and the typed address with user ID 0
  // belongs to no member that could be missing.
  EXPECT_EQ(Column(0, "SendStatus"), QList<int>({0, 9, 5, 0}));
  ASSERT_TRUE(LocateSendTask(*dm, task));
  EXPECT_EQ(TaskValue("SkippedCount"), 1);
  EXPECT_DOUBLE_EQ(DateTimeField(*dm->tblSendTasks, "LastCheckedUnsubscribed"), Now());
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(SendListRoutinesTest, TheStopConditionsSkipMembersOfTheGroupTheFieldValueAndRecentActivity) {
  const int group = AddGroup("Stoppers");
  const int inGroup = AddMemberWith("ingroup@example.net");
  ASSERT_EQ(AddUserToGroup(*dm, true, inGroup, group, 0, "", false, false, false, "", false, false), 0);
  const int field = CreateCustomField(*dm, "Code", 0, "");
  ASSERT_GT(field, 0);
  const int valued = AddMemberWith("valued@example.net");
  // SetCustomFieldValue gets no member ID and writes to the current member, so this lookup is
  // needed for its move as well as its answer.
  ASSERT_TRUE(MemberExists(valued));
  SetCustomFieldValue(*dm, field, "O'Brien", 0, 0, "", 0);
  const int otherValue = AddMemberWith("other@example.net");
  ASSERT_TRUE(MemberExists(otherValue));
  SetCustomFieldValue(*dm, field, "O'Neil", 0, 0, "", 0);
  const int active = AddMemberWith("active@example.net", [](TLORNEXTable& m) {
    SetDateTimeField(m, "LastActivity", QDateTimeToDateTime(kNow) - 2);
  });
  const int idle = AddMemberWith("idle@example.net", [](TLORNEXTable& m) {
    SetDateTimeField(m, "LastActivity", QDateTimeToDateTime(kNow) - 9);
  });
  for (auto [email, id] : {std::pair{"ingroup@example.net", inGroup}, std::pair{"valued@example.net", valued},
                           std::pair{"other@example.net", otherValue}, std::pair{"active@example.net", active},
                           std::pair{"idle@example.net", idle}})
    AddRow(0, email, 0, id);
  AddRow(0, "ingroup-sent@example.net", 5, inGroup);

  // One condition met is enough: the three skipped members meet one each. O'Neil differs from the
  // stop value after the apostrophe, and with StopDays = 5 activity 2 days ago stops the delivery
  // while activity 9 days ago does not.
  TStopDeliveryConditions c;
  c.StopGroup = "Stoppers";
  c.StopField = "Code";
  c.StopValue = "O'Brien";
  c.StopDays = 5;
  SetTask([&](TLORNEXTable& t) { t.FieldByName("StopConditions")->SetAsString(StopDeliveryConditionsToText(c)); });
  CheckCurrentSendListForStopConditions(*dm, 0, true);
  // The sixth row belongs to a member of the stop group as well, but it was delivered and keeps
  // its 5.
  EXPECT_EQ(Column(0, "SendStatus"), QList<int>({10, 10, 0, 10, 0, 5}));
  ASSERT_TRUE(LocateSendTask(*dm, task));
  EXPECT_EQ(TaskValue("SkippedCount"), 3);
  EXPECT_DOUBLE_EQ(DateTimeField(*dm->tblSendTasks, "LastCheckedStopConditions"), Now());
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(SendListRoutinesTest, AStopGroupThatDoesNotExistMarksNothingAndSaysSoOnlyWhenAsked) {
  const int member = AddMemberWith("m@example.net");
  AddRow(0, "m@example.net", 0, member);
  TStopDeliveryConditions c;
  c.StopGroup = "Nope";
  SetTask([&](TLORNEXTable& t) { t.FieldByName("StopConditions")->SetAsString(StopDeliveryConditionsToText(c)); });
  // The last argument decides whether the invalid group is reported; the list stays as it is
  // either way.
  CheckCurrentSendListForStopConditions(*dm, 0, false);
  EXPECT_TRUE(messages.isEmpty());
  CheckCurrentSendListForStopConditions(*dm, 0, true);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("join the group \"Nope\". However this group is invalid"));
  EXPECT_EQ(Column(0, "SendStatus"), QList<int>({0}));
}

TEST_F(SendListRoutinesTest, ResultListsTakeHistoryInsideTheTasksDatesOnly) {
  const TDateTime now = Now();
  // The last sending at now - 5 sets the ends of the windows: 14 days later, now + 9, for
  // unsubscribes and 3 days later, now - 2, for undeliverable mail. So u-after at now + 10 and
  // b-late at now - 1 fall outside, and u-before at now - 11 lies ahead of the start.
  SetTask([&](TLORNEXTable& t) {
    SetDateTimeField(t, "SendingStartDate", now - 10);
    SetDateTimeField(t, "SendingLastDate", now - 5);
  });
  for (const char* e : {"u-in@example.net", "u-before@example.net", "u-after@example.net", "b-in@example.net",
                        "b-late@example.net", "r-in@example.net"})
    AddRow(0, e, 5);
  AddRow(0, "r-failed@example.net", 2);
  // History rows carry the address in another case.
  AddHistory("U-IN@EXAMPLE.NET", 11002, now - 6);
  AddHistory("u-before@example.net", 11008, now - 11);
  AddHistory("u-after@example.net", 11002, now + 10);  // after the last sending + 14 days
  AddHistory("B-In@example.net", 2001, now - 3);
  AddHistory("b-late@example.net", 2009, now - 1);     // after the last sending + 3 days
  AddHistory("r-in@example.net", 8003, now);
  AddHistory("r-failed@example.net", 8003, now);

  EXPECT_EQ(GenerateListOfUnsubscribedRecipientsOfTask(*dm, 0), 1);
  EXPECT_EQ(GenerateListOfUndeliverableRecipientsOfTask(*dm, 0), 1);
  EXPECT_EQ(GenerateListOfResponsesOfTask(*dm, 0), 1);
  // The row of r-failed stays at 2 although the history has a response in time: a failed delivery
  // takes no result.
  EXPECT_EQ(Column(0, "SendStatus"), QList<int>({7, 5, 5, 4, 5, 8, 2}));
  List(0).First();
  // The row takes over the date of its history entry.
  EXPECT_DOUBLE_EQ(DateTimeField(List(0), "Date"), now - 6);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

  // A task not yet started has no results.
  SetTask([&](TLORNEXTable& t) { SetDateTimeField(t, "SendingStartDate", 0); });
  // With a start date of 0 the answer is 0 even though a response stands in the history.
  EXPECT_EQ(GenerateListOfResponsesOfTask(*dm, 0), 0);
}

TEST_F(SendListRoutinesTest, TheSkippedListRunsChecksThatAreADayOld) {
  const int member = AddMemberWith("gone@example.net");
  AddRow(0, "gone@example.net", 0, member);
  ASSERT_TRUE(MemberExists(member));
  dm->tblMain->Delete();
  SetTask([](TLORNEXTable& t) { SetDateTimeField(t, "LastCheckedUnsubscribed", QDateTimeToDateTime(kNow) - 0.5); });
  int count = -1;
  EXPECT_TRUE(GenerateListOfSkippedRecipientsOfTask(*dm, 0, count));
  EXPECT_EQ(count, 0);  // checked half a day ago: not again
  // Exactly one day is old enough: the check runs, marks the deleted member's row, and the count
  // goes from 0 to 1.
  SetTask([](TLORNEXTable& t) { SetDateTimeField(t, "LastCheckedUnsubscribed", QDateTimeToDateTime(kNow) - 1); });
  EXPECT_TRUE(GenerateListOfSkippedRecipientsOfTask(*dm, 0, count));
  EXPECT_EQ(count, 1);
}

using qvt::test::ReadCsvWithPython;

TEST_F(SendListRoutinesTest, TheSavedStatusFileIsCsvThatPythonReadsBack) {
  AddRow(0, "plain@example.net", 5);
  AddRow(0, "comma@example.net", 0, 0, 0, "Smith, Jo");
  AddRow(0, "quote@example.net", 2, 0, 0, "Jo \"JJ\" Lee");
  AddRow(0, "line@example.net", 10, 0, 0, "Two\nLines");
  // The callback takes the place of a file dialog: it sees the proposed name in File, overwrites
  // path and kind, and lets the save go on with true.
  const auto save = [&](const QString& Name, int Kind) {
    const QString path = Folder() + "/" + Name;
    EXPECT_TRUE(SaveCurrentSendTaskRecipientsToFile(
        *dm, 0, nullptr,
        [&](QWidget*, QString& File, int& K) {
          EXPECT_EQ(File, "Recipients.csv");
          File = path;
          K = Kind;
          return true;
        },
        {}));
    return path;
  };
  // A separate reader checks the quoting: a comma, quotes and a line break inside a field have to
  // come back unchanged.
  const QList<QStringList> rows = ReadCsvWithPython(save("Recipients.csv", rfStatusCsv));
  const QList<QStringList> expected{{"plain@example.net", "Delivered"},
                                    {"Smith, Jo <comma@example.net>", "Pending"},
                                    {"Jo \"JJ\" Lee <quote@example.net>", "Delivery Failed"},
                                    {"Two\nLines <line@example.net>", "Skipped due to Rule"}};
  EXPECT_EQ(rows, expected);

  QFile unsent(save("Unsent.txt", rfUnsentText));
  ASSERT_TRUE(unsent.open(QIODevice::ReadOnly));
  // The text form is not CSV, so the comma stands unquoted. Of the four rows just the pending one
  // is listed, not the failed one.
  EXPECT_EQ(unsent.readAll(), "Smith, Jo <comma@example.net>\n");
  QFile sent(save("Sent.txt", rfSentText));
  ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(sent.readAll()).count('\n'), 4);
  // A comma or a quote puts the field in quotes, with inner quotes doubled; plain text stays bare.
  EXPECT_EQ(SendListCsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(SendListCsvField("say \"x\""), "\"say \"\"x\"\"\"");
  EXPECT_EQ(SendListCsvField("plain"), "plain");
}

}  // namespace
}  // namespace qvt::test
