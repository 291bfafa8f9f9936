/*
 * Runs SQL through TdmML against freshly created list tables and checks results, log lines,
 * message boxes and progress calls together. The helpers that quote names, values and paths are
 * tested first, because the later statements are built with them. Reads share one query,
 * qryOtherOpen, so a test has to finish with one result before it opens the next. A cancel travels
 * from the progress callback through the abort flag to the result of the call.
 */
#include <vector>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "memberdb/ListQuery.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/MemberDbFixture.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

using qvt::test::MemberDbTest;

// A quote inside a value is doubled, so the value cannot end its own literal. Line breaks are
// written as character codes joined with ||, and a value that is only a line feed becomes #10
// without empty literals around it.
TEST(SqlText, NamesAndValuesAreQuotedWithTheirQuotesDoubled) {
  struct Case {
    QString Value, Expected;
  } texts[] = {
      {"", "''"},
      {"plain", "'plain'"},
      {"O'Brien", "'O''Brien'"},
      {"x' OR '1'='1", "'x'' OR ''1''=''1'"},
      {"two\r\nlines", "'two' || #13 || #10 || 'lines'"},
      {"\n", "#10"},
  };
  for (const Case& c : texts) EXPECT_EQ(SqlText(c.Value), c.Expected) << c.Value.toStdString();
  EXPECT_EQ(SqlName("Email"), "\"Email\"");
  EXPECT_EQ(SqlName("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(SqlTablePath("/data/My List", "qvt_main.dat"), "\"/data/My List/qvt_main.dat\"");
  // Backslashes become slashes, and a separator already at the end of the folder is not doubled.
  EXPECT_EQ(SqlTablePath("C:\\Lists\\", "qvt_main.dat"), "\"C:/Lists/qvt_main.dat\"");
}

class dmMLSqlTest : public MemberDbTest {
protected:
  void SetUp() override {
    MemberDbTest::SetUp();
    CreateOrUpgradeTables(Folder(), QString(), true, false, false, {}, true);
    // Creating the tables reports progress too. Those entries are dropped so that tests compare
    // only what they cause themselves.
    progress.clear();
    SetDebugLogEntryHook([this](const QString& tag, const QString& text, bool) { log << tag + ": " + text; });
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      messages << text;
      return TMessageAnswer::OK;
    });
    fDm = std::make_unique<TdmML>();
    fDm->SetDatabaseFolder(Folder());
  }
  // The data module goes first, while the hooks and the folder it may still use exist. The hooks
  // capture this fixture, so they must be removed before it is destroyed.
  void TearDown() override {
    fDm.reset();
    SetDebugLogEntryHook({});
    SetUserMessageHook({});
    MemberDbTest::TearDown();
  }
  static void AppendMember(TLORNEXTable& table, const QString& email) {
    table.Append();
    table.FieldByName("Email")->SetAsString(email);
    table.Post();
  }
  // Log lines are stored as "tag: text", so a prefix has to begin with the name of the logging
  // method.
  QStringList Matching(const QString& prefix) const {
    QStringList found;
    for (const QString& line : log)
      if (line.startsWith(prefix)) found << line;
    return found;
  }

  std::unique_ptr<TdmML> fDm;
  QStringList log, messages;
};

// The failure leaves three log entries: the statement, the error and the error with its statement.
// The prefixes "Error: " and "Error with SQL: " do not overlap, so each count is exactly one. The
// last argument asks for the message box as well.
TEST_F(dmMLSqlTest, ABadStatementFailsAndIsLoggedWithItsText) {
  const QString sql = "SELEKT * FROM " + fDm->SqlTableName(*fDm->tblMain);
  EXPECT_EQ(fDm->ExecuteSQLQuery(sql, nullptr, 0, QString(), QString(), true), TSqlResult::Failed);
  EXPECT_EQ(Matching("ExecuteSQLQuery: SQL=").size(), 1);
  EXPECT_EQ(Matching("ExecuteSQLQuery: Error: ").size(), 1);
  EXPECT_EQ(Matching("ExecuteSQLQuery: Error with SQL: " + sql).size(), 1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Error Encountered executing SQL: "));
}

TEST_F(dmMLSqlTest, ABadSelectOpensNothingAndCountsMinusOne) {
  EXPECT_FALSE(fDm->PerformSQLOpen("SELECT FROM WHERE", false, QString(), QString(), 0));
  EXPECT_EQ(Matching("PerformSQLOpen: Error: ").size(), 1);
  // The count of -1 keeps a failed statement apart from one that finds no rows, which gives 0.
  EXPECT_EQ(fDm->PerformSQLCount("SELECT FROM WHERE"), -1);
  EXPECT_EQ(Matching("PerformSQLCount: ERROR: ").size(), 1);
  EXPECT_FALSE(fDm->qryOtherOpen->Active());
}

// In mode 4 a finished query moves the bar only to 90, leaving the last tenth for work that
// follows the statement.
TEST_F(dmMLSqlTest, AScaledProgressStopsAtNinetyPercent) {
  fDm->SetQueryProgress(4, "Checking for Group Orphans", "Checking group membership of members...");
  bool abort = false;
  fDm->qryOtherExecQueryProgress(100, abort);
  EXPECT_FALSE(abort);
  EXPECT_EQ(progress, QStringList({"Checking for Group Orphans|Checking group membership of members...|90/100"}));
}

TEST_F(dmMLSqlTest, ACancelInTheProgressWindowAbortsTheStatement) {
  fDm->SetQueryProgress(3, "Caption", "Message");
  // A false return from ShowProgress is how the window reports a cancel. It sets both the caller's
  // abort argument and the shared abort flag.
  MainWindowServices().ShowProgress = [](const QString&, const QString&, int, int, bool, bool) { return false; };
  bool abort = false;
  fDm->qryOtherExecQueryProgress(30, abort);
  EXPECT_TRUE(abort);
  EXPECT_TRUE(QueryAbort());
  EXPECT_EQ(Matching("qrySearchQueryProgress: AbortQuery").size(), 1);
  // The flag does not belong to fDm, so it would outlive this test and could abort a query in a
  // later one.
  SetQueryAbort(false);
}

// Mode 1 writes to the title of the progress window and mode 2 to the caption of the active
// window. Neither calls ShowProgress, which is why the progress list stays empty. A new caption
// does not always pump events: 42 and 53 do, 43 and 47 do not.
TEST_F(dmMLSqlTest, FilteringAndSearchProgressGoToTheirTitleAndCaption) {
  QString title, caption;
  int pumps = 0;
  MainWindowServices().IsProgressShown = [] { return true; };
  MainWindowServices().SetProgressTitle = [&](const QString& t) { title = t; };
  MainWindowServices().SetActiveWindowCaption = [&](const QString& c) { caption = c; };
  MainWindowServices().ProcessMessages = [&] { ++pumps; };
  bool abort = false;
  fDm->SetQueryProgress(1, QString(), QString());
  fDm->qryOtherExecQueryProgress(40, abort);
  EXPECT_EQ(title, "Filtering Members (40%)");
  fDm->SetQueryProgress(2, QString(), QString());
  for (const int percent : {42, 43, 47, 53}) fDm->qryOtherExecQueryProgress(percent, abort);
  EXPECT_EQ(caption, "Searching - 53%");
  EXPECT_EQ(pumps, 3);  // 40, then 42 and 53: 43 and 47 lie in the six-percent step of 42
  EXPECT_TRUE(progress.isEmpty());
}

TEST_F(dmMLSqlTest, ARolledBackTransactionLeavesNoRow) {
  fDm->OpenAllTables();
  fDm->StartTransaction();
  EXPECT_TRUE(fDm->InTransaction());
  AppendMember(*fDm->tblMain, "first@example.org");
  EXPECT_EQ(fDm->tblMain->GetPhysicalRecordCount(), 1);
  fDm->RollbackTransaction();
  EXPECT_FALSE(fDm->InTransaction());
  // The table stayed open during the rollback, so it is refreshed before its rows are counted
  // again.
  fDm->tblMain->Refresh();
  EXPECT_EQ(fDm->tblMain->GetPhysicalRecordCount(), 0);
}

// Committing or rolling back without an active transaction does nothing, so callers need not check
// first. The intermediate commit and the final one together write the statistics once, and the
// rows from both halves remain.
TEST_F(dmMLSqlTest, ACommitWritesThePendingStatisticsAndKeepsTheRows) {
  int written = 0;
  fDm->WritePendingGroupStatistics = [&] { ++written; };
  fDm->CommitTransaction();  // none active: nothing happens
  EXPECT_EQ(written, 0);
  fDm->OpenAllTables();
  fDm->StartTransaction();
  AppendMember(*fDm->tblMain, "a@example.org");
  fDm->CommitAndRestartTransaction();
  EXPECT_TRUE(fDm->InTransaction());
  AppendMember(*fDm->tblMain, "b@example.org");
  fDm->CommitTransaction();
  EXPECT_EQ(written, 1);
  EXPECT_FALSE(fDm->InTransaction());
  EXPECT_EQ(fDm->tblMain->GetPhysicalRecordCount(), 2);
  fDm->RollbackTransaction();  // none active
  EXPECT_EQ(fDm->tblMain->GetPhysicalRecordCount(), 2);
}

TEST_F(dmMLSqlTest, EmptyingAMissingTableFailsWithOneMessageNamingIt) {
  TLORNEXTable missing;
  missing.SetDatabaseName("MLDB");
  missing.SetTableName("qvt_none.dat");
  EXPECT_FALSE(fDm->EmptyTable(missing, QString(), true));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Error encountered emptying the table, qvt_none.dat: ")) << messages[0].toStdString();
  // The last argument controls only the message box. The call still fails, and the message count
  // stays at one.
  EXPECT_FALSE(fDm->EmptyTable(missing, QString(), false));
  EXPECT_EQ(messages.size(), 1);
}

// Adds 41 members to the open main table: m0 to m39 and one address with a quote in it. The row
// counts expected below derive from this set. The log is cleared afterwards so that it holds only
// what the test itself does.
class dmMLSqlRowsTest : public dmMLSqlTest {
protected:
  void SetUp() override {
    dmMLSqlTest::SetUp();
    fDm->OpenAllTables();
    for (int i = 0; i < 40; ++i) AppendMember(*fDm->tblMain, QStringLiteral("m%1@example.org").arg(i));
    AppendMember(*fDm->tblMain, "o'brien@example.org");
    log.clear();
  }
  QString Main() const { return fDm->SqlTableName(*fDm->tblMain); }
};

TEST_F(dmMLSqlRowsTest, AStatementRunsWithItsRowCountAndARefreshedTable) {
  const QString sql = "UPDATE " + Main() + " SET " + SqlName("Tagged") + "=TRUE WHERE " + SqlName("Email") +
                      " LIKE " + SqlText("m1%");
  EXPECT_EQ(fDm->ExecuteSQLQuery(sql, fDm->tblMain.get(), 0, QString(), QString(), true), TSqlResult::Done);
  EXPECT_EQ(fDm->qryOtherExec->RowsAffected(), 11);  // m1 and m10..m19
  EXPECT_EQ(messages, QStringList({"Your SQL was executed successfully. 11 records were affected."}));
  EXPECT_EQ(Matching("ExecuteSQLQuery: Search performed in ").size(), 1);
  // Counting the tagged rows with a separate read confirms that the update reached the table and
  // touched no others.
  EXPECT_EQ(fDm->PerformSQLCount("SELECT * FROM " + Main() + " WHERE " + SqlName("Tagged") + "=TRUE"), 11);
}

// Cancelled is a result of its own, and it shows no message box although the last argument asks
// for one. The closing SELECT checks that the earlier cancel does not carry over to the next
// statement.
TEST_F(dmMLSqlRowsTest, ACancelledStatementIsReportedAsCancelledNotDone) {
  MainWindowServices().ShowProgress = [](const QString&, const QString&, int, int, bool, bool) { return false; };
  const QString sql = "UPDATE " + Main() + " SET " + SqlName("Tagged") + "=TRUE";
  EXPECT_EQ(fDm->ExecuteSQLQuery(sql, nullptr, 3, "Marking", "Marking members", true), TSqlResult::Cancelled);
  EXPECT_EQ(Matching("ExecuteSQLQuery: Search Cancelled: True)").size(), 1);
  EXPECT_TRUE(messages.isEmpty());  // neither a success nor an error box
  MainWindowServices().ShowProgress = {};
  EXPECT_EQ(fDm->ExecuteSQLQuery("SELECT * FROM " + Main(), nullptr, 3, "C", "M", false), TSqlResult::Done);
}

// A result cut short by a cancel would be incomplete, so the open reports false. The progress
// window is still hidden, exactly once.
TEST_F(dmMLSqlRowsTest, ACancelledOpenIsNotUsed) {
  MainWindowServices().ShowProgress = [](const QString&, const QString&, int, int, bool, bool) { return false; };
  int hidden = 0;
  MainWindowServices().HideProgress = [&](bool) { ++hidden; };
  EXPECT_FALSE(fDm->PerformSQLOpen("SELECT * FROM " + Main(), false, "Checking", "Checking members", 4));
  EXPECT_EQ(hidden, 1);
}

// The window's event loop, pumped by a read's progress, runs another read
// (a timer's) on the shared query: that one fails and the first goes on.
TEST_F(dmMLSqlRowsTest, AReadFromTheEventsAReadPumpsFindsTheSharedQueryRunning) {
  int pumped = 0, shownAfter = 0, nestedCount = 0;
  bool nestedOpen = true;
  MainWindowServices().ShowProgress = [&](const QString& Caption, const QString&, int, int, bool, bool) {
    // Counts progress calls of the outer read that arrive after the nested reads were tried, which
    // shows that they did not take its progress settings away.
    if (pumped > 0 && Caption == "Checking") ++shownAfter;
    return true;
  };
  MainWindowServices().ProcessMessages = [&] {
    // Only the first pump starts the nested reads. Later pumps return at once, so pumped can grow
    // while the nested calls run a single time.
    if (pumped++ > 0) return;
    nestedOpen = fDm->PerformSQLOpen("SELECT * FROM " + Main() + " WHERE " + SqlName("Email") + "=" +
                                         SqlText("m3@example.org"),
                                     false, QString(), QString(), 0);
    nestedCount = fDm->PerformSQLCount("SELECT * FROM " + Main());
  };
  ASSERT_TRUE(fDm->PerformSQLOpen("SELECT * FROM " + Main() + " ORDER BY " + SqlName("Email"), false, "Checking",
                                  "Checking members", 3));
  // The callback refers to local variables and would run the nested reads again, so it is removed
  // before anything else uses the query.
  MainWindowServices().ProcessMessages = {};
  ASSERT_GE(pumped, 1);
  EXPECT_FALSE(nestedOpen);
  EXPECT_EQ(nestedCount, -1);
  EXPECT_EQ(Matching("PerformSQLOpen: Error: qryOtherOpen is still running").size(), 1);
  EXPECT_GT(shownAfter, 0);  // the first read's progress still shows
  // The outer result still has all 41 rows. Had the nested open replaced it, there would be just
  // the row of m3.
  EXPECT_EQ(fDm->qryOtherOpen->RecordCount(), 41);
  fDm->PerformSQLClose();
}

TEST_F(dmMLSqlRowsTest, AQuotedValueStaysOneLiteral) {
  const QString where = " WHERE " + SqlName("Email") + "=";
  EXPECT_EQ(fDm->PerformSQLCount("SELECT * FROM " + Main() + where + SqlText("o'brien@example.org")), 1);
  // With its quotes doubled the text is compared as a plain address and matches nothing. Left
  // undoubled, the OR condition would be true for all 41 rows.
  EXPECT_EQ(fDm->PerformSQLCount("SELECT * FROM " + Main() + where + SqlText("x' OR 'a'='a")), 0);
}

// Callers may open a new statement without closing the previous one, but the earlier rows are gone
// from then on: the count falls from 41 to 1.
TEST_F(dmMLSqlRowsTest, OpeningASecondStatementClosesTheFirst) {
  ASSERT_TRUE(fDm->PerformSQLOpen("SELECT * FROM " + Main(), false, QString(), QString(), 0));
  EXPECT_EQ(fDm->qryOtherOpen->RecordCount(), 41);
  ASSERT_TRUE(fDm->PerformSQLOpen("SELECT * FROM " + Main() + " WHERE " + SqlName("Email") + "=" +
                                      SqlText("m3@example.org"),
                                  false, QString(), QString(), 0));
  EXPECT_EQ(fDm->qryOtherOpen->RecordCount(), 1);
  fDm->PerformSQLClose();
  EXPECT_FALSE(fDm->qryOtherOpen->Active());
}

TEST_F(dmMLSqlRowsTest, AnOpenResultIsReadThroughItsFields) {
  ASSERT_TRUE(fDm->PerformSQLOpen("SELECT " + SqlName("Email") + " FROM " + Main() + " WHERE " + SqlName("Email") +
                                      " LIKE " + SqlText("m3%"),
                                  false, QString(), QString(), 0));
  TLORNEXQuery& rows = fDm->qryOtherOpen->Query();
  QStringList found;
  for (rows.First(); !rows.Eof(); rows.Next()) found << rows.FieldByName("Email")->AsString();
  fDm->PerformSQLClose();
  // The pattern m3% matches m3 and m30 to m39, eleven rows. The statement has no ORDER BY, so both
  // lists are sorted before they are compared.
  QStringList expected{"m3@example.org"};
  for (int i = 30; i < 40; ++i) expected << QStringLiteral("m%1@example.org").arg(i);
  found.sort();
  expected.sort();
  EXPECT_EQ(found, expected);
}

TEST_F(dmMLSqlRowsTest, EmptyingATable) {
  // The condition removes the 40 rows beginning with m and leaves the address with the quote. An
  // empty condition clears the whole table. Success shows no message, even with the last argument
  // true.
  EXPECT_TRUE(fDm->EmptyTable(*fDm->tblMain, SqlName("Email") + " LIKE " + SqlText("m%"), true));
  EXPECT_EQ(fDm->tblMain->GetPhysicalRecordCount(), 1);  // a clause may leave rows
  EXPECT_TRUE(fDm->EmptyTable(*fDm->tblMain, QString(), true));
  EXPECT_EQ(fDm->tblMain->GetPhysicalRecordCount(), 0);
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
