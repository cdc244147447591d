#!/usr/bin/env bash
# A folder of 200 real documents converted with 1, 2, 4 and 8 jobs (--jobs N):
#   bench/jobs.sh [PROGRAM]
#   SHAPE=small bench/jobs.sh [PROGRAM]   (200 copies of the corpus's smallest document instead)
# For each count of jobs: the wall time, the processor time of the whole run (user and system, the
# workers' included: GNU time counts every descendant the run waited for), the speed-up over one job,
# and the peak memory of the whole run against the run's memory budget. The peak is the largest sum of
# the resident sizes of the run and all its workers, sampled every 100 ms (GNU time's maximum
# resident size is the largest single process's, which says nothing of N workers together); a sample can
# miss a short peak, so it is a floor.
# The documents are the shared corpus's (CORPUS, ../shared/corpus beside the repository unless given:
# realworld-docx/ then docx/), copied into a temporary folder under new names and taken again until
# there are 200 (COUNT). With SHAPE=small every document is the smallest of docx/: what the run costs
# per file beside the conversion. Each distinct document is also converted alone, for the bound a run of
# N jobs cannot beat: max(the slowest file alone, one job's time / N), printed with each run's ratio to it. Each run converts a fresh copy, with a home of its own, --to rtf --no-summary.
# Then the machine's own floor for the processor time: the slowest file converted by N separate programs
# at once against one after another (N the largest count of jobs), which no run of N jobs can beat here.
# VOSTRANDIMEKO_MEMORY_BUDGET (MiB) is the run's budget when set, shared out among the workers.
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. The machines
# are shared and noisy: compare figures of one run only. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${CORPUS:-$root/../shared/corpus}
count=${COUNT:-200}
jobs_list=${JOBS:-1 2 4 8}
[ -d "$corpus/realworld-docx" ] || { echo "jobs: no corpus at $corpus (CORPUS names it)" >&2; exit 2; }

bench_root=$root
. "$root/bench/release-program.sh"
program=${1:-$root/build-release/bin/vostrandimeko}
ensure_gnu_time
ensure_release_program "$program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/originals"
documents=()
if [ "${SHAPE:-corpus}" = small ]; then
  documents+=("$(ls -S "$corpus"/docx/*.docx | tail -n 1)")
else
  for folder in realworld-docx docx; do
    for file in "$corpus/$folder"/*.docx; do [ -f "$file" ] && documents+=("$file"); done
  done
fi
for ((i = 0; i < count; i++)); do
  cp "${documents[i % ${#documents[@]}]}" "$(printf '%s/originals/doc%03d.docx' "$work" "$i")"
done

# The sum of the resident sizes (KiB) of the process and its descendants now: one `ps` a sample, so that
# sampling takes little of the cores the run is measured on.
sum_tree_kib() {
  ps -eo pid=,ppid=,rss= | awk -v root="$1" '
    { parent[$1] = $2; rss[$1] = $3 }
    END {
      for (pid in parent) {
        for (p = pid; p != "" && p != 0 && p != 1; p = parent[p]) if (p == root) { total += rss[pid]; break }
      }
      print total + 0
    }'
}

# The slowest document alone (each distinct document once, one job, its wall time): the bound a run of
# N jobs cannot beat is the time of its slowest file, not of its largest.
mkdir -p "$work/alone/home"
alone=0
slowest=""
distinct=$(( ${#documents[@]} < count ? ${#documents[@]} : count ))
for ((i = 0; i < distinct; i++)); do
  original=$(printf '%s/originals/doc%03d.docx' "$work" "$i")
  cp "$original" "$work/alone/"
  start=$(date +%s.%N)
  env -i HOME="$work/alone/home" PATH=/usr/bin:/bin "$program" --to rtf --no-summary "$work/alone/$(basename "$original")" \
    >/dev/null 2>&1 || true
  took=$(echo "$(date +%s.%N) - $start" | bc -l)
  if [ "$(echo "$took > $alone" | bc -l)" = 1 ]; then alone=$took; slowest=$(basename "$original"); fi
  rm -f "$work/alone/"*.*
done
printf 'slowest file alone: %.2f s (%s)\n' "$alone" "$slowest"

# What the machine itself gives N programs at once: the slowest file converted by N separate programs one
# after another, then all at once, each on a copy of its own. The processor time of the second over the
# first is what N jobs cannot beat here (caches, memory and the host's other guests are shared), however
# little the run adds; a virtual machine's cores are often not idle cores.
most_jobs=${jobs_list##* }
floor="$work/floor"
mkdir -p "$floor/home"
for ((i = 0; i < most_jobs; i++)); do cp "$work/originals/$slowest" "$floor/copy$i.docx"; done
convert_copies() {  # "serial" or "together": the processor time (user + system) of converting every copy
  local how=$1 i
  /usr/bin/time -f '%U %S' -o "$floor/time" bash -c '
    how=$1 program=$2 home=$3; shift 3
    for copy in "$@"; do
      if [ "$how" = together ]; then
        env -i HOME="$home" PATH=/usr/bin:/bin "$program" --to rtf --no-summary --if-exists replace "$copy" >/dev/null 2>&1 &
      else
        env -i HOME="$home" PATH=/usr/bin:/bin "$program" --to rtf --no-summary --if-exists replace "$copy" >/dev/null 2>&1
      fi
    done
    wait' _ "$how" "$program" "$floor/home" "$floor"/copy*.docx || true
  tail -n 1 "$floor/time" | awk '{print $1 + $2}'
}
serial_cpu=$(convert_copies serial)
together_cpu=$(convert_copies together)
printf 'the machine with %d programs at once: processor time %.2f s against %.2f s one after another (%.2f, the floor of an %d-job run'"'"'s processor time over one job'"'"'s)\n' \
  "$most_jobs" "$together_cpu" "$serial_cpu" "$(echo "$together_cpu / $serial_cpu" | bc -l)" "$most_jobs"

budget_mib=${VOSTRANDIMEKO_MEMORY_BUDGET:-2048}
printf '%-5s %9s %9s %8s %12s %12s %9s %8s\n' jobs wall_s cpu_s speedup peak_MiB budget_MiB bound_s vs_bound
base_wall=""
for jobs in $jobs_list; do
  run="$work/run-$jobs"
  rm -rf "$run" && mkdir -p "$run/home" && cp -r "$work/originals" "$run/docs"
  start=$(date +%s.%N)
  env -i HOME="$run/home" PATH=/usr/bin:/bin ${VOSTRANDIMEKO_MEMORY_BUDGET:+VOSTRANDIMEKO_MEMORY_BUDGET=$VOSTRANDIMEKO_MEMORY_BUDGET} \
    /usr/bin/time -f '%U %S' -o "$run/time" "$program" --jobs "$jobs" --to rtf --no-summary "$run/docs" \
    >"$run/out" 2>"$run/err" &
  timer=$!
  peak=0
  while kill -0 "$timer" 2>/dev/null; do
    now=$(sum_tree_kib "$timer")
    [ "$now" -gt "$peak" ] && peak=$now
    sleep 0.1
  done
  wait "$timer" || echo "jobs $jobs: status $? (some documents do not convert; see $run/err)" >&2
  end=$(date +%s.%N)
  wall=$(echo "$end - $start" | bc -l)
  cpu=$(tail -n 1 "$run/time" | awk '{print $1 + $2}')  # after GNU time's line for a status other than 0
  [ -z "$base_wall" ] && base_wall=$wall
  bound=$(echo "b = $base_wall / $jobs; if (b < $alone) b = $alone; b" | bc -l)
  converted=$(find "$run/docs" -name '*.rtf' | wc -l)
  printf '%-5s %9.2f %9.2f %8.2f %12.1f %12s %9.2f %8.2f   (%d converted)\n' "$jobs" "$wall" "$cpu" \
    "$(echo "$base_wall / $wall" | bc -l)" "$(echo "$peak / 1024" | bc -l)" "$budget_mib" "$bound" \
    "$(echo "$wall / $bound" | bc -l)" "$converted"
done
