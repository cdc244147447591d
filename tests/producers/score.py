#!/usr/bin/python3
"""Scores the program on the documents of tests/producers/make_documents.py against their expected texts.

    /usr/bin/python3 tests/producers/make_documents.py OUTDIR
    /usr/bin/python3 tests/producers/score.py OUTDIR [PROGRAM]

PROGRAM is the command-line program (build/bin/vostrandimeko of this tree unless named). Every document
of OUTDIR/cases.tsv is converted by PROGRAM three times, to plain text ("Text"), UTF-16 text ("Unicode") and
RTF, each under a private home whose preferences choose that format (the user's own preferences are
neither read nor changed). One soffice start then reads our RTF files and the source documents themselves
to UTF-8 text. Everything converted is kept in OUTDIR/scored/ (replaced on each run), with the
report in OUTDIR/scored/report.txt.

Each text is compared with NAME.expected.txt after this normalisation, on both sides:
  - a byte-order mark is dropped; CR LF, CR, U+2028, U+2029 and U+000B (a line break) are line ends;
  - a page or column break, written as a form feed, is a line end; a form feed directly followed by a line
    end is that one line end;
  - soft hyphens (U+00AD) are dropped: a reader shows none within a line;
  - spaces at the end of a line, and empty lines at the end of the text, are dropped.
Plain text is in one code page, chosen by the program from the document's languages. The expected text is
taken as that code page holds it: a non-breaking hyphen (U+2011, in no code page) is "-", a character the
code page lacks is left out, as the program leaves it out. Our plain text is read in the code page (of
CP1252, CP1250, CP1251, CP1253-CP1258, CP874, CP932, CP936, CP949, CP950) with which it matches, leaving out
the fewest characters, or else in the one closest to the expected text; the table names the code page and
how many characters it left out. UTF-16 text is compared as it is (after the normalisation). LibreOffice's
text shows a letter of the Symbol font as its code in the font moved to U+F0xx ("a", alpha, as U+F061):
those codes are read as the Greek letters of the font, and a list label, which it indents by spaces and
follows by a space, as the label followed by a tab.

It prints a table: document, producer, our plain text, our UTF-16 text, LibreOffice reading our RTF, and
LibreOffice reading the source document (which shows whether an expected text is right), each "match" or
"MISMATCH"; below it the first differing line of every mismatch, and the matches of each column.
The status is 0 whenever the report was made, whatever it reports; 1 on the scorer's own errors (no cases,
no program, soffice not running).
"""
import difflib
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_documents import soffice_convert  # noqa: E402

TREE = pathlib.Path(__file__).resolve().parent.parent.parent
SEED = TREE / "resources" / "Test Files" / "Tea 2007.docx"
PROGRAM_TIMEOUT = 600

# Our formats: the exporter the preferences name, the folder of scored/ and the output's extension.
FORMATS = (("Text", "ours-text", ".txt"), ("Unicode", "ours-unicode", ".txt"), ("RTF", "ours-rtf", ".rtf"))
CODE_PAGES = ("cp1252", "cp1250", "cp1251", "cp1253", "cp1254", "cp1255", "cp1256", "cp1257", "cp1258",
              "cp874", "cp932", "cp936", "cp949", "cp950")
COLUMNS = ("ours Text", "ours Unicode", "LO reads our RTF", "LO reads source")


class ScoreError(Exception):
    pass


def normalise(text):
    text = text.lstrip("\ufeff")
    text = text.replace("\r\n", "\n").replace("\r", "\n")
    for line_end in ("\u2028", "\u2029", "\u000b"):
        text = text.replace(line_end, "\n")
    text = text.replace("\f\n", "\n").replace("\f", "\n")
    text = text.replace("\u00ad", "")
    lines = [line.rstrip(" ") for line in text.split("\n")]
    while lines and lines[-1] == "":
        lines.pop()
    return "\n".join(lines)


def in_code_page(expected, code_page):
    """The expected text as a plain text in CODE_PAGE can hold it, and how many characters it lacks."""
    kept, lacking = [], 0
    for character in expected.replace("\u2011", "-"):
        try:
            character.encode(code_page)
            kept.append(character)
        except UnicodeEncodeError:
            lacking += 1
    return "".join(kept), lacking


def first_difference(expected, got):
    """Where GOT first differs from EXPECTED: the line, and both texts from a little before that point."""
    at = next((i for i, (a, b) in enumerate(zip(expected, got)) if a != b), min(len(expected), len(got)))
    start = max(0, at - 20)
    def show(text):
        return ("..." if start else "") + repr(text[start:at + 40]) + ("..." if len(text) > at + 40 else "")
    return f"line {expected.count(chr(10), 0, at) + 1}: expected {show(expected)}, got {show(got)}"


def compare(expected, got, reading=None):
    """(cell, detail): "match" or "MISMATCH" and the first difference."""
    got = normalise(got if reading is None else reading(got))
    return ("match", "") if got == expected else ("MISMATCH", first_difference(expected, got))


def compare_plain_text(expected, data):
    """Reads our plain text in the code page that matches (the one leaving out the fewest characters), else
    in the one closest to the expected text, against the expected text as that code page holds it."""
    matches, others = [], []
    for order, code_page in enumerate(CODE_PAGES):
        try:
            got = normalise(data.decode(code_page))
        except UnicodeDecodeError:
            continue
        want, lacking = in_code_page(expected, code_page)
        want = normalise(want)
        if got == want:
            matches.append((lacking, order, code_page))
        else:
            others.append((-difflib.SequenceMatcher(None, want, got).ratio(), order, code_page, lacking, want,
                           got))
    if matches:
        lacking, _, code_page = min(matches)
        return f"match ({code_page}" + (f", {lacking} left out)" if lacking else ")"), ""
    if not others:
        return "MISMATCH", "no code page reads it"
    _, _, code_page, lacking, want, got = min(others)
    return f"MISMATCH ({code_page}" + (f", {lacking} left out)" if lacking else ")"), first_difference(want, got)


# LibreOffice's text shows a character of the Symbol font as the font's code moved to U+F000-U+F0FF; its
# letters are the Greek letters of the font, which the LibreOffice columns read as such.
SYMBOL_LETTERS = dict(zip(range(0xF041, 0xF05B), "ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ"))
SYMBOL_LETTERS.update(zip(range(0xF061, 0xF07B), "αβχδεφγηιϕκλμνοπθρστυϖωξψζ"))


# LibreOffice's text writes a list label indented by spaces and followed by one space ("    1. Item"); a
# reader of plain text sees the label followed by a tab, as the expected texts have it.
LIBREOFFICE_LABEL = re.compile(r"^ +((?:[0-9]+|[A-Za-z]+)[.)]|[\u2022\u25e6\u25aa\u2013-]) ", re.MULTILINE)


def libreoffice_text(text):
    return LIBREOFFICE_LABEL.sub("\\1\t", text.lstrip("\ufeff")).translate(SYMBOL_LETTERS)


def read_cases(outdir):
    listing = outdir / "cases.tsv"
    if not listing.is_file():
        raise ScoreError(f"no {listing}: run make_documents.py {outdir} first")
    rows = listing.read_text(encoding="utf-8").splitlines()[1:]
    cases = [dict(zip(("name", "producer", "document", "note"), row.split("\t"))) for row in rows if row]
    for case in cases:
        for path in (outdir / case["document"], outdir / f"{case['name']}.expected.txt"):
            if not path.is_file():
                raise ScoreError(f"{path} is missing: run make_documents.py {outdir} again")
    return cases


def private_home(program, exporter, home):
    """Makes HOME a home whose preferences convert word-processing documents to EXPORTER, as a first
    conversion writes them with "RTF" in their "Convert to" field; returns the environment to run in."""
    environment = {"HOME": str(home), "XDG_CONFIG_HOME": str(home / "config"),
                   "XDG_CACHE_HOME": str(home / "cache"), "PATH": "/usr/bin:/bin"}
    seed = home / "seed"
    for folder in (home / "config", home / "cache", seed):
        folder.mkdir(parents=True)
    shutil.copyfile(SEED, seed / "seed.docx")
    run = subprocess.run([str(program), "seed.docx"], cwd=seed, env=environment, capture_output=True,
                         timeout=PROGRAM_TIMEOUT)
    preferences = home / "config" / "Vostrandimeko (3).ini"
    if run.returncode != 0 or not preferences.is_file():
        raise ScoreError(f"{program} could not convert its seed document {SEED}: "
                         f"{run.stderr.decode(errors='replace').strip()}")
    if exporter != "RTF":
        record = bytearray(preferences.read_bytes())
        at = record.find(b"RTF\0")
        if at < 0:
            raise ScoreError(f'no "Convert to" field holding RTF in {preferences}')
        field = 64
        record[at:at + field] = exporter.encode() + bytes(field - len(exporter))
        preferences.write_bytes(bytes(record))
    return environment


def convert_with_program(program, cases, outdir, scored, homes):
    """Converts every document to each format, one start of the program per format. Returns
    {format: {name: output path or None}} and the program's messages per format."""
    outputs, messages = {}, {}
    for exporter, folder_name, extension in FORMATS:
        folder = scored / folder_name
        folder.mkdir()
        for case in cases:
            shutil.copyfile(outdir / case["document"], folder / case["document"])
        environment = private_home(program, exporter, homes / exporter)
        try:
            run = subprocess.run([str(program), str(folder)], env=environment, capture_output=True,
                                 timeout=PROGRAM_TIMEOUT)
            messages[exporter] = run.stderr.decode(errors="replace")
        except subprocess.TimeoutExpired:
            messages[exporter] = f"the program did not end within {PROGRAM_TIMEOUT} s"
        (scored / f"{folder_name}.log").write_text(messages[exporter], encoding="utf-8")
        outputs[exporter] = {}
        for case in cases:
            path = folder / (case["name"] + extension)
            outputs[exporter][case["name"]] = path if path.is_file() else None
    return outputs, messages


def read_with_libreoffice(cases, outdir, scored, rtf_outputs):
    """One soffice start reads our RTF files (NAME.ours.rtf) and the sources to UTF-8 text."""
    inputs = scored / "libreoffice-in"
    texts = scored / "libreoffice"
    inputs.mkdir()
    texts.mkdir()
    sources = []
    for case in cases:
        shutil.copyfile(outdir / case["document"], inputs / case["document"])
        sources.append(inputs / case["document"])
        if rtf_outputs[case["name"]]:
            shutil.copyfile(rtf_outputs[case["name"]], inputs / f"{case['name']}.ours.rtf")
            sources.append(inputs / f"{case['name']}.ours.rtf")
    try:
        soffice_convert(sources, "txt:Text (encoded):UTF8", texts)
    except RuntimeError as error:
        raise ScoreError(str(error))
    ours = {c["name"]: texts / f"{c['name']}.ours.txt" for c in cases}
    theirs = {c["name"]: texts / f"{c['name']}.txt" for c in cases}
    return ours, theirs


def missing_cell(name, document, log):
    """The cell of a conversion that gave no output, with the program's line about it."""
    lines = [line for line in log.splitlines() if name in line or document in line]
    reason = next((line for line in lines if not line.endswith(document)), log.strip()[-80:])
    return "no output", reason.strip()


def main():
    if len(sys.argv) not in (2, 3):
        raise ScoreError(f"usage: {sys.argv[0]} OUTDIR [PROGRAM]")
    outdir = pathlib.Path(sys.argv[1]).resolve()
    program = pathlib.Path(sys.argv[2] if len(sys.argv) == 3 else TREE / "build" / "bin" / "vostrandimeko")
    program = program.resolve()
    if not os.access(program, os.X_OK):
        raise ScoreError(f"no program at {program} (build it first)")
    cases = read_cases(outdir)

    scored = outdir / "scored"
    shutil.rmtree(scored, ignore_errors=True)
    scored.mkdir()
    with tempfile.TemporaryDirectory(prefix="producers-homes-") as homes:
        outputs, messages = convert_with_program(program, cases, outdir, scored, pathlib.Path(homes))
    lo_ours, lo_sources = read_with_libreoffice(cases, outdir, scored, outputs["RTF"])

    rows, details = [], []
    for case in cases:
        name = case["name"]
        expected = normalise((outdir / f"{name}.expected.txt").read_text(encoding="utf-8"))
        cells = []
        for column, exporter, path in (("ours Text", "Text", outputs["Text"][name]),
                                       ("ours Unicode", "Unicode", outputs["Unicode"][name]),
                                       ("LO reads our RTF", "RTF", lo_ours[name]),
                                       ("LO reads source", None, lo_sources[name])):
            if exporter and outputs[exporter][name] is None:
                cell, detail = missing_cell(name, case["document"], messages[exporter])
            elif not path.is_file():
                cell, detail = "no output", "LibreOffice wrote no text"
            elif exporter == "Text":
                cell, detail = compare_plain_text(expected, path.read_bytes())
            elif exporter == "Unicode":
                cell, detail = compare(expected, path.read_bytes().decode("utf-16", errors="replace"))
            else:
                cell, detail = compare(expected, path.read_text(encoding="utf-8", errors="replace"),
                                       libreoffice_text)
            cells.append(cell)
            if detail:
                details.append(f"{name} [{column}]: {detail}")
        producer = case["producer"] + (f" ({case['note']})" if case["note"] else "")
        rows.append([name, producer, *cells])

    report = format_report(program, outdir, scored, rows, details)
    print(report)
    (scored / "report.txt").write_text(report + "\n", encoding="utf-8")


def format_report(program, outdir, scored, rows, details):
    header = ["document", "producer", *COLUMNS]
    widths = [max(len(str(row[i])) for row in [header] + rows) for i in range(len(header))]

    def line(row):
        return "  ".join(str(cell).ljust(width) for cell, width in zip(row, widths)).rstrip()

    lines = [f"Program: {program}", f"Documents: {outdir} ({len(rows)}); outputs kept in {scored}", "",
             line(header), line(["-" * w for w in widths]), *map(line, rows), ""]
    if details:
        lines += ["Differences (after the normalisation; Python string notation):",
                  *("  " + detail for detail in details), ""]
    counts = [sum(row[2 + i].startswith("match") for row in rows) for i in range(len(COLUMNS))]
    lines.append("Matched: " + ", ".join(f"{column} {count}/{len(rows)}" for column, count in zip(COLUMNS, counts)))
    ours = sum(all(cell.startswith("match") for cell in row[2:5]) for row in rows)
    lines.append(f"Documents matched in all three of ours: {ours}/{len(rows)}")
    return "\n".join(lines)

if __name__ == "__main__":
    try:
        main()
    except (ScoreError, OSError, subprocess.SubprocessError) as error:
        sys.exit(f"{sys.argv[0]}: {error}")
