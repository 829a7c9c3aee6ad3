#!/ usr / bin / env bash
#The Ahnentafel chart of 1, 048, 575 records(a pedigree collapse of 20 generations:
#two persons a generation, each couple the parents of both persons below it), run
#by the real kelbra binary with the screen on a real terminal(tmux, 80x25)and
#with the screen written to a plain file, to the disk file AHNENTAF.TXT each time.
#Prints the seconds from the output key to the end - of - run question.
#
#bench / ahnentafel_terminal.sh[BUILD - FOLDER](default : build)
set - euo pipefail cd "$(dirname " $0 ")/.." build =
${1 : -build} cmake-- build
    "$build" --target kelbra make_paf > / dev / null work = $(mktemp - d) socket =
    "kelbra-bench-$$" trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

        generations = 20 {
  echo "person P1 | M | Base | One | | | | |" for ((k = 2; k <= generations; k++));
  do
    echo "person H$k | M | Husband | G$k | | | | |" echo
         "person W$k | F | Wife | G$k | | | | |" done for ((k = 2; k <= generations; k++));
  do echo "marriage M$k | H$k | W$k | |";
  done echo "child P1 | M2" for ((k = 3; k <= generations; k++));
  do echo "child H$((k - 1)) | M$k" echo "child W$((k - 1)) | M$k" done
}
>"$work/family.txt"
"$build/make_paf" "$work/family.txt" "$work/db"
printf '%s\n\n%s\nq' "$work/db" "$generations" | "$build/kelbra" >/dev/null
echo "index: $(($(stat -c %s "$work/db/kelbra.idx") / 12)) records"

now() {
  date + % s.% N;
}
screen_has() {
  tmux - L "$socket" capture - pane - p | grep - q "$1";
}
wait_for() {
  local deadline = $(($(date + % s) + 60)) until screen_has "$1";
  do ["$(date +%s)" - lt "$deadline"] || {
      echo "timed out waiting for: $1" > &2;
      exit 1;
    }
  sleep 0.01 done
}

tmux - L "$socket" new - session - d - x 80 -
    y 25 "$build/kelbra --printer /dev/null; sleep 600" wait_for "data files" tmux -
    L "$socket" send - keys "$work/db" Enter wait_for "xisting Index" tmux - L "$socket" send -
    keys e wait_for "hnentafel" tmux - L "$socket" send - keys a wait_for "either" start =
    $(now) tmux - L "$socket" send -
    keys d wait_for "nother run" echo "terminal (tmux):  $(echo " $(now) -
    $start " | bc) s"

    start =
        $(now) printf '%s\nead' "$work/db" |
            "$build/kelbra" --printer / dev / null > "$work/screen.txt" 2 > / dev / null ||
        true echo "plain file:       $(echo " $(now) -
            $start " | bc) s (whole run; $(stat -c %s " $work
                / screen.txt ") bytes of screen text)" echo "AHNENTAF.TXT:     $(stat -c %s " $work
                / db / AHNENTAF.TXT ") bytes"
