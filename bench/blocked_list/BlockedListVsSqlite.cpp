// The blocked-address list at size. ImportBlockedList stores 50,000 lines
// (addresses and bare domains) in a new database's blocked-address table,
// beside SQLite inserting the same rows into a table with a unique
// case-insensitive index on the address. CheckMembersAgainstBlockedList
// then checks 100,000 members in groups against 5,000 unchecked address
// entries, half of them members, beside SQLite running the matching join
// (the memberships of the matched members deleted, a history row each, the
// entries marked checked). Prints both times of each and their ratio, in
// wall time and in processor time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/GroupedMembers.h"
#include "foundation/UserMessages.h"
#include "importexport/BlockedListCheck.h"
#include "importexport/ImportContext.h"
#include "memberdb/BlockedListEntries.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// ImportLine puts the line number into the text, so all 50,000 lines are distinct. Both tables
// must therefore end with exactly this many rows, which the benchmark checks after the run.
constexpr int kImportLines = 50000;
constexpr int kMembers = 100000;
constexpr int kGroups = 20;
// CheckEntry multiplies even numbers by ten, so the highest matching address carries number
// 50,000. Ten times this count has to stay within kMembers, or some of the entries meant to match
// would lie beyond the last member.
constexpr int kCheckEntries = 5000;

using TClock = std::chrono::steady_clock;

// Every tenth line a bare domain, the others addresses.
std::string ImportLine(int N) {
  return N % 10 == 0 ? "spam" + std::to_string(N) + ".example" : "sender" + std::to_string(N) + "@spam.example";
}
// SQLite gets its rows ready-made, so the wildcard form of a domain is built here: 20 becomes
// "*@spam20.example", while 21 stays a plain address.
std::string StoredEntry(int N) { return N % 10 == 0 ? "*@" + ImportLine(N) : ImportLine(N); }
// Even entries are members, odd ones are not.
std::string CheckEntry(int N) {
  return N % 2 == 0 ? "member" + std::to_string(N * 10) + "@example.com" : "stranger" + std::to_string(N) + "@example.net";
}
// The entries are numbered from 1, so the even ones among 5,000 are 2, 4 up to 5,000, which makes
// 2,500. The division also holds for an odd count: 1 to 5 has two even numbers.
constexpr int kMatchedMembers = kCheckEntries / 2;

struct TTimes {
  double Wall = 0, Cpu = 0;
};

// Runs Work once and returns both differences in seconds. The braces evaluate from left to right,
// so the wall clock is read first at both ends. An exception from Work passes through and leaves
// the caller's times unassigned.
template <class F>
TTimes Timed(F&& Work) {
  const auto start = TClock::now();
  const double cpu = ProcessSeconds();
  Work();
  return {std::chrono::duration<double>(TClock::now() - start).count(), ProcessSeconds() - cpu};
}

// The import on a new database; the entries stored.
int ImportOnEngine(const std::filesystem::path& Folder, TTimes& Times) {
  std::unique_ptr<TdmML> dm = OpenBenchMemberDatabase(Folder);
  dm->DatabaseOpen = true;
  QStringList lines;
  // The lines are built before the clock starts, so the cost of making and converting the strings
  // is not charged to the import.
  for (int n = 1; n <= kImportLines; ++n) lines << QString::fromStdString(ImportLine(n));
  bool ok = false;
  Times = Timed([&] { ok = ImportBlockedList(*dm, lines, true); });
  if (!ok) throw std::runtime_error("the import stopped");
  // The count is taken while the table still exists. The database object is then released before
  // the engine is shut down, so nothing of it outlives the engine.
  const int entries = dm->tblBlockedAddresses->RecordCount();
  dm.reset();
  ShutdownEngine();
  return entries;
}

// Shared by the import and the check, so both run against the same indexes. The unique index takes
// its case-insensitive order from the NOCASE column, so two spellings of one address that differ
// only in case count as duplicates. Each insert also has to maintain the type and checked indexes.
void CreateSqliteBlocked(TSqliteSession& Sql) {
  Sql.Exec("CREATE TABLE blocked (id INTEGER PRIMARY KEY, date REAL, email TEXT COLLATE NOCASE, type INTEGER, "
           "checked INTEGER, hitcount INTEGER, hitdate REAL)");
  Sql.Exec("CREATE UNIQUE INDEX blocked_email ON blocked (email)");
  Sql.Exec("CREATE INDEX blocked_type ON blocked (type)");
  Sql.Exec("CREATE INDEX blocked_checked ON blocked (checked)");
}

// The same rows into SQLite in one transaction; the rows stored.
int ImportOnSqlite(const std::filesystem::path& Folder, TTimes& Times) {
  TSqliteSession sql((Folder / "import.sqlite").string());
  CreateSqliteBlocked(sql);
  Times = Timed([&] {
    // Preparing the statement is part of the measured time. OR IGNORE drops a duplicate without an
    // error, so a repeated address would show up only as a row count below kImportLines.
    sqlite3_stmt* insert = sql.Prepare(
        "INSERT OR IGNORE INTO blocked (date, email, type, checked, hitcount, hitdate) VALUES (46000, ?, ?, 0, 0, 0)");
    // Without the explicit transaction every insert would commit on its own, and the time would be
    // mostly that of 50,000 commits.
    sql.Exec("BEGIN");
    for (int n = 1; n <= kImportLines; ++n) {
      const std::string entry = StoredEntry(n);
      // SQLITE_TRANSIENT makes SQLite take its own copy of the text, because entry is destroyed at
      // the end of each pass.
      sqlite3_bind_text(insert, 1, entry.c_str(), -1, SQLITE_TRANSIENT);
      // Type 1 marks a domain line and 0 an address. The test has to stay the same as the one in
      // ImportLine and StoredEntry.
      sqlite3_bind_int(insert, 2, n % 10 == 0 ? 1 : 0);
      sql.Step(insert);
    }
    sql.Exec("COMMIT");
    sqlite3_finalize(insert);
  });
  return sql.Integer("SELECT COUNT(*) FROM blocked");
}

// The check on a database of members in groups; the members left in a group.
int CheckOnEngine(const std::filesystem::path& Folder, TTimes& Times) {
  std::unique_ptr<TdmML> dm = OpenBenchMemberDatabase(Folder);
  dm->DatabaseOpen = true;
  TGroupedMembers{kMembers, kGroups}.FillEngine(*dm);
  QStringList entries;
  for (int n = 1; n <= kCheckEntries; ++n) entries << QString::fromStdString(CheckEntry(n));
  // The entries go in through the import that the other benchmark measures, but here it is
  // preparation and lies outside the timed part.
  if (!ImportBlockedList(*dm, entries, true)) throw std::runtime_error("the entries were not stored");
  dm->BulkOperation = false;
  TImportContext context{*dm, TImportSettings{}, {}};
  int handled = 0;
  Times = Timed([&] { handled = CheckMembersAgainstBlockedList(context, false); });
  // Any count other than 2,500 means that the engine did different work from the SQLite join, so
  // the run stops instead of reporting a time.
  if (handled != kMatchedMembers) throw std::runtime_error("check handled " + std::to_string(handled));
  TLORNEXTable& links = *dm->tblLinks;
  // With the filter off the loop visits every link row. The set keeps one entry per member however
  // many links that member has, which matches COUNT(DISTINCT userid) on the SQLite side.
  links.SetFiltered(false);
  QSet<int> members;
  for (links.First(); !links.Eof(); links.Next()) members.insert(links.FieldByName("UserID")->AsInteger());
  dm.reset();
  ShutdownEngine();
  return int(members.size());
}

// The same check as one join on SQLite; the members left in a group.
int CheckOnSqlite(const std::filesystem::path& Folder, TTimes& Times) {
  TSqliteSession sql((Folder / "check.sqlite").string());
  TGroupedMembers{kMembers, kGroups}.FillSqlite(sql);
  // The index has the collation that the join uses. SQLite cannot look up a NOCASE comparison in
  // an index with the default binary order. The members table has to be filled first, since the
  // index is built on it.
  sql.Exec("CREATE INDEX members_email ON members (email COLLATE NOCASE)");
  sql.Exec("CREATE TABLE history (id INTEGER PRIMARY KEY, date REAL, userid INTEGER, email TEXT, "
           "historycode INTEGER, detail TEXT, detailid INTEGER)");
  sql.Exec("CREATE INDEX history_userid ON history (userid)");
  CreateSqliteBlocked(sql);
  sql.Exec("BEGIN");
  sqlite3_stmt* insert = sql.Prepare(
      "INSERT INTO blocked (date, email, type, checked, hitcount, hitdate) VALUES (46000, ?, 0, 0, 0, 0)");
  for (int n = 1; n <= kCheckEntries; ++n) {
    const std::string entry = CheckEntry(n);
    sqlite3_bind_text(insert, 1, entry.c_str(), -1, SQLITE_TRANSIENT);
    sql.Step(insert);
  }
  sqlite3_finalize(insert);
  sql.Exec("COMMIT");
  Times = Timed([&] {
    sql.Exec("BEGIN");
    // The matches are fixed in a table of their own because two later statements need them: the
    // history rows and the deletion. After the UPDATE below, the condition on checked would no
    // longer select any entry.
    sql.Exec("CREATE TEMP TABLE matched AS SELECT m.id AS id, m.email AS email FROM blocked b JOIN members m "
             "ON m.email = b.email COLLATE NOCASE WHERE b.checked = 0");
    sql.Exec("INSERT INTO history (date, userid, email, historycode, detail, detailid) "
             "SELECT 46000, id, email, 1012, 'ALL GROUPS', 0 FROM matched");
    sql.Exec("DELETE FROM links WHERE userid IN (SELECT id FROM matched)");
    // Marks all 5,000 entries, including the 2,500 that matched no member, since an entry counts
    // as checked whether or not it was found.
    sql.Exec("UPDATE blocked SET checked = 1");
    sql.Exec("DROP TABLE matched");
    sql.Exec("COMMIT");
  });
  return sql.Integer("SELECT COUNT(DISTINCT userid) FROM links");
}

// Both ratios divide the engine's time by SQLite's: 3 s against 1.5 s gives 2, so a value above 1
// means that the engine was slower.
void Report(benchmark::State& State, const char* What, const TTimes& Engine, const TTimes& Sqlite) {
  State.counters["engine_s"] = Engine.Wall;
  State.counters["sqlite_s"] = Sqlite.Wall;
  State.counters["sqlite_to_engine_ratio"] = Engine.Wall / Sqlite.Wall;
  State.counters["engine_cpu_s"] = Engine.Cpu;
  State.counters["sqlite_cpu_s"] = Sqlite.Cpu;
  State.counters["sqlite_to_engine_cpu_ratio"] = Engine.Cpu / Sqlite.Cpu;
  std::cout << What << ": engine " << Engine.Wall << " s (" << Engine.Cpu << " s processor), SQLite " << Sqlite.Wall
            << " s (" << Sqlite.Cpu << " s processor), engine/SQLite " << Engine.Wall / Sqlite.Wall << "\n";
}

void BM_ImportBlockedListBesideSqlite(benchmark::State& state) {
  TTimes engine, sqlite;
  int engineRows = 0, sqliteRows = 0;
  for (auto _ : state) {
    const std::filesystem::path folder = MakeBenchFolder("qvt_blocked_import");
    engineRows = ImportOnEngine(folder, engine);
    sqliteRows = ImportOnSqlite(folder, sqlite);
    // With an error code passed in, remove_all does not throw, so a folder that cannot be deleted
    // does not end the benchmark.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  if (engineRows != kImportLines || sqliteRows != kImportLines) state.SkipWithError("an entry is missing");
  Report(state, "ImportBlockedList of 50,000 lines", engine, sqlite);
}

void BM_CheckMembersBesideSqlite(benchmark::State& state) {
  TTimes engine, sqlite;
  int engineLeft = 0, sqliteLeft = 0;
  for (auto _ : state) {
    const std::filesystem::path folder = MakeBenchFolder("qvt_blocked_check");
    engineLeft = CheckOnEngine(folder, engine);
    sqliteLeft = CheckOnSqlite(folder, sqlite);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // Both sides must leave 100,000 - 2,500 = 97,500 members in a group. The test also catches the
  // case where the two agree with each other on a wrong number.
  if (engineLeft != kMembers - kMatchedMembers || sqliteLeft != engineLeft)
    state.SkipWithError("the members left differ");
  Report(state, "CheckMembersAgainstBlockedList of 5,000 entries against 100,000 members", engine, sqlite);
}

}  // namespace

// The time that the library prints for the pass includes filling the databases and removing the
// folder. The measured work alone is in the counters, which are in seconds.
BENCHMARK(BM_ImportBlockedListBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CheckMembersBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  AnswerEveryQuestionNo();
  return RunQtBenchmarks(argc, argv);
}
