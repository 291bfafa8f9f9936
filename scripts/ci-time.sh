#!/usr/bin/env bash
# Times a clean `.ci/run` on two cores without a compiler cache, in a fresh
# clone of the committed tree (HEAD), and prints one line:
#   ci-time: 38.4 min on 2 cores (wall); processor 70.9 min, / 2 = 35.5 min; rc 0
# The run is pinned to two cores (taskset) and builds with two jobs. On a
# machine that others share, the wall time says little: --shared N runs it
# unpinned with N jobs, and the processor time (user + sys of the whole run)
# halved is the estimate of the two-core time. Waits that use no processor
# (a test sleeping, a time-out running out) are not in that estimate.
#   scripts/ci-time.sh [--shared N] [--keep]   --keep leaves the clone in place
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
# The first two processors this shell may run on, as "a,b".
first_two_cpus() {
  local part a b c out=()
  IFS=, read -ra parts <<<"$(taskset -cp $$ | sed 's/.*: *//')"
  for part in "${parts[@]}"; do
    a=${part%-*}
    b=${part#*-}
    for ((c = a; c <= b && ${#out[@]} < 2; c++)); do out+=("$c"); done
  done
  (IFS=,; echo "${out[*]}")
}
jobs=2
pin=(taskset -c "$(first_two_cpus)")
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --shared) jobs=$2; pin=(); shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--shared N] [--keep]" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/qvt-ci-time.XXXXXX")
[ "$keep" = 1 ] || trap 'rm -rf "$work"' EXIT
git clone --quiet --no-local "$repo" "$work/clone"
git -C "$work/clone" checkout --quiet "$(git -C "$repo" rev-parse HEAD)"

export CCACHE_DISABLE=1 QVT_JOBS=$jobs
TIMEFORMAT='%R %U %S'
rc=0
{ time "${pin[@]}" "$work/clone/.ci/run" >"$work/ci.log" 2>&1 || rc=$?; } 2>"$work/times"
read -r wall user sys <"$work/times"
[ "$keep" = 1 ] && echo "log: $work/ci.log" >&2
[ "$rc" = 0 ] || tail -40 "$work/ci.log" >&2
awk -v w="$wall" -v u="$user" -v s="$sys" -v j="$jobs" -v p="${#pin[@]}" -v rc="$rc" 'BEGIN {
  cpu = (u + s) / 60
  where = p ? "on 2 cores (wall)" : sprintf("with %d jobs unpinned (wall)", j)
  printf "ci-time: %.1f min %s; processor %.1f min, / 2 = %.1f min; rc %d\n", w / 60, where, cpu, cpu / 2, rc
}'
exit "$rc"
