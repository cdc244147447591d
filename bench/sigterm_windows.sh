#!/usr/bin/env bash
# How long the program takes to end when SIGTERM, SIGINT or SIGHUP comes while one of its windows waits
# for the person (the first-run question, the tour, File > Open..., the toolkit's own message inside it
# when the name typed is no file, Open Folder..., About, the preferences, the folder chooser of "Choose
# while converting" during a batch, a start's own summary and failure message), and the status it ends
# with, as a table of window by signal. The window tests (EndWhileAWindowWaitsTest) start the program on
# an X server of their own, bring each window up as a person would and send the signal; this script runs
# them RUNS times (default 3) and prints the median time for each window and signal with the statuses
# seen. A program that has not ended a minute after the signal fails its test and shows as "-".
#   bench/sigterm_windows.sh [BUILD_DIR]
# BUILD_DIR defaults to build-release/ (its tests/desktop_tests and the program beside it). FILTER narrows
# the cases (a gtest pattern of the parameter names, as "*FileOpen*"). Run on demand.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-release}
runs=${RUNS:-3}
filter=${FILTER:-*}
tests=$build/tests/desktop_tests
[ -x "$tests" ] || { echo "$tests is missing: build the tests first" >&2; exit 2; }
lines=$(mktemp)
trap 'rm -f "$lines"' EXIT
for _ in $(seq "$runs"); do
  VDK_EVERY_SIGNAL=1 "$root/tests/desktop/run-with-display.sh" "$tests" --gtest_filter="EachWindow/EndWhileAWindowWaitsTest.*/$filter" \
    | grep -E '^SIG[A-Z]+ while ' >>"$lines" || true
done
python3 - "$lines" "$runs" <<'PY'
import re, statistics, sys
order, signals, times, statuses = [], [], {}, {}
for line in open(sys.argv[1]):
    m = re.match(r'(SIG[A-Z]+) while (\S+) waits \("(.*)"\): ended after (\d+) ms, status (\d+)', line)
    if not m:
        continue
    signal, name, ms, status = m.group(1), m.group(2), int(m.group(4)), m.group(5)
    if name not in order:
        order.append(name)
    if signal not in signals:
        signals.append(signal)
    times.setdefault((name, signal), []).append(ms)
    statuses.setdefault((name, signal), set()).add(status)
print(f"Time to end after the signal, and status, while a window waits (median of {sys.argv[2]} runs):")
print(f"  {'window':<28}" + "".join(f" {s:>18}" for s in signals))
for name in order:
    cells = []
    for signal in signals:
        key = (name, signal)
        if key in times:
            cells.append(f"{statistics.median(times[key]):>7.0f} ms, st {'/'.join(sorted(statuses[key]))}")
        else:
            cells.append("-")
    print(f"  {name:<28}" + "".join(f" {c:>18}" for c in cells))
PY
