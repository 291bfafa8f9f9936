// The history import of the log views over a CSV file of 100,000 lines
// (--lines=N for another count), then the deletion of 20,000 of the
// imported rows (every fifth) as the log views delete a selection; beside
// them the sqlite3 shell imports the same file with ".import" and SQLite
// deletes the same rows in one transaction. Prints both times and the ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QFile>
#include <QList>
#include <QProcess>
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
#include "dialogs/LogEntryOperations.h"
#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryImport.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Set in main before the benchmark runs, then left alone.
int gLines = 100000;
// Both sides delete by this step, so they lose the same rows: 20,000 of 100,000.
constexpr int kDeleteEvery = 5;

// Nobody watches the import: no progress, no questions, no boxes.
class TQuietImportHost final : public THistoryImportHost {
public:
  bool Progress(const QString&, const QString&, int, int) override { return true; }
  void HideProgress() override {}
  TImportAnswer AskContinue(const QString&) override { return TImportAnswer::YesToAll; }
  void ShowInformation(const QString&) override {}
  // Warnings and errors still reach stderr, where they don't mix with the results on stdout.
  void ShowWarning(const QString& Text) override { std::fprintf(stderr, "%s\n", Text.toUtf8().constData()); }
  void ShowError(const QString& Text) override { std::fprintf(stderr, "%s\n", Text.toUtf8().constData()); }
};

// Line r: a date, an address and a free text, the same for both sides.
std::string WriteCsv(const std::filesystem::path& Folder) {
  // Throws on any failed write, so neither side is timed on a partial file.
  const std::filesystem::path file = Folder / "history.csv";
  QFile out(QString::fromStdString(file.string()));
  if (!out.open(QIODevice::WriteOnly)) throw std::runtime_error("the CSV file cannot be written");
  // Counting from 1 makes line r the row with rowid r in SQLite's empty table, which the deletion
  // in RunSqlite relies on.
  for (int r = 1; r <= gLines; ++r) {
    const QDate day = QDate(2024, 1, 1).addDays(r % 700);
    const QString line = DateTimeToText(QDateTimeToDateTime(day.startOfDay())) +
                         QStringLiteral(",member%1@mail.test,Called about order %1\n").arg(r);
    const QByteArray bytes = line.toUtf8();
    if (out.write(bytes) != bytes.size()) throw std::runtime_error("the CSV file cannot be written");
  }
  // Checked here because close() returns nothing that would tell of a failure.
  if (!out.flush()) throw std::runtime_error("the CSV file cannot be written");
  out.close();
  return file.string();
}

double Seconds(const std::chrono::steady_clock::time_point& Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

struct TTimes {
  // Times are in seconds and turned into milliseconds for the output.
  double Import = 0, Delete = 0;
  // Rows counts the imported rows, without those the table held before.
  int Rows = 0, Deleted = 0;
};

TTimes RunEngine(const std::filesystem::path& Folder, const std::string& Csv) {
  TTimes t;
  std::unique_ptr<TdmML> dm = OpenBenchMemberDatabase(Folder / "engine");
  // A reference into the database object, valid until dm.reset() below.
  TLORNEXTable& history = *dm->tblHistory;
  int before = 0;
  QList<int> existing;
  // Remembers the keys of rows that are there before the import, so that they're neither counted
  // as imported nor picked for deletion.
  for (history.First(); !history.Eof(); history.Next()) existing << history.FieldByName("Index")->AsInteger();
  before = int(existing.size());
  TQuietImportHost host;
  TLogOperationsHost operationsHost;
  // Stands in for the file dialog and hands over the CSV path. Csv is captured by reference and
  // outlives the host.
  operationsHost.AskOpenFileName = [&Csv](const QString&, const QString&) { return QString::fromStdString(Csv); };
  // The format question is answered No: straight to the file.
  SetUserMessageHook([](TMessageKind, const QString&, TMessageButtons, QWidget*) { return TMessageAnswer::No; });
  auto start = std::chrono::steady_clock::now();
  // The import runs on a temporary object, and the clock stops once it has returned.
  TLogEntryOperations(*dm, operationsHost).ImportHistory(host);
  t.Import = Seconds(start);
  t.Rows = history.RecordCount() - before;
  // Every fifth imported row, as a selection of the history grid.
  QList<int> keys;
  int ordinal = 0;
  // Picks the keys outside both timings. ordinal moves on for imported rows alone, so the 5th,
  // 10th, 15th and so on are taken wherever older rows lie between them.
  for (history.First(); !history.Eof(); history.Next()) {
    const int key = history.FieldByName("Index")->AsInteger();
    if (existing.contains(key)) continue;
    if (++ordinal % kDeleteEvery == 0) keys << key;
  }
  // Replaces the No that served the import: questions during the deletion get Yes.
  SetUserMessageHook([](TMessageKind, const QString&, TMessageButtons, QWidget*) { return TMessageAnswer::Yes; });
  TLogEntryOperations operations(*dm, operationsHost);
  start = std::chrono::steady_clock::now();
  t.Deleted = operations.DeleteSelectedEntries(TLogTable::History, keys);
  t.Delete = Seconds(start);
  // Takes the hook out again, so the answers don't outlast this function.
  SetUserMessageHook({});
  // Rows was taken before the deletion, so the table must now be smaller by exactly the reported
  // number. In a table that began empty, 100,000 less 20,000 leaves 80,000.
  if (history.RecordCount() != before + t.Rows - t.Deleted) throw std::runtime_error("the engine kept other rows");
  // The database object goes before the engine it works on is shut down.
  dm.reset();
  ShutdownEngine();
  return t;
}

TTimes RunSqlite(const std::filesystem::path& Folder, const std::string& Csv) {
  TTimes t;
  const std::string file = (Folder / "history.sqlite").string();
  {
    // The inner block closes this connection before the shell opens the same file. The table has
    // to exist by then: without it .import would take the first line as column names and come out
    // one row short.
    TSqliteSession sql(file);
    sql.Exec("CREATE TABLE history (date TEXT, email TEXT, history TEXT)");
  }
  auto start = std::chrono::steady_clock::now();
  QProcess shell;
  // The shell runs the arguments after the file name in order, so CSV mode is set before the
  // import. Starting the process is part of the measured time.
  shell.start(QStringLiteral("sqlite3"), {QString::fromStdString(file), QStringLiteral(".mode csv"),
                                          QStringLiteral(".import '%1' history").arg(QString::fromStdString(Csv))});
  // waitForFinished also returns false when the shell can't be started. -1 waits without a limit.
  if (!shell.waitForFinished(-1) || shell.exitCode() != 0) throw std::runtime_error("the sqlite3 shell failed");
  t.Import = Seconds(start);
  TSqliteSession sql(file);
  sql.Query("SELECT COUNT(*) FROM history", [&](sqlite3_stmt* s) { t.Rows = sqlite3_column_int(s, 0); });
  start = std::chrono::steady_clock::now();
  sql.Exec("BEGIN");
  sqlite3_stmt* del = sql.Prepare("DELETE FROM history WHERE rowid = ?");
  // Rowids in the new table run from 1 in the order of the file, so 5, 10, 15 and so on are the
  // lines whose rows the engine deletes.
  for (int r = kDeleteEvery; r <= t.Rows; r += kDeleteEvery) {
    sqlite3_bind_int(del, 1, r);
    sql.Step(del);
    sqlite3_reset(del);
    // Counts the DELETEs that were run, not the changes SQLite reports.
    ++t.Deleted;
  }
  sqlite3_finalize(del);
  // The commit belongs to the timed work, since the changes are made lasting here.
  sql.Exec("COMMIT");
  t.Delete = Seconds(start);
  return t;
}

void BM_LogEntriesBesideSqlite(benchmark::State& state) {
  TTimes engine, sqlite;
  for (auto _ : state) {
    // Each iteration gets a folder of its own, so no database from an earlier one is met.
    const std::filesystem::path folder = MakeBenchFolder("qvt_log_entries");
    std::filesystem::create_directories(folder / "engine");
    const std::string csv = WriteCsv(folder);
    engine = RunEngine(folder, csv);
    sqlite = RunSqlite(folder, csv);
    // With an error code, remove_all reports a failure instead of throwing, so a leftover folder
    // doesn't spoil the results.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // The ratios mean something only if both sides handled the same number of rows. SkipWithError
  // marks the run as failed but doesn't leave the function, so the figures below are printed all
  // the same.
  if (engine.Rows != sqlite.Rows || engine.Deleted != sqlite.Deleted) {
    std::fprintf(stderr, "engine %d rows, %d deleted; SQLite %d rows, %d deleted\n", engine.Rows, engine.Deleted,
                 sqlite.Rows, sqlite.Deleted);
    state.SkipWithError("the counts differ");
  }
  state.counters["import_engine_ms"] = engine.Import * 1000;
  state.counters["import_sqlite_ms"] = sqlite.Import * 1000;
  // Above 1 the engine took longer than SQLite.
  state.counters["import_ratio"] = engine.Import / sqlite.Import;
  state.counters["delete_engine_ms"] = engine.Delete * 1000;
  state.counters["delete_sqlite_ms"] = sqlite.Delete * 1000;
  state.counters["delete_ratio"] = engine.Delete / sqlite.Delete;
  std::printf("import %d lines   engine %9.1f ms  SQLite .import %9.1f ms  ratio %6.2f\n", engine.Rows,
              engine.Import * 1000, sqlite.Import * 1000, engine.Import / sqlite.Import);
  std::printf("delete %d rows    engine %9.1f ms  SQLite DELETE  %9.1f ms  ratio %6.2f\n", engine.Deleted,
              engine.Delete * 1000, sqlite.Delete * 1000, engine.Delete / sqlite.Delete);
}

}  // namespace

BENCHMARK(BM_LogEntriesBesideSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  // "--lines=" is 8 characters, so "--lines=2500" leaves "2500" for atoi. Text that isn't a number
  // gives 0, which max raises to 1. The count has to be set before RunQtBenchmarks starts the
  // work.
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--lines=", 8) == 0) gLines = std::max(1, std::atoi(argv[i] + 8));
  return RunQtBenchmarks(argc, argv);
}
