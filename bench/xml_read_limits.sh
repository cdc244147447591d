#!/usr/bin/env bash
# What the program's XML read takes and refuses, and at what cost, beside another build of the program
# (an earlier commit's, say) on the same inputs in the same run:
#   bench/xml_read_limits.sh [PROGRAM] [OTHER-PROGRAM]
# Each row is a document converted on a fresh copy (Word 2003 XML and .docx to RTF, .xlsx to CSV), named
# by a short title and its kind:
# - Word 2003 XML (and, where the row is about a part, a .docx whose main part holds the same): ASCII text
#   of 11 MB in one text node; base64 of 14 MB in LF lines and in CR LF lines (a photo as it is embedded);
#   Cyrillic text of 11 MB; one attribute of 11 MB; two attributes of 8 MiB at the end of the input;
#   elements nested 250 and 300 deep; a billion-laughs DTD; an external entity naming a file; 53 MB of
#   small paragraphs;
# - one element with 100,000 empty attributes (.docx, Word 2003, a worksheet's row) and with 40,000 (.docx);
# - .docx: 250 MiB of empty paragraphs (a few hundred KB packed), with and without a document type, which
#   the memory pre-check must refuse alike; an embedded HTML page with 60,000 attributes without values;
# - worksheets: a row with two attributes of 9 MiB; a CDATA section of 10,000,001 bytes in a cell's inline
#   string; elements nested 257 and 300 deep; the sheet in UTF-16 with its XML declaration; an entity
#   declared and used in a cell; an entity declared and never used;
# - .docx: an entity declared in the main part and never used; one declared and used; one used in
#   word/styles.xml; elements nested 257 and 258 deep;
# - tables nested 23, 24 and 30 deep, each in the one cell of the table around it (.docx and Word 2003),
#   with whether the innermost cell's text is in the RTF;
# - Word 2003 XML that starts with a UTF-8, a UTF-16 LE or a UTF-16 BE byte order mark, and one without an
#   XML declaration.
# Printed per row and program: the status, the median time of three runs (of one run when the first takes
# over 20 s; "timeout" when a run is still going after 400 s, and it is ended), the peak memory (GNU
# time's maximum resident size) and the start of the message or warning.
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing; without
# OTHER-PROGRAM only PROGRAM runs. ONLY=TEXT runs only the rows whose title holds TEXT. Run on demand;
# nothing here is a test.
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
import codecs, os, shutil, signal, statistics, subprocess, sys, time, zipfile

work, programs = sys.argv[1], sys.argv[2:]
only = os.environ.get("ONLY", "")
W2003 = "http://schemas.microsoft.com/office/word/2003/wordml"
W2007 = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
SHEET = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
MB = 1_000_000
MIB = 1 << 20
DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>\n'
WORD_APPLICATION = '<?mso-application progid="Word.Document"?>\n'
# A program that takes longer than SLOW_RUN seconds on a row runs it once; a run still going after
# TIME_LIMIT seconds is ended.
SLOW_RUN = 20
TIME_LIMIT = 400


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


def many_attributes(count):
    return "".join(f' a{n}=""' for n in range(count))


def nested_tables(depth):
    """`depth` tables, each in the one cell of the table around it; the innermost cell says "innermost"."""
    content = paragraph("innermost")
    for _ in range(depth):
        content = f"<w:tbl><w:tr><w:tc>{content}</w:tc></w:tr></w:tbl><w:p/>"
    return content


def word2003(doctype, body, prolog=DECLARATION):
    return f'{prolog}{doctype}<w:wordDocument xmlns:w="{W2003}"><w:body>{body}</w:body></w:wordDocument>'


def in_utf16(byte_order_mark, codec):
    """A Word 2003 document saved in UTF-16 behind its byte order mark."""
    prolog = DECLARATION.replace("UTF-8", "UTF-16") + WORD_APPLICATION
    return byte_order_mark + word2003("", paragraph("text"), prolog).encode(codec)


def docx(doctype, body, styles=None):
    """The parts of a .docx whose main part holds body; styles, when given, is its styles part."""
    parts = {"_rels/.rels": f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                            f'Type="{REL}/officeDocument" Target="word/document.xml"/></Relationships>',
             "word/document.xml": f'{DECLARATION}{doctype.replace("w:wordDocument", "w:document")}'
                                  f'<w:document xmlns:w="{W2007}"><w:body>{body}</w:body></w:document>'}
    if styles is not None:
        parts["word/_rels/document.xml.rels"] = (f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                                                 f'Type="{REL}/styles" Target="styles.xml"/></Relationships>')
        parts["word/styles.xml"] = styles
    return parts


def bare_attributes(count):
    """HTML attributes without values, as a page may write them."""
    return "".join(f" a{n}" for n in range(count))


def html_chunk_docx(html):
    """A .docx whose body is one embedded HTML page (w:altChunk) holding html in its body."""
    parts = docx("", f'<w:altChunk xmlns:r="{REL}" r:id="rId1"/>')
    parts["word/_rels/document.xml.rels"] = (f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                                             f'Type="{REL}/aFChunk" Target="page.html"/></Relationships>')
    parts["word/page.html"] = f"<html><body>{html}</body></html>"
    return parts


def entity_in_styles():
    return (f'{DECLARATION}<!DOCTYPE w:styles [<!ENTITY e "Normal">]><w:styles xmlns:w="{W2007}">'
            '<w:style w:type="paragraph" w:styleId="a"><w:name w:val="&e;"/></w:style></w:styles>')


def worksheet(rows, doctype="", prolog=DECLARATION):
    return f'{prolog}{doctype}<worksheet xmlns="{SHEET}"><sheetData>{rows}</sheetData></worksheet>'


def xlsx(sheet):
    """The parts of a workbook of one sheet whose part is sheet (text, or bytes in another encoding)."""
    return {"_rels/.rels": f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                           f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>',
            "xl/workbook.xml": f'<workbook xmlns="{SHEET}" xmlns:r="{REL}"><sheets>'
                               '<sheet name="Sheet" sheetId="1" r:id="rId1"/></sheets></workbook>',
            "xl/_rels/workbook.xml.rels": f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                                          f'Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
            "xl/worksheets/sheet1.xml": sheet}


def inline_string(text):
    return f'<row r="1"><c r="A1" t="inlineStr"><is><t>{text}</t></is></c></row>'


def nested_in_row(depth):
    """A row holding 1 in A1 and then elements the reader does not know, the deepest `depth` elements deep
    counting the worksheet and its sheetData."""
    wrappers = depth - 3
    return '<row r="1"><c r="A1"><v>1</v></c>' + "<x>" * wrappers + "</x>" * wrappers + "</row>"


# Each row: its title, its kind, what makes the document (called when the row runs, as some are large),
# and a text whose presence in the output is printed (or None).
rows = []


def row(title, kind, make, look_for=None):
    rows.append((title, kind, make, look_for))


def word_row(title, doctype, body, with_docx=False):
    row(title, "2003", lambda: word2003(doctype, body).encode())
    if with_docx:
        row(title, "docx", lambda: docx(doctype, body))


long_attribute = "a" * (11 * MB)
eight_mebibytes = "a" * (8 * MIB)
word_row("ASCII text 11 MB", "", paragraph(filled("plain text ", 11 * MB)), with_docx=True)
word_row("base64 14 MB, LF lines", "", f'<w:p><w:r><w:pict><w:binData w:name="wordml://1.png">'
         f"{base64_lines(14 * MB, chr(10))}</w:binData></w:pict></w:r></w:p>")
word_row("base64 14 MB, CR LF lines", "", f'<w:p><w:r><w:pict><w:binData w:name="wordml://1.png">'
         f"{base64_lines(14 * MB, chr(13) + chr(10))}</w:binData></w:pict></w:r></w:p>")
word_row("Cyrillic text 11 MB", "", paragraph(filled("Жизнь ", 11 * MB // 2)))
word_row("one attribute 11 MB", "", paragraph("text", f' title="{long_attribute}"'), with_docx=True)
word_row("two attributes 8 MiB at the end", "",
         paragraph("text") + f'<w:sectPr a="{eight_mebibytes}" b="{eight_mebibytes}"/>', with_docx=True)
word_row("nesting 250 deep", "", nested(250))
word_row("nesting 300 deep", "", nested(300), with_docx=True)
word_row("billion-laughs DTD", *laughs(), with_docx=True)
word_row("external entity", f'<!DOCTYPE w:wordDocument [<!ENTITY leak SYSTEM "file://{secret_file()}">]>',
         paragraph("&leak;"))
word_row("53 MB of small elements", "",
         "".join(paragraph(f"Paragraph {n} of many small ones.") for n in range(1_000_000)))

row("250 MiB of empty paragraphs", "docx", lambda: docx("", "<w:p/>" * (250 * MIB // 6)))
row("250 MiB of empty paragraphs, DOCTYPE", "docx",
    lambda: docx("<!DOCTYPE w:wordDocument>", "<w:p/>" * (250 * MIB // 6)))
row("HTML chunk: 60,000 bare attributes", "docx", lambda: html_chunk_docx(f"<p{bare_attributes(60_000)}>text</p>"))
row("100,000 attributes", "docx", lambda: docx("", paragraph("text", many_attributes(100_000))))
row("100,000 attributes", "2003", lambda: word2003("", paragraph("text", many_attributes(100_000))).encode())
row("100,000 attributes", "xlsx",
    lambda: xlsx(worksheet(f'<row r="1"{many_attributes(100_000)}><c r="A1"><v>1</v></c></row>')))
row("40,000 attributes", "docx", lambda: docx("", paragraph("text", many_attributes(40_000))))

nine_mebibytes = "a" * (9 * MIB)
row("sheet: two attributes 9 MiB", "xlsx",
    lambda: xlsx(worksheet(f'<row r="1" a="{nine_mebibytes}" b="{nine_mebibytes}"><c r="A1"><v>1</v></c></row>')))
row("sheet: CDATA 10,000,001 bytes", "xlsx",
    lambda: xlsx(worksheet(inline_string("<![CDATA[" + "a" * 10_000_001 + "]]>"))))
row("sheet: nesting 257 deep", "xlsx", lambda: xlsx(worksheet(nested_in_row(257))))
row("sheet: nesting 300 deep", "xlsx", lambda: xlsx(worksheet(nested_in_row(300))))
# Declared standalone, as spreadsheet programs write it.
utf16_declaration = '<?xml version="1.0" encoding="UTF-16" standalone="yes"?>\n'
row("sheet: UTF-16 with declaration", "xlsx",
    lambda: xlsx(codecs.BOM_UTF16_LE + worksheet(inline_string("text"), prolog=utf16_declaration).encode("utf-16-le")),
    "text")
row("sheet: entity used", "xlsx",
    lambda: xlsx(worksheet(inline_string("&e;"), doctype='<!DOCTYPE worksheet [<!ENTITY e "text">]>')))
row("sheet: entity never used", "xlsx",
    lambda: xlsx(worksheet(inline_string("text"), doctype='<!DOCTYPE worksheet [<!ENTITY unused "text">]>')))

row("entity never used", "docx", lambda: docx('<!DOCTYPE w:document [<!ENTITY unused "text">]>', paragraph("text")))
row("entity used", "docx", lambda: docx('<!DOCTYPE w:document [<!ENTITY e "text">]>', paragraph("&e;")))
row("entity used in styles.xml", "docx", lambda: docx("", paragraph("text"), styles=entity_in_styles()))
row("nesting 257 deep", "docx", lambda: docx("", nested(257)))
row("nesting 258 deep", "docx", lambda: docx("", nested(258)))

for depth in (23, 24, 30):
    row(f"tables nested {depth} deep", "docx", lambda depth=depth: docx("", nested_tables(depth)), "innermost")
    row(f"tables nested {depth} deep", "2003", lambda depth=depth: word2003("", nested_tables(depth)).encode(),
        "innermost")

with_application = DECLARATION + WORD_APPLICATION
row("UTF-8 byte order mark", "2003",
    lambda: codecs.BOM_UTF8 + word2003("", paragraph("text"), with_application).encode())
row("UTF-16 LE byte order mark", "2003", lambda: in_utf16(codecs.BOM_UTF16_LE, "utf-16-le"))
row("UTF-16 BE byte order mark", "2003", lambda: in_utf16(codecs.BOM_UTF16_BE, "utf-16-be"))
row("no XML declaration", "2003", lambda: word2003("", paragraph("text"), WORD_APPLICATION).encode())

FILE_NAMES = {"2003": "doc.xml", "docx": "doc.docx", "xlsx": "book.xlsx"}
OUTPUT_EXTENSIONS = {"2003": ".rtf", "docx": ".rtf", "xlsx": ".csv"}


def write(path, document):
    """Writes a document given as its bytes or as a package's parts."""
    if isinstance(document, bytes):
        with open(path, "wb") as f:
            f.write(document)
        return
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, part in document.items():
            package.writestr(name, part)


def convert(program, source, kind, attempt):
    """One conversion on a fresh copy: (status, seconds, peak MB, stderr, output bytes), or None when it
    was still going after TIME_LIMIT and was ended."""
    name = FILE_NAMES[kind]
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
    # A session of its own, so that a run past the limit is ended with the program that time started.
    timed = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report, program, copy], env=environment,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace",
                             start_new_session=True)
    try:
        _, told = timed.communicate(timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        os.killpg(timed.pid, signal.SIGKILL)
        timed.communicate()
        return None
    seconds = time.perf_counter() - start
    told = told.replace(copy, name)
    with open(report) as lines:
        peak = int(lines.read().split()[-1]) / 1024
    output = os.path.join(folder, name.rsplit(".", 1)[0] + OUTPUT_EXTENSIONS[kind])
    written = open(output, "rb").read() if os.path.exists(output) else b""
    return timed.returncode, seconds, peak, told, written


def run(program, source, kind, look_for):
    """The row's cell for one program and the lines to print under it."""
    results = []
    for attempt in range(3):
        result = convert(program, source, kind, attempt)
        if result is None:
            return f"timeout after {TIME_LIMIT} s", []
        results.append(result)
        if result[1] > SLOW_RUN:
            break
    status, _, _, told, written = results[-1]
    seconds = statistics.median(result[1] for result in results)
    peak = statistics.median(result[2] for result in results)
    cell = f"status {status} {seconds:6.2f} s {peak:6.0f} MB" + (" (1 run)" if len(results) == 1 else "")
    notes = [line for line in told.splitlines() if "Could not" in line or "was converted, but" in line][:1]
    if b"SECRET" in written:
        notes.insert(0, "the named file's text was read into the output")
    if look_for is not None:
        notes.append(f"'{look_for}' in the output: {'yes' if look_for.encode() in written else 'no'}")
    return cell, notes


print(f"{'input':34} {'kind':5} " + "   ".join(f"{'program ' + str(n + 1):48}" for n in range(len(programs))))
for n, program in enumerate(programs):
    print(f"  program {n + 1}: {program}")
for title, kind, make, look_for in rows:
    if only not in title:
        continue
    source = os.path.join(work, FILE_NAMES[kind])
    write(source, make())
    cells, notes = [], []
    for program in programs:
        cell, lines = run(program, source, kind, look_for)
        cells.append(cell)
        notes.append(lines)
    print(f"{title:34} {kind:5} " + "   ".join(f"{cell:48}" for cell in cells), flush=True)
    for n, lines in enumerate(notes):
        for line in lines:
            print(f"    {n + 1}: {line[:220]}", flush=True)
PY
