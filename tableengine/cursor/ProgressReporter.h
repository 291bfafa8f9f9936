#pragma once

#include <cstdint>
#include <functional>

// The progress rule of long operations: item i of n gives trunc(i / n x 100),
// reported when it reaches the last reported value plus the step, and 100 at
// the end when not yet reported.
class TProgressReporter {
public:
  TProgressReporter(std::uint16_t step, std::function<void(std::uint16_t)> report)
      : fStep(step), fReport(std::move(report)) {}

  void Item(std::int64_t i, std::int64_t n) {
    if (n <= 0) return;
    const auto percent = static_cast<std::uint16_t>(static_cast<double>(i) / static_cast<double>(n) * 100.0);
    if (percent >= static_cast<std::uint16_t>(fLast + fStep)) {
      fLast = percent;
      fReport(percent);
    }
  }
  void Finish() {
    if (fLast != 100) {
      fLast = 100;
      fReport(100);
    }
  }

private:
  std::uint16_t fStep;
  std::function<void(std::uint16_t)> fReport;
  std::uint16_t fLast = 0;
};
