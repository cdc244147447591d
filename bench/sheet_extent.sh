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

python3 - "$program" "$work" "$limit" <<'PY'
import os, statistics, subprocess, sys, time, zipfile

program, work, limit_text = sys.argv[1:4]
limit = eval(limit_text)  # the product of integers the header writes
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"

def column_letters(column):
    letters = ""
    while column > 0:
        column, rest = divmod(column - 1, 26)
        letters = chr(65 + rest) + letters
    return letters

def write_workbook(path, far_column, far_row):
    """A workbook of one sheet holding 1 at A1 and 2 at the far cell."""
    far = f"{column_letters(far_column)}{far_row}"
    rows = '<row r="1"><c r="A1"><v>1</v></c>'
    rows += f'<c r="{far}"><v>2</v></c></row>' if far_row == 1 else f'</row><row r="{far_row}"><c r="{far}"><v>2</v></c></row>'
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("_rels/.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                         f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        package.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
                         '<sheet name="Far" sheetId="1" r:id="rId1"/></sheets></workbook>')
        package.writestr("xl/_rels/workbook.xml.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                         f'Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
        package.writestr("xl/worksheets/sheet1.xml", f'<worksheet xmlns="{MAIN}"><sheetData>{rows}</sheetData></worksheet>')

def run(name, far_column, far_row):
    times, peaks, csv_bytes, status = [], [], 0, 0
    for attempt in range(3):
        folder = os.path.join(work, f"{name}-{attempt}")
        home = os.path.join(folder, "home")
        os.makedirs(home)
        book = os.path.join(folder, "book.xlsx")
        write_workbook(book, far_column, far_row)
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_CACHE_HOME=os.path.join(home, "cache"))
        environment.pop("DISPLAY", None)
        report = os.path.join(folder, "time.txt")
        start = time.perf_counter()
        status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, program, book], env=environment,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        times.append(time.perf_counter() - start)
        with open(report) as lines:
            peaks.append(int(lines.read().split()[-1]))
        csv = os.path.join(folder, "book.csv")
        csv_bytes = os.path.getsize(csv) if os.path.exists(csv) else 0
    extent = f"A1:{column_letters(far_column)}{far_row}"
    print(f"{name:<22} {extent:<14} status {status}  median {statistics.median(times) * 1000:7.0f} ms  "
          f"peak {max(peaks) / 1024:7.1f} MB  CSV {csv_bytes / 1e6:7.1f} MB")

def rows_under_limit(columns):
    return limit // (3 * columns + 1)

print(f"limit on the CSV of one sheet's extent: {limit / 1e6:.0f} MB")
run("A1 and XFD1", 16384, 1)
run("A1 and A1048576", 1, 1048576)
run("just under the limit", 16384, rows_under_limit(16384))
run("just over the limit", 16384, rows_under_limit(16384) + 1)
PY
