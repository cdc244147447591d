#!/usr/bin/env bash
# What a document large in one direction costs in instructions: converts each shape of bench/lookup_shapes.py
# (the same shapes and N as bench/lookup_growth.sh) at N and at 4N under valgrind's callgrind, and prints the
# instructions of each conversion and their 4N/N ratio. The count is the same on every run and no other
# work on the machine moves it, so one run of each is enough and two programs compare within one run: a
# ratio near 4 is a cost that grows with the document, one well past 4 a walk, copy or read repeated as it
# grows. With OTHER-PROGRAM (a build before a change, say) both convert every file.
#   bench/lookup_instructions.sh [PROGRAM [OTHER-PROGRAM]] [-- SHAPE...]
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. LOOKUP_SCALE
# multiplies every N (0.5 halves them). Needs valgrind (Debian valgrind). Run on demand; nothing here is a
# test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench_root=$root
. "$root/bench/release-program.sh"
ensure_command valgrind valgrind
read_programs_and_names "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH="$root/bench${PYTHONPATH:+:$PYTHONPATH}" python3 - "$work" "${LOOKUP_SCALE:-1}" "${programs[@]}" -- "${names[@]}" <<'PY'
import os, shutil, subprocess, sys
from lookup_shapes import SHAPES

work, scale = sys.argv[1], float(sys.argv[2])
split = sys.argv.index("--", 3)
programs, chosen = sys.argv[3:split], sys.argv[split + 1:] or list(SHAPES)


def instructions(program, source, folder):
    """The instructions of one conversion of a fresh copy of SOURCE, with a home of its own and no display
    (as bench/gnu_time.py's convert_fresh_copy runs one), and whether it ended with status 0."""
    home = os.path.join(folder, "home")
    os.makedirs(home)
    copy = os.path.join(folder, os.path.basename(source))
    shutil.copyfile(source, copy)
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_CACHE_HOME=os.path.join(home, "cache"))
    environment.pop("DISPLAY", None)
    counts = os.path.join(folder, "callgrind.out")
    status = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={counts}", program, copy],
                            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    with open(counts) as text:
        total = next(int(line.split()[1]) for line in text if line.startswith("summary:"))
    shutil.rmtree(folder)
    return total, status == 0


def measure(shape, n):
    writer, extension, _ = SHAPES[shape]
    source = os.path.join(work, f"{shape.replace(' ', '-')}-{n}.{extension}")
    writer(source, n)
    answers = {program: instructions(program, source, os.path.join(work, f"run-{index}"))
               for index, program in enumerate(programs)}
    os.remove(source)
    return answers


for index, program in enumerate(programs):
    print(f"program {index + 1}: {program}")
print(f"{'shape':<22} {'N':>6} {'prog':>4} {'instructions N':>16} {'instructions 4N':>16} {'ratio':>6}  status")
for shape in chosen:
    n = max(1, round(SHAPES[shape][2] * scale))
    small, large = measure(shape, n), measure(shape, 4 * n)
    for index, program in enumerate(programs):
        (i1, ok1), (i4, ok4) = small[program], large[program]
        status = "ok" if ok1 and ok4 else "failed"
        print(f"{shape:<22} {n:>6} {index + 1:>4} {i1:>16,} {i4:>16,} {i4 / i1:>6.2f}  {status}", flush=True)
PY
