#!/usr/bin/env bash
# Runs every check on the sources and prints OK or FAIL for each.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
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
# The formatter is for C++ only (tools/format.sh): a shell script it formats no
# longer runs.
sources=$(bash tools/cpp_sources.sh)
# shellcheck disable=SC2086
check "clang-format" clang-format --dry-run --Werror $sources
check "build without warnings" bash -c 'cmake -S . -B build-lint -G Ninja -DKELBRA_WERROR=ON >/dev/null && cmake --build build-lint'
check "no terminal headers outside platform" bash -c '! git grep -nE "#include <(curses|ncurses|termios|unistd|fcntl|sys/)" -- src/control src/paf src/index src/select src/charts'
check "includes run one way, control on top" bash tools/check_includes.sh
# Every tracked shell script: named *.sh, or starting with a shell's #! line.
scripts=()
while IFS= read -r file; do
  [ -f "$file" ] || continue
  if [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*\b(ba|da)?sh\b'; then
    scripts+=("$file")
  fi
done < <(git ls-files)
# shellcheck disable=SC2317  # run through check
parseAll() {
  local script
  for script; do bash -n "$script" || return 1; done
}
check "shell scripts parse (bash -n)" parseAll "${scripts[@]}"
if command -v shellcheck >/dev/null; then
  check "shellcheck" shellcheck "${scripts[@]}"
else
  echo "SKIP shellcheck (not installed)"
fi
exit $status
