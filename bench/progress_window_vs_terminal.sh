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

if [ -z "${PROGRESS_BENCH_DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "progress_window_vs_terminal: xvfb-run is missing (Debian xvfb)" >&2; exit 2; }
  if [ ! -x "$program" ] || [ ! -e "$(dirname "$program")/vostrandimeko-desktop.so" ]; then
    cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTRANDIMEKO_TESTS=OFF \
      -DVOSTRANDIMEKO_BENCH=OFF >/dev/null
    cmake --build "$root/build-release" --target vostrandimeko vostrandimeko-desktop >/dev/null
  fi
  PROGRESS_BENCH_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program" "$megabytes"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$program" "$work" "$megabytes" "$runs" "$root/bench/long_docx.py" <<'PY'
import os, shutil, statistics, subprocess, sys, time

program, work, megabytes, runs = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])

sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[5])))
from long_docx import long_docx, program_settings

source = os.path.join(work, "long.docx")
xml_bytes, n = long_docx(source, megabytes)

# No running program to hand the file to: each run converts it itself.
base = program_settings(os.path.join(work, "settings"))
window_env = dict(base, DISPLAY=os.environ["DISPLAY"], VOSTRANDIMEKO_WINDOWS="desktop")
terminal_env = dict(base, VOSTRANDIMEKO_WINDOWS="headless")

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
      f"{xml_bytes / 1e6:.1f} MB of XML, {n} paragraphs")
print(f"  {'through the desktop progress window':<44} {window * 1000:8.0f} ms")
print(f"  {'from the command line, no windows':<44} {terminal * 1000:8.0f} ms")
print(f"  {'window / command line':<44} {ratio:8.2f}  (aim <= 1.2: {'met' if ratio <= 1.2 else 'NOT met'})")
PY
