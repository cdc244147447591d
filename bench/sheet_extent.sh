#!/usr/bin/env bash
# What a sheet costs by its extent: converts to CSV three small workbooks whose cells stand far apart
# (A1 and XFD1; A1 and A1048576; A1 and the far corner of a grid just under the CSV one sheet may make)
# and one just over it, then workbooks of one cell at XFD2500, XFD10000 and XFD40000 and of A and XFD
# holding a value on each of 2,500, 10,000 and 40,000 rows (each four times the one before, so that a peak
# that grows with the CSV shows; the 40,000 rows pass the limit), each three times on a fresh copy, and
# prints the median time, the peak memory (GNU time's maximum resident size) and the size of the CSV
# written, and xlsx2csv's peak on the same workbook when xlsx2csv is installed:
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
import os, shutil, subprocess, sys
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

def peer_peak(source):
    """xlsx2csv's peak (MB) converting the workbook, or None without xlsx2csv."""
    if shutil.which("xlsx2csv") is None:
        return None
    report, csv = os.path.join(work, "peer-time.txt"), os.path.join(work, "peer.csv")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, "xlsx2csv", source, csv],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if os.path.exists(csv):
        os.remove(csv)
    with open(report) as lines:
        return int(lines.read().split()[-1]) / 1024

def run_shape(name, sheet_data):
    """A workbook of one sheet holding sheet_data, converted three times, beside xlsx2csv's peak."""
    source = os.path.join(work, f"{name.replace(' ', '-')}.xlsx")
    write_workbook(source, "Shape", sheet_data)
    runs = Runs(program, work, name.replace(" ", "-"), source)
    peer = peer_peak(source)
    peer_text = f"  xlsx2csv peak {peer:7.1f} MB" if peer is not None else ""
    print(f"{name:<37} status {runs.status}  median {runs.median_time() * 1000:7.0f} ms  "
          f"peak {max(runs.peaks):7.1f} MB  CSV {runs.csv_bytes / 1e6:7.1f} MB{peer_text}")

def rows_under_limit(columns):
    return limit // (3 * columns + 1)

print(f"limit on the CSV of one sheet's extent: {limit / 1e6:.0f} MB")
run("A1 and XFD1", 16384, 1)
run("A1 and A1048576", 1, 1048576)
run("just under the limit", 16384, rows_under_limit(16384))
run("just over the limit", 16384, rows_under_limit(16384) + 1)
for rows in (2500, 10000, 40000):
    run_shape(f"one cell at XFD{rows}", f'<row r="{rows}"><c r="XFD{rows}"><v>1</v></c></row>')
for rows in (2500, 10000, 40000):
    run_shape(f"A and XFD on {rows} rows", "".join(f'<row r="{row}"><c r="A{row}"><v>{row}</v></c>'
                                                  f'<c r="XFD{row}"><v>2</v></c></row>' for row in range(1, rows + 1)))
PY
