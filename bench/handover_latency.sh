#!/usr/bin/env bash
# How long later starts of the program wait to hand a file to the program that already runs on the
# display, while that program is busy: it shows a modal message from inside its event loop's poll (the
# notice that a converted file could not be opened; the desktop's opener here always fails), converts
# a large document handed to it first, or is stuck in a step of a conversion that never polls (the test
# build beside the program, vostrandimeko-test, holds the writing step up for ten minutes). Prints each
# start's latency and whether it was handed over, then the largest; in the stuck state it then ends the
# running program with SIGTERM and prints what it said and its status.
#
# usage: bench/handover_latency.sh [PROGRAM] [STARTS] [message|batch|stuck]
#   PROGRAM  the program to time (default build/bin/vostrandimeko)
#   STARTS   how many later starts (default 6)
#   the running program's state while they start (default message)
# Runs on an X server of its own (xvfb-run, Debian xvfb) unless DISPLAY is set.
set -euo pipefail

program=$(realpath "${1:-build/bin/vostrandimeko}")
starts=${2:-6}
busy=${3:-message}
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (Debian package xvfb)" >&2; exit 77; }
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$program" "$starts" "$busy"
fi

work=$(mktemp -d)
running=""
cleanup() {
  if [ -n "$running" ]; then kill -TERM "$running" 2>/dev/null || true; wait "$running" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/config" "$work/cache" "$work/runtime" "$work/bin" "$work/docs"
chmod 700 "$work/runtime"
# No first-run question: the main window shows at once.
touch "$work/config/Vostrandimeko.1st"
# The desktop's opener fails, so every converted file brings the message that it could not be opened.
printf '#!/bin/sh\nexit 3\n' >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
document='<?xml version="1.0"?>
<w:wordDocument xmlns:w="http://schemas.microsoft.com/office/word/2003/wordml"><w:body><w:p><w:r><w:t>Handed over</w:t></w:r></w:p></w:body></w:wordDocument>'

# The program runs in the bench's home on this display; more variables and the command follow.
in_home=(env -i HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
  XDG_RUNTIME_DIR="$work/runtime" DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" PATH="$work/bin:/usr/bin:/bin")

wait_for() {
  for _ in $(seq 1 600); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  echo "gave up waiting for: $1" >&2
  exit 1
}

running_program=$program
held_step=""
if [ "$busy" = stuck ]; then
  running_program=$(dirname "$program")/vostrandimeko-test
  held_step=writing
fi
"${in_home[@]}" VOSTRANDIMEKO_WINDOWS=desktop VOSTRANDIMEKO_BLOCK_STEP="$held_step" "$running_program" >"$work/running.log" 2>&1 </dev/null &
running=$!
wait_for 'ls "$work/runtime/vostrandimeko/" 2>/dev/null | grep -q "^Vostrandimeko-x11-.*[^k]$"'
sleep 1

if [ "$busy" = stuck ]; then
  printf '%s' "$document" >"$work/docs/first.xml"
  (cd "$work/docs" && "${in_home[@]}" VOSTRANDIMEKO_WINDOWS=headless "$program" first.xml >/dev/null 2>&1) || true
  sleep 1
elif [ "$busy" = batch ]; then
  # A document of some hundred thousand paragraphs: the running program converts it for many seconds.
  {
    printf '<?xml version="1.0"?>\n<w:wordDocument xmlns:w="http://schemas.microsoft.com/office/word/2003/wordml"><w:body>'
    head -n 200000 < <(yes '<w:p><w:r><w:t>A paragraph of a long document, with words enough to make a line.</w:t></w:r></w:p>') | tr -d '\n'
    printf '</w:body></w:wordDocument>'
  } >"$work/docs/first.xml"
  (cd "$work/docs" && "${in_home[@]}" VOSTRANDIMEKO_WINDOWS=headless "$program" first.xml >/dev/null 2>&1) || true
  sleep 0.5
else
  # The first file converts; its opening fails, and the running program shows the message and waits.
  printf '%s' "$document" >"$work/docs/first.xml"
  (cd "$work/docs" && "${in_home[@]}" VOSTRANDIMEKO_WINDOWS=headless "$program" first.xml >/dev/null 2>&1) || true
  wait_for '[ -e "$work/docs/first.rtf" ]'
  sleep 2
fi

max=0
handed=0
for i in $(seq 1 "$starts"); do
  printf '%s' "$document" >"$work/docs/later$i.xml"
  begin=$(date +%s%N)
  output=$(cd "$work/docs" && "${in_home[@]}" VOSTRANDIMEKO_WINDOWS=headless "$program" "later$i.xml" 2>&1) || true
  end=$(date +%s%N)
  milliseconds=$(((end - begin) / 1000000))
  if grep -q "went to the program that is already running" <<<"$output"; then
    how="handed over"
    handed=$((handed + 1))
  else
    how="converted by the later start"
  fi
  printf 'start %d: %d.%03d s, %s\n' "$i" $((milliseconds / 1000)) $((milliseconds % 1000)) "$how"
  if [ "$milliseconds" -gt "$max" ]; then max=$milliseconds; fi
done
printf 'largest: %d.%03d s; handed over: %d of %d\n' $((max / 1000)) $((max % 1000)) "$handed" "$starts"
if [ "$busy" = batch ] && [ -e "$work/docs/first.rtf" ]; then echo "note: the large document was converted before the last start ended"; fi
if [ "$busy" = stuck ]; then
  kill -TERM "$running"
  status=0
  wait "$running" || status=$?
  running=""
  echo "the running program, told to end: status $status; it said:"
  cat "$work/running.log"
fi
