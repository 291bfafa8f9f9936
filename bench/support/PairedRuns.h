#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// The times of a comparison program's runs: each run times the engine's
// work, then SQLite's, and keeps both counts.
struct TPairedRuns {
  double EngineSeconds = 0, SqliteSeconds = 0;
  int EngineCount = 0, SqliteCount = 0;

  // Engine() then Sqlite(), each answering its count.
  template <class TEngineWork, class TSqliteWork>
  void Run(TEngineWork Engine, TSqliteWork Sqlite) {
    using TClock = std::chrono::steady_clock;
    const auto start = TClock::now();
    EngineCount = Engine();
    const auto middle = TClock::now();
    SqliteCount = Sqlite();
    const auto end = TClock::now();
    EngineSeconds += std::chrono::duration<double>(middle - start).count();
    SqliteSeconds += std::chrono::duration<double>(end - middle).count();
  }
  // The counters CountName (the engine's count), engine_ms, sqlite_ms per run
  // and engine_to_sqlite_ratio; an error when the two counts differ.
  void Report(benchmark::State& State, const char* CountName) const {
    if (EngineCount != SqliteCount) State.SkipWithError("the two counts differ");
    const double runs = double(State.iterations());
    State.counters[CountName] = EngineCount;
    State.counters["engine_ms"] = EngineSeconds * 1000 / runs;
    State.counters["sqlite_ms"] = SqliteSeconds * 1000 / runs;
    State.counters["engine_to_sqlite_ratio"] = EngineSeconds / SqliteSeconds;
  }
};
