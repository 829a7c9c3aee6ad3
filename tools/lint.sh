#!/usr/bin/env bash
# Runs every check on the sources and prints OK or FAIL for each.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
check() {
  local name=$1
  shift
  if "$@" >/tmp/kelbra-lint.$$ 2>&1; then
    echo "OK   $name"
  else
    echo "FAIL $name"
    sed 's/^/     /' /tmp/kelbra-lint.$$ | head -n 40
    status=1
  fi
  rm -f /tmp/kelbra-lint.$$
}
sources=$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp' 'fuzz/*.h')
# shellcheck disable=SC2086
check "clang-format" clang-format --dry-run --Werror $sources
check "build without warnings" bash -c 'cmake -S . -B build-lint -G Ninja -DKELBRA_WERROR=ON >/dev/null && cmake --build build-lint'
check "no terminal headers outside platform" bash -c '! git grep -nE "#include <(curses|ncurses|termios|unistd|fcntl|sys/)" -- src/control src/paf src/index src/select src/charts'
check "includes run one way, control on top" bash tools/check_includes.sh
exit $status
