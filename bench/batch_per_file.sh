#!/usr/bin/env bash
# What a file costs inside a batch against what it costs alone: small real .docx documents converted to
# RTF in one call (1, 20, 24 and 200 of them) and each in a call of its own, by one program or several
# side by side:
#   bench/batch_per_file.sh [PROGRAM...]
# For each count and program: processor time (user and system), system calls (strace -f -c: all of them,
# and the madvise and futex ones, the costs a batch adds between files when it gives memory back, makes
# fresh pages resident or starts threads) and peak memory (GNU time's maximum resident size; for the
# calls of one file each, the largest), per file; and the share of the one call's processor time in the
# sum of the single calls' (how much of a file's cost the batch spares: start-up, libraries, settings).
# The documents are the shared corpus's (CORPUS, ../shared/corpus beside the repository unless given:
# docx/ and realworld-docx/) of at most 64 KB that the first program converts alone with status 0, taken
# by name; a count past them takes them again under other names. Each run converts fresh copies in a
# folder of its own, as a user would (env -i, a home of its own, --to rtf --no-summary where the
# program has these options: an older build has none and writes RTF by default). Times are the
# median of RUNS runs (default 3) of the one call, and the sum of one run of each single call; system
# calls are counted in one more run, apart, since strace slows what it counts (of the single calls, over
# the first 24). COUNTS (default "1 20 24 200") names the batch sizes.
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing; strace and
# GNU time are installed from Debian when missing. The machines are shared and noisy: compare figures of
# one run only. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${CORPUS:-$root/../shared/corpus}
runs=${RUNS:-3}
counts=${COUNTS:-1 20 24 200}
[ -d "$corpus/docx" ] || { echo "batch_per_file: no corpus at $corpus (CORPUS names it)" >&2; exit 2; }

bench_root=$root
. "$root/bench/release-program.sh"
ensure_command strace strace
read_programs_and_names "$@"
programs_given=()
for program in "${programs[@]}"; do programs_given+=("$(realpath "$program")"); done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

COUNTS=$counts python3 - "$work" "$corpus" "$runs" "${programs_given[@]}" <<'PY'
import glob, os, shutil, statistics, subprocess, sys, threading

work, corpus, runs, programs = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
counts = [int(count) for count in os.environ["COUNTS"].split()]
most_bytes = 64 * 1024


known_options = {}


def options_of(program):
    """RTF and no summary, said on the command line where the program has the options (an older build
    writes RTF by default and has none)."""
    if program not in known_options:
        shown = subprocess.run([program, "--help"], capture_output=True, text=True, env={"PATH": "/usr/bin:/bin"})
        known_options[program] = ["--to", "rtf", "--no-summary"] if "--to" in shown.stdout + shown.stderr else []
    return known_options[program]


def run(program, folder, names, trace=None):
    """Converts NAMES (copied from the corpus into FOLDER, emptied first) in one call of PROGRAM; answers
    (user seconds, system seconds, peak KB, status), and writes the strace summary to TRACE when given."""
    shutil.rmtree(folder, ignore_errors=True)
    home = os.path.join(folder, "home")
    os.makedirs(home)
    inputs = []
    for index, source in enumerate(names):
        copy = os.path.join(folder, "%03d-%s" % (index, os.path.basename(source)))
        shutil.copyfile(source, copy)
        inputs.append(copy)
    command = ["env", "-i", "HOME=" + home, "PATH=/usr/bin:/bin", program] + options_of(program) + inputs
    if trace:
        command = ["strace", "-f", "-c", "-o", trace] + command
    # The peak is GNU time's: a process forked from this script would count the script's own memory in
    # its peak. The times are those wait4 tells of GNU time and what it ran, to the microsecond (GNU time
    # rounds to 10 ms, a small file's whole cost). A run that hangs is stopped after ten minutes.
    report = os.path.join(folder, "peak.txt")
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report] + command,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=folder)
    stopper = threading.Timer(600, process.kill)
    stopper.start()
    _, status, usage = os.wait4(process.pid, 0)
    stopper.cancel()
    process.returncode = os.waitstatus_to_exitcode(status)
    with open(report) as text:
        peak = int(text.read().split()[-1])
    return usage.ru_utime, usage.ru_stime, peak, process.returncode


def calls(trace):
    """All system calls of an strace -c summary, and its madvise and futex calls."""
    found = {"total": 0, "madvise": 0, "futex": 0}
    with open(trace) as text:
        for line in text:
            fields = line.split()
            if len(fields) >= 5 and fields[-1] in ("total", "madvise", "futex") and fields[3].isdigit():
                found[fields[-1]] = int(fields[3])
    return found


candidates = sorted(path for folder in ("docx", "realworld-docx")
                    for path in glob.glob(os.path.join(corpus, folder, "*.docx"))
                    if os.path.getsize(path) <= most_bytes)
documents = []
for path in candidates:
    if len(documents) >= max(counts):
        break
    if run(programs[0], os.path.join(work, "probe"), [path])[3] == 0:
        documents.append(path)
if not documents:
    sys.exit("batch_per_file: no small .docx in %s converts" % corpus)
print("%d documents of at most %d KB, %d KB in all (first %s)" % (
    len(documents), most_bytes // 1024, sum(os.path.getsize(p) for p in documents) // 1024,
    os.path.basename(documents[0])))


def measure(program, names, alone):
    """The figures of NAMES in one call, or in a call each when ALONE, per file: (user, system, peak KB)
    and the system calls. One call's times are the median of the runs'; the single calls are run once
    each, their sum being a mean already, and their system calls are counted over the first 24."""
    totals = []
    for _ in range(1 if alone else runs):
        user = system = peak = 0
        for group in ([[name] for name in names] if alone else [names]):
            u, s, p, _ = run(program, os.path.join(work, "run"), group)
            user, system, peak = user + u, system + s, max(peak, p)
        totals.append((user, system, peak))
    counted = {"total": 0, "madvise": 0, "futex": 0}
    traced = [[name] for name in names[:24]] if alone else [names]
    trace = os.path.join(work, "strace.txt")
    for group in traced:
        run(program, os.path.join(work, "run"), group, trace)
        for key, value in calls(trace).items():
            counted[key] += value
    files_traced = sum(len(group) for group in traced)
    middle = lambda index: statistics.median(total[index] for total in totals)
    return (middle(0) / len(names), middle(1) / len(names), middle(2),
            {key: value / files_traced for key, value in counted.items()})


header = "%-6s %-10s %-9s %9s %9s %9s %8s %8s %8s %8s %7s" % (
    "files", "program", "calls", "user ms", "sys ms", "cpu ms", "syscall", "madvise", "futex", "peak MB",
    "share")
for count in counts:
    names = [documents[i % len(documents)] for i in range(count)]
    print()
    print(header)
    for index, program in enumerate(programs):
        label = "#%d" % (index + 1)
        together = measure(program, names, alone=False)
        separate = measure(program, names, alone=True)
        for kind, figures in (("one", together), ("each", separate)):
            user, system, peak, counted = figures
            share = ""
            if kind == "one":
                share = "%.2f" % ((together[0] + together[1]) / max(separate[0] + separate[1], 1e-9))
            print("%-6d %-10s %-9s %9.1f %9.1f %9.1f %8.1f %8.1f %8.1f %8.1f %7s" % (
                count, label, kind, 1000 * user, 1000 * system, 1000 * (user + system), counted["total"],
                counted["madvise"], counted["futex"], peak / 1024, share))
print()
print("Per file: times and system calls divided by the files; peak of the call (each: the largest call's).")
print("share: the one call's processor time over the sum of the calls of one file each.")
for index, program in enumerate(programs):
    print("#%d %s" % (index + 1, program))
PY
