/*
 * Checks the functions that write history rows, the counters they update on the member record, and
 * the import of history files. The fixture opens plain list tables and wraps the history table in
 * a THistoryDataTable; tests call the recorder and compare the rows in the order they were
 * written. A fixed clock makes "now" predictable, and the services object supplies group names and
 * switches and collects statistics. Two derived fixtures add a member record with counters and a
 * scripted host that answers the import's questions.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/DateTimeText.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryImport.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/tests/HistoryTablesFixture.h"
#include "testsupport/FixedClock.h"

namespace {

using qvt::test::ScopedFixedClock;

// The time the fixed clock reports, and so the expected date of rows written with date 0.
const QDateTime kNow(QDate(2025, 11, 20), QTime(10, 0));
constexpr TDateTime kDay = 46000;

// Holds what the recorder tests share; the member and import fixtures build on it.
class HistoryRecorderTest : public qvt::test::HistoryTablesTest {
protected:
  void SetUp() override {
    HistoryTablesTest::SetUp();
    // The group names have to be known before a test runs, since the recorder turns names into
    // these numbers and back.
    services.Groups[5] = "Sales";
    services.Groups[6] = "News";
    history = std::make_unique<THistoryDataTable>(ListTable("qvt_hist.dat"));
  }

  TLORNEXTable& History() { return ListTable("qvt_hist.dat"); }
  // Each row as "code/UserID/email/Detail/DetailID/MessageID", in insertion order.
  QStringList Rows() {
    QStringList rows;
    TLORNEXTable& t = History();
    for (t.First(); !t.Eof(); t.Next())
      rows << QString("%1/%2/%3/%4/%5/%6")
                  .arg(t.FieldByName("HistoryCode")->AsInteger())
                  .arg(t.FieldByName("UserID")->AsInteger())
                  .arg(t.FieldByName("Email")->AsString(), t.FieldByName("Detail")->AsString())
                  .arg(t.FieldByName("DetailID")->AsInteger())
                  .arg(t.FieldByName("MessageID")->AsInteger());
    return rows;
  }

  // Being a member, the clock is already fixed when SetUp runs and is released after TearDown.
  ScopedFixedClock clock{kNow};
  std::unique_ptr<THistoryDataTable> history;
  const TSmtpAddress ann = MakeSmtpAddressFromEmail("ann@x.org", false);
};

TEST_F(HistoryRecorderTest, ARowIsInsertedWithItsValuesAndTheDate) {
  // The spaces around the address are removed before storing. A quarter of a day is 6:00, which
  // shows that the time is kept along with the date.
  AddToHistoryEx(*history, 15001, TSmtpAddress{"Ann", " ann@x.org "}, 9001, "joined", 5, 7, kDay + 0.25);
  AddToGeneralHistory(*history, 4000, "", 0, 0, 0);
  EXPECT_EQ(Rows(), (QStringList{"9001/15001/ann@x.org/joined/5/7", "4000/0///0/0"}));
  History().First();
  EXPECT_EQ(DateTimeField(History(), "Date"), kDay + 0.25);
  EXPECT_EQ(History().FieldByName("SearchHit")->AsInteger(), 0);
  History().Next();
  // The second row was written with date 0, which stands for the current time.
  EXPECT_EQ(DateTimeField(History(), "Date"), QDateTimeToDateTime(kNow));
  EXPECT_EQ(LogWith("AddToHistoryEx: ann@x.org (15001): 9001, joined").size(), 1);
}

TEST_F(HistoryRecorderTest, OtherHistoryIsStoredByWhetherThereIsAnAddress) {
  // "Other" history has two codes, and the address decides between them: 1009 without one and
  // 14012 with one, whichever the caller passed.
  AddToHistory(*history, EmptySmtpAddress(), 14012, "a", 0, 0, 0);
  AddToHistory(*history, EmptySmtpAddress(), 1009, "b", 0, 0, 0);
  AddToHistory(*history, ann, 1009, "c", 0, 0, 0);
  AddToHistory(*history, ann, 14012, "d", 0, 0, 0);
  EXPECT_EQ(Rows(), (QStringList{"1009/0//a/0/0", "1009/0//b/0/0", "14012/0/ann@x.org/c/0/0",
                                 "14012/0/ann@x.org/d/0/0"}));
}

TEST_F(HistoryRecorderTest, NothingIsWrittenForCodeZeroDisabledHistoryOrAClosedTable) {
  AddToHistory(*history, ann, 0, "x", 0, 0, 0);
  services.Disabled = true;
  AddToHistory(*history, ann, 9001, "x", 0, 0, 0);
  services.Disabled = false;
  // A closed table is passed over silently: no exception and, as checked below, nothing in the
  // log.
  History().Close();
  EXPECT_NO_THROW(AddToHistory(*history, ann, 9001, "x", 0, 0, 0));
  History().Open();
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(fLog.isEmpty());
}

TEST_F(HistoryRecorderTest, DeepLoggingAddsTheDisplayText) {
  services.Deep = true;
  // No detail is passed, yet the log names the group: its text comes from detail ID 5.
  AddToHistory(*history, ann, 9001, "", 5, 0, 0);
  EXPECT_EQ(LogWith("AddToHistoryEx: Ann@x.Org subscribed to the group, Sales").size(), 1);
}

TEST_F(HistoryRecorderTest, GroupsHistorySkipsUnknownNames) {
  // Each known group gets its own row with its number as the detail ID. "Nowhere" is skipped
  // without an error, and "news" matches News despite the case.
  AddToGroupsHistory(*history, "Sales, Nowhere,news", 1004, "note", ann, 3, 0);
  // Group number 0 writes no row, so "none" is missing from the expected list.
  AddGroupHistoryItem(*history, 0, 1004, "none", ann, 0, 0);
  EXPECT_EQ(Rows(), (QStringList{"1004/0/ann@x.org/note/5/3", "1004/0/ann@x.org/note/6/3"}));
}

TEST_F(HistoryRecorderTest, MessagesAndCampaignsSentToGroups) {
  // One row for the whole send carries the group list and the 120, then one row follows for each
  // group. With the last argument true, the same pattern uses 6003 and 6002 in place of 6000 and
  // 6020.
  AddMessageSentHistory(*history, "Sales,News", "Sales,News", 120, 9, false);
  AddMessageSentHistory(*history, "Sales", "Sales", 40, 10, true);
  EXPECT_EQ(Rows(), (QStringList{"6000/0//Sales,News/120/9", "6020/0///5/9", "6020/0///6/9", "6003/0//Sales/40/10",
                                 "6002/0///5/10"}));
}

TEST_F(HistoryRecorderTest, ForwardedMemberMessages) {
  const QString subject(70, 'a');
  // A negative result is recorded as an error row, without group or subject.
  AddMemberForwardHistory(*history, -1, "Sales", "Hi", ann);
  // With one group its number becomes the detail ID; with two groups, as in the next call, there
  // is no single number and -1 is stored.
  AddMemberForwardHistory(*history, 0, "Sales", "Hi", ann);
  AddMemberForwardHistory(*history, 0, "Sales,News", "Hi", ann);
  // A positive number is stored as the detail ID of the 5004 row, and each group also gets a 5008
  // row that starts with the sender's address.
  AddMemberForwardHistory(*history, 12, "Sales,News", subject, ann);
  // The subject of 70 characters is cut to 57 plus three dots, 60 in all; shorter ones are kept
  // whole.
  const QString cut = QString(57, 'a') + "...";
  EXPECT_EQ(Rows(), (QStringList{"-115/0/ann@x.org/Unexpected error/0/0", "5003/0/ann@x.org/Sales~Hi/5/0",
                                 "5003/0/ann@x.org/Sales,News~Hi/-1/0", "5004/0/ann@x.org/Sales,News~" + cut + "/12/0",
                                 "5008/0/ann@x.org/ann@x.org~" + cut + "/5/0",
                                 "5008/0/ann@x.org/ann@x.org~" + cut + "/6/0"}));
  EXPECT_EQ(MakeHistoryDetail("G", "short"), "G~short");
}

// Adds one member record and the TMemberTableCounters that read and write its counters.
class MemberHistoryTest : public HistoryRecorderTest {
protected:
  void SetUp() override {
    HistoryRecorderTest::SetUp();
    TLORNEXTable& members = ListTable("qvt_main.dat");
    AppendAndPost(members, [&] {
      members.FieldByName("Email")->SetAsString("ann@x.org");
      // The last click is older than the administrator's message, so that message still counts as
      // unanswered.
      SetDateTimeField(members, "LastClick", kDay - 5);
      SetDateTimeField(members, "AdminSentDate", kDay - 1);
      members.FieldByName("AdminSentMsgID")->SetAsInteger(44);
    });
    // The counters work on the current record of this table, so it has to stand on the member.
    members.First();
    member = std::make_unique<TMemberTableCounters>(members);
  }
  TMemberCounters Counters() { return member->ReadCounters(); }

  std::unique_ptr<TMemberTableCounters> member;
};

TEST_F(MemberHistoryTest, ATelephoneCallAnswersTheNewerAdministratorMessage) {
  // Besides the 14006 row, the call is recorded as a response to message 44 with an 8003 row. Four
  // days lie between the last click and the message, so it is still open.
  AddMemberHistoryItem(*history, *member, 15001, ann, kDay, 14006, "called back", 0, 0, true);
  EXPECT_EQ(Rows(), (QStringList{"14006/15001/ann@x.org/called back/0/0", "8003/15001/ann@x.org//0/44"}));
  const TMemberCounters c = Counters();
  // Two rows are written, but the call counts as one activity and one click.
  EXPECT_EQ(c.ActivityCount, 1);
  EXPECT_EQ(c.LastActivity, kDay);
  EXPECT_EQ(c.ClickCount, 1);
  EXPECT_EQ(c.LastClick, kDay);
  ASSERT_EQ(services.Statistics.size(), 1u);
  EXPECT_EQ(services.Statistics[0], std::make_pair(11, kDay));
  // The record has been posted, not left in edit.
  EXPECT_EQ(ListTable("qvt_main.dat").State(), dsBrowse);
}

TEST_F(MemberHistoryTest, AReadReceiptCountsAsActivityOnly) {
  AddMemberHistoryItem(*history, *member, 15001, ann, kDay, 8000, "Newsletter", 0, 44, true);
  // 0.01 day is about 14 minutes. The second receipt gets its own row, but the activity count
  // stays at 1.
  AddMemberHistoryItem(*history, *member, 15001, ann, kDay + 0.01, 8000, "Newsletter", 0, 44, true);
  EXPECT_EQ(Rows().size(), 2);
  EXPECT_EQ(Counters().ActivityCount, 1);
  EXPECT_EQ(Counters().ClickCount, 0);
  EXPECT_TRUE(services.Statistics.empty());
}

TEST_F(MemberHistoryTest, NoActivityCodeLeavesTheRecordAlone) {
  // The row is written, but 6005 is not an activity, so the counters are not touched.
  AddMemberHistoryItem(*history, *member, 15001, ann, 0, 6005, "", 0, 3, true);
  EXPECT_EQ(Rows().size(), 1);
  EXPECT_EQ(Counters().ActivityCount, 0);
}

TEST_F(MemberHistoryTest, ARecordHeldInEditIsNeitherEditedNorPosted) {
  TLORNEXTable& members = ListTable("qvt_main.dat");
  members.Edit();
  // With false as the last argument the caller owns the edit: the counters are changed in the open
  // record, and the caller's own Post saves them.
  AddMemberHistoryItem(*history, *member, 15001, ann, 0, 9001, "", 5, 0, false);
  EXPECT_EQ(members.State(), dsEdit);
  members.Post();
  EXPECT_EQ(Counters().ActivityCount, 1);
  EXPECT_EQ(Counters().LastActivity, QDateTimeToDateTime(kNow));
}

TEST_F(MemberHistoryTest, AFailedCounterUpdateIsLoggedNotRaised) {
  // The history table stays open while the member table is closed, so the row is written and only
  // the counter update fails.
  ListTable("qvt_main.dat").Close();
  EXPECT_NO_THROW(AddMemberHistoryItem(*history, *member, 15001, ann, 0, 9001, "", 5, 0, true));
  EXPECT_EQ(Rows().size(), 1);
  EXPECT_EQ(LogWith("AddMemberHistoryItem: ERROR: ").size(), 1);
}

// Answers the import's questions from a list and records what it showed.
class ScriptedImportHost : public THistoryImportHost {
public:
  // Used up from the front, one for each question; once empty, the answer is Yes.
  std::vector<TImportAnswer> Answers;
  QStringList Questions, Shown;
  // The number of the progress call that reports a cancel. The count starts at 1, so 0 never
  // cancels.
  int CancelAtLine = 0;
  int Line = 0;

  bool Progress(const QString& Caption, const QString& Text, int, int) override {
    EXPECT_EQ(Caption, "Importing History");
    // A call with empty text is counted but can never cancel.
    return ++Line != CancelAtLine || Text.isEmpty();
  }
  TImportAnswer AskContinue(const QString& Question) override {
    Questions << Question;
    if (Answers.empty()) return TImportAnswer::Yes;
    const TImportAnswer a = Answers.front();
    Answers.erase(Answers.begin());
    return a;
  }
  void HideProgress() override {}
  // Only Ann is a known member; other addresses give 0, the UserID of rows without a member.
  int MemberIDOfEmail(const QString& Email) override { return Email == "ann@x.org" ? 15001 : 0; }
  void ShowInformation(const QString& Text) override { Shown << "info: " + Text; }
  void ShowWarning(const QString& Text) override { Shown << "warning: " + Text; }
  void ShowError(const QString& Text) override { Shown << "error: " + Text; }
};

class HistoryImportTest : public HistoryRecorderTest {
protected:
  // The same name is used each time and the old content is cut off, so a test can import several
  // files one after another.
  QString WriteFile(const QStringList& Lines) {
    const QString name = QString::fromStdString(fDir.file("history.txt"));
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray bytes = Lines.join("\n").toUtf8();
    EXPECT_EQ(file.write(bytes), bytes.size());
    return name;
  }
  const QString date = DateTimeToText(kDay);
  ScriptedImportHost host;
};

TEST_F(HistoryImportTest, ValidLinesAreImportedAndRefusedOnesReportedWithTheirReason) {
  // The empty second line is ignored but still counted, so the two refused lines are reported as 3
  // and 5.
  const QString file = WriteFile({date + ",ann@x.org,9001,Sales,5", "", date + ",bob@x.org,999",
                                  date + ",,Called about the order", date + ",not-an-address,1000",
                                  date + ",bob@x.org,20000,x,y"});
  const THistoryImportResult result = ImportHistoryFile(*history, file, host);
  EXPECT_EQ(result.Imported, 3);
  ASSERT_EQ(result.Skipped.size(), 2u);
  EXPECT_EQ(result.Skipped[0].LineNumber, 3);
  EXPECT_EQ(result.Skipped[0].Reason, "Invalid History Index: 999");
  EXPECT_EQ(result.Skipped[1].LineNumber, 5);
  EXPECT_EQ(result.Skipped[1].Reason, "Invalid e-mail address: \"not-an-address\"");
  // The host's lookup supplies 15001 for Ann, while Bob is unknown and gets 0. The last line's "y"
  // is no number, so its detail ID is 0.
  EXPECT_EQ(Rows(), (QStringList{"9001/15001/ann@x.org/Sales/5/0", "1009/0//Called about the order/0/0",
                                 "20000/0/bob@x.org/x/0/0"}));
  // One question for each refused line; the default answer Yes lets the import go on.
  ASSERT_EQ(host.Questions.size(), 2);
  EXPECT_EQ(host.Questions[0], "Invalid History Index: 999\r\n\r\nDo you want to continue importing?");
  ASSERT_EQ(host.Shown.size(), 1);
  EXPECT_TRUE(host.Shown[0].startsWith("info: 3 items were imported into history.\r\n\r\n2 lines were not imported:"))
      << host.Shown[0].toStdString();
  EXPECT_TRUE(host.Shown[0].contains("Line 3: Invalid History Index: 999"));
}

TEST_F(HistoryImportTest, NoStopsAndYesToAllStopsAsking) {
  const QStringList lines{date + ",a@x.org,1", date + ",a@x.org,2", date + ",a@x.org,9001"};
  // Codes 1 and 2 are below the valid range. No at the first refusal ends the import, so the valid
  // third line is not reached.
  host.Answers = {TImportAnswer::No};
  THistoryImportResult result = ImportHistoryFile(*history, WriteFile(lines), host);
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(result.Imported, 0);
  EXPECT_EQ(result.Skipped.size(), 1u);
  EXPECT_TRUE(host.Shown.last().startsWith("warning: No valid entries were found in your file."));

  // The host is used again, so the questions of the first run are cleared before counting.
  host.Questions.clear();
  host.Answers = {TImportAnswer::YesToAll};
  result = ImportHistoryFile(*history, WriteFile(lines), host);
  EXPECT_EQ(host.Questions.size(), 1);
  // Both bad lines are still reported as skipped after YesToAll, though only the first was asked
  // about.
  EXPECT_EQ(result.Skipped.size(), 2u);
  EXPECT_EQ(result.Imported, 1);
}

TEST_F(HistoryImportTest, ACancelEndsTheImportWithoutSummary) {
  // The second progress call cancels. The row already imported stays counted, and no summary is
  // shown.
  host.CancelAtLine = 2;
  const THistoryImportResult result =
      ImportHistoryFile(*history, WriteFile({date + ",a@x.org,9001", date + ",a@x.org,9001"}), host);
  EXPECT_TRUE(result.Cancelled);
  EXPECT_EQ(result.Imported, 1);
  EXPECT_TRUE(host.Shown.isEmpty());
}

TEST_F(HistoryImportTest, FilesThatCannotBeImported) {
  // Four imports that cannot start: an empty file, a missing one, disabled history and a closed
  // table. Each shows one error, in this order.
  ImportHistoryFile(*history, WriteFile({}), host);
  ImportHistoryFile(*history, QString::fromStdString(fDir.file("missing.txt")), host);
  services.Disabled = true;
  ImportHistoryFile(*history, WriteFile({date + ",a@x.org,9001"}), host);
  services.Disabled = false;
  History().Close();
  ImportHistoryFile(*history, WriteFile({date + ",a@x.org,9001"}), host);
  ASSERT_EQ(host.Shown.size(), 4);
  EXPECT_EQ(host.Shown[0], "error: Import file is empty");
  EXPECT_TRUE(host.Shown[1].startsWith("error: Import file could not be read: "));
  EXPECT_EQ(host.Shown[2], "error: History is disabled for this database");
  EXPECT_EQ(host.Shown[3], "error: The history table is not open");
}

TEST_F(HistoryImportTest, AFailedInsertIsReportedNotCounted) {
  // A history table opened read-only refuses the insert.
  TLORNEXTable& t = History();
  // The table is closed first because the read-only setting is applied when it is opened.
  t.Close();
  t.SetReadOnly(true);
  t.Open();
  const THistoryImportResult result = ImportHistoryFile(*history, WriteFile({date + ",a@x.org,9001"}), host);
  EXPECT_EQ(result.Imported, 0);
  ASSERT_EQ(result.Skipped.size(), 1u);
  // The reason is only required to exist, since its wording comes from the table engine.
  EXPECT_FALSE(result.Skipped[0].Reason.isEmpty());
}

}  // namespace
