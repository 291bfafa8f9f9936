// Imports 100,000 members (address, names, group, city, country, phone)
// from one CSV file with ImportMultiColumnFile into a new member database,
// and the same file with the sqlite3 program's .import into a table of the
// same columns with a unique index on the address, in the same folder.
// Prints both rates and their ratio, the import's rate over its first and
// its last 10,000 rows, and its peak memory for a 10,000-row and for the
// 100,000-row file (each import runs in a child process of its own, so the
// peaks are apart). The rates are given in wall time and in processor time
// (the *_cpu_* counters), which a loaded machine disturbs less.
// "--import-only=N" imports one N-row file and prints its processor time,
// for a profiler.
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

// The rates of one import over its first and its last window of rows.
struct TWindowRates {
  double First = 0, Last = 0;        // rows per second of wall time
  double FirstCpu = 0, LastCpu = 0;  // rows per second of processor time
};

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
                   TWindowRates* Rates) {
  std::unique_ptr<TdmML> dm = OpenBenchMemberDatabase(Folder);
  dm->DatabaseOpen = true;
  CreateGroup(*dm, false, QStringLiteral("Readers"), TGroupProperties{});
  TClock::time_point start = TClock::now(), firstEnd{}, lastStart{};
  const double cpuStart = ProcessSeconds();
  double cpuFirstEnd = 0, cpuLastStart = 0;
  MainWindowServices().ShowProgress = [&](const QString&, const QString&, int Position, int, bool, bool) {
    if (Position == kWindow) firstEnd = TClock::now(), cpuFirstEnd = ProcessSeconds();
    if (Position == Rows - kWindow) lastStart = TClock::now(), cpuLastStart = ProcessSeconds();
    return true;
  };
  TImportContext context{*dm, {}, {}};
  TMultiColumnImport import;
  import.FileName = QString::fromStdString(File.string());
  import.Mapping = kMapping;
  import.SummaryMode = 0;
  ImportMultiColumnFile(context, import);
  const TClock::time_point end = TClock::now();
  const double cpuEnd = ProcessSeconds();
  if (Rates) {
    Rates->First = kWindow / std::chrono::duration<double>(firstEnd - start).count();
    Rates->Last = kWindow / std::chrono::duration<double>(end - lastStart).count();
    Rates->FirstCpu = kWindow / (cpuFirstEnd - cpuStart);
    Rates->LastCpu = kWindow / (cpuEnd - cpuLastStart);
  }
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
    const int members = ImportOnEngine(Folder, File, Rows, nullptr);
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
  double engineSeconds = 0, sqliteSeconds = 0, engineCpu = 0, sqliteCpu = 0;
  TWindowRates rates;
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
    const double cpuStart = ProcessSeconds();
    engineRows = ImportOnEngine(folder / "engine", large, kRows, &rates);
    const auto middle = TClock::now();
    const double cpuMiddle = ProcessSeconds(), childrenBefore = ChildrenSeconds();
    sqliteRows = ImportOnSqlite(folder, large);
    const auto end = TClock::now();
    engineSeconds += std::chrono::duration<double>(middle - start).count();
    sqliteSeconds += std::chrono::duration<double>(end - middle).count();
    engineCpu += cpuMiddle - cpuStart;
    sqliteCpu += ChildrenSeconds() - childrenBefore;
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
  state.counters["import_cpu_per_s"] = rows / engineCpu;
  state.counters["sqlite_import_cpu_per_s"] = rows / sqliteCpu;
  state.counters["sqlite_to_import_cpu_ratio"] = engineCpu / sqliteCpu;
  state.counters["first_10k_per_s"] = rates.First;
  state.counters["last_10k_per_s"] = rates.Last;
  state.counters["first_10k_cpu_per_s"] = rates.FirstCpu;
  state.counters["last_10k_cpu_per_s"] = rates.LastCpu;
  state.counters["peak_kib_10k"] = double(smallPeak);
  state.counters["peak_kib_100k"] = double(largePeak);
}

}  // namespace

BENCHMARK(BM_MemberImportBesideSqliteImport)->Unit(benchmark::kMillisecond)->Iterations(1);

// One import of a Rows-row file, for a profiler; its processor time printed.
int ImportOnly(int Rows) {
  const std::filesystem::path folder = MakeBenchFolder("qvt_member_import");
  WriteCsv(folder / "members.csv", Rows);
  std::filesystem::create_directories(folder / "engine");
  const double start = ProcessSeconds();
  const int members = ImportOnEngine(folder / "engine", folder / "members.csv", Rows, nullptr);
  const double seconds = ProcessSeconds() - start;
  std::printf("%d rows imported, %.3f s processor time, %.0f rows/s\n", members, seconds, members / seconds);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return members == Rows ? 0 : 1;
}

int main(int argc, char** argv) {
  SetUserMessageHook([](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    std::cerr << text.toStdString() << "\n";
    return TMessageAnswer::No;
  });
  const std::string only = "--import-only=";
  if (argc == 2 && std::string(argv[1]).rfind(only, 0) == 0) {
    QCoreApplication app(argc, argv);
    return ImportOnly(std::stoi(std::string(argv[1]).substr(only.size())));
  }
  return RunQtBenchmarks(argc, argv);
}
