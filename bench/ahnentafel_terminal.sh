#!/usr/bin/env bash
# The Ahnentafel chart of 4,194,303 records (a pedigree collapse of 22 generations:
# two persons a generation, each couple the parents of both persons below it), run
# by the real kelbra binary, each time measured against the plain C loop that
# writes the same bytes in the same lines (bench/write_loop.cpp), in the same run:
#   - on a real terminal (tmux, 80x25), the chart to the disk file AHNENTAF.TXT,
#     from the output key to the end-of-run question, against the loop writing
#     AHNENTAF.TXT: at most 2.0 times;
#   - scripted (standard input and output not a terminal), the chart to the screen
#     alone, whole run, against the loop writing the screen transcript: at most 3.0.
# It checks that the terminal shows at the end what the transcript shows.
#
# Each is the fastest of RUNS runs (default 3).
#
# SHAPE=wide charts instead a collapse of 2,000 persons a generation (42,001 in
# all for 22 generations): the same 4,194,303 records, but thousands of
# different persons a generation and lines that wrap.
#
#   [SHAPE=narrow|wide] bench/ahnentafel_terminal.sh [BUILD-FOLDER [GENERATIONS]]
#   (default: narrow, build, 22)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
generations=${2:-22}
runs=${RUNS:-3}
cmake --build "$build" --target kelbra make_paf write_loop >/dev/null
work=$(mktemp -d)
socket="kelbra-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

# Two persons a generation, each couple the parents of both persons below it.
narrow_collapse() {
  echo "person P1 | M | Base | One | | | | |"
  for ((k = 2; k <= generations; k++)); do
    echo "person H$k | M | Husband | G$k | | | | |"
    echo "person W$k | F | Wife | G$k | | | | |"
  done
  for ((k = 2; k <= generations; k++)); do echo "marriage M$k | H$k | W$k | |"; done
  echo "child P1 | M2"
  for ((k = 3; k <= generations; k++)); do
    echo "child H$((k - 1)) | M$k"
    echo "child W$((k - 1)) | M$k"
  done
}

# 2,000 persons a generation (1,000 couples), each person born, dead and placed,
# the child of a couple of the generation above picked at random (the same seed
# each time): thousands of persons in every generation of the chart, met again
# and again, and lines long enough to wrap.
wide_collapse() {
  awk -v generations="$generations" 'BEGIN {
    persons = 2000; seed = 7
    print "person P1_0 | M | Base | One | Two | 1965 | Town0, County1, Country | 2040 | City0, Shire"
    for (k = 2; k <= generations; k++) {
      for (i = 0; i < persons; i++) {
        printf "person P%d_%d | %s | Surname%d | Given%d | Second%d | %d | Town%d, County%d, Country | %d | City%d, Shire\n",
          k, i, i % 2 ? "F" : "M", (k * 31 + i) % 700, i, k, 1990 - 25 * k, i % 300, k, 2050 - 25 * k, i % 200
      }
      for (j = 0; j < persons / 2; j++) printf "marriage M%d_%d | P%d_%d | P%d_%d | %d |\n", k, j, k, 2 * j, k, 2 * j + 1, 1960 - 25 * k
    }
    for (k = 1; k < generations; k++) {
      for (i = 0; i < (k == 1 ? 1 : persons); i++) {
        seed = (seed * 1103515245 + 12345) % 2147483648
        printf "child P%d_%d | M%d_%d\n", k, i, k + 1, int(seed / 65536) % (persons / 2)
      }
    }
  }'
}

case "${SHAPE:-narrow}" in
  narrow) narrow_collapse ;;
  wide) wide_collapse ;;
  *) echo "SHAPE is narrow or wide" >&2; exit 2 ;;
esac >"$work/family.txt"
"$build/make_paf" "$work/family.txt" "$work/db" >/dev/null
printf '%s\n\n%s\nq' "$work/db" "$generations" | "$build/kelbra" >/dev/null 2>&1 || true
echo "index:            $(($(stat -c %s "$work/db/kelbra.idx") / 12)) records"

now() { date +%s.%N; }
elapsed() { echo "$(now) - $1" | bc; }
ratio() { echo "scale=2; $1 / $2" | bc; }
screen_has() { tmux -L "$socket" capture-pane -p | grep -q "$1"; }
wait_for() {
  local deadline=$(($(date +%s) + 120))
  until screen_has "$1"; do
    [ "$(date +%s)" -lt "$deadline" ] || { echo "timed out waiting for: $1" >&2; exit 1; }
    sleep 0.01
  done
}
# The rows of a screen with the blanks on their right and the empty rows below
# them left out.
trimmed() { sed 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

# The fastest of $runs runs of a command that prints its seconds.
fastest() {
  local best="" seconds
  for ((run = 1; run <= runs; run++)); do
    seconds=$("$@")
    if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc)" = 1 ]; then best=$seconds; fi
  done
  echo "$best"
}

# One chart on the terminal, from the data path question to the end-of-run
# question, where A then starts the next run; prints the seconds from the output
# key on.
terminal_chart() {
  wait_for "data files"
  tmux -L "$socket" send-keys "$work/db" Enter
  wait_for "xisting Index"
  tmux -L "$socket" send-keys e
  wait_for "hnentafel"
  tmux -L "$socket" send-keys a
  wait_for "either"
  # The loop writes a file that is not there yet; so does the chart, which would
  # otherwise first cut the last run's file of the same size back to nothing.
  rm -f "$work/db/AHNENTAF.TXT"
  sync -f "$work/db"
  local start
  start=$(now)
  tmux -L "$socket" send-keys d
  wait_for "nother run"
  elapsed "$start"
  tmux -L "$socket" capture-pane -p | trimmed >"$work/terminal-screen.txt"
  tmux -L "$socket" send-keys a
}

scripted_chart() {
  rm -f "$work/screen.txt"
  sync -f "$work"
  local start
  start=$(now)
  printf '%s\nean' "$work/db" | "$build/kelbra" --printer /dev/null >"$work/screen.txt" 2>/dev/null ||
    true
  elapsed "$start"
}

write_loop() {
  sync -f "$work"
  "$build/write_loop" "$1" "$work/loop.txt"
  rm -f "$work/loop.txt"
}

tmux -L "$socket" new-session -d -x 80 -y 25 "$build/kelbra --printer /dev/null; sleep 600"
tmux -L "$socket" set-option -g status off >/dev/null
terminal=$(fastest terminal_chart)
[ -s "$work/terminal-screen.txt" ] || { echo "the terminal shows nothing" >&2; exit 1; }
chart_loop=$(fastest write_loop "$work/db/AHNENTAF.TXT")
echo "AHNENTAF.TXT:     $(stat -c %s "$work/db/AHNENTAF.TXT") bytes, $(wc -l <"$work/db/AHNENTAF.TXT") lines"
echo "terminal (tmux):  $terminal s (fastest of $runs)"
echo "C write loop:     $chart_loop s (fastest of $runs)"
echo "ratio:            $(ratio "$terminal" "$chart_loop") (at most 2.0)"

scripted=$(fastest scripted_chart)
transcript_loop=$(fastest write_loop "$work/screen.txt")
echo "transcript:       $(stat -c %s "$work/screen.txt") bytes, $(wc -l <"$work/screen.txt") lines"
echo "scripted:         $scripted s (whole run, the screen alone; fastest of $runs)"
echo "C write loop:     $transcript_loop s (fastest of $runs)"
echo "ratio:            $(ratio "$scripted" "$transcript_loop") (at most 3.0)"

# The transcript's last block ends with the screen shown at the end-of-run
# question, after the rows that scrolled off before it.
separator=$(printf '~%.0s' $(seq 80))
last_separator=$(grep -n -x -- "$separator" "$work/screen.txt" | tail -n 1 | cut -d: -f1)
head -n "$((last_separator - 1))" "$work/screen.txt" |
  tail -n "$(wc -l <"$work/terminal-screen.txt")" >"$work/transcript-screen.txt"
if cmp -s "$work/terminal-screen.txt" "$work/transcript-screen.txt"; then
  echo "last screen:      the same on the terminal and in the transcript"
else
  echo "last screen:      DIFFERS between the terminal and the transcript" >&2
  diff "$work/terminal-screen.txt" "$work/transcript-screen.txt" >&2 || true
  exit 1
fi
