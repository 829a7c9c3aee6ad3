#!/usr/bin/env bash
# The include graph of src/ runs one way: a folder includes its own headers and
# those of the folders below it, never one above. control (the flow, the menus and
# the failure handler) is on top and only main.cpp includes it; platform is at the
# ground. A folder not named here may include anything but control.
# Prints each include that breaks the rule and fails when there is one.
#
#   tools/check_includes.sh [ROOT]   (ROOT holds src/; by default this repository)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A below=(
  [control]="charts select index print paf platform"
  [charts]="select index print paf platform"
  [select]="index print paf platform"
  [index]="print paf platform"
  [print]="paf platform"
  [import]="paf platform"
  [paf]="platform"
  [platform]=""
)

allowed() {
  local folder=$1 target=$2
  [ "$folder" = "$target" ] && return 0
  [ "$folder" = "main.cpp" ] && return 0
  if [ -z "${below[$folder]+known}" ]; then
    [ "$target" != "control" ]
    return
  fi
  [[ " ${below[$folder]} " == *" $target "* ]]
}

status=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  folder=${file#src/}
  folder=${folder%%/*}
  target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
  if ! allowed "$folder" "$target"; then
    echo "$file:$line: $folder includes $target: ${text#"${text%%[![:space:]]*}"}"
    status=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' src \
  --include='*.h' --include='*.cpp' | sort)
exit $status
