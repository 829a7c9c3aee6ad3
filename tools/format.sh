#!/usr/bin/env bash
# Formats the C++ sources in place, and nothing else (see tools/cpp_sources.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/cpp_sources.sh | xargs clang-format -i
