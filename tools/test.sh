#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs the
# whole test suite, then once more with the byte kernels' plain twins in place of
# their vector forms, and once more under the address and undefined-behaviour
# sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DBUILD_TESTING=ON -DKELBRA_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --no-tests=error --output-on-failure -j "$jobs" --timeout 120

# Without link-time optimisation: this build tests the plain twins, not the speed.
cmake -S . -B build-scalar -G Ninja -DBUILD_TESTING=ON -DKELBRA_WERROR=ON -DKELBRA_VECTOR=OFF \
  -DKELBRA_LTO=OFF >/dev/null
cmake --build build-scalar -j "$jobs"
ctest --test-dir build-scalar --no-tests=error --output-on-failure -j "$jobs" --timeout 120

cmake -S . -B build-sanitize -G Ninja -DBUILD_TESTING=ON -DKELBRA_WERROR=ON -DKELBRA_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" \
  ctest --test-dir build-sanitize --no-tests=error --output-on-failure -j "$jobs" --timeout 300
