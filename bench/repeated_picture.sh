#!/usr/bin/env bash
# What one picture drawn many times costs: converts .docx files of bench/repeated_picture.py (one picture
# of about 1 MiB, every drawing naming the same media part) drawn 100 and 400 times to RTF and to text,
# and prints each run's peak memory (GNU time's maximum resident size), time and output size. The
# storage keeps the picture once, however often it is drawn: the peak stays near one drawing's while RTF
# writes the picture at every drawing. Then a 4 MiB picture drawn 600 times, whose RTF would pass 4 GiB:
# the time until it is refused. Then the picture drawn once in a header that 100, 500 and 2,100 sections
# name (bench/repeated_picture.py --header): the header's story is stored once, and the RTF that writes it
# at every section passes 4 GiB at 2,100 sections, refused before it is written.
#   bench/repeated_picture.sh [PROGRAM [OTHER-PROGRAM]] [-- COPIES...]
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. With
# OTHER-PROGRAM (a build before a change, say) both convert every file, their runs taking turns. Run on
# demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench_root=$root
. "$root/bench/release-program.sh"
read_programs_and_names "$@"
[ ${#names[@]} -eq 0 ] && names=(100 400)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH="$root/bench${PYTHONPATH:+:$PYTHONPATH}" python3 - "$work" "${programs[@]}" -- "${names[@]}" <<'PY'
import os, sys
from gnu_time import convert_fresh_copy
from repeated_picture import write_header_picture, write_repeated_picture

work = sys.argv[1]
split = sys.argv.index("--", 2)
programs, chosen = sys.argv[2:split], sys.argv[split + 1:]

print("copies: drawings in the main text, or hN: N sections naming a header that draws the picture once")
print(f"{'copies':>6} {'MiB':>4} {'to':<5} {'prog':>4} {'time s':>7} {'peak MB':>8} {'output':>11}  status")
runs = [(int(copies), 1.0, (("rtf", []), ("text", ["--to", "text"]))) for copies in chosen]
runs.append((600, 4.0, (("rtf", []),)))  # past 4 GiB of RTF: refused
both = (("rtf", []), ("text", ["--to", "text"]))
runs += [(f"h{sections}", 1.0, both) for sections in (100, 500)] + [("h2100", 1.0, (("rtf", []),))]
for copies, mebibytes, targets in runs:
    source = os.path.join(work, f"picture-{copies}.docx")
    if str(copies).startswith("h"):  # sections naming one header that draws the picture
        write_header_picture(int(copies[1:]), source, mebibytes)
    else:
        write_repeated_picture(copies, source, mebibytes)
    for target, options in targets:
        for index, program in enumerate(programs):
            seconds, peak, size, succeeded = convert_fresh_copy(program, source, os.path.join(work, f"run-{index}"),
                                                                options, with_output_size=True)
            status = "ok" if succeeded else "refused"
            print(f"{copies:>6} {mebibytes:>4.0f} {target:<5} {index + 1:>4} {seconds:>7.2f} {peak:>8.1f} {size:>11}  {status}")
            sys.stdout.flush()
    os.remove(source)
PY
