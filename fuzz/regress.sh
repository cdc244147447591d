#!/usr/bin/env bash
# The fuzz regression run: every target over each of its seeds in fuzz/corpus/<target>/, once. Fails when a
# target crashes, times out or runs out of memory on any seed (libFuzzer's default limits).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/fuzz/build.sh"

source "$root/fuzz/env.sh"

# The targets run side by side, a core each (each runs its seeds one after another); their verdicts are
# told in the targets' order once all have ended.
run_target() {
  local folder=$1 target fuzzer seeds log
  target=$(basename "$folder")
  fuzzer="$root/build-fuzz/fuzz/${target}_fuzzer"
  seeds=("$folder"*)
  log="$root/build-fuzz/regress-$target.log"
  if "$fuzzer" "${seeds[@]}" >"$log" 2>&1; then
    echo "fuzz regression: $target passed on ${#seeds[@]} seeds" >"$log.verdict"
  else
    rm -f "$log.verdict"
  fi
}

folders=("$root"/fuzz/corpus/*/)
rm -f "$root"/build-fuzz/regress-*.log.verdict
running=0
for folder in "${folders[@]}"; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$folder" &
  running=$((running + 1))
done
wait

failed=()
for folder in "${folders[@]}"; do
  target=$(basename "$folder")
  log="$root/build-fuzz/regress-$target.log"
  if [ -f "$log.verdict" ]; then
    cat "$log.verdict"
  else
    echo "fuzz regression: $target FAILED (log: $log)" >&2
    grep -E '^(Running|==[0-9]+==ERROR|SUMMARY)|runtime error' "$log" | tail -n 5 >&2 || true
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz regression: failed: ${failed[*]}" >&2
  exit 1
fi
