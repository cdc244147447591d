#!/usr/bin/env bash
# How long the program takes to end when SIGTERM comes while one of its windows waits for the person
# (the first-run question, the tour, File > Open..., Open Folder..., About, the preferences, the folder
# chooser of "Choose while converting" during a batch, a start's own summary and failure message), and
# the status it ends with, as a table. The window tests (EndWhileAWindowWaitsTest) start the program on an
# X server of their own, bring each window up as a person would and send the signal; this script runs
# them RUNS times (default 3) and prints the median time for each window with the statuses seen.
#   bench/sigterm_windows.sh [BUILD_DIR]
# BUILD_DIR defaults to build-release/ (its tests/desktop_tests and the program beside it). Run on demand.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-release}
runs=${RUNS:-3}
tests=$build/tests/desktop_tests
[ -x "$tests" ] || { echo "$tests is missing: build the tests first" >&2; exit 2; }
lines=$(mktemp)
trap 'rm -f "$lines"' EXIT
for _ in $(seq "$runs"); do
  "$root/tests/desktop/run-with-display.sh" "$tests" --gtest_filter='EachWindow/EndWhileAWindowWaitsTest.*' \
    | grep '^SIGTERM while ' >>"$lines" || true
done
python3 - "$lines" "$runs" <<'PY'
import re, statistics, sys
order, times, statuses, titles = [], {}, {}, {}
for line in open(sys.argv[1]):
    m = re.match(r'SIGTERM while (\S+) waits \("(.*)"\): ended after (\d+) ms, status (\d+)', line)
    if not m:
        continue
    name, title, ms, status = m.group(1), m.group(2), int(m.group(3)), m.group(4)
    if name not in times:
        order.append(name)
        times[name], statuses[name] = [], set()
    titles[name] = title
    times[name].append(ms)
    statuses[name].add(status)
print(f"SIGTERM while a window waits (median of {sys.argv[2]} runs; a window missing here failed its test):")
print(f"  {'window':<28} {'title':<28} {'ended after':>12}  status")
for name in order:
    print(f"  {name:<28} {titles[name]:<28} {statistics.median(times[name]):>9.0f} ms  {'/'.join(sorted(statuses[name]))}")
PY
