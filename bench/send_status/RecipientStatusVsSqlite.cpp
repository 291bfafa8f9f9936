// A send list of 100,000 recipients (QVT_BENCH_RECIPIENTS for another
// count) with a realistic mix of statuses, in a temporary folder. On the
// table engine, through the task window's recipient status: the recount
// with the one aggregate query, Mark Sent on every row through the one
// UPDATE, and Mark Undeliverable on 10,000 selected rows through the walk
// with its transactions of 5000 rows. SQLite runs the same aggregate query,
// the same UPDATE and the same 10,000 row updates in transactions of the
// same size over the same rows. Prints the times of both and the ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/SqliteSession.h"
#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "memberdb/RecordWrites.h"
#include "tasks/TaskAccessors.h"
#include "sending/SendingProfile.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientStatus.h"
#include "tasks/SendListTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskWriters.h"

namespace {

constexpr int kSelected = 10000;
// Batch size of the SQLite walk only; the engine's walk does its own commits inside
// _SetSendStatusWithIteration_Grid.
constexpr int kTransactionRows = 5000;

// Falls back to 100000 when the variable is unset, not a number, zero or negative. Both sides call
// it, so they always build lists of the same length.
int RecipientCount() {
  const char* count = std::getenv("QVT_BENCH_RECIPIENTS");
  return count && std::atoi(count) > 0 ? std::atoi(count) : 100000;
}

// Of every 100 recipients: 60 delivered, 12 pending, 5 failed, 1 attempted,
// 5 undeliverable, 6 responded, 3 unsubscribed, 2 removed, 3 skipped, 3 paused.
int StatusOf(int n) {
  // The bounds are cumulative, so the order of the tests matters: n = 177 gives r = 77, fails the
  // first three tests, is caught by r < 78 and gets status 1. The shares are exact when the count
  // is a multiple of 100.
  const int r = n % 100;
  if (r < 60) return 5;
  if (r < 72) return 0;
  if (r < 77) return 2;
  if (r < 78) return 1;
  if (r < 83) return 4;
  if (r < 89) return 8;
  if (r < 92) return 7;
  if (r < 94) return 9;
  if (r < 97) return 10;
  return 12;
}
std::string EmailOf(int n) { return "recipient" + std::to_string(n) + "@example.com"; }
// The selected rows: every tenth.
bool Selected(int n) { return n % 10 == 0; }

using TClock = std::chrono::steady_clock;
double Since(TClock::time_point Start) { return std::chrono::duration<double>(TClock::now() - Start).count(); }

// Seconds for the three timed steps, plus the list size the recount found, which lets the two
// sides be checked against each other.
struct TTimes {
  double Recount = 0, MarkSent = 0, Walk = 0;
  int Total = 0;
};

// Builds the list and its task untimed, then times the three steps in a fixed order, because each
// one works on the statuses the step before it left behind. A setup step that fails aborts the
// run.
TTimes RunEngine(const std::filesystem::path& Folder) {
  std::unique_ptr<TdmML> dm = OpenBenchMemberDatabase(Folder);
  const QString list = QString::fromStdString((Folder / "qvt_send_task.dat").string());
  if (CreateOrLoadSendMailTable(*dm, 0, list, false).isEmpty()) std::abort();
  TLORNEXTable& t = *dm->tblSendList_Edit;
  const int count = RecipientCount();
  dm->StartTransaction();
  for (int n = 1; n <= count; ++n) {
    t.Append();
    t.FieldByName("Email")->SetAsString(QString::fromStdString(EmailOf(n)));
    t.FieldByName("FullName")->SetAsString(QStringLiteral("Recipient %1").arg(n));
    t.FieldByName("SendStatus")->SetAsInteger(StatusOf(n));
    t.Post();
    // Keeps the load from growing into one huge transaction; the commit after the loop takes
    // whatever follows the last full 10,000.
    if (n % 10000 == 0) dm->CommitAndRestartTransaction();
  }
  dm->CommitTransaction();
  // Append opens the new task record, the two setters fill it, and PostNewSendTask stores it and
  // hands back the ID to locate. The recipient fields name the same list file that was created
  // above.
  dm->tblSendTasks->Append();
  SetSendTaskGeneralFields(*dm, QStringLiteral("Bench"), GetNextSendTaskID(*dm), tmtAdminMessage, kAdminRoleProfileID,
                           TSmtpAddress{}, tcSendNow, QString());
  SetSendTaskRecipientFields(*dm, count, QStringLiteral("Everybody"), nullptr, nullptr, nullptr, -1,
                             QStringLiteral("qvt_send_task.dat"));
  if (!LocateSendTask(*dm, PostNewSendTask(*dm))) std::abort();

  TRecipientStatusSettings settings;
  settings.CountLimit = 1;  // no marking passes: the recount alone is measured
  TRecipientStatus status(*dm, TRecipientMemberEffects{}, settings);
  if (!status.ShowRecipients(false, false, true)) std::abort();
  TTimes times;
  auto start = TClock::now();
  status.UpdateRecipientsTabCounts(false, false);
  times.Recount = Since(start);
  times.Total = status.Counts().Total;

  t.First();
  // Only the bookmarks of the first and last rows are handed over to mark the whole list, and both
  // are fetched before the clock starts.
  const TBookmark first = t.GetBookmark();
  t.Last();
  const QList<TBookmark> everyRow = {first, t.GetBookmark()};
  start = TClock::now();
  if (!status.SetSendStatusOfSelectedAddresses(raSent, everyRow, true)) std::abort();
  times.MarkSent = Since(start);

  QList<TBookmark> selection;
  t.SetIndexName(QString());
  // n counts rows as the cursor visits them and is not a stored number, so the index order set
  // just above decides which recipients are picked.
  int n = 0;
  for (t.First(); !t.Eof(); t.Next())
    if (Selected(++n)) selection << t.GetBookmark();
  // The clock starts after the bookmarks are gathered, so the time covers the status changes and
  // not the scan that built the selection.
  start = TClock::now();
  status._SetSendStatusWithIteration_Grid(raUndeliverable, selection);
  times.Walk = Since(start);
  CloseSendListTable(*dm, 0, false);
  return times;
}

TTimes RunSqlite(const std::filesystem::path& Folder) {
  TSqliteSession sql((Folder / "sendlist.sqlite").string());
  sql.Exec("CREATE TABLE sendlist (id INTEGER PRIMARY KEY, email TEXT, fullname TEXT, status INTEGER, date REAL)");
  // EmailOf gives each n its own address, so this index rejects none of the inserts. The status
  // index below matters more to the timings, since each status change must also move an index
  // entry.
  sql.Exec("CREATE UNIQUE INDEX byemail ON sendlist (email COLLATE NOCASE)");
  sql.Exec("CREATE INDEX bystatus ON sendlist (status)");
  const int count = RecipientCount();
  sqlite3_stmt* insert = sql.Prepare("INSERT INTO sendlist (id, email, fullname, status) VALUES (?, ?, ?, ?)");
  // One transaction around the whole load; without it SQLite would commit after each insert.
  sql.Exec("BEGIN");
  for (int n = 1; n <= count; ++n) {
    const std::string email = EmailOf(n), name = "Recipient " + std::to_string(n);
    sqlite3_bind_int(insert, 1, n);
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because email and name are
    // destroyed at the end of each pass.
    sqlite3_bind_text(insert, 2, email.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 4, StatusOf(n));
    sql.Step(insert);
  }
  sql.Exec("COMMIT");
  sqlite3_finalize(insert);

  TTimes times;
  // Turns a condition into a counting column, so one pass over the table yields all nine counts.
  // Of 100,000 recipients, "IN (5, 7)" counts 63,000 and "NOT IN (0, 9, 10, 12)" counts 80,000;
  // the groups overlap and don't add up to the total.
  const auto sum = [](const char* Condition) {
    return std::string("SUM(CASE WHEN status ") + Condition + " THEN 1 ELSE 0 END)";
  };
  const std::string recount = "SELECT " + sum(">= 0") + ", " + sum("IN (5, 7)") + ", " + sum("= 8") + ", " +
                              sum("= 4") + ", " + sum("= 1") + ", " + sum("= 2") + ", " + sum("IN (9, 10)") + ", " +
                              sum("IN (12)") + ", " + sum("NOT IN (0, 9, 10, 12)") + " FROM sendlist";
  auto start = TClock::now();
  // An aggregate without GROUP BY returns a single row. Only its first column, the total, is read,
  // but SQLite still computes the other eight.
  sql.Query(recount, [&times](sqlite3_stmt* Row) { times.Total = sqlite3_column_int(Row, 0); });
  times.Recount = Since(start);

  start = TClock::now();
  // Leaves statuses 9 and 10 alone, which is 5 of every 100 rows, so 95,000 of 100,000 are set. It
  // runs outside an explicit transaction, so its own commit is part of the time.
  sql.Exec("UPDATE sendlist SET status=5 WHERE (status<>9) AND (status<>10)");
  times.MarkSent = Since(start);

  // The selected ids end in 0, and none of those started with status 9 or 10, so the UPDATE above
  // has set them all to 5 and each passes this status filter.
  sqlite3_stmt* update = sql.Prepare("UPDATE sendlist SET status=4 WHERE id=? AND status IN (0, 1, 2, 5, 7, 12)");
  start = TClock::now();
  sql.Exec("BEGIN");
  int done = 0;
  for (int n = count; n >= 1; --n) {
    if (!Selected(n)) continue;
    sqlite3_bind_int(update, 1, n);
    sql.Step(update);
    // A BEGIN follows each full batch, so the COMMIT after the loop always has a transaction to
    // close. With 10,000 selected rows the commits fall at 5000 and 10,000, and the last
    // transaction is empty.
    if (++done % kTransactionRows == 0) {
      sql.Exec("COMMIT");
      sql.Exec("BEGIN");
    }
  }
  sql.Exec("COMMIT");
  times.Walk = Since(start);
  sqlite3_finalize(update);
  return times;
}

void BM_RecipientStatusBesideSqlite(benchmark::State& state) {
  const std::filesystem::path folder = MakeBenchFolder("qvt_send_status");
  TTimes engine, sqlite;
  // Results are overwritten and not summed, and the folder is shared by all passes, which fits the
  // single iteration registered below.
  for (auto _ : state) {
    engine = RunEngine(folder);
    sqlite = RunSqlite(folder);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  // Times for lists of different length would not be comparable, so a mismatch marks the run as
  // failed.
  if (engine.Total != sqlite.Total) state.SkipWithError("the two lists differ in size");
  state.counters["recipients"] = engine.Total;
  state.counters["engine_recount_ms"] = engine.Recount * 1000;
  state.counters["sqlite_recount_ms"] = sqlite.Recount * 1000;
  // Engine time over SQLite time: 30 ms against 20 ms gives 1.5, so a value above 1 means the
  // engine was slower. The other two ratios read the same way.
  state.counters["recount_ratio"] = engine.Recount / sqlite.Recount;
  state.counters["engine_mark_sent_ms"] = engine.MarkSent * 1000;
  state.counters["sqlite_mark_sent_ms"] = sqlite.MarkSent * 1000;
  state.counters["mark_sent_ratio"] = engine.MarkSent / sqlite.MarkSent;
  state.counters["engine_walk_ms"] = engine.Walk * 1000;
  state.counters["sqlite_walk_ms"] = sqlite.Walk * 1000;
  state.counters["walk_ratio"] = engine.Walk / sqlite.Walk;
}

}  // namespace

BENCHMARK(BM_RecipientStatusBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
