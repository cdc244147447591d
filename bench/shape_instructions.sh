#!/usr/bin/env bash
# How a document large in one direction grows by instructions: converts each shape at N and at 4N and prints
# the instructions each conversion took and the 4N/N ratio, which the machine's load cannot move (perf stat
# where the machine counts instructions, else valgrind's callgrind, whose total is the same on any run). A
# conversion whose work grows with its document alone shows a ratio near 4; a part that walks what came
# before at every step shows one near 16.
#   bench/shape_instructions.sh [PROGRAM [OTHER-PROGRAM]] [-- SHAPE...]
# The shapes are those of bench/lookup_shapes.py (named as there: "table style chain", "long run", ...; the
# stories of bench/growth_shapes.py among them) at their N, and those of bench/memory_shapes.py written by
# count ("memory footnotes", "memory tables", ...; MEMORY_SHAPE_COUNT items at N, 2,000 unless given).
# Every shape by default; SHAPE_SCALE multiplies every N (0.25 makes callgrind's runs a quarter as long).
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing; with
# OTHER-PROGRAM (a build before a change, say) both convert every file. Each conversion writes RTF with a
# home of its own. Needs valgrind where perf cannot count. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench_root=$root
. "$root/bench/release-program.sh"
read_programs_and_names "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH="$root/bench${PYTHONPATH:+:$PYTHONPATH}" python3 - "$work" "${SHAPE_SCALE:-1}" \
  "${MEMORY_SHAPE_COUNT:-2000}" "${programs[@]}" -- "${names[@]}" <<'PY'
import os, shutil, subprocess, sys, tempfile
from long_docx import program_settings
from lookup_shapes import SHAPES as LOOKUP_SHAPES
import memory_shapes

work, scale, memory_count = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
split = sys.argv.index("--", 4)
programs, chosen = sys.argv[4:split], sys.argv[split + 1:]

# shape -> (writer of (path, n), extension, N)
SHAPES = {name: (writer, extension, n) for name, (writer, extension, n) in LOOKUP_SHAPES.items()}
for shape in memory_shapes.SHAPES:
    SHAPES[f"memory {shape}"] = ((lambda s: lambda path, n: memory_shapes.write_count(s, n, path))(shape), "docx",
                                 memory_count)
chosen = chosen or list(SHAPES)


def perf_counts():
    if shutil.which("perf") is None:
        return False
    probe = subprocess.run(["perf", "stat", "-x,", "-e", "instructions", "true"], capture_output=True, text=True)
    return any(line[:1].isdigit() for line in probe.stderr.splitlines())


PERF = perf_counts()


def instructions(program, source):
    """The instructions one conversion to RTF of a fresh copy of SOURCE takes, with a home of its own."""
    folder = tempfile.mkdtemp(dir=work)
    copy = os.path.join(folder, os.path.basename(source))
    shutil.copyfile(source, copy)
    environment = program_settings(os.path.join(folder, "home"), "RTF")
    environment["VOSTRANDIMEKO_WINDOWS"] = "headless"
    count = os.path.join(folder, "count")
    if PERF:
        command = ["perf", "stat", "-x,", "-e", "instructions", "-o", count, program, copy]
    else:
        command = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={count}", program, copy]
    subprocess.run(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    figure = 0
    with open(count) as text:
        for line in text:
            if PERF and line[:1].isdigit():
                figure = int(line.split(",")[0])
                break
            if not PERF and line.startswith("summary:"):
                figure = int(line.split()[1])
                break
    shutil.rmtree(folder)
    return figure


print(f"instructions counted by {'perf' if PERF else 'callgrind'}")
for index, program in enumerate(programs):
    print(f"program {index + 1}: {program}")
print(f"{'shape':<28} {'N':>7} {'prog':>4} {'instructions N':>16} {'instructions 4N':>16} {'ratio':>6}")
for shape in chosen:
    writer, extension, base = SHAPES[shape]
    n = max(1, round(base * scale))
    sources = []
    for size in (n, 4 * n):
        sources.append(os.path.join(work, f"{shape.replace(' ', '-')}-{size}.{extension}"))
        writer(sources[-1], size)
    for index, program in enumerate(programs):
        small, large = (instructions(program, source) for source in sources)
        ratio = large / small if small else float("nan")
        print(f"{shape:<28} {n:>7} {index + 1:>4} {small:>16,} {large:>16,} {ratio:>6.2f}", flush=True)
    for source in sources:
        os.remove(source)
PY
