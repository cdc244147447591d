#!/usr/bin/env bash
# Whether a conversion keeps to its memory budget: converts each input of bench/memory_budget_shapes.py
# (ordinary paragraphs of 48 and 190 MiB; 450,000 short paragraphs; 141 MiB of empty paragraphs packed in 211 KB and 145 MB of
# one-letter paragraphs, each with and without a document type; one shared string of 1 MiB shown in 300
# and in 12,000 cells (a CSV of 12.6 GB); one cell at XFD10000; a million rows of five numbers; 200,000 embedded documents the
# package lacks; worksheets of 600 and 150 MiB of blanks between cells, with a comment first and without)
# with VOSTRANDIMEKO_MEMORY_BUDGET at 200, at 1024 and unset (2 GB) (or at 300, named), by one program or
# two taking turns, and
# prints for each run its status, its peak memory (the maximum resident size the kernel reports for it),
# the peak over the budget, its time, the time a refusal took to be told and the size of what it wrote.
# The allowance is each program's peak converting an empty document, measured first in the same run; each
# row says whether its peak stayed within the budget plus the allowance, and the last lines tell it for
# each program as a whole.
#   bench/memory_budget.sh [--quick] [--work=FOLDER] [--timeout=SECONDS] [--budgets=200,300,1024,default]
#                          [--shapes=NAME,...] [PROGRAM [OTHER-PROGRAM]]
# --quick leaves out the largest inputs (190 MiB of paragraphs, the string in 12,000 cells, the 600 MiB
# sheets of blanks). FOLDER
# (default /tmp/vostrandimeko-memory-budget) keeps the inputs for the next run; each run converts a link to
# its input in a folder of its own there, with a home of its own (so the preferences are the defaults:
# documents to RTF, workbooks to CSV), and the folder with its output goes when the run ends. A run still
# going after SECONDS (300 unless given) is killed and shown as "timeout". PROGRAM defaults to
# build-release/bin/vostrandimeko, built here in Release when missing; a program named must exist. Needs
# python3 alone. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() { sed -n '14,15s/^#   //p' "$0" >&2; exit 2; }

programs=()
options=()
for argument in "$@"; do
  case $argument in
    -h|--help) usage ;;
    --quick|--work=*|--timeout=*|--budgets=*|--shapes=*) options+=("$argument") ;;
    -*) echo "$(basename "$0"): unknown option $argument" >&2; usage ;;
    *) programs+=("$argument") ;;
  esac
done
[ ${#programs[@]} -le 2 ] || usage
if [ ${#programs[@]} -eq 0 ]; then
  bench_root=$root
  . "$root/bench/release-program.sh"
  programs=("$root/build-release/bin/vostrandimeko")
  ensure_release_program "${programs[0]}"
fi
for program in "${programs[@]}"; do
  [ -x "$program" ] || { echo "$(basename "$0"): not a program: $program" >&2; exit 2; }
done

PYTHONPATH="$root/bench${PYTHONPATH:+:$PYTHONPATH}" python3 - "${options[@]}" -- "${programs[@]}" <<'PY'
import argparse, os, shutil, signal, subprocess, sys, tempfile, threading, time

from budget_packages import reason_of
import memory_budget_shapes
from memory_budget_shapes import SHAPES, chosen_shapes, shape_path

# Budget label -> the variable's value (None: unset) and the budget in MiB.
BUDGETS = {"200": ("200", 200), "300": ("300", 300), "1024": ("1024", 1024), "default": (None, 2048)}
REFUSAL = "would need more than"
FAILURE_LINE = b"Could not convert"


class Run:
    """One conversion: status, peak MiB, seconds, seconds to the failure's line (None without one), bytes
    written, the reason told."""

    def __init__(self, status, peak, seconds, failure_told, written, reason):
        self.status, self.peak, self.seconds = status, peak, seconds
        self.failure_told, self.written, self.reason = failure_told, written, reason


class StandardErrorWatch(threading.Thread):
    """Copies the program's standard error to a file and notes when a failure's line first shows."""

    def __init__(self, stream, path, start):
        super().__init__(daemon=True)
        self.stream, self.path, self.start_time = stream, path, start
        self.failure_told = None

    def run(self):
        tail = b""
        with open(self.path, "wb") as copy:
            for chunk in iter(lambda: self.stream.read1(1 << 16), b""):
                copy.write(chunk)
                if self.failure_told is None and FAILURE_LINE in tail + chunk:
                    self.failure_told = time.perf_counter() - self.start_time
                tail = chunk[-len(FAILURE_LINE):]


def environment_in(folder, budget):
    home = os.path.join(folder, "home")
    os.makedirs(home)
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_DATA_HOME=os.path.join(home, "data"))
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "VOSTRANDIMEKO_WINDOWS", "VOSTRANDIMEKO_MEMORY_BUDGET"):
        environment.pop(name, None)
    if budget is not None:
        environment["VOSTRANDIMEKO_MEMORY_BUDGET"] = budget
    return environment


def linked_copy(source, folder):
    copy = os.path.join(folder, os.path.basename(source))
    try:
        os.link(source, copy)
    except OSError:
        shutil.copyfile(source, copy)
    return copy


def bytes_written(folder, source_copy):
    """The bytes of the files the program left beside its input."""
    return sum(os.path.getsize(os.path.join(folder, name)) for name in os.listdir(folder)
               if os.path.isfile(os.path.join(folder, name)) and name not in (os.path.basename(source_copy), "stderr.txt"))


def convert(program, source, work, budget, timeout):
    """PROGRAM converts a link to SOURCE in a folder of its own under WORK, which is removed afterwards. The
    peak is the kernel's maximum resident size of the program (os.wait4), so no time program is needed."""
    folder = tempfile.mkdtemp(prefix="run-", dir=work)
    try:
        environment = environment_in(folder, budget)
        copy = linked_copy(source, folder)
        start = time.perf_counter()
        process = subprocess.Popen([program, copy], cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
        watch = StandardErrorWatch(process.stderr, os.path.join(folder, "stderr.txt"), start)
        watch.start()
        timed_out = threading.Event()

        def stop_runaway():
            timed_out.set()
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:  # it ended as the time ran out
                pass

        watchdog = threading.Timer(timeout, stop_runaway)
        watchdog.start()
        _, wait_status, usage = os.wait4(process.pid, 0)
        seconds = time.perf_counter() - start
        watchdog.cancel()
        process.returncode = os.waitstatus_to_exitcode(wait_status)
        watch.join()
        process.stderr.close()
        with open(os.path.join(folder, "stderr.txt"), errors="replace") as told:
            reason = reason_of(told.read())
        if timed_out.is_set():
            status = "timeout"
        elif process.returncode < 0:
            status = f"signal {-process.returncode}"
        elif process.returncode == 1 and REFUSAL in reason:
            status = "refused"
        else:
            status = "ok" if process.returncode == 0 else f"failed {process.returncode}"
        return Run(status, usage.ru_maxrss / 1024, seconds, watch.failure_told, bytes_written(folder, copy), reason)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--work", default="/tmp/vostrandimeko-memory-budget")
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--budgets", default="200,1024,default")
    parser.add_argument("--shapes", default="")
    parser.add_argument("programs", nargs="+")
    arguments = parser.parse_args()
    budgets = arguments.budgets.split(",")
    if any(budget not in BUDGETS for budget in budgets):
        sys.exit(f"budgets are {', '.join(BUDGETS)}")
    work = os.path.abspath(arguments.work)
    os.makedirs(work, exist_ok=True)
    names = [name for name in chosen_shapes([n for n in arguments.shapes.split(",") if n], arguments.quick)
             if name != "empty"]

    # The inputs are written by a process of their own: a child forked from this one would otherwise start
    # with all the memory writing them took, and its peak would count it.
    began = time.perf_counter()
    subprocess.run([sys.executable, memory_budget_shapes.__file__, work, "empty"] + names, check=True,
                   stdout=subprocess.DEVNULL)
    sources = {name: shape_path(work, name) for name in ["empty"] + names}
    print(f"inputs in {work} ({time.perf_counter() - began:.0f} s to write those missing)")

    # The allowance: what each program peaks at for nothing, under the default budget.
    allowances = []
    for index, program in enumerate(arguments.programs):
        empty = convert(program, sources["empty"], work, None, arguments.timeout)
        allowances.append(empty.peak)
        print(f"program {index + 1}: {program}  (empty document: {empty.status}, peak {empty.peak:.1f} MiB = allowance)")

    header = (f"{'shape':<26} {'budget':>7} {'prog':>4} {'status':<9} {'peak MiB':>9} {'peak/budget':>11} "
              f"{'wall s':>7} {'refusal s':>9} {'output MB':>9}  within")
    print(header)
    beyond = [[] for _ in arguments.programs]
    for name in names:
        label = SHAPES[name][0]
        for budget_label in budgets:
            value, budget_mib = BUDGETS[budget_label]
            for index, program in enumerate(arguments.programs):
                run = convert(program, sources[name], work, value, arguments.timeout)
                within = run.peak <= budget_mib + allowances[index]
                if not within:
                    beyond[index].append(f"{name} at {budget_label}")
                refusal = f"{run.failure_told:9.2f}" if run.status == "refused" and run.failure_told is not None else f"{'':9}"
                print(f"{label:<26} {budget_label:>7} {index + 1:>4} {run.status:<9} {run.peak:9.0f} "
                      f"{run.peak / budget_mib:11.2f} {run.seconds:7.2f} {refusal} {run.written / 1e6:9.1f}  "
                      f"{'yes' if within else 'NO'}", flush=True)
                if run.status.startswith(("failed", "signal")):
                    print(f"{'':26}   told: {run.reason[:200]}", flush=True)
    for index, over in enumerate(beyond):
        verdict = ("every peak stayed within budget + allowance" if not over
                   else f"peaks past budget + allowance ({len(over)}): {', '.join(over)}")
        print(f"program {index + 1} (allowance {allowances[index]:.1f} MiB): {verdict}")
    print(f"the whole run took {time.perf_counter() - began:.0f} s")


main()
PY
