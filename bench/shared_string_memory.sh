#!/usr/bin/env bash
# What one very long shared string costs: converts to CSV a small workbook whose only cell shows one
# shared string of SIZE_MB megabytes (50 unless given), three times on a fresh copy, and prints the median
# time and the peak memory (GNU time's maximum resident size) beside the size of the CSV written:
#   bench/shared_string_memory.sh [PROGRAM] [SIZE_MB]
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. GNU time is
# installed from Debian when missing. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}
size_mb=${2:-50}

bench_root=$root
. "$root/bench/release-program.sh"
ensure_gnu_time
ensure_release_program "$program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH="$root/bench" python3 - "$program" "$work" "$size_mb" <<'PY'
import os, statistics, sys
from workbook_runs import MAIN, Runs, write_workbook

program, work, size_mb = sys.argv[1], sys.argv[2], int(sys.argv[3])

# Words and spaces, so that the text is neither one run of a letter nor free of the breaks a writer sees.
words = "alpha beta gamma delta epsilon "
text = (words * (size_mb * 1000 * 1000 // len(words) + 1))[: size_mb * 1000 * 1000]
source = os.path.join(work, "long-string.xlsx")
write_workbook(source, "Long", '<row r="1"><c r="A1" t="s"><v>0</v></c></row>',
               f'<sst xmlns="{MAIN}" count="1" uniqueCount="1"><si><t>{text}</t></si></sst>')
runs = Runs(program, work, "run", source)
print(f"one shared string of {size_mb} MB: status {runs.status}, {runs.median_time():.2f} s, "
      f"peak {statistics.median(runs.peaks):.0f} MB, CSV {runs.csv_bytes / 1e6:.1f} MB")
PY
