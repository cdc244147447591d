#!/usr/bin/env python3
"""Writes the workbook fixtures of the spreadsheet import tests (tests/data/import/spreadsheet/).

Each workbook is written part by part as XML, so that every oddity the tests need (a stale or missing
dimension, cells without references, a hidden sheet, a rich-text string, a malformed part) stands in the
file exactly as meant. Run it again after changing a fixture here; the golden CSV files are rewritten by
the tests on request (VDK_UPDATE_GOLDEN=1).
"""
import html
import os
import struct
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
WORKSHEET = REL + "/worksheet"


def content_types(sheet_count):
    overrides = "".join(
        f'<Override PartName="/xl/worksheets/sheet{i}.xml" '
        f'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        for i in range(1, sheet_count + 1))
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" '
            'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
            + overrides + '</Types>')


ROOT_RELS = (f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG}">'
             f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/>'
             f'<Relationship Id="rId2" Type="{REL}/metadata/core-properties" Target="docProps/core.xml"/>'
             '</Relationships>')

CORE = ('<?xml version="1.0" encoding="UTF-8"?>'
        '<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
        'xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Fixture</dc:title><dc:creator>Tests</dc:creator>'
        '</cp:coreProperties>')

STYLES = f'''<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="{MAIN}">
<numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy-mm-dd"/><numFmt numFmtId="165" formatCode="0.0%"/></numFmts>
<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="14"/><color rgb="FFFF0000"/><name val="Arial"/></font></fonts>
<fills count="1"><fill><patternFill patternType="none"/></fill></fills>
<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="6">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="2" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="3" fontId="1" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1"/>
<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="9" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
</cellXfs>
</styleSheet>'''

# Shared strings: a plain one with blanks kept, an entity, a rich-text string of two runs and a phonetic
# run, Cyrillic text.
SHARED = f'''<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="{MAIN}" count="5" uniqueCount="5">
<si><t>plain</t></si>
<si><t xml:space="preserve"> two  blanks </t></si>
<si><t>Fish &amp; "Chips", 1</t></si>
<si><r><rPr><b/></rPr><t>bold</t></r><r><t xml:space="preserve"> and plain</t></r><rPh sb="0" eb="1"><t>PHONETIC</t></rPh></si>
<si><t>Привет</t></si>
</sst>'''


def workbook(sheets, date1904=None):
    properties = f'<workbookPr date1904="{date1904}"/>' if date1904 is not None else "<workbookPr/>"
    entries = "".join(
        f'<sheet name="{name}" sheetId="{i}" r:id="rId{i}"' + (f' state="{state}"' if state else "") + "/>"
        for i, (name, state, _) in enumerate(sheets, start=1))
    return (f'<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="{MAIN}" xmlns:r="{REL}">'
            f'{properties}<sheets>{entries}</sheets></workbook>')


def workbook_rels(sheet_count, extra=()):
    rels = "".join(f'<Relationship Id="rId{i}" Type="{WORKSHEET}" Target="worksheets/sheet{i}.xml"/>'
                   for i in range(1, sheet_count + 1))
    rels += "".join(f'<Relationship Id="rIdX{i}" Type="{REL}/{kind}" Target="{target}"/>'
                    for i, (kind, target) in enumerate(extra))
    return f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG}">{rels}</Relationships>'


def worksheet(body, dimension=None):
    dim = f'<dimension ref="{dimension}"/>' if dimension else ""
    return (f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{MAIN}">{dim}'
            f'<sheetData>{body}</sheetData></worksheet>')


def write_package(path, sheets, date1904=None, shared=SHARED, styles=STYLES, missing=(), replaced=None):
    """A workbook of the sheets. Its relationships name a styles part only when it has one: a styles part
    named and missing fails the workbook. They always name the shared strings, which only the cells that
    need a string miss. The parts in missing are left out, as a package that lost them; replaced gives
    parts their own text."""
    named = ([("styles", "styles.xml")] if styles is not None else []) + [("sharedStrings", "sharedStrings.xml")]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as zipped:
        class Package:
            @staticmethod
            def writestr(name, text):
                if name not in missing:
                    zipped.writestr(name, (replaced or {}).get(name, text))
        package = Package()
        package.writestr("[Content_Types].xml", content_types(len(sheets)))
        package.writestr("_rels/.rels", ROOT_RELS)
        package.writestr("docProps/core.xml", CORE)
        package.writestr("xl/workbook.xml", workbook(sheets, date1904))
        package.writestr("xl/_rels/workbook.xml.rels", workbook_rels(len(sheets), named))
        if styles is not None:
            package.writestr("xl/styles.xml", styles)
        if shared is not None:
            package.writestr("xl/sharedStrings.xml", shared)
        for i, (_, _, body) in enumerate(sheets, start=1):
            package.writestr(f"xl/worksheets/sheet{i}.xml", body)


# Every kind of cell. The dimension says A1:B2, but cells reach E6: a stale dimension must not cut them.
# Row 3 is missing (an empty row); column D holds nothing in any row but the last. A shared-string cell
# with an empty value (C6) is an empty cell.
KINDS = worksheet(
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c>'
    '<c r="E1" t="s"><v>3</v></c></row>'
    '<row r="2"><c r="A2"><v>3.14159</v></c><c r="B2" s="1"><v>3.14159</v></c><c r="C2" s="2"><v>1234567</v></c>'
    '<c r="E2" s="5"><v>0.25</v></c></row>'
    '<row r="4"><c r="A4" t="b"><v>1</v></c><c r="B4" t="b"><v>0</v></c><c r="C4" t="e"><v>#DIV/0!</v></c>'
    '<c r="E4" t="inlineStr"><is><t>inline</t></is></c></row>'
    '<row r="5"><c r="A5"><f>A2*2</f><v>6.28318</v></c><c r="B5" t="str"><f>"x"&amp;"y"</f><v>xy</v></c>'
    '<c r="C5" s="3"><v>45000</v></c><c r="E5" s="4"><v>0.123</v></c></row>'
    '<row r="6"><c r="A6" t="s"><v>4</v></c><c r="B6"><v/></c><c r="C6" t="s"><v/></c>'
    '<c r="D6" t="inlineStr"><is><r><t>rich</t></r><r><rPr><i/></rPr><t> inline</t></r></is></c>'
    '<c r="E6" t="d"><v>2024-02-29</v></c></row>',
    dimension="A1:B2")

# No dimension at all, and cells without references: each takes the next place of its row.
NO_REFS = worksheet(
    '<row r="1"><c t="inlineStr"><is><t>a</t></is></c><c t="inlineStr"><is><t>b</t></is></c>'
    '<c t="inlineStr"><is><t>c</t></is></c></row>'
    '<row><c><v>1</v></c><c r="C2"><v>3</v></c></row>')

HIDDEN = worksheet('<row r="2"><c r="B2" t="inlineStr"><is><t>hidden but converted</t></is></c></row>',
                   dimension="B2")

EMPTY = worksheet("")

DATES = worksheet('<row r="1"><c r="A1" s="3"><v>0</v></c><c r="B1" s="3"><v>45000</v></c></row>',
                  dimension="A1:B1")

# Rich-text runs without text, whatever their font, in a shared string and in an inline string: each is
# an empty run, and the cells after them are written.
EMPTY_RUN_STRINGS = f'''<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="{MAIN}" count="2" uniqueCount="2">
<si><r><rPr><b/></rPr></r><r><t>tail</t></r></si>
<si><r><t>head</t></r><r><rPr><i/></rPr><t></t></r><r><t>s</t></r></si>
</sst>'''

EMPTY_RUNS = worksheet(
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>2</v></c></row>'
    '<row r="2"><c r="A2" t="inlineStr"><is><r><rPr><i/></rPr><t/></r><r><t>end</t></r></is></c>'
    '<c r="B2" t="s"><v>1</v></c></row>')

# Cells out of document order (B1 before A1, row 3 before row 2) and places written twice: each cell
# stands at its reference, and the later of two at one place wins, rich text included.
OUT_OF_ORDER = worksheet(
    '<row r="1"><c r="B1"><v>2</v></c><c r="A1"><v>1</v></c></row>'
    '<row r="3"><c r="A3"/><c r="A3"><v>5</v></c></row>'
    '<row r="2"><c r="B2" t="inlineStr"><is><t>first</t></is></c>'
    '<c r="B2" t="inlineStr"><is><r><rPr><b/></rPr><t>sec</t></r><r><t>ond</t></r></is></c></row>')

# Two cells far apart: their empty grid would make gigabytes of CSV.
FAR_CELLS = worksheet('<row r="1"><c r="XFD1"><v>1</v></c></row><row r="131071"><c r="A131071"><v>2</v></c></row>')


# Cells past the last column and the last row: by reference, by a row numbered past the last, and by
# following the last column or row without a reference.
PAST_THE_EDGE = worksheet(
    '<row r="1"><c r="A1"><v>1</v></c><c r="XFD1"><v>2</v></c><c><v>3</v></c><c r="XFE1"><v>4</v></c></row>'
    '<row r="1048576"><c r="A1048576"><v>5</v></c></row><row><c><v>6</v></c></row>'
    '<row r="1048577"><c><v>7</v></c></row>')


# Shared-string cells that name no string: B7 names string 5 of a table of five (0 to 4), after cells
# that name strings of the table; and one in a workbook that has no shared strings at all.
STRING_PAST_THE_TABLE = worksheet(
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>4</v></c></row>'
    '<row r="7"><c r="A7"><v>1</v></c><c r="B7" t="s"><v>5</v></c><c r="C7" t="s"><v>x</v></c></row>')

STRINGS_MISSING = worksheet('<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2" t="s"><v>0</v></c></row>')


# Number formats as workbooks hold them: a text section after one or two number sections ("0;@", and
# "m/d;@" as Excel's own date formats end), with a colour and a condition, each with a negative value; a
# fraction whose denominator leaves a placeholder empty; General of a very small number; native numerals.
NUMBER_FORMAT_CODES = ["0;@", "0.00;@", "General;@", "m/d;@", "0;(0);@", '[Red]0;[Blue]"t"@', "[<0]0;@",
                       "# ??/??", "[DBNum1][$-804]General"]


def number_format_styles():
    codes = "".join(f'<numFmt numFmtId="{164 + i}" formatCode="{html.escape(code)}"/>'
                    for i, code in enumerate(NUMBER_FORMAT_CODES))
    cell_formats = '<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>' + "".join(
        f'<xf numFmtId="{164 + i}" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
        for i in range(len(NUMBER_FORMAT_CODES)))
    return (f'<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="{MAIN}">'
            f'<numFmts count="{len(NUMBER_FORMAT_CODES)}">{codes}</numFmts>'
            '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
            '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
            '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
            '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
            f'<cellXfs count="{len(NUMBER_FORMAT_CODES) + 1}">{cell_formats}</cellXfs></styleSheet>')


# Row by row: the code's style, then the values it shows (a text cell under the text section last).
NUMBER_FORMATS = worksheet(
    '<row r="1"><c r="A1" s="1"><v>-5</v></c><c r="B1" s="1"><v>5</v></c><c r="C1" s="1" t="inlineStr"><is><t>t</t></is></c></row>'
    '<row r="2"><c r="A2" s="2"><v>-5.25</v></c></row>'
    '<row r="3"><c r="A3" s="3"><v>-5</v></c></row>'
    '<row r="4"><c r="A4" s="4"><v>45000</v></c></row>'
    '<row r="5"><c r="A5" s="5"><v>-5</v></c><c r="B5" s="5"><v>0</v></c></row>'
    '<row r="6"><c r="A6" s="6"><v>-5</v></c><c r="B6" s="6" t="inlineStr"><is><t>x</t></is></c></row>'
    '<row r="7"><c r="A7" s="7"><v>-5</v></c></row>'
    '<row r="8"><c r="A8" s="8"><v>1.2</v></c><c r="B8" s="8"><v>-1.2</v></c></row>'
    '<row r="9"><c r="A9"><v>3.50685238956922E-06</v></c><c r="B9"><v>1.23456789E-05</v></c></row>'
    '<row r="10"><c r="A10" s="9"><v>123</v></c><c r="B10" s="9"><v>-4.5</v></c></row>')


def damage_member(path, member):
    """Overwrites bytes near the end of the member's compressed data, so that it no longer inflates whole."""
    with zipfile.ZipFile(path) as package:
        info = package.getinfo(member)
    data = bytearray(open(path, "rb").read())
    name_length, extra_length = struct.unpack_from("<HH", data, info.header_offset + 26)
    start = info.header_offset + 30 + name_length + extra_length
    at = start + info.compress_size * 3 // 4
    data[at:at + 8] = b"\xff" * 8
    open(path, "wb").write(bytes(data))


def large_sheet_with_a_comment():
    """A worksheet part of over 1 MB that the fast scanner leaves to the parser at its first row."""
    rows = '<row><c><v>1</v></c><c t="inlineStr"><is><t>text</t></is></c></row>' * 24000
    return worksheet('<row r="1"><c r="A1" t="inlineStr"><is><r><t>x</t></r><!-- mid --><r><t>y</t></r></is></c>'
                     '</row>' + rows)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    write_package(os.path.join(folder, "cells.xlsx"), [
        ("Kinds", None, KINDS),
        ("Q1/Q2 Отчёт", None, NO_REFS),
        ("Secret", "hidden", HIDDEN),
        ("Empty", None, EMPTY),
    ])
    write_package(os.path.join(folder, "dates1900.xlsx"), [("Dates", None, DATES)])
    write_package(os.path.join(folder, "dates1904.xlsx"), [("Dates", None, DATES)], date1904="true")
    # A workbook without shared strings that names no style part: every cell in the General format.
    write_package(os.path.join(folder, "no-styles.xlsx"), [("Sheet1", None, DATES)], shared=None, styles=None)
    # A style part that is not well-formed: it fails with a reason.
    write_package(os.path.join(folder, "bad-styles.xlsx"), [("Sheet1", None, DATES)], shared=None,
                  styles="<styleSheet><fonts>")
    write_package(os.path.join(folder, "empty-runs.xlsx"), [("Runs", None, EMPTY_RUNS)], shared=EMPTY_RUN_STRINGS)
    write_package(os.path.join(folder, "out-of-order.xlsx"), [("Order", None, OUT_OF_ORDER)])
    write_package(os.path.join(folder, "far-cells.xlsx"), [("Far apart", None, FAR_CELLS)], shared=None)
    # A worksheet part cut off in the middle of a row.
    write_package(os.path.join(folder, "broken-sheet.xlsx"),
                  [("Sheet1", None, DATES[:DATES.index("</row>")])])
    # Parts that are there but whose data no longer inflates: a worksheet beside an intact one, the only
    # worksheet, the shared strings, and a large worksheet the scanner leaves to the parser.
    damaged = [
        ("damaged-second-sheet.xlsx", [("Good", None, DATES), ("Bad", None, KINDS)], "xl/worksheets/sheet2.xml"),
        ("damaged-only-sheet.xlsx", [("Bad", None, KINDS)], "xl/worksheets/sheet1.xml"),
        ("damaged-strings.xlsx", [("Kinds", None, KINDS)], "xl/sharedStrings.xml"),
        ("damaged-large-sheet.xlsx", [("Large", None, large_sheet_with_a_comment())], "xl/worksheets/sheet1.xml"),
    ]
    for name, sheets, member in damaged:
        write_package(os.path.join(folder, name), sheets, shared=SHARED)
        damage_member(os.path.join(folder, name), member)
    write_package(os.path.join(folder, "number-formats.xlsx"), [("Formats", None, NUMBER_FORMATS)], shared=None,
                  styles=number_format_styles())
    write_package(os.path.join(folder, "past-the-edge.xlsx"), [("Edge", None, PAST_THE_EDGE)], shared=None)
    write_package(os.path.join(folder, "string-past-the-table.xlsx"), [("Names", None, STRING_PAST_THE_TABLE)])
    write_package(os.path.join(folder, "strings-missing.xlsx"), [("Names", None, STRINGS_MISSING)], shared=None)
    # Parts the workbook names that its package lacks: each fails the workbook, named.
    two_sheets = [("Sales", None, DATES), ("Costs", None, DATES)]
    write_package(os.path.join(folder, "missing-second-sheet.xlsx"), two_sheets, shared=None,
                  missing={"xl/worksheets/sheet2.xml"})
    write_package(os.path.join(folder, "missing-every-sheet.xlsx"), two_sheets, shared=None,
                  missing={"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"})
    write_package(os.path.join(folder, "sheet-without-relationship.xlsx"), two_sheets, shared=None,
                  replaced={"xl/workbook.xml": workbook(two_sheets).replace('r:id="rId2"', 'r:id="rId7"')})
    write_package(os.path.join(folder, "missing-styles.xlsx"), [("Dates", None, DATES)], shared=None,
                  missing={"xl/styles.xml"}, replaced={"xl/_rels/workbook.xml.rels": workbook_rels(1, [("styles", "styles.xml")])})
    write_package(os.path.join(folder, "missing-workbook.xlsx"), [("Dates", None, DATES)], shared=None,
                  missing={"xl/workbook.xml"})
    write_package(os.path.join(folder, "missing-workbook-relationships.xlsx"), [("Dates", None, DATES)], shared=None,
                  missing={"xl/_rels/workbook.xml.rels"})


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "import", "spreadsheet"))
