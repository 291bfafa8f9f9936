#!/usr/bin/env bash
# Installs what is missing, builds the tests with sanitizers and runs them,
# then builds and runs them optimised (the Release build), which also checks
# the one-definition rule across the libraries.
# QVT_JOBS sets the parallel jobs (all cores by default); QVT_RELEASE_TESTS=0
# leaves out the optimised build. Arguments go to both ctest runs.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
qvt_install_packages "${QVT_TEST_PACKAGES[@]}"
JOBS=${QVT_JOBS:-$(nproc)}

# The benchmarks are built by the optimised build only: they are not run here.
# The test programs' own files are compiled unoptimised, the libraries at -O1.
BUILD_DIR=${BUILD_DIR:-build-test}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQVT_SANITIZE=ON -DQVT_BENCH=OFF \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1 -gz" -DQVT_TEST_PROGRAM_OPTIMIZATION=-O0
# The floors: core libraries link no widgets, includes go only downward.
python3 scripts/layercheck.py "$BUILD_DIR"
cmake --build "$BUILD_DIR" --parallel "$JOBS"
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$JOBS" "$@")

# The optimised build without sanitizers, as ./run.sh builds the program (the
# test programs' own files unoptimised). Its libraries carry their intermediate
# code beside the machine code, and the link check merges them by link-time
# optimisation, which compares every type two files define under one name:
# two different types of one name fail the build here (linkcheck/).
if [ "${QVT_RELEASE_TESTS:-1}" != 0 ]; then
  RELEASE_DIR=${RELEASE_DIR:-build-release}
  cmake -S . -B "$RELEASE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVT_SANITIZE=OFF -DQVT_ODR_CHECK=ON \
        -DQVT_TEST_PROGRAM_OPTIMIZATION=-O0
  cmake --build "$RELEASE_DIR" --parallel "$JOBS"
  (cd "$RELEASE_DIR" && ctest --output-on-failure --parallel "$JOBS" "$@")
fi
