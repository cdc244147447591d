#!/usr/bin/python3
"""Writes small documents the way other producers write them, each with the text a reader sees in it.

    /usr/bin/python3 tests/producers/make_documents.py OUTDIR

For every case of CASES below it writes into OUTDIR the document (NAME.docx or NAME.xml, the second a
Word 2003 XML document) and NAME.expected.txt: the plain text of the document in UTF-8, one line per
paragraph and one more for each line, page or column break inside a paragraph, a tab as a tab, soft hyphens
left out and a non-breaking hyphen as U+2011. A page break that ends a paragraph adds no line; a paragraph
holding nothing but a page break is an empty line (as plain text writes a page break, a form feed, and the
paragraph's end). OUTDIR/cases.tsv lists the cases (name, producer, document, note) for
tests/producers/score.py, which converts them with the program and compares.

The producers:
  python-docx   documents built through its API (Debian's python3-docx, so this script runs under
                /usr/bin/python3, not another Python first on PATH); it writes a run's tabs and line
                breaks as <w:tab/> and <w:br/> between the <w:t> of one run.
  LibreOffice   a flat OpenDocument text written here, converted by soffice to .docx and to Word 2003 XML
                (one soffice start per target, a private profile in a temporary folder).
  pandoc        Markdown with hard line breaks and line blocks, converted to .docx.
  hand-written  minimal packages (and Word 2003 XML files) holding one run shape each, as producers write
                it, between a run before and a run after, so a shape's content that strays shows.
  embedded      hand-written packages whose main part embeds one document (w:altChunk) between two
                paragraphs, as document generators do to put HTML, text or a whole document in: the
                embedded .docx is written by python-docx, the others by hand, one of them missing.

The cases are the regression set for documents as any producer writes them: a producer's habit that
converts wrongly becomes a row here, with the text a reader sees in it. Every document is generated the
same way on every run: zip entries carry a fixed time, creation and change dates are fixed.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
from dataclasses import dataclass

FIXED_ZIP_TIME = (2001, 2, 3, 4, 5, 6)
FIXED_DATE = "2001-02-03T04:05:06Z"
FIXED_EPOCH = "981173106"  # FIXED_DATE, for pandoc's SOURCE_DATE_EPOCH

W2007 = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
W2003 = "http://schemas.microsoft.com/office/word/2003/wordml"


@dataclass
class Case:
    name: str
    producer: str  # "python-docx", "libreoffice-docx", "libreoffice-w2003", "pandoc", "raw-docx", "raw-w2003",
    #                "raw-chunk"
    content: object  # what the producer is given; its form depends on the producer
    expected: str  # the text a reader sees, lines joined by "\n"
    note: str = ""

    @property
    def document(self):
        return self.name + (".xml" if self.producer.endswith("w2003") else ".docx")


# ---------------------------------------------------------------------------------------------------------
# python-docx: a paragraph is a string (doc.add_paragraph(text): one run) or a list of (text, style) runs,
# style "" plain, "b" bold, "i" italic; "\t" and "\n" in a run's text become <w:tab/> and <w:br/>.
# PAGE_BREAK stands for doc.add_page_break(): a paragraph whose one run holds <w:br w:type="page"/>.
PAGE_BREAK = object()

PYTHON_DOCX_CASES = [
    Case("pydocx-tab-break", "python-docx", ["a\tb\nc"], "a\tb\nc"),
    Case("pydocx-address", "python-docx",
         ["Name:\tAda Lovelace\nStreet:\t12 St James's Square\nCity:\tLondon",
          "Phone:\t020 7946 0000"],
         "Name:\tAda Lovelace\nStreet:\t12 St James's Square\nCity:\tLondon\nPhone:\t020 7946 0000"),
    Case("pydocx-mixed-runs", "python-docx",
         [[("Total: ", ""), ("42", "b"), ("\tdue ", ""), ("today", "i")],
          [("First", "b"), (" line\nsecond", ""), (" line", "i")],
          [("\tindented", ""), (" and\t\ttwice", "b"), (" tabbed", "")],
          [("Ends in a tab\t", "i"), ("then plain", "")]],
         "Total: 42\tdue today\nFirst line\nsecond line\n\tindented and\t\ttwice tabbed\n"
         "Ends in a tab\tthen plain"),
    Case("pydocx-scripts", "python-docx",
         [[("Имя:", "b"), ("\tАда\nГород:\tЛондон", "")],
          [("Όνομα:\t", ""), ("Αδά", "i"), ("\nΠόλη:\tΑθήνα", "")],
          [("名前：", ""), ("\t山田\n", "b"), ("都市：\t東京", "")]],
         "Имя:\tАда\nГород:\tЛондон\nΌνομα:\tΑδά\nΠόλη:\tΑθήνα\n名前：\t山田\n都市：\t東京"),
    # A paragraph that holds only a page break: Word shows it as an empty paragraph at the top of the
    # next page, so it is an empty line.
    Case("pydocx-page-break", "python-docx",
         ["Before the break", PAGE_BREAK, "After the break"],
         "Before the break\n\nAfter the break"),
]


def write_python_docx(path, paragraphs):
    try:
        import docx
    except ImportError:
        raise RuntimeError(f"{sys.executable} has no python-docx: install Debian's python3-docx and run this "
                           "script with /usr/bin/python3")

    document = docx.Document()
    for paragraph in paragraphs:
        if paragraph is PAGE_BREAK:
            document.add_page_break()
        elif isinstance(paragraph, str):
            document.add_paragraph(paragraph)
        else:
            p = document.add_paragraph()
            for text, style in paragraph:
                run = p.add_run(text)
                run.bold = "b" in style or None
                run.italic = "i" in style or None
    document.save(path)
    settle_package(path)


# ---------------------------------------------------------------------------------------------------------
# LibreOffice: bodies of flat OpenDocument texts. T1 is a bold text style, P1 a paragraph that starts a new
# page.
LIBREOFFICE_BODY = (
    "<text:p>one<text:tab/>two<text:line-break/>three</text:p>"
    '<text:p>Plain <text:span text:style-name="T1">bold<text:tab/>after tab</text:span> end</text:p>'
    '<text:p>co&#xAD;operate non&#x2011;breaking a<text:s text:c="2"/>b</text:p>'
    "<text:p>Name:<text:tab/>Ada Lovelace<text:line-break/>City:<text:tab/>London</text:p>"
    "<text:p>Имя:<text:tab/>Ада<text:line-break/>Όνομα:<text:tab/>Αδά<text:line-break/>"
    "名前：<text:tab/>山田</text:p>"
)
LIBREOFFICE_PAGE_BREAK_BODY = ('<text:p>Before the break</text:p>'
                               '<text:p text:style-name="P1">After the break</text:p>')

LIBREOFFICE_CASES = [
    Case("lo-docx-breaks", "libreoffice-docx", LIBREOFFICE_BODY,
         "one\ttwo\nthree\nPlain bold\tafter tab end\ncooperate non\u2011breaking a  b\n"
         "Name:\tAda Lovelace\nCity:\tLondon\nИмя:\tАда\nΌνομα:\tΑδά\n名前：\t山田"),
    # LibreOffice's Word 2003 XML export writes no tabs at all (the document holds none, so a reader shows
    # none); its line breaks are runs of their own, <w:br w:type="text-wrapping" w:clear="all"/>, and its
    # soft and non-breaking hyphens characters in <w:t>.
    Case("lo-w2003-breaks", "libreoffice-w2003", LIBREOFFICE_BODY,
         "onetwo\nthree\nPlain boldafter tab end\ncooperate non\u2011breaking a  b\n"
         "Name:Ada Lovelace\nCity:London\nИмя:Ада\nΌνομα:Αδά\n名前：山田",
         note="the producer drops tabs"),
    # A paragraph that starts a new page: in .docx LibreOffice ends the paragraph before it with a run
    # holding <w:br w:type="page"/>; in Word 2003 XML it is the paragraph style's break before.
    Case("lo-docx-page-break", "libreoffice-docx", LIBREOFFICE_PAGE_BREAK_BODY,
         "Before the break\nAfter the break"),
    Case("lo-w2003-page-break", "libreoffice-w2003", LIBREOFFICE_PAGE_BREAK_BODY,
         "Before the break\nAfter the break"),
]

FLAT_ODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" \
xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" \
xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" \
xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" \
xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" \
office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:meta><meta:creation-date>2001-02-03T04:05:06</meta:creation-date></office:meta>
<office:automatic-styles>
<style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
<style:style style:name="P1" style:family="paragraph"><style:paragraph-properties fo:break-before="page"/>\
</style:style>
</office:automatic-styles>
<office:body><office:text>{body}</office:text></office:body>
</office:document>
"""

LIBREOFFICE_TARGETS = {"libreoffice-docx": ("docx", ".docx"),
                       "libreoffice-w2003": ("xml:MS Word 2003 XML", ".xml")}


def soffice_convert(sources, target, outdir):
    """Converts every source with one soffice start to TARGET (an argument of --convert-to) into OUTDIR,
    under a private profile; returns the sources that gave no output. Raises when soffice cannot run."""
    extension = "." + target.split(":")[0]
    with tempfile.TemporaryDirectory(prefix="soffice-profile-") as profile:
        command = ["soffice", "--headless", "--norestore", f"-env:UserInstallation=file://{profile}",
                   "--convert-to", target, "--outdir", str(outdir), *map(str, sources)]
        try:
            run = subprocess.run(command, capture_output=True, text=True, timeout=900)
        except FileNotFoundError:
            raise RuntimeError("soffice is not installed (Debian: libreoffice-writer-nogui)")
    if run.returncode != 0:
        raise RuntimeError(f"soffice ended with status {run.returncode}: {run.stderr.strip()}")
    return [s for s in sources if not (pathlib.Path(outdir) / (pathlib.Path(s).stem + extension)).exists()]


def write_libreoffice(outdir, cases):
    with tempfile.TemporaryDirectory(prefix="lo-sources-") as work:
        work = pathlib.Path(work)
        for producer, (target, extension) in LIBREOFFICE_TARGETS.items():
            chosen = [c for c in cases if c.producer == producer]
            if not chosen:
                continue
            sources = []
            for case in chosen:
                source = work / (case.name + ".fodt")
                source.write_text(FLAT_ODT.format(body=case.content), encoding="utf-8")
                sources.append(source)
            converted = work / producer
            converted.mkdir()
            failed = soffice_convert(sources, target, converted)
            if failed:
                raise RuntimeError(f"soffice did not convert {', '.join(map(str, failed))} to {target}")
            for case in chosen:
                path = outdir / case.document
                shutil.copyfile(converted / (case.name + extension), path)
                if extension == ".docx":
                    settle_package(path)
                else:
                    settle_word2003(path)


# ---------------------------------------------------------------------------------------------------------
# pandoc: Markdown. A backslash at a line's end is a hard line break, "| " lines a line block.
PANDOC_CASES = [
    Case("pandoc-breaks", "pandoc",
         "First line\\\n"
         "second line after a hard break\n"
         "\n"
         "| Name: Ada Lovelace\n"
         "| City: London\n"
         "\n"
         "A *mixed* **paragraph** with `code` and a [link](https://example.org).\n"
         "\n"
         "Имя Ада\\\n"
         "Όνομα Αδά\\\n"
         "名前 山田\n",
         "First line\nsecond line after a hard break\nName: Ada Lovelace\nCity: London\n"
         "A mixed paragraph with code and a link.\nИмя Ада\nΌνομα Αδά\n名前 山田"),
]


def write_pandoc(path, markdown):
    environment = dict(os.environ, SOURCE_DATE_EPOCH=FIXED_EPOCH)
    try:
        run = subprocess.run(["pandoc", "-f", "markdown", "-t", "docx", "-o", str(path)], input=markdown,
                             capture_output=True, text=True, env=environment, timeout=120)
    except FileNotFoundError:
        raise RuntimeError("pandoc is not installed")
    if run.returncode != 0:
        raise RuntimeError(f"pandoc ended with status {run.returncode}: {run.stderr.strip()}")


# ---------------------------------------------------------------------------------------------------------
# Hand-written documents: one run shape each, as producers write it, in a paragraph between a run before
# and a run after, and a second paragraph. The same fragment is valid Word 2007 and Word 2003 XML.
SHAPES = [
    # (name, the runs, the text a reader sees in them)
    ("run-tab-break", "<w:r><w:t>one</w:t><w:tab/><w:t>two</w:t><w:br/><w:t>three</w:t></w:r>",
     "one\ttwo\nthree"),
    # The Symbol font's 0x61 is alpha.
    ("symbol", '<w:r><w:t>s</w:t><w:sym w:font="Symbol" w:char="F061"/><w:t>t</w:t></w:r>', "s\u03b1t"),
    ("no-break-hyphen", "<w:r><w:t>a</w:t><w:noBreakHyphen/><w:t>b</w:t></w:r>", "a\u2011b"),
    ("soft-hyphen", "<w:r><w:t>co</w:t><w:softHyphen/><w:t>operate</w:t></w:r>", "cooperate"),
    ("carriage-return", "<w:r><w:t>up</w:t><w:cr/><w:t>down</w:t></w:r>", "up\ndown"),
    ("page-break", '<w:r><w:t>before</w:t><w:br w:type="page"/><w:t>after</w:t></w:r>', "before\nafter"),
    ("column-break", '<w:r><w:t>left</w:t><w:br w:type="column"/><w:t>right</w:t></w:r>', "left\nright"),
    # Word's own habit: a tab and a line break in runs of their own, or a tab opening a run.
    ("separate-runs", "<w:r><w:t>Name:</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>Ada</w:t></w:r>"
     "<w:r><w:br/></w:r><w:r><w:t>City:</w:t></w:r><w:r><w:tab/><w:t>London</w:t></w:r>",
     "Name:\tAda\nCity:\tLondon"),
]


def shape_paragraphs(runs):
    return ('<w:p><w:r><w:t xml:space="preserve">Lead </w:t></w:r>' + runs
            + '<w:r><w:t xml:space="preserve"> tail</w:t></w:r></w:p>'
            + "<w:p><w:r><w:t>Next paragraph</w:t></w:r></w:p>")


RAW_CASES = [
    Case(f"raw-{kind}-{name}", f"raw-{kind}", shape_paragraphs(runs), f"Lead {text} tail\nNext paragraph")
    for kind in ("docx", "w2003") for name, runs, text in SHAPES
]

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/word/document.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
    "</Types>")
RELATIONSHIPS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
    'Target="word/document.xml"/></Relationships>')


def write_raw_docx(path, body):
    document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                f'<w:document xmlns:w="{W2007}"><w:body>{body}</w:body></w:document>')
    with zipfile.ZipFile(path, "w") as package:
        for name, text in (("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", RELATIONSHIPS),
                           ("word/document.xml", document)):
            member = zipfile.ZipInfo(name, FIXED_ZIP_TIME)
            member.compress_type = zipfile.ZIP_DEFLATED
            package.writestr(member, text.encode("utf-8"))


def write_raw_word2003(path, body):
    path.write_text('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                    '<?mso-application progid="Word.Document"?>\n'
                    f'<w:wordDocument xmlns:w="{W2003}"><w:body>{body}</w:body></w:wordDocument>\n',
                    encoding="utf-8")


# ---------------------------------------------------------------------------------------------------------
# Embedded documents: (part name, content type, the part's bytes or a function of the output folder that
# gives them, None for a part the package lacks) between "Before the chunk" and "After the chunk".
CHUNK_TEXT = "Embedded: Привет, Γειά σου, 你好"


def python_docx_chunk(outdir):
    import docx  # Debian's python3-docx
    document = docx.Document()
    document.add_paragraph(CHUNK_TEXT)
    paragraph = document.add_paragraph()
    paragraph.add_run("Second ").bold = True
    paragraph.add_run("paragraph").italic = True
    path = outdir / "chunk-source.docx"
    document.save(path)
    settle_package(path)
    data = path.read_bytes()
    path.unlink()
    return data


HTML_CHUNK = ("<html><head><title>Not text</title><style>p {color: red}</style></head><body>"
              "<h1>Embedded heading</h1><p>Первый <b>абзац</b></p><ul><li>Ελληνικά</li><li>中文</li></ul>"
              "<script>var x = 1;</script></body></html>")
CHUNK_CASES = [
    Case("chunk-docx", "raw-chunk", ("word/chunk1.docx",
                                     "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
                                     python_docx_chunk),
         f"Before the chunk\n{CHUNK_TEXT}\nSecond paragraph\nAfter the chunk"),
    Case("chunk-html", "raw-chunk", ("word/chunk1.htm", "text/html", HTML_CHUNK.encode("utf-8")),
         "Before the chunk\nEmbedded heading\nПервый абзац\nΕλληνικά\n中文\nAfter the chunk"),
    Case("chunk-text", "raw-chunk", ("word/chunk1.txt", "text/plain; charset=windows-1251",
                                     "Строка один\r\nStrophe zwei\r\n".encode("cp1251")),
         "Before the chunk\nСтрока один\nStrophe zwei\nAfter the chunk"),
    Case("chunk-rtf", "raw-chunk", ("word/chunk1.rtf", "application/rtf", b"{\\rtf1 Not read}"),
         "Before the chunk\nAfter the chunk", "left out with a warning"),
    Case("chunk-missing", "raw-chunk", ("word/chunk1.htm", "text/html", None),
         "Before the chunk\nAfter the chunk", "left out with a warning"),
]

CHUNK_RELATIONSHIP = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/aFChunk"


def write_chunk_docx(path, chunk, outdir):
    name, content_type, data = chunk
    if callable(data):
        data = data(outdir)
    document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                f'<w:document xmlns:w="{W2007}" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body>'
                "<w:p><w:r><w:t>Before the chunk</w:t></w:r></w:p><w:altChunk r:id=\"rIdChunk\"/>"
                "<w:p><w:r><w:t>After the chunk</w:t></w:r></w:p></w:body></w:document>")
    types = CONTENT_TYPES.replace("</Types>", f'<Override PartName="/{name}" ContentType="{content_type}"/></Types>')
    document_rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                     f'<Relationship Id="rIdChunk" Type="{CHUNK_RELATIONSHIP}" '
                     f'Target="{name.removeprefix("word/")}"/></Relationships>')
    parts = [("[Content_Types].xml", types.encode("utf-8")), ("_rels/.rels", RELATIONSHIPS.encode("utf-8")),
             ("word/document.xml", document.encode("utf-8")),
             ("word/_rels/document.xml.rels", document_rels.encode("utf-8"))]
    if data is not None:
        parts.append((name, data))
    with zipfile.ZipFile(path, "w") as package:
        for member_name, member_data in parts:
            member = zipfile.ZipInfo(member_name, FIXED_ZIP_TIME)
            member.compress_type = zipfile.ZIP_DEFLATED
            package.writestr(member, member_data)


# ---------------------------------------------------------------------------------------------------------
def settle_package(path):
    """Rewrites a package with a fixed time on every entry and fixed creation and change dates, keeping
    the producer's order of parts and compression."""
    with zipfile.ZipFile(path) as package:
        entries = [(info, package.read(info)) for info in package.infolist()]
    settled = path.with_name(path.name + ".settled")
    with zipfile.ZipFile(settled, "w") as package:
        for info, data in entries:
            if info.filename == "docProps/core.xml":
                data = re.sub(rb"(<dcterms:(?:created|modified)\b[^>]*>)[^<]*", rb"\g<1>" + FIXED_DATE.encode(),
                              data)
            member = zipfile.ZipInfo(info.filename, FIXED_ZIP_TIME)
            member.compress_type = info.compress_type
            member.external_attr = info.external_attr
            package.writestr(member, data)
    os.replace(settled, path)


def settle_word2003(path):
    text = path.read_text(encoding="utf-8")
    text = re.sub(r"<o:(Created|LastSaved)>[^<]*</o:\1>", lambda m: f"<o:{m[1]}>{FIXED_DATE}</o:{m[1]}>",
                  text)
    path.write_text(text, encoding="utf-8")


CASES = PYTHON_DOCX_CASES + LIBREOFFICE_CASES + PANDOC_CASES + RAW_CASES
CASES += CHUNK_CASES


def main():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} OUTDIR")
    outdir = pathlib.Path(sys.argv[1])
    outdir.mkdir(parents=True, exist_ok=True)
    names = [c.name for c in CASES]
    assert len(set(names)) == len(names), "two cases share a name"

    for case in CASES:
        path = outdir / case.document
        if case.producer == "python-docx":
            write_python_docx(path, case.content)
        elif case.producer == "pandoc":
            write_pandoc(path, case.content)
        elif case.producer == "raw-docx":
            write_raw_docx(path, case.content)
        elif case.producer == "raw-w2003":
            write_raw_word2003(path, case.content)
        elif case.producer == "raw-chunk":
            write_chunk_docx(path, case.content, outdir)
    write_libreoffice(outdir, [c for c in CASES if c.producer.startswith("libreoffice")])

    for case in CASES:
        (outdir / f"{case.name}.expected.txt").write_text(case.expected + "\n", encoding="utf-8")
    with open(outdir / "cases.tsv", "w", encoding="utf-8") as listing:
        listing.write("name\tproducer\tdocument\tnote\n")
        for case in CASES:
            listing.write(f"{case.name}\t{case.producer}\t{case.document}\t{case.note}\n")
    print(f"wrote {len(CASES)} documents and their expected texts into {outdir}")


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as error:
        sys.exit(f"{sys.argv[0]}: {error}")
