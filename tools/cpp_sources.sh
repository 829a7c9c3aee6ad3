#!/usr/bin/env bash
# Lists the C++ sources, the only files clang-format is for: it would turn a shell
# script into one that no longer runs.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'bench/*.cpp' \
  'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h'
