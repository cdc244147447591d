#!/usr/bin/env bash
# What a long story held apart from the main text costs: converts documents of bench/memory_shapes.py
# written by count (a table of 10,000 and of 40,000 rows of 3 cells, 200 footnotes of 50 paragraphs each,
# a header that is a table of 10,000 rows) to RTF and to text, and prints each run's peak memory (GNU
# time's maximum resident size), time and output size. The RTF writer holds such a story a row at a time:
# its peak stays near the text writer's for the same file, and a table four times as long peaks at most
# four times as high.
#   bench/side_story_memory.sh [PROGRAM [OTHER-PROGRAM]] [-- SHAPE:COUNT...]
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. With
# OTHER-PROGRAM (a build before a change, say) both convert every file, their runs taking turns. Run on
# demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench_root=$root
. "$root/bench/release-program.sh"
read_programs_and_names "$@"
[ ${#names[@]} -eq 0 ] && names=(tablerows:10000 tablerows:40000 longnotes:200 headertable:10000)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH="$root/bench${PYTHONPATH:+:$PYTHONPATH}" python3 - "$work" "${programs[@]}" -- "${names[@]}" <<'PY'
import os, sys
from gnu_time import convert_fresh_copy
from memory_shapes import write_count

work = sys.argv[1]
split = sys.argv.index("--", 2)
programs, chosen = sys.argv[2:split], sys.argv[split + 1:]

print(f"{'shape':<12} {'count':>7} {'XML MB':>7} {'to':<5} {'prog':>4} {'time s':>7} {'peak MB':>8} {'output':>10}  status")
for entry in chosen:
    shape, count = entry.split(":")
    source = os.path.join(work, f"{shape}-{count}.docx")
    _, xml = write_count(shape, int(count), source)
    for target, options in (("rtf", []), ("text", ["--to", "text"])):
        for index, program in enumerate(programs):
            seconds, peak, size, succeeded = convert_fresh_copy(program, source, os.path.join(work, f"run-{index}"),
                                                                options, with_output_size=True)
            status = "ok" if succeeded else "failed"
            print(f"{shape:<12} {count:>7} {xml / 1e6:>7.2f} {target:<5} {index + 1:>4} {seconds:>7.2f} {peak:>8.1f} "
                  f"{size:>10}  {status}")
            sys.stdout.flush()
    os.remove(source)
PY
