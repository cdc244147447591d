#!/usr/bin/env bash
# How long Stop takes on a large document: SIGTERM sent at three moments of one conversion, to the
# command line (no windows) and to the desktop program with its progress window, and the time from the
# signal to the program's end, as medians:
#   bench/stop_latency.sh [PROGRAM] [MEGABYTES]
# The document is bench/long_docx.py's (default 27 MB of WordprocessingML). The moments:
#   reading    300 ms after "Loading:" shows: the main part is inflated and its XML parsed
#   gathering  1 s into "Reading:": the main story's paragraphs are gathered
#   writing    300 ms into "Writing:": the RTF is written
# The command line's progress lines (on a pseudo-terminal) say when each moment comes. The desktop
# program shows no lines: its moments are the command line's times, moved by the difference between the
# two programs' first opening of the document. Every run must end with status 1, leaving no output and
# no temporary file. The window's Stop button answers through the same poll as its SIGTERM.
# PROGRAM defaults to build-release/bin/vostrandimeko (with vostrandimeko-desktop.so beside it), built
# in Release when missing; RUNS (default 5) runs a moment. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}
megabytes=${2:-27}
runs=${RUNS:-5}

if [ -z "${STOP_BENCH_DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "stop_latency: xvfb-run is missing (Debian xvfb)" >&2; exit 2; }
  if [ ! -x "$program" ] || [ ! -e "$(dirname "$program")/vostrandimeko-desktop.so" ]; then
    cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTRANDIMEKO_TESTS=OFF \
      -DVOSTRANDIMEKO_BENCH=OFF >/dev/null
    cmake --build "$root/build-release" --target vostrandimeko vostrandimeko-desktop >/dev/null
  fi
  STOP_BENCH_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program" "$megabytes"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$program" "$work" "$megabytes" "$runs" "$root/bench/long_docx.py" <<'PY'
import os, pty, re, select, shutil, signal, statistics, subprocess, sys, time

program, work, megabytes, runs = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[5])))
from long_docx import long_docx, program_settings

source = os.path.join(work, "long.docx")
xml_bytes, paragraphs = long_docx(source, megabytes)
base = program_settings(os.path.join(work, "settings"))
terminal_env = dict(base, VOSTRANDIMEKO_WINDOWS="headless")
window_env = dict(base, DISPLAY=os.environ["DISPLAY"], VOSTRANDIMEKO_WINDOWS="desktop")

# Each moment: the phase whose line starts it, and how long into that phase the signal goes.
MOMENTS = [("reading", "Loading:", 0.3), ("gathering", "Reading:", 1.0), ("writing", "Writing:", 0.3)]


def fresh_copy():
    folder = os.path.join(work, f"run-{time.monotonic_ns()}")
    os.makedirs(folder)
    copy = os.path.join(folder, "long.docx")
    shutil.copyfile(source, copy)
    return folder, copy


def has_open(pid, path):
    try:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            try:
                if os.readlink(f"/proc/{pid}/fd/{fd}") == path:
                    return True
            except OSError:
                pass
    except OSError:
        pass
    return False


class Run:
    """One conversion: started at once, its first opening of the document noted, its phases read from
    the progress lines when it writes them on a pseudo-terminal."""

    def __init__(self, env, with_lines):
        self.folder, self.copy = fresh_copy()
        self.master = None
        stderr = subprocess.DEVNULL
        if with_lines:
            self.master, slave = pty.openpty()
            stderr = slave
        self.start = time.perf_counter()
        self.process = subprocess.Popen([program, self.copy], env=env, stdout=subprocess.DEVNULL, stderr=stderr)
        if with_lines:
            os.close(slave)
        self.pending = b""
        self.phases = {}    # phase label -> seconds from the start when it first showed
        self.opened = None  # seconds from the start when the document was first open

    def watch(self, until):
        """Follows the run until until(self) or its end; answers whether until came first."""
        while self.process.poll() is None:
            if self.opened is None and has_open(self.process.pid, self.copy):
                self.opened = time.perf_counter() - self.start
            if until(self):
                return True
            if self.master is not None:
                ready, _, _ = select.select([self.master], [], [], 0.002)
                if ready:
                    try:
                        self.pending += os.read(self.master, 65536)
                    except OSError:
                        pass
                    *lines, self.pending = self.pending.split(b"\r")
                    for line in lines:
                        for label in ("Loading:", "Reading:", "Writing:"):
                            if label.encode() in line and label not in self.phases:
                                self.phases[label] = time.perf_counter() - self.start
            else:
                time.sleep(0.002)
        return until(self)

    def end(self):
        self.process.wait(timeout=900)
        if self.master is not None:
            os.close(self.master)
        left = sorted(os.listdir(self.folder))
        shutil.rmtree(self.folder)
        return self.process.returncode, left


def terminate_and_time(run):
    sent = time.perf_counter()
    run.process.send_signal(signal.SIGTERM)
    run.process.wait(timeout=900)
    latency = time.perf_counter() - sent
    status, left = run.end()
    if status != 1 or left != ["long.docx"]:
        sys.exit(f"a stopped run ended with status {status}, leaving {left}")
    return latency


# The command line's timeline, and the first opening of the document by each program.
calibration = Run(terminal_env, True)
calibration.watch(lambda run: False)
status, _ = calibration.end()
if status != 0:
    sys.exit(f"the conversion failed (status {status})")
total = time.perf_counter() - calibration.start
timeline = {name: calibration.phases[label] + delay for name, label, delay in MOMENTS}
window_open = Run(window_env, False)
window_open.watch(lambda run: run.opened is not None)
window_open.process.send_signal(signal.SIGTERM)
window_open.end()
shift = window_open.opened - calibration.opened

results = []
for name, label, delay in MOMENTS:
    terminal, window = [], []
    for _ in range(runs):
        run = Run(terminal_env, True)
        if not run.watch(lambda r: label in r.phases and time.perf_counter() - r.start >= r.phases[label] + delay):
            sys.exit(f"the run ended before {name}")
        terminal.append(terminate_and_time(run))
        run = Run(window_env, False)
        if not run.watch(lambda r: time.perf_counter() - r.start >= timeline[name] + shift):
            sys.exit(f"the window's run ended before {name}")
        window.append(terminate_and_time(run))
    results.append((name, statistics.median(terminal), statistics.median(window)))

print(f"long.docx: {os.path.getsize(source) / 1e6:.1f} MB, {xml_bytes / 1e6:.1f} MB of XML, {paragraphs} paragraphs; "
      f"a whole conversion {total:.2f} s; medians of {runs} runs")
print(f"  {'moment':<10} {'at (s)':>7} {'command line (ms)':>18} {'window (ms)':>12}")
for name, terminal, window in results:
    print(f"  {name:<10} {timeline[name]:7.2f} {terminal * 1000:18.0f} {window * 1000:12.0f}")
worst = max(max(t, w) for _, t, w in results)
print(f"  slowest: {worst * 1000:.0f} ms (aim <= 500 ms: {'met' if worst <= 0.5 else 'NOT met'})")
PY
