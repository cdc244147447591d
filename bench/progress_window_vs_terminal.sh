#!/usr/bin/env bash
# Times one large generated document converted through the desktop progress window and from the
# command line without windows, in one run, and prints both medians and their ratio:
#   bench/progress_window_vs_terminal.sh [PROGRAM] [MEGABYTES]
# The document is a .docx of about MEGABYTES (default 27) of WordprocessingML: paragraphs of plain,
# bold and italic runs. The window runs on an X server of the script's own (xvfb-run), started once, so
# its start-up is not counted. Every figure is the median of RUNS (default 3) runs, each on a fresh copy,
# the two kinds taking turns.
# PROGRAM defaults to build-release/bin/vostrandimeko (with vostrandimeko-desktop.so beside it), built
# here in Release when missing. The machines are shared and noisy: only the ratio from one run counts.
# Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}
megabytes=${2:-27}
runs=${RUNS:-3}

if [ -z "${PROGRESS_BENCH_DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "progress_window_vs_terminal: xvfb-run is missing (Debian xvfb)" >&2; exit 2; }
  if [ ! -x "$program" ] || [ ! -e "$(dirname "$program")/vostrandimeko-desktop.so" ]; then
    cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTRANDIMEKO_TESTS=OFF \
      -DVOSTRANDIMEKO_BENCH=OFF >/dev/null
    cmake --build "$root/build-release" --target vostrandimeko vostrandimeko-desktop >/dev/null
  fi
  PROGRESS_BENCH_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program" "$megabytes"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$program" "$work" "$megabytes" "$runs" <<'PY'
import os, shutil, statistics, subprocess, sys, time, zipfile

program, work, megabytes, runs = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])

# Preferences of the program's own layout: documents to RTF, nothing opened afterwards, no summary.
settings = os.path.join(work, "settings")
config = os.path.join(settings, "config")
os.makedirs(config)
record = bytearray(10540)
record[24:27] = b"RTF"           # word processing: convert to
record[4190:4193] = b"CSV"       # spreadsheet: convert to
with open(os.path.join(config, "Vostrandimeko (3).ini"), "wb") as f:
    f.write(record)

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
def paragraph(n):
    return (f'<w:p><w:r><w:t xml:space="preserve">Paragraph {n} of the long document, plain text, </w:t></w:r>'
            f'<w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">bold words {n}, </w:t></w:r>'
            f'<w:r><w:rPr><w:i/></w:rPr><w:t>and italic ones to end it.</w:t></w:r></w:p>')
parts, size, n = [], 0, 0
while size < megabytes * 1e6:
    p = paragraph(n)
    parts.append(p)
    size += len(p)
    n += 1
document = f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document {W}><w:body>' + "".join(parts) + \
    '</w:body></w:document>'
source = os.path.join(work, "long.docx")
with zipfile.ZipFile(source, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml",
               '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
               'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
               'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName='
               '"/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.'
               'document.main+xml"/></Types>')
    z.writestr("_rels/.rels",
               '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
               'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
               'officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    z.writestr("word/document.xml", document)

# No running program to hand the file to: each run converts it itself.
base = {k: v for k, v in os.environ.items()
        if k not in ("DISPLAY", "WAYLAND_DISPLAY", "VOSTRANDIMEKO_WINDOWS", "XDG_RUNTIME_DIR")}
base.update(HOME=settings, XDG_CONFIG_HOME=config, XDG_CACHE_HOME=os.path.join(settings, "cache"),
            XDG_DATA_HOME=os.path.join(settings, "data"))
window_env = dict(base, DISPLAY=os.environ["DISPLAY"], VOSTRANDIMEKO_WINDOWS="desktop")
terminal_env = dict(base, VOSTRANDIMEKO_WINDOWS="headless")

def once(env):
    folder = os.path.join(work, f"run-{time.monotonic_ns()}")
    os.makedirs(folder)
    copy = os.path.join(folder, "long.docx")
    shutil.copyfile(source, copy)
    start = time.perf_counter()
    done = subprocess.run([program, copy], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=900)
    seconds = time.perf_counter() - start
    converted = os.path.exists(os.path.join(folder, "long.rtf"))
    shutil.rmtree(folder)
    if done.returncode != 0 or not converted:
        sys.exit(f"the conversion failed (status {done.returncode}): {done.stderr.decode(errors='replace')}")
    return seconds

# The two kinds take turns, so a change in the machine's load meets both alike.
pairs = [(once(window_env), once(terminal_env)) for _ in range(runs)]
window = statistics.median(pair[0] for pair in pairs)
terminal = statistics.median(pair[1] for pair in pairs)
ratio = window / terminal
print(f"medians of {runs} runs, fresh copies each time; long.docx: {os.path.getsize(source) / 1e6:.1f} MB, "
      f"{len(document) / 1e6:.1f} MB of XML, {n} paragraphs")
print(f"  {'through the desktop progress window':<44} {window * 1000:8.0f} ms")
print(f"  {'from the command line, no windows':<44} {terminal * 1000:8.0f} ms")
print(f"  {'window / command line':<44} {ratio:8.2f}  (aim <= 1.2: {'met' if ratio <= 1.2 else 'NOT met'})")
PY
