#!/usr/bin/env bash
# Builds the benchmarks optimised, without sanitizers, and runs them.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
qvt_install_packages "${QVT_TEST_PACKAGES[@]}"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVT_TESTS=OFF
cmake --build build-bench --parallel "$(nproc)" --target qvt_bench
./build-bench/bench/qvt_bench "$@"
# Without arguments also the engine beside SQLite at both member counts.
if [ "$#" -eq 0 ]; then
  for members in 100000 1000000; do
    ./build-bench/bench/engine_vs_sqlite/engine_vs_sqlite --members="$members"
  done
fi
