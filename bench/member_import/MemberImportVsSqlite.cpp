// Imports 100,000 members (address, names, group, city, country, phone)
// from one CSV file with ImportMultiColumnFile into a new member database,
// and the same file with the sqlite3 program's .import into a table of the
// same columns with a unique index on the address, in the same folder.
// Prints both rates and their ratio, the import's rate over its first and
// its last 10,000 rows, and its peak memory for a 10,000-row and for the
// 100,000-row file (each import runs in a child process of its own, so the
// peaks are apart).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/support/BenchMemberDatabase.h"
#include "bench/support/BenchProgram.h"
#include "foundation/UserMessages.h"
#include "importexport/ImportContext.h"
#include "importexport/MultiColumnImport.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kRows = 100000;
constexpr int kSmallRows = 10000;
constexpr int kWindow = 10000;
const QStringList kMapping{"0", "4", "5", "1", "8", "11", "12"};

using TClock = std::chrono::steady_clock;

void WriteCsv(const std::filesystem::path& File, int Rows) {
  std::ofstream out(File, std::ios::binary | std::ios::trunc);
  out << "Email,First Name,Last Name,Group,City,Country,Phone\r\n";
  for (int n = 1; n <= Rows; ++n)
    out << "member" << n << "@example.com,First" << n << ",Last" << n << ",Readers,City" << (n % 97) << ",DE,+49 30 "
        << n << "\r\n";
  if (!out) std::abort();
}

// The column import of File into a new database in Folder; fills the rate
// over the first and the last window of rows. The members imported.
int ImportOnEngine(const std::filesystem::path& Folder, const std::filesystem::path& File, int Rows,
                   double* FirstRate, double* LastRate) {
  std::unique_ptr<TdmML> dm = OpenBenchMemberDatabase(Folder);
  dm->DatabaseOpen = true;
  CreateGroup(*dm, false, QStringLiteral("Readers"), TGroupProperties{});
  TClock::time_point start = TClock::now(), firstEnd{}, lastStart{};
  MainWindowServices().ShowProgress = [&](const QString&, const QString&, int Position, int, bool, bool) {
    if (Position == kWindow) firstEnd = TClock::now();
    if (Position == Rows - kWindow) lastStart = TClock::now();
    return true;
  };
  TImportContext context{*dm, {}, {}};
  TMultiColumnImport import;
  import.FileName = QString::fromStdString(File.string());
  import.Mapping = kMapping;
  import.SummaryMode = 0;
  ImportMultiColumnFile(context, import);
  const TClock::time_point end = TClock::now();
  if (FirstRate) *FirstRate = kWindow / std::chrono::duration<double>(firstEnd - start).count();
  if (LastRate) *LastRate = kWindow / std::chrono::duration<double>(end - lastStart).count();
  const int members = dm->tblMain->RecordCount();
  MainWindowServices() = {};
  dm.reset();
  ShutdownEngine();
  return members;
}

// The peak resident memory (KiB) of a child process that imports File.
long PeakOfImport(const std::filesystem::path& Folder, const std::filesystem::path& File, int Rows) {
  const pid_t child = fork();
  if (child == 0) {
    const int members = ImportOnEngine(Folder, File, Rows, nullptr, nullptr);
    _exit(members == Rows ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// sqlite3's .import into a table with the same columns; the rows it holds.
int ImportOnSqlite(const std::filesystem::path& Folder, const std::filesystem::path& File) {
  const QString db = QString::fromStdString((Folder / "import.sqlite").string());
  QProcess p;
  p.start(QStringLiteral("sqlite3"),
          {QStringLiteral("-batch"), db,
           QStringLiteral("CREATE TABLE members (email TEXT, firstname TEXT, lastname TEXT, grp TEXT, city TEXT, "
                          "country TEXT, phone TEXT)"),
           QStringLiteral("CREATE UNIQUE INDEX members_email ON members (email)"), QStringLiteral(".mode csv"),
           QStringLiteral(".import --skip 1 %1 members").arg(QString::fromStdString(File.string())),
           QStringLiteral("SELECT COUNT(*) FROM members")});
  if (!p.waitForFinished(600000) || p.exitCode() != 0) {
    std::cerr << p.readAllStandardError().toStdString();
    return -1;
  }
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt();
}

void BM_MemberImportBesideSqliteImport(benchmark::State& state) {
  double engineSeconds = 0, sqliteSeconds = 0, firstRate = 0, lastRate = 0;
  long smallPeak = 0, largePeak = 0;
  int engineRows = 0, sqliteRows = 0;
  for (auto _ : state) {
    const std::filesystem::path folder = MakeBenchFolder("qvt_member_import");
    const std::filesystem::path small = folder / "small.csv", large = folder / "members.csv";
    WriteCsv(small, kSmallRows);
    WriteCsv(large, kRows);
    std::filesystem::create_directories(folder / "engine");
    std::filesystem::create_directories(folder / "small");
    std::filesystem::create_directories(folder / "large");
    const auto start = TClock::now();
    engineRows = ImportOnEngine(folder / "engine", large, kRows, &firstRate, &lastRate);
    const auto middle = TClock::now();
    sqliteRows = ImportOnSqlite(folder, large);
    const auto end = TClock::now();
    engineSeconds += std::chrono::duration<double>(middle - start).count();
    sqliteSeconds += std::chrono::duration<double>(end - middle).count();
    smallPeak = PeakOfImport(folder / "small", small, kSmallRows);
    largePeak = PeakOfImport(folder / "large", large, kRows);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  if (engineRows != kRows || sqliteRows != kRows) state.SkipWithError("a member is missing");
  if (smallPeak < 0 || largePeak < 0) state.SkipWithError("a measured import failed");
  const double rows = double(kRows) * double(state.iterations());
  state.counters["import_per_s"] = rows / engineSeconds;
  state.counters["sqlite_import_per_s"] = rows / sqliteSeconds;
  state.counters["sqlite_to_import_ratio"] = engineSeconds / sqliteSeconds;
  state.counters["first_10k_per_s"] = firstRate;
  state.counters["last_10k_per_s"] = lastRate;
  state.counters["peak_kib_10k"] = double(smallPeak);
  state.counters["peak_kib_100k"] = double(largePeak);
}

}  // namespace

BENCHMARK(BM_MemberImportBesideSqliteImport)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  SetUserMessageHook([](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    std::cerr << text.toStdString() << "\n";
    return TMessageAnswer::No;
  });
  return RunQtBenchmarks(argc, argv);
}
