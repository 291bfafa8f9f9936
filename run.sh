#!/usr/bin/env bash
# Installs what is missing, builds the program optimised without sanitizers
# and starts it; without a display it runs under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
qvt_install_packages "${QVT_RUN_PACKAGES[@]}"

BUILD_DIR=${BUILD_DIR:-build-run}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVT_SANITIZE=OFF \
      -DQVT_TESTS=OFF -DQVT_BENCH=OFF
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target QvtDesk
program="$BUILD_DIR/mainwindow/QvtDesk"
# The browser engine of the message editor refuses to start as root with its
# sandbox on; the program notes in its debug log that it is off.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

# The virtual X server runs in a session of its own, so that Ctrl+C in this
# terminal or a hang-up reaches only the program, which ends in order while
# the server is still there; the server stops after the program.
display=99
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
auth=$(mktemp)
xauth -q -f "$auth" add ":$display" . "$(mcookie)"
setsid Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp -auth "$auth" >/dev/null 2>&1 &
xvfb=$!
stop_server() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -f "$auth"
}
trap stop_server EXIT
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "The virtual X server did not start" >&2; exit 1; }
  sleep 0.1
done

DISPLAY=":$display" XAUTHORITY="$auth" "$program" "$@" &
pid=$!
for sig in INT TERM HUP; do
  trap "kill -$sig $pid 2>/dev/null || true" "$sig"
done
# wait returns early when a signal arrives; the program's own end counts.
while kill -0 "$pid" 2>/dev/null; do
  wait "$pid" || true
done
status=0
wait "$pid" || status=$?
exit "$status"
