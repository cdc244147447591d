#!/usr/bin/env bash
# What refusing a part for its size costs the program, and how near real parts come to the limit. Converts
# a workbook of one cell, a copy whose shared-strings entry claims 5 GiB (for a few bytes packed: past the
# 256 MiB a part read whole may have) and a copy whose worksheet entry claims as much (a worksheet is read as
# a stream and has no cap of its own, so it is refused for claiming more than its packed bytes can unpack
# to), three times each on a fresh copy, and prints the status, the median time, the peak memory (GNU
# time's maximum resident size) and the message; then lists the most tightly packed parts of the real
# packages under CORPUS (../shared/corpus beside the repository unless given).
# build/bench/part_size_refusal_bench times the refusal in the package reader alone, beside a read of the
# largest part a package may hold whole.
#   bench/part_size_refusal.sh [PROGRAM] [CORPUS]
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. GNU time is
# installed from Debian when missing. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}
corpus=${2:-$root/../shared/corpus}

bench_root=$root
. "$root/bench/release-program.sh"
ensure_gnu_time
ensure_release_program "$program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH="$root/bench" python3 - "$program" "$work" <<'PY'
import os, statistics, subprocess, sys, zipfile
from workbook_runs import MAIN, Runs, write_workbook

program, work = sys.argv[1], sys.argv[2]
cell = '<row r="1"><c r="A1" t="s"><v>0</v></c></row>'


def claiming(source, target, part, claimed):
    """A copy of the package whose directory entry for the part states another unpacked size (in the
    entry's zip64 field past 4 GiB)."""
    with zipfile.ZipFile(source) as original, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as copy:
        for info in original.infolist():
            data = original.read(info.filename)
            copy.writestr(info, data, zipfile.ZIP_DEFLATED)
            if info.filename == part:
                info.file_size = claimed  # written with the directory when the copy is closed


def report(title, source):
    runs = Runs(program, work, os.path.basename(source), source)
    home = os.path.join(work, "message")
    os.makedirs(home, exist_ok=True)
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_CACHE_HOME=os.path.join(home, "cache"))
    environment.pop("DISPLAY", None)
    copy = os.path.join(home, "book.xlsx")
    with open(source, "rb") as f, open(copy, "wb") as g:
        g.write(f.read())
    told = subprocess.run([program, copy], env=environment, capture_output=True, text=True).stderr
    lines = [line for line in told.splitlines() if "book.xlsx" in line and ("Could not" in line or "because" in line)]
    print(f"{title}: status {runs.status}, {runs.median_time() * 1000:.0f} ms, peak {statistics.median(runs.peaks):.0f} MB")
    if lines:
        print(f"  {lines[0]}")


plain = os.path.join(work, "plain.xlsx")
write_workbook(plain, "Sheet", cell, f'<sst xmlns="{MAIN}"><si><t>tea</t></si></sst>')
report("a workbook of one cell", plain)
huge = os.path.join(work, "claims-5-GiB.xlsx")
claiming(plain, huge, "xl/sharedStrings.xml", 5 << 30)
report("its shared strings claiming 5 GiB", huge)
huge_sheet = os.path.join(work, "sheet-claims-5-GiB.xlsx")
claiming(plain, huge_sheet, "xl/worksheets/sheet1.xml", 5 << 30)
report("its worksheet claiming 5 GiB", huge_sheet)
PY

if [ -d "$corpus" ]; then
  echo
  python3 "$root/bench/package_part_ratios.py" "$corpus" --top 5 2>/dev/null
fi
