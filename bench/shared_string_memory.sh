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

python3 - "$program" "$work" "$size_mb" <<'PY'
import os, statistics, subprocess, sys, time, zipfile

program, work, size_mb = sys.argv[1], sys.argv[2], int(sys.argv[3])
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"

# Words and spaces, so that the text is neither one run of a letter nor free of the breaks a writer sees.
words = "alpha beta gamma delta epsilon "
text = (words * (size_mb * 1000 * 1000 // len(words) + 1))[: size_mb * 1000 * 1000]
source = os.path.join(work, "long-string.xlsx")
with zipfile.ZipFile(source, "w", zipfile.ZIP_DEFLATED) as package:
    package.writestr("_rels/.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                     f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    package.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
                     '<sheet name="Long" sheetId="1" r:id="rId1"/></sheets></workbook>')
    package.writestr("xl/_rels/workbook.xml.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                     f'Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" '
                     f'Type="{REL}/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
    package.writestr("xl/sharedStrings.xml", f'<sst xmlns="{MAIN}" count="1" uniqueCount="1"><si><t>{text}</t></si></sst>')
    package.writestr("xl/worksheets/sheet1.xml", f'<worksheet xmlns="{MAIN}"><sheetData><row r="1">'
                     '<c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>')

times, peaks, csv_bytes, status = [], [], 0, 0
for attempt in range(3):
    folder = os.path.join(work, f"run{attempt}")
    os.makedirs(folder)
    copy = os.path.join(folder, "long-string.xlsx")
    with open(source, "rb") as a, open(copy, "wb") as b:
        b.write(a.read())
    home = os.path.join(folder, "home")
    os.makedirs(home)
    env = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"), "PATH": "/usr/bin:/bin"}
    started = time.monotonic()
    done = subprocess.run(["/usr/bin/time", "-f", "%M", program, copy], cwd=folder, env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    times.append(time.monotonic() - started)
    peaks.append(int(done.stderr.strip().splitlines()[-1]) / 1024)
    status = done.returncode
    csv = os.path.join(folder, "long-string.csv")
    csv_bytes = os.path.getsize(csv) if os.path.exists(csv) else 0
print(f"one shared string of {size_mb} MB: status {status}, {statistics.median(times):.2f} s, "
      f"peak {statistics.median(peaks):.0f} MB, CSV {csv_bytes / 1e6:.1f} MB")
PY
