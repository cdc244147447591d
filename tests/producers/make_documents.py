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
# Listed(text, style) is a paragraph in a list style of python-docx's template ("List Number", "List
# Bullet"): every paragraph of one style shares that style's list. Table(rows) is a table whose rows are
# lists of cells, each cell a list of paragraphs (a string, a Listed or a Table of its own; python-docx
# ends a cell with an empty paragraph after a table in it).
PAGE_BREAK = object()


@dataclass
class Listed:
    text: str
    style: str


@dataclass
class Table:
    rows: list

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


# Lists in a table: the label of a row's last listed cell belongs to that cell alone, never to the next
# row's first cell, a table in a cell or the paragraph after the table; the one list of "List Number"
# counts on through the cells, and "List Bullet" shows its bullet.
PYTHON_DOCX_LIST_CASES = [
    Case("pydocx-lists-in-table", "python-docx",
         ["Before the table",
          Table([[[Listed("Apple", "List Number")], [Listed("Яблоко", "List Number")]],
                 [["Plain cell"], [Listed("Μήλο", "List Bullet"), Listed("苹果", "List Number")]],
                 [[Listed("Pear", "List Number"), Table([[[Listed("Inner", "List Number")]]])], ["Last cell"]]]),
          "After the table",
          Listed("Plum", "List Number")],
         "Before the table\n1.\tApple\n2.\tЯблоко\nPlain cell\n\u2022\tΜήλο\n3.\t苹果\n4.\tPear\n5.\tInner\n"
         "\nLast cell\nAfter the table\n6.\tPlum",
         note="a table in a cell is followed by an empty paragraph"),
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
        elif isinstance(paragraph, Listed):
            document.add_paragraph(paragraph.text, style=paragraph.style)
        elif isinstance(paragraph, Table):
            fill_python_docx_table(document.add_table(rows=len(paragraph.rows), cols=len(paragraph.rows[0])), paragraph)
        else:
            p = document.add_paragraph()
            for text, style in paragraph:
                run = p.add_run(text)
                run.bold = "b" in style or None
                run.italic = "i" in style or None
    document.save(path)
    settle_package(path)


def fill_python_docx_table(table, content):
    """A new cell holds one empty paragraph: the cell's first paragraph takes its first text, and a table
    first in a cell comes after that empty paragraph, as python-docx places it."""
    for row, cells in zip(table.rows, content.rows):
        for cell, paragraphs in zip(row.cells, cells):
            first = True
            for paragraph in paragraphs:
                if isinstance(paragraph, Table):
                    fill_python_docx_table(cell.add_table(rows=len(paragraph.rows), cols=len(paragraph.rows[0])),
                                           paragraph)
                    continue
                text, style = (paragraph.text, paragraph.style) if isinstance(paragraph, Listed) else (paragraph, None)
                p = cell.paragraphs[0] if first else cell.add_paragraph()
                p.text = text
                if style:
                    p.style = style
                first = False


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

# LibreOffice's frames and shapes with text: in a .docx each is a drawing whose VML fallback has no id (a
# frame) or the id "shape_0" (a shape), in Word 2003 XML a v:shape whose id is "_x0_0_0_0" for every one.
# The expected text is each box's own text where our writers place it: right after the run that holds
# its shape, its paragraphs ending before the text that follows. LibreOffice's plain text leaves frames
# and shapes out, so its columns miss the boxes' text.
DRAWING_NAMESPACES = ('xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
                      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"')


def lo_frame(name, x, text):
    return (f'<draw:frame {DRAWING_NAMESPACES} draw:name="{name}" text:anchor-type="paragraph" svg:width="5cm" '
            f'svg:height="2cm" svg:x="{x}cm" svg:y="0cm"><draw:text-box><text:p>{text}</text:p></draw:text-box>'
            "</draw:frame>")


def lo_shape(kind, x, text):
    return (f'<draw:custom-shape {DRAWING_NAMESPACES} text:anchor-type="paragraph" svg:width="4cm" svg:height="2cm" '
            f'svg:x="{x}cm" svg:y="0cm"><text:p>{text}</text:p><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" '
            f'draw:type="{kind}"/></draw:custom-shape>')


LIBREOFFICE_FRAMES_BODY = (
    "<text:p>Before the frames.</text:p>"
    f"<text:p>{lo_frame('Frame1', 0, 'Alpha box')}First anchor.</text:p>"
    f"<text:p>{lo_frame('Frame2', 8, 'Бета рамка')}Второй якорь.</text:p>"
    f"<text:p>{lo_frame('Frame3', 0, '第三个文本框')}Τρίτη άγκυρα.</text:p>"
    "<text:p>After the frames.</text:p>")
LIBREOFFICE_SHAPES_BODY = (
    "<text:p>Top.</text:p>"
    f"<text:p>Shape one: {lo_shape('rectangle', 0, 'Rect Прямоугольник')}after.</text:p>"
    f"<text:p>Shape two: {lo_shape('ellipse', 6, 'Ellipse Έλλειψη')}after.</text:p>"
    f"<text:p>Both: {lo_frame('Left', 0, 'Left 左')}{lo_frame('Right', 8, 'Right 右')}end.</text:p>")

TEXT_BOX_CASES = [
    Case("lo-docx-frames", "libreoffice-docx", LIBREOFFICE_FRAMES_BODY,
         "Before the frames.\nFirst anchor.Alpha box\n\nВторой якорь.Бета рамка\n\nΤρίτη άγκυρα.第三个文本框\n\n"
         "After the frames.",
         note="frames' fallbacks without ids"),
    Case("lo-w2003-frames", "libreoffice-w2003", LIBREOFFICE_FRAMES_BODY,
         "Before the frames.\nAlpha box\nFirst anchor.\nБета рамка\nВторой якорь.\n第三个文本框\nΤρίτη άγκυρα.\n"
         "After the frames.",
         note="every shape's id the same"),
    Case("lo-docx-shapes", "libreoffice-docx", LIBREOFFICE_SHAPES_BODY,
         "Top.\nRect Прямоугольник\nShape one: after.\nEllipse Έλλειψη\nShape two: after.\nBoth: end.Left 左\n"
         "Right 右",
         note="shapes' fallbacks share an id"),
    Case("lo-w2003-shapes", "libreoffice-w2003", LIBREOFFICE_SHAPES_BODY,
         "Top.\nRect Прямоугольник\nShape one: after.\nEllipse Έλλειψη\nShape two: after.\nLeft 左\nRight 右\n"
         "Both: end.",
         note="every shape's id the same"),
]

# A list continued after another paragraph: LibreOffice writes the continuation under the list's w:num,
# and a list restarted at 1 as a new w:num of the same w:abstractNum with a start override; the restart
# starts over, and its w:num goes on counting with the others. A case's content is then (list styles,
# body); L1 numbers "1." with a tab after the number.
LIBREOFFICE_LIST_STYLE = (
    '<text:list-style style:name="L1"><text:list-level-style-number text:level="1" style:num-suffix="." '
    'style:num-format="1"><style:list-level-properties text:list-level-position-and-space-mode="label-alignment">'
    '<style:list-level-label-alignment text:label-followed-by="listtab" text:list-tab-stop-position="0.5in" '
    'fo:text-indent="-0.25in" fo:margin-left="0.5in"/></style:list-level-properties>'
    "</text:list-level-style-number></text:list-style>")


def libreoffice_list(items, attributes=""):
    return (f'<text:list text:style-name="L1"{attributes}>'
            + "".join(f"<text:list-item><text:p>{item}</text:p></text:list-item>" for item in items) + "</text:list>")


LIBREOFFICE_LIST_CASES = [
    Case("lo-docx-continued-list", "libreoffice-docx",
         (LIBREOFFICE_LIST_STYLE,
          libreoffice_list(["First", "Второй"], ' xml:id="list1"') + "<text:p>An intervening paragraph</text:p>"
          + libreoffice_list(["Τρίτο", "第四"], ' text:continue-list="list1"') + "<text:p>Another paragraph</text:p>"
          + '<text:list text:style-name="L1" text:continue-numbering="true"><text:list-item text:start-value="1">'
          "<text:p>Restarted</text:p></text:list-item><text:list-item><text:p>Its second</text:p></text:list-item>"
          "</text:list>"),
         "1.\tFirst\n2.\tВторой\nAn intervening paragraph\n3.\tΤρίτο\n4.\t第四\nAnother paragraph\n"
         "1.\tRestarted\n2.\tIts second"),
]

# ---------------------------------------------------------------------------------------------------------
# Table cells that hold no paragraph. LibreOffice's Word 2003 XML export drops a list that stands in a
# table cell and leaves the cell with its properties alone (<w:tc><w:tcPr>...</w:tcPr></w:tc>): a reader
# sees an empty cell there. The hand-written tables put such a cell first, in the middle and last in a
# row, and fill a row with nothing else. Every cell is a line of the text, an empty cell an empty line.
def list_cell(text):
    return ("<table:table-cell><text:list><text:list-item>"
            f"<text:p>{text}</text:p></text:list-item></text:list></table:table-cell>")


def odt_cell(text):
    return f"<table:table-cell><text:p>{text}</text:p></table:table-cell>"


LIBREOFFICE_LIST_CELLS_BODY = (
    '<text:p>Before</text:p><table:table table:name="T1">'
    '<table:table-column table:number-columns-repeated="3"/>'
    f"<table:table-row>{odt_cell('Alpha')}{list_cell('Beta')}{list_cell('Gamma')}</table:table-row>"
    f"<table:table-row>{odt_cell('Имя')}{odt_cell('Όνομα')}{odt_cell('名前')}</table:table-row>"
    "</table:table><text:p>After</text:p>")

BARE_CELL = "<w:tc><w:tcPr/></w:tc>"


def word_cell(text):
    return f"<w:tc><w:tcPr/><w:p><w:r><w:t>{text}</w:t></w:r></w:p></w:tc>"


BARE_CELLS_BODY = (
    "<w:p><w:r><w:t>Before</w:t></w:r></w:p><w:tbl>"
    f"<w:tr>{BARE_CELL}{word_cell('Имя')}{word_cell('Ада')}</w:tr>"
    f"<w:tr>{word_cell('Όνομα')}{BARE_CELL}{word_cell('Αδά')}</w:tr>"
    f"<w:tr>{word_cell('名前')}{word_cell('山田')}{BARE_CELL}</w:tr>"
    f"<w:tr>{BARE_CELL}{BARE_CELL}{BARE_CELL}</w:tr>"
    f"<w:tr>{word_cell('one')}{word_cell('two')}{word_cell('three')}</w:tr>"
    "</w:tbl><w:p><w:r><w:t>After</w:t></w:r></w:p>")

EMPTY_CELL_CASES = [
    Case("lo-w2003-list-cells", "libreoffice-w2003", LIBREOFFICE_LIST_CELLS_BODY,
         "Before\nAlpha\n\n\nИмя\nΌνομα\n名前\nAfter", note="the producer drops a list in a cell"),
    *(Case(f"raw-{kind}-bare-cells", f"raw-{kind}", BARE_CELLS_BODY,
           "Before\n\nИмя\nАда\nΌνομα\n\nΑδά\n名前\n山田\n\n\n\n\none\ntwo\nthree\nAfter",
           note="LibreOffice's own reading loses such cells")
      for kind in ("docx", "w2003")),
]

FLAT_ODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" \
xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" \
xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" \
xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" \
xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" \
xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" \
office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:meta><meta:creation-date>2001-02-03T04:05:06</meta:creation-date></office:meta>
<office:automatic-styles>
<style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
<style:style style:name="P1" style:family="paragraph"><style:paragraph-properties fo:break-before="page"/>\
</style:style>
{list_styles}</office:automatic-styles>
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
                list_styles, body = case.content if isinstance(case.content, tuple) else ("", case.content)
                source.write_text(FLAT_ODT.format(body=body, list_styles=list_styles), encoding="utf-8")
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

# pandoc writes every list as a w:num of its own with start overrides on all levels: a list after a
# paragraph starts over, one that starts at 5 counts from 5; a bullet list shows a bullet.
PANDOC_LIST_CASES = [
    Case("pandoc-lists", "pandoc",
         "1. one\n2. Два\n\nBetween\n\n1. again\n2. Δύο\n\nA paragraph\n\n5. five\n6. 六\n\n- dot\n- Точка\n",
         "1.\tone\n2.\tДва\nBetween\n1.\tagain\n2.\tΔύο\nA paragraph\n5.\tfive\n6.\t六\n\u2022\tdot\n\u2022\tТочка"),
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
CASES += TEXT_BOX_CASES
CASES += PYTHON_DOCX_LIST_CASES + LIBREOFFICE_LIST_CASES + PANDOC_LIST_CASES
CASES += EMPTY_CELL_CASES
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
