#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for the
# given number of seconds (default 60), starting from seed corpora made from
# tables and backups the engine writes. Crashes land in build-fuzz/findings/.
#   tools/fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ExpressionFuzzer SqlFuzzer TableFilesFuzzer BackupFuzzer ImportZipFuzzer HtmlTableFuzzer
                                     DocumentCellsFuzzer DelimitedTextFuzzer MimeFuzzer MessageFileFuzzer)

# The compiler, the libFuzzer runtime and the symbolizer for reports (only
# this script needs them).
if ! command -v clang++ >/dev/null || ! command -v llvm-symbolizer >/dev/null ||
   ! dpkg -s libclang-rt-14-dev >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends clang llvm libclang-rt-14-dev
fi

cmake -S "$root/tools/fuzz" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --parallel "${FUZZ_JOBS:-2}" --target FuzzSeeds "${targets[@]}"

seeds="$build/seeds"
rm -rf "$seeds"
"$build/FuzzSeeds" "$seeds"
"$root/tools/fuzz/import_seeds.sh" "$seeds"
"$root/tools/fuzz/message_seeds.sh" "$seeds"

declare -A corpus=([ExpressionFuzzer]=expression [SqlFuzzer]=sql [TableFilesFuzzer]=table [BackupFuzzer]=backup
                   [ImportZipFuzzer]=zip [HtmlTableFuzzer]=html [DocumentCellsFuzzer]=cells
                   [DelimitedTextFuzzer]=csv [MimeFuzzer]=mime [MessageFileFuzzer]=qvt)
mkdir -p "$build/findings" "$build/work"
# Files an input makes outside its database land here, not in the source tree.
cd "$build/work"
for target in "${targets[@]}"; do
  kind="${corpus[$target]:?unknown target $target}"
  work="$build/corpus/$kind"
  mkdir -p "$work"
  echo "== $target for $seconds s"
  "$build/$target" "$work" "$seeds/$kind" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=1024 -max_len=131072 -print_final_stats=1 -artifact_prefix="$build/findings/$target-"
done
