// Runs the member workload on the table engine and on SQLite in one process,
// on the same disk, and prints each workload's time for both with the ratio,
// and each side's peak memory while it inserts every member in one
// transaction. --members=N sets the member count (100,000),
// --engine_default_caches runs the engine with its own cache sizes,
// --exclusive opens the engine's tables for exclusive use (the inserts and
// the update without transactions, each ending with its table closed), and
// --no_memory leaves out the memory runs (for profiling one workload);
// --keep_tables=DIR keeps the loaded members and memberships in DIR and
// opens them there in later runs instead of loading them again.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/engine_vs_sqlite/EngineMembers.h"
#include "bench/engine_vs_sqlite/MemberWorkload.h"
#include "bench/engine_vs_sqlite/SqliteMembers.h"

using namespace memberbench;

namespace {

bool gMeasureMemory = true;

// PrintRatios joins these names with /engine and /sqlite to find the times, so they must match the
// names in RegisterWorkloads. A workload missing here still runs but gets no ratio line.
const char* const kWorkloads[] = {"Insert",     "CsvImport", "Lookup", "JoinCount", "RangeScan",
                                  "GridScreen", "Update",    "OpenCold"};

// A wrong result ends the whole run: the exception reaches main, which prints it and returns 1, so
// no ratio is shown for work done wrongly.
void Expect(bool holds, const std::string& what) {
  if (!holds) throw std::runtime_error("wrong result: " + what);
}

// Both engines' databases with members and memberships, made once for the
// workloads that read or change them.
template <class TEngine>
std::unique_ptr<TEngine>& LoadedSlot() {
  // One slot for each engine type. It is handed out by reference so that main can empty it before
  // the bench folder is removed, instead of leaving that to the end of the program.
  static std::unique_ptr<TEngine> engine;
  return engine;
}

template <class TEngine>
TEngine& Loaded(const char* name) {
  std::unique_ptr<TEngine>& engine = LoadedSlot<TEngine>();
  // Only the first workload of a side that needs the tables pays for loading them, and later ones
  // get the same object with the changes made so far.
  if (!engine) {
    const std::filesystem::path kept = KeptTablesFolder(name);
    if (!kept.empty() && HoldsLoadedTables(kept)) {
      engine = std::make_unique<TEngine>(kept);
      engine->OpenLoaded();
      return *engine;
    }
    if (!kept.empty()) {
      // A kept folder without the mark may hold a load that was broken off, so it is emptied and
      // filled from the start.
      std::filesystem::remove_all(kept);
      std::filesystem::create_directories(kept);
    }
    engine = std::make_unique<TEngine>(kept.empty() ? FreshFolder(name) : kept);
    engine->InsertMembers();
    engine->InsertMemberships();
    // The mark comes last, after both inserts, so that a load that fails halfway is not taken for
    // a complete one in the next run.
    if (!kept.empty()) MarkLoaded(kept);
  }
  return *engine;
}

// The members as a text file, written once.
std::filesystem::path CsvFile() {
  static std::filesystem::path file;
  if (file.empty()) {
    file = FreshFolder("csv") / "members.csv";
    WriteMembersCsv(file);
  }
  return file;
}

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  // The first two numbers in statm are the total and the resident size in pages; size is read only
  // to get past it. With pages of 4,096 bytes, 25,600 resident pages are 100 MiB.
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct TPeakMemory {
  double StartMiB = 0;
  double PeakMiB = 0;
};

// Inserts every member in one transaction in a child process and answers
// the child's resident memory at its start and at its peak.
template <class TEngine>
TPeakMemory PeakMemoryOfInsert(const char* side) {
  const std::filesystem::path folder = FreshFolder(std::string("memory-") + side);
  // The child inherits a copy of unwritten output and flushes it before it ends, so text left in
  // the buffers here would appear twice.
  std::fflush(nullptr);
  TPeakMemory peak;
  // Taken in the parent just before the fork, as the size the child starts with.
  peak.StartMiB = ResidentMiB();
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int status = 0;
    try {
      // The engine lives inside the try block, so it is closed before the child ends and an error
      // while opening it is reported too.
      TEngine engine(folder);
      engine.InsertMembers();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "engine_vs_sqlite: %s: %s\n", side, e.what());
      status = 1;
    }
    // _exit runs no static destructors or exit handlers, which belong to the parent, and flushes
    // no streams, so the output is flushed by hand first.
    std::fflush(nullptr);
    ::_exit(status);
  }
  // wait4 reports the usage of this one child, so the second side's peak is not mixed with the
  // first's. ru_maxrss is in KiB on Linux, and dividing by 1,024 gives MiB.
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(std::string("the insert of the memory run failed on ") + side);
  peak.PeakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::filesystem::remove_all(folder);
  return peak;
}

// The lambdas keep the side pointer and run long after this function has returned, so side must be
// a string that lasts, such as the literals main passes.
template <class TEngine>
void RegisterWorkloads(const char* side) {
  const std::string suffix = std::string("/") + side;
  benchmark::RegisterBenchmark(("Insert" + suffix).c_str(), [side](benchmark::State& state) {
    for (auto _ : state) {
      // Making the folder and opening the database are not timed. The inner block ends while the
      // clock is stopped, so closing the engine is left out as well, and the clock runs again
      // before the loop takes its next step.
      state.PauseTiming();
      {
        auto engine = std::make_unique<TEngine>(FreshFolder(std::string("insert-") + side));
        state.ResumeTiming();
        engine->InsertMembers();
        state.PauseTiming();
      }
      state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Members());
  })->Iterations(3)->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(("CsvImport" + suffix).c_str(), [side](benchmark::State& state) {
    // Fetched before the loop, so writing the text file is never part of an import's time.
    const std::filesystem::path csv = CsvFile();
    for (auto _ : state) {
      state.PauseTiming();
      {
        auto engine = std::make_unique<TEngine>(FreshFolder(std::string("import-") + side));
        state.ResumeTiming();
        Expect(engine->ImportMembersCsv(csv) == Members(), "CSV import");
        state.PauseTiming();
      }
      state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Members());
  })->Iterations(3)->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(("Lookup" + suffix).c_str(), [side](benchmark::State& state) {
    // Loading happens here, ahead of the timed loop, even when this is the first workload to need
    // the tables.
    TEngine& engine = Loaded<TEngine>(side);
    const std::vector<int> ids = LookupIds();
    for (auto _ : state) Expect(engine.LookupByEmail(ids) == kLookups, "lookup");
    state.SetItemsProcessed(state.iterations() * kLookups);
  })->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(("JoinCount" + suffix).c_str(), [side](benchmark::State& state) {
    TEngine& engine = Loaded<TEngine>(side);
    // Worked out once before the loop, so that only the engine's own count is timed.
    const int expected = ExpectedGroupCount();
    for (auto _ : state) Expect(engine.CountGroupMembers() == expected, "join count");
  })->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(("RangeScan" + suffix).c_str(), [side](benchmark::State& state) {
    TEngine& engine = Loaded<TEngine>(side);
    const std::int64_t expected = ExpectedRangeLength();
    for (auto _ : state) Expect(engine.ScanJoinedRange() == expected, "range scan");
    // Both ends belong to the range, hence the + 1: a range from 5 to 9 has 5 values.
    state.SetItemsProcessed(state.iterations() * (kRangeLast - kRangeFirst + 1));
  })->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(("GridScreen" + suffix).c_str(), [side](benchmark::State& state) {
    TEngine& engine = Loaded<TEngine>(side);
    for (auto _ : state) Expect(engine.ReadGridScreen(kGridScreenRows) > 0, "grid screen");
    state.SetItemsProcessed(state.iterations() * kGridScreenRows);
  })->Unit(benchmark::kMicrosecond);

  benchmark::RegisterBenchmark(("Update" + suffix).c_str(), [side](benchmark::State& state) {
    TEngine& engine = Loaded<TEngine>(side);
    // Each pass adds 1 to the same rows, so Bounces keeps growing, in kept tables also from run to
    // run. The check uses only the number of rows changed, which stays the same.
    for (auto _ : state) Expect(engine.UpdateTenthOfRows() == UpdateLastId(), "update");
    state.SetItemsProcessed(state.iterations() * UpdateLastId());
  })->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(("OpenCold" + suffix).c_str(), [side](benchmark::State& state) {
    TEngine& engine = Loaded<TEngine>(side);
    for (auto _ : state) {
      state.PauseTiming();
      // Closing is not timed, so each pass measures only the opening and the first read. The
      // expected 1 is the ID of the first member.
      engine.Close();
      state.ResumeTiming();
      Expect(engine.OpenCold() == 1, "open");
    }
  })->Unit(benchmark::kMicrosecond);
}

// The console output, plus each run's real time per iteration in
// milliseconds kept by name for the ratio table.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Summary rows and failed runs are left out of the table. Times arrive in each benchmark's own
    // unit and are brought to milliseconds: 2,500 microseconds become 2,500 * 1,000 / 1,000,000 =
    // 2.5. function_name is used because the full name would also carry parts such as the
    // iteration count. If a workload is repeated, its last run stays.
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        fMilliseconds[run.run_name.function_name] =
            run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
            benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\n%-10s %14s %14s %10s\n", "workload", "engine ms", "sqlite ms", "ratio");
    for (const char* workload : kWorkloads) {
      const auto engine = fMilliseconds.find(std::string(workload) + "/engine");
      const auto sqlite = fMilliseconds.find(std::string(workload) + "/sqlite");
      // A workload that was filtered out or failed on one side has no pair to compare, so its line
      // is dropped.
      if (engine == fMilliseconds.end() || sqlite == fMilliseconds.end()) continue;
      std::printf("%-10s %14.3f %14.3f %9.2fx\n", workload, engine->second, sqlite->second,
                  sqlite->second > 0 ? engine->second / sqlite->second : 0.0);
    }
    std::printf("ratio: engine time / SQLite time (above 1: the engine is slower)\n");
  }

private:
  std::map<std::string, double> fMilliseconds;
};

}  // namespace

// Takes this program's own options out of the arguments.
bool TakeOptions(int& argc, char** argv) {
  // Moves the arguments that are not ours to the front of argv. Since kept never exceeds i, no
  // unread argument is overwritten. The program name stays at 0, so a command line with
  // --exclusive and one benchmark option ends with argc 2.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strncmp(arg, "--members=", 10) == 0) {
      const long count = std::strtol(arg + 10, nullptr, 10);
      // Text that is not a number reads as 0 and is refused by the lower limit.
      if (count < 50000 || count > 10000000) {
        std::fprintf(stderr, "engine_vs_sqlite: --members takes 50000 to 10000000\n");
        return false;
      }
      SetMembers(static_cast<int>(count));
    } else if (std::strcmp(arg, "--engine_default_caches") == 0) {
      SetEngineDefaultCaches(true);
    } else if (std::strcmp(arg, "--exclusive") == 0) {
      SetEngineExclusive(true);
    } else if (std::strncmp(arg, "--keep_tables=", 14) == 0 && arg[14] != '\0') {
      // With nothing after the equals sign the option is not taken here; it stays in argv and is
      // then reported as unrecognized.
      SetKeptTablesRoot(arg + 14);
    } else if (std::strcmp(arg, "--no_memory") == 0) {
      gMeasureMemory = false;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return true;
}

int main(int argc, char** argv) {
  // Has to run before the benchmark library sees the arguments, because
  // ReportUnrecognizedArguments would refuse this program's own options.
  if (!TakeOptions(argc, argv)) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterWorkloads<TEngineMembers>("engine");
  RegisterWorkloads<TSqliteMembers>("sqlite");
  int status = 0;
  {
    TRatioReporter reporter;
    try {
      std::printf("%d members, engine caches: %s%s\n", Members(),
                  EngineDefaultCaches() ? "the engine's defaults" : "2,000 KiB per table file as SQLite's page cache",
                  EngineExclusive() ? ", tables for exclusive use" : "");
      // First, while the process is small.
      TPeakMemory engineMemory, sqliteMemory;
      if (gMeasureMemory) {
        engineMemory = PeakMemoryOfInsert<TEngineMembers>("engine");
        sqliteMemory = PeakMemoryOfInsert<TSqliteMembers>("sqlite");
      }
      // Runs all registered workloads while the reporter gathers their times, so the ratios can be
      // printed only afterwards.
      benchmark::RunSpecifiedBenchmarks(&reporter);
      reporter.PrintRatios();
      if (gMeasureMemory)
        std::printf("\npeak memory inserting %d members in one transaction (process at start %.1f MiB):\n"
                    "engine %.1f MiB, sqlite %.1f MiB\n",
                    Members(), engineMemory.StartMiB, engineMemory.PeakMiB, sqliteMemory.PeakMiB);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "engine_vs_sqlite: %s\n", e.what());
      status = 1;
    }
  }
  // Reached after a failure too. Both engines close their files before the bench folder is
  // deleted.
  LoadedSlot<TEngineMembers>().reset();
  LoadedSlot<TSqliteMembers>().reset();
  RemoveBenchFolder();
  benchmark::Shutdown();
  return status;
}
