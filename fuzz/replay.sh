#!/usr/bin/env bash
# Replays the fuzz seeds, and the inputs kept from findings in fuzz/findings/TARGET/,
# through each target's replay build: the normal suite's guard that no input the
# fuzzer has seen breaks again.
#
#   fuzz/replay.sh BUILD-FOLDER SOURCE-FOLDER
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/make_fuzz_seeds" "$source/samples/demo" "$work/seeds"
for target in flow paf_records name_tree name_pieces packed_date import; do
  inputs=("$work/seeds/$target")
  [ -d "$source/fuzz/findings/$target" ] && inputs+=("$source/fuzz/findings/$target")
  TMPDIR="$work" "$build/${target}_replay" "${inputs[@]}"
done
