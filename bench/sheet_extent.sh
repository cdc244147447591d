#!/usr/bin/env bash
# What a sheet costs by its extent: converts to CSV three small workbooks whose cells stand far apart
# (A1 and XFD1; A1 and A1048576; A1 and the far corner of a grid just under the CSV one sheet may make)
# and one just over it, each three times on a fresh copy, and prints the median time, the peak memory
# (GNU time's maximum resident size) and the size of the CSV written:
#   bench/sheet_extent.sh [PROGRAM]
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. GNU time is
# installed from Debian when missing. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}

bench_root=$root
. "$root/bench/release-program.sh"
ensure_gnu_time
ensure_release_program "$program"
limit=$(sed -n 's/^constexpr std::int64_t kSheetExtentCsvLimit = \(.*\);$/\1/p' \
  "$root/import/spreadsheet/sheets/SheetExtentLimit.h" | tr -d 'LL ')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH="$root/bench" python3 - "$program" "$work" "$limit" <<'PY'
import os, sys
from workbook_runs import Runs, write_workbook

program, work, limit_text = sys.argv[1:4]
limit = eval(limit_text)  # the product of integers the header writes

def column_letters(column):
    letters = ""
    while column > 0:
        column, rest = divmod(column - 1, 26)
        letters = chr(65 + rest) + letters
    return letters

def run(name, far_column, far_row):
    """A workbook of one sheet holding 1 at A1 and 2 at the far cell, converted three times."""
    far = f"{column_letters(far_column)}{far_row}"
    rows = '<row r="1"><c r="A1"><v>1</v></c>'
    rows += f'<c r="{far}"><v>2</v></c></row>' if far_row == 1 else f'</row><row r="{far_row}"><c r="{far}"><v>2</v></c></row>'
    source = os.path.join(work, f"{far}.xlsx")
    write_workbook(source, "Far", rows)
    runs = Runs(program, work, name, source)
    extent = f"A1:{far}"
    print(f"{name:<22} {extent:<14} status {runs.status}  median {runs.median_time() * 1000:7.0f} ms  "
          f"peak {max(runs.peaks):7.1f} MB  CSV {runs.csv_bytes / 1e6:7.1f} MB")

def rows_under_limit(columns):
    return limit // (3 * columns + 1)

print(f"limit on the CSV of one sheet's extent: {limit / 1e6:.0f} MB")
run("A1 and XFD1", 16384, 1)
run("A1 and A1048576", 1, 1048576)
run("just under the limit", 16384, rows_under_limit(16384))
run("just over the limit", 16384, rows_under_limit(16384) + 1)
PY
