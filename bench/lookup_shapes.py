"""Valid documents large in one direction, for timing the look-ups by name or position at N and 4N.

    python3 bench/lookup_shapes.py SHAPE N OUTPUT

SHAPES maps each shape to its writer and the kind of file it writes. The Word shapes of styles, a chain of styles,
chains of character and of table styles, numbering style links, table columns, vertical merges, bare table
rows and numbering definitions come from lookup_shapes_wordml.py; this file adds:

write_relationships(path, n)   a .docx whose main part has n relationships that nothing refers to
write_hyperlinks(path, n)      a .docx of n paragraphs, each a hyperlink through a relationship of its own
write_fonts(path, n)           a .docx whose font table names n fonts, and a paragraph in each font
write_unused_fonts(path, n)    a .docx whose font table names n fonts, of which ten paragraphs use ten
write_tables(path, n)          a .docx of n small tables, each followed by a paragraph
write_sheets(path, n)          a workbook of n sheets, one cell in each
write_workbook_fonts(path, n)  a workbook whose style sheet holds n fonts, and one sheet of one cell
write_shared_strings(path, n)  a workbook of n distinct shared strings, each shown in a row of its own
write_rich_strings(path, n)    the same of n rich-text strings: a plain text, then three runs in four kinds
                               of run properties, and a phonetic guide

and growth_shapes.py the stories that grow rather than a table: n paragraphs each anchoring a text box (as
Word writes one, a drawing with its VML fallback), one paragraph of n MB of text in runs of 300 characters
taking turns plain and bold (N = 17 makes about 20 MB of XML), and the same paragraph as one single run.

Each writes a package of its own with zipfile, so that nothing but the shape grows with n.
"""
import zipfile

from growth_shapes import write_long_paragraph, write_long_run, write_text_boxes
from lookup_shapes_wordml import (write_bare_table, write_character_chain, write_numbering,
                                  write_numbering_style_links, write_style_chain, write_styles,
                                  write_table_columns, write_table_style_chain, write_vertical_merge)

DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
PACKAGE = "http://schemas.openxmlformats.org/package/2006/relationships"
RELATIONSHIP_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
R = f'xmlns:r="{RELATIONSHIP_TYPE}"'
WORD_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml"
SHEET = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
SHEET_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml"


def relationship_rows(rows):
    """A relationships part of (id, type, target, external) rows."""
    return (f'{DECLARATION}<Relationships xmlns="{PACKAGE}">'
            + "".join(f'<Relationship Id="{rid}" Type="{RELATIONSHIP_TYPE}/{kind}" Target="{target}"'
                      + (' TargetMode="External"' if external else "") + "/>"
                      for rid, kind, target, external in rows)
            + "</Relationships>")


def content_types(overrides):
    return (f'{DECLARATION}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            + "".join(f'<Override PartName="/{name}" ContentType="{kind}"/>' for name, kind in overrides)
            + "</Types>")


def write_zip(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, text in parts.items():
            package.writestr(name, text)


def write_docx(path, body, rows=(), parts=None):
    """A .docx whose main part holds BODY, with the relationships ROWS and the further word/ PARTS."""
    parts = parts or {}
    write_zip(path, {
        "[Content_Types].xml": content_types([("word/document.xml", f"{WORD_TYPE}.document.main+xml")]),
        "_rels/.rels": relationship_rows([("rId1", "officeDocument", "word/document.xml", False)]),
        "word/document.xml": f'{DECLARATION}<w:document {W} {R}><w:body>{body}</w:body></w:document>',
        "word/_rels/document.xml.rels": relationship_rows(rows),
        **{f"word/{name}": text for name, text in parts.items()},
    })


def write_relationships(path, n):
    rows = [(f"rId{i}", "hyperlink", f"https://example.com/{i}", True) for i in range(1, n + 1)]
    write_docx(path, "<w:p><w:r><w:t>One paragraph</w:t></w:r></w:p>", rows)


def write_hyperlinks(path, n):
    # Each link names the relationship added last but one before it, so no look-up finds its own first.
    rows = [(f"rId{i}", "hyperlink", f"https://example.com/{i}", True) for i in range(1, n + 1)]
    body = "".join(f'<w:p><w:hyperlink r:id="rId{n - i}"><w:r><w:t>Link {i}</w:t></w:r></w:hyperlink></w:p>'
                   for i in range(n))
    write_docx(path, body, rows)


def write_fonts(path, n):
    table = (f'{DECLARATION}<w:fonts {W}>'
             + "".join(f'<w:font w:name="Font {i}"><w:family w:val="swiss"/></w:font>' for i in range(n))
             + "</w:fonts>")
    body = "".join(f'<w:p><w:r><w:rPr><w:rFonts w:ascii="Font {n - 1 - i}" w:hAnsi="Font {n - 1 - i}"/></w:rPr>'
                   f'<w:t>In font {n - 1 - i}</w:t></w:r></w:p>' for i in range(n))
    write_docx(path, body, [("rId1", "fontTable", "fontTable.xml", False)], {"fontTable.xml": table})


def write_unused_fonts(path, n):
    table = (f'{DECLARATION}<w:fonts {W}>'
             + "".join(f'<w:font w:name="Font {i}"><w:family w:val="swiss"/></w:font>' for i in range(n))
             + "</w:fonts>")
    used = [i * (n // 10) for i in range(10)]
    body = "".join(f'<w:p><w:r><w:rPr><w:rFonts w:ascii="Font {i}" w:hAnsi="Font {i}"/></w:rPr>'
                   f'<w:t>In font {i}</w:t></w:r></w:p>' for i in used)
    write_docx(path, body, [("rId1", "fontTable", "fontTable.xml", False)], {"fontTable.xml": table})


def write_tables(path, n):
    cell = '<w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc>'
    table = ('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr>'
             '<w:tblGrid><w:gridCol w:w="3000"/><w:gridCol w:w="3000"/></w:tblGrid>'
             f'<w:tr>{cell * 2}</w:tr></w:tbl><w:p><w:r><w:t>after</w:t></w:r></w:p>')
    write_docx(path, table * n)


def write_workbook(path, sheet_count, styles=None, shared_strings=None, sheet_data=None):
    """A workbook of SHEET_COUNT sheets of one cell each; STYLES, when given, is its style sheet;
    SHARED_STRINGS its shared-strings part, and SHEET_DATA the rows of every sheet in place of the cell."""
    sheets = "".join(f'<sheet name="Sheet {i}" sheetId="{i}" r:id="rId{i}"/>' for i in range(1, sheet_count + 1))
    rows = [(f"rId{i}", "worksheet", f"worksheets/sheet{i}.xml", False) for i in range(1, sheet_count + 1)]
    parts = {
        "[Content_Types].xml": content_types(
            [("xl/workbook.xml", f"{SHEET_TYPE}.sheet.main+xml")]
            + [(f"xl/worksheets/sheet{i}.xml", f"{SHEET_TYPE}.worksheet+xml") for i in range(1, sheet_count + 1)]),
        "_rels/.rels": relationship_rows([("rId1", "officeDocument", "xl/workbook.xml", False)]),
        "xl/workbook.xml": f'<workbook xmlns="{SHEET}" {R}><sheets>{sheets}</sheets></workbook>',
    }
    if styles is not None:
        rows.append((f"rId{sheet_count + 1}", "styles", "styles.xml", False))
        parts["xl/styles.xml"] = styles
    if shared_strings is not None:
        rows.append((f"rId{sheet_count + 2}", "sharedStrings", "sharedStrings.xml", False))
        parts["xl/sharedStrings.xml"] = shared_strings
        parts["[Content_Types].xml"] = parts["[Content_Types].xml"].replace(
            "</Types>", f'<Override PartName="/xl/sharedStrings.xml" ContentType="{SHEET_TYPE}.sharedStrings+xml"/>'
                        "</Types>")
    parts["xl/_rels/workbook.xml.rels"] = relationship_rows(rows)
    for i in range(1, sheet_count + 1):
        data = sheet_data if sheet_data is not None else f'<row r="1"><c r="A1"><v>{i}</v></c></row>'
        parts[f"xl/worksheets/sheet{i}.xml"] = f'<worksheet xmlns="{SHEET}"><sheetData>{data}</sheetData></worksheet>'
    write_zip(path, parts)


def write_sheets(path, n):
    write_workbook(path, n)


def write_workbook_fonts(path, n):
    fonts = "".join(f'<font><sz val="11"/><name val="Font {i}"/></font>' for i in range(n))
    styles = (f'<styleSheet xmlns="{SHEET}"><fonts count="{n}">{fonts}</fonts>'
              '<cellXfs count="1"><xf numFmtId="0" fontId="0"/></cellXfs></styleSheet>')
    write_workbook(path, 1, styles)


def write_string_table(path, items):
    """A workbook whose shared strings are ITEMS (the inside of each "si"), the string i shown at A(i+1)
    beside its number."""
    n = len(items)
    strings = (f'{DECLARATION}<sst xmlns="{SHEET}" count="{n}" uniqueCount="{n}">'
               + "".join(f"<si>{item}</si>" for item in items) + "</sst>")
    rows = "".join(f'<row r="{i + 1}"><c r="A{i + 1}" t="s"><v>{i}</v></c><c r="B{i + 1}"><v>{i}</v></c></row>'
                   for i in range(n))
    write_workbook(path, 1, shared_strings=strings, sheet_data=rows)


def write_shared_strings(path, n):
    write_string_table(path, [f"<t>string number {i} of the table</t>" for i in range(n)])


# What a writer of rich text puts in its runs: the cell's font named again, then what the run changes.
RUN_PROPERTIES = [f'<rPr>{change}<sz val="11"/><rFont val="Calibri"/><family val="2"/><scheme val="minor"/></rPr>'
                  for change in ("<b/>", "<i/>", "<u/>", '<b/><color rgb="FFFF0000"/>')]


def write_rich_strings(path, n):
    write_string_table(path, [f'<t xml:space="preserve">item {i}: </t>'
                              + "".join(f"<r>{RUN_PROPERTIES[(i + run) % 4]}<t>run {run} of {i}</t></r>"
                                        for run in range(3))
                              + '<rPh sb="0" eb="4"><t>guide</t></rPh><phoneticPr fontId="1"/>' for i in range(n)])


# Shape -> (writer, extension of the file it writes, N): N is chosen so that the slower program still takes
# seconds, not minutes, at 4N.
SHAPES = {
    "styles": (write_styles, "docx", 1500),
    "style chain": (write_style_chain, "docx", 1500),
    "character style chain": (write_character_chain, "docx", 1500),
    "table style chain": (write_table_style_chain, "docx", 500),
    "numbering style links": (write_numbering_style_links, "docx", 600),
    "relationships": (write_relationships, "docx", 4000),
    "hyperlinks": (write_hyperlinks, "docx", 2500),
    "table columns": (write_table_columns, "docx", 60),
    "vertical merges": (write_vertical_merge, "docx", 1500),
    "bare table rows": (write_bare_table, "docx", 1500),
    "tables": (write_tables, "docx", 3000),
    "numbering": (write_numbering, "docx", 1000),
    "sheets": (write_sheets, "xlsx", 200),
    "fonts": (write_fonts, "docx", 2000),
    "unused fonts": (write_unused_fonts, "docx", 12500),
    "workbook fonts": (write_workbook_fonts, "xlsx", 4000),
    "shared strings": (write_shared_strings, "xlsx", 200000),
    "rich strings": (write_rich_strings, "xlsx", 50000),
    "text boxes": (write_text_boxes, "docx", 5000),
    "long paragraph": (write_long_paragraph, "docx", 17),
    "long run": (write_long_run, "docx", 17),
}


if __name__ == "__main__":
    import sys

    if len(sys.argv) != 4 or sys.argv[1] not in SHAPES:
        sys.exit(f"usage: {sys.argv[0]} {'|'.join(repr(name) for name in SHAPES)} N OUTPUT")
    SHAPES[sys.argv[1]][0](sys.argv[3], int(sys.argv[2]))
