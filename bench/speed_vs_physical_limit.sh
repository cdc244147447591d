#!/usr/bin/env bash
# How far the program is from the physical limit of its work, and from the tools people would use instead,
# in one run on the same inputs:
#   bench/speed_vs_physical_limit.sh [PROGRAM [OTHER]]
# The physical limit is the least any converter of a .docx does: inflate its document XML and build the
# tree once with libxml2, in a fresh process (bench/physical_limit.c). Measured, each the median of RUNS
# runs (default 7) taken in turn (each round starts one later in the list), each on a fresh copy in a
# folder of its own: wall time, processor time (user + system), peak memory (GNU time's maximum resident
# size) and the fresh pages the process touched (its minor page faults, which a loaded machine makes
# dear) of
# - the 200-page document (corpus big/doc-200p.docx): the physical limit, the program to RTF and to plain
#   text, pandoc to plain text, LibreOffice to RTF;
# - the shared .docx documents (corpus docx/) in one call, against LibreOffice converting them in one batch;
# - the 100,000-row workbook (corpus big/book-100k.xlsx) to CSV, against xlsx2csv;
# - the Cyrillic and Chinese documents of bench/script_documents.py (.docx, 2,000,000 bytes of document
#   XML) to RTF, beside their physical limits.
# Then the calls to allocate memory of one run on the 200-page document, counted by an allocator of the
# benchmark's own loaded with LD_PRELOAD (bench/allocation_counter.cpp), per paragraph of the document
# (its <w:p> elements), for the physical limit and the program; and the ratios (for the two aims also as
# the median of each round's own ratio, which a shared machine's drift over the minutes of a run moves less).
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing; OTHER, when
# given, is timed in the same rounds beside it (say, the program before a change), and printed in a
# column of its own. CORPUS is ../shared/corpus beside the repository unless given. Needs pandoc, soffice,
# a C and a C++ compiler and the minizip and libxml2 headers (scripts/install-deps.sh); xlsx2csv and GNU
# time are installed from Debian when missing. The machines are shared and noisy: only figures of one run
# count. PEERS=0 leaves the other tools out (and LibreOffice's minutes with them), for a quick look at
# the program against its physical limit. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${CORPUS:-$root/../shared/corpus}
runs=${RUNS:-7}
if [ $# -gt 2 ]; then
  echo "usage: bench/speed_vs_physical_limit.sh [PROGRAM [OTHER]]" >&2
  exit 2
fi
peer_tools=(pandoc soffice)
[ "${PEERS:-1}" = 0 ] && peer_tools=()
for tool in "${peer_tools[@]}" cc c++ pkg-config; do
  if ! command -v "$tool" >/dev/null; then
    echo "speed_vs_physical_limit: $tool is missing (scripts/install-deps.sh)" >&2
    exit 2
  fi
done
bench_root=$root
. "$root/bench/release-program.sh"
[ "${PEERS:-1}" = 0 ] || ensure_command xlsx2csv xlsx2csv
read_programs_and_names "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The benchmark's own helpers, optimised as a release build is.
# shellcheck disable=SC2046  # pkg-config's flags are words
cc -std=c11 -O2 -Wall -Wextra $(pkg-config --cflags minizip libxml-2.0) "$root/bench/physical_limit.c" \
  $(pkg-config --libs minizip libxml-2.0) -o "$work/physical_limit"
c++ -std=c++20 -O2 -Wall -Wextra -shared -fPIC "$root/bench/allocation_counter.cpp" -o "$work/liballocation_counter.so"

programs_given=()
for program in "${programs[@]}"; do programs_given+=("$(realpath "$program")"); done

PYTHONPATH="$root/bench" python3 - "$work" "$corpus" "$runs" "${programs_given[@]}" <<'PY'
import glob, os, re, shutil, statistics, subprocess, sys, time, zipfile
from gnu_time import run_timed
from long_docx import program_settings
from script_documents import script_document

work, corpus, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
peers = os.environ.get("PEERS", "1") != "0"
programs = dict(zip(("program", "other"), sys.argv[4:]))
limit_program = os.path.join(work, "physical_limit")
counter_library = os.path.join(work, "liballocation_counter.so")
lo_profile = "file://" + os.path.join(work, "lo-profile")


def program_environment(exporter):
    """A private home whose preferences convert word-processing documents with EXPORTER (workbooks to CSV),
    without a display."""
    return dict(program_settings(os.path.join(work, "home-" + exporter), exporter), VOSTRANDIMEKO_WINDOWS="headless")


ENVIRONMENTS = {exporter: program_environment(exporter) for exporter in ("RTF", "Text")}


class Measure:
    """One command on fresh copies of its inputs: COMMAND(copies, folder) answers the arguments and the
    environment (None: ours) to run."""

    def __init__(self, label, inputs, command):
        self.label, self.inputs, self.command = label, inputs, command


def ours(label, program, exporter, inputs):
    return Measure(label, inputs, lambda copies, folder: ([program] + copies, ENVIRONMENTS[exporter]))


def physical_limit(label, document):
    return Measure(label, [document], lambda copies, folder: ([limit_program, copies[0]], None))


def pandoc_plain(label, document):
    return Measure(label, [document], lambda copies, folder:
                   (["pandoc", copies[0], "-t", "plain", "-o", os.path.join(folder, "out.txt")], None))


def libreoffice_rtf(label, inputs):
    return Measure(label, inputs, lambda copies, folder:
                   (["soffice", f"-env:UserInstallation={lo_profile}", "--headless", "--convert-to", "rtf",
                     "--outdir", os.path.join(folder, "out")] + copies, None))


def xlsx2csv(label, workbook):
    return Measure(label, [workbook], lambda copies, folder:
                   (["xlsx2csv", copies[0], os.path.join(folder, "out.csv")], None))


def fresh_copies(inputs):
    """A new folder holding fresh copies of the inputs; answers it and the copies' paths."""
    folder = os.path.join(work, f"run-{time.monotonic_ns()}")
    os.makedirs(folder)
    copies = []
    for path in inputs:
        copies.append(os.path.join(folder, os.path.basename(path)))
        shutil.copyfile(path, copies[-1])
    return folder, copies


def run_once(measure):
    """Runs the measure once under GNU time; answers (wall s, processor s, peak MB, minor page faults). A
    failed run ends the benchmark: its time would not be a conversion's."""
    folder, copies = fresh_copies(measure.inputs)
    command, environment = measure.command(copies, folder)
    report = os.path.join(work, "time.txt")
    wall, status = run_timed(command, report, "%M %U %S %R", env=environment)
    shutil.rmtree(folder)
    if status != 0:
        sys.exit(f"speed_vs_physical_limit: {measure.label} ended with status {status}: {' '.join(command)}")
    with open(report) as figures:
        peak_kib, user, system, page_faults = figures.read().split()[-4:]
    return wall, float(user) + float(system), int(peak_kib) / 1024, int(page_faults)


def medians(measures):
    """Every measure RUNS times, in turn, each round starting one later in the list so that none always
    follows the same one; answers label -> (wall, processor, peak, page faults), each the median."""
    samples = {m.label: [] for m in measures}
    for round_number in range(runs):
        for k in range(len(measures)):
            measure = measures[(round_number + k) % len(measures)]
            samples[measure.label].append(run_once(measure))
    round_samples.update(samples)
    return {label: tuple(statistics.median(s[i] for s in taken) for i in range(4))
            for label, taken in samples.items()}


results = {}
# Each measure's runs in round order: the ratio of two measures of one round is taken seconds apart, while
# a shared machine's speed drifts over the minutes of a whole benchmark.
round_samples = {}


def take(title, measures):
    """Measures the group and prints its table."""
    figures = medians(measures)
    results.update(figures)
    print(title)
    for m in measures:
        wall, cpu, peak, page_faults = figures[m.label]
        print(f"  {m.label:<44} {wall * 1000:9.0f} {cpu * 1000:9.0f} {peak:9.1f} {page_faults:12,.0f}", flush=True)


def document_paragraphs(document):
    """The paragraphs and runs of the document's XML, counted by their start tags."""
    with zipfile.ZipFile(document) as package:
        xml = package.read("word/document.xml")
    return len(xml), len(re.findall(rb"<w:p[\s>/]", xml)), len(re.findall(rb"<w:r[\s>/]", xml))


def allocations(measure):
    """One run of the measure with the counting allocator; answers the calls of each kind of the process
    started (malloc, calloc, realloc, aligned, operator new)."""
    folder, copies = fresh_copies(measure.inputs)
    command, environment = measure.command(copies, folder)
    counts = os.path.join(work, f"counts-{time.monotonic_ns()}.txt")
    environment = dict(environment if environment is not None else os.environ, ALLOCATION_COUNT_FILE=counts,
                       LD_PRELOAD=" ".join(filter(None, [counter_library, os.environ.get("LD_PRELOAD")])))
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    status = process.wait(timeout=600)
    shutil.rmtree(folder)
    if status != 0:
        sys.exit(f"speed_vs_physical_limit: {measure.label} ended with status {status} with the counting allocator")
    lines = open(counts).read().split("\n") if os.path.exists(counts) else []
    for line in lines:
        fields = line.split()
        if fields and int(fields[0]) == process.pid:
            return [int(f) for f in fields[1:]]
    sys.exit(f"speed_vs_physical_limit: {measure.label} wrote no allocation count (did it end without exit?)")


big = os.path.join(corpus, "big", "doc-200p.docx")
workbook = os.path.join(corpus, "big", "book-100k.xlsx")
shared = sorted(glob.glob(os.path.join(corpus, "docx", "*.docx")))
scripts = {}
for script in ("cyrillic", "chinese"):
    scripts[script] = os.path.join(work, "scripts", f"{script}.docx")
    os.makedirs(os.path.dirname(scripts[script]), exist_ok=True)
    script_document(scripts[script], script, "docx")
xml_bytes, paragraphs, run_elements = document_paragraphs(big)

# LibreOffice's first start sets its profile up: done once, outside the timings.
if peers:
    run_once(libreoffice_rtf("LibreOffice profile", [os.path.join(corpus, "big", "doc-20p.docx")]))

print(f"medians of {runs} runs taken in turn, each on fresh copies")
for name, path in programs.items():
    print(f"{name:<8} {path}")
print(f"{'':<46} {'wall ms':>9} {'cpu ms':>9} {'peak MB':>9} {'page faults':>12}")
take(f"doc-200p.docx ({xml_bytes / 1e6:.1f} MB of document XML, {paragraphs:,} paragraphs, {run_elements:,} runs):",
     [physical_limit("physical limit (inflate + libxml2 tree)", big)]
     + [ours(f"{name} to RTF", path, "RTF", [big]) for name, path in programs.items()]
     + [ours(f"{name} to plain text", path, "Text", [big]) for name, path in programs.items()]
     + ([pandoc_plain("pandoc to plain text", big), libreoffice_rtf("LibreOffice to RTF", [big])] if peers else []))
take(f"{len(shared)} shared .docx in one call:",
     [ours(f"{name} to RTF, shared", path, "RTF", shared) for name, path in programs.items()]
     + ([libreoffice_rtf("LibreOffice to RTF, one batch", shared)] if peers else []))
take("book-100k.xlsx:",
     [ours(f"{name} to CSV", path, "RTF", [workbook]) for name, path in programs.items()]
     + ([xlsx2csv("xlsx2csv", workbook)] if peers else []))
for script, document in scripts.items():
    take(f"{script}.docx (bench/script_documents.py, 2,000,000 bytes of document XML):",
         [physical_limit(f"physical limit, {script}", document)]
         + [ours(f"{name} to RTF, {script}", path, "RTF", [document]) for name, path in programs.items()])

print(f"allocation calls, one run on doc-200p.docx ({paragraphs:,} paragraphs):")
print(f"  {'':<44} {'calls':>9} {'per para':>9} {'malloc':>9} {'calloc':>9} {'realloc':>9} {'aligned':>9} {'new':>9}")
per_paragraph = {}
for measure in ([physical_limit("physical limit", big)]
                + [ours(f"{name} to {kind}", path, exporter, [big]) for name, path in programs.items()
                   for kind, exporter in (("RTF", "RTF"), ("plain text", "Text"))]):
    kinds = allocations(measure)
    per_paragraph[measure.label] = sum(kinds) / paragraphs
    print(f"  {measure.label:<44} {sum(kinds):9,} {sum(kinds) / paragraphs:9.1f} "
          + " ".join(f"{k:9,}" for k in kinds), flush=True)
print("  (a program with an operator new of its own counts its news under malloc)")


def ratio_line(label, numerator, denominator, aim=None):
    """NUMERATOR and DENOMINATOR answer a measure's label for a program's name; prints wall and processor
    ratios for each program."""
    cells = []
    for name in programs:
        top, bottom = results[numerator(name)], results[denominator(name)]
        cells.append(f"{top[0] / bottom[0]:7.2f} {top[1] / bottom[1]:6.2f}")
    print(f"  {label:<58} " + "   ".join(cells) + (f"  (aim: {aim})" if aim else ""))


def round_ratio_line(label, numerator, denominator):
    """As ratio_line, but the median of the ratios of each round's two runs."""
    cells = []
    for name in programs:
        tops, bottoms = round_samples[numerator(name)], round_samples[denominator(name)]
        cells.append(" ".join(f"{statistics.median(t[i] / b[i] for t, b in zip(tops, bottoms)):{width}.2f}"
                              for i, width in ((0, 7), (1, 6))))
    print(f"  {label:<58} " + "   ".join(cells))


print("ratios" + " " * 55 + "   ".join(f"{name:>7} {'cpu':>6}" for name in programs))
ratio_line("to RTF / physical limit, doc-200p", lambda n: f"{n} to RTF",
           lambda n: "physical limit (inflate + libxml2 tree)", "at most 2")
round_ratio_line("  the same, median of each round's ratio", lambda n: f"{n} to RTF",
                 lambda n: "physical limit (inflate + libxml2 tree)")
ratio_line("to plain text / physical limit, doc-200p", lambda n: f"{n} to plain text",
           lambda n: "physical limit (inflate + libxml2 tree)", "at most 1.5")
round_ratio_line("  the same, median of each round's ratio", lambda n: f"{n} to plain text",
                 lambda n: "physical limit (inflate + libxml2 tree)")
if peers:
    ratio_line("pandoc to plain text / to RTF, doc-200p", lambda n: "pandoc to plain text", lambda n: f"{n} to RTF")
    round_ratio_line("  the same, median of each round's ratio", lambda n: "pandoc to plain text",
                     lambda n: f"{n} to RTF")
    ratio_line("pandoc to plain text / to plain text, doc-200p", lambda n: "pandoc to plain text",
               lambda n: f"{n} to plain text")
    ratio_line("LibreOffice to RTF / to RTF, doc-200p", lambda n: "LibreOffice to RTF", lambda n: f"{n} to RTF")
    ratio_line(f"LibreOffice batch / one call, {len(shared)} shared .docx", lambda n: "LibreOffice to RTF, one batch",
               lambda n: f"{n} to RTF, shared")
    ratio_line("xlsx2csv / to CSV, book-100k", lambda n: "xlsx2csv", lambda n: f"{n} to CSV")
for script in scripts:
    ratio_line(f"to RTF / physical limit, {script}", lambda n, s=script: f"{n} to RTF, {s}",
               lambda n, s=script: f"physical limit, {s}")
limit_faults = results["physical limit (inflate + libxml2 tree)"][3]
print("  page faults, doc-200p to RTF / physical limit" + " " * 14
      + "   ".join(f"{results[f'{name} to RTF'][3] / limit_faults:7.2f} {'':>6}" for name in programs))
print("  peak MB, doc-200p to RTF" + " " * 35
      + "   ".join(f"{results[f'{name} to RTF'][2]:7.1f} {'':>6}" for name in programs))
print("  allocation calls per paragraph, doc-200p to RTF" + " " * 12
      + "   ".join(f"{per_paragraph[f'{name} to RTF']:7.1f} {'':>6}" for name in programs)
      + f"  (physical limit {per_paragraph['physical limit']:.1f})")

if "other" in programs:
    print("other / program (above 1: the program is faster or smaller)   wall    cpu   peak  faults")
    labels = [label for label in results if label.startswith("program ")]
    for label in labels:
        mine, theirs = results[label], results["other" + label[len("program"):]]
        print(f"  {label[len('program '):]:<58} {theirs[0] / mine[0]:6.2f} {theirs[1] / mine[1]:6.2f} "
              f"{theirs[2] / mine[2]:6.2f} {theirs[3] / mine[3]:7.2f}")
PY
