#!/usr/bin/env bash
# A long run of the desktop program on an X server of its own, driven as a person would drive it: every
# few seconds one action of a random mix (seeded, so a seed gives the same sequence) -
#   handover   a second start "vostrandimeko FILE..." on the same display with one to three small
#              documents or workbooks, some of which fail (their message then waits for the person)
#   open       File > Open... and a file's path typed into the chooser: a batch of one
#   stop       a hand-over of a few long documents, and Stop pressed while they convert
#   wrong      File > Open... with a name that does not exist, so the toolkit complains; then cancelled
#   prefs      the preferences window opened and cancelled
#   about      the About box opened and closed
#   answer     every message that waits answered
# It ends the program with SIGTERM while the toolkit's complaint of a wrong name waits, and tells how long
# the program took to end.
# One time in three, a hand-over of a letter also comes while the chooser, its complaint, the preferences
# or the About box waits.
# Menu actions answer what waits first; hand-overs do not, so they meet the messages that wait. Every
# hand-over is timed (until the second start returns) and logged in handovers.log, one line each; one
# unanswered for 5 s gets a picture of the screen, and at 10 s the soak answers what waits, as a person who
# saw it would (at 60 s the later start is ended). A picture is also taken every --shots seconds. At the end it prints the figures:
# actions, hand-over latencies, whether the program still runs and answers, its memory at start and end,
# and every file accepted but never converted.
#
#   bench/desktop_soak.sh [--duration SECONDS] [--interval SECONDS] [--seed N] [--shots SECONDS]
#                         [--out FOLDER] [--build BUILD_DIR] [--mix ACTION,ACTION...]
# The first three may also come as DURATION, INTERVAL and SEED in the environment.
# Defaults: an hour, 4 s between actions, seed 1, a picture every 300 s, the output in a new folder under
# /tmp (printed), build-release/ (its program, and bench/desktop_soak_driver, built when missing). Run on
# demand; it is no test.
set -uo pipefail  # no -e: a step that fails is logged and the soak goes on

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck disable=SC2034  # release-program.sh reads bench_root
bench_root=$root
# shellcheck source=bench/release-program.sh
. "$root/bench/release-program.sh"

duration=${DURATION:-3600}
interval=${INTERVAL:-4}
seed=${SEED:-1}
shots_every=300
stuck_after=5
handover_limit=60
out=""
mix=""
build=$root/build-release
while [ $# -gt 0 ]; do
  case $1 in
    --duration) duration=$2; shift 2 ;;
    --interval) interval=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --shots) shots_every=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --mix) mix=$2; shift 2 ;;
    *) echo "usage: $0 [--duration S] [--interval S] [--seed N] [--shots S] [--out DIR] [--build DIR] [--mix A,B]" >&2
       exit 2 ;;
  esac
done

program=$build/bin/vostrandimeko
driver=$build/bench/desktop_soak_driver
if [ ! -x "$program" ] || [ ! -e "$build/bin/vostrandimeko-desktop.so" ] || [ ! -x "$driver" ]; then
  [ -e "$build/build.ninja" ] || [ -e "$build/Makefile" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTRANDIMEKO_TESTS=ON >/dev/null
  cmake --build "$build" --target vostrandimeko vostrandimeko-desktop desktop_soak_driver -- -j4 >/dev/null ||
    { echo "could not build the program and the driver in $build" >&2; exit 2; }
fi
ensure_command Xvfb xvfb
python=/usr/bin/python3

# Every path the soak types into a chooser holds only keys without Shift: a folder of its own under /tmp.
work=/tmp/vdk-soak-$$
mkdir -p "$work"/{home,config,cache,runtime,fixtures,docs}
chmod 700 "$work/runtime"
out=${out:-$work/out}
mkdir -p "$out"
"$python" "$root/bench/desktop_soak_fixtures.py" "$work/fixtures" || { echo "could not write the fixtures" >&2; exit 2; }
"$driver" preferences "$work/config" || { echo "could not write the preferences" >&2; exit 2; }

program_pid=""
xvfb_pid=""
second_pid_file=$work/second.pid
end_everything() {
  [ -s "$second_pid_file" ] && kill -KILL "$(cat "$second_pid_file")" 2>/dev/null
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap end_everything EXIT
trap 'exit 130' INT TERM

# The server tells its display's number once it listens. -noreset: a server that started afresh each
# time its last client left would refuse a program that connects in that moment.
Xvfb -displayfd 9 -screen 0 1024x768x24 -noreset -nolisten tcp 9>"$work/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start (see $out/xvfb.log)" >&2; exit 2; }
DISPLAY=":$(tr -d '\n' <"$work/display")"
export DISPLAY
unset XAUTHORITY

# What a desktop session gives the program (without a session bus, so its toolkit keeps its settings in
# memory rather than complain in the log at each chooser); the later starts run on the same display and
# runtime folder.
session=(env -i "HOME=$work/home" "XDG_CONFIG_HOME=$work/config" "XDG_CACHE_HOME=$work/cache" PATH=/usr/bin:/bin
         "XDG_RUNTIME_DIR=$work/runtime" "DISPLAY=$DISPLAY" GSETTINGS_BACKEND=memory)
"${session[@]}" VOSTRANDIMEKO_WINDOWS=desktop "$program" >"$out/running.log" 2>&1 </dev/null &
program_pid=$!

drive() { timeout 120 "$driver" "$@"; }
# Microseconds from bash's own clock: no process started, so the timing holds only the program's time.
now_us() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }
now_ms() { echo $(( $(now_us) / 1000 )); }
rss_kb() { awk -v field="${1:-VmRSS}:" '$1 == field {print $2}' "/proc/$program_pid/status" 2>/dev/null || echo 0; }
soak_start=$(now_ms)
elapsed_s() { echo $(( ($(now_ms) - soak_start) / 1000 )); }
log_action() { printf '%s\t%s\t%s\t%s\n' "$(elapsed_s)" "$1" "$2" "${3:-}" >>"$out/actions.log"; }
shot() { drive screenshot "$out/$1.png" || echo "picture $1 not taken" >>"$out/actions.log"; }

if ! drive wait Vostrandimeko 60 || ! drive drawn Vostrandimeko 60; then
  echo "the main window never showed: $(cat "$out/running.log")" >&2
  exit 1
fi
rss_start=$(rss_kb)
shot start
: >"$out/handovers.log"
: >"$out/accepted.txt"

RANDOM=$seed
declare -A counts=()
serial=0
stuck=0

# Answers every window that waits for the person, as its Cancel, OK or close box does.
answer_waiting() {
  local title
  while IFS= read -r title; do
    case $title in
      Vostrandimeko|Progress) ;;
      Message|Error|Confirmation|"Unexpected Error") drive keys "$title" 10 Return ;;
      *) drive keys "$title" 10 Escape || drive close "$title" ;;
    esac
  done < <(drive titles)
}

# Until no batch runs (the menus are greyed meanwhile), answering what waits. Files handed over a moment
# ago may start their batch only now: idle is seen twice, half a second apart.
wait_idle() {
  local calm=0
  for _ in $(seq "${1:-30}"); do
    answer_waiting
    if drive gone Progress 1 && ! drive titles | grep -qvx -e Vostrandimeko; then
      calm=$((calm + 1))
      [ $calm -ge 2 ] && return 0
      sleep 0.5
    else
      calm=0
    fi
  done
  return 1
}

# A fresh copy of a fixture under a name of its own; its path in `copied`, noted as accepted by `how`.
copy_fixture() {  # FIXTURE NAME HOW
  local extension=${1##*.}
  copied=$work/docs/$2.$extension
  cp "$work/fixtures/$1" "$copied"
  local expect=converts
  case $1 in broken.*) expect=fails ;; long.*) expect=stop ;; esac
  printf '%s\t%s\t%s\n' "$copied" "$expect" "$3" >>"$out/accepted.txt"
}

# A later start with the files, timed until it returns. Past stuck_after seconds the screen is pictured,
# past twice that what waits is answered, past handover_limit the start is ended.
hand_over() {  # KIND FILE...
  local kind=$1 waiting
  shift
  waiting=$(drive titles | grep -vx -e Vostrandimeko | paste -sd, -)
  rm -f "$work/second.status" "$work/second.end" "$second_pid_file"
  local started=${EPOCHREALTIME/[.,]/}
  ( "${session[@]}" VOSTRANDIMEKO_WINDOWS=headless "$program" "$@" >"$work/second.out" 2>&1 </dev/null &
    echo $! >"$second_pid_file"
    wait $!
    status=$?
    ended=${EPOCHREALTIME/[.,]/}
    echo $status >"$work/second.status"
    echo "$ended" >"$work/second.end" ) &
  local watcher=$! pictured=0 answered=0 waited
  while kill -0 "$watcher" 2>/dev/null; do
    waited=$(( (${EPOCHREALTIME/[.,]/} - started) / 1000 ))
    if [ "$waited" -gt $((stuck_after * 1000)) ] && [ $pictured -eq 0 ]; then
      stuck=$((stuck + 1)); pictured=1
      shot "stuck-$stuck-at-$(elapsed_s)s"
    fi
    if [ "$waited" -gt $((stuck_after * 2000)) ] && [ $answered -eq 0 ]; then answered=1; answer_waiting; fi
    if [ "$waited" -gt $((handover_limit * 1000)) ]; then kill -KILL "$(cat "$second_pid_file")" 2>/dev/null; fi
    sleep 0.05
  done
  wait "$watcher"
  local status ended handed=no
  status=$(cat "$work/second.status" 2>/dev/null || echo killed)
  ended=$(cat "$work/second.end" 2>/dev/null || now_us)
  grep -q "went to the program that is already running" "$work/second.out" && handed=yes
  local note=""
  [ $answered -eq 1 ] && note="waiting windows answered by the soak at $((stuck_after * 2)) s"
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$(elapsed_s)" "$kind" "$(( (ended - started) / 1000 ))" "$status" \
    "$handed" "${waiting:-none}" "$*" "$note" >>"$out/handovers.log"
  rm -f "$second_pid_file"
}

# Now and then (one time in three) a hand-over comes while the window of an action waits: a person's file
# manager hands files over whatever the program shows. False when the window went meanwhile (the soak
# answers what waits when a hand-over goes unanswered).
hand_over_meanwhile() {  # KIND TITLE
  [ $((RANDOM % 3)) -eq 0 ] || return 0
  copy_fixture letter.xml "$(printf 'w%05d' "$serial")" handover
  hand_over "during-$1" "$copied"
  drive gone "$2" 0.1 && { log_action "$1" "window answered by the soak: hand-over unanswered"; return 1; }
  return 0
}

action_handover() {
  local fixtures=(letter.xml letter.xml book.xlsx book.xlsx letter.xml broken.docx broken.xlsx) files=() n i
  n=$((RANDOM % 3 + 1))
  for i in $(seq "$n"); do
    copy_fixture "${fixtures[RANDOM % ${#fixtures[@]}]}" "$(printf 'h%05d-%d' "$serial" "$i")" handover
    files+=("$copied")
  done
  hand_over batch "${files[@]}"
  log_action handover "done" "$n files"
}

# Stop reaches the batch only while no message of it waits over the progress window: those are answered.
action_stop() {
  local files=() i titles
  for i in 1 2 3 4; do copy_fixture long.docx "$(printf 's%05d-%d' "$serial" "$i")" stop; files+=("$copied"); done
  hand_over stop "${files[@]}"
  for _ in $(seq 40); do
    titles=$(drive titles)
    if grep -qx Progress <<<"$titles" && ! grep -qvx -e Progress -e Vostrandimeko <<<"$titles"; then
      drive keys Progress 10 Escape  # Escape is its Stop
      if drive gone Progress 20; then log_action stop "ended"; else log_action stop "still converting 20 s after Stop"; fi
      return
    fi
    grep -qvx -e Progress -e Vostrandimeko <<<"$titles" && answer_waiting
    sleep 0.25
  done
  log_action stop "no batch to stop within 10 s"
}

# File > Open... from the keyboard; the chooser's title in `chooser`.
open_chooser() {
  chooser=""
  wait_idle 20 || { log_action "$1" "busy: a batch or a window would not end"; return 1; }
  drive keys Vostrandimeko 20 F10 Down Return || { log_action "$1" "main window did not draw"; return 1; }
  for _ in $(seq 100); do
    chooser=$(drive chooser) && [ -n "$chooser" ] && return 0
    sleep 0.2
  done
  log_action "$1" "no chooser"
  return 1
}

action_open() {
  local fixtures=(letter.xml book.xlsx broken.docx)
  open_chooser open || return
  hand_over_meanwhile open "$chooser" || return
  copy_fixture "${fixtures[RANDOM % ${#fixtures[@]}]}" "$(printf 'o%05d' "$serial")" open
  drive keys "$chooser" 20 "text:$copied" Return
  if drive gone "$chooser" 20; then log_action open "chose" "$copied"; else log_action open "chooser stayed" "$copied"; fi
}

# A name that does not exist typed into the chooser; the title of the toolkit's complaint in `complaint`,
# empty when none showed within 10 s.
type_a_wrong_name() {
  local title
  complaint=""
  drive keys "$chooser" 20 "text:$work/docs/no-such-file-$serial.xml" Return
  for _ in $(seq 50); do
    while IFS= read -r title; do
      case $title in Vostrandimeko|Progress|Message|Preferences|"About Vostrandimeko"|"$chooser") ;; *) complaint=$title ;; esac
    done < <(drive titles)
    [ -n "$complaint" ] && return
    sleep 0.2
  done
}

action_wrong() {
  open_chooser wrong || return
  type_a_wrong_name
  if [ -n "$complaint" ]; then
    drive drawn "$complaint" 10
    hand_over_meanwhile wrong "$complaint" || return
    drive keys "$complaint" 10 Return && drive gone "$complaint" 10
  fi
  # The first Escape puts away the typed location, the next one cancels the chooser.
  local escapes
  for escapes in 1 2 3; do
    drive keys "$chooser" 10 Escape
    drive gone "$chooser" 2 && break
  done
  if drive gone "$chooser" 0.1; then log_action wrong "${complaint:-no complaint}" "cancelled with $escapes Escape"
  else log_action wrong "${complaint:-no complaint}" "chooser stayed"; drive close "$chooser"; fi
}

action_prefs() {
  wait_idle 20 || { log_action prefs "busy"; return; }
  drive keys Vostrandimeko 20 F10 Right Up Return
  if ! drive wait Preferences 20; then log_action prefs "never showed"; return; fi
  hand_over_meanwhile prefs Preferences || return
  drive keys Preferences 20 Escape
  if drive gone Preferences 10; then log_action prefs "cancelled"; else drive close Preferences; log_action prefs "closed by its box"; fi
}

action_about() {
  wait_idle 20 || { log_action about "busy"; return; }
  drive keys Vostrandimeko 20 F10 Left Up Return
  if ! drive wait "About Vostrandimeko" 20; then log_action about "never showed"; return; fi
  drive drawn "About Vostrandimeko" 20
  hand_over_meanwhile about "About Vostrandimeko" || return
  if [ $((RANDOM % 2)) -eq 0 ]; then drive close "About Vostrandimeko"; else drive keys "About Vostrandimeko" 10 Escape; fi
  if drive gone "About Vostrandimeko" 10; then log_action about "closed"; else log_action about "stayed"; fi
}

action_answer() {
  local waiting
  waiting=$(drive titles | grep -vx -e Vostrandimeko | paste -sd, -)
  answer_waiting
  log_action answer "${waiting:-nothing waited}"
}

# The mix, in percent; --mix a,b,c takes the actions named, each as often.
pick_action() {
  if [ -n "$mix" ]; then
    local chosen
    IFS=, read -ra chosen <<<"$mix"
    action=${chosen[RANDOM % ${#chosen[@]}]}
    return
  fi
  local roll=$((RANDOM % 100))
  if [ $roll -lt 38 ]; then action=handover
  elif [ $roll -lt 52 ]; then action=open
  elif [ $roll -lt 60 ]; then action=stop
  elif [ $roll -lt 70 ]; then action=wrong
  elif [ $roll -lt 80 ]; then action=prefs
  elif [ $roll -lt 90 ]; then action=about
  else action=answer; fi
}

echo "soak of $duration s on $DISPLAY, seed $seed, an action every ~$interval s; output in $out"
next_shot=$shots_every
while [ "$(elapsed_s)" -lt "$duration" ]; do
  if ! kill -0 "$program_pid" 2>/dev/null; then log_action soak "the program ended"; break; fi
  if [ "$(elapsed_s)" -ge "$next_shot" ]; then shot "every-$(elapsed_s)s"; next_shot=$((next_shot + shots_every)); fi
  serial=$((serial + 1))
  pick_action
  counts[$action]=$(( ${counts[$action]:-0} + 1 ))
  "action_$action"
  # A pause of the interval, give or take half of it (drawn here: a subshell's RANDOM is not the seeded one).
  jitter=$((RANDOM % 1000))
  sleep "$(awk -v i="$interval" -v r="$jitter" 'BEGIN {printf "%.2f", i * (0.5 + r / 1000)}')"
done
soak_length=$(elapsed_s)

# The end: what waits answered and the batches done, then one more hand-over that must be converted.
wait_idle 60 || log_action end "a batch or a window would not end"
shot end
alive=no answering=no
kill -0 "$program_pid" 2>/dev/null && alive=yes
if [ $alive = yes ]; then
  drive drawn Vostrandimeko 20 && answering=yes
  copy_fixture letter.xml "final" handover
  hand_over final "$copied"
  for _ in $(seq 100); do [ -e "$work/docs/final.rtf" ] && break; sleep 0.2; done
  wait_idle 20
fi
rss_end=$(rss_kb)
rss_peak=$(rss_kb VmHWM)
# The end comes as SIGTERM while the toolkit's own complaint waits over the chooser, where a program that
# hears signals only in its own loop would not hear it.
ended_in="-"
if kill -0 "$program_pid" 2>/dev/null; then
  complaint=""
  open_chooser end && type_a_wrong_name && [ -n "$complaint" ] && drive drawn "$complaint" 10
  waiting=$(drive titles | grep -vx -e Vostrandimeko | paste -sd, -)
  signalled=$(now_ms)
  kill -TERM "$program_pid"
  for tenths in $(seq 150); do
    kill -0 "$program_pid" 2>/dev/null || break
    [ "$tenths" -eq 50 ] && shot "sigterm-unheard-5s"
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then ended_in="no end 15 s after SIGTERM (killed)"
  else ended_in="$(( $(now_ms) - signalled )) ms"; fi
  ended_in="$ended_in, while ${waiting:-nothing} waited"
fi

# What a start costs before any hand-over: the median of five that only print the usage.
baseline=()
for _ in 1 2 3 4 5; do
  begun=$(now_us)
  "${session[@]}" "$program" --no-such-option >/dev/null 2>&1 </dev/null
  baseline+=($(( ($(now_us) - begun) / 1000 )))
done
mapfile -t baseline < <(printf '%s\n' "${baseline[@]}" | sort -n)

{
  echo "soak length: ${soak_length} s (asked ${duration} s), seed $seed, interval ~$interval s"
  printf 'actions:'; for a in handover open stop wrong prefs about answer; do printf ' %s %s' "$a" "${counts[$a]:-0}"; done; echo
  echo "program alive at the end: $alive; main window answering: $answering; SIGTERM at the end: $ended_in"
  echo "program RSS: start $((rss_start / 1024)) MiB, end $((rss_end / 1024)) MiB, peak $((${rss_peak:-0} / 1024)) MiB"
  echo "pictures of the screen while a hand-over went unanswered over ${stuck_after} s: $stuck"
  echo "a start that hands nothing over (prints its usage): median ${baseline[2]} ms of 5"
} >"$out/summary.txt"
"$python" "$root/bench/desktop_soak_report.py" "$out/handovers.log" "$out/accepted.txt" "$out/actions.log" >>"$out/summary.txt"
cat "$out/summary.txt"
echo "logs and pictures: $out"
# The documents and their conversions go unless the output lies among them or KEEP_WORK=1.
case $out in "$work"/*) ;; *) [ "${KEEP_WORK:-0}" = 1 ] || rm -rf "$work" ;; esac
