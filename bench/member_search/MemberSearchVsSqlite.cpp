// Among 100,000 members, a new search (country is one of 20, the UPDATE of
// BuildSearchUpdateSQL writing a fresh hit number) and a search within its
// results (city contains a digit, restricted to that hit number) through the
// data module, and the same UPDATE statements on SQLite over the same rows
// with an index on the hit field; both then count the result. Prints both
// times and their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "memberdb/SearchConditionSQL.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Fills two stores with the same countries and cities and times a pair of dependent UPDATE
// searches on each. Search stamps its hits with a new number, and Within restamps those of them
// that also match the city, so Within needs the number of the Search just before it. Each method
// also counts its hits, which puts the counting into the measured time. The counts of both sides
// are compared once the loop has ended.
constexpr int kMembers = 100000;
// Country7 belongs to the members with m % 20 equal to 7, which is 5,000 of 100,000.
std::string Country(int m) { return "Country" + std::to_string(m % 20); }
// 13 of the 37 cities contain a 1: City1, City10 to City19, City21 and City31. As 20 and 37 share
// no factor, the cities spread evenly over each country, and 1,757 of the 5,000 members in
// Country7 match.
std::string City(int m) { return "City" + std::to_string(m % 37); }

class TEngineMembers {
public:
  explicit TEngineMembers(const std::filesystem::path& Folder) {
    DM = OpenBenchMemberDatabase(Folder);
    DM->StartTransaction();
    TLORNEXTable& members = *DM->tblMain;
    for (int m = 1; m <= kMembers; ++m) {
      members.Append();
      members.FieldByName("Email")->SetAsString(QStringLiteral("member%1@example.com").arg(m));
      members.FieldByName("Country")->SetAsString(QString::fromStdString(Country(m)));
      members.FieldByName("City")->SetAsString(QString::fromStdString(City(m)));
      // Starts with 0, which is never used as a marker, so no member counts as a hit before the
      // first search.
      members.FieldByName("SearchHit")->SetAsInteger(0);
      members.Post();
      if (m % 5000 == 0) DM->CommitAndRestartTransaction();
    }
    DM->CommitTransaction();
  }
  ~TEngineMembers() {
    // Destroys the data module while the engine is still running; the implicit destruction would
    // come after ShutdownEngine.
    DM.reset();
    ShutdownEngine();
  }
  void Run(const QString& Sql) {
    // A failed statement throws, so it cannot pass as a fast search with few hits.
    if (DM->ExecuteSQLQuery(Sql, nullptr, 0, QString(), QString(), false) != TSqlResult::Done)
      throw std::runtime_error("the search statement failed");
  }
  int Search(int Marker) {
    // The -1 stands where Within passes the earlier hit number, as this search covers the whole
    // table. The value is in lower case while the table holds "Country7", so a hit depends on
    // ignoring case.
    Run(BuildSearchUpdateSQL(*DM, "Country", 5, 0, {"country7"}, {}, Marker, -1, {}));
    return Count(Marker);
  }
  int Within(int Marker, int Restrict) {
    Run(BuildSearchUpdateSQL(*DM, "City", 1, 2, {"1"}, {}, Marker, Restrict, {}));
    return Count(Marker);
  }
  int Count(int Marker) {
    // The statement selects the matching rows themselves, and PerformSQLCount supplies their
    // number.
    return DM->PerformSQLCount(
        QStringLiteral("SELECT \"Index\" FROM %1 WHERE \"SearchHit\"=%2").arg(DM->SqlTableName(*DM->tblMain)).arg(Marker));
  }

  std::unique_ptr<TdmML> DM;
};

class TSqliteMembers {
public:
  explicit TSqliteMembers(const std::filesystem::path& Folder) : fSql((Folder / "members.sqlite").string()) {
    fSql.Exec("CREATE TABLE members (id INTEGER PRIMARY KEY, email TEXT, country TEXT, city TEXT, searchhit INTEGER)");
    // Speeds up Count and the restriction in Within, but each UPDATE must also move its changed
    // rows within this index.
    fSql.Exec("CREATE INDEX members_searchhit ON members (searchhit)");
    fSql.Exec("BEGIN");
    sqlite3_stmt* member = fSql.Prepare("INSERT INTO members VALUES (?, ?, ?, ?, 0)");
    for (int m = 1; m <= kMembers; ++m) {
      const std::string email = "member" + std::to_string(m) + "@example.com";
      const std::string country = Country(m), city = City(m);
      sqlite3_bind_int(member, 1, m);
      sqlite3_bind_text(member, 2, email.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(member, 3, country.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(member, 4, city.c_str(), -1, SQLITE_TRANSIENT);
      fSql.Step(member);
    }
    sqlite3_finalize(member);
    fSql.Exec("COMMIT");
  }
  int Search(int Marker) {
    // UPPER on both sides of the comparison ignores case. Equality keeps Country17 out, and with
    // no index on country the whole table is scanned.
    fSql.Exec("UPDATE members SET searchhit=" + std::to_string(Marker) + " WHERE (UPPER(country)='COUNTRY7')");
    return Count(Marker);
  }
  int Within(int Marker, int Restrict) {
    // instr counts from 1 and returns 0 without a match: "CITY21" gives 6. Matching rows lose the
    // earlier number, so after this 3,243 of the 5,000 hits still carry Restrict.
    fSql.Exec("UPDATE members SET searchhit=" + std::to_string(Marker) + " WHERE (searchhit=" +
              std::to_string(Restrict) + ") AND ((instr(UPPER(city), '1') > 0))");
    return Count(Marker);
  }
  int Count(int Marker) {
    return fSql.Integer("SELECT COUNT(*) FROM members WHERE searchhit=" + std::to_string(Marker));
  }

private:
  TSqliteSession fSql;
};

void BM_MemberSearchBesideSqlite(benchmark::State& state) {
  const std::filesystem::path folder = MakeBenchFolder("qvt_member_search");
  double engineSearch = 0, engineWithin = 0, sqliteSearch = 0, sqliteWithin = 0;
  int engineCounts[2] = {0, 0}, sqliteCounts[2] = {0, 0};
  {
    // The inner block closes both databases before their folder is deleted.
    TEngineMembers engine(folder);
    TSqliteMembers sqlite(folder);
    using TClock = std::chrono::steady_clock;
    const auto Seconds = [](TClock::time_point From, TClock::time_point To) {
      return std::chrono::duration<double>(To - From).count();
    };
    int marker = 1000;
    for (auto _ : state) {
      // Each iteration takes two unused numbers, 1001 and 1002, then 1003 and 1004. A reused
      // number could also count rows stamped by an earlier iteration.
      const int found = ++marker, narrowed = ++marker;
      auto t0 = TClock::now();
      engineCounts[0] = engine.Search(found);
      auto t1 = TClock::now();
      // Depends on the search just above, whose hit number it narrows. SQLite gets the same two
      // numbers below.
      engineCounts[1] = engine.Within(narrowed, found);
      auto t2 = TClock::now();
      sqliteCounts[0] = sqlite.Search(found);
      auto t3 = TClock::now();
      sqliteCounts[1] = sqlite.Within(narrowed, found);
      auto t4 = TClock::now();
      engineSearch += Seconds(t0, t1);
      engineWithin += Seconds(t1, t2);
      sqliteSearch += Seconds(t2, t3);
      sqliteWithin += Seconds(t3, t4);
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  const double runs = double(state.iterations());
  // These counts come from the last iteration. They are set before the comparison, which fails the
  // run when the two sides disagree.
  state.counters["members_found"] = engineCounts[0];
  state.counters["members_within"] = engineCounts[1];
  state.counters["sqlite_found"] = sqliteCounts[0];
  state.counters["sqlite_within"] = sqliteCounts[1];
  if (engineCounts[0] != sqliteCounts[0] || engineCounts[1] != sqliteCounts[1]) {
    std::fprintf(stderr, "engine %d/%d, SQLite %d/%d\n", engineCounts[0], engineCounts[1], sqliteCounts[0],
                 sqliteCounts[1]);
    state.SkipWithError("the counts differ");
  }
  state.counters["search_engine_ms"] = engineSearch * 1000 / runs;
  state.counters["search_sqlite_ms"] = sqliteSearch * 1000 / runs;
  // Both sums cover the same iterations, so their quotient equals that of the means. Above 1, the
  // engine was slower.
  state.counters["search_ratio"] = engineSearch / sqliteSearch;
  state.counters["within_engine_ms"] = engineWithin * 1000 / runs;
  state.counters["within_sqlite_ms"] = sqliteWithin * 1000 / runs;
  state.counters["within_ratio"] = engineWithin / sqliteWithin;
}

}  // namespace

BENCHMARK(BM_MemberSearchBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
