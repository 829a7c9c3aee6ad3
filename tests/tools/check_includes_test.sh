#!/usr/bin/env bash
# The include check passes a tree whose includes run one way and names each
# include that reaches up: into control from below it, or upwards between layers.
#
#   tests/tools/check_includes_test.sh CHECK-SCRIPT
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

put() {
  mkdir -p "$(dirname "$work/$1")"
  printf '%s\n' "$2" >>"$work/$1"
}
expect() {
  local what=$1 status=$2 expected=$3 output=$4
  if [ "$status" != "$expected" ] || ! diff -u <(printf '%s' "$5") <(printf '%s' "$output"); then
    echo "FAIL: $what (status $status, expected $expected)"
    failures=1
  fi
}

put src/main.cpp '#include "control/program_flow.h"'
put src/control/program_flow.cpp '#include "charts/ahnentafel_chart.h"'
put src/charts/ahnentafel_chart.cpp '#include "select/selection_form.h"'
put src/charts/ahnentafel_chart.cpp '#include "paf/database.h"'
put src/select/selection_form.cpp '#include "index/index_entry.h"'
put src/index/index_entry.h '#include "paf/byte_fields.h"'
put src/paf/database.h '#include "platform/record_file.h"'
put src/platform/record_file.cpp '#include "platform/record_file.h"'
put src/platform/record_file.cpp '#include <vector>'
put src/printout/page.cpp '#include "charts/chart_output.h"'
status=0
output=$(bash "$check" "$work") || status=$?
expect "includes that run one way" "$status" 0 "$output" ""

put src/charts/chart_output.h '  #  include "control/program_parts.h"'
put src/platform/screen.h '#include "paf/number_text.h"'
put src/paf/packed_date.cpp '#include "index/index_entry.h"'
put src/select/name_search.cpp '#include "charts/descendant_chart.h"'
put src/printout/page.cpp '#include "control/prompts.h"'
status=0
output=$(bash "$check" "$work") || status=$?
expect "includes that reach up" "$status" 1 "$output" \
  'src/charts/chart_output.h:1: charts includes control: #  include "control/program_parts.h"
src/paf/packed_date.cpp:1: paf includes index: #include "index/index_entry.h"
src/platform/screen.h:1: platform includes paf: #include "paf/number_text.h"
src/printout/page.cpp:2: printout includes control: #include "control/prompts.h"
src/select/name_search.cpp:1: select includes charts: #include "charts/descendant_chart.h"'
exit $failures
