// Exports 100,000 members (address, first and last name, city, join date)
// with ExportDataToFile to CSV, beside the sqlite3 program writing the same
// rows from a table of the same columns as CSV; and to XLSX, beside
// openpyxl's write-only mode writing the same rows (read from that CSV) to a
// workbook. Prints the four times (wall and processor time; the processor
// time of sqlite3 and Python is that of the child) and the two ratios.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "foundation/DateRoutines.h"
#include "foundation/UserMessages.h"
#include "importexport/export/MemberExportRow.h"
#include "importexport/export/dmExportData.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kRows = 100000;

QString FirstName(int n) { return QStringLiteral("First%1").arg(n); }
// Contains quotes and a comma on purpose of the CSV rules: for n = 7 the name is Last "7", Jr. and
// has to be quoted, with its inner quotes doubled, to stay one field.
QString LastName(int n) { return QStringLiteral("Last \"%1\", Jr.").arg(n); }
// Runs from 2020-01-01 to 2024-02-08, the 1499th day after it, and then starts again.
QDate Joined(int n) { return QDate(2020, 1, 1).addDays(n % 1500); }

// Inserts all members in one transaction. City and date repeat with n % 97 and n % 1500, the same
// rules FillSqlite uses.
void FillMembers(TdmML& DM) {
  TLORNEXTable& m = *DM.tblMain;
  DM.StartTransaction();
  for (int n = 1; n <= kRows; ++n) {
    m.Append();
    m.FieldByName("Email")->SetAsString(QStringLiteral("member%1@example.com").arg(n));
    m.FieldByName("FirstName")->SetAsString(FirstName(n));
    m.FieldByName("LastName")->SetAsString(LastName(n));
    m.FieldByName("City")->SetAsString(QStringLiteral("City%1").arg(n % 97));
    SetDateTimeField(m, "RecordDate", EncodeDateTime(Joined(n)));
    m.Post();
  }
  DM.CommitTransaction();
}

// The same rows in an SQLite table, loaded by the sqlite3 program.
bool FillSqlite(const std::filesystem::path& Folder) {
  const std::filesystem::path csv = Folder / "load.csv";
  {
    std::ofstream out(csv, std::ios::binary | std::ios::trunc);
    for (int n = 1; n <= kRows; ++n) {
      // Doubles the inner quotes before the name is put between quotes, so n = 7 is written as
      // "Last ""7"", Jr.". The other fields contain no comma or quote and go out bare.
      QString last = LastName(n);
      last.replace(u'"', QLatin1String("\"\""));
      out << "member" << n << "@example.com," << FirstName(n).toStdString() << ",\"" << last.toStdString() << "\",City"
          << (n % 97) << "," << Joined(n).toString(Qt::ISODate).toStdString() << "\n";
    }
    // Catches a failed write before the import. The end of the block then flushes and closes the
    // file, so the child process reads all of it.
    if (!out) return false;
  }
  QProcess p;
  // Each argument is one command, run in order. The table has to exist before .import: the file
  // has no header line, and for a new table sqlite3 would take the first row as column names.
  p.start(QStringLiteral("sqlite3"),
          {QStringLiteral("-batch"), QString::fromStdString((Folder / "members.sqlite").string()),
           QStringLiteral("CREATE TABLE members (email TEXT, firstname TEXT, lastname TEXT, city TEXT, joined TEXT)"),
           QStringLiteral(".mode csv"),
           QStringLiteral(".import %1 members").arg(QString::fromStdString(csv.string()))});
  // Waits up to ten minutes. A program that cannot be started also ends up here as false.
  return p.waitForFinished(600000) && p.exitCode() == 0;
}

bool RunChild(const QString& Program, const QStringList& Arguments) {
  QProcess p;
  p.start(Program, Arguments);
  // Covers a failed start, a timeout and a non-zero exit code alike, and passes on what the child
  // wrote to its error output.
  if (!p.waitForFinished(600000) || p.exitCode() != 0) {
    std::cerr << p.readAllStandardError().toStdString();
    return false;
  }
  return true;
}

void BM_MemberExportBesideSqliteAndOpenpyxl(benchmark::State& state) {
  // Assigned and not summed in the loop, so they hold the times of the last iteration; the
  // registration asks for just one.
  TBenchTimes csvEngine, csvSqlite, xlsxEngine, xlsxOpenpyxl;
  for (auto _ : state) {
    const std::filesystem::path folder = MakeBenchFolder("qvt_member_export");
    std::filesystem::create_directories(folder / "engine");
    std::unique_ptr<TdmML> dm = OpenBenchMemberDatabase(folder / "engine");
    dm->DatabaseOpen = true;
    FillMembers(*dm);
    if (!FillSqlite(folder)) {
      state.SkipWithError("sqlite3 could not load the rows");
      return;
    }
    TExportDataParams params;
    // The same five columns in the same order as the SQLite table, so both programs write the same
    // data.
    params.Fields = {efEmail, efFirstName, efLastName, efCity, efJoinDate};
    bool ok = true;
    params.FileName = QString::fromStdString((folder / "engine.csv").string());
    // The export stands before && ok, so it runs even after an earlier failure, and that failure
    // is still kept in ok.
    csvEngine = TimeBenchWork(false, [&] { ok = ExportDataToFile(*dm, {}, params) && ok; });
    params.FileName = QString::fromStdString((folder / "engine.xlsx").string());
    // Only the file name differs from the CSV call, so its extension is what selects the workbook
    // format.
    xlsxEngine = TimeBenchWork(false, [&] { ok = ExportDataToFile(*dm, {}, params) && ok; });
    const QString sqliteCsv = QString::fromStdString((folder / "sqlite.csv").string());
    // The argument true has the processor time taken from the child process, since the work is
    // done there; the engine's exports pass false.
    csvSqlite = TimeBenchWork(true, [&] {
      ok = RunChild(QStringLiteral("sqlite3"),
                    {QStringLiteral("-batch"), QString::fromStdString((folder / "members.sqlite").string()),
                     QStringLiteral(".headers on"), QStringLiteral(".mode csv"),
                     QStringLiteral(".once %1").arg(sqliteCsv), QStringLiteral("SELECT * FROM members")}) &&
           ok;
    });
    // Must come after the sqlite3 export, whose CSV file it reads. Reading that file is therefore
    // part of the openpyxl time.
    xlsxOpenpyxl = TimeBenchWork(true, [&] {
      // With -c Python puts the arguments that follow the script into sys.argv from index 1: first
      // the CSV file, then the workbook. Opening with newline='' leaves line endings to the csv
      // module.
      ok = RunChild(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import csv, sys, openpyxl\n"
                                    "wb = openpyxl.Workbook(write_only=True)\n"
                                    "ws = wb.create_sheet('Export')\n"
                                    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                    "    for row in csv.reader(f):\n"
                                    "        ws.append(row)\n"
                                    "wb.save(sys.argv[2])\n"),
                     sqliteCsv, QString::fromStdString((folder / "openpyxl.xlsx").string())}) &&
           ok;
    });
    // Checked once after all four exports, so no ratio is reported from a failed one.
    if (!ok) {
      state.SkipWithError("an export failed");
      return;
    }
    // The order matters: first the database object, then the engine, and only then the folder with
    // the files they used.
    dm.reset();
    ShutdownEngine();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  state.counters["csv_engine_s"] = csvEngine.Wall;
  state.counters["csv_sqlite_s"] = csvSqlite.Wall;
  // Wall time of the engine divided by that of the other program, so a value below 1 means the
  // engine was faster.
  state.counters["csv_ratio"] = csvEngine.Wall / csvSqlite.Wall;
  state.counters["csv_engine_cpu_s"] = csvEngine.Cpu;
  state.counters["csv_sqlite_cpu_s"] = csvSqlite.Cpu;
  state.counters["xlsx_engine_s"] = xlsxEngine.Wall;
  state.counters["xlsx_openpyxl_s"] = xlsxOpenpyxl.Wall;
  state.counters["xlsx_ratio"] = xlsxEngine.Wall / xlsxOpenpyxl.Wall;
  state.counters["xlsx_engine_cpu_s"] = xlsxEngine.Cpu;
  state.counters["xlsx_openpyxl_cpu_s"] = xlsxOpenpyxl.Cpu;
}
BENCHMARK(BM_MemberExportBesideSqliteAndOpenpyxl)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  AnswerEveryQuestionNo();
  return RunQtBenchmarks(argc, argv);
}
