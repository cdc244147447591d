"""Valid .docx documents made of one shape repeated, for measuring the peak memory per byte of XML:

    python3 bench/memory_shapes.py SHAPE BYTES OUTPUT.docx

Each writer repeats its shape until the package's XML parts hold about BYTES bytes, so that every shape is
measured at the same size of XML. SHAPES maps each shape to a function of (count) -> (body, parts), where
parts maps the further word/ parts (name -> XML) that the shape needs; write_shape picks the count.

paragraphs     short paragraphs of one run
runs           paragraphs of twenty runs each
tables         tables of 4 x 4 cells, a short paragraph in each
numbering      list definitions of one level, a list for each and a numbered paragraph in each list
numbering9     list definitions of nine levels, as word processors write them, and a paragraph in each
comments       paragraphs with a comment on a word of each
footnotes      paragraphs with a footnote each
sections       paragraphs that each end a section of their own
styles         paragraph styles, each used by one paragraph
bookmarks      paragraphs with a bookmark around a word
fields         paragraphs with a field (a page number) in each
hyperlinks     paragraphs that each are a hyperlink through a relationship of their own
tablerows      one table of 3 cells a row, COUNT rows long
longnotes      paragraphs with a footnote each, every note 50 paragraphs long
headertable    a paragraph whose section's header is one table of 3 cells a row, COUNT rows long

The last three measure a story the writers hold apart from the main story (a table, a note, a header)
growing long, so they are also written by count, not by size:

    python3 bench/memory_shapes.py SHAPE --count COUNT OUTPUT.docx
"""
import zipfile

DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
RELATIONSHIP_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
NAMESPACES = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
              f'xmlns:r="{RELATIONSHIP_TYPE}"')
MAIN_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml"

# Part name -> (root element, content type, relationship type from the main part).
PART_KINDS = {
    "styles.xml": ("styles", f"{MAIN_TYPE}.styles+xml", "styles"),
    "numbering.xml": ("numbering", f"{MAIN_TYPE}.numbering+xml", "numbering"),
    "comments.xml": ("comments", f"{MAIN_TYPE}.comments+xml", "comments"),
    "footnotes.xml": ("footnotes", f"{MAIN_TYPE}.footnotes+xml", "footnotes"),
    "header1.xml": ("hdr", f"{MAIN_TYPE}.header+xml", "header"),
}


def paragraph(text, properties=""):
    return f'<w:p>{properties}<w:r><w:t xml:space="preserve">{text}</w:t></w:r></w:p>'


def paragraphs(n):
    return "".join(paragraph(f"Paragraph {i}") for i in range(n)), {}


def runs(n):
    return "".join("<w:p>" + "".join(f'<w:r><w:t xml:space="preserve">Run {j} </w:t></w:r>' for j in range(20))
                   + "</w:p>" for _ in range(n)), {}


def tables(n):
    grid = "<w:tblGrid>" + '<w:gridCol w:w="2000"/>' * 4 + "</w:tblGrid>"
    rows = "".join("<w:tr>" + "".join(f"<w:tc>{paragraph(f'{r}.{c}')}</w:tc>" for c in range(4)) + "</w:tr>"
                   for r in range(4))
    table = f'<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr>{grid}{rows}</w:tbl>'
    return "".join(table + paragraph(f"After table {i}") for i in range(n)), {}


def level(index, definition):
    return (f'<w:lvl w:ilvl="{index}"><w:start w:val="1"/><w:numFmt w:val="decimal"/>'
            f'<w:lvlText w:val="%{index + 1}."/><w:lvlJc w:val="left"/>'
            f'<w:pPr><w:ind w:left="{360 * (index + 1) + definition % 10}" w:hanging="360"/></w:pPr></w:lvl>')


def numbering_of(levels):
    def write(n):
        definitions = "".join(f'<w:abstractNum w:abstractNumId="{i}">'
                              + "".join(level(k, i) for k in range(levels)) + "</w:abstractNum>" for i in range(n))
        lists = "".join(f'<w:num w:numId="{i + 1}"><w:abstractNumId w:val="{i}"/></w:num>' for i in range(n))
        body = "".join(paragraph(f"Item {i}", f'<w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="{i + 1}"/>'
                                              '</w:numPr></w:pPr>') for i in range(n))
        return body, {"numbering.xml": definitions + lists}
    return write


def comments(n):
    body = "".join(f'<w:p><w:r><w:t xml:space="preserve">Paragraph {i} </w:t></w:r><w:commentRangeStart w:id="{i}"/>'
                   f'<w:r><w:t>commented</w:t></w:r><w:commentRangeEnd w:id="{i}"/>'
                   f'<w:r><w:commentReference w:id="{i}"/></w:r></w:p>' for i in range(n))
    remarks = "".join(f'<w:comment w:id="{i}" w:author="A" w:initials="A">{paragraph(f"Comment {i}")}</w:comment>'
                      for i in range(n))
    return body, {"comments.xml": remarks}


def footnotes(n):
    body = "".join(f'<w:p><w:r><w:t xml:space="preserve">Paragraph {i} </w:t></w:r>'
                   f'<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr><w:footnoteReference w:id="{i}"/></w:r>'
                   '</w:p>' for i in range(1, n + 1))
    notes = ('<w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>'
             '<w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/></w:r>'
             '</w:p></w:footnote>')
    notes += "".join(f'<w:footnote w:id="{i}"><w:p><w:r><w:footnoteRef/></w:r>'
                     f'<w:r><w:t xml:space="preserve"> Note {i}.</w:t></w:r></w:p></w:footnote>' for i in range(1, n + 1))
    return body, {"footnotes.xml": notes}


def long_table(rows):
    grid = "<w:tblGrid>" + '<w:gridCol w:w="3000"/>' * 3 + "</w:tblGrid>"
    body = "".join("<w:tr>" + "".join(f"<w:tc>{paragraph(f'{r}.{c}')}</w:tc>" for c in range(3)) + "</w:tr>"
                   for r in range(rows))
    return f'<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr>{grid}{body}</w:tbl>'


def table_rows(n):
    return long_table(n) + paragraph("After the table"), {}


def long_notes(n):
    body, parts = footnotes(n)
    text = "".join(paragraph(f"Note paragraph {k}.") for k in range(1, 50))
    parts["footnotes.xml"] = parts["footnotes.xml"].replace("</w:p></w:footnote>", f"</w:p>{text}</w:footnote>")
    # The two separators keep their single paragraph.
    for kind in ("separator", "continuationSeparator"):
        parts["footnotes.xml"] = parts["footnotes.xml"].replace(
            f"<w:r><w:{kind}/></w:r></w:p>{text}</w:footnote>", f"<w:r><w:{kind}/></w:r></w:p></w:footnote>")
    return body, parts


def header_table(n):
    # The header's relationship is the first one (rId1): it is the only further part.
    section = '<w:sectPr><w:headerReference w:type="default" r:id="rId1"/><w:pgSz w:w="12240" w:h="15840"/></w:sectPr>'
    return paragraph("Body") + section, {"header1.xml": long_table(n) + paragraph("")}


def header_text(n):
    # A header of N paragraphs of text, written again at each of the 3 sections that name it.
    section = '<w:sectPr><w:headerReference w:type="default" r:id="rId1"/><w:pgSz w:w="12240" w:h="15840"/></w:sectPr>'
    text = "".join(paragraph(f"Header paragraph {k}.") for k in range(n))
    body = "".join(paragraph(f"Body {i}", f"<w:pPr>{section}</w:pPr>") for i in range(2)) + paragraph("Body") + section
    return body, {"header1.xml": text or paragraph("")}


def comment_text(n):
    # One comment of N paragraphs.
    body = ('<w:p><w:commentRangeStart w:id="1"/><w:r><w:t>commented</w:t></w:r><w:commentRangeEnd w:id="1"/>'
            '<w:r><w:commentReference w:id="1"/></w:r></w:p>')
    text = "".join(paragraph(f"Comment paragraph {k}.") for k in range(n))
    return body, {"comments.xml": f'<w:comment w:id="1" w:author="A" w:initials="A">{text or paragraph("")}</w:comment>'}


def sections(n):
    section = ('<w:sectPr><w:type w:val="nextPage"/><w:pgSz w:w="12240" w:h="15840"/>'
               '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/></w:sectPr>')
    return "".join(paragraph(f"Section {i}", f"<w:pPr>{section}</w:pPr>") for i in range(n)), {}


def styles(n):
    sheet = "".join(f'<w:style w:type="paragraph" w:styleId="Style{i}"><w:name w:val="Style {i}"/>'
                    f'<w:rPr><w:sz w:val="{20 + i % 8}"/></w:rPr></w:style>' for i in range(n))
    sheet += '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>'
    body = "".join(paragraph(f"Styled {i}", f'<w:pPr><w:pStyle w:val="Style{i}"/></w:pPr>') for i in range(n))
    return body, {"styles.xml": sheet}


def bookmarks(n):
    return "".join(f'<w:p><w:r><w:t xml:space="preserve">Paragraph {i} </w:t></w:r>'
                   f'<w:bookmarkStart w:id="{i}" w:name="Mark{i}"/><w:r><w:t>marked</w:t></w:r>'
                   f'<w:bookmarkEnd w:id="{i}"/></w:p>' for i in range(n)), {}


def fields(n):
    return "".join(f'<w:p><w:r><w:t xml:space="preserve">Page </w:t></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r>'
                   '<w:r><w:instrText xml:space="preserve"> PAGE </w:instrText></w:r>'
                   '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>1</w:t></w:r>'
                   f'<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>' for _ in range(n)), {}


def hyperlinks(n):
    body = "".join(f'<w:p><w:hyperlink r:id="link{i}"><w:r><w:t>Link {i}</w:t></w:r></w:hyperlink></w:p>'
                   for i in range(n))
    return body, {"links": [(f"link{i}", "hyperlink", f"https://example.com/{i}") for i in range(n)]}


SHAPES = {
    "paragraphs": paragraphs,
    "runs": runs,
    "tables": tables,
    "numbering": numbering_of(1),
    "numbering9": numbering_of(9),
    "comments": comments,
    "footnotes": footnotes,
    "sections": sections,
    "styles": styles,
    "bookmarks": bookmarks,
    "fields": fields,
    "hyperlinks": hyperlinks,
    "tablerows": table_rows,
    "longnotes": long_notes,
    "headertable": header_table,
    "headertext": header_text,
    "commenttext": comment_text,
}


def relationships(rows):
    return (f'{DECLARATION}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + "".join(f'<Relationship Id="{rid}" Type="{RELATIONSHIP_TYPE}/{kind}" Target="{target}"'
                      + (' TargetMode="External"' if kind == "hyperlink" else "") + "/>"
                      for rid, kind, target in rows)
            + "</Relationships>")


def package_parts(body, parts):
    """Every part of the package (name -> text) for the main part's BODY and the shape's PARTS."""
    links = parts.pop("links", [])
    overrides = "".join(f'<Override PartName="/word/{name}" ContentType="{PART_KINDS[name][1]}"/>' for name in parts)
    types = (f'{DECLARATION}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             f'<Override PartName="/word/document.xml" ContentType="{MAIN_TYPE}.document.main+xml"/>{overrides}</Types>')
    rows = [(f"rId{i + 1}", PART_KINDS[name][2], name) for i, name in enumerate(parts)] + links
    result = {
        "[Content_Types].xml": types,
        "_rels/.rels": relationships([("rId1", "officeDocument", "word/document.xml")]),
        "word/_rels/document.xml.rels": relationships(rows),
        "word/document.xml": f'{DECLARATION}<w:document {NAMESPACES}><w:body>{body}</w:body></w:document>',
    }
    for name, content in parts.items():
        root = PART_KINDS[name][0]
        result[f"word/{name}"] = f'{DECLARATION}<w:{root} {NAMESPACES}>{content}</w:{root}>'
    return result


def xml_bytes(parts):
    return sum(len(text.encode()) for text in parts.values())


def write_shape(shape, size, path):
    """Writes the shape repeated so that the XML holds about SIZE bytes; answers (count, XML bytes)."""
    probe = xml_bytes(package_parts(*SHAPES[shape](100)))
    empty = xml_bytes(package_parts(*SHAPES[shape](0)))
    count = max(1, round((size - empty) * 100 / max(1, probe - empty)))
    return write_count(shape, count, path)


def write_count(shape, count, path):
    """Writes the shape repeated COUNT times; answers (count, XML bytes)."""
    parts = package_parts(*SHAPES[shape](count))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, text in parts.items():
            package.writestr(name, text)
    return count, xml_bytes(parts)


if __name__ == "__main__":
    import sys

    if len(sys.argv) == 5 and sys.argv[1] in SHAPES and sys.argv[2] == "--count":
        print(*write_count(sys.argv[1], int(sys.argv[3]), sys.argv[4]))
    elif len(sys.argv) == 4 and sys.argv[1] in SHAPES:
        print(*write_shape(sys.argv[1], int(sys.argv[2]), sys.argv[3]))
    else:
        sys.exit(f"usage: {sys.argv[0]} {'|'.join(SHAPES)} BYTES|--count COUNT OUTPUT.docx")
