#!/usr/bin/env bash
# Installs what is missing, builds the tests with sanitizers and runs them.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
qvt_install_packages "${QVT_TEST_PACKAGES[@]}"

BUILD_DIR=${BUILD_DIR:-build-test}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQVT_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" "$@"
