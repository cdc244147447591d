#!/usr/bin/env bash
# Times one large generated document converted through the desktop progress window and from the
# command line without windows, in one run, and prints both medians and their ratio:
#   bench/progress_window_vs_terminal.sh [PROGRAM] [MEGABYTES]
# The document is a .docx of about MEGABYTES (default 27) of WordprocessingML: paragraphs of plain,
# bold and italic runs. The window runs on an X server of the script's own (xvfb-run), started once, so
# its start-up is not counted. Every figure is the median of RUNS (default 3) runs, each on a fresh copy,
# the two kinds taking turns.
# PROGRAM defaults to build-release/bin/vostrandimeko (with vostrandimeko-desktop.so beside it), built
# here in Release when missing. The machines are shared and noisy: only the ratio from one run counts.
# Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}
megabytes=${2:-27}
runs=${RUNS:-3}

bench_root=$root
. "$root/bench/release-program.sh"
on_own_display PROGRESS_BENCH_DISPLAY "$program" "$0" "$program" "$megabytes"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$program" "$work" "$megabytes" "$runs" "$root/bench/long_docx.py" <<'PY'
import os, shutil, statistics, subprocess, sys, time

program, work, megabytes, runs = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[5])))
from long_docx import DesktopBench

bench = DesktopBench(work, megabytes)
source, window_env, terminal_env = bench.source, bench.window_env, bench.terminal_env

def once(env):
    folder = os.path.join(work, f"run-{time.monotonic_ns()}")
    os.makedirs(folder)
    copy = os.path.join(folder, "long.docx")
    shutil.copyfile(source, copy)
    start = time.perf_counter()
    done = subprocess.run([program, copy], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=900)
    seconds = time.perf_counter() - start
    converted = os.path.exists(os.path.join(folder, "long.rtf"))
    shutil.rmtree(folder)
    if done.returncode != 0 or not converted:
        sys.exit(f"the conversion failed (status {done.returncode}): {done.stderr.decode(errors='replace')}")
    return seconds

# The two kinds take turns, so a change in the machine's load meets both alike.
pairs = [(once(window_env), once(terminal_env)) for _ in range(runs)]
window = statistics.median(pair[0] for pair in pairs)
terminal = statistics.median(pair[1] for pair in pairs)
ratio = window / terminal
print(f"medians of {runs} runs, fresh copies each time; long.docx: {os.path.getsize(source) / 1e6:.1f} MB, "
      f"{bench.xml_bytes / 1e6:.1f} MB of XML, {bench.paragraphs} paragraphs")
print(f"  {'through the desktop progress window':<44} {window * 1000:8.0f} ms")
print(f"  {'from the command line, no windows':<44} {terminal * 1000:8.0f} ms")
print(f"  {'window / command line':<44} {ratio:8.2f}  (aim <= 1.2: {'met' if ratio <= 1.2 else 'NOT met'})")
PY
