#!/usr/bin/env bash
# How soon SIGTERM ends the command line on a document large in one direction: each shape of
# bench/lookup_shapes.py at its 4N (and, when SHAPES has no "long paragraph" yet, one paragraph of about
# 80 MB of WordprocessingML made of bench/long_docx.py's runs) is converted once unstopped to learn how long
# it takes, then ten times more, each sent SIGTERM at a moment of its own: 5%, 15%, ... 95% of that time
# (MOMENTS=N: N runs at moments spread so, for a closer look at one shape).
# Documents go to RTF (the command line's default; workbooks to its default CSV), and the long paragraph
# also to UTF-16 text (--to unicode). Printed for each shape and output: the unstopped time, how many runs
# the signal stopped, the median and slowest time from the signal to the program's end, whether every
# stopped run wrote the batch's closing lines ("The batch was stopped. ..." on standard error: a batch that
# the watchdog's last resort ended writes only its one line), and the statuses of the stopped runs.
#   bench/stop_growth.sh [PROGRAM [OTHER-PROGRAM]] [-- SHAPE...]
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. With
# OTHER-PROGRAM (a build before a change, say) both are timed, their runs taking turns. A signal waits until
# the program catches SIGTERM (before that it takes the default action, which no poll can change); a run
# whose conversion was done when the signal came is counted as done first, not timed. The aim: every
# shape's slowest stop within 250 ms, with the closing lines. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench_root=$root
. "$root/bench/release-program.sh"
read_programs_and_names "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

MOMENTS=${MOMENTS:-10} PYTHONPATH="$root/bench${PYTHONPATH:+:$PYTHONPATH}" python3 - "$work" "${programs[@]}" -- "${names[@]}" <<'PY'
import os, shutil, signal, statistics, subprocess, sys, time, zipfile
from long_docx import CONTENT_TYPES, RELATIONSHIPS, W, paragraph
from lookup_shapes import SHAPES
from signal_ready import catches_sigterm

work = sys.argv[1]
split = sys.argv.index("--", 2)
programs = sys.argv[2:split]

LONG_PARAGRAPH = "long paragraph"
LONG_PARAGRAPH_MEGABYTES = 80


def write_long_paragraph(path, n):
    """One paragraph of the runs of long_docx's paragraphs, about N MB of XML."""
    runs, size, index = [], 0, 0
    while size < n * 1e6:
        run = paragraph(index)[len("<w:p>"):-len("</w:p>")]
        runs.append(run)
        size += len(run)
        index += 1
    document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document {W}><w:body><w:p>'
                + "".join(runs) + "</w:p></w:body></w:document>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("[Content_Types].xml", CONTENT_TYPES)
        package.writestr("_rels/.rels", RELATIONSHIPS)
        package.writestr("word/document.xml", document)


# Shape -> (writer, extension, size written): SHAPES at 4N, and the long paragraph at its size when
# SHAPES has none of its own.
shapes = {name: (writer, extension, 4 * n) for name, (writer, extension, n) in SHAPES.items()}
if LONG_PARAGRAPH not in shapes:
    shapes[LONG_PARAGRAPH] = (write_long_paragraph, "docx", LONG_PARAGRAPH_MEGABYTES)
chosen = sys.argv[split + 1:] or list(shapes)
unknown = [name for name in chosen if name not in shapes]
if unknown:
    sys.exit(f"no such shape: {', '.join(unknown)} (shapes: {', '.join(shapes)})")

# The closing line of a batch that heard its stop (resources/strings: 30420).
CLOSING = b"The batch was stopped."
MOMENT_COUNT = int(os.environ["MOMENTS"])
MOMENTS = [(2 * i + 1) / (2 * MOMENT_COUNT) for i in range(MOMENT_COUNT)]
LIMIT = 0.25


def outputs(name, extension):
    """The command line's options for each output timed: its default, and UTF-16 text for the long paragraph."""
    if extension != "docx":
        return [("default", [])]
    chosen = [("RTF", ["--to", "rtf"])]
    if name == LONG_PARAGRAPH:
        chosen.append(("UTF-16", ["--to", "unicode"]))
    return chosen


class Run:
    """One conversion of a fresh copy of SOURCE, in a folder and a home of its own, with no display."""

    def __init__(self, program, source, options):
        self.folder = os.path.join(work, "run")
        shutil.rmtree(self.folder, ignore_errors=True)
        home = os.path.join(self.folder, "home")
        os.makedirs(home)
        self.copy = os.path.join(self.folder, os.path.basename(source))
        shutil.copyfile(source, self.copy)
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_CACHE_HOME=os.path.join(home, "cache"))
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            environment.pop(name, None)
        self.errors = open(os.path.join(self.folder, "errors.txt"), "w+b")
        self.start = time.perf_counter()
        self.process = subprocess.Popen([program, *options, self.copy], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=self.errors)

    def finish(self):
        """Waits for the end (a wait without a timeout blocks rather than polls); answers the status and
        whether the closing lines were written."""
        status = self.process.wait()
        self.ended = time.perf_counter()
        self.errors.seek(0)
        closed = CLOSING in self.errors.read()
        self.errors.close()
        shutil.rmtree(self.folder)
        return status, closed


def unstopped(program, source, options):
    run = Run(program, source, options)
    status, _ = run.finish()
    if status != 0:
        sys.exit(f"{program} failed on {os.path.basename(source)} (status {status})")
    return run.ended - run.start


def stopped_at(program, source, options, at):
    """SIGTERM `at` seconds into a run (or once the program catches it, if later): answers (the seconds to
    the end, the status and whether the closing lines came, or None when the conversion was done first),
    and the seconds the run took."""
    run = Run(program, source, options)
    while run.process.poll() is None and (time.perf_counter() - run.start < at
                                          or not catches_sigterm(run.process.pid)):
        time.sleep(0.001)
    if run.process.poll() is not None:
        run.finish()
        return None, run.ended - run.start
    sent = time.perf_counter()
    run.process.send_signal(signal.SIGTERM)
    status, closed = run.finish()
    latency = run.ended - sent
    return (None if status == 0 else (latency, status, closed)), run.ended - run.start


def stopped_at_moment(program, source, options, moment, whole):
    """stopped_at the moment's share of the whole time; a run done first (a machine less busy than when the
    whole was timed) is run once more at the same share of its own time."""
    stop, took = stopped_at(program, source, options, moment * whole)
    if stop is None:
        stop, _ = stopped_at(program, source, options, moment * took)
    return stop


for index, program in enumerate(programs):
    print(f"program {index + 1}: {program}")
print(f"{'shape':<22} {'output':<8} {'prog':>4} {'size':>7} {'whole':>8} {'stopped':>7} {'median':>7} "
      f"{'slowest':>8} {'closing':>8}  statuses")
worst = 0.0
for name in chosen:
    writer, extension, size = shapes[name]
    source = os.path.join(work, f"{name.replace(' ', '-')}.{extension}")
    writer(source, size)
    for output, options in outputs(name, extension):
        # A first run warms the caches; the second gives the time the moments divide.
        whole = {program: min(unstopped(program, source, options) for _ in range(2)) for program in programs}
        stops = {program: [] for program in programs}
        for moment in MOMENTS:
            for program in programs:
                stops[program].append(stopped_at_moment(program, source, options, moment, whole[program]))
        for index, program in enumerate(programs):
            timed = [stop for stop in stops[program] if stop is not None]
            latencies = [latency for latency, _, _ in timed]
            statuses = sorted({status for _, status, _ in timed})
            closing = "all" if all(closed for _, _, closed in timed) else \
                f"{sum(not closed for _, _, closed in timed)} lack"
            median = statistics.median(latencies) * 1000 if latencies else 0.0
            slowest = max(latencies) * 1000 if latencies else 0.0
            if index == 0:
                worst = max(worst, slowest)
            print(f"{name:<22} {output:<8} {index + 1:>4} {os.path.getsize(source) / 1e6:>6.1f}M {whole[program]:>7.2f}s "
                  f"{len(timed):>4}/{MOMENT_COUNT:<2} {median:>5.0f}ms {slowest:>6.0f}ms {closing:>8}  "
                  f"{','.join(str(s) for s in statuses) or '-'}", flush=True)
    os.remove(source)
print(f"slowest stop of program 1: {worst:.0f} ms (aim <= {LIMIT * 1000:.0f} ms: "
      f"{'met' if worst <= LIMIT * 1000 else 'NOT met'})")
PY
