/*
 * Checks what the data module does around its tables: calculated and lookup columns, the send log,
 * copied memberships, validation marks, protected history rows, and the calls it makes to the user
 * interface. Tests change the tables of *dm directly and watch the result through a second cursor,
 * the inherited log and messages lists, or replaced hooks and services. Those hooks and services
 * are global, so they outlive a test unless they are reset; the fixture does this for the hooks
 * before and after each test, and a test that installs a services object takes it out itself.
 */
#include "foundation/Exceptions.h"
#include "memberdb/DataModuleEvents.h"
#include "memberdb/FieldCategories.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/tests/MemberListFixture.h"
#include "tableengine/sql/DataSource.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/LORNEXEngineError.h"

namespace qvt::test {
namespace {

class DataModuleWritersTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    ResetDataModuleEventHooks();
    // Lines logged while the database was being opened are dropped, because some tests count the
    // lines of a certain text.
    log.clear();
  }
  void TearDown() override {
    // Hooks may hold references to local variables of the test body, which are gone by now. They
    // have to be removed before the base class touches the tables and sets off their events.
    ResetDataModuleEventHooks();
    MemberListTest::TearDown();
  }
  int AddNamedMember(const QString& email, const QString& name) {
    const int id = AddMember(email);
    // MemberExists also makes the new member current, which the edit on the next line needs.
    EXPECT_TRUE(MemberExists(id));
    EditRecordOf(*dm->tblMain, "FullName", name);
    return id;
  }
  static void EditRecordOf(TLORNEXTable& table, const char* field, const QVariant& value) {
    table.Edit();
    table.FieldByName(field)->SetAsVariant(value);
    table.Post();
  }
  void AddHistoryRow(int code) {
    TLORNEXTable& h = *dm->tblHistory;
    h.Append();
    h.FieldByName("HistoryCode")->SetAsInteger(code);
    // Rows added here get the current time and no member, as the tests using them look only at the
    // code.
    h.FieldByName("Date")->SetAsVariant(DateTimeToQDateTime(CurrentDateTime()));
    h.Post();
  }
};

TEST_F(DataModuleWritersTest, RecipientTotalExSkippedOnBothTaskCursors) {
  struct Case {
    int total, skipped, paused, expected;
  };
  // The calculated column is RecipientTotal - SkippedCount - PausedCount: 10 - 2 - 3 = 5. A total
  // of -1 is passed through as it is and does not become -1 - 4 - 1 = -6.
  const Case cases[] = {{10, 2, 3, 5}, {-1, 4, 1, -1}, {0, 0, 0, 0}, {7, 0, 7, 0}};
  for (const Case& c : cases) {
    TLORNEXTable& t = *dm->tblSendTasks;
    t.Append();
    t.FieldByName("TaskName")->SetAsString(QStringLiteral("T%1").arg(c.total));
    t.FieldByName("RecipientTotal")->SetAsInteger(c.total);
    t.FieldByName("SkippedCount")->SetAsInteger(c.skipped);
    t.FieldByName("PausedCount")->SetAsInteger(c.paused);
    t.Post();
    EXPECT_EQ(t.FieldByName("RecipientTotalExSkipped")->AsInteger(), c.expected) << c.total;
  }
  TLORNEXTable& display = *dm->tblSendTasks_Display;
  // The display table is a cursor of its own and calculates the column itself; Refresh lets it see
  // the tasks posted through the other one.
  display.Refresh();
  QList<int> values;
  for (display.First(); !display.Eof(); display.Next())
    values << display.FieldByName("RecipientTotalExSkipped")->AsInteger();
  EXPECT_EQ(values, (QList<int>{5, -1, 0, 0}));
  // An edit of a count shows the new total at once.
  dm->tblSendTasks->First();
  dm->tblSendTasks->Edit();
  dm->tblSendTasks->FieldByName("PausedCount")->SetAsInteger(0);
  // The column follows the edit before any Post: 10 - 2 - 0 = 8. Cancel then restores the stored
  // counts.
  EXPECT_EQ(dm->tblSendTasks->FieldByName("RecipientTotalExSkipped")->AsInteger(), 8);
  dm->tblSendTasks->Cancel();
}

TEST_F(DataModuleWritersTest, MembershipDisplayLooksUpMemberAndGroupAndShowsNothingForThoseGone) {
  const int sports = AddGroup("Sports"), chess = AddGroup("Chess");
  const int ann = AddNamedMember("ann@example.com", "Ann Smith");
  const int bob = AddNamedMember("bob@example.com", "Bob Jones");
  for (const auto& [member, group] : {std::pair{ann, sports}, std::pair{ann, chess}, std::pair{bob, chess}})
    ASSERT_EQ(AddUserToGroup(*dm, true, member, group, 0, "", false, false, false, "", false, false), mrDone);
  // A membership row of a group that no longer exists.
  AppendRecord(*dm->tblLinks, [&](TLORNEXTable& l) {
    // A direct insert can create a membership for group 9999, which doesn't exist, so that the
    // group lookup has something to miss.
    l.FieldByName("UserID")->SetAsInteger(bob);
    l.FieldByName("GroupID")->SetAsInteger(9999);
  });
  TLORNEXTable& display = *dm->tblLinks_Display;
  display.Open();
  // Email, FullName and Group are lookups into other tables, so their texts change without any
  // change to the membership row.
  const auto rows = [&] {
    QStringList list;
    for (display.First(); !display.Eof(); display.Next())
      list << display.FieldByName("Email")->AsString() + '|' + display.FieldByName("FullName")->AsString() + '|' +
                  display.FieldByName("Group")->AsString();
    return list;
  };
  // The row of the missing group is still listed, with its group name empty; a failed lookup
  // neither drops the row nor raises an error.
  EXPECT_EQ(rows(), (QStringList{"ann@example.com|Ann Smith|Sports", "ann@example.com|Ann Smith|Chess",
                                 "bob@example.com|Bob Jones|Chess", "bob@example.com|Bob Jones|"}));

  // Bob's member row goes; his membership rows stay behind.
  ASSERT_TRUE(MemberExists(bob));
  dm->tblMain->Delete();
  display.Refresh();
  // The two lookups fail independently: one of Bob's rows still names its group, the other has
  // lost both.
  EXPECT_EQ(rows(), (QStringList{"ann@example.com|Ann Smith|Sports", "ann@example.com|Ann Smith|Chess", "||Chess",
                                 "||"}));
  // The loop in rows() ends on the last row, where nothing can be looked up. The field is null
  // there, not just an empty text.
  EXPECT_TRUE(display.FieldByName("Email")->IsNull());
}

TEST_F(DataModuleWritersTest, AddToSendLogReturnsTheRowsIndexAndTellsOnlyOfFailuresOtherThanDuplicates) {
  // The message holds the subject, the HTML body, the plain text body and the mark for HTML
  // format, in that order.
  const TSendLogMessage message{QStringLiteral("News"), QStringLiteral("<p>Hi</p>"), QStringLiteral("Hi"), true};
  const QStringList attachments{QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.png")};
  // The first argument tells whether a member sent the message; false makes the administrator the
  // sender. The spaces around the sender's address are there to be removed, and the attachments
  // are stored in one column, one path on each line.
  const int first = dm->AddToSendLog(false, 2, TSmtpAddress{"Admin", " admin@example.com "}, "Sports", "Sports;Chess",
                                     12, message, true, "/base/", CurrentDateTime(), &attachments, "log1.txt");
  ASSERT_GT(first, 0);
  // Within this test the name hides the fixture's list of log lines, so only messages can be
  // checked here.
  TLORNEXTable& log = *dm->tblSendLog;
  // After the call the table stands on the new row, which is why the checks can read it without a
  // search.
  EXPECT_EQ(log.FieldByName("Index")->AsInteger(), first);
  EXPECT_EQ(log.FieldByName("SenderEmail")->AsString(), "admin@example.com");
  EXPECT_EQ(log.FieldByName("SenderName")->AsString(), "Admin");
  EXPECT_TRUE(log.FieldByName("SenderIsAdmin")->AsBoolean());
  EXPECT_EQ(log.FieldByName("Subject")->AsString(), "News");
  EXPECT_EQ(log.FieldByName("PlainTextBody")->AsString(), "Hi");
  EXPECT_TRUE(log.FieldByName("HTMLFormat")->AsBoolean());
  EXPECT_EQ(log.FieldByName("Attachments")->AsString(), "/tmp/a.pdf\n/tmp/b.png");
  EXPECT_EQ(log.FieldByName("RecipientCount")->AsInteger(), 12);
  EXPECT_EQ(log.FieldByName("ExtraInt")->AsInteger(), 2);
  EXPECT_TRUE(log.FieldByName("ExtraBool")->AsBoolean());  // task type 2: the SMS mark

  const int second = dm->AddToSendLog(true, 0, TSmtpAddress{"", "m@example.com"}, "m@example.com", "", 1, message,
                                      false, "", CurrentDateTime(), nullptr, "");
  // The return value is the auto-increment key, so the second row gets the next number.
  EXPECT_EQ(second, first + 1);
  EXPECT_FALSE(log.FieldByName("SenderIsAdmin")->AsBoolean());
  EXPECT_FALSE(log.FieldByName("ExtraBool")->AsBoolean());
  // A null attachment list leaves the column null.
  EXPECT_TRUE(log.FieldByName("Attachments")->IsNull());
  EXPECT_TRUE(messages.isEmpty());

  // The engine's duplicate-key failure gives -1 silently; any other is told.
  log.BeforePost = [](TDataSet*) { RaiseEngineError(LORNEX_KEYVIOL); };
  // The handler fails the Post with the engine's own code for a duplicate key. The result is -1,
  // and the user gets no message.
  EXPECT_EQ(dm->AddToSendLog(false, 0, {}, "", "", 0, message, false, "", CurrentDateTime(), nullptr, ""), -1);
  EXPECT_TRUE(messages.isEmpty());
  // The handler is taken off so that the next failure comes from the closed table alone.
  log.BeforePost = nullptr;
  log.Close();
  EXPECT_EQ(dm->AddToSendLog(false, 0, {}, "", "", 0, message, false, "", CurrentDateTime(), nullptr, ""), -1);
  ASSERT_EQ(messages.size(), 1);
  // Only the start is compared, as the engine's own error text follows it.
  EXPECT_TRUE(messages[0].startsWith("An error was encountered saving your message to the log: "));
}

TEST_F(DataModuleWritersTest, CopyMembershipsGivesTheTargetEveryGroupAsTheAdministratorsAdjustment) {
  const int sports = AddGroup("Sports"), chess = AddGroup("Chess");
  const int source = AddMember("old@example.com"), target = AddMember("new@example.com");
  for (const int group : {sports, chess})
    ASSERT_EQ(AddUserToGroup(*dm, true, source, group, 0, "", false, false, false, "", true, true), mrDone);
  // The copy takes no source argument: it reads the memberships of the current member, so the
  // source must be current.
  ASSERT_TRUE(MemberExists(source));
  dm->CopyMembershipsToMember(target);
  EXPECT_EQ(LinksOf(target), (QList<int>{sports, chess}));
  ASSERT_TRUE(LocateMemberGroupLink(*dm, target, chess));
  // The copied row carries its own InsertionInfo text, which tells it from a membership that was
  // added directly.
  EXPECT_EQ(dm->tblLinks->FieldByName("InsertionInfo")->AsString(), "~100");
  // Copying also keeps the counters right: the target now has 2 groups, and chess has 2 members,
  // the source and the target.
  EXPECT_EQ(MemberValue(target, "GroupMembership"), 2);
  EXPECT_EQ(GroupValue(chess, "MemberCount"), 2);

  // The checks above have moved the cursors, so the source is made current again before the second
  // copy.
  ASSERT_TRUE(MemberExists(source));
  // The exception is caught by hand because its text matters here, not just its type.
  try {
    dm->CopyMembershipsToMember(424242);
    ADD_FAILURE() << "no error";
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Error locating Member ID");
  }
}

// Setting the mark writes a history row with code 2005, and clearing it writes 2006 with the given
// reason in Detail. The result tells whether the mark was really stored, and history must not
// claim more than that.
TEST_F(DataModuleWritersTest, SetMemberValidatedWritesTheFlagAndHistoryAndReportsAFailedWrite) {
  const int m = AddMember("val@example.com");
  // The member is found regardless of case and stays current, so the mark can be read directly
  // afterwards.
  EXPECT_TRUE(dm->SetMemberValidated(TSmtpAddress{"", "VAL@example.com"}, true, QString()));
  EXPECT_TRUE(dm->tblMain->FieldByName("Validated")->AsBoolean());
  EXPECT_TRUE(dm->SetMemberValidated(TSmtpAddress{"", "val@example.com"}, false, QStringLiteral("no MX record")));
  EXPECT_FALSE(dm->tblMain->FieldByName("Validated")->AsBoolean());
  EXPECT_EQ(History(m), (QStringList{"2005/0", "2006/0"}));
  ASSERT_TRUE(dm->tblHistory->Locate("HistoryCode", 2006, 0));
  EXPECT_EQ(dm->tblHistory->FieldByName("Detail")->AsString(), "no MX record");

  // No member has the address: nothing written, and the caller is told so.
  log.clear();
  EXPECT_FALSE(dm->SetMemberValidated(TSmtpAddress{"", "nobody@example.com"}, true, QString()));
  EXPECT_EQ(History(m).size(), 2);
  EXPECT_TRUE(log.contains("SetMemberValidated: Not a member: nobody@example.com")) << log.join('\n').toStdString();

  // The mark cannot be posted: logged, False, the old mark kept and no history claims it.
  dm->tblMain->BeforePost = [](TDataSet*) { throw EError(QStringLiteral("disk full")); };
  log.clear();
  // The exception from BeforePost doesn't reach the caller; it ends up as a log line and a false
  // result.
  EXPECT_FALSE(dm->SetMemberValidated(TSmtpAddress{"", "val@example.com"}, true, QString()));
  EXPECT_TRUE(log.contains("SetMemberValidated: Error: disk full")) << log.join('\n').toStdString();
  dm->tblMain->BeforePost = nullptr;
  EXPECT_FALSE(dm->tblMain->FieldByName("Validated")->AsBoolean());
  // No third entry appears, so a failed mark leaves no trace in the history.
  EXPECT_EQ(History(m), (QStringList{"2005/0", "2006/0"}));
}

// A field can belong to several categories, as "result" and "LastReminder" do, and names match
// regardless of case. Title moves between Common and Other depending on the flag and is not in
// both. An unknown category contains nothing, while "All Personalization Fields" takes even a name
// like Anything.
TEST(FieldCategoriesTest, EachFieldBelongsToItsCategories) {
  struct Case {
    const char* field;
    const char* category;
    bool titleIsCommon;
    bool expected;
  };
  const Case cases[] = {
      {"email", "Common Fields", false, true},
      {"Group", "Common Fields", false, true},
      {"RESULT", "Acknowledgement Fields", false, true},
      {"result", "Common Fields", false, true},
      {"Title", "Common Fields", true, true},
      {"Title", "Common Fields", false, false},
      {"Title", "Other Fields", false, true},
      {"Title", "Other Fields", true, false},
      {"PostalAddress", "Address Fields", false, true},
      {"City", "Common Fields", false, false},
      {"LastReminder", "Sending Fields", false, true},
      {"LastReminder", "Other Fields", false, true},
      {"CustomFields", "Custom Fields", false, true},
      {"Validated", "Other Fields", false, true},
      {"random:", "Advanced Fields", false, true},
      {"Email", "Advanced Fields", false, false},
      {"Anything", "All Personalization Fields", false, true},
      {"Email", "No Such Category", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsFieldInCategory(c.field, c.category, c.titleIsCommon), c.expected) << c.field << " / " << c.category;
}

TEST_F(DataModuleWritersTest, TheSendListComponentsOpenATasksRecipientTable) {
  // A send list as the sending-task code makes it.
  TLORNEXTable list;
  // The table is built by hand in the database folder, because the components under test only open
  // a task's table and don't create it.
  list.SetDatabaseName(Folder());
  list.SetTableName("qvt_send_task7.dat");
  list.FieldDefs().Add("Index", ftAutoInc);
  list.FieldDefs().Add("Email", ftString, 80);
  list.FieldDefs().Add("FullName", ftString, 50);
  list.FieldDefs().Add("PersonalizedFields", ftMemo);
  list.FieldDefs().Add("SendStatus", ftInteger);
  list.FieldDefs().Add("BatchID", ftInteger);
  list.FieldDefs().Add("UserID", ftInteger);
  list.FieldDefs().Add("Date", ftDateTime);
  // The primary index has no name; the second index allows each address once, regardless of case.
  list.IndexDefs().Add(QString(), "Index", ixPrimary | ixUnique);
  list.IndexDefs().Add("ByEmail", "Email", ixUnique | ixCaseInsensitive);
  list.CreateTable(0, 1710);

  TLORNEXTable& send = *dm->tblSendList_Send;
  EXPECT_FALSE(send.Active());
  // The component starts with a placeholder name, so a real table name has to be set before Open.
  EXPECT_EQ(send.TableName(), "TempTable");
  send.SetTableName("qvt_send_task7.dat");
  send.Open();
  send.Append();
  send.FieldByName("Email")->SetAsString("r@example.com");
  send.FieldByName("SendStatus")->SetAsInteger(0);
  send.Post();
  TLORNEXTable& edit = *dm->tblSendList_Edit;
  edit.SetTableName("qvt_send_task7.dat");
  edit.Open();
  // A second cursor, opened after the Post, sees the row that was written through the first.
  EXPECT_EQ(edit.RecordCount(), 1);
  EXPECT_EQ(edit.FieldByName("Email")->AsString(), "r@example.com");
  // The source of the sending cursor starts disabled, so controls don't follow it while it runs
  // through the recipients.
  EXPECT_FALSE(dm->dscSendList_Send->Enabled());
  EXPECT_EQ(dm->dscSendList_Edit->DataSet(), &edit);

  // Changing the database folder closes them.
  dm->SetDatabaseFolder(Folder());
  // The folder set is the same one as before; the tables are closed even so and have to be opened
  // again by whoever needs them.
  EXPECT_FALSE(send.Active());
  EXPECT_FALSE(edit.Active());
}

// Rows with code 4003 can be deleted only with history access. Without a HistoryAccess hook the
// answer counts as no, so both of them survive while the other three rows go.
TEST_F(DataModuleWritersTest, WithoutHistoryAccessDeletingEveryHistoryRowKeepsTheOpenedRows) {
  for (const int code : {4003, 1011, 4003, 2005, 9001}) AddHistoryRow(code);
  const auto deleteAll = [&] {
    TLORNEXTable& h = *dm->tblHistory;
    h.First();
    while (!h.Eof()) {
      // A refused deletion raises EAbort and leaves the cursor on the row, so Next is needed to
      // get past it. After a successful one the following row is already current, and another Next
      // would skip it.
      try {
        h.Delete();
      } catch (const EAbort&) {
        h.Next();
      }
    }
  };
  const auto codes = [&] {
    QStringList list;
    for (const QString& row : History()) list << row.section('/', 0, 0);
    return list;
  };
  deleteAll();  // no settings service: the rows are protected
  EXPECT_EQ(codes(), (QStringList{"4003", "4003"}));
  // The refusal is silent for the user. The missing service is logged a single time, although two
  // rows asked for it.
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(log.filter("Service not installed: HistoryAccess (settings)").size(), 1);
  DataModuleEventHooks().HistoryAccess = [] { return true; };
  deleteAll();
  EXPECT_TRUE(codes().isEmpty());
}

TEST_F(DataModuleWritersTest, DataSourcesGoOffTogetherAndAGroupRefreshWaitsForTheirReturn) {
  // Counts the reloads of the group tree, so a reload that comes too early can be told from one
  // that is missing.
  struct TServices : TMemberDbServices {
    int reloads = 0;
    void ReloadGroupTree() override { ++reloads; }
  } services;
  SetMemberDbServices(&services);
  DisableDisplay(*dm);
  for (TDataSource* source : {dm->dscMain.get(), dm->dscStats.get(), dm->dscLink.get(), dm->dscHistory.get(),
                              dm->dscSendTasks_Display.get(), dm->dscPending.get(), dm->dscErrors.get(),
                              dm->dscRemoved.get(), dm->dscSendLog.get(), dm->dscGroups.get()})
    EXPECT_FALSE(source->Enabled()) << source->Name().toStdString();
  // This source is not part of the group that is switched off and keeps following its table.
  EXPECT_TRUE(dm->dscLinks_Display->Enabled());
  EXPECT_FALSE(dm->dscGroupActivity->Enabled());
  GroupsChanged(*dm, true);
  // The refresh asked for while the display is off is only remembered; EnableDisplay carries it
  // out, once.
  EXPECT_EQ(services.reloads, 0);
  EnableDisplay(*dm);
  EXPECT_TRUE(dm->dscMain->Enabled());
  EXPECT_EQ(services.reloads, 1);
  // The services object is a local variable, so its pointer must be taken out before the test
  // ends.
  SetMemberDbServices(nullptr);
}

TEST_F(DataModuleWritersTest, MemberScrollsAndDeletionsReachTheMainWindowAndTheMemberGrid) {
  int settles = 0, saves = 0, restores = 0;
  const int a = AddMember("a@example.com");
  AddMember("b@example.com");
  // Missing services are logged once each.
  dm->tblMain->First();
  dm->tblMain->Next();
  // First and Next both ask for the missing service, but it is reported once.
  EXPECT_EQ(log.filter("Service not installed: ConfirmPendingMemberChanges").size(), 1);

  // These lambdas refer to the counters above, which is another reason for the reset in TearDown.
  DataModuleEventHooks().ConfirmPendingMemberChanges = [&] { ++settles; };
  DataModuleEventHooks().SaveMemberGridPlace = [&] {
    ++saves;
    return TGridPlace{true, 3, "key"};
  };
  DataModuleEventHooks().RestoreMemberGridPlace = [&](const TGridPlace& place) {
    // The place that was saved before the deletion must be the one handed back for restoring.
    EXPECT_EQ(place.FocusedKey, "key");
    ++restores;
  };
  dm->tblMain->First();
  dm->tblMain->Next();
  // First and Next each let pending changes be settled before the cursor moves, hence 2.
  EXPECT_EQ(settles, 2);
  dm->BulkOperation = true;
  dm->tblMain->First();
  // During a bulk operation scrolling no longer asks, so long loops over the members run without
  // this call.
  EXPECT_EQ(settles, 2);
  dm->BulkOperation = false;

  ASSERT_TRUE(MemberExists(a));
  dm->tblMain->Delete();
  // One deletion saves the grid place once and restores it once.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(restores, 1);
  dm->SuppressGridRestore = true;
  dm->tblMain->First();
  dm->tblMain->Delete();
  // SuppressGridRestore holds back only the second half: the place is saved again, but not
  // restored.
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(restores, 1);
  EXPECT_TRUE(dm->tblMain->IsEmpty());
}

TEST_F(DataModuleWritersTest, CheckCloseLookupTableClosesTheLookupValues) {
  // The test creates the lookup table itself so that tblLookup has something to open.
  TLORNEXTable lookup;
  lookup.SetDatabaseName(Folder());
  lookup.SetTableName("Lookup");
  lookup.FieldDefs().Add("Index", ftAutoInc);
  lookup.FieldDefs().Add("Type", ftInteger);
  lookup.FieldDefs().Add("Lookup", ftString, 60);
  lookup.FieldDefs().Add("Value", ftString, 250);
  lookup.CreateTable();
  dm->tblLookup->Open();
  // The table is opened exclusively, so as long as it stays open no other cursor can open it; that
  // is why closing it matters.
  EXPECT_TRUE(dm->tblLookup->Exclusive());
  dm->CheckCloseLookupTable();
  EXPECT_FALSE(dm->tblLookup->Active());
  dm->CheckCloseLookupTable();  // closed already: nothing to do
  dm->tblLookup->Open();
  // Destroying the data module closes a lookup table that is still open as well.
  dm->DataModuleDestroy();
  EXPECT_FALSE(dm->tblLookup->Active());
}

}  // namespace
}  // namespace qvt::test
