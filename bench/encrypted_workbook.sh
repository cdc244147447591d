#!/usr/bin/env bash
# What the built-in password costs: a large workbook (about 50 MB, generated) converted to CSV as it is,
# and protected with the built-in password in standard and in agile encryption (made by
# scripts/make-encrypted-fixture.py), each RUNS times (default 3) on a fresh copy in a folder of its own:
#   bench/encrypted_workbook.sh [PROGRAM]
# Prints the median time and the peak memory (GNU time's maximum resident size) of each, and the ratios
# of the protected ones to the plain one. ROWS (default 600000) sets the workbook's size: each row holds
# six numbers and a short text. PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release
# when missing; GNU time is installed from Debian when missing. The machines are shared and noisy: compare
# figures of one run only. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}
runs=${RUNS:-3}
rows=${ROWS:-600000}

bench_root=$root
. "$root/bench/release-program.sh"
ensure_gnu_time
ensure_release_program "$program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$work/plain.xlsx" "$rows" <<'PY'
import random, sys, zipfile

path, rows = sys.argv[1], int(sys.argv[2])
random.seed(7)
main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
parts = {
    "[Content_Types].xml": '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '</Types>',
    "_rels/.rels": '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="' + rel + '/officeDocument" Target="xl/workbook.xml"/></Relationships>',
    "xl/workbook.xml": '<workbook xmlns="' + main + '" xmlns:r="' + rel + '"><sheets>'
    '<sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>',
    "xl/_rels/workbook.xml.rels": '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="' + rel + '/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
}
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
    for name, text in parts.items():
        package.writestr(name, text)
    with package.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
        sheet.write(('<worksheet xmlns="' + main + '"><sheetData>').encode())
        for row in range(1, rows + 1):
            cells = "".join('<c r="%s%d"><v>%.6f</v></c>' % (column, row, random.uniform(-1e6, 1e6)) for column in "ABCDEF")
            cells += '<c r="G%d" t="inlineStr"><is><t>row %x</t></is></c>' % (row, random.getrandbits(32))
            sheet.write(('<row r="%d">%s</row>' % (row, cells)).encode())
        sheet.write(b"</sheetData></worksheet>")
PY
/usr/bin/python3 "$root/scripts/make-encrypted-fixture.py" "$work/plain.xlsx" "$work/standard.xlsx"
/usr/bin/python3 "$root/scripts/make-encrypted-fixture.py" --agile "$work/plain.xlsx" "$work/agile.xlsx"

python3 - "$program" "$work" "$runs" "$root/bench" <<'PY'
import os, statistics, sys

program, work, runs, bench = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
sys.path.insert(0, bench)
from gnu_time import convert_fresh_copy

figures = {}
for name in ("plain", "standard", "agile"):
    source = os.path.join(work, name + ".xlsx")
    times, peaks = [], []
    for run in range(runs):
        seconds, peak, succeeded = convert_fresh_copy(program, source, os.path.join(work, "run-%s-%d" % (name, run)),
                                                      ["--to", "csv", "--no-summary"])
        if not succeeded:
            sys.exit("encrypted_workbook: %s did not convert" % name)
        times.append(seconds)
        peaks.append(peak)
    figures[name] = (statistics.median(times), max(peaks), os.path.getsize(source))

plain_time, plain_peak, _ = figures["plain"]
print("%-9s %9s %9s %9s %11s %10s" % ("workbook", "MB", "seconds", "peak MB", "time ratio", "peak ratio"))
for name, (seconds, peak, size) in figures.items():
    print("%-9s %9.1f %9.2f %9.1f %11.2f %10.2f" % (name, size / 1e6, seconds, peak, seconds / plain_time, peak / plain_peak))
PY
