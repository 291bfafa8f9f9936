// The check-mark commands of the member grid over 100,000 members: Toggle
// checkboxes, Show Only Checked Members (every member checked, then the
// marks outside a filtered view cleared) and Invert the Displayed List
// (every mark cleared, then the members of the view checked), each through
// the member database's statements, beside the same UPDATEs on SQLite over
// the same rows; both then count the checked members. Prints both times and
// their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/PairedRuns.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kMembers = 100000;
// The displayed view: the addresses from "member5" up to "member6" (11,111 members).
const char* const kViewFilter = "\"Email\" >= 'member5' AND \"Email\" < 'member6'";
// Has to select the same rows as kViewFilter. The comparison is by text, not by number: member 5,
// 50 to 59, 500 to 599, 5000 to 5999 and 50000 to 59999 fall inside, which is 1 + 10 + 100 + 1,000
// + 10,000 = 11,111.
const char* const kSqliteView = "email >= 'member5' AND email < 'member6'";

enum class TCommand { Toggle, ShowOnlyChecked, Invert };

class TEngineMembers {
public:
  explicit TEngineMembers(const std::filesystem::path& Folder) : DM(OpenBenchMemberDatabase(Folder)) {
    TLORNEXTable& members = *DM->tblMain;
    DM->StartTransaction();
    for (int m = 1; m <= kMembers; ++m) {
      members.Append();
      members.FieldByName("Email")->SetAsString(QStringLiteral("member%1@example.com").arg(m));
      members.FieldByName("Tagged")->SetAsBoolean(false);
      members.Post();
      // Commits in blocks of 5,000. At member 100,000 this still opens a new transaction, which
      // the commit after the loop closes.
      if (m % 5000 == 0) DM->CommitAndRestartTransaction();
    }
    DM->CommitTransaction();
  }
  // DM is released by hand because members are destroyed only after the destructor's body, which
  // would be too late: the engine is shut down in that body.
  ~TEngineMembers() {
    DM.reset();
    ShutdownEngine();
  }
  // Carries out one command and returns the number of checked members, so the count belongs to the
  // work on both sides. The marks stay in the table and are the starting state of the next call.
  int Run(TCommand Command) {
    TLORNEXTable& members = *DM->tblMain;
    bool ok = true;
    switch (Command) {
      case TCommand::Toggle: ok = ToggleMemberChecks(*DM); break;
      case TCommand::ShowOnlyChecked:
        members.SetFiltered(false);
        ok = CheckMembers(*DM, false);
        members.SetFilter(QLatin1String(kViewFilter));
        members.SetFiltered(true);
        // With the filter on, this clears the marks outside the view and leaves the 11,111 inside
        // it. It is skipped if checking every member failed.
        ok = ok && UncheckMembers(*DM, true);
        break;
      case TCommand::Invert:
        members.SetFilter(QLatin1String(kViewFilter));
        members.SetFiltered(true);
        // The first call ignores the filter and clears every mark; the second one checks only the
        // members of the view.
        ok = UncheckMembers(*DM, false) && CheckMembers(*DM, true);
        break;
    }
    // Comes before the test of ok, so the filter is off again for the next command even when this
    // one throws.
    members.SetFiltered(false);
    if (!ok) throw std::runtime_error("a check-mark statement failed");
    return DM->PerformSQLCount(
        QStringLiteral("SELECT \"Index\" FROM %1 WHERE \"Tagged\"=True").arg(DM->SqlTableName(*DM->tblMain)));
  }

  std::unique_ptr<TdmML> DM;
};

class TSqliteMembers {
public:
  explicit TSqliteMembers(const std::filesystem::path& Folder) : fSql((Folder / "members.sqlite").string()) {
    fSql.Exec("CREATE TABLE members (id INTEGER PRIMARY KEY, email TEXT, tagged INTEGER NOT NULL DEFAULT 0)");
    fSql.Exec("CREATE INDEX members_email ON members (email)");
    fSql.Exec("BEGIN");
    sqlite3_stmt* member = fSql.Prepare("INSERT INTO members (id, email) VALUES (?, ?)");
    for (int m = 1; m <= kMembers; ++m) {
      const std::string email = "member" + std::to_string(m) + "@example.com";
      sqlite3_bind_int(member, 1, m);
      sqlite3_bind_text(member, 2, email.c_str(), -1, SQLITE_TRANSIENT);
      fSql.Step(member);
    }
    sqlite3_finalize(member);
    fSql.Exec("COMMIT");
  }
  int Run(TCommand Command) {
    switch (Command) {
      // The result alternates from call to call: 100,000 checked after the first, none after the
      // second. The other two commands set every row first, so they end at 11,111 each time.
      case TCommand::Toggle: fSql.Exec("UPDATE members SET tagged = NOT tagged"); break;
      case TCommand::ShowOnlyChecked:
        fSql.Exec("UPDATE members SET tagged = 1");
        // A row with a null email would keep its mark, because NOT of an unknown condition is
        // still unknown. Every member here has an address.
        fSql.Exec(std::string("UPDATE members SET tagged = 0 WHERE NOT (") + kSqliteView + ")");
        break;
      case TCommand::Invert:
        fSql.Exec("UPDATE members SET tagged = 0");
        fSql.Exec(std::string("UPDATE members SET tagged = 1 WHERE ") + kSqliteView);
        break;
    }
    return fSql.Integer("SELECT COUNT(*) FROM members WHERE tagged = 1");
  }

private:
  TSqliteSession fSql;
};

// Both databases are filled once, before the loop, and keep their state through all iterations.
// The inner block destroys them, which closes their files, before the folder is removed.
void RunBesideSqlite(benchmark::State& State, TCommand Command, const char* Folder) {
  const std::filesystem::path folder = MakeBenchFolder(Folder);
  TPairedRuns runs;
  {
    TEngineMembers engine(folder);
    TSqliteMembers sqlite(folder);
    for (auto _ : State) runs.Run([&] { return engine.Run(Command); }, [&] { return sqlite.Run(Command); });
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  runs.Report(State, "members_checked");
}

void BM_ToggleCheckboxesBesideSqlite(benchmark::State& State) {
  RunBesideSqlite(State, TCommand::Toggle, "qvt_check_toggle");
}
void BM_ShowOnlyCheckedBesideSqlite(benchmark::State& State) {
  RunBesideSqlite(State, TCommand::ShowOnlyChecked, "qvt_check_show_only");
}
void BM_InvertDisplayedListBesideSqlite(benchmark::State& State) {
  RunBesideSqlite(State, TCommand::Invert, "qvt_check_invert");
}

}  // namespace

BENCHMARK(BM_ToggleCheckboxesBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ShowOnlyCheckedBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InvertDisplayedListBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
