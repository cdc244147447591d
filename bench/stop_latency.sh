#!/usr/bin/env bash
# How long Stop takes on a large document: SIGTERM sent at three moments of one conversion to the
# command line (no windows) and to the desktop program with its progress window, and the progress
# window's Stop button clicked at the same moments, with the time from each to the program's end, as
# medians:
#   bench/stop_latency.sh [PROGRAM] [MEGABYTES] [INPUT]
# The document is bench/long_docx.py's (default 27 MB of WordprocessingML). The moments:
#   reading    200 ms after "Loading:" shows: the main part is inflated and its XML parsed
#   gathering  1 s into "Reading:": the main story's paragraphs are gathered
#   writing    300 ms into "Writing:": the RTF is written
# The command line's progress lines (on a pseudo-terminal) say when each moment comes. The desktop
# program shows no lines: its reading and gathering come as long after its first opening of the
# document as the command line's did, and its writing 300 ms after its temporary output file appears.
# Every run must end with status 1, leaving no output and no temporary file; a run that ended before its
# moment came is run again. The button is clicked with xdotool (installed from Debian when missing) at
# its place in the window, worked out from the window's size and the dialog's layout. The desktop tells a
# batch that Stop ended in a message: a click is timed to that message (or to the program's end), which
# is then closed with Return so that the program ends.
# Then, for any moment, the command line is sent SIGTERM every 100 ms of the conversion, of the .docx and
# of the same paragraphs as Word 2003 XML, and the slowest stop of each is printed.
# Then the inputs that each make one step of the conversion long (bench/stop_inputs.py), each stopped at
# every moment of its conversion, a run a moment, from the first moment until a run is done before its stop:
#   wide       a 1 KB workbook whose one cell stands at XFD10000 (its CSV walks 16384 x 10000 empty
#              cells): SIGTERM to the command line every 500 ms
#   entries    a .docx whose package also holds 400,000 empty entries (the zip directory's walk): SIGTERM
#              to the command line every 100 ms
#   lists      a .docx of 30,000 paragraphs, each in a list of its own of nine levels: the desktop
#              progress window's Stop clicked every 100 ms
#   big        bench/long_docx.py's document of 150 MiB of WordprocessingML: SIGTERM to the command line
#              every 100 ms (the longest sweep: half an hour or more with PARALLEL=4)
#   html       an embedded HTML page (altChunk) whose one element holds 60,000 attributes without values,
#              which the attribute limit refuses: SIGTERM to the command line every 50 ms
# A SIGTERM waits until the program catches it (a signal that comes while the program is still loaded,
# on a busy machine, takes the default action); a click after which the conversion still runs half a second
# to its end was not heard, and counts with that time. Printed for each: its size, how many moments were
# stopped up to which, and the median and slowest stop.
# ONLY (default "long wide entries lists big html") names the parts to run, "long" being the long
# document's moments and sweeps above. PARALLEL (default 4) runs that many SIGTERM runs of an input's
# sweep side by side, each its own moment (their load only makes a stop slower); clicks go one at a time.
# With INPUT, a document of any kind the program reads (a hostile one, say), MEGABYTES is not used and no
# document is generated: INPUT may never show the progress lines the moments wait for, so SIGTERM goes to
# the command line and to the desktop program, and the progress window's Stop is clicked (as soon as the
# window shows), at fixed delays from the start: DELAYS, in seconds (default "0.1 0.5 1 10": the last comes
# after a slow start tag's read, while the element is built). Printed for each: the median and slowest
# time from the stop to the program's end, the statuses, the files left beside the document, and the runs
# that ended before their stop came; a run still going 400 s after its stop is ended and counted. No
# sweep follows.
# PROGRAM defaults to build-release/bin/vostrandimeko (with vostrandimeko-desktop.so beside it), built
# in Release when missing; RUNS (default 5) runs a moment of the long document. Run on demand; nothing here
# is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}
megabytes=${2:-27}
input=${3:-}
runs=${RUNS:-5}
delays=${DELAYS:-0.1 0.5 1 10}
only=${ONLY:-long wide entries lists big html}
parallel=${PARALLEL:-4}
[ -z "$input" ] || [ -f "$input" ] || { echo "$(basename "$0"): no such document: $input" >&2; exit 2; }
[ -z "$input" ] || input=$(realpath "$input")

bench_root=$root
. "$root/bench/release-program.sh"
ensure_command xdotool xdotool
on_own_display STOP_BENCH_DISPLAY "$program" "$0" "$program" "$megabytes" ${input:+"$input"}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DELAYS=$delays ONLY=$only PARALLEL=$parallel python3 - "$program" "$work" "$megabytes" "$runs" "$root/bench/long_docx.py" \
  ${input:+"$input"} <<'PY'
import math, os, pty, re, select, shutil, signal, statistics, subprocess, sys, tempfile, threading, time

program, work, megabytes, runs = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[5])))
given_document = sys.argv[6] if len(sys.argv) > 6 else None
from long_docx import DesktopBench, long_docx, long_word2003
import stop_inputs
from signal_ready import catches_sigterm

PARTS = os.environ["ONLY"].split()
# The long document is written only for its own part.
bench = DesktopBench(work, megabytes if "long" in PARTS and not given_document else 0, given_document)
source, terminal_env, window_env = bench.source, bench.terminal_env, bench.window_env

# Each moment: the phase whose line starts it, and how long into that phase the signal goes.
MOMENTS = [("reading", "Loading:", 0.2), ("gathering", "Reading:", 1.0), ("writing", "Writing:", 0.3)]
# What the program writes beside the document until the output is whole.
TEMPORARY_OUTPUT = "Vostrandimeko temporary file 1"


def fresh_copy(document):
    folder = tempfile.mkdtemp(prefix="run-", dir=work)
    copy = os.path.join(folder, os.path.basename(document))
    shutil.copyfile(document, copy)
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

    def __init__(self, env, with_lines, document=source):
        self.folder, self.copy = fresh_copy(document)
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
        self.writing = None  # seconds from the start when the temporary output file appeared

    def since_start(self):
        return time.perf_counter() - self.start

    def watch(self, until):
        """Follows the run until until(self) or its end; answers whether until came while it ran."""
        while self.process.poll() is None:
            if self.opened is None and has_open(self.process.pid, self.copy):
                self.opened = self.since_start()
            if self.writing is None and os.path.exists(os.path.join(self.folder, TEMPORARY_OUTPUT)):
                self.writing = self.since_start()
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
        return False

    def end(self):
        self.process.wait(timeout=900)
        if self.master is not None:
            os.close(self.master)
        left = sorted(os.listdir(self.folder))
        shutil.rmtree(self.folder)
        return self.process.returncode, left


def terminate(run):
    """Sends SIGTERM; answers the seconds until the program ended, its status and the files it left."""
    sent = time.perf_counter()
    run.process.send_signal(signal.SIGTERM)
    # A wait without a timeout blocks in waitpid; with one, Python polls in steps of up to 50 ms.
    run.process.wait()
    latency = time.perf_counter() - sent
    status, left = run.end()
    return latency, status, left


def stopped_as_it_must(run, latency, status, left):
    """The latency of a run that SIGTERM stopped as it must: status 1, only the document left."""
    if status != 1 or left != [os.path.basename(run.copy)]:
        sys.exit(f"a stopped run ended with status {status}, leaving {left}")
    return latency


# The progress window (resources/dialogs/ProgWindow.dialog): 227 by 91 dialog units, its Stop button at
# 5, 60, 50 by 14.
DIALOG_SIZE = (227, 91)
STOP_CENTRE = (5 + 50 / 2, 60 + 14 / 2)


def progress_window(run):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(run.process.pid), "--name", "Progress"],
                           capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def stop_button(window):
    """Where the Stop button's centre lies in the window, in its pixels; None when the window has closed
    since it was found (its conversion done)."""
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True).stdout
    geometry = dict(line.split("=", 1) for line in shell.split() if "=" in line)
    if "WIDTH" not in geometry or "HEIGHT" not in geometry:
        return None
    return (round(STOP_CENTRE[0] * int(geometry["WIDTH"]) / DIALOG_SIZE[0]),
            round(STOP_CENTRE[1] * int(geometry["HEIGHT"]) / DIALOG_SIZE[1]))


def click(window, x, y):
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], check=True)


def stop_told(run, sent):
    """Waits for the end of a batch that Stop ended: the message that tells it, or the program's end.
    Answers the seconds from sent to that end; the message is then closed, so that the program ends."""
    while run.process.poll() is None and time.perf_counter() - sent < STOPPED_RUN_LIMIT:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(run.process.pid), "--name",
                                "Message"], capture_output=True, text=True).stdout.split()
        if found:
            told = time.perf_counter() - sent
            close_message(run, found[0])
            return told
    return time.perf_counter() - sent


def close_message(run, window):
    """Presses Return in the message until the program ends: a message just shown may not take the key yet."""
    for _ in range(50):
        subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True)
        subprocess.run(["xdotool", "key", "Return"], capture_output=True)
        try:
            run.process.wait(timeout=0.2)
            return
        except subprocess.TimeoutExpired:
            pass


def click_stop_and_time(run):
    """Clicks the progress window's Stop; answers the seconds until the batch ended as it must."""
    window = progress_window(run)
    button = stop_button(window) if window is not None else None
    if button is None:
        sys.exit("the progress window is not showing")
    sent = time.perf_counter()
    click(window, *button)
    latency = stop_told(run, sent)
    return stopped_as_it_must(run, latency, *run.end())


def finished_first(run, status, left):
    """Whether the conversion was done when the stop came: its output whole and the program on its way out,
    where a SIGTERM takes its default action (status -15) or comes too late to matter (status 0)."""
    return status in (0, -signal.SIGTERM) and len(left) > 1


def terminate_unless_finished(run):
    """The latency of SIGTERM as it must stop a run, or None when the conversion was done before it."""
    latency, status, left = terminate(run)
    return None if finished_first(run, status, left) else stopped_as_it_must(run, latency, status, left)


def stopped_at(env, with_lines, due, stop=terminate_unless_finished):
    """The latency of a stop (SIGTERM unless told) when due(run) first holds; a run that ends before, or
    whose conversion was done when the stop came, is run again."""
    for _ in range(3):
        run = Run(env, with_lines)
        if run.watch(due):
            latency = stop(run)
            if latency is not None:
                return latency
        else:
            run.end()
    sys.exit("three runs ended before their moment came")


# A document of the caller's: stops at fixed delays from the start, since a hostile document may never show
# the progress lines that the moments wait for.
FIXED_DELAYS = [float(delay) for delay in os.environ["DELAYS"].split()]
# How long a stopped run may go on before it is ended (it is then counted, not timed).
STOPPED_RUN_LIMIT = 400
# How long a click waits for the progress window to show.
WINDOW_WAIT = 10


def send_sigterm(run):
    """SIGTERM now; answers the moment it was sent (the end is the program's, timed by the caller)."""
    sent = time.perf_counter()
    run.process.send_signal(signal.SIGTERM)
    return sent, None


def click_stop(run):
    """Clicks Stop as soon as the progress window shows; answers the moment of the click and the seconds
    until the batch was told as ended, or None when no window showed within WINDOW_WAIT."""
    window, button = showing_stop_button(run)
    if button is None:
        return None
    sent = time.perf_counter()
    click(window, *button)
    return sent, stop_told(run, sent)


def showing_stop_button(run):
    """The progress window and its Stop button's place, once the window shows; (None, None) when no window
    showed within WINDOW_WAIT or the run ended first."""
    waited_until = time.perf_counter() + WINDOW_WAIT
    while run.process.poll() is None and time.perf_counter() < waited_until:
        window = progress_window(run)
        button = stop_button(window) if window is not None else None
        if button is not None:
            return window, button
    return None, None


def stop_after(env, delay, stop):
    """One run of the document stopped by stop(run) `delay` seconds after its start. Answers what came of it:
    ("stopped", seconds to the end, status, files left), ("ended first", seconds from the start, status),
    ("no window",) or ("still going",)."""
    run = Run(env, False)
    if not run.watch(lambda r: r.since_start() >= delay):
        status, _ = run.end()
        return ("ended first", run.since_start(), status)
    stopped = stop(run)
    if stopped is None:
        run.process.kill()
        run.end()
        return ("no window",)
    sent, told = stopped
    # A wait without a timeout blocks in waitpid, so the end is seen at once; a timer ends a run that does
    # not stop.
    limit = threading.Timer(STOPPED_RUN_LIMIT, run.process.kill)
    limit.start()
    run.process.wait()
    latency = told if told is not None else time.perf_counter() - sent
    limit.cancel()
    status, left = run.end()
    if latency >= STOPPED_RUN_LIMIT:
        return ("still going",)
    return ("stopped", latency, status, [name for name in left if name != os.path.basename(run.copy)])


def described(outcomes):
    """One line for a delay's runs; answers it and the slowest stop (seconds) among them."""
    by_kind = {kind: [o for o in outcomes if o[0] == kind]
               for kind in ("stopped", "ended first", "still going", "no window")}
    parts, slowest = [], 0.0
    if by_kind["stopped"]:
        latencies = [o[1] for o in by_kind["stopped"]]
        slowest = max(latencies)
        statuses = "/".join(str(status) for status in sorted({o[2] for o in by_kind["stopped"]}))
        left = sorted({name for o in by_kind["stopped"] for name in o[3]})
        parts.append(f"{len(latencies)} stopped: median {statistics.median(latencies) * 1000:.0f} ms, slowest "
                     f"{slowest * 1000:.0f} ms, status {statuses}, left {', '.join(left) if left else 'nothing else'}")
    if by_kind["ended first"]:
        statuses = "/".join(str(status) for status in sorted({o[2] for o in by_kind["ended first"]}))
        parts.append(f"{len(by_kind['ended first'])} ended before the stop "
                     f"(by {max(o[1] for o in by_kind['ended first']):.2f} s, status {statuses})")
    if by_kind["still going"]:
        slowest = float("inf")
        parts.append(f"{len(by_kind['still going'])} still going {STOPPED_RUN_LIMIT} s after the stop, and ended")
    if by_kind["no window"]:
        parts.append(f"{len(by_kind['no window'])} showed no progress window within {WINDOW_WAIT} s")
    return "; ".join(parts), slowest


def time_fixed_delays():
    print(f"{os.path.basename(source)}: {os.path.getsize(source) / 1e6:.3f} MB; {runs} runs a delay; "
          "times from the stop to the program's end")
    worst = 0.0
    for title, env, stop in (("SIGTERM, command line", terminal_env, send_sigterm),
                             ("SIGTERM, window", window_env, send_sigterm),
                             ("Stop clicked", window_env, click_stop)):
        for delay in FIXED_DELAYS:
            line, slowest = described([stop_after(env, delay, stop) for _ in range(runs)])
            worst = max(worst, slowest)
            print(f"  {title:<22} {delay * 1000:5.0f} ms after the start: {line}", flush=True)
    print(f"  slowest: {worst * 1000:.0f} ms (aim <= 500 ms: {'met' if worst <= 0.5 else 'NOT met'})")


if given_document is not None:
    time_fixed_delays()
    sys.exit(0)

# Any moment: a run of the document stopped every step from its start until a run is done before its
# stop. A signal that comes once the output is whole may find the conversion done (status 0, or -15 once
# the program no longer watches for it on its way out): that run ends the sweep. Runs side by side take
# their moments in order; a later moment's run that still stopped (the runs' times vary) counts all the same.
SWEEP_STEP = 0.1


def stopped_at_moment(document, env, stop, at, signal_stop):
    """The latency of stop(run) `at` seconds into a run of the document, or None when the conversion was
    done first. A signal waits until the program catches SIGTERM, should that come later; a click waits for
    nothing."""
    run = Run(env, False, document)
    if not run.watch(lambda r: r.since_start() >= at and (not signal_stop or catches_sigterm(r.process.pid))):
        run.end()
        return None
    return stop(run)


def sweep_moments(document, env=terminal_env, stop=terminate_unless_finished, step=SWEEP_STEP, parallel=1):
    """Every moment's stop over the whole conversion: [(moment, latency)] in the moments' order."""
    signal_stop = stop is terminate_unless_finished
    stops, lock, failures = [], threading.Lock(), []
    state = {"next": 0, "done_from": math.inf}

    def work():
        while True:
            with lock:
                at = step / 2 + state["next"] * step
                if at >= state["done_from"] or failures:
                    return
                state["next"] += 1
            try:
                latency = stopped_at_moment(document, env, stop, at, signal_stop)
            except BaseException as failure:  # sys.exit in a thread ends only the thread: handed on
                with lock:
                    failures.append(failure)
                return
            with lock:
                if latency is None:
                    state["done_from"] = min(state["done_from"], at)
                else:
                    stops.append((at, latency))

    workers = [threading.Thread(target=work) for _ in range(parallel)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    if failures:
        raise failures[0]
    return sorted(stops)


# A click after which the conversion still ran this long to its end was not heard, however it ended.
MISSED_CLICK = 0.5


def summary(stops):
    """The median and slowest stop (s), the moment of the slowest, and how many moments there were."""
    if not stops:
        return 0.0, 0.0, 0.0, 0
    latencies = [latency for _, latency in stops]
    worst_at, worst = max(stops, key=lambda stop: stop[1])
    return statistics.median(latencies), worst, worst_at, len(stops)


def click_unless_finished(run):
    """Clicks Stop in the progress window; answers the seconds until the batch ended as it must, or None
    when the conversion was done before the click. A conversion that went on to its end long after the
    click did not hear it: the time to its end is answered."""
    window, button = showing_stop_button(run)
    if button is None:
        if run.process.poll() is None:
            sys.exit(f"no progress window showed within {WINDOW_WAIT} s")
        status, left = run.end()
        if finished_first(run, status, left):
            return None
        sys.exit(f"a run without its window ended with status {status}, leaving {left}")
    sent = time.perf_counter()
    click(window, *button)
    latency = stop_told(run, sent)
    status, left = run.end()
    if finished_first(run, status, left):
        return latency if latency > MISSED_CLICK else None
    return stopped_as_it_must(run, latency, status, left)


worst = 0.0

if "long" in PARTS:
    # The command line's timeline (after a first run that warms the caches).
    for _ in range(2):
        calibration = Run(terminal_env, True)
        calibration.watch(lambda run: False)
        status, _ = calibration.end()
        if status != 0:
            sys.exit(f"the conversion failed (status {status})")
    total = calibration.since_start()
    timeline = {name: calibration.phases[label] + delay for name, label, delay in MOMENTS}

    def terminal_due(name, label, delay):
        return lambda run: label in run.phases and run.since_start() >= run.phases[label] + delay

    def window_due(name, label, delay):
        if name == "writing":
            return lambda run: run.writing is not None and run.since_start() >= run.writing + delay
        after_opening = timeline[name] - calibration.opened
        return lambda run: run.opened is not None and run.since_start() >= run.opened + after_opening

    results = []
    for moment in MOMENTS:
        terminal = [stopped_at(terminal_env, True, terminal_due(*moment)) for _ in range(runs)]
        window = [stopped_at(window_env, False, window_due(*moment)) for _ in range(runs)]
        clicked = [stopped_at(window_env, False, window_due(*moment), click_stop_and_time) for _ in range(runs)]
        results.append((moment[0], statistics.median(terminal), statistics.median(window), statistics.median(clicked)))

    # Any moment, over the .docx and over the same paragraphs as Word 2003 XML.
    word2003 = os.path.join(work, "long.xml")
    long_word2003(word2003, megabytes)
    sweeps = [("long.docx", summary(sweep_moments(source))), ("long.xml (Word 2003)", summary(sweep_moments(word2003)))]

    print(f"long.docx: {os.path.getsize(source) / 1e6:.1f} MB, {bench.xml_bytes / 1e6:.1f} MB of XML, "
          f"{bench.paragraphs} paragraphs; "
          f"a whole conversion {total:.2f} s; medians of {runs} runs")
    print(f"  {'moment':<10} {'at (s)':>7} {'SIGTERM, command line':>22} {'SIGTERM, window':>16} {'Stop clicked':>13}  (ms)")
    for name, terminal, window, clicked in results:
        print(f"  {name:<10} {timeline[name]:7.2f} {terminal * 1000:22.0f} {window * 1000:16.0f} {clicked * 1000:13.0f}")
    print(f"  any moment, command line, every {SWEEP_STEP * 1000:.0f} ms from the start:")
    for name, (median, slowest, at, count) in sweeps:
        print(f"  {name:<22} {count:3d} moments, median {median * 1000:4.0f} ms, slowest {slowest * 1000:4.0f} ms at {at:.2f} s")
    worst = max([worst] + [max(stops) for _, *stops in results] + [slowest for _, (_, slowest, _, _) in sweeps])
    sys.stdout.flush()

# The inputs that each make one step long: (part, title, file name, writer, how it is stopped, step).
PARALLEL = int(os.environ["PARALLEL"])
INPUTS = [
    ("wide", "wide sheet, one cell at XFD10000", "wide.xlsx", stop_inputs.wide_sheet, "SIGTERM", 0.5),
    ("entries", "package of 400,000 entries", "entries.docx", stop_inputs.many_entries, "SIGTERM", 0.1),
    ("lists", "30,000 lists of nine levels", "lists.docx", stop_inputs.many_lists, "Stop clicked", 0.1),
    ("big", "150 MiB of document XML", "big.docx", lambda path: long_docx(path, 150 * (1 << 20) / 1e6),
     "SIGTERM", 0.1),
    ("html", "HTML chunk, 60,000 bare attributes", "html.docx", stop_inputs.html_attributes, "SIGTERM", 0.05),
]
for part, title, name, write, stop, step in INPUTS:
    if part not in PARTS:
        continue
    document = os.path.join(work, name)
    write(document)
    started = time.perf_counter()
    if stop == "SIGTERM":
        stops = sweep_moments(document, terminal_env, terminate_unless_finished, step, PARALLEL)
    else:
        stops = sweep_moments(document, window_env, click_unless_finished, step)
    median, slowest, at, count = summary(stops)
    worst = max(worst, slowest)
    last = stops[-1][0] if stops else 0.0
    print(f"{title} ({name}, {os.path.getsize(document) / 1e6:.3f} MB): {stop} every {step * 1000:.0f} ms, "
          f"{count} moments up to {last:.2f} s: median {median * 1000:.0f} ms, slowest {slowest * 1000:.0f} ms "
          f"at {at:.2f} s (the sweep took {time.perf_counter() - started:.0f} s)", flush=True)
    os.remove(document)

print(f"slowest: {worst * 1000:.0f} ms (aim <= 500 ms: {'met' if worst <= 0.5 else 'NOT met'})")
PY
