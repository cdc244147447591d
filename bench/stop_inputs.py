"""The inputs bench/stop_latency.sh stops, beyond its long document: each large in the one way that makes
one step of the conversion long.

wide_sheet(path)                a workbook of 1 KB whose one cell stands at XFD10000: its CSV walks a
                                grid of 16384 columns by 10000 rows of empty cells
many_entries(path, entries)     a small .docx whose package also holds ENTRIES empty entries that nothing
                                names: the zip directory's walk grows with them
many_lists(path, lists)         a .docx of LISTS paragraphs, each in a list of its own (its own numbering
                                definition of nine levels)
html_attributes(path, count)    a .docx whose body is one embedded HTML page (altChunk) whose one paragraph
                                holds COUNT attributes without values

    python3 bench/stop_inputs.py KIND OUTPUT [N]   (KIND: wide_sheet, many_entries, many_lists, html_attributes)
"""
import zipfile

from long_docx import CONTENT_TYPES, RELATIONSHIPS, paragraph
from workbook_runs import write_workbook

W2007 = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>\n'


def wide_sheet(path):
    write_workbook(path, "Wide", '<row r="10000"><c r="XFD10000"><v>1</v></c></row>')


def word_document(body):
    return f'{DECLARATION}<w:document xmlns:w="{W2007}" xmlns:r="{REL}"><w:body>{body}</w:body></w:document>'


def many_entries(path, entries=400_000):
    # Stored, not deflated, and empty: the package stays small and quick to write, and every entry still
    # costs the directory's walk its header.
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as package:
        package.writestr("[Content_Types].xml", CONTENT_TYPES)
        package.writestr("_rels/.rels", RELATIONSHIPS)
        package.writestr("word/document.xml", word_document("".join(paragraph(n) for n in range(100))))
        for n in range(entries):
            package.writestr(f"extra/{n:07d}.bin", b"")


def many_lists(path, lists=30_000):
    """Each list's definition has nine levels, as a word processor writes them, and a paragraph in it."""
    levels = "".join(f'<w:lvl w:ilvl="{level}"><w:start w:val="1"/><w:numFmt w:val="decimal"/>'
                     f'<w:lvlText w:val="%{level + 1}."/><w:pPr><w:ind w:left="{360 * (level + 1)}"/></w:pPr></w:lvl>'
                     for level in range(9))
    numbering = (f'<w:numbering xmlns:w="{W2007}">'
                 + "".join(f'<w:abstractNum w:abstractNumId="{n}">{levels}</w:abstractNum>' for n in range(lists))
                 + "".join(f'<w:num w:numId="{n + 1}"><w:abstractNumId w:val="{n}"/></w:num>' for n in range(lists))
                 + '</w:numbering>')
    body = "".join(f'<w:p><w:pPr><w:numPr><w:ilvl w:val="{n % 9}"/><w:numId w:val="{n + 1}"/></w:numPr></w:pPr>'
                   f'<w:r><w:t>Item {n}</w:t></w:r></w:p>' for n in range(lists))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("_rels/.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                         f'Type="{REL}/officeDocument" Target="word/document.xml"/></Relationships>')
        package.writestr("word/document.xml", word_document(body))
        package.writestr("word/_rels/document.xml.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                         f'Type="{REL}/numbering" Target="numbering.xml"/></Relationships>')
        package.writestr("word/numbering.xml", numbering)


def html_attributes(path, count=60_000):
    bare = "".join(f" a{n}" for n in range(count))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("_rels/.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                         f'Type="{REL}/officeDocument" Target="word/document.xml"/></Relationships>')
        package.writestr("word/document.xml", word_document('<w:altChunk r:id="rId1"/>'))
        package.writestr("word/_rels/document.xml.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                         f'Type="{REL}/aFChunk" Target="page.html"/></Relationships>')
        package.writestr("word/page.html", f"<html><body><p{bare}>text</p></body></html>")


KINDS = {"wide_sheet": wide_sheet, "many_entries": many_entries, "many_lists": many_lists,
         "html_attributes": html_attributes}

if __name__ == "__main__":
    import sys

    if len(sys.argv) not in (3, 4) or sys.argv[1] not in KINDS:
        sys.exit(f"usage: {sys.argv[0]} {'|'.join(KINDS)} OUTPUT [N]")
    KINDS[sys.argv[1]](sys.argv[2], *[int(n) for n in sys.argv[3:]])
