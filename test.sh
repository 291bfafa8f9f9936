#!/usr/bin/env bash
# Installs what is missing, builds the tests with sanitizers and runs them.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
qvt_install_packages "${QVT_TEST_PACKAGES[@]}"

BUILD_DIR=${BUILD_DIR:-build-test}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQVT_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1 -gz"
# The floors: core libraries link no widgets, includes go only downward.
python3 scripts/layercheck.py "$BUILD_DIR"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)" "$@")

# Two different types of one name in two libraries fail here: the libraries
# are compiled once more with their intermediate code and merged by the
# link-time optimiser, which compares the types (QVT_ODR_CHECK=0 skips it).
if [ "${QVT_ODR_CHECK:-1}" != 0 ]; then
  ODR_DIR=${ODR_DIR:-build-odr}
  cmake -S . -B "$ODR_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
        -DQVT_TESTS=OFF -DQVT_BENCH=OFF -DQVT_ODR_CHECK=ON
  cmake --build "$ODR_DIR" --parallel "$(nproc)" --target qvt_linkcheck
fi
