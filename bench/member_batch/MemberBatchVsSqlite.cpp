// Resets the undeliverable count (action 1) and fixes the name
// capitalisation (action 13) of 100,000 members with the batch member
// engine over all members, and runs the same UPDATEs on SQLite in one
// transaction: one statement for the count, one prepared UPDATE per member
// for the names (computed by the same name routines). Both then count the
// members left to change. Prints both times and their ratio per action.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "dialogs/MemberBatchActions.h"
#include "dialogs/MemberBatchEngine.h"
#include "foundation/NameRoutines.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kMembers = 100000;

// Gives for member 7 "JOHN7 SMITH". Both sides store it as the full name, so the name routines get
// the same input.
QString NameOf(int M) { return QStringLiteral("JOHN%1 SMITH").arg(M); }

// The engine's side: filled once by the constructor, then used for several rounds of Reset
// followed by Run.
class TEngineMembers {
public:
  explicit TEngineMembers(const std::filesystem::path& Folder) : DM(OpenBenchMemberDatabase(Folder)) {
    DM->BulkOperation = false;
    DM->StartTransaction();
    TLORNEXTable& members = *DM->tblMain;
    for (int m = 1; m <= kMembers; ++m) {
      members.Append();
      members.FieldByName("Email")->SetAsString(QStringLiteral("member%1@example.com").arg(m));
      members.FieldByName("FirstName")->SetAsString(QStringLiteral("JOHN%1").arg(m));
      members.FieldByName("LastName")->SetAsString(QStringLiteral("SMITH"));
      members.FieldByName("FullName")->SetAsString(NameOf(m));
      // Any value but 0 would do: the reset needs something to change, and Run counts the rows
      // that are not 0.
      members.FieldByName("BounceCount")->SetAsInteger(3);
      members.Post();
      // 100,000 is a multiple of 5000, so the last members are committed here and
      // CommitTransaction only closes the empty transaction that follows.
      if (m % 5000 == 0) DM->CommitAndRestartTransaction();
    }
    DM->CommitTransaction();
  }
  ~TEngineMembers() {
    // Releases the database object before the engine shuts down; left to the member's own
    // destruction it would outlive the engine.
    DM.reset();
    ShutdownEngine();
  }
  // Runs the action over all members; the members still to change.
  int Run(int Action) {
    TMemberBatchParams p;
    p.Action = Action;
    TMemberBatchEngine engine(*DM, TMemberBatchServices{});
    if (!engine.ProcessAllMembers(p)) throw std::runtime_error("the batch run failed");
    // What counts as left depends on the action: a BounceCount other than 0 for the reset, and for
    // any other action a last name still in capitals. A complete run gives 0, which
    // RunBesideSqlite checks.
    return DM->PerformSQLCount(Action == mbaResetBounces
                                   ? QStringLiteral("SELECT \"Index\" FROM %1 WHERE \"BounceCount\"<>0")
                                         .arg(DM->SqlTableName(*DM->tblMain))
                                   : QStringLiteral("SELECT \"Index\" FROM %1 WHERE \"LastName\"='SMITH'")
                                         .arg(DM->SqlTableName(*DM->tblMain)));
  }
  // The starting values again.
  void Reset() {
    // Puts back only the two columns that Run counts by. FirstName and FullName keep the values of
    // the previous run, and the SQLite Reset does the same, so both sides start each round alike.
    DM->ExecuteSQLQuery(QStringLiteral("UPDATE %1 SET \"BounceCount\"=3, \"LastName\"='SMITH'")
                            .arg(DM->SqlTableName(*DM->tblMain)),
                        nullptr, 0, QString(), QString(), false);
  }

  std::unique_ptr<TdmML> DM;
};

// The SQLite side, with the same members and the same Reset and Run steps, so that RunBesideSqlite
// can treat both alike.
class TSqliteMembers {
public:
  explicit TSqliteMembers(const std::filesystem::path& Folder) : fSql((Folder / "members.sqlite").string()) {
    fSql.Exec("CREATE TABLE members (id INTEGER PRIMARY KEY, email TEXT, title TEXT, firstname TEXT, "
              "lastname TEXT, fullname TEXT, bouncecount INTEGER)");
    fSql.Exec("BEGIN");
    // The title, the last name and the count are constants in the statement, so only the id, the
    // address, the first name and the full name are bound.
    sqlite3_stmt* insert = fSql.Prepare(
        "INSERT INTO members (id, email, title, firstname, lastname, fullname, bouncecount) "
        "VALUES (?, ?, '', ?, 'SMITH', ?, 3)");
    for (int m = 1; m <= kMembers; ++m) {
      const std::string email = "member" + std::to_string(m) + "@example.com";
      const std::string first = "JOHN" + std::to_string(m);
      const std::string full = NameOf(m).toStdString();
      sqlite3_bind_int(insert, 1, m);
      sqlite3_bind_text(insert, 2, email.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, first.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, full.c_str(), -1, SQLITE_TRANSIENT);
      fSql.Step(insert);
    }
    sqlite3_finalize(insert);
    fSql.Exec("COMMIT");
  }
  int Run(int Action) {
    // Everything up to COMMIT is one transaction; otherwise each of the 100,000 name updates would
    // be committed on its own.
    fSql.Exec("BEGIN");
    if (Action == mbaResetBounces) {
      fSql.Exec("UPDATE members SET bouncecount=0");
    } else {
      // Prepared once and run again for each row with new values, which saves parsing the
      // statement 100,000 times.
      sqlite3_stmt* update =
          fSql.Prepare("UPDATE members SET title=?, firstname=?, lastname=?, fullname=? WHERE id=?");
      // Reads and updates the same table at once. The walk follows the primary key, which the
      // UPDATE does not touch, so no updated row moves to a place where it would be met again or
      // missed.
      fSql.Query("SELECT id, title, firstname, lastname, fullname FROM members ORDER BY id", [&](sqlite3_stmt* Row) {
        // A NULL column gives a null pointer, which fromUtf8 turns into an empty string.
        const auto text = [Row](int Column) {
          return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(Row, Column)));
        };
        // The order matches the first four placeholders of the UPDATE: title, first name, last
        // name, full name. The names go through the routines unconditionally, so rows that are
        // already right are written too.
        const std::string values[] = {FormatNameTitle(text(1)).toStdString(), FormatFirstName(text(2)).toStdString(),
                                      FormatLastName(text(3)).toStdString(), FormatFullName(text(4)).toStdString()};
        // SQLite numbers placeholders from 1, hence i + 1; the id takes the fifth place, in the
        // WHERE clause.
        for (int i = 0; i < 4; ++i) sqlite3_bind_text(update, i + 1, values[i].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(update, 5, sqlite3_column_int(Row, 0));
        fSql.Step(update);
      });
      sqlite3_finalize(update);
    }
    fSql.Exec("COMMIT");
    // SQLite compares text with case by default, so a name changed to another capitalisation no
    // longer equals 'SMITH'.
    return fSql.Integer(Action == mbaResetBounces ? "SELECT COUNT(*) FROM members WHERE bouncecount<>0"
                                                  : "SELECT COUNT(*) FROM members WHERE lastname='SMITH'");
  }
  void Reset() { fSql.Exec("UPDATE members SET bouncecount=3, lastname='SMITH'"); }

private:
  TSqliteSession fSql;
};

// Runs one action on both sides over one pair of databases and reports the average times. The
// Prefix names the folder, and the Action reaches both Run methods unchanged.
void RunBesideSqlite(benchmark::State& state, int Action, const char* Prefix) {
  const std::filesystem::path folder = MakeBenchFolder(Prefix);
  double engineSeconds = 0, sqliteSeconds = 0;
  // Starts at -1, so that a benchmark in which no iteration ran is reported as failed rather than
  // as complete.
  int engineLeft = -1, sqliteLeft = -1;
  {
    // The inner block ends before the folder is removed, so both databases are closed by then.
    TEngineMembers engine(folder);
    TSqliteMembers sqlite(folder);
    using TClock = std::chrono::steady_clock;
    for (auto _ : state) {
      state.PauseTiming();
      // Without the reset the second iteration would find nothing left to change. It runs before
      // the clock is read, so it is not part of either time.
      engine.Reset();
      sqlite.Reset();
      state.ResumeTiming();
      const auto start = TClock::now();
      // The measured time includes the closing count of Run as well as the change itself, on both
      // sides.
      engineLeft = engine.Run(Action);
      const auto middle = TClock::now();
      sqliteLeft = sqlite.Run(Action);
      const auto end = TClock::now();
      engineSeconds += std::chrono::duration<double>(middle - start).count();
      sqliteSeconds += std::chrono::duration<double>(end - middle).count();
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  // Holds the counts of the last iteration; any member left on either side makes the run an error.
  if (engineLeft != 0 || sqliteLeft != 0) state.SkipWithError("members were left unchanged");
  const double runs = double(state.iterations());
  state.counters["members"] = kMembers;
  // The seconds are summed over all iterations, so they are divided by their number to give
  // milliseconds per run.
  state.counters["engine_ms"] = engineSeconds * 1000 / runs;
  state.counters["sqlite_ms"] = sqliteSeconds * 1000 / runs;
  state.counters["engine_to_sqlite_ratio"] = engineSeconds / sqliteSeconds;
}

void BM_ResetUndeliverableCountBesideSqlite(benchmark::State& state) {
  RunBesideSqlite(state, mbaResetBounces, "qvt_member_batch_reset");
}
void BM_CapitalizeNamesBesideSqlite(benchmark::State& state) {
  RunBesideSqlite(state, mbaFixCapitalisation, "qvt_member_batch_names");
}

}  // namespace

// Three iterations share one filled database pair, which Reset makes possible without inserting
// the members again.
BENCHMARK(BM_ResetUndeliverableCountBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CapitalizeNamesBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
