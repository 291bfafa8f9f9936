// Over a history table of 1,000,000 rows (--rows=N for another count): the
// log grids' domain search (the one UPDATE that marks the rows whose e-mail
// holds the text in any case, then the filter on the mark), the month view
// and "All History" with both exclusion filters, each counted as the grid
// counts its rows; beside them SQLite runs the same UPDATE with the same
// case-insensitive containment test and the same filters over the same
// rows. Prints both times and their ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "foundation/DateRoutines.h"
#include "mainwindow/loggrids/LogGridRules.h"
#include "memberdb/HistoryQueries.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Both sides read this while filling their tables, so main sets it before the benchmarks run.
int gRows = 1000000;
// The filters exclude 6005, 5008, 8005 and 6002, so exactly half of 1,000,000 rows pass both
// exclusions.
constexpr int kCodes[] = {9001, 1011, 6005, 5008, 10002, 8005, 1001, 6002};
constexpr int kMonthSpan = 24;  // the rows spread over two years
const char* const kSearch = "EXAMPLE.ORG";

// Row r's values, the same on both sides.
std::string Email(int r) { return "Member" + std::to_string(r) + (r % 10 == 0 ? "@Example.Org" : "@mail.test"); }
int Code(int r) { return kCodes[r % 8]; }
// The long factor is needed: at row 1,000,000 the product is 7,919,000,000, too large for int. The
// remainder, 0 to 719, gives days from 2024-01-01 to 2025-12-20; row 1 falls on the last of them.
QDate Day(int r) { return QDate(2024, 1, 1).addDays((r * 7919L) % (kMonthSpan * 30)); }

// Exclusion B alone, or both exclusions.
std::string SqliteExclusions(bool OnlyB = false) {
  std::string terms;
  // The order carries meaning: the codes before 6005 form exclusion B, and 6005 starts the other
  // one. A new code must go on the right side of it.
  for (int code : {5008, 6020, 6002, 6021, 6022, 6023, 8005, 6005, 5007, 6014, 6017, 6019}) {
    if (OnlyB && code == 6005) break;
    terms += (terms.empty() ? "" : " AND ") + std::string("(code <> ") + std::to_string(code) + ")";
  }
  return terms;
}

// The engine's side: the constructor fills the history table, and each view is a filter set on
// that table and counted. A filter stays set until the next Count replaces it.
class TEngineHistory {
public:
  explicit TEngineHistory(const std::filesystem::path& Folder) {
    DM = OpenBenchMemberDatabase(Folder);
    DM->StartTransaction();
    TLORNEXTable& history = *DM->tblHistory;
    for (int r = 1; r <= gRows; ++r) {
      history.Append();
      history.FieldByName("Date")->SetAsVariant(DateTimeToQDateTime(QDateTimeToDateTime(Day(r).startOfDay())));
      history.FieldByName("Email")->SetAsString(QString::fromStdString(Email(r)));
      history.FieldByName("HistoryCode")->SetAsInteger(Code(r));
      history.FieldByName("SearchHit")->SetAsInteger(0);
      history.Post();
      // Commits in batches of 10,000 rows; the commit after the loop takes the remainder.
      if (r % 10000 == 0) DM->CommitAndRestartTransaction();
    }
    DM->CommitTransaction();
  }
  ~TEngineHistory() {
    // Released by hand because a member is otherwise destroyed after this body, which would be
    // after ShutdownEngine.
    DM.reset();
    ShutdownEngine();
  }
  int Count(const QString& Filter) {
    TLORNEXTable& history = *DM->tblHistory;
    history.SetFilter(Filter);
    history.SetFiltered(true);
    return history.RecordCount();
  }
  int DomainSearch(int Mark) {
    const QString sql = HistorySearchStatement(DM->SqlTableName(*DM->tblHistory), QString::fromLatin1(kSearch), Mark);
    if (DM->ExecuteSQLQuery(sql, nullptr, 0, QString(), QString(), false) != TSqlResult::Done)
      throw std::runtime_error("the marking statement failed");
    // The marks were written by an SQL statement and not through this table object, so it is
    // refreshed before the filter on them is counted.
    DM->tblHistory->Refresh();
    return Count(HistoryFindFilterText(QString::fromLatin1(kSearch), false, Mark));
  }
  int Month() { return Count(HistoryMonthFilterText(3, 2025, true)); }
  int All() { return Count(HistoryExclusionA() + " AND " + HistoryExclusionB()); }

  std::unique_ptr<TdmML> DM;
};

// SQLite's side, with the same rows in the same order. Its conditions are written out by hand, so
// a change to a view in TEngineHistory needs the matching change here, or the counts part.
class TSqliteHistory {
public:
  explicit TSqliteHistory(const std::filesystem::path& Folder) : fSql((Folder / "history.sqlite").string()) {
    fSql.Exec("CREATE TABLE history (id INTEGER PRIMARY KEY, date TEXT, email TEXT, code INTEGER, searchhit INTEGER)");
    fSql.Exec("CREATE INDEX history_date ON history (date)");
    fSql.Exec("CREATE INDEX history_code ON history (code)");
    // Each marking UPDATE must also maintain this index, so that work is part of the timed domain
    // search.
    fSql.Exec("CREATE INDEX history_searchhit ON history (searchhit)");
    fSql.Exec("BEGIN");
    sqlite3_stmt* row = fSql.Prepare("INSERT INTO history VALUES (?, ?, ?, ?, 0)");
    for (int r = 1; r <= gRows; ++r) {
      const std::string date = Day(r).toString(Qt::ISODate).toStdString(), email = Email(r);
      sqlite3_bind_int(row, 1, r);
      sqlite3_bind_text(row, 2, date.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(row, 3, email.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(row, 4, Code(r));
      fSql.Step(row);
    }
    sqlite3_finalize(row);
    fSql.Exec("COMMIT");
  }
  int Count(const std::string& Where) {
    // Stays -1 if the query delivers no row, which no real count can equal.
    int result = -1;
    fSql.Query("SELECT COUNT(*) FROM history WHERE " + Where, [&](sqlite3_stmt* s) { result = sqlite3_column_int(s, 0); });
    return result;
  }
  int DomainSearch(int Mark) {
    // Only the column is folded to capitals, so kSearch must itself be in capitals. Row 10's
    // "@Example.Org" matches, row 11's "@mail.test" does not.
    fSql.Exec("UPDATE history SET searchhit=" + std::to_string(Mark) + " WHERE (instr(UPPER(email), '" + kSearch +
              "') > 0)");
    // Exclusion B alone matters to the result: row 10 has code 6005 and counts here, but would
    // drop out with both exclusions.
    return Count("(searchhit = " + std::to_string(Mark) + ") AND " + SqliteExclusions(true));
  }
  // ISO dates sort as text in date order, and the open upper bound takes in all of 31 March.
  int Month() { return Count("(date >= '2025-03-01') AND (date < '2025-04-01') AND " + SqliteExclusions()); }
  int All() { return Count(SqliteExclusions()); }

private:
  TSqliteSession fSql;
};

void BM_HistoryViewsBesideSqlite(benchmark::State& state) {
  const std::filesystem::path folder = MakeBenchFolder("qvt_history_search");
  using TClock = std::chrono::steady_clock;
  // Index 0 is the domain search, 1 the month view and 2 all history. Times add up over the
  // iterations, while the counts keep the last iteration's values.
  double engine[3] = {0, 0, 0}, sqlite[3] = {0, 0, 0};
  int engineCounts[3] = {0, 0, 0}, sqliteCounts[3] = {0, 0, 0};
  {
    TEngineHistory e(folder);
    TSqliteHistory s(folder);
    int mark = 1000;
    for (auto _ : state) {
      // A fresh mark each time keeps rows marked in earlier iterations from matching, and gives
      // the UPDATE a new value to write.
      ++mark;
      auto time = [](auto&& Work, double& Total, int& Count) {
        const auto t0 = TClock::now();
        Count = Work();
        Total += std::chrono::duration<double>(TClock::now() - t0).count();
      };
      time([&] { return e.DomainSearch(mark); }, engine[0], engineCounts[0]);
      time([&] { return s.DomainSearch(mark); }, sqlite[0], sqliteCounts[0]);
      time([&] { return e.Month(); }, engine[1], engineCounts[1]);
      time([&] { return s.Month(); }, sqlite[1], sqliteCounts[1]);
      time([&] { return e.All(); }, engine[2], engineCounts[2]);
      time([&] { return s.All(); }, sqlite[2], sqliteCounts[2]);
    }
  }
  std::error_code ignored;
  // Runs after the block above has destroyed both sides, so their files are no longer in use. With
  // the error code, a failed removal does not throw.
  std::filesystem::remove_all(folder, ignored);
  const double runs = double(state.iterations());
  const char* const names[3] = {"domain_search", "month_view", "all_history"};
  for (int i = 0; i < 3; ++i) {
    if (engineCounts[i] != sqliteCounts[i]) {
      std::fprintf(stderr, "%s: engine %d rows, SQLite %d\n", names[i], engineCounts[i], sqliteCounts[i]);
      state.SkipWithError("the counts differ");
    }
    const std::string name = names[i];
    state.counters[name + "_rows"] = engineCounts[i];
    state.counters[name + "_engine_ms"] = engine[i] * 1000 / runs;
    state.counters[name + "_sqlite_ms"] = sqlite[i] * 1000 / runs;
    // The totals cover the same number of iterations, so they divide directly; above 1 the engine
    // is slower. Totals of 0.6 s and 0.3 s give 2.
    state.counters[name + "_ratio"] = engine[i] / sqlite[i];
    std::printf("%-14s engine %9.1f ms  SQLite %9.1f ms  ratio %6.2f  (%d rows)\n", names[i], engine[i] * 1000 / runs,
                sqlite[i] * 1000 / runs, engine[i] / sqlite[i], engineCounts[i]);
  }
}

}  // namespace

BENCHMARK(BM_HistoryViewsBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--rows=", 7) == 0) gRows = std::max(1, std::atoi(argv[i] + 7));
  return RunQtBenchmarks(argc, argv);
}
