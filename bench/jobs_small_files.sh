#!/usr/bin/env bash
# What a run of 8 jobs costs per small file beside one job, for one program or several taking turns (a
# build before a change and one after, in one run):
#   bench/jobs_small_files.sh [PROGRAM...]
# The documents are the shared corpus's .docx of under 40 KB (CORPUS, ../shared/corpus beside the
# repository unless given: docx/ and realworld-docx/) that the first program converts alone with status 0,
# taken again under other names until there are COUNT (default 160). For each program, ROUNDS times
# (default 5, the programs taking turns within each round), each on a fresh copy with a home of its own,
# --to rtf --no-summary:
#   one      the files in one job (no --jobs);
#   jobs     the files with --jobs JOBS (default 8);
#   apart    JOBS separate programs at once, each converting every JOBSth file in one job: what the machine
#            gives JOBS batches with no run to share the files out, the floor of a run's times here.
# Printed: the medians of the wall time and the processor time (user and system of every process), the
# minor page faults and the context switches; for the run of jobs, its ratio to its bound (one job's wall
# time / JOBS) and its processor time over one job's, which the aims are written in, and the run's
# parent's own processor time (perf's task clock, when perf is installed). Then, from one more run of
# jobs under strace -f -c each, the system calls per file, and the messages (socket sends) per file.
# With INSTRUCTIONS=1, valgrind's callgrind counts the instructions of one job's run and of one worker
# converting every file as a run hands them to it (driven here over its channel, since callgrind cannot
# follow the run's start of its workers), per file.
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. The machines
# are shared and noisy: the aims hold on a quiet machine (load average under 1); compare figures of one
# run only. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${CORPUS:-$root/../shared/corpus}
[ -d "$corpus/docx" ] || { echo "jobs_small_files: no corpus at $corpus (CORPUS names it)" >&2; exit 2; }

bench_root=$root
. "$root/bench/release-program.sh"
ensure_command strace strace
read_programs_and_names "$@"
programs_given=()
for program in "${programs[@]}"; do programs_given+=("$(realpath "$program")"); done
[ "${INSTRUCTIONS:-0}" = 1 ] && ensure_command valgrind valgrind

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$corpus" "${programs_given[@]}" <<'PY'
import glob, os, shutil, socket, statistics, struct, subprocess, sys, time

work, corpus, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
count = int(os.environ.get("COUNT", "160"))
rounds = int(os.environ.get("ROUNDS", "5"))
jobs = int(os.environ.get("JOBS", "8"))
instructions = os.environ.get("INSTRUCTIONS", "0") == "1"
most_bytes = 40 * 1024
options = ["--to", "rtf", "--no-summary"]
perf = shutil.which("perf")


def fresh(names):
    """A folder of its own holding a home and docs/ with copies of NAMES; answers it."""
    folder = os.path.join(work, "run")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "home"))
    os.makedirs(os.path.join(folder, "docs"))
    for name, source in names:
        shutil.copyfile(source, os.path.join(folder, "docs", name))
    return folder


def start(command, folder):
    return subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=folder,
                            env={"HOME": os.path.join(folder, "home"), "PATH": "/usr/bin:/bin"})


def ended(process):
    """(status, rusage) of the process and every descendant it waited for."""
    _, status, usage = os.wait4(process.pid, 0)
    return os.waitstatus_to_exitcode(status), usage


def figures(began, usages):
    return {"wall": time.monotonic() - began,
            "cpu": sum(u.ru_utime + u.ru_stime for u in usages),
            "faults": sum(u.ru_minflt for u in usages),
            "switches": sum(u.ru_nvcsw + u.ru_nivcsw for u in usages)}


def one_call(program, names, extra):
    folder = fresh(names)
    began = time.monotonic()
    status, usage = ended(start([program] + extra + options + ["docs"], folder))
    if status != 0:
        sys.exit("jobs_small_files: %s %s ended with status %d" % (program, " ".join(extra), status))
    return figures(began, [usage])


def apart(program, names):
    folder = fresh(names)
    shares = [["docs/" + name for name, _ in names[i::jobs]] for i in range(jobs)]
    began = time.monotonic()
    processes = [start([program] + options + share, folder) for share in shares if share]
    return figures(began, [ended(process)[1] for process in processes])


def parent_cpu(program, names):
    """The run's parent's own processor time, in seconds (perf's task clock without its children)."""
    if not perf:
        return None
    folder = fresh(names)
    report = os.path.join(work, "perf.txt")
    subprocess.run([perf, "stat", "--no-inherit", "-x", ",", "-e", "task-clock", "-o", report, program,
                    "--jobs", str(jobs)] + options + ["docs"], cwd=folder, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env={"HOME": os.path.join(folder, "home"), "PATH": "/usr/bin:/bin"})
    with open(report) as text:
        for line in text:
            fields = line.split(",")
            if len(fields) > 2 and fields[2].startswith("task-clock"):
                return float(fields[0]) / 1000
    return None


def system_calls(program, names):
    """System calls per file of a run of jobs, all of them and the socket sends (the messages)."""
    folder = fresh(names)
    trace = os.path.join(work, "strace.txt")
    subprocess.run(["strace", "-f", "-c", "-o", trace, program, "--jobs", str(jobs)] + options + ["docs"],
                   cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env={"HOME": os.path.join(folder, "home"), "PATH": "/usr/bin:/bin"})
    found = {"total": 0, "sendto": 0}
    with open(trace) as text:
        for line in text:
            fields = line.split()
            if len(fields) >= 5 and fields[-1] in found and fields[3].isdigit():
                found[fields[-1]] = int(fields[3])
    return found["total"] / len(names), found["sendto"] / len(names)


def message(kind, payload):
    return kind + struct.pack("<I", len(payload)) + payload


def worker_instructions(program, names):
    """Callgrind's instructions of one worker converting every file as a run hands them out: the run's
    choices, then each file's record, waiting for its account (JobMessage.h, JobChoices.h)."""
    folder = fresh(names)
    out = os.path.join(work, "callgrind.out")
    ours, theirs = socket.socketpair()
    environment = {"HOME": os.path.join(folder, "home"), "PATH": "/usr/bin:/bin", "VOSTRANDIMEKO_JOB_WORKER": "1",
                   "VOSTRANDIMEKO_MEMORY_BUDGET": str(2048 // jobs), "VOSTRANDIMEKO_WINDOWS": "headless"}
    worker = subprocess.Popen(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, program],
                              stdin=theirs, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=folder,
                              env=environment)
    theirs.close()
    choices = [b"documents RTF", b"workbooks ", b"logFolder ", b"keepLog 0", b"noSummary 1", b"showSummary 0",
               b"quiet 0", b"open 0", b"progressLines 0"]
    ours.sendall(message(b"S", b"".join(field + b"\0" for field in choices)))
    received = b""
    for name, _ in names:
        # The path, its shown name and budget (none: the worker's), and its destination (beside it).
        fields = [b"docs/" + name.encode(), b"", b"", b"0", b"", b"0", b"", b"", b"0"]
        ours.sendall(message(b"F", b"".join(field + b"\0" for field in fields)))
        while True:
            while len(received) < 5 or len(received) < 5 + struct.unpack("<I", received[1:5])[0]:
                more = ours.recv(65536)
                if not more:
                    sys.exit("jobs_small_files: the worker ended before its account")
                received += more
            kind, length = received[:1], struct.unpack("<I", received[1:5])[0]
            received = received[5 + length:]
            if kind == b"A":
                break
    ours.shutdown(socket.SHUT_WR)
    worker.wait()
    return callgrind_total(out)


def callgrind_total(out):
    with open(out) as text:
        for line in text:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    return 0


def one_job_instructions(program, names):
    folder = fresh(names)
    out = os.path.join(work, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, program] + options + ["docs"],
                   cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env={"HOME": os.path.join(folder, "home"), "PATH": "/usr/bin:/bin"})
    return callgrind_total(out)


candidates = sorted(path for folder in ("docx", "realworld-docx")
                    for path in glob.glob(os.path.join(corpus, folder, "*.docx"))
                    if os.path.getsize(path) < most_bytes)
documents = []
for path in candidates:
    folder = fresh([(os.path.basename(path), path)])
    if ended(start([programs[0]] + options + ["docs"], folder))[0] == 0:
        documents.append(path)
if not documents:
    sys.exit("jobs_small_files: no .docx under 40 KB in %s converts" % corpus)
names = [("%03d-%s" % (i, os.path.basename(documents[i % len(documents)])), documents[i % len(documents)])
         for i in range(count)]
print("%d files from %d documents under 40 KB, %d KB in all; %d jobs, %d rounds, load average %.2f" % (
    count, len(documents), sum(os.path.getsize(path) for _, path in names) // 1024, jobs, rounds,
    os.getloadavg()[0]))

measured = {program: {"one": [], "jobs": [], "apart": [], "parent": []} for program in programs}
for _ in range(rounds):
    for program in programs:
        measured[program]["one"].append(one_call(program, names, []))
        measured[program]["jobs"].append(one_call(program, names, ["--jobs", str(jobs)]))
        measured[program]["apart"].append(apart(program, names))
        measured[program]["parent"].append(parent_cpu(program, names))

print()
print("%-3s %-6s %8s %8s %8s %9s %9s %9s" % ("", "way", "wall ms", "cpu ms", "faults", "switches", "vs bound",
                                            "cpu vs 1"))
for index, program in enumerate(programs):
    medians = {way: {key: statistics.median(row[key] for row in measured[program][way])
                     for key in ("wall", "cpu", "faults", "switches")} for way in ("one", "jobs", "apart")}
    bound = medians["one"]["wall"] / jobs
    for way in ("one", "jobs", "apart"):
        m = medians[way]
        print("#%-2d %-6s %8.1f %8.1f %8d %9d %9s %9s" % (
            index + 1, way, 1000 * m["wall"], 1000 * m["cpu"], m["faults"], m["switches"],
            "%.2f" % (m["wall"] / bound) if way != "one" else "",
            "%.2f" % (m["cpu"] / medians["one"]["cpu"]) if way != "one" else ""))
    parents = [cpu for cpu in measured[program]["parent"] if cpu is not None]
    calls, sends = system_calls(program, names)
    print("#%-2d the run's parent: %s ms of processor time; %.1f system calls and %.2f messages sent per file" % (
        index + 1, "%.1f" % (1000 * statistics.median(parents)) if parents else "-", calls, sends))
    if instructions:
        alone = one_job_instructions(program, names)
        worker = worker_instructions(program, names)
        print("#%-2d instructions per file: one job %.2f M, one worker %.2f M (%+.3f M)" % (
            index + 1, alone / count / 1e6, worker / count / 1e6, (worker - alone) / count / 1e6))
print()
print("vs bound: the wall time over one job's / %d; cpu vs 1: the processor time over one job's." % jobs)
for index, program in enumerate(programs):
    print("#%d %s" % (index + 1, program))
PY
