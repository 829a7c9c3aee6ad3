#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and the address and
# undefined-behaviour sanitizers, seeds them from the test fixtures and runs them
# side by side for a fixed time (KELBRA_FUZZ_SECONDS, default 60). Fails on any
# crash, sanitizer report, hang (an input that runs longer than 10 seconds),
# memory blow-up or changed PAF file; the inputs that show it are kept in
# fuzz-findings/ to become fixtures of the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
seconds=${KELBRA_FUZZ_SECONDS:-60}
jobs=${KELBRA_JOBS:-$(nproc 2>/dev/null || echo 2)}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKELBRA_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(flow paf_records name_tree name_pieces packed_date import)
cmake --build build-fuzz -j "$jobs" --target make_fuzz_seeds "${targets[@]/%/_fuzz}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=$PWD/fuzz-findings
mkdir -p "$findings"
build-fuzz/make_fuzz_seeds samples/demo "$work/seeds"

for target in "${targets[@]}"; do
  mkdir -p "$work/corpus/$target"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    TMPDIR="$work" "build-fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/${target}-" \
    "$work/corpus/$target" "$work/seeds/$target" >"$work/$target.log" 2>&1 &
  echo $! >"$work/$target.pid"
done

status=0
for target in "${targets[@]}"; do
  if wait "$(cat "$work/$target.pid")"; then
    executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || echo '?')
    echo "OK   fuzz $target: $executions executions in ${seconds}s"
  else
    echo "FAIL fuzz $target (inputs in fuzz-findings/):"
    grep -v '^#' "$work/$target.log" | tail -n 40 | sed 's/^/     /'
    status=1
  fi
done
exit $status
