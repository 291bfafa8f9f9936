#!/usr/bin/env bash
# Installs what is missing, builds the program optimised without sanitizers
# and starts it; without a display it runs under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
qvt_install_packages

BUILD_DIR=${BUILD_DIR:-build-run}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVT_SANITIZE=OFF \
      -DQVT_TESTS=OFF -DQVT_BENCH=OFF
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target QvtDesk
program="$BUILD_DIR/mainwindow/QvtDesk"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" "$program" "$@"
fi
exec "$program" "$@"
