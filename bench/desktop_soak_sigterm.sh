#!/usr/bin/env bash
# How long the desktop program's idle main window takes to end on SIGTERM after a long run: for each count
# of steps asked (default 0, 70 and 200), a window of its own on an X server of its own takes that many
# steps of one shape, each a batch of its own, taken in turn with the other counts' runs so that a busy
# machine weighs on each alike. Once the last step is done and no window but the main one shows, the
# window is sent SIGTERM and the time until the process has ended is taken. The shapes (--via):
#   handover  a letter handed over by a later start, as a person's file manager hands it (the default)
#   open      a letter chosen with File > Open..., its path typed into the toolkit's chooser
#   both      the two in turn
#   failed    a document that is no package handed over; the message of its failure answered
#   stop      three long documents handed over and Stop pressed while they convert
#   chooser   File > Open... cancelled, then a letter handed over
#   prefs     the preferences window opened and cancelled, then a letter handed over
#   about     the About box opened and closed, then a letter handed over
#   mix       the shapes above in turn
# --log writes a log of every batch, --summary shows (and answers) the summary at each batch's end.
# Each count is run RUNS times (default 3); the table shows every time, the median, the status, the
# process's resident size before the signal, its thread count, the files converted and the top-level
# windows the X server holds (shown or not) before the signal. With --cpu (needs perf), the CPU time the
# process spends from just before the signal to its end, the median of the runs, which a loaded machine
# does not stretch as it stretches the time.
#   bench/desktop_soak_sigterm.sh [--counts 0,70,200] [--runs N] [--via SHAPE] [--log] [--summary] [--cpu] [--build BUILD_DIR] [PROGRAM]
# PROGRAM defaults to BUILD_DIR/bin/vostrandimeko (build-release/ unless given), with its desktop module
# beside it; the driver (bench/desktop_soak_driver) comes from BUILD_DIR. Needs Xvfb. Run on demand; it is
# no test.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
counts=0,70,200
runs=${RUNS:-3}
via=handover
preferences_extras=()
cpu=0
usage() { sed -n 's|^#   \(bench/desktop_soak_sigterm.sh .*\)|usage: \1|p' "$0" >&2; exit 2; }
build=$root/build-release
program=""
while [ $# -gt 0 ]; do
  case $1 in
    --counts) counts=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --via) via=$2; shift 2 ;;
    --log) preferences_extras+=(log); shift ;;
    --summary) preferences_extras+=(summary); shift ;;
    --cpu) cpu=1; shift ;;
    --build) build=$2; shift 2 ;;
    -*) usage ;;
    *) program=$1; shift ;;
  esac
done
shapes=(handover open failed stop chooser prefs about)
case $via in
  handover|open|both|failed|stop|chooser|prefs|about|mix) ;;
  *) echo "$(basename "$0"): no shape '$via'" >&2; usage ;;
esac
program=${program:-$build/bin/vostrandimeko}
driver=$build/bench/desktop_soak_driver
for needed in "$program" "$driver"; do
  [ -x "$needed" ] || { echo "$(basename "$0"): missing: $needed (build it first)" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "$(basename "$0"): needs Xvfb (Debian xvfb)" >&2; exit 2; }
[ $cpu -eq 0 ] || command -v perf >/dev/null || { echo "$(basename "$0"): --cpu needs perf (Debian linux-perf)" >&2; exit 2; }

# Every path typed into a chooser holds only keys without Shift: folders of digits and small letters.
work=/tmp/vdk-sigterm-soak-$$
mkdir -p "$work"
xvfb_pid=""
program_pid=""
end_everything() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap end_everything EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 9 -screen 0 1024x768x24 -noreset -nolisten tcp 9>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 2; }
DISPLAY=":$(tr -d '\n' <"$work/display")"
export DISPLAY
unset XAUTHORITY

letter='<?xml version="1.0"?>
<w:wordDocument xmlns:w="http://schemas.microsoft.com/office/word/2003/wordml"><w:body><w:p><w:r><w:t>Soaked</w:t></w:r></w:p></w:body></w:wordDocument>'
# The long documents of the stop shape, written once.
if [ "$via" = stop ] || [ "$via" = mix ]; then
  /usr/bin/python3 -c "import sys; sys.path.insert(0, sys.argv[1]); from long_docx import long_docx; long_docx(sys.argv[2], 2)" \
    "$root/bench" "$work/long.docx" || { echo "could not write the long document" >&2; exit 2; }
fi

now_us() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }
drive() { timeout 60 "$driver" "$@"; }

# Answers every window that waits for the person (a failure's message, a summary), as its button does.
answer_waiting() {
  local title
  while IFS= read -r title; do
    case $title in
      Vostrandimeko|Progress) ;;
      *) drive keys "$title" 10 Return ;;
    esac
  done < <(drive titles)
}

# Until no window but the main one shows, answering what waits; the last batch has then ended.
wait_idle() {
  local calm=0
  for _ in $(seq 200); do
    answer_waiting
    if [ "$(drive titles | grep -vx -c Vostrandimeko)" -eq 0 ]; then
      calm=$((calm + 1))
      [ $calm -ge 2 ] && return 0
    else
      calm=0
    fi
    sleep 0.1
  done
  return 1
}

hand_over() {  # FILE...
  "${session[@]}" VOSTRANDIMEKO_WINDOWS=headless timeout 60 "$program" "$@" >>"$run_folder/handovers.log" 2>&1 </dev/null
}

# A letter of its own for step N, handed over; waits for its conversion.
step_handover() {  # N
  printf '%s' "$letter" >"$run_folder/docs/letter$1.xml"
  hand_over "$run_folder/docs/letter$1.xml"
  for _ in $(seq 200); do [ -e "$run_folder/docs/letter$1.rtf" ] && break; sleep 0.02; done
}

# File > Open... from the keyboard; the chooser's title in `chooser`.
open_chooser() {
  chooser=""
  drive keys Vostrandimeko 20 F10 Down Return
  for _ in $(seq 100); do chooser=$(drive chooser) && [ -n "$chooser" ] && return 0; sleep 0.1; done
  echo "no chooser after File > Open..." >&2
  return 1
}

step_open() {
  printf '%s' "$letter" >"$run_folder/docs/letter$1.xml"
  open_chooser || return 1
  drive keys "$chooser" 20 "text:$run_folder/docs/letter$1.xml" Return
  for _ in $(seq 200); do [ -e "$run_folder/docs/letter$1.rtf" ] && break; sleep 0.02; done
}

step_failed() {
  printf 'not a package' >"$run_folder/docs/broken$1.docx"
  hand_over "$run_folder/docs/broken$1.docx"
}

# Stop reaches the batch once no message of it waits over the progress window.
step_stop() {
  local i files=()
  for i in 1 2 3; do cp "$work/long.docx" "$run_folder/docs/long$1-$i.docx"; files+=("$run_folder/docs/long$1-$i.docx"); done
  hand_over "${files[@]}"
  drive wait Progress 20 && drive keys Progress 10 Escape && drive gone Progress 20
}

# The first Escape may only put away the typed location; the next ones cancel the chooser.
step_chooser() {
  open_chooser || return 1
  local escapes
  for escapes in 1 2 3; do
    drive keys "$chooser" 10 Escape
    drive gone "$chooser" 2 && break
  done
  step_handover "$1"
}

step_prefs() {
  drive keys Vostrandimeko 20 F10 Right Up Return
  drive wait Preferences 20 && drive keys Preferences 20 Escape && drive gone Preferences 10
  step_handover "$1"
}

step_about() {
  drive keys Vostrandimeko 20 F10 Left Up Return
  drive wait "About Vostrandimeko" 20 && drive keys "About Vostrandimeko" 10 Escape && drive gone "About Vostrandimeko" 10
  step_handover "$1"
}

# One run: a fresh home, COUNT steps, then SIGTERM to the idle window.
# Prints "ms status rss threads converted kept-windows cpu-ms" (cpu-ms "-" without --cpu).
one_run() {  # COUNT RUN
  local count=$1
  run_folder=$work/run-$1-$2
  mkdir -p "$run_folder"/{home,config,cache,runtime,docs}
  chmod 700 "$run_folder/runtime"
  "$driver" preferences "$run_folder/config" "${preferences_extras[@]}" || { echo "could not write the preferences" >&2; return 1; }
  session=(env -i "HOME=$run_folder/home" "XDG_CONFIG_HOME=$run_folder/config" "XDG_CACHE_HOME=$run_folder/cache"
           PATH=/usr/bin:/bin "XDG_RUNTIME_DIR=$run_folder/runtime" "DISPLAY=$DISPLAY" GSETTINGS_BACKEND=memory)
  "${session[@]}" VOSTRANDIMEKO_WINDOWS=desktop "$program" >"$run_folder/running.log" 2>&1 </dev/null &
  program_pid=$!
  if ! drive wait Vostrandimeko 60 || ! drive drawn Vostrandimeko 60; then
    echo "the main window never showed: $(cat "$run_folder/running.log")" >&2
    return 1
  fi
  local n shape
  for n in $(seq "$count"); do
    shape=$via
    [ "$via" = both ] && shape=$([ $((n % 2)) -eq 0 ] && echo open || echo handover)
    [ "$via" = mix ] && shape=${shapes[n % ${#shapes[@]}]}
    "step_$shape" "$n" || return 1
    # One batch at a time, as a person who waits for each would take them.
    wait_idle || { echo "a window would not go after step $n ($shape): $(drive titles | paste -sd, -)" >&2; return 1; }
  done
  sleep 1
  local converted rss threads kept began ended status cpu_ms=- perf_pid=""
  converted=$(find "$run_folder/docs" -name '*.rtf' | wc -l)
  rss=$(awk '$1 == "VmRSS:" {print int($2 / 1024)}' "/proc/$program_pid/status")
  threads=$(awk '$1 == "Threads:" {print $2}' "/proc/$program_pid/status")
  kept=$(drive kept)
  if [ $cpu -eq 1 ]; then
    # Counted from its start, a moment before the signal: the idle window spends next to nothing then.
    perf stat -x, -e task-clock -p "$program_pid" -o "$run_folder/cpu" 2>/dev/null &
    perf_pid=$!
    sleep 0.3
  fi
  began=$(now_us)
  kill -TERM "$program_pid"
  wait "$program_pid"
  status=$?
  ended=$(now_us)
  program_pid=""
  if [ -n "$perf_pid" ]; then
    wait "$perf_pid"
    cpu_ms=$(awk -F, '$3 == "task-clock" {printf "%d", $1}' "$run_folder/cpu")
  fi
  echo "$(( (ended - began) / 1000 )) $status $rss $threads $converted $kept ${cpu_ms:--}"
  rm -rf "$run_folder"
}

echo "shape: $via${preferences_extras[*]:+ with ${preferences_extras[*]}}"
IFS=, read -ra wanted <<<"$counts"
declare -A times=() statuses=() last=() cpus=()
# Taking turns: each run of a count follows one of every other count.
for run in $(seq "$runs"); do
  for count in "${wanted[@]}"; do
    line=$(one_run "$count" "$run") || exit 1
    read -r ms status rss threads converted kept cpu_ms <<<"$line"
    times[$count]="${times[$count]:-} $ms"
    cpus[$count]="${cpus[$count]:-} $cpu_ms"
    statuses[$count]="${statuses[$count]:-} $status"
    last[$count]="$rss $threads $converted $kept"
  done
done
median_of() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
printf '%-8s %-28s %8s %7s %8s %8s %10s %6s %8s\n' steps "ms to end after SIGTERM" median status "RSS MiB" threads converted kept "CPU ms"
for count in "${wanted[@]}"; do
  read -ra each <<<"${times[$count]}"
  read -ra each_cpu <<<"${cpus[$count]}"
  read -r rss threads converted kept <<<"${last[$count]}"
  printf '%-8s %-28s %8s %7s %8s %8s %10s %6s %8s\n' "$count" "${each[*]}" "$(median_of "${each[@]}")" \
    "$(printf '%s\n' ${statuses[$count]} | sort -u | paste -sd/)" "$rss" "$threads" "$converted" "$kept" \
    "$(median_of "${each_cpu[@]}")"
done
