// Subscribes 10,000 new members to one group of a fresh database through
// the subscribe command (direct entry, no acknowledgements), committing
// every 1,000, and inserts the same member, membership and history rows
// with the same indexes into SQLite in transactions of 1,000. Prints both
// rates and their ratio, in wall time and in processor time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/SubscribeCommand.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kSubscribers = 10000;
// Divides kSubscribers evenly, so both sides make ten full commits.
constexpr int kBatch = 1000;

// Each number gives a distinct address, so no subscriber repeats an earlier one on either side.
std::string Email(int N) { return "subscriber" + std::to_string(N) + "@example.com"; }

std::filesystem::path MakeFolder() {
  const char* base = std::getenv("QVT_BENCH_DIR");
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer,
  // and afterwards pattern holds the real path. It creates only the last folder; the base must
  // already exist, or the run aborts.
  std::string pattern = std::string(base ? base : "/tmp") + "/qvt_subscribe_XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// The subscribe command on a fresh member database; the members it holds.
int SubscribeOnEngine(const std::filesystem::path& Folder) {
  std::unique_ptr<TdmML> dm = OpenBenchMemberDatabase(Folder);
  dm->DatabaseOpen = true;
  // The requests below refer to the group by name, so both names must match; the ID returned here
  // is used for the final count.
  const int group = CreateGroup(*dm, false, QStringLiteral("Readers"), TGroupProperties{});
  TSubscribeCommand command(*dm, TSubscribeSettings{});
  dm->StartTransaction();
  for (int n = 1; n <= kSubscribers; ++n) {
    // A new request for each subscriber, so no field carries over from the one before.
    TSubscribeRequest request;
    request.Group = QStringLiteral("Readers");
    request.Address = TSmtpAddress{QStringLiteral("Reader %1").arg(n), QString::fromStdString(Email(n))};
    request.DirectEntry = true;
    request.HistoryMode = 2;
    // A refused address ends the run with an exception that names it, instead of letting a rate be
    // computed over fewer subscriptions.
    if (!command.ProcessSubscribe(request)) throw std::runtime_error("not subscribed: " + Email(n));
    if (n % kBatch == 0) dm->CommitAndRestartTransaction();
  }
  dm->CommitTransaction();
  // Counted after the last commit and before the database is closed, so it reflects what was
  // stored.
  const int members = GetGroupMemberCount(*dm, group, true);
  // The database object must go before the engine it runs on is shut down.
  dm.reset();
  ShutdownEngine();
  return members;
}

// The same rows on SQLite with the engine's indexes; the memberships it holds.
int InsertOnSqlite(const std::filesystem::path& Folder) {
  TSqliteSession sql((Folder / "subscribe.sqlite").string());
  sql.Exec("CREATE TABLE members (id INTEGER PRIMARY KEY, email TEXT, domain TEXT, tld TEXT, fullname TEXT, "
           "firstname TEXT, lastname TEXT, company TEXT, city TEXT, state TEXT, country TEXT, language TEXT, "
           "recorddate REAL, groupmembership INTEGER, lastgroupjoined INTEGER, bouncecount INTEGER, tagged INTEGER, "
           "searchhit INTEGER, grouphit INTEGER, birthmonthday INTEGER, modifydate REAL, lastsyncdate REAL, "
           "mobileraw TEXT, lastreminder REAL, newuser INTEGER, sendrights INTEGER, lastactivity REAL)");
  // Nineteen indexes here, four on links and six on history: each subscriber costs three row
  // inserts and 29 index entries, which is where much of the work lies.
  for (const char* column : {"email", "bouncecount", "domain", "tagged", "searchhit", "tld", "fullname", "lastname",
                             "company", "city", "state", "country", "grouphit", "language", "birthmonthday",
                             "modifydate", "lastsyncdate", "mobileraw", "lastreminder"})
    sql.Exec(std::string("CREATE INDEX members_") + column + " ON members (" + column + ")");
  sql.Exec("CREATE TABLE links (id INTEGER PRIMARY KEY, userid INTEGER, groupid INTEGER, insertiondate REAL, "
           "insertioninfo TEXT, subscribecount INTEGER, lastreminder REAL)");
  sql.Exec("CREATE INDEX links_userid ON links (userid)");
  sql.Exec("CREATE INDEX links_groupid ON links (groupid)");
  // Allows one membership per member and group; the loop inserts each pair once.
  sql.Exec("CREATE UNIQUE INDEX links_user_group ON links (userid, groupid)");
  sql.Exec("CREATE INDEX links_lastreminder ON links (lastreminder)");
  sql.Exec("CREATE TABLE history (id INTEGER PRIMARY KEY, date REAL, userid INTEGER, email TEXT, "
           "historycode INTEGER, detail TEXT, detailid INTEGER, searchhit INTEGER, messageid INTEGER)");
  for (const char* column : {"userid", "date", "historycode", "email", "searchhit", "detailid"})
    sql.Exec(std::string("CREATE INDEX history_") + column + " ON history (" + column + ")");

  // Only the id, address, full name and last name vary; the rest is constant text in the
  // statement. Columns left out, such as company and city, stay NULL but still get entries in
  // their indexes.
  sqlite3_stmt* member = sql.Prepare(
      "INSERT INTO members (id, email, domain, tld, fullname, firstname, lastname, recorddate, groupmembership, "
      "lastgroupjoined, bouncecount, tagged, searchhit, grouphit, modifydate, lastreminder, newuser, sendrights, "
      "lastactivity, language) VALUES (?, ?, 'EXAMPLE.COM', 'COM', ?, 'Reader', ?, 46000, 1, 1, 0, 0, 0, 0, 46000, "
      "46000, 1, 0, 46000, '')");
  // The group number is fixed at 1, as it is in the member and history rows, so the member's id is
  // the only value to bind.
  sqlite3_stmt* link = sql.Prepare(
      "INSERT INTO links (userid, groupid, insertiondate, insertioninfo, subscribecount) VALUES (?, 1, 46000, '', 1)");
  sqlite3_stmt* history = sql.Prepare(
      "INSERT INTO history (date, userid, email, historycode, detail, detailid, searchhit, messageid) "
      "VALUES (46000, ?, ?, 1011, '', 1, 0, 0)");
  sql.Exec("BEGIN");
  for (int n = 1; n <= kSubscribers; ++n) {
    const std::string email = Email(n), name = "Reader " + std::to_string(n), last = std::to_string(n);
    sqlite3_bind_int(member, 1, n);
    sqlite3_bind_text(member, 2, email.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(member, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(member, 4, last.c_str(), -1, SQLITE_TRANSIENT);
    sql.Step(member);
    // The same n is the member's id and the userid of the link and history rows, which ties the
    // three together without reading back a generated id.
    sqlite3_bind_int(link, 1, n);
    sql.Step(link);
    sqlite3_bind_int(history, 1, n);
    sqlite3_bind_text(history, 2, email.c_str(), -1, SQLITE_TRANSIENT);
    sql.Step(history);
    // Same rhythm as the engine side. At n = 10,000 this commits and opens one more transaction,
    // which stays empty and is closed by the COMMIT after the loop.
    if (n % kBatch == 0) {
      sql.Exec("COMMIT");
      sql.Exec("BEGIN");
    }
  }
  sql.Exec("COMMIT");
  // Prepared statements belong to their connection, so they are released before sql goes out of
  // scope.
  sqlite3_finalize(member);
  sqlite3_finalize(link);
  sqlite3_finalize(history);
  int count = 0;
  // Counts memberships and not members, to match the group count the engine side returns.
  sql.Query("SELECT COUNT(*) FROM links", [&](sqlite3_stmt* row) { count = sqlite3_column_int(row, 0); });
  return count;
}

void BM_SubscribeBesideSqlite(benchmark::State& state) {
  double engineSeconds = 0, sqliteSeconds = 0, engineCpu = 0, sqliteCpu = 0;
  int engineMembers = 0, sqliteMembers = 0;
  using TClock = std::chrono::steady_clock;
  for (auto _ : state) {
    // A new folder for each iteration, so both databases start empty; creating it is not timed.
    const std::filesystem::path folder = MakeFolder();
    const auto start = TClock::now();
    const double cpuStart = ProcessSeconds();
    // The measured span is the whole call: opening the database, creating the group, subscribing,
    // counting and closing. The SQLite span likewise includes creating its tables and indexes.
    engineMembers = SubscribeOnEngine(folder);
    const auto middle = TClock::now();
    const double cpuMiddle = ProcessSeconds();
    sqliteMembers = InsertOnSqlite(folder);
    const auto end = TClock::now();
    engineCpu += cpuMiddle - cpuStart;
    // Read after the wall clock's end was taken, so this call adds nothing to the wall time.
    sqliteCpu += ProcessSeconds() - cpuMiddle;
    engineSeconds += std::chrono::duration<double>(middle - start).count();
    sqliteSeconds += std::chrono::duration<double>(end - middle).count();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // Both counts must be exactly 10,000; otherwise the rates would describe different amounts of
  // work, and the run is marked as failed.
  if (engineMembers != kSubscribers || sqliteMembers != kSubscribers) state.SkipWithError("a subscriber is missing");
  const double subscribers = double(kSubscribers) * double(state.iterations());
  state.counters["engine_per_s"] = subscribers / engineSeconds;
  state.counters["sqlite_per_s"] = subscribers / sqliteSeconds;
  // Seconds are divided the other way round from the name, which gives SQLite's rate over the
  // engine's: 2 s against 0.5 s means 5,000 and 20,000 per second, a ratio of 4. Above 1, SQLite
  // is faster.
  state.counters["sqlite_to_engine_ratio"] = engineSeconds / sqliteSeconds;
  state.counters["engine_cpu_per_s"] = subscribers / engineCpu;
  state.counters["sqlite_cpu_per_s"] = subscribers / sqliteCpu;
  // The same ratio in processor time, which leaves out time spent waiting, for instance on the
  // disk.
  state.counters["sqlite_to_engine_cpu_ratio"] = engineCpu / sqliteCpu;
}

}  // namespace

BENCHMARK(BM_SubscribeBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Nobody answers a question during the run.
  SetUserMessageHook([](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    // The text goes to the error stream, so it stays visible without mixing into the results on
    // standard output, and the fixed answer keeps a question from blocking the run.
    std::cerr << text.toStdString() << "\n";
    return TMessageAnswer::No;
  });
  // Runs after the hook is in place, so a message raised during a benchmark already finds it.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
