// Over a statistics table of ten years of daily rows for 200 groups (and the
// list's rows): the activity grid's query of one group at each time scale,
// SUM and MAX grouped by the period, as the statistics view runs it; beside
// it SQLite runs the same query over the same rows. Prints both times, the
// ratio and the periods each side found.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QString>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "foundation/DateRoutines.h"
#include "mainwindow/statistics/StatisticsData.h"
#include "mainwindow/statistics/StatisticsRules.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kGroups = 200;
// Counted from kFirst, the last day is 2025-12-28, so the rows touch ten calendar years.
constexpr int kDays = 3650;
// Must lie between 1 and kGroups, or neither side has rows for it.
constexpr int kGroup = 77;  // the group the grid shows
const QDate kFirst(2016, 1, 1);

// The values of group g on day d, the same on both sides.
int Subscribes(int d, int g) { return (d * 7 + g) % 11; }
// For group 77 on day 0 this gives 2 while Subscribes gives 0, so the movement stored for that day
// is -2.
int Unsubscribes(int d, int g) { return (d + g) % 5; }
int Bounces(int d, int g) { return (d * 3 + g) % 4 == 0 ? 1 : 0; }
int Deletes(int d, int g) { return (d + g * 13) % 17 == 0 ? 1 : 0; }
// Grows by one every ten days (group 77 on day 25 has 100 + 77 + 2 = 179) and does not fall as
// days pass, so MAX over a period equals the value on its last day.
int Total(int d, int g) { return 100 + g + d / 10; }

struct TPeriods {
  int Week, Month, Quarter, Year;
};
// Both sides store the keys computed here, so a difference in period counts can't come from two
// ways of splitting the calendar.
TPeriods PeriodsOf(const QDate& Day) {
  const TDateTime t = EncodeDateTime(Day);
  return {GetYearWeek(t), GetYearMonth(t), GetYearQuarter(t), Day.year()};
}

// The constructor fills the statistics table once and Periods then only reads it, so one object
// serves all scales and iterations.
class TEngineStats {
public:
  explicit TEngineStats(const std::filesystem::path& Folder) {
    DM = OpenBenchMemberDatabase(Folder);
    DM->StartTransaction();
    TLORNEXTable& stats = *DM->tblStats;
    // Counts rows across both loops, so the commits fall in the middle of a day's rows.
    int n = 0;
    for (int d = 0; d < kDays; ++d) {
      const QDate day = kFirst.addDays(d);
      const TPeriods p = PeriodsOf(day);
      for (int g = -1; g <= kGroups; ++g) {
        // Group numbers run from -1 to 200 without 0, which makes 201 rows a day and 733,650 in
        // all.
        if (g == 0) continue;
        stats.Append();
        stats.FieldByName("Date")->SetAsVariant(day);
        stats.FieldByName("Group")->SetAsInteger(g);
        stats.FieldByName("Week")->SetAsInteger(p.Week);
        stats.FieldByName("Month")->SetAsInteger(p.Month);
        stats.FieldByName("Quarter")->SetAsInteger(p.Quarter);
        stats.FieldByName("Year")->SetAsInteger(p.Year);
        stats.FieldByName("Subscribes")->SetAsInteger(Subscribes(d, g));
        stats.FieldByName("Unsubscribes")->SetAsInteger(Unsubscribes(d, g));
        stats.FieldByName("Bounces")->SetAsInteger(Bounces(d, g));
        stats.FieldByName("Deletes")->SetAsInteger(Deletes(d, g));
        stats.FieldByName("Movement")->SetAsInteger(Subscribes(d, g) - Unsubscribes(d, g));
        stats.FieldByName("DBRecordTotal")->SetAsInteger(Total(d, g));
        stats.FieldByName("UniqueRecordTotal")->SetAsInteger(Total(d, g));
        stats.Post();
        if (++n % 10000 == 0) DM->CommitAndRestartTransaction();
      }
    }
    // Stores the rows after the last full batch: 733,650 rows make 73 batches of 10,000 and leave
    // 3,650 for this commit.
    DM->CommitTransaction();
  }
  ~TEngineStats() {
    // A member is destroyed only after the destructor's body has run, so without this explicit
    // reset the database would still be open when the engine shuts down.
    DM.reset();
    ShutdownEngine();
  }
  // One returned row stands for one period, so the number of rows is the number of periods.
  // Building the full row list is part of the measured time.
  int Periods(int Scale) { return int(LoadActivityGridRows(*DM, kGroup, Scale).size()); }

  std::unique_ptr<TdmML> DM;
};

// Counterpart of TEngineStats with the same constructor and Periods pattern, so the benchmark can
// treat both sides alike.
class TSqliteStats {
public:
  explicit TSqliteStats(const std::filesystem::path& Folder) : fSql((Folder / "stats.sqlite").string()) {
    fSql.Exec(
        "CREATE TABLE stats (id INTEGER PRIMARY KEY, date TEXT, grp INTEGER, week INTEGER, month INTEGER, "
        "quarter INTEGER, year INTEGER, subscribes INTEGER, unsubscribes INTEGER, bounces INTEGER, deletes INTEGER, "
        "movement INTEGER, dbrecordtotal INTEGER)");
    // The indexes exist before the rows arrive, so each insert maintains them; that cost falls in
    // the untimed load.
    for (const char* index : {"date", "grp", "week", "month", "quarter", "year", "dbrecordtotal"})
      fSql.Exec(std::string("CREATE INDEX stats_") + index + " ON stats (" + index + ")");
    fSql.Exec("BEGIN");
    // NULL lets SQLite assign the id; the twelve placeholders are the remaining columns in table
    // order.
    sqlite3_stmt* row = fSql.Prepare("INSERT INTO stats VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int d = 0; d < kDays; ++d) {
      const QDate day = kFirst.addDays(d);
      const TPeriods p = PeriodsOf(day);
      // ISO text sorts in calendar order, which the ORDER BY date in Periods relies on.
      const std::string date = day.toString(Qt::ISODate).toStdString();
      for (int g = -1; g <= kGroups; ++g) {
        if (g == 0) continue;
        sqlite3_bind_text(row, 1, date.c_str(), -1, SQLITE_TRANSIENT);
        // The order must follow the table's columns from grp on, because the values are bound by
        // position alone.
        const int values[] = {g,
                              p.Week,
                              p.Month,
                              p.Quarter,
                              p.Year,
                              Subscribes(d, g),
                              Unsubscribes(d, g),
                              Bounces(d, g),
                              Deletes(d, g),
                              Subscribes(d, g) - Unsubscribes(d, g),
                              Total(d, g)};
        // Placeholder 1 holds the date, so values[0], the group, goes to 2 and values[10], the
        // total, goes to 12.
        for (int i = 0; i < 11; ++i) sqlite3_bind_int(row, 2 + i, values[i]);
        fSql.Step(row);
      }
    }
    sqlite3_finalize(row);
    fSql.Exec("COMMIT");
  }
  int Periods(int Scale) {
    // Scale indexes this array directly and must stay within 0 to 4, in the same order the
    // engine's scales use, or the two sides would group by different periods.
    static const char* const kPeriod[] = {"date", "week", "month", "quarter", "year"};
    int rows = 0;
    // The period columns are not aggregated; SQLite takes them from a row that holds the MAX, so
    // the date used for sorting lies inside its period. Scale 0 yields 3650 rows and scale 4
    // yields 10.
    fSql.Query(std::string("SELECT id, date, week, month, quarter, year, SUM(subscribes), SUM(unsubscribes), "
                           "SUM(bounces), SUM(deletes), SUM(movement), MAX(dbrecordtotal) FROM stats WHERE (grp=") +
                   std::to_string(kGroup) + ") GROUP BY " + kPeriod[Scale] + " ORDER BY date",
               [&](sqlite3_stmt*) { ++rows; });
    return rows;
  }

private:
  TSqliteSession fSql;
};

void BM_ActivityGridBesideSqlite(benchmark::State& state) {
  const std::filesystem::path folder = MakeBenchFolder("qvt_stats_grid");
  using TClock = std::chrono::steady_clock;
  double engine[5] = {}, sqlite[5] = {};
  int engineRows[5] = {}, sqliteRows[5] = {};
  {
    // Both tables are loaded once, before the timing loop. The enclosing block ends before the
    // folder is removed, so both databases are closed by then.
    TEngineStats e(folder);
    TSqliteStats s(folder);
    for (auto _ : state)
      for (int scale = 0; scale <= 4; ++scale) {
        // The two sides run back to back for each scale. Times add up over the iterations, while
        // the row counts keep the last result.
        auto t0 = TClock::now();
        engineRows[scale] = e.Periods(scale);
        engine[scale] += std::chrono::duration<double>(TClock::now() - t0).count();
        t0 = TClock::now();
        sqliteRows[scale] = s.Periods(scale);
        sqlite[scale] += std::chrono::duration<double>(TClock::now() - t0).count();
      }
  }
  std::error_code ignored;
  // With the error code overload, a folder that can't be deleted doesn't throw and spoil a
  // finished run.
  std::filesystem::remove_all(folder, ignored);
  const double runs = double(state.iterations());
  for (int scale = 0; scale <= 4; ++scale) {
    const std::string name = StatsPeriodField(scale).toLower().toStdString();
    // Each scale is checked by itself, so the error output shows which ones differ, and the
    // remaining figures are still printed.
    if (engineRows[scale] != sqliteRows[scale]) {
      std::fprintf(stderr, "%s: engine %d periods, SQLite %d\n", name.c_str(), engineRows[scale], sqliteRows[scale]);
      state.SkipWithError("the period counts differ");
    }
    // The sum of all iterations divided by their number: 30 ms over 3 runs is reported as 10. The
    // ratio needs no such division, since the run count cancels out.
    state.counters[name + "_engine_ms"] = engine[scale] * 1000 / runs;
    state.counters[name + "_sqlite_ms"] = sqlite[scale] * 1000 / runs;
    state.counters[name + "_ratio"] = engine[scale] / sqlite[scale];
    std::printf("%-8s engine %9.1f ms  SQLite %9.1f ms  ratio %6.2f  (%d periods)\n", name.c_str(),
                engine[scale] * 1000 / runs, sqlite[scale] * 1000 / runs, engine[scale] / sqlite[scale],
                engineRows[scale]);
  }
}

}  // namespace

BENCHMARK(BM_ActivityGridBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
