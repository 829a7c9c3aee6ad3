#!/usr/bin/env bash
# Installs what is missing, builds kelbra and kelbra-import and starts kelbra;
# arguments go to kelbra.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target kelbra kelbra-import
exec ./build/kelbra "$@"
