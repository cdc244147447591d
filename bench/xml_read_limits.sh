#!/usr/bin/env bash
# What the program's XML read takes and refuses, and at what cost, beside another build of the program
# (an earlier commit's, say) on the same inputs in the same run:
#   bench/xml_read_limits.sh [PROGRAM] [OTHER-PROGRAM]
# Each row is a Word 2003 XML document (and, where the row is about a part, a .docx whose main part holds
# the same), converted to RTF three times on a fresh copy: ASCII text of 11 MB in one text node; base64 of
# 14 MB in LF lines and in CR LF lines (a photo as it is embedded); Cyrillic text of 11 MB; one attribute of
# 11 MB; two attributes of 8 MiB at the end of the input; elements nested 250 and 300 deep; a billion-laughs
# DTD; an external entity naming a file; 53 MB of small paragraphs. Printed per row and program: the status,
# the median time, the peak memory (GNU time's maximum resident size) and the start of the message.
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing; without
# OTHER-PROGRAM only PROGRAM runs. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}
other=${2:-}

bench_root=$root
. "$root/bench/release-program.sh"
ensure_gnu_time
ensure_release_program "$program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$program" ${other:+"$other"} <<'PY'
import os, shutil, statistics, subprocess, sys, time, zipfile

work, programs = sys.argv[1], sys.argv[2:]
W2003 = "http://schemas.microsoft.com/office/word/2003/wordml"
W2007 = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
MB = 1_000_000


def filled(piece, size):
    return piece * (size // len(piece) + 1)


def base64_lines(size, end):
    line = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAA"[:76] + end
    return filled(line, size)[: size - size % len(line)]


def secret_file():
    path = os.path.join(work, "secret.txt")
    with open(path, "w") as f:
        f.write("SECRET")
    return path


def laughs():
    entities = ['<!ENTITY lol "lol">'] + [
        f'<!ENTITY lol{n} "{("&lol" + (str(n - 1) if n > 1 else "") + ";") * 10}">' for n in range(1, 10)]
    return "<!DOCTYPE w:wordDocument [" + "".join(entities) + "]>", "&lol9;"


def paragraph(text, attributes=""):
    return f"<w:p{attributes}><w:r><w:t>{text}</w:t></w:r></w:p>"


def nested(depth):
    """A paragraph whose w:t lies `depth` elements deep, counting the document's root and body."""
    wrappers = depth - 5
    return "<w:customXml>" * wrappers + paragraph("inside") + "</w:customXml>" * wrappers


# name -> (doctype, body of the main story)
long_attribute = "a" * (11 * MB)
eight_mebibytes = "a" * (8 << 20)
small_paragraphs = "".join(paragraph(f"Paragraph {n} of many small ones.") for n in range(1_000_000))
rows = [
    ("ASCII text 11 MB", "", paragraph(filled("plain text ", 11 * MB))),
    ("base64 14 MB, LF lines", "", f'<w:p><w:r><w:pict><w:binData w:name="wordml://1.png">{base64_lines(14 * MB, chr(10))}'
                                   "</w:binData></w:pict></w:r></w:p>"),
    ("base64 14 MB, CR LF lines", "", f'<w:p><w:r><w:pict><w:binData w:name="wordml://1.png">{base64_lines(14 * MB, chr(13) + chr(10))}'
                                      "</w:binData></w:pict></w:r></w:p>"),
    ("Cyrillic text 11 MB", "", paragraph(filled("Жизнь ", 11 * MB // 2))),
    ("one attribute 11 MB", "", paragraph("text", f' title="{long_attribute}"')),
    ("two attributes 8 MiB at the end", "", paragraph("text") + f'<w:sectPr a="{eight_mebibytes}" b="{eight_mebibytes}"/>'),
    ("nesting 250 deep", "", nested(250)),
    ("nesting 300 deep", "", nested(300)),
    ("billion-laughs DTD", *laughs()),
    ("external entity", f'<!DOCTYPE w:wordDocument [<!ENTITY leak SYSTEM "file://{secret_file()}">]>', paragraph("&leak;")),
    ("53 MB of small elements", "", small_paragraphs),
]


def word2003(doctype, body):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n{doctype}<w:wordDocument xmlns:w="{W2003}"><w:body>{body}'
            "</w:body></w:wordDocument>").encode()


def docx(path, doctype, body):
    main = (f'<?xml version="1.0" encoding="UTF-8"?>\n{doctype.replace("w:wordDocument", "w:document")}'
            f'<w:document xmlns:w="{W2007}"><w:body>{body}</w:body></w:document>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("_rels/.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                         f'Type="{REL}/officeDocument" Target="word/document.xml"/></Relationships>')
        package.writestr("word/document.xml", main)


def run(program, source, name):
    times, peaks, status, message = [], [], 0, ""
    for attempt in range(3):
        folder = os.path.join(work, f"run-{attempt}")
        shutil.rmtree(folder, ignore_errors=True)
        home = os.path.join(folder, "home")
        os.makedirs(home)
        copy = os.path.join(folder, name)
        shutil.copyfile(source, copy)
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_CACHE_HOME=os.path.join(home, "cache"))
        environment.pop("DISPLAY", None)
        report = os.path.join(folder, "time.txt")
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, program, copy], env=environment,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
        times.append(time.perf_counter() - start)
        status = done.returncode
        with open(report) as lines:
            peaks.append(int(lines.read().split()[-1]) / 1024)
        told = [line for line in done.stderr.splitlines() if "Could not" in line]
        message = told[0] if told else ""
        output = os.path.join(folder, name.rsplit(".", 1)[0] + ".rtf")
        if os.path.exists(output) and b"SECRET" in open(output, "rb").read():
            message = "the named file's text was read into the output; " + message
    return status, statistics.median(times), statistics.median(peaks), message


print(f"{'input':34} {'kind':5} " + "   ".join(f"{'program ' + str(n + 1):40}" for n in range(len(programs))))
for n, program in enumerate(programs):
    print(f"  program {n + 1}: {program}")
for title, doctype, body in rows:
    documents = [("2003", "doc.xml")]
    if title.startswith(("ASCII", "one attribute", "two attributes", "billion", "nesting 300")):
        documents.append(("docx", "doc.docx"))
    for kind, name in documents:
        source = os.path.join(work, name)
        if kind == "2003":
            with open(source, "wb") as f:
                f.write(word2003(doctype, body))
        else:
            docx(source, doctype, body)
        cells = []
        messages = []
        for program in programs:
            status, seconds, peak, message = run(program, source, name)
            cells.append(f"status {status} {seconds:6.2f} s {peak:6.0f} MB")
            messages.append(message)
        print(f"{title:34} {kind:5} " + "   ".join(f"{cell:40}" for cell in cells))
        for n, message in enumerate(messages):
            if message:
                print(f"    {n + 1}: {message[:220]}")
PY
