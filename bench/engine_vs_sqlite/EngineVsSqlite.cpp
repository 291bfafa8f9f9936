// Runs the member workload on the table engine and on SQLite in one process,
// on the same disk, and prints each workload's time for both with the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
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

const char* const kWorkloads[] = {"Insert", "Lookup", "JoinCount", "RangeScan", "Update", "OpenCold"};

void Expect(bool holds, const std::string& what) {
  if (!holds) throw std::runtime_error("wrong result: " + what);
}

// Both engines' databases with members and memberships, made once for the
// workloads that read or change them.
template <class TEngine>
std::unique_ptr<TEngine>& LoadedSlot() {
  static std::unique_ptr<TEngine> engine;
  return engine;
}

template <class TEngine>
TEngine& Loaded(const char* name) {
  std::unique_ptr<TEngine>& engine = LoadedSlot<TEngine>();
  if (!engine) {
    engine = std::make_unique<TEngine>(FreshFolder(name));
    engine->InsertMembers();
    engine->InsertMemberships();
  }
  return *engine;
}

template <class TEngine>
void RegisterWorkloads(const char* side) {
  const std::string suffix = std::string("/") + side;
  benchmark::RegisterBenchmark(("Insert" + suffix).c_str(), [side](benchmark::State& state) {
    for (auto _ : state) {
      state.PauseTiming();
      {
        auto engine = std::make_unique<TEngine>(FreshFolder(std::string("insert-") + side));
        state.ResumeTiming();
        engine->InsertMembers();
        state.PauseTiming();
      }
      state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
  })->Iterations(3)->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(("Lookup" + suffix).c_str(), [side](benchmark::State& state) {
    TEngine& engine = Loaded<TEngine>(side);
    const std::vector<int> ids = LookupIds();
    for (auto _ : state) Expect(engine.LookupByEmail(ids) == kLookups, "lookup");
    state.SetItemsProcessed(state.iterations() * kLookups);
  })->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(("JoinCount" + suffix).c_str(), [side](benchmark::State& state) {
    TEngine& engine = Loaded<TEngine>(side);
    const int expected = ExpectedGroupCount();
    for (auto _ : state) Expect(engine.CountGroupMembers() == expected, "join count");
  })->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(("RangeScan" + suffix).c_str(), [side](benchmark::State& state) {
    TEngine& engine = Loaded<TEngine>(side);
    const std::int64_t expected = ExpectedRangeLength();
    for (auto _ : state) Expect(engine.ScanJoinedRange() == expected, "range scan");
    state.SetItemsProcessed(state.iterations() * (kRangeLast - kRangeFirst + 1));
  })->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(("Update" + suffix).c_str(), [side](benchmark::State& state) {
    TEngine& engine = Loaded<TEngine>(side);
    for (auto _ : state) Expect(engine.UpdateTenthOfRows() == kUpdateLastId, "update");
    state.SetItemsProcessed(state.iterations() * kUpdateLastId);
  })->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(("OpenCold" + suffix).c_str(), [side](benchmark::State& state) {
    TEngine& engine = Loaded<TEngine>(side);
    for (auto _ : state) {
      state.PauseTiming();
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

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterWorkloads<TEngineMembers>("engine");
  RegisterWorkloads<TSqliteMembers>("sqlite");
  int status = 0;
  {
    TRatioReporter reporter;
    try {
      benchmark::RunSpecifiedBenchmarks(&reporter);
      reporter.PrintRatios();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "engine_vs_sqlite: %s\n", e.what());
      status = 1;
    }
  }
  LoadedSlot<TEngineMembers>().reset();
  LoadedSlot<TSqliteMembers>().reset();
  RemoveBenchFolder();
  benchmark::Shutdown();
  return status;
}
