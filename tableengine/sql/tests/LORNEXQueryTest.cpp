/*
 * Runs SQL queries against the Members table and checks results, parameters, events, transactions
 * and cleanup. A script runs one statement after another; Params and the statement text describe
 * the current statement and return to the first one afterwards. Where DatabaseUses is checked, it
 * must be back at 0 once a query is closed or has failed, unless an explicit Prepare holds it.
 * Effects of updates are read back through a second query or the fixture's table, not through the
 * query under test.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "tableengine/cursor/CursorTypes.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/tests/MemoryResultLimit.h"
#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

// The expected values rest on five rows of ID, name and group: 1 Ann 10, 2 Bob 20, 3 Cid 10, 4 Dee
// 30 and 5 Eve 20.
class QueryTest : public OpenMembersTest {
protected:
  // Without a database name the query works on the folder directly. Tests that need the shared
  // database object, for its transaction or its disconnect, pass "TestDB".
  std::unique_ptr<TLORNEXQuery> NewQuery(const QString& sql, const QString& database = {}) {
    auto query = std::make_unique<TLORNEXQuery>();
    query->SetDatabaseName(database.isEmpty() ? FolderName() : database);
    query->SetSQLText(sql);
    return query;
  }

  // Grp of the member with the ID, read by a query of its own.
  int GroupOf(int id, const QString& database = {}) {
    auto query = NewQuery(QStringLiteral("SELECT Grp FROM Members WHERE ID = %1").arg(id), database);
    query->Open();
    EXPECT_EQ(query->RecordCount(), 1);
    return query->FieldByName(QStringLiteral("Grp"))->AsInteger();
  }

  // Reads from the first row whatever the current position is, and leaves the query at the end, so
  // a caller that needs a certain row has to move there afterwards.
  static QStringList Column(TLORNEXQuery& query, const char* field) {
    QStringList values;
    query.First();
    while (!query.Eof()) {
      values.append(query.FieldByName(QString::fromLatin1(field))->AsString());
      query.Next();
    }
    return values;
  }
};

TEST_F(QueryTest, ScriptRunsEveryStatementAndOpensOnTheLastSelect) {
  auto query = NewQuery(QStringLiteral("UPDATE Members SET Grp = :NewGrp WHERE Grp = :old;\n"
                                       "SELECT Name FROM Members WHERE Grp = :newgrp ORDER BY Name"));
  // Two entries, both from the UPDATE; the SELECT's :newgrp is not listed yet. It gets its value
  // later because the names differ only in case.
  ASSERT_EQ(query->Params().Count(), 2);
  query->Params().ParamByName(QStringLiteral("newgrp")).SetAsInteger(40);
  query->Params().ParamByName(QStringLiteral("OLD")).SetAsInteger(10);
  int before = 0, after = 0;
  query->BeforeExecute = [&](TComponent*) { ++before; };
  query->AfterExecute = [&](TComponent*) { ++after; };
  query->ExecSQL();
  ASSERT_TRUE(query->Active());
  // Ann and Cid moved from group 10 to 40, so the SELECT already sees the change made by the
  // statement before it.
  EXPECT_EQ(Column(*query, "Name"), (QStringList{QStringLiteral("Ann"), QStringLiteral("Cid")}));
  EXPECT_EQ(query->RowsAffected(), 4);  // two updated, two selected
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 2);
  // Params describe the first statement again, values kept.
  ASSERT_EQ(query->Params().Count(), 2);
  EXPECT_EQ(query->Params()[0].Value().toInt(), 40);
  EXPECT_EQ(query->StatementText().trimmed(), QStringLiteral("UPDATE Members SET Grp = ? WHERE Grp = ?"));
  query->Close();
  // ExecSQL prepared the query by itself, so closing it also gives the preparation up.
  EXPECT_FALSE(query->Prepared());
  EXPECT_EQ(query->DatabaseUses(), 0);
}

TEST_F(QueryTest, ValuesSetBeforeAScriptReachEveryStatementThatNamesThem) {
  // :a is missing from the middle statement; the third still gets its value,
  // and the script runs again with the same values.
  auto query = NewQuery(QStringLiteral("UPDATE Members SET Grp = :g WHERE ID = :a;\n"
                                       "UPDATE Members SET Grp = :g WHERE ID = :b;\n"
                                       "UPDATE Members SET Name = 'Abe' WHERE ID = :A"));
  query->Params().ParamByName(QStringLiteral("g")).SetAsInteger(60);
  query->Params().ParamByName(QStringLiteral("a")).SetAsInteger(1);
  auto b = std::make_unique<TLORNEXParams>();
  b->Add(QStringLiteral("b")).SetAsInteger(2);
  // SetParams fills in matching names and adds no entries, so b has to be supplied by the event
  // below.
  query->SetParams(*b);  // no "b" in the first statement: nothing taken
  EXPECT_EQ(query->Params().FindParam(QStringLiteral("b")), nullptr);
  // The handler looks the name up first, because "b" exists just while the second statement is
  // current; in the others FindParam returns null.
  query->OnGetParams = [&](TComponent*) {
    if (TLORNEXParam* p = query->Params().FindParam(QStringLiteral("b"))) p->SetAsInteger(2);
  };
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    query->ExecSQL();
    // Three updates of one row each. The second run must not add to the first run's count.
    EXPECT_EQ(query->RowsAffected(), 3);
  }
  EXPECT_EQ(GroupOf(1), 60);
  EXPECT_EQ(GroupOf(2), 60);
  auto check = NewQuery(QStringLiteral("SELECT Name FROM Members WHERE ID = 1"));
  check->Open();
  EXPECT_EQ(check->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Abe"));
}

TEST_F(QueryTest, LiveSelectBrowsesAndEditsItsRows) {
  auto query = NewQuery(QStringLiteral("SELECT * FROM Members WHERE Grp = :g"));
  // Asks for a result that edits the table itself, and has to be set before the query opens.
  query->RequestLive = true;
  query->Params()[0].SetAsInteger(20);
  query->Open();
  ASSERT_TRUE(query->Active());
  EXPECT_EQ(query->RecordCount(), 2);
  // Column leaves the query past its last row, so the navigation below starts with an explicit
  // Last.
  EXPECT_EQ(Column(*query, "Name"), (QStringList{QStringLiteral("Bob"), QStringLiteral("Eve")}));
  query->Last();
  EXPECT_EQ(query->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Eve"));
  query->Prior();
  EXPECT_EQ(query->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
  // Bob is the first row already, so this step finds no earlier one and sets Bof.
  query->Prior();
  EXPECT_TRUE(query->Bof());
  ASSERT_TRUE(query->Locate(QStringLiteral("Name"), QStringLiteral("Eve"), 0));
  query->Edit();
  query->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Eva"));
  query->Post();
  query->Close();
  EXPECT_EQ(query->DatabaseUses(), 0);
  // The edit went through the query's own cursor, so the table rereads its rows before looking for
  // the new name.
  fTable->Refresh();
  ASSERT_TRUE(fTable->Locate(QStringLiteral("ID"), 5, 0));
  EXPECT_EQ(fTable->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Eva"));

  // ReadOnly refuses edits of the live result.
  query->SetReadOnly(true);
  query->Open();
  EXPECT_EQ(DatabaseErrorOf([&] { query->Edit(); }), QStringLiteral("Cannot modify a read-only dataset"));
  EXPECT_EQ(query->State(), dsBrowse);
}

TEST_F(QueryTest, TemporaryResultsGoToTheSessionsPrivateFolder) {
  TempDir current;
  const std::filesystem::path previous = std::filesystem::current_path();
  // The process moves into an empty folder, so any file written to the current directory by
  // mistake shows up there.
  std::filesystem::current_path(current.path());
  // A small result lies in memory files; one over the limit goes to the
  // private folder, never to the current one.
  for (const bool spilled : {false, true}) {
    SCOPED_TRACE(spilled ? "spilled" : "in memory");
    // A limit of -1 puts even this two-row result over it, while 1 << 20 keeps the result in
    // memory.
    const TMemoryResultLimit limit(spilled ? -1 : std::int64_t(1) << 20);
    auto query = NewQuery(QStringLiteral("SELECT Name FROM Members WHERE Grp = 10 ORDER BY Name DESC"));
    query->Open();
    EXPECT_EQ(Column(*query, "Name"), (QStringList{QStringLiteral("Cid"), QStringLiteral("Ann")}));
    // Checked while the query is still open, because a temporary result need not outlive it.
    EXPECT_EQ(std::filesystem::is_empty(PrivateFolder()), !spilled);
    EXPECT_TRUE(std::filesystem::is_empty(current.path()));
    query->Close();
  }
  // The current directory belongs to the whole process, so it is put back for the tests that
  // follow.
  std::filesystem::current_path(previous);
  EXPECT_TRUE(std::filesystem::is_empty(current.path()));
}

TEST_F(QueryTest, PreparedQueryLetsGoOfItsDatabase) {
  fTable->Close();
  TLORNEXDatabase* database = Database();
  auto query = NewQuery(QStringLiteral("SELECT * FROM Members"), QStringLiteral("TestDB"));
  query->Prepare();
  ASSERT_TRUE(query->Prepared());
  // A new database name unprepares the closed query first.
  query->SetDatabaseName(FolderName());
  // Preparing ties the query to one database, so that hold has to end before another name can
  // apply.
  EXPECT_FALSE(query->Prepared());
  EXPECT_EQ(query->DatabaseUses(), 0);
  query->SetDatabaseName(QStringLiteral("TestDB"));
  query->Prepare();
  // The database disconnecting closes and unprepares it.
  database->Close();
  EXPECT_FALSE(query->Prepared());
  EXPECT_EQ(query->DatabaseUses(), 0);
  database->Open();
  // The query recovers from the disconnect: Open prepares it again on the reopened database.
  query->Open();
  EXPECT_EQ(query->RecordCount(), 5);
  query->Close();
}

TEST_F(QueryTest, ScriptEndingInAnUpdateLeavesTheQueryClosed) {
  auto query = NewQuery(QStringLiteral("SELECT * FROM Members; UPDATE Members SET Grp = 1 WHERE ID = 1;"));
  query->ExecSQL();
  EXPECT_FALSE(query->Active());
  EXPECT_FALSE(query->Prepared());
  // Five rows selected plus one updated. The semicolon at the end does not start another
  // statement.
  EXPECT_EQ(query->RowsAffected(), 6);
  EXPECT_EQ(GroupOf(1), 1);
}

TEST_F(QueryTest, ColonInsideLiteralsAndRepeatedNamesInAnyCase) {
  auto query = NewQuery(QStringLiteral("UPDATE Members SET Name = 'a:b \":c\"' WHERE ID = :id OR ID = :ID OR ID = :\"i d\""));
  // The colons inside the string literal create no parameter, which leaves :id, :ID and the quoted
  // name "i d".
  ASSERT_EQ(query->Params().Count(), 3);
  EXPECT_EQ(query->Params().Item(2).Name, QStringLiteral("i d"));
  query->Params().Item(1).SetAsInteger(2);  // shared with the first "id"
  query->Params().Item(2).SetAsInteger(4);
  EXPECT_EQ(query->Params()[0].Value().toInt(), 2);
  query->ExecSQL();
  // IDs 2 and 4 match; the two spellings of id share the value 2 and so select one row.
  EXPECT_EQ(query->RowsAffected(), 2);
  auto check = NewQuery(QStringLiteral("SELECT ID FROM Members WHERE Name = 'a:b \":c\"' ORDER BY ID"));
  check->Open();
  EXPECT_EQ(Column(*check, "ID"), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
}

TEST_F(QueryTest, OpeningOnAnUpdateRunsItAndRefusesTheOpen) {
  auto query = NewQuery(QStringLiteral("UPDATE Members SET Grp = 5 WHERE ID = 3"));
  // The statement is executed before the missing cursor is noticed, so the exception does not undo
  // it: group 5 is stored although Open failed.
  EXPECT_EQ(DatabaseErrorOf([&] { query->Open(); }), QStringLiteral("Error creating table handle"));
  EXPECT_FALSE(query->Active());
  EXPECT_EQ(query->DatabaseUses(), 0);
  EXPECT_EQ(GroupOf(3), 5);
}

TEST_F(QueryTest, MissingStatementsAndWrongStates) {
  auto query = NewQuery(QString());
  // An empty list, and below it text of blanks and a lone semicolon, both count as no statement.
  query->SetSQL({});
  EXPECT_EQ(DatabaseErrorOf([&] { query->ExecSQL(); }), QStringLiteral("No SQL statement available"));
  query->SetSQLText(QStringLiteral("  \n ; "));
  EXPECT_EQ(DatabaseErrorOf([&] { query->Prepare(); }), QStringLiteral("No SQL statement available"));
  EXPECT_EQ(query->DatabaseUses(), 0);
  query->SetSQLText(QStringLiteral("SELECT * FROM Members"));
  query->Open();
  EXPECT_EQ(DatabaseErrorOf([&] { query->ExecSQL(); }),
            QStringLiteral("Cannot perform this operation on an open dataset"));
  EXPECT_EQ(DatabaseErrorOf([&] { query->SetReadOnly(true); }),
            QStringLiteral("Cannot perform this operation on an open dataset"));
  query->SetSQLText(QStringLiteral("SELECT * FROM Members"));  // same text: stays open
  EXPECT_TRUE(query->Active());
  // Different text closes the query, since its open result belongs to the old statement.
  query->SetSQLText(QStringLiteral("SELECT Name FROM Members"));
  EXPECT_FALSE(query->Active());
}

TEST_F(QueryTest, UntypedParameterIsRefused) {
  auto query = NewQuery(QStringLiteral("UPDATE Members SET Grp = :g"));
  // The parameter has neither value nor type. The failure comes during execution, so the checks
  // below make sure that the preparation and the database use are given back.
  EXPECT_EQ(DatabaseErrorOf([&] { query->ExecSQL(); }), QStringLiteral("No parameter type for parameter 'g'"));
  EXPECT_EQ(query->DatabaseUses(), 0);
  EXPECT_FALSE(query->Prepared());
}

TEST_F(QueryTest, ParamCheckOffKeepsParams) {
  auto query = NewQuery(QStringLiteral("SELECT * FROM Members WHERE ID = :a"));
  // With the check off, new text leaves the parameter list alone, so it still holds a from the old
  // statement and neither b nor c.
  query->ParamCheck = false;
  query->SetSQLText(QStringLiteral("SELECT * FROM Members WHERE ID = :b AND Grp = :c"));
  ASSERT_EQ(query->Params().Count(), 1);
  EXPECT_EQ(query->Params().Item(0).Name, QStringLiteral("a"));
}

TEST_F(QueryTest, PreparedQueryRunsAgainWithNewValues) {
  auto query = NewQuery(QStringLiteral("SELECT Name FROM Members WHERE Grp = :g ORDER BY Name"));
  query->Params()[0].SetAsInteger(20);
  query->Prepare();
  EXPECT_TRUE(query->Prepared());
  query->Open();
  EXPECT_EQ(Column(*query, "Name"), (QStringList{QStringLiteral("Bob"), QStringLiteral("Eve")}));
  query->Close();
  EXPECT_TRUE(query->Prepared());  // the explicit preparation holds the statement
  // A prepared query takes new values while closed and applies them at the next Open, without
  // another Prepare.
  query->Params()[0].SetAsInteger(30);
  query->Open();
  EXPECT_EQ(Column(*query, "Name"), (QStringList{QStringLiteral("Dee")}));
  query->Close();
  query->UnPrepare();
  EXPECT_EQ(query->DatabaseUses(), 0);
}

TEST_F(QueryTest, ProgressEventsAndAbortByProgress) {
  auto query = NewQuery(QStringLiteral("UPDATE Members SET Grp = Grp + 1"));
  std::vector<int> percents;
  query->OnQueryProgress = [&](TComponent* sender, std::uint16_t percent, bool&) {
    EXPECT_EQ(sender, query.get());
    percents.push_back(percent);
  };
  query->ExecSQL();
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
  // Percentages may repeat but must not go down, and the last one is 100.
  for (std::size_t i = 1; i < percents.size(); ++i) EXPECT_LE(percents[i - 1], percents[i]);
  EXPECT_EQ(query->RowsAffected(), 5);
  // Dee's group rises from 30 to 31, so a single ExecSQL applied the increment exactly once.
  EXPECT_EQ(GroupOf(4), 31);
}

// A progress callback of a running query (one that pumps the event loop
// can reach the same query again) cannot free the statement or the dataset
// the run still uses: the request is refused and the run ends whole.
TEST_F(QueryTest, ARunningQueryRefusesToBeFreedOrRerunByItsCallbacks) {
  // Which message comes back depends on the entry point: changes during ExecSQL meet the running
  // check, while UnPrepare during Open is refused as on an open dataset and Close has a message of
  // its own.
  const QString running = QStringLiteral("Cannot perform this operation while the query runs");
  const QString open = QStringLiteral("Cannot perform this operation on an open dataset");
  struct TCase {
    const char* name;
    bool byOpen;  // run by Open, else by ExecSQL
    std::function<void(TLORNEXQuery&)> action;
    QString error;
  };
  const std::vector<TCase> cases = {
      {"new text while ExecSQL runs", false,
       [](TLORNEXQuery& q) { q.SetSQLText(QStringLiteral("SELECT ID FROM Members")); }, running},
      {"unprepare while ExecSQL runs", false, [](TLORNEXQuery& q) { q.UnPrepare(); }, running},
      {"ExecSQL while ExecSQL runs", false, [](TLORNEXQuery& q) { q.ExecSQL(); }, running},
      {"close and unprepare while ExecSQL runs", false, [](TLORNEXQuery& q) { q.CloseAndUnprepare(); }, running},
      {"Open while ExecSQL runs", false, [](TLORNEXQuery& q) { q.Open(); }, running},
      {"new text while Open runs", true,
       [](TLORNEXQuery& q) { q.SetSQLText(QStringLiteral("SELECT ID FROM Members")); }, running},
      {"close while Open runs", true, [](TLORNEXQuery& q) { q.Close(); },
       QStringLiteral("Cannot close a dataset while it opens")},
      {"unprepare while Open runs", true, [](TLORNEXQuery& q) { q.UnPrepare(); }, open},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto query = NewQuery(QStringLiteral("SELECT Name FROM Members WHERE Grp > 0 ORDER BY Name"));
    int calls = 0;
    // The initial text stands out in the failure output if the callback was never reached.
    QString error = QStringLiteral("(no callback)");
    query->OnQueryProgress = [&](TComponent*, std::uint16_t, bool&) {
      // Acts on the first call and merely counts later ones. DatabaseErrorOf catches the refusal
      // here, so it does not travel through the running statement.
      if (calls++ == 0) error = DatabaseErrorOf([&] { c.action(*query); });
    };
    // ExecSQL on a SELECT also leaves the query open, so both ways end in the same checks.
    if (c.byOpen) query->Open();
    else query->ExecSQL();
    // More than one call proves that the run went on after the refused request.
    EXPECT_GT(calls, 1);
    EXPECT_EQ(error, c.error);
    ASSERT_TRUE(query->Active());
    EXPECT_EQ(Column(*query, "Name"), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid"),
                                                   QStringLiteral("Dee"), QStringLiteral("Eve")}));
    // Once the run is over the query changes as usual.
    query->OnQueryProgress = nullptr;
    query->SetSQLText(QStringLiteral("SELECT ID FROM Members"));
    EXPECT_FALSE(query->Active());
    EXPECT_EQ(query->DatabaseUses(), 0);
  }
}

// A script whose middle statement fails on a duplicate key.
constexpr const char* kFailingScript =
    "UPDATE Members SET Grp = 99 WHERE ID = 1;\n"
    "INSERT INTO Members (ID, Name, Grp) VALUES (2, 'Dup', 0);\n"
    "UPDATE Members SET Grp = 77 WHERE ID = 2";

TEST_F(QueryTest, QueryErrorAnswers) {
  struct TCase {
    const char* name;
    const char* prefix;
    TAbortAction action;
    bool aborted;
    int calls, group1, group2, rows;
  };
  // Without a transaction, aborting keeps the first update: group 99, with Bob still at 20. With
  // START TRANSACTION in the script, it is rolled back to 10, yet rows stays 1 because the count
  // is not taken back. Retrying calls the handler once for the first failure and once for each of
  // the kMaxRetries repeats, and then the error gets out.
  const TCase cases[] = {
      {"continue goes on with the next statement", "", aaContinue, false, 1, 99, 77, 2},
      {"continue inside the script's transaction", "START TRANSACTION;", aaContinue, false, 1, 99, 77, 2},
      {"abort stops silently", "", aaAbort, true, 1, 99, 20, 1},
      {"abort rolls back the script's transaction", "START TRANSACTION;\n", aaAbort, true, 1, 10, 20, 1},
      {"retry is capped", "", aaRetry, false, TLORNEXQuery::kMaxRetries + 1, 99, 20, 1},
      {"capped retry rolls back the script's transaction", "START TRANSACTION;", aaRetry, false,
       TLORNEXQuery::kMaxRetries + 1, 10, 20, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto query = NewQuery(QString::fromLatin1(c.prefix) + QString::fromLatin1(kFailingScript));
    int calls = 0;
    query->OnQueryError = [&](TComponent*, const std::exception&, TAbortAction& action) {
      ++calls;
      action = c.action;
    };
    bool aborted = false, failed = false;
    // An abort arrives as EAbortOperation and a used-up retry as the engine's own error;
    // continuing throws nothing.
    try {
      query->ExecSQL();
    } catch (const EAbortOperation&) {
      aborted = true;
    } catch (const ELORNEXEngineError&) {
      failed = true;
    }
    EXPECT_EQ(aborted, c.aborted);
    EXPECT_EQ(failed, c.action == aaRetry);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(GroupOf(1), c.group1);
    EXPECT_EQ(GroupOf(2), c.group2);
    EXPECT_EQ(query->RowsAffected(), c.rows);
    EXPECT_EQ(query->DatabaseUses(), 0);
    EXPECT_FALSE(query->Prepared());
    // Params and statement text are those of the first statement again.
    EXPECT_TRUE(query->StatementText().contains(QString::fromLatin1(c.prefix[0] ? "START" : "Grp = 99")));
    // In the other cases no transaction is open and this COMMIT fails, which the handler turns
    // into a continue.
    auto reset = NewQuery(QStringLiteral("COMMIT"));
    reset->OnQueryError = [](TComponent*, const std::exception&, TAbortAction& action) { action = aaContinue; };
    reset->ExecSQL();  // ends a transaction the continue cases left open
    // The cases share one table, so both groups are set back. This comes after the COMMIT, so that
    // it is not part of a transaction left over from the case.
    auto restore = NewQuery(QStringLiteral("UPDATE Members SET Grp = 10 WHERE ID = 1; UPDATE Members SET Grp = 20 WHERE ID = 2"));
    restore->ExecSQL();
  }
}

TEST_F(QueryTest, ErrorWithoutHandlerRollsBackTheScriptsTransactionAndPropagates) {
  auto query = NewQuery(QStringLiteral("START TRANSACTION; ") + QString::fromLatin1(kFailingScript));
  // With no OnQueryError handler the engine error reaches the caller, and the transaction opened
  // by the script is rolled back, which returns Ann's group from 99 to 10.
  EXPECT_NE(EngineCodeOf([&] { query->ExecSQL(); }), 0);
  EXPECT_EQ(GroupOf(1), 10);
  EXPECT_EQ(query->DatabaseUses(), 0);
}

TEST_F(QueryTest, RetryRunsTheFailedStatementAgain) {
  auto query = NewQuery(QStringLiteral("UPDATE Members SET Grp = 1 WHERE ID = 5; UPDATE Members SET Grp = :g WHERE ID = 1"));
  int calls = 0;
  query->OnQueryError = [&](TComponent*, const std::exception& error, TAbortAction& action) {
    ++calls;
    EXPECT_STREQ(error.what(), "No parameter type for parameter 'g'");
    // During the event Params describe the failed statement, so the missing value can be set here
    // and the retry succeeds. :g appears in the second statement alone and could not have been set
    // before the run.
    query->Params().ParamByName(QStringLiteral("G")).SetAsInteger(12);
    action = aaRetry;
  };
  query->ExecSQL();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GroupOf(1), 12);
  EXPECT_EQ(GroupOf(5), 1);
  // One row for each update; the failed attempt adds nothing, and the first statement is not run
  // again.
  EXPECT_EQ(query->RowsAffected(), 2);
}

TEST_F(QueryTest, FailedStartLeavesTheCallersTransactionAlone) {
  fTable->Close();
  TLORNEXDatabase* database = Database();
  database->StartTransaction();
  // Uses the same database object, so this update becomes part of the transaction started above.
  auto update = NewQuery(QStringLiteral("UPDATE Members SET Grp = 55 WHERE ID = 3"), QStringLiteral("TestDB"));
  update->ExecSQL();
  // START TRANSACTION fails because one is already open. The script did not start that one, so
  // aborting must leave it, and the pending 55, in place.
  auto query = NewQuery(QStringLiteral("START TRANSACTION; UPDATE Members SET Grp = 1"), QStringLiteral("TestDB"));
  query->OnQueryError = [](TComponent*, const std::exception&, TAbortAction& action) { action = aaAbort; };
  EXPECT_THROW(query->ExecSQL(), EAbortOperation);
  ASSERT_TRUE(database->InTransaction());
  EXPECT_EQ(GroupOf(3, QStringLiteral("TestDB")), 55);
  database->Commit(false);
  EXPECT_EQ(GroupOf(3, QStringLiteral("TestDB")), 55);
}

TEST_F(QueryTest, TransactionStatementsReportMisuse) {
  auto query = NewQuery(QStringLiteral("COMMIT"));
  // A COMMIT without a transaction and a START TRANSACTION inside another report the same code,
  // 11950; the unexpected word after COMMIT further down gives 11949.
  EXPECT_EQ(EngineCodeOf([&] { query->ExecSQL(); }), 11950);
  query->SetSQLText(QStringLiteral("START TRANSACTION; START TRANSACTION"));
  EXPECT_EQ(EngineCodeOf([&] { query->ExecSQL(); }), 11950);
  query->SetSQLText(QStringLiteral("START TRANSACTION; UPDATE Members SET Grp = 3; ROLLBACK"));
  // This script can start a transaction again, so the one left by the failed script before it must
  // have been rolled back.
  query->ExecSQL();
  EXPECT_EQ(GroupOf(1), 10);
  query->SetSQLText(QStringLiteral("COMMIT NOW"));
  EXPECT_EQ(EngineCodeOf([&] { query->ExecSQL(); }), 11949);
}

TEST_F(QueryTest, DetailQueryFollowsTheMastersRecord) {
  TDataSource source;
  source.SetDataSet(fTable.get());
  fTable->First();  // Ann, group 10
  auto query = NewQuery(QStringLiteral("SELECT Name FROM Members WHERE Grp = :GRP AND ID <> :id ORDER BY Name"));
  int runs = 0;
  query->AfterExecute = [&](TComponent*) { ++runs; };
  // Parameters take their values from the master's fields of the same name, ignoring case: Grp
  // feeds :GRP and ID feeds :id. On Ann that means group 10 without ID 1, which leaves Cid.
  query->SetDataSource(&source);
  query->Open();
  EXPECT_EQ(Column(*query, "Name"), (QStringList{QStringLiteral("Cid")}));
  fTable->Next();  // Bob, group 20
  // One run for Open and one for the move to Bob; reading the rows in between did not run the
  // query again.
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Column(*query, "Name"), (QStringList{QStringLiteral("Eve")}));
  fTable->Edit();
  const int beforeFieldEdit = runs;
  fTable->FieldByName(QStringLiteral("Grp"))->SetAsInteger(10);
  EXPECT_EQ(runs, beforeFieldEdit);  // a field edit alone does not run the query
  fTable->Cancel();
  // A parameter the caller bound keeps its value.
  query->Params().ParamByName(QStringLiteral("id")).SetAsInteger(0);
  fTable->Next();  // Cid, group 10
  EXPECT_EQ(Column(*query, "Name"), (QStringList{QStringLiteral("Ann"), QStringLiteral("Cid")}));
  // The query would become its own master, so each new record would run it again; the link is
  // refused when it is set.
  EXPECT_EQ(DatabaseErrorOf([&] {
              TDataSource own;
              own.SetDataSet(query.get());
              query->SetDataSource(&own);
            }),
            QStringLiteral("Circular data links are not allowed"));
  // Closed and unlinked while the data source and the counter that the event refers to still
  // exist.
  query->Close();
  query->SetDataSource(nullptr);
}

}  // namespace
}  // namespace qvt::test
