#!/usr/bin/env bash
# What a document large in one direction costs: converts each shape of bench/lookup_shapes.py (styles,
# chains of paragraph, character and table styles, numbering style links, relationships, hyperlinks, table
# columns, vertical merges, bare table rows, tables, numbering definitions, text boxes, a long paragraph
# and a long run, sheets, fonts, unused fonts, a workbook's fonts, plain and rich-text shared strings) at
# N and at 4N, each three times on a fresh copy, and prints the median time, the median processor time
# (user and system), the peak memory (GNU time's maximum resident size) and the 4N/N ratio of each. A
# look-up that walks its whole table shows as a ratio near 16; one by a map or an index as one near 4.
# Other work on a shared machine stretches the time taken far more than the processor time, so a time
# ratio that the processor time does not bear out is the machine's, not the program's.
#   bench/lookup_growth.sh [PROGRAM [OTHER-PROGRAM]] [-- SHAPE...]
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. With
# OTHER-PROGRAM (a build before a change, say) both convert every file, their runs taking turns, so a
# busy machine weighs on both alike. LOOKUP_SCALE multiplies every N (0.5 halves them). Run on demand;
# nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench_root=$root
. "$root/bench/release-program.sh"
read_programs_and_names "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH="$root/bench${PYTHONPATH:+:$PYTHONPATH}" python3 - "$work" "${LOOKUP_SCALE:-1}" "${programs[@]}" -- "${names[@]}" <<'PY'
import os, statistics, sys
from gnu_time import convert_fresh_copy
from lookup_shapes import SHAPES

work, scale = sys.argv[1], float(sys.argv[2])
split = sys.argv.index("--", 3)
programs, chosen = sys.argv[3:split], sys.argv[split + 1:] or list(SHAPES)
RUNS = 3


def measure(shape, n):
    """Median time and peak of each program at N, their runs taking turns."""
    writer, extension, _ = SHAPES[shape]
    source = os.path.join(work, f"{shape.replace(' ', '-')}-{n}.{extension}")
    writer(source, n)
    runs = {program: [] for program in programs}
    for attempt in range(RUNS):
        for index, program in enumerate(programs):
            runs[program].append(convert_fresh_copy(program, source, os.path.join(work, f"run-{index}-{attempt}"),
                                                    with_processor_time=True))
    os.remove(source)
    return {program: (statistics.median(r[0] for r in results), statistics.median(r[3] for r in results),
                      max(r[1] for r in results), "ok" if all(r[2] for r in results) else "failed")
            for program, results in runs.items()}


for index, program in enumerate(programs):
    print(f"program {index + 1}: {program}")
print(f"{'shape':<16} {'N':>6} {'prog':>4} {'time N':>9} {'time 4N':>9} {'ratio':>6} "
      f"{'cpu N':>8} {'cpu 4N':>8} {'ratio':>6} {'peak N':>9} {'peak 4N':>9} {'ratio':>6}  status")
for shape in chosen:
    n = max(1, round(SHAPES[shape][2] * scale))
    small, large = measure(shape, n), measure(shape, 4 * n)
    for index, program in enumerate(programs):
        (t1, c1, m1, s1), (t4, c4, m4, s4) = small[program], large[program]
        status = s1 if s1 == s4 else f"{s1}/{s4}"
        # A run too short for the clock's hundredths shows no processor-time ratio.
        cpu_ratio = f"{c4 / c1:>6.1f}" if c1 > 0 else f"{'-':>6}"
        print(f"{shape:<16} {n:>6} {index + 1:>4} {t1:>8.2f}s {t4:>8.2f}s {t4 / t1:>6.1f} "
              f"{c1:>7.2f}s {c4:>7.2f}s {cpu_ratio} {m1:>7.1f}MB {m4:>7.1f}MB {m4 / m1:>6.1f}  {status}", flush=True)
PY
