#!/usr/bin/env bash
# How a run of several jobs ends when it is told to, or loses a worker, tried again and again:
#   bench/jobs_endings.sh [PROGRAM]
# Four ways, TRIES times each (20 unless given), on `--jobs 4 --to text` over a folder of the shared
# corpus's documents (CORPUS, ../shared/corpus beside the repository unless given), each try on a fresh
# copy with a home of its own, the signal coming at a random moment while the run converts:
#   kill-worker   SIGKILL to one worker: its file is told as not converted ("its job was ended by SIGKILL"),
#                 or, killed after it put the output in place, as converted ("was converted, but its job…")
#   ctrl-c        one SIGINT to the run's process group, as the terminal's Ctrl-C sends it
#   timeout-int   `timeout --preserve-status -s INT`, which passes the signal on to its own group too
#   timeout-term  the same with SIGTERM
# A line a try: its status, whether the run told what it expects (the stop's report, or the dead worker's
# file with its signal), and what was left: outputs under a final name for a file not converted (or
# empty), hidden temporary files beside the inputs, and the run's folders in the temporary-files folder.
# A try is right when its status is 1, it told what it should and left nothing; a worker killed after it
# put its output in place is right with the status of a run without a kill (some of the corpus's
# documents do not convert) when every file its kills touched is told as converted and has its output; a
# try whose kill or signal came when no file was in hand ("early/late") is right when it ends as a run
# without it and leaves nothing. The last lines count the right tries of each way, and the early or late
# ones among them (WAYS chooses some of them). Run on demand; nothing here is a test.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${CORPUS:-$root/../shared/corpus}
tries=${TRIES:-20}
[ -d "$corpus/realworld-docx" ] || { echo "jobs_endings: no corpus at $corpus (CORPUS names it)" >&2; exit 2; }
bench_root=$root
. "$root/bench/release-program.sh"
program=${1:-$root/build-release/bin/vostrandimeko}
ensure_release_program "$program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/originals"
i=0
for file in "$corpus"/realworld-docx/*.docx "$corpus"/docx/*.docx; do
  cp "$file" "$(printf '%s/originals/doc%03d.docx' "$work" "$i")"
  i=$((i + 1))
done

# Starts the command with SIGINT handled by default, whatever this script was started with.
heard_as_in_a_terminal='import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execvp(sys.argv[1], sys.argv[1:])'

# The workers of the run: the children of its process.
workers_of() { cat /proc/"$1"/task/*/children 2>/dev/null; }

# A random delay in seconds, 0.3 to 1.5, for the signal to land while the run converts (after its workers
# have started, for the ways that send it themselves).
random_delay() { awk -v r="$RANDOM" 'BEGIN { printf "%.2f", 0.3 + (r % 120) / 100 }'; }

# The status of a run that nothing stops: some documents of the corpus do not convert, so a try whose
# killed worker had put its output in place ends as this one does.
mkdir -p "$work/whole/home" && cp -r "$work/originals" "$work/whole/docs"
env -i HOME="$work/whole/home" PATH=/usr/bin:/bin "$program" --jobs 4 --to text "$work/whole/docs" >/dev/null 2>&1
whole_status=$?
rm -rf "$work/whole"

printf '%-13s %4s %7s %6s %10s %13s %12s %6s\n' way try status told leftovers hidden_temps run_folders right
declare -A right_count idle_count
ways=${WAYS:-kill-worker ctrl-c timeout-int timeout-term}
for way in $ways; do
  right_count[$way]=0
  for ((try = 1; try <= tries; try++)); do
    run="$work/$way-$try"
    mkdir -p "$run/home" && cp -r "$work/originals" "$run/docs"
    environment=(env -i HOME="$run/home" PATH=/usr/bin:/bin)
    delay=$(random_delay)
    case $way in
      kill-worker|ctrl-c)
        # With job control the run is a process group of its own, and it hears SIGINT as in a terminal:
        # a script's background commands start with it ignored, and so does all of a script started in
        # the background, which the program would keep ignoring.
        set -m
        "${environment[@]}" python3 -c "$heard_as_in_a_terminal" "$program" --jobs 4 --to text "$run/docs" \
          >"$run/out" 2>"$run/err" &
        pid=$!
        set +m
        # The delay counts from when the run has its workers, not from a start that may still be loading.
        for ((wait = 0; wait < 200; wait++)); do
          [ -n "$(workers_of "$pid")" ] && break
          sleep 0.05
        done
        sleep "$delay"
        if [ "$way" = kill-worker ]; then
          victim=$(workers_of "$pid" | tr ' ' '\n' | grep . | shuf -n 1)
          [ -n "$victim" ] && kill -KILL "$victim"
        else
          kill -INT -- "-$pid" 2>/dev/null
        fi
        wait "$pid"
        status=$?
        ;;
      timeout-int|timeout-term)
        signal=${way#timeout-}
        setsid timeout --preserve-status -s "${signal^^}" "$delay" "${environment[@]}" "$program" --jobs 4 --to text \
          "$run/docs" >"$run/out" 2>"$run/err"
        status=$?
        ;;
    esac
    all="$run/out $run/err"
    converted_told=0
    if [ "$way" = kill-worker ]; then
      told=$(grep -c "its job was ended by SIGKILL" $all | awk -F: '{ s += $NF } END { print s + 0 }')
      # A file told as converted by a killed worker: its output is there, or it counts as left over wrong.
      missing=0
      while IFS= read -r name; do
        converted_told=$((converted_told + 1))
        [ -s "${name%.docx}.txt" ] || missing=$((missing + 1))
      done < <(grep -ho "The file '[^']*' was converted, but its job was ended by SIGKILL" $all |
               sed "s/^The file '//; s/' was converted.*//")
      # The killed worker's file: no output of its name.
      leftovers=0
      while IFS= read -r name; do
        stem=${name%.docx}
        ls "$stem".txt "$stem"[0-9]*.txt >/dev/null 2>&1 && leftovers=$((leftovers + 1))
      done < <(grep -ho "Could not convert the file '[^']*': its job was ended by SIGKILL" $all |
               sed "s/^Could not convert the file '//; s/': its job.*//")
      leftovers=$((leftovers + missing))
    else
      told=$(grep -c "The batch was stopped" $all | awk -F: '{ s += $NF } END { print s + 0 }')
      leftovers=0
    fi
    leftovers=$((leftovers + $(find "$run/docs" -name '*.txt' -size 0 | wc -l)))
    hidden=$(find "$run/docs" -name '.Vostrandimeko temporary file*' | wc -l)
    folders=$(find "$run/home" -path '*Vostrandimeko temporary files/jobs-*' -maxdepth 4 -type d 2>/dev/null | wc -l)
    right=no
    expected_status=1
    [ "$converted_told" -ge 1 ] && [ "$converted_told" -eq "$told" ] && expected_status=$whole_status
    [ "$status" -eq "$expected_status" ] && [ "$told" -ge 1 ] && [ "$leftovers" -eq 0 ] && [ "$hidden" -eq 0 ] &&
      [ "$folders" -eq 0 ] && right=yes && right_count[$way]=$((right_count[$way] + 1))
    # A worker killed while it held no file (after its last one), or a signal after the run ended, tells
    # nothing to check: the run ends as one without it does, and leaves nothing.
    if [ "$told" -eq 0 ] && [ "$status" -eq "$whole_status" ] && [ "$leftovers" -eq 0 ] && [ "$hidden" -eq 0 ] &&
      [ "$folders" -eq 0 ]; then
      right="early/late"
      idle_count[$way]=$((${idle_count[$way]:-0} + 1))
    fi
    printf '%-13s %4d %7d %6d %10d %13d %12d %6s\n' "$way" "$try" "$status" "$told" "$leftovers" "$hidden" "$folders" "$right"
    rm -rf "$run"
  done
done
for way in $ways; do
  printf '%-13s right in %d of %d tries, %d of them early or late (nothing in hand to lose)\n' "$way" \
    "$((${right_count[$way]} + ${idle_count[$way]:-0}))" "$tries" "${idle_count[$way]:-0}"
done
