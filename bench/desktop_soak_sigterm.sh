#!/usr/bin/env bash
# How long the desktop program's idle main window takes to end on SIGTERM after a long run: for each count
# of conversions asked (default 0, 70 and 200), a window of its own on an X server of its own converts
# that many small documents, each a batch of its own: handed over by a later start, as a person's file
# manager hands them (--via handover, the default), or chosen with File > Open... and the path typed into
# the toolkit's chooser (--via open), or the two in turn (--via both). Once the last is converted and no
# window but the main one shows, the window is sent SIGTERM and the time until the process has ended is
# taken. Each count is run RUNS times (default 3); the table shows every time, the median, the status,
# the process's resident size before the signal and its thread count.
#   bench/desktop_soak_sigterm.sh [--counts 0,70,200] [--runs N] [--via handover|open|both] [--build BUILD_DIR] [PROGRAM]
# PROGRAM defaults to BUILD_DIR/bin/vostrandimeko (build-release/ unless given), with its desktop module
# beside it; the driver (bench/desktop_soak_driver) comes from BUILD_DIR. Needs Xvfb. Run on demand; it is
# no test.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
counts=0,70,200
runs=${RUNS:-3}
via=handover
build=$root/build-release
program=""
while [ $# -gt 0 ]; do
  case $1 in
    --counts) counts=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --via) via=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -*) sed -n '10p' "$0" | sed 's/^#   /usage: /' >&2; exit 2 ;;
    *) program=$1; shift ;;
  esac
done
program=${program:-$build/bin/vostrandimeko}
driver=$build/bench/desktop_soak_driver
for needed in "$program" "$driver"; do
  [ -x "$needed" ] || { echo "$(basename "$0"): missing: $needed (build it first)" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "$(basename "$0"): needs Xvfb (Debian xvfb)" >&2; exit 2; }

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

now_us() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }
drive() { timeout 60 "$driver" "$@"; }

# One run: a fresh home, COUNT hand-overs, then SIGTERM to the idle window. Prints "ms status rss threads".
one_run() {  # COUNT RUN
  local count=$1 run_folder=$work/run-$1-$2
  mkdir -p "$run_folder"/{home,config,cache,runtime,docs}
  chmod 700 "$run_folder/runtime"
  "$driver" preferences "$run_folder/config" || { echo "could not write the preferences" >&2; return 1; }
  local session=(env -i "HOME=$run_folder/home" "XDG_CONFIG_HOME=$run_folder/config" "XDG_CACHE_HOME=$run_folder/cache"
                 PATH=/usr/bin:/bin "XDG_RUNTIME_DIR=$run_folder/runtime" "DISPLAY=$DISPLAY" GSETTINGS_BACKEND=memory)
  "${session[@]}" VOSTRANDIMEKO_WINDOWS=desktop "$program" >"$run_folder/running.log" 2>&1 </dev/null &
  program_pid=$!
  if ! drive wait Vostrandimeko 60 || ! drive drawn Vostrandimeko 60; then
    echo "the main window never showed: $(cat "$run_folder/running.log")" >&2
    return 1
  fi
  local n way chooser
  for n in $(seq "$count"); do
    printf '%s' "$letter" >"$run_folder/docs/letter$n.xml"
    way=$via
    [ "$via" = both ] && way=$([ $((n % 2)) -eq 0 ] && echo open || echo handover)
    if [ "$way" = open ]; then
      drive keys Vostrandimeko 20 F10 Down Return
      chooser=""
      for _ in $(seq 100); do chooser=$(drive chooser) && [ -n "$chooser" ] && break; sleep 0.1; done
      [ -n "$chooser" ] || { echo "no chooser after File > Open..." >&2; return 1; }
      drive keys "$chooser" 20 "text:$run_folder/docs/letter$n.xml" Return
    else
      "${session[@]}" VOSTRANDIMEKO_WINDOWS=headless timeout 60 "$program" "$run_folder/docs/letter$n.xml" \
        >>"$run_folder/handovers.log" 2>&1 </dev/null
    fi
    # One batch at a time, as a person who waits for each file would hand them over.
    for _ in $(seq 200); do [ -e "$run_folder/docs/letter$n.rtf" ] && break; sleep 0.02; done
  done
  # Idle: the last batch has ended when its progress window is gone and nothing else shows.
  for _ in $(seq 100); do
    [ "$(drive titles | grep -vx -c Vostrandimeko)" -eq 0 ] && break
    sleep 0.1
  done
  sleep 1
  local converted rss threads began ended status
  converted=$(find "$run_folder/docs" -name '*.rtf' | wc -l)
  rss=$(awk '$1 == "VmRSS:" {print int($2 / 1024)}' "/proc/$program_pid/status")
  threads=$(awk '$1 == "Threads:" {print $2}' "/proc/$program_pid/status")
  began=$(now_us)
  kill -TERM "$program_pid"
  wait "$program_pid"
  status=$?
  ended=$(now_us)
  program_pid=""
  echo "$(( (ended - began) / 1000 )) $status $rss $threads $converted"
  rm -rf "$run_folder"
}

printf '%-12s %-28s %8s %7s %9s %8s %10s\n' conversions "ms to end after SIGTERM" median status "RSS MiB" threads converted
IFS=, read -ra wanted <<<"$counts"
for count in "${wanted[@]}"; do
  times=() statuses=() line=""
  for run in $(seq "$runs"); do
    line=$(one_run "$count" "$run") || exit 1
    read -r ms status rss threads converted <<<"$line"
    times+=("$ms")
    statuses+=("$status")
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  printf '%-12s %-28s %8s %7s %9s %8s %10s\n' "$count" "${times[*]}" "$median" \
    "$(printf '%s\n' "${statuses[@]}" | sort -u | paste -sd/)" "$rss" "$threads" "$converted"
done
