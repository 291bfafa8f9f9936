/*
 * Checks the functions that write a sending task's row into the task table, and the CREATE-FROM
 * text that can stand in place of a recipient table. The row writers work on the current record of
 * tblSendTasks: a test opens it with Append or Edit, calls the writers for the general, message,
 * recipient or schedule fields, then stores it with Post or PostNewSendTask. The checks read the
 * same current record, so a test that needs another row must move to it first. The CREATE-FROM
 * test builds and parses text without a table.
 */
#include "tasks/TaskAccessors.h"
#include "sending/SendingProfile.h"
#include "tableengine/cursor/DataCursor.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskWriters.h"
#include "tasks/tests/TaskTablesFixture.h"

namespace qvt::test {
namespace {

class SendTaskWritersTest : public TaskTablesTest {
protected:
  TLORNEXTable& T() { return *dm->tblSendTasks; }
  int Int(const char* name) { return T().FieldByName(name)->AsInteger(); }
  bool Bool(const char* name) { return T().FieldByName(name)->AsBoolean(); }
  QString Text(const char* name) { return T().FieldByName(name)->AsString(); }
  TDateTime Date(const char* name) { return DateTimeField(T(), name); }
  // Appends and stores one task and returns the id that PostNewSendTask gives it, which the row
  // also holds in TaskID. The checks and later Edit calls rely on the cursor staying on the new
  // row.
  int NewTask(int kind, const QString& name = "Spring news") {
    T().Append();
    SetSendTaskGeneralFields(*dm, name, 0, tmtAdminMessage, 17, MakeSmtpAddress("me@example.org", "Me", false), kind,
                             "/db/SendLogs/Mail_Sent_2026-12-16_10-00.txt");
    // A scheduled task takes its due time, frequency and batch size from the caller, written
    // before the row is posted. The other kinds end up due now with 0 and 0, without the test
    // writing them.
    if (kind == tcScheduled) {
      SetDateTimeField(T(), "NextSend", Now() + 3);
      T().FieldByName("Frequency")->SetAsInteger(60);
      T().FieldByName("SendCountPerBatch")->SetAsInteger(100);
    }
    return PostNewSendTask(*dm);
  }
};

TEST_F(SendTaskWritersTest, GeneralFieldsOfEachCreationKind) {
  for (int kind : {tcSendNow, tcSendNowTimeSensitive, tcScheduled}) {
    SCOPED_TRACE(kind);
    const int id = NewTask(kind, QString(60, u'x'));
    EXPECT_EQ(Text("TaskName"), QString(50, u'x'));
    EXPECT_EQ(Int("TaskID"), id);
    EXPECT_EQ(Int("SendMethod"), 17);
    EXPECT_EQ(Text("MessageSender"), "Me <me@example.org>");
    EXPECT_FALSE(Bool("UpdateRecips"));
    EXPECT_EQ(Bool("TimeSensitive"), kind == tcSendNowTimeSensitive);
    EXPECT_EQ(Bool("IsSchedTask"), kind == tcScheduled);
    // 1e-6 of a day is about 0.09 seconds, the time allowed between the writer's clock reading and
    // this one.
    EXPECT_NEAR(Date("TaskCreateDate"), Now(), 1e-6);
    EXPECT_EQ(Int("SendAttempts"), 0);
    EXPECT_EQ(Text("SendLogFile"), "/db/SendLogs/Mail_Sent_2026-12-16_10-00.txt");
    EXPECT_EQ(Int("Status"), tsPending);
    EXPECT_EQ(Int("MessageType"), tmtAdminMessage);
    if (kind == tcScheduled) {
      EXPECT_NEAR(Date("NextSend"), Now() + 3, 1e-6);
      EXPECT_EQ(Int("Frequency"), 60);
      EXPECT_EQ(Int("SendCountPerBatch"), 100);
    } else {
      EXPECT_NEAR(Date("NextSend"), kNextSendDueNow, 1e-6);
      EXPECT_EQ(Int("Frequency"), 0);
      EXPECT_EQ(Int("SendCountPerBatch"), 0);
    }
  }
}

TEST_F(SendTaskWritersTest, AnUpdateKeepsTheTasksStateAndClearsTimeSensitive) {
  const int id = NewTask(tcSendNowTimeSensitive);
  // Gives each kept field a value that the newly created task did not have, so an update that
  // wrote its creation values again would be noticed.
  T().Edit();
  T().FieldByName("IsSchedTask")->SetAsBoolean(true);
  T().FieldByName("Status")->SetAsInteger(tsActive);
  T().FieldByName("SendAttempts")->SetAsInteger(2);
  SetDateTimeField(T(), "NextSend", Now() + 1);
  SetDateTimeField(T(), "TaskCreateDate", Now() - 5);
  T().Post();
  T().Edit();
  // 999, tmtAutomatedMessage and other.txt are handed over but must not reach the row: with
  // tcUpdate the TaskID, message type and log file keep their first values. The name, method,
  // sender and TimeSensitive do change.
  SetSendTaskGeneralFields(*dm, "Renamed", 999, tmtAutomatedMessage, 30, TSmtpAddress{}, tcUpdate, "other.txt");
  T().Post();
  EXPECT_EQ(Text("TaskName"), "Renamed");
  EXPECT_EQ(Int("SendMethod"), 30);
  EXPECT_EQ(Text("MessageSender"), "");
  EXPECT_FALSE(Bool("TimeSensitive"));
  EXPECT_EQ(Int("TaskID"), id);
  EXPECT_TRUE(Bool("IsSchedTask"));
  EXPECT_EQ(Int("Status"), tsActive);
  EXPECT_EQ(Int("SendAttempts"), 2);
  EXPECT_EQ(Int("MessageType"), tmtAdminMessage);
  EXPECT_NEAR(Date("NextSend"), Now() + 1, 1e-6);
  EXPECT_NEAR(Date("TaskCreateDate"), Now() - 5, 1e-6);
  EXPECT_EQ(Text("SendLogFile"), "/db/SendLogs/Mail_Sent_2026-12-16_10-00.txt");
}

TEST_F(SendTaskWritersTest, MessageFieldsAndListsNotGivenAreEmptied) {
  NewTask(tcSendNow);
  const QStringList attachments = {"/tmp/a.pdf", "CID//img1///tmp/b.png"}, fields = {"FIRSTNAME", "CITY"},
                    defaults = {"Friend", ""};
  T().Edit();
  // The lists are stored one item per line, so an item holding a line break would read back as
  // two. The two date formats are neighbours of the same type; they differ here so that a swap
  // would be seen.
  SetSendTaskMessageFields(*dm, MakeXMessage("Hello", "<p>Hi</p>", "Hi", true, "utf-8", true), &attachments, true,
                           true, "/base", true, &fields, &defaults, "mmm d", "mmm d, yyyy");
  T().Post();
  EXPECT_EQ(Text("Subject"), "Hello");
  EXPECT_EQ(Text("Body"), "<p>Hi</p>");
  EXPECT_EQ(Text("PlainTextBody"), "Hi");
  EXPECT_TRUE(Bool("HTMLFormat"));
  EXPECT_TRUE(Bool("Urgent"));
  EXPECT_EQ(Text("CharSet"), "utf-8");
  EXPECT_EQ(Text("HTMLBasePath"), "/base");
  EXPECT_TRUE(Bool("CustomizedPlainTextBody"));
  EXPECT_EQ(Text("Attachments").split(u'\n'), attachments);
  EXPECT_TRUE(Bool("DeleteAttachments"));
  EXPECT_TRUE(Bool("IsPersonalized"));
  EXPECT_EQ(Text("PersonalizedFields").split(u'\n'), fields);
  EXPECT_EQ(Text("PersonalizedFieldsDefaults").split(u'\n'), defaults);
  EXPECT_EQ(Text("PersonalizedDateCurrentYear"), "mmm d");
  EXPECT_EQ(Text("PersonalizedDateFormat"), "mmm d, yyyy");

  // An edited copy that had attachments and fields loses them when none are given.
  T().Edit();
  // A null list pointer empties its column here, whereas the recipient writer leaves the CC column
  // alone for null.
  SetSendTaskMessageFields(*dm, MakeTextXMessage("Plain", "Text", QString(), false), nullptr, false, false, QString(),
                           false, nullptr, nullptr, QString(), QString());
  T().Post();
  EXPECT_EQ(Text("Attachments"), "");
  EXPECT_EQ(Text("PersonalizedFields"), "");
  EXPECT_EQ(Text("PersonalizedFieldsDefaults"), "");
  EXPECT_FALSE(Bool("HTMLFormat"));
  EXPECT_EQ(Text("PlainTextBody"), "Text");
}

TEST_F(SendTaskWritersTest, RecipientAndScheduleFields) {
  NewTask(tcSendNow);
  T().Edit();
  // Leftovers for the recipient writer to treat: the sent count and the stop check date must go
  // back to 0, while the CC text must survive because no CC list is given.
  T().FieldByName("RecipientSent")->SetAsInteger(5);
  SetTextField(T(), "SendCustomCCRecip", "cc@example.org");
  SetDateTimeField(T(), "LastCheckedStopConditions", Now() - 1);
  T().Post();
  const QStringList to = {"List <list@example.org>"}, bcc = {"a@example.org", "b@example.org"};
  services.recipientsPerMessage = 49;
  T().Edit();
  // The first -1 is an unknown total and is stored as it is. The second, in the per-message place,
  // means the service's setting and is stored as 49; the later call with 1 stores 1.
  SetSendTaskRecipientFields(*dm, -1, "Groups: Sports", &to, nullptr, &bcc, -1,
                             MakeCreateFromRecipients("Sports", false));
  T().Post();
  EXPECT_EQ(Int("RecipientTotal"), -1);
  EXPECT_EQ(Int("RecipientSent"), 0);
  EXPECT_EQ(Int("RecipientSentSuccess"), 0);
  EXPECT_EQ(Int("RecipientSentFailure"), 0);
  EXPECT_EQ(Int("SendRecipPerMessage"), 49);
  EXPECT_EQ(Text("SendCustomToRecip"), "List <list@example.org>");
  EXPECT_EQ(Text("SendCustomCCRecip"), "cc@example.org");  // not given: left
  EXPECT_EQ(Text("SendCustomBCCRecip").split(u'\n'), bcc);
  // The column that otherwise names a recipient table holds the rule for building one, so a reader
  // must test for the prefix before treating it as a file name.
  EXPECT_EQ(Text("SendTableFile"), "CREATE-FROM:Sports");
  EXPECT_NEAR(Date("LastCheckedUnsubscribed"), Now(), 1e-6);
  EXPECT_EQ(Date("LastCheckedStopConditions"), 0);
  EXPECT_EQ(Text("DisplayRecipients"), "Groups: Sports");
  T().Edit();
  SetSendTaskRecipientFields(*dm, 12, "Twelve", nullptr, nullptr, nullptr, 1, "qvt_send_task_2.dat");
  T().Post();
  EXPECT_EQ(Int("SendRecipPerMessage"), 1);
  EXPECT_EQ(Int("RecipientTotal"), 12);

  TStopDeliveryConditions stop;
  stop.StopGroup = "Customers";
  stop.StopDays = 14;
  T().Edit();
  SetSendTaskScheduleFields(*dm, 7, 42, 3, Now() + 2, stop, "Birthday greeting");
  T().Post();
  EXPECT_EQ(Int("AutoResendDays"), 7);
  EXPECT_EQ(Int("CheckUserID"), 42);
  EXPECT_EQ(Int("CheckUserGroup"), 3);
  EXPECT_NEAR(Date("NextSend"), Now() + 2, 1e-6);
  EXPECT_EQ(Text("StopConditions"), StopDeliveryConditionsToText(stop));
  EXPECT_EQ(Text("SchedMsgHistoryText"), "Birthday greeting");
  T().Edit();
  // Default conditions clear the text stored by the earlier call instead of leaving it.
  SetSendTaskScheduleFields(*dm, 0, 0, 0, 123, TStopDeliveryConditions{}, QString());
  T().Post();
  EXPECT_EQ(Text("StopConditions"), "");
}

// Replies and automated messages queued one after another into the open
// database, each row written as the automated queue writes it: every row is
// stored and no BLOB handle of the task table stays open.
TEST_F(SendTaskWritersTest, ManyTasksQueuedIntoOneOpenDatabase) {
  constexpr int kTasks = 100;
  const QStringList attachments = {"/tmp/report.txt"}, to = {"Bob <bob@example.org>"}, cc = {"cc@example.org"}, none;
  QList<int> ids;
  for (int i = 0; i < kTasks; ++i) {
    SCOPED_TRACE(i);
    T().Append();
    SetSendTaskGeneralFields(*dm, "Reply", 0, tmtAutomatedMessage, 17, MakeSmtpAddress("list@example.org", "List", false),
                             tcSendNow, QString());
    SetSendTaskMessageFields(*dm, MakeTextXMessage(QString("Reply %1").arg(i), QString("Result %1").arg(i), QString(), false),
                             &attachments, false, false, QString(), false, nullptr, nullptr, QString(), QString());
    SetSendTaskRecipientFields(*dm, 1, "Bob <bob@example.org>", &to, &cc, &none, -1, QString());
    ids << PostNewSendTask(*dm, 0);
    // Checked after each post and with ASSERT, so the first row that leaves a handle open ends the
    // test, and the trace gives its number.
    ASSERT_EQ(T().Cursor()->OpenBlobCount(), 0u);
  }
  EXPECT_EQ(T().RecordCount(), kTasks);
  // Read back from the table file.
  T().Close();
  T().Open();
  for (int i : {0, 50, kTasks - 1}) {
    SCOPED_TRACE(i);
    // The field readers use the current record, so a failed search has to stop here; going on
    // would compare the fields of a different row.
    ASSERT_TRUE(T().Locate("Index", ids[i], 0));
    EXPECT_EQ(Int("TaskID"), ids[i]);
    EXPECT_EQ(Text("Subject"), QString("Reply %1").arg(i));
    EXPECT_EQ(Text("Body"), QString("Result %1").arg(i));
    EXPECT_EQ(Text("Attachments"), "/tmp/report.txt");
    EXPECT_EQ(Text("SendCustomToRecip"), "Bob <bob@example.org>");
    EXPECT_EQ(Text("SendCustomCCRecip"), "cc@example.org");
    EXPECT_EQ(Text("DisplayRecipients"), "Bob <bob@example.org>");
  }
}

TEST(CreateFromRecipientsTest, BuiltAndParsedBack) {
  const struct {
    QString groups;
    bool negate;
  } built[] = {{"Sports", false}, {"Sports", true}, {"\"Sports\",\"Music\"", true}, {"", false}};
  for (const auto& c : built) {
    const QString spec = MakeCreateFromRecipients(c.groups, c.negate);
    EXPECT_TRUE(IsCreateFromRecipients(spec));
    // Starts as the opposite of the expected value, so the parser must set it in both directions,
    // to false as well as to true.
    bool negate = !c.negate;
    EXPECT_EQ(ParseCreateFromRecipients(spec, negate), c.groups);
    EXPECT_EQ(negate, c.negate);
  }
  EXPECT_EQ(MakeCreateFromRecipients("Sports", true), "CREATE-FROM:NOT Sports");
  // Text in forms the builder does not produce: outer blanks and line ends are trimmed, a line
  // break inside becomes one blank, and NOT counts only directly at the start of what follows the
  // prefix, which may itself be absent.
  const struct {
    QString text, groups;
    bool negate;
  } parsed[] = {
      {"CREATE-FROM: NOT Sports", " NOT Sports", false},  // a blank before "NOT " stays
      {"  CREATE-FROM:NOT Sports\r\n", "Sports", true},
      {"CREATE-FROM:Sports,\r\nMusic", "Sports, Music", false},
      {"NOT Sports", "Sports", true},
  };
  for (const auto& c : parsed) {
    bool negate = false;
    EXPECT_EQ(ParseCreateFromRecipients(c.text, negate), c.groups) << c.text.toStdString();
    EXPECT_EQ(negate, c.negate) << c.text.toStdString();
  }
  EXPECT_FALSE(IsCreateFromRecipients("qvt_send_task_3.dat"));
}

}  // namespace
}  // namespace qvt::test
