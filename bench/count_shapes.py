"""Documents that hold each countable thing just below, at and past the widths the program counts it in:

    python3 bench/count_shapes.py OUT-FOLDER [SHAPE[=N,N...]]...
    python3 bench/count_shapes.py --list

One table of shapes (SHAPES below): for each, the sizes that matter and what makes one item of it. Each
file is OUT-FOLDER/SHAPE-N.docx (or .xlsx), and each item carries its own text ("foot 32768."), so a
checker (bench/count_check.py) can tell every item that arrived from one that was lost, cut or repeated.
Without a SHAPE every shape is made at every size of its row. bench/count_boundaries.sh makes them, converts
each and checks what arrived. Only the standard library is used.
"""
import os
import struct
import sys
import zipfile
import zlib

W = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
     'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
     'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
     'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"')
DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
WORD = 'application/vnd.openxmlformats-officedocument.wordprocessingml'
SHEET = 'application/vnd.openxmlformats-officedocument.spreadsheetml'
RELATIONSHIP = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PACKAGE_RELATIONSHIPS = 'http://schemas.openxmlformats.org/package/2006/relationships'

# The 16-bit limits, around which every boundary lies.
AROUND_INT16 = [32764, 32765, 32766, 32767, 32768, 32769, 32770]
PAST_UINT16 = [65540]
AROUND_UINT16 = [65535, 65536, 65537]


def types(overrides, extra_defaults=''):
    return (f'{DECLARATION}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            f'<Default Extension="xml" ContentType="application/xml"/>{extra_defaults}{"".join(overrides)}</Types>')


def relationships(rows):
    items = ''.join(f'<Relationship Id="{rid}" Type="{RELATIONSHIP}/{kind}" Target="{target}"/>'
                    for rid, kind, target in rows)
    return f'{DECLARATION}<Relationships xmlns="{PACKAGE_RELATIONSHIPS}">{items}</Relationships>'


def write_docx(path, body, parts, part_types, document_rels, extra_defaults=''):
    """A .docx whose body is BODY (paragraphs, the last section's properties included), with PARTS
    (name -> text), their content types and the document's relationships."""
    overrides = [f'<Override PartName="/word/document.xml" ContentType="{WORD}.document.main+xml"/>']
    overrides += [f'<Override PartName="/{name}" ContentType="{kind}"/>' for name, kind in part_types]
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as package:
        package.writestr('[Content_Types].xml', types(overrides, extra_defaults))
        package.writestr('_rels/.rels', relationships([('rId1', 'officeDocument', 'word/document.xml')]))
        package.writestr('word/_rels/document.xml.rels', relationships(document_rels))
        package.writestr('word/document.xml', f'{DECLARATION}<w:document {W}><w:body>{body}</w:body></w:document>')
        for name, text in parts.items():
            package.writestr(name, text)


def run(text):
    return f'<w:r><w:t xml:space="preserve">{text}</w:t></w:r>'


def notes(path, n, kind):
    """N footnotes or endnotes, one to a paragraph, note i reading "foot i." or "end i."."""
    element, word = ('footnote', 'foot') if kind == 'footnote' else ('endnote', 'end')
    body = ''.join(f'<w:p>{run(f"Paragraph {i} ")}<w:r><w:{element}Reference w:id="{i}"/></w:r></w:p>'
                   for i in range(1, n + 1)) + '<w:sectPr/>'
    separators = (f'<w:{element} w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:{element}>'
                  f'<w:{element} w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/>'
                  f'</w:r></w:p></w:{element}>')
    items = ''.join(f'<w:{element} w:id="{i}"><w:p>{run(f"{word} {i}.")}</w:p></w:{element}>' for i in range(1, n + 1))
    part = f'word/{element}s.xml'
    write_docx(path, body, {part: f'{DECLARATION}<w:{element}s {W}>{separators}{items}</w:{element}s>'},
               [(part, f'{WORD}.{element}s+xml')], [('rId1', f'{element}s', f'{element}s.xml')])


def comments(path, n, distinct_authors):
    """N comments, one to a paragraph, comment i reading "comment i."; by one author, or each by its own."""
    body = ''.join(f'<w:p><w:commentRangeStart w:id="{i}"/>{run(f"Paragraph {i}")}<w:commentRangeEnd w:id="{i}"/>'
                   f'<w:r><w:commentReference w:id="{i}"/></w:r></w:p>' for i in range(1, n + 1)) + '<w:sectPr/>'
    author = (lambda i: f'Author {i}') if distinct_authors else (lambda i: 'Author')
    items = ''.join(f'<w:comment w:id="{i}" w:author="{author(i)}" w:initials="A"><w:p>{run(f"comment {i}.")}</w:p>'
                    '</w:comment>' for i in range(1, n + 1))
    write_docx(path, body, {'word/comments.xml': f'{DECLARATION}<w:comments {W}>{items}</w:comments>'},
               [('word/comments.xml', f'{WORD}.comments+xml')], [('rId1', 'comments', 'comments.xml')])


def sections(path, n):
    """N sections, each with a default header of its own reading "head i."."""
    def section_properties(i):
        return f'<w:sectPr><w:headerReference w:type="default" r:id="rIdH{i}"/></w:sectPr>'
    body = ''.join(f'<w:p><w:pPr>{section_properties(i)}</w:pPr>{run(f"Section {i}")}</w:p>' for i in range(1, n))
    body += f'<w:p>{run(f"Section {n}")}</w:p>{section_properties(n)}'
    parts = {f'word/header{i}.xml': f'{DECLARATION}<w:hdr {W}><w:p>{run(f"head {i}.")}</w:p></w:hdr>'
             for i in range(1, n + 1)}
    part_types = [(f'word/header{i}.xml', f'{WORD}.header+xml') for i in range(1, n + 1)]
    rels = [(f'rIdH{i}', 'header', f'header{i}.xml') for i in range(1, n + 1)]
    write_docx(path, body, parts, part_types, rels)


def open_fields(path, n):
    """N fields that a damaged document opens and never ends, one to a paragraph, each with its result
    "field i."."""
    body = ''.join(f'<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>QUOTE {i}</w:instrText></w:r>'
                   f'<w:r><w:fldChar w:fldCharType="separate"/></w:r>{run(f"field {i}.")}</w:p>'
                   for i in range(1, n + 1)) + '<w:sectPr/>'
    write_docx(path, body, {}, [], [])


def png(red):
    """A PNG of one pixel of the given red: pictures that differ, so that one shown in another's place shows."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack('>IIBBBBB', 1, 1, 8, 2, 0, 0, 0)
    pixels = zlib.compress(bytes([0, red, 0, 0]))
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', pixels) + chunk(b'IEND', b'')


def inline_drawing(i, widths=997):
    """A run drawing the picture of relationship rIdP inline, (i % WIDTHS + 1) points wide."""
    width = (i % widths + 1) * 12700
    return (f'<w:r><w:drawing><wp:inline><wp:extent cx="{width}" cy="12700"/><wp:docPr id="{i}" name="P{i}"/>'
            '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic>'
            f'<pic:nvPicPr><pic:cNvPr id="{i}" name="P{i}"/><pic:cNvPicPr/></pic:nvPicPr>'
            '<pic:blipFill><a:blip r:embed="rIdP"/></pic:blipFill>'
            f'<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="{width}" cy="12700"/></a:xfrm>'
            '<a:prstGeom prst="rect"/></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>')


def pictures(path, n):
    """N inline pictures in the body, a hundred to a paragraph; picture i is (i % 997 + 1) points wide, so
    that the order of the widths tells whether each picture came in its own place."""
    drawing = inline_drawing
    paragraphs = []
    for first in range(1, n + 1, 100):
        paragraphs.append('<w:p>' + ''.join(drawing(i) for i in range(first, min(first + 100, n + 1))) + '</w:p>')
    body = ''.join(paragraphs) + '<w:sectPr/>'
    write_docx(path, body, {'word/media/image1.png': png(200)}, [], [('rIdP', 'image', 'media/image1.png')],
               '<Default Extension="png" ContentType="image/png"/>')


def sheets(path, n):
    """A workbook of N sheets, sheet i holding one cell "sheet i."."""
    workbook_sheets = ''.join(f'<sheet name="S{i}" sheetId="{i}" r:id="rId{i}"/>' for i in range(1, n + 1))
    workbook = (f'{DECLARATION}<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                f'xmlns:r="{RELATIONSHIP}"><sheets>{workbook_sheets}</sheets></workbook>')
    overrides = [f'<Override PartName="/xl/workbook.xml" ContentType="{SHEET}.sheet.main+xml"/>']
    overrides += [f'<Override PartName="/xl/worksheets/sheet{i}.xml" ContentType="{SHEET}.worksheet+xml"/>'
                  for i in range(1, n + 1)]
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as package:
        package.writestr('[Content_Types].xml', types(overrides))
        package.writestr('_rels/.rels', relationships([('rId1', 'officeDocument', 'xl/workbook.xml')]))
        package.writestr('xl/_rels/workbook.xml.rels',
                         relationships([(f'rId{i}', 'worksheet', f'worksheets/sheet{i}.xml') for i in range(1, n + 1)]))
        package.writestr('xl/workbook.xml', workbook)
        for i in range(1, n + 1):
            package.writestr(f'xl/worksheets/sheet{i}.xml',
                             f'{DECLARATION}<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                             f'<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>sheet {i}.</t></is></c></row>'
                             '</sheetData></worksheet>')


def list_instances(path, n):
    """N lists (w:num), each an instance of the one definition, paragraph i a label of list i reading "item i."."""
    body = ''.join(f'<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="{i}"/></w:numPr></w:pPr>{run(f"item {i}.")}'
                   '</w:p>' for i in range(1, n + 1)) + '<w:sectPr/>'
    definition = ('<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>'
                  '<w:lvlText w:val="%1."/></w:lvl></w:abstractNum>')
    instances = ''.join(f'<w:num w:numId="{i}"><w:abstractNumId w:val="0"/></w:num>' for i in range(1, n + 1))
    write_docx(path, body, {'word/numbering.xml': f'{DECLARATION}<w:numbering {W}>{definition}{instances}</w:numbering>'},
               [('word/numbering.xml', f'{WORD}.numbering+xml')], [('rId1', 'numbering', 'numbering.xml')])


def style_name_of(n):
    """A style name of N characters ending in its own length: "nnn...n style 253."."""
    tail = f' style {n}.'
    return 'n' * (n - len(tail)) + tail


def style_name(path, n):
    """One paragraph style whose name is N characters, and a paragraph of it."""
    styles = (f'{DECLARATION}<w:styles {W}><w:style w:type="paragraph" w:styleId="Long">'
              f'<w:name w:val="{style_name_of(n)}"/></w:style></w:styles>')
    body = f'<w:p><w:pPr><w:pStyle w:val="Long"/></w:pPr>{run("styled")}</w:p><w:sectPr/>'
    write_docx(path, body, {'word/styles.xml': styles}, [('word/styles.xml', f'{WORD}.styles+xml')],
               [('rId1', 'styles', 'styles.xml')])


def dropdown_entries(path, n):
    """One drop-down form field of N entries, each of Word's longest (50 characters) ending "entry i."."""
    entries = ''.join(f'<w:listEntry w:val="{"x" * (50 - len(f"entry {i}."))}entry {i}."/>' for i in range(1, n + 1))
    body = (f'<w:p><w:r><w:fldChar w:fldCharType="begin"><w:ffData><w:name w:val="Choice"/><w:enabled/>'
            f'<w:ddList>{entries}</w:ddList></w:ffData></w:fldChar></w:r><w:r><w:instrText> FORMDROPDOWN </w:instrText>'
            '</w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>'
            f'{run("chosen")}<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p><w:sectPr/>')
    write_docx(path, body, {}, [], [])


# shape: (extension, sizes, maker, what the program keeps it in before it was widened or refused)
SHAPES = {
    'footnotes': ('docx', AROUND_INT16 + PAST_UINT16, lambda p, n: notes(p, n, 'footnote'), 'int16 story count'),
    'endnotes': ('docx', AROUND_INT16 + PAST_UINT16, lambda p, n: notes(p, n, 'endnote'), 'int16 story count'),
    'comments': ('docx', AROUND_INT16 + PAST_UINT16, lambda p, n: comments(p, n, False), 'int16 story count'),
    'sections': ('docx', [32767, 32768, 33000] + PAST_UINT16, sections, 'int16 story count of headers'),
    'comment-authors': ('docx', [32767, 32768], lambda p, n: comments(p, n, True), 'int16 author number'),
    'open-fields': ('docx', [32767, 32768, 32770], open_fields, 'int16 depth of open fields in the RTF writer'),
    'pictures': ('docx', AROUND_UINT16, pictures, '16-bit picture number of an anchor'),
    'sheets': ('xlsx', [32767, 32768], sheets, 'int16 sheet index'),
    'list-instances': ('docx', [32767, 32768], list_instances, 'int16 count of list instances'),
    'style-name': ('docx', [63, 64, 253, 767, 768], style_name, '64-byte style name'),
    'dropdown-entries': ('docx', [12, 13, 25, 26], dropdown_entries, '12 drop-down entries of 31 bytes'),
}


def main():
    if sys.argv[1:] == ['--list']:
        for name, (extension, sizes, _, width) in SHAPES.items():
            print(f'{name}\t{extension}\t{",".join(map(str, sizes))}\t{width}')
        return
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    wanted = sys.argv[2:] or list(SHAPES)
    for item in wanted:
        name, _, sizes = item.partition('=')
        if name not in SHAPES:
            sys.exit(f'no shape "{name}": the shapes are {", ".join(SHAPES)}')
        extension, default_sizes, maker, _ = SHAPES[name]
        for n in (list(map(int, sizes.split(','))) if sizes else default_sizes):
            path = os.path.join(folder, f'{name}-{n}.{extension}')
            maker(path, n)
            print(path)


if __name__ == '__main__':
    main()
