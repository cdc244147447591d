#!/usr/bin/env bash
# What each shape of a document costs in memory: converts a .docx of each shape of bench/memory_shapes.py
# (paragraphs, runs, tables, list definitions, comments, footnotes, sections, styles, bookmarks, fields,
# hyperlinks), each holding about the same bytes of XML, and prints the peak memory (GNU time's maximum
# resident size) and the bytes of memory per byte of XML above what an empty document peaks at. A shape
# that costs more per byte than paragraphs holds something larger than what the document gives it.
#   bench/memory_per_shape.sh [PROGRAM [OTHER-PROGRAM]] [-- SHAPE...]
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. With
# OTHER-PROGRAM (a build before a change, say) both convert every file, their runs taking turns.
# MEMORY_SHAPE_BYTES sets the bytes of XML of each document (4,000,000 unless given). Run on demand;
# nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench_root=$root
. "$root/bench/release-program.sh"
read_programs_and_names "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH="$root/bench${PYTHONPATH:+:$PYTHONPATH}" python3 - "$work" "${MEMORY_SHAPE_BYTES:-4000000}" \
  "${programs[@]}" -- "${names[@]}" <<'PY'
import os, sys
from gnu_time import convert_fresh_copy
from memory_shapes import SHAPES, write_shape

work, size = sys.argv[1], int(sys.argv[2])
split = sys.argv.index("--", 3)
programs, chosen = sys.argv[3:split], sys.argv[split + 1:] or list(SHAPES)


def measure(shape, bytes_wanted):
    source = os.path.join(work, f"{shape}.docx")
    count, xml = write_shape(shape, bytes_wanted, source)
    results = [convert_fresh_copy(program, source, os.path.join(work, f"run-{index}"))
               for index, program in enumerate(programs)]
    os.remove(source)
    return count, xml, results


# What the program peaks at for a document of one short paragraph: the part of every peak that is no shape's.
_, _, empty = measure("paragraphs", 0)

for index, program in enumerate(programs):
    print(f"program {index + 1}: {program} (empty document: {empty[index][1]:.1f} MB)")
print(f"{'shape':<12} {'count':>8} {'XML MB':>7} {'prog':>4} {'time s':>7} {'peak MB':>8} {'per byte':>8}  status")
for shape in chosen:
    count, xml, results = measure(shape, size)
    for index, (seconds, peak, succeeded) in enumerate(results):
        status = "ok" if succeeded else "failed"
        per_byte = (peak - empty[index][1]) * 1024 * 1024 / xml
        print(f"{shape:<12} {count:>8} {xml / 1e6:>7.2f} {index + 1:>4} {seconds:>7.2f} {peak:>8.1f} {per_byte:>8.1f}  {status}")
    sys.stdout.flush()
PY
