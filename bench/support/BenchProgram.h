#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "foundation/UserMessages.h"

// A new folder for one run of a comparison program: under QVT_BENCH_DIR,
// else /tmp, named from Prefix.
inline std::filesystem::path MakeBenchFolder(const std::string& Prefix) {
  const char* base = std::getenv("QVT_BENCH_DIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/" + Prefix + "_XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// Seconds of processor time this process has used.
inline double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Seconds of processor time the waited-for children used.
inline double ChildrenSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall and processor time of one piece of work.
struct TBenchTimes {
  double Wall = 0, Cpu = 0;
};
// Work timed with this process's processor time (Children false) or with
// that of the child processes it waits for (Children true).
template <typename F>
TBenchTimes TimeBenchWork(bool Children, F&& Work) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu = Children ? ChildrenSeconds() : ProcessSeconds();
  Work();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          (Children ? ChildrenSeconds() : ProcessSeconds()) - cpu};
}

// The main of a comparison program: the Qt core application the engine's
// components need, then the registered benchmarks.
inline int RunQtBenchmarks(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Nobody answers a question during a run: each is printed and answered No.
inline void AnswerEveryQuestionNo() {
  SetUserMessageHook([](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    std::cerr << text.toStdString() << "\n";
    return TMessageAnswer::No;
  });
}
