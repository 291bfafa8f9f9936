/*
 * Tests the functions that read and write the current task row: its sending profile, sender,
 * speed, display name and message, and also the saved position in a send list. Most of these
 * functions take no task ID but work on the row where a table cursor stands, so the tests first
 * append or move to a row and then call them. Profiles and the delivery time hook are global and
 * are reset around each test. Several tests close and reopen the table, so that what they read
 * comes from the file and not from the record buffer.
 */
#include <cmath>
#include <limits>

#include "foundation/NumberRoutines.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/SendListAccessors.h"
#include "memberdb/SendingSpeedText.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/tests/MemberListFixture.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/LORNEXFieldDefs.h"
#include "tableengine/sql/LORNEXIndexDefs.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {
namespace {

// Real task rows of a new database, and a profiles file of four profiles:
// the roles' three and one that only tasks name (ID 17).
class TaskAccessorsTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    // The whole object is replaced first, which drops the profiles and file name of an earlier
    // test. The new file name has to be set after that and before the first profile is saved.
    SendingProfiles() = TSendingProfiles();
    SendingProfiles().FileName = Folder() + "/Accounts.ini";
    SetAverageDeliveryTimeHook({});
    AddProfile(1001, 4, "Admin Desk", "admin@example.org");
    AddProfile(1002, 5, "Robot", "auto@example.org");
    AddProfile(1003, 4, "Forwarder", "fwd@example.org");
    AddProfile(17, 6, "Campaigns", "p17@example.org");
    SendingProfiles().SetRoleProfileID(kAdminRole, 1001);
    SendingProfiles().SetRoleProfileID(kAutomatedRole, 1002);
    SendingProfiles().SetRoleProfileID(kForwardingRole, 1003);
  }
  void TearDown() override {
    // The hook and the profiles outlive the fixture, so they are emptied here. A hook left in
    // place could still refer to local variables of a test that has ended.
    SetAverageDeliveryTimeHook({});
    SendingProfiles() = TSendingProfiles();
    MemberListTest::TearDown();
  }
  // The method numbers matter to the speed test: the administrator's profile uses 4 and profile 17
  // uses 6. ASSERT leaves only this function, which is why it returns void.
  static void AddProfile(int id, int method, const QString& name, const QString& email) {
    TSendingProfile p;
    p.Clear();
    p.ID = id;
    p.SendingMethod = quint8(method);
    p.SenderAddress = MakeSmtpAddress(email, name, false);
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(p));
  }
  // Appends a task row; tblSendTasks stands on it.
  void AddTask(int sendMethod, int messageType, const QString& sender = QString()) {
    TLORNEXTable& t = *dm->tblSendTasks;
    t.Append();
    t.FieldByName("TaskName")->SetAsString(QStringLiteral("Task %1/%2").arg(sendMethod).arg(messageType));
    t.FieldByName("SendMethod")->SetAsInteger(sendMethod);
    t.FieldByName("MessageType")->SetAsInteger(messageType);
    // Without a sender the field is not touched, so the task has no override.
    if (!sender.isEmpty()) SetTextField(t, "MessageSender", sender);
    t.Post();
  }
  // The change runs between Edit and Post on the row where the cursor stands, so it must neither
  // move the cursor nor post by itself.
  void EditTask(const std::function<void()>& change) {
    dm->tblSendTasks->Edit();
    change();
    dm->tblSendTasks->Post();
  }
};

TEST_F(TaskAccessorsTest, ProfileFollowsSendMethodAndMessageType) {
  struct Case {
    int method, type;
    int byMethod, byType;  // GetTaskSendingProfileID without and with ResolveByType
    const char* sender;    // of the profile GetTaskSendingProfile gives; '' the SMS profile
  };
  // The last column follows the method stored in the row, not the resolved type: profile 17 with
  // type 3 still sends as p17, although resolving by type gives 40. The type's role steps in only
  // where the stored number leads to no profile, as with 6 and -1. In these rows 30, 40 and 50
  // stand for the administrator, automated and forwarding roles.
  const Case cases[] = {
      {1, 3, 40, 40, "auto@example.org"},   // an old method value: the role of the type
      {17, 3, 17, 40, "p17@example.org"},   // a profile ID stays unless resolved by type
      {17, 0, 17, 30, "p17@example.org"},
      {0, 0, 30, 30, "admin@example.org"},
      {4, 1, 30, 30, "admin@example.org"},  // a forward by the administrator
      {5, 2, 50, 50, "fwd@example.org"},    // a member's message forwarded
      {2, 3, 2, 2, ""},                     // SMS is never resolved
      {6, 2, 6, 50, "fwd@example.org"},     // no profile 6: the type's role stands in
      {-1, 3, -1, 40, "auto@example.org"},
      {30, 2, 30, 50, "admin@example.org"},  // a stored role pseudo-ID
  };
  for (const Case& c : cases) {
    AddTask(c.method, c.type);
    SCOPED_TRACE(QStringLiteral("SendMethod %1, MessageType %2").arg(c.method).arg(c.type).toStdString());
    EXPECT_EQ(GetTaskSendingProfileID(*dm, false), c.byMethod);
    EXPECT_EQ(GetTaskSendMethod(*dm), c.byMethod);
    EXPECT_EQ(GetTaskSendingProfileID(*dm, true), c.byType);
    EXPECT_EQ(IsCurrentTaskSMS(*dm), c.method == 2);
    TSendingProfile profile;
    GetTaskSendingProfile(*dm, profile);
    EXPECT_EQ(profile.SenderAddress.Email, QString::fromLatin1(c.sender));
    // The SMS profile has no sender address, so its ID is checked as well, to tell it from a
    // profile that was merely left empty.
    if (c.method == 2) {
      EXPECT_EQ(profile.ID, kSmsProfileID);
    }
  }
  // The profile ID written is the one read back.
  EditTask([&] { SetTaskSendingProfileID(*dm, 1002); });
  EXPECT_EQ(dm->tblSendTasks->FieldByName("SendMethod")->AsInteger(), 1002);
  EXPECT_EQ(GetTaskSendMethod(*dm), 1002);
  TSendingProfile profile;
  GetTaskSendingProfile(*dm, profile);
  EXPECT_EQ(profile.SenderAddress.Email, "auto@example.org");
}

TEST_F(TaskAccessorsTest, SenderOverrideAndTheProfileSenderWithoutOne) {
  AddTask(17, 0);
  // The two getters differ: GetCurrentTaskSender returns only the override and is empty without
  // one, while GetCurrentTaskSenderAddress goes on to the profile.
  EXPECT_TRUE(IsSmtpAddressEmpty(GetCurrentTaskSender(*dm)));
  EXPECT_EQ(GetSmtpAddressText(GetCurrentTaskSenderAddress(*dm)), "Campaigns <p17@example.org>");

  EditTask([&] { SetTaskSenderOverride(*dm, MakeSmtpAddress("boss@example.org", "The Boss", false)); });
  EXPECT_EQ(dm->tblSendTasks->FieldByName("MessageSender")->AsString(), "The Boss <boss@example.org>");
  const TSmtpAddress sender = GetCurrentTaskSender(*dm);
  EXPECT_EQ(sender.Name, "The Boss");
  EXPECT_EQ(sender.Email, "boss@example.org");
  EXPECT_EQ(GetSmtpAddressText(GetCurrentTaskSenderAddress(*dm)), "The Boss <boss@example.org>");

  // An override cleared falls back to the profile again.
  EditTask([&] { SetTaskSenderOverride(*dm, EmptySmtpAddress()); });
  // Clearing stores NULL, not an empty string, so the row looks like one that never had an
  // override.
  EXPECT_TRUE(dm->tblSendTasks->FieldByName("MessageSender")->IsNull());
  EXPECT_EQ(GetCurrentTaskSenderAddress(*dm).Email, "p17@example.org");
}

TEST_F(TaskAccessorsTest, SenderOverrideGivenAsAMemberUID) {
  const int ann = AddMember("ann@example.com");
  dm->tblMain->Edit();
  dm->tblMain->FieldByName("FullName")->SetAsString("Ann Smith");
  dm->tblMain->Post();
  InstallMemberAddressLookup(*dm);
  AddTask(1, 3);
  const QString uid = QStringLiteral("UID%1").arg(ann);
  // Only the UID text is stored in the task. The name and address come from the member's record
  // when the sender is read, so both getters return the member's data while the field keeps the
  // UID.
  EditTask([&] { SetTaskSenderOverride(*dm, TSmtpAddress{QString(), uid}); });
  EXPECT_EQ(dm->tblSendTasks->FieldByName("MessageSender")->AsString(), uid);
  EXPECT_EQ(GetSmtpAddressText(GetCurrentTaskSender(*dm)), "Ann Smith <ann@example.com>");
  EXPECT_EQ(GetSmtpAddressText(GetCurrentTaskSenderAddress(*dm)), "Ann Smith <ann@example.com>");

  // A UID of no member is no override: the automated profile's sender is used.
  EditTask([&] { SetTaskSenderOverride(*dm, TSmtpAddress{QString(), "uid99999"}); });
  EXPECT_TRUE(IsSmtpAddressEmpty(GetCurrentTaskSender(*dm)));
  EXPECT_EQ(GetCurrentTaskSenderAddress(*dm).Email, "auto@example.org");
}

TEST_F(TaskAccessorsTest, SpeedFallsBackToTheAdminMethodsMeasuredTime) {
  AddTask(17, 0);
  // Unknown everywhere: 0 and no text.
  EXPECT_EQ(GetCurrentTaskSendingSpeed(*dm), 0);
  EXPECT_EQ(GetCurrentTaskSendingSpeedText(*dm), "");

  QList<int> asked;
  // The hook records each method it is asked about and gives 99 for any but 4, so a lookup by the
  // task's own method 6 would show up both in the result and in the list.
  SetAverageDeliveryTimeHook([&](int method) {
    asked << method;
    return method == 4 ? 2.5 : 99.0;
  });
  EXPECT_DOUBLE_EQ(GetCurrentTaskSendingSpeed(*dm), 2.5);  // the admin profile sends by method 4
  EXPECT_EQ(asked, QList<int>{4});
  // The text is of the task's own speed only.
  EXPECT_EQ(GetCurrentTaskSendingSpeedText(*dm), "");

  // A speed stored in the task takes precedence, and the empty list below proves that the hook is
  // not even called. 1.5 seconds per recipient makes 3600 / 1.5 = 2400 per hour.
  EditTask([&] { SetCurrentTaskSendingSpeed(*dm, 1.5); });
  asked.clear();
  EXPECT_DOUBLE_EQ(GetCurrentTaskSendingSpeed(*dm), 1.5);
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(GetCurrentTaskSendingSpeedText(*dm), IntToStrSep(2400) + " Recip/Hour");
  dm->tblSendTasks->Close();
  dm->tblSendTasks->Open();
  // Reopening loses the position, so the cursor has to return to the task row before its speed is
  // read.
  dm->tblSendTasks->Last();
  EXPECT_DOUBLE_EQ(GetCurrentTaskSendingSpeed(*dm), 1.5);
}

TEST(SendingSpeedText, RecipientsPerHour) {
  struct Case {
    double seconds;
    qint64 perHour;  // -1: no text
  };
  // The figure is 3600 divided by the seconds, rounded to a whole number: 3600 / 7 is 514.28 and
  // gives 514. Zero, a negative value and NaN have no meaningful speed and give an empty text in
  // both wordings.
  const Case cases[] = {{3600, 1},     {7, 514},  {0.5, 7200}, {2.4, 1500}, {1440, 2},  // 2.5 rounds to even
                        {720, 5},      {0, -1},   {-3, -1},    {std::numeric_limits<double>::quiet_NaN(), -1},
                        {0.001, 3600000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    if (c.perHour < 0) {
      EXPECT_EQ(FormatSendingSpeed(true, c.seconds), "");
      EXPECT_EQ(FormatSendingSpeed(false, c.seconds), "");
    } else {
      EXPECT_EQ(FormatSendingSpeed(true, c.seconds), IntToStrSep(c.perHour) + " Recip/Hour");
      EXPECT_EQ(FormatSendingSpeed(false, c.seconds), IntToStrSep(c.perHour) + " recipients/hour");
    }
  }
}

TEST_F(TaskAccessorsTest, DisplayNameIsTheNameOrTheSubjectCut) {
  AddTask(1, 0);
  EditTask([&] {
    dm->tblSendTasks->FieldByName("TaskName")->SetAsString("Spring newsletter");
    dm->tblSendTasks->FieldByName("Subject")->SetAsString("Our spring offers");
  });
  EXPECT_EQ(GetCurrentTaskDisplayName(*dm, 0), "Spring newsletter");
  // The name is exactly 17 characters long, so it fits uncut. A limit of 0 or below means no
  // limit.
  EXPECT_EQ(GetCurrentTaskDisplayName(*dm, 17), "Spring newsletter");
  // The three dots count towards the limit. Of 10 characters 7 remain for the name, and the blank
  // at the end of "Spring " is dropped, which leaves 9 in all.
  EXPECT_EQ(GetCurrentTaskDisplayName(*dm, 10), "Spring...");
  // Without a name the subject takes its place and is cut the same way: 9 characters and three
  // dots make 12.
  EditTask([&] { dm->tblSendTasks->FieldByName("TaskName")->Clear(); });
  EXPECT_EQ(GetCurrentTaskDisplayName(*dm, -1), "Our spring offers");
  EXPECT_EQ(GetCurrentTaskDisplayName(*dm, 12), "Our sprin...");
}

TEST_F(TaskAccessorsTest, TaskMessageRoundTrip) {
  const TXMessage html = MakeXMessage("Spring offers", "<p>Hello <b>%FirstName%</b></p>\r\n<p>Bye</p>",
                                      "Hello %FirstName%\r\nBye", true, "iso-8859-1", true);
  // Has no plain text body of its own. When it is read back, its Body is expected there as well.
  const TXMessage plain = MakeXMessage("Plain note", "Just text,\nno HTML", QString(), false, QString(), false);
  for (const TXMessage& message : {html, plain}) {
    SCOPED_TRACE(message.Subject.toStdString());
    // Emptied for each message, so that the entries found below must come from this write and not
    // from the previous one.
    log.clear();
    AddTask(1, 0);
    EditTask([&] { SettblSendTasksXMessage(*dm, message); });
    EXPECT_TRUE(log.contains("SettblSendTasksXMessage: Message Body:\r\n" + message.Body)) << log.join('|').toStdString();
    EXPECT_TRUE(log.contains("SettblSendTasksXMessage: CharSet: " + message.CharSet));
    // Read back from the table file, not from the record buffer.
    dm->tblSendTasks->Close();
    dm->tblSendTasks->Open();
    // The second pass adds a second row, and the last row is the one just written.
    dm->tblSendTasks->Last();
    const TXMessage read = GetCurrentTaskMessage(*dm);
    EXPECT_EQ(read.Subject, message.Subject);
    EXPECT_EQ(read.Body, message.Body);
    EXPECT_EQ(read.PlainTextBody, message.IsHTML ? message.PlainTextBody : message.Body);
    EXPECT_EQ(read.IsHTML, message.IsHTML);
    EXPECT_EQ(read.CharSet, message.CharSet);
    EXPECT_EQ(read.Urgent, message.Urgent);
  }
}

// Memo fields written through SetTextField hold BLOB handles of the task
// cursor only until the post or the cancel: none stays open after either.
TEST_F(TaskAccessorsTest, MemoFieldsLeaveNoBlobHandleOpenAfterPostOrCancel) {
  TLORNEXTable& t = *dm->tblSendTasks;
  const auto openBlobs = [&] { return t.Cursor()->OpenBlobCount(); };
  AddTask(1, 0);
  // Every case starts from this text and has to leave it behind on the last row, as the assertion
  // at the top of the loop demands.
  EditTask([&] { SetTextField(t, "Body", "First body"); });
  struct TCase {
    const char* name;
    bool append;
    std::vector<QString> bodies;  // written one after another in one edit
    bool post;
    QString stored;               // Body after the post or the cancel
  } cases[] = {
      {"append, post", true, {"Appended"}, true, "Appended"},
      {"append, cancel", true, {"Dropped"}, false, "First body"},
      {"edit, post", false, {"Edited"}, true, "Edited"},
      {"edit twice, post", false, {"One", "Two"}, true, "Two"},
      {"edit twice, cancel", false, {"One", "Two"}, false, "First body"},
      {"edit to empty, post", false, {""}, true, ""},
      {"edit, then empty, cancel", false, {"Three", ""}, false, "First body"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // After a posted append the last row is the new one, and after a cancelled append it is the
    // old one again. Both hold the starting text by then.
    t.Last();
    ASSERT_EQ(t.FieldByName("Body")->AsString(), "First body");
    if (c.append) {
      t.Append();
      t.FieldByName("TaskName")->SetAsString(c.name);
    } else {
      t.Edit();
    }
    for (const QString& body : c.bodies) {
      SetTextField(t, "Body", body);
      // A second memo field is written too, so more than one handle is in play during the edit.
      SetTextField(t, "PlainTextBody", body);
    }
    // Inside the edit the field already reads as the latest text written, before anything is
    // posted.
    EXPECT_EQ(t.FieldByName("Body")->AsString(), c.bodies.back());
    if (c.post)
      t.Post();
    else
      t.Cancel();
    // The count must be zero right after the post or cancel, also when the same field was written
    // twice in one edit.
    EXPECT_EQ(openBlobs(), 0u);
    EXPECT_EQ(t.FieldByName("Body")->AsString(), c.stored);
    // Posting an empty text leaves the field NULL, so an empty text and no text cannot be told
    // apart afterwards.
    EXPECT_EQ(t.FieldByName("Body")->IsNull(), c.stored.isEmpty());
    // Restores the starting text for the next case. Cancelled cases need no repair, as the cancel
    // has already brought it back.
    if (c.post) EditTask([&] { SetTextField(t, "Body", "First body"); });
    EXPECT_EQ(openBlobs(), 0u);
  }
  // Read back from the table file.
  t.Close();
  t.Open();
  t.Last();
  EXPECT_EQ(t.FieldByName("Body")->AsString(), "First body");
  // Only Body is restored after each case. The last post that wrote PlainTextBody was the one with
  // the empty text, and the cancelled case after it left no trace.
  EXPECT_EQ(t.FieldByName("PlainTextBody")->AsString(), "");
}

TEST_F(TaskAccessorsTest, DeferredAdministratorMessagesOfTheTaskGrid) {
  const QDateTime now(QDate(2026, 3, 1), QTime(9, 30));
  // The clock is held still because NextSend is compared with the current time. The rows lie one
  // hour before or after it.
  ScopedFixedClock clock(now);
  const TDateTime today = QDateTimeToDateTime(now), hour = 1.0 / 24;
  struct Case {
    int type, method;
    TDateTime nextSend;
    int perBatch;
    bool deferred;
  };
  // Only type 0 can be deferred; types 1 to 3 are not, even with a future time and a batch size. A
  // type 0 task is deferred when its time lies ahead, or when it is sent in batches, even if that
  // time has passed. For method 2, which is SMS, batches do not count and only the time does.
  const Case cases[] = {
      {0, 30, today + hour, 0, true},    {0, 30, today - hour, 0, false}, {0, 30, today - hour, 100, true},
      {0, 17, 0, 25, true},              {0, 30, 0, 0, false},           {0, 2, today - hour, 100, false},
      {0, 2, today + hour, 0, true},     {1, 30, today + hour, 5, false}, {2, 50, today + hour, 5, false},
      {3, 40, today + hour, 100, false},
  };
  TLORNEXTable& grid = *dm->tblSendTasks_Display;
  for (const Case& c : cases) {
    grid.Append();
    grid.FieldByName("MessageType")->SetAsInteger(c.type);
    grid.FieldByName("SendMethod")->SetAsInteger(c.method);
    SetDateTimeField(grid, "NextSend", c.nextSend);
    grid.FieldByName("SendCountPerBatch")->SetAsInteger(c.perBatch);
    grid.Post();
  }
  // Each row answers for itself as the grid's cursor walks the rows.
  int i = 0;
  for (grid.First(); !grid.Eof(); grid.Next(), ++i) {
    // Stops the test before the index could run past the table. The count after the loop catches
    // the opposite case, a walk that ends too early.
    ASSERT_LT(i, int(std::size(cases)));
    EXPECT_EQ(IsDisplayTaskDeferred(*dm), cases[i].deferred) << "row " << i;
  }
  EXPECT_EQ(i, int(std::size(cases)));
  // The clock decides: an hour later the first row is due.
  clock.Set(now.addSecs(2 * 3600));
  grid.First();
  EXPECT_FALSE(IsDisplayTaskDeferred(*dm));
}

// A send list in the database folder as the sending-task code makes one,
// with both send-list cursors on it.
class SendListPositionTest : public MemberListTest {
protected:
  // Both cursors open the same file, so the editing copy has to create it before the sending copy
  // can open it. The field and index definitions are cleared first and must be complete before
  // CreateTable().
  void SetUp() override {
    MemberListTest::SetUp();
    TLORNEXTable& edit = *dm->tblSendList_Edit;
    edit.SetTableName("qvt_send_task7.dat");
    edit.FieldDefs().Clear();
    edit.FieldDefs().Add("Index", ftAutoInc, 0, false);
    edit.FieldDefs().Add("Email", ftString, 80, false);
    edit.FieldDefs().Add("FullName", ftString, 50, false);
    edit.FieldDefs().Add("PersonalizedFields", ftMemo, 0, false);
    edit.FieldDefs().Add("SendStatus", ftInteger, 0, false);
    edit.FieldDefs().Add("BatchID", ftInteger, 0, false);
    edit.FieldDefs().Add("UserID", ftInteger, 0, false);
    edit.FieldDefs().Add("Date", ftDateTime, 0, false);
    edit.IndexDefs().Clear();
    // The automatically numbered primary key keeps the rows in the order they were appended, so
    // row n holds reader n. The tests rely on this when they compare record numbers.
    edit.IndexDefs().Add("", "Index", ixPrimary | ixUnique, QString(), icNone);
    // Unique regardless of case, so each address appended by a test must differ from those already
    // in the list by more than its case.
    edit.IndexDefs().Add("ByEmail", "Email", ixCaseInsensitive | ixUnique, QString(), icNone);
    edit.CreateTable();
    edit.Open();
    for (int i = 1; i <= 5; ++i) Append(QStringLiteral("r%1@example.com").arg(i), QStringLiteral("Reader %1").arg(i));
    dm->tblSendList_Send->SetTableName("qvt_send_task7.dat");
    dm->tblSendList_Send->Open();
  }
  // Rows are added through the editing copy and leave its cursor on the new row. The sending
  // copy's position is not touched.
  void Append(const QString& email, const QString& name) {
    TLORNEXTable& edit = *dm->tblSendList_Edit;
    edit.Append();
    edit.FieldByName("Email")->SetAsString(email);
    edit.FieldByName("FullName")->SetAsString(name);
    edit.FieldByName("SendStatus")->SetAsInteger(0);
    edit.Post();
  }
  TLORNEXTable& Send() { return *dm->tblSendList_Send; }
  // Walks the sending copy to its n-th row.
  void WalkTo(int n) {
    Send().First();
    for (int i = 1; i < n; ++i) Send().Next();
  }
};

TEST_F(SendListPositionTest, AddressOfEitherCopy) {
  // The two cursors stand on different rows, so the name returned shows which one was read: 1
  // selects the sending copy, 2 and 0 the editing copy.
  WalkTo(2);
  dm->tblSendList_Edit->Last();
  EXPECT_EQ(GetSmtpAddressText(GetSendListRecordAddress(*dm, 1)), "Reader 2 <r2@example.com>");
  EXPECT_EQ(GetSmtpAddressText(GetSendListRecordAddress(*dm, 2)), "Reader 5 <r5@example.com>");
  EXPECT_EQ(GetSmtpAddressText(GetSendListRecordAddress(*dm, 0)), "Reader 5 <r5@example.com>");
}

TEST_F(SendListPositionTest, PositionKeptAcrossWorkThatMovesTheCursor) {
  struct Case {
    int row;          // where the walk stands
    bool pastTheEnd;  // the walk has stepped past the last row
  };
  for (const Case c : {Case{3, false}, Case{1, false}, Case{5, false}, Case{5, true}}) {
    SCOPED_TRACE(QStringLiteral("row %1%2").arg(c.row).arg(c.pastTheEnd ? " past the end" : "").toStdString());
    WalkTo(c.row);
    const QString email = Send().FieldByName("Email")->AsString();
    // Stepping past the last row sets Eof, but the record number and field values remain those of
    // row 5. The number alone therefore cannot tell the two states apart, which is why the
    // position also carries a flag.
    if (c.pastTheEnd) Send().Next();
    ASSERT_EQ(Send().Eof(), c.pastTheEnd);
    if (!c.pastTheEnd) {
      EXPECT_EQ(GetSendListRecordAddress(*dm, 1).Email, email);
    }
    int recNo = 0;
    bool atEnd = false;
    GetSendListPosition(*dm, 1, recNo, atEnd);
    EXPECT_EQ(recNo, c.row);
    EXPECT_EQ(atEnd, c.pastTheEnd);

    // Work that moves the cursor: a search, a walk to the end and past it.
    ASSERT_TRUE(Send().Locate("Email", "r2@example.com", loCaseInsensitive));
    Send().Last();
    Send().Next();
    // The cursor is left at the end on purpose. Restoring row 3 must then clear Eof as well as
    // move, while restoring the position past the end must set it again.
    ASSERT_TRUE(Send().Eof());

    SetSendListPosition(*dm, 1, recNo, atEnd);
    // Row, end flag and field values are checked separately, since a cursor could stand on the
    // right row with the wrong flag.
    EXPECT_EQ(Send().RecNo(), c.row);
    EXPECT_EQ(Send().Eof(), c.pastTheEnd);
    EXPECT_EQ(Send().FieldByName("Email")->AsString(), email);
    EXPECT_EQ(GetSendListRecordAddress(*dm, 1).Email, email);
  }
}

TEST_F(SendListPositionTest, TheEndStaysTheEndWhenRowsWereAdded) {
  WalkTo(5);
  // The saved position is record 5 with the end flag set, of a list that has five rows at this
  // point.
  Send().Next();
  int recNo = 0;
  bool atEnd = false;
  GetSendListPosition(*dm, 1, recNo, atEnd);
  ASSERT_TRUE(atEnd);
  // The editing copy adds recipients while the sending copy is saved.
  Append("late1@example.com", "Late One");
  Append("late2@example.com", "Late Two");
  // The sending copy has to reload to see the two new rows. Record 5 is then no longer the last of
  // seven, so going back to the number alone would send reader 5 again; the flag must win.
  Send().Refresh();
  Send().First();
  SetSendListPosition(*dm, 1, recNo, atEnd);
  EXPECT_TRUE(Send().Eof());
  // The editing copy's own position is its own.
  dm->tblSendList_Edit->First();
  dm->tblSendList_Edit->Next();
  GetSendListPosition(*dm, 2, recNo, atEnd);
  EXPECT_EQ(recNo, 2);
  EXPECT_FALSE(atEnd);
  // Moves the editing copy to row 7, so the position restored next is a real move back to row 2.
  dm->tblSendList_Edit->Last();
  SetSendListPosition(*dm, 2, recNo, atEnd);
  EXPECT_EQ(GetSendListRecordAddress(*dm, 2).Email, "r2@example.com");
  // Restoring the editing copy's position has not moved the sending copy, which is still past its
  // end.
  EXPECT_TRUE(Send().Eof());
}

}  // namespace
}  // namespace qvt::test
