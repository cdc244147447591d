#!/usr/bin/env bash
# How Cyrillic, Greek and Chinese documents convert beside a Latin one of the same size, against the tools
# people would use instead, in one run on the same inputs:
#   bench/scripts_vs_peers.sh [PROGRAM] [BYTES]
# The documents (bench/script_documents.py) hold BYTES (default 2,000,000) of document XML each, in one
# script, as .docx and as Word 2003 XML. Each is converted by the program to RTF, plain text and UTF-16
# text, by LibreOffice to RTF (a profile of its own) and, for .docx, by pandoc to RTF when it is installed.
# Printed per document and converter: the median time of RUNS runs (default 3), each on a fresh copy, the
# largest peak memory (GNU time -v, maximum resident size) and the size of the output; then the aims:
# every script within 2x the time and 1.5x the peak memory of Latin (RTF), our RTF no larger than
# LibreOffice's, text outputs no slower than RTF. PROGRAM defaults to build-release/bin/vostrandimeko, built
# here in Release when missing. The machines are shared and noisy: compare figures of one run only. Run on
# demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}
size=${2:-2000000}
runs=${RUNS:-3}

command -v soffice >/dev/null || { echo "scripts_vs_peers: soffice is missing (scripts/install-deps.sh)" >&2; exit 2; }
bench_root=$root
. "$root/bench/release-program.sh"
ensure_gnu_time
ensure_release_program "$program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH="$root/bench" python3 - "$program" "$work" "$size" "$runs" <<'PY'
import os, shutil, statistics, sys, time
import gnu_time
from long_docx import program_settings
from script_documents import KINDS, SCRIPTS, file_name, script_document

program, work, size, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
profile = "file://" + os.path.join(work, "lo-profile")
has_pandoc = shutil.which("pandoc") is not None


def program_environment(exporter):
    """A private home whose preferences convert word-processing documents with EXPORTER, no display."""
    return dict(program_settings(os.path.join(work, "home-" + exporter), exporter), VOSTRANDIMEKO_WINDOWS="headless")


ENVIRONMENTS = {name: program_environment(name) for name in ("RTF", "Text", "Unicode")}


def converted(source, convert):
    """Converts a fresh copy of SOURCE in a folder of its own; answers (seconds, peak MB, output bytes)."""
    folder = os.path.join(work, f"run-{time.monotonic_ns()}")
    os.makedirs(folder)
    copy = os.path.join(folder, os.path.basename(source))
    shutil.copyfile(source, copy)
    command, env = convert(copy, folder)
    seconds, peak = gnu_time.timed(command, os.path.join(work, "time.txt"), env)
    outputs = [os.path.join(d, f) for d, _, files in os.walk(folder) for f in files
               if os.path.join(d, f) != copy]
    written = sum(os.path.getsize(p) for p in outputs)
    shutil.rmtree(folder)
    return seconds, peak, written


def ours(exporter):
    return lambda copy, folder: ([program, copy], ENVIRONMENTS[exporter])


def libreoffice(copy, folder):
    return ["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to", "rtf",
            "--outdir", os.path.join(folder, "out"), copy], None


def pandoc(copy, folder):
    return ["pandoc", copy, "-s", "-t", "rtf", "-o", os.path.join(folder, "out.rtf")], None


def median(source, convert):
    results = [converted(source, convert) for _ in range(runs)]
    return (statistics.median(r[0] for r in results), max(r[1] for r in results), max(r[2] for r in results))


documents = {}
for kind in KINDS:
    for script in SCRIPTS:
        path = os.path.join(work, "documents", kind, file_name(script, kind))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        script_document(path, script, kind, size)
        documents[kind, script] = path

# LibreOffice's first start sets its profile up: done once, outside the timings.
converted(documents["docx", "latin"], libreoffice)

converters = [("ours RTF", ours("RTF")), ("ours Text", ours("Text")), ("ours Unicode", ours("Unicode")),
              ("LibreOffice RTF", libreoffice), ("pandoc RTF", pandoc)]
results = {}
print(f"{size:,} bytes of document XML per document; medians of {runs} runs, fresh copies each time")
print(f"{'document':<16} {'converter':<16} {'time s':>8} {'peak MB':>8} {'output MB':>10}")
for kind in KINDS:
    for script in SCRIPTS:
        for label, convert in converters:
            if label.startswith("pandoc") and (kind != "docx" or not has_pandoc):
                continue
            seconds, peak, written = median(documents[kind, script], convert)
            results[kind, script, label] = (seconds, peak, written)
            print(f"{file_name(script, kind):<16} {label:<16} {seconds:8.3f} {peak:8.1f} {written / 1e6:10.2f}",
                  flush=True)

print("aims:")
failures = 0


def aim(text, holds):
    global failures
    failures += not holds
    print(f"  {text}: {'met' if holds else 'NOT met'}")


for kind in KINDS:
    latin_time, latin_peak, _ = results[kind, "latin", "ours RTF"]
    for script in SCRIPTS:
        seconds, peak, written = results[kind, script, "ours RTF"]
        if script != "latin":
            aim(f"{kind} {script}: time {seconds / latin_time:.2f}x Latin (<= 2), "
                f"peak {peak / latin_peak:.2f}x Latin (<= 1.5)", seconds <= 2 * latin_time and peak <= 1.5 * latin_peak)
        lo_written = results[kind, script, "LibreOffice RTF"][2]
        aim(f"{kind} {script}: our RTF {written / 1e6:.2f} MB, LibreOffice's {lo_written / 1e6:.2f} MB",
            written <= lo_written)
        for text in ("ours Text", "ours Unicode"):
            text_time = results[kind, script, text][0]
            aim(f"{kind} {script}: {text.split()[1]} {text_time:.3f} s, RTF {seconds:.3f} s", text_time <= seconds)
print(f"{failures} aims not met")
PY
