"""Valid .docx documents large in one direction, for timing the Word readers' look-ups at N and 4N.

write_styles(path, n)          n paragraph styles, the default one last, and a paragraph in each style
write_style_chain(path, n)     n paragraph styles each based on the one before, and a paragraph in each
write_character_chain(path, n) n character styles each based on the one before, and a run in each
write_table_style_chain(path, n)  n table styles each based on the one before, and a small table in each
write_numbering_style_links(path, n)  n list definitions each referring to a numbering style of its own,
                               which another definition defines, and a numbered paragraph in each list
write_table_columns(path, n)   a table of 20 rows and n columns, a short paragraph in every cell
write_vertical_merge(path, n)  a table of n rows whose first column is one cell merged down all of them
write_bare_table(path, n)      a table of n rows of three cells with neither table properties nor a grid
write_numbering(path, n)       n list definitions and n lists, and a numbered paragraph in each list

Each writes a package of its own (content types, relationships, the main part and the styles or
numbering part it uses) with zipfile, so that nothing but the shape grows with n.
"""
import zipfile

W_NAMESPACE = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
W = f'xmlns:w="{W_NAMESPACE}"'
DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
MAIN_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml"
RELATIONSHIP_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"

# Part name in the package -> (content type, relationship type from the main part).
EXTRA_PARTS = {
    "styles.xml": (f"{MAIN_TYPE}.styles+xml", f"{RELATIONSHIP_TYPE}/styles"),
    "numbering.xml": (f"{MAIN_TYPE}.numbering+xml", f"{RELATIONSHIP_TYPE}/numbering"),
}


def content_types(extra):
    overrides = "".join(f'<Override PartName="/word/{name}" ContentType="{EXTRA_PARTS[name][0]}"/>' for name in extra)
    return (f'{DECLARATION}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            f'<Override PartName="/word/document.xml" ContentType="{MAIN_TYPE}.document.main+xml"/>'
            f'{overrides}</Types>')


def relationships(rows):
    return (f'{DECLARATION}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + "".join(f'<Relationship Id="{rid}" Type="{kind}" Target="{target}"/>' for rid, kind, target in rows)
            + '</Relationships>')


def write_package(path, body, extra=None):
    """The main part with BODY inside w:body, and each part of EXTRA (name -> XML) related from it."""
    extra = extra or {}
    document = f'{DECLARATION}<w:document {W}><w:body>{body}</w:body></w:document>'
    main_rels = [(f"rId{i + 1}", EXTRA_PARTS[name][1], name) for i, name in enumerate(extra)]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", content_types(extra))
        z.writestr("_rels/.rels", relationships([("rId1", f"{RELATIONSHIP_TYPE}/officeDocument", "word/document.xml")]))
        z.writestr("word/document.xml", document)
        if main_rels:
            z.writestr("word/_rels/document.xml.rels", relationships(main_rels))
        for name, xml in extra.items():
            z.writestr(f"word/{name}", xml)


def paragraph(text, properties=""):
    return f'<w:p>{properties}<w:r><w:t>{text}</w:t></w:r></w:p>'


def write_styles(path, n):
    # The default paragraph style stands last, so that finding it passes every other style; each style is
    # based on it, so that a paragraph's chain of styles stays two long whatever n.
    styles = [f'<w:style w:type="paragraph" w:styleId="Style{i}"><w:name w:val="Style {i}"/>'
              f'<w:basedOn w:val="Style{n}"/><w:rPr><w:sz w:val="{20 + i % 8}"/></w:rPr></w:style>'
              for i in range(n)]
    styles.append(f'<w:style w:type="paragraph" w:default="1" w:styleId="Style{n}"><w:name w:val="Normal"/></w:style>')
    sheet = f'{DECLARATION}<w:styles {W}>' + "".join(styles) + '</w:styles>'
    body = "".join(paragraph(f"Styled {i}", f'<w:pPr><w:pStyle w:val="Style{i}"/></w:pPr>') for i in range(n))
    write_package(path, body, {"styles.xml": sheet})


def write_style_chain(path, n):
    # Each style is based on the one before, the first numbering its paragraphs, and a paragraph in each:
    # a paragraph's chain grows with n, so a walk of it per paragraph shows as a time ratio near 16.
    numbering = ('<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="decimal"/>'
                 '<w:lvlText w:val="%1."/></w:lvl></w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>')
    styles = ['<w:style w:type="paragraph" w:styleId="Style0"><w:name w:val="Style 0"/>'
              '<w:pPr><w:numPr><w:numId w:val="1"/></w:numPr></w:pPr></w:style>']
    styles += [f'<w:style w:type="paragraph" w:styleId="Style{i}"><w:name w:val="Style {i}"/>'
               f'<w:basedOn w:val="Style{i - 1}"/><w:rPr><w:sz w:val="{20 + i % 8}"/></w:rPr></w:style>'
               for i in range(1, n)]
    sheet = f'{DECLARATION}<w:styles {W}>' + "".join(styles) + '</w:styles>'
    body = "".join(paragraph(f"Chained {i}", f'<w:pPr><w:pStyle w:val="Style{i}"/><w:numPr><w:numId w:val="0"/></w:numPr></w:pPr>')
                   for i in range(n))
    write_package(path, body, {"styles.xml": sheet,
                               "numbering.xml": f'{DECLARATION}<w:numbering {W}>{numbering}</w:numbering>'})


def style_sheet(styles):
    return f'{DECLARATION}<w:styles {W}>' + "".join(styles) + '</w:styles>'


def chained_styles(kind, n, formatting):
    """n styles of the kind, each based on the one before; FORMATTING(i) is what style i states."""
    return [f'<w:style w:type="{kind}" w:styleId="{kind.title()}{i}"><w:name w:val="{kind.title()} {i}"/>'
            + (f'<w:basedOn w:val="{kind.title()}{i - 1}"/>' if i > 0 else "") + formatting(i) + '</w:style>'
            for i in range(n)]


def write_character_chain(path, n):
    # The runs name the styles from the far end of the chain to the near one, ten runs to a paragraph: a
    # run's chain grows with n, so a walk of it per run shows as a time ratio near 16.
    styles = chained_styles("character", n, lambda i: f'<w:rPr><w:sz w:val="{20 + i % 8}"/></w:rPr>')
    runs = [f'<w:r><w:rPr><w:rStyle w:val="Character{i}"/></w:rPr><w:t xml:space="preserve">Run {i} </w:t></w:r>'
            for i in range(n)]
    body = "".join("<w:p>" + "".join(runs[i:i + 10]) + "</w:p>" for i in range(0, n, 10))
    write_package(path, body, {"styles.xml": style_sheet(styles)})


def write_table_style_chain(path, n):
    # A table of one cell in each style, a paragraph between two so that they stay apart: each table lays
    # its style's chain on its properties and its cell's. Eight fills, so that the colour table stays small.
    styles = chained_styles("table", n, lambda i: f'<w:tblPr><w:tblInd w:w="{i % 50}" w:type="dxa"/></w:tblPr>'
                            f'<w:tcPr><w:shd w:val="clear" w:color="auto" w:fill="{i % 8 * 32:02X}0000"/></w:tcPr>')
    tables = (f'<w:tbl><w:tblPr><w:tblStyle w:val="Table{i}"/><w:tblW w:w="0" w:type="auto"/></w:tblPr>'
              f'<w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid>'
              f'<w:tr><w:tc>{paragraph(f"Cell {i}")}</w:tc></w:tr></w:tbl>{paragraph(f"After {i}")}' for i in range(n))
    write_package(path, "".join(tables), {"styles.xml": style_sheet(styles)})


def write_numbering_style_links(path, n):
    # Definitions 0 to n-1 each refer to numbering style n-1-i; definitions n to 2n-1 define the styles
    # in the opposite order, so that a walk from the front meets every referring definition before the
    # one it looks for. List i+1 names referring definition i, and a paragraph is numbered in each.
    level = ('<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/>'
             '<w:pPr><w:ind w:left="360"/></w:pPr></w:lvl>')
    referring = [f'<w:abstractNum w:abstractNumId="{i}"><w:numStyleLink w:val="ListStyle{n - 1 - i}"/></w:abstractNum>'
                 for i in range(n)]
    defining = [f'<w:abstractNum w:abstractNumId="{n + i}"><w:styleLink w:val="ListStyle{i}"/>{level}</w:abstractNum>'
                for i in range(n)]
    lists = [f'<w:num w:numId="{i + 1}"><w:abstractNumId w:val="{i}"/></w:num>' for i in range(2 * n)]
    numbering = f'{DECLARATION}<w:numbering {W}>' + "".join(referring + defining + lists) + '</w:numbering>'
    styles = [f'<w:style w:type="numbering" w:styleId="ListStyle{i}"><w:name w:val="List Style {i}"/>'
              f'<w:pPr><w:numPr><w:numId w:val="{n + i + 1}"/></w:numPr></w:pPr></w:style>' for i in range(n)]
    body = "".join(paragraph(f"Item {i}", f'<w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="{i + 1}"/></w:numPr></w:pPr>')
                   for i in range(n))
    write_package(path, body, {"styles.xml": style_sheet(styles), "numbering.xml": numbering})


def table_row(cells):
    return "<w:tr>" + "".join(cells) + "</w:tr>"


def table(grid_columns, rows):
    grid = "<w:tblGrid>" + '<w:gridCol w:w="100"/>' * grid_columns + "</w:tblGrid>"
    return f'<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr>{grid}' + "".join(rows) + '</w:tbl>'


def write_table_columns(path, n, rows=20):
    body = table(n, [table_row(f"<w:tc>{paragraph(f'{r}.{c}')}</w:tc>" for c in range(n)) for r in range(rows)])
    write_package(path, body + paragraph("After the table"))


def write_vertical_merge(path, n):
    def row(r):
        merge = '<w:vMerge w:val="restart"/>' if r == 0 else '<w:vMerge/>'
        first = f'<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/>{merge}</w:tcPr>{paragraph("Merged" if r == 0 else "")}</w:tc>'
        return table_row([first, f'<w:tc>{paragraph(f"Row {r}")}</w:tc>'])

    body = table(2, [row(r) for r in range(n)])
    write_package(path, body + paragraph("After the table"))


def write_bare_table(path, n):
    # Writers may leave out the table's properties and grid; nothing then ends a search for them early.
    rows = "".join(table_row(f"<w:tc>{paragraph(f'{r}.{c}')}</w:tc>" for c in range(3)) for r in range(n))
    write_package(path, f"<w:tbl>{rows}</w:tbl>" + paragraph("After the table"))


def write_numbering(path, n):
    definitions = [f'<w:abstractNum w:abstractNumId="{i}"><w:lvl w:ilvl="0"><w:start w:val="1"/>'
                   f'<w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/><w:pPr><w:ind w:left="{360 + i % 10}"/>'
                   '</w:pPr></w:lvl></w:abstractNum>' for i in range(n)]
    # The lists name their definitions in the opposite order, so that neither look-up finds its entry first.
    lists = [f'<w:num w:numId="{i + 1}"><w:abstractNumId w:val="{n - 1 - i}"/></w:num>' for i in range(n)]
    numbering = f'{DECLARATION}<w:numbering {W}>' + "".join(definitions) + "".join(lists) + '</w:numbering>'
    body = "".join(paragraph(f"Item {i}", f'<w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="{n - i}"/></w:numPr></w:pPr>')
                   for i in range(n))
    write_package(path, body, {"numbering.xml": numbering})


if __name__ == "__main__":
    import sys

    shapes = {"styles": write_styles, "style_chain": write_style_chain, "character_chain": write_character_chain,
              "table_style_chain": write_table_style_chain, "numbering_style_links": write_numbering_style_links,
              "table_columns": write_table_columns, "vertical_merge": write_vertical_merge,
              "bare_table": write_bare_table, "numbering": write_numbering}
    if len(sys.argv) != 4 or sys.argv[1] not in shapes:
        sys.exit(f"usage: {sys.argv[0]} {'|'.join(shapes)} N OUTPUT.docx")
    shapes[sys.argv[1]](sys.argv[3], int(sys.argv[2]))
